// The fixture of the lobby scenes' tests (scene 17, scenes 18 and 19): the front-end fixture with
// the screen faders, the voice bank and the menus' text maps, a scene made in a block full of junk
// and held by the current-scene handle, the latch set as if a state had been requested, the frame's
// state machine, the widgets' decide and cancel bytes as their own input leaves them, and the
// sign-in, privilege, session-group and pad states the states read.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/drawing/fader.h"
#include "core/input/input_globals.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/system/online_group.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/scene17.h"
#include "scenes/lobbies/scene18or19.h"
#include "scenes/scene_steps/scene_steps.h"
#include "tests/scenes/support/front_end_fixture.h"
#include "ui/widgets/widget.h"

namespace qf::test {

template <class SceneT>
class LobbySceneTest : public FrontEndTest {
 protected:
  LobbySceneTest() {
    ScreenFadersCreate(g());
    InstallVoiceBank();
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 0);
    SetActivePad(g(), 0);
  }
  ~LobbySceneTest() override {
    g().set_u32(kSessionService, 0);
    HandleRelease(g(), kCurrentSceneHandle, 0);
    for (GuestAddr s : scenes_) SceneT::DeletingDestructor(g(), s, 1);
  }

  // A scene made in a block full of junk, as the heap hands out used memory.
  GuestAddr NewScene(bool is19 = false) {
    const GuestAddr scene = crt::OperatorNew(g(), sizeof(SceneT));
    EXPECT_NE(scene, 0u);
    std::memset(g().host(scene), 0xA5, sizeof(SceneT));
    if constexpr (std::is_same_v<SceneT, Scene18Or19>) {
      SceneT::Construct(g(), scene, is19 ? 1 : 0);
    } else {
      SceneT::Construct(g(), scene);
    }
    scenes_.push_back(scene);
    scene_ = scene;
    return scene;
  }

  SceneT& S() { return g().template ref<SceneT>(scene_); }
  StateLatch& Latch() { return g().template ref<LatchedScene>(scene_).state; }
  Widget& W(GuestAddr widget) { return g().template ref<Widget>(widget); }
  GuestAddr M(auto member) { return rex::AddrOf(scene_, member); }
  PlayerSetup& PS() { return g().template ref<PlayerSetup>(GetPlayerSetup(g())); }
  Settings& Set() { return g().template ref<Settings>(GetSettings(g())); }
  int16_t State() { return Latch().current; }
  int16_t Pending() { return Latch().pending; }

  // The scene in `state` with `previous` before it, its entry due at the next commit.
  void Enter(int16_t state, int16_t previous = -1) {
    StateLatch& l = Latch();
    l.current = previous >= 0 ? previous : int16_t(state - 1);
    l.pending = state;
    l.first = 0;
  }
  // The frame's state machine: runs until a handler ends the frame; the handlers' passes counted.
  int Step() {
    for (int n = 1; n <= 50; ++n) {
      if (SceneT::RunState(g(), scene_)) return n;
    }
    ADD_FAILURE() << "the state machine did not settle";
    return 0;
  }
  void Frame() {
    ScreenFadersUpdate(g());
    Step();
  }
  // A widget's bytes as its own update leaves them when the player chose or backed out.
  void Choose(GuestAddr widget, int32_t index) {
    W(widget).selectedIndex = index;
    W(widget).closedByAccept = 1;
  }
  void Back(GuestAddr widget) { W(widget).closedByBack = 1; }
  void ClearBytes(GuestAddr widget) {
    W(widget).closedByAccept = 0;
    W(widget).closedByBack = 0;
  }

  // The active controller's user signed in online (and locally), or not at all.
  void SignIn(bool on) {
    g().set_u32(kSignedInMask, on ? 1u : 0u);
    g().set_u32(kOnlineSignedInMask, on ? 1u : 0u);
  }
  // The session group's two bytes: both set, or the group call unavailable.
  void GroupReady(bool on) {
    g().set_u8(kGroupLocalUserCount, on ? 1 : 0);
    g().set_u8(kGroupHasActiveUser, on ? 1 : 0);
  }
  void SetPadConnected(uint32_t pad, bool connected) {
    g().set_u32(kPadStatusWords + 4 * pad, connected ? 1 : 0);
  }
  // The scene's own controller's newly pressed word.
  void ScenePress(uint32_t bits) requires std::is_same_v<SceneT, Scene18Or19> {
    S().listener.pad.pressed = bits;
  }

  // A session service (its table answers nothing but what a test installs).
  GuestAddr Service() {
    if (!service_) {
      const GuestAddr table = Alloc(4 * xsession::kServiceSlots);
      service_ = Alloc(8);
      g().set_u32(service_, table);
    }
    g().set_u32(kSessionService, service_);
    return service_;
  }

  std::vector<GuestAddr> scenes_;
  GuestAddr scene_ = 0;

 private:
  GuestAddr service_ = 0;
};

using LobbyTest = LobbySceneTest<Scene18Or19>;

}  // namespace qf::test
