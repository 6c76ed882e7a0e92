/*
 * Draws the front dialog of a SystemDialogModel each frame and turns pads, keys and clicks into
 * its answer. Setting up creates one view, whose model becomes the system-UI host that receives
 * the requests. Pad presses go to the model in the input step, while keys and clicks are gathered
 * during drawing and applied at its end. Both steps publish whether a dialog is open through an
 * atomic flag, which SystemDialogOpen reads without touching the view.
 */
#include "src/menu/host_system_dialogs.h"

#include <imgui.h>

#include <algorithm>
#include <atomic>
#include <cstring>

#include "rex/ui/imgui_drawer.h"
#include "src/menu/qf_menu.h"
#include "src/menu/system_dialog_model.h"

namespace qf {
namespace {

// Bounds the keyboard's edit buffer, terminator included: at most 1023 bytes of UTF-8 text fit.
constexpr size_t kTextBytes = 4 * 256;

class SystemDialogView final : public rex::ui::ImGuiDialog {
 public:
  explicit SystemDialogView(rex::ui::ImGuiDrawer* drawer) : ImGuiDialog(drawer) {}
  SystemDialogModel model;

 protected:
  void OnInputFrame(ImGuiIO&) override {
    uint16_t buttons = CurrentMergedPadState().buttons;
    // Keeps only buttons that went down since the last frame, so a held button answers once:
    // 0x0001 followed by 0x0003 gives 0x0002.
    uint16_t pressed = buttons & uint16_t(~last_buttons_);
    last_buttons_ = buttons;
    if (pressed) model.OnPadButtons(pressed);
    g_open.store(model.open());
  }

  void OnDraw(ImGuiIO& io) override {
    // The callback only records the answer; it is applied after WithFront returns, when the dialog
    // reference is no longer in use.
    enum class Outcome { kNone, kConfirm, kCancel } outcome = Outcome::kNone;
    model.WithFront([&](SystemDialogModel::Dialog& dialog) {
      ImGui::SetNextWindowPos(ImVec2(io.DisplaySize.x * 0.5f, io.DisplaySize.y * 0.5f),
                              ImGuiCond_Always, ImVec2(0.5f, 0.5f));
      ImGui::SetNextWindowSizeConstraints(ImVec2(io.DisplaySize.x * 0.35f, 0),
                                          ImVec2(io.DisplaySize.x * 0.8f, io.DisplaySize.y * 0.8f));
      constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_AlwaysAutoResize |
                                          ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings;
      if (auto* box = std::get_if<SystemDialogModel::Box>(&dialog)) {
        // ImGui takes the window's identity from the part after ###, so different titles share one
        // window.
        std::string title = xam::Utf8(box->request.title) + "###qf_system_box";
        ImGui::Begin(title.c_str(), nullptr, kFlags);
        ImGui::TextWrapped("%s", xam::Utf8(box->request.text).c_str());
        ImGui::Separator();
        uint32_t n = uint32_t(box->request.buttons.size());
        for (uint32_t i = 0; i < n; ++i) {
          if (i) ImGui::SameLine();
          std::string caption = xam::Utf8(box->request.buttons[i]) + "##" + std::to_string(i);
          // Read once before the button, because a click changes box->focus and the style push and
          // pop must still match.
          bool focused = i == box->focus;
          if (focused)
            ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
          if (ImGui::Button(caption.c_str())) {
            box->focus = i;
            outcome = Outcome::kConfirm;
          }
          if (focused) ImGui::PopStyleColor();
        }
        // Focus stops at both ends instead of wrapping: with three buttons it stays within 0 to 2.
        if (n > 0 && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_LeftArrow)) && box->focus > 0)
          --box->focus;
        if (n > 0 && ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_RightArrow)) &&
            box->focus + 1 < n)
          ++box->focus;
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Enter))) outcome = Outcome::kConfirm;
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) outcome = Outcome::kCancel;
        ImGui::End();
      } else {
        auto& keyboard = std::get<SystemDialogModel::Keyboard>(dialog);
        std::string title = xam::Utf8(keyboard.request.title) + "###qf_system_keyboard";
        ImGui::Begin(title.c_str(), nullptr, kFlags);
        if (!keyboard.request.description.empty())
          ImGui::TextWrapped("%s", xam::Utf8(keyboard.request.description).c_str());
        char text[kTextBytes] = {};
        // Copying at most 1023 bytes into the zeroed buffer leaves the terminator in place for
        // InputText.
        std::memcpy(text, keyboard.text.data(), std::min(keyboard.text.size(), kTextBytes - 1));
        if (ImGui::IsWindowAppearing()) ImGui::SetKeyboardFocusHere();
        if (ImGui::InputText("##text", text, sizeof text, ImGuiInputTextFlags_EnterReturnsTrue))
          outcome = Outcome::kConfirm;
        keyboard.text = text;
        if (ImGui::Button("OK")) outcome = Outcome::kConfirm;
        ImGui::SameLine();
        if (ImGui::Button("Cancel")) outcome = Outcome::kCancel;
        if (ImGui::IsKeyPressed(ImGui::GetKeyIndex(ImGuiKey_Escape))) outcome = Outcome::kCancel;
        ImGui::End();
      }
    });
    if (outcome == Outcome::kConfirm) model.Confirm();
    if (outcome == Outcome::kCancel) model.Cancel();
    g_open.store(model.open());
  }

 public:
  static inline std::atomic<bool> g_open{false};

 private:
  uint16_t last_buttons_ = 0;
};

SystemDialogView* g_view = nullptr;

}  // namespace

void SetUpSystemDialogs(rex::ui::ImGuiDrawer* drawer) {
  // Setting up again replaces the earlier view; a null drawer therefore only tears down.
  TearDownSystemDialogs();
  if (!drawer) return;
  g_view = new SystemDialogView(drawer);
  xam::SetSystemUiHost(&g_view->model);
}

void TearDownSystemDialogs() {
  if (!g_view) return;
  // The host is removed before the model's dialogs are cancelled and the view deleted, so the
  // platform never keeps a pointer to a deleted model.
  xam::SetSystemUiHost(nullptr);
  g_view->model.CancelAll();
  delete g_view;
  g_view = nullptr;
  SystemDialogView::g_open.store(false);
}

bool SystemDialogOpen() {
  return SystemDialogView::g_open.load();
}

}  // namespace qf
