#pragma once
// What the fuzz targets share: a check that stops the run, the expectation a
// replayed corpus file states by its name, turning input bytes into UTF-16
// text, and the copy-out calls with their own invariants checked.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "support/comment_census.h"
#include "json/value/value.h"
#include "vorn_pa_jsonvalue.h"

// Stops the run with a message: libFuzzer then keeps the input, and the
// replay test fails.
#define FUZZ_CHECK(condition)                                                        \
  do {                                                                               \
    if (!(condition)) ::vorn_fuzz::fail(#condition, __FILE__, __LINE__);            \
  } while (0)

namespace vorn_fuzz {

using PString = std::basic_string<PA_WCHAR>;

[[noreturn]] inline void fail(const char* what, const char* file, int line) {
  std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what);
  std::fflush(stderr);
  std::abort();
}

// The outcome a corpus file's name promises ("accept-...", "refuse-...");
// Either while fuzzing and for files named "either-...".
enum class Expectation { Either, Accept, Refuse };

inline Expectation& expectation() {
  static Expectation current = Expectation::Either;
  return current;
}

// Input bytes as text: after the UTF-16LE byte order mark FF FE the rest is
// read as UTF-16LE units (an odd last byte is dropped); otherwise every byte
// is one unit (Latin-1), so that plain JSON files are readable seeds. The
// text ends at the first NUL unit, as the exports read it.
inline PString textFromBytes(const std::uint8_t* data, std::size_t size) {
  PString text;
  if (size >= 2 && data[0] == 0xFF && data[1] == 0xFE) {
    for (std::size_t at = 2; at + 1 < size; at += 2) {
      const PA_WCHAR unit = static_cast<PA_WCHAR>(data[at] | (data[at + 1] << 8));
      if (unit == 0) break;
      text.push_back(unit);
    }
  } else {
    for (std::size_t at = 0; at < size && data[at] != 0; ++at) text.push_back(data[at]);
  }
  return text;
}

using TextExport = PA_RESULT (*)(JsonHandle, PA_WCHAR*, std::uint32_t*);

// The whole text of GetString, FastWriter or StyleWriter by the length query
// and a copy. False when the export reports exhausted memory (a text too long
// for a 32-bit count); any other answer fails the run. The copy gets one
// unit more than the text needs, so that a text longer or shorter than the
// length the query reported shows: the copy must hold exactly L units of
// text (no NUL among them) followed by NULs.
inline bool wholeText(TextExport write, JsonHandle handle, PString& text) {
  std::uint32_t length = 0xFFFFFFFFu;
  const PA_RESULT query = write(handle, nullptr, &length);
  if (query == PA_E_OUT_OF_MEMORY) return false;
  FUZZ_CHECK(query == PA_S_OK);
  FUZZ_CHECK(length <= 0xFFFFFFFDu);
  PA_WCHAR* buffer = new PA_WCHAR[std::size_t(length) + 2];
  std::uint32_t capacity = length + 2;
  const PA_RESULT copy = write(handle, buffer, &capacity);
  FUZZ_CHECK(copy == PA_S_OK);
  FUZZ_CHECK(capacity == length + 2);
  FUZZ_CHECK(length == 0 || buffer[length - 1] != 0);
  FUZZ_CHECK(buffer[length] == 0 && buffer[length + 1] == 0);
  text.assign(buffer, length);
  delete[] buffer;
  FUZZ_CHECK(text.find(PA_WCHAR(0)) == PString::npos);
  return true;
}

// An owning handle destroyed at scope end.
class Document {
 public:
  Document() { FUZZ_CHECK(VORN_PA_JsonValue_CreateJsonHandle(&handle_) == PA_S_OK); }
  ~Document() { VORN_PA_JsonValue_DestroyJsonHandle(&handle_); }
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;
  JsonHandle get() const { return handle_; }

 private:
  JsonHandle handle_{};
};

// The deepest nesting of arrays and objects in a compact JSON text.
inline std::size_t nestingOf(const PString& compact) {
  std::size_t depth = 0, deepest = 0;
  bool inString = false;
  for (std::size_t at = 0; at < compact.size(); ++at) {
    const PA_WCHAR unit = compact[at];
    if (inString) {
      if (unit == '\\') {
        ++at;
      } else if (unit == '"') {
        inString = false;
      }
    } else if (unit == '"') {
      inString = true;
    } else if (unit == '[' || unit == '{') {
      if (++depth > deepest) deepest = depth;
    } else if (unit == ']' || unit == '}') {
      --depth;
    }
  }
  return deepest;
}

// The reader's nesting bound: deeper text is refused.
constexpr std::size_t kNestingBound = 1000;

// The written texts of one document are a fixed point: the compact text
// parses back to itself, and the indented text to the same compact text.
inline void checkWrittenTextsParseBack(const PString& compact, const PString& indented) {
  Document again;
  FUZZ_CHECK(VORN_PA_JsonValue_Reader(again.get(), compact.c_str()) == PA_S_OK);
  PString compactAgain;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_FastWriter, again.get(), compactAgain));
  FUZZ_CHECK(compactAgain == compact);

  Document fromIndented;
  FUZZ_CHECK(VORN_PA_JsonValue_Reader(fromIndented.get(), indented.c_str()) == PA_S_OK);
  PString compactFromIndented;
  FUZZ_CHECK(wholeText(VORN_PA_JsonValue_FastWriter, fromIndented.get(), compactFromIndented));
  FUZZ_CHECK(compactFromIndented == compact);
}

// StyleWriter keeps every comment: the indented text of `doc` read back
// carries the same comments (vorn_census), and so does the text written from
// that and read back again.
inline void checkCommentsSurvive(JsonHandle doc, const PString& indented) {
  const vorn_census::Census original =
      vorn_census::commentCensus(*reinterpret_cast<const Json::Value*>(doc.value));
  PString text = indented;
  for (int round = 0; round < 2; ++round) {
    Document again;
    FUZZ_CHECK(VORN_PA_JsonValue_Reader(again.get(), text.c_str()) == PA_S_OK);
    FUZZ_CHECK(vorn_census::commentCensus(*reinterpret_cast<const Json::Value*>(again.get().value)) ==
               original);
    FUZZ_CHECK(wholeText(VORN_PA_JsonValue_StyleWriter, again.get(), text));
  }
}

}  // namespace vorn_fuzz
