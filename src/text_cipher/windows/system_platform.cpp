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
#include <memory>
#include <new>

#include "text_cipher/platform.h"

namespace TextCipher {
namespace Platform {
namespace {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide characters are UTF-16 units");

// A NUL-terminated wchar_t copy of a text of `length` units. The system takes
// wchar_t, a type distinct from char16_t, so texts are copied unit by unit
// instead of being read through a pointer of the other type.
class SystemText {
 public:
  SystemText(const char16_t* text, std::size_t length) noexcept {
    units_.reset(new (std::nothrow) wchar_t[length + 1]);
    if (units_) std::copy(text, text + length + 1, units_.get());
  }
  const wchar_t* get() const noexcept { return units_.get(); }

 private:
  std::unique_ptr<wchar_t[]> units_;
};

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

// Both conversions ask the system for the size first (terminator counted),
// then convert once into a buffer of that size.

Conversion toUtf8(const char16_t* text, std::size_t length, std::string& out,
                  std::uint32_t& systemError) noexcept {
  const SystemText wide(text, length);
  if (wide.get() == nullptr) return Conversion::Refused;
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.get(), -1, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return Conversion::Refused;
  // Zero-filled, with the terminator inside: the system writes it too, and
  // its place is left as spare capacity when the text is cut before it.
  std::string result;
  try {
    result.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return Conversion::Refused;
  }
  const int written =
      WideCharToMultiByte(CP_UTF8, 0, wide.get(), -1, &result[0], size, nullptr, nullptr);
  if (written <= 0) {
    systemError = GetLastError();
    return Conversion::Failed;
  }
  result.resize(result.find('\0'));
  out.swap(result);
  return Conversion::Done;
}

Conversion toUtf16(const char* utf8, std::size_t /*length: the system reads to the NUL*/,
                   std::u16string& out, std::uint32_t& systemError) noexcept {
  const int size = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, nullptr, 0);
  if (size <= 0) return Conversion::Refused;
  std::unique_ptr<wchar_t[]> wide(new (std::nothrow) wchar_t[static_cast<std::size_t>(size)]());
  if (!wide) return Conversion::Refused;
  const int written = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8, -1, wide.get(), size);
  if (written <= 0) {
    systemError = GetLastError();
    return Conversion::Failed;
  }
  // The units up to the first NUL, copied one by one into the char16_t text.
  const wchar_t* begin = wide.get();
  const wchar_t* end = std::find(begin, begin + size, L'\0');
  std::u16string result;
  try {
    result.resize(static_cast<std::size_t>(end - begin));
  } catch (const std::bad_alloc&) {
    return Conversion::Refused;
  }
  std::copy(begin, end, result.begin());
  out.swap(result);
  return Conversion::Done;
}

bool cipherInPlace(const unsigned char*, std::uint32_t, unsigned char*, std::size_t) noexcept {
  return false;  // the provider is driven chunk by chunk through a session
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
