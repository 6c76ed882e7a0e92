// Scene 11's phase machine: the dispatch, the quit from the intro, the ready wait without a
// fighter, the game-over fade and hold, the exit fade lengths and the result, recorded once.
#include <gtest/gtest.h>

#include <cstring>

#include "core/drawing/fader.h"
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/sound/sound_globals.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

// Drives scene 11's phases one call at a time: a test enters a phase, calls its function and
// checks the answer, the pending phase and what the call left in the scene. Where a phase hands on
// to the next one, it answers 0 and sets the pending phase; while it waits it answers 1. Passing
// false to EnterPhase gives a later step instead of the entry, which matters because timers, exit
// codes and the play's record are set on entry. The fixture supplies what the phases reach outside
// the scene: the screen faders, the fighter's action number and the holder that receives the
// result.
class Scene11PlayTest : public ArenaTest {
 protected:
  // The fighter's action-number slot is answered from action_, so a test picks the action that the
  // ready wait sees. The holder is hung on the scene last, since scene_ exists only once
  // BuildScene11 has run; PhaseFinish writes its result there.
  Scene11PlayTest() : ArenaTest({Fighter::kSlotActionNumber, Fighter::kSlotStartAction}) {
    ScreenFadersCreate(g());
    BuildScene11();
    UseRecordingTable();
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr) { return uint32_t(action_); });
    holder_ = Alloc(sizeof(HandleHolder));
    g().ref<Scene>(scene_).base.holder = holder_;
  }
  // Entry 1 of a table of 4-byte guest addresses, hence the offset 4.
  Fader& ScreenFader1() { return g().ref<Fader>(g().u32(gfx::kScreenFaderTable + 4)); }
  uint32_t Code() { return g().ref<Scene>(scene_).exitCode; }
  float PictureLevel() { return S11().overlayQuad.base.colourA[3]; }
  // 16 lets the ready wait pass, so a test must set another number to see it hold.
  int32_t action_ = 16;
  GuestAddr holder_ = 0;
};

// The pending phase is committed before the dispatch: with 4 current and 5 pending, the faked
// intro runs in the same call and its 0 comes back as the answer.
TEST_F(Scene11PlayTest, TheDispatcherCommitsThenRunsThePhaseAndNothingFrom12On) {
  FakeReturning(Scene11::PhaseIntroAddress, 0);
  Phase().current = 4;
  Phase().pending = 5;
  EXPECT_EQ(Scene11::RunState(g(), scene_), 0u);
  EXPECT_EQ(Phase().current, 5);
  EXPECT_EQ(CallCount(Scene11::PhaseIntroAddress), 1u);
  // Phase 11 is the last with a function. For 12 and 40 the answer is 1, and the unchanged call
  // log shows that no faked function was entered.
  for (int16_t p : {12, 40}) {
    EnterPhase(p);
    const size_t before = calls().size();
    EXPECT_EQ(Scene11::RunState(g(), scene_), 1u);
    EXPECT_EQ(calls().size(), before);
  }
}

// Follows a quit through three phases: the intro sets code 2 and goes straight to 10, the fade
// runs, and the finish hands over the result. The defeat count alone differs between the passes: 0
// leaves the result at 2, 3 turns it into 1.
TEST_F(Scene11PlayTest, AQuitInTheIntroFadesOutOver8FramesWithCode2Or1) {
  const GuestAddr f = Participant(0);
  for (uint32_t defeats : {0u, 3u}) {
    SCOPED_TRACE(defeats);
    g().ref<Scene>(scene_).exitCode = 0;
    S9().base.hud.result = 2;
    EnterPhase(5);
    EXPECT_EQ(Scene11::PhaseIntro(g(), scene_), 0u);
    EXPECT_EQ(Pending(), 10);
    EXPECT_EQ(Code(), 2u);
    EXPECT_EQ(F(f).object.actor.command, 2);  // the opening started first
    EnterPhase(10);
    EXPECT_EQ(Scene11::PhaseExitFade(g(), scene_), 1u);
    // The code is 2 here, as in the game-over test whose fade takes 60 frames, so the code does
    // not decide the length.
    EXPECT_EQ(ScreenFader1().countdown.total, 8);
    State().defeatCount = defeats;
    EnterPhase(11);
    EXPECT_EQ(Scene11::PhaseFinish(g(), scene_), 1u);
    EXPECT_EQ(g().ref<HandleHolder>(holder_).result, defeats ? 1u : 2u);
  }
  // One action 3 per pass: a quit on the very first step does not stop the opening from being
  // started.
  EXPECT_EQ(ActionsStarted(), (std::vector<uint32_t>{3, 3}));
}

// Two waits in a row: phase 5 holds while phaseEffect refers to an object, and phase 6 holds while
// the fighter reports an action other than the neutral one.
TEST_F(Scene11PlayTest, TheIntroWaitsForItsEffectAndTheReadyWaitForTheNeutralAction) {
  const GuestAddr f = Participant(0);
  S9().base.hud.result = 0;
  EnterPhase(5);
  Scene11::PhaseIntro(g(), scene_);
  HandleRelease(g(), rex::AddrOf(scene_, &Scene9::phaseEffect), f);  // an effect still holds
  EnterPhase(5, false);
  EXPECT_EQ(Scene11::PhaseIntro(g(), scene_), 1u);
  HandleRelease(g(), rex::AddrOf(scene_, &Scene9::phaseEffect), 0);
  EXPECT_EQ(Scene11::PhaseIntro(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 6);
  // 3 is the action the intro starts, so the ready wait must hold on it; 16 then lets it go on to
  // 7.
  action_ = 3;
  EnterPhase(6);
  EXPECT_EQ(Scene11::PhaseReadyWait(g(), scene_), 1u);
  action_ = 16;
  EXPECT_EQ(Scene11::PhaseReadyWait(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 7);
  // No fighter: the wait passes at once.
  PlaceInSlot(0, 0);
  // Action 3 would hold the wait if a fighter were asked, so passing here is due to the empty
  // slot.
  action_ = 3;
  EnterPhase(6);
  EXPECT_EQ(Scene11::PhaseReadyWait(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 7);
}

TEST_F(Scene11PlayTest, TheGameOverFadesThePictureInAndAlwaysExitsOver60Frames) {
  // A code other than 2, so that the check below proves the entry overwrites it.
  g().ref<Scene>(scene_).exitCode = 3;
  EnterPhase(8);
  EXPECT_EQ(Scene11::PhaseGameOverFade(g(), scene_), 1u);
  EXPECT_EQ(Code(), 2u);
  EXPECT_EQ(S11().gameOverFlag, 1);
  EXPECT_EQ(S9().base.sceneTimer.total, 120);
  EXPECT_EQ(PictureLevel(), 0.0f);
  EnterPhase(8, false);
  // The level is the elapsed share of the 120 frames: with 30 left, 1 - 30 / 120 = 0.75. On entry
  // all 120 are left, which gives 0.
  S9().base.sceneTimer.count = 30;
  EXPECT_EQ(Scene11::PhaseGameOverFade(g(), scene_), 1u);
  EXPECT_EQ(PictureLevel(), 0.75f);
  S9().base.sceneTimer.count = 0;
  EXPECT_EQ(Scene11::PhaseGameOverFade(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 9);
  g().ref<Scene>(scene_).exitCode = 2;  // whatever the code holds
  EnterPhase(10);
  Scene11::PhaseExitFade(g(), scene_);
  EXPECT_EQ(ScreenFader1().countdown.total, 60);
  EXPECT_EQ(State().randomSelect, 1);
  // The exit fade waits on the fader's idle flag, so setting it by hand ends the phase without
  // running 60 frames.
  ScreenFader1().idle = 1;
  EnterPhase(10, false);
  EXPECT_EQ(Scene11::PhaseExitFade(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 11);
}

TEST_F(Scene11PlayTest, TheHoldEndsAfter320StepsOrOnAButtonFromTheFirstStep) {
  EnterPhase(9);
  EXPECT_EQ(Scene11::PhaseGameOverHold(g(), scene_), 1u);
  EXPECT_EQ(S11().gameOverHoldTimer.count, 320);
  EXPECT_EQ(PictureLevel(), 1.0f);
  // The update counts the timer down; a button of a player with a pad ends the hold.
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 4);
  // The pad number chosen above, 4, is also the index of the listener whose buttons are read. With
  // 319 steps left, only the button can end the hold.
  S9().sceneListeners[4].pad.pressed = 0x1000;  // A
  S11().gameOverHoldTimer.count = 319;
  EnterPhase(9, false);
  EXPECT_EQ(Scene11::PhaseGameOverHold(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 10);
  // Without a button it holds until the count runs out.
  S9().sceneListeners[4].pad.pressed = 0x10;
  // The pressed word is not empty: 0x10 is set, yet it does not end the hold while 5 steps are
  // left.
  S11().gameOverHoldTimer.count = 5;
  EnterPhase(9, false);
  EXPECT_EQ(Scene11::PhaseGameOverHold(g(), scene_), 1u);
  S11().gameOverHoldTimer.count = 0;
  EXPECT_EQ(Scene11::PhaseGameOverHold(g(), scene_), 0u);
}

TEST_F(Scene11PlayTest, TheFinishRecordsThePlayOnItsEntryOnly) {
  State().slotEntries[0] = 1;
  State().defeatCount = 4;
  PlayerSetup& setup = g().ref<PlayerSetup>(GetPlayerSetup(g()));
  // 7 is a marker: a changed value shows that the finish recorded the play, and a kept one that a
  // later step did not record it again.
  setup.resultTable = 7;
  EnterPhase(11);
  Scene11::PhaseFinish(g(), scene_);
  EXPECT_NE(setup.resultTable, 7);  // recorded (the kind's table, or -1 without one)
  setup.resultTable = 7;
  EnterPhase(11, false);
  Scene11::PhaseFinish(g(), scene_);
  EXPECT_EQ(setup.resultTable, 7);
  // With defeatCount at 4 the result is 1, as with 3 defeats after a quit.
  EXPECT_EQ(g().ref<HandleHolder>(holder_).result, 1u);
}

// The timer is set to the track's length less 120, so 600 gives 480 and 100 gives -20. A list with
// even one track costs 200 draws, two for each of 100 swaps, while an empty list costs none. A
// track without a name is stepped past, leaving the index at 1, but nothing is requested and the
// timer stays at 0.
TEST_F(Scene11PlayTest, TheMusicStartShufflesThePlaylistAndRequestsItsFirstTrack) {
  struct Case {
    const char* what;
    uint32_t count;
    uint16_t firstId;
    int16_t length;
    int32_t track;  // requested; -1 none
    int32_t timer;
    uint32_t index;
    size_t draws;
  };
  const Case cases[] = {
      {"one track", 1, 6, 600, 6, 480, 1, 200},
      {"a length of 120 or less", 1, 6, 100, 6, -20, 1, 200},
      {"no tracks", 0, 6, 600, -1, 0, 0, 0},
      {"a track without a name", 1, 23, 600, -1, 0, 1, 200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image().U32(kMusicTrackCount, c.count);
    image().U16(kMusicTrackIds, c.firstId);
    image().U16(kMusicTrackLengths + 2 * 6, uint16_t(c.length));
    // The current track, timer and index start at values that show whether the call wrote them; -1
    // remains where no track is requested.
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
    S11().trackTimer.count = 0;
    S11().playlistIndex = 9;
    ScriptDraws({});
    EXPECT_EQ(Scene11::StartSceneMusic(g(), scene_), 0u);
    EXPECT_EQ(DrawsMade(), c.draws);
    EXPECT_EQ(g().s32(kCurrentMusicTrack), c.track);
    EXPECT_EQ(S11().trackTimer.count, c.timer);
    EXPECT_EQ(S11().playlistIndex, c.index);
    const stl::Vector v = S11().playlist.vector;
    // Entries are 16-bit ids, so the byte span is halved to count them.
    EXPECT_EQ((v.last - v.first) / 2, c.count);
  }
}

TEST_F(Scene11PlayTest, ShufflingThreeTracksDrawsTwoPositionsPerSwap) {
  image().U32(kMusicTrackCount, 3);
  for (uint32_t i = 0; i < 3; ++i) image().U16(kMusicTrackIds + 2 * i, uint16_t(10 + i));
  image().U16(kMusicTrackLengths + 2 * 12, 500);
  // A draw of 0 picks the first entry and the highest draw the last, so 10, 11, 12 becomes 12, 11,
  // 10 and track 12 is requested.
  ScriptDraws({0, 0xFFFFFFFF});  // entries 0 and 2 swap, then the last with itself
  Scene11::StartSceneMusic(g(), scene_);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 12);
  const GuestAddr first = S11().playlist.vector.first;
  EXPECT_EQ(g().u16(first + 2), 11);
  EXPECT_EQ(g().u16(first + 4), 10);
  // Called again, the playlist is rebuilt, not extended.
  Scene11::StartSceneMusic(g(), scene_);
  EXPECT_EQ((S11().playlist.vector.last - S11().playlist.vector.first) / 2, 3u);
}

}  // namespace
}  // namespace qf::test
