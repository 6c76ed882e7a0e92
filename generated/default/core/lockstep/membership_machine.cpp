/*
 * Drives a match from handshake to play, one step per call while the session service is in its
 * playing state. A latch holds the state: idle, profile round, greeting round, then playing, and a
 * pending state takes effect at the start of the next step. Both rounds send their message and
 * poll the answer masks that the message handlers fill. In play, a step records local inputs,
 * sends them, waits for every member's word for the play frame and only then advances both frame
 * counters. If sending or waiting fails, the step stalls and the same frame is tried again.
 */
#include "quillfang_pch.h"

#include <algorithm>

#include "core/input/input.h"
#include "core/input/player_slots.h"
#include "core/lockstep/lockstep.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/shared/step_until_done.h"
#include "core/system/platform_services.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xmutex.h"
#include "platform/xapi/xobject.h"
#include "rex/logging.h"

namespace qf {
namespace {

using lockstep::IsLocal;
using lockstep::MemberCount;
using lockstep::SetMaskBit;

bool IsPresent(Guest g, uint32_t i) {
  return TableMemberSlot15IsOne(g, int32_t(i)) != 0;
}

void ClearMemberInputWords(Guest g) {
  for (uint32_t i = 0; i < kMembers; ++i) g.set_u32(kMemberInputWords + 4 * i, 0);
}

// The frame is not played this time; the same frame is tried again next time, and the inputs
// already recorded (and maybe sent) for it are kept.
void Stall(Guest g) {
  // The next PlayingStep depends on this zero twice: it becomes after_stall, and it makes
  // RecordLocalInputs leave the recorded cell alone.
  g.set_u8(kInputExchangeActive, 0);
  g.set_u8(kFrameGate, 0);
  g.set_u8(kFrameNotPlayed, 1);
}

void BeginHandshakeFrame(Guest g) {
  g.set_u8(kFrameNotPlayed, 1);
  g.set_u8(kLocalCountdownShown, 0);
  g.set_u16(kLocalCountdownMin, kMemberCountdownStart);
  ClearMemberInputWords(g);
}

bool HandshakeTimedOut(Guest g) {
  // The count keeps rising past 1875, so the flag is raised again on later steps and the round
  // returns before it sends anything.
  if (g.u32(kHandshakeFrameCount) < kHandshakeFrameLimit) return false;
  g.set_u8(kSyncFailedFlag, 1);
  return true;
}

void ResetMatchRecords(Guest g) {
  for (uint32_t cell = 0; cell < kSyncInputRingRows * kMembers; ++cell) {
    g.set_u32(kSyncInputRing + 8 * cell, 0);
    // A cell is recognised by its frame field, so a zero here would pass for a stored frame 0.
    g.set_u32(kSyncInputRing + 8 * cell + 4, kEmptyRingFrame);
  }
  lockstep::ResetMemberTables(g);
  g.set_u32(kLocalFrame, 0);
  g.set_u32(kPlayFrame, 0);
  ClearMemberInputWords(g);
  // Must follow the clearing above: it fills the first cells again and moves the local frame on
  // from 0.
  lockstep::PrefillRing(g);
}

void EnterNextState(Guest g) {
  auto& latch = g.ref<StateLatch>(kSessionMembershipLatch);
  // Only the pending state changes. The commit in the next SessionMembershipStep makes it current,
  // which is also when that round sees entered as true.
  latch.pending = int16_t(latch.current + 1);
}

uint32_t ProfileRound(Guest g, bool entered) {
  if (entered) {
    g.set_u32(kHandshakeFrameCount, 0);
    g.set_u8(kSyncReadyFlag, 0);
    lockstep::SetAnswerMasks(g, 0);
    lockstep::ClearMembershipCountdown(g);
  }
  BeginHandshakeFrame(g);
  // The count runs only once the scene waiting for the session has marked the local members.
  if (AreLocalMembersProfiled(g)) {
    g.set_u32(kHandshakeFrameCount, g.u32(kHandshakeFrameCount) + 1);
    if (HandshakeTimedOut(g)) return 1;
  }
  // The masks are looked at only once the message has gone out, so a failed send keeps the round
  // going even if everyone has answered.
  if (!SendProfileMessage(g) || !AreAllMembersProfiled(g)) return 1;
  // GreetingRound does not clear the masks on entry, so the local bits set here, and greetings
  // that arrived early, still count there.
  MarkLocalMembersGreeted(g);
  // Done before the first greeting leaves this console. Peers wait for that greeting, so the
  // inputs they send once they play are not wiped.
  ResetMatchRecords(g);
  EnterNextState(g);
  return 1;
}

uint32_t GreetingRound(Guest g, bool entered) {
  if (entered) {
    lockstep::ClearMembershipCountdown(g);
    // The entering step counts as 1, so the 1875th step of the round is the one that fails.
    g.set_u32(kHandshakeFrameCount, 1);
  } else {
    g.set_u32(kHandshakeFrameCount, g.u32(kHandshakeFrameCount) + 1);
  }
  BeginHandshakeFrame(g);
  if (HandshakeTimedOut(g)) return 1;
  if (!SendGreetingMessage(g) || !AreAllMembersGreeted(g)) return 1;
  g.set_u8(kSyncReadyFlag, 1);
  g.set_u8(kInputExchangeActive, 1);
  // Zero means no wait is running, so WaitMemberInput takes a new start time for each member.
  for (uint32_t i = 0; i < kMembers; ++i) g.set_u32(kMemberWaitStart + 4 * i, 0);
  EnterNextState(g);
  return 1;
}

// A member holding the hold word for the whole countdown is let go: a local one tells the service
// and ends the membership; from then on the member plays with no buttons.
void StepCountdowns(Guest g) {
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    GuestAddr countdown = kMemberCountdowns + 2 * i;
    int16_t h = int16_t(g.u16(countdown));
    // Zero is final: the countdown is not refilled, and the line at the end of the loop clears the
    // member's word on each played frame.
    if (h == 0) {
    } else if (g.u32(kMemberInputWords + 4 * i) == kHoldWord && g.u8(kFrameGate) &&
               g.u8(kInputExchangeActive)) {
      h = int16_t(h - 1);
      g.set_u16(countdown, uint16_t(h));
      if (h == 0 && IsLocal(g, i)) {
        SessionServiceCallSlot5Locked(g);
        g.set_u8(kMembershipEndFlag, 1);
      } else if (h != 0 && IsLocal(g, i)) {
        // The lowest count among the local members is kept, so of two counts 40 and 25 the value
        // is 25.
        g.set_u16(kLocalCountdownMin, uint16_t(std::min<int32_t>(g.u16(kLocalCountdownMin), h)));
        g.set_u8(kLocalCountdownShown, 1);
      }
    } else {
      // Any other word refills the countdown, so the hold must be unbroken over played frames.
      g.set_u16(countdown, kMemberCountdownStart);
    }
    if (g.u16(countdown) == 0) g.set_u32(kMemberInputWords + 4 * i, 0);
  }
}

uint32_t PlayingStep(Guest g) {
  // Must be read before RecordLocalInputs, which sets the flag back to 1.
  uint32_t after_stall = g.u8(kInputExchangeActive) == 0 ? 1 : 0;
  // Recording comes before the waiting loop, because that loop overwrites the input-word table it
  // reads from.
  RecordLocalInputs(g);
  SendOrderedInputPacket(g, 0);
  if (!SendLocalInputFrames(g, after_stall)) {
    Stall(g);
    return 1;
  }
  SessionServicePump(g);
  g.set_u8(kLocalCountdownShown, 0);
  g.set_u16(kLocalCountdownMin, kMemberCountdownStart);
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    // One missing member stalls the whole frame. Words already fetched for earlier members are
    // simply fetched again on the retry.
    if (!WaitMemberInput(g, i, kMemberInputWords + 4 * i)) {
      Stall(g);
      g.set_u32(kFrameWaitStatus, 3);
      return 1;
    }
  }
  StepCountdowns(g);
  g.set_u8(kMemberWaitTimedOut, 0);
  // Both counters move together and only on a played frame, so the lead of the local frame over
  // the play frame stays as PrefillRing set it.
  g.set_u32(kLocalFrame, g.u32(kLocalFrame) + 1);
  g.set_u32(kPlayFrame, g.u32(kPlayFrame) + 1);
  return 1;
}

// A member gone from the session: noted, told once to every remote member, and let go.
void NoteMemberLeft(Guest g, uint32_t i) {
  lockstep::MarkMemberLeft(g, i);
  // The flag is set only when the send answers 0, so otherwise the next call for this member tries
  // again.
  if (g.u8(kMemberLeftNoticeSent + i) == 0) {
    g.set_u32(kMemberLeftNotice, i);
    g.set_u32(kMemberLeftNotice + 4, g.u32(kMemberNextFrame + 4 * i));
    if (SendToRemoteMembersRetry(g, kMemberLeftNotice, 8, kMemberLeftEvent, kNoticeSendFlags) ==
        0) {
      g.set_u8(kMemberLeftNoticeSent + i, 1);
    }
  }
  // Puts the member in the final state of StepCountdowns, which gives it no buttons from here on.
  g.set_u16(kMemberCountdowns + 2 * i, 0);
}

}  // namespace

void RunSessionMembership(Guest g) {
  g.set_u8(kFrameGate, 1);
  int32_t state = SessionServiceGetState(g);
  bool changed = uint32_t(state) != g.u32(kLastServiceState);
  g.set_u32(kLastServiceState, uint32_t(state));
  if (state != kSessionStatePlaying) return;
  // A service that left the playing state and came back ends a running match.
  if (changed && g.ref<StateLatch>(kSessionMembershipLatch).current == 3) {
    StateLatchInit(g, kSessionMembershipLatch, 0);
  }
  // Every state answers 1, so one call takes one step and a newly entered state first runs on the
  // next call.
  StepUntilDone(rex::SessionLog(), "the session membership machine",
                [&] { return SessionMembershipStep(g) != 0; });
  TimedCallbackSlot::Invoke(g, kMembershipCountdown);
}

uint32_t SessionMembershipStep(Guest g) {
  StateLatchCommit(g, kSessionMembershipLatch);
  const auto& latch = g.ref<StateLatch>(kSessionMembershipLatch);
  bool entered = latch.changed == 1;
  switch (uint32_t(int32_t(latch.current))) {
    case 0:
      lockstep::SetAnswerMasks(g, 0);
      return 1;
    case 1:
      return ProfileRound(g, entered);
    case 2:
      return GreetingRound(g, entered);
    case 3:
      return PlayingStep(g);
    default:
      return 1;
  }
}

void RecordLocalInputs(Guest g) {
  // After a stall the local frame is unchanged and its cell may already have been sent. Storing a
  // new word could make consoles play different inputs for one frame.
  if (g.u8(kInputExchangeActive) == 0) {
    g.set_u8(kInputExchangeActive, 1);
    return;
  }
  uint32_t frame = g.u32(kLocalFrame), k = 0;
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    if (!IsLocal(g, i)) continue;
    // A fifth local member has no controller slot, and a slot beyond the table no word: both play
    // with no buttons.
    uint32_t slot = k < kLocalPads ? g.u32(kLocalPlayerSlots + 4 * k) : kMembers;
    ++k;
    uint32_t word = slot < kMembers ? g.u32(kMemberInputWords + 4 * slot) : 0;
    lockstep::StoreRingCell(g, frame, i, word);
  }
}

uint32_t AreLocalMembersProfiled(Guest g) {
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    if (!IsLocal(g, i)) continue;
    if (!lockstep::MaskHas(g, kAckAMask, i) || !lockstep::MaskHas(g, kProfiledMask, i)) return 0;
  }
  return 1;
}

namespace {
// An absent member counts as answered.
uint32_t AllMembersAnswered(Guest g, GuestAddr a, GuestAddr b) {
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    // Setting the bits of an absent member lets the round finish without an answer that will not
    // come.
    if (!IsPresent(g, i)) {
      SetMaskBit(g, a, i);
      SetMaskBit(g, b, i);
    }
    if (!lockstep::MaskHas(g, a, i) || !lockstep::MaskHas(g, b, i)) return 0;
  }
  return 1;
}
}  // namespace

uint32_t AreAllMembersProfiled(Guest g) {
  return AllMembersAnswered(g, kAckAMask, kProfiledMask);
}

void MarkLocalMembersGreeted(Guest g) {
  MarkLocalMembers(g, kAckBMask, kGreetedMask);
}

uint32_t AreAllMembersGreeted(Guest g) {
  return AllMembersAnswered(g, kAckBMask, kGreetedMask);
}

uint32_t SendOrderedInputPacket(Guest g, uint32_t option) {
  if (g.u32(kPlayOrderMode) != 1) return 0;
  uint32_t p = FindPlayOrderPosition(g);
  bool host_lead = false;
  // With no usable position in the play order, the service's answer decides whether this console
  // leads. Otherwise the console owning the member at position p sends.
  if (g.s8(kPlayOrderCursor) >= int32_t(kMembers) || p >= kMembers) {
    host_lead = SessionServiceSlot11IsOne(g) != 0;
    p = 0;
  }
  if (!host_lead && !IsLocal(g, g.u8(kPlayOrder + p))) return 0;

  uint32_t delay = g.u32(kInputDelayFrames);
  // With last sent frame 10 and delay 3 the next packet is due at frame 13.
  uint32_t target = g.u32(kLastSentFrame) + delay;
  bool ready = true;
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    if (!IsPresent(g, i)) continue;
    if (IsLocal(g, i)) {
      if (!lockstep::RingCellHolds(g, target, i)) ready = false;
    } else if (g.u32(kMemberNextFrame + 4 * i) < target && target >= 2 * delay) {
      ready = false;
      break;
    }
  }
  // With a sent delay of 3, three unready calls count down to 0 and the fourth repeats the last
  // packet. Sending it reloads the count.
  if (!ready) ready = lockstep::ResendLastWhenStale(g, target);
  return ready ? SendInputPacket(g, target, option) : 0;
}

uint32_t WaitMemberInput(Guest g, uint32_t i, GuestAddr out) {
  uint32_t start = TickCount(g);
  GuestAddr wait_start = kMemberWaitStart + 4 * i;
  // Kept across calls until the input is settled. The start variable measures only this call's
  // slice, while this one measures the whole wait over many stalled frames.
  if (g.u32(wait_start) == 0) g.set_u32(wait_start, start);
  uint32_t frame = g.u32(kPlayFrame);
  bool arrived = false, give_up = false;
  while (!(arrived = lockstep::RingCellHolds(g, frame, i))) {
    SessionServicePump(g);
    // Waiting makes sense only while the service is in that state, the member is present and there
    // are members on other consoles. Otherwise the loop ends and the frame is settled below.
    if (SessionServiceIsState6(g) && IsPresent(g, i) &&
        GetSessionMemberCount(g) > GetLocalSessionMemberCount(g)) {
      // A slice ends after 48 ms so that the main thread is not held for the whole wait, which may
      // last 5000 ms.
      if (TickCount(g) - start >= kMemberWaitSliceMs) {
        SessionServiceCallSlot33(g);
        give_up = true;
        break;
      }
      continue;
    }
    break;
  }
  if (give_up) {
    if (TickCount(g) - g.u32(wait_start) > kMemberWaitLimitMs) {
      g.set_u32(RingCell(frame, i), 0);
      g.set_u8(kSyncFailedFlag, 1);
      g.set_u32(out, 0);
    }
    g.set_u8(kMemberWaitTimedOut, 1);
    return 0;
  }
  if (!arrived) {
    bool played = false;
    if (!IsPresent(g, i)) {
      NoteMemberLeft(g, i);
      // The departed member may still have input for this frame. Its word is then kept and not
      // zeroed.
      played = IsMemberFrameAvailable(g, i) == 1;
    }
    // A member whose input cannot come plays with no buttons.
    if (!played) g.set_u32(RingCell(frame, i), 0);
  }
  g.set_u32(out, g.u32(RingCell(frame, i)));
  // The wait is over, so the member's next late frame gets the full limit again.
  g.set_u32(wait_start, 0);
  return 1;
}

}  // namespace qf
