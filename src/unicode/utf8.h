#pragma once
// UTF-16 <-> UTF-8 conversion of counted texts: encoding never fails (an
// unpaired surrogate becomes U+FFFD), decoding is strict and refuses every
// ill-formed sequence. Runs of ASCII are converted several units at a time,
// since most texts are mostly ASCII.

#include <cstddef>
#include <string>
#include <string_view>

namespace Unicode {

// Encodes `count` UTF-16 units as UTF-8 into `out` and returns the number of
// bytes; with a null `out` only counts them. A surrogate pair gives four
// bytes; a surrogate that is not part of a pair gives EF BF BD (U+FFFD).
std::size_t encodeUtf8(const char16_t* units, std::size_t count, char* out) noexcept;

// How far encodeUtf8Into got: the units it consumed and the bytes it wrote.
struct Utf8Progress {
  std::size_t read;
  std::size_t written;
};

// Encodes whole characters of the `count` units at `units` into `out`, which
// has room for `capacity` bytes, as encodeUtf8 does, and stops before the
// first character whose bytes do not fit (a surrogate pair is one character
// of four bytes). Lets a caller convert in one pass into a buffer it grows
// as needed instead of sizing the output first.
Utf8Progress encodeUtf8Into(const char16_t* units, std::size_t count, char* out,
                            std::size_t capacity) noexcept;

// What decodeUtf8 found. For well-formed input `valid` is true, `units` is
// the number of UTF-16 units and `read` equals the byte count. For
// ill-formed input `valid` is false, `read` is the offset of the first byte
// of the first ill-formed sequence and `units` the number of units decoded
// before it (and written, when there is an output).
struct Utf8Decoding {
  bool valid;
  std::size_t read;
  std::size_t units;
};

// Decodes `count` bytes of UTF-8 into `out`; with a null `out` only counts.
// Ill-formed: a stray continuation byte, a sequence cut short, an overlong
// form, an encoded surrogate, a code point above U+10FFFF, the bytes C0, C1
// and F5 to FF. NUL bytes are decoded like any other character. Never
// writes more units than there are bytes, so `count` units always suffice.
Utf8Decoding decodeUtf8(const char* bytes, std::size_t count, char16_t* out) noexcept;

// The UTF-8 form of a whole text, as encodeUtf8 gives it.
std::string toUtf8(std::u16string_view text);

// Replaces `out` with the UTF-16 form of `bytes`. On ill-formed input
// returns the decoding's report with `out` holding the units decoded before
// the fault.
Utf8Decoding toUtf16(std::string_view bytes, std::u16string& out);

}  // namespace Unicode
