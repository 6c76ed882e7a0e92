// The completion of the console's asynchronous system calls. A call that starts an operation
// marks the caller's 28-byte completion record pending (status 997) and answers 997; the record is
// completed later, by the platform's I/O thread: results first, the status word last, so a caller
// that polls the status sees the rest already written. Tests hold completions and release them by
// hand. Thread-safe: operations are begun on the game's threads and finished on any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/xstatus.h"

namespace qf::xam {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// The caller's completion record.
struct XOverlapped {
  be<uint32_t> status;  // 997 while the operation runs, then its result
  be<uint32_t> length;  // items or bytes of the completed operation
  be<uint32_t> context;
  be<uint32_t> event;
  be<uint32_t> completion_routine;
  be<uint32_t> completion_context;
  be<uint32_t> extended_error;  // 0 on success
};
static_assert(offsetof(XOverlapped, length) == 4);
static_assert(offsetof(XOverlapped, extended_error) == 24);
static_assert(sizeof(XOverlapped) == 28);

// What an operation ends with. `write` stores the operation's own results (a button, a text) into
// guest memory before the record is completed; it runs on the thread that completes the record.
struct Completion {
  uint32_t status = rex::kErrorSuccess;
  uint32_t extended_error = 0;
  uint32_t length = 0;
  std::function<void(uint8_t* base)> write;
};

class PendingOperation;
using Operation = std::shared_ptr<PendingOperation>;

// Marks the record at `overlapped` pending (status 997, length and extended error 0) and answers
// the operation, to be finished once with Finish. A record begun again drops the older operation.
Operation BeginAsync(Guest g, GuestAddr overlapped);
// Ends the operation: its completion is queued for the I/O thread (or held, see below). Only the
// first Finish (or a cancel) counts.
void Finish(const Operation& op, Completion completion);
// BeginAsync and Finish together; answers 997.
uint32_t CompleteAsync(Guest g, GuestAddr overlapped, Completion completion);

// The record's status; while it is pending, waits for the completion when `wait` is non-zero and
// otherwise answers 996. On completion the length goes to `result` when it is not 0.
uint32_t XGetOverlappedResult(Guest g, GuestAddr overlapped, GuestAddr result, uint32_t wait);
// The extended error of a completed record; 996 while it is pending.
uint32_t XGetOverlappedExtendedError(Guest g, GuestAddr overlapped);
// Ends a pending operation as cancelled (status 1223, extended error rex::kExtendedCancelled);
// answers 0, or 1168 when the record has no operation that is still running.
uint32_t XCancelOverlapped(Guest g, GuestAddr overlapped);

// --- For tests --------------------------------------------------------------------------------
// While held, finished operations wait instead of going to the I/O thread.
void HoldCompletions(bool hold);
// Writes up to `count` held completions on the calling thread, oldest first; answers how many.
size_t ReleaseCompletions(size_t count = SIZE_MAX);
// Waits until the I/O thread has written every completion queued to it.
void DrainCompletions();
// Drops every operation (held, queued or running) and stops holding: nothing writes into guest
// memory afterwards. For the end of a test.
void ResetCompletions();
// Operations begun and not yet written.
size_t RunningOperations();

}  // namespace qf::xam
