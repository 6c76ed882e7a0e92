// Routines of modules that are not built yet. Each is defined once, in its owner's folder, with
// QF_PLACEHOLDER: the first call logs that it is not built, and every call returns zero. Counting
// the remaining placeholders is `grep -r QF_PLACEHOLDER`.
#pragma once

#include <atomic>

namespace rex {
// Logs once per name that a routine is not built yet; counts the calls.
void NotBuilt(const char* name);
// Names of placeholders reached so far, in the order first reached.
unsigned PlaceholdersReached();
}  // namespace rex

// A placeholder reached every frame costs one relaxed load after its first call: the name set
// behind NotBuilt is only consulted once per placeholder.
#define QF_PLACEHOLDER(ret, name, ...)                             \
  ret name(__VA_ARGS__) {                                          \
    static ::std::atomic<bool> qf_reached{false};                  \
    if (!qf_reached.load(::std::memory_order_relaxed) &&           \
        !qf_reached.exchange(true, ::std::memory_order_relaxed)) { \
      ::rex::NotBuilt(#name);                                      \
    }                                                              \
    return ret();                                                  \
  }
