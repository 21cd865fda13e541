#include "json_pointer.h"

#include "document.h"
#include "text_encoding.h"
#include "tool_error.h"

namespace vornjson {
namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

}  // namespace

JsonPointer::JsonPointer(const std::string& text) : text_(text) {
  std::u16string wide;
  if (!decodeUtf8Argument(text, wide)) throw usageError("the pointer " + quoted(text) + " is not UTF-8");
  if (wide.empty()) return;
  if (wide[0] != u'/') {
    throw usageError("the pointer " + quoted(text) + " must be empty or start with '/'");
  }
  std::u16string token;
  std::size_t utf8End = 1;  // '/' and '~' are ASCII, so token ends map onto the UTF-8 text
  for (std::size_t i = 1; i <= wide.size(); ++i) {
    if (i == wide.size() || wide[i] == u'/') {
      tokens_.push_back(token);
      token.clear();
      const std::size_t slash = text.find('/', utf8End);
      utf8End = slash == std::string::npos ? text.size() : slash;
      tokenEnds_.push_back(utf8End);
      ++utf8End;
      continue;
    }
    if (wide[i] == u'~') {
      const char16_t next = i + 1 < wide.size() ? wide[i + 1] : u'\0';
      if (next != u'0' && next != u'1') {
        throw usageError("the pointer " + quoted(text) + " holds '~' not followed by 0 or 1");
      }
      token.push_back(next == u'0' ? u'~' : u'/');
      ++i;
      continue;
    }
    token.push_back(wide[i]);
  }
}

std::string JsonPointer::prefix(std::size_t count) const {
  return count == 0 ? std::string() : text_.substr(0, tokenEnds_[count - 1]);
}

bool JsonPointer::parseIndex(const std::u16string& token, std::uint64_t& index) {
  if (token.empty() || (token.size() > 1 && token[0] == u'0')) return false;
  index = 0;
  for (const char16_t unit : token) {
    if (unit < u'0' || unit > u'9') return false;
    // Saturate well before 64 bits can overflow; such an index exists nowhere.
    if (index <= UINT32_MAX) index = index * 10 + static_cast<std::uint64_t>(unit - u'0');
  }
  if (index > UINT32_MAX) index = UINT64_MAX;
  return true;
}

JsonHandle JsonPointer::resolve(JsonHandle root, std::size_t count) const {
  JsonHandle current = root;
  for (std::size_t i = 0; i < count; ++i) {
    const std::u16string& token = tokens_[i];
    const std::string where = prefix(i).empty() ? "the document" : quoted(prefix(i));
    const std::string missing = "no value at " + quoted(prefix(i + 1)) + ": ";
    const std::string tokenText = encodeUtf8(token);
    const Kind kind = kindOf(current);
    if (kind == Kind::Object) {
      if (!hasMember(current, token)) {
        throw invalidInput(missing + where + " has no member " + quoted(tokenText));
      }
      current = memberOf(current, token);
    } else if (kind == Kind::Array) {
      std::uint64_t index = 0;
      if (!parseIndex(token, index)) {
        throw invalidInput(missing + quoted(tokenText) + " is not an index of the array " + where);
      }
      const std::uint32_t size = sizeOf(current);
      if (index >= size) {
        throw invalidInput(missing + "the array " + where + " has " + std::to_string(size) +
                           (size == 1 ? " element" : " elements"));
      }
      // Parsed arrays hold every index below their size, so this reaches an
      // element that exists.
      current = elementOf(current, static_cast<std::uint32_t>(index));
    } else {
      throw invalidInput(missing + where + " is " + kindName(kind) + ", not an array or object");
    }
  }
  return current;
}

}  // namespace vornjson
