/*
 * Grows, shrinks, copies and frees arrays of 16-byte elements whose storage lies in guest memory.
 * The bounds are byte addresses, so size and capacity are differences divided by 16. Push and
 * Resize grow the same way: allocate, move the old elements, free the old block, then rewrite the
 * three bounds. An address into the storage taken before either call may therefore be stale
 * afterwards, while a failed allocation leaves the bounds as they were.
 */
#include "quillfang_pch.h"

#include "core/sprites/vector16.h"

#include "core/containers/guest_containers.h"

#include <algorithm>

#include "platform/guest_string.h"
#include "rex/logging.h"

namespace qf {

void Vector16Push(Guest g, GuestAddr vector, GuestAddr element) {
  auto& v = g.ref<Vector16>(vector);
  // Copied first: growing frees the storage the element may sit in.
  uint8_t copy[16];
  std::memcpy(copy, g.host(element), sizeof copy);
  if (v.last == v.end) {
    uint32_t size = Vector16Size(g, vector), capacity = (v.end - v.first) / 16;
    // The limit keeps the byte count within 32 bits: 16 * 0x0FFFFFFF is 0xFFFFFFF0.
    if (size >= kVector16MaxElements) {
      rex::DrawLog().error("a vector of 16-byte elements is full; the element is dropped");
      return;
    }
    // A capacity of 4 grows to 6. From 0 or 1 the half is 0, so size + 1 is what makes room for
    // the new element.
    uint32_t grown = std::min(std::max(size + 1, capacity + capacity / 2), kVector16MaxElements);
    GuestAddr storage = crt::OperatorNew(g, 16 * grown);
    if (!storage) {
      rex::DrawLog().error(
          "no memory to grow a vector of 16-byte elements to {}; the "
          "element is dropped",
          grown);
      return;
    }
    if (size) GuestMemmove(g.base, storage, v.first, 16 * size);
    if (v.first) crt::OperatorDelete(g, v.first);
    v.first = storage;
    v.last = storage + 16 * size;
    v.end = storage + 16 * grown;
  }
  std::memcpy(g.host(v.last), copy, sizeof copy);
  v.last = v.last.get() + 16;
}

void Vector16Clear(Guest g, GuestAddr vector) {
  auto& v = g.ref<Vector16>(vector);
  if (v.last != v.first) v.last = v.first.get();
}

// To drop element 0 of three, pass first + 16, last and first: two elements move down and the
// answer, first + 32, is the new last.
GuestAddr Vector16Insert(Guest g, GuestAddr first, GuestAddr last, GuestAddr destination) {
  // Element by element upward, as the guest copies: a destination below the source that overlaps
  // it reads each element before it is overwritten.
  for (; first < last; first += 16, destination += 16) {
    uint8_t element[16];
    std::memcpy(element, g.host(first), sizeof element);
    std::memcpy(g.host(destination), element, sizeof element);
  }
  return destination;
}

uint32_t Vector16Size(Guest g, GuestAddr vector) {
  const auto& v = g.ref<Vector16>(vector);
  return (v.last - v.first) / 16;
}

bool Vector16Resize(Guest g, GuestAddr vector, uint32_t count, GuestAddr fill) {
  auto& v = g.ref<Vector16>(vector);
  uint8_t element[16];
  std::memcpy(element, g.host(fill), sizeof element);
  const uint32_t size = Vector16Size(g, vector), capacity = (v.end - v.first) / 16;
  if (count <= size) {
    v.last = v.first.get() + 16 * count;
    return true;
  }
  if (count > capacity) {
    // From a capacity of 8, a count of 9 allocates 12 and a count of 20 allocates 20. A count over
    // the limit gives 0, which takes the failure path below without an allocation.
    const uint32_t grown =
        count > kVector16MaxElements
            ? 0
            : std::max(count, std::min(capacity + capacity / 2, kVector16MaxElements));
    const GuestAddr storage = grown ? crt::OperatorNew(g, 16 * grown) : 0;
    if (!storage) {
      rex::DrawLog().error(
          "no memory to resize a vector of 16-byte elements to {}; it keeps its {} elements", count,
          size);
      return false;
    }
    if (size) GuestMemmove(g.base, storage, v.first, 16 * size);
    if (v.first) crt::OperatorDelete(g, v.first);
    v.first = storage;
    v.last = storage + 16 * size;
    v.end = storage + 16 * grown;
  }
  // Starts at the old size, so the elements already there are kept.
  for (uint32_t i = size; i < count; ++i) std::memcpy(g.host(v.first + 16 * i), element, 16);
  v.last = v.first.get() + 16 * count;
  return true;
}

void Vector16Free(Guest g, GuestAddr vector) {
  // The first three words are the guest vector's: one free for every element size.
  VectorFreeStorage(g, vector);
}

}  // namespace qf
