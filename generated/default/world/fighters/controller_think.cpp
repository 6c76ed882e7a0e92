/*
 * Turns the positions of a controller's fighter and its target into input bits that walk the
 * fighter to a goal point. Three entry points run one Think with different shapes. Think tries
 * random depth steps, then a button press, then lane alignment, then the walk along x; a depth or
 * alignment step ends the think. SetInput replaces the whole held word, so those steps never mix
 * with a walk. Reordering the tests would also change the sequence of random draws.
 */
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

// Distances in 16.16.
constexpr int32_t kAlignDistance = Fixed16(8);
constexpr int32_t kNearDistance = Fixed16(128);
constexpr int32_t kBehindDistance = Fixed16(96);
constexpr int32_t kLaneFar = Fixed16(96);
constexpr int32_t kLaneBack = Fixed16(192);
constexpr uint32_t kInputWordB = 0x100;
constexpr int32_t kTargetActionA = 50;
constexpr int32_t kTargetActionB = 51;
constexpr uint32_t kCrowdedLane = 4;
// Sequence records a far walk primes: the right and the left double-press recognisers.
constexpr uint32_t kRightSequence = 1;  // +1420
constexpr uint32_t kLeftSequence = 2;   // +1488

enum class Goal { kTarget, kBehindTarget };

// What sets the three approaches apart. Below stopDistance in x the walk ends, provided the lanes
// also match; above farDistance the walk adds a FarAction.
struct ThinkShape {
  Goal goal;
  bool randomDepth;
  int32_t stopDistance;
  int32_t farDistance;
};

constexpr ThinkShape kApproach = {Goal::kTarget, true, Fixed16(48), Fixed16(384)};
constexpr ThinkShape kApproachNear = {Goal::kTarget, true, Fixed16(48), Fixed16(192)};
constexpr ThinkShape kApproachBehind = {Goal::kBehindTarget, false, Fixed16(16), Fixed16(192)};

int32_t AbsDiff(int32_t a, int32_t b) {
  return rex::ppc::AbsW(rex::ppc::SubW(a, b));
}

int32_t Action(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}

void SetInput(Guest g, GuestAddr own, uint32_t value) {
  g.ref<Fighter>(own).input.pad.held = value;
}

// The restart of a double-press recogniser: its output countdown set to its length plus one.
void PrimeSequence(Guest g, GuestAddr own, uint32_t index) {
  // Records lie 68 bytes apart, so index 1 is at 1352 + 68 = 1420.
  GuestAddr record = AddrOf(own, &Fighter::sequences) + sizeof(MultiPressRecord) * index;
  const auto& r = g.ref<MultiPressRecord>(record);
  TimedCallbackSlot::Start(g, AddrOf(record, &MultiPressRecord::output), r.outputLength + 1);
}

// Adds to a long walk: the behind-target approach asks the fighter's own slot for code 3 (left) or
// 2 (right), the others prime the recogniser of that direction.
void FarAction(Guest g, GuestAddr own, const ThinkShape& s, bool left) {
  if (s.goal == Goal::kBehindTarget) {
    rex::CallVirtual<void>(g, own, Fighter::kSlotRequestInputSequence, left ? 3u : 2u);
  } else {
    PrimeSequence(g, own, left ? kLeftSequence : kRightSequence);
  }
}

// Depth step: towards larger z near the front, smaller z far back, at random between.
void DepthStep(Guest g, GuestAddr own) {
  int32_t z = g.ref<GameObject>(own).body.position[2];
  uint32_t bit;
  if (z <= 0) {
    bit = Fighter::kInputDepthFar;
  } else if (z > kLaneFar) {
    bit = Fighter::kInputDepthNear;
  } else {
    bit = RandomBelow(g, 2) != 0 ? Fighter::kInputDepthFar : Fighter::kInputDepthNear;
  }
  SetInput(g, own, bit);
}

// Alignment step: towards the target's lane, kept inside 0 .. 192.0.
void AlignStep(Guest g, GuestAddr own, GuestAddr target) {
  int32_t z = g.ref<GameObject>(own).body.position[2];
  int32_t tz = g.ref<GameObject>(target).body.position[2];
  bool far = z <= tz || tz < 0 || tz > kLaneBack;
  SetInput(g, own, far ? Fighter::kInputDepthFar : Fighter::kInputDepthNear);
}

bool InPressingAction(Guest g, GuestAddr own) {
  if (Action(g, own) >= 100 && Action(g, own) <= 104) return true;
  return Action(g, own) == 111 || Action(g, own) == 113;
}

void Think(Guest g, GuestAddr controller, const ThinkShape& s) {
  GuestAddr own = HandleGet(g, AddrOf(controller, &FighterController::fighter));
  GuestAddr target = HandleGet(g, AddrOf(controller, &FighterController::target));
  // Either handle may have come up empty; the input word then keeps what it held.
  if (!own || !target) return;
  const BodyRecord& own_body = g.ref<GameObject>(own).body;
  const BodyRecord& target_body = g.ref<GameObject>(target).body;
  int32_t tx = target_body.position[0];
  int32_t goal = tx;
  if (s.goal == Goal::kBehindTarget) {
    // The goal lies 96.0 to one side of the target, chosen by its facing: a target at 200.0 gives
    // 296.0 when the byte is set and 104.0 when it is clear. The unsigned sum keeps an overflow
    // defined.
    goal = int32_t(target_body.facing != 0 ? uint32_t(tx) + kBehindDistance
                                           : uint32_t(tx) - kBehindDistance);
  }
  int32_t x = own_body.position[0];
  int32_t dx = AbsDiff(x, goal);
  int32_t dz = AbsDiff(own_body.position[2], target_body.position[2]);

  if (s.randomDepth) {
    if (RandomBelow(g, 256) == 0) return DepthStep(g, own);
    // The draw stands before the count, so the lane is counted on about one think in 64.
    if (RandomBelow(g, 64) == 0 &&
        FighterController::CountTeamOnSameLane(g, controller) >= kCrowdedLane) {
      return DepthStep(g, own);
    }
  }
  // The action test comes first, so the chance is rolled only in those actions. The press goes to
  // the pressed word and does not return, so a move can still be chosen in the same think.
  if (InPressingAction(g, own) && FighterController::RollDifficultyChance(g, controller) != 0) {
    g.ref<Fighter>(own).input.pad.pressed = kInputWordB;
  }
  if (dz > kAlignDistance &&
      !(Action(g, target) == kTargetActionA || Action(g, target) == kTargetActionB)) {
    // A missed draw falls through to the next test: at dx 4.0 the fighter gets the 1-in-2 chance,
    // then 1 in 16, then 1 in 64. At 200.0 it gets only the last.
    if (dx < kAlignDistance && RandomBelow(g, 2) == 0) return AlignStep(g, own, target);
    if (dx < kNearDistance && RandomBelow(g, 16) == 0) return AlignStep(g, own, target);
    if (RandomBelow(g, 64) == 0) return AlignStep(g, own, target);
  }
  // Both axes must be close. With kApproach, dx 40.0 and dz 10.0 keeps walking, since the lanes
  // still differ by 8.0 or more.
  if (dx < s.stopDistance && dz < kAlignDistance) return;
  if (x > goal) {
    SetInput(g, own, Fighter::kInputLeft);
    // A non-zero answer ends the think here, before the far action; the right-hand branch does the
    // same with its own routine.
    if (FighterController::RandomInputStepB(g, controller) != 0) return;
    if (dx > s.farDistance) FarAction(g, own, s, true);
  } else if (x < goal) {
    SetInput(g, own, Fighter::kInputRight);
    if (FighterController::RandomInputStep(g, controller) != 0) return;
    if (dx > s.farDistance) FarAction(g, own, s, false);
  }
}

}  // namespace

void FighterController::ThinkApproach(Guest g, GuestAddr controller) {
  Think(g, controller, kApproach);
}

void FighterController::ThinkApproachNear(Guest g, GuestAddr controller) {
  Think(g, controller, kApproachNear);
}

void FighterController::ThinkApproachBehind(Guest g, GuestAddr controller) {
  Think(g, controller, kApproachBehind);
}

}  // namespace qf
