// One bare fighter whose class table watches every slot the motion steps call, the dust spawners
// answered by recording fakes, and readers of what a step played and handed over.
#pragma once

#include <vector>

#include "rex/ppc/numeric.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/object_registry.h"

namespace qf::test {

using rex::ppc::Fixed16;

// Base for the motion tests. It registers the slots to record, fakes both dust spawners and
// creates the fighter f_, which the accessors below look up by guest address.
class MotionTest : public SlotFighterTest {
 protected:
  // Positions and speeds are 16.16 fixed point, so this is 1.0.
  static constexpr int32_t kOne = 0x10000;
  // y grows downward: a smaller y is in the air, and a y equal to this counts as landed.
  static constexpr int32_t kFloor = Fixed16(64);

  struct Dust {
    int32_t x, y, z, extent;
    uint32_t bias;  // r7 as the caller placed it
    bool operator==(const Dust&) const = default;
  };

  // `extra`: further slots to watch.
  explicit MotionTest(std::initializer_list<uint32_t> extra = {})
      : SlotFighterTest(Watched(extra)) {
    Fake(SpawnEffectB01AtAddress, [this](Guest g) {
      dust_.push_back(DustFrom(g));
      // This spawner has a result, and 0 is handed back; the trio's fake leaves r3 alone.
      g.ctx.r3.u64 = 0;
    });
    Fake(SpawnEffectB01TrioAddress, [this](Guest g) { trio_.push_back(DustFrom(g)); });
    f_ = NewFighter();
    // The landing tests rely on this word as the floor height.
    Body().familyWord = uint32_t(kFloor);
  }
  // Static because it runs while the base class is being constructed, before this object's own
  // members exist.
  static std::vector<uint32_t> Watched(std::initializer_list<uint32_t> extra) {
    std::vector<uint32_t> out{Fighter::kSlotActionNumber,  Fighter::kSlotRequestAction,
                              Fighter::kSlotStartAction,   Fighter::kSlotMotionGate,
                              Fighter::kSlotActionDone,    Fighter::kSlotEndStanding,
                              Fighter::kSlotEndCrouching,  Fighter::kSlotTurning,
                              Fighter::kSlotAirAction,     Fighter::kSlotLeftFloor,
                              Fighter::kSlotLanded,        Fighter::kSlotCountdownOver,
                              Fighter::kSlotStepOver,      Fighter::kSlotRiseApex,
                              Fighter::kSlotActionOpen,    Fighter::kSlotBeforeReset,
                              Fighter::kSlotDepthMove,     Fighter::kSlotWithSide,
                              Fighter::kSlotRunOn,         Fighter::kSlotRunStop,
                              Fighter::kSlotLandedGaugeA,  Fighter::kSlotLandedGaugeAHigh,
                              Fighter::kSlotGaugeCHighEnd, Fighter::kSlotNotFrozen,
                              Fighter::kSlotNewFrameB,     Fighter::kSlotStepHook};
    out.insert(out.end(), extra.begin(), extra.end());
    return out;
  }

  Fighter& V() { return F(f_); }
  BodyRecord& Body() { return F(f_).object.body; }
  ActorRecord& Actor() { return F(f_).object.actor; }

  // Every slot called, in order (slot 7 included).
  std::vector<uint32_t> Slots() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) out.push_back(c.slot);
    return out;
  }
  // The effect was played (its re-trigger guard was set) since the last ForgetSounds.
  bool Played(int32_t id) {
    // The guard stays set until it is cleared, so without a Reset between cases a sound from an
    // earlier case would still count as played.
    return g().ref<int8_t>(kSoundCooldownTable + uint32_t(id)) == int8_t(kSoundCooldownSteps);
  }
  void ForgetSounds() {
    auto& block = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock);
    for (auto& c : block.soundCooldowns) c = 0;
  }
  // Forgets what was recorded, but keeps the fighter's fields, the mode and the slot answers.
  void Reset() {
    slot_calls_.clear();
    dust_.clear();
    trio_.clear();
    ForgetSounds();
  }

  // A guest address and not a host pointer; F turns it into a reference on each use.
  GuestAddr f_ = 0;
  std::vector<Dust> dust_, trio_;

 private:
  // Arguments arrive in r3 to r7. The first four are read as signed, while r7 stays raw so that a
  // test can see how the caller extended it.
  static Dust DustFrom(Guest g) {
    return {int32_t(g.ctx.r3.u32), int32_t(g.ctx.r4.u32), int32_t(g.ctx.r5.u32),
            int32_t(g.ctx.r6.u32), g.ctx.r7.u32};
  }
};

}  // namespace qf::test
