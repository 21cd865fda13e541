#pragma once
// The library as a caller sees it: documents behind handles, parsed, written
// and copied through the exported C functions only. Every helper takes the
// table of exports to call (the library under test unless told otherwise),
// so the same code drives the baseline too.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "library_api.h"
#include "vorn_pa_jsonvalue.h"

namespace bench {

// An owning handle that is destroyed with the object.
class OwnedDocument {
 public:
  explicit OwnedDocument(const LibraryApi& api = libraryUnderTest()) : api_(api) {
    if (api_.CreateJsonHandle(&handle_) != PA_S_OK) {
      throw std::runtime_error("CreateJsonHandle failed");
    }
  }
  ~OwnedDocument() { api_.DestroyJsonHandle(&handle_); }
  OwnedDocument(const OwnedDocument&) = delete;
  OwnedDocument& operator=(const OwnedDocument&) = delete;

  // Parses `text` into the document; false when the Reader refused it.
  bool parse(const std::u16string& text) { return api_.Reader(handle_, text.c_str()) == PA_S_OK; }
  JsonHandle handle() const { return handle_; }
  const LibraryApi& api() const { return api_; }

 private:
  const LibraryApi& api_;
  JsonHandle handle_{};
};

// The two writer exports share one signature.
using WriterExport = PA_RESULT(VORN_PA_CALL*)(JsonHandle, PA_WCHAR*, std::uint32_t*);

// Text length L of the writer's output (terminator not counted).
inline std::uint32_t writtenLength(WriterExport writer, JsonHandle handle) {
  std::uint32_t length = 0;
  if (writer(handle, nullptr, &length) != PA_S_OK) throw std::runtime_error("writer failed");
  return length;
}

// The whole text as a caller fetches it: ask for L, allocate L + 1, copy.
inline std::u16string writtenText(WriterExport writer, JsonHandle handle) {
  std::uint32_t capacity = writtenLength(writer, handle) + 1;
  std::u16string text(capacity, u'\0');
  if (writer(handle, text.data(), &capacity) != PA_S_OK) throw std::runtime_error("writer failed");
  text.resize(capacity - 1);
  return text;
}

// One step of a path from a document's root: a member name or an index.
struct PathStep {
  bool byName;
  std::u16string name;
  std::uint32_t index;
};
using Path = std::vector<PathStep>;

// The derived handle at `path` below `root`. Every step must exist, so the
// walk creates nothing.
inline JsonHandle derivedAt(JsonHandle root, const Path& path,
                            const LibraryApi& api = libraryUnderTest()) {
  JsonHandle at = root;
  for (const PathStep& step : path) {
    JsonHandle next{};
    const PA_RESULT result = step.byName ? api.GetAtKey(at, &next, step.name.c_str())
                                         : api.GetAtIndex(at, &next, step.index);
    if (result != PA_S_OK) throw std::runtime_error("navigation failed");
    at = next;
  }
  return at;
}

}  // namespace bench
