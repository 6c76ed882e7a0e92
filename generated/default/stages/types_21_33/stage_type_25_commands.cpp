// Stage type 25's slot command interpreter (commands 2 to 19): the turn once idle, action 3 played
// once, the pose, the places and walks around the scroll window's target centre, the burst and
// the run off to the right, the lines by role, the exit walks after a delay, the rise and the
// timed ends. Finished commands become 1 (done), 2 (turn toward B once idle) or 20 (gone).
#include <array>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/shape/timed_finish.h"
#include "stages/types_21_33/stage_type_25.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"
#include "world/reactions/reaction_slots.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1, kTurnToB = 2, kBurstThenRush = 8, kRunOff = 9, kExitWait = 18,
                  kExitEnd = 19, kGone = 20, kPartingDone = 17;
constexpr int32_t kPlayAction = 3, kRushAction = 88, kRunAction = 65, kEntryAction = 64,
                  kRiseAction = 9;
constexpr int32_t kBurstCount = 32;
constexpr int32_t kBurstAbove = Fixed16(72);  // above the fighter
constexpr int32_t kRunSpeed = Fixed16(2);
constexpr int32_t kRunPast = Fixed16(128);     // past the view's right bound
constexpr int32_t kExitPast = Fixed16(384);    // past the view's right bound
constexpr int32_t kRightShift = Fixed16(-64);  // command 11's B, from the centre
constexpr int32_t kPose = 4;
constexpr uint8_t kNoPlayerBit = 0x80;

PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
bool ActionDone(Guest g, GuestAddr f) {
  return uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionDone)) != 0;
}
// The row of the call's slot, 0 for none.
template <size_t N>
const Type25Place* PlaceOf(const std::array<Type25Place, N>& rows, uint32_t slot) {
  for (const Type25Place& p : rows) {
    if (p.slot == slot) return &p;
  }
  return nullptr;
}
int32_t DepthOf(Guest g, const SlotCommandCall& c, const Type25Place& p) {
  return p.z == Type25Place::kOwnDepth ? int32_t(O(g, c.fighter).body.position[2]) : p.z;
}
int32_t WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}
// The walk of the call's slot to its place in `rows` (no walk without a row).
template <size_t N>
void WalkToPlace(Guest g, const SlotCommandCall& c, const std::array<Type25Place, N>& rows) {
  if (const Type25Place* p = PlaceOf(rows, c.slot)) {
    WalkTo(g, c.fighter, AddW(Centre(g, c), p->dx), DepthOf(g, c, *p));
  }
}
bool PlayerAbsent(Guest g, int32_t slot) {
  return (uint8_t(PlayerByte(g, slot)) & kNoPlayerBit) != 0;
}
bool WindowIdle(Guest g, const SlotCommandCall& c) {
  return MessageWindow::IsIdle(g, rex::AddrOf(c.stage, &Stage::messageWindow)) != 0;
}
void PushLines(Guest g, const SlotCommandCall& c, const Type25RoleLines& row) {
  const GuestAddr window = rex::AddrOf(c.stage, &Stage::messageWindow);
  for (uint32_t k = 0; k < row.count; ++k) MessageWindow::PushMessage(g, window, row.ids[k]);
}
const Type25RoleLines* LinesOf(std::span<const Type25RoleLines> rows, uint32_t role) {
  for (const Type25RoleLines& r : rows) {
    if (r.role == role) return &r;
  }
  return nullptr;
}
int32_t Role2Slot(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).principalSlots[1];
}

int32_t TurnToB(Guest g, const SlotCommandCall& c) {  // 2
  return TurnToParameterWhenIdle(g, c, kDone);
}

// Started the first time; once its action has run out, action 16 and done.
int32_t PlayAction3(Guest g, const SlotCommandCall& c) {  // 3
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) == kPlayAction) {
    if (!ActionDone(g, f)) return StayCommand(g, c);
    StartFighterAction(g, f, stage_fighter::kIdleAction);
    return FinishCommand(g, c, kDone);
  }
  StartFighterActionCleared(g, f, kPlayAction);
  rex::CallVirtual<void>(g, f, Fighter::kSlotStepHook);
  O(g, f).actor.bytes249[0] = 0;
  return StayCommand(g, c);
}

int32_t Pose(Guest g, const SlotCommandCall& c) {  // 4
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kPose);
  return FinishCommand(g, c, kDone);
}

// A slot without a place is not moved and the command still finishes.
int32_t PlaceAtOnce(Guest g, const SlotCommandCall& c) {  // 5
  const GuestAddr f = c.fighter;
  BeginAction(g, f);
  if (const Type25Place* p = PlaceOf(kType25EntryPlaces, c.slot)) {
    BodyRecord& b = O(g, f).body;
    b.position[0] = AddW(Centre(g, c), p->dx);
    b.position[2] = p->z;
    if (c.slot >= 8) {
      rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, kEntryAction);
      b.facing = 1;
    }
  }
  return FinishCommand(g, c, kDone);
}

int32_t LeftFormation(Guest g, const SlotCommandCall& c) {  // 6
  WalkToPlace(g, c, kType25LeftFormation);
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

// With B: count it down, then the burst and command 8; without: B = 32, the burst and command 9.
int32_t Burst(Guest g, const SlotCommandCall& c) {  // 7
  be<int32_t>& b = CommandParameter(g, c);
  int32_t next = kRunOff;
  if (b != 0) {
    b = SubW(b, 1);
    if (b > 0) return StayCommand(g, c);
    next = kBurstThenRush;
  } else {
    b = kBurstCount;
  }
  CommandWord(g, c) = next;
  const GuestAddr f = c.fighter;
  const BodyRecord& body = O(g, f).body;
  SpawnEffectB09At(g, body.position[0], SubW(body.position[1], kBurstAbove), body.position[2]);
  StartFighterAction(g, f, kPlayAction);
  O(g, f).actor.command = 2;
  return next;
}

int32_t Rush(Guest g, const SlotCommandCall& c) {  // 8
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, kRushAction);
  O(g, c.fighter).actor.command = 2;
  return FinishCommand(g, c, kDone);
}

int32_t RunOffRight(Guest g, const SlotCommandCall& c) {  // 9
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr f = c.fighter;
  GameObject& o = O(g, f);
  if (CurrentAction(g, f) != kRunAction) {
    o.body.facing = 0;
    BeginAction(g, f);
    ClearMotionAndCrouchFlag(g, f);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, kRunAction);
    o.actor.command = 0;
    o.body.velocity[0] = kRunSpeed;
  }
  if (o.body.position[0] < AddW(View(g).edgeRight, kRunPast)) return StayCommand(g, c);
  o.finished = 1;
  return FinishCommand(g, c, kGone);
}

// A slot without a place steps to where it stands and ends as a listed one does.
int32_t StepToPlace(Guest g, const SlotCommandCall& c) {  // 10
  const BodyRecord& body = O(g, c.fighter).body;
  int32_t x = body.position[0], z = body.position[2];
  if (const Type25Place* p = PlaceOf(kType25StepPlaces, c.slot)) {
    x = AddW(Centre(g, c), p->dx);
    z = p->z;
  }
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, z) != 0) {
    return StayCommand(g, c);
  }
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

int32_t RightFormation(Guest g, const SlotCommandCall& c) {  // 11
  WalkToPlace(g, c, kType25RightFormation);
  if (c.slot == StageType25::kBossSlot) {
    TriggerSoundEffect(g, 1033, 0);
    TriggerSoundEffect(g, 445, 0);
  }
  CommandParameter(g, c) = AddW(Centre(g, c), kRightShift);
  return FinishCommand(g, c, kTurnToB);
}

// A role whose window is busy loses its lines.
int32_t RoleLines(Guest g, const SlotCommandCall& c) {  // 12
  CommandWord(g, c) = kDone;
  const Type25RoleLines* row = LinesOf(kType25RoleLines, c.role);
  if (!row) return kDone;
  if (row->unlessRole2InSlot1 && Role2Slot(g, c) == 1) return kDone;
  if (row->whenIdle && !WindowIdle(g, c)) return kDone;
  PushLines(g, c, *row);
  return kDone;
}

int32_t MeetingPlaces(Guest g, const SlotCommandCall& c) {  // 13
  WalkToPlace(g, c, kType25MeetingPlaces);
  return FinishCommand(g, c, kTurnToB);
}

int32_t PartingLines(Guest g, const SlotCommandCall& c) {  // 14
  CommandWord(g, c) = kPartingDone;
  if (PlayerAbsent(g, int32_t(c.slot))) return kPartingDone;
  const Type25RoleLines* row = LinesOf(kType25PartingLines, c.role);
  if (!row) return kPartingDone;
  if (c.role == 1 && !PlayerAbsent(g, Role2Slot(g, c))) return kPartingDone;
  if (row->whenIdle && !WindowIdle(g, c)) return kPartingDone;
  PushLines(g, c, *row);
  return kPartingDone;
}

// Commands 15 and 17: B counted down, then the walk out past the view's right bound, B the walk's
// length - 8, the fighter out of the play area's hold and `next`.
int32_t ExitAfterDelay(Guest g, const SlotCommandCall& c, int32_t next, int32_t sound) {
  be<int32_t>& b = CommandParameter(g, c);
  if (b > 0) {
    b = SubW(b, 1);
    return StayCommand(g, c);
  }
  const GuestAddr f = c.fighter;
  b = SubW(WalkTo(g, f, AddW(View(g).edgeRight, kExitPast), O(g, f).body.position[2]), 8);
  O(g, f).actor.areaExempt = 1;
  CommandWord(g, c) = next;
  TriggerSoundEffect(g, sound, 0);
  return next;
}

int32_t ExitToEnd(Guest g, const SlotCommandCall& c) {  // 15
  return ExitAfterDelay(g, c, kExitEnd, 990);
}

int32_t Rise(Guest g, const SlotCommandCall& c) {  // 16
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    rex::CallVirtual<void>(g, f, reaction_slot::kLandedOnBack);
    b = 1;
  }
  if (!ActionDone(g, f)) return StayCommand(g, c);
  StartFighterActionCleared(g, f, kRiseAction);
  ActorRecord& a = O(g, f).actor;
  a.command = 1;
  a.actionStarted = 0;
  a.jumpAllowance = 0;
  return FinishCommand(g, c, kDone);
}

int32_t ExitToWait(Guest g, const SlotCommandCall& c) {  // 17
  return ExitAfterDelay(g, c, kExitWait, 996);
}

int32_t WaitThenStand(Guest g, const SlotCommandCall& c) {  // 18
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  ClearMotionAndCrouchFlag(g, c.fighter);
  O(g, c.fighter).actor.command = 0;
  return FinishCommand(g, c, kDone);
}

int32_t WaitThenGone(Guest g, const SlotCommandCall& c) {  // 19
  return FinishAfterCountdown(g, c, kGone);
}

}  // namespace

const std::array<SlotCommand, 18> StageType25::kCommands = std::to_array<SlotCommand>({
    TurnToB,         // 2
    PlayAction3,     // 3
    Pose,            // 4
    PlaceAtOnce,     // 5
    LeftFormation,   // 6
    Burst,           // 7
    Rush,            // 8
    RunOffRight,     // 9
    StepToPlace,     // 10
    RightFormation,  // 11
    RoleLines,       // 12
    MeetingPlaces,   // 13
    PartingLines,    // 14
    ExitToEnd,       // 15
    Rise,            // 16
    ExitToWait,      // 17
    WaitThenStand,   // 18
    WaitThenGone,    // 19
});

}  // namespace qf
