/*
 * Chooses the computer player's inputs and special moves from the distances, the stances and the
 * gauge. ChooseMoveA and ChooseMoveB run one shared decision with different value sets, while
 * ThinkSpacing is a separate, simpler decision that keeps range and guards gauge B. StepState
 * decides per call which think slot runs and whether the target is the nearest opponent. The tests
 * stand in order of priority and the first that acts ends the call, so moving one changes what the
 * later ones get to see.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;

constexpr int32_t kGaugeCost = 32;
constexpr uint32_t kRefill = 0x200;

// Where the second routine differs from the first: the special-move codes and the second input
// words of some branches.
struct MoveChoice {
  // The step numbers follow the order of the tests in ChooseMove and DecideByPlace.
  int32_t laneSpecial;    // step 7 with z at or below 0
  uint32_t farWord2;      // step 8
  int32_t groundSpecial;  // step 11b
  uint32_t reachWord2;    // steps 11c, 11d under 512.0 and 12's second branch
  int32_t airSpecial;     // step 12's first branch
  int32_t aboveSpecial1;  // step 13a's first test
  int32_t aboveSpecial2;  // step 13a's second test
  uint32_t aboveWord2;    // step 13e
  int32_t belowSpecial;   // step 14
  bool belowFallback;     // step 14 goes on to (0, 0x400) when it does not apply
};
constexpr MoveChoice kChoiceA = {102, 0x200, 102, 0x200, 102, 102, 102, 0x200, 102, false};
// Filled by position, so a field inserted in MoveChoice shifts every value after it. This row
// reads: lane special 104, far word 9, ground special 101, reach word 0x400, air special 4, then
// 200 and 201 from above.
constexpr MoveChoice kChoiceB = {104, 9, 101, 0x400, 4, 200, 201, 0x400, 100, true};

float Ratio() {
  return FighterKind47::kRatio161;  // the factor of the class's cost-32 start
}

// Replaces the whole held word, so bits set earlier in the frame are gone.
void Word(Guest g, const Duel& d, uint32_t word) {
  g.ref<Fighter>(d.own).input.pad.held = word;
}

// Steps 11 to 14: true when one decided.
bool DecideByPlace(Guest g, GuestAddr c, const Duel& d, const MoveChoice& m) {
  if (d.ownStanding && d.opponentStanding) {
    // One draw in four walks in. The draw stands last, so random numbers are used up only inside
    // the range.
    if (d.dx > Fixed16(128) && d.dx < Fixed16(512) && RandomBelow(g, 4) == 0) {
      Word(g, d, d.toward | 1);
      return true;
    }
    if (Available(g, c, 4) && d.dx > Fixed16(256) && Chance(g, 16)) {
      Special(g, c, d, m.groundSpecial);
      return true;
    }
    // Without the gauge for this, a target under 64.0 is still caught by the next test, which
    // presses down another way.
    if (d.dx < Fixed16(64) && FighterController::HasGaugeBFor(g, c, kGaugeCost, Ratio()) != 0) {
      Press(g, c, d, d.toward, m.reachWord2);
      return true;
    }
    // The limits rise, so each line takes what the one before left: 100.0 stops at the first,
    // 128.0 and 200.0 at the second, 400.0 at the third. From 512.0 on nothing is pressed here.
    if (d.dx < Fixed16(128)) return Press(g, c, d, 2, 0x200), true;
    if (d.dx < Fixed16(256)) return Press(g, c, d, 0, 0x100), true;
    if (d.dx < Fixed16(512)) return Press(g, c, d, d.toward, m.reachWord2), true;
  }
  if (d.ownStanding && d.opponentAir) {
    if (d.dx < Fixed16(96) && d.dy < Fixed16(96)) return Special(g, c, d, m.airSpecial), true;
    if (d.dx < Fixed16(256) && d.dy < Fixed16(128))
      return Press(g, c, d, d.toward, m.reachWord2), true;
  }
  if (d.ownAbove) {
    if (Available(g, c, 5)) {
      // This range lies inside that of the next test, so a close target whose roll fails here gets
      // a second roll for the other special.
      if (d.dx < Fixed16(96) && d.dy > Fixed16(128) && Chance(g, 16)) {
        return Special(g, c, d, m.aboveSpecial1), true;
      }
      if (d.dx < Fixed16(160) && d.dy > Fixed16(128) && Chance(g, 16)) {
        return Special(g, c, d, m.aboveSpecial2), true;
      }
    }
    if (d.dx < Fixed16(128) && d.dy > Fixed16(192)) return Press(g, c, d, 2, 0x200), true;
    if (d.dx > Fixed16(256) && d.dy > Fixed16(192)) return Press(g, c, d, 0, 0x100), true;
    // Fills the gap left by the two tests above, which need more than 192.0 of height. At dx
    // 100.0, a dy of 150.0 lands here and 250.0 is taken earlier.
    if (d.dx > Fixed16(96) && d.dx < Fixed16(128) && d.dy > Fixed16(128) && d.dy < Fixed16(192)) {
      return Press(g, c, d, 2, 0x100), true;
    }
    if (d.dx < Fixed16(192) && d.dy < Fixed16(96)) return Press(g, c, d, 0, m.aboveWord2), true;
  }
  if (d.ownAir && d.opponentAir && d.ownBelow) {
    if (Available(g, c, 4) && d.dx < Fixed16(128) && d.dy < Fixed16(128)) {
      return Special(g, c, d, m.belowSpecial), true;
    }
    if (m.belowFallback && d.dx < Fixed16(192) && d.dy < Fixed16(96))
      return Press(g, c, d, 0, 0x400), true;
  }
  return false;
}

void ChooseMove(Guest g, GuestAddr c, const MoveChoice& m) {
  Duel d;
  if (!ResolveDuel(g, c, d)) return;
  const Fighter& f = g.ref<Fighter>(d.own);
  const Fighter& t = g.ref<Fighter>(d.opponent);
  // Actions already under way are answered before the difficulty roll, so they are steered on
  // every call and not just when the roll succeeds.
  int32_t action = int32_t(Slot(g, d.own, kind_slot::kCurrentAction));
  if (action == 226 && d.dx > Fixed16(192)) return Word(g, d, kRefill);
  if (action == 218) {
    return Word(g, d, f.object.body.position[1] > t.object.body.position[1] ? 1u : 2u);
  }
  if (action == 168) {
    return Word(g, d, f.object.body.velocity[2] < t.object.body.position[2] ? 1u : 2u);
  }
  if (!FighterController::RollDifficultyChance(g, c)) return;
  const ActorRecord& a = g.ref<Fighter>(d.own).object.actor;
  // A strict test on the gauge: once it is full, the call goes on to the attacks.
  if (Available(g, c, 3) && d.dx > Fixed16(192) && d.ownStanding && a.gaugeB < a.gaugeBMax) {
    return Word(g, d, kRefill);
  }
  if (Available(g, c, 0) &&
      (GameStateView(g).profile.flagWord & ProfileRecord::kOptionAction25Alt) != 0 &&
      Chance(g, 32)) {
    // Under the rule option the move needs the gauge the ratio gives; refused, the call goes on.
    if (!GameRuleFlagActive(g) || FighterCanAffordGaugeBPortion(g, d.own, Ratio()) != 0) {
      return Special(g, c, d, 102);
    }
  }
  // dx is already known to be above 160.0, so the unsigned compare gives the same result as a
  // signed one. The band is open at both ends.
  if (Available(g, c, 2) && d.dx > Fixed16(160) && uint32_t(d.dx) < uint32_t(Fixed16(224)) &&
      d.ownStanding) {
    int32_t z = g.ref<Fighter>(d.own).object.body.position[2];
    // A z of 100.0 gives 105 and one of exactly 192.0 gives 106.
    return Special(g, c, d, z <= 0 ? m.laneSpecial : z < Fixed16(192) ? 105 : 106);
  }
  // Beyond 256.0 both this roll and the next can be made; nearer, only the next.
  if (d.dx > Fixed16(256) && Chance(g, 32)) return Press(g, c, d, 0, m.farWord2);
  if (Chance(g, 32)) return Press(g, c, d, d.toward, 0x100);
  // Too far apart in depth for the decisions by place, so the call ends here whether or not the
  // press was made.
  if (d.dz > Fixed16(16)) {
    if (d.ownStanding && Chance(g, 16) && d.dx < Fixed16(256)) Press(g, c, d, 2, 0x200);
    return;
  }
  DecideByPlace(g, c, d, m);
}

}  // namespace

void ControllerKind36::ChooseMoveA(Guest g, GuestAddr controller) {
  ChooseMove(g, controller, kChoiceA);
}

void ControllerKind36::ChooseMoveB(Guest g, GuestAddr controller) {
  ChooseMove(g, controller, kChoiceB);
}

namespace {

// A further value of the controller's state word, used next to those of ControllerState; it must
// differ from all of them, or the switch below would not compile.
constexpr uint16_t kAgainstNearest = 17;

bool IsRun(int32_t action) {
  return action == 33 || action == 34 || action == 225;
}

}  // namespace

// Normally runs the normal think slot. A running fighter seen in action 33, 34 or 225 moves the
// state to 17, and from the next call TargetNearest runs with the other slot until it answers
// true, which leads back to kRunning. The answer is 1 in every case.
uint32_t ControllerKind36::StepState(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  GuestAddr f = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  switch (uint16_t(c.parameter)) {
    case ControllerState::kFresh:
      StepControllerState(g, controller, kSlotThinkNormal);
      if (f) StartOpeningPose(g, f);
      return 1;
    case ControllerState::kRunning:
      StepControllerState(g, controller, kSlotThinkNormal);
      if (f && IsRun(int32_t(Slot(g, f, kind_slot::kCurrentAction)))) {
        g.ref<FighterController>(controller).parameter = int16_t(kAgainstNearest);
      }
      return 1;
    case kAgainstNearest:
      // Without a fighter this state does nothing and stays as it is.
      if (f && TargetNearest(g, controller, f, kSlotThinkNearest)) {
        g.ref<FighterController>(controller).parameter = int16_t(ControllerState::kRunning);
      }
      return 1;
    default:
      StepControllerState(g, controller, kSlotThinkNormal);
      return 1;
  }
}

// Works in a fixed order: gauge guard, spacing, difficulty roll, then at most one press. Only the
// last two depend on luck or on depth.
void ControllerKind36::ThinkSpacing(Guest g, GuestAddr controller) {
  constexpr int32_t kNear = Fixed16(96), kHigh = Fixed16(128);
  constexpr int32_t kDepth = Fixed16(6);
  constexpr int32_t kCost = 16;
  constexpr int32_t kChargeAction = 222;
  Duel d;
  if (!ResolveDuel(g, controller, d)) return;
  Fighter& f = g.ref<Fighter>(d.own);
  int32_t cur = f.object.actor.gaugeB, max = f.object.actor.gaugeBMax;
  // Low on gauge B: only down, every other move given up.
  if (cur < (GameRuleFlagActive(g) ? max / 10 : max / 4)) {
    f.input.pad.held = Fighter::kInputDown;
    return;
  }
  // Done before the roll, so the range is kept even on calls where the roll fails.
  KeepRange(g, d);
  if (!FighterController::RollDifficultyChance(g, controller)) return;
  if (int32_t(Slot(g, d.own, kind_slot::kCurrentAction)) == kChargeAction) {
    // Sets the pressed word, not the held one, and leaves the held word as KeepRange left it. The
    // height limit of 128.0 doubles as a horizontal one here.
    if (d.dx < kHigh) g.ref<Fighter>(d.own).input.pad.pressed = 0x200;
    return;
  }
  if (d.dz > kDepth) return;
  // Both attacks cost 16 and differ only in the ratio, which is read from its address at each
  // test.
  auto gauge = [&](GuestAddr ratio) {
    return FighterController::HasGaugeBFor(g, controller, kCost, g.f32(ratio)) != 0;
  };
  // The gauge is asked last, only for a target in reach. If it falls short, the wider test below
  // may still pass, as it has no height limit and its own ratio.
  if (d.dx < kNear && d.dy < kHigh && gauge(FighterKind47::kRatioA)) {
    return Press(g, controller, d, 0, 0x100);
  }
  if (d.dx < Fixed16(256) && Chance(g, 16) && gauge(FighterKind47::kRatioB)) {
    return Press(g, controller, d, 0, 0x200);
  }
}

}  // namespace qf
