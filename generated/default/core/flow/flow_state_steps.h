// What the working states of the flow share: the declarations of the session, sound, widget and
// panel routines they call, the helpers of their handlers, and the sub-states that the find, host
// and start states have in common (choice panel, pause, shutdown). Main thread only.
#pragma once

#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/input/player_slots.h"
#include "core/session/group_entries.h"
#include "core/session/link_quality.h"
#include "core/session/member_queries.h"
#include "core/session/member_table.h"
#include "core/session/session_hosting.h"
#include "core/session/session_layer.h"
#include "core/session/session_listener.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "core/system/online_group.h"
#include "core/system/platform_services.h"
#include "core/system/system_dialogs.h"
#include "core/system/user_signin.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"
#include "ui/panels/online_panels.h"
#include "ui/profile_dialog/profile_dialog.h"
#include "ui/widgets/widget.h"
#include "world/display/transition_panel.h"

namespace qf {

// GameState match words the host publishes as session properties (the match header starts at the
// first), and the ProgressData byte of the resume point's next stage type.
inline constexpr uint32_t kGameStateMatchWordB = 1936, kGameStateMatchWordC = 1940;

// The byte per next-stage type (66 entries) that a hosted session's difficulty is read from.
inline constexpr GuestAddr kStageDifficultyTable = 0x82914848;
inline constexpr int32_t kStageTypes = 66;

// Pressed-button bits of the flow's input (guest values).
inline constexpr uint32_t kFlowButtonCancel = 0x802000;
inline constexpr uint32_t kFlowButtonConfirm = 0x401000;
inline constexpr uint32_t kFlowButtonNext = 0x22;
inline constexpr uint32_t kFlowButtonMove = 0x33;
inline constexpr uint32_t kFlowButtonSearchAgain = 0x4000;
inline constexpr uint32_t kFlowButtonGamerCard = 0x8000;
// Rows a list of the flow shows.
inline constexpr uint32_t kFlowListRows = 20;

// Sound ids of the flow.
inline constexpr int32_t kSoundMove = 0, kSoundTake = 1, kSoundConfirm = 69, kSoundCancel = 333,
                         kSoundRefused = 339, kSoundCreated = 362;

// Session service states the flow tells apart.
inline constexpr int32_t kServiceNone = -1, kServiceIdle = 0, kServiceCreated = 3;

// ---- Helpers of the state handlers -------------------------------------------------------------

// The boolean of a boolean result: its low byte.
inline bool LowByte(uint32_t result) {
  return (result & 0xFF) != 0;
}
inline void PlaySound(Guest g, int32_t id) {
  RequestSoundById(g, id, 0);
}
inline int32_t ServiceState(Guest g) {
  return SessionServiceGetState(g);
}

inline GuestAddr FlowMember(GuestAddr flow, size_t offset) {
  return flow + uint32_t(offset);
}
inline GuestAddr FlowTimerA(GuestAddr flow) {
  return FlowMember(flow, offsetof(SystemFlow, flowTimerA));
}
// Requests sub-state `step` for the next commit of FlowStep.
inline void SetFlowStep(Guest g, GuestAddr flow, int16_t step) {
  g.ref<SystemFlow>(flow).flowStep.pending = step;
}
inline uint32_t FlowPressed(Guest g, GuestAddr flow) {
  return g.ref<SystemFlow>(flow).flowInput.pad.pressed;
}
// The cancel buttons, honoured only while the request lets the user cancel.
inline bool FlowCancelPressed(Guest g, GuestAddr flow) {
  return g.ref<SystemFlow>(flow).flowArgF != 0 && (FlowPressed(g, flow) & kFlowButtonCancel);
}
// Requests `state` for the next commit and forces its entry even when it is the current one.
inline void FlowEnterState(Guest g, GuestAddr flow, int16_t state) {
  auto& f = g.ref<SystemFlow>(flow);
  f.flowState.pending = state;
  f.flowState.first = 1;
}
// The preamble of the handlers with sub-states: FlowStep starts at 0 whenever FlowState has just
// changed, then is committed; answers the sub-state to run.
int16_t CommitFlowStep(Guest g, GuestAddr flow);
// Another console is still in the session.
bool RemoteEntriesPresent(Guest g);
// Ends the conversation with `result`; the flow is idle from its next run.
void EndFlow(Guest g, GuestAddr flow, uint32_t result);

// A list step of the flow's lists: wraps at both ends and keeps the row within the 20 shown.
struct ListMove {
  uint32_t row;
  uint32_t top;
};
ListMove MoveListRow(uint32_t row, uint32_t top, uint32_t count, bool next);

// Opens `panel` (building it first with `builder` when non-zero) and enables its input.
void OpenFlowPanel(Guest g, GuestAddr panel, GuestAddr builder);
// Whether a panel closed with either of its flags.
bool PanelClosed(Guest g, GuestAddr panel);

// The sub-states shared by the find, host and start states; each answers the handler's result.
// The choice panel `panel` (built by `builder`, shown with `phase`): closes with sound 69 into
// sub-state `next`.
uint32_t StepChoicePanel(Guest g, GuestAddr flow, GuestAddr panel, GuestAddr builder,
                         uint32_t phase, int16_t next);
// A dialog that tells how the session ended: shows `phase` from its first frame and is left only
// by cancel, while the request lets the user cancel, with FlowResult 2.
uint32_t StepResultDialog(Guest g, GuestAddr flow, uint32_t phase);
// The 12-frame pause on FlowTimerA (the flow's update counts it down): true once it is over.
bool StepPauseDone(Guest g, GuestAddr flow);
// One frame of winding the online session down: releases a pending task unless the session is
// created, then shuts down and ends the conversation with FlowResult 2 once the service is gone or
// idle, or asks a created (or, with `also_state_2`, a starting) session to end. Answers 1; true in
// `ended` when the conversation ended.
uint32_t StepShutdown(Guest g, GuestAddr flow, bool also_state_2 = false, bool* ended = nullptr);

// The find and host states open alike: set-up, then the first choice panel and a pause before the
// start (sub-states 1, 2), or, with the link down in mode 1, the second panel and a pause before
// the end with code 2 (sub-states 3, 4); sub-state 5 starts the session layer.
inline constexpr int16_t kOfferPanelA = 1, kOfferPanelB = 3, kOfferStart = 5;
// The sub-state the set-up goes to.
int16_t OfferFirstStep(Guest g, GuestAddr flow);
// Runs sub-states 1 to 4 of the find and host states.
uint32_t StepOfferPanels(Guest g, GuestAddr flow, int16_t step);

// The sub-states (FlowStep) that the find and host states open with.
namespace offer_step {
enum : int16_t {
  kSetUp,
  kPanelA = kOfferPanelA,
  kPauseThenStart,
  kPanelB = kOfferPanelB,
  kPauseThenEnd,
  kStart = kOfferStart,
};
}  // namespace offer_step
// The sub-states of the find state.
namespace find_step {
using namespace offer_step;
enum : int16_t {
  kWaitForService = kStart + 1,
  kSearch,
  kResultList,
  kConfirmation,
  kShutDown,
  kNothingFound,
  kSubStates,
};
}  // namespace find_step
// The sub-states of the host state.
namespace host_step {
using namespace offer_step;
enum : int16_t {
  kHost = kStart + 1,
  kWaitForSession,
  kFriendsUi,
  kShutDown,
};
}  // namespace host_step
// The sub-states of the start state: the choice panel (once per flow) and its pause, the start of
// the session layer, the wait for an idle service, the shutdown on cancel.
namespace start_step {
enum : int16_t { kSetUp, kPanel, kPause, kStartLayer, kWaitForIdle, kShutDown };
}  // namespace start_step
// The sub-states of the acceptance state.
namespace accept_step {
enum : int16_t {
  kRoute,
  kIntro,
  kAcceptMenu,
  kHostChoice,
  kWaitReady,
  kStartMatch,
  kAllReported,
  kTiming,
  kCopyMatch,
  kEndLost,
  kLostMessage,
  kEndRefused,
  kRefusedMessage,
};
}  // namespace accept_step
// The sub-states of the create-or-join state; each shutdown is followed by its error dialog.
namespace create_join_step {
enum : int16_t {
  kSetUp,
  kStartAttempts,
  kSettle,
  kMatchHeader,
  kProfileSource,
  kNatCheck,
  kWaitForConsoles,
  kShutDownFailed,
  kDialogFailed,
  kShutDownCancelled,
  kDialogCancelled,
  kShutDownSessionFull,
  kDialogSessionFull,
  kShutDownNat,
  kDialogNat,
};
}  // namespace create_join_step
// The sub-states of the lobby state.
namespace lobby_step {
enum : int16_t {
  kStart,
  kLobby,
  kViewPage,
  kLeaveDialog,
  kPauseThenLeave,
  kPauseThenLobby,
  kSettings,
  kPauseAfterSettings,
  kDropDialog,
  kPauseAfterDrop,
  kPauseAfterKeep,
  kMatchStarting,
  kAllMeasured,
  kTiming,
  kSlotOrder,
  kShutDownLost,  // 15..22: shutdown steps, each followed by its result dialog
  kResultLost,
  kShutDownLeft,
  kResultLeft,
  kShutDownSlots,
  kResultSlots,
  kShutDownGone,
  kResultGone,
  kAfterLobby,
  kWaitForSession,
  kSteps,
};
}  // namespace lobby_step
// The sub-states of the connection-lost state: the warning (checked only when the driver forced the
// state), the shutdown of the online session, and the end, where it stays.
namespace lost_step {
enum : int16_t { kWarn, kShutDown, kEnded };
}  // namespace lost_step

// ---- Routines of the states ---------------------------------------------------------------------

// Starts the session layer for the flow's controllers; the low byte of the result is non-zero
// when it started.
QF_ROUTINE(0x8248B258, uint32_t, StartSessionForFlow, GuestAddr flow);
// 1 the first time in the life of the flow that it may show its choice panel, else 0.
QF_ROUTINE(0x8248B508, uint32_t, TryBeginFlowDialogOnce, GuestAddr flow);
// Empties a vector of words without releasing its storage.
QF_ROUTINE(0x8248F168, void, ClearWordVector, GuestAddr vector);
// Start the session searches of the find state; both answer 1.
QF_ROUTINE(0x82493A88, uint32_t, StartSessionSearchA, GuestAddr flow);
QF_ROUTINE(0x82493C70, uint32_t, StartSessionSearchB, GuestAddr flow);
// Fills FlowResultIndices with the usable results of the last search, in the service's order.
QF_ROUTINE(0x8248FA28, void, CollectSearchResults, GuestAddr flow);

}  // namespace qf
