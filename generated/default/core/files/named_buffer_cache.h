// The named-buffer cache: 50 records that pair a packed blob with the GPU memory it unpacks into
// and a file name. The main thread fills records (NamedBufferCacheLoad), one of the three unpack
// workers (core/files/unpack_workers.h) unpacks each pending record, and a later frame takes the
// data by name. No lock: single bytes hand the work over, read with acquire and written with
// release (rex/ppc/sync.h):
//  - a record's `done`: 0 written by the main thread after the record's other fields (the record
//    goes to its worker), 1 written by the worker after the unpack (the data comes back);
//  - a record's `worker`, which every worker reads of every record: written with release after
//    `packed`, `data` and `size`, so that a worker that reads its own index there (acquire) and
//    then `done` 0 sees the record it was given;
//  - the busy byte: written by the main thread only; while it is set the workers start nothing;
//  - each job's `idle`: 1 written by its worker once it has seen the busy byte set.
// Every routine here runs on the main thread. Freeing records (NamedBufferCacheFreeAll) is only
// safe while the workers are paused (busy set and UnpackWorkersIdle answering 1); filling free
// records and taking loaded ones needs no pause.
#pragma once

#include <cstdint>

#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

struct NamedBufferRecord {
  be<uint32_t> packed;  // the blob to unpack; 0: the record is free
  be<uint32_t> data;    // GPU memory (kind 1) of the unpacked bytes; 0 in a free record
  be<uint32_t> size;    // the blob's unpacked size (the block holds it rounded up to 4)
  be<int32_t> worker;   // 0, 1 or 2; hand-over word
  uint8_t done;         // hand-over byte: 0 while waiting or being unpacked; 1 unpacked or free
  uint8_t padding17[3];
  stl::String name;
};
static_assert(offsetof(NamedBufferRecord, worker) == 12);
static_assert(offsetof(NamedBufferRecord, done) == 16);
static_assert(offsetof(NamedBufferRecord, name) == 20);
static_assert(sizeof(NamedBufferRecord) == 48);

struct UnpackJob {
  be<uint32_t> thread;  // handle from ThreadStart; 0 until started
  uint8_t running;      // 1 from start-up; the worker ends when it reads 0
  uint8_t idle;         // hand-over byte: 1 when the worker has seen the busy byte set
  uint8_t unused[2];
};
static_assert(offsetof(UnpackJob, idle) == 5);
static_assert(sizeof(UnpackJob) == 8);

inline constexpr GuestAddr kUnpackJobs = 0x82991C40;                  // 3 jobs, worker 0, 1, 2
inline constexpr GuestAddr kNamedBufferCacheBusy = 0x82991C58;        // u8
inline constexpr GuestAddr kNamedBufferCacheNextWorker = 0x82991C5C;  // s32: 0, 1, 2 in turn
inline constexpr GuestAddr kNamedBufferRecords = 0x82991C60;          // 50 records
inline constexpr uint32_t kNamedBufferCount = 50;
inline constexpr uint32_t kUnpackWorkerCount = 3;
// The exit-time destructor of the 50 names, which their initialiser registers.

constexpr GuestAddr NamedBufferRecordAt(uint32_t i) {
  return kNamedBufferRecords + uint32_t(sizeof(NamedBufferRecord)) * i;
}
constexpr GuestAddr UnpackJobAt(uint32_t j) {
  return kUnpackJobs + uint32_t(sizeof(UnpackJob)) * j;
}

// Queues `blob` under `name` (a C string, or 0 for a record nobody finds) for worker `worker` (a
// negative value takes the next worker in turn) and answers the record. A name already held
// answers its record and queues nothing. Answers 0, queuing nothing, when all 50 records are in
// use, the blob is 0, or the destination memory or the name's memory cannot be had; the record
// then stays free and the turn does not move.
QF_ROUTINE(0x8242B1B0, GuestAddr, NamedBufferCacheLoad, GuestAddr blob, int32_t worker,
           GuestAddr name);
// The first record in use whose non-empty name equals `name` byte for byte; 0 when none or for a
// name of 0. Pending and loaded records are both found.
QF_ROUTINE(0x8242A958, GuestAddr, NamedBufferCacheFind, GuestAddr name);
// The unpacked data of a loaded record of that name, whose record becomes free (the caller owns
// the data, memory kind 1); 0 and nothing changed when the name is absent or still pending.
QF_ROUTINE(0x8242B128, GuestAddr, NamedBufferCacheTake, GuestAddr name);
// 1 when every record in use is unpacked (also for an empty cache), else 0.
QF_ROUTINE(0x8242A898, uint32_t, NamedBufferCacheAllLoaded);
// Records not in use (50 for an empty cache).
QF_ROUTINE(0x8242A8E0, uint32_t, NamedBufferCacheCountFree);
// Frees the data of every record and makes every record free; blobs are not freed. Only while the
// workers are paused.
QF_ROUTINE(0x8242B0A0, void, NamedBufferCacheFreeAll);

// The 50 names constructed empty, the destructor registered for exit (initialiser of the game's
// globals); the destructor frees their heap texts, last record first, and leaves them empty.
QF_ROUTINE(0x828ED678, void, InitNamedBufferNames);
QF_ROUTINE(0x82904B98, void, DestroyNamedBufferNames);

// A record's state made free: fields 0, done 1, name empty (its heap text is kept).
void MakeNamedBufferRecordFree(Guest g, GuestAddr record);

}  // namespace qf
