// The session start of the flow: what the find, host and start states share (the start of the
// session layer, the one-time choice panel, the pause and the shutdown), and the start state.
#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/input/player_slots.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/session/member_queries.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/system/online_group.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

constexpr uint32_t kPauseFrames = 12;
constexpr uint32_t kPhaseStart = 6, kPhaseShutdown = 16, kPhaseChoicePanel = 20,
                   kPhaseChoicePanelB = 21;
// SystemSwitches bytes the session start clears.
constexpr uint32_t kSwitchStageOverride = 15, kSwitch20 = 20;

GuestAddr StepLatch(GuestAddr flow) {
  return FlowMember(flow, offsetof(SystemFlow, flowStep));
}

}  // namespace

bool RemoteEntriesPresent(Guest g) {
  return int32_t(CountLocalSessionMembers(g)) < SessionServiceGetMemberCount(g);
}

int16_t CommitFlowStep(Guest g, GuestAddr flow) {
  // A change of flow state puts the step back to 0, so that the new state does not go on from the
  // step the last one ended in.
  if (g.ref<SystemFlow>(flow).flowState.changed) StateLatchInit(g, StepLatch(flow), 0);
  StateLatchCommit(g, StepLatch(flow));
  return g.ref<SystemFlow>(flow).flowStep.current;
}

void EndFlow(Guest g, GuestAddr flow, uint32_t result) {
  g.ref<SystemFlow>(flow).flowResult = result;
  StateLatchInit(g, FlowMember(flow, offsetof(SystemFlow, flowState)), 0);
}

ListMove MoveListRow(uint32_t row, uint32_t top, uint32_t count, bool next) {
  // 64-bit arithmetic lets row 0 step back to -1 instead of wrapping. In a list of 5, next from
  // row 4 gives 5 and so 0, and previous from row 0 gives -1 and so 4.
  int64_t r = int64_t(row) + (next ? 1 : -1);
  if (r > int64_t(count) - 1) r = 0;
  if (r < 0) r = int64_t(count) - 1;
  uint32_t moved = uint32_t(r);
  if (moved < top) top = moved;
  // Scrolls just far enough to make the row the last one visible: with top 0, row kFlowListRows
  // moves top to 1.
  if (moved >= top + kFlowListRows) top = moved - (kFlowListRows - 1);
  return {moved, top};
}

void OpenFlowPanel(Guest g, GuestAddr panel, GuestAddr builder) {
  if (builder != 0) rex::CallGuest<void>(g, builder, panel);
  rex::CallVirtual<void>(g, panel, Widget::kSlotOpen);
  Widget::SetInputEnabled(g, panel, 1u);
}

bool PanelClosed(Guest g, GuestAddr panel) {
  return g.ref<Widget>(panel).closedByAccept != 0 || g.ref<Widget>(panel).closedByBack != 0;
}

// Returns 1 while the panel is open and 0 once it has closed, with next left in pending for the
// following CommitFlowStep. Closing by accept or by back leads to the same step.
uint32_t StepChoicePanel(Guest g, GuestAddr flow, GuestAddr panel, GuestAddr builder,
                         uint32_t phase, int16_t next) {
  auto& f = g.ref<SystemFlow>(flow);
  // Only on the step's first run; otherwise the panel would be opened anew on each call.
  if (f.flowStep.changed) {
    f.flowPhase = phase;
    OpenFlowPanel(g, panel, builder);
  }
  if (!PanelClosed(g, panel)) return 1;
  PlaySound(g, kSoundConfirm);
  f.flowStep.pending = next;
  return 0;
}

bool StepPauseDone(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  // Started once per step; starting it on each call would put the count back before it could run
  // out.
  if (f.flowStep.changed) TimedCallbackSlot::Start(g, FlowTimerA(flow), kPauseFrames);
  return f.flowTimerA.count <= 0;
}

// Meant to be called repeatedly until the service is gone or idle, then shuts the session down and
// ends the flow with result 2. ended is optional and only ever set to true, so the caller must
// clear it beforehand.
uint32_t StepShutdown(Guest g, GuestAddr flow, bool also_state_2, bool* ended) {
  if (LowByte(SessionSearchSlot2IsZero(g)) && ServiceState(g) != kServiceCreated) {
    ReleaseSessionSearch(g);
  }
  // Read again, since the release above may have changed the state.
  int32_t t = ServiceState(g);
  if (t == kServiceNone || t == kServiceIdle) {
    ShutdownOnlineSession(g);
    EndFlow(g, flow, 2);
    if (ended) *ended = true;
  } else if (t == kServiceCreated || t == 6 || (also_state_2 && t == 2)) {
    SessionServiceCallSlot5Locked(g);
  }
  return 1;
}

uint32_t StepResultDialog(Guest g, GuestAddr flow, uint32_t phase) {
  auto& f = g.ref<SystemFlow>(flow);
  if (f.flowStep.changed) f.flowPhase = phase;
  if (FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundCancel);
    EndFlow(g, flow, 2);
  }
  return 1;
}

int16_t OfferFirstStep(Guest g, GuestAddr flow) {
  if (TryBeginFlowDialogOnce(g, flow) == 1) return kOfferPanelA;
  // Panel A is ruled out in mode 1 by TryBeginFlowDialogOnce, and panel B is offered in no other
  // mode, so one flow mode never leads to both.
  if (!LowByte(IsEthernetLinkUp(g)) && g.ref<SystemFlow>(flow).flowMode == 1) {
    return kOfferPanelB;
  }
  return kOfferStart;
}

uint32_t StepOfferPanels(Guest g, GuestAddr flow, int16_t step) {
  auto& f = g.ref<SystemFlow>(flow);
  switch (step) {
    case kOfferPanelA:
      return StepChoicePanel(g, flow, FlowMember(flow, offsetof(SystemFlow, flowPanelA)),
                             PanelBuildItemsFromTableJAddress, kPhaseChoicePanel, kOfferPanelA + 1);
    case kOfferPanelA + 1:
      if (!StepPauseDone(g, flow)) return 1;
      f.flowStep.pending = kOfferStart;
      return 0;
    case kOfferPanelB:
      return StepChoicePanel(g, flow, FlowMember(flow, offsetof(SystemFlow, flowPanelB)),
                             PanelBuildItemsFromTableKAddress, kPhaseChoicePanelB,
                             kOfferPanelB + 1);
    default:
      // The pause after panel B: unlike the one after panel A, which goes on to kOfferStart, it
      // ends the flow.
      if (!StepPauseDone(g, flow)) return 1;
      EndFlow(g, flow, 2);
      return 0;
  }
}

uint32_t StartSessionForFlow(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  GuestAddr switches = GetSystemSwitches(g);
  g.set_u8(switches + kSwitchStageOverride, 0);
  g.set_u8(switches + kSwitch20, 0);
  // Cleared before the layer starts, so that a flag left from an earlier session is not taken for
  // a message of this one.
  ClearSessionEventsReceived(g);
  if (f.flowMode != 0) {
    SetSessionModeOne(g);
  } else {
    SetSessionModeTwo(g);
  }
  uint32_t pad = uint32_t(GetActivePadWord(g));
  uint32_t mask = 0;
  if (f.flowArgD != 0 || f.flowArgA != 0) {
    GuestAddr setup = GetPlayerSetup(g);
    for (int32_t slot = 0; slot < 4; ++slot) {
      if (PlayerSetup::HasPad(g, setup, slot) == 1) {
        // One bit per pad: slots with pads 0 and 2 give 0b0101.
        mask |= rex::ppc::Slw(1, uint32_t(PlayerSetup::GetPad(g, setup, slot)));
      }
    }
  } else {
    mask = rex::ppc::Slw(1, pad);
    SetSlotUserWord(g, pad, 0);
  }
  uint32_t result = StartSessionLayer(g, pad, mask);
  uint32_t everyone = f.flowArgA != 0 ? 1 : 0;
  if (result & 0xFF) {
    GroupCallWithPair(g, uint64_t(everyone ? 2 : 1), uint64_t(0));
  }
  SetSessionSlot5Flag(g, everyone);
  return result;
}

uint32_t TryBeginFlowDialogOnce(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (f.flowMode == 1 || f.flowPanelShown != 0) return 0;
  // Returning here leaves flowPanelShown at 0, so a later call can still offer the panel if the
  // NAT type is no longer open.
  if ((IsNatTypeOpen(g) & 0xFF) == 1) return 0;
  f.flowPanelShown = 1;
  return 1;
}

void ClearWordVector(Guest g, GuestAddr vector) {
  auto& v = g.ref<GuestVector>(vector);
  // Empties the vector by moving its end back; the storage is not released.
  if (v.last != v.first) v.last = uint32_t(v.first);
}

// Runs one step per call: set-up, the choice panel with its pause if due, the start of the layer,
// then the wait for an idle service, from which the flow enters kStateCreateJoin. A failed start
// ends the flow with result 2, and a cancel during the wait goes through kShutDown.
uint32_t SystemFlow::RunState4(Guest g, GuestAddr flow) {
  using namespace start_step;
  auto& f = g.ref<SystemFlow>(flow);
  switch (CommitFlowStep(g, flow)) {
    case kSetUp:
      f.flowResultSelected = 0;
      f.flowResultTop = 0;
      f.flowChosenResult = 0;
      ClearWordVector(g, FlowMember(flow, offsetof(SystemFlow, flowResultIndices)));
      f.flowPhase = kPhaseStart;
      f.flowFrames = 0;
      f.flowStep.pending = TryBeginFlowDialogOnce(g, flow) == 1 ? kPanel : kStartLayer;
      return 0;
    case kPanel:
      return StepChoicePanel(g, flow, FlowMember(flow, offsetof(SystemFlow, flowPanelA)),
                             PanelBuildItemsFromTableJAddress, kPhaseChoicePanel, kPause);
    case kPause:
      if (!StepPauseDone(g, flow)) return 1;
      f.flowStep.pending = kStartLayer;
      return 0;
    case kStartLayer:
      f.flowPhase = kPhaseStart;
      if ((StartSessionForFlow(g, flow) & 0xFF) == 0) {
        EndFlow(g, flow, 2);
        return 1;
      }
      f.flowStep.pending = kWaitForIdle;
      return 1;
    case kWaitForIdle:
      // Tested before the service state, so a cancel wins even on the run in which the service
      // becomes idle.
      if (FlowCancelPressed(g, flow)) {
        PlaySound(g, kSoundCancel);
        f.flowStep.pending = kShutDown;
        return 1;
      }
      if (ServiceState(g) != kServiceIdle) return 1;
      ClearSessionOption17(g);
      FlowEnterState(g, flow, SystemFlow::kStateCreateJoin);
      return 0;
    case kShutDown:
      if (f.flowStep.changed) f.flowPhase = kPhaseShutdown;
      ClearInviteAcceptedRequest(g);
      ClearInviteInfoReady(g);
      return StepShutdown(g, flow);
    default:
      return 1;
  }
}

}  // namespace qf
