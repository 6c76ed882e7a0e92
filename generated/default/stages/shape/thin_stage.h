// The stage types without events (35, 38, 39, 41, 42, 44, 47, 49): the framework's area task
// plays the stage over its area list, and the class only decides when the stage counts as
// cleared. Each class is one row: its constructor's right wall, the view centre past which the
// stage is cleared whatever the areas, the areas it needs with no fighter left in slots 8 to 31
// and the kinds it marks then (with the stage result, or without it), and the kinds it marks,
// with the stage result, on every tick once cleared. The classes without an event method of their
// own use only the constructor. Guest main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

struct ThinStageRow {
  static constexpr int16_t kPlaying = 0;
  static constexpr int16_t kCleared = 1;

  uint8_t type;
  GuestAddr table;  // the class's image table
  GuestAddr construct = 0;
  GuestAddr deletingDestructor = 0;
  GuestAddr checkStageClear = 0;  // 0: the class has no phase 0 check of its own
  GuestAddr advanceEvents = 0;    // 0: the class has no event method of its own
  int32_t wallRight = 0;  // PlayWork's right wall, raised by the constructor; 0: PlayWork untouched
  int32_t clearCentre = 0;     // cleared once the view centre is at least this; 0: never
  WaveEndRow areaEnd = {};     // the areas needed, the kinds marked on leaving phase 0 by them
  bool endsOnLeaving = false;  // the stage result written on leaving phase 0 by the areas
  std::array<int32_t, 3> clearedKinds =
      {};  // marked on every tick of phase 1, then the stage result
  uint8_t clearedCount = 0;
};

// Stage::Construct, the row's class table, and the right wall where the row has one. Answers the
// stage.
GuestAddr ConstructThinStage(Guest g, GuestAddr stage, const ThinStageRow& row);
void DestructThinStage(Guest g, GuestAddr stage, const ThinStageRow& row);

// Phase 0: 1 while the stage is not cleared; 0 once phase 1 is requested (past the centre with
// nothing marked, or by the areas with the row's kinds and, where the row says, the stage
// result).
uint32_t CheckThinStageClear(Guest g, GuestAddr stage, const ThinStageRow& row);

// Phase 1 of a row with cleared kinds: the kinds marked again (the award queue passes over a
// pending duplicate) and the stage result written again. Answers 1.
uint32_t MarkThinStageCleared(Guest g, const ThinStageRow& row);

// A thin class's constructor, deleting destructor (its table again, Stage::Destruct, the block
// freed when bit 0 of the flags is set) and phase 0 check at the row's addresses, over the
// family's table (kThinStageRows, one row per class, found by its type):
//   static constexpr size_t kThinRow = ThinStageRowOf(38);
//   QF_STATIC_ROW_ROUTINE(Construct, ThinStageConstruct, kThinStageRows, kThinRow);
template <const auto& Rows, size_t I>
struct ThinStageConstruct {
  static constexpr GuestAddr kAddress = Rows[I].construct;
  static GuestAddr Run(Guest g, GuestAddr stage) { return ConstructThinStage(g, stage, Rows[I]); }
};
template <const auto& Rows, size_t I>
struct ThinStageDeletingDestructor {
  static constexpr GuestAddr kAddress = Rows[I].deletingDestructor;
  static void Destruct(Guest g, GuestAddr stage) { DestructThinStage(g, stage, Rows[I]); }
  static constexpr auto& Run = DeleteThrough<&Destruct>;
};
template <const auto& Rows, size_t I>
struct ThinStageClearCheck {
  static constexpr GuestAddr kAddress = Rows[I].checkStageClear;
  static uint32_t Run(Guest g, GuestAddr stage) { return CheckThinStageClear(g, stage, Rows[I]); }
};
// The event method of a thin class that has one: phase 0 its check, phase 1 the marks and the stage
// result on every tick where the row has cleared kinds (idle where it has none), other phases
// idle; then the stage's timer.
template <const auto& Rows, size_t I>
struct ThinStageEventMethod {
  static constexpr GuestAddr kAddress = Rows[I].advanceEvents;
  static uint32_t MarkCleared(Guest g, GuestAddr) { return MarkThinStageCleared(g, Rows[I]); }
  static constexpr auto kPhases = std::to_array<EventPhaseRow>({
      {ThinStageRow::kPlaying, ThinStageClearCheck<Rows, I>::Run},
      {ThinStageRow::kCleared, MarkCleared},
  });
  static constexpr size_t kPhaseCount = Rows[I].clearedCount != 0 ? 2 : 1;
  static void Run(Guest g, GuestAddr stage) {
    RunEventPhases(g, stage, std::span<const EventPhaseRow>(kPhases.data(), kPhaseCount));
  }
};

}  // namespace qf
