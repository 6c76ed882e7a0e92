// GPU plugins by name. Only plugins built into the program can be loaded: a name never reaches
// the file system, so no path or shared object named by the command line, the environment or the
// configuration file is ever opened.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "rex/graphics/graphics_system.h"

namespace rex::system {

// The plugin called `name`, or null (with an error line that says why) for an unknown name or a
// name that looks like a path. `backend` chooses among a plugin's back-ends ("any": its own
// choice); the plugins here have one.
std::unique_ptr<IGraphicsSystem> LoadGpuPlugin(std::string_view name, std::string_view backend);

// The names LoadGpuPlugin knows.
std::vector<std::string_view> KnownGpuPlugins();

}  // namespace rex::system
