// The kind-46 class: the dispatch, the windows' arming, the paid starts and the dash.
#include <gtest/gtest.h>

#include <vector>

#include "core/input/sequence_records.h"
#include "fighters/kind46/fighter_kind46.h"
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

}  // namespace
}  // namespace qf::test
