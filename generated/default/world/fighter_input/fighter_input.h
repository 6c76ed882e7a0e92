// Helpers the input decisions share: the input words as they read them and the calls of the
// fighter's slots. The routines themselves are declared with the Fighter view. Main thread only.
#pragma once

#include <cstdint>

#include "core/input/sequence_records.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "world/fighters/fighter.h"

namespace qf::fighter_input {
using rex::AddrOf;

using rex::Guest;
using rex::GuestAddr;

inline constexpr uint32_t kDirections = 0x0F;
inline constexpr uint32_t kButton1 = 0x100;
inline constexpr uint32_t kButton2 = 0x200;
inline constexpr uint32_t kButton3 = 0x400;
inline constexpr uint32_t kReactionButton = 0x1000;
inline constexpr uint32_t kEffectButton = 0x2000;
inline constexpr uint32_t kSpecialButton = 0x4000;

// Actions several decisions test: the run (no gestures; slot 110 before some starts under the
// rule option) and the action in which no special starts.
inline constexpr int32_t kActionRun = 23;
inline constexpr int32_t kActionSpecialBlocked = 24;

// The input word I (+1168).
inline uint32_t Held(const Fighter& f) {
  return f.input.pad.held;
}
// The button word P: the second input word (+1172) ORed with the frozen one (+1772).
inline uint32_t Buttons(const Fighter& f) {
  return f.input.pad.pressed | f.frozenInput;
}

// On the floor: y at or below it (y grows downward).
inline bool OnGround(const Fighter& f) {
  return int32_t(f.object.body.position[1]) >= int32_t(f.object.body.familyWord);
}

// A query slot: its low byte.
inline bool Ask(Guest g, GuestAddr fighter, uint32_t slot) {
  return uint8_t(rex::CallVirtual<uint32_t>(g, fighter, slot)) != 0;
}
inline int32_t Action(Guest g, GuestAddr fighter) {
  return rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber);
}
// A start slot; the decision answers 1 after it.
inline uint32_t Start(Guest g, GuestAddr fighter, uint32_t slot) {
  rex::CallVirtual(g, fighter, slot);
  return 1;
}
// An attack of the rule-option scheme: the slot, then its chain bit.
uint32_t StartChained(Guest g, GuestAddr fighter, uint32_t slot);
// The special: facing left when I holds left, else right when it holds right, then slot 90.
uint32_t StartSpecialFacingInput(Guest g, GuestAddr fighter);
// Gauge A not negative and not in a reaction action (96 .. 159).
bool InPlay(Guest g, GuestAddr fighter);
// Gesture member i (0 .. 4) of the fighter.
inline GuestAddr SequenceMember(GuestAddr fighter, uint32_t i) {
  return AddrOf(fighter, &Fighter::sequences) + i * sizeof(MultiPressRecord);
}

}  // namespace qf::fighter_input
