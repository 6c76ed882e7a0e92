#include "ui/menus/save_data_panel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/flow/dialog_pages.h"
#include "core/records/global_records.h"
#include "core/records/save_image.h"
#include "core/records/settings.h"
#include "core/storage/content_requests.h"
#include "core/system/platform_request.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "platform/xam/xcontent.h"
#include "platform/xam/xnotify.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/session_services.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/menu_fixture.h"

namespace qf::test {
namespace {

// A host that keeps each message box for the test to answer.
class QuestionHost : public xam::SystemUiHost {
 public:
  void ShowMessageBox(xam::MessageBoxRequest request,
                      std::function<void(xam::MessageBoxAnswer)> done) override {
    shown.push_back(request.text);
    buttons = request.buttons;
    answer = std::move(done);
  }
  void ShowKeyboard(xam::KeyboardRequest, std::function<void(xam::KeyboardAnswer)> done) override {
    done({true, {}});
  }
  std::vector<std::u16string> shown;
  std::vector<std::u16string> buttons;
  std::function<void(xam::MessageBoxAnswer)> answer;
};

constexpr uint32_t kA = 0x1000;
constexpr uint8_t kMarkedSource = 0x5A;  // a Settings value no default has
constexpr uint32_t kNotFound = 1;        // the storage layer's result: no save file

class SaveDataPanelTest : public SessionServices<MenuTest> {
 protected:
  using S = SaveDataPanel;

  SaveDataPanelTest() {
    InstallVoiceBank();
    xam::ResetCompletions();
    xam::ResetUsers();
    xam::ResetNotifications();
    xam::ResetSystemUi();
    xam::HoldCompletions(true);
    xam::ResetContent();
    xam::SetContentFolder(dir_.path());
    xam::SetSystemUiHost(&host);
    PlantMap(4, 4, 3);
    PlantMap(8, 0, 1);
    PlantMap(8, 7, 2);
    PlantMap(8, 2, 1);
    PlantMap(8, 3, 1);
    PlantMap(0, 32, 2);
    image().WideString(kSessionLegendLead, u"|");
    GuestAddr name = Alloc(16);
    image().String(name, "QFSAVE");
    image().U32(kSaveFileNames, name);
    image().U32(kActivePadWord, 0);
    SignedIn(true);
    panel = NewMenu(sizeof(SaveDataPanel));
    SubStateMenuPanel::ClearFourFlags(g(), panel);
    BuildDefaultSaveImage(g(), GetSaveImage(g()));
    LoadSaveImage(g(), GetSaveImage(g()));
  }
  ~SaveDataPanelTest() override {
    xam::SetSystemUiHost(nullptr);
    xam::ResetSystemUi();
    xam::ResetContent();
    xam::ResetCompletions();
  }

  void SignedIn(bool in) { image().U32(kSignedInMask, in ? 1u : 0u); }
  // The scene's opening: the modes, the machine back to its start, the widget active.
  void Open(uint8_t load_mode) {
    auto& p = g().ref<SubStateMenuPanel>(panel);
    p.loadMode = load_mode;
    p.forceDeviceSelection = load_mode ? 0 : 1;
    SubStateMenuPanel::ResetSubState(g(), panel);
    Activate();
  }
  void Activate() {
    W(panel).state.current = kWidgetActive;
    W(panel).state.pending = kWidgetActive;
    W(panel).inputEnabled = 1;
  }
  void Press(uint32_t pressed) {
    W(panel).input.pad.pressed = pressed;
    W(panel).input.pad.held = 0;
  }
  int16_t State() { return g().ref<SubStateMenuPanel>(panel).subState.current; }
  // One frame: the panel's update, then the platform's completions.
  uint32_t Frame() {
    uint32_t r = S::Update(g(), panel);
    xam::WaitContentWork();
    xam::ReleaseCompletions();
    return r;
  }
  void Answer(uint32_t button) {
    ASSERT_TRUE(host.answer);
    auto done = std::move(host.answer);
    host.answer = nullptr;
    done({button == xam::kNoButton, button});
    xam::ReleaseCompletions();
  }
  uint32_t Request() { return g().u32(kPlatformRequestKind); }
  // The storage layer ends its request with `result`; a load fills its destination with a
  // sound image, or junk when `damaged`.
  void Complete(uint32_t result, bool damaged = false) {
    if (Request() == kRequestContentLoad && result == 0) {
      GuestAddr to = g().u32(kLoadDestination);
      BuildDefaultSaveImage(g(), to);
      if (damaged) g().set_u8(to + 100, uint8_t(g().u8(to + 100) ^ 0xFF));
    }
    image().U32(kPlatformRequestKind, kRequestNone);
    image().U32(kPlatformResult, result);
  }
  // Frames until the machine stands in `state` (at most 20).
  void RunTo(int16_t state) {
    for (int i = 0; i < 20 && State() != state; ++i) Frame();
    ASSERT_EQ(State(), state);
  }

  TempDir dir_;
  QuestionHost host;
  GuestAddr panel = 0;
};

TEST_F(SaveDataPanelTest, NotSignedInShowsTheNoticeUntilDismissedWithOneSound) {
  SignedIn(false);
  Open(1);
  EXPECT_EQ(Frame(), 0u);  // the notice asks for the widget to open again
  EXPECT_EQ(State(), S::kNotice);
  EXPECT_EQ(W(panel).state.pending, kWidgetOpeningFromZero);
  auto items = Items(panel);
  ASSERT_EQ(items.size(), 4u);
  EXPECT_EQ(items[0].text, Named(4, 4, 0));
  EXPECT_EQ(items[1].kind, kTextItemSpacer);
  EXPECT_EQ(items[3].text, Named(4, 4, 2));
  for (const auto& item : items) EXPECT_NE(item.kind, kTextItemSelectable);
  EXPECT_TRUE(Ids(panel).empty());
  // The re-opening keeps the machine where it is.
  SubStateMenuPanel::ResetSubState(g(), panel);
  Activate();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), 1u);
  EXPECT_TRUE(Sounds().empty());
  EXPECT_EQ(Request(), kRequestNone);
  Press(kA);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
  EXPECT_EQ(W(panel).closedByAccept, 1);
  EXPECT_EQ(W(panel).closedByBack, 1);
  EXPECT_TRUE(Items(panel).empty());
  EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).keepSubState, 0);
  Press(kA);
  Frame();
  EXPECT_EQ(Sounds().size(), 1u);
}

TEST_F(SaveDataPanelTest, CancelledSelectorAndFirstButtonGoOnWithoutADevice) {
  xam::SetContentFolder({});  // the selector is cancelled
  Open(0);
  RunTo(S::kNoDeviceQuestion);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], Named(8, 2, 0) + u"|");
  EXPECT_EQ(host.buttons, (std::vector<std::u16string>{Named(0, 32, 0), Named(0, 32, 1)}));
  EXPECT_EQ(Frame(), 1u);  // waits for the answer
  Answer(0);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(GetStorageDeviceChosenFlag(g()), 0);
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
  EXPECT_EQ(Request(), kRequestNone);  // nothing read or written
}

TEST_F(SaveDataPanelTest, LoadModeAppliesASoundSave) {
  SettingsView(g()).profileSource = int8_t(kMarkedSource);
  Open(1);
  RunTo(S::kRead);
  EXPECT_EQ(Request(), kRequestContentLoad);
  EXPECT_EQ(g().u32(kLoadDestination), GetSaveImage(g()));
  EXPECT_EQ(Frame(), 1u);  // still reading
  Complete(0);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(State(), S::kFinish);
  EXPECT_NE(uint8_t(SettingsView(g()).profileSource), kMarkedSource);  // the save's records
  EXPECT_TRUE(host.shown.empty());
  EXPECT_EQ(Request(), kRequestNone);
}

TEST_F(SaveDataPanelTest, OverwriteQuestionWritesWithForceOrChoosesAgain) {
  Open(0);
  RunTo(S::kRead);
  EXPECT_EQ(g().u32(kLoadDestination), rex::AddrOf(panel, &SaveDataPanel::probe));
  Complete(0);
  EXPECT_EQ(Frame(), 1u);  // the question waits for the next frame
  EXPECT_EQ(State(), S::kRead);
  Frame();
  EXPECT_EQ(State(), S::kOverwriteQuestion);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], Named(8, 7, 0) + Named(8, 7, 1));
  // Another answer: the device selector again.
  Answer(1);
  RunTo(S::kRead);
  Complete(0);
  RunTo(S::kOverwriteQuestion);
  Answer(0);
  Frame();
  // The records are unchanged since the last save, yet the confirmed overwrite writes them.
  EXPECT_EQ(Request(), kRequestContentSave);
  EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).overwriteConfirmed, 1);
  EXPECT_EQ(Frame(), 1u);
  Complete(0);
  EXPECT_EQ(Frame(), 0u);
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
}

TEST_F(SaveDataPanelTest, NotFoundWritesTheRecordsInCheckModeAndDefaultsInLoadMode) {
  for (uint8_t load_mode : {0, 1}) {
    SCOPED_TRACE(load_mode);
    SettingsView(g()).profileSource = int8_t(kMarkedSource);
    Open(load_mode);
    RunTo(S::kRead);
    Complete(kNotFound);
    Frame();
    EXPECT_EQ(State(), S::kWrite);
    EXPECT_EQ(Request(), kRequestContentSave);
    EXPECT_EQ(g().ref<SubStateMenuPanel>(panel).loadMode, load_mode);
    bool kept = uint8_t(SettingsView(g()).profileSource) == kMarkedSource;
    EXPECT_EQ(kept, load_mode == 0);
    Complete(0);
    Frame();
    EXPECT_EQ(State(), S::kFinish);
  }
}

TEST_F(SaveDataPanelTest, RefusedReadIsAskedForAgain) {
  Open(1);
  RunTo(S::kDevice);
  image().U32(kPlatformRequestKind, kRequestContentSave);  // another request runs
  image().U32(kPlatformResult, 0);
  RunTo(S::kRead);
  Frame();
  Frame();
  EXPECT_EQ(State(), S::kRead);
  EXPECT_EQ(Request(), kRequestContentSave);  // nothing judged, nothing read yet
  Complete(0);
  Frame();
  EXPECT_EQ(Request(), kRequestContentLoad);
  EXPECT_EQ(State(), S::kRead);
}

TEST_F(SaveDataPanelTest, FailedReadAsksAboutTheDeviceAndWritesNothing) {
  Open(1);
  RunTo(S::kRead);
  Complete(7);
  Frame();
  EXPECT_EQ(State(), S::kNoDeviceQuestion);
  EXPECT_EQ(Request(), kRequestNone);
}

TEST_F(SaveDataPanelTest, DamagedSaveRechecksThenWritesOrAsksAboutTheDevice) {
  Open(0);
  RunTo(S::kRead);
  Complete(0, true);  // the probe is damaged, the game's image is sound
  Frame();
  EXPECT_EQ(State(), S::kDamagedQuestion);
  ASSERT_EQ(host.shown.size(), 1u);
  EXPECT_EQ(host.shown[0], Named(8, 3, 0) + u"|");
  Answer(xam::kNoButton);  // cancelled: the no-device question
  Frame();
  EXPECT_EQ(State(), S::kNoDeviceQuestion);
  Answer(1);  // choose again
  RunTo(S::kRead);
  Complete(0, true);
  Frame();
  Answer(0);
  Frame();
  EXPECT_EQ(State(), S::kRecheck);
  EXPECT_EQ(Request(), kRequestContentDelete);
  Complete(0);
  Frame();
  EXPECT_EQ(State(), S::kWrite);
}

TEST_F(SaveDataPanelTest, RefusedRequestsAreRetriedEveryFrame) {
  Open(0);
  RunTo(S::kRead);
  Complete(0);
  Frame();
  // A box already up makes the platform refuse the next one.
  GuestAddr list = Alloc(8);
  image().Words(list, {0, 0});
  ASSERT_EQ(ShowMessageBox(g(), Wide(u"T"), Wide(u"busy"), list, 0, 2), 1u);
  for (int i = 0; i < 4; ++i) {
    S::Update(g(), panel);
    EXPECT_EQ(State(), S::kOverwriteQuestion);
  }
  EXPECT_EQ(host.shown.size(), 1u);  // only the blocking box
  Answer(0);
  Frame();
  EXPECT_EQ(host.shown.size(), 2u);
  EXPECT_EQ(host.shown[1], Named(8, 7, 0) + Named(8, 7, 1));
}

// The achievements panel: the system view for a signed-in user, else the same notice.
TEST_F(SaveDataPanelTest, AchievementsViewClosesOnTheFirstIdleFrameWithoutASound) {
  GuestAddr a = NewMenu(AchievementsPanel::kSize);
  SubStateMenuPanel::ClearFirstFlagAcceptAOnly(g(), a);
  SubStateMenuPanel::ResetSubState(g(), a);
  std::swap(panel, a);
  Activate();
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 1u);
  EXPECT_EQ(State(), AchievementsPanel::kSystemView);
  image().U8(kSystemUiVisible, 1);  // the view is up
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 1u);
  EXPECT_EQ(State(), AchievementsPanel::kSystemView);
  image().U8(kSystemUiVisible, 0);
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 0u);
  EXPECT_EQ(State(), AchievementsPanel::kFinish);
  EXPECT_EQ(W(panel).state.pending, kWidgetClosing);
  EXPECT_EQ(W(panel).closedByAccept, 1);
  EXPECT_TRUE(Sounds().empty());
}

TEST_F(SaveDataPanelTest, AchievementsNoticeWithoutSignInUntilDismissed) {
  GuestAddr a = NewMenu(AchievementsPanel::kSize);
  SubStateMenuPanel::ClearFirstFlagAcceptAOnly(g(), a);
  SubStateMenuPanel::ResetSubState(g(), a);
  std::swap(panel, a);
  SignedIn(false);
  Activate();
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 0u);
  EXPECT_EQ(State(), AchievementsPanel::kNotice);
  EXPECT_EQ(Items(panel).size(), 4u);
  SubStateMenuPanel::ResetSubState(g(), panel);  // the re-opening keeps the notice
  Activate();
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 1u);
  EXPECT_EQ(State(), AchievementsPanel::kNotice);
  Press(kA);
  EXPECT_EQ(AchievementsPanel::Update(g(), panel), 0u);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{333});
  EXPECT_TRUE(Items(panel).empty());
}

}  // namespace
}  // namespace qf::test
