#include "piecewise_decoding.h"

#include <cstdint>
#include <cstring>

#include "platform.h"
#include "unicode/utf8.h"

namespace vornjson {
namespace {

// How many bytes at the end of `bytes` begin a sequence that the next piece
// completes (0 to 3).
std::size_t cutShortTail(const char* bytes, std::size_t count) {
  for (std::size_t back = 1; back <= 3 && back <= count; ++back) {
    const auto unit = static_cast<std::uint8_t>(bytes[count - back]);
    if ((unit & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t length = unit >= 0xF0 ? 4 : unit >= 0xE0 ? 3 : unit >= 0xC0 ? 2 : 1;
    return length > back ? back : 0;
  }
  return 0;
}

class PiecewiseDecoder {
 public:
  explicit PiecewiseDecoder(std::u16string& text) : text_(text) {}

  bool take(const char* bytes, std::size_t count, std::uint64_t fileSize) {
    if (first_) {
      first_ = false;
      // Never more units than bytes: the whole text fits without growing.
      text_.resize(static_cast<std::size_t>(fileSize));
      if (!startOfFile(bytes, count)) return false;
    }
    pending_.append(bytes, count);
    const std::size_t whole = pending_.size() - cutShortTail(pending_.data(), pending_.size());
    if (!decode(pending_.data(), whole)) return false;
    pending_.erase(0, whole);
    return true;
  }

  // Whether the file ended where a sequence ends; trims the text.
  bool finish() {
    text_.resize(units_);
    return pending_.empty();
  }

 private:
  // UTF-16 has a byte-order mark; a UTF-8 one is skipped.
  bool startOfFile(const char*& bytes, std::size_t& count) {
    if (count >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'))) {
      return false;
    }
    if (count >= 3 && std::memcmp(bytes, "\xEF\xBB\xBF", 3) == 0) {
      bytes += 3;
      count -= 3;
    }
    return true;
  }

  bool decode(const char* bytes, std::size_t count) {
    if (std::memchr(bytes, '\0', count) != nullptr) return false;
    if (units_ + count > text_.size()) return false;  // the file grew while read
    const Unicode::Utf8Decoding decoding = Unicode::decodeUtf8(bytes, count, &text_[units_]);
    if (!decoding.valid) return false;
    units_ += decoding.units;
    return true;
  }

  std::u16string& text_;
  std::string pending_;  // bytes read and not yet decoded
  std::size_t units_ = 0;
  bool first_ = true;
};

}  // namespace

bool decodeUtf8FileInPieces(const std::string& path, std::u16string& text) {
  PiecewiseDecoder decoder(text);
  const bool read = readFileInPieces(
      path, [&](const char* bytes, std::size_t count, std::uint64_t fileSize) { return decoder.take(bytes, count, fileSize); });
  return read && decoder.finish();
}

}  // namespace vornjson
