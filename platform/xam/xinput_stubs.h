// The three controller imports that the runtime does not provide, and the input mutex they share
// with the settings menu's pad watcher.
#pragma once

#include <cstdint>
#include <mutex>

#include "rex/ppc/context.h"
#include "rex/xstatus.h"

namespace qf {

// One process-wide recursive mutex, made on first use: a guest thread's controller query never
// overlaps the pad watcher's pass over the four controllers.
std::recursive_mutex& GetInputMutex();

// Each reports every pad as not connected (r3 = 1167) and touches nothing else.
void __imp__XamInputGetCapabilities(rex::PPCContext& ctx, uint8_t* base);
void __imp__XamInputGetState(rex::PPCContext& ctx, uint8_t* base);
void __imp__XamInputSetState(rex::PPCContext& ctx, uint8_t* base);

}  // namespace qf
