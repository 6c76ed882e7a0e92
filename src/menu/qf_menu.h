// The F1 settings menu on ImGui, the controller watcher that opens it with LB+RB+X (Q+E+X on the
// keyboard) and feeds it gamepad navigation, and the input gate that keeps the game's hands off
// the controllers while the menu is in use. The menu's logic lives in qf_menu_model; this is the
// thin layer that draws it and wires it to the drawer, the window and the input system.
#pragma once

#include <cstdint>
#include <filesystem>

#include "rex/ui/imgui_drawer.h"
#include "src/menu/qf_menu_model.h"

namespace rex::input {
class InputSystem;
}
namespace rex::ui {
class Window;
}

namespace qf {

// Stores the drawer, window and configuration path for every menu opened later, and creates the
// controller watcher on the drawer. Called once by the app's dialog hook (UI thread).
void SetUpSettingsMenu(rex::ui::ImGuiDrawer* drawer, rex::ui::Window* window,
                       const std::filesystem::path& config_path);

// Closes the open menu, or opens a new one (UI thread: the F1 bind and the chord).
void ToggleSettingsMenu();

// Installs the input gate as the input system's active callback and lets the watcher read the
// controllers. Called by the app's post-setup hook after the keyboard driver is attached.
void ConnectQfMenuInput(rex::input::InputSystem* input_system);

// Thread safety: everything below belongs to the UI thread except the gate, which any thread
// asking the input system for input evaluates.

class QfMenu final : public rex::ui::ImGuiDialog {
 public:
  QfMenu(rex::ui::ImGuiDrawer* drawer, rex::ui::Window* window, std::filesystem::path config_path);
  ~QfMenu() override;

  // Closes the menu: its close notification, then the menu is deleted. Safe from inside the
  // drawer's frame; the menu must not be used afterwards.
  void Close();

  SettingsMenuModel& model() { return model_; }
  int current_tab() const { return model_.values().current_tab; }

  void OnClose() override;
  void OnInputFrame(ImGuiIO& io) override;
  void OnDraw(ImGuiIO& io) override;

 private:
  // Draws the window; true when the player closed it (close box, Close, or B).
  bool Draw(float display_width, float display_height);
  void DrawControl(const MenuControl& control, float display_height);

  rex::ui::Window* window_;
  SettingsMenuModel model_;
  MenuPadNavigation navigation_;
  MenuPadFrame pad_;
  float scale_ = 1.0f;
  bool appearing_ = true;
  int requested_tab_ = -1;
};

// Reads the four controllers every UI frame, toggles the menu on the chord and sets the gate.
class PadWatcher final : public rex::ui::ImGuiDialog {
 public:
  explicit PadWatcher(rex::ui::ImGuiDrawer* drawer) : ImGuiDialog(drawer) {}
  void Poll();

  void OnInputFrame(ImGuiIO& io) override;
  void OnDraw(ImGuiIO& io) override;

 private:
  PadChordGate chord_gate_;
};

// The open menu, or null.
QfMenu* OpenSettingsMenu();
// The controller watcher made by SetUpSettingsMenu, or null.
PadWatcher* SettingsPadWatcher();
// The controllers as the watcher last merged them (UI thread).
const MergedPadState& CurrentMergedPadState();
// 1 while the game must receive no input.
uint8_t InputGateValue();
// The input system's active callback: whether the game may receive input now.
bool QfMenuInputActive();

// Forgets the stored drawer, window, input system and gate (tests).
void ResetSettingsMenuForTesting();

}  // namespace qf
