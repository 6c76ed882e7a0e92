/*
 * Runs one pad's claim on a player slot and draws its label, status and user name. Each update the
 * panel looks up its pad in the player set-up's table, which serves as the join state itself, then
 * frees the slot it holds or takes a free one on the accept press. The panel stores just two
 * flags, one choosing the sign-in rule and one noting an outstanding sign-in request, plus its
 * text objects. Drawing repeats the lookup, so a join or leave shows without any notification
 * between panels.
 */
#include "quillfang_pch.h"

#include "ui/panels/join_panel.h"

#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/sound/cue_slot.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/text/overlays.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "ui/menus/menu_constants.h"
#include "ui/panels/panel_values.h"
#include "ui/widgets/element_states.h"

namespace qf {

namespace {

// Guest data of the panel.
constexpr GuestAddr kJoinFrameWidth = 0x82018E74;  // float
constexpr uint32_t kJoinSlots = 4;
constexpr uint32_t kNameTextLayer = 11;
constexpr int32_t kNameTextSortKey = -10;
constexpr uint32_t kSignInRequest = 1;
constexpr uint32_t kSignInPanes = 4;
constexpr int32_t kSoundLeft = 333;
constexpr int32_t kSoundJoined = 69;
constexpr int32_t kSoundRefused = 339;
constexpr uint32_t kCentred = 6;

int32_t Pad(Guest g, GuestAddr panel) {
  return g.ref<Widget>(panel).input.memberIndex;
}
GuestAddr Setup(Guest g) {
  return GetPlayerSetup(g);
}
// The range test comes first because the slot searches return -1 for no match, which must not
// reach the table.
bool SlotHasPad(Guest g, int32_t slot) {
  return slot >= 0 && PlayerSetup::HasPad(g, Setup(g), slot) != 0;
}
bool Pressed(Guest g, GuestAddr panel, uint32_t mask) {
  return (Widget::GetPadPressedBits(g, panel) & mask) != 0;
}
bool Connected(Guest g, int32_t pad) {
  return IsPadConnected(g, uint32_t(pad)) != 0;
}
bool IsPrimary(Guest g, int32_t pad) {
  return int32_t(GetUiPad(g)) == pad;
}

void Leave(Guest g, int32_t slot) {
  RequestSoundById(g, kSoundLeft, 0);
  PlayerSetup::ClearPad(g, Setup(g), slot);
}
// Into the first free slot; with every slot taken nothing is written and the join is refused.
void Join(Guest g, int32_t pad) {
  int32_t slot = FindFreePlayerSlot(g);
  if (slot < 0) {
    RequestSoundById(g, kSoundRefused, 0);
    return;
  }
  RequestSoundById(g, kSoundJoined, 0);
  PlayerSetup::SetPad(g, Setup(g), slot, uint8_t(pad));
}

void SetUpText(TextObject& t) {
  t.shadow = 0;
  t.outline = 1;
}

}  // namespace

void JoinPanel::SetUp(Guest g, GuestAddr panel) {
  UiQuadPairUpdate(g, panel, g.f32(kJoinFrameWidth), g.f32(ui::kStatusY), 0);
  auto& p = g.ref<JoinPanel>(panel);
  p.signInRequired = 0;
  p.signInRequested = 0;
  p.widget.claimUiPadOnActivate = 0;
  SetUpText(p.widget.primaryText);
  TextObject& name = p.nameText;
  name.layer = kNameTextLayer;
  name.sortKey = kNameTextSortKey;
  name.scaleX = g.f32(addr::kCoordHigh);
  name.scaleY = g.f32(addr::kCoordHigh);
  SetUpText(name);
}

// The flag picks the join rule in UpdateActive and also the player number that Draw shows.
void SetPanelFlagByte(Guest g, GuestAddr panel) {
  g.ref<JoinPanel>(panel).signInRequired = 1;
}
void ClearPanelFlagByte(Guest g, GuestAddr panel) {
  g.ref<JoinPanel>(panel).signInRequired = 0;
}
void JoinPanel::ClearSignInRequest(Guest g, GuestAddr panel) {
  g.ref<JoinPanel>(panel).signInRequested = 0;
}
// The panel argument is unused: the table is shared, so a reset through one panel drops the joins
// of all of them.
void JoinPanel::ResetPlayerPads(Guest g, GuestAddr) {
  PlayerSetup::ResetPads(g, Setup(g));
}

int32_t FindFreePlayerSlot(Guest g) {
  // The lowest slot wins, so a gap is refilled first: with slots 0 and 2 held, the result is 1.
  for (int32_t slot = 0; slot < int32_t(kJoinSlots); ++slot) {
    if (!PlayerSetup::HasPad(g, Setup(g), slot)) return slot;
  }
  return -1;
}

int32_t FindSlotOfPanelPad(Guest g, GuestAddr panel) {
  const int32_t pad = Pad(g, panel);
  for (int32_t slot = 0; slot < int32_t(kJoinSlots); ++slot) {
    // The stored byte is compared as signed: 0xFF becomes -1, which equals no pad numbered from 0
    // up.
    if (int8_t(PlayerSetup::GetPad(g, Setup(g), slot)) == pad) return slot;
  }
  return -1;
}

// For pad 2 with pads 0 and 3 in slots, j runs over 0 and 1 and the count is 1. The break keeps a
// pad found in two slots from counting twice.
uint32_t CountAssignedPadsBelow(Guest g, GuestAddr panel) {
  uint32_t count = 0;
  for (int32_t j = 0; j < Pad(g, panel); ++j) {
    for (int32_t slot = 0; slot < int32_t(kJoinSlots); ++slot) {
      if (int8_t(PlayerSetup::GetPad(g, Setup(g), slot)) == j) {
        ++count;
        break;
      }
    }
  }
  return count;
}

uint32_t JoinPanel::UpdateActive(Guest g, GuestAddr panel) {
  if (IsPrimary(g, Pad(g, panel))) return 1;
  if (IsSystemUiBusy(g)) return 1;
  return g.ref<JoinPanel>(panel).signInRequired ? JoinPanelHandlePadSignedIn(g, panel)
                                                : JoinPanelHandlePad(g, panel);
}

uint32_t JoinPanelHandlePad(Guest g, GuestAddr panel) {
  const auto& w = g.ref<Widget>(panel);
  const int32_t pad = Pad(g, panel);
  const int32_t slot = FindSlotOfPanelPad(g, panel);
  if (SlotHasPad(g, slot)) {
    // Losing the connection frees the slot without a press. Joining sits in the other branch, so
    // one update cannot both leave and rejoin.
    if (Pressed(g, panel, w.backMask) || !Connected(g, pad)) Leave(g, slot);
  } else if (Pressed(g, panel, w.acceptMask)) {
    Join(g, pad);
  }
  return 1;
}

uint32_t JoinPanelHandlePadSignedIn(Guest g, GuestAddr panel) {
  auto& p = g.ref<JoinPanel>(panel);
  const int32_t pad = Pad(g, panel);
  const int32_t slot = FindSlotOfPanelPad(g, panel);
  if (SlotHasPad(g, slot)) {
    // Signing out while joined also gives up the slot, so the sign-in rule holds after the join as
    // well as at it.
    if (!IsUserSignedIn(g, pad) || Pressed(g, panel, p.widget.backMask) || !Connected(g, pad)) {
      Leave(g, slot);
    }
    return 1;
  }
  if (p.signInRequested) {
    // UpdateActive returns early while the system UI is busy, so this waits until it is not. The
    // flag is cleared before the sign-in test, so a user who declined is not joined by a later
    // sign-in alone and must press accept again.
    p.signInRequested = 0;
    if (IsUserSignedIn(g, pad)) {
      Join(g, pad);
      return 1;
    }
  }
  if (!Pressed(g, panel, p.widget.acceptMask)) return 1;
  if (!IsUserSignedIn(g, pad)) {
    RequestSignInUi(g, kSignInRequest, kSignInPanes);
    p.signInRequested = 1;
    return 1;
  }
  Join(g, pad);
  return 1;
}

void JoinPanel::Draw(Guest g, GuestAddr panel) {
  Widget::DrawLayers(g, panel);
  auto& p = g.ref<JoinPanel>(panel);
  // The widget's layers are drawn in every state, the texts only in the active one.
  if (p.widget.state.current != kWidgetActive) return;
  const GuestAddr main = AddrOf(panel, &Widget::primaryText);
  const GuestAddr name = AddrOf(panel, &JoinPanel::nameText);
  const int32_t pad = Pad(g, panel);
  const float half = g.f32(addr::kHalf);

  dialog::Vec4Record colour(g);
  for (uint32_t i = 0; i < 4; ++i) g.set_f32(colour.addr() + 4 * i, g.f32(kFullColour + 4 * i));
  const bool connected = Connected(g, pad);
  if (!connected) colour.SetRgb(half, half, half);
  dialog::Vec2Record at(g);
  const Vec2& position = p.widget.position;
  if (connected) {
    at.Set(position.x, position.y);
    dialog::LocalWString line1(g), line2(g);
    auto add = [&](const dialog::LocalWString& s, GuestAddr text) {
      stl::WString::AppendText(g, s.addr(), text);
    };
    const int32_t slot = FindSlotOfPanelPad(g, panel);
    if (SlotHasPad(g, slot)) {
      // The two rules number players differently. With pad 2 in slot 0 and pad 0 in slot 1, pad 2
      // gets index 0 by slot, but 1 under the sign-in rule, because one lower pad has joined.
      const int32_t n = p.signInRequired ? int32_t(CountAssignedPadsBelow(g, panel)) : slot;
      add(line1, dialog::Text<4, 34>(g, n));
      add(line1, kJoinLineSeparator);
      add(line1, kJoinLineSeparator);
      dialog::LocalWString user(g);
      GetUserName(g, pad, user.addr());
      add(line2, kJoinLineSeparator);
      // An empty user name is replaced by the pad's own text, so a joined panel still has a name
      // line.
      add(line2, stl::WString::Length(g, user.addr()) ? user.data() : dialog::Text<4, 30>(g, pad));
      add(line2, kJoinLineSeparator);
      // The measured scale is stored on both axes before the name is drawn below, keeping its
      // proportions within the column width.
      float scale = TextSetScaleAndMeasure(
          g, name, line2.data(), g.f32(panel_values::kNameColumnWidth), g.f32(addr::kCoordHigh));
      p.nameText.scaleX = scale;
      p.nameText.scaleY = scale;
    }
    if (IsPrimary(g, pad)) {
      add(line1, ui::kOptionHelpJoiner);
      add(line1, kLegendSeparator);
      add(line1, dialog::Text<4, 31>(g, 0));
    } else if (slot < 0) {
      // The prompt needs a pad that is neither primary nor in a slot; a joined pad keeps just its
      // player label.
      add(line1, panel_values::kIdlePromptGlyph);
      add(line1, kLegendSeparator);
      add(line1, dialog::Text<4, 32>(g, 0));
    }
    TextObjectDrawString(g, main, at.addr(), colour.addr(), line1.data(), kCentred);
    TextObjectDrawString(g, name, at.addr(), colour.addr(), line2.data(), kCentred);
  }
  // This line sits outside the connected branch, so an unplugged pad still shows its label, in the
  // changed colour.
  const float y = position.y - p.widget.height * half - g.f32(ui::kStatusHeaderInset);
  at.Set(position.x, y);
  TextObjectDrawString(g, main, at.addr(), colour.addr(), dialog::Text<4, 30>(g, pad), kCentred);
  RegisterQuadListIfAny(g, main);
  RegisterQuadListIfAny(g, AddrOf(panel, &Widget::secondaryText));
  RegisterQuadListIfAny(g, name);
}

}  // namespace qf
