// Classes of the translated game: what makes a class a class is its table ("this class answers slot
// N with this routine"). Each class declares its table once, beside its view, as a ClassTable:
//
//   inline constexpr rex::SlotRow kJoinPanelSlots[] = {
//       QF_SLOT(Widget::kSlotUpdateActive, JoinPanel::UpdateActive),
//       QF_SLOT(Widget::kSlotDraw, JoinPanel::Draw),
//   };
//   inline constexpr rex::ClassTable kJoinPanelClass{
//       .name = "JoinPanel", .image = 0x820170E4, .rows = kJoinPanelSlots};
//
// A table of the image (`image` set) keeps its words; the pass answers the word at each row's slot
// with the row's routine. A table the image does not hold (`slots` set instead) is laid out at run
// time in the runtime's own guest data: a copy of its base (an image table at `baseImage`, or the
// declared table `base`), then the rows, each a host routine at a guest address of its own or a
// guest routine by address.
//
// Each module lists its tables beside its entry list; the game joins the lists as it joins the
// entry lists, and the runtime binds every declared table in one pass (BindClassTables) after the
// image is mapped. Constructors store ClassTableAddress(g, kClass) and bind nothing.
//
// One rule for clashes: a word that a second routine would answer keeps the first and is logged
// once.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rex/ppc/guest.h"

namespace rex {

// One slot of a class's table and what answers it: a host routine (`fn`), or, in a table laid out
// at run time, the guest routine at `address` (its word copied as it stands).
struct SlotRow {
  uint32_t slot;
  GuestFunction fn = nullptr;
  GuestAddr address = 0;
};

// A slot answered by a typed routine: QF_SLOT(Widget::kSlotDraw, JoinPanel::Draw).
#define QF_SLOT(slot, routine)              \
  ::rex::SlotRow {                          \
    (slot), &::rex::GuestEntry<&routine>, 0 \
  }
// A slot answered by a routine that already is a GuestFunction.
#define QF_SLOT_RAW(slot, function) \
  ::rex::SlotRow {                  \
    (slot), (function), 0           \
  }
// A slot that holds the guest routine at `address` (a routine of the image, or one built here
// and entered at that address): a run-time table gets the address written; an image table's word
// already holds it, and the row says which routine it is (the pass only checks that they agree).
#define QF_SLOT_ADDRESS(slot, address) \
  ::rex::SlotRow {                     \
    (slot), nullptr, (address)         \
  }

struct ClassTable {
  const char* name;
  // The image's table of the class; 0 for a table laid out at run time.
  GuestAddr image = 0;
  // A table laid out at run time: its size in words and its base (an image table, or a declared
  // table, which is laid out first), of which the first `baseSlots` words are copied (0: as
  // many as the table has); without a base the other slots are 0.
  uint32_t slots = 0;
  GuestAddr baseImage = 0;
  const ClassTable* base = nullptr;
  uint32_t baseSlots = 0;
  std::span<const SlotRow> rows = {};

  constexpr bool laid_out_at_run_time() const { return image == 0; }
};

// Guest data laid out at run time for image data at no known address (a kind's per-kind records,
// texts and tables): `bytes` zeroed, then `fill` (when given) writes them. Declared once beside
// the code that reads it; laid out on first use in the runtime's own guest data.
struct DataBlock {
  const char* name;
  uint32_t bytes;
  void (*fill)(Guest g, GuestAddr block) = nullptr;
};

// The module lists of declared tables, joined in order.
template <size_t... N>
constexpr auto JoinClassLists(const std::array<const ClassTable*, N>&... lists) {
  std::array<const ClassTable*, (0 + ... + N)> joined{};
  size_t i = 0;
  ((std::copy(lists.begin(), lists.end(), joined.begin() + i), i += N), ...);
  return joined;
}

// What one pass found: slots bound, words already answered by another routine (kept, logged
// once), and slots with nothing to bind (an image word of 0, a row past a run-time table's size,
// a row with neither routine nor address, a run-time table without memory). `problems` says
// which, one line each.
struct ClassBindReport {
  uint32_t bound = 0;
  uint32_t clashes = 0;
  uint32_t unbound = 0;
  std::vector<std::string> problems;
};

// Binds every declared table on the current runtime: image tables' words answered by their rows
// where nothing else answers them, run-time tables laid out (again, in place, when the pass runs
// again after more of the image was written: tests plant tables, then run it). Declared bases come
// before the tables built on them.
ClassBindReport BindClassTables(uint8_t* base, std::span<const ClassTable* const> tables);

// The table a constructor stores: the image's, or the one the pass laid out (0 before the pass,
// or without a runtime).
GuestAddr ClassTableAddress(const ClassTable& table);
inline GuestAddr ClassTableAddress(Guest, const ClassTable& table) {
  return table.laid_out_at_run_time() ? ClassTableAddress(table) : table.image;
}

// The block of a declared DataBlock on the current runtime, laid out on first use; 0 without a
// runtime or when the runtime's guest data is full.
GuestAddr DataBlockAddress(Guest g, const DataBlock& block);

// A guest address answered by `fn`, one per routine for the life of the runtime; 0 without a
// runtime or when its guest data is full.
GuestAddr HostRoutineAddress(GuestFunction fn);

// True when something answers a call to `word` (a routine registered at that address).
bool Answered(GuestAddr word);

}  // namespace rex
