// The frame that every developer page's draw shares: the page-number header, the page's text
// scale and frame flag bit 2, then one line per row (its label, then its value built into a wide
// string), the selected row highlighted. Main thread only.
#pragma once

#include <cstdint>

#include "core/main_loop/frame_globals.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_texts.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"

namespace qf {

// One page's frame: its line count, its own factor (how many line heights its first line sits
// above the reference), its label and value columns, and the blank line steps before lines 3 and
// later (line i of 3 .. groupsLast gets one before it when bit i - 3 of `groups` is clear). The
// labels are the page's own texts, or the image's table of text pointers `labelTable` where one
// is given.
struct PageLayout {
  int16_t lines;
  float factor;
  float labelX;
  float valueX;
  uint32_t groups;
  int16_t groupsLast;
  PageText labels;
  GuestAddr labelTable = 0;
};
inline constexpr int16_t kNoGroups = -1;

// A page without a lead line: its rows always follow the header.
struct NoLeadLine {
  bool operator()(float /*y*/, float /*step*/) const { return true; }
};

// The frame: the header, the page's scale and flag bit 2, `lead` (given the first row's y and
// the line step; false draws no rows), then each row's label and its value (built by `value`
// into an empty string), and flag bit 2 cleared again.
template <class Value, class Lead = NoLeadLine>
void DrawPageLines(Guest g, GuestAddr page, const PageLayout& layout, Value value, Lead lead = {}) {
  using rex::ppc::AddS;
  using rex::ppc::MulS;
  using rex::ppc::SubS;
  DrawHudStateHeader(g, page);
  GuestAddr scale = GetTextScale(g);
  g.set_f32(scale, kPageTextScale);
  g.set_f32(scale + 4, kPageTextScale);
  SetFrameFlagBit2(g);
  float step = GetTextLineHeight(g);
  float y = SubS(kPageTopY, MulS(MulS(layout.factor, step), kPageFactorUnit));
  if (!lead(y, step)) {
    ClearFrameFlagBit2(g);
    return;
  }
  int32_t cursor = g.ref<DebugPage>(page).cursor;
  stl::LocalString<stl::WString> s(g);
  GuestAddr origin = GetTextOrigin(g);
  for (int32_t i = 0; i < layout.lines; ++i) {
    if (i >= 3 && i <= layout.groupsLast && ((layout.groups >> (i - 3)) & 1u) == 0) {
      y = AddS(y, step);
    }
    float c = i == cursor ? kPageHighlightColour : kPageNormalColour;
    SetTextColour(g, kPageNormalColour, c, c, kPageNormalColour);
    ClearFrameModeBits(g);
    g.set_f32(origin, layout.labelX);
    g.set_f32(origin + 4, y);
    GuestAddr label = layout.labelTable ? GuestAddr(g.u32(layout.labelTable + 4 * uint32_t(i)))
                                        : DebugPageText(g, layout.labels, uint32_t(i));
    if (label) PrintTextFormatted(g, label);
    SetFrameModeOne(g);
    g.set_f32(origin, layout.valueX);
    g.set_f32(origin + 4, y);
    value(i, s.addr());
    DrawWideStringWithGlobalTextObject(g, s.addr());
    y = AddS(y, step);
    s.Clear();
  }
  ClearFrameFlagBit2(g);
}

}  // namespace qf
