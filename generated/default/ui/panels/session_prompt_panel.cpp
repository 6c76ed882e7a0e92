/*
 * Builds and runs a two-choice question that answers itself with the second choice once its time
 * runs out. BuildSessionPromptItems fills the list and resets the panel's fields, and OnOpen
 * restarts the countdown and the glyph animation at each opening. UpdateActive then moves both on
 * by one frame, PollBack reads the countdown to decide whether to close, and DrawHeader turns the
 * same fields into the name line and the seconds. The name and the link quality arrive through
 * their setters.
 */
#include "quillfang_pch.h"

#include "ui/panels/session_prompt_panel.h"

#include <algorithm>

#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/sound/cue_slot.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "ui/menus/menu_items.h"
#include "ui/panels/panel_values.h"
#include "ui/widgets/element_states.h"

namespace qf {

namespace {

constexpr int32_t kSecondChoice = 1;
constexpr int32_t kBlinkFrames = 10;
constexpr int32_t kGlyphFrames = 4;
constexpr int32_t kFramesPerSecond = 60;
constexpr uint32_t kMaxQuality = 4;
constexpr uint32_t kPromptLayer = 12;
constexpr uint32_t kCentred = 6, kLeftAligned = 4;

// Glyphs 0 .. 3: one to four bars; 4 .. 7: the waiting glyph's frames 1, 2, 3, 0.
GuestAddr Glyph(const SessionPromptPanel& p) {
  // Adding 3 steps the frame back by one within its cycle: frame 0 gives glyph 7 and frame 1 gives
  // glyph 4. A quality above 4 falls back to glyph 0, so the index stays within the eight glyphs.
  const uint32_t quality = p.linkQuality;
  if (quality == 0) return kIndexedIconsA + 4 * (4 + uint32_t((p.glyphFrame + 3) % kGlyphFrames));
  return kIndexedIconsA + 4 * (quality > kMaxQuality ? 0 : quality - 1);
}

// The back button and the timeout both end here. The index is set because at a timeout the cursor
// may still stand on the first choice. PollBack passes the 0 on as its own answer.
uint32_t CloseAsBack(Guest g, GuestAddr panel) {
  auto& w = g.ref<Widget>(panel);
  w.selectedIndex = kSecondChoice;
  w.closedByBack = 1;
  w.state.pending = kWidgetClosing;
  return 0;
}

}  // namespace

void BuildSessionPromptItems(Guest g, GuestAddr panel) {
  const float c1 = g.f32(addr::kHalf), c2 = g.f32(addr::kCoordHigh);
  {
    // One work item serves all five rows: the alignment is set once, and the kind and colour
    // change only where the rows differ.
    WorkItem item(g);
    item.Align(kTextItemCentre);
    item.Kind(kTextItemPlain);
    item.Rgb(c1, c1, c2);
    for (int32_t i = 0; i < 2; ++i) {
      item.SetText(dialog::Text<4, 71>(g, i));
      item.AppendTo(panel);
    }
    item.Kind(kTextItemSpacer);
    item.AppendTo(panel);
    item.Kind(kTextItemSelectable);
    item.Rgb(c2, c2, c2);
    for (int32_t i = 0; i < 2; ++i) {
      item.SetText(dialog::Text<0, 32>(g, i));
      item.AppendTo(panel);
    }
    ListWidgetRebuildLayout(g, panel);
  }
  rex::CallVirtual<void>(g, panel, Widget::kSlotSetDrawLayer, kPromptLayer);
  auto& p = g.ref<SessionPromptPanel>(panel);
  stl::WString::AssignText(g, AddrOf(panel, &SessionPromptPanel::name),
                           panel_values::kUnavailableValue);
  p.linkQuality = 0;
  p.countdown = 0;
  p.blinkCounter = 0;
  p.glyphFrame = 0;
}

void SessionPromptPanel::SetName(Guest g, GuestAddr panel, GuestAddr text) {
  stl::WString::AssignText(g, AddrOf(panel, &SessionPromptPanel::name), text);
}

// Stored unchecked; Glyph deals with values above 4 when it draws.
void SessionPromptPanel::SetLinkQuality(Guest g, GuestAddr panel, uint32_t quality) {
  g.ref<SessionPromptPanel>(panel).linkQuality = quality;
}

// The name and the link quality are left alone, so they keep what was last set across openings.
void SessionPromptPanel::OnOpen(Guest g, GuestAddr panel) {
  auto& p = g.ref<SessionPromptPanel>(panel);
  p.menu.widget.selectedIndex = 0;
  p.countdown = kPromptFrames;
  p.blinkCounter = 0;
  p.glyphFrame = 0;
  p.menu.widget.pulseTimer = g.f32(addr::kCoordHigh);
}

uint32_t SessionPromptPanel::UpdateActive(Guest g, GuestAddr panel) {
  auto& p = g.ref<SessionPromptPanel>(panel);
  p.countdown = std::max<int32_t>(p.countdown - 1, 0);
  int32_t blink = p.blinkCounter + 1;
  // Ten calls make one glyph frame, so the four frames repeat every 40 calls. They advance
  // whatever the quality is, though Glyph reads them only at quality 0.
  if (blink >= kBlinkFrames) {
    blink = 0;
    int32_t frame = p.glyphFrame + 1;
    p.glyphFrame = frame >= kGlyphFrames ? 0 : frame;
  }
  p.blinkCounter = blink;
  return MenuWidget::HandleCursorInput(g, panel);
}

uint32_t SessionPromptPanel::PollBack(Guest g, GuestAddr panel) {
  auto& p = g.ref<SessionPromptPanel>(panel);
  if (Widget::GetPadPressedBits(g, panel) & p.menu.widget.backMask) {
    if (p.menu.widget.selectedIndex == kSecondChoice) return CloseAsBack(g, panel);
    RequestSoundById(g, 0, 0);
    p.menu.widget.selectedIndex = kSecondChoice;
  }
  // Reached also after back has just moved the cursor off the first choice, so a countdown already
  // at 0 closes the panel in that same call.
  if (p.countdown <= 0) return CloseAsBack(g, panel);
  return 1;
}

void SessionPromptPanel::SelectSecondChoice(Guest g, GuestAddr panel) {
  auto& w = g.ref<Widget>(panel);
  w.selectedIndex = kSecondChoice;
  w.pulseTimer = g.f32(addr::kCoordHigh);
}

void SessionPromptPanel::DrawHeader(Guest g, GuestAddr panel, float x, float y) {
  const auto& p = g.ref<SessionPromptPanel>(panel);
  const GuestAddr main = AddrOf(panel, &Widget::primaryText);
  const float c1 = g.f32(addr::kHalf), c2 = g.f32(addr::kCoordHigh);
  dialog::LocalWString s(g);
  stl::WString::AppendText(g, s.addr(),
                           stl::WString::Data(g, AddrOf(panel, &SessionPromptPanel::name)));
  stl::WString::AppendText(g, s.addr(), kLegendTrailer);
  stl::WString::AppendText(g, s.addr(), Glyph(p));
  dialog::Vec2Record at(g);
  TextObjectDrawString(g, main, at.Set(x, y), kFullColour, s.data(), kCentred);

  dialog::Vec4Record dim(g);
  Set4Floats(g, dim.addr(), c1, c1, c2, c2);
  const float qy = y - GetScaledTextLineHeight(g, panel);
  s.Clear();
  stl::WString::AppendText(g, s.addr(), dialog::Text<4, 73>(g, 0));
  stl::WString::AppendText(g, s.addr(), kLegendTrailer);
  TextObjectDrawString(g, main, at.Set(x, qy), dim.addr(), s.data(), kCentred);
  // Half the width of the centred line gives its right edge, where the left-aligned seconds begin.
  // It has to be measured before the string is cleared for the number.
  const float x2 = x + GetTextWidth(g, main, s.data()) * c1;
  s.Clear();
  // Rounded up, so 1800 frames show 30, 61 show 2, and 1 still shows 1; 0 appears only when the
  // countdown has ended.
  FormatWideString(g, s.addr(), kPromptSecondsFormat,
                   (p.countdown + kFramesPerSecond - 1) / kFramesPerSecond);
  TextObjectDrawString(g, AddrOf(panel, &Widget::secondaryText), at.Set(x2, qy), dim.addr(),
                       s.data(), kLeftAligned);
}

}  // namespace qf
