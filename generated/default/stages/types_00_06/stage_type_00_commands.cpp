// Stage type 0's slot command interpreter (commands 2 to 21): walks and moves through the
// fighter's movement slots, placing by role, action starts, countdowns, the characters' lines,
// and the exit sequence to the right (16 checks the exit point, 15 drives the fighter there, 17
// starts the walk off, 21 counts it down and ends in 22).
#include <array>

#include "core/records/game_state.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_00_controllers.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_setup.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// The value left in a slot's command word when a command has ended. The table below starts at 2,
// so 1 selects none of its entries.
constexpr int32_t kDone = 1;
constexpr int32_t kIdleStart = 1;  // the action commands 3 and 5 wait for
constexpr uint32_t kCompanionSlot = 6;
constexpr int32_t kStepX = Fixed16(512);
constexpr int32_t kNewcomerX = Fixed16(576);
constexpr int32_t kWalkOffStep = Fixed16(256);  // past where the fighter stands
constexpr int32_t kStepTicks = 48, kNewcomerTicks = 64, kNewcomerCountdown = 40;
constexpr int32_t kWalkOffSlack = 20;
constexpr uint32_t kPressWord = 0x200;
constexpr int32_t kGreetSound = 1039, kStepSound = 697;

// Answers a live reference into the stage's slot block, so assigning through it changes the
// command that will be found for this slot next time.
be<int32_t>& A(Guest g, const SlotCommandCall& c) {
  return SlotCommandOf(g, c.stage, c.slot);
}
be<int32_t>& B(Guest g, const SlotCommandCall& c) {
  return SlotParameterOf(g, c.stage, c.slot);
}
// Stores the next command and answers the same number, which keeps the slot word and the handler's
// result in agreement.
int32_t Finish(Guest g, const SlotCommandCall& c, int32_t next = kDone) {
  A(g, c) = next;
  return next;
}
int32_t Action(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}
bool Idle(Guest g, GuestAddr f) {
  return Action(g, f) == stage_fighter::kIdleAction;
}
// A negative player byte means that nobody plays the slot; 0 and above count as played.
bool Played(Guest g, const SlotCommandCall& c) {
  return PlayerByte(g, int32_t(c.slot)) >= 0;
}
void Start(Guest g, GuestAddr f, int32_t action) {
  BeginAction(g, f);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
void WalkTo(Guest g, GuestAddr f, int32_t x) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, x);
}
// The walk-off passes 0 for n and uses the answer as the length of the move; the other callers
// pass their own tick count and ignore the answer.
int32_t DepthMove(Guest g, GuestAddr f, int32_t x, int32_t z, int32_t n) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, n, 1);
}
// The line of the command's role from `lines` (roles 1 .. 5; none for the others).
void PushLine(Guest g, const SlotCommandCall& c, const std::array<uint32_t, 6>& lines) {
  // The size test must come before the lookup: role 6 would read past the six entries. An entry of
  // 0 means the role has no line.
  if (c.role >= lines.size() || lines[c.role] == 0) return;
  MessageWindow::PushMessage(g, AddrOf(c.stage, &Stage::messageWindow), lines[c.role]);
}
bool WindowIdle(Guest g, const SlotCommandCall& c) {
  return MessageWindow::IsIdle(g, AddrOf(c.stage, &Stage::messageWindow)) != 0;
}
void Press(Guest g, GuestAddr f) {
  // The whole input word is replaced, not just one bit, so other input held there is lost.
  g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f)) = kPressWord;
}
// Counts the parameter down; true when it has reached exactly 0.
bool CountDown(Guest g, const SlotCommandCall& c) {
  // The parameter must start at 1 or more. From 24 the 24th call answers true, but from 0 the
  // first call gives -1 and the test for exactly 0 fails.
  B(g, c) = SubW(B(g, c), 1);
  return B(g, c) == 0;
}

// While the fighter is busy the command word stays 2 and nothing else happens, so the walk is
// tried again on the next call.
int32_t WalkWhenIdle(Guest g, const SlotCommandCall& c) {  // 2
  if (!Idle(g, c.fighter)) return A(g, c);
  WalkTo(g, c.fighter, B(g, c));
  return Finish(g, c);
}
// A single attempt: the command is marked done first, and a fighter in any action but 1 simply
// keeps what it is doing. The final read of the slot word also picks up a value stored there by
// the calls in between.
int32_t WalkFromStart(Guest g, const SlotCommandCall& c) {  // 3
  A(g, c) = kDone;
  if (Action(g, c.fighter) == kIdleStart) {
    WalkTo(g, c.fighter, B(g, c));
    Start(g, c.fighter, 1);
  }
  return A(g, c);
}
int32_t Walk(Guest g, const SlotCommandCall& c) {  // 4
  WalkTo(g, c.fighter, B(g, c));
  return Finish(g, c);
}
int32_t StandFromStart(Guest g, const SlotCommandCall& c) {  // 5
  A(g, c) = kDone;
  if (Action(g, c.fighter) == kIdleStart) {
    Start(g, c.fighter, 3);
    g.ref<GameObject>(c.fighter).actor.bytes249[0] = 0;
    g.ref<GameObject>(c.fighter).actor.command = 2;
  }
  return A(g, c);
}
int32_t Place(Guest g, const SlotCommandCall& c) {  // 6
  Start(g, c.fighter, 1);
  // The first row is the fallback for a role without a row. The loop has no break, so if a role
  // had two rows the later one would win.
  const RolePlaceRow* place = &kType00Places[0];
  for (const RolePlaceRow& r : kType00Places) {
    if (r.role == c.role) place = &r;
  }
  GameObject& o = g.ref<GameObject>(c.fighter);
  o.body.position[0] = place->x;
  o.body.position[2] = place->z;
  if (place->setFacing) o.body.facing = place->facing;
  if (c.role == 1) o.small.boxLists = 0xFF;
  if (c.role == 3) {
    // Role 3 brings the fighter of slot 6 along to the same x and z. Its facing is left alone, and
    // an empty slot 6 is skipped.
    if (const GuestAddr companion = SlotFighter(g, kCompanionSlot)) {
      g.ref<GameObject>(companion).body.position[0] = place->x;
      g.ref<GameObject>(companion).body.position[2] = place->z;
    }
  }
  g.ref<GameObject>(c.fighter).actor.areaFlags = 0;
  return Finish(g, c);
}
int32_t Greet(Guest g, const SlotCommandCall& c) {  // 7
  Start(g, c.fighter, 65);
  A(g, c) = kDone;
  TriggerSoundEffect(g, kGreetSound, 0);
  return A(g, c);
}
// The parameter is the delay before the move. With 24 the fighter starts on the 24th call, and the
// word then becomes 9, which holds the pose during the move.
int32_t StepForward(Guest g, const SlotCommandCall& c) {  // 8
  if (CountDown(g, c)) {
    DepthMove(g, c.fighter, kStepX, kType00ExitZ, kStepTicks);
    A(g, c) = 9;
    TriggerSoundEffect(g, kStepSound, 0);
  }
  return A(g, c);
}
// This command does not end by itself. It asks for pose 13 on each call until someone else
// overwrites the slot word, as the opening script does with 1 in its step 4.
int32_t Pose13(Guest g, const SlotCommandCall& c) {  // 9
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 13);
  return A(g, c);
}
// Unlike 18 and 19 this does not test the window, because the opening script pushes a message of
// its own just before issuing it and the players' lines must still be added.
int32_t PlayerLines(Guest g, const SlotCommandCall& c) {  // 10
  A(g, c) = kDone;
  if (Played(g, c)) PushLine(g, c, kType00Lines10);
  return A(g, c);
}
int32_t WaitThenPose1(Guest g, const SlotCommandCall& c) {  // 11
  if (CountDown(g, c)) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 1);
    A(g, c) = kDone;
  }
  return A(g, c);
}
// Loads the countdown for command 13 and goes straight to it. The press falls on the 40th call of
// 13, a shorter count than the 64 ticks given to the move.
int32_t NewcomerWalk(Guest g, const SlotCommandCall& c) {  // 12
  DepthMove(g, c.fighter, kNewcomerX, kType00ExitZ, kNewcomerTicks);
  B(g, c) = kNewcomerCountdown;
  return Finish(g, c, 13);
}
int32_t WaitThenPress(Guest g, const SlotCommandCall& c) {  // 13
  if (CountDown(g, c)) {
    Press(g, c.fighter);
    A(g, c) = kDone;
  }
  return A(g, c);
}
int32_t PressWhenIdle(Guest g, const SlotCommandCall& c) {  // 14
  if (Idle(g, c.fighter)) {
    Press(g, c.fighter);
    A(g, c) = kDone;
  }
  return A(g, c);
}
int32_t ToExitPoint(Guest g, const SlotCommandCall& c) {  // 15
  // A parameter other than 0 means that only unplayed fighters leave. Otherwise the move is
  // requested again on each call until it answers 0, and then the walk off begins.
  if (B(g, c) != 0 && Played(g, c)) {
    A(g, c) = kDone;
  } else if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, kType00ExitX,
                                       kType00ExitZ) == 0) {
    A(g, c) = 17;
  }
  return A(g, c);
}
int32_t AtExitPoint(Guest g, const SlotCommandCall& c) {  // 16
  const GameObject& o = g.ref<GameObject>(c.fighter);
  // Short of the exit x, or at any other z, the fighter is first driven there. At x 1000 and z 80
  // it goes to 15; at x 976 and z 96 it goes straight to 17.
  if (o.body.position[0] < kType00ExitX || o.body.position[2] != kType00ExitZ) {
    B(g, c) = 0;
    return Finish(g, c, 15);
  }
  return Finish(g, c, 17);
}
int32_t WalkOff(Guest g, const SlotCommandCall& c) {  // 17
  if (!Idle(g, c.fighter)) return A(g, c);
  const int32_t x = g.ref<GameObject>(c.fighter).body.position[0];
  // The target is relative to the fighter: from x 976 it heads for 1232. The answer t sets the
  // wait, so t = 40 gives command 21 a countdown of 60.
  const int32_t t = DepthMove(g, c.fighter, AddW(x, kWalkOffStep), kType00ExitZ, 0);
  GameObject& o = g.ref<GameObject>(c.fighter);
  o.actor.command = 0;
  o.actor.areaExempt = 1;
  B(g, c) = AddW(t, kWalkOffSlack);
  return Finish(g, c, 21);
}
// The line is lost, not delayed, when the window is busy, since the command is already marked
// done.
int32_t FarewellLines(Guest g, const SlotCommandCall& c) {  // 18
  A(g, c) = kDone;
  if (Played(g, c) && WindowIdle(g, c)) PushLine(g, c, kType00Lines18);
  return A(g, c);
}
int32_t ClosingLines(Guest g, const SlotCommandCall& c) {  // 19
  A(g, c) = kDone;
  if (Played(g, c) && WindowIdle(g, c)) PushLine(g, c, kType00Lines19);
  return A(g, c);
}
int32_t UnplayedLines(Guest g, const SlotCommandCall& c) {  // 20
  A(g, c) = kDone;
  // The table is chosen at the moment the slot runs, so a line pushed for one slot can decide
  // which table the next one uses.
  if (!Played(g, c)) PushLine(g, c, WindowIdle(g, c) ? kType00Lines20Idle : kType00Lines20Busy);
  return A(g, c);
}
int32_t Gone(Guest g, const SlotCommandCall& c) {  // 21
  if (CountDown(g, c)) {
    // The record is saved for played slots only, and before the object is marked finished. The 22
    // stored below lies past the end of the command table.
    if (Played(g, c)) SaveFighterSlotRecord(g, c.fighter);
    g.ref<GameObject>(c.fighter).finished = 1;
    A(g, c) = 22;
  }
  return A(g, c);
}

}  // namespace

// Commands 2 .. 21.
const std::array<SlotCommand, 20> StageType00::kCommands = std::to_array<SlotCommand>({
    WalkWhenIdle, WalkFromStart, Walk,          StandFromStart, Place,
    Greet,        StepForward,   Pose13,        PlayerLines,    WaitThenPose1,
    NewcomerWalk, WaitThenPress, PressWhenIdle, ToExitPoint,    AtExitPoint,
    WalkOff,      FarewellLines, ClosingLines,  UnplayedLines,  Gone,
});

}  // namespace qf
