// The session layer's life: its records put in their idle state once at start-up, the network
// session library started with the session worker and the QoS worker when online or system-link
// play begins, and everything stopped again when it ends.
//
// Threads: start-up, start and shutdown run on the main thread. The workers read the started byte,
// their run flags and the service word; the main thread changes them only while no worker runs or
// (the run flags) with a release store that the workers read with acquire. Stopping a worker waits
// for its thread to end before the service is released.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "rex/ppc/sync.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

inline constexpr GuestAddr kSessionLayerStarted = 0x829A1910;        // u8
inline constexpr GuestAddr kSessionWorkerRunFlag = 0x829A1911;       // u8
inline constexpr GuestAddr kHandOffMutex = 0x829A1918;               // mutex handle
inline constexpr GuestAddr kSessionWorkerThreadHandle = 0x829A191C;  // u32
inline constexpr GuestAddr kSessionAudioEngine = 0x829A08F4;         // engine object, 0 = none
inline constexpr GuestAddr kSessionMasteringVoice = 0x829A08F0;      // voice object, 0 = none
inline constexpr GuestAddr kSessionSpareBlock = 0x829A0888;          // 84 bytes, only cleared
inline constexpr uint32_t kSessionSpareBlockSize = 84;
// The pad whose user accepted the last invite, -1 when none.
inline constexpr GuestAddr kInvitePad = 0x82911E4C;  // s32
// The online start-up's parameter record (game data).
inline constexpr GuestAddr kOnlineStartupRecord = 0x82942FB4;

// Hardware threads of the two workers.
inline constexpr uint32_t kSessionWorkerProcessor = 4, kQosWorkerProcessor = 3;
// The second audio engine's processor value (hardware thread 4).
inline constexpr uint32_t kSessionAudioProcessor = 0x10;
inline constexpr uint32_t kSessionModeDefault = 2;
inline constexpr uint32_t kSessionSearchLimitDefault = 20;

// Once at start-up, before any other routine of the layer.
QF_ROUTINE(0x82433170, void, SessionLayerInit);
// 1 when the layer runs for `user_index` (0..3); `users_word` the users' mask to create with, 0 to
// collect it. 0 on failure (the invite pad becomes -1).
QF_ROUTINE(0x824338E8, uint32_t, StartSessionLayer, uint32_t user_index, uint32_t users_word);
// Stops both workers and releases the service when the layer runs; always resets the
// synchronised-input membership. Safe while idle.
QF_ROUTINE(0x8242FA38, void, ShutdownOnlineSession);
void StopSessionWorker(Guest g);
void StopQosWorker(Guest g);
void ClearMembershipEndFlag(Guest g);
// Appends `routine` to the notification routines unless it is there already.
void AddNotificationListener(Guest g, GuestAddr routine);
// Every member record back to its free values.
void ResetMemberRecords(Guest g);

// The layer's run flags and started byte, as the workers read them (acquire) and the main thread
// writes them (release).
inline bool SessionLayerRunning(Guest g) {
  return rex::ppc::LoadAcquireU8(g.base, kSessionLayerStarted) != 0;
}

}  // namespace qf
