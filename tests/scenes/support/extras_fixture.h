// The extras screen's fixture: the front-end fixture with the screen faders, the file loader and
// the two archives' names, the scene's table words, and scenes made, stepped and torn down.
#pragma once

#include <cstdint>
#include <vector>

#include "core/drawing/fader.h"
#include "core/files/async_file_loader.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/extras/scene13.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {

// Builds the guest image words and files the scene reads, then drives scenes frame by frame
// through the faders, the loader and the scene's own update. Scenes from NewScene are kept in
// scenes_ and deleted by the destructor, so a test must not delete one itself.
class Extras : public FrontEndTest {
 protected:
  Extras() {
    ScreenFadersCreate(g());
    FileLoaderInit(g(), AsyncFileLoader::kGlobal);
    image().String(0x82900100, "gallery.bin");
    image().U32(0x82921548, 0x82900100);
    files().AddFile("gallery.bin", BlockFile({{0}}));
    // Only the name is planted here; no file is added under it.
    image().String(0x82900120, "viewer.bin");
    image().U32(0x8292154C, 0x82900120);
    for (uint32_t slot = 0; slot < 3; ++slot)
      image().U32(Scene13::kVTable + 4 * slot, NextFakeAddress());
    BindClasses();
  }
  ~Extras() override {
    for (GuestAddr s : scenes_) Scene13::DeletingDestructor(g(), s, 1);
  }
  PlayerSetup& Record() { return g().ref<PlayerSetup>(GetPlayerSetup(g())); }
  GuestAddr NewScene() {
    const GuestAddr scene = Scene13::Create(g());
    EXPECT_NE(scene, 0u);
    // EXPECT_NE does not stop the test, so this keeps a null scene out of the destructor's loop.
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
    // The state is tested before each frame, so a scene already there runs none, and a state
    // entered and left within one Update is missed.
    for (int n = 0; n < limit && S(scene).state.current != state; ++n) Frame(scene);
    return S(scene).state.current == state;
  }
  void KindBits(std::vector<uint32_t> bits) {
    auto& p = ProgressDataView(g());
    p.kindBits[0] = 0;
    p.kindBits[1] = 0;
    // Bit 37 lands in word 1 as bit 5; only words 0 and 1 are cleared, so keep b below 64.
    for (uint32_t b : bits) p.kindBits[b / 32] = p.kindBits[b / 32] | (1u << (b % 32));
  }
  std::vector<GuestAddr> scenes_;
};

}  // namespace qf::test
