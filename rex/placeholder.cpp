#include "rex/ppc/placeholder.h"

#include <mutex>
#include <set>
#include <string>

#include "rex/logging.h"

namespace rex {
namespace {
std::mutex g_mutex;
std::set<std::string>& reached() {
  static auto* s = new std::set<std::string>;
  return *s;
}
}  // namespace

void NotBuilt(const char* name) {
  {
    std::lock_guard lock(g_mutex);
    if (!reached().insert(name).second) return;
  }
  CoreLog().warn("{} is not built yet; it does nothing and returns 0", name);
}

unsigned PlaceholdersReached() {
  std::lock_guard lock(g_mutex);
  return unsigned(reached().size());
}
}  // namespace rex
