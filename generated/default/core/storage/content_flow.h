// What the content flows share: their state latch, the completion records they poll and the
// handle they hold. Main thread only.
#pragma once

#include <cstring>
#include <optional>

#include "core/storage/content_requests.h"
#include "core/system/platform_request.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "platform/xapi/xfile.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/sync.h"
#include "rex/xstatus.h"

namespace qf::content {

using xapi::kInvalidHandleValue;
inline constexpr uint32_t kEnumerationFlags = 0x1000;

inline StateLatch& Latch(Guest g) {
  return g.ref<StateLatch>(kPlatformLatch);
}
inline void Request(Guest g, int16_t state) {
  Latch(g).pending = state;
}
// Enter the current state again on the next call.
inline void Reenter(Guest g) {
  Latch(g).first = 1;
}
// The user of every user-bound call.
inline uint32_t User(Guest g) {
  return uint32_t(GetActivePadWord(g));
}
inline bool Pending(Guest g) {
  return PlatformOverlappedPending(g);
}
inline bool FilePending(Guest g) {
  return rex::ppc::LoadAcquireU32(g.base, kFileOverlapped) == rex::kStatusPending;
}
inline void ZeroOverlapped(Guest g) {
  ZeroPlatformOverlapped(g);
}
inline void ZeroFileOverlapped(Guest g) {
  std::memset(g.host(kFileOverlapped), 0, sizeof(xapi::Overlapped));
}
inline void CloseRequestHandle(Guest g) {
  uint32_t h = g.u32(kPlatformHandle);
  if (h != kInvalidHandleValue) {
    xapi::CloseHandle(g, h);
    g.set_u32(kPlatformHandle, kInvalidHandleValue);
  }
}
// The chosen device has gone (1167).
inline bool DeviceGone(Guest g) {
  return xam::XamContentGetDeviceState(g, g.u32(kStorageDeviceId), 0) ==
         rex::kErrorDeviceNotConnected;
}
inline GuestAddr EnumRecord(int32_t index) {
  return kContentEnumBuffer + uint32_t(index) * uint32_t(sizeof(ContentDescriptor));
}
// Asks the player: message `message`, then `first` for the first button, `other` otherwise.
inline void Prompt(Guest g, int32_t message, int16_t first, int16_t other, int16_t prompt_state) {
  g.set_u32(kContentPrompt, uint32_t(message));
  g.set_u32(kContentPromptOther, uint32_t(other));
  g.set_u32(kContentPromptFirst, uint32_t(first));
  Request(g, prompt_state);
}

// Marks whether the last save request's bytes are in place on the device: not from the request's
// start until its file is closed into place.
void MarkSaveWritten(Guest g, bool written);

// The listing holds `count` packages (kEnumeratedCount) and not the one looked for: when the batch
// was full, the next one is asked for on the same enumeration and true answered (the caller waits
// for it in its listing state), so that the package is found however many others come before it.
bool ListFurther(Guest g, uint32_t count);
// Polls the opening of the found package (flags 3) in the request's completion record. A damaged
// package (or one the platform refuses access to) sets the damaged byte and is closed without a
// completion record; an open package is left open for the caller.
enum class OpenOutcome {
  kWaiting,
  kDamagedAtOnce,  // the open itself answered 1392
  kDamaged,        // completed with a damaged or access-denied error
  kOpened,         // completed with no error in the low 16 bits of `error`
  kFailed,         // completed with another error (in `error`)
};
OpenOutcome PollPackageOpen(Guest g, uint32_t* error);

// The states of a flow that the steps both flows share lead to.
struct FlowStates {
  int16_t selectDevice;
  int16_t askNoDevice;
  int16_t prompt;
};

// Deletes the damaged package at the found index, entering with `entered`. Answers the step's
// answer while the delete runs, or once it has asked about the device (message 9: the device has
// gone, its id forgotten, or the delete failed); nothing once the package is deleted.
std::optional<uint32_t> StepDamagedDelete(Guest g, bool entered, const FlowStates& states);

}  // namespace qf::content
