// The start-up of the scene framework and the transition run of the frames in which a gate is set.
#include "core/flow/session_events.h"
#include "core/handles/handle.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/player_setup.h"
#include "core/scenes/scene.h"
#include "core/session/session_layer.h"
#include "core/shared/step_until_done.h"
#include "core/sound/sound.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/logging.h"
#include "ui/panels/online_panels.h"

namespace qf {
namespace {

// Three scene-framework words that start-up clears.
constexpr GuestAddr kSceneWordA = 0x829B2118;
constexpr GuestAddr kSceneWordB = 0x829B211C;
constexpr GuestAddr kSceneWordC = 0x829B2120;

constexpr int16_t kMainMenuScene = 3;

// Logo, main menu and the scenes from 22 on run without the console checks; the others, and ids
// out of range, run with them.
bool RunsConsoleChecks(int16_t id) {
  return id > 32 || (id >= 4 && id <= 21) || id < 0;
}

// The console events of a transition run; false when the run ends here.
bool ConsoleChecks(Guest g) {
  if (GetUserEventFlag(g) != 0 && IsSystemUiBusy(g) == 0) {
    // Back to the main menu, once the box has been shown.
    if (ShowLocalizedMessageBox(g) == 0) return false;
    ClearUserEventFlag(g);
    ShutdownOnlineSession(g);
    g.ref<PlayerSetup>(GetPlayerSetup(g)).titleRoadRequest = 1;
    SoundStopAll(g, 0);
    HandleDeleteTarget(g, kCurrentSceneHandle);
    RequestScene(g, kMainMenuScene);
    return false;
  }
  if (GetUserEventFlag(g) != 0) return false;  // waits for the system interface
  if (FetchAcceptedInvite(g) != 0 && ShowLocalizedMessageBoxB(g) != 0) {
    ClearInviteAcceptedRequest(g);
  }
  return true;
}

}  // namespace

void StartScenes(Guest g) {
  g.set_u32(kSceneWordC, 0);
  g.set_u32(kSceneWordB, 0);
  g.set_u32(kSceneWordA, 0);
  HandleDeleteTarget(g, kCurrentSceneHandle);
  InitGlobalsAtStartup(g);
  LoadStartupResources(g, GetResourcePack(g));
  RegisterSessionEventHandlers(g);
}

void SceneTransition(Guest g) {
  StepUntilDone(rex::SceneLog(), "the scene switch", [&] { return (SceneSwitch(g) & 0xFF) != 0; });
  if (RunsConsoleChecks(g.ref<StateLatch>(kSceneSwitchLatch).current) && !ConsoleChecks(g)) return;
  RunResourcePackLoader(g, GetResourcePack(g));
  if (HandleGet(g, kCurrentSceneHandle) != 0) {
    rex::CallVirtual<void>(g, HandleGetUnchecked(g, kCurrentSceneHandle),
                           Scene::kSlotTransitionHook);
  }
  TimedCallbackSlot::Invoke(g, kTransitionTimer);
}

}  // namespace qf
