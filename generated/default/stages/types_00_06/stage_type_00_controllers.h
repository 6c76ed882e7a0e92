// Stage type 0's own controllers, made by its CreateStageController for the kinds the battle asks
// for: kind 49 takes a player character that walked off the right of the view out of the stage
// (its parting line, the walk to the exit point, the walk off, its slot record saved); kind 50
// walks a newly entered enemy in to its lane and hands it to the ordinary controller kind 8; kind
// 51 runs an enemy off to the right when the battle's time is up. Each is a FighterController with
// the stage in one added word; its think (slot 1) keeps its state in the base's +24, and it
// finishes (the base's dropped byte) once its work is done or its fighter is gone. Guest main
// thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "stages/shape/stage_controller.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// The exit point every leaving fighter makes for (16.16).
inline constexpr int32_t kType00ExitX = rex::ppc::Fixed16(976);
inline constexpr int32_t kType00ExitZ = rex::ppc::Fixed16(96);

// The parting line of kind 49 by the character's record id - 2 (0 .. 9; 0: none).
inline constexpr std::array<uint32_t, 10> kType00PartingLines = {9, 0, 11, 0, 10, 0, 10, 12, 0, 13};

// Kind 49: the base's +60 is the walk-off countdown. Its constructor is written into the stage's
// CreateStageController.
struct StageType00Controller49 {
  static constexpr GuestAddr kVTable = 0x82327E68;
  FighterController base;
  be<uint32_t> stage;  // +80: the stage that made it

  QF_STATIC_ROUTINE(0x825706D0, void, Update, GuestAddr controller);
};
static_assert(offsetof(StageType00Controller49, stage) == 80);
static_assert(sizeof(StageType00Controller49) == 84);

// Kind 50: the base's +68 is the x where the walk-in ends, +72 the lane's z (both set by the
// battle after the controller is made).
struct StageType00Controller50 {
  static constexpr GuestAddr kVTable = 0x82327E90;
  static constexpr int32_t kLaneStep = rex::ppc::Fixed16(64);  // past the walk-in's end
  static constexpr uint32_t kHandOverController = 8;

  FighterController base;
  be<uint32_t> stage;  // +80

  // FighterController::Construct, the stage word, this class's table. Answers the controller.
  static constexpr StageControllerRow kRow{
      .construct = 0x8256DBB8, .table = kVTable, .base = FighterController::Construct};
  QF_ROW_ROUTINES(kRow, (Construct, StageControllerConstruct));
  QF_STATIC_ROUTINE(0x82570978, void, Update, GuestAddr controller);
};
static_assert(offsetof(StageType00Controller50, stage) == 80);
static_assert(sizeof(StageType00Controller50) == 84);

// Kind 51: the base's +60 is the run-off countdown.
struct StageType00Controller51 {
  static constexpr GuestAddr kVTable = 0x82327EB8;
  static constexpr int32_t kRunSpeed = rex::ppc::Fixed16(2);
  static constexpr int32_t kRunOn = rex::ppc::Fixed16(192);  // past the exit point's x
  static constexpr int32_t kSound = 424;

  FighterController base;
  be<uint32_t> stage;  // +80

  // As kind 50's.
  static constexpr StageControllerRow kRow{
      .construct = 0x8256DC08, .table = kVTable, .base = FighterController::Construct};
  QF_ROW_ROUTINES(kRow, (Construct, StageControllerConstruct));
  QF_STATIC_ROUTINE(0x825703E0, void, Update, GuestAddr controller);
};
static_assert(offsetof(StageType00Controller51, stage) == 80);
static_assert(sizeof(StageType00Controller51) == 84);

// Each think answers slot 1 at its own address; the other slots are the image's.
inline constexpr rex::SlotRow kStageType00Controller49Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType00Controller49::UpdateAddress),
};
inline constexpr rex::ClassTable kStageType00Controller49Class{
    .name = "StageType00Controller49",
    .image = StageType00Controller49::kVTable,
    .rows = kStageType00Controller49Slots};
inline constexpr rex::SlotRow kStageType00Controller50Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType00Controller50::UpdateAddress),
};
inline constexpr rex::ClassTable kStageType00Controller50Class{
    .name = "StageType00Controller50",
    .image = StageType00Controller50::kVTable,
    .rows = kStageType00Controller50Slots};
inline constexpr rex::SlotRow kStageType00Controller51Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, StageType00Controller51::UpdateAddress),
};
inline constexpr rex::ClassTable kStageType00Controller51Class{
    .name = "StageType00Controller51",
    .image = StageType00Controller51::kVTable,
    .rows = kStageType00Controller51Slots};

}  // namespace qf
