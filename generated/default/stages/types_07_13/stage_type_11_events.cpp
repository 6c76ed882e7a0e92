// Stage type 11's two event tasks: construction, runs and scripts, on the wave fight's shapes.
#include "stages/shape/wave_stage.h"
#include "stages/types_07_13/stage_type_11.h"
#include "stages/types_07_13/stage_type_11_waves.h"

namespace qf {

uint32_t StageType11Task1::Step(Guest g, GuestAddr task) {
  return RunWaveEvent1Step(g, task, kStageType11WaveRow);
}

uint32_t StageType11Task2::Step(Guest g, GuestAddr task) {
  return RunWaveEvent2Step(g, task, kStageType11WaveRow);
}

}  // namespace qf
