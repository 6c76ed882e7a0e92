#include <gtest/gtest.h>

#include <vector>

#include "core/drawing/fader.h"
#include "core/files/async_file_loader.h"
#include "core/image_constants.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/extras/scene13.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;

class Extras : public FrontEndTest {
 protected:
  Extras() {
    ScreenFadersCreate(g());
    FileLoaderInit(g(), AsyncFileLoader::kGlobal);
    image().String(0x82900100, "gallery.bin");
    image().U32(0x82921548, 0x82900100);
    files().AddFile("gallery.bin", BlockFile({{0}}));
    image().String(0x82900120, "viewer.bin");
    image().U32(0x8292154C, 0x82900120);
    for (uint32_t slot = 0; slot < 3; ++slot)
      image().U32(kScene13VTable + 4 * slot, NextFakeAddress());
    BindClasses();
  }
  ~Extras() override {
    for (GuestAddr s : scenes_) Scene13::DeletingDestructor(g(), s, 1);
  }
  PlayerSetup& Record() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }
  GuestAddr NewScene() {
    const GuestAddr scene = Scene13::Create(g());
    EXPECT_NE(scene, 0u);
    if (scene) scenes_.push_back(scene);
    return scene;
  }
  Scene13& S(GuestAddr scene) { return g().ref<Scene13>(scene); }
  void Frame(GuestAddr scene) {
    ScreenFadersUpdate(g());
    FileLoaderFrameStep(g(), AsyncFileLoader::kGlobal);
    Scene13::Update(g(), scene);
  }
  bool RunTo(GuestAddr scene, int16_t state, int limit = 40) {
    for (int n = 0; n < limit && S(scene).state.current != state; ++n) Frame(scene);
    return S(scene).state.current == state;
  }
  void KindBits(std::vector<uint32_t> bits) {
    auto& p = ProgressDataView(g());
    p.kindBits[0] = 0;
    p.kindBits[1] = 0;
    for (uint32_t b : bits) p.kindBits[b / 32] = p.kindBits[b / 32] | (1u << (b % 32));
  }
  std::vector<GuestAddr> scenes_;
};

TEST_F(Extras, TheSavedPositionReopensTheTopMenuOrThePresentations) {
  struct Case {
    uint8_t position;
    int16_t state;
    int32_t top, presentation;
  } cases[] = {{7, Scene13::kPresentationMenu, 3, 3},
               {2, Scene13::kTopMenu, 2, -1},
               {11, Scene13::kTopMenu, -1, -1},
               {200, Scene13::kTopMenu, -1, -1}};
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
  for (const int32_t item : {4, 2}) {
    SCOPED_TRACE(item);
    Record().bytes2[0] = 1;
    const GuestAddr scene = NewScene();
    ASSERT_TRUE(RunTo(scene, Scene13::kTopMenu));
    S(scene).topMenu.widget.selectedIndex = item;
    S(scene).topMenu.widget.closedByBack = 1;
    Frame(scene);
    EXPECT_EQ(Record().bytes2[0], item == 4 ? 1 : item);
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
