// The extras screen's draw pass: the shared pulse, the background, the page of the screen shown
// (kind viewer, gallery or movie), the sprite pair, the text boxes and the six menus, then the
// text objects that received strings; and the title line with its arrows that both pages share.
#include <cstdint>

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/graphics/draw_graphic.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/text/string_format.h"
#include "core/text/text_object.h"
#include "core/text/text_pen.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/extras/scene13.h"
#include "scenes/extras/scene13_drawing.h"
#include "ui/elements/sprite_pair.h"
#include "ui/elements/text_box_list.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/panel_values.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// Placements of TextObjectDrawString: the text ends at x (1), is centred on x (2), on y (4).
constexpr uint32_t kEndsAtX = 1, kCentredOnY = 4, kCentredOnX = 2;

}  // namespace

namespace extras {

PageConstants PageConstants::Read(Guest g) {
  return {.a = g.f32(addr::kCoordHigh),
          .z = g.f32(addr::kCoordLow),
          .h = g.f32(addr::kHalf),
          .xt = g.f32(addr::kScreenCentreX),
          .yt = g.f32(addr::kStatusBoxExtraWidth),
          .ka = g.f32(0x820011E8),
          .x0 = g.f32(addr::kOverlayTextX),
          .y1 = g.f32(ui::kPageFirstRowY)};
}

PageLine& PageLine::Number(GuestAddr format, int32_t value) {
  FormatWideString(g_, s_.addr(), format, value);
  return *this;
}

}  // namespace extras

void Scene13::Draw(Guest g, GuestAddr scene) {
  AdvanceScenePulse(g, GetPlayerSetup(g));
  DrawGraphic(g, QuadAt(scene, 0));
  switch (g.ref<Scene13>(scene).screenMode) {
    case kShowViewer:
      DrawKindViewer(g, scene);
      break;
    case kShowGallery:
      DrawGallery(g, scene);
      break;
    case kShowMovie: {
      const GuestAddr movie = AddrOf(scene, &Scene13::movie);
      rex::CallVirtual<void>(g, movie, MovieRecord::kSlotPrepareDraw);
      RegisterDrawable(g, movie);
      break;
    }
    default:
      break;
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::spritePair), UiSpritePair::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene13::textBoxes), UiTextBoxList::kSlotDraw);
  for (const size_t m : kMenuOffsets) {
    rex::CallVirtual<void>(g, scene + uint32_t(m), Widget::kSlotDraw);
  }
  for (uint32_t t = 0; t < kTexts; ++t) RegisterQuadListIfAny(g, TextAt(scene, t));
}

void Scene13::DrawPageHeader(Guest g, GuestAddr scene, int32_t entry, GuestAddr title,
                             uint8_t arrows, GuestAddr menu) {
  const extras::PageConstants k = extras::PageConstants::Read(g);
  const GuestAddr text = TextAt(scene, 2);
  TextPen pen(g);
  pen.Colour(k.Plain());
  extras::PageLine line(g);
  line.Number(panel_values::kNumberBeforeName, entry + 1).Add(title);
  pen.Draw(text, k.xt, k.yt, line.data(), kCentredOnX | kCentredOnY);
  if (arrows == 0) return;
  // The picker panels keep their value column's width after the menu (+1716).
  const float outer = MulS(g.f32(menu + uint32_t(sizeof(MenuWidget))), k.h);
  const float scale = g.ref<TextObject>(text).scaleX;
  const float height = FontGetLineHeight(g, text);
  const float inner = rex::ppc::FmaddS(MulS(height, scale), k.ka, outer);
  pen.Draw(text, SubS(k.xt, outer), k.yt, kDialogIcons /* its first glyph, the left arrow */,
           kEndsAtX | kCentredOnY);
  pen.Draw(text, AddS(k.xt, outer), k.yt, ui::kSelectorRightGlyph, kCentredOnY);
  pen.Colour({k.a, k.a, k.a, g.ref<Widget>(menu).pulseTimer});
  pen.Draw(text, SubS(k.xt, inner), k.yt, ui::kLeftMarkerText, kEndsAtX | kCentredOnY);
  pen.Draw(text, AddS(k.xt, inner), k.yt, ui::kRightMarkerText, kCentredOnY);
}

}  // namespace qf
