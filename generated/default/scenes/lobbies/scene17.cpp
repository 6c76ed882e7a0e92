// The lobby scene 17's object: its creator, the members built and set up in member order, the
// lobby position kept between visits and the return from a game started here, the per-frame
// update and draw, and the teardown in reverse order.
#include "scenes/lobbies/scene17.h"

#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/graphics/draw_graphic.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/session/session_layer.h"
#include "core/shared/step_until_done.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/menus/list_builders.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/lobby_lists.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;

constexpr int32_t kPresenceLobby = 2;

Scene17& View(Guest g, GuestAddr scene) {
  return g.ref<Scene17>(scene);
}

// The menus in offset order with the table each keeps over MenuWidget's (0: MenuWidget's own).
struct MenuRow {
  uint32_t offset;
  GuestAddr table;
};
// The position of each row matters as well as its offset: Construct pairs row m with
// kMenuBuilders[m], so row 2, connectMenu, gets BuildGameOptionsMenuItems. The two status panels
// stay last because they have no entry there.
constexpr auto kMenuTables = std::to_array<MenuRow>({
    {offsetof(Scene17, lobbyMenu), SessionSetupMenuLong::kVTable},
    {offsetof(Scene17, entryMenu), 0},
    {offsetof(Scene17, connectMenu), LobbyGameOptionsMenu::kVTable},
    {offsetof(Scene17, leaveConfirmMenu), FlowPanelG::kVTable},
    {offsetof(Scene17, onlineNoticeMenu), FlowPanelG::kVTable},
    {offsetof(Scene17, privilegeNoticeMenu), 0},
    {offsetof(Scene17, privilegeChoiceMenu), FlowPanelG::kVTable},
    {offsetof(Scene17, signInNoticeMenu), 0},
    {offsetof(Scene17, signInChoiceMenu), FlowPanelG::kVTable},
    {offsetof(Scene17, statusPanels) + 0 * sizeof(SlotImagePanel), LobbyStatusPanel::kVTable},
    {offsetof(Scene17, statusPanels) + 1 * sizeof(SlotImagePanel), LobbyStatusPanel::kVTable},
});
// Compares the number of rows only. A menu added to both tables at different positions would still
// pass.
static_assert(kMenuTables.size() == kScene17Menus.size());

// The builders in member order.
using MenuBuilder = void (*)(Guest, GuestAddr);
// Nine entries for the first nine rows of kMenuTables. Rows 9 and 10, the status panels, are
// filled by BuildStatusTable instead.
constexpr auto kMenuBuilders = std::to_array<MenuBuilder>({
    BuildSessionSetupMenuLongItems,
    BuildProgressListItems,
    BuildGameOptionsMenuItems,
    BuildSessionMenuItemsC,
    BuildSessionMenuItemsB,
    PanelBuildItemsFromTableA,
    PanelBuildItemsFromTableD,
    PanelBuildItemsFromTableB,
    PanelBuildItemsFromTableC,
});

// Runs in offset order, which Destruct walks backwards. A member added here that owns something
// needs its matching step there, at the mirrored place.
void ConstructMembers(Guest g, GuestAddr scene) {
  InputListener::Construct(g, AddrOf(scene, &Scene17::input));
  UiSpritePair::Construct(g, AddrOf(scene, &Scene17::spritePair));
  UiTextBoxList::Construct(g, AddrOf(scene, &Scene17::textBoxes));
  for (const MenuRow& m : kMenuTables) {
    MenuWidget::Construct(g, scene + m.offset);
    // Written after the construction so that the menu's own table is the one left in place.
    if (m.table) g.ref<Widget>(scene + m.offset).vtable = m.table;
  }
  SystemFlow::Construct(g, AddrOf(scene, &Scene17::systemFlow));
  InitDialogRequest(g, AddrOf(scene, &Scene17::dialogRequest));
  GraphicsObjectQuad::Construct(g, AddrOf(scene, &Scene17::background));
}

}  // namespace

GuestAddr Scene17::Create(Guest g) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene17));
  return scene ? Construct(g, scene) : 0;
}

GuestAddr Scene17::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene17));
  Scene::Construct(g, scene);
  // Set after the base constructor so that virtual calls on the finished object reach this scene's
  // Draw and Update.
  View(g, scene).base.base.vtable = Scene17::kVTable;
  // The machine begins in state 0, so the first Update runs the resource pack release before the
  // fade-in.
  StateLatchInit(g, AddrOf(scene, &Scene17::latch), kRelease);
  TimedCallbackSlot::Init(g, AddrOf(scene, &Scene17::callbackSlot));
  ConstructMembers(g, scene);
  SetPresenceForActiveUser(g, kPresenceLobby);

  const int32_t pad = ListenToFirstPlayer(g, AddrOf(scene, &Scene17::input), 0xFF);
  // Keeps the low byte only: a pad of -1 would be passed on as 255.
  SetUiPad(g, uint32_t(pad & 0xFF));
  View(g, scene).onlineNoticeShown = 0;

  StopwatchStart(g);
  const GuestAddr background = AddrOf(scene, &Scene17::background);
  SetUpMenuBackground(g, background);
  StopwatchStop(g);
  InitScenePulseAndScreen(g, GetPlayerSetup(g));
  UiTextBoxList::Clear(g, AddrOf(scene, &Scene17::textBoxes));

  // One index serves both tables. The loop stops at the nine builders, not at the eleven menus.
  for (size_t m = 0; m < kMenuBuilders.size(); ++m) {
    kMenuBuilders[m](g, scene + kMenuTables[m].offset);
  }
  for (uint32_t k = 0; k < kStatusPanels; ++k) BuildStatusTable(g, StatusPanelAt(scene, k), k);

  PlayerSetup& setup = g.ref<PlayerSetup>(GetPlayerSetup(g));
  Widget& lobby = g.ref<Widget>(AddrOf(scene, &Scene17::lobbyMenu));
  // The cursor is kept as one byte and widened with its sign, so a stored 0xFF comes back as -1,
  // matching the mask in Destruct.
  lobby.selectedIndex = int32_t(int8_t(setup.lobbyMenuCursor));
  Settings& settings = g.ref<Settings>(GetSettings(g));
  // Set by Destruct when the last visit left for scene 4. If that visit ended on item 1 and the
  // progress data has a stage type, the highlight moves to item 0, which continues the run; a
  // cursor of 3 stays at 3. The flag is cleared either way, so it acts on one return only.
  if (settings.lobbyGameStarted != 0) {
    if (setup.lobbyMenuCursor == 1 && ProgressDataView(g).tail.stageType != 0) {
      lobby.selectedIndex = 0;
    }
    settings.lobbyGameStarted = 0;
  }
  // RunFadeIn reads this as its destination, so it must be set before the state machine reaches
  // state 1.
  View(g, scene).stateAfterFadeIn = kLobbyMenu;
  ShutdownOnlineSession(g);
  return scene;
}

void Scene17::Destruct(Guest g, GuestAddr scene) {
  // Puts this class's table back first, so that virtual calls made during the teardown resolve to
  // this class.
  View(g, scene).base.base.vtable = Scene17::kVTable;
  // Must come before the menus are destructed, since the highlight is read from the lobby menu
  // itself. A selection of -1 is stored as 0xFF.
  g.ref<PlayerSetup>(GetPlayerSetup(g)).lobbyMenuCursor =
      uint8_t(g.ref<Widget>(AddrOf(scene, &Scene17::lobbyMenu)).selectedIndex & 0xFF);
  // Read while the base is still alive. The next Construct uses the flag to place the highlight.
  if (View(g, scene).base.exitCode == kToScene4) {
    g.ref<Settings>(GetSettings(g)).lobbyGameStarted = 1;
  }
  GraphicsObject::Destruct(g, AddrOf(scene, &Scene17::background));
  SystemFlow::Destruct(g, AddrOf(scene, &Scene17::systemFlow));
  // The index is unsigned, so the test comes before the decrement: the body sees 10 down to 0 and
  // the loop ends without wrapping.
  for (size_t m = kMenuTables.size(); m-- > 0;)
    MenuWidgetDestruct(g, scene + kMenuTables[m].offset);
  UiTextBoxList::Destruct(g, AddrOf(scene, &Scene17::textBoxes));
  UiSpritePair::Destruct(g, AddrOf(scene, &Scene17::spritePair));
  InputListener::Destruct(g, AddrOf(scene, &Scene17::input));
  Scene::Destruct(g, scene);
}

void Scene17::Update(Guest g, GuestAddr scene) {
  // A handler that answers 0 has requested another state, which then runs in this same frame. The
  // members are updated afterwards, so a menu opened by a handler gets its first update without
  // waiting a frame.
  StepUntilDone(rex::SceneLog(), "scene 17's states", [&] { return RunState(g, scene) != 0; });
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene17::spritePair), UiSpritePair::kSlotUpdate);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene17::textBoxes), UiTextBoxList::kSlotUpdateAll);
  for (const uint32_t offset : kScene17Menus) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotUpdate);
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene17::systemFlow), SystemFlow::kSlotUpdate);
  // Once a frame (the pause of state 12 lasts its twelve frames).
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene17::callbackSlot));
}

// Draws from back to front: the background first, then the sprites, the texts and the menus, with
// the system flow's dialog last so that it covers them. The pulse advances here and not in Update,
// so it moves once per draw.
void Scene17::Draw(Guest g, GuestAddr scene) {
  AdvanceScenePulse(g, GetPlayerSetup(g));
  DrawGraphic(g, AddrOf(scene, &Scene17::background));
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene17::spritePair), UiSpritePair::kSlotDraw);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene17::textBoxes), UiTextBoxList::kSlotDraw);
  for (const uint32_t offset : kScene17Menus) {
    rex::CallVirtual<void>(g, scene + offset, Widget::kSlotDraw);
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene17::systemFlow), SystemFlow::kSlotDialogBuilder);
}

}  // namespace qf
