#include "tests/play/play_run_draws.h"

#include <algorithm>
#include <cstddef>
#include <string_view>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/lists/list_node.h"
#include "core/program/game_main.h"
#include "core/records/game_state.h"
#include "core/scenes/scene.h"
#include "platform/d3d/d3d_device.h"
#include "world/attached_displays/attached_display.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// The heap's blocks start on 16-byte boundaries; no object of the runs is larger than this.
constexpr uint32_t kBlockAlignment = 16;
constexpr uint32_t kLargestObject = 1u << 20;

// A half-open range of guest memory.
struct Range {
  GuestAddr begin, end;
};

// Whether a draw's vertices lie in `r` (`sources` sorted).
bool DrawnFrom(const std::vector<GuestAddr>& sources, Range r) {
  const auto it = std::lower_bound(sources.begin(), sources.end(), r.begin);
  return it != sources.end() && *it < r.end;
}

}  // namespace

GuestAddr LiveBlockHolding(const rex::GuestHeap& heap, GuestAddr address) {
  if (!heap.Contains(address)) return 0;
  const GuestAddr top = address & ~(kBlockAlignment - 1);
  for (uint32_t back = 0; back <= kLargestObject && back <= top; back += kBlockAlignment) {
    const uint32_t size = heap.BlockSize(top - back);
    if (size != 0) return address < top - back + size ? top - back : 0;
  }
  return 0;
}

DrawWatch::DrawWatch(PlayGame& game) : game_(game) {
  d3d::StartRecording();
  d3d::Recording().Clear();
  SetGameMainStepObserver([this](std::string_view step) {
    if (step == "DrawDispatch") AtDispatch();
  });
}

DrawWatch::~DrawWatch() {
  SetGameMainStepObserver({});
  d3d::StopRecording();
  d3d::Recording().Clear();
}

bool DrawWatch::Freed(GuestAddr drawable) {
  const rex::GuestHeap& heap = game_.heap();
  if (!heap.Contains(drawable)) return false;
  const auto known = blockOf_.find(drawable);
  if (known != blockOf_.end()) {
    const uint32_t size = heap.BlockSize(known->second);
    if (size != 0 && drawable < known->second + size) return false;
    blockOf_.erase(known);
  }
  const GuestAddr block = LiveBlockHolding(heap, drawable);
  if (block == 0) return true;
  blockOf_.emplace(drawable, block);
  return false;
}

const std::string& DrawWatch::ClassName(GuestAddr table) {
  auto it = names_.find(table);
  if (it == names_.end()) it = names_.emplace(table, PlayGame::ClassNameOfTable(table)).first;
  return it->second;
}

void DrawWatch::AtDispatch() {
  Guest g = game_.g();
  // The draw lists' entries, as the dispatch walks them once its first step has emptied the nodes
  // of the drawables destroyed since they registered.
  EmptyLeftDrawListNodes(g);
  const auto walk = [&](GuestAddr list) {
    const GuestAddr sentinel = g.ref<ListObject>(list).sentinel;
    if (!sentinel) return;
    for (GuestAddr node = g.ref<DrawListNode>(sentinel).next; node && node != sentinel;
         node = g.ref<DrawListNode>(node).next) {
      const GuestAddr drawable = g.ref<DrawListNode>(node).value;
      if (!Freed(drawable)) continue;
      if (freedThisFrame_++ == 0) freedWhat_ = ClassName(g.u32(drawable));
    }
  };
  for (uint32_t layer = 0; layer < gfx::kDrawLayerCount; ++layer) {
    walk(gfx::kDrawLayerLists + 12 * layer);
  }
  walk(gfx::kFirstPassList);
  walk(gfx::kSecondPassList);

  before_ = std::move(now_);
  now_ = {};
  for (uint32_t slot = 0; slot < GameState::kFighterSlots; ++slot) {
    if (const GuestAddr f = SlotFighter(g, slot)) now_.fighters.insert(f);
  }
  // A scene whose table names no draw (its transition hook, slot 1, which registers the world's
  // drawables each frame) registers none of them.
  const GuestAddr scene = GetCurrentScene(g);
  if (scene && g.u32(g.u32(scene) + 4 * Scene::kSlotTransitionHook) == 0) {
    now_.sceneUndrawn = true;
    return;
  }
  const AttachedDisplaySystem& system = AttachedDisplaySystemView(g);
  if (const GuestAddr head = system.displays; head && system.active) {
    for (GuestAddr node = g.ref<OrderedListHead>(head).first; node;
         node = g.ref<ListNode>(node).next) {
      now_.plates.insert(g.ref<ListNode>(node).owner);
    }
  }
  const auto& registry = g.ref<ObjectRegistryBlock>(kObjectRegistryBlock);
  if (registry.allObjects) {
    for (GuestAddr node = g.ref<PlainListHead>(registry.allObjects).first; node;
         node = g.ref<ListNode>(node).next) {
      const GuestAddr object = g.ref<ListNode>(node).owner;
      if (std::string_view(ClassName(g.u32(object))).starts_with("Effect")) {
        now_.effects.insert(object);
      }
    }
  }
}

void DrawWatch::EndFrame(int frame, Draws& out) {
  std::vector<GuestAddr> sources;
  for (const d3d::Call& c : d3d::Recording().calls()) {
    if (std::string_view(c.name) == "D3DDevice_DrawVerticesUP")
      sources.push_back(GuestAddr(c.Arg(3)));
  }
  std::sort(sources.begin(), sources.end());
  d3d::Recording().Clear();
  Guest g = game_.g();
  if (now_.sceneUndrawn && !now_.fighters.empty()) ++out.sceneUndrawnFrames;
  const auto note = [&](const char* what, GuestAddr a) {
    if (!out.firstUndrawn.empty()) return;
    out.firstUndrawn =
        std::string(what) + " at frame " + std::to_string(frame) + " (" + ClassName(g.u32(a)) + ")";
  };
  for (GuestAddr f : now_.fighters) {
    if (now_.sceneUndrawn) break;
    if (!before_.fighters.contains(f)) continue;
    const GuestAddr sprite = f + offsetof(Fighter, sprite);
    if (g.ref<SpriteObject>(sprite).cellTexture.resource == 0u) {
      ++out.fighterFramesWithoutCell;
      continue;
    }
    ++out.fighterFrames;
    // The sprite's own picture (its glow and shadow passes draw other rectangles).
    const GuestAddr picture = sprite + offsetof(SpriteObjectA, spriteRect);
    if (!DrawnFrom(sources, {picture, GuestAddr(picture + sizeof(SpriteObjectA::spriteRect))})) {
      ++out.fighterFramesUndrawn;
      note("a fighter's sprite", f);
    }
  }
  for (GuestAddr d : now_.plates) {
    if (!before_.plates.contains(d)) continue;
    ++out.plateFrames;
    const GuestAddr plate = d + offsetof(AttachedDisplay, panel);
    if (!DrawnFrom(sources, {plate, GuestAddr(plate + sizeof(DisplayObject61))})) {
      ++out.plateFramesUndrawn;
      note("a status plate", plate);
    }
  }
  for (GuestAddr e : now_.effects) {
    if (!before_.effects.contains(e)) continue;
    ++out.effectFrames;
    const uint32_t size = std::max<uint32_t>(game_.heap().BlockSize(e), sizeof(GameObject));
    out.effectFramesUndrawn += !DrawnFrom(sources, {e, e + size});
  }
  out.freedEntries += freedThisFrame_;
  if (freedThisFrame_ > 0 && out.firstFreed.empty()) {
    out.firstFreed = freedWhat_ + " at frame " + std::to_string(frame);
  }
  freedThisFrame_ = 0;
  freedWhat_.clear();
}

}  // namespace qf::test
