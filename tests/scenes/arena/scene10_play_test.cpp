// Scene 9's start hooks and scene 10's play: the view from the arena record, the music choice, the
// update's phase gate, the result and leave phases, and the player watches' refills and tallies.
#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/fader.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound_globals.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/numeric.h"
#include "tests/scenes/support/arena_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// The fixture builds a real scene 10 and drives its phases and player watches directly, one call
// per simulated frame. Tests set up state through the references to guest memory, call a guest
// routine with the scene's or a watch's address, then read the same memory back. The scene's own
// virtual calls go through a recording table, while the fighters' action number comes from a
// member that tests change between frames.
class Scene10PlayTest : public ArenaTest {
 protected:
  Scene10PlayTest() : ArenaTest({Fighter::kSlotActionNumber}) {
    ScreenFadersCreate(g());
    FakeReturning(Scene9::DestructAddress, 0);
    Build<Scene10>();
    UseRecordingTable();
    // The callback reads the member at each call, so assigning action_ between two updates is
    // enough to change what the next frame sees.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr) { return uint32_t(action_); });
  }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  Settings& Options() { return g().ref<Settings>(GetSettings(g())); }
  Scene10PlayerWatch& Watch(uint32_t i) { return S10().watches[i]; }
  // The watch step takes a guest address, whereas Watch gives a host reference to the same array
  // element; both must name the same index.
  GuestAddr WatchAddr(uint32_t i) {
    return scene_ + uint32_t(offsetof(Scene10, watches) + sizeof(Scene10PlayerWatch) * i);
  }
  // A fighter in slot `slot` with gauges A and B at 10 of 100.
  GuestAddr Watched(uint32_t slot) {
    // The slot also indexes the scene's two watches, so only 0 and 1 are valid here. Gauges at 10
    // of 100 make a refill to 100 easy to tell from no change.
    const GuestAddr f = Participant(slot);
    ActorRecord& a = F(f).object.actor;
    a.gaugeA = 10;
    a.gaugeAMax = 100;
    a.gaugeB = 10;
    a.gaugeBMax = 100;
    Watch(slot).slot = slot;
    return f;
  }
  int32_t action_ = 16;
};

TEST_F(Scene10PlayTest, TheArenaViewSetsBoundsWallsScaleAndTheWindowAndPlaysItsCue) {
  const GuestAddr arena = PlantArena(3, 0, Fixed16(640));
  ArenaRecord& r = g().ref<ArenaRecord>(arena);
  r.viewHalfword = 90;
  // A negative low bound shows that the sign survives the copy into the scale record.
  r.scaleLow = -300;
  r.scaleHigh = 900;
  S9().sceneDefinition = arena;
  HearSoundEffects();
  // Track 1 selects the second cue slot, which is why the expected address lies one CueSlot past
  // the start of trackCues.
  S9().base.activeTrack = 1;
  EXPECT_EQ(Scene9::ApplySceneView(g(), scene_), 0u);
  // The view's cue, heard on the active track's cue.
  const GuestAddr active =
      rex::AddrOf(scene_, &GamePlayScene::trackCues) + uint32_t(sizeof(CueSlot));
  EXPECT_EQ(Played(), (std::vector<PlayedEffect>{{664, active}}));
  EXPECT_EQ(View().scrollLeft, 0);
  EXPECT_EQ(View().scrollRight, Fixed16(640));
  EXPECT_EQ(View().wallLeft, 0);
  EXPECT_EQ(View().wallRight, Fixed16(640));
  EXPECT_EQ(View().wallLeftActive, 1);
  EXPECT_EQ(View().wallRightActive, 1);
  EXPECT_EQ(View().depthMax, 90);
  // With a width of 640 the centre is 320, and the two edges lie 213 to either side of it: 107 and
  // 533.
  EXPECT_EQ(View().centreX, Fixed16(320));
  EXPECT_EQ(View().edgeLeft, Fixed16(107));
  EXPECT_EQ(View().edgeRight, Fixed16(533));
  const ScaleRecord& scale = g().ref<ScaleRecord>(GetScaleRecord(g()));
  EXPECT_EQ(scale.lowBound, -300);
  EXPECT_EQ(scale.highBound, 900);
  EXPECT_EQ(SceneSlots(), (std::vector<uint32_t>{GamePlayScene::kSlotGetStageType}));
}

TEST_F(Scene10PlayTest, TheMusicChoiceNamesTheTrackTheArenaOrTheRandomTable) {
  // Entry t holds 22 - t, so a track number rarely equals its index and a skipped table lookup
  // would show.
  for (uint32_t t = 0; t < kMusicTrackChoices; ++t) image().U32(kMusicChoiceTracks + 4 * t, 22 - t);
  image().U32(kMusicChoiceTracks + 4 * 4, 40);  // a track beyond the names
  image().U32(kMusicTrackCount, 1);
  image().U16(kMusicTrackIds, 6);
  S9().sceneDefinition = PlantArena(1);
  g().ref<ArenaRecord>(S9().sceneDefinition).musicChoice = 2;
  struct Case {
    int8_t choice;
    int32_t track;  // -1: nothing requested
  };
  // Choice 23 takes the arena's musicChoice 2, giving 22 - 2 = 20. Choice 24 draws from the random
  // table, whose single id 6 gives 22 - 6 = 16. Choices 5 and 0 index the table directly, for 17
  // and 22. Choice 4 finds the out-of-range track 40, and 25 and -3 are no valid choices, so none
  // of these three requests a track.
  for (const Case& c : {Case{23, 20}, Case{24, 16}, Case{5, 17}, Case{0, 22}, Case{4, -1},
                        Case{25, -1}, Case{-3, -1}}) {
    SCOPED_TRACE(int(c.choice));
    // Reset for each case, or a case that requests nothing would still show the previous case's
    // track.
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
    State().matchOption = uint8_t(c.choice);
    ScriptDraws({0x80000000u});
    Scene9::StartSceneMusic(g(), scene_);
    EXPECT_EQ(g().s32(kCurrentMusicTrack), c.track);
    EXPECT_EQ(DrawsMade(), c.choice == 24 ? 1u : 0u);
  }
}

TEST_F(Scene10PlayTest, TheSkipPromptIsRegisteredOnlyWhileItShows) {
  const GuestAddr prompt = scene_ + uint32_t(offsetof(Scene9, skipPrompt));
  // Mode 0 is checked first, so the registration seen later can only come from the call made with
  // mode 2.
  S9().skipPrompt.mode = 0;
  Scene9::DrawSkipPrompt(g(), scene_);
  EXPECT_FALSE(Registered(prompt));
  S9().skipPrompt.mode = 2;
  Scene9::DrawSkipPrompt(g(), scene_);
  EXPECT_TRUE(Registered(prompt));
}

TEST_F(Scene10PlayTest, BeforePhase4TheUpdateRunsOnlyThePhaseMachine) {
  FakeReturning(Scene10::PhaseSetUpAddress, 1);
  Watched(0);
  // Phase 3 is the last one before the gate opens at 4; phase 0 covers the other end.
  for (int16_t p : {0, 3}) {
    SCOPED_TRACE(p);
    EnterPhase(p, false);
    FakeReturning(ScenePhaseCancelLoadsAddress, 1);
    const uint32_t frames = State().stageFrames;
    scene_calls_.clear();
    Scene10::Update(g(), scene_);
    EXPECT_EQ(State().stageFrames, frames);
    EXPECT_TRUE(scene_calls_.empty());
    EXPECT_EQ(Watch(0).restTimer.count, 0);
  }
}

TEST_F(Scene10PlayTest, TheSetUpNamesTheWatchesAndMovesOnInTheSameFrame) {
  FakeReturning(LayerProjection::ApplyStageParametersAddress, 0);
  // Planted as 0 so that the 1 expected below must have been written by the phase.
  Watch(1).slot = 0;
  EnterPhase(3);
  // An answer of 0 goes with a newly requested phase, here 4; a phase that has to wait answers 1
  // and leaves the pending phase alone.
  EXPECT_EQ(Scene10::PhaseSetUp(g(), scene_), 0u);
  EXPECT_EQ(Pending(), 4);
  EXPECT_EQ(uint32_t(Watch(0).slot), 0u);
  EXPECT_EQ(uint32_t(Watch(1).slot), 1u);
  EXPECT_EQ(SceneSlots(), (std::vector<uint32_t>{GamePlayScene::kSlotPrepareStart,
                                                 GamePlayScene::kSlotGetMusicTrack}));
}

TEST_F(Scene10PlayTest, TheResultMapsTheHudAnswerAndTheLeaveFadesBySpeed) {
  struct Case {
    uint32_t hud;
    uint32_t answer, code;
  };
  // HUD results 3 and 2 become exit codes 2 and 3 and request phase 6. Results 1 and 0 keep phase
  // 5 waiting with the code untouched, yet the stage event is cleared in all four cases.
  for (const Case& c : {Case{3, 0, 2}, Case{2, 0, 3}, Case{1, 1, 0}, Case{0, 1, 0}}) {
    SCOPED_TRACE(c.hud);
    S9().base.base.exitCode = 0;
    S9().base.hud.result = c.hud;
    State().stageEvent = 4;
    EnterPhase(5);
    EXPECT_EQ(Scene10::PhaseResult(g(), scene_), c.answer);
    EXPECT_EQ(State().stageEvent, 0);
    EXPECT_EQ(uint32_t(S9().base.base.exitCode), c.code);
    EXPECT_EQ(Pending(), c.answer ? 5 : 6);
  }
  Fader& screen = g().ref<Fader>(g().u32(gfx::kScreenFaderTable + 4));
  // Exit codes 2 and 3 fade over 8 frames, code 1 over 50.
  for (const auto& [code, frames] : {std::pair{2u, 8}, std::pair{3u, 8}, std::pair{1u, 50}}) {
    SCOPED_TRACE(code);
    S9().base.base.exitCode = code;
    State().randomSelect = 0;
    EnterPhase(6);
    EXPECT_EQ(Scene10::PhaseLeave(g(), scene_), 1u);
    EXPECT_EQ(screen.countdown.total, frames);
    EXPECT_EQ(State().randomSelect, 1);
    // Marking the fader idle ends the fade without running its frames; the next call then answers
    // 0 and requests phase 7.
    screen.idle = 1;
    EnterPhase(6, false);
    EXPECT_EQ(Scene10::PhaseLeave(g(), scene_), 0u);
    EXPECT_EQ(Pending(), 7);
  }
}

TEST_F(Scene10PlayTest, TheWatchesRunThroughSlot0OfTheGamesWatchTable) {
  // The game's table at 0x8201E034 holds the watch's step (0x824E85E8) in its slot 0: the class
  // names that slot, and the scene's update calls each watch through that word.
  image().U32(0x8201E034, 0x824E85E8);
  const rex::ClassTable* watch_class[] = {&kScene10PlayerWatchClass};
  const rex::ClassBindReport report = rex::BindClassTables(base(), watch_class);
  EXPECT_TRUE(report.problems.empty());
  EXPECT_EQ(report.bound, 1u);
  std::vector<GuestAddr> watched;
  const GuestAddr step = NextFakeAddress();
  Fake(step, [&watched](Guest t) { watched.push_back(t.ctx.r3.u32); });
  // The word is replaced only after the bind has checked the game's own value. Both watches share
  // this table, so the recorder hears each of them, in array order.
  image().U32(0x8201E034, step);
  EnterPhase(8, false);  // past the phase table: the phases run nothing
  Scene10::Update(g(), scene_);
  EXPECT_EQ(watched, (std::vector<GuestAddr>{WatchAddr(0), WatchAddr(1)}));
}

TEST_F(Scene10PlayTest, ARestingFighterIsRefilledAfter60FramesAndABusyFrameRestartsTheWait) {
  const GuestAddr f = Watched(0);
  Options().costOptionSlot0 = 0;
  ActorRecord& a = F(f).object.actor;
  // The watch starts run out: the first resting frame refills.
  Scene10PlayerWatch::Update(g(), WatchAddr(0));
  EXPECT_EQ(a.gaugeA, 100);
  a.gaugeA = 10;
  int refilled = -1;
  // Busy frame 0 starts the wait and busy frame 30 starts it again, so resting frames 31 to 90 are
  // the 60 needed and the refill lands on frame 90 instead of 60. The limit of 200 ends the loop
  // if no refill comes.
  for (int i = 0; i < 200 && refilled < 0; ++i) {
    action_ = i == 0 || i == 30 ? 5 : 16;  // busy on frames 0 and 30
    Scene10PlayerWatch::Update(g(), WatchAddr(0));
    if (a.gaugeA == 100) refilled = i;
  }
  EXPECT_EQ(refilled, 90);  // the busy frame 30 restarts the 60-frame count
  action_ = 16;
  EXPECT_EQ(a.gaugeB, 10);  // option 0 never refills gauge B
  // The resting-block byte makes every action busy.
  a.gaugeA = 10;
  F(f).down = 1;
  // 100 frames are well past the 60-frame wait, so a gauge still at 10 means the wait never ran
  // out.
  for (int i = 0; i < 100; ++i) Scene10PlayerWatch::Update(g(), WatchAddr(0));
  EXPECT_EQ(a.gaugeA, 10);
}

TEST_F(Scene10PlayTest, AKnockedDownFighterIsRefilledWhenItGetsUp) {
  const GuestAddr f = Watched(0);
  ActorRecord& a = F(f).object.actor;
  a.gaugeA = 0;
  // Action 101 with gauge A at 0 sets the down flag but refills nothing. The single frame with
  // action 107 then refills the gauge and drops the flag.
  action_ = 101;
  Scene10PlayerWatch::Update(g(), WatchAddr(0));
  EXPECT_EQ(Watch(0).downFlag, 1);
  EXPECT_EQ(a.gaugeA, 0);
  action_ = 107;
  Scene10PlayerWatch::Update(g(), WatchAddr(0));
  EXPECT_EQ(a.gaugeA, 100);
  EXPECT_EQ(Watch(0).downFlag, 0);
}

TEST_F(Scene10PlayTest, GaugeBFollowsTheRefillOptionOfTheSlot) {
  struct Case {
    uint8_t option;
    int busyThenRest;  // frames of rest before the check
    int16_t gaugeB;
  };
  // Option 2 refills gauge B on the first resting frame, option 1 only once the 60-frame wait has
  // passed, and option 0 not even then.
  for (const Case& c : {Case{2, 0, 100}, Case{1, 0, 10}, Case{1, 61, 100}, Case{0, 61, 10}}) {
    SCOPED_TRACE(int(c.option) * 100 + c.busyThenRest);
    PlaceInSlot(1, 0);
    const GuestAddr f = Watched(1);
    Options().costOptionOthers = c.option;
    Options().costOptionSlot0 = 2;  // the slot-0 byte is not this watch's
    action_ = 5;
    Scene10PlayerWatch::Update(g(), WatchAddr(1));
    // Set back after the busy frame, so the check sees only what the resting frames did.
    F(f).object.actor.gaugeB = 10;
    action_ = 16;
    for (int i = 0; i < c.busyThenRest; ++i) Scene10PlayerWatch::Update(g(), WatchAddr(1));
    // A count of 0 still runs one resting frame, since the loop above ran none.
    if (c.busyThenRest == 0) Scene10PlayerWatch::Update(g(), WatchAddr(1));
    EXPECT_EQ(F(f).object.actor.gaugeB, c.gaugeB);
  }
}

TEST_F(Scene10PlayTest, TheSecondWatchPublishesClampedTalliesAndKeepsThemFor120Frames) {
  const GuestAddr partner = Watched(1);
  const GuestAddr player = Watched(0);
  F(player).object.actor.comboDamage = 500;  // the first watch never touches the tallies
  Scene10PlayerWatch::Update(g(), WatchAddr(0));
  EXPECT_EQ(uint32_t(State().tallies[0]), 0u);
  ActorRecord& a = F(partner).object.actor;
  // Both values lie outside the published range: 120000 is cut to 99999 and the count of -4 is
  // raised to 0.
  a.comboDamage = 120000;
  a.comboCount = -4;
  Scene10PlayerWatch::Update(g(), WatchAddr(1));
  EXPECT_EQ(uint32_t(State().tallies[0]), 99999u);
  EXPECT_EQ(uint32_t(State().tallies[1]), 0u);
  EXPECT_EQ(uint32_t(State().tallies[2]), 99999u);  // the best
  a.comboDamage = 0;
  a.comboCount = 0;
  // The publishing update counts as frame 1. The tally stays through frame 120 and reads 0 after
  // update 121, while the best value is kept; the limit of 300 stops the loop if it never clears.
  int frames = 1;
  while (State().tallies[0] != 0 && frames < 300) {
    Scene10PlayerWatch::Update(g(), WatchAddr(1));
    ++frames;
  }
  EXPECT_EQ(frames, 121);
  EXPECT_EQ(uint32_t(State().tallies[2]), 99999u);  // the best stays
}

TEST_F(Scene10PlayTest, NoFighterNoWatch) {
  Watch(0).slot = 0;
  // No fighter is placed in slot 0, and a count of 7 would reveal a watch that either reset or
  // advanced its timer.
  Watch(0).restTimer.count = 7;
  Scene10PlayerWatch::Update(g(), WatchAddr(0));
  EXPECT_EQ(Watch(0).restTimer.count, 7);
}

}  // namespace
}  // namespace qf::test
