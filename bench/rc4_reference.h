#pragma once
// A bare RC4 pass: the least work any cipher of these bytes must do, so the
// yardstick for the library's Encrypt and Decrypt.

#include <cstddef>
#include <cstdint>
#include <utility>

namespace bench {

inline void rc4Pass(const std::uint8_t (&key)[16], std::uint8_t* data, std::size_t size) {
  std::uint8_t s[256];
  for (int k = 0; k < 256; ++k) s[k] = static_cast<std::uint8_t>(k);
  std::uint8_t j = 0;
  for (int k = 0; k < 256; ++k) {
    j = static_cast<std::uint8_t>(j + s[k] + key[k % 16]);
    std::swap(s[k], s[j]);
  }
  std::uint8_t i = 0;
  j = 0;
  for (std::size_t k = 0; k < size; ++k) {
    i = static_cast<std::uint8_t>(i + 1);
    j = static_cast<std::uint8_t>(j + s[i]);
    std::swap(s[i], s[j]);
    data[k] ^= s[static_cast<std::uint8_t>(s[i] + s[j])];
  }
}

}  // namespace bench
