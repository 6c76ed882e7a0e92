/*
 * Implements a fighter kind whose special is a timed charge followed by a homing flight. Code 100
 * arms a chord record, StepSequences advances it, and TryFollowUps starts the charge once the
 * record reports output. The start rows set commands 35 and 36, which DispatchCommand routes to
 * the two update steps. UpdateCharge counts down in the z acceleration and then starts the flight,
 * which reuses that field as its steering step. The flight chases the nearest opponent while
 * actionTimer is not negative, then heads back to the stage centre and finishes near the floor.
 */
#include "quillfang_pch.h"

#include "fighters/kind06/fighter_kind06.h"

#include <array>

#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::SubW;

namespace {

using Row = KindStartRow;
using K = FighterKind06;

constexpr int32_t kUnitScale = 256;
constexpr int32_t kSteer = 32768;         // 0.5 per frame on each axis
constexpr int32_t kSpeedLimit = 393216;   // 6.0
constexpr int32_t kHomeDepth = 6291456;   // 96.0
constexpr int32_t kLandMargin = 524288;   // 8.0 above the floor
constexpr int32_t kLeapHeight = 1048576;  // 16.0

// clang-format off
constexpr auto kKind06Starts = std::to_array<KindStartRow>({
    // accZ counts the charge's frames down from 64.
    {.name = "FighterKind06::StartCharge", .action = 216, .command = 35, .stores = {{{start::kAccZ, 64}}}, .sound = 117},
    {.name = "FighterKind06::StartHomingFlight", .action = 217, .command = 36,
     .stores = {{{start::kActionTick, 64}, {start::kVelY, -393216}, {start::kAccX, kSteer}, {start::kAccY, kSteer}, {start::kAccZ, kSteer}}}, .sound = 119,
     .sound2 = 880},
});
// clang-format on

// clang-format off
constexpr auto kKind06Arming = std::to_array<ArmingRow>({
    {.code = 100, .member = ArmingRow::kChordRecord, .offset = offsetof(K, callbackRecord), .mask = 0},
});
// clang-format on

// The kind's data record and table: image data at no known address, laid out zeroed once per run.
constexpr rex::DataBlock kKind06RecordBlock{.name = "Kind06Records",
                                            .bytes = 2 * sizeof(FighterKindRecord)};

// One axis steered toward the target: the step added below it while the speed is under the
// limit, taken away otherwise while above the negative limit (tested before the change).
void Steer(int32_t position, int32_t target, rex::be<int32_t>& v, int32_t step) {
  // The limit is tested before the step, so a speed that is no multiple of the step can pass it by
  // less than one step. With a step of 32768, going from -6.0 to 6.0 takes 24 calls. Equal
  // positions take the lower branch, so an axis on its target keeps swinging around it.
  int32_t now = v;
  if (position < target) {
    if (now < kSpeedLimit) v = AddW(now, step);
  } else if (now > -kSpeedLimit) {
    v = SubW(now, step);
  }
}

}  // namespace

// Both records share one block, the second starting right after the first. A zero block address
// yields an empty pair, so Init would then store zeros.
Kind06Records GetKind06Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = rex::DataBlockAddress(g, kKind06RecordBlock);
  if (!r) return {};
  return {r, r + n};
}

GuestAddr FighterKind06::Construct(Guest g, GuestAddr fighter) {
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::callbackRecord), 256, 512, 0);
  return fighter;
}

// Descriptor, animation table and scale are stored before InitFighterBase so that they are in
// place when it runs.
void FighterKind06::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  Kind06Records r = GetKind06Records(g);
  f.object.actor.descriptor = r.record;
  f.animations = r.table;
  f.object.body.scale = kUnitScale;
  InitFighterBase(g, fighter);
}

// Clears the chord record along with the base control state, so a half-entered or armed sequence
// does not outlive the reset.
void FighterKind06::ResetControlState(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  ClearSequenceWords(g, AddrOf(fighter, &K::callbackRecord));
}

// The numbers must match the command values in kKind06Starts; a start row whose command has no
// route here would not reach its update step.
uint32_t FighterKind06::DispatchCommand(Guest g, GuestAddr fighter) {
  static constexpr CommandRoute kRoutes[] = {{35, kSlotUpdateCharge},
                                             {36, kSlotUpdateHomingFlight}};
  return DispatchKindCommand(g, fighter, kRoutes);
}

void FighterKind06::RequestInputSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind06Arming, code, value);
}

// The base update runs first, and the input, step and gate are fetched after it, so the chord
// record is stepped with values from the current update.
void FighterKind06::StepSequences(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  auto [input, step, gate] = MemberStepOf(g, fighter);
  StepSequenceRecordC(g, AddrOf(fighter, &K::callbackRecord), input, step, gate);
}

// Needs both an open gate and a positive output count. The record is cleared once the charge has
// started, so one request does not start it again.
uint32_t FighterKind06::TryFollowUps(Guest g, GuestAddr fighter) {
  GuestAddr record = AddrOf(fighter, &K::callbackRecord);
  if (!GateOpen(g, fighter, 0) || g.ref<ChordRecord>(record).output.count <= 0) return 0;
  Slot(g, fighter, kSlotStartCharge);
  ClearSequenceWords(g, record);
  return 1;
}

uint32_t FighterKind06::StartCharge(Guest g, GuestAddr fighter) {
  return RunKindStart(g, fighter, RowNamed(kKind06Starts, "FighterKind06::StartCharge"));
}

// The row's stores replace all three accelerations. That matters for z, which UpdateCharge has
// left at -1 and which the flight needs as a steering step.
uint32_t FighterKind06::StartHomingFlight(Guest g, GuestAddr fighter) {
  return RunKindStart(g, fighter, RowNamed(kKind06Starts, "FighterKind06::StartHomingFlight"));
}

// Counts from 64 down through 0, giving 65 calls that return 1, with effects at 60, 40, 20 and 0.
// The next call finds -1, lifts the fighter and starts the flight.
uint32_t FighterKind06::UpdateCharge(Guest g, GuestAddr fighter) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  int32_t counter = b.acceleration[2];
  if (counter >= 0) {
    if (counter % 20 == 0) {
      CreateEffectC12(g, fighter, 0, 0, 0, b.scale / 2, b.drawLayer, uint8_t(1 - b.facing), 4);
    }
    BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    now.acceleration[2] = SubW(now.acceleration[2], 1);
    return 1;
  }
  // Height grows downward, so subtracting raises the fighter by 16.0 before the flight begins.
  b.position[1] = SubW(b.position[1], kLeapHeight);
  Slot(g, fighter, kSlotStartHomingFlight);
  return 0;
}

// Each step picks an aim point, moves by the present velocity, steers that velocity, then tests
// for landing. Moving comes before steering, so a change of speed shows in the position one step
// later.
uint32_t FighterKind06::UpdateHomingFlight(Guest g, GuestAddr fighter) {
  constexpr int16_t kTrailOrder = -20;
  Fighter& f = g.ref<Fighter>(fighter);
  // byte242 keeps the colour change to the first step; being raised here, it blocks the later
  // ones.
  if (f.object.actor.byte242 == 0) {
    Fighter::SetColourVectorsFromSetting(g, fighter, ColourFull(g), ColourNone(g), ColourNone(g),
                                         4);
    Fighter& now = g.ref<Fighter>(fighter);
    now.object.actor.byte242 = uint8_t(now.object.actor.byte242 + 1);
  }
  bool steer = true;
  int32_t tx = 0, ty = 0, tz = 0;
  if (g.ref<Fighter>(fighter).object.body.actionTimer >= 0) {
    GuestAddr target = FindNearestOpponent(g, fighter);
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    if (target) {
      const GameObject& t = g.ref<GameObject>(target);
      const BodyRecord& tb = t.body;
      int32_t p = IntFromMath2(g, AbsW(SubW(b.position[0], tb.position[0])),
                               AbsW(SubW(b.position[1], tb.position[1])));
      int32_t d = IntFromMath2(g, p, AbsW(SubW(b.position[2], tb.position[2])));
      // The target's height from its kind record; a target without one reads 0.
      GuestAddr record = t.actor.descriptor;
      int32_t h = record ? int32_t(g.ref<FighterKindRecord>(record).height) : 0;
      tx = tb.position[0];
      tz = tb.position[2];
      // Aims above the target by a quarter of the distance plus half its height, so the path sinks
      // as the gap closes. With d 400000 and h 200000 the aim is 200000 higher than the target's
      // position.
      ty = SubW(SubW(tb.position[1], d / 4), h / 2);
      // A stage event ends the chase early. This step still steers at the opponent, but the
      // landing test below already sees the negative timer; the return course starts on the next
      // step.
      if (GameStateView(g).stageEvent != 0) g.ref<Fighter>(fighter).object.body.actionTimer = -1;
    } else {
      // No opponent: no steering this step, and the return begins.
      steer = false;
      b.actionTimer = -1;
    }
  } else {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t c = g.ref<PlayWork>(GetPlayWork(g)).centreX;
    int32_t p = IntFromMath2(g, AbsW(SubW(b.position[0], c)), AbsW(b.position[1]));
    int32_t d = IntFromMath2(g, p, AbsW(SubW(b.position[2], kHomeDepth)));
    tx = c;
    // The same quarter-distance lift, measured from height zero: at a distance of 64.0 the aim is
    // 16.0 up, falling to nothing at the centre.
    ty = -(d / 4);
    tz = kHomeDepth;
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  for (int axis = 0; axis < 3; ++axis) {
    b.position[axis] = AddW(b.position[axis], b.velocity[axis]);
  }
  if (steer) {
    const std::array<int32_t, 3> target = {tx, ty, tz};
    for (int axis = 0; axis < 3; ++axis) {
      Steer(b.position[axis], target[axis], b.velocity[axis], b.acceleration[axis]);
    }
  }
  // Uses the velocity just steered; a speed of exactly zero counts as facing -x.
  b.facing = b.velocity[0] <= 0 ? 1 : 0;
  // familyWord serves as the floor height. With a floor of 0, any y above -524288 is low enough,
  // but the timer must also be negative, so a low pass during the chase does not end the flight.
  if (b.position[1] > SubW(int32_t(b.familyWord.get()), kLandMargin) && b.actionTimer < 0) {
    float none = ColourNone(g);
    Fighter::SetColourVectorsFromSetting(g, fighter, none, none, none, 16);
    // Steering only swings around the home depth, so it is set exactly before the action finishes.
    g.ref<Fighter>(fighter).object.body.position[2] = kHomeDepth;
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  if (SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
    // The fighter's emit block is reused between spawns, so it is reset before being filled.
    ResetTransformRecord(g, block);
    Fighter& now = g.ref<Fighter>(fighter);
    const BodyRecord& nb = now.object.body;
    TransformRecord& e = now.spawnParams;
    for (int axis = 0; axis < 3; ++axis) e.position[axis] = nb.position[axis];
    // One and a half times the body scale: 256 gives 384.
    e.extent = AddW(nb.scale, nb.scale / 2);
    e.displayParam = 0;
    e.spriteParam = 0;
    e.drawLayer = kTrailOrder;
    e.facing = nb.facing;
    SpawnEffectB07FromEmitter(g, block);
  }
  BodyRecord& end = g.ref<Fighter>(fighter).object.body;
  // Counted last, so a timer of 0 still gives a full chase step and the return starts on the
  // following one. The landing exit above skips this.
  end.actionTimer = int16_t(end.actionTimer - 1);
  return 1;
}

void FighterKind06::ForwardSlot73(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, kind_slot::kCommonHandlerA);
}

int32_t FighterKind06::GetValueMinus8(Guest, GuestAddr) {
  return -8;
}

float FighterKind06::GetFloatConstant(Guest g, GuestAddr) {
  return g.f32(addr::kKernelFactor);
}

}  // namespace qf
