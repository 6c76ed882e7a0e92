/*
 * Runs the extras menus: a sound test, two pickers, a page counter and lists with locked rows. A
 * builder fills the panel's rows and measures the value column; afterwards HandleRowInput turns a
 * side press into a new value, and DrawRowValue reads it back to draw it. The sound test and the
 * pickers keep their choice in the player set-up record, whereas the page counter keeps its page
 * in the panel itself. Bits of the progress record decide which gated rows are open and at which
 * values a picker can stop. Stored values count from 0 and are drawn from 1.
 */
#include "quillfang_pch.h"

#include "ui/panels/extras_panels.h"

#include <algorithm>

#include "core/composition/composition_area.h"
#include "core/flow/dialog_text.h"
#include "core/flow/system_flow.h"
#include "core/image_constants.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/sound/cue_slot.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_items.h"
#include "ui/menus/option_values.h"
#include "ui/option_pages/row_values.h"
#include "ui/panels/panel_values.h"
#include "ui/widgets/element_states.h"

namespace qf {

using panel_values::kHorizontalBits;
using panel_values::kRightBits;
using rex::ppc::AddS;
using rex::ppc::MulAddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

using dialog::LocalWString;

// Words of the game image the panels read.
using extras::kCounterValueLine;
using extras::kLockedRowText;
using panel_values::kNumberBeforeName;
constexpr GuestAddr kSoundTestNoteX = 0x82018DD8;
constexpr GuestAddr kSoundTestNoteY = 0x82914014;

constexpr uint32_t kCentred = 6;

GuestAddr ProgressAddr() {
  return GlobalRecordAddress(GlobalRecord::kProgressData);
}

// The selected row and the step of a side press (0 when none).
int32_t SideStep(Guest g, GuestAddr panel) {
  uint32_t pressed = Widget::GetPadPressedBits(g, panel);
  if (!(pressed & kHorizontalBits)) return 0;
  return (pressed & kRightBits) ? 1 : -1;
}
int32_t Selected(Guest g, GuestAddr panel) {
  return g.ref<Widget>(panel).selectedIndex;
}

// value + step, wrapping past `last` to 0 and below 0 to `last`; 0 when there is no value at all
// (last below 0).
int32_t Wrap(int32_t value, int32_t step, int32_t last) {
  if (last < 0) return 0;
  // With last = 4, 4 + 1 gives 0 and 0 - 1 gives 4. A count of 0 arrives as last = -1 and has been
  // answered above.
  int32_t v = value + step;
  if (v > last) return 0;
  if (v < 0) return last;
  return v;
}

int32_t VoiceCount(Guest g) {
  return int32_t(g.u32(extras::kVoiceCount));
}

// The set whose bit n says that value n is available.
struct ValueSet {
  int32_t values;
  uint32_t word;  // of the progress record
  size_t names;   // row of the text getters
  bool byKindId;  // the name's id through the kind id table
};
constexpr ValueSet kKindSet = {extras::kFighterKinds, 0, dialog::TextGetterRow(2, 1), true};
constexpr ValueSet kEntrySet = {extras::kEntries, 2, dialog::TextGetterRow(2, 2), false};
// InSet steps over whole 32-bit words from kindBits, so word 2 has to be byte 8 of the record,
// where bitsA begins. If the field moved, the entries would be tested against other bits.
static_assert(offsetof(ProgressData, bitsA) == 4 * kEntrySet.word);

bool InSet(Guest g, const ValueSet& set, int32_t n) {
  if (n < 0 || n >= set.values) return false;
  return TestBit(&ProgressDataView(g).kindBits[0] + set.word, uint32_t(n));
}

GuestAddr ValueName(Guest g, const ValueSet& set, int32_t n) {
  if (n < 0 || n >= set.values) return 0;
  // Kinds go through a table of signed 16-bit ids, two bytes apart: n = 3 reads offset 6. Entries
  // use their own number as the id.
  int32_t id = set.byKindId ? int32_t(int16_t(g.u16(kKindIdTable + 2 * uint32_t(n)))) : n;
  if (!dialog::TextIdInMap(g, set.names, id)) return 0;
  return LookupText(g, text_getters::kTextGetters[set.names], id);
}

// Steps the stored value to the next available one (at most every value once); sound 0 when it
// changed.
void StepToAvailable(Guest g, const ValueSet& set, uint8_t& stored, int32_t step) {
  uint8_t start = stored;
  // `stored` itself does the walking. With five values of which 1 and 4 are available, a step of
  // +1 from 4 tries 0 and stops at 1. If the start is the one available value, or none is
  // available, the walk comes round to the start, so nothing changes and no sound is requested.
  for (int32_t i = 0; i < set.values; ++i) {
    int32_t v = int32_t(stored) + step;
    if (v >= set.values) v = 0;
    if (v < 0) v = set.values - 1;
    stored = uint8_t(v);
    if (InSet(g, set, v)) break;
  }
  if (stored != start) RequestSoundById(g, 0, 0);
}

// "<n + 1> <name>" with both markers while there is more than one value to choose.
void DrawNumberAndName(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                       const ValueSet& set, int32_t n, uint32_t available, float width) {
  LocalWString text(g);
  FormatWideString(g, text.addr(), kNumberBeforeName, n + 1);
  if (GuestAddr name = ValueName(g, set, n)) stl::WString::AppendText(g, text.addr(), name);
  // With fewer than two available values a side press has nowhere to go, so both markers stay off.
  uint8_t markers = available >= 2 ? 1 : 0;
  DrawRowValueText(g, panel, row, colour, text.data(), 0, markers, markers, width, 0);
}

void CallDrawCounter(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour, int32_t current,
                     int32_t total, float width, GuestAddr factor) {
  // Drawn through the panel's own table, so a class can replace the drawing. The page counter
  // comes here as well, hence its table must hold the routine at the same slot as the sound
  // test's. `factor` is an address and is read here.
  rex::CallVirtual<void>(g, panel, SoundTestPanel::kSlotDrawCounterValue, row, colour, current,
                         total, width, g.f32(factor));
}

// The picker's row: the widest available name, the available count, and the stored value moved
// onto an available one (searching upwards, unchanged when none is).
void BuildPicker(Guest g, GuestAddr panel, size_t text, size_t help, const ValueSet& set,
                 uint8_t& stored, be<float>& width, be<uint32_t>& available) {
  available = 0;
  WorkItem item(g);
  item.Kind(kTextItemSelectable);
  item.Align(kTextItemLeft);
  item.SetText(LookupText(g, text_getters::kTextGetters[text], 0));
  item.SetHelp(LookupText(g, text_getters::kTextGetters[help], 0));
  item.AppendTo(panel);
  width = g.f32(addr::kCoordLow);
  GuestAddr primary = AddrOf(panel, &Widget::primaryText);
  for (int32_t n = 0; n < set.values; ++n) {
    if (!InSet(g, set, n)) continue;
    // The column has to hold the widest name plus a share of the line height: with a height of 20,
    // a factor of 2 and a name of 100 the result is 140.
    float x = MulAddS(GetScaledTextLineHeight(g, panel), g.f32(comp::kStartCompositeX),
                      GetTextWidth(g, primary, ValueName(g, set, n)));
    width = std::max(float(width), x);
    available = available + 1u;
  }
  RaiseValueColumnWidth(g, panel, width);
  // The record may hold a value that is not available. Starting at the value itself, the search
  // goes up and round: with four values, 0 alone available and 2 stored, it tries 2, 3 and 0 and
  // stores 0.
  int32_t v = stored;
  for (int32_t i = 0; i < set.values; ++i) {
    if (InSet(g, set, v)) {
      stored = uint8_t(v);
      break;
    }
    v = v + 1 >= set.values ? 0 : v + 1;
  }
  ListWidgetRebuildLayout(g, panel);
}

// Rows 0 .. rows - 1 of a plain list, each either open (the bank texts, `open_kind`,
// `open_align`) or closed by its gate (kind 2, `closed_align`, the locked text in both texts).
template <class Gate>
void BuildGatedList(Guest g, GuestAddr menu, size_t text, size_t help, int32_t rows,
                    int32_t open_align, int32_t closed_align, Gate open) {
  WorkItem item(g);
  for (int32_t r = 0; r < rows; ++r) {
    bool is_open = open(r);
    item.Kind(is_open ? kTextItemSelectable : kTextItemGreyed);
    item.Align(is_open ? open_align : closed_align);
    // A closed row shows the locked text in place of its name and its help, so neither gives away
    // what the row holds.
    item.SetText(is_open ? LookupText(g, text_getters::kTextGetters[text], r) : kLockedRowText);
    item.SetHelp(is_open ? LookupText(g, text_getters::kTextGetters[help], r) : kLockedRowText);
    item.AppendTo(menu);
  }
  ListWidgetRebuildLayout(g, menu);
}

}  // namespace

// --- the sound test --------------------------------------------------------------------------

void SoundTestPanel::HandleRowInput(Guest g, GuestAddr panel) {
  int32_t row = Selected(g, panel);
  if (row != 0 && row != 1) return;
  int32_t step = SideStep(g, panel);
  if (step == 0) return;
  auto& s = PlayerSetupView(g);
  if (row == 0) {
    s.soundTestTrack = int16_t(Wrap(s.soundTestTrack, step, extras::kTracks - 1));
  } else {
    s.soundTestVoice = int16_t(Wrap(s.soundTestVoice, step, VoiceCount(g) - 1));
  }
  // Requested for a side press even when Wrap came back to the same value; the pickers ask for the
  // sound only after a change.
  RequestSoundById(g, 0, 0);
}

void SoundTestPanel::DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                                  int32_t position) {
  const auto& p = g.ref<SoundTestPanel>(panel);
  const auto& s = PlayerSetupView(g);
  if (position == 0) {
    CallDrawCounter(g, panel, row, colour, s.soundTestTrack + 1, extras::kTracks, p.valueWidths[0],
                    addr::kFloat82000E7C);
  } else if (position == 1) {
    CallDrawCounter(g, panel, row, colour, s.soundTestVoice + 1, VoiceCount(g), p.valueWidths[1],
                    addr::kFloat82000E7C);
  }
}

uint32_t SoundTestPanel::PollDecide(Guest g, GuestAddr panel) {
  auto& w = g.ref<Widget>(panel);
  // Sets the flag and requests no closing: state.pending is left alone and the answer is 1 either
  // way, so acting on the decision is left to whoever reads closedByAccept.
  if (Widget::GetPadPressedBits(g, panel) & w.acceptMask) w.closedByAccept = 1;
  return 1;
}

void SoundTestPanel::DrawDescription(Guest g, GuestAddr panel) {
  if (Selected(g, panel) != 0) {
    ListWidgetDrawSelectedHelp(g, panel);
    return;
  }
  // Row 0 gets two lines, its help and under it the chosen track's name. If the row or its help is
  // missing, neither is drawn.
  GuestAddr item = ListWidgetEntryAt(g, panel, 0);
  if (!item) return;
  GuestAddr help = AddrOf(item, &TextItem::helpText);
  if (stl::WString::Length(g, help) == 0) return;
  GuestAddr primary = AddrOf(panel, &Widget::primaryText);
  const float lh = FontGetLineHeight(g, primary);
  const float a = g.f32(addr::kCoordHigh), s = g.f32(addr::kHalf);
  const float x = g.f32(kSoundTestNoteX);
  // Half a line up, so that the pair is centred on the note's y: at 600 with a height of 20 the
  // lines lie at 590 and 610.
  const float y = SubS(g.f32(kSoundTestNoteY), MulS(lh, s));
  dialog::Vec2Record at(g);
  dialog::Vec4Record colour(g);
  colour.SetAll(a);
  dialog::DrawWString(g, primary, at.Set(x, y), colour.addr(), help, kCentred);
  colour.SetRgb(s, s, a);
  int32_t track = PlayerSetupView(g).soundTestTrack;
  GuestAddr name = dialog::TextIdInMap<2, 4>(g, track) ? dialog::Text<2, 4>(g, track) : 0;
  LocalWString line(g);
  if (name) stl::WString::AppendText(g, line.addr(), name);
  TextObjectDrawString(g, primary, at.Set(x, AddS(y, lh)), colour.addr(), line.data(), kCentred);
}

// --- the pickers and the page counter --------------------------------------------------------

void FighterPickerPanel::HandleRowInput(Guest g, GuestAddr panel) {
  if (Selected(g, panel) != 0) return;
  if (int32_t step = SideStep(g, panel))
    StepToAvailable(g, kKindSet, PlayerSetupView(g).extrasKind, step);
}

void FighterPickerPanel::DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                                      int32_t position) {
  if (position != 0) return;
  const auto& p = g.ref<FighterPickerPanel>(panel);
  DrawNumberAndName(g, panel, row, colour, kKindSet, PlayerSetupView(g).extrasKind,
                    p.availableCount, p.valueWidth);
}

void EntryPickerPanel::HandleRowInput(Guest g, GuestAddr panel) {
  if (Selected(g, panel) != 0) return;
  if (int32_t step = SideStep(g, panel)) {
    StepToAvailable(g, kEntrySet, PlayerSetupView(g).extrasEntry, step);
  }
}

void EntryPickerPanel::DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                                    int32_t position) {
  if (position != 0) return;
  const auto& p = g.ref<EntryPickerPanel>(panel);
  DrawNumberAndName(g, panel, row, colour, kEntrySet, PlayerSetupView(g).extrasEntry,
                    p.availableCount, p.valueWidth);
}

void PageCounterPanel::HandleRowInput(Guest g, GuestAddr panel) {
  if (Selected(g, panel) != 0) return;
  int32_t step = SideStep(g, panel);
  if (step == 0) return;
  auto& p = g.ref<PageCounterPanel>(panel);
  // Wrap takes the last page, not the count: with three pages, a step right from page 2 goes to 0.
  p.page = Wrap(p.page, step, p.count - 1);
  RequestSoundById(g, 0, 0);
}

void PageCounterPanel::DrawRowValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour,
                                    int32_t position) {
  if (position != 0) return;
  const auto& p = g.ref<PageCounterPanel>(panel);
  CallDrawCounter(g, panel, row, colour, p.page + 1, p.count, p.valueWidth, addr::kKernelFactor);
}

void DrawCounterValue(Guest g, GuestAddr panel, GuestAddr row, GuestAddr colour, int32_t current,
                      int32_t total, float width, float factor) {
  // Both markers are on whatever the value is, since the values drawn this way wrap at both ends.
  DrawRowValueText(g, panel, row, colour, kCounterValueLine, 0, 1, 1, width, 0);
  const auto& m = g.ref<MenuWidget>(panel);
  const float lh = GetScaledTextLineHeight(g, panel);
  const float s = g.f32(addr::kHalf), margin = g.f32(addr::kOverlayPanelExtraHeight);
  const Vec2& p = g.ref<Vec2>(row);
  // `inner` runs from the panel's centre line to the value column's right edge, and half a column
  // back lies the column's centre. Panel width 600, margin 10, line height 20, column 160 and p.x
  // 640 give inner = 300 - 10 - 20 = 270 and a centre of 640 + 270 - 80 = 830.
  float inner = SubS(SubS(MulS(m.widget.panelQuad.rectangle.size.x, s), margin), lh);
  float centre = SubS(AddS(p.x, inner), MulS(m.valueColumnWidth, s));
  // Half the factor, in line heights, to either side: with height 20 and factor 3 the gap is 30,
  // which puts the current number at 800 and the total at 860 around a centre of 830.
  float gap = MulS(MulS(lh, factor), s);
  float y = p.y;
  dialog::Vec2Record at(g);
  GuestAddr secondary = AddrOf(panel, &Widget::secondaryText);
  for (auto [n, x] : {std::pair{current, SubS(centre, gap)}, std::pair{total, AddS(centre, gap)}}) {
    LocalWString text(g);
    FormatWideString(g, text.addr(), kGroupedNumberFormat, n);
    TextObjectDrawString(g, secondary, at.Set(x, y), colour, text.data(), kCentred);
  }
}

// --- builders --------------------------------------------------------------------------------

void BuildExtrasMainList(Guest g, GuestAddr menu) {
  BuildGatedList(g, menu, dialog::TextGetterRow(0, 26), dialog::TextGetterRow(1, 18), 5,
                 kTextItemCentre, kTextItemCentre, [g](int32_t r) {
                   // Rows 1 to 3 open once their set has at least one bit; rows 0 and 4 take the
                   // default and are open from the start.
                   switch (r) {
                     case 1:
                       return AnyKindBitSet(g, ProgressAddr()) != 0;
                     case 2:
                       return AnyProgressBitA(g, ProgressAddr()) != 0;
                     case 3:
                       return AnyProgressBitB(g, ProgressAddr()) != 0;
                     default:
                       return true;
                   }
                 });
}

void BuildExtrasList(Guest g, GuestAddr menu) {
  // Row r is tied to bit r of bitsB, so the seven rows use bits 0 to 6, and reordering the rows
  // would change which bit opens which text.
  BuildGatedList(g, menu, dialog::TextGetterRow(0, 30), dialog::TextGetterRow(1, 22), 7,
                 kTextItemLeft, kTextItemCentre,
                 [g](int32_t r) { return TestBit(&ProgressDataView(g).bitsB, uint32_t(r)); });
}

void BuildSoundTestList(Guest g, GuestAddr panel) {
  auto& p = g.ref<SoundTestPanel>(panel);
  WorkItem item(g);
  item.Kind(kTextItemSelectable);
  item.Align(kTextItemLeft);
  for (int32_t r = 0; r < 2; ++r) {
    item.SetText(dialog::Text<0, 27>(g, r));
    item.SetHelp(dialog::Text<1, 19>(g, r));
    item.AppendTo(panel);
    p.valueWidths[r] = MulS(GetScaledTextLineHeight(g, panel), g.f32(addr::kPanelSpriteScale));
    // Both rows share one value column, so each reports its width before the layout is rebuilt.
    RaiseValueColumnWidth(g, panel, p.valueWidths[r]);
  }
  ListWidgetRebuildLayout(g, panel);
}

void BuildFighterPickerList(Guest g, GuestAddr panel) {
  auto& p = g.ref<FighterPickerPanel>(panel);
  // The set-up's field is passed by reference, so building the list can already correct the stored
  // kind.
  BuildPicker(g, panel, dialog::TextGetterRow(0, 28), dialog::TextGetterRow(1, 20), kKindSet,
              PlayerSetupView(g).extrasKind, p.valueWidth, p.availableCount);
}

void BuildEntryPickerList(Guest g, GuestAddr panel) {
  auto& p = g.ref<EntryPickerPanel>(panel);
  BuildPicker(g, panel, dialog::TextGetterRow(0, 29), dialog::TextGetterRow(1, 21), kEntrySet,
              PlayerSetupView(g).extrasEntry, p.valueWidth, p.availableCount);
}

void BuildPageCounterList(Guest g, GuestAddr panel, int32_t entry, int32_t count) {
  // The panel can be filled again for another entry, so the old row has to go first.
  MenuWidget::ClearItems(g, panel);
  auto& p = g.ref<PageCounterPanel>(panel);
  p.entry = entry;
  p.count = count;
  // The page reached in an earlier entry may lie beyond the new count.
  p.page = 0;
  WorkItem item(g);
  item.Kind(kTextItemSelectable);
  item.Align(kTextItemLeft);
  item.SetText(dialog::Text<0, 31>(g, 0));
  item.AppendTo(panel);
  p.valueWidth = MulS(GetScaledTextLineHeight(g, panel), g.f32(ui::kStatusRows4To9Factor));
  RaiseValueColumnWidth(g, panel, p.valueWidth);
  ListWidgetRebuildLayout(g, panel);
}

}  // namespace qf
