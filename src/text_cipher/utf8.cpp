/*
 * Converts counted texts between UTF-16 and UTF-8, one character at a time through its code point.
 * Encoding replaces what it cannot pair and carries on, while decoding gives up at the first
 * ill-formed sequence. Both run the same path with a null output, so a counting call returns the
 * size that a writing call then fills.
 */
#include "text_cipher/utf8.h"

#include <cstdint>

namespace TextCipher {
namespace {

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

constexpr std::uint32_t kReplacement = 0xFFFD;

}  // namespace

std::size_t encodeUtf8(const char16_t* units, std::size_t count, char* out) noexcept {
  std::size_t written = 0;
  auto put = [&](std::uint32_t byte) {
    if (out != nullptr) out[written] = static_cast<char>(byte);
    ++written;
  };
  for (std::size_t k = 0; k < count; ++k) {
    std::uint32_t cp = units[k];
    if (isHighSurrogate(units[k]) && k + 1 < count && isLowSurrogate(units[k + 1])) {
      // Each surrogate carries 10 bits of the code point less 0x10000: D83D DE00 gives 0x10000 +
      // 0xF400 + 0x200 = 0x1F600.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (std::uint32_t{units[k + 1]} - 0xDC00);
      ++k;
    } else if (isHighSurrogate(units[k]) || isLowSurrogate(units[k])) {
      // Just this one unit is consumed, so D800 0041 gives EF BF BD 41 and the letter survives.
      cp = kReplacement;
    }
    if (cp < 0x80) {
      put(cp);
    } else if (cp < 0x800) {
      put(0xC0 | (cp >> 6));
      put(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      // Lead byte and continuation bytes split the value 4, 6 and 6 bits: 0x20AC becomes E2 82 AC.
      put(0xE0 | (cp >> 12));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    } else {
      put(0xF0 | (cp >> 18));
      put(0x80 | ((cp >> 12) & 0x3F));
      put(0x80 | ((cp >> 6) & 0x3F));
      put(0x80 | (cp & 0x3F));
    }
  }
  return written;
}

std::size_t decodeUtf8(const char* bytes, std::size_t count, char16_t* out) noexcept {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  std::size_t written = 0;
  std::size_t k = 0;
  while (k < count) {
    const unsigned lead = in[k];
    if (lead < 0x80) {
      if (out != nullptr) out[written] = static_cast<char16_t>(lead);
      ++written;
      ++k;
      continue;
    }
    // The lead byte fixes the length and the range of the second byte; the
    // narrowed ranges exclude overlong forms (E0, F0), surrogates (ED) and
    // code points above U+10FFFF (F4). Everything else is ill-formed.
    std::size_t length;
    unsigned secondLow = 0x80, secondHigh = 0xBF;
    std::uint32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      // Without this bound E0 80 80 would pass as a three-byte form of 0.
      if (lead == 0xE0) secondLow = 0xA0;
      if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) secondLow = 0x90;
      if (lead == 0xF4) secondHigh = 0x8F;
    } else {
      return kInvalidUtf8;
    }
    // Checked before any continuation byte is read, so a sequence cut short never reads past
    // count.
    if (count - k < length) return kInvalidUtf8;
    for (std::size_t t = 1; t < length; ++t) {
      const unsigned byte = in[k + t];
      const unsigned low = t == 1 ? secondLow : 0x80;
      const unsigned high = t == 1 ? secondHigh : 0xBF;
      if (byte < low || byte > high) return kInvalidUtf8;
      cp = (cp << 6) | (byte & 0x3F);
    }
    k += length;
    if (cp < 0x10000) {
      if (out != nullptr) out[written] = static_cast<char16_t>(cp);
      ++written;
    } else {
      if (out != nullptr) {
        // The reverse of the pairing in encodeUtf8: 0x1F600 less 0x10000 is 0xF600, whose upper
        // bits 0x3D give D83D and lower ten bits 0x200 give DE00.
        out[written] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out[written + 1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      }
      written += 2;
    }
  }
  return written;
}

}  // namespace TextCipher
