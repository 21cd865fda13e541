#pragma once
// Tables of UTF-16 texts and their UTF-8 forms, and of ill-formed UTF-8,
// shared by the tests of the portable conversions and of the cipher's.

#include <cstddef>
#include <string>

namespace utf8_cases {

struct Encoding {
  std::u16string units;
  std::string bytes;
};

// Well-formed pairs, both ways. Boundaries of each sequence length included.
inline const Encoding kEncodings[] = {
    {u"", ""},
    {u"A", "A"},
    {u"\x007F", "\x7F"},
    {u"\x0080", "\xC2\x80"},
    {u"\x00E9", "\xC3\xA9"},
    {u"\x07FF", "\xDF\xBF"},
    {u"\x0800", "\xE0\xA0\x80"},
    {u"\x20AC", "\xE2\x82\xAC"},
    {u"\xD7FF", "\xED\x9F\xBF"},
    {u"\xE000", "\xEE\x80\x80"},
    {u"\xFFFF", "\xEF\xBF\xBF"},
    {u"\xD800\xDC00", "\xF0\x90\x80\x80"},
    {u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},
    {u"\xDBFF\xDFFF", "\xF4\x8F\xBF\xBF"},
    {u"Gr\x00FC\x00DF" u"e \x20AC \xD83D\xDE00!", "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC \xF0\x9F\x98\x80!"},
};

// Unpaired surrogates encode as U+FFFD; they cannot come back.
inline const Encoding kReplacedSurrogates[] = {
    {u"\xD800", "\xEF\xBF\xBD"},
    {u"\xDC00", "\xEF\xBF\xBD"},
    {u"a\xD800" u"b", "a\xEF\xBF\xBD" "b"},
    {u"\xDE00\xD83D", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // a pair in the wrong order
    {u"\xD83D\xD83D\xDE00", "\xEF\xBF\xBD\xF0\x9F\x98\x80"},
    {u"x\xDBFF", "x\xEF\xBF\xBD"},  // high surrogate at the end
};

struct Invalid {
  const char* kind;
  std::string bytes;
};

// Every kind of ill-formed UTF-8. None contains a NUL byte, so the platform
// conversion (which stops at the first NUL) sees all of it.
inline const Invalid kInvalid[] = {
    {"stray continuation byte", "\x80"},
    {"stray continuation after ASCII", "a\xBF" "b"},
    {"continuation after a complete sequence", "\xC3\xA9\xA9"},
    {"two-byte sequence cut short", "\xC3"},
    {"three-byte sequence cut short", "\xE2\x82"},
    {"four-byte sequence cut short", "\xF0\x9F\x98"},
    {"cut short before ASCII", "\xE2\x82" "A"},
    {"overlong NUL", "\xC0\x80"},
    {"overlong slash", "\xC0\xAF"},
    {"overlong two-byte C1", "\xC1\xBF"},
    {"overlong three-byte", "\xE0\x80\xAF"},
    {"overlong three-byte top", "\xE0\x9F\xBF"},
    {"overlong four-byte", "\xF0\x80\x80\xAF"},
    {"overlong four-byte top", "\xF0\x8F\xBF\xBF"},
    {"encoded high surrogate", "\xED\xA0\x80"},
    {"encoded low surrogate", "\xED\xBF\xBF"},
    {"encoded surrogate pair", "\xED\xA0\xBD\xED\xB8\x80"},
    {"code point 110000", "\xF4\x90\x80\x80"},
    {"lead byte F5", "\xF5\x80\x80\x80"},
    {"five-byte form", "\xF8\x88\x80\x80\x80"},
    {"byte FE", "\xFE"},
    {"byte FF", "\xFF"},
    {"ASCII where a continuation belongs", "\xC3" "A"},
    {"lead byte where a continuation belongs", "\xE2\xC3\xA9"},
};

inline std::string shown(const std::string& bytes) {
  static const char* digits = "0123456789ABCDEF";
  std::string text;
  for (unsigned char c : bytes) {
    text += digits[c >> 4];
    text += digits[c & 0x0F];
    text += ' ';
  }
  return text;
}

// ASCII letters cycling through the alphabet, `count` of them.
inline std::string asciiRun(std::size_t count) {
  std::string run;
  for (std::size_t k = 0; k < count; ++k) run += static_cast<char>('a' + k % 26);
  return run;
}

inline std::u16string widened(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace utf8_cases
