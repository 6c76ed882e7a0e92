#include "quillfang_pch.h"

#include <array>

#include "core/input/sequence_records.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

using K = FighterKind47;
using Row = KindStartRow;

// The seven starts at their own addresses, in address order. The three gated ones pay gauge B (the
// ratio form under the profile option; command 40's ratio form only checks); the three of the
// second half play their second sound for every kind byte but 47.
// clang-format off
constexpr auto kKind47AddressedStarts = std::to_array<KindStartRow>({
    {.name = "FighterKind47::StartCommand37", .hooks = start::kAfterOnly, .action = 160, .command = 37,
     .stores = {{{start::kActionParam, 0}}}, .cost = 32, .ratio = K::kRatioA, .address = K::StartCommand37Address},
    {.name = "FighterKind47::StartCommand40", .hooks = start::kAfterOnly, .action = 163, .command = 40,
     .stores = {{{start::kActionParam, 0}, {start::kVelXAhead, Fixed16(32)}, {start::kVelYAtGround, 0}, {start::kVelZAtZ, 0}}}, .cost = 16, .ratio = K::kRatioB,
     .ratioCheck = true, .address = K::StartCommand40Address},
    {.name = "FighterKind47::StartCommand45", .action = 223, .command = 45,
     .stores = {{{start::kActionParam, 0}, {start::kActionTick, 0}}}, .cost = 16, .ratio = K::kRatioA, .address = K::StartCommand45Address},
    {.name = "FighterKind47::StartCommand48", .action = 218, .command = 48, .stores = {{{start::kVelX, Fixed16(8)}, {start::kActionParam, 0}}}, .sound = 1122,
     .soundKind = K::kKind, .soundElse = 1142, .address = K::StartCommand48Address},
    {.name = "FighterKind47::StartCommand47A", .action = 216, .command = 47,
     .stores = {{{start::kAccX, 1}, {start::kActionParam, 0}}}, .sound = 1118, .soundKind = K::kKind, .soundElse = 1137, .address = K::StartCommand47AAddress},
    {.name = "FighterKind47::StartCommand47B", .action = 216, .command = 47,
     .stores = {{{start::kAccX, 2}, {start::kActionParam, 0}}}, .sound = 1118, .soundKind = K::kKind, .soundElse = 1137, .address = K::StartCommand47BAddress},
    {.name = "FighterKind47::StartCommand50", .action = 224, .command = 50,
     .stores = {{{start::kVelX, Fixed16(2)}, {start::kVelY, Fixed16(12)}, {start::kActionParam, 0}}}, .sound = 1120, .soundKind = K::kKind, .soundElse = 1138,
     .address = K::StartCommand50Address},
});
// clang-format on
static_assert(kKind47AddressedStarts.size() == 7);
static_assert([] {
  GuestAddr last = 0;
  for (size_t i = 0; i < kKind47AddressedStarts.size(); ++i) {
    const KindStartRow& r = kKind47AddressedStarts[i];
    // Address order; all open at 16 and clear the motion words; the first three are gated and
    // silent, the last four free with a sound by kind.
    if (r.address <= last || r.layerBase != 16 || !r.clear) return false;
    if ((r.cost != 0) != (i < 3) || (r.soundKind != 0) != (i >= 3)) return false;
    last = r.address;
  }
  return true;
}());

uint32_t Start(Guest g, GuestAddr fighter, size_t row) {
  return RunKindStart(g, fighter, kKind47AddressedStarts[row]);
}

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

uint32_t FighterKind47::StartCommand37(Guest g, GuestAddr fighter) {
  return Start(g, fighter, 0);
}
uint32_t FighterKind47::StartCommand40(Guest g, GuestAddr fighter) {
  return Start(g, fighter, 1);
}
uint32_t FighterKind47::StartCommand45(Guest g, GuestAddr fighter) {
  return Start(g, fighter, 2);
}
uint32_t FighterKind47::StartCommand48(Guest g, GuestAddr fighter) {
  return Start(g, fighter, 3);
}
uint32_t FighterKind47::StartCommand47A(Guest g, GuestAddr fighter) {
  return Start(g, fighter, 4);
}
uint32_t FighterKind47::StartCommand47B(Guest g, GuestAddr fighter) {
  return Start(g, fighter, 5);
}
uint32_t FighterKind47::StartCommand50(Guest g, GuestAddr fighter) {
  return Start(g, fighter, 6);
}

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

uint32_t FighterKind47::TryButtonFollowUps(Guest g, GuestAddr fighter) {
  constexpr uint8_t kIdleCommand = 26;
  auto command = [&] { return g.ref<Fighter>(fighter).object.actor.command; };
  uint32_t buttons = g.ref<Fighter>(fighter).input.pad.pressed;
  if (buttons & 0x100) {
    Slot(g, fighter, kSlotButtonFollowUp1);
    if (command() != kIdleCommand) return 1;
  }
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
