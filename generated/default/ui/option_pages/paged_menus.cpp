/*
 * Gives framed menus a second, paged view and prepares panels when they open. For a framed menu,
 * closedByAccept marks that the paged view is showing: PollAccept sets it, and PollBack clears it
 * and either reopens the list or hands over to the ordinary back handling. The sub-state panels
 * reset their state machine on activation unless a flag holds it, and the slot panels look up a
 * character kind and bind its picture.
 */
#include "quillfang_pch.h"

#include "ui/option_pages/paged_menus.h"

#include "core/drawing/fader.h"
#include "core/graphics/graphics_object.h"
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/cue_slot.h"
#include "ui/elements/text_box_list.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/option_pages/small_operations.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

constexpr int32_t kSoundChoice = 69, kSoundBack = 333;
constexpr uint32_t kDimFader = 0;

// The character kind 7 shows the picture of kind 2.
constexpr uint8_t kKindSharingPicture = 7, kKindPictureShared = 2;

// The main pack's picture block of a character kind.
uint64_t PictureBlock(int32_t kind) {
  // Kinds 3, 4 and 5 map to 95, 96 and 97, but kind 1 maps to 98; the rest, kind 2 among them,
  // share 94.
  switch (kind) {
    case 1:
      return 98;
    case 3:
      return 95;
    case 4:
      return 96;
    case 5:
      return 97;
    default:
      return 94;
  }
}

}  // namespace

uint32_t FramedMenuWidget::PollAccept(Guest g, GuestAddr menu) {
  auto& f = g.ref<FramedMenuWidget>(menu);
  Widget& w = f.menu.widget;
  // While the paged view shows, further accepts do nothing, so the fade and sound are not
  // repeated.
  if (w.closedByAccept) return 1;
  if (!(Widget::GetPadPressedBits(g, menu) & w.acceptMask)) return 1;
  w.closedByAccept = 1;
  w.cursorVisible = 0;
  RequestSoundById(g, kSoundChoice, 0);
  if (f.dimOnPaging) {
    ScreenFadeToColourDefault(g, ui::kPagingFadeFrames, kDimFader, ui::kPagedViewDimAlpha);
  }
  // The trail of chosen entries hides while the paged view shows.
  if (GuestAddr list = f.textBoxList) UiTextBoxList::HideAll(g, list);
  // Called through the class table, so a derived menu's own operation runs on entry, with
  // closedByAccept already set.
  rex::CallVirtual<void>(g, menu, Widget::kSlotOnShoulderStep);
  return 1;
}

uint32_t FramedMenuWidget::PollBack(Guest g, GuestAddr menu) {
  auto& f = g.ref<FramedMenuWidget>(menu);
  Widget& w = f.menu.widget;
  // In the list view, back has its ordinary meaning and the base routine decides.
  if (w.closedByAccept == 0) return Widget::PollBackInput(g, menu);
  uint32_t pressed = Widget::GetPadPressedBits(g, menu);
  // Tested before plain back, so it wins when both are pressed. The flag is cleared first, and the
  // base routine then sees the press as if the list were showing.
  if (pressed & w.altBackMask) {
    w.closedByAccept = 0;
    return Widget::PollBackInput(g, menu);
  }
  if (!(pressed & w.backMask)) return 1;
  w.closedByAccept = 0;
  // From here the steps of PollAccept are undone: cursor shown, dimming lifted, trail reopened.
  w.cursorVisible = 1;
  RequestSoundById(g, kSoundBack, 0);
  if (f.dimOnPaging) {
    ScreenFadeToColourDefault(g, ui::kPagingFadeFrames, kDimFader, ui::kListViewDimAlpha);
  }
  if (GuestAddr list = f.textBoxList) UiTextBoxList::ReopenAll(g, list);
  // The closing flags are cleared because the menu opens again instead of leaving the screen.
  w.closedByBack = 0;
  w.closedByAltBack = 0;
  w.closedByAccept = 0;
  w.closedFlag = 0;
  // Written directly: the request routines refuse a widget that is Active.
  w.state.pending = kWidgetOpeningFromPreset;
  w.pulseTimer = g.f32(addr::kCoordHigh);
  return 0;
}

void FramedMenuWidget::ResetListAcceptAOnly(Guest g, GuestAddr menu) {
  // The operation in the slot after kSlotDrawHeaderAt runs first, so the accept setting and
  // dimOnPaging below are applied on top of whatever it leaves.
  rex::CallVirtual<void>(g, menu, Widget::kSlotDrawHeaderAt + 1);
  SetAcceptAOnly(g, menu);
  g.ref<FramedMenuWidget>(menu).dimOnPaging = 1;
}

void SubStateMenuPanel::ResetSubState(Guest g, GuestAddr panel) {
  // The flag is not cleared here, so later openings keep the sub-state too until one of the
  // clearing routines runs.
  if (g.ref<SubStateMenuPanel>(panel).keepSubState == 0) {
    StateLatchInit(g, AddrOf(panel, &SubStateMenuPanel::subState), 0);
  }
  Widget::ShowCursorBarFull(g, panel);
}

// The latch itself is untouched; with keepSubState at 0 the next ResetSubState returns it to state
// 0.
void SubStateMenuPanel::ClearFourFlags(Guest g, GuestAddr panel) {
  auto& p = g.ref<SubStateMenuPanel>(panel);
  p.keepSubState = 0;
  p.loadMode = 0;
  p.forceDeviceSelection = 0;
  p.overwriteConfirmed = 0;
}

void SubStateMenuPanel::ClearFirstFlag(Guest g, GuestAddr panel) {
  g.ref<SubStateMenuPanel>(panel).keepSubState = 0;
}

void SubStateMenuPanel::ClearFirstFlagAcceptAOnly(Guest g, GuestAddr panel) {
  ClearFirstFlag(g, panel);
  SetAcceptAOnly(g, panel);
}

void SlotImagePanel::BindKindImage(Guest g, GuestAddr panel) {
  auto& p = g.ref<SlotImagePanel>(panel);
  // Side 0 shows fighter slot 1, so slot 0 is skipped.
  uint32_t slot = p.slotIndex + 1u;
  // The slot arrays hold 32 fighter slots; a slot past them shows nothing.
  if (slot >= GameState::kFighterSlots) return;
  int32_t kind;
  if (p.useLiveFighter) {
    // A negative entry marks an empty slot. This and the other early returns leave the previous
    // picture and its enabled flag alone.
    if (GameStateView(g).slotEntries[slot] < 0) return;
    GuestAddr fighter = SlotFighter(g, slot);
    if (!fighter) return;
    kind = g.ref<GameObject>(fighter).body.kind;
    // Kind 7 becomes 2 and so gets block 94. The saved branch needs no such step, since the
    // default case gives 7 the same block.
    if (kind == kKindSharingPicture) kind = kKindPictureShared;
  } else {
    GuestAddr saved =
        AddrOf(AddrOf(GetProgressData(g), &ProgressData::tail), &ProgressTail::slotEntries) + slot;
    // The signed cast turns a stored 0xFF into -1, an empty record; unsigned, 255 would fall to
    // the default picture.
    kind = int8_t(g.u8(saved));
    if (kind < 0) return;
  }
  GuestAddr block = MainPackBlock(g, GetResourcePack(g), PictureBlock(kind));
  // No pack loaded: no picture to bind.
  if (!block) return;
  rex::CallVirtual<void>(g, AddrOf(panel, &Widget::panelImage),
                         GraphicsObject::kSlotCreateTexturesFromImageFile, block);
  p.menu.widget.panelImageEnabled = 1;
}

}  // namespace qf
