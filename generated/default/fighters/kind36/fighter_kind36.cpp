/*
 * Runs the parts of fighter kind 36 that its row tables don't cover: a step that ties a sound cue
 * to action 16, the per-tick jump arc and the teardown. Command 35 travels from the dispatch
 * through slot 257 to the jump. The cue slot is filled by the step and emptied by the step or by
 * the destructor.
 */
#include "quillfang_pch.h"

#include "fighters/kind36/fighter_kind36.h"

#include "core/shared/deleting_destructor.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

namespace {

constexpr CommandRoute kKind36Commands[] = {
    {FighterKind36::kJumpCommand, FighterKind36::kSlotJump}};

}  // namespace

GuestAddr FighterKind36::Construct(Guest g, GuestAddr fighter) {
  return RunKindConstruct(g, fighter,
                          RowNamed(kKind36Constructors, "FighterKind36::FighterKind36"));
}

void FighterKind36::Init(Guest g, GuestAddr fighter) {
  RunKindInit(g, fighter, RowNamed(kKind36Inits, "FighterKind36::Init"));
}

void FighterKind36::RunStepWithCue(Guest g, GuestAddr fighter) {
  RepeatSlotUntilSet(g, fighter, kind_slot::kDispatchCommand, "FighterKind36's step");
  GuestAddr cue = AddrOf(fighter, &FighterKind36::cue);
  // The action is asked for after the dispatch, which may have changed it, and once more below for
  // the stop.
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) == kCueAction &&
      FirstTickOf(g, fighter, kCueStep)) {
    TriggerSoundEffect(g, kCueSound, cue);
  }
  // Runs on each step outside action 16, so however the action was left, the sound ends with the
  // next step.
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kCueAction) {
    CueStopAndRelease(g, cue);
  }
}

void FighterKind36::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind36Commands);
}

uint32_t FighterKind36::JumpTick(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  MoveForward(g, fighter, b.velocity[0]);
  // Y grows downward and the speed changes before the move. The low jump starts at -3.0 with 0.25
  // added per tick, so its first move is -2.75.
  b.velocity[1] = rex::ppc::AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = rex::ppc::AddW(b.position[1], b.velocity[1]);
  // Touching the ground exactly is not yet a landing. A low jump begun at ground height is back
  // there on tick 23 and lands on tick 24, 3.0 below it.
  if (b.position[1] > int32_t(b.familyWord.get())) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  return 1;
}

void FighterKind36::Destruct(Guest g, GuestAddr fighter) {
  // The cue goes first, while the Fighter part it sits behind is still whole.
  CueStopAndReleaseB(g, AddrOf(fighter, &FighterKind36::cue));
  Fighter::Destruct(g, fighter);
}

GuestAddr FighterKind36::DeletingDestructor(Guest g, GuestAddr fighter, uint32_t flags) {
  return DeleteThrough<&FighterKind36::Destruct>(g, fighter, flags);
}

}  // namespace qf
