// A kind's start operations as rows: what a row states beside the common start, the run every
// start shares (its cost, draw order, hooks, reset, action, stores and sounds), and the rows as
// routines at their own addresses or as the slots of a class table. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

#include "fighters/kind_shapes/kind_slots.h"
#include "fighters/kind_shapes/named_rows.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// One start operation of a kind: the draw order from `layerBase`, the hooks, the per-action
// reset (with or without the motion words), the action's sequence, the command byte, the action
// flag cleared, the row's stores in order, the after-start hook, the rule option's command and
// store, and its sound. A row with a cost pays it first (the ratio form under the profile's rule
// option) and answers 0 with nothing changed when refused.
struct KindStartRow {
  enum Hooks : uint8_t { kNoHooks, kBeforeStart, kBeforeAndAfter, kAfterOnly };
  enum Field : uint8_t {
    kNoField,
    kVelX,
    kVelY,
    kAccX,
    kAccY,
    kAccZ,
    kActionParam,
    kYAtGround,
    kActionTick,
    kActionFlag,
    kJumpAllowance,  // +238
    kAccYAtY,        // accY = the fighter's y where the action begins
    kVelXAhead,      // velX = x + value facing right, x - value facing left (a target x)
    kVelYAtGround,   // velY = the ground line (a target y)
    kVelZAtZ,        // velZ = z (a target z)
    kVelZBeyondZ,    // velZ = z + value, held within the scale record's depth range (a target z)
    kClearUpdateCounter,  // the per-update counter's three words (+440 .. +448) = 0
    kActionTimer,         // the per-action timer (+78, s16)
    kClearStepCounter,    // the action tick counter's three words (+428 .. +436) = 0
    kVelXAtViewCentre,    // velX = the play view's centre x + value (a target x)
    kVelYAtY,             // velY = y (a target y)
  };
  struct Store {
    Field field;
    int32_t value;
  };
  static constexpr int32_t kNoSound = -1;

  // A row states only what differs from the common start: drawn from 16, no hooks, the per-action
  // reset with the motion words, no stores, no sound, no cost.
  const char* name;
  // The class table's slot the start answers (0: a routine of the class runs the row).
  uint32_t slot = 0;
  int32_t layerBase = 16;
  Hooks hooks = kNoHooks;
  bool clear = true;
  int32_t action = 0;
  uint8_t command = 0;
  std::array<Store, 5> stores = {};
  int32_t sound = kNoSound;
  uint32_t cost = 0;          // gauge B, 0: no cost test
  GuestAddr ratio = 0;        // the ratio float of the image under the rule option
  float ratioValue = 0.0f;    // the ratio where the image's float has no known address (ratio 0)
  int32_t sound2 = kNoSound;  // a second sound after the first
  // The cost is the gauge-B maximum (signed), divided by `maxDivisor` toward zero.
  static constexpr uint32_t kCostGaugeMax = 0xFFFFFFFFu;
  // BeforeStart comes before the cost (a refused start has called it), AfterStart last.
  bool beforeCost = false;
  bool exact = false;       // the cost unscaled by the kind's rate
  bool ratioCheck = false;  // the ratio form only checks (a zero answer refuses), paying nothing
  // Paid only under the rule option (the ratio form); without it the start costs nothing.
  bool ratioOnly = false;
  // A kind byte other than `soundKind` plays `soundElse` in place of `sound` (no `soundElse`:
  // `sound` always).
  uint8_t soundKind = 0;
  int32_t soundElse = kNoSound;
  // The start's own guest address, for a class whose starts the image's table reaches there (0:
  // a class-table row or a routine of the class runs it).
  GuestAddr address = 0;
  // The action parameter (+172) cleared before the per-action reset.
  bool paramFirst = false;
  // Under the rule option, after the after-start hook: this command (0: none) and these stores.
  uint8_t ruledCommand = 0;
  Store ruledStore = {};
  Store ruledStore2 = {};
  // The action's sequence handed to slot 8 (the action request) in place of slot 9.
  bool throughRequest = false;
  // The after-start hook given three arguments (r4, r5, r6), as the jumps give it their arc.
  bool afterWithArgs = false;
  std::array<int32_t, 3> afterArgs = {};
  int32_t maxDivisor = 1;
  // The draw order (+72) left as it is: the start sets no bias.
  bool keepLayer = false;
  // The draw order (+72) stored as `layerBase` itself, without the slot's adjustment.
  bool fixedLayer = false;
  // After the cost and the draw order: while the current action (slot 7) is `divertAction`, the
  // start runs the class's slot `divertSlot` in its place and answers what it answers (0: none).
  int32_t divertAction = 0;
  uint32_t divertSlot = 0;
  // The action flag (+232) left as it is.
  bool keepActionFlag = false;
  // The kind's own work once the start is done (its sounds too), handed `tailValue` (none: null).
  using Tail = void (*)(Guest g, GuestAddr fighter, int32_t value);
  Tail tail = nullptr;
  int32_t tailValue = 0;
};
// The start rows' fields, hooks and constants as the kinds' tables spell them:
// `{start::kVelX, Fixed16(3)}`.
namespace start {
using enum KindStartRow::Hooks;
using enum KindStartRow::Field;
inline constexpr int32_t kNoSound = KindStartRow::kNoSound;
inline constexpr uint32_t kCostGaugeMax = KindStartRow::kCostGaugeMax;
}  // namespace start
uint32_t RunKindStart(Guest g, GuestAddr fighter, const KindStartRow& row);

template <const auto& Rows, size_t I>
struct KindStart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr fighter) { return RunKindStart(g, fighter, Rows[I]); }
};

// The entries of a kind's start rows: each row with an address, at it.
template <const auto& Rows>
constexpr auto KindStartEntries() {
  return rex::PlacedRowEntries<KindStart, Rows>();
}

// The class-table rows of a kind's start rows: each row's slot answered by the row.
template <const auto& Rows>
constexpr auto KindStartSlots() {
  return []<size_t... I>(std::index_sequence<I...>) {
    static_assert(((Rows[I].slot != 0) && ...), "a start row of a class table names its slot");
    return std::array<rex::SlotRow, sizeof...(I)>{
        rex::SlotRow{Rows[I].slot, &rex::GuestEntry<&KindStart<Rows, I>::Run>, 0}...};
  }
  (std::make_index_sequence<std::size(Rows)>{});
}
// A class's own rows followed by its start rows, as one table of rows.
template <size_t A, size_t B>
constexpr std::array<rex::SlotRow, A + B> JoinSlotRows(const std::array<rex::SlotRow, A>& a,
                                                       const std::array<rex::SlotRow, B>& b) {
  std::array<rex::SlotRow, A + B> rows{};
  for (size_t i = 0; i < A; ++i) rows[i] = a[i];
  for (size_t i = 0; i < B; ++i) rows[A + i] = b[i];
  return rows;
}
// A derived class's rows over its base class's: its own rows, then every row of the base whose
// slot it does not answer itself. Each own row replaces one of the base's, so the rows are as many
// as the base's (an own row at a slot the base does not answer fails the build).
template <size_t A, size_t B>
constexpr std::array<rex::SlotRow, B> OverBaseRows(const std::array<rex::SlotRow, A>& own,
                                                   const std::array<rex::SlotRow, B>& base) {
  std::array<rex::SlotRow, B> rows{};
  size_t n = 0;
  for (const rex::SlotRow& row : own) {
    if (n == B) throw "more own rows than the base has";
    rows[n++] = row;
  }
  for (const rex::SlotRow& row : base) {
    bool replaced = false;
    for (const rex::SlotRow& mine : own) replaced |= mine.slot == row.slot;
    if (replaced) continue;
    if (n == B) throw "an own row answers a slot the base does not";
    rows[n++] = row;
  }
  if (n != B) throw "an own row answers a slot the base does not";
  return rows;
}
// True when no two rows name one slot and every slot is below `slots`.
constexpr bool DistinctSlots(std::span<const rex::SlotRow> rows, uint32_t slots) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].slot >= slots) return false;
    for (size_t j = 0; j < i; ++j) {
      if (rows[j].slot == rows[i].slot) return false;
    }
  }
  return true;
}

}  // namespace qf
