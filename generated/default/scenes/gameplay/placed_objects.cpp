// The walk over a game-play scene's placement table.
#include "quillfang_pch.h"

#include "scenes/gameplay/placed_objects.h"

#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {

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
      strip.depth_offset = row.depthOffset;
      break;
    }
  }
}

}  // namespace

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
