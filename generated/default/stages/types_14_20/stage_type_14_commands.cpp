// Stage type 14's slot command interpreter (commands 2 to 13): the turn once idle, the walks in
// from either side and out to the right, the formation around the scroll window's target centre,
// action 66, the party's messages by role, the growth sequence of the slot-7 fighter and the timed
// end. Finished commands become 1 (done) or 2 (turn toward B once idle); the growth sequence and
// the timed end leave 14.
#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_14_20/stage_type_14.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Carries out the slot commands that the stage's event scripts hand out: on a call, a handler
// drives its fighter and then either keeps the command pending or finishes it with the next one.
// The walks that finish with command 2 first leave an x in the slot's parameter, and command 2
// uses it once the fighter is idle, then ends at 1. The scroll window's target centre is shared by
// all slots: slot 7's walk-in writes it, and the entry, right-hand walk and formation measure from
// it.
constexpr int32_t kDone = 1, kTurnToB = 2, kOver = 14;
constexpr uint32_t kInputLeft = 0x04, kInputRight = 0x08;
constexpr int32_t kWalkAction = 22;
constexpr int32_t kWalkSpeed = Fixed16(1.5);
constexpr int32_t kEntryX = Fixed16(256);
constexpr int32_t kFollowBehind = Fixed16(64);  // the view keeps slot 7's walker ahead
constexpr int32_t kGroupReach = Fixed16(192);
constexpr int32_t kExitBeyond = Fixed16(256);  // past the right bound
constexpr int32_t kExitDepth = Fixed16(96);
constexpr int32_t kFormStep = Fixed16(40);  // the farthest step of the formation walk
constexpr uint32_t kScriptSlot = 7;

PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
be<int32_t>& Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}
void SetInput(Guest g, GuestAddr f, uint32_t bits) {
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = bits;
}
void WalkTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  rex::CallVirtual<void>(g, f, Fighter::kSlotDepthMove, x, z, 0, 1);
}

// The idle check comes first because the walk that led here may still be running. A parameter of 0
// means no turn, so x 0 cannot be asked for.
int32_t TurnToB(Guest g, const SlotCommandCall& c) {  // 2
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  if (const int32_t b = CommandParameter(g, c); b != 0) {
    rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX, b);
  }
  return FinishCommand(g, c, kDone);
}

int32_t Pose(Guest g, const SlotCommandCall& c) {  // 3
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, 4);
  return FinishCommand(g, c, kDone);
}

// A slot without a row in the entry table is still put at x 256 but gets no walk. The right edge
// is stored as the x that command 2 turns toward after arrival.
int32_t EnterLeft(Guest g, const SlotCommandCall& c) {  // 4
  O(g, c.fighter).body.position[0] = kEntryX;
  for (const Type14FormationPlace& p : kType14EntryTargets) {
    if (p.slot == c.slot) WalkTo(g, c.fighter, AddW(Centre(g, c), p.dx), p.z);
  }
  CommandParameter(g, c) = View(g).edgeRight;
  return FinishCommand(g, c, kTurnToB);
}

// Never finishes by itself: the walk lasts until a script replaces the command, as event 1 does
// once slot 7 is at x 768 or less.
int32_t WalkInRight(Guest g, const SlotCommandCall& c) {  // 5
  const GuestAddr f = c.fighter;
  SetInput(g, f, kInputLeft);
  // Started only while another action is current, so that the walk is not begun afresh on each
  // call.
  if (CurrentAction(g, f) != kWalkAction) {
    StartFighterActionCleared(g, f, kWalkAction);
    O(g, f).body.facing = 1;
    O(g, f).body.velocity[0] = kWalkSpeed;
  }
  // Only slot 7 moves the window; otherwise the walkers would overwrite each other's centre. At x
  // 1280 the centre becomes 1216, at x 768 it becomes 704.
  if (c.slot == kScriptSlot) Centre(g, c) = SubW(O(g, f).body.position[0], kFollowBehind);
  return StayCommand(g, c);
}

int32_t WalkRight(Guest g, const SlotCommandCall& c) {  // 6
  SetInput(g, c.fighter, kInputRight);
  // The centre is read anew on each call, so a shifted window also shifts the finish: with the
  // centre at 576 the walk ends at x 384 or beyond.
  if (O(g, c.fighter).body.position[0] < SubW(Centre(g, c), kGroupReach)) {
    return StayCommand(g, c);
  }
  return FinishCommand(g, c, kDone);
}

int32_t WalkOut(Guest g, const SlotCommandCall& c) {  // 7
  const PlayWork& view = View(g);
  WalkTo(g, c.fighter, AddW(view.edgeRight, kExitBeyond), kExitDepth);
  // The left edge is kept for command 2, so the fighter turns back toward the view after leaving
  // it on the right.
  CommandParameter(g, c) = view.edgeLeft;
  return FinishCommand(g, c, kTurnToB);
}

// A slot without a place stays where it is, the command pending.
int32_t FormUp(Guest g, const SlotCommandCall& c) {  // 8
  const Type14FormationPlace* place = nullptr;
  for (const Type14FormationPlace& p : kType14FormationPlaces) {
    if (p.slot == c.slot) place = &p;
  }
  if (!place) return StayCommand(g, c);
  const int32_t x = O(g, c.fighter).body.position[0];
  int32_t tx = AddW(Centre(g, c), place->dx);
  // Limits the x step to 40 either way: from x 100 toward 300 the target is 140, while from 270 it
  // is 300 itself. The depth is not limited.
  if (SubW(tx, x) > kFormStep) {
    tx = AddW(x, kFormStep);
  } else if (SubW(x, tx) > kFormStep) {
    tx = SubW(x, kFormStep);
  }
  // Nonzero keeps the command pending, and the next call works out the target again, so the walk
  // follows a moving centre.
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, tx, place->z) != 0) {
    return StayCommand(g, c);
  }
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

// Is done at once, without waiting for the action to end; event 1 later starts the idle action
// itself.
int32_t Action66(Guest g, const SlotCommandCall& c) {  // 9
  StartFighterAction(g, c.fighter, 66);
  O(g, c.fighter).actor.command = 2;
  return FinishCommand(g, c, kDone);
}

// Commands 10 and 11: the party's lines by role.
constexpr auto kFirstLines = std::to_array<RoleMessagesRow>({
    {2, {5, 6, 10}},
    {3, {5, 7, 10}},
    {4, {5, 8, 10}},
    {5, {5, 9, 10}},
});
constexpr auto kFirstLinesOtherRoles = std::to_array<uint32_t>({5, 10});
constexpr auto kSecondLines = std::to_array<RoleMessagesRow>({
    {2, {11, 15, 16}},
    {3, {12, 15, 17}},
    {4, {13, 15, 18}},
    {5, {14, 15, 19}},
});
static_assert(kFirstLines.size() == 4 && kSecondLines.size() == 4);

int32_t Lines1(Guest g, const SlotCommandCall& c) {  // 10
  CommandWord(g, c) = kDone;
  PushRoleMessages(g, c, kFirstLines, kFirstLinesOtherRoles);
  return kDone;
}

int32_t Lines2(Guest g, const SlotCommandCall& c) {  // 11
  CommandWord(g, c) = kDone;
  // No list for other roles here: a role outside 2 to 5 has no lines, where command 10 gives it 5
  // and 10.
  PushRoleMessages(g, c, kSecondLines, {});
  return kDone;
}

int32_t Growth(Guest g, const SlotCommandCall& c) {  // 12
  return RunGrowthSequence(g, c, kOver);
}

int32_t TimedEnd(Guest g, const SlotCommandCall& c) {  // 13
  // A reference into the slot's parameter, so the count lasts between calls: a start of 3 ends on
  // the third call, a start of 1, 0 or less on the first.
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b < 1) {
    O(g, c.fighter).finished = 1;
    CommandWord(g, c) = kOver;
  }
  return StayCommand(g, c);
}

}  // namespace

// Position is command number minus 2, so FormUp, command 8, must stay at index 6. Commands 1 and
// 14 have no handler here.
const std::array<SlotCommand, 12> StageType14::kCommands = std::to_array<SlotCommand>({
    TurnToB,      // 2
    Pose,         // 3
    EnterLeft,    // 4
    WalkInRight,  // 5
    WalkRight,    // 6
    WalkOut,      // 7
    FormUp,       // 8
    Action66,     // 9
    Lines1,       // 10
    Lines2,       // 11
    Growth,       // 12
    TimedEnd,     // 13
});

}  // namespace qf
