// The fixture of the lobby scenes' tests (scenes 15 to 19): the front-end fixture with
// the screen faders, the voice bank and the menus' text maps, a scene made in a block full of junk
// and held by the current-scene handle, the latch set as if a state had been requested, the frame's
// state machine, the widgets' decide and cancel bytes as their own input leaves them, and the
// sign-in, privilege, session-group and pad states the states read.
#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/drawing/fader.h"
#include "core/input/input_globals.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/records/save_blocks.h"
#include "core/session/session_service.h"
#include "core/system/leaderboards.h"
#include "core/system/online_group.h"
#include "core/system/system_dialogs.h"
#include "core/system/text_verify.h"
#include "core/system/user_signin.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/net/xsession.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "platform/xapi/xthread.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/scene15or16.h"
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
  GuestAddr NewScene(bool flag = false) {
    const GuestAddr scene = crt::OperatorNew(g(), sizeof(SceneT));
    EXPECT_NE(scene, 0u);
    std::memset(g().host(scene), 0xA5, sizeof(SceneT));
    if constexpr (std::is_same_v<SceneT, Scene18Or19> || std::is_same_v<SceneT, Scene15Or16>) {
      SceneT::Construct(g(), scene, flag ? 1 : 0);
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
  // A choice of the widget's, or with -1 backing out of it.
  void ChooseOrBack(GuestAddr widget, int32_t choice) {
    if (choice < 0) {
      Back(widget);
    } else {
      Choose(widget, choice);
    }
  }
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
  void ScenePress(uint32_t bits) requires(std::is_same_v<SceneT, Scene18Or19> ||
                                          std::is_same_v<SceneT, Scene15Or16>) {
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

  // The first `n` records of the profile table in use.
  void ProfilesInUse(uint32_t n) {
    const GuestAddr table = GetProfileTable(g());
    for (uint32_t i = 0; i < 90; ++i) {
      ProfileRecord& r = g().template ref<ProfileRecord>(table + 524 * i);
      r.flags = i < n ? ProfileRecord::kInUse : uint8_t(0);
    }
  }
  // The presence value user 0 was last given.
  uint32_t LastPresence() {
    uint32_t value = 0xFFFFFFFF;
    for (const auto& c : xam::ContextCalls()) {
      if (c.user == 0 && c.context == kPresenceContext) value = c.value;
    }
    return value;
  }

  std::vector<GuestAddr> scenes_;
  GuestAddr scene_ = 0;

 private:
  GuestAddr service_ = 0;
};

using LobbyTest = LobbySceneTest<Scene18Or19>;

// A host that keeps the keyboard request for the test to answer.
class KeyboardHost : public xam::SystemUiHost {
 public:
  void ShowMessageBox(xam::MessageBoxRequest, std::function<void(xam::MessageBoxAnswer)>) override {
  }
  void ShowKeyboard(xam::KeyboardRequest request,
                    std::function<void(xam::KeyboardAnswer)> done) override {
    keyboard = std::move(request);
    keyboard_done = std::move(done);
  }
  xam::KeyboardRequest keyboard;
  std::function<void(xam::KeyboardAnswer)> keyboard_done;
};

// The lobby states' fixture: the system's completions held for the test to answer, the widgets'
// opening slot planted on the tables a test names, and the checks, profiles and text check the
// states read.
template <class SceneT>
class LobbyStatesTest : public LobbySceneTest<SceneT> {
 protected:
  using Base = LobbySceneTest<SceneT>;
  using Base::g;
  using Base::image;
  using Base::Set;
  using Base::W;

  LobbyStatesTest() { xam::HoldCompletions(true); }
  ~LobbyStatesTest() override {
    xam::SetSystemUiHost(nullptr);
    xam::ResetCompletions();
    xam::ResetUsers();
  }

  // The lists' opening slot as the program lays it out: the plain menu's row
  // (MenuWidget::RequestState1), which the tables of the lists built on it hold as the image's
  // tables hold their base's words.
  void OpenThroughTheMenusRow(std::initializer_list<GuestAddr> tables) {
    const GuestAddr open = this->NextFakeAddress();
    image().U32(MenuWidget::kVTable + 4 * Widget::kSlotOpen, open);
    this->BindClasses();
    for (GuestAddr table : tables) image().U32(table + 4 * Widget::kSlotOpen, open);
  }

  void Privileges(bool multiplayer, bool content = true) {
    xam::SetPrivilegeAnswer(0, kPrivilegeMultiplayer, 0, multiplayer);
    xam::SetPrivilegeAnswer(0, kPrivilegeSocial, 0, content);
    xam::SetPrivilegeAnswer(0, kPrivilegeContent, 0, content);
  }
  // Everything the menus check: signed in, privileges, the session group ready.
  void AllReady() {
    this->SignIn(true);
    Privileges(true);
    this->GroupReady(true);
  }
  // Opened (or reactivated) by the last request, whether or not its own update has run since.
  bool Open(GuestAddr widget) {
    const int16_t s = W(widget).state.pending;
    return s >= kWidgetOpeningFromZero && s <= kWidgetActive;
  }
  // The widget's own per-frame update, as the scene's update runs it.
  void Update(GuestAddr widget) { rex::CallVirtual<void>(g(), widget, Widget::kSlotUpdate); }
  void FramesUntilIdle() {
    for (int n = 0; n < 40 && !ScreenFaderIsIdle(g(), 1); ++n) this->Frame();
  }
  void SelectProfile(int8_t group, uint8_t slot) {
    Set().profileSource = group;
    Set().profileIndex = slot;
  }
  GuestAddr Record(uint32_t index) { return GetProfileTable(g()) + 524 * index; }
  void SetName(GuestAddr record, const std::u16string& name) {
    for (uint32_t i = 0; i < 17; ++i) {
      g().set_u16(record + 34 + 2 * i, i < name.size() ? uint16_t(name[i]) : uint16_t(0));
    }
  }
  std::u16string Name(GuestAddr record) { return xam::ReadGuestWideText(g(), record + 34); }

  // The platform's text check: answers at once with the verdict (0 passes) or fails.
  void TextCheck(bool answers, uint32_t verdict) {
    this->Fake(addr::kXStringVerify, [this, answers, verdict](rex::Guest t) {
      checked_ = ReadGuestWideString(t.base, kTextVerifyText);
      if (answers) t.set_u32(t.u32(kTextVerifyResults), verdict);
      t.ctx.r3.u64 = answers ? 0 : 87;
    });
    TextVerifyInit(g());
  }
  void WaitForTextCheck() {
    release_ = true;
    const GuestAddr thread = g().u32(kTextVerifyThreadHandle);
    ASSERT_NE(thread, 0u);
    EXPECT_EQ(xapi::WaitForSingleObject(g(), thread, 5000), xapi::kWaitObject0);
  }

  std::u16string checked_;
  std::atomic<bool> release_{true};
};

}  // namespace qf::test
