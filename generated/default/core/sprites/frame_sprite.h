// The frame sprite family: textured 2D sprites whose picture is one frame of a FrameDataBlock, a
// packed block of frame descriptions and pixel data loaded whole into GPU-visible memory. A sprite
// never copies pixels: showing a frame creates texture views over the block's pixel data (and
// palette) in place. FrameSpriteRect is one textured rectangle with flips (the image of every hit
// object); FrameSpriteStrip is a ribbon built from spine points and drawn as a triangle strip.
//
// Calling order: construct; attach a block (LoadFile or slot 6); choose a frame (SetFrameFromTable
// or SetFrame); call slot 8 after a change of position, scale, flips, texture coordinates, spine
// points or frame; RegisterDrawable every frame the sprite is to be seen. The block belongs to the
// owner and must outlive every texture view of the sprite.
//
// The block is outside data: its header, frame table and frame records are read only within the
// loaded size of the block, and a block, table index or frame number that points outside it is
// refused with a log line. Guest main thread only.
#pragma once

#include <array>

#include "core/drawing/frame_begin.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/vector16.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/context.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// --- The FrameDataBlock file format (big-endian, offsets from the start of the block) ---------

struct FrameDataHeader {
  be<uint32_t> unused;
  be<uint32_t> frameTable;  // +4: offset of the 16-bit frame numbers (negative: no frame)
  be<uint32_t> records;     // +8: offset of the FrameRecord array
};
static_assert(sizeof(FrameDataHeader) == 12);

struct FrameRecord {
  be<uint32_t> kind;   // 0 block-compressed, 1 8-bit indexed with a palette, 2+ no image
  be<int16_t> width;   // +4
  be<int16_t> height;  // +6
  be<uint32_t> unused8;
  be<int16_t> originX;        // +12: left edge from the sprite position, unscaled pixels
  be<int16_t> originY;        // +14
  be<uint32_t> pixels;        // +16: offset of the pixel data
  be<uint32_t> palette;       // +20: offset of the palette (kind 1)
  be<uint32_t> paletteCount;  // +24: palette entries (kind 1)
};
static_assert(offsetof(FrameRecord, originX) == 12);
static_assert(offsetof(FrameRecord, paletteCount) == 24);
static_assert(sizeof(FrameRecord) == 28);

inline constexpr uint32_t kFrameKindCompressed = 0;
inline constexpr uint32_t kFrameKindIndexed = 1;
inline constexpr uint32_t kFormatFrameCompressed = 0x1A200153;  // DXT2/3, tiled
inline constexpr uint32_t kFormatFrameIndexed = 0x28000102;     // 8 bits a pixel, tiled
inline constexpr uint32_t kFormatFramePalette = 0x18280086;     // linear 32-bit ARGB

// --- The sprites ------------------------------------------------------------------------------

struct FrameSprite {
  static constexpr GuestAddr kVTable = 0x82002500;
  // Virtual tables of the image (nine slots each): 0 Draw, 1-4 the pass-list operations, 5 the
  // deleting destructor, 6 AttachData, 7 LoadFile, 8 the kind's vertex build.
  static constexpr uint32_t kSlotDeletingDestructor = 5;
  static constexpr uint32_t kSlotAttachData = 6;
  static constexpr uint32_t kSlotLoadFile = 7;
  static constexpr uint32_t kSlotBuildVertices = 8;
  be<uint32_t> vtable;
  be<uint32_t> layer;       // +4: 5 after construction
  be<int32_t> sortKey;      // +8
  ResourceNode image;       // +12: the frame's image texture
  ResourceNode palette;     // +24: the frame's palette texture
  be<float> colour[4];      // +36: shader float constant 0 when drawn
  be<float> colour2[4];     // +52: shader float constant 1 when drawn
  MaterialBlock material;   // +68
  be<uint32_t> block;       // +120: the attached FrameDataBlock, 0 = none
  be<uint32_t> frameTable;  // +124
  be<uint32_t> records;     // +128
  be<uint32_t> tableIndex;  // +132: last index passed to SetFrameFromTable
  be<int32_t> frame;        // +136: current frame number, -1 = none
  be<float> width;          // +140
  be<float> height;         // +144
  be<float> originX;        // +148
  be<float> originY;        // +152

  static GuestAddr Construct(Guest g, GuestAddr sprite);
  // `FrameSprite::~FrameSprite`, for owners that embed a sprite: the base table back, the palette
  // and then the image released to the deferred lists.
  QF_STATIC_ROUTINE(0x82420F68, void, Destruct, GuestAddr sprite);
  // Slot 5 of the base and rectangle tables: Destruct, and the sprite freed when bit 0 of `flags`
  // is set. Result: the sprite.
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Slot 7: loads the file (GPU-visible memory) and attaches it through slot 6; a file that
  // cannot be loaded leaves the sprite without a block.
  static void LoadFile(Guest g, GuestAddr sprite, GuestAddr name);
  // Slot 6: attaches `block` (nothing for 0) with no frame shown; the current textures stay. A
  // block whose header points outside it is refused and the sprite is left without a block.
  static void AttachData(Guest g, GuestAddr sprite, GuestAddr block);
  // Shows frame `frame` (-1: none); nothing without a block or when it is already shown. A frame
  // whose record or data lie outside the block is refused and the sprite keeps its frame.
  static void SetFrame(Guest g, GuestAddr sprite, int32_t frame);
  // The current FrameRecord, or 0.
  QF_STATIC_ROUTINE(0x824212A8, GuestAddr, CurrentFrameRecord, GuestAddr sprite);
};
static_assert(offsetof(FrameSprite, image) == 12);
static_assert(offsetof(FrameSprite, palette) == 24);
static_assert(offsetof(FrameSprite, colour2) == 52);
static_assert(offsetof(FrameSprite, material) == 68);
static_assert(offsetof(FrameSprite, block) == 120);
static_assert(offsetof(FrameSprite, frame) == 136);
static_assert(offsetof(FrameSprite, originY) == 152);
static_assert(sizeof(FrameSprite) == 156);

// Colours, material defaults (clamped bilinear, alpha blend, cull 0, viewport on, presets C 2 and
// B 1), no block and no frame.
void FrameSpriteInitCommon(Guest g, GuestAddr sprite);
// Records the index and shows the frame the attached block's table names for it. Refused (and
// nothing changes) without a block, or when the index or the frame it names lies outside the
// block.
QF_ROUTINE(0x824212E0, void, SetFrameFromTable, GuestAddr sprite, uint32_t index);
// The steps of QuadSpriteApplyStates on the material block at +68.
void FrameSpriteApplyStates(Guest g, GuestAddr sprite);

struct FrameSpriteRect {
  static constexpr GuestAddr kVTable = 0x82002524;
  FrameSprite base;
  be<float> position[2];  // +156
  be<float> scale[2];     // +164
  uint8_t flipX;          // +172
  uint8_t flipY;          // +173
  uint8_t pad[2];
  SpriteVertex vertex[3];      // +176: the three corners of a rectangle list
  be<float> uvTopLeft[2];      // +224
  be<float> uvBottomRight[2];  // +232

  QF_STATIC_ROUTINE(0x82421680, GuestAddr, Construct, GuestAddr sprite);
  // Slot 8: the corners from position, scale, flips and the frame's size and origin.
  static void BuildVertices(Guest g, GuestAddr sprite);
  // Slot 0.
  static void Draw(Guest g, GuestAddr sprite);
};
static_assert(offsetof(FrameSpriteRect, scale) == 164);
static_assert(offsetof(FrameSpriteRect, flipX) == 172);
static_assert(offsetof(FrameSpriteRect, vertex) == 176);
static_assert(offsetof(FrameSpriteRect, uvTopLeft) == 224);
static_assert(sizeof(FrameSpriteRect) == 240);

// A spine point the owner appends: {x, y, u, w}, w being how far the ribbon rises above the
// point as a fraction of the frame height.
struct FrameSpriteStrip {
  static constexpr GuestAddr kVTable = 0x82002548;
  FrameSprite base;
  Vector16 vertices;  // +156: SpriteVertex
  Vector16 spine;     // +172: spine points, filled by the owner
  be<float> vRaised;  // +188: v of the raised edge
  be<float> vSpine;   // +192: v of the spine edge

  QF_STATIC_ROUTINE(0x82421B18, GuestAddr, Construct, GuestAddr sprite);
  // `FrameSpriteStrip::~FrameSpriteStrip`: both lists' storage freed, then as FrameSprite.
  QF_STATIC_ROUTINE(0x82421BA8, void, Destruct, GuestAddr sprite);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Slot 8: two vertices a spine point (raised edge, then spine edge); none with fewer than two
  // points.
  static void BuildVertices(Guest g, GuestAddr sprite);
  // Slot 0: a triangle strip of the vertex list, when it holds three or more.
  static void Draw(Guest g, GuestAddr sprite);
};
static_assert(offsetof(FrameSpriteStrip, spine) == 172);
static_assert(offsetof(FrameSpriteStrip, vRaised) == 188);
static_assert(sizeof(FrameSpriteStrip) == 196);

// The frame sprites' classes. Every table has nine slots: 0 the kind's Draw, 1 to 4 the pass-list
// operations (a frame sprite joins no pass list, as a quad joins none: the quads' routines answer
// them), 5 the kind's deleting destructor, 6 AttachData, 7 LoadFile, 8 the kind's vertex build; the
// base table answers 0 and 8 with nothing.
template <auto Draw, auto DeletingDestructor, auto BuildVertices>
inline constexpr rex::SlotRow kFrameSpriteSlots[] = {
    QF_SLOT_RAW(Drawable::kSlotDraw, &rex::GuestEntry<Draw>),
    QF_SLOT(Drawable::kSlotDrawFirstPass, QuadSprite::Nothing),
    QF_SLOT(Drawable::kSlotDrawSecondPass, QuadSprite::Nothing),
    QF_SLOT(Drawable::kSlotInFirstPass, QuadSprite::NotInPass),
    QF_SLOT(Drawable::kSlotInSecondPass, QuadSprite::NotInPass),
    QF_SLOT_RAW(FrameSprite::kSlotDeletingDestructor, &rex::GuestEntry<DeletingDestructor>),
    QF_SLOT(FrameSprite::kSlotAttachData, FrameSprite::AttachData),
    QF_SLOT(FrameSprite::kSlotLoadFile, FrameSprite::LoadFile),
    QF_SLOT_RAW(FrameSprite::kSlotBuildVertices, &rex::GuestEntry<BuildVertices>),
};
inline constexpr rex::ClassTable kFrameSpriteClass{
    .name = "FrameSprite",
    .image = FrameSprite::kVTable,
    .rows = kFrameSpriteSlots<&QuadSprite::Nothing, &FrameSprite::DeletingDestructor,
                              &QuadSprite::Nothing>};
inline constexpr rex::ClassTable kFrameSpriteRectClass{
    .name = "FrameSpriteRect",
    .image = FrameSpriteRect::kVTable,
    .rows = kFrameSpriteSlots<&FrameSpriteRect::Draw, &FrameSprite::DeletingDestructor,
                              &FrameSpriteRect::BuildVertices>};
inline constexpr rex::ClassTable kFrameSpriteStripClass{
    .name = "FrameSpriteStrip",
    .image = FrameSpriteStrip::kVTable,
    .rows = kFrameSpriteSlots<&FrameSpriteStrip::Draw, &FrameSpriteStrip::DeletingDestructor,
                              &FrameSpriteStrip::BuildVertices>};
inline constexpr auto kFrameSpriteClasses = std::to_array<const rex::ClassTable*>({
    &kFrameSpriteClass,
    &kFrameSpriteRectClass,
    &kFrameSpriteStripClass,
});

}  // namespace qf
