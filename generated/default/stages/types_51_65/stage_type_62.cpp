// Stage type 62's phase 0 wait: the slot-7 fighter sent off once event 1 has ended.
#include "stages/types_51_65/stage_type_62.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

static_assert(StageType62Task1::kWatched.size() == std::size(StageType62Task1{}.results));
static_assert(StageType62Task2::kWatched.size() == std::size(StageType62Task2{}.results));

constexpr int32_t kSentOffAction = 114;
constexpr int32_t kHandedAction = 101;
constexpr uint8_t kHandedCommand = 1;

}  // namespace

// The end of phase 0, once event 1 has ended: on a frame the slot-7 fighter shows action 114 and
// the preload files are ready, the fighter goes into action 101 with command byte 1 and the files
// are adopted (0: the phase moves on). Any other frame leaves everything as it is: without the
// files the fighter stays in 114, so the first frame with them still finds it there.
uint32_t StageType62::UntilWokenFighterIsSentOff(Guest g, GuestAddr stage) {
  const GuestAddr f = SlotFighter(g, StageType62::kWokenSlot);
  if (!f || CurrentAction(g, f) != kSentOffAction) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  StartFighterAction(g, f, kHandedAction);
  g.ref<GameObject>(f).actor.command = kHandedCommand;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

}  // namespace qf
