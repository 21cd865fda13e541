#pragma once
// MD5 message digest (RFC 1321). Used here only to turn the cipher's pass
// phrase into a 128-bit RC4 key, never for integrity or secrecy.

#include <array>
#include <cstddef>

namespace TextCipher {

using Md5Digest = std::array<unsigned char, 16>;

// The digest of `size` bytes at `data` (null is allowed when size is 0).
Md5Digest md5(const unsigned char* data, std::size_t size) noexcept;

}  // namespace TextCipher
