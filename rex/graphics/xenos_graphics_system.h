// "xenos": the stand-in graphics system. It paints the window and the overlays through an SDL
// presenter, with a line saying that the game's picture is not shown; it does not emulate the
// console's GPU, and says so once in the log. With vsync on it holds the guest's presents to the
// display's refresh rate, as a swap on the console waits for the display.
#pragma once

#include <memory>

#include "rex/graphics/graphics_system.h"
#include "rex/ui/display_pacing.h"
#include "rex/ui/no_picture_notice.h"
#include "rex/ui/presenter.h"

namespace rex::ui {

class XenosGraphicsSystem final : public system::IGraphicsSystem {
 public:
  XenosGraphicsSystem();
  // Paces presents on `clock` (tests give a simulated one).
  explicit XenosGraphicsSystem(DisplayClock& clock);
  ~XenosGraphicsSystem() override;

  const char* name() const override { return "xenos"; }
  // Reads vsync (at start-up only) and makes the presenter.
  uint32_t Setup(WindowedAppContext& app_context) override;
  Presenter* presenter() override { return presenter_.get(); }
  bool has_immediate_drawer_source() const override { return presenter_ != nullptr; }
  std::unique_ptr<ImmediateDrawer> CreateImmediateDrawer() override;
  void InitializeShaderStorage(const std::filesystem::path& cache_root, uint32_t title_id,
                               bool blocking) override;
  // With vsync on, returns at the display's next refresh; with it off, at once.
  void Swap() override;

  bool vsync() const { return vsync_; }

 private:
  std::unique_ptr<Presenter> presenter_;
  NoPictureNotice notice_;
  // Set up before the guest's first present and not changed afterwards.
  bool vsync_ = true;
  VsyncPacer pacer_;  // presenting thread only
};

}  // namespace rex::ui
