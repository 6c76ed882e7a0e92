// Stage type 11's two spawners and its waves, on the wave fight's shapes.
#include <array>

#include "stages/shape/wave_stage.h"
#include "stages/types_07_13/stage_type_11.h"
#include "stages/types_07_13/stage_type_11_waves.h"

namespace qf {

uint32_t StageType11::SpawnEventTask1(Guest g, GuestAddr stage) {
  return SpawnWaveEvent1(g, stage, kStageType11WaveRow);
}

uint32_t StageType11::SpawnEventTask2(Guest g, GuestAddr stage) {
  return SpawnWaveEvent2(g, stage, kStageType11WaveRow);
}

void StageType11SpawnWave(Guest g, uint32_t wave) {
  SpawnWaveFrom(g, wave, kStageType11WaveRow.waves);
}

}  // namespace qf
