// Display objects: the 2D graphics components that effects, attacks, stages, scenes and panels own
// as members. A display object is a graphics object with a screen position, a scale and two flip
// bytes; each derived class (DisplayObject1 .. DisplayObject63, numbered by the order of their
// virtual tables after the base table) binds blocks of the resource pack and builds a ready list of
// screen-space vertices that the shared draw hands to the device through virtual slots 10 to 12.
//
// Calling order each frame, on the guest main thread: the owner steps the animation (direct calls
// of frame_animators.h), writes position, scale, flips and sort key, calls slot 9 (the class's
// placement method), and registers the object; the draw dispatch then calls slot 0. An object that
// is not registered in a frame is not drawn in it. Display objects never register themselves.
#pragma once

#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/initialisers/sprite_cell.h"
#include "core/maths/vector_routines.h"
#include "core/shared/deleting_destructor.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/display/display_rows.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The base class's virtual table in the image; the 63 derived tables follow it.
// Per primitive type, 8-byte entries {s32 multiplier, s32 addend}: vertices = count x m + a.
inline constexpr GuestAddr kPrimitiveVertexCounts = 0x82000810;

struct PrimitiveVertexCount {
  be<int32_t> multiplier;
  be<int32_t> addend;
};
static_assert(sizeof(PrimitiveVertexCount) == 8);

struct DisplayObject {
  static constexpr GuestAddr kVTable = 0x820123CC;
  GraphicsObject base;
  Vec2 position;  // +132: screen position of the origin
  Vec2 scale;     // +140: applied to sizes and anchors
  Vec2 extra;     // +148: set to the default and read by no routine of the base
  uint8_t flipX;  // +156: non-zero mirrors horizontal offsets and sizes
  uint8_t flipY;  // +157: non-zero mirrors vertical offsets and sizes
  uint8_t pad158[2];
  // +160: the derived class's first field, most often its vertex array.

  // Slots 0 (draw) and 9 (the placement method, GraphicsObject::kSlotUpdateVertices) come from the
  // graphics object; these the shared draw and the owners call.
  static constexpr uint32_t kSlotGetVertices = 10;
  static constexpr uint32_t kSlotGetPrimitiveCount = 11;
  static constexpr uint32_t kSlotGetPrimitiveType = 12;
  static constexpr uint32_t kSlotGetFrame = 13;

  // `DisplayObject::DisplayObject`: the graphics object, the base table, default position and
  // extra vector, unit scale, no flips, screen-space vertices (+120 = 0) and preset C 3.
  QF_STATIC_ROUTINE(0x82481C28, GuestAddr, Construct, GuestAddr object);
  // Slot 0 of most classes: nothing without a texture or with a count of 0 or less; otherwise the
  // material, both colours, the texture and one draw of slot 11's primitives of slot 12's type from
  // slot 10's vertices, stride 16.
  QF_STATIC_ROUTINE(0x8247BF78, void, Draw, GuestAddr object);
};
static_assert(offsetof(DisplayObject, position) == 132);
static_assert(offsetof(DisplayObject, scale) == 140);
static_assert(offsetof(DisplayObject, extra) == 148);
static_assert(offsetof(DisplayObject, flipX) == 156);
static_assert(sizeof(DisplayObject) == 160);

// Settings::GetDisplayMode is 1: the mode that switches blocks and cell tables and draws trails
// and lines as dots.
bool DisplayModeIs1(Guest g);

// The first field of the derived classes: the vertex array (or the vertex vector).
inline constexpr uint32_t kDisplayVertices = sizeof(DisplayObject);

// The classes whose vertices live in a growable vector (57, 59, 60): the library's vector of
// 16-byte vertices at +160 {first, one past the last, end of storage}.
struct DisplayVertexVector {
  DisplayObject base;
  be<uint32_t> first;  // +160
  be<uint32_t> last;   // +164
  be<uint32_t> end;    // +168
};
static_assert(offsetof(DisplayVertexVector, first) == kDisplayVertices);
static_assert(offsetof(DisplayVertexVector, last) == 164);

// One particle record of the burst (DisplayObject19: twelve at +928, 28 bytes each; the burst's
// step calls it BurstParticle).
struct DisplayParticle {
  int8_t counter;   // +0: frames left in the phase
  uint8_t phase;    // +1: 0 waiting, 1 growing, 2 holding, 3 shrinking, 4 and above finished
  uint8_t visible;  // +2: drawn while non-zero
  uint8_t pad3;
  // +4: one field, two roles: the step writes it as the stretch (the y size factor of every
  // fourth particle), the draw reads it as the particle's alpha.
  be<float> alpha;
  be<float> size;   // +8
  be<float> angle;  // +12: the direction, times the angle factor for sin and cos
  be<float> speed;  // +16
  Vec2 offset;      // +20: from the object's position
};
static_assert(offsetof(DisplayParticle, phase) == 1);
static_assert(offsetof(DisplayParticle, visible) == 2);
static_assert(offsetof(DisplayParticle, alpha) == 4);
static_assert(offsetof(DisplayParticle, size) == 8);
static_assert(offsetof(DisplayParticle, angle) == 12);
static_assert(offsetof(DisplayParticle, speed) == 16);
static_assert(offsetof(DisplayParticle, offset) == 20);
static_assert(sizeof(DisplayParticle) == 28);

// The three corners (top-left, top-right, bottom-left: one rectangle-list entry) of `cell` placed
// at the object's position: anchor and size times `scale`, the scale negated on a flipped axis, so
// a flip mirrors the rectangle about the origin and keeps the texture words.
QF_ROUTINE(0x8247BD58, void, FlipOffset2D, GuestAddr object, GuestAddr out, GuestAddr cell,
           GuestAddr scale, GuestAddr anchor);
// The same four corners (around the quad: one quad-list entry) turned by `angle` (times the image's
// angle factor) about the position. The guest leaves r7 unused: the angle takes its place and the
// anchor comes in r8.
QF_ROUTINE(0x8247BE08, void, FlipOffsetRotated2D, GuestAddr object, GuestAddr out, GuestAddr cell,
           GuestAddr scale, float angle, GuestAddr anchor);

// The two builders with the scale and anchor as values, for the placement methods (whose guest
// code passes them through vec2 records on its stack; nothing else reads those).
// (PlaceCellRect is inline, in display_geometry.h: the placement methods run it every frame.)
void PlaceCellQuad(Guest g, GuestAddr display, GuestAddr out, GuestAddr cell, float sx, float sy,
                   float angle, float ax, float ay);

// DisplayObject51 (stage and scene 9): its word +220 is a mode 0..3; a new mode restarts its
// animator words +208 .. +216.
QF_ROUTINE(0x8247FE40, void, SetAnimationSetClamped, GuestAddr object, int32_t mode);
// DisplayObject53 (the stage banner): its value word +356, clamped to 0..99.
QF_ROUTINE(0x824805B0, void, SetValueClamped99, GuestAddr object, int32_t value);

// --- Trivial slot answers --------------------------------------------------------------------

enum class SlotAnswer : uint8_t {
  kConstant,       // value
  kWordAt,         // the s32 at object + value
  kAddressOf,      // object + value
  kStripByMode,    // 14 in display mode 1, else 16
  kRectsInVector,  // 48-byte rectangles between the words +160 and +164
  kStripInVector,  // triangles of the strip between the words +160 and +164
  kNothing,        // does nothing
};
struct TrivialOverride {
  GuestAddr address;
  SlotAnswer answer;
  uint32_t value;
};
inline constexpr TrivialOverride kTrivialOverrides[] = {
    {0x82481D68, SlotAnswer::kConstant, 58},      // GetPrimitiveCount58: DisplayObject1
    {0x824849F0, SlotAnswer::kConstant, 20},      // GetPrimitiveCount20: DisplayObject46
    {0x82483A38, SlotAnswer::kConstant, 13},      // GetPrimitiveTypeQuadList: DisplayObject27
    {0x8247B120, SlotAnswer::kStripByMode, 0},    // GetStripCountByDisplayMode: DisplayObject2
    {0x82486298, SlotAnswer::kRectsInVector, 0},  // GetRectCountFromVector: DisplayObject60
    {0x82486068, SlotAnswer::kStripInVector, 0},  // GetStripCountFromVector: 57, 59
    {0x824835F8, SlotAnswer::kAddressOf, 160},    // GetVerticesAt160
    {0x82485F88, SlotAnswer::kWordAt, 160},       // GetVectorBegin160: DisplayObject57
    {0x82483600, SlotAnswer::kWordAt, 212},       // GetFrameAt212
    {0x82483818, SlotAnswer::kWordAt, 208},       // GetWordAt208: DisplayObject62, 63
    {0x82483A40, SlotAnswer::kWordAt, 228},       // GetFrameAt228: DisplayObject27
    {0x82482150, SlotAnswer::kWordAt, 312},       // GetWordAt312: DisplayObject3
    {0x82482390, SlotAnswer::kWordAt, 464},       // GetWordAt464: DisplayObject6, 9
    {0x824824F8, SlotAnswer::kWordAt, 584},       // GetWordAt584: DisplayObject8
    {0x824826F8, SlotAnswer::kWordAt, 356},       // GetWordAt356: DisplayObject11
    {0x82485300, SlotAnswer::kWordAt, 304},       // GetWordAt304: DisplayObject52
    {0x824853E0, SlotAnswer::kWordAt, 352},       // GetWordAt352: DisplayObject53
    {0x824854C0, SlotAnswer::kWordAt, 1312},      // GetWordAt1312: DisplayObject54
    {0x82486408, SlotAnswer::kWordAt, 976},       // GetWordAt976: DisplayObject61
    {0x82485E84, SlotAnswer::kNothing, 0},        // EmptyVirtual
};
static_assert(std::size(kTrivialOverrides) == 20);

uint32_t AnswerSlot(Guest g, GuestAddr object, SlotAnswer answer, uint32_t value);
inline uint32_t RunDisplayRow(Guest g, GuestAddr object, const TrivialOverride& row) {
  return AnswerSlot(g, object, row.answer, row.value);
}
QF_ROW_ROUTINE(GetPrimitiveCount58, DisplayRow, kTrivialOverrides, 0);
QF_ROW_ROUTINE(GetPrimitiveCount20, DisplayRow, kTrivialOverrides, 1);
QF_ROW_ROUTINE(GetPrimitiveTypeQuadList, DisplayRow, kTrivialOverrides, 2);
QF_ROW_ROUTINE(GetStripCountByDisplayMode, DisplayRow, kTrivialOverrides, 3);
QF_ROW_ROUTINE(GetRectCountFromVector, DisplayRow, kTrivialOverrides, 4);
QF_ROW_ROUTINE(GetStripCountFromVector, DisplayRow, kTrivialOverrides, 5);
QF_ROW_ROUTINE(GetVerticesAt160, DisplayRow, kTrivialOverrides, 6);
QF_ROW_ROUTINE(GetVectorBegin160, DisplayRow, kTrivialOverrides, 7);
QF_ROW_ROUTINE(GetFrameAt212, DisplayRow, kTrivialOverrides, 8);
QF_ROW_ROUTINE(GetWordAt208, DisplayRow, kTrivialOverrides, 9);
QF_ROW_ROUTINE(GetFrameAt228, DisplayRow, kTrivialOverrides, 10);
QF_ROW_ROUTINE(GetWordAt312, DisplayRow, kTrivialOverrides, 11);
QF_ROW_ROUTINE(GetWordAt464, DisplayRow, kTrivialOverrides, 12);
QF_ROW_ROUTINE(GetWordAt584, DisplayRow, kTrivialOverrides, 13);
QF_ROW_ROUTINE(GetWordAt356, DisplayRow, kTrivialOverrides, 14);
QF_ROW_ROUTINE(GetWordAt304, DisplayRow, kTrivialOverrides, 15);
QF_ROW_ROUTINE(GetWordAt352, DisplayRow, kTrivialOverrides, 16);
QF_ROW_ROUTINE(GetWordAt1312, DisplayRow, kTrivialOverrides, 17);
QF_ROW_ROUTINE(GetWordAt976, DisplayRow, kTrivialOverrides, 18);
QF_ROW_ROUTINE(EmptyVirtual, DisplayRow, kTrivialOverrides, 19);

// --- Classes with members or vectors of their own ----------------------------------------------

// The menu pages' item frame: rectangles in the global colour around a member graphics object that
// shows item i's block, and an optional additive pass. Arrays of them are 684 bytes a element.
struct DisplayObject50 {
  static constexpr uint32_t kMember = 436;         // a graphics object, slot 6 binds a block
  static constexpr uint32_t kAdditiveAlpha = 660;  // f32: alpha of the additive pass
  static constexpr uint32_t kAdditivePass = 680;   // u8: draws the additive pass while non-zero

  static constexpr uint32_t kSize = 684;  // the stride of the owners' arrays
  // Its constructor (a row of the class catalogue), for the owners that build arrays of them.
  static GuestAddr Construct(Guest g, GuestAddr object);
  static constexpr GuestAddr ConstructAddress = 0x82484C30;
  QF_STATIC_ROUTINE(0x8247FB80, void, Draw, GuestAddr object);
  // Binds the pack block of item `item` (directory entry 101 + item) to the member, with alpha
  // blending and its extra vector at one half.
  QF_STATIC_ROUTINE(0x8247FB20, void, SetItemBlock, GuestAddr object, int32_t item);
  // Slot 9 of the controller indicator panel (mode word +400 at 0 or more): five rectangles, the
  // member quad moved and coloured with the panel, the last three mirrored by player 0's pad, and
  // the pulse +660 from a 40-frame countdown at +664 that re-arms itself.
  static constexpr uint32_t kMode = 400;       // s32: negative (as constructed) builds nothing
  static constexpr uint32_t kVariant = 404;    // u8
  static constexpr uint32_t kVariantB = 424;   // s32: the variant shows only while 0
  static constexpr uint32_t kPulseSlot = 664;  // TimedCallbackSlot
  QF_STATIC_ROUTINE(0x82484D80, void, UpdateGeometry, GuestAddr object);
};

// The burst: a member DisplayObject18 at +1264 and twelve particle quads at +160, each drawn with
// the alpha of its particle record (+928 + 28 i: u8 +2 visible, f32 +4 alpha).
struct DisplayObject19 {
  static constexpr uint32_t kMember = 1264;
  static constexpr uint32_t kParticles = 928;
  static constexpr uint32_t kParticleSize = sizeof(DisplayParticle);
  static constexpr uint32_t kParticleCount = 12;
  static constexpr uint32_t kCentreScale = 1476;
  static constexpr uint32_t kSize = 1480;
  // Twelve particles waiting with random delays and directions around the member picture.
  QF_STATIC_ROUTINE(0x82482FA8, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x8247D718, void, Draw, GuestAddr object);
  // The centre's scale factor and alpha decay; each particle steps its phase, then moves while
  // it is visible.
  QF_STATIC_ROUTINE(0x8247D818, void, StepParticles, GuestAddr object);
  // Virtual (slot 9's role): the member at the position and centre scale, its slot 9, then a
  // turned quad for every visible particle.
  QF_STATIC_ROUTINE(0x8247D4C8, void, BuildParticleQuads, GuestAddr object);
};
// Composites with a DisplayObject19 member that follows them (+220, +224).
struct DisplayObject20 {
  static constexpr uint32_t kMember = 220;
  QF_STATIC_ROUTINE(0x8247DA48, void, Draw, GuestAddr object);
  QF_STATIC_ROUTINE(0x82483238, void, UpdateGeometry, GuestAddr object);
  static constexpr uint32_t kIndex = 208;      // s32
  static constexpr uint32_t kCountdown = 212;  // s32
  static constexpr uint32_t kDone = 216;       // u8
  // The particles, then a countdown of 2 frames per index up to 2 and 4 after; done and index 0
  // at the limit word.
  QF_STATIC_ROUTINE(0x8247DA90, void, StepBurst, GuestAddr object);
};
struct DisplayObject21 {
  static constexpr uint32_t kMember = 224;
  QF_STATIC_ROUTINE(0x8247DBD8, void, Draw, GuestAddr object);
  QF_STATIC_ROUTINE(0x8247DB10, void, UpdateGeometry, GuestAddr object);
  static constexpr uint32_t kDone = 220;  // u8: the animator's looped flag
  // The particles, then the animator at +208 over its table; done when it wraps.
  QF_STATIC_ROUTINE(0x8247DC20, void, StepBurst, GuestAddr object);
};
// The bolt: in display mode 1 its dot list (+176, 12-byte point vertices) as points, else its
// strip like any other class.
struct DisplayObject57 {
  static constexpr GuestAddr kVTable = 0x82013060;
  static constexpr uint32_t kDots = 176;
  static constexpr uint32_t kStrip = 160;   // a Vector16 of strip vertices
  static constexpr uint32_t kPoints = 192;  // a vector of Vec2, written by the owner
  static constexpr uint32_t kStyle = 208;   // s32: the trail style, masked with 0x7FFFFFF
  // Slot 9: empties the strip and the dot list, then, from two points on, rebuilds the dots in
  // display mode 1 and the strip in the others.
  QF_STATIC_ROUTINE(0x82487190, void, RebuildTrail, GuestAddr object);
  // Two vertices a point, at the half-width either side of the segment's angle.
  QF_STATIC_ROUTINE(0x824867C8, void, BuildStrip, GuestAddr object);
  // The dots of every segment, each segment's end left to the next.
  QF_STATIC_ROUTINE(0x824869B8, void, BuildDottedPath, GuestAddr object);
  QF_STATIC_ROUTINE(0x82485A38, void, Draw, GuestAddr object);
  // Three empty vectors; untextured in display mode 1, else block 3; a random trail style.
  QF_STATIC_ROUTINE(0x82485E88, GuestAddr, Construct, GuestAddr object);
};
// A line between the two point vertices at +160 and +172, or in display mode 1 the dot list at
// +184.
struct DisplayObject58 {
  static constexpr GuestAddr kVTable = 0x82013098;
  static constexpr uint32_t kDots = 184;
  static constexpr uint32_t kFirstEnd = 160;   // point vertex
  static constexpr uint32_t kSecondEnd = 172;  // point vertex
  static constexpr uint32_t kPointA = 200;     // Vec2, written by the owner
  static constexpr uint32_t kPointB = 208;     // Vec2, written by the owner
  // Slot 9: empties the dot list, then the dots from A to B in display mode 1, or A and B into the
  // two line vertices (their colours stay) in the others.
  QF_STATIC_ROUTINE(0x82487230, void, RebuildLine, GuestAddr object);
  QF_STATIC_ROUTINE(0x82486C20, void, BuildDottedLine, GuestAddr object);
  QF_STATIC_ROUTINE(0x82485BD0, void, Draw, GuestAddr object);
  // Two white line vertices, an empty point vector, untextured.
  QF_STATIC_ROUTINE(0x82485F90, GuestAddr, Construct, GuestAddr object);
  QF_STATIC_ROUTINE(0x82485B18, void, DrawPoints, GuestAddr object);
  QF_STATIC_ROUTINE(0x8247B080, void, DrawLine, GuestAddr object);
};

// --- Deleting destructors ----------------------------------------------------------------------

// Members first, then the object, each by the graphics object's destructor step.
void DestroyDisplayObject(Guest g, GuestAddr object);
void DestroyDisplayObject19(Guest g, GuestAddr object);
void DestroyDisplayObject20(Guest g, GuestAddr object);
void DestroyDisplayObject21(Guest g, GuestAddr object);
void DestroyDisplayObject50(Guest g, GuestAddr object);
void DestroyDisplayObject55(Guest g, GuestAddr object);
void DestroyDisplayObject58(Guest g, GuestAddr object);
void DestroyDisplayObject60(Guest g, GuestAddr object);
void DestroyDisplayObject57(Guest g, GuestAddr object);
void DestroyDisplayObject59(Guest g, GuestAddr object);
void DestroyDisplayObject61(Guest g, GuestAddr object);
void DestroyDisplayObject62(Guest g, GuestAddr object);
void DestroyDisplayObject63(Guest g, GuestAddr object);

// DisplayObjectDeletingDtorA .. M.
inline constexpr DeletingDestructorOf kDisplayDeletingDestructors[] = {
    {0x82482700, &DestroyDisplayObject},    // A: the base and every class with nothing to free
    {0x82483100, &DestroyDisplayObject19},  // B
    {0x824831E8, &DestroyDisplayObject20},  // C
    {0x82483430, &DestroyDisplayObject21},  // D
    {0x82484D20, &DestroyDisplayObject50},  // E
    {0x824857B0, &DestroyDisplayObject55},  // F
    {0x82486BA8, &DestroyDisplayObject58},  // G
    {0x82486F38, &DestroyDisplayObject60},  // H
    {0x82486778, &DestroyDisplayObject57},  // I
    {0x82486EE8, &DestroyDisplayObject59},  // J
    {0x824870A0, &DestroyDisplayObject61},  // K
    {0x824870F0, &DestroyDisplayObject62},  // L
    {0x82487140, &DestroyDisplayObject63},  // M
};
static_assert(std::size(kDisplayDeletingDestructors) == 13);
QF_ROW_ROUTINE(DisplayObjectDeletingDtorA, DeletingDestructorRow, kDisplayDeletingDestructors, 0);

}  // namespace qf
