/*
 * Runs the settings menu and decides whether the game may see input. Each frame PadWatcher merges
 * the controllers into g_merged, which the menu and the system dialogs read, toggles the menu on
 * its chord and updates the input gate. ActiveCallback combines that gate, the system dialogs and
 * ImGui's mouse wish into the answer the input system gets. SetUpSettingsMenu has to come before
 * ConnectQfMenuInput, which looks at the drawer only once. The menu object exists only while it is
 * open and deletes itself on closing.
 */
#include "src/menu/qf_menu.h"
#include "src/menu/host_system_dialogs.h"

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "platform/xam/xinput_stubs.h"
#include "rex/input/input_system.h"
#include "rex/ui/window.h"

namespace qf {
namespace {

// Set once by SetUpSettingsMenu and ConnectQfMenuInput; UI thread.
rex::ui::ImGuiDrawer* g_drawer = nullptr;
rex::ui::Window* g_window = nullptr;
std::filesystem::path g_config_path;
// Non-null exactly while a menu opened by ToggleSettingsMenu exists; OnClose and the destructor
// both clear it.
QfMenu* g_open_menu = nullptr;
PadWatcher* g_watcher = nullptr;
MergedPadState g_merged;

// Null until the input system is connected; Poll then reports pads with nothing held.
std::atomic<rex::input::InputSystem*> g_input{nullptr};
// The value 1 withholds input from the game. Poll writes it on the UI thread, and it is atomic
// because game threads read it through the callback.
std::atomic<uint8_t> g_input_gate{0};
// ImGui's wish for the mouse, published by the UI thread each frame so that the game threads
// evaluating the gate never read ImGui's own state.
std::atomic<bool> g_want_capture_mouse{false};
// Only the watcher's own reads pass the gate.
thread_local bool t_polling = false;

// Returns true when input may pass. The polling test has to come first: with the gate shut, the
// watcher would otherwise lose the very pad state that drives the menu and the chord. Without
// ImGui IO the mouse wish is ignored.
bool ActiveCallback(bool has_io) {
  if (t_polling) return true;
  if (g_input_gate.load() == 1 || SystemDialogOpen()) return false;
  if (has_io) return !g_want_capture_mouse.load();
  return true;
}

// The navigation inputs of this ImGui that the menu feeds from the controllers.
void FeedNavigation(ImGuiIO& io, const MenuPadFrame& pad) {
  using K = MenuPadKey;
  float* n = io.NavInputs;
  n[ImGuiNavInput_Activate] = pad.key(K::kFaceDown);
  n[ImGuiNavInput_Cancel] = pad.key(K::kFaceRight);
  n[ImGuiNavInput_Menu] = pad.key(K::kFaceLeft);
  n[ImGuiNavInput_Input] = pad.key(K::kFaceUp);
  n[ImGuiNavInput_DpadUp] = pad.key(K::kDpadUp);
  n[ImGuiNavInput_DpadDown] = pad.key(K::kDpadDown);
  n[ImGuiNavInput_DpadLeft] = pad.key(K::kDpadLeft);
  n[ImGuiNavInput_DpadRight] = pad.key(K::kDpadRight);
  // Each shoulder button feeds two inputs: ImGui uses the focus pair while switching windows and
  // the tweak pair while a value is being adjusted.
  n[ImGuiNavInput_FocusPrev] = n[ImGuiNavInput_TweakSlow] = pad.key(K::kL1);
  n[ImGuiNavInput_FocusNext] = n[ImGuiNavInput_TweakFast] = pad.key(K::kR1);
  n[ImGuiNavInput_LStickLeft] = pad.key(K::kLStickLeft);
  n[ImGuiNavInput_LStickRight] = pad.key(K::kLStickRight);
  n[ImGuiNavInput_LStickUp] = pad.key(K::kLStickUp);
  n[ImGuiNavInput_LStickDown] = pad.key(K::kLStickDown);
  // Start and Back have no navigation input in this ImGui.
}

// The text is passed unformatted, so a percent sign in it is harmless. The wrap position follows
// the font: at 16 pixels the tooltip wraps at 480.
void HelpMarker(const std::string& text) {
  ImGui::SameLine();
  ImGui::TextDisabled("(?)");
  if (ImGui::IsItemHovered()) {
    ImGui::BeginTooltip();
    ImGui::PushTextWrapPos(ImGui::GetFontSize() * 30.0f);
    ImGui::TextUnformatted(text.c_str(), text.c_str() + text.size());
    ImGui::PopTextWrapPos();
    ImGui::EndTooltip();
  }
}

void ControlMarker(const MenuControl& c) {
  const char* marker = MenuControlMarker(c);
  if (!marker) return;
  ImGui::SameLine();
  ImGui::TextColored(ImVec4(1.0f, 0.8f, 0.3f, 1.0f), "%s", marker);
}

}  // namespace

// ---- menu ------------------------------------------------------------------------------------

namespace {
// The callbacks hold the raw window pointer, so the window has to outlive the menu's model.
// Without a window the model gets no fullscreen control.
std::optional<MenuWindowControl> WindowControl(rex::ui::Window* window) {
  if (!window) return std::nullopt;
  return MenuWindowControl{[window] { return window->IsFullscreen(); },
                           [window](bool on) { window->SetFullscreen(on); }};
}
}  // namespace

QfMenu::QfMenu(rex::ui::ImGuiDrawer* drawer, rex::ui::Window* window,
               std::filesystem::path config_path)
    : ImGuiDialog(drawer), model_(WindowControl(window), std::move(config_path)) {}

QfMenu::~QfMenu() {
  if (g_open_menu == this) g_open_menu = nullptr;
}

// Requires a menu allocated with new, and no member may be touched after it returns. OnClose runs
// first because it still needs the drawer.
void QfMenu::Close() {
  OnClose();
  delete this;
}

void QfMenu::OnClose() {
  // No navigation input stays held once the menu is gone.
  if (rex::ui::ImGuiDrawer* drawer = imgui_drawer()) {
    if (ImGuiIO* io = drawer->GetIO()) FeedNavigation(*io, MenuPadFrame{});
  }
  if (g_open_menu == this) g_open_menu = nullptr;
}

void QfMenu::OnInputFrame(ImGuiIO& io) {
  // ImGui reads NavInputs only when both the config flag and the backend flag are set.
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableGamepad;
  io.BackendFlags |= ImGuiBackendFlags_HasGamepad;
  pad_ = navigation_.Next(g_merged, io.WantTextInput);
  FeedNavigation(io, pad_);
}

void QfMenu::OnDraw(ImGuiIO& io) {
  // Computed before anything is drawn, since the padding, widths and font of this frame all use
  // it.
  scale_ = MenuScale(model_.values().menu_size, io.DisplaySize.y);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8 * scale_, 5 * scale_));
  ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, ImVec2(10 * scale_, 7 * scale_));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(16 * scale_, 14 * scale_));
  // Opaque, the menu and its tooltips: nothing drawn beneath (the line that says the game's
  // picture is not shown) shows through them.
  for (ImGuiCol col : {ImGuiCol_WindowBg, ImGuiCol_PopupBg}) {
    ImVec4 colour = ImGui::GetStyleColorVec4(col);
    colour.w = 1.0f;
    ImGui::PushStyleColor(col, colour);
  }
  // Draw reports the wish to close instead of acting on it, so that the pushed colours and style
  // variables are popped while the menu still exists.
  const bool closed = Draw(io.DisplaySize.x, io.DisplaySize.y);
  ImGui::PopStyleColor(2);
  ImGui::PopStyleVar(3);
  if (closed) Close();  // last: the menu is gone afterwards
}

bool QfMenu::Draw(float display_width, float display_height) {
  // Centred only on appearing, so the user can move the window afterwards. The width is set every
  // frame: at scale 1 a 1280-wide display gives 640, a 600-wide one 560. A height of 0 fits the
  // content.
  ImGui::SetNextWindowPos(ImVec2(display_width * 0.5f, display_height * 0.5f), ImGuiCond_Appearing,
                          ImVec2(0.5f, 0.5f));
  ImGui::SetNextWindowSize(ImVec2(std::min(display_width - 40.0f, 640.0f * scale_), 0.0f),
                           ImGuiCond_Always);
  bool open = true;
  bool closed = false;
  if (ImGui::Begin(kMenuWindowTitle, &open,
                   ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    // This ImGui scales fonts per window; the default font at the menu's scale.
    ImGui::SetWindowFontScale(scale_);
    if (appearing_) ImGui::SetWindowFocus();

    MenuWorkingCopy& v = model_.values();
    // With two tabs either shoulder button leads to the other one: 0 becomes 1, and 1 becomes 0.
    if (pad_.l1_pressed || pad_.r1_pressed) requested_tab_ = (v.current_tab + 1) % 2;
    // B is also ImGui's cancel input, so while an item is active it only leaves that item and the
    // menu stays open.
    if (pad_.b_pressed && !ImGui::IsAnyItemActive()) closed = true;

    if (ImGui::BeginTabBar("tabs")) {
      for (int tab = 0; tab < 2; ++tab) {
        ImGuiTabItemFlags flags = requested_tab_ == tab ? ImGuiTabItemFlags_SetSelected : 0;
        if (ImGui::BeginTabItem(kMenuTabNames[tab], nullptr, flags)) {
          // Follows the tab ImGui really shows, so mouse clicks and shoulder buttons keep the same
          // state.
          v.current_tab = tab;
          for (const MenuControl& c : MenuTabControls(tab)) {
            if (MenuControlVisible(c)) DrawControl(c, display_height);
          }
          ImGui::EndTabItem();
        }
      }
      ImGui::EndTabBar();
    }
    // A request lasts one frame; if it stayed, SetSelected would keep overriding a click on the
    // other tab.
    requested_tab_ = -1;

    ImGui::Separator();
    if (ImGui::Button("Save", ImVec2(120 * scale_, 0))) model_.Save();
    ImGui::SameLine();
    if (ImGui::Button("Close", ImVec2(120 * scale_, 0))) closed = true;
    if (model_.status_text().empty()) {
      ImGui::SameLine();
      ImGui::TextDisabled("%s", kMenuOpenHint);
    } else if (model_.status_ok()) {
      ImGui::SameLine();
      ImGui::TextColored(ImVec4(0.4f, 0.9f, 0.4f, 1.0f), "%s", model_.status_text().c_str());
    } else {
      // A failure (its reason and a path) gets lines of its own, wrapped at the window's edge.
      ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1.0f, 0.45f, 0.4f, 1.0f));
      ImGui::PushTextWrapPos(0.0f);
      ImGui::TextUnformatted(model_.status_text().c_str());
      ImGui::PopTextWrapPos();
      ImGui::PopStyleColor();
    }
  }
  // ImGui requires End even when Begin returned false, as for a collapsed or fully clipped window.
  ImGui::End();
  appearing_ = false;
  // The title bar's close button clears open; B and the Close button set closed.
  return closed || !open;
}

// Draws one table entry and edits the working copy through the member pointers it carries.
// Sections, notes and key tables return early; the controls that hold a value break out to share
// the tooltip, marker and suggestion code at the end.
void QfMenu::DrawControl(const MenuControl& c, float display_height) {
  MenuWorkingCopy& v = model_.values();
  switch (c.kind) {
    case MenuControlKind::kSection:
      ImGui::Spacing();
      ImGui::TextUnformatted(c.label);
      ImGui::Separator();
      return;
    case MenuControlKind::kNote:
      ImGui::Spacing();
      ImGui::TextDisabled("%s", c.label);
      return;
    case MenuControlKind::kKeyTable:
      if (ImGui::BeginTable(c.label, 2,
                            ImGuiTableFlags_RowBg | ImGuiTableFlags_SizingStretchProp)) {
        for (const auto& [what, keys] : c.rows) {
          ImGui::TableNextRow();
          ImGui::TableNextColumn();
          ImGui::TextUnformatted(what);
          ImGui::TableNextColumn();
          ImGui::TextUnformatted(keys);
        }
        ImGui::EndTable();
      }
      return;
    case MenuControlKind::kCombo: {
      ImGui::SetNextItemWidth(c.width * scale_);
      // The offset maps stored values to list positions: with an offset of 1, a stored -1 shows
      // item 0, and picking item 2 stores 1.
      int item = v.*c.int_value + c.item_offset;
      if (ImGui::Combo(c.label, &item, c.items.data(), static_cast<int>(c.items.size()))) {
        v.*c.int_value = item - c.item_offset;
      }
      break;
    }
    case MenuControlKind::kCheckbox:
      ImGui::Checkbox(c.label, &(v.*c.bool_value));
      break;
    case MenuControlKind::kSlider: {
      ImGui::SetNextItemWidth(c.width * scale_);
      // The slider works on a local copy, and a change goes through the model's
      // SetKeyboardSmoothing instead of the member pointer, so this kind serves that one setting.
      int value = v.*c.int_value;
      const auto [lo, hi] = MenuSliderRange(c);
      if (ImGui::SliderInt(c.label, &value, lo, hi, KeyboardSmoothingFormat(value))) {
        model_.SetKeyboardSmoothing(value);
      }
      break;
    }
  }
  if (std::string tooltip = MenuTooltip(c); !tooltip.empty()) HelpMarker(tooltip);
  ControlMarker(c);
  if (c.resolution_suggestion && display_height > 0) {
    ImGui::TextDisabled(kSuggestionFormat, static_cast<int>(display_height),
                        SuggestedResolutionScale(display_height));
  }
}

// ---- watcher and gate ------------------------------------------------------------------------

void PadWatcher::Poll() {
  // Starts empty, so buttons do not stay held in g_merged when no input system is connected.
  MergedPadState merged;
  if (rex::input::InputSystem* input = g_input.load()) {
    // Kept between calls so that the vector's storage is reused each frame.
    thread_local std::vector<PadReading> readings;
    readings.clear();
    // Lets the GetState calls below through the gate on this thread only; game threads stay
    // blocked meanwhile.
    t_polling = true;
    {
      std::lock_guard lock(GetInputMutex());
      for (uint32_t user = 0; user < 4; ++user) {
        rex::input::X_INPUT_STATE s{};
        // A nonzero result means no state was read for this user, so the slot adds nothing to the
        // merge.
        if (input->GetState(user, &s) != 0) continue;
        readings.push_back({s.gamepad.buttons, s.gamepad.thumb_lx, s.gamepad.thumb_ly});
      }
    }
    t_polling = false;
    merged = MergePadReadings(readings);
  }
  g_merged = merged;
  // The chord is handled before the gate, so UpdateGate sees the menu as it stands after the
  // toggle and input is gated in the same frame.
  if (chord_gate_.ChordFires(merged)) ToggleSettingsMenu();
  g_input_gate.exchange(chord_gate_.UpdateGate(g_open_menu != nullptr, merged));
}

void PadWatcher::OnInputFrame(ImGuiIO&) {
  Poll();
}

void PadWatcher::OnDraw(ImGuiIO& io) {
  g_want_capture_mouse.store(io.WantCaptureMouse);
}

// ---- entry points ----------------------------------------------------------------------------

void SetUpSettingsMenu(rex::ui::ImGuiDrawer* drawer, rex::ui::Window* window,
                       const std::filesystem::path& config_path) {
  g_drawer = drawer;
  g_window = window;
  g_config_path = config_path;
  // The watcher lives as long as the program (or until the menu is set up again).
  delete g_watcher;
  // Without a drawer there is no watcher, so neither the chord nor the gate is evaluated.
  g_watcher = drawer ? new PadWatcher(drawer) : nullptr;
}

// Close clears g_open_menu and deletes the menu, so the next call opens a fresh one built from the
// stored drawer, window and path.
void ToggleSettingsMenu() {
  if (g_open_menu) {
    g_open_menu->Close();
    return;
  }
  if (!g_drawer) return;
  g_open_menu = new QfMenu(g_drawer, g_window, g_config_path);
}

void ConnectQfMenuInput(rex::input::InputSystem* input_system) {
  if (!input_system) return;
  g_input.store(input_system);
  // Fixed at this moment: a drawer set up later does not make the installed callback heed the
  // mouse wish.
  const bool has_io = g_drawer && g_drawer->GetIO();
  input_system->SetActiveCallback([has_io] { return ActiveCallback(has_io); });
}

QfMenu* OpenSettingsMenu() {
  return g_open_menu;
}
PadWatcher* SettingsPadWatcher() {
  return g_watcher;
}
const MergedPadState& CurrentMergedPadState() {
  return g_merged;
}
uint8_t InputGateValue() {
  return g_input_gate.load();
}
// Applies the same rule as the installed callback, but looks at the drawer on each call.
bool QfMenuInputActive() {
  return ActiveCallback(g_drawer != nullptr);
}

void ResetSettingsMenuForTesting() {
  // The menu goes first, because closing it releases its navigation inputs through the drawer and
  // clears g_open_menu.
  if (g_open_menu) g_open_menu->Close();
  delete g_watcher;
  g_watcher = nullptr;
  g_drawer = nullptr;
  g_window = nullptr;
  g_config_path.clear();
  g_merged = {};
  g_input.store(nullptr);
  g_input_gate.store(0);
  g_want_capture_mouse.store(false);
}

}  // namespace qf
