/*
 * Grows, fills and empties arrays of fixed-size elements kept in guest memory, and uses two of
 * them to hold a flat square projected into screen rows. An ElementKind carries the element size,
 * the limit and the allocator, so one set of reserve, grow and push routines serves both the
 * 20-byte rows and the 8-byte points. A push copies inline when there is room; otherwise it goes
 * through grow to reserve, the step that replaces the block. LayFlatStripRows clears both row
 * arrays and pushes the same rows to each, moving the object while it projects and putting it back
 * at the end.
 */
#include "world/effects_c/element_arrays.h"

#include <cstring>

#include "core/maths/vector_routines.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "ui/elements/stateful_sprite.h"
#include "world/fighter_services/view_projection.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

constexpr ElementKind kRowKind{sizeof(StripRow), kRowArrayLimit, &AllocateArray20};
constexpr ElementKind kVec2Kind{8, kVec2ArrayLimit, &AllocateArray8};

}  // namespace

// Divides the byte distance between the pointers, so element_size must be the size the array was
// filled with: first 0x1000 and last 0x103C give 60 / 20 = 3 rows. An array that holds no block
// has equal pointers and gives 0.
uint32_t ElementArraySize(Guest g, GuestAddr array, uint32_t element_size) {
  const stl::Vector& v = g.ref<ElementArray>(array).items;
  return (v.last - v.first) / element_size;
}

uint32_t ElementArrayCapacity(Guest g, GuestAddr array, uint32_t element_size) {
  const stl::Vector& v = g.ref<ElementArray>(array).items;
  return (v.end - v.first) / element_size;
}

void ElementArrayReserve(Guest g, GuestAddr array, uint32_t n, const ElementKind& kind) {
  if (n > kind.limit) {
    // The library raises its length error here; the array stays as it is.
    REX_LOG_ONCE(rex::DrawLog(), error,
                 "an array of {}-byte elements cannot hold {} elements; it stays as it is",
                 kind.size, n);
    return;
  }
  // Capacity never shrinks here, and n = 0 always returns at this point, so the allocator is not
  // asked for an empty block.
  if (ElementArrayCapacity(g, array, kind.size) >= n) return;
  uint32_t size = ElementArraySize(g, array, kind.size);
  // The new block is obtained before the old one is touched, so a failure can return with the
  // array unchanged.
  GuestAddr block = kind.allocate(g, AddrOf(array, &ElementArray::allocator), n);
  if (block == 0) {
    REX_LOG_ONCE(rex::DrawLog(), error,
                 "no block for {} elements of {} bytes; the array keeps its block", n, kind.size);
    return;
  }
  stl::Vector& v = g.ref<ElementArray>(array).items;
  // The elements must be copied before the old block is freed on the next line. An empty array
  // skips the copy, since first may be 0.
  if (size) GuestMemmove(g.base, block, v.first, size * kind.size);
  if (v.first) crt::OperatorDelete(g, v.first);
  v.first = block;
  // The size measured before the move is reapplied to the new block; reserving adds room, not
  // elements.
  v.last = block + size * kind.size;
  v.end = block + n * kind.size;
}

void ElementArrayGrow(Guest g, GuestAddr array, uint32_t k, const ElementKind& kind) {
  uint32_t size = ElementArraySize(g, array, kind.size);
  // Written as a subtraction so that size + k cannot wrap past 32 bits. It needs k to be no larger
  // than the limit, because the subtraction is unsigned.
  if (kind.limit - k < size) {
    REX_LOG_ONCE(rex::DrawLog(), error,
                 "an array of {}-byte elements cannot grow by {} past {}; it stays as it is",
                 kind.size, k, size);
    return;
  }
  uint32_t capacity = ElementArrayCapacity(g, array, kind.size);
  if (capacity >= size + k) return;
  // Half as much again: capacity 6 becomes 9, then 13. A capacity of 1 yields 1 + 0 = 1, too
  // little for a second element, so the next line raises it to size + k = 2. The comparison
  // subtracts from the limit to avoid overflow in the sum.
  uint32_t grown = kind.limit - capacity / 2 < capacity ? 0 : capacity + capacity / 2;
  if (grown < size + k) grown = size + k;
  ElementArrayReserve(g, array, grown, kind);
}

void ElementArrayPushBack(Guest g, GuestAddr array, GuestAddr element, const ElementKind& kind) {
  GuestAddr source = element;
  const stl::Vector& v = g.ref<ElementArray>(array).items;
  // An element inside the array would be lost when growth frees the block, so it is turned into an
  // index first. With first 0x1000 and 20-byte rows, an element at 0x1028 is index 2 and is read
  // again at the new first + 40.
  if (v.first <= element && element < v.last) {
    // One of the array's own elements: found again by its index once the block has moved.
    uint32_t i = (element - v.first) / kind.size;
    if (v.last == v.end) ElementArrayGrow(g, array, 1, kind);
    source = g.ref<ElementArray>(array).items.first + i * kind.size;
  } else if (v.last == v.end) {
    ElementArrayGrow(g, array, 1, kind);
  }
  stl::Vector& w = g.ref<ElementArray>(array).items;
  // Growth reports failure only by leaving the array full, so the room is tested again before
  // anything is written past last.
  if (w.last == w.end) {
    REX_LOG_ONCE(rex::DrawLog(), error,
                 "an array of {}-byte elements could not grow; the element is dropped", kind.size);
    return;
  }
  // Element sizes are whole words, copied as they stand (the library copies word by word).
  std::memmove(g.host(w.last), g.host(source), kind.size);
  // last moves after the copy, so the array counts the element once its bytes are in place.
  w.last = w.last + kind.size;
}

GuestAddr AllocateArray20(Guest g, GuestAddr, uint32_t count) {
  if (count == 0) return 0;
  if (count > kRowArrayLimit) {
    REX_LOG_ONCE(rex::DrawLog(), warn, "an array of {} 20-byte rows was asked for; none given",
                 count);
    return 0;
  }
  // The product cannot overflow after the limit test: 0x0CCCCCCC * 20 is 0xFFFFFFF0.
  GuestAddr block = crt::OperatorNew(g, count * kRowKind.size);
  if (!block) {
    REX_LOG_ONCE(rex::DrawLog(), warn, "no memory for an array of {} 20-byte rows", count);
  }
  return block;
}

void RowArrayReserve(Guest g, GuestAddr array, uint32_t n) {
  ElementArrayReserve(g, array, n, kRowKind);
}
void Vec2ArrayReserve(Guest g, GuestAddr array, uint32_t n) {
  ElementArrayReserve(g, array, n, kVec2Kind);
}
void RowArrayGrow(Guest g, GuestAddr array, uint32_t k) {
  ElementArrayGrow(g, array, k, kRowKind);
}
void Vec2ArrayGrow(Guest g, GuestAddr array, uint32_t k) {
  ElementArrayGrow(g, array, k, kVec2Kind);
}
namespace {

// The push of an element from outside the array into the room it has left: one copy of a size
// known to it, as ElementArrayPushBack makes it. False, with nothing written, where the array
// must grow first or the element is one of its own.
template <const ElementKind& Kind>
[[gnu::always_inline]] inline bool PushBackInRoom(Guest g, GuestAddr array, GuestAddr element) {
  stl::Vector& v = g.ref<ElementArray>(array).items;
  const uint32_t last = v.last;
  // Both refused cases are left to ElementArrayPushBack, which makes the same tests again and
  // handles them. Nothing may be written before this return, or the element could be added twice.
  if (last == v.end || (v.first <= element && element < last)) return false;
  // Through a copy of its own, as a memmove would: a copy of a known size is made inline.
  uint8_t bytes[Kind.size];
  std::memcpy(bytes, g.host(element), Kind.size);
  std::memcpy(g.host(last), bytes, Kind.size);
  v.last = last + Kind.size;
  return true;
}

}  // namespace

void RowArrayPushBack(Guest g, GuestAddr array, GuestAddr element) {
  // Tries the inline copy first and falls back to the general push for a full array or an element
  // of its own.
  if (!PushBackInRoom<kRowKind>(g, array, element)) {
    ElementArrayPushBack(g, array, element, kRowKind);
  }
}
void Vec2ArrayPushBack(Guest g, GuestAddr array, GuestAddr element) {
  if (!PushBackInRoom<kVec2Kind>(g, array, element)) {
    ElementArrayPushBack(g, array, element, kVec2Kind);
  }
}

void ClearArray(Guest g, GuestAddr array) {
  stl::Vector& v = g.ref<ElementArray>(array).items;
  // Moving last back to first is enough because the elements need no destruction. An array that is
  // already empty is not written.
  if (v.first != v.last) v.last = v.first.get();
}

namespace {

// The draw's stack: the two edge points and the row handed to both arrays.
struct StripScratch {
  Vec2 left;
  Vec2 right;
  StripRow row;
};

}  // namespace

void LayFlatStripRows(Guest g, GuestAddr object, GuestAddr rows_a, GuestAddr rows_b,
                      const FlatStrip& strip) {
  constexpr int32_t kUnit = Fixed16(1);
  ClearArray(g, rows_a);
  ClearArray(g, rows_b);
  rex::GuestStackFrame frame(g, sizeof(StripScratch));
  const GuestAddr left = AddrOf(frame.addr(), &StripScratch::left);
  const GuestAddr right = AddrOf(frame.addr(), &StripScratch::right);
  const GuestAddr row = AddrOf(frame.addr(), &StripScratch::row);
  // Only the first two floats of the row are set by the third of these calls; all five fields are
  // filled before a row is pushed.
  SetVec2Default(g, left);
  SetVec2Default(g, right);
  SetVec2Default(g, row);

  BodyRecord& o = g.ref<GameObject>(object).body;
  const int32_t n = strip.rows;
  const int32_t x0 = o.position[0].get();
  const int32_t z0 = o.position[2].get();
  // The rows start half the count ahead and step back one unit each: 4 rows lie at z0 + 2, + 1, 0
  // and - 1. The object itself is moved because the projection reads its position. With no rows
  // the loop is skipped and the position is still restored.
  o.position[2] = rex::ppc::AddW(z0, rex::ppc::MulW(n / 2, kUnit));
  float last = strip.first;
  for (int32_t i = 0; i < n; ++i) {
    o.position[0] = rex::ppc::SubW(x0, strip.half);
    ComputeObjectViewPosition(g, object, left, 0, 0);
    const Vec2& a = g.ref<Vec2>(left);
    const float fall = rex::ppc::SubS(a.y, last);
    // The two forms differ only when fall is NaN: the negated less-than is then true and keeps the
    // row, while the plain comparison is false and skips it.
    if (strip.keepUnordered ? !(fall < strip.drop) : fall >= strip.drop) {
      // The right edge is projected only for a kept row. Both edges are offset from x0, so the
      // moves do not add up from row to row.
      o.position[0] = rex::ppc::AddW(x0, strip.half);
      ComputeObjectViewPosition(g, object, right, 0, 0);
      const Vec2& b = g.ref<Vec2>(right);
      StripRow& r = g.ref<StripRow>(row);
      r.leftX = a.x.get();
      r.leftY = a.y.get();
      r.rightX = b.x.get();
      r.rightY = b.y.get();
      // A skipped row still uses up its index, so v follows the place in the square rather than
      // the count of kept rows. With 4 rows the values are 0, 0.25, 0.5 and 0.75.
      r.v = rex::ppc::DivS(float(i), float(n));
      RowArrayPushBack(g, rows_a, row);
      RowArrayPushBack(g, rows_b, row);
      // The reference point moves only with a kept row, so small steps accumulate: with a drop of
      // 1, after a row at y = 10 one at 10.4 is skipped and one at 11.2 is kept.
      last = a.y.get();
    }
    o.position[2] = rex::ppc::SubW(o.position[2], kUnit);
  }
  o.position[0] = x0;
  o.position[2] = z0;
}

GuestAddr CopyVertexRange(Guest g, GuestAddr first, GuestAddr last, GuestAddr destination) {
  // A reversed or empty range gives no rows instead of a huge unsigned count.
  uint32_t rows = last > first ? (last - first) / kRowKind.size : 0;
  for (uint32_t r = 0; r < rows; ++r, first += kRowKind.size, destination += kRowKind.size) {
    // Rows are copied from low to high addresses, so an overlapping destination is fine when it
    // lies below the source.
    for (uint32_t w = 0; w < kRowKind.size; w += 4) g.set_u32(destination + w, g.u32(first + w));
  }
  return destination;
}

void EmptyElementDestroyA(Guest) {}
void EmptyElementDestroyB(Guest) {}

}  // namespace qf
