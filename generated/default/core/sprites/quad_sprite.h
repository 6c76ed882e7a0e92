// The quad sprite family: the game's untextured 2D primitive. Five kinds share one 80-byte header
// (drawable fields, colour, material block) and differ in their vertex count, primitive and the
// fields their vertices are built from: A filled rectangle, B rectangle in four quadrants with
// per-edge colours, C line segment, D rectangle outline, E downward triangle.
//
// Owners embed quads, configure them, call virtual slot 6 (BuildVertices) after a change of
// geometry, and register them every frame they are to be seen; DrawDispatch calls slot 0 (Draw).
#pragma once

#include <array>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/render_states.h"
#include "core/maths/vector_routines.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/context.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct QuadVertex {
  be<float> x, y;
  be<uint32_t> colour;  // alpha 24-31, red 16-23, green 8-15, blue 0-7
};
static_assert(sizeof(QuadVertex) == 12);

struct QuadSpriteHeader {
  be<uint32_t> vtable;
  be<uint32_t> layer;      // 5 after construction
  be<int32_t> sortKey;     // 0 after construction
  be<float> colour[4];     // +12, shader float constant 0 when drawn
  MaterialBlock material;  // +28
};
static_assert(offsetof(QuadSpriteHeader, colour) == 12);
static_assert(offsetof(QuadSpriteHeader, material) == 28);
static_assert(sizeof(QuadSpriteHeader) == 80);

// Where a rectangle kind sits and how large it is. The pivot is the point of the rectangle that
// sits at the position, as a fraction of the scaled size (0, 0: the top-left corner).
struct QuadRectangle {
  Vec2 position;
  Vec2 size;
  Vec2 pivot;
  Vec2 scale;
};
static_assert(sizeof(QuadRectangle) == 32);

// Virtual slot of every kind beyond those of a drawable (5 is the deleting destructor): the kind's
// BuildVertices.
inline constexpr uint32_t kQuadSpriteSlotBuildVertices = 6;

struct QuadSprite {
  static constexpr GuestAddr kVTable = 0x8200256C;
  QuadSpriteHeader header;

  // Colour from the four floats, blend alpha, clamped bilinear sampler states, cull 0, viewport 1,
  // presets C and B 0.
  static void InitCommon(Guest g, GuestAddr quad);
  // `QuadSprite::~QuadSprite`: only puts the base table back.
  QF_STATIC_ROUTINE(0x82422020, void, Destruct, GuestAddr quad);
  // Virtual slot 5: the base table back, and the quad freed when bit 0 of `flags` is set.
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  // Sets the sampler, blend and draw states of the material block and selects its presets.
  static void ApplyStates(Guest g, GuestAddr quad);
  // Slots with nothing to do: the pass draws of every kind (and of every frame sprite), and slots
  // 0 and 6 of the base table.
  static void Nothing(Guest g, GuestAddr drawable);
  // Slots 3 and 4: quads (and frame sprites) join no pass list.
  static uint8_t NotInPass(Guest g, GuestAddr drawable);
};
static_assert(sizeof(QuadSprite) == 80);

struct QuadSpriteA {
  static constexpr GuestAddr kVTable = 0x8200258C;
  QuadSpriteHeader header;
  QuadVertex vertex[3];
  QuadRectangle rectangle;  // +116

  QF_STATIC_ROUTINE(0x82422A00, GuestAddr, Construct, GuestAddr quad);
  QF_STATIC_ROUTINE(0x82422AC0, void, Place, GuestAddr quad, GuestAddr position, float scale_x,
                    float scale_y);
  static void BuildVertices(Guest g, GuestAddr quad);
  static void Draw(Guest g, GuestAddr quad);
};
static_assert(offsetof(QuadSpriteA, rectangle) == 116);
static_assert(sizeof(QuadSpriteA) == 148);

struct QuadSpriteB {
  static constexpr GuestAddr kVTable = 0x820025A8;
  QuadSpriteHeader header;
  QuadVertex vertex[16];
  QuadRectangle rectangle;  // +272

  QF_STATIC_ROUTINE(0x82422AF0, GuestAddr, Construct, GuestAddr quad);
  static void Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y);
  // Colours from four floats: all sixteen vertices, the top edge (0, 1, 4, 5) or the bottom edge
  // (10, 11, 14, 15).
  static void SetColour(Guest g, GuestAddr quad, GuestAddr rgba);
  static void SetTopColour(Guest g, GuestAddr quad, GuestAddr rgba);
  static void SetBottomColour(Guest g, GuestAddr quad, GuestAddr rgba);
  static void BuildVertices(Guest g, GuestAddr quad);
  static void Draw(Guest g, GuestAddr quad);
};
static_assert(offsetof(QuadSpriteB, rectangle) == 272);
static_assert(sizeof(QuadSpriteB) == 304);

struct QuadSpriteC {
  static constexpr GuestAddr kVTable = 0x820025FC;
  QuadSpriteHeader header;
  QuadVertex vertex[2];
  Vec2 first;       // +104
  Vec2 second;      // +112
  be<float> width;  // +120

  QF_STATIC_ROUTINE(0x82422F20, GuestAddr, Construct, GuestAddr quad);
  static void InitFields(Guest g, GuestAddr quad);
  // Both end points (two Vec2 at `first` and `second`) and the line's thickness at once (also
  // called QuadObjectSetTriple).
  static void SetPoints(Guest g, GuestAddr quad, GuestAddr first, GuestAddr second, float width);
  static void BuildVertices(Guest g, GuestAddr quad);
  static void Draw(Guest g, GuestAddr quad);
};
static_assert(offsetof(QuadSpriteC, first) == 104);
static_assert(offsetof(QuadSpriteC, width) == 120);
static_assert(sizeof(QuadSpriteC) == 124);

struct QuadSpriteD {
  static constexpr GuestAddr kVTable = 0x820025C4;
  QuadSpriteHeader header;
  QuadVertex vertex[5];
  QuadRectangle rectangle;  // +140
  be<float> width;          // +172 line width

  static GuestAddr Construct(Guest g, GuestAddr quad);
  static void Place(Guest g, GuestAddr quad, GuestAddr position, float scale_x, float scale_y);
  static void BuildVertices(Guest g, GuestAddr quad);
  static void Draw(Guest g, GuestAddr quad);
};
static_assert(offsetof(QuadSpriteD, rectangle) == 140);
static_assert(offsetof(QuadSpriteD, width) == 172);
static_assert(sizeof(QuadSpriteD) == 176);

struct QuadSpriteE {
  static constexpr GuestAddr kVTable = 0x820025E0;
  QuadSpriteHeader header;
  QuadVertex vertex[3];
  Vec2 position;    // +116
  Vec2 size;        // +124
  be<float> scale;  // +132

  static GuestAddr Construct(Guest g, GuestAddr quad);
  static void Place(Guest g, GuestAddr quad, GuestAddr position, float scale);
  static void BuildVertices(Guest g, GuestAddr quad);
  static void Draw(Guest g, GuestAddr quad);
};
static_assert(offsetof(QuadSpriteE, scale) == 132);
static_assert(sizeof(QuadSpriteE) == 136);
// The quads' classes. Every table has seven slots: 0 the kind's Draw, 1 to 4 the pass-list
// operations (quads join no pass list), 5 the deleting destructor, 6 the kind's BuildVertices; the
// base table answers 0 and 6 with nothing.
inline constexpr uint32_t kQuadSpriteSlotDeletingDestructor = 5;
template <auto Draw, auto BuildVertices>
inline constexpr rex::SlotRow kQuadSpriteSlots[] = {
    QF_SLOT_RAW(Drawable::kSlotDraw, &rex::GuestEntry<Draw>),
    QF_SLOT(Drawable::kSlotDrawFirstPass, QuadSprite::Nothing),
    QF_SLOT(Drawable::kSlotDrawSecondPass, QuadSprite::Nothing),
    QF_SLOT(Drawable::kSlotInFirstPass, QuadSprite::NotInPass),
    QF_SLOT(Drawable::kSlotInSecondPass, QuadSprite::NotInPass),
    QF_SLOT(kQuadSpriteSlotDeletingDestructor, QuadSprite::DeletingDestructor),
    QF_SLOT_RAW(kQuadSpriteSlotBuildVertices, &rex::GuestEntry<BuildVertices>),
};
template <class Kind>
inline constexpr rex::ClassTable QuadSpriteClass(const char* name) {
  return {.name = name,
          .image = Kind::kVTable,
          .rows = kQuadSpriteSlots<&Kind::Draw, &Kind::BuildVertices>};
}
inline constexpr rex::ClassTable kQuadSpriteClass{
    .name = "QuadSprite",
    .image = QuadSprite::kVTable,
    .rows = kQuadSpriteSlots<&QuadSprite::Nothing, &QuadSprite::Nothing>};
inline constexpr rex::ClassTable kQuadSpriteAClass = QuadSpriteClass<QuadSpriteA>("QuadSpriteA");
inline constexpr rex::ClassTable kQuadSpriteBClass = QuadSpriteClass<QuadSpriteB>("QuadSpriteB");
inline constexpr rex::ClassTable kQuadSpriteCClass = QuadSpriteClass<QuadSpriteC>("QuadSpriteC");
inline constexpr rex::ClassTable kQuadSpriteDClass = QuadSpriteClass<QuadSpriteD>("QuadSpriteD");
inline constexpr rex::ClassTable kQuadSpriteEClass = QuadSpriteClass<QuadSpriteE>("QuadSpriteE");
inline constexpr auto kQuadSpriteClasses = std::to_array<const rex::ClassTable*>({
    &kQuadSpriteClass,
    &kQuadSpriteAClass,
    &kQuadSpriteBClass,
    &kQuadSpriteCClass,
    &kQuadSpriteDClass,
    &kQuadSpriteEClass,
});

// The colour word 0xAARRGGBB of the four floats at `rgba`: each channel times the colour scale
// constant, truncated to a 64-bit integer (saturating), of which the low byte is kept, so 256
// wraps to 0 and -1 gives 255.
uint32_t PackColour(Guest g, GuestAddr rgba);

// The blend record at +48 of a quad: alpha {1, 6, 7, 0}, additive {1, 6, 1, 0}, subtractive
// {1, 6, 1, 1}.
void SetBlendAlphaAt48(Guest g, GuestAddr quad);
void SetBlendAdditiveAt48(Guest g, GuestAddr quad);
QF_ROUTINE(0x824220B8, void, SetBlendSubtractAt48, GuestAddr quad);

}  // namespace qf
