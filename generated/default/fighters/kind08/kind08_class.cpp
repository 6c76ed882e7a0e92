// Kind 8's command dispatch and its forwarders, the reset and the per-frame hook, the command
// starts with the lane change, the walk switch, and the special moves' members and triggers.
#include "quillfang_pch.h"

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter_values.h"

namespace qf {

namespace {

using K = FighterKind08;

// Index 0 is the lone timerA, and indexes 1 to 4 are elements 0 to 3 of the timers array. The
// asserts below fix Timer(1) at 2112 and Timer(4) at 2520, so neighbours in the array lie (2520 -
// 2112) / 3 = 136 bytes apart.
constexpr uint32_t Timer(size_t i) {
  return i == 0 ? offsetof(K, timerA) : offsetof(K, timers) + (i - 1) * sizeof(SequenceTimer);
}
constexpr uint32_t kChord = offsetof(K, chordRecord);

// clang-format off
constexpr ArmingRow kKind08Arming[] = {
    {100, ArmingRow::kTimer, Timer(0), 0x200, 0},
    {101, ArmingRow::kChordRecord, kChord, 0, 0},
    {300, ArmingRow::kTimer, Timer(1), 0x400, 0},
    {301, ArmingRow::kTimer, Timer(2), 0x400, 0},
    {302, ArmingRow::kTimer, Timer(3), 0x400, 0},
    {303, ArmingRow::kTimer, Timer(4), 0x400, 0},
};
// Trigger 1 (the profile's bit 0x80 and the member's fired bit 0x02), then trigger 0.
constexpr WindowRow kTriggers01[] = {
    {.gate = 1, .member = Timer(0), .startBit1 = K::kSlotSpecialT1, .startBit0 = K::kSlotSpecialT1, .startNone = K::kSlotSpecialT1, .needs = 0x02,
     .options = 0x80},
    {.gate = 0, .member = kChord, .startBit1 = K::kSlotSpecialT0, .startBit0 = K::kSlotSpecialT0, .startNone = K::kSlotSpecialT0,
     .record = WindowRow::kChordRecord},
};
// Gate n reads Timer(n - 2) here, so gate 5 looks at the timer that code 302 arms in
// kKind08Arming. The two tables are tied only through these indexes and must change together. The
// rows run from gate 5 down to gate 3, and the gate 3 row leaves restoreFacing at its default.
constexpr WindowRow kTriggers345[] = {
    {.gate = 5, .member = Timer(3), .startBit1 = K::kSlotSpecialT5, .startBit0 = K::kSlotSpecialT5, .startNone = K::kSlotSpecialT5, .restoreFacing = true},
    {.gate = 4, .member = Timer(2), .startBit1 = K::kSlotSpecialT4, .startBit0 = K::kSlotSpecialT4, .startNone = K::kSlotSpecialT4, .restoreFacing = true},
    {.gate = 3, .member = Timer(1), .startBit1 = K::kSlotSpecialT3, .startBit0 = K::kSlotSpecialT3, .startNone = K::kSlotSpecialT3},
};
// A special that leaves the command byte at 26 lets the input bits try.
constexpr uint8_t kGoOnCommand = 26;
// The go-on value is the same constant that TryTrigger6OrInputBits compares the command byte with,
// so the row and the input bits after it agree on what counts as not started.
constexpr WindowRow kTrigger6[] = {
    {.gate = 6, .member = Timer(4), .startBit1 = K::kSlotSpecialT6, .startBit0 = K::kSlotSpecialT6, .startNone = K::kSlotSpecialT6, .restoreFacing = true,
     .goOnCommand = kGoOnCommand},
};
// clang-format on
static_assert(Timer(4) == 2520 && kChord == 2036 && Timer(1) == 2112);

}  // namespace

// Commands 35 to 55 have one row each and use slots 257 to 277 once each, but not in step: 35 goes
// to 257, 36 to 259 and 37 to 258. Adding a fixed 222 to the command therefore cannot replace the
// table.
void FighterKind08::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  static constexpr CommandRoute kRoutes[] = {
      {35, 257}, {36, 259}, {37, 258}, {38, 268}, {39, 269}, {40, 261}, {41, 263},
      {42, 260}, {43, 262}, {44, 264}, {45, 265}, {46, 267}, {47, 266}, {48, 272},
      {49, 271}, {50, 270}, {51, 273}, {52, 274}, {53, 275}, {54, 276}, {55, 277},
  };
  static_assert(std::size(kRoutes) == 21);
  ForwardKindCommand(ctx, base, kRoutes);
}

// Goes to the same slot as the row for command 51 in DispatchCommand, without the table. A change
// of slot has to be made in both places, and the same holds for command 52 below.
void FighterKind08::ForwardCommand51(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, 273);
}

void FighterKind08::ForwardCommand52(PPCContext& ctx, uint8_t* base) {
  ForwardToSlot(ctx, base, 274);
}

// After the common reset, the records are cleared in the order StepSequences walks them: timer 0,
// the chord record, then timers 1 to 4. The chord record is not a SequenceTimer and needs its own
// clearing routine.
void FighterKind08::ResetControlAndSequences(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, fighter + Timer(0));
  ClearSequenceWords(g, fighter + kChord);
  for (size_t i = 1; i <= 4; ++i) SequenceTimerReset(g, fighter + Timer(i));
}

// Returns 1 when an action was taken. The kind's own button is considered only if the common
// update answered 0, so common actions come first.
uint32_t FighterKind08::FrameUpdate(Guest g, GuestAddr fighter) {
  constexpr uint32_t kExtraGate = 2;
  constexpr uint32_t kExtraButton = 0x200;
  if (Fighter::ChooseGroundActionFromInput(g, fighter) != 0) return 1;  // the common update
  if (!GateOpen(g, fighter, kExtraGate)) return 0;
  const Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.actor.gaugeB >= f.object.actor.gaugeBMax) return 0;
  // This reads held, not pressed, so a button already down when the gate opens still counts.
  if ((f.input.pad.held & kExtraButton) == 0) return 0;
  Slot(g, fighter, kSlotExtraButton);
  return 1;
}

// Works out a target lane from the held buttons and the present z. The button chosen by the rule
// flag (0x80 when active, otherwise 0x40) adds a near or far step to the local copy w; the
// fighter's input record is left as it was.
uint32_t FighterKind08::StartLaneChange(Guest g, GuestAddr fighter) {
  constexpr uint32_t kNear = 0x10, kFar = 0x20;
  RunKindStart(g, fighter, RowNamed(kKind08CommandStarts, "FighterKind08::StartLaneChange"));
  Fighter& f = g.ref<Fighter>(fighter);
  uint32_t w = f.input.pad.held;
  uint32_t m = GameRuleFlagActive(g) ? 0x80 : 0x40;
  int32_t z = f.object.body.position[2];
  if ((f.input.pad.held & m) != 0) {
    if ((f.input.pad.held & Fighter::kInputDown) != 0) {
      w += z < 0 ? kFar : kNear;
    } else {
      w += z > kLaneFar ? kNear : kFar;
    }
  }
  int32_t t = kLaneNear;
  bool chosen = false;
  // Near steps run far, mid, near and wrap to far. A z that matches no lane exactly clears chosen,
  // which lets the far test below have its turn; otherwise near wins when both bits are set.
  if ((w & kNear) != 0) {
    chosen = true;
    if (z == kLaneFar) {
      t = kLaneMid;
    } else if (z == kLaneMid) {
      t = kLaneNear;
    } else if (z == kLaneNear) {
      t = kLaneFar;
    } else {
      chosen = false;
    }
  }
  // Far steps run near, mid, far and wrap to near, and a z between lanes also gives near. With
  // neither bit set, t keeps its initial kLaneNear.
  if (!chosen && (w & kFar) != 0) {
    t = z == kLaneNear ? kLaneMid : z == kLaneMid ? kLaneFar : kLaneNear;
  }
  // Only the target is stored, in the z acceleration field; the position does not change here.
  f.object.body.acceleration[2] = t;
  return 1;
}

uint32_t FighterKind08::StartCommand38(Guest g, GuestAddr fighter) {
  RunKindStart(g, fighter, RowNamed(kKind08CommandStarts, "FighterKind08::StartCommand38"));
  K& k = g.ref<K>(fighter);
  k.base.down = 1;
  k.blockDepleted = 1;
  return 1;
}

// Swaps only between 33 and 34: moving in 33 begins 34, and standing still in 34 begins 33. In any
// other action the current action number is returned and nothing is started, so the result is not
// a plain success flag.
uint32_t FighterKind08::SyncWalkAction(Guest g, GuestAddr fighter) {
  constexpr int32_t kStand = 33, kWalk = 34;
  bool moving = g.ref<Fighter>(fighter).object.body.velocity[0] != 0;
  uint32_t answer = Slot(g, fighter, kind_slot::kCurrentAction);
  int32_t from = moving ? kStand : kWalk;
  if (int32_t(answer) != from) return answer;
  BeginAction(g, fighter);
  return Slot(g, fighter, kind_slot::kStartSequence, uint32_t(moving ? kWalk : kStand));
}

void FighterKind08::OnSequenceEvent(Guest g, GuestAddr fighter, int32_t event, uint32_t value) {
  ArmByCode(g, fighter, kKind08Arming, event, value);
}

// The input, step and gate are fetched anew for each record, so a change made while stepping one
// is seen by the next. The chord record is stepped between timers 0 and 1.
void FighterKind08::StepSequences(Guest g, GuestAddr fighter) {
  Fighter::UpdateTimersOrLinked(g, fighter);
  for (size_t i = 0; i <= 4; ++i) {
    MemberStep s = MemberStepOf(g, fighter);
    StepSequenceRecordA(g, fighter + Timer(i), s.input, s.step, s.gate);
    if (i == 0) {
      MemberStep c = MemberStepOf(g, fighter);
      StepSequenceRecordC(g, fighter + kChord, c.input, c.step, c.gate);
    }
  }
}

uint32_t FighterKind08::TryTriggers01(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kTriggers01) ? 1 : 0;
}

uint32_t FighterKind08::TryTriggers345(Guest g, GuestAddr fighter) {
  return TryWindowRows(g, fighter, kTriggers345) ? 1 : 0;
}

// Bit 0x100 is tried before 0x200. The command byte is read again after the slot has run: if it is
// 26 the next bit gets its chance, so 0 can be returned even though a slot was called.
uint32_t FighterKind08::TryTrigger6OrInputBits(Guest g, GuestAddr fighter) {
  if (TryWindowRows(g, fighter, kTrigger6)) return 1;
  for (auto [bit, slot] : {std::pair{0x100u, kSlotSpecialBit100}, {0x200u, kSlotSpecialBit200}}) {
    if ((g.ref<Fighter>(fighter).input.pad.pressed & bit) == 0) continue;
    Slot(g, fighter, slot);
    if (g.ref<Fighter>(fighter).object.actor.command != kGoOnCommand) return 1;
  }
  return 0;
}

}  // namespace qf
