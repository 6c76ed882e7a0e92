// Stage type 9's slot command interpreter (stage slot 13, commands 2 to 24): the kind-15 and
// kind-44 fighters' drops, runs and exits, the party's placing, gathering and lines, the foe's
// surrender with its sparks, and the walks out of the view.
#include <array>
#include <cstdint>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_07_13/stage_type_09.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1;
constexpr int32_t kResting = 25;  // the value the exits end on; nothing handles it

// A fighter slot's place in one of the scripts' formations (x relative to a reference, z
// absolute). The last row of each table serves every slot the rows before it do not name.
struct PlaceRow {
  int32_t slot;  // kAnySlot: every other slot
  int32_t dx;
  int32_t z;
};
constexpr int32_t kAnySlot = -1;

// Command 7: the drop's x by slot.
constexpr auto kDropPlaces = std::to_array<PlaceRow>({
    {9, Fixed16(416), 0},
    {10, Fixed16(464), 0},
    {11, Fixed16(368), 0},
    {kAnySlot, Fixed16(320), 0},
});
// Command 8: left of the view's centre, the fighter's own z; slots 0 to 2 only.
constexpr auto kGreetingPlaces = std::to_array<PlaceRow>({
    {0, Fixed16(-160), 0},
    {1, Fixed16(-32), 0},
    {2, Fixed16(-80), 0},
});
// Command 16: behind the foe of slot 7.
constexpr auto kBehindFoePlaces = std::to_array<PlaceRow>({
    {0, Fixed16(-224), 0},
    {1, Fixed16(-128), 0},
    {2, Fixed16(-96), Fixed16(96)},
    {kAnySlot, Fixed16(-64), Fixed16(192)},
});
// Command 21: ahead of the view's target; slots 0 to 3 only.
constexpr auto kWalkOutPlaces = std::to_array<PlaceRow>({
    {0, Fixed16(128), 0},
    {1, Fixed16(64), 0},
    {2, Fixed16(64), Fixed16(96)},
    {3, Fixed16(64), Fixed16(192)},
});

// The place of `slot` in a table; 0 when the table names neither the slot nor every other one.
const PlaceRow* PlaceOf(std::span<const PlaceRow> rows, uint32_t slot) {
  for (const PlaceRow& r : rows) {
    if (r.slot == int32_t(slot) || r.slot == kAnySlot) return &r;
  }
  return nullptr;
}

// The scripts' lines by role (1 to 5): command 8's greetings, command 20's middle line (roles 2 to
// 5 only) and command 22's replies.
constexpr std::array<uint32_t, 6> kGreetingLines{0, 2, 3, 4, 5, 6};
constexpr std::array<uint32_t, 6> kRoleLines{0, 0, 14, 21, 22, 23};
constexpr std::array<uint32_t, 6> kReplyLines{0, 16, 17, 18, 19, 20};

// Places and speeds (16.16).
constexpr int32_t kRunSpeed = Fixed16(3);
constexpr int32_t kRunOutReach = Fixed16(192);  // beyond the view's right edge
constexpr int32_t kRunOutPark = Fixed16(512);
constexpr int32_t kParkAhead = Fixed16(128);
constexpr int32_t kExitReach = Fixed16(96);
constexpr int32_t kBesideGuide = Fixed16(64);
constexpr int32_t kFollowLag = Fixed16(80);
constexpr int32_t kLongWalk = Fixed16(512);
constexpr int32_t kDropHeight = Fixed16(-512);
constexpr int32_t kSparkLift = Fixed16(0.203125);  // per scale unit
constexpr int32_t kSparkReach = 2048;              // per scale unit and facing step
constexpr uint16_t kDownedGauge = 0xFFFF;
constexpr uint8_t kDownedReaction = 14;
constexpr uint32_t kGuideSlot = 8, kFoeSlot = StageType09::kFoeSlot, kPairedSlot = 6;
constexpr uint32_t kPairedRole = 3;
constexpr int32_t kCountAfterWalk = 8;

int32_t Action(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}
void Start(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}
int32_t Set(Guest g, const SlotCommandCall& c, int32_t a) {
  SlotCommandOf(g, c.stage, c.slot) = a;
  return a;
}
int32_t Keep(Guest g, const SlotCommandCall& c) {
  return SlotCommandOf(g, c.stage, c.slot);
}
be<int32_t>& B(Guest g, const SlotCommandCall& c) {
  return SlotParameterOf(g, c.stage, c.slot);
}
// B counted down: true on the call it reaches 0.
bool CountDown(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = B(g, c);
  b = SubW(b, 1);
  return b == 0;
}
BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
ActorRecord& Actor(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).actor;
}
PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
ScrollWindow& Window(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll;
}
GuestAddr Messages(const SlotCommandCall& c) {
  return AddrOf(c.stage, &Stage::messageWindow);
}
void Push(Guest g, const SlotCommandCall& c, uint32_t id) {
  if (id != 0) MessageWindow::PushMessage(g, Messages(c), id);
}
bool Played(Guest g, const SlotCommandCall& c) {
  return PlayerByte(g, int32_t(c.slot)) >= 0;
}
uint32_t LineOf(const std::array<uint32_t, 6>& lines, uint32_t role) {
  return role < lines.size() ? lines[role] : 0;
}
int32_t DepthMove(Guest g, GuestAddr f, int32_t x, int32_t z, uint32_t flag) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, flag);
}
// A place the table does not give: the fighter stays and the command ends.
int32_t NoGoal(Guest g, const SlotCommandCall& c, int32_t command) {
  static rex::OnceKeys<uint32_t> reported;
  if (reported.First(uint32_t(command) << 8 | c.slot)) {
    rex::StageLog().warn("stage type 9: command {} names no place for slot {}; ended there",
                         command, c.slot);
  }
  return Set(g, c, kDone);
}

// 2: from action 1 into action 3 (command byte 2).
int32_t StandUp(Guest g, const SlotCommandCall& c) {
  if (Action(g, c.fighter) != 1) return Keep(g, c);
  BeginAction(g, c.fighter);
  ClearMotionAndCrouchFlag(g, c.fighter);
  Actor(g, c.fighter).command = 2;
  Start(g, c.fighter, 3);
  Actor(g, c.fighter).bytes249[0] = 0;
  return Set(g, c, kDone);
}

// 3: action 4 until it answers done, then command 4.
int32_t Walk(Guest g, const SlotCommandCall& c) {
  if (Action(g, c.fighter) != 4) {
    ClearMotionAndCrouchFlag(g, c.fighter);
    BeginAction(g, c.fighter);
    Start(g, c.fighter, 4);
    return Keep(g, c);
  }
  if (uint8_t(rex::CallVirtual<uint32_t>(g, c.fighter, Fighter::kSlotActionDone)) != 0) {
    return Set(g, c, 4);
  }
  return Keep(g, c);
}

// 4: back to action 1.
int32_t Settle(Guest g, const SlotCommandCall& c) {
  BeginAction(g, c.fighter);
  ClearMotionAndCrouchFlag(g, c.fighter);
  Start(g, c.fighter, 1);
  return Set(g, c, kDone);
}

// 5: once idle, walk to x = B.
int32_t WalkToParameter(Guest g, const SlotCommandCall& c) {
  if (Action(g, c.fighter) != stage_fighter::kIdleAction) return Keep(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX, int32_t(B(g, c)));
  return Set(g, c, kDone);
}

// 6: walk to x = B when given, then pose 4.
int32_t WalkAndPose(Guest g, const SlotCommandCall& c) {
  if (B(g, c) != 0) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX, int32_t(B(g, c)));
  }
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4);
  return Set(g, c, kDone);
}

// 7: placed at its drop x; as role 3 the fighter of slot 6 goes there too.
int32_t PlaceForDrop(Guest g, const SlotCommandCall& c) {
  Set(g, c, kDone);
  const int32_t x = PlaceOf(kDropPlaces, c.slot)->dx;
  Body(g, c.fighter).position[0] = x;
  Actor(g, c.fighter).areaFlags = 0;
  if (c.role == kPairedRole) {
    if (const GuestAddr paired = SlotFighter(g, kPairedSlot)) {
      Body(g, paired).position[0] = x;
      Actor(g, paired).areaFlags = 0;
    }
  }
  return Keep(g, c);
}

// 8: after B calls, to its place left of the view's centre, and the role's greeting.
int32_t Greet(Guest g, const SlotCommandCall& c) {
  if (!CountDown(g, c)) return Keep(g, c);
  const PlaceRow* p = PlaceOf(kGreetingPlaces, c.slot);
  if (!p) return NoGoal(g, c, 8);
  DepthMove(g, c.fighter, AddW(View(g).centreX, p->dx), Body(g, c.fighter).position[2], 1);
  Set(g, c, kDone);
  Push(g, c, LineOf(kGreetingLines, c.role));
  return Keep(g, c);
}

// 9: the run out to the right (action 65 at 3.0), parked 512.0 beyond the view's edge.
int32_t RunOut(Guest g, const SlotCommandCall& c) {
  if (Action(g, c.fighter) != 65) {
    BeginAction(g, c.fighter);
    Start(g, c.fighter, 65);
    Actor(g, c.fighter).command = 1;
    Body(g, c.fighter).velocity[0] = kRunSpeed;
  }
  const int32_t edge = View(g).edgeRight;
  if (Body(g, c.fighter).position[0] < AddW(edge, kRunOutReach)) return Keep(g, c);
  ClearMotionAndCrouchFlag(g, c.fighter);
  Body(g, c.fighter).position[0] = AddW(edge, kRunOutPark);
  return Set(g, c, kDone);
}

// 10: downed and parked beyond the right edge, its hit strength from B.
int32_t ParkDowned(Guest g, const SlotCommandCall& c) {
  Actor(g, c.fighter).gaugeA = int16_t(kDownedGauge);
  Body(g, c.fighter).position[0] = AddW(View(g).edgeRight, kParkAhead);
  Actor(g, c.fighter).reactionCode = kDownedReaction;
  Actor(g, c.fighter).hitStrength = uint8_t(uint32_t(int32_t(B(g, c))));
  return Set(g, c, kDone);
}

// 11: gone once beyond the right edge.
int32_t ExitRight(Guest g, const SlotCommandCall& c) {
  if (Body(g, c.fighter).position[0] < AddW(View(g).edgeRight, kExitReach)) return Keep(g, c);
  g.ref<GameObject>(c.fighter).finished = 1;
  return Set(g, c, kResting);
}

// 12: once idle, the input word's first bit.
int32_t Press(Guest g, const SlotCommandCall& c) {
  if (Action(g, c.fighter) != stage_fighter::kIdleAction) return Keep(g, c);
  g.ref<rex::be<uint32_t>>(Fighter::InputWordAddress(g, c.fighter)) = 1;
  return Set(g, c, 13);
}

// 13: once falling, the motion cleared and 32 calls counted.
int32_t Land(Guest g, const SlotCommandCall& c) {
  if (Body(g, c.fighter).velocity[1] <= 0) return Keep(g, c);
  ClearMotionAndCrouchFlag(g, c.fighter);
  Actor(g, c.fighter).command = 0;
  B(g, c) = 32;
  return Set(g, c, 14);
}

// 14: after the count, off beside the kind-8 fighter of slot 8 in action 220. Without that
// fighter the command waits for it.
int32_t GoToGuide(Guest g, const SlotCommandCall& c) {
  const GuestAddr guide = SlotFighter(g, kGuideSlot);
  if (!guide) return Keep(g, c);
  if (!CountDown(g, c)) return Keep(g, c);
  const BodyRecord& t = Body(g, guide);
  B(g, c) = DepthMove(g, c.fighter, SubW(t.position[0], kBesideGuide), t.position[2], 1);
  Actor(g, c.fighter).command = 0;
  Body(g, c.fighter).acceleration[1] = 0;
  Body(g, c.fighter).velocity[1] = 0;
  BeginAction(g, c.fighter);
  Start(g, c.fighter, 220);
  TriggerSoundEffect(g, 271, 0);
  return Set(g, c, 15);
}

void EmitSpark(Guest g, GuestAddr f) {
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  const GuestAddr block = frame.addr();
  InitTransformRecordMember(g, block);
  TransformRecord& r = g.ref<TransformRecord>(block);
  const BodyRecord& b = Body(g, f);
  const int32_t scale = b.scale;
  const int32_t side = 2 * int32_t(b.facing) - 1;
  r.position[0] = SubW(b.position[0], MulW(MulW(scale, side), kSparkReach));
  r.position[1] = SubW(b.position[1], MulW(scale, kSparkLift));
  r.position[2] = b.position[2];
  r.velocity[0] = Fixed16(1);
  r.velocity[1] = Fixed16(1);
  r.extent = scale;
  r.displayParam = 0;
  r.spriteParam = 0;
  r.drawLayer = int16_t(int16_t(b.drawLayer) - 1);
  r.facing = b.facing;
  SpawnEffectB06FromEmitter(g, block);
}

// 15: the view keeps it in sight; a spark on every odd count; at 0 it turns and is done.
int32_t Sparks(Guest g, const SlotCommandCall& c) {
  ScrollWindow& w = Window(g, c);
  const int32_t least = SubW(Body(g, c.fighter).position[0], kFollowLag);
  if (w.targetCentre < least) w.targetCentre = least;
  if ((uint32_t(int32_t(B(g, c))) & 1) != 0) EmitSpark(g, c.fighter);
  if (!CountDown(g, c)) return Keep(g, c);
  rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotLeftFloor);
  Body(g, c.fighter).facing = 1;
  return Set(g, c, kDone);
}

// 16: to its place behind the foe of slot 7; once there B = PlayWork's right scroll bound, then
// command 5. Without the foe the command waits for it.
int32_t GatherBehindFoe(Guest g, const SlotCommandCall& c) {
  const GuestAddr foe = SlotFighter(g, kFoeSlot);
  if (!foe) return Keep(g, c);
  const PlaceRow* p = PlaceOf(kBehindFoePlaces, c.slot);
  const int32_t x = AddW(Body(g, foe).position[0], p->dx);
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, p->z) != 0) {
    return Keep(g, c);
  }
  B(g, c) = View(g).scrollRight;
  return Set(g, c, 5);
}

// 17: after B calls, a walk 512.0 to the left every call; never ends.
int32_t WalkAway(Guest g, const SlotCommandCall& c) {
  if (B(g, c) != 0) {
    B(g, c) = SubW(B(g, c), 1);
    return Keep(g, c);
  }
  const BodyRecord& b = Body(g, c.fighter);
  rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo,
                            SubW(b.position[0], kLongWalk), int32_t(b.position[2]));
  return Keep(g, c);
}

// 18: the walk 512.0 to the right (played fighters by their controls); slot 8 in action 31. The
// count that command 24 waits is the walk's ticks less 8, at least 1 so that it ends.
int32_t WalkOutRight(Guest g, const SlotCommandCall& c) {
  const BodyRecord& b = Body(g, c.fighter);
  const int32_t ticks =
      DepthMove(g, c.fighter, AddW(b.position[0], kLongWalk), b.position[2], Played(g, c) ? 1 : 0);
  if (c.slot == kGuideSlot) {
    Actor(g, c.fighter).command = 35;
    Start(g, c.fighter, 31);
  }
  const int32_t count = SubW(ticks, kCountAfterWalk);
  B(g, c) = count < 1 ? 1 : count;
  return Set(g, c, 24);
}

// 19: dropped in from above at x = B, facing the view's target.
int32_t DropIn(Guest g, const SlotCommandCall& c) {
  BodyRecord& b = Body(g, c.fighter);
  b.position[1] = kDropHeight;
  b.position[0] = int32_t(B(g, c));
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(Window(g, c).targetCentre));
  ClearMotionAndCrouchFlag(g, c.fighter);
  Body(g, c.fighter).acceleration[2] = Body(g, c.fighter).position[2];
  CreateAttachedDisplayKind2(g, c.fighter);
  return Set(g, c, kDone);
}

// 20: a played fighter's lines when the window is free.
int32_t Remark(Guest g, const SlotCommandCall& c) {
  Set(g, c, kDone);
  if (MessageWindow::IsIdle(g, Messages(c)) && Played(g, c)) {
    Push(g, c, 12);
    Push(g, c, 13);
    Push(g, c, LineOf(kRoleLines, c.role));
    Push(g, c, 15);
  }
  return Keep(g, c);
}

// 21: to its place ahead of the view's target; once there B = the target, then command 5.
int32_t WalkOutAhead(Guest g, const SlotCommandCall& c) {
  const PlaceRow* p = PlaceOf(kWalkOutPlaces, c.slot);
  if (!p) return NoGoal(g, c, 21);
  const int32_t t = Window(g, c).targetCentre;
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, AddW(t, p->dx), p->z) !=
      0) {
    return Keep(g, c);
  }
  B(g, c) = t;
  return Set(g, c, 5);
}

// 22: a played fighter's reply when the window is free.
int32_t Reply(Guest g, const SlotCommandCall& c) {
  Set(g, c, kDone);
  if (Played(g, c) && MessageWindow::IsIdle(g, Messages(c))) {
    Push(g, c, LineOf(kReplyLines, c.role));
  }
  return Keep(g, c);
}

int32_t Nothing(Guest g, const SlotCommandCall& c) {
  return Set(g, c, kDone);
}

// 24: slot 8 springs ahead on its jump's landing frame; gone after the count.
int32_t LeaveAfterCount(Guest g, const SlotCommandCall& c) {
  if (c.slot == kGuideSlot &&
      rex::CallVirtual<int32_t>(g, c.fighter, Fighter::kSlotMotionGate) == 3 &&
      uint8_t(rex::CallVirtual<uint32_t>(g, c.fighter, Fighter::kSlotNewFrameB)) != 0) {
    Body(g, c.fighter).position[0] = AddW(Body(g, c.fighter).position[0], kLongWalk);
  }
  if (!CountDown(g, c)) return Keep(g, c);
  g.ref<GameObject>(c.fighter).finished = 1;
  return Set(g, c, kResting);
}

}  // namespace

const std::array<SlotCommand, 23> StageType09::kCommands = std::to_array<SlotCommand>({
    StandUp,          // 2
    Walk,             // 3
    Settle,           // 4
    WalkToParameter,  // 5
    WalkAndPose,      // 6
    PlaceForDrop,     // 7
    Greet,            // 8
    RunOut,           // 9
    ParkDowned,       // 10
    ExitRight,        // 11
    Press,            // 12
    Land,             // 13
    GoToGuide,        // 14
    Sparks,           // 15
    GatherBehindFoe,  // 16
    WalkAway,         // 17
    WalkOutRight,     // 18
    DropIn,           // 19
    Remark,           // 20
    WalkOutAhead,     // 21
    Reply,            // 22
    Nothing,          // 23
    LeaveAfterCount,  // 24
});

}  // namespace qf
