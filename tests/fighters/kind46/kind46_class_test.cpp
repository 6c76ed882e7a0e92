// The kind-46 class: the dispatch, the windows' arming, the paid starts and the dash.
#include <gtest/gtest.h>

#include <vector>

#include "core/input/sequence_records.h"
#include "core/timing/state_latch.h"
#include "fighters/kind46/fighter_kind46.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind46;
constexpr int32_t U = Fixed16(1);

class Kind46Test : public KindFighterTest {
 protected:
  Kind46Test() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  GuestAddr Kind46() {
    GuestAddr f = NewKind(sizeof(FighterKind46));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).scale = 256;
    Place(f, 100 * U, 100 * U, 0);
    return f;
  }
  SequenceTimer& W(GuestAddr f, uint32_t offset) { return g().ref<SequenceTimer>(f + offset); }
};

TEST_F(Kind46Test, TheDispatchRoutesCommands35To38) {
  GuestAddr f = Kind46();
  const std::pair<uint8_t, uint32_t> routes[] = {{34, 0},   {35, 257}, {36, 258},
                                                 {37, 260}, {38, 259}, {39, 0}};
  for (const auto& [command, slot] : routes) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    RunAt(K::DispatchCommandAddress, f);
    bool own = false;
    for (const SlotCall& c : slot_calls_) own |= c.slot >= 257 && c.slot <= 260;
    EXPECT_EQ(own, slot != 0) << int(command);
    if (slot) {
      EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
    }
  }
  EXPECT_EQ(kFighterKindClasses[46].constructor, K::ConstructAddress);
}

TEST_F(Kind46Test, WindowsTwoAndThreeOpenOnlyOnceConfigured) {
  GuestAddr f = Kind46();
  K::ArmSpecialWindow(g(), f, 300, 1);
  K::ArmSpecialWindow(g(), f, 301, 1);
  EXPECT_EQ(W(f, 2020).output.count, 0);
  EXPECT_EQ(W(f, 2156).output.count, 0);
  K::ConfigureWindows(g(), f);
  for (int32_t code : {102, 105, 302}) K::ArmSpecialWindow(g(), f, code, 1);
  EXPECT_EQ(W(f, 1884).output.count, 0);
  K::ArmSpecialWindow(g(), f, 300, 1);
  EXPECT_EQ(W(f, 2020).output.count, 9);
  EXPECT_EQ(W(f, 2156).output.count, 0);
  K::ArmSpecialWindow(g(), f, 101, 0);
  EXPECT_EQ(W(f, 1884).output.count, 9);
}

TEST_F(Kind46Test, CostAIsASixteenthOfTheMaximumAndARefusalChangesNothing) {
  GuestAddr f = Kind46();
  F(f).object.actor.gaugeBMax = 320;
  F(f).object.actor.gaugeB = 1000;
  EXPECT_EQ(RunAt(0x82543AB0, f), 1u);
  EXPECT_EQ(F(f).object.actor.command, 37);
  EXPECT_LT(F(f).object.actor.gaugeB, 1000);
  GuestAddr poor = Kind46();
  F(poor).object.actor.gaugeBMax = 320;
  F(poor).object.actor.command = 7;
  Body(poor).drawLayer = 5;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x825439A8, poor), 0u);
  EXPECT_EQ(F(poor).object.actor.command, 7);
  EXPECT_EQ(Body(poor).drawLayer, 5);
  EXPECT_TRUE(SlotOrder().empty());
  // Only 168 sets +232.
  EXPECT_EQ(RunAt(0x82543800, f), 1u);
  EXPECT_EQ(F(f).object.actor.actionStarted, 1);
}

TEST_F(Kind46Test, TheDashSlowsByTwoThirdsPerNewFrame) {
  GuestAddr f = Kind46();
  Body(f).velocity[0] = 8 * U;
  frame_ = 1;
  new_frame_ = true;
  const int32_t speeds[] = {349524, 233016, 155344};
  for (int32_t v : speeds) {
    K::DashTick(g(), f);
    EXPECT_EQ(Body(f).velocity[0], v);
  }
  // The signed remainder: -4 spawns a trail too (the forwarder's not-built answer is logged).
  Body(f).acceleration[0] = -4;
  K::DashTick(g(), f);
  EXPECT_EQ(Body(f).acceleration[0], -3);
}

TEST_F(Kind46Test, TheBurstComesOnceOnFrame2AndTheEndHandsOverThroughSlot54) {
  GuestAddr f = Kind46();
  frame_ = 2;
  EXPECT_EQ(K::BurstTick(g(), f), 1u);  // no new frame yet: nothing
  EXPECT_TRUE(Played().empty());
  new_frame_ = true;
  EXPECT_EQ(K::BurstTick(g(), f), 1u);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].id, 980);
  new_frame_ = false;  // the frame's second tick
  EXPECT_EQ(K::BurstTick(g(), f), 1u);
  EXPECT_EQ(Played().size(), 1u);
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::BurstTick(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionB), 1u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 0u);
}

TEST_F(Kind46Test, TheStrikeWalksItsStatesOnceAndEndsByGaugeB) {
  struct Case {
    int16_t gauge_b;
    uint32_t end_slot;
  };
  for (const Case c : {Case{0, kind_slot::kEndAction}, Case{-1, kind_slot::kEndActionNegative}}) {
    SCOPED_TRACE(c.gauge_b);
    GuestAddr f = Kind46();
    F(f).object.actor.gaugeB = c.gauge_b;
    StateLatchInit(g(), rex::AddrOf(f, &Fighter::actionState), 0);
    frame_ = 0;
    finished_ = false;
    slot_calls_.clear();
    // Called again while it answers 0, as its caller does: state 0 moves on, state 1 waits for
    // frame 2.
    auto tick = [&] {
      for (int i = 0; i < 10 && K::StrikeStep(g(), f) == 0; ++i) {
      }
    };
    tick();
    EXPECT_EQ(F(f).actionState.current, 1);
    frame_ = 2;
    tick();
    EXPECT_EQ(F(f).actionState.current, 2);  // the tint, the spark, the attack and slot 192 once
    tick();
    EXPECT_EQ(F(f).actionState.current, 2);
    frame_ = 3;
    tick();
    EXPECT_EQ(F(f).actionState.current, 3);
    EXPECT_EQ(CountOf(c.end_slot), 0u);
    finished_ = true;
    EXPECT_EQ(K::StrikeStep(g(), f), 0u);  // the action ends: its caller stops here
    EXPECT_EQ(CountOf(c.end_slot), 1u);
  }
  // Beyond state 3 it only answers 1.
  GuestAddr f = Kind46();
  F(f).actionState.current = 7;
  F(f).actionState.pending = 7;
  slot_calls_.clear();
  EXPECT_EQ(K::StrikeStep(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
}

}  // namespace
}  // namespace qf::test
