// The fighter status table's draw: the status record of the slot's live fighter (or the record
// saved in the progress), copied locally, then its thirteen rows with their values right of the
// labels. It changes no game state. Main thread, inside the owner's draw.
#include "quillfang_pch.h"

#include "core/composition/composition_area.h"
#include "core/flow/dialog_text.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/widgets/widget_constants.h"
#include "world/display/status_plate.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"

namespace qf {

using dialog::LocalWString;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

// Draws a fighter's status as rows of labels and values. Draw has FillRecord gather the figures
// into a record on the guest stack, from either the live fighter or the saved progress, and stops
// if there is none. It then walks the menu's items downwards, writes the name into row 0, and has
// ValueText format the figure for each later row that has a label. Labels go through the primary
// text object and values through the secondary one, and both are registered once the header is
// drawn.
constexpr uint32_t kSavedRecords = 3;
// A live fighter of kind 7 is shown under name 2, and FillRecord gives it default bytes in
// `bonusB`.
constexpr uint8_t kDefaultedKind = 7, kDefaultedKindName = 2;
constexpr uint32_t kTopLevel = 200;
// The rows that a gap of the line step times the image's spacer fraction precedes.
constexpr bool GapBefore(uint32_t r) {
  // The gaps split the table into the groups 0, 1, 2 to 3, 4 to 9, 10, and 11 to 12.
  return r == 1 || r == 2 || r == 4 || r == 10 || r == 11;
}

// Fills the local record of slot `k`; false when the slot (or saved record) is empty.
bool FillRecord(Guest g, const SlotImagePanel& panel, uint32_t k, GuestAddr local, int32_t& name) {
  auto& rec = g.ref<SlotRecord>(local);
  if (panel.useLiveFighter == 0) {
    if (k >= kSavedRecords) return false;
    const ProgressTail& tail = ProgressDataView(g).tail;
    // Read as a signed byte, so a stored 0xFF is -1 and marks the slot as empty.
    int32_t kind = int8_t(tail.slotEntries[k]);
    if (kind < 0) return false;
    rec = tail.records[k];
    // Only the local copy is changed: a saved fighter is shown with both gauges full, so a maximum
    // of 120 prints with a current value of 120.
    rec.gaugeA = rec.gaugeAMax.get();
    rec.gaugeB = rec.gaugeBMax.get();
    name = kind;
    return true;
  }
  // The bound is tested first, since the second half indexes the array with `k`.
  if (k >= std::size(GameStateView(g).slotEntries) || GameStateView(g).slotEntries[k] < 0) {
    return false;
  }
  GuestAddr fighter = SlotFighter(g, k);
  if (!fighter) return false;
  const auto& object = g.ref<GameObject>(fighter);
  const ActorRecord& a = object.actor;
  uint8_t kind = object.body.kind;
  name = kind == kDefaultedKind ? kDefaultedKindName : kind;
  rec.experience = uint32_t(int32_t(a.experience));
  // The gauges keep their 16 bits when stored unsigned, and ValueText reads them back as signed:
  // -5 is held as 65531 and prints as -5 again.
  rec.gaugeA = uint16_t(int16_t(a.gaugeA));
  rec.gaugeAMax = uint16_t(int16_t(a.gaugeAMax));
  rec.gaugeB = uint16_t(int16_t(a.gaugeB));
  rec.gaugeBMax = uint16_t(int16_t(a.gaugeBMax));
  rec.counter = a.carriedCounter.get();
  rec.level = a.level;
  ClearStatBytes(g, AddrOf(local, &SlotRecord::stats));
  ClearStatBytes(g, AddrOf(local, &SlotRecord::bonusA));
  ClearStatBytes(g, AddrOf(local, &SlotRecord::bonusB));
  auto& filled = g.ref<SlotRecord>(local);
  for (uint32_t i = 0; i < 6; ++i) {
    // Without a descriptor the base stats count as 0, and the whole total less `bonusB` then falls
    // to the gain.
    filled.stats[i] =
        a.descriptor ? uint8_t(g.ref<FighterKindRecord>(a.descriptor).baseStats[i]) : uint8_t(0);
  }
  // Has to come before the loop below, which subtracts `bonusB`. For other kinds these bytes stay
  // at the zeros set above.
  if (kind == kDefaultedKind) SetDefaultStatBytes(g, AddrOf(local, &SlotRecord::bonusB));
  for (uint32_t i = 0; i < 6; ++i) {
    // The gain as a byte: a damaged total wraps (shown as it is).
    filled.bonusA[i] = uint8_t(a.stats[i] - filled.bonusB[i] - filled.stats[i]);
  }
  return true;
}

// The value text of row r (1 to 12) into `s`.
void ValueText(Guest g, GuestAddr s, uint32_t r, const SlotRecord& rec) {
  switch (r) {
    case 1:
      FormatWideString(g, s, kGroupedNumberFormat, int32_t(rec.level));
      return;
    case 2:
      FormatWideString(g, s, ui::kStatusPairFormat, int32_t(int16_t(rec.gaugeA.get())),
                       int32_t(int16_t(rec.gaugeAMax.get())));
      return;
    case 3:
      FormatWideString(g, s, ui::kStatusPairFormat, int32_t(int16_t(rec.gaugeB.get())),
                       int32_t(int16_t(rec.gaugeBMax.get())));
      return;
    case 10: {
      int32_t v = int16_t(rec.counter.get());
      if (v == 0) {
        stl::WString::AppendText(g, s, ui::kStatusZeroText);
      } else {
        FormatWideString(g, s, ui::kStatusSignedFormat, v);
      }
      return;
    }
    case 11:
      FormatWideString(g, s, kGroupedNumberFormat, int32_t(uint32_t(rec.experience)));
      return;
    case 12:
      if (rec.level < kTopLevel) {
        // The threshold is 16 times the level squared: at level 10 it is 1600, so 1450 points
        // leave 150. The subtraction is unsigned, and the cast below turns an excess into a
        // negative number, 1700 points giving -100.
        uint32_t need = 16u * rec.level * rec.level - uint32_t(rec.experience);
        FormatWideString(g, s, kGroupedNumberFormat, int32_t(need));
      } else {
        FormatWideString(g, s, kPlateFallbackFormat);
      }
      return;
    default: {  // 4 to 9: the stats
      // Rows 4 to 9 map to stats 0 to 5. Row 0 would wrap the index, so the caller must not ask
      // for it. A base of 20, a bonus of 3 and a gain of 7 are passed on as 23 and 7.
      uint32_t i = r - 4;
      FormatWideString(g, s, ui::kStatusGainFormat, int32_t(rec.stats[i]) + rec.bonusB[i],
                       int32_t(rec.bonusA[i]));
      return;
    }
  }
}

}  // namespace

void SlotImagePanel::Draw(Guest g, GuestAddr panel) {
  const auto& p = g.ref<SlotImagePanel>(panel);
  rex::GuestStackFrame frame(g, sizeof(SlotRecord) + sizeof(Vec2) + 4);
  GuestAddr local = frame.addr(), at = frame.addr() + sizeof(SlotRecord) + 4;
  int32_t name = 0;
  // The record looked up is the one after `slotIndex`, so index 0 shows slot 1. An empty slot
  // returns before the layers, and nothing of the panel is drawn.
  if (!FillRecord(g, p, uint32_t(p.slotIndex) + 1u, local, name)) return;
  Widget::DrawLayers(g, panel);
  const Widget& w = p.menu.widget;
  // The layers above are drawn in other states too; the text waits until the widget is active.
  if (w.state.current != kWidgetActive) return;
  GuestAddr primary = AddrOf(panel, &Widget::primaryText);
  GuestAddr secondary = AddrOf(panel, &Widget::secondaryText);
  float h = FontGetLineHeight(g, primary);
  float step = AddS(MulS(h, w.primaryText.scaleY), g.f32(comp::kBlurRectNear));
  float x0 = w.position.x;
  float y = AddS(w.position.y, p.menu.rowOffset);
  float d =
      SubS(MulS(w.panelQuad.rectangle.size.x, g.f32(addr::kHalf)), g.f32(addr::kValueColumnMargin));
  const SlotRecord rec = g.ref<SlotRecord>(local);
  const uint32_t items = (p.menu.items.last - p.menu.items.first) / uint32_t(sizeof(TextItem));
  // Stops at the shorter of the two, so a menu with fewer items than rows is not read past its
  // end.
  for (uint32_t r = 0; r < kRows && r < items; ++r) {
    if (GapBefore(r)) y = AddS(y, MulS(step, g.f32(ui::kPanelAlpha)));
    GuestAddr entry = p.menu.items.first + r * uint32_t(sizeof(TextItem));
    GuestAddr label = AddrOf(entry, &TextItem::text);
    // A row with no label loses its value as well but still takes up its gap and step, so the rows
    // below keep their places.
    if (stl::WString::Length(g, label) == 0) {
      y = AddS(y, step);
      continue;
    }
    if (r == 0) {
      // A saved kind beyond the names (a damaged save) shows an empty name.
      GuestAddr kind_name = dialog::TextIdInMap<2, 0>(g, name) ? dialog::Text<2, 0>(g, name) : 0;
      if (kind_name) {
        stl::WString::AssignText(g, label, kind_name);
      } else {
        dialog::MakeEmpty(g, label);
      }
    }
    const auto& item = g.ref<TextItem>(entry);
    float offset = g.f32(addr::kCoordLow);
    uint32_t mode = 4;
    // Alignment 0 puts the label at the left edge, 1 and 2 at the middle and the right. Any other
    // value keeps the middle offset with mode 4.
    if (item.align == 0) {
      offset = -d;
    } else if (item.align == 1) {
      mode = 6;
    } else if (item.align == 2) {
      offset = d;
      mode = 5;
    }
    GuestAddr colour = AddrOf(entry, &TextItem::colour);
    Set2Floats(g, at, AddS(x0, offset), y);
    TextObjectDrawString(g, primary, at, colour, stl::WString::Data(g, label), mode);
    if (r >= 1) {
      // A new string for each row, because the zero counter's text is appended rather than
      // assigned.
      LocalWString value(g);
      ValueText(g, value.addr(), r, rec);
      if (stl::WString::Length(g, value.addr()) != 0) {
        // Values use the same right-hand offset and mode as a label of alignment 2, whatever the
        // alignment of their own label, so they line up in one column.
        Set2Floats(g, at, AddS(x0, d), y);
        TextObjectDrawString(g, secondary, at, colour, value.data(), 5);
      }
    }
    y = AddS(y, step);
  }
  float top =
      SubS(SubS(w.position.y, MulS(w.height, g.f32(addr::kHalf))), g.f32(ui::kStatusHeaderInset));
  Set2Floats(g, at, x0, top);
  // Called through the slot, so a class that overrides the header drawing gets its own version
  // here.
  rex::CallVirtual<void>(g, panel, Widget::kSlotDrawHeaderAt, at);
  RegisterQuadListIfAny(g, primary);
  RegisterQuadListIfAny(g, secondary);
}

}  // namespace qf
