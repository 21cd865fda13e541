#pragma once
// The library's C interface in the shape the commands need: an owning
// document, texts read back by the copy-out protocols, and kind tests.

#include <cstdint>
#include <string>

#include "vorn_pa_jsonvalue.h"

namespace vornjson {

static_assert(sizeof(PA_WCHAR) == sizeof(char16_t), "PA_WCHAR is a UTF-16 code unit");

// The library's texts are UTF-16 code units of the platform's PA_WCHAR type,
// which is char16_t or, on Windows, the 16-bit wchar_t.
inline const PA_WCHAR* libraryText(const std::u16string& text) {
  return reinterpret_cast<const PA_WCHAR*>(text.c_str());
}

// An owning handle of a new document, released on destruction.
class Document {
 public:
  Document();  // throws ToolError when the library cannot create it
  ~Document();
  Document(const Document&) = delete;
  Document& operator=(const Document&) = delete;

  JsonHandle root() const { return handle_; }

  // Parses `text` into the document. Returns false when the text is refused.
  bool parse(const std::u16string& text);

  // Why and where the last parse refused its text, as the library reports it.
  struct ReaderError {
    std::uint32_t line = 1;    // 1-based
    std::uint32_t column = 1;  // 1-based, in UTF-16 units
    std::string message;       // the Reader's own (ASCII) message
  };
  ReaderError readerError() const;

 private:
  JsonHandle handle_{};
};

// The kinds as the tool tells them apart (all number kinds are one).
enum class Kind { Null, Bool, Number, String, Array, Object };
Kind kindOf(JsonHandle handle);
// "null", "a boolean", "a number", "a string", "an array", "an object".
const char* kindName(Kind kind);

// The value written compactly or indented (comments kept); both end with a
// line feed.
std::u16string compactText(JsonHandle handle);
std::u16string indentedText(JsonHandle handle);
// The value's text as GetString gives it: a string's own text, a number's
// JSON text.
std::u16string scalarText(JsonHandle handle);

// A derived handle to the member `name` or the element `index`. Both create
// what is missing, so callers look first (findAtPointer, GetSize) unless
// adding is what they want.
JsonHandle memberOf(JsonHandle object, const std::u16string& name);
JsonHandle elementOf(JsonHandle array, std::uint32_t index);
std::uint32_t sizeOf(JsonHandle container);

// Looks up the value a well-formed JSON Pointer (UTF-16, escapes as typed)
// names from `start`, adding nothing. Returns false when it names nothing;
// `target` is then untouched.
bool findAtPointer(JsonHandle start, const std::u16string& pointer, JsonHandle& target);

// Remove the member `name` of an object or the element `index` of an array
// with everything inside it; later elements move down by one. Return false
// when there was nothing to remove.
bool removeMember(JsonHandle object, const std::u16string& name);
bool removeElement(JsonHandle array, std::uint32_t index);

// Replaces target's value with a copy of source's; target keeps its comments.
void replaceValue(JsonHandle target, JsonHandle source);

// The library's cipher; a failure of the cipher gives the empty text.
std::u16string encryptText(const std::u16string& text);
std::u16string decryptText(const std::u16string& cipherText);

}  // namespace vornjson
