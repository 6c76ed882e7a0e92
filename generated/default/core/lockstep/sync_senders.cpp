/*
 * Sends this console's lockstep messages: profiles, greetings and recent input. Typed messages are
 * built in fixed guest buffers, copied to a fresh heap block and handed to the paced sender, which
 * spreads the traffic over the remote members with a cursor and pause counters kept in guest
 * memory. In play-order mode, input goes as one packet to the lead member and skips that pacing.
 * The retry sender also skips it and repeats at once for members not yet reached.
 */
#include "quillfang_pch.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/input/player_slots.h"
#include "core/lockstep/input_exchange_format.h"
#include "core/lockstep/lockstep.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/link_quality.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/system/platform_services.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kPacedPositions = 32;
constexpr uint32_t kLongHistoryFrames = 30;

using lockstep::IsLocal;
using lockstep::MemberCount;

// A typed message has room for four entries: members of this console past the fourth are left
// out of it (one log line).
bool HasEntryRoom(uint32_t k) {
  if (k < kMessageEntries) return true;
  REX_LOG_ONCE(rex::InputLog(), warn,
               "more than four members play on this console; a message carries the first four");
  return false;
}

void WriteHeader(Guest g, GuestAddr message, uint16_t type, uint16_t count) {
  auto& h = g.ref<SyncMessageHeader>(message);
  h.type = type;
  h.count = count;
  h.profiledMask = g.u16(kProfiledMask);
  h.greetedMask = g.u16(kGreetedMask);
}

// Sends a message paced to the remote members from a fresh copy of at most `size` bytes that
// `fill(copy)` writes, answering the bytes to send; a failure is counted.
template <class Fill>
uint32_t SendFreshCopy(Guest g, uint32_t size, uint32_t flag_choice, Fill&& fill) {
  GuestAddr copy = crt::OperatorNewArray(g, size);
  uint32_t sent = 0;
  if (copy) {
    // The length sent is what the fill answers, which may be less than the size allocated.
    sent = SendToRemoteMembersPaced(g, copy, fill(copy), kSyncMessageEvent, flag_choice);
    crt::OperatorDeleteArray(g, copy);
  }
  if (sent) return 1;
  // Counts a failed allocation as well as a failed send.
  g.set_u32(kSyncSendFailures, g.u32(kSyncSendFailures) + 1);
  return 0;
}

uint32_t SendTypedMessage(Guest g, GuestAddr message, uint32_t size, uint32_t flag_choice) {
  return SendFreshCopy(g, size, flag_choice, [&](GuestAddr copy) {
    std::memcpy(g.host(copy), g.host(message), size);
    return size;
  });
}

// Frames a type-0 message repeats: D + max(D, 6), or a longer history after a member wait gave
// up; never more than the frames recorded.
uint32_t FramesToCarry(Guest g) {
  uint32_t delay = g.u32(kInputDelayFrames);
  uint32_t floor = std::max(delay, 6u);
  if (g.u8(kMemberWaitTimedOut)) floor = std::max(floor, kLongHistoryFrames);
  // Delay 4 gives 4 + 6 = 10 frames, or 34 after a timeout, but only 7 while the local frame is 7.
  // This limit also keeps the first frame number in SendFramesMessage from going below zero.
  return std::min(delay + floor, g.u32(kLocalFrame));
}

uint32_t SendFramesMessage(Guest g) {
  uint32_t local = GetLocalSessionMemberCount(g);
  // HasEntryRoom is called here only for its log line.
  if (local > kMessageEntries) HasEntryRoom(local), local = kMessageEntries;
  uint32_t frames = std::min(FramesToCarry(g), kFramesEntryWords);
  uint32_t first = g.u32(kLocalFrame) - frames;
  WriteHeader(g, kFramesMessage, lockstep::kInputFrames, uint16_t(local & 0xFF));
  auto& message = g.ref<FramesMessage>(kFramesMessage);
  // The counts are set before the copy is made because FramesMessageSize reads them to size it.
  for (uint32_t e = 0; e < local; ++e) {
    message.entries[e].first = first;
    message.entries[e].frames = int32_t(frames);
  }
  std::array<std::array<uint8_t, lockstep::PackedStreamBound(kFramesEntryWords)>, kMessageEntries>
      packed;
  std::array<uint32_t, kMessageEntries> packed_size;
  // An entry that no local member fills keeps this huge size, so it is never taken for the smaller
  // packed form.
  packed_size.fill(0xFFFFFFFF);
  uint32_t k = 0;
  for (uint32_t i = 0, count = MemberCount(g); i < count && k < local; ++i) {
    if (!IsLocal(g, i)) continue;
    FramesEntry& entry = message.entries[k];
    entry.xuid = GetSessionMemberXuid(g, i);
    // Both forms are prepared, raw words here and the packed stream next; the copy takes the
    // shorter one.
    for (uint32_t j = 0; j < frames; ++j) entry.words[j] = lockstep::RingWord(g, first + j, i);
    packed_size[k] = lockstep::PackStream(
        packed[k].data(), frames, [&](uint32_t j) { return lockstep::RingWord(g, first + j, i); });
    ++k;
  }

  // The raw size is enough for the copy, since an entry is packed only when that makes it shorter.
  return SendFreshCopy(g, FramesMessageSize(g, kFramesMessage), 1, [&](GuestAddr copy) {
    constexpr uint32_t kEntryHeader = offsetof(FramesEntry, words);
    std::memcpy(g.host(copy), &message.header, sizeof(SyncMessageHeader));
    uint32_t at = sizeof(SyncMessageHeader);
    for (uint32_t e = 0; e < local; ++e) {
      const FramesEntry& entry = message.entries[e];
      // Ten frames take 40 raw bytes: a stream of 25 goes packed, one of 40 goes raw. Entries
      // follow each other without gaps, so later ones may start at any byte.
      if (packed_size[e] < 4 * frames) {
        // The entry's header with the count negated, then the packed stream (unaligned).
        FramesEntry head;
        head.xuid = entry.xuid;
        head.first = first;
        head.frames = -int32_t(frames);
        std::memcpy(g.host(copy + at), &head, kEntryHeader);
        std::memcpy(g.host(copy + at + kEntryHeader), packed[e].data(), packed_size[e]);
        at += kEntryHeader + packed_size[e];
      } else {
        std::memcpy(g.host(copy + at), &entry, kEntryHeader + 4 * frames);
        at += kEntryHeader + 4 * frames;
      }
    }
    return at;
  });
}

// The follower's packet to the lead member in play-order mode.
uint32_t SendFollowerPacket(Guest g, uint32_t after_stall) {
  // Answers 1 on every path, also when this console leads or no packet is due yet.
  uint32_t p = FindPlayOrderPosition(g);
  bool to_first = false;
  if (g.s8(kPlayOrderCursor) >= int32_t(kMembers) || p >= kMembers) {
    p = 0;
    // In this fallback the session service can have the packet go to the first member in the order
    // without the check for a local lead.
    to_first = SessionServiceSlot11IsOne(g) == 0;
  }
  uint8_t lead = g.u8(kPlayOrder + p);
  if (!to_first && IsLocal(g, lead)) return 1;  // this console leads

  uint32_t delay = g.u32(kInputDelayFrames);
  uint32_t target = g.u32(kLastSentFrame) + delay;
  // A packet is due once the local frame passes the last sent frame plus the delay: 20 and 4 wait
  // for frame 25, unless ResendLastWhenStale answers true.
  if (g.u32(kLocalFrame) <= target && !lockstep::ResendLastWhenStale(g, target)) return 1;
  // Twice the delay, but no more than the number of frames from 0 to the target: delay 4 and
  // target 24 give 8, target 5 gives 6.
  uint32_t frames = std::min<uint32_t>(uint16_t(2 * delay), target + 1);
  uint32_t locals = 0;
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    if (IsLocal(g, i)) locals |= 1u << i;
  }
  rex::GuestStackFrame buffer(g, kInputPacketMaxSize);
  uint32_t length = BuildInputPacket(g, buffer.addr(), target, frames, locals);
  SendGameData(g, int32_t(lead), buffer.addr(), length, uint8_t(after_stall), 1);
  g.set_u32(kLastSentFrame, target);
  g.set_u32(kSentDelayFrames, delay);
  return 1;
}

}  // namespace

uint32_t SendProfileMessage(Guest g) {
  // Counts local members, while i is the session index. The first picks the message entry and
  // player slot, the second the member tables, and the two differ as soon as a remote member comes
  // earlier.
  uint32_t k = 0;
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    if (!IsLocal(g, i) || !HasEntryRoom(k)) continue;
    ProfileEntry& entry = g.ref<ProfileMessage>(kProfileMessage).entries[k];
    entry.xuid = GetSessionMemberXuid(g, i);
    uint32_t pad = g.u32(kLocalPlayerSlots + 4 * k);
    for (uint32_t w = 0; w < kButtonConfigWords; ++w) {
      // A slot without a valid pad sends a configuration of zeros.
      uint32_t word = pad < kLocalPads ? g.u32(LocalButtonConfigAt(pad) + 4 * w) : 0;
      entry.config[w] = word;
      // Also stored locally, because the message goes to remote members only.
      g.set_u32(MemberButtonConfigAt(i) + 4 * w, word);
    }
    entry.language = GetLanguageIndex(g);
    g.set_u32(kMemberLanguage + 4 * i, GetLanguageIndex(g));
    ++k;
  }
  // Written after the loop, when the number of entries is known.
  WriteHeader(g, kProfileMessage, lockstep::kProfile, uint16_t(k));
  return SendTypedMessage(g, kProfileMessage, sizeof(SyncMessageHeader) + sizeof(ProfileEntry) * k,
                          0);
}

uint32_t SendGreetingMessage(Guest g) {
  uint32_t k = 0;
  for (uint32_t i = 0, count = MemberCount(g); i < count; ++i) {
    if (!IsLocal(g, i) || !HasEntryRoom(k)) continue;
    // The header's four 16-bit fields take 8 bytes, so the second id lies at offset 16.
    rex::StoreU64(g.base, kGreetingMessage + 8 + 8 * k, GetSessionMemberXuid(g, i));
    ++k;
  }
  WriteHeader(g, kGreetingMessage, lockstep::kGreeting, uint16_t(k));
  return SendTypedMessage(g, kGreetingMessage, 8 + 8 * k, 0);
}

uint32_t SendLocalInputFrames(Guest g, uint32_t after_stall) {
  // Only the play-order packet uses the stall argument.
  if (g.u32(kPlayOrderMode) == 1) return SendFollowerPacket(g, after_stall);
  return SendFramesMessage(g);
}

uint32_t SendToRemoteMembersPaced(Guest g, GuestAddr data, uint32_t size, uint32_t id,
                                  uint32_t flag_choice) {
  if (!g.u32(kSessionService)) return 0;
  uint32_t flags = flag_choice ? kSendFlagsOrdered : kSendFlagsPlain;
  // Every counter drops by one per call, so the intervals are measured in calls of this function,
  // whichever message is sent.
  for (uint32_t q = 0; q < kSendPauseCounterCount; ++q) {
    GuestAddr counter = kSendPauseCounters + 4 * q;
    int32_t left = int32_t(g.u32(counter)) - 1;
    g.set_u32(counter, uint32_t(std::max(left, 0)));
  }
  uint32_t interval = SendInterval(g.u32(kInputSendClass), g.u32(kInputSendSpacing));
  auto& table = g.ref<SessionMemberTable>(kSessionMemberTable);
  uint32_t remote = table.remoteMemberMask, budget = g.u32(kInputSendClass);
  uint32_t count = 0, mask = 0;
  // Goes round the positions once at most, from where the last call stopped. With a budget of 2,
  // remote members 1, 2 and 3 and the cursor at 0, this call serves 1 and 2 and the next begins at
  // 3, so no member is starved.
  for (uint32_t n = 0; n < kPacedPositions; ++n) {
    uint32_t q = g.u32(kSendCursor) % kPacedPositions;
    g.set_u32(kSendCursor, (q + 1) % kPacedPositions);
    GuestAddr counter = kSendPauseCounters + 4 * q;
    if ((remote >> q & 1) && int32_t(g.u32(counter)) <= 0 &&
        TableMemberSlot15IsOne(g, int32_t(q))) {
      ++count;
      mask |= 1u << q;
      g.set_u32(counter, interval);
      if (count >= budget) break;
    }
  }
  table.lastSendMask = mask;
  // Having no member due counts as success, so callers do not record a failure.
  if (mask == 0) return 1;
  // The send answers the members it reached: a mask of 0110 answered by 0010 leaves 0100 as
  // failed.
  uint32_t failed = mask & ~SendMessageToMembers(g, mask, data, size, flags, id);
  for (uint32_t q = 0; q < kPacedPositions; ++q) {
    if (failed >> q & 1) g.set_u32(kSendPauseCounters + 4 * q, 0);  // tried again next call
  }
  return failed == 0 ? 1 : 0;
}

uint32_t SendToRemoteMembersRetry(Guest g, GuestAddr data, uint32_t size, uint32_t id,
                                  uint32_t flags) {
  if (!g.u32(kSessionService)) return 0;
  // The result is the mask of members still not reached, so 0 means success here, unlike in the
  // paced sender. Without a session service it is also 0.
  uint32_t missing = BuildRemoteMemberMask(g);
  for (uint32_t attempt = 0; attempt < kSendRetryAttempts && missing; ++attempt) {
    // Members already reached drop out, so a further attempt does not send to them again.
    missing &= ~SendMessageToMembers(g, missing, data, size, flags, id);
  }
  return missing;
}

}  // namespace qf
