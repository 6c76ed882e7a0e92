// Stage type 1's own controller (controller kind 49): the computer player of kind 2 that walks
// the first principal fighter out to the right whenever its behaviour leaves it with nothing to
// do. Made by the stage's CreateStageController, on ControllerKind02. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fighters/kind01/controller_kind02.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"

namespace qf {

inline constexpr GuestAddr kStageType01Controller49Table = 0x823281F0;

struct StageType01Controller49 {
  // The walk stops this far (16.16) short of the high end of the view's range.
  static constexpr int32_t kStopShort = rex::ppc::Fixed16(150);

  ControllerKind02 base;
  be<uint32_t> stage;  // +80: the stage that made it

  // The think entry (slot 1): ControllerKind02's think first, whose answer it
  // answers; then, with no input and the fighter short of the range's end, the right walk and a
  // random input step.
  QF_STATIC_ROUTINE(0x82571EB0, uint32_t, Update, GuestAddr controller);
};
static_assert(offsetof(StageType01Controller49, stage) == 80);
static_assert(sizeof(StageType01Controller49) == 84);

// Its think entry answers slot 1 at its own address; the other slots are the base's.
inline constexpr rex::SlotRow kStageType01Controller49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType01Controller49::UpdateAddress),
};
inline constexpr rex::ClassTable kStageType01Controller49Class{
    .name = "StageType01Controller49",
    .image = kStageType01Controller49Table,
    .rows = kStageType01Controller49Slots};

}  // namespace qf
