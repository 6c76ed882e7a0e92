// The base of the shapes the per-kind fighter classes share: the Fighter base slots by the names
// the kinds' code gives them, the sequence timer variants several kinds share, the calls on a
// fighter's own table, a kind's command dispatch, the action latch and the per-action counters.
// Main thread only; no locks.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "core/records/game_state.h"
#include "core/shared/table_only_class.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;
using rex::ppc::Fixed16;

// Base slots of Fighter as the kinds' code calls them. The names not in the base's own list are
// aliases of the slots it names; SpecialEntry and SpecialGate are chosen (the extra button's move
// and its gate), AttackEventA is chosen in Fighter.
namespace kind_slot {
inline constexpr uint32_t kCurrentAction = Fighter::kSlotActionNumber;           // 7
inline constexpr uint32_t kRequestAction = Fighter::kSlotRequestAction;          // 8: (fighter, n)
inline constexpr uint32_t kStartSequence = Fighter::kSlotStartAction;            // 9: (fighter, n)
inline constexpr uint32_t kAnimationFrame = Fighter::kSlotMotionGate;            // 10
inline constexpr uint32_t kAnimationFinished = Fighter::kSlotActionDone;         // 11: byte
inline constexpr uint32_t kEndAction = Fighter::kSlotEndStanding;                // 53
inline constexpr uint32_t kEndActionB = Fighter::kSlotEndCrouching;              // 54
inline constexpr uint32_t kAirFollowUp = Fighter::kSlotAirAction;                // 62
inline constexpr uint32_t kFinishAction = Fighter::kSlotLanded;                  // 64
inline constexpr uint32_t kFinishActionAirborne = Fighter::kSlotLeftFloor;       // 63
inline constexpr uint32_t kCommonHandlerA = Fighter::kSlotCommonHandlerA;        // 73
inline constexpr uint32_t kCommonHandlerB = kCommonHandlerA + 1;                 // 74
inline constexpr uint32_t kCommonHandlerC = kCommonHandlerA + 2;                 // 75
inline constexpr uint32_t kCommonHandlerD = kCommonHandlerA + 3;                 // 76
inline constexpr uint32_t kCommonHandlerF = kCommonHandlerA + 5;                 // 78
inline constexpr uint32_t kEndActionNegative = Fighter::kSlotEndActionNegative;  // 86
inline constexpr uint32_t kSpecialEntry = input_slot::kSpecial;                  // 90
inline constexpr uint32_t kButtonCancel = 93;  // input word 2's buttons cancel the action
inline constexpr uint32_t kBeforeStart = Fighter::kSlotActionOpen;                     // 110
inline constexpr uint32_t kAfterStart = Fighter::kSlotActionClose;                     // 111
inline constexpr uint32_t kLand = Fighter::kSlotBeforeReset;                           // 112
inline constexpr uint32_t kRequestInputSequence = Fighter::kSlotRequestInputSequence;  // 120
inline constexpr uint32_t kSignalAttack = Fighter::kSlotWith20;        // 192: (fighter, n)
inline constexpr uint32_t kAttackEventA = Fighter::kSlotAttackEventA;  // 193
inline constexpr uint32_t kNotFrozen = Fighter::kSlotNotFrozen;        // 197
inline constexpr uint32_t kFrameHold = 196;                            // each tick a charge goes on
inline constexpr uint32_t kAttackEventB = 195;  // chosen: the second hook of the attack launches
inline constexpr uint32_t kSpecialGate = input_slot::kSpecialAllowed;        // 221: byte
inline constexpr uint32_t kCheckActionGate = Fighter::kSlot231;              // 231: (fighter, gate)
inline constexpr uint32_t kCheckLanding = Fighter::kSlotMayLand;             // 246: byte
inline constexpr uint32_t kAfterLand = Fighter::kSlotLandingResponse;        // 247
inline constexpr uint32_t kLandWithImpact = Fighter::kSlotFallStarted;       // 248: (fighter, code)
inline constexpr uint32_t kIsNewFrame = Fighter::kSlotNewFrameB;             // 249: byte
inline constexpr uint32_t kFrameEvent = Fighter::kSlotFrameEvent;            // 250: (fighter, n)
inline constexpr uint32_t kStepAnimation = Fighter::kSlotStepHook;           // 253
inline constexpr uint32_t kDispatchCommand = Fighter::kSlotDispatchCommand;  // 256
inline constexpr uint32_t kFirstOwn = Fighter::kSlotFirstKindOwn;            // 257
// The kinds' tables run to slot 288.
inline constexpr uint32_t kKindTableSlots = 289;
}  // namespace kind_slot

// The SequenceTimer variants that several kinds share: the SequenceTimer view under a one-operation
// table of their own (image data):
// A for kinds 1, 2, 3, 9, 30 and 47, B for kinds 1, 2, 3, 9 and 47, D for kinds 1, 3, 9 and 30, E
// and F for kinds 1 and 3, C for kinds 5, 9 and 47.
struct SequenceTimerVariantA : TableOnlyClass<0x82089A90> {};
struct SequenceTimerVariantB : TableOnlyClass<0x82089A94> {};
struct SequenceTimerVariantC : TableOnlyClass<0x8209B044> {};
struct SequenceTimerVariantD : TableOnlyClass<0x820A9218> {};
struct SequenceTimerVariantE : TableOnlyClass<0x820B5B70> {};
struct SequenceTimerVariantF : TableOnlyClass<0x820B5B74> {};
// Their classes: every slot is answered at its own address.
inline constexpr rex::ClassTable kSequenceTimerVariantAClass{
    .name = "SequenceTimerVariantA", .image = SequenceTimerVariantA::kVTable};
inline constexpr rex::ClassTable kSequenceTimerVariantBClass{
    .name = "SequenceTimerVariantB", .image = SequenceTimerVariantB::kVTable};
inline constexpr rex::ClassTable kSequenceTimerVariantCClass{
    .name = "SequenceTimerVariantC", .image = SequenceTimerVariantC::kVTable};
inline constexpr rex::ClassTable kSequenceTimerVariantDClass{
    .name = "SequenceTimerVariantD", .image = SequenceTimerVariantD::kVTable};
inline constexpr rex::ClassTable kSequenceTimerVariantEClass{
    .name = "SequenceTimerVariantE", .image = SequenceTimerVariantE::kVTable};
inline constexpr rex::ClassTable kSequenceTimerVariantFClass{
    .name = "SequenceTimerVariantF", .image = SequenceTimerVariantF::kVTable};

// Calls on the fighter's own table.
inline uint32_t Slot(Guest g, GuestAddr f, uint32_t slot) {
  return rex::CallVirtual<uint32_t>(g, f, slot);
}
inline uint32_t Slot(Guest g, GuestAddr f, uint32_t slot, uint32_t arg) {
  return rex::CallVirtual<uint32_t>(g, f, slot, arg);
}
// A byte answer (non-zero: yes).
inline bool SlotByte(Guest g, GuestAddr f, uint32_t slot) {
  return uint8_t(Slot(g, f, slot)) != 0;
}
inline int32_t CurrentAnimationFrame(Guest g, GuestAddr f) {
  return int32_t(Slot(g, f, kind_slot::kAnimationFrame));
}
inline bool GateOpen(Guest g, GuestAddr f, uint32_t gate) {
  return uint8_t(Slot(g, f, kind_slot::kCheckActionGate, gate)) != 0;
}
// A slot of `object` called again and again in one frame until it answers a non-zero byte: the
// repeat stops for the frame after kMaxStepPasses passes, or at once when the slot's word is one
// that nothing answers (no routine built there), each logged once per `what`. True when the slot
// answered.
// `answer`, when given, receives the slot's last answer (0 when it was not built).
bool RepeatSlotUntilSet(Guest g, GuestAddr object, uint32_t slot, const char* what,
                        uint32_t* answer = nullptr);
// True on the first tick of animation frame `frame` (slot 10, then slot 249).
inline bool FirstTickOf(Guest g, GuestAddr f, int32_t frame) {
  return CurrentAnimationFrame(g, f) == frame && SlotByte(g, f, kind_slot::kIsNewFrame);
}
// The head of the kinds' handlers: one animation step, then, once the animation has ended, the
// end slot `end`: true when the action ended (the handler answers 0).
bool StepOrEnd(Guest g, GuestAddr f, uint32_t end);
// A kind's command dispatch: the routes' commands to their slots (the handler's byte answered),
// every other command to Fighter::DispatchCommand. A route to kAnswerOne answers 1 and calls
// nothing.
struct CommandRoute {
  static constexpr uint32_t kAnswerOne = 0;

  uint8_t command;
  uint32_t slot;
};
uint32_t DispatchKindCommand(Guest g, GuestAddr f, std::span<const CommandRoute> routes);
// The same as a tail call on the context (the fighter in r3): a routed handler and
// Fighter::DispatchCommand get every register as the caller left it, and their answer is the
// dispatch's, whole.
void ForwardKindCommand(PPCContext& ctx, uint8_t* base, std::span<const CommandRoute> routes);
// The kinds' state-machine updates on the fighter's action latch (+400): the latch committed first
// and its state read unsigned (a negative state reads as a large one); Advance() requests the next
// state and answers 0, so that the run loop runs the command again in the same frame.
struct ActionLatch {
  Guest g;
  GuestAddr fighter;
  uint16_t state;
  bool entered;  // the latch's changed byte: the state's entry work runs
  uint32_t Advance() const;
};
ActionLatch CommitActionLatch(Guest g, GuestAddr fighter);

// The action tick counter (+428) cleared with the two words after it.
void ClearStepCounter(Guest g, GuestAddr fighter);
// The fighter's emit block (+996) reset, handed back to be filled as an object's template.
TransformRecord& FreshSpawnParams(Guest g, GuestAddr fighter);

}  // namespace qf
