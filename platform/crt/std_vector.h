// The vector of the game image's standard library, as records of the game hold it: three words
// {first element, one past the last, end of the storage} over a block of fixed-size elements from
// the platform's operator new; a vector that never held storage is {0, 0, 0}. Emptying keeps the
// storage; only the owner's teardown frees it.
//
// Growth: half as much again as the old capacity, or room for one more element when that is more.
// Where the library would throw (no block for the larger storage, or a length past kMaxBytes) the
// append keeps the storage and the elements as they were, drops the new element and logs one line;
// a vector never records a size without a block.
//
// Aliasing: the element appended may lie anywhere in guest memory, also inside the vector's own
// storage; it is copied out before the storage moves.
//
// Not thread-safe: a vector belongs to one guest thread at a time.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf::stl {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Vector {
  be<uint32_t> first;
  be<uint32_t> last;
  be<uint32_t> end;
};
static_assert(sizeof(Vector) == 12);

// No block of the guest heap is this large; a vector never asks for more.
inline constexpr uint64_t kMaxVectorBytes = 0x40000000;

// The library's growth rule: half as much again as `capacity`, or `needed` when that is more.
inline uint64_t GrownCapacity(uint64_t capacity, uint64_t needed) {
  uint64_t grown = capacity + capacity / 2;
  return grown < needed ? needed : grown;
}

// Appends a copy of the `size` bytes at `element`. False when the element was dropped.
bool VectorAppend(Guest g, GuestAddr vector, GuestAddr element, uint32_t size);
// Appends the 32-bit `value`. False when it was dropped.
bool VectorAppendWord(Guest g, GuestAddr vector, uint32_t value);

// std::vector<uint32_t>::push_back: appends the word at `value`.
void WordVectorPushBack(Guest g, GuestAddr vector, GuestAddr value);

}  // namespace qf::stl
