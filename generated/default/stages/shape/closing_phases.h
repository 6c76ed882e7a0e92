// The split form of the event method that the classes on IntermediateStage share: their event
// method runs their phase step until it answers non-zero (RunEventDispatch), and the step commits
// the phase latch and runs the handler of the current phase, their own phases first and then the
// closing phases 100 to 107 that they all hand over to. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// A phase step over rows that name their phases (a class whose phases are not 0, 1, 2, ...):
// commit, then the handler of the row of the current phase; 1 for a phase without a row.
uint32_t DispatchNamedPhase(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows);

// The closing phases: 100 the special event, 101 the wait for slot 8's finishing action, 102 to
// 106 events 13 to 17, and 107, where the stage rests (StageTask::ReturnTrue answers 1 for it).
inline constexpr auto kIntermediateClosingPhases = std::to_array<EventPhaseRow>({
    {100, IntermediateStage::SpawnSpecialEventTask},
    {101, IntermediateStage::CheckSlot8FinishAction},
    {102, IntermediateStage::SpawnEventTask13},
    {103, IntermediateStage::SpawnEventTask14},
    {104, IntermediateStage::SpawnEventTask15},
    {105, IntermediateStage::SpawnEventTask16},
    {106, IntermediateStage::SpawnEventTask17},
    {IntermediateStage::kClosingIdleState, StageTask::ReturnTrue},
});
static_assert(kIntermediateClosingPhases.front().phase == IntermediateStage::kClosingFirstState);

// A class's own phases followed by the closing ones.
template <size_t N>
constexpr std::array<EventPhaseRow, N + kIntermediateClosingPhases.size()> WithIntermediateClosing(
    std::array<EventPhaseRow, N> own) {
  std::array<EventPhaseRow, N + kIntermediateClosingPhases.size()> out{};
  for (size_t k = 0; k < N; ++k) out[k] = own[k];
  for (size_t k = 0; k < kIntermediateClosingPhases.size(); ++k) {
    out[N + k] = kIntermediateClosingPhases[k];
  }
  return out;
}

}  // namespace qf
