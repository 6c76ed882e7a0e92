/*
 * Carries out a content save as a state machine, one step for each call of ContentSaveFlow. A new
 * save normally runs through listing, room check, package creation, file creation, write and
 * close; an existing package skips the room check or is first opened and asked about. Steps
 * request their successor through the latch, and a step that started platform work stays in its
 * state until the completion record is done. The enumerator and the file share kPlatformHandle, so
 * the first is closed before the second is opened. Questions pass through kPromptState, which
 * leads on to one of two states stored beforehand.
 */
#include "core/storage/content_flow.h"
#include "core/system/system_dialogs.h"
#include "platform/xapi/xfile.h"

namespace qf {

using namespace content;

namespace {

// kStart has to be 0, because RequestContentSave starts a run by setting the pending state to 0.
// The values travel through the prompt globals as words and are read back as 16-bit numbers.
enum SaveState : int16_t {
  kStart = 0,
  kSelectDevice = 1,
  kListSaves = 2,
  kListed = 3,
  kRoomCheck = 4,
  kCreatePackage = 5,
  kCreateFile = 6,
  kWrite = 7,
  kWritten = 8,
  kClosePackage = 9,
  kOpened = 10,
  kDeleteDamaged = 11,
  kAskOverwrite = 12,
  kAskDamaged = 13,
  kPromptState = 14,
  kAskNoDevice = 15,
  kGiveUp = 16,
  kSaveFailed = 17,
  kFailed = 18,
  kEnd = 19,
  kDone = 20,
};

constexpr FlowStates kStates{kSelectDevice, kAskNoDevice, kPromptState};

// Stores the question and both follow-up states, then hands back `answer` so that a step can
// prompt and return in one statement. `first` is reached by button 0, `other` by anything else.
uint32_t Prompt(Guest g, int32_t message, SaveState first, SaveState other, uint32_t answer) {
  content::Prompt(g, message, first, other, kPromptState);
  return answer;
}

uint32_t SelectDevice(Guest g, bool entered) {
  if (entered) {
    // CheckDeviceSpace writes nothing when no device is set, so without this the selector would be
    // given the size left by an earlier save.
    rex::StoreU64(g.base, kSelectorBytes, 0);
    rex::GuestStackFrame frame(g, 8);
    // The selector asks for what the save needs on the current device (0 when none is chosen).
    CheckDeviceSpace(g, g.u32(kStorageDeviceId), g.u32(kSaveSize), kSelectorBytes, frame.addr());
    // This has to come after the space check, because opening the selector clears the device id
    // the check uses. If the selector does not open, the state is entered again to retry.
    if (!ShowDeviceSelector(g, 1, rex::LoadU64(g.base, kSelectorBytes))) Reenter(g);
    return 1;
  }
  // Both must be over: the record's completion delivers the device id, and the system UI must have
  // closed before a prompt can follow.
  if (Pending(g) || IsSystemUiBusy(g) == 1) return 1;
  if (g.u32(kStorageDeviceId) == 0) return Prompt(g, kTextNoDevice, kGiveUp, kSelectDevice, 0);
  GetContentDeviceData(g);
  g.set_u8(kDeviceChosenInSave, 1);
  Request(g, kListSaves);
  return 0;
}

uint32_t ListSaves(Guest g) {
  if (g.u32(kStorageDeviceId) == 0) {
    rex::StoreU64(g.base, kNeededBytes, 0);
    return Prompt(g, kTextNoDevice, kGiveUp, kSelectDevice, 1);
  }
  // A device that has gone is forgotten at once, so the selector or a later request does not work
  // with a stale id.
  if (DeviceGone(g)) {
    g.set_u32(kStorageDeviceId, 0);
    rex::StoreU64(g.base, kNeededBytes, 0);
    return Prompt(g, kTextDeviceGone, kSelectDevice, kAskNoDevice, 1);
  }
  if (xam::XamContentCreateEnumerator(
          g, User(g), g.u32(kStorageDeviceId), xam::kSavedGameContentType, kEnumerationFlags,
          kContentEnumCapacity, kSaveEnumBufferSize, kPlatformHandle) != 0) {
    Request(g, kSaveFailed);
    return 0;
  }
  g.set_u32(kEnumeratedCount, 0);
  ZeroOverlapped(g);
  if (xam::XamEnumerate(g, g.u32(kPlatformHandle), 0, kContentEnumBuffer, kContentEnumBufferSize, 0,
                        kPlatformOverlapped) == rex::kErrorIoPending) {
    Request(g, kListed);
    return 1;
  }
  Request(g, kSaveFailed);
  // Here the enumerator exists and must be closed; in the failure above none was created.
  CloseRequestHandle(g);
  return 0;
}

uint32_t Listed(Guest g) {
  if (Pending(g)) return 1;
  rex::GuestStackFrame frame(g, 4);
  uint32_t r = xam::XGetOverlappedResult(g, kPlatformOverlapped, frame.addr(), 0);
  if (r != 0) {
    if (r == rex::kErrorIoIncomplete) return 1;
    uint32_t error = xam::XGetOverlappedExtendedError(g, kPlatformOverlapped);
    CloseRequestHandle(g);
    // An empty device is reported as an error rather than as a count of 0. The same code ends a
    // further listing after a full batch, and in both cases the save's name was not found.
    if (error != 0 && (error & 0xFFFF) == rex::kErrorNoMoreItems) {  // no saved game on the device
      Request(g, kRoomCheck);
      return 1;
    }
    Request(g, kSaveFailed);
    return 0;
  }
  const uint32_t count = g.ref<xam::XOverlapped>(kPlatformOverlapped).length;
  g.set_u32(kEnumeratedCount, count);
  int32_t index = FindContentByFileName(g, kSaveFileName);
  // Asking for the next batch comes before any close, since it needs the enumerator. Only when no
  // batch follows does a missing name count as a new package.
  if (index < 0 && ListFurther(g, count)) return 1;
  // With index -1 the room check follows; with index 3 and no device chosen during this save, the
  // package is recreated directly, without a space check; with index 3 and a newly chosen device,
  // the code below opens it.
  if (index < 0 || !g.u8(kDeviceChosenInSave)) {
    // A new package, or the package on the device the player chose before: replaced silently.
    Request(g, index < 0 ? kRoomCheck : kCreatePackage);
    CloseRequestHandle(g);
    return 1;
  }
  // A device chosen during this save already holds the save: open it, then ask.
  CloseRequestHandle(g);
  // DeleteDamaged needs this index if the package turns out to be damaged, so the enumeration
  // buffer must stay as it is until then.
  g.set_u32(kFoundIndex, uint32_t(index));
  ZeroOverlapped(g);
  if (xam::XContentCreate(g, User(g), kContentRootName, EnumRecord(index),
                          xam::kContentOpenExisting, 0, 0,
                          kPlatformOverlapped) == rex::kErrorIoPending) {
    Request(g, kOpened);
    return 1;
  }
  // kSaveFailed fills in its own result only when this one is 0, so the 7 survives to the end.
  g.set_u32(kPlatformResult, 7);
  Request(g, kSaveFailed);
  return 0;
}

// Either way the player is asked: to create a new package when the save fits, or to pick another
// device when it does not. The free byte count goes into the frame and is not used.
uint32_t RoomCheck(Guest g) {
  rex::StoreU64(g.base, kNeededBytes, 0);
  rex::GuestStackFrame frame(g, 8);
  if (CheckDeviceSpace(g, g.u32(kStorageDeviceId), g.u32(kSaveSize), kNeededBytes, frame.addr())) {
    return Prompt(g, kTextCreateNew, kCreatePackage, kAskNoDevice, 1);
  }
  return Prompt(g, kTextNoRoom, kSelectDevice, kAskNoDevice, 1);
}

uint32_t CreatePackage(Guest g, bool entered) {
  if (entered && !CreateContent(g)) {
    Request(g, kSaveFailed);
    return 0;
  }
  // The entering call falls through to this poll, so a creation that is already complete moves on
  // without waiting for another call.
  if (Pending(g)) return 1;
  if (xam::XGetOverlappedExtendedError(g, kPlatformOverlapped) == 0) {
    Request(g, kCreateFile);
    return 0;
  }
  g.set_u32(kPlatformResult, 4);
  // kFailed closes the package before it prompts, while kSaveFailed only prompts. The refused
  // creation above has nothing to close and goes to the latter.
  Request(g, kFailed);
  return 0;
}

uint32_t CreateFile(Guest g) {
  rex::GuestStackFrame frame(g, 128);
  FormatContentPath(g, frame.addr(), kContentPathFormat, kContentRootName,
                    AddrOf(kSaveContentDescriptor, &ContentDescriptor::file_name));
  uint32_t handle =
      xapi::CreateFileA(g, frame.addr(), xapi::kGenericWrite, 0, 0, xapi::kCreateAlways, 0x80, 0);
  g.set_u32(kPlatformHandle, handle);
  if (handle == kInvalidHandleValue) {
    g.set_u32(kPlatformResult, 2);
    Request(g, kFailed);
  } else {
    Request(g, kWrite);
  }
  return 0;
}

uint32_t Write(Guest g) {
  // Byte 8 of an overlapped record is the file offset for the write. It has to be set before
  // WriteFile, which takes the position from the record.
  g.set_u32(kFileOverlapped + 8, g.u32(kSaveFileOffset));
  // The caller's data is first read here, possibly many frames and prompts after the request,
  // which is why its memory must stay in place.
  if (xapi::WriteFile(g, g.u32(kPlatformHandle), g.u32(kSaveData), g.u32(kSaveSize), 0,
                      kFileOverlapped)) {
    Request(g, kWritten);
    return 0;
  }
  CloseRequestHandle(g);
  g.set_u32(kPlatformResult, 2);
  Request(g, kFailed);
  return 0;
}

uint32_t ClosePackage(Guest g, bool entered) {
  if (entered) {
    CloseRequestHandle(g);
    xam::XamContentClose(g, kContentRootName, kPlatformOverlapped);
  }
  if (Pending(g)) return 1;
  // The file is only in place once the close has put it there: a close that failed is a failed
  // save, and a save that succeeded clears the failure of an earlier attempt.
  if (xam::XGetOverlappedResult(g, kPlatformOverlapped, 0, 0) != 0) {
    g.set_u32(kPlatformResult, 2);
    Request(g, kSaveFailed);
    return 0;
  }
  g.set_u32(kPlatformResult, 0);
  MarkSaveWritten(g, true);
  Request(g, kEnd);
  return 0;
}

// Opening only tests whether the existing package is readable; it is closed again before the
// overwrite question. The damaged outcomes need no close here because PollPackageOpen has done it.
uint32_t Opened(Guest g) {
  uint32_t error = 0;
  switch (PollPackageOpen(g, &error)) {
    case OpenOutcome::kWaiting:
      return 1;
    case OpenOutcome::kDamagedAtOnce:
    case OpenOutcome::kDamaged:
      return Prompt(g, kTextDamaged, kDeleteDamaged, kSelectDevice, 0);
    case OpenOutcome::kOpened:
      xam::XamContentClose(g, kContentRootName, kPlatformOverlapped);
      Request(g, kAskOverwrite);
      return 1;
    case OpenOutcome::kFailed:
      break;
  }
  xam::XamContentClose(g, kContentRootName, kPlatformOverlapped);
  return Prompt(g, kTextDeviceGone, kSelectDevice, kAskNoDevice, 0);
}

uint32_t DeleteDamaged(Guest g, bool entered) {
  if (auto answer = StepDamagedDelete(g, entered, kStates)) return *answer;
  Request(g, kRoomCheck);  // make a new package
  return 0;
}

// Closes the package on entry and waits for that before the device is tested for the message.
// Declining leads to the end with kPlatformResult and the unwritten mark as they were, so the
// failure stays visible to the caller.
uint32_t Failed(Guest g, bool entered) {
  if (entered) xam::XamContentClose(g, kContentRootName, kPlatformOverlapped);
  if (Pending(g)) return 1;
  return Prompt(g, DeviceGone(g) ? kTextDeviceGone : kTextSaveFailed, kSelectDevice, kEnd, 1);
}

}  // namespace

uint32_t ContentSaveFlow(Guest g) {
  // The commit has to come first: it makes the requested state current and settles `changed`,
  // which tells a step whether to start its work or to poll it.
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
    case kRoomCheck:
      return RoomCheck(g);
    case kCreatePackage:
      return CreatePackage(g, entered);
    case kCreateFile:
      return CreateFile(g);
    case kWrite:
      return Write(g);
    case kWritten:
      // The file handle must stay open until the write has completed, and the package is closed
      // only after the file.
      if (FilePending(g)) return 1;
      CloseRequestHandle(g);
      Request(g, kClosePackage);
      return 1;
    case kClosePackage:
      return ClosePackage(g, entered);
    case kOpened:
      return Opened(g);
    case kDeleteDamaged:
      return DeleteDamaged(g, entered);
    case kAskOverwrite:
      return Prompt(g, kTextOverwrite, kCreatePackage, kSelectDevice, 0);
    case kAskDamaged:
      return Prompt(g, kTextDamaged, kDeleteDamaged, kSelectDevice, 0);
    case kPromptState:
      return RunContentPrompt(g);
    case kAskNoDevice:
      return Prompt(g, kTextNoDevice, kGiveUp, kSelectDevice, 0);
    case kGiveUp:
      g.set_u8(kStorageDeviceChosen, 0);
      // With the id at 0 the starters refuse further requests until a device is chosen again.
      g.set_u32(kStorageDeviceId, 0);
      Request(g, kEnd);
      return 0;
    case kSaveFailed:
      // Nothing was saved: the end from here reports a failed write, not success.
      if (g.u32(kPlatformResult) == 0) g.set_u32(kPlatformResult, 2);
      return Prompt(g, kTextSaveFailed, kSelectDevice, kEnd, 0);
    case kFailed:
      return Failed(g, entered);
    case kEnd:
      g.set_u8(kSaveInProgressFlag, 0);
      // Frees the slot, so a new request can start from the next call on. The latch then rests in
      // kDone, which does nothing.
      g.set_u32(kPlatformRequestKind, kRequestNone);
      Request(g, kDone);
      return 1;
    default:  // past the end
      return 1;
  }
}

}  // namespace qf
