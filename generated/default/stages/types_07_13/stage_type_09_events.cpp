// Stage type 9's three event tasks: construction, runs and scripts.
#include <array>
#include <cstring>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_07_13/stage_type_09.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubW;

namespace {

// Drives a scripted stage through three event tasks, each a state machine that runs one state per
// pass. A pass commits the step latch, acts on the current state and asks for the next through the
// pending word. The scripts steer fighters with slot commands and parameters, then wait on result
// words, busy checks, the message window or the scroll window. The countdown and scroll window
// live in the stage's slot command block, which the events share, so a value one event leaves
// there is what the next one finds.
static_assert(StageType09Task1::kWatched.size() == std::size(StageType09Task1{}.results));
static_assert(StageType09Task3::kWatched.size() == std::size(StageType09Task3{}.results));

// Result words by the slot they hold.
constexpr size_t kTask1Slot11 = 9;
// These index the results array and are not slot numbers: in event 2, slot 7 reports in word 6 and
// slot 8 in word 7.
constexpr size_t kTask2Slot7 = 6, kTask2Slot8 = 7;

// Places and speeds (16.16).
constexpr int32_t kOpeningCentre = Fixed16(768);
constexpr int32_t kOpeningLeft = Fixed16(512);
constexpr int32_t kOpeningRight = Fixed16(2048);
constexpr int32_t kOpenRight = Fixed16(28672);
constexpr int32_t kDropLaneZ = Fixed16(96);
constexpr int32_t kBackLaneZ = Fixed16(192);
constexpr int32_t kGuideX = Fixed16(640);  // right of the view's centre
constexpr int32_t kGuideZ = Fixed16(48);
constexpr int32_t kFoeX = Fixed16(576);
constexpr int32_t kFoeViewLead = Fixed16(512);
constexpr int32_t kFoeViewSpeed = Fixed16(2);
constexpr int32_t kNearCentre = Fixed16(256);
constexpr int32_t kToPlayerSpeed = Fixed16(12);
constexpr int32_t kEndLeftMargin = Fixed16(128);
constexpr int32_t kEndRightMargin = Fixed16(1024);
constexpr int32_t kSecondGuideX = Fixed16(384);
constexpr int32_t kJoinX = Fixed16(128);  // left of the view's left edge
constexpr int32_t kDropBack = Fixed16(256);
constexpr int32_t kDropAhead = Fixed16(32);
constexpr int32_t kPartyStep = Fixed16(224);
constexpr int32_t kPairAhead = Fixed16(160);
constexpr int32_t kClosingRight = Fixed16(768);
constexpr int32_t kWalkOut = Fixed16(384);

constexpr uint8_t kPlacedLevel = 1;
constexpr uint8_t kScriptLevel = 30;
constexpr uint8_t kDropLevel = 10;
constexpr uint16_t kFoeController = 34;
constexpr uint16_t kJoinController = 2;
constexpr uint16_t kDropController = 30;

constexpr int32_t kMusicPasses = 112;
constexpr int32_t kEndPasses = 96;
constexpr int32_t kBannerKind = 4;
constexpr int32_t kStageKind = 9;

int32_t Principal0(Guest g, GuestAddr stage) {
  return StageView(g, stage).principalSlots[0];
}

// The commands the scripts hand out, in the order they write them.
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}
void GiveParameter(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t value) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, value);
}

// The countdown step: true on the pass it reaches 0.
bool CountdownEnds(SlotCommandBlock& block) {
  // Just an exact 0 counts, so the count must be at least 1 beforehand: from 96 the 96th call
  // answers true, while from 0 the first call goes to -1 and answers false.
  block.tickCountdown = SubW(block.tickCountdown, 1);
  return block.tickCountdown == 0;
}

// Event 2's shorter branch and event 3 both finish here, so the progress mark and the -1 script
// byte are written together on either way out.
void EndTheStage(Guest g) {
  MarkKindInBitSet(g, GetProgressData(g), kStageKind);
  GameStateView(g).scriptByte945 = -1;
}

template <typename Task>
Task& Of(Guest g, GuestAddr task) {
  return g.ref<Task>(task);
}

// Event 1's state 2: the kind-8 fighter of slot 8 and the foe of slot 7 brought in beside the
// view, the view led on towards them.
void BringInTheFoe(Guest g, GuestAddr stage) {
  // The centre is read once, so both places hang on the same view position: with it at 768.0 the
  // slot-8 fighter stands at 1408.0 and the foe at 1344.0.
  const int32_t centre = g.ref<PlayWork>(GetPlayWork(g)).centreX;
  if (const GuestAddr f =
          SpawnStageFighter(g, 8, 8, AddW(centre, kGuideX), kGuideZ, kPlacedLevel, 0)) {
    g.ref<GameObject>(f).body.facing = 1;
  }
  if (const GuestAddr foe = SpawnStageFighter(g, 9, StageType09::kFoeSlot, AddW(centre, kFoeX),
                                              kDropLaneZ, kScriptLevel, kFoeController, 1)) {
    GameObject& o = g.ref<GameObject>(foe);
    o.body.facing = 1;
    CreateAttachedDisplayKind0(g, foe);
    o.actor.gaugeFloorOn = 1;
    // An eighth of the gauge's maximum, read as a signed halfword and cut toward zero: a maximum
    // of 1000 gives a floor of 125.
    o.actor.gaugeFloor = int16_t(rex::ppc::DivS32(int16_t(o.actor.gaugeAMax), 8));
  }
  ScrollWindow& w = StageView(g, stage).slotCommandBlock.scroll;
  // States 3 and 4 of event 1 both measure against this target: state 3 goes on from 256.0 short
  // of it, state 4 only on an exact match.
  w.targetCentre = AddW(centre, kFoeViewLead);
  w.centreSpeed = kFoeViewSpeed;
}

}  // namespace

// --- Event 1 ------------------------------------------------------------------------------------

GuestAddr StageType09Task1::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  ConstructEventTask<StageType09Task1>(
      g, task, stage, rex::ClassTableAddress(g, kStageType09Task1Class), 1, true, false);
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  // Centre and half-width go in before the snap, so the view starts at 768.0 instead of scrolling
  // there.
  block.scroll.targetCentre = kOpeningCentre;
  block.scroll.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = kOpeningLeft;
  view.scrollRight = kOpeningRight;
  GameStateView(g).words[0] = 0;
  block.wordB = 47;
  block.commandCounter = 0;
  // State 0 tests this count for exactly 0 after each decrement, so the delay has to be positive.
  block.tickCountdown = kDropDelay;
  return task;
}

uint32_t StageType09Task1::Step(Guest g, GuestAddr task) {
  // Takes up the state asked for on the previous pass; it must come before the switch, which would
  // otherwise act on the old state.
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType09Task1& t = Of<StageType09Task1>(g, task);
  const GuestAddr stage = t.task.stage;
  Stage& s = StageView(g, stage);
  SlotCommandBlock& block = s.slotCommandBlock;
  ScrollWindow& w = block.scroll;
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  const GuestAddr window = StageTask::GetMessageWindow(g, task);
  // Writes only the pending word, so code after a call still belongs to the present state and the
  // new one starts on a later pass.
  auto next = [&] { t.task.step.pending = int16_t(t.task.step.current + 1); };
  switch (uint16_t(t.task.step.current)) {
    case 0:
      if (!CountdownEnds(block)) break;
      SpawnStageFighter(g, 15, 9, 0, 0, kPlacedLevel, 0);
      SpawnStageFighter(g, 15, 10, 0, kDropLaneZ, kPlacedLevel, 0);
      SpawnStageFighter(g, 15, 11, 0, kBackLaneZ, kPlacedLevel, 0);
      Give(g, stage, {11, 10, 9}, 7);
      Give(g, stage, {2, 1, 0}, 7);
      next();
      break;
    case 1:
      // The commands, the sound and the first message are all held back until the stage's fader
      // reports idle, then go out on one pass.
      if (s.stageFader.idle == 0) break;
      Give(g, stage, {2, 1, 0}, 8);
      GiveParameter(g, stage, {2, 1, 0}, 160);
      Give(g, stage, {11, 10, 9}, 9);
      TriggerSoundEffect(g, 495, 0);
      MessageWindow::PushMessage(g, window, 1);
      next();
      break;
    case 2:
      // Both are needed before the foe comes in: a result of 1 from slot 11, and a window that has
      // finished the message pushed by state 1.
      if (t.results[kTask1Slot11] != 1 || !MessageWindow::IsIdle(g, window)) break;
      BringInTheFoe(g, stage);
      next();
      break;
    case 3:
      // If the view stood at 768.0 when the foe came in, the target is 1280.0 and this opens once
      // the centre reaches 1024.0, half of the way.
      if (view.centreX < SubW(w.targetCentre, kNearCentre)) break;
      Give(g, stage, {11, 10, 9}, 10);
      SetSlotParameter(g, stage, 9, 20);
      SetSlotParameter(g, stage, 10, 32);
      SetSlotParameter(g, stage, 11, 24);
      TriggerSoundEffect(g, 525, 0);
      next();
      break;
    case 4:
      if (w.currentCentre != w.targetCentre) break;
      MessageWindow::PushMessage(g, window, 7);
      // Messages 8 to 10 depend on a player being found for character 1, so the window gets 7, 8,
      // 9, 10, 11 or just 7 and 11.
      if (FindPlayerUsingCharacter(g, 1) != 0) {
        for (uint32_t id : {8u, 9u, 10u}) MessageWindow::PushMessage(g, window, id);
      }
      MessageWindow::PushMessage(g, window, 11);
      next();
      break;
    case 5: {
      if (!MessageWindow::IsIdle(g, window)) break;
      // Slot 1 is preferred and slot 2 stands in for it; slot 0 is not tried.
      GuestAddr f = SlotFighter(g, 1);
      if (!f) f = SlotFighter(g, 2);
      if (!f) break;  // the view has nobody to go to: wait
      SetSlotCommand(g, stage, 8, 11);
      // The x is copied once, so the view heads for where the fighter stood on this pass even if
      // it walks on.
      w.targetCentre = g.ref<GameObject>(f).body.position[0];
      w.centreSpeed = kToPlayerSpeed;
      TriggerSoundEffect(g, 1188, 0);
      next();
      break;
    }
    case 6: {
      if (w.currentCentre != w.targetCentre) break;
      const GuestAddr foe = SlotFighter(g, StageType09::kFoeSlot);
      if (!foe) break;  // the foe joins the next event's view: wait for it
      GameStateView(g).stageEvent = 0;
      StageTask::ReleaseScrollParticipants(g, task);
      // The new limits come from the view's present edges: edges at 1000.0 and 2280.0 give limits
      // of 872.0 and 3304.0.
      view.scrollLeft = SubW(view.edgeLeft, kEndLeftMargin);
      view.scrollRight = AddW(view.edgeRight, kEndRightMargin);
      g.ref<GameObject>(foe).actor.areaFlags = 0;
      g.ref<GameObject>(foe).actor.secondRange = 1;
      block.commandCounter = 1;
      block.tickCountdown = 0;
      // This leads to state 7, which has no case, so later passes change nothing more in the
      // script.
      next();
      break;
    }
    default:
      break;
  }
  return 1;
}

// --- Event 2 ------------------------------------------------------------------------------------

uint32_t StageType09Task2::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType09Task2& t = Of<StageType09Task2>(g, task);
  const GuestAddr stage = t.task.stage;
  Stage& s = StageView(g, stage);
  SlotCommandBlock& block = s.slotCommandBlock;
  ScrollWindow& w = block.scroll;
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  GameState& gs = GameStateView(g);
  const GuestAddr window = StageTask::GetMessageWindow(g, task);
  const int32_t p0 = Principal0(g, stage);
  auto next = [&] { t.task.step.pending = int16_t(t.task.step.current + 1); };
  auto go = [&](int16_t state) { t.task.step.pending = state; };
  switch (uint16_t(t.task.step.current)) {
    case 0:
      // Holds the event's first orders until no fighter in slots 0 to 5 is busy.
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      view.scrollLeft = 0;
      view.scrollRight = kOpenRight;
      if (const GuestAddr f =
              SpawnStageFighter(g, 8, 8, AddW(view.centreX, kSecondGuideX), 0, kPlacedLevel, 0)) {
        g.ref<GameObject>(f).body.facing = 1;
      }
      SetSlotCommand(g, stage, StageType09::kFoeSlot, 12);
      next();
      break;
    case 1:
      if (t.results[kTask2Slot7] != 1) break;
      Give(g, stage, {2, 1, p0, 0}, 16);
      w.targetHalfWidth = 0;
      block.tickCountdown = kMusicPasses;
      next();
      break;
    case 2: {
      // The music level falls with the count: 112 times the per-pass step at first, one step on
      // the last fading pass. That pass takes the count from 1 to 0 and goes straight on to the
      // busy test; if fighters are still busy, later passes find 0 and leave the level alone.
      const int32_t n = block.tickCountdown;
      if (n > 0) {
        SetMusicLevel(g, MulS(float(n), g.ref<be<float>>(kStageMusicLevelPerPass)));
        block.tickCountdown = n - 1;
        if (n - 1 > 0) break;
      }
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), kBannerKind);
      next();
      break;
    }
    case 3:
      if (s.banner.state.current != kBannerIdle) break;
      RequestResourceSetFiles(g, int8_t(gs.nextStageType));
      // The script splits here: the join branch takes states 4 to 8, and any other next stage type
      // takes states 9 and 10.
      if (gs.nextStageType == kJoinBranch) {
        // The first principal is brought in only if its slot is empty, 128.0 outside the view's
        // left edge; otherwise the spawn and its sound are both skipped.
        if (!SlotFighter(g, uint32_t(p0))) {
          SpawnStageFighter(g, 1, p0, SubW(view.edgeLeft, kJoinX), kDropLaneZ, kScriptLevel,
                            kJoinController);
          TriggerSoundEffect(g, 992, 0);
        }
        go(4);
      } else {
        Give(g, stage, {2, 1}, 23);
        go(9);
      }
      break;
    case 4:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      RequestMusicTrack(g, 1, 0);
      Give(g, stage, {2, 1}, 20);
      next();
      break;
    case 5:
      if (!MessageWindow::IsIdle(g, window)) break;
      SpawnStageFighter(g, 44, 9, 0, kDropLaneZ, kDropLevel, kDropController);
      SpawnStageFighter(g, 44, 10, 0, 0, kDropLevel, kDropController);
      SpawnStageFighter(g, 44, 11, 0, kBackLaneZ, kDropLevel, kDropController);
      // The target moves in stages and each parameter is taken from its value at that moment, so
      // the order of these lines matters. From 2000.0, it drops to 1744.0 here and slot 9 gets
      // 1712.0. State 6 gives the party 1744.0, raises the target to 1968.0 and gives slots 11 and
      // 10 2128.0. State 7 then gives the party 1968.0.
      w.targetCentre = SubW(w.targetCentre, kDropBack);
      SetSlotParameter(g, stage, 9, SubW(w.targetCentre, kDropAhead));
      SetSlotCommand(g, stage, 9, 19);
      next();
      break;
    case 6: {
      // The first drop has landed and stands: the party and the other two follow.
      const GuestAddr f = SlotFighter(g, 9);
      if (!f) break;
      const BodyRecord& b = g.ref<GameObject>(f).body;
      // The height is compared with the family word as a signed value, and a smaller one means
      // still in the air. The idle action is asked for as well, because a fighter that has just
      // landed may not be standing yet.
      if (b.position[1] < int32_t(uint32_t(b.familyWord))) break;
      if (rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber) !=
          stage_fighter::kIdleAction) {
        break;
      }
      GiveParameter(g, stage, {2, 1, p0, 0}, w.targetCentre);
      Give(g, stage, {2, 1, p0, 0}, 5);
      w.targetCentre = AddW(w.targetCentre, kPartyStep);
      GiveParameter(g, stage, {11, 10}, AddW(w.targetCentre, kPairAhead));
      Give(g, stage, {11, 10}, 19);
      next();
      break;
    }
    case 7:
      if (w.currentCentre != w.targetCentre) break;
      GiveParameter(g, stage, {2, 1, p0, 0}, w.targetCentre);
      Give(g, stage, {2, 1, p0, 0}, 5);
      Give(g, stage, {7, 8}, 18);
      TriggerSoundEffect(g, 1018, 0);
      next();
      break;
    case 8:
      // Both results must be below 0; either one at 0 or above keeps the event open.
      if (t.results[kTask2Slot8] >= 0 || t.results[kTask2Slot7] >= 0) break;
      gs.stageEvent = 0;
      StageTask::ReleaseScrollParticipants(g, task);
      view.scrollLeft = kOpeningLeft;
      view.scrollRight = AddW(view.edgeRight, kClosingRight);
      block.tickCountdown = 0;
      // A plain next() would lead into state 9, the start of the other branch.
      go(kFinished);
      break;
    case 9:
      if (!MessageWindow::IsIdle(g, window)) break;
      // The parameters differ by slot and are written before the shared command 17, so each slot
      // has its own value in place when the command is given.
      SetSlotParameter(g, stage, 0, 64);
      SetSlotParameter(g, stage, 1, 16);
      SetSlotParameter(g, stage, 2, 0);
      Give(g, stage, {2, 1, 0}, 17);
      block.tickCountdown = kEndPasses;
      next();
      break;
    case 10:
      // State 9 set the count to 96, so the stage ends on the 96th pass spent here.
      if (!CountdownEnds(block)) break;
      EndTheStage(g);
      next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 3 ------------------------------------------------------------------------------------

uint32_t StageType09Task3::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType09Task3& t = Of<StageType09Task3>(g, task);
  const GuestAddr stage = t.task.stage;
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  ScrollWindow& w = block.scroll;
  auto next = [&] { t.task.step.pending = int16_t(t.task.step.current + 1); };
  switch (uint16_t(t.task.step.current)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      g.ref<PlayWork>(GetPlayWork(g)).scrollRight = kOpenRight;
      Give(g, stage, {3, 2, 1, 0}, 21);
      // The walk is relative to the target already in the scroll window: one left at 3000.0
      // becomes 3384.0.
      w.targetCentre = AddW(w.targetCentre, kWalkOut);
      next();
      break;
    case 1:
      // Fighters and view must both be done, so the slower of the two decides when command 22 goes
      // out.
      if (FindFirstBusyFighterSlot0To5(g) != 0 || w.currentCentre != w.targetCentre) break;
      Give(g, stage, {2, 1}, 22);
      next();
      break;
    case 2:
      if (!MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task))) break;
      Give(g, stage, {3, 2, 1, 0}, 18);
      TriggerSoundEffect(g, 996, 0);
      block.tickCountdown = kEndDelay;
      next();
      break;
    case 3:
      block.tickCountdown = SubW(block.tickCountdown, 1);
      // Any count at or below 0 ends the wait, so unlike with CountdownEnds a starting value of 0
      // would end it on the first pass.
      if (block.tickCountdown > 0) break;
      EndTheStage(g);
      next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
