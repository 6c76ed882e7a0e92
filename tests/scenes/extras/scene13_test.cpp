/*
 * Drives the extras scene through its states on a test guest and checks the position it saves, the
 * exit code it ends with and the music it asks for. Tests plant a saved position or a widget
 * result straight into guest memory, run frames, and read the state latch and the record back. A
 * widget result is taken up on the next frame, and a pending state becomes current one frame
 * later, so the checks distinguish pending from current. The movie tests put fake engine and bank
 * objects behind the sound code and log the tracks that reach them.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/fader.h"
#include "core/files/async_file_loader.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/input/input_listener.h"
#include "core/movie/movie_player.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/sound/audio_device.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "platform/audio/xaudio2.h"
#include "platform/movie/movie_library.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/extras/scene13.h"
#include "tests/scenes/support/extras_fixture.h"

namespace qf::test {
namespace {

// Positions 0 to 3 are top menu items. Positions 4 to 10 open the presentation menu on item
// position - 4, with the top menu left on item 3, so 7 gives presentation 3. From 11 up the scene
// falls back to the top menu; -1 in a case means that index is not checked.
TEST_F(Extras, TheSavedPositionReopensTheTopMenuOrThePresentations) {
  struct Case {
    uint8_t position;
    int16_t state;
    int32_t top, presentation;
  } cases[] = {{0, Scene13::kTopMenu, 0, -1},         {2, Scene13::kTopMenu, 2, -1},
               {3, Scene13::kTopMenu, 3, -1},         {4, Scene13::kPresentationMenu, 3, 0},
               {7, Scene13::kPresentationMenu, 3, 3}, {10, Scene13::kPresentationMenu, 3, 6},
               {11, Scene13::kTopMenu, -1, -1},       {200, Scene13::kTopMenu, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.position));
    Record().bytes2[0] = c.position;
    Record().bytes2[4] = 0;
    const GuestAddr scene = NewScene();
    ASSERT_TRUE(RunTo(scene, c.state));
    if (c.top >= 0) {
      EXPECT_EQ(S(scene).topMenu.widget.selectedIndex, c.top);
    }
    if (c.presentation >= 0) {
      EXPECT_EQ(S(scene).presentationMenu.widget.selectedIndex, c.presentation);
    }
  }
}

// Bits count from 0, so the first forty-five are 0 to 44. {3, 40} has two in range and sets the
// flag; {3, 45, 50} has just bit 3 in range and does not.
TEST_F(Extras, TwoKindBitsAmongTheFirstFortyFiveMakeManyKinds) {
  struct Case {
    std::vector<uint32_t> bits;
    uint8_t many;
  } cases[] = {{{3}, 0}, {{3, 40}, 1}, {{3, 45, 50}, 0}};
  for (const Case& c : cases) {
    KindBits(c.bits);
    EXPECT_EQ(S(NewScene()).manyKindsUnlocked, c.many);
  }
}

TEST_F(Extras, APresentationChosenEndsTheSceneForSceneTwelve) {
  Record().bytes2[0] = 4;  // back from scene 12 on presentation 0
  const GuestAddr scene = NewScene();
  ASSERT_TRUE(RunTo(scene, Scene13::kPresentationMenu));
  S(scene).presentationMenu.widget.selectedIndex = 0;
  S(scene).presentationMenu.widget.closedByAccept = 1;
  Frame(scene);
  EXPECT_EQ(Record().byte0, 0);
  // Presentation 0 is saved as position 0 + 4, the same coding that reopens this menu on return.
  EXPECT_EQ(Record().bytes2[0], 4);
  EXPECT_EQ(S(scene).base.exitCode, Scene13::kExitPresentation);
  // The exit code is read again at the hand-over, since the states between the choice and the end
  // must not overwrite it.
  ASSERT_TRUE(RunTo(scene, Scene13::kHandOver));
  EXPECT_EQ(S(scene).base.exitCode, Scene13::kExitPresentation);
}

TEST_F(Extras, BackingOutOnTheMovieKeepsTheSavedPositionAndEndsWithCodeOne) {
  // Items 0 to 3 are stored; the movie (4) keeps what was there (11: a position that opens on the
  // top menu's default).
  for (const int32_t item : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(item);
    // 11 differs from each item tried, so a stored item and an untouched record cannot be
    // confused.
    Record().bytes2[0] = 11;
    const GuestAddr scene = NewScene();
    ASSERT_TRUE(RunTo(scene, Scene13::kTopMenu));
    S(scene).topMenu.widget.selectedIndex = item;
    S(scene).topMenu.widget.closedByBack = 1;
    Frame(scene);
    EXPECT_EQ(Record().bytes2[0], item == 4 ? 11 : item);
    ASSERT_TRUE(RunTo(scene, Scene13::kHandOver));
    EXPECT_EQ(S(scene).base.exitCode, Scene13::kExitTitle);
  }
}

TEST_F(Extras, TheViewerWaitsForItsArchiveAndBacksOut) {
  const GuestAddr scene = NewScene();
  ASSERT_TRUE(RunTo(scene, Scene13::kTopMenu));
  S(scene).state.pending = Scene13::kWaitViewerArchive;
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene13::kWaitViewerArchive);
  // The B press is planted in the pad word and the state step run by itself, so the pending state
  // can be read before a later frame makes it current.
  S(scene).input.pad.pressed = 0x2000;
  Scene13::RunState(g(), scene);
  EXPECT_EQ(S(scene).state.pending, Scene13::kViewerMenu);
}

// The movie item with a movie to play: the audio engine up, the movie's name in the image, and
// the sound front-end ready over stand-ins of the platform's engine and banks. The music bank knows
// no cue; it records the tracks whose cue names it is asked for, which is each track request that
// reaches the bank.
class ExtrasMovie : public Extras {
 protected:
  ExtrasMovie() {
    movie::Reset();
    AudioDeviceInit(g());
    image().String(0x82900140, "extras.wmv");
    image().U32(0x829216D8, 0x82900140);
    InstallVoiceBank();
    // A fake object is one word pointing at a method table. The table is just long enough to reach
    // the one slot that gets filled, so code that calls another method of the engine needs that
    // slot planted here too.
    const GuestAddr engine = Alloc(4), engine_table = Alloc(4 * (xact3::kEngineStop + 1));
    const GuestAddr stop = NextFakeAddress();
    Fake(stop, [](rex::Guest t) { t.ctx.r3.u64 = 0; });
    g().set_u32(engine_table + 4 * xact3::kEngineStop, stop);
    g().set_u32(engine, engine_table);
    g().set_u32(kSoundEngine, engine);
    // Each cue name is a made-up address carrying its track number in the low bits. Track 21
    // becomes 0x4D000015, and the fake bank masks the tag off to get 21 back.
    for (uint32_t t = 0; t < kTrackNames; ++t) {
      g().set_u32(kMusicTrackCueNames + 4 * t, kTrackTag | t);
    }
    const GuestAddr bank = Alloc(4), bank_table = Alloc(4 * (xact3::kSoundBankGetCueIndex + 1));
    const GuestAddr cue_index = NextFakeAddress();
    Fake(cue_index, [this](rex::Guest t) {
      tracks_.push_back(t.ctx.r4.u32 & ~kTrackTag);
      // Answering that there is no such cue ends the request at the bank, so nothing further has
      // to be faked for playback.
      t.ctx.r3.u64 = kNoIndex;
    });
    g().set_u32(bank_table + 4 * xact3::kSoundBankGetCueIndex, cue_index);
    g().set_u32(bank, bank_table);
    g().set_u32(kSoundBankSlots + 4 * kMusicBankSlot, bank);
  }
  ~ExtrasMovie() override {
    movie::Reset();
    xaudio2::Reset();
  }
  // A frame with `bits` held on the first player's pad (none the frame before), taken in by the
  // scene's listener as the main loop's input step does.
  void FrameWith(GuestAddr scene, uint32_t bits) {
    const GuestAddr word = kMemberInputWords + 4 * uint32_t(S(scene).input.memberIndex);
    g().set_u32(word, bits);
    InputListener::Update(g(), AddrOf(scene, &Scene13::input));
    Frame(scene);
    // Releasing the bits and updating the listener again makes the next call with the same bits a
    // new press instead of a held button.
    g().set_u32(word, 0);
    InputListener::Update(g(), AddrOf(scene, &Scene13::input));
  }
  // A scene on its top menu with the movie item confirmed, then into the movie; the tracks and
  // sounds heard before the movie's first step are dropped.
  GuestAddr InTheMovie() {
    const GuestAddr scene = NewScene();
    EXPECT_TRUE(RunTo(scene, Scene13::kTopMenu));
    S(scene).topMenu.widget.selectedIndex = 4;
    S(scene).topMenu.widget.closedByAccept = 1;
    Frame(scene);
    EXPECT_EQ(S(scene).state.pending, Scene13::kMovie);
    tracks_.clear();
    ClearSounds();
    Frame(scene);
    EXPECT_EQ(S(scene).state.current, Scene13::kMovie);
    return scene;
  }
  static constexpr uint32_t kTrackNames = 23;
  // The low bits are clear, leaving room for track numbers up to 22 without touching the tag.
  static constexpr uint32_t kTrackTag = 0x4D000000;
  std::vector<uint32_t> tracks_;
};

// Four ways out share one result: the movie closed, the top menu pending, and track 21 requested a
// single time. They differ in the sound, as 333 is heard only when the player backs out.
TEST_F(ExtrasMovie, LeavingTheMovieAsksForTheMenuMusicOnceAndOpensTheTopMenu) {
  enum class Leave { kBack, kBackButton, kEnds, kNoMovie };
  struct Case {
    const char* what;
    Leave leave;
    std::vector<uint32_t> sounds;
  } cases[] = {
      {"backed out with B", Leave::kBack, {333}},
      {"backed out with back", Leave::kBackButton, {333}},
      {"the movie ends by itself", Leave::kEnds, {}},
      {"the movie cannot start", Leave::kNoMovie, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the script of the case before; without a new one the movie cannot start, which is what
    // the last case needs.
    movie::Reset();
    if (c.leave != Leave::kNoMovie) movie::SetScript({.playable = true, .statuses = {0}});
    const GuestAddr scene = InTheMovie();
    const GuestAddr film = AddrOf(scene, &Scene13::movie);
    if (c.leave != Leave::kNoMovie) {
      EXPECT_EQ(MovieIsClosed(g(), film), 0u);
      EXPECT_TRUE(tracks_.empty()) << "the movie asks for no track";
    }
    switch (c.leave) {
      case Leave::kBack:
        FrameWith(scene, 0x2000);
        break;
      case Leave::kBackButton:
        FrameWith(scene, 0x800000);
        break;
      case Leave::kEnds:
        MovieDraw(g(), film);  // the frame the player shows
        EXPECT_EQ(MovieIsClosed(g(), film), 0u);
        MovieDraw(g(), film);  // its end
        // Drawing closes the movie, but the scene learns of it in its own update, so one idle
        // frame follows.
        FrameWith(scene, 0);
        break;
      case Leave::kNoMovie:
        break;  // its first step found it closed
    }
    EXPECT_EQ(MovieIsClosed(g(), film), 1u);
    EXPECT_EQ(S(scene).state.pending, Scene13::kTopMenu);
    EXPECT_EQ(Sounds(), c.sounds);
    EXPECT_EQ(tracks_, std::vector<uint32_t>{21});
    // Three idle frames let the top menu become current and would expose a request repeated on
    // each frame.
    for (int n = 0; n < 3; ++n) FrameWith(scene, 0);
    EXPECT_EQ(S(scene).state.current, Scene13::kTopMenu);
    EXPECT_EQ(tracks_, std::vector<uint32_t>{21}) << "and no more";
  }
}

TEST_F(ExtrasMovie, XTogglesThePlayingMovieBetweenItsTwoPlacements) {
  movie::SetScript({.playable = true, .width = 640, .height = 360});
  const GuestAddr scene = InTheMovie();
  const GuestAddr film = AddrOf(scene, &Scene13::movie);
  ASSERT_EQ(MovieGetFitFlag(g(), film), 0u);
  // Each pass is a separate press because FrameWith releases the button, so the flag goes 0, 1, 0,
  // 1 while the movie keeps playing.
  for (const uint8_t fit : {1, 0, 1}) {
    FrameWith(scene, 0x4000);
    EXPECT_EQ(MovieGetFitFlag(g(), film), fit);
  }
  EXPECT_EQ(MovieIsClosed(g(), film), 0u);
  EXPECT_EQ(S(scene).state.current, Scene13::kMovie);
  EXPECT_TRUE(tracks_.empty());
}

}  // namespace
}  // namespace qf::test
