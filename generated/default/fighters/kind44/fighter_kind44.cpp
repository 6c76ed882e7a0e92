/*
 * Builds and initialises the kind-44 fighter and connects its extra input window to the shared
 * helpers. SetSequenceModes gives the window its kind byte, ArmSequence arms it on a request,
 * UpdateTimersOrLinked steps it, and ReleaseWindowMove spends it on a move. The constant tables at
 * the top carry the class's routes, codes and slots.
 */
#include "quillfang_pch.h"

#include "fighters/kind44/fighter_kind44.h"

#include <cstring>

#include "core/image_constants.h"
#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/fighters/fighter_init.h"

namespace qf {

namespace {

using K = FighterKind44;

constexpr CommandRoute kKind44Routes[] = {
    {35, K::kSlotCommand35},
    {36, K::kSlotCommand36},
    {37, K::kSlotCommand37},
};

// Code 300 takes effect only after SetSequenceModes has put kind byte 3 on the window.
constexpr ArmingRow kKind44Arming[] = {
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(K, window), .mask = 1024},
};

// The window's move, whatever the window's flags, with the facing it stored.
// clang-format off
constexpr WindowRow kWindowMove[] = {
    {.gate = 0, .member = offsetof(K, window), .startBit1 = K::kSlotWindowMove, .startBit0 = K::kSlotWindowMove, .startNone = K::kSlotWindowMove,
     .restoreFacing = true},
};
// clang-format on

}  // namespace

GuestAddr FighterKind44::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind44));
  // Runs after the clearing, which would otherwise wipe what the base builds; the class table
  // follows, so this class's table is the one that stays.
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::window), SequenceTimerVariantF::kVTable);
  return fighter;
}

void FighterKind44::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  // The factor's raw bits, as the image holds them.
  g.set_u32(AddrOf(fighter, &Fighter::viewScale), g.u32(kKindViewFactor));
  f.object.actor.descriptor = kKindRecord;
  f.object.body.scale = kScale;
  f.animations = kAnimationTable;
  // Comes last, so the base set-up finds the descriptor, scale and animation table already stored.
  InitFighterBase(g, fighter);
}

void FighterKind44::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind44Routes);
}

void FighterKind44::ArmSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind44Arming, code, value);
}

void FighterKind44::SetSequenceModes(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::window), kWindowKind);
}

float FighterKind44::ReturnFloatConstant(Guest g, GuestAddr) {
  return g.f32(addr::kFloat8200F544);
}

void FighterKind44::UpdateTimersOrLinked(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // The step values are taken after the base update, and the window is stepped once per call.
  MemberStep s = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::window), s.input, s.step, s.gate);
}

uint32_t FighterKind44::ReleaseWindowMove(Guest g, GuestAddr fighter) {
  // The row names slot 260 for every start case, so the flags cannot change which move comes out.
  return TryWindowRows(g, fighter, kWindowMove) ? 1 : 0;
}

GuestAddr ControllerKind30::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
