// Stage type 28's class: construction and destruction, the event method and its two spawners, the
// waves, and the two event tasks' construction, runs and scripts, on the wave fight's shapes.
#include "stages/types_21_33/stage_type_28.h"

#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "fighters/kind09/fighter_kind09.h"
#include "stages/shape/wave_stage.h"
#include "world/fighter_services/world_random.h"
#include "world/objects/game_object.h"

namespace qf {

// The image's routine of slot 8 answers this type.
static_assert(kKind09Leaves[1].address == kStageType28TypeId && kKind09Leaves[1].value == 28);

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType28::SpawnEventTask1},
    {1, StageType28::SpawnEventTask2},
});

constexpr WaveStageRow kWaves{.waves = kStageType28Waves,
                              .nextStageOnEnd = StageType28::kNextOnEnd,
                              .event1 = StageType28Task1::Construct,
                              .event2 = StageType28Task2::Construct,
                              .spawnWave = StageType28::SpawnWaveFighters};

}  // namespace

GuestAddr StageType28::Construct(Guest g, GuestAddr stage) {
  return ConstructWaveStage(g, stage, kStageType28Class);
}

void StageType28::AdvanceEvents(Guest g, GuestAddr stage) {
  AdvanceWaveEvents(g, stage, kPhases);
}

uint32_t StageType28::SpawnEventTask1(Guest g, GuestAddr stage) {
  return SpawnWaveEvent1(g, stage, kWaves);
}

uint32_t StageType28::SpawnEventTask2(Guest g, GuestAddr stage) {
  return SpawnWaveEvent2(g, stage, kWaves);
}

void StageType28::SpawnWaveFighters(Guest g, uint32_t wave) {
  SpawnWaveFrom(g, wave, kWaves.waves, kOnceKind);
}

GuestAddr StageType28Task1::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  return ConstructWaveTask(g, task, stage, wave, kStageType28Task1Class);
}

GuestAddr StageType28Task2::Construct(Guest g, GuestAddr task, GuestAddr stage, uint32_t wave) {
  ConstructWaveTask(g, task, stage, wave, kStageType28Task2Class);
  StageTask::CaptureScrollParticipants(g, task);
  return task;
}

void StageType28Task1::Run(Guest g, GuestAddr task) {
  RunWaveTask(g, task, Step);
}

void StageType28Task2::Run(Guest g, GuestAddr task) {
  RunWaveTask(g, task, Step);
}

uint32_t StageType28Task1::Step(Guest g, GuestAddr task) {
  return RunWaveEvent1Step(g, task, kWaves);
}

uint32_t StageType28Task2::Step(Guest g, GuestAddr task) {
  return RunWaveEvent2Step(g, task, kWaves);
}

}  // namespace qf
