// Stage type 11's two event tasks: construction, runs and scripts, on the wave fight's shapes.
#include "stages/shape/wave_stage.h"
#include "stages/types_07_13/stage_type_11.h"
#include "stages/types_07_13/stage_type_11_waves.h"

namespace qf {

GuestAddr StageType11Task1::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  return ConstructWaveTask(g, task, stage, wave, kStageType11Task1Class);
}

GuestAddr StageType11Task2::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  ConstructWaveTask(g, task, stage, wave, kStageType11Task2Class);
  StageTask::CaptureScrollParticipants(g, task);
  return task;
}

void StageType11Task1::Run(Guest g, GuestAddr task) {
  RunWaveTask(g, task, Step);
}

void StageType11Task2::Run(Guest g, GuestAddr task) {
  RunWaveTask(g, task, Step);
}

uint32_t StageType11Task1::Step(Guest g, GuestAddr task) {
  return RunWaveEvent1Step(g, task, kStageType11WaveRow);
}

uint32_t StageType11Task2::Step(Guest g, GuestAddr task) {
  return RunWaveEvent2Step(g, task, kStageType11WaveRow);
}

}  // namespace qf
