#include "core/files/async_file_loader.h"

#include <algorithm>
#include <string>

#include "core/files/file_loading.h"
#include "core/files/loaded_extent.h"
#include "core/files/memory_kinds.h"
#include "core/shared/step_until_done.h"
#include "core/text/string_routines.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "platform/xapi/xevent.h"
#include "rex/log_text.h"
#include "rex/logging.h"

namespace qf {
namespace {

using LoaderPtr = GuestPtr<AsyncFileLoader>;
using EntryPtr = GuestPtr<FileLoaderEntry>;

constexpr uint32_t kEntrySize = sizeof(FileLoaderEntry);
constexpr uint32_t kOverlappedUnbuffered = 0x60000000u;

GuestAddr LatchOf(GuestAddr loader) {
  return LoaderPtr(loader).field(&AsyncFileLoader::latch).addr();
}

uint32_t EntryCount(const AsyncFileLoader& l) {
  return l.entriesEnd.get() - l.entriesBegin.get();
}

EntryPtr EntryAt(const AsyncFileLoader& l, uint32_t index) {
  return l.entriesBegin.get() + index;
}

GuestAddr NameOf(EntryPtr entry) {
  return entry.field(&FileLoaderEntry::name).addr();
}

// The characters of the entry's name.
GuestAddr EntryName(Guest g, EntryPtr entry) {
  return stl::String::Data(g, NameOf(entry));
}

void ClearOverlapped(AsyncFileLoader& l) {
  l.overlapped.status = 0;
  l.overlapped.transferred = 0;
  l.overlapped.offset = 0;
  l.overlapped.offset_high = 0;
  l.overlapped.event = 0;
}

// Closes the event and the file of the current read. A handle left by a failed open is not a
// handle: it is forgotten, never closed.
void CloseEventAndFile(Guest g, AsyncFileLoader& l) {
  if (l.overlapped.event) {
    xapi::CloseHandle(g, l.overlapped.event);
    l.overlapped.event = 0;
  }
  if (l.file && l.file != xapi::kInvalidHandleValue) xapi::CloseHandle(g, l.file);
  l.file = 0;
}

// The loader notes a request's trouble once, not in every frame it retries.
struct Trouble {
  GuestAddr loader = 0;
  uint32_t index = ~0u;
};
Trouble g_trouble;

bool FirstTroubleWith(GuestAddr loader, uint32_t index) {
  if (g_trouble.loader == loader && g_trouble.index == index) return false;
  g_trouble = {loader, index};
  return true;
}
void ForgetTrouble(GuestAddr loader) {
  if (g_trouble.loader == loader) g_trouble = {};
}

// The loader whose read has been cancelled and has not been seen to end yet.
GuestAddr g_cancelled_read = 0;

// The outcome of the read that has just signalled its event: 0, or why it is no good. A read that
// completed but moved fewer bytes than the file holds at its offset failed as well.
uint32_t CompletedReadError(Guest g, GuestAddr loader) {
  auto& l = g.ref<AsyncFileLoader>(loader);
  LoaderPtr self(loader);
  if (!xapi::GetOverlappedResult(g, l.file, self.field(&AsyncFileLoader::overlapped).addr(),
                                 self.field(&AsyncFileLoader::bytesRead).addr(), 0)) {
    uint32_t error = xapi::LastError();
    return error ? error : rex::kErrorReadFault;
  }
  uint64_t file_size = xapi::GetFileSize(g, l.file, 0);
  uint64_t expected = 0;
  if (file_size > l.bytesDone)
    expected = std::min<uint64_t>(l.chunkLength, file_size - l.bytesDone);
  return l.bytesRead < expected ? rex::kErrorHandleEof : 0;
}

// A read that failed: the request starts again from its open in the next frame.
uint32_t RetryFromOpen(Guest g, GuestAddr loader, uint32_t error) {
  auto& l = g.ref<AsyncFileLoader>(loader);
  l.lastError = error;
  if (FirstTroubleWith(loader, l.nextIndex)) {
    rex::FileLog().warn(
        "reading '{}' failed (error {}); trying again",
        rex::QuoteForLog(ReadGuestString(g.base, EntryName(g, EntryAt(l, l.nextIndex)))), error);
  }
  CloseEventAndFile(g, l);
  l.latch.pending = AsyncFileLoader::kOpen;
  return 1;
}

void DestroyEntries(Guest g, GuestAddr loader) {
  auto& l = g.ref<AsyncFileLoader>(loader);
  for (EntryPtr e = l.entriesBegin; e < l.entriesEnd.get(); ++e) {
    auto& entry = e.ref(g);
    if (entry.buffer) {
      FreeMemoryOfKind(g, entry.buffer, AsyncFileLoader::kFreeKind);
      entry.buffer = 0;
    }
    stl::String::Destruct(g, NameOf(e));
  }
  if (EntryPtr storage = l.entriesBegin) crt::OperatorDelete(g, storage.addr());
  l.entriesBegin = EntryPtr();
  l.entriesEnd = EntryPtr();
  l.storageEnd = EntryPtr();
}

// Room for one more entry; false when the heap cannot give it.
bool GrowIfFull(Guest g, AsyncFileLoader& l) {
  EntryPtr begin = l.entriesBegin;
  if (l.entriesEnd.get() != l.storageEnd.get()) return true;
  uint32_t count = EntryCount(l);
  uint32_t grown = count + count / 2;
  if (grown < count + 1) grown = count + 1;
  EntryPtr storage(crt::OperatorNew(g, grown * kEntrySize));
  if (!storage) return false;
  // Entries move with their buffers and names: a name's text is inline or a heap pointer, both of
  // which stay valid when the 40 bytes are moved.
  GuestMemmove(g.base, storage.addr(), begin.addr(), count * kEntrySize);
  if (begin) crt::OperatorDelete(g, begin.addr());
  l.entriesBegin = storage;
  l.entriesEnd = storage + count;
  l.storageEnd = storage + grown;
  return true;
}

// The first finished request of that name that still holds its buffer, or null.
EntryPtr FindReady(Guest g, GuestAddr loader, GuestAddr name) {
  auto& l = g.ref<AsyncFileLoader>(loader);
  for (EntryPtr e = l.entriesBegin; e < l.entriesEnd.get(); ++e) {
    auto& entry = e.ref(g);
    if (entry.done && entry.buffer && StringsEqual(g, EntryName(g, e), name)) return e;
  }
  return EntryPtr();
}

}  // namespace

void FileLoaderInit(Guest g, GuestAddr loader) {
  auto& l = g.ref<AsyncFileLoader>(loader);
  l.file = 0;
  ClearOverlapped(l);
  l.bytesRead = 0;
  l.chunkLength = 0;
  l.bytesDone = 0;
  l.nextIndex = 0;
  StateLatchInit(g, LatchOf(loader), AsyncFileLoader::kIdle);
  l.stopped = 0;
  l.stopRequest = 0;
  l.lastError = 0;
  ForgetTrouble(loader);
  if (g_cancelled_read == loader) g_cancelled_read = 0;
}

void FileLoaderFrameStep(Guest g, GuestAddr loader) {
  if (g.ref<AsyncFileLoader>(loader).stopRequest)
    g.ref<AsyncFileLoader>(loader).latch.pending = AsyncFileLoader::kFinish;
  StepUntilDone(rex::FileLog(), "the file loader's states",
                [&] { return AsyncFileLoader::Step(g, loader) != 0; });
}

uint32_t AsyncFileLoader::Step(Guest g, GuestAddr loader) {
  StateLatchCommit(g, LatchOf(loader));
  auto& l = g.ref<AsyncFileLoader>(loader);
  LoaderPtr self(loader);
  int16_t state = l.latch.current;
  auto advance = [&] {
    l.latch.pending = int16_t(state + 1);
    return 0u;
  };
  // States 1 to 5 work on the entry at the index; the list cannot shrink while they run, but an
  // index past its end must never be followed into memory that is not an entry.
  if (state >= kOpen && state <= kPoll && l.nextIndex >= EntryCount(l)) {
    l.latch.pending = kIdle;
    return 1;
  }
  EntryPtr e = EntryAt(l, l.nextIndex);
  switch (state) {
    case kIdle:
      if (l.stopped) return 1;
      return l.nextIndex < EntryCount(l) ? advance() : 1;

    case kOpen: {
      stl::LocalString<stl::String> path(g);
      if (!BuildFilePath(g, path.addr(), EntryName(g, e))) {
        // Tried again in the next frame, as a file that cannot be opened is.
        l.file = xapi::kInvalidHandleValue;
        if (FirstTroubleWith(loader, l.nextIndex)) {
          rex::FileLog().warn("no memory for the path of '{}'; trying again",
                              rex::QuoteForLog(ReadGuestString(g.base, EntryName(g, e))));
        }
        return 1;
      }
      l.file = xapi::CreateFileA(g, path.data(), xapi::kGenericRead, 1, 0, xapi::kOpenExisting,
                                 kOverlappedUnbuffered, 0);
      if (l.file == xapi::kInvalidHandleValue) {
        if (FirstTroubleWith(loader, l.nextIndex)) {
          rex::FileLog().warn(
              "cannot open '{}'; later requests wait until the loader is stopped and "
              "cleared",
              rex::QuoteForLog(stl::String::Read(g, path.addr())));
        }
        return 1;
      }
      uint32_t size = xapi::GetFileSize(g, l.file, 0);
      if (size & 0x7FF) size = size - (size & 0x7FF) + 0x800;
      e.ref(g).size = size;
      l.chunkLength = 0;
      l.bytesDone = 0;
      return advance();
    }

    case kAllocate: {
      auto& entry = e.ref(g);
      GuestAddr buffer = AllocMemoryOfKind(g, entry.size, kBufferKind);
      if (!buffer) return 1;
      if (entry.buffer) FreeMemoryOfKind(g, entry.buffer, kFreeKind);
      entry.buffer = buffer;
      // The buffer is whole sectors; what follows the file in it is not the file's.
      KeepLoadedLength(buffer, xapi::GetFileSize(g, l.file, 0));
      return advance();
    }

    case kEvent:
      ClearOverlapped(l);
      l.overlapped.event = xapi::CreateEventA(g, 0, 1, 0, 0);
      return l.overlapped.event ? advance() : 1;

    case kRead: {
      auto& entry = e.ref(g);
      uint32_t size = entry.size;
      l.chunkLength = size;
      GuestAddr destination = entry.buffer;
      if (size > kMaxChunk) {
        uint32_t remaining = size - l.bytesDone;
        destination = entry.buffer + l.bytesDone;
        l.chunkLength = remaining < kMaxChunk ? remaining : kMaxChunk;
        l.overlapped.offset = l.bytesDone;
      }
      l.bytesRead = 0;
      if (xapi::ReadFile(g, l.file, destination, l.chunkLength,
                         self.field(&AsyncFileLoader::bytesRead).addr(),
                         self.field(&AsyncFileLoader::overlapped).addr())) {
        return advance();
      }
      uint32_t error = xapi::LastError();
      l.lastError = error;
      if (error == rex::kErrorIoPending) return advance();
      return RetryFromOpen(g, loader, error);
    }

    case kPoll: {
      if (xapi::WaitForSingleObject(g, l.overlapped.event, 0) != xapi::kWaitObject0) return 1;
      auto& entry = e.ref(g);
      if (uint32_t error = CompletedReadError(g, loader)) {
        return RetryFromOpen(g, loader, error);
      }
      l.bytesDone = l.bytesDone + l.chunkLength;
      if (l.bytesDone >= entry.size) {
        entry.done = 1;
        l.nextIndex = l.nextIndex + 1;
        ForgetTrouble(loader);
        return advance();
      }
      if (l.overlapped.event) {
        xapi::CloseHandle(g, l.overlapped.event);
        l.overlapped.event = 0;
      }
      ClearOverlapped(l);
      l.latch.pending = kEvent;
      return 0;
    }

    case kFinish: {
      uint32_t event = l.overlapped.event;
      if (l.stopRequest && event && xapi::WaitForSingleObject(g, event, 0) == xapi::kWaitTimeout) {
        xapi::CancelIo(g, l.file);
        g_cancelled_read = loader;
      }
      // A cancelled read writes into the entry's buffer and the OVERLAPPED record until its event
      // is signalled, also when the stop has been withdrawn meanwhile: close nothing until then.
      if (g_cancelled_read == loader) {
        if (xapi::WaitForSingleObject(g, event, 0) == xapi::kWaitTimeout) return 1;
        g_cancelled_read = 0;
      }
      CloseEventAndFile(g, l);
      ClearOverlapped(l);
      StateLatchInit(g, LatchOf(loader), kIdle);
      l.stopped = l.stopRequest ? 1 : 0;
      l.stopRequest = 0;
      l.lastError = 0;
      return 0;
    }

    default:
      return 1;
  }
}

void AsyncFileLoader::AddRequest(Guest g, GuestAddr loader, GuestAddr name) {
  if (!name) return;
  auto& l = g.ref<AsyncFileLoader>(loader);
  for (EntryPtr e = l.entriesBegin; e < l.entriesEnd.get(); ++e) {
    if (StringsEqual(g, EntryName(g, e), name)) return;
  }
  if (!GrowIfFull(g, l)) {
    rex::FileLog().error("no memory to queue '{}'",
                         rex::QuoteForLog(ReadGuestString(g.base, name)));
    return;
  }
  EntryPtr e = l.entriesEnd;
  auto& entry = e.ref(g);
  entry.buffer = 0;
  entry.name.spare = 0;
  entry.size = 0;
  entry.done = 0;
  stl::String::Construct(g, NameOf(e));
  if (!stl::String::AssignText(g, NameOf(e), name)) {
    rex::FileLog().error("no memory to queue '{}'",
                         rex::QuoteForLog(ReadGuestString(g.base, name)));
    return;
  }
  l.entriesEnd = e + 1;
}

uint32_t AsyncFileLoader::IsReady(Guest g, GuestAddr loader, GuestAddr name) {
  return FindReady(g, loader, name) ? 1 : 0;
}

GuestAddr AsyncFileLoader::TakeData(Guest g, GuestAddr loader, GuestAddr name) {
  EntryPtr e = FindReady(g, loader, name);
  if (!e) return 0;
  auto& entry = e.ref(g);
  GuestAddr buffer = entry.buffer;
  entry.buffer = 0;
  return buffer;
}

void AsyncFileLoader::ClearRequests(Guest g, GuestAddr loader) {
  auto& l = g.ref<AsyncFileLoader>(loader);
  if (!l.stopped) return;
  DestroyEntries(g, loader);
  l.nextIndex = 0;
  ForgetTrouble(loader);
}

void FileLoaderAddRequest(Guest g, GuestAddr name) {
  AsyncFileLoader::AddRequest(g, AsyncFileLoader::kGlobal, name);
}
uint32_t FileLoaderIsReady(Guest g, GuestAddr name) {
  return AsyncFileLoader::IsReady(g, AsyncFileLoader::kGlobal, name);
}
GuestAddr FileLoaderTakeData(Guest g, GuestAddr name) {
  return AsyncFileLoader::TakeData(g, AsyncFileLoader::kGlobal, name);
}
uint32_t FileLoaderDataSize(Guest g, GuestAddr name) {
  EntryPtr e = FindReady(g, AsyncFileLoader::kGlobal, name);
  LoadedExtent file;
  return e && FindLoadedExtent(e.ref(g).buffer, file) ? file.size : 0;
}
void FileLoaderClearRequests(Guest g) {
  AsyncFileLoader::ClearRequests(g, AsyncFileLoader::kGlobal);
}

uint32_t FileLoaderSetCancel(Guest g, uint32_t flag) {
  auto& l = g.ref<AsyncFileLoader>(AsyncFileLoader::kGlobal);
  l.stopped = 0;
  l.stopRequest = (flag & 0xFF) ? 1 : 0;
  return l.stopRequest;
}

void FileLoaderListRequests(Guest) {}

uint32_t FileLoaderGetFlagA(Guest g) {
  return g.ref<AsyncFileLoader>(AsyncFileLoader::kGlobal).stopped;
}

void InitAsyncFileLoader(Guest g) {
  // The guest's initialiser sets the latch up once more before the loader's own constructor.
  StateLatchInit(g, LatchOf(AsyncFileLoader::kGlobal), AsyncFileLoader::kIdle);
  FileLoaderInit(g, AsyncFileLoader::kGlobal);
  crt::Atexit(g, DestroyAsyncFileLoaderAddress);
}

void DestroyAsyncFileLoader(Guest g) {
  auto& l = g.ref<AsyncFileLoader>(AsyncFileLoader::kGlobal);
  // The buffers may not go back to the heap while a read still writes into one of them.
  uint32_t event = l.overlapped.event;
  if (event && xapi::WaitForSingleObject(g, event, 0) == xapi::kWaitTimeout) {
    xapi::CancelIo(g, l.file);
    if (xapi::WaitForSingleObject(g, event, 5000) == xapi::kWaitTimeout) {
      rex::FileLog().error("a read did not stop at exit; its buffers are left allocated");
      return;
    }
  }
  DestroyEntries(g, AsyncFileLoader::kGlobal);
}

}  // namespace qf
