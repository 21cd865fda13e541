#pragma once
// Slab: bump allocation for the strings and containers that one parse or one
// deep copy builds. Pieces are carved from blocks that count the pieces alive
// in them, and a block is freed as soon as its last piece is released, so a
// tree that is replaced, cleared or removed gives its memory back at once,
// while a tree built in one go costs a few block allocations instead of one
// allocation per string and container. Nothing in a block ever moves.
//
// A slab belongs to one build: it holds the block it is filling (counted as
// one more piece) until finish() or its destruction, and its pieces then
// belong to the tree built, which one thread uses at a time.

#include <cstddef>
#include <cstdlib>

namespace Json {

struct SlabBlock {
  std::size_t livePieces;  // plus one while a slab still fills the block
};

// Every piece starts at a multiple of this, enough for values, members and
// pointers on every build.
constexpr std::size_t kSlabPieceAlign = 8;

// Gives back one piece of `block` (null: the piece was allocated on its own
// at `piece`, and is freed now). A block goes with its last piece.
inline void releaseSlabPiece(SlabBlock* block, void* piece) noexcept {
  if (block == nullptr) {
    std::free(piece);
  } else if (--block->livePieces == 0) {
    std::free(block);
  }
}

class Slab {
 public:
  Slab() = default;
  Slab(const Slab&) = delete;
  Slab& operator=(const Slab&) = delete;
  ~Slab() { finish(); }

  // Room for `bytes`, aligned to kSlabPieceAlign, counted as a live piece of
  // `block`; a piece too large to share a block is allocated on its own and
  // `block` is then null. Throws std::bad_alloc; the slab is unchanged then.
  void* allocate(std::size_t bytes, SlabBlock*& block) {
    const std::size_t rounded = (bytes + kSlabPieceAlign - 1) & ~(kSlabPieceAlign - 1);
    if (rounded < bytes || static_cast<std::size_t>(end_ - next_) < rounded) return allocateSlowly(bytes, block);
    void* piece = next_;
    next_ += rounded;
    ++current_->livePieces;
    block = current_;
    return piece;
  }
  // Lets go of the block being filled (it is freed with its last piece);
  // the next piece starts a small block again.
  void finish() noexcept {
    dropCurrent();
    nextBlockBytes_ = kFirstBlock;
  }

 private:
  // Blocks start small, so a small tree holds little, and double up to
  // kLargestBlock, which stays below the sizes the C library maps on their
  // own (a freed block is then reused, not given back to the system page by
  // page), and bounds what a replaced subtree can leave behind in the
  // blocks it shares with its neighbours. Pieces larger than kLargestShared
  // are allocated on their own, and so is one that does not fit while at
  // least kWorthKeeping bytes of the block are left for the pieces to come.
  static constexpr std::size_t kFirstBlock = 256;
  static constexpr std::size_t kLargestBlock = 32 * 1024;
  static constexpr std::size_t kLargestShared = 8 * 1024;
  static constexpr std::size_t kWorthKeeping = 1024;

  void* allocateSlowly(std::size_t bytes, SlabBlock*& block);
  void dropCurrent() noexcept;

  SlabBlock* current_ = nullptr;
  char* next_ = nullptr;
  char* end_ = nullptr;
  std::size_t nextBlockBytes_ = kFirstBlock;
};

}  // namespace Json
