/*
 * Describes the saved session on the first row of a set-up menu and draws the two lines of text
 * that go with a selected row. OnOpen checks the progress record through HasSavedSession, then
 * either greys the first row or writes the session's settings into that row's help text. The draw
 * hooks later read the help text of whichever row is selected and add a line naming the profile
 * chosen in the settings. Both hooks share DrawHelpLines and differ only in where the lines go.
 */
#include "quillfang_pch.h"

#include "ui/panels/session_setup_summary.h"

#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/flow/flow_state_steps.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/settings.h"
#include "core/system/system_dialogs.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/panel_values.h"

namespace qf {

using dialog::LocalWString;

namespace {

using dialog::TextGetterRow;

// The saved stage types that index the image's difficulty table.
constexpr int32_t kFirstStageType = 1, kLastStageType = 65;
constexpr uint32_t kCentred = 6;

// Each constant is the getter-table row for a text bank and a map within it, such as bank 1, map
// 70 here.
constexpr size_t kContinueHelp = TextGetterRow(1, 70);
constexpr size_t kModeTexts = TextGetterRow(2, 2);
constexpr size_t kDifficultyTexts = TextGetterRow(0, 2);
constexpr size_t kSwitchTexts = TextGetterRow(0, 3);
constexpr size_t kPresetNamesA = TextGetterRow(0, 34);
constexpr size_t kPresetNamesB = TextGetterRow(0, 35);

// The id is not checked here, so ids taken from saved data go through AppendChecked instead.
GuestAddr Text(Guest g, size_t row, int32_t id) {
  return LookupText(g, text_getters::kTextGetters[row], id);
}
// Entry `id` of a map appended, nothing for an id outside it.
void AppendChecked(Guest g, GuestAddr s, size_t row, int32_t id) {
  if (dialog::TextIdInMap(g, row, id)) stl::WString::AppendText(g, s, Text(g, row, id));
}

// Where the two lines go and what they show.
struct HelpLines {
  GuestAddr x, y;
};
// The members are guest addresses of floats, read at each draw, and not the coordinates
// themselves.
constexpr HelpLines kSetupLines = {panel_values::kSetupHelpX, panel_values::kSetupHelpY};
constexpr HelpLines kListLines = {panel_values::kListHelpX, panel_values::kListHelpY};

}  // namespace

void AppendProfileName(Guest g, GuestAddr s) {
  const Settings& st = SettingsView(g);
  int32_t source = st.profileSource;
  int32_t index = st.profileIndex;
  if (source == 0) return AppendChecked(g, s, kPresetNamesA, index);
  if (source < 2) return AppendChecked(g, s, kPresetNamesB, index);
  // Sources from 2 up are pages of saved profiles. With nine to a page, source 3 and index 4 give
  // 9 * 1 + 4 = record 13.
  uint32_t record = uint32_t(kProfilesPerPage) * uint32_t(source - 2) + uint32_t(index);
  // The index is tested apart from the record because index 9 on the first page would otherwise
  // name the first profile of the second page.
  if (index >= kProfilesPerPage || record >= ProfileTable::kRecords) return;
  GuestAddr name = GetProfileTable(g) + uint32_t(offsetof(ProfileTable, records)) +
                   record * uint32_t(sizeof(ProfileRecord)) +
                   uint32_t(offsetof(ProfileRecord, name));
  // The whole field: a name that fills it has no terminator and shows all its units.
  LocalWString copy(g);
  CopyWideTextToString(g, name, int32_t(ProfileRecord::kNameUnits), copy.addr());
  stl::WString::AppendText(g, s, copy.data());
}

namespace {

void DrawHelpLines(Guest g, GuestAddr menu, const HelpLines& at) {
  GuestAddr item = ListWidgetEntryAt(g, menu, g.ref<Widget>(menu).selectedIndex);
  if (!item) return;
  GuestAddr help = AddrOf(item, &TextItem::helpText);
  // A row without help text draws neither line, so the profile line also disappears there.
  if (stl::WString::Length(g, help) == 0) return;
  GuestAddr text = AddrOf(menu, &Widget::primaryText);
  float h = FontGetLineHeight(g, text);
  float full = g.f32(addr::kCoordHigh), dim = g.f32(addr::kHalf);
  float x = g.f32(at.x);
  // Starting half a line height before the anchor and drawing the second line one height further
  // on centres the pair on it: with an anchor of 100 and a height of 20, the lines go to 90 and
  // 110.
  float y = rex::ppc::SubS(g.f32(at.y), rex::ppc::MulS(h, dim));
  dialog::Vec2Record position(g);
  dialog::Vec4Record colour(g);
  colour.SetAll(full);
  dialog::DrawWString(g, text, position.Set(x, y), colour.addr(), help, kCentred);
  LocalWString line(g);
  stl::WString::AppendText(g, line.addr(), dialog::Text<4, 67>(g, 0));
  stl::WString::AppendText(g, line.addr(), panel_values::kProfileLineLead);
  AppendProfileName(g, line.addr());
  colour.SetRgb(dim, dim, full);
  dialog::DrawWString(g, text, position.Set(x, rex::ppc::AddS(y, h)), colour.addr(), line.addr(),
                      kCentred);
}

}  // namespace

bool HasSavedSession(Guest g) {
  // Read as a signed byte, so values from 128 up turn negative and fail like 0 does. The range
  // also guards OnOpen's lookup in the difficulty table, which uses the stage type as its index.
  int32_t d = int8_t(g.ref<ProgressData>(GetProgressData(g)).tail.stageType);
  return d >= kFirstStageType && d <= kLastStageType;
}

void SessionSetupMenu::OnOpen(Guest g, GuestAddr menu) {
  auto& w = g.ref<Widget>(menu);
  GuestAddr item = ListWidgetEntryAt(g, menu, 0);
  if (!HasSavedSession(g)) {
    if (item) g.ref<TextItem>(item).kind = kTextItemGreyed;
    // Only a cursor on the greyed row is moved; one on another row stays where it was.
    if (w.selectedIndex == 0) w.selectedIndex = 1;
  } else if (item) {
    // Set again at each opening, since an earlier one without a saved session may have greyed the
    // row.
    g.ref<TextItem>(item).kind = kTextItemSelectable;
    const auto& tail = g.ref<ProgressData>(GetProgressData(g)).tail;
    int32_t n = int8_t(g.u8(kStageDifficultyTable + tail.stageType));
    LocalWString s(g);
    auto append = [&](GuestAddr text) { stl::WString::AppendText(g, s.addr(), text); };
    append(Text(g, kContinueHelp, 0));
    append(kSessionLegendLead);
    append(kSettingsLead);
    append(dialog::Text<0, 76>(g));
    append(kLegendTrailer);
    FormatWideString(g, s.addr(), kGroupedNumberFormat, n);
    append(panel_values::kProfileLineLead);
    // The number shown counts from 1 and the text map from 0, so a table value of 3 prints 3
    // followed by text 2. An id outside the map adds nothing, while the closing text after it is
    // still appended.
    AppendChecked(g, s.addr(), kModeTexts, n - 1);
    append(kSettingsClose);
    append(kSettingsGap);
    AppendChecked(g, s.addr(), kDifficultyTexts, int8_t(tail.difficulty));
    append(kSettingsClose);
    append(kSettingsGap);
    AppendChecked(g, s.addr(), kSwitchTexts, tail.collidable);
    append(kSettingsClose);
    append(kSettingsNumberLead);
    FormatWideString(g, s.addr(), kGroupedNumberFormat, int32_t(int8_t(tail.runByte)));
    append(kSettingsClose);
    stl::WString::AssignText(g, AddrOf(item, &TextItem::helpText), s.data());
  }
  w.pulseTimer = g.f32(addr::kCoordHigh);
}

// Makes the same test as OnOpen, so the row greyed there is also the one the cursor may not rest
// on. Other positions are always selectable.
uint32_t SessionSetupMenuLong::IsSelectable(Guest g, GuestAddr, int32_t position) {
  return position == 0 && !HasSavedSession(g) ? 0 : 1;
}

void SessionSetupMenu::DrawHelpLine(Guest g, GuestAddr menu) {
  DrawHelpLines(g, menu, kSetupLines);
}

void DescriptionLineDraw(Guest g, GuestAddr list) {
  DrawHelpLines(g, list, kListLines);
}

}  // namespace qf
