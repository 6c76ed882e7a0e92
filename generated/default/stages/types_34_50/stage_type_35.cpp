// Stage type 35's class: construction and destruction, the wait for the view or the areas, and the
// cleared phase's marks.
#include "stages/types_34_50/stage_type_35.h"

#include <array>

namespace qf {

namespace {

uint32_t MarkCleared(Guest g, GuestAddr) {
  return MarkThinStageCleared(g, kStageType35Row);
}

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {ThinStageRow::kPlaying, StageType35::CheckStageClear},
    {ThinStageRow::kCleared, MarkCleared},
});

}  // namespace

void StageType35::AdvanceEvents(Guest g, GuestAddr stage) {
  RunEventPhases(g, stage, kPhases);
}

}  // namespace qf
