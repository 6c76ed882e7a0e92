// The frame of the stage types on IntermediateStage (18, 21 and 24 here): construction over the
// base, destruction through it, and the two spawner forms their own phases take: an event whose
// phase waits for its opponent to be worn down, and an event whose task alone writes the event
// number 8 on which the stage moves to the closing phases. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "stages/shape/closing_phases.h"
#include "stages/shape/row_routines.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// IntermediateStage::Construct, then the class's table; 0 (nothing written by the class) when the
// base answers 0. Answers the stage.
GuestAddr ConstructOnIntermediate(Guest g, GuestAddr stage, GuestAddr table);
// The class's table again, then IntermediateStage::Destruct.
void DestructOnIntermediate(Guest g, GuestAddr stage, GuestAddr table);

// A class on IntermediateStage as rows of the class, after the spawners its phases name: its
// constructor and deleting destructor over the base (the block freed when bit 0 of the flags is
// set), its event method (the phase step until it answers non-zero, then the stage's timer) and
// its phase step (DispatchNamedPhase over `phases`: its own, then the closing ones).
struct IntermediateTypeRow {
  GuestAddr construct;
  GuestAddr deletingDestructor;
  GuestAddr advanceEvents;
  GuestAddr dispatch;
  GuestAddr table;
  std::span<const EventPhaseRow> phases;
};
template <const auto& Rows, size_t I>
struct IntermediateConstruct {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().construct;
  static GuestAddr Run(Guest g, GuestAddr stage) {
    return ConstructOnIntermediate(g, stage, RowOf<Rows, I>().table);
  }
};
template <const auto& Rows, size_t I>
struct IntermediateDeletingDestructor {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().deletingDestructor;
  static void Destruct(Guest g, GuestAddr stage) {
    DestructOnIntermediate(g, stage, RowOf<Rows, I>().table);
  }
  static constexpr auto& Run = DeleteThrough<&Destruct>;
};
template <const auto& Rows, size_t I>
struct IntermediatePhaseStep {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().dispatch;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return DispatchNamedPhase(g, stage, RowOf<Rows, I>().phases);
  }
};
template <const auto& Rows, size_t I>
struct IntermediateEventMethod {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().advanceEvents;
  static void Run(Guest g, GuestAddr stage) {
    RunEventDispatch(g, stage, IntermediatePhaseStep<Rows, I>::Run);
  }
};

// The four routines of an IntermediateTypeRow `row` (Construct, DeletingDestructor, AdvanceEvents,
// DispatchState), registered as the member `row##Routines`.
#define QF_INTERMEDIATE_TYPE_ROUTINES(row)                              \
  QF_ROW_ROUTINES(row, (Construct, IntermediateConstruct),              \
                  (DeletingDestructor, IntermediateDeletingDestructor), \
                  (AdvanceEvents, IntermediateEventMethod),             \
                  (DispatchState, IntermediatePhaseStep))

// A phase's event task: its event number, size and constructor (task, stage); where the row is a
// spawner of the class (WornDownSpawner, HandOverSpawner), the worn-down wait's fighter slot and
// part, and the spawner's own address.
struct IntermediateEventRow {
  uint8_t event;
  uint32_t size;
  GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage);
  uint32_t slot = 0;
  int32_t part = 0;
  GuestAddr address = 0;
};

// The event's task on the tick the phase is entered (StartPhaseTask: without memory it is tried
// again on the next tick); then 1 while the task runs or the fighter of
// `slot` is above its maximum / `part` of gauge A (held at that once it is not) or the preloaded
// files are not there; then the files are adopted and the next phase requested (0).
uint32_t SpawnThenAwaitWornDown(Guest g, GuestAddr stage, const IntermediateEventRow& row,
                                uint32_t slot, int32_t part);

// The event number on which the stage hands over to the closing phases.
inline constexpr uint8_t kHandOverEvent = 8;

// The event's task on the tick the phase is entered (its event number written); then 1 until the
// event number reads 8, when the first closing phase is requested (0). Without memory the phase is
// entered again on the next tick, with no event number written meanwhile.
uint32_t SpawnThenAwaitHandOver(Guest g, GuestAddr stage, const IntermediateEventRow& row);

// The two spawner forms at the row's address; a class keeps each as a plain row, kWornDownSpawner
// or kHandOverSpawner (QF_ROW_ROUTINES(kHandOverSpawner, (SpawnEventTask2, HandOverSpawner))).
template <const auto& Rows, size_t I>
struct WornDownSpawner {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return SpawnThenAwaitWornDown(g, stage, RowOf<Rows, I>(), RowOf<Rows, I>().slot,
                                  RowOf<Rows, I>().part);
  }
};
template <const auto& Rows, size_t I>
struct HandOverSpawner {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static uint32_t Run(Guest g, GuestAddr stage) {
    return SpawnThenAwaitHandOver(g, stage, RowOf<Rows, I>());
  }
};

}  // namespace qf
