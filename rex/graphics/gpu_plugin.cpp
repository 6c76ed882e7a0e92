/*
 * Turns a plugin name into a new graphics system by comparing it with the built-in name. The match
 * is exact and case-sensitive, and a refused name gives null.
 */
#include "rex/graphics/gpu_plugin.h"

#include "rex/graphics/xenos_graphics_system.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace rex::system {
namespace {
constexpr std::string_view kXenos = "xenos";

bool LooksLikePath(std::string_view name) {
  // Catches "./xenos" by its slash, "xenos.so" by its ending and "xenos.so.1" by the ".so." inside
  // it.
  return name.find_first_of("/\\:") != std::string_view::npos ||
         name.find("..") != std::string_view::npos || name.ends_with(".so") ||
         name.ends_with(".dll") || name.find(".so.") != std::string_view::npos;
}
}  // namespace

std::vector<std::string_view> KnownGpuPlugins() {
  return {kXenos};
}

std::unique_ptr<IGraphicsSystem> LoadGpuPlugin(std::string_view name, std::string_view backend) {
  // This test only selects the clearer message; a path would also fail the comparison below.
  if (LooksLikePath(name)) {
    CoreLog().error(
        "GPU plugin '{}' looks like a path; only the built-in plugins can be loaded, by name "
        "(known: {})",
        ShortenForLog(name), kXenos);
    return nullptr;
  }
  if (name != kXenos) {
    CoreLog().error("Unknown GPU plugin '{}' (known: {})", ShortenForLog(name), kXenos);
    return nullptr;
  }
  // An unsuitable back-end is not an error: the warning is logged and the plugin is still made.
  if (!backend.empty() && backend != "any") {
    CoreLog().warn("GPU plugin '{}' has one back-end; '{}' is ignored", ShortenForLog(name),
                   ShortenForLog(backend));
  }
  return std::make_unique<ui::XenosGraphicsSystem>();
}

}  // namespace rex::system
