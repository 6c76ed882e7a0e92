/*
 * Builds the fighter objects of kinds 0 and 24 and runs the four special-input windows of kind 0
 * through their life. ArmSpecialWindow opens a window by code, UpdateTimersOrLinked steps the four
 * against the current input, and ReleaseSpecialMove walks the release table to start a special
 * move. ResetLinkedControlState closes them together. The kind 24 class adds no state: it runs the
 * kind 0 construction and then stores its own table.
 */
#include "quillfang_pch.h"

#include "fighters/kind00/fighter_kind00.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"

namespace qf {

namespace {

using K = FighterKind00;
using W = WindowRow;

// The slot numbers do not follow the command numbers: 35 leads to slot 259, 36 to 258, 37 to 257
// and 38 to 260. Change a pair here only together with the slot constants.
constexpr CommandRoute kKind00Routes[] = {
    {35, K::kSlotCommand35},
    {36, K::kSlotCommand36},
    {37, K::kSlotCommand37},
    {38, K::kSlotCommand38},
};

// Codes 100 to 105: window, mask (0x100 sets the window's flag 0x01, 0x200 its flag 0x02).
// clang-format off
constexpr auto kKind00Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, window1), .mask = 0x100},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, window1), .mask = 0x200},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, window2), .mask = 0x300},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, window3), .mask = 0x100},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(K, window3), .mask = 0x200},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, window4), .mask = 0x300},
});
// clang-format on
static_assert([] {
  // Holds the rows to the codes 100 to 105 in rising order, with no gap or repeat: the row at
  // index 3 has to carry 103.
  for (size_t i = 0; i < kKind00Arming.size(); ++i) {
    if (kKind00Arming[i].code != 100 + int32_t(i)) return false;
  }
  return kKind00Arming.size() == 6;
}());

// The windows in the order they are tried: 4 (facing turned to the opposite of its side), 1
// (facing from its side), 2 (facing from its side), 3 (facing kept). Windows 1 and 3 without a
// flag start nothing but still close and answer 1.
// clang-format off
constexpr auto kKind00Releases = std::to_array<WindowRow>({
    {.gate = 3, .member = offsetof(K, window4), .startBit1 = K::kSlotSpecial4, .startBit0 = K::kSlotSpecial4, .startNone = K::kSlotSpecial4,
     .restoreFacing = true, .invertFacing = true},
    {.gate = 0, .member = offsetof(K, window1), .startBit1 = K::kSlotSpecial1B, .startBit0 = K::kSlotSpecial1A, .restoreFacing = true},
    {.gate = 1, .member = offsetof(K, window2), .startBit1 = K::kSlotSpecial2, .startBit0 = K::kSlotSpecial2, .startNone = K::kSlotSpecial2,
     .restoreFacing = true},
    {.gate = 2, .member = offsetof(K, window3), .startBit1 = K::kSlotSpecial3B, .startBit0 = K::kSlotSpecial3A},
});
// clang-format on

}  // namespace

GuestAddr FighterKind00::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind00));
  // Comes after the clearing, which would otherwise wipe what the base writes, and before the
  // table store below, so that this class's table is the one left in the object's first word.
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  HandleConstructEmpty(g, AddrOf(fighter, &FighterKind00::glow));
  for (const Kind00WindowRow& w : kKind00Windows) ConstructTimer(g, fighter + w.offset, w.variant);
  return fighter;
}

void FighterKind00::Init(Guest g, GuestAddr fighter) {
  RunKindInit(g, fighter, kInit);
}

void FighterKind00::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind00Routes);
}

void FighterKind00::ArmSpecialWindow(Guest g, GuestAddr fighter, int32_t code, uint32_t side) {
  // Code 104, for example, finds window3 with mask 0x200; that sets flag 0x02, and the release
  // table then answers it with kSlotSpecial3B.
  ArmByCode(g, fighter, kKind00Arming, code, side);
}

void FighterKind00::ConfigureWindows(Guest g, GuestAddr fighter) {
  constexpr uint32_t kBothButtons = 1;  // the kind byte whose mask passes 0x100 and 0x200
  Fighter::SetSequence4And5Mode8(g, fighter);
  // Windows 2 and 4 are the ones armed with mask 0x300 and start the same move for either flag, so
  // they must accept both buttons. Windows 1 and 3 tell the buttons apart by code and are left
  // alone here.
  SetSequenceKindByte(g, AddrOf(fighter, &K::window2), kBothButtons);
  SetSequenceKindByte(g, AddrOf(fighter, &K::window4), kBothButtons);
}

void FighterKind00::ResetLinkedControlState(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  for (const Kind00WindowRow& w : kKind00Windows) SequenceTimerReset(g, fighter + w.offset);
}

void FighterKind00::UpdateTimersOrLinked(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // Read once, so that the four windows are stepped with the same input, step and gate.
  auto [input, step, gate] = MemberStepOf(g, fighter);
  for (const Kind00WindowRow& w : kKind00Windows) {
    StepSequenceRecordA(g, fighter + w.offset, input, step, gate);
  }
}

uint32_t FighterKind00::ReleaseSpecialMove(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind00Releases) ? 1 : 0;
}

uint32_t FighterKind00::RunStepUntilDone(Guest g, GuestAddr fighter) {
  uint32_t answer = 0;
  // An update that answers 0 has handed over to another action, so the step is run again within
  // the same call and the new action gets its first update without a lost tick.
  RepeatSlotUntilSet(g, fighter, kSlotStep, "FighterKind00::RunStepUntilDone", &answer);
  return answer;
}

GuestAddr FighterKind24::Construct(Guest g, GuestAddr fighter) {
  // The base answers the address it was given, so 0 comes back only for a fighter of 0, and then
  // no table is stored.
  if (FighterKind00::Construct(g, fighter) == 0) return 0;
  g.set_u32(fighter, kVTable);
  return fighter;
}

void FighterKind24::Init(Guest g, GuestAddr fighter) {
  RunKindInit(g, fighter, kInit);
}

GuestAddr ControllerKind01::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
