/*
 * Manages a growable array of 12-byte elements in guest memory. Appending goes to the shared push
 * routine; growing checks the bound, picks a capacity and hands it to the reallocation, which
 * obtains a block, copies the elements and frees the old one. Erasing closes the gap in place and
 * leaves the capacity alone. Element addresses held by a caller go stale once a reallocation
 * succeeds.
 */
#include "world/display/vector12.h"

#include "core/containers/guest_containers.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_string.h"
#include "rex/logging.h"

namespace qf {

uint32_t Vector12Size(Guest g, GuestAddr vector) {
  const auto& v = g.ref<Vector12>(vector);
  // The difference is in bytes: 0x1000 to 0x1024 is 36 bytes, so 3 elements.
  return uint32_t(int32_t(v.last - v.first) / int32_t(kVector12ElementSize));
}

void Vector12PushBack(Guest g, GuestAddr vector, GuestAddr element) {
  // The element is copied out before the block can move, so one of the vector's own elements
  // appends its old value.
  GuestVectorPush(g, vector, element, kVector12ElementSize);
}

void Vector12Grow(Guest g, GuestAddr vector, uint32_t added) {
  const auto& v = g.ref<Vector12>(vector);
  uint32_t size = Vector12Size(g, vector);
  if (kVector12MaxElements - added < size) {
    rex::DrawLog().error(
        "a vector of 12-byte elements at 0x{:08X} cannot grow by {} past {} elements; it stays "
        "as it is",
        vector, added, size);
    return;
  }
  uint32_t needed = size + added;
  uint32_t capacity = uint32_t(int32_t(v.end - v.first) / int32_t(kVector12ElementSize));
  if (capacity >= needed) return;
  uint64_t grown = stl::GrownCapacity(capacity, needed);
  // Where the growth step overshoots the bound, just the needed count is asked for.
  if (grown > kVector12MaxElements) grown = needed;
  Vector12Reallocate(g, vector, uint32_t(grown));
}

void Vector12Reallocate(Guest g, GuestAddr vector, uint32_t capacity) {
  auto& v = g.ref<Vector12>(vector);
  uint32_t size = Vector12Size(g, vector);
  if (capacity > kVector12MaxElements || capacity < size) {
    rex::DrawLog().error(
        "a vector of 12-byte elements at 0x{:08X} cannot hold {} elements in {}; it stays as it "
        "is",
        vector, size, capacity);
    return;
  }
  // The new block is taken before the old one is touched, so a failure leaves the vector whole.
  GuestAddr block = Vector12Allocate(g, AddrOf(vector, &Vector12::allocator), capacity);
  if (block == 0 && capacity != 0) {
    rex::DrawLog().error(
        "no memory for {} elements of 12 bytes for the vector at 0x{:08X}; it keeps its block",
        capacity, vector);
    return;
  }
  if (size) GuestMemmove(g.base, block, v.first, kVector12ElementSize * size);
  if (v.first) crt::OperatorDelete(g, v.first);
  v.first = block;
  v.last = block + kVector12ElementSize * size;
  v.end = block + kVector12ElementSize * capacity;
}

GuestAddr Vector12Allocate(Guest g, GuestAddr, uint32_t count) {
  if (count == 0) return 0;
  if (count > kVector12MaxElements) {
    rex::DrawLog().error("{} elements of 12 bytes is past the bound; no block", count);
    return 0;
  }
  return crt::OperatorNew(g, kVector12ElementSize * count);
}

// The result is stored even for an empty range. Erasing elements 1 and 2 of 5 moves a 24-byte tail
// down to offset 12 and leaves last at offset 36, three elements.
void Vector12Erase(Guest g, GuestAddr result, GuestAddr vector, GuestAddr first, GuestAddr last) {
  g.set_u32(result, first);
  if (first == last) return;
  auto& v = g.ref<Vector12>(vector);
  uint32_t tail = v.last - last;
  if (tail) GuestMemmove(g.base, first, last, tail);
  v.last = first + tail;
}

}  // namespace qf
