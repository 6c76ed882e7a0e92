/*
 * Unpacks cached records on guest threads that share flags in guest memory instead of a lock.
 * Start-up resets that state and only then starts the threads; each one loops over the records,
 * unpacks those that carry its index and have `done` at 0, then sets `done`. To pause them, the
 * main thread calls NamedBufferCacheSetBusy, polls UnpackWorkersIdle until it answers 1, and later
 * calls NamedBufferCacheClearBusy.
 */
#include "quillfang_pch.h"

#include "core/files/unpack_workers.h"

#include "core/files/lz_stream.h"
#include "core/files/lz_unpack.h"
#include "core/files/named_buffer_cache.h"
#include "core/main_loop/thread_start.h"
#include "platform/xapi/xthread.h"

namespace qf {
namespace {

using rex::ppc::LoadAcquireU8;
using rex::ppc::StoreReleaseU8;

constexpr uint32_t kRunning = offsetof(UnpackJob, running);
constexpr uint32_t kIdle = offsetof(UnpackJob, idle);
constexpr uint32_t kDone = offsetof(NamedBufferRecord, done);
constexpr uint32_t kWorker = offsetof(NamedBufferRecord, worker);
constexpr uint32_t kScanPauseMs = 4;

struct Worker {
  GuestAddr entry;
  uint32_t hardwareThread;
  GuestAddr name;
};
// The row number is the worker's index, which its records carry in `worker`, so the rows must keep
// the order of the thread bodies below.
constexpr Worker kWorkers[kUnpackWorkerCount] = {
    {0x8242ABE8, 1, kUnpackWorkerName0},
    {0x8242ACE0, 5, kUnpackWorkerName1},
    {0x8242ADD8, 3, kUnpackWorkerName2},
};

void UnpackRecord(Guest g, GuestAddr r) {
  const auto& rec = g.ref<NamedBufferRecord>(r);
  GuestAddr blob = rec.packed;
  // A refused stream is logged; its record is handed back all the same, so that nobody waits
  // for it, and the destination keeps what was unpacked before the fault.
  LzUnpackInto(g, blob + kPackedBlobStream, g.ref<PackedBlob>(blob).packedSize, rec.data,
               lz::OutputSize(rec.size));
}

uint32_t RunWorker(Guest g, uint32_t index) {
  GuestAddr job = UnpackJobAt(index);
  xapi::SetThreadName(g, xapi::GetCurrentThreadId(g), kWorkers[index].name);
  if (!LoadAcquireU8(g.base, job + kRunning)) return 0;
  for (;;) {
    for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
      // Tested before each record, not once per scan, so a pause waits for at most the one unpack
      // in progress. The next scan starts again at record 0.
      if (LoadAcquireU8(g.base, kNamedBufferCacheBusy)) {
        StoreReleaseU8(g.base, job + kIdle, 1);
        break;
      }
      StoreReleaseU8(g.base, job + kIdle, 0);
      // `worker` before `done`: reading its own index first makes the `done` of 0 that follows
      // the one of the record it was given (named_buffer_cache.h).
      GuestAddr r = NamedBufferRecordAt(i);
      if (rex::ppc::LoadAcquireU32(g.base, r + kWorker) == index &&
          LoadAcquireU8(g.base, r + kDone) == 0) {
        UnpackRecord(g, r);
        // The release store comes after the unpacked bytes are written: whoever loads `done` as 1
        // with acquire also sees the data.
        StoreReleaseU8(g.base, r + kDone, 1);
      }
    }
    xapi::SleepEx(g, kScanPauseMs, 1);
    if (!LoadAcquireU8(g.base, job + kRunning)) return 0;
  }
}

}  // namespace

void StartUnpackWorkers(Guest g) {
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
    GuestAddr job = UnpackJobAt(j);
    g.ref<UnpackJob>(job).thread = 0;
    StoreReleaseU8(g.base, job + kRunning, 1);
    StoreReleaseU8(g.base, job + kIdle, 0);
  }
  StoreReleaseU8(g.base, kNamedBufferCacheBusy, 0);
  g.set_u32(kNamedBufferCacheNextWorker, 0);
  for (uint32_t i = 0; i < kNamedBufferCount; ++i)
    MakeNamedBufferRecordFree(g, NamedBufferRecordAt(i));
  // A separate loop, because a worker leaves at once if `running` is still 0 and scans the records
  // as soon as it starts.
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
    uint32_t thread = ThreadStart(g, kWorkers[j].entry, kWorkers[j].hardwareThread);
    g.ref<UnpackJob>(UnpackJobAt(j)).thread = thread;
  }
}

uint32_t UnpackWorkerThread(Guest g, uint32_t parameter) {
  return RunWorker(g, 0);
}
uint32_t UnpackWorkerThread1(Guest g, uint32_t parameter) {
  return RunWorker(g, 1);
}
uint32_t UnpackWorkerThread2(Guest g, uint32_t parameter) {
  return RunWorker(g, 2);
}

void NamedBufferCacheSetBusy(Guest g) {
  // Cleared before the busy byte is set; the other way round, this could wipe an answer a worker
  // had just given.
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j)
    StoreReleaseU8(g.base, UnpackJobAt(j) + kIdle, 0);
  StoreReleaseU8(g.base, kNamedBufferCacheBusy, 1);
}

void NamedBufferCacheClearBusy(Guest g) {
  StoreReleaseU8(g.base, kNamedBufferCacheBusy, 0);
}

// Meaningful only during a pause: after the resume, an idle byte stays 1 until its worker's next
// scan.
uint32_t UnpackWorkersIdle(Guest g) {
  for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
    if (!LoadAcquireU8(g.base, UnpackJobAt(j) + kIdle)) return 0;
  }
  return 1;
}

}  // namespace qf
