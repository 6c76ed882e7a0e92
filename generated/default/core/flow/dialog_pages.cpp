// The dialog pages that draw lists and tables: the session search results (kind 0), the session
// member pages (2/3, 4/25, 12, 18/23/24) and the player list (16).
#include "core/flow/dialog_pages.h"

#include <algorithm>

#include "core/flow/dialog_constants.h"
#include "core/flow/dialog_text.h"
#include "core/flow/session_events.h"
#include "core/image_constants.h"
#include "core/session/group_entries.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_hosting.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/text/string_format.h"
#include "rex/ppc/numeric.h"

namespace qf {

using rex::ppc::SubW;
using namespace rex::ppc;  // single-precision arithmetic
namespace {

using dialog::LocalWString;
using dialog::Vec2Record;
using dialog::Vec4Record;

// Both list pages, 0 and 16, stop after this many entries counted from their top index. Entries
// that page 0 skips use up the count too.
constexpr uint32_t kListRows = 20;
constexpr uint32_t kTitleCharacters = 17;
// Highest index of the region texts: a row of layout B clamps its context value to 0..12 before it
// looks up the text.
constexpr int32_t kLastRegionText = 12;

// Whether the session holds entries of another console: N above M, signed.
bool SessionHasOthers(Guest g) {
  int32_t n = SessionServiceGetMemberCount(g);
  int32_t m = int32_t(CountLocalSessionMembers(g));
  return n > m;
}

// Appends the entries in the order given to one string and draws it with a single call, so the
// order of the list is the order on screen.
void DrawLegend(Guest g, GuestAddr flow, std::initializer_list<LegendAppender> entries) {
  LocalWString legend(g);
  for (LegendAppender append : entries) append(g, flow, legend.addr());
  DrawDialogLegend(g, flow, legend.addr());
}

// The two slot-icon rows of the session pages, on FlowTextB.
void DrawSlotRows(Guest g, GuestAddr flow, float x, float y) {
  Vec4Record colour(g);
  colour.SetAll(g.f32(addr::kCoordHigh));
  Vec2Record position(g);
  position.Set(x, y);
  LocalWString row(g);
  AppendSessionSlotIconsA(g, flow, row.addr());
  dialog::DrawWString(g, dialog::TextB(flow), position.addr(), colour.addr(), row.addr(), 6);
  // The second append adds to the same string, so without emptying it the second row would repeat
  // the icons of the first.
  dialog::MakeEmpty(g, row.addr());
  AppendSessionSlotIconsB(g, flow, row.addr());
  // One shift is added to both x and y, so the second row lies diagonally off the first.
  float d = g.f32(addr::kProfilerDisplayScale);
  position.Set(AddS(x, d), AddS(y, d));
  dialog::DrawWString(g, dialog::TextB(flow), position.addr(), colour.addr(), row.addr(), 6);
}

// Row number `number` (1-based) on FlowTextB at (x, y) with code 5.
void DrawRowNumber(Guest g, GuestAddr flow, GuestAddr position, GuestAddr colour, uint32_t number) {
  // Both list pages pass the position within the visible window plus one, not the index in the
  // list: with the top index at 40 the first visible row is still numbered 1.
  LocalWString s(g);
  FormatWideString(g, s.addr(), kRowNumberFormat, number);
  dialog::DrawWString(g, dialog::TextB(flow), position, colour, s.addr(), 5);
}

using IconAppender = void (*)(Guest g, GuestAddr flow, GuestAddr string, uint32_t index);

// One tier icon on FlowTextA in the icon colour.
void DrawIcon(Guest g, GuestAddr flow, IconAppender append, uint32_t tier, GuestAddr position) {
  // The icon takes the fixed icon colour instead of the row's, so highlighting or dimming a row
  // leaves its icons unchanged.
  LocalWString s(g);
  append(g, flow, s.addr(), tier);
  dialog::DrawWString(g, dialog::TextA(flow), position, kFullColour, s.addr(), 4);
}

void DrawText(Guest g, GuestAddr object, GuestAddr position, GuestAddr colour, GuestAddr text,
              uint32_t code) {
  TextObjectDrawString(g, object, position, colour, text, code);
}

// A title of a search result may be shown with privilege 247, or with 246 to a friend of the
// host; mode 1 shows every title.
bool TitleAllowed(Guest g, GuestAddr flow, uint32_t key) {
  // The friend lookup runs just for a user without privilege 247 but with 246. The mode is asked
  // last, so in mode 1 the answer is true whatever the privileges say.
  if (CheckPrivilege247(g) != 0) return true;
  if (CheckPrivilege246(g) != 0 && IsSearchResultHostFriend(g, key) != 0) return true;
  return SystemFlowView(g, flow).flowMode == 1;
}

// Writes the title of `key` into the flow's flowText and returns nonzero when there is one. That
// string is shared by all rows, so a caller must read it before asking for another key.
uint32_t SearchResultTitle(Guest g, GuestAddr flow, uint32_t key) {
  return GetSearchResultPackedName(g, key, flow + uint32_t(offsetof(SystemFlow, flowText)));
}

// Appends the text of an id of another console's search result when its id map has it; ids from
// outside are not trusted to lie inside the map.
template <uint8_t Bank, int16_t Map>
void AppendCheckedText(Guest g, GuestAddr s, uint32_t id) {
  // An id outside the map appends nothing; the caller still adds the closing piece, so the column
  // keeps its shape with an empty field.
  if (dialog::TextIdInMap<Bank, Map>(g, int32_t(id))) {
    stl::WString::AppendText(g, s, dialog::Text<Bank, Map>(g, int32_t(id)));
  }
}

// The text of game mode `context5`: 1..4 name texts 3, 4, 5, 1; every other value text 2.
int32_t ModeText(uint32_t context5) {
  // The comparison is unsigned, so a value with the top bit set also falls back to text 2 instead
  // of indexing before the table. Value 4 gives text 1, value 9 gives text 2.
  constexpr int32_t kTexts[] = {2, 3, 4, 5, 1};
  return context5 < std::size(kTexts) ? kTexts[context5] : 2;
}

// Number and name of a search-result row, both at (x1, y); the icon column at x2 unless the mode
// hides it.
void DrawResultRowStart(Guest g, GuestAddr flow, uint32_t row, uint32_t key, GuestAddr colour,
                        GuestAddr name, GuestAddr position, float x1, float x2, float y) {
  // Number and name are drawn at the same point and differ in text object and draw code.
  // `position` is written just in mode 0, so callers set it again before their next column.
  dialog::Vec2Record at(g);
  at.Set(x1, y);
  DrawRowNumber(g, flow, at.addr(), colour, row + 1);
  dialog::DrawWString(g, dialog::TextA(flow), at.addr(), colour, name, 4);
  if (SystemFlowView(g, flow).flowMode == 0) {
    Set2Floats(g, position, x2, y);
    DrawIcon(g, flow, AppendIndexedIconA, GetSearchResultPingBars(g, key), position);
  }
}

}  // namespace

// Shows either one message or the result table. The table is a window of the result keys starting
// at flowResultTop, each row drawn by one of two layouts chosen by flowArgA, with the selection
// marker drawn last.
void BuildDialogPage0(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  bool pending = SessionSearchSlot2IsZero(g) != 0;
  const GuestVector& list = f.flowResultIndices;
  // The vector holds 4-byte keys, so the byte distance divided by 4 is the count: first 0x1000 and
  // last 0x1010 give 4 results.
  uint32_t count = (uint32_t(list.last) - uint32_t(list.first)) / 4;
  // A set flowArgC, a pending search and an empty list all end in the same message with the
  // animated suffix and a single legend entry.
  if (f.flowArgC != 0 || pending || count == 0) {
    dialog::DrawMessage(g, flow, dialog::Text<4, 44>(g), 1, g.f32(addr::kCoordLow));
    DrawLegend(g, flow, {AppendLegendBank4Map61});
    return;
  }
  {
    LocalWString legend(g);
    if (f.flowMode != 1) AppendLegendBank4Map65(g, flow, legend.addr());
    AppendLegendBank4Map62(g, flow, legend.addr());
    AppendLegendBank3Map5(g, flow, legend.addr());
    AppendLegendBank4Map61(g, flow, legend.addr());
    DrawDialogLegend(g, flow, legend.addr());
  }
  float pitch = dialog::RowPitch(g, flow);
  float c = g.f32(addr::kCoordHigh);
  Vec4Record colour(g);
  colour.SetAll(c);
  float x0 = g.f32(kDialogX);
  // The first row lies a multiple of the row pitch below the list top, so the gap scales with the
  // font's line height.
  float y = FmaddS(pitch, g.f32(addr::kKernelFactor), g.f32(kDialogListTop));
  uint32_t start = f.flowResultTop;
  uint32_t selected = f.flowResultSelected;
  auto entry = [&](uint32_t i) { return g.u32(list.first + 4 * i); };
  // `start < count` has to come before the subtraction, which is unsigned: with start 5 and count
  // 3, `count - start` would wrap to 4294967294 and the loop would read past the list.
  for (uint32_t i = 0; i < kListRows && start < count && i < count - start; ++i) {
    uint32_t key = entry(start + i);
    LocalWString name(g);
    // A result without a host name is left out without moving y, so no blank line appears, but `i`
    // still advances: if the second of three has no name, the rows are numbered 1 and 3.
    if (GetSearchResultHostName(g, name.addr(), key) == 0) continue;
    // The bound is tested first because `entry` reads guest memory unchecked. The match is by key,
    // not by index, so a key that occurs twice in the window would be highlighted twice.
    if (selected < count && entry(selected) == key) {
      colour.SetRgb(c, g.f32(addr::kHalf), g.f32(addr::kHalf));
      dialog::PlaceMarker(g, flow, x0, y);
    } else {
      // One colour record serves all rows, and layout B may dim it, so each drawn row has to set
      // it again.
      colour.SetRgb(c, c, c);
    }
    if (f.flowArgA == 0) {
      DrawDialogListRowA(g, flow, i, key, 0, colour.addr(), name.addr(), y);
    } else {
      DrawDialogListRowB(g, flow, i, key, 0, colour.addr(), name.addr(), y);
    }
    y = AddS(y, pitch);
  }
  dialog::DrawMarker(g, flow);
}

// Layout A: number, name, ping icon, then one settings string built from six values of the result.
// Each column starts at the previous one plus a multiple of the pitch.
void DrawDialogListRowA(Guest g, GuestAddr flow, uint32_t row, uint32_t key, uint32_t,
                        GuestAddr colour, GuestAddr name, float y) {
  float pitch = dialog::RowPitch(g, flow);
  Vec2Record position(g);
  SetVec2Default(g, position.addr());
  float x1 = g.f32(addr::kFloat82000B68);
  float x2 = FmaddS(pitch, g.f32(kGlowCoefficientD), x1);
  DrawResultRowStart(g, flow, row, key, colour, name, position.addr(), x1, x2, y);
  // Derived from x2 even when the mode hides the icon, so the settings column stays in the same
  // place in every mode.
  float x3 = FmaddS(pitch, g.f32(addr::kKernelFactor), x2);

  uint32_t s5 = SearchResultContext5(g, key);
  uint32_t s8 = SearchResultContext8(g, key);
  uint32_t s6 = SearchResultContext6(g, key);
  uint32_t s7 = SearchResultContext7(g, key);
  uint32_t p16 = SearchResultProperty16(g, key);
  uint32_t p17 = SearchResultProperty17(g, key);
  LocalWString s(g);
  auto append = [&](GuestAddr text) { stl::WString::AppendText(g, s.addr(), text); };
  append(kSettingsLead);
  append(dialog::Text<0, 76>(g));
  append(kLegendTrailer);
  // The stored value counts from zero and is shown from one: a stored 0 reads as 1.
  FormatWideString(g, s.addr(), kGroupedNumberFormat, s8 + 1);
  append(kSettingsClose);
  append(kSettingsGap);
  append(dialog::Text<2, 1>(g, ModeText(s5)));
  append(kSettingsClose);
  append(kSettingsGap);
  AppendCheckedText<0, 2>(g, s.addr(), s6);
  append(kSettingsClose);
  append(kSettingsGap);
  AppendCheckedText<0, 3>(g, s.addr(), s7);
  append(kSettingsClose);
  append(kSettingsNumberLead);
  FormatWideString(g, s.addr(), kGroupedNumberFormat, p16);
  append(kSettingsClose);
  append(kSettingsGap);
  append(dialog::Text<2, 6>(g, int32_t(p17)));
  append(kSettingsClose);
  dialog::DrawWString(g, dialog::TextA(flow), position.Set(x3, y), colour, s.addr(), 4);
}

// Layout B: number, name, ping icon, filled and total slots, then either the result's title or a
// region text.
void DrawDialogListRowB(Guest g, GuestAddr flow, uint32_t row, uint32_t key, uint32_t,
                        GuestAddr colour, GuestAddr name, float y) {
  float pitch = dialog::RowPitch(g, flow);
  Vec2Record position(g);
  SetVec2Default(g, position.addr());
  // A result whose title the user may not see is dimmed. This writes into the caller's colour
  // record, so it replaces the highlight of a selected row and colours every later text of this
  // row. A result without a title is not dimmed.
  if (SearchResultTitle(g, flow, key) != 0 && !TitleAllowed(g, flow, key)) {
    float dim = g.f32(addr::kStateC);
    Set3Floats(g, colour, dim, dim, dim);
  }
  float x1 = g.f32(kDialogNameX);
  float x2 = FmaddS(pitch, g.f32(kDialogColumnFactor), x1);
  DrawResultRowStart(g, flow, row, key, colour, name, position.addr(), x1, x2, y);
  float x3 = FmaddS(pitch, g.f32(addr::kKernelFactor), x2);

  GuestAddr text_b = dialog::TextB(flow);
  float x4;
  {
    LocalWString s(g);
    FormatWideString(g, s.addr(), kSlotCountFormat, SearchResultFilledSlots(g, key),
                     SearchResultTotalSlots(g, key));
    dialog::DrawWString(g, text_b, position.Set(x3, y), colour, s.addr(), 4);
    // The last column follows the measured width of the slot text plus one pitch, so it starts
    // further right when the counts have more digits.
    x4 = AddS(x3, GetTextWidth(g, text_b, s.data()));
    x4 = AddS(x4, pitch);
  }
  position.Set(x4, y);
  // Asking for the title again also puts this key's text into flowText, which the lines below
  // read. A title that is not allowed takes the other branch and shows the region text, like a
  // result without one.
  if (SearchResultTitle(g, flow, key) != 0 && TitleAllowed(g, flow, key)) {
    LocalWString title(g);
    GuestAddr text = stl::WString::Data(g, AddrOf(flow, &SystemFlow::flowText));
    CopyWideTextToString(g, text, int32_t(kTitleCharacters), title.addr());
    dialog::DrawWString(g, dialog::TextA(flow), position.addr(), colour, title.addr(), 4);
  } else {
    // The context value comes from the search result, so it is clamped as a signed number to the
    // text range: -1 gives 0 and 40 gives 12.
    int32_t v = std::clamp(int32_t(SessionSearchResultGetContext(g, key, 0)), 0, kLastRegionText);
    DrawText(g, dialog::TextA(flow), position.addr(), colour, dialog::Text<0, 36>(g, v), 4);
  }
}

// Draws nothing while the session holds just this console's members. With flowArgJ set it shows
// one message, and that in phase 4 alone; otherwise it adds a legend and a line about member 0
// above another message.
void BuildDialogPage2And3(Guest g, GuestAddr flow) {
  if (!SessionHasOthers(g)) return;
  auto& f = SystemFlowView(g, flow);
  GuestAddr message;
  if (f.flowArgJ != 0) {
    if (f.flowPhase != 4) return;
    message = dialog::Text<4, 57>(g);
  } else {
    DrawLegend(g, flow, {AppendLegendBank4Map61});
    LocalWString line(g);
    stl::WString::AppendText(g, line.addr(), SessionMemberGetName(g, 0));
    stl::WString::AppendText(g, line.addr(), kLegendTrailer);
    if (f.flowMode == 0) AppendIndexedIconA(g, flow, line.addr(), GetMemberPingBars(g, 0));
    float h = FontGetLineHeight(g, dialog::TextA(flow));
    // The negated multiply-subtract gives centre minus h times the factor, rounded once. With h
    // 20, factor 2 and centre 360 it is -(40 - 360) = 320, so the line rises above the centre as
    // the font grows.
    float y = -FmsubS(h, g.f32(comp::kStartCompositeX), g.f32(addr::kScreenCentreY));
    Vec2Record position(g);
    position.Set(g.f32(kDialogX), y);
    Vec4Record colour(g);
    colour.SetAll(g.f32(addr::kCoordHigh));
    dialog::DrawWString(g, dialog::TextA(flow), position.addr(), colour.addr(), line.addr(), 6);
    message = dialog::Text<4, 72>(g);
  }
  dialog::DrawMessage(g, flow, message, 1, g.f32(addr::kCoordLow));
}

namespace {

// The member table of pages 4/25 and 12. `ownTiers`: an entry of this console shows the
// console's bandwidth tiers (pages 4/25) instead of skipping the columns (page 12).
struct MemberTable {
  bool highlight;  // the selected member is highlighted and the marker placed
  bool ownTiers;
  bool markers;  // marker texts A/B and the state gap
};

// Draws all members from y downwards, one pitch per row, with no scrolling window; a count of zero
// or less draws nothing. In mode 0 three icon columns precede the marker and state columns, and
// rows without icons still advance x past them.
void DrawMemberTable(Guest g, GuestAddr flow, const MemberTable& table, float y) {
  auto& f = SystemFlowView(g, flow);
  float pitch = dialog::RowPitch(g, flow);
  float c = g.f32(addr::kCoordHigh);
  // The pooled value used as full colour component also serves here as the extra distance between
  // two icon columns.
  float step = AddS(pitch, c);
  float gk = MulS(pitch, g.f32(addr::kKernelFactor));
  float columns = FmaddS(pitch, g.f32(kDialogColumnFactor), g.f32(kDialogNameX));
  float xn = g.f32(kDialogNameX);
  float x0 = g.f32(kDialogX);
  Vec4Record colour(g);
  colour.SetAll(c);
  Vec2Record position(g);
  GuestAddr text_a = dialog::TextA(flow);
  int32_t n = SessionServiceGetMemberCount(g);
  for (int32_t i = 0; i < n; ++i) {
    if (table.highlight && f.flowSelectedMember == i) {
      colour.SetRgb(c, g.f32(addr::kHalf), g.f32(addr::kHalf));
      dialog::PlaceMarker(g, flow, x0, y);
    } else {
      colour.SetRgb(c, c, c);
    }
    position.Set(xn, y);
    DrawRowNumber(g, flow, position.addr(), colour.addr(), uint32_t(i) + 1);
    DrawText(g, text_a, position.addr(), colour.addr(), SessionMemberGetName(g, i), 4);
    float x = columns;
    if (f.flowMode == 0) {
      bool own = SessionServiceMemberReady(g, i) != 0;
      if (!own) {
        DrawIcon(g, flow, AppendIndexedIconA, GetMemberPingBars(g, uint32_t(i)),
                 position.Set(x, y));
        x = AddS(x, step);
        DrawIcon(g, flow, AppendIndexedIconB, GetMemberUpstreamBars(g, uint32_t(i)),
                 position.Set(x, y));
        x = AddS(x, step);
        DrawIcon(g, flow, AppendIndexedIconC, GetMemberDownstreamBars(g, uint32_t(i)),
                 position.Set(x, y));
        // After the third icon one more pitch separates the icons from what follows, so x has
        // moved by 3 * step + pitch in total.
        x = AddS(AddS(x, step), pitch);
      } else if (table.ownTiers) {
        // This console has no ping to itself, so the first column stays empty. x still moves by 3
        // * step + pitch, which lines the later columns up with the rows of other consoles.
        x = AddS(x, step);
        DrawIcon(g, flow, AppendIndexedIconB, GetUpstreamBars(g), position.Set(x, y));
        x = AddS(x, step);
        DrawIcon(g, flow, AppendIndexedIconC, GetDownstreamBars(g), position.Set(x, y));
        x = AddS(AddS(x, step), pitch);
      } else {
        // Moves past the icon columns in one fused step without drawing anything.
        x = AddS(x, FmaddS(step, g.f32(addr::kFloat82000E7C), pitch));
      }
    }
    if (table.markers) {
      // Marker A wins when a member satisfies both tests; 0 means no marker.
      GuestAddr marker = SessionMemberSlot14IsOne(g, i) != 0   ? kMarkerTextA
                         : SessionMemberSlot12IsOne(g, i) != 0 ? kMarkerTextB
                                                               : 0;
      if (marker != 0) DrawText(g, text_a, position.Set(x, y), kFullColour, marker, 4);
      // The gap is added with or without a marker, so the state texts stay in one column.
      x = AddS(x, gk);
    }
    if (IndexedMemberSlot15IsOne(g, i) != 0) {
      // Without markers the text is that of map 55 whatever the session state; with markers it is
      // 55 in state 3 and 56 in any other.
      GuestAddr state = !table.markers || SessionServiceGetState(g) == 3 ? dialog::Text<4, 55>(g)
                                                                         : dialog::Text<4, 56>(g);
      DrawText(g, text_a, position.Set(x, y), colour.addr(), state, 4);
    }
    y = AddS(y, pitch);
  }
}

}  // namespace

// Serves two kinds, told apart by the flow phase: phase 26 is kind 25, which has a one-entry
// legend, an extra message and no selection. Draws nothing while the session holds just this
// console's members.
void BuildDialogPage4And25(Guest g, GuestAddr flow) {
  if (!SessionHasOthers(g)) return;
  auto& f = SystemFlowView(g, flow);
  bool kind25 = f.flowPhase == 26;
  {
    LocalWString legend(g);
    GuestAddr w = legend.addr();
    if (kind25) {
      AppendLegendBank4Map61(g, flow, w);
    } else {
      if (f.flowMode != 1) AppendLegendBank4Map65(g, flow, w);
      // These two entries appear once session event k4 has been received.
      if (SessionEventReceived(g, SessionEvent::k4) != 0) {
        AppendLegendBank4Map66(g, flow, w);
        AppendLegendBank4Map55(g, flow, w);
      }
      AppendLegendBank4Map61(g, flow, w);
      // A second legend group behind its own lead text. In mode 1 it shrinks to its last entry.
      if (SessionServiceSlot11IsOne(g) != 0) {
        stl::WString::AppendText(g, w, kSessionLegendLead);
        if (f.flowMode != 1) {
          AppendLegendBank4Map63Or64(g, flow, w);
          AppendLegendBank4Map68(g, flow, w);
        }
        AppendLegendBank4Map69(g, flow, w);
      }
    }
    DrawDialogLegend(g, flow, w);
  }
  if (kind25) dialog::DrawMessage(g, flow, dialog::Text<4, 78>(g), 1, g.f32(kDialogLowerLine));
  float pitch = dialog::RowPitch(g, flow);
  float x0 = g.f32(kDialogX);
  float y0 = g.f32(kDialogListTop);
  DrawSlotRows(g, flow, x0, y0);
  bool highlight = false;
  if (!kind25) {
    // The selection is shown while the local user's own member entry does not have slot 15 set;
    // the marker at the end follows the same flag.
    uint8_t user = SessionFindLocalUserMemberIndex(g);
    highlight = IndexedMemberSlot15IsOne(g, user) == 0;
  }
  // Multiplies and adds with two roundings, where page 12 uses one fused operation for the same
  // expression. The results can differ in the last bit, so the two forms are not interchangeable.
  float y = AddS(y0, MulS(pitch, g.f32(addr::kKernelFactor)));
  DrawMemberTable(g, flow, {highlight, true, true}, y);
  if (highlight) dialog::DrawMarker(g, flow);
}

// With members of other consoles present it shows the slot rows and a plain member table without
// highlight or markers; otherwise a message with the animated suffix and a different legend.
void BuildDialogPage12(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  if (SessionHasOthers(g)) {
    {
      LocalWString legend(g);
      AppendLegendBank4Map55(g, flow, legend.addr());
      if (f.flowMode != 1) AppendLegendBank4Map63Or64(g, flow, legend.addr());
      AppendLegendBank4Map61(g, flow, legend.addr());
      DrawDialogLegend(g, flow, legend.addr());
    }
    float pitch = dialog::RowPitch(g, flow);
    float y0 = g.f32(kDialogListTop);
    DrawSlotRows(g, flow, g.f32(kDialogX), y0);
    float y = FmaddS(pitch, g.f32(addr::kKernelFactor), y0);
    DrawMemberTable(g, flow, {false, false, false}, y);
    return;
  }
  LocalWString message(g);
  stl::WString::AssignText(g, message.addr(), dialog::Text<4, 53>(g));
  DrawDialogTextLine(g, flow, message.addr(), 1, g.f32(addr::kCoordLow));
  LocalWString legend(g);
  AppendLegendBank4Map66(g, flow, legend.addr());
  AppendLegendBank4Map61(g, flow, legend.addr());
  if (f.flowMode != 1) {
    stl::WString::AppendText(g, legend.addr(), kSessionLegendLead);
    AppendLegendBank4Map63Or64(g, flow, legend.addr());
    AppendLegendBank4Map68(g, flow, legend.addr());
  }
  DrawDialogLegend(g, flow, legend.addr());
}

void BuildDialogPage16(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  const GuestVector& list = f.flowListB;
  // Computed as a signed number, so a last pointer below the first gives a negative count and ends
  // in the empty-list message as well.
  int32_t count = SubW(list.last, list.first) >> 2;
  if (count <= 0) {
    dialog::DrawMessage(g, flow, dialog::Text<4, 54>(g), 0, g.f32(addr::kCoordLow));
    DrawLegend(g, flow, {AppendLegendBank4Map61});
    return;
  }
  float pitch = dialog::RowPitch(g, flow);
  float c = g.f32(addr::kCoordHigh);
  Vec4Record colour(g);
  colour.SetAll(c);
  Vec2Record position(g);
  GuestAddr text_a = dialog::TextA(flow);
  float xn = g.f32(kDialogNameX);
  float x0 = g.f32(kDialogX);
  float y = FmaddS(pitch, g.f32(addr::kKernelFactor), g.f32(kDialogListTop));
  uint32_t start = f.flowListTop;
  uint32_t selected = f.flowListSelected;
  auto entry = [&](uint32_t i) { return g.u32(list.first + 4 * i); };
  // A selected index outside the list selects nothing.
  bool has_selection = selected < uint32_t(count);
  // The key is read once before the loop, after the bound check, so an index outside the list is
  // never used to read memory.
  uint32_t selected_key = has_selection ? entry(selected) : 0;
  bool flagged_selection = false;
  for (uint32_t i = 0; i < kListRows && start < uint32_t(count) && i < uint32_t(count) - start;
       ++i) {
    uint32_t key = entry(start + i);
    LocalWString name(g);
    PlayerRecordGetName(g, name.addr(), key);
    // Stays zero unless all three checks below succeed, and zero means an unflagged, dimmed row.
    uint64_t w1 = 0;
    {
      // Scratch space for the two 8-byte words the call fills in. Just the first is used, and it
      // is copied out before the frame ends with this block.
      rex::GuestStackFrame words(g, 16);
      if (IsRemoteGroupEntryInThisTitle(g, int32_t(key)) != 0 &&
          PlayerRecordHasFlag8(g, key) != 0 &&
          GetRemoteGroupEntryPair(g, words.addr(), words.addr() + 8, int32_t(key)) != 0) {
        w1 = rex::LoadU64(g.base, words.addr());
      }
    }
    // Either of the two lowest bits flags the player: 1, 2 and 3 do, 4 does not.
    bool flagged = (w1 & 3) != 0;
    if (has_selection && key == selected_key) {
      colour.SetRgb(g.f32(addr::kDialogHighlightRed), g.f32(kDialogHighlightGreen),
                    g.f32(kDialogHighlightGreen));
      dialog::PlaceMarker(g, flow, x0, y);
      if (flagged) flagged_selection = true;
    } else {
      colour.SetRgb(c, c, c);
    }
    // Comes after the highlight on purpose of order: a selected player without a flag keeps the
    // marker but is drawn dimmed.
    if (!flagged) {
      float dm = g.f32(addr::kStateC);
      colour.SetRgb(dm, dm, dm);
    }
    position.Set(xn, y);
    DrawRowNumber(g, flow, position.addr(), colour.addr(), i + 1);
    dialog::DrawWString(g, text_a, position.addr(), colour.addr(), name.addr(), 4);
    if (flagged) {
      LocalWString status(g);
      // Both bits may be set, in which case the two texts follow each other in one string.
      if (w1 & 1) stl::WString::AppendText(g, status.addr(), dialog::Text<0, 79>(g));
      if (w1 & 2) stl::WString::AppendText(g, status.addr(), dialog::Text<0, 80>(g));
      position.Set(FmaddS(pitch, g.f32(kDialogColumnFactor), xn), y);
      dialog::DrawWString(g, text_a, position.addr(), colour.addr(), status.addr(), 4);
    }
    y = AddS(y, pitch);
  }
  {
    // The legend has to wait until the rows are done, because the loop finds out whether the
    // selected player is flagged. A selection outside the visible window leaves the extra entry
    // out.
    LocalWString legend(g);
    AppendLegendBank4Map65(g, flow, legend.addr());
    if (flagged_selection) AppendLegendBank3Map5(g, flow, legend.addr());
    AppendLegendBank4Map61(g, flow, legend.addr());
    DrawDialogLegend(g, flow, legend.addr());
  }
  dialog::DrawMarker(g, flow);
}

// Draws no legend on either path: the two slot rows at a height of their own when other consoles
// are present, otherwise one lower message line with the animated suffix.
void BuildDialogPage18And23And24(Guest g, GuestAddr flow) {
  if (SessionHasOthers(g)) {
    DrawSlotRows(g, flow, g.f32(kDialogX), g.f32(kDialogSlotRowsY));
    return;
  }
  dialog::DrawMessage(g, flow, dialog::Text<4, 53>(g), 1, g.f32(kDialogLowerLine));
}

}  // namespace qf
