// Free flight on three axes: the input accelerates each axis up to its class's limit and brakes
// it toward 0 when released; the height is capped, the depth held in the stage's band, and gauge B
// drains while the fighter is in the air under the rule option.
#include "quillfang_pch.h"

#include "core/clamps/word_clamps.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/numeric.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_progress.h"
#include "world/motion/motion_steps.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::SubW;

constexpr uint32_t kEventInput = Fighter::kInputDown;  // a stage event lets the fighter sink
constexpr uint32_t kDepthBits = Fighter::kInputDepthNear | Fighter::kInputDepthFar;
constexpr int32_t kDrainEvery = 30;
constexpr int32_t kDrainStepEvery = 300;  // one more point for every 300 counts
constexpr GuestAddr kPositionWords = offsetof(GameObject, body) + offsetof(BodyRecord, position);

uint32_t Held(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).input.pad.held;
}
bool DepthFlight(Guest g) {
  return (GameStateView(g).profile.flagWord & ProfileRecord::kOptionDepthFlight) != 0;
}

// One axis: `less` speeds toward negative values, `more` toward positive, up to the slot's limit.
// Axis 0 x, 1 y, 2 z; `both` applies the two presses independently (depth).
void Accelerate(Guest g, GuestAddr fighter, uint32_t axis, bool less, bool more, bool both) {
  be<int32_t>& v = g.ref<Fighter>(fighter).object.body.velocity[axis];
  const uint32_t limit_slot = Fighter::kSlotFlightLimitX + axis;
  const uint32_t step_slot = Fighter::kSlotFlightStepX + axis;
  if (less) {
    const int32_t m = int32_t(SlotWord(g, fighter, limit_slot));
    if (v > SubW(0, m)) {
      const int32_t s = int32_t(SlotWord(g, fighter, step_slot));
      v = SubW(v, s);
      if (axis == 0) g.ref<Fighter>(fighter).object.body.facing = 1;
    }
    if (!both) return;
  }
  if (more) {
    const int32_t m = int32_t(SlotWord(g, fighter, limit_slot));
    if (v < m) {
      const int32_t s = int32_t(SlotWord(g, fighter, step_slot));
      v = AddW(v, s);
      if (axis == 0) g.ref<Fighter>(fighter).object.body.facing = 0;
    }
  }
}

// Toward 0 by the slot's step; a result from 0 to just under 1.0 stops.
void Brake(Guest g, GuestAddr fighter, uint32_t axis) {
  be<int32_t>& v = g.ref<Fighter>(fighter).object.body.velocity[axis];
  const bool positive = v > 0;
  const int32_t d = int32_t(SlotWord(g, fighter, Fighter::kSlotFlightBrakeX + axis));
  int32_t n = positive ? SubW(v, d) : AddW(v, d);
  if ((uint32_t(n) >> 16) == 0) n = 0;
  v = n;
}

}  // namespace

uint32_t Fighter::StepFlight(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  if (GameStateView(g).stageEvent != 0) {
    f.input.pad.held = kEventInput;
  } else if (!DepthFlight(g)) {
    const bool depth = (Held(g, fighter) & kDepthBits) != 0;
    const uint32_t button = GameRuleFlagActive(g) ? kInputButtonB : kInputButtonA;
    if (((Held(g, fighter) & button) != 0 || depth) &&
        uint8_t(SlotWord(g, fighter, kSlotFlightTakeOver)) != 0) {
      return 0;
    }
  }
  uint32_t in = Held(g, fighter);
  Accelerate(g, fighter, 0, (in & kInputLeft) != 0, (in & kInputRight) != 0, false);
  in = Held(g, fighter);
  Accelerate(g, fighter, 1, (in & kInputAct) != 0, (in & kInputDown) != 0, false);
  if (DepthFlight(g)) {
    in = Held(g, fighter);
    Accelerate(g, fighter, 2, (in & kInputDepthNear) != 0, (in & kInputDepthFar) != 0, true);
  }
  in = Held(g, fighter);
  if ((in & (kInputLeft | kInputRight)) == 0) Brake(g, fighter, 0);
  if ((in & (kInputAct | kInputDown)) == 0) Brake(g, fighter, 1);
  if ((in & kDepthBits) == 0) Brake(g, fighter, 2);

  for (uint32_t axis = 0; axis < 3; ++axis) {
    b.position[axis] = AddW(b.position[axis], b.velocity[axis]);
  }
  const GuestAddr scale = GetScaleRecord(g);
  ClampWordToRange(g, scale, fighter + kPositionWords + 8);
  ClampWordAboveFloor(g, scale, fighter + kPositionWords + 4);

  if (b.position[1] >= int32_t(b.familyWord.get())) {
    SlotWord(g, fighter, kSlotLanded);
    return 0;
  }
  if (GameRuleFlagActive(g)) {
    ActorRecord& a = f.object.actor;
    if (a.gaugeB <= 0) {
      SlotWord(g, fighter, kSlotLeftFloor);
      return 0;
    }
    const int32_t count = f.updateCounterB.count;
    if (f.stepsThisUpdate == 0 && count % kDrainEvery == 0 &&
        FighterCostWaivedSetting(g, fighter) == 0) {
      // Formed at full width so that a long flight cannot wrap the gauge back above 0.
      const int32_t left = int32_t(a.gaugeB) - count / kDrainStepEvery - 1;
      if (left <= 0) {
        a.gaugeB = 0;
        SlotWord(g, fighter, kSlotLeftFloor);
        return 0;
      }
      a.gaugeB = int16_t(left);
    }
  }
  SlotWord(g, fighter, kSlotFlightOn);
  return uint8_t(SlotWord(g, fighter, kSlotFlightOver)) == 0 ? 1 : 0;
}

}  // namespace qf
