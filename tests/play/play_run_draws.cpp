#include "tests/play/play_run_draws.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string_view>
#include <utility>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/lists/list_node.h"
#include "core/program/game_main.h"
#include "core/records/game_state.h"
#include "core/scenes/scene.h"
#include "platform/d3d/graphics_support.h"
#include "world/attached_displays/attached_display.h"
#include "world/attached_displays/attached_display_system.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::GuestAddr;

// The heap's blocks start on 16-byte boundaries; no object of the runs is larger than this.
constexpr uint32_t kBlockAlignment = 16;
constexpr uint32_t kLargestObject = 1u << 20;
// The screen when a draw's render target has no size: the console's video mode.
constexpr float kScreenWidth = 1280, kScreenHeight = 720;
// The bytes of a GPU program a shader is known by: its header and first instructions.
constexpr uint32_t kProgramHead = 32;
// A sampler binding a draw keeps from another list's draw, digested as such.
constexpr uint32_t kKeptBinding = 0x4b000000;

// A half-open range of guest memory.
struct Range {
  GuestAddr begin, end;
};

// Where each DrawVerticesUP of the frame took its vertices from, and the draw: sorted.
using Sources = std::vector<std::pair<GuestAddr, size_t>>;

// The draws whose vertices lie in `r`.
std::vector<size_t> DrawnFrom(const Sources& sources, Range r) {
  std::vector<size_t> out;
  for (auto it = std::lower_bound(sources.begin(), sources.end(), std::pair{r.begin, size_t{0}});
       it != sources.end() && it->first < r.end; ++it) {
    out.push_back(it->second);
  }
  return out;
}

// The digest: FNV-1a's step, a word of eight bytes at a time (the draws are many), each followed by
// a fold of the high bits into the low.
constexpr uint64_t kDigestStart = 0xcbf29ce484222325ull, kDigestPrime = 0x100000001b3ull;
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    h = (h ^ w) * kDigestPrime;
    h ^= h >> 29;
  }
  for (; size > 0; ++p, --size) h = (h ^ *p) * kDigestPrime;
}
void Mix32(uint64_t& h, uint32_t v) {
  Mix(h, &v, sizeof v);
}
// Four float constants (sixteen big-endian words), each -0.0 taken as 0.0: no picture tells them
// apart.
void MixConstants(uint64_t& h, const uint8_t* words) {
  uint8_t copy[64];
  std::memcpy(copy, words, sizeof copy);
  for (size_t w = 0; w < sizeof copy; w += 4) {
    if (copy[w] == 0x80 && copy[w + 1] == 0 && copy[w + 2] == 0 && copy[w + 3] == 0) copy[w] = 0;
  }
  Mix(h, copy, sizeof copy);
}
std::string Hex32(uint64_t h) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", uint32_t(h ^ (h >> 32)));
  return text;
}
// A place's digests: its first call's in two hexadecimal digits, all its calls' in three.
std::string PlaceDigits(uint64_t first, uint64_t all) {
  const auto fold = [](uint64_t h) { return uint32_t(h ^ (h >> 21) ^ (h >> 42)); };
  char text[6];
  std::snprintf(text, sizeof text, "%02x%03x", fold(first) & 0xff, fold(all) & 0xfff);
  return text;
}
std::string Number(float f) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", double(f));
  return text;
}

// The size of the render target the draw drew into; the video mode's for a target of no size (the
// play image's device parameters give none, and the device's back buffer takes their size).
std::pair<float, float> TargetSize(Guest g, const d3d::DrawRecord& d) {
  if (d.render_target == 0) return {kScreenWidth, kScreenHeight};
  const auto& s = g.ref<d3d::SurfaceRecord>(d.render_target);
  if (s.width == 0u || s.height == 0u) return {kScreenWidth, kScreenHeight};
  return {float(s.width.get()), float(s.height.get())};
}

// The bounds of the draws' vertices (x and y, the first two floats of each).
DrawnRect BoundsOf(const std::vector<const d3d::DrawRecord*>& draws) {
  DrawnRect r{0, 0, 0, 0};
  bool first = true;
  for (const d3d::DrawRecord* d : draws) {
    if (d->stride < 8) continue;
    for (uint32_t v = 0; v < d->vertex_count && (v + 1) * d->stride <= d->vertices.size(); ++v) {
      const float x = d->X(v), y = d->Y(v);
      if (first) {
        r = {x, y, x, y};
        first = false;
      }
      r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x), std::max(r.bottom, y)};
    }
  }
  return r;
}

}  // namespace

std::string DrawGroupName(int group) {
  if (group == kFirstPassGroup) return "first pass";
  if (group == kSecondPassGroup) return "second pass";
  if (group == kElsewhereGroup) return "elsewhere";
  return "layer " + std::to_string(group);
}

std::string DrawPlace::Name() const {
  return "frame " + std::to_string(frame) + ", " + DrawGroupName(group) + ", call " +
         std::to_string(call);
}

std::string DrawStretch::Figure() const {
  std::string out;
  for (const auto& [group, g] : groups) {
    if (!out.empty()) out += "; ";
    out += DrawGroupName(group) + " " + std::to_string(g.calls) + " calls " + Hex32(g.digest) +
           ", any order " + Hex32(g.anyOrder) + ", by place";
    for (size_t p = 0; p < g.places.size(); ++p) {
      out += " " + PlaceDigits(g.firstInPlace[p], g.places[p]);
    }
  }
  return out.empty() ? "none" : out;
}

std::map<std::string, HeldDrawGroup> HeldDrawGroups(std::string_view figure) {
  std::map<std::string, HeldDrawGroup> out;
  constexpr std::string_view kAnyOrder = ", any order ", kByPlace = ", by place";
  while (!figure.empty() && figure != "none") {
    const size_t end = figure.find("; ");
    std::string_view part = figure.substr(0, end);
    figure = end == std::string_view::npos ? std::string_view() : figure.substr(end + 2);
    // The list's name ends before its count, the word before " calls ".
    const size_t calls = part.find(" calls ");
    const size_t name_end = calls == std::string_view::npos ? calls : part.rfind(' ', calls - 1);
    if (name_end == std::string_view::npos) continue;
    HeldDrawGroup& g = out[std::string(part.substr(0, name_end))];
    part = part.substr(name_end + 1);
    const size_t any = part.find(kAnyOrder), by = part.find(kByPlace);
    g.calls = std::string(part.substr(0, std::min(any, by)));
    if (any != std::string_view::npos) {
      g.anyOrder = std::string(part.substr(any + kAnyOrder.size(), by - any - kAnyOrder.size()));
    }
    if (by == std::string_view::npos) continue;
    for (std::string_view rest = part.substr(by + kByPlace.size()); !rest.empty();) {
      rest.remove_prefix(1);
      const size_t space = rest.find(' ');
      g.places.emplace_back(rest.substr(0, space));
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space);
    }
  }
  return out;
}

std::string DrawStretch::Name() const {
  return "draws of frames " + std::to_string(firstFrame) + "-" + std::to_string(lastFrame);
}

Placement PlacementOf(const DrawnRect& r, float width, float height) {
  // Wholly outside first (a rectangle on an edge is on it), whatever its size.
  if (r.right < 0 || r.left > width || r.bottom < 0 || r.top > height) return Placement::kOffScreen;
  // NaN coordinates cover nothing.
  if (!(r.right > r.left) || !(r.bottom > r.top)) return Placement::kEmpty;
  return Placement::kOnScreen;
}

GuestAddr LiveBlockHolding(const rex::GuestHeap& heap, GuestAddr address) {
  if (!heap.Contains(address)) return 0;
  const GuestAddr top = address & ~(kBlockAlignment - 1);
  for (uint32_t back = 0; back <= kLargestObject && back <= top; back += kBlockAlignment) {
    const uint32_t size = heap.BlockSize(top - back);
    if (size != 0) return address < top - back + size ? top - back : 0;
  }
  return 0;
}

DrawWatch::DrawWatch(PlayGame& game, std::set<int> listed)
    : game_(game), listed_(std::move(listed)) {
  current_ = this;
  Guest g = game_.g();
  // The markers: a table whose three draws note where the dispatch is, and a begin and an end
  // marker for each list.
  const GuestAddr at_marker = rex::HostRoutineAddress(&rex::GuestEntry<&AtMarker>);
  markers_ = game_.heap().Alloc(4 * 3 + uint32_t(sizeof(Drawable)) * 2 * kMarkedLists + 4);
  for (uint32_t slot = 0; slot < 3; ++slot) g.set_u32(markers_ + 4 * slot, at_marker);
  for (int list = 0; list < kMarkedLists; ++list) {
    for (int end = 0; end < 2; ++end) {
      Drawable& m = g.ref<Drawable>(Marker(list, end != 0));
      m.vtable = markers_;
      m.layer = uint32_t(end != 0 ? kElsewhereGroup : list);
      m.sortKey =
          end != 0 ? std::numeric_limits<int32_t>::min() : std::numeric_limits<int32_t>::max();
    }
  }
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
  game_.heap().Free(markers_);
  current_ = nullptr;
}

GuestAddr DrawWatch::Marker(int list, bool end) const {
  return markers_ + 12 + uint32_t(sizeof(Drawable)) * uint32_t(2 * list + (end ? 1 : 0));
}

void DrawWatch::AtMarker(Guest g, GuestAddr marker) {
  DrawWatch& w = *current_;
  w.marks_.emplace_back(d3d::Recording().draws().size(), int(g.ref<Drawable>(marker).layer.get()));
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
  // Each list's markers at its front and its back (the sorted layers keep them there by their
  // keys), so that the draws between them are known as the list's.
  for (int list = 0; list < kMarkedLists; ++list) {
    const GuestAddr at = list == kFirstPassGroup    ? gfx::kFirstPassList
                         : list == kSecondPassGroup ? gfx::kSecondPassList
                                                    : gfx::kDrawLayerLists + 12 * uint32_t(list);
    const GuestAddr sentinel = g.ref<ListObject>(at).sentinel;
    if (!sentinel) continue;
    const GuestAddr begin = Marker(list, false), end = Marker(list, true);
    // The list's insertion takes the address of a word holding the value.
    const GuestAddr word = Marker(kMarkedLists, false);
    g.set_u32(word, begin);
    ListInsertBefore(g, at, g.ref<DrawListNode>(sentinel).next, word);
    g.set_u32(word, end);
    ListInsertBefore(g, at, sentinel, word);
  }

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

uint64_t DrawWatch::TexelDigest(GuestAddr texture) {
  Guest g = game_.g();
  const auto& t = g.ref<d3d::TextureRecord>(texture);
  const Texels now{t.base, d3d::TextureLevelSize(t.format, t.width, t.height),
                   rex::GuestHeap::large_block_epoch()};
  const auto known = texels_.find(texture);
  // A texture described anew over the same address and size keeps its texels' digest while nothing
  // can have been made or loaded where they lie: no block of the heap's first-fit range (files,
  // texels the device makes) allocated or freed since they were digested.
  if (known != texels_.end() && known->second.base == now.base && known->second.size == now.size &&
      (!known->second.described || known->second.epoch == now.epoch)) {
    known->second.described = false;
    return known->second.digest;
  }
  Texels& to = texels_.insert_or_assign(texture, now).first->second;
  to.digest = kDigestStart;
  // Level 0's texels (a texture of no size, or without texels, by its size alone).
  if (to.base != 0 && uint64_t(to.base) + to.size <= (uint64_t{1} << 32)) {
    Mix(to.digest, g.host(to.base), to.size);
  }
  return to.digest;
}

uint64_t DrawWatch::ProgramDigest(GuestAddr shader) {
  if (shader == 0) return 0;
  Guest g = game_.g();
  const GuestAddr program = g.ref<d3d::ShaderRecord>(shader).program;
  uint64_t h = kDigestStart;
  if (program != 0 && uint64_t(program) + kProgramHead <= (uint64_t{1} << 32)) {
    Mix(h, g.host(program), kProgramHead);
  }
  return h;
}

void DrawWatch::Digest(int frame, const d3d::DrawRecord& d, int group) {
  Guest g = game_.g();
  auto [entry, added] = stretch_.groups.try_emplace(group);
  DrawStretch::Group& to = entry->second;
  if (added) to.digest = kDigestStart;
  ++to.calls;
  uint64_t call = kDigestStart;
  Mix32(call, d.primitive);
  Mix32(call, d.vertex_count);
  Mix32(call, d.stride);
  Mix(call, d.vertices.data(), d.vertices.size());
  std::string textures, kept;
  for (uint32_t i = 0; i < d3d::kSamplerCount; ++i) {
    const d3d::SamplerSnapshot& s = d.samplers[i];
    // Who bound the sampler's texture: the first draw that found it there (the device keeps a
    // binding until a draw's states change it, whichever list drew, from frame to frame).
    bool keptFromAnotherList = false;
    if (s.texture != boundTexture_[i]) {
      boundTexture_[i] = s.texture;
      boundBy_[i] = {frame, group, to.calls};
    } else if (s.texture != 0 && boundBy_[i].group != group) {
      keptFromAnotherList = true;
      if (listing_) {
        kept += " sampler " + std::to_string(i) + " as " + boundBy_[i].Name() + " left it;";
      }
    }
    if (s.texture == 0) continue;
    // A texture by what it is, not where the heap put it: its size, format and texels.
    const auto& t = g.ref<d3d::TextureRecord>(s.texture);
    const uint64_t texels = TexelDigest(s.texture);
    if (keptFromAnotherList) {
      // Kept from another list's draw, whose digest holds the texture: this call holds that its
      // list binds nothing there, so that an earlier list drawn in another order moves no later
      // list's picture.
      Mix32(call, kKeptBinding | i);
    } else {
      for (uint32_t v : {i, t.width.get(), t.height.get(), t.format.get(), s.mag_filter,
                         s.min_filter, s.mip_filter, s.address_u, s.address_v}) {
        Mix32(call, v);
      }
      Mix(call, &texels, sizeof texels);
    }
    if (listing_) {
      textures += " " + std::to_string(i) + ": " + std::to_string(t.width.get()) + "x" +
                  std::to_string(t.height.get()) + " " + Hex32(texels);
    }
  }
  Mix(call, d.states.data(), sizeof d.states);
  // A shader by its program's first words (where the GPU program file was loaded is the heap's
  // choice).
  std::string shaders;
  for (GuestAddr shader : {d.vertex_shader, d.pixel_shader}) {
    const uint64_t program = ProgramDigest(shader);
    Mix(call, &program, sizeof program);
    if (listing_) shaders += " " + (shader ? Hex32(program) : std::string("none"));
  }
  // The constants written since the draw before: the colours, the transforms.
  std::string constants;
  for (uint32_t bank = 0; bank < 2; ++bank) {
    for (uint64_t mask = d.constant_pending[bank]; mask != 0; mask &= mask - 1) {
      const uint32_t first = 256 * bank + 4 * uint32_t(std::countl_zero(mask));
      Mix32(call, first);
      if (d.constants.size() >= 16 * (first + 4)) MixConstants(call, &d.constants[16 * first]);
      if (listing_) {
        for (uint32_t reg = first; reg < first + 4; ++reg) {
          const auto c = d.Constant(reg);
          constants += " c" + std::to_string(reg) + " (" + Number(c[0]) + ", " + Number(c[1]) +
                       ", " + Number(c[2]) + ", " + Number(c[3]) + ")";
        }
      }
    }
  }
  Mix(to.digest, &call, sizeof call);
  to.anyOrder += call;
  const uint32_t place = placeInFrame_[size_t(group)]++;
  if (to.places.size() <= place) {
    to.places.resize(place + 1, kDigestStart);
    to.firstInPlace.resize(place + 1, call);
  }
  Mix32(to.places[place], uint32_t(frame - stretch_.firstFrame));
  Mix(to.places[place], &call, sizeof call);
  if (!listing_) return;
  std::string vertices;
  for (uint32_t v = 0;
       v < std::min(d.vertex_count, 4u) && d.stride >= 8 && (v + 1) * d.stride <= d.vertices.size();
       ++v) {
    vertices += " (" + Number(d.X(v)) + ", " + Number(d.Y(v)) + ")";
  }
  listing_->push_back(
      DrawPlace{frame, group, to.calls}.Name() + ": primitive " + std::to_string(d.primitive) +
      ", " + std::to_string(d.vertex_count) + " vertices" + vertices + "; textures" +
      (textures.empty() ? " none" : textures) + "; shaders" + shaders + ";" +
      (constants.empty() ? " no constants" : constants) + ";" +
      (kept.empty() ? "" : " kept from another list:" + kept) + " digest " + Hex32(call));
}

void DrawWatch::EndStretch(Draws& out) {
  out.stretches.push_back(std::move(stretch_));
  stretch_ = {};
  listing_ = nullptr;
}

void DrawWatch::Finish(Draws& out) {
  if (stretch_.firstFrame != 0) EndStretch(out);
}

void DrawWatch::EndFrame(int frame, Draws& out) {
  Guest g = game_.g();
  const d3d::Recorder& recording = d3d::Recording();
  const auto& draws = recording.draws();
  Sources sources;
  for (size_t k = 0; k < draws.size(); ++k) {
    const d3d::Call& c = recording.calls()[draws[k].call];
    if (std::string_view(c.name) == "D3DDevice_DrawVerticesUP") {
      sources.emplace_back(GuestAddr(c.Arg(3)), k);
    }
  }
  std::sort(sources.begin(), sources.end());

  if (stretch_.firstFrame == 0) {
    stretch_.firstFrame = frame;
    listing_ = listed_.contains(frame) ? &out.listings[frame] : nullptr;
  }
  stretch_.lastFrame = frame;
  // A texture the frame described (made, loaded, or a view made again) may hold other texels:
  // the draws are digested as the frame leaves them.
  for (GuestAddr texture : recording.described_textures()) {
    if (const auto known = texels_.find(texture); known != texels_.end()) {
      known->second.described = true;
    }
  }
  // Each draw belongs to the list whose marker the dispatch passed last before it.
  auto mark = marks_.begin();
  placeInFrame_.fill(0);
  int group = kElsewhereGroup;
  for (size_t k = 0; k < draws.size(); ++k) {
    for (; mark != marks_.end() && mark->first <= k; ++mark) group = mark->second;
    Digest(frame, draws[k], group);
  }
  marks_.clear();

  if (now_.sceneUndrawn && !now_.fighters.empty()) ++out.sceneUndrawnFrames;
  const auto note = [&](std::string& first, const char* what, GuestAddr a) {
    if (!first.empty()) return;
    first =
        std::string(what) + " at frame " + std::to_string(frame) + " (" + ClassName(g.u32(a)) + ")";
  };
  // Where the draws put what they drew: off the screen, or at no size.
  const auto place = [&](const std::vector<size_t>& drawn, int& empty, int& offScreen,
                         const char* what, GuestAddr a) {
    std::vector<const d3d::DrawRecord*> of;
    for (size_t k : drawn) of.push_back(&draws[k]);
    const DrawnRect r = BoundsOf(of);
    const auto [width, height] = TargetSize(g, *of.front());
    const Placement p = PlacementOf(r, width, height);
    if (p == Placement::kOnScreen) return;
    ++(p == Placement::kEmpty ? empty : offScreen);
    if (out.firstMisplaced.empty()) {
      out.firstMisplaced =
          std::string(what) + (p == Placement::kEmpty ? " drawn empty" : " drawn off the screen") +
          " at frame " + std::to_string(frame) + " (" + ClassName(g.u32(a)) + ", from (" +
          Number(r.left) + ", " + Number(r.top) + ") to (" + Number(r.right) + ", " +
          Number(r.bottom) + ") on " + Number(width) + " by " + Number(height) + ")";
    }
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
    const std::vector<size_t> drawn =
        DrawnFrom(sources, {picture, GuestAddr(picture + sizeof(SpriteObjectA::spriteRect))});
    if (drawn.empty()) {
      ++out.fighterFramesUndrawn;
      note(out.firstUndrawn, "a fighter's sprite", f);
    } else if (IsOwnOutsideView(g, f, true) == 0) {
      place(drawn, out.fighterFramesEmpty, out.fighterFramesOffScreen, "a fighter the view shows",
            f);
    }
  }
  for (GuestAddr d : now_.plates) {
    if (!before_.plates.contains(d)) continue;
    ++out.plateFrames;
    const GuestAddr plate = d + offsetof(AttachedDisplay, panel);
    const std::vector<size_t> drawn =
        DrawnFrom(sources, {plate, GuestAddr(plate + sizeof(DisplayObject61))});
    if (drawn.empty()) {
      ++out.plateFramesUndrawn;
      note(out.firstUndrawn, "a status plate", plate);
    } else {
      place(drawn, out.plateFramesEmpty, out.plateFramesOffScreen, "a status plate", plate);
    }
  }
  for (GuestAddr e : now_.effects) {
    if (!before_.effects.contains(e)) continue;
    ++out.effectFrames;
    const uint32_t size = std::max<uint32_t>(game_.heap().BlockSize(e), sizeof(GameObject));
    out.effectFramesUndrawn += DrawnFrom(sources, {e, e + size}).empty();
  }
  out.freedEntries += freedThisFrame_;
  if (freedThisFrame_ > 0 && out.firstFreed.empty()) {
    out.firstFreed = freedWhat_ + " at frame " + std::to_string(frame);
  }
  freedThisFrame_ = 0;
  freedWhat_.clear();
  d3d::Recording().Clear();
  if (frame - stretch_.firstFrame + 1 >= kDrawStretchFrames) EndStretch(out);
}

}  // namespace qf::test
