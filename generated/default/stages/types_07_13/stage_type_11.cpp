// Stage type 11's class: construction and destruction, the event method and its two spawners, and
// the waves, on the wave fight's shapes.
#include <array>

#include "stages/shape/wave_stage.h"
#include "stages/types_07_13/stage_type_11.h"
#include "stages/types_07_13/stage_type_11_waves.h"

namespace qf {

namespace {

constexpr auto kPhases = std::to_array<EventPhaseRow>({
    {0, StageType11::SpawnEventTask1},
    {1, StageType11::SpawnEventTask2},
});

}  // namespace

GuestAddr StageType11::Construct(Guest g, GuestAddr stage) {
  return ConstructWaveStage(g, stage, kStageType11Class);
}

void StageType11::AdvanceEvents(Guest g, GuestAddr stage) {
  AdvanceWaveEvents(g, stage, kPhases);
}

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
