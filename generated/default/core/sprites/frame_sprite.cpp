/*
 * Shows one picture of a loaded frame block as a 2D sprite, either a rectangle or a ribbon. A
 * frame number or table index is first checked against the loaded extent of the block; SetFrame
 * then swaps the texture views and stores the frame's size and origin as floats. Each kind's
 * BuildVertices turns these floats and its own placement fields into vertices kept with the
 * sprite, and Draw sends the kept vertices as they are. A new frame or position therefore reaches
 * the geometry only after another build. While the image node has no resource, both build and draw
 * return at once.
 */
#include "quillfang_pch.h"

#include "core/sprites/frame_sprite.h"

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/files/file_loading.h"
#include "core/files/loaded_extent.h"
#include "core/files/memory_kinds.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Refusals are logged, but a bad block asked for every frame must not flood the log.
constexpr uint32_t kMaxRefusalLines = 32;
// The counter is a static of a function template, so each distinct list of argument types counts
// its own 32 lines.
template <class... A>
void Refuse(fmt::format_string<A...> what, A&&... args) {
  static uint32_t lines = 0;
  if (lines >= kMaxRefusalLines) return;
  rex::SpriteLog().warn(what, std::forward<A>(args)...);
  // The closing notice follows the 32nd line directly and appears once, because later calls return
  // at the test above.
  if (++lines == kMaxRefusalLines) {
    rex::SpriteLog().warn("further refused frame data is not logged");
  }
}

// The record of frame `frame` when it and the data it names lie inside the attached block.
bool UsableRecord(Guest g, GuestAddr sprite, int32_t frame, GuestAddr& record) {
  const auto& s = g.ref<FrameSprite>(sprite);
  LoadedExtent e;
  if (!FindLoadedExtent(s.block, e)) {
    Refuse("frame data at 0x{:08X} is in no loaded block; frame {} is not shown", s.block.get(),
           frame);
    return false;
  }
  // The sum is made in 64 bits so that a large frame number cannot wrap round to an address inside
  // the block. Frame 3 gives records + 84. Callers pass only frames of 0 or more; a negative one
  // would wrap to a place before the array.
  uint64_t at = uint64_t(s.records.get()) + uint64_t(frame) * sizeof(FrameRecord);
  if (!e.Holds(at, sizeof(FrameRecord))) {
    Refuse("frame {} lies outside the frame data at 0x{:08X}; not shown", frame, s.block.get());
    return false;
  }
  // The address is handed out before the picture is checked, so callers may use it only when the
  // result is true.
  record = GuestAddr(at);
  const FrameRecord r = CopyRecord<FrameRecord>(g, record);
  uint32_t kind = r.kind;
  // Other kinds get no texture view in SetFrame, so their pixel and palette fields are never
  // followed and need no check.
  if (kind != kFrameKindCompressed && kind != kFrameKindIndexed) return true;
  int32_t width = r.width, height = r.height;
  uint64_t pixels = uint64_t(s.block.get()) + r.pixels.get();
  uint32_t format = kind == kFrameKindCompressed ? kFormatFrameCompressed : kFormatFrameIndexed;
  // The signs are tested first because the casts below would turn a width of -1 into 0xFFFFFFFF.
  bool ok = width >= 0 && height >= 0 &&
            e.Holds(pixels, d3d::TextureLevelSize(format, uint32_t(width), uint32_t(height)));
  if (ok && kind == kFrameKindIndexed) {
    // A palette entry takes four bytes, so 256 entries need 1024 bytes from the palette offset.
    ok = e.Holds(uint64_t(s.block.get()) + r.palette.get(), 4 * uint64_t(r.paletteCount.get()));
  }
  if (!ok) {
    Refuse("the picture of frame {} lies outside the frame data at 0x{:08X}; not shown", frame,
           s.block.get());
  }
  return ok;
}

void ReleaseBoth(Guest g, GuestAddr sprite) {
  ReleaseResourceNode(g, AddrOf(sprite, &FrameSprite::palette));
  ReleaseResourceNode(g, AddrOf(sprite, &FrameSprite::image));
}

// Only the image node counts here: a frame kind without a picture leaves it empty, and the sprite
// is then neither built nor drawn.
bool HasImage(Guest g, GuestAddr sprite) {
  return g.ref<FrameSprite>(sprite).image.resource != 0u;
}

// Steps 2 to 5 of both kinds' Draw: states, the two colours, the image and the palette.
void PrepareDraw(Guest g, GuestAddr sprite) {
  GuestAddr device = GetD3DDevice(g);
  FrameSpriteApplyStates(g, sprite);
  d3d::WriteFloatConstant(g, device, 0, AddrOf(sprite, &FrameSprite::colour));
  d3d::WriteFloatConstant(g, device, 1, AddrOf(sprite, &FrameSprite::colour2));
  BindTextureToStage(g, 0, AddrOf(sprite, &FrameSprite::image));
  // A compressed frame creates no palette view, so for it only the image is bound.
  if (g.ref<FrameSprite>(sprite).palette.resource != 0u) {
    BindPaletteUnfiltered(g, AddrOf(sprite, &FrameSprite::palette));
  }
}

}  // namespace

// --- FrameSprite ------------------------------------------------------------------------------

GuestAddr FrameSprite::Construct(Guest g, GuestAddr sprite) {
  auto& s = g.ref<FrameSprite>(sprite);
  s.vtable = FrameSprite::kVTable;
  s.layer = 0;
  s.sortKey = 0;
  s.layer = 5;
  // Both nodes must be initialised before the first SetFrame, which releases them even when no
  // frame was shown before.
  ResourceNodeInit(g, AddrOf(sprite, &FrameSprite::image));
  ResourceNodeInit(g, AddrOf(sprite, &FrameSprite::palette));
  FrameSpriteInitCommon(g, sprite);
  return sprite;
}

void FrameSpriteInitCommon(Guest g, GuestAddr sprite) {
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  Set4Floats(g, AddrOf(sprite, &FrameSprite::colour), hi, hi, hi, hi);
  Set4Floats(g, AddrOf(sprite, &FrameSprite::colour2), lo, lo, lo, lo);
  GuestAddr m = AddrOf(sprite, &FrameSprite::material);
  SetQuadStateDefaults(g, AddrOf(m, &MaterialBlock::sampler));
  SetAddressClampUV(g, AddrOf(m, &MaterialBlock::address));
  SetBlendAlpha(g, AddrOf(m, &MaterialBlock::blend));
  auto& s = g.ref<FrameSprite>(sprite);
  s.material.cullMode = 0;
  s.material.viewport = 1;
  s.material.presetC = 2;
  s.material.presetB = 1;
  s.block = 0;
  s.frameTable = 0;
  s.records = 0;
  s.tableIndex = 0;
  // Frame 0 is harmless while there is no block, since readers test the block first; AttachData
  // replaces it with -1.
  s.frame = 0;
  s.width = lo;
  s.height = lo;
  s.originX = lo;
  s.originY = lo;
}

void FrameSprite::Destruct(Guest g, GuestAddr sprite) {
  // The block is not freed here, as it belongs to the owner; only the texture views over it are
  // released.
  LeaveDrawLists(g, sprite);
  g.ref<FrameSprite>(sprite).vtable = FrameSprite::kVTable;
  ReleaseBoth(g, sprite);
}

void FrameSprite::LoadFile(Guest g, GuestAddr sprite, GuestAddr name) {
  GuestAddr block = LoadFileSync(g, name, 0, kMemoryKindGpu);
  // AttachData returns early on 0 and would keep the former block, so this store is what clears
  // the field when there is nothing to attach.
  g.ref<FrameSprite>(sprite).block = block;
  rex::CallVirtual(g, sprite, FrameSprite::kSlotAttachData, block);
}

void FrameSprite::AttachData(Guest g, GuestAddr sprite, GuestAddr block) {
  if (!block) return;
  auto& s = g.ref<FrameSprite>(sprite);
  LoadedExtent e;
  bool ok = FindLoadedExtent(block, e) && e.Holds(block, sizeof(FrameDataHeader));
  if (ok) {
    const FrameDataHeader h = CopyRecord<FrameDataHeader>(g, block);
    // The table must hold at least one entry; the record array may be empty.
    ok = e.Holds(uint64_t(block) + h.frameTable.get(), 2) &&
         e.Holds(uint64_t(block) + h.records.get(), 0);
  }
  if (!ok) {
    Refuse("frame data at 0x{:08X} points outside its loaded block; the sprite has no frame data",
           block);
    // Clearing the block alone is enough: the table and record addresses keep their old values,
    // but SetFrame, SetFrameFromTable and CurrentFrameRecord each test the block before using
    // them.
    s.block = 0;
    return;
  }
  const FrameDataHeader h = CopyRecord<FrameDataHeader>(g, block);
  s.block = block;
  s.frameTable = block + h.frameTable.get();
  s.records = block + h.records.get();
  s.tableIndex = 0;
  // With -1 here, the first request for frame 0 or above counts as a change. Keeping the old
  // number would make SetFrame skip the same number in the new block and go on showing the old
  // block's picture.
  s.frame = -1;
}

void FrameSprite::SetFrame(Guest g, GuestAddr sprite, int32_t frame) {
  auto& s = g.ref<FrameSprite>(sprite);
  if (!s.block || frame == s.frame) return;
  GuestAddr record = 0;
  // The check comes before anything is released, so a refused frame leaves the old picture whole.
  // Any negative number skips it and clears the picture.
  if (frame >= 0 && !UsableRecord(g, sprite, frame, record)) return;
  s.frame = frame;
  // The old textures stay valid until the next frame begins: the GPU may still read them.
  ReleaseResourceNode(g, AddrOf(sprite, &FrameSprite::image));
  ReleaseResourceNode(g, AddrOf(sprite, &FrameSprite::palette));
  if (frame < 0) return;

  const FrameRecord r = CopyRecord<FrameRecord>(g, record);
  GuestAddr block = s.block;
  uint32_t width = uint32_t(int32_t(r.width.get())), height = uint32_t(int32_t(r.height.get()));
  GuestAddr image = AddrOf(sprite, &FrameSprite::image);
  switch (r.kind.get()) {
    case kFrameKindCompressed:
      CreateTextureView(g, width, height, 0, block + r.pixels.get(), kFormatFrameCompressed, image);
      break;
    case kFrameKindIndexed: {
      uint32_t count = r.paletteCount;
      // The fourth argument equals the bytes of one row: one per pixel here, four per entry for
      // the palette. A frame 64 wide passes 64; a palette of 256 entries becomes a 256 by 1
      // texture and passes 1024. UsableRecord has bounded the count, so 4 * count does not wrap.
      CreateTextureView(g, width, height, width, block + r.pixels.get(), kFormatFrameIndexed,
                        image);
      CreateTextureView(g, count, 1, 4 * count, block + r.palette.get(), kFormatFramePalette,
                        AddrOf(sprite, &FrameSprite::palette));
      s.material.presetB = 2;
      InitSamplerState(g, AddrOf(sprite, &FrameSprite::material));
      break;
    }
    // No view is made, so HasImage stays false, yet the size and origin below are still stored.
    default:
      break;
  }
  s.width = float(r.width.get());
  s.height = float(r.height.get());
  s.originX = float(r.originX.get());
  s.originY = float(r.originY.get());
}

// The result is records + 28 * frame, so frame 2 lies at +56. No bounds are checked here: a frame
// number of 0 or more got past UsableRecord in SetFrame. The address points into the block and is
// good only as long as the block is.
GuestAddr FrameSprite::CurrentFrameRecord(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<FrameSprite>(sprite);
  if (!s.block || !s.records || s.frame < 0) return 0;
  return s.records + sizeof(FrameRecord) * uint32_t(s.frame.get());
}

void SetFrameFromTable(Guest g, GuestAddr sprite, uint32_t index) {
  auto& s = g.ref<FrameSprite>(sprite);
  if (!s.block) {
    Refuse("a frame was asked of the sprite at 0x{:08X}, which has no frame data", sprite);
    return;
  }
  LoadedExtent e;
  // Entries are two bytes wide, so index 3 is read at +6.
  uint64_t at = uint64_t(s.frameTable.get()) + 2 * uint64_t(index);
  if (!FindLoadedExtent(s.block, e) || !e.Holds(at, 2)) {
    Refuse("frame table index {} lies outside the frame data at 0x{:08X}", index, s.block.get());
    return;
  }
  // The entry is read as signed, so 0xFFFF becomes -1 and clears the picture.
  int32_t frame = g.s16(GuestAddr(at));
  GuestAddr record = 0;
  // The frame is checked before the index is stored, so that a refusal changes neither. The frame
  // already shown skips the check, and its new index is still recorded.
  if (frame >= 0 && frame != s.frame && !UsableRecord(g, sprite, frame, record)) return;
  s.tableIndex = index;
  FrameSprite::SetFrame(g, sprite, frame);
}

// With the material at +68, the address passed on is sprite + 40, which is no real quad header.
// This works because QuadSprite::ApplyStates reads nothing but the material block.
void FrameSpriteApplyStates(Guest g, GuestAddr sprite) {
  // The quad routine reads its material block at +28 of the address it is given.
  QuadSprite::ApplyStates(
      g, AddrOf(sprite, &FrameSprite::material) - offsetof(QuadSpriteHeader, material));
}

// --- FrameSpriteRect --------------------------------------------------------------------------

GuestAddr FrameSpriteRect::Construct(Guest g, GuestAddr sprite) {
  // The base constructor must run first: it writes the base table, viewport 1 and preset C 2,
  // which are replaced below.
  FrameSprite::Construct(g, sprite);
  auto& r = g.ref<FrameSpriteRect>(sprite);
  r.base.vtable = FrameSpriteRect::kVTable;
  float hi = g.f32(addr::kCoordHigh);
  SetVec2Default(g, AddrOf(sprite, &FrameSpriteRect::position));
  r.scale[0] = hi;
  r.scale[1] = hi;
  r.flipX = 0;
  r.flipY = 0;
  // Each vertex is two float pairs, the position and, 8 bytes on, the texture coordinates.
  for (uint32_t i = 0; i < 3; ++i) {
    GuestAddr v = AddrOf(sprite, &FrameSpriteRect::vertex) + sizeof(SpriteVertex) * i;
    SetVec2Default(g, v);
    SetVec2Default(g, v + 8);
  }
  SetVec2Default(g, AddrOf(sprite, &FrameSpriteRect::uvTopLeft));
  r.uvBottomRight[0] = hi;
  r.uvBottomRight[1] = hi;
  r.base.material.viewport = 0;
  r.base.material.presetC = 3;
  return sprite;
}

void FrameSpriteRect::BuildVertices(Guest g, GuestAddr sprite) {
  if (!HasImage(g, sprite)) return;
  auto& r = g.ref<FrameSpriteRect>(sprite);
  using rex::ppc::FmaddS;
  float px = r.position[0], py = r.position[1], sx = r.scale[0], sy = r.scale[1];
  // The origin is scaled along with the size. Position 100, origin -16, scale 2 and width 32 give
  // x0 = 68 and x1 = 132.
  float x0 = FmaddS(r.base.originX, sx, px);
  float y0 = FmaddS(r.base.originY, sy, py);
  float x1 = FmaddS(r.base.width, sx, x0);
  float y2 = FmaddS(r.base.height, sy, y0);
  float u_left = r.uvTopLeft[0], v_top = r.uvTopLeft[1];
  float u_right = r.uvBottomRight[0], v_bottom = r.uvBottomRight[1];
  // Only the local copies are swapped, so the stored coordinates stay as set and repeated builds
  // do not undo the flip.
  if (r.flipX) std::swap(u_left, u_right);
  if (r.flipY) std::swap(v_top, v_bottom);
  // The order is top left, top right, bottom left; a rectangle list derives the fourth corner,
  // (x1, y2), from these three.
  r.vertex[0] = {x0, y0, u_left, v_top};
  r.vertex[1] = {x1, y0, u_right, v_top};
  r.vertex[2] = {x0, y2, u_left, v_bottom};
}

void FrameSpriteRect::Draw(Guest g, GuestAddr sprite) {
  if (!HasImage(g, sprite)) return;
  PrepareDraw(g, sprite);
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), d3d::kPrimRectList, 3,
                                AddrOf(sprite, &FrameSpriteRect::vertex), sizeof(SpriteVertex));
}

// --- FrameSpriteStrip -------------------------------------------------------------------------

GuestAddr FrameSpriteStrip::Construct(Guest g, GuestAddr sprite) {
  FrameSprite::Construct(g, sprite);
  auto& s = g.ref<FrameSpriteStrip>(sprite);
  s.base.vtable = FrameSpriteStrip::kVTable;
  s.vertices = {};
  s.spine = {};
  s.vRaised = g.f32(addr::kCoordLow);
  s.vSpine = g.f32(addr::kCoordHigh);
  // These two stores replace the clamped addressing that FrameSpriteInitCommon has just set.
  s.base.material.address.u = 0;
  s.base.material.address.v = 0;
  s.base.material.viewport = 0;
  s.base.material.presetC = 3;
  return sprite;
}

void FrameSpriteStrip::Destruct(Guest g, GuestAddr sprite) {
  // Both lists are freed while the strip's own table is in place; the base destructor then puts
  // its table back and releases the textures.
  g.ref<FrameSprite>(sprite).vtable = FrameSpriteStrip::kVTable;
  Vector16Free(g, AddrOf(sprite, &FrameSpriteStrip::spine));
  Vector16Free(g, AddrOf(sprite, &FrameSpriteStrip::vertices));
  FrameSprite::Destruct(g, sprite);
}

void FrameSpriteStrip::BuildVertices(Guest g, GuestAddr sprite) {
  if (!HasImage(g, sprite)) return;
  GuestAddr list = AddrOf(sprite, &FrameSpriteStrip::vertices);
  GuestAddr spine = AddrOf(sprite, &FrameSpriteStrip::spine);
  auto& s = g.ref<FrameSpriteStrip>(sprite);
  // Emptying the list before the point count is tested makes a spine cut to fewer than two points
  // draw nothing, instead of its former ribbon.
  s.vertices.last = s.vertices.first.get();
  uint32_t points = Vector16Size(g, spine);
  if (points < 2) return;
  float h = s.base.height, v_raised = s.vRaised, v_spine = s.vSpine;
  // Vector16Push takes a guest address, so the vertex being built has to live in guest memory; one
  // slot serves both pushes of every point.
  rex::GuestStackFrame frame(g, sizeof(SpriteVertex));
  GuestAddr vertex = frame.addr();
  auto& out = g.ref<SpriteVertex>(vertex);
  for (uint32_t i = 0; i < points; ++i) {
    const auto& p = g.ref<SpriteVertex>(s.spine.first + sizeof(SpriteVertex) * i);
    // The v field of a spine point holds w, not a texture coordinate. With height 64, w 0.5 and y
    // 200 the raised vertex lies at y 168. Points are used as they stand, without the frame's
    // origin.
    float x = p.x, y = p.y, u = p.u, w = p.v;
    out = {x, y - w * h, u, v_raised};
    Vector16Push(g, list, vertex);
    // Alternating raised and spine vertices gives the zigzag a triangle strip needs: 3 points make
    // 6 vertices and 4 triangles.
    out = {x, y, u, v_spine};
    Vector16Push(g, list, vertex);
  }
}

void FrameSpriteStrip::Draw(Guest g, GuestAddr sprite) {
  if (!HasImage(g, sprite)) return;
  GuestAddr list = AddrOf(sprite, &FrameSpriteStrip::vertices);
  uint32_t count = Vector16Size(g, list);
  // A triangle needs three vertices; a build leaves either none or at least four.
  if (count < 3) return;
  PrepareDraw(g, sprite);
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), d3d::kPrimTriangleStrip, count,
                                g.ref<Vector16>(list).first, sizeof(SpriteVertex));
}

}  // namespace qf
