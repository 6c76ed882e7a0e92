// The lobby state of the flow: the consoles of an online session mark their players ready, the host
// looks at gamer cards, drops players, changes the session settings and starts the match; once the
// service has started it, the consoles agree on the session's timing byte (and, in one mode, on the
// order of the player slots) and the flow ends with that byte as the session's sync value. Failures
// wind the session down and show one of the result dialogs.
#include "quillfang_pch.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/flow/flow_state_steps.h"
#include "core/flow/session_events.h"
#include "core/flow/session_upkeep.h"
#include "core/input/player_slots.h"
#include "core/lockstep/lockstep.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/session/group_entries.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_layer.h"
#include "core/session/session_service.h"
#include "core/shared/shared_bodies.h"
#include "core/timing/state_latch.h"
#include "rex/logging.h"

namespace qf {
namespace {

using namespace lobby_step;

constexpr uint32_t kPhaseLobby = 5, kPhaseAlone = 13, kPhaseAfterLobby = 14,
                   kPhaseWaitForSession = 15, kPhaseShutdown = 16, kPhaseMatchStarting = 18,
                   kPhaseViewPage = 19, kPhaseLeave = 23, kPhaseDrop = 24, kPhaseSettings = 25;
// Result dialogs: lost the other consoles (or never got the profile), left, gone.
constexpr uint32_t kPhaseResultLost = 7, kPhaseResultLeft = 8, kPhaseResultGone = 11;

constexpr int32_t kSoundMatchStarting = 366, kSoundReady = 364, kSoundNotReady = 365;

// Further buttons of the lobby.
constexpr uint32_t kButtonFriends = 0x10000, kButtonSettings = 0x20000;
constexpr uint32_t kButtonDropA = 0x40000, kButtonDropB = 0x80000;

// Messages of the lobby and of the timing agreement.
constexpr uint32_t kMessageAskProfile = 7;  // 4 zero bytes
constexpr uint32_t kMessageSlotOrder = 10;  // SlotOrderMessage
constexpr uint8_t kSlotOrderTable = 0;      // host to guests: the order table
constexpr uint8_t kSlotOrderConfirm = 1;    // guest to host: the bits of its entries
constexpr uint8_t kTimingNeedsSlotOrder = 0xCE;
constexpr uint8_t kNoHost = 255;
constexpr int32_t kResendFrames = 60;
constexpr int32_t kAfterLobbyFrames = 60;
constexpr uint32_t kViewPageLayout = 3;
constexpr uint32_t kSettingsPanelValueA = 1724, kSettingsPanelValueB = 1728;  // in FlowPanelF

struct SlotOrderMessage {
  uint8_t kind;
  uint8_t body[12];  // the order table, or the entry bits in bytes 0 and 1
};
static_assert(sizeof(SlotOrderMessage) == 13);

bool Entered(Guest g, GuestAddr flow) {
  return SystemFlowView(g, flow).flowStep.changed != 0;
}

// The ready flag of this console's active user.
bool SelfReady(Guest g) {
  return IndexedMemberSlot15IsOne(g, SessionFindLocalUserMemberIndex(g)) != 0;
}
bool IsHost(Guest g) {
  return SessionServiceSlot11IsOne(g) != 0;
}
bool ProfileReceived(Guest g) {
  return SessionEventReceived(g, SessionEvent::k4) != 0;
}
// This console's user is in the session, and the session has not lost its other consoles.
bool Active(Guest g) {
  return IsSlot12MemberPresent(g) && !SessionServiceQuery26State(g);
}

uint32_t Upkeep(Guest g, GuestAddr flow) {
  RunSessionUpkeep(g, flow);
  return 1;
}

uint32_t Fail(Guest g, GuestAddr flow) {
  SystemFlowView(g, flow).flowPhase = kPhaseWaitForSession;
  SetFlowStep(g, flow, kWaitForSession);
  return 1;
}

// The timing byte becomes the session's sync value and the conversation ends with success.
uint32_t Finish(Guest g, GuestAddr flow, uint8_t timing) {
  SetInputDelayDefault(g, timing);
  EndFlow(g, flow, 1);
  return 1;
}

// Byte 0 of the timing property, or nothing while the property cannot be read.
std::optional<uint8_t> TimingByte(Guest g) {
  rex::GuestStackFrame frame(g, 8);
  g.set_u8(frame.addr(), 0);
  if (!GetProperty1FByte0(g, frame.addr())) return std::nullopt;
  return g.u8(frame.addr());
}

void DebugLine(Guest g, const char* what) {
  EmptyFunction(g);
  rex::SessionLog().debug("lobby: {}", what);
}

// Copies the word of session property `from` into property `to` when it can be read.
void CopyIntProperty(Guest g, uint32_t (*from)(Guest, GuestAddr), uint32_t (*to)(Guest, uint32_t)) {
  rex::GuestStackFrame frame(g, 8);
  g.set_u32(frame.addr(), 0);
  if (from(g, frame.addr())) to(g, g.u32(frame.addr()));
}

// ---- The lobby ----------------------------------------------------------------------------------

// Asks the host for the profile record every 60 frames while the session is created.
void AskForProfile(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  GuestAddr timer = FlowMember(flow, offsetof(SystemFlow, flowTimerB));
  if (SessionServiceGetState(g) != kServiceCreated)
    TimedCallbackSlot::Start(g, timer, kResendFrames);
  if (f.flowTimerB.count > 0) return;
  rex::GuestStackFrame frame(g, 8);
  g.set_u32(frame.addr(), 0);
  if (SendMessageToMemberIndexFlags3(g, SessionServiceGetSlot12MemberIndex(g), frame.addr(), 4,
                                     kMessageAskProfile)) {
    TimedCallbackSlot::Start(g, timer, kResendFrames);
  }
}

void MoveSelection(Guest g, GuestAddr flow, uint32_t pressed) {
  auto& f = SystemFlowView(g, flow);
  PlaySound(g, kSoundMove);
  int32_t count = SessionServiceGetMemberCount(g);
  int32_t moved = f.flowSelectedMember + ((pressed & kFlowButtonNext) ? 1 : -1);
  if (moved > count - 1) moved = 0;
  if (moved < 0) moved = count - 1;
  f.flowSelectedMember = moved;
  UiSpriteTriple::SetBarScaleY(g, FlowMember(flow, offsetof(SystemFlow, flowSprites)),
                               GetFloatConstantB(g));
}

uint32_t StepLobby(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  uint32_t pressed = FlowPressed(g, flow);
  uint32_t held = f.flowInput.pad.held;
  if (!SelfReady(g) && FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundCancel);
    SetFlowStep(g, flow, kLeaveDialog);
    return 0;
  }
  if (Entered(g, flow)) {
    ReleaseSessionSearch(g);
    ResetPlayOrder(g);
  }
  f.flowPhase = kPhaseLobby;
  f.flowSelectedMember =
      std::min(int32_t(f.flowSelectedMember), SessionServiceGetMemberCount(g) - 1);
  if (!SelfReady(g)) {
    if (!ProfileReceived(g)) {
      AskForProfile(g, flow);
    } else if (pressed & kFlowButtonSearchAgain) {
      PlaySound(g, kSoundConfirm);
      SetFlowStep(g, flow, kViewPage);
      return 1;
    }
  }
  RunSessionUpkeep(g, flow);
  bool host = IsHost(g);
  if (!host && !RemoteEntriesPresent(g)) {
    SetFlowStep(g, flow, kShutDownGone);
    return 1;
  }
  if (host) {
    if (!ProfileReceived(g)) {
      SetFlowStep(g, flow, kShutDownLost);
      return 1;
    }
    if (!SelfReady(g) && f.flowMode != 1) {
      if (pressed & kButtonFriends) {
        ShowFriendsOrSessionUi(g);
        return 1;
      }
      if (pressed & kButtonSettings) {
        PlaySound(g, kSoundConfirm);
        SetFlowStep(g, flow, kSettings);
        return 1;
      }
    }
    if (!RemoteEntriesPresent(g)) {
      f.flowPhase = kPhaseAlone;
      if (IndexedMemberSlot15IsOne(g, 0)) {
        SetLocalMembersSlot18(g, 0);
        SyncMemberFlagB(g, flow);
      }
      return 1;
    }
  }
  if (!SelfReady(g)) {
    // A guest may ready itself only once it holds the host's profile record.
    if ((host || ProfileReceived(g)) && (pressed & kFlowButtonConfirm)) {
      PlaySound(g, kSoundReady);
      SetLocalMembersSlot18(g, 1);
      return 1;
    }
    if (pressed & kFlowButtonMove) MoveSelection(g, flow, pressed);
    if ((pressed & kFlowButtonGamerCard) && f.flowMode != 1) {
      ShowMemberGamerCard(g, uint32_t(int32_t(f.flowSelectedMember)));
      return 1;
    }
    if (!host) return 1;
    // The drop pair: one of the two held and the other newly pressed in this frame.
    if (((held & kButtonDropA) && (pressed & kButtonDropB)) ||
        ((held & kButtonDropB) && (pressed & kButtonDropA))) {
      if (SessionServiceMemberReady(g, f.flowSelectedMember)) {
        PlaySound(g, kSoundRefused);  // an entry of this console is not dropped
        return 1;
      }
      PlaySound(g, kSoundConfirm);
      SetFlowStep(g, flow, kDropDialog);
      return 0;
    }
    return 1;
  }
  if (FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundNotReady);
    SetLocalMembersSlot18(g, 0);
    return 1;
  }
  if (SessionServiceSlot20IsOne(g)) {
    if (host) SessionServiceRunSlot6WhenReady(g);
    SetFlowStep(g, flow, kMatchStarting);
  }
  return 1;
}

uint32_t StepViewPage(Guest g, GuestAddr flow) {
  GuestAddr view = FlowMember(flow, offsetof(SystemFlow, flowView));
  if (Entered(g, flow)) {
    SystemFlowView(g, flow).flowPhase = kPhaseViewPage;
    GuestAddr state = GetGameState(g);
    rex::GuestStackFrame frame(g, 8);
    g.set_u32(frame.addr(), 0);
    if (SessionServiceGetIntProperty18(g, frame.addr()))
      g.set_u32(state + kGameStateMatchWordB, g.u32(frame.addr()));
    if (SessionServiceGetIntProperty19(g, frame.addr()))
      g.set_u32(state + kGameStateMatchWordC, g.u32(frame.addr()));
    BuildMenuPanelLayout(g, view, kViewPageLayout);
    Widget::RequestState3(g, view);
    Widget::SetInputEnabled(g, view, 1u);
  }
  if (g.ref<Widget>(view).closedByBack == 0) return Upkeep(g, flow);
  PlaySound(g, kSoundCancel);
  Widget::ForceState5(g, view);
  SetFlowStep(g, flow, kLobby);
  return 1;
}

// A yes/no panel: on entry shown with `phase`; closed with choice 0 goes to `yes`, otherwise (or
// backed out) to `no`; `on_yes` runs before the step changes to `yes`.
template <typename OnYes>
uint32_t StepQuestion(Guest g, GuestAddr flow, GuestAddr panel, uint32_t phase, int16_t yes,
                      int16_t no, OnYes on_yes) {
  if (Entered(g, flow)) {
    SystemFlowView(g, flow).flowPhase = phase;
    OpenFlowPanel(g, panel, 0);
  }
  if (g.ref<Widget>(panel).closedByAccept != 0 &&
      uint32_t(g.ref<Widget>(panel).selectedIndex) == 0) {
    PlaySound(g, kSoundConfirm);
    on_yes();
    SetFlowStep(g, flow, yes);
    return 0;
  }
  if (PanelClosed(g, panel)) {
    PlaySound(g, kSoundCancel);
    SetFlowStep(g, flow, no);
    return 0;
  }
  return Upkeep(g, flow);
}

uint32_t StepSettings(Guest g, GuestAddr flow) {
  GuestAddr panel = FlowMember(flow, offsetof(SystemFlow, flowPanelF));
  if (Entered(g, flow)) {
    SystemFlowView(g, flow).flowPhase = kPhaseSettings;
    OpenFlowPanel(g, panel, 0);
  }
  if (!PanelClosed(g, panel)) return Upkeep(g, flow);
  PlaySound(g, kSoundCancel);
  rex::GuestStackFrame frame(g, 8);
  GuestAddr property = frame.addr();
  g.set_u32(property, 0);
  if (SessionServiceGetProperty1FThunk(g, property)) {
    auto& p = g.ref<SyncProperty>(property);
    p.mode = uint8_t(g.u32(panel + kSettingsPanelValueA));
    p.base = uint8_t(g.u32(panel + kSettingsPanelValueB));
    SessionServiceSetIntProperty1F(g, property);
  }
  SetFlowStep(g, flow, kPauseAfterSettings);
  return 0;
}

uint32_t StepDropDialog(Guest g, GuestAddr flow) {
  GuestAddr panel = FlowMember(flow, offsetof(SystemFlow, flowPanelE));
  if (Entered(g, flow)) {
    int32_t selected = SystemFlowView(g, flow).flowSelectedMember;
    MessagePanel::SetSender(g, panel, SessionMemberGetXuid(g, selected),
                            SessionMemberGetName(g, selected));
  }
  return StepQuestion(g, flow, panel, kPhaseDrop, kPauseAfterDrop, kPauseAfterKeep, [&] {
    SessionMemberByXuidSlot20IsZero(g,
                                    rex::LoadU64(g.base, AddrOf(panel, &MessagePanel::senderId)));
  });
}

// The 12-frame pauses between the dialogs and the lobby.
uint32_t StepPause(Guest g, GuestAddr flow, int16_t next, uint32_t result) {
  if (!StepPauseDone(g, flow)) return Upkeep(g, flow);
  SetFlowStep(g, flow, next);
  return result;
}

// ---- The match start ----------------------------------------------------------------------------

uint32_t StepMatchStarting(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  if (Entered(g, flow)) {
    f.flowPhase = kPhaseMatchStarting;
    ResetSessionMembership(g);
    InitMemberReportWords(g);
    PlaySound(g, kSoundMatchStarting);
  }
  if (!RemoteEntriesPresent(g)) {
    SetFlowStep(g, flow, kShutDownLost);
    return 1;
  }
  RunSessionUpkeep(g, flow);
  if (SessionServiceGetState(g) != 6) return 1;
  RefreshSessionMemberTable(g);
  if (f.flowMode == 1) {
    EndFlow(g, flow, 1);
    return 1;
  }
  SetFlowStep(g, flow, kAllMeasured);
  return 0;
}

uint32_t StepAllMeasured(Guest g, GuestAddr flow) {
  if (!Active(g)) return Fail(g, flow);
  RunSessionUpkeep(g, flow);
  uint32_t players = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < players; ++i) {
    GuestAddr d = SessionServiceMemberLookupSlot15(g, GetSessionMemberXuid(g, i));
    if (!d || g.ref<MemberRecord>(d).probeDone != 0) continue;
    bool ok = SessionServiceMemberReady(g, int32_t(i)) ? IsConnectionMeasured(g) != 0
                                                       : g.ref<MemberRecord>(d).ratesKnown != 0;
    if (!ok) return 1;
  }
  SetFlowStep(g, flow, kTiming);
  return 0;
}

// The guest tells the host its largest ping and its bandwidth every 60 frames; false when this
// frame's report could not go out (the frame ends there).
bool ReportQos(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  if (f.flowTimerA.count > 0) return true;
  TimedCallbackSlot::Start(g, FlowTimerA(flow), kResendFrames);
  uint32_t largest = LargestMemberPing(g);
  if (!IsConnectionMeasured(g)) return false;
  rex::GuestStackFrame frame(g, sizeof(MemberReportMessage));
  auto& m = g.ref<MemberReportMessage>(frame.addr());
  m.ping = largest;
  m.figure = GetConnectionRate(g);
  return SendMessageToMemberIndexFlags3(g, SessionServiceGetSlot12MemberIndex(g), frame.addr(),
                                        sizeof(MemberReportMessage), kMessageMemberReport) != 0;
}

// The host publishes the timing property once every console has reported.
void PublishTiming(Guest g, GuestAddr flow) {
  if (!AllLocalMembersReported(g)) return;
  CopyIntProperty(g, SessionServiceGetIntProperty1A, SessionServiceSetIntProperty18);
  CopyIntProperty(g, SessionServiceGetIntProperty1B, SessionServiceSetIntProperty19);
  rex::GuestStackFrame frame(g, 8);
  GuestAddr property = frame.addr();
  g.set_u32(property, 0);
  if (!ComputeSyncPropertyBytes(g, flow, property)) return;
  if (IsProperty1FByte3Two(g)) g.ref<SyncProperty>(property).timing = kTimingNeedsSlotOrder;
  SessionServiceSetIntProperty1F(g, property);
}

uint32_t StepTiming(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  if (Entered(g, flow)) {
    f.flowTimerA.count = 0;
    f.flowTimerA.total = 0;
    f.flowTimerA.floor = 0;
    DebugLine(g, "agreeing on the timing");
    StorePeerSyncMask(g, 0);
  }
  if (!Active(g)) return Fail(g, flow);
  RunSessionUpkeep(g, flow);
  if (!GetCachedSlot11IsOne(g)) {
    if (!ReportQos(g, flow)) return 1;
  } else {
    PublishTiming(g, flow);
  }
  auto timing = TimingByte(g);
  if (!timing) return 1;
  if (*timing == kTimingNeedsSlotOrder) {
    SetFlowStep(g, flow, kSlotOrder);
    return 0;
  }
  if (*timing & kSyncUndecided) return 1;
  return Finish(g, flow, *timing);
}

// The guest confirms the host's order table with the bits of its own entries.
void ConfirmSlotOrder(Guest g, GuestAddr flow) {
  rex::GuestStackFrame frame(g, 16);
  auto& m = g.ref<SlotOrderMessage>(frame.addr());
  std::memset(&m, 0, sizeof(m));
  m.kind = kSlotOrderConfirm;
  uint8_t host = SessionServiceGetSlot12MemberIndex(g);
  if (host == kNoHost) {
    // Nothing sent and the timer left as it is: the next frame tries again.
    DebugLine(g, "no host to confirm the slot order to");
    return;
  }
  // Two bytes of bits: the table never holds more than 12 players.
  uint32_t players = std::min(GetSessionMemberCount(g), 16u);
  for (uint8_t i = 0; i < players; ++i) {
    if (SessionServiceMemberReady(g, i)) m.body[i / 8] |= uint8_t(1u << (i % 8));
  }
  if (SendMessageToMemberIndexFlags3(g, host, frame.addr(), sizeof(SlotOrderMessage),
                                     kMessageSlotOrder)) {
    DebugLine(g, "slot order confirmed");
    TimedCallbackSlot::Start(g, FlowTimerA(flow), kResendFrames);
  } else {
    DebugLine(g, "slot order confirmation not sent");
  }
}

// The host sends its order table to every entry of another console.
void SendSlotOrder(Guest g, GuestAddr flow) {
  rex::GuestStackFrame frame(g, 16);
  auto& m = g.ref<SlotOrderMessage>(frame.addr());
  m.kind = kSlotOrderTable;
  for (uint32_t j = 0; j < sizeof(m.body); ++j) m.body[j] = GetPlayOrderEntry(g, int32_t(j));
  uint32_t players = GetSessionMemberCount(g);
  for (uint32_t i = 0; i < players; ++i) {
    if (SessionServiceMemberReady(g, int32_t(i))) continue;
    if (!SendMessageToMemberIndexFlags3(g, uint8_t(i), frame.addr(), sizeof(SlotOrderMessage),
                                        kMessageSlotOrder)) {
      rex::SessionLog().warn("slot order not sent to session player {}", i);
    }
  }
  TimedCallbackSlot::Start(g, FlowTimerA(flow), kResendFrames);
}

uint32_t StepSlotOrder(Guest g, GuestAddr flow) {
  auto& f = SystemFlowView(g, flow);
  bool host = GetCachedSlot11IsOne(g) != 0;
  if (Entered(g, flow)) {
    DebugLine(g, "agreeing on the slot order");
    if (host) SortPlayOrderByConnection(g);
    f.flowTimerA.count = 0;
    f.flowTimerA.total = 0;
    f.flowTimerA.floor = 0;
    return 1;
  }
  if (!Active(g)) return Fail(g, flow);
  RunSessionUpkeep(g, flow);
  if (!host) {
    if (PeerSyncComplete(g) && f.flowTimerA.count <= 0) ConfirmSlotOrder(g, flow);
  } else if (!PeerSyncComplete(g)) {
    if (f.flowTimerA.count <= 0) SendSlotOrder(g, flow);
  } else {
    DebugLine(g, "every console has the slot order");
    rex::GuestStackFrame frame(g, 8);
    g.set_u32(frame.addr(), 0);
    if (ComputeSyncPropertyBytes(g, flow, frame.addr())) {
      SessionServiceSetIntProperty1F(g, frame.addr());
      DebugLine(g, "timing published");
    }
  }
  auto timing = TimingByte(g);
  if (!timing || (*timing & kSyncUndecided)) return 1;
  return Finish(g, flow, *timing);
}

// ---- Errors and the way back --------------------------------------------------------------------

// Winds the session down, then shows the result dialog of the next step.
uint32_t StepShutDown(Guest g, GuestAddr flow, int16_t step) {
  if (Entered(g, flow)) SystemFlowView(g, flow).flowPhase = kPhaseShutdown;
  int32_t t = SessionServiceGetState(g);
  if (t == 2 || t == kServiceCreated || t == 6) {
    SessionServiceCallSlot5Locked(g);
  } else if (t == kServiceNone || t == kServiceIdle) {
    ShutdownOnlineSession(g);
    SetFlowStep(g, flow, int16_t(step + 1));
  }
  return 1;
}

int16_t ShutDownAfterWaiting(Guest g) {
  return GetMembershipEndFlag(g) != 0 ? kShutDownSlots : kShutDownLost;
}

uint32_t StepAfterLobby(Guest g, GuestAddr flow) {
  if (Entered(g, flow)) {
    TimedCallbackSlot::Start(g, FlowTimerA(flow), kAfterLobbyFrames);
    g.ref<PlayerSetup>(GetPlayerSetup(g)).sessionLost = 0;
  }
  if (SystemFlowView(g, flow).flowTimerA.count <= 0) {
    SetFlowStep(g, flow, kWaitForSession);
    return 1;
  }
  if (SessionServiceGetState(g) != kServiceIdle) return 1;
  SetFlowStep(g, flow, ShutDownAfterWaiting(g));
  return 1;
}

uint32_t StepWaitForSession(Guest g, GuestAddr flow) {
  if (!Entered(g, flow) && IsHost(g) && SessionServiceGetState(g) == 6) {
    SessionServiceSlot11Then(g);
  }
  if (FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundCancel);
    SetFlowStep(g, flow, kShutDownLeft);
    return 0;
  }
  int32_t t = SessionServiceGetState(g);
  if (t == kServiceCreated && !SessionServiceSlot20IsOne(g)) {
    SessionServiceCallSlot33(g);
    SetFlowStep(g, flow, kLobby);
    return 1;
  }
  if (t != kServiceIdle) return 1;
  SetFlowStep(g, flow, ShutDownAfterWaiting(g));
  return 1;
}

}  // namespace

uint32_t SystemFlow::RunState6(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  int16_t step = CommitFlowStep(g, flow);
  switch (step) {
    case kStart:
      f.flowSelectedMember = 0;
      SyncMemberFlagB(g, flow);
      if (f.flowArgE != 0) {
        f.flowArgE = 0;
        f.flowPhase = kPhaseAfterLobby;
        SetFlowStep(g, flow, kAfterLobby);
        return 0;
      }
      g.ref<PlayerSetup>(GetPlayerSetup(g)).sessionLost = 0;
      SyncMemberFlagB(g, flow);
      SetFlowStep(g, flow, kLobby);
      return 0;
    case kLobby:
      return StepLobby(g, flow);
    case kViewPage:
      return StepViewPage(g, flow);
    case kLeaveDialog:
      return StepQuestion(g, flow, FlowMember(flow, offsetof(SystemFlow, flowPanelD)), kPhaseLeave,
                          kPauseThenLeave, kPauseThenLobby, [] {});
    case kPauseThenLeave:
      return StepPause(g, flow, kShutDownLeft, 0);
    case kPauseThenLobby:
      return StepPause(g, flow, kLobby, 0);
    case kSettings:
      return StepSettings(g, flow);
    case kPauseAfterSettings:
    case kPauseAfterDrop:
    case kPauseAfterKeep:
      return StepPause(g, flow, kLobby, 1);
    case kDropDialog:
      return StepDropDialog(g, flow);
    case kMatchStarting:
      return StepMatchStarting(g, flow);
    case kAllMeasured:
      return StepAllMeasured(g, flow);
    case kTiming:
      return StepTiming(g, flow);
    case kSlotOrder:
      return StepSlotOrder(g, flow);
    case kShutDownLost:
    case kShutDownLeft:
    case kShutDownSlots:
    case kShutDownGone:
      return StepShutDown(g, flow, step);
    case kResultLost:
      return StepResultDialog(g, flow, kPhaseResultLost);
    case kResultLeft:
    case kResultSlots:
      return StepResultDialog(g, flow, kPhaseResultLeft);
    case kResultGone:
      return StepResultDialog(g, flow, kPhaseResultGone);
    case kAfterLobby:
      return StepAfterLobby(g, flow);
    case kWaitForSession:
      return StepWaitForSession(g, flow);
    default:
      return 1;
  }
}

}  // namespace qf
