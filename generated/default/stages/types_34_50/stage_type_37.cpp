// Stage type 37's class: its spawner, the scene task's construction, and the slot commands. The
// interpreter's chains: 3 -> 5 -> 1 (slots 0 to 2 come in under a burst of effects), 3 -> 1 (slot
// 7), 3 -> 4 -> 2 -> 1 (slot 8 walks in to C + B, then turns toward the centre), 8 -> 1 (slot 7's
// strike, which releases slot 8's 9 through B[8]), 9 -> 14 (slot 8 struck down with an attack
// object), 10 -> 1, 11 -> 1, 6 -> 1, 7 -> 1, 12 -> 14 (slot 7 dissolves) and 13 -> 14.
#include "stages/types_34_50/stage_type_37.h"

#include <array>
#include <span>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/shared/deleting_destructor.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/command_terms.h"
#include "stages/shape/scripted_scene.h"
#include "stages/shape/timed_finish.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::SubW;

constexpr int32_t kDone = 1;
constexpr int32_t kParked = 14;

// The fighters whose fade the constructor and the script set.
constexpr uint32_t kFadedSlots[] = {0, 1, 2, 6};

static_assert(StageType37Task1::kWatched.size() == std::size(StageType37Task1{}.results));

// --- Slot commands -------------------------------------------------------------------------------

// Command 3's entrances by slot around the target centre, after action 1: a second action (-1:
// none), the facing byte (-1: kept), the walk of slot 8 (its motion cleared, command byte 0,
// action 2 at 1.0 per tick) and the command word afterwards.
struct EntranceRow {
  uint8_t slot;
  int32_t dx, z;
  int16_t action;
  int8_t facing;
  bool walk;
  int32_t next;
};
constexpr auto kEntrances = std::to_array<EntranceRow>({
    {0, Fixed16(-144), 0, 16, -1, false, 5},  // -144.0, then idle
    {1, Fixed16(-80), 0, -1, -1, false, 5},
    {2, Fixed16(-80), Fixed16(96), -1, -1, false, 5},  // -80.0, z 96.0
    {7, Fixed16(128), 0, -1, 1, false, kDone},         // +128.0, facing left
    {8, Fixed16(-64), 0, 2, -1, true, 4},              // -64.0, walking in
});
constexpr int32_t kWalkSpeed = Fixed16(1);

// Command 11's messages: 6, then one by role.
constexpr uint32_t kFirstMessage = 6;
constexpr auto kRoleMessages = std::to_array<RoleMessageRow>({
    {1, 10},
    {2, 11},
    {3, 12},
    {4, 13},
    {5, 14},
});

constexpr uint32_t kSlotStrikeState = Fighter::kSlotMotionGate;  // 10: 5 once the strike landed
constexpr int32_t kStrikeLanded = 5;
constexpr int32_t kStrikeAction = 66;
constexpr uint32_t kSlotVanish = 119;  // (fighter, 500)
constexpr int32_t kVanish = 500;

const EntranceRow* EntranceOf(uint32_t slot) {
  for (const EntranceRow& r : kEntrances) {
    if (r.slot == slot) return &r;
  }
  return nullptr;
}

// 2: once idle, the turn toward B (its slot 115).
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 3: action 1, then the slot's entrance; role 3's companion in slot 6 takes the fighter's place.
int32_t Enter(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  CommandWord(g, c) = 5;
  StartFighterAction(g, f, 1);
  BodyRecord& b = FighterBody(g, f);
  if (const EntranceRow* r = EntranceOf(c.slot)) {
    b.position[2] = r->z;
    b.position[0] = AddW(TargetCentre(g, c), r->dx);
    if (r->facing >= 0) b.facing = uint8_t(r->facing);
    if (r->walk) {
      ClearMotionAndCrouchFlag(g, f);
      FighterActor(g, f).command = 0;
    }
    if (r->action >= 0) rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, r->action);
    if (r->walk) b.velocity[0] = kWalkSpeed;
    CommandWord(g, c) = r->next;
  }
  if (const GuestAddr m = RoleCompanion(g, c)) {
    BodyRecord& mb = FighterBody(g, m);
    mb.position[0] = int32_t(b.position[0]);
    mb.position[2] = int32_t(b.position[2]);
  }
  return CommandWord(g, c);
}
// 4: on reaching C + B, the idle action, B = C and 2.
int32_t WalkToMark(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  if (FighterBody(g, c.fighter).position[0] < AddW(centre, CommandParameter(g, c))) {
    return StayCommand(g, c);
  }
  StartFighterAction(g, c.fighter, stage_fighter::kIdleAction);
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, 2);
}
// 5: the effects across the fighter (level 3 above 127, else B / 32), B - 1; finished at 0.
int32_t EffectsCountDown(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFullAbove = 127, kFullLevel = 3, kStep = 32;
  be<int32_t>& b = CommandParameter(g, c);
  const int32_t n = b > kFullAbove ? kFullLevel : rex::ppc::DivS32(b, kStep);
  SpawnEffectsAcrossObject(g, c.fighter, 0, n);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}
// 6: the stance copy (+48 takes +50), for role 3's companion too.
int32_t ResetStance(Guest g, const SlotCommandCall& c) {
  FinishCommand(g, c, kDone);
  ResetStanceWithCompanion(g, c);
  return kDone;
}
// 7: nothing but the command finished.
int32_t Finish(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, kDone);
}
// 8: the strike (action 66, command byte 2), started once; when the fighter's slot 10 answers 5,
// B[8] = 1 releases slot 8's command 9 and the command finishes.
int32_t Strike(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kStrikeAction) {
    StartFighterAction(g, f, kStrikeAction);
    FighterActor(g, f).command = 2;
  }
  if (rex::CallVirtual<int32_t>(g, f, kSlotStrikeState) != kStrikeLanded) {
    return StayCommand(g, c);
  }
  SlotParameterOf(g, c.stage, 8) = 1;
  return FinishCommand(g, c, kDone);
}
// 9: once B is set, the fighter struck down: box lists off, gauge A 0, and an attack object at its
// feet just behind it with no owner, on the fighter's hit slot and no team.
int32_t StruckDown(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  if (CommandParameter(g, c) == 0) return StayCommand(g, c);
  StrikeDownHeld(g, f, f);
  return FinishCommand(g, c, kParked);
}
// 10: the fighter's slot 119 with 500 once (B marks it asked); finished once its command byte
// reads 1.
int32_t Vanish(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    rex::CallVirtual<void>(g, c.fighter, kSlotVanish, kVanish);
    b = 1;
  }
  if (FighterActor(g, c.fighter).command != 1) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}
// 11: with the window idle message 6 and the role's; the command is spent either way.
int32_t RoleMessages(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  if (SceneWindowIdle(g, c.stage)) {
    PushSceneMessage(g, c.stage, kFirstMessage);
    PushRoleMessage(g, c, kRoleMessages);
  }
  return kDone;
}
// 12: the dissolve, its effects at level B / 8; parked once B reaches 512.
int32_t Dissolve(Guest g, const SlotCommandCall& c) {
  return RunDissolveSequence(g, c, 8, kParked);
}
// 13: B ticks, then the fighter finished.
int32_t FinishAfter(Guest g, const SlotCommandCall& c) {
  return FinishAfterCountdown(g, c, kParked);
}

}  // namespace

uint32_t StageType37::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    // Without memory the phase is entered again on the next tick, with no mark meanwhile.
    if (StartPhaseTask(g, stage, 1, sizeof(StageType37Task1), StageType37Task1::Construct)) {
      GameState& gs = GameStateView(g);
      gs.words[kStageMarkWord] = gs.words[kStageMarkWord] | kStageMark;
    }
    return 1;
  }
  if (s.eventTask) return 1;
  s.stepLatch.pending = int16_t(s.stepLatch.current + 1);
  return 0;
}

const std::array<SlotCommand, 12> StageType37::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,      // 2
    Enter,             // 3
    WalkToMark,        // 4
    EffectsCountDown,  // 5
    ResetStance,       // 6
    Finish,            // 7
    Strike,            // 8
    StruckDown,        // 9
    Vanish,            // 10
    RoleMessages,      // 11
    Dissolve,          // 12
    FinishAfter,       // 13
});

GuestAddr StageType37Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructSceneTask<StageType37Task1>(g, task, stage, kStageType37Task1Class, kSceneView);
  const float faded = g.f32(addr::kCoordLow);
  for (uint32_t slot : kFadedSlots) {
    if (const GuestAddr f = SlotFighter(g, slot)) g.ref<Fighter>(f).vector1776.a = faded;
  }
  return task;
}

}  // namespace qf
