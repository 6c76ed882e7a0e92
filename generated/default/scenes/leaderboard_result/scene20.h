// Scene 20, the leaderboard result screen: it reads the player's own rows on the board of the
// mode played and on the overall board 45, writes the last result to each board it improves, and
// shows it on the leaderboard panel, first on the mode's board and then on board 45. Errors show a
// message; a pad that is not signed in is asked to sign in. The enter routine then returns to
// scene 3. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/graphics/graphics_object.h"
#include "core/input/input_listener.h"
#include "core/scenes/scene.h"
#include "core/scenes/scene_switch_rows.h"
#include "core/shared/deleting_destructor.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/std_vector.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "ui/menus/menu_widget.h"
#include "ui/panels/ranking_panels.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct Scene20 {
  static constexpr GuestAddr kVTable = 0x8208977C;
  enum State : int16_t {
    kStart,
    kFadeIn,
    kReadModeBoard,
    kReadOverallBoard,
    kWriteScores,
    kErrorMessage,
    kSignInPrompt,
    kModePanel,
    kOverallPanel,
    kFadeOut,
    kFinish,
    kStates
  };
  enum Display : int32_t {
    kShowNothing,
    kShowWaiting,
    kShowError,
    kShowPrompt,
    kShowModeBoard,
    kShowOverallBoard
  };
  static constexpr int32_t kOverallBoard = 45;

  Scene base;
  StateLatch state;  // +12
  uint8_t pad22[2];
  TimedCallbackSlot callbackSlot;  // +24
  InputListener input;             // +40
  stl::Vector writes;              // +248: SessionRequestEntry
  uint8_t pad260[4];
  be<int32_t> modeBoard;          // +264: negative none
  be<int32_t> overallBoard;       // +268
  be<uint32_t> modeRank;          // +272: the player's own
  be<uint32_t> overallRank;       // +276
  be<int64_t> modeRating;         // +280
  be<int64_t> overallRating;      // +288
  LocalRankingPanel panel;        // +296
  MenuWidget errorMessage;        // +2284
  MenuWidget signInPrompt;        // +4000
  be<int32_t> topListIndex;       // +5716: the last result's place in the local top ten, -1 none
  be<int32_t> display;            // +5720
  GraphicsObjectQuad background;  // +5724
  TextObject waitingText;         // +5948
  be<uint32_t> dotFrames;         // +6136
  uint8_t pad6140[4];

  // `CreateScene20`: operator new of the scene, then the constructor; 0 without memory.
  QF_STATIC_ROUTINE(0x8250D7B0, GuestAddr, Create);
  static GuestAddr Construct(Guest g, GuestAddr scene);
  static void Destruct(Guest g, GuestAddr scene);
  static constexpr auto& DeletingDestructor = DeleteThrough<&Destruct>;
  static void Update(Guest g, GuestAddr scene);
  static void Draw(Guest g, GuestAddr scene);
  static uint32_t RunState(Guest g, GuestAddr scene);

  static uint32_t ReadOwnLeaderboardRow(Guest g, GuestAddr scene);   // states 2 and 3
  static uint32_t WriteImprovedScores(Guest g, GuestAddr scene);     // 4
  static uint32_t RunErrorMessage(Guest g, GuestAddr scene);         // 5
  static uint32_t RunSignInPrompt(Guest g, GuestAddr scene);         // 6
  static uint32_t RunModeResultsPanel(Guest g, GuestAddr scene);     // 7
  static uint32_t RunOverallResultsPanel(Guest g, GuestAddr scene);  // 8
  static void DrawWaitingText(Guest g, GuestAddr scene);
  // The text, then one to four dots after it, changing every 16 frames.
  static void DrawTextWithDots(Guest g, GuestAddr scene, GuestAddr text);
};
static_assert(offsetof(Scene20, callbackSlot) == 24);
static_assert(offsetof(Scene20, input) == 40);
static_assert(offsetof(Scene20, writes) == 248);
static_assert(offsetof(Scene20, modeBoard) == 264);
static_assert(offsetof(Scene20, modeRating) == 280);
static_assert(offsetof(Scene20, overallRating) == 288);
static_assert(offsetof(Scene20, panel) == 296);
static_assert(offsetof(Scene20, errorMessage) == 2284);
static_assert(offsetof(Scene20, signInPrompt) == 4000);
static_assert(offsetof(Scene20, topListIndex) == 5716);
static_assert(offsetof(Scene20, display) == 5720);
static_assert(offsetof(Scene20, background) == 5724);
static_assert(offsetof(Scene20, waitingText) == 5948);
static_assert(offsetof(Scene20, dotFrames) == 6136);
static_assert(sizeof(Scene20) == 6144);
// The scene switch creates it by its row.
static_assert(SceneSwitchRowOf(20).creator == Scene20::CreateAddress);

inline constexpr rex::SlotRow kScene20Slots[] = {
    QF_SLOT(Scene::kSlotDestroy, Scene20::DeletingDestructor),
    QF_SLOT(Scene::kSlotTransitionHook, Scene20::Draw),
    QF_SLOT(Scene::kSlotUpdate, Scene20::Update),
};
inline constexpr rex::ClassTable kScene20Class{
    .name = "Scene20", .image = Scene20::kVTable, .rows = kScene20Slots};

}  // namespace qf
