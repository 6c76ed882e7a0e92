// Scene 4's object (its members, construction and teardown), its per-frame update and draw, and
// its state machine: the fade-in with the stage's file requests, the join of a second player and
// the panels' choosing, the optional dialog and confirmation menu, the fade-out and the hand-over.
#include "scenes/fighter_select/fighter_choice.h"

#include <array>
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/drawing/frame_begin.h"
#include "core/files/file_loading.h"
#include "core/files/memory_kinds.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/input/player_slots.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/scene_steps/scene_steps.h"
#include "scenes/stage/stage.h"
#include "ui/panels/dialog_lists.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;

constexpr int32_t kFadeFrames = 8;
constexpr uint32_t kFader = 1;
constexpr uint32_t kPadSlots = 12;
constexpr uint32_t kJoinButton = 0x400000;  // start
constexpr int32_t kPresenceOnePlayer = 3, kPresenceTwoPlayers = 4;
constexpr uint32_t kSoundStart = 1, kSoundDecide = 69, kSoundBack = 333;
constexpr uint32_t kDialogKind = 1;
constexpr uint32_t kPanelBytes = sizeof(ChoicePanel);

// Notes the wanted state and nothing more. The running handler carries on to its return, so code
// after a request still executes in the old state.
void Request(Guest g, GuestAddr scene, int16_t state) {
  g.ref<Scene4>(scene).state.pending = state;
}
GuestAddr Panel(Guest g, GuestAddr scene, uint32_t i) {
  return g.ref<Scene4>(scene).panels[i];
}

// The dialog's parameter by player 1's choice, when one player confirmed alone.
struct DialogParameterRow {
  int32_t choice;
  uint32_t parameter;
};
constexpr auto kDialogParameters = std::to_array<DialogParameterRow>({
    {1, 3},
    {2, 4},
    {3, 5},
    {4, 1},
});
// Choice 0 has no row and so gets 2. So does a first panel that was not allocated, because the
// caller passes it as choice 0. Choice 4 gives 1.
constexpr uint32_t kDialogParameterOtherwise = 2;
uint32_t DialogParameter(int32_t choice) {
  for (const DialogParameterRow& row : kDialogParameters) {
    if (row.choice == choice) return row.parameter;
  }
  return kDialogParameterOtherwise;
}

uint32_t StateStart(Guest g, GuestAddr scene) {
  Request(g, scene, Scene4::kFadeIn);
  return 0;
}

uint32_t FadeInState(Guest g, GuestAddr scene) {
  // Entry work for the first step in this state. Without the test the fade would be restarted and
  // the files requested again on each frame of the wait below.
  if (g.ref<Scene4>(scene).state.changed) {
    ScreenFadeToClear(g, kFadeFrames, kFader);
    // The stage type byte is read as signed, so a stored 0xFF is passed as -1, not 255.
    RequestResourceSetFiles(g, int32_t(int8_t(GameStateView(g).stageType)));
    RequestMusicTrack(g, 0, 0);
  }
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  Request(g, scene, Scene4::kJoinAndChoose);
  return 0;
}

// A start press on a connected pad other than player 1's makes it player 2's; the lowest wins.
bool JoinSecondPlayer(Guest g, GuestAddr scene) {
  const GuestAddr setup = GetPlayerSetup(g);
  const int32_t own = PlayerSetup::GetPad(g, setup, 0);
  for (uint32_t pad = 0; pad < kPadSlots; ++pad) {
    // Player 1's own pad is skipped, so a start press by player 1 cannot also bring in a second
    // player on the same pad.
    if (int32_t(pad) == own || !IsPadConnected(g, pad)) continue;
    // Only pads 0..3 have pad records; no other pad reports a press.
    if (pad >= 4 || !(g.u32(GetPadRecord(g, pad)) & kJoinButton)) continue;
    PlayerSetup::SetPad(g, setup, 1, uint8_t(pad));
    RequestSoundById(g, kSoundStart, 0);
    // The request goes with the true result: the caller returns 0 on it, and the setup state then
    // runs in the same frame.
    Request(g, scene, Scene4::kTwoPlayerSetup);
    return true;
  }
  return false;
}

uint32_t JoinAndChooseState(Guest g, GuestAddr scene) {
  // A join is looked for before the panels are updated and ends this step. The setup state takes
  // the rest of the frame and returns 1, so the panels get their next update one frame later.
  if (g.ref<Scene4>(scene).joinOpen && JoinSecondPlayer(g, scene)) return 0;
  bool backed_out = false, choosing = false;
  for (uint32_t i = 0; i < Scene4::kPanels; ++i) {
    const GuestAddr panel = Panel(g, scene, i);
    if (!panel) continue;
    rex::CallVirtual<void>(g, panel, ChoicePanel::kSlotUpdate);
    const ChoicePanel& p = g.ref<ChoicePanel>(panel);
    if (p.backedOut) backed_out = true;
    // An inactive panel does not hold the scene up. With one player the second panel is not
    // active, so player 1's confirmation alone is enough to go on.
    if (p.active && !p.confirmed) choosing = true;
  }
  Scene4& s = g.ref<Scene4>(scene);
  // Backing out is tested before the confirmations. If one player backs out in the frame in which
  // the other confirms, the exit code is 2 and no dialog is shown.
  if (backed_out) {
    Request(g, scene, Scene4::kFadeOut);
    s.base.exitCode = 2;
    return 0;
  }
  if (choosing) return 1;
  // Set before the dialog is considered. Neither the dialog nor the menu state writes the exit
  // code, so 1 stands whichever way the scene reaches the fade-out.
  s.base.exitCode = 1;
  const bool notice = g.ref<Settings>(GetSettings(g)).slotsMode != 0 ||
                      g.ref<PlayerSetup>(GetPlayerSetup(g)).privateSession != 0;
  // The dialog is for a player who is alone. After a join players is 2, and the scene goes
  // straight to the fade-out even when notice is true.
  if (notice && s.players <= 1) {
    const GuestAddr request = AddrOf(scene, &Scene4::request);
    // The record is reset before its arguments are filled in, so nothing is left from an earlier
    // use. Its kind is still to come: DialogState writes that just before posting.
    ResetStatusRecord18(g, request);
    DialogRequest& r = g.ref<DialogRequest>(request);
    r.argF = 0;
    r.argG = 0;
    r.argH = 1;
    const GuestAddr first = Panel(g, scene, 0);
    r.argI = DialogParameter(first ? int32_t(g.ref<ChoicePanel>(first).choice) : 0);
    Request(g, scene, Scene4::kDialog);
    return 0;
  }
  Request(g, scene, Scene4::kFadeOut);
  return 0;
}

// Sends a panel to its place for two players. A panel that was not allocated is left alone.
void PlacePanel(Guest g, GuestAddr panel, GuestAddr x, int32_t side) {
  if (!panel) return;
  ChoicePanel& p = g.ref<ChoicePanel>(panel);
  p.target.x = g.f32(x);
  p.target.y = g.f32(kChoicePictureY);
  p.side = side;
  // The target and side are in place before the move is requested. The panel's own state machine
  // performs the move when JoinAndChooseState next updates it, so nothing moves yet.
  p.state.pending = ChoicePanel::kMove;
}

void SetPresenceForPair(Guest g) {
  // In a session the users come from the local player table, and a member that is not ready is
  // left out. Otherwise the pads of players 0 and 1 serve as the user numbers.
  if (SessionServiceIsState6(g)) {
    for (uint32_t i = 0; i < 2; ++i) {
      if (SessionServiceMemberReady(g, int32_t(i))) {
        SetPresenceForUser(g, int32_t(GetLocalPlayerUserWord(g, i)), kPresenceTwoPlayers);
      }
    }
    return;
  }
  const GuestAddr setup = GetPlayerSetup(g);
  for (int32_t player = 0; player < 2; ++player) {
    SetPresenceForUser(g, PlayerSetup::GetPad(g, setup, player), kPresenceTwoPlayers);
  }
}

// One frame: both panels move to their places for two players.
uint32_t TwoPlayerSetupState(Guest g, GuestAddr scene) {
  if (g.ref<Scene4>(scene).state.changed) {
    PlacePanel(g, Panel(g, scene, 0), kChoicePlayerOneX, 1);
    const GuestAddr second = Panel(g, scene, 1);
    if (second) {
      // Activation comes before the placement, so the target, side and pending move written by
      // PlacePanel are the ones that stand.
      ChoicePanel::Activate(g, second);
      PlacePanel(g, second, kChoicePlayerTwoX, 2);
    }
    Scene4& s = g.ref<Scene4>(scene);
    // The join closes either way; without the second panel nobody plays beside player 1, so the
    // count stays (and a second start is not taken again every other frame).
    s.joinOpen = 0;
    // The count goes from 1 to 2 here, which is what keeps JoinAndChooseState from raising the
    // one-player dialog later.
    if (second) s.players = rex::ppc::AddW(int32_t(s.players), 1);
    SetPresenceForPair(g);
  }
  Request(g, scene, Scene4::kJoinAndChoose);
  return 1;
}

uint32_t DialogState(Guest g, GuestAddr scene) {
  const GuestAddr flow = AddrOf(scene, &Scene4::flow);
  if (g.ref<Scene4>(scene).state.changed) {
    g.ref<DialogRequest>(AddrOf(scene, &Scene4::request)).kind = kDialogKind;
    // Posted once per entry. Coming back from the confirmation menu is a new entry, so the same
    // request, with the arguments filled in earlier, is posted again.
    SystemFlow::PostDialogRequest(g, flow, AddrOf(scene, &Scene4::request));
  }
  const SystemFlow& f = g.ref<SystemFlow>(flow);
  switch (uint32_t(f.flowResult)) {
    case 1:
      Request(g, scene, Scene4::kFadeOut);
      return 0;
    case 2:
      // Result 2 leads to the confirmation menu when the flow's host failed, and otherwise to the
      // fade-out. Unlike result 1 it ends the frame's stepping, so the next state starts a frame
      // later.
      Request(g, scene, f.flowHostFailed ? Scene4::kConfirmMenu : Scene4::kFadeOut);
      return 1;
    default:
      return 1;
  }
}

uint32_t ConfirmMenuState(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene4::confirmMenu);
  if (g.ref<Scene4>(scene).state.changed) rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
  const Widget& w = g.ref<Widget>(menu);
  // The state that led here is the one to return to. DialogState is what requests this menu, so
  // going back shows the dialog again.
  const int16_t back = g.ref<Scene4>(scene).state.previous;
  if (w.closedByAccept) {
    RequestSoundById(g, kSoundDecide, 0);
    const bool first = w.selectedIndex == 0;
    Widget::ForceState5(g, menu);
    // Item 0 goes on to the fade-out, with exit code 1 still set. A different item acts like the
    // back button, though with the decide sound.
    Request(g, scene, first ? int16_t(Scene4::kFadeOut) : back);
    return 1;
  }
  if (w.closedByBack) {
    RequestSoundById(g, kSoundBack, 0);
    Widget::ForceState5(g, menu);
    Request(g, scene, back);
  }
  return 1;
}

uint32_t FadeOutState(Guest g, GuestAddr scene) {
  if (g.ref<Scene4>(scene).state.changed)
    ScreenFadeToColour(g, kFadeFrames, kFader, 0.0f, 0.0f, 0.0f, 1.0f);
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  Request(g, scene, Scene4::kFinished);
  return 0;
}

// Republished every frame until the framework ends the scene.
uint32_t FinishedState(Guest g, GuestAddr scene) {
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, 2), "scene 4");
  return 1;
}

// The position in this table is the state number, so the rows must follow the order of
// Scene4::State. The assertion below checks the count and would not notice two rows swapped.
constexpr auto kStateHandlers = std::to_array<StateHandler>({
    StateStart,
    FadeInState,
    JoinAndChooseState,
    TwoPlayerSetupState,
    DialogState,
    ConfirmMenuState,
    FadeOutState,
    FinishedState,
});
static_assert(kStateHandlers.size() == size_t(Scene4::kStates));

void SetUpPlayerOneListener(Guest g, GuestAddr scene) {
  const GuestAddr listener = AddrOf(scene, &Scene4::listener);
  InputListener::SetActive(g, listener, 1);
  g.ref<InputListener>(listener).frozenWithGame = 1;
  InputListener::FetchPadState(g, listener);
  InputListener::BindActions(g, listener, 255, 32, 2);
  // The listener is tied to player 1's pad number as it is now. A later change of pad in the
  // player setup is not followed here.
  g.ref<InputListener>(listener).memberIndex = int8_t(PlayerSetup::GetPad(g, GetPlayerSetup(g), 0));
}

}  // namespace

GuestAddr Scene4::Create(Guest g) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene4));
  return scene ? Construct(g, scene) : 0;
}

GuestAddr Scene4::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene4));
  Scene::Construct(g, scene);
  g.ref<Scene4>(scene).base.base.vtable = Scene4::kVTable;
  StateLatchInit(g, AddrOf(scene, &Scene4::state), kStart);
  InputListener::Construct(g, AddrOf(scene, &Scene4::listener));
  SystemFlow::Construct(g, AddrOf(scene, &Scene4::flow));
  InitDialogRequest(g, AddrOf(scene, &Scene4::request));
  const GuestAddr menu = AddrOf(scene, &Scene4::confirmMenu);
  MenuWidget::Construct(g, menu);
  // Set after MenuWidget::Construct, so that the calls through Widget's slots reach FlowPanelG's
  // table.
  g.ref<Widget>(menu).vtable = FlowPanelG::kVTable;
  const GuestAddr background = AddrOf(scene, &Scene4::background);
  GraphicsObjectQuad::Construct(g, background);

  SetPresenceForActiveUser(g, kPresenceOnePlayer);
  GameState& gs = GameStateView(g);
  const ProgressData& progress = ProgressDataView(g);
  // Copied before the panels are built, because the ring of choices reads the unlock bit from
  // GameState. With 0x20000000 set in the first word the ring holds choices 0 to 4, without it 0
  // to 3.
  gs.flagWords[0] = uint32_t(progress.kindBits[0]);
  gs.flagWords[1] = uint32_t(progress.kindBits[1]);
  SetUpPlayerOneListener(g, scene);

  Scene4& s = g.ref<Scene4>(scene);
  s.picturesFile = 0;
  s.panels[0] = 0;
  s.panels[1] = 0;
  StopwatchStart(g);
  // Loaded synchronously and ahead of the panels, which read their pictures from this block.
  g.ref<Scene4>(scene).picturesFile = LoadFileSync(g, kChoicePicturesFileName, 0, kMemoryKindGpu);
  SetUpMenuBackground(g, background);
  StopwatchStop(g);
  InitScenePulseAndScreen(g, GetPlayerSetup(g));
  PanelBuildItemsFromTableC(g, menu);

  for (uint32_t i = 0; i < kPanels; ++i) {
    const GuestAddr panel = crt::OperatorNew(g, kPanelBytes);
    if (panel) ChoicePanel::Construct(g, panel, scene, int32_t(i));
    // A failed allocation is stored as 0, and the loops over the panels skip it. The scene still
    // runs with the other panel.
    g.ref<Scene4>(scene).panels[i] = panel;
  }
  g.ref<Scene4>(scene).players = 1;
  g.ref<Scene4>(scene).joinOpen = 1;
  return scene;
}

void Scene4::Destruct(Guest g, GuestAddr scene) {
  g.ref<Scene4>(scene).base.base.vtable = Scene4::kVTable;
  // The panels go first, while the scene they point to and its picture block still exist.
  // Destroying an active panel is also what commits its player's fighter to GameState.
  for (uint32_t i = 0; i < kPanels; ++i) {
    const GuestAddr panel = Panel(g, scene, i);
    if (!panel) continue;
    ChoicePanel::Destruct(g, panel);
    crt::OperatorDelete(g, panel);
    g.ref<Scene4>(scene).panels[i] = 0;
  }
  DeferFreeGpuBlock(g, AddrOf(scene, &Scene4::picturesFile));
  // The members are taken down in the reverse of the order in which Construct built them, with the
  // Scene base last.
  GraphicsObject::Destruct(g, AddrOf(scene, &Scene4::background));
  MenuWidgetDestruct(g, AddrOf(scene, &Scene4::confirmMenu));
  SystemFlow::Destruct(g, AddrOf(scene, &Scene4::flow));
  InputListener::Destruct(g, AddrOf(scene, &Scene4::listener));
  Scene::Destruct(g, scene);
}

uint32_t Scene4::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &Scene4::state), kStateHandlers);
}

void Scene4::Update(Guest g, GuestAddr scene) {
  // The states run first, so a dialog posted or a menu opened in this frame gets its first update
  // in the same frame.
  StepUntilDone(rex::SceneLog(), "scene 4's state machine",
                [&] { return RunState(g, scene) != 0; });
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene4::confirmMenu), Widget::kSlotUpdate);
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene4::flow), SystemFlow::kSlotUpdate);
}

void Scene4::Draw(Guest g, GuestAddr scene) {
  AdvanceScenePulse(g, GetPlayerSetup(g));
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene4::confirmMenu), Widget::kSlotDraw);
  const GuestAddr background = AddrOf(scene, &Scene4::background);
  // The vertices are brought up to date before the quad is registered for drawing.
  rex::CallVirtual<void>(g, background, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, background);
  for (uint32_t i = 0; i < kPanels; ++i) {
    const GuestAddr panel = Panel(g, scene, i);
    if (panel) rex::CallVirtual<void>(g, panel, ChoicePanel::kSlotDraw);
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene4::flow), SystemFlow::kSlotDialogBuilder);
}

}  // namespace qf
