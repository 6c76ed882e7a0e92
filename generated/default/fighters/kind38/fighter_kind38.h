// FighterKind38, the class of fighter kind 38: a Fighter without members of its own that grows
// into place and stays pinned where its init left it while gauge A is not negative, turns when a
// direction is held against its facing and answers two buttons with two common actions. Its
// computer player is ControllerKind11, which brings it in, grows it and attacks the nearest
// opponent within reach. Main thread only; no locks.
#pragma once

#include <array>
#include <cstdint>

#include "fighters/kind_shapes/kind_classes.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

// clang-format off
inline constexpr auto kKind38Constructors = std::to_array<KindConstructRow>({
    {.name = "FighterKind38::FighterKind38", .address = 0x8256B9C0, .table = 0x822D3700, .bytes = sizeof(Fighter), .base = &Fighter::Construct},
});
// The init's stores before InitFighterBase: scale 1.5 and the view scale from the image.
inline constexpr KindInitRow kKind38Init = {.name = "FighterKind38::Init", .address = 0x8256BA10, .record = 0x82016B00, .data = 0x822D6118,
                                            .scale = 384, .viewScaleAt = kKindViewFactor};
inline constexpr auto kKind38Leaves = std::to_array<KindLeafRow>({
    {"FighterKind38::ConstantA", 0x8256BA00, rex::ppc::Fixed16(5)},
    {"FighterKind38::ConstantB", 0x8256BA08, rex::ppc::Fixed16(-4)},
});
// clang-format on

// 1,884 bytes: the Fighter. Its anchor is the ActorRecord's +176 and +184.
struct FighterKind38 {
  Fighter base;

  static constexpr GuestAddr kVTable =
      RowNamed(kKind38Constructors, "FighterKind38::FighterKind38").table;
  static constexpr int32_t kGrownScale = kKind38Init.scale;
  // The base slots it calls: the turn, and the two button actions.
  static constexpr uint32_t kSlotTurn = 55;
  static constexpr uint32_t kSlotButtonA = kind_slot::kCommonHandlerA;  // 73
  static constexpr uint32_t kSlotButtonB = kind_slot::kCommonHandlerB;  // 74
  static constexpr uint32_t kButtonA = 0x100;                           // of the second input word
  static constexpr uint32_t kButtonB = 0x200;
  static constexpr int32_t kNoTurnAction = 17;

  QF_STATIC_NAMED_ROW(Construct, KindConstruct, kKind38Constructors,
                      "FighterKind38::FighterKind38");
  QF_STATIC_NAMED_ROW(ConstantA, KindLeaf, kKind38Leaves, "FighterKind38::ConstantA");
  QF_STATIC_NAMED_ROW(ConstantB, KindLeaf, kKind38Leaves, "FighterKind38::ConstantB");
  // The row, then the anchor taken from the position InitFighterBase leaves.
  QF_STATIC_ROUTINE(0x8256BA10, void, Init, GuestAddr fighter);
  // x and y back on the anchor while gauge A is 0 or more. Answers 0.
  QF_STATIC_ROUTINE(0x8256BA78, uint32_t, HoldAnchor, GuestAddr fighter);
  // A direction held against the facing turns the fighter (slot 55) unless action 17 runs or the
  // action flag is set: 1 when it turned.
  QF_STATIC_ROUTINE(0x8256BAA8, uint32_t, TurnOnDirectionInput, GuestAddr fighter);
  // Button 0x100 to slot 73, else 0x200 to slot 74: 1 when one ran.
  QF_STATIC_ROUTINE(0x8256BBA8, uint32_t, OnButtonInput, GuestAddr fighter);
};
static_assert(sizeof(FighterKind38) == 1884);
static_assert(kKind38Init.address == FighterKind38::InitAddress);
static_assert(kFighterKindClasses[38].bytes == sizeof(FighterKind38) &&
              kFighterKindClasses[38].constructor == FighterKind38::ConstructAddress);

// The set-up after the factory (16), chosen as the other kinds'.
inline constexpr rex::SlotRow kFighterKind38Slots[] = {
    QF_SLOT_ADDRESS(Fighter::kSlotDeletingDestructor, PlainFighterDeletingDestructorAddress),
    QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind38::InitAddress),
};
inline constexpr rex::ClassTable kFighterKind38Class{
    .name = "FighterKind38", .image = FighterKind38::kVTable, .rows = kFighterKind38Slots};

// The class of controller kind 11: 80 bytes, the base controller. Its states beyond the shared
// step's: 1 waits for an opponent close by or the view to stop, 2 grows the fighter.
struct ControllerKind11 {
  FighterController base;

  static constexpr GuestAddr kVTable = 0x822D3B04;
  static constexpr uint32_t kSlotDecide = FighterController::kSlotNearestFirst;  // 6
  static constexpr uint16_t kWaiting = 1;
  static constexpr uint16_t kGrowing = 2;
  static constexpr int32_t kEntryScale = 96;  // 0.375
  static constexpr int32_t kGrowthStep = 9;   // 32 frames from 96 to 384

  QF_STATIC_ROUTINE(0x8256BC58, GuestAddr, Construct, GuestAddr controller);
  // The state step: the entry pose at a small scale, the wait (a fighter left far behind the
  // view is removed), the growth, the fight and the finish. Answers 1.
  QF_STATIC_ROUTINE(0x8256BC98, uint32_t, Think, GuestAddr controller);
  // After a successful difficulty roll, one of the two buttons by the target's distance and
  // height, pressed with the turn toward it; nothing while the fighter is off its floor.
  QF_STATIC_ROUTINE(0x8256BF38, void, DecideAttack, GuestAddr controller);
};
static_assert(sizeof(ControllerKind11) == 80);
static_assert(ControllerKindRowOf(11).bytes == sizeof(ControllerKind11) &&
              ControllerKindRowOf(11).constructor == ControllerKind11::ConstructAddress);
static_assert(ControllerKind11::kEntryScale + 32 * ControllerKind11::kGrowthStep ==
              FighterKind38::kGrownScale);
inline constexpr rex::SlotRow kControllerKind11Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind11::ThinkAddress),
    QF_SLOT_ADDRESS(ControllerKind11::kSlotDecide, ControllerKind11::DecideAttackAddress),
};
inline constexpr rex::ClassTable kControllerKind11Class{
    .name = "ControllerKind11", .image = ControllerKind11::kVTable, .rows = kControllerKind11Slots};

}  // namespace qf
