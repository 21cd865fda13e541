#pragma once
// Portable UTF-16 <-> UTF-8 conversion of counted texts, with the behaviour the
// cipher relies on: encoding never fails (an unpaired surrogate becomes
// U+FFFD), decoding is strict and rejects every ill-formed sequence. Runs of
// ASCII are converted several units at a time.

#include <cstddef>

namespace TextCipher {

// decodeUtf8's answer for bytes that are not well-formed UTF-8.
constexpr std::size_t kInvalidUtf8 = static_cast<std::size_t>(-1);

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

// Decodes `count` bytes of UTF-8 into `out` and returns the number of UTF-16
// units; with a null `out` only counts them. Returns kInvalidUtf8 (having
// possibly written part of the output) for any ill-formed input: a stray
// continuation byte, a sequence cut short, an overlong form, an encoded
// surrogate, a code point above U+10FFFF, or the bytes C0, C1, F5 to FF.
// NUL bytes are decoded like any other character. Never writes more units
// than there are bytes, so a buffer of `count` units always suffices.
std::size_t decodeUtf8(const char* bytes, std::size_t count, char16_t* out) noexcept;

}  // namespace TextCipher
