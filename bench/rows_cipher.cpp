// Encrypt then Decrypt of a text whose UTF-8 form and terminator make 1 MiB,
// against a bare RC4 pass over the same bytes (the least work any cipher of
// them must do).

#include <benchmark/benchmark.h>

#include <stdexcept>
#include <vector>

#include "corpus.h"
#include "rc4_reference.h"
#include "rows.h"

namespace bench {
namespace {

constexpr std::size_t kCipherBytes = 1u << 20;

// twitter.json mixes ASCII with multi-byte characters, as a real text does.
const Document& plainText() {
  static const Document plain = cipherPlainText(documentNamed("twitter"), kCipherBytes - 1);
  return plain;
}

void encryptDecrypt(Stopwatch& watch, const LibraryApi& api) {
  const std::u16string& plain = plainText().utf16;
  std::uint32_t cipherCapacity = 0;
  api.Encrypt(plain.c_str(), nullptr, &cipherCapacity);
  std::vector<PA_WCHAR> cipher(cipherCapacity);
  std::vector<PA_WCHAR> back(plain.size() + 1);
  std::uint32_t cipherCount = cipherCapacity;
  std::uint32_t backCount = static_cast<std::uint32_t>(back.size());
  watch.start();
  api.Encrypt(plain.c_str(), cipher.data(), &cipherCount);
  api.Decrypt(cipher.data(), back.data(), &backCount);
  benchmark::DoNotOptimize(back.data());
  watch.stop();
  if (std::u16string(back.data(), plain.size()) != plain) {
    throw std::runtime_error("Decrypt does not give the text back");
  }
}

void rc4Bare(Stopwatch& watch) {
  static const std::uint8_t key[16] = {0x3a, 0x91, 0x0c, 0x5e, 0xd2, 0x47, 0x88, 0x1f,
                                       0xb6, 0x23, 0x7d, 0xe9, 0x54, 0x0a, 0xc3, 0x6f};
  std::vector<std::uint8_t> bytes(plainText().utf8.begin(), plainText().utf8.end());
  bytes.push_back(0);
  watch.start();
  // Twice, as the library's row enciphers and deciphers.
  rc4Pass(key, bytes.data(), bytes.size());
  rc4Pass(key, bytes.data(), bytes.size());
  benchmark::DoNotOptimize(bytes.data());
  watch.stop();
}

}  // namespace

void addCipherRows(Registry& registry, const Libraries& libraries) {
  for (const LibraryApi* api : libraries) {
    const LibraryApi& lib = *api;
    registry.addTask("cipher/1MiB", lib.label, [&lib](Stopwatch& w) { encryptDecrypt(w, lib); });
  }
  registry.addTask("cipher/1MiB", "rc4", rc4Bare);
}

}  // namespace bench
