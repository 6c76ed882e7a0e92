// Kind-25 fighters on KindFighterTest: a block of the class's size with both members' timers
// constructed.
#pragma once

#include "core/input/sequence_records.h"
#include "fighters/kind25/fighter_kind25.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {

class Kind25Test : public KindFighterTest {
 protected:
  GuestAddr Kind25() {
    GuestAddr f = NewKind(sizeof(FighterKind25));
    SequenceTimer::Construct(g(), rex::AddrOf(f, &FighterKind25::specialTimer0));
    SequenceTimer::Construct(g(), rex::AddrOf(f, &FighterKind25::specialTimer1));
    return f;
  }
  FighterKind25& View(GuestAddr f) { return g().ref<FighterKind25>(f); }
};

}  // namespace qf::test
