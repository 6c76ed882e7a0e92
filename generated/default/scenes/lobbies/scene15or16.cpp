// The lobby scene's object: its creator, the members built and set up in member order, the saved
// profile selection pulled into the pages in use, the cursors of a scene 16 preset, the session
// of a scene made with a session service, the per-frame update and draw, and the teardown in
// reverse order with the cursors saved.
#include "scenes/lobbies/scene15or16.h"

#include <cstring>

#include "core/flow/session_upkeep.h"
#include "core/graphics/draw_graphic.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/session/session_service.h"
#include "core/shared/step_until_done.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/menus/list_builders.h"
#include "ui/panels/message_panel.h"
#include "ui/panels/online_info_panel.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using S = Scene15Or16;

constexpr int32_t kPresenceLobby = 5;
constexpr int32_t kPresenceLeftForPlay = 7, kPresenceLeftForSession = 8;
constexpr uint32_t kProfileSourceMode = 2;
// A scene 16 starts the first menu on its second item and the session menu on its first.
constexpr uint8_t kScene16TopCursor = 1, kScene16SessionCursor = 0;

S& View(Guest g, GuestAddr scene) {
  return g.ref<S>(scene);
}

// The table is stored after the base constructor has run, so it replaces one set by that
// constructor. The other order could leave the menu with the plain behaviour.
void MenuWith(Guest g, GuestAddr menu, GuestAddr table) {
  MenuWidget::Construct(g, menu);
  g.ref<Widget>(menu).vtable = table;
}

// Members are constructed in offset order, and Destruct walks the same list backwards, so a member
// added here needs its counterpart there. No items are built yet; SetUpMembers does that once the
// whole scene is constructed.
void ConstructMembers(Guest g, GuestAddr scene) {
  InputListener::Construct(g, AddrOf(scene, &S::listener));
  UiSpritePair::Construct(g, AddrOf(scene, &S::spritePair));
  UiTextBoxList::Construct(g, AddrOf(scene, &S::helpTexts));
  MenuWith(g, AddrOf(scene, &S::topMenu), rex::ClassTableAddress(g, kLobbyMenuPanelAClass));
  MenuWith(g, AddrOf(scene, &S::sessionMenu), PlainMenu::kVTable);
  MenuWith(g, AddrOf(scene, &S::optionMenu), rex::ClassTableAddress(g, kOptionListClass));
  MenuWith(g, AddrOf(scene, &S::settingsMenu), rex::ClassTableAddress(g, kSettingsListClass));
  // The helper gets the address of the first panel. The four panels lie 1856 bytes apart, so panel
  // 1 starts at 13436 + 1856 = 15292.
  lobby::ConstructJoinPanels(g, S::JoinPanelAt(scene, 0));
  SystemDialogView::Construct(g, AddrOf(scene, &S::profilePages));
  MenuWith(g, AddrOf(scene, &S::waitMessage), WaitingList::kVTable);
  MenuWidget::Construct(g, AddrOf(scene, &S::nameCheckMessage));
  for (uint32_t k = 0; k < S::kMessagePanels; ++k)
    MenuWidget::Construct(g, S::MessagePanelAt(scene, k));
  SystemFlow::Construct(g, AddrOf(scene, &S::flow));
  InitDialogRequest(g, AddrOf(scene, &S::request));
  GraphicsObjectQuad::Construct(g, AddrOf(scene, &S::background));
}

// The builders of states 11 to 13's panels, in panel order.
using PanelBuilder = void (*)(Guest, GuestAddr);
// Entry k serves state 11 + k, so entry 2 fills the panel that state 13 shows. The size assert
// catches a missing builder but not two swapped ones.
constexpr auto kMessagePanelBuilders = std::to_array<PanelBuilder>({
    PanelBuildItemsFromTableA,  // 11: multiplayer privilege missing
    PanelBuildItemsFromTableE,  // 12: content privileges missing
    PanelBuildItemsFromTableB,  // 13: not signed in
});
static_assert(kMessagePanelBuilders.size() == S::kMessagePanels);

// Needs every member constructed first, and must run before the saved cursors are written into the
// menus.
void SetUpMembers(Guest g, GuestAddr scene) {
  UiTextBoxList::Clear(g, AddrOf(scene, &S::helpTexts));
  BuildSceneMenuItemsA(g, AddrOf(scene, &S::topMenu));
  BuildSceneMenuItemsB(g, AddrOf(scene, &S::sessionMenu));
  BuildOptionMenuItems(g, AddrOf(scene, &S::optionMenu));
  BuildSettingsListItems(g, AddrOf(scene, &S::settingsMenu));
  lobby::SetUpJoinPanels(g, S::JoinPanelAt(scene, 0));
  BuildMenuPanelLayout(g, AddrOf(scene, &S::profilePages), kProfileSourceMode);
  WaitingPanelSetUp(g, AddrOf(scene, &S::waitMessage));
  BuildOnlineInfoPanelItems(g, AddrOf(scene, &S::nameCheckMessage));
  for (uint32_t k = 0; k < S::kMessagePanels; ++k) {
    kMessagePanelBuilders[k](g, S::MessagePanelAt(scene, k));
  }
}

}  // namespace

void S::SetPresenceForAssignedPads(Guest g, GuestAddr, int32_t index) {
  const GuestAddr setup = GetPlayerSetup(g);
  for (int32_t slot = 0; slot < int32_t(kPads); ++slot) {
    const int32_t pad = PlayerSetup::GetPad(g, setup, slot);
    // A slot of -1 has no controller, so it is passed over and never reaches SetPresenceForUser as
    // a user number.
    if (pad == -1) continue;
    int32_t presence = index;
    // The leaving value depends on the whole setup, not on the slot. Two assigned controllers both
    // get 8; a single one gets 7 unless the session service is in its state 6.
    if (presence == -1) {
      presence = PlayerSetup::CountPads(g, setup) > 1 || SessionServiceIsState6(g)
                     ? kPresenceLeftForSession
                     : kPresenceLeftForPlay;
    }
    SetPresenceForUser(g, pad, presence);
  }
}

GuestAddr S::Create(Guest g, uint32_t is16) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(S));
  // Construct clears the block at once, so a failed allocation has to stop here; the caller then
  // gets 0.
  return scene ? Construct(g, scene, is16) : 0;
}

GuestAddr S::Construct(Guest g, GuestAddr scene, uint32_t is16) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(S));
  Scene::Construct(g, scene);
  // The scene's own table goes in after the base constructor, so that Update, Draw and the
  // destructor are reached through it.
  View(g, scene).base.base.vtable = rex::ClassTableAddress(g, kScene15Or16Class);
  StateLatchInit(g, AddrOf(scene, &S::state), kRelease);
  StateLatchInit(g, AddrOf(scene, &S::spareState), 0);
  TimedCallbackSlot::Init(g, AddrOf(scene, &S::timer));
  ConstructMembers(g, scene);
  SetPresenceForActiveUser(g, kPresenceLobby);

  const int32_t pad = ListenToFirstPlayer(g, AddrOf(scene, &S::listener), 0xFF);
  // Only the low byte is passed on: a pad of -1 would arrive as 255.
  SetUiPad(g, uint32_t(pad & 0xFF));
  View(g, scene).stateAfterFadeIn = 0;
  for (auto& unit : View(g, scene).keyboardText) unit = 0;

  SetUpMenuBackground(g, AddrOf(scene, &S::background));
  InitScenePulseAndScreen(g, GetPlayerSetup(g));
  lobby::ClampSavedProfilePage(g);
  SetUpMembers(g, scene);

  PlayerSetup& setup = g.ref<PlayerSetup>(GetPlayerSetup(g));
  // These values go into the shared player setup, not just into the menus, so the cursors saved by
  // an earlier lobby are lost. StateResumeSession reads sessionKind too: while it is 0, an
  // abandoned resume leads to the session menu.
  if (is16) {
    setup.firstMenuCursor = kScene16TopCursor;
    setup.sessionKind = kScene16SessionCursor;
  }
  // The saved byte is read as signed, so 0xFF becomes -1 and not 255. This matches the destructor,
  // which keeps only the low byte of the index.
  g.ref<Widget>(AddrOf(scene, &S::topMenu)).selectedIndex = int32_t(int8_t(setup.firstMenuCursor));
  g.ref<Widget>(AddrOf(scene, &S::sessionMenu)).selectedIndex = int32_t(int8_t(setup.sessionKind));
  View(g, scene).stateAfterFadeIn = kTopMenu;

  // The request is initialised before the session branch below, which may set its mode;
  // initialising it later could undo that.
  InitDialogRequestKind0Arg1(g, AddrOf(scene, &S::request));
  PrepareFlowForSession(g, AddrOf(scene, &S::flow));

  if (SessionServiceExists(g)) {
    // With a session the fade-in leads straight to state 16, so StateTopMenu's entry, which brings
    // in the sprite pair, is skipped. The pair and the help line are therefore started here, the
    // latter from the cursor set above.
    rex::CallVirtual<void>(g, AddrOf(scene, &S::spritePair), UiSpritePair::kSlotRequestState2);
    const GuestAddr top = AddrOf(scene, &S::topMenu);
    rex::CallVirtual<void>(g, AddrOf(scene, &S::helpTexts), UiTextBoxList::kSlotRemoveLast,
                           ListWidgetGetSelectedValue(g, top));
    // State 16 changes only the request's kind before posting it, so this mode is still set when
    // the flow receives it.
    if (IsSessionModeOne(g)) View(g, scene).request.mode = 1;
    SetPresenceForAssignedPads(g, scene, kPresenceLobby);
    View(g, scene).stateAfterFadeIn = kResumeSession;
  }
  return scene;
}

void S::Destruct(Guest g, GuestAddr scene) {
  View(g, scene).base.base.vtable = rex::ClassTableAddress(g, kScene15Or16Class);
  PlayerSetup& setup = g.ref<PlayerSetup>(GetPlayerSetup(g));
  // The cursors must be read while the menus still exist. The session menu's index doubles as
  // sessionKind: leaving on item 3 stores 3, and a later resume that is abandoned returns to the
  // settings list.
  setup.firstMenuCursor = uint8_t(g.ref<Widget>(AddrOf(scene, &S::topMenu)).selectedIndex & 0xFF);
  setup.sessionKind = uint8_t(g.ref<Widget>(AddrOf(scene, &S::sessionMenu)).selectedIndex & 0xFF);
  lobby::SaveProfileSelection(g, AddrOf(scene, &S::profilePages));
  // Only the exit to the player list changes the presence here; the other exits leave it as it
  // was.
  if (View(g, scene).base.exitCode == kToPlayerList) SetPresenceForAssignedPads(g, scene, -1);

  GraphicsObject::Destruct(g, AddrOf(scene, &S::background));
  SystemFlow::Destruct(g, AddrOf(scene, &S::flow));
  // The test comes before the decrement, so the unsigned counter visits 2, 1 and 0 and then stops.
  for (uint32_t k = kMessagePanels; k-- > 0;) MenuWidgetDestruct(g, MessagePanelAt(scene, k));
  MenuWidgetDestruct(g, AddrOf(scene, &S::nameCheckMessage));
  MenuWidgetDestruct(g, AddrOf(scene, &S::waitMessage));
  SystemDialogView::Destruct(g, AddrOf(scene, &S::profilePages));
  lobby::DestructJoinPanels(g, JoinPanelAt(scene, 0));
  MenuWidgetDestruct(g, AddrOf(scene, &S::settingsMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &S::optionMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &S::sessionMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &S::topMenu));
  UiTextBoxList::Destruct(g, AddrOf(scene, &S::helpTexts));
  UiSpritePair::Destruct(g, AddrOf(scene, &S::spritePair));
  InputListener::Destruct(g, AddrOf(scene, &S::listener));
  Scene::Destruct(g, scene);
}

void S::Update(Guest g, GuestAddr scene) {
  // The states run before the members' updates, so a panel opened or closed by a state is updated
  // in the same frame. A state answering 0 is followed at once by the next one.
  StepUntilDone(rex::SceneLog(), "scene 15/16's states", [&] { return RunState(g, scene) != 0; });
  rex::CallVirtual<void>(g, AddrOf(scene, &S::spritePair), UiSpritePair::kSlotUpdate);
  rex::CallVirtual<void>(g, AddrOf(scene, &S::helpTexts), UiTextBoxList::kSlotUpdateAll);
  for (uint32_t offset : kScene15Or16Widgets) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotUpdate);
  }
  // The session dialogs of states 14 to 16 run in the flow's own update, as in the other lobbies:
  // without it they would never answer.
  rex::CallVirtual<void>(g, AddrOf(scene, &S::flow), SystemFlow::kSlotUpdate);
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &S::timer));
}

// The order is back to front: the background first, the flow last so that its dialogs lie over the
// menus. The pulse advances here, so it moves per drawn frame, not per update.
void S::Draw(Guest g, GuestAddr scene) {
  AdvanceScenePulse(g, GetPlayerSetup(g));
  DrawGraphic(g, AddrOf(scene, &S::background));
  rex::CallVirtual<void>(g, AddrOf(scene, &S::spritePair), UiSpritePair::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(scene, &S::helpTexts), UiTextBoxList::kSlotDraw);
  for (uint32_t offset : kScene15Or16Widgets) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotDraw);
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &S::flow), SystemFlow::kSlotDialogBuilder);
}

}  // namespace qf
