/*
 * Drives a flying creature through three modes, each marked by the actor's command: free flight,
 * homing and riding. DispatchCommand routes the command to its update slot, and each update either
 * stays in its mode or calls the start slot of the next one. The homing button leaves flight;
 * UpdateHoming then searches for a target every frame, and on contact Catch swaps the target for a
 * new fighter before riding starts. Riding follows whatever handle384 holds and falls back to
 * flight when that ends. Catch and UpdateRiding share that handle and teamB.
 */
#include "quillfang_pch.h"

#include "fighters/kind22/fighter_kind22.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "fighters/kind_shapes/flight_axis.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AbsW;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr CommandRoute kKind22Routes[] = {
    {kKind22FlightCommand, kind22_slot::kUpdateFlight},
    {kKind22HomingCommand, kind22_slot::kUpdateHoming},
    {kKind22RidingCommand, kind22_slot::kUpdateRiding},
};

// The sequences of flight and homing by |velocity x|: fast above 3.0, middle above 1.0.
constexpr int32_t kFast = Fixed16(3), kMiddle = Fixed16(1);
constexpr int32_t kFlightFast = 23, kFlightMiddle = 22, kFlightSlow = 16;
constexpr int32_t kHomingFast = 162, kHomingMiddle = 161, kHomingSlow = 160;
// Both limits are strict. A velocity of -2.5 has speed 2.5, above 1.0 but not above 3.0, so it
// gets the middle sequence; exactly 3.0 is still middle and exactly 1.0 is slow.
int32_t BySpeed(int32_t vx, int32_t fast, int32_t middle, int32_t slow) {
  const int32_t s = AbsW(vx);
  return s > kFast ? fast : s > kMiddle ? middle : slow;
}

// The flight box: y not above -384.0, z within -256.0 .. 1024.0, y not below the floor.
constexpr int32_t kFlightTop = -Fixed16(384);
constexpr int32_t kFlightNear = -Fixed16(256);
constexpr int32_t kFlightFar = Fixed16(1024);

constexpr int32_t kSearchSum = 3 * Fixed16(640);  // 1920.0
constexpr int32_t kCatchRange = Fixed16(16);
constexpr int32_t kHomingLimit = Fixed16(6);

// A fighter without a kind record answers 0, which is not among the capturable species, so it
// can't become a target.
int16_t Species(Guest g, GuestAddr fighter) {
  GuestAddr record = g.ref<Fighter>(fighter).object.actor.descriptor;
  return record ? int16_t(g.ref<FighterKindRecord>(record).kindCode) : int16_t(0);
}

bool Capturable(int16_t species) {
  for (int16_t s : FighterKind22::kCapturableSpecies) {
    if (s == species) return true;
  }
  return false;
}

// The sum of the axis distances, not the straight line: offsets of 3, 4 and 0 give 7, where the
// straight line would be 5.
int32_t DistanceSum(const BodyRecord& a, const BodyRecord& b) {
  int32_t d = 0;
  for (int axis = 0; axis < 3; ++axis) {
    d = AddW(d, AbsW(SubW(a.position[axis], b.position[axis])));
  }
  return d;
}

// The catch: the caught fighter finished and replaced, in its slot and place, by a kind-21
// fighter under controller kind 19 with a quarter of its maximum gauge A; the creature takes over
// its team and holds it in +384.
void Catch(Guest g, GuestAddr fighter, GuestAddr caught) {
  Fighter& self = g.ref<Fighter>(fighter);
  self.object.actor.bytes249[1] = 0;  // +250
  // The handle is given the caught fighter, not the replacement spawned below.
  HandleRelease(g, AddrOf(fighter, &Fighter::handle384), caught);
  GameObject& t = g.ref<Fighter>(caught).object;
  self.object.actor.teamB = t.actor.teamB;
  t.finished = 1;
  // The gauge share and the spawn values are copied to locals before the spawn, because the new
  // fighter goes into the same slot. A maximum of 1000 gives a gauge of 250.
  const int16_t gauge = int16_t(DivS32(t.actor.gaugeAMax, 4));
  const uint8_t slot = t.actor.slot;
  const int16_t spawn_value = t.body.spawnValue;
  const uint8_t level = t.actor.level;
  const int32_t x = t.body.position[0], z = t.body.position[2];
  GuestAddr next;
  {
    // The spawn record lives on the guest stack until the closing brace, so SpawnFighter has to
    // run inside this block. Clearing it first keeps old stack contents out of the fields that
    // aren't set here.
    rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
    ClearSpawnRecord(g, frame.addr());
    SpawnRecord& r = g.ref<SpawnRecord>(frame.addr());
    r.level = level;
    r.controller = FighterKind22::kCaughtController;
    r.flags = 0;
    r.spawnValue = spawn_value;
    next = SpawnFighter(g, frame.addr(), FighterKind22::kCaughtKind, slot, x, z);
  }
  // By now the target is finished and its team taken over, so a failed spawn undoes nothing and
  // the caller goes on to riding either way.
  if (next) {
    CreateAttachedDisplayKind2(g, next);
    GameObject& n = g.ref<Fighter>(next).object;
    n.actor.gaugeA = gauge;
    n.small.boxLists = 255;
    n.actor.areaFlags = 0;
    Slot(g, next, FighterKind22::kSlotCaughtStart);
  } else {
    REX_LOG_ONCE(rex::WorldLog(), warn,
                 "the kind-21 fighter of a capture could not be spawned; the catch stands");
  }
}

}  // namespace

void FighterKind22::ForwardSlot149(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, 149);
}
void FighterKind22::ForwardSlot150(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, 150);
}
void FighterKind22::ForwardSlot153(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, 153);
}
void FighterKind22::ForwardSlot154(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, 154);
}

void FighterKind22::ResetBase(Guest g, GuestAddr fighter) {
  InitFighterBase(g, fighter);
}

void FighterKind22::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind22Routes);
}

uint32_t FighterKind22::UpdateFlight(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  const uint32_t input = f.input.pad.held;
  // The velocities are stepped first, so the sequence, the facing and the move below all use this
  // frame's speed. On y the act bit takes the place that left has on x, opposite down.
  b.velocity[0] =
      StepFlightAxis(b.velocity[0], input, Fighter::kInputLeft, Fighter::kInputRight).speed;
  b.velocity[1] =
      StepFlightAxis(b.velocity[1], input, Fighter::kInputAct, Fighter::kInputDown).speed;
  b.velocity[2] =
      StepFlightAxis(b.velocity[2], input, Fighter::kInputDepthNear, Fighter::kInputDepthFar).speed;
  Slot(g, fighter, kind_slot::kRequestAction,
       uint32_t(BySpeed(b.velocity[0], kFlightFast, kFlightMiddle, kFlightSlow)));
  b.facing = b.velocity[0] < 0 ? 1 : 0;
  for (int axis = 0; axis < 3; ++axis) {
    b.position[axis] = AddW(b.position[axis], b.velocity[axis]);
  }
  // Y grows downward, so the top is the smallest value: from -380.0 a velocity of -6.0 gives
  // -386.0, which is put back to -384.0. The limits correct the position and leave the velocity as
  // it is; x has no limit here.
  if (b.position[1] < kFlightTop) b.position[1] = kFlightTop;
  if (b.position[2] < kFlightNear) b.position[2] = kFlightNear;
  if (b.position[2] > kFlightFar) b.position[2] = kFlightFar;
  const int32_t floor = int32_t(b.familyWord.get());
  if (b.position[1] >= floor) b.position[1] = floor;
  return 1;
}

uint32_t FighterKind22::EnsureFlight(Guest g, GuestAddr fighter) {
  // The start clears velocity x and y, so running it on a creature already in flight would stop it
  // in mid-air.
  if (g.ref<Fighter>(fighter).object.actor.command == kKind22FlightCommand) return 0;
  Slot(g, fighter, kind22_slot::kStartFlight);
  return 1;
}

uint32_t FighterKind22::OnButtonInput(Guest g, GuestAddr fighter) {
  // Reads the pressed word, while steering reads the held one. No target is looked for here;
  // without one, the first UpdateHoming returns to flight.
  if ((g.ref<Fighter>(fighter).input.pad.pressed & kHomingBit) == 0) return 0;
  Slot(g, fighter, kind22_slot::kStartHoming);
  return 1;
}

GuestAddr FighterKind22::FindCaptureTarget(Guest g, GuestAddr fighter) {
  const GameObject& self = g.ref<Fighter>(fighter).object;
  GuestAddr best = 0;
  // Starting from the limit lets one comparison serve as both range test and nearest test; a sum
  // of exactly 1920.0 is refused.
  int32_t best_sum = kSearchSum;
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    GuestAddr f = SlotFighter(g, slot);
    if (!f) continue;
    const GameObject& o = g.ref<Fighter>(f).object;
    // The team test also leaves out the creature itself, since it shares its own team.
    if (o.actor.team == self.actor.team || o.actor.team == Fighter::kNoTeam) continue;
    if (!Capturable(Species(g, f))) continue;
    if (int32_t(Slot(g, f, kind_slot::kCurrentAction)) != kCapturableAction) continue;
    const int32_t d = DistanceSum(self.body, o.body);
    if (d < best_sum) {
      best = f;
      best_sum = d;
    }
  }
  return best;
}

uint32_t FighterKind22::UpdateHoming(Guest g, GuestAddr fighter) {
  // The target is looked up again every frame, so it can change on the way, and homing ends as
  // soon as no fighter passes the search.
  GuestAddr target = FindCaptureTarget(g, fighter);
  if (!target) {
    Slot(g, fighter, kind22_slot::kStartFlight);
    return 0;
  }
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  const BodyRecord& t = g.ref<Fighter>(target).object.body;
  bool caught = true;
  for (int axis = 0; axis < 3; ++axis) {
    // The catch zone is a box, not a sphere: offsets of 15.0 on all three axes catch, while 16.0
    // on one axis alone does not.
    caught = caught && AbsW(SubW(b.position[axis], t.position[axis])) < kCatchRange;
  }
  if (caught) {
    Catch(g, fighter, target);
    Slot(g, fighter, kind22_slot::kStartRiding);
    return 0;
  }
  // The position moves by the old velocity, and the new one counts from the next frame. The limit
  // is tested before the step is added, so with a step of 0.5 a velocity of 5.5 rises to 6.0 and
  // stops there, but 5.75 would reach 6.25. A position equal to the target's takes the lowering
  // branch.
  for (int axis = 0; axis < 3; ++axis) {
    const int32_t v = b.velocity[axis];
    const int32_t p = AddW(b.position[axis], v);
    b.position[axis] = p;
    if (p < t.position[axis]) {
      if (v < kHomingLimit) b.velocity[axis] = AddW(v, b.acceleration[axis]);
    } else {
      if (v > -kHomingLimit) b.velocity[axis] = SubW(v, b.acceleration[axis]);
    }
  }
  // A velocity of zero gives facing 1 here, whereas in UpdateFlight it gives 0.
  b.facing = b.velocity[0] <= 0 ? 1 : 0;
  Slot(g, fighter, kind_slot::kRequestAction,
       uint32_t(BySpeed(b.velocity[0], kHomingFast, kHomingMiddle, kHomingSlow)));
  return 1;
}

uint32_t FighterKind22::UpdateRiding(Guest g, GuestAddr fighter) {
  GameObject& self = g.ref<Fighter>(fighter).object;
  if (GuestAddr t = HandleGet(g, AddrOf(fighter, &Fighter::handle384))) {
    const GameObject& o = g.ref<Fighter>(t).object;
    // The place is copied before the gauge test, so the creature also follows on the frame that
    // ends the ride. A gauge of exactly 0 keeps it riding.
    for (int axis = 0; axis < 3; ++axis) self.body.position[axis] = o.body.position[axis].get();
    if (o.actor.gaugeA >= 0) return 1;
  }
  CreateAttachedDisplayKind2(g, fighter);
  // Undoes the team that Catch took over, before flight starts again.
  self.actor.teamB = self.actor.team;
  Slot(g, fighter, kind22_slot::kStartFlight);
  return 0;
}

}  // namespace qf
