// The interface of a graphics system (a GPU plugin) as the runtime and the application skeleton
// use it. No SDL here: plugins live in rex_ui, the runtime only holds them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>

#include "rex/xstatus.h"

namespace rex::ui {
class ImmediateDrawer;
class Presenter;
class WindowedAppContext;
}  // namespace rex::ui

namespace rex::system {

class IGraphicsSystem {
 public:
  virtual ~IGraphicsSystem() = default;
  virtual const char* name() const = 0;

  // Prepares presentation on the app context's UI thread. UI thread.
  virtual uint32_t Setup(ui::WindowedAppContext& app_context) = 0;

  // What paints the window, or null when the system shows nothing.
  virtual ui::Presenter* presenter() = 0;
  // Whether the system can make immediate drawers for the overlays.
  virtual bool has_immediate_drawer_source() const = 0;
  // A new immediate drawer for the overlays, or null.
  virtual std::unique_ptr<ui::ImmediateDrawer> CreateImmediateDrawer() = 0;

  // Opens the shader storage of a title under the cache folder.
  virtual void InitializeShaderStorage(const std::filesystem::path& cache_root, uint32_t title_id,
                                       bool blocking) = 0;

  // The guest hands a finished frame over (its swap). Called on the presenting guest thread; may
  // wait, to hold presents to the display.
  virtual void Swap() {}
};

}  // namespace rex::system
