// The cipher pipeline: text -> UTF-8 + NUL -> RC4 -> hexadecimal, and back.

#include <cstdlib>
#include <cstring>
#include <memory>

#include "text_cipher/platform.h"
#include "text_cipher/text_cipher.h"
#include "unicode/text_length.h"

#ifndef VORN_CIPHER_PASS_PHRASE
#error "VORN_CIPHER_PASS_PHRASE must be defined by the build (a string literal)"
#endif

namespace TextCipher {
namespace {

// The build setting, as bytes hashed without their terminator.
constexpr char kPassPhrase[] = VORN_CIPHER_PASS_PHRASE;

// Any input passes through one fixed work buffer in chunks; the buffer has
// room beyond a chunk for whatever a platform cipher may append.
constexpr std::uint32_t kWorkBufferSize = 1008;
constexpr std::uint32_t kChunkSize = 1000;

// Most bytes (terminator included) a text may encipher to: their cipher text
// of two digits per byte, plus its terminator, must still be countable by the
// exports' 32-bit count.
constexpr std::size_t kMaxCipherBytes = 0x7FFFFFFFu;

struct FreeDeleter {
  void operator()(void* p) const noexcept { std::free(p); }
};
using MallocBytes = std::unique_ptr<unsigned char, FreeDeleter>;

struct SessionCloser {
  void operator()(Platform::CipherSession* session) const noexcept {
    Platform::closeCipherSession(session);
  }
};
using Session = std::unique_ptr<Platform::CipherSession, SessionCloser>;

// The chunk loop of cipherBytes. Leaves in `output` whatever output buffer it
// obtained, on success and failure alike; releases everything else.
bool runChunks(Direction direction, const unsigned char* input, std::uint32_t size,
               MallocBytes& output, std::uint32_t& outputSize) noexcept {
  Session session(Platform::openCipherSession(
      reinterpret_cast<const unsigned char*>(kPassPhrase), sizeof kPassPhrase - 1));
  if (!session) return false;
  MallocBytes work(static_cast<unsigned char*>(std::malloc(kWorkBufferSize)));
  if (!work) return false;

  if (direction == Direction::Encrypt) {
    if (!Platform::encryptedSize(*session, size, outputSize)) return false;
  } else {
    outputSize = size;
  }
  // malloc(0) may answer null; one spare byte keeps an empty input working.
  output.reset(static_cast<unsigned char*>(std::malloc(outputSize == 0 ? 1 : outputSize)));
  if (!output) return false;

  std::uint32_t offset = 0;
  std::uint32_t written = 0;
  for (;;) {
    std::uint32_t length = size - offset;
    const bool final = length <= kChunkSize;
    if (!final) length = kChunkSize;
    if (length != 0) std::memcpy(work.get(), input + offset, length);
    offset += length;

    const bool ciphered =
        direction == Direction::Encrypt
            ? Platform::encryptChunk(*session, work.get(), length, kWorkBufferSize, final)
            : Platform::decryptChunk(*session, work.get(), length, final);
    if (!ciphered) return false;
    if (outputSize - written < length) return false;
    if (length != 0) std::memcpy(output.get() + written, work.get(), length);
    written += length;
    if (final) return true;
  }
}

}  // namespace

void CryptoBuffDeleter::operator()(unsigned char* bytes) const noexcept { std::free(bytes); }

std::string_view cipherPassPhrase() noexcept {
  return std::string_view(kPassPhrase, sizeof kPassPhrase - 1);
}

bool cipherBytes(Direction direction, const unsigned char* input, std::uint32_t size,
                 CryptoBuff& output, std::uint32_t& outputSize) noexcept {
  MallocBytes result;
  outputSize = 0;
  const bool ok = runChunks(direction, input, size, result, outputSize);
  try {
    if (result) {
      output.reset(result.release(), CryptoBuffDeleter());
    } else {
      output.reset();
    }
  } catch (...) {
    // The shared count could not be allocated; the pointer has already freed
    // the buffer through its deleter.
    output.reset();
    return false;
  }
  return ok;
}

namespace {

// Applies the cipher to `bytes` in place: by the backend's own pass where it
// has one, otherwise through cipherBytes, whose output then replaces them.
bool applyCipher(Direction direction, std::string& bytes) {
  if (bytes.size() > UINT32_MAX) return false;
  auto* data = reinterpret_cast<unsigned char*>(&bytes[0]);
  if (Platform::cipherInPlace(reinterpret_cast<const unsigned char*>(kPassPhrase),
                              sizeof kPassPhrase - 1, data, bytes.size())) {
    return true;
  }
  CryptoBuff output;
  std::uint32_t outputSize = 0;
  if (!cipherBytes(direction, data, static_cast<std::uint32_t>(bytes.size()), output,
                   outputSize)) {
    return false;
  }
  bytes.assign(reinterpret_cast<const char*>(output.get()), outputSize);
  return true;
}

}  // namespace

std::u16string encryptText(const char16_t* text) {
  std::string bytes;
  if (wideToUtf8(text, Unicode::unitsBeforeNul(text), bytes) != PA_S_OK) return {};
  if (bytes.size() >= kMaxCipherBytes) return {};
  // The terminator is enciphered too; decryption stops at it.
  bytes.push_back('\0');
  if (!applyCipher(Direction::Encrypt, bytes)) return {};
  std::u16string cipherText(2 * bytes.size(), u'\0');
  encodeHexUnits(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                 &cipherText[0]);
  return cipherText;
}

std::u16string decryptText(const char16_t* cipherText) {
  const std::size_t digits = Unicode::unitsBeforeNul(cipherText);
  // A string, so that the deciphered bytes are always followed by a NUL.
  std::string bytes((digits + 1) / 2, '\0');
  std::size_t decoded = 0;
  if (decodeHexInto(cipherText, digits, reinterpret_cast<unsigned char*>(&bytes[0]), decoded) !=
      PA_S_OK) {
    return {};
  }
  if (decoded == 0) return {};
  bytes.resize(decoded);
  if (!applyCipher(Direction::Decrypt, bytes)) return {};
  // The text ends at the first deciphered NUL, normally the terminator that
  // encryption enciphered.
  const void* nul = std::memchr(bytes.data(), 0, bytes.size());
  const std::size_t length =
      nul != nullptr ? static_cast<std::size_t>(static_cast<const char*>(nul) - bytes.data())
                     : bytes.size();
  std::u16string text;
  if (utf8ToWide(bytes.data(), length, text) != PA_S_OK) return {};
  return text;
}

}  // namespace TextCipher
