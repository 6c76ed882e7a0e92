// A stage type's own rows: its constructor and destructor on Stage, the event method's phase loop
// (the phase latch committed and the current phase's handler run until one answers non-zero, then
// the stage's timer) or its dispatched phase step, and the row form that makes the class's
// constructor, deleting destructor and event method routines of the class. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/shared/deleting_destructor.h"
#include "core/shared/step_until_done.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "scenes/stage/stage.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// --- Construction ----------------------------------------------------------------------------

// Every stage type's constructor: Stage::Construct, then the class's table (the type adds its own
// few stores after it). Answers the stage.
GuestAddr ConstructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls);
GuestAddr ConstructStageType(Guest g, GuestAddr stage, GuestAddr table);  // an image table
// Every stage type's destructor: the class's table again, then Stage::Destruct.
void DestructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls);
void DestructStageType(Guest g, GuestAddr stage, GuestAddr table);

// --- Event phases -------------------------------------------------------------------------------

// The handler of one event phase: non-zero when the tick's phase work is done, 0 after it has
// requested another phase (which then runs at once).
using StagePhaseHandler = uint32_t (*)(Guest g, GuestAddr stage);
struct EventPhaseRow {
  int16_t phase;
  StagePhaseHandler handler;
};

// The phase loop of an event method: commit, run the current phase's handler (a phase without a
// row answers 1) until one answers non-zero, then the stage's timer.
void RunEventPhases(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows);

// An event method whose phase step is a routine of its own (`dispatch`): the step until it
// answers non-zero (bounded, as the phase loop), then the stage's timer.
void RunEventDispatch(Guest g, GuestAddr stage, uint32_t (*dispatch)(Guest g, GuestAddr stage));
// Such a phase step: commit, then the handler of the current phase (the rows in phase order, the
// phase read unsigned); 1 past them.
uint32_t DispatchEventPhase(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows);

// --- The routines that only hand a class's rows to the shapes -----------------------------------
//
// A stage type's constructor, deleting destructor and event method, its spawners and its event
// tasks' constructors and runs are rows of the class, declared in the class after the routines
// they name (a phase names its spawner, a run its step), declared and registered by the row
// macros of row_routines.h (the class named in its type's StageClassEntries list):
//   static constexpr auto kSpawners = std::to_array<SpawnerRow>({{.event = 1, ..., .address = A}});
//   QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1);
//   static constexpr auto kPhases = std::to_array<EventPhaseRow>({{0, SpawnEventTask1}});
//   static constexpr StageTypeRow kRow{.construct = A, ..., .phases = kPhases};
//   QF_STAGE_TYPE_ROUTINES(kRow);
// The tables are the image's, so the rows name them by address (the class's kVTable).

// The class's constructor (Stage::Construct, the table, PlayWork's depthMax where the row names
// one; answers the stage), its deleting destructor (the table again, Stage::Destruct, the block
// freed when bit 0 of the flags is set; answers the stage) and its event method (the phase loop
// over `phases`; or, StageDispatchedEventMethod, the phase step until it answers non-zero, the
// step at `dispatch` where it is a routine of its own).
struct StageTypeRow {
  GuestAddr construct = 0;
  GuestAddr deletingDestructor = 0;
  GuestAddr advanceEvents = 0;
  GuestAddr dispatch = 0;
  GuestAddr table;
  int32_t depthMax = -1;  // -1: not written
  std::span<const EventPhaseRow> phases = {};
};
template <const auto& Rows, size_t I>
struct StageConstruct {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().construct;
  static GuestAddr Run(Guest g, GuestAddr stage) {
    ConstructStageType(g, stage, RowOf<Rows, I>().table);
    if constexpr (RowOf<Rows, I>().depthMax >= 0) {
      g.ref<PlayWork>(GetPlayWork(g)).depthMax = uint16_t(RowOf<Rows, I>().depthMax);
    }
    return stage;
  }
};
template <const auto& Rows, size_t I>
struct StageDeletingDestructor {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().deletingDestructor;
  static void Destruct(Guest g, GuestAddr stage) {
    DestructStageType(g, stage, RowOf<Rows, I>().table);
  }
  static constexpr auto& Run = DeleteThrough<&Destruct>;
};
template <const auto& Rows, size_t I>
struct StageEventMethod {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().advanceEvents;
  static void Run(Guest g, GuestAddr stage) { RunEventPhases(g, stage, RowOf<Rows, I>().phases); }
};
// The phase step (DispatchEventPhase over `phases`) and the event method that runs it
// (RunEventDispatch).
template <const auto& Rows, size_t I>
struct StagePhaseStep {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().dispatch;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return DispatchEventPhase(g, stage, RowOf<Rows, I>().phases);
  }
};
template <const auto& Rows, size_t I>
struct StageDispatchedEventMethod {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().advanceEvents;
  static void Run(Guest g, GuestAddr stage) {
    RunEventDispatch(g, stage, StagePhaseStep<Rows, I>::Run);
  }
};

}  // namespace qf

// A class's one StageTypeRow (kRow) as its Construct, DeletingDestructor and AdvanceEvents.
#define QF_STAGE_TYPE_ROUTINES(row)                                                                \
  QF_ROW_ROUTINES(row, (Construct, StageConstruct), (DeletingDestructor, StageDeletingDestructor), \
                  (AdvanceEvents, StageEventMethod))
