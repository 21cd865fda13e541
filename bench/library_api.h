#pragma once
// The library's exported functions as a table of pointers, so one benchmark
// can drive two builds side by side: the library under test (linked in) and a
// baseline built from an earlier commit (loaded at run time from its path).

#include <string>

#include "vorn_pa_jsonvalue.h"

namespace bench {

// Every export of the public header, by its name without the prefix.
#define VORN_BENCH_EXPORTS(X)                                                                \
  X(CreateJsonHandle) X(DestroyJsonHandle) X(ShareJsonHandle) X(GetString) X(GetInt)         \
  X(GetUInt) X(GetInt64) X(GetUInt64) X(GetDouble) X(GetBool) X(IsNull) X(IsBool) X(IsInt)   \
  X(IsUInt) X(IsIntegral) X(IsDouble) X(IsNumeric) X(IsString) X(IsArray) X(IsObject)        \
  X(PutString) X(PutInt) X(PutUInt) X(PutInt64) X(PutUInt64) X(PutDouble) X(PutBool)        \
  X(PutJsonHandle) X(GetAtIndex) X(GetAtKey) X(isMember) X(GetSize) X(GetMemberNames)        \
  X(Clear) X(Reader) X(Encrypt) X(Decrypt) X(FastWriter) X(StyleWriter)

struct LibraryApi {
  std::string label;  // "ours" or "baseline", as the rows name their subject
  std::string path;   // the file the functions come from
#define VORN_BENCH_POINTER(name) decltype(&VORN_PA_JsonValue_##name) name = nullptr;
  VORN_BENCH_EXPORTS(VORN_BENCH_POINTER)
#undef VORN_BENCH_POINTER
};

// The library this program is linked with.
const LibraryApi& libraryUnderTest();

// Loads a second copy of the library from `path` with its own symbols
// (RTLD_LOCAL) and resolves every export in it by name. Throws
// std::runtime_error when the file cannot be loaded, an export is missing,
// or a resolved function is not that file's own (the same library loaded
// twice would measure itself against itself).
LibraryApi loadBaseline(const std::string& path);

}  // namespace bench
