// The wave index and the end of a stage that waits for its waves.
#include "stages/shape/wave_end.h"

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/timing/state_latch.h"
#include "scenes/stage/stage.h"

namespace qf {

// Reads how far the stage's script task has come and ends the phase once enough waves are reached
// and no live slot is counted. A stage with no script task has index 0. While waiting,
// FinishStageWaves returns 1 before marking or requesting anything, so it can be called again.
int32_t StageWaveIndex(Guest g, GuestAddr stage) {
  const GuestAddr script = StageView(g, stage).scriptTask;
  return script ? int32_t(g.ref<StageScriptTask>(script).recordIndex) : 0;
}

uint32_t FinishStageWaves(Guest g, GuestAddr stage, const WaveEndRow& row) {
  if (row.wavesNeeded > 0 && StageWaveIndex(g, stage) < row.wavesNeeded) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  for (uint32_t k = 0; k < row.kindCount; ++k) {
    MarkKindInBitSet(g, GetProgressData(g), row.kinds[k]);
  }
  // With moreFrom 5, index 4 skips the extra kinds and index 5 marks them.
  if (row.moreFrom > 0 && StageWaveIndex(g, stage) >= row.moreFrom) {
    for (int32_t kind : row.more) MarkKindInBitSet(g, GetProgressData(g), kind);
  }
  GameStateView(g).scriptByte945 = -1;
  StateLatch& phase = StageView(g, stage).stepLatch;
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
