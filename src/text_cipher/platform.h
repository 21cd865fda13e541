#pragma once
// The platform seam of the text cipher: code-page conversion between UTF-16
// and UTF-8, and an MD5-keyed RC4 cipher context. The pipeline in this folder
// is written once against these declarations; windows/ implements them with
// the system's own services and posix/ with the portable code beside this
// file. Nothing else in the library sees which one was built.

#include <cstddef>
#include <cstdint>

namespace TextCipher {
namespace Platform {

// ---- Code-page conversion --------------------------------------------------
// Texts are read up to their first NUL. Sizes count the terminator.

// Bytes needed for the UTF-8 form of `text` and its terminator; 0 on failure.
// Unpaired surrogates are encoded as U+FFFD (EF BF BD).
std::size_t utf8SizeOf(const char16_t* text) noexcept;

// Writes the UTF-8 form of `text` and a NUL into `out`, which has room for
// `capacity` bytes. Returns the bytes written (terminator included), or 0 with
// the system's error code in `systemError`.
std::size_t toUtf8(const char16_t* text, char* out, std::size_t capacity,
                   std::uint32_t& systemError) noexcept;

// UTF-16 units needed for the text `utf8` and its terminator; 0 when the bytes
// are not valid UTF-8 (or on any other failure).
std::size_t utf16SizeOf(const char* utf8) noexcept;

// Writes the UTF-16 form of `utf8` and a NUL unit into `out`, which has room
// for `capacity` units. Returns the units written (terminator included), or 0
// with the system's error code in `systemError`.
std::size_t toUtf16(const char* utf8, char16_t* out, std::size_t capacity,
                    std::uint32_t& systemError) noexcept;

// ---- Cipher context ----------------------------------------------------------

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
