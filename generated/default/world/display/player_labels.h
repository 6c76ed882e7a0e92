// The player labels that effects show beside a player: the name label (DisplayObject62: the
// slot's display name on a plate) and the tag label (DisplayObject63: a text by index, a text by
// slot and the display name side by side on a plate). Both rebuild every frame in their slot 9,
// as glyph strings in display mode 1 and as queued texts in the others, and register their
// text holders; the owner registers the label itself.
#pragma once

#include <cstdint>

#include "core/drawing/render_states.h"
#include "core/text/text_object.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "world/display/display_object.h"
#include "world/display/glyph_strings.h"

namespace qf {

// The plates behind the labels: 12 cells of the text quad table from record 57, by colour index.
inline constexpr GuestAddr kLabelPlateCells = kTextQuadTable + sizeof(SpriteCell) * 57;
static_assert(kLabelPlateCells == 0x829AF3B8);
inline constexpr int32_t kLabelPlates = 12;

struct DisplayObject62 {
  DisplayObject base;
  SpriteVertex rect[3];    // +160: the plate (a list of capacity 1)
  be<int32_t> count;       // +208
  be<int32_t> slot;        // +212: negative for none
  be<int32_t> plate;       // +216: clamped to 0 .. 11
  TextObject textA;        // +220: the name
  TextObject textB;        // +408
  DisplayObject60 glyphs;  // +596

  QF_STATIC_ROUTINE(0x82488830, void, BuildNameLabel, GuestAddr object);
};
static_assert(offsetof(DisplayObject62, count) == 208);
static_assert(offsetof(DisplayObject62, textA) == 220);
static_assert(offsetof(DisplayObject62, textB) == 408);
static_assert(offsetof(DisplayObject62, glyphs) == 596);
static_assert(sizeof(DisplayObject62) == 776);

// The tag label's two table texts, twins: the index word they read and their table.
struct TablePartRow {
  GuestAddr address;
  uint16_t indexAt;
  GuestAddr texts;
};
inline constexpr TablePartRow kTableParts[] = {
    {0x82488AD0, 220, 0x82912500},  // DrawTablePartA: first_text
    {0x82488C78, 212, 0x82912530},  // DrawTablePartB: slot
};
float RunTablePart(Guest g, GuestAddr object, GuestAddr pen, const TablePartRow& row);
template <const auto& Rows, size_t I>
struct TablePart {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static float Run(Guest g, GuestAddr object, GuestAddr pen) {
    return RunTablePart(g, object, pen, Rows[I]);
  }
};

struct DisplayObject63 {
  DisplayObject base;
  SpriteVertex rect[3];    // +160
  be<int32_t> count;       // +208
  be<int32_t> slot;        // +212: negative for none; also the second text's index
  be<int32_t> plate;       // +216
  be<int32_t> firstText;   // +220: clamped to 0 .. 11
  TextObject textA;        // +224: the name
  TextObject textB;        // +412: the two table texts
  DisplayObject60 glyphs;  // +600

  QF_STATIC_ROUTINE(0x82488FE0, void, BuildTagLabel, GuestAddr object);
  // The table texts at the pen (a Vec2): each answers its fixed width and moves the pen by it.
  QF_STATIC_ROW_ROUTINE(DrawTablePartA, TablePart, kTableParts, 0);
  QF_STATIC_ROW_ROUTINE(DrawTablePartB, TablePart, kTableParts, 1);
  // The display name at the pen, when the slot's label is shown; answers its width (the default
  // float without a name). The pen stays.
  QF_STATIC_ROUTINE(0x82488E20, float, DrawNamePart, GuestAddr object, GuestAddr pen);
};
static_assert(offsetof(DisplayObject63, firstText) == 220);
static_assert(offsetof(DisplayObject63, textA) == 224);
static_assert(offsetof(DisplayObject63, textB) == 412);
static_assert(offsetof(DisplayObject63, glyphs) == 600);
static_assert(sizeof(DisplayObject63) == 780);
static_assert(kTableParts[0].indexAt == offsetof(DisplayObject63, firstText) &&
              kTableParts[1].indexAt == offsetof(DisplayObject63, slot));
// Each table holds 12 addresses of wide texts; the second follows the first.
static_assert(kTableParts[1].texts == kTableParts[0].texts + 4 * kLabelPlates);

// Whether player `slot`'s label is shown: the slot has a pad; in session state 6 its user is
// known to the session (and, for the local form, in the local mask); its fighter, if any, takes
// its input from source 1. Slots outside 0 .. 11 are not shown. r3 is not read.
struct SlotLabelTestRow {
  GuestAddr address;
  bool local;  // also requires the user's bit in the local mask in state 6
};
inline constexpr SlotLabelTestRow kSlotLabelTests[] = {
    {0x82485588, false},  // IsSlotLabelShown
    {0x824854C8, true},   // IsSlotLabelShownLocal
};
uint32_t RunSlotLabelTest(Guest g, int32_t slot, const SlotLabelTestRow& row);
template <const auto& Rows, size_t I>
struct SlotLabelTest {
  static constexpr GuestAddr kAddress = Rows[I].address;
  static uint32_t Run(Guest g, GuestAddr /*unused*/, int32_t slot) {
    return RunSlotLabelTest(g, slot, Rows[I]);
  }
};
QF_ROW_ROUTINE(IsSlotLabelShown, SlotLabelTest, kSlotLabelTests, 0);
QF_ROW_ROUTINE(IsSlotLabelShownLocal, SlotLabelTest, kSlotLabelTests, 1);

}  // namespace qf
