/*
 * Keeps the member records of a session up to date and works out its input timing.
 * RunSessionUpkeep is built to be called repeatedly: each pass sends what the flags in the records
 * show as still due, asks for link figures that have not come, and turns changes of membership
 * into sounds. The session event handlers fill the same records and reset the flags, so a peer's
 * message decides what a later pass sends. Separately, ComputeSyncPropertyBytes derives the sync
 * property from the members' reports, connection bars and download rates.
 */
#include "quillfang_pch.h"

#include "core/flow/session_upkeep.h"

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"

#include <algorithm>
#include <bit>

#include "core/lockstep/lockstep.h"
#include "core/random/primary_random.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/shared/shared_bodies.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {
namespace {

constexpr uint32_t kBandwidthHeadroom = 128000;  // bits per second above the property's need

constexpr int32_t kSoundMemberJoined = 362;
constexpr int32_t kSoundMemberLeft = 363;
constexpr int32_t kSoundMemberReady = 364;
constexpr int32_t kSoundMemberNotReady = 365;

int32_t EntryCount(Guest g) {
  return SessionServiceGetMemberCount(g);
}

// Entries of another console are in the session.
bool HasRemoteEntries(Guest g) {
  return int32_t(CountLocalSessionMembers(g)) < EntryCount(g);
}

// The session is created, or running with its timing not decided yet.
bool SessionOpenForFigures(Guest g) {
  int32_t state = SessionServiceGetState(g);
  if (state == 3) return true;
  if (state != 6) return false;
  rex::GuestStackFrame frame(g, 8);
  g.set_u8(frame.addr(), 0);
  // A failed read counts as decided, which closes the exchange.
  return GetProperty1FByte0(g, frame.addr()) && (g.u8(frame.addr()) & kSyncUndecided);
}

// The guard of the link-figure exchange.
bool FiguresExchangeOpen(Guest g, GuestAddr flow) {
  return HasRemoteEntries(g) && SessionOpenForFigures(g) && g.ref<SystemFlow>(flow).flowMode != 1;
}

// Applies `mark` to the data of every entry on the console of entry `i`.
template <typename Mark>
void MarkConsoleOf(Guest g, int32_t i, int32_t count, Mark mark) {
  GuestAddr e = SessionServiceGetMember(g, i);
  if (!e) return;
  for (int32_t j = 0; j < count; ++j) {
    GuestAddr f = SessionServiceGetMember(g, j);
    // Entry i itself is marked only if this test holds between a member and itself, so callers
    // write its own record first.
    if (!f || !SessionMemberSlot17IsOne(g, e, f)) continue;
    if (GuestAddr d = SessionServiceMemberLookupSlot14(g, j)) mark(g.ref<MemberRecord>(d));
  }
}

}  // namespace

// ---- Membership ------------------------------------------------------------------------------

uint32_t LargestMemberPing(Guest g) {
  int32_t largest = 0;
  uint32_t players = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < players; ++i) {
    GuestAddr d = SessionServiceMemberLookupSlot15(g, GetSessionMemberXuid(g, i));
    if (d && g.ref<MemberRecord>(d).roundTrip >= largest) {
      largest = g.ref<MemberRecord>(d).roundTrip;
    }
  }
  return uint32_t(largest);
}

uint32_t AllLocalMembersReported(Guest g) {
  uint32_t players = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < players; ++i) {
    GuestAddr d = SessionServiceMemberLookupSlot15(g, GetSessionMemberXuid(g, i));
    // Negative is the mark InitMemberReportWords sets and OnSessionEvent6 replaces. A player
    // without a record does not hold the others up.
    if (d && g.ref<MemberRecord>(d).tieBreak < 0) return 0;
  }
  return 1;
}

// Has to run before the reports of event 6 come in: it overwrites tieBreak in every record it
// finds, so a report already received would be lost.
void InitMemberReportWords(Guest g) {
  for (int32_t i = 0; i < EntryCount(g); ++i) {
    GuestAddr d = SessionServiceMemberLookupSlot14(g, i);
    if (!d) continue;
    // Entries of this console report nothing; the others owe their console's report.
    g.ref<MemberRecord>(d).tieBreak = SessionServiceMemberReady(g, i) ? int16_t(0) : int16_t(-1);
  }
}

int8_t LatencyStepsFromReports(Guest g) {
  int16_t largest = 0;
  uint32_t players = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < players; ++i) {
    GuestAddr d = SessionServiceMemberLookupSlot15(g, GetSessionMemberXuid(g, i));
    if (d && g.ref<MemberRecord>(d).tieBreak >= largest) largest = g.ref<MemberRecord>(d).tieBreak;
  }
  int32_t half = (int32_t(largest) + 16) / 2;
  // A largest report of 20 gives half 18, then 50 / 17 = 2; 100 gives half 58, then 90 / 17 = 5.
  // With no reports half is 8 and the result is still 2.
  return int8_t(int16_t(half + 32) / 17);
}

uint32_t PeerSyncComplete(Guest g) {
  // A console for which slot 11 is not one waits for the full mask, which OnSessionEvent10 stores
  // along with the slot order; otherwise one bit per player concerned is checked below.
  if (!GetCachedSlot11IsOne(g)) {
    return LoadPeerSyncMask(g) == kPeerSyncAll ? 1 : 0;
  }
  uint32_t result = 1;
  uint32_t mask = 1;
  uint32_t players = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < players; ++i) {
    if (!SessionServiceMemberReady(g, int32_t(i)) && TableMemberSlot15IsOne(g, int32_t(i)) &&
        (LoadPeerSyncMask(g) & mask) == 0) {
      EmptyFunction(g);
      REX_LOG_ONCE(rex::SessionLog(), debug, "session player {} has not confirmed its sync", i + 1);
      result = 0;
    }
    // Moves on for skipped players too, so that bit i stays with player i: player 3 tests 8.
    mask = std::rotl(mask, 1);
  }
  return result;
}

void PrepareFlowForSession(Guest g, GuestAddr flow) {
  if (!SessionServiceExists(g)) return;
  SystemFlow& f = g.ref<SystemFlow>(flow);
  f.flowArgE = 1;
  if (SessionServiceSlot11IsOne(g)) {
    // The host hands every console the same random seed.
    SessionServiceSetIntProperty0A(g, PrimaryRandomTimeSeed(g));
    return;
  }
  // Kind 2 is the one that selects flowMode 1, in which no link figures are exchanged; an unlisted
  // kind leaves flowArgC and flowMode as they were.
  switch (PlayerSetupView(g).sessionKind) {
    case 0:
      f.flowArgC = 1;
      f.flowMode = 0;
      break;
    case 1:
      f.flowArgC = 0;
      f.flowMode = 0;
      break;
    case 2:
      f.flowArgC = 0;
      f.flowMode = 1;
      break;
    default:
      break;
  }
}

void SendMatchSetupToPlayer1(Guest g) {
  if (!SessionServiceSlot11IsOne(g)) return;
  GuestAddr progress = GetProgressData(g);
  StoreRunStateInProgress(g, progress, 1);
  if (GetMemberRecordByte22(g, 1) == 0) {
    // Marked as sent whether the send went out or not: the guest never retries it.
    SendMessageToMemberIndexFlags3(g, 1, AddrOf(progress, &ProgressData::tail),
                                   sizeof(ProgressTail), kMessageMatchSetup);
    SetMemberRecordByte22(g, 1, 1);
  }
}

uint32_t CheckMemberBandwidth(Guest g, GuestAddr flow, GuestAddr property) {
  (void)flow;
  int32_t players = int32_t(GetSessionMemberCount(g));
  for (int32_t i = 0; i < players; ++i) {
    if (!TableMemberSlot15IsOne(g, i)) continue;
    uint64_t key = GetSessionMemberXuid(g, uint32_t(i));
    int32_t consoles = int32_t(CountMembersWithSlot17ForXuid(g, key));
    // Also keeps the loop moving: with a count of 0 the skip below would take i back by one and
    // repeat this pass forever.
    if (consoles <= 0) continue;
    uint32_t have = GetMemberDownstreamRate(g, SessionFindMemberIndexByXuid(g, key));
    uint32_t need = kBandwidthHeadroom + EstimateInputBandwidth(g, property, consoles);
    // A console that has not reported its bandwidth yet (0) never fails.
    if (have != 0 && have < need) return 0;
    // With players 0 and 1 on one console, i goes from 0 to 1 here and the loop's own step takes
    // it to 2.
    i += consoles - 1;  // the other players of that console follow it
  }
  return 1;
}

// Fills bandwidth and timing in the caller's property block; handing the result to the session is
// left to the caller. Returns 0 only when the property cannot be read.
uint32_t ComputeSyncPropertyBytes(Guest g, GuestAddr flow, GuestAddr property) {
  if (!SessionServiceGetProperty1FThunk(g, property)) return 0;
  auto& p = g.ref<SyncProperty>(property);
  uint8_t base = p.base;
  uint8_t steps = 0;
  if (g.ref<SystemFlow>(flow).flowMode == 0) {
    uint32_t start = p.mode == 1 ? 5 : 1;
    uint32_t tier = 4;
    uint32_t players = GetSessionMemberCount(g);
    for (uint32_t i = 0; i < players; ++i) {
      if (!TableMemberSlot15IsOne(g, int32_t(i))) continue;
      uint32_t t =
          GetMemberConnectionBars(g, SessionFindMemberIndexByXuid(g, GetSessionMemberXuid(g, i)));
      if (t != 0 && t < tier) tier = t;
    }
    // With mode 1 and a weakest tier of 3 this is 5 - 3 + 4 = 6; 8 players exceed 7 and 5 and add
    // 2, giving 8 before the cap.
    steps = uint8_t(start - tier + 4);
    for (uint32_t above : {11u, 9u, 7u, 5u}) {
      if (players > above) ++steps;
    }
    steps = std::min(steps, kSyncStepCap);
  }
  p.bandwidth = steps;
  // 0 steps gives t = 255, never below the latency steps: byte 0 = base.
  uint8_t t = uint8_t(steps - 1);
  int32_t latency = LatencyStepsFromReports(g);
  int32_t extra = int32_t(t) < latency ? latency - int8_t(t) : 1;
  // Amounts to base plus the larger of steps and latency: steps 3 with latency 5 gives t 2, extra
  // 3 and base + 5, while steps 8 gives t 7, extra 1 and base + 8.
  p.timing = uint8_t(base + int8_t(t) + extra);
  if (g.ref<SystemFlow>(flow).flowMode == 0 && p.mode < 2) {
    // Raises both bytes together, so they keep their distance, until the bandwidth check passes or
    // bandwidth reaches 12.
    for (int pass = 0; pass < 12; ++pass) {
      if (CheckMemberBandwidth(g, flow, property) || p.bandwidth > 11) break;
      ++p.bandwidth;
      ++p.timing;
    }
  }
  return 1;
}

// ---- Upkeep ----------------------------------------------------------------------------------

void RunSessionUpkeep(Guest g, GuestAddr flow) {
  SendProfileToReadyMembers(g, flow);
  SendQosInfoToMembers(g, flow);
  RequestQosInfoFromMembers(g, flow);
  DropMembersWithOtherVersion(g, flow);
  PlayMembershipSounds(g, flow);
}

void SendProfileToReadyMembers(Guest g, GuestAddr flow) {
  (void)flow;
  if (!SessionServiceSlot11IsOne(g) || !HasRemoteEntries(g)) return;
  rex::GuestStackFrame frame(g, 8);
  // A context the service cannot supply reads as 0: no profile record is sent.
  g.set_u32(frame.addr(), 0);
  SessionServiceGetSlot22Value(g, frame.addr());
  if (g.u32(frame.addr()) != kProfileSessionContext) return;
  for (int32_t i = 0; i < EntryCount(g); ++i) {
    // Marked only after a successful send, so a failed one is tried again on the next pass.
    // OnSessionEvent7 puts the byte back to 0.
    if (GetMemberRecordByte20(g, i) == 0 &&
        SendMessageToMemberIndexFlags3(g, uint8_t(i), kSystemFlowShared, kProfileRecordSize,
                                       kMessageProfile)) {
      SetMemberRecordByte20(g, i, 1);
    }
  }
}

void SendQosInfoToMembers(Guest g, GuestAddr flow) {
  if (!FiguresExchangeOpen(g, flow) || !IsConnectionMeasured(g)) return;
  rex::GuestStackFrame frame(g, sizeof(LinkFiguresMessage));
  GuestAddr message = frame.addr();
  auto& m = g.ref<LinkFiguresMessage>(message);
  m.upstream = GetUpstreamRate(g);
  m.downstream = GetDownstreamRate(g);
  m.ping = 0;
  m.version = uint16_t(ReturnConstant7(g));
  int32_t count = EntryCount(g);
  for (int32_t i = 0; i < count; ++i) {
    if (SessionServiceMemberReady(g, i)) continue;
    GuestAddr d = SessionServiceMemberLookupSlot14(g, i);
    if (!d) continue;
    MemberRecord& r = g.ref<MemberRecord>(d);
    // Needs a finished, successful probe because its round trip goes into the message; ratesKnown2
    // marks an entry already served.
    if (r.ratesKnown2 || !r.probeDone || r.probeFailed) continue;
    m.ping = uint16_t(r.roundTrip.get());
    if (!SendMessageToMemberIndexFlags3(g, uint8_t(i), message, sizeof(LinkFiguresMessage),
                                        kMessageLinkFigures)) {
      continue;
    }
    r.ratesKnown2 = 1;
    // One message serves every entry of that console.
    MarkConsoleOf(g, i, count, [](MemberRecord& other) { other.ratesKnown2 = 1; });
  }
}

void RequestQosInfoFromMembers(Guest g, GuestAddr flow) {
  if (!FiguresExchangeOpen(g, flow)) return;
  uint32_t now = TickCount(g);
  int32_t count = EntryCount(g);
  rex::GuestStackFrame frame(g, 8);
  GuestAddr request = frame.addr();
  for (int32_t i = 0; i < count; ++i) {
    if (SessionServiceMemberReady(g, i)) continue;
    GuestAddr d = SessionServiceMemberLookupSlot14(g, i);
    if (!d) continue;
    // Its spare field holds the tick of the last request: with now 0x10 and spare 0xFFFFFFF0 the
    // difference is 0x20.
    MemberRecord& r = g.ref<MemberRecord>(d);
    // Unsigned difference: the tick count may wrap between two requests.
    if (r.ratesKnown || now - r.spare.get() < kFiguresRequestInterval) continue;
    g.set_u32(request, 0);
    if (!SendMessageToMemberIndexFlags3(g, uint8_t(i), request, 4, kMessageAskFigures)) continue;
    // Stored only once the request went out, so a failed send is repeated without waiting for the
    // interval.
    r.spare = now;
    MarkConsoleOf(g, i, count, [now](MemberRecord& other) { other.spare = now; });
  }
}

void DropMembersWithOtherVersion(Guest g, GuestAddr flow) {
  (void)flow;
  if (!HasRemoteEntries(g) || !SessionServiceSlot11IsOne(g) || !SessionOpenForFigures(g)) return;
  for (int32_t i = 0; i < EntryCount(g); ++i) {
    if (SessionServiceMemberReady(g, i)) continue;
    GuestAddr d = SessionServiceMemberLookupSlot14(g, i);
    // OnSessionEvent11 fills linkClass together with ratesKnown, so an entry whose figures have
    // not arrived is not judged by it.
    if (!d || !g.ref<MemberRecord>(d).ratesKnown) continue;
    if (g.ref<MemberRecord>(d).linkClass != ReturnConstant7(g)) {
      SessionMemberByXuidSlot20IsZero(g, SessionMemberGetXuid(g, i));
    }
  }
}

// Clearing a flag after its sound makes it play once, however many members joined or left since
// the last pass.
void PlayMembershipSounds(Guest g, GuestAddr flow) {
  if (GetSessionEventFlagA(g)) {
    PlaySound(g, kSoundMemberJoined);
    ClearSessionEventFlagA(g);
  }
  if (GetSessionRecordByte(g)) {
    PlaySound(g, kSoundMemberLeft);
    ClearSessionEventFlagB(g);
  }
  SyncMemberFlagBWithSound(g, flow);
}

void SyncMemberFlagBWithSound(Guest g, GuestAddr flow) {
  (void)flow;
  // Collected over the whole loop: three members turning ready in one pass play one sound, and a
  // mix of both changes plays both.
  bool on = false, off = false;
  for (int32_t i = 0; i < EntryCount(g); ++i) {
    uint8_t now = uint8_t(IndexedMemberSlot15IsOne(g, i));
    uint8_t before = GetMemberRecordByte23(g, i);
    SetMemberRecordByte23(g, i, now);
    if (now != before) (now ? on : off) = true;
  }
  if (on) PlaySound(g, kSoundMemberReady);
  if (off) PlaySound(g, kSoundMemberNotReady);
}

// Takes over the current values in silence, so that a following SyncMemberFlagBWithSound reports
// only later changes.
void SyncMemberFlagB(Guest g, GuestAddr flow) {
  (void)flow;
  for (int32_t i = 0; i < EntryCount(g); ++i) {
    SetMemberRecordByte23(g, i, uint8_t(IndexedMemberSlot15IsOne(g, i)));
  }
}

}  // namespace qf
