/*
 * Rebuilds a kept text from its two parts, the stored units and the runs of spaces noted by
 * position, by walking the runs in order and copying the units that stand between them.
 */
#include "json/writer/text_sink.h"

namespace Json {
namespace {

// Reads the units kept in blocks one after the other.
class BlockReader {
 public:
  explicit BlockReader(const KeptUnits& kept) noexcept : blocks_(kept.blocks) {}

  // Copies the next `count` kept units to `out`.
  void copy(WideChar* out, std::uint64_t count) noexcept {
    while (count != 0) {
      // offset_ is below kBlockUnits at the start of each pass, so every pass copies at least one
      // unit.
      const std::uint64_t inBlock = KeepingSink::kBlockUnits - offset_;
      const std::size_t piece = static_cast<std::size_t>(count < inBlock ? count : inBlock);
      std::memcpy(out, blocks_[block_].get() + offset_, piece * sizeof(WideChar));
      out += piece;
      count -= piece;
      offset_ += piece;
      if (offset_ == KeepingSink::kBlockUnits) {
        ++block_;
        offset_ = 0;
      }
    }
  }

 private:
  const std::vector<std::unique_ptr<WideChar[]>>& blocks_;
  std::size_t block_ = 0;
  std::size_t offset_ = 0;
};

}  // namespace

void KeptUnits::copyTo(WideChar* out, std::uint64_t count) const noexcept {
  if (count > length) count = length;
  BlockReader units(*this);
  std::uint64_t at = 0;  // position in the text
  for (const SpaceRun& run : spaceRuns) {
    if (at == count) return;
    // Runs stand in text order without overlap, so run.at is never below at and the subtraction
    // cannot wrap. With a run of 64 at position 10 and a count of 30, 10 units are copied, then 20
    // spaces.
    const std::uint64_t before = std::min<std::uint64_t>(run.at, count) - at;
    units.copy(out + at, before);
    at += before;
    const std::uint64_t spaces = std::min<std::uint64_t>(run.count, count - at);
    for (std::uint64_t k = 0; k < spaces; ++k) out[at + k] = u' ';
    at += spaces;
  }
  units.copy(out + at, count - at);
}

}  // namespace Json
