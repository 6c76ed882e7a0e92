/*
 * Reads the millisecond clock from a replaceable host source, or from the platform when none is
 * set, and runs one stopwatch word in guest memory. That word holds the start tick after
 * StopwatchStart and the elapsed milliseconds after StopwatchStop, so a read makes sense only
 * after a stop.
 */
#include "quillfang_pch.h"

#include "core/services/platform_services.h"
#include "platform/xtime.h"

namespace qf {
namespace {

TickCountSource g_tick_count = nullptr;

}  // namespace

uint32_t TickCount(Guest g) {
  return g_tick_count ? g_tick_count() : xapi::GetTickCount(g);
}

void SetTickCountSource(TickCountSource source) {
  g_tick_count = source;
}

QF_PLACEHOLDER(void, SelectLanguageFromSystem, Guest g)
QF_PLACEHOLDER(void, PlatformOverlaysCreate, Guest g)
QF_PLACEHOLDER(void, PlatformFrameUpdate, Guest g)
QF_PLACEHOLDER(void, PlatformOverlaysDraw, Guest g)
QF_PLACEHOLDER(void, TextVerifyInit, Guest g)

uint32_t GetLanguageIndex(Guest g) {
  return g.u32(kLanguageIndex);
}

uint32_t StopwatchStart(Guest g) {
  uint32_t now = TickCount(g);
  g.set_u32(kStopwatch, now);
  return now;
}

uint32_t StopwatchStop(Guest g) {
  uint32_t now = TickCount(g);
  // Unsigned subtraction survives a wrap of the tick count: start 0xFFFFFFF0 and now 0x10 give
  // 0x20, 32 ms.
  g.set_u32(kStopwatch, now - g.u32(kStopwatch));
  return now;
}

uint32_t StopwatchRead(Guest g) {
  return g.u32(kStopwatch);
}

float StopwatchSeconds(Guest g) {
  return rex::ppc::MulS(float(g.u32(kStopwatch)), g.f32(addr::kStopwatchSecondsFactor));
}

}  // namespace qf
