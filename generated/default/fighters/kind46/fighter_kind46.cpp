/*
 * Builds and sets up the fighter and its controller, sends four commands to the class's own
 * handlers, and runs three special-input windows. Construct makes the windows, ConfigureWindows
 * sets the kind byte of two, ArmSpecialWindow opens one by code, and UpdateTimersOrLinked steps
 * them all after the base's own timers. The construction must come first, since every other step
 * works on windows that already have their tables.
 */
#include "quillfang_pch.h"

#include "fighters/kind46/fighter_kind46.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/fighters/fighter_init.h"

namespace qf {

namespace {

using K = FighterKind46;

// Routes name slots of the class table, not functions. The slots don't follow the command numbers:
// 37 goes to slot 260 and 38 to 259.
constexpr CommandRoute kKind46Routes[] = {
    {35, K::kSlotCommand35},
    {36, K::kSlotCommand36},
    {37, K::kSlotCommand37},
    {38, K::kSlotCommand38},
};

// clang-format off
constexpr ArmingRow kKind46Arming[] = {
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, window1), .mask = 0x100},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, window1), .mask = 0x200},
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(K, window2), .mask = 0x400},
    {.code = 301, .member = ArmingRow::kTimer, .offset = offsetof(K, window3), .mask = 0x400},
};
// clang-format on

}  // namespace

GuestAddr FighterKind46::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind46));
  Fighter::Construct(g, fighter);
  // Stored after the base is built, so this kind's table is the one that stays in the first word.
  // The clearing above has to precede both, or it would wipe them.
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::window1), SequenceTimerVariantA::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::window2), SequenceTimerVariantB::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::window3), SequenceTimerVariantD::kVTable);
  return fighter;
}

void FighterKind46::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind46::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind46Routes);
}

// Codes 100 and 101 work on the same window 1, and only the mask, 0x100 or 0x200, tells them
// apart.
void FighterKind46::ArmSpecialWindow(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind46Arming, code, value);
}

void FighterKind46::ConfigureWindows(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::window2), kWindowKind);
  SetSequenceKindByte(g, AddrOf(fighter, &K::window3), kWindowKind);
}

void FighterKind46::UpdateTimersOrLinked(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  for (GuestAddr w :
       {AddrOf(fighter, &K::window1), AddrOf(fighter, &K::window2), AddrOf(fighter, &K::window3)}) {
    // Fetched again for each window, so a window is stepped with the fighter's state as the one
    // before left it.
    MemberStep s = MemberStepOf(g, fighter);
    StepSequenceRecordA(g, w, s.input, s.step, s.gate);
  }
}

void FighterKind46::CallSlot82(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotForwarded);
}

GuestAddr ControllerKind35::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
