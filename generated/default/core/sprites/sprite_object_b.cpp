/*
 * Positions and draws a sprite that can rotate, with a shadow taken from an effect texture. The
 * vertex update scales the cell's corners, rotates them by the angle and writes both the sprite
 * quad and the shadow quad, which the draws then read. Pass 0 renders into the effect texture and
 * pass 1 draws the shadow from it, so they have to run in that order. The texture is made only
 * when a pack is attached with the effect byte set.
 */
#include "quillfang_pch.h"

#include "core/sprites/sprite_object_b.h"

#include <cmath>

#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/d3d/d3d_device.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

bool HasEffectTexture(const SpriteObjectB& s) {
  return s.effectTexture.resource != 0u;
}

}  // namespace

GuestAddr SpriteObjectB::Construct(Guest g, GuestAddr sprite) {
  SpriteObject::ConstructBase(g, sprite);
  g.ref<SpriteObjectB>(sprite).base.vtable = SpriteObjectB::kVTable;
  SetVec2Default(g, AddrOf(sprite, &SpriteObjectB::position));
  SetVec2Default(g, AddrOf(sprite, &SpriteObjectB::scale));
  // Eight pairs of floats cover the quad's four vertices, two pairs of 8 bytes each; the shadow
  // loop below does the same.
  for (uint32_t i = 0; i < 8; ++i) SetVec2Default(g, AddrOf(sprite, &SpriteObjectB::quad) + 8 * i);
  ResourceNodeInit(g, AddrOf(sprite, &SpriteObjectB::effectTexture));
  for (uint32_t i = 0; i < 8; ++i) {
    SetVec2Default(g, AddrOf(sprite, &SpriteObjectB::shadow) + 8 * i);
  }
  InitFields(g, sprite);
  return sprite;
}

void SpriteObjectB::InitFields(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectB>(sprite);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  s.position = {lo, lo};
  s.scale = {hi, hi};
  s.flipX = 0;
  s.flipY = 0;
  SpriteUnitCorners(g, s.quad, true);
  SpriteUnitCorners(g, s.shadow, true);
  s.shadowGround = lo;
  s.shadowWidth = hi;
  // Set before any texture exists, so this flag alone does not prove there is one; DrawPass1 tests
  // the node itself.
  s.effect = 1;
  s.angle = lo;
  s.base.material.viewport = 0;
  s.base.material.presetC = 3;
  s.base.material.presetB = 2;
}

void SpriteObjectCreateTexture64(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                                 int32_t page, uint8_t effect) {
  // A failed bind leaves the effect flag and the texture as they were.
  if (!SpriteObjectTryBindPack(g, sprite, pack, animation, page)) return;
  g.ref<SpriteObjectB>(sprite).effect = effect;
  if (effect) {
    CreateTextureNode(g, kSpriteEffectSize, kSpriteEffectSize, kSpriteEffectFormat,
                      AddrOf(sprite, &SpriteObjectB::effectTexture));
  }
}

uint8_t SpriteObjectB::GetEffectFlag(Guest g, GuestAddr sprite) {
  return g.ref<SpriteObjectB>(sprite).effect;
}

GuestAddr SpriteObjectB::DeletingDestructor(Guest g, GuestAddr sprite, uint32_t flags) {
  // The node is part of the sprite, so it is released before the base destructor takes over the
  // object.
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObjectB::effectTexture));
  return SpriteObject::DeletingDestructor(g, sprite, flags);
}

void SpriteObjectB::EmptyVirtual(Guest g, GuestAddr sprite) {}

void SpriteObjectB::UpdateVertices(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectB>(sprite);
  if (s.base.cellTexture.resource == 0u) return;
  float sx = s.scale.x, sy = s.scale.y;
  if (s.flipX) sx = -sx;
  if (s.flipY) sy = -sy;
  float w = float(s.base.cellWidth.get()), h = float(s.base.cellHeight.get());
  float ox = float(s.base.originX.get()), oy = float(s.base.originY.get());
  // Edges are relative to the position, which is added only after rotation so that the sprite
  // turns about that point. Origin 4, width 16 and scale 2 give 8 and 40, or -8 and -40 when
  // flipped.
  float left = MulS(sx, ox), right = MulS(sx, AddS(ox, w));
  float top = MulS(sy, oy), bottom = MulS(sy, AddS(oy, h));
  float a = MulS(s.angle, g.f32(addr::kAngleScale));
  float sn = float(std::sin(double(a))), cs = float(std::cos(double(a)));
  float px = s.position.x, py = s.position.y;
  // The corners run around the outline, the order a quad list needs; SpriteObjectA's rectangles
  // instead go top-left, top-right, bottom-left.
  const float corners[4][2] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (int i = 0; i < 4; ++i) {
    float x = corners[i][0], y = corners[i][1];
    // Standard rotation: at a quarter turn the sine is 1 and the cosine about 0, so corner (8, 0)
    // lands at (px, py + 8).
    s.quad[i].x = SubS(AddS(px, MulS(cs, x)), MulS(sn, y));
    s.quad[i].y = AddS(AddS(py, MulS(sn, x)), MulS(cs, y));
  }
  // With the effect off, the shadow vertices keep their previous values.
  if (!s.effect) return;
  float v = MulS(s.shadowWidth, sx);
  float wf = MulS(MulS(g.f32(addr::kLevelWeight), sy), s.shadowWidth);
  for (int i = 0; i < 4; ++i) {
    float x = corners[i][0], y = corners[i][1];
    // The corner is rotated first and scaled afterwards, so the level weight flattens the shadow
    // along the screen's y axis and not along the tilted sprite. Its y starts from shadowGround
    // and ignores the sprite's height.
    float rx = SubS(MulS(cs, x), MulS(sn, y)), ry = AddS(MulS(sn, x), MulS(cs, y));
    s.shadow[i].x = FmaddS(rx, v, px);
    s.shadow[i].y = FmaddS(ry, wf, s.shadowGround);
  }
}

void SpriteObjectB::Draw(Guest g, GuestAddr sprite) {
  if (g.ref<SpriteObjectB>(sprite).base.cellTexture.resource == 0u) return;
  SpriteObjectDrawWithPalette(g, sprite, d3d::kPrimQuadList, 4,
                              AddrOf(sprite, &SpriteObjectB::quad));
}

void SpriteObjectB::DrawPass0(Guest g, GuestAddr sprite) {
  SpriteObjectDrawEffectPass(g, sprite, AddrOf(sprite, &SpriteObjectB::effectTexture));
}

void SpriteObjectB::DrawPass1(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectB>(sprite);
  // The effect flag can be set while the node is empty, so the resource is checked before it is
  // bound.
  if (s.base.cellTexture.resource == 0u || !HasEffectTexture(s)) return;
  SpriteObjectApplyRenderStates(g, sprite);
  SpriteObjectApplyGlowStates(g);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  // Alpha is a fixed constant, so this shadow does not fade with the sprite's colour as
  // SpriteObjectA's does.
  SpriteObjectSetColourConstant(g, 0, lo, lo, lo, hi);
  SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
  BindTextureToStage(g, 0, AddrOf(sprite, &SpriteObjectB::effectTexture));
  // The rectangle list reads three vertices, so the fourth shadow vertex is not sent.
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), d3d::kPrimRectList, 3,
                                AddrOf(sprite, &SpriteObjectB::shadow), sizeof(SpriteVertex));
}

}  // namespace qf
