#pragma once
// The text cipher: UTF-16 text to uppercase hexadecimal RC4 cipher text and
// back. The cipher is RC4 keyed with the MD5 digest of a pass phrase fixed at
// build time (VORN_CIPHER_PASS_PHRASE): compatible obfuscation, not
// protection. The primitives report with the library's result codes; the
// pipelines report every failure as an empty text. Nothing here keeps state
// between calls, so every function may run on several threads at once.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "vorn_pa_jsonvalue.h"

namespace TextCipher {

// ---- Text and hexadecimal primitives -------------------------------------

// Replaces `out` with the UTF-8 form of the `length` units at `text`, which
// hold no NUL and are followed by one (text[length] == 0). Unpaired
// surrogates become U+FFFD. Returns PA_S_OK; PA_E_FAIL when the size cannot
// be determined or the buffer not obtained; PA_E_WIN32 | (system error &
// 0xFFFF) when the conversion itself fails. On failure `out` is unchanged.
PA_RESULT wideToUtf8(const char16_t* text, std::size_t length, std::string& out);

// Replaces `out` with the UTF-16 form of the `length` bytes at `utf8`, which
// hold no NUL and are followed by one (utf8[length] == 0). Returns PA_S_OK;
// PA_E_FAIL for bytes that are not valid UTF-8 (or when the buffer cannot be
// obtained); PA_E_WIN32 | error when the conversion itself fails. On failure
// `out` is unchanged.
PA_RESULT utf8ToWide(const char* utf8, std::size_t length, std::u16string& out);

// Writes two uppercase hexadecimal digits per byte ("0123456789ABCDEF"), as
// UTF-16 units, to `out`, which has room for 2 * count units. No terminator
// is written.
void encodeHexUnits(const unsigned char* bytes, std::size_t count, char16_t* out) noexcept;

// Decodes the `length` units at `text`, hexadecimal digits of either case,
// into bytes at `out`, which has room for (length + 1) / 2 of them, and sets
// `written` to their number. Pairs are taken from the end, so an odd leading
// digit forms a byte of its own, or is dropped when it is "0". Returns
// PA_S_OK, or PA_E_FAIL at the first unit that is not an ASCII hexadecimal
// digit, with `written` counting the bytes decoded before the fault (a
// partial result to be discarded).
PA_RESULT decodeHexInto(const char16_t* text, std::size_t length, unsigned char* out,
                        std::size_t& written) noexcept;

// ---- The cipher pipeline ---------------------------------------------------

// Releases a CryptoBuff's bytes, which come from malloc.
struct CryptoBuffDeleter {
  void operator()(unsigned char* bytes) const noexcept;
};

// The output of cipherBytes: a malloc'ed byte buffer with shared ownership
// (atomic reference count), freed by CryptoBuffDeleter. May be empty after a
// failure.
using CryptoBuff = boost::shared_ptr<unsigned char>;

enum class Direction { Encrypt, Decrypt };

// The pass phrase the library was built with (its bytes, no terminator).
std::string_view cipherPassPhrase() noexcept;

// Enciphers or deciphers `size` bytes with RC4 keyed by MD5(cipherPassPhrase),
// from the start of the key stream, in chunks of at most 1000 bytes through
// one 1008-byte work buffer. On every outcome `output` receives the output
// buffer (or nothing, if none was obtained) and `outputSize` its size; both
// are meaningful only when the result is true.
bool cipherBytes(Direction direction, const unsigned char* input, std::uint32_t size,
                 CryptoBuff& output, std::uint32_t& outputSize) noexcept;

// The cipher text of the NUL-terminated `text` (read up to its NUL): the
// hexadecimal digits of RC4 over its UTF-8 form and one NUL byte. Empty on
// failure. Throws std::bad_alloc when memory runs out while strings are built.
std::u16string encryptText(const char16_t* text);

// The text of the NUL-terminated `cipherText`, up to the first deciphered
// NUL. Empty on any failure: a unit that is not a hexadecimal digit, digits
// that give no byte, deciphered bytes that are not valid UTF-8. Throws
// std::bad_alloc when memory runs out while strings are built.
std::u16string decryptText(const char16_t* cipherText);

}  // namespace TextCipher
