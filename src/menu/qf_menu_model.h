// The F1 settings menu without its drawing: the working copy of the settings, their clamps and
// sources, the change list Save applies and writes, the menu's size and the resolution
// suggestion, the controls of both tabs with every text, and the controller logic (merging the
// four pads, the LB+RB+X chord, the input gate, pad navigation). qf_menu draws this with ImGui;
// tests drive it directly.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "src/app/config_writer.h"

namespace qf {

// ---- the working copy ------------------------------------------------------------------------

struct MenuWorkingCopy {
  int resolution_scale = 1;  // 1 to 3
  bool vsync = true;
  bool letterbox = true;
  int texture_filtering = 3;  // -1 (game default) to 5 (16x)
  bool fullscreen = false;
  bool mute = false;
  int menu_size = 0;    // 0 automatic, 1 to 4
  int current_tab = 0;  // 0 "Graphics & Sound", 1 "Controls"
  bool keyboard = true;
  int keyboard_smoothing = 0;  // milliseconds, within the setting's own range (0 to 400 without)
  bool frame_limiter = false;
  // The limiter's rate when the menu opened: saved as it is while the box is not toggled, so that
  // a rate the player chose in the file (144) is not turned into 60.
  int fps_cap = 0;
  bool all_controllers_player1 = false;
};

// The menu's view of its window: whether it is full screen and how to change that.
struct MenuWindowControl {
  std::function<bool()> is_fullscreen;
  std::function<void(bool)> set_fullscreen;
};

// Whether the runtime knows a cvar (controls of unknown cvars are hidden and not saved).
bool MenuFlagExists(const char* name);
// Whether the cvar's control carries "(after restart)": the flag exists and changes to it take
// effect only at the next start.
bool MenuFlagNeedsRestart(const char* name);

// Fills a fresh working copy from the cvars (and the window's full-screen state when there is a
// window); cvars the runtime lacks keep the defaults.
MenuWorkingCopy ReadMenuWorkingCopy(const MenuWindowControl* window);

// Sets every cvar the runtime knows from the working copy, in the saving order, and returns the
// (name, value text) list the configuration file gets. A setting whose value was given for this
// run only (command line or environment) and that the player left as it was in `opened` (the copy
// as the menu opened) is neither set nor saved: the file keeps its own line.
std::vector<ConfigChange> ApplyMenuWorkingCopy(const MenuWorkingCopy& copy,
                                               const MenuWorkingCopy& opened);

// The menu's scale for a menu size (0 = from the display height).
float MenuScale(int menu_size, float display_height);
// The resolution scale that suits a display of this height, 1 to 3.
int SuggestedResolutionScale(float display_height);

// One open menu's state: the working copy, the status line, Save, and the edges of the pad
// inputs that switch tabs and close the menu.
class SettingsMenuModel {
 public:
  SettingsMenuModel(std::optional<MenuWindowControl> window, std::filesystem::path config_path);

  MenuWorkingCopy& values() { return values_; }
  const MenuWorkingCopy& values() const { return values_; }
  const std::string& status_text() const { return status_text_; }
  bool status_ok() const { return status_ok_; }
  const std::filesystem::path& config_path() const { return config_path_; }

  // Applies the working copy to the cvars and the window, then writes the configuration file;
  // the status line says how that went.
  void Save();

  // The keyboard-smoothing slider applies each change at once.
  void SetKeyboardSmoothing(int ms);

 private:
  std::optional<MenuWindowControl> window_;
  std::filesystem::path config_path_;
  MenuWorkingCopy values_;
  MenuWorkingCopy opened_;  // the values as the menu opened
  std::string status_text_;
  bool status_ok_ = true;
};

// ---- texts and controls ----------------------------------------------------------------------

inline constexpr const char* kMenuWindowTitle = "Quillfang Settings";
inline constexpr const char* kMenuTabNames[2] = {"Graphics & Sound", "Controls"};
inline constexpr const char* kMenuOpenHint = "F1 or LB+RB+X opens/closes this menu";
inline constexpr const char* kAfterRestart = "(after restart)";
// Beside a setting of the console's GPU emulation, in place of kAfterRestart.
inline constexpr const char* kNoEffectHere = "(no effect here)";
inline constexpr const char* kSuggestionFormat = "Suggested for your screen (%d pixels tall): %dx";
// Ends the tooltip of every setting of the console's GPU emulation.
inline constexpr const char* kGpuEmulationOnlyNote =
    "Takes effect only with an emulation of the console's GPU, which this build does not have: "
    "here it is saved but does nothing.";

enum class MenuControlKind { kSection, kCombo, kCheckbox, kSlider, kKeyTable, kNote };

struct MenuControl {
  MenuControlKind kind;
  const char* label;  // section title, control label, note text, or table id
  // The cvar whose existence shows the control (when `needs_flag`) and whose restart rule adds
  // "(after restart)" (when `after_restart_rule`).
  const char* flag = nullptr;
  bool needs_flag = false;
  bool after_restart_rule = false;
  const char* tooltip = nullptr;
  float width = 0;                 // × scale; 0: ImGui's default
  std::vector<const char*> items;  // combo items
  int item_offset = 0;             // combo item = value + item_offset
  int MenuWorkingCopy::*int_value = nullptr;
  bool MenuWorkingCopy::*bool_value = nullptr;
  int slider_min = 0, slider_max = 0;
  std::vector<std::pair<const char*, const char*>> rows;  // key tables
  bool resolution_suggestion = false;                     // followed by the suggestion line
  bool gpu_emulation_only = false;  // a setting of the console's GPU emulation
};

// The controls of tab 0 or 1, in drawing order (hidden ones included; see MenuControlVisible).
const std::vector<MenuControl>& MenuTabControls(int tab);
bool MenuControlVisible(const MenuControl& control);
// The control's tooltip as shown (empty: none): its own text, and for a setting of the GPU
// emulation the note that it does nothing in this build.
std::string MenuTooltip(const MenuControl& control);
// The label beside the control (null: none): kNoEffectHere for a setting of the GPU emulation,
// which this build saves but does not use, else kAfterRestart when its rule and its flag ask.
const char* MenuControlMarker(const MenuControl& control);
// A slider's range: its setting's own declared range, else the control's.
std::pair<int, int> MenuSliderRange(const MenuControl& control);
// The slider's display format for a value: "%d ms", or "Off" at 0.
const char* KeyboardSmoothingFormat(int ms);

// ---- controllers -----------------------------------------------------------------------------

// Button bits of a controller state (Xbox 360 layout).
inline constexpr uint16_t kPadDpadUp = 0x0001, kPadDpadDown = 0x0002, kPadDpadLeft = 0x0004,
                          kPadDpadRight = 0x0008, kPadStart = 0x0010, kPadBack = 0x0020,
                          kPadLB = 0x0100, kPadRB = 0x0200, kPadA = 0x1000, kPadB = 0x2000,
                          kPadX = 0x4000, kPadY = 0x8000;

struct MergedPadState {
  uint16_t buttons = 0;
  float lx = 0, ly = 0;  // -1 to 1
};

// One controller's reading as the watcher uses it: host byte order.
struct PadReading {
  uint16_t buttons = 0;
  int16_t lx = 0, ly = 0;
};

// A stick reading as -1 to 1, with readings below a quarter of the travel counted as centred.
float PadStickValue(int16_t raw);

// Merges the readings of the users that have one (in user order): buttons combine; each stick
// axis takes the reading of largest magnitude, the lower user winning a tie.
MergedPadState MergePadReadings(const std::vector<PadReading>& readings);

// The chord and the gate of the controller watcher.
class PadChordGate {
 public:
  // True when X was just pressed while LB and RB are held: the menu toggles.
  bool ChordFires(const MergedPadState& pad);
  // The gate value (1 = the game receives no input) after this poll; `open` is whether a menu
  // exists now.
  uint8_t UpdateGate(bool open, const MergedPadState& pad);

 private:
  bool previous_x_ = false;
  bool menu_was_open_ = false;
  bool release_latch_ = false;
};

// The gamepad keys the menu feeds to ImGui's navigation, each 0 (released) to 1.
enum class MenuPadKey : int {
  kFaceDown,
  kFaceRight,
  kFaceLeft,
  kFaceUp,
  kDpadUp,
  kDpadDown,
  kDpadLeft,
  kDpadRight,
  kStart,
  kBack,
  kL1,
  kR1,
  kLStickLeft,
  kLStickRight,
  kLStickUp,
  kLStickDown,
  kCount
};

struct MenuPadFrame {
  float keys[static_cast<int>(MenuPadKey::kCount)] = {};
  bool l1_pressed = false, r1_pressed = false, b_pressed = false;  // pressed this frame
  float key(MenuPadKey k) const { return keys[static_cast<int>(k)]; }
};

// Turns the merged pad state into the navigation keys of one frame and notices presses. While
// ImGui wants text, everything reads as released. LB and RB count only without the other bumper,
// so the chord never switches tabs.
class MenuPadNavigation {
 public:
  MenuPadFrame Next(const MergedPadState& pad, bool want_text_input);

 private:
  bool l1_ = false, r1_ = false, b_ = false;
};

}  // namespace qf
