// The one asynchronous file loader (guest 0x8297EC48): scenes and stages add requests by file name,
// the frame step reads them one after the other with overlapped unbuffered reads of at most
// 10 MiB, and requesters poll and take the finished buffers by name. Main thread only; the only
// concurrent activity is the platform's read into the current entry's buffer and the OVERLAPPED
// record, which the loader leaves alone until the read has ended.
#pragma once

#include "core/timing/state_latch.h"
#include "platform/crt/std_string.h"
#include "platform/xapi/xfile.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;
using rex::GuestPtr;

// One request (40 bytes, the elements of the request list).
struct FileLoaderEntry {
  be<uint32_t> buffer;  // the loaded file image; 0 while none or once taken
  stl::String name;     // its word at +28 is unused
  be<uint32_t> size;    // the file size rounded up to a multiple of 2048
  uint8_t done;         // 1 once the whole file has been read
  uint8_t padding[3];
};
static_assert(offsetof(FileLoaderEntry, name) == 4);
static_assert(offsetof(FileLoaderEntry, size) == 32);
static_assert(offsetof(FileLoaderEntry, done) == 36);
static_assert(sizeof(FileLoaderEntry) == 40);

struct AsyncFileLoader {
  static constexpr GuestAddr kGlobal = 0x8297EC48;
  static constexpr uint32_t kMaxChunk = 0xA00000;  // 10 MiB
  static constexpr int32_t kBufferKind = 2;
  static constexpr int32_t kFreeKind = 1;

  enum State : int16_t { kIdle, kOpen, kAllocate, kEvent, kRead, kPoll, kFinish };

  be<uint32_t> file;  // 0 when none; 0xFFFFFFFF after a failed open
  xapi::Overlapped overlapped;
  be<uint32_t> bytesRead;  // filled by reads that complete at once, and by the result check
  be<uint32_t> chunkLength;
  be<uint32_t> bytesDone;  // of the current request
  be<GuestPtr<FileLoaderEntry>> entriesBegin;
  be<GuestPtr<FileLoaderEntry>> entriesEnd;
  be<GuestPtr<FileLoaderEntry>> storageEnd;
  be<uint32_t> unused48;
  be<uint32_t> nextIndex;  // the request to serve next; every entry before it is done
  StateLatch latch;        // its tenth byte (+65) is unused
  uint8_t stopped;         // 1 once a stop request has been carried out
  uint8_t stopRequest;
  be<uint32_t> lastError;  // of the last failed read

  // One step of the state machine: 0 to be stepped again in this frame, 1 when done for it.
  static uint32_t Step(Guest g, GuestAddr loader);
  // The bodies behind the scenes' entries, on any loader.
  static void AddRequest(Guest g, GuestAddr loader, GuestAddr name);
  static uint32_t IsReady(Guest g, GuestAddr loader, GuestAddr name);
  static GuestAddr TakeData(Guest g, GuestAddr loader, GuestAddr name);
  static void ClearRequests(Guest g, GuestAddr loader);
};
static_assert(offsetof(AsyncFileLoader, overlapped) == 4);
static_assert(offsetof(AsyncFileLoader, bytesRead) == 24);
static_assert(offsetof(AsyncFileLoader, chunkLength) == 28);
static_assert(offsetof(AsyncFileLoader, bytesDone) == 32);
static_assert(offsetof(AsyncFileLoader, entriesBegin) == 36);
static_assert(offsetof(AsyncFileLoader, entriesEnd) == 40);
static_assert(offsetof(AsyncFileLoader, storageEnd) == 44);
static_assert(offsetof(AsyncFileLoader, nextIndex) == 52);
static_assert(offsetof(AsyncFileLoader, latch) == 56);
static_assert(offsetof(AsyncFileLoader, stopped) == 66);
static_assert(offsetof(AsyncFileLoader, stopRequest) == 67);
static_assert(offsetof(AsyncFileLoader, lastError) == 68);
static_assert(sizeof(AsyncFileLoader) == 72);

// Start-up: clears the loader's machine; the request list is left as it is.
void FileLoaderInit(Guest g, GuestAddr loader);
// Once per frame: forces the finish state when a stop was requested, then steps until done.
void FileLoaderFrameStep(Guest g, GuestAddr loader);

// What scenes and stages call, on the global loader.
// A request of a name the loader already holds is not added again.
QF_ROUTINE(0x82416A38, void, FileLoaderAddRequest, GuestAddr name);
QF_ROUTINE(0x824159C0, uint32_t, FileLoaderIsReady, GuestAddr name);
GuestAddr FileLoaderTakeData(Guest g, GuestAddr name);
// The byte length of the file whose buffer FileLoaderTakeData would answer (the buffer is that
// rounded up to 2048); 0 when there is none.
uint32_t FileLoaderDataSize(Guest g, GuestAddr name);
// Requests a stop (low byte of `flag` not 0) or lifts it; either way clears the stopped flag.
// Answers the stop request as stored.
QF_ROUTINE(0x82415778, uint32_t, FileLoaderSetCancel, uint32_t flag);
QF_ROUTINE(0x82415768, uint32_t, FileLoaderGetFlagA);
// The debug listing of the requests: its output hook is empty, so it does nothing.
QF_ROUTINE(0x82416BC0, void, FileLoaderListRequests);
void FileLoaderClearRequests(Guest g);

// The global's initialiser among the game's global-object initialisers (guest 0x828ED380) and the
// exit-time destructor it registers (guest 0x82904890).
QF_ROUTINE(0x828ED380, void, InitAsyncFileLoader);
QF_ROUTINE(0x82904890, void, DestroyAsyncFileLoader);

}  // namespace qf
