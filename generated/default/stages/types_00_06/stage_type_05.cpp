// Stage type 5's class: construction and destruction, the event method and its two spawners, the
// waves, and the two event tasks' construction, runs and scripts, on the wave fight's shapes.
#include <array>

#include "stages/shape/wave_stage.h"
#include "stages/types_00_06/stage_type_05.h"

namespace qf {

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType05::SpawnEventTask1},
    {1, StageType05::SpawnEventTask2},
});

constexpr WaveStageRow kWaves{.waves = kStageType05Waves,
                              .nextStageOnEnd = 6,
                              .event1 = StageType05Task1::Construct,
                              .event2 = StageType05Task2::Construct,
                              .spawnWave = StageType05::SpawnWave};

}  // namespace

GuestAddr StageType05::Construct(Guest g, GuestAddr stage) {
  return ConstructWaveStage(g, stage, kStageType05Class);
}

void StageType05::AdvanceEvents(Guest g, GuestAddr stage) {
  AdvanceWaveEvents(g, stage, kPhases);
}

uint32_t StageType05::SpawnEventTask1(Guest g, GuestAddr stage) {
  return SpawnWaveEvent1(g, stage, kWaves);
}

uint32_t StageType05::SpawnEventTask2(Guest g, GuestAddr stage) {
  return SpawnWaveEvent2(g, stage, kWaves);
}

void StageType05::SpawnWave(Guest g, uint32_t wave) {
  SpawnWaveFrom(g, wave, kWaves.waves);
}

GuestAddr StageType05Task1::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  return ConstructWaveTask(g, task, stage, wave, kStageType05Task1Class);
}

GuestAddr StageType05Task2::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  ConstructWaveTask(g, task, stage, wave, kStageType05Task2Class);
  StageTask::CaptureScrollParticipants(g, task);
  return task;
}

void StageType05Task1::Run(Guest g, GuestAddr task) {
  RunWaveTask(g, task, Step);
}

void StageType05Task2::Run(Guest g, GuestAddr task) {
  RunWaveTask(g, task, Step);
}

uint32_t StageType05Task1::Step(Guest g, GuestAddr task) {
  return RunWaveEvent1Step(g, task, kWaves);
}

uint32_t StageType05Task2::Step(Guest g, GuestAddr task) {
  return RunWaveEvent2Step(g, task, kWaves);
}

}  // namespace qf
