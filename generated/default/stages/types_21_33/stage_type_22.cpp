// Stage type 22's class: its construction, the wait for the view or the areas, and the cleared
// phase's marks.
#include "stages/types_21_33/stage_type_22.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"

namespace qf {

uint32_t StageType22::MarkCleared(Guest g, GuestAddr) {
  for (int32_t kind : kStageType22ClearedKinds) MarkKindInBitSet(g, GetProgressData(g), kind);
  GameStateView(g).scriptByte945 = -1;
  return 1;
}

GuestAddr StageType22::Construct(Guest g, GuestAddr stage) {
  ConstructStageType(g, stage, kStageType22Class);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.wallRight = kWallRight;
  view.wallRightActive = 1;
  return stage;
}

uint32_t StageType22::CheckStageClear(Guest g, GuestAddr stage) {
  // Past the centre the stage is cleared whatever the areas and the fighters.
  if (g.ref<PlayWork>(GetPlayWork(g)).centreX < kClearCentre) {
    if (StageWaveIndex(g, stage) < kAreasNeeded) return 1;
    if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
    MarkKindInBitSet(g, GetProgressData(g), kAreaKind);
  }
  StateLatch& phase = StageView(g, stage).stepLatch;
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
