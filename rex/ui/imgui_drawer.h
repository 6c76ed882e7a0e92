// Dear ImGui on the window's presenter: one ImGui context, the SDL2 platform backend for input
// and the SDL_Renderer backend for drawing. Dialogs register themselves and run once per refresh
// of the presenter; the picture is painted again only when what they draw changed. With no
// dialog open ImGui does not run and takes no input. UI thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "rex/ui/presenter.h"
#include "rex/ui/window_listener.h"

struct ImFontAtlas;
struct ImGuiContext;
struct ImGuiIO;
struct ImGuiStyle;

namespace rex::ui {

class ImGuiDrawer;
class Window;

// The runtime's own look, handed to the style callback next to ImGui's style.
struct Style {
  float font_scale = 1.0f;
  float window_rounding = 4.0f;
  float background_alpha = 0.85f;
};

class ImGuiDialog {
 public:
  explicit ImGuiDialog(ImGuiDrawer* drawer);
  virtual ~ImGuiDialog();
  ImGuiDialog(const ImGuiDialog&) = delete;
  ImGuiDialog& operator=(const ImGuiDialog&) = delete;

  ImGuiDrawer* imgui_drawer() const { return drawer_; }

 protected:
  friend class ImGuiDrawer;
  virtual void OnShow() {}
  virtual void OnClose() {}
  // Called once per drawn frame, between ImGui::NewFrame and ImGui::Render.
  virtual void OnDraw(ImGuiIO& io) {}
  // Called once per drawn frame before ImGui::NewFrame, after the platform backend has read the
  // devices. Dialogs that feed input of their own (gamepad navigation) do it here: this ImGui
  // reads its navigation inputs in NewFrame, and its SDL backend clears them just before.
  virtual void OnInputFrame(ImGuiIO& io) {}

 private:
  ImGuiDrawer* drawer_;
};

class ImGuiDrawer final : public UIDrawer, public WindowInputListener {
 public:
  using FontCallback = std::function<void(ImFontAtlas& atlas)>;
  using StyleCallback = std::function<void(ImGuiStyle& style, Style& runtime_style)>;

  ImGuiDrawer(Window* window, size_t z_order, FontCallback font_callback = {},
              StyleCallback style_callback = {});
  ~ImGuiDrawer() override;

  Window* window() const { return window_; }
  // Where to draw (null: nowhere). The drawer registers with the presenter at its z-order.
  void SetPresenter(Presenter* presenter);
  void SetImmediateDrawer(ImmediateDrawer* immediate_drawer);
  ImmediateDrawer* immediate_drawer() const { return immediate_drawer_; }

  ImGuiIO* GetIO();
  ImGuiContext* context() const { return context_; }
  const Style& style() const { return style_; }

  void AddDialog(ImGuiDialog* dialog);
  void RemoveDialog(ImGuiDialog* dialog);
  size_t dialog_count() const;
  // ImGui frames run (with at least one dialog open), whether or not they were painted.
  uint64_t frames_drawn() const { return frames_drawn_; }

  // Runs the dialogs' frame; true when its draw lists differ from the last frame's.
  bool Prepare(Presenter& presenter) override;
  void Draw(Presenter& presenter) override;

 private:
  bool EnsureBackends(Presenter& presenter);
  void ShutdownBackends();
  void OnRawEvent(const void* sdl_event);

  Window* window_;
  size_t z_order_;
  ImGuiContext* context_ = nullptr;
  Style style_;
  Presenter* presenter_ = nullptr;
  ImmediateDrawer* immediate_drawer_ = nullptr;
  bool platform_ready_ = false;
  bool renderer_ready_ = false;
  uint64_t renderer_generation_ = 0;
  std::vector<ImGuiDialog*> dialogs_;
  bool drawing_ = false;
  bool frame_ready_ = false;  // Prepare built a frame that Draw may render
  uint64_t frames_drawn_ = 0;
  // The last frame's draw lists as bytes, and the buffer the next frame's are written into.
  std::vector<uint8_t> last_frame_, next_frame_;
};

}  // namespace rex::ui
