/*
 * Arms the kind-2 fighter's input records by code, advances them with the current input, and turns
 * a completed one into the start of a new action. RequestInputSequence arms, StepSequences
 * advances, and TryFollowUps and TryLateFollowUp consume, resetting a timer once it has been used.
 * The armed state lives in the fighter's four timers and three press records, so the arming rows,
 * the stepping list and the consumers have to agree on the members. The fan special and the slam
 * are per-tick handlers that run beside this.
 */
#include "quillfang_pch.h"

#include <array>

#include "core/handles/handle.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/guest_addresses.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind02;
using A = ArmingRow;

// clang-format off
constexpr auto kKind02Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = A::kTimer, .offset = offsetof(K, seqTimer1), .mask = 256},
    {.code = 101, .member = A::kTimer, .offset = offsetof(K, seqTimer1), .mask = 512},
    {.code = 102, .member = A::kTimer, .offset = offsetof(K, seqTimer2), .mask = 256},
    {.code = 103, .member = A::kTimer, .offset = offsetof(K, seqTimer2), .mask = 512},
    {.code = 104, .member = A::kPressRecord, .offset = offsetof(K, seqRecord1), .mask = 0, .ruledOffset = offsetof(K, seqRecord2)},
    {.code = 200, .member = A::kTimer, .offset = offsetof(K, seqTimer3), .mask = 256},
    {.code = 201, .member = A::kTimer, .offset = offsetof(K, seqTimer3), .mask = 512},
    {.code = 202, .member = A::kPressRecord, .offset = offsetof(K, seqRecord3), .mask = 0},
    // The one member whose kind byte (3) takes mask 1024; the late follow-up consumes it at gate 6.
    {.code = 300, .member = A::kTimer, .offset = offsetof(K, seqTimer4), .mask = 1024},
});
// clang-format on
static_assert(kKind02Arming.size() == 9);

// Gives a live reference into guest memory, so a caller that starts an action and then reads the
// timer sees whatever the start left in it.
SequenceTimer& Timer(Guest g, GuestAddr f, size_t offset) {
  return g.ref<SequenceTimer>(f + offset);
}
// A count of zero or below means that there is nothing to consume.
bool Open(const SequenceTimer& t) {
  return t.output.count > 0;
}

// The fan: up to seven shots, 72.0 ahead and 56.0 up at scale 1.0.
constexpr FanRow kKind02Fan = {.divisor = 8, .limit = 56, .ahead = 288, .up = 224};

// Facing 0 gives -1 and facing 1 gives 1. Points ahead are found by subtracting this factor, so
// facing 0 looks toward increasing x.
int32_t Dir(const Fighter& f) {
  return 2 * int32_t(int8_t(f.object.body.facing)) - 1;
}

}  // namespace

// The code selects a row of kKind02Arming: code 101, for example, arms seqTimer1 with mask 512.
// Code 104 names two records, the same pair that TryFollowUps passes on for the high jump.
void FighterKind02::RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind02Arming, code, value);
}

// The base timers run first, then one input, step and gate triple is fetched and shared by the
// seven members. Timers go through the A stepper and press records through the B stepper, so a new
// member must be added with the stepper for its type.
void FighterKind02::StepSequences(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordA(g, AddrOf(fighter, &K::seqTimer1), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::seqTimer2), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::seqRecord1), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::seqRecord2), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::seqTimer3), input, step, gate);
  StepSequenceRecordB(g, AddrOf(fighter, &K::seqRecord3), input, step, gate);
  StepSequenceRecordA(g, AddrOf(fighter, &K::seqTimer4), input, step, gate);
}

// Tests the high jump at gate 1, then seqTimer1 at gate 0, then seqTimer2 at gate 2, and returns
// at the first match, so one call starts at most one follow-up. The result is 1 when a match was
// consumed and 0 when none was waiting.
uint32_t FighterKind02::TryFollowUps(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  constexpr RecordFollowUpRow kHighJump = {.gate = 1,
                                           .record = offsetof(K, seqRecord1),
                                           .ruledRecord = offsetof(K, seqRecord2),
                                           .start = kSlotStartHighJump};
  if (TryRecordFollowUp(g, fighter, kHighJump)) return 1;
  if (GateOpen(g, fighter, 0) && Open(Timer(g, fighter, offsetof(K, seqTimer1)))) {
    const SequenceTimer& t = Timer(g, fighter, offsetof(K, seqTimer1));
    // Bit 1 is tested first, so dash B wins when both bits are set. With neither bit set no dash
    // starts, yet the timer is still consumed and the call returns 1.
    if (t.buttonFlags & 2) {
      Slot(g, fighter, kSlotStartDashB);
    } else if (t.buttonFlags & 1) {
      Slot(g, fighter, kSlotStartDashA);
    }
    // Written after the start slot so that the timer's side has the last word over the facing, and
    // read before the timer is reset.
    f.object.body.facing = Timer(g, fighter, offsetof(K, seqTimer1)).outputSide;
    SequenceTimerReset(g, AddrOf(fighter, &K::seqTimer1));
    return 1;
  }
  if (GateOpen(g, fighter, 2) && Open(Timer(g, fighter, offsetof(K, seqTimer2)))) {
    const SequenceTimer& t = Timer(g, fighter, offsetof(K, seqTimer2));
    if (t.buttonFlags & 2) {
      Slot(g, fighter, kSlotStartLowJump);
    } else if (t.buttonFlags & 1) {
      Slot(g, fighter, kSlotStartAction220);
    }
    // This branch leaves the facing alone, unlike the dashes above and the late follow-up.
    SequenceTimerReset(g, AddrOf(fighter, &K::seqTimer2));
    return 1;
  }
  return 0;
}

uint32_t FighterKind02::TryLateFollowUp(Guest g, GuestAddr fighter) {
  if (GateOpen(g, fighter, 6) && Open(Timer(g, fighter, offsetof(K, seqTimer4)))) {
    Slot(g, fighter, kSlotStartAction225);
    g.ref<Fighter>(fighter).object.body.facing =
        Timer(g, fighter, offsetof(K, seqTimer4)).outputSide;
    SequenceTimerReset(g, AddrOf(fighter, &K::seqTimer4));
    return 1;
  }
  // The rule flag moves the special from button bit 0x400 to 0x800; the other bit is ignored.
  uint32_t button = GameRuleFlagActive(g) ? 0x800u : 0x400u;
  if (SlotByte(g, fighter, kind_slot::kSpecialGate) &&
      (g.ref<Fighter>(fighter).input.pad.pressed & button) != 0) {
    Slot(g, fighter, kind_slot::kSpecialEntry);
    // Read again after the entry slot has run. At scaleY 256 the product is 4,194,304, so the
    // effect call receives -64.0 in 16.16.
    int32_t sy = g.ref<Fighter>(fighter).object.body.scaleY;
    CreateEffectC31(g, fighter, 0, SubW(0, MulW(sy, 16384)), 0, 1);
    return 1;
  }
  return 0;
}

uint32_t FighterKind02::HandleFanSpecial(Guest g, GuestAddr fighter) {
  return RunFanSpecial(g, fighter, kKind02Fan);
}

// Frame 0 creates the attack object and colours the fighter; frame 2 carries the fall, the debris
// and the landing. The result is 0 when StepOrEnd reports the end and 1 otherwise, including on
// the landing tick.
uint32_t FighterKind02::HandleSlam(Guest g, GuestAddr fighter) {
  constexpr int32_t kGuardValue = 88;
  constexpr uint32_t kSlamSignal = 22;
  constexpr int32_t kLandSound = 23, kDustSound = 28;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  // The new-frame test limits this to the first tick of frame 0, so a frame held for several ticks
  // does not create further attack objects.
  if (frame == 0 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    GuestAddr object = CreateAttackObject33(g, fighter, fighter, kGuardValue);
    if (object) TagAttackObject(g, fighter, object);
    HandleRelease(g, AddrOf(AddrOf(fighter, &GameObject::actor), &ActorRecord::handles), object);
    Fighter::SetColourVectorsFromSetting(g, fighter, ColourFull(g), ColourNone(g), ColourNone(g),
                                         4);
    Slot(g, fighter, kind_slot::kSignalAttack, kSlamSignal);
  }
  // There is no new-frame test here: the fall has to advance on each tick that the animation stays
  // on frame 2.
  if (CurrentAnimationFrame(g, fighter) == 2) {
    Fighter& f = g.ref<Fighter>(fighter);
    BodyRecord& b = f.object.body;
    MoveForward(g, fighter, b.velocity[0]);
    b.position[1] = AddW(b.position[1], b.velocity[1]);
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    TransformRecord& e = f.spawnParams;
    // Taken after the move, and as unsigned words so that the offset sums wrap instead of
    // overflowing a signed integer. The landing effects reuse x but take their height from the
    // clamped body position.
    uint32_t x = uint32_t(b.position[0].get()), y = uint32_t(b.position[1].get());
    uint32_t dsx = uint32_t(Dir(f)) * uint32_t(b.scaleX.get());
    uint32_t sy = uint32_t(b.scaleY.get());
    // The timer rises by one per frame-2 tick, so a count that starts at 0 throws debris on ticks
    // 0, 3, 6 and so on.
    if (b.actionTimer % 3 == 0) {
      ResetTransformRecord(g, block);
      e.facing = b.facing;
      e.displayParam = 0;
      e.spriteParam = 0;
      e.position[2] = b.position[2];
      e.extent = int32_t(2u * uint32_t(b.scale.get()));
      e.drawLayer = int16_t(b.drawLayer + 1);
      // At scale 256 a factor of 2048 is 8.0 in 16.16. The four points are therefore 72.0 ahead at
      // body height, 24.0 ahead and 64.0 up, directly 64.0 up, and 8.0 behind and 40.0 up.
      const std::array<std::array<uint32_t, 2>, 4> debris = {{
          {x - dsx * 9u * 2048u, y},
          {x - dsx * 3u * 2048u, y - sy * 16384u},
          {x, y - sy * 16384u},
          {x + dsx * 2048u, y - 5u * sy * 2048u},
      }};
      for (const auto& p : debris) {
        e.position[0] = int32_t(p[0]);
        e.position[1] = int32_t(p[1]);
        SpawnEffectB07FromEmitter(g, block);
      }
    }
    int32_t ground = int32_t(b.familyWord.get());
    // Larger y is lower, so at or past the ground value counts as landed. The clamp comes first so
    // that the impact slot and the dust work from ground height.
    if (b.position[1] >= ground) {
      b.position[1] = ground;
      Slot(g, fighter, kind_slot::kLandWithImpact, 3);
      Fighter::SetColourVectorsFromSetting(g, fighter, ColourNone(g), ColourNone(g), ColourNone(g),
                                           30);
      TriggerSoundEffect(g, kLandSound, 0);
      ResetTransformRecord(g, block);
      e.velocity[0] = 49152;
      e.velocity[1] = 49152;
      e.extent = int32_t(2u * uint32_t(b.scale.get()));
      e.displayParam = 0;
      e.spriteParam = 0;
      e.position[2] = b.position[2];
      e.drawLayer = b.drawLayer;
      e.facing = b.facing;
      e.position[1] = b.position[1];
      // Three effects at 8.0 ahead and three at 64.0 ahead, at scale 256.
      for (uint32_t step : {2048u, 16384u}) {
        for (int i = 0; i < 3; ++i) {
          e.position[0] = int32_t(x - dsx * step);
          SpawnEffectB06FromEmitter(g, block);
        }
      }
      TriggerSoundEffect(g, kDustSound, 0);
    }
    b.actionTimer = int16_t(b.actionTimer + 1);
  }
  return 1;
}

}  // namespace qf
