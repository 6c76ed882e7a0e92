// The game-play scene's frame drawing and teardown on a constructed scene, and its cue pair on a
// started sound front-end.
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/settings.h"
#include "core/sound/cue_slot.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/core/sound/sound_fixture.h"
#include "tests/scenes/support/gameplay_fixture.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/collision/box_view.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

// Fixture for drawing and tearing down a built scene. The constructor sets up the draw layer and
// pass lists, builds the scene, installs the table that records virtual calls, and then sets the
// switches. The tests read results back from the draw layer lists in guest memory and from the
// recorded calls.
class SceneDrawTest : public GamePlaySceneTest {
 protected:
  SceneDrawTest() {
    InitDrawLayerLists(g());
    InitDrawPassLists(g());
    Build();
    UseRecordingTable();
    Switches().boxViewSwitches = 0u;
    // 992 is 0x3E0, bits 5 to 9. Bits 0x20, 0x40 and 0x80 show the three background layers, so a
    // test starts with all three switched on.
    Switches().displaySwitches = 992u;
  }
  SystemSwitches& Switches() { return g().ref<SystemSwitches>(GetSystemSwitches(g())); }
  SceneWork& Work() { return g().ref<SceneWork>(GetSceneWork(g())); }
  std::vector<uint32_t> DrawLayer(uint32_t layer) {
    return ListValues(gfx::kDrawLayerLists + uint32_t(sizeof(ListObject)) * layer);
  }
  // Draw lists keep their nodes between draws, so a test that draws several times must empty them
  // first or its size checks would count nodes from the previous case.
  void ClearDrawLayers() {
    for (uint32_t l = 0; l < 16; ++l) {
      ListClearAndFree(g(), gfx::kDrawLayerLists + uint32_t(sizeof(ListObject)) * l);
    }
  }
  std::vector<uint32_t> ListValues(GuestAddr list) {
    std::vector<uint32_t> out;
    const GuestAddr s = g().u32(list);
    // The list's first word holds the sentinel's address, and the first word of the sentinel and
    // of each node holds the next node. The walk ends on returning to the sentinel; an unset list
    // gives an empty result, and the cap of 64 ends the walk on a ring that never closes.
    for (GuestAddr n = s ? g().u32(s) : 0; n && n != s && out.size() < 64; n = g().u32(n)) {
      out.push_back(g().u32(rex::AddrOf(n, &DrawListNode::value)));
    }
    return out;
  }
  // A 12-byte drawable already in `layer` before the scene draws.
  GuestAddr Earlier(uint32_t layer) {
    const GuestAddr d = Alloc(sizeof(Drawable));
    g().ref<Drawable>(d).layer = layer;
    // The layer is written before registering, because registering files the drawable under the
    // layer it holds at that moment.
    RegisterDrawable(g(), d);
    return d;
  }
  std::vector<uint32_t> HookSlots() const {
    std::vector<uint32_t> out;
    for (const auto& r : recorded_) out.push_back(r.slot);
    return out;
  }
};

TEST_F(SceneDrawTest, LayersTakeTheirColourAndPlacementPlusOffsetAndLayer3GoesFirstInItsList) {
  for (uint32_t k = 0; k < 3; ++k) {
    for (uint32_t c = 0; c < 4; ++c) {
      // Each layer and component gets its own value, so a swapped index shows. For k = 1 and c = 2
      // the colour is 0.22 and the placement 22.
      Work().vectors[k][c] = 0.1f * float(k + 1) + 0.01f * float(c);
      Work().vectors[4 + k][c] = float(10 * (k + 1) + c);
    }
    Scene().layerColours[k] = Vec4{1.5f, 2.5f, 3.5f, 4.5f};
  }
  // Layer 1 is bound to draw layer 0, layer 2 to 3, layer 3 to 2.
  LayerObject(0).layer = 0u;
  LayerObject(1).layer = 3u;
  LayerObject(2).layer = 2u;
  // One drawable already waits in each list. With the scene's layer alone in a list, going in at
  // the front and going in at the back would look the same.
  const GuestAddr before0 = Earlier(0), before2 = Earlier(2), before3 = Earlier(3);

  GamePlayScene::DrawScene(g(), scene_);

  EXPECT_EQ(DrawLayer(0), (std::vector<uint32_t>{before0, Layer(0)}));
  EXPECT_EQ(DrawLayer(3), (std::vector<uint32_t>{before3, Layer(1)}));
  EXPECT_EQ(DrawLayer(2), (std::vector<uint32_t>{Layer(2), before2})) << "the ground first";
  for (uint32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    for (uint32_t c = 0; c < 4; ++c) {
      EXPECT_EQ(float(LayerObject(k).colourA[c]), float(Work().vectors[k][c]));
      // The placement is the vector plus the scene's offset. For k = 1 and c = 2 that is 22 + 3.5
      // = 25.5, which the right side builds as 22 + 1.5 + 2.
      EXPECT_EQ(float(LayerObject(k).colourB[c]), float(10 * (k + 1) + c) + 1.5f + float(c));
    }
  }
  EXPECT_EQ(HookSlots(),
            (std::vector<uint32_t>{GamePlayScene::kSlotDrawHookA, GamePlayScene::kSlotDrawHookB}));
  EXPECT_EQ(recorded_[0].a, scene_);
  EXPECT_EQ(recorded_[1].a, scene_);
}

TEST_F(SceneDrawTest, EachSwitchGatesItsLayerAndAClearedSwitchFreezesBothColours) {
  LayerObject(0).layer = 0u;
  LayerObject(1).layer = 3u;
  LayerObject(2).layer = 2u;
  // The first three cases set one layer bit alone. The last leaves 0x300, which shows that the
  // remaining bits of 992 bring up no layer.
  struct Case {
    uint32_t switches;
    bool shown[3];
  } cases[] = {
      {0x20, {true, false, false}},
      {0x40, {false, true, false}},
      {0x80, {false, false, true}},
      {992 & ~0xE0u, {false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.switches);
    ClearDrawLayers();
    recorded_.clear();
    for (uint32_t k = 0; k < 3; ++k) {
      // Marker values that differ from what a drawn layer receives, so an untouched colour can be
      // told from a rewritten one.
      LayerObject(k).colourA[0] = -1.0f;
      LayerObject(k).colourB[0] = -2.0f;
    }
    Work().vectors[0][0] = 0.5f;
    Work().vectors[1][0] = 0.5f;
    Work().vectors[2][0] = 0.5f;
    Switches().displaySwitches = c.switches;
    GamePlayScene::DrawScene(g(), scene_);
    // The draw layer of each layer object in object order: the second object draws in list 3 and
    // the third in list 2.
    const uint32_t lists[3] = {0, 3, 2};
    for (uint32_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(DrawLayer(lists[k]).size(), c.shown[k] ? 1u : 0u);
      EXPECT_EQ(float(LayerObject(k).colourA[0]), c.shown[k] ? 0.5f : -1.0f);
      // Comparing two booleans with NE demands that exactly one holds: the marker is still there,
      // or the layer was shown.
      EXPECT_NE(float(LayerObject(k).colourB[0]) == -2.0f, c.shown[k]);
    }
    // The Hud and both hooks run whatever the switches say.
    EXPECT_EQ(HookSlots().size(), 2u);
  }
}

TEST_F(SceneDrawTest, Slot0TearsTheWorldDown) {
  // These asserts make the zeros checked at the end a result of the teardown and not of a world
  // that was never built.
  ASSERT_NE(g().u32(kCollisionBoxViewInstance), 0u);
  ASSERT_NE(g().u32(kAllObjectsHeadAddress), 0u);
  ASSERT_NE(uint32_t(g().ref<AttachedDisplaySystem>(kAttachedDisplaySystem).displays), 0u);
  // The fixture's recording table would only note the call, so the class's own table goes back in
  // before the destroy slot is called.
  Scene().base.base.vtable = rex::ClassTableAddress(g(), kGamePlaySceneClass);
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), scene_, Scene::kSlotDestroy, 1u), scene_);
  EXPECT_EQ(g().u32(kCollisionBoxViewInstance), 0u);
  EXPECT_EQ(g().u32(kAllObjectsHeadAddress), 0u);
  EXPECT_EQ(g().u32(kControllerHeadAddress), 0u);
  EXPECT_EQ(uint32_t(g().ref<AttachedDisplaySystem>(kAttachedDisplaySystem).displays), 0u);
}

using SceneServicesTest = SceneDrawTest;

TEST_F(SceneServicesTest, DisplayMode1KeepsTheCompositionParametersTheOthersTakeTheEntry) {
  const GuestAddr entry = Alloc(12);
  for (uint32_t i = 0; i < 3; ++i) g().set_f32(entry + 4 * i, 0.5f + float(i));
  auto& block = g().ref<GraphicsStateBlock>(gfx::kGraphicsStateBlock);
  // Modes 0 and 2 run after mode 1, and each pass resets the block first, so no result leans on
  // the pass before.
  for (uint8_t mode : {1, 0, 2}) {
    SCOPED_TRACE(int(mode));
    for (auto& p : block.adjust) p = -1.0f;
    // 7 is neither of the two expected results, so the flag must be written in every mode, also in
    // mode 1 where the parameters stay.
    block.flagB = 7;
    g().ref<Settings>(GetSettings(g())).displayMode = mode;
    GamePlayScene::ApplyDisplayModeLayout(g(), scene_, entry);
    EXPECT_EQ(block.flagB, mode == 1 ? 0 : 1);
    for (uint32_t i = 0; i < 3; ++i) {
      EXPECT_EQ(float(block.adjust[i]), mode == 1 ? -1.0f : 0.5f + float(i));
    }
    // The entry holds three floats; the fourth parameter must stay as it was.
    EXPECT_EQ(float(block.adjust[3]), -1.0f);
  }
}

TEST_F(SceneServicesTest, TheSecondFileNameTakesTheModesDirectoryAndANullNameOrBadIndexIsEmpty) {
  const GuestAddr base = Text("stage07");
  // The name is found in two steps: the set index selects a record number in a table of 4-byte
  // entries, and that record holds the address of the name.
  image().U32(kStageIndexTable + 4 * 5, 9);  // set 5: name record 9
  image().U32(GetStageTypeRecord12(g(), 9), base);
  image().U32(kStageIndexTable + 4 * 6, 10);  // set 6: a null name
  image().U32(GetStageTypeRecord12(g(), 10), 0);
  const GuestAddr out = Alloc(sizeof(stl::String));
  // The string lives in guest memory, where no C++ destructor runs for it, so the test pairs this
  // with the Destruct at its end.
  stl::String::Construct(g(), out);
  struct Case {
    uint8_t mode;
    int32_t index;
    std::string name;
  } cases[] = {
      {0, 5, std::string(kSecondFileDirectory) + "stage07" + kSecondFileExtension},
      {2, 5, std::string(kSecondFileDirectory) + "stage07" + kSecondFileExtension},
      {1, 5, std::string(kSecondFileDirectoryMode1) + "stage07" + kSecondFileExtension},
      {0, 6, ""},
      {1, 6, ""},
      {0, -1, ""},
      {0, 66, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    // Old text is put in before each call, so an empty result proves that the function clears the
    // string and does not simply return early.
    stl::String::AssignText(g(), out, Text("left over"));
    g().ref<Settings>(GetSettings(g())).displayMode = c.mode;
    ComposeSecondResourceFileName(g(), out, c.index);
    EXPECT_EQ(stl::String::Read(g(), out), c.name);
  }
  stl::String::Destruct(g(), out);
}

TEST_F(SceneServicesTest, PressedBitsJoinTheUsedPadsOnceAndTheFlagByteReachesAllTwelve) {
  const GuestAddr setup = GetPlayerSetup(g());
  PlayerSetup::ClearAllPads(g(), setup);
  // Pad p presses only bit p, so the joined word tells which pads were read.
  for (uint32_t p = 0; p < 12; ++p) Scene().padListeners[p].pad.pressed = 1u << p;
  EXPECT_EQ(GamePlayScene::CollectPlayerPressedBits(g(), scene_), 0u) << "no pad assigned";
  PlayerSetup::SetPad(g(), setup, 0, 3);
  PlayerSetup::SetPad(g(), setup, 7, 3);  // the same pad twice
  PlayerSetup::SetPad(g(), setup, 11, 10);
  // Pads 3 and 10 give 8 + 1024 = 1032. Adding instead of joining bits would count pad 3 twice and
  // give 1040.
  EXPECT_EQ(GamePlayScene::CollectPlayerPressedBits(g(), scene_), (1u << 3) | (1u << 10));

  GamePlayScene::SetTwelveEntryFlags(g(), scene_, 0);
  for (const auto& l : Scene().padListeners) EXPECT_EQ(l.frozenWithGame, 0);
  EXPECT_EQ(Scene().padListeners[0].memberIndex, 0) << "only the flag byte";
  EXPECT_EQ(Scene().padListeners[11].memberIndex, 11);
}

// The cue pair: a scene block with its two cue slots and its fade counter.
class TrackCueTest : public SoundTest {
 protected:
  static constexpr int32_t kCueA = 10, kCueB = 11, kCueC = 12;
  TrackCueTest() {
    image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
    scene_ = Alloc(sizeof(GamePlayScene));
    for (uint32_t t = 0; t < 2; ++t) CueSlotInit(g(), Track(t));
    TimedCallbackSlot::Init(g(), rex::AddrOf(scene_, &GamePlayScene::crossFadeTimer));
  }
  // Tests must assert the result: when the sound front-end does not start, none of the cue tables
  // are planted.
  bool Start() {
    if (!StartSound()) return false;
    const GuestAddr names =
        ImageWords({ImageText("track0"), ImageText("track1"), ImageText("track2")});
    image().U32(kBankCueNameTables + 4 * kMusicSlot, names);
    for (int32_t id : {kCueA, kCueB, kCueC}) {
      // An effect word holds the bank slot in its upper half and the cue's index in its lower
      // half. Id 12 becomes index 2, which is the name "track2".
      image().U32(kSoundEffectTable + 4 * uint32_t(id), (kMusicSlot << 16) | uint32_t(id - kCueA));
    }
    return true;
  }
  GuestAddr Track(uint32_t t) { return rex::AddrOf(scene_, &GamePlayScene::trackCues) + 12 * t; }
  CueSlot& Cue(uint32_t t) { return g().ref<CueSlot>(Track(t)); }
  GamePlayScene& S() { return g().ref<GamePlayScene>(scene_); }
  void Step() { GamePlayScene::StepTrackFade(g(), scene_); }
  GuestAddr scene_ = 0;
};

TEST_F(TrackCueTest, ASwitchOf60StepsFadesInTheNewCueAndStopsTheOldOneOnStep60) {
  ASSERT_TRUE(Start());
  GamePlayScene::PlayCueOnActiveTrack(g(), scene_, kCueA);
  const GuestAddr old_cue = Cue(0).cue;
  ASSERT_NE(old_cue, 0u);
  GamePlayScene::SwitchActiveTrackCue(g(), scene_, kCueB, 60);
  EXPECT_EQ(uint32_t(S().activeTrack), 1u);
  ASSERT_NE(Cue(1).cue, 0u);
  EXPECT_EQ(float(Cue(1).level), 0.0f) << "the new cue starts at the rest level";
  for (int32_t k = 1; k < 60; ++k) {
    Step();
    const float ratio = float(60 - k) / 60.0f;
    // The comparison is exact, so the expected level is built as 1 minus the ratio; k / 60 could
    // differ in the last bit. At step 15 the old cue is at 0.75 and the new one at 0.25.
    ASSERT_EQ(float(Cue(1).level), 1.0f - ratio) << k;
    ASSERT_EQ(float(Cue(0).level), ratio) << k;
  }
  EXPECT_TRUE(CuePlaying(old_cue));
  ClearCalls();
  Step();
  EXPECT_EQ(float(Cue(1).level), 1.0f);
  EXPECT_EQ(Cue(0).cue, 0u);
  EXPECT_TRUE(Destroyed(old_cue));
  // Idle: later steps touch nothing.
  Cue(1).level = 0.3f;
  ClearCalls();
  Step();
  // 0.3 is neither end of a fade, so a write by an idle step would show.
  EXPECT_EQ(float(Cue(1).level), 0.3f);
  EXPECT_TRUE(xact3::State().calls.empty());
}

TEST_F(TrackCueTest, ASwitchMidFadeFlipsBackAndPlayMidFadeReplacesOnlyTheActiveCue) {
  ASSERT_TRUE(Start());
  GamePlayScene::PlayCueOnActiveTrack(g(), scene_, kCueA);
  const GuestAddr a = Cue(0).cue;
  GamePlayScene::SwitchActiveTrackCue(g(), scene_, kCueB, 60);
  // Ten of 60 steps leave the fade unfinished, with a cue on both tracks.
  for (int k = 0; k < 10; ++k) Step();
  const GuestAddr b = Cue(1).cue;
  ClearCalls();
  GamePlayScene::SwitchActiveTrackCue(g(), scene_, kCueC, 112);
  EXPECT_EQ(uint32_t(S().activeTrack), 0u);
  EXPECT_TRUE(Destroyed(a)) << "the outgoing cue is stopped at once";
  EXPECT_EQ(float(Cue(0).level), 0.0f);
  Step();
  // The second switch restarts the counter at its own length, so track 1 goes from 10/60 straight
  // to 111/112 instead of fading from where it stood.
  EXPECT_EQ(float(Cue(1).level), 111.0f / 112.0f) << "levels follow the ratio";
  EXPECT_EQ(float(Cue(0).level), 1.0f - 111.0f / 112.0f);

  GamePlayScene::PlayCueOnActiveTrack(g(), scene_, kCueA);
  EXPECT_EQ(Cue(1).cue, b);
  Step();
  // Playing a cue leaves the counter running: the next step is 110/112 and not a new start.
  EXPECT_EQ(float(Cue(1).level), 110.0f / 112.0f);
  EXPECT_EQ(float(Cue(0).level), 1.0f - 110.0f / 112.0f);
}

}  // namespace
}  // namespace qf::test
