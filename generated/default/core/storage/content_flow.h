// What the content flows share: their state latch, the completion records they poll and the
// handle they hold. Main thread only.
#pragma once

#include <cstring>

#include "core/services/state_latch.h"
#include "core/storage/content_requests.h"
#include "core/system/platform_request.h"
#include "core/system/user_signin.h"
#include "platform/xobject.h"
#include "platform/xoverlapped.h"
#include "rex/ppc/sync.h"

namespace qf::content {

inline constexpr uint32_t kFilePending = 259;
inline constexpr GuestAddr kInvalidHandle = 0xFFFFFFFFu;
inline constexpr uint32_t kEnumerationFlags = 0x1000;
inline constexpr uint32_t kAccessDeniedError = 0x80070005u;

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
// The request's completion record is still pending (written by the platform's I/O thread).
inline bool Pending(Guest g) {
  return rex::ppc::LoadAcquireU32(g.base, kPlatformOverlapped) == xam::kIoPending;
}
inline bool FilePending(Guest g) {
  return rex::ppc::LoadAcquireU32(g.base, kFileOverlapped) == kFilePending;
}
inline void ZeroOverlapped(Guest g) {
  std::memset(g.host(kPlatformOverlapped), 0, sizeof(xam::XOverlapped));
}
inline void ZeroFileOverlapped(Guest g) {
  std::memset(g.host(kFileOverlapped), 0, 20);
}
inline void CloseRequestHandle(Guest g) {
  uint32_t h = g.u32(kPlatformHandle);
  if (h != kInvalidHandle) {
    xapi::CloseHandle(g, h);
    g.set_u32(kPlatformHandle, kInvalidHandle);
  }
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

}  // namespace qf::content
