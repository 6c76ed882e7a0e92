// Stage type 5's two event scripts. Event 1 frames the view, waits for the fade-in, shows the
// first banner, brings the first group in and ends with an effect; event 2, one repetition of the
// wave loop, opens the view's range, plays an effect, shows the second banner, brings the next
// group in and ends with an effect again. Either takes the end route when the banner's choice has
// set GameState +944: it waits for the message window and ends the stage.
#include <array>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage_banner.h"
#include "stages/types_00_06/stage_type05.h"
#include "world/effects_c/hit_and_stage_effects.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::SubW;

namespace {

constexpr uint32_t kPlayers[] = {2, 1};  // in the order the scripts write them
constexpr uint32_t kControlSlot = 20;
constexpr uint32_t kSavedLow = 18, kSavedHigh = 19;  // PlayWork's first range during event 2
constexpr int32_t kOpenHigh = 0x70000000;            // 28672.0
constexpr int32_t kBannerWait = 64, kEffectWait = 48;
constexpr uint8_t kNextStageOnEnd = 6;

// Commands of type 11's interpreter that the scripts write.
constexpr int32_t kStart3 = 3, kBackToIdle = 4, kDropIn = 5, kFormation = 6, kLineUp = 7;
constexpr int32_t kStart88 = 8, kRefill = 9, kLines10 = 10, kLines11 = 11;

struct Script {
  Guest g;
  GuestAddr task;
  StageType05Task& t;
  GuestAddr stage;

  Stage& S() { return StageView(g, stage); }
  SlotCommandBlock& Block() { return S().slotCommandBlock; }
  void Players(int32_t command) {
    for (uint32_t slot : kPlayers) SetSlotCommand(g, stage, int32_t(slot), command);
  }
  void Enemies(int32_t command) {
    for (uint32_t slot = 16; slot >= StageType05::kFirstEnemySlot; --slot) {
      SetSlotCommand(g, stage, int32_t(slot), command);
    }
  }
  void Next() { t.task.step.pending = int16_t(t.task.step.current + 1); }
  // The stage frees a finished task without a destructor: the effect's handle is released in the
  // step that asks for the final state.
  void Finish(int16_t final) {
    HandleRelease(g, AddrOf(task, &StageType05Task::effect), 0);
    t.task.step.pending = final;
  }
  // One tick of the scripts' countdown; true when it has reached exactly 0.
  bool CountdownHitsZero() {
    be<int32_t>& c = Block().tickCountdown;
    c = SubW(c, 1);
    return c == 0;
  }
  bool WindowIdle() { return MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task)) != 0; }
  bool BannerDone() {
    return g.ref<StageBanner>(StageTask::GetStageBanner(g, task)).state.current ==
           StageBanner::kIdle;
  }
  bool EffectGone() { return HandleGet(g, AddrOf(task, &StageType05Task::effect)) == 0; }
  void StartEffect(GuestAddr effect) {
    HandleRelease(g, AddrOf(task, &StageType05Task::effect), effect);
  }
  void EndEffect() {
    SetSlotParameter(g, stage, int32_t(kControlSlot), 0);
    SetSlotCommand(g, stage, int32_t(kControlSlot), kDropIn);
    StartEffect(CreateEffectC28(g));
  }
  bool Settled(const be<int32_t>& result) { return result < 0 || result == 1; }
  // The end route's last state: at exactly 0 the stage ends and the next stage is chosen.
  void EndRoute(int16_t final) {
    if (!WindowIdle() || !CountdownHitsZero()) return;
    GameState& gs = GameStateView(g);
    gs.nextStageType = kNextStageOnEnd;
    gs.scriptByte945 = -1;
    Finish(final);
  }
  // The banner's choice set: the end route with the players' lines.
  bool TakeEndRoute(int32_t lines, int16_t route) {
    if (GameStateView(g).nextStageType == 0) return false;
    Block().tickCountdown = kBannerWait;
    Players(lines);
    t.task.step.pending = route;
    return true;
  }
};

}  // namespace

uint32_t StageType05Task1::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType05Task& t = g.ref<StageType05Task>(task);
  Script s{g, task, t, t.task.stage};
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  ScrollWindow& w = s.Block().scroll;
  switch (uint16_t(t.task.step.current)) {
    case 0:
      StageTask::CaptureScrollParticipants(g, task);
      w.targetCentre = DivS32(AddW(view.scrollLeft, view.scrollRight), 2);
      w.targetHalfWidth = 0;
      StageTask::SnapScrollWindow(g, task);
      s.Players(kDropIn);
      s.Block().tickCountdown = kBannerWait;
      s.Next();
      break;
    case 1:
      if (!s.S().stageFader.idle || !s.CountdownHitsZero()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 0);
      s.Next();
      break;
    case 2:
      if (!s.BannerDone()) break;
      if (s.TakeEndRoute(kLines10, 6)) break;
      StageType05::SpawnWave(g, t.wave);
      s.Enemies(kFormation);
      s.Next();
      break;
    case 3:
      for (const auto& r : t.enemyResults) {
        if (!s.Settled(r)) return 1;
      }
      s.Enemies(kRefill);
      s.Players(kRefill);
      s.Next();
      break;
    case 4:
      s.Players(kStart3);
      s.EndEffect();
      s.Next();
      break;
    case 5:
      if (!s.EffectGone()) break;
      StageTask::ReleaseScrollParticipants(g, task);
      GameStateView(g).stageEvent = 0;
      s.Finish(kFinished);
      break;
    case 6:
      s.EndRoute(kFinished);
      break;
    default:
      break;
  }
  return 1;
}

uint32_t StageType05Task2::Step(Guest g, GuestAddr task) {
  StateLatchCommit(g, AddrOf(task, &StageTask::step));
  StageType05Task& t = g.ref<StageType05Task>(task);
  Script s{g, task, t, t.task.stage};
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  SlotCommandBlock& block = s.Block();
  switch (uint16_t(t.task.step.current)) {
    case 0:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      block.parameters[kSavedLow] = int32_t(view.scrollLeft);
      block.parameters[kSavedHigh] = int32_t(view.scrollRight);
      view.scrollLeft = 0;
      view.scrollRight = kOpenHigh;
      block.commandCounter = 0;
      for (uint32_t slot : kPlayers) SetSlotParameter(g, s.stage, int32_t(slot), 0);
      s.Players(kLineUp);
      block.tickCountdown = kEffectWait;
      block.wordB = 0;
      s.StartEffect(CreateEffectC29(g));
      s.Next();
      break;
    case 1:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      block.tickCountdown = SubW(block.tickCountdown, 1);
      if (block.tickCountdown > 0) break;
      block.tickCountdown = 0;
      if (!s.EffectGone()) break;
      SetSlotCommand(g, s.stage, int32_t(kControlSlot), 0);
      s.Players(kStart88);
      block.tickCountdown = kBannerWait;
      s.Next();
      break;
    case 2:
      if (!s.WindowIdle() || !s.CountdownHitsZero()) break;
      s.Players(kBackToIdle);
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 1);
      s.Next();
      break;
    case 3:
      if (!s.BannerDone()) break;
      if (s.TakeEndRoute(kLines11, 7)) break;
      StageType05::SpawnWave(g, t.wave);
      s.Enemies(kFormation);
      s.Players(kFormation);
      block.scroll.targetCentre =
          DivS32(AddW(block.parameters[kSavedLow], block.parameters[kSavedHigh]), 2);
      s.Next();
      break;
    case 4:
      if (FindFirstBusyFighterSlot0To5(g) != 0) break;
      for (uint32_t k = 0; k < 3; ++k) {
        if (!s.Settled(t.enemyResults[k])) return 1;
      }
      s.Enemies(kRefill);
      s.Players(kRefill);
      s.Next();
      break;
    case 5:
      s.EndEffect();
      s.Next();
      break;
    case 6:
      if (!s.EffectGone()) break;
      StageTask::ReleaseScrollParticipants(g, task);
      GameStateView(g).stageEvent = 0;
      view.scrollLeft = int32_t(block.parameters[kSavedLow]);
      view.scrollRight = int32_t(block.parameters[kSavedHigh]);
      s.Finish(kFinished);
      break;
    case 7:
      s.EndRoute(kFinished);
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
