/*
 * Fills two tables of the same exports: one from the symbols linked into the program, the other
 * from a file opened at run time. Both expand VORN_BENCH_EXPORTS, so an export added to that list
 * reaches both tables. The baseline is then compared with the linked table to make sure they
 * differ.
 */
#include "library_api.h"

#include <dlfcn.h>

#include <stdexcept>

namespace bench {
namespace {

// The object file a function's code lies in.
std::string fileOf(const void* function) {
  Dl_info info{};
  // An unknown origin gives an empty string, not an error.
  if (dladdr(function, &info) == 0 || info.dli_fname == nullptr) return {};
  return info.dli_fname;
}

}  // namespace

const LibraryApi& libraryUnderTest() {
  // Built once, so its address is stable; corpus.cpp uses that address as a map key.
  static const LibraryApi linked = [] {
    LibraryApi api;
    api.label = "ours";
// For Reader this expands to api.Reader = &VORN_PA_JsonValue_Reader.
#define VORN_BENCH_LINK(name) api.name = &VORN_PA_JsonValue_##name;
    VORN_BENCH_EXPORTS(VORN_BENCH_LINK)
#undef VORN_BENCH_LINK
    api.path = fileOf(reinterpret_cast<const void*>(api.Reader));
    return api;
  }();
  return linked;
}

LibraryApi loadBaseline(const std::string& path) {
  // Never closed: the documents of the run live until the process ends.
  void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) throw std::runtime_error("cannot load the baseline: " + std::string(dlerror()));
  LibraryApi api;
  api.label = "baseline";
  api.path = path;
  void* symbol = nullptr;
#define VORN_BENCH_RESOLVE(name)                                                              \
  symbol = dlsym(library, "VORN_PA_JsonValue_" #name);                                       \
  if (symbol == nullptr) throw std::runtime_error("the baseline lacks VORN_PA_JsonValue_" #name); \
  api.name = reinterpret_cast<decltype(api.name)>(symbol);
  VORN_BENCH_EXPORTS(VORN_BENCH_RESOLVE)
#undef VORN_BENCH_RESOLVE
  const LibraryApi& ours = libraryUnderTest();
  // dlsym also searches the loaded file's dependencies, so a function may come from another file
  // than path; its address and its file are therefore both checked.
  if (reinterpret_cast<void*>(api.Reader) == reinterpret_cast<void*>(ours.Reader) ||
      fileOf(reinterpret_cast<const void*>(api.Reader)) == ours.path) {
    throw std::runtime_error("the baseline " + path + " is the library under test itself");
  }
  return api;
}

}  // namespace bench
