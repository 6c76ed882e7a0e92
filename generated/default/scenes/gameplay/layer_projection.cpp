// The background layers in perspective: the stage's parameters at its start, then each frame the
// view halfwords, each layer's offset and scale, the first two layers' texture windows and the
// ground's rows of layer 3.
#include "quillfang_pch.h"

#include <cmath>

#include "core/drawing/render_states.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sprites/vector16.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::AddW;
using rex::ppc::DivS;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using rex::ppc::SubW;

namespace {

constexpr int32_t kUnit = Fixed16(1);  // one whole unit in 16.16
// The ground's rows start this many units behind the strip start depth for the texture span.
constexpr int32_t kStripSpanDepth = 256 * kUnit;

// Layer `layer`'s depth in whole units: its record's, or without one ScaleRecord's depth of
// layers 1 and 2 (the ground, which has no such depth, at 0).
uint16_t LayerDepth(Guest g, const LayerProjection& p, const ScaleRecord& scale, uint32_t layer) {
  const GuestAddr record = p.depthRecords[layer];
  if (record != 0) return g.ref<LayerDepthRecord>(record).depth;
  if (layer == 0) return scale.layer0Depth;
  if (layer == 1) return scale.layer1Depth;
  return 0;
}

int32_t Shake(Guest g) {
  return ScaleBySettingOption(g, GetPlayCounters(g));
}

bool DisplayModeOne(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 1;
}

}  // namespace

void LayerProjection::ApplyStageParameters(Guest g, GuestAddr projection, GuestAddr record) {
  // A stage type without a parameter record keeps what the projection and ScaleRecord hold.
  if (record == 0) {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "a stage has no layer parameter record; the layers keep "
                 "their projection");
    return;
  }
  const auto& r = g.ref<StageParameterRecord>(record);
  auto& p = g.ref<LayerProjection>(projection);
  auto& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
  for (uint32_t k = 0; k < GamePlayScene::kLayers; ++k) p.depthRecords[k] = r.depthRecords[k];
  scale.screenBaseY = int16_t(r.screenBaseY.get());
  scale.stageValueB = r.stageValueB;
  scale.stripStartDepth = r.stripStartDepth;
  p.stripSpan = r.stripSpan;
  // Layer 2's depth first, then layer 1's; a null record leaves the depth as it is.
  if (r.depthRecords[1] != 0) {
    scale.layer1Depth = g.ref<LayerDepthRecord>(r.depthRecords[1]).depth;
  }
  if (r.depthRecords[0] != 0) {
    scale.layer0Depth = g.ref<LayerDepthRecord>(r.depthRecords[0]).depth;
  }
}

void LayerProjection::Compute(Guest g, GuestAddr projection) {
  const GuestAddr scale_record = GetScaleRecord(g);
  const auto& scale = g.ref<ScaleRecord>(scale_record);
  const auto& work = g.ref<PlayWork>(GetPlayWork(g));
  auto& p = g.ref<LayerProjection>(projection);
  const float full = g.f32(addr::kCoordHigh);
  for (uint32_t k = 0; k < GamePlayScene::kLayers; ++k) {
    const int32_t z = Fixed16(LayerDepth(g, p, scale, k));
    const float s = RecordValueRatio(g, scale_record, kUnit, z);
    const float sc = RecordValueRatio(g, scale_record, kUnit, SubW(z, Fixed16(scale.viewZ)));
    const float x = AddS(RecordValueRatio(g, scale_record, work.centreX, z), kViewCentreX);
    const int32_t height = SubW(0, AddW(work.heightY, Shake(g)));
    const float y =
        SubS(float(int32_t(scale.screenBaseY)), RecordValueRatio(g, scale_record, height, z));
    p.offsets[k].x = x;
    p.offsets[k].y = y;
    p.scales[k] = DivS(full, DivS(sc, s));
  }
}

void LayerProjection::BuildGroundStrips(Guest g, GuestAddr projection, GuestAddr layer) {
  const GuestAddr rows = AddrOf(layer, &GraphicsObjectBandStrip::rowsFirst);
  const auto& strip = g.ref<GraphicsObjectBandStrip>(layer);
  Vector16Clear(g, rows);
  const bool mode1 = DisplayModeOne(g);
  if (mode1) {
    InitSamplerState(g, AddrOf(AddrOf(layer, &GraphicsObject::material), &MaterialBlock::sampler));
  }
  const GuestAddr scale_record = GetScaleRecord(g);
  const auto& scale = g.ref<ScaleRecord>(scale_record);
  const auto& work = g.ref<PlayWork>(GetPlayWork(g));
  const auto& p = g.ref<LayerProjection>(projection);
  const float full = g.f32(addr::kCoordHigh);

  const float cx = mode1 ? float(p.offsets[2].x) : MulS(p.offsets[2].x, kStripScale);
  const float w = DivS(full, float(uint32_t(g.ref<GraphicsObject>(layer).width.get())));
  const float half_width = mode1 ? kStripHalfWidthAlt : kStripHalfWidth;
  const float ground_scale = p.scales[2];
  // Nothing in the loop writes the camera, the shake or ScaleRecord: read once for the frame.
  const int32_t camera_z = work.depthZ;
  const int32_t height = SubW(0, AddW(work.heightY, Shake(g)));
  const auto ratio = ProjectionRatio::Read(g, scale_record);
  const int32_t ground = Fixed16(LayerDepth(g, p, scale, 2));
  const float s2 = ratio(kUnit, AddW(camera_z, ground));
  const float inverse_s2 = DivS(full, s2);
  const int32_t start = AddW(ground, Fixed16(scale.stripStartDepth));
  const float dv = DivS(p.stripSpan, MulS(float(AddW(start, kStripSpanDepth)), g.f32(kDepthScale)));

  rex::GuestStackFrame frame(g, sizeof(BandRow));
  auto& row = g.ref<BandRow>(frame.addr());
  float v = g.f32(addr::kCoordLow), last_y = kStripStartY;
  int32_t z = start;
  for (uint32_t step = 0;; ++step) {
    // The stage data keep the ground such that a height passes the end within the depth range;
    // data that do not stop here.
    if (step == kGroundStripMaxSteps) {
      REX_LOG_ONCE(rex::SceneLog(), warn,
                   "the ground's rows did not reach the screen's end in {} steps; stopped",
                   kGroundStripMaxSteps);
      break;
    }
    const int32_t depth = AddW(z, camera_z);
    const float y = FmaddS(ratio(height, depth), kStripScale, kStripBiasY);
    // NaN is not below either: such a height makes a row, as on the guest.
    if (!(std::fabs(SubS(y, last_y)) < full)) {
      const float sz = ratio(kUnit, depth);
      const float t = DivS(full, MulS(sz, inverse_s2));
      const float half = MulS(MulS(t, ground_scale), half_width);
      row.y = y;
      row.uLeft = MulS(w, SubS(cx, half));
      row.uRight = MulS(w, AddS(cx, half));
      row.v = v;
      const GuestAddr before = strip.rowsLast;
      Vector16Push(g, rows, frame.addr());
      // Without memory for more rows, the rows so far are this frame's ground.
      if (strip.rowsLast == before) break;
      last_y = y;
    }
    if (y > kStripEndY) break;
    v = AddS(v, dv);
    z = SubW(z, kUnit);
  }
}

void GamePlayScene::UpdateLayers(Guest g, GuestAddr scene) {
  const auto& work = g.ref<PlayWork>(GetPlayWork(g));
  auto& scale = g.ref<ScaleRecord>(GetScaleRecord(g));
  scale.viewX = int16_t(DivS32(work.centreX, kUnit));
  scale.viewY = int16_t(SubW(0, DivS32(AddW(work.heightY, Shake(g)), kUnit)));
  scale.viewZ = int16_t(SubW(0, DivS32(work.depthZ, kUnit)));
  const GuestAddr projection = AddrOf(scene, &GamePlayScene::layerProjection);
  LayerProjection::Compute(g, projection);
  LayerProjection::ApplyFirstLayerWindow(g, projection, GamePlaySceneLayerGraphic(scene, 0));
  LayerProjection::ApplySecondLayerWindow(g, projection, GamePlaySceneLayerGraphic(scene, 1));
  LayerProjection::BuildGroundStrips(g, projection, GamePlaySceneLayerGraphic(scene, 2));
  for (uint32_t k = 0; k < kLayers; ++k) {
    rex::CallVirtual<void>(g, GamePlaySceneLayerGraphic(scene, k),
                           GraphicsObject::kSlotUpdateVertices);
  }
}

}  // namespace qf
