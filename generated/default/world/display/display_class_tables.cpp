/*
 * Gives a host routine to the words of slots 10 to 13 in the display class tables that nothing
 * answers yet. A compile-time grid holds one guest entry per row and slot, and binding reads a
 * table word from guest memory, looks up its present routine and registers the grid's entry if
 * there is none. Two rows may hold the same word, so a word already taken by one of these entries
 * is checked for an equal answer. Binding needs a current runtime and returns without one.
 */
#include "world/display/display_class_tables.h"

#include <array>
#include <cstring>
#include <utility>

#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/image.h"
#include "rex/runtime.h"

namespace qf {
namespace {

constexpr uint32_t kSlots = 4;  // slots 10 .. 13

rex::OnceFlag clash_logged;
constexpr size_t kRows = std::size(kDisplayClassSlots);

// What row R answers in slot 10 + S.
uint32_t Answer(Guest g, GuestAddr display, const DisplayClassSlots& r, uint32_t s) {
  switch (s) {
    case 0:
      return AnswerSlot(g, display, r.vertices, kDisplayVertices);
    case 1:
      return AnswerSlot(g, display, r.count, r.count_value);
    case 2:
      return r.type;
    default:
      return g.u32(display + r.frame_offset);
  }
}

template <size_t R, uint32_t S>
uint32_t ClassSlot(Guest g, GuestAddr display) {
  // Row and slot are template arguments, so the guest passes nothing but the display.
  return Answer(g, display, kDisplayClassSlots[R], S);
}

template <size_t... R>
constexpr auto MakeEntries(std::index_sequence<R...>) {
  return std::array<std::array<rex::GuestFunction, kSlots>, kRows>{
      {{&rex::GuestEntry<&ClassSlot<R, 0>>, &rex::GuestEntry<&ClassSlot<R, 1>>,
        &rex::GuestEntry<&ClassSlot<R, 2>>, &rex::GuestEntry<&ClassSlot<R, 3>>}...}};
}
constexpr auto kEntries = MakeEntries(std::make_index_sequence<kRows>());

// The row and slot whose entry `fn` is, when it is one of ours.
bool FindEntry(rex::GuestFunction fn, size_t& row, uint32_t& slot) {
  for (row = 0; row < kRows; ++row) {
    for (slot = 0; slot < kSlots; ++slot) {
      if (kEntries[row][slot] == fn) return true;
    }
  }
  return false;
}

// Compares by slot: rows 4 and 10 both count 1 primitive and agree on slot 11, but their types 8
// and 13 clash on slot 12.
bool SameAnswer(const DisplayClassSlots& a, const DisplayClassSlots& b, uint32_t s) {
  switch (s) {
    case 0:
      return a.vertices == b.vertices;
    case 1:
      return a.count == b.count && a.count_value == b.count_value;
    case 2:
      return a.type == b.type;
    default:
      return a.frame_offset == b.frame_offset;
  }
}

// What the indirect-call path finds at `target` now, without the runtime's lock.
rex::GuestFunction Answered(Guest g, GuestAddr target) {
  // A target below the code base wraps to a huge offset, so one comparison rejects both ends.
  uint32_t d = target - rex::kCodeBase;
  if (d >= rex::kIndirectBound || (d & 3)) {
    rex::Runtime* rt = rex::Runtime::current();
    return rt ? rt->LookupFunction(target) : nullptr;
  }
  rex::GuestFunction fn = nullptr;
  // Four bytes of code map to one 8-byte host pointer: offset 12 reads at byte 24.
  std::memcpy(&fn, g.base + rex::kIndirectTableBase + uint64_t(d) * 2, sizeof fn);
  return fn;
}

}  // namespace

void ResetDisplayClassSlotsLog() { clash_logged.Reset(); }

void BindDisplayClassSlots(Guest g) {
  rex::Runtime* rt = rex::Runtime::current();
  if (!rt) return;
  for (size_t row = 0; row < kRows; ++row) {
    const auto& r = kDisplayClassSlots[row];
    for (uint32_t s = 0; s < kSlots; ++s) {
      GuestAddr word = g.u32(r.table + 4 * (DisplayObject::kSlotGetVertices + s));
      if (!word) continue;
      rex::GuestFunction fn = Answered(g, word);
      if (!fn) {
        rt->RegisterFunction(word, kEntries[row][s]);
        continue;
      }
      size_t first_row;
      uint32_t first_slot;
      // The row's own entry, as on a second bind, passes, and a routine from outside the grid
      // stays without a warning.
      if (fn != kEntries[row][s] && FindEntry(fn, first_row, first_slot) &&
          (first_slot != s || !SameAnswer(kDisplayClassSlots[first_row], r, s))) {
        if (clash_logged.First()) {
          rex::DrawLog().warn(
              "display slot word 0x{:08X} is wanted by classes {} and {} with different answers; "
              "the first one holds",
              word, kDisplayClassSlots[first_row].number, r.number);
        }
      }
    }
  }
}

}  // namespace qf
