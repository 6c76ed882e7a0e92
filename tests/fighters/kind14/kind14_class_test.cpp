// The kind-14 class: construction, the dispatch and event reaction, the starts, the shot, the
// transformation with its hand-over and the deleting destructor; kind 54's class on the kind-2
// base.
#include <gtest/gtest.h>

#include <vector>

#include "fighters/kind02/fighter_kind54.h"
#include "fighters/kind14/fighter_kind14.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind14;
// One whole unit in 16.16 fixed point, so 100 * U stands for 100.0.
constexpr int32_t U = Fixed16(1);

// Builds one kind-14 fighter per test on the fixture's recording table, so a test can drive a
// method directly and then check which slots it called, which objects it made and which sounds it
// played.
class Kind14Test : public KindFighterTest {
 protected:
  Kind14Test() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  GuestAddr Kind14(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(FighterKind14));
    K::Construct(g(), f);
    // Construct has just written the class's own table address into the first word. The fixture's
    // table has to go back in after it, or the slot calls would not reach slot_calls_.
    g().set_u32(f, vtable_);
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    // With this at 100.0 and y at 90.0, the fighter starts 10.0 above its floor, since y shrinks
    // upward.
    Body(f).familyWord = uint32_t(100 * U);
    Place(f, 100 * U, 90 * U, 0);
    return f;
  }
};

TEST_F(Kind14Test, ConstructionLeavesTheHandleEmptyAndTouchesNothingBeyond) {
  GuestAddr block = JunkBlock(sizeof(FighterKind14));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), K::kVTable);
  // The handle lies at byte 1884, straight after the base fighter. The transformation test reads
  // the halo from this same offset.
  EXPECT_EQ(g().ref<Handle>(block + 1884).vtable, Handle::kVTable);
  EXPECT_EQ(g().ref<Handle>(block + 1884).holder, 0u);
  ExpectJunkTailUntouched(block, sizeof(FighterKind14));
  EXPECT_EQ(kFighterKindClasses[14].constructor, K::ConstructAddress);
  EXPECT_EQ(kFighterKindClasses[54].constructor, FighterKind54::ConstructAddress);
  // The controller also serves stage code's 84-byte subclass: nothing from +80 on.
  GuestAddr c = JunkBlock(84);
  EXPECT_EQ(ControllerKind37::Construct(g(), c), c);
  EXPECT_EQ(g().u32(c), ControllerKind37::kVTable);
  ExpectJunkTailUntouched(c, 80);
}

TEST_F(Kind14Test, CommandsEventsAndTheRuledAnswer) {
  GuestAddr f = Kind14();
  // 35 and 36 each reach exactly one slot of the class; their neighbours 34 and 37 must reach
  // none.
  const std::pair<uint8_t, std::vector<uint32_t>> routes[] = {
      {35, {K::kSlotCommand35}}, {36, {K::kSlotCommand36}}, {37, {}}, {34, {}}};
  for (const auto& [command, slots] : routes) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    RunAt(K::DispatchCommandAddress, f);
    bool own = false;
    // Only slots 257 to 259 count as the class's own, so 34 and 37 may still call other slots
    // without failing the test.
    for (const SlotCall& c : slot_calls_) own |= c.slot >= 257 && c.slot <= 259;
    EXPECT_EQ(own, !slots.empty()) << int(command);
    if (!slots.empty()) {
      EXPECT_EQ(SlotOrder(), slots);
    }
  }
  for (int32_t code : {500, 501}) {
    slot_calls_.clear();
    K::ArmSequence(g(), f, code, 1);
    EXPECT_EQ(CountOf(K::kSlotEvent500), code == 500 ? 1u : 0u) << code;
  }
  RuleOption(true);
  // 0xFFFC0000 is -4.0 in 16.16 and 0xFFFB0000 is -5.0; the option picks between them.
  EXPECT_EQ(K::ReturnMinus4Or5(g(), f), int32_t(0xFFFC0000));
  RuleOption(false);
  EXPECT_EQ(K::ReturnMinus4Or5(g(), f), int32_t(0xFFFB0000));
}

TEST_F(Kind14Test, TheStartsAndTheDrawLayer) {
  GuestAddr f = Kind14();
  SetMidAction(f);
  // 77 is a marker. The start of 71 must run first, because the start of 163 overwrites the marker
  // on the same fighter.
  Body(f).drawLayer = 77;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x82542900, f), 1u);  // 71 leaves the draw layer
  ExpectStartSlots(false, 71, false);
  EXPECT_EQ(Body(f).drawLayer, 77);
  EXPECT_EQ(F(f).object.actor.command, 35);
  EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x82542868, f), 1u);
  ExpectStartSlots(true, 163, true);
  EXPECT_NE(Body(f).drawLayer, 77);
  EXPECT_EQ(F(f).object.actor.command, 36);
  EXPECT_EQ(F(f).object.actor.actionStarted, 0);
}

TEST_F(Kind14Test, TheShotCopiesOnFramesZeroToTwoAndLaunchesOnceOnFrameThree) {
  GuestAddr f = Kind14(1);
  for (frame_ = 0; frame_ <= 2; ++frame_) {
    std::vector<GuestAddr> before = Objects();
    EXPECT_EQ(K::RunShotMove(g(), f), 1u);
    EXPECT_EQ(MadeSince(before).size(), 1u) << frame_;
  }
  frame_ = 3;
  std::vector<GuestAddr> before = Objects();
  K::RunShotMove(g(), f);  // no new frame: nothing
  new_frame_ = true;
  K::RunShotMove(g(), f);
  // The frame is still 3 but no longer new, so this call must not launch again. The snapshot
  // predates all three calls, so one new object in total means only the middle call fired.
  new_frame_ = false;
  K::RunShotMove(g(), f);
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 1u);
  // Facing -x: 40.0 ahead is x - 40.0; 60.0 above.
  EXPECT_EQ(GameObject::Body(g(), made[0]).position[0], 60 * U);
  // 90.0 - 60.0 = 30.0, as going up lowers y.
  EXPECT_EQ(GameObject::Body(g(), made[0]).position[1], 30 * U);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventB), 1u);
  // The end tick creates nothing whatever the frame.
  frame_ = 1;
  // Frame 1 would normally make a copy, so an empty result shows that the end is tested before the
  // frame.
  finished_ = true;
  before = Objects();
  EXPECT_EQ(K::RunShotMove(g(), f), 0u);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind14Test, TheBuildUpMakesFourBoltsATickOnFramesOneTo33) {
  GuestAddr f = Kind14();
  // 0 and 34 sit just outside the bolt range, 1 and 33 on its edges. Frame 34 makes nothing here
  // because new_frame_ stays false; the next test raises it.
  for (int32_t frame : {0, 1, 33, 34, 40}) {
    frame_ = frame;
    // Scripting again restarts the draw count, so each frame is checked for its own two draws,
    // which serve all four bolts.
    ScriptDraws({});
    std::vector<GuestAddr> before = Objects();
    K::TransformTick(g(), f);
    bool bolts = frame >= 1 && frame <= 33;
    EXPECT_EQ(MadeSince(before).size(), bolts ? 4u : 0u) << frame;
    EXPECT_EQ(DrawsMade(), bolts ? 2u : 0u) << frame;
  }
}

TEST_F(Kind14Test, FrameThirtyFourKeepsTheHaloOnceAndTheEndHandsOver) {
  GuestAddr f = Kind14(1);
  F(f).object.actor.level = 3;
  F(f).object.actor.slot = 5;
  frame_ = 34;
  new_frame_ = true;
  std::vector<GuestAddr> before = Objects();
  QuietCooldowns();
  const size_t played = Played().size();
  K::TransformTick(g(), f);
  EXPECT_FALSE(MadeSince(before).empty());
  // The burst's sound, then the flash's as the ring comes.
  std::vector<int32_t> sounds = PlayedIds(played);
  EXPECT_EQ(sounds, (std::vector<int32_t>{38, 612}));
  // The tick stores the halo in the handle that construction left empty, which is how the ending
  // tick finds it again.
  GuestAddr halo = HandleGet(g(), f + 1884);
  ASSERT_NE(halo, 0u);
  // Same frame, no longer new: a second tick must not make another halo or burst.
  new_frame_ = false;
  before = Objects();
  K::TransformTick(g(), f);
  EXPECT_TRUE(MadeSince(before).empty());

  // The end: the halo fades; kind 48 is not built, so no successor comes and this fighter is
  // finished all the same; the end test comes first.
  frame_ = 20;
  finished_ = true;
  before = Objects();
  EXPECT_EQ(K::TransformTick(g(), f), 1u);
  EXPECT_TRUE(MadeOf(before, FighterKind14::kVTable).empty());
  EXPECT_EQ(g().ref<GameObject>(halo).actor.command, 1);
  EXPECT_EQ(g().ref<GameObject>(f).finished, 1);
}

}  // namespace
}  // namespace qf::test
