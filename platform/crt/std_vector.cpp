/*
 * Appends one element to a guest vector: the element's bytes are gathered in host memory, then
 * Append grows the block if last has reached end, and writes them at last.
 */
#include "platform/crt/std_vector.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <vector>

#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "rex/logging.h"

namespace qf::stl {

namespace {

// `copy` holds the element, taken out of guest memory before the storage can move.
bool Append(Guest g, GuestAddr vector, std::span<const uint8_t> copy) {
  auto& v = g.ref<Vector>(vector);
  const uint32_t size = uint32_t(copy.size());
  // An empty {0, 0, 0} vector lands here too. Appending one at a time, the capacity goes 0, 1, 2,
  // 3, 4, 6, 9.
  if (v.last == v.end) {
    uint64_t count = size ? (v.last - v.first) / size : 0;
    uint64_t capacity = size ? (v.end - v.first) / size : 0;
    uint64_t grown = GrownCapacity(capacity, count + 1);
    GuestAddr storage =
        grown * size <= kMaxVectorBytes ? crt::OperatorNew(g, uint32_t(grown * size)) : 0;
    if (!storage) {
      rex::CrtLog().error(
          "no memory to grow the vector at 0x{:08X} to {} elements of {} bytes; the element is "
          "dropped",
          vector, grown, size);
      return false;
    }
    if (count) GuestMemmove(g.base, storage, v.first, uint32_t(count * size));
    if (v.first) crt::OperatorDelete(g, v.first);
    // The three words change only once the new block is filled, so a failed allocation leaves the
    // vector usable as it was.
    v.first = storage;
    v.last = storage + uint32_t(count * size);
    v.end = storage + uint32_t(grown * size);
  }
  std::memcpy(g.host(v.last), copy.data(), size);
  v.last = v.last + size;
  return true;
}

}  // namespace

bool VectorAppend(Guest g, GuestAddr vector, GuestAddr element, uint32_t size) {
  // Small elements (the common case, appended every frame) are copied out on the host stack.
  uint8_t small[64];
  if (size <= sizeof small) {
    std::memcpy(small, g.host(element), size);
    return Append(g, vector, std::span<const uint8_t>(small, size));
  }
  // Larger elements take a host heap block, which lives until Append has written them.
  std::vector<uint8_t> copy(size);
  for (uint32_t i = 0; i < size; ++i) copy[i] = g.u8(element + i);
  return Append(g, vector, copy);
}

bool VectorAppendWord(Guest g, GuestAddr vector, uint32_t value) {
  // Guest memory is big-endian, so 0x11223344 is laid out as 11 22 33 44.
  const uint8_t bytes[4] = {uint8_t(value >> 24), uint8_t(value >> 16), uint8_t(value >> 8),
                            uint8_t(value)};
  return Append(g, vector, bytes);
}

void WordVectorPushBack(Guest g, GuestAddr vector, GuestAddr value) {
  VectorAppend(g, vector, value, 4);
}

}  // namespace qf::stl
