// Stage type 13's slot command interpreter (stage slot 13, commands 2 to 18): turns, walks into
// formation and round the slot-16 fighter, the kind-28 fighter's close-in, the send-offs, the
// role messages and the walk-off to the left.
#include <array>
#include <cstdint>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_07_13/stage_type_13.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Handlers pass these to FinishCommand as the slot's next command word. 2 is the first entry of
// kCommands, TurnOnceIdle, while 1 lies below the table and marks the end of a chain.
constexpr int32_t kDone = 1;
constexpr int32_t kTurn = 2;

// Lanes and distances (16.16).
constexpr int32_t kLane96 = Fixed16(96);
constexpr int32_t kLane192 = Fixed16(192);
constexpr int32_t kLane288 = Fixed16(288);
constexpr int32_t kRunSpeed = Fixed16(4);

constexpr uint32_t kSlotMove = Fighter::kSlotDepthMove;
constexpr uint32_t kRightPlayerSlot = 1, kLeftPlayerSlot = 2, kLeaderSlot = 0, kGuideSlot = 16;
constexpr uint32_t kLeftBit = 4, kBackBit = 2, kJumpBits = 0x200;

// A target by fighter slot: x from a reference (the view's target centre or the slot-16 fighter),
// z absolute.
struct Target {
  // The slot is the search key of TargetOf. dx is added to the reference x on each pass, so a
  // moving reference moves the target too.
  uint32_t slot;
  int32_t dx, z;
};
constexpr auto kFormation = std::to_array<Target>({
    {0, 0, 0},
    {1, Fixed16(48), kLane96},
    {2, Fixed16(-48), kLane96},
});
// Slots 0 to 2 share the lane at z 0 here and the others stand deeper. With the view's target
// centre at 1024.0, slot 8 goes to x 1072.0, z 192.0. Slot 7 has no row, so LineUp ends its
// command through NoPlace.
constexpr auto kLineUp = std::to_array<Target>({
    {0, Fixed16(-160), 0},
    {1, Fixed16(-96), 0},
    {2, Fixed16(96), 0},
    {8, Fixed16(48), kLane192},
    {9, Fixed16(-96), kLane192},
    {10, Fixed16(96), kLane192},
    {11, Fixed16(-144), kLane96},
    {12, Fixed16(144), kLane96},
});
constexpr auto kAroundGuide = std::to_array<Target>({
    {7, Fixed16(96), kLane96},
    {8, Fixed16(-96), kLane96},
    {9, Fixed16(80), 0},
    {10, Fixed16(-80), 0},
    {11, Fixed16(-144), kLane96},
    {12, Fixed16(80), kLane192},
    {13, Fixed16(-80), kLane192},
});
// Answers the first row of the slot, or null when the table has none; callers must test for null
// before reading dx or z.
const Target* TargetOf(std::span<const Target> rows, uint32_t slot) {
  for (const Target& t : rows) {
    if (t.slot == slot) return &t;
  }
  return nullptr;
}

// Command 8's walk-ins by slot (the last row serves every other slot and goes on with command 9).
struct WalkInRow {
  // WalkIn takes the first row that matches, so the -1 row has to stay last or it would hide the
  // rows after it.
  int32_t slot;  // -1: every other slot
  int32_t dx, z;
  int32_t next;
  int32_t soundA, soundB;  // 0: none
};
constexpr auto kWalkIns = std::to_array<WalkInRow>({
    {7, Fixed16(208), kLane96, kTurn, 1019, 445},
    {8, Fixed16(160), 0, kTurn, 752, 1000},
    {11, Fixed16(-192), kLane96, kTurn, 0, 0},
    {12, Fixed16(160), kLane192, kTurn, 0, 0},
    {-1, Fixed16(160), kLane96, 9, 0, 0},
});
constexpr uint32_t kSoundSlot = 10;
constexpr int32_t kSlot10Sound = 1020;

// Command 16's role messages (roles 1 to 5), then message 5.
constexpr std::array<uint32_t, 6> kRoleMessages{0, 3, 4, 12, 13, 14};
constexpr uint32_t kAfterRoleMessage = 5;

BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
ActorRecord& Actor(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).actor;
}
// Read afresh by each handler pass, so a walk towards it follows the view if its target centre
// changes.
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
be<uint32_t>& Input(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f));
}
be<uint32_t>& Input2(Guest g, GuestAddr f) {
  return g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f));
}
// Handlers repeat this call on each pass and stay in their command while the answer is nonzero; 0
// lets them go on.
uint32_t MoveTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<uint32_t>(g, f, stage_fighter::kSlotMoveTo, x, z);
}
int32_t Move(Guest g, GuestAddr f, int32_t x, int32_t z, int32_t shift = 0) {
  return rex::CallVirtual<int32_t>(g, f, kSlotMove, x, z, shift, 1);
}
void Sound(Guest g, int32_t id) {
  TriggerSoundEffect(g, id, 0);
}
// A command whose table has no place for the slot: the fighter stays and the command is over.
int32_t NoPlace(Guest g, const SlotCommandCall& c) {
  REX_LOG_ONCE(rex::StageLog(), warn,
               "stage type 13: command {} has no place for slot {}; the fighter stays",
               int32_t(CommandWord(g, c)), c.slot);
  return FinishCommand(g, c, kDone);
}

// Ends most of the walking commands. They leave an x in the command parameter before finishing
// with command 2, and it is used here once the fighter is idle. A parameter of 0 skips the call.
int32_t TurnOnceIdle(Guest g, const SlotCommandCall& c) {
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  const int32_t b = CommandParameter(g, c);
  if (b != 0) rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX, b);
  return FinishCommand(g, c, kDone);
}

// The command word is finished first, whatever the fighter is doing, so this runs for one pass.
// Only a fighter in action 1 is given action 3.
int32_t RiseFromAction1(Guest g, const SlotCommandCall& c) {
  FinishCommand(g, c, kDone);
  if (CurrentAction(g, c.fighter) == 1) {
    StartFighterAction(g, c.fighter, 3);
    Actor(g, c.fighter).command = 2;
  }
  return StayCommand(g, c);
}

int32_t WalkToFormation(Guest g, const SlotCommandCall& c) {
  const Target* t = TargetOf(kFormation, c.slot);
  if (!t) return NoPlace(g, c);
  if (MoveTo(g, c.fighter, AddW(Centre(g, c), t->dx), t->z) != 0) return StayCommand(g, c);
  // Leaves the view's right edge, not the centre, as the x for command 2, so the party turns
  // towards the right.
  CommandParameter(g, c) = g.ref<PlayWork>(GetPlayWork(g)).edgeRight;
  return FinishCommand(g, c, kTurn);
}

int32_t LineUp(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  // The parameter serves as a latch: 0 means still waiting for the fighter to be idle, 1 means
  // walking. Without it the idle test would be repeated during the walk and hold it up.
  if (b == 0) {
    if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
    b = 1;
  }
  const Target* t = TargetOf(kLineUp, c.slot);
  if (!t) return NoPlace(g, c);
  int32_t x = AddW(Centre(g, c), t->dx);
  // A script-role fighter is never given a target more than 640.0 from where it stands. At x 100.0
  // with a place at 1000.0 it is sent to 740.0 on this pass, and the limit moves along with it on
  // later passes.
  if (c.role == kScriptRole) {
    const int32_t fx = Body(g, c.fighter).position[0];
    if (x > AddW(fx, Fixed16(640))) x = AddW(fx, Fixed16(640));
    if (x < SubW(fx, Fixed16(640))) x = SubW(fx, Fixed16(640));
  }
  if (MoveTo(g, c.fighter, x, t->z) != 0) return StayCommand(g, c);
  // Overwrites the latch with the centre, which command 2 takes as its x.
  b = Centre(g, c);
  return FinishCommand(g, c, kTurn);
}

int32_t Kneel(Guest g, const SlotCommandCall& c) {
  StartFighterAction(g, c.fighter, 9);
  Actor(g, c.fighter).command = 1;
  return FinishCommand(g, c, kDone);
}

int32_t RunPastGuide(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  // The parameter is a start delay in passes: 3 stays for three passes and the run may begin on
  // the fourth.
  if (b != 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr f = c.fighter;
  // Role 0 holds until it is at least 96.0 to the left of a player: the slot-1 fighter, or slot
  // 2's when slot 1's player byte is negative. With the player at 500.0 it waits while its x is
  // above 404.0.
  if (c.role == 0) {
    const GuestAddr p =
        SlotFighter(g, PlayerByte(g, kRightPlayerSlot) < 0 ? kLeftPlayerSlot : kRightPlayerSlot);
    if (!p) return StayCommand(g, c);
    if (Body(g, f).position[0] > SubW(Body(g, p).position[0], Fixed16(96)))
      return StayCommand(g, c);
  }
  // Action 23 and its speed are set once; later passes find the action already running and leave
  // it alone.
  if (CurrentAction(g, f) != 23) {
    StartFighterActionCleared(g, f, 23);
    Body(g, f).velocity[0] = kRunSpeed;
    Body(g, f).facing = 0;
  }
  const GuestAddr guide = SlotFighter(g, kGuideSlot);
  if (!guide) return StayCommand(g, c);
  const int32_t x16 = Body(g, guide).position[0];
  // The run lasts until 128.0 short of the slot-16 fighter. The move then issued ends 256.0 beyond
  // that fighter, in the runner's own lane.
  if (Body(g, f).position[0] < SubW(x16, Fixed16(128))) return StayCommand(g, c);
  Move(g, f, AddW(x16, Fixed16(256)), Body(g, f).position[2], 64);
  FinishCommand(g, c, kDone);
  Sound(g, 991);
  return kDone;
}

int32_t WalkIn(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  // Counts down before testing, so a parameter of 0 or 1 starts at once and 3 starts on the third
  // pass.
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  const int32_t centre = Centre(g, c);
  b = centre;
  // Provisional: the matching row below replaces it with its own next command. The -1 row matches
  // any slot, so a row is always found.
  FinishCommand(g, c, kTurn);
  for (const WalkInRow& w : kWalkIns) {
    if (w.slot != int32_t(c.slot) && w.slot != -1) continue;
    Move(g, c.fighter, AddW(centre, w.dx), w.z);
    FinishCommand(g, c, w.next);
    if (w.soundA) Sound(g, w.soundA);
    if (w.soundB) Sound(g, w.soundB);
    if (w.slot == -1 && c.slot == kSoundSlot) Sound(g, kSlot10Sound);
    break;
  }
  return StayCommand(g, c);
}

int32_t CrossOver(Guest g, const SlotCommandCall& c) {
  // Waits for the walk-in of command 8 to be over. Slots 9 and 10 then cross from 160.0 right of
  // the centre to 160.0 left of it, in separate lanes; any other slot only turns.
  if (Actor(g, c.fighter).command != 1) return StayCommand(g, c);
  const int32_t centre = Centre(g, c);
  if (c.slot == 9) Move(g, c.fighter, SubW(centre, Fixed16(160)), 0);
  if (c.slot == 10) Move(g, c.fighter, SubW(centre, Fixed16(160)), kLane192);
  CommandParameter(g, c) = centre;
  return FinishCommand(g, c, kTurn);
}

int32_t CloseIn(Guest g, const SlotCommandCall& c) {
  const GuestAddr p = SlotFighter(g, kLeaderSlot);
  if (!p) return StayCommand(g, c);
  const GuestAddr f = c.fighter;
  Input(g, f) = kLeftBit;
  const int32_t px = Body(g, p).position[0];
  // The leader's inputs start 8.0 before the pose. With the leader at 500.0 they are written from
  // 556.0 down, and the pose comes at 548.0.
  if (Body(g, f).position[0] <= AddW(px, Fixed16(56))) {
    Input(g, p) = kBackBit;
    Input2(g, p) = kJumpBits;
  }
  if (Body(g, f).position[0] > AddW(px, Fixed16(48))) return StayCommand(g, c);
  rex::CallVirtual<void>(g, f, stage_fighter::kSlotPose, 4);
  FinishCommand(g, c, kDone);
  Sound(g, 931);
  return kDone;
}

int32_t WalkToFront(Guest g, const SlotCommandCall& c) {
  if (MoveTo(g, c.fighter, AddW(Centre(g, c), Fixed16(192)), kLane192) != 0)
    return StayCommand(g, c);
  return FinishCommand(g, c, kDone);
}

// The sum of the carried counters of the player fighters of slots 1 and 2 (signed halfwords).
int32_t CarriedSum(Guest g) {
  // The halfwords are signed, so 0xFFFF counts as -1. An empty slot adds nothing, and with both
  // empty the sum is 0, which MoveIn treats as not negative.
  int32_t s = 0;
  for (uint32_t slot : {kRightPlayerSlot, kLeftPlayerSlot}) {
    if (const GuestAddr f = SlotFighter(g, slot))
      s += int16_t(uint16_t(Actor(g, f).carriedCounter));
  }
  return s;
}

int32_t MoveIn(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  Move(g, c.fighter, AddW(Centre(g, c), Fixed16(256)), Body(g, c.fighter).position[2]);
  // The branch on the players' counters: 3 and -5 give -2, so the fighter goes on with command 13;
  // a sum of 0 or more ends the chain.
  if (CarriedSum(g) < 0) return FinishCommand(g, c, 13);
  return FinishCommand(g, c, kDone);
}

// Never finishes by itself: the fighter keeps the left input until something else changes its
// command.
int32_t WanderLeft(Guest g, const SlotCommandCall& c) {
  Input(g, c.fighter) = kLeftBit;
  if (RandomBelow(g, 63) == 0) Input2(g, c.fighter) = kJumpBits;
  return StayCommand(g, c);
}

int32_t GatherRoundGuide(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr guide = SlotFighter(g, kGuideSlot);
  // Without a slot-16 fighter there is no reference x, so the command waits for one to appear.
  if (!guide) return StayCommand(g, c);
  const Target* t = TargetOf(kAroundGuide, c.slot);
  if (!t) return NoPlace(g, c);
  const int32_t x16 = Body(g, guide).position[0];
  if (MoveTo(g, c.fighter, AddW(x16, t->dx), t->z) != 0) return StayCommand(g, c);
  b = x16;
  return FinishCommand(g, c, kTurn);
}

int32_t SendToBack(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    // The move's answer is kept as the mark that it was issued, so while it is nonzero the move
    // and its sound are not repeated.
    b = Move(g, c.fighter, Centre(g, c), kLane288);
    Sound(g, 730);
  }
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 1);
  ActorRecord& a = Actor(g, c.fighter);
  // 255 in both fields takes the fighter out of both teams.
  a.teamB = 255;
  a.team = 255;
  return FinishCommand(g, c, kDone);
}

int32_t RoleMessages(Guest g, const SlotCommandCall& c) {
  // Finished before the window is tested, so the messages get one chance: if the window is busy
  // they are dropped, not put off.
  FinishCommand(g, c, kDone);
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) != 0) {
    // Entry 0 of the table is only a filler for role 0. Role 3 pushes messages 12 and 5; role 0 or
    // one above 5 pushes message 5 alone.
    if (c.role >= 1 && c.role < kRoleMessages.size()) {
      MessageWindow::PushMessage(g, window, kRoleMessages[c.role]);
    }
    MessageWindow::PushMessage(g, window, kAfterRoleMessage);
  }
  return StayCommand(g, c);
}

int32_t LeaveLeft(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const BodyRecord& body = Body(g, c.fighter);
  Move(g, c.fighter, SubW(body.position[0], Fixed16(256)), body.position[2]);
  Actor(g, c.fighter).areaExempt = 1;
  return FinishCommand(g, c, 18);
}

// Loops with command 17 until the fighter is 384.0 or more left of the view's centre. With the
// centre at 1024.0 the edge is 640.0: a fighter from 900.0 reaches 644.0, is sent off again to
// 388.0 and is then done. The delay of command 17 has run out by then, so it isn't waited for
// again.
int32_t LeftYet(Guest g, const SlotCommandCall& c) {
  if (Actor(g, c.fighter).command != 1) return StayCommand(g, c);
  const int32_t edge = SubW(g.ref<PlayWork>(GetPlayWork(g)).centreX, Fixed16(384));
  return FinishCommand(g, c, Body(g, c.fighter).position[0] > edge ? 17 : kDone);
}

}  // namespace

// Commands 2 to 18.
const std::array<SlotCommand, 17> StageType13::kCommands = std::to_array<SlotCommand>({
    TurnOnceIdle,      // 2
    RiseFromAction1,   // 3
    WalkToFormation,   // 4
    LineUp,            // 5
    Kneel,             // 6
    RunPastGuide,      // 7
    WalkIn,            // 8
    CrossOver,         // 9
    CloseIn,           // 10
    WalkToFront,       // 11
    MoveIn,            // 12
    WanderLeft,        // 13
    GatherRoundGuide,  // 14
    SendToBack,        // 15
    RoleMessages,      // 16
    LeaveLeft,         // 17
    LeftYet,           // 18
});

}  // namespace qf
