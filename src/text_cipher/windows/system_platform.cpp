// The platform seam on Windows: the system's code-page conversion
// (kernel32) and CryptoAPI (advapi32) with its enhanced RSA provider.

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <wincrypt.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <new>

#include "text_cipher/platform.h"

namespace TextCipher {
namespace Platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

// A NUL-terminated wchar_t copy of a text. The system takes wchar_t, a type
// distinct from char16_t, so texts are copied unit by unit instead of being
// read through a pointer of the other type.
class SystemText {
 public:
  explicit SystemText(const char16_t* text) noexcept {
    std::size_t length = 0;
    while (text[length] != 0) ++length;
    units_.reset(new (std::nothrow) wchar_t[length + 1]);
    if (units_) std::copy(text, text + length + 1, units_.get());
  }
  const wchar_t* get() const noexcept { return units_.get(); }

 private:
  std::unique_ptr<wchar_t[]> units_;
};

int clampToInt(std::size_t size) { return size > INT_MAX ? INT_MAX : static_cast<int>(size); }

// The provider, type and flags the cipher texts were defined with: RC4 and
// MD5 of the enhanced provider, no key container.
constexpr wchar_t kProviderName[] = L"Microsoft Enhanced Cryptographic Provider v1.0";
constexpr DWORD kProviderType = PROV_RSA_FULL;
constexpr DWORD kContextFlags = CRYPT_VERIFYCONTEXT;
// Key length 128 bits in the upper 16 bits, no other flag: the key bytes are
// the first 16 bytes of the hash value, i.e. the whole MD5 digest.
constexpr DWORD kKeyFlags = 128u << 16;
static_assert(kKeyFlags == 0x00800000u, "128-bit key, no flags");

}  // namespace

std::size_t utf8SizeOf(const char16_t* text) noexcept {
  const SystemText wide(text);
  if (wide.get() == nullptr) return 0;
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

std::size_t toUtf8(const char16_t* text, char* out, std::size_t capacity,
                   std::uint32_t& systemError) noexcept {
  const SystemText wide(text);
  if (wide.get() == nullptr) {
    systemError = ERROR_NOT_ENOUGH_MEMORY;
    return 0;
  }
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.get(), -1, out, clampToInt(capacity),
                                       nullptr, nullptr);
  if (size <= 0) {
    systemError = GetLastError();
    return 0;
  }
  return static_cast<std::size_t>(size);
}

std::size_t utf16SizeOf(const char* utf8) noexcept {
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

std::size_t toUtf16(const char* utf8, char16_t* out, std::size_t capacity,
                    std::uint32_t& systemError) noexcept {
  const int units = clampToInt(capacity);
  std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[units]);
  if (!wide) {
    systemError = ERROR_NOT_ENOUGH_MEMORY;
    return 0;
  }
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.get(), units);
  if (size <= 0) {
    systemError = GetLastError();
    return 0;
  }
  std::copy(wide.get(), wide.get() + size, out);
  return static_cast<std::size_t>(size);
}

struct CipherSession {
  HCRYPTPROV provider = 0;
  HCRYPTKEY key = 0;
};

CipherSession* openCipherSession(const unsigned char* material, std::uint32_t size) noexcept {
  auto* session = new (std::nothrow) CipherSession;
  if (session == nullptr) return nullptr;
  if (!CryptAcquireContextW(&session->provider, nullptr, kProviderName, kProviderType,
                            kContextFlags)) {
    session->provider = 0;
    closeCipherSession(session);
    return nullptr;
  }
  HCRYPTHASH hash = 0;
  if (!CryptCreateHash(session->provider, CALG_MD5, 0, 0, &hash)) hash = 0;
  bool derived = false;
  if (hash != 0 && CryptHashData(hash, material, size, 0)) {
    derived = CryptDeriveKey(session->provider, CALG_RC4, hash, kKeyFlags, &session->key) != FALSE;
  }
  if (!derived) session->key = 0;
  if (hash != 0) CryptDestroyHash(hash);
  if (!derived) {
    closeCipherSession(session);
    return nullptr;
  }
  return session;
}

void closeCipherSession(CipherSession* session) noexcept {
  if (session == nullptr) return;
  if (session->key != 0) CryptDestroyKey(session->key);
  if (session->provider != 0) CryptReleaseContext(session->provider, 0);
  delete session;
}

bool encryptedSize(CipherSession& session, std::uint32_t inputSize,
                   std::uint32_t& outputSize) noexcept {
  // Asked with no data: the length in is the input size, the length out what
  // encrypting that many bytes as the final chunk would produce.
  DWORD length = inputSize;
  if (!CryptEncrypt(session.key, 0, TRUE, 0, nullptr, &length, 0)) return false;
  // RC4 output is exactly as long as its input. Wine's provider answers this
  // query for a stream cipher with the buffer size passed (0) instead, which
  // would leave no room for the output; an answer below the input size is
  // therefore raised to it. The system's own provider answers the input size.
  outputSize = length < inputSize ? inputSize : length;
  return true;
}

bool encryptChunk(CipherSession& session, unsigned char* buffer, std::uint32_t& length,
                  std::uint32_t capacity, bool final) noexcept {
  DWORD inOut = length;
  if (!CryptEncrypt(session.key, 0, final ? TRUE : FALSE, 0, buffer, &inOut, capacity)) {
    return false;
  }
  length = inOut;
  return true;
}

bool decryptChunk(CipherSession& session, unsigned char* buffer, std::uint32_t& length,
                  bool final) noexcept {
  DWORD inOut = length;
  if (!CryptDecrypt(session.key, 0, final ? TRUE : FALSE, 0, buffer, &inOut)) return false;
  length = inOut;
  return true;
}

}  // namespace Platform
}  // namespace TextCipher
