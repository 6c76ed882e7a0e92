// Growable guest arrays of 16-byte elements (sprite vertices, spine points): four words {first,
// one past the last, end of storage, a word no routine here reads}. Storage comes from the
// platform's operator new and goes back through operator delete; emptying sets last = first and
// keeps the storage.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Vector16 {
  be<uint32_t> first;
  be<uint32_t> last;
  be<uint32_t> end;
  be<uint32_t> unused;
};
static_assert(sizeof(Vector16) == 16);

inline constexpr uint32_t kVector16MaxElements = 0x0FFFFFFF;

// Appends a copy of the 16 bytes at `element` (which may lie inside the vector's own storage),
// growing the storage by half when it is full. Without memory for the larger storage, or past
// 0x0FFFFFFF elements, the element is not added; that is logged.
QF_ROUTINE(0x82421C40, void, Vector16Push, GuestAddr vector, GuestAddr element);
// Empties the vector (last = first) and keeps its storage; an empty vector is not written.
QF_ROUTINE(0x82447E48, void, Vector16Clear, GuestAddr vector);
// Copies the elements [first, last) to `destination` in ascending order and answers the
// destination past them. Called with first = last = a vector's last and destination = its first,
// it answers the first: storing that as the vector's last empties the vector.
QF_ROUTINE(0x82421968, GuestAddr, Vector16Insert, GuestAddr first, GuestAddr last,
           GuestAddr destination);
uint32_t Vector16Size(Guest g, GuestAddr vector);
// std::vector::resize: `count` elements, those added copies of the 16 bytes at `fill` (copied out
// first, so it may lie in the storage). A shrink keeps the storage. Without memory for the larger
// storage the vector keeps its storage and elements, and that is logged; false then.
bool Vector16Resize(Guest g, GuestAddr vector, uint32_t count, GuestAddr fill);
// Frees the storage (operator delete) and sets the first three words to 0; the fourth is not
// touched, so this also serves vectors that end before it.
void Vector16Free(Guest g, GuestAddr vector);

}  // namespace qf
