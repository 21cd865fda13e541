#include "json/reader/utf8_window.h"

#include <algorithm>
#include <cstring>

#include "unicode/utf8.h"

namespace Json {
namespace {

bool isContinuation(unsigned char byte) noexcept { return (byte & 0xC0) == 0x80; }

// The bytes of the sequence a lead byte starts; 1 for a byte that starts
// no sequence of more (the decoder refuses it, or it is ASCII).
std::size_t sequenceLength(unsigned char lead) noexcept {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

}  // namespace

Utf8Window::Utf8Window(const char* bytes, std::size_t count, std::size_t pieceUnits)
    : bytes_(reinterpret_cast<const unsigned char*>(bytes)),
      count_(count),
      capacity_(std::max(kSmallestPiece, std::min(pieceUnits, count))) {
  buffer_.reset(new WideChar[capacity_ + 1]);
  end_ = buffer_.get();
  decodePiece();
}

// Where the next piece ends: as many bytes as the room left, cut before a
// sequence the room would split, so that each piece decodes exactly as the
// whole text would (a fault is found at the same byte).
std::size_t Utf8Window::pieceEnd() const noexcept {
  const std::size_t room = capacity_ - static_cast<std::size_t>(end_ - buffer_.get());
  if (count_ - next_ <= room) return count_;
  const std::size_t cut = next_ + room;
  for (std::size_t lead = cut; lead > next_ && cut - lead < 4;) {
    --lead;
    if (isContinuation(bytes_[lead])) continue;
    return lead + sequenceLength(bytes_[lead]) > cut ? lead : cut;
  }
  return cut;
}

void Utf8Window::decodePiece() noexcept {
  const std::size_t stop = pieceEnd();
  const Unicode::Utf8Decoding decoding =
      Unicode::decodeUtf8(reinterpret_cast<const char*>(bytes_ + next_), stop - next_, end_);
  end_ += decoding.units;
  next_ += decoding.read;
  faulted_ = !decoding.valid;
  *end_ = 0;
}

void Utf8Window::slide(const WideChar* keep) {
  const std::size_t kept = static_cast<std::size_t>(end_ - keep);
  discarded_ += static_cast<std::size_t>(keep - buffer_.get());
  if (kept > capacity_ / 2) {
    // One token fills half the window: double it.
    const std::size_t capacity = capacity_ * 2;
    std::unique_ptr<WideChar[]> larger(new WideChar[capacity + 1]);
    std::memcpy(larger.get(), keep, kept * sizeof(WideChar));
    buffer_ = std::move(larger);
    capacity_ = capacity;
  } else {
    std::memmove(buffer_.get(), keep, kept * sizeof(WideChar));
  }
  end_ = buffer_.get() + kept;
  decodePiece();
}

bool Utf8Window::validateRest() noexcept {
  if (faulted_) return false;
  const Unicode::Utf8Decoding decoding =
      Unicode::decodeUtf8(reinterpret_cast<const char*>(bytes_ + next_), count_ - next_, nullptr);
  next_ += decoding.read;
  faulted_ = !decoding.valid;
  return decoding.valid;
}

}  // namespace Json
