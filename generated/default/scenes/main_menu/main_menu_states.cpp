// Scene 3's state handlers from the title images' load to the closing fade: the opening (title
// images, quads, fade-in, the dialog of a scene made during a session), the title screen and the
// sign-in, the main menu and its screens, the settings branch, the player join with the session
// start, and the closing fade. Each answers 0 after requesting another state (its entry then runs
// in the same frame) and 1 when the frame's work is done.
#include <array>
#include <cmath>
#include <cstdint>

#include "core/composition/composition_area.h"
#include "core/drawing/fader.h"
#include "core/drawing/render_states.h"
#include "core/files/file_loading.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/files/unpack_workers.h"
#include "core/image_constants.h"
#include "core/input/input.h"
#include "core/input/player_slots.h"
#include "core/random/primary_random.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_image.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/system/award_queue.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_request.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/main_menu/logo_screen.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/paged_menus.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/message_boxes.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::FmsubS;
using rex::ppc::MulS;

// Float constants of the game image the title layout reads (the pooled words of other modules
// serve as its centre, rows and pivot; the per-pad menus' gap is the blur rectangle's word).
constexpr GuestAddr kQuad1Y = 0x820881BC, kQuad2Y = 0x820881C0, kQuad9Y = 0x820881AC;
constexpr GuestAddr kQuad3X = 0x820881B4, kQuadShiftX = 0x820881B8;
constexpr GuestAddr kQuad5X = 0x820881B0, kQuad7X = 0x820881C4, kQuad7Scale = 0x820881C8;
constexpr GuestAddr kQuad8X = 0x820881CC;

constexpr int32_t kFadeFrames = 8, kDashboardFadeFrames = 90;
constexpr uint32_t kFader = 1;
constexpr int32_t kMenuMusic = 18;
constexpr int32_t kTitleFrames = 4800;
constexpr int32_t kOutroFrames = 12;
constexpr uint32_t kConfirmBits = 0x401000, kCancelBits = 0x802000, kStartBit = 0x400000;
constexpr uint32_t kLanguageImage = 6;

// Front-end sounds.
constexpr int32_t kSoundStart = 1, kSoundConfirm = 69, kSoundBack = 333;
constexpr int32_t kNoSound = -1;

// The quad-to-image table: which title image each of the ten title quads shows.
constexpr auto kQuadImage = std::to_array<uint32_t>({0, 1, 2, 3, 4, 5, 7, 8, 2, 6});
static_assert(kQuadImage.size() == Scene3::kTitleQuads);

// The title quads' placement: x is the first constant plus the second (when given), y one
// constant; some quads take an extra.
enum class QuadExtra : uint8_t { kNone, kAdditive, kFullPivotX, kScaleAndSampler };
struct QuadPlacement {
  GuestAddr x, xShift, y;  // xShift 0: none
  QuadExtra extra;
};
// clang-format off
constexpr auto kQuadPlacements = std::to_array<QuadPlacement>({
    {.x = addr::kScreenCentreX, .xShift = 0,           .y = addr::kScreenCentreY, .extra = QuadExtra::kNone},
    {.x = addr::kScreenCentreX, .xShift = 0,           .y = kQuad1Y,              .extra = QuadExtra::kNone},
    {.x = addr::kScreenCentreX, .xShift = 0,           .y = kQuad2Y,              .extra = QuadExtra::kNone},
    {.x = kQuad3X,              .xShift = kQuadShiftX, .y = ui::kStatusY,         .extra = QuadExtra::kAdditive},
    {.x = addr::kScreenCentreX, .xShift = kQuadShiftX, .y = addr::kScreenCentreY, .extra = QuadExtra::kNone},
    {.x = kQuad5X,              .xShift = 0,           .y = addr::kScreenCentreY, .extra = QuadExtra::kNone},
    {.x = addr::kCoordLow,      .xShift = 0,           .y = addr::kScreenCentreY, .extra = QuadExtra::kFullPivotX},
    {.x = kQuad7X,              .xShift = 0,           .y = addr::kScreenCentreY, .extra = QuadExtra::kScaleAndSampler},
    {.x = kQuad8X,              .xShift = 0,           .y = kQuad2Y,              .extra = QuadExtra::kNone},
    {.x = addr::kScreenCentreX, .xShift = 0,           .y = kQuad9Y,              .extra = QuadExtra::kNone},
});
// clang-format on
static_assert(kQuadPlacements.size() == Scene3::kTitleQuads);

bool Entering(Guest g, GuestAddr scene) {
  return g.ref<Scene3>(scene).state.changed != 0;
}
void Request(Guest g, GuestAddr scene, int16_t state) {
  g.ref<Scene3>(scene).state.pending = state;
}
void SetPanelMode(Guest g, GuestAddr scene, uint32_t mode) {
  g.ref<Scene3>(scene).panelMode = mode;
}
void SetCountdown(Guest g, GuestAddr scene, int32_t frames) {
  g.ref<Scene3>(scene).titleTimer.count = frames;
  g.ref<Scene3>(scene).titleTimer.total = frames;
}
void Sound(Guest g, int32_t id) {
  if (id != kNoSound) RequestSoundById(g, id, 0);
}
GuestAddr TitleQuad(GuestAddr scene, uint32_t q) {
  return AddrOf(scene, &Scene3::titleQuads) + uint32_t(sizeof(GraphicsObjectQuad)) * q;
}
GuestAddr ImageWord(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene3::blocks) + 4 * (1 + k);
}
const TitleImageRecord& TitleImage(Guest g, uint32_t k) {
  return g.ref<TitleImageRecord>(kTitleImageTable + uint32_t(sizeof(TitleImageRecord)) * k);
}

// The shared sprite pair and help texts.
void PairOnScreen(Guest g, GuestAddr scene) {
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::spritePair), UiSpritePair::kSlotForceState5);
}
void PairExit(Guest g, GuestAddr scene) {
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::spritePair), UiSpritePair::kSlotRequestState2);
}
void HelpSlot(Guest g, GuestAddr scene, uint32_t slot) {
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::helpTexts), slot);
}
// The help text of the menu's selected entry (the entry's text, passed on as it is).
void HelpForSelection(Guest g, GuestAddr scene, GuestAddr menu) {
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene3::helpTexts), UiTextBoxList::kSlotAdd,
                         ListWidgetGetSelectedValue(g, menu));
}

void OpenAfresh(Guest g, GuestAddr widget) {
  rex::CallVirtual<void>(g, widget, Widget::kSlotOpen);
}
bool ChosenOrCancelled(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget).closedByAccept != 0 || g.ref<Widget>(widget).closedByBack != 0;
}

// --- Opening ------------------------------------------------------------------------------------

// Sub-block n of the title file: its offset stands in the directory entry after the first.
GuestAddr TitleBlock(Guest g, GuestAddr file, uint32_t size, uint32_t n) {
  return FrontEndFileBlock(g, file, size, n + 1, "title file");
}

// Image 6 is the language's own picture for languages 2 to 5 and picture 1 for the others.
uint32_t TitleImageBlock(Guest g, uint32_t k) {
  if (k != kLanguageImage) return TitleImage(g, k).block;
  const uint32_t language = GetLanguageIndex(g);
  return language >= 2 && language <= 5 ? language : 1;
}

void StartTitleImageLoad(Guest g, GuestAddr scene) {
  StopwatchStart(g);
  rex::GuestStackFrame frame(g, 4);
  const GuestAddr size_out = frame.addr();
  g.set_u32(size_out, 0);
  const GuestAddr file = LoadFileSync(g, kTitleFileName, size_out, kMemoryKindGpu);
  g.ref<Scene3>(scene).blocks[0] = file;
  // Records an earlier scene left in the cache are released whether or not the file opened: the
  // later calls wait for the cache, and stale records could hold them forever.
  NamedBufferCacheFreeAll(g);
  if (!file) {
    rex::FileLog().warn("the title images' file did not load; the title shows without them");
    NamedBufferCacheClearBusy(g);
    return;
  }
  const uint32_t size = g.u32(size_out);
  for (uint32_t k = 0; k < Scene3::kTitleImages; ++k) {
    if (!TitleImage(g, k).cached) continue;
    const GuestAddr blob = TitleBlock(g, file, size, TitleImage(g, k).block);
    if (blob) NamedBufferCacheLoad(g, blob, -1, TitleImage(g, k).name);
  }
  NamedBufferCacheClearBusy(g);
  for (uint32_t k = 0; k < Scene3::kTitleImages; ++k) {
    if (TitleImage(g, k).cached) continue;
    const GuestAddr blob = TitleBlock(g, file, size, TitleImageBlock(g, k));
    g.set_u32(ImageWord(scene, k), blob ? UnpackToGpuMemory(g, blob) : 0);
  }
}

void PlaceTitleQuad(Guest g, GuestAddr scene, uint32_t q) {
  const GuestAddr quad = TitleQuad(scene, q);
  const GuestAddr image = g.u32(ImageWord(scene, kQuadImage[q]));
  // A quad whose image is missing stays unbound: nothing is read at 0.
  if (image) {
    rex::CallVirtual<void>(g, quad, GraphicsObject::kSlotCreateTexturesFromImageFile, image);
  }
  GraphicsObjectQuad& Q = g.ref<GraphicsObjectQuad>(quad);
  const float half = g.f32(addr::kHalf);
  Q.pivot.x = half;
  Q.pivot.y = half;
  const QuadPlacement& p = kQuadPlacements[q];
  float x = g.f32(p.x);
  if (p.xShift) x = AddS(x, g.f32(p.xShift));
  Q.position.x = x;
  Q.position.y = g.f32(p.y);
  switch (p.extra) {
    case QuadExtra::kNone:
      break;
    case QuadExtra::kAdditive:
      SetBlendAdditiveAt100(g, quad);
      break;
    case QuadExtra::kFullPivotX:
      Q.pivot.x = g.f32(addr::kCoordHigh);
      break;
    case QuadExtra::kScaleAndSampler: {
      const float scale = g.f32(kQuad7Scale);
      Q.scale.x = scale;
      Q.scale.y = scale;
      InitSamplerState(g, AddrOf(quad, &GraphicsObject::material));
      break;
    }
  }
  g.ref<Scene3>(scene).quadOffsets[q] = x;
}

void ClosingFade(Guest g, int32_t frames) {
  const float low = g.f32(addr::kCoordLow);
  ScreenFadeToColour(g, frames, kFader, low, low, low, g.f32(addr::kCoordHigh));
}

// --- Sign-in ------------------------------------------------------------------------------------

bool SignedInMember(Guest g, int32_t pad) {
  return IsUserSignedIn(g, pad) != 0 && IsGuestOrUnknownUser(g, pad) == 0;
}
// A signed-in player goes on to `ready`; the notice panel comes first when the storage device
// was chosen by this press and none is selected yet.
int16_t ReadyRoad(Guest g, int16_t ready) {
  if (IsStorageDeviceSelected(g)) return ready;
  return GetStorageDeviceChosenFlag(g) ? int16_t(8) : ready;
}

// The sign-in guard of the menu screens: on a sign-out the screen's widgets close (the pair goes
// on screen when `pair`) and the title state, already requested, runs at once.
bool GuardFails(Guest g, GuestAddr scene, std::initializer_list<GuestAddr> widgets, bool pair) {
  if (Scene3::RequirePlayerOneSignedIn(g, scene)) return false;
  for (GuestAddr w : widgets) Widget::ForceState5(g, w);
  if (pair) PairOnScreen(g, scene);
  return true;
}

// --- The main menu ------------------------------------------------------------------------------

// What each main menu entry does: the sound, the statistics board asked for (-1 none), whether the
// unlock words are taken from the progress record, and the exit code (the closing fade follows)
// or the state of a sub-screen.
struct MainMenuEntry {
  int32_t sound;
  int32_t board;
  bool takeUnlocks;
  uint32_t exitCode;  // 0: none
  int16_t state;      // -1: no action of its own
};
// clang-format off
constexpr auto kMainMenuEntries = std::to_array<MainMenuEntry>({
    {.sound = kSoundStart,   .board = -1, .takeUnlocks = false, .exitCode = 2, .state = Scene3::kFadeOutState},
    {.sound = kSoundStart,   .board = -1, .takeUnlocks = false, .exitCode = 3, .state = Scene3::kFadeOutState},
    {.sound = kSoundStart,   .board = 9,  .takeUnlocks = true,  .exitCode = 4, .state = Scene3::kFadeOutState},
    {.sound = kSoundStart,   .board = 10, .takeUnlocks = true,  .exitCode = 5, .state = Scene3::kFadeOutState},
    {.sound = kSoundStart,   .board = 11, .takeUnlocks = false, .exitCode = 6, .state = Scene3::kFadeOutState},
    {.sound = kSoundStart,   .board = -1, .takeUnlocks = false, .exitCode = 7, .state = Scene3::kFadeOutState},
    {.sound = kSoundConfirm, .board = -1, .takeUnlocks = false, .exitCode = 0, .state = -1},  // the disabled entry
    {.sound = kSoundConfirm, .board = -1, .takeUnlocks = false, .exitCode = 0, .state = 10},
    {.sound = kSoundConfirm, .board = -1, .takeUnlocks = false, .exitCode = 0, .state = 13},
    {.sound = kSoundConfirm, .board = -1, .takeUnlocks = false, .exitCode = 0, .state = 14},
    {.sound = kSoundConfirm, .board = -1, .takeUnlocks = false, .exitCode = 0, .state = 28},
});
// clang-format on
static_assert(kMainMenuEntries.size() == 11);
// Entries that leave the scene keep the menu open through the closing fade.
constexpr bool LeavingEntriesUseTheStartSound() {
  for (const MainMenuEntry& e : kMainMenuEntries) {
    if ((e.exitCode != 0) != (e.sound == kSoundStart)) return false;
  }
  return true;
}
static_assert(LeavingEntriesUseTheStartSound());
// An index outside the list (or the disabled entry) has no action of its own.
constexpr MainMenuEntry kNoEntry{kSoundConfirm, -1, false, 0, -1};

// --- Settings -----------------------------------------------------------------------------------

// The four settings menus: their parent (whose road opens them afresh), their targets by selected
// index (-1: no action), their cancel target. The settings menu itself restores the help text
// through another slot when it comes back from the value panel C, and shows another help for its
// index 3.
struct SettingsMenuRow {
  int16_t state;
  uint32_t widget;  // offset in the scene
  int16_t parent;
  std::array<int16_t, 4> targets;
  int16_t cancel;
};
// clang-format off
constexpr auto kSettingsMenus = std::to_array<SettingsMenuRow>({
    {.state = 14, .widget = offsetof(Scene3, settingsMenu),       .parent = 9,  .targets = {15, 20, 23, 27}, .cancel = 9},
    {.state = 15, .widget = offsetof(Scene3, settingsPanelsMenu), .parent = 14, .targets = {16, 17, 18, 19}, .cancel = 14},
    {.state = 20, .widget = offsetof(Scene3, padMenusMenu),       .parent = 14, .targets = {21, 22, -1, -1}, .cancel = 14},
    {.state = 23, .widget = offsetof(Scene3, valuePanelsMenu),    .parent = 14, .targets = {24, 25, 26, -1}, .cancel = 14},
});
// clang-format on
static_assert(kSettingsMenus.size() == 4);
constexpr int16_t kValuePanelC = 27;
constexpr int32_t kSettingsAltHelpIndex = 3;

// The panels: opened afresh (slot 16) or from nothing (state 1), the pair put on screen at
// entry, left by the cancel byte alone or by either byte, the sound on leaving and the pair's exit
// animation, the state they return to; the guard (and whether it puts the pair on screen). A row
// states what differs from the common panel: opened afresh, left by either byte with the back
// sound, no pair at entry or exit, the guard that closes and puts the pair on screen.
enum class Opening : uint8_t { kAfresh, kState1 };
enum class Guard : uint8_t { kNone, kClose, kCloseAndPair };
struct PanelRow {
  int16_t state;
  uint32_t widget;
  int16_t parent;  // -1: the previous state (6 after the player join)
  Opening opening = Opening::kAfresh;
  bool pairAtEntry = false;
  bool cancelOnly = false;
  int32_t sound = kSoundBack;
  bool pairExit = false;
  Guard guard = Guard::kCloseAndPair;
};
// clang-format off
constexpr auto kPanels = std::to_array<PanelRow>({
    {.state = 11, .widget = offsetof(Scene3, localRanking), .parent = 10, .opening = Opening::kState1},
    {.state = 12, .widget = offsetof(Scene3, leaderboard), .parent = 10, .opening = Opening::kState1},
    {.state = 13, .widget = offsetof(Scene3, achievements), .parent = 9, .pairAtEntry = true, .sound = kNoSound, .pairExit = true},
    {.state = 16, .widget = offsetof(Scene3, slotPanel4), .parent = 15, .cancelOnly = true},
    {.state = 17, .widget = offsetof(Scene3, decorated), .parent = 15, .cancelOnly = true},
    {.state = 18, .widget = offsetof(Scene3, slotPanel6), .parent = 15, .cancelOnly = true},
    {.state = 19, .widget = offsetof(Scene3, framed), .parent = 15, .cancelOnly = true},
    {.state = 24, .widget = offsetof(Scene3, gameOptions), .parent = 23},
    {.state = 25, .widget = offsetof(Scene3, levelSettings), .parent = 23},
    {.state = 26, .widget = offsetof(Scene3, saveData), .parent = 23, .pairAtEntry = true, .sound = kNoSound, .pairExit = true, .guard = Guard::kClose},
    {.state = 27, .widget = offsetof(Scene3, textRoll), .parent = 14, .opening = Opening::kState1, .pairAtEntry = true, .pairExit = true,
     .guard = Guard::kClose},
    {.state = 29, .widget = offsetof(Scene3, messageMenuB), .parent = 6, .sound = kSoundConfirm, .guard = Guard::kNone},
    {.state = 30, .widget = offsetof(Scene3, messageMenuA), .parent = -1, .sound = kSoundConfirm, .guard = Guard::kNone},
});
// clang-format on
constexpr int16_t kListPanelState = 12, kNoticeSecondMode = 26, kPlayerJoinState = 33;

const PanelRow& PanelOf(int16_t state) {
  for (const PanelRow& r : kPanels) {
    if (r.state == state) return r;
  }
  return kPanels[0];  // every caller passes a state of the table
}
const SettingsMenuRow& SettingsMenuOf(int16_t state) {
  for (const SettingsMenuRow& r : kSettingsMenus) {
    if (r.state == state) return r;
  }
  return kSettingsMenus[0];
}

uint32_t RunPanel(Guest g, GuestAddr scene, int16_t state) {
  const PanelRow& row = PanelOf(state);
  const GuestAddr panel = scene + row.widget;
  const bool entering = Entering(g, scene);
  if (entering) {
    SetPanelMode(g, scene, 2);
    if (state == kNoticeSecondMode) {
      SubStateMenuPanel& p = g.ref<SubStateMenuPanel>(panel);
      p.loadMode = 0;
      OpenAfresh(g, panel);
      g.ref<SubStateMenuPanel>(panel).forceDeviceSelection = 1;
    } else if (row.opening == Opening::kAfresh) {
      OpenAfresh(g, panel);
    } else {
      Widget::RequestState1(g, panel);
    }
    if (row.pairAtEntry) PairOnScreen(g, scene);
    // The message panels look at their bytes in the entry call too.
    if (row.guard != Guard::kNone) return 1;
  }
  if (row.guard != Guard::kNone &&
      GuardFails(g, scene, {panel}, row.guard == Guard::kCloseAndPair)) {
    return 0;
  }
  const bool leave =
      row.cancelOnly ? g.ref<Widget>(panel).closedByBack != 0 : ChosenOrCancelled(g, panel);
  if (!leave) return 1;
  Sound(g, row.sound);
  Widget::ForceState5(g, panel);
  if (row.pairExit) PairExit(g, scene);
  int16_t next = row.parent;
  if (next < 0) {
    const int16_t previous = g.ref<Scene3>(scene).state.previous;
    next = previous == kPlayerJoinState ? Scene3::kTitleState : previous;
  }
  Request(g, scene, next);
  // Leaving the list panel with its notice raised shows message panel B over the two-choice menu:
  // the two-choice menu becomes the state the message returns to.
  if (state == kListPanelState && g.ref<LeaderboardPanel>(panel).closing) {
    StateLatchCommit(g, AddrOf(scene, &Scene3::state));
    Request(g, scene, 30);
  }
  return 1;
}

uint32_t RunSettingsMenu(Guest g, GuestAddr scene, int16_t state) {
  const SettingsMenuRow& row = SettingsMenuOf(state);
  const GuestAddr menu = scene + row.widget;
  if (Entering(g, scene)) {
    SetPanelMode(g, scene, 2);
    if (g.ref<Scene3>(scene).state.previous == row.parent) {
      OpenAfresh(g, menu);
    } else {
      Widget::RequestState2(g, menu);
      const bool from_c =
          state == kSettingsMenus[0].state && g.ref<Scene3>(scene).state.previous == kValuePanelC;
      HelpSlot(g, scene, from_c ? UiTextBoxList::kSlotReopenAll : UiTextBoxList::kSlotPrepare);
    }
    return 1;
  }
  if (GuardFails(g, scene, {menu}, true)) return 0;
  if (g.ref<Widget>(menu).closedByAccept) {
    Sound(g, kSoundConfirm);
    Widget::ForceState5(g, menu);
    const int32_t index = g.ref<Widget>(menu).selectedIndex;
    if (state == kSettingsMenus[0].state && index == kSettingsAltHelpIndex) {
      HelpSlot(g, scene, UiTextBoxList::kSlotHideAll);
    } else {
      HelpForSelection(g, scene, menu);
    }
    const int16_t target =
        index >= 0 && index < int32_t(row.targets.size()) ? row.targets[size_t(index)] : -1;
    // An index without a target takes no action: the state stays, its menu closed, and the frame
    // ends here (run again at once, the chosen byte would repeat the sound pass after pass).
    if (target < 0) return 1;
    Request(g, scene, target);
    return 0;
  }
  if (g.ref<Widget>(menu).closedByBack) {
    Sound(g, kSoundBack);
    Widget::ForceState5(g, menu);
    Request(g, scene, row.cancel);
    return 1;
  }
  return 1;
}

// The four per-pad menus of states 21 and 22, `stride` apart from `first`.
template <typename Menu, auto Member>
struct PadMenus {
  static GuestAddr At(GuestAddr scene, uint32_t k) {
    return AddrOf(scene, Member) + uint32_t(sizeof(Menu)) * k;
  }
  static uint32_t Run(Guest g, GuestAddr scene) {
    if (Entering(g, scene)) {
      SetPanelMode(g, scene, 2);
      uint32_t n = 0;
      for (uint32_t k = 0; k < Scene3::kPads; ++k) n += IsPadConnected(g, k) ? 1 : 0;
      const float step = AddS(g.ref<Widget>(At(scene, 0)).width, g.f32(comp::kBlurRectNear));
      const float t = MulS(step, g.f32(addr::kHalf));
      // centre - (n - 1) t, one fused multiply-subtract
      float x = -FmsubS(float(int32_t(n) - 1), t, g.f32(addr::kScreenCentreX));
      for (uint32_t k = 0; k < Scene3::kPads; ++k) {
        const GuestAddr menu = At(scene, k);
        if (IsPadConnected(g, k)) {
          OpenAfresh(g, menu);
          g.ref<Widget>(menu).position.x = x;
          x = AddS(x, step);
        } else {
          Widget::ForceState5(g, menu);
        }
      }
      return 1;
    }
    if (!Scene3::RequirePlayerOneSignedIn(g, scene)) {
      for (uint32_t k = 0; k < Scene3::kPads; ++k) Widget::ForceState5(g, At(scene, k));
      PairOnScreen(g, scene);
      return 0;
    }
    if (g.ref<Scene3>(scene).listener.pad.pressed & kStartBit) {
      Sound(g, kSoundBack);
      for (uint32_t k = 0; k < Scene3::kPads; ++k) {
        if (g.ref<Widget>(At(scene, k)).state.current == kWidgetActive)
          Widget::ForceState5(g, At(scene, k));
      }
      Request(g, scene, 20);
      return 1;
    }
    for (uint32_t k = 0; k < Scene3::kPads; ++k) {
      const Widget& w = g.ref<Widget>(At(scene, k));
      if (!w.closedFlag && !w.closedByBack) return 1;
    }
    for (uint32_t k = 0; k < Scene3::kPads; ++k) Widget::ForceState5(g, At(scene, k));
    Request(g, scene, 20);
    return 1;
  }
};

// --- Player join --------------------------------------------------------------------------------

GuestAddr JoinPanelAt(GuestAddr scene, uint32_t k) {
  return AddrOf(scene, &Scene3::joinPanels) + uint32_t(sizeof(JoinPanel)) * k;
}

}  // namespace

// --- Opening and closing ------------------------------------------------------------------------

uint32_t Scene3::LoadTitleImagesState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    StartTitleImageLoad(g, scene);
    return 1;
  }
  if (!NamedBufferCacheAllLoaded(g)) return 1;
  StopwatchStop(g);
  for (uint32_t k = 0; k < kTitleImages; ++k) {
    if (TitleImage(g, k).cached) {
      g.set_u32(ImageWord(scene, k), NamedBufferCacheTake(g, TitleImage(g, k).name));
    }
  }
  NamedBufferCacheFreeAll(g);
  Request(g, scene, 3);
  return 0;
}

uint32_t Scene3::SetUpTitleQuadsState(Guest g, GuestAddr scene) {
  for (uint32_t q = 0; q < kTitleQuads; ++q) PlaceTitleQuad(g, scene, q);
  if (g.ref<Scene3>(scene).panelMode == 2 || g.ref<Scene3>(scene).sessionFlag != 0) {
    // A scene that opens straight into the main menu starts dimmed; the blinking quad keeps its
    // colour.
    for (uint32_t q = 0; q < kBlinkQuad; ++q) {
      GraphicsObject& quad = g.ref<GraphicsObject>(TitleQuad(scene, q));
      for (uint32_t c = 0; c < 4; ++c) quad.colourA[c] = g.f32(kTitleDimColour + 4 * c);
    }
  }
  Request(g, scene, 4);
  return 0;
}

uint32_t Scene3::FadeInState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    RequestMusicTrack(g, kMenuMusic, 0);
    ScreenFadeToClear(g, kFadeFrames, kFader);
  }
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  Request(
      g, scene,
      g.ref<Scene3>(scene).sessionFlag ? int16_t(5) : g.ref<Scene3>(scene).stateAfterFade.get());
  return 0;
}

uint32_t Scene3::OpeningDialogState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    InitDialogRequestKind5(g, AddrOf(scene, &Scene3::request));
    SystemFlow::PostDialogRequest(g, AddrOf(scene, &Scene3::flow), AddrOf(scene, &Scene3::request));
  }
  const uint32_t answer = g.ref<Scene3>(scene).flow.flowResult;
  if (answer != 1 && answer != 2) return 1;
  g.ref<Scene3>(scene).sessionFlag = 0;
  const bool signed_in = PlayerOneStaysSignedIn(g);
  if (!signed_in) {
    g.ref<Scene3>(scene).stateAfterFade = kTitleState;
    g.ref<Scene3>(scene).panelMode = 0;
  }
  Request(g, scene, g.ref<Scene3>(scene).stateAfterFade);
  return 0;
}

uint32_t Scene3::FadeOutState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    const uint32_t code = g.ref<Scene3>(scene).base.exitCode;
    const int32_t frames = code == kExitToDashboard ? kDashboardFadeFrames : kFadeFrames;
    ClosingFade(g, frames);
    StopMusic(g, frames);
    if (code != 1) PairOnScreen(g, scene);
  }
  if (!ScreenFaderIsIdle(g, kFader)) return 1;
  Request(g, scene, kFinalState);
  return 0;
}

// --- Title screen and sign-in -------------------------------------------------------------------

void Scene3::BindPadToPlayerOne(Guest g, GuestAddr scene, int32_t pad) {
  const int32_t previous = GetActivePadWord(g);
  g.ref<Scene3>(scene).listener.memberIndex = int8_t(pad);
  PlayerSetup::SetPad(g, GetPlayerSetup(g), 0, uint8_t(pad));
  SetActivePad(g, uint32_t(pad));
  SetUiPad(g, uint32_t(pad));
  if (GetActivePadWord(g) != previous) {
    ForgetStorageDevice(g);
    SetStorageDeviceChosenFlag(g, 1);
  }
}

uint32_t Scene3::TitleState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    SetCountdown(g, scene, kTitleFrames);
    SetPanelMode(g, scene, 0);
    PlayerSetup::ClearAllPads(g, GetPlayerSetup(g));
    UiTextBoxList::Clear(g, AddrOf(scene, &Scene3::helpTexts));
  }
  if (FetchAcceptedInvite(g)) {
    BindPadToPlayerOne(g, scene, int32_t(GetInviteAcceptedUser(g)));
    Request(g, scene, ReadyRoad(g, 32));
    return 1;
  }
  int32_t taken = -1;
  bool cancel = false;
  for (uint32_t p = 0; p < kPads; ++p) {
    const uint32_t pressed = g.u32(GetPadRecord(g, p));
    if (pressed & kConfirmBits) {
      taken = int32_t(p);
      break;
    }
    if (pressed & kCancelBits) cancel = true;
  }
  if (taken >= 0) {
    BindPadToPlayerOne(g, scene, taken);
    Sound(g, kSoundStart);
    const int32_t pad = PlayerSetup::GetPad(g, GetPlayerSetup(g), 0);
    Request(g, scene, SignedInMember(g, pad) ? ReadyRoad(g, kMainMenuState) : int16_t(7));
    return 1;
  }
  if (cancel || g.ref<Scene3>(scene).titleTimer.count <= 0) {
    g.ref<Scene3>(scene).base.exitCode = 1;
    Request(g, scene, kFadeOutState);
    return 0;
  }
  return 1;
}

uint32_t Scene3::SignInState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    RequestSignInUi(g, 0, 1);
    SetPanelMode(g, scene, 1);
    return 1;
  }
  if (IsSystemUiBusy(g)) return 1;
  const int32_t pad = PlayerSetup::GetPad(g, GetPlayerSetup(g), 0);
  if (SignedInMember(g, pad)) {
    SetActivePad(g, uint32_t(pad));
    ForgetStorageDevice(g);
    Request(g, scene, 8);
  } else {
    Request(g, scene, kTitleState);
  }
  return 1;
}

uint32_t Scene3::NoticePanelState(Guest g, GuestAddr scene) {
  const GuestAddr panel = AddrOf(scene, &Scene3::saveData);
  if (Entering(g, scene)) {
    SetPanelMode(g, scene, 2);
    g.ref<SubStateMenuPanel>(panel).loadMode = 1;
    OpenAfresh(g, panel);
    g.ref<SubStateMenuPanel>(panel).forceDeviceSelection = 0;
    return 1;
  }
  if (ChosenOrCancelled(g, panel)) Request(g, scene, FetchAcceptedInvite(g) ? 32 : kMainMenuState);
  return 1;
}

uint32_t Scene3::TitleOutroState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    const GuestAddr pair = AddrOf(scene, &Scene3::spritePair);
    int32_t frames = 0;
    if (rex::CallVirtual<uint32_t>(g, pair, UiSpritePair::kSlotIsOffScreen) == 0) {
      PairExit(g, scene);
      frames = kOutroFrames;
    }
    SetCountdown(g, scene, frames);
  }
  if (g.ref<Scene3>(scene).titleTimer.count > 0) return 1;
  Request(g, scene, kPlayerJoinState);
  return 0;
}

uint32_t Scene3::SignOutMessageState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    SetCountdown(g, scene, kTitleFrames);
    SetPanelMode(g, scene, 0);
    PlayerSetup::ClearAllPads(g, GetPlayerSetup(g));
    UiTextBoxList::Clear(g, AddrOf(scene, &Scene3::helpTexts));
    // Not started: the entry runs again at the next commit.
    if (!ShowLocalizedMessageBox(g)) g.ref<Scene3>(scene).state.first = 1;
    return 1;
  }
  ClearUserEventFlag(g);
  Request(g, scene, kTitleState);
  return 1;
}

// --- The main menu and its screens --------------------------------------------------------------

uint32_t Scene3::MainMenuState(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene3::mainMenu);
  if (Entering(g, scene)) {
    SetPanelMode(g, scene, 2);
    const int16_t previous = g.ref<Scene3>(scene).state.previous;
    if (previous >= 4 && previous <= 8) {
      OpenAfresh(g, menu);
      PairExit(g, scene);
      QueueAwardKind2(g, 0);
    } else {
      Widget::RequestState2(g, menu);
      HelpSlot(g, scene, UiTextBoxList::kSlotPrepare);
    }
    Widget::SetInputEnabled(g, menu, 1);
    // Every arrival at the menu saves what changed (settings, unlocks, records).
    WriteSaveImage(g, GetSaveImage(g), 0, 0);
    SetPresenceForActiveUser(g, 1);
  }
  if (GuardFails(g, scene, {menu}, true)) return 0;
  if (g.ref<Widget>(menu).closedByAccept) {
    const int32_t index = g.ref<Widget>(menu).selectedIndex;
    const MainMenuEntry& e = index >= 0 && index < int32_t(kMainMenuEntries.size())
                                 ? kMainMenuEntries[size_t(index)]
                                 : kNoEntry;
    Sound(g, e.sound);
    if (e.exitCode == 0) {
      Widget::ForceState5(g, menu);
      HelpForSelection(g, scene, menu);
    }
    if (e.board >= 0) SetPresenceForActiveUser(g, e.board);
    if (e.takeUnlocks) {
      const ProgressData& progress = ProgressDataView(g);
      GameState& state = GameStateView(g);
      state.flagWords[0] = progress.kindBits[0].get();
      state.flagWords[1] = progress.kindBits[1].get();
    }
    if (e.exitCode != 0) g.ref<Scene3>(scene).base.exitCode = e.exitCode;
    if (e.state >= 0) {
      Request(g, scene, e.state);
      return 0;
    }
  }
  if (g.ref<Widget>(menu).closedByBack) {
    Sound(g, kSoundBack);
    PairOnScreen(g, scene);
    Request(g, scene, kTitleState);
  }
  return 1;
}

uint32_t Scene3::TwoChoiceMenuState(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene3::twoChoice);
  if (Entering(g, scene)) {
    SetPanelMode(g, scene, 2);
    if (g.ref<Scene3>(scene).state.previous == kMainMenuState) {
      OpenAfresh(g, menu);
    } else {
      Widget::RequestState2(g, menu);
      HelpSlot(g, scene, UiTextBoxList::kSlotPrepare);
    }
    return 1;
  }
  if (GuardFails(g, scene, {menu}, true)) return 0;
  if (g.ref<Widget>(menu).closedByAccept) {
    Sound(g, kSoundConfirm);
    Widget::ForceState5(g, menu);
    HelpForSelection(g, scene, menu);
    if (g.ref<Widget>(menu).selectedIndex == 1) {
      Request(g, scene, IsActivePadSignedIn(g) ? int16_t(12) : int16_t(30));
    } else {
      Request(g, scene, 11);
    }
    return 0;
  }
  if (g.ref<Widget>(menu).closedByBack) {
    Sound(g, kSoundBack);
    Widget::ForceState5(g, menu);
    Request(g, scene, kMainMenuState);
  }
  return 1;
}

uint32_t Scene3::TextPanelState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 11);
}
uint32_t Scene3::ListPanelState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 12);
}
uint32_t Scene3::ViewerPanelState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 13);
}

uint32_t Scene3::QuitConfirmState(Guest g, GuestAddr scene) {
  const GuestAddr menu = AddrOf(scene, &Scene3::noticeChoice);
  if (Entering(g, scene)) {
    SetPanelMode(g, scene, 2);
    OpenAfresh(g, menu);
    PairOnScreen(g, scene);
    return 1;
  }
  if (GuardFails(g, scene, {menu}, false)) return 0;
  const Widget& w = g.ref<Widget>(menu);
  if (w.closedByAccept && w.selectedIndex == 0) {
    Sound(g, kSoundStart);
    g.ref<Scene3>(scene).base.exitCode = kExitToDashboard;
    HelpSlot(g, scene, UiTextBoxList::kSlotCloseAll);
    Request(g, scene, kFadeOutState);
    return 0;
  }
  if (w.closedByAccept || w.closedByBack) {
    Sound(g, kSoundBack);
    Widget::ForceState5(g, menu);
    PairExit(g, scene);
    Request(g, scene, kMainMenuState);
  }
  return 1;
}

uint32_t Scene3::MessagePanelAState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 29);
}
uint32_t Scene3::MessagePanelBState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 30);
}

// --- Settings -----------------------------------------------------------------------------------

uint32_t Scene3::SettingsMenuState(Guest g, GuestAddr scene) {
  return RunSettingsMenu(g, scene, 14);
}
uint32_t Scene3::SettingsPanelsMenuState(Guest g, GuestAddr scene) {
  return RunSettingsMenu(g, scene, 15);
}
uint32_t Scene3::SlotPanel4State(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 16);
}
uint32_t Scene3::DecoratedPanelState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 17);
}
uint32_t Scene3::SlotPanel6State(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 18);
}
uint32_t Scene3::FramedPanelState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 19);
}
uint32_t Scene3::PadMenusMenuState(Guest g, GuestAddr scene) {
  return RunSettingsMenu(g, scene, 20);
}
uint32_t Scene3::PadMenusAState(Guest g, GuestAddr scene) {
  return PadMenus<OptionListMap6Panel, &Scene3::padMenusA>::Run(g, scene);
}
uint32_t Scene3::PadMenusBState(Guest g, GuestAddr scene) {
  return PadMenus<OptionListMap7Panel, &Scene3::padMenusB>::Run(g, scene);
}
uint32_t Scene3::ValuePanelsMenuState(Guest g, GuestAddr scene) {
  return RunSettingsMenu(g, scene, 23);
}
uint32_t Scene3::ValuePanelAState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 24);
}
uint32_t Scene3::ValuePanelBState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 25);
}
uint32_t Scene3::NoticePanelSecondModeState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 26);
}
uint32_t Scene3::ValuePanelCState(Guest g, GuestAddr scene) {
  return RunPanel(g, scene, 27);
}

// --- Player join and session start --------------------------------------------------------------

uint32_t Scene3::PlayerJoinState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    SetPanelMode(g, scene, 2);
    for (uint32_t k = 0; k < kPads; ++k) {
      Widget::RequestState1(g, JoinPanelAt(scene, k));
      Widget::SetInputEnabled(g, JoinPanelAt(scene, k), 1);
      SetPanelFlagByte(g, JoinPanelAt(scene, k));
    }
  }
  if (g.ref<Widget>(JoinPanelAt(scene, 0)).state.current != kWidgetActive) return 1;
  const uint32_t pressed = g.ref<Scene3>(scene).listener.pad.pressed;
  const GuestAddr setup = GetPlayerSetup(g);
  if (pressed & kStartBit) {
    Sound(g, kSoundConfirm);
    uint32_t mask = 0;
    for (uint32_t k = 0; k < kPads; ++k) {
      const GuestAddr panel = JoinPanelAt(scene, k);
      Widget::ForceState5(g, panel);
      const int32_t slot = FindSlotOfPanelPad(g, panel);
      if (PlayerSetup::HasPad(g, setup, slot)) {
        SetSlotUserWord(g, k, CountAssignedPadsBelow(g, panel));
        mask |= 1u << k;
      }
    }
    SetActivePadUserMask(g, mask);
    const bool online = IsActivePadSignedIn(g) != 0;
    if (online && CheckMultiplayerPrivilege(g)) {
      Request(g, scene, 34);
      return 0;
    }
    PairOnScreen(g, scene);
    PlayerSetup::ResetPads(g, setup);
    ClearInviteAcceptedRequest(g);
    RefreshActivePadUserMask(g);
    Request(g, scene, online ? int16_t(29) : int16_t(30));
    return 1;
  }
  if (pressed & kCancelBits) {
    Sound(g, kSoundBack);
    for (uint32_t k = 0; k < kPads; ++k) Widget::ForceState5(g, JoinPanelAt(scene, k));
    PlayerSetup::ResetPads(g, setup);
    ClearInviteAcceptedRequest(g);
    PairOnScreen(g, scene);
    Request(g, scene, kTitleState);
  }
  return 1;
}

uint32_t Scene3::JoinDialogState(Guest g, GuestAddr scene) {
  if (Entering(g, scene)) {
    SetPanelMode(g, scene, 3);
    InitDialogRequestKind4(g, AddrOf(scene, &Scene3::request));
    SystemFlow::PostDialogRequest(g, AddrOf(scene, &Scene3::flow), AddrOf(scene, &Scene3::request));
  }
  const uint32_t answer = g.ref<Scene3>(scene).flow.flowResult;
  if (answer == 1) {
    const bool second = g.ref<Scene3>(scene).flow.flowArgA == 1;
    g.ref<Scene3>(scene).base.exitCode = second ? 10 : 9;
    SetPresenceForActiveUser(g, second ? 8 : 4);
    TakeSessionShares(g);
    if (second) PlayerSetup::ResetNameRecords(g, GetPlayerSetup(g));
    ResetSessionMembership(g);
    PairOnScreen(g, scene);
    Request(g, scene, kFadeOutState);
    return 0;
  }
  if (answer == 2) {
    PairOnScreen(g, scene);
    RefreshActivePadUserMask(g);
    Request(g, scene, kTitleState);
  }
  return 1;
}

}  // namespace qf
