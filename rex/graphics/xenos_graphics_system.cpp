/*
 * Shows a notice in place of the game's picture and paces the guest's presents. Setup must run
 * before the presenter or an immediate drawer can be had; it also fixes the vsync choice that Swap
 * follows on each present.
 */
#include "rex/graphics/xenos_graphics_system.h"

#include "rex/cvar.h"
#include "rex/log_once.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace rex::ui {
namespace {
// Below the overlays (the ImGui drawer sits at 64).
constexpr size_t kNoticeZOrder = 0;
}  // namespace

XenosGraphicsSystem::XenosGraphicsSystem() : XenosGraphicsSystem(SystemDisplayClock()) {}

XenosGraphicsSystem::XenosGraphicsSystem(DisplayClock& clock) : pacer_(clock) {}

XenosGraphicsSystem::~XenosGraphicsSystem() {
  // notice_ is declared after presenter_ and so is destroyed before it; without this call the
  // presenter would outlive a drawer it was given by address.
  if (presenter_) presenter_->RemoveUIDrawer(&notice_);
}

uint32_t XenosGraphicsSystem::Setup(WindowedAppContext& app_context) {
  REX_LOG_ONCE(GpuLog(), warn,
               "stand-in graphics system; the console's GPU is not emulated, so the window "
               "shows the overlays but not the game's picture");
  vsync_ = cvar::Query<bool>("vsync");
  GpuLog().debug("vsync {}", vsync_ ? "on: presents wait for the display's refresh"
                                    : "off: presents go out at once");
  // A repeated Setup reads vsync again but keeps the presenter, so pointers handed out stay valid
  // and the notice is not added twice.
  if (!presenter_) {
    presenter_ = std::make_unique<Presenter>();
    presenter_->AddUIDrawer(&notice_, kNoticeZOrder);
  }
  return rex::kStatusSuccess;
}

std::unique_ptr<ImmediateDrawer> XenosGraphicsSystem::CreateImmediateDrawer() {
  if (!presenter_) return nullptr;
  return std::make_unique<ImmediateDrawer>();
}

void XenosGraphicsSystem::InitializeShaderStorage(const std::filesystem::path& cache_root,
                                                  uint32_t title_id, bool blocking) {
  GpuLog().debug("no shaders to store for title {:08X} (cache {})", title_id,
                 QuotePathForLog(cache_root));
}

void XenosGraphicsSystem::Swap() {
  if (!vsync_) return;
  // vsync_ starts out true, so a Swap before Setup gets here without a presenter and needs the
  // substitute period.
  pacer_.WaitForRefresh(presenter_ ? presenter_->refresh_period_ns() : RefreshPeriodNs(0));
}

}  // namespace rex::ui
