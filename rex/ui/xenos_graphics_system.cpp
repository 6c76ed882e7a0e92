/*
 * Holds one presenter, made by Setup, and hands out immediate drawers once it exists; the shader
 * step only logs.
 */
#include "rex/ui/xenos_graphics_system.h"

#include "rex/log_once.h"
#include "rex/logging.h"

namespace rex::ui {

XenosGraphicsSystem::XenosGraphicsSystem() = default;
XenosGraphicsSystem::~XenosGraphicsSystem() = default;

uint32_t XenosGraphicsSystem::Setup(WindowedAppContext& app_context) {
  REX_LOG_ONCE(CoreLog(), warn,
               "xenos: stand-in graphics system; the console's GPU is not emulated, so the window "
               "shows the overlays but not the game's picture");
  // A repeated Setup keeps the first presenter, so pointers handed out by presenter() stay valid.
  if (!presenter_) presenter_ = std::make_unique<Presenter>();
  return system::kStatusSuccess;
}

std::unique_ptr<ImmediateDrawer> XenosGraphicsSystem::CreateImmediateDrawer() {
  // Null before Setup, matching has_immediate_drawer_source(); otherwise the caller owns the new
  // drawer.
  if (!presenter_) return nullptr;
  return std::make_unique<ImmediateDrawer>();
}

void XenosGraphicsSystem::InitializeShaderStorage(const std::filesystem::path& cache_root,
                                                  uint32_t title_id, bool blocking) {
  CoreLog().debug("xenos: no shaders to store for title {:08X} (cache {})", title_id,
                  cache_root.string());
}

}  // namespace rex::ui
