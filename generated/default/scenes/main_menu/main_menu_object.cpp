// Scene 3's object: its creator, the members built and set up in member order, the opening road
// that chooses the state after the opening fade, and the teardown in reverse order.
#include <cstring>

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_init.h"
#include "core/flow/system_flow.h"
#include "core/image_constants.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/system/platform_request.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/panels/dialog_lists.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;

// Returns the guest address of menu k by stepping whole elements from the array's start. One
// element is 1,784 bytes, so k = 2 gives 45052 + 3568 = scene + 48620. Nothing checks k: it must
// stay below kPads, or the address falls into padMenusB.
GuestAddr PadMenuA(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene3::padMenusA) + uint32_t(sizeof(OptionListMap6Panel)) * k;
}
GuestAddr PadMenuB(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene3::padMenusB) + uint32_t(sizeof(OptionListMap7Panel)) * k;
}
GuestAddr JoinPanelAt(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene3::joinPanels) + uint32_t(sizeof(JoinPanel)) * k;
}
// Quads are 224 bytes apart, so k = 9, the blink quad, lies at 238332 + 2016 = scene + 240348. k
// must stay below kTitleQuads.
GuestAddr TitleQuad(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene3::titleQuads) + uint32_t(sizeof(GraphicsObjectQuad)) * k;
}

// MenuWidget::Construct, then the member's own table.
void MenuWith(Guest g, GuestAddr menu, GuestAddr table) {
  MenuWidget::Construct(g, menu);
  g.ref<Widget>(menu).vtable = table;
}
void WidgetWith(Guest g, GuestAddr widget, GuestAddr table) {
  Widget::Construct(g, widget);
  // The table decides where later virtual calls on this widget go, so it is stored before anything
  // dispatches through it.
  g.ref<Widget>(widget).vtable = table;
}
void SetPadIndex(Guest g, GuestAddr widget, uint32_t pad) {
  g.ref<Widget>(widget).input.memberIndex = uint8_t(pad);
}

// Only constructs and stores tables; the entries and texts come later from SetUpMembers. Destruct
// undoes these steps from the last to the first, so a member added here needs its teardown at the
// mirrored place there.
void ConstructMembers(Guest g, GuestAddr scene) {
  InputListener::Construct(g, AddrOf(scene, &Scene3::listener));
  UiSpritePair::Construct(g, AddrOf(scene, &Scene3::spritePair));
  UiTextBoxList::Construct(g, AddrOf(scene, &Scene3::helpTexts));
  MainMenuWidget::Construct(g, AddrOf(scene, &Scene3::mainMenu));
  MenuWith(g, AddrOf(scene, &Scene3::noticeChoice), FlowPanelG::kVTable);
  MenuWith(g, AddrOf(scene, &Scene3::twoChoice), MenuWidget::kVTable);
  const GuestAddr ranking = AddrOf(scene, &Scene3::localRanking);
  WidgetWith(g, ranking, LocalRankingPanel::kVTable);
  // The panel's widget base is built before the objects inside it, and Destruct takes the title
  // down before the base.
  TextObjectConstruct(g, AddrOf(ranking, &LocalRankingPanel::title));
  const GuestAddr board = AddrOf(scene, &Scene3::leaderboard);
  WidgetWith(g, board, LeaderboardPanel::kVTable);
  StateLatchInit(g, AddrOf(board, &LeaderboardPanel::state), 0);
  MenuWith(g, AddrOf(board, &LeaderboardPanel::messageMenu), MenuWidget::kVTable);
  TextObjectConstruct(g, AddrOf(board, &LeaderboardPanel::title));
  const GuestAddr achievements = AddrOf(scene, &Scene3::achievements);
  MenuWith(g, achievements, AchievementsPanel::kVTable);
  // achievements is declared as raw bytes, so its latch can only be reached through the
  // SubStateMenuPanel view. saveData's latch below is addressed through the same view.
  StateLatchInit(g, AddrOf(achievements, &SubStateMenuPanel::subState), 0);
  MenuWith(g, AddrOf(scene, &Scene3::settingsMenu), MenuWidget::kVTable);
  MenuWith(g, AddrOf(scene, &Scene3::settingsPanelsMenu), MenuWidget::kVTable);
  FourSpriteMenuWidget::Construct(g, AddrOf(scene, &Scene3::slotPanel4));
  DecoratedMenuWidget::Construct(g, AddrOf(scene, &Scene3::decorated));
  SixSpriteMenuWidget::Construct(g, AddrOf(scene, &Scene3::slotPanel6));
  FramedMenuWidget::Construct(g, AddrOf(scene, &Scene3::framed));
  // The framed construction is kept but the table is swapped, so the kSlotSetupContents call in
  // SetUpMembers goes through TextOnlyMenuWidget's table.
  g.ref<Widget>(AddrOf(scene, &Scene3::framed)).vtable = TextOnlyMenuWidget::kVTable;
  MenuWith(g, AddrOf(scene, &Scene3::padMenusMenu), MenuWidget::kVTable);
  for (uint32_t k = 0; k < Scene3::kPads; ++k)
    MenuWith(g, PadMenuA(scene, k), MainMenuPadMenuA::kVTable);
  for (uint32_t k = 0; k < Scene3::kPads; ++k)
    MenuWith(g, PadMenuB(scene, k), MainMenuPadMenuB::kVTable);
  MenuWith(g, AddrOf(scene, &Scene3::valuePanelsMenu), MainMenuListMap8::kVTable);
  MenuWith(g, AddrOf(scene, &Scene3::gameOptions), MainMenuGameOptions::kVTable);
  MenuWith(g, AddrOf(scene, &Scene3::levelSettings), MainMenuLevelSettings::kVTable);
  const GuestAddr save = AddrOf(scene, &Scene3::saveData);
  MenuWith(g, save, SaveDataPanel::kVTable);
  StateLatchInit(g, AddrOf(save, &SubStateMenuPanel::subState), 0);
  WidgetWith(g, AddrOf(scene, &Scene3::textRoll), MainMenuTextRoll::kVTable);
  for (uint32_t k = 0; k < Scene3::kPads; ++k) {
    WidgetWith(g, JoinPanelAt(scene, k), JoinPanel::kVTable);
    TextObjectConstruct(g, AddrOf(JoinPanelAt(scene, k), &JoinPanel::nameText));
  }
  MenuWith(g, AddrOf(scene, &Scene3::messageMenuA), MenuWidget::kVTable);
  MenuWith(g, AddrOf(scene, &Scene3::messageMenuB), MenuWidget::kVTable);
  SystemFlow::Construct(g, AddrOf(scene, &Scene3::flow));
  InitDialogRequest(g, AddrOf(scene, &Scene3::request));
  for (uint32_t k = 0; k < Scene3::kTitleQuads; ++k)
    GraphicsObjectQuad::Construct(g, TitleQuad(scene, k));
}

// Needs ConstructMembers to have run, because some members are filled through their tables. It
// must also come before ChooseOpeningRoad, which sets the selection and input state on a main menu
// whose entries already exist.
void SetUpMembers(Guest g, GuestAddr scene) {
  UiTextBoxList::Clear(g, AddrOf(scene, &Scene3::helpTexts));
  MainMenuWidget::BuildEntries(g, AddrOf(scene, &Scene3::mainMenu));
  BuildMenuNoticeChoiceList(g, AddrOf(scene, &Scene3::noticeChoice));
  BuildMenuListMap70(g, AddrOf(scene, &Scene3::twoChoice));
  PanelSetupInputAndLayout(g, AddrOf(scene, &Scene3::localRanking));
  PanelSetupWithList(g, AddrOf(scene, &Scene3::leaderboard));
  SubStateMenuPanel::ClearFirstFlag(g, AddrOf(scene, &Scene3::achievements));
  BuildMenuListMap4(g, AddrOf(scene, &Scene3::settingsMenu));
  BuildMenuListMap50(g, AddrOf(scene, &Scene3::settingsPanelsMenu));
  // These four panels are filled by virtual call, each through the table its construction left in
  // place, while the plain menus around them use a builder function named directly.
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::slotPanel4), Widget::kSlotSetupContents);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::decorated), Widget::kSlotSetupContents);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::slotPanel6), Widget::kSlotSetupContents);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::framed), Widget::kSlotSetupContents);
  BuildMenuListMap5(g, AddrOf(scene, &Scene3::padMenusMenu));
  for (uint32_t k = 0; k < Scene3::kPads; ++k) {
    BuildOptionListMap6(g, PadMenuA(scene, k));
    // Ties menu k to pad k, for k from 0 to 3, so each player's pad drives its own copy of the two
    // option menus.
    SetPadIndex(g, PadMenuA(scene, k), k);
    BuildOptionListMap7(g, PadMenuB(scene, k));
    SetPadIndex(g, PadMenuB(scene, k), k);
  }
  BuildMenuListMap8(g, AddrOf(scene, &Scene3::valuePanelsMenu));
  BuildOptionListMap9(g, AddrOf(scene, &Scene3::gameOptions));
  BuildOptionListMap10(g, AddrOf(scene, &Scene3::levelSettings));
  SubStateMenuPanel::ClearFourFlags(g, AddrOf(scene, &Scene3::saveData));
  ResetPanelFields(g, AddrOf(scene, &Scene3::textRoll));
  const float c0 = g.f32(addr::kDialogWidgetPositionStart),
              c1 = g.f32(addr::kDialogWidgetPositionStep);
  for (uint32_t k = 0; k < Scene3::kPads; ++k) {
    JoinPanel::SetUp(g, JoinPanelAt(scene, k));
    // Spaces the join panels evenly: panel 0 sits at c0 and panel 3 at c0 + 3 c1. Position and pad
    // index are written after SetUp, so they hold whatever SetUp leaves in those fields.
    g.ref<Widget>(JoinPanelAt(scene, k)).position.x =
        rex::ppc::MulAddS(float(k), c1, c0);  // c0 + k c1, held in single precision
    SetPadIndex(g, JoinPanelAt(scene, k), k);
  }
  PanelBuildItemsFromTableB(g, AddrOf(scene, &Scene3::messageMenuA));
  PanelBuildItemsFromTableA(g, AddrOf(scene, &Scene3::messageMenuB));
  // The four panels share one text list by its guest address inside this same scene. The scene
  // therefore can't be moved in memory, and Destruct must keep helpTexts until all four panels are
  // gone.
  const GuestAddr help = AddrOf(scene, &Scene3::helpTexts);
  g.ref<Scene3>(scene).slotPanel4.framed.textBoxList = help;
  g.ref<Scene3>(scene).decorated.framed.textBoxList = help;
  g.ref<Scene3>(scene).slotPanel6.framed.textBoxList = help;
  g.ref<Scene3>(scene).framed.framed.textBoxList = help;
}

// The state after the opening fade: the main menu when a signed-in player 1 comes back to it
// from another scene, else the title screen.
void ChooseOpeningRoad(Guest g, GuestAddr scene, int32_t previous) {
  const GuestAddr setup = GetPlayerSetup(g);
  // Called up front rather than inside the condition below, because it also sets the menus' pad
  // and handles a user event or invite. Those effects are wanted on the title road too, where the
  // answer itself changes nothing.
  const bool signed_in = Scene3::PlayerOneStaysSignedIn(g);
  const GuestAddr menu = AddrOf(scene, &Scene3::mainMenu);
  Scene3& s = g.ref<Scene3>(scene);
  // All three conditions must hold for the menu road. Coming from scene 2, the logo screen, leads
  // to the title even with a signed-in player, and so does a nonzero titleRoadRequest.
  if (previous != 2 && g.ref<PlayerSetup>(setup).titleRoadRequest == 0 && signed_in) {
    s.panelMode = 2;
    s.stateAfterFade = Scene3::kMainMenuState;
    // Destruct saved the selection as one byte, and the signed cast restores negative values: -1
    // was stored as 255 and reads back as -1, not 255.
    g.ref<Widget>(menu).selectedIndex =
        int32_t(int8_t(g.ref<PlayerSetup>(setup).mainMenuSelection));
    // With the session flag set, only the mode, the state and the selection are chosen here, and
    // the menu and the sprite pair get no request. The flag must already be stored when this runs.
    if (!g.ref<Scene3>(scene).sessionFlag) {
      Widget::RequestState3(g, menu);
      Widget::SetInputEnabled(g, menu, 0);
      rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::spritePair),
                             UiSpritePair::kSlotRequestState4);
    }
    return;
  }
  s.panelMode = 0;
  s.stateAfterFade = Scene3::kTitleState;
  Widget::SetInputEnabled(g, menu, 0);
}

// Picks the title quads' base coordinate: kCoordLow in display mode 2, kTitleBaseCoordinate in
// every other mode.
float DisplayModeTarget(Guest g) {
  return Settings::GetDisplayMode(g, GetSettings(g)) == 2 ? g.f32(addr::kCoordLow)
                                                          : g.f32(kTitleBaseCoordinate);
}

}  // namespace

bool Scene3::PlayerOneStaysSignedIn(Guest g) {
  const GuestAddr setup = GetPlayerSetup(g);
  bool signed_in = false;
  if (PlayerSetup::HasPad(g, setup, 0)) {
    const int32_t pad = PlayerSetup::GetPad(g, setup, 0);
    signed_in = IsUserSignedIn(g, pad) != 0;
    // Runs even when the pad's user is not signed in, so the menus follow slot 0's pad on the
    // title road as well.
    SetUiPad(g, uint32_t(pad));
  }
  // From here on the answer can only turn false. A signed-in pad with a user event pending gives
  // false, yet it remains the menus' pad.
  if (GetUserEventFlag(g)) {
    signed_in = false;
    ForgetStorageDevice(g);
  }
  // The invite is fetched even when the answer is already false, so this call's effects do not
  // depend on the sign-in.
  if (FetchAcceptedInvite(g)) signed_in = false;
  return signed_in;
}

GuestAddr Scene3::Create(Guest g, int32_t previous) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene3));
  // The check has to come first, since Construct at once clears sizeof(Scene3) = 240616 bytes at
  // the address it is given.
  return scene ? Construct(g, scene, previous) : 0;
}

GuestAddr Scene3::Construct(Guest g, GuestAddr scene, int32_t previous) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene3));
  Scene::Construct(g, scene);
  g.ref<Scene3>(scene).base.base.vtable = Scene3::kVTable;
  StateLatchInit(g, AddrOf(scene, &Scene3::state), 0);
  TimedCallbackSlot& timer = g.ref<Scene3>(scene).titleTimer;
  timer.count = 0;
  timer.table = addr::kDefaultCallbackTable;
  timer.total = 0;
  timer.floor = 0;
  ConstructMembers(g, scene);

  const GuestAddr listener = AddrOf(scene, &Scene3::listener);
  InputListener::SetActive(g, listener, 1);
  g.ref<InputListener>(listener).frozenWithGame = 1;
  InputListener::FetchPadState(g, listener);
  InputListener::BindActions(g, listener, 255, 32, 2);
  // Destruct hands each of these slots to DeferFreeGpuBlock, so a scene that ends before its title
  // images load passes zeros rather than leftover addresses.
  for (auto& b : g.ref<Scene3>(scene).blocks) b = 0;
  g.ref<Scene3>(scene).baseCoordinate = g.f32(addr::kCoordLow);
  for (auto& o : g.ref<Scene3>(scene).quadOffsets) o = 0.0f;
  SetPackedDisplayWord(g, 0, 0);
  SetUpMembers(g, scene);
  // Stored before ChooseOpeningRoad, which reads it to decide whether to start the main menu's
  // widgets.
  g.ref<Scene3>(scene).sessionFlag = SessionServiceExists(g) ? 1 : 0;
  ChooseOpeningRoad(g, scene, previous);
  g.ref<Scene3>(scene).word238280 = 0;
  // Cleared only after ChooseOpeningRoad has read it, so one request sends a single scene to the
  // title screen.
  g.ref<PlayerSetup>(GetPlayerSetup(g)).titleRoadRequest = 0;
  // Replaces the kCoordLow stored above, so the first frame starts from the display mode's own
  // coordinate.
  g.ref<Scene3>(scene).baseCoordinate = DisplayModeTarget(g);
  return scene;
}

void Scene3::Destruct(Guest g, GuestAddr scene) {
  g.ref<Scene3>(scene).base.base.vtable = Scene3::kVTable;
  for (uint32_t k = 0; k < kTitleQuads; ++k) {
    // Passes the address of the slot, not the block address in it. Slots are 4 bytes apart, from
    // the title file in slot 0 to the last image in slot 9.
    DeferFreeGpuBlock(g, AddrOf(scene, &Scene3::blocks) + 4 * k);
  }
  const GuestAddr setup = GetPlayerSetup(g);
  // Must be read before mainMenu is destroyed further down. The low byte is kept for
  // ChooseOpeningRoad in the next Scene3.
  g.ref<PlayerSetup>(setup).mainMenuSelection =
      uint8_t(g.ref<Widget>(AddrOf(scene, &Scene3::mainMenu)).selectedIndex & 0xFF);
  // Frees slots 1 to 11 and leaves slot 0 alone, so player 1's pad is still bound when
  // PlayerOneStaysSignedIn next asks for it.
  for (int32_t slot = 1; slot < 12; ++slot) PlayerSetup::ClearPad(g, setup, slot);
  // The test compares before it decrements, so the body sees k = 9 down to 0 and the unsigned
  // counter never indexes past the array.
  for (uint32_t k = kTitleQuads; k-- > 0;) GraphicsObject::Destruct(g, TitleQuad(scene, k));
  SystemFlow::Destruct(g, AddrOf(scene, &Scene3::flow));

  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::messageMenuB));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::messageMenuA));
  for (uint32_t k = kPads; k-- > 0;) {
    // The text lives inside the panel, so it goes before the panel's widget base.
    TextObjectDestruct(g, AddrOf(JoinPanelAt(scene, k), &JoinPanel::nameText));
    Widget::Destruct(g, JoinPanelAt(scene, k));
  }
  Widget::Destruct(g, AddrOf(scene, &Scene3::textRoll));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::saveData));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::levelSettings));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::gameOptions));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::valuePanelsMenu));
  for (uint32_t k = kPads; k-- > 0;) MenuWidgetDestruct(g, PadMenuB(scene, k));
  for (uint32_t k = kPads; k-- > 0;) MenuWidgetDestruct(g, PadMenuA(scene, k));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::padMenusMenu));
  DestroyCellMenu(g, AddrOf(scene, &Scene3::framed), 0, 0);  // the frame quad, the menu
  SixSpriteMenuWidget::Destruct(g, AddrOf(scene, &Scene3::slotPanel6));
  PanelDestroyGraphicsMembers(g, AddrOf(scene, &Scene3::decorated));
  FourSpriteMenuWidget::Destruct(g, AddrOf(scene, &Scene3::slotPanel4));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::settingsPanelsMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::settingsMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::achievements));
  const GuestAddr board = AddrOf(scene, &Scene3::leaderboard);
  TextObjectDestruct(g, AddrOf(board, &LeaderboardPanel::title));
  MenuWidgetDestruct(g, AddrOf(board, &LeaderboardPanel::messageMenu));
  Widget::Destruct(g, board);
  const GuestAddr ranking = AddrOf(scene, &Scene3::localRanking);
  TextObjectDestruct(g, AddrOf(ranking, &LocalRankingPanel::title));
  Widget::Destruct(g, ranking);
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::twoChoice));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::noticeChoice));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene3::mainMenu));
  // Safe to drop only now that the four panels holding its address have been destroyed.
  UiTextBoxList::Destruct(g, AddrOf(scene, &Scene3::helpTexts));
  UiSpritePair::Destruct(g, AddrOf(scene, &Scene3::spritePair));
  InputListener::Destruct(g, AddrOf(scene, &Scene3::listener));
  // The base goes last, after every member that was built on top of it.
  Scene::Destruct(g, scene);
}

}  // namespace qf
