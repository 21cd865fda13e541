/*
 * Copies text into NUL-terminated buffers, either from malloc or from a slab. Both routes first
 * limit the length in cutLength and end in copyInto. A slab copy also carries its block pointer in
 * front, so it can be given back from the text pointer alone.
 */
#include "json/value/duplicate_string.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

#include "json/value/slab.h"
#include "unicode/text_length.h"

namespace Json {
namespace {

constexpr const char* kNoRoom = "Failed to allocate string value buffer";

std::uint32_t cutLength(const WideChar* text, std::uint32_t length) noexcept {
  if (length == kUpToNul) {
    std::size_t counted = Unicode::unitsBeforeNul(text);
    // Limited before narrowing: a count of 0x100000005 would otherwise turn into 5.
    length = counted >= 0x7FFFFFFFu ? 0x7FFFFFFFu : static_cast<std::uint32_t>(counted);
  }
  return length >= 0x7FFFFFFFu ? 0x7FFFFFFEu : length;
}

WideChar* copyInto(WideChar* copy, const WideChar* text, std::uint32_t length) noexcept {
  // With a length of 0 the text is not read here, so only the NUL is written.
  if (length != 0) std::memcpy(copy, text, 2 * static_cast<std::size_t>(length));
  copy[length] = 0;
  return copy;
}

// A string in a slab is preceded by the block of its piece.
constexpr std::size_t kBlockWordBytes = sizeof(SlabBlock*);

}  // namespace

WideChar* duplicateString(const WideChar* text, std::uint32_t length) {
  length = cutLength(text, length);
  auto* copy = static_cast<WideChar*>(std::malloc(2 * static_cast<std::size_t>(length) + 2));
  if (copy == nullptr) throw std::runtime_error(kNoRoom);
  return copyInto(copy, text, length);
}

WideChar* duplicateStringInSlab(const WideChar* text, std::uint32_t length, Slab& slab) {
  length = cutLength(text, length);
  SlabBlock* block = nullptr;
  char* piece;
  try {
    piece = static_cast<char*>(slab.allocate(kBlockWordBytes + 2 * static_cast<std::size_t>(length) + 2, block));
  } catch (const std::bad_alloc&) {
    throw std::runtime_error(kNoRoom);
  }
  std::memcpy(piece, &block, kBlockWordBytes);
  return copyInto(reinterpret_cast<WideChar*>(piece + kBlockWordBytes), text, length);
}

void releaseSlabString(WideChar* copy) noexcept {
  // Steps back over the block word; a malloc'ed copy has none and must go to std::free instead.
  char* piece = reinterpret_cast<char*>(copy) - kBlockWordBytes;
  SlabBlock* block;
  std::memcpy(&block, piece, kBlockWordBytes);
  releaseSlabPiece(block, piece);
}

}  // namespace Json
