/*
 * Picks the short or the six-unit escape of one unit and writes it to the caller's buffer without
 * a terminating NUL.
 */
#include "json/writer/quoting.h"

namespace Json {

std::size_t formatEscape(WideChar unit, WideChar* out) noexcept {
  static const char kHex[] = "0123456789ABCDEF";
  WideChar letter = 0;
  switch (unit) {
    case u'"': letter = u'"'; break;
    case u'\\': letter = u'\\'; break;
    case u'\b': letter = u'b'; break;
    case u'\f': letter = u'f'; break;
    case u'\n': letter = u'n'; break;
    case u'\r': letter = u'r'; break;
    case u'\t': letter = u't'; break;
    default: break;
  }
  out[0] = u'\\';
  if (letter != 0) {
    out[1] = letter;
    return 2;
  }
  out[1] = u'u';
  out[2] = u'0';
  out[3] = u'0';
  out[4] = static_cast<WideChar>(kHex[(unit >> 4) & 0xF]);
  out[5] = static_cast<WideChar>(kHex[unit & 0xF]);
  return 6;
}

}  // namespace Json
