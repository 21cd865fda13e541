#include "json_pointer.h"

#include "document.h"
#include "text_encoding.h"
#include "tool_error.h"

namespace vornjson {
namespace {

std::string quoted(const std::string& text) { return "'" + text + "'"; }

std::string elementCount(std::uint32_t size) {
  return std::to_string(size) + (size == 1 ? " element" : " elements");
}

}  // namespace

JsonPointer::JsonPointer(const std::string& text) : text_(text) {
  if (!decodeUtf8Argument(text, wide_)) throw usageError("the pointer " + quoted(text) + " is not UTF-8");
  if (wide_.empty()) return;
  if (wide_[0] != u'/') {
    throw usageError("the pointer " + quoted(text) + " must be empty or start with '/'");
  }
  std::u16string token;
  std::size_t utf8End = 1;  // '/' and '~' are ASCII, so token ends map onto the UTF-8 text
  for (std::size_t i = 1; i <= wide_.size(); ++i) {
    if (i == wide_.size() || wide_[i] == u'/') {
      tokens_.push_back(token);
      token.clear();
      wideTokenEnds_.push_back(i);
      const std::size_t slash = text.find('/', utf8End);
      utf8End = slash == std::string::npos ? text.size() : slash;
      tokenEnds_.push_back(utf8End);
      ++utf8End;
      continue;
    }
    if (wide_[i] == u'~') {
      const char16_t next = i + 1 < wide_.size() ? wide_[i + 1] : u'\0';
      if (next != u'0' && next != u'1') {
        throw usageError("the pointer " + quoted(text) + " holds '~' not followed by 0 or 1");
      }
      token.push_back(next == u'0' ? u'~' : u'/');
      ++i;
      continue;
    }
    token.push_back(wide_[i]);
  }
}

std::string JsonPointer::prefix(std::size_t count) const {
  return count == 0 ? std::string() : text_.substr(0, tokenEnds_[count - 1]);
}

std::u16string JsonPointer::widePrefix(std::size_t count) const {
  return count == 0 ? std::u16string() : wide_.substr(0, wideTokenEnds_[count - 1]);
}

std::u16string JsonPointer::wideStep(std::size_t index) const {
  const std::size_t start = index == 0 ? 0 : wideTokenEnds_[index - 1];
  return wide_.substr(start, wideTokenEnds_[index] - start);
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
  JsonHandle target{};
  if (findAtPointer(root, widePrefix(count), target)) return target;
  throw invalidInput(missingStepMessage(root, count));
}

// The lookup only says that nothing was found; the message says where the
// path ends: the steps are retraced one token at a time from the last value
// found, and what stands there tells why the next token finds nothing.
std::string JsonPointer::missingStepMessage(JsonHandle root, std::size_t count) const {
  JsonHandle parent = root;
  std::size_t step = 0;
  for (JsonHandle next{}; step < count && findAtPointer(parent, wideStep(step), next); ++step) parent = next;
  // Every step found alone what the whole lookup did not: nothing to add.
  if (step == count) return "no value at " + quoted(prefix(count));
  const std::string missing = "no value at " + quoted(prefix(step + 1)) + ": ";
  const std::string where = step == 0 ? "the document" : quoted(prefix(step));
  const std::string tokenText = encodeUtf8(tokens_[step]);
  const Kind kind = kindOf(parent);
  if (kind == Kind::Object) return missing + where + " has no member " + quoted(tokenText);
  if (kind != Kind::Array) return missing + where + " is " + kindName(kind) + ", not an array or object";
  std::uint64_t index = 0;
  if (!parseIndex(tokens_[step], index)) return missing + quoted(tokenText) + " is not an index of the array " + where;
  const std::uint32_t size = sizeOf(parent);
  if (index >= size) return missing + "the array " + where + " has " + elementCount(size);
  return missing + "the array " + where + " holds no value at index " + tokenText;
}

}  // namespace vornjson
