// Kind 27's command dispatch, its action steps, its per-frame update and its special-move check.
#include "quillfang_pch.h"

#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

namespace {

using K = FighterKind27;

BodyRecord& BodyOf(Guest g, GuestAddr f) {
  return g.ref<Fighter>(f).object.body;
}

// The fall of the steps: vy += ay, y += vy; true once y has reached the floor.
bool FallToFloor(Guest g, GuestAddr f) {
  // Velocity changes before position, so the new speed already counts in this step: from vy = 0
  // with ay = 0x5000, y moves by 0x5000, then by 0xA000. y grows downward, and it is not clamped
  // to the floor here.
  BodyRecord& b = BodyOf(g, f);
  b.velocity[1] = AddW(b.velocity[1], b.acceleration[1]);
  b.position[1] = AddW(b.position[1], b.velocity[1]);
  return b.position[1] >= int32_t(b.familyWord.get());
}

// The landing through the landing test: its two follow-ups and the landing count raised.
void LandIfAllowed(Guest g, GuestAddr f) {
  // A refusal leaves byte242 at 0, so the arc steps stay in their falling branch and ask again on
  // the next update.
  if (!SlotByte(g, f, kind_slot::kCheckLanding)) return;
  Slot(g, f, kind_slot::kLand);
  Slot(g, f, kind_slot::kAfterLand);
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  // Both callers get here only with byte242 at 0, so this makes it 1 and closes their falling
  // branch.
  a.byte242 = uint8_t(a.byte242 + 1);
}

// The end of a landed action: the action ended, the landed bits and their hook.
bool EndLanded(Guest g, GuestAddr f) {
  if (!SlotByte(g, f, kind_slot::kAnimationFinished)) return false;
  Slot(g, f, kind_slot::kEndAction);
  // Set after the action has ended and before the hook, so the hook runs with the landed bits in
  // place.
  g.ref<Fighter>(f).object.actor.byte233 = K::kLandedEndBits;
  Slot(g, f, K::kSlotLandedEnd);
  return true;
}

bool EndTest(Guest g, GuestAddr f) {
  if (!SlotByte(g, f, kind_slot::kAnimationFinished)) return false;
  Slot(g, f, kind_slot::kEndAction);
  return true;
}

// The check after member 0: members 4, 5, 1, 2 and 3 by their move groups. Member 1 needs bit 0
// (skipped without it); member 3 needs bit 1 and, being last, leaves the check with 0 without it.
// clang-format off
constexpr WindowRow kKind27Releases[] = {
    {.gate = 4, .member = Kind27Member(4), .startBit1 = K::kSlotSpecialT4Bit1, .startBit0 = K::kSlotSpecialT4Bit0},
    {.gate = 5, .member = Kind27Member(5), .startBit1 = K::kSlotSpecialT5, .startBit0 = K::kSlotSpecialT5, .startNone = K::kSlotSpecialT5,
     .restoreFacing = true},
    {.gate = 0, .member = Kind27Member(1), .startBit1 = K::kSlotSpecialT1, .startBit0 = K::kSlotSpecialT1, .startNone = K::kSlotSpecialT1,
     .restoreFacing = true, .needs = 1},
    {.gate = 3, .member = Kind27Member(2), .startBit1 = K::kSlotSpecialT2Bit1, .startBit0 = K::kSlotSpecialT2Bit0},
    {.gate = 1, .member = Kind27Member(3), .startBit1 = K::kSlotSpecialT3, .startBit0 = K::kSlotSpecialT3, .startNone = K::kSlotSpecialT3,
     .restoreFacing = true, .needs = 2},
};
// clang-format on

// Member 0's move: the facing it recorded, then its grab box in list 5 (taller under the option).
bool ReleaseMember0(Guest g, GuestAddr f) {
  // A closed gate or an empty output returns before anything is written, so a recorded input stays
  // in the member for a later check.
  constexpr uint32_t kGroup = 6;
  if (!GateOpen(g, f, kGroup)) return false;
  SequenceTimer& t = g.ref<FighterKind27>(f).members[0];
  if (t.output.count <= 0) return false;
  BodyOf(g, f).facing = t.outputSide;
  RegisterKind27GrabBox(g, f);
  // The reset comes last because the facing is taken from the timer's outputSide; it also uses up
  // the input, so the grab is not repeated from the same record.
  SequenceTimerReset(g, f + Kind27Member(0));
  return true;
}

}  // namespace

// Shared by member 0 here and by kind 28's chordA. The rule flag changes only the y values: offset
// -32 and size 32 with it, -56 and 8 without; x and z are the same either way.
void RegisterKind27GrabBox(Guest g, GuestAddr fighter) {
  constexpr uint8_t kGrabberReaction = 186;
  constexpr uint8_t kGrabbedReaction = 26;
  bool ruled = GameRuleFlagActive(g);
  // The 24 bytes hold three slots of 8, each with three 16-bit values and 2 bytes to spare. The
  // addresses are good only while the frame is in scope, so the box is registered before the
  // function returns.
  rex::GuestStackFrame frame(g, 24);
  GuestAddr offset = frame.addr(), size = offset + 8, third = offset + 16;
  Set3Shorts(g, offset, 24, ruled ? -32 : -56, 0);
  Set3Shorts(g, size, 24, ruled ? 32 : 8, 16);
  Set3Shorts(g, third, 32, 0, 0);
  RegisterFighterBoxList5(g, fighter, offset, size, kGrabberReaction, kGrabbedReaction, third);
}

void FighterKind27::UpdateFrame(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  for (size_t i = 0; i < kMembers; ++i) {
    MemberStep s = MemberStepOf(g, fighter);
    StepSequenceRecordA(g, fighter + Kind27Member(i), s.input, s.step, s.gate);
  }
}

// Member 0 has priority: when its grab is released, the rows are not looked at in this call and
// the other members keep what they recorded.
uint32_t FighterKind27::TryStartSpecialMove(Guest g, GuestAddr fighter) {
  if (ReleaseMember0(g, fighter)) return 1;
  return TryWindowRows(g, fighter, kKind27Releases) ? 1 : 0;
}

void FighterKind27::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  // The first numbers run from 35 to 43 without a gap, but the second do not follow their order
  // (35 goes with 258, 36 with 262), so the pairs must be listed and cannot be computed from an
  // offset.
  static constexpr CommandRoute kRoutes[] = {
      {35, 258}, {36, 262}, {37, 261}, {38, 259}, {39, 263},
      {40, 260}, {41, 265}, {42, 264}, {43, 257},
  };
  ForwardKindCommand(ctx, base, kRoutes);
}

// byte242 is the phase: 0 while falling, 1 once landed. Returns 1 while the action goes on and 0
// when the landed animation has finished.
uint32_t FighterKind27::StepLeapWithLandingDust(Guest g, GuestAddr fighter) {
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0) {
    FallStep(g, fighter);
    BodyRecord& b = BodyOf(g, fighter);
    if (b.position[1] >= int32_t(b.familyWord.get())) {
      // Puts the fighter exactly on the floor before the cue and the dust, which is spawned at the
      // body's position.
      b.position[1] = int32_t(b.familyWord.get());
      Slot(g, fighter, kSlotLandingCue, uint32_t(kLandingCue));
      ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
      // Leaving phase 0 keeps the cue, the dust and the sound to one time per landing.
      a.byte242 = uint8_t(a.byte242 + 1);
      const BodyRecord& l = BodyOf(g, fighter);
      SpawnEffectB01Trio(g, l.position[0], l.position[1], l.position[2], l.scale,
                         uint32_t(int32_t(l.drawLayer)));
      TriggerSoundEffect(g, kLandingSound, 0);
    }
  }
  // A separate test and not an else, so the update that lands also takes the first animation step
  // of the landed phase.
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 1) {
    Slot(g, fighter, kind_slot::kStepAnimation);
    if (EndLanded(g, fighter)) return 0;
  }
  return 1;
}

uint32_t FighterKind27::StepLungeAndReturn(Guest g, GuestAddr fighter) {
  constexpr int32_t kLunge = Fixed16(10);
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  // Moves 10.0 forward on each update in frames 0 and 1, rests in frame 2 and moves 10.0 back on
  // each update in frame 3. With one update per frame that is +10, +10, 0, -10, which ends 10.0
  // ahead.
  if (CurrentAnimationFrame(g, fighter) < 2) MoveForward(g, fighter, kLunge);
  if (CurrentAnimationFrame(g, fighter) == 3) MoveForward(g, fighter, -kLunge);
  return 1;
}

uint32_t FighterKind27::StepSlideFirstFrames(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  // velocity[0] is not changed here, so the slide keeps one speed through frames 0 to 2 and then
  // stops.
  if (CurrentAnimationFrame(g, fighter) < 3)
    MoveForward(g, fighter, BodyOf(g, fighter).velocity[0]);
  return 1;
}

uint32_t FighterKind27::StepSlideMidFrames(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  // The same slide for frames 1 to 4; frame 0 stands still.
  if (CurrentAnimationFrame(g, fighter) > 0 && CurrentAnimationFrame(g, fighter) < 5) {
    MoveForward(g, fighter, BodyOf(g, fighter).velocity[0]);
  }
  return 1;
}

uint32_t FighterKind27::StepArcWithLanding(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Frame 0 is a wind-up on the spot: no movement, no fall and no end test.
  if (CurrentAnimationFrame(g, fighter) == 0) return 1;
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0) {
    MoveForward(g, fighter, BodyOf(g, fighter).velocity[0]);
    if (FallToFloor(g, fighter)) LandIfAllowed(g, fighter);
  }
  // The order of the two tests matters, since EndLanded ends the action itself: an animation that
  // finishes in the air must not end it before the landing.
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 1 && EndLanded(g, fighter)) return 0;
  return 1;
}

uint32_t FighterKind27::StepBrakingArc(Guest g, GuestAddr fighter) {
  constexpr int32_t kFallGravity = 0x5000;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0 && CurrentAnimationFrame(g, fighter) > 2) {
    BodyRecord& b = BodyOf(g, fighter);
    // A negative vy means rising. Forward movement happens only in this branch, so from the top of
    // the arc the fighter drops straight down.
    if (b.velocity[1] < 0) {
      // The brake adds acceleration[0] until the speed is no longer positive: 0x30000 with
      // -0x10000 gives 0x20000, 0x10000, 0, and then stays at 0.
      b.velocity[0] = b.velocity[0] > 0 ? AddW(b.velocity[0], b.acceleration[0]) : 0;
      MoveForward(g, fighter, b.velocity[0]);
    } else {
      // Set before FallToFloor, so it already counts in this update: 0x5000 is 0.3125 in 16.16,
      // added to vy on each falling step.
      b.acceleration[1] = kFallGravity;
    }
    if (FallToFloor(g, fighter)) LandIfAllowed(g, fighter);
  }
  // Unlike StepArcWithLanding, this does not ask for a landing: the action ends with its
  // animation, whatever byte242 holds.
  if (EndTest(g, fighter)) return 0;
  return 1;
}

}  // namespace qf
