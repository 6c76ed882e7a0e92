// Graphics objects: textured 2D primitives drawn with the platform's Direct3D. The base class holds
// one or two textures made from an image in guest memory (the main texture and, for an indexed
// image, its palette), two colours for the pixel stage, a material block and the draw layer; four
// derived classes fix the vertex layout: a scaled, pivoted rectangle, the same rotated, a
// rectangle whose corners the owner sets, and a strip of horizontal bands built from a row list.
// Display objects derive from the base too, and scenes, panels and stages embed graphics objects.
//
// Calling order: construct; make the textures (GraphicsObjectCreateTextures with an image header,
// or slot 6 with an image file in memory, or LoadTextureFile); set the fields; call the vertex
// update after a change; register the object every frame it is to be seen, and the draw dispatch
// calls its draw. Every vertex update and draw does nothing while the main texture is empty.
// Released textures go to the deferred-release lists. Guest main thread only.
#pragma once

#include "core/drawing/frame_begin.h"
#include "core/drawing/render_states.h"
#include "core/maths/vector_routines.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/vector16.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The header of an image that GraphicsObjectCreateTextures makes textures from; the offsets are
// from the header, which starts a loaded image block.
struct GraphicsImageHeader {
  be<uint32_t> type;  // 0 to 7, see kGraphicsImageFormats; any other value makes no texture
  be<uint32_t> width;
  be<uint32_t> height;
  be<uint32_t> unused12[2];
  be<uint32_t> paletteCount;   // +20: 4-byte entries (types 1 and 3)
  be<uint32_t> pixelOffset;    // +24
  be<uint32_t> paletteOffset;  // +28 (types 1 and 3)
};
static_assert(offsetof(GraphicsImageHeader, paletteCount) == 20);
static_assert(sizeof(GraphicsImageHeader) == 32);

struct GraphicsImageFormat {
  uint32_t format;       // the platform's format word
  uint32_t bytesPerRow;  // texel bytes a row (the view's pitch is width times this); 0: pitch 0
  bool palette;          // an 8-bit index image with a palette
};
// Per image type: 32-bit colour linear, 8-bit index linear, 32-bit colour tiled, 8-bit index
// tiled, and four block-compressed formats.
inline constexpr GraphicsImageFormat kGraphicsImageFormats[] = {
    {0x18280086, 4, false}, {0x28000002, 1, true},  {0x18280186, 4, false}, {0x28000102, 1, true},
    {0x1A200152, 0, false}, {0x1A200153, 0, false}, {0x1A200154, 0, false}, {0x1A20017C, 0, false},
};
inline constexpr uint32_t kGraphicsPaletteFormat = 0x18280086;

struct GraphicsObject {
  static constexpr GuestAddr kVTable = 0x820088F8;
  be<uint32_t> vtable;
  be<uint32_t> layer;      // +4: draw layer, 5 after construction
  be<int32_t> sortKey;     // +8: 0 after construction; nothing of the class reads it
  be<uint32_t> image;      // +12: the image header last given to GraphicsObjectCreateTextures
  ResourceNode texture;    // +16: colour, index or compressed texture; every draw needs it
  ResourceNode palette;    // +28: the palette of an indexed image, on sampler 1
  be<float> colourA[4];    // +40: pixel-shader constant 0 when drawn
  be<float> colourB[4];    // +56: pixel-shader constant 1
  be<int32_t> width;       // +72: texels
  be<int32_t> height;      // +76
  MaterialBlock material;  // +80

  // Virtual slots the game calls by number (the others are laid out by the image's tables).
  static constexpr uint32_t kSlotDraw = 0;
  static constexpr uint32_t kSlotDeletingDestructor = 5;
  static constexpr uint32_t kSlotCreateTexturesFromImageFile = 6;
  static constexpr uint32_t kSlotUpdateVertices = 9;

  // Builds the base in place (layer 5, empty textures, default material); answers the object.
  QF_STATIC_ROUTINE(0x82428DC8, GuestAddr, Construct, GuestAddr object);
  // The default material and colours; width and height 0; the textures stay.
  QF_STATIC_ROUTINE(0x82428A60, void, ResetMaterial, GuestAddr object);
  // `GraphicsObject::~GraphicsObject`: the base table back, then the palette and the main texture
  // to the deferred-release lists. Does not free the object.
  QF_STATIC_ROUTINE(0x82428A18, void, Destruct, GuestAddr object);
  // Destruct, and operator delete of the object when bit 0 of `flags` is set; answers the object.
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Slot 6: releases both textures and makes the main texture from an image file in memory
  // through the texture-file loader, which also gives the width and height. A file of 0 (one
  // that could not be loaded) leaves the object without textures.
  QF_STATIC_ROUTINE(0x82428D70, void, CreateTexturesFromImageFile, GuestAddr object,
                    GuestAddr file);
  // Loads the named file (GPU-visible memory), hands it to slot 6 and frees it again: slot 6 must
  // copy what it keeps.
  QF_STATIC_ROUTINE(0x82428B40, void, LoadTextureFile, GuestAddr object, GuestAddr name);
};
static_assert(offsetof(GraphicsObject, texture) == 16);
static_assert(offsetof(GraphicsObject, palette) == 28);
static_assert(offsetof(GraphicsObject, colourA) == 40);
static_assert(offsetof(GraphicsObject, colourB) == 56);
static_assert(offsetof(GraphicsObject, width) == 72);
static_assert(offsetof(GraphicsObject, material) == 80);
static_assert(sizeof(GraphicsObject) == 132);
inline constexpr rex::SlotRow kGraphicsObjectSlots[] = {
    QF_SLOT(GraphicsObject::kSlotCreateTexturesFromImageFile,
            GraphicsObject::CreateTexturesFromImageFile),
};
inline constexpr rex::ClassTable kGraphicsObjectClass{
    .name = "GraphicsObject", .image = GraphicsObject::kVTable, .rows = kGraphicsObjectSlots};

// Releases the main texture and then the palette.
QF_ROUTINE(0x82428B08, void, GraphicsObjectReleaseTextures, GuestAddr object);
// Releases both textures and makes new ones from the image header `header` (0: none), which the
// object remembers at +12. The textures view the image in place.
QF_ROUTINE(0x82428BA8, void, GraphicsObjectCreateTextures, GuestAddr object, GuestAddr header);
// Pushes the material block to the device: sampler 0, blending, cull mode, viewport, fill mode 0
// without depth test, and the presets of the block with preset A 1.
QF_ROUTINE(0x82428E40, void, ApplyGraphicsObjectRenderStates, GuestAddr object);
// The blend block at +100: alpha {1, 6, 7, 0} or additive {1, 6, 1, 0}.
QF_ROUTINE(0x82428DB8, void, SetBlendAlphaAt100, GuestAddr object);
QF_ROUTINE(0x82428DC0, void, SetBlendAdditiveAt100, GuestAddr object);

// The rectangle drawn as one rectangle-list entry: its three corners.
struct GraphicsObjectQuad {
  static constexpr GuestAddr kVTable = 0x82008920;
  GraphicsObject base;
  Vec2 position;  // +132
  Vec2 scale;     // +140
  Vec2 pivot;     // +148: the point at the position, as a fraction of the scaled size
  uint8_t flipU;  // +156: mirror horizontally
  uint8_t flipV;  // +157: mirror vertically
  uint8_t pad158[2];
  SpriteVertex vertex[3];  // +160: top-left, top-right, bottom-left
  Vec2 uv0;                // +208: texture coordinates of the first corner
  Vec2 uv1;                // +216: and of the opposite corner

  QF_STATIC_ROUTINE(0x824295B0, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82428F88, void, UpdateVertices, GuestAddr object);
  QF_STATIC_ROUTINE(0x82429078, void, Draw, GuestAddr object);
};
static_assert(offsetof(GraphicsObjectQuad, position) == 132);
static_assert(offsetof(GraphicsObjectQuad, flipU) == 156);
static_assert(offsetof(GraphicsObjectQuad, vertex) == 160);
static_assert(offsetof(GraphicsObjectQuad, uv0) == 208);
static_assert(sizeof(GraphicsObjectQuad) == 224);
// Its slot 6 is the base's.
inline constexpr rex::SlotRow kGraphicsObjectQuadSlots[] = {
    QF_SLOT(GraphicsObject::kSlotDraw, GraphicsObjectQuad::Draw),
    QF_SLOT(GraphicsObject::kSlotCreateTexturesFromImageFile,
            GraphicsObject::CreateTexturesFromImageFile),
    QF_SLOT(GraphicsObject::kSlotUpdateVertices, GraphicsObjectQuad::UpdateVertices),
};
inline constexpr rex::ClassTable kGraphicsObjectQuadClass{.name = "GraphicsObjectQuad",
                                                          .image = GraphicsObjectQuad::kVTable,
                                                          .rows = kGraphicsObjectQuadSlots};

// The rectangle turned by an angle about its pivot, drawn as one quad-list entry.
struct GraphicsObjectRotatedQuad {
  static constexpr GuestAddr kVTable = 0x82008948;
  GraphicsObject base;
  Vec2 position;  // +132
  Vec2 scale;     // +140
  Vec2 pivot;     // +148
  uint8_t flipU;  // +156
  uint8_t flipV;  // +157
  uint8_t pad158[2];
  SpriteVertex vertex[4];  // +160: top-left, top-right, bottom-right, bottom-left
  Vec2 uv0;                // +224
  Vec2 uv1;                // +232
  be<float> angle;         // +240: scaled by the image's angle factor before sine and cosine

  QF_STATIC_ROUTINE(0x82429700, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82429190, void, UpdateVertices, GuestAddr object);
  QF_STATIC_ROUTINE(0x82429348, void, Draw, GuestAddr object);
};
static_assert(offsetof(GraphicsObjectRotatedQuad, vertex) == 160);
static_assert(offsetof(GraphicsObjectRotatedQuad, uv0) == 224);
static_assert(offsetof(GraphicsObjectRotatedQuad, angle) == 240);
static_assert(sizeof(GraphicsObjectRotatedQuad) == 244);
// Its slot 6 is the base's, as in the quad.
inline constexpr rex::SlotRow kGraphicsObjectRotatedQuadSlots[] = {
    QF_SLOT(GraphicsObject::kSlotCreateTexturesFromImageFile,
            GraphicsObject::CreateTexturesFromImageFile),
};
inline constexpr rex::ClassTable kGraphicsObjectRotatedQuadClass{
    .name = "GraphicsObjectRotatedQuad",
    .image = GraphicsObjectRotatedQuad::kVTable,
    .rows = kGraphicsObjectRotatedQuadSlots};

// A rectangle-list entry whose corner positions the owner writes; the update sets only the
// texture coordinates.
struct GraphicsObjectFixedRect {
  static constexpr GuestAddr kVTable = 0x82008970;
  GraphicsObject base;
  SpriteVertex vertex[3];  // +132
  Vec2 uv0;                // +180
  Vec2 uv1;                // +188

  QF_STATIC_ROUTINE(0x824297E8, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82429460, void, UpdateVertices, GuestAddr object);
  QF_STATIC_ROUTINE(0x82429498, void, Draw, GuestAddr object);
};
static_assert(offsetof(GraphicsObjectFixedRect, vertex) == 132);
static_assert(offsetof(GraphicsObjectFixedRect, uv0) == 180);
static_assert(sizeof(GraphicsObjectFixedRect) == 196);
// Its slot 6 is the base's, as in the quads.
inline constexpr rex::SlotRow kGraphicsObjectFixedRectSlots[] = {
    QF_SLOT(GraphicsObject::kSlotDraw, GraphicsObjectFixedRect::Draw),
    QF_SLOT(GraphicsObject::kSlotCreateTexturesFromImageFile,
            GraphicsObject::CreateTexturesFromImageFile),
    QF_SLOT_ADDRESS(GraphicsObject::kSlotUpdateVertices,
                    GraphicsObjectFixedRect::UpdateVerticesAddress),
};
inline constexpr rex::ClassTable kGraphicsObjectFixedRectClass{
    .name = "GraphicsObjectFixedRect",
    .image = GraphicsObjectFixedRect::kVTable,
    .rows = kGraphicsObjectFixedRectSlots};

// One row of a band strip, filled by the owner.
struct BandRow {
  be<float> y;
  be<float> uLeft;
  be<float> uRight;
  be<float> v;
};
static_assert(sizeof(BandRow) == 16);

// Horizontal bands across the screen, one per pair of consecutive rows, drawn as one triangle
// strip. Both vectors' storage comes from operator new and is freed by the destructor; the row
// vector is the first three words of a Vector16 (the object ends before its fourth).
struct GraphicsObjectBandStrip {
  static constexpr GuestAddr kVTable = 0x82008998;
  GraphicsObject base;
  Vector16 vertices;       // +132: SpriteVertex, rebuilt by the update
  be<uint32_t> rowsFirst;  // +148: BandRow
  be<uint32_t> rowsLast;   // +152
  be<uint32_t> rowsEnd;    // +156

  QF_STATIC_ROUTINE(0x82429A08, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82429A80, void, Destruct, GuestAddr object);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  QF_STATIC_ROUTINE(0x82429B68, void, UpdateVertices, GuestAddr object);
  QF_STATIC_ROUTINE(0x824298C0, void, Draw, GuestAddr object);
};
static_assert(offsetof(GraphicsObjectBandStrip, vertices) == 132);
static_assert(offsetof(GraphicsObjectBandStrip, rowsFirst) == 148);
static_assert(sizeof(GraphicsObjectBandStrip) == 160);
// Its slot 6 is the base's, as in the quads.
inline constexpr rex::SlotRow kGraphicsObjectBandStripSlots[] = {
    QF_SLOT(GraphicsObject::kSlotDraw, GraphicsObjectBandStrip::Draw),
    QF_SLOT(GraphicsObject::kSlotCreateTexturesFromImageFile,
            GraphicsObject::CreateTexturesFromImageFile),
    QF_SLOT_ADDRESS(GraphicsObject::kSlotUpdateVertices,
                    GraphicsObjectBandStrip::UpdateVerticesAddress),
};
inline constexpr rex::ClassTable kGraphicsObjectBandStripClass{
    .name = "GraphicsObjectBandStrip",
    .image = GraphicsObjectBandStrip::kVTable,
    .rows = kGraphicsObjectBandStripSlots};

}  // namespace qf
