#include "unicode/utf8.h"

#include <cstdint>
#include <cstring>

#include "unicode/surrogates.h"

// On x86-64, ASCII is widened sixteen bytes at a time with SSE2.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(_M_X64))
#include <emmintrin.h>
#define VORN_UTF8_SSE2 1
#else
#define VORN_UTF8_SSE2 0
#endif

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

// Any other sequence at in[k]: four bytes, or ill-formed. The lead byte
// fixes the length and the range of the second byte; the narrowed ranges
// exclude overlong forms (E0, F0), surrogates (ED) and code points above
// U+10FFFF (F4). Everything else is ill-formed: false, with k and written
// left at the fault.
bool decodeOther(const unsigned char* in, std::size_t count, std::size_t& k, char16_t* out,
                 std::size_t& written) noexcept {
  const unsigned lead = in[k];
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
    return false;
  }
  if (count - k < length) return false;
  const unsigned second = in[k + 1];
  if (second < secondLow || second > secondHigh) return false;
  cp = (cp << 6) | (second & 0x3F);
  for (std::size_t t = 2; t < length; ++t) {
    const unsigned byte = in[k + t];
    if ((byte & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (byte & 0x3F);
  }
  k += length;
  if (cp < 0x10000) {
    if (out != nullptr) out[written] = static_cast<char16_t>(cp);
    ++written;
  } else {
    if (out != nullptr) {
      out[written] = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      out[written + 1] = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
    written += 2;
  }
  return true;
}

// Copies the ASCII bytes at the start of `in` as units, in whole blocks,
// while they last; returns how many it took.
template <bool kWrite>
std::size_t decodeAsciiBlocks(const unsigned char* in, std::size_t count, char16_t* out) noexcept {
  std::size_t k = 0;
#if VORN_UTF8_SSE2
  const __m128i zero = _mm_setzero_si128();
  while (count - k >= 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + k));
    if (_mm_movemask_epi8(bytes) != 0) break;
    if (kWrite) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), _mm_unpacklo_epi8(bytes, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k + 8), _mm_unpackhi_epi8(bytes, zero));
    }
    k += 16;
  }
#endif
  while (count - k >= 8 && (loadWord(in + k) & kNonAsciiBytes) == 0) {
    if (kWrite) {
      for (std::size_t t = 0; t < 8; ++t) out[k + t] = static_cast<char16_t>(in[k + t]);
    }
    k += 8;
  }
  return k;
}

// The strict decoder, writing or (kWrite false) only counting. ASCII is
// taken in blocks; characters of two and three bytes, the common ones, have
// a short path of their own.
template <bool kWrite>
Utf8Decoding decode(const unsigned char* in, std::size_t count, char16_t* out) noexcept {
  std::size_t written = 0;
  std::size_t k = 0;
  while (k < count) {
    const std::size_t ascii = decodeAsciiBlocks<kWrite>(in + k, count - k, kWrite ? out + written : nullptr);
    k += ascii;
    written += ascii;
    if (k == count) break;

    // One character at a time up to and including the next ASCII byte;
    // runs of three-byte characters (CJK text) first, in a loop of their
    // own (E0 and ED, whose second bytes are narrowed, go the long way).
    for (;;) {
      while (count - k >= 3) {
        const unsigned lead = in[k];
        if ((lead & 0xF0) != 0xE0 || lead == 0xE0 || lead == 0xED) break;
        const unsigned second = in[k + 1], third = in[k + 2];
        if (((second & 0xC0) | ((third & 0xC0) << 8)) != 0x8080) break;
        if (kWrite) {
          out[written] = static_cast<char16_t>(((lead & 0x0F) << 12) | ((second & 0x3F) << 6) | (third & 0x3F));
        }
        ++written;
        k += 3;
      }
      if (k == count) break;
      const unsigned lead = in[k];
      if (lead < 0x80) {
        if (kWrite) out[written] = static_cast<char16_t>(lead);
        ++written;
        ++k;
        break;
      }
      const std::size_t left = count - k;
      if ((lead & 0xF0) == 0xE0 && left >= 3 && in[k + 1] >= (lead == 0xE0 ? 0xA0u : 0x80u) &&
          in[k + 1] <= (lead == 0xED ? 0x9Fu : 0xBFu) && (in[k + 2] & 0xC0) == 0x80) {
        if (kWrite) {
          out[written] = static_cast<char16_t>(((lead & 0x0F) << 12) | ((in[k + 1] & 0x3F) << 6) | (in[k + 2] & 0x3F));
        }
        ++written;
        k += 3;
      } else if (lead >= 0xC2 && lead <= 0xDF && left >= 2 && (in[k + 1] & 0xC0) == 0x80) {
        if (kWrite) out[written] = static_cast<char16_t>(((lead & 0x1F) << 6) | (in[k + 1] & 0x3F));
        ++written;
        k += 2;
      } else if (!decodeOther(in, count, k, kWrite ? out : nullptr, written)) {
        return Utf8Decoding{false, k, written};
      }
      if (k == count) break;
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
