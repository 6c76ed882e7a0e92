// Stage type 63's slot command interpreter (stage slot 13, commands 2 to 11): the places and marks
// of the party and the opponent, the effect bursts, the opponent's action 4 and its command-10
// sequence with the switch of the scene colour set, the lines by role and the walk off to the
// right.
#include <array>
#include <cstdint>

#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "stages/shape/party_commands.h"
#include "stages/types_51_65/stage_type_63.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::Fixed16;

int32_t StepIntoAction4(Guest g, const SlotCommandCall& c) {
  return opponent::StepIntoAction4(g, c, false);
}

// 5's places around the target centre, BeginAction first (the row's action then through the
// fighter's slot 9 alone); slots without one are not moved. The opponent goes on with the effect
// burst of its B.
constexpr auto kPlaces = std::to_array<opponent::PlaceRow>({
    {.slot = 0, .dx = Fixed16(-112), .z = 0, .next = 1, .action = -1},
    {.slot = 1, .dx = Fixed16(-48), .z = 0, .next = 1, .action = 1, .keepFacing = true},
    {.slot = 2, .dx = Fixed16(-48), .z = Fixed16(96), .next = 1, .action = 1, .keepFacing = true},
    {.slot = 7, .dx = Fixed16(96), .z = 0, .next = 6, .action = 1},
});
int32_t Place(Guest g, const SlotCommandCall& c) {
  return opponent::PlaceBySlot(g, c, kPlaces, true);
}

// 8's marks around the target centre.
constexpr auto kMarks = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(-144), .z = 0},
    {.slot = 1, .dx = Fixed16(-80), .z = 0},
    {.slot = 2, .dx = Fixed16(-80), .z = Fixed16(96)},
    {.slot = 7, .dx = Fixed16(96), .z = 0},
});
int32_t WalkToMark(Guest g, const SlotCommandCall& c) {
  return opponent::WalkToTarget(g, c, kMarks);
}

// 9: message 1, the role's own (role + 1) and 7 while the window is idle; used up either way.
int32_t SayLine(Guest g, const SlotCommandCall& c) {
  return party::SayRoleLines(g, c, 1, 7);
}

// 10: the fighter's sequence 500 once (B its started flag); when its command byte reads 1, the
// scene colour set at its targets and the switched fade script.
int32_t ColourSequence(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kSequence = 500;
  constexpr uint8_t kSwitchAt = 1;
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kSequence);
    b = 1;
  }
  if (g.ref<GameObject>(c.fighter).actor.command != kSwitchAt) return StayCommand(g, c);
  SwitchStageType63Colours(g);
  StageView(g, c.stage).scene.layerFadeScripts[StageType63::kFadeScriptLayer] =
      StageType63::kSwitchedFadeScript;
  return FinishCommand(g, c, 1);
}

}  // namespace

const std::array<SlotCommand, 10> StageType63::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,       // 2
    StartAction3FromAction1,      // 3
    StepIntoAction4,              // 4
    Place,                        // 5
    RunEffectBurst,               // 6
    opponent::ResetStance,        // 7
    WalkToMark,                   // 8
    SayLine,                      // 9
    ColourSequence,               // 10
    party::LeaveRightInAction23,  // 11
});

}  // namespace qf
