// Kind 48's construction, set-up and reset, its per-frame update and move request, the jump arcs,
// the group-4 branch and the vanishing action.
#include "quillfang_pch.h"

#include <cstring>

#include "core/maths/vector_routines.h"
#include "fighters/kind48/fighter_kind48.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/actions/fixed_starts.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/free_ring_and_flash.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;
using K = FighterKind48;

namespace {

// The arc's fall step and its landing: 1 while still above the floor, else on the floor with
// slot 64 and 0.
uint32_t ArcToFloor(Guest g, GuestAddr fighter) {
  FallStep(g, fighter);
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const int32_t floor = int32_t(b.familyWord.get());
  // Y grows downwards, so a smaller value is higher; touching the floor level exactly already
  // counts as landing.
  if (b.position[1] < floor) return 1;
  b.position[1] = floor;
  Slot(g, fighter, kind_slot::kFinishAction);
  return 0;
}

}  // namespace

GuestAddr FighterKind48::Construct(Guest g, GuestAddr fighter) {
  // Has to come first, because it wipes the whole block, including the base and all five members
  // that the calls below fill in.
  std::memset(g.host(fighter), 0, sizeof(K));
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::timerA), SequenceTimerVariantA::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::timerB), SequenceTimerVariantC::kVTable);
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::record), 256, 512, 0);
  ConstructTimer(g, AddrOf(fighter, &K::timerC), SequenceTimerVariantD::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::timerD), SequenceTimerVariantF::kVTable);
  return fighter;
}

void FighterKind48::Initialise(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  // The two records and the scale are in place before InitFighterBase runs; keep that call last.
  f.object.actor.descriptor = kKindRecord;
  f.animations = kSecondRecord;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind48::ResetMembers(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::timerA));
  SequenceTimerReset(g, AddrOf(fighter, &K::timerB));
  // The chord record is no SequenceTimer and has its own clearing routine, just as it has its own
  // step routine in UpdateFrame.
  ClearSequenceWords(g, AddrOf(fighter, &K::record));
  SequenceTimerReset(g, AddrOf(fighter, &K::timerC));
  SequenceTimerReset(g, AddrOf(fighter, &K::timerD));
}

uint32_t FighterKind48::StepJumpArc(Guest g, GuestAddr fighter) {
  constexpr int32_t kArcStep = 3;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Frames 0 to 2 only play the animation: the answer is 1, but neither speed nor position changes
  // yet.
  if (CurrentAnimationFrame(g, fighter) < kArcStep) return 1;
  return ArcToFloor(g, fighter);
}

uint32_t FighterKind48::BranchOnGroup4(Guest g, GuestAddr fighter) {
  // The slot's own answer is passed on here, whereas CheckInputTrigger ignores it and answers 1.
  if (GateOpen(g, fighter, kSpecialGate)) return Slot(g, fighter, kSlotSpecial);
  return RunFixedStart(g, fighter, kFixedStartRows[kFixedStart178Row]);
}

void FighterKind48::UpdateFrame(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  // The step values are read anew for each member.
  auto step = [&](auto routine, GuestAddr member) {
    auto [input, active, gate] = MemberStepOf(g, fighter);
    routine(g, member, input, active, gate);
  };
  step(StepSequenceRecordA, AddrOf(fighter, &K::timerA));
  step(StepSequenceRecordA, AddrOf(fighter, &K::timerB));
  step(StepSequenceRecordC, AddrOf(fighter, &K::record));
  step(StepSequenceRecordA, AddrOf(fighter, &K::timerC));
  step(StepSequenceRecordA, AddrOf(fighter, &K::timerD));
}

void FighterKind48::RequestMove(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  // The table turns the code into a member and a mask: 101 arms timer A with 512, while 106 and
  // 107 both arm timer C, with 512 and 4096.
  ArmByCode(g, fighter, kKind48Arming, code, value);
}

namespace {

// The burst of the vanishing: two sounds, the pillar on the floor (no owner), the blast that
// follows the fighter, the screen's flash, and the action's tick counter restarted.
void VanishBurst(Guest g, GuestAddr fighter) {
  constexpr int32_t kSoundBurst = 38;
  constexpr int32_t kSoundVanish = 1051;
  constexpr int16_t kLayerBelow = -20;
  constexpr int32_t kBlastDrop = Fixed16(-50);
  // Both effects below are described in this one block inside the fighter, so the first must be
  // created before the block is refilled for the second.
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  TriggerSoundEffect(g, kSoundBurst, 0);
  TriggerSoundEffect(g, kSoundVanish, 0);
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    t.drawLayer = kLayerBelow;
    t.halves108[0] = 128;
    t.defaultSound = 1;
    t.offset[0] = int32_t(b.position[0]);
    // The height is the floor level and not the body's own y, so the pillar stands on the floor
    // even if the fighter is above it.
    t.offset[1] = int32_t(b.familyWord.get());
    t.offset[2] = int32_t(b.position[2]);
    t.extent = MulW(uint32_t(b.scale.get()), 4);
  }
  CreateEffectC13(g, 0, block);
  {
    TransformRecord& t = FreshSpawnParams(g, fighter);
    // This effect has the fighter as its owner, so its offset is relative to the fighter, unlike
    // the pillar's, which is a world position.
    t.offset[1] = kBlastDrop;
    t.halves108[1] = 4;
    t.halves108[0] = 90;
    t.halves108[2] = 180;
    t.offset[0] = 0;
  }
  CreateEffectC38(g, fighter, block);
  RequestGlobalEffect260(g);
  // StepVanish reads this counter right after the burst. With it at 0, both remainder tests there
  // pass, so the first flash and the first ring come on the same tick as the burst.
  ClearStepCounter(g, fighter);
}

// One ring at a random angle and distance around the fighter's feet: d = 16384 / n for n drawn
// 1 to 64, the sine and cosine divided by d.
void VanishRing(Guest g, GuestAddr fighter) {
  const int32_t angle = RandomBelow(g, 1023);
  const int32_t s = int16_t(SinFromTable(g, angle));
  const int32_t c = int16_t(CosFromTable(g, angle));
  const int32_t n = RandomBelow(g, 64) + 1;
  // With n from 1 to 64, d runs from 16384 down to 256 and is never 0, so the divisions below are
  // sound. A larger n gives a smaller d and so a wider ring distance.
  const int32_t d = DivS32(16384, n);
  const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const int32_t size = b.scale;
  // The quotient is a whole number, and scale (256 for 1.0) times 256 turns it into 16.16. A sine
  // value of 16384 with n = 64 gives 64, or 64.0 units at scale 1.0; 8192 with n = 1 truncates to
  // 0, leaving x unchanged.
  const int32_t x = AddW(b.position[0], MulW(MulW(DivS32(s, d), size), 256));
  const int32_t z = SubW(b.position[2], MulW(MulW(DivS32(c, d), size), 256));
  CreateEffectC32(g, x, b.position[1], z);
}

}  // namespace

uint32_t FighterKind48::StepVanish(Guest g, GuestAddr fighter) {
  constexpr int32_t kBoltStep = 4;
  constexpr int32_t kShrinkStep = 5;
  constexpr uint32_t kBoltUp = 20480;  // 80.0 at scale 1.0
  constexpr uint32_t kBoltSpread = 4;
  constexpr uint32_t kBoltKind = 1;
  constexpr int32_t kFlashEvery = 20;
  constexpr int32_t kRingEvery = 4;
  constexpr uint8_t kEndCommand = 1;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    g.ref<Fighter>(fighter).object.finished = 1;
    ResetForAction(g, fighter, true);
    StartActionSlot(g, fighter, 0);
    // Written after the reset and the action start, so that this command value is the one that
    // remains whatever those two calls store.
    g.ref<Fighter>(fighter).object.actor.command = kEndCommand;
    return 1;
  }
  // There is no new-frame test here, so a pair of bolts is created on every tick that frame 4 is
  // showing. Both bolts of a pair share one index, drawn from 1 to 6.
  if (CurrentAnimationFrame(g, fighter) == kBoltStep) {
    const int32_t index = RandomBelow(g, 6) + 1;
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    const int32_t x = b.position[0], y = b.position[1], z = b.position[2];
    // Y grows downwards, so subtracting puts the top above the fighter. A scaleY of 256 gives 256
    // * 20480 = 5242880, which is 80.0; half that scale gives 40.0.
    const int32_t top = SubW(y, MulW(uint32_t(b.scaleY.get()), kBoltUp));
    for (int pair = 0; pair < 2; ++pair) {
      CreateEffectC49(g, x, top, z, x, y, z, kBoltSpread, kBoltKind, index);
    }
  }
  if (CurrentAnimationFrame(g, fighter) == kShrinkStep) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // Applied on every tick of frame 5, so the fighter grows narrower and taller the longer the
    // frame lasts: ten ticks change the factors by -20 and +20.
    b.scaleFactorX = SubW(b.scaleFactorX, 2);
    b.scaleFactorY = AddW(b.scaleFactorY, 2);
    // The burst has to precede the two counter tests, because it restarts the count they use. From
    // there flashes fall on counts 0, 20, 40 and rings on 0, 4, 8, for as long as frame 5 lasts.
    if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) VanishBurst(g, fighter);
    const Fighter& f = g.ref<Fighter>(fighter);
    if (RemS32(f.stepCounter.count, kFlashEvery) == 0) {
      const BodyRecord& a = f.object.body;
      CreateEffectC12(g, fighter, 0, 0, 0, MulW(uint32_t(a.scale.get()), 2), a.drawLayer, a.facing,
                      1);
    }
    if (RemS32(g.ref<Fighter>(fighter).stepCounter.count, kRingEvery) == 0) {
      VanishRing(g, fighter);
    }
  }
  return 1;
}

uint32_t FighterKind48::StepJumpArcWithFollowUp(Guest g, GuestAddr fighter) {
  constexpr int32_t kButtonsFrom = 5;
  constexpr uint32_t kFollowUpButtons = 0x1300;
  Slot(g, fighter, kind_slot::kStepAnimation);
  const Fighter& f = g.ref<Fighter>(fighter);
  // Any one of the bits 0x1000, 0x200 and 0x100 is enough. The test precedes the arc, so on the
  // tick of the follow-up the fighter takes no fall step and cannot land; before count 5 the
  // buttons are ignored and the arc simply runs on.
  if (f.stepCounter.count >= kButtonsFrom && (f.input.pad.pressed & kFollowUpButtons) != 0) {
    Slot(g, fighter, kind_slot::kFinishActionAirborne);
    return 0;
  }
  return ArcToFloor(g, fighter);
}

}  // namespace qf
