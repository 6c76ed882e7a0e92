// Tests of the saved-game content requests on a real folder: a fresh temporary user data folder
// as the storage device, the prompt's texts and the save file's name planted in the image, and a
// system UI host that answers each message box from a script and remembers which texts it showed.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "core/storage/content_requests.h"
#include "core/system/platform_request.h"
#include "core/timing/state_latch.h"
#include "platform/xam/xcontent.h"
#include "tests/core/system/system_fixture.h"
#include "tests/support/temp_dir.h"

namespace qf::test {

// Answers every message box at once with the next scripted button (the first button when the
// script has run out), and records the message ids it showed (texts "M<id>").
class ScriptedPromptHost : public xam::SystemUiHost {
 public:
  void ShowMessageBox(xam::MessageBoxRequest request,
                      std::function<void(xam::MessageBoxAnswer)> done) override {
    int id = std::stoi(std::string(request.text.begin() + 1, request.text.end()));
    shown.push_back(id);
    if (on_show) on_show(id);
    uint32_t button = 0;
    if (!buttons.empty()) {
      button = buttons.front();
      buttons.pop_front();
    }
    done({button == xam::kNoButton, button});
  }
  void ShowKeyboard(xam::KeyboardRequest, std::function<void(xam::KeyboardAnswer)> done) override {
    done({true, {}});
  }
  std::deque<uint32_t> buttons;
  std::vector<int> shown;
  std::function<void(int)> on_show;  // runs before the answer
};

class ContentTest : public SystemTest {
 protected:
  static constexpr char kName[] = "QFSAVE";

  ContentTest() {
    xam::ResetContent();
    xam::SetContentFolder(dir_ / "content");
    dir_.Write("not-a-folder", "a file");
    xam::SetSystemUiHost(&host);
    image().String(kContentRootName, "save");
    image().String(kContentPathFormat, "%s:\\%s");
    for (int id = 0; id < int(kContentTextCount); ++id) {
      image().U32(kContentTextTables + 4 * uint32_t(id),
                  WideText(u"M" + ToU16(std::to_string(id))));
    }
    name_ = Alloc(64);
    image().String(name_, kName);
    display_ = WideText(u"Quillfang");
    image().U32(kPlatformHandle, 0xFFFFFFFFu);
  }
  ~ContentTest() override {
    xam::SetSystemUiHost(nullptr);
    xam::ResetContent();
    xapi::ResetObjects();
  }

  StateLatch& Latch(rex::Guest g) { return g.ref<StateLatch>(kPlatformLatch); }
  static std::u16string ToU16(const std::string& s) { return {s.begin(), s.end()}; }

  // The platform's work of one frame done, its completions written.
  static void Settle() {
    for (int i = 0; i < 4; ++i) {
      xam::WaitContentWork();
      xam::ReleaseCompletions();
    }
  }
  // Frames until the request ends (or `max` frames); answers how many ran.
  int RunRequest(int max = 50) {
    for (int frame = 1; frame <= max; ++frame) {
      PlatformStep(g());
      Settle();
      if (g().u32(kPlatformRequestKind) == kRequestNone) return frame;
    }
    return max;
  }

  // A save image of `size` bytes whose bytes count up from `seed`.
  uint32_t Data(uint32_t size, uint8_t seed) {
    uint32_t a = Alloc(size);
    for (uint32_t i = 0; i < size; ++i) image().U8(a + i, uint8_t(seed + i));
    return a;
  }
  static std::string Expected(uint32_t size, uint8_t seed) {
    std::string s(size, '\0');
    for (uint32_t i = 0; i < size; ++i) s[i] = char(uint8_t(seed + i));
    return s;
  }
  void ChooseDevice() { image().U32(kStorageDeviceId, xam::kContentDeviceId); }

  // Saves through the flow with the device already chosen: silent when the package exists,
  // message 5 (first button: create) when it does not.
  void Save(uint32_t size, uint8_t seed) {
    ChooseDevice();
    ASSERT_EQ(RequestContentSave(g(), name_, display_, Data(size, seed), size), 1u);
    RunRequest();
    ASSERT_EQ(g().u32(kPlatformResult), 0u);
  }

  // The device goes away (its folder cannot be used) until `back` is called.
  void PullDevice() { xam::SetContentFolder(dir_ / "not-a-folder" / "content"); }
  void ReturnDevice() { xam::SetContentFolder(dir_ / "content"); }

  std::filesystem::path SavedFile() const { return dir_ / "content" / kName / kName; }

  TempDir dir_;
  ScriptedPromptHost host;
  uint32_t name_ = 0, display_ = 0;
};

}  // namespace qf::test
