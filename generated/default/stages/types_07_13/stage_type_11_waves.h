// Stage type 11's row of the wave fight: its wave table, the next stage its end route chooses
// (12), its event tasks and its wave routine.
#pragma once

#include "stages/shape/wave_stage.h"
#include "stages/types_07_13/stage_type_11.h"

namespace qf {

inline constexpr WaveStageRow kStageType11WaveRow{.waves = kStageType11Waves,
                                                  .nextStageOnEnd = 12,
                                                  .event1 = StageType11Task1::Construct,
                                                  .event2 = StageType11Task2::Construct,
                                                  .spawnWave = StageType11SpawnWave};

}  // namespace qf
