// The save-data panel's fixture: the panel made and opened as scene 3 opens it, its texts planted
// as named id maps, a system UI host that keeps each message box for the test (or a fuzz target) to
// answer, and a storage device on a real folder. A test either ends the storage requests itself
// (Complete) or runs the real content flows over the folder (StorageFrame, PutSaveFile).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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
#include "platform/xapi/xfile.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/session_services.h"
#include "tests/support/temp_dir.h"
#include "tests/ui/support/menu_fixture.h"
#include "ui/menus/save_data_panel.h"

namespace qf::test {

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
      image().U32(kBytesRead, sizeof(SaveImage));
    }
    image().U32(kPlatformRequestKind, kRequestNone);
    image().U32(kPlatformResult, result);
  }
  // Frames until the machine stands in `state` (at most 20).
  void RunTo(int16_t state) {
    for (int i = 0; i < 20 && State() != state; ++i) Frame();
    ASSERT_EQ(State(), state);
  }

  // The real content flows serve the panel's requests: their texts ("M<id>"), the package's device
  // name and the path format, planted as the game holds them.
  void UseStorageFlows() {
    image().String(kContentRootName, "save");
    image().String(kContentPathFormat, "%s:\\%s");
    for (uint32_t id = 0; id < kContentTextCount; ++id) {
      const std::string text = "M" + std::to_string(id);
      image().U32(kContentTextTables + 4 * id, Wide(std::u16string(text.begin(), text.end())));
    }
    image().U32(kPlatformHandle, 0xFFFFFFFFu);
  }
  // The saved game on the device: its package (a sound record of the saved-game type) holding a
  // save file of `bytes`.
  void PutSaveFile(std::string_view bytes) {
    std::string record = {'Q', 'F', 'C', 'P', 0, 0, 0, 1};
    record.resize(8 + 2 * xam::kContentDisplayNameLength);
    dir_.Write("QFSAVE/.package", record);
    dir_.Write("QFSAVE/QFSAVE", bytes);
  }
  // The bytes of a sound save: the defaults, sealed, built at `at` (a new block when 0).
  std::string SoundSave(GuestAddr at = 0) {
    if (!at) at = Alloc(sizeof(SaveImage));
    BuildDefaultSaveImage(g(), at);
    return std::string(reinterpret_cast<const char*>(g().host(at)), sizeof(SaveImage));
  }
  // One frame with the storage requests run by the real flows.
  uint32_t StorageFrame() {
    uint32_t r = S::Update(g(), panel);
    PlatformStep(g());
    for (int i = 0; i < 4; ++i) {
      xam::WaitContentWork();
      xam::ReleaseCompletions();
    }
    return r;
  }

  TempDir dir_;
  QuestionHost host;
  GuestAddr panel = 0;
};

}  // namespace qf::test
