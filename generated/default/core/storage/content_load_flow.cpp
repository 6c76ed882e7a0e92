/*
 * Runs two step-by-step flows over saved-game packages: one finds a package, opens it and reads
 * its file into memory, the other finds a package and deletes it. Each call commits the state
 * latch and runs the current state, which starts a platform call or polls one and then requests
 * the next state. Both flows share the latch, one completion record and one handle slot, so a
 * state has to finish with these before the next call uses them. Problems in the load flow lead to
 * a player prompt whose two answers name the states to go on with, or to an end with a result
 * code.
 */
#include "core/files/memory_kinds.h"
#include "core/shared/step_until_done.h"
#include "core/storage/content_flow.h"
#include "core/system/system_dialogs.h"
#include "platform/xapi/xfile.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {

using namespace content;

namespace {

enum LoadState : int16_t {
  kStart = 0,
  kSelectDevice = 1,
  kListSaves = 2,
  kListed = 3,
  kOpened = 4,
  kReading = 5,
  kDeleteDamaged = 6,
  kPromptState = 7,
  kAskNoDevice = 8,
  kGiveUp = 9,
  kNothing = 10,
  kEnd = 11,
  kDone = 12,
};

// These numbers go into the same latch as LoadState but mean other things: 3 is kDeleteNothing
// here and kListed there. One flow must therefore not step a latch that the other has left midway.
enum DeleteState : int16_t {
  kDeleteStart = 0,
  kDeleteListed = 1,
  kDeleteStarted = 2,
  kDeleteNothing = 3,
  kDeleteEnd = 4,
  kDeleteDone = 5,
};

// Both flows set the result to 0 at their start. The load flow also answers 1 after deleting a
// damaged package, as nothing is left to load.
constexpr uint32_t kResultNotFound = 1;
// Covers calls that did not start, and also a listing or a delete that completed with an error.
constexpr uint32_t kResultNotStarted = 7;

constexpr FlowStates kStates{kSelectDevice, kAskNoDevice, kPromptState};

uint32_t Prompt(Guest g, int32_t message, LoadState first, LoadState other, uint32_t answer) {
  content::Prompt(g, message, first, other, kPromptState);
  return answer;
}

uint32_t End(Guest g, uint32_t result, uint32_t answer) {
  g.set_u32(kPlatformResult, result);
  Request(g, kNothing);
  return answer;
}

uint32_t DeviceGonePrompt(Guest g) {
  // SelectDevice takes an id of 0 as no choice made, so the id of the lost device must not stay
  // behind.
  g.set_u32(kStorageDeviceId, 0);
  return Prompt(g, kTextDeviceGone, kSelectDevice, kAskNoDevice, 1);
}

// The package was opened and closing it has begun: the device is asked about again.
uint32_t ReadFailed(Guest g) {
  xam::XamContentClose(g, kContentRootName, kPlatformOverlapped);
  return Prompt(g, kTextDeviceGone, kSelectDevice, kAskNoDevice, 0);
}

// The package's file has a size no saved game has: the package is closed and the saved game is
// told to the player as damaged, the path of a package the platform reports damaged (the player
// may delete it there; nothing is read and nothing is written over it).
uint32_t WrongSize(Guest g, uint64_t size) {
  REX_LOG_ONCE(rex::FileLog(), warn,
               "the saved file has {} bytes, not a size a saved game can have (at most {}); it is "
               "taken as damaged",
               size, g.u32(kLoadCapacity));
  // The file handle goes first, then the package that contains the file.
  CloseRequestHandle(g);
  xam::XamContentClose(g, kContentRootName, kPlatformOverlapped);
  return Prompt(g, kTextDamaged, kDeleteDamaged, kSelectDevice, 0);
}

uint32_t SelectDevice(Guest g, bool entered) {
  if (entered) {
    // When the selector could not be shown, the state is entered again on the next call, which
    // retries it; otherwise the calls that follow only poll.
    if (!ShowDeviceSelector(g, 0, 0)) Reenter(g);
    return 1;
  }
  if (Pending(g) || IsSystemUiBusy(g) == 1) return 1;
  if (g.u32(kStorageDeviceId) == 0) {  // the player backed out
    Request(g, kAskNoDevice);
    return 0;
  }
  GetContentDeviceData(g);
  Request(g, kListSaves);
  return 0;
}

uint32_t ListSaves(Guest g) {
  if (DeviceGone(g)) return DeviceGonePrompt(g);
  rex::GuestStackFrame frame(g, 4);
  if (xam::XamContentCreateEnumerator(g, User(g), g.u32(kStorageDeviceId),
                                      xam::kSavedGameContentType, kEnumerationFlags,
                                      kContentEnumCapacity, frame.addr(), kPlatformHandle) != 0) {
    return End(g, kResultNotStarted, 0);
  }
  // Only the pending answer counts as started. With any other answer no completion will be polled,
  // so the enumerator is closed here.
  if (xam::XamEnumerate(g, g.u32(kPlatformHandle), 0, kContentEnumBuffer, kContentEnumBufferSize, 0,
                        kPlatformOverlapped) == rex::kErrorIoPending) {
    Request(g, kListed);
    return 1;
  }
  CloseRequestHandle(g);
  return End(g, kResultNotStarted, 0);
}

uint32_t Listed(Guest g) {
  if (Pending(g)) return 1;
  rex::GuestStackFrame frame(g, 4);
  uint32_t r = xam::XGetOverlappedResult(g, kPlatformOverlapped, frame.addr(), 0);
  if (r != 0) {
    if (r == rex::kErrorIoIncomplete) return 1;
    CloseRequestHandle(g);
    uint32_t error = xam::XGetOverlappedExtendedError(g, kPlatformOverlapped);
    // The extended error carries the Win32 code in its low 16 bits: 0x80070012 becomes 18, no more
    // items. That means the package was not found, not that the listing failed.
    if ((error & 0xFFFF) == rex::kErrorNoMoreItems) return End(g, kResultNotFound, 1);
    return End(g, kResultNotStarted, 0);  // the saved games could not be listed
  }
  uint32_t count = g.ref<xam::XOverlapped>(kPlatformOverlapped).length;
  g.set_u32(kEnumeratedCount, count);
  int32_t index = FindContentByFileName(g, kLoadFileName);
  // Must come before the handle is closed, because the next batch is read from the same
  // enumeration. The state stays kListed and looks through that batch when it arrives.
  if (index < 0 && ListFurther(g, count)) return 1;
  CloseRequestHandle(g);
  if (index < 0) return End(g, kResultNotFound, 0);
  g.set_u32(kFoundIndex, uint32_t(index));
  // The record still holds the finished listing and is about to serve the open.
  ZeroOverlapped(g);
  if (xam::XContentCreate(g, User(g), kContentRootName, EnumRecord(index),
                          xam::kContentOpenExisting, 0, 0,
                          kPlatformOverlapped) == rex::kErrorIoPending) {
    Request(g, kOpened);
    return 1;
  }
  return End(g, kResultNotStarted, 0);
}

// Reads the package's one file whole into the destination.
uint32_t ReadTheFile(Guest g) {
  // 128 bytes for the path, then 4 for the high word of the file size.
  rex::GuestStackFrame frame(g, 132);
  const GuestAddr high = frame.addr(128);
  FormatContentPath(g, frame.addr(), kContentPathFormat, kContentRootName,
                    AddrOf(EnumRecord(g.s32(kFoundIndex)), &ContentDescriptor::file_name));
  uint32_t handle =
      xapi::CreateFileA(g, frame.addr(), xapi::kGenericRead, 1, 0, xapi::kOpenExisting, 0x80, 0);
  // The slot held the enumerator until Listed closed it; from here CloseRequestHandle closes the
  // file.
  g.set_u32(kPlatformHandle, handle);
  if (handle == kInvalidHandleValue) return ReadFailed(g);
  // A low word of 0xFFFFFFFF means failure only together with a high word of 0, so the high word
  // must not hold leftovers from the stack.
  g.set_u32(high, 0);
  const uint32_t low = xapi::GetFileSize(g, handle, high);
  if (low == 0xFFFFFFFFu && g.u32(high) == 0) {  // its size could not be read
    CloseRequestHandle(g);
    return ReadFailed(g);
  }
  // A high word of 1 and a low word of 0 make 0x100000000, which the check below turns away before
  // the size is cut to 32 bits.
  const uint64_t whole = uint64_t(g.u32(high)) << 32 | low;
  // A destination of 0 means that this function allocates a buffer, so the capacity is compared
  // only when the caller gave one: 5000 bytes do not fit a capacity of 4096.
  const GuestAddr given = g.u32(kLoadDestination);
  // A file that is empty, or does not fit the caller's buffer, is never read into it, and the
  // capacity is kept for another attempt.
  if (whole == 0 || whole >= 0xFFFFFFFFu || (given != 0 && whole > g.u32(kLoadCapacity))) {
    return WrongSize(g, whole);
  }
  const uint32_t size = low;
  // From here on the word holds the file's size instead of the room in the buffer.
  g.set_u32(kLoadCapacity, size);
  GuestAddr destination = given;
  bool allocated = false;
  if (destination == 0) {
    destination = AllocMemoryOfKind(g, size, 1);
    g.set_u32(kLoadDestination, destination);
    allocated = true;
  }
  if (destination != 0 &&
      xapi::ReadFile(g, handle, destination, size, kBytesRead, kFileOverlapped) != 0) {
    Request(g, kReading);
    return 0;
  }
  // Nothing to read into, or the read failed.
  CloseRequestHandle(g);
  // Only a buffer allocated here is freed. Its address is cleared too, so that another attempt
  // allocates again instead of reading into freed memory.
  if (allocated && destination != 0) {
    FreeMemoryOfKind(g, destination, 1);
    g.set_u32(kLoadDestination, 0);
  }
  return ReadFailed(g);
}

uint32_t Opened(Guest g) {
  uint32_t error = 0;
  switch (PollPackageOpen(g, &error)) {
    case OpenOutcome::kWaiting:
      return 1;
    case OpenOutcome::kDamagedAtOnce:
      return Prompt(g, kTextDamaged, kDeleteDamaged, kAskNoDevice, 0);
    case OpenOutcome::kDamaged:
      return Prompt(g, kTextDamaged, kDeleteDamaged, kSelectDevice, 0);
    case OpenOutcome::kOpened:
    case OpenOutcome::kFailed:
      break;
  }
  // kOpened promises only that the low 16 bits are zero, so the whole word is tested before the
  // file is read.
  if (error != 0) return ReadFailed(g);
  return ReadTheFile(g);
}

uint32_t DeleteDamaged(Guest g, bool entered) {
  // An empty answer means the package has been deleted; until then the shared step decides what
  // this state answers.
  if (auto answer = StepDamagedDelete(g, entered, kStates)) return *answer;
  g.set_u32(kPlatformResult, kResultNotFound);
  Request(g, kEnd);
  return 0;
}

}  // namespace

uint32_t ContentLoadFlow(Guest g) {
  StateLatchCommit(g, kPlatformLatch);
  const int16_t state = Latch(g).current;
  const bool entered = Latch(g).changed != 0;
  switch (state) {
    case kStart:
      g.set_u32(kPlatformResult, 0);
      Request(g, kListSaves);
      return 0;
    case kSelectDevice:
      return SelectDevice(g, entered);
    case kListSaves:
      return ListSaves(g);
    case kListed:
      return Listed(g);
    case kOpened:
      return Opened(g);
    case kReading:
      // The read completes in the file's own record, not in the one used for packages. The handle
      // stays open until then, and the package is closed after it.
      if (FilePending(g)) return 1;
      CloseRequestHandle(g);
      xam::XamContentClose(g, kContentRootName, kPlatformOverlapped);
      Request(g, kEnd);
      return 0;
    case kDeleteDamaged:
      return DeleteDamaged(g, entered);
    case kPromptState:
      return RunContentPrompt(g);
    case kAskNoDevice:
      return Prompt(g, kTextNoDevice, kGiveUp, kSelectDevice, 0);
    case kGiveUp:
      g.set_u8(kStorageDeviceChosen, 0);
      Request(g, kEnd);
      return 0;
    case kNothing:
      Request(g, kEnd);
      return 0;
    case kEnd:
      // Closing the package may still be running in the shared record, so the request is not
      // marked as finished until that is over.
      if (!Pending(g)) {
        g.set_u8(kLoadByte, 0);
        g.set_u8(kLoadInProgressFlag, 0);
        g.set_u32(kPlatformRequestKind, kRequestNone);
        Request(g, kDone);
      }
      return 1;
    default:  // past the end
      return 1;
  }
}

void DeleteContent(Guest g) {
  // Each state either moves on in the same frame (false) or waits for the next one (true).
  StepUntilDone(rex::SystemLog(), "the content delete", [&] {
    StateLatchCommit(g, kPlatformLatch);
    switch (Latch(g).current) {
      case kDeleteStart:
        g.set_u32(kPlatformResult, 0);
        Request(g, kDeleteListed);
        return false;
      case kDeleteListed: {
        // This flow starts no enumeration itself: one must already be running on the shared handle
        // and record when it begins.
        if (Pending(g)) return true;
        uint32_t count = g.ref<xam::XOverlapped>(kPlatformOverlapped).length;
        g.set_u32(kEnumeratedCount, count);
        // With a count of 0 the lookup is skipped, so records left in the buffer by an earlier
        // batch cannot match.
        int32_t index = count ? FindContentByFileName(g, kDeleteFileName) : -1;
        if (index < 0 && ListFurther(g, count)) return true;
        CloseRequestHandle(g);
        g.set_u32(kFoundIndex, uint32_t(index));
        if (index < 0) {
          g.set_u32(kPlatformResult, kResultNotFound);
          Request(g, kDeleteNothing);
          return false;
        }
        ZeroOverlapped(g);
        if (xam::XamContentDelete(g, User(g), EnumRecord(index), kPlatformOverlapped) ==
            rex::kErrorIoPending) {
          Request(g, kDeleteStarted);
        } else {
          g.set_u32(kPlatformResult, kResultNotStarted);
          Request(g, kDeleteNothing);
        }
        return false;
      }
      case kDeleteStarted: {
        if (Pending(g)) return true;
        rex::GuestStackFrame frame(g, 4);
        // A delete that completed with an error is reported, not taken for done.
        if (xam::XGetOverlappedResult(g, kPlatformOverlapped, frame.addr(), 0) != 0) {
          g.set_u32(kPlatformResult, kResultNotStarted);
        }
        Request(g, kDeleteEnd);
        return false;
      }
      case kDeleteNothing:
        Request(g, kDeleteEnd);
        return false;
      case kDeleteEnd:
        // As in the load flow, the request kind is released only once the shared record is idle.
        if (Pending(g)) return true;
        g.set_u8(kDeleteByteA, 0);
        g.set_u8(kDeleteByteB, 0);
        g.set_u32(kPlatformRequestKind, kRequestNone);
        Request(g, kDeleteDone);
        return true;
      default:  // past the end
        return true;
    }
  });
}

}  // namespace qf
