// The frame profiler: three timing sections of every frame (update, draw, whole frame), each with
// its last time, a scaled copy for the read-out and a peak of that copy held for 60 measurements.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct ProfilerSection {
  be<uint64_t> frequency;   // +0 counter ticks per second
  be<double> ticksPerUnit;  // +8
  be<uint64_t> start;       // +16 counter at the last start
  be<double> elapsed;       // +24 last time, in units
  be<float> scaled;         // +32 last time for the read-out
  be<uint32_t> unused;      // +36
  be<double> peakElapsed;   // +40 time of the measurement that set the peak
  be<float> peak;           // +48 held peak of the scaled value
  be<int32_t> hold;         // +52 stops left before the peak is released
};
static_assert(offsetof(ProfilerSection, ticksPerUnit) == 8);
static_assert(offsetof(ProfilerSection, start) == 16);
static_assert(offsetof(ProfilerSection, elapsed) == 24);
static_assert(offsetof(ProfilerSection, scaled) == 32);
static_assert(offsetof(ProfilerSection, peakElapsed) == 40);
static_assert(offsetof(ProfilerSection, peak) == 48);
static_assert(offsetof(ProfilerSection, hold) == 52);
static_assert(sizeof(ProfilerSection) == 56);

// The three frame sections: 0 update, 1 draw, 2 whole frame.
inline constexpr GuestAddr kProfilerSections = 0x8297B198;
inline constexpr uint32_t kProfilerHoldFrames = 60;

void ProfilerSectionInit(Guest g, GuestAddr section);
QF_ROUTINE(0x8243B270, GuestAddr, ProfilerSectionConstruct, GuestAddr section);
void ProfilerSectionStart(Guest g, GuestAddr section);
void ProfilerSectionStop(Guest g, GuestAddr section);
void ProfilerBegin(Guest g, uint32_t index);
void ProfilerEnd(Guest g, uint32_t index);

// The performance counter the sections read (the runtime's guest tick count); tests replace it to
// get exact times. Passing nullptr restores the real counter.
using ProfilerCounter = uint64_t (*)();
void SetProfilerCounter(ProfilerCounter counter);

}  // namespace qf
