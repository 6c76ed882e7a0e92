/*
 * Shows one fighter kind's commands page by page in a box that resizes to fit each page. SetUp
 * picks the kind and must run after Construct and before the panel is used; from then on, entry
 * and page decide the size, the records and the page count. At rest, Update polls for closing and
 * for page turns; a turn stores the new page and starts a resize, and until that ends Update only
 * moves the box and Draw leaves the records out. ComputeHeight and Draw share the same line
 * arithmetic and have to be changed together.
 */
#include "quillfang_pch.h"

#include "ui/menu_pages/paged_text_panel.h"

#include <iterator>

#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/sound/cue_slot.h"
#include "core/system/platform_services.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/label_text.h"
#include "ui/menu_pages/command_tables.h"
#include "ui/menu_pages/menu_pages_constants.h"
#include "ui/menus/menu_constants.h"
#include "ui/profile_dialog/profile_pages.h"
#include "ui/widgets/widget_constants.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using namespace menu_pages;

namespace {

constexpr uint32_t kStart = 0x400000;
constexpr uint32_t kLB = 0x10000, kRB = 0x20000;
constexpr uint8_t kGameModeFromSlot1 = 0;
constexpr uint32_t kNameMode = 4, kDescriptionMode = 5, kCentredMode = 6;
constexpr int32_t kMaxRecords = 10000;

GuestAddr Text(GuestAddr panel) {
  return AddrOf(panel, &Widget::primaryText);
}

// A wide literal of the layout on the guest stack.
using dialog::AppendLiteral;

void DrawAt(Guest g, GuestAddr panel, float x, float y, GuestAddr colour, GuestAddr chars,
            uint32_t mode) {
  // A text that is missing draws nothing, and the rest of the page still appears.
  if (!chars) return;
  dialog::Vec2Record at(g);
  TextObjectDrawString(g, Text(panel), at.Set(x, y), colour, chars, mode);
}

// The ease of one resize frame: sin(A t), t the countdown's share of its start (T0 without one).
float EaseFactor(Guest g, const Widget& w) {
  // The count runs down, so t goes from 1 to 0 and the factor from 1 to 0. Halfway, at 6 of 12, it
  // is sin(pi/4), about 0.707.
  int32_t total = w.transitionFrames.total;
  float t = total != 0 ? DivS(float(int32_t(w.transitionFrames.count)), float(total))
                       : kResizeFallbackRatio;
  return float(crt::Sin(g, double(MulS(kResizeEase, t))));
}

// s x from + (K - s) x to, the second product fused with the sum.
float Blend(float s, float from, float to) {
  // Here s is the weight of the start size. At 0.707, a height going from 400 to 200 stands at
  // about 0.293 x 200 + 0.707 x 400 = 341.
  return FmaddS(SubS(kResizeBlend, s), to, MulS(s, from));
}

}  // namespace

GuestAddr PagedTextPanel::Construct(Guest g, GuestAddr panel) {
  Widget::Construct(g, panel);
  // This leaves entry at 0, which is not the "no entry" value -1; SetUp gives it its real value.
  GuestMemset(g.base, panel + sizeof(Widget), 0, sizeof(PagedTextPanel) - sizeof(Widget));
  // Without a table address the widget keeps the table it had after Widget::Construct.
  if (GuestAddr table = rex::ClassTableAddress(g, kPagedTextPanelClass))
    g.ref<PagedTextPanel>(panel).widget.vtable = table;
  SetVec2Default(g, AddrOf(panel, &PagedTextPanel::startSize));
  SetVec2Default(g, AddrOf(panel, &PagedTextPanel::targetSize));
  return panel;
}

void PagedTextPanel::SetUp(Guest g, GuestAddr panel) {
  int32_t pad = int32_t(GetUiPad(g));
  int32_t player = PlayerSetup::FindPlayerByPad(g, GetPlayerSetup(g), pad);
  const GameState& gs = GameStateView(g);
  // In game mode 0 the players' slots are counted one further on. A search result of -1 therefore
  // becomes slot 0 there, while in other modes it fails the range check below.
  if (gs.gameMode == kGameModeFromSlot1) ++player;
  PagedTextPanel& p = g.ref<PagedTextPanel>(panel);
  // A pad of no player names no slot: no entry.
  bool in_slots = player >= 0 && uint32_t(player) < GameState::kFighterSlots;
  p.entry = in_slots ? int32_t(gs.slotEntries[player]) : -1;
  p.page = 0;
  p.resizing = 0;
  // Both sizes are worked out from entry and page, so those have to be stored first.
  float w = ComputeWidth(g, panel), h = ComputeHeight(g, panel);
  UiQuadPairUpdate(g, panel, w, h, 0);
  Set2Floats(g, AddrOf(panel, &PagedTextPanel::startSize), w, h);
  Set2Floats(g, AddrOf(panel, &PagedTextPanel::targetSize), w, h);
  p.widget.acceptMask = 0;
  p.widget.altBackMask = kStart;
}

float PagedTextPanel::ComputeWidth(Guest g, GuestAddr panel) {
  int32_t entry = g.ref<PagedTextPanel>(panel).entry;
  bool wide = false;
  if (!GameRuleFlagBit(g)) {
    for (int32_t e : kWideEntries) wide = wide || e == entry;
  }
  uint32_t lang = GetLanguageIndex(g);
  // With the rule flag clear, entry 7 in language 3 gets 800 and entry 5 gets 560. With the flag
  // set, each entry gets 560.
  if (lang == 0 || !wide) return kPanelWidths[0];
  return lang < kPanelWidths.size() ? kPanelWidths[lang] : kPanelWidths[1];
}

float PagedTextPanel::ComputeHeight(Guest g, GuestAddr panel) {
  const PagedTextPanel& p = g.ref<PagedTextPanel>(panel);
  int32_t n = KindRecordCount(g, p.entry, p.page);
  float lh = GetScaledTextLineHeight(g, panel);
  // An empty page keeps room for one line, where Draw puts its notice.
  if (n <= 0) return AddS(kPanelHeightBase, lh);
  float a = MulS(float(n), lh);
  float b = float(kRecordSpacing * n);
  // Three records at a line height of 30 give 72 + (90 x 2 + 24) = 276.
  return AddS(kPanelHeightBase, AddS(MulS(a, kPanelLineFactor), b));
}

uint32_t PagedTextPanel::Update(Guest g, GuestAddr panel) {
  PagedTextPanel& p = g.ref<PagedTextPanel>(panel);
  Widget& w = p.widget;
  if (p.resizing) {
    float s = EaseFactor(g, w);
    float width = Blend(s, p.startSize.x, p.targetSize.x);
    s = EaseFactor(g, w);
    float height = Blend(s, p.startSize.y, p.targetSize.y);
    Widget::SetPanelSize(g, panel, width, height);
    // Tested after the size is set: at count 0 the factor is 0, so this last frame puts the box
    // exactly on the target before the records return.
    if (w.transitionFrames.count <= 0) p.resizing = 0;
    return 1;
  }
  // Back is polled before confirm, and a 0 from it ends the frame, so a closing panel neither
  // polls confirm nor turns a page. The call goes through the class's table and reaches PollInput.
  if (uint8_t(rex::CallVirtual<uint32_t>(g, panel, Widget::kSlotPollBack)) == 0) return 0;
  if (uint8_t(rex::CallVirtual<uint32_t>(g, panel, Widget::kSlotPollAccept)) == 0) return 0;
  int32_t count = KindGroupCount(g, p.entry);
  if (count < 2) return 1;
  uint32_t pressed = Widget::GetPadPressedBits(g, panel);
  if (!(pressed & (kLB | kRB))) return 1;
  // RB wins when both are pressed. Of three pages, RB on page 2 gives 3 and wraps to 0, and LB on
  // page 0 gives -1 and wraps to 2.
  int32_t next = p.page + ((Widget::GetPadPressedBits(g, panel) & kRB) ? 1 : -1);
  if (next > count - 1) {
    next = 0;
  } else if (next < 0) {
    next = count - 1;
  }
  // The new page must be stored before ComputeHeight is called below, or the target would be the
  // old page's size.
  p.page = next;
  p.resizing = 1;
  // Count and total start equal, so the first ratio is 1 and the box begins at its present size.
  w.transitionFrames.count = kResizeFrames;
  w.transitionFrames.total = kResizeFrames;
  p.startSize = w.panelQuad.rectangle.size;
  float width = ComputeWidth(g, panel), height = ComputeHeight(g, panel);
  Set2Floats(g, AddrOf(panel, &PagedTextPanel::targetSize), width, height);
  RequestSoundById(g, 0, 0);
  return 1;
}

uint32_t PagedTextPanel::PollInput(Guest g, GuestAddr panel) {
  Widget& w = g.ref<PagedTextPanel>(panel).widget;
  // START is tested first, so it closes at once, whatever choice the two-step back is on.
  if (Widget::GetPadPressedBits(g, panel) & w.altBackMask) {
    w.closedByBack = 1;
    w.closedByAltBack = 1;
    w.state.pending = kWidgetClosing;
    return 0;
  }
  // Back: the first press moves to choice 1, the second closes.
  return TwoChoiceBackStep(g, panel);
}

void PagedTextPanel::Draw(Guest g, GuestAddr panel) {
  const PagedTextPanel& p = g.ref<PagedTextPanel>(panel);
  const Widget& w = p.widget;
  float width = ComputeWidth(g, panel);
  float half = g.f32(addr::kHalf);
  // The widget's position is the centre of the box, so the left edge lies half a width before it.
  float left = SubS(w.position.x, MulS(width, half));
  float name_x = AddS(left, kNameColumnInset);
  float input_x = AddS(left, kInputColumnInset);
  float description_x = SubS(AddS(left, width), kDescriptionColumnInset);
  Widget::DrawLayers(g, panel);
  if (w.state.current != kWidgetActive) return;

  dialog::Vec4Record name_colour(g), value_colour(g);
  const float c1 = g.f32(addr::kCoordHigh), c2 = g.f32(addr::kHalf);
  name_colour.SetAll(c1);
  value_colour.SetAll(c1);
  // Only the first three components are replaced; the fourth keeps the value from SetAll.
  value_colour.SetRgb(c1, c1, c2);
  // The rows are placed for the page's full size, which the box does not have while it eases.
  if (!p.resizing) {
    float h = GetScaledTextLineHeight(g, panel);
    float height = ComputeHeight(g, panel);
    float box_top = SubS(w.position.y, MulS(height, half));
    float y = AddS(box_top, kPanelTopMargin);
    int32_t n = KindRecordCount(g, p.entry, p.page);
    if (n <= 0) {
      DrawAt(g, panel, w.position.x, w.position.y, name_colour.addr(), dialog::Text<2, 7>(g, 0),
             kCentredMode);
    } else {
      if (n > kMaxRecords) {
        REX_LOG_ONCE(rex::UiLog(), warn, "command group of kind {} lists {} moves; {} drawn",
                     int32_t(p.entry), n, kMaxRecords);
        n = kMaxRecords;
      }
      GuestAddr records = g.ref<CommandGroup>(KindCommandGroup(g, p.entry, p.page)).records;
      dialog::LocalWString input(g);
      for (int32_t i = 0; i < n; ++i) {
        // A group without its records reads as records of zeros.
        MoveRecord m{};
        if (records) m = g.ref<MoveRecord>(records + sizeof(MoveRecord) * uint32_t(i));
        DrawAt(g, panel, name_x, y, name_colour.addr(), dialog::Text<6, -1>(g, m.nameId),
               kNameMode);
        // The input and the description share the record's second line, the name standing alone on
        // the first.
        y = AddS(y, h);
        ComposeLabelText(g, input.addr(), m.firstCode, m.secondCode);
        DrawAt(g, panel, input_x, y, value_colour.addr(), input.data(), kNameMode);
        DrawAt(g, panel, description_x, y, value_colour.addr(),
               dialog::Text<6, 0>(g, m.descriptionId), kDescriptionMode);
        // A record advances 2h + 8, as ComputeHeight assumes. With h 30 and the box top at 100,
        // the first name is at 124, its input at 154 and the next name at 192.
        y = AddS(y, AddS(h, float(kRecordSpacing)));
      }
    }
    int32_t count = KindGroupCount(g, p.entry);
    // The same limit as in Update: a single page cannot be turned and shows no page lines.
    if (count >= 2) {
      float line_y = SubS(AddS(box_top, height), kPageLineRise);
      dialog::LocalWString line(g);
      AppendLiteral(g, line.addr(), kPageLineLead);
      // Pages count from 0 inside and from 1 on screen: page 0 of 3 reads "- 1 / 3 -".
      FormatWideString(g, line.addr(), kGroupedNumberFormat, int32_t(p.page) + 1);
      AppendLiteral(g, line.addr(), kPageLineMiddle);
      FormatWideString(g, line.addr(), kGroupedNumberFormat, count);
      AppendLiteral(g, line.addr(), kPageLineTrail);
      DrawAt(g, panel, w.position.x, line_y, name_colour.addr(), line.data(), kCentredMode);
      dialog::LocalWString turn(g);
      AppendLiteral(g, turn.addr(), kPageTurnLeft);
      AppendLiteral(g, turn.addr(), kPageTurnMiddle);
      AppendLiteral(g, turn.addr(), kPageTurnRight);
      DrawAt(g, panel, w.position.x, AddS(line_y, h), name_colour.addr(), turn.data(),
             kCentredMode);
    }
  }
  // The footer has a fixed place on the screen and does not follow the box, so it can stay up
  // during a resize.
  DrawAt(g, panel, kFooterX, g.f32(ui::kHintBaseY), name_colour.addr(), dialog::Text<3, 0>(g, 0),
         kCentredMode);
  RegisterQuadListIfAny(g, Text(panel));
}

}  // namespace qf
