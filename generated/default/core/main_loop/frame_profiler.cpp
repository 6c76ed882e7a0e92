/*
 * Times stretches of a frame as the difference of two counter readings. ProfilerSectionInit must
 * run first, because it stores the divisor that ProfilerSectionStop uses. After that a start
 * overwrites the stored reading, and a stop turns the ticks since then into a time, a display
 * value and a held peak. ProfilerBegin and ProfilerEnd do the same for a frame section picked by
 * index.
 */
#include "quillfang_pch.h"

#include "core/main_loop/frame_profiler.h"

#include "platform/xapi/xtime.h"

namespace qf {
namespace {

ProfilerCounter g_counter = nullptr;

// The platform's performance counter and its frequency, read through a guest word as the game
// reads them.
uint64_t Counter(Guest g) {
  // A replaced counter changes the ticks only; the frequency still comes from the platform.
  if (g_counter) return g_counter();
  rex::GuestStackFrame frame(g, 8);
  xapi::QueryPerformanceCounter(g, frame.addr());
  return rex::LoadU64(g.base, frame.addr());
}

uint64_t CounterFrequency(Guest g) {
  rex::GuestStackFrame frame(g, 8);
  xapi::QueryPerformanceFrequency(g, frame.addr());
  return rex::LoadU64(g.base, frame.addr());
}

}  // namespace

void SetProfilerCounter(ProfilerCounter counter) {
  g_counter = counter;
}

void ProfilerSectionInit(Guest g, GuestAddr section) {
  auto& s = g.ref<ProfilerSection>(section);
  uint64_t frequency = CounterFrequency(g);
  s.frequency = frequency;
  s.ticksPerUnit = double(frequency) * g.load<double>(addr::kProfilerUnitScale);
  s.start = Counter(g);
  s.hold = 0;
  double reset_double = g.load<double>(addr::kResetDouble);
  float reset_float = g.f32(addr::kCoordLow);
  s.elapsed = reset_double;
  s.peakElapsed = reset_double;
  s.scaled = reset_float;
  s.peak = reset_float;
}

GuestAddr ProfilerSectionConstruct(Guest g, GuestAddr section) {
  ProfilerSectionInit(g, section);
  return section;
}

void ProfilerSectionStart(Guest g, GuestAddr section) {
  g.ref<ProfilerSection>(section).start = Counter(g);
}

void ProfilerSectionStop(Guest g, GuestAddr section) {
  auto& s = g.ref<ProfilerSection>(section);
  // The unsigned difference is read as signed, so a counter that stepped back by 5 gives -5 ticks
  // and not a huge time.
  double ticks = double(int64_t(Counter(g) - s.start.get()));
  double elapsed = ticks / s.ticksPerUnit.get();
  s.elapsed = elapsed;
  int32_t hold = s.hold - 1;
  s.hold = hold;
  float scaled = rex::ppc::MulS(float(elapsed), g.f32(addr::kProfilerDisplayScale));
  s.scaled = scaled;
  // A peak set with hold 60 survives 59 further stops; the 60th brings hold to 0 and resets the
  // peak before the comparison, so that same stop can set the new one.
  if (hold <= 0) {
    s.peakElapsed = g.load<double>(addr::kResetDouble);
    s.peak = g.f32(addr::kCoordLow);
  }
  if (double(scaled) > double(s.peak.get())) {
    s.peakElapsed = elapsed;
    s.peak = scaled;
    s.hold = int32_t(kProfilerHoldFrames);
  }
}

void ProfilerBegin(Guest g, uint32_t index) {
  ProfilerSectionStart(g, kProfilerSections + uint32_t(sizeof(ProfilerSection)) * index);
}

void ProfilerEnd(Guest g, uint32_t index) {
  ProfilerSectionStop(g, kProfilerSections + uint32_t(sizeof(ProfilerSection)) * index);
}

}  // namespace qf
