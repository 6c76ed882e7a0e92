// The stage's phases from the fade-in to the exit fade, run through the phase switch: entries,
// waits, the stage end's bookkeeping and endings, the game-over timings, the dialogs and the exit
// fade's lengths.
#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/handles/handle.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/system/award_queue.h"
#include "core/system/user_signin.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/stage.h"
#include "tests/scenes/support/stage_routine_fixture.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

// Drives single phases: a test seeds image tables and game state, picks a phase with Enter, calls
// Run once per frame, and reads the outcome from Pending, Exit and the queues. Run does not
// advance the scene timer, so tests that depend on time must call Tick between runs.
class StagePhaseTest : public StageRoutineTest {
 protected:
  static constexpr float kLow = 0.0f, kHigh = 1.0f;

  StagePhaseTest() {
    image().F32(addr::kCoordLow, kLow);
    image().F32(addr::kCoordHigh, kHigh);
    // Awards reads the sentinel out of this list, so the list has to be built before a phase or a
    // test touches the queue.
    ListConstruct(g(), kAwardPendingList);
    image().U32(kSignedInMask, 1u);
    image().U32(kActivePadWord, 0);
    S().scene.sceneTimer.table = addr::kDefaultCallbackTable;
    // Fighter binds objects to these slot handles, so they must be set up first.
    InitGameStateSlotHandles(g(), GetGameState(g()));
    Choose(-1, -1, -1);
  }
  // Initialising the latch, rather than only setting a pending number, makes the next commit
  // report the phase as entered, even when the same phase ran just before.
  void Enter(int16_t phase) {
    StateLatchInit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase),
                   phase);
  }
  // Answers 1 while the phase holds, and 0 once it has asked for the next one, whose number is
  // then in Pending.
  uint32_t Run() { return Stage::RunPhase(g(), stage_); }
  int16_t Pending() { return S().scene.phase.pending; }
  uint32_t Exit() { return S().scene.base.exitCode; }
  void Tick() {
    TimedCallbackSlot::Invoke(
        g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::sceneTimer));
  }
  // Walks from the node after the sentinel until it comes back round to it, so an empty queue
  // gives an empty vector.
  std::vector<uint32_t> Awards() {
    std::vector<uint32_t> ids;
    GuestAddr sentinel = g().ref<ListObject>(kAwardPendingList).sentinel;
    for (GuestAddr n = g().ref<AwardNode>(sentinel).next; n != sentinel;
         n = g().ref<AwardNode>(n).next) {
      ids.push_back(g().ref<AwardNode>(n).pair.id);
    }
    return ids;
  }
  // The stage asks its class for the type through this slot, so changing the answer changes the
  // stage type without building another class.
  void Type(int32_t type) { answers_[GamePlayScene::kSlotGetStageType] = uint64_t(type); }
  ProgressData& Progress() { return g().ref<ProgressData>(GetProgressData(g())); }
  PlayerSetup& Players() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }
  // A bare fighter in `slot` whose carried counter is `counter`.
  GuestAddr Fighter(uint32_t slot, int16_t counter) {
    GuestAddr f = Alloc(sizeof(GameObject));
    g().ref<GameObject>(f).actor.slot = uint8_t(slot);
    g().ref<GameObject>(f).actor.carriedCounter = uint16_t(counter);
    // Despite its name, this call points the slot's handle at the new fighter, which is how the
    // stage finds it.
    HandleRelease(g(), GameStateSlotHandle(slot), f);
    return f;
  }
};

TEST_F(StagePhaseTest, FadeInQueuesTheSignInAwardForThreeTypesAndGoesOn) {
  for (int32_t type : {5, 11, 28, 4}) {
    SCOPED_TRACE(type);
    // The queue outlives each pass of the loop, and the check compares the whole list, so awards
    // of the previous type must go first.
    AwardQueueClear(g());
    Type(type);
    S().stageFader.colour[3] = 1.0f;  // covered
    Enter(3);
    EXPECT_EQ(Run(), 0u);  // no screen fader: finished at once
    EXPECT_EQ(Pending(), 4);
    EXPECT_EQ(Awards(), type == 4 ? std::vector<uint32_t>{} : std::vector<uint32_t>{1});
    EXPECT_EQ(S().stageFader.idle, 0);  // the stage's cover fades out over 60 frames
  }
  // With the screen faders up, the 8-frame fade holds the phase.
  ScreenFadersCreate(g());
  Enter(3);
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(Pending(), 3);
}

TEST_F(StagePhaseTest, TitleAndPlayLeaveThroughTheMenuWithExitCode2) {
  for (int16_t phase : {4, 5}) {
    SCOPED_TRACE(phase);
    S().scene.hud.result = 2;
    S().scene.hud.active = 0;
    // A negative value here would end play by itself; with 0 only the Hud's result can cause the
    // exit.
    GameStateView(g()).scriptByte945 = 0;
    Enter(phase);
    EXPECT_EQ(Run(), 0u);
    EXPECT_EQ(Pending(), 14);
    EXPECT_EQ(Exit(), 2u);
    EXPECT_EQ(S().scene.hud.active, phase == 4 ? 1 : 0);  // the title phase shows the Hud
  }
}

TEST_F(StagePhaseTest, TitleWaitsForTheIntroToFinish) {
  GuestAddr card = Alloc(sizeof(StageTitleCard));
  S().intro = card;
  // State 2 is not kFinished, so the phase keeps answering 1. The next run, without a new Enter,
  // shows that the card is polled on later frames too.
  StateLatchInit(g(), rex::AddrOf(card, &StageTitleCard::state), 2);
  Enter(4);
  EXPECT_EQ(Run(), 1u);
  StateLatchInit(g(), rex::AddrOf(card, &StageTitleCard::state), StageTitleCard::kFinished);
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(Pending(), 5);
  S().intro = 0;  // no intro at all: nothing to wait for
  Enter(4);
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(Pending(), 5);
}

TEST_F(StagePhaseTest, PlayRunsUntilTheResultTurnsNegativeThenRecordsOnce) {
  Type(7);
  // Progress bit 33 lands in word 33 / 32 = 1 as bit 33 % 32 = 1, so kindBits[1] becomes 1 << 1 =
  // 2. The -1 in the second table marks no bit.
  image().U8(kStageProgressBitsA + 7, 33);
  image().U8(kStageProgressBitsB + 7, uint8_t(-1));
  image().U8(kStageEndsStory + 7, 1);
  GameStateView(g()).scriptByte945 = 0;
  Enter(5);
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(uint32_t(S().clearState), 1u);
  Choose(-1, 2, -1);
  // Saving a player's record adds 10 to the carried counter, so 5 becomes 15.
  GuestAddr player = Fighter(1, 5);
  GameStateView(g()).scriptByte945 = -1;
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(Pending(), 14);
  EXPECT_EQ(Exit(), 4u);
  EXPECT_EQ(uint32_t(S().clearState), 2u);
  EXPECT_EQ(uint32_t(Progress().kindBits[1]), 2u);  // bit 33
  EXPECT_EQ(uint32_t(Progress().bitsA), 0u);
  EXPECT_EQ(int16_t(g().ref<GameObject>(player).actor.carriedCounter), 15);  // its record saved
  // A second run finds the bookkeeping done.
  EXPECT_EQ(Run(), 0u);
  // A repeated save would have made this 25.
  EXPECT_EQ(int16_t(g().ref<GameObject>(player).actor.carriedCounter), 15);
}

TEST_F(StagePhaseTest, ResultMinus3CopiesThePlayersRecordsWhateverTheClearState) {
  // The constructor left both slots unchosen, yet both records are expected in the progress data:
  // the copy for -3 does not depend on a choice.
  GameStateView(g()).slotRecords[1].level = 21;
  GameStateView(g()).slotRecords[2].level = 22;
  GameStateView(g()).scriptByte945 = -3;
  Enter(5);
  // RunPlayPhase is called directly here, past RunPhase, so the test has to commit the latch
  // itself.
  StateLatchCommit(g(), rex::AddrOf(rex::AddrOf(stage_, &Stage::scene), &GamePlayScene::phase));
  S().scene.phase.changed = 0;  // not entered: clearState stays 2
  S().clearState = 2;
  EXPECT_EQ(Stage::RunPlayPhase(g(), stage_), 0u);
  EXPECT_EQ(Progress().tail.records[1].level, 21);
  EXPECT_EQ(Progress().tail.records[2].level, 22);
  EXPECT_EQ(uint32_t(S().clearState), 4u);
  EXPECT_EQ(Pending(), 14);
}

TEST_F(StagePhaseTest, TheLastStagesChooseTheEndingBySignAndMarkIt) {
  struct Case {
    int32_t type;
    int16_t counter1, counter2;
    uint8_t ending;  // 9: left as it was
  };
  // For types 64 and 62 the sign of the two counters' sum decides, and zero counts as not
  // negative: 3 + -3 = 0 gives ending 2, 3 + -4 = -1 gives 3. Type 65 gets ending 4 even with -9,
  // and type 60 sets none.
  const Case cases[] = {{54, 0, 0, 0},  {56, 0, 0, 1},  {64, 3, -3, 2}, {64, 3, -4, 3},
                        {65, -9, 0, 4}, {62, 10, 0, 5}, {62, 0, -1, 6}, {60, -5, 0, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    Type(c.type);
    image().U8(kStageEndsGame + uint32_t(c.type), 1);
    // Endings add their bits to this word, so the last case's bit would spoil the exact comparison
    // below.
    Progress().bitsB = 0;
    Players().endingNumber = 9;
    Fighter(1, int16_t(c.counter1 - 10));  // saving adds 10
    Fighter(2, int16_t(c.counter2 - 10));
    // Both slots must be chosen for both counters to get their 10: in the third case -7 becomes 3
    // and -13 becomes -3.
    Choose(-1, 1, 1);
    GameStateView(g()).scriptByte945 = -1;
    Enter(5);
    EXPECT_EQ(Run(), 0u);
    EXPECT_EQ(Exit(), 3u);
    EXPECT_EQ(Players().endingNumber, c.ending);
    // The stale number 9 lies outside the endings and marks nothing.
    EXPECT_EQ(uint32_t(Progress().bitsB), c.ending < 7 ? 1u << c.ending : 0u);
  }
}

TEST_F(StagePhaseTest, TheGameEndQueuesItsAwards) {
  Type(54);
  image().U8(kStageEndsGame + 54, 1);
  GameStateView(g()).scriptByte945 = -1;
  struct Case {
    uint32_t bits;
    int8_t difficulty;
    uint8_t credits;
    std::vector<uint32_t> awards;
  };
  // Award 8 comes in each case. Award 10 needs all seven ending bits: 0x7E with bit 0 added is
  // 0x7F. Award 9 needs both difficulty and credits: 2 with 3 credits earns it, 2 with 2 credits
  // or 0 with 3 does not.
  const Case cases[] = {{0, 0, 3, {8}},
                        {0x7E, 0, 0, {8, 10}},  // ending 0 completes bits 0 to 6
                        {0, 2, 3, {8, 9}},
                        {0, 2, 2, {8}}};
  for (const Case& c : cases) {
    AwardQueueClear(g());
    Progress().bitsB = c.bits;
    GameStateView(g()).difficulty = c.difficulty;
    GameStateView(g()).runByte = c.credits;
    // Entering again puts clearState back to 1; left at 2 from the previous case, the stage end
    // would not be recorded again.
    Enter(5);
    Run();
    EXPECT_EQ(Awards(), c.awards) << c.bits << " " << int(c.difficulty);
  }
}

TEST_F(StagePhaseTest, GameOverFadeLevelsFollowTheCountdownThenTheWait) {
  Enter(6);
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(Exit(), 6u);
  EXPECT_EQ(int32_t(S().scene.sceneTimer.total), 120);
  // On entry the count equals the total, so the level is 1 - 120/120 = 0. After 30 ticks it is 1 -
  // 90/120 = 0.25.
  EXPECT_EQ(float(S().overlayQuad.base.colourA[3]), kHigh - 1.0f);
  for (int i = 0; i < 30; ++i) Tick();
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(float(S().overlayQuad.base.colourA[3]), kHigh - 90.0f / 120.0f);
  for (int i = 0; i < 90; ++i) Tick();
  EXPECT_EQ(Run(), 0u);
  EXPECT_EQ(Pending(), 7);
}

TEST_F(StagePhaseTest, GameOverWaitPlaysItsSoundOnTheFirstFrameAndAButtonCutsIt) {
  Enter(7);
  EXPECT_EQ(Run(), 1u);
  EXPECT_EQ(int32_t(S().scene.sceneTimer.count), 320);
  EXPECT_TRUE(Sounds().empty());
  // The entry frame is silent; the sound comes on the run after the first tick, when the count is
  // 319.
  Tick();
  GuestAddr setup = GetPlayerSetup(g());
  PlayerSetup::SetPad(g(), setup, 0, 0);
  S().scene.padListeners[0].pad.pressed = 0x1000;
  EXPECT_EQ(Run(), 0u);  // the sound, then the button ends the wait
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{336});
  EXPECT_EQ(Pending(), 14);
}

TEST_F(StagePhaseTest, TheRetireNoticeSoundsOnlyWithoutASessionService) {
  struct Case {
    bool session;
    std::vector<uint32_t> sounds;
    int32_t timer;  // the scene timer the entry sets, 0: untouched
  };
  for (const Case& c : {Case{false, {335}, 20}, Case{true, {}, 0}}) {
    SCOPED_TRACE(c.session);
    g().set_u32(kSessionService, c.session ? Alloc(16) : 0u);
    // Cleared so that the expected 0 shows the entry left the timer alone when a service exists.
    S().scene.sceneTimer.count = 0;
    ClearSounds();
    Enter(9);
    Run();
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(int32_t(S().scene.sceneTimer.count), c.timer);
    if (c.session) {
      EXPECT_EQ(Pending(), 11);
    }
  }
}

TEST_F(StagePhaseTest, OnlineDialogAnswer2ResumesOnTheNextFrame) {
  Enter(11);
  EXPECT_EQ(Run(), 0u);  // no session service: back to play at once
  EXPECT_EQ(Pending(), 12);
  EXPECT_EQ(S().dialogRequest.kind, 3u);
  EXPECT_EQ(S().dialogRequest.argG, 0);
}

TEST_F(StagePhaseTest, ExitFadeLengthByExitCode) {
  struct Case {
    uint32_t code;
    uint8_t gameOver;
    int32_t frames;
  };
  // Only codes 2 and 6 look at the game-over flag: 60 frames with it, 8 without. The other codes
  // take 50 frames, as the rows for 3 and 8 show with the flag set.
  const Case cases[] = {{2, 1, 60}, {2, 0, 8},  {6, 1, 60}, {6, 0, 8},  {5, 0, 50},
                        {1, 0, 50}, {3, 1, 50}, {4, 0, 50}, {7, 0, 50}, {8, 1, 50}};
  for (const Case& c : cases) {
    S().scene.base.exitCode = c.code;
    S().gameOverFlag = c.gameOver;
    GameStateView(g()).randomSelect = 0;
    Enter(14);
    EXPECT_EQ(Run(), 0u);  // no screen fader: finished at once
    EXPECT_EQ(Pending(), 15);
    EXPECT_EQ(int32_t(S().scene.sceneTimer.total), c.frames) << c.code << " " << int(c.gameOver);
    EXPECT_EQ(GameStateView(g()).randomSelect, 1);
  }
}

TEST_F(StagePhaseTest, APhaseThatNothingAnswersEndsTheFramesPhaseWork) {
  // Phase 2's session wait taken out of the function table, as a routine not built.
  runtime().RegisterFunction(AdvanceSceneStepUnlessSessionWaitAddress, nullptr);
  Enter(2);
  EXPECT_EQ(Run(), 1u);
  // Phase 16 holds the frame in the same way, though no function was removed for it.
  Enter(16);
  EXPECT_EQ(Run(), 1u);
}

}  // namespace
}  // namespace qf::test
