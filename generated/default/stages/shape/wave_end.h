// The end of a stage that waits for its waves: the wave index of the stage's script task, and the
// row of what the phase waits for and the kinds it marks in the progress set before it moves on,
// with its row form. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The wave index of the stage's script task (its record index), 0 without the task.
int32_t StageWaveIndex(Guest g, GuestAddr stage);

// The end of a stage that waits for its waves: the wave index the phase needs (0: none), then no
// fighter in slots 8 to 31; the kinds marked in the progress set in order, and further kinds when
// the wave index has reached `moreFrom` (0: none); the stage result 255 and the next phase.
struct WaveEndRow {
  int32_t wavesNeeded;
  std::array<int32_t, 4> kinds;
  uint8_t kindCount;
  int32_t moreFrom;
  std::array<int32_t, 2> more;
  GuestAddr address = 0;  // the type's own routine, where the row is one (StageWaveEnd)
};
// 1 while it waits, 0 once it has moved the phase on.
uint32_t FinishStageWaves(Guest g, GuestAddr stage, const WaveEndRow& row);
template <const auto& Rows, size_t I>
struct StageWaveEnd {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return FinishStageWaves(g, stage, RowOf<Rows, I>());
  }
};

}  // namespace qf

// QF_WAVE_END_ROUTINES(row, Name): the plain wave-end row's routine as Name, registered by the
// member `row##Routines`.
#define QF_WAVE_END_ROUTINES(row, name) QF_ROW_ROUTINES(row, (name, StageWaveEnd))
