/*
 * Checks how a gameplay scene dresses its three background layers: which picture of the stage's
 * pack each one shows, on which draw layer, with which options and colours, and through which
 * window of the texture. Every test starts from the scene that the fixture builds and calls one
 * GamePlayScene or LayerProjection function on it. The functions write straight into the layers'
 * graphics objects, the scene and the shared scene work, so the tests plant odd values there first
 * to tell a write from a field left alone. The fade and window fixtures build on the first one and
 * add their own scripts and constants.
 */
#include "core/files/loaded_extent.h"
#include "core/image_constants.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/scenes/support/gameplay_fixture.h"

namespace qf::test {
namespace {

class BackgroundLayersTest : public GamePlaySceneTest {
 protected:
  BackgroundLayersTest() { Build(); }

  // Takes one index for each of the three layers and a fourth for the placed objects.
  GuestAddr Selection(int16_t a, int16_t b, int16_t c, int16_t d) {
    const GuestAddr s = Alloc(sizeof(LayerSelection));
    auto& v = g().ref<LayerSelection>(s);
    v.layers[0] = a;
    v.layers[1] = b;
    v.layers[2] = c;
    v.placedObjects = d;
    return s;
  }
  void SetDisplayMode(uint8_t mode) { g().ref<Settings>(GetSettings(g())).displayMode = mode; }
  std::array<uint32_t, 3> DrawLayers() {
    return {LayerObject(0).layer, LayerObject(1).layer, LayerObject(2).layer};
  }
  // The width of the picture each layer's own slot 6 bound (the pack's entry n is n texels
  // wide); 0 for none.
  std::array<int32_t, 3> Bound() {
    return {BoundTextureWidth(g(), Layer(0)), BoundTextureWidth(g(), Layer(1)),
            BoundTextureWidth(g(), Layer(2))};
  }
  using Widths = std::array<int32_t, 3>;
};

TEST_F(BackgroundLayersTest, BindingWithoutAPackOrWithNegativeIndicesChangesNothing) {
  // The first round has good indices but no pack, the second a pack but only negative indices.
  // Either one alone must stop the binding, so the draw layers stay at 5, their value before any
  // binding.
  for (bool pack : {false, true}) {
    if (pack) InstallScenePack();
    GamePlayScene::BindLayerGraphics(g(), scene_,
                                     pack ? Selection(-1, -1, -1, -1) : Selection(0, 1, 2, 3));
    EXPECT_EQ(Bound(), (Widths{0, 0, 0})) << pack;
    EXPECT_EQ(DrawLayers(), (std::array<uint32_t, 3>{5, 5, 5})) << pack;
    EXPECT_EQ(uint32_t(Scene().placedObjectGraphics), 0u) << pack;
  }
}

TEST_F(BackgroundLayersTest, BindsEachLayerToItsPackEntryAndDrawLayer) {
  const GuestAddr pack = InstallScenePack();
  GamePlayScene::BindLayerGraphics(g(), scene_, Selection(0, 2, 1, 5));
  EXPECT_EQ(Bound(), (Widths{1, 3, 2})) << "index i binds entry i + 1";
  // The binding leaves the picture's size, as the texture file gives it.
  EXPECT_EQ(LayerObject(1).width, 3);
  EXPECT_EQ(LayerObject(1).height, 1);
  // The draw layer belongs to the layer and not to the picture: the layers get 0, 3 and 2 in that
  // order, whichever entries they show.
  EXPECT_EQ(DrawLayers(), (std::array<uint32_t, 3>{0, 3, 2}));
  // Index 5 is entry 6, whose offset word lies at byte 192 of the pack.
  EXPECT_EQ(uint32_t(Scene().placedObjectGraphics), pack + g().u32(pack + 192));
  // An entry's offset word lies at 32 times its number, so entry 6 has it at 192. The offset
  // counts from the start of the pack.
  EXPECT_EQ(g().u32(pack + 192), EntryOffset(6));

  // A negative index skips its item only: those layers keep their pictures; a missing selection
  // reads as indices 0.
  GamePlayScene::BindLayerGraphics(g(), scene_, Selection(-1, 4, -1, -1));
  EXPECT_EQ(Bound(), (Widths{1, 5, 2}));
  EXPECT_EQ(uint32_t(Scene().placedObjectGraphics), pack + EntryOffset(6));
  GamePlayScene::BindLayerGraphics(g(), scene_, 0);
  EXPECT_EQ(Bound(), (Widths{1, 1, 1}));
  EXPECT_EQ(uint32_t(Scene().placedObjectGraphics), pack + EntryOffset(1));
}

// A stage's main file that ends early: an entry past its end, or one whose data lies past it,
// binds nothing (the layer stays unbound, the placed objects get no graphics), with one line.
TEST_F(BackgroundLayersTest, EntriesOutsideAShortMainFileBindNothing) {
  // Header and two entries, then a picture 4 texels wide; entry 1 names the picture, entry 2 the
  // byte past the end.
  const uint32_t size = 64 + uint32_t(PictureFile(4).size());
  const GuestAddr pack = Alloc(size, 4096);
  KeepLoadedLength(pack, size);  // as the file loader keeps a loaded file's length
  g().set_u32(pack + 32, 64);
  g().set_u32(pack + 64, size);
  PlacePictureFile(g(), pack + 64, 4);
  // The binding finds the stage's file through the resource pack's main file handle and that
  // request's data pointer, so the short file is hung in there by hand.
  const GuestAddr request = Alloc(sizeof(LoadRequest));
  g().ref<LoadRequest>(request).data = pack;
  g().ref<ResourcePackHandle>(GetResourcePack(g())).mainFile = request;
  // Index 0 is entry 1 (inside), index 1 entry 2 (data past the end), index 6 entry 7 (past the
  // directory).
  GamePlayScene::BindLayerGraphics(g(), scene_, Selection(1, 0, 6, 6));
  EXPECT_EQ(Bound(), (Widths{0, 4, 0}));
  // Only the layer that got a picture moves to its draw layer; the two refused ones stay at 5.
  EXPECT_EQ(DrawLayers(), (std::array<uint32_t, 3>{5, 3, 5}));
  EXPECT_EQ(uint32_t(Scene().placedObjectGraphics), 0u);
  // Index 6 is asked for twice, by the third layer and by the placed objects, yet it is logged
  // once.
  EXPECT_EQ(logs().Count("the stage's main file at"), 2u) << "entries 2 and 7, once each";
  // Entry 7 would have its word at byte 224, beyond the end of this file, so the word itself must
  // not be read.
  EXPECT_TRUE(logs().Contains("entry 7 is not read: its directory entry lies past the end"));
  GamePlayScene::BindLayerGraphics(g(), scene_, Selection(1, -1, 6, 6));
  // The lines are not repeated by a later call either: entries 2 and 7 are refused again and the
  // count stays at 2.
  EXPECT_EQ(logs().Count("the stage's main file at"), 2u);
}

TEST_F(BackgroundLayersTest, LayerOptionsFromTheSceneDefinitionBytes) {
  struct Case {
    uint8_t b50, b51, b52;
    uint32_t layer2, u2, u3;
  };
  // Byte 50 moves the second layer from draw layer 3 to 0. Bytes 51 and 52 set the u address mode
  // of the second and third layers to 0. The 7 shows that any value other than 0 counts, not just
  // 1.
  for (const Case& c : {Case{0, 0, 0, 3, 1, 1}, Case{1, 0, 0, 0, 1, 1}, Case{0, 7, 0, 3, 0, 1},
                        Case{0, 0, 1, 3, 1, 0}}) {
    // Both start at 1 in every case, so that a 0 left by the case before cannot pass for this
    // one's result.
    LayerObject(1).material.address.u = 1u;
    LayerObject(2).material.address.u = 1u;
    const GuestAddr record = Alloc(56);
    g().set_u8(record + 50, c.b50);
    g().set_u8(record + 51, c.b51);
    g().set_u8(record + 52, c.b52);
    g().set_u32(scene_ + kSceneDefinitionWord, record);
    GamePlayScene::ApplyLayerOptions(g(), scene_);
    EXPECT_EQ(uint32_t(LayerObject(1).layer), c.layer2) << int(c.b50);
    EXPECT_EQ(uint32_t(LayerObject(1).material.address.u), c.u2) << int(c.b51);
    EXPECT_EQ(uint32_t(LayerObject(2).material.address.u), c.u3) << int(c.b52);
    // The options touch only the u direction.
    EXPECT_EQ(uint32_t(LayerObject(1).material.address.v), 1u);
  }
}

TEST_F(BackgroundLayersTest, SceneColoursFromTheRecordOrNeutralInDisplayMode1) {
  auto& work = g().ref<SceneWork>(GetSceneWork(g()));
  // The fourth component is not part of a colour triple; 0.5 marks it, so that both modes can be
  // seen to leave it alone.
  for (auto& v : work.vectors) v[3] = 0.5f;
  const GuestAddr record = Alloc(sizeof(SceneColourRecord));
  // The record's twelve floats count from 1 to 12, which makes each one's place readable in the
  // result: triple 2 holds 7, 8 and 9 and must end up in vector 1.
  for (uint32_t i = 0; i < 12; ++i) g().set_f32(record + 4 * i, float(i + 1));
  SetDisplayMode(0);
  GamePlayScene::ApplySceneColours(g(), scene_, record);
  // Object colour into vector 3, the layers' base colours into vectors 0 to 2.
  const uint32_t vector_of_triple[4] = {3, 0, 1, 2};
  for (uint32_t t = 0; t < 4; ++t) {
    for (uint32_t c = 0; c < 3; ++c) {
      EXPECT_EQ(float(work.vectors[vector_of_triple[t]][c]), float(3 * t + c + 1)) << t << c;
    }
    EXPECT_EQ(float(work.vectors[vector_of_triple[t]][3]), 0.5f);
  }
  SetDisplayMode(1);
  image().F32(addr::kCoordHigh, 0.75f);
  // Display mode 1 needs no record, so none is given: all three components come from the one
  // constant planted above.
  GamePlayScene::ApplySceneColours(g(), scene_, 0);
  for (uint32_t v = 0; v < 4; ++v) {
    EXPECT_EQ(float(work.vectors[v][0]), 0.75f);
    EXPECT_EQ(float(work.vectors[v][2]), 0.75f);
    EXPECT_EQ(float(work.vectors[v][3]), 0.5f);
  }
  // The neutral colour stops after the four vectors that the record would fill.
  EXPECT_NE(float(work.vectors[4][0]), 0.75f);
}

class LayerFadeTest : public BackgroundLayersTest {
 protected:
  GuestAddr Script(int32_t frames, Vec4 a, Vec4 b) {
    const GuestAddr s = Alloc(sizeof(LayerFadeScript));
    auto& v = g().ref<LayerFadeScript>(s);
    v.frames = frames;
    v.a = a;
    v.b = b;
    return s;
  }
  std::array<float, 4> Colour(uint32_t layer) {
    const Vec4& c = Scene().layerColours[layer];
    return {c.r, c.g, c.b, c.a};
  }
  const Vec4 kA{0.0f, 0.0f, 0.0f, 0.0f};
  const Vec4 kB{1.0f, 0.5f, 0.25f, 2.0f};
  static constexpr std::array<float, 4> A{0.0f, 0.0f, 0.0f, 0.0f};
  // Halfway between A and B in every component, alpha included: 2.0 gives 1.0.
  static constexpr std::array<float, 4> Mid{0.5f, 0.25f, 0.125f, 1.0f};
  static constexpr std::array<float, 4> B{1.0f, 0.5f, 0.25f, 2.0f};
};

TEST_F(LayerFadeTest, TwoFrameLegsPingPongAndLayersRunApart) {
  Scene().layerFadeScripts[0] = Script(2, kA, kB);
  Scene().layerFadeScripts[2] = Script(-3, kA, kB);  // never counts: A and B by turns
  Scene().layerColours[1] = Vec4{9.0f, 9.0f, 9.0f, 9.0f};
  // A leg of two frames shows three colours, at 0/2, 1/2 and 2/2 of the way. The next leg starts
  // from the end just reached, so each end shows twice and the pattern repeats after six frames.
  const std::array<float, 4> first[] = {A, Mid, B, B, Mid, A, A, Mid};
  const std::array<float, 4> third[] = {A, B, A, B, A, B, A, B};
  for (uint32_t frame = 0; frame < 8; ++frame) {
    GamePlayScene::UpdateLayerColourFades(g(), scene_);
    EXPECT_EQ(Colour(0), first[frame]) << frame;
    EXPECT_EQ(Colour(2), third[frame]) << frame;
    EXPECT_EQ(Colour(1)[0], 9.0f);  // no script
  }
}

TEST_F(LayerFadeTest, ZeroFramesKeepsTheColourAndItsCountdown) {
  Scene().layerFadeScripts[1] = Script(0, kA, kB);
  Scene().layerColours[1] = Vec4{9.0f, 9.0f, 9.0f, 9.0f};
  // A countdown other than 0 would show a step that counts or restarts it. With zero frames the
  // update leaves the layer before touching the colour, the countdown or the state.
  Scene().layerFadeTimers[1].count = 5;
  GamePlayScene::UpdateLayerColourFades(g(), scene_);
  EXPECT_EQ(Colour(1)[0], 9.0f);
  EXPECT_EQ(int32_t(Scene().layerFadeTimers[1].count), 5);
  EXPECT_EQ(Scene().layerFadeStates[1].first, 1);  // never committed
}

class LayerWindowTest : public BackgroundLayersTest {
 protected:
  LayerWindowTest() {
    image().F32(kLayerWindowHalfWidthMode1, 10.0f);
    image().F32(addr::kSlideStart, 20.0f);
    image().F32(addr::kScreenCentreX, 640.0f);
    image().F32(addr::kScreenCentreY, 360.0f);
    image().F32(addr::kFloat82000E7C, 0.5f);
    auto& p = Scene().layerProjection;
    // The two layers get different offsets and scales, so a window that reads the wrong pair gives
    // wrong numbers.
    p.offsets[0] = Vec2{100.0f, 50.0f};
    p.scales[0] = 2.0f;
    p.offsets[1] = Vec2{200.0f, 60.0f};
    p.scales[1] = 1.0f;
    for (uint32_t i = 0; i < 2; ++i) {
      LayerObject(i).width = 256;
      LayerObject(i).height = 128;
      // The value 7 marks the sampler as untouched.
      LayerObject(i).material.sampler = SamplerState{7u, 7u, 7u};
    }
  }
  std::array<float, 4> Window(uint32_t layer) {
    const auto& r = g().ref<GraphicsObjectFixedRect>(Layer(layer));
    return {r.uv0.x, r.uv0.y, r.uv1.x, r.uv1.y};
  }
  GuestAddr Projection() { return rex::AddrOf(scene_, &GamePlayScene::layerProjection); }
};

TEST_F(LayerWindowTest, Mode1CentresOnThePositionAndResetsTheSampler) {
  SetDisplayMode(1);
  LayerProjection::ApplyFirstLayerWindow(g(), Projection(), Layer(0));
  // Half-extents 2 x (10, 20) around (100, 50), over a 256 x 128 texture.
  EXPECT_EQ(Window(0), (std::array<float, 4>{80.0f / 256, 10.0f / 128, 120.0f / 256, 90.0f / 128}));
  EXPECT_EQ(uint32_t(LayerObject(0).material.sampler.magFilter), 0u);
  EXPECT_EQ(uint32_t(LayerObject(0).material.sampler.mipFilter), 2u);
  // The second window reads the second offset and scale.
  LayerProjection::ApplySecondLayerWindow(g(), Projection(), Layer(1));
  // Scale 1 leaves the half-extents at 10 and 20 around (200, 60): 190 to 210 across and 40 to 80
  // down.
  EXPECT_EQ(Window(1),
            (std::array<float, 4>{190.0f / 256, 40.0f / 128, 210.0f / 256, 80.0f / 128}));
}

TEST_F(LayerWindowTest, OtherModesScaleTheCentreAndKeepTheSampler) {
  for (uint8_t mode : {0, 2}) {
    SetDisplayMode(mode);
    LayerProjection::ApplyFirstLayerWindow(g(), Projection(), Layer(0));
    // Half-extents 2 x (640, 360) around (100, 50) x 0.5.
    EXPECT_EQ(Window(0),
              (std::array<float, 4>{-1230.0f / 256, -695.0f / 128, 1330.0f / 256, 745.0f / 128}))
        << int(mode);
    EXPECT_EQ(uint32_t(LayerObject(0).material.sampler.magFilter), 7u);
  }
}

TEST_F(LayerWindowTest, AGraphicWithoutATextureSizeKeepsItsWindow) {
  for (bool zero_width : {true, false}) {
    (zero_width ? LayerObject(0).width : LayerObject(0).height) = 0;
    const auto before = Window(0);
    LayerProjection::ApplyFirstLayerWindow(g(), Projection(), Layer(0));
    EXPECT_EQ(Window(0), before) << zero_width;
    // The whole picture, as the layer had it before; no division by the missing size takes place.
    EXPECT_EQ(Window(0), (std::array<float, 4>{0.0f, 0.0f, 1.0f, 1.0f}));
  }
  // Two calls on the same layer give one line.
  EXPECT_EQ(logs().Count("has no texture"), 1u);
}

}  // namespace
}  // namespace qf::test
