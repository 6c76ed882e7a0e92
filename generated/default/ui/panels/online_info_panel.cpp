/*
 * Fills a menu with centred information lines, choosing between two text maps by the state of the
 * text verification. The old items are cleared first, the lines are then appended through one
 * reused work item, and the layout is rebuilt last, when the rows are complete. The verification
 * is polled once per build, so the panel changes over only when it is built again.
 */
#include "quillfang_pch.h"

#include "ui/panels/online_info_panel.h"

#include <algorithm>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/packs/text_lookup.h"
#include "core/system/text_verify.h"
#include "platform/guest_addresses.h"
#include "ui/menus/menu_items.h"
#include "ui/panels/panel_values.h"
#include "ui/panels/session_setup_summary.h"

namespace qf {

namespace {

constexpr size_t kCompletedLines = dialog::TextGetterRow(4, 23);
constexpr size_t kWaitingLines = dialog::TextGetterRow(4, 15);
// A count from the image bounds the line loop: at most this many lines in one build.
constexpr int32_t kMaxLines = 10000;

void AppendMapLines(Guest g, WorkItem& item, GuestAddr menu, size_t row) {
  const TextGetter& getter = text_getters::kTextGetters[row];
  // A count of zero or below appends nothing; 12000 would stop after 10000 lines.
  const int32_t count = std::min(g.ref<TextMapRecord>(getter.record).count.get(), kMaxLines);
  for (int32_t i = 0; i < count; ++i) {
    item.Kind(kTextItemPlain);
    item.SetText(LookupText(g, getter, i));
    item.AppendTo(menu);
  }
}

}  // namespace

void BuildOnlineInfoPanelItems(Guest g, GuestAddr menu) {
  MenuWidget::ClearItems(g, menu);
  WorkItem item(g);
  item.Align(kTextItemCentre);
  const float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  item.Rgb(full, dim, dim);
  // Zero selects the completed lines, followed by a spacer and a line ending in the profile name.
  if (TextVerifyPoll(g) == 0) {
    AppendMapLines(g, item, menu, kCompletedLines);
    item.Kind(kTextItemSpacer);
    item.AppendTo(menu);
    item.Kind(kTextItemPlain);
    item.SetText(dialog::Text<4, 67>(g, 0));
    item.AddText(panel_values::kProfileLineLead);
    AppendProfileName(g, item.text());
    item.AppendTo(menu);
  } else {
    AppendMapLines(g, item, menu, kWaitingLines);
  }
  ListWidgetRebuildLayout(g, menu);
}

}  // namespace qf
