/*
 * Scrolls a long text up the screen and closes the widget once it has passed. UpdateActive moves
 * scrollY, the y of the first line, by the speed that the held buttons select; Draw lays the lines
 * out downwards from there and counts those on screen. The two meet in the roll's fields: Draw
 * sets rollFinished when the count is 0, and the next UpdateActive turns that into a closing
 * request. One of the reset routines has to run before the first frame, since it places the roll
 * below the screen and clears both flags.
 */
#include "quillfang_pch.h"

#include "ui/option_pages/text_roll.h"

#include <algorithm>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/input/input_listener.h"
#include "core/text/text_object.h"
#include "rex/ppc/numeric.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/option_pages/small_operations.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulS;

namespace {

enum RollStyle : uint8_t {
  kRollPlain = 0,
  kRollHeading = 1,
  kRollPlainB = 2,
  kRollLeft = 3,
  kRollRight = 4,
  kRollEmpty = 5,  // 6 and above: the previous line's place and colour
};

constexpr uint32_t kHeldX = 0x4000, kHeldUp = 0x11, kHeldDown = 0x22;

// The set-up position of a widget: the roll's centre x and the line where headings stop.
constexpr float kRollCentreX = ui::kLayoutX;
constexpr float kRollHeadingY = ui::kLayoutY;

}  // namespace

void TextRollWidget::Draw(Guest g, GuestAddr roll) {
  Widget::DrawLayers(g, roll);
  auto& r = g.ref<TextRollWidget>(roll);
  if (r.widget.state.current != kWidgetActive) return;
  GuestAddr text = AddrOf(roll, &Widget::primaryText);
  // The line pitch on the screen: the font's height times the text's vertical scale. With 20 and
  // 1.5, line n lies 30 * (n - firstLine) below scrollY.
  float step = MulS(FontGetLineHeight(g, text), r.widget.primaryText.scaleY);
  float y = r.scrollY, x = g.f32(addr::kCoordLow), one = g.f32(addr::kCoordHigh);
  rex::GuestStackFrame frame(g, sizeof(Vec2) + sizeof(Vec4));
  GuestAddr at = frame.addr(), colour = frame.addr() + sizeof(Vec2);
  Set4Floats(g, colour, one, one, one, one);
  int32_t visible = 0;
  // A negative first line starts at line 0: no style byte is read outside the table.
  for (int32_t n = std::max<int32_t>(r.firstLine, 0); n < ui::kRollLines; ++n) {
    uint8_t style = g.u8(ui::kTextRollStyles + uint32_t(n));
    uint32_t flags = 0;
    switch (style) {
      case kRollPlain:
      case kRollHeading:
      case kRollPlainB:
        x = kRollCentreX;
        flags = kTextAlignCentre;
        Set3Floats(g, colour, one, one, one);
        break;
      case kRollLeft:
        x = ui::kRollLeftX;
        Set3Floats(g, colour, one, one, ui::kImageGrey);
        break;
      case kRollRight:
        x = ui::kRollRightX;
        flags = kTextAlignRight;
        Set3Floats(g, colour, one, one, one);
        break;
      default:
        break;
    }
    if (style == kRollHeading) {
      // A heading moves with the roll until it reaches kRollHeadingY and then stays there. It
      // skips the on-screen test and is not counted, so headings alone do not keep the roll
      // running.
      Set2Floats(g, at, x, std::max(y, kRollHeadingY));
      int32_t hold = r.holdFrames;
      if (hold >= ui::kRollFadeStart) {
        // Past the end of the fade the alpha stays 0.
        float alpha = MulS(float(ui::kRollFadeEnd - hold), ui::kFadeStep);
        g.ref<Vec4>(colour).a = std::max(alpha, 0.0f);
      }
      TextObjectDrawString(g, text, at, colour, dialog::Text<9, -1>(g, n), flags);
    } else if (style != kRollEmpty && -step <= y && y < ui::kRollBottomY) {
      // The test above keeps a line until it has wholly left the top: with a step of 30 it is
      // drawn at y = -30 and dropped at -31.
      Set2Floats(g, at, x, y);
      TextObjectDrawString(g, text, at, colour, dialog::Text<9, -1>(g, n), flags);
      ++visible;
    }
    y = AddS(y, step);
  }
  // While scrollY is at the bottom limit or below it, no line has come in yet; without this test
  // the empty first frames would count as the end.
  if (r.scrollY < ui::kRollBottomY) {
    if (visible == 0) {
      r.rollEnded = 1;
      r.rollFinished = 1;
    } else {
      r.rollEnded = 0;
      r.holdFrames = 0;
    }
  }
  RegisterQuadListIfAny(g, text);
}

uint32_t TextRollWidget::UpdateActive(Guest g, GuestAddr roll) {
  if (uint8_t(rex::CallVirtual<uint32_t>(g, roll, Widget::kSlotPollBack)) == 0) return 0;
  if (uint8_t(rex::CallVirtual<uint32_t>(g, roll, Widget::kSlotPollAccept)) == 0) return 0;
  auto& r = g.ref<TextRollWidget>(roll);
  if (r.rollFinished) {
    r.widget.closedByAccept = 1;
    r.widget.state.pending = kWidgetClosing;
    return 0;
  }
  uint32_t held = r.widget.inputEnabled ? uint32_t(r.widget.input.pad.held) : 0u;
  float step = ui::kRollStepAuto;
  // The order is a priority: the kHeldX bit stops the roll even with a direction held, and up wins
  // over down.
  if (held & kHeldX)
    step = 0.0f;
  else if (held & kHeldUp)
    step = ui::kRollStepUp;
  else if (held & kHeldDown)
    step = ui::kRollStepDown;
  if (r.rollEnded && step < 0.0f) step = 0.0f;
  float y = AddS(r.scrollY, step);
  // Rolling back stops at the bottom limit, where Draw's end test does not apply.
  r.scrollY = y > ui::kRollBottomY ? ui::kRollBottomY : y;
  return 1;
}

void ResetPanelFields(Guest g, GuestAddr roll) {
  auto& r = g.ref<TextRollWidget>(roll);
  r.firstLine = 0;
  r.holdFrames = 0;
  r.rollEnded = 0;
  r.scrollY = g.f32(addr::kScreenHeight);
  r.rollFinished = 0;
}

void ResetPanelFieldsAcceptAOnly(Guest g, GuestAddr roll) {
  ResetPanelFields(g, roll);
  SetAcceptAOnly(g, roll);
}

void ResetPanelFieldsAndActions(Guest g, GuestAddr roll) {
  auto& r = g.ref<TextRollWidget>(roll);
  r.scrollY = g.f32(addr::kScreenHeight);
  r.firstLine = 0;
  ReleaseOwnedBlocks(g, AddrOf(roll, &Widget::input));
  r.holdFrames = 0;
  r.rollEnded = 0;
  r.rollFinished = 0;
}

}  // namespace qf
