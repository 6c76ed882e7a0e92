// Stage type 6's own controllers, made by its CreateStageController for the fighters its events
// put in slot 7. Kind 49 (on ControllerKind17) watches and fights until its fighter's gauge A is
// down to a quarter, then jumps away bouncing and, on the third bounce, hands over to a kind-34
// fighter with a kind-49 controller of its own, which makes its entrance and then follows the
// slot-8 fighter. Kind 50 (on ControllerKind02) watches and fights until the same quarter, then
// runs its last stand. Each keeps its state in the base's `parameter` (+24), its timer in
// `viewTargetTimer` (+60); its think (slot 1) runs the state step (slot 10) until it answers
// non-zero, and raises the base's `dropped` once the fighter is gone or the end state is reached.
// Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "fighters/kind01/controller_kind02.h"
#include "fighters/kind33/controller_kind17.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_type_shape.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

struct StageType06Controller49 {
  static constexpr GuestAddr kVTable = 0x8232B2C4;
  static constexpr int16_t kWatch = 1;
  static constexpr int16_t kBouncing = 2;
  static constexpr int16_t kEntrance = 3;
  static constexpr int16_t kFollow = 4;
  static constexpr int16_t kEnd = 5;  // nothing here sets it

  ControllerKind17 base;
  be<uint32_t> stage;   // +80: the stage that made it
  be<int32_t> bounces;  // +84: the bounces of the escape jump

  // ControllerKind17's construction, the stage, the bounce counter 0, this class's table.
  // Answers the controller, or 0 with nothing written while the base answers 0.
  QF_STATIC_ROUTINE(0x8257BD38, GuestAddr, Construct, GuestAddr controller, GuestAddr stage);
  // The think: the state step until it answers non-zero, also while an event runs.
  static constexpr StageControllerRow kRow{
      .think = 0x8257F2F8, .end = kEnd, .restsInEvents = false};
  QF_ROW_ROUTINES(kRow, (Update, StageControllerThink));
  // The state step: 1 on every path.
  QF_STATIC_ROUTINE(0x8257F378, uint32_t, RunState, GuestAddr controller);
};
static_assert(offsetof(StageType06Controller49, stage) == 80);
static_assert(offsetof(StageType06Controller49, bounces) == 84);
static_assert(sizeof(StageType06Controller49) == 88);

struct StageType06Controller50 {
  static constexpr GuestAddr kVTable = 0x8232B2F8;
  static constexpr int16_t kWatch = 1;
  static constexpr int16_t kLastStand = 2;
  static constexpr int16_t kDone = 3;
  static constexpr int16_t kEnd = 4;  // nothing here sets it

  ControllerKind02 base;
  be<uint32_t> stage;  // +80

  // ControllerKind02's construction, the stage, this class's table. Answers the controller, or 0
  // with nothing written while the base answers 0.
  QF_STATIC_ROUTINE(0x8257F938, GuestAddr, Construct, GuestAddr controller, GuestAddr stage);
  static constexpr StageControllerRow kRow{
      .think = 0x8257F988, .end = kEnd, .restsInEvents = false};
  QF_ROW_ROUTINES(kRow, (Update, StageControllerThink));
  QF_STATIC_ROUTINE(0x8257FA08, uint32_t, RunState, GuestAddr controller);
};
static_assert(offsetof(StageType06Controller50, stage) == 80);
static_assert(sizeof(StageType06Controller50) == 84);

// Each class's think (slot 1) and state step (slot 10); the other slots are its base's.
inline constexpr rex::SlotRow kStageType06Controller49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType06Controller49::UpdateAddress),
    QF_SLOT_ADDRESS(StageController::kSlotStep, StageType06Controller49::RunStateAddress),
};
inline constexpr rex::ClassTable kStageType06Controller49Class{
    .name = "StageType06Controller49",
    .image = StageType06Controller49::kVTable,
    .rows = kStageType06Controller49Slots};
inline constexpr rex::SlotRow kStageType06Controller50Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType06Controller50::UpdateAddress),
    QF_SLOT_ADDRESS(StageController::kSlotStep, StageType06Controller50::RunStateAddress),
};
inline constexpr rex::ClassTable kStageType06Controller50Class{
    .name = "StageType06Controller50",
    .image = StageType06Controller50::kVTable,
    .rows = kStageType06Controller50Slots};

}  // namespace qf
