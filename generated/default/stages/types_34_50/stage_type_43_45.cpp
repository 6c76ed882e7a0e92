// The spawner of stage types 43 and 45 (event 1, then the marks and the stage result).
#include "stages/types_34_50/stage_type_43_45.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/numeric.h"

namespace qf {

namespace {

constexpr int8_t kStageResult = -1;  // 255
constexpr uint8_t kEvent = 1;

static_assert(StageType43And45Task1::kWatched.size() == std::size(StageType43And45Task1{}.results));

}  // namespace

uint32_t StageType43And45::SpawnEventTask1(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, kEvent, sizeof(StageType43And45Task1),
                   StageType43And45Task1::Construct);
    return 1;
  }
  if (s.eventTask) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  // The state stays 0: this runs again on every later tick (the award queue keeps one pair).
  MarkKindInBitSet(g, GetProgressData(g), kMarkedKind);
  GameStateView(g).scriptByte945 = kStageResult;
  return 1;
}

}  // namespace qf
