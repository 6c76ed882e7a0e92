#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/fader.h"
#include "core/files/async_file_loader.h"
#include "core/image_constants.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/extras/scene13.h"
#include "tests/scenes/support/extras_fixture.h"

namespace qf::test {
namespace {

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
  EXPECT_EQ(Record().bytes2[0], 4);
  EXPECT_EQ(S(scene).base.exitCode, Scene13::kExitPresentation);
  ASSERT_TRUE(RunTo(scene, Scene13::kHandOver));
  EXPECT_EQ(S(scene).base.exitCode, Scene13::kExitPresentation);
}

TEST_F(Extras, BackingOutOnTheMovieKeepsTheSavedPositionAndEndsWithCodeOne) {
  // Items 0 to 3 are stored; the movie (4) keeps what was there (11: a position that opens on the
  // top menu's default).
  for (const int32_t item : {0, 1, 2, 3, 4}) {
    SCOPED_TRACE(item);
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
  S(scene).input.pad.pressed = 0x2000;
  Scene13::RunState(g(), scene);
  EXPECT_EQ(S(scene).state.pending, Scene13::kViewerMenu);
}

}  // namespace
}  // namespace qf::test
