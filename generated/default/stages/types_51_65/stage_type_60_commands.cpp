// Stage type 60's slot command interpreter (stage slot 13, commands 2 to 15): the starting places,
// the walks to the party's marks, the lines by role, the kind-44 fighters' moves around the
// centre, the slot-9 fighter's actions and the slot-7 fighter's run off to the right with its
// sprays of effects.
#include <array>
#include <cstdint>

#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/command_terms.h"
#include "stages/shape/opponent_stage.h"
#include "stages/shape/party_commands.h"
#include "stages/types_51_65/stage_type_60.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

constexpr int32_t kIdle = stage_fighter::kIdleAction;
constexpr int32_t kSpeed = Fixed16(4);  // the run off and action 23

void StartAction(Guest g, GuestAddr f, int32_t action) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, action);
}

// --- 3, 4: the slot-9 fighter's turn into action 3; the starting places ----------------------

int32_t Action3WithSound(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kSound = 570;
  CommandWord(g, c) = 1;
  if (CurrentAction(g, c.fighter) != 1) return 1;
  StartFighterAction(g, c.fighter, 3);
  ActorRecord& a = g.ref<GameObject>(c.fighter).actor;
  a.bytes249[0] = 0;
  a.command = 2;
  TriggerSoundEffect(g, kSound, 0);
  return 1;
}

// A starting place around the centre and what the slot's fighter takes besides: facing left,
// action 1 through its slot 9 alone, its box lists, its team bytes and gauge A emptied.
struct PlaceRow {
  uint8_t slot;
  int32_t dx, z;
  bool faceLeft = false;
  bool action1 = false;
  int16_t boxLists = -1;  // -1: kept
  bool neutral = false;   // team bytes 24, gauge A 0
};
// clang-format off
constexpr auto kPlaces = std::to_array<PlaceRow>({
    {.slot = 0,  .dx = Fixed16(-384), .z = Fixed16(96)},
    {.slot = 1,  .dx = Fixed16(-384), .z = 0},
    {.slot = 2,  .dx = Fixed16(-384), .z = Fixed16(96)},
    {.slot = 7,  .dx = Fixed16(32),   .z = 0,           .faceLeft = true, .action1 = true},
    {.slot = 8,  .dx = Fixed16(96),   .z = Fixed16(96), .faceLeft = true, .action1 = true},
    {.slot = 9,  .dx = Fixed16(384),  .z = Fixed16(96), .faceLeft = true, .boxLists = 104},
    {.slot = 10, .dx = Fixed16(192),  .z = Fixed16(96), .faceLeft = true, .boxLists = 255, .neutral = true},
    {.slot = 11, .dx = Fixed16(-640), .z = 0},
    {.slot = 12, .dx = Fixed16(-640), .z = Fixed16(96)},
    {.slot = 13, .dx = Fixed16(-640), .z = Fixed16(192)},
});
// clang-format on

// Slots without a place (3 to 6, 14 and above) are not moved.
int32_t Place(Guest g, const SlotCommandCall& c) {
  constexpr uint8_t kNeutralTeam = 24;
  for (const PlaceRow& row : kPlaces) {
    if (row.slot != c.slot) continue;
    GameObject& o = g.ref<GameObject>(c.fighter);
    o.body.position[0] = AddW(TargetCentre(g, c), row.dx);
    o.body.position[2] = row.z;
    if (row.faceLeft) o.body.facing = 1;
    if (row.action1) StartAction(g, c.fighter, 1);
    if (row.neutral) {
      o.actor.teamB = kNeutralTeam;
      o.actor.team = kNeutralTeam;
    }
    if (row.boxLists >= 0) o.small.boxLists = uint8_t(row.boxLists);
    if (row.neutral) o.actor.gaugeA = 0;
  }
  return FinishCommand(g, c, 1);
}

// --- 5, 6, 7: the walks to the marks; the slot-9 fighter's turn and its action 4 -------------

// A mark around the centre (the fighter's slot 117) and the command that follows arrival.
struct MarkRow {
  uint8_t slot;
  int32_t dx, z;
  int32_t next;
};
constexpr auto kMarks = std::to_array<MarkRow>({
    {.slot = 0, .dx = Fixed16(-160), .z = 0, .next = 2},
    {.slot = 1, .dx = Fixed16(-96), .z = 0, .next = 2},
    {.slot = 2, .dx = Fixed16(-96), .z = Fixed16(96), .next = 2},
    {.slot = 9, .dx = Fixed16(32), .z = Fixed16(96), .next = 6},
});

// On arrival B = the centre and the row's next command. A slot without a mark makes no call: the
// fighter stays where it is and the command finishes.
int32_t WalkToMark(Guest g, const SlotCommandCall& c) {
  const int32_t centre = TargetCentre(g, c);
  for (const MarkRow& row : kMarks) {
    if (row.slot != c.slot) continue;
    const uint32_t left = rex::CallVirtual<uint32_t>(g, c.fighter, stage_fighter::kSlotMoveTo,
                                                     AddW(centre, row.dx), row.z);
    if (left != 0) return StayCommand(g, c);
    CommandParameter(g, c) = centre;
    return FinishCommand(g, c, row.next);
  }
  REX_LOG_ONCE(rex::StageLog(), warn,
               "stage type 60: walk command for fighter slot {}, which has no mark; it stays where "
               "it is",
               c.slot);
  return FinishCommand(g, c, 1);
}

// 6: the turn toward B once idle, then 32 frames for command 7.
int32_t TurnThenWait(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kWait = 32;
  if (TurnToParameterWhenIdle(g, c, 7) != 7) return StayCommand(g, c);
  CommandParameter(g, c) = kWait;
  return 7;
}

// 7: B counted down outside action 4; at 0 or below, action 4 with the fighter's step hook and
// sound 1053; once its slot 11 lets action 4 end, action 1.
int32_t Bow(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kBow = 4, kSound = 1053;
  if (CurrentAction(g, c.fighter) == kBow) {
    if (uint8_t(rex::CallVirtual<uint32_t>(g, c.fighter, Fighter::kSlotActionDone)) == 0) {
      return StayCommand(g, c);
    }
    StartFighterAction(g, c.fighter, 1);
    return FinishCommand(g, c, 1);
  }
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b <= 0) {
    StartFighterAction(g, c.fighter, kBow);
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStepHook);
    TriggerSoundEffect(g, kSound, 0);
  }
  return StayCommand(g, c);
}

// --- 8, 13: the lines by role ----------------------------------------------------------------

int32_t GreetingLines(Guest g, const SlotCommandCall& c) {
  return party::SayRoleLines(g, c, 7, 13);
}
int32_t PartingLines(Guest g, const SlotCommandCall& c) {
  return party::SayRoleLines(g, c, 1, 0);
}

// --- 9: the kind-44 fighters' moves ------------------------------------------------------------

struct CloseInRow {
  uint8_t slot;
  int32_t dx, z;
};
constexpr auto kCloseIn = std::to_array<CloseInRow>({
    {.slot = 10, .dx = Fixed16(160), .z = Fixed16(96)},
    {.slot = 11, .dx = Fixed16(-128), .z = 0},
    {.slot = 12, .dx = Fixed16(-32), .z = Fixed16(96)},
    {.slot = 13, .dx = Fixed16(-96), .z = Fixed16(192)},
});

// B frames first; then slots 10 to 13 are sent to their points (slot 116 with 48 and 1), every
// slot's B becomes the centre and command 2 follows.
int32_t CloseIn(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kPace = 48, kStop = 1;
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const int32_t centre = TargetCentre(g, c);
  for (const CloseInRow& row : kCloseIn) {
    if (row.slot != c.slot) continue;
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotDepthMove, AddW(centre, row.dx), row.z,
                           kPace, kStop);
  }
  b = centre;
  return FinishCommand(g, c, 2);
}

// --- 10, 11: the slot-7 fighter's run off ------------------------------------------------------

// 10: action 16 from action 1; the right input held on idle frames; B counts the frames, and on
// the 48th the motion is cleared and B = 32 for the run.
int32_t HoldRight(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kHeld = 9;
  constexpr int32_t kFrames = 48, kRunWait = 32;
  if (CurrentAction(g, c.fighter) == 1) StartFighterAction(g, c.fighter, kIdle);
  if (CurrentAction(g, c.fighter) == kIdle) {
    g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, c.fighter)) = kHeld;
  }
  be<int32_t>& b = CommandParameter(g, c);
  b = AddW(b, 1);
  if (b < kFrames) return StayCommand(g, c);
  ClearMotionAndCrouchFlag(g, c.fighter);
  g.ref<GameObject>(c.fighter).actor.command = 0;
  b = kRunWait;
  return FinishCommand(g, c, 11);
}

// The spray behind the running fighter: an EffectB06 from an emit block on the stack.
void Spray(Guest g, GuestAddr f) {
  constexpr int32_t kBack = Fixed16(0.03125),
                    kLift = Fixed16(0.203125);  // per unit of the fighter's extent
  const BodyRecord& b = FighterBody(g, f);
  const int32_t w = b.scale;
  const int32_t d = b.facing == 1 ? 1 : -1;
  rex::GuestStackFrame frame(g, sizeof(EffectEmitBlock));
  InitTransformRecordMember(g, frame.addr());
  EffectEmitBlock& e = g.ref<EffectEmitBlock>(frame.addr());
  e.position[0] = SubW(b.position[0], MulW(MulW(w, d), kBack));
  e.position[1] = SubW(b.position[1], MulW(w, kLift));
  e.position[2] = int32_t(b.position[2]);
  e.velocity[0] = Fixed16(1);
  e.velocity[1] = Fixed16(1);
  e.extent = w;
  e.displayParam = 0;
  e.spriteParam = 0;
  e.drawLayer = int16_t(b.drawLayer - 1);
  e.facing = b.facing;
  SpawnEffectB06FromEmitter(g, frame.addr());
}

// 11: B frames until action 220 (counters cleared, facing right, 4.0 a frame, sound 271); then a
// spray on odd B; once the fighter is 192.0 past the view's right edge it is retired and the
// command becomes 16 (none).
int32_t RunOff(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kRun = 220, kSound = 271, kGone = 16;
  constexpr int32_t kBeyond = Fixed16(192);
  be<int32_t>& b = CommandParameter(g, c);
  if (CurrentAction(g, c.fighter) != kRun) {
    b = SubW(b, 1);
    if (b > 0) return StayCommand(g, c);
    StartFighterActionCleared(g, c.fighter, kRun);
    FighterBody(g, c.fighter).facing = 0;
    FighterBody(g, c.fighter).velocity[0] = kSpeed;
    TriggerSoundEffect(g, kSound, 0);
  }
  if ((b & 1) != 0) Spray(g, c.fighter);
  b = AddW(b, 1);
  const PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  if (FighterBody(g, c.fighter).position[0] < AddW(view.edgeRight, kBeyond))
    return StayCommand(g, c);
  g.ref<GameObject>(c.fighter).finished = 1;
  return FinishCommand(g, c, kGone);
}

// --- 12, 14, 15: the slot-9 fighter's sequence, the party's action 23, the follow ------------

// 12: 128 frames, then the fighter's slot 119 with 104 each frame until it has left the idle
// action; then B = the view's right edge for command 2.
int32_t WaitThenPose(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFrames = 128;
  constexpr uint32_t kPose = 104;
  be<int32_t>& b = CommandParameter(g, c);
  b = AddW(b, 1);
  if (b < kFrames) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kPose);
  if (FighterIdle(g, c.fighter)) return StayCommand(g, c);
  b = int32_t(g.ref<PlayWork>(GetPlayWork(g)).edgeRight);
  return FinishCommand(g, c, 2);
}

// 14: B frames, then action 23 at 4.0 (counters cleared) whenever the fighter is not in it.
int32_t MoveOff(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 23;
  if (CurrentAction(g, c.fighter) == kAction) return StayCommand(g, c);
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  StartFighterActionCleared(g, c.fighter, kAction);
  FighterBody(g, c.fighter).velocity[0] = kSpeed;
  return StayCommand(g, c);
}

// 15: turned toward slot 0's fighter (when there) every frame; out of any action but 1, action 1
// and the command is done.
int32_t FollowSlot0(Guest g, const SlotCommandCall& c) {
  if (const GuestAddr lead = SlotFighter(g, 0)) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                           int32_t(FighterBody(g, lead).position[0]));
  }
  if (CurrentAction(g, c.fighter) == 1) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 1);
  return FinishCommand(g, c, 1);
}

}  // namespace

const std::array<SlotCommand, 14> StageType60::kCommands = std::to_array<SlotCommand>({
    opponent::TurnWhenIdle,  // 2
    Action3WithSound,        // 3
    Place,                   // 4
    WalkToMark,              // 5
    TurnThenWait,            // 6
    Bow,                     // 7
    GreetingLines,           // 8
    CloseIn,                 // 9
    HoldRight,               // 10
    RunOff,                  // 11
    WaitThenPose,            // 12
    PartingLines,            // 13
    MoveOff,                 // 14
    FollowSlot0,             // 15
});

}  // namespace qf
