// FighterController, the behaviour object of a fighter: each frame, while the fighter's control
// link holds it, its think (virtual slot 1) writes the fighter's input words. The classes of
// controller kinds 1 to 46 come from the fighter kinds' code; ControllerFactory builds one by kind
// and links it to its fighter. Every controller joins the registry's controller list at
// construction; the registry owns it from then on and destroys it (slot 0, flags 1) once its
// fighter has dropped it, or when the scene ends. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/lists/list_node.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/objects/class_families.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;
using rex::PPCContext;

// 80 bytes.
struct FighterController {
  static constexpr GuestAddr kVTable = 0x82011B54;

  HandleTarget base;      // +0 virtual table, +4 handle holder
  ListNode node;          // +8: on the controller list; owner is the controller
  be<int16_t> parameter;  // +24: the high byte of the controller word
  uint8_t unused26[2];
  Handle fighter;               // +28: own fighter
  Handle target;                // +36: the view target, a random opponent inside the play area
  Handle third;                 // +44: the nearest opponent
  Handle fourth;                // +52: the fighter a companion belongs to
  be<int32_t> viewTargetTimer;  // +60: frames until the view target is chosen again
  be<int32_t> reactionCounter;  // +64: frames the reaction button stays pressed
  be<int32_t> words68[2];       // +68, +72: for the classes' routines
  uint8_t dropped;              // +76: the fighter dropped it; the reaping pass destroys it
  uint8_t unused77[3];

  static constexpr uint32_t kSlotDeletingDestructor = 0;  // (controller, flags); bit 0 frees
  static constexpr uint32_t kSlotThink = 1;               // per frame, writes the input words
  // The classes' answers to the common target routines: slot 2, 3 or 4 while a view target is
  // held (TargetThinkA, B, C), slots 6 then 5 once a nearest opponent is found.
  static constexpr uint32_t kSlotViewTargetA = 2;
  static constexpr uint32_t kSlotViewTargetB = 3;
  static constexpr uint32_t kSlotViewTargetC = 4;
  static constexpr uint32_t kSlotNearestSecond = 5;
  static constexpr uint32_t kSlotNearestFirst = 6;

  // Builds the base: handle target, base table, four empty handles, the node first on the
  // registry's controller list when there is one, then ResetState. Answers the controller.
  QF_STATIC_ROUTINE(0x82479DC8, GuestAddr, Construct, GuestAddr controller);
  // Base table again, the four handles destroyed (the last first), the node out of its list,
  // and every handle to the controller left reading null.
  QF_STATIC_ROUTINE(0x82479390, void, Destruct, GuestAddr controller);
  // Slot 0 of the base table: Destruct, then operator delete when bit 0 of `flags` is set.
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  static constexpr GuestAddr kDeletingDestructorAddress = 0x82479EB0;
  // dropped = 0, parameter = 0, the four handles emptied in order, the words +60 .. +72 0.
  // (Also called ClearLinks.)
  QF_STATIC_ROUTINE(0x82477EF0, void, ResetState, GuestAddr controller);

  // Thinks of the base class's own code, reached through controller tables: one frame of
  // movement of the own fighter towards the target (ThinkApproach, ThinkApproachNear: its x;
  // ThinkApproachBehind: 96.0 behind it), written into the fighter's input words. Without an own
  // fighter or a target they write nothing. (controller_think.cpp)
  QF_STATIC_ROUTINE(0x82479438, void, ThinkApproach, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82479730, void, ThinkApproachNear, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82479A28, void, ThinkApproachBehind, GuestAddr controller);

  // Routines of the common controller code (world/actions/controller_routines.cpp).
  // 1 when one draw below the difficulty's limit is at most the own fighter's decision threshold.
  QF_STATIC_ROUTINE(0x8246C588, uint32_t, RollDifficultyChance, GuestAddr controller);
  // Fighters of the slot table on the own fighter's lane (same z) and team (not 255), leaving
  // out those in action 101; the own fighter counts. (Also called CountTeamAtSameDepth.)
  QF_STATIC_ROUTINE(0x82478778, uint32_t, CountTeamOnSameLane, GuestAddr controller);
  // While bit 0x80 (RandomInputStep) or 0x40 (RandomInputStepB, also called
  // RandomInputStepLeft) of the own fighter's byte +248 is set: ORs a random act or depth bit
  // into its input word and answers 1; otherwise 0 and nothing written.
  QF_STATIC_ROUTINE(0x824783E0, uint32_t, RandomInputStep, GuestAddr controller);
  QF_STATIC_ROUTINE(0x824782B8, uint32_t, RandomInputStepB, GuestAddr controller);
  // Turns the own fighter toward `target` (any object with x at +12): when it faces away, the
  // input word becomes its up and down bits plus the direction of the target; equal x writes
  // nothing.
  QF_STATIC_ROUTINE(0x8246C4D8, void, TurnTowardTarget, GuestAddr controller, GuestAddr target);
  // Under the rule option, FighterCanAffordGaugeBPortion(fighter, factor); otherwise 1 when gauge
  // B is above half `cost`, or above half (-1) or a 32nd (-2) of its maximum.
  QF_STATIC_ROUTINE(0x8246C658, uint32_t, HasGaugeBFor, GuestAddr controller, int32_t cost,
                    float factor);
  // The own fighter's slot 231 (r4) and slot 230 (r4, r5), every other register as the caller
  // left it; the slot's answer. Without an own fighter: 0 and no call.
  static void ForwardSlot231(PPCContext& ctx, uint8_t* base);
  static void ForwardSlot230(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot231Address = 0x8246C770;
  static constexpr GuestAddr ForwardSlot230Address = 0x8246C7B8;
  // 1 when the own fighter's x lies outside the first (View) or second (ViewB) x range of the
  // play work; the bounds count as inside.
  QF_STATIC_ROUTINE(0x8246C810, uint32_t, IsFighterOutsideView, GuestAddr controller);
  QF_STATIC_ROUTINE(0x8246C888, uint32_t, IsFighterOutsideViewB, GuestAddr controller);
  // Counts the reaction counter down, pressing the reaction button while it runs (where the kind
  // and mode allow it), and reloads it with 8 when the nearest opponent acts close by.
  QF_STATIC_ROUTINE(0x82477F70, void, StepReactionButton, GuestAddr controller);
  // Keeps the view target: a new random opponent in view when the old one is gone, down or (for
  // a fighter held in the play area) outside the first x range, or when the timer runs out.
  QF_STATIC_ROUTINE(0x82478508, void, RefreshViewTarget, GuestAddr controller);
  // The nearest opponent into +44; with one, controller slots 6 then 5. (Also called
  // TargetNearestStep.)
  QF_STATIC_ROUTINE(0x824785E8, void, RefreshNearestOpponent, GuestAddr controller);
  // The view target kept, the class's slot 2 (A), 3 (B) or 4 (C) while there is one, then the
  // nearest opponent refreshed.
  QF_STATIC_ROUTINE(0x82478670, void, TargetThinkA, GuestAddr controller);
  QF_STATIC_ROUTINE(0x824786C8, void, TargetThinkB, GuestAddr controller);
  QF_STATIC_ROUTINE(0x82478720, void, TargetThinkC, GuestAddr controller);
};
static_assert(offsetof(FighterController, node) == 8);
static_assert(offsetof(FighterController, parameter) == 24);
static_assert(offsetof(FighterController, fighter) == 28);
static_assert(offsetof(FighterController, target) == 36);
static_assert(offsetof(FighterController, third) == 44);
static_assert(offsetof(FighterController, fourth) == 52);
static_assert(offsetof(FighterController, viewTargetTimer) == 60);
static_assert(offsetof(FighterController, reactionCounter) == 64);
static_assert(offsetof(FighterController, words68) == 68);
static_assert(offsetof(FighterController, dropped) == 76);
static_assert(sizeof(FighterController) == 80);

// What RollDifficultyChance, HasGaugeBFor, TurnTowardTarget and IsFighterOutsideView (`second`:
// IsFighterOutsideViewB) do once they hold the own fighter, for callers that have already taken it
// from the controller's handle (`own` non-zero): the decision rows take both fighters once a frame
// and ask these with them.
uint32_t RollDifficultyChanceOf(Guest g, GuestAddr own);
uint32_t OwnHasGaugeBFor(Guest g, GuestAddr own, int32_t cost, float factor);
void TurnOwnTowardTarget(Guest g, GuestAddr own, GuestAddr target);
uint32_t IsOwnOutsideView(Guest g, GuestAddr own, bool second);

// The base class (the kinds' tables are declared with their kinds).
inline constexpr rex::SlotRow kFighterControllerSlots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotDeletingDestructor,
                    FighterController::kDeletingDestructorAddress),
};
inline constexpr rex::ClassTable kFighterControllerClass{.name = "FighterController",
                                                         .image = FighterController::kVTable,
                                                         .rows = kFighterControllerSlots};

// The table rows of the classes that keep the base's per-frame think and add two decision
// routines: the think is the common step, which takes the nearest opponent into `third` and then
// runs slots 6 and 5 against it, and the class's first decision stands in slot 6, its second in 5.
// Chosen: no table of the image gives the base's slot 1 or these two.
template <GuestAddr First, GuestAddr Second>
inline constexpr rex::SlotRow kNearestStepSlots[3] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink,
                    FighterController::RefreshNearestOpponentAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestFirst, First),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestSecond, Second),
};

// The same with the view-target step B, whose walk toward the opponent in view is slot 3: the
// rows of the classes whose slots 3 and 6 the image's code built on them calls in that order.
// Chosen: no table of the image gives the base's slot 1 or these three.
template <GuestAddr First, GuestAddr Second>
inline constexpr rex::SlotRow kApproachBNearestStepSlots[4] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, FighterController::TargetThinkBAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotViewTargetB, FighterController::ThinkApproachAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestFirst, First),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestSecond, Second),
};

// The rows a state machine's decision slot takes in the classes whose think runs that slot each
// frame without looking up an opponent (their decisions read the nearest, +44, which nothing else
// fills): the slot holds the base's view-target step A, which walks toward the opponent in view
// (slot 2, the approach), takes the nearest opponent into `third` and runs the class's first
// decision (slot 6) and its second (slot 5) against it. Chosen: no table of the image gives
// these four; they follow the class's own rows (its think in slot 1).
template <uint32_t DecideSlot, GuestAddr First, GuestAddr Second>
inline constexpr std::array<rex::SlotRow, 4> kDecideSlotApproachRows = {
    QF_SLOT_ADDRESS(DecideSlot, FighterController::TargetThinkAAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotViewTargetA, FighterController::ThinkApproachAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestFirst, First),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestSecond, Second),
};

// The table rows of the classes whose one think entry chooses between their two decisions (by the
// rule option) and reads the opponent that no routine of their own looks up: the per-frame think
// is the view-target step A, which keeps a random opponent in view and walks toward it (slot 2,
// the approach), then takes the nearest opponent into `third` and runs the think entry (slot 6)
// and the reaction button's step (slot 5) against it. Chosen: no table of the image gives the
// base's slot 1 or these three.
template <auto Think>
inline constexpr rex::SlotRow kApproachThinkSlots[4] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, FighterController::TargetThinkAAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotViewTargetA, FighterController::ThinkApproachAddress),
    ::rex::SlotRow{FighterController::kSlotNearestFirst, &::rex::GuestEntry<Think>, 0},
    QF_SLOT_ADDRESS(FighterController::kSlotNearestSecond,
                    FighterController::StepReactionButtonAddress),
};
// The table rows of the classes that add two decision routines and walk toward an opponent in
// view: the per-frame think is the view-target step A, which keeps a random opponent in view and
// walks toward it (slot 2, the approach), then takes the nearest opponent into `third` and runs
// the first decision (slot 6) and the second (slot 5) against it. Chosen: no table of the image
// gives the base's slot 1 or these three.
template <GuestAddr First, GuestAddr Second>
inline constexpr rex::SlotRow kApproachNearestSlots[4] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, FighterController::TargetThinkAAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotViewTargetA, FighterController::ThinkApproachAddress),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestFirst, First),
    QF_SLOT_ADDRESS(FighterController::kSlotNearestSecond, Second),
};
// The same rows for a class whose think entry is a routine at the image address `Think` (its
// first decision), with the reaction button's step second.
template <GuestAddr Think>
inline constexpr auto& kApproachThinkSlotsAt =
    kApproachNearestSlots<Think, FighterController::StepReactionButtonAddress>;

// The class of controller kinds 25 to 29 (the kind-40 character's): 84 bytes. Its state is the
// base's `parameter` (+24); `viewTargetTimer` (+60) is the re-pick countdown in state 16 and the
// flight side in state 34. Its routines are the kind-40 module's (fighters/kind40).
struct ControllerKind25 {
  FighterController base;
  be<int16_t> lanePause;  // +80: frames during which the lane steering does nothing (was half80)
  uint8_t unused82[2];

  static constexpr GuestAddr kVTable = 0x821DB974;
  // The subclasses' own slots (kinds 25 to 29 answer them differently).
  static constexpr uint32_t kSlotWithViewTarget = 2;  // each frame of state 16 with one held
  static constexpr uint32_t kSlotLeaveAward = 11;     // what a fleeing leave adds to the contact
  static constexpr uint32_t kSlotButtonChoice = 12;   // non-zero: the button may be drawn
  static constexpr uint32_t kSlotStrongButton = 13;   // non-zero: 0x200 (else 0x100)

  static constexpr int16_t kStateStand = 0;
  static constexpr int16_t kStateWalk = 1;
  static constexpr int16_t kStateFight = 16;
  static constexpr int16_t kStateWalkRight = 17;
  static constexpr int16_t kStateWalkLeft = 18;
  static constexpr int16_t kStateSequenceRight = 32;
  static constexpr int16_t kStateSequenceLeft = 33;
  static constexpr int16_t kStateFlee = 34;
  static constexpr int16_t kStateRetired = 48;
  static constexpr int16_t kStateFinished = 49;

  // FighterController's construction, lanePause 0, the class's table. Answers the controller.
  QF_STATIC_ROUTINE(0x825411C0, GuestAddr, Construct, GuestAddr controller);
  // The state step on `parameter`. Answers 1; without its fighter it writes nothing.
  QF_STATIC_ROUTINE(0x82541770, uint32_t, StepState, GuestAddr controller);
  // Depth steering toward the nearest of the lanes z = 0.0, 96.0 and 192.0 (strictly within 4.0:
  // on it), paused while lanePause counts down.
  QF_STATIC_ROUTINE(0x825414D8, void, SteerToLane, GuestAddr controller);
};
static_assert(offsetof(ControllerKind25, lanePause) == 80);
static_assert(sizeof(ControllerKind25) == 84);

// One controller kind: the block to allocate, the constructor (a guest address, called through
// the indirect-call path so that a kind's module only registers it), and the table of the kinds
// that share a constructor but differ in their virtual table (0: keep the constructor's).
struct ControllerKindEntry {
  uint32_t bytes;
  GuestAddr constructor;
  GuestAddr vtable;
};

inline constexpr uint32_t kFirstBuiltControllerKind = 1;
inline constexpr uint32_t kLastBuiltControllerKind = 46;

// Kinds 1 .. 46, in order.
inline constexpr std::array<ControllerKindEntry, 46> kControllerKinds = {{
    {80, 0x82538480, 0},           // 1: ControllerKind01
    {80, 0x82533DF8, 0},           // 2: ControllerKind02
    {80, 0x82513E50, 0},           // 3: ControllerKind03
    {80, 0x8251F498, 0},           // 4: ControllerKind04
    {80, 0x82523158, 0},           // 5: ControllerKind05
    {80, 0x82540438, 0},           // 6: ControllerKind06
    {80, 0x82540A48, 0},           // 7: ControllerKind07
    {80, 0x82529CC8, 0},           // 8: ControllerKind08
    {80, 0x82529CC8, 0x82011BC8},  // 9: ControllerKind08
    {80, 0x8256B680, 0},           // 10: ControllerKind10
    {80, 0x8256BC58, 0},           // 11: ControllerKind11
    {80, 0x8251C558, 0},           // 12: ControllerKind12
    {80, 0x8251C558, 0x82011DA0},  // 13: ControllerKind12
    {80, 0x8253A6A8, 0},           // 14: ControllerKind14
    {80, 0x82533DF8, 0x8211BD80},  // 15: ControllerKind02
    {80, 0x82549E28, 0},           // 16: ControllerKind16
    {80, 0x825477A8, 0},           // 17: ControllerKind17
    {80, 0x82551918, 0},           // 18: ControllerKind18
    {80, 0x82529CC8, 0x82011C10},  // 19: ControllerKind08
    {80, 0x82529CC8, 0x82011B80},  // 20: ControllerKind08
    {80, 0x8256C690, 0},           // 21: ControllerKind21
    {80, 0x82538480, 0x82011C54},  // 22: ControllerKind01
    {80, 0x82545C20, 0},           // 23: ControllerKind23
    {80, 0x82563A70, 0},           // 24: ControllerKind24
    {84, 0x825411C0, 0x82011C88},  // 25: ControllerKind25
    {84, 0x825411C0, 0x82011CC0},  // 26: ControllerKind25
    {84, 0x825411C0, 0x82011CF8},  // 27: ControllerKind25
    {84, 0x825411C0, 0x82011D30},  // 28: ControllerKind25
    {84, 0x825411C0, 0x82011D68},  // 29: ControllerKind25
    {80, 0x8253CC18, 0},           // 30: ControllerKind30
    {80, 0x8254C2C8, 0},           // 31: ControllerKind31
    {80, 0x8254F440, 0},           // 32: ControllerKind32
    {80, 0x82525CE0, 0},           // 33: ControllerKind33
    {80, 0x82568D70, 0},           // 34: ControllerKind34
    {80, 0x82543CB0, 0},           // 35: ControllerKind35
    {80, 0x825176D0, 0},           // 36: ControllerKind36
    {80, 0x82542A00, 0},           // 37: ControllerKind37
    {80, 0x8255F598, 0},           // 38: ControllerKind38
    {80, 0x8252B850, 0},           // 39: ControllerKind39
    {80, 0x8252DD00, 0},           // 40: ControllerKind40
    {80, 0x82558DB0, 0},           // 41: ControllerKind41
    {80, 0x82555868, 0},           // 42: ControllerKind42
    {80, 0x8255BEC8, 0},           // 43: ControllerKind43
    {80, 0x825176D0, 0x82011E08},  // 44: ControllerKind36
    {80, 0x82513E50, 0x82089A5C},  // 45: ControllerKind03
    {80, 0x82551918, 0x82011DD4},  // 46: ControllerKind18
}};
static_assert(kControllerKinds.size() == kLastBuiltControllerKind - kFirstBuiltControllerKind + 1);
// The row of controller kind `kind` (1 .. 46): the one way the table is read, by kind. A kind
// outside the table does not compile where the kind is a constant; at run time the factory keeps
// the kind within the table before it asks.
constexpr const ControllerKindEntry& ControllerKindRowOf(uint32_t kind) {
  return kControllerKinds[kind - kFirstBuiltControllerKind];
}
static_assert([] {
  uint32_t overrides = 0;
  for (const ControllerKindEntry& e : kControllerKinds) {
    if (e.bytes != sizeof(FighterController) && e.bytes != sizeof(ControllerKind25)) return false;
    overrides += e.vtable != 0;
  }
  return overrides == 14;
}());
static_assert(ControllerKindRowOf(25).bytes == sizeof(ControllerKind25) &&
              ControllerKindRowOf(29).bytes == sizeof(ControllerKind25));
// The tables of controller kinds 25 to 29, which share the kind-40 character's code: its state
// step is their per-frame think (slot 1), and the routine state 16 runs while it holds an
// opponent in view (slot 2) is the base's walk toward it. Chosen: no table of the image gives
// them; what the five tables answer differently (slots 11 to 13) is image data.
inline constexpr rex::SlotRow kControllerKind25FamilySlots[] = {
    QF_SLOT_ADDRESS(FighterController::kSlotThink, ControllerKind25::StepStateAddress),
    QF_SLOT_ADDRESS(ControllerKind25::kSlotWithViewTarget, FighterController::ThinkApproachAddress),
};
inline constexpr ImageClassRows kControllerKindClassRows[] = {
    {ControllerKindRowOf(25).vtable, kControllerKind25FamilySlots},
    {ControllerKindRowOf(26).vtable, kControllerKind25FamilySlots},
    {ControllerKindRowOf(27).vtable, kControllerKind25FamilySlots},
    {ControllerKindRowOf(28).vtable, kControllerKind25FamilySlots},
    {ControllerKindRowOf(29).vtable, kControllerKind25FamilySlots},
};
// The tables of the kinds that share a constructor (ControllerKind09, ...).
inline constexpr char kControllerKindPrefix[] = "ControllerKind";
using ControllerKindClasses =
    ImageClassFamily<kControllerKinds, &ControllerKindEntry::vtable, nullptr, kControllerKindPrefix,
                     kFirstBuiltControllerKind, kControllerKindClassRows>;
static_assert(ControllerKindClasses::kCount == 14);

// Controller kinds from 47 come from the current game-play scene, through its slot 12 in game
// mode 0 and slot 11 in game mode 2: (scene, kind) -> a controller laid out as the base, or 0.
inline constexpr uint32_t kGamePlaySceneSlotControllerMode0 = 12;
inline constexpr uint32_t kGamePlaySceneSlotControllerMode2 = 11;

// Builds the controller of the word's low byte for `fighter`, with the high byte as its
// parameter, and links it (0 for kind 0, a failed allocation, a kind not built yet, or kinds 47 and
// up without a scene to make them; the fighter's old controller is dropped in every case). Then
// calls the fighter's slot 189. Answers the controller or 0.
QF_ROUTINE(0x82479FE0, GuestAddr, ControllerFactory, GuestAddr fighter, uint32_t word);

}  // namespace qf
