// The background layers in perspective on a constructed scene: the stage parameters, the layers'
// offsets and scales, the ground's rows and the per-frame update.
#include <cmath>
#include <cstring>

#include "core/drawing/render_states.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sprites/vector16.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/scenes/support/gameplay_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr int32_t kUnit = 65536;

class LayerProjectionTest : public GamePlaySceneTest {
 protected:
  LayerProjectionTest() {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.0f);
    image().F32(kDepthScale, 1.0f / 65536.0f);
    Build();
    // The perspective: ratio(n, m) = 400 n / (400 + m) in whole units.
    Scale().ratio = 400.0f;
    EXPECT_EQ(int32_t(Scale().halfWidth), Fixed16(400));
    LayerObject(2).width = 256;
  }

  ScaleRecord& Scale() { return g().ref<ScaleRecord>(GetScaleRecord(g())); }
  PlayWork& Work() { return g().ref<PlayWork>(GetPlayWork(g())); }
  Settings& Options() { return g().ref<Settings>(GetSettings(g())); }
  LayerProjection& Projection() { return Scene().layerProjection; }
  GuestAddr ProjectionAddr() { return rex::AddrOf(scene_, &GamePlayScene::layerProjection); }

  GuestAddr Depth(uint16_t units) {
    const GuestAddr d = Alloc(sizeof(LayerDepthRecord));
    g().ref<LayerDepthRecord>(d).depth = units;
    return d;
  }
  GuestAddr Parameters(GuestAddr d0, GuestAddr d1, GuestAddr d2, uint16_t base_y,
                       uint16_t start = 0, float span = 1.0f) {
    const GuestAddr r = Alloc(sizeof(StageParameterRecord));
    auto& p = g().ref<StageParameterRecord>(r);
    p.depthRecords[0] = d0;
    p.depthRecords[1] = d1;
    p.depthRecords[2] = d2;
    p.screenBaseY = base_y;
    p.stageValueB = 77;
    p.stripStartDepth = start;
    p.stripSpan = span;
    return r;
  }
  void Camera(int32_t x, int32_t y, int32_t z) {
    Work().centreX = x;
    Work().heightY = y;
    Work().depthZ = z;
  }
  std::vector<BandRow> Rows() {
    std::vector<BandRow> out;
    const auto& strip = g().ref<GraphicsObjectBandStrip>(Layer(2));
    for (GuestAddr r = strip.rowsFirst; r < strip.rowsLast; r += sizeof(BandRow)) {
      out.push_back(g().ref<BandRow>(r));
    }
    return out;
  }
  void Ground() { LayerProjection::BuildGroundStrips(g(), ProjectionAddr(), Layer(2)); }
  // A picture for layer k (its vertex update lays out only a layer with a texture).
  void GivePicture(uint32_t k) {
    CreateTextureNode(g(), 64, 64, d3d::kFormatLinearArgb8,
                      rex::AddrOf(Layer(k), &GraphicsObject::texture));
  }
};

TEST_F(LayerProjectionTest, StageParametersCopyTheirValuesAndANullDepthRecordKeepsItsDepth) {
  struct Case {
    bool d0, d1;
    uint16_t layer0, layer1;
  };
  for (const Case& c : {Case{true, true, 30, 40}, Case{false, true, 5, 40},
                        Case{true, false, 30, 6}, Case{false, false, 5, 6}}) {
    SCOPED_TRACE(testing::Message() << c.d0 << c.d1);
    Scale().layer0Depth = 5;
    Scale().layer1Depth = 6;
    const GuestAddr d0 = c.d0 ? Depth(30) : 0, d1 = c.d1 ? Depth(40) : 0, d2 = Depth(50);
    LayerProjection::ApplyStageParameters(g(), ProjectionAddr(),
                                          Parameters(d0, d1, d2, 0xFFF0, 12, 2.5f));
    EXPECT_EQ(uint16_t(Scale().layer0Depth), c.layer0);
    EXPECT_EQ(uint16_t(Scale().layer1Depth), c.layer1);
    EXPECT_EQ(uint32_t(Projection().depthRecords[0]), d0);
    EXPECT_EQ(uint32_t(Projection().depthRecords[1]), d1);
    EXPECT_EQ(uint32_t(Projection().depthRecords[2]), d2);
    EXPECT_EQ(int16_t(Scale().screenBaseY), -16);
    EXPECT_EQ(uint16_t(Scale().stageValueB), 77);
    EXPECT_EQ(uint16_t(Scale().stripStartDepth), 12);
    EXPECT_EQ(float(Projection().stripSpan), 2.5f);
  }

  // No record at all leaves the projection and ScaleRecord as they are.
  std::vector<uint8_t> scale(sizeof(ScaleRecord)), projection(sizeof(LayerProjection));
  std::memcpy(scale.data(), &Scale(), scale.size());
  std::memcpy(projection.data(), &Projection(), projection.size());
  LayerProjection::ApplyStageParameters(g(), ProjectionAddr(), 0);
  EXPECT_EQ(std::memcmp(scale.data(), &Scale(), scale.size()), 0);
  EXPECT_EQ(std::memcmp(projection.data(), &Projection(), projection.size()), 0);
}

TEST_F(LayerProjectionTest, AtTheOriginEveryLayerSitsAtTheViewCentreAndTheScreenBase) {
  LayerProjection::ApplyStageParameters(g(), ProjectionAddr(),
                                        Parameters(Depth(100), Depth(250), Depth(40), 240));
  Camera(0, 0, 0);
  LayerProjection::Compute(g(), ProjectionAddr());
  for (uint32_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(float(Projection().offsets[k].x), kViewCentreX);
    EXPECT_EQ(float(Projection().offsets[k].y), 240.0f);
    EXPECT_EQ(float(Projection().scales[k]), 1.0f);
  }
}

TEST_F(LayerProjectionTest, TheShakeOptionScalesTheShakeInEveryHeight) {
  LayerProjection::ApplyStageParameters(g(), ProjectionAddr(),
                                        Parameters(Depth(0), Depth(0), Depth(0), 240));
  Camera(0, -96 * kUnit, 0);
  g().ref<CountdownRecord>(GetPlayCounters(g())).displacement = 16 * kUnit;
  struct Case {
    uint8_t option;
    float y;
    int16_t viewY;
  };
  // At depth 0 a height projects to itself: y = 240 - (96 - shake).
  for (const Case& c : {Case{0, 144.0f, 96}, Case{1, 148.0f, 92}, Case{2, 160.0f, 80}}) {
    SCOPED_TRACE(int(c.option));
    Options().scaleOption = c.option;
    GamePlayScene::UpdateLayers(g(), scene_);
    EXPECT_EQ(float(Projection().offsets[0].y), c.y);
    EXPECT_EQ(float(Projection().offsets[2].y), c.y);
    EXPECT_EQ(int16_t(Scale().viewY), c.viewY);
  }
}

TEST_F(LayerProjectionTest, LayersWithoutADepthRecordLieAtTheirScaleRecordDepth) {
  Scale().layer0Depth = 100;
  Scale().layer1Depth = 300;
  Camera(100 * kUnit, 0, 0);
  LayerProjection::Compute(g(), ProjectionAddr());
  // x = 400 x 100 / (400 + depth) + the view centre; the ground without a record at depth 0.
  EXPECT_EQ(float(Projection().offsets[0].x), 80.0f + kViewCentreX);
  EXPECT_FLOAT_EQ(float(Projection().offsets[1].x), 40000.0f / 700.0f + kViewCentreX);
  EXPECT_EQ(float(Projection().offsets[2].x), 100.0f + kViewCentreX);

  // A depth of 40000 units does not fit 16.16: it wraps to -25536 units, as on the guest.
  Projection().depthRecords[0] = Depth(40000);
  LayerProjection::Compute(g(), ProjectionAddr());
  EXPECT_FLOAT_EQ(float(Projection().offsets[0].x), 40000.0f / (400.0f - 25536.0f) + kViewCentreX);
}

TEST_F(LayerProjectionTest, TheViewsDepthScalesTheLayers) {
  LayerProjection::ApplyStageParameters(g(), ProjectionAddr(),
                                        Parameters(Depth(400), Depth(0), Depth(0), 0));
  // The view 200 units in: a layer at depth d is drawn at (400 + d + 200) / (400 + d) of its size,
  // so the nearer layer grows more.
  Camera(0, -96 * kUnit, 200 * kUnit);
  GamePlayScene::UpdateLayers(g(), scene_);
  EXPECT_EQ(int16_t(Scale().viewZ), -200);
  EXPECT_FLOAT_EQ(float(Projection().scales[0]), 1000.0f / 800.0f);
  EXPECT_FLOAT_EQ(float(Projection().scales[1]), 600.0f / 400.0f);
}

class GroundStripTest : public LayerProjectionTest {
 protected:
  GroundStripTest() {
    // The ground 200 units deep, 96 units below the camera.
    LayerProjection::ApplyStageParameters(g(), ProjectionAddr(),
                                          Parameters(Depth(0), Depth(0), Depth(200), 240, 0, 1.0f));
    Camera(0, -96 * kUnit, 0);
    Options().scaleOption = 0;
  }
};

TEST_F(GroundStripTest, RowsComeNearerAtLeastAFullLevelApartUntilTheScreenEnds) {
  LayerProjection::Compute(g(), ProjectionAddr());
  Ground();
  const auto rows = Rows();
  ASSERT_GT(rows.size(), 100u);
  // The first row at the ground's depth: 400 x 96 / 600 = 64, scaled by 1.5 above the horizon.
  EXPECT_EQ(float(rows[0].y), 64.0f * kStripScale + kStripBiasY);
  EXPECT_EQ(float(rows[0].v), 0.0f);
  // At unit scale its half-width is kStripHalfWidth around the scaled view centre, over 256 texels.
  EXPECT_FLOAT_EQ(float(rows[0].uLeft), (kViewCentreX * kStripScale - kStripHalfWidth) / 256.0f);
  EXPECT_FLOAT_EQ(float(rows[0].uRight), (kViewCentreX * kStripScale + kStripHalfWidth) / 256.0f);
  // One unit a step with v growing by span / (200 + 256) units.
  const float dv = 1.0f / 456.0f;
  bool skipped = false;
  for (size_t i = 1; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_GE(float(rows[i].y) - float(rows[i - 1].y), 1.0f);
    EXPECT_LT(float(rows[i].uRight), float(rows[i - 1].uRight))
        << "a nearer row is magnified: it spans fewer texels";
    // Steps that moved the height less than a full level made no row but still moved v on.
    if (float(rows[i].v) - float(rows[i - 1].v) > 1.5f * dv) skipped = true;
  }
  EXPECT_TRUE(skipped);
  EXPECT_GT(float(rows.back().y), kStripEndY);
  EXPECT_LE(float(rows[rows.size() - 2].y), kStripEndY);

  // Rebuilt from empty every frame.
  Ground();
  EXPECT_EQ(Rows().size(), rows.size());
}

TEST_F(GroundStripTest, TheRowHeightIsOneFusedMultiplyAdd) {
  // A camera height at which the rounded product and the fused one part.
  const GuestAddr scale = GetScaleRecord(g());
  int32_t height = 0;
  for (int32_t h = -96 * kUnit - 1; h > -97 * kUnit && height == 0; h -= 977) {
    const float r = RecordValueRatio(g(), scale, -h, 200 * kUnit);
    if (rex::ppc::FmaddS(r, kStripScale, kStripBiasY) !=
        rex::ppc::MulAddS(r, kStripScale, kStripBiasY)) {
      height = h;
    }
  }
  ASSERT_NE(height, 0);
  Camera(0, height, 0);
  LayerProjection::Compute(g(), ProjectionAddr());
  Ground();
  const float r = RecordValueRatio(g(), scale, -height, 200 * kUnit);
  ASSERT_FALSE(Rows().empty());
  EXPECT_EQ(float(Rows()[0].y), rex::ppc::FmaddS(r, kStripScale, kStripBiasY));
}

TEST_F(GroundStripTest, DisplayMode1KeepsTheCentreTakesTheOtherHalfWidthAndResetsTheSampler) {
  LayerProjection::Compute(g(), ProjectionAddr());
  std::vector<BandRow> modes[2];
  for (uint8_t mode : {0, 1}) {
    Options().displayMode = mode;
    LayerObject(2).material.sampler = SamplerState{7u, 7u, 7u};
    Ground();
    modes[mode] = Rows();
    EXPECT_EQ(uint32_t(LayerObject(2).material.sampler.magFilter), mode == 1 ? 0u : 7u);
  }
  ASSERT_EQ(modes[0].size(), modes[1].size());
  for (size_t i = 0; i < modes[0].size(); ++i) {
    EXPECT_EQ(float(modes[0][i].y), float(modes[1][i].y));
    EXPECT_EQ(float(modes[0][i].v), float(modes[1][i].v));
  }
  EXPECT_FLOAT_EQ(float(modes[1][0].uLeft), (kViewCentreX - kStripHalfWidthAlt) / 256.0f);
  EXPECT_FLOAT_EQ(float(modes[1][0].uRight), (kViewCentreX + kStripHalfWidthAlt) / 256.0f);
}

TEST_F(GroundStripTest, GroundDataThatNeverReachTheScreenEndStopWithOneLogLine) {
  // The camera on the ground: every height is the horizon, which never passes the end.
  Camera(0, 0, 0);
  for (int frame = 0; frame < 2; ++frame) {
    Ground();
    ASSERT_EQ(Rows().size(), 1u);
    EXPECT_EQ(float(Rows()[0].y), kStripBiasY);
  }
  EXPECT_EQ(logs().Count("did not reach the screen's end"), 1u);
}

TEST_F(GroundStripTest, WithoutMemoryForRowsTheGroundHasNoneAndTheLoopStops) {
  heap().FailAll(true);
  Ground();
  heap().FailAll(false);
  EXPECT_TRUE(Rows().empty());
  EXPECT_EQ(logs().Count("no memory to grow"), 1u);
  // With memory again the rows come back.
  Ground();
  EXPECT_GT(Rows().size(), 100u);
}

TEST_F(GroundStripTest, TheUpdateSetsTheViewWindowsRowsAndEachLayersVerticesInOrder) {
  image().F32(addr::kScreenCentreX, 640.0f);
  image().F32(addr::kScreenCentreY, 360.0f);
  image().F32(addr::kFloat82000E7C, 1.0f);
  Camera(-0x18000, -96 * kUnit, 3 * kUnit + 5);
  LayerObject(0).width = LayerObject(0).height = 64;
  LayerObject(1).width = LayerObject(1).height = 64;
  for (uint32_t k = 0; k < 3; ++k) GivePicture(k);
  // Slot 5 of the class's own table is the update.
  rex::CallVirtual<void>(g(), scene_, GamePlayScene::kSlotLateUpdate);
  EXPECT_EQ(int16_t(Scale().viewX), -1) << "truncated toward zero";
  EXPECT_EQ(int16_t(Scale().viewY), 96);
  EXPECT_EQ(int16_t(Scale().viewZ), -3);
  EXPECT_FALSE(Rows().empty());
  const auto& first = g().ref<GraphicsObjectFixedRect>(Layer(0));
  EXPECT_NE(float(first.uv0.x), 0.0f) << "the first layer's window follows its offset";
  // Every layer's vertices are updated for the frame: the rectangles' corners take their windows,
  // the ground's strip two vertices a row.
  for (uint32_t k = 0; k < 2; ++k) {
    const auto& rect = g().ref<GraphicsObjectFixedRect>(Layer(k));
    EXPECT_EQ(float(rect.vertex[0].u), float(rect.uv0.x)) << k;
    EXPECT_EQ(float(rect.vertex[1].u), float(rect.uv1.x)) << k;
    EXPECT_EQ(float(rect.vertex[2].v), float(rect.uv1.y)) << k;
  }
  const auto& strip = g().ref<GraphicsObjectBandStrip>(Layer(2));
  EXPECT_EQ((strip.vertices.last - strip.vertices.first) / sizeof(SpriteVertex), 2 * Rows().size());
}

TEST_F(LayerProjectionTest, Slot4OfTheClassTableStepsTheCrossFade) {
  TimedCallbackSlot::Start(g(), rex::AddrOf(scene_, &GamePlayScene::crossFadeTimer), 10);
  rex::CallVirtual<void>(g(), scene_, GamePlayScene::kSlotEarlyUpdate);
  EXPECT_EQ(int32_t(Scene().crossFadeTimer.count), 9);
}

}  // namespace
}  // namespace qf::test
