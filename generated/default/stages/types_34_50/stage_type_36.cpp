// Stage type 36's class: the scene task's construction and the slot commands. The interpreter's
// chains: 6 -> 1 (placed by slot), 7 -> 2 -> 1 (the walk to the slot's place, then the turn toward
// the centre recorded in B), 4 -> 1 and 11 -> 5 -> 1 (a wait of B ticks, then a pose or action 4
// and the stand), 8 -> 2 -> 1 (slot 8 turns toward slot 7's fighter), 9 -> 1 (slot 7 meets slot 8's
// fighter and is thrown), 10 -> 12 (action 114).
#include "stages/types_34_50/stage_type_36.h"

#include <array>
#include <span>

#include "core/shared/deleting_destructor.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/command_terms.h"
#include "stages/shape/scripted_scene.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_values.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;

constexpr int32_t kDone = 1;

static_assert(StageType36Task1::kWatched.size() == std::size(StageType36Task1{}.results));

// --- Slot commands -------------------------------------------------------------------------------

// Command 6's places by slot around the target centre; slot 7 also faces right with gauge A 0 and
// its box lists all on.
struct PlaceRow {
  uint8_t slot;
  int32_t dx, z;
  bool settle;
};
constexpr auto kPlaces = std::to_array<PlaceRow>({
    {0, Fixed16(-640), 0, false},
    {1, Fixed16(-512), 0, false},
    {2, Fixed16(-512), Fixed16(96), false},  // -512.0, z 96.0
    {7, 0, 0, true},
    {8, Fixed16(272), 0, false},
});
// Command 7's walk targets by slot.
constexpr auto kTargets = std::to_array<SlotPoint>({
    {0, Fixed16(-160), 0}, {1, Fixed16(-64), 0}, {2, Fixed16(-64), Fixed16(96)},  // -64.0, z 96.0
});
// Command 11's messages by role.
constexpr auto kRoleMessages = std::to_array<RoleMessageRow>({
    {1, 5},
    {2, 9},
    {3, 10},
    {4, 11},
    {5, 12},
});

constexpr uint32_t kSlotWaitDone = Fighter::kSlotActionDone;  // 11: byte, non-zero once done
constexpr int32_t kPoseAfterWait = 4;
constexpr int32_t kThrowAction = 114;
constexpr int32_t kWaitAction = 4;
constexpr int32_t kStand = 1;

// 2: once idle, the turn toward B (its slot 115).
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 4: B ticks, then pose 4 (its slot 119).
int32_t WaitThenPose(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = rex::ppc::SubW(b, 1);
    return StayCommand(g, c);
  }
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kPoseAfterWait);
  return FinishCommand(g, c, kDone);
}
// 5: B ticks, then action 4 with the fighter's step hook (slot 253) until its slot 11 answers a
// non-zero byte; then the stand.
int32_t WaitThenAction4(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = rex::ppc::SubW(b, 1);
    return StayCommand(g, c);
  }
  if (CurrentAction(g, c.fighter) != kWaitAction) {
    StartFighterAction(g, c.fighter, kWaitAction);
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStepHook);
  }
  if (uint8_t(rex::CallVirtual<uint32_t>(g, c.fighter, kSlotWaitDone)) == 0) {
    return StayCommand(g, c);
  }
  StartFighterAction(g, c.fighter, kStand);
  return FinishCommand(g, c, kDone);
}
// 6: the place by slot; a slot without one stays where it is. Finishes either way.
int32_t PlaceAtSlot(Guest g, const SlotCommandCall& c) {
  if (const PlaceRow* p = SlotRowOf<PlaceRow>(kPlaces, c.slot)) {
    BodyRecord& b = FighterBody(g, c.fighter);
    b.position[2] = p->z;
    if (p->settle) {
      b.facing = 0;
      FighterActor(g, c.fighter).gaugeA = 0;
      g.ref<GameObject>(c.fighter).small.boxLists = 255;
    }
    b.position[0] = AddW(TargetCentre(g, c), p->dx);
  }
  return FinishCommand(g, c, kDone);
}
// 7: the walk to the slot's place (its slot 117); on arrival B = the centre and 2. A slot without
// a place walks to where it stands, and so arrives as a listed one does.
int32_t WalkIn(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  const BodyRecord& b = FighterBody(g, c.fighter);
  int32_t x = b.position[0], z = b.position[2];
  if (const SlotPoint* t = SlotPointOf(kTargets, c.slot)) {
    x = AddW(centre, t->dx);
    z = t->z;
  } else {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 36: command 7 for fighter slot {}, which has no place; it walks to "
                 "where it stands",
                 c.slot);
  }
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, z) != 0) {
    return StayCommand(g, c);
  }
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}
// 8: slot 8's set-up toward slot 7's fighter (B its x), then 2; pending while slot 7 is empty.
int32_t FaceSlot7(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kPose = 104;
  const GuestAddr other = SlotFighter(g, 7);
  if (!other) return StayCommand(g, c);
  g.ref<GameObject>(c.fighter).small.boxLists = 247;
  FighterBody(g, c.fighter).facing = 1;
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kPose);
  CommandParameter(g, c) = int32_t(FighterBody(g, other).position[0]);
  return FinishCommand(g, c, 2);
}
// 9: slot 7 standing idle goes on once it has reached slot 8's fighter (gauge A -1, reaction 13,
// strength 16); once in action 114 (the throw), action 101 and finished. Pending while it stands
// idle and slot 8 is empty.
int32_t MeetSlot8(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAfterThrow = 101;
  const GuestAddr f = c.fighter;
  ActorRecord& a = FighterActor(g, f);
  if (FighterIdle(g, f)) {
    const GuestAddr other = SlotFighter(g, 8);
    if (!other) return StayCommand(g, c);
    if (FighterBody(g, f).position[0] < FighterBody(g, other).position[0]) {
      return StayCommand(g, c);
    }
    a.gaugeA = -1;
    a.reactionCode = 13;
    a.hitStrength = 16;
  }
  if (CurrentAction(g, f) != kThrowAction) return StayCommand(g, c);
  a.gaugeA = 0;
  StartFighterAction(g, f, kAfterThrow);
  FighterActor(g, f).command = 1;
  return FinishCommand(g, c, kDone);
}
// 10: action 114 with the motion cleared and command byte 17; then 12.
int32_t Throw(Guest g, const SlotCommandCall& c) {
  BeginAction(g, c.fighter);
  ClearActionCounters(g, c.fighter);
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStartAction, kThrowAction);
  FighterActor(g, c.fighter).command = 17;
  return FinishCommand(g, c, 12);
}
// 11: 5 with a wait of 32; with the window idle the role's message. The command is spent either
// way, so of two slots given 11 in one tick only the first pushes.
int32_t RoleMessageThenWait(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kWait = 32;
  CommandParameter(g, c) = kWait;
  CommandWord(g, c) = 5;
  if (SceneWindowIdle(g, c.stage)) PushRoleMessage(g, c, kRoleMessages);
  return 5;
}

}  // namespace

const std::array<SlotCommand, 10> StageType36::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,         // 2
    NoCommand,            // 3
    WaitThenPose,         // 4
    WaitThenAction4,      // 5
    PlaceAtSlot,          // 6
    WalkIn,               // 7
    FaceSlot7,            // 8
    MeetSlot8,            // 9
    Throw,                // 10
    RoleMessageThenWait,  // 11
});

GuestAddr StageType36Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  return ConstructSceneTask<StageType36Task1>(g, task, stage, kStageType36Task1Class, kSceneView);
}

}  // namespace qf
