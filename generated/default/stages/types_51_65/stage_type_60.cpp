// Stage type 60's entry cue and its event task's construction.
#include "stages/types_51_65/stage_type_60.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/event_cast.h"

namespace qf {

namespace {

constexpr int32_t kEntryCue = 1054;
constexpr int32_t kCentre = Fixed16(1024);
constexpr int32_t kOpenRight = Fixed16(28672);

static_assert(StageType60Task1::kWatched.size() == std::size(StageType60Task1{}.results));
static_assert(StageType60Task1::kWatched[StageType60Task1::kSlot7].slot ==
              StageType60::kRunnerSlot);
static_assert(StageType60Task1::kWatched[StageType60Task1::kSlot9].slot == StageType60::kActorSlot);

}  // namespace

// Without memory the phase is entered again on the next frame; the cue plays once, with the task.
void StageType60::PlayEntryCue(Guest g, GuestAddr stage) {
  GamePlayScene::PlayCueOnActiveTrack(g, stage, kEntryCue);
}

GuestAddr StageType60Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType60Task1>(g, task, stage, kStageType60Task1Class, 1, true);
  SnapEventView(g, task, kCentre, 0, kOpenRight);
  GameStateView(g).nextStageType = StageType60::kNextStage;
  return task;
}

}  // namespace qf
