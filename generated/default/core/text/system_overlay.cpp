/*
 * Draws up to two overlay messages in the current language, each backed by a panel sized from its
 * measured text. Strings are queued on two shared text objects, and each panel is placed and
 * registered as soon as its message is known. The text objects are registered last, once
 * everything is queued. One working string serves all the messages in turn, and the guest-side
 * position is rewritten before a string moves.
 */
#include "quillfang_pch.h"

#include "core/drawing/draw_lists.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/maths/vector_routines.h"
#include "core/session/session_service.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "core/text/overlays.h"
#include "core/text/string_format.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"

namespace qf {
namespace {

using rex::ppc::AddS;
using rex::ppc::FmaddS;
using rex::ppc::SubS;

// Sizes a panel to the text and registers it: position = message position less the margins,
// scale = (extra width + text width, line height x vertical scale + extra height).
void PlacePanel(Guest g, GuestAddr panel, GuestAddr text_a, float x, float y, float extra_width,
                float text_width) {
  float s = g.ref<TextObject>(text_a).scaleY;
  float h = FontGetLineHeight(g, text_a);
  QuadRectangle& r = g.ref<QuadSpriteB>(panel).rectangle;
  r.position.x = SubS(x, g.f32(addr::kFloat820011E4));
  r.position.y = SubS(y, g.f32(addr::kOverlayPanelMarginY));
  r.scale.x = AddS(extra_width, text_width);
  r.scale.y = FmaddS(h, s, g.f32(addr::kOverlayPanelExtraHeight));
  // The slot builds the vertices from the rectangle, so position and scale must be set before this
  // call, and the panel is registered only with its new geometry.
  rex::CallVirtual(g, panel, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, panel);
}

}  // namespace

void SystemOverlayDraw(Guest g) {
  GuestAddr text_a = g.u32(kOverlayTextA), text_b = g.u32(kOverlayTextB);
  // Leaving here also skips the timer update, so the animation stands still while either text
  // object is absent.
  if (!text_a || !text_b) return;
  uint32_t timer = g.u32(kOverlayAnimTimer) + g.u32(kFrameWaitStatus);
  g.set_u32(kOverlayAnimTimer, timer);

  stl::LocalString<stl::WString> text(g);
  GuestAddr s = text.addr();
  // TextObjectDrawString takes the position by guest address, so it has to live in guest memory
  // and not in a host local.
  rex::GuestStackFrame frame(g, sizeof(Vec2));
  GuestAddr pos = frame.addr();
  Vec2& position = g.ref<Vec2>(pos);
  float text_x = g.f32(addr::kOverlayTextX);
  uint32_t language = GetLanguageIndex(g);

  if (g.u8(kFrameNotPlayed)) {
    float y = g.f32(addr::kOverlayMessageAY);
    position.x = text_x;
    position.y = y;
    stl::WString::AssignText(g, s, g.u32(addr::kOverlayMessageATexts + 4 * language));
    // The panel is sized to the text without its dots, so it stays still while they animate.
    float width = GetTextWidth(g, text_a, text.data());
    // Bits 4 and 5 of the timer choose one to four dots: 0 to 15 gives one, 16 to 31 two, 48 to 63
    // four, and at 64 the cycle restarts.
    uint32_t dots = ((timer >> 4) & 3) + 1;
    uint32_t dot_len = crt::Wcslen(g, addr::kOverlayDots);
    for (uint32_t i = 0; i < dots; ++i) stl::WString::Append(g, s, addr::kOverlayDots, dot_len);
    TextObjectDrawString(g, text_a, pos, kFullColour, text.data(), 0);
    if (GuestAddr panel = g.u32(kOverlayPanels)) {
      PlacePanel(g, panel, text_a, text_x, y, g.f32(addr::kOverlayPanelAExtraWidth), width);
    }
    text.Clear();
  }

  uint16_t v = g.u16(kLocalCountdownMin);
  // The difference is cut to 16 bits, so a v above 180 wraps to a large number and passes. Only
  // 150 to 180 hides the message: 149 gives 31 and shows it, 150 gives 30 and does not.
  if (g.u8(kLocalCountdownShown) && SessionServiceGetState(g) == 6 && uint16_t(180 - v) > 30) {
    float y = g.f32(addr::kOverlayMessageBY);
    position.x = text_x;
    position.y = y;
    stl::WString::AssignText(g, s, g.u32(addr::kOverlayMessageBTexts + 4 * language));
    TextObjectDrawString(g, text_a, pos, kFullColour, text.data(), 0);
    float width_b = GetTextWidth(g, text_a, text.data());
    // The formatter appends, so the message must be cleared before the time is written into the
    // same string.
    text.Clear();

    // The remainder is rescaled from sixtieths to hundredths: v = 90 formats 1 and 50.
    FormatWideString(g, s, addr::kOverlayTimeFormat, int32_t(v / 60), int32_t((v % 60) * 100 / 60));
    // Only x moves, by the width of the message, so the time continues on the same line.
    g.set_f32(pos, AddS(text_x, width_b));
    TextObjectDrawString(g, text_b, pos, kFullColour, text.data(), 0);
    float width_t = GetTextWidth(g, text_b, text.data());
    float total = FmaddS(width_t, g.f32(addr::kHalf), width_b);
    text.Clear();
    if (GuestAddr panel = g.u32(kOverlayPanels + 4)) {
      PlacePanel(g, panel, text_a, text_x, y, g.f32(addr::kOverlayPanelBExtraWidth), total);
    }
  }

  // Registration looks for queued nodes, so it must follow every draw call above; a text object
  // with nothing queued is left out of the draw lists.
  RegisterQuadListIfAny(g, text_a);
  RegisterQuadListIfAny(g, text_b);
}

}  // namespace qf
