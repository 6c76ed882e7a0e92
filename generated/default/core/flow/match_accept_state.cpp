// The acceptance state of the flow: after the session was created or joined, lets the user accept
// or refuse the challenger (or offers the host a choice), waits until every console is ready,
// starts the match on the session service, agrees on the shared timing byte from the latency
// reports and copies the match data into the game's records. Ends the conversation with
// FlowResult 1 (match ready) or 2 (refused, cancelled, lost).
#include <cstring>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/input/player_slots.h"
#include "core/random/primary_random.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_layer.h"
#include "core/session/session_service.h"
#include "core/shared/shared_bodies.h"
#include "core/timing/state_latch.h"

namespace qf {
namespace {

using namespace accept_step;

// Each step writes its phase to flowPhase in the frame it is entered. kPhaseAccept serves two
// steps: the accept menu, and the wait for readiness on a console that was not challenged.
constexpr uint32_t kPhaseNone = 0, kPhaseAccept = 3, kPhaseWaitChallenger = 4, kPhaseShutdown = 16,
                   kPhaseStartMatch = 18, kPhaseLost = 7, kPhaseRefused = 8;
constexpr int32_t kSoundIntro = 335;
constexpr uint32_t kRefuseIndex = 1;  // accept menu entry: refuse the challenger
constexpr int32_t kChallenger = 1;    // session entry of the challenger
constexpr int32_t kReminderFrames = 60, kLatencyReportFrames = 30;
constexpr uint32_t kLatencyReportScale = 10000000;

// The messages of this state (type word, then the payload).
constexpr uint32_t kMessageReminder = 8;  // 4 zero bytes: the guest still waits for type 3

// The link figures exchange of every waiting frame.
void ExchangeLinkFigures(Guest g, GuestAddr flow) {
  SendQosInfoToMembers(g, flow);
  RequestQosInfoFromMembers(g, flow);
  DropMembersWithOtherVersion(g, flow);
}
// Requests no step, so a step that ends with this call is run again on the next frame.
uint32_t Upkeep(Guest g, GuestAddr flow) {
  ExchangeLinkFigures(g, flow);
  return 1;
}

// `result` has no influence on the step change. It is handed back through RunState5 as its answer,
// which is why one target step can be requested with 0 in one place and 1 in another.
uint32_t SetStep(Guest g, GuestAddr flow, int16_t step, uint32_t result) {
  SetFlowStep(g, flow, step);
  return result;
}
// The other console left: end the session.
uint32_t Lost(Guest g, GuestAddr flow) {
  // This just requests the step. The session itself is wound down by StepEndSession once kEndLost
  // runs.
  return SetStep(g, flow, kEndLost, 1);
}

// A count of 0 also passes the `count <= 0` test in StepTiming, so the first latency report goes
// out in the frame that step is entered instead of 30 frames later.
void ClearTimerA(Guest g, GuestAddr flow) {
  auto& t = g.ref<SystemFlow>(flow).flowTimerA;
  t.count = 0;
  t.total = 0;
  t.floor = 0;
}
// `timer` is the byte offset of the slot inside SystemFlow, so the same helper starts flowTimerA
// and flowTimerB.
void StartTimer(Guest g, GuestAddr flow, size_t timer, int32_t frames) {
  TimedCallbackSlot::Start(g, FlowMember(flow, timer), frames);
}

// Remote consoles that have not reported their link figures yet hold the match back; a player
// without a session entry counts as reported.
bool AllPlayersReported(Guest g) {
  // Reports are looked up by XUID, not by session index. With no members the loop does not run and
  // the answer is true.
  uint32_t players = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < players; ++i) {
    GuestAddr d = SessionServiceMemberLookupSlot15(g, GetSessionMemberXuid(g, i));
    if (d && g.ref<MemberRecord>(d).probeDone == 0) return false;
  }
  return true;
}

// The menu or panel at `offset`, opened with `phase` when the step was just entered.
GuestAddr OpenOnEntry(Guest g, GuestAddr flow, size_t offset, uint32_t phase) {
  // The address is returned on every frame, but the panel is opened just in the entry frame.
  // Opening it each frame would restart it under the user.
  auto& f = g.ref<SystemFlow>(flow);
  GuestAddr panel = FlowMember(flow, offset);
  if (f.flowStep.changed) {
    f.flowPhase = phase;
    OpenFlowPanel(g, panel, 0);
  }
  return panel;
}

uint32_t StepAcceptMenu(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (f.flowStep.changed) ClearTimerA(g, flow);
  GuestAddr menu = OpenOnEntry(g, flow, offsetof(SystemFlow, flowMenuA), kPhaseAccept);
  // Tested before the menu's result is read, so a departure wins over a choice made in the same
  // frame. The menu is still open here and has to be told to close.
  if (!RemoteEntriesPresent(g)) {
    Widget::RequestState4(g, menu);
    return Lost(g, flow);
  }
  SessionPromptPanel::SetName(g, menu, SessionMemberGetName(g, kChallenger));
  if (f.flowMode == 0) {
    SessionPromptPanel::SetLinkQuality(g, menu, GetMemberPingBars(g, kChallenger));
  }
  // Runs on every frame of the menu, before the user has decided. StepWaitReady goes on with the
  // same call while flowArgJ is set.
  SendMatchSetupToPlayer1(g);
  ExchangeLinkFigures(g, flow);
  if (g.ref<Widget>(menu).closedByAccept != 0) {
    PlaySound(g, kSoundTake);
    // Entry 1 refuses and any other index accepts: index 0 goes on to kWaitReady.
    if (uint32_t(g.ref<Widget>(menu).selectedIndex) != kRefuseIndex)
      return SetStep(g, flow, kWaitReady, 1);
    SessionMemberSlot20IsZero(g, kChallenger);
    return SetStep(g, flow, kEndRefused, 1);
  }
  if (g.ref<Widget>(menu).closedByBack != 0) {
    PlaySound(g, kSoundCancel);
    SessionMemberSlot20IsZero(g, kChallenger);
    return SetStep(g, flow, kEndRefused, 0);
  }
  return 1;
}

// Entry 0 goes on to kWaitReady; any other entry, or back, ends as refused. Both exits by the user
// force the panel into state 5, while a lost console requests state 4.
uint32_t StepHostChoice(Guest g, GuestAddr flow) {
  GuestAddr panel = OpenOnEntry(g, flow, offsetof(SystemFlow, flowPanelG), kPhaseNone);
  if (!RemoteEntriesPresent(g)) {
    Widget::RequestState4(g, panel);
    return Lost(g, flow);
  }
  if (g.ref<Widget>(panel).closedByAccept != 0) {
    Widget::ForceState5(g, panel);
    if (uint32_t(g.ref<Widget>(panel).selectedIndex) == 0) {
      PlaySound(g, kSoundConfirm);
      return SetStep(g, flow, kWaitReady, 0);
    }
    PlaySound(g, kSoundCancel);
    return SetStep(g, flow, kEndRefused, 0);
  }
  if (g.ref<Widget>(panel).closedByBack != 0) {
    PlaySound(g, kSoundCancel);
    Widget::ForceState5(g, panel);
    return SetStep(g, flow, kEndRefused, 0);
  }
  return Upkeep(g, flow);
}

// Brings both consoles to the ready mark. The challenged one sends the match setup and marks
// itself ready straight away; the other waits for event k3 first and sends a reminder every 60
// frames until it arrives.
uint32_t StepWaitReady(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  bool challenged = f.flowArgJ != 0;
  if (f.flowStep.changed) {
    f.flowPhase = challenged ? kPhaseWaitChallenger : kPhaseAccept;
    ReleaseSessionSearch(g);
    StartTimer(g, flow, offsetof(SystemFlow, flowTimerB), kReminderFrames);
  }
  if (!RemoteEntriesPresent(g) || SessionServiceSlot22Check(g)) return Lost(g, flow);
  bool setup_received = SessionEventReceived(g, SessionEvent::k3) != 0;
  if (challenged) {
    SendMatchSetupToPlayer1(g);
  } else if (!setup_received && f.flowTimerB.count <= 0) {
    // Remind the host that this console still waits for the match setup.
    rex::GuestStackFrame frame(g, 8);
    g.set_u32(frame.addr(), 0);
    // The timer is restarted after a successful send. When the send fails, the count stays at or
    // below 0 and the reminder is tried again on the next frame.
    if (SendMessageToMemberIndexFlags3(g, SessionServiceGetSlot12MemberIndex(g), frame.addr(), 4,
                                       kMessageReminder)) {
      StartTimer(g, flow, offsetof(SystemFlow, flowTimerB), kReminderFrames);
    }
  }
  // The test of the local member keeps the mark from being set again on each frame once it is in
  // place.
  if ((challenged || setup_received) &&
      !IndexedMemberSlot15IsOne(g, SessionFindLocalUserMemberIndex(g))) {
    SetLocalMembersSlot18(g, 1);
  }
  // Comes before the cancel test: if the session reports ready in the frame the user cancels, the
  // match starts.
  if (SessionServiceSlot20IsOne(g)) return SetStep(g, flow, kStartMatch, 1);
  if (FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundCancel);
    // Takes back the ready mark set above before the refused ending begins.
    if (challenged) SetLocalMembersSlot18(g, 0);
    SessionMemberSlot20IsZero(g, kChallenger);
    return SetStep(g, flow, kEndRefused, 0);
  }
  return Upkeep(g, flow);
}

// flowArgJ decides who issues the start call; the other console just waits. Both leave when the
// service reaches state 6. Cancel is not read in this step.
uint32_t StepStartMatch(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (f.flowStep.changed) {
    f.flowPhase = kPhaseStartMatch;
    InitMemberReportWords(g);
    ResetSessionMembership(g);
    if (f.flowArgJ != 0) SessionServiceRunSlot6WhenReady(g);
  }
  if (!RemoteEntriesPresent(g)) return Lost(g, flow);
  if (SessionServiceGetState(g) == 6) {
    // Refreshed before kAllReported, which looks up the member records to see who has reported.
    RefreshSessionMemberTable(g);
    return SetStep(g, flow, kAllReported, 0);
  }
  return Upkeep(g, flow);
}

// The console whose cached slot 11 is one collects the reports and writes the timing byte; the
// other sends its largest ping every 30 frames. Both then leave through the same read at the end,
// so they take their input delay from the same session property.
uint32_t StepTiming(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (!RemoteEntriesPresent(g)) return Lost(g, flow);
  if (f.flowStep.changed) ClearTimerA(g, flow);
  ExchangeLinkFigures(g, flow);
  rex::GuestStackFrame frame(g, sizeof(MemberReportMessage));
  GuestAddr local = frame.addr();
  if (GetCachedSlot11IsOne(g) != 0) {
    if (AllLocalMembersReported(g)) {
      // Unread properties copy as 0.
      g.set_u32(local, 0);
      // Properties 18 and 19 are what StepCopyMatch later reads into the match words, so they are
      // filled here, before the timing byte lets the flow move on.
      if (SessionServiceGetIntProperty1A(g, local)) SessionServiceSetIntProperty18(g, g.u32(local));
      if (SessionServiceGetIntProperty1B(g, local)) SessionServiceSetIntProperty19(g, g.u32(local));
      g.set_u8(local, 0);
      GetProperty1FByte1(g, local);
      // The latency steps are added to byte 1 of the property as a signed 8-bit sum: a byte of 2
      // and 3 steps give 5. The byte is zeroed before the read, so an unread one counts as 0.
      SetProperty1FTopByte(g, uint8_t(int8_t(g.u8(local) + LatencyStepsFromReports(g))));
    }
  } else if (f.flowTimerA.count <= 0) {
    // Started before the send, so a failed report is tried again after 30 frames, not on the next
    // one.
    StartTimer(g, flow, offsetof(SystemFlow, flowTimerA), kLatencyReportFrames);
    auto& report = g.ref<MemberReportMessage>(local);
    report.ping = LargestMemberPing(g);
    report.figure = kLatencyReportScale;
    if (!SendMessageToMemberIndexFlags3(g, SessionServiceGetSlot12MemberIndex(g), local,
                                        sizeof(MemberReportMessage), kMessageMemberReport)) {
      return 1;
    }
  }
  g.set_u8(local, 0);
  // An unreadable property or a set kSyncUndecided bit keeps the step waiting.
  if (GetProperty1FByte0(g, local) && (g.u8(local) & kSyncUndecided) == 0) {
    SetInputDelayDefault(g, int8_t(g.u8(local)));
    return SetStep(g, flow, kCopyMatch, 0);
  }
  return 1;
}

// The console whose cached slot 11 is one takes the match words and the random seed from session
// properties. The other rebuilds its run from the record received with event k3, and waits here
// until that has come.
uint32_t StepCopyMatch(Guest g, GuestAddr flow) {
  if (!RemoteEntriesPresent(g)) return Lost(g, flow);
  if (FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundCancel);
    return SetStep(g, flow, kEndRefused, 0);
  }
  GuestAddr state = GetGameState(g);
  if (GetCachedSlot11IsOne(g) != 0) {
    rex::GuestStackFrame frame(g, 8);
    GuestAddr w = frame.addr();
    g.set_u32(w, 0);
    // A property that cannot be read leaves the word in the game state as it was.
    if (SessionServiceGetIntProperty18(g, w)) g.set_u32(state + kGameStateMatchWordB, g.u32(w));
    if (SessionServiceGetIntProperty19(g, w)) g.set_u32(state + kGameStateMatchWordC, g.u32(w));
    if (SessionServiceGetIntProperty0A(g, w)) {
      SetPrimaryRandomSeed(g, g.u32(w));
    } else {
      // Kept as the game has it: the match still starts, on this console's own seed.
      EmptyFunction(g);
    }
    EndFlow(g, flow, 1);
    return 1;
  }
  if (SessionEventReceived(g, SessionEvent::k3) == 0) return 1;
  GuestAddr progress = GetProgressData(g);
  // The record is copied as raw bytes over the progress tail, so both layouts must keep the same
  // size.
  static_assert(kSessionEventRecord3Size == sizeof(ProgressTail));
  std::memcpy(&g.ref<ProgressData>(progress).tail, g.host(kSessionEventRecord3),
              sizeof(ProgressTail));
  PlayerSetupView(g).slotNumber = 0;
  InitGameState(g, state);
  // Needs the received tail in place, because the run is restored from this progress record.
  RestoreRunFromProgress(g, progress);
  EndFlow(g, flow, 1);
  return 1;
}

// Steps 9 and 11: winds the session down (at once, without a dialog, when this console was
// challenged), then shows the message of `next`.
uint32_t StepEndSession(Guest g, GuestAddr flow, int16_t next) {
  auto& f = g.ref<SystemFlow>(flow);
  if (f.flowStep.changed) {
    // This path finishes in the entry frame with result 2, so `next` and its message are not used.
    // The display shown by kIntro is hidden here.
    if (f.flowArgJ != 0) {
      SetLocalMembersSlot18(g, 0);
      SessionServiceSlot11Then(g);
      ClearSessionEventFlagA(g);
      ClearSessionEventFlagB(g);
      DisplayObject55::Hide(g, FlowMember(flow, offsetof(SystemFlow, flowDisplay)));
      EndFlow(g, flow, 2);
      return 1;
    }
    f.flowPhase = kPhaseShutdown;
  }
  // Polled on each frame. States 2, 3 and 6 ask the service to close; once it is none or idle, the
  // online session is shut down and `next` follows. Any other state is waited out.
  switch (ServiceState(g)) {
    case kServiceNone:
    case kServiceIdle:
      ShutdownOnlineSession(g);
      return SetStep(g, flow, next, 1);
    case 2:
    case 3:
    case 6:
      SessionServiceCallSlot5Locked(g);
      return 1;
    default:
      return 1;
  }
}

}  // namespace

// Runs one step per call. A step requested during a call is picked up by CommitFlowStep on the
// next one, whose first run then sees flowStep.changed.
uint32_t SystemFlow::RunState5(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  switch (CommitFlowStep(g, flow)) {
    case kRoute:
      // A challenged console goes through the intro to the accept menu. Otherwise the host choice
      // needs both a nonzero stageType and flowArgD; with stageType 0 the flow goes straight to
      // kWaitReady.
      if (f.flowArgJ != 0) return SetStep(g, flow, kIntro, 0);
      if (ProgressDataView(g).tail.stageType != 0 && f.flowArgD != 0) {
        return SetStep(g, flow, kHostChoice, 0);
      }
      return SetStep(g, flow, kWaitReady, 0);
    case kIntro: {
      GuestAddr display = FlowMember(flow, offsetof(SystemFlow, flowDisplay));
      if (f.flowStep.changed) {
        f.flowPhase = kPhaseNone;
        DisplayObject55::Show(g, display);
        PlaySound(g, kSoundIntro);
      }
      if (!RemoteEntriesPresent(g)) return Lost(g, flow);
      // Just the low byte of the answer counts. The accept menu is held back until the display
      // shown on entry is steady.
      if (!LowByte(DisplayObject55::IsSteady(g, display))) return Upkeep(g, flow);
      return SetStep(g, flow, kAcceptMenu, 0);
    }
    case kAcceptMenu:
      return StepAcceptMenu(g, flow);
    case kHostChoice:
      return StepHostChoice(g, flow);
    case kWaitReady:
      return StepWaitReady(g, flow);
    case kStartMatch:
      return StepStartMatch(g, flow);
    case kAllReported:
      if (!RemoteEntriesPresent(g)) return Lost(g, flow);
      ExchangeLinkFigures(g, flow);
      // Link figures are exchanged before this test on each frame, since the reports it waits for
      // come from that exchange.
      if (!AllPlayersReported(g)) return 1;
      return SetStep(g, flow, kTiming, 0);
    case kTiming:
      return StepTiming(g, flow);
    case kCopyMatch:
      return StepCopyMatch(g, flow);
    case kEndLost:
      return StepEndSession(g, flow, kLostMessage);
    case kEndRefused:
      return StepEndSession(g, flow, kRefusedMessage);
    case kLostMessage:
      return StepResultDialog(g, flow, kPhaseLost);
    case kRefusedMessage:
      return StepResultDialog(g, flow, kPhaseRefused);
    default:
      return 1;
  }
}

}  // namespace qf
