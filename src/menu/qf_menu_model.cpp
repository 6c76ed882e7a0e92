/*
 * Holds the settings from the moment the menu opens until Save, and turns controller readings into
 * menu input. ReadMenuWorkingCopy fills a copy from the cvars, the constructor keeps a second copy
 * as the baseline, and Save passes both to ApplyMenuWorkingCopy, which sets the cvars and returns
 * the list for the configuration file. The two control tables bind each row to a working-copy
 * field by member pointer, so drawing code can edit fields without knowing the settings. On the
 * controller side, readings are merged first, and the merged state then feeds the chord, the gate
 * and the navigation, which remember earlier polls.
 */
#include "src/menu/qf_menu_model.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "rex/cvar.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

rex::cvar::FlagRegistrar qf_menu_size_flag(
    "qf_menu_size", int32_t{0}, "Quillfang",
    "Size of the F1 menu: 0 = automatic (from screen size), 1 = small, 2 = medium, 3 = large, "
    "4 = extra large");

// Clamping brings a stray value from the configuration into the range the menu can show: a menu
// size of 9 reads as 4. The fallback is returned unclamped, and lo must not exceed hi, as
// std::clamp requires.
int ReadInt(const char* name, int fallback, int lo, int hi) {
  if (!MenuFlagExists(name)) return fallback;
  return std::clamp(rex::cvar::Query<int>(name), lo, hi);
}

bool ReadBool(const char* name, bool fallback) {
  return MenuFlagExists(name) ? rex::cvar::Query<bool>(name) : fallback;
}

// The integer range a flag declares, or the fallback.
std::pair<int, int> FlagRange(const char* name, int lo, int hi) {
  // Accepts a null name, which a control without a cvar has. Both limits must be declared; with
  // only one, the whole fallback pair is used.
  const rex::cvar::FlagInfo* info = name ? rex::cvar::GetFlagInfo(name) : nullptr;
  if (!info || !info->min || !info->max) return {lo, hi};
  return {static_cast<int>(*info->min), static_cast<int>(*info->max)};
}

// Shared by the working copy's clamp and the slider's fallback maximum, so the two agree when the
// cvar declares no range.
constexpr int kSmoothingFallbackMax = 400;

// The (name, value text) of every setting the menu saves, in the saving order.
std::vector<ConfigChange> MenuChanges(const MenuWorkingCopy& c, const MenuWorkingCopy& opened) {
  // Values are compared as text later, so each setting needs one fixed spelling.
  auto b = [](bool v) { return std::string(v ? "true" : "false"); };
  auto i = [](int v) { return std::to_string(v); };
  // The check box knows only on and off, so the rate is worked out here. With 144 at opening and
  // the box still ticked, 144 is kept; unticked gives 0; a box that was off and is now ticked
  // gives 60. Ticking it back to its opening state brings the opening rate back.
  const int fps_cap =
      c.frame_limiter == opened.frame_limiter ? opened.fps_cap : (c.frame_limiter ? 60 : 0);
  // The order and length must not depend on the values, because ApplyMenuWorkingCopy pairs two of
  // these lists by index. The current tab is left out, so it is not saved.
  return {
      {"resolution_scale", i(c.resolution_scale)},
      {"vsync", b(c.vsync)},
      {"present_letterbox", b(c.letterbox)},
      {"anisotropic_override", i(c.texture_filtering)},
      {"audio_mute", b(c.mute)},
      {"fullscreen", b(c.fullscreen)},
      {"qf_menu_size", i(c.menu_size)},
      {"qf_keyboard", b(c.keyboard)},
      {"qf_keyboard_smoothing", i(c.keyboard_smoothing)},
      {"qf_fps_cap", i(fps_cap)},
      {"qf_all_controllers_player1", b(c.all_controllers_player1)},
  };
}

// Whether the flag's current value was given for this run only.
bool GivenForThisRun(const std::string& name) {
  // An empty optional compares unequal to both sources, so a cvar without a known source counts as
  // not given for this run.
  std::optional<rex::cvar::Source> source = rex::cvar::QuerySource(name);
  return source == rex::cvar::Source::kCommandLine || source == rex::cvar::Source::kEnvironment;
}

}  // namespace

bool MenuFlagExists(const char* name) {
  return rex::cvar::GetFlagInfo(name) != nullptr;
}

bool MenuFlagNeedsRestart(const char* name) {
  const rex::cvar::FlagInfo* info = rex::cvar::GetFlagInfo(name);
  // Every lifecycle other than hot reload counts as needing a restart; an unknown cvar gives
  // false.
  return info && info->lifecycle != rex::cvar::Lifecycle::kHotReload;
}

MenuWorkingCopy ReadMenuWorkingCopy(const MenuWindowControl* window) {
  MenuWorkingCopy c;
  c.resolution_scale = ReadInt("resolution_scale", 1, 1, 3);
  c.vsync = ReadBool("vsync", true);
  c.letterbox = ReadBool("present_letterbox", true);
  c.texture_filtering = ReadInt("anisotropic_override", 3, -1, 5);
  // The window's live state wins over the cvar, so the box matches what is on screen even when the
  // two differ. The cvar is used when there is no window or its callback is empty.
  c.fullscreen =
      window && window->is_fullscreen ? window->is_fullscreen() : ReadBool("fullscreen", false);
  c.mute = ReadBool("audio_mute", false);
  c.menu_size = ReadInt("qf_menu_size", 0, 0, 4);
  c.keyboard = ReadBool("qf_keyboard", true);
  // The same range lookup serves MenuSliderRange, so the value read here lies within the slider's
  // ends.
  const auto [smoothing_lo, smoothing_hi] =
      FlagRange("qf_keyboard_smoothing", 0, kSmoothingFallbackMax);
  c.keyboard_smoothing = ReadInt("qf_keyboard_smoothing", 0, smoothing_lo, smoothing_hi);
  // Not clamped, so that an unusual rate survives a save with the box untouched.
  c.fps_cap = MenuFlagExists("qf_fps_cap") ? rex::cvar::Query<int>("qf_fps_cap") : 0;
  // Derived from the rate, not stored as a setting of its own: any positive cap ticks the box.
  c.frame_limiter = c.fps_cap > 0;
  c.all_controllers_player1 = ReadBool("qf_all_controllers_player1", false);
  return c;
}

std::vector<ConfigChange> ApplyMenuWorkingCopy(const MenuWorkingCopy& copy,
                                               const MenuWorkingCopy& opened) {
  const std::vector<ConfigChange> wanted = MenuChanges(copy, opened);
  // The baseline goes through the same conversion, with itself as the opening state, so entry k
  // names the same setting in both lists.
  const std::vector<ConfigChange> as_opened = MenuChanges(opened, opened);
  std::vector<ConfigChange> changes;
  for (size_t k = 0; k < wanted.size(); ++k) {
    const ConfigChange& change = wanted[k];
    if (!MenuFlagExists(change.name.c_str())) continue;
    // Both conditions are needed. If vsync was given as false on the command line and the box is
    // untouched, both texts are "false" and the entry is skipped; ticking the box makes them
    // differ, so the player's choice is set and saved.
    if (change.value == as_opened[k].value && GivenForThisRun(change.name)) continue;
    rex::cvar::SetFlagByName(change.name, change.value);
    changes.push_back(change);
  }
  return changes;
}

float MenuScale(int menu_size, float display_height) {
  switch (menu_size) {
    case 1:
      return 1.0f;
    case 2:
      return 1.35f;
    case 3:
      return 1.7f;
    case 4:
      return 2.1f;
    default:
      // Automatic, and also the result for sizes outside 1 to 4. A 1080-pixel display gives about
      // 1.32, anything up to 820 gives 1.0, and 2160 would give 2.63 but is held at 2.4.
      return std::clamp(display_height / 820.0f, 1.0f, 2.4f);
  }
}

int SuggestedResolutionScale(float display_height) {
  // Adding 0.5 before the cast rounds to the nearest multiple of 720: 1080 gives 2.0 and so 2,
  // 1440 gives 2.5 and so 2, 2160 gives 3.5 and so 3.
  return std::clamp(static_cast<int>(display_height / 720.0f + 0.5f), 1, 3);
}

SettingsMenuModel::SettingsMenuModel(std::optional<MenuWindowControl> window,
                                     std::filesystem::path config_path)
    : window_(std::move(window)), config_path_(std::move(config_path)) {
  // Reads the member, not the parameter, which has already been moved from.
  values_ = ReadMenuWorkingCopy(window_ ? &*window_ : nullptr);
  // Must be copied before the player can edit anything: Save compares against it to find settings
  // left alone and to recover the opening frame rate.
  opened_ = values_;
}

void SettingsMenuModel::Save() {
  // The cvars and the window change before the file is written, so a failed write leaves the new
  // settings active for this run and only the status line reports the failure.
  std::vector<ConfigChange> changes = ApplyMenuWorkingCopy(values_, opened_);
  // Both callbacks are checked because calling an empty std::function throws. The window is
  // touched only when its state differs from the box.
  if (window_ && window_->is_fullscreen && window_->set_fullscreen &&
      values_.fullscreen != window_->is_fullscreen()) {
    window_->set_fullscreen(values_.fullscreen);
  }
  ConfigWriteResult result = WriteConfiguration(changes, config_path_);
  if (result.ok) {
    rex::MenuLog().info("settings saved to {}", rex::QuotePathForLog(config_path_));
    status_ok_ = true;
    status_text_ = "Saved";
  } else {
    rex::MenuLog().error("save failed: {}", result.error);
    status_ok_ = false;
    status_text_ = "Couldn't save: " + result.error;
  }
}

void SettingsMenuModel::SetKeyboardSmoothing(int ms) {
  // The working copy is updated along with the cvar, so a later Save writes the value the player
  // last chose.
  values_.keyboard_smoothing = ms;
  rex::cvar::SetFlagByName("qf_keyboard_smoothing", std::to_string(ms));
}

// ---- texts and controls ----------------------------------------------------------------------

namespace {

using K = MenuControlKind;
using W = MenuWorkingCopy;

// Builds the rows in drawing order. A row that sets needs_flag or after_restart_rule must also
// name its cvar, since the lookups use that name.
std::vector<MenuControl> GraphicsAndSound() {
  std::vector<MenuControl> c;
  c.push_back({K::kSection, "Display"});
  {
    MenuControl m{
        K::kCombo,
        "Resolution scale",
        "resolution_scale",
        true,
        true,
        "How sharp the game is drawn: a multiple of the original 1280x720. Pick the one closest to "
        "your "
        "screen's height (1440p screen: 2x, 4K: 3x). A higher setting than your screen still looks "
        "smoother (like anti-aliasing) if your graphics card keeps 60 fps. This sets sharpness "
        "only; "
        "the picture's shape (16:9) stays the same.",
        240};
    m.items = {"1x  (1280x720, original)", "2x  (2560x1440)", "3x  (3840x2160)"};
    // Values start at 1 but combo items at 0, so 2x (value 2) is item 1. The item count must match
    // the 1 to 3 clamp in ReadMenuWorkingCopy.
    m.item_offset = -1;
    m.int_value = &W::resolution_scale;
    m.resolution_suggestion = true;
    m.gpu_emulation_only = true;
    c.push_back(m);
  }
  {
    MenuControl m{K::kCheckbox, "Fullscreen", nullptr,
                  false,        false,        "Applies straight away when you press Save."};
    m.bool_value = &W::fullscreen;
    c.push_back(m);
  }
  {
    MenuControl m{
        K::kCheckbox,
        "Vsync",
        "vsync",
        true,
        true,
        "Keeps the game in step with your screen. Leave on unless you know you want it off."};
    m.bool_value = &W::vsync;
    c.push_back(m);
  }
  {
    MenuControl m{
        K::kCheckbox,
        "Frame limiter (even 60 fps)",
        "qf_fps_cap",
        true,
        false,
        "Holds frames at an exact 60 per second. Try this if the game stutters on a 120/144/165 Hz "
        "screen or with an NVIDIA card. Leave off if it's already smooth. Applies straight away "
        "when "
        "you press Save."};
    // Bound to the on/off field although the cvar holds a rate; MenuChanges translates between
    // them.
    m.bool_value = &W::frame_limiter;
    c.push_back(m);
  }
  {
    MenuControl m{
        K::kCheckbox,
        "Black bars on wide screens",
        "present_letterbox",
        true,
        true,
        "Keeps the picture's shape on screens that aren't 16:9 (ultrawide, 16:10) by adding black "
        "bars. Turn off to stretch it to fill the screen."};
    m.bool_value = &W::letterbox;
    m.gpu_emulation_only = true;
    c.push_back(m);
  }
  {
    MenuControl m{K::kCombo,
                  "Texture filtering",
                  "anisotropic_override",
                  true,
                  true,
                  "Anisotropic filtering: sharper textures at an angle. 16x looks best and costs "
                  "little on most "
                  "graphics cards.",
                  220};
    m.items = {"Game default", "Off", "1x", "2x", "4x", "8x", "16x"};
    // Shifts the range -1 to 5 onto items 0 to 6: -1 is "Game default" and 5 is "16x".
    m.item_offset = 1;
    m.int_value = &W::texture_filtering;
    m.gpu_emulation_only = true;
    c.push_back(m);
  }
  // The heading depends on the same cvar as the Mute box, so it disappears with it instead of
  // standing over an empty section.
  c.push_back({K::kSection, "Sound", "audio_mute", true, false});
  {
    MenuControl m{K::kCheckbox, "Mute", "audio_mute", true, true};
    m.bool_value = &W::mute;
    c.push_back(m);
  }
  c.push_back({K::kSection, "This menu"});
  {
    MenuControl m{K::kCombo, "Menu size", nullptr,
                  false,     false,       "Changes straight away. Press Save to keep it.",
                  220};
    m.items = {"Automatic", "Small", "Medium", "Large", "Extra large"};
    m.int_value = &W::menu_size;
    c.push_back(m);
  }
  c.push_back({K::kNote, "F3 shows the FPS counter. F4 has every advanced engine setting."});
  return c;
}

std::vector<MenuControl> Controls() {
  std::vector<MenuControl> c;
  c.push_back({K::kSection, "Keyboard"});
  {
    MenuControl m{K::kCheckbox,
                  "Play with the keyboard",
                  nullptr,
                  false,
                  false,
                  "The keyboard works like controller 1 (alongside a real one). Turn off if it "
                  "gets in the way."};
    m.bool_value = &W::keyboard;
    c.push_back(m);
  }
  {
    MenuControl m{K::kSlider,
                  "Keyboard smoothing",
                  "qf_keyboard_smoothing",
                  true,
                  false,
                  "How long the stick and triggers take to build up to full when you hold a key, "
                  "like easing a "
                  "stick in. Tap for small moves, hold for full. Higher = gentler. Off = all or "
                  "nothing. Changes "
                  "straight away; press Save to keep it.",
                  220};
    m.int_value = &W::keyboard_smoothing;
    // These limits apply only when the cvar declares no range of its own.
    m.slider_min = 0;
    m.slider_max = kSmoothingFallbackMax;
    c.push_back(m);
  }
  {
    MenuControl m{K::kKeyTable, "keys"};
    m.rows = {{"Left stick (move)", "Arrows / W A S D"},
              {"Fine control (half stick)", "Hold Shift"},
              {"A", "Enter / Space / K"},
              {"B", "Backspace / L"},
              {"X", "X / J"},
              {"Y", "Y / I"},
              {"LT / RT", "Z / C"},
              {"LB / RB", "Q / E"},
              {"Start", "Escape / P"},
              {"Back", "Tab / R"},
              {"D-pad", "Numpad 8 / 2 / 4 / 6"}};
    c.push_back(m);
  }
  c.push_back({K::kSection, "Players"});
  {
    MenuControl m{
        K::kCheckbox,
        "All controllers act as player 1",
        "qf_all_controllers_player1",
        false,
        true,
        "Off (normal): each controller is its own player, up to 4, and the keyboard is player 1. "
        "On: "
        "every controller and the keyboard drive player 1 (handy if a second, virtual pad such as "
        "Steam Input's grabs a player slot)."};
    m.bool_value = &W::all_controllers_player1;
    c.push_back(m);
  }
  c.push_back({K::kSection, "Controller"});
  {
    MenuControl m{K::kKeyTable, "pad"};
    m.rows = {{"Open / close this menu", "LB + RB + X  (L1 + R1 + Square)"},
              {"Move", "D-pad / left stick"},
              {"Select / tick", "A  (Cross)"},
              {"Close", "B  (Circle)"},
              {"Switch tab", "LB / RB"}};
    c.push_back(m);
  }
  c.push_back({K::kNote, "Keyboard: F1 or Q + E + X opens/closes this menu."});
  return c;
}

}  // namespace

const std::vector<MenuControl>& MenuTabControls(int tab) {
  // Built once, on the first call, and kept for the life of the program, so returned references
  // stay valid.
  static const std::vector<MenuControl> tabs[2] = {GraphicsAndSound(), Controls()};
  // Any number other than 1 gives the first tab, so the index stays inside the array.
  return tabs[tab == 1 ? 1 : 0];
}

bool MenuControlVisible(const MenuControl& control) {
  // The flag is looked up only when needs_flag is set, so rows with a null flag never reach the
  // lookup.
  return !control.needs_flag || MenuFlagExists(control.flag);
}

std::string MenuTooltip(const MenuControl& control) {
  // A std::string cannot be built from a null pointer, so a missing tooltip becomes empty text.
  std::string text = control.tooltip ? control.tooltip : "";
  if (control.gpu_emulation_only) {
    if (!text.empty()) text += "\n\n";
    text += kGpuEmulationOnlyNote;
  }
  return text;
}

const char* MenuControlMarker(const MenuControl& control) {
  // Tested first, so a GPU emulation setting shows this marker even when its restart rule is also
  // set, as for the resolution scale.
  if (control.gpu_emulation_only) return kNoEffectHere;
  if (control.after_restart_rule && MenuFlagNeedsRestart(control.flag)) return kAfterRestart;
  return nullptr;
}

std::pair<int, int> MenuSliderRange(const MenuControl& control) {
  return FlagRange(control.flag, control.slider_min, control.slider_max);
}

const char* KeyboardSmoothingFormat(int ms) {
  // The result is a printf-style format. "Off" has no placeholder, so the number is not shown.
  return ms == 0 ? "Off" : "%d ms";
}

// ---- controllers -----------------------------------------------------------------------------

float PadStickValue(int16_t raw) {
  float v = static_cast<float>(raw) / 32767.0f;
  // Values outside the dead zone are not rescaled: raw 8191 gives 0, while 8192 gives about 0.25.
  if (std::fabs(v) < 0.25f) return 0.0f;
  // Raw -32768 divided by 32767 falls just below -1, which the clamp corrects.
  return std::clamp(v, -1.0f, 1.0f);
}

MergedPadState MergePadReadings(const std::vector<PadReading>& readings) {
  MergedPadState m;
  for (const PadReading& r : readings) {
    m.buttons |= r.buttons;
    // The dead zone is applied per controller before merging, so a slightly drifting stick adds
    // nothing. The axes are chosen separately and may come from different controllers: x readings
    // of 0.5 and -0.8 give -0.8. An empty list gives a centred stick with no buttons.
    float x = PadStickValue(r.lx), y = PadStickValue(r.ly);
    if (std::fabs(x) > std::fabs(m.lx)) m.lx = x;
    if (std::fabs(y) > std::fabs(m.ly)) m.ly = y;
  }
  return m;
}

bool PadChordGate::ChordFires(const MergedPadState& pad) {
  const bool x = (pad.buttons & kPadX) != 0;
  // Only a fresh X press counts, so holding the chord toggles once, and pressing the bumpers while
  // X is already down does nothing.
  const bool fires = (pad.buttons & kPadLB) && (pad.buttons & kPadRB) && x && !previous_x_;
  // Updated whether or not the bumpers are held, so this must run on every poll or an old X press
  // could look new.
  previous_x_ = x;
  return fires;
}

uint8_t PadChordGate::UpdateGate(bool open, const MergedPadState& pad) {
  // Keeps the gate shut after closing until all buttons are up, so the press that closed the menu
  // does not reach the game. Closing with B held returns 1 until B is released.
  if (!open && menu_was_open_) release_latch_ = true;
  // Must follow the line above: if the menu closes with nothing held, the latch is cleared in the
  // same poll. Only buttons count; a tilted stick does not hold it.
  if (pad.buttons == 0) release_latch_ = false;
  menu_was_open_ = open;
  // The gate shuts as soon as both bumpers are down, before X completes the chord, so the game
  // does not see that X.
  const bool bumpers = (pad.buttons & kPadLB) && (pad.buttons & kPadRB);
  return (open || bumpers || release_latch_) ? 1 : 0;
}

MenuPadFrame MenuPadNavigation::Next(const MergedPadState& in, bool want_text_input) {
  MergedPadState pad = want_text_input ? MergedPadState{} : in;
  MenuPadFrame f;
  auto set = [&](MenuPadKey k, bool down) { f.keys[static_cast<int>(k)] = down ? 1.0f : 0.0f; };
  const uint16_t b = pad.buttons;
  set(MenuPadKey::kFaceDown, b & kPadA);
  set(MenuPadKey::kFaceRight, b & kPadB);
  set(MenuPadKey::kFaceLeft, b & kPadX);
  set(MenuPadKey::kFaceUp, b & kPadY);
  set(MenuPadKey::kDpadUp, b & kPadDpadUp);
  set(MenuPadKey::kDpadDown, b & kPadDpadDown);
  set(MenuPadKey::kDpadLeft, b & kPadDpadLeft);
  set(MenuPadKey::kDpadRight, b & kPadDpadRight);
  set(MenuPadKey::kStart, b & kPadStart);
  set(MenuPadKey::kBack, b & kPadBack);
  // With both bumpers held, each cancels the other and both keys read as released.
  const bool l1 = (b & kPadLB) && !(b & kPadRB);
  const bool r1 = (b & kPadRB) && !(b & kPadLB);
  set(MenuPadKey::kL1, l1);
  set(MenuPadKey::kR1, r1);
  // Each axis becomes two one-directional keys, at most one of them non-zero: ly of -0.6 gives 0.6
  // on the down key and 0 on the up key.
  f.keys[static_cast<int>(MenuPadKey::kLStickLeft)] = pad.lx < 0 ? -pad.lx : 0.0f;
  f.keys[static_cast<int>(MenuPadKey::kLStickRight)] = pad.lx > 0 ? pad.lx : 0.0f;
  f.keys[static_cast<int>(MenuPadKey::kLStickUp)] = pad.ly > 0 ? pad.ly : 0.0f;
  f.keys[static_cast<int>(MenuPadKey::kLStickDown)] = pad.ly < 0 ? -pad.ly : 0.0f;
  const bool bb = (b & kPadB) != 0;
  f.l1_pressed = l1 && !l1_;
  f.r1_pressed = r1 && !r1_;
  f.b_pressed = bb && !b_;
  // Stored only after the comparisons above, which need the previous frame's state. Call Next once
  // per frame, since a second call would lose the press.
  l1_ = l1;
  r1_ = r1;
  b_ = bb;
  return f;
}

}  // namespace qf
