// Layout values of the pause menu's pages and of the front-end main menu that the game's data
// leaves to us (no word of the image is known for them): named once here, and the tests use
// these names.
#pragma once

#include <array>
#include <cstdint>

namespace qf::menu_pages {

// The command panel's widths by language: W0 for language 0 and for the narrow entries, W1 to W5
// for languages 1 to 5 (6 and above take W1).
inline constexpr std::array<float, 6> kPanelWidths = {560.0f, 720.0f, 760.0f,
                                                      800.0f, 780.0f, 740.0f};
// The entries whose commands need the wider panels while the rule flag is clear.
inline constexpr std::array<int32_t, 4> kWideEntries = {2, 3, 7, 54};
// Height: H0 plus, per move record, the line height times S and 8 units of spacing. A record
// takes two lines, so S is 2.
inline constexpr float kPanelHeightBase = 72.0f;
inline constexpr float kPanelLineFactor = 2.0f;
inline constexpr int32_t kRecordSpacing = 8;
// The resize between pages: frames, the easing factor A (a quarter turn, so the blend runs from
// the start size at the first frame to the target size at the last), the blend constant K and the
// ratio T0 taken when the countdown's start word is 0.
inline constexpr int32_t kResizeFrames = 12;
inline constexpr float kResizeEase = 1.57079637f;
inline constexpr float kResizeBlend = 1.0f;
inline constexpr float kResizeFallbackRatio = 0.0f;

// The command panel's draw: the top margin above the first record, the columns (name and input
// from the panel's left edge, the description ending at the right one), the page lines' rise
// above the panel's bottom and the footer's x.
inline constexpr float kPanelTopMargin = 24.0f;
inline constexpr float kNameColumnInset = 24.0f;
inline constexpr float kInputColumnInset = 48.0f;
inline constexpr float kDescriptionColumnInset = 24.0f;
inline constexpr float kPageLineRise = 44.0f;
inline constexpr float kFooterX = 640.0f;
// The fixed pieces of the page lines: around the two numbers, and the second line's three.
inline constexpr char16_t kPageLineLead[] = u"- ";
inline constexpr char16_t kPageLineMiddle[] = u" / ";
inline constexpr char16_t kPageLineTrail[] = u" -";
inline constexpr char16_t kPageTurnLeft[] = u"LB";
inline constexpr char16_t kPageTurnMiddle[] = u" \u25C0 \u25B6 ";
inline constexpr char16_t kPageTurnRight[] = u"RB";

// The value columns of the status and option pages: the start width kD of every column, and the
// line-height factors kA of the level column and kB of the stat columns.
inline constexpr float kValueColumnFloor = 16.0f;
inline constexpr float kLevelColumnFactor = 3.0f;
inline constexpr float kStatColumnFactor = 5.0f;

// The main menu's value column: the scaled line height times Kw, plus the entry's text width.
inline constexpr float kMainMenuValueFactor = 2.0f;

}  // namespace qf::menu_pages
