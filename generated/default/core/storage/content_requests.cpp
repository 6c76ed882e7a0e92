/*
 * Starts the save, load and delete requests for saved-game content and supplies the steps their
 * flows share. A starter refuses unless a device id is set and kPlatformRequestKind is free; it
 * then copies the names into fixed guest globals, clears the completion records and sets the kind.
 * From there the request lives in those globals, and the latch decides which state runs next. The
 * asynchronous helpers here complete into one record, kPlatformOverlapped, so one operation has to
 * end before the next one clears and reuses it. What goes wrong after the start shows in
 * kPlatformResult and the prompts, not in the starter's return value.
 */
#include "core/storage/content_requests.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/storage/content_flow.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "platform/crt/crt.h"
#include "platform/guest_string.h"
#include "platform/xapi/xfile.h"
#include "rex/ppc/class_table.h"

namespace qf {

using namespace content;

namespace {

// Copies a narrow text into a field of `size` bytes, cut to fit and always terminated.
void CopyNarrow(Guest g, GuestAddr dst, GuestAddr src, uint32_t size) {
  // Reading at most `size` - 1 bytes leaves room for the terminator: a field of 42 keeps up to 41
  // characters. `size` must be at least 1, because 0 would wrap to a huge limit.
  WriteGuestString(g.base, dst, ReadGuestString(g.base, src, size - 1));
}

// Copies a UTF-16 text into a field of `length` units, cut to fit and always terminated.
void CopyWide(Guest g, GuestAddr dst, GuestAddr src, uint32_t length) {
  WriteGuestWideString(g.base, dst, ReadGuestWideString(g.base, src, length - 1));
}

// One byte of our own: 1 while the last save request's bytes are not (yet) in place on the device.
// The game keeps no such record: without it a failed save, whose data its caller has already
// sealed as saved, would never be written again.
constexpr rex::DataBlock kSaveUnwrittenBlock{.name = "SaveUnwritten", .bytes = 4};

// The mark's byte (1: not in place), or 0 without a runtime.
GuestAddr SaveUnwrittenMark(Guest g) {
  return rex::DataBlockAddress(g, kSaveUnwrittenBlock);
}

}  // namespace

uint32_t ShowDeviceSelector(Guest g, uint8_t force, uint64_t bytes) {
  // The id is also the selector's output. Clearing it first lets a caller read 0 after the
  // selector closes as "no device picked", which the save flow's SelectDevice relies on.
  g.set_u32(kStorageDeviceId, 0);
  g.set_u8(kStorageDeviceChosen, 1);
  ZeroOverlapped(g);
  uint32_t r =
      xam::XamShowDeviceSelectorUI(g, User(g), xam::kSavedGameContentType, force ? 0x200 : 0, bytes,
                                   kStorageDeviceId, kPlatformOverlapped);
  // Any other code, an immediate success included, counts as not opened, since callers go on to
  // poll the completion record.
  return r == rex::kErrorIoPending ? 1 : 0;
}

uint32_t IsDeviceSelectorBusy(Guest g) {
  return PlatformOverlappedPending(g) ? 1 : IsSystemUiBusy(g);
}

void GetContentDeviceData(Guest g) {
  // The name is cleared before anything can fail, so with no device or a failed query the old
  // device's name does not linger. The length counts UTF-16 units, hence the factor 2.
  std::memset(g.host(kStorageDeviceName), 0, 2 * xam::kDeviceNameLength);
  uint32_t device = g.u32(kStorageDeviceId);
  if (device == 0) return;
  rex::GuestStackFrame frame(g, sizeof(xam::DeviceData));
  if (xam::XamContentGetDeviceData(g, device, frame.addr()) != 0) return;
  std::memcpy(g.host(kStorageDeviceName), g.host(AddrOf(frame.addr(), &xam::DeviceData::name)),
              2 * xam::kDeviceNameLength);
}

uint32_t CheckDeviceSpace(Guest g, uint32_t device, uint32_t size, GuestAddr needed,
                          GuestAddr free) {
  // This early return leaves both outputs untouched. A caller that reads them afterwards must
  // preset them, as the save flow does by storing 0 first.
  if (device == 0 || needed == 0) return 0;
  rex::GuestStackFrame frame(g, sizeof(xam::DeviceData));
  // When the query fails the outputs are zeroed, so 0 needed bytes together with an answer of 0
  // means "unknown", not "fits".
  if (xam::XamContentGetDeviceData(g, device, frame.addr()) != 0) {
    if (free) rex::StoreU64(g.base, free, 0);
    rex::StoreU64(g.base, needed, 0);
    return 0;
  }
  uint64_t free_bytes = g.ref<xam::DeviceData>(frame.addr()).free_bytes;
  if (free) rex::StoreU64(g.base, free, free_bytes);
  // The size of the whole package is compared, not `size` itself. An exact fit passes: if the
  // package needs 4096 bytes and 4096 are free, the answer is 1.
  uint64_t needed_bytes = xam::XContentCalculateSize(size, 0);
  rex::StoreU64(g.base, needed, needed_bytes);
  return needed_bytes <= free_bytes ? 1 : 0;
}

int32_t FindContentByFileName(Guest g, GuestAddr name) {
  uint32_t count = g.u32(kEnumeratedCount);
  if (name == 0 || count == 0) return -1;
  // The count comes from the platform: never past the buffer.
  count = std::min(count, kContentEnumCapacity);
  for (uint32_t i = 0; i < count; ++i) {
    GuestAddr field = AddrOf(EnumRecord(int32_t(i)), &ContentDescriptor::file_name);
    // Equal only when the texts match up to and including the terminator, within the field.
    for (uint32_t j = 0; j < xam::kContentFileNameLength; ++j) {
      // For "SAVE1" against "SAVE10", j = 5 compares 0 with '0' and the loop breaks, so a prefix
      // is no match. Bytes are compared as they stand, so upper and lower case differ.
      uint8_t c = g.u8(name + j);
      if (c != g.u8(field + j)) break;
      if (c == 0) return int32_t(i);
    }
  }
  return -1;
}

// Builds the text on the host and then copies at most 127 bytes plus the terminator, so `buffer`
// needs room for 128 bytes. If formatting fails the result is an empty string, not a partial path.
void FormatContentPath(Guest g, GuestAddr buffer, GuestAddr format, GuestAddr root,
                       GuestAddr file_name) {
  constexpr uint32_t kCapacity = 128;
  std::array<uint64_t, 2> slots{root, file_name};
  std::string text;
  if (!crt::FormatNarrowText(g, format, crt::VarArgs(slots), &text)) text.clear();
  text.resize(std::min<size_t>(text.size(), kCapacity - 1));
  std::memcpy(g.host(buffer), text.data(), text.size());
  g.set_u8(buffer + uint32_t(text.size()), 0);
}

// The descriptor is a guest global because it has to outlast this call: creation completes later,
// and the save flow's CreateFile takes the file name from it. It is zeroed before the fields are
// filled, so nothing of an earlier package remains in it.
uint32_t CreateContent(Guest g) {
  std::memset(g.host(kSaveContentDescriptor), 0, sizeof(ContentDescriptor));
  ZeroOverlapped(g);
  ZeroFileOverlapped(g);
  CopyNarrow(g, AddrOf(kSaveContentDescriptor, &ContentDescriptor::file_name), kSaveFileName,
             xam::kContentFileNameLength);
  CopyWide(g, AddrOf(kSaveContentDescriptor, &ContentDescriptor::display_name), kSaveDisplayName,
           xam::kContentDisplayNameLength);
  auto& d = g.ref<ContentDescriptor>(kSaveContentDescriptor);
  d.content_type = xam::kSavedGameContentType;
  d.device_id = g.u32(kStorageDeviceId);
  uint32_t r = xam::XContentCreate(g, User(g), kContentRootName, kSaveContentDescriptor,
                                   xam::kContentCreateAlways, 0, 0, kPlatformOverlapped);
  return r == rex::kErrorIoPending ? 1 : 0;
}

GuestAddr GetContentText(Guest g, int32_t id, int32_t language) {
  if (id < 0 || id >= int32_t(kContentTextCount)) return kContentTextFallback;
  if (language < 0) language = int32_t(GetLanguageIndex(g));
  // The range is checked after the current language has been looked up, so an index outside the
  // tables also ends in the fallback text.
  if (language < 0 || language >= int32_t(kContentLanguageCount)) return kContentTextFallback;
  // Each language takes 14 addresses of 4 bytes, 56 bytes in all. Language 2 with id 5 reads at 2
  // * 56 + 20 = 132 bytes past the start of the tables.
  return g.u32(kContentTextTables + uint32_t(language) * 4 * kContentTextCount + 4 * uint32_t(id));
}

// Compares the address of the data, not its contents. The save flow clears kSaveInProgressFlag in
// its end state, so the answer can turn true only after that. Without a runtime there is no mark
// and the answer is false.
bool SaveEndedUnwritten(Guest g, GuestAddr data) {
  const GuestAddr mark = SaveUnwrittenMark(g);
  return mark && g.u8(mark) != 0 && g.u8(kSaveInProgressFlag) == 0 && g.u32(kSaveData) == data;
}

uint32_t RequestContentSave(Guest g, GuestAddr name, GuestAddr display_name, GuestAddr data,
                            uint32_t size) {
  if (g.u32(kStorageDeviceId) == 0 || g.u32(kPlatformRequestKind) != kRequestNone || name == 0) {
    return 0;
  }
  // The names are copied, so the caller's texts may go away after this call; of the data, only the
  // address and size are kept.
  CopyNarrow(g, kSaveFileName, name, kSaveFileNameSize);
  if (display_name) {
    CopyWide(g, kSaveDisplayName, display_name, kSaveDisplayNameLength);
  } else {
    std::memset(g.host(kSaveDisplayName), 0, 2 * kSaveDisplayNameLength);
  }
  g.set_u32(kSaveData, data);
  g.set_u32(kSaveSize, size);
  // The load reads from the start of the file, so the save writes there.
  g.set_u32(kSaveFileOffset, 0);
  ZeroOverlapped(g);
  ZeroFileOverlapped(g);
  g.set_u8(kSaveInProgressFlag, 1);
  // The save counts as unwritten from the start, and ClosePackage takes the mark back after a
  // successful close. A save that ends early therefore leaves it set without any work in the
  // failure paths.
  MarkSaveWritten(g, false);
  Latch(g).first = 1;
  // State 0 is the flow's start, so the next step begins a new run whatever state the previous
  // request ended in.
  Latch(g).pending = 0;
  g.set_u32(kStorageIndicatorFrames, 0);
  g.set_u32(kPlatformRequestKind, kRequestContentSave);
  // While this is 0, a package of the same name is replaced without asking. SelectDevice sets it
  // to 1, and Listed then opens the package and asks first.
  g.set_u8(kDeviceChosenInSave, 0);
  g.set_u32(kPlatformResult, 0);
  g.set_u32(kStorageIndicatorHold, uint32_t(kSaveIndicatorHoldFrames));
  return 1;
}

uint32_t RequestContentSaveEntry(Guest g, GuestAddr name, GuestAddr display_name, GuestAddr data,
                                 uint32_t size) {
  return RequestContentSave(g, name, display_name, data, size);
}

// Unlike a save, a load is also refused while the user event flag is set, and it accepts a null
// name, which is stored as an empty text.
uint32_t RequestContentLoad(Guest g, GuestAddr name, GuestAddr destination, uint32_t capacity) {
  if (g.u32(kStorageDeviceId) == 0 || g.u32(kPlatformRequestKind) != kRequestNone ||
      GetUserEventFlag(g) != 0) {
    return 0;
  }
  g.set_u8(kContentDamaged, 0);
  g.set_u8(kContentDeleting, 0);
  g.set_u32(kPlatformResult, 0);
  g.set_u32(kEnumeratedCount, 0);
  // Read back as a signed value this is -1, meaning no package found yet.
  g.set_u32(kFoundIndex, 0xFFFFFFFFu);
  g.set_u32(kLoadDestination, destination);
  g.set_u32(kLoadCapacity, capacity);
  g.set_u32(kBytesRead, 0);  // until this request reads
  if (name) {
    CopyNarrow(g, kLoadFileName, name, kRequestFileNameSize);
  } else {
    g.set_u8(kLoadFileName, 0);
  }
  ZeroOverlapped(g);
  ZeroFileOverlapped(g);
  g.set_u8(kLoadByte, 0);
  g.set_u8(kLoadInProgressFlag, 1);
  g.set_u32(kPlatformRequestKind, kRequestContentLoad);
  Latch(g).pending = 0;
  g.set_u32(kStorageIndicatorFrames, 0);
  return 1;
}

// Starts the enumeration itself instead of leaving it to the flow, so a platform failure is
// reported to the caller at once.
uint32_t RequestContentDelete(Guest g, GuestAddr name) {
  if (g.u32(kStorageDeviceId) == 0 || g.u32(kPlatformRequestKind) != kRequestNone) return 0;
  g.set_u32(kEnumeratedCount, 0);
  if (name) {
    CopyNarrow(g, kDeleteFileName, name, kRequestFileNameSize);
  } else {
    g.set_u8(kDeleteFileName, 0);
  }
  ZeroOverlapped(g);
  ZeroFileOverlapped(g);
  if (xam::XamContentCreateEnumerator(g, User(g), g.u32(kStorageDeviceId),
                                      xam::kSavedGameContentType, kEnumerationFlags,
                                      kContentEnumCapacity, 0, kPlatformHandle) != 0) {
    return 0;
  }
  if (xam::XamEnumerate(g, g.u32(kPlatformHandle), 0, kContentEnumBuffer, kContentEnumBufferSize, 0,
                        kPlatformOverlapped) != rex::kErrorIoPending) {
    // The enumerator is already open here, unlike in the failure above, so its handle has to be
    // closed before giving up.
    CloseRequestHandle(g);
    return 0;
  }
  g.set_u8(kDeleteByteA, 0);
  // The kind is set only once the enumeration is pending. A refused delete thus leaves the slot
  // free for another request.
  g.set_u32(kPlatformRequestKind, kRequestContentDelete);
  g.set_u8(kDeleteByteB, 1);
  Latch(g).pending = 0;
  return 1;
}

// Opens the box on the first call after the state is entered and polls it on the later ones.
// Button 0 leads to the first state; another button, a box closed without a result or a failed box
// leads to the other.
uint32_t RunContentPrompt(Guest g) {
  StateLatch& latch = Latch(g);
  if (latch.changed) {
    // The two button captions as a list {first, end} on the stack.
    rex::GuestStackFrame frame(g, 16);
    GuestAddr captions = frame.addr(), list = frame.addr() + 8;
    g.set_u32(captions, GetContentText(g, kTextFirstButton, -1));
    g.set_u32(captions + 4, GetContentText(g, kTextSecondButton, -1));
    g.set_u32(list, captions);
    g.set_u32(list + 4, captions + 8);
    GuestAddr message = GetContentText(g, int32_t(g.u32(kContentPrompt)), -1);
    if (ShowMessageBox(g, GetContentText(g, kTextTitle, -1), message, list, 0, 2) == 0) {
      Reenter(g);  // the box could not be opened: again on the next call
    }
    return 1;
  }
  // The globals hold whole words while states are 16 bits wide, so the values are narrowed before
  // they are requested.
  const auto first = int16_t(g.u32(kContentPromptFirst));
  const auto other = int16_t(g.u32(kContentPromptOther));
  if (IsMessageBoxDone(g)) {
    Request(g, HasMessageBoxResult(g) == 1 && GetMessageBoxButton(g) == 0 ? first : other);
  }
  if (HasMessageBoxFailed(g) == 1) Request(g, other);
  return 1;
}

namespace content {

// The byte holds the opposite of `written`. Without a runtime there is no byte, and the call does
// nothing.
void MarkSaveWritten(Guest g, bool written) {
  if (GuestAddr mark = SaveUnwrittenMark(g)) g.set_u8(mark, written ? 0 : 1);
}

// A batch that is not full is the last one: 37 records end the listing, while exactly 100 ask for
// more even if nothing follows. The enumerator handle must still be open, and the new batch
// overwrites the buffer, so indices from the previous batch no longer hold.
bool ListFurther(Guest g, uint32_t count) {
  if (count < kContentEnumCapacity) return false;
  ZeroOverlapped(g);
  return xam::XamEnumerate(g, g.u32(kPlatformHandle), 0, kContentEnumBuffer, kContentEnumBufferSize,
                           0, kPlatformOverlapped) == rex::kErrorIoPending;
}

// Both damaged outcomes have already closed the package; after kOpened or kFailed the caller still
// has to close it. `error` is left untouched for kWaiting and kDamagedAtOnce.
OpenOutcome PollPackageOpen(Guest g, uint32_t* error) {
  uint32_t r = xam::XGetOverlappedResult(g, kPlatformOverlapped, 0, 0);
  if (r == rex::kErrorIoIncomplete) return OpenOutcome::kWaiting;
  if (r == rex::kErrorContentDamaged) {
    g.set_u8(kContentDamaged, 1);
    xam::XCancelOverlapped(g, kPlatformOverlapped);
    ZeroOverlapped(g);
    xam::XamContentClose(g, kContentRootName, 0);
    return OpenOutcome::kDamagedAtOnce;
  }
  if (Pending(g)) return OpenOutcome::kWaiting;
  *error = xam::XGetOverlappedExtendedError(g, kPlatformOverlapped);
  // The low 16 bits carry the plain error code, as in 0x80070005, which masks to 5. Access denied
  // is compared as a whole value and is treated as damage too.
  if ((*error & 0xFFFF) == rex::kErrorContentDamaged || *error == rex::kExtendedAccessDenied) {
    g.set_u8(kContentDamaged, 1);
    ZeroOverlapped(g);
    xam::XamContentClose(g, kContentRootName, 0);
    return OpenOutcome::kDamaged;
  }
  return (*error & 0xFFFF) == 0 ? OpenOutcome::kOpened : OpenOutcome::kFailed;
}

namespace {

// Deletes the package at the found index, entering with `entered`: waits, reports the device gone
// (its id forgotten) or the delete failed, or that it is deleted.
enum class DeleteOutcome { kWaiting, kDeviceGone, kFailed, kDeleted };
// The record to delete is taken from the enumeration buffer, so kFoundIndex must refer to the
// batch still held there. kContentDeleting is 1 only while the delete is pending; both ways of
// finishing reset it.
DeleteOutcome StepFoundPackageDelete(Guest g, bool entered) {
  if (entered) {
    if (DeviceGone(g)) {
      g.set_u32(kStorageDeviceId, 0);
      return DeleteOutcome::kDeviceGone;
    }
    g.set_u8(kContentDeleting, 1);
    std::memset(g.host(kSaveContentDescriptor), 0, sizeof(ContentDescriptor));
    ZeroOverlapped(g);
    if (xam::XamContentDelete(g, User(g), EnumRecord(g.s32(kFoundIndex)), kPlatformOverlapped) ==
        rex::kErrorIoPending) {
      return DeleteOutcome::kWaiting;
    }
    g.set_u8(kContentDeleting, 0);
    return DeleteOutcome::kFailed;
  }
  if (Pending(g)) return DeleteOutcome::kWaiting;
  g.set_u8(kContentDeleting, 0);
  return xam::XGetOverlappedExtendedError(g, kPlatformOverlapped) == 0 ? DeleteOutcome::kDeleted
                                                                       : DeleteOutcome::kFailed;
}

}  // namespace

// A value is what the calling state must return at once, because the delete is still running or a
// prompt has been requested. An empty optional means the package is gone and the caller chooses
// the next state.
std::optional<uint32_t> StepDamagedDelete(Guest g, bool entered, const FlowStates& states) {
  switch (StepFoundPackageDelete(g, entered)) {
    case DeleteOutcome::kWaiting:
      return 1;
    case DeleteOutcome::kDeviceGone:
      Prompt(g, kTextDeviceGone, states.selectDevice, states.askNoDevice, states.prompt);
      return 1;
    case DeleteOutcome::kFailed:
      break;
    case DeleteOutcome::kDeleted:
      return std::nullopt;
  }
  Prompt(g, kTextDeviceGone, states.selectDevice, states.askNoDevice, states.prompt);
  return 0;
}

}  // namespace content

}  // namespace qf
