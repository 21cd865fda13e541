#pragma once
// The platform seam of the text cipher: code-page conversion between UTF-16
// and UTF-8, and an MD5-keyed RC4 cipher context. The pipeline in this folder
// is written once against these declarations; windows/ implements them with
// the system's own services and posix/ with the portable code beside this
// file. Nothing else in the library sees which one was built.

#include <cstddef>
#include <cstdint>
#include <string>

namespace TextCipher {
namespace Platform {

// ---- Code-page conversion --------------------------------------------------
// Each conversion takes a text of `length` units (bytes) that is followed by
// a NUL, holds no NUL before it, and is read up to that NUL. On success
// `out` is replaced with the converted text, without a terminator; on any
// other outcome it is left as it was.

enum class Conversion {
  Done,
  // The size could not be determined (the input is not valid UTF-8, for the
  // decoding) or the output could not be allocated.
  Refused,
  // The conversion itself failed; `systemError` holds the system's code.
  Failed,
};

// The UTF-8 form of `text`. Unpaired surrogates are encoded as U+FFFD
// (EF BF BD). Where it can, `out` keeps capacity for one byte more than it
// holds, so that a terminator the caller appends costs no reallocation.
Conversion toUtf8(const char16_t* text, std::size_t length, std::string& out,
                  std::uint32_t& systemError) noexcept;

// The UTF-16 form of the UTF-8 text `utf8`; Refused when the bytes are not
// valid UTF-8.
Conversion toUtf16(const char* utf8, std::size_t length, std::u16string& out,
                   std::uint32_t& systemError) noexcept;

// ---- Cipher context ----------------------------------------------------------

// Applies RC4, keyed with the MD5 digest of `material`, from the start of its
// key stream to the `size` bytes of `data` in place, in one pass, and returns
// true; enciphering and deciphering are the same. A backend whose cipher must
// be driven chunk by chunk through the session below returns false at once,
// having done and touched nothing; the caller then uses the session.
bool cipherInPlace(const unsigned char* material, std::uint32_t materialSize,
                   unsigned char* data, std::size_t size) noexcept;

// One RC4 key stream, keyed with the MD5 digest of the key material. Each
// backend defines its own contents.
struct CipherSession;

// Hashes `material` with MD5 and derives the 128-bit RC4 key from the digest.
// Returns null on failure, with everything obtained on the way released.
CipherSession* openCipherSession(const unsigned char* material, std::uint32_t size) noexcept;

// Releases the key and the context. Accepts null.
void closeCipherSession(CipherSession* session) noexcept;

// Number of bytes that encrypting `inputSize` bytes produces.
bool encryptedSize(CipherSession& session, std::uint32_t inputSize,
                   std::uint32_t& outputSize) noexcept;

// Enciphers `length` bytes of `buffer` in place (the buffer holds `capacity`
// bytes) and sets `length` to the bytes produced. Successive calls continue
// one key stream; `final` marks the last chunk.
bool encryptChunk(CipherSession& session, unsigned char* buffer, std::uint32_t& length,
                  std::uint32_t capacity, bool final) noexcept;

// Deciphers `length` bytes of `buffer` in place and sets `length` to the bytes
// produced; otherwise as encryptChunk.
bool decryptChunk(CipherSession& session, unsigned char* buffer, std::uint32_t& length,
                  bool final) noexcept;

}  // namespace Platform
}  // namespace TextCipher
