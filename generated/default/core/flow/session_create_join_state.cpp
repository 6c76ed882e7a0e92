// The create-or-join state of the flow: creates the online session (host) or joins the search
// result that was picked (guest), waits for another console, checks the peer's protocol version
// and every remote console's NAT type, sends the match header and, once every console has reported
// its link, hands over to the lobby (FlowArgA set) or to the acceptance state. Every failure shuts
// the session down before its error dialog.
#include <algorithm>
#include <optional>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/shared/shared_bodies.h"
#include "core/system/leaderboards.h"
#include "core/system/online_group.h"
#include "core/system/system_dialogs.h"
#include "core/timing/state_latch.h"

namespace qf {
namespace {

using namespace create_join_step;

// Dialog phases: the start page, the lobby wait, the shutdown and the four error dialogs (in the
// order of their sub-states).
constexpr uint32_t kPhaseStart = 6, kPhaseShutdown = 16, kPhaseLobbyWait = 26;
constexpr uint32_t kPhaseFailed = 7, kPhaseCancelled = 8, kPhaseSessionFull = 9, kPhaseNat = 10;

constexpr int32_t kStartAttemptCount = 3;
constexpr int32_t kRetryFrames = 60;
constexpr int32_t kSettleFrames = 8;
constexpr int32_t kLobbyWaitFrames = 300;

// The match header: the eight bytes of GameState from +1936, as message 5 to the host.
constexpr uint32_t kMatchHeaderSize = 8;
constexpr uint32_t kMessageMatchHeader = 5;
// PlayerSetup: set while the flow joins the session of a chosen player (its only result).
// Presence modes of the two kinds of session.
constexpr int32_t kPresenceQuickMatch = 2, kPresenceLobby = 5;
// Context pairs announcing the kind of session to the group list.
constexpr uint64_t kGroupQuickMatch = 1, kGroupLobby = 2;

// Entries of another console are in the session.
bool RemoteEntriesPresent(Guest g) {
  return int32_t(CountLocalSessionMembers(g)) < SessionServiceGetMemberCount(g);
}

// The cancel of the steps that talk to the service: sound, then the cancel shutdown at once.
bool CancelExit(Guest g, GuestAddr flow) {
  if (!FlowCancelPressed(g, flow)) return false;
  PlaySound(g, kSoundCancel);
  g.ref<SystemFlow>(flow).flowStep.pending = kShutDownCancelled;
  return true;
}

// The guard of the steps that need the other console: the shutdown when it has left (answer 1) or
// the user cancelled (answer 0); nothing to go on.
std::optional<uint32_t> OtherConsoleGoneOrCancelled(Guest g, GuestAddr flow) {
  if (!RemoteEntriesPresent(g)) {
    SetFlowStep(g, flow, kShutDownFailed);
    return 1;
  }
  if (CancelExit(g, flow)) return 0;
  return std::nullopt;
}

uint32_t StepStartAttempts(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (CancelExit(g, flow)) return 0;
  f.flowRetryDelay = std::max(int32_t(f.flowRetryDelay) - 1, 0);
  if (RemoteEntriesPresent(g)) {
    SetFlowStep(g, flow, kSettle);
    return 1;
  }
  if (f.flowRetryDelay > 0 || SessionServiceGetState(g) != kServiceIdle) return 1;
  if (f.flowAttempts != kStartAttemptCount && IsSlot27ResultExpected(g)) {
    SetFlowStep(g, flow, kShutDownSessionFull);
    return 1;
  }
  int32_t attempts = f.flowAttempts;
  f.flowAttempts = attempts - 1;
  if (attempts <= 1) {
    SetFlowStep(g, flow, kShutDownFailed);
    return 0;
  }
  uint32_t ok;
  if (f.flowArgD != 0) {
    ok = JoinSessionFromInvite(g);
  } else {
    uint32_t index = PlayerSetupView(g).privateSession != 0 ? 0 : uint32_t(f.flowChosenResult);
    ok = JoinSessionFromSearchResult(g, index);
  }
  if (!(ok & 0xFF) && IsLastJoinResultCode80155202(g)) {
    SetFlowStep(g, flow, kShutDownSessionFull);
    return 0;
  }
  f.flowRetryDelay = kRetryFrames;
  return 1;
}

uint32_t StepSettle(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (!RemoteEntriesPresent(g)) {
    SetFlowStep(g, flow, kStartAttempts);
    return 1;
  }
  if (f.flowStep.changed) f.flowSettleDelay = kSettleFrames;
  f.flowSettleDelay = f.flowSettleDelay - 1;
  if (f.flowSettleDelay > 0) return 1;
  bool quick_match;
  if (f.flowArgD != 0) {
    ClearInviteInfoReady(g);
    rex::GuestStackFrame frame(g, 8);
    g.set_u8(frame.addr(), 0);  // unreadable: a lobby session
    GetContextRecord4IsOne(g, frame.addr());
    quick_match = g.u8(frame.addr()) != 0;
    if (quick_match) {
      f.flowArgA = 0;
      GroupCallWithPair(g, kGroupQuickMatch, 0);
      SetPresenceForActiveUser(g, kPresenceQuickMatch);
    } else {
      f.flowArgA = 1;
      GroupCallWithPair(g, kGroupLobby, 0);
      SetPresenceForActiveUser(g, kPresenceLobby);
    }
    SetSessionSlot5Flag(g, f.flowArgA != 0 ? 1 : 0);
  } else {
    quick_match = f.flowArgA == 0;
  }
  if (quick_match) f.flowArgJ = 0;
  rex::GuestStackFrame frame(g, 8);
  g.set_u32(frame.addr(), 0);
  bool same_version =
      SessionServiceGetIntProperty08(g, frame.addr()) && g.u32(frame.addr()) == ReturnConstant7(g);
  SetFlowStep(g, flow, same_version ? kMatchHeader : kShutDownFailed);
  return 1;
}

uint32_t StepMatchHeader(Guest g, GuestAddr flow) {
  if (auto stop = OtherConsoleGoneOrCancelled(g, flow)) return *stop;
  if (!SendMessageToMemberIndexFlags3(g, SessionServiceGetSlot12MemberIndex(g),
                                      GetGameState(g) + kGameStateMatchWordB, kMatchHeaderSize,
                                      kMessageMatchHeader)) {
    return 1;  // again next frame
  }
  SetFlowStep(g, flow, g.ref<SystemFlow>(flow).flowArgA != 0 ? kProfileSource : kNatCheck);
  return 0;
}

uint32_t StepProfileSource(Guest g, GuestAddr flow) {
  rex::GuestStackFrame frame(g, 8);
  // A context the service cannot supply reads as 0: preset 0 is applied.
  g.set_u32(frame.addr(), 0);
  SessionServiceGetSlot22Value(g, frame.addr());
  uint32_t value = g.u32(frame.addr());
  if (value == kProfileSessionContext) {
    // The host sends its own profile record; wait while the other console is there.
    if (auto stop = OtherConsoleGoneOrCancelled(g, flow)) return *stop;
  } else {
    ApplyProfilePreset(g, kSystemFlowShared, value);
    SetSessionEventReceived(g, SessionEvent::k4);
  }
  SetFlowStep(g, flow, kNatCheck);
  return 0;
}

// The member of this console's user, which the member loops stop at.
GuestAddr OwnMember(Guest g) {
  return SessionServiceGetMember(g, SessionFindLocalUserMemberIndex(g));
}

uint32_t StepNatCheck(Guest g, GuestAddr flow) {
  if (auto stop = OtherConsoleGoneOrCancelled(g, flow)) return *stop;
  int32_t count = SessionServiceGetMemberCount(g);
  GuestAddr self = OwnMember(g);
  uint32_t nat = GetNatType(g);
  for (int32_t i = 0; i < count; ++i) {
    GuestAddr m = SessionServiceGetMember(g, i);
    if (!m) continue;
    if (SessionMemberSlot17IsOne(g, self, m)) break;
    if (!NatTypesCompatible(g, nat, uint32_t(SessionMemberGetSlot6(g, i)))) {
      SetFlowStep(g, flow, kShutDownNat);
      return 0;
    }
  }
  SetFlowStep(g, flow, kWaitForConsoles);
  return 0;
}

uint32_t StepWaitForConsoles(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (auto stop = OtherConsoleGoneOrCancelled(g, flow)) return *stop;
  if (f.flowStep.changed) {
    if (f.flowArgA == 1) f.flowPhase = kPhaseLobbyWait;
    f.flowWaitFlag = 0;
  }
  if (f.flowArgA == 1) {
    RunSessionUpkeep(g, flow);
    if (f.flowWaitFlag != 0) {
      // The session went on without us: wait for it to come back to the created state.
      if (SessionServiceGetState(g) == kServiceCreated) {
        f.flowWaitFlag = 0;
      } else if (f.flowTimerA.count <= 0) {
        SetFlowStep(g, flow, kShutDownFailed);
        return 0;
      }
    } else if (SessionServiceGetState(g) == kSessionStatePlaying && SessionServiceGetMember(g, 0) &&
               !IndexedMemberSlot15IsOne(g, 0)) {
      f.flowWaitFlag = 1;
      TimedCallbackSlot::Start(g, FlowTimerA(flow), kLobbyWaitFrames);
    }
  }
  int32_t count = SessionServiceGetMemberCount(g);
  GuestAddr self = OwnMember(g);
  for (int32_t i = 0; i < count; ++i) {
    GuestAddr m = SessionServiceGetMember(g, i);
    if (!m) continue;
    if (SessionMemberSlot17IsOne(g, self, m)) break;
    GuestAddr d = SessionServiceMemberLookupSlot14(g, i);
    if (!d) continue;
    const auto& r = g.ref<MemberRecord>(d);
    if (r.probeDone == 0) return 1;  // that console has not reported yet
    if (r.probeFailed != 0) {
      SetFlowStep(g, flow, kShutDownNat);
      return 0;
    }
  }
  f.flowState.pending = f.flowArgA != 0 ? SystemFlow::kStateLobby : SystemFlow::kStateAcceptance;
  return 1;
}

// Ends the session, then moves to the error dialog that follows `step` once the service is gone.
uint32_t StepShutDown(Guest g, GuestAddr flow, int16_t step) {
  auto& f = g.ref<SystemFlow>(flow);
  if (f.flowStep.changed) f.flowPhase = kPhaseShutdown;
  if (f.flowArgD != 0) {
    ClearInviteAcceptedRequest(g);
    ClearInviteInfoReady(g);
  }
  int32_t st = SessionServiceGetState(g);
  switch (st) {
    case 2:
    case kServiceCreated:
    case kSessionStatePlaying:
      SessionServiceCallSlot5Locked(g);
      return 1;
    case kServiceNone:
    case kServiceIdle:
      ShutdownOnlineSession(g);
      SetFlowStep(g, flow, int16_t(step + 1));
      return 1;
    default:
      return 1;  // starting or ending: wait
  }
}

}  // namespace

uint32_t SystemFlow::RunState2(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  int16_t step = CommitFlowStep(g, flow);
  switch (step) {
    case kSetUp:
      f.flowPhase = kPhaseStart;
      f.flowFrames = 0;
      SessionServiceCallSlot5Locked(g);
      f.flowRetryDelay = 0;
      f.flowAttempts = kStartAttemptCount;
      f.flowSettleDelay = 0;
      ClearSessionEventReceived(g, SessionEvent::k3);
      SetFlowStep(g, flow, kStartAttempts);
      return StepStartAttempts(g, flow);
    case kStartAttempts:
      return StepStartAttempts(g, flow);
    case kSettle:
      return StepSettle(g, flow);
    case kMatchHeader:
      return StepMatchHeader(g, flow);
    case kProfileSource:
      return StepProfileSource(g, flow);
    case kNatCheck:
      return StepNatCheck(g, flow);
    case kWaitForConsoles:
      return StepWaitForConsoles(g, flow);
    case kShutDownFailed:
    case kShutDownCancelled:
    case kShutDownSessionFull:
    case kShutDownNat:
      return StepShutDown(g, flow, step);
    case kDialogFailed:
      return StepResultDialog(g, flow, kPhaseFailed);
    case kDialogCancelled:
      return StepResultDialog(g, flow, kPhaseCancelled);
    case kDialogSessionFull:
      return StepResultDialog(g, flow, kPhaseSessionFull);
    case kDialogNat:
      return StepResultDialog(g, flow, kPhaseNat);
    default:
      return 1;
  }
}

}  // namespace qf
