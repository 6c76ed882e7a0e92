// The motion fixture with the slots of the jump, run, slide, fall and flight steps watched, the
// EffectB02 and scatter spawners answered by recording fakes, and a kind record for the fighter.
#pragma once

#include <vector>

#include "tests/world/motion/motion_fixture.h"
#include "world/effects/effect_creators.h"

namespace qf::test {

// Both lists keep the order of the calls and grow until Clear, so comparing a whole vector checks
// number, order and values of the effects at once.
class TrailTest : public MotionTest {
 protected:
  // Filled by position, both by the fake below and by the expected values in the tests, so the
  // order of the fields matters.
  struct Pair {
    int32_t x, y, z, extent;
    uint32_t displayParam, spriteParam;
    int16_t layer;
    uint8_t facing;
    bool operator==(const Pair&) const = default;
  };
  // The fields follow the argument registers r3 to r8, and tests fill them by position too.
  struct Scatter {
    GuestAddr owner;
    int32_t xRange, heightRange, range, dx, dy;
    bool operator==(const Scatter&) const = default;
  };

  // The slots named here are added to those watched by the base. The entries with + 1 and + 2
  // cover runs of three neighbouring slots.
  TrailTest()
      : MotionTest({Fighter::kSlotJumpOver,         Fighter::kSlotFlightTakeOver,
                    Fighter::kSlotStanceA,          Fighter::kSlotStanceB,
                    Fighter::kSlotStanceC,          Fighter::kSlotStanceButton40,
                    Fighter::kSlotStanceButton44,   Fighter::kSlotStanceButton42,
                    Fighter::kSlotRecover,          Fighter::kSlotFlightOn,
                    Fighter::kSlotFlightStepX,      Fighter::kSlotFlightStepX + 1,
                    Fighter::kSlotFlightStepX + 2,  Fighter::kSlotFlightLimitX,
                    Fighter::kSlotFlightLimitX + 1, Fighter::kSlotFlightLimitX + 2,
                    Fighter::kSlotFlightBrakeX,     Fighter::kSlotFlightBrakeX + 1,
                    Fighter::kSlotFlightBrakeX + 2, Fighter::kSlotFlightOver,
                    Fighter::kSlotMayLand,          Fighter::kSlotLandingResponse,
                    Fighter::kSlotTrailGate,        Fighter::kSlotRunEndWindowA,
                    Fighter::kSlotRunEndWindowB,    Fighter::kSlotActionClose,
                    Fighter::kSlotRunSpeed,         Fighter::kSlotAnimationNumber}) {
    // r3 is the address of a record in guest memory. Its fields are copied during the call, so an
    // entry keeps its values if the record is written again later.
    Fake(SpawnEffectB02FromEmitterAddress, [this](Guest g) {
      const auto& e = g.ref<TransformRecord>(g.ctx.r3.u32);
      pairs_.push_back({e.position[0], e.position[1], e.position[2], e.extent, e.displayParam,
                        e.spriteParam, e.drawLayer, e.facing});
      g.ctx.r3.u64 = 0;
    });
    Fake(ScatterEffectB01OverOwnerAddress, [this](Guest g) {
      // The registers are read as unsigned words, and the casts bring back the sign, so that a dx
      // of -0x18000 compares equal.
      scatters_.push_back({g.ctx.r3.u32, int32_t(g.ctx.r4.u32), int32_t(g.ctx.r5.u32),
                           int32_t(g.ctx.r6.u32), int32_t(g.ctx.r7.u32), int32_t(g.ctx.r8.u32)});
      g.ctx.r3.u64 = 0;
    });
  }

  // Keeps the order and the repeats of the remaining calls, so a test can leave out the queries it
  // does not care about and still check the sequence.
  std::vector<uint32_t> SlotsBut(std::initializer_list<uint32_t> skip) const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) {
      if (std::find(skip.begin(), skip.end(), c.slot) == skip.end()) out.push_back(c.slot);
    }
    return out;
  }
  std::vector<uint32_t> SlotOrder() const { return SlotsBut({Fighter::kSlotActionNumber}); }
  // Reset alone is not enough between cases, because the two effect lists are held in this class.
  void Clear() {
    Reset();
    pairs_.clear();
    scatters_.clear();
  }
  void Action(int32_t n) { AnswerConst(Fighter::kSlotActionNumber, uint32_t(n)); }
  // One slot answers two questions, told apart by r4: 0 gets effect, other values get motion. The
  // handler takes r4 from the newest recorded call, so it needs the call to be recorded before the
  // handler runs.
  void Gate(uint32_t effect, uint32_t motion) {
    AnswerWith(Fighter::kSlotTrailGate, [this, effect, motion](GuestAddr) {
      return slot_calls_.back().r4 == 0 ? effect : motion;
    });
  }

  std::vector<Pair> pairs_;
  std::vector<Scatter> scatters_;
};

}  // namespace qf::test
