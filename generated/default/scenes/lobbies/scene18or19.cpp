// The lobby scene's object: its creator, the members built and set up in member order, the saved
// profile page pulled into the pages in use, the session request of a scene made with a session
// service, the per-frame update and draw, and the teardown in reverse order.
#include "scenes/lobbies/scene18or19.h"

#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/flow/session_upkeep.h"
#include "core/graphics/draw_graphic.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/shared/step_until_done.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/text/text_object.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/menus/list_builders.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/message_panel.h"
#include "ui/panels/online_info_panel.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;

// Builds, runs and tears down one large object in guest memory, with its menus and panels embedded
// at fixed offsets. Create allocates it and Construct fills it in stages: construct every member,
// load items and saved choices, then pick the state that follows the fade-in. Each frame Update
// lets the state machine settle before the members advance, and Draw goes through the same widget
// table. The top menu cursor and profile selection outlive the scene because Destruct writes them
// back before it takes the members apart.
constexpr int32_t kPresenceLobby = 6, kPresenceSession = 5;
constexpr int32_t kPresenceLeftForPlay = 7, kPresenceLeftForSession = 8;
constexpr uint32_t kProfileSourceMode = 2;

Scene18Or19& View(Guest g, GuestAddr scene) {
  return g.ref<Scene18Or19>(scene);
}

// The table is stored after the base construction, so the given class's methods are the ones in
// effect once this returns.
void MenuWith(Guest g, GuestAddr menu, GuestAddr table) {
  MenuWidget::Construct(g, menu);
  g.ref<Widget>(menu).vtable = table;
}

// Nothing here fills in items; that waits for SetUpMembers, when every member exists. Destruct
// undoes this list backwards, so a member added here needs its counterpart at the mirrored place
// there.
void ConstructMembers(Guest g, GuestAddr scene) {
  InputListener::Construct(g, AddrOf(scene, &Scene18Or19::listener));
  UiSpritePair::Construct(g, AddrOf(scene, &Scene18Or19::spritePair));
  UiTextBoxList::Construct(g, AddrOf(scene, &Scene18Or19::helpTexts));
  MenuWidget::Construct(g, AddrOf(scene, &Scene18Or19::topMenu));
  MenuWith(g, AddrOf(scene, &Scene18Or19::secondMenu), SessionSetupMenu::kVTable);
  MenuWidget::Construct(g, AddrOf(scene, &Scene18Or19::progressMenu));
  MenuWith(g, AddrOf(scene, &Scene18Or19::sessionMenu), PlainMenu::kVTable);
  MenuWith(g, AddrOf(scene, &Scene18Or19::playerMenu), PlayerCountMenu::kVTable);
  lobby::ConstructJoinPanels(g, Scene18Or19::JoinPanelAt(scene, 0));
  SystemDialogView::Construct(g, AddrOf(scene, &Scene18Or19::profilePages));
  // The member's declared type does not tell its behaviour: messageMenu is a plain MenuWidget in
  // the struct, yet virtual calls on it go through FlowPanelG's table. The session menu and the
  // status panels are likewise given a table other than their declared type's.
  MenuWith(g, AddrOf(scene, &Scene18Or19::messageMenu), FlowPanelG::kVTable);
  MenuWith(g, AddrOf(scene, &Scene18Or19::waitMessage), WaitingList::kVTable);
  MenuWidget::Construct(g, AddrOf(scene, &Scene18Or19::nameCheckMessage));
  for (uint32_t k = 0; k < Scene18Or19::kMessagePanels; ++k) {
    MenuWidget::Construct(g, Scene18Or19::MessagePanelAt(scene, k));
  }
  for (uint32_t k = 0; k < Scene18Or19::kStatusPanels; ++k) {
    MenuWith(g, Scene18Or19::StatusPanelAt(scene, k), LobbyStatusPanel::kVTable);
  }
  SystemFlow::Construct(g, AddrOf(scene, &Scene18Or19::flow));
  InitDialogRequest(g, AddrOf(scene, &Scene18Or19::request));
  GraphicsObjectQuad::Construct(g, AddrOf(scene, &Scene18Or19::background));
}

// The builders of states 12 to 15's panels, in panel order.
using PanelBuilder = void (*)(Guest, GuestAddr);
// Index k serves state 12 + k, so the order is fixed by the state numbers: k = 2 is state 14 and
// gets table B.
constexpr auto kMessagePanelBuilders = std::to_array<PanelBuilder>({
    PanelBuildItemsFromTableA,  // 12: multiplayer privilege missing
    PanelBuildItemsFromTableE,  // 13: content privileges missing
    PanelBuildItemsFromTableB,  // 14: not signed in
    PanelBuildItemsFromTableI,  // 15: session not ready
});
// The array's size comes from its initialiser, so a panel added without a builder stops the build
// instead of letting the set-up loop read past the end.
static_assert(kMessagePanelBuilders.size() == Scene18Or19::kMessagePanels);

void SetUpMembers(Guest g, GuestAddr scene) {
  UiTextBoxList::Clear(g, AddrOf(scene, &Scene18Or19::helpTexts));
  BuildLobbyMenuItems(g, AddrOf(scene, &Scene18Or19::topMenu));
  BuildSessionSetupMenuItems(g, AddrOf(scene, &Scene18Or19::secondMenu));
  BuildProgressListItems(g, AddrOf(scene, &Scene18Or19::progressMenu));
  BuildSessionMenuItemsA(g, AddrOf(scene, &Scene18Or19::sessionMenu));
  BuildPlayerCountMenuItems(g, AddrOf(scene, &Scene18Or19::playerMenu));
  lobby::SetUpJoinPanels(g, Scene18Or19::JoinPanelAt(scene, 0));
  BuildMenuPanelLayout(g, AddrOf(scene, &Scene18Or19::profilePages), kProfileSourceMode);
  BuildSessionMenuItemsC(g, AddrOf(scene, &Scene18Or19::messageMenu));
  WaitingPanelSetUp(g, AddrOf(scene, &Scene18Or19::waitMessage));
  BuildOnlineInfoPanelItems(g, AddrOf(scene, &Scene18Or19::nameCheckMessage));
  for (uint32_t k = 0; k < Scene18Or19::kMessagePanels; ++k) {
    kMessagePanelBuilders[k](g, Scene18Or19::MessagePanelAt(scene, k));
  }
  for (uint32_t k = 0; k < Scene18Or19::kStatusPanels; ++k) {
    // k goes in as the side, so the two panels get tables 0 and 1.
    BuildStatusTable(g, Scene18Or19::StatusPanelAt(scene, k), k);
  }
}

}  // namespace

// A slot without a controller reports -1 and is skipped. With pads 2, -1, 0, -1 in slots 0 to 3,
// users 2 and 0 get the same index, in that order.
void Scene18Or19::SetPresenceForAssignedPads(Guest g, GuestAddr, int32_t index) {
  const GuestAddr setup = GetPlayerSetup(g);
  for (int32_t slot = 0; slot < int32_t(kPads); ++slot) {
    const int32_t pad = PlayerSetup::GetPad(g, setup, slot);
    if (pad != -1) SetPresenceForUser(g, pad, index);
  }
}

GuestAddr Scene18Or19::Create(Guest g, uint32_t is19) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene18Or19));
  return scene ? Construct(g, scene, is19) : 0;
}

// The zero fill has to come first, since it would wipe anything built earlier. The base comes
// next, then this class's table, then the members.
GuestAddr Scene18Or19::Construct(Guest g, GuestAddr scene, uint32_t is19) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene18Or19));
  Scene::Construct(g, scene);
  View(g, scene).base.base.vtable = Scene18Or19::kVTable;
  // The machine starts in state 0, so the resource pack is released before the fade-in state runs.
  StateLatchInit(g, AddrOf(scene, &Scene18Or19::state), kRelease);
  StateLatchInit(g, AddrOf(scene, &Scene18Or19::spareState), 0);
  TimedCallbackSlot::Init(g, AddrOf(scene, &Scene18Or19::timer));
  ConstructMembers(g, scene);
  SetPresenceForActiveUser(g, kPresenceLobby);

  const int32_t pad = ListenToFirstPlayer(g, AddrOf(scene, &Scene18Or19::listener), 0xFF);
  // Only the low byte is passed on, so a pad of -1 would arrive as 255.
  SetUiPad(g, uint32_t(pad & 0xFF));

  Scene18Or19& s = View(g, scene);
  s.stateAfterJoin = 0;
  s.stateAfterCheck = 0;
  s.clearedWord = 0;
  s.stateAfterFadeIn = 0;
  for (auto& unit : s.keyboardText) unit = 0;

  StopwatchStart(g);
  const GuestAddr background = AddrOf(scene, &Scene18Or19::background);
  SetUpMenuBackground(g, background);
  StopwatchStop(g);
  InitScenePulseAndScreen(g, GetPlayerSetup(g));
  // Done before SetUpMembers, so the saved page is in range by the time the profile page set is
  // built.
  lobby::ClampSavedProfilePage(g);

  SetUpMembers(g, scene);
  // The cursor is saved as one byte and widened with its sign: 2 comes back as 2, and 0xFF as -1,
  // matching the masking in Destruct. It is applied after the menu has its items.
  g.ref<Widget>(AddrOf(scene, &Scene18Or19::topMenu)).selectedIndex =
      int32_t(int8_t(g.ref<PlayerSetup>(GetPlayerSetup(g)).lobbyTopMenuCursor));
  PrepareFlowForSession(g, AddrOf(scene, &Scene18Or19::flow));
  // The default way on from the fade-in; the session branch below replaces it with state 19.
  View(g, scene).stateAfterFadeIn = kTopMenu;

  if (SessionServiceExists(g)) {
    const GuestAddr request = AddrOf(scene, &Scene18Or19::request);
    InitDialogRequestKind0Arg1(g, request);
    DialogRequest& r = g.ref<DialogRequest>(request);
    // Set after the request's initialiser so that it is not overwritten. It is 1 for scene 19 and
    // 0 for scene 18.
    r.argD = uint8_t(is19);
    r.argE = 1;
    // In other session modes the request keeps the mode its initialiser left.
    if (IsSessionModeOne(g)) r.mode = 1;
    rex::CallVirtual<void>(g, AddrOf(scene, &Scene18Or19::spritePair),
                           UiSpritePair::kSlotRequestState2);
    // Replaces the lobby presence set earlier, and covers every assigned controller instead of the
    // active user alone.
    SetPresenceForAssignedPads(g, scene, kPresenceSession);
    View(g, scene).stateAfterFadeIn = kSessionFlow0;
  }
  SystemSwitches& switches = g.ref<SystemSwitches>(GetSystemSwitches(g));
  // Cleared on both paths, with or without a session service.
  switches.stageOverride = 0;
  switches.byte20 = 0;
  return scene;
}

// The cursor and the profile selection are read out of members, so both saves must stay ahead of
// the teardown.
void Scene18Or19::Destruct(Guest g, GuestAddr scene) {
  View(g, scene).base.base.vtable = Scene18Or19::kVTable;
  g.ref<PlayerSetup>(GetPlayerSetup(g)).lobbyTopMenuCursor =
      uint8_t(g.ref<Widget>(AddrOf(scene, &Scene18Or19::topMenu)).selectedIndex & 0xFF);
  lobby::SaveProfileSelection(g, AddrOf(scene, &Scene18Or19::profilePages));
  // Only exit code 5 changes the presence: to 8 when the session service is in state 6, otherwise
  // to 7. Other exits leave it as it was.
  if (View(g, scene).base.exitCode == kToScene7) {
    SetPresenceForActiveUser(
        g, SessionServiceIsState6(g) ? kPresenceLeftForSession : kPresenceLeftForPlay);
  }

  GraphicsObject::Destruct(g, AddrOf(scene, &Scene18Or19::background));
  SystemFlow::Destruct(g, AddrOf(scene, &Scene18Or19::flow));
  // The test compares before it decrements, so the unsigned counter visits 1, then 0, and stops
  // without using a wrapped index.
  for (uint32_t k = kStatusPanels; k-- > 0;) MenuWidgetDestruct(g, StatusPanelAt(scene, k));
  for (uint32_t k = kMessagePanels; k-- > 0;) MenuWidgetDestruct(g, MessagePanelAt(scene, k));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::nameCheckMessage));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::waitMessage));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::messageMenu));
  SystemDialogView::Destruct(g, AddrOf(scene, &Scene18Or19::profilePages));
  lobby::DestructJoinPanels(g, JoinPanelAt(scene, 0));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::playerMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::sessionMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::progressMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::secondMenu));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene18Or19::topMenu));
  UiTextBoxList::Destruct(g, AddrOf(scene, &Scene18Or19::helpTexts));
  UiSpritePair::Destruct(g, AddrOf(scene, &Scene18Or19::spritePair));
  InputListener::Destruct(g, AddrOf(scene, &Scene18Or19::listener));
  Scene::Destruct(g, scene);
}

void Scene18Or19::Update(Guest g, GuestAddr scene) {
  // A state that requests another returns 0 and the new one runs within the same frame. The
  // members below are therefore updated after the last state change, not between changes.
  StepUntilDone(rex::SceneLog(), "scene 18/19's states", [&] { return RunState(g, scene) != 0; });
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene18Or19::spritePair), UiSpritePair::kSlotUpdate);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene18Or19::helpTexts), UiTextBoxList::kSlotUpdateAll);
  for (uint32_t offset : kScene18Or19Widgets) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotUpdate);
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene18Or19::flow), SystemFlow::kSlotUpdate);
  // Runs last, so a callback finds all members already updated for this frame.
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene18Or19::timer));
}

void Scene18Or19::Draw(Guest g, GuestAddr scene) {
  // The pulse moves on with each draw, not with each update.
  AdvanceScenePulse(g, GetPlayerSetup(g));
  DrawGraphic(g, AddrOf(scene, &Scene18Or19::background));
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene18Or19::spritePair), UiSpritePair::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene18Or19::helpTexts), UiTextBoxList::kSlotDraw);
  // The state is not tested here, so closed menus are called as well and what they show is up to
  // each widget's own draw method.
  for (uint32_t offset : kScene18Or19Widgets) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotDraw);
  }
  // The flow's drawing goes through its dialog builder slot, after all the scene's own widgets.
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene18Or19::flow), SystemFlow::kSlotDialogBuilder);
}

}  // namespace qf
