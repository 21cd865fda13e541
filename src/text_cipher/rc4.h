#pragma once
// The RC4 stream cipher. It is here for compatibility with existing cipher
// texts, not for secrecy: RC4 is broken and the cipher uses one fixed key.

#include <cstddef>

namespace TextCipher {

class Rc4 {
 public:
  // Key schedule for a key of 1 to 256 bytes.
  Rc4(const unsigned char* key, std::size_t keySize) noexcept;

  // XORs the next `size` bytes of the key stream into `data`. Successive
  // calls continue the stream, so enciphering in pieces equals one pass;
  // deciphering is the same operation.
  void apply(unsigned char* data, std::size_t size) noexcept;

 private:
  unsigned char state_[256];
  unsigned char i_ = 0;
  unsigned char j_ = 0;
};

}  // namespace TextCipher
