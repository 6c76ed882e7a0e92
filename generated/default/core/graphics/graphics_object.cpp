#include "quillfang_pch.h"

#include "core/graphics/graphics_object.h"

#include <tuple>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/files/file_loading.h"
#include "core/files/loaded_extent.h"
#include "core/files/memory_kinds.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

GuestAddr TextureNodeOf(GuestAddr object) {
  return AddrOf(object, &GraphicsObject::texture);
}
GuestAddr PaletteNodeOf(GuestAddr object) {
  return AddrOf(object, &GraphicsObject::palette);
}
GuestAddr MaterialOf(GuestAddr object) {
  return AddrOf(object, &GraphicsObject::material);
}

// The bytes of an image's texels: rows of width x bytesPerRow, or for the types whose view has
// pitch 0 the level the device describes for that format (the device reads that much). A count of
// 2^64 or more reads as the greatest count, which no file holds.
uint64_t GraphicsImageBytes(const GraphicsImageFormat& f, uint32_t width, uint32_t height) {
  if (f.bytesPerRow) return d3d::SaturatedTexelBytes(height, uint64_t(width) * f.bytesPerRow);
  return d3d::TextureLevelBytes(f.format, width, height);
}

// One line per image: a display shown every frame binds the same block again and again. An image
// is its place and its size: another image loaded where a refused one lay gets its own line.
void RefuseImage(GuestAddr header, const char* why, uint32_t width = 0, uint32_t height = 0) {
  static rex::OnceKeys<std::tuple<GuestAddr, uint32_t, uint32_t>> refused(256);
  if (refused.First(std::tuple{header, width, height})) {
    rex::GfxLog().warn("graphics image at 0x{:08X} makes no texture: {}", header, why);
  }
}

// Every Vec2 of [first, first + count) to the default float, as the constructors do.
void DefaultVec2s(Guest g, GuestAddr first, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) SetVec2Default(g, first + 8 * i);
}

// The derived classes' common defaults on top of the base: screen-space vertices, preset C 3.
void ScreenSpace(Guest g, GuestAddr object) {
  auto& m = g.ref<GraphicsObject>(object).material;
  m.viewport = 0;
  m.presetC = 3;
}

void SetPair(Vec2& v, float x, float y) {
  v.x = x;
  v.y = y;
}

// Position, scale and pivot of the two quads, with their texture coordinates from (default,
// default) to (unit, unit).
template <class Q>
void QuadDefaults(Guest g, GuestAddr object) {
  auto& q = g.ref<Q>(object);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  SetPair(q.position, lo, lo);
  SetPair(q.scale, hi, hi);
  SetPair(q.pivot, lo, lo);
  q.flipU = 0;
  q.flipV = 0;
  SetPair(q.uv0, lo, lo);
  SetPair(q.uv1, hi, hi);
}

}  // namespace

// --- GraphicsObject ---------------------------------------------------------------------------

GuestAddr GraphicsObject::Construct(Guest g, GuestAddr object) {
  auto& o = g.ref<GraphicsObject>(object);
  o.layer = 0u;
  o.vtable = GraphicsObject::kVTable;
  o.sortKey = 0;
  ResourceNodeInit(g, TextureNodeOf(object));
  ResourceNodeInit(g, PaletteNodeOf(object));
  o.layer = 5u;
  ResetMaterial(g, object);
  return object;
}

void GraphicsObject::ResetMaterial(Guest g, GuestAddr object) {
  auto& o = g.ref<GraphicsObject>(object);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  o.image = 0u;
  Set4Floats(g, AddrOf(object, &GraphicsObject::colourA), hi, hi, hi, hi);
  Set4Floats(g, AddrOf(object, &GraphicsObject::colourB), lo, lo, lo, lo);
  o.width = 0;
  o.height = 0;
  GuestAddr material = MaterialOf(object);
  SetQuadStateDefaults(g, AddrOf(material, &MaterialBlock::sampler));
  SetAddressClampUV(g, AddrOf(material, &MaterialBlock::address));
  SetBlendAlpha(g, AddrOf(material, &MaterialBlock::blend));
  o.material.cullMode = 0u;
  o.material.viewport = 1;
  o.material.presetC = 2;
  o.material.presetB = 1;
}

void GraphicsObject::Destruct(Guest g, GuestAddr object) {
  LeaveDrawLists(g, object);
  g.ref<GraphicsObject>(object).vtable = GraphicsObject::kVTable;
  ReleaseResourceNodeThunk(g, PaletteNodeOf(object));
  ReleaseResourceNodeThunk(g, TextureNodeOf(object));
}

void GraphicsObject::CreateTexturesFromImageFile(Guest g, GuestAddr object, GuestAddr file) {
  ReleaseResourceNode(g, TextureNodeOf(object));
  ReleaseResourceNode(g, PaletteNodeOf(object));
  if (!file) {
    // A texture file that could not be loaded: no texture, and the loader never sees address 0.
    REX_LOG_ONCE(rex::GfxLog(), warn,
                 "a graphics object's texture file is missing; it draws nothing");
    return;
  }
  rex::GuestStackFrame scratch(g, 16);
  LoadTextureFromImage(g, file, AddrOf(object, &GraphicsObject::width),
                       AddrOf(object, &GraphicsObject::height), scratch.addr(),
                       TextureNodeOf(object));
}

void GraphicsObject::LoadTextureFile(Guest g, GuestAddr object, GuestAddr name) {
  GuestAddr data = LoadFileSync(g, name, 0, kMemoryKindGpu);
  rex::CallVirtual(g, object, kSlotCreateTexturesFromImageFile, data);
  FreeMemoryOfKind(g, data, kMemoryKindGpu);
}

void GraphicsObjectReleaseTextures(Guest g, GuestAddr object) {
  ReleaseResourceNode(g, TextureNodeOf(object));
  ReleaseResourceNode(g, PaletteNodeOf(object));
}

void GraphicsObjectCreateTextures(Guest g, GuestAddr object, GuestAddr header) {
  auto& o = g.ref<GraphicsObject>(object);
  o.image = header;
  ReleaseResourceNode(g, TextureNodeOf(object));
  ReleaseResourceNode(g, PaletteNodeOf(object));
  if (!header) return;
  // The image is read only as far as the file that holds it goes (a main-pack block may start in
  // the pack's last bytes): a header, texels or palette outside it make no texture.
  LoadedExtent extent;
  if (!FindReadableExtent(header, extent) || !extent.Holds(header, sizeof(GraphicsImageHeader))) {
    RefuseImage(header, "its header runs past the end of its file");
    o.width = 0;
    o.height = 0;
    return;
  }
  const auto h = CopyRecord<GraphicsImageHeader>(g, header);
  uint32_t width = h.width, height = h.height;
  o.width = int32_t(width);
  o.height = int32_t(height);
  uint32_t type = h.type;
  if (type >= std::size(kGraphicsImageFormats)) return;
  const GraphicsImageFormat& f = kGraphicsImageFormats[type];
  const uint64_t pixels = uint64_t(header) + h.pixelOffset;
  if (!extent.Holds(pixels, GraphicsImageBytes(f, width, height))) {
    RefuseImage(header, "its texels run past the end of its file", width, height);
    return;
  }
  CreateTextureView(g, width, height, width * f.bytesPerRow, GuestAddr(pixels), f.format,
                    TextureNodeOf(object));
  if (!f.palette) return;
  uint32_t entries = h.paletteCount;
  const uint64_t palette = uint64_t(header) + h.paletteOffset;
  if (!extent.Holds(palette, 4 * uint64_t(entries))) {
    RefuseImage(header, "its palette runs past the end of its file", width, height);
    ReleaseResourceNode(g, TextureNodeOf(object));
    return;
  }
  CreateTextureView(g, entries, 1, entries * 4, GuestAddr(palette), kGraphicsPaletteFormat,
                    PaletteNodeOf(object));
  o.material.presetB = 2;
  InitSamplerState(g, AddrOf(MaterialOf(object), &MaterialBlock::sampler));
}

void ApplyGraphicsObjectRenderStates(Guest g, GuestAddr object) {
  GuestAddr material = MaterialOf(object);
  ApplyMaterialSampler(g, material);
  ApplyMaterialDrawStates(g, material);
  ApplyMaterialPresets(g, material, 1);
}

void SetBlendAlphaAt100(Guest g, GuestAddr object) {
  SetBlendAlpha(g, AddrOf(MaterialOf(object), &MaterialBlock::blend));
}

void SetBlendAdditiveAt100(Guest g, GuestAddr object) {
  SetBlendAdditive(g, AddrOf(MaterialOf(object), &MaterialBlock::blend));
}

// --- Derived classes --------------------------------------------------------------------------

GuestAddr GraphicsObjectQuad::Construct(Guest g, GuestAddr object) {
  GraphicsObject::Construct(g, object);
  g.ref<GraphicsObject>(object).vtable = GraphicsObjectQuad::kVTable;
  DefaultVec2s(g, AddrOf(object, &GraphicsObjectQuad::vertex), 6);
  QuadDefaults<GraphicsObjectQuad>(g, object);
  ScreenSpace(g, object);
  return object;
}

GuestAddr GraphicsObjectRotatedQuad::Construct(Guest g, GuestAddr object) {
  GraphicsObject::Construct(g, object);
  g.ref<GraphicsObject>(object).vtable = GraphicsObjectRotatedQuad::kVTable;
  DefaultVec2s(g, AddrOf(object, &GraphicsObjectRotatedQuad::vertex), 8);
  QuadDefaults<GraphicsObjectRotatedQuad>(g, object);
  g.ref<GraphicsObjectRotatedQuad>(object).angle = g.f32(addr::kCoordLow);
  ScreenSpace(g, object);
  return object;
}

GuestAddr GraphicsObjectFixedRect::Construct(Guest g, GuestAddr object) {
  GraphicsObject::Construct(g, object);
  g.ref<GraphicsObject>(object).vtable = GraphicsObjectFixedRect::kVTable;
  DefaultVec2s(g, AddrOf(object, &GraphicsObjectFixedRect::vertex), 6);
  auto& r = g.ref<GraphicsObjectFixedRect>(object);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  r.vertex[0].x = lo;
  r.vertex[0].y = lo;
  r.vertex[1].x = g.f32(addr::kScreenWidth);
  r.vertex[1].y = lo;
  r.vertex[2].x = lo;
  r.vertex[2].y = g.f32(addr::kScreenHeight);
  SetPair(r.uv0, lo, lo);
  SetPair(r.uv1, hi, hi);
  r.base.material.address.u = 1u;
  r.base.material.address.v = 1u;
  ScreenSpace(g, object);
  return object;
}

GuestAddr GraphicsObjectBandStrip::Construct(Guest g, GuestAddr object) {
  GraphicsObject::Construct(g, object);
  auto& b = g.ref<GraphicsObjectBandStrip>(object);
  b.base.vtable = GraphicsObjectBandStrip::kVTable;
  b.vertices.first = 0u;
  b.vertices.last = 0u;
  b.vertices.end = 0u;
  b.rowsFirst = 0u;
  b.rowsLast = 0u;
  b.rowsEnd = 0u;
  SetWordPairOne(g, AddrOf(MaterialOf(object), &MaterialBlock::address));
  ScreenSpace(g, object);
  return object;
}

void GraphicsObjectBandStrip::Destruct(Guest g, GuestAddr object) {
  g.ref<GraphicsObject>(object).vtable = GraphicsObjectBandStrip::kVTable;
  Vector16Free(g, AddrOf(object, &GraphicsObjectBandStrip::rowsFirst));
  Vector16Free(g, AddrOf(object, &GraphicsObjectBandStrip::vertices));
  GraphicsObject::Destruct(g, object);
}

}  // namespace qf
