// Stage type 52's class: the entry walks of its slot commands.
#include "stages/types_51_65/stage_type_52.h"

#include <array>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/numeric.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr int32_t kWalkAction = 2;
constexpr int32_t kWalkSpeed = Fixed16(1.25);
constexpr int32_t kIdle = stage_fighter::kIdleAction;
constexpr int32_t kStand = 1;

static_assert(StageType52Task1::kWatched.size() == std::size(StageType52Task1{}.results));

// Command 5's places around the target centre: the party at the left, walking in (command 9);
// the kind-52 fighter standing right of the centre, turned.
constexpr auto kEntryPlaces = std::to_array<SlotPlaceRow>({
    {.slot = 0, .dx = Fixed16(-512), .z = 0, .next = 9, .action = -1, .facing = -1},
    {.slot = 1, .dx = Fixed16(-448), .z = 0, .next = 9, .action = -1, .facing = -1},
    {.slot = 2, .dx = Fixed16(-448), .z = Fixed16(96), .next = 9, .action = -1, .facing = -1},
    {.slot = 7, .dx = Fixed16(96), .z = 0, .next = 1, .action = kStand, .facing = 1},
});
static_assert(kEntryPlaces.size() == 4);

// 2: the turn toward B once idle.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, 1);
}
// 4: the idle action for slot 0's role, standing for the others.
int32_t StandOrIdle(Guest g, const SlotCommandCall& c) {
  StartFighterActionCleared(g, c.fighter, c.role == 0 ? kIdle : kStand);
  return FinishCommand(g, c, 1);
}
// 5: the entry places.
int32_t PlaceForEntry(Guest g, const SlotCommandCall& c) {
  return PlaceBySlotRow(g, c, kEntryPlaces);
}
// 7: the stances back to their spawn value.
int32_t ResetStance(Guest g, const SlotCommandCall& c) {
  FinishCommand(g, c, 1);
  ResetStanceWithCompanion(g, c);
  return 1;
}
// 8: nothing but the command finished.
int32_t Finish(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, 1);
}
// 9: the walk right at 1.25 per tick, started once; the command stays.
int32_t WalkIn(Guest g, const SlotCommandCall& c) {
  if (CurrentAction(g, c.fighter) != kWalkAction) {
    StartFighterActionCleared(g, c.fighter, kWalkAction);
    g.ref<GameObject>(c.fighter).body.velocity[0] = kWalkSpeed;
  }
  return StayCommand(g, c);
}

}  // namespace

const std::array<SlotCommand, 8> StageType52::kCommands = std::to_array<SlotCommand>({
    TurnWhenIdle,             // 2
    StartAction3FromAction1,  // 3
    StandOrIdle,              // 4
    PlaceForEntry,            // 5
    RunEffectBurst,           // 6
    ResetStance,              // 7
    Finish,                   // 8
    WalkIn,                   // 9
});

}  // namespace qf
