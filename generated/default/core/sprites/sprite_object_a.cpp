/*
 * Builds, updates and draws a sprite that can carry a shadow, a pulsing glow and a palette tint.
 * All state lives in the guest-memory object: construction gives it defaults, attaching a pack
 * stores the option bytes and makes the palette views and effect texture they call for, and the
 * vertex update turns position, scale and flips into three rectangles. The draw methods read those
 * rectangles, so the update has to run before them. The effect texture links the passes: pass 0
 * fills it and the soft shadow and glow sample it, so pass 0 has to come before both.
 */
#include "quillfang_pch.h"

#include "core/sprites/sprite_object_a.h"

#include <cmath>

#include "core/composition/sprite_blur.h"
#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/maths/vector_setters.h"
#include "core/random/random_generator.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Takes the guest address of four floats, so a colour stored in the sprite is passed in place;
// SpriteObjectSetColourConstant is used where the four values are computed or mixed.
void Constant(Guest g, uint32_t n, GuestAddr vec4) {
  d3d::WriteFloatConstant(g, GetD3DDevice(g), d3d::PixelShaderConstant(n), vec4);
}

// The palette the layer draw binds to sampler 1.
GuestAddr SelectedPalette(Guest g, GuestAddr sprite) {
  // A value of 2 gives altPalette + 12, the second view. Zero, or 4 and above, falls through to
  // the sprite's own palette, so an out-of-range value cannot index past the array.
  uint32_t select = g.ref<SpriteObjectA>(sprite).paletteSelect;
  if (select >= 1 && select <= 3) {
    return AddrOf(sprite, &SpriteObjectA::altPalette) + sizeof(ResourceNode) * (select - 1);
  }
  return AddrOf(sprite, &SpriteObject::paletteTexture);
}

bool HasEffectTexture(const SpriteObjectA& s) {
  return s.effectTexture.resource != 0u;
}

// Leaves the vertex's other members alone, so they keep what InitFields stored through
// SpriteUnitCorners.
void SetXY(SpriteVertex& v, float x, float y) {
  v.x = x;
  v.y = y;
}

}  // namespace

// --- Construction, attach, destruction --------------------------------------------------------

GuestAddr SpriteObject::Construct(Guest g, GuestAddr sprite) {
  ConstructBase(g, sprite);
  // Stored after the base constructor has run, so virtual calls from here on use the SpriteObjectA
  // slots.
  g.ref<SpriteObjectA>(sprite).base.vtable = SpriteObjectA::kVTable;
  // The image's constructor first gives each vector member (position, scale, jitter, the three
  // rectangles and both tint constants) the default float, through one call per pair of floats,
  // and InitFields then writes every one of those floats again; nothing reads them in between, so
  // only InitFields' writes are made.
  ResourceNodeInit(g, AddrOf(sprite, &SpriteObjectA::tintPalette));
  ResourceNodeInit(g, AddrOf(sprite, &SpriteObjectA::effectTexture));
  // The step of 12 bytes is the size of one ResourceNode; the other loops over altPalette rely on
  // the same stride.
  for (uint32_t i = 0; i < 3; ++i) {
    ResourceNodeInit(g, AddrOf(sprite, &SpriteObjectA::altPalette) + 12 * i);
  }
  SpriteObjectA::InitFields(g, sprite);
  return sprite;
}

void SpriteObjectA::InitFields(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectA>(sprite);
  float lo = g.f32(addr::kCoordLow), hi = g.f32(addr::kCoordHigh);
  s.position = {lo, lo};
  s.scale = {hi, hi};
  s.flipX = 0;
  s.flipY = 0;
  // The false argument goes with three-vertex rectangles; SpriteObjectB passes true for its
  // four-vertex quads.
  SpriteUnitCorners(g, s.spriteRect, false);
  for (auto& c : s.tintConstant1) c = lo;
  for (auto& c : s.tintConstant2) c = hi;
  s.jitter = {hi, hi};
  s.jitterCountdown = 0;
  s.surfaceIndex = 1u;
  s.tint = 1;
  SpriteUnitCorners(g, s.glowRect, false);
  s.glowPhase = lo;
  s.glowSize = hi;
  s.glow = 0;
  SpriteUnitCorners(g, s.shadowRect, false);
  s.shadowBase = lo;
  s.shadowFactor = hi;
  s.shadow = 1;
  s.softShadow = 0;
  s.paletteSelect = 0u;
  Set4Floats(g, AddrOf(sprite, &SpriteObjectA::colourB), lo, lo, lo, lo);
  Set4Floats(g, AddrOf(sprite, &SpriteObjectA::glowColour), lo, lo, lo, hi);
  s.base.material.viewport = 0;
  // Preset 3 goes with the tint path, matching tint = 1 above. Attaching without tint changes
  // presetB to 2, the preset that Draw also selects for its plain path.
  s.base.material.presetC = 3;
  s.base.material.presetB = 3;
}

// The nodes live inside the sprite, so they are released, in reverse order of their
// initialisation, before the base destructor gets the object and the flags.
GuestAddr SpriteObjectA::DeletingDestructor(Guest g, GuestAddr sprite, uint32_t flags) {
  for (int i = 2; i >= 0; --i) {
    ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObjectA::altPalette) + 12 * i);
  }
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObjectA::effectTexture));
  ReleaseResourceNodeThunk(g, AddrOf(sprite, &SpriteObjectA::tintPalette));
  return SpriteObject::DeletingDestructor(g, sprite, flags);
}

void SpriteObjectAttachData(Guest g, GuestAddr sprite, GuestAddr pack, int32_t animation,
                            int32_t page, uint8_t tint, uint32_t, uint8_t shadow,
                            uint8_t soft_shadow) {
  // When the bind fails, the option bytes, palettes and effect texture all stay as they were.
  if (!SpriteObjectTryBindPack(g, sprite, pack, animation, page)) return;
  auto& s = g.ref<SpriteObjectA>(sprite);
  s.tint = tint;
  s.shadow = shadow;
  s.softShadow = soft_shadow;
  s.glow = 0;
  if (tint) {
    SpriteObjectMakePaletteView(g, sprite, kSpriteTintPage,
                                AddrOf(sprite, &SpriteObjectA::tintPalette));
  } else {
    s.base.material.presetB = 2;
  }
  for (uint32_t i = 0; i < 3; ++i) {
    SpriteObjectMakePaletteView(g, sprite, s.base.altPage[i],
                                AddrOf(sprite, &SpriteObjectA::altPalette) + 12 * i);
  }
  // Reads the bytes stored above, so it has to come after them. With glow just cleared,
  // SpriteObjectA::WantsPass0 answers from softShadow alone.
  if (uint8_t(rex::CallVirtual<uint32_t>(g, sprite, SpriteObjectA::kSlotWantsPass0))) {
    CreateTextureNode(g, kSpriteEffectSize, kSpriteEffectSize, kSpriteEffectFormat,
                      AddrOf(sprite, &SpriteObjectA::effectTexture));
  }
}

// Byte offset 12 is altPalette[1], the view that SelectedPalette returns for paletteSelect 2.
void SpriteObjectA::RefreshAltPalette2(Guest g, GuestAddr sprite) {
  SpriteObjectMakePaletteView(g, sprite, g.ref<SpriteObjectA>(sprite).base.altPage[1],
                              AddrOf(sprite, &SpriteObjectA::altPalette) + 12);
}

// --- Drawable slots ---------------------------------------------------------------------------

uint32_t SpriteObjectA::WantsPass0(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectA>(sprite);
  return (s.glow || s.softShadow) ? 1 : 0;
}

uint8_t SpriteObjectA::WantsPass1(Guest g, GuestAddr sprite) {
  return g.ref<SpriteObjectA>(sprite).shadow;
}

void SpriteObjectA::EmptyVirtual(Guest g, GuestAddr sprite) {}

void SpriteObjectA::DrawPass0(Guest g, GuestAddr sprite) {
  SpriteObjectDrawEffectPass(g, sprite, AddrOf(sprite, &SpriteObjectA::effectTexture));
}

void SpriteObjectA::Draw(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectA>(sprite);
  if (s.base.cellTexture.resource == 0u) return;
  GuestAddr device = GetD3DDevice(g);
  float lo = g.f32(addr::kCoordLow);
  // Attaching makes the effect texture only if pass 0 is wanted at that moment, so a glow switched
  // on later can find none; the resource test then skips the glow and the sprite is still drawn.
  if (s.glow && GetFrameGlobalsByteB(g) == 0 && HasEffectTexture(s)) {
    SpriteObjectApplyRenderStates(g, sprite);
    SpriteObjectApplyGlowStates(g);
    // Alpha comes from the sprite's own colour, so the glow fades together with the sprite;
    // glowColour[3] is not used here.
    SpriteObjectSetColourConstant(g, 0, s.glowColour[0], s.glowColour[1], s.glowColour[2],
                                  s.base.colour[3]);
    SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
    BindTextureToStage(g, 0, AddrOf(sprite, &SpriteObjectA::effectTexture));
    d3d::D3DDevice_DrawVerticesUP(g, device, d3d::kPrimRectList, 3,
                                  AddrOf(sprite, &SpriteObjectA::glowRect), sizeof(SpriteVertex));
  }
  // The glow branch changed the states after applying the sprite's own, so they are set again.
  // Drawing the sprite second puts it over its glow.
  SpriteObjectApplyRenderStates(g, sprite);
  GuestAddr cell = AddrOf(sprite, &SpriteObject::cellTexture);
  // The frame byte can force the plain path even on a tinted sprite. Its material may still hold
  // preset 3, so preset 2 is selected explicitly after the render states.
  if (!s.tint || GetFrameGlobalsByteA(g) != 0) {
    SelectRenderPresetB(g, 2);
    Constant(g, 0, AddrOf(sprite, &SpriteObject::colour));
    Constant(g, 1, AddrOf(sprite, &SpriteObjectA::colourB));
    BindTextureToStage(g, 0, cell);
    BindTextureToStage(g, 1, SelectedPalette(g, sprite));
  } else {
    // The tint path puts its two constants at 1 and 2, which moves colourB to 3; the first two
    // samplers are the same as in the plain path.
    Constant(g, 0, AddrOf(sprite, &SpriteObject::colour));
    Constant(g, 1, AddrOf(sprite, &SpriteObjectA::tintConstant1));
    Constant(g, 2, AddrOf(sprite, &SpriteObjectA::tintConstant2));
    Constant(g, 3, AddrOf(sprite, &SpriteObjectA::colourB));
    BindTextureToStage(g, 0, cell);
    BindTextureToStage(g, 1, SelectedPalette(g, sprite));
    SetStageTexture(g, 2, GraphicsSlotTexture(g, s.surfaceIndex));
    BindTextureToStage(g, 3, AddrOf(sprite, &SpriteObjectA::tintPalette));
  }
  // A rectangle list needs just three corners, and the hardware derives the fourth.
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), d3d::kPrimRectList, 3,
                                AddrOf(sprite, &SpriteObjectA::spriteRect), sizeof(SpriteVertex));
}

void SpriteObjectA::DrawPass1(Guest g, GuestAddr sprite) {
  const auto& s = g.ref<SpriteObjectA>(sprite);
  if (s.base.cellTexture.resource == 0u) return;
  float lo = g.f32(addr::kCoordLow);
  SpriteObjectApplyRenderStates(g, sprite);
  if (s.softShadow) {
    SpriteObjectApplyGlowStates(g);
    // The soft shadow's alpha is scaled: sprite alpha 0.8 with factor 0.5 gives 0.4. The hard
    // shadow below uses the sprite's alpha unscaled.
    SpriteObjectSetColourConstant(g, 0, lo, lo, lo, MulS(s.base.colour[3], s.shadowFactor));
    SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
    BindTextureToStage(g, 0, AddrOf(sprite, &SpriteObjectA::effectTexture));
  } else {
    SpriteObjectApplyPassStates(g, 0, 2);
    SpriteObjectSetColourConstant(g, 0, lo, lo, lo, s.base.colour[3]);
    SpriteObjectSetColourConstant(g, 1, lo, lo, lo, lo);
    BindTextureToStage(g, 0, AddrOf(sprite, &SpriteObject::cellTexture));
    // Uses the sprite's own palette whatever paletteSelect says.
    BindTextureToStage(g, 1, AddrOf(sprite, &SpriteObject::paletteTexture));
  }
  d3d::D3DDevice_DrawVerticesUP(g, GetD3DDevice(g), d3d::kPrimRectList, 3,
                                AddrOf(sprite, &SpriteObjectA::shadowRect), sizeof(SpriteVertex));
}

// --- Vertex update ----------------------------------------------------------------------------

void SpriteObjectA::UpdateVertices(Guest g, GuestAddr sprite) {
  auto& s = g.ref<SpriteObjectA>(sprite);
  // Without a cell nothing advances: the jitter countdown and the glow phase hold still too.
  if (s.base.cellTexture.resource == 0u) return;
  float sx = s.scale.x, sy = s.scale.y;
  // Negating the scale mirrors around the position, because the origin offset is scaled as well.
  // With position 100, origin 4, width 16 and scale 2 the edges are 108 and 140; flipped they are
  // 92 and 60, so vertex 0 is then on the right.
  if (s.flipX) sx = -sx;
  if (s.flipY) sy = -sy;
  float w = float(s.base.cellWidth.get()), h = float(s.base.cellHeight.get());
  float ox = float(s.base.originX.get()), oy = float(s.base.originY.get());

  // The sprite rect.
  float x0 = FmaddS(ox, sx, s.position.x), y0 = FmaddS(oy, sy, s.position.y);
  float dw = MulS(w, sx), dh = MulS(h, sy);
  SetXY(s.spriteRect[0], x0, y0);
  SetXY(s.spriteRect[1], AddS(x0, dw), y0);
  SetXY(s.spriteRect[2], x0, AddS(y0, dh));

  float k = g.f32(kSpriteSizeFactor);
  if (s.tint) {
    // InitFields leaves the countdown at 0, so the first tinted update jitters at once and sets 6;
    // the next falls on the seventh update, then every sixth one after.
    s.jitterCountdown = s.jitterCountdown - 1;
    if (s.jitterCountdown <= 0) {
      s.jitterCountdown = 6;
      float unit = g.f32(addr::kCoordHigh), spread = g.f32(addr::kHalf);
      // All four draws use one generator, so their order decides which value lands where: the
      // second and first fill tintConstant1, the fourth and third fill the jitter.
      float r1 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, unit);
      float r2 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, unit);
      float r3 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, spread);
      float r4 = RandomFloatFromGenerator(g, kSpriteJitterGenerator, spread);
      s.tintConstant1[0] = r2;
      s.tintConstant1[1] = r1;
      s.jitter.x = AddS(unit, r4);
      s.jitter.y = AddS(unit, r3);
    }
    // Recomputed on each tinted update, not just when the jitter changes, so it follows the
    // current cell size and scale. A flip makes dw or dh, and so the constant, negative.
    s.tintConstant2[0] = MulS(s.jitter.x, MulS(dw, k));
    s.tintConstant2[1] = MulS(MulS(dh, k), s.jitter.y);
  }

  if (s.glow) {
    for (int i = 0; i < 3; ++i) SetXY(s.glowRect[i], s.spriteRect[i].x, s.spriteRect[i].y);
    float theta = MulS(s.glowPhase, g.f32(addr::kAngleScale));
    // The sine drives the left and right margins and the cosine the top and bottom ones, so the
    // two pairs pulse out of step.
    float sn = float(std::sin(double(theta))), cs = float(std::cos(double(theta)));
    float a = FmaddS(sn, g.f32(addr::kFloat8200F544), g.f32(kGlowCoefficientB));
    float b = AddS(g.f32(kGlowCoefficientC), sn);
    float d = AddS(g.f32(kGlowCoefficientD), cs);
    float e = FmaddS(cs, g.f32(addr::kFloat82008814), g.f32(addr::kProfilerDisplayScale));
    // Advanced after theta was taken, so this update still uses the old phase.
    s.glowPhase = AddS(g.f32(addr::kKernelFactor), s.glowPhase);
    // The margins are sized from the absolute scale; the flip signs are put back below so that a
    // positive margin still moves each edge outwards. Flipped, vertex 0 at 92 with a margin of 5
    // goes to 92 - (-5) = 97, away from the other edge at 60.
    float gw = MulS(MulS(MulS(w, std::fabs(sx)), s.glowSize), k);
    float gh = MulS(MulS(MulS(h, std::fabs(sy)), s.glowSize), k);
    float left = MulS(a, gw), right = MulS(gw, b), top = MulS(gh, d), bottom = MulS(gh, e);
    if (s.flipX) left = -left, right = -right;
    if (s.flipY) top = -top, bottom = -bottom;
    s.glowRect[0].x = SubS(s.glowRect[0].x, left);
    s.glowRect[1].x = AddS(s.glowRect[1].x, right);
    s.glowRect[2].x = SubS(s.glowRect[2].x, left);
    s.glowRect[0].y = SubS(s.glowRect[0].y, top);
    s.glowRect[1].y = SubS(s.glowRect[1].y, top);
    s.glowRect[2].y = AddS(s.glowRect[2].y, bottom);
  }

  if (s.shadow) {
    float factor = s.shadowFactor;
    float fx = MulS(sx, factor), fy = MulS(MulS(g.f32(addr::kLevelWeight), sy), factor);
    // Only x follows the position. The y comes from shadowBase, so the shadow stays on its line
    // when the sprite moves up or down; flips carry over through sx and sy.
    float xs = FmaddS(ox, fx, s.position.x), ys = FmaddS(oy, fy, s.shadowBase);
    SetXY(s.shadowRect[0], xs, ys);
    SetXY(s.shadowRect[1], FmaddS(w, fx, xs), ys);
    SetXY(s.shadowRect[2], xs, FmaddS(h, fy, ys));
  }
}

}  // namespace qf
