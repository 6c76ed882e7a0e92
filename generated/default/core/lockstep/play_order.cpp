/*
 * Puts the members in play order, best connection first, and estimates the bits that one console's
 * input frames cost over 60 frames. The sort works directly on the play-order bytes in guest
 * memory, ranking by a coarse bandwidth rating and then by a tie value. The estimate sizes a
 * message built on the guest stack and simulates paced sending with its own counters, so it sends
 * nothing and leaves the real pacing state alone.
 */
#include "quillfang_pch.h"

#include <algorithm>

#include "core/input/player_slots.h"
#include "core/lockstep/lockstep.h"
#include "core/lockstep/lockstep_records.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kMaxSortPasses = 300;
constexpr uint32_t kEstimateFrames = 60;
constexpr uint32_t kSendPositions = 32;

struct Rank {
  uint32_t rating;
  int32_t tie;
};

// Null when the member has no record.
bool RankOf(Guest g, uint32_t member, Rank& rank) {
  GuestAddr record = SessionServiceMemberLookupSlot14(g, int32_t(member));
  if (!record) return false;
  const auto& r = g.ref<MemberRecord>(record);
  int32_t tie = r.tieBreak;
  uint32_t figure = r.bandwidthFigure;
  // A local member is ranked by this console's connection rate and the largest round trip on
  // record instead of its own record's values.
  if (lockstep::IsLocal(g, member)) {
    tie = MaxMemberRecordField28(g);
    figure = GetConnectionRate(g);
  }
  rank = {RateBandwidth(figure), tie};
  return true;
}

}  // namespace

// A bubble sort into falling rank, ended by the first pass without a swap. Equal ranks are not
// swapped, so they keep their order from ResetPlayOrder.
void SortPlayOrderByConnection(Guest g) {
  ResetPlayOrder(g);
  for (uint32_t pass = 0; pass < kMaxSortPasses; ++pass) {
    bool swapped = false;
    for (uint32_t i = 0; i + 1 < lockstep::MemberCount(g); ++i) {
      uint8_t a = g.u8(kPlayOrder + i), b = g.u8(kPlayOrder + i + 1);
      Rank ra, rb;
      // A member without a record keeps its place, and no other member can move past it.
      if (!RankOf(g, a, ra) || !RankOf(g, b, rb)) continue;
      if (ra.rating < rb.rating || (ra.rating == rb.rating && ra.tie < rb.tie)) {
        g.set_u8(kPlayOrder + i, b);
        g.set_u8(kPlayOrder + i + 1, a);
        swapped = true;
      }
    }
    if (!swapped) break;
  }
  g.set_u8(kPlayOrderCursor, 0);
}

uint32_t RateBandwidth(uint32_t bits_per_second) {
  constexpr uint32_t kFloors[] = {8'000'000, 6'000'000, 4'000'000, 2'000'000, 1'500'000,
                                  512'000,   128'000,   64'000,    56'000};
  for (uint32_t i = 0; i < std::size(kFloors); ++i) {
    // The floors fall, so the first one reached decides: 1,600,000 passes 1,500,000 at index 4 and
    // rates 5, while anything below 56,000 rates 0.
    if (bits_per_second >= kFloors[i]) return 9 - i;
  }
  return 0;
}

int32_t MaxMemberRecordField28(Guest g) {
  // Starting at 0 means that missing records or negative values give 0.
  int32_t best = 0;
  for (uint32_t i = 0, count = lockstep::MemberCount(g); i < count; ++i) {
    GuestAddr record = SessionServiceMemberLookupSlot15(g, GetSessionMemberXuid(g, i));
    if (record) best = std::max<int32_t>(best, g.ref<MemberRecord>(record).roundTrip);
  }
  return best;
}

uint32_t FramesMessageSize(Guest g, GuestAddr message) {
  // An outgoing message of this console: its entries are at most the four it holds.
  const auto& m = g.ref<FramesMessage>(message);
  uint32_t entries = std::min<uint32_t>(m.header.count, kMessageEntries);
  uint32_t size = sizeof(SyncMessageHeader);
  for (uint32_t e = 0; e < entries; ++e) {
    size += offsetof(FramesEntry, words) + 4 * uint32_t(m.entries[e].frames.get());
  }
  return size;
}

uint32_t SendInterval(uint32_t send_class, uint32_t spacing) {
  switch (send_class) {
    case 2:
      return spacing + 5;
    case 3:
      return spacing + 3;
    case 4:
      return spacing + 2;
    case 6:
      return spacing + 1;
    default:
      return 0;
  }
}

uint32_t EstimateInputBandwidth(Guest g, GuestAddr settings, int32_t members) {
  const auto s = g.ref<MatchSettings>(settings);
  if (s.delay < 0 || members <= 0) return 0;
  if (uint32_t(members) > kMessageEntries) {
    REX_LOG_ONCE(rex::InputLog(), warn,
                 "a bandwidth estimate for {} members of one console counts the four a message "
                 "carries",
                 members);
    members = int32_t(kMessageEntries);
  }
  uint32_t send_class = SendClassForSelector(g, settings);
  uint32_t delay = uint32_t(s.delay);
  // The same history length as FramesToCarry uses without a wait timeout: delay 3 gives 3 + 6 = 9
  // frames, delay 8 gives 16.
  uint32_t frames = delay + std::max(delay, 6u);

  rex::GuestStackFrame frame(g, kFramesMessageSize);
  GuestAddr message = frame.addr();
  ClearFramesMessage(g, message);
  auto& m = g.ref<FramesMessage>(message);
  m.header.count = uint16_t(members);
  for (int32_t e = 0; e < members; ++e) m.entries[e].frames = int32_t(frames);
  // Rounded up to a multiple of four, plus four more: 41 bytes become 44, then 48.
  uint32_t packet = ((FramesMessageSize(g, message) + 3) & ~3u) + 4;

  uint32_t interval = SendInterval(send_class, s.spacing);
  uint32_t remote = g.ref<SessionMemberTable>(kSessionMemberTable).remoteMemberMask;
  uint32_t counters[kSendPositions] = {};
  uint32_t position = 0, total = 0;
  for (uint32_t f = 0; f < kEstimateFrames; ++f) {
    // Counting down before sending makes an interval of 3 open a position again three frames
    // later.
    for (uint32_t& c : counters) c = c ? c - 1 : 0;
    uint32_t sent = 0;
    // Each position is looked at once per frame at most, starting where the previous frame
    // stopped.
    for (uint32_t n = 0; n < kSendPositions && sent < send_class; ++n) {
      uint32_t q = position;
      position = (position + 1) % kSendPositions;
      if ((remote >> q & 1) && counters[q] == 0) {
        ++sent;
        counters[q] = interval;
      }
    }
    total += packet * sent;
  }
  return total * 8;
}

}  // namespace qf
