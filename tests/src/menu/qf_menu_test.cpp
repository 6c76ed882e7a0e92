#include "src/menu/qf_menu.h"

#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <memory>

#include <gtest/gtest.h>

#include "rex/input/input_system.h"
#include "rex/xstatus.h"
#include "src/app/keyboard_input.h"
#include "tests/src/support/host_test_util.h"

namespace qf::test {
namespace {

using namespace rex::input;

// Controllers whose readings the test sets: device i drives player i.
class FakePads final : public InputDriver {
 public:
  explicit FakePads(size_t count) : InputDriver(nullptr), pads_(count) {}
  uint32_t Setup() override { return 0; }
  void EnumerateDevices(std::vector<DeviceInfo>& devices) override {
    for (size_t i = 0; i < pads_.size(); ++i) {
      DeviceInfo d;
      d.id = i + 1;
      d.name = "pad";
      devices.push_back(d);
    }
  }
  uint32_t GetState(uint64_t id, X_INPUT_STATE* out) override {
    *out = X_INPUT_STATE{};
    out->gamepad.buttons = pads_[id - 1].buttons;
    out->gamepad.thumb_lx = pads_[id - 1].lx;
    out->gamepad.thumb_ly = pads_[id - 1].ly;
    return 0;
  }
  uint32_t GetCapabilities(uint64_t, uint32_t, X_INPUT_CAPABILITIES*) override { return 0; }
  uint32_t SetState(uint64_t, X_INPUT_VIBRATION*) override { return 0; }
  uint32_t GetKeystroke(uint64_t, uint32_t, X_INPUT_KEYSTROKE*) override {
    return rex::kErrorEmpty;
  }
  PadReading& pad(size_t i) { return pads_[i]; }

 private:
  std::vector<PadReading> pads_;
};

// The drawer's frame, without a window or renderer: the watcher and the menu get their input
// hook, ImGui its frame, then both draw.
class MenuTest : public ::testing::Test {
 protected:
  MenuTest() : drawer_(nullptr, 64) {
    ImGui::SetCurrentContext(drawer_.context());
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(1280, 720);
    io.DeltaTime = 1.0f / 60;
    for (int k = 0; k < ImGuiKey_COUNT; ++k) io.KeyMap[k] = k;  // a platform backend's job
    unsigned char* pixels;
    int w, h;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    SetUpSettingsMenu(&drawer_, nullptr, dir_ / "quillfang.toml");
    auto pads = std::make_unique<FakePads>(2);
    pads_ = pads.get();
    input_.AddDriver(std::move(pads));
  }
  ~MenuTest() override {
    ResetSettingsMenuForTesting();
    ImGui::SetCurrentContext(nullptr);
  }

  void Frame() {
    ImGuiIO& io = ImGui::GetIO();
    SettingsPadWatcher()->OnInputFrame(io);
    if (QfMenu* m = OpenSettingsMenu()) m->OnInputFrame(io);
    ImGui::NewFrame();
    SettingsPadWatcher()->OnDraw(io);
    if (QfMenu* m = OpenSettingsMenu()) m->OnDraw(io);
    ImGui::Render();
  }
  void Hold(size_t pad, uint16_t buttons) {
    pads_->pad(pad).buttons = buttons;
    Frame();
  }
  // What the game reads for player 1 (not through the watcher).
  uint16_t GameButtons() {
    X_INPUT_STATE s{};
    EXPECT_EQ(input_.GetState(0, &s), 0u);
    return s.gamepad.buttons;
  }

  TestFlags flags_ = MenuFlags();
  TempDir dir_;
  rex::ui::ImGuiDrawer drawer_;
  InputSystem input_;
  FakePads* pads_ = nullptr;
};

TEST_F(MenuTest, BeforeTheInputIsConnectedTheChordCannotFire) {
  Hold(0, kPadLB | kPadRB);
  Hold(0, kPadLB | kPadRB | kPadX);
  EXPECT_EQ(OpenSettingsMenu(), nullptr);
  EXPECT_EQ(CurrentMergedPadState().buttons, 0);
  EXPECT_EQ(InputGateValue(), 0);
}

TEST_F(MenuTest, TheChordOpensAndClosesTheMenuAndTheGameSeesNothingMeanwhile) {
  ConnectQfMenuInput(&input_);
  Hold(0, kPadA);
  EXPECT_EQ(GameButtons(), kPadA);
  Hold(0, kPadLB | kPadRB);
  EXPECT_EQ(InputGateValue(), 1);  // the chord held: withheld already
  EXPECT_EQ(GameButtons(), 0);
  Hold(0, kPadLB | kPadRB | kPadX);
  ASSERT_NE(OpenSettingsMenu(), nullptr);
  EXPECT_EQ(OpenSettingsMenu()->current_tab(), 0);  // the chord switches no tab
  Hold(0, kPadLB | kPadRB);
  Hold(0, kPadLB | kPadRB | kPadX);  // again, bumpers still held: closes
  EXPECT_EQ(OpenSettingsMenu(), nullptr);
  Hold(0, kPadLB);  // one bumper up: still latched until every button is up
  EXPECT_EQ(InputGateValue(), 1);
  Hold(0, 0);
  EXPECT_EQ(InputGateValue(), 0);
  Hold(1, kPadY);
  EXPECT_EQ(GameButtons(), 0);  // pad 2 drives player 2
}

TEST_F(MenuTest, OneBumperSwitchesTabsAndBClosesTheMenu) {
  ConnectQfMenuInput(&input_);
  ToggleSettingsMenu();
  ASSERT_NE(OpenSettingsMenu(), nullptr);
  Frame();
  Hold(1, kPadLB);  // the second controller works the menu too
  Frame();
  EXPECT_EQ(OpenSettingsMenu()->current_tab(), 1);
  Hold(1, 0);
  Hold(0, kPadRB);
  Frame();
  EXPECT_EQ(OpenSettingsMenu()->current_tab(), 0);
  Hold(0, 0);
  Hold(0, kPadB);
  EXPECT_EQ(OpenSettingsMenu(), nullptr);
  EXPECT_EQ(InputGateValue(), 1);  // B is still down
  EXPECT_EQ(GameButtons(), 0);
  Hold(0, 0);
  EXPECT_EQ(InputGateValue(), 0);
}

TEST_F(MenuTest, F1TogglesAndEachOpeningReadsTheSettingsAgain) {
  ToggleSettingsMenu();
  QfMenu* first = OpenSettingsMenu();
  ASSERT_NE(first, nullptr);
  first->model().values().vsync = false;  // not saved
  Frame();
  ToggleSettingsMenu();
  EXPECT_EQ(OpenSettingsMenu(), nullptr);
  ToggleSettingsMenu();
  ASSERT_NE(OpenSettingsMenu(), nullptr);
  EXPECT_TRUE(OpenSettingsMenu()->model().values().vsync);
  EXPECT_TRUE(OpenSettingsMenu()->model().status_text().empty());
}

TEST_F(MenuTest, TheKeyboardChordQEXTogglesTheMenuLikeThePad) {
  auto keyboard = std::make_unique<KeyboardDriver>(nullptr);
  KeyboardDriver* kb = keyboard.get();
  input_.AddDriver(std::move(keyboard));
  ConnectQfMenuInput(&input_);
  kb->OnKeyChange(0x51, true);  // Q
  kb->OnKeyChange(0x45, true);  // E
  Frame();
  kb->OnKeyChange(0x58, true);  // X
  Frame();
  EXPECT_NE(OpenSettingsMenu(), nullptr);
  // The game reads no keystrokes while the menu is open.
  X_INPUT_KEYSTROKE k{};
  EXPECT_EQ(input_.GetKeystroke(0, 0, &k), rex::kErrorEmpty);
  kb->OnKeyChange(0x58, false);
  Frame();
  kb->OnKeyChange(0x58, true);
  Frame();
  EXPECT_EQ(OpenSettingsMenu(), nullptr);

  // With keyboard play off the keys are not a controller, so the chord does nothing.
  kb->OnKeyChange(0x58, false);
  rex::cvar::SetFlagByName("qf_keyboard", "false");
  Frame();
  kb->OnKeyChange(0x58, true);
  Frame();
  EXPECT_EQ(OpenSettingsMenu(), nullptr);
}

// A failed Save's status (a long path and the reason) wraps inside the window instead of running
// past its edge, and the window and its tooltips are opaque on either tab, so nothing drawn
// beneath the menu shows through.
TEST_F(MenuTest, AFailedSaveWrapsInsideTheOpaqueWindow) {
  WriteFile(dir_ / std::string(60, 'f'), "x");
  const std::filesystem::path under_a_file =
      dir_ / std::string(60, 'f') / std::string(60, 'q') / "quillfang.toml";
  SetUpSettingsMenu(&drawer_, nullptr, under_a_file);
  ToggleSettingsMenu();
  ASSERT_NE(OpenSettingsMenu(), nullptr);
  OpenSettingsMenu()->model().Save();
  const std::string& status = OpenSettingsMenu()->model().status_text();
  EXPECT_NE(status.find(under_a_file.string()), std::string::npos) << status;
  EXPECT_TRUE(status.ends_with(": Not a directory")) << status;
  for (int tab : {0, 1}) {
    SCOPED_TRACE(tab);
    OpenSettingsMenu()->model().values().current_tab = tab;
    Hold(0, 0);
    Hold(0, 0);  // the window settles its size
    ImGuiWindow* window = ImGui::FindWindowByName(kMenuWindowTitle);
    ASSERT_NE(window, nullptr);
    EXPECT_LE(window->ContentSize.x, window->ContentRegionRect.GetWidth() + 1.0f);
    EXPECT_GT(ImGui::CalcTextSize(status.c_str()).x, window->ContentRegionRect.GetWidth());
    ASSERT_FALSE(window->DrawList->VtxBuffer.empty());
    // The first thing the window draws is its background.
    EXPECT_EQ((window->DrawList->VtxBuffer[0].col >> IM_COL32_A_SHIFT) & 0xFF, 255u);
  }
}

TEST(MenuTooltips, GpuSettingsSayTheyDoNothingInThisBuild) {
  TestFlags flags = MenuFlags();
  int gpu = 0;
  for (int tab : {0, 1}) {
    for (const MenuControl& c : MenuTabControls(tab)) {
      const std::string flag = c.flag ? c.flag : "";
      const bool gpu_setting = flag == "resolution_scale" || flag == "present_letterbox" ||
                               flag == "anisotropic_override";
      gpu += gpu_setting && c.kind != MenuControlKind::kSection;
      EXPECT_EQ(MenuTooltip(c).ends_with(kGpuEmulationOnlyNote), gpu_setting) << c.label;
    }
  }
  EXPECT_EQ(gpu, 3);
}

}  // namespace
}  // namespace qf::test
