// Layout values, colours and fixed texts of the profile dialog's rule sheet that the game's data
// leaves to us (no word of the image is known for them): named once here, and the tests use
// these names.
#pragma once

#include <cstdint>

namespace qf::rule_sheet {

// Columns: X0 the first, DX the step between header and option columns, XB the second toggle
// column (the third is XB + DX).
inline constexpr float kColumnX = 120.0f;
inline constexpr float kColumnStep = 200.0f;
inline constexpr float kToggleColumnB = 340.0f;
// Lines: the header's top Ktop, the spacing added to the scaled font height, the gap factor Kgap
// (gap = line height x Kgap) and the lines between the toggle top and the first option line K5.
inline constexpr float kTop = 130.0f;
inline constexpr float kLineSpacing = 4.0f;
inline constexpr float kGapFactor = 0.5f;
inline constexpr float kOptionLineRows = 5.0f;
// The horizontal text scale of the second option line's first column by language: languages 2
// and 3, language 5, every other.
inline constexpr float kScaleLanguages23 = 0.7f;
inline constexpr float kScaleLanguage5 = 0.75f;
inline constexpr float kDefaultScale = 0.8f;
// The rate words are shown times Kmul.
inline constexpr float kRateScale = 0.01f;
// The grid numbers: y = cell y + cell vertical scale x Kn1 x Kgap - Kn2; the fixed highlight
// position of every grid cell (Kgx, Kgy).
inline constexpr float kGridNumberRise = 24.0f;
inline constexpr float kGridNumberLift = 6.0f;
inline constexpr float kGridHighlightX = 96.0f;
inline constexpr float kGridHighlightY = 372.0f;

// Colours: the value tint (r, g, b), the dim level.
inline constexpr float kValueTint[3] = {1.0f, 0.85f, 0.4f};
inline constexpr float kDimLevel = 0.4f;
// A colour component times this, truncated, is its 8-bit channel.
inline constexpr float kChannelScale = 255.0f;

// The highlight's size values (offset, first extent, second extent) for the sheet rows and the
// grid cells.
inline constexpr float kRowOffset = 0.0f, kRowExtentA = 180.0f, kRowExtentB = 24.0f;
inline constexpr float kCellOffset = 0.0f, kCellExtentA = 560.0f, kCellExtentB = 130.0f;
// The overlay: alpha = alpha x Kdecay + target x Kgain, the target Topen while a sub-page is open
// (the common zero otherwise).
inline constexpr float kFadeDecay = 0.8f;
inline constexpr float kFadeGain = 0.2f;
inline constexpr float kFadeOpen = 0.6f;

// The highlight's ease while no direction is held: ease = ease x Kease + Kadd.
inline constexpr float kEaseFactor = 0.75f;
inline constexpr float kEaseAddend = 0.25f;
// The tint Kt of the sub-pages' titles (Kt, Kt, unit).
inline constexpr float kTitleTint = 0.6f;
// The kind value page's value columns: the scaled line height times Kw1 (the level rows) and Kw2
// (the rate row).
inline constexpr float kLevelColumnLines = 3.0f;
inline constexpr float kRateColumnLines = 4.0f;

// Fixed texts.
inline constexpr char16_t kSeparator[] = u" : ";
inline constexpr char16_t kOffMark[] = u"\u25A1 ";
inline constexpr char16_t kOnMark[] = u"\u25A0 ";
inline constexpr char16_t kRateFormat[] = u"x%.2f";
inline constexpr char16_t kLevelPairFormat[] = u"%d-%d";
// The kind move page: the marks of a move left out and allowed, and the separator between a
// move's name and its input on the help line.
inline constexpr char16_t kMoveOffMark[] = u"\u2715 ";
inline constexpr char16_t kMoveOnMark[] = u"\u25CB ";
inline constexpr char16_t kMoveSeparator[] = u"  ";

// The help line: a second line (the row's note or the list's hint) in (unit, Kt, Kt), the first
// raised by line height x Kgap.
inline constexpr float kHelpTint = 0.6f;
inline constexpr int32_t kListHintId = 86;  // bank 1, direct
// The help line's and the page indicator's fixed pieces: the locked kind's name, the separator,
// the decorations around the texts and the page number, the page-number format and the arrows.
inline constexpr char16_t kLockedName[] = u"? ? ?";
inline constexpr char16_t kHelpSeparator[] = u" / ";
inline constexpr char16_t kHelpLead[] = u"[";
inline constexpr char16_t kHelpTrail[] = u"]";
inline constexpr char16_t kHelpSpace[] = u" ";
inline constexpr char16_t kPageLead[] = u"<";
inline constexpr char16_t kPageTrail[] = u">";
inline constexpr char16_t kPageFormat[] = u"%d/%d";
inline constexpr char16_t kPageArrows[] = u"LB \u25C0        \u25B6 RB";

}  // namespace qf::rule_sheet
