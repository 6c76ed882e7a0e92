// The shapes the per-kind fighter classes share: the base slots by the names the kinds' code
// gives them, the start operations as rows, the arming of a class's sequence members by request
// code, the presses and special requests of their controllers, and the rows of the class tables
// the kinds declare. Main thread only; no locks.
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
#include "fighters/kind_shapes/named_rows.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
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
// The kinds' follow-up countdown: +44 counted down; on reaching 0 or below the action ends
// (slot 53) and, with the chain counter +78 read unsigned below `follow_ups`, follow-up k starts
// through slot `first_start` + k when gate `first_gate` + k is open. 1 while counting, else 0.
uint32_t RunFollowUpCountdown(Guest g, GuestAddr f, uint32_t follow_ups, uint32_t first_gate,
                              uint32_t first_start);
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
// A SequenceTimer member built with its variant's table.
void ConstructTimer(Guest g, GuestAddr member, GuestAddr variant);
// What the kinds' steppers hand every member: the input word, the listener's source byte (+1166,
// unsigned) and 1 while the fighter is in hit pause.
struct MemberStep {
  uint32_t input;
  uint32_t step;
  uint32_t gate;
};
MemberStep MemberStepOf(Guest g, GuestAddr f);
// x moved by `speed` towards the side the fighter faces.
void MoveForward(Guest g, GuestAddr f, int32_t speed);
// The x of the point `units` (per unit of `scale`, 8.8) in front of the fighter: x - dir * scale *
// units, dir = 2 * facing - 1, in wrapping arithmetic.
int32_t PointAhead(const BodyRecord& b, uint32_t scale, uint32_t units);

// One start operation of a kind: the draw order from `layerBase`, the hooks, the per-action
// reset (with or without the motion words), the action's sequence, the command byte, the action
// flag cleared, the row's stores in order, the after-start hook, the rule option's command and
// store, and its sound. A row with a cost pays it first (the ratio form under the profile's rule
// option) and answers 0 with nothing changed when refused.
struct KindStartRow {
  enum Hooks : uint8_t { kNoHooks, kBeforeStart, kBeforeAndAfter, kAfterOnly };
  enum Field : uint8_t {
    kNoField,
    kVelX,
    kVelY,
    kAccX,
    kAccY,
    kAccZ,
    kActionParam,
    kYAtGround,
    kActionTick,
    kActionFlag,
    kJumpAllowance,  // +238
    kAccYAtY,        // accY = the fighter's y where the action begins
    kVelXAhead,      // velX = x + value facing right, x - value facing left (a target x)
    kVelYAtGround,   // velY = the ground line (a target y)
    kVelZAtZ,        // velZ = z (a target z)
    kVelZBeyondZ,    // velZ = z + value, held within the scale record's depth range (a target z)
    kClearUpdateCounter,  // the per-update counter's three words (+440 .. +448) = 0
    kActionTimer,         // the per-action timer (+78, s16)
    kClearStepCounter,    // the action tick counter's three words (+428 .. +436) = 0
    kVelXAtViewCentre,    // velX = the play view's centre x + value (a target x)
    kVelYAtY,             // velY = y (a target y)
  };
  struct Store {
    Field field;
    int32_t value;
  };
  static constexpr int32_t kNoSound = -1;

  // A row states only what differs from the common start: drawn from 16, no hooks, the per-action
  // reset with the motion words, no stores, no sound, no cost.
  const char* name;
  // The class table's slot the start answers (0: a routine of the class runs the row).
  uint32_t slot = 0;
  int32_t layerBase = 16;
  Hooks hooks = kNoHooks;
  bool clear = true;
  int32_t action = 0;
  uint8_t command = 0;
  std::array<Store, 5> stores = {};
  int32_t sound = kNoSound;
  uint32_t cost = 0;          // gauge B, 0: no cost test
  GuestAddr ratio = 0;        // the ratio float of the image under the rule option
  float ratioValue = 0.0f;    // the ratio where the image's float has no known address (ratio 0)
  int32_t sound2 = kNoSound;  // a second sound after the first
  // The cost is the gauge-B maximum (signed), divided by `maxDivisor` toward zero.
  static constexpr uint32_t kCostGaugeMax = 0xFFFFFFFFu;
  // BeforeStart comes before the cost (a refused start has called it), AfterStart last.
  bool beforeCost = false;
  bool exact = false;       // the cost unscaled by the kind's rate
  bool ratioCheck = false;  // the ratio form only checks (a zero answer refuses), paying nothing
  // Paid only under the rule option (the ratio form); without it the start costs nothing.
  bool ratioOnly = false;
  // A kind byte other than `soundKind` plays `soundElse` in place of `sound` (no `soundElse`:
  // `sound` always).
  uint8_t soundKind = 0;
  int32_t soundElse = kNoSound;
  // The start's own guest address, for a class whose starts the image's table reaches there (0:
  // a class-table row or a routine of the class runs it).
  GuestAddr address = 0;
  // The action parameter (+172) cleared before the per-action reset.
  bool paramFirst = false;
  // Under the rule option, after the after-start hook: this command (0: none) and these stores.
  uint8_t ruledCommand = 0;
  Store ruledStore = {};
  Store ruledStore2 = {};
  // The action's sequence handed to slot 8 (the action request) in place of slot 9.
  bool throughRequest = false;
  // The after-start hook given three arguments (r4, r5, r6), as the jumps give it their arc.
  bool afterWithArgs = false;
  std::array<int32_t, 3> afterArgs = {};
  int32_t maxDivisor = 1;
  // The draw order (+72) left as it is: the start sets no bias.
  bool keepLayer = false;
  // The draw order (+72) stored as `layerBase` itself, without the slot's adjustment.
  bool fixedLayer = false;
  // After the cost and the draw order: while the current action (slot 7) is `divertAction`, the
  // start runs the class's slot `divertSlot` in its place and answers what it answers (0: none).
  int32_t divertAction = 0;
  uint32_t divertSlot = 0;
  // The action flag (+232) left as it is.
  bool keepActionFlag = false;
  // The kind's own work once the start is done (its sounds too), handed `tailValue` (none: null).
  using Tail = void (*)(Guest g, GuestAddr fighter, int32_t value);
  Tail tail = nullptr;
  int32_t tailValue = 0;
};
// The start rows' fields, hooks and constants as the kinds' tables spell them:
// `{start::kVelX, Fixed16(3)}`.
namespace start {
using enum KindStartRow::Hooks;
using enum KindStartRow::Field;
inline constexpr int32_t kNoSound = KindStartRow::kNoSound;
inline constexpr uint32_t kCostGaugeMax = KindStartRow::kCostGaugeMax;
}  // namespace start
uint32_t RunKindStart(Guest g, GuestAddr fighter, const KindStartRow& row);

template <const auto& Rows, size_t I>
struct KindStart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr fighter) { return RunKindStart(g, fighter, Rows[I]); }
};

// The entries of a kind's start rows: each row with an address, at it.
template <const auto& Rows>
constexpr auto KindStartEntries() {
  return AddressedRowEntries<KindStart, Rows>();
}

// The class-table rows of a kind's start rows: each row's slot answered by the row.
template <const auto& Rows>
constexpr auto KindStartSlots() {
  return []<size_t... I>(std::index_sequence<I...>) {
    static_assert(((Rows[I].slot != 0) && ...), "a start row of a class table names its slot");
    return std::array<rex::SlotRow, sizeof...(I)>{
        rex::SlotRow{Rows[I].slot, &rex::GuestEntry<&KindStart<Rows, I>::Run>, 0}...};
  }
  (std::make_index_sequence<std::size(Rows)>{});
}
// A class's own rows followed by its start rows, as one table of rows.
template <size_t A, size_t B>
constexpr std::array<rex::SlotRow, A + B> JoinSlotRows(const std::array<rex::SlotRow, A>& a,
                                                       const std::array<rex::SlotRow, B>& b) {
  std::array<rex::SlotRow, A + B> rows{};
  for (size_t i = 0; i < A; ++i) rows[i] = a[i];
  for (size_t i = 0; i < B; ++i) rows[A + i] = b[i];
  return rows;
}
// True when no two rows name one slot and every slot is below `slots`.
constexpr bool DistinctSlots(std::span<const rex::SlotRow> rows, uint32_t slots) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].slot >= slots) return false;
    for (size_t j = 0; j < i; ++j) {
      if (rows[j].slot == rows[i].slot) return false;
    }
  }
  return true;
}

// The arming of a class's sequence members by request code: a timer through SequenceArmByKind
// with the mask (the window open kArmFrames frames), a press or chord record by its restart (both
// counter words = its count byte + 1). `ruledOffset` is the member under the rule option.
struct ArmingRow {
  enum Member : uint8_t { kTimer, kPressRecord, kChordRecord };
  static constexpr int32_t kArmFrames = 9;

  int32_t code;
  Member member;
  uint32_t offset;
  uint32_t mask;
  uint32_t ruledOffset = 0;  // 0: `offset` either way
  // `ruledOffset` is the member when the request's value byte (a facing) is non-zero, whatever
  // the rule option.
  bool alternateByValue = false;
  // The window's value byte: the request's, its inverse (1 for 0, else 0), or a fixed 0 or 1.
  enum Value : uint8_t { kGiven, kInverted, kFixed0, kFixed1 };
  Value value = kGiven;
};
// A kind's special-move request: the base's restarts (Fighter::ResetSequenceCounter, codes 1 to
// 4), then the row of `code`, if any, armed with `value` as the window's value byte; true when a
// row matched.
bool ArmByCode(Guest g, GuestAddr fighter, std::span<const ArmingRow> rows, int32_t code,
               uint32_t value);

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

// The charged attacks' arithmetic on the charge (+44, 16.16), shared by every kind that charges:
// its growth an update, ((stat byte +228) + 1) << shift divided by `divisor` toward zero.
void GrowCharge(Guest g, GuestAddr fighter, uint32_t shift, int32_t divisor);
// A beam's start: its countdown +78 = (charge / 4) >> 16, anything above 253 read as 254, and its
// decay step +40 = charge / 8 (both divisions toward zero).
void StartBeamCountdown(Guest g, GuestAddr fighter);
// One update of a beam's countdown: while the handle +384 holds its attack object, the object's
// own +78 set to 8 when 8 are left, and +36 raised by 16.0; from 7 left on the charge shrinks by
// the decay step; then the countdown one down. True when it went below 0.
bool StepBeamCountdown(Guest g, GuestAddr fighter);
// A gathering spark of a charge: an EffectB18 from a random point within 96.0 of (cx, cy, z)
// (three draws below 192.0, for x, y and z in that order) toward (ax, ay, z), the fighter's z,
// extent 64, one layer above the fighter.
void SpawnChargeSpark(Guest g, GuestAddr fighter, int32_t cx, int32_t cy, int32_t ax, int32_t ay,
                      int32_t variant);

// One step of a fall or jump: x moved by vx toward the side the fighter faces, vy += ay, y += vy.
void FallStep(Guest g, GuestAddr fighter);
// The tail of an airborne update on a frame that does not advance: the fall step; then input word
// 2's bit 0x01 with the jump allowance (+238) set ends in the air follow-up (slot 62), and y at or
// below the ground line in the landing (slot 64), each answering 0; else 1.
uint32_t RunAirborneTail(Guest g, GuestAddr fighter);

// The controllers' state step on +24: a fresh controller (0) clears its work word (+60) and runs
// (16); a running one answers its decision slot `decide`; a finish requested (48) moves to 49, and
// 48 and 49 set the finished flag (+76); every other state does nothing. Answers 1 outside 16.
struct ControllerState {
  static constexpr uint16_t kFresh = 0;
  static constexpr uint16_t kRunning = 16;
  static constexpr uint16_t kFinishRequested = 48;
  static constexpr uint16_t kFinished = 49;
};
uint32_t StepControllerState(Guest g, GuestAddr controller, uint32_t decide);

// The kinds' jump (a start stored the arc): the animation alone up to frame `still_frames`, then
// the arc (braked by accX while rising, the fall gravity once it falls) and the landing.
uint32_t RunKindJump(Guest g, GuestAddr fighter, int32_t still_frames);

// One follow-up window of a class: while its gate is open and its timer's window is open (and the
// window saw the `needs` variant bits), the start of its variant bits (bit 1 first, then bit 0,
// else `startNone`; 0: no start) runs through the table, the facing the window stored comes back
// where the row says, and the window is consumed.
//
// The further columns, defaulted for the plain rows: the member may be a press record or a chord
// record (no button bits, its own countdown and reset, never a facing); a start of bit 2 comes
// after bits 1 and 0; a start with a one-shot flag of +1860 is passed over while the flag is set
// (Fighter::TestFlag1860) and sets it; a window that starts nothing may be consumed and the next
// row tried; a row may need option bits of GameState +1178, or no direction held unless the
// profile option holds; the permission may be slot 230's with two numbers, or one for each bit;
// the flags may be set without a test.
struct WindowRow {
  static constexpr uint32_t kNoStart = 0;
  static constexpr uint8_t kNoFlag = 0xFF;
  enum Record : uint8_t { kTimer, kPressRecord, kChordRecord };

  uint32_t gate;
  uint32_t member;  // a SequenceTimer unless `record` says otherwise
  uint32_t startBit1;
  uint32_t startBit0;
  uint32_t startNone;
  bool restoreFacing;
  uint8_t needs = 0;
  Record record = kTimer;
  uint32_t startBit2 = kNoStart;
  uint8_t flagBit1 = kNoFlag;
  uint8_t flagBit0 = kNoFlag;
  uint8_t flagNone = kNoFlag;
  bool passUnstarted = false;
  uint16_t options = 0;
  bool stillUnlessRuled = false;
  // A window that starts nothing (every start used or none for its bits) is consumed, and the rows
  // answer false.
  bool failUnstarted = false;
  // The facing restored inverted: 1 when the window stored 0, else 0.
  bool invertFacing = false;
  // The permission asked of slot 230 with (gate, gate2) in place of slot 231's gate.
  bool pairGate = false;
  uint32_t gate2 = 0;
  // A member whose two moves are permitted apart (slot 230 with each bit's pair, asked only when
  // the member is open and has the bit): bit 1's move, else bit 0's when bit 1 is clear; when
  // neither starts the member stays open and the next row is tried.
  bool perBitGates = false;
  std::array<uint32_t, 2> gateBit1 = {};
  std::array<uint32_t, 2> gateBit0 = {};
  // The one-shot flags set after their start without being tested first.
  bool flagsUntested = false;
  // When the start leaves the command byte at this value (0: never), the window is consumed but
  // the next row is tried.
  uint8_t goOnCommand = 0;
  // The facing written after the start, whatever the window stored (kNoFlag: not written).
  uint8_t setFacing = kNoFlag;
};
// The rows in order: true when one consumed its window.
bool TryWindowRows(Guest g, GuestAddr fighter, std::span<const WindowRow> rows);

// The colour levels of the kinds' fades (image data): 1.0 and 0.0.
float ColourFull(Guest g);
float ColourNone(Guest g);

// The follow-up of a press record while `gate` is open: under the rule option from the second
// record in any action but 164; otherwise from the first in action 162 with a contact and no
// direction held. The start runs through the table and the record is consumed: true.
struct RecordFollowUpRow {
  uint32_t gate;
  uint32_t record;       // a MultiPressRecord
  uint32_t ruledRecord;  // the one under the rule option
  uint32_t start;
};
bool TryRecordFollowUp(Guest g, GuestAddr fighter, const RecordFollowUpRow& row);

// The end of the kinds' gauge specials: EndActionNegative while gauge B is below 0, else
// EndAction.
void EndByGauge(Guest g, GuestAddr fighter);
// An attack object made by a fighter's action: the fighter's hit slot and team (both team bytes),
// and its level word 0 unless the display mode is 1.
void TagAttackObject(Guest g, GuestAddr fighter, GuestAddr object);
// The held attack object: an AttackObject34 of the fighter's (`value`, `command`), tagged with its
// hit slot and team (both team bytes) and its word +340 cleared unless the display mode is 1; the
// fighter's handle +88 holds it, or is emptied when none was made.
void HoldAttackObject34(Guest g, GuestAddr fighter, int32_t value, uint8_t command);

// The fan of shots of the kinds' gauge specials (a state machine on the action latch): k + 1 shots,
// k = statByte4 / `divisor` below `limit`, else 6, at angles 256 - step/2 k + step i, placed
// `ahead` and `up` units (times the scales, in 1/4 steps) from the fighter.
struct FanRow {
  // The shot's maker: CreateAttackObject01FromTemplate, or CreateAttackObject03 (the block
  // without a place: the shot takes its own).
  enum Shot : uint8_t { kShot01, kShot03 };

  int32_t divisor;
  int32_t limit;
  uint32_t ahead;
  uint32_t up;
  int32_t fireFrame = 2;    // the animation frame from which the fan fires
  bool resetBlock = false;  // each shot's emit block reset before it is filled
  int32_t step = 64;        // the angle between two shots
  Shot shot = kShot01;
  uint32_t display = 0;       // the block's +76 and +80
  int32_t impactVariant = 0;  // of the EffectB28 at each shot made
  bool fadeRed = true;        // the fade after the fan: to (1, 0, 0), else to (0, 1, 1)
};
uint32_t RunFanSpecial(Guest g, GuestAddr fighter, const FanRow& row);

// What the controllers' decisions read: both fighters resolved through the controller's own and
// opponent handles (+28 and +44), and their distances.
struct Duel {
  GuestAddr own = 0;
  GuestAddr opponent = 0;
  int32_t dx = 0, dy = 0, dz = 0;  // absolute, 16.16
  bool ownStanding = false, opponentStanding = false;
  bool ownAir = false, opponentAir = false;
  bool ownAbove = false;  // the own fighter's y below the opponent's
  bool ownBelow = false;
  uint32_t toward = 0;  // 8 when the own fighter is left of the opponent, else 4
};
// False (and nothing resolved) when either handle is empty: the frame is skipped.
bool ResolveDuel(Guest g, GuestAddr controller, Duel& d);
// The opening pose of a fresh controller's fighter: sequence 16, command 2, standing still.
void StartOpeningPose(Guest g, GuestAddr own);
// The targeting state of the controllers: the nearest opponent of `own` into +44 (emptied when
// there is none) and, while one is held, the controller's decision slot `decide`. True when the
// fighter is in a reaction (96 to 159) or a common action (29 or below): the state is left.
bool TargetNearest(Guest g, GuestAddr controller, GuestAddr own, uint32_t decide);
// The two input words stored whole, then the own fighter turned toward the opponent.
void Press(Guest g, GuestAddr controller, const Duel& d, uint32_t word, uint32_t word2);
// The own fighter turned toward the opponent, then asked for special move `code`, its facing as
// the window's value byte.
void Special(Guest g, GuestAddr controller, const Duel& d, int32_t code);
// What FighterController::ForwardSlot230 and ForwardSlot231 forward, made in place: the own
// fighter's slot `slot` with the arguments after the fighter; 0 and no call without an own
// fighter. The decision rows ask it several times a frame: a typed call spares each ask the
// indirect-call lookup of the forwarder and its hop.
template <class... A>
[[gnu::always_inline]] inline uint32_t OwnFighterSlot(Guest g, GuestAddr controller, uint32_t slot,
                                                      A... args) {
  const GuestAddr own = HandleGet(g, rex::AddrOf(controller, &FighterController::fighter));
  return own ? rex::CallVirtual<uint32_t>(g, own, slot, args...) : 0u;
}
// FighterController::ForwardSlot231 with `gate`: non-zero when the follow-up group may start.
bool Available(Guest g, GuestAddr controller, uint32_t gate);
// RandomBelow(n) answered 0.
bool Chance(Guest g, int32_t n);
// The controllers' range keeping: each band ORs a direction into the own fighter's first input
// word and keeps its other bits. Closer than 96.0 in x: away from the opponent; beyond 192.0:
// toward it; closer than 96.0 in y: away; beyond 128.0: toward; beyond 6.0 in z: toward.
void KeepRange(Guest g, const Duel& d);

// The hand-over of a fighter to its successor once its sequence has ended: the effect that
// `effect_handle` holds, if any, told to end (its command byte 1); a fighter of `kind` in the
// fighter's slot at its x and z, with its level and controller kind `controller` (parameter 0),
// started on `sequence` with `command`, at y = the fighter's ground line and with its facing; the
// fighter finished whether or not the successor came. Answers the successor, or 0.
struct Successor {
  uint32_t kind;
  uint16_t controller;
  int32_t sequence;
  uint8_t command;
  // The successor put on the fighter's ground line (false: at the y its spawn gave it), and given
  // the fighter's level (false: the cleared record's 0).
  bool floorY = true;
  bool copyLevel = true;
};
GuestAddr HandOverToSuccessor(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                              const Successor& next);

// The hand-over steps of the kinds that turn into a successor (51 into 47, 52 into 53): at the
// sequence's end the successor takes the fighter's place (HandOverToSuccessor with the effect that
// `effect_handle` holds); before it, the fighter rises 0.25 at step 1, sounds `startSound` on the
// first tick of step 0, throws bolt pairs at steps 0 to 2 and bursts on the first tick of step 3:
// the aura (held by `effect_handle`), the pillar on the floor, `pillarSound`, the blast that
// follows the fighter `blastDrop` below its middle and the screen's flash. Answers 1.
struct HandOverStepRow {
  Successor next;
  int32_t startSound;
  int32_t pillarSound;
  int32_t blastDrop;
};
uint32_t RunHandOverStep(Guest g, GuestAddr fighter, GuestAddr effect_handle,
                         const HandOverStepRow& row);

// The steered flight: from sequence step `first_step` up to the step in +44, input bit 0x01
// steers up and 0x02 down by 0.5 within 4.0 and the fighter moves; it is never below its floor;
// at the sequence's end it leaves (slot 63) in the air or lands (slot 64). 1 while it goes on.
uint32_t RunSteeredHover(Guest g, GuestAddr fighter, int32_t first_step);
// One frame of a leap's arc: rising, the x speed braked by the x acceleration (a speed not above
// 0 stays 0) and x moved; falling, the fall gravity 0.1875. At or past the floor, when slot 246
// allows it, the landing: on the floor, slot 247, the landing count +242 one up, a trio of dust
// and sound 28. True when it landed.
bool LeapFallAndLand(Guest g, GuestAddr fighter);

// Two draws of one chance in `n`: each that wins makes a pair of equal bolts (EffectC49) from
// `up` units times the scale +60 above the fighter down to it, with `spread`, colour kind `kind`
// and one colour index drawn 1 to 6 for the pair.
void ThrowBoltPairs(Guest g, GuestAddr fighter, int32_t n, uint32_t up, uint32_t spread,
                    uint32_t kind);
// A flash from the fighter's emit block at x - dir * size * `ahead` and y - size * `up` (size the
// scale +52, dir = 2 * facing - 1), `extent` wide, one layer above the fighter: an EffectC01, and
// an EffectB11 of variant 1 at the same point 20 layers below. Answers the flash's x and y.
struct FlashPoint {
  int32_t x, y;
};
FlashPoint ThrowFlash(Guest g, GuestAddr fighter, uint32_t ahead, uint32_t up, int32_t extent);

// The controllers' think entry: the twin decision routine while the rule option holds, else the
// first.
template <auto Decide, auto Twin>
void ThinkByOption(Guest g, GuestAddr controller) {
  if (GameRuleFlagActive(g)) {
    Twin(g, controller);
  } else {
    Decide(g, controller);
  }
}

}  // namespace qf
