// Stage type 28's waves and its two event scripts, on the wave fight's shapes.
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

void StageType28::SpawnWaveFighters(Guest g, uint32_t wave) {
  SpawnWaveFrom(g, wave, StageType28::kWaves[0].waves, kOnceKind);
}

uint32_t StageType28Task1::Step(Guest g, GuestAddr task) {
  return RunWaveEvent1Step(g, task, StageType28::kWaves[0]);
}

uint32_t StageType28Task2::Step(Guest g, GuestAddr task) {
  return RunWaveEvent2Step(g, task, StageType28::kWaves[0]);
}

}  // namespace qf
