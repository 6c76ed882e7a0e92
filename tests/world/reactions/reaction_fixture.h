// One bare fighter whose class table watches, besides the motion steps' slots, every slot the
// reactions call: the refusal tests and reaction methods of the dispatch, and the ends of the
// flight and the escapes. Readers of the view shake and of the sounds played.
#pragma once

#include <cstring>
#include <vector>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "tests/world/motion/motion_fixture.h"
#include "world/reactions/reaction_slots.h"

namespace qf::test {

// What the fixture primes the fields with that a start must leave alone.
inline constexpr int32_t kJunk = 0x5A5A5A5A;

class ReactionTest : public MotionTest {
 protected:
  // Besides the named ones: the reaction methods 91 .. 94 and 143 .. 178.
  // clang-format off
  ReactionTest()
      : MotionTest({reaction_slot::kRefuse, reaction_slot::kGuard, reaction_slot::kGuardRuled,
                    reaction_slot::kGuardRefuse, reaction_slot::kGuardRefuseRuled,
                    reaction_slot::kLandedOnBack, reaction_slot::kLanded,
                    reaction_slot::kFollowUp, reaction_slot::kHurtSound,
                    reaction_slot::kMayRecover, reaction_slot::kAirExit, 91, 92, 93, 94,
                    143, 144, 145, 146, 147, 148, 149, 150, 151, 152, 153, 154, 155, 156, 157, 158, 159, 160,
                    161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 174, 175, 176, 177, 178}) {
    Primed();
    AnswerWith(Fighter::kSlotStartAction, [this](GuestAddr f) {
      const Fighter& v = F(f);
      AtSlot9 s{v.object.body.actionTimer, v.object.actor.hitMask,
                v.object.actor.pushVelocityX, v.object.actor.actionStarted,
                v.object.actor.command, {}};
      for (int i = 0; i < 3; ++i) {
        s.motion[i] = v.object.body.velocity[i];
        s.motion[3 + i] = v.object.body.acceleration[i];
      }
      at9_.push_back(s);
      return 0u;
    });
  }
  // clang-format on

  // What the fighter held when slot 9 was called: +78, +188, +172, +232, +223, the six motion
  // words.
  struct AtSlot9 {
    int16_t timer;
    uint32_t hitMask;
    int32_t push;
    uint8_t crouch, command;
    int32_t motion[6];
  };
  // Runs the routine at `address` on the primed fighter, with nothing recorded before.
  void RunPrimed(GuestAddr address) {
    Reset();
    at9_.clear();
    Primed();
    Run(address);
  }
  void Run(GuestAddr address) { rex::CallGuest(g(), address, f_); }

  // Per-action state and motion that no start writes unless it must.
  void Primed() {
    ActorRecord& a = Actor();
    a.hitMask = 0x5A5A5A5A;
    a.byte241 = a.byte242 = a.actionFlags = 0x5A;
    for (auto& w : a.actionWindows) w = 0x5A5A;
    V().actionByte1870 = 0x5A;
    V().sprite.base.loop = 0;
    V().actionState.current = 3;
    V().actionState.first = 0;
    for (auto& w : Body().velocity) w = kJunk;
    for (auto& w : Body().acceleration) w = kJunk;
    Body().actionTimer = 0x1234;
    Body().drawLayer = 0x4321;
    a.pushVelocityX = kJunk;
    a.actionStarted = 0x77;
    a.command = 0x77;
    a.juggle = 11;
    a.statusHits = 12;
    a.juggleCount = 13;
    a.comboDamage = 14;
    a.comboCount = 15;
  }
  // The per-action reset has run.
  void ExpectReset() {
    const ActorRecord& a = Actor();
    EXPECT_EQ(a.byte241, 0);
    EXPECT_EQ(a.byte242, 0);
    EXPECT_EQ(a.actionFlags, 0);
    for (int16_t w : a.actionWindows) EXPECT_EQ(w, 0);
    EXPECT_EQ(V().actionByte1870, 0);
    EXPECT_EQ(V().sprite.base.loop, 1);
    EXPECT_EQ(V().actionState.current, 0);
    EXPECT_EQ(V().actionState.first, 1);
  }
  // Slot 7 answers `action`.
  void InAction(int32_t action) { AnswerConst(Fighter::kSlotActionNumber, uint32_t(action)); }
  GuestAddr Weigh(int16_t weight) {
    if (!kind_) kind_ = NewKindRecord(f_);
    Kind(kind_).accelerationBase = weight;
    return kind_;
  }
  CountdownRecord& Shake() {
    return g().ref<CountdownRecord>(GlobalRecordAddress(GlobalRecord::kPlayCounters));
  }
  // The strength PlayHitSound was handed (the shake amplitude over 0x8000), 0 when not called.
  int32_t ShakeStrength() { return int32_t(Shake().amplitude.get()) >> 15; }

  GuestAddr kind_ = 0;
  std::vector<AtSlot9> at9_;
};

}  // namespace qf::test
