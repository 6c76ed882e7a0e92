// The three unpack workers of the named-buffer cache: guest threads on hardware threads 1, 5 and 3
// that start once and run for the life of the process. Each scans the 50 records every 4 ms and
// unpacks the pending records given to it; the busy byte pauses all three so that the main thread
// can empty the cache (core/files/named_buffer_cache.h has the hand-over rules).
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// Debugger names of the workers (guest texts), worker 0, 1, 2.
inline constexpr GuestAddr kUnpackWorkerName0 = 0x82009388;
inline constexpr GuestAddr kUnpackWorkerName1 = 0x82009398;
inline constexpr GuestAddr kUnpackWorkerName2 = 0x820093A8;

// Resets the jobs, the busy byte, the turn and the 50 records, then starts the workers. Once, at
// start-up, on the main thread.
QF_ROUTINE(0x8242AED0, void, StartUnpackWorkers);

// Thread bodies of workers 0, 1 and 2; each answers 0 when it finds its job's `running` cleared.
QF_ROUTINE(0x8242ABE8, uint32_t, UnpackWorkerThread, uint32_t parameter);
QF_ROUTINE(0x8242ACE0, uint32_t, UnpackWorkerThread1, uint32_t parameter);
QF_ROUTINE(0x8242ADD8, uint32_t, UnpackWorkerThread2, uint32_t parameter);

// Pause: clears the three idle bytes, then sets the busy byte. Resume: clears the busy byte.
QF_ROUTINE(0x8242A850, void, NamedBufferCacheSetBusy);
QF_ROUTINE(0x8242A840, void, NamedBufferCacheClearBusy);
// 1 when all three workers have seen the pause (none is unpacking or will start), else 0.
QF_ROUTINE(0x8242A860, uint32_t, UnpackWorkersIdle);

}  // namespace qf
