// The walk over a game-play scene's placement table.
#include "quillfang_pch.h"

#include "scenes/gameplay/placed_objects.h"

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/frame_sprite.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"

namespace qf {

using rex::ppc::Fixed16;
using rex::ppc::Fixed16Whole;

namespace {

// Allocates and constructs the object of `row`, places it and gives it the kind's extra set-up.
void PlaceKind(Guest g, GuestAddr scene, GuestAddr record, const PlacementKindRow& row) {
  const GuestAddr memory = crt::OperatorNew(g, row.size);
  if (memory == 0) return;
  const GuestAddr object = rex::CallGuest<GuestAddr>(g, row.constructor, memory);
  if (object == 0) {
    // A class whose constructor is not answered yet: the block goes back and nothing is placed.
    crt::OperatorDelete(g, memory);
    REX_LOG_ONCE(rex::SceneLog(), warn, "placed object kind {} could not be constructed", row.kind);
    return;
  }
  if (row.placing == Placing::kHitObject) {
    GamePlayScene::PlaceHitObject(g, scene, object, record);
  } else {
    GamePlayScene::PlaceObject(g, scene, object, record);
  }
  switch (row.extra) {
    case PlacedExtra::kNone:
      break;
    case PlacedExtra::kDrawLayer1:
      g.ref<HitObject>(object).graphic.base.layer = 1u;
      break;
    case PlacedExtra::kStripTuning: {
      auto& strip = g.ref<StripObject>(object);
      strip.graphic.base.height = g.f32(row.tuningFloat);
      strip.depthOffset = row.depthOffset;
      break;
    }
  }
}

// A hit object below this depth (16.16) is drawn in draw layer 6.
constexpr int32_t kBehindDepth = -0x300000;
constexpr uint32_t kBehindDrawLayer = 6;
constexpr uint32_t kMiddleDrawLayer = 2;
// The depth factor of depth 0 (8.8) times the fixed-point unit: 256 * 65536.
constexpr int32_t kUnitFactorScaled = 0x1000000;

// Binds the display member to the scene's block and sets its first frame.
void BindDisplay(Guest g, GuestAddr scene, GuestAddr display, GuestAddr record) {
  rex::CallVirtual<void>(g, display, GraphicsObject::kSlotCreateTexturesFromImageFile,
                         GuestAddr(g.ref<GamePlayScene>(scene).placedObjectGraphics));
  SetFrameFromTable(g, display, uint32_t(int32_t(g.ref<PlacementRecord>(record).frame)));
}

}  // namespace

void GamePlayScene::ApplyPlacement(Guest g, GuestAddr scene, GuestAddr object, GuestAddr record) {
  (void)scene;
  if (object == 0) return;
  const auto& r = g.ref<PlacementRecord>(record);
  auto& body = g.ref<GameObject>(object).body;
  const auto& depths = g.ref<ScaleRecord>(GetScaleRecord(g));
  body.position[0] = Fixed16(r.x);
  body.position[1] = Fixed16(r.y);
  int32_t z = Fixed16(r.z);
  switch (uint16_t(r.z)) {
    case PlacementRecord::kDepthMiddle:
      z = Fixed16(depths.layer1Depth + depths.layer0Depth) >> 1;
      break;
    case PlacementRecord::kDepthLayer0:
      z = Fixed16(depths.layer0Depth);
      break;
    case PlacementRecord::kDepthLayer1:
      z = Fixed16(depths.layer1Depth);
      break;
    default:
      break;
  }
  body.position[2] = z;
  int32_t factor = int16_t(r.depthFactor);
  if (factor == 0) {
    const int32_t ratio = ScaleByRatio(g, GetScaleRecord(g), 0x10000, int16_t(Fixed16Whole(z)));
    // The factor keeps its low 16 bits, read signed.
    if (ratio != 0) factor = int16_t(rex::ppc::DivS32(kUnitFactorScaled, ratio));
  }
  body.scale = factor;
  body.facing = r.facing;
}

void GamePlayScene::PlaceHitObject(Guest g, GuestAddr scene, GuestAddr object, GuestAddr record) {
  if (object == 0) return;
  BindDisplay(g, scene, AddrOf(object, &HitObject::graphic), record);
  ApplyPlacement(g, scene, object, record);
  auto& layer = g.ref<HitObject>(object).graphic.base.layer;
  if (g.ref<GameObject>(object).body.position[2] < kBehindDepth) layer = kBehindDrawLayer;
  if (g.ref<PlacementRecord>(record).z == PlacementRecord::kDepthMiddle) layer = kMiddleDrawLayer;
}

void GamePlayScene::PlaceObject(Guest g, GuestAddr scene, GuestAddr object, GuestAddr record) {
  if (object == 0) return;
  BindDisplay(g, scene, AddrOf(object, &StripObject::graphic), record);
  auto& strip = g.ref<StripObject>(object);
  const auto& r = g.ref<PlacementRecord>(record);
  strip.pointCount = r.auxValue;
  strip.width = int32_t(uint32_t(r.auxWord));
  ApplyPlacement(g, scene, object, record);
}

void GamePlayScene::CreatePlacedObjects(Guest g, GuestAddr scene, GuestAddr table) {
  if (table == 0) return;
  const auto& t = g.ref<PlacementTable>(table);
  if (t.count == 0) return;
  if (g.ref<GamePlayScene>(scene).placedObjectGraphics == 0) return;
  for (int32_t i = 0; i < t.count; ++i) {
    if (i == kMaxPlacementRecords) {
      REX_LOG_ONCE(rex::SceneLog(), warn, "placement table of {} records stopped after {}",
                   int32_t(t.count), kMaxPlacementRecords);
      return;
    }
    // A table without records reads as one of zeros: kind 0 places nothing.
    if (t.records == 0) return;
    const GuestAddr record = t.records + sizeof(PlacementRecord) * uint32_t(i);
    const uint32_t k = uint32_t(g.ref<PlacementRecord>(record).kind) - 1u;
    if (k >= kPlacementKinds.size()) continue;
    const PlacementKindRow& row = kPlacementKinds[k];
    if (row.placing == Placing::kNothing) continue;
    PlaceKind(g, scene, record, row);
  }
}

}  // namespace qf
