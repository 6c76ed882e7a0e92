// Stage type 50's slot command interpreter (stage slot 13): commands 2 to 27, each a row of the
// interpreter frame. The scripts' sequences: 10 and 11 -> 4 (a walk to the slot's point, then the
// turn toward the centre recorded in B), 14 and 15 -> 27 (a walk 384.0 on, the fighter sent off
// once the walk's count less 8 has run down), 17 and 18 -> 4, 19 -> 5, and 20 and 27 end in 28
// (the fighter sent off; 28 is no command and answers itself). 16, 23 and 25 never finish by
// themselves: the scripts replace them.
#include <array>
#include <cstdint>
#include <span>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/command_terms.h"
#include "stages/shape/timed_finish.h"
#include "stages/types_34_50/stage_type_50.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/attacks/attack_objects.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

constexpr int32_t kDone = 1;
constexpr int32_t kTurn = 4;      // the turn toward B once idle
constexpr int32_t kSentOff = 28;  // the parking value after a fighter was sent off
constexpr int32_t kWalkOn = 27;   // the countdown that sends the fighter off
constexpr int32_t kStand = 1, kWalk = 2, kCrouch = 4, kEntry = 23;
constexpr uint32_t kSlotYesNo = Fighter::kSlotActionDone;        // 11: a byte
constexpr uint32_t kSlotRunStep = Fighter::kSlotStepHook;        // 253
constexpr uint32_t kSlotStandStill = Fighter::kSlotEndStanding;  // 53

int32_t Action(Guest g, GuestAddr f) {
  return CurrentAction(g, f);
}
// The fighter's slot 116 toward (x, z); answers the walk's count.
int32_t WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}
void Pose(Guest g, GuestAddr f, int32_t n) {
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, n);
}
bool WindowIdle(Guest g, const SlotCommandCall& c) {
  return MessageWindow::IsIdle(g, rex::AddrOf(c.stage, &Stage::messageWindow)) != 0;
}
void Push(Guest g, const SlotCommandCall& c, uint32_t id) {
  MessageWindow::PushMessage(g, rex::AddrOf(c.stage, &Stage::messageWindow), id);
}
PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
be<uint32_t>& Input(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
}
be<uint32_t>& Input2(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f));
}
// The entry walk of 8, 16, 18 and 23: action 23 from a standing start, the motion cleared.
void StartEntryWalk(Guest g, GuestAddr f, int32_t speed, uint8_t facing) {
  StartFighterActionCleared(g, f, kEntry);
  FighterBody(g, f).facing = facing;
  FighterBody(g, f).velocity[0] = speed;
}
// The fighter of another slot a command reads; 0 (logged once per slot) when it is empty.
GuestAddr OtherSlot(Guest g, uint32_t slot, int32_t command) {
  const GuestAddr f = SlotFighter(g, slot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 50: command {} needs fighter slot {}, which is empty", command, slot);
  }
  return f;
}

// Command 8's places (other slots keep theirs).
constexpr auto kEntryPlaces = std::to_array<SlotPoint>({
    {0, Fixed16(-96), 0},
    {1, 0, 0},
    {2, 0, Fixed16(96)},
});
// Command 10's walk points (slots 3 to 8 and above 12 do not walk).
constexpr auto kWalkPoints = std::to_array<SlotPoint>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-64), 0},
    {2, Fixed16(-64), Fixed16(96)},
    {9, Fixed16(112), 0},
    {10, Fixed16(16), 0},
    {11, Fixed16(-32), Fixed16(96)},
    {12, Fixed16(16), Fixed16(192)},
});
constexpr uint32_t kFirstBackSlot = 10;  // 10 to 12 record the view's left edge in B
// Command 11's targets.
constexpr auto kGatherTargets = std::to_array<SlotPoint>({
    {0, Fixed16(-128), 0},
    {1, Fixed16(-64), 0},
    {2, Fixed16(-64), Fixed16(96)},
    {9, Fixed16(64), 0},
});
// Command 12's walk points.
constexpr auto kStepBackPoints = std::to_array<SlotPoint>({
    {11, Fixed16(128), 0},
    {12, Fixed16(96), Fixed16(96)},
});

// Command 9's placement by slot: the place, the facing (-1 kept), and either a standing start or
// an attached display (with the box lists at 255).
struct PlacementRow {
  uint8_t slot;
  int32_t dx, z;
  int8_t facing;
  bool display;
};
constexpr auto kPlacements = std::to_array<PlacementRow>({
    {7, Fixed16(64), 0, 1, false},
    {8, Fixed16(112), 0, 1, false},
    {9, Fixed16(64), 0, 1, false},
    {10, Fixed16(256), Fixed16(96), 1, true},
    {11, Fixed16(304), Fixed16(96), -1, true},
    {12, Fixed16(304), Fixed16(96), -1, true},
});

// 2: after B ticks, crouch (with slot 253), then stand once slot 11 says so.
int32_t CrouchThenStand(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr f = c.fighter;
  if (Action(g, f) == kCrouch) {
    if (uint8_t(rex::CallVirtual<uint32_t>(g, f, kSlotYesNo)) == 0) return StayCommand(g, c);
    StartFighterAction(g, f, kStand);
    return FinishCommand(g, c, kDone);
  }
  StartFighterAction(g, f, kCrouch);
  rex::CallVirtual<void>(g, f, kSlotRunStep);
  return StayCommand(g, c);
}
// 3: the fighter's slot 53.
int32_t StandStill(Guest g, const SlotCommandCall& c) {
  rex::CallVirtual<void>(g, c.fighter, kSlotStandStill);
  return FinishCommand(g, c, kDone);
}
// 4: once idle, the turn toward B.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}
// 5: from action 1, the turn toward B and action 1 again with command byte 1.
int32_t TurnFromStanding(Guest g, const SlotCommandCall& c) {
  CommandWord(g, c) = kDone;
  const GuestAddr f = c.fighter;
  if (Action(g, f) == kStand) {
    rex::CallVirtual<void>(g, f, stage_fighter::kSlotWalkToX, int32_t(CommandParameter(g, c)));
    StartFighterAction(g, f, kStand);
    FighterActor(g, f).command = 1;
  }
  return kDone;
}
// 7: the pose 4.
int32_t Pose4(Guest g, const SlotCommandCall& c) {
  Pose(g, c.fighter, 4);
  return FinishCommand(g, c, kDone);
}
// 8: outside action 23, the entry place and action 23 moving right at 5.0.
int32_t Enter(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kSpeed = Fixed16(5);
  return EnterMovingRight(g, c, kEntryPlaces, kEntry, kSpeed, kDone);
}
// 9: the slot's place beside the target centre; a slot without a row is not moved.
int32_t Place(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  const int32_t tc = TargetCentre(g, c);
  for (const PlacementRow& r : kPlacements) {
    if (r.slot != c.slot) continue;
    BodyRecord& b = FighterBody(g, f);
    if (r.facing >= 0) b.facing = uint8_t(r.facing);
    b.position[0] = AddW(tc, r.dx);
    b.position[2] = r.z;
    if (r.display) {
      g.ref<GameObject>(f).small.boxLists = 255;
      CreateAttachedDisplayKind2(g, f);
    } else {
      StartFighterAction(g, f, kStand);
    }
  }
  return FinishCommand(g, c, kDone);
}
// 10: the walk to the slot's point, then 4 toward the centre.
int32_t WalkToPoint(Guest g, const SlotCommandCall& c) {
  const int32_t tc = TargetCentre(g, c);
  CommandParameter(g, c) = tc;
  CommandWord(g, c) = kTurn;
  if (const SlotPoint* p = SlotPointOf(kWalkPoints, c.slot)) {
    WalkTo(g, c.fighter, AddW(tc, p->dx), p->z);
    if (c.slot >= kFirstBackSlot) CommandParameter(g, c) = View(g).edgeLeft;
  }
  return StayCommand(g, c);
}
// 11: the move toward the slot's target until it stands there, then 4 toward the centre. A slot
// without a target of its own aims at its own place.
int32_t Gather(Guest g, const SlotCommandCall& c) {
  const int32_t tc = TargetCentre(g, c);
  const BodyRecord& b = FighterBody(g, c.fighter);
  int32_t x = b.position[0], z = b.position[2];
  if (const SlotPoint* p = SlotPointOf(kGatherTargets, c.slot)) {
    x = AddW(tc, p->dx);
    z = p->z;
  }
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, z) != 0) {
    return StayCommand(g, c);
  }
  CommandParameter(g, c) = tc;
  return FinishCommand(g, c, kTurn);
}
// 12: slots 11 and 12 walk to their points and record the view's left edge.
int32_t StepBack(Guest g, const SlotCommandCall& c) {
  if (const SlotPoint* p = SlotPointOf(kStepBackPoints, c.slot)) {
    WalkTo(g, c.fighter, AddW(TargetCentre(g, c), p->dx), p->z);
    CommandParameter(g, c) = View(g).edgeLeft;
  }
  return FinishCommand(g, c, kDone);
}
// 13 and 22: with the window idle, the first message, the role's (roles 1 to 5: first + role,
// shifted by `role_shift`) and the last one (0: none). Written before the window is asked: a busy
// window drops them, and the command is consumed all the same.
int32_t PushByRole(Guest g, const SlotCommandCall& c, uint32_t first, uint32_t role_base,
                   uint32_t last) {
  CommandWord(g, c) = kDone;
  if (WindowIdle(g, c)) {
    Push(g, c, first);
    if (c.role >= 1 && c.role <= kPrincipalRoles) Push(g, c, role_base + c.role);
    if (last) Push(g, c, last);
  }
  return kDone;
}
int32_t Messages13(Guest g, const SlotCommandCall& c) {
  return PushByRole(g, c, 1, 1, 7);
}
int32_t Messages22(Guest g, const SlotCommandCall& c) {
  return PushByRole(g, c, 13, 13, 0);
}
// 14: the walk 384.0 on, its count less 8 into B, then 27.
int32_t WalkOn(Guest g, const SlotCommandCall& c) {
  const BodyRecord& b = FighterBody(g, c.fighter);
  const int32_t count = WalkTo(g, c.fighter, AddW(b.position[0], Fixed16(384)), b.position[2]);
  CommandParameter(g, c) = SubW(count, 8);
  return FinishCommand(g, c, kWalkOn);
}
// 15: after B ticks, the turn about and the walk 384.0 on, then 27.
int32_t TurnAndWalkOn(Guest g, const SlotCommandCall& c) {
  constexpr int16_t kLayer = 8;
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  BodyRecord& body = FighterBody(g, f);
  const int32_t count = WalkTo(g, f, AddW(body.position[0], Fixed16(384)), body.position[2]);
  StartFighterAction(g, f, stage_fighter::kIdleAction);
  body.velocity[0] = int32_t(0u - uint32_t(int32_t(body.velocity[0])));
  FighterActor(g, f).command = 0;
  body.facing = uint8_t(1 - body.facing);
  body.drawLayer = kLayer;
  b = SubW(count, 8);
  return FinishCommand(g, c, kWalkOn);
}
// 16 and 23: after B ticks, the entry walk at 4.0 (facing right or left); the command stays.
int32_t EntryWalkAfter(Guest g, const SlotCommandCall& c, uint8_t facing) {
  constexpr int32_t kSpeed = Fixed16(4);
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  if (Action(g, c.fighter) != kEntry) StartEntryWalk(g, c.fighter, kSpeed, facing);
  return StayCommand(g, c);
}
int32_t EntryWalkRight(Guest g, const SlotCommandCall& c) {
  return EntryWalkAfter(g, c, 0);
}
int32_t EntryWalkLeft(Guest g, const SlotCommandCall& c) {
  return EntryWalkAfter(g, c, 1);
}
// 17: on the first call (B 0) slot 7's fighter is struck by an attack object at its feet; after
// 160 calls slot 10's fighter loses its gauge and the fighter turns (pose 104), then 4 toward the
// view's right edge once it is not idle. An empty slot 7 or 10 is passed over.
int32_t Strike(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kCalls = 160;
  constexpr int32_t kPose = 104;
  constexpr uint8_t kLists = 104;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    if (const GuestAddr held = OtherSlot(g, 7, 17)) {
      StrikeDownHeld(g, f, held);
    }
  }
  b = AddW(b, 1);
  if (b < kCalls) return StayCommand(g, c);
  if (const GuestAddr other = OtherSlot(g, 10, 17)) FighterActor(g, other).gaugeA = 0;
  FighterBody(g, f).facing = 1;
  Pose(g, f, kPose);
  g.ref<GameObject>(f).small.boxLists = kLists;
  if (FighterIdle(g, f)) return StayCommand(g, c);
  b = View(g).edgeRight;
  return FinishCommand(g, c, kTurn);
}
// 18: the entry walk at 1.0 for B ticks, then standing idle and 4 toward the view's left edge.
int32_t SlowEntry(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kSpeed = Fixed16(1);
  const GuestAddr f = c.fighter;
  if (Action(g, f) != kEntry) StartEntryWalk(g, f, kSpeed, 0);
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  StartFighterAction(g, f, stage_fighter::kIdleAction);
  b = View(g).edgeLeft;
  return FinishCommand(g, c, kTurn);
}
// 19: the walk left toward slot 9's fighter at 0.75 until within 48.0 of it, then standing and 5
// toward the centre. Without slot 9's fighter the command stays.
int32_t ApproachSlot9(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kSpeed = Fixed16(0.75);
  constexpr int32_t kNear = Fixed16(48);
  const GuestAddr f = c.fighter;
  if (Action(g, f) != kWalk) {
    StartFighterActionCleared(g, f, kWalk);
    FighterBody(g, f).facing = 1;
    FighterBody(g, f).velocity[0] = kSpeed;
  }
  const GuestAddr target = OtherSlot(g, 9, 19);
  if (!target) return StayCommand(g, c);
  const int32_t d = SubW(FighterBody(g, f).position[0], FighterBody(g, target).position[0]);
  const int32_t gap = d < 0 ? int32_t(0u - uint32_t(d)) : d;
  if (gap > kNear) return StayCommand(g, c);
  StartFighterActionCleared(g, f, kStand);
  CommandParameter(g, c) = TargetCentre(g, c);
  return FinishCommand(g, c, 5);
}
// 20: after B ticks, the walk right at 1.0; once past the view's right edge by 96.0, sent off.
int32_t WalkOut(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kSpeed = Fixed16(1);
  constexpr int32_t kBeyond = Fixed16(96);
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    if (b > 0) return StayCommand(g, c);
    StartFighterActionCleared(g, f, kWalk);
    FighterBody(g, f).velocity[0] = kSpeed;
    FighterBody(g, f).facing = 0;
  }
  if (FighterBody(g, f).position[0] < AddW(View(g).edgeRight, kBeyond)) return StayCommand(g, c);
  g.ref<GameObject>(f).finished = 1;
  return FinishCommand(g, c, kSentOff);
}
// 21: the pose 500 once (B 0 -> 1), finished once the command byte reads 1.
int32_t PoseUntilReady(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kPose = 500;
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    Pose(g, c.fighter, kPose);
    b = 1;
  }
  if (FighterActor(g, c.fighter).command == 1) return FinishCommand(g, c, kDone);
  return StayCommand(g, c);
}
// 24: finished.
int32_t Finish(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, kDone);
}
// 25: held right, never left of the view's left edge; the command stays.
int32_t HoldRight(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kRight = 0x1000;
  const GuestAddr f = c.fighter;
  g.ref<GameObject>(f).small.boxLists = 255;
  Input(g, f) = kRight;
  const int32_t left = View(g).edgeLeft;
  if (FighterBody(g, f).position[0] <= left) FighterBody(g, f).position[0] = left;
  return StayCommand(g, c);
}
// 26: the input words of the attack; finished once the fighter is busy.
int32_t Attack(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kFirst = 4, kSecond = 0x200;
  const GuestAddr f = c.fighter;
  Input(g, f) = kFirst;
  Input2(g, f) = kSecond;
  if (FighterIdle(g, f)) return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}
// 27: B counted down; at 0 or below the fighter is sent off.
int32_t CountDownToLeave(Guest g, const SlotCommandCall& c) {
  return FinishAfterCountdown(g, c, kSentOff);
}

}  // namespace

const std::array<SlotCommand, 26> StageType50::kCommands = std::to_array<SlotCommand>({
    CrouchThenStand,          // 2
    StandStill,               // 3
    TurnWhenIdle,             // 4
    TurnFromStanding,         // 5
    StartAction3FromAction1,  // 6
    Pose4,                    // 7
    Enter,                    // 8
    Place,                    // 9
    WalkToPoint,              // 10
    Gather,                   // 11
    StepBack,                 // 12
    Messages13,               // 13
    WalkOn,                   // 14
    TurnAndWalkOn,            // 15
    EntryWalkRight,           // 16
    Strike,                   // 17
    SlowEntry,                // 18
    ApproachSlot9,            // 19
    WalkOut,                  // 20
    PoseUntilReady,           // 21
    Messages22,               // 22
    EntryWalkLeft,            // 23
    Finish,                   // 24
    HoldRight,                // 25
    Attack,                   // 26
    CountDownToLeave,         // 27
});

}  // namespace qf
