// The stage update: the world passes a frame with and without fast-forward, the toggle, the event
// task's end, the skip prompt's frames and modes, and the phases in which no world runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/input/input_globals.h"
#include "core/session/member_table.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"
#include "ui/panels/message_boxes.h"

namespace qf::test {
namespace {

constexpr uint32_t kFastForward = 0x800000;

class StageUpdateTest : public StageRoutineTest {
 protected:
  StageUpdateTest() {
    ConstructStage();
    // Past the last phase: the switch answers 1 at once and the world runs.
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase),
                   Stage::kPhases);
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::banner), &StageBanner::state),
                   StageBanner::kIdle);
  }
  // One frame; answers the number of world passes it ran.
  size_t Frame(uint32_t pressed = 0) {
    S().scene.padListeners[0].pad.pressed = pressed;
    slot_calls_.clear();
    Stage::Update(g(), stage_);
    return size_t(std::count(slot_calls_.begin(), slot_calls_.end(), Stage::kSlotRunSteps));
  }
  // The late updates (slot 5: the layers and their ground strips) the last frame ran.
  size_t LateUpdates() const {
    return size_t(
        std::count(slot_calls_.begin(), slot_calls_.end(), GamePlayScene::kSlotLateUpdate));
  }
  void Event(uint8_t n) { GS().stageEvent = n; }
  uint8_t FastForward() { return GS().effectsMuted; }
  int32_t PromptMode() { return S().skipPrompt.mode; }
};

TEST_F(StageUpdateTest, FastForwardRuns20PassesThen40FromThe180thFrame) {
  Event(1);
  EXPECT_EQ(Frame(), 1u);
  EXPECT_EQ(LateUpdates(), 1u);
  EXPECT_EQ(Frame(kFastForward), 20u);  // switched on
  EXPECT_EQ(LateUpdates(), 1u);         // once a frame, however many passes
  EXPECT_EQ(FastForward(), 1);
  for (int frame = 2; frame < 180; ++frame) ASSERT_EQ(Frame(), 20u) << frame;
  EXPECT_EQ(Frame(), 40u);  // the 180th
  EXPECT_EQ(LateUpdates(), 1u);
  EXPECT_EQ(int32_t(S().fastForwardFrames), 180);
  EXPECT_EQ(Frame(), 40u);
  EXPECT_EQ(int32_t(S().fastForwardFrames), 180);
  EXPECT_EQ(Frame(kFastForward), 1u);  // switched off
  EXPECT_EQ(FastForward(), 0);
}

TEST_F(StageUpdateTest, WithoutAnEventOrWithABannerOnePassClearsTheByte) {
  GS().effectsMuted = 1;
  EXPECT_EQ(Frame(), 1u);
  EXPECT_EQ(FastForward(), 0);
  Event(2);
  GS().effectsMuted = 1;
  StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::banner), &StageBanner::state),
                 0);  // a choice shows
  EXPECT_EQ(Frame(), 1u);
  EXPECT_EQ(FastForward(), 0);
}

TEST_F(StageUpdateTest, TheButtonDoesNothingAfterAGameOverOrWithoutAnEvent) {
  S().gameOverFlag = 1;
  Event(1);
  EXPECT_EQ(Frame(kFastForward), 1u);
  EXPECT_EQ(FastForward(), 0);
  S().gameOverFlag = 0;
  Event(0);
  EXPECT_EQ(Frame(kFastForward), 1u);
  EXPECT_EQ(FastForward(), 0);
}

TEST_F(StageUpdateTest, AFinishedEventTaskIsFreedAndAGameOverHoldsIt) {
  GuestAddr table = Alloc(12);
  GuestAddr run = NextFakeAddress(), finished = NextFakeAddress();
  int runs = 0;
  uint32_t done = 0;
  Fake(run, [&](rex::Guest) { ++runs; });
  Fake(finished, [&](rex::Guest t) { t.ctx.r3.u64 = done; });
  g().set_u32(table, run);
  g().set_u32(table + 4, finished);
  GuestAddr task = crt::OperatorNew(g(), sizeof(StageTask));
  g().set_u32(task, table);
  S().eventTask = task;
  Frame();
  EXPECT_EQ(runs, 1);
  S().gameOverFlag = 1;
  Frame();
  EXPECT_EQ(runs, 1);
  S().gameOverFlag = 0;
  done = 1;
  Frame();
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(uint32_t(S().eventTask), 0u);
  Frame();
  EXPECT_EQ(runs, 2);
}

TEST_F(StageUpdateTest, TheSkipPromptCountsOnlyIntroReadyFramesAndIsLostOnFastForward) {
  GuestAddr card = Alloc(sizeof(StageTitleCard));
  StateLatchInit(g(), rex::AddrOf(card, &StageTitleCard::state), 2);
  S().intro = card;
  Event(1);
  Frame();
  EXPECT_EQ(int32_t(S().skipPromptTimer), 300);  // the intro is not ready: nothing counted
  EXPECT_EQ(PromptMode(), 0);
  StateLatchInit(g(), rex::AddrOf(card, &StageTitleCard::state), StageTitleCard::kFinished);
  for (int frame = 1; frame < 300; ++frame) {
    Frame();
    ASSERT_EQ(PromptMode(), 1) << frame;
  }
  Frame();
  EXPECT_EQ(int32_t(S().skipPromptTimer), 0);
  EXPECT_EQ(PromptMode(), 0);
  // A new event offers it again; fast-forward takes it away at once.
  Event(0);
  Frame();
  Event(1);
  Frame();
  EXPECT_EQ(PromptMode(), 1);
  Frame(kFastForward);
  EXPECT_EQ(PromptMode(), 2);
  EXPECT_EQ(int32_t(S().skipPromptTimer), 0);
}

TEST_F(StageUpdateTest, PhasesBelow3RunNoWorld) {
  // Phase 2 held: its session wait taken out of the function table.
  runtime().RegisterFunction(AdvanceSceneStepUnlessSessionWaitAddress, nullptr);
  for (int16_t phase : {0, 2}) {
    SCOPED_TRACE(phase);
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase),
                   phase);
    // Phase 0 waits on the loader, phase 2 here on nothing.
    EXPECT_EQ(Frame(), 0u);
    EXPECT_EQ(LateUpdates(), 0u);
  }
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

TEST_F(StageUpdateTest, TheConnectionIsCheckedInPhases2To5And9To12Only) {
  // Every phase routine answers "done" at once; the warning's countdown only runs down when the
  // check runs (and stays above 0, so no warning shows).
  for (const StagePhaseRow& row : kStagePhases) FakeReturning(row.routine, 1);
  g().set_u8(kSyncFailedFlag, 1);  // the update is held: the check runs
  std::vector<int16_t> checked;
  for (int16_t phase = 0; phase < Stage::kPhases; ++phase) {
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase),
                   phase);
    g().set_u32(kConnectionWarningCountdown, 100);
    Frame();
    if (g().u32(kConnectionWarningCountdown) != 100) checked.push_back(phase);
  }
  EXPECT_EQ(checked, (std::vector<int16_t>{2, 3, 4, 5, 9, 10, 11, 12}));
  // Not held: no check at all.
  g().set_u8(kSyncFailedFlag, 0);
  StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase), 5);
  g().set_u32(kConnectionWarningCountdown, 100);
  Frame();
  EXPECT_EQ(g().u32(kConnectionWarningCountdown), 100u);
  // Held with the warning due: it shows, and without an online session the stage leaves through
  // the exit fade with code 8, which starts in the same frame.
  g().set_u8(kSyncFailedFlag, 1);
  g().set_u32(kConnectionWarningCountdown, 1);
  Frame();
  EXPECT_EQ(uint32_t(S().scene.base.exitCode), 8u);
  EXPECT_EQ(int16_t(S().scene.phase.current), 14);
}

TEST_F(StageUpdateTest, ALostSessionLeavesThroughTheSessionExitAndTellsTheSession) {
  for (const StagePhaseRow& row : kStagePhases) FakeReturning(row.routine, 1);
  // A session in state 5 whose one member plays on this console: no remote member is active, so
  // the session counts as lost; the service reports slot 11 as 1.
  const GuestAddr table = Alloc(4 * xsession::kServiceSlots), service = Alloc(4);
  const GuestAddr member = Alloc(4), member_table = Alloc(4 * xsession::kMemberSlots);
  g().set_u32(service, table);
  g().set_u32(member, member_table);
  auto answer = [&](GuestAddr in, uint32_t slot, uint32_t value) {
    const GuestAddr fake = NextFakeAddress();
    FakeReturning(fake, value);
    g().set_u32(in + 4 * slot, fake);
  };
  answer(table, xsession::kServiceState, 5);
  answer(table, xsession::kServiceMemberCount, 1);
  answer(table, xsession::kServiceMemberByIndex, member);
  answer(table, xsession::kServiceQuery11, 1);
  answer(table, xsession::kServiceGetProperty, 0);  // no status property to write back
  answer(member_table, xsession::kMemberOnThisConsole, 1);
  std::vector<uint32_t> slot18, slot7;
  const GuestAddr flag = NextFakeAddress(), operation7 = NextFakeAddress();
  Fake(flag, [&](rex::Guest t) { slot18.push_back(t.ctx.r4.u32); });
  Fake(operation7, [&](rex::Guest t) {
    slot7.push_back(t.ctx.r3.u32);
    t.ctx.r3.u64 = 0;
  });
  g().set_u32(member_table + 4 * xsession::kMemberSetReady, flag);
  g().set_u32(table + 4 * xsession::kServiceOperation7, operation7);
  g().set_u32(kSessionService, service);
  g().ref<SessionMemberTable>(kSessionMemberTable).cachedSlot11IsOne = 1;
  StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase), 5);
  g().set_u32(kConnectionWarningCountdown, 1);
  Frame();
  EXPECT_EQ(uint32_t(S().scene.base.exitCode), 7u);
  EXPECT_EQ(int16_t(S().scene.phase.pending), 13);
  EXPECT_EQ(slot18, (std::vector<uint32_t>{0}));  // the local member's flag cleared
  EXPECT_EQ(slot7, (std::vector<uint32_t>{service}));
  g().set_u32(kSessionService, 0);
}

}  // namespace
}  // namespace qf::test
