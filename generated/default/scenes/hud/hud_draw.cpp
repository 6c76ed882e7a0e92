#include "quillfang_pch.h"

#include <cstddef>

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/session/group_entries.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_steps.h"

// The Hud's part of a game-play scene's draw: nothing while the menu is closed; otherwise the
// main menu's hint line, the developer page of the current state, and every menu member over it.
// Drawing registers drawables and queues text for the frame's dispatch.

namespace qf {

namespace {

using namespace hud_steps;
using rex::ppc::AddS;
using rex::ppc::MulS;

constexpr int16_t kFirstPageState = 33;
constexpr int16_t kLastPageState = 44;
// The hint's placement value (TextObject::DrawString).
constexpr uint32_t kHintPlacement = 5;

void DrawWidget(Guest g, GuestAddr widget) {
  rex::CallVirtual<void>(g, widget, Widget::kSlotDraw);
}

// Within one group of per-pad pages, the first page still open (neither decision byte set) leads;
// a later open page does not; a page that has decided keeps its flag.
template <class Page>
void MarkLead(Guest g, GuestAddr (*page)(GuestAddr, uint32_t), GuestAddr hud) {
  bool leadGiven = false;
  for (uint32_t i = 0; i < Hud::kPadPages; ++i) {
    Page& p = g.ref<Page>(page(hud, i));
    if (p.menu.widget.closedFlag || p.menu.widget.closedByBack) continue;
    p.isLead = leadGiven ? 0 : 1;
    leadGiven = true;
  }
}

}  // namespace

void Hud::DrawHintLine(Guest g, GuestAddr hud) {
  Hud& h = H(g, hud);
  if (h.sessionNotice == 0) return;
  float x = g.f32(addr::kStatusBoxExtraWidth), y = g.f32(addr::kFloat8200B64C);
  dialog::Vec2Record position(g);
  position.Set(x, y);
  dialog::Vec4Record colour(g);
  colour.SetAll(g.f32(addr::kCoordHigh));

  stl::LocalString<stl::WString> line(g);
  stl::WString::AppendText(g, line.addr(), kDialogIcons);
  stl::WString::AppendText(g, line.addr(), kLegendSeparator);
  GuestAddr name = AreSessionBytesSetAndReady(g) ? dialog::Text<4, 64>(g) : dialog::Text<4, 63>(g);
  stl::WString::AppendText(g, line.addr(), name);
  stl::WString::AppendText(g, line.addr(), kLegendTrailer);

  GuestAddr text = AddrOf(hud, &Hud::noticeText);
  TextObjectDrawString(g, text, position.addr(), colour.addr(), line.data(), kHintPlacement);

  // The frame around the text.
  float width = GetTextWidth(g, text, line.data());
  float lineHeight = FontGetLineHeight(g, text);
  QuadRectangle& frame = h.noticePlate.rectangle;
  frame.position.x = AddS(x, g.f32(addr::kFloat820011E4));
  frame.position.y = y;
  float margin = g.f32(addr::kFixedPitchWide);  // the pooled word is also the frame's margin
  frame.scale.x = AddS(width, margin);
  frame.scale.y = AddS(MulS(lineHeight, h.noticeText.scaleY), margin);
  GuestAddr plate = AddrOf(hud, &Hud::noticePlate);
  rex::CallVirtual<void>(g, plate, kQuadSpriteSlotBuildVertices);
  RegisterDrawable(g, plate);
}

void Hud::Draw(Guest g, GuestAddr hud) {
  int16_t state = H(g, hud).state.current;
  if (state < 2) return;
  DrawHintLine(g, hud);
  if (state >= kFirstPageState && state <= kLastPageState) {
    GuestAddr page =
        AddrOf(hud, &Hud::debugPages) + kDebugPageOffsets[uint32_t(state - kFirstPageState)];
    rex::CallVirtual<void>(g, page, DebugPage::kSlotDraw);
  }
  MarkLead<OptionListMap6Panel>(g, &PadPageA, hud);
  MarkLead<OptionListMap7Panel>(g, &PadPageB, hud);
  rex::CallVirtual<void>(g, AddrOf(hud, &Hud::spritePair), UiSpritePair::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(hud, &Hud::helpBoxes), UiTextBoxList::kSlotDraw);
  ForEachMenuWidget(g, hud, &DrawWidget);
  RegisterQuadListIfAny(g, AddrOf(hud, &Hud::noticeText));
}

}  // namespace qf
