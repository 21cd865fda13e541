#pragma once
// Small helpers for UTF-16 test texts.

#include <string>

namespace vorn_test {

// Widens an ASCII/Latin-1 literal unit by unit.
inline std::u16string W(const std::string& narrow) {
  std::u16string wide;
  wide.reserve(narrow.size());
  for (unsigned char c : narrow) wide.push_back(static_cast<char16_t>(c));
  return wide;
}

// Narrows a UTF-16 text for readable failure messages (non-ASCII as \uXXXX).
inline std::string N(const std::u16string& wide) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  for (char16_t c : wide) {
    if (c >= 0x20 && c < 0x7F) {
      out.push_back(static_cast<char>(c));
    } else if (c == '\n') {
      out += "\\n";
    } else {
      out += "\\u";
      for (int shift = 12; shift >= 0; shift -= 4) out.push_back(digits[(c >> shift) & 0xF]);
    }
  }
  return out;
}

}  // namespace vorn_test
