// The stages without events of this group: construction and the waits that end them.
#include "stages/shape/thin_stage.h"

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "scenes/stage/stage.h"

namespace qf {

namespace {

// Sets up stages from a row's data and moves them on from their waiting phase once the row's
// centre or area condition holds. The move is only a request: pending becomes current plus one,
// while current itself is left alone. The check answers 1 to keep waiting and 0 once the request
// is made.
uint32_t RequestCleared(Guest g, GuestAddr stage) {
  StateLatch& phase = StageView(g, stage).stepLatch;
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace

GuestAddr ConstructThinStage(Guest g, GuestAddr stage, const ThinStageRow& row) {
  ConstructStageType(g, stage, row.table);
  if (row.wallRight != 0) {
    PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
    view.wallRight = row.wallRight;
    view.wallRightActive = 1;
  }
  return stage;
}

void DestructThinStage(Guest g, GuestAddr stage, const ThinStageRow& row) {
  DestructStageType(g, stage, row.table);
}

uint32_t CheckThinStageClear(Guest g, GuestAddr stage, const ThinStageRow& row) {
  // Without the zero test, a row with no centre would clear at any centreX of 0 or more.
  if (row.clearCentre != 0 && g.ref<PlayWork>(GetPlayWork(g)).centreX >= row.clearCentre) {
    return RequestCleared(g, stage);
  }
  if (row.endsOnLeaving) return FinishStageWaves(g, stage, row.areaEnd);
  // With wavesNeeded 3, index 2 still waits and index 3 goes on to the live slot count. Unlike
  // FinishStageWaves, this path leaves scriptByte945 unwritten.
  if (StageWaveIndex(g, stage) < row.areaEnd.wavesNeeded) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  for (uint32_t k = 0; k < row.areaEnd.kindCount; ++k) {
    MarkKindInBitSet(g, GetProgressData(g), row.areaEnd.kinds[k]);
  }
  return RequestCleared(g, stage);
}

uint32_t MarkThinStageCleared(Guest g, const ThinStageRow& row) {
  for (uint32_t k = 0; k < row.clearedCount; ++k) {
    MarkKindInBitSet(g, GetProgressData(g), row.clearedKinds[k]);
  }
  GameStateView(g).scriptByte945 = -1;
  return 1;
}

}  // namespace qf
