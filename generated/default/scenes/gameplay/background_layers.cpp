// The background layers of a game-play scene: binding them to the scene graphics pack, the layer
// options of scenes 9 to 11, the scene's base colours, the layers' colour fades and the texture
// windows of the first two layers.
#include "quillfang_pch.h"

#include "core/drawing/render_states.h"
#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

// SceneWork's vectors that the scene colours fill: the base colours of layers 1, 2 and 3, then
// the object colour.
constexpr uint32_t kLayerBaseColour = 0;
constexpr uint32_t kObjectColour = 3;

bool DisplayModeOne(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 1;
}

// The scene graphics pack's data for directory index `index`; 0 when the stage's main file does
// not hold it.
GuestAddr PackEntry(Guest g, GuestAddr pack, int16_t index) {
  return LoadedPackBlock(g, pack, uint64_t(index) + 1, 1, "the stage's main file");
}

void ApplyLayerWindow(Guest g, const LayerProjection& p, uint32_t layer, GuestAddr graphic) {
  const float x = p.offsets[layer].x, y = p.offsets[layer].y, z = p.scales[layer];
  float hx, hy, cx, cy;
  if (DisplayModeOne(g)) {
    hx = MulS(z, g.f32(kLayerWindowHalfWidthMode1));
    hy = MulS(z, g.f32(addr::kSlideStart));
    cx = x;
    cy = y;
    InitSamplerState(g,
                     AddrOf(AddrOf(graphic, &GraphicsObject::material), &MaterialBlock::sampler));
  } else {
    hx = MulS(z, g.f32(addr::kScreenCentreX));
    hy = MulS(z, g.f32(addr::kScreenCentreY));
    const float scale = g.f32(addr::kFloat82000E7C);
    cx = MulS(x, scale);
    cy = MulS(y, scale);
  }
  auto& r = g.ref<GraphicsObjectFixedRect>(graphic);
  const int32_t width = r.base.width, height = r.base.height;
  // A graphic that was never bound has no size: its window stays as it is rather than becoming
  // infinite or not a number.
  if (width == 0 || height == 0) {
    REX_LOG_ONCE(rex::SceneLog(), warn, "background layer {} has no texture; its window is kept",
                 layer + 1);
    return;
  }
  const float c = g.f32(addr::kCoordHigh);
  const float du = DivS(c, float(width)), dv = DivS(c, float(height));
  r.uv0.x = MulS(SubS(cx, hx), du);
  r.uv0.y = MulS(SubS(cy, hy), dv);
  r.uv1.x = MulS(AddS(cx, hx), du);
  r.uv1.y = MulS(AddS(cy, hy), dv);
}

}  // namespace

void LayerProjection::ApplyFirstLayerWindow(Guest g, GuestAddr projection, GuestAddr graphic) {
  ApplyLayerWindow(g, g.ref<LayerProjection>(projection), 0, graphic);
}

void LayerProjection::ApplySecondLayerWindow(Guest g, GuestAddr projection, GuestAddr graphic) {
  ApplyLayerWindow(g, g.ref<LayerProjection>(projection), 1, graphic);
}

void GamePlayScene::BindLayerGraphics(Guest g, GuestAddr scene, GuestAddr selection) {
  const GuestAddr pack = GetFirstWordOfBlockAt20(g, GetResourcePack(g));
  if (pack == 0) return;
  // A missing selection reads as zeros.
  LayerSelection sel{};
  if (selection != 0) sel = g.ref<LayerSelection>(selection);
  static constexpr uint32_t kDrawLayers[kLayers] = {0, 3, 2};
  for (uint32_t i = 0; i < kLayers; ++i) {
    const int16_t index = sel.layers[i];
    if (index < 0) continue;
    const GuestAddr data = PackEntry(g, pack, index);
    if (!data) continue;  // the layer stays unbound
    const GuestAddr graphic = GamePlaySceneLayerGraphic(scene, i);
    // Slot 6 binds a graphics object to a block of graphics data.
    rex::CallVirtual<void>(g, graphic, GraphicsObject::kSlotCreateTexturesFromImageFile, data);
    g.ref<GraphicsObject>(graphic).layer = kDrawLayers[i];
  }
  const int16_t placed = sel.placedObjects;
  if (placed >= 0) g.ref<GamePlayScene>(scene).placedObjectGraphics = PackEntry(g, pack, placed);
}

void GamePlayScene::ApplyLayerOptions(Guest g, GuestAddr scene) {
  const GuestAddr record = g.u32(scene + kSceneDefinitionWord);
  // A missing record reads as zeros.
  const auto byte = [&](uint32_t offset) { return record != 0 ? g.u8(record + offset) : 0; };
  auto& layer2 = g.ref<GraphicsObject>(GamePlaySceneLayerGraphic(scene, 1));
  layer2.layer = byte(kSceneDefinitionLayer2InFront) != 0 ? 0u : 3u;
  if (byte(kSceneDefinitionLayer2Wrap) != 0) layer2.material.address.u = 0u;
  if (byte(kSceneDefinitionLayer3Wrap) != 0) {
    g.ref<GraphicsObject>(GamePlaySceneLayerGraphic(scene, 2)).material.address.u = 0u;
  }
}

void GamePlayScene::ApplySceneColours(Guest g, GuestAddr scene, GuestAddr record) {
  (void)scene;
  auto& work = g.ref<SceneWork>(GetSceneWork(g));
  const auto set = [&](uint32_t vector, float r, float gr, float b) {
    work.vectors[vector][0] = r;
    work.vectors[vector][1] = gr;
    work.vectors[vector][2] = b;
  };
  if (DisplayModeOne(g)) {
    const float c = g.f32(addr::kCoordHigh);
    set(kObjectColour, c, c, c);
    for (uint32_t i = 0; i < kLayers; ++i) set(kLayerBaseColour + i, c, c, c);
    return;
  }
  // A missing record reads as zeros.
  SceneColourRecord colours{};
  if (record != 0) colours = g.ref<SceneColourRecord>(record);
  set(kObjectColour, colours.object[0], colours.object[1], colours.object[2]);
  for (uint32_t i = 0; i < kLayers; ++i) {
    set(kLayerBaseColour + i, colours.layers[i][0], colours.layers[i][1], colours.layers[i][2]);
  }
}

uint8_t GamePlayScene::StepLayerColourFade(Guest g, GuestAddr scene, uint32_t layer,
                                           GuestAddr script) {
  const GuestAddr latch =
      AddrOf(scene, &GamePlayScene::layerFadeStates) + sizeof(StateLatch) * layer;
  const GuestAddr timer =
      AddrOf(scene, &GamePlayScene::layerFadeTimers) + sizeof(TimedCallbackSlot) * layer;
  const GuestAddr colour = AddrOf(scene, &GamePlayScene::layerColours) + sizeof(Vec4) * layer;
  const GuestAddr a = AddrOf(script, &LayerFadeScript::a);
  const GuestAddr b = AddrOf(script, &LayerFadeScript::b);
  StateLatchCommit(g, latch);
  auto& state = g.ref<StateLatch>(latch);
  const int16_t current = state.current;
  if (current != 0 && current != 1) return 1;
  const int32_t frames = g.ref<LayerFadeScript>(script).frames;
  if (state.changed) TimedCallbackSlot::Start(g, timer, frames);
  const int32_t remaining = g.ref<TimedCallbackSlot>(timer).count;
  const float t = DivS(float(remaining), float(frames));
  // State 0 runs from A (t = 1) to B (t = 0), state 1 back from B to A.
  if (current == 0) {
    LerpVec4(g, colour, b, a, t);
  } else {
    LerpVec4(g, colour, a, b, t);
  }
  if (remaining <= 0) state.pending = int16_t(current == 0 ? 1 : 0);
  return 1;
}

void GamePlayScene::UpdateLayerColourFades(Guest g, GuestAddr scene) {
  for (uint32_t i = 0; i < kLayers; ++i) {
    const GuestAddr script = g.ref<GamePlayScene>(scene).layerFadeScripts[i];
    if (script == 0 || g.ref<LayerFadeScript>(script).frames == 0) continue;
    // The step is done for the frame at once (it answers 1), so it runs once.
    StepLayerColourFade(g, scene, i, script);
    TimedCallbackSlot::Invoke(
        g, AddrOf(scene, &GamePlayScene::layerFadeTimers) + sizeof(TimedCallbackSlot) * i);
  }
}

}  // namespace qf
