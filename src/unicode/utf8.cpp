#include "unicode/utf8.h"

#include <cstdint>
#include <cstring>

#include "unicode/surrogates.h"

namespace Unicode {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Any bit set here in a word of four UTF-16 units (or eight bytes) marks a
// unit above U+007F (a byte above 7F). The test reads the same in either
// byte order, since every lane carries the same mask.
constexpr std::uint64_t kNonAsciiUnits = 0xFF80FF80FF80FF80u;
constexpr std::uint64_t kNonAsciiBytes = 0x8080808080808080u;

std::uint64_t loadWord(const void* at) noexcept {
  std::uint64_t word;
  std::memcpy(&word, at, sizeof word);
  return word;
}

// The encoder, writing or (kWrite false) only counting. Eight ASCII units
// are taken at a time while they and their bytes fit.
template <bool kWrite>
Utf8Progress encode(const char16_t* units, std::size_t count, char* out,
                    std::size_t capacity) noexcept {
  std::size_t k = 0;
  std::size_t written = 0;
  while (k < count) {
    while (count - k >= 8 && capacity - written >= 8) {
      if (((loadWord(units + k) | loadWord(units + k + 4)) & kNonAsciiUnits) != 0) break;
      if (kWrite) {
        for (std::size_t t = 0; t < 8; ++t) out[written + t] = static_cast<char>(units[k + t]);
      }
      k += 8;
      written += 8;
    }
    if (k == count) break;

    std::uint32_t cp = units[k];
    std::size_t used = 1;
    if (cp < 0x80) {
      if (capacity == written) break;
      if (kWrite) out[written] = static_cast<char>(cp);
      ++written;
      ++k;
      continue;
    }
    if (isHighSurrogate(cp) && k + 1 < count && isLowSurrogate(units[k + 1])) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (std::uint32_t{units[k + 1]} - 0xDC00);
      used = 2;
    } else if (isHighSurrogate(cp) || isLowSurrogate(cp)) {
      cp = kReplacement;
    }
    const std::size_t length = cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4;
    if (capacity - written < length) break;
    if (kWrite) {
      char* at = out + written;
      if (length == 2) {
        at[0] = static_cast<char>(0xC0 | (cp >> 6));
        at[1] = static_cast<char>(0x80 | (cp & 0x3F));
      } else if (length == 3) {
        at[0] = static_cast<char>(0xE0 | (cp >> 12));
        at[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        at[2] = static_cast<char>(0x80 | (cp & 0x3F));
      } else {
        at[0] = static_cast<char>(0xF0 | (cp >> 18));
        at[1] = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        at[2] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        at[3] = static_cast<char>(0x80 | (cp & 0x3F));
      }
    }
    written += length;
    k += used;
  }
  return {k, written};
}

// The strict decoder, writing or (kWrite false) only counting. Eight ASCII
// bytes are taken at a time.
template <bool kWrite>
Utf8Decoding decode(const unsigned char* in, std::size_t count, char16_t* out) noexcept {
  std::size_t written = 0;
  std::size_t k = 0;
  while (k < count) {
    while (count - k >= 8 && (loadWord(in + k) & kNonAsciiBytes) == 0) {
      if (kWrite) {
        for (std::size_t t = 0; t < 8; ++t) out[written + t] = static_cast<char16_t>(in[k + t]);
      }
      k += 8;
      written += 8;
    }
    if (k == count) break;

    const unsigned lead = in[k];
    if (lead < 0x80) {
      if (kWrite) out[written] = static_cast<char16_t>(lead);
      ++written;
      ++k;
      continue;
    }
    // The lead byte fixes the length and the range of the second byte; the
    // narrowed ranges exclude overlong forms (E0, F0), surrogates (ED) and
    // code points above U+10FFFF (F4). Everything else is ill-formed.
    const Utf8Decoding fault{false, k, written};
    std::size_t length;
    unsigned secondLow = 0x80, secondHigh = 0xBF;
    std::uint32_t cp;
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      cp = lead & 0x0F;
      if (lead == 0xE0) secondLow = 0xA0;
      if (lead == 0xED) secondHigh = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      cp = lead & 0x07;
      if (lead == 0xF0) secondLow = 0x90;
      if (lead == 0xF4) secondHigh = 0x8F;
    } else {
      return fault;
    }
    if (count - k < length) return fault;
    const unsigned second = in[k + 1];
    if (second < secondLow || second > secondHigh) return fault;
    cp = (cp << 6) | (second & 0x3F);
    for (std::size_t t = 2; t < length; ++t) {
      const unsigned byte = in[k + t];
      if ((byte & 0xC0) != 0x80) return fault;
      cp = (cp << 6) | (byte & 0x3F);
    }
    k += length;
    if (cp < 0x10000) {
      if (kWrite) out[written] = static_cast<char16_t>(cp);
      ++written;
    } else {
      if (kWrite) {
        out[written] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
        out[written + 1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
      }
      written += 2;
    }
  }
  return {true, count, written};
}

}  // namespace

std::size_t encodeUtf8(const char16_t* units, std::size_t count, char* out) noexcept {
  constexpr std::size_t kUnbounded = static_cast<std::size_t>(-1);
  return out != nullptr ? encode<true>(units, count, out, kUnbounded).written
                        : encode<false>(units, count, nullptr, kUnbounded).written;
}

Utf8Progress encodeUtf8Into(const char16_t* units, std::size_t count, char* out,
                            std::size_t capacity) noexcept {
  return encode<true>(units, count, out, capacity);
}

Utf8Decoding decodeUtf8(const char* bytes, std::size_t count, char16_t* out) noexcept {
  const auto* in = reinterpret_cast<const unsigned char*>(bytes);
  return out != nullptr ? decode<true>(in, count, out) : decode<false>(in, count, nullptr);
}

std::string toUtf8(std::u16string_view text) {
  std::string out(encodeUtf8(text.data(), text.size(), nullptr), '\0');
  if (!out.empty()) encodeUtf8(text.data(), text.size(), &out[0]);
  return out;
}

Utf8Decoding toUtf16(std::string_view bytes, std::u16string& out) {
  out.resize(bytes.size());
  const Utf8Decoding decoding = decodeUtf8(bytes.data(), bytes.size(), &out[0]);
  out.resize(decoding.units);
  return decoding;
}

}  // namespace Unicode
