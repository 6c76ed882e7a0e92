// Kind-33 fighters on KindFighterTest: the image's sine table planted (4096 * sin, a turn in 1024
// entries), and a block of the class's size with both members' timers constructed.
#pragma once

#include <cmath>
#include <cstdint>

#include "fighters/kind33/fighter_kind33.h"
#include "platform/guest_addresses.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {

class Kind33Test : public KindFighterTest {
 protected:
  Kind33Test() {
    for (int i = 0; i < 1024; ++i) {
      auto v = int16_t(std::lround(4096.0 * std::sin(2.0 * M_PI * i / 1024.0)));
      SetSine(i, v);
    }
  }
  GuestAddr Kind33() {
    GuestAddr f = NewKind(sizeof(FighterKind33));
    SequenceTimer::Construct(g(), rex::AddrOf(f, &FighterKind33::memberA));
    SequenceTimer::Construct(g(), rex::AddrOf(f, &FighterKind33::memberB));
    return f;
  }
  FighterKind33& View(GuestAddr f) { return g().ref<FighterKind33>(f); }
  int16_t Sine(int32_t i) { return int16_t(g().u16(addr::kSineTable + 2 * (i & 1023))); }
  void SetSine(int32_t i, int16_t v) {
    g().set_u16(addr::kSineTable + 2 * (i & 1023), uint16_t(v));
  }
};

}  // namespace qf::test
