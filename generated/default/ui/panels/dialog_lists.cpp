/*
 * Fills menus with the lines of an id map, from one constant record per dialog. A DialogList says
 * whether old entries go first, where spacers stand, how the lines are coloured and what follows
 * them; BuildDialogList carries it out, and the public builders merely pick a record. One WorkItem
 * is changed and appended over and over, so its kind, colour and alignment carry on to the next
 * entry until they are set again. The layout is rebuilt after the last entry, except for the
 * waiting list, which returns before it.
 */
#include "quillfang_pch.h"

#include "ui/panels/dialog_lists.h"

#include <algorithm>

#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/flow/system_flow.h"
#include "core/image_constants.h"
#include "core/session/session_listener.h"
#include "core/system/session_request.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/panels/message_panel.h"

namespace qf {

namespace {

// With five lines, kBeforeLine1 puts a spacer before index 1, and kAlsoLastLine before 1 and 4.
// With two lines both places are index 1 and one spacer results; a single line is itself the last,
// so kAlsoLastLine puts the spacer above it.
enum class Spacers : uint8_t {
  kNone,          // no spacer among the lines
  kBeforeLine1,   // one before line 1
  kAlsoLastLine,  // one before line 1 and one before the last line (one when they meet)
};
enum class Tail : uint8_t {
  kNothing,
  kChoices,
  kServiceLine,
  kSenderThenChoices,  // a spacer, the panel's sender name, a spacer and the choices
  kWaitingMarks,       // the waiting line: one mark per 30 frames of the list's counter
};
// The red, green and blue of the lines: from the full and the dim level.
enum class LineColour : uint8_t { kFullDimDim, kDimDimFull, kFull };

struct DialogList {
  size_t getter;  // the row of its text getter (bank 4)
  GuestAddr descriptor;
  // False means that a second run on the same menu adds the entries again below the first ones.
  bool clearsFirst;
  Spacers spacers;
  Tail tail;
  bool layer12;  // after the layout: draw layer 12 and the image's frame alpha
  LineColour lines = LineColour::kFullDimDim;
};
constexpr DialogList List(int16_t map, GuestAddr descriptor, bool clears, Spacers spacers,
                          Tail tail = Tail::kNothing, bool layer12 = false) {
  return {dialog::TextGetterRow(4, map), descriptor, clears, spacers, tail, layer12};
}
// The notice pages and the two-choice dialogs: lines, a spacer, the two choices.
constexpr DialogList Notice(int16_t map, GuestAddr descriptor, LineColour lines,
                            Tail tail = Tail::kChoices, bool clears = false) {
  return {dialog::TextGetterRow(4, map), descriptor, clears, Spacers::kNone, tail, false, lines};
}
using enum Spacers;
constexpr DialogList kTableA = List(6, 0x8205A940, false, kBeforeLine1);
constexpr DialogList kTableD = List(7, 0x8205A954, true, kAlsoLastLine, Tail::kChoices);
constexpr DialogList kTableE = List(8, 0x8205A964, false, kBeforeLine1);
constexpr DialogList kTableF = List(14, 0x8205A9B0, true, kBeforeLine1, Tail::kNothing, true);
constexpr DialogList kTableB = List(16, 0x8205A9D8, true, kBeforeLine1);
constexpr DialogList kTableC = List(17, 0x8205A9E8, true, kAlsoLastLine, Tail::kChoices);
constexpr DialogList kTableG = List(18, 0x8205A9F4, false, kBeforeLine1);
constexpr DialogList kTableH = List(19, 0x8205AA08, false, kBeforeLine1, Tail::kChoices);
constexpr DialogList kTableI = List(20, 0x8205AA18, false, kBeforeLine1);
constexpr DialogList kTableJ = List(21, 0x8205AA24, true, kNone, Tail::kServiceLine);
constexpr DialogList kTableK = List(22, 0x8205AA30, true, kNone);
constexpr DialogList kSessionMenuA = Notice(70, 0x8205ACFC, LineColour::kDimDimFull);
constexpr DialogList kSessionMenuB = Notice(88, 0x8205ADE8, LineColour::kFullDimDim);
constexpr DialogList kSessionMenuC = Notice(87, 0x8205ADD8, LineColour::kFullDimDim);
constexpr DialogList kTintedDialog = Notice(75, 0x8205AD3C, LineColour::kFullDimDim);
constexpr DialogList kPlainDialog = Notice(76, 0x8205AD48, LineColour::kFull);
constexpr DialogList kMessagePanel =
    Notice(77, 0x8205AD54, LineColour::kFullDimDim, Tail::kSenderThenChoices, true);
constexpr DialogList kWaitingList =
    Notice(58, 0x8205AC6C, LineColour::kFull, Tail::kWaitingMarks, true);
constexpr int32_t kFramesPerMark = 30;
// Each list's descriptor is the id map record its getter reads.
constexpr bool ReadsItsDescriptor(const DialogList& l) {
  return text_getters::kTextGetters[l.getter].record == l.descriptor;
}
// The count comes from the descriptor and the texts from the getter, so a mismatch would run one
// map's count over another map's lines. The check is written out list by list: a new list has to
// be added here.
static_assert(ReadsItsDescriptor(kTableA) && ReadsItsDescriptor(kTableB) &&
              ReadsItsDescriptor(kTableC) && ReadsItsDescriptor(kTableD) &&
              ReadsItsDescriptor(kTableE) && ReadsItsDescriptor(kTableF) &&
              ReadsItsDescriptor(kTableG) && ReadsItsDescriptor(kTableH) &&
              ReadsItsDescriptor(kTableI) && ReadsItsDescriptor(kTableJ) &&
              ReadsItsDescriptor(kTableK) && ReadsItsDescriptor(kSessionMenuA) &&
              ReadsItsDescriptor(kSessionMenuB) && ReadsItsDescriptor(kSessionMenuC) &&
              ReadsItsDescriptor(kTintedDialog) && ReadsItsDescriptor(kPlainDialog) &&
              ReadsItsDescriptor(kMessagePanel) && ReadsItsDescriptor(kWaitingList));

constexpr size_t kChoiceTexts = dialog::TextGetterRow(0, 32);
// A count from the image bounds the line loop: at most this many lines in one build.
constexpr int32_t kMaxLines = 10000;
constexpr uint32_t kDrawLayer12 = 12;

void RemoveItems(Guest g, GuestAddr menu) {
  auto& items = g.ref<MenuWidget>(menu).items;
  // Entries lie side by side between first and last. Their strings are destroyed one entry at a
  // time before last moves back; resetting last alone would lose track of the strings they own.
  for (GuestAddr item = items.first; item < items.last; item += sizeof(TextItem)) {
    DestroyTextItemStrings(g, item);
  }
  // Just the end moves; the array itself is not released here.
  items.last = items.first.get();
}

// `menu` has to be a MessagePanel for kSenderThenChoices and a WaitingList for kWaitingMarks,
// because those tails read fields of these classes. A map without lines still gets its tail.
void BuildDialogList(Guest g, GuestAddr menu, const DialogList& list) {
  if (list.clearsFirst) RemoveItems(g, menu);
  WorkItem item(g);
  float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  item.Align(kTextItemCentre);
  if (list.lines == LineColour::kFullDimDim) item.Rgb(full, dim, dim);
  if (list.lines == LineColour::kDimDimFull) item.Rgb(dim, dim, full);
  if (list.lines == LineColour::kFull) item.Rgb(full, full, full);
  int32_t n = g.ref<TextMapRecord>(list.descriptor).count;
  if (n > kMaxLines) {
    // Builders may run again and again, so the warning is logged once per run of the program.
    static rex::OnceFlag once;
    if (once.First()) {
      rex::UiLog().warn("the id map at 0x{:08X} counts {} lines; {} are built", list.descriptor, n,
                        kMaxLines);
    }
    n = kMaxLines;
  }
  for (int32_t i = 0; i < n; ++i) {
    bool spacer = list.spacers != kNone && i == 1;
    if (list.spacers == kAlsoLastLine && i == n - 1) spacer = true;
    if (spacer) {
      item.Kind(kTextItemSpacer);
      item.AppendTo(menu);
    }
    // Set anew in each pass, because a spacer before the line has changed the item's kind.
    item.Kind(kTextItemPlain);
    item.SetText(LookupText(g, text_getters::kTextGetters[list.getter], i));
    item.AppendTo(menu);
  }
  if (list.tail == Tail::kWaitingMarks) {
    // Laid out once by the list's set-up: the entries never change in number or kind.
    item.Kind(kTextItemPlain);
    item.SetText(kStorageItemName);
    // Whole marks: a counter of 95 gives 3, 239 gives 7, and the 240 of the set-up gives 8, one
    // more than the running counter reaches.
    int32_t marks = g.ref<WaitingList>(menu).counter / kFramesPerMark;
    for (int32_t i = 0; i < marks; ++i) item.AddText(addr::kOverlayDots);
    item.AppendTo(menu);
    return;
  }
  // One spacer parts the lines from whatever the tail adds; a list without a tail ends at its last
  // line.
  if (list.tail != Tail::kNothing) {
    item.Kind(kTextItemSpacer);
    item.AppendTo(menu);
  }
  if (list.tail == Tail::kSenderThenChoices) {
    // A sender without a name shows the image's stand-in, which the panel then keeps.
    GuestAddr name = AddrOf(menu, &MessagePanel::senderName);
    if (stl::WString::Length(g, name) == 0) stl::WString::AssignText(g, name, kLegendTrailer);
    item.Kind(kTextItemPlain);
    item.SetText(stl::WString::Data(g, name));
    item.AppendTo(menu);
    item.Kind(kTextItemSpacer);
    item.AppendTo(menu);
  }
  if (list.tail == Tail::kChoices || list.tail == Tail::kSenderThenChoices) {
    item.Kind(kTextItemSelectable);
    // Back to the full level: without this the choices would keep the tint of the lines above.
    item.Rgb(full, full, full);
    // The two choices come from map 32 of bank 0 for whichever list asks, so a text changed there
    // shows in all the dialogs with choices.
    for (int32_t j = 0; j < 2; ++j) {
      item.SetText(LookupText(g, text_getters::kTextGetters[kChoiceTexts], j));
      item.AppendTo(menu);
    }
  } else if (list.tail == Tail::kServiceLine) {
    item.Kind(kTextItemPlain);
    item.SetText(ui::kServiceLineLead);
    // item.text() hands the item's own string to the formatter, between the lead text and the
    // closing one, so the three calls must keep this order.
    FormatNatTypeText(g, GetNatType(g), item.text(), 0, 0);
    item.AddText(kSettingsClose);
    item.AppendTo(menu);
  }
  ListWidgetRebuildLayout(g, menu);
  if (list.layer12) {
    // Called through the table, so that the menu class's own version runs and takes the cursor
    // parts along; setting the widget's layer alone would leave them behind.
    rex::CallVirtual<void>(g, menu, Widget::kSlotSetDrawLayer, kDrawLayer12);
    g.ref<Widget>(menu).baseAlpha = g.f32(addr::kFloat8200F544);
  }
}

void SetHudMasks(Guest g, GuestAddr menu) {
  auto& w = g.ref<Widget>(menu);
  // Both masks are replaced, not added to, so buttons set earlier no longer count.
  w.acceptMask = kHudAcceptMask;
  w.altBackMask = kHudAltBackMask;
}

}  // namespace

void PanelBuildItemsFromTableA(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableA);
}
void PanelBuildItemsFromTableB(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableB);
}
void PanelBuildItemsFromTableC(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableC);
}
void PanelBuildItemsFromTableD(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableD);
}
void PanelBuildItemsFromTableE(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableE);
}
void PanelBuildItemsFromTableF(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableF);
}
void PanelBuildItemsFromTableG(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableG);
}
void PanelBuildItemsFromTableH(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableH);
}
void PanelBuildItemsFromTableI(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableI);
}
void PanelBuildItemsFromTableJ(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableJ);
}
void PanelBuildItemsFromTableK(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTableK);
}

void BuildSessionMenuItemsA(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kSessionMenuA);
}
void BuildSessionMenuItemsB(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kSessionMenuB);
}
void BuildSessionMenuItemsC(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kSessionMenuC);
}
void BuildTintedDialogItems(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kTintedDialog);
}
void BuildPlainDialogItems(Guest g, GuestAddr menu) {
  BuildDialogList(g, menu, kPlainDialog);
}
void MessagePanel::BuildItems(Guest g, GuestAddr panel) {
  BuildDialogList(g, panel, kMessagePanel);
}
void BuildWaitingItems(Guest g, GuestAddr list) {
  BuildDialogList(g, list, kWaitingList);
}

void HudPanelBuildItemsFromTableB(Guest g, GuestAddr menu) {
  PanelBuildItemsFromTableB(g, menu);
  SetHudMasks(g, menu);
}

void PanelBuildItemsFromTableFWithMasks(Guest g, GuestAddr menu) {
  PanelBuildItemsFromTableF(g, menu);
  SetHudMasks(g, menu);
}

}  // namespace qf
