/*
 * Keeps a queue of strings inside each text object and draws them later in one go. Drawing a
 * string only copies its text, position, scale and colours into nodes of a growable guest array;
 * the draw step then feeds the nodes in order to the glyph quad writer and empties the queue. An
 * object must therefore be registered for drawing after its strings are queued, and each string
 * must be queued again for the next draw. The measuring helpers work from the object's current
 * font and scale, not from queued nodes.
 */
#include "quillfang_pch.h"

#include <cmath>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/runtime.h"

namespace qf {
namespace {

using rex::ppc::DivS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint32_t kNodeSize = sizeof(TextNode);

// Appends a node and answers its address, or 0 when the array cannot grow (the string is then
// not queued; the game would have raised the library's allocation error here).
GuestAddr AppendNode(Guest g, GuestAddr object) {
  auto& t = g.ref<TextObject>(object);
  GuestAddr begin = t.nodesBegin, end = t.nodesEnd, cap = t.nodesCapacity;
  if (end == cap) {
    uint32_t count = (end - begin) / kNodeSize;
    uint32_t capacity = (cap - begin) / kNodeSize;
    // Grows by half, but always by at least one node: capacities run 0, 1, 2, 3, 4, 6, 9. The
    // minimum matters because half of 0 or 1 adds nothing.
    uint32_t grown = capacity + capacity / 2;
    if (grown < count + 1) grown = count + 1;
    GuestAddr storage = crt::OperatorNew(g, grown * kNodeSize);
    // The object's pointers are still untouched here, so the strings already queued survive a
    // failed growth.
    if (!storage) {
      REX_LOG_COUNTED(rex::TextLog(), error, "no memory for queued text; the string is dropped");
      return 0;
    }
    // Nodes move as bytes: an inline text moves with its node, a heap text keeps its block.
    if (count) GuestMemmove(g.base, storage, begin, count * kNodeSize);
    // Only the block is freed. The strings in it are not destructed, because their heap texts now
    // belong to the moved nodes.
    if (begin) crt::OperatorDelete(g, begin);
    begin = storage;
    end = storage + count * kNodeSize;
    t.nodesBegin = begin;
    t.nodesCapacity = storage + grown * kNodeSize;
  }
  // The slot counts as used before it is filled, so the caller must construct its string at once;
  // DestroyNodes would otherwise destruct raw memory.
  t.nodesEnd = end + kNodeSize;
  return end;
}

// Fills one node with a private copy of the text, so the caller may clear or reuse its string
// straight away.
void QueueNode(Guest g, GuestAddr object, GuestAddr position, float ox, float oy,
               const float colour[4], GuestAddr text, uint32_t length, uint32_t flags) {
  // Appending may move the whole array, so the node reference is taken only afterwards and no node
  // address may be kept across another append.
  GuestAddr at = AppendNode(g, object);
  if (!at) return;
  const auto& t = g.ref<TextObject>(object);
  auto& n = g.ref<TextNode>(at);
  const auto& anchor = g.ref<Vec2>(position);
  n.anchorX = anchor.x.get();
  n.anchorY = anchor.y.get();
  n.offsetX = ox;
  n.offsetY = oy;
  // The scale is captured at queue time, which lets strings of different scales share one object.
  n.scaleX = t.scaleX.get();
  n.scaleY = t.scaleY.get();
  for (int i = 0; i < 4; ++i) n.colour[i] = colour[i];
  n.text.spare = 0u;
  n.flags = flags;
  stl::WString::Construct(g, at + kTextNodeText);
  if (length && !stl::WString::Assign(g, at + kTextNodeText, text, length)) {
    REX_LOG_COUNTED(rex::TextLog(), error, "no memory for a queued text; it draws nothing");
  }
}

// Destructs the strings but keeps the storage, so later strings reuse the array without
// allocating.
void DestroyNodes(Guest g, GuestAddr object) {
  auto& t = g.ref<TextObject>(object);
  for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += kNodeSize) {
    stl::WString::Destruct(g, n + kTextNodeText);
  }
  t.nodesEnd = t.nodesBegin.get();
}

}  // namespace

// Takes the display size from the first two words of the video mode and derives the text origin by
// multiplying that size with the low coordinate constant.
void TextObjectInitDisplayRect(Guest g, GuestAddr object) {
  rex::GuestStackFrame frame(g, sizeof(d3d::VideoMode));
  d3d::XGetVideoMode(g, frame.addr());
  float w = float(g.u32(frame.addr())), h = float(g.u32(frame.addr() + 4));
  float z = g.f32(addr::kCoordLow);
  auto& t = g.ref<TextObject>(object);
  t.originX = MulS(w, z);
  t.originY = MulS(h, z);
  t.displayWidth = w;
  t.displayHeight = h;
}

// Expects raw memory: the clear leaves the node pointers at zero, so the first append sees end
// equal to capacity and allocates. Anything the object owned before would be lost, not released.
void TextObjectConstruct(Guest g, GuestAddr object) {
  GuestMemset(g.base, object, 0, sizeof(TextObject));
  auto& t = g.ref<TextObject>(object);
  float one = g.f32(addr::kCoordHigh);
  t.vtable = TextObject::kVTable;
  // The pairs and the origin block take the default coordinate before their own values.
  SetVec2Default(g, AddrOf(object, &TextObject::scaleX));
  SetVec2Default(g, AddrOf(object, &TextObject::penX));
  SetVec2Default(g, AddrOf(object, &TextObject::offsetX));
  SetVec4Default(g, AddrOf(object, &TextObject::originX));
  SetVec2Default(g, AddrOf(object, &TextObject::shadowX));
  t.layer = kTextLayer;
  t.scaleX = one;
  t.scaleY = one;
  t.slant = g.ref<be<float>>(addr::kCoordLow);  // the constant's word, copied as it is
  t.rotate = 0;
  // The layout uses this cosine and sine only when rotate is set, which it is not by default.
  double angle = g.load<double>(addr::kResetDouble);
  t.rotCos = float(std::cos(angle));
  t.rotSin = float(std::sin(angle));
  float z = g.f32(addr::kCoordLow);
  t.penX = z;
  t.penY = z;
  t.offsetX = z;
  t.offsetY = z;
  TextObjectInitDisplayRect(g, object);
  t.saveStates = 0;
  t.nesting = 0u;
  t.font = 0u;
  t.fixedPitch = 0;
  t.shadow = 1;
  t.outline = 0;
  t.shadowX = one;
  t.shadowY = one;
}

void TextObjectDestruct(Guest g, GuestAddr object) {
  LeaveDrawLists(g, object);
  auto& t = g.ref<TextObject>(object);
  t.vtable = TextObject::kVTable;
  // Unlinks the object from its ordered list. A missing neighbour means the object stood at that
  // end, so the list head's first or last is updated instead. Clearing link.list marks it as
  // unlinked.
  if (GuestAddr list = t.link.list) {
    GuestAddr prev = t.link.prev, next = t.link.next;
    if (prev) {
      g.ref<ListNode>(prev).next = next;
    } else {
      g.ref<OrderedListHead>(list).first = next;
    }
    if (next) {
      g.ref<ListNode>(next).prev = prev;
    } else {
      g.ref<OrderedListHead>(list).last = prev;
    }
    t.link.list = 0u;
  }
  // The strings may own heap blocks, so they must be destructed while the node storage still
  // exists.
  DestroyNodes(g, object);
  if (GuestAddr storage = t.nodesBegin) crt::OperatorDelete(g, storage);
  t.nodesBegin = 0u;
  t.nodesEnd = 0u;
  t.nodesCapacity = 0u;
}

// Queues the string and draws nothing yet. One call adds up to six nodes: a shadow, four outline
// copies and the text itself. Nodes are drawn in queue order, so the text comes last and lies over
// the others. A null text queues empty nodes, which the layout skips.
void TextObjectDrawString(Guest g, GuestAddr object, GuestAddr position, GuestAddr colour,
                          GuestAddr text, uint32_t flags) {
  const auto& t = g.ref<TextObject>(object);
  uint32_t length = text ? crt::Wcslen(g, text) : 0;
  const Vec4& in = g.ref<Vec4>(colour);
  float c[4] = {in.r, in.g, in.b, in.a};
  float a = c[3];
  if (t.shadow) {
    const Vec4& shadow = g.ref<Vec4>(kShadowColour);
    // The shadow takes the text's alpha, so both fade together.
    float s[4] = {shadow.r, shadow.g, shadow.b, a};
    QueueNode(g, object, position, t.shadowX, t.shadowY, s, text, length, flags);
  }
  if (t.outline) {
    float c1 = g.f32(addr::kCoordHigh), c2 = g.f32(addr::kFloat8200F544);
    float c3 = g.f32(addr::kMinusOne);
    // The grey shrinks as the text's alpha rises and reaches zero when alpha equals c1, while the
    // outline's own alpha grows with it.
    float grey = MulS(SubS(c1, a), c2);
    float o[4] = {grey, grey, grey, MulS(c2, a)};
    for (int i = 0; i < 4; ++i) {
      // The index picks the four diagonal offsets: 0 gives (c1, c3), 1 gives (c1, c1), 2 gives
      // (c3, c3) and 3 gives (c3, c1).
      QueueNode(g, object, position, i < 2 ? c1 : c3, (i & 1) ? c1 : c3, o, text, length, flags);
    }
  }
  float z = g.f32(addr::kCoordLow);
  QueueNode(g, object, position, z, z, c, text, length, flags);
}

void TextObjectDraw(Guest g, GuestAddr object) {
  SetQuadRenderStates(g, object);
  auto& t = g.ref<TextObject>(object);
  // The layout reads scale and offset from the object, so each node's values are copied in below.
  // The caller's scale is put back afterwards; the offset keeps the last node's value.
  float keep_x = t.scaleX, keep_y = t.scaleY;
  for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += kNodeSize) {
    const auto& node = g.ref<TextNode>(n);
    t.scaleX = node.scaleX.get();
    t.scaleY = node.scaleY.get();
    t.offsetX = node.offsetX.get();
    t.offsetY = node.offsetY.get();
    // n + 24 is handed over as the colour's address, so it must match the place of the colour
    // field in TextNode.
    TextObjectEmitGlyphQuads(g, object, node.anchorX, node.anchorY, n + 24,
                             stl::WString::Data(g, n + kTextNodeText), node.flags);
  }
  t.scaleX = keep_x;
  t.scaleY = keep_y;
  SetTextRenderStates(g, object);
  // Emptied only after the loop, since the layout reads the texts directly from the nodes.
  DestroyNodes(g, object);
}

void RegisterQuadListIfAny(Guest g, GuestAddr object) {
  const auto& t = g.ref<TextObject>(object);
  if (t.nodesEnd != t.nodesBegin) RegisterDrawable(g, object);
}

GuestAddr TextObjectGetFont(Guest g, GuestAddr object) {
  return FontTableEntry(g, g.ref<TextObject>(object).font);
}

// Measures past line feeds, so a text of several lines answers the width of its widest line.
float GetTextWidth(Guest g, GuestAddr object, GuestAddr text) {
  return MeasureText(g, object, text, false).width;
}

// The line spacing is not scaled; a caller that needs the drawn height multiplies by scaleY, as
// PlacePanel does. Without a font the low coordinate constant is answered.
float FontGetLineHeight(Guest g, GuestAddr object) {
  GuestAddr font = TextObjectGetFont(g, object);
  return font ? g.ref<FontRecord>(font).lineSpacing.get() : g.f32(addr::kCoordLow);
}

// Stores scale as the horizontal scale and answers the one that would fit max_width, without
// storing that answer. With scale 1, a width of 200 and a limit of 150 the answer is 0.75, which
// the caller has to apply. The vertical scale is untouched.
float TextSetScaleAndMeasure(Guest g, GuestAddr object, GuestAddr text, float max_width,
                             float scale) {
  auto& t = g.ref<TextObject>(object);
  t.scaleX = scale;
  if (!text) return scale;
  float width = float(std::ceil(double(MeasureText(g, object, text, false).width)));
  float sx = t.scaleX;
  if (width <= max_width) return sx;
  return MulS(sx, DivS(max_width, width));
}

}  // namespace qf
