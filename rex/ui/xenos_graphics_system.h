// "xenos": the stand-in graphics system. It paints the window and the overlays through an SDL
// presenter; it does not emulate the console's GPU, and says so once.
#pragma once

#include <memory>

#include "rex/system/graphics_system.h"
#include "rex/ui/presenter.h"

namespace rex::ui {

class XenosGraphicsSystem final : public system::IGraphicsSystem {
 public:
  XenosGraphicsSystem();
  ~XenosGraphicsSystem() override;

  const char* name() const override { return "xenos"; }
  uint32_t Setup(WindowedAppContext& app_context) override;
  Presenter* presenter() override { return presenter_.get(); }
  bool has_immediate_drawer_source() const override { return presenter_ != nullptr; }
  std::unique_ptr<ImmediateDrawer> CreateImmediateDrawer() override;
  void InitializeShaderStorage(const std::filesystem::path& cache_root, uint32_t title_id,
                               bool blocking) override;

 private:
  std::unique_ptr<Presenter> presenter_;
};

}  // namespace rex::ui
