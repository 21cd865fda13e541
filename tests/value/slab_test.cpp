// Slab blocks: counted pieces, the slab's own hold, pieces on their own.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "json/value/slab.h"

namespace {

using Json::Slab;
using Json::SlabBlock;

struct Piece {
  void* memory;
  SlabBlock* block;
};

// The count of a block that may be freed on some path the compiler cannot
// rule out, read through a pointer it does not follow.
std::size_t liveOf(SlabBlock* block) {
  SlabBlock* volatile seen = block;
  return seen->livePieces;
}

Piece take(Slab& slab, std::size_t bytes) {
  Piece piece{nullptr, nullptr};
  piece.memory = slab.allocate(bytes, piece.block);
  return piece;
}

TEST(Slab, PiecesShareABlockThatCountsThemAndTheSlabsHold) {
  Slab slab;
  std::vector<Piece> pieces;
  for (int k = 0; k < 10; ++k) pieces.push_back(take(slab, 24));
  SlabBlock* block = pieces.front().block;
  ASSERT_NE(block, nullptr);
  for (const Piece& piece : pieces) {
    EXPECT_EQ(piece.block, block);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(piece.memory) % Json::kSlabPieceAlign, 0u);
  }
  EXPECT_EQ(liveOf(block), 11u);  // ten pieces and the slab's hold
  // Released in any order; the block stays while anything holds it.
  for (std::size_t k = 0; k < pieces.size(); k += 2) Json::releaseSlabPiece(block, pieces[k].memory);
  EXPECT_EQ(liveOf(block), 6u);
  slab.finish();
  EXPECT_EQ(liveOf(block), 5u);
  for (std::size_t k = 1; k < pieces.size(); k += 2) Json::releaseSlabPiece(block, pieces[k].memory);
  // The last release freed the block: the sanitizer legs see a leak or a use after free otherwise.
}

TEST(Slab, PiecesDoNotOverlap) {
  Slab slab;
  std::vector<Piece> pieces;
  for (std::size_t k = 1; k < 3000; k += 7) pieces.push_back(take(slab, k));
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    unsigned char* bytes = static_cast<unsigned char*>(pieces[k].memory);
    for (std::size_t b = 0; b < 1 + 7 * k; ++b) bytes[b] = static_cast<unsigned char>(k);
  }
  for (std::size_t k = 0; k < pieces.size(); ++k) {
    const unsigned char* bytes = static_cast<const unsigned char*>(pieces[k].memory);
    for (std::size_t b = 0; b < 1 + 7 * k; ++b) ASSERT_EQ(bytes[b], static_cast<unsigned char>(k)) << k;
  }
  for (const Piece& piece : pieces) Json::releaseSlabPiece(piece.block, piece.memory);
}

// Blocks of 256 bytes, 512, 1 KB, 2 KB and so on (each with an 8-byte
// header; a piece that fits no such block gets a block to measure). A piece
// that misses a remainder of 1 KB or more, or is larger than 8 KB, goes on
// its own, and the block keeps serving the small pieces after it.
TEST(Slab, ALargePieceAndOneThatMissesALargeRemainderGoOnTheirOwn) {
  Slab slab;
  const Piece first = take(slab, 16);        // block of 256 bytes
  const Piece measured = take(slab, 1100);   // misses 232 bytes: a block to measure
  const Piece third = take(slab, 16);        // block of 1 KB
  const Piece fillsIt = take(slab, 1000);
  const Piece fourth = take(slab, 16);       // block of 2 KB
  const Piece missesRemainder = take(slab, 3000);
  const Piece after = take(slab, 16);
  const Piece huge = take(slab, 9000);
  EXPECT_NE(measured.block, first.block);
  EXPECT_NE(third.block, measured.block);
  EXPECT_EQ(fillsIt.block, third.block);
  EXPECT_NE(fourth.block, third.block);
  EXPECT_EQ(missesRemainder.block, nullptr);
  EXPECT_EQ(after.block, fourth.block);
  EXPECT_EQ(huge.block, nullptr);
  for (const Piece& piece : {first, measured, third, fillsIt, fourth, missesRemainder, after, huge}) {
    Json::releaseSlabPiece(piece.block, piece.memory);
  }
}

}  // namespace
