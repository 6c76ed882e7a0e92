// A guest for the benchmarks that run translated code: a runtime set up with the benchmarks' image
// description, a context with a stack given back at the end, the platform's and the game's function
// entries registered and the game's classes bound, as the program has them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

#include "bench/bench_image.h"
#include "game_classes.h"
#include "game_functions.h"
#include "platform/platform_functions.h"
#include "rex/runtime.h"

namespace qf::bench {

// A runtime and one context with a guest stack. The stack goes back when the benchmark ends, so
// that the runtime unmaps its guest memory (a stack still held reads as a running thread's, and
// the runtime then leaves the whole memory mapped).
struct BenchContext {
  rex::Runtime rt;
  rex::PPCContext ctx{};

  BenchContext() { rt.InitContext(ctx); }
  ~BenchContext() { rt.FreeContextStack(ctx); }
  BenchContext(const BenchContext&) = delete;
  BenchContext& operator=(const BenchContext&) = delete;
};

struct BenchGuest : BenchContext {
  rex::Guest g{ctx, nullptr};

  BenchGuest() : g{ctx, rt.base()} {
    rt.Setup(kImageInfo);
    RegisterFunctions();
  }
  // With the systems the configuration makes (an input system, for one).
  explicit BenchGuest(rex::RuntimeConfig config) : g{ctx, rt.base()} {
    rt.Setup(kImageInfo, std::move(config));
    RegisterFunctions();
  }

  // The class pass again, for a benchmark that planted image tables.
  void BindClasses() { BindGameClasses(rt.base()); }
  // The class pass again, and the program stops with a message when it leaves one of `slots` (the
  // image words the benchmark planted for it to answer) unbound: a frame timed without the
  // routine would measure a frame that skips its work.
  void BindClasses(std::span<const uint32_t> slots);
  void BindClasses(std::initializer_list<uint32_t> slots) {
    BindClasses(std::span<const uint32_t>(slots.begin(), slots.size()));
  }

 private:
  void RegisterFunctions() {
    for (const auto& r : kPlatformFunctions) rt.RegisterFunction(uint32_t(r.guest), r.host);
    for (const auto& r : kGameFunctions) rt.RegisterFunction(uint32_t(r.guest), r.host);
    BindClasses();
  }
};

}  // namespace qf::bench
