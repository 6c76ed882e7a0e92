// Stage type 2's event 1: the party placed at the left and walked right past the kind-10 fighter,
// the four-message dialogue when the leader comes near it, the kind-44 fighter brought into slot 7
// while the kind-10 fighter leaves, the walk to the centre, and the play area opened for the fight.
#include <array>

#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_00_06/stage_type_02.h"
#include "world/attached_displays/attached_display.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Places and speeds (16.16).
constexpr int32_t kStartCentre = Fixed16(512);
constexpr int32_t kAreaRight = Fixed16(4096);
constexpr int32_t kFrontZ = Fixed16(96);
constexpr int32_t kGuideX = Fixed16(1024);
constexpr int32_t kUnplayedLeaderX = Fixed16(672);
constexpr int32_t kFollowSpeed = Fixed16(1.5);
// With the kind-10 fighter still at 1024.0, the meeting starts once the leader is past 832.0: at
// 833.0 the gap is 191.0.
constexpr int32_t kMeetDistance = Fixed16(192);
constexpr int32_t kMeetShift = Fixed16(96);
constexpr int32_t kPlayerLead = Fixed16(48);
constexpr int32_t kArrivalSpeed = Fixed16(12);
constexpr int32_t kRestingSpeed = Fixed16(8);
constexpr int32_t kFoeX = Fixed16(1376);
// The midpoint of the fight's limits, (736 + 1504) / 2 = 1120, so the play area reaches 384.0 to
// each side of it. Change the three together.
constexpr int32_t kCentre = Fixed16(1120);
constexpr int32_t kFightLeft = Fixed16(736);
constexpr int32_t kFightRight = Fixed16(1504);
constexpr uint16_t kDepthWordAtEnd = 300;
constexpr uint8_t kLeaderMark = 192;

constexpr int16_t kFoeGaugeA = 10000, kFoeGaugeB = 5000;
// kWalking and kGuideGone are only compared against here, as signs of progress; the other words
// are written to slots.
constexpr int32_t kPlace = 3, kWaitForView = 4, kWalking = 5, kGuideLeaves = 8, kRun = 9,
                  kFoeEnters = 10, kFaceFoe = 13, kDone = 1, kGuideGone = 34;

// Principal roles in the order the script writes their commands: 1, 3, 2, 5, 4.
constexpr std::array<uint32_t, kPrincipalRoles> kPartyOrder = {0, 2, 1, 4, 3};
// The order of the dialogue's end: 3, 2, 1, 5, 4.
constexpr std::array<uint32_t, kPrincipalRoles> kMeetOrder = {2, 1, 0, 4, 3};
constexpr std::array<uint32_t, 4> kDialogue = {1, 2, 3, 4};

int32_t Principal(Guest g, GuestAddr stage, uint32_t index) {
  return StageView(g, stage).principalSlots[index];
}

GuestAddr Spawn(Guest g, uint32_t kind, int32_t slot, int32_t x, uint8_t level,
                uint16_t controller) {
  return SpawnStageFighter(g, kind, slot, x, kFrontZ, level, controller);
}

// The slot's command word; a principal word that names no slot of the table reads as no command.
int32_t CommandOf(Guest g, GuestAddr stage, int32_t slot) {
  const auto& commands = StageView(g, stage).slotCommandBlock.commands;
  // The 0 answered here differs from kWalking, so a leader without a valid slot sends state 1 down
  // its unplayed-leader branch.
  if (slot < 0 || uint32_t(slot) >= std::size(commands)) return 0;
  return commands[slot];
}

int32_t X(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body.position[0];
}

// State 0's work. The participants captured here stay captured until OpenTheFight releases them.
// The centre and half width are written before the snap, which would otherwise act on the old
// target.
void SetUp(Guest g, GuestAddr task, GuestAddr stage) {
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  StageTask::CaptureScrollParticipants(g, task);
  w.targetCentre = kStartCentre;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = 0;
  view.scrollRight = kAreaRight;
  const int32_t leader = Principal(g, stage, 0);
  // A leader already standing in the slot is kept; one is made only when the slot is empty.
  if (!PrincipalFighter(g, stage, 0)) Spawn(g, 1, leader, kStartCentre, 15, 2);
  if (const GuestAddr guide = Spawn(g, 10, StageType02::kGuideSlot, kGuideX, 1, 0)) {
    rex::CallVirtual<void>(g, guide, Fighter::kSlotStartAction, 1);
    g.ref<GameObject>(guide).body.facing = 1;
  }
  for (uint32_t i : kPartyOrder) SetSlotCommand(g, stage, Principal(g, stage, i), kPlace);
  // Must follow the loop above: it replaces the leader's kPlace command with kWaitForView, and
  // moves the fighter from the start centre's 512.0 to 672.0.
  if (PlayerByte(g, leader) < 0) {
    if (const GuestAddr f = PrincipalFighter(g, stage, 0)) {
      g.ref<GameObject>(f).body.position[0] = kUnplayedLeaderX;
    }
    SetSlotCommand(g, stage, leader, kWaitForView);
  }
}

// State 1: the window follows the leader toward the kind-10 fighter, or the players while an
// unplayed leader waits for the view. True when the leader has come near enough.
bool LeaderMeetsTheGuide(Guest g, GuestAddr stage) {
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  if (CommandOf(g, stage, Principal(g, stage, 0)) == kWalking) {
    const GuestAddr p = PrincipalFighter(g, stage, 0);
    if (!p) return false;
    // The target only moves forward, so a leader who steps back does not pull the window left.
    if (w.targetCentre < X(g, p)) {
      w.targetCentre = X(g, p);
      w.centreSpeed = kFollowSpeed;
    }
    const GuestAddr guide = SlotFighter(g, StageType02::kGuideSlot);
    // The difference is signed: a leader already past the kind-10 fighter gives a negative gap and
    // also counts as met. Without that fighter the answer is false and state 1 goes on.
    return guide && SubW(X(g, guide), X(g, p)) < kMeetDistance;
  }
  const GameState& gs = GameStateView(g);
  // Slot 1 is preferred to slot 2; 0 means neither has an entry, and the window then stays put.
  const uint32_t slot = gs.slotEntries[1] >= 0 ? 1 : gs.slotEntries[2] >= 0 ? 2 : 0;
  const GuestAddr player = slot ? SlotFighter(g, slot) : 0;
  if (!player) return false;
  const int32_t ahead = AddW(X(g, player), kPlayerLead);
  if (w.targetCentre < ahead) w.targetCentre = ahead;
  // This branch never reports a meeting, so the script stays in state 1 until the leader's command
  // reads kWalking.
  return false;
}

void BringInTheFoe(Guest g, GuestAddr task, GuestAddr stage) {
  const GuestAddr foe = Spawn(g, 44, StageType02::kFoeSlot, kFoeX, 15, 30);
  CreateAttachedDisplayKind0(g, foe);
  if (foe) {
    g.ref<GameObject>(foe).small.boxLists = 255;
    Fighter::SetGaugesAB(g, foe, uint32_t(kFoeGaugeA), uint32_t(kFoeGaugeB));
  }
  const int32_t leader = Principal(g, stage, 0);
  // Parameters go in before the commands here and below, so no slot holds its new command beside
  // an old parameter.
  SetSlotParameter(g, stage, StageType02::kGuideSlot, 48);
  SetSlotCommand(g, stage, StageType02::kGuideSlot, kGuideLeaves);
  SetSlotParameter(g, stage, StageType02::kFoeSlot, 20);
  SetSlotCommand(g, stage, StageType02::kFoeSlot, kFoeEnters);
  // A leader whose slot is 1 or 2 appears twice in this list and simply gets the same value again.
  for (int32_t slot : {leader, 2, 1}) SetSlotParameter(g, stage, slot, 32);
  for (int32_t slot : {leader, 2, 1}) SetSlotCommand(g, stage, slot, kRun);
  // Kept until OpenTheFight writes it back, which undoes whatever happens to the leader's gauge
  // during states 3 and 4. The casts preserve the bits: -1 is stored as 65535 and returns as -1.
  if (const GuestAddr f = PrincipalFighter(g, stage, 0)) {
    g.ref<StageType02Task1>(task).savedGaugeA =
        uint16_t(int16_t(g.ref<GameObject>(f).actor.gaugeA));
  }
}

void OpenTheFight(Guest g, GuestAddr task, GuestAddr stage) {
  GameStateView(g).stageEvent = 0;
  StageTask::ReleaseScrollParticipants(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = kFightLeft;
  view.scrollRight = kFightRight;
  // The walls copy the limits written just above, so those assignments must come first.
  view.wallLeft = int32_t(view.scrollLeft);
  view.wallLeftActive = 1;
  view.wallRight = int32_t(view.scrollRight);
  view.wallRightActive = 1;
  view.depthMax = kDepthWordAtEnd;
  if (const GuestAddr foe = SlotFighter(g, StageType02::kFoeSlot)) {
    g.ref<GameObject>(foe).actor.secondRange = 1;
    g.ref<GameObject>(foe).actor.areaFlags = 0;
  }
  if (const GuestAddr f = PrincipalFighter(g, stage, 0)) {
    g.ref<GameObject>(f).actor.areaFlags = kLeaderMark;
    g.ref<GameObject>(f).actor.gaugeA =
        int16_t(uint16_t(g.ref<StageType02Task1>(task).savedGaugeA));
  }
}

}  // namespace

// Runs one state per call. It answers 1 while the script goes on and 0 only on the call that opens
// the fight; the state requested after that falls to the default and answers 1 again.
uint32_t StageType02Task1::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType02Task1& t = g.ref<StageType02Task1>(task);
  const GuestAddr stage = t.task.stage;
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  // Only the pending word changes, so the rest of the call still runs in the current state; the
  // commit at the top of a later call takes the new one up.
  auto next = [&] { t.task.step.pending = int16_t(t.task.step.current + 1); };
  switch (t.task.step.current) {
    case 0:
      SetUp(g, task, stage);
      next();
      return 1;
    case 1: {
      if (!LeaderMeetsTheGuide(g, stage)) return 1;
      // A target of 833.0 becomes 929.0, bringing the kind-10 fighter at 1024.0 nearer the middle
      // for the dialogue.
      w.targetCentre = AddW(w.targetCentre, kMeetShift);
      for (uint32_t i : kMeetOrder) SetSlotCommand(g, stage, Principal(g, stage, i), kDone);
      const GuestAddr window = StageTask::GetMessageWindow(g, task);
      // All four messages are queued at once; state 2 then waits for the window to fall idle.
      for (uint32_t id : kDialogue) MessageWindow::PushMessage(g, window, id);
      next();
      return 1;
    }
    case 2:
      if (!MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task))) return 1;
      // Tested for equality: the foe is not brought in until the window has landed exactly on its
      // target, at the faster speed meanwhile.
      if (w.currentCentre != w.targetCentre) {
        w.centreSpeed = kArrivalSpeed;
        return 1;
      }
      w.centreSpeed = kRestingSpeed;
      BringInTheFoe(g, task, stage);
      next();
      return 1;
    case 3: {
      // This state does not advance the target itself. It waits for it to reach 1120.0, then sets
      // it to exactly that, removing any overshoot.
      if (w.targetCentre < kCentre) return 1;
      const int32_t leader = Principal(g, stage, 0);
      for (int32_t slot : {leader, 2, 1}) SetSlotParameter(g, stage, slot, 1);
      for (int32_t slot : {leader, 2, 1}) SetSlotCommand(g, stage, slot, kFaceFoe);
      w.targetCentre = kCentre;
      next();
      return 1;
    }
    case 4:
      // Both must hold on the same call: the kind-10 fighter's command has gone from kGuideLeaves
      // to kGuideGone, and the foe's result is 1.
      if (SlotCommandOf(g, stage, StageType02::kGuideSlot) != kGuideGone || t.foeResult != 1) {
        return 1;
      }
      OpenTheFight(g, task, stage);
      next();
      return 0;
    default:
      return 1;
  }
}

}  // namespace qf
