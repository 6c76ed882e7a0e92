// The kinds' controller decisions on KindFighterTest: an own fighter and a target of a kind's
// class size, both on the floor at 200.0, the own fighter at x 100.0 with gauge B to spare, a
// controller of the own fighter aimed at the target, both view ranges holding the own fighter,
// and the input words planted with values no decision writes, so that a test sees what was
// written.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"

namespace qf::test {

class KindDuelTest : public KindFighterTest {
 protected:
  static constexpr int32_t U = rex::ppc::Fixed16(1);
  static constexpr uint32_t kNo = 0xFFFFFFFF;    // a draw that answers n - 1
  static constexpr uint32_t kHalf = 0x80000000;  // RandomBelow(2) answers 1
  static constexpr int32_t kFloor = 200;
  static constexpr uint32_t kKeep = 0x5A, kKeep2 = 0xA5;

  explicit KindDuelTest(uint32_t bytes) {
    own_ = NewKind(bytes);
    target_ = NewKind(bytes);
    controller_ = NewDuel(own_, target_);
    for (GuestAddr f : {own_, target_}) Body(f).familyWord = kFloor * U;
    Place(own_, 100 * U, kFloor * U, 0);
    F(own_).object.actor.gaugeB = 1000;
    PlayWork& w = g().ref<PlayWork>(GetPlayWork(g()));
    w.scrollLeft = w.edgeLeft = rex::ppc::Fixed16(-1000);
    w.scrollRight = w.edgeRight = rex::ppc::Fixed16(1000);
    Reset();
  }
  void Reset() {
    F(own_).input.pad.held = kKeep;
    F(own_).input.pad.pressed = kKeep2;
    slot_calls_.clear();
  }
  uint32_t Word() { return F(own_).input.pad.held; }
  uint32_t Word2() { return F(own_).input.pad.pressed; }
  // The own fighter at x 100.0 and at y `y` whole units.
  void Own(int32_t y) { Place(own_, 100 * U, y * U, 0); }
  // The target `dx` whole units right of the own fighter, at y and z, on its own floor `floor`.
  void Target(int32_t dx, int32_t y = kFloor, int32_t z = 0, int32_t floor = kFloor) {
    Place(target_, (100 + dx) * U, y * U, z);
    Body(target_).familyWord = uint32_t(floor * U);
  }
  GuestAddr own_ = 0, target_ = 0, controller_ = 0;
};

}  // namespace qf::test
