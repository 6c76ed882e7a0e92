// The text pages of the framed menus: for the row the player has selected, a hand-laid list of
// lines (headings, status lines and label-value lines) that the framed draw queues below its
// selector row while the paged view is shown. The four page operations are one shape over each
// class's table of rows; the cell classes then register their active cells and effects. Main
// thread, inside the owner's draw.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/flow/dialog_text.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/image.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

namespace pages {

// A text of a row: up to four pieces joined, each an entry of the page's map or (at or above
// the image's base, rex::kImageBase) the wide literal at that address.
struct PageText {
  std::array<uint32_t, 4> parts{};
  uint8_t count = 0;
};

enum class RowKind : uint8_t {
  kHeading,     // H(t): queued directly, white
  kStatus,      // S(l | v, s) or S(t, s): FramedMenuWidget::DrawStatusLine
  kLabelValue,  // P(l | v): FramedMenuWidget::DrawLabelValueLine
};

// Extra space before a row: the group gap, the section gap on top of it, a half line step.
inline constexpr uint8_t kGapGroup = 1, kGapSection = 2, kGapHalf = 4;

struct PageRow {
  RowKind kind;
  uint8_t gap;     // kGap* bits
  uint8_t indent;  // 0 at the rows' x, 1 one indent in, 2 the deep indent
  PageText label;
  PageText value;  // count 0: none
  int32_t status;  // PageLineStatus of a status line
};

// A counted page: entry k of the map for k below the map's entry count, each a status line
// without a value; bit k of the masks puts a half gap before it, indents it, or gives it status
// 4 instead of 3.
struct CountedPage {
  GuestAddr countWord;
  uint32_t halfGaps, indents, alarms;
};

struct PageDef {
  size_t getter;  // the row of the page's map among the text getters
  std::span<const PageRow> rows;
  const CountedPage* counted = nullptr;
  // From the step after this row on, the line step (and the half gap) is the compact one; -1:
  // never.
  int32_t compactAfter = -1;
};

// Runs one page: the metrics, then its rows into the widget's primary text.
void DrawPageRows(Guest g, GuestAddr menu, const PageDef& page);

}  // namespace pages

// PageLineStatus, the status of FramedMenuWidget::DrawStatusLine.
enum PageLineStatus : int32_t {
  kPageStatusBlue = 0,   // suffix: the prefix and bank 3 map 4, in (E, E, W)
  kPageStatusRed = 1,    // the prefix and map 2, in (W, E, E)
  kPageStatusGreen = 2,  // the prefix and map 3, in (E, W, E)
  kPageStatusPlain = 3,  // no suffix
  kPageStatusAlarm = 4,  // no suffix; label and value in (W, E, E)
};

}  // namespace qf
