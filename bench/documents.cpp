#include "documents.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#ifndef VORN_BENCH_DEFAULT_DATA_DIR
#define VORN_BENCH_DEFAULT_DATA_DIR "bench-data"
#endif

namespace bench {

std::u16string utf8ToUtf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
  const auto* end = p + utf8.size();
  while (p != end) {
    std::uint32_t unit = *p++;
    int trailing = 0;
    if (unit >= 0xF0) {
      unit &= 0x07;
      trailing = 3;
    } else if (unit >= 0xE0) {
      unit &= 0x0F;
      trailing = 2;
    } else if (unit >= 0xC0) {
      unit &= 0x1F;
      trailing = 1;
    } else if (unit >= 0x80) {
      throw std::runtime_error("malformed UTF-8: stray continuation byte");
    }
    for (; trailing != 0; --trailing) {
      if (p == end || (*p & 0xC0) != 0x80) throw std::runtime_error("malformed UTF-8: cut sequence");
      unit = (unit << 6) | (*p++ & 0x3F);
    }
    if (unit >= 0x10000) {
      unit -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (unit >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (unit & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(unit));
    }
  }
  return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t k = 0; k < utf16.size(); ++k) {
    std::uint32_t unit = utf16[k];
    if (unit >= 0xD800 && unit < 0xDC00 && k + 1 < utf16.size() && utf16[k + 1] >= 0xDC00 &&
        utf16[k + 1] < 0xE000) {
      unit = 0x10000 + ((unit - 0xD800) << 10) + (utf16[++k] - 0xDC00);
    }
    if (unit < 0x80) {
      out.push_back(static_cast<char>(unit));
    } else if (unit < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (unit >> 6)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else if (unit < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (unit >> 12)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (unit >> 18)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((unit >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (unit & 0x3F)));
    }
  }
  return out;
}

Document loadDocument(const std::string& folder, const std::string& name) {
  const std::string path = folder + "/" + name + ".json";
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  Document document;
  document.name = name;
  document.utf8.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  document.utf16 = utf8ToUtf16(document.utf8);
  return document;
}

Document repeatInArray(const Document& document, int copies) {
  Document scaled;
  scaled.name = document.name + "_x" + std::to_string(copies);
  scaled.utf8.reserve(copies * (document.utf8.size() + 1) + 2);
  scaled.utf8.push_back('[');
  for (int k = 0; k < copies; ++k) {
    if (k != 0) scaled.utf8.push_back(',');
    scaled.utf8 += document.utf8;
  }
  scaled.utf8.push_back(']');
  scaled.utf16 = utf8ToUtf16(scaled.utf8);
  return scaled;
}

Document cipherPlainText(const Document& source, std::size_t utf8Bytes) {
  Document plain;
  plain.name = "cipher";
  while (plain.utf8.size() < utf8Bytes) plain.utf8 += source.utf8;
  std::size_t cut = utf8Bytes;
  // Step back over continuation bytes so the cut falls between characters.
  while (cut > 0 && (static_cast<unsigned char>(plain.utf8[cut]) & 0xC0) == 0x80) --cut;
  plain.utf8.resize(cut);
  plain.utf16 = utf8ToUtf16(plain.utf8);
  return plain;
}

std::string dataFolder() {
  const char* chosen = std::getenv("VORN_BENCH_DATA");
  return chosen != nullptr && *chosen != '\0' ? chosen : VORN_BENCH_DEFAULT_DATA_DIR;
}

const std::vector<std::string>& documentNames() {
  static const std::vector<std::string> names = {"canada", "citm_catalog", "twitter"};
  return names;
}

}  // namespace bench
