// The kind-48 class's construction, set-up and reset, its action starts and group-4 branch, the
// two jump arcs, the per-frame update, the move request and the vanishing action.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind48/fighter_kind48.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/free_ring_and_flash.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind48;
// The tests build a kind-48 fighter in guest memory, call one of its methods or a start routine by
// address, and then read back the records it wrote. Most methods reach the rest of the fighter
// through numbered slots, so the fixture scripts the slot answers and records the calls. The
// starts store velocity and acceleration, the arc steps spend them tick by tick, and StepVanish
// makes effects and sounds by animation step and tick counter. The fixture's frame_, new_frame_
// and finished_ stand for the animation state, so a test sets them before each step call.
constexpr int32_t U = Fixed16(1);
// The floor height that Kind48() stores in familyWord. Fighters start at y 150.0, so an arc has
// 50.0 to fall before it is clamped here.
constexpr int32_t kFloor = 200 * U;

class Kind48ActionTest : public KindFighterTest {
 protected:
  Kind48ActionTest() {
    HearSoundEffects();
    ObjectRegistry::Init(g(), 2);
  }
  // The order matters: Construct writes the class's own table address into word 0, so the
  // fixture's table has to be stored after it, or slot calls would miss the scripted answers. The
  // scale of 256 and the position 100, 150, 10 are the base of the numbers expected below.
  GuestAddr Kind48(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = 48;
    Body(f).facing = facing;
    Body(f).scale = 256;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).familyWord = uint32_t(kFloor);
    Place(f, 100 * U, 150 * U, 10 * U);
    return f;
  }
  // Takes a byte offset from the fighter's start, as offsetof gives it, and returns a live
  // reference into guest memory, so a test can loop over the four timers and write through the
  // result.
  SequenceTimer& Timer(GuestAddr f, uint32_t offset) { return g().ref<SequenceTimer>(f + offset); }
};

TEST_F(Kind48ActionTest, ConstructionGivesEachTimerItsOwnTableAndTouchesNothingBeyond) {
  // The block starts as junk rather than zeros, so a field the constructor fails to set cannot
  // pass by luck, and a write past sizeof(K) shows in the tail check.
  GuestAddr f = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  EXPECT_EQ(g().u32(f + 1884), 0x82089A90u);
  EXPECT_EQ(g().u32(f + 2020), 0x8209B044u);
  EXPECT_EQ(g().u32(f + 2232), 0x820A9218u);
  EXPECT_EQ(g().u32(f + 2368), 0x820B5B74u);
  const ChordRecord& r = g().ref<K>(f).record;
  EXPECT_EQ(r.output.count, 0);
  ExpectJunkTailUntouched(f, sizeof(K));

  // Set before Initialise so that slotCopy can only read 3 if the base set-up copied it during
  // that call.
  F(f).object.actor.slot = 3;
  K::Initialise(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82015CC0u);
  EXPECT_EQ(F(f).animations, 0x822ACC78u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran after
}

TEST_F(Kind48ActionTest, TheResetClearsEveryMember) {
  GuestAddr f = Kind48();
  for (uint32_t offset :
       {offsetof(K, timerA), offsetof(K, timerB), offsetof(K, timerC), offsetof(K, timerD)}) {
    // The counts are made non-zero first; otherwise a reset that skipped a timer would still read
    // 0 and pass.
    Timer(f, offset).output.count = 9;
  }
  g().ref<K>(f).record.output.count = 4;
  K::ResetMembers(g(), f);
  for (uint32_t offset :
       {offsetof(K, timerA), offsetof(K, timerB), offsetof(K, timerC), offsetof(K, timerD)}) {
    EXPECT_EQ(Timer(f, offset).output.count, 0) << offset;
  }
  EXPECT_EQ(g().ref<K>(f).record.output.count, 0);
}

TEST_F(Kind48ActionTest, TheStartsStoreTheirArcs) {
  // SetMidAction leaves this marker in the motion fields. A row that expects M therefore says the
  // start does not write that field, while a row that expects 0 says it clears it.
  constexpr int32_t M = kMidAction;
  PlayWork& w = g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  // Only the last row uses this: its start stores a destination in the velocity fields, the view
  // centre's x of 300.0 with the fighter's own y and z of 150.0 and 10.0.
  w.centreX = 300 * U;
  struct Case {
    GuestAddr address;
    bool before;
    int32_t sequence;
    uint8_t command;
    int32_t vx, vy, vz, ax, ay, push;
    // The sound id the start plays, or -1 for a start that must play none, which the check below
    // turns into an empty list.
    int32_t sound;
  };
  const Case cases[] = {
      {0x8255EE70, false, 218, 39, 10 * U, -5 * U, 0, -0x2000, 0x4000, 0, 778},
      {0x8255EF10, false, 218, 39, 6 * U, -8 * U, 0, -0x2000, 0x3800, 0, 778},
      // The hop keeps +172.
      {0x8255EFB0, true, 216, 38, 5 * U, -5 * U, 0, -0x4000, 0x4000, M, -1},
      {0x8255F228, false, 220, 40, 300 * U, 150 * U, 10 * U, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence);
    QuietCooldowns();
    GuestAddr f = Kind48();
    SetMidAction(f);
    // Drops the calls recorded while the fighter was being set up, so the slot check sees the
    // start alone.
    slot_calls_.clear();
    // The list of played sounds grows over the whole test; remembering its length limits the check
    // to this row's sounds.
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.sequence, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).velocity[2], c.vz);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(Body(f).acceleration[2], 0);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.push);
    // The expected layer goes through the same AdjustDrawBias call, so this pins the argument 16
    // and not a fixed result.
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    EXPECT_EQ(PlayedIds(played),
              c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
  }
  // The hop's slot 110 comes before the action is begun: the latch still holds its state then.
  GuestAddr f = Kind48();
  // Any non-zero state would do: the callback must still see 3, and the 0 after the call shows
  // that the start did reset the latch.
  F(f).actionState.current = 3;
  AnswerWith(kind_slot::kBeforeStart, [&](GuestAddr) {
    EXPECT_EQ(F(f).actionState.current, 3);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
    return 0u;
  });
  RunAt(0x8255EFB0, f);
  EXPECT_EQ(F(f).actionState.current, 0);
}

TEST_F(Kind48ActionTest, ThePoweredMovePaysOrIsRefusedWithNothingChanged) {
  // Gauge B empty: refused; nothing changes. Enough: paid, sequence 225 with 128.0 and +232 kept.
  for (int16_t gauge : {int16_t(0), int16_t(1000)}) {
    SCOPED_TRACE(gauge);
    GuestAddr f = Kind48();
    SetMidAction(f);
    F(f).object.actor.gaugeB = gauge;
    F(f).object.actor.gaugeBMax = 1000;
    // Command 7 and layer 99 are markers. A refusal has to leave both, which shows that the gauge
    // is tested before anything is written.
    F(f).object.actor.command = 7;
    Body(f).drawLayer = 99;
    slot_calls_.clear();
    bool paid = gauge > 0;
    EXPECT_EQ(RunAt(0x8255F360, f), paid ? 1u : 0u);
    EXPECT_EQ(F(f).object.actor.command, paid ? 41 : 7);
    EXPECT_EQ(Body(f).acceleration[2], paid ? 128 * U : kMidAction);
    EXPECT_EQ(Body(f).velocity[0], paid ? 0 : kMidAction);
    EXPECT_EQ(Body(f).drawLayer, paid ? AdjustDrawBias(g(), f, 16) : 99);
    // Stays 1 on both paths, unlike the arc starts above, which clear it to 0.
    EXPECT_EQ(F(f).object.actor.actionStarted, 1);
    if (paid) {
      ExpectStartSlots(false, 225, false);
    } else {
      EXPECT_TRUE(SlotOrder().empty());
    }
  }
}

TEST_F(Kind48ActionTest, TheGroup4BranchGoesToTheSpecialOrStartsSequence178) {
  // The answer 0x77 differs from the plain 1 of the other path, so the test can tell that the
  // special's result is handed back unchanged.
  AnswerConst(K::kSlotSpecial, 0x77);
  for (bool ready : {true, false}) {
    SCOPED_TRACE(ready);
    // The closed case opens groups 3 and 5 on purpose: a branch that asked for a neighbouring
    // group would get through and fail the test.
    open_gates_ = ready ? std::set<uint32_t>{4} : std::set<uint32_t>{3, 5};
    GuestAddr f = Kind48();
    slot_calls_.clear();
    EXPECT_EQ(K::BranchOnGroup4(g(), f), ready ? 0x77u : 1u);
    EXPECT_EQ(CountOf(K::kSlotSpecial), ready ? 1u : 0u);
    EXPECT_EQ(CallsOf(kind_slot::kCheckActionGate)[0].r4, 4u);
    EXPECT_EQ(ActionsStarted(), ready ? std::vector<uint32_t>{} : std::vector<uint32_t>{178});
    // Command 5 belongs to sequence 178. On the other path the special is only a scripted answer,
    // so the command keeps the 0 of a new fighter.
    EXPECT_EQ(F(f).object.actor.command, ready ? 0 : 5);
  }
}

// Acceleration is added to vy before the move: 30 + 1 gives 31 and y 181, then 32 gives 213, which
// is clamped to 200. Facing 1 turns the x speed of 2 into a move from 100 to 98. The three waiting
// ticks must not build up speed either, or the first move would be longer than 31.
TEST_F(Kind48ActionTest, TheArcWaitsForStep3ThenLandsExactlyOnTheFloor) {
  GuestAddr f = Kind48(1);
  Body(f).velocity[0] = 2 * U;
  Body(f).velocity[1] = 30 * U;
  Body(f).acceleration[0] = 7 * U;  // not applied
  Body(f).acceleration[1] = U;
  for (int32_t frame : {0, 1, 2}) {
    frame_ = frame;
    EXPECT_EQ(K::StepJumpArc(g(), f), 1u);
  }
  EXPECT_EQ(Body(f).position[0], 100 * U);
  EXPECT_EQ(Body(f).position[1], 150 * U);
  frame_ = 3;
  EXPECT_EQ(K::StepJumpArc(g(), f), 1u);  // 150 + 31 = 181: in the air
  EXPECT_EQ(Body(f).position[0], 98 * U);
  EXPECT_EQ(Body(f).position[1], 181 * U);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 0u);
  EXPECT_EQ(K::StepJumpArc(g(), f), 0u);  // 181 + 32 passes 200: on the floor
  EXPECT_EQ(Body(f).position[1], kFloor);
  // Landing clamps the position only; the fall speed of 32.0 stays in the record when the finish
  // slot is called.
  EXPECT_EQ(Body(f).velocity[1], 32 * U);
  EXPECT_EQ(Body(f).position[2], 10 * U);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
}

TEST_F(Kind48ActionTest, TheFollowUpArcTakesTheButtonsFromItsFifthFrame) {
  struct Case {
    int32_t tick;
    uint32_t buttons;
    bool follow;
  };
  // Tick 4 is one too early even with accepted buttons held in the word, 0x0400 is not an accepted
  // button at any tick tried, and the negative tick counts as before the fifth frame.
  const Case cases[] = {{4, 0x1300, false},
                        {5, 0x0100, true},
                        {5, 0x1000, true},
                        {9, 0x0400, false},
                        {-1, 0x0200, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tick);
    GuestAddr f = Kind48();
    Body(f).velocity[0] = 2 * U;
    Body(f).velocity[1] = -U;
    F(f).stepCounter.count = c.tick;
    F(f).input.pad.pressed = c.buttons;
    // Cleared per row, since the count of the airborne finish slot is checked for this fighter
    // alone.
    slot_calls_.clear();
    EXPECT_EQ(K::StepJumpArcWithFollowUp(g(), f), c.follow ? 0u : 1u);
    EXPECT_EQ(CountOf(kind_slot::kFinishActionAirborne), c.follow ? 1u : 0u);
    // Nothing moves in the frame the follow-up is taken.
    EXPECT_EQ(Body(f).position[0], c.follow ? 100 * U : 102 * U);
    EXPECT_EQ(Body(f).position[1], c.follow ? 150 * U : 149 * U);
  }
  GuestAddr f = Kind48();
  // With no buttons the arc still ends on the floor: 150 + 60 would be 210, so y is clamped to 200
  // and the step answers 0.
  Body(f).velocity[1] = 60 * U;
  EXPECT_EQ(K::StepJumpArcWithFollowUp(g(), f), 0u);
  EXPECT_EQ(Body(f).position[1], kFloor);
}

TEST_F(Kind48ActionTest, TheUpdateStepsTheFiveMembersInOrder) {
  GuestAddr f = Kind48();
  std::vector<uint32_t> order = {offsetof(K, timerA), offsetof(K, timerB), offsetof(K, timerC),
                                 offsetof(K, timerD)};
  // A watched timer adds its address to stepped_ when it is stepped. Comparing the whole list
  // catches a wrong order, a skipped timer and one stepped twice.
  for (uint32_t offset : order) WatchTimer(f + offset);
  F(f).input.source = 1;
  K::UpdateFrame(g(), f);
  std::vector<GuestAddr> expected;
  for (uint32_t offset : order) expected.push_back(f + offset);
  EXPECT_EQ(stepped_, expected);
}

TEST_F(Kind48ActionTest, TheRequestArmsByCode) {
  struct Case {
    int32_t code;
    // Zero can serve as "none" because no timer lies at the start of the fighter, where the table
    // address is.
    uint32_t offset;  // 0: no timer armed
  };
  // Two neighbouring codes share each of timers A, B and C, while 300 alone arms D. Codes 108, 299
  // and 2 have no row in the arming table and must leave everything at rest.
  const Case cases[] = {{100, offsetof(K, timerA)},
                        {101, offsetof(K, timerA)},
                        {102, offsetof(K, timerB)},
                        {103, offsetof(K, timerB)},
                        {105, offsetof(K, timerC)},
                        {106, offsetof(K, timerC)},
                        {300, offsetof(K, timerD)},
                        {108, 0},
                        {299, 0},
                        {2, 0}};
  const uint32_t timers[] = {offsetof(K, timerA), offsetof(K, timerB), offsetof(K, timerC),
                             offsetof(K, timerD)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GuestAddr f = Kind48();
    // Has to come before the requests: timers C and D get their kinds here, and the kind decides
    // which masks a timer accepts.
    K::SetSequenceKinds(g(), f);
    K::RequestMove(g(), f, c.code, 1);
    for (uint32_t t : timers) {
      // Each row checks all four timers, so a code that armed a second one would fail too. An
      // armed timer holds a count of 9.
      EXPECT_EQ(Timer(f, t).output.count, t == c.offset ? 9 : 0) << t;
      if (t == c.offset) {
        EXPECT_EQ(Timer(f, t).outputSide, 1);
      }
    }
    EXPECT_EQ(g().ref<K>(f).record.output.count, 0);
  }
  // 104 primes the chord record (both words its count byte + 1) and arms no timer; 107 is the
  // mask that timer C's kind does not take: nothing is armed.
  GuestAddr f = Kind48();
  K::SetSequenceKinds(g(), f);
  // The length is chosen so the result can be traced: 6 + 1 gives the 7 expected in both count and
  // total.
  g().ref<K>(f).record.outputLength = 6;
  K::RequestMove(g(), f, 104, 0);
  EXPECT_EQ(g().ref<K>(f).record.output.count, 7);
  EXPECT_EQ(g().ref<K>(f).record.output.total, 7);
  K::RequestMove(g(), f, 107, 0);
  for (uint32_t t : timers) EXPECT_EQ(Timer(f, t).output.count, 0) << t;
}

TEST_F(Kind48ActionTest, TheVanishEndsFinishedUnderCommand1) {
  GuestAddr f = Kind48();
  // Step 5 on a new frame would otherwise be the burst. With the animation finished as well, the
  // end must win, so no objects appear and the scale factors stay at 256.
  finished_ = true;
  frame_ = 5;
  new_frame_ = true;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::StepVanish(g(), f), 1u);
  EXPECT_EQ(F(f).object.finished, 1);
  EXPECT_EQ(F(f).object.actor.command, 1);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{0});
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_EQ(Body(f).scaleFactorX, 256);  // nothing shrinks in the frame it ends
}

TEST_F(Kind48ActionTest, TheVanishThrowsOnePairOfBoltsAtStep4) {
  GuestAddr f = Kind48();
  frame_ = 4;
  // The draw is scripted and then counted: two bolts from one draw means that they share the
  // value.
  ScriptDraws({0x80000000u});
  std::vector<GuestAddr> before = Objects();
  K::StepVanish(g(), f);
  EXPECT_EQ(DrawsMade(), 1u);  // one colour index for both
  EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), 2u);
  // Counting every new object as well as the bolts shows that nothing else was made at this step.
  EXPECT_EQ(MadeSince(before).size(), 2u);
}

TEST_F(Kind48ActionTest, TheBurstFrameRestartsTheCounterSoTheFlashAndRingFireWithIt) {
  GuestAddr f = Kind48(1);
  Body(f).scale = 512;
  Body(f).scaleFactorX = 256;
  Body(f).scaleFactorY = 256;
  Body(f).drawLayer = 7;
  // 13 is a multiple of neither 20 nor 4, so the flash and the ring can appear in this frame only
  // because the burst sets the counter to 0 before they are tested.
  F(f).stepCounter.count = 13;
  frame_ = 5;
  new_frame_ = true;
  QuietCooldowns();
  size_t played = Played().size();
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::StepVanish(g(), f), 1u);
  EXPECT_EQ(Body(f).scaleFactorX, 254);
  EXPECT_EQ(Body(f).scaleFactorY, 258);
  std::vector<int32_t> sounds = PlayedIds(played);
  // An assertion that stops the test, since the next lines index the first two sounds.
  ASSERT_GE(sounds.size(), 2u);
  EXPECT_EQ(sounds[0], 38);
  EXPECT_EQ(sounds[1], 1051);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  // The pillar, the blast, and with the counter at 0 the flash and the ring in the same frame.
  EXPECT_EQ(MadeOf(before, EffectC13::kVTable).size(), 1u);
  EXPECT_EQ(MadeOf(before, EffectC12::kVTable).size(), 1u);
  EXPECT_EQ(MadeOf(before, EffectC32::kVTable).size(), 1u);
  EXPECT_EQ(MadeSince(before).size(), 4u);
  // The block's last contents are the blast's, over the pillar's that the reset keeps.
  const TransformRecord& t = F(f).spawnParams;
  EXPECT_EQ(t.offset[0], 0);
  // This is -50.0 in 16.16 fixed point.
  EXPECT_EQ(t.offset[1], int32_t(0xFFCE0000));
  EXPECT_EQ(t.offset[2], 10 * U);
  EXPECT_EQ(t.extent, 2048);
  EXPECT_EQ(t.drawLayer, -20);
  EXPECT_EQ(t.halves108[0], 90);
  EXPECT_EQ(t.halves108[1], 4);
  EXPECT_EQ(t.halves108[2], 180);

  // Later frames of step 5: the flash every 20 ticks, the ring every 4.
  struct Case {
    int32_t tick;
    size_t flashes, rings;
  };
  // Without a new frame the burst does not repeat. Tick 4 gives a ring only, 6 gives neither, 20
  // gives both, and -8 gives a ring, as it divides by 4 but not by 20.
  new_frame_ = false;
  for (Case c : {Case{4, 0, 1}, Case{6, 0, 0}, Case{20, 1, 1}, Case{-8, 0, 1}}) {
    F(f).stepCounter.count = c.tick;
    before = Objects();
    K::StepVanish(g(), f);
    EXPECT_EQ(MadeOf(before, EffectC12::kVTable).size(), c.flashes) << c.tick;
    EXPECT_EQ(MadeOf(before, EffectC32::kVTable).size(), c.rings) << c.tick;
    EXPECT_TRUE(MadeOf(before, EffectC13::kVTable).empty());
  }
}

}  // namespace
}  // namespace qf::test
