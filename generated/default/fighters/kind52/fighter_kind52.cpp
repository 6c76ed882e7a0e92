/*
 * Builds, resets and steps the input-sequence members of one fighter class, routes its commands
 * and events, and runs its own actions. Six timers and two latch records recognise inputs; they
 * are constructed once, stepped together with one shared input, and reset as a group. The
 * special-move methods differ only in the table they hand to a common search. The longest action
 * is a two-hit attack kept as a small state machine, whose helpers fill the spawn record and place
 * sparks. Heights grow downward, positions are 16.16 fixed point and a scale of 256 means 1.0.
 */
#include "quillfang_pch.h"

#include "fighters/kind52/fighter_kind52.h"

#include <cstring>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::RemS32;
using rex::ppc::SubW;
using K = FighterKind52;

GuestAddr FighterKind52::Construct(Guest g, GuestAddr fighter) {
  // The whole object is cleared before the base constructor runs; clearing later would wipe what
  // the base has set up. The class's own vtable is written after the base constructor for the same
  // reason.
  std::memset(g.host(fighter), 0, sizeof(K));
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  HandleConstructEmpty(g, AddrOf(fighter, &K::handle));
  // One construct function serves the six timers, and the vtable passed in selects the variant. A
  // member added here also has to be added to StepSequenceMembers and ResetMembers.
  ConstructTimer(g, AddrOf(fighter, &K::specialTimer0), SequenceTimerVariantA::kVTable);
  SequenceInit(g, AddrOf(fighter, &K::specialRecordL), 8, 4);
  SequenceInit(g, AddrOf(fighter, &K::specialRecordR), 4, 4);
  ConstructTimer(g, AddrOf(fighter, &K::specialTimer1), SequenceTimerVariantB::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::specialTimer3), SequenceTimerVariantH::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::specialTimer2), SequenceTimerVariantKind52::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::groupTimer7), SequenceTimerVariantD::kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::groupTimer6), SequenceTimerVariantB::kVTable);
  return fighter;
}

namespace {

constexpr CommandRoute kKind52Routes[] = {
    {35, K::kSlotCommand35}, {36, K::kSlotCommand36}, {37, K::kSlotCommand37},
    {39, K::kSlotCommand39}, {40, K::kSlotCommand40}, {41, K::kSlotCommand41},
    {42, K::kSlotCommand42}, {43, K::kSlotCommand43},
};
// Catches a missing, repeated or misplaced route at compile time. Slot 257 sets bit 0 and slot 264
// bit 7, so eight different slots give 0xFF. After command 37 the expected number 38 is raised to
// 39, and after 43 it stands at 44.
static_assert([] {
  // Commands 35 to 43 but 38 (the base's), in order; the own slots 257 to 264 each once.
  uint32_t seen = 0;
  uint8_t next = 35;
  for (const CommandRoute& r : kKind52Routes) {
    if (next == 38) ++next;
    if (r.command != next++) return false;
    seen |= 1u << (r.slot - kind_slot::kFirstOwn);
  }
  return seen == 0xFF && next == 44;
}());

}  // namespace

void FighterKind52::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind52Routes);
}

void FighterKind52::OnSequenceEvent(Guest g, GuestAddr fighter, int32_t event, uint32_t value) {
  constexpr int32_t kEvent500 = 500;
  // The arming table has first call on an event. Event 500 reaches its slot only if the table did
  // not take it, and other events are dropped.
  if (ArmByCode(g, fighter, kKind52Arming, event, value)) return;
  if (event == kEvent500) Slot(g, fighter, kSlotEvent500);
}

// The base's timers go first. Input, step and gate are fetched once, so the eight members see the
// same values within a tick. Timers use the A stepper and the two latch records the B stepper; the
// two are not interchangeable.
void FighterKind52::StepSequenceMembers(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::specialTimer0), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::specialRecordL), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::specialRecordR), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::specialTimer1), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::specialTimer3), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::specialTimer2), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::groupTimer7), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::groupTimer6), input, step, gate);
}

// Turns the search's yes or no into the 1 or 0 that the caller gets. The air and B variants below
// work the same way with their own tables.
uint32_t FighterKind52::TryGroundSpecial(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind52GroundSpecials) ? 1 : 0;
}

uint32_t FighterKind52::TryAirSpecial(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind52AirSpecials) ? 1 : 0;
}

// The base sets up its own sequences first; then only the two group timers get kind 3, and the
// special timers keep theirs.
void FighterKind52::SetSequenceKinds(Guest g, GuestAddr fighter) {
  constexpr uint32_t kWideKind = 3;
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetSequenceKindByte(g, AddrOf(fighter, &K::groupTimer7), kWideKind);
  SetSequenceKindByte(g, AddrOf(fighter, &K::groupTimer6), kWideKind);
}

void FighterKind52::ForwardToSlot81(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotForwardC);
}

// Puts the sequence members back without constructing them again, so vtables are not rewritten
// here. The latch records need their own init call, and the handle is left alone.
void FighterKind52::ResetMembers(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::specialTimer0));
  LatchRecordInit(g, AddrOf(fighter, &K::specialRecordL));
  LatchRecordInit(g, AddrOf(fighter, &K::specialRecordR));
  SequenceTimerReset(g, AddrOf(fighter, &K::specialTimer1));
  SequenceTimerReset(g, AddrOf(fighter, &K::specialTimer3));
  SequenceTimerReset(g, AddrOf(fighter, &K::specialTimer2));
  SequenceTimerReset(g, AddrOf(fighter, &K::groupTimer7));
  SequenceTimerReset(g, AddrOf(fighter, &K::groupTimer6));
}

uint32_t FighterKind52::TryStartSpecialMoveB(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kKind52SpecialMoves) ? 1 : 0;
}

void FighterKind52::ForwardToSlot77(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotForwardA);
}

void FighterKind52::ForwardToSlot74(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kSlotForwardB);
}

uint32_t FighterKind52::StepSteeredFlight(Guest g, GuestAddr fighter) {
  return RunSteeredHover(g, fighter, 2);
}

uint32_t FighterKind52::StepJumpLanding(Guest g, GuestAddr fighter) {
  constexpr int32_t kStillSteps = 4;
  Slot(g, fighter, kind_slot::kStepAnimation);
  // The order of the tests matters: LeapFallAndLand runs only while byte242 is 0 and the animation
  // is past frame 4, so there is no fall before that. While it returns true the end of the
  // animation is not looked at.
  if (g.ref<Fighter>(fighter).object.actor.byte242 == 0 &&
      CurrentAnimationFrame(g, fighter) > kStillSteps && LeapFallAndLand(g, fighter)) {
    return 1;
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

namespace {

// d * s56 shifted left: the first hit's and the winding-up sparks' x offset (<< 11, 8.0 behind the
// fighter at scale 1.0) and the second hit's (<< 13, 32.0 in front), in wrapping arithmetic.
int32_t Across(const BodyRecord& b, uint32_t shift) {
  // Facing 0 gives -1 and facing 1 gives +1, which points behind the fighter. With facing 0 and
  // scaleX 256, a shift of 11 gives -8.0 to add, and a shift of 13 gives -32.0, which callers
  // subtract to land in front.
  const int32_t d = 2 * int32_t(b.facing) - 1;
  return int32_t(uint32_t(MulW(b.scaleX, d)) << shift);
}
// Subtracts because up is the smaller value. With scaleY 256 and 27136 units the product is
// 6946816, or 106.0 in 16.16.
int32_t Up(const BodyRecord& b, uint32_t units) {
  return SubW(b.position[1], MulW(uint32_t(b.scaleY.get()), units));
}

constexpr uint32_t kFirstUp = 27136;   // 106.0 at scale 1.0
constexpr uint32_t kSecondUp = 19456;  // 76.0

// A blade's record: the body scale and sixteen times the size byte wide.
TransformRecord& BladeRecord(Guest g, GuestAddr fighter, int16_t value108, int32_t value64) {
  // Leaves position[0] and position[1] to the caller, which must set both before creating the
  // attack object. A scale of 256 and a size byte of 3 give an extent of 256 + 48 = 304.
  TransformRecord& t = FreshSpawnParams(g, fighter);
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  t.displayParam = 1;
  t.spriteParam = 1;
  t.extent = AddW(b.scale, int16_t(16 * f.object.actor.stats[2]));
  t.halves108[0] = value108;
  t.param64 = value64;
  t.float68 = g.f32(addr::kCoordLow);
  t.position[2] = int32_t(b.position[2]);
  return t;
}

// A spark at (x, y, z): the body scale, a draw below 32 and four times the size byte wide, four
// layers above the fighter.
void Spark(Guest g, GuestAddr fighter, int32_t x, int32_t y) {
  constexpr int32_t kSparkVariant = 1;
  // The draw is 0 to 31, so with scale 256 and size byte 3 the extent varies from 268 to 299.
  const int32_t r = int16_t(RandomBelow(g, 32));
  const Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  const int32_t extent = AddW(AddW(b.scale, r), int16_t(4 * f.object.actor.stats[2]));
  SpawnEffectB28At(g, x, y, b.position[2], extent, b.drawLayer + 4, kSparkVariant);
}

// A spark every eighth frame of the counter +78 up to `last`; the counter counts on. 1.
uint32_t SparkFrame(Guest g, GuestAddr fighter, int16_t last, int32_t x, int32_t y) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  // With `last` 15 the sparks come at counts 0 and 8; with 31 they come at 0, 8, 16 and 24. The
  // caller must zero the counter on entering its state.
  if (b.actionTimer <= last && RemS32(b.actionTimer, 8) == 0) Spark(g, fighter, x, y);
  b.actionTimer = int16_t(g.ref<Fighter>(fighter).object.body.actionTimer + 1);
  return 1;
}

}  // namespace

// State 0 starts the animation, state 1 waits for frame 1 and makes the first hit, state 2 sparks
// until the second hit at frame 4, and state 3 sparks until the animation ends. The latch keeps
// the state between ticks, and Advance moves it on.
uint32_t FighterKind52::StepTwoStageAttack(Guest g, GuestAddr fighter) {
  constexpr int32_t kFirstStep = 1;
  constexpr int32_t kSecondStep = 4;
  constexpr int32_t kSoundFirst = 32;
  constexpr int32_t kHeldValue = 54;
  constexpr uint32_t kSecondSignal = 40;
  const GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ActionLatch l = CommitActionLatch(g, fighter);
  switch (l.state) {
    case 0:
      // Of the four states, only this one calls the animation slot directly; the later ones just
      // read the frame.
      Slot(g, fighter, kind_slot::kStepAnimation);
      return l.Advance();
    case 1: {
      if (CurrentAnimationFrame(g, fighter) < kFirstStep) return 1;
      TransformRecord& t = BladeRecord(g, fighter, 16, 0);
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      // The first hit sits 106.0 up and 8.0 behind at scale 1.0, the same point state 2 uses for
      // its sparks.
      t.position[1] = Up(b, kFirstUp);
      t.position[0] = AddW(b.position[0], Across(b, 11));
      CreateAttackObject08(g, fighter, block);
      TriggerSoundEffect(g, kSoundFirst, 0);
      HoldAttackObject34(g, fighter, kHeldValue, 0);
      const float none = g.f32(addr::kCoordLow), full = g.f32(addr::kCoordHigh);
      Fighter::SetColourVectorsFromSetting(g, fighter, none, none, full, 4);
      Slot(g, fighter, kind_slot::kAttackEventA);
      return l.Advance();
    }
    case 2: {
      // The spark counter is shared with state 3, so both states restart it on entry.
      if (l.entered) g.ref<Fighter>(fighter).object.body.actionTimer = 0;
      // Tested with "at least", so a skipped frame cannot lose the hit. The tick of the hit makes
      // no spark.
      if (CurrentAnimationFrame(g, fighter) >= kSecondStep) {
        TransformRecord& t = BladeRecord(g, fighter, 32, 256);
        const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
        t.position[1] = Up(b, kSecondUp);
        t.position[0] = SubW(b.position[0], Across(b, 13));
        CreateAttackObject08(g, fighter, block);
        Slot(g, fighter, kind_slot::kSignalAttack, kSecondSignal);
        return l.Advance();
      }
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      return SparkFrame(g, fighter, 15, AddW(b.position[0], Across(b, 11)), Up(b, kFirstUp));
    }
    case 3: {
      if (l.entered) {
        const float none = g.f32(addr::kCoordLow);
        // Sets the third colour value, raised at the first hit, back to the low one.
        Fighter::SetColourVectorsFromSetting(g, fighter, none, none, none, 30);
        g.ref<Fighter>(fighter).object.body.actionTimer = 0;
      }
      if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
        // This attack ends through EndByGauge instead of the plain end slot that StepJumpLanding
        // uses.
        EndByGauge(g, fighter);
        return 0;
      }
      const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
      return SparkFrame(g, fighter, 31, SubW(b.position[0], Across(b, 13)), Up(b, kSecondUp));
    }
    default:
      return 1;
  }
}

// Shares its helper with kind 51's hand-over; only the row differs, here naming kind 53 with
// controller 44.
uint32_t FighterKind52::StepTransformIntoKind53(Guest g, GuestAddr fighter) {
  constexpr HandOverStepRow kRow{
      .next = {.kind = 53, .controller = 44, .sequence = 1, .command = 1},
      .startSound = 617,
      .pillarSound = 618,
      .blastDrop = Fixed16(-77)};
  return RunHandOverStep(g, fighter, AddrOf(fighter, &K::handle), kRow);
}

}  // namespace qf
