// The one long-running console request of the game (saving, loading or deleting the saved game,
// reading leaderboards, posting statistics): its shared record in guest globals, the per-frame step
// that drives the machine of the running kind, and the accessors callers poll. Main thread only.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kPlatformRequestKind = 0x829AAD00;  // u32, 0 idle, 1..6
inline constexpr GuestAddr kPlatformLatch = 0x829AAEC0;        // StateLatch
inline constexpr GuestAddr kContentVector = 0x829AAECC;       // GuestVector of the content routines
inline constexpr GuestAddr kPlatformOverlapped = 0x829AAC94;  // 28-byte completion record
inline constexpr GuestAddr kFileOverlapped = 0x829AAC80;      // 20-byte file record
inline constexpr GuestAddr kPlatformResult = 0x829AAE8C;      // u32
inline constexpr GuestAddr kStorageDeviceId = 0x829AACE8;     // u32, 0 none
inline constexpr GuestAddr kStorageDeviceName = 0x829AACB0;   // 27 UTF-16 characters
inline constexpr GuestAddr kStorageDeviceChosen = 0x82911E9C;  // u8
inline constexpr GuestAddr kPlatformHandle = 0x829AA5F0;       // u32, -1 none
// A TimedCallbackSlot the session request machine sets and waits on.
inline constexpr GuestAddr kPlatformCountdown = 0x82911EA4;
inline constexpr GuestAddr kSessionRequestRunning = 0x829AAE4F;   // u8
inline constexpr GuestAddr kLeaderboardReadRunning = 0x829AAE68;  // u8
inline constexpr GuestAddr kLastStatsError = 0x829AAE9C;          // u32; its low half is read

enum PlatformRequestKind : uint32_t {
  kRequestNone = 0,
  kRequestContentSave = 1,
  kRequestContentLoad = 2,
  kRequestContentDelete = 3,
  kRequestSession = 4,
  kRequestLeaderboardRead = 5,
  kRequestFriendsLeaderboard = 6,
};

// Once a frame: runs the machine of the running kind (the save, load and session machines again
// while they answer 0), then ticks the countdown.
void PlatformStep(Guest g);

uint32_t IsPlatformRequestPending(Guest g);
uint32_t IsStorageDeviceSelected(Guest g);
void ForgetStorageDevice(Guest g);
GuestAddr GetStorageDeviceName(Guest g);
void SetStorageDeviceChosenFlag(Guest g, uint8_t chosen);
uint32_t IsPlatformResultOk(Guest g);
uint32_t IsPlatformResultNotFound(Guest g);
uint8_t IsSessionRequestRunning(Guest g);
uint8_t IsLeaderboardReadRunning(Guest g);
uint32_t IsLeaderboardReadNoMoreEntries(Guest g);

// The content machines (core/storage): the save and load flows advance one state a call and answer
// 0 to run again at once, 1 to wait for the next frame; the delete runs until it must wait.
uint32_t ContentSaveFlow(Guest g);
uint32_t ContentLoadFlow(Guest g);
void DeleteContent(Guest g);
// The online machines, built with the online front-end layer. Until then each logs once and
// answers 1 (waiting for the next frame), so that PlatformStep never spins on them.
uint32_t SessionRequestMachine(Guest g);
uint32_t LeaderboardReadMachine(Guest g);
uint32_t FriendsLeaderboardMachine(Guest g);

}  // namespace qf
