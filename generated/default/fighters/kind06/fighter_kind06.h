// FighterKind06, the class of fighter kind 6: the kind-3 fighter's small companion (kind 34's
// class derives from it), and ControllerKind05, the computer player of controller kind 5 that
// drives it. The class adds one chord record after the Fighter base (the charge's input window,
// opened by special move 100), the charge of command 35 that ends in a leap and the homing flight
// of command 36 at the nearest opponent and back (virtual slots 257 to 260). Main thread only; no
// locks.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

// 1,960 bytes.
struct FighterKind06 {
  Fighter base;
  ChordRecord callbackRecord;  // +1884: InitTripleCallbackRecord with 256, 512 and 0; code 100

  static constexpr GuestAddr kVTable = 0x820C75A8;

  // The class's own virtual methods, from slot 257 in this order.
  static constexpr uint32_t kSlotUpdateCharge = 257;        // command 35
  static constexpr uint32_t kSlotUpdateHomingFlight = 258;  // command 36
  static constexpr uint32_t kSlotStartCharge = 259;
  static constexpr uint32_t kSlotStartHomingFlight = 260;

  // Builds the Fighter base, stores the class table (its words answered by the class's routines)
  // and the chord record. Answers the fighter.
  QF_STATIC_ROUTINE(0x825231F8, GuestAddr, Construct, GuestAddr fighter);
  // The set-up (slot 16): the kind record and second block, scale 1.0, then InitFighterBase.
  static void Init(Guest g, GuestAddr fighter);
  static void ResetControlState(Guest g, GuestAddr fighter);
  // Commands 35 and 36 to the class's handlers, every other to Fighter::DispatchCommand.
  static uint32_t DispatchCommand(Guest g, GuestAddr fighter);
  // Slot 120 (also called ResetSequenceCounter): the base's restarts, then for code 100 the
  // charge window (both counter words = the window byte + 1).
  QF_STATIC_ROUTINE(0x82523270, void, RequestInputSequence, GuestAddr fighter, int32_t code,
                    uint32_t value);
  // The per-frame step (also called UpdateTimersOrLinked): the base's, then the chord record.
  QF_STATIC_ROUTINE(0x825232C8, void, StepSequences, GuestAddr fighter);
  // The charge once gate 0 opens while the window is open (also called CheckTimedSequence): 1
  // when it started.
  QF_STATIC_ROUTINE(0x82523318, uint32_t, TryFollowUps, GuestAddr fighter);

  static uint32_t StartCharge(Guest g, GuestAddr fighter);
  static uint32_t UpdateCharge(Guest g, GuestAddr fighter);
  static uint32_t StartHomingFlight(Guest g, GuestAddr fighter);
  static uint32_t UpdateHomingFlight(Guest g, GuestAddr fighter);

  // Three one-line overrides: slot 73 with every register as the caller left it, -8, and the
  // image's float at 0x82000DA4 (image_constants' kKernelFactor).
  static void ForwardSlot73(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot73Address = 0x82523248;
  QF_STATIC_ROUTINE(0x82523258, int32_t, GetValueMinus8, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82523260, float, GetFloatConstant, GuestAddr fighter);
};
static_assert(offsetof(FighterKind06, callbackRecord) == 1884);
static_assert(sizeof(FighterKind06) == 1960);

// The image table's slots that the class's routines without an address of their own answer, and
// the sequence-event operation (slot 120) at its own address.
inline constexpr rex::SlotRow kFighterKind06Slots[] = {
    QF_SLOT(Fighter::kSlotSpawned, FighterKind06::Init),
    QF_SLOT(kind_slot::kDispatchCommand, FighterKind06::DispatchCommand),
    QF_SLOT_ADDRESS(kind_slot::kRequestInputSequence, FighterKind06::RequestInputSequenceAddress),
    QF_SLOT(FighterKind06::kSlotUpdateCharge, FighterKind06::UpdateCharge),
    QF_SLOT(FighterKind06::kSlotUpdateHomingFlight, FighterKind06::UpdateHomingFlight),
    QF_SLOT(FighterKind06::kSlotStartCharge, FighterKind06::StartCharge),
    QF_SLOT(FighterKind06::kSlotStartHomingFlight, FighterKind06::StartHomingFlight),
};
static_assert(DistinctSlots(kFighterKind06Slots, kind_slot::kKindTableSlots));
inline constexpr rex::ClassTable kFighterKind06Class{
    .name = "FighterKind06", .image = FighterKind06::kVTable, .rows = kFighterKind06Slots};

// The class of controller kind 5: the base controller and its own table. A driver repeats its
// script step until done; the step runs the decision of a free companion, or, during the stage's
// events, follows and mimics the fighter it belongs to.
struct ControllerKind05 {
  static constexpr GuestAddr kVTable = 0x820C756C;
  // The class's own slots (which routine fills each is the image table's; the rows below choose
  // where nothing answers yet). A free companion's decision (slot 7) is the base's common step,
  // which takes the nearest opponent into +44 and runs the melee think of slot 6 against it, as
  // the mimic does when it seeks one (slot 5 stays empty).
  static constexpr uint32_t kSlotNearestFound = FighterController::kSlotNearestFirst;  // 6
  static constexpr uint32_t kSlotDecide = 7;       // state 16, no stage event running
  static constexpr uint32_t kSlotStepScript = 10;  // repeated by RunStateHandlers
  static constexpr uint32_t kSlotFollow = 11;      // states 17 and 18, the followed object live
  static constexpr uint32_t kSlotMimic = 12;       // state 17, the source fighter live
  // Script states of +24 beyond the shared controller step's.
  static constexpr uint16_t kFollowing = 17;  // no stage event
  static constexpr uint16_t kEventFollowing = 18;

  QF_STATIC_ROUTINE(0x82523158, GuestAddr, Construct, GuestAddr controller);
  // Slot 10 again and again until it answers non-zero while the own fighter is live; without it
  // the controller is done (+76 = 1).
  QF_STATIC_ROUTINE(0x825233A8, void, RunStateHandlers, GuestAddr controller);
  // The script step on +24 (always 1).
  QF_STATIC_ROUTINE(0x82523420, uint32_t, StepScript, GuestAddr controller);
  // Spacing and attacks against the nearest opponent (+44).
  QF_STATIC_ROUTINE(0x82523680, void, ThinkMelee, GuestAddr controller);
  // Toward the followed object (+36); the opening restart when the source (+52) enters action 1.
  QF_STATIC_ROUTINE(0x82523A68, void, ThinkFollow, GuestAddr controller);
  // The source's input copied when close to it, else the nearest opponent sought.
  QF_STATIC_ROUTINE(0x82523C78, void, ThinkMimic, GuestAddr controller);
};
inline constexpr rex::SlotRow kControllerKind05Slots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind05::RunStateHandlersAddress),
    QF_SLOT_ADDRESS(ControllerKind05::kSlotNearestFound, ControllerKind05::ThinkMeleeAddress),
    QF_SLOT_ADDRESS(ControllerKind05::kSlotDecide,
                    FighterController::RefreshNearestOpponentAddress),
    QF_SLOT_ADDRESS(ControllerKind05::kSlotStepScript, ControllerKind05::StepScriptAddress),
    QF_SLOT_ADDRESS(ControllerKind05::kSlotFollow, ControllerKind05::ThinkFollowAddress),
    QF_SLOT_ADDRESS(ControllerKind05::kSlotMimic, ControllerKind05::ThinkMimicAddress),
};
inline constexpr rex::ClassTable kControllerKind05Class{
    .name = "ControllerKind05", .image = ControllerKind05::kVTable, .rows = kControllerKind05Slots};

// The kind's data record and second block: image data at no known address, zeroed stand-ins laid
// out once per run.
struct Kind06Records {
  GuestAddr record;
  GuestAddr table;
};
Kind06Records GetKind06Records(Guest g);

}  // namespace qf
