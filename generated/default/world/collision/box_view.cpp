/*
 * Each world step turns the records of the box lists into coloured entries held by the view, and
 * each drawn frame turns those entries into lines on the screen. CollisionUpdate runs the pair
 * passes and refills the entries; CollisionBoxViewDrawHook then has PrepareVertices project them
 * into the vertices inside each entry, which Draw later sends to the device. The phases meet only
 * in the view behind the instance word and in the switches, which each phase reads anew.
 * PrepareVertices has to run before Draw, because a new entry's vertices all lie at (0, 0).
 */
#include "world/collision/box_view.h"
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_string.h"
#include "rex/logging.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "ui/widgets/widget_constants.h"
#include "world/collision/box_passes.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::MulS;

GuestAddr Instance(Guest g) {
  return g.u32(kCollisionBoxViewInstance);
}

uint32_t BoxViewSwitches(Guest g) {
  return g.ref<SystemSwitches>(GetSystemSwitches(g)).boxViewSwitches;
}
// Serves both the list bits and kCuboidBit: switches of 0x22 show entry list 1, drawn as cuboids.
// `list` must stay below 32 for the shift to be defined.
bool Shown(uint32_t switches, uint32_t list) {
  return (switches >> list) & 1u;
}

// The source alpha is dropped: (1, 0, 0, any alpha) at shade 0.5 gives (0.5, 0, 0, 1).
Vec4 Shaded(const Vec4& c, float shade) {
  Vec4 v;
  v.r = MulS(c.r, shade);
  v.g = MulS(c.g, shade);
  v.b = MulS(c.b, shade);
  v.a = 1.0f;
  return v;
}

// The screen rectangle of a box face: X0, X1, Y0, Y1.
struct ScreenRect {
  float x0, x1, y0, y1;
};

// `value` is in whole units and `view` in 16.16, so the value is raised to 16.16 before the
// subtraction: 100 against a view of 90.0 leaves 655360, which is 10.0. The depth ratio is applied
// while the number is still fixed point; only then is it brought back to units and moved by
// `offset`.
float ToScreen(Guest g, GuestAddr scale, int16_t value, int32_t view, int16_t depth, float offset) {
  // The arithmetic is unsigned so that negative values and wrapping stay defined; signed overflow
  // would not be.
  int32_t v = int32_t(uint32_t(int32_t(value)) * 65536u - uint32_t(view));
  int32_t s = ScaleByRatio(g, scale, v, depth);
  return AddS(MulS(MulS(float(s), kProjectionFixedScale), kProjectionScale), offset);
}

ScreenRect ProjectRect(Guest g, int16_t x0, int16_t x1, int16_t y0, int16_t y1, int16_t z) {
  const GuestAddr scale = GetScaleRecord(g);
  const auto& work = g.ref<PlayWork>(GetPlayWork(g));
  // Only the whole part of the 16.16 depth counts: a depthZ of 0x00200000 adds 32 to z. All four
  // edges share this depth, so the face stays a rectangle on the screen.
  const int16_t depth = int16_t(z + int16_t(uint32_t(work.depthZ.get()) >> 16));
  const int32_t vx = work.centreX, vy = work.heightY;
  return {ToScreen(g, scale, x0, vx, depth, ui::kLayoutX),
          ToScreen(g, scale, x1, vx, depth, ui::kLayoutX),
          ToScreen(g, scale, y0, vy, depth, ui::kLayoutY),
          ToScreen(g, scale, y1, vy, depth, ui::kLayoutY)};
}

// Corners 0 .. 3 and corner 0 again, positions only (the colour stays).
void SetOutline(BoxViewVertex (&strip)[5], const ScreenRect& r) {
  // The corners run around the rectangle: (x0, y0), (x1, y0), (x1, y1), (x0, y1).
  // BuildCuboidOutlines relies on the near and far outlines using the same order when it joins
  // corner i to corner i.
  const float xs[5] = {r.x0, r.x1, r.x1, r.x0, r.x0};
  const float ys[5] = {r.y0, r.y0, r.y1, r.y1, r.y0};
  for (int i = 0; i < 5; ++i) {
    strip[i].x = xs[i];
    strip[i].y = ys[i];
  }
}

struct Span {
  int16_t x0, x1, y0, y1;
};
// Centre minus and plus half-extent, cut to 16 bits: x 100 with extentX 30 spans 70 to 130.
Span SpanOf(const BoxViewEntry& e) {
  return {int16_t(e.x - e.extentX), int16_t(e.x + e.extentX), int16_t(e.y - e.extentY),
          int16_t(e.y + e.extentY)};
}

// Passes both the guest address, which the device calls need, and the reference, which the
// builders write through. A zeroed or emptied list has first equal to last and gets no visits. The
// visitor must not append to the list, since growth may move the storage under `e`.
template <class Visit>
void ForEachEntry(Guest g, GuestAddr view, uint32_t list, Visit visit) {
  const auto& v = g.ref<CollisionBoxView>(view).lists[list];
  for (GuestAddr e = v.first; e != v.last; e += sizeof(BoxViewEntry)) {
    visit(e, g.ref<BoxViewEntry>(e));
  }
}

// Uses the centre depth and fills only the near outline; the far outline and the edges keep their
// former contents, so only DrawFlatList may follow.
void BuildFlatOutlines(Guest g, GuestAddr view, uint32_t list) {
  ForEachEntry(g, view, list, [&](GuestAddr, BoxViewEntry& e) {
    const Span s = SpanOf(e);
    SetOutline(e.nearOutline, ProjectRect(g, s.x0, s.x1, s.y0, s.y1, e.z));
  });
}

void BuildCuboidOutlines(Guest g, GuestAddr view, uint32_t list) {
  ForEachEntry(g, view, list, [&](GuestAddr, BoxViewEntry& e) {
    const Span s = SpanOf(e);
    // The near face lies at the smaller z: z 50 with extentZ 20 puts the faces at 30 and 70.
    SetOutline(e.nearOutline, ProjectRect(g, s.x0, s.x1, s.y0, s.y1, int16_t(e.z - e.extentZ)));
    SetOutline(e.farOutline, ProjectRect(g, s.x0, s.x1, s.y0, s.y1, int16_t(e.z + e.extentZ)));
    // Runs after both outlines are set, as it copies their corners: corner 2 fills edges[4] and
    // edges[5]. The fifth outline vertex repeats corner 0 and is left out.
    for (int i = 0; i < 4; ++i) {
      e.edges[2 * i] = e.nearOutline[i];
      e.edges[2 * i + 1] = e.farOutline[i];
    }
  });
}

// `count` is in vertices, so a strip of 5 and a list of 8 both give four lines. The colour
// constant must be written before the draw that uses it.
void DrawStrokes(Guest g, GuestAddr colour, uint32_t primitive, uint32_t count, GuestAddr data) {
  const GuestAddr device = GetD3DDevice(g);
  d3d::WriteFloatConstant(g, device, d3d::PixelShaderConstant(0), colour);
  d3d::D3DDevice_DrawVerticesUP(g, device, primitive, count, data, sizeof(BoxViewVertex));
}

void DrawFlatList(Guest g, GuestAddr view, uint32_t list) {
  ForEachEntry(g, view, list, [&](GuestAddr e, const BoxViewEntry&) {
    DrawStrokes(g, AddrOf(e, &BoxViewEntry::outlineColour), d3d::kPrimLineStrip, 5,
                AddrOf(e, &BoxViewEntry::nearOutline));
  });
}

// Far to near: the far outline, the depth edges, the near outline.
void DrawCuboidList(Guest g, GuestAddr view, uint32_t list) {
  ForEachEntry(g, view, list, [&](GuestAddr e, const BoxViewEntry&) {
    // Draw turns the depth test off, so this order alone decides that near lines cover far ones.
    DrawStrokes(g, AddrOf(e, &BoxViewEntry::farColour), d3d::kPrimLineStrip, 5,
                AddrOf(e, &BoxViewEntry::farOutline));
    DrawStrokes(g, AddrOf(e, &BoxViewEntry::edgeColour), d3d::kPrimLineList, 8,
                AddrOf(e, &BoxViewEntry::edges));
    DrawStrokes(g, AddrOf(e, &BoxViewEntry::outlineColour), d3d::kPrimLineStrip, 5,
                AddrOf(e, &BoxViewEntry::nearOutline));
  });
}

// Runs `flat` or `cuboid` for every shown list, in list order.
template <class Flat, class Cuboid>
void ForEachShownList(Guest g, Flat flat, Cuboid cuboid) {
  // Read once, so one walk draws all its lists in the same style even if the switches change
  // later.
  const uint32_t switches = BoxViewSwitches(g);
  const bool cuboids = Shown(switches, CollisionBoxView::kCuboidBit);
  for (uint32_t k = 0; k < CollisionBoxView::kListCount; ++k) {
    if (!Shown(switches, k)) continue;
    if (cuboids) {
      cuboid(k);
    } else {
      flat(k);
    }
  }
}

}  // namespace

// The pass draws answer nothing, the pass questions false: the view draws once, in its layer.
void CollisionBoxView::DrawNothing(Guest, GuestAddr) {}
uint8_t CollisionBoxView::NotInPass(Guest, GuestAddr) {
  return 0;
}

void CollisionBoxView::Construct(Guest g, GuestAddr view) {
  // Zeroing leaves first, last and end of each list equal, so a new list is empty without storage
  // and its first append goes through growth.
  GuestMemset(g.base, view, 0, sizeof(CollisionBoxView));
  auto& v = g.ref<CollisionBoxView>(view);
  v.drawable.vtable = rex::ClassTableAddress(g, kCollisionBoxViewClass);
  v.drawable.layer = kLayer;
  v.drawable.sortKey = 0;
  SetQuadStateDefaults(g, AddrOf(view, &CollisionBoxView::samplerFilters));
  SetAddressClampUV(g, AddrOf(view, &CollisionBoxView::addressModes));
  SetBlendAlpha(g, AddrOf(view, &CollisionBoxView::blend));
  v.lineWidth = 1.0f;
}

void CollisionBoxView::ReleaseInstance(Guest g) {
  const GuestAddr view = Instance(g);
  if (!view) return;
  // The view leaves the draw lists while its memory is still valid, and the list storage is freed
  // before the view because the vectors holding its addresses lie inside the view.
  LeaveDrawLists(g, view);
  for (uint32_t k = 0; k < kListCount; ++k) {
    VectorFreeStorage(g, AddrOf(view, &CollisionBoxView::lists) + sizeof(GuestVector) * k);
  }
  crt::OperatorDelete(g, view);
  g.set_u32(kCollisionBoxViewInstance, 0);
}

void CollisionBoxView::CreateInstance(Guest g) {
  ReleaseInstance(g);
  const GuestAddr view = crt::OperatorNew(g, sizeof(CollisionBoxView));
  if (view) {
    Construct(g, view);
  } else {
    rex::WorldLog().warn("collision box view: no memory for the view; boxes are not shown");
  }
  g.set_u32(kCollisionBoxViewInstance, view);
  ClearAllBoxLists(g);
}

void CollisionBoxView::DestroyInstance(Guest g) {
  ReleaseInstance(g);
  ClearAllBoxLists(g);
}

// Copies forwards, so the ranges may overlap when `destination` lies before `first`. An empty
// range copies nothing and answers `destination` itself.
GuestAddr CopyBoxViewEntries(Guest g, GuestAddr first, GuestAddr last, GuestAddr destination) {
  for (; first != last; first += sizeof(BoxViewEntry), destination += sizeof(BoxViewEntry)) {
    g.ref<BoxViewEntry>(destination) = g.ref<BoxViewEntry>(first);
  }
  return destination;
}

void ClearBoxViewLists(Guest g, GuestAddr view) {
  for (auto& list : g.ref<CollisionBoxView>(view).lists) {
    if (list.first == list.last) continue;
    // An empty range is copied, so the answer is list.first and the list ends where it begins;
    // `end` is untouched and the storage is reused.
    list.last = CopyBoxViewEntries(g, list.last, list.last, list.first);
  }
}

namespace {

// A new entry in `colour` before its box is known: the shades and 18 white vertices at (0, 0).
BoxViewEntry EntryInColour(const Vec4& c) {
  BoxViewEntry e;
  e.outlineColour = c;
  e.farColour = Shaded(c, kFarOutlineShade);
  e.edgeColour = Shaded(c, kEdgeShade);
  // Walks the three vertex arrays as one run of 5 + 5 + 8; the offsets asserted in the header keep
  // them adjacent.
  for (BoxViewVertex* v = e.nearOutline; v != e.edges + 8; ++v) {
    v->x = 0.0f;
    v->y = 0.0f;
    v->colour = kBoxViewVertexColour;
  }
  return e;
}

// Completes `e` with the box of `record` and appends it to entry list `list`: in place while the
// storage has room, else through the vector's growth.
void AppendEntry(Guest g, GuestAddr view, uint32_t list, BoxViewEntry& e, GuestAddr record) {
  const auto& r = g.ref<BoxRecord>(record);
  // The values are copied because the record's list is emptied at the end of CollisionUpdate,
  // while the entry must last until the next update.
  e.x = r.x;
  e.y = r.y;
  e.z = r.z;
  e.extentX = r.extentX;
  e.extentY = r.extentY;
  e.extentZ = r.extentZ;
  const GuestAddr vector = AddrOf(view, &CollisionBoxView::lists) + sizeof(GuestVector) * list;
  auto& v = g.ref<GuestVector>(vector);
  if (v.last != v.end) {
    g.ref<BoxViewEntry>(v.last) = e;
    v.last = v.last + uint32_t(sizeof(BoxViewEntry));
    return;
  }
  // The push takes a guest address, so the host-side entry is first copied to the guest stack.
  rex::GuestStackFrame frame(g, sizeof(BoxViewEntry));
  g.ref<BoxViewEntry>(frame.addr()) = e;
  GuestVectorPush(g, vector, frame.addr(), sizeof(BoxViewEntry));
}

}  // namespace

void SubmitBoxRect(Guest g, GuestAddr view, GuestAddr record, GuestAddr colour, uint32_t list) {
  BoxViewEntry e = EntryInColour(g.ref<Vec4>(colour));
  AppendEntry(g, view, list, e, record);
}

void CollisionUpdate(Guest g) {
  if (g.ref<SystemSwitches>(GetSystemSwitches(g)).collisionEnabled) {
    // The order matters because the passes share actor state: the hit masks and freeze timers
    // written by a contact are already in place when list 1 meets list 2.
    BoxPassContacts(g);
    BoxPassList1List2(g);
    BoxPassList1List3(g);
    BoxPassList4(g);
    BoxPassList3List5(g);
  }
  if (const GuestAddr view = Instance(g)) {
    // Without this, the boxes of earlier steps would pile up in the view.
    ClearBoxViewLists(g, view);
    for (uint32_t k = 0; k < CollisionBoxView::kListCount; ++k) {
      // Box lists count from 1 and entry lists from 0, so entry list 0 shows box list 1.
      const size_t list = k + 1;
      for (uint32_t i = 0, n = BoxListCount(g, list); i < n; ++i) {
        SubmitBoxRect(g, view, BoxListRecord(g, list, i), kBoxListColours[k], k);
      }
    }
  }
  // Comes last, as the passes and the view both read these records. It also runs with collision
  // disabled or no view, so the next step starts with empty lists.
  ClearAllBoxLists(g);
}

bool CollisionBoxView::HasVisibleEntries(Guest g, GuestAddr view) {
  const uint32_t switches = BoxViewSwitches(g);
  const auto& v = g.ref<CollisionBoxView>(view);
  for (uint32_t k = 0; k < kListCount; ++k) {
    // The cuboid bit alone shows nothing: a list needs its own bit and at least one entry.
    if (Shown(switches, k) && v.lists[k].first != v.lists[k].last) return true;
  }
  return false;
}

void CollisionBoxView::PrepareVertices(Guest g, GuestAddr view) {
  ForEachShownList(
      g, [&](uint32_t k) { BuildFlatOutlines(g, view, k); },
      [&](uint32_t k) { BuildCuboidOutlines(g, view, k); });
}

void CollisionBoxView::Draw(Guest g, GuestAddr view) {
  if (!HasVisibleEntries(g, view)) return;
  const GuestAddr device = GetD3DDevice(g);
  // The sampler and address modes lie as a material block starts.
  ApplyMaterialSampler(g, AddrOf(view, &CollisionBoxView::samplerFilters));
  const auto& blend = g.ref<CollisionBoxView>(view).blend;
  d3d::D3DDevice_SetAlphaBlendEnable(g, device, blend.enable);
  d3d::D3DDevice_SetSrcBlend(g, device, blend.source);
  d3d::D3DDevice_SetDestBlend(g, device, blend.destination);
  d3d::D3DDevice_SetBlendOp(g, device, blend.operation);
  d3d::D3DDevice_SetCullMode(g, device, 0);
  d3d::D3DDevice_SetViewportEnable(g, device, 0);
  d3d::D3DDevice_SetFillMode(g, device, 0);
  d3d::D3DDevice_SetZEnable(g, device, 0);
  SelectRenderPresetC(g, 1);
  SelectRenderPresetB(g, 0);
  SelectRenderPresetA(g, 0);
  // Passes the bit pattern of the float, 0x3F800000 for 1.0, and not a converted integer.
  d3d::D3DDevice_SetScaledFloatState16(g, device,
                                       g.u32(AddrOf(view, &CollisionBoxView::lineWidth)));
  ForEachShownList(
      g, [&](uint32_t k) { DrawFlatList(g, view, k); },
      [&](uint32_t k) { DrawCuboidList(g, view, k); });
}

void CollisionBoxViewDrawHook(Guest g) {
  const GuestAddr view = Instance(g);
  if (!view) return;
  // Done on every call, not just after a collision update, because the view position can move
  // while the entries stay the same.
  rex::CallVirtual(g, view, CollisionBoxView::kSlotPrepareVertices);
  RegisterDrawable(g, view);
}

}  // namespace qf
