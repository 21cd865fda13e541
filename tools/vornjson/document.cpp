#include "document.h"

#include <vector>

#include "tool_error.h"

namespace vornjson {
namespace {

// Turns a failed library call into the tool's error. A missing argument is
// the tool's own fault and cannot come from well-formed calls; everything
// else the library reports here is exhausted memory or a text too long for
// a 32-bit count.
void require(PA_RESULT result, const char* operation) {
  if (result == PA_S_OK) return;
  if (result == PA_E_OUT_OF_MEMORY) {
    throw ToolError(kExitTrouble, std::string("out of memory while ") + operation);
  }
  throw ToolError(kExitTrouble, std::string("the library refused ") + operation);
}

// Reads a text back by the text copy-out: ask for the length L with a null
// buffer, then fetch it with a capacity of L + 1 (a capacity of L would lose
// the last unit).
template <typename Export>
std::u16string copyOutText(Export exportFunction, JsonHandle handle, const char* operation) {
  std::uint32_t length = 0;
  require(exportFunction(handle, nullptr, &length), operation);
  if (length == UINT32_MAX) throw ToolError(kExitTrouble, std::string("text too long while ") + operation);
  // Straight into the string's own buffer, so that a long text is not held
  // twice; its terminator takes the unit past the end.
  std::u16string text(length, u'\0');
  std::uint32_t capacity = length + 1;
  require(exportFunction(handle, reinterpret_cast<PA_WCHAR*>(&text[0]), &capacity), operation);
  return text;
}

// Reads a text back by the cipher copy-out: the length query counts the
// terminator, so its answer is the capacity to provide.
template <typename Export>
std::u16string copyOutCipher(Export exportFunction, const std::u16string& input) {
  std::uint32_t capacity = 0;
  exportFunction(libraryText(input), nullptr, &capacity);
  if (capacity == 0) return std::u16string();
  std::vector<PA_WCHAR> buffer(capacity);
  exportFunction(libraryText(input), buffer.data(), &capacity);
  return std::u16string(reinterpret_cast<const char16_t*>(buffer.data()), capacity - 1);
}

}  // namespace

Document::Document() { require(VORN_PA_JsonValue_CreateJsonHandle(&handle_), "creating a document"); }

Document::~Document() { VORN_PA_JsonValue_DestroyJsonHandle(&handle_); }

bool Document::parse(const std::u16string& text) {
  const PA_RESULT result = VORN_PA_JsonValue_Reader(handle_, libraryText(text));
  if (result == PA_E_PARSE) return false;
  require(result, "reading a document");
  return true;
}

Document::ReaderError Document::readerError() const {
  ReaderError error;
  std::uint32_t length = 0;
  require(VORN_PA_JsonValue_GetReaderError(handle_, nullptr, &length, &error.line, &error.column, nullptr),
          "reading the parse error");
  if (length == UINT32_MAX) throw ToolError(kExitTrouble, "parse error message too long");
  std::vector<PA_WCHAR> buffer(static_cast<std::size_t>(length) + 1);
  std::uint32_t capacity = length + 1;
  require(VORN_PA_JsonValue_GetReaderError(handle_, buffer.data(), &capacity, nullptr, nullptr, nullptr),
          "reading the parse error");
  // The messages are ASCII.
  error.message.assign(buffer.begin(), buffer.begin() + length);
  return error;
}

Kind kindOf(JsonHandle handle) {
  std::uint32_t kind = VORN_PA_KIND_NULL;
  require(VORN_PA_JsonValue_GetKind(handle, &kind), "testing a value's kind");
  switch (kind) {
    case VORN_PA_KIND_INT:
    case VORN_PA_KIND_UINT:
    case VORN_PA_KIND_DOUBLE: return Kind::Number;
    case VORN_PA_KIND_STRING: return Kind::String;
    case VORN_PA_KIND_BOOL: return Kind::Bool;
    case VORN_PA_KIND_ARRAY: return Kind::Array;
    case VORN_PA_KIND_OBJECT: return Kind::Object;
    default: return Kind::Null;
  }
}

const char* kindName(Kind kind) {
  switch (kind) {
    case Kind::Null: return "null";
    case Kind::Bool: return "a boolean";
    case Kind::Number: return "a number";
    case Kind::String: return "a string";
    case Kind::Array: return "an array";
    case Kind::Object: return "an object";
  }
  return "a value";
}

std::u16string compactText(JsonHandle handle) {
  return copyOutText(VORN_PA_JsonValue_FastWriter, handle, "writing compact text");
}

std::u16string indentedText(JsonHandle handle) {
  return copyOutText(VORN_PA_JsonValue_StyleWriter, handle, "writing indented text");
}

std::u16string scalarText(JsonHandle handle) {
  return copyOutText(VORN_PA_JsonValue_GetString, handle, "reading a value's text");
}

JsonHandle memberOf(JsonHandle object, const std::u16string& name) {
  JsonHandle member{};
  require(VORN_PA_JsonValue_GetAtKey(object, &member, libraryText(name)), "reaching a member");
  return member;
}

JsonHandle elementOf(JsonHandle array, std::uint32_t index) {
  JsonHandle element{};
  require(VORN_PA_JsonValue_GetAtIndex(array, &element, index), "reaching an element");
  return element;
}

std::uint32_t sizeOf(JsonHandle container) { return VORN_PA_JsonValue_GetSize(container); }

bool findAtPointer(JsonHandle start, const std::u16string& pointer, JsonHandle& target) {
  std::uint8_t found = 0;
  require(VORN_PA_JsonValue_FindAtPointer(start, &target, libraryText(pointer), &found), "looking up a pointer");
  return found != 0;
}

bool removeMember(JsonHandle object, const std::u16string& name) {
  std::uint8_t removed = 0;
  require(VORN_PA_JsonValue_RemoveAtKey(object, libraryText(name), &removed), "removing a member");
  return removed != 0;
}

bool removeElement(JsonHandle array, std::uint32_t index) {
  std::uint8_t removed = 0;
  require(VORN_PA_JsonValue_RemoveAtIndex(array, index, &removed), "removing an element");
  return removed != 0;
}

void replaceValue(JsonHandle target, JsonHandle source) {
  require(VORN_PA_JsonValue_PutJsonHandle(target, source), "storing the new value");
}

std::u16string encryptText(const std::u16string& text) {
  return copyOutCipher(VORN_PA_JsonValue_Encrypt, text);
}

std::u16string decryptText(const std::u16string& cipherText) {
  return copyOutCipher(VORN_PA_JsonValue_Decrypt, cipherText);
}

}  // namespace vornjson
