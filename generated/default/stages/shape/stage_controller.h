// The stage types' own controller layout: a fighter controller of the 80-byte base layout (built
// on ControllerKind08 by types 10 and 12, on ControllerKind42 by type 13) that keeps the stage
// that made it at +80. Also named StageType10ControllerKind49, StageType12ControllerKind49 and
// StageType13ControllerKind49 by their stages. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "stages/shape/row_routines.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

struct StageController {
  // The class's step method (the state step the stage types' own controllers add to their
  // tables), which its think calls until it answers non-zero.
  static constexpr uint32_t kSlotStep = 10;

  FighterController base;
  be<uint32_t> stage;  // +80: the stage that made it
};
static_assert(offsetof(StageController, stage) == 80);
static_assert(sizeof(StageController) == 84);

// The think of a stage's own controller (its slot 1): the state step until it answers non-zero
// while the fighter is there and the controller's state (its `parameter`) is not `end`; otherwise
// the controller is dropped. A step the table does not answer ends the tick (logged once).
void RunStageControllerSteps(Guest g, GuestAddr controller, int16_t end);

// The stage controllers' targeting of one step, for own fighter `fighter`: the view target chosen
// again (a random opponent in view) once the timer has run out, then re-armed with 256 .. 1278
// passes; the class's slot 2 while a view target is held; the nearest opponent refreshed and,
// with one, the class's slots 6 then 5.
void RunStageControllerTargeting(Guest g, GuestAddr controller, GuestAddr fighter);

// The think of a stage controller whose state `end` drops it: dropped without its fighter or in
// that state, nothing while a stage event runs, otherwise the class's step until it answers
// non-zero.
void RunStageControllerThink(Guest g, GuestAddr controller, int16_t end);

// The retreat step of the stage controllers that take a fighter out of the fight, its state in
// the base's `parameter`: 0 fresh (goes on as 1 in the same call), 1 targeting until gauge A is
// down to an eighth of its maximum (then out of both teams, state 2), 2 the gauge held there and,
// once the fighter stands idle, a walk to the back lane (state 3 in the same call), 3 the rest
// action once idle (the first, or one of `actions` from it; state 4), 4 action 16 and state 0 at
// the next event's start. States above 4 do nothing. Answers 1; without its fighter it writes
// nothing.
struct RetreatStepRow {
  int32_t backLane;  // the depth walked to
  int32_t firstAction;
  int32_t actions;  // 1: the first action alone, no draw
};
uint32_t RunStageControllerRetreat(Guest g, GuestAddr controller, const RetreatStepRow& row);

// A stage controller's construction on its base class (built by `base`, which answers 0 while
// the base is not built): the stage at +80 and the class's table. Answers the controller, or 0
// with nothing written by the class.
using StageControllerBase = GuestAddr (*)(Guest g, GuestAddr controller);
GuestAddr ConstructStageController(Guest g, GuestAddr controller, GuestAddr stage,
                                   StageControllerBase base, const rex::ClassTable& cls);
GuestAddr ConstructStageController(Guest g, GuestAddr controller, GuestAddr stage,
                                   StageControllerBase base,
                                   GuestAddr table);  // an image table
// A stage's new controller of `kind`, built by `construct` (block, stage): 0 without memory; when
// the construction answers 0 the block is given back and the first time for each stage type and
// kind is logged.
GuestAddr NewStageController(Guest g, GuestAddr stage, uint32_t stage_type, int16_t kind,
                             GuestAddr (*construct)(Guest g, GuestAddr controller,
                                                    GuestAddr stage));

// --- The routines that only hand a controller class's row to the shapes ------------------------
//
// A stage controller class's constructor (ConstructStageController on `base` with the class's
// image table), its think (RunStageControllerThink with the class's `end`; RunStageControllerSteps
// where the steps go on while an event runs, `restsInEvents` false) and its retreat step
// (RunStageControllerRetreat with `retreat`) are rows of the class, declared and registered by
// QF_ROW_ROUTINES, as the stage types' own rows are (the class named in its type's
// StageClassEntries list):
//   static constexpr StageControllerRow kRow{.construct = A, ...};
//   QF_ROW_ROUTINES(kRow, (Construct, StageControllerConstruct));
// A stage class that holds its controllers' rows keeps them as kControllerRow (one) or
// kControllerRows (a table, QF_ROW_TABLE_ROUTINES), its controller maker as kControllerMaker.
struct StageControllerRow {
  GuestAddr construct = 0;
  GuestAddr think = 0;
  GuestAddr retreatStep = 0;
  GuestAddr table = 0;
  StageControllerBase base = nullptr;
  int16_t end = 0;  // the state that drops the controller
  bool restsInEvents = true;
  RetreatStepRow retreat = {};
};
template <const auto& Rows, size_t I>
struct StageControllerConstruct {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().construct;
  static GuestAddr Run(Guest g, GuestAddr controller, GuestAddr stage) {
    return ConstructStageController(g, controller, stage, RowOf<Rows, I>().base,
                                    RowOf<Rows, I>().table);
  }
};
template <const auto& Rows, size_t I>
struct StageControllerThink {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().think;
  static void Run(Guest g, GuestAddr controller) {
    if constexpr (RowOf<Rows, I>().restsInEvents) {
      RunStageControllerThink(g, controller, RowOf<Rows, I>().end);
    } else {
      RunStageControllerSteps(g, controller, RowOf<Rows, I>().end);
    }
  }
};
template <const auto& Rows, size_t I>
struct StageControllerRetreat {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().retreatStep;
  static uint32_t Run(Guest g, GuestAddr controller) {
    return RunStageControllerRetreat(g, controller, RowOf<Rows, I>().retreat);
  }
};

// A controller that its stage's maker builds with no constructor routine of its own: the
// construction on `Base` with the image table `Table`.
template <StageControllerBase Base, GuestAddr Table>
GuestAddr ConstructStageControllerOn(Guest g, GuestAddr controller, GuestAddr stage) {
  return ConstructStageController(g, controller, stage, Base, Table);
}

// A stage's controller creation (its slot for new controllers): the construction of the row of
// `kind` by NewStageController; 0 for a kind without a row.
struct ControllerKindRow {
  int16_t kind;
  GuestAddr (*construct)(Guest g, GuestAddr controller, GuestAddr stage);
};
struct StageControllerFactoryRow {
  GuestAddr address;
  uint32_t stageType;
  std::span<const ControllerKindRow> kinds;
};
GuestAddr CreateStageControllerOfKind(Guest g, GuestAddr stage, int16_t kind,
                                      const StageControllerFactoryRow& row);
template <const auto& Rows, size_t I>
struct StageControllerFactory {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static GuestAddr Run(Guest g, GuestAddr stage, int16_t kind) {
    return CreateStageControllerOfKind(g, stage, kind, RowOf<Rows, I>());
  }
};

}  // namespace qf
