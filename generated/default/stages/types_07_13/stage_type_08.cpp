// Stage type 8's class: its one waiting phase.
#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "stages/types_07_13/stage_type_07.h"
#include "stages/types_07_13/stage_type_08.h"

namespace qf {

namespace {

constexpr int32_t kMarkedKinds[] = {23, 44};

}  // namespace

// Answers 1 while waiting and 0 once the move to phase 1 is requested.
uint32_t StageType08::WaitForFieldClear(Guest g, GuestAddr stage) {
  if (!StageFieldClear(g, stage, kFieldClearRecord)) return 1;
  for (int32_t kind : kMarkedKinds) MarkKindInBitSet(g, GetProgressData(g), kind);
  GameStateView(g).scriptByte945 = -1;
  StateLatch& phase = StageView(g, stage).stepLatch;
  // Phase 1 has no row in kPhases, so the marks and the end byte are written once and not again on
  // later ticks.
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

}  // namespace qf
