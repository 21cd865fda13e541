/*
 * Builds a key-dependent permutation of 0 to 255, then keeps shuffling it to draw one key-stream
 * byte per data byte.
 */
#include "text_cipher/rc4.h"

#include <utility>

namespace TextCipher {

Rc4::Rc4(const unsigned char* key, std::size_t keySize) noexcept {
  for (int k = 0; k < 256; ++k) state_[k] = static_cast<unsigned char>(k);
  unsigned char j = 0;
  for (std::size_t k = 0; k < 256; ++k) {
    j = static_cast<unsigned char>(j + state_[k] + key[k % keySize]);
    std::swap(state_[k], state_[j]);
  }
}

void Rc4::apply(unsigned char* data, std::size_t size) noexcept {
  unsigned char i = i_;
  unsigned char j = j_;
  for (std::size_t k = 0; k < size; ++k) {
    i = static_cast<unsigned char>(i + 1);
    j = static_cast<unsigned char>(j + state_[i]);
    std::swap(state_[i], state_[j]);
    data[k] ^= state_[static_cast<unsigned char>(state_[i] + state_[j])];
  }
  // Saving both indices, with state_ already changed in place, lets the next call continue the
  // stream.
  i_ = i;
  j_ = j;
}

}  // namespace TextCipher
