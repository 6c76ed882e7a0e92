/*
 * Finds the program's folder and the user's data folder by asking the system first and falling
 * back to the current folder with a warning. Both use the error_code overloads, so a failed lookup
 * does not throw.
 */
#include "rex/filesystem.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

#include "rex/log_text.h"
#include "rex/logging.h"

namespace rex::filesystem {

std::filesystem::path GetExecutableFolder() {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec && exe.has_parent_path()) return exe.parent_path();
  auto here = std::filesystem::current_path(ec);
  CoreLog().warn("cannot read /proc/self/exe; using {} as the program's folder",
                 QuotePathForLog(here));
  return here;
}

std::filesystem::path GetUserFolder() {
  // The XDG rules ignore a relative XDG_DATA_HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    return std::filesystem::path(xdg);
  }
  std::filesystem::path home;
  // An empty or relative HOME counts as unset, since the result would otherwise depend on the
  // current folder.
  if (const char* h = std::getenv("HOME"); h && h[0] == '/') {
    home = h;
  } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') {
    // Copied at once, because getpwuid's record may be overwritten by a later call.
    home = pw->pw_dir;
  } else {
    std::error_code ec;
    home = std::filesystem::current_path(ec);
    CoreLog().warn("no home folder; keeping user data under {}", QuotePathForLog(home));
  }
  return home / ".local" / "share";
}

}  // namespace rex::filesystem
