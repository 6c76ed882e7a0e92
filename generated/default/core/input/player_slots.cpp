/*
 * Reads and writes the session, play-order and controller tables in guest memory; no state is kept
 * on the host side. Local members are numbered by their rank among the local ones, and that rank
 * indexes the player slots SetSlotUserWord fills and GetLocalPlayerUserWord reads. The play order
 * is a table plus a signed cursor byte, which FindPlayOrderPosition moves forward past members who
 * are not in the session.
 */
#include "quillfang_pch.h"

#include <algorithm>

#include "core/input/input_globals.h"
#include "core/input/player_slots.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/member_table.h"
#include "core/timing/state_latch.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {

uint8_t IsFrameGateOpen(Guest g) {
  return g.u8(kFrameGate);
}
uint8_t IsSyncFailed(Guest g) {
  return g.u8(kSyncFailedFlag);
}
uint8_t IsSyncReady(Guest g) {
  return g.u8(kSyncReadyFlag);
}
uint8_t GetMembershipEndFlag(Guest g) {
  return g.u8(kMembershipEndFlag);
}

// Does not touch the failure flag, which ResetSessionMembershipAndResume clears; that one in turn
// leaves the answer masks and the ready flag alone.
void ResetSessionMembership(Guest g) {
  StateLatchInit(g, kSessionMembershipLatch, 0);
  lockstep::SetAnswerMasks(g, 0);
  g.set_u8(kSyncReadyFlag, 0);
}

void ResetSessionMembershipAndResume(Guest g) {
  g.set_u8(kSyncFailedFlag, 0);
  StateLatchInit(g, kSessionMembershipLatch, 0);
}

void SetInputDelayDefault(Guest g, int32_t frames) {
  // Clamped while still signed, so -5 becomes 1 and does not wrap to a huge delay.
  g.set_u32(kInputDelayDefault, uint32_t(std::clamp(frames, 1, 36)));
}

uint32_t IsMemberFrameAvailable(Guest g, uint32_t member) {
  // A local member is available whatever its frame counter says, so this test comes before the
  // table is read.
  if (IsUserBitSetInLocalMask(g, member)) return 1;
  if (member >= kMembers) return 0;
  return g.u32(kMemberNextFrame + 4 * member) >= g.u32(kPlayFrame) ? 1 : 0;
}

void MarkLocalMembersAnswered(Guest g) {
  MarkLocalMembers(g, kAckAMask, kProfiledMask);
}

void MarkLocalMembers(Guest g, GuestAddr a, GuestAddr b) {
  for (uint32_t i = 0, count = GetSessionMemberCount(g); i < count; ++i) {
    if (!IsUserBitSetInLocalMask(g, i)) continue;
    lockstep::SetMaskBit(g, a, i);
    lockstep::SetMaskBit(g, b, i);
  }
}

uint32_t MemberLanguagesDiffer(Guest g) {
  // The count is at most the table's twelve; a larger word never reads past the language table.
  uint32_t count = std::min(GetSessionMemberCount(g), kMembers);
  uint32_t first = g.u32(kMemberLanguage);
  // Starting at 1 means a count of 0 or 1 compares nothing and returns 0.
  for (uint32_t i = 1; i < count; ++i) {
    if (g.u32(kMemberLanguage + 4 * i) != first) return 1;
  }
  return 0;
}

void SetSlotUserWord(Guest g, uint32_t slot, uint32_t k) {
  if (k >= kLocalPads) {
    REX_LOG_ONCE(rex::InputLog(), warn, "local player {} is beyond the four controllers; ignored",
                 k);
    return;
  }
  g.set_u32(kLocalPlayerSlots + 4 * k, slot);
}

uint32_t GetLocalPlayerUserWord(Guest g, uint32_t user) {
  uint32_t local = 0;
  for (uint32_t i = 0, count = GetSessionMemberCount(g); i < count; ++i) {
    bool is_local = IsUserBitSetInLocalMask(g, i);
    // Tested before the rank is raised, so `local` counts just the local members below `user`.
    if (i == user) {
      return is_local && local < kLocalPads ? g.u32(kLocalPlayerSlots + 4 * local) : 0xFFFFFFFF;
    }
    if (is_local) ++local;
  }
  return 0xFFFFFFFF;
}

void ResetPlayOrder(Guest g) {
  for (uint32_t i = 0; i < kMembers; ++i) g.set_u8(kPlayOrder + i, uint8_t(i));
  // 0xFF reads back as -1 through the signed load, and both readers of the cursor turn that into
  // position 0.
  g.set_u8(kPlayOrderCursor, 0xFF);
}

uint32_t SetPlayOrder(Guest g, GuestAddr order, int32_t count) {
  if (count < 1 || count > int32_t(kMembers)) {
    ResetPlayOrder(g);
    return 0;
  }
  // Writes the first `count` entries only: with 3, positions 3 to 11 keep their former values.
  for (int32_t i = 0; i < count; ++i) g.set_u8(kPlayOrder + i, g.u8(order + i));
  g.set_u8(kPlayOrderCursor, 0);
  return 1;
}

uint8_t GetPlayOrderEntry(Guest g, int32_t position) {
  if (position == -1) position = g.s8(kPlayOrderCursor);
  // Checked after the cursor is substituted, so an out-of-range cursor also falls back to position
  // 0.
  if (position < 0 || position >= int32_t(kMembers)) position = 0;
  return g.u8(kPlayOrder + position);
}

uint32_t FindPlayOrderPosition(Guest g) {
  if (g.u32(kPlayOrderMode) != 1) return 0;
  int32_t cursor = std::max<int32_t>(g.s8(kPlayOrderCursor), 0);
  // A cursor past the table has no entry to test: it stays where it is.
  if (cursor >= int32_t(kMembers)) return uint32_t(cursor);
  // When the current entry matches, the cursor is not written, so one still at -1 stays there
  // although 0 is returned.
  if (TableMemberSlot15IsOne(g, g.u8(kPlayOrder + cursor))) return uint32_t(cursor);
  // The search does not wrap: from cursor 4 with the next present member at 6, the cursor becomes
  // 6 and entries 0 to 3 are not revisited. When none is found the cursor stays put.
  for (int32_t q = cursor + 1; q < int32_t(kMembers); ++q) {
    if (TableMemberSlot15IsOne(g, g.u8(kPlayOrder + q))) {
      g.set_u8(kPlayOrderCursor, uint8_t(q));
      return uint32_t(q);
    }
  }
  return kMembers;
}

void SetPadOutputFlag(Guest g, uint32_t pad, uint8_t flag) {
  if (pad >= kLocalPads) return;
  g.ref<PadVibrationRecord>(PadVibrationRecordAt(pad)).enabled = flag;
}

void SetPadButtonWord(Guest g, uint32_t pad, uint32_t index, uint32_t value) {
  // The pad is checked first, so a bad pad is ignored silently even when the index is bad too.
  if (pad >= kLocalPads) return;
  if (index >= kButtonConfigWords) {
    REX_LOG_ONCE(rex::InputLog(), warn,
                 "button word {} of a controller's configuration does not exist; ignored", index);
    return;
  }
  g.set_u32(LocalButtonConfigAt(pad) + 4 * index, value);
}

void ResetPadOutputLevels(Guest g) {
  // The level is copied as a raw word and `enabled` is left alone, so a port's on or off setting
  // survives the reset.
  uint32_t level = g.u32(addr::kCoordLow);
  for (uint32_t pad = 0; pad < kLocalPads; ++pad) {
    GuestAddr record = PadVibrationRecordAt(pad);
    g.set_u32(AddrOf(record, &PadVibrationRecord::levelA), level);
    g.set_u32(AddrOf(record, &PadVibrationRecord::levelB), level);
  }
}

}  // namespace qf
