// The one long-running console request of the game (saving, loading or deleting the saved game,
// reading leaderboards, posting statistics): its shared record in guest globals, the per-frame step
// that drives the machine of the running kind, and the accessors callers poll. Main thread only.
#pragma once

#include <cstdint>
#include <cstring>

#include "rex/ppc/guest.h"
#include "rex/ppc/sync.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kPlatformRequestKind = 0x829AAD00;  // u32, 0 idle, 1..6
inline constexpr GuestAddr kPlatformLatch = 0x829AAEC0;        // StateLatch
// The results a session request posts (a vector of 24-byte entries; start-up constructs it and
// the exit list frees it).
inline constexpr GuestAddr kSessionRequestList = 0x829AAECC;
inline constexpr GuestAddr kPlatformOverlapped = 0x829AAC94;  // 28-byte completion record
inline constexpr uint32_t kPlatformOverlappedSize = 28;
inline constexpr GuestAddr kFileOverlapped = 0x829AAC80;       // 20-byte file record
inline constexpr GuestAddr kPlatformResult = 0x829AAE8C;       // u32
inline constexpr GuestAddr kStorageDeviceId = 0x829AACE8;      // u32, 0 none
inline constexpr GuestAddr kStorageDeviceName = 0x829AACB0;    // 27 UTF-16 characters
inline constexpr GuestAddr kStorageDeviceChosen = 0x82911E9C;  // u8
inline constexpr GuestAddr kPlatformHandle = 0x829AA5F0;       // u32, -1 none
// A TimedCallbackSlot the session request machine sets and waits on.
inline constexpr GuestAddr kPlatformCountdown = 0x82911EA4;
inline constexpr GuestAddr kSessionRequestRunning = 0x829AAE4F;   // u8
inline constexpr GuestAddr kLeaderboardReadRunning = 0x829AAE68;  // u8
// The code of the last platform call of a session request or a statistics read; its low half
// tells "no more entries".
inline constexpr GuestAddr kPlatformLastCode = 0x829AAE9C;  // u32

enum PlatformRequestKind : uint32_t {
  kRequestNone = 0,
  kRequestContentSave = 1,
  kRequestContentLoad = 2,
  kRequestContentDelete = 3,
  kRequestSession = 4,
  kRequestLeaderboardRead = 5,
  kRequestFriendsLeaderboard = 6,
};

// The request's completion record is still pending (written by the platform's I/O thread, its
// status word last: read with acquire, the rest of the record is then complete).
inline bool PlatformOverlappedPending(Guest g) {
  return rex::ppc::LoadAcquireU32(g.base, kPlatformOverlapped) == 997;
}
// Cleared before every asynchronous call of a request.
inline void ZeroPlatformOverlapped(Guest g) {
  std::memset(g.host(kPlatformOverlapped), 0, kPlatformOverlappedSize);
}

// Once a frame: runs the machine of the running kind (the save, load and session machines again
// while they answer 0), then ticks the countdown.
void PlatformStep(Guest g);

uint32_t IsPlatformRequestPending(Guest g);
// Also called IsPlatformEventFlagSet (the platform-event word is the storage device's word).
uint32_t IsStorageDeviceSelected(Guest g);
// Also called ClearPlatformEventFlag.
void ForgetStorageDevice(Guest g);
GuestAddr GetStorageDeviceName(Guest g);
void SetStorageDeviceChosenFlag(Guest g, uint8_t chosen);
// The byte SetStorageDeviceChosenFlag writes: non-zero once a storage device was chosen.
uint8_t GetStorageDeviceChosenFlag(Guest g);
// Also called IsPlatformCounterWordZero.
uint32_t IsPlatformResultOk(Guest g);
uint32_t IsPlatformResultNotFound(Guest g);
uint8_t IsSessionRequestRunning(Guest g);
// Also called GetPlatformFlagByte.
uint8_t IsLeaderboardReadRunning(Guest g);
uint32_t IsLeaderboardReadNoMoreEntries(Guest g);

// The content machines (core/storage): the save and load flows advance one state a call and answer
// 0 to run again at once, 1 to wait for the next frame; the delete runs until it must wait.
uint32_t ContentSaveFlow(Guest g);
uint32_t ContentLoadFlow(Guest g);
void DeleteContent(Guest g);
// The online machines (session_request.cpp, leaderboards.cpp). The session machine answers 0 to
// run again at once and 1 to wait for the next frame; the two reads run until they must wait.
uint32_t SessionRequestMachine(Guest g);
void LeaderboardReadMachine(Guest g);
void FriendsLeaderboardMachine(Guest g);

}  // namespace qf
