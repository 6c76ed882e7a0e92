// Kind-26 fighters on KindFighterTest: a block of the class's size at scale 1.0 with its timer
// and cue slot built, the effects' registry ready, the profile's options clear, and the timer armed
// as a move request arms it.
#pragma once

#include "core/input/sequence_records.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind26/fighter_kind26.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class Kind26FightTest : public KindFighterTest {
 protected:
  Kind26FightTest() {
    ObjectRegistry::Init(g(), 2);
    Options(0);  // no profile option unless a test sets it
  }
  GuestAddr Kind26() {
    GuestAddr f = NewKind(sizeof(FighterKind26));
    SequenceTimer::Construct(g(), rex::AddrOf(f, &FighterKind26::timer));
    CueSlotInit(g(), rex::AddrOf(f, &FighterKind26::loopCue));
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    return f;
  }
  FighterKind26& View(GuestAddr f) { return g().ref<FighterKind26>(f); }
  // The timer armed for nine frames with `facing` as its recorded facing.
  void Arm(GuestAddr f, uint8_t facing) {
    View(f).timer.kind = FighterKind26::kTimerKind;
    FighterKind26::RequestMove(g(), f, FighterKind26::kArmCode, facing);
  }
};

}  // namespace qf::test
