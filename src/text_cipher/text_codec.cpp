// UTF-16/UTF-8 conversion over the platform seam, and the hexadecimal codec.

#include <algorithm>
#include <cstdlib>
#include <memory>

#include "text_cipher/platform.h"
#include "text_cipher/text_cipher.h"

namespace TextCipher {
namespace {

struct FreeDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};

PA_RESULT systemFailure(std::uint32_t systemError) {
  return PA_E_WIN32 | (systemError & 0xFFFFu);
}

}  // namespace

PA_RESULT wideToUtf8(const std::u16string& text, std::string& out) {
  if (text.empty()) {
    out.clear();
    return PA_S_OK;
  }
  // Ask for the exact size first, then convert once into a zero-filled buffer.
  const std::size_t size = Platform::utf8SizeOf(text.c_str());
  if (size == 0) return PA_E_FAIL;
  std::unique_ptr<char, FreeDeleter> buffer(static_cast<char*>(std::calloc(size, 1)));
  if (!buffer) return PA_E_FAIL;
  std::uint32_t systemError = 0;
  if (Platform::toUtf8(text.c_str(), buffer.get(), size, systemError) == 0) {
    return systemFailure(systemError);
  }
  const char* begin = buffer.get();
  out.assign(begin, std::find(begin, begin + size, '\0'));
  return PA_S_OK;
}

PA_RESULT utf8ToWide(const std::string& utf8, std::u16string& out) {
  if (utf8.empty()) {
    out.clear();
    return PA_S_OK;
  }
  const std::size_t size = Platform::utf16SizeOf(utf8.c_str());
  if (size == 0) return PA_E_FAIL;
  std::unique_ptr<char16_t, FreeDeleter> buffer(
      static_cast<char16_t*>(std::calloc(size, sizeof(char16_t))));
  if (!buffer) return PA_E_FAIL;
  std::uint32_t systemError = 0;
  if (Platform::toUtf16(utf8.c_str(), buffer.get(), size, systemError) == 0) {
    return systemFailure(systemError);
  }
  const char16_t* begin = buffer.get();
  out.assign(begin, std::find(begin, begin + size, u'\0'));
  return PA_S_OK;
}

void encodeHex(const unsigned char* bytes, std::size_t count, std::string& out) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  out.clear();
  out.reserve(2 * count);
  for (std::size_t k = 0; k < count; ++k) {
    out.push_back(kDigits[bytes[k] >> 4]);
    out.push_back(kDigits[bytes[k] & 0x0F]);
  }
}

PA_RESULT decodeHex(const std::u16string& text, std::vector<unsigned char>& out) {
  // Walk from the last digit so that pairs line up at the end: an odd count
  // leaves the first digit alone. Bytes are appended and reversed once.
  const std::size_t first = out.size();
  bool holding = false;
  unsigned held = 0;
  for (auto unit = text.rbegin(); unit != text.rend(); ++unit) {
    unsigned value;
    if (*unit >= u'0' && *unit <= u'9') {
      value = static_cast<unsigned>(*unit - u'0');
    } else if (*unit >= u'a' && *unit <= u'f') {
      value = static_cast<unsigned>(*unit - u'a') + 10;
    } else if (*unit >= u'A' && *unit <= u'F') {
      value = static_cast<unsigned>(*unit - u'A') + 10;
    } else {
      return PA_E_FAIL;
    }
    if (!holding) {
      held = value;
      holding = true;
    } else {
      out.push_back(static_cast<unsigned char>((value << 4) | held));
      holding = false;
    }
  }
  if (holding && held != 0) out.push_back(static_cast<unsigned char>(held));
  std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
  return PA_S_OK;
}

}  // namespace TextCipher
