// The kinds' computer players: the controllers' state step and think entry, the duel a decision
// reads (both fighters and their distances), the opening pose, the nearest-target state, the
// presses and special requests and the range keeping. Main thread only; no locks.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "fighters/kind_shapes/kind_slots.h"
#include "rex/ppc/guest.h"

namespace qf {

// The controllers' state step on +24: a fresh controller (0) clears its work word (+60) and runs
// (16); a running one answers its decision slot `decide`; a finish requested (48) moves to 49, and
// 48 and 49 set the finished flag (+76); every other state does nothing. Answers 1 outside 16.
struct ControllerState {
  static constexpr uint16_t kFresh = 0;
  static constexpr uint16_t kRunning = 16;
  static constexpr uint16_t kFinishRequested = 48;
  static constexpr uint16_t kFinished = 49;
};
uint32_t StepControllerState(Guest g, GuestAddr controller, uint32_t decide);

// What the controllers' decisions read: both fighters resolved through the controller's own and
// opponent handles (+28 and +44), and their distances.
struct Duel {
  GuestAddr own = 0;
  GuestAddr opponent = 0;
  int32_t dx = 0, dy = 0, dz = 0;  // absolute, 16.16
  bool ownStanding = false, opponentStanding = false;
  bool ownAir = false, opponentAir = false;
  bool ownAbove = false;  // the own fighter's y below the opponent's
  bool ownBelow = false;
  uint32_t toward = 0;  // 8 when the own fighter is left of the opponent, else 4
};
// False (and nothing resolved) when either handle is empty: the frame is skipped.
bool ResolveDuel(Guest g, GuestAddr controller, Duel& d);
// The opening pose of a fresh controller's fighter: sequence 16, command 2, standing still.
void StartOpeningPose(Guest g, GuestAddr own);
// The targeting state of the controllers: the nearest opponent of `own` into +44 (emptied when
// there is none) and, while one is held, the controller's decision slot `decide`. True when the
// fighter is in a reaction (96 to 159) or a common action (29 or below): the state is left.
bool TargetNearest(Guest g, GuestAddr controller, GuestAddr own, uint32_t decide);
// The two input words stored whole, then the own fighter turned toward the opponent.
void Press(Guest g, GuestAddr controller, const Duel& d, uint32_t word, uint32_t word2);
// The own fighter turned toward the opponent, then asked for special move `code`, its facing as
// the window's value byte.
void Special(Guest g, GuestAddr controller, const Duel& d, int32_t code);
// What FighterController::ForwardSlot230 and ForwardSlot231 forward, made in place: the own
// fighter's slot `slot` with the arguments after the fighter; 0 and no call without an own
// fighter. The decision rows ask it several times a frame: a typed call spares each ask the
// indirect-call lookup of the forwarder and its hop.
template <class... A>
[[gnu::always_inline]] inline uint32_t OwnFighterSlot(Guest g, GuestAddr controller, uint32_t slot,
                                                      A... args) {
  const GuestAddr own = HandleGet(g, rex::AddrOf(controller, &FighterController::fighter));
  return own ? rex::CallVirtual<uint32_t>(g, own, slot, args...) : 0u;
}
// FighterController::ForwardSlot231 with `gate`: non-zero when the follow-up group may start.
bool Available(Guest g, GuestAddr controller, uint32_t gate);
// RandomBelow(n) answered 0.
bool Chance(Guest g, int32_t n);
// The controllers' range keeping: each band ORs a direction into the own fighter's first input
// word and keeps its other bits. Closer than 96.0 in x: away from the opponent; beyond 192.0:
// toward it; closer than 96.0 in y: away; beyond 128.0: toward; beyond 6.0 in z: toward.
void KeepRange(Guest g, const Duel& d);

// The controllers' think entry: the twin decision routine while the rule option holds, else the
// first.
template <auto Decide, auto Twin>
void ThinkByOption(Guest g, GuestAddr controller) {
  if (GameRuleFlagActive(g)) {
    Twin(g, controller);
  } else {
    Decide(g, controller);
  }
}

}  // namespace qf
