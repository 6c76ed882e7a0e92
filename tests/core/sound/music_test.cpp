// Music tracks, cross-fades frame by frame, stopping, levels and pausing, and the four sound
// categories with stopping all sound.
#include <cmath>
#include <limits>

#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "tests/core/sound/sound_fixture.h"

namespace qf::test {
namespace {

// Music plays from two cue slots that take turns: a new track goes into the slot that is not
// active, while the old one fades out in its own. On a fresh start the first track lands in slot
// 1, the second in slot 0 and the third in slot 1 again, and the tests rely on this when they name
// a slot by number.
class Music : public SoundTest {
 protected:
  Music() {
    image().U32(kMusicVariableName, ImageText("MusicLevel"));
    image().U32(kCueVariableName, ImageText("Level"));
    for (uint32_t t = 0; t < 3; ++t) {
      image().U32(kMusicTrackCueNames + 4 * t, ImageText("track" + std::to_string(t)));
    }
    // Track 3 has a name that no bank knows, for the case of a valid track number whose cue cannot
    // be found.
    image().U32(kMusicTrackCueNames + 4 * 3, ImageText("no_such_track"));
  }
  uint32_t Active() { return g().u32(kActiveMusicSlot); }
  GuestAddr SlotOf(uint32_t i) { return g().u32(kMusicCueSlots + 4 * i); }
  // Slot objects are freed when their track ends and the pointer is set to 0, so it is tested
  // before the cue is read.
  GuestAddr CueOf(uint32_t i) { return SlotOf(i) ? g().ref<CueSlot>(SlotOf(i)).cue.get() : 0; }
  // Each fade record is 16 bytes and its second word counts the frames left; 0 means no fade. Slot
  // 1's count is thus 20 bytes into the table.
  int32_t Mark(uint32_t i) { return g().s32(kMusicFadeRecords + 16 * i + 4); }
  // The level variable values sent to `cue`, in order.
  std::vector<float> ValuesSentTo(GuestAddr cue) {
    std::vector<float> out;
    for (const auto& c : Calls("CueSetVariable")) {
      if (c.object == cue) out.push_back(c.value);
    }
    return out;
  }
};

TEST_F(Music, ATrackChangeFadesTheOldTrackOutOverItsFramesThenFreesIt) {
  ASSERT_TRUE(StartSound());
  ASSERT_EQ(RequestMusicTrack(g(), 0, 0), 1u);
  EXPECT_EQ(Active(), 1u);
  GuestAddr old_cue = CueOf(1);
  ASSERT_NE(old_cue, 0u);
  EXPECT_EQ(Calls("Pause").back().b, 0u) << "the music category is resumed";
  // The level goes to the active slot, 1. The next track change saves it as the level the fade
  // starts from, which is why the saved level is read at offset 4 below.
  SetMusicLevel(g(), 0.5f);

  // The length set here serves one change and then falls back to 30, so it has to be set just
  // before the request.
  SetMusicFadeFrames(g(), 4);
  ASSERT_EQ(RequestMusicTrack(g(), 1, 0), 1u);
  EXPECT_EQ(Active(), 0u);
  EXPECT_EQ(g().s32(kMusicFadeFrames), 30) << "the next change fades over 30 again";
  EXPECT_EQ(g().f32(kMusicSavedLevels + 4), 0.5f);
  // Both tracks are live at this point, so the end of the fade has to give back exactly two
  // blocks.
  uint32_t blocks = heap().live_blocks();
  ClearCalls();
  // With A = 1, B = 0, C = 0.75 and the saved level 0.5, the level is 0.5 * ratio and the cue's
  // value (1 - level) * 0.75: ratios 3/4, 2/4, 1/4, then the cue goes.
  for (int frame = 1; frame <= 3; ++frame) {
    SoundFrameUpdate(g());
    EXPECT_TRUE(CuePlaying(old_cue)) << frame;
    EXPECT_EQ(Mark(1), 4 - frame);
  }
  EXPECT_EQ(ValuesSentTo(old_cue),
            (std::vector<float>{(1 - 0.375f) * 0.75f, (1 - 0.25f) * 0.75f, (1 - 0.125f) * 0.75f}));
  // The last faded level is 0.5 * 1/4 = 0.125; the fade writes the slot's field as well as the
  // cue's variable.
  EXPECT_EQ(g().ref<CueSlot>(SlotOf(1)).level, 0.125f);
  // The fourth frame takes the count to 0. No value for level 0 is sent: the cue is destroyed and
  // its slot freed instead.
  SoundFrameUpdate(g());
  EXPECT_FALSE(CueAlive(old_cue));
  EXPECT_EQ(SlotOf(1), 0u);
  EXPECT_EQ(heap().live_blocks(), blocks - 2) << "the cue and its slot";
  EXPECT_TRUE(CuePlaying(CueOf(0)));
  EXPECT_TRUE(ValuesSentTo(CueOf(0)).empty()) << "the new track is not touched";
}

TEST_F(Music, AFadeRecordThatWasNeverConstructedIsNotStepped) {
  ASSERT_TRUE(StartSound());
  // Offset 16 is the first word of record 1. With no callback table the frame update logs and
  // passes over the record, so its count stays at 30 and the old cue keeps playing.
  image().U32(kMusicFadeRecords + 16, 0);  // slot 1's callback table
  RequestMusicTrack(g(), 0, 0);
  GuestAddr old_cue = CueOf(1);
  RequestMusicTrack(g(), 1, 0);
  SoundFrameUpdate(g());
  EXPECT_EQ(Mark(1), 30);
  EXPECT_TRUE(CuePlaying(old_cue));
  EXPECT_TRUE(logs().Contains("no callback table"));
}

TEST_F(Music, TheCurrentTrackIsNotRestartedButPlayingItAgainIs) {
  ASSERT_TRUE(StartSound());
  RequestMusicTrack(g(), 2, 0);
  ClearCalls();
  // A request for the current track reports success without playing anything. PlayMusicTrack below
  // lacks that check, so it starts the same track in the other slot and fades the first copy out.
  EXPECT_EQ(RequestMusicTrack(g(), 2, 0), 1u);
  EXPECT_TRUE(Calls("Play").empty());
  GuestAddr first = CueOf(Active());
  EXPECT_EQ(PlayMusicTrack(g(), 2, 0), 1u);
  EXPECT_EQ(Calls("Play").size(), 1u);
  EXPECT_TRUE(CuePlaying(first)) << "fading in the other slot";
  EXPECT_EQ(Mark(Active() ^ 1), 30);
}

TEST_F(Music, ASecondChangeDestroysAtOnceTheCueLeftFadingInTheSlotItReuses) {
  ASSERT_TRUE(StartSound());
  RequestMusicTrack(g(), 0, 0);  // slot 1
  GuestAddr a = CueOf(1);
  RequestMusicTrack(g(), 1, 0);  // slot 0; a fades in slot 1
  GuestAddr b = CueOf(0);
  // Destroyed() looks through the calls recorded since this point. It is used in place of
  // CueAlive() because the new cue may be given the block that a has just left.
  ClearCalls();
  RequestMusicTrack(g(), 2, 0);  // slot 1 again: a goes now, b fades
  EXPECT_TRUE(Destroyed(a));
  EXPECT_FALSE(Destroyed(b));
  EXPECT_TRUE(CuePlaying(b));
  // b was playing at the change, so it gets a full default fade of its own.
  EXPECT_EQ(Mark(0), 30);
  EXPECT_EQ(Active(), 1u);
}

TEST_F(Music, AChangeWithNothingPlayingStartsWithoutAFade) {
  ASSERT_TRUE(StartSound());
  SetMusicFadeFrames(g(), 90);
  // The set length of 90 is used up even though there is nothing to fade: both counts stay 0 and
  // the length returns to 30.
  RequestMusicTrack(g(), 0, 0);
  EXPECT_EQ(Mark(0), 0);
  EXPECT_EQ(Mark(1), 0);
  EXPECT_EQ(g().s32(kMusicFadeFrames), 30);
}

TEST_F(Music, AFadeOfZeroOrLessStopsTheOldTrackAtOnce) {
  ASSERT_TRUE(StartSound());
  for (int32_t frames : {0, -5}) {
    // In the second round track 1 is still playing from the first, so this request starts a
    // 30-frame fade of it. The change to track 1 below then reuses that slot, and the checks look
    // at the slot track 0 has just left.
    RequestMusicTrack(g(), 0, 0);
    GuestAddr old_cue = CueOf(Active());
    SetMusicFadeFrames(g(), frames);
    ClearCalls();
    RequestMusicTrack(g(), 1, 0);
    EXPECT_TRUE(Destroyed(old_cue)) << frames;
    EXPECT_EQ(SlotOf(Active() ^ 1), 0u);
    EXPECT_EQ(Mark(Active() ^ 1), 0);
  }
}

TEST_F(Music, StoppingAtOnceOrWithAFadeClearsTheCurrentTrack) {
  ASSERT_TRUE(StartSound());
  struct Case {
    int32_t frames;
    bool faded;
  } cases[] = {{0, false}, {-5, false}, {60, true}};
  // Every case ends with track 0 playing again. From the second case on, the first request
  // therefore finds it current and starts nothing, and the cue taken here is the one left by the
  // case before.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frames);
    RequestMusicTrack(g(), 0, 0);
    uint32_t slot = Active();
    GuestAddr cue = CueOf(slot);
    // StopMusic goes by its own frame argument, not by this pending 45, yet it still resets the
    // pending length to 30.
    SetMusicFadeFrames(g(), 45);
    StopMusic(g(), c.frames);
    EXPECT_EQ(g().s32(kCurrentMusicTrack), -1);
    EXPECT_EQ(Active(), slot) << "the active slot stays";
    EXPECT_EQ(CueAlive(cue), c.faded);
    // A negative length is recorded as 0, not as -5, so no fade is left running.
    EXPECT_EQ(Mark(slot), c.faded ? c.frames : 0);
    EXPECT_EQ(g().s32(kMusicFadeFrames), 30);
    // The stopped track plays again when it is requested.
    ClearCalls();
    // Stopping sets the current track to -1, without which this request would be taken for the
    // current track and play nothing.
    EXPECT_EQ(RequestMusicTrack(g(), 0, 0), 1u);
    EXPECT_EQ(Calls("Play").size(), 1u);
  }
}

TEST_F(Music, LevelsAreClampedAndNeedACue) {
  ASSERT_TRUE(StartSound());
  SetMusicLevel(g(), 0.5f);
  EXPECT_TRUE(Calls("CueSetVariable").empty()) << "no music yet";
  RequestMusicTrack(g(), 0, 0);
  GuestAddr s = SlotOf(Active());
  // The range is 0 to 1: 2.0 is stored as 1.0, -3.0 as 0.0, and 0.25 passes unchanged.
  for (auto [given, applied] : {std::pair{2.0f, 1.0f}, {-3.0f, 0.0f}, {0.25f, 0.25f}}) {
    SetMusicLevel(g(), given);
    EXPECT_EQ(g().ref<CueSlot>(s).level, applied) << given;
  }
}

TEST_F(Music, PauseAndResumeTheMusicCategory) {
  ASSERT_TRUE(StartSound());
  PauseSoundCategory(g());
  EXPECT_EQ(IsMusicPaused(g()), 1u);
  auto pause = Calls("Pause").back();
  // The music category is the first entry of the engine's index table. The second argument of
  // Pause is 1 to pause and 0 to resume.
  EXPECT_EQ(pause.a, g().u16(kEngineCategories));
  EXPECT_EQ(pause.b, 1u);
  ResumeSoundCategory(g());
  EXPECT_EQ(IsMusicPaused(g()), 0u);
  EXPECT_EQ(Calls("Pause").back().b, 0u);
}

TEST_F(Music, BeforeReadinessOrForAnUnknownCueNothingPlaysButTheTrackIsRecorded) {
  Configure(StandardConfig());
  SoundInit(g());
  // The result is 0 as nothing plays, but the track number is recorded all the same.
  EXPECT_EQ(RequestMusicTrack(g(), 1, 0), 0u);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 1);
  PauseSoundCategory(g());
  // Before readiness a pause request does not set the paused flag either.
  EXPECT_EQ(IsMusicPaused(g()), 0u);
  StartSoundLoading(g());
  ASSERT_TRUE(Eventually([&] { return Mode() == kSoundModeReady; }));
  RequestMusicTrack(g(), 0, 0);
  GuestAddr playing = CueOf(Active());
  uint32_t active = Active();
  // The lookup fails before the slots are switched, so the playing track keeps its slot and is not
  // faded, although the recorded track is now 3.
  EXPECT_EQ(RequestMusicTrack(g(), 3, 0), 0u);
  EXPECT_EQ(g().s32(kCurrentMusicTrack), 3);
  EXPECT_EQ(Active(), active);
  EXPECT_TRUE(CuePlaying(playing));
}

TEST_F(Music, TrackArgumentsScaleBySingleFloatAndSaturate) {
  struct Case {
    float k;
    int32_t n, result;
  } cases[] = {
      {2.5f, 3, 7},
      {2.5f, -3, -7},
      {2.5f, 1 << 30, std::numeric_limits<int32_t>::max()},
      {2.5f, -(1 << 30), std::numeric_limits<int32_t>::min()},
      {std::numeric_limits<float>::quiet_NaN(), 1, std::numeric_limits<int32_t>::min()},
      // 16777217 becomes 16777216 in single precision before the product.
      {1.0f, 16777217, 16777216},
  };
  // The product is cut towards zero: 2.5 * 3 = 7.5 gives 7 and 2.5 * -3 gives -7. 2.5 * 2^30 is
  // 2684354560, above the 32-bit maximum of 2147483647, so it saturates, and NaN gives the
  // minimum.
  for (const auto& c : cases) {
    image().F32(kMusicTrackFactor, c.k);
    EXPECT_EQ(IntTimesConstantK(g(), c.n), c.result) << c.n;
  }
}

using Categories = SoundTest;

TEST_F(Categories, LevelsAreStoredAlwaysAndAppliedOnceReady) {
  Configure(StandardConfig());
  SoundInit(g());
  // The front-end is not ready yet, so this level is stored without an engine call, and the
  // start-up that follows overwrites it with 1.0.
  SetSoundCategoryLevelA(g(), 0, 1, 0.5f);
  EXPECT_EQ(GetSoundCategoryLevel(g(), 1), 0.5f);
  StartSoundLoading(g());
  ASSERT_TRUE(Eventually([&] { return Mode() == kSoundModeReady; }));
  EXPECT_EQ(GetSoundCategoryLevel(g(), 1), 1.0f) << "start-up resets every level";
  EXPECT_TRUE(Calls("SetVolume").empty()) << "and applies none";

  struct Case {
    int32_t category;
    float level, stored;
    std::vector<uint32_t> engineCategories;
  } cases[] = {
      {0, 0.5f, 0.5f, {0}},
      {1, 2.0f, 1.0f, {1}},
      {2, -1.0f, 0.0f, {3, 2}},
      {3, 0.75f, 0.75f, {4}},
  };
  // Game categories are not engine categories: 0 and 1 map to the same number, 2 sets engine
  // category 3 and then 2, and 3 sets 4. Levels are clamped to 0 to 1 before they are stored or
  // sent.
  for (const auto& c : cases) {
    ClearCalls();
    SetSoundCategoryLevelA(g(), 0, c.category, c.level);
    EXPECT_EQ(GetSoundCategoryLevel(g(), c.category), c.stored);
    auto volumes = Calls("SetVolume");
    ASSERT_EQ(volumes.size(), c.engineCategories.size()) << c.category;
    for (size_t i = 0; i < volumes.size(); ++i) {
      EXPECT_EQ(volumes[i].a, c.engineCategories[i]);
      EXPECT_EQ(volumes[i].value, c.stored);
    }
  }
  ClearCalls();
  SetSoundCategory2Level(g(), 0.25f);
  EXPECT_EQ(GetSoundCategoryLevel(g(), 2), 0.25f);
  EXPECT_EQ(Calls("SetVolume").size(), 2u);
}

TEST_F(Categories, AFactorScalesTheAppliedVolumeAndKeepsTheLevel) {
  ASSERT_TRUE(StartSound());
  SetSoundCategoryLevelA(g(), 0, 0, 0.5f);
  ClearCalls();
  SetSoundCategoryLevelB(g(), 0, 0, 0.3f);
  // The expected value is written as a product so that it rounds the same way as the code's; 0.15f
  // might differ in the last bit.
  EXPECT_EQ(Calls("SetVolume").back().value, 0.5f * 0.3f);
  EXPECT_EQ(GetSoundCategoryLevel(g(), 0), 0.5f);
  // The factor 4.0 counts as 1.0, giving 0.5 * 1.0. That the earlier 0.3 has no effect here shows
  // that factors are not kept or multiplied up.
  SetSoundCategoryLevelB(g(), 0, 0, 4.0f);
  EXPECT_EQ(Calls("SetVolume").back().value, 0.5f) << "the factor is clamped to the top";
}

TEST_F(Categories, UnknownEngineCategoriesAndUnknownGameCategoriesAreSkipped) {
  // The name has to be unknown before start-up, which is when the indices are looked up; each
  // takes two bytes in the table.
  xact3::State().unknown_categories = {"c3"};
  ASSERT_TRUE(StartSound());
  EXPECT_EQ(g().u16(kEngineCategories + 2 * 3), kNoIndex);
  // Category 2 starts with engine index 3: unknown, so index 2 is not set either.
  ClearCalls();
  SetSoundCategoryLevelA(g(), 0, 2, 0.5f);
  EXPECT_TRUE(Calls("SetVolume").empty());
  EXPECT_EQ(GetSoundCategoryLevel(g(), 2), 0.5f);
  // A game category past the four is ignored, not written past the table.
  uint16_t after = g().u16(kEngineCategories);
  SetSoundCategoryLevelA(g(), 0, 4, 0.5f);
  SetSoundCategoryLevelA(g(), 0, -1, 0.5f);
  SetSoundCategoryLevelB(g(), 0, 7, 0.5f);
  EXPECT_EQ(g().u16(kEngineCategories), after);
  EXPECT_EQ(g().u8(kMusicPaused), 0u);
  EXPECT_TRUE(Calls("SetVolume").empty());
  EXPECT_TRUE(logs().Contains("sound category 4 does not exist"));
  // Stopping all sound skips the unknown category 3 and stops category 4.
  SoundStopAll(g(), 0);
  auto stops = Calls("Stop");
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0].a, g().u16(kEngineCategories + 2 * 4));
}

TEST_F(Categories, StopAllStopsTwoCategoriesAndTheMusicOnlyWhenAsked) {
  image().U32(kMusicVariableName, ImageText("MusicLevel"));
  image().U32(kMusicTrackCueNames, ImageText("track0"));
  ASSERT_TRUE(StartSound());
  RequestMusicTrack(g(), 0, 0);
  // The first track sits in slot 1, whose pointer is four bytes into the table.
  GuestAddr cue = g().ref<CueSlot>(g().u32(kMusicCueSlots + 4)).cue;
  SoundStopAll(g(), 0);
  EXPECT_TRUE(CuePlaying(cue));
  auto stops = Calls("Stop");
  ASSERT_EQ(stops.size(), 2u);
  EXPECT_EQ(stops[0].a, g().u16(kEngineCategories + 2 * 3));
  EXPECT_EQ(stops[1].a, g().u16(kEngineCategories + 2 * 4));
  EXPECT_EQ(stops[0].b, 1u);
  rex::CallGuest(g(), SoundStopAllAddress, 0x100u);  // only the flag's low byte counts
  EXPECT_TRUE(CuePlaying(cue));
  // With the flag set the music is stopped without a fade: its cue is gone as soon as the call
  // returns, and the current track is -1.
  SoundStopAll(g(), 1);
  EXPECT_FALSE(CueAlive(cue));
  EXPECT_EQ(g().s32(kCurrentMusicTrack), -1);
}

}  // namespace
}  // namespace qf::test
