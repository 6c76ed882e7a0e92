#include "tests/play/play_run_draws.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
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
void Mix64(uint64_t& h, uint64_t w) {
  h = (h ^ w) * kDigestPrime;
  h ^= h >> 29;
}
void Mix(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  for (; size >= 8; p += 8, size -= 8) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    Mix64(h, w);
  }
  for (; size > 0; ++p, --size) h = (h ^ *p) * kDigestPrime;
}
void Mix32(uint64_t& h, uint32_t v) {
  Mix64(h, v);
}
// The same step for long runs of bytes (texels, vertices) in four lanes of a word each, which the
// processor runs side by side; the lanes go into the digest at the end.
void MixLong(uint64_t& h, const void* data, size_t size) {
  const auto* p = static_cast<const uint8_t*>(data);
  uint64_t lanes[4] = {h, h + 1, h + 2, h + 3};
  for (; size >= sizeof lanes; p += sizeof lanes, size -= sizeof lanes) {
    for (size_t i = 0; i < 4; ++i) {
      uint64_t w;
      std::memcpy(&w, p + 8 * i, sizeof w);
      Mix64(lanes[i], w);
    }
  }
  for (const uint64_t lane : lanes) Mix64(h, lane);
  Mix(h, p, size);
}

// What each word of a vertex holds, by the vertex's size: 'f' a float (its x and y the first two),
// 'c' a packed colour, 't' two 16-bit texel coordinates (u, then v), 'm' a channel mask. Every
// vertex the game draws is one of these; the device's vertex space holds the texts' glyph quads.
struct VertexLayout {
  uint32_t stride;
  std::string_view words;
};
constexpr VertexLayout kVertexLayouts[] = {
    // x, y and a colour: the quads, the trails' points, the collision boxes' view.
    {12, "ffc"},
    // x, y, u, v: the sprites, the display objects, the panels' pips, the composition's passes.
    {16, "ffff"},
};
constexpr VertexLayout kGlyphQuads{16, "fftm"};
VertexLayout LayoutOf(const d3d::DrawRecord& d) {
  if (std::string_view(d3d::Recording().calls()[d.call].name) == "D3DDevice_EndVertices") {
    return kGlyphQuads;
  }
  for (const VertexLayout& l : kVertexLayouts) {
    if (l.stride == d.stride) return l;
  }
  return {d.stride, {}};
}
// What word `w` of a vertex holds.
char WordOf(const VertexLayout& l, uint32_t w) {
  return !l.words.empty() && l.words.size() * 4 == l.stride ? l.words[w % l.words.size()] : 'f';
}

// Whether word `w` of `bytes` is a float that reads -0.0.
bool NegativeZeroAt(const uint8_t* bytes, uint32_t w, const VertexLayout& layout) {
  const uint8_t* word = bytes + 4 * size_t(w);
  return word[0] == 0x80 && word[1] == 0 && word[2] == 0 && word[3] == 0 &&
         WordOf(layout, w) == 'f';
}
// Each float of `size` bytes of big-endian words that reads -0.0 taken as 0.0, which no picture
// tells apart; the words of `layout` that are no floats kept as they are.
void FoldNegativeZeros(uint8_t* bytes, size_t size, const VertexLayout& layout = {}) {
  for (uint32_t w = 0; 4 * size_t(w) + 4 <= size; ++w) {
    if (NegativeZeroAt(bytes, w, layout)) bytes[4 * size_t(w)] = 0;
  }
}
// A draw's vertices with each -0.0 of their floats taken as 0.0: the draw's own where none reads
// -0.0, else a folded copy in `copy`.
const uint8_t* FoldedVertices(const d3d::DrawRecord& d, const VertexLayout& layout,
                              std::vector<uint8_t>& copy) {
  const uint8_t* bytes = d.vertices.data();
  for (uint32_t w = 0; 4 * size_t(w) + 4 <= d.vertices.size(); ++w) {
    if (!NegativeZeroAt(bytes, w, layout)) continue;
    copy.assign(d.vertices.begin(), d.vertices.end());
    FoldNegativeZeros(copy.data(), copy.size(), layout);
    return copy.data();
  }
  return bytes;
}

std::string Hex32(uint64_t h) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", uint32_t(h ^ (h >> 32)));
  return text;
}
// A call's digest in two hexadecimal digits ("--" for no call), and a place's calls' in three.
uint32_t Fold(uint64_t h) {
  return uint32_t(h ^ (h >> 21) ^ (h >> 42));
}
std::string CallDigits(uint64_t call) {
  if (call == DrawStretch::kNoCall) return "--";
  char text[3];
  std::snprintf(text, sizeof text, "%02x", Fold(call) & 0xff);
  return text;
}
std::string AllDigits(uint64_t all) {
  char text[4];
  std::snprintf(text, sizeof text, "%03x", Fold(all) & 0xfff);
  return text;
}
// A place's call in the frame `offset` frames into its stretch (kNoCall: the list drew fewer).
void See(DrawStretch::Place& p, int offset, uint64_t call) {
  if (offset == 0) {
    p.first = call;
  } else if (p.changedAt == 0 && call != p.last) {
    p.changedAt = offset;
    p.changedTo = call;
  }
  p.last = call;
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
    for (const Place& p : g.places) {
      out += " " + CallDigits(p.first) + AllDigits(p.all);
      if (p.changedAt != 0) out += "+" + std::to_string(p.changedAt) + CallDigits(p.changedTo);
    }
  }
  if (out.empty()) return "none";
  out += "; by frame ";
  for (uint64_t f : frames) out += CallDigits(f);
  return out;
}

HeldDrawStretch ReadDrawFigure(std::string_view figure) {
  HeldDrawStretch out;
  constexpr std::string_view kAnyOrder = ", any order ", kByPlace = ", by place",
                             kByFrame = "by frame ";
  while (!figure.empty() && figure != "none") {
    const size_t end = figure.find("; ");
    std::string_view part = figure.substr(0, end);
    figure = end == std::string_view::npos ? std::string_view() : figure.substr(end + 2);
    if (part.starts_with(kByFrame)) {
      out.frames = std::string(part.substr(kByFrame.size()));
      continue;
    }
    // The list's name ends before its count, the word before " calls ".
    const size_t calls = part.find(" calls ");
    const size_t name_end = calls == std::string_view::npos ? calls : part.rfind(' ', calls - 1);
    if (name_end == std::string_view::npos) continue;
    HeldDrawGroup& g = out.groups[std::string(part.substr(0, name_end))];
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
      const std::string_view token = rest.substr(0, space);
      rest = space == std::string_view::npos ? std::string_view() : rest.substr(space);
      // "ab123", or "ab123+17cd": the first call's two digits, all calls' three, and the frame a
      // call first differs from the one before with that call's two digits.
      HeldPlace& place = g.places.emplace_back();
      place.first = std::string(token.substr(0, 2));
      const size_t plus = token.find('+');
      place.all = std::string(token.substr(2, plus == std::string_view::npos ? plus : plus - 2));
      if (plus == std::string_view::npos || token.size() < plus + 4) continue;
      const std::string_view change = token.substr(plus + 1);
      std::from_chars(change.data(), change.data() + change.size() - 2, place.changedAt);
      place.changedTo = std::string(change.substr(change.size() - 2));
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
  boundBy_.fill({.group = kNoList});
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
  d3d::StartRecording(d3d::RecordingScope::kDraws);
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
    MixLong(to.digest, g.host(to.base), to.size);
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

uint64_t DrawWatch::Digest(int frame, const d3d::DrawRecord& d, int group) {
  auto [entry, added] = stretch_.groups.try_emplace(group);
  DrawStretch::Group& to = entry->second;
  if (added) to.digest = kDigestStart;
  ++to.calls;
  const uint64_t call = DigestDraw(frame, d, group, to.calls);
  Mix(to.digest, &call, sizeof call);
  to.anyOrder += call;
  const int offset = frame - stretch_.firstFrame;
  const uint32_t place = placeInFrame_[size_t(group)]++;
  if (to.places.size() <= place) to.places.resize(place + 1, {.all = kDigestStart});
  DrawStretch::Place& p = to.places[place];
  Mix32(p.all, uint32_t(offset));
  Mix(p.all, &call, sizeof call);
  See(p, offset, call);
  return call;
}

uint64_t DrawWatch::DigestDraw(int frame, const d3d::DrawRecord& d, int group, int number) {
  const std::string name = listing_ ? DrawPlace{frame, group, number}.Name() : std::string();
  uint64_t call = kDigestStart;
  // A draw of no vertices draws nothing, whatever its primitive and the state it would have drawn
  // with: it is digested by its count alone, and what was set and written for it counts with the
  // next draw that draws.
  if (d.vertex_count == 0) {
    Mix32(call, d.vertex_count);
    carried_.samplers |= d.samplers_set;
    for (size_t w = 0; w < carried_.constants.size(); ++w) {
      carried_.constants[w] |= d.constants_written[w];
    }
    if (listing_) listing_->push_back(name + ": 0 vertices, nothing drawn; digest " + Hex32(call));
    return call;
  }
  Mix32(call, d.primitive);
  Mix32(call, d.vertex_count);
  Guest g = game_.g();
  Mix32(call, d.stride);
  const VertexLayout layout = LayoutOf(d);
  const uint8_t* vertices = FoldedVertices(d, layout, vertices_);
  MixLong(call, vertices, d.vertices.size());
  const uint32_t set = d.samplers_set | carried_.samplers;
  d3d::ConstantsWritten written = d.constants_written;
  for (size_t w = 0; w < written.size(); ++w) written[w] |= carried_.constants[w];
  carried_ = {};
  std::string textures, kept;
  for (uint32_t i = 0; i < d3d::kSamplerCount; ++i) {
    const d3d::SamplerSnapshot& s = d.samplers[i];
    // Who bound the sampler's texture: the first draw after its texture was set (the device keeps
    // a binding until it is set again, whichever list draws, from frame to frame).
    bool keptFromAnotherList = false;
    if ((set >> i & 1) != 0 || boundBy_[i].group < 0) {
      boundBy_[i] = {frame, group, number};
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
  // The constant registers written since the draw before, one by one: the colours, the
  // transforms.
  std::string constants;
  for (uint32_t word = 0; word < written.size(); ++word) {
    for (uint64_t bits = written[word]; bits != 0; bits &= bits - 1) {
      const uint32_t reg = 64 * word + uint32_t(std::countr_zero(bits));
      if (d.constants.size() < 16 * (reg + 1)) continue;
      uint8_t value[16];
      std::memcpy(value, &d.constants[16 * reg], sizeof value);
      FoldNegativeZeros(value, sizeof value);
      Mix32(call, reg);
      Mix(call, value, sizeof value);
      if (listing_) {
        const auto c = d.Constant(reg);
        constants += " c" + std::to_string(reg) + " (" + Number(c[0]) + ", " + Number(c[1]) + ", " +
                     Number(c[2]) + ", " + Number(c[3]) + ")";
      }
    }
  }
  if (!listing_) return call;
  // The first four vertices: x and y, and the texture coordinates or the colour; a digest of the
  // others.
  std::string listed;
  constexpr uint32_t kListedVertices = 4;
  for (uint32_t v = 0; v < std::min(d.vertex_count, kListedVertices) && d.stride >= 8 &&
                       (v + 1) * d.stride <= d.vertices.size();
       ++v) {
    listed += " (" + Number(d.X(v)) + ", " + Number(d.Y(v));
    const uint32_t third = d.stride >= 12 ? d.Word(v, 8) : 0;
    switch (d.stride >= 12 ? WordOf(layout, 2) : 0) {
      case 'f':
        if (d.stride >= 16) listed += "; " + Number(d.Float(v, 8)) + ", " + Number(d.Float(v, 12));
        break;
      case 't':
        listed += "; " + std::to_string(third >> 16) + ", " + std::to_string(third & 0xffff);
        break;
      case 'c': {
        char colour[24];
        std::snprintf(colour, sizeof colour, "; colour %08x", third);
        listed += colour;
        break;
      }
    }
    listed += ")";
  }
  if (d.vertex_count > kListedVertices && d.vertices.size() > kListedVertices * d.stride) {
    uint64_t rest = kDigestStart;
    MixLong(rest, vertices + kListedVertices * d.stride,
            d.vertices.size() - kListedVertices * d.stride);
    listed += " and " + std::to_string(d.vertex_count - kListedVertices) + " more " + Hex32(rest);
  }
  listing_->push_back(
      name + ": primitive " + std::to_string(d.primitive) + ", " + std::to_string(d.vertex_count) +
      " vertices" + listed + "; textures" + (textures.empty() ? " none" : textures) + "; shaders" +
      shaders + ";" + (constants.empty() ? " no constants" : constants) + ";" +
      (kept.empty() ? "" : " kept from another list:" + kept) + " digest " + Hex32(call));
  return call;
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
    // Every texture's texels are digested anew in each stretch, so that texels written in place
    // (no device call tells of it) show in the next stretch at the latest.
    texels_.clear();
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
  uint64_t drawn = kDigestStart;
  for (size_t k = 0; k < draws.size(); ++k) {
    for (; mark != marks_.end() && mark->first <= k; ++mark) group = mark->second;
    const uint64_t call = Digest(frame, draws[k], group);
    Mix32(drawn, uint32_t(group));
    Mix(drawn, &call, sizeof call);
  }
  marks_.clear();
  stretch_.frames.push_back(drawn);
  // The places a list's calls of this frame did not reach hold no call in it.
  for (auto& [list, calls] : stretch_.groups) {
    for (size_t p = placeInFrame_[size_t(list)]; p < calls.places.size(); ++p) {
      See(calls.places[p], frame - stretch_.firstFrame, DrawStretch::kNoCall);
    }
  }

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

std::set<int> MovedDrawStretches(const PlayRecord& recorded, const PlayRecord& run) {
  constexpr std::string_view kDraws = "draws of frames ";
  const std::map<std::string, std::string> held(recorded.begin(), recorded.end());
  std::set<int> out;
  for (const auto& [figure, value] : run) {
    if (!figure.starts_with(kDraws)) continue;
    const auto it = held.find(figure);
    if (it == held.end() || it->second != value) {
      out.insert(std::stoi(figure.substr(kDraws.size())));
    }
  }
  return out;
}

std::string WriteDrawListing(const std::filesystem::path& folder, std::string_view row,
                             const DrawStretch& s, const std::vector<std::string>& calls) {
  std::filesystem::create_directories(folder);
  const std::string path = (folder / (std::string(row) + ".frames-" + std::to_string(s.firstFrame) +
                                      "-" + std::to_string(s.lastFrame) + ".txt"))
                               .string();
  std::ofstream file(path, std::ios::trunc);
  for (const std::string& line : calls) file << line << "\n";
  return path;
}

namespace {

// The list a listing's line names: "frame 61, layer 8, call 4: ..." -> "layer 8".
std::string_view ListOfCall(std::string_view line) {
  const size_t from = line.find(", ");
  const size_t to = from == std::string_view::npos ? from : line.find(", call ", from + 2);
  return to == std::string_view::npos ? std::string_view() : line.substr(from + 2, to - from - 2);
}

// The frame a listing's line names: "frame 61, layer 8, call 4: ..." -> 61.
int FrameOfCall(std::string_view line) {
  constexpr std::string_view kFrame = "frame ";
  if (!line.starts_with(kFrame)) return 0;
  int frame = 0;
  std::from_chars(line.data() + kFrame.size(), line.data() + line.size(), frame);
  return frame;
}

// The first frame (its offset in the stretch) whose digits differ; -1 when they agree in all.
int FirstFrameApart(const std::string& held, const std::string& shown) {
  for (size_t at = 0; at < std::max(held.size(), shown.size()); at += 2) {
    if (held.compare(at, 2, shown, at, 2) != 0) return int(at / 2);
  }
  return -1;
}

// Where a place's calls first differ between the record and the run, as far as their figures tell:
// the frame (its offset in the stretch) and whether it is that one, or only the first that may be.
struct PlaceApart {
  int offset;
  bool exact;
};
PlaceApart FirstCallApart(const HeldPlace& held, const HeldPlace& shown) {
  if (held.first != shown.first) return {0, true};
  // Before the earlier of the two first changes both hold their first frame's call.
  constexpr int kNever = std::numeric_limits<int>::max();
  const int a = held.changedAt == 0 ? kNever : held.changedAt;
  const int b = shown.changedAt == 0 ? kNever : shown.changedAt;
  if (a != b) return {std::min(a, b), true};
  if (held.changedTo != shown.changedTo) return {a, true};
  return {a + 1, false};
}

}  // namespace

std::vector<std::string> MovedDrawReports(std::string_view row, const PlayRecord& recorded,
                                          const Draws& listed, const std::filesystem::path& folder,
                                          const std::filesystem::path& record_listings) {
  const std::map<std::string, std::string> held(recorded.begin(), recorded.end());
  std::vector<std::string> out;
  for (const DrawStretch& s : listed.stretches) {
    const auto calls = listed.listings.find(s.firstFrame);
    if (calls == listed.listings.end()) continue;
    const std::vector<std::string>& lines = calls->second;
    const auto it = held.find(s.Name());
    const std::string was_figure = it == held.end() ? "none" : it->second;
    if (was_figure == s.Figure()) continue;
    const HeldDrawStretch before = ReadDrawFigure(was_figure), now = ReadDrawFigure(s.Figure());
    // Each listed call's list, its frame's offset in the stretch and its place among its list's
    // calls of its frame.
    struct Listed {
      std::string list;
      int offset;
      size_t place;
    };
    std::vector<std::string> order;
    std::vector<Listed> placed;
    std::map<std::pair<int, std::string>, size_t> inFrame;
    for (const std::string& line : lines) {
      const std::string list(ListOfCall(line));
      if (!list.empty() && std::find(order.begin(), order.end(), list) == order.end()) {
        order.push_back(list);
      }
      const int frame = FrameOfCall(line);
      placed.push_back({list, frame - s.firstFrame, inFrame[{frame, list}]++});
    }
    for (const auto& [group, figure] : before.groups) {
      if (std::find(order.begin(), order.end(), group) == order.end()) order.push_back(group);
    }
    // The places whose calls differ, each with the frame they first differ in (or the first that
    // may), by list.
    struct Apart {
      std::string list;
      size_t place;
      PlaceApart at;
    };
    std::vector<Apart> apart;
    std::string where;
    const HeldDrawGroup none;
    for (const std::string& group : order) {
      const auto was = before.groups.find(group), is = now.groups.find(group);
      if (was != before.groups.end() && is != now.groups.end() && was->second == is->second) {
        continue;
      }
      where += (where.empty() ? "" : "; ") + group + " (the record holds " +
               (was == before.groups.end() ? "none" : was->second.calls) + ", the run shows " +
               (is == now.groups.end() ? "none" : is->second.calls) + ")";
      const HeldDrawGroup& a = was == before.groups.end() ? none : was->second;
      const HeldDrawGroup& b = is == now.groups.end() ? none : is->second;
      if (&a != &none && &b != &none && a.anyOrder == b.anyOrder &&
          a.calls.substr(0, a.calls.find(' ')) == b.calls.substr(0, b.calls.find(' '))) {
        where += ", the same calls in another order";
      }
      // A place only one of them has holds no call in every frame of the other.
      const HeldPlace nowhere{.first = "--"};
      for (size_t place = 0; place < std::max(a.places.size(), b.places.size()); ++place) {
        const HeldPlace& x = place < a.places.size() ? a.places[place] : nowhere;
        const HeldPlace& y = place < b.places.size() ? b.places[place] : nowhere;
        if (x != y) apart.push_back({group, place, FirstCallApart(x, y)});
      }
    }
    // The first frame that differs: the earlier of the first whose digits differ (two frames'
    // two digits agree once in 256 where their calls do not) and the first a place shows exactly;
    // else the first a place tells may.
    int frame = FirstFrameApart(before.frames, now.frames);
    for (const Apart& p : apart) {
      if (p.at.exact && (frame < 0 || p.at.offset < frame)) frame = p.at.offset;
    }
    if (frame < 0) {
      for (const Apart& p : apart) frame = frame < 0 ? p.at.offset : std::min(frame, p.at.offset);
    }
    // Where a place's call of that frame lies among the calls listed: its line, or, for a call the
    // run does not draw, before the line that follows its list's last call of the frame (where the
    // list draws none in it, before the frame's first call of a list drawn after it).
    const auto rank = [&](const std::string& list) {
      return std::find(order.begin(), order.end(), list) - order.begin();
    };
    const auto lineOf = [&](const Apart& p) {
      std::optional<size_t> after;
      for (size_t k = 0; k < placed.size(); ++k) {
        if (placed[k].offset != frame || placed[k].list != p.list) continue;
        if (placed[k].place == p.place) return std::pair{k, true};
        after = k + 1;
      }
      if (!after) {
        after = lines.size();
        for (size_t k = 0; k < placed.size(); ++k) {
          if (placed[k].offset > frame ||
              (placed[k].offset == frame && rank(placed[k].list) > rank(p.list))) {
            after = k;
            break;
          }
        }
      }
      return std::pair{*after, false};
    };
    // In that frame, the first call of a place that differs there, drawn or not (a call lost lies
    // before the line where it would have been); else the first drawn of a place that may; else
    // the first drawn of any place that differs, whatever its figure shows of that frame (its
    // first frame's two digits can agree with the record's where its calls do not, so the frame's
    // digits name a frame before the first change its figure shows).
    enum class Places { kDifferThere, kMayDifferThere, kDiffer };
    std::pair<size_t, bool> at{lines.size() + 1, true};
    const Apart* named = nullptr;
    bool exact = false;
    for (const Places places : {Places::kDifferThere, Places::kMayDifferThere, Places::kDiffer}) {
      const bool certain = places == Places::kDifferThere;
      for (const Apart& p : apart) {
        if (certain ? !(p.at.exact && p.at.offset == frame)
                    : places == Places::kMayDifferThere && p.at.offset > frame) {
          continue;
        }
        const auto a = lineOf(p);
        if ((a.second || certain) && a < at) {
          at = a;
          named = &p;
        }
      }
      exact = certain;
      if (named) break;
    }
    const std::string path = WriteDrawListing(folder, row, s, lines);
    std::string report = std::string(row) + ": the " + s.Name() + " differ from the record in " +
                         (where.empty() ? "their order" : where) + "; ";
    std::ifstream held_listing(record_listings / std::filesystem::path(path).filename());
    if (!record_listings.empty() && held_listing) {
      std::vector<std::string> then;
      for (std::string line; std::getline(held_listing, line);) then.push_back(line);
      size_t k = 0;
      while (k < then.size() && k < lines.size() && then[k] == lines[k]) ++k;
      report += "the first call that differs: " + (k < lines.size() ? lines[k] : "none") +
                "; the record's tree drew " + (k < then.size() ? then[k] : std::string("none"));
    } else {
      const auto inItsFrame = [&](const std::string& list, size_t place) {
        return " (call " + std::to_string(place + 1) + " of " + list + " in its frame)";
      };
      if (named && at.second) {
        report +=
            std::string(exact ? "the first call whose own line differs: "
                              : "the first call of frame " + std::to_string(s.firstFrame + frame) +
                                    " in a place whose calls differ: ") +
            lines[at.first] + inItsFrame(named->list, named->place);
      } else if (named) {
        report += "the first call that differs is one the run does not draw: frame " +
                  std::to_string(s.firstFrame + frame) + ", " + named->list +
                  inItsFrame(named->list, named->place);
      } else {
        report += "the first call that differs: none found";
      }
      report += " (scripts/play-draws.sh " + std::string(row) + " " + std::to_string(s.firstFrame) +
                " compares every call with the tree that wrote the record)";
    }
    out.push_back(report + "; every call of the stretch is listed in " + path);
  }
  return out;
}

}  // namespace qf::test
