// Follow-up requests: the bits an ending action leaves in +233 become calls of the class's
// follow-up slots, one slot per bit in a fixed priority, up to the first that starts something.
// And the restarts of the sequence members' counters.
#include "quillfang_pch.h"

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_queries.h"

namespace qf {
namespace {

using fighter_input::Action;
using fighter_input::Ask;
using fighter_input::InPlay;
using fighter_input::OnGround;

constexpr uint8_t kRequest01 = 0x01;
constexpr uint8_t kRequest02 = 0x02;
constexpr uint8_t kRequest04 = 0x04;
constexpr uint8_t kRequest08 = 0x08;
constexpr uint8_t kRequest10 = 0x10;
constexpr int16_t kTrackedEndFrames = 6;
constexpr int8_t kSequenceMode8 = 8;

// The chain of request 0x04: the first sequence member's follow-up while its counter runs (the
// member is then restarted), else slots 199 and 201. 1 when one of them started something.
bool GroundFollowUpChain(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  if (Ask(g, fighter, input_slot::kFollowUp04Sequence) && f.sequences[0].output.count > 0) {
    rex::CallVirtual(g, fighter, input_slot::kFollowUpSequenceStart);
    LatchRecordInit(g, fighter_input::SequenceMember(fighter, 0));
    return true;
  }
  return Ask(g, fighter, input_slot::kFollowUp04Ground) ||
         Ask(g, fighter, input_slot::kFollowUp04Second);
}

}  // namespace

void Fighter::ProcessFollowUpRequests(Guest g, GuestAddr fighter) {
  ActorRecord& a = g.ref<Fighter>(fighter).object.actor;
  if (a.reactionCode != 0) return;
  if (a.trackedAction != 0 && Action(g, fighter) != int32_t(a.trackedAction)) {
    a.trackedAction = 0;
    a.trackedEndTimer = kTrackedEndFrames;
  }
  uint8_t r = a.byte233;
  a.byte233 = 0;
  if (r & kRequest01) rex::CallVirtual(g, fighter, input_slot::kFollowUp01);
  if ((r & kRequest04) && GroundFollowUpChain(g, fighter)) return;
  if ((r & kRequest10) && Ask(g, fighter, input_slot::kFollowUp10Air)) return;
  if ((r & kRequest02) && Ask(g, fighter, input_slot::kFollowUp02)) return;
  if ((r & kRequest08) && Ask(g, fighter, input_slot::kFollowUp08)) return;
  if (!GameRuleFlagActive(g)) return;
  for (uint32_t slot : input_slot::kRuledFollowUps) {
    if (Ask(g, fighter, slot)) return;
  }
}

uint32_t Fighter::TryGroundFollowUp(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.actor.actionWindows[2] <= 0 || !InPlay(g, fighter) || !OnGround(f)) return 0;
  return GroundFollowUpChain(g, fighter) ? 1 : 0;
}

uint32_t Fighter::TryAirFollowUp(Guest g, GuestAddr fighter) {
  const Fighter& f = g.ref<Fighter>(fighter);
  if (f.object.actor.actionWindows[3] <= 0 || !InPlay(g, fighter) || OnGround(f)) return 0;
  return Ask(g, fighter, input_slot::kFollowUp10Air) ? 1 : 0;
}

void Fighter::ClearFollowUpRequests(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.byte233 = 0;
  f.frameFlags = 0;
}

void Fighter::ResetSequenceCounter(Guest g, GuestAddr fighter, uint32_t n) {
  Fighter& f = g.ref<Fighter>(fighter);
  if (n >= 1 && n <= 3) {
    MultiPressRecord& m = f.sequences[n - 1];
    int32_t restart = int32_t(m.outputLength) + 1;
    m.output.count = restart;
    m.output.total = restart;
  } else if (n == 4) {
    int32_t restart = int32_t(f.chord.outputLength) + 1;
    f.chord.output.count = restart;
    f.chord.output.total = restart;
  }
}

void Fighter::SetSequence4And5Mode8(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.sequences[3].outputLength = kSequenceMode8;
  f.sequences[4].outputLength = kSequenceMode8;
}

}  // namespace qf
