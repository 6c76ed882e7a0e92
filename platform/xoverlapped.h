// The completion record of the console's asynchronous system calls (awards, online services, the
// system UI) and the completion engine of their stand-ins. A call that starts an operation answers
// 997 at once and never completes it before it returns: the record's status reads 997 until the
// platform's completion thread writes the result afterwards, the count and the extended error
// first and the status word last, and then signals the record's event. Callers poll the status
// once per frame. Tests hold completions and release them one by one. Thread-safe.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"

namespace qf::xapi {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Win32 results the console's system calls report.
inline constexpr uint32_t kResultSuccess = 0;
inline constexpr uint32_t kResultIoIncomplete = 996;
inline constexpr uint32_t kResultIoPending = 997;
inline constexpr uint32_t kResultFunctionFailed = 1627;
// The extended error of a request that needs the online service while no user is signed in online
// (HRESULT of ERROR_NOT_LOGGED_ON).
inline constexpr uint32_t kExtendedErrorNotOnline = 0x800704DD;

// 28 bytes in guest memory.
struct XOverlapped {
  be<uint32_t> status;  // 997 while the operation runs, then its Win32 result
  be<uint32_t> count;   // items or bytes the operation produced
  be<uint32_t> context;
  be<uint32_t> event;  // event handle set on completion, or 0
  be<uint32_t> completion_routine;
  be<uint32_t> completion_context;
  be<uint32_t> extended_error;  // 0 on success
};
static_assert(offsetof(XOverlapped, count) == 4);
static_assert(offsetof(XOverlapped, event) == 12);
static_assert(offsetof(XOverlapped, extended_error) == 24);
static_assert(sizeof(XOverlapped) == 28);

// How an operation ends.
struct Completion {
  uint32_t result = kResultSuccess;
  uint32_t count = 0;
  uint32_t extended_error = 0;
};

// Starts an operation on the record: status 997 now, `completion` written afterwards by the
// completion thread (or, while completions are held, by ReleaseCompletions). Answers 997.
uint32_t BeginOverlapped(Guest g, GuestAddr overlapped, Completion completion);

// 996 while the operation runs (with `wait` non-zero, waits for it first); otherwise stores the
// count at `count_out` (when not 0) and answers the operation's result.
uint32_t XGetOverlappedResult(Guest g, GuestAddr overlapped, GuestAddr count_out, uint32_t wait);
// 996 while the operation runs; otherwise its extended error, or its result when the extended
// error is 0, so that a failure never reads as 0.
uint32_t XGetOverlappedExtendedError(Guest g, GuestAddr overlapped);

// Tests: while held, completions wait, oldest first, until released.
void HoldCompletions(bool hold);
// Completes up to `count` held operations, oldest first, on the calling thread; answers how many.
size_t ReleaseCompletions(size_t count = SIZE_MAX);
size_t HeldCompletions();
// Waits until the completion thread has written every completion that is not held.
void DrainCompletions();

}  // namespace qf::xapi
