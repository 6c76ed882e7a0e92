// The controllers of the kind 19 to 21 stage characters, classes of the ControllerKind08 family
// (controller_kind08.h): the kind-20 handlers that jump at the nearest opponent or walk across
// and leave, the kind-21 starts of actions 16 and 12, and the thinks that press the fighters'
// buttons by distance (kinds 20 and 21: one table of three columns; kind 19: twins with five
// special moves). Which of the family's tables holds each routine is the image's; each is
// registered at its own address. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "fighters/kind15/controller_kind08.h"
#include "fighters/kind_shapes/named_rows.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// A start of the kind-21 controller: the work word (+60) cleared, the fighter's action through
// slot 8 after the per-action reset, command byte 2, the speeds cleared where the row says, and
// mode 16. Answers 1; without its fighter it writes nothing.
struct ControllerStartRow {
  const char* name;
  GuestAddr address;
  int32_t action;
  bool stop;  // x and y speeds 0
};
uint32_t RunControllerStart(Guest g, GuestAddr controller, const ControllerStartRow& row);
template <const auto& Rows, size_t I>
struct ControllerStart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr controller) {
    return RunControllerStart(g, controller, Rows[I]);
  }
};
// clang-format off
inline constexpr auto kKind21ControllerStarts = std::to_array<ControllerStartRow>({
    {.name = "FighterKind21Controller::StartAction16", .address = 0x8253F760, .action = 16, .stop = true},
    {.name = "FighterKind21Controller::StartAction12", .address = 0x82540018, .action = 12, .stop = false},
});
// clang-format on

// 80 bytes each: the kind-8 controller. The mode is its `parameter` (+24).
struct FighterKind19Controller {
  ControllerKind08 base;

  static constexpr GuestAddr kVTable = ControllerKindRowOf(20).vtable;
  static constexpr int16_t kModeLongRange = 19;  // specials 105 and 104 on the ground
  static constexpr GuestAddr kRatioA = 0x8218D64C;
  static constexpr GuestAddr kRatioB = 0x8218D650;

  // The twins: B presses 0x400 where A presses 0x200 in two leaves.
  QF_STATIC_ROUTINE(0x8253E0D8, void, ThinkA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8253E668, void, ThinkB, GuestAddr controller);
};
struct FighterKind20Controller {
  ControllerKind08 base;

  static constexpr GuestAddr kVTable = ControllerKindRowOf(9).vtable;
  static constexpr int16_t kModeJumped = 17;
  static constexpr int16_t kModeLeaving = ControllerKind08::kStateLeaving;  // 48

  // Leaves more than 256.0 left of the view; else, with the nearest opponent near (or the fighter
  // not in action 64), turns to it and jumps (action 3, an EffectB09 burst, mode 17). Answers 1.
  QF_STATIC_ROUTINE(0x8253ED88, uint32_t, EngageNearest, GuestAddr controller);
  // Turns the walk-in (16) into the walk (65, 3.0), leaves more than 256.0 outside the view, and
  // turns the walker away from an opponent close by. Answers 1.
  QF_STATIC_ROUTINE(0x8253EF78, uint32_t, TrackAction65, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8253F188, void, Think, GuestAddr controller);
};
struct FighterKind21Controller {
  ControllerKind08 base;

  static constexpr GuestAddr kVTable = ControllerKindRowOf(19).vtable;

  QF_STATIC_NAMED_ROW(StartAction16, ControllerStart, kKind21ControllerStarts,
                      "FighterKind21Controller::StartAction16");
  QF_STATIC_NAMED_ROW(StartAction12, ControllerStart, kKind21ControllerStarts,
                      "FighterKind21Controller::StartAction12");
  // Kind 20's think without its special, with their own buttons.
  QF_STATIC_ROUTINE(0x8253F7F0, void, ThinkA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8253FB80, void, ThinkB, GuestAddr controller);
};
static_assert(sizeof(FighterKind19Controller) == 80 && sizeof(FighterKind20Controller) == 80 &&
              sizeof(FighterKind21Controller) == 80);

// The tables the factory stores over kind 8's for controller kinds 9 (kind 20, as the stages spawn
// it), 19 (kind 21, likewise) and 20 (kind 19, the one left). Each keeps kind 8's state step as its
// think and the handlers it does not replace; chosen, as no table of the image gives them: kind
// 20's walk takes the walking slot and its jump at the nearest opponent the waiting slot, kind 21's
// starts the two openings, and each class's thinks the engaged and hurt slots, where kind 8 runs
// its own twins.
template <GuestAddr Engaged, GuestAddr Hurt,
          GuestAddr Walking = ControllerKind08::WalkAcrossAddress,
          GuestAddr Waiting = ControllerKind08::WaitForTargetAddress,
          GuestAddr OpeningWalk = ControllerKind08::StartWalkInAddress,
          GuestAddr OpeningWait = ControllerKind08::StartWaitingAddress>
inline constexpr rex::SlotRow kControllerKind08FamilySlots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind08::StepStateAddress),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotWalking, Walking),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotEngaged, Engaged),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotOpeningWalk, OpeningWalk),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotOpeningWait, OpeningWait),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotWaiting, Waiting),
    QF_SLOT_ADDRESS(ControllerKind08::kSlotHurt, Hurt),
};
inline constexpr rex::ClassTable kFighterKind19ControllerClass{
    .name = "FighterKind19Controller",
    .image = FighterKind19Controller::kVTable,
    .rows = kControllerKind08FamilySlots<FighterKind19Controller::ThinkAAddress,
                                         FighterKind19Controller::ThinkBAddress>};
inline constexpr rex::ClassTable kFighterKind20ControllerClass{
    .name = "FighterKind20Controller",
    .image = FighterKind20Controller::kVTable,
    .rows = kControllerKind08FamilySlots<FighterKind20Controller::ThinkAddress,
                                         FighterKind20Controller::ThinkAddress,
                                         FighterKind20Controller::TrackAction65Address,
                                         FighterKind20Controller::EngageNearestAddress>};
inline constexpr rex::ClassTable kFighterKind21ControllerClass{
    .name = "FighterKind21Controller",
    .image = FighterKind21Controller::kVTable,
    .rows = kControllerKind08FamilySlots<
        FighterKind21Controller::ThinkAAddress, FighterKind21Controller::ThinkBAddress,
        ControllerKind08::WalkAcrossAddress, ControllerKind08::WaitForTargetAddress,
        FighterKind21Controller::StartAction16Address,
        FighterKind21Controller::StartAction12Address>};

}  // namespace qf
