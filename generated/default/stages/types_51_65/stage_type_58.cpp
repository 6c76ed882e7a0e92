// Stage type 58's class: the places and walks of its slot commands.
#include "stages/types_51_65/stage_type_58.h"

#include <array>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

static_assert(StageType58Task1::kWatched.size() == std::size(StageType58Task1{}.results));
static_assert(StageType58Task2::kWatched.size() == std::size(StageType58Task2{}.results));

// Command 6's places around the target centre: the party at the left, walking in (command 12);
// the opponent right of the centre, standing and turned.
constexpr auto kPlaces = std::to_array<opponent::PlaceRow>({
    {.slot = 0, .dx = Fixed16(-512), .z = 0, .next = 12, .action = -1},
    {.slot = 1, .dx = Fixed16(-448), .z = 0, .next = 12, .action = -1},
    {.slot = 2, .dx = Fixed16(-448), .z = Fixed16(96), .next = 12, .action = -1},
    {.slot = 7, .dx = Fixed16(96), .z = 0, .next = 1, .action = 1},
});

// Command 7's marks around the target centre.
constexpr auto kWalkTargets = std::to_array<opponent::WalkTargetRow>({
    {.slot = 0, .dx = Fixed16(-128), .z = 0},
    {.slot = 1, .dx = Fixed16(-64), .z = 0},
    {.slot = 2, .dx = Fixed16(-64), .z = Fixed16(96)},
    {.slot = 7, .dx = Fixed16(96), .z = 0},
});
static_assert(kWalkTargets.size() == 4);

constexpr int32_t kSentOffAction = 114;
constexpr uint8_t kSentOffCommand = 17;
constexpr int32_t kSentOff = 14;

// 4: into action 4 (its counters kept).
int32_t StepIntoAction4(Guest g, const SlotCommandCall& c) {
  return opponent::StepIntoAction4(g, c, false);
}
// 6: the entry places.
int32_t Place(Guest g, const SlotCommandCall& c) {
  return opponent::PlaceBySlot(g, c, kPlaces, false);
}
// 7: the walk to the slot's mark.
int32_t WalkToMark(Guest g, const SlotCommandCall& c) {
  return opponent::WalkToTarget(g, c, kWalkTargets);
}
// 13: action 114 with counters cleared and command byte 17; then 14, which does nothing.
int32_t SendOff(Guest g, const SlotCommandCall& c) {
  StartFighterActionCleared(g, c.fighter, kSentOffAction);
  g.ref<GameObject>(c.fighter).actor.command = kSentOffCommand;
  return FinishCommand(g, c, kSentOff);
}

}  // namespace

const std::array<SlotCommand, 12> StageType58::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,   // 2
    StartAction3FromAction1,  // 3
    StepIntoAction4,          // 4
    opponent::StandOrIdle,    // 5
    Place,                    // 6
    WalkToMark,               // 7
    NoCommand,                // 8
    RunEffectBurst,           // 9
    opponent::ResetStance,    // 10
    opponent::Finish,         // 11
    opponent::WalkRight,      // 12
    SendOff,                  // 13
});

}  // namespace qf
