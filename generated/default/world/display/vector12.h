// The game's vector of 12-byte elements (the dot lists of the trail and line displays, and the
// 12-byte records of the sound configuration and of an effect): four words {first, one past the
// last, end of the block, an allocator slot whose address the allocation takes and whose contents
// nothing reads}. Elements are three words copied as they stand. Growth is the library's one rule
// (GuestVectorPush): half as much again, at least one more.
//
// Where the game's library would end the program (a count past kVector12MaxElements, no memory
// for a larger block), the vector keeps its block and its elements, the element is dropped and
// one line is logged: a vector never records a size without a block.
//
// Guest main thread only; nothing here takes a lock.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Vector12 {
  be<uint32_t> first;  // 0 while no block is held
  be<uint32_t> last;
  be<uint32_t> end;
  be<uint32_t> allocator;  // its address goes to Vector12Allocate; never read
};
static_assert(offsetof(Vector12, last) == 4);
static_assert(offsetof(Vector12, end) == 8);
static_assert(offsetof(Vector12, allocator) == 12);
static_assert(sizeof(Vector12) == 16);

inline constexpr uint32_t kVector12ElementSize = 12;
inline constexpr uint32_t kVector12MaxElements = 0x15555555;

// std::vector<Elem12>::push_back: appends a copy of the 12 bytes at `element`, which may lie in the
// vector's own block (its value before the call is appended).
QF_ROUTINE(0x82486668, void, Vector12PushBack, GuestAddr vector, GuestAddr element);
// Makes the capacity at least size + `added`.
QF_ROUTINE(0x82485E10, void, Vector12Grow, GuestAddr vector, uint32_t added);
// Moves the elements into a new block of exactly `capacity` elements.
QF_ROUTINE(0x82485C88, void, Vector12Reallocate, GuestAddr vector, uint32_t capacity);
// A block of `count` elements from operator new; 0 for a count of 0, past the bound, or without
// memory.
QF_ROUTINE(0x824858F8, GuestAddr, Vector12Allocate, GuestAddr allocator, uint32_t count);
// Removes the elements [first, last) (the tail moves down) and stores `first` at `result`.
QF_ROUTINE(0x82485C28, void, Vector12Erase, GuestAddr result, GuestAddr vector, GuestAddr first,
           GuestAddr last);

uint32_t Vector12Size(Guest g, GuestAddr vector);

}  // namespace qf
