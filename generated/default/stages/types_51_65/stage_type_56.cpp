// Stage type 56's class: the waits of its phases and event 3's construction with its closing music.
#include "stages/types_51_65/stage_type_56.h"

#include <array>

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/sound/sound.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/event_cast.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr int32_t kGaugeQuarter = 4;
constexpr int32_t kClosingTrack = 12;

static_assert(StageType56Task1::kWatched.size() == std::size(StageType56Task1{}.results));
static_assert(StageType56Task2::kWatched.size() == std::size(StageType56Task2{}.results));
static_assert(StageType56Task3::kWatched.size() == std::size(StageType56Task3{}.results));

}  // namespace

// Phase 0's end: the slot-7 fighter's gauge A at a quarter of its maximum (held there from then
// on), then the preload files. Without the fighter the phase waits and nothing is held.
uint32_t StageType56::WaitForTheQuarter(Guest g, GuestAddr stage) {
  const GuestAddr f = SlotFighter(g, StageType56::kHeldSlot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 56: fighter slot 7 is empty at the end of event 1; the phase waits");
    return 1;
  }
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int16_t quarter = int16_t(rex::ppc::DivS32(a.gaugeAMax, kGaugeQuarter));
  if (a.gaugeA > quarter) return 1;
  a.gaugeA = quarter;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

uint32_t StageType56::WhileSlot7Holds(Guest g, GuestAddr) {
  return CountLiveSlots(g, GetGameState(g), StageType56::kHeldSlot, StageType56::kHeldSlot) != 0
             ? 1
             : 0;
}

namespace {}  // namespace

GuestAddr StageType56Task3::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType56Task3>(g, task, stage, kStageType56Task3Class, 1, true);
  g.ref<StageType56Task3>(task).musicCountdown = kMusicRuns;
  return task;
}

void StageType56Task3::RunClosingMusic(Guest g, GuestAddr task) {
  be<int32_t>& w = g.ref<StageType56Task3>(task).musicCountdown;
  const int32_t n = w;
  if (n <= 0) return;
  w = n - 1;
  if (n - 1 != 0) {
    SetMusicLevel(g, rex::ppc::MulS(g.ref<be<float>>(addr::kFloat82014150), float(n - 1)));
  } else {
    RequestMusicTrack(g, kClosingTrack, 0);
  }
}

}  // namespace qf
