// UTF-16/UTF-8 conversion over the platform seam, and the hexadecimal codec.

#include <cstdint>
#include <cstring>

#include "text_cipher/platform.h"
#include "text_cipher/text_cipher.h"
#include "unicode/hex_digits.h"

namespace TextCipher {
namespace {

PA_RESULT resultOf(Platform::Conversion conversion, std::uint32_t systemError) {
  switch (conversion) {
    case Platform::Conversion::Done:
      return PA_S_OK;
    case Platform::Conversion::Refused:
      return PA_E_FAIL;
    case Platform::Conversion::Failed:
      break;
  }
  return PA_E_WIN32 | (systemError & 0xFFFFu);
}

using Unicode::hexDigitValue;
using Unicode::kHexDigitValues;
using Unicode::kNotHexDigit;

}  // namespace

PA_RESULT wideToUtf8(const char16_t* text, std::size_t length, std::string& out) {
  if (length == 0) {
    out.clear();
    return PA_S_OK;
  }
  std::uint32_t systemError = 0;
  return resultOf(Platform::toUtf8(text, length, out, systemError), systemError);
}

PA_RESULT utf8ToWide(const char* utf8, std::size_t length, std::u16string& out) {
  if (length == 0) {
    out.clear();
    return PA_S_OK;
  }
  std::uint32_t systemError = 0;
  return resultOf(Platform::toUtf16(utf8, length, out, systemError), systemError);
}

void encodeHexUnits(const unsigned char* bytes, std::size_t count, char16_t* out) noexcept {
  // Arithmetic instead of a table, so that the compiler can vectorise it.
  for (std::size_t k = 0; k < count; ++k) {
    const unsigned high = bytes[k] >> 4;
    const unsigned low = bytes[k] & 0x0F;
    out[2 * k] = static_cast<char16_t>(high + (high < 10 ? '0' : 'A' - 10));
    out[2 * k + 1] = static_cast<char16_t>(low + (low < 10 ? '0' : 'A' - 10));
  }
}

PA_RESULT decodeHexInto(const char16_t* text, std::size_t length, unsigned char* out,
                        std::size_t& written) noexcept {
  // Pairs line up at the end of the text, so an odd length leaves the first
  // digit alone: it is a byte of its own, or nothing when it is 0. The count
  // is kept in a local: `out` could alias `written` as far as the compiler
  // knows.
  std::size_t count = 0;
  std::size_t k = 0;
  PA_RESULT result = PA_S_OK;
  if (length % 2 != 0) {
    const unsigned value = hexDigitValue(text[0]);
    if (value == kNotHexDigit) {
      written = 0;
      return PA_E_FAIL;
    }
    if (value != 0) out[count++] = static_cast<unsigned char>(value);
    k = 1;
  }
  // Eight units at a time while all are below 256 and digits; the loop
  // after it finishes the text and finds the fault, if there is one.
  constexpr std::uint64_t kAbove255 = 0xFF00FF00FF00FF00u;  // in every lane
  while (length - k >= 8) {
    std::uint64_t first, second;
    std::memcpy(&first, text + k, sizeof first);
    std::memcpy(&second, text + k + 4, sizeof second);
    if (((first | second) & kAbove255) != 0) break;
    unsigned values[8];
    unsigned any = 0;
    for (int t = 0; t < 8; ++t) {
      values[t] = kHexDigitValues[text[k + t]];
      any |= values[t];
    }
    if (any > 0x0F) break;
    for (int t = 0; t < 4; ++t) {
      out[count + t] = static_cast<unsigned char>((values[2 * t] << 4) | values[2 * t + 1]);
    }
    count += 4;
    k += 8;
  }
  for (; k < length; k += 2) {
    const unsigned high = hexDigitValue(text[k]);
    const unsigned low = hexDigitValue(text[k + 1]);
    if ((high | low) > 0x0F) {
      result = PA_E_FAIL;
      break;
    }
    out[count++] = static_cast<unsigned char>((high << 4) | low);
  }
  written = count;
  return result;
}

}  // namespace TextCipher
