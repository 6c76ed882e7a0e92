/*
 * Reads the language index and runs a stopwatch kept in one guest word. StopwatchStart stores the
 * current tick count there and StopwatchStop overwrites it with the difference, so StopwatchRead
 * and StopwatchSeconds give a duration only after a stop. Ticks come from g_tick_count, which a
 * caller can replace.
 */
#include "quillfang_pch.h"

#include "core/platform_services.h"
#include "rex/runtime.h"

namespace qf {
namespace {

uint32_t RuntimeTickCount() {
  return uint32_t(rex::chrono::Clock::QueryGuestTickCount() /
                  (rex::chrono::Clock::kGuestTickFrequency / 1000));
}
TickCountSource g_tick_count = &RuntimeTickCount;

}  // namespace

void SetTickCountSource(TickCountSource source) {
  g_tick_count = source ? source : &RuntimeTickCount;
}

QF_PLACEHOLDER(void, SelectLanguageFromSystem, Guest g)
QF_PLACEHOLDER(void, PlatformOverlaysCreate, Guest g)
QF_PLACEHOLDER(void, PlatformFrameUpdate, Guest g)
QF_PLACEHOLDER(void, PlatformOverlaysDraw, Guest g)
QF_PLACEHOLDER(void, TextVerifyInit, Guest g)

uint32_t GetLanguageIndex(Guest g) { return g.u32(kLanguageIndex); }

uint32_t StopwatchStart(Guest g) {
  uint32_t now = g_tick_count();
  g.set_u32(kStopwatch, now);
  return now;
}

uint32_t StopwatchStop(Guest g) {
  uint32_t now = g_tick_count();
  // Unsigned subtraction survives one wrap of the tick count: start 0xFFFFFFF0 and now 0x10 give
  // 0x20.
  g.set_u32(kStopwatch, now - g.u32(kStopwatch));
  return now;
}

uint32_t StopwatchRead(Guest g) { return g.u32(kStopwatch); }

float StopwatchSeconds(Guest g) {
  return rex::ppc::RoundSingle(double(float(g.u32(kStopwatch))) *
                               double(g.f32(addr::kStopwatchSecondsFactor)));
}

}  // namespace qf
