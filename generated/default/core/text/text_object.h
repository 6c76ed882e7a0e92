// The game's text renderer. Owners queue strings into a TextObject during the update; the object is
// a drawable, and its draw turns every queued string into textured glyph quads with the font of its
// font index, then empties the queue. A queued string may bring a drop shadow and four outline
// copies, drawn before it.
#pragma once

#include <cstdint>

#include "core/lists/list_node.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct TextObject {
  static constexpr GuestAddr kVTable = 0x82001238;
  static constexpr uint32_t kSlotDraw = 0;
  be<uint32_t> vtable;  // +0
  be<uint32_t> layer;   // +4  15
  be<int32_t> sortKey;  // +8
  be<float> scaleX;     // +12
  be<float> scaleY;     // +16
  be<float> slant;      // +20 added to the x of the upper corners
  uint8_t rotate;       // +24
  uint8_t pad25[3];
  be<float> rotCos;         // +28
  be<float> rotSin;         // +32
  be<float> originX;        // +36 added to every pen position
  be<float> originY;        // +40
  be<float> displayWidth;   // +44
  be<float> displayHeight;  // +48
  be<float> penX;           // +52
  be<float> penY;           // +56
  be<float> offsetX;        // +60 vertex offset of the node being drawn
  be<float> offsetY;        // +64
  uint8_t saveStates;       // +68
  uint8_t pad69[3];
  be<uint32_t> savedStates[16];  // +72
  be<uint32_t> nesting;          // +136
  be<uint32_t> font;             // +140 font table index
  be<uint32_t> nodesBegin;       // +144
  be<uint32_t> nodesEnd;         // +148
  be<uint32_t> nodesCapacity;    // +152
  be<uint32_t> unused156;        // +156
  uint8_t fixedPitch;            // +160
  uint8_t shadow;                // +161
  uint8_t outline;               // +162
  uint8_t pad163;
  be<float> shadowX;  // +164
  be<float> shadowY;  // +168
  ListNode link;      // +172: on its owner's ordered list; list 0 when not linked
};
static_assert(offsetof(TextObject, rotate) == 24);
static_assert(offsetof(TextObject, rotCos) == 28);
static_assert(offsetof(TextObject, originX) == 36);
static_assert(offsetof(TextObject, penX) == 52);
static_assert(offsetof(TextObject, offsetX) == 60);
static_assert(offsetof(TextObject, saveStates) == 68);
static_assert(offsetof(TextObject, savedStates) == 72);
static_assert(offsetof(TextObject, nesting) == 136);
static_assert(offsetof(TextObject, font) == 140);
static_assert(offsetof(TextObject, nodesBegin) == 144);
static_assert(offsetof(TextObject, fixedPitch) == 160);
static_assert(offsetof(TextObject, shadowX) == 164);
static_assert(offsetof(TextObject, link) == 172);
static_assert(sizeof(TextObject) == 188);

// One queued string. The text is the platform's standard wide string, owned by the node.
struct TextNode {
  be<float> anchorX, anchorY;  // +0
  be<float> offsetX, offsetY;  // +8
  be<float> scaleX, scaleY;    // +16
  be<float> colour[4];         // +24
  stl::WString text;           // +40 (length +56, capacity +60; its word at +64 is unused)
  be<uint32_t> flags;          // +68
};
static_assert(offsetof(TextNode, colour) == 24);
static_assert(offsetof(TextNode, text) == 40);
static_assert(offsetof(TextNode, flags) == 68);
static_assert(sizeof(TextNode) == 72);

inline constexpr GuestAddr kShadowColour = 0x8297C068;
inline constexpr uint32_t kTextLayer = 15;
inline constexpr uint32_t kTextNodeText = offsetof(TextNode, text);

// Layout flags of a queued string.
inline constexpr uint32_t kTextAlignRight = 1;
inline constexpr uint32_t kTextAlignCentre = 2;
inline constexpr uint32_t kTextCentreVertically = 4;

QF_ROUTINE(0x82418408, void, TextObjectConstruct, GuestAddr object);
QF_ROUTINE(0x82418540, void, TextObjectDestruct, GuestAddr object);
void TextObjectInitDisplayRect(Guest g, GuestAddr object);
QF_ROUTINE(0x82418818, void, TextObjectDrawString, GuestAddr object, GuestAddr position,
           GuestAddr colour, GuestAddr text, uint32_t flags);
// The draw slot: draws every queued string and empties the queue.
void TextObjectDraw(Guest g, GuestAddr object);
QF_ROUTINE(0x82416C90, void, RegisterQuadListIfAny, GuestAddr object);
// The object's FontRecord, or 0 when its font index is out of range or the font is missing.
QF_ROUTINE(0x82416BD0, GuestAddr, TextObjectGetFont, GuestAddr object);
QF_ROUTINE(0x82417310, float, GetTextWidth, GuestAddr object, GuestAddr text);
QF_ROUTINE(0x82417340, float, FontGetLineHeight, GuestAddr object);
// The text (or 0) comes second, in r4; the limit and the scale in f1 and f2.
QF_ROUTINE(0x82417360, float, TextSetScaleAndMeasure, GuestAddr object, GuestAddr text,
           float max_width, float scale);

// Layout (text_layout.cpp). Measure always writes both results; without a font both are zero.
void TextObjectMeasure(Guest g, GuestAddr object, GuestAddr text, GuestAddr width, GuestAddr height,
                       bool stop_at_line_feed);
// Host form of the measurement.
struct TextSize {
  float width, height;
};
TextSize MeasureText(Guest g, GuestAddr object, GuestAddr text, bool stop_at_line_feed);
void TextObjectEmitGlyphQuads(Guest g, GuestAddr object, float x, float y, GuestAddr colour,
                              GuestAddr text, uint32_t flags);

// Render states (text_render_states.cpp). The pair nests: only the outermost call does the work.
void SetQuadRenderStates(Guest g, GuestAddr object);
void SetTextRenderStates(Guest g, GuestAddr object);

// The text object's class: the image's table names the draw routine in its slot 0.
inline constexpr rex::SlotRow kTextObjectSlots[] = {
    QF_SLOT(TextObject::kSlotDraw, TextObjectDraw),
};
inline constexpr rex::ClassTable kTextObjectClass{
    .name = "TextObject", .image = TextObject::kVTable, .rows = kTextObjectSlots};

}  // namespace qf
