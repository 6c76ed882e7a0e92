/*
 * Starts follow-up actions from the fighter's horizontal speed, its newly pressed buttons and its
 * armed input records. The three methods are separate entry points that meet only in the fighter's
 * own state. The two that report back return 1 for a start and 0 otherwise.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/input/sequence_records.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"

namespace qf {

namespace {

using K = FighterKind47;

// The armed records in order: A only under GameState option 0x80 and with button bit 0x02; B the
// chord record; C and D by button bit, their facing restored even when no bit starts one.
// clang-format off
constexpr auto kArmedRecords = std::to_array<WindowRow>({
    {.gate = 0, .member = offsetof(K, sequenceB),       .startBit1 = K::kSlotFollowUpRecordA, .needs = 0x02, .options = 0x80},
    {.gate = 1, .member = offsetof(K, counterRecord),   .startNone = K::kSlotFollowUpRecordB, .record = WindowRow::kChordRecord},
    {.gate = 2, .member = offsetof(K, sequenceC), .startBit1 = K::kSlotFollowUpC1, .startBit0 = K::kSlotFollowUpC0, .restoreFacing = true,
     .startBit2 = K::kSlotFollowUpC2},
    {.gate = 4, .member = offsetof(K, followUpWindowA), .startBit1 = K::kSlotFollowUpA2, .startBit0 = K::kSlotFollowUpA1, .restoreFacing = true},
});
// clang-format on
static_assert(K::kSlotFollowUpA1 == 277 && K::kSlotFollowUpA2 == 278);

}  // namespace

// An action other than 33 or 34 is left alone, and so is the one that already fits the speed. For
// example, a vx of -5.0 gives speed 5.0, so 33 becomes 34; exactly 4.0 counts as fast.
void FighterKind47::SwapSequence33And34BySpeed(Guest g, GuestAddr fighter) {
  constexpr int32_t kFast = rex::ppc::Fixed16(4);
  int32_t vx = g.ref<Fighter>(fighter).object.body.velocity[0];
  int32_t speed = vx < 0 ? rex::ppc::SubW(0, vx) : vx;
  int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
  int32_t from = speed < kFast ? 34 : 33;
  if (action != from) return;
  BeginAction(g, fighter);
  StartActionSlot(g, fighter, speed < kFast ? 33 : 34);
}

// The slots' answers are not used: a start is recognised by the command having left 26. The
// command should therefore be 26 on entry, since any other value makes a press count as a start
// even if the slot did nothing.
uint32_t FighterKind47::TryButtonFollowUps(Guest g, GuestAddr fighter) {
  constexpr uint8_t kIdleCommand = 26;
  auto command = [&] { return g.ref<Fighter>(fighter).object.actor.command; };
  uint32_t buttons = g.ref<Fighter>(fighter).input.pad.pressed;
  if (buttons & 0x100) {
    Slot(g, fighter, kSlotButtonFollowUp1);
    if (command() != kIdleCommand) return 1;
  }
  // Also reached when 0x100 was pressed but its slot left the command at 26; the pad is read
  // afresh after that call.
  if (g.ref<Fighter>(fighter).input.pad.pressed & 0x200) {
    Slot(g, fighter, kSlotButtonFollowUp2);
    return command() != kIdleCommand ? 1 : 0;
  }
  return 0;
}

uint32_t FighterKind47::TriggerArmedFollowUps(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kArmedRecords) ? 1 : 0;
}

}  // namespace qf
