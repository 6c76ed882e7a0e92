// The flow's draw slot and what every dialog page shares: the body line, the legend, the legend
// entries and the icon appenders.
#include <algorithm>
#include <array>

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_constants.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/graphics/graphics_object.h"
#include "core/session/group_entries.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "rex/ppc/numeric.h"

namespace qf {
using namespace rex::ppc;  // single-precision arithmetic
namespace {

using dialog::LocalWString;
using PageBuilder = void (*)(Guest g, GuestAddr flow);

// By kind (FlowPhase - 1); kinds 19 to 22 have no page.
constexpr auto kPageBuilders = [] {
  // Kinds not assigned here stay null, and DialogBuilder skips them.
  std::array<PageBuilder, 26> t{};
  t[0] = BuildDialogPage0;
  t[2] = t[3] = BuildDialogPage2And3;
  t[4] = t[25] = BuildDialogPage4And25;
  t[12] = BuildDialogPage12;
  t[16] = BuildDialogPage16;
  t[18] = t[23] = t[24] = BuildDialogPage18And23And24;
  // Expands to one assignment per row. PageBuilder has no parameter for a row, so each row gets
  // its own function with the row index as a template argument.
  [&]<size_t... I>(std::index_sequence<I...>) {
    ((t[kSingleTextPages[I].kind] = &SingleTextPageRow<kSingleTextPages, I>::Run), ...);
  }
  (std::make_index_sequence<std::size(kSingleTextPages)>());
  return t;
}();
// The single-text rows fill the twelve kinds left between the others, each once.
constexpr bool SingleRowsFillTheirKinds() {
  // Starts with the 14 kinds that are set by hand above or have no page, which leaves 12 of the
  // 26. A row that is out of range or repeats a kind fails inside the loop; a kind left without a
  // row fails the final count.
  bool taken[26] = {};
  for (uint32_t k : {0, 2, 3, 4, 12, 16, 18, 19, 20, 21, 22, 23, 24, 25}) taken[k] = true;
  for (const SingleTextPage& page : kSingleTextPages) {
    if (page.kind >= 26 || taken[page.kind]) return false;
    taken[page.kind] = true;
  }
  return std::count(std::begin(taken), std::end(taken), false) == 0;
}
static_assert(SingleRowsFillTheirKinds());

// The widgets, menus, page set and panels, in the order of their draw steps.
constexpr std::array<uint32_t, 14> kDrawnMembers = {
    offsetof(SystemFlow, flowDialogs),
    offsetof(SystemFlow, flowDialogs) + kSystemFlowDialogWidgetSize,
    offsetof(SystemFlow, flowDialogs) + 2 * kSystemFlowDialogWidgetSize,
    offsetof(SystemFlow, flowDialogs) + 3 * kSystemFlowDialogWidgetSize,
    offsetof(SystemFlow, flowMenuB),
    offsetof(SystemFlow, flowMenuA),
    offsetof(SystemFlow, flowView),
    offsetof(SystemFlow, flowPanelA),
    offsetof(SystemFlow, flowPanelB),
    offsetof(SystemFlow, flowPanelC),
    offsetof(SystemFlow, flowPanelD),
    offsetof(SystemFlow, flowPanelE),
    offsetof(SystemFlow, flowPanelF),
    offsetof(SystemFlow, flowPanelG),
};

void AppendText(Guest g, GuestAddr string, GuestAddr text) {
  stl::WString::AppendText(g, string, text);
}

constexpr GuestAddr Icon(uint32_t n) {
  return kDialogIcons + 4 * n;
}

// Picks one of eight icons, 4 bytes apart. Index 2 to 4 gives icon 1 to 3; index 0 follows
// flowTick4, where 1 to 3 gives icon 4 to 6 and other values give 7; the remaining indices give
// icon 0. For example, index 0 with flowTick4 at 2 gives n = 4 + 1 = 5, the text at icons + 20.
void AppendIndexedIcon(Guest g, GuestAddr flow, GuestAddr string, uint32_t index, GuestAddr icons) {
  uint32_t n = 0;
  if (index >= 2 && index <= 4) {
    n = index - 1;
  } else if (index == 0) {
    uint32_t phase = g.ref<SystemFlow>(flow).flowTick4;
    n = 4 + (phase >= 1 && phase <= 3 ? phase - 1 : 3);
  }
  AppendText(g, string, icons + 4 * n);
}

}  // namespace

void DialogBuilder(Guest g, GuestAddr flow) {
  // A flowPhase of 0 wraps to 0xFFFFFFFF and fails the size test below, so no page is built, while
  // the widgets are still drawn.
  uint32_t kind = g.ref<SystemFlow>(flow).flowPhase - 1;
  if (kind < kPageBuilders.size() && kPageBuilders[kind] != nullptr) kPageBuilders[kind](g, flow);
  for (uint32_t member : kDrawnMembers) rex::CallVirtual(g, flow + member, Widget::kSlotDraw);
  GuestAddr display = AddrOf(flow, &SystemFlow::flowDisplay);
  if (g.u8(display + kFlowDisplayShown) != 0) {
    rex::CallVirtual(g, display, GraphicsObject::kSlotUpdateVertices);
    RegisterDrawable(g, display);
  }
  // Kept after the page builder, which puts its body line and legend into TextA.
  RegisterQuadListIfAny(g, dialog::TextA(flow));
  RegisterQuadListIfAny(g, dialog::TextB(flow));
}

// Takes a WString object, not a bare text address; DrawMessage does the wrapping for callers that
// have only the text. `offset` is added to the screen centre, and a non-zero flowArgJ shifts the
// line further.
void DrawDialogTextLine(Guest g, GuestAddr flow, GuestAddr text, uint8_t suffix, float offset) {
  const auto& f = g.ref<SystemFlow>(flow);
  float y = AddS(offset, g.f32(addr::kScreenCentreY));
  if (f.flowArgJ != 0) y = AddS(y, g.f32(kDialogBodyShift));
  float c = g.f32(addr::kCoordHigh);
  float x0 = g.f32(kDialogX);
  dialog::Vec4Record colour(g);
  colour.SetAll(c);
  dialog::Vec2Record position(g);
  position.Set(x0, y);
  // A local copy, because the same string is emptied and refilled with the dots below while the
  // caller's text must stay as it was.
  LocalWString line(g);
  stl::WString::Assign(g, line.addr(), stl::WString::Data(g, text), stl::WString::Length(g, text));
  GuestAddr object = dialog::TextA(flow);
  TextObjectDrawString(g, object, position.addr(), colour.addr(), line.data(), 6);
  if (suffix == 0) return;
  // The width has to be measured before the line is emptied. The dots then start at x0 plus the
  // width times kHalf, on the same y.
  float w = GetTextWidth(g, object, line.data());
  position.Set(FmaddS(w, g.f32(addr::kHalf), x0), y);
  // Runs through 1 to 4 copies, changing every 16 frames and repeating after 64. Frame 40 gives 40
  // >> 4 = 2, so 3 copies; frame 64 gives 1 again.
  uint32_t copies = ((int32_t(f.flowFrames) >> 4) & 3) + 1;
  dialog::MakeEmpty(g, line.addr());
  for (uint32_t i = 0; i < copies; ++i) AppendText(g, line.addr(), addr::kOverlayDots);
  TextObjectDrawString(g, object, position.addr(), colour.addr(), line.data(), 4);
}

void DrawDialogLegend(Guest g, GuestAddr flow, GuestAddr text) {
  // With flowArgG at 0 the finished legend text is dropped here; BuildSingleTextPage has already
  // run its appenders by then.
  if (g.ref<SystemFlow>(flow).flowArgG == 0) return;
  dialog::Vec4Record colour(g);
  colour.SetAll(g.f32(addr::kCoordHigh));
  dialog::Vec2Record position(g);
  position.Set(g.f32(kDialogX), g.f32(kDialogLegendY));
  dialog::DrawWString(g, dialog::TextA(flow), position.addr(), colour.addr(), text, 6);
}

// Appends the icons, separator, text and trailer in that order. Zero icons are skipped, but the
// separator and trailer are added regardless, so entries can be chained in one string.
void AppendLegendEntry(Guest g, GuestAddr string, const LegendEntry& entry) {
  GuestAddr text = dialog::TextByRow(g, entry.bank, entry.map, 0);
  for (GuestAddr icon : entry.icons) {
    if (icon != 0) AppendText(g, string, icon);
  }
  AppendText(g, string, kLegendSeparator);
  AppendText(g, string, text);
  AppendText(g, string, kLegendTrailer);
}

void AppendLegendBank4Map63Or64(Guest g, GuestAddr, GuestAddr string) {
  AppendText(g, string, Icon(0));
  AppendText(g, string, kLegendSeparator);
  bool ready = AreSessionBytesSetAndReady(g) != 0;
  AppendText(g, string, ready ? dialog::Text<4, 64>(g) : dialog::Text<4, 63>(g));
  AppendText(g, string, kLegendTrailer);
}

// Appends one icon per slot, members first. `open` starts at option value 1 and drops for each
// member whose slot 11 is not one; what is left decides how many empty slots get the third icon
// before the rest get the fourth. With 4 slots, `open` at 2 and two members, the first with slot
// 11 at one, the offsets are 0, 4, 8 and 12.
void AppendSessionSlotIconsA(Guest g, GuestAddr, GuestAddr string) {
  uint32_t entries = uint32_t(SessionServiceGetMemberCount(g));
  uint32_t total = SumSessionOptions1And2(g);
  uint32_t open = GetSessionOptionValue1(g);
  for (uint32_t i = 0; i < total; ++i) {
    GuestAddr icon;
    if (i < entries) {
      if (SessionMemberSlot11IsOne(g, int32_t(i)) != 0) {
        icon = kSlotIcons;
      } else {
        icon = kSlotIcons + 4;
        --open;
      }
    } else if (open != 0) {
      icon = kSlotIcons + 8;
      --open;
    } else {
      icon = kSlotIcons + 12;
    }
    AppendText(g, string, icon);
    // Goes between icons, not after the last. The subtraction can't wrap, since the loop body runs
    // only when `total` is at least 1.
    if (i < total - 1) AppendText(g, string, kLegendTrailer);
  }
}

void AppendSessionSlotIconsB(Guest g, GuestAddr, GuestAddr string) {
  uint32_t entries = uint32_t(SessionServiceGetMemberCount(g));
  uint32_t total = SumSessionOptions1And2(g);
  for (uint32_t i = 0; i < total; ++i) {
    // The range test comes first so that the member query is made only for an index below the
    // member count; empty slots get the same icon as members that answer no.
    bool on = i < entries && IndexedMemberSlot15IsOne(g, int32_t(i)) != 0;
    AppendText(g, string, on ? kSlotIcons + 16 : kSlotIcons + 20);
    if (i < total - 1) AppendText(g, string, kLegendTrailer);
  }
}

// The three variants differ only in their icon table, which must hold all eight icons
// AppendIndexedIcon can choose.
void AppendIndexedIconA(Guest g, GuestAddr flow, GuestAddr string, uint32_t index) {
  AppendIndexedIcon(g, flow, string, index, kIndexedIconsA);
}
void AppendIndexedIconB(Guest g, GuestAddr flow, GuestAddr string, uint32_t index) {
  AppendIndexedIcon(g, flow, string, index, kIndexedIconsB);
}
void AppendIndexedIconC(Guest g, GuestAddr flow, GuestAddr string, uint32_t index) {
  AppendIndexedIcon(g, flow, string, index, kIndexedIconsC);
}

void BuildSingleTextPage(Guest g, GuestAddr flow, const SingleTextPage& page) {
  auto message = [&] {
    dialog::DrawMessage(g, flow, dialog::TextByRow(g, page.bank, page.map, page.id), page.suffix,
                        g.f32(addr::kCoordLow));
  };
  if (page.order == DialogOrder::kMessageFirst) message();
  // The first appender decides whether there is a legend at all: if it is null, later ones in the
  // row are ignored. Null entries after it are just skipped.
  if (page.legend[0] != nullptr) {
    LocalWString legend(g);
    for (LegendAppender append : page.legend) {
      if (append != nullptr) append(g, flow, legend.addr());
    }
    DrawDialogLegend(g, flow, legend.addr());
  }
  if (page.order == DialogOrder::kLegendFirst) message();
}

namespace dialog {

// Scans the getter table in order and takes the first row that matches both bank and map; 0 means
// no row matched.
GuestAddr TextByRow(Guest g, uint8_t bank, int16_t map, int32_t id) {
  for (const TextGetter& t : text_getters::kTextGetters) {
    if (t.bank == bank && t.map == map) return LookupText(g, t, id);
  }
  return 0;
}

float RowPitch(Guest g, GuestAddr flow) {
  float height = FontGetLineHeight(g, TextA(flow));
  float scale = g.ref<SystemFlow>(flow).flowTextA.scaleY;
  // Line height times the vertical text scale, plus a constant, as one fused operation: it rounds
  // once, so a separate multiply and add could differ in the last bit.
  return FmaddS(height, scale, g.f32(comp::kBlurRectNear));
}

void DrawMessage(Guest g, GuestAddr flow, GuestAddr text, uint8_t suffix, float offset) {
  LocalWString s(g);
  stl::WString::AssignText(g, s.addr(), text);
  DrawDialogTextLine(g, flow, s.addr(), suffix, offset);
}

// Moves the same sprite object that DrawMarker draws, so a page places the marker before drawing
// it.
void PlaceMarker(Guest g, GuestAddr flow, float x, float y) {
  UiSpriteTriple::SetBarPosition(g, Sprites(flow), x, y);
}

void DrawMarker(Guest g, GuestAddr flow) {
  rex::CallVirtual(g, Sprites(flow), UiSpriteTriple::kSlotDraw);
}

}  // namespace dialog
}  // namespace qf
