// Scene 7's two selection states. In state 7 every panel chooses its fighter, in state 8 every
// panel shares out the stat points of its resolved fighter; the panels run their own input. The
// scene moves pads between panels with the shoulder buttons, marks each pad done with start (back
// undoes it offline), lets pad 0 leave with back, and moves on once every present pad is done.
#include <array>

#include "core/input/player_slots.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "core/sound/cue_slot.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "world/fighter_services/world_random.h"

namespace qf {

namespace {

using rex::AddrOf;

constexpr uint32_t kStartButton = 0x00400000, kBackButtons = 0x00802000;
constexpr uint32_t kNextPanel = 0x00080000, kPreviousPanel = 0x00040000;
constexpr uint32_t kProfilePagesButton = 0x00008000;
constexpr int32_t kMoveSound = 0, kDoneSound = 1, kDecideSound = 69, kBackSound = 333;
constexpr int32_t kTimeLimitFrames = 3600;
constexpr int32_t kNoPad = -1;
constexpr int32_t kColours = 12, kRandomColour = 12;

// What tells the two states apart. In the second, a panel that changes hands keeps its state, and
// a pad moves only to a panel with a resolved fighter.
struct SelectionPhase {
  uint32_t phase;      // the scene's +96524
  int16_t panelState;  // the panels' state while the scene is in this one
  bool second;
};
constexpr SelectionPhase kFighterPhase{1, SelectionPanel::kChooseFighter, false};
constexpr SelectionPhase kStatPhase{2, SelectionPanel::kStatPoints, true};

Scene7& S(Guest g, GuestAddr scene) {
  return g.ref<Scene7>(scene);
}
void Request(Guest g, GuestAddr scene, int16_t state) {
  S(g, scene).state.pending = state;
}
GuestAddr Panel(Guest g, GuestAddr scene, uint32_t j) {
  return S(g, scene).panels[j];
}
SelectionPanel& P(Guest g, GuestAddr panel) {
  return g.ref<SelectionPanel>(panel);
}
uint8_t GameMode(Guest g) {
  return GameStateView(g).gameMode;
}
uint32_t Pressed(Guest g, GuestAddr scene, uint32_t slot) {
  return S(g, scene).listeners[slot].pad.pressed;
}

void RequestEveryPanel(Guest g, GuestAddr scene, int16_t state) {
  for (uint32_t j = 0; j < Scene7::kSlots; ++j) {
    if (const GuestAddr panel = Panel(g, scene, j)) SelectionPanel::RequestState(g, panel, state);
  }
}

// The pad that drives a panel, and in the fighter phase the panel asked to choose again.
void Drive(Guest g, GuestAddr panel, int32_t pad, const SelectionPhase& phase) {
  P(g, panel).drivingPad = pad;
  if (!phase.second) SelectionPanel::RequestState(g, panel, phase.panelState);
}

// The first panel that pad `pad` drives, or -1.
int32_t DrivenPanel(Guest g, GuestAddr scene, int32_t pad) {
  for (uint32_t j = 0; j < Scene7::kSlots; ++j) {
    const GuestAddr panel = Panel(g, scene, j);
    if (panel && P(g, panel).drivingPad == pad) return int32_t(j);
  }
  return -1;
}

// A shoulder button moves the pad to the next free panel it may take, forward or backward.
void MovePad(Guest g, GuestAddr scene, int32_t pad, bool forward, const SelectionPhase& phase) {
  const int32_t j = DrivenPanel(g, scene, pad);
  if (j < 0) return;
  const int32_t slots = int32_t(Scene7::kSlots);
  int32_t m = j;
  for (int32_t step = 0; step < slots; ++step) {
    m = forward ? (m + 1) % slots : (m + slots - 1) % slots;
    const GuestAddr panel = Panel(g, scene, uint32_t(m));
    if (!panel) continue;
    const SelectionPanel& p = P(g, panel);
    if (p.drivingPad != kNoPad || !(p.noPad || m == pad)) continue;
    if (phase.second && p.resolvedFighterId == kNoFighterId) continue;
    if (m == j) return;
    Drive(g, Panel(g, scene, uint32_t(j)), kNoPad, phase);
    Drive(g, panel, pad, phase);
    RequestSoundById(g, kMoveSound, 0);
    return;
  }
}

// Entry: the phase word, the done flags cleared, every panel in the phase's state and driven by
// its own slot's pad, the appear animation and the time limit.
void Enter(Guest g, GuestAddr scene, const SelectionPhase& phase) {
  S(g, scene).phase = phase.phase;
  for (uint8_t& done : S(g, scene).done) done = 0;
  const GuestAddr setup = GetPlayerSetup(g);
  for (uint32_t j = 0; j < Scene7::kSlots; ++j) {
    const GuestAddr panel = Panel(g, scene, j);
    if (!panel) continue;
    SelectionPanel::RequestState(g, panel, phase.panelState);
    P(g, panel).drivingPad = PlayerSetup::HasPad(g, setup, int32_t(j)) ? int32_t(j) : kNoPad;
  }
  rex::CallVirtual<void>(g, AddrOf(scene, &Scene7::spritePair), UiSpritePair::kSlotRequestState3);
  TimedCallbackSlot::Start(g, AddrOf(scene, &Scene7::countdownB), kTimeLimitFrames);
}

enum class PadOutcome { kGoOn, kLeftAndDone, kLeftAndAgain };

// Pad 0's back outside a session: every panel goes inactive and the scene leaves the selection.
PadOutcome Leave(Guest g, GuestAddr scene, bool session, const SelectionPhase& phase) {
  RequestSoundById(g, kBackSound, 0);
  RequestEveryPanel(g, scene, SelectionPanel::kInactive);
  if (phase.second) {
    Request(g, scene, Scene7::kSelectFighters);
    return PadOutcome::kLeftAndAgain;
  }
  if (GameMode(g) == 3 || session) {
    S(g, scene).base.exitCode = Scene7::kResultLeft;
    Request(g, scene, Scene7::kFadeOut);
    return PadOutcome::kLeftAndAgain;
  }
  Request(g, scene, Scene7::kRulesPage);
  return PadOutcome::kLeftAndDone;
}

PadOutcome HandlePad(Guest g, GuestAddr scene, uint32_t i, bool session,
                     const SelectionPhase& phase) {
  const uint32_t pressed = Pressed(g, scene, i);
  const int32_t pad = int32_t(i);
  if (S(g, scene).done[i]) {
    if (session || !(pressed & kBackButtons)) return PadOutcome::kGoOn;
    RequestSoundById(g, kBackSound, 0);
    S(g, scene).done[i] = 0;
    if (const GuestAddr panel = Panel(g, scene, i)) Drive(g, panel, pad, phase);
    return PadOutcome::kGoOn;
  }
  if (i == 0 && !session && (pressed & kBackButtons)) {
    const GuestAddr first = Panel(g, scene, 0);
    const bool leaves =
        phase.second || (first && P(g, first).state.current != SelectionPanel::kFighterSettings);
    if (leaves) return Leave(g, scene, session, phase);
  }
  bool done = (pressed & kStartButton) != 0;
  // A pad whose user the session does not know counts as done.
  if (session && !TableMemberSlot15IsOne(g, pad) && !IsMemberFrameAvailable(g, i)) done = true;
  if (done) {
    RequestSoundById(g, kDoneSound, 0);
    S(g, scene).done[i] = 1;
    const int32_t j = DrivenPanel(g, scene, pad);
    if (j >= 0) Drive(g, Panel(g, scene, uint32_t(j)), kNoPad, phase);
    return PadOutcome::kGoOn;
  }
  if (pressed & (kNextPanel | kPreviousPanel)) {
    MovePad(g, scene, pad, (pressed & kNextPanel) != 0, phase);
  }
  return PadOutcome::kGoOn;
}

uint32_t RunSelection(Guest g, GuestAddr scene, const SelectionPhase& phase) {
  if (S(g, scene).state.changed) {
    Enter(g, scene, phase);
    return 1;
  }
  const bool session = SessionServiceIsState6(g) != 0;
  const GuestAddr setup = GetPlayerSetup(g);
  bool all = true;
  for (uint32_t i = 0; i < Scene7::kSlots; ++i) {
    if (!PlayerSetup::HasPad(g, setup, int32_t(i))) continue;
    switch (HandlePad(g, scene, i, session, phase)) {
      case PadOutcome::kLeftAndDone:
        return 1;
      case PadOutcome::kLeftAndAgain:
        return 0;
      case PadOutcome::kGoOn:
        break;
    }
  }
  for (uint32_t i = 0; i < Scene7::kSlots; ++i) {
    if (PlayerSetup::HasPad(g, setup, int32_t(i)) && !S(g, scene).done[i]) all = false;
  }
  // The time limit of a session.
  if (session && !all && S(g, scene).countdownB.count <= 0) {
    RequestSoundById(g, kDoneSound, 0);
    all = true;
  }
  if (all && !phase.second) {
    Scene7::EnsureTwoPlayers(g, scene);
    for (uint32_t j = 0; j < Scene7::kSlots; ++j) {
      const GuestAddr panel = Panel(g, scene, j);
      if (!panel) continue;
      SelectionPanel::RequestState(g, panel, SelectionPanel::kInactive);
      SelectionPanel::ResolveRandomChoices(g, panel);
    }
    const uint8_t mode = GameMode(g);
    if (mode == 3) {
      S(g, scene).base.exitCode = Scene7::kResultStart;
      Request(g, scene, Scene7::kFadeOut);
    } else if (mode == 2) {
      Request(g, scene, Scene7::kAllReady);
    } else {
      Scene7::EnsureTwoColours(g, scene);
      Request(g, scene, Scene7::kSecondSelection);
    }
    return 0;
  }
  if (all) {
    RequestEveryPanel(g, scene, SelectionPanel::kInactive);
    Request(g, scene, Scene7::kAllReady);
    return 0;
  }
  if (!phase.second && GameMode(g) == 3 &&
      (Scene7::GetControllingPlayerPressed(g, scene) & kProfilePagesButton)) {
    RequestSoundById(g, kDecideSound, 0);
    Request(g, scene, Scene7::kOutro);
    return 0;
  }
  return 1;
}

}  // namespace

uint32_t Scene7::SelectFightersState(Guest g, GuestAddr scene) {
  return RunSelection(g, scene, kFighterPhase);
}

uint32_t Scene7::SecondSelectionState(Guest g, GuestAddr scene) {
  return RunSelection(g, scene, kStatPhase);
}

void Scene7::EnsureTwoPlayers(Guest g, GuestAddr scene) {
  if (GameMode(g) != 1) return;
  const bool rule = GameStateView(g).profile.option1 == 1;
  // Under the random-fighter rule a panel takes part by its byte, else by its fighter.
  const auto takes_part = [&](const SelectionPanel& p) {
    return rule ? p.takePart == 0 : p.fighterId != kNoFighterId;
  };
  uint32_t taking = 0;
  for (uint32_t j = 0; j < kSlots; ++j) {
    if (const GuestAddr panel = Panel(g, scene, j)) taking += takes_part(P(g, panel)) ? 1 : 0;
  }
  if (taking > 1) return;
  for (uint32_t j = 0; j < kSlots; ++j) {
    const GuestAddr panel = Panel(g, scene, j);
    if (!panel || takes_part(P(g, panel))) continue;
    if (rule) {
      P(g, panel).takePart = 0;
    } else {
      P(g, panel).fighterId = kRandomFighterId;
    }
    return;
  }
}

void Scene7::EnsureTwoColours(Guest g, GuestAddr scene) {
  if (GameMode(g) != 1) return;
  std::array<uint32_t, kSlots> taking{};
  uint32_t count = 0;
  for (uint32_t j = 0; j < kSlots; ++j) {
    const GuestAddr panel = Panel(g, scene, j);
    if (panel && P(g, panel).resolvedFighterId != kNoFighterId) taking[count++] = j;
  }
  for (uint32_t n = 1; n < count; ++n) {
    if (P(g, Panel(g, scene, taking[n])).colourIndex !=
        P(g, Panel(g, scene, taking[0])).colourIndex) {
      return;
    }
  }
  std::array<uint32_t, kSlots> candidates{};
  uint32_t n_candidates = 0;
  if (GameStateView(g).profile.groupMode != 1) {
    for (uint32_t n = 0; n < count; ++n) {
      if (P(g, Panel(g, scene, taking[n])).colourChoice == kRandomColour) {
        candidates[n_candidates++] = taking[n];
      }
    }
  }
  if (n_candidates == 0) {
    candidates = taking;
    n_candidates = count;
  }
  if (n_candidates == 0) return;
  const int32_t pick = RandomBelow(g, int32_t(n_candidates));
  SelectionPanel& p = P(g, Panel(g, scene, candidates[size_t(pick)]));
  const int32_t next = p.colourIndex + 1;
  p.colourIndex = next >= kColours ? 0 : next;
}

}  // namespace qf
