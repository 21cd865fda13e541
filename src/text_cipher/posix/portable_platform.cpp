// The platform seam on systems without a native provider of the cipher's
// services: the portable UTF-8, MD5 and RC4 code of this library.

#include <cerrno>
#include <cstring>
#include <new>

#include "text_cipher/md5.h"
#include "text_cipher/platform.h"
#include "text_cipher/rc4.h"
#include "text_cipher/utf8.h"

namespace TextCipher {
namespace Platform {
namespace {

std::size_t unitsBeforeNul(const char16_t* text) {
  std::size_t length = 0;
  while (text[length] != 0) ++length;
  return length;
}

}  // namespace

std::size_t utf8SizeOf(const char16_t* text) noexcept {
  return encodeUtf8(text, unitsBeforeNul(text), nullptr) + 1;
}

std::size_t toUtf8(const char16_t* text, char* out, std::size_t capacity,
                   std::uint32_t& systemError) noexcept {
  const std::size_t length = unitsBeforeNul(text);
  const std::size_t needed = encodeUtf8(text, length, nullptr) + 1;
  if (needed > capacity) {
    systemError = ERANGE;
    return 0;
  }
  encodeUtf8(text, length, out);
  out[needed - 1] = '\0';
  return needed;
}

std::size_t utf16SizeOf(const char* utf8) noexcept {
  const std::size_t units = decodeUtf8(utf8, std::strlen(utf8), nullptr);
  return units == kInvalidUtf8 ? 0 : units + 1;
}

std::size_t toUtf16(const char* utf8, char16_t* out, std::size_t capacity,
                    std::uint32_t& systemError) noexcept {
  const std::size_t length = std::strlen(utf8);
  const std::size_t units = decodeUtf8(utf8, length, nullptr);
  if (units == kInvalidUtf8) {
    systemError = EILSEQ;
    return 0;
  }
  if (units + 1 > capacity) {
    systemError = ERANGE;
    return 0;
  }
  decodeUtf8(utf8, length, out);
  out[units] = 0;
  return units + 1;
}

// The whole context is one RC4 key stream.
struct CipherSession {
  explicit CipherSession(const Md5Digest& key) noexcept : stream(key.data(), key.size()) {}
  Rc4 stream;
};

CipherSession* openCipherSession(const unsigned char* material, std::uint32_t size) noexcept {
  return new (std::nothrow) CipherSession(md5(material, size));
}

void closeCipherSession(CipherSession* session) noexcept { delete session; }

bool encryptedSize(CipherSession&, std::uint32_t inputSize, std::uint32_t& outputSize) noexcept {
  outputSize = inputSize;  // a stream cipher adds nothing
  return true;
}

bool encryptChunk(CipherSession& session, unsigned char* buffer, std::uint32_t& length,
                  std::uint32_t capacity, bool /*final: a stream needs no padding*/) noexcept {
  if (length > capacity) return false;
  session.stream.apply(buffer, length);
  return true;
}

bool decryptChunk(CipherSession& session, unsigned char* buffer, std::uint32_t& length,
                  bool /*final*/) noexcept {
  session.stream.apply(buffer, length);
  return true;
}

}  // namespace Platform
}  // namespace TextCipher
