// The cipher exports on arbitrary text. The first byte chooses what the rest
// is: a cipher text whose bytes map mostly to hexadecimal digits (so that
// decryption gets past the digit check and deciphers), or a text read as by
// the other targets. Decrypt of anything answers by the cipher copy-out
// without fault; Encrypt of the text gives 2 x (UTF-8 length + 1) uppercase
// digits, and Decrypt of those gives the text back, with every unpaired
// surrogate as U+FFFD.

#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"

using namespace vorn_fuzz;

namespace {

using CipherExport = void (*)(const PA_WCHAR*, PA_WCHAR*, std::uint32_t*);

// The result by the length query (terminator counted) and a copy into
// exactly that many units; the copy-out's own rules are checked on the way.
PString cipherResult(CipherExport run, const PString& input) {
  std::uint32_t length = 0;
  run(input.c_str(), nullptr, &length);
  FUZZ_CHECK(length >= 1);
  PA_WCHAR* buffer = new PA_WCHAR[length];
  std::uint32_t capacity = length;
  run(input.c_str(), buffer, &capacity);
  FUZZ_CHECK(capacity == length);
  FUZZ_CHECK(buffer[length - 1] == 0);
  PString result(buffer, length - 1);
  delete[] buffer;
  FUZZ_CHECK(result.find(PA_WCHAR(0)) == PString::npos);
  // A short buffer receives a prefix and a NUL, and nothing beyond it.
  if (length > 2) {
    PA_WCHAR shortBuffer[3] = {1, 1, 0x7777};
    std::uint32_t shortCapacity = 2;
    run(input.c_str(), shortBuffer, &shortCapacity);
    FUZZ_CHECK(shortBuffer[0] == result[0] && shortBuffer[1] == 0 && shortBuffer[2] == 0x7777);
  }
  return result;
}

// The text as its UTF-8 form reads it back: pairs kept, every other
// surrogate replaced by U+FFFD; and the number of UTF-8 bytes.
PString withReplacedSurrogates(const PString& text, std::size_t& utf8Bytes) {
  PString out;
  utf8Bytes = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const std::uint32_t unit = static_cast<std::uint16_t>(text[at]);
    if (unit >= 0xD800 && unit <= 0xDBFF && at + 1 < text.size()) {
      const std::uint32_t next = static_cast<std::uint16_t>(text[at + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        out.push_back(text[at]);
        out.push_back(text[at + 1]);
        utf8Bytes += 4;
        ++at;
        continue;
      }
    }
    if (unit >= 0xD800 && unit <= 0xDFFF) {
      out.push_back(static_cast<PA_WCHAR>(0xFFFD));
      utf8Bytes += 3;
    } else {
      out.push_back(text[at]);
      utf8Bytes += unit < 0x80 ? 1 : unit < 0x800 ? 2 : 3;
    }
  }
  return out;
}

bool isUpperHexDigit(PA_WCHAR unit) { return (unit >= '0' && unit <= '9') || (unit >= 'A' && unit <= 'F'); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  PString input;
  if (data[0] % 2 == 0) {
    // Mostly digits of both cases; a few other units reach the refusal.
    static const char kDigits[] = "0123456789ABCDEFabcdef";
    for (std::size_t at = 1; at < size; ++at) {
      const std::uint8_t byte = data[at];
      input.push_back(byte < 0xF0 ? static_cast<PA_WCHAR>(kDigits[byte % 22]) : static_cast<PA_WCHAR>(byte == 0xF0 ? 1 : byte));
    }
  } else {
    input = textFromBytes(data + 1, size - 1);
  }

  // Decrypt of anything: a text without NULs, whatever it deciphers to.
  cipherResult(VORN_PA_JsonValue_Decrypt, input);

  // Encrypt and back.
  const PString cipher = cipherResult(VORN_PA_JsonValue_Encrypt, input);
  std::size_t utf8Bytes = 0;
  const PString expected = withReplacedSurrogates(input, utf8Bytes);
  FUZZ_CHECK(cipher.size() == 2 * (utf8Bytes + 1));
  for (PA_WCHAR unit : cipher) FUZZ_CHECK(isUpperHexDigit(unit));
  FUZZ_CHECK(cipherResult(VORN_PA_JsonValue_Decrypt, cipher) == expected);
  return 0;
}
