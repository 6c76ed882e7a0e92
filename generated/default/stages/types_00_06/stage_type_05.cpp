// Stage type 5's waves and its two event scripts, on the wave fight's shapes.
#include <array>

#include "stages/shape/wave_stage.h"
#include "stages/types_00_06/stage_type_05.h"

namespace qf {

void StageType05::SpawnWave(Guest g, uint32_t wave) {
  SpawnWaveFrom(g, wave, StageType05::kWaves[0].waves);
}

uint32_t StageType05Task1::Step(Guest g, GuestAddr task) {
  return RunWaveEvent1Step(g, task, StageType05::kWaves[0]);
}

uint32_t StageType05Task2::Step(Guest g, GuestAddr task) {
  return RunWaveEvent2Step(g, task, StageType05::kWaves[0]);
}

}  // namespace qf
