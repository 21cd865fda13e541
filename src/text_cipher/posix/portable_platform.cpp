// The platform seam on systems without a native provider of the cipher's
// services: the portable UTF-8, MD5 and RC4 code of this library.

#include <algorithm>
#include <new>

#include "text_cipher/md5.h"
#include "text_cipher/platform.h"
#include "text_cipher/rc4.h"
#include "unicode/utf8.h"

namespace TextCipher {
namespace Platform {

Conversion toUtf8(const char16_t* text, std::size_t length, std::string& out,
                  std::uint32_t& /*systemError: the encoder cannot fail*/) noexcept {
  // One pass into a buffer first sized for ASCII, one byte per unit. A
  // character that does not fit grows it to at least what the rest needs as
  // ASCII plus room for that character (at most 4 bytes for the 2 units of a
  // pair, 3 for one unit), and at least doubles it, capped at the most the
  // rest can take (3 bytes per unit), so growth stays rare.
  std::string result;
  try {
    result.reserve(length + 1);  // the terminator the cipher appends
    result.resize(length);
    std::size_t read = 0;
    std::size_t written = 0;
    for (;;) {
      const Unicode::Utf8Progress step =
          Unicode::encodeUtf8Into(text + read, length - read, &result[0] + written, result.size() - written);
      read += step.read;
      written += step.written;
      if (read == length) break;
      const std::size_t rest = length - read;
      result.resize(std::min(written + 3 * rest, std::max(written + rest + 2, 2 * result.size())));
    }
    result.resize(written);
  } catch (const std::bad_alloc&) {
    return Conversion::Refused;
  }
  out.swap(result);
  return Conversion::Done;
}

Conversion toUtf16(const char* utf8, std::size_t length, std::u16string& out,
                   std::uint32_t& /*systemError: invalid input is refused*/) noexcept {
  // A byte never gives more than one unit, so one buffer of `length` units
  // takes any valid text in one pass; it is exact for ASCII.
  std::u16string result;
  try {
    result.resize(length);
  } catch (const std::bad_alloc&) {
    return Conversion::Refused;
  }
  const Unicode::Utf8Decoding decoding = Unicode::decodeUtf8(utf8, length, &result[0]);
  if (!decoding.valid) return Conversion::Refused;
  result.resize(decoding.units);
  out.swap(result);
  return Conversion::Done;
}

bool cipherInPlace(const unsigned char* material, std::uint32_t materialSize,
                   unsigned char* data, std::size_t size) noexcept {
  const Md5Digest key = md5(material, materialSize);
  Rc4(key.data(), key.size()).apply(data, size);
  return true;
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
