/*
 * Starts and ends lockstep play. The start clears messages, member tables and frame counters,
 * applies the match settings, and only then fills the ring with opening frames, because the fill
 * depends on the delay and on cleared input words. The finish may send one last input packet in
 * play-order mode before it resets the membership. The member tables and counters are shared guest
 * memory, and a departure is recorded there under the sync mutex.
 */
#include "quillfang_pch.h"

#include <algorithm>

#include "core/input/input.h"
#include "core/input/player_slots.h"
#include "core/lockstep/lockstep.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/link_quality.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_string.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"

namespace qf {
namespace {

// The count is in 32-bit words, while GuestMemset takes bytes.
void Fill32(Guest g, GuestAddr at, uint32_t count, uint32_t value) {
  for (uint32_t i = 0; i < count; ++i) g.set_u32(at + 4 * i, value);
}

}  // namespace

void StartSynchronisedPlay(Guest g) {
  auto& latch = g.ref<StateLatch>(kSessionMembershipLatch);
  latch.pending = 1;
  latch.first = 1;
  lockstep::ClearMembershipCountdown(g);
  g.set_u8(kFrameGate, 1);

  ClearFramesMessage(g, kFramesMessage);
  PrepareProfileMessage(g, kProfileMessage);
  GuestMemset(g.base, kGreetingMessage, 0, kGreetingMessageSize);
  GuestMemset(g.base, kInputPacket, 0, kInputPacketSize);

  lockstep::ResetMemberTables(g);

  g.set_u32(kLocalFrame, 0);
  g.set_u32(kPlayFrame, 0);
  g.set_u8(kSyncFailedFlag, 0);
  g.set_u8(kMembershipEndFlag, 0);
  g.set_u32(kLastSentFrame, kEmptyRingFrame);
  // Takes the delay as it stands before the settings below replace it.
  g.set_u32(kSentDelayFrames, g.u32(kInputDelayFrames));
  GuestMemset(g.base, kSpareMemberBytes, 0, kMembers);
  Fill32(g, kSpareMemberWordsA, kMembers, 0);
  Fill32(g, kSpareMemberWordsB, kMembers, 0);
  // One fill clears everything from the timeout flag to 20 bytes past the start of the spare
  // words, so it depends on the address order of these globals.
  GuestMemset(g.base, kMemberWaitTimedOut, 0, kSpareSyncWords + 20 - kMemberWaitTimedOut);

  rex::GuestStackFrame frame(g, sizeof(MatchSettings));
  GuestAddr block = frame.addr();
  InitMatchSettings(g, block);
  g.set_u8(block, 0);
  SessionServiceGetIntProperty1F(g, block);  // a missing property leaves the block
  const auto settings = g.ref<MatchSettings>(block);

  // A delay below 1 becomes 1, which gives PrefillRing at least two frames to store.
  g.set_u32(kInputDelayFrames, uint32_t(std::clamp<int32_t>(settings.delay, 1, kMaxInputDelay)));
  SetInputSendClass(g, SendClassForSelector(g, block));
  bool mode_one = IsSessionModeOne(g) != 0;
  // Mode one sends without spacing and also rules out play-order mode below.
  SetInputSendSpacing(g, mode_one ? 0 : std::clamp<uint32_t>(settings.spacing, 1, kMaxSendSpacing));
  g.set_u32(kPlayOrderMode, !mode_one && settings.playOrder == kPlayOrderSelector ? 1 : 0);

  // Twelve bits start set and each present member's bit is cleared: three members leave 0x0FF8.
  uint16_t unanswered = 0x0FFF;
  for (uint32_t i = 0, count = lockstep::MemberCount(g); i < count; ++i) {
    unanswered = uint16_t(unanswered & ~(1u << i));
  }
  lockstep::SetAnswerMasks(g, unanswered);

  g.set_u8(kSyncReadyFlag, 0);
  g.set_u8(kInputExchangeActive, 1);
  // Cleared before the prefill, which copies these words into the ring.
  Fill32(g, kMemberInputWords, kMembers, 0);
  lockstep::PrefillRing(g);
}

uint32_t FinishSynchronisedPlay(Guest g) {
  uint32_t result = 1;
  if (g.u32(kPlayOrderMode) == 1 && g.ref<StateLatch>(kSessionMembershipLatch).current == 3) {
    uint32_t p = FindPlayOrderPosition(g);
    bool force = false;
    // With the cursor past the last slot or no position found, the first place in the order is
    // used, and the session service can make this console send even if that member is not local.
    if (g.s8(kPlayOrderCursor) >= int32_t(kMembers) || p >= kMembers) {
      p = 0;
      force = SessionServiceSlot11IsOne(g) == 1;
    }
    if (force || lockstep::IsLocal(g, g.u8(kPlayOrder + p))) {
      // The packet is built from the lowest next frame among the remote members that pass the slot
      // test: 40 and 37 give 37.
      uint32_t oldest = 0xFFFFFFFF;
      for (uint32_t i = 0, count = lockstep::MemberCount(g); i < count; ++i) {
        if (TableMemberSlot15IsOne(g, int32_t(i)) && !lockstep::IsLocal(g, i)) {
          oldest = std::min(oldest, g.u32(kMemberNextFrame + 4 * i));
        }
      }
      result = SendInputPacket(g, oldest, 0);
    }
  }
  // Comes last because the send above still needs the member list.
  ResetSessionMembership(g);
  return result;
}

void ClearFramesMessage(Guest g, GuestAddr message) {
  GuestMemset(g.base, message, 0, kFramesMessageSize);
}

void InitMatchSettings(Guest g, GuestAddr block) {
  g.ref<MatchSettings>(block) = {-1, 0, 0, 0};
}

void SetInputSendClass(Guest g, uint32_t n) {
  // Held to 1 through 12. The paced sender uses the class both as its budget of members per call
  // and to choose the interval.
  g.set_u32(kInputSendClass, n > 12 ? 12 : n == 0 ? 1 : n);
}

void SetInputSendSpacing(Guest g, uint32_t n) {
  g.set_u32(kInputSendSpacing, std::min(n, kMaxSendSpacing));
}

namespace lockstep {

void ClearMembershipCountdown(Guest g) {
  auto& countdown = g.ref<TimedCallbackSlot>(kMembershipCountdown);
  countdown.count = 0;
  countdown.total = 0;
  countdown.floor = 0;
}

void ResetMemberTables(Guest g) {
  // Every slot is reset, including those with no member at present.
  for (uint32_t i = 0; i < kMembers; ++i) {
    g.set_u16(kMemberCountdowns + 2 * i, kMemberCountdownStart);
    g.set_u8(kMemberLeftNoticeSent + i, 0);
    g.set_u32(kMemberNextFrame + 4 * i, 0);
    g.set_u32(kMemberWaitStart + 4 * i, 0);
    g.set_u32(kMemberLeftFrame + 4 * i, 0);
    g.set_u8(kMemberLeftFlags + i, 0);
  }
}

void PrefillRing(Guest g) {
  uint32_t delay = g.u32(kInputDelayFrames);
  uint32_t members = MemberCount(g);
  // Delay 3 stores frames 0 to 5 and moves the local frame on by 6. Storing begins at frame 0, so
  // the local frame must be 0 on entry, as StartSynchronisedPlay leaves it.
  for (uint32_t f = 0; f < 2 * delay; ++f) {
    for (uint32_t i = 0; i < members; ++i) StoreRingCell(g, f, i, g.u32(kMemberInputWords + 4 * i));
  }
  g.set_u32(kLocalFrame, g.u32(kLocalFrame) + 2 * delay);
}

void MarkMemberLeft(Guest g, uint32_t member) {
  uint32_t mutex = g.u32(kSyncMutex);
  xapi::WaitForSingleObject(g, mutex, xapi::kInfinite);
  // The first call fixes the frame at which the member left. A later call with a different next
  // frame, say 123 after 120, means the two disagree and raises the sync failure flag.
  if (g.u8(kMemberLeftFlags + member) == 0) {
    g.set_u32(kMemberLeftFrame + 4 * member, g.u32(kMemberNextFrame + 4 * member));
    g.set_u8(kMemberLeftFlags + member, 1);
  } else if (g.u32(kMemberLeftFrame + 4 * member) != g.u32(kMemberNextFrame + 4 * member)) {
    rex::ppc::StoreReleaseU8(g.base, kSyncFailedFlag, 1);
  }
  xapi::ReleaseMutex(g, mutex);
}

}  // namespace lockstep
}  // namespace qf
