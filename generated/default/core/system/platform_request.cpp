/*
 * Moves the console request in progress forward once a frame and answers polls about it.
 * PlatformStep picks the machine from the request kind in guest memory, and the accessors read or
 * write single words of the same shared record.
 */
#include "quillfang_pch.h"

#include "core/shared/step_until_done.h"
#include "core/system/platform_request.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kResultNotFound = 1;

using Machine = uint32_t (*)(Guest);

// The callback reports done once the machine answers non-zero, its sign that it must wait for the
// next frame.
void RunRepeated(Guest g, Machine machine, const char* name) {
  StepUntilDone(rex::SystemLog(), name, [&] { return machine(g) != 0; });
}

}  // namespace

void PlatformStep(Guest g) {
  switch (g.u32(kPlatformRequestKind)) {
    case kRequestContentSave:
      RunRepeated(g, ContentSaveFlow, "ContentSaveFlow");
      break;
    case kRequestContentLoad:
      RunRepeated(g, ContentLoadFlow, "ContentLoadFlow");
      break;
    case kRequestContentDelete:
      // Called once, like the two leaderboard reads below, because it runs on by itself until it
      // must wait.
      DeleteContent(g);
      break;
    case kRequestSession:
      RunRepeated(g, SessionRequestMachine, "SessionRequestMachine");
      break;
    case kRequestLeaderboardRead:
      LeaderboardReadMachine(g);
      break;
    case kRequestFriendsLeaderboard:
      FriendsLeaderboardMachine(g);
      break;
    default:
      break;
  }
  // Runs for every kind, idle included, and after the machine, so a countdown set in this step is
  // already seen here.
  TimedCallbackSlot::Invoke(g, kPlatformCountdown);
}

uint32_t IsPlatformRequestPending(Guest g) {
  return g.u32(kPlatformRequestKind) != 0 ? 1 : 0;
}

uint32_t IsStorageDeviceSelected(Guest g) {
  return g.u32(kStorageDeviceId) != 0 ? 1 : 0;
}

void ForgetStorageDevice(Guest g) {
  g.set_u32(kStorageDeviceId, 0);
}

GuestAddr GetStorageDeviceName(Guest) {
  return kStorageDeviceName;
}

void SetStorageDeviceChosenFlag(Guest g, uint8_t chosen) {
  g.set_u8(kStorageDeviceChosen, chosen);
}

uint8_t GetStorageDeviceChosenFlag(Guest g) {
  return g.u8(kStorageDeviceChosen);
}

uint32_t IsPlatformResultOk(Guest g) {
  return g.u32(kPlatformResult) == 0 ? 1 : 0;
}

uint32_t IsPlatformResultNotFound(Guest g) {
  return g.u32(kPlatformResult) == kResultNotFound ? 1 : 0;
}

uint8_t IsSessionRequestRunning(Guest g) {
  return g.u8(kSessionRequestRunning);
}

uint8_t IsLeaderboardReadRunning(Guest g) {
  return g.u8(kLeaderboardReadRunning);
}

uint32_t IsLeaderboardReadNoMoreEntries(Guest g) {
  // Guest words are big-endian, so +2 is the low half. Both a plain 259 and 0x80070103 match,
  // since each ends in 0x0103.
  return g.u16(kPlatformLastCode + 2) == rex::kErrorNoMoreItems ? 1 : 0;
}

}  // namespace qf
