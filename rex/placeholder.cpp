#include "rex/ppc/placeholder.h"

#include <string>
#include <string_view>

#include "rex/log_once.h"
#include "rex/logging.h"

namespace rex {
namespace {
// Never destroyed: a guest thread may still reach a placeholder while the process ends.
OnceKeys<std::string>& reached() {
  static auto* s = new OnceKeys<std::string>;
  return *s;
}
}  // namespace

void NotBuilt(const char* name) {
  if (reached().First(std::string_view(name))) {
    CoreLog().warn("{} is not built yet; it does nothing and returns 0", name);
  }
}

unsigned PlaceholdersReached() {
  return unsigned(reached().Size());
}
}  // namespace rex
