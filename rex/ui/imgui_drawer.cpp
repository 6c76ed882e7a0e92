/*
 * Draws a set of ImGui dialogs on the presenter's SDL renderer and passes the window's raw events
 * to ImGui. Prepare lets the dialogs build a frame and compares its serialized draw data with the
 * last one, so its result tells whether the picture changed; Draw then paints the frame Prepare
 * left. The SDL backends start in the first Prepare that has a dialog and a renderer, and are shut
 * down when the presenter or the renderer's generation changes.
 */
#include "rex/ui/imgui_drawer.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>

#include "backends/imgui_impl_sdl.h"
#include "backends/imgui_impl_sdlrenderer.h"
#include "rex/logging.h"
#include "rex/ui/window.h"

namespace rex::ui {
namespace {
// The ImGui backends keep their state in the current context: make ours current around each use.
class ContextScope {
 public:
  explicit ContextScope(ImGuiContext* ctx) : previous_(ImGui::GetCurrentContext()) {
    ImGui::SetCurrentContext(ctx);
  }
  // Restoring the previous context lets scopes nest: Prepare's context is current again after
  // EnsureBackends has called ShutdownBackends.
  ~ContextScope() { ImGui::SetCurrentContext(previous_); }

 private:
  ImGuiContext* previous_;
};

template <class T>
void Append(std::vector<uint8_t>& out, const T* data, size_t count) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(data);
  out.insert(out.end(), bytes, bytes + count * sizeof(T));
}

// Everything that decides the picture ImGui draws, as bytes (draw commands field by field: their
// padding is not part of the picture). Two frames with equal bytes paint the same picture.
void SerializeDrawData(const ImDrawData& data, std::vector<uint8_t>& out) {
  out.clear();
  const ImVec2 view[] = {data.DisplayPos, data.DisplaySize, data.FramebufferScale};
  Append(out, view, 3);
  for (int l = 0; l < data.CmdListsCount; ++l) {
    const ImDrawList& list = *data.CmdLists[l];
    Append(out, list.VtxBuffer.Data, size_t(list.VtxBuffer.Size));
    Append(out, list.IdxBuffer.Data, size_t(list.IdxBuffer.Size));
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
      const uintptr_t ids[] = {reinterpret_cast<uintptr_t>(cmd.TextureId),
                               reinterpret_cast<uintptr_t>(cmd.UserCallback)};
      const unsigned counts[] = {cmd.VtxOffset, cmd.IdxOffset, cmd.ElemCount};
      Append(out, &cmd.ClipRect, 1);
      Append(out, ids, 2);
      Append(out, counts, 3);
    }
  }
}
}  // namespace

ImGuiDialog::ImGuiDialog(ImGuiDrawer* drawer) : drawer_(drawer) {
  if (drawer_) drawer_->AddDialog(this);
}

ImGuiDialog::~ImGuiDialog() {
  // The pointer is null if the drawer was destroyed first, since its destructor clears it in the
  // dialogs it still lists.
  if (drawer_) drawer_->RemoveDialog(this);
}

ImGuiDrawer::ImGuiDrawer(Window* window, size_t z_order, FontCallback font_callback,
                         StyleCallback style_callback)
    : window_(window), z_order_(z_order) {
  context_ = ImGui::CreateContext();
  ContextScope scope(context_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no imgui.ini in the working folder
  io.LogFilename = nullptr;
  io.ConfigFlags |= ImGuiConfigFlags_NavEnableKeyboard;
  ImGui::StyleColorsDark();
  ImGuiStyle& imgui_style = ImGui::GetStyle();
  if (style_callback) style_callback(imgui_style, style_);
  // Written after the callback, so this value replaces any WindowRounding the callback set in
  // imgui_style.
  imgui_style.WindowRounding = style_.window_rounding;
  io.FontGlobalScale = style_.font_scale;
  if (font_callback) font_callback(*io.Fonts);
  if (window_) {
    window_->AddInputListener(this, z_order_);
    window_->SetRawEventHandler(this, [this](const SDL_Event& e) { OnRawEvent(&e); });
  }
}

ImGuiDrawer::~ImGuiDrawer() {
  // Dialogs still alive outlive the drawer only as empty shells.
  for (ImGuiDialog* d : dialogs_) {
    if (d) d->drawer_ = nullptr;
  }
  dialogs_.clear();
  if (presenter_) presenter_->RemoveUIDrawer(this);
  if (window_) {
    window_->RemoveInputListener(this);
    window_->ClearRawEventHandler(this);
  }
  // The backends keep their state in the context, so they must shut down before it is destroyed.
  ShutdownBackends();
  ImGui::DestroyContext(context_);
}

void ImGuiDrawer::SetPresenter(Presenter* presenter) {
  if (presenter_ == presenter) return;
  if (presenter_) presenter_->RemoveUIDrawer(this);
  // The renderer backend is bound to the old presenter's renderer; the next Prepare starts both
  // backends again on the new one.
  ShutdownBackends();
  presenter_ = presenter;
  if (presenter_) presenter_->AddUIDrawer(this, z_order_);
}

void ImGuiDrawer::SetImmediateDrawer(ImmediateDrawer* immediate_drawer) {
  immediate_drawer_ = immediate_drawer;
}

ImGuiIO* ImGuiDrawer::GetIO() {
  ContextScope scope(context_);
  return &ImGui::GetIO();
}

void ImGuiDrawer::AddDialog(ImGuiDialog* dialog) {
  // Adding a listed dialog again does nothing, so OnShow is not repeated for it.
  if (std::find(dialogs_.begin(), dialogs_.end(), dialog) != dialogs_.end()) return;
  dialogs_.push_back(dialog);
  dialog->OnShow();
}

void ImGuiDrawer::RemoveDialog(ImGuiDialog* dialog) {
  auto it = std::find(dialogs_.begin(), dialogs_.end(), dialog);
  if (it == dialogs_.end()) return;
  // While drawing, the list is being walked: leave a hole and compact afterwards.
  if (drawing_) {
    *it = nullptr;
  } else {
    dialogs_.erase(it);
  }
}

size_t ImGuiDrawer::dialog_count() const {
  // Counts only non-null entries, as dialogs removed during drawing leave holes.
  return size_t(std::count_if(dialogs_.begin(), dialogs_.end(), [](auto* d) { return d; }));
}

void ImGuiDrawer::OnRawEvent(const void* sdl_event) {
  // Events that arrive before the platform backend has started are dropped: it has no state yet to
  // process them with.
  if (!platform_ready_) return;
  ContextScope scope(context_);
  ImGui_ImplSDL2_ProcessEvent(static_cast<const SDL_Event*>(sdl_event));
}

bool ImGuiDrawer::EnsureBackends(Presenter& presenter) {
  SDL_Renderer* renderer = presenter.renderer();
  if (!renderer || !window_ || !window_->sdl_window()) return false;
  // The generation is compared rather than the pointer, because a new renderer can get the address
  // of the old one.
  if (renderer_ready_ && renderer_generation_ != presenter.renderer_generation()) {
    ShutdownBackends();
  }
  if (!platform_ready_) {
    platform_ready_ = ImGui_ImplSDL2_InitForSDLRenderer(window_->sdl_window());
    if (!platform_ready_) return false;
  }
  if (!renderer_ready_) {
    renderer_ready_ = ImGui_ImplSDLRenderer_Init(renderer);
    renderer_generation_ = presenter.renderer_generation();
    if (!renderer_ready_) {
      CoreLog().error("ImGui could not start on the window's renderer");
      return false;
    }
  }
  return true;
}

void ImGuiDrawer::ShutdownBackends() {
  ContextScope scope(context_);
  // Stops the backends in the reverse of their starting order; the flags make a repeated call do
  // nothing.
  if (renderer_ready_) ImGui_ImplSDLRenderer_Shutdown();
  if (platform_ready_) ImGui_ImplSDL2_Shutdown();
  renderer_ready_ = platform_ready_ = false;
}

bool ImGuiDrawer::Prepare(Presenter& presenter) {
  // Cleared first, so that Draw paints nothing when this call returns early.
  frame_ready_ = false;
  if (dialog_count() == 0) {
    // The last dialog closed: one more picture without it.
    bool had_content = !last_frame_.empty();
    // With last_frame_ empty, the next call without dialogs answers false: the closing is reported
    // once. A dialog opened later then counts as a change.
    last_frame_.clear();
    return had_content;
  }
  ContextScope scope(context_);
  if (!EnsureBackends(presenter)) return false;
  ImGui_ImplSDLRenderer_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGuiIO& io = ImGui::GetIO();
  drawing_ = true;
  // Walks by index and reads the size each time, because a callback may add a dialog and
  // reallocate the list. One added here is also drawn in this frame.
  for (size_t i = 0; i < dialogs_.size(); ++i) {
    // Runs before ImGui::NewFrame, so input that a dialog writes to io counts for this frame.
    if (ImGuiDialog* d = dialogs_[i]) d->OnInputFrame(io);
  }
  ImGui::NewFrame();
  for (size_t i = 0; i < dialogs_.size(); ++i) {
    if (ImGuiDialog* d = dialogs_[i]) d->OnDraw(io);
  }
  drawing_ = false;
  // Closes the holes RemoveDialog left during both walks.
  dialogs_.erase(std::remove(dialogs_.begin(), dialogs_.end(), nullptr), dialogs_.end());
  ImGui::Render();
  ++frames_drawn_;
  frame_ready_ = true;
  SerializeDrawData(*ImGui::GetDrawData(), next_frame_);
  bool changed = next_frame_ != last_frame_;
  // Swapping keeps the storage of both buffers for reuse by later frames.
  last_frame_.swap(next_frame_);
  return changed;
}

void ImGuiDrawer::Draw(Presenter& presenter) {
  if (!frame_ready_) return;
  ContextScope scope(context_);
  // ImGui keeps the draw data valid until its next NewFrame, so the same frame can be painted more
  // than once.
  ImGui_ImplSDLRenderer_RenderDrawData(ImGui::GetDrawData());
}

}  // namespace rex::ui
