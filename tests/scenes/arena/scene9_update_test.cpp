// Scene 9's update: the phase rows, the session watch by phase, fast-forward's steps per frame,
// the early stop, the toggle's guards and the result blend; and the start phases.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/files/async_file_loader.h"
#include "core/files/unpack_workers.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/session/session_service.h"
#include "platform/net/xsession.h"
#include "rex/ppc/numeric.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/arena_fixture.h"
#include "ui/panels/message_boxes.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// The phase routines by phase, as the phase table gives them.
constexpr GuestAddr kPhaseRoutines[14] = {
    0x824E96B0, 0x824F57C8, 0x8243EA60, 0x824E9740, 0x824E99A0, 0x824E9A18, 0x824EA1A0,
    0x824EA2C0, 0x824EB2F8, 0x824EA3A8, 0x824EC4B0, 0x824EA4F0, 0x824E9A98, 0x824E9B90};

class Scene9UpdateTest : public ArenaTest {
 protected:
  Scene9UpdateTest() {
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(addr::kCoordHigh, 1.0f);
    Build();
    UseRecordingTable();
    for (int16_t p = 0; p < 14; ++p) {
      Fake(kPhaseRoutines[p], [this, p](Guest g) {
        phases_run_.push_back(p);
        g.ctx.r3.u64 = 1;
      });
    }
    S9().matchClock.count = 100000;
    S9().matchClock.total = 100000;
  }
  // One frame in phase `p` (already entered).
  uint32_t Frame(int16_t p) {
    EnterPhase(p, false);
    const uint32_t before = State().stageFrames;
    Scene9::Update(g(), scene_);
    return State().stageFrames - before;  // the simulation steps run
  }
  void PressBack() {
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 0);
    S9().sceneListeners[0].pad.pressed = 0x800000;
  }
  std::vector<int16_t> phases_run_;
};

TEST_F(Scene9UpdateTest, ThePhaseMachineRunsTheRowOfTheLatchAndNothingAbove13) {
  for (int16_t p = 0; p < 14; ++p) {
    phases_run_.clear();
    EnterPhase(p, false);
    EXPECT_EQ(Scene9::RunState(g(), scene_), 1u);
    EXPECT_EQ(phases_run_, std::vector<int16_t>{p});
  }
  phases_run_.clear();
  EnterPhase(14, false);
  EXPECT_EQ(Scene9::RunState(g(), scene_), 1u);
  EXPECT_TRUE(phases_run_.empty());
  // A phase nothing answers ends the frame's phase work instead of spinning.
  runtime().RegisterFunction(kPhaseRoutines[1], nullptr);
  EnterPhase(1, false);
  EXPECT_EQ(Scene9::RunState(g(), scene_), 1u);
}

TEST_F(Scene9UpdateTest, TheSessionIsWatchedFromPhase4To11Only) {
  g().set_u8(kSyncFailedFlag, 1);  // the update is held: the session counts as lost
  for (int16_t p = 0; p < 15; ++p) {
    SCOPED_TRACE(p);
    S9().base.base.exitCode = 0;
    Frame(p);
    const bool watched = p >= 4;
    const bool left = watched && p != 12 && p != 13;
    EXPECT_EQ(uint32_t(S9().base.base.exitCode), left ? 5u : 0u);
    g().set_u8(kSyncFailedFlag, 1);
  }
}

TEST_F(Scene9UpdateTest, ALostSessionServiceWaitsForTheConnectionWarning) {
  // A session in state 0 counts as lost; in session mode one the go-ahead is the connection
  // warning, shown once its countdown runs out.
  const GuestAddr table = Alloc(4 * xsession::kServiceSlots), service = Alloc(4);
  const GuestAddr state = NextFakeAddress();
  FakeReturning(state, 0);
  g().set_u32(table + 4 * xsession::kServiceState, state);
  g().set_u32(service, table);
  g().set_u32(kSessionService, service);
  g().set_u32(kSessionModeWord, 1);
  g().set_u32(kConnectionWarningCountdown, 2);
  Frame(6);
  EXPECT_EQ(uint32_t(S9().base.base.exitCode), 5u);
  EXPECT_EQ(g().u32(kConnectionWarningCountdown), 1u);
  EXPECT_EQ(Pending(), 6);  // the warning is not shown yet
  Frame(6);
  EXPECT_EQ(Pending(), 12);
  g().set_u32(kSessionService, 0);
}

TEST_F(Scene9UpdateTest, FastForwardRuns20To160StepsByItsAge) {
  struct Case {
    uint32_t framesBefore;
    uint32_t steps;
    uint32_t framesAfter;
  };
  const Case cases[] = {{0, 20, 1},     {178, 20, 179}, {179, 40, 180},  {358, 40, 359},
                        {359, 80, 360}, {598, 80, 599}, {599, 160, 600}, {600, 160, 600}};
  // The late update (slot 5, the layers and their ground strips) runs once a frame however many
  // steps the frame runs, and not at all in a frame without steps.
  const auto late_updates = [&] {
    const std::vector<uint32_t> slots = SceneSlots();
    return std::count(slots.begin(), slots.end(), GamePlayScene::kSlotLateUpdate);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.framesBefore);
    State().effectsMuted = 1;
    S9().fastForwardFrames = c.framesBefore;
    scene_calls_.clear();
    EXPECT_EQ(Frame(8), c.steps);
    EXPECT_EQ(late_updates(), 1);
    EXPECT_EQ(uint32_t(S9().fastForwardFrames), c.framesAfter);
    EXPECT_EQ(State().effectsMuted, 1);  // all steps run: the byte stays
  }
  State().effectsMuted = 0;
  scene_calls_.clear();
  EXPECT_EQ(Frame(8), 1u);
  EXPECT_EQ(late_updates(), 1);
  scene_calls_.clear();
  EXPECT_EQ(Frame(4), 0u);  // no world below phase 5
  EXPECT_EQ(late_updates(), 0);
}

TEST_F(Scene9UpdateTest, TheClockRunningOutStopsTheStepsAndEndsFastForward) {
  State().effectsMuted = 1;
  S9().matchClock.count = 5;
  EXPECT_EQ(Frame(8), 5u);
  EXPECT_EQ(S9().matchClock.count, 0);
  EXPECT_EQ(State().arenaClock, 0u);
  EXPECT_EQ(State().effectsMuted, 0);
  EXPECT_EQ(S9().fastForwardUsed, 1);
  // An event started stops the loop too; without fast-forward nothing is remembered.
  S9().fastForwardUsed = 0;
  S9().matchClock.count = 50;
  State().stageEvent = 2;
  EXPECT_EQ(Frame(8), 1u);
  EXPECT_EQ(S9().fastForwardUsed, 0);
  EXPECT_EQ(S9().matchClock.count, 50);  // the clock stands while an event runs
}

TEST_F(Scene9UpdateTest, BackTogglesFastForwardOnlyWithoutAHumanInPlay) {
  PressBack();
  EXPECT_EQ(Frame(8), 20u);  // switched on, and this frame already runs fast
  EXPECT_EQ(State().effectsMuted, 1);
  EXPECT_EQ(uint32_t(S9().fastForwardFrames), 1u);
  EXPECT_EQ(S9().skipPrompt.mode, 2);
  EXPECT_EQ(Frame(8), 1u);  // pressed again: off
  EXPECT_EQ(State().effectsMuted, 0);
  EXPECT_EQ(S9().skipPrompt.mode, 1);
  // A participant played from a pad (no controller) in play: BACK does nothing, no prompt.
  Participant(0);
  EXPECT_EQ(Frame(8), 1u);
  EXPECT_EQ(State().effectsMuted, 0);
  EXPECT_EQ(S9().skipPrompt.mode, 0);
}

TEST_F(Scene9UpdateTest, AFadeOutRequestedThisFrameStillRunsItsSteps) {
  Fake(kPhaseRoutines[8], [this](Guest g) {
    Phase().pending = 12;
    g.ctx.r3.u64 = 0;
  });
  EXPECT_EQ(Frame(8), 1u);
  EXPECT_EQ(Phase().current, 12);
}

TEST_F(Scene9UpdateTest, TheBlendWithATotalOf0UsesTheConstantRatio) {
  S9().blendActive = 1;
  S9().formationCentreX = Fixed16(300);
  S9().blendStartX = Fixed16(100);
  S9().base.sceneTimer.count = 0;
  S9().base.sceneTimer.total = 0;
  PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
  Frame(8);
  ASSERT_GE(w.count, 1);
  EXPECT_EQ(int32_t(w.x[w.count - 1]), Fixed16(300));  // ratio 0: all the way to the centre
  // Half the countdown left: half-way between the start and the centre.
  S9().base.sceneTimer.count = 45;  // read before the step ticks the timer
  S9().base.sceneTimer.total = 90;
  Frame(8);
  EXPECT_EQ(int32_t(w.x[w.count - 1]), Fixed16(200));
}

TEST_F(Scene9UpdateTest, TheOverlayFadesInByTheRampAndOutWinsOverIn) {
  image().F32(addr::kFloat8200F544, 0.5f);
  image().F32(addr::kFloat82000D98, 0.25f);
  S9().overlay.header.colour[3] = 0.0f;
  Frame(8);
  EXPECT_EQ(float(S9().overlay.header.colour[3]), 0.0f);  // neither flag: unchanged
  S9().overlayFadeIn = 1;
  Frame(8);
  EXPECT_EQ(float(S9().overlay.header.colour[3]), 0.25f);
  Frame(8);
  EXPECT_EQ(float(S9().overlay.header.colour[3]), 0.375f);
  S9().overlayFadeOut = 1;
  Frame(8);
  EXPECT_EQ(float(S9().overlay.header.colour[3]), 0.1875f);
}

// --- Start phases -------------------------------------------------------------------------------

class Scene9StartTest : public ArenaTest {
 protected:
  Scene9StartTest() { Build(); }
};

TEST_F(Scene9StartTest, TheCancelPhaseWaitsForTheLoadersFlag) {
  EnterPhase(0);
  const uint32_t answer = ScenePhaseCancelLoads(g(), scene_);
  EXPECT_EQ(State().stageEvent, 1);
  EXPECT_EQ(S9().base.hud.active, 0);
  EXPECT_EQ(answer, FileLoaderGetFlagA(g()) ? 0u : 1u);
  EXPECT_EQ(Pending(), answer ? 0 : 1);
}

TEST_F(Scene9StartTest, TheSetUpTimesTheMatchAndOpensTheRulesText) {
  UseRecordingTable();
  FakeReturning(LayerProjection::ApplyStageParametersAddress, 0);
  image().F32(addr::kCoordLow, 0.0f);
  image().F32(addr::kCoordHigh, 1.0f);
  image().F32(0x8201E0FC, 21.5f);
  // The language pack: items 48 and 49 at their directory offsets.
  const GuestAddr pack = Alloc(32 * 52);
  g().set_u32(pack + 32 * 49, 0x400);
  g().set_u32(pack + 32 * 50, 0x500);
  const GuestAddr request = Alloc(sizeof(LoadRequest));
  g().ref<LoadRequest>(request).data = pack;
  Pack().languagePack = request;
  struct Case {
    bool score;
    uint8_t minutes;
    GuestAddr text;
  };
  for (const Case& c : {Case{true, 3, pack + 0x400}, Case{false, 0, pack + 0x500}}) {
    SCOPED_TRACE(c.score);
    Mode(c.score ? 1 : 0);
    State().profile.option0 = c.score ? 1 : 0;
    State().profile.levelSelector = 2;
    image().U8(kLevelSelectorTable + 2, c.minutes);
    EnterPhase(3);
    EXPECT_EQ(Scene9::PhaseSetUpStage(g(), scene_), 0u);
    EXPECT_EQ(Pending(), 4);
    EXPECT_EQ(S9().matchClock.count, 3600 * c.minutes);
    EXPECT_EQ(S9().matchClock.total, 3600 * c.minutes);
    EXPECT_EQ(State().arenaClock, 3600u * c.minutes);
    const MessageWindow& w = S9().messageWindow;
    EXPECT_EQ(uint32_t(w.textBlock), c.text);
    EXPECT_EQ(w.useBackdrop, 0);
    EXPECT_EQ(w.markerEnabled, 0);
    EXPECT_EQ(float(w.textOffset.y), 21.5f);
    EXPECT_EQ(w.centreVertically, 1);
    EXPECT_EQ(uint32_t(S9().overlay.header.layer), 7u);
    EXPECT_EQ(float(S9().overlay.header.colour[3]), 0.0f);
    EXPECT_EQ(S9().overlayVisible, 0);
  }
  // A language pack that ends before the rules text's entry: the window gets no text block.
  g().ref<LoadRequest>(request).data = Alloc(32 * 50);
  EnterPhase(3);
  EXPECT_EQ(Scene9::PhaseSetUpStage(g(), scene_), 0u);
  EXPECT_EQ(uint32_t(S9().messageWindow.textBlock), 0u);
  EXPECT_TRUE(logs().Contains("entry 50 is not read: its directory entry lies past the end"));
}

TEST_F(Scene9StartTest, TheWorkersPhaseMarksTheCacheBusyOnEntryThenWaitsForIdleWorkers) {
  auto set_idle = [&](uint32_t job, uint8_t idle) {
    g().set_u8(rex::AddrOf(UnpackJobAt(job), &UnpackJob::idle), idle);
  };
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) set_idle(j, 1);
  // Entry: the cache marked busy (the workers' idle bytes cleared), the frame ended, no request.
  EnterPhase(1);
  EXPECT_EQ(AdvanceSceneStateWhenWorkersIdle(g(), scene_), 1u);
  EXPECT_EQ(g().u8(kNamedBufferCacheBusy), 1);
  EXPECT_EQ(UnpackWorkersIdle(g()), 0u);
  EXPECT_EQ(Pending(), 1);
  // Later frames: one worker still busy holds the phase; all idle asks for the next.
  EnterPhase(1, false);
  for (uint32_t j = 0; j + 1 < kUnpackWorkerCount; ++j) set_idle(j, 1);
  EXPECT_EQ(AdvanceSceneStateWhenWorkersIdle(g(), scene_), 1u);
  EXPECT_EQ(Pending(), 1);
  set_idle(kUnpackWorkerCount - 1, 1);
  EXPECT_EQ(AdvanceSceneStateWhenWorkersIdle(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 2);
}

TEST_F(Scene9StartTest, TheBarrierPassesAtOnceOffline) {
  EnterPhase(4);
  EXPECT_EQ(AdvanceSceneStepUnlessSessionWait(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 5);
}

}  // namespace
}  // namespace qf::test
