// Action starts whose motion comes from the kind's own slots: the run (action 23, with a timed
// form) and action 24, which slot 136 turns into a slide, a stand or a fall.
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"

namespace qf {

using rex::ppc::Fixed16;
namespace {

constexpr uint8_t kCommandStand2 = 2;
constexpr uint8_t kCommandRun = 19;
constexpr uint8_t kCommandFall = 21;
constexpr uint8_t kCommandSlide = 27;
constexpr uint8_t kCommandTimedRun = 30;
constexpr int32_t kActionRun = 23;
constexpr int32_t kActionSlideOrFall = 24;
constexpr int16_t kTimedRunFrames = 30;
constexpr int32_t kBrake = Fixed16(0.375);

// What a kind changes after the run's speed is set.
struct RunAdjustRow {
  enum Adjust : uint8_t {
    kBrakeFromStill,  // vx 0, ax 0.375, the counter words +428 .. +436 cleared
    kLevel,           // vy 0
    kAction30,        // slot 9 again with action 30
  };
  uint8_t kind;
  Adjust adjust;
};
constexpr RunAdjustRow kRunAdjustRows[] = {
    {9, RunAdjustRow::kBrakeFromStill}, {56, RunAdjustRow::kBrakeFromStill},
    {35, RunAdjustRow::kLevel},         {20, RunAdjustRow::kLevel},
    {21, RunAdjustRow::kLevel},         {23, RunAdjustRow::kAction30},
};
constexpr int32_t kKind23RunAction = 30;
// The kinds whose slide brakes instead of taking slot 124's speed.
constexpr uint8_t kBrakingSlideKinds[] = {9, 44, 56};

void ClearCounterWords(Fighter& f) {
  f.stepCounter.count = 0;
  f.stepCounter.unused4 = 0;
  f.stepCounter.limit = 0;
}

void AdjustRunForKind(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  for (const RunAdjustRow& r : kRunAdjustRows) {
    if (r.kind != f.object.body.kind) continue;
    switch (r.adjust) {
      case RunAdjustRow::kBrakeFromStill:
        f.object.body.velocity[0] = 0;
        f.object.body.acceleration[0] = kBrake;
        ClearCounterWords(f);
        break;
      case RunAdjustRow::kLevel:
        f.object.body.velocity[1] = 0;
        break;
      case RunAdjustRow::kAction30:
        StartActionSlot(g, fighter, kKind23RunAction);
        break;
    }
    return;
  }
}

// The run's start up to its kind adjustment: command `command`, vx from slot 122.
void StartRun(Guest g, GuestAddr fighter, uint8_t command) {
  Fighter& f = OpenAction(g, fighter, 0, true, kActionRun);
  f.object.actor.actionStarted = 0;
  f.object.actor.command = command;
  f.object.body.velocity[0] = rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotRunSpeed);
  f.object.actor.pushVelocityX = 0;
}

}  // namespace

uint32_t Fighter::StartAction23(Guest g, GuestAddr fighter) {
  StartRun(g, fighter, kCommandRun);
  AdjustRunForKind(g, fighter);
  return 1;
}

uint32_t Fighter::StartAction23Timed(Guest g, GuestAddr fighter) {
  StartRun(g, fighter, kCommandTimedRun);
  g.ref<Fighter>(fighter).object.body.actionTimer = kTimedRunFrames;
  AdjustRunForKind(g, fighter);
  rex::CallVirtual(g, fighter, kSlotTimedRunStarted);
  return 1;
}

uint32_t Fighter::StartAction24(Guest g, GuestAddr fighter) {
  SetDrawBias(g, fighter, 0);
  int32_t previous_action = rex::CallVirtual<int32_t>(g, fighter, kSlotActionNumber);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& body = f.object.body;
  int32_t previous_vx = body.velocity[0];
  ResetForAction(g, fighter, true);
  StartActionSlot(g, fighter, kActionSlideOrFall);
  f.object.actor.actionStarted = 0;
  f.object.actor.pushVelocityX = 0;
  body.actionTimer = 0;
  int32_t choice = rex::CallVirtual<int32_t>(g, fighter, kSlotSlideChoice);
  if (choice == 1) {
    f.object.actor.command = kCommandSlide;
    bool braking = false;
    for (uint8_t kind : kBrakingSlideKinds) braking |= kind == body.kind;
    if (!braking) {
      body.velocity[0] = rex::CallVirtual<int32_t>(g, fighter, kSlotFallSpeedX);
      return 1;
    }
    // Under the rule option a slide that follows a slide keeps its speed.
    body.velocity[0] =
        GameRuleFlagActive(g) && previous_action == kActionSlideOrFall ? previous_vx : 0;
    body.acceleration[0] = -kBrake;
    ClearCounterWords(f);
    return 1;
  }
  if (choice == 2) {
    f.object.actor.command = kCommandStand2;
    return 1;
  }
  f.object.actor.command = kCommandFall;
  body.velocity[0] = rex::CallVirtual<int32_t>(g, fighter, kSlotFallSpeedX);
  body.velocity[1] = rex::CallVirtual<int32_t>(g, fighter, kSlotFallSpeedY);
  body.acceleration[1] = rex::CallVirtual<int32_t>(g, fighter, kSlotFallGravity);
  return 1;
}

}  // namespace qf
