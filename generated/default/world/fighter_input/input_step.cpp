// The per-frame input step of a fighter: a linked controller's think writes the input words;
// without one the fighter's own listener reads its pad and the six gesture members are stepped
// with the input word. And the reset of that state.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "rex/ppc/placeholder.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"

namespace qf {
namespace {

constexpr GuestAddr kLink = offsetof(GameObject, controlLink);
constexpr GuestAddr kListener = offsetof(Fighter, input);
constexpr GuestAddr kPadWords = offsetof(Fighter, input) + offsetof(InputListener, pad);
constexpr GuestAddr kChord = offsetof(Fighter, chord);

// The steppers' arguments, read afresh for each member: the input word, the listener's source
// byte sign-extended, and 1 while the freeze halfword is non-zero.
template <auto Step>
void StepMember(Guest g, GuestAddr fighter, GuestAddr member) {
  const Fighter& f = g.ref<Fighter>(fighter);
  Step(g, member, f.input.pad.held, uint32_t(int32_t(int8_t(f.input.source))),
       f.object.actor.freezeTimer != 0 ? 1u : 0u);
}

}  // namespace

QF_PLACEHOLDER(void, Fighter::SyncControl, Guest, GuestAddr)

void Fighter::UpdateTimersOrLinked(Guest g, GuestAddr fighter) {
  if (HandleGet(g, fighter + kLink)) {
    rex::CallVirtual(g, fighter, kSlotBeforeThink);
    // The slot may have dropped the controller.
    GuestAddr controller = HandleGet(g, fighter + kLink);
    if (controller) rex::CallVirtual(g, controller, FighterController::kSlotThink);
    return;
  }
  const GameState& gs = GameStateView(g);
  if (gs.stageEvent != 0 || gs.randomSelect == 1) {
    rex::CallVirtual(g, fighter, kSlotBeforeThink);
    return;
  }
  InputListener::Update(g, fighter + kListener);
  for (uint32_t i = 0; i < kSequenceRecords; ++i) {
    StepMember<StepSequenceRecordB>(g, fighter, fighter_input::SequenceMember(fighter, i));
  }
  StepMember<StepSequenceRecordC>(g, fighter, fighter + kChord);
}

void Fighter::ResetLinkedControlState(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  if (HandleGet(g, fighter + kLink)) {
    f.input.input = 0;
    PadRecordClear(g, fighter + kPadWords);
    InputListener::StepVibration(g, fighter + kListener);
  } else {
    InputListener::Update(g, fighter + kListener);
    f.input.pad.held = 0;
    f.input.pad.pressed = 0;
  }
  for (uint32_t i = 0; i < kSequenceRecords; ++i)
    LatchRecordInit(g, fighter_input::SequenceMember(fighter, i));
  ClearSequenceWords(g, fighter + kChord);
}

}  // namespace qf
