// Stage type 52's class: the entry walks of its slot commands.
#include "stages/types_51_65/stage_type_52.h"

#include <array>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/opponent_stage.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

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

// 5: the entry places.
int32_t PlaceForEntry(Guest g, const SlotCommandCall& c) {
  return PlaceBySlotRow(g, c, kEntryPlaces);
}

}  // namespace

const std::array<SlotCommand, 8> StageType52::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,   // 2: the turn toward B once idle
    StartAction3FromAction1,  // 3
    opponent::StandOrIdle,    // 4: the idle action for slot 0's role, standing for the others
    PlaceForEntry,            // 5
    RunEffectBurst,           // 6
    opponent::ResetStance,    // 7: the stances back to their spawn value
    opponent::Finish,         // 8: nothing but the command finished
    opponent::WalkRight,      // 9: the walk right at 1.25 per tick, started once; the command stays
});

}  // namespace qf
