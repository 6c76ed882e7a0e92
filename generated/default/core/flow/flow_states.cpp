// The working states of the flow that have no session start of their own: the player list,
// controller assignment, the two one-choice menus and the loss of the connection. Each handler runs
// its state's steps for one frame; a state not built yet logs once and answers "done", so the
// driver never spins on it.
#include "core/flow/flow_state_steps.h"
#include "core/input/player_slots.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/session/group_entries.h"
#include "core/session/session_service.h"
#include "core/timing/state_latch.h"
#include "platform/crt/std_vector.h"
#include "rex/logging.h"

namespace qf {
namespace {

// Carries the player from the list of people to the search for a session, or out of the flow.
// RunState7 turns a confirmed row into a pending state, and RunState8 and RunState10 then lead on
// to kStateFind or back to the list. flowArgA travels with that choice: 0 on the search route, 1
// on the controller route. RunState9 ends the flow after one menu, while RunState11 warns and then
// shuts the session down in steps.
constexpr uint32_t kPhasePlayerList = 17, kPhaseConnectionLost = 16;
// Buttons of the controller assignment.
constexpr uint32_t kAssignConfirm = 0x400000, kAssignCancel = 0x802000;
// The widget state in which the controller assignment takes input.
constexpr int16_t kWidgetShown = 3;
// The first word of a player record: how the player can be joined.
constexpr uint64_t kPlayerJoinBySearch = 0x1, kPlayerJoinByPads = 0x2;

// The ends are guest addresses of 4-byte words, so their byte distance divided by 4 is the row
// count: 0x1000 and 0x100C give 3, equal ends give 0.
uint32_t ListCount(Guest g, GuestAddr flow) {
  const auto& v = g.ref<SystemFlow>(flow).flowListB;
  return (uint32_t(v.last) - uint32_t(v.first)) / 4;
}
// Does no range check: row must be below ListCount, which RunState7 ensures by clamping the
// selection and returning early on an empty list.
uint32_t ListKey(Guest g, GuestAddr flow, uint32_t row) {
  return g.u32(uint32_t(g.ref<SystemFlow>(flow).flowListB.first) + 4 * row);
}

// A pick from the player list: where the player can be joined from, or 0 when not at all.
uint64_t PickedPlayerWays(Guest g, uint32_t key) {
  if ((IsRemoteGroupEntryInThisTitle(g, int32_t(key)) & 0xFF) != 1) return 0;
  if ((PlayerRecordHasFlag8(g, key) & 0xFF) != 1) return 0;
  rex::GuestStackFrame frame(g, 16);
  if ((GetRemoteGroupEntryPair(g, frame.addr(), frame.addr(8), int32_t(key)) & 0xFF) != 1) {
    return 0;
  }
  // The word at the lower address is the high half, so words 0 and 3 join to 0x3. The mask then
  // drops all but the two join bits: 0x5 becomes 0x1.
  uint64_t first = (uint64_t(g.u32(frame.addr())) << 32) | g.u32(frame.addr(4));
  return first & (kPlayerJoinBySearch | kPlayerJoinByPads);
}

// The one-choice menus open themselves on entry.
void OpenChoiceMenu(Guest g, GuestAddr flow, GuestAddr menu) {
  g.ref<SystemFlow>(flow).flowPhase = 0;
  OpenFlowPanel(g, menu, 0);
}

}  // namespace

uint32_t SystemFlow::RunState7(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  GuestAddr list = FlowMember(flow, offsetof(SystemFlow, flowListB));
  if (f.flowState.changed) {
    f.flowListSelected = 0;
    f.flowListTop = 0;
    f.flowPhase = kPhasePlayerList;
    ClearWordVector(g, list);
  }
  ClearWordVector(g, list);
  uint32_t n = uint32_t(SessionListUnmarkedCount(g));
  // Stores entry indices, not row numbers, so the two differ once an entry is skipped: if 0, 2 and
  // 5 pass the test, row 1 holds key 2.
  for (uint32_t key = 0; key < n; ++key) {
    if ((IsRemoteGroupEntryInThisTitle(g, int32_t(key)) & 0xFF) == 1) {
      stl::VectorAppendWord(g, list, key);
    }
  }
  // The rebuilt list may be shorter than in the last frame, so the selection is pulled back inside
  // it: row 4 of a list now 3 long becomes row 2.
  uint32_t c = ListCount(g, flow);
  if (c == 0) {
    f.flowListTop = 0;
    f.flowListSelected = 0;
  } else if (f.flowListSelected >= c) {
    f.flowListSelected = c - 1;
  }
  // Tested before the empty-list return, so the player can still back out when nobody is listed.
  if (FlowCancelPressed(g, flow)) {
    PlaySound(g, kSoundCancel);
    EndFlow(g, flow, 2);
    return 1;
  }
  if (c == 0) return 1;
  uint32_t pressed = FlowPressed(g, flow);
  if (pressed & kFlowButtonMove) {
    uint32_t old = f.flowListSelected;
    ListMove m = MoveListRow(old, f.flowListTop, c, (pressed & kFlowButtonNext) != 0);
    f.flowListSelected = m.row;
    f.flowListTop = m.top;
    if (m.row == old) return 1;
    PlaySound(g, kSoundMove);
    UiSpriteTriple::SetBarScaleY(g, FlowMember(flow, offsetof(SystemFlow, flowSprites)),
                                 GetFloatConstantB(g));
    return 1;
  }
  uint32_t key = ListKey(g, flow, f.flowListSelected);
  if (pressed & kFlowButtonGamerCard) {
    ShowRemoteGroupEntryGamerCard(g, key);
    return 1;
  }
  if (!(pressed & kFlowButtonConfirm)) return 1;
  uint64_t ways = PickedPlayerWays(g, key);
  if (ways == 0) {
    PlaySound(g, kSoundRefused);
    return 1;
  }
  PlaySound(g, kSoundTake);
  // With both ways set (value 3) the search wins, because it is tested first.
  if (ways & kPlayerJoinBySearch) {
    if (ProgressDataView(g).tail.stageType != 0) {
      f.flowState.pending = SystemFlow::kStateChoiceG;
      return 0;
    }
    f.flowState.pending = SystemFlow::kStateFind;
    f.flowArgA = 0;
    return 1;
  }
  f.flowState.pending = SystemFlow::kStateAssignPads;
  f.flowArgA = 1;
  return 1;
}

uint32_t SystemFlow::RunState8(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  if (f.flowState.changed) {
    f.flowPhase = 0;
    PlayerSetup::ResetPads(g, GetPlayerSetup(g));
    for (uint32_t k = 0; k < 4; ++k) {
      GuestAddr widget = DialogWidget(flow, k);
      Widget::RequestState1(g, widget);
      Widget::SetInputEnabled(g, widget, 1u);
      SetPanelFlagByte(g, widget);
    }
  }
  // Only widget 0 is asked, on behalf of all four; until it reaches this state, button presses are
  // ignored.
  if (g.ref<Widget>(DialogWidget(flow, 0)).state.current != kWidgetShown) return 1;
  uint32_t pressed = FlowPressed(g, flow);
  if (pressed & kAssignConfirm) {
    PlaySound(g, kSoundConfirm);
    for (uint32_t k = 0; k < 4; ++k) {
      GuestAddr widget = DialogWidget(flow, k);
      Widget::ForceState5(g, widget);
      int32_t slot = int32_t(FindSlotOfPanelPad(g, widget));
      // The user word is written only for a panel whose slot has a pad; for the others it keeps
      // its earlier value.
      if (PlayerSetup::HasPad(g, GetPlayerSetup(g), slot) != 0) {
        SetSlotUserWord(g, k, CountAssignedPadsBelow(g, widget));
      }
    }
    f.flowState.pending = SystemFlow::kStateFind;
    return 1;
  }
  if (pressed & kAssignCancel) {
    PlaySound(g, kSoundCancel);
    for (uint32_t k = 0; k < 4; ++k) {
      Widget::ForceState5(g, DialogWidget(flow, k));
    }
    f.flowState.pending = SystemFlow::kStatePlayerList;
  }
  return 1;
}

uint32_t SystemFlow::RunState9(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  GuestAddr menu = FlowMember(flow, offsetof(SystemFlow, flowMenuB));
  if (f.flowState.changed) OpenChoiceMenu(g, flow, menu);
  bool closed = false;
  if (g.ref<Widget>(menu).closedByAccept) {
    PlaySound(g, kSoundTake);
    // Any accepted row closes the menu, but only row 0 opens the system interface first.
    if (uint32_t(g.ref<Widget>(menu).selectedIndex) == 0) OpenSystemUiForActivePad(g);
    closed = true;
  } else if (g.ref<Widget>(menu).closedByBack) {
    PlaySound(g, kSoundCancel);
    closed = true;
  }
  if (closed) EndFlow(g, flow, 1);
  return 1;
}

uint32_t SystemFlow::RunState10(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  GuestAddr panel = FlowMember(flow, offsetof(SystemFlow, flowPanelG));
  if (f.flowState.changed) OpenChoiceMenu(g, flow, panel);
  if (g.ref<Widget>(panel).closedByAccept) {
    PlaySound(g, kSoundConfirm);
    // Accepting any other row falls through to the shared exit below and returns to the player
    // list, just like backing out.
    if (uint32_t(g.ref<Widget>(panel).selectedIndex) == 0) {
      Widget::ForceState5(g, panel);
      f.flowState.pending = SystemFlow::kStateFind;
      f.flowArgA = 0;
      return 1;
    }
  } else if (g.ref<Widget>(panel).closedByBack) {
    PlaySound(g, kSoundCancel);
  } else {
    return 1;
  }
  Widget::ForceState5(g, panel);
  f.flowState.pending = SystemFlow::kStatePlayerList;
  return 1;
}

uint32_t SystemFlow::RunState11(Guest g, GuestAddr flow) {
  auto& f = g.ref<SystemFlow>(flow);
  switch (CommitFlowStep(g, flow)) {
    case lost_step::kWarn:
      f.flowPhase = kPhaseConnectionLost;
      // With flowLost at 0 the check is skipped and the shutdown starts at once; otherwise this
      // step repeats until the low byte of the answer is nonzero.
      if (f.flowLost != 0 && !LowByte(CheckOnlineConnectionAndWarn(g, 0))) return 1;
      SetFlowStep(g, flow, lost_step::kShutDown);
      return 0;
    case lost_step::kShutDown: {
      bool ended = false;
      StepShutdown(g, flow, true, &ended);
      if (ended) SetFlowStep(g, flow, lost_step::kEnded);
      return 1;
    }
    // kEnded lands here: the handler then sets no further step or state and just answers 1.
    default:
      return 1;
  }
}

}  // namespace qf
