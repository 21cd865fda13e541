// The slow path of a slab: a piece of its own, or a new block.

#include "json/value/slab.h"

#include <new>

namespace Json {
namespace {

// The block header, rounded so that the first piece is aligned.
constexpr std::size_t kHeaderBytes = (sizeof(SlabBlock) + kSlabPieceAlign - 1) & ~(kSlabPieceAlign - 1);

void* allocateOrThrow(std::size_t bytes) {
  void* memory = std::malloc(bytes);
  if (memory == nullptr) throw std::bad_alloc();
  return memory;
}

}  // namespace

void* Slab::allocateSlowly(std::size_t bytes, SlabBlock*& block) {
  if (bytes > kLargestShared || static_cast<std::size_t>(end_ - next_) >= kWorthKeeping) {
    void* piece = allocateOrThrow(bytes);
    block = nullptr;
    return piece;
  }
  const std::size_t rounded = (bytes + kSlabPieceAlign - 1) & ~(kSlabPieceAlign - 1);
  const std::size_t blockBytes = kHeaderBytes + rounded > nextBlockBytes_ ? kHeaderBytes + rounded : nextBlockBytes_;
  auto* fresh = static_cast<SlabBlock*>(allocateOrThrow(blockBytes));
  fresh->livePieces = 1;  // the slab's own hold
  dropCurrent();
  current_ = fresh;
  next_ = reinterpret_cast<char*>(fresh) + kHeaderBytes;
  end_ = reinterpret_cast<char*>(fresh) + blockBytes;
  if (nextBlockBytes_ < kLargestBlock) nextBlockBytes_ *= 2;
  return allocate(bytes, block);
}

void Slab::dropCurrent() noexcept {
  if (current_ == nullptr) return;
  releaseSlabPiece(current_, nullptr);
  current_ = nullptr;
  next_ = nullptr;
  end_ = nullptr;
}

}  // namespace Json
