#include "quillfang_pch.h"

#include "ui/panels/dialog_lists.h"

#include <algorithm>

#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/flow/system_flow.h"
#include "core/session/session_listener.h"
#include "generated/default/core/image_constants.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "ui/menus/list_builders.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_items.h"

namespace qf {

namespace {

enum class Spacers : uint8_t {
  kNone,          // no spacer among the lines
  kBeforeLine1,   // one before line 1
  kAlsoLastLine,  // one before line 1 and one before the last line (one when they meet)
};
enum class Tail : uint8_t { kNothing, kChoices, kServiceLine };

struct DialogList {
  size_t getter;  // the row of its text getter (bank 4)
  GuestAddr descriptor;
  bool clearsFirst;
  Spacers spacers;
  Tail tail;
  bool layer12;  // after the layout: draw layer 12 and the image's frame alpha
};
constexpr DialogList List(int16_t map, GuestAddr descriptor, bool clears, Spacers spacers,
                          Tail tail = Tail::kNothing, bool layer12 = false) {
  return {dialog::TextGetterRow(4, map), descriptor, clears, spacers, tail, layer12};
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
// Each list's descriptor is the id map record its getter reads.
constexpr bool ReadsItsDescriptor(const DialogList& l) {
  return text_getters::kTextGetters[l.getter].record == l.descriptor;
}
static_assert(ReadsItsDescriptor(kTableA) && ReadsItsDescriptor(kTableB) &&
              ReadsItsDescriptor(kTableC) && ReadsItsDescriptor(kTableD) &&
              ReadsItsDescriptor(kTableE) && ReadsItsDescriptor(kTableF) &&
              ReadsItsDescriptor(kTableG) && ReadsItsDescriptor(kTableH) &&
              ReadsItsDescriptor(kTableI) && ReadsItsDescriptor(kTableJ) &&
              ReadsItsDescriptor(kTableK));

constexpr size_t kChoiceTexts = dialog::TextGetterRow(0, 32);
// A count from the image bounds the line loop: at most this many lines in one build.
constexpr int32_t kMaxLines = 10000;
constexpr uint32_t kDrawLayer12 = 12;

void RemoveItems(Guest g, GuestAddr menu) {
  auto& items = g.ref<MenuWidget>(menu).items;
  for (GuestAddr item = items.first; item < items.last; item += sizeof(TextItem)) {
    DestroyTextItemStrings(g, item);
  }
  items.last = items.first.get();
}

void BuildDialogList(Guest g, GuestAddr menu, const DialogList& list) {
  if (list.clearsFirst) RemoveItems(g, menu);
  WorkItem item(g);
  float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  item.Align(kTextItemCentre);
  item.Rgb(full, dim, dim);
  int32_t n = g.ref<TextMapRecord>(list.descriptor).count;
  if (n > kMaxLines) {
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
    item.Kind(kTextItemPlain);
    item.SetText(LookupText(g, text_getters::kTextGetters[list.getter], i));
    item.AppendTo(menu);
  }
  if (list.tail != Tail::kNothing) {
    item.Kind(kTextItemSpacer);
    item.AppendTo(menu);
  }
  if (list.tail == Tail::kChoices) {
    item.Kind(kTextItemSelectable);
    item.Rgb(full, full, full);
    for (int32_t j = 0; j < 2; ++j) {
      item.SetText(LookupText(g, text_getters::kTextGetters[kChoiceTexts], j));
      item.AppendTo(menu);
    }
  } else if (list.tail == Tail::kServiceLine) {
    item.Kind(kTextItemPlain);
    item.SetText(ui::kServiceLineLead);
    FormatNatTypeText(g, GetNatType(g), item.text(), 0, 0);
    item.AddText(kSettingsClose);
    item.AppendTo(menu);
  }
  ListWidgetRebuildLayout(g, menu);
  if (list.layer12) {
    rex::CallVirtual<void>(g, menu, Widget::kSlotSetDrawLayer, kDrawLayer12);
    g.ref<Widget>(menu).baseAlpha = g.f32(addr::kFloat8200F544);
  }
}

void SetHudMasks(Guest g, GuestAddr menu) {
  auto& w = g.ref<Widget>(menu);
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

void HudPanelBuildItemsFromTableB(Guest g, GuestAddr menu) {
  PanelBuildItemsFromTableB(g, menu);
  SetHudMasks(g, menu);
}

void PanelBuildItemsFromTableFWithMasks(Guest g, GuestAddr menu) {
  PanelBuildItemsFromTableF(g, menu);
  SetHudMasks(g, menu);
}

}  // namespace qf
