// The full sprite, the one most owners embed (a fighter keeps one at +464): a sprite object with a
// position, a scale and flips, three rectangles of screen-space vertices (the sprite, its glow and
// its shadow), a 64 x 64 effect texture, three alternative palettes and a tint palette.
//
// It is drawn in up to three passes of the draw dispatch: pass 0 renders the current cell into the
// effect texture, pass 1 draws the shadow, and the layer draw draws the glow and the sprite. The
// owner attaches a pack, steps the animation, calls the vertex update and registers the sprite
// every frame; the draws only read the vertices.
#pragma once

#include "core/maths/vector_routines.h"
#include "core/sound/sound_globals.h"  // kSpriteJitterGenerator, seeded at start-up
#include "core/sprites/sprite_object.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// The tint palette is palette page 12 of the pack.
inline constexpr int32_t kSpriteTintPage = 12;
// The effect texture: 64 x 64 tiled 32-bit colour, made when the sprite wants pass 0.
inline constexpr uint32_t kSpriteEffectSize = 64;
inline constexpr uint32_t kSpriteEffectFormat = 0x18280186;

// Float constants of the image the vertex update reads (values are game data).
inline constexpr GuestAddr kSpriteSizeFactor = 0x82008820;  // K
inline constexpr GuestAddr kGlowCoefficientB = 0x8201239C;  // Gb
inline constexpr GuestAddr kGlowCoefficientC = 0x8200881C;  // Gc
inline constexpr GuestAddr kGlowCoefficientD = 0x82008818;  // Gd
// Ge is addr::kFloat82008814, Gf is the profiler display scale word (addr::kProfilerDisplayScale);
// Ga is addr::kFloat8200F544.

struct SpriteObjectA {
  static constexpr GuestAddr kVTable = 0x820087F4;
  SpriteObject base;
  Vec2 position;  // +192
  Vec2 scale;     // +200
  uint8_t flipX;  // +208
  uint8_t flipY;  // +209
  uint8_t pad210[2];
  SpriteVertex spriteRect[3];   // +212: top-left, top-right, bottom-left
  ResourceNode tintPalette;     // +260: palette page 12 when the tint byte is set
  be<float> tintConstant1[4];   // +272: pixel-shader constant 1 of the tint path
  be<float> tintConstant2[4];   // +288: constant 2 of the tint path
  Vec2 jitter;                  // +304: written by the tint jitter
  be<int32_t> jitterCountdown;  // +312: updates until the next jitter
  be<uint32_t> surfaceIndex;    // +316: graphics slot whose texture the tint binds to sampler 2
  uint8_t tint;                 // +320: the tint path is allowed
  uint8_t pad321[3];
  ResourceNode effectTexture;  // +324
  SpriteVertex glowRect[3];    // +336
  be<float> glowPhase;         // +384
  be<float> glowSize;          // +388
  uint8_t glow;                // +392: draw the glow from the effect texture
  uint8_t pad393[3];
  SpriteVertex shadowRect[3];  // +396
  be<float> shadowBase;        // +444: y of the shadow's base line
  be<float> shadowFactor;      // +448: scales the shadow and the soft shadow's alpha
  uint8_t shadow;              // +452: the sprite takes part in pass 1
  uint8_t softShadow;          // +453: the shadow comes from the effect texture
  uint8_t pad454[2];
  ResourceNode altPalette[3];  // +456: views of pages +148, +152, +156
  be<uint32_t> paletteSelect;  // +492: 1 to 3 an alternative palette, else the palette +24
  be<float> colourB[4];        // +496: constant 1 (plain path) or 3 (tint path)
  be<float> glowColour[4];     // +512: red, green and blue of the glow

  // Default field values (the base's material words included).
  QF_STATIC_ROUTINE(0x82426138, void, InitFields, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82427108, GuestAddr, DeletingDestructor, GuestAddr sprite, uint32_t flags);
  // Remakes alternative palette 2 from page +152 after the owner changed it.
  QF_STATIC_ROUTINE(0x82425D50, void, RefreshAltPalette2, GuestAddr sprite);
  // Drawable slots: 3 and 4 ask for the two passes, 1 and 2 draw them, 0 is the layer draw.
  QF_STATIC_ROUTINE(0x82425D80, uint32_t, WantsPass0, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82425DA8, uint8_t, WantsPass1, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x82426690, void, DrawPass0, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x824266B0, void, DrawPass1, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x824262C8, void, Draw, GuestAddr sprite);
  QF_STATIC_ROUTINE(0x824266AC, void, EmptyVirtual, GuestAddr sprite);
  // Fills the x and y of the three rectangles and runs the tint jitter and the glow pulse.
  QF_STATIC_ROUTINE(0x824272D0, void, UpdateVertices, GuestAddr sprite);

  static constexpr uint32_t kSlotDraw = 0;
  static constexpr uint32_t kSlotDrawPass0 = 1;
  static constexpr uint32_t kSlotDrawPass1 = 2;
  static constexpr uint32_t kSlotWantsPass0 = 3;
  static constexpr uint32_t kSlotWantsPass1 = 4;
  // Prepares the sprite each frame before it is registered.
  static constexpr uint32_t kSlotPrepareDraw = 6;
};
static_assert(offsetof(SpriteObjectA, position) == 192);
static_assert(offsetof(SpriteObjectA, flipX) == 208);
static_assert(offsetof(SpriteObjectA, spriteRect) == 212);
static_assert(offsetof(SpriteObjectA, tintPalette) == 260);
static_assert(offsetof(SpriteObjectA, tintConstant1) == 272);
static_assert(offsetof(SpriteObjectA, jitter) == 304);
static_assert(offsetof(SpriteObjectA, surfaceIndex) == 316);
static_assert(offsetof(SpriteObjectA, tint) == 320);
static_assert(offsetof(SpriteObjectA, effectTexture) == 324);
static_assert(offsetof(SpriteObjectA, glowRect) == 336);
static_assert(offsetof(SpriteObjectA, glow) == 392);
static_assert(offsetof(SpriteObjectA, shadowRect) == 396);
static_assert(offsetof(SpriteObjectA, shadow) == 452);
static_assert(offsetof(SpriteObjectA, altPalette) == 456);
static_assert(offsetof(SpriteObjectA, paletteSelect) == 492);
static_assert(offsetof(SpriteObjectA, glowColour) == 512);
static_assert(sizeof(SpriteObjectA) == 528);
// The draw dispatch's five slots of a drawable.
inline constexpr rex::SlotRow kSpriteObjectASlots[] = {
    QF_SLOT(SpriteObjectA::kSlotDraw, SpriteObjectA::Draw),
    QF_SLOT(SpriteObjectA::kSlotDrawPass0, SpriteObjectA::DrawPass0),
    QF_SLOT(SpriteObjectA::kSlotDrawPass1, SpriteObjectA::DrawPass1),
    QF_SLOT(SpriteObjectA::kSlotWantsPass0, SpriteObjectA::WantsPass0),
    QF_SLOT(SpriteObjectA::kSlotWantsPass1, SpriteObjectA::WantsPass1),
};
inline constexpr rex::ClassTable kSpriteObjectAClass{
    .name = "SpriteObjectA", .image = SpriteObjectA::kVTable, .rows = kSpriteObjectASlots};

// Binds the pack and starts the animation, stores the tint, shadow and soft-shadow bytes (glow
// off), makes the tint and alternative palettes, and the effect texture when the sprite wants pass
// 0 (that is, with the soft shadow). Nothing for a pack of 0 or one that does not fit. The eighth
// argument position is not read.
QF_ROUTINE(0x82427198, void, SpriteObjectAttachData, GuestAddr sprite, GuestAddr pack,
           int32_t animation, int32_t page, uint8_t tint, uint32_t unused, uint8_t shadow,
           uint8_t soft_shadow);

}  // namespace qf
