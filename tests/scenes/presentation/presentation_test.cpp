/*
 * Plays the scene that shows one of five picture presentations and checks which one a selector
 * byte gives, what messages, music levels and picture positions it produces, and how it ends. The
 * fixture writes the constants, names and tables first; a test stores its settings and plants a
 * picture file before NewScene builds the scene. Then Frame drives the faders and the whole scene,
 * while RunLayer updates the layer alone and empties its message window after every update, so
 * messages do not hold the presentation up. The fixture's destructor destroys the scenes NewScene
 * listed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/drawing/fader.h"
#include "core/files/resource_set.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/presentation/presentation_layer.h"
#include "scenes/presentation/scene12.h"
#include "tests/core/support/lz_encoder.h"
#include "tests/scenes/support/front_end_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;

constexpr float kRate = 0.001f;  // every class's progress rate

class Presentation : public FrontEndTest {
 protected:
  Presentation() {
    image().F32(addr::kScreenHeight, 480.0f);
    image().F32(addr::kScreenWidth, 640.0f);
    image().F32(addr::kHalf, 0.5f);
    image().F32(0x82000DA4, 0.5f);
    // With this rate a progress of counter * 0.001 reaches 1 after 1000 frames.
    for (GuestAddr k : {0x82089164u, 0x8208917Cu, 0x82089194u}) image().F32(k, kRate);
    image().String(0x820891CC, "narrow_");
    image().String(0x820891D4, "widescree_");
    image().String(0x820891C4, ".pics");
    // These stems must match the list in PlantFile entry for entry, in class order, or a planted
    // file is not found.
    const char* names[] = {"pa", "pb", "pc", "pd", "pe"};
    for (uint32_t c = 0; c < kLayerClasses; ++c) {
      image().String(kPresentationClasses[c].fileName, names[c]);
      // Picture i is block i + 1 of its file.
      for (uint32_t i = 0; i < kPresentationClasses[c].pictures; ++i) {
        image().U32(kPresentationClasses[c].pictureTable + 4 * i, i);
      }
    }
    // The classes' image tables: a word of its own per slot, answered by the class pass.
    for (GuestAddr table :
         {Scene12::kVTable, PresentationLayer::kVTable, kPresentationLayerAClass.image,
          kPresentationLayerBClass.image, kPresentationLayerCClass.image,
          kPresentationLayerDClass.image, kPresentationLayerEClass.image}) {
      for (uint32_t slot = 0; slot < 5; ++slot) image().U32(table + 4 * slot, NextFakeAddress());
    }
    // Has to follow the loop above, because the binding works on the slot words just written
    // there.
    BindClasses();
    HearMusic();
    ScreenFadersCreate(g());
  }
  ~Presentation() override {
    // The 1 asks for the scene's memory to be freed too; the test that rebuilds a scene in place
    // passes 0 instead.
    for (GuestAddr s : scenes_) Scene12::DeletingDestructor(g(), s, 1);
  }

  // The picture file of class `c`, packed: blocks 1.. hold one picture each, block n n texels
  // wide.
  void PlantFile(PresentationClass c, const std::string& prefix = "narrow_") {
    // One block more than there are pictures, as block 0 stays a filler of 32 zero bytes. With
    // three pictures, blocks 1 to 3 hold images 1, 2 and 3 texels wide, so a bound width tells
    // which block was used.
    std::vector<std::vector<uint8_t>> blocks(kPresentationClasses[c].pictures + 1,
                                             std::vector<uint8_t>(32, 0));
    for (uint32_t n = 1; n < blocks.size(); ++n) blocks[n] = PictureFile(n);
    const char* names[] = {"pa", "pb", "pc", "pd", "pe"};
    // Gives names such as narrow_pe.pics. The prefix has to fit the display mode in force when the
    // scene is built.
    files().AddFile(prefix + names[c] + ".pics", LzEncoder::Blob(BlockFile(blocks)));
  }
  GuestAddr NewScene(uint8_t selector, bool from13 = false) {
    // The selector is the first byte of the player setup and must be stored before Create, which
    // chooses the layer's class from it.
    g().set_u8(GetPlayerSetup(g()), selector);
    const GuestAddr scene = Scene12::Create(g(), from13 ? 1 : 0);
    EXPECT_NE(scene, 0u);
    if (scene) scenes_.push_back(scene);
    return scene;
  }
  Scene12& S(GuestAddr scene) { return g().ref<Scene12>(scene); }
  PresentationLayer& L(GuestAddr scene) { return g().ref<PresentationLayer>(S(scene).layer); }
  GuestAddr PictureOf(GuestAddr scene, uint32_t i) {
    return AddrOf(S(scene).layer, &PresentationLayer::pictures) +
           uint32_t(sizeof(GraphicsObjectQuad)) * i;
  }
  void Frame(GuestAddr scene) {
    // The faders go first, so the scene's update finds the fade already advanced for this frame.
    ScreenFadersUpdate(g());
    Scene12::Update(g(), scene);
  }
  // The ids queued in the layer's window, then taken: the window rests idle.
  std::vector<uint32_t> TakeMessages(GuestAddr scene) {
    MessageWindow& w = L(scene).messageWindow;
    std::vector<uint32_t> ids;
    for (GuestAddr at = w.messageIds.first; at < w.messageIds.last; at += 4) {
      ids.push_back(g().u32(at));
    }
    // Empties the list by moving its end back to its start; the storage stays with the window.
    // Setting both state words afterwards leaves no state change waiting.
    w.messageIds.last = uint32_t(w.messageIds.first);
    w.state.current = kMessageIdle;
    w.state.pending = kMessageIdle;
    return ids;
  }
  // The layer's updates alone (the scene's own states left aside), the window idle after each;
  // the ids it pushed are gathered. Answers the frame counter on the update that finished.
  int32_t RunLayer(GuestAddr scene, int limit, std::vector<uint32_t>* pushed = nullptr) {
    for (int n = 0; n < limit; ++n) {
      // Read before the update, because the answer is the counter the finishing update started
      // from, not what it left behind.
      const int32_t frames = L(scene).frameCounter.count;
      PresentationLayer::Update(g(), S(scene).layer);
      const auto ids = TakeMessages(scene);
      if (pushed) pushed->insert(pushed->end(), ids.begin(), ids.end());
      if (L(scene).finished) return frames;
    }
    // The limit ran out before the layer finished. Callers can tell this from a real counter,
    // which is not negative.
    return -1;
  }

  // The music levels applied at a stand-in cue, in order.
  void HearMusic() {
    StoreSoundMode(g(), kSoundModeReady);
    const GuestAddr slot = Alloc(sizeof(CueSlot));
    // Guest code reaches the fake through a chain: music slot 0 holds the CueSlot, that holds the
    // cue, and the cue's first word is its function table. The table needs only enough words to
    // include the entry that is called.
    const GuestAddr cue = Alloc(16), table = Alloc(4 * (xact3::kCueSetVariable + 1));
    const GuestAddr set = NextFakeAddress();
    Fake(set, [this, slot](rex::Guest t) {
      // Takes the level from the slot and not from the call's arguments, so it relies on the level
      // being stored before the cue is told. One call adds one entry.
      levels_.push_back(t.ref<CueSlot>(slot).level);
      t.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * xact3::kCueSetVariable, set);
    g().set_u32(cue, table);
    g().ref<CueSlot>(slot).cue = cue;
    g().set_u32(kActiveMusicSlot, 0);
    g().set_u32(kMusicCueSlots, slot);
    g().set_u32(kCurrentMusicTrack, uint32_t(-1));
  }

  std::vector<GuestAddr> scenes_;
  std::vector<float> levels_;
};

TEST_F(Presentation, TheSelectorChoosesTheClassAndItsSize) {
  // Selectors outside 1 to 6 fall back to class A. The sizes differ by whole pictures of 224
  // bytes: E is 5212 - 4988 = 224 above A, one picture more, and B is 672 above it, three more.
  struct Case {
    uint8_t selector;
    PresentationClass c;
    uint32_t bytes;
  } cases[] = {{0, kLayerA, 4988}, {7, kLayerA, 4988}, {255, kLayerA, 4988},
               {1, kLayerB, 5660}, {2, kLayerC, 4988}, {3, kLayerC, 4988},
               {4, kLayerD, 4988}, {5, kLayerE, 5212}, {6, kLayerE, 5212}};
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.selector));
    EXPECT_EQ(PresentationClassOf(c.selector), c.c);
    EXPECT_EQ(kPresentationClasses[c.c].bytes(), c.bytes);
    const GuestAddr scene = NewScene(c.selector);
    EXPECT_EQ(L(scene).vtable, kPresentationClasses[c.c].vtable);
    EXPECT_EQ(S(scene).base.base.vtable, Scene12::kVTable);
  }
}

TEST_F(Presentation, EachSelectorPushesItsMessagesAndEndsAtItsFrame) {
  struct Case {
    uint8_t selector;
    std::vector<uint32_t> messages;
    int32_t finish;  // the counter the finishing update sees
  } cases[] = {
      {0, {1}, 3000}, {1, {}, 1312},     {2, {1, 2, 3}, -2}, {3, {1, 2, 4}, -2},
      {4, {}, 3000},  {5, {1, 2}, 3000}, {6, {1, 3}, 3000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.selector));
    const GuestAddr scene = NewScene(c.selector);
    // Taking these here also puts the window to rest before the first update.
    std::vector<uint32_t> pushed = TakeMessages(scene);  // the construction's
    const int32_t finished = RunLayer(scene, 4000, &pushed);
    EXPECT_EQ(pushed, c.messages);
    // The -2 marks an end set by the pages and not by a fixed frame. With the window idle after
    // every update the pages pass quickly, so a range is checked; its lower bound also rules out
    // the -1 of a run that did not finish.
    if (c.finish == -2) {
      EXPECT_GE(finished, 0) << "C ends with its last page";
      EXPECT_LT(finished, 20);
    } else {
      EXPECT_EQ(finished, c.finish);
    }
  }
}

TEST_F(Presentation, TheMusicRampsInOverOneHundredTwentyFramesUnlessSkipped) {
  // E ramps always; A only when entered from scene 13.
  struct Case {
    uint8_t selector;
    bool from13;
    bool ramps;
  } cases[] = {{5, false, true}, {0, false, false}, {0, true, true}, {4, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.selector) << c.from13);
    levels_.clear();
    const GuestAddr scene = NewScene(c.selector, c.from13);
    // Cleared again after construction, so that index 0 is the level of the first update.
    levels_.clear();
    RunLayer(scene, 121);
    ASSERT_EQ(levels_.size(), 121u) << "one level an update";
    if (c.ramps) {
      // Index 0 expects 1 - 119/120, about 0.0083. Index 118 is still below 1, and index 119, the
      // 120th update, reaches it.
      EXPECT_NEAR(levels_[0], 1.0f - 119.0f / 120.0f, 1e-6) << "the ramp starts near silence";
      EXPECT_LT(levels_[118], 1.0f);
      EXPECT_EQ(levels_[119], 1.0f);
    } else {
      EXPECT_EQ(levels_[0], 1.0f);
    }
  }
  // A skip leaves the level to the scene's fade-out.
  levels_.clear();
  const GuestAddr scene = NewScene(5);
  L(scene).skip = 1;
  // Taken after construction, so only a level applied by the ten updates below would change the
  // count.
  const size_t before = levels_.size();
  RunLayer(scene, 10);
  EXPECT_EQ(levels_.size(), before);
}

TEST_F(Presentation, PicturesComeFromTheDisplayModesFileWithCountingDownSortKeys) {
  // The horizontal scale expected in widescreen; the narrow mode is expected to keep 1.
  image().F32(0x82089100, 0.75f);
  for (const uint8_t mode : {0, 1}) {
    SCOPED_TRACE(int(mode));
    SettingsView(g()).displayMode = mode;
    PlantFile(kLayerE, mode == 1 ? "widescree_" : "narrow_");
    // Mode and file must both be in place by now, since construction picks the prefix and unpacks
    // the file.
    const GuestAddr scene = NewScene(5);
    ASSERT_NE(L(scene).imageBlock, 0u);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(BoundWidth(PictureOf(scene, i)), int32_t(i + 1)) << "picture i shows block i + 1";
      EXPECT_EQ(L(scene).pictures[0].base.layer, 5u);
      const GraphicsObjectQuad& q = g().ref<GraphicsObjectQuad>(PictureOf(scene, i));
      // Pictures 0, 1 and 2 get the keys 3, 2 and 1.
      EXPECT_EQ(q.base.sortKey, int32_t(3 - i));
      EXPECT_EQ(float(q.scale.x), mode == 1 ? 0.75f : 1.0f);
    }
  }
}

TEST_F(Presentation, WithoutAFileOrWithABlockBeyondItThePicturesStayWithoutImages) {
  // No file: nothing unpacked, nothing bound, and the presentation still runs.
  const GuestAddr bare = NewScene(0);
  EXPECT_EQ(L(bare).imageBlock, 0u);
  for (uint32_t i = 0; i < kPresentationClasses[kLayerA].pictures; ++i) {
    EXPECT_EQ(BoundWidth(PictureOf(bare, i)), 0) << i;
  }
  EXPECT_EQ(RunLayer(bare, 4000), 3000);
  // A picture table entry past the file's blocks: that picture is not attached.
  image().U32(kPresentationClasses[kLayerA].pictureTable + 4, 40);
  PlantFile(kLayerA);
  const GuestAddr scene = NewScene(0);
  EXPECT_NE(L(scene).imageBlock, 0u);
  EXPECT_EQ(BoundWidth(PictureOf(scene, 0)), 1);
  EXPECT_EQ(BoundWidth(PictureOf(scene, 1)), 0);
}

TEST_F(Presentation, PicturesSlideToTheirEndsAndTheScrollSkipsAPictureWithoutWidth) {
  const GuestAddr scene = NewScene(2);  // class C
  PresentationLayer& l = L(scene);
  l.pictures[0].base.width = 0;  // no image: no scroll, no division by zero
  RunLayer(scene, 3);
  EXPECT_EQ(float(l.pictures[0].uv0.x), 0.0f);
  // B's pictures rise from the screen's bottom edge over 1 / rate frames, then hold.
  const GuestAddr b = NewScene(1);
  PresentationLayer& pb = L(b);
  for (uint32_t i = 0; i < 5; ++i) {
    GraphicsObjectQuad& q =
        g().ref<GraphicsObjectQuad>(AddrOf(S(b).layer, &PresentationLayer::pictures) + 224 * i);
    // No file was planted, so the pictures have no height of their own; the expected end position
    // depends on this one.
    q.base.height = 100;
  }
  pb.frameCounter.count = 500;  // r = 0.5
  // Animate is called directly so that it works from the counter set above, without an update that
  // could count on or finish.
  PresentationLayerB::Animate(g(), S(b).layer);
  // Both expected positions fit 480 * (1 - r) + 100 * r: at r = 0.5 that is 240 + 50 = 290, at r =
  // 1 it is 100.
  EXPECT_FLOAT_EQ(float(pb.pictures[0].position.y), 240.0f + 50.0f);
  pb.frameCounter.count = 5000;  // r held at 1
  PresentationLayerB::Animate(g(), S(b).layer);
  EXPECT_FLOAT_EQ(float(pb.pictures[0].position.y), 100.0f);
}

TEST_F(Presentation, TheSceneSkipsOnStartOnlyWhilePlayingAndFadesByHowItEnded) {
  // Slot 3 holds pad 1, so the skip must be accepted from a slot other than the first.
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 3, 1);
  struct Case {
    bool skip;
    int32_t fade;
  } cases[] = {{true, 8}, {false, 90}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.skip);
    const GuestAddr scene = NewScene(1);
    Press(1, Scene12::kStartButton);  // seen in no state but the playing one
    Frame(scene);
    EXPECT_EQ(S(scene).state.current, Scene12::kFadeIn);
    EXPECT_EQ(S(scene).skipRequested, 0);
    // Released before the play state arrives, so the press made during the fade-in cannot count
    // there.
    Press(1, 0);
    for (int n = 0; n < 200 && S(scene).state.current != Scene12::kPlay; ++n) Frame(scene);
    ASSERT_EQ(S(scene).state.current, Scene12::kPlay);
    Press(2, Scene12::kStartButton);  // a pad no slot holds
    Frame(scene);
    EXPECT_EQ(S(scene).skipRequested, 0);
    Press(2, 0);
    if (c.skip) {
      Press(1, Scene12::kStartButton);
    } else {
      // Ends the presentation by hand instead of running it to its last frame.
      L(scene).finished = 1;
    }
    Frame(scene);
    Press(1, 0);
    EXPECT_EQ(S(scene).state.current, Scene12::kFadeOut);
    int frames = 0;
    while (S(scene).state.current == Scene12::kFadeOut && frames < 200) {
      Frame(scene);
      ++frames;
    }
    // The frame that leaves the fade-out is counted too: 9 frames after a skip, 91 after a natural
    // end.
    EXPECT_EQ(frames, c.fade + 1);
    EXPECT_EQ(S(scene).base.exitCode, 1u);
  }
}

TEST_F(Presentation, WithoutAPresentationOnlyStartEndsTheScene) {
  const GuestAddr scene = NewScene(0);
  Scene12::DeletingDestructor(g(), scene, 0);  // the layer gone, as when no memory was left
  // Off the list while no scene lives at this address and back on it after Construct, so the
  // destructor meets it once.
  std::erase(scenes_, scene);
  Scene12::Construct(g(), scene, 0);
  scenes_.push_back(scene);
  rex::CallVirtual<GuestAddr>(g(), S(scene).layer, PresentationLayer::kSlotDestroy, 1u);
  // Must be cleared after the layer is destroyed, or the scene would go on using it and destroy it
  // again.
  S(scene).layer = 0;
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 0);
  // Far more frames than the fade-in takes. The scene then stays in play, as no layer can report
  // an end.
  for (int n = 0; n < 400; ++n) Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene12::kPlay);
  Press(0, Scene12::kStartButton);
  Frame(scene);
  EXPECT_EQ(S(scene).state.current, Scene12::kFadeOut);
  Scene12::Draw(g(), scene);  // nothing to draw, nothing reached
}

TEST_F(Presentation, TheSelectorPicksItsTextBlockOfTheLanguagePack) {
  const GuestAddr request = Alloc(sizeof(LoadRequest));
  g().ref<ResourcePackHandle>(GetResourcePack(g())).languagePack = request;
  // Blocks 1 to 3 of a pack of four directory entries.
  const GuestAddr pack = Alloc(32 * 4 + 16);
  // The first word of directory entry n is the offset of block n: 132, 136 and 140 for blocks 1 to
  // 3, just behind the 128 bytes of the directory.
  for (uint32_t n = 1; n < 4; ++n) g().set_u32(pack + 32 * n, 32 * 4 + 4 * n);
  g().ref<LoadRequest>(request).data = pack;
  // The two selectors of class C share block 2 and the two of class E share block 3; classes A and
  // D both use block 1.
  for (auto [selector, block] : {std::pair{0, 1u}, {4, 1u}, {2, 2u}, {3, 2u}, {5, 3u}, {6, 3u}}) {
    SCOPED_TRACE(selector);
    const GuestAddr scene = NewScene(uint8_t(selector));
    EXPECT_EQ(uint32_t(L(scene).messageWindow.textBlock), pack + 32 * 4 + 4 * block);
  }
  // A pack too short for the block leaves the window without texts.
  const GuestAddr short_pack = Alloc(32 * 2);
  g().set_u32(short_pack + 32, 32 * 2);
  g().ref<LoadRequest>(request).data = short_pack;
  EXPECT_EQ(uint32_t(L(NewScene(5)).messageWindow.textBlock), 0u);
}

}  // namespace
}  // namespace qf::test
