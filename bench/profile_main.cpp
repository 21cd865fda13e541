// vorn_profile: one step of the benchmark, repeated, with nothing else in the
// process worth a sample. For profilers (perf, callgrind, heaptrack):
//
//   vorn_profile STEP DOCUMENT [REPEAT [COPIES]]
//
// STEP is parse, fast, styled, copy, destroy, encrypt or decrypt; DOCUMENT
// is canada, citm_catalog or twitter (any name for the cipher steps, which
// use the benchmark's 1 MiB text). "destroy" parses REPEAT documents first
// and then destroys them, so the two phases can be told apart. COPIES > 1
// takes the document that many times inside an array, as the scaling rows do.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "documents.h"
#include "library.h"

namespace {

void run(const std::string& step, const std::string& name, int repeat, int copies) {
  using namespace bench;
  if (step == "encrypt" || step == "decrypt") {
    const Document plain = cipherPlainText(loadDocument(dataFolder(), "twitter"), (1u << 20) - 1);
    std::uint32_t capacity = 0;
    VORN_PA_JsonValue_Encrypt(plain.utf16.c_str(), nullptr, &capacity);
    std::u16string cipher(capacity, u'\0');
    VORN_PA_JsonValue_Encrypt(plain.utf16.c_str(), cipher.data(), &capacity);
    cipher.resize(capacity - 1);
    const std::u16string& input = step == "encrypt" ? plain.utf16 : cipher;
    const auto transform = step == "encrypt" ? VORN_PA_JsonValue_Encrypt : VORN_PA_JsonValue_Decrypt;
    transform(input.c_str(), nullptr, &capacity);
    std::vector<PA_WCHAR> buffer(capacity);
    for (int k = 0; k < repeat; ++k) {
      std::uint32_t count = capacity;
      transform(input.c_str(), buffer.data(), &count);
    }
    return;
  }

  const Document document = copies > 1 ? repeatInArray(loadDocument(dataFolder(), name), copies)
                                        : loadDocument(dataFolder(), name);
  if (step == "parse") {
    for (int k = 0; k < repeat; ++k) {
      OwnedDocument parsed;
      if (!parsed.parse(document.utf16)) throw std::runtime_error("Reader refused the text");
    }
    return;
  }
  if (step == "destroy") {
    std::vector<std::unique_ptr<OwnedDocument>> parsed;
    for (int k = 0; k < repeat; ++k) {
      parsed.push_back(std::make_unique<OwnedDocument>());
      if (!parsed.back()->parse(document.utf16)) throw std::runtime_error("Reader refused the text");
    }
    parsed.clear();
    return;
  }

  OwnedDocument parsed;
  if (!parsed.parse(document.utf16)) throw std::runtime_error("Reader refused the text");
  if (step == "fast" || step == "styled") {
    const WriterExport writer =
        step == "fast" ? VORN_PA_JsonValue_FastWriter : VORN_PA_JsonValue_StyleWriter;
    const std::uint32_t capacity = writtenLength(writer, parsed.handle()) + 1;
    std::vector<PA_WCHAR> buffer(capacity);
    for (int k = 0; k < repeat; ++k) {
      std::uint32_t count = capacity;
      writer(parsed.handle(), buffer.data(), &count);
    }
  } else if (step == "copy") {
    for (int k = 0; k < repeat; ++k) {
      OwnedDocument target;
      VORN_PA_JsonValue_PutJsonHandle(target.handle(), parsed.handle());
    }
  } else {
    throw std::runtime_error("unknown step " + step);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s STEP DOCUMENT [REPEAT [COPIES]]\n", argv[0]);
    return 2;
  }
  try {
    run(argv[1], argv[2], argc > 3 ? std::atoi(argv[3]) : 1, argc > 4 ? std::atoi(argv[4]) : 1);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vorn_profile: %s\n", failure.what());
    return 1;
  }
  return 0;
}
