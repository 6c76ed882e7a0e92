/*
 * Decision helpers for computer-controlled fighters. A small state machine steps the controller
 * and, while it is running, calls its decision slot; a decision resolves both fighters into a
 * Duel, reads distances and flags from it, and acts by writing input words or asking for a special
 * move. Positions are 16.16 with y growing downward. A Duel is a snapshot, so it has to be
 * resolved again once either fighter has moved.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_duels.h"

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::Fixed16;

uint32_t StepControllerState(Guest g, GuestAddr controller, uint32_t decide) {
  FighterController& c = g.ref<FighterController>(controller);
  switch (uint16_t(c.parameter)) {
    case ControllerState::kFresh:
      // The fresh step only prepares: it answers 1 without calling the decision slot, so the first
      // decision falls on a later call.
      c.viewTargetTimer = 0;
      c.parameter = int16_t(ControllerState::kRunning);
      return 1;
    case ControllerState::kRunning:
      return rex::CallVirtual<uint32_t>(g, controller, decide);
    case ControllerState::kFinishRequested:
      c.parameter = int16_t(ControllerState::kFinished);
      c.dropped = 1;
      return 1;
    case ControllerState::kFinished:
      c.dropped = 1;
      return 1;
    default:
      return 1;
  }
}

namespace {

int32_t AbsDiff(int32_t a, int32_t b) {
  // The subtraction is unsigned so that it wraps instead of overflowing: 16.0 against 64.0 gives
  // 0xFFD00000, negative when read as signed, and negating that gives 0x00300000, which is 48.0.
  uint32_t d = uint32_t(a) - uint32_t(b);
  return int32_t(int32_t(d) < 0 ? 0u - d : d);
}

}  // namespace

bool ResolveDuel(Guest g, GuestAddr controller, Duel& d) {
  d.own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  d.opponent = HandleGet(g, AddrOf(controller, &FighterController::third));
  // The distances and flags are filled in only past this test, so a caller must check the answer
  // before reading them.
  if (!d.own || !d.opponent) return false;
  const BodyRecord& o = g.ref<Fighter>(d.own).object.body;
  const BodyRecord& t = g.ref<Fighter>(d.opponent).object.body;
  d.dx = AbsDiff(o.position[0], t.position[0]);
  d.dy = AbsDiff(o.position[1], t.position[1]);
  d.dz = AbsDiff(o.position[2], t.position[2]);
  int32_t oy = o.position[1], ty = t.position[1];
  int32_t og = int32_t(o.familyWord.get()), tg = int32_t(t.familyWord.get());
  // Standing is exact equality with the ground line and air is strictly above it, so a fighter
  // below the line is neither.
  d.ownStanding = oy == og;
  d.opponentStanding = ty == tg;
  d.ownAir = oy < og;
  d.opponentAir = ty < tg;
  d.ownAbove = oy < ty;
  d.ownBelow = oy > ty;
  d.toward = o.position[0] < t.position[0] ? Fighter::kInputRight : Fighter::kInputLeft;
  return true;
}

void Press(Guest g, GuestAddr controller, const Duel& d, uint32_t word, uint32_t word2) {
  Fighter& f = g.ref<Fighter>(d.own);
  // Both words are overwritten, so direction bits added by KeepRange survive only if it runs after
  // this.
  f.input.pad.held = word;
  f.input.pad.pressed = word2;
  TurnOwnTowardTarget(g, d.own, d.opponent);
}

void Special(Guest g, GuestAddr controller, const Duel& d, int32_t code) {
  // The turn comes first because the facing passed below has to be the one it leaves.
  TurnOwnTowardTarget(g, d.own, d.opponent);
  // The controllers pass no value of their own: the fighter's facing is the window's value byte.
  uint32_t facing = g.ref<Fighter>(d.own).object.body.facing;
  rex::CallVirtual<void>(g, d.own, kind_slot::kRequestInputSequence, uint32_t(code), facing);
}

bool Available(Guest g, GuestAddr controller, uint32_t gate) {
  return uint8_t(OwnFighterSlot(g, controller, Fighter::kSlot231, gate)) != 0;
}

bool Chance(Guest g, int32_t n) {
  return RandomBelow(g, n) == 0;
}

void StartOpeningPose(Guest g, GuestAddr own) {
  constexpr int32_t kOpeningSequence = 16;
  constexpr uint8_t kOpeningCommand = 2;
  BeginAction(g, own);
  StartActionSlot(g, own, kOpeningSequence);
  Fighter& v = g.ref<Fighter>(own);
  // Written after the start, so these values stand over whatever it left.
  v.object.actor.command = kOpeningCommand;
  v.object.body.velocity[0] = 0;
  v.object.body.velocity[1] = 0;
}

bool TargetNearest(Guest g, GuestAddr controller, GuestAddr own, uint32_t decide) {
  constexpr int32_t kLastCommonAction = 29;
  GuestAddr target = AddrOf(controller, &FighterController::third);
  HandleRelease(g, target, FindNearestOpponent(g, own));
  // The decision runs before the leave test, so an action it starts is already the one tested
  // below.
  if (HandleGet(g, target)) rex::CallVirtual<uint32_t>(g, controller, decide);
  return FighterActionIn96To159(g, own) != 0 ||
         int32_t(Slot(g, own, kind_slot::kCurrentAction)) <= kLastCommonAction;
}

void KeepRange(Guest g, const Duel& d) {
  constexpr int32_t kNearX = rex::ppc::Fixed16(96), kFarX = rex::ppc::Fixed16(192);
  constexpr int32_t kNearY = rex::ppc::Fixed16(96), kFarY = rex::ppc::Fixed16(128);
  constexpr int32_t kDepth = rex::ppc::Fixed16(6);
  Fighter& f = g.ref<Fighter>(d.own);
  const BodyRecord& o = f.object.body;
  const BodyRecord& p = g.ref<Fighter>(d.opponent).object.body;
  uint32_t w = f.input.pad.held;
  // Between an axis's two limits, ends included, nothing is added. With the own fighter at x
  // 100.0, y 300.0 and the opponent at x 160.0, y 150.0, dx is 60.0 and adds 0x04, away to the
  // left; dy is 150.0 and adds 0x01, up toward it.
  if (d.dx < kNearX) w |= o.position[0] > p.position[0] ? 0x08 : 0x04;
  if (d.dx > kFarX) w |= o.position[0] <= p.position[0] ? 0x08 : 0x04;
  if (d.dy < kNearY) w |= o.position[1] > p.position[1] ? 0x02 : 0x01;
  if (d.dy > kFarY) w |= o.position[1] > p.position[1] ? 0x01 : 0x02;
  if (d.dz > kDepth) w |= o.position[2] <= p.position[2] ? 0x20 : 0x10;
  f.input.pad.held = w;
}

}  // namespace qf
