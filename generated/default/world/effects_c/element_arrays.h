// The growable element arrays that effect display members rebuild every frame: the strip rows of
// the flat strips (20 bytes), the bolts' screen points (8 bytes) and path points (12 bytes, the
// vector of world/display/vector12.h). One record for all of them: the standard library's vector
// with an allocator word after it, whose address the allocation takes and whose contents nothing
// reads. Clearing keeps the block, so after the first frames nothing is allocated while the counts
// stay within the capacities reached.
//
// Growth: half as much again as the old capacity (0 when that would pass the kind's limit), at
// least what is needed. Where the game's library would raise its length or allocation error the
// array keeps its block and its elements, drops what was asked and logs one line: an array never
// records a size without a block.
//
// Guest main thread only; nothing here takes a lock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/crt/std_vector.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The 16-byte array record embedded in display members and effects (the layout of Vector12).
struct ElementArray {
  stl::Vector items;  // +0 first (0 while no block was ever held), +4 one past the last, +8 end
  be<uint32_t> allocator;  // +12: its address goes to the allocation routine; never read
};
static_assert(offsetof(ElementArray, allocator) == 12);
static_assert(sizeof(ElementArray) == 16);

// One strip row: the left and right edge points of one row in screen coordinates and the row's
// texture coordinate.
struct StripRow {
  be<float> leftX;
  be<float> leftY;
  be<float> rightX;
  be<float> rightY;
  be<float> v;  // +16
};
static_assert(sizeof(StripRow) == 20);

// What one kind of array holds: its element size, the largest count the library allows and the
// routine that hands out its blocks.
struct ElementKind {
  uint32_t size;
  uint32_t limit;
  GuestAddr (*allocate)(Guest g, GuestAddr allocator, uint32_t count);
};

// The shared shape of the reserve, grow and push-back routines of every kind.
// Capacity at least n (elements copied into the new block in order, the old block freed).
void ElementArrayReserve(Guest g, GuestAddr array, uint32_t n, const ElementKind& kind);
// Room for k more elements.
void ElementArrayGrow(Guest g, GuestAddr array, uint32_t k, const ElementKind& kind);
// Appends a copy of the element at `element`, which may lie inside the array's own block.
void ElementArrayPushBack(Guest g, GuestAddr array, GuestAddr element, const ElementKind& kind);
uint32_t ElementArraySize(Guest g, GuestAddr array, uint32_t element_size);
uint32_t ElementArrayCapacity(Guest g, GuestAddr array, uint32_t element_size);

// A block of n 20-byte rows from operator new; 0 for n = 0, for a count past 0x0CCCCCCC (the
// largest whose byte size fits 32 bits) and without memory (one line logged).
QF_ROUTINE(0x82453608, GuestAddr, AllocateArray20, GuestAddr allocator, uint32_t count);

inline constexpr uint32_t kRowArrayLimit = 0x0CCCCCCC;
inline constexpr uint32_t kVec2ArrayLimit = 0x1FFFFFFF;

QF_ROUTINE(0x824561B0, void, RowArrayReserve, GuestAddr array, uint32_t n);
QF_ROUTINE(0x824562A8, void, Vec2ArrayReserve, GuestAddr array, uint32_t n);
// No elements (end = begin); the block stays.
QF_ROUTINE(0x82456380, void, ClearArray, GuestAddr array);
QF_ROUTINE(0x824563D0, void, RowArrayGrow, GuestAddr array, uint32_t k);
QF_ROUTINE(0x82456448, void, Vec2ArrayGrow, GuestAddr array, uint32_t k);
QF_ROUTINE(0x82456640, void, RowArrayPushBack, GuestAddr array, GuestAddr element);
QF_ROUTINE(0x82456758, void, Vec2ArrayPushBack, GuestAddr array, GuestAddr element);
// Copies the 20-byte rows of [first, last) to `destination` in increasing order; answers
// destination + (last - first). (end, end, begin) writes nothing and answers begin: the strip
// builder empties its rows that way.
QF_ROUTINE(0x82454B38, GuestAddr, CopyVertexRange, GuestAddr first, GuestAddr last,
           GuestAddr destination);
// The rows of a square lying flat in the x-z plane about a world object, as the ground patches and
// the strike flash draw it: both row arrays emptied (their blocks kept), then `rows` rows from
// the object's z + rows / 2 units down a unit each, each the screen points `half` (16.16) either
// side of the object's x; a row whose left point lies less than `drop` below the last row kept
// (the first row: below `first`) is skipped, the others go to `rows_a` then `rows_b` with v =
// i / rows. The object's x and z are put back. The scratch points and row live on the guest
// stack. The two draws read an unordered screen y apart: the ground patches keep a row only when
// it lies at least `drop` below (so never an unordered y), the strike flash skips only a row that
// lies less than `drop` below (so it keeps one).
struct FlatStrip {
  int32_t rows;
  int32_t half;
  float first;
  float drop;
  bool keepUnordered = true;
};
void LayFlatStripRows(Guest g, GuestAddr object, GuestAddr rows_a, GuestAddr rows_b,
                      const FlatStrip& strip);

// The element destructors of the two kinds: empty bodies that nothing calls.
QF_ROUTINE(0x82456444, void, EmptyElementDestroyA);
QF_ROUTINE(0x824564B8, void, EmptyElementDestroyB);

}  // namespace qf
