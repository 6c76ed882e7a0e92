// A selection panel's draw: its quads placed from the panel position and shown by the current
// choice, the ready mark and the driving pad's cursor marker, the fighter and player names, the
// setting rows of the choosing view and the details of the resolved view.
#include <array>
#include <cstdint>

#include "core/composition/composition_area.h"
#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/graphics/draw_graphic.h"
#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/input/player_slots.h"
#include "core/maths/vector_setters.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/session/session_service.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "core/text/text_pen.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "scenes/hud/label_text.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/panel_values.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

constexpr uint32_t kCaptionPlacement = 4, kValuePlacement = 6, kLeftMarkPlacement = 5;
constexpr int32_t kRandomChoice = 12, kLastColour = 11;
constexpr int16_t kSettingsState = SelectionPanel::kFighterSettings;

float K(Guest g, GuestAddr a) {
  return g.f32(a);
}
SelectionPanel& P(Guest g, GuestAddr panel) {
  return g.ref<SelectionPanel>(panel);
}
GameState& GS(Guest g) {
  return GameStateView(g);
}
bool RandomFighterRule(Guest g) {
  return GS(g).profile.option1 == 1;
}
bool ModeWithoutRows(Guest g) {
  const uint8_t mode = GS(g).gameMode;
  return mode == 3 || mode == 2;
}
bool Resolved(const SelectionPanel& p) {
  return p.viewWord == 1;
}
GuestAddr QuadOf(GuestAddr panel, uint32_t i) {
  return AddrOf(panel, &SelectionPanel::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * i;
}
GuestAddr TextOf(GuestAddr panel, SelectionPanel::Text t) {
  return AddrOf(panel, &SelectionPanel::texts) + uint32_t(sizeof(TextObject)) * t;
}
// The kind of the fighter table's entry for `id`.
int32_t KindOf(Guest g, int32_t id) {
  return g
      .ref<FighterTableRecord>(kFighterTable + uint32_t(sizeof(FighterTableRecord)) * uint32_t(id))
      .kind;
}
constexpr const TextGetter& kFighterNames = TextGetterAt(0x824CD8D0);      // LookupTextBank2Map1
constexpr const TextGetter& kStatModeCaptions = TextGetterAt(0x824CBBD8);  // LookupTextBank0Map75
constexpr const TextGetter& kStatNames = TextGetterAt(0x824CE590);         // LookupTextBank4Map29
constexpr int32_t kPoolRowName = 6;

// The row hidden under the random-fighter rule for a panel not taking part, otherwise for no
// fighter or a locked one.
bool RowHidden(Guest g, GuestAddr panel) {
  const SelectionPanel& p = P(g, panel);
  if (RandomFighterRule(g)) return p.takePart != 0;
  return p.fighterId == kNoFighterId || SelectionPanel::IsFighterLocked(g, panel) != 0;
}

// The slot is ready: its player present and done.
bool SlotReady(Guest g, GuestAddr panel) {
  if (!SelectionPanel::IsPlayerPresent(g, panel)) return false;
  const SelectionPanel& p = P(g, panel);
  const int32_t slot = p.slot;
  if (slot < 0 || slot >= int32_t(Scene7::kSlots)) return false;
  return g.ref<Scene7>(p.scene).done[uint32_t(slot)] != 0;
}

// The quads' places: from the panel position, each axis optionally lowered by A first, then
// moved by the float of the current view with its sign (0 for no move).
struct AxisTerm {
  bool belowA = false;
  GuestAddr offset[2] = {0, 0};  // choosing view, resolved view
  int8_t sign[2] = {1, 1};
};
struct PlacementRow {
  uint8_t first, last;
  AxisTerm x, y;
};
constexpr AxisTerm Plus(GuestAddr a) {
  return {.offset = {a, a}};
}
constexpr AxisTerm Minus(GuestAddr a) {
  return {.offset = {a, a}, .sign = {-1, -1}};
}
constexpr AxisTerm BelowAMinus(GuestAddr a) {
  return {.belowA = true, .offset = {a, a}, .sign = {-1, -1}};
}
constexpr AxisTerm ByView(GuestAddr choosing, GuestAddr resolved) {
  return {.offset = {choosing, resolved}};
}
// clang-format off
constexpr auto kPlacementRows = std::to_array<PlacementRow>({
    {0, 2, {}, {}},
    {3, 3, {}, {.belowA = true}},
    {4, 4, Minus(0x82017470), BelowAMinus(addr::kCoordHigh)},
    {5, 5, Plus(0x82088714), BelowAMinus(0x820146F8)},
    {6, 6, {}, {.belowA = true}},
    {7, 7, Plus(0x82921484), Plus(0x82921488)},
    {8, 10, Minus(0x82012378), {.offset = {kNamePlateDrop, kPanelHighlightWidth}, .sign = {1, -1}}},
    {11, 13, ByView(kSecondPlateOffsets[0], kSecondPlateOffsets[1]), ByView(kSecondPlateOffsets[0] + 4, kSecondPlateOffsets[1] + 4)},
    {14, 16, ByView(kLabelPlateOffsets[0], kLabelPlateOffsets[1]), ByView(kLabelPlateOffsets[0] + 4, kLabelPlateOffsets[1] + 4)},
    {17, 18, {}, {}},
    {19, 19, Plus(0x8292148C), Plus(0x82921490)},
});
// clang-format on
constexpr bool PlacesEveryQuadOnce() {
  uint32_t next = 0;
  for (const PlacementRow& r : kPlacementRows) {
    if (r.first != next || r.last < r.first) return false;
    next = r.last + 1u;
  }
  return next == SelectionPanel::kQuads;
}
static_assert(PlacesEveryQuadOnce());

float Place(Guest g, float origin, const AxisTerm& t, bool resolved) {
  float v = origin;
  if (t.belowA) v = AddS(v, K(g, kPanelBelow));
  const int view = resolved ? 1 : 0;
  if (t.offset[view] == 0) return v;
  const float d = K(g, t.offset[view]);
  return t.sign[view] < 0 ? SubS(v, d) : AddS(v, d);
}

// The right caps of the three plates move right by their plate's width.
constexpr std::array<uint32_t, 3> kRightCaps = {10, 13, 16};

// Which quads the pass draws and which take the panel's tint.
enum class Shown : uint8_t {
  kAlways,
  kSwatch,
  kCursorPlace,
  kCursorCorner,
  kPresent,
  kSessionMark,
  kLabelPlate,
  kByDetails
};
enum class Tint : uint8_t { kAsIs, kRuleT, kRuleTWhenChoosing };
struct VisibilityRow {
  Shown shown;
  Tint tint;
};
constexpr auto kVisibilityRows = std::to_array<VisibilityRow>({
    {Shown::kAlways, Tint::kAsIs},                    // 0
    {Shown::kAlways, Tint::kAsIs},                    // 1: the portrait
    {Shown::kAlways, Tint::kAsIs},                    // 2
    {Shown::kSwatch, Tint::kRuleT},                   // 3: the colour swatch
    {Shown::kAlways, Tint::kAsIs},                    // 4: its arrows
    {Shown::kAlways, Tint::kAsIs},                    // 5
    {Shown::kCursorPlace, Tint::kAsIs},               // 6
    {Shown::kCursorCorner, Tint::kAsIs},              // 7
    {Shown::kPresent, Tint::kRuleTWhenChoosing},      // 8..10: the name plate
    {Shown::kPresent, Tint::kRuleTWhenChoosing},      //
    {Shown::kPresent, Tint::kRuleTWhenChoosing},      //
    {Shown::kSessionMark, Tint::kRuleTWhenChoosing},  // 11..13: the second plate
    {Shown::kSessionMark, Tint::kRuleTWhenChoosing},  //
    {Shown::kSessionMark, Tint::kRuleTWhenChoosing},  //
    {Shown::kLabelPlate, Tint::kRuleTWhenChoosing},   // 14..16: the label plate
    {Shown::kLabelPlate, Tint::kRuleTWhenChoosing},   //
    {Shown::kLabelPlate, Tint::kRuleTWhenChoosing},   //
    {Shown::kByDetails, Tint::kAsIs},                 // 17..19: the resolved details' own
    {Shown::kByDetails, Tint::kAsIs},                 //
    {Shown::kByDetails, Tint::kAsIs},                 //
});
static_assert(kVisibilityRows.size() == SelectionPanel::kQuads);

// The colouring rule: rule 1 tints, the profile's slot colours (2..5) never, any other only a
// random colour choice.
bool TintsByRule(Guest g, const SelectionPanel& p) {
  const uint8_t rule = GS(g).profile.groupMode;
  if (rule == 1) return true;
  if (UsesProfileSlotColours(g)) return false;
  return p.colourChoice == kRandomChoice;
}

bool QuadShown(Guest g, GuestAddr panel, Shown shown, bool ready) {
  const SelectionPanel& p = P(g, panel);
  const bool resolved = Resolved(p);
  switch (shown) {
    case Shown::kAlways:
      return true;
    case Shown::kSwatch:
      if (resolved) return false;
      if (RandomFighterRule(g)) return p.takePart == 0;
      return p.fighterId != kNoFighterId && SelectionPanel::IsFighterLocked(g, panel) == 0;
    case Shown::kCursorPlace:
      return p.drivingPad != -1 && !ready && !resolved;
    case Shown::kCursorCorner:
      return p.drivingPad != -1 && !ready && !resolved && p.anyCursor != 0;
    case Shown::kPresent:
      return SelectionPanel::IsPlayerPresent(g, panel) != 0;
    case Shown::kSessionMark:
      return SelectionPanel::HasSessionMark(g, panel) != 0;
    case Shown::kLabelPlate:
      return SelectionPanel::GetLabelFlag(g, panel) != 0;
    case Shown::kByDetails:
      return false;
  }
  return false;
}

}  // namespace

void SelectionPanel::Draw(Guest g, GuestAddr panel) {
  const bool resolved = Resolved(P(g, panel));
  const float x0 = P(g, panel).x, y0 = P(g, panel).y;

  // 1. The quads' places, the right caps then moved by their plates' widths.
  for (const PlacementRow& r : kPlacementRows) {
    const float x = Place(g, x0, r.x, resolved), y = Place(g, y0, r.y, resolved);
    for (uint32_t i = r.first; i <= r.last; ++i)
      g.ref<GraphicsObjectQuad>(QuadOf(panel, i)).position = {x, y};
  }
  for (uint32_t k = 0; k < kRightCaps.size(); ++k) {
    GraphicsObjectQuad& cap = g.ref<GraphicsObjectQuad>(QuadOf(panel, kRightCaps[k]));
    cap.position.x = AddS(cap.position.x, P(g, panel).plateWidths[k]);
  }
  // 2. The ready mark.
  P(g, panel).readyMark.position = {x0, y0};

  // 3. The cursor markers: at most the driving pad's, while the slot is not ready.
  P(g, panel).anyCursor = 0;
  const int32_t pad = GetSlotPadIndex(g, 0, P(g, panel).drivingPad);
  const bool ready = SlotReady(g, panel);
  const float a = K(g, kPanelBelow);
  const Vec2 marker_at = resolved ? Vec2{AddS(x0, K(g, 0x829CCEF0)), AddS(y0, K(g, 0x829CCEF4))}
                                  : Vec2{SubS(x0, a), AddS(y0, a)};
  for (uint32_t k = 0; k < kMarkers; ++k) {
    CursorMarker& m = P(g, panel).markers[k];
    m.position = marker_at;
    m.visible = int32_t(k) == pad && !ready ? 1 : 0;
    P(g, panel).anyCursor |= P(g, panel).markers[k].visible;
  }

  // 4. The quads shown this frame, some in the panel's tint.
  for (uint32_t i = 0; i < kQuads; ++i) {
    const VisibilityRow& row = kVisibilityRows[i];
    if (!QuadShown(g, panel, row.shown, ready)) continue;
    const bool tinted =
        row.tint == Tint::kRuleT || (row.tint == Tint::kRuleTWhenChoosing && !resolved)
            ? TintsByRule(g, P(g, panel))
            : false;
    const GuestAddr quad = QuadOf(panel, i);
    if (tinted) {
      const Vec4 tint = P(g, panel).tint;
      GraphicsObject& q = g.ref<GraphicsObject>(quad);
      q.colourA[0] = float(tint.r);
      q.colourA[1] = float(tint.g);
      q.colourA[2] = float(tint.b);
      q.colourA[3] = float(tint.a);
    }
    DrawGraphic(g, quad);
  }

  // 5. The ready mark, in front of the resolved view's details.
  if (ready) {
    P(g, panel).readyMark.base.sortKey = resolved ? -19 : -12;
    DrawGraphic(g, AddrOf(panel, &SelectionPanel::readyMark));
  }
  // 6. The markers register their own quads when shown.
  for (uint32_t k = 0; k < kMarkers; ++k) {
    rex::CallVirtual<void>(
        g, AddrOf(panel, &SelectionPanel::markers) + uint32_t(sizeof(CursorMarker)) * k,
        CursorMarker::kSlotDraw);
  }

  // 7. The fighter name: the random and no-fighter choices always, others once unlocked.
  const int32_t id = ShownFighterId(g, P(g, panel));
  if (id == kRandomFighterId || id == kNoFighterId || IsFighterUnlocked(g, id)) {
    const GuestAddr text = TextOf(panel, kFighterNameText);
    const float k = K(g, addr::kFloat82008814), one = K(g, addr::kCoordHigh);
    TextPen pen(g);
    pen.Colour({k, k, K(g, addr::kCoordLow), one});
    stl::LocalString<stl::WString> name(g);
    // Ids 45 and 46 have table entries of their own (their kinds name the random and the empty
    // choice).
    stl::WString::AssignText(g, name.addr(), LookupText(g, kFighterNames, KindOf(g, id)));
    const float scale = TextSetScaleAndMeasure(g, text, name.data(), K(g, kFighterNameWidth), one);
    g.ref<TextObject>(text).scaleX = scale;
    pen.Draw(text, x0, SubS(y0, K(g, comp::kBlurRectNear)), name.data(), kValuePlacement);
  }

  // 8. The player name on the name plate.
  if (IsPlayerPresent(g, panel)) {
    const float one = K(g, addr::kCoordHigh);
    TextPen pen(g);
    pen.Colour({one, one, one, one});
    stl::LocalString<stl::WString> name(g);
    GetDisplayName(g, panel, name.addr());
    const GraphicsObjectQuad& plate = g.ref<GraphicsObjectQuad>(QuadOf(panel, kFirstPlateQuad));
    pen.Draw(TextOf(panel, kNameText), plate.position.x, plate.position.y, name.data(),
             kCaptionPlacement);
  }

  // 9. The text rows.
  DrawLevelLabel(g, panel);
  DrawSecondChoiceLabel(g, panel);
  DrawColourLabel(g, panel);
  DrawSessionMark(g, panel);
  DrawLabelText(g, panel);
  DrawResolvedDetails(g, panel);

  // 10. The row highlight while editing the settings, or in the resolved view with a pad.
  const SelectionPanel& p = P(g, panel);
  if (p.state.current == kSettingsState || (resolved && p.drivingPad != -1)) {
    rex::CallVirtual<void>(g, AddrOf(panel, &SelectionPanel::highlight), UiSpriteTriple::kSlotDraw);
  }
  // 11. The text objects that received texts.
  for (uint32_t t = 0; t < 4; ++t) RegisterQuadListIfAny(g, TextOf(panel, Text(t)));
}

namespace {

// A setting row of the choosing view: its caption, its value between the arrows that can still
// move it, and the row number that the settings state highlights.
struct SettingRow {
  int32_t row;
  GuestAddr caption;
  GuestAddr captionX, captionY;
  GuestAddr arrowDistance;
};
constexpr SettingRow kLevelRow{0, 0x82054020, 0x829CCEC8, kSettingsRowOffsets[0], kNamePlateDrop};
constexpr SettingRow kSecondChoiceRow{1, 0x8208164C, 0x829CCED0, kSettingsRowOffsets[1],
                                      0x82018684};
constexpr GuestAddr kRandomText = 0x8208876C;

// The value and its arrows of one row: the left arrow, the value, the right arrow.
struct RowValue {
  bool left = false, right = false;
};

Rgba RowColour(Guest g, const SelectionPanel& p, int32_t row) {
  const float one = K(g, addr::kCoordHigh);
  Rgba c{one, one, one, one};
  if (p.state.current == kSettingsState && p.settingsRow == row) {
    c.r = K(g, addr::kDialogHighlightRed);
    c.g = c.b = K(g, kDialogHighlightGreen);
  }
  return c;
}

// The caption at the row's place; answers the value's place.
Vec2 DrawRowCaption(Guest g, GuestAddr panel, const SettingRow& row, const Rgba& colour) {
  const SelectionPanel& p = P(g, panel);
  const float cx = AddS(p.x, K(g, row.captionX)), cy = AddS(p.y, K(g, row.captionY));
  TextPen pen(g);
  pen.Colour(colour);
  stl::LocalString<stl::WString> caption(g);
  stl::WString::AssignText(g, caption.addr(), row.caption);
  pen.Draw(TextOf(panel, SelectionPanel::kLabelText), cx, cy, caption.data(), kCaptionPlacement);
  return {AddS(cx, K(g, kValueColumn)), cy};
}

// The arrows in the sweep's alpha around the value in the row colour.
void DrawRowValue(Guest g, GuestAddr panel, Vec2 at, GuestAddr distance, const Rgba& colour,
                  RowValue arrows, GuestAddr value) {
  const GuestAddr text = TextOf(panel, SelectionPanel::kValueText);
  const float d = K(g, distance);
  Rgba arrow = colour;
  arrow.a = P(g, panel).sweep;
  TextPen pen(g);
  if (arrows.left) {
    pen.Colour(arrow);
    pen.Draw(text, SubS(at.x, d), at.y, ui::kLeftMarkerText, kValuePlacement);
  }
  pen.Colour(colour);
  pen.Draw(text, at.x, at.y, value, kValuePlacement);
  if (arrows.right) {
    pen.Colour(arrow);
    pen.Draw(text, AddS(at.x, d), at.y, ui::kRightMarkerText, kValuePlacement);
  }
}

}  // namespace

void SelectionPanel::DrawLevelLabel(Guest g, GuestAddr panel) {
  if (ModeWithoutRows(g)) return;
  if (Resolved(P(g, panel)) || RowHidden(g, panel)) return;
  const Rgba colour = RowColour(g, P(g, panel), kLevelRow.row);
  const Vec2 at = DrawRowCaption(g, panel, kLevelRow, colour);
  if (UsesRandomLevel(g, panel)) {
    DrawRowValue(g, panel, at, kLevelRow.arrowDistance, colour, {}, kRandomText);
    return;
  }
  const KindEntry& entry = g.ref<KindEntry>(ProfileRecord::GetKindEntryById(
      g, AddrOf(GetGameState(g), &GameState::profile), uint32_t(P(g, panel).fighterId)));
  const int32_t lo = entry.valueA, hi = entry.valueB, mid = (lo + hi) >> 1;
  int32_t offset = P(g, panel).levelOffset;
  if (offset > hi - mid) offset = hi - mid;
  if (offset < lo - mid) offset = lo - mid;
  P(g, panel).levelOffset = offset;
  const int32_t level = mid + offset;
  const bool editing = P(g, panel).state.current == kSettingsState;
  stl::LocalString<stl::WString> number(g);
  FormatWideString(g, number.addr(), kGroupedNumberFormat, level);
  DrawRowValue(g, panel, at, kLevelRow.arrowDistance, colour,
               {.left = editing && level > lo, .right = editing && level < hi}, number.data());
}

void SelectionPanel::DrawSecondChoiceLabel(Guest g, GuestAddr panel) {
  if (Resolved(P(g, panel)) || RowHidden(g, panel)) return;
  const Rgba colour = RowColour(g, P(g, panel), kSecondChoiceRow.row);
  const Vec2 at = DrawRowCaption(g, panel, kSecondChoiceRow, colour);
  const int32_t v = P(g, panel).secondChoice;
  const bool editing = P(g, panel).state.current == kSettingsState;
  stl::LocalString<stl::WString> value(g);
  if (v == kRandomChoice) {
    FormatWideString(g, value.addr(), kRandomText);
  } else {
    FormatWideString(g, value.addr(), kGroupedNumberFormat, v + 1);
  }
  DrawRowValue(g, panel, at, kSecondChoiceRow.arrowDistance, colour,
               {.left = editing && v > 0, .right = editing && v <= kLastColour}, value.data());
}

void SelectionPanel::DrawColourLabel(Guest g, GuestAddr panel) {
  if (ModeWithoutRows(g)) return;
  if (Resolved(P(g, panel)) || RowHidden(g, panel)) return;
  const SelectionPanel& p = P(g, panel);
  const float one = K(g, addr::kCoordHigh);
  Rgba colour{one, one, one, one};
  const bool editing = p.state.current == kSettingsState;
  if (editing && p.settingsRow == 2) {
    colour.r = K(g, addr::kDialogHighlightRed);
    colour.g = colour.b = K(g, kDialogHighlightGreen);
  }
  TextPen pen(g);
  pen.Colour(colour);
  const float cx = AddS(p.x, K(g, 0x829CCED8)), cy = AddS(p.y, K(g, kSettingsRowOffsets[2]));
  pen.Draw(TextOf(panel, kLabelText), cx, cy, 0x82088770, kCaptionPlacement);
  const float x = AddS(p.x, K(g, kValueColumn));
  const float y = cy;
  Rgba row = colour;
  row.a = P(g, panel).sweep;
  const GuestAddr text = TextOf(panel, kValueText);
  pen.Colour(row);
  if (GS(g).profile.groupMode == 1) {
    pen.Draw(text, x, y, kRandomText, kValuePlacement);
    return;
  }
  int32_t index = P(g, panel).colourChoice;
  bool left = false, right = false;
  if (UsesProfileSlotColours(g)) {
    const int32_t slot = P(g, panel).slot;
    index = slot >= 0 && slot < int32_t(kPlayerSlots)
                ? int32_t(int8_t(GS(g).profile.groupPositions[uint32_t(slot)]))
                : 0;
  } else if (editing) {
    left = index > 0;
    right = index < kLastColour;
  }
  const float d = K(g, 0x820011E4);
  if (left) pen.Draw(text, SubS(x, d), y, ui::kLeftMarkerText, kValuePlacement);
  // The letter of a colour row; '?' for the random choice. Any other index counts round the
  // twelve rows.
  const int32_t rows = int32_t(kColourTableCount);
  const char16_t letter =
      index == kRandomChoice ? u'?' : char16_t(u'A' + ((index % rows) + rows) % rows);
  const char16_t letter_text[] = {letter, 0};
  const dialog::StackLiteral one_letter(g, letter_text);
  pen.Draw(text, x, y, one_letter.addr(), kValuePlacement);
  if (right) pen.Draw(text, AddS(x, d), y, ui::kRightMarkerText, kValuePlacement);
}

void SelectionPanel::DrawResolvedDetails(Guest g, GuestAddr panel) {
  if (!Resolved(P(g, panel))) return;
  const int32_t id = P(g, panel).resolvedFighterId;
  if (id == kNoFighterId) return;
  // 2. The details' quads; the cursor's two with a driving pad.
  DrawGraphic(g, QuadOf(panel, kColourQuad));
  if (P(g, panel).drivingPad != -1) {
    DrawGraphic(g, QuadOf(panel, kColourQuad + 1));
    if (P(g, panel).anyCursor) DrawGraphic(g, QuadOf(panel, kColourQuad + 2));
  }
  // 3. The columns and the line step, taken before the name changes the scale.
  const float one = K(g, addr::kCoordHigh), k = K(g, addr::kFloat82008814);
  const Rgba base{one, one, one, one};
  const float x0 = P(g, panel).x;
  const float column = AddS(x0, K(g, 0x829214A4));
  float y = AddS(P(g, panel).y, K(g, 0x829214A8));
  const GuestAddr first = TextOf(panel, kLabelText), second = TextOf(panel, kValueText);
  const float line = MulS(g.ref<TextObject>(first).scaleY, FontGetLineHeight(g, first));
  const float gap = K(g, 0x82016F50);
  TextPen pen(g);

  // 4. The fighter's name, fitted to its width.
  {
    stl::LocalString<stl::WString> name(g);
    stl::WString::AssignText(g, name.addr(), LookupText(g, kFighterNames, KindOf(g, id)));
    const float scale = TextSetScaleAndMeasure(g, TextOf(panel, kFighterNameText), name.data(),
                                               K(g, kDialogBodyShift), k);
    g.ref<TextObject>(first).scaleX = scale;
    pen.Colour({k, k, K(g, addr::kCoordLow), one});
    pen.Draw(first, x0, y, name.data(), kValuePlacement);
    g.ref<TextObject>(first).scaleX = k;
    g.ref<TextObject>(first).scaleY = k;
    y = AddS(y, MulS(gap, line));
  }
  // 5. The stat mode's caption between the arrows that can still change it.
  const int32_t mode = P(g, panel).statMode;
  const float w = MulS(K(g, addr::kHalf), P(g, panel).labelWidth);
  const Rgba arrow{one, one, one, P(g, panel).sweep};
  if (mode > 0) {
    pen.Colour(arrow);
    pen.Draw(second, SubS(x0, w), y, ui::kLeftMarkerText, kLeftMarkPlacement);
  }
  pen.Colour(base);
  pen.Draw(first, x0, y, LookupText(g, kStatModeCaptions, mode), kValuePlacement);
  if (mode < 2) {
    pen.Colour(arrow);
    pen.Draw(second, AddS(x0, w), y, ui::kRightMarkerText, kCaptionPlacement);
  }
  y = AddS(y, MulS(gap, line));

  // 6. The stat table: each base stat beside the points of the stat mode.
  const float values = AddS(column, K(g, 0x823832CC));
  const float n = K(g, 0x82088780), a = K(g, 0x8208877C);
  const bool by_hand = mode == kHandStats;
  for (uint32_t r = 0; r < sizeof(SelectionPanel::statRows[0]); ++r) {
    pen.Colour(base);
    pen.Draw(first, column, y, LookupText(g, kStatNames, int32_t(r)), kCaptionPlacement);
    const SelectionPanel& p = P(g, panel);
    const uint8_t base_stat = p.statRows[kBaseStats][r];
    const StatRow points_row = mode == kRandomStats ? kRandomPoints
                               : by_hand            ? kHandPoints
                                                    : kEvenPoints;
    const uint8_t points = p.statRows[points_row][r];
    const bool left = by_hand && points >= 1;
    const bool right = by_hand && StatBelowCap(g, base_stat, points) && p.pointsPool > 0;
    stl::LocalString<stl::WString> base_text(g), points_text(g);
    FormatWideString(g, base_text.addr(), kGroupedNumberFormat, int32_t(base_stat));
    FormatWideString(g, points_text.addr(), kGroupedNumberFormat, int32_t(points));
    if (left) {
      pen.Colour(arrow);
      pen.Draw(second, SubS(values, a), y, ui::kLeftMarkerText, kValuePlacement);
    }
    pen.Colour(base);
    pen.Draw(second, SubS(values, n), y, base_text.data(), kValuePlacement);
    pen.Draw(second, values, y, kLabelSeparator, kValuePlacement);
    pen.Draw(second, AddS(values, n), y, points_text.data(), kValuePlacement);
    if (right) {
      pen.Colour(arrow);
      pen.Draw(second, AddS(values, a), y, ui::kRightMarkerText, kValuePlacement);
    }
    y = AddS(y, line);
  }
  // 7. The bottom row: the points still to place by hand, else the fixed text.
  y = rex::ppc::FmaddS(line, K(g, 0x82000D9C), y);
  pen.Colour({K(g, addr::kStateC), k, k, one});
  pen.Draw(first, column, y, LookupText(g, kStatNames, kPoolRowName), kCaptionPlacement);
  stl::LocalString<stl::WString> pool(g);
  if (by_hand) {
    FormatWideString(g, pool.addr(), kGroupedNumberFormat, int32_t(P(g, panel).pointsPool));
  } else {
    stl::WString::AssignText(g, pool.addr(), panel_values::kUnavailableValue);
  }
  pen.Draw(second, values, y, pool.data(), kValuePlacement);
}

}  // namespace qf
