// Scene 11: the scroll limits of the build phase, the fade in, the play phase's ends, the playlist
// step and the order of the per-frame update.
#include <gtest/gtest.h>

#include "core/drawing/fader.h"
#include "core/drawing/graphics_area.h"
#include "core/main_loop/display_flags.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/sound/sound_globals.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

// Runs scene 11's build, fade-in and play phases, its playlist step, its per-frame update, the
// player's spawn and the destructor directly on a built scene. Calls the scene makes through its
// own table are recorded, and SceneSlots gives them in order, so the tests can check which hooks
// ran without running them. File streaming and the stage parameters are faked to answer 0. The
// tests plant timers, faders and play records by hand, so one call is enough to reach an edge.
class Scene11Test : public ArenaTest {
 protected:
  Scene11Test() {
    ScreenFadersCreate(g());
    BuildScene11();
    UseRecordingTable();
    FakeReturning(Scene11::StreamSpawnFilesAddress, 0);
    FakeReturning(LayerProjection::ApplyStageParametersAddress, 0);
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  Fader& ScreenFader1() { return g().ref<Fader>(g().u32(gfx::kScreenFaderTable + 4)); }
  // Starts from an empty vector and appends each id from its own 2-byte guest cell, because
  // VectorAppend takes the address of an element and its size. The index returns to 0 so that the
  // next step takes the first track.
  void Playlist(std::initializer_list<int16_t> tracks) {
    S11().playlist.vector = {};
    for (int16_t t : tracks) {
      const GuestAddr at = Alloc(2);
      g().set_u16(at, uint16_t(t));
      stl::VectorAppend(g(), rex::AddrOf(scene_, &Scene11::playlist), at, 2);
    }
    S11().playlistIndex = 0;
  }
};

// The limits are the arena's middle plus and minus half of three fifths of its width, each
// division truncating. For 0 to 1000 the middle is 500 and the half 3000 / 5 / 2 = 300, giving 200
// and 800. For 0x30000000 the tripled width wraps to -1879048192, so the half is -187904819 and
// the low limit ends up above the high one.
TEST_F(Scene11Test, TheBuildSetsTheScrollLimitsToTheMiddleThreeFifthsOfTheArena) {
  struct Case {
    int32_t left, right, low, high;
  };
  const Case cases[] = {
      {0, 1000, 200, 800},
      {-7, 0, -5, -1},  // middle -3 (truncated), half (21 / 5) / 2 = 2
      // Kept as the game forms it: three times a width past about 10,900 px wraps in 32 bits.
      {0, 0x30000000, 590558003, 214748365},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.right);
    S9().sceneDefinition = PlantArena(2, c.left, c.right);
    scene_calls_.clear();
    EnterPhase(3);
    // Counted before the call, so that the one object the build adds can be told from those
    // already there.
    const size_t objects = ObjectCount();
    EXPECT_EQ(Scene11::RunBuildPhase(g(), scene_), 0u);
    EXPECT_EQ(Pending(), 4);
    EXPECT_EQ(View().scrollLeft, c.low);
    EXPECT_EQ(View().scrollRight, c.high);
    EXPECT_EQ(View().wallLeft, c.low);
    EXPECT_EQ(View().wallRight, c.high);
    EXPECT_EQ(View().wallLeftActive, 1);
    EXPECT_EQ(View().wallRightActive, 1);
    EXPECT_EQ(SceneSlots(), (std::vector<uint32_t>{3, 9}));
    EXPECT_EQ(ObjectCount(), objects + 1);  // the counter effect
  }
  // Without an arena record the limits stay.
  S9().sceneDefinition = 0;
  View().scrollLeft = 11;
  View().wallRightActive = 0;
  EXPECT_EQ(Scene11::RunBuildPhase(g(), scene_), 0u);
  EXPECT_EQ(View().scrollLeft, 11);
  EXPECT_EQ(View().wallRightActive, 0);
}

// Two covers are involved: the scene's own turns clear on entry, while screen fader 1 takes 8
// frames. The phase moves on to 5 only when that fader is idle.
TEST_F(Scene11Test, TheFadeInUncoversTheSceneAtOnceAndWaitsForScreenFader1) {
  S11().sceneFader.colour[3] = 1.0f;
  EnterPhase(4);
  EXPECT_EQ(Scene11::RunFadeInPhase(g(), scene_), 1u);
  EXPECT_EQ(float(S11().sceneFader.colour[3]), 0.0f);
  EXPECT_EQ(ScreenFader1().countdown.total, 8);
  ScreenFader1().idle = 1;
  EnterPhase(4, false);
  EXPECT_EQ(Scene11::RunFadeInPhase(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 5);
}

// Only a gauge below zero counts as a fall, so 0 plays on. A missing player takes the same way out
// to 8 and leaves the exit code at 0, whereas the Hud's 2 goes to 10 with code 2. Play time grows
// from 5 to 6 only in a frame that plays on, but the stage event is cleared in all four cases.
TEST_F(Scene11Test, ThePlayPhaseEndsWhenThePlayerFallsOrTheHudQuits) {
  struct Case {
    const char* what;
    bool player;
    int16_t gauge;
    uint32_t hud;
    uint32_t answer;
    int16_t phase;
  };
  const Case cases[] = {
      {"gauge 0 plays on", true, 0, 0, 1, 7},
      {"gauge -1: defeat in the same frame", true, -1, 0, 0, 8},
      {"no player: defeat", false, 10, 0, 0, 8},
      {"the Hud quits", true, 10, 2, 0, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Takes out the fighter of the case before; otherwise the case without a player would still
    // find one.
    PlaceInSlot(0, 0);
    if (c.player) F(Participant(0)).object.actor.gaugeA = c.gauge;
    S9().base.hud.result = c.hud;
    S9().base.base.exitCode = 0;
    State().playTime = 5;
    State().stageEvent = 3;
    EnterPhase(7);
    EXPECT_EQ(Scene11::RunPlayPhase(g(), scene_), c.answer);
    EXPECT_EQ(Pending(), c.phase);
    EXPECT_EQ(State().stageEvent, 0);
    EXPECT_EQ(uint32_t(S9().base.base.exitCode), c.hud == 2 ? 2u : 0u);
    EXPECT_EQ(State().playTime, c.answer ? 6u : 5u);
  }
}

// The timer is set 120 frames short of the track's length: 600 gives 480, and 100 gives -20, which
// already counts as run out.
TEST_F(Scene11Test, ThePlaylistRequestsEachTrack120FramesBeforeItEnds) {
  image().U16(kMusicTrackLengths + 2 * 5, 600);
  image().U16(kMusicTrackLengths + 2 * 9, 100);
  Playlist({5, 9});
  S11().trackTimer.count = 0;
  Scene11::StepMusicPlaylist(g(), scene_);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 5);
  EXPECT_EQ(g().s32(kMusicFadeFrames), 180);
  EXPECT_EQ(S11().trackTimer.count, 480);
  EXPECT_EQ(S11().trackTimer.total, 480);
  EXPECT_EQ(S11().playlistIndex, 1u);
  // The timer counts down once a step; at 0 the next track comes, however short.
  S11().trackTimer.count = 2;
  Scene11::StepMusicPlaylist(g(), scene_);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 5);
  Scene11::StepMusicPlaylist(g(), scene_);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 9);
  EXPECT_EQ(S11().trackTimer.count, -20);
  EXPECT_TRUE(scene_calls_.empty());
  // The list is used up: slot 8 refills it, every step while the timer is out.
  Scene11::StepMusicPlaylist(g(), scene_);
  // Slot 8 is only recorded here and refills nothing, so the index stays at 2 and the second step
  // asks again.
  Scene11::StepMusicPlaylist(g(), scene_);
  EXPECT_EQ(SceneSlots(), (std::vector<uint32_t>{8, 8}));
  EXPECT_EQ(S11().playlistIndex, 2u);
}

// From phase 4 on, the world's share of the update runs only while the display flags are clear:
// the late-update slot, the music step, the stage frames and the scene's clocks. In phase 9, flag
// 1 or 8 stops all of these, yet the hold timer still goes from 10 to 9. In phase 3 neither part
// runs.
TEST_F(Scene11Test, TheUpdateRunsTheWorldFromPhase4AndTheHoldTimerWhateverTheDisplay) {
  Playlist({});
  // The phases the cases stand in answer "done" at once.
  const GuestAddr phases[] = {Scene11::RunBuildPhaseAddress, Scene11::RunFadeInPhaseAddress,
                              Scene11::PhaseGameOverHoldAddress};
  // With these faked, no phase body changes the timers, so each difference checked below comes
  // from the update itself.
  for (GuestAddr p : phases) FakeReturning(p, 1);
  // Adds up the calls of all three phase functions; a rise of one shows that exactly one of them
  // ran, with the display flags set or clear.
  const auto phase_runs = [&] {
    size_t n = 0;
    for (GuestAddr p : phases) n += CallCount(p);
    return n;
  };
  struct Case {
    int16_t phase;
    uint16_t displayFlags;
    bool world;
    bool hold;
  };
  const Case cases[] = {
      {3, 0, false, false}, {4, 0, true, true}, {9, 1, false, true}, {9, 8, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.phase << " flags " << c.displayFlags);
    g().set_u16(kDisplayFlagsWord, c.displayFlags);
    EnterPhase(c.phase, false);
    scene_calls_.clear();
    S9().base.sceneTimer.count = 10;
    S9().matchClock.count = 10;
    S11().gameOverHoldTimer.count = 10;
    // A timer at 0 and an empty playlist make the music step ask for a refill, which shows in the
    // recorded slots that it ran.
    S11().trackTimer.count = 0;
    S11().frameCounter.count = 0;
    State().stageFrames = 0;
    const size_t runs = phase_runs();
    Scene11::Update(g(), scene_);
    EXPECT_EQ(phase_runs(), runs + 1);
    // The late-update slot, then the music step's refill (the playlist is empty).
    const std::vector<uint32_t> slots =
        c.world ? std::vector<uint32_t>{5, 8} : std::vector<uint32_t>{};
    EXPECT_EQ(SceneSlots(), slots);
    EXPECT_EQ(State().stageFrames, c.world ? 1u : 0u);
    EXPECT_EQ(S9().base.sceneTimer.count, c.world ? 9 : 10);
    EXPECT_EQ(S9().matchClock.count, c.world ? 9 : 10);
    EXPECT_EQ(S11().frameCounter.count, c.world ? 1 : 0);
    EXPECT_EQ(S11().gameOverHoldTimer.count, c.hold ? 9 : 10);
  }
}

TEST_F(Scene11Test, ThePlayerStandsMidwayBetweenTheScrollLimitsOnItsPad) {
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 2);
  View().scrollLeft = -7;
  View().scrollRight = 0;
  Scene11::SpawnPlayerFighter(g(), scene_);  // no fighter: only the participants are spawned
  const GuestAddr f = Participant(0);
  State().slotEntries[0] = -1;  // planted: the participant spawn leaves slot 0 alone
  Scene11::SpawnPlayerFighter(g(), scene_);
  // The midpoint of -7 and 0 is -3.5, truncated toward zero to -3.
  EXPECT_EQ(F(f).object.body.position[0], -3);
  EXPECT_EQ(F(f).input.memberIndex, 2);
}

TEST_F(Scene11Test, TheDestructorFreesThePlaylistAndLeavesItEmpty) {
  Playlist({1, 2, 3});
  // All three words of the vector must be cleared along with the freed storage, or the scene would
  // still hold addresses into it.
  Scene11::Destruct(g(), scene_);
  EXPECT_EQ(uint32_t(S11().playlist.vector.first), 0u);
  EXPECT_EQ(uint32_t(S11().playlist.vector.last), 0u);
  EXPECT_EQ(uint32_t(S11().playlist.vector.end), 0u);
  EXPECT_EQ(uint32_t(S9().phaseEffect.holder), 0u);  // then the base's share
}

}  // namespace
}  // namespace qf::test
