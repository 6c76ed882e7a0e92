// Scene 7's object (members, construction, teardown with the panels' commit of the players'
// choices), its per-frame update with the session check, its state machine with the short states
// in full, and the rules page.
#include "scenes/fighter_select/fighter_selection.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/drawing/fader.h"
#include "core/drawing/frame_begin.h"
#include "core/files/async_file_loader.h"
#include "core/files/unpack_workers.h"
#include "core/image_constants.h"
#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_queries.h"
#include "core/session/session_service.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/system/system_dialogs.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/stage/stage.h"
#include "ui/panels/message_boxes.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/widgets/widget.h"
#include "world/fighter_services/world_random.h"

namespace qf {

namespace {

using rex::AddrOf;

// Runs a fighter selection scene: it prepares the match's rules, takes the players through
// selection and start, and on teardown stores what they chose. Scene7::Update checks the session,
// steps a table of state handlers until one returns 1, then updates the menus, countdowns, panels,
// cells and banner. Handlers switch states through state.pending and do entry work when
// state.changed is set. The game mode and the session decide the number of panels, whether the
// rules page is shown and which record holds a slot's choices. The results reach GameState in the
// panels' destructors, so they must run before the match reads it.
constexpr int32_t kFadeFrames = 8;
constexpr uint32_t kFader = 1;
constexpr uint32_t kStartButton = 0x400000, kBackButtons = 0x802000;
constexpr uint32_t kStartSound = 1, kDecideSound = 69, kBackSound = 333;
constexpr int32_t kMusicTrack = 15;
constexpr int32_t kAnimationFrames = 12, kSessionStartFrames = 1800;
// One past the last arena number. Arenas run from 0 to 21, so the option value 22 is free to ask
// for a random one.
constexpr uint8_t kRandomArena = 22;
constexpr uint8_t kArenaOfMode3 = 8;
constexpr uint32_t kArenas = 22;
constexpr uint32_t kRulesPreset = 7;

void Request(Guest g, GuestAddr scene, int16_t state) {
  g.ref<Scene7>(scene).state.pending = state;
}
// Goes to the following index of kStateHandlers, for example from the fade-out at 12 to the
// finished state at 13. Callers depend on the order of the table's rows. The 0 returned makes the
// new state run in the same frame.
uint32_t Next(Guest g, GuestAddr scene) {
  Request(g, scene, int16_t(g.ref<Scene7>(scene).state.current + 1));
  return 0;
}
uint8_t GameMode(Guest g) {
  return GameStateView(g).gameMode;
}
GuestAddr Listener(GuestAddr scene, uint32_t i) {
  return AddrOf(scene, &Scene7::listeners) + uint32_t(sizeof(InputListener)) * i;
}
GuestAddr Quad(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene7::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * k;
}
GuestAddr ProfilePages(GuestAddr scene) {
  return AddrOf(scene, &Scene7::profilePages);
}
GuestAddr OptionsMenu(GuestAddr scene) {
  return AddrOf(scene, &Scene7::optionsMenu);
}
GuestAddr MatchProfile(Guest g) {
  return AddrOf(GetGameState(g), &GameState::profile);
}

// The session's slot-22 value is 12: the match's profile comes whole from the flow's record.
bool SessionProfileIsCustom(Guest g) {
  rex::GuestStackFrame frame(g, 4);
  g.set_u32(frame.addr(), 0);
  return SessionServiceGetSlot22Value(g, frame.addr()) && g.u32(frame.addr()) == 12;
}

// Every panel to its idle state, as the rules page and the outro do.
void QuietPanels(Guest g, GuestAddr scene) {
  for (uint32_t i = 0; i < Scene7::kSlots; ++i) {
    const GuestAddr panel = g.ref<Scene7>(scene).panels[i];
    if (panel) SelectionPanel::RequestState(g, panel, SelectionPanel::kIdle);
  }
}

// Takes the marker's three quads down from last to first.
void DestroyMarker(Guest g, GuestAddr marker) {
  for (uint32_t q = 3; q-- > 0;) {
    GraphicsObject::Destruct(
        g, AddrOf(marker, &CursorMarker::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * q);
  }
}
void DestroyMarkers(Guest g, GuestAddr first, uint32_t count) {
  for (uint32_t k = count; k-- > 0;) DestroyMarker(g, first + uint32_t(sizeof(CursorMarker)) * k);
}

uint32_t ResolveArenaState(Guest g, GuestAddr scene) {
  // Raises the loader's cancel flag on entry and then waits, a frame at a time, for flag A. The
  // flag is lowered again before the scene moves on, as the later states load files.
  if (g.ref<Scene7>(scene).state.changed) FileLoaderSetCancel(g, 1);
  if (!FileLoaderGetFlagA(g)) return 1;
  GameState& gs = GameStateView(g);
  if (GameMode(g) == 3) {
    gs.arenaNumber = kArenaOfMode3;
  } else if (g.u8(GetArenaOptionByte(g)) == kRandomArena) {
    const int32_t arena = RandomBelow(g, int32_t(kArenas));
    GameStateView(g).arenaNumber = uint8_t(arena);
  }
  FileLoaderSetCancel(g, 0);
  return Next(g, scene);
}

uint32_t FadeInState(Guest g, GuestAddr scene) {
  if (g.ref<Scene7>(scene).state.changed) {
    ScreenFadeToClear(g, kFadeFrames, kFader);
    RequestMusicTrack(g, kMusicTrack, 0);
  }
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  // Construct has chosen the target: the rules page, or the selection directly in game mode 3 and
  // in a session.
  Request(g, scene, g.ref<Scene7>(scene).stateAfterFadeIn);
  return 0;
}

uint32_t IntroState(Guest g, GuestAddr scene) {
  Scene7& s = g.ref<Scene7>(scene);
  if (s.state.changed) {
    rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::spritePair), UiSpritePair::kSlotRequestState3);
    g.ref<Scene7>(scene).countdownA.count = kAnimationFrames;
    g.ref<Scene7>(scene).countdownA.total = kAnimationFrames;
  }
  // Waits out the sprite pair's animation. Scene7::Update invokes countdownA after the state
  // machine, so the 12 set on entry is first worked on in that same frame.
  if (g.ref<Scene7>(scene).countdownA.count <= 0) Request(g, scene, Scene7::kSelectFighters);
  return 1;
}

uint32_t AllReadyState(Guest g, GuestAddr scene) {
  if (g.ref<Scene7>(scene).state.changed) {
    g.ref<Scene7>(scene).phase = 3;
    const GuestAddr banner = g.ref<Scene7>(scene).banner;
    if (banner) {
      ReadyBanner& b = g.ref<ReadyBanner>(banner);
      b.state.pending = 1;
      b.state.first = 1;
      b.shown = 1;
    }
    g.ref<Scene7>(scene).countdownB.count = kSessionStartFrames;
    g.ref<Scene7>(scene).countdownB.total = kSessionStartFrames;
    // The entry frame ends here without reading buttons, so a press that belongs to the selection
    // is not taken as a start or a step back.
    return 1;
  }
  const uint32_t pressed = Scene7::GetControllingPlayerPressed(g, scene);
  const bool session = SessionServiceIsState6(g) != 0;
  // The controlling player's start button begins the match. In a session the 1800-frame countdown
  // does so too, which keeps one idle player from holding up the rest. Outside a session the
  // countdown is set but has no effect.
  if ((pressed & kStartButton) || (session && g.ref<Scene7>(scene).countdownB.count <= 0)) {
    RequestSoundById(g, kStartSound, 0);
    g.ref<Scene7>(scene).base.exitCode = Scene7::kResultStart;
    Request(g, scene, Scene7::kFadeOut);
    return 0;
  }
  // Going back is not offered in a session. Start is tested first, so pressing both in one frame
  // starts the match.
  if (!session && (pressed & kBackButtons)) {
    RequestSoundById(g, kBackSound, 0);
    Request(g, scene, Scene7::kSelectFighters);
  }
  return 1;
}

uint32_t OutroState(Guest g, GuestAddr scene) {
  if (g.ref<Scene7>(scene).state.changed) {
    g.ref<Scene7>(scene).phase = 0;
    rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::spritePair), UiSpritePair::kSlotRequestState2);
    // The counterpart of the intro: the panels go idle while the sprite pair plays its other
    // animation, and after 12 frames the profile page opens in the same step.
    QuietPanels(g, scene);
    g.ref<Scene7>(scene).countdownA.count = kAnimationFrames;
    g.ref<Scene7>(scene).countdownA.total = kAnimationFrames;
  }
  if (g.ref<Scene7>(scene).countdownA.count > 0) return 1;
  Request(g, scene, Scene7::kProfilePage);
  return 0;
}

uint32_t ProfilePageState(Guest g, GuestAddr scene) {
  const GuestAddr pages = ProfilePages(scene);
  if (g.ref<Scene7>(scene).state.changed) {
    // The page object is shared with the rules page, for which the constructor built layout 1.
    // Layout 3 is therefore built on each entry, before the widget is opened.
    BuildMenuPanelLayout(g, pages, 3);
    Widget::RequestState3(g, pages);
    Widget::SetInputEnabled(g, pages, 1);
  }
  // Back is the one way out that this state looks at. The scene then replays the intro and returns
  // to the selection.
  if (!g.ref<Widget>(pages).closedByBack) return 1;
  RequestSoundById(g, kBackSound, 0);
  Request(g, scene, Scene7::kIntro);
  return 0;
}

uint32_t FadeOutState(Guest g, GuestAddr scene) {
  if (g.ref<Scene7>(scene).state.changed) {
    const float low = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, kFadeFrames, kFader, low, low, low, g.f32(addr::kCoordHigh));
    // Done once on entry, so the player slots are up to date before the scene finishes.
    if (SessionServiceIsState6(g)) RefreshSessionPlayerSlots(g);
  }
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  return Next(g, scene);
}

// Republished every frame until the framework ends the scene.
uint32_t FinishedState(Guest g, GuestAddr scene) {
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, Scene7::kResultStart),
                            "scene 7");
  return 1;
}

// The position is the state number, so the rows must follow the order of Scene7's states. Next
// relies on neighbouring rows as well. The assertion below compares counts and cannot notice rows
// in the wrong order.
constexpr auto kStateHandlers = std::to_array<StateHandler>({
    ResolveArenaState,
    AdvanceSceneStateWhenWorkersIdle,
    Scene7::LoadAndBuildState,
    AdvanceSceneStepUnlessSessionWait,
    FadeInState,
    Scene7::RulesPageState,
    IntroState,
    Scene7::SelectFightersState,
    Scene7::SecondSelectionState,
    AllReadyState,
    OutroState,
    ProfilePageState,
    FadeOutState,
    FinishedState,
});
static_assert(kStateHandlers.size() == size_t(Scene7::kStates));

// The rules page's five settings of game mode 2, folded into the match's profile in this order.
struct RulesSettingRow {
  uint32_t setting;  // index into Settings +102..+106
  enum Target { kByte31Bit, kByte4, kWord32Bit } target;
  uint32_t bit;
};
// Settings 0 and 2 are bits of the flag byte, setting 1 replaces the rate byte, and settings 3 and
// 4 are bits of the flag word.
constexpr auto kRulesSettings = std::to_array<RulesSettingRow>({
    {0, RulesSettingRow::kByte31Bit, 0x02},
    {1, RulesSettingRow::kByte4, 0},
    {2, RulesSettingRow::kByte31Bit, 0x04},
    {3, RulesSettingRow::kWord32Bit, 0x0001},
    {4, RulesSettingRow::kWord32Bit, 0x0002},
});
static_assert(kRulesSettings.size() == PlayerListOptionsMenu::kValueRows);

void ApplyRulesSettings(Guest g) {
  ProfileRecord& profile = g.ref<ProfileRecord>(MatchProfile(g));
  for (const RulesSettingRow& row : kRulesSettings) {
    const uint8_t value = g.ref<Settings>(GetSettings(g)).playerListOptions[row.setting];
    switch (row.target) {
      case RulesSettingRow::kByte4:
        profile.rate = value;
        break;
      case RulesSettingRow::kByte31Bit:
        // A nonzero setting sets its bit and 0 clears it, with the other bits kept. With flags
        // 0x05, setting 0 at 1 gives 0x07, and setting 2 at 0 then gives 0x03.
        profile.flags = uint8_t(value ? profile.flags | row.bit : profile.flags & ~row.bit);
        break;
      case RulesSettingRow::kWord32Bit: {
        const uint16_t w = profile.flagWord;
        profile.flagWord = uint16_t(value ? w | row.bit : w & ~row.bit);
        break;
      }
    }
  }
}

// Session lost: the warning is shown (retried each frame until it is), then the fade-out.
void CheckSession(Guest g, GuestAddr scene) {
  const int16_t state = g.ref<Scene7>(scene).state.current;
  // The states before the session wait are not watched. Once the fade-out has begun the check
  // stops too, so the notice is not raised a second time while the scene leaves.
  if (state < Scene7::kSessionWait || state == Scene7::kFadeOut || state == Scene7::kFinished) {
    return;
  }
  const uint32_t lost_state = SessionServiceQuery26State(g);
  bool lost = lost_state != 0 || IsSyncFailed(g) != 0;
  if (!lost && SessionServiceExists(g)) {
    const int32_t s = SessionServiceGetState(g);
    // The service's own state counts when the service exists, and the values 3 and 0 mean the
    // session is gone. The two queries above can report a loss without it.
    lost = s == 3 || s == 0;
  }
  if (!lost) return;
  g.ref<Scene7>(scene).base.exitCode = Scene7::kResultSessionLost;
  // The cause picks the message: a nonzero lost_state gives the connection warning, a failed sync
  // or a bad service state gives the session notice.
  const uint32_t shown =
      lost_state ? CheckOnlineConnectionAndWarn(g, 0) : ShowSessionNoticeMessageBox(g);
  // Until the message is up nothing but the exit code has changed, so the next frame can repeat
  // the whole check. The membership is reset and sessionLost set after that, once.
  if (!shown) return;
  Request(g, scene, Scene7::kFadeOut);
  if (SessionServiceIsState6(g)) ResetSessionMembership(g);
  ResetSessionMembershipAndResume(g);
  g.ref<PlayerSetup>(GetPlayerSetup(g)).sessionLost = 1;
}

void ConstructMembers(Guest g, GuestAddr scene) {
  for (auto timer : {&Scene7::countdownA, &Scene7::countdownB}) {
    TimedCallbackSlot& t = g.ref<TimedCallbackSlot>(AddrOf(scene, timer));
    // The countdowns start on the default callback table with a count of 0, so Update can invoke
    // them before a state has set them.
    t.table = addr::kDefaultCallbackTable;
    t.count = 0;
    t.total = 0;
    t.floor = 0;
  }
  for (uint32_t i = 0; i < Scene7::kSlots; ++i) InputListener::Construct(g, Listener(scene, i));
  UiSpritePair::Construct(g, AddrOf(scene, &Scene7::spritePair));
  SystemDialogView::Construct(g, ProfilePages(scene));
  MenuWidget::Construct(g, OptionsMenu(scene));
  // Set after MenuWidget::Construct, so that the widget calls reach the options menu's own table.
  g.ref<Widget>(OptionsMenu(scene)).vtable = PlayerListOptionsMenu::kVTable;
  TextObjectConstruct(g, AddrOf(scene, &Scene7::captionA));
  TextObjectConstruct(g, AddrOf(scene, &Scene7::captionB));
  for (uint32_t k = 0; k < Scene7::kQuads; ++k) GraphicsObjectQuad::Construct(g, Quad(scene, k));
}

}  // namespace

GuestAddr GetArenaOptionByte(Guest g) {
  // Returns an address, not the value, so the caller reads the byte that applies now. A session
  // uses the option in the player setup, otherwise the player's own settings are used.
  return SessionServiceIsState6(g) ? AddrOf(GetPlayerSetup(g), &PlayerSetup::arenaOption)
                                   : AddrOf(GetSettings(g), &Settings::arenaOption);
}

GuestAddr GetSlotChoiceRecord(Guest g, GuestAddr, int32_t slot) {
  // The slot is not checked here and must lie within the chosen table. SelectionPanel::Destruct
  // tests for 0 to 11 before it calls.
  const uint32_t offset = uint32_t(sizeof(SlotEntry)) * uint32_t(slot);
  // A session takes precedence over the game mode, so the choices made in one go to the player
  // setup and leave the saved settings alone.
  if (SessionServiceIsState6(g)) {
    return AddrOf(GetPlayerSetup(g), &PlayerSetup::slotChoices) + offset;
  }
  const GuestAddr settings = GetSettings(g);
  switch (GameMode(g)) {
    case 2:
      return AddrOf(settings, &Settings::mode2Choices) + offset;
    case 3:
      return AddrOf(settings, &Settings::mode3Choice) + offset;
    default:
      return AddrOf(settings, &Settings::slots) + offset;
  }
}

GuestAddr Scene7::Create(Guest g) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene7));
  return scene ? Construct(g, scene) : 0;
}

GuestAddr Scene7::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene7));
  Scene::Construct(g, scene);
  g.ref<Scene7>(scene).base.base.vtable = Scene7::kVTable;
  StateLatchInit(g, AddrOf(scene, &Scene7::state), kResolveArena);
  ConstructMembers(g, scene);
  const GuestAddr setup = GetPlayerSetup(g);
  // Paired with RestorePads in Destruct, so pad assignments changed during this scene do not
  // outlive it.
  PlayerSetup::SavePads(g, setup);
  for (uint32_t i = 0; i < kSlots; ++i) {
    const GuestAddr listener = Listener(scene, i);
    InputListener::SetActive(g, listener, 1);
    g.ref<InputListener>(listener).frozenWithGame = 1;
    InputListener::FetchPadState(g, listener);
    InputListener::BindActions(g, listener, 0x000C00FF, 32, 2);
    // Listener i follows the pad of player i as it is at construction. GetControllingPlayerPressed
    // relies on this pairing when it indexes the listeners by player number.
    g.ref<InputListener>(listener).memberIndex = int8_t(PlayerSetup::GetPad(g, setup, int32_t(i)));
  }
  SetUiPad(g, uint32_t(PlayerSetup::GetPad(g, setup, 0)));
  Scene7& s = g.ref<Scene7>(scene);
  s.word88192 = 0;
  s.panelCount = 0;
  s.stateAfterFadeIn = kRulesPage;
  for (TextObject* t : {&s.captionA, &s.captionB}) {
    t->layer = 11;
    t->sortKey = -10;
    t->scaleX = g.f32(addr::kCoordHigh);
    t->scaleY = g.f32(addr::kCoordHigh);
  }
  g.ref<Scene7>(scene).captionB.fixedPitch = 1;
  BuildMenuPanelLayout(g, ProfilePages(scene), 1);
  BuildPlayerListOptionsMenuItems(g, OptionsMenu(scene));
  // Game mode 2 has two panels and mode 3 has one, other modes have twelve. Mode 3 also skips the
  // rules page.
  const uint8_t mode = GameMode(g);
  if (mode == 2) {
    g.ref<Scene7>(scene).panelCount = 2;
  } else if (mode == 3) {
    g.ref<Scene7>(scene).panelCount = 1;
    g.ref<Scene7>(scene).stateAfterFadeIn = kSelectFighters;
  } else {
    g.ref<Scene7>(scene).panelCount = kSlots;
  }
  if (SessionServiceIsState6(g)) {
    // The rules page is skipped in a session because the match's profile comes from the session's
    // value: 12 copies a whole record from the flow, and 0 to 11 name a preset.
    g.ref<Scene7>(scene).stateAfterFadeIn = kSelectFighters;
    const GuestAddr profile = MatchProfile(g);
    // Runs before the record is filled, so the copy or the preset is written over what it leaves.
    MarkProfileStarted(g, profile);
    if (SessionProfileIsCustom(g)) {
      std::memcpy(g.host(profile), g.host(GetSystemFlowShared(g)), sizeof(ProfileRecord));
    } else {
      rex::GuestStackFrame frame(g, 4);
      // Zeroed first, and the query's result is not tested here. If the query leaves the word
      // untouched, preset 0 is applied.
      g.set_u32(frame.addr(), 0);
      SessionServiceGetSlot22Value(g, frame.addr());
      // A preset outside 0..11 leaves the record as MarkProfileStarted made it.
      const uint32_t preset = g.u32(frame.addr());
      if (preset < 12) ApplyProfilePreset(g, profile, preset);
    }
  }
  return scene;
}

void Scene7::Destruct(Guest g, GuestAddr scene) {
  g.ref<Scene7>(scene).base.base.vtable = Scene7::kVTable;
  PlayerSetup::RestorePads(g, GetPlayerSetup(g));
  // Game mode 1 keeps the page and cursor of the profile pages in the settings. They are read
  // here, before the widget is destroyed further down.
  if (GameMode(g) == 1) {
    const SystemDialogView& v = g.ref<SystemDialogView>(ProfilePages(scene));
    Settings& settings = g.ref<Settings>(GetSettings(g));
    settings.playerListProfilePage = int8_t(uint32_t(v.page) & 0xFF);
    settings.playerListProfileCursor = uint8_t(uint32_t(v.menu.widget.selectedIndex) & 0xFF);
  }
  g.ref<PlayerSetup>(GetPlayerSetup(g)).byte1077 = 0;
  // Destroying a panel commits its player's choices, which needs the game mode, the session and
  // the match's profile as they were during the selection. Each pointer is cleared after its
  // delete, so no stale address stays in the scene.
  for (uint32_t i = 0; i < kSlots; ++i) {
    const GuestAddr panel = g.ref<Scene7>(scene).panels[i];
    if (!panel) continue;
    SelectionPanel::Destruct(g, panel);
    crt::OperatorDelete(g, panel);
    g.ref<Scene7>(scene).panels[i] = 0;
  }
  for (uint32_t i = 0; i < kFighterIds; ++i) {
    const GuestAddr cell = g.ref<Scene7>(scene).cells[i];
    if (!cell) continue;
    FighterGridCell::Destruct(g, cell);
    crt::OperatorDelete(g, cell);
    g.ref<Scene7>(scene).cells[i] = 0;
  }
  if (const GuestAddr banner = g.ref<Scene7>(scene).banner) {
    ReadyBanner::Destruct(g, banner);
    crt::OperatorDelete(g, banner);
    g.ref<Scene7>(scene).banner = 0;
  }
  for (uint32_t i = 0; i < kFighterIds; ++i) {
    DeferFreeGpuBlock(g, AddrOf(scene, &Scene7::fighterBlocks) + 4 * i);
  }
  for (uint32_t i = 0; i < kFurtherBlocks; ++i) {
    DeferFreeGpuBlock(g, AddrOf(scene, &Scene7::furtherBlocks) + 4 * i);
  }
  DeferFreeGpuBlock(g, AddrOf(scene, &Scene7::commonBlock));
  // From here the members go in the reverse of the order in ConstructMembers, with the Scene base
  // last. The countdowns need no teardown.
  for (uint32_t k = kQuads; k-- > 0;) GraphicsObject::Destruct(g, Quad(scene, k));
  TextObjectDestruct(g, AddrOf(scene, &Scene7::captionB));
  TextObjectDestruct(g, AddrOf(scene, &Scene7::captionA));
  MenuWidgetDestruct(g, OptionsMenu(scene));
  SystemDialogView::Destruct(g, ProfilePages(scene));
  UiSpritePair::Destruct(g, AddrOf(scene, &Scene7::spritePair));
  for (uint32_t i = kSlots; i-- > 0;) InputListener::Destruct(g, Listener(scene, i));
  Scene::Destruct(g, scene);
}

// Stores the choice twice before the members are destroyed. The slot's choice record gets what the
// player picked, while GameState gets the resolved fighter for the match.
void SelectionPanel::Destruct(Guest g, GuestAddr panel) {
  SelectionPanel& p = g.ref<SelectionPanel>(panel);
  p.vtable = SelectionPanel::kVTable;
  const int32_t slot = p.slot;
  // A slot outside the twelve has no record and no GameState entries.
  const bool in_range = slot >= 0 && slot < int32_t(Scene7::kSlots);
  if (in_range) {
    const GuestAddr rec = GetSlotChoiceRecord(g, p.scene, slot);
    SlotEntry& e = g.ref<SlotEntry>(rec);
    const SelectionPanel& q = g.ref<SelectionPanel>(panel);
    e.fighterId = uint8_t(uint32_t(q.fighterId) & 0xFF);
    e.furtherChoice = uint8_t(uint32_t(q.secondChoice) & 0xFF);
    e.colourChoice = uint8_t(uint32_t(q.colourChoice) & 0xFF);
    // A level offset beyond a byte is held at its end (a wrap would turn the highest into the
    // lowest).
    e.levelOffset = int8_t(std::clamp(int32_t(q.levelOffset), -128, 127));
    e.statMode = uint8_t(uint32_t(q.statMode) & 0xFF);
    e.takePart = q.takePart;
    e.variantToggle = q.variantToggle;
  }
  const SelectionPanel& q = g.ref<SelectionPanel>(panel);
  const int32_t id = q.resolvedFighterId;
  int32_t kind = -1, variant = 0;
  // An id that is negative or not below kRandomFighterId has no table row. The kind then stays -1,
  // which is what GameState receives for this slot.
  if (id >= 0 && id < kRandomFighterId) {
    const FighterTableRecord& r = g.ref<FighterTableRecord>(
        kFighterTable + uint32_t(sizeof(FighterTableRecord)) * uint32_t(id));
    kind = r.kind;
    variant = r.variant;
  }
  // The variant from the table counts when the player switched it on, otherwise 0 is stored.
  const int32_t var = q.variantToggle ? variant : 0;
  const bool mode3 = GameMode(g) == 3;
  int32_t colour = q.colourIndex;
  // The level byte is only written where it is known: for a real kind, and in game mode 3.
  bool write_level = mode3;
  int32_t level = 0;
  if (kind >= 0 && !mode3) {
    const GuestAddr entry = ProfileRecord::GetKindEntry(g, MatchProfile(g), uint32_t(kind));
    const KindEntry& levels = g.ref<KindEntry>(entry);
    const int32_t low = levels.valueA, high = levels.valueB;  // the lowest and highest levels
    // The offset counts from the middle of the allowed range, rounded down, and the sum is held
    // within the range. For levels 1 to 10 the middle is 5: an offset of 3 gives 8, 7 gives 12 and
    // is held at 10, and -6 gives -1 and is held at 1.
    level = int32_t(q.resolvedLevelOffset) + ((low + high) >> 1);
    if (level > high) {
      level = high;
    } else if (level < low) {
      level = low;
    }
    write_level = true;
  }
  // Game mode 3 stores fixed values: colour 0 here, and level 0 because the calculation above is
  // skipped while write_level is already true.
  if (mode3) colour = 0;
  if (in_range) {
    GameState& gs = GameStateView(g);
    const uint32_t s = uint32_t(slot);
    gs.slotEntries[s] = int8_t(kind);
    gs.slotBytesA[s] = uint8_t(var);
    // With no real kind outside mode 3 the byte is left alone, so the level already in GameState
    // survives.
    if (write_level) gs.slotRecords[s].level = uint8_t(level);
    gs.slotHalfwords[s] = uint16_t(uint32_t(q.resolvedSecondChoice) & 0xFFFF);
    gs.slotBytesB[s] = uint8_t(uint32_t(colour) & 0xFF);
    // Each slot has six stat bytes in a row, so slot 2 starts at byte 12. They are cleared and
    // then filled from the row picked by the stat mode.
    const GuestAddr stats = AddrOf(GetGameState(g), &GameState::statRecords) + 6 * s;
    ClearStatBytes(g, stats);
    const uint32_t mode = uint32_t(g.ref<SelectionPanel>(panel).statMode);
    // Stat mode 1 takes row 3 and mode 2 takes row 1, and another value falls back to row 2. The
    // rows are six bytes long, which gives the offsets named here.
    const uint32_t row = mode == 1 ? 3 : mode == 2 ? 1 : 2;  // +166, +154, else +160
    std::memcpy(g.host(stats), g.ref<SelectionPanel>(panel).statRows[row], 6);
  }
  const GuestAddr highlight = AddrOf(panel, &SelectionPanel::highlight);
  // The panel's fields have been read by now, so its sprites, texts, markers and quads can be
  // taken down.
  UiSpriteTriple::Destruct(g, highlight);
  for (uint32_t t = 4; t-- > 0;) {
    TextObjectDestruct(g, AddrOf(panel, &SelectionPanel::texts) + uint32_t(sizeof(TextObject)) * t);
  }
  DestroyMarkers(g, AddrOf(panel, &SelectionPanel::markers), kMarkers);
  GraphicsObject::Destruct(g, AddrOf(panel, &SelectionPanel::readyMark));
  for (uint32_t k = kQuads; k-- > 0;) {
    GraphicsObject::Destruct(
        g, AddrOf(panel, &SelectionPanel::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * k);
  }
}

void FighterGridCell::Destruct(Guest g, GuestAddr cell) {
  g.ref<FighterGridCell>(cell).vtable = FighterGridCell::kVTable;
  // Destroys the cell's parts but not its memory. Scene7::Destruct deletes the block afterwards.
  DestroyMarkers(g, AddrOf(cell, &FighterGridCell::markers), kMarkers);
  GraphicsObject::Destruct(g, AddrOf(cell, &FighterGridCell::picture));
  GraphicsObject::Destruct(g, AddrOf(cell, &FighterGridCell::frame));
}

void ReadyBanner::Destruct(Guest g, GuestAddr banner) {
  g.ref<ReadyBanner>(banner).vtable = ReadyBanner::kVTable;
  // The arena's picture block belongs to the banner and is released through the deferred free, as
  // the scene does with its own blocks.
  DeferFreeGpuBlock(g, AddrOf(banner, &ReadyBanner::arenaBlock));
  UiSpriteTriple::Destruct(g, AddrOf(banner, &ReadyBanner::highlight));
  QuadSprite::Destruct(g, AddrOf(banner, &ReadyBanner::sprite));
  TextObjectDestruct(g, AddrOf(banner, &ReadyBanner::caption));
  DestroyMarkers(g, AddrOf(banner, &ReadyBanner::markers), kMarkers);
  for (uint32_t k = 3; k-- > 0;) {
    GraphicsObject::Destruct(
        g, AddrOf(banner, &ReadyBanner::quads) + uint32_t(sizeof(GraphicsObjectQuad)) * k);
  }
}

int32_t Scene7::GetControllingPlayer(Guest g, GuestAddr) {
  // Outside a session player 0 is in control. In a session it is the first member for which the
  // table query answers yes, and 0 again when there is none. The search stops at twelve because
  // the result indexes the listeners.
  if (!SessionServiceIsState6(g)) return 0;
  const uint32_t users = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < users && i < kSlots; ++i) {
    if (TableMemberSlot10IsOne(g, int32_t(i))) return int32_t(i);
  }
  return 0;
}

uint32_t Scene7::GetControllingPlayerPressed(Guest g, GuestAddr scene) {
  const int32_t p = GetControllingPlayer(g, scene);
  // A player without a pad counts as pressing nothing, so the caller needs no test of its own.
  if (p < 0 || p >= int32_t(kSlots) || !PlayerSetup::HasPad(g, GetPlayerSetup(g), p)) return 0;
  return g.ref<InputListener>(Listener(scene, uint32_t(p))).pad.pressed;
}

uint32_t Scene7::RulesPageState(Guest g, GuestAddr scene) {
  const bool mode2 = GameMode(g) == 2;
  // Game mode 2 shows the options menu and other modes the profile pages. Both are handled as
  // widgets, so the rest of the state works on either one.
  const GuestAddr page = mode2 ? OptionsMenu(scene) : ProfilePages(scene);
  if (g.ref<Scene7>(scene).state.changed) {
    g.ref<Scene7>(scene).phase = 0;
    rex::CallVirtual<void>(g, page, Widget::kSlotOpen);
    rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::spritePair), UiSpritePair::kSlotRequestState2);
    // Input is enabled after the page has been opened, and the panels are sent to idle so that
    // they do not act behind it.
    Widget::SetInputEnabled(g, page, 1);
    QuietPanels(g, scene);
  }
  const Widget& w = g.ref<Widget>(page);
  if (w.closedByAccept) {
    RequestSoundById(g, kDecideSound, 0);
    if (mode2) {
      // The preset comes first and the five settings are folded in after it. In the other order
      // the preset would write over the player's settings.
      ApplyProfilePreset(g, MatchProfile(g), kRulesPreset);
      ApplyRulesSettings(g);
    } else {
      CopyProfileRecordForPage(g, page, MatchProfile(g));
    }
    Request(g, scene, kIntro);
    return 0;
  }
  if (w.closedByBack) {
    RequestSoundById(g, kBackSound, 0);
    // Leaving from the rules page gives the scene its own result, which the fade-out carries to
    // the hand-over.
    g.ref<Scene7>(scene).base.exitCode = kResultLeft;
    Request(g, scene, kFadeOut);
    return 0;
  }
  return 1;
}

uint32_t Scene7::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &Scene7::state), kStateHandlers);
}

void Scene7::Update(Guest g, GuestAddr scene) {
  // Checked ahead of the state machine, so a lost session is noticed before a handler works with
  // it in this frame.
  CheckSession(g, scene);
  StepUntilDone(rex::SceneLog(), "scene 7's state machine",
                [&] { return RunState(g, scene) != 0; });
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::spritePair), UiSpritePair::kSlotUpdate);
  rex::CallVirtual<void>(g, ProfilePages(scene), Widget::kSlotUpdate);
  rex::CallVirtual<void>(g, OptionsMenu(scene), Widget::kSlotUpdate);
  // Invoked after the states, so a countdown set on entry to a state already gets its first call
  // in that frame.
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene7::countdownA));
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene7::countdownB));
  // All slots are walked, not just panelCount of them. The constructor leaves the panels, the
  // cells and the banner at 0, so they are skipped until they have been built.
  for (uint32_t i = 0; i < kSlots; ++i) {
    if (const GuestAddr panel = g.ref<Scene7>(scene).panels[i]) rex::CallVirtual<void>(g, panel, 0);
  }
  for (uint32_t i = 0; i < kFighterIds; ++i) {
    if (const GuestAddr cell = g.ref<Scene7>(scene).cells[i]) rex::CallVirtual<void>(g, cell, 0);
  }
  if (const GuestAddr banner = g.ref<Scene7>(scene).banner) rex::CallVirtual<void>(g, banner, 0);
}

}  // namespace qf
