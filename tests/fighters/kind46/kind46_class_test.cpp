// The kind-46 class: the dispatch, the windows' arming, the paid starts and the dash.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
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
// One whole unit in 16.16 fixed point, 65536, so a speed of 8 * U is stored as 524288.
constexpr int32_t U = Fixed16(1);

class Kind46Test : public KindFighterTest {
 protected:
  // The object registry has to exist before a step creates objects, and the sound effects are
  // captured so that the tests can read their ids through Played().
  Kind46Test() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
  }
  // Construct comes before the table word: the fixture's table replaces the class's own at offset
  // 0, so virtual calls land in slot_calls_ instead of running the class's handlers.
  GuestAddr Kind46() {
    GuestAddr f = NewKind(sizeof(FighterKind46));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).scale = 256;
    Place(f, 100 * U, 100 * U, 0);
    return f;
  }
  // Reaches a window by its byte offset; the three used by number lie 136 bytes apart, at 1884,
  // 2020 and 2156.
  SequenceTimer& W(GuestAddr f, uint32_t offset) { return g().ref<SequenceTimer>(f + offset); }
};

TEST_F(Kind46Test, TheDispatchRoutesCommands35To38) {
  GuestAddr f = Kind46();
  // Commands 34 and 39 border the class's range and must reach none of its slots. The order is not
  // straight: 37 goes to 260 and 38 to 259.
  const std::pair<uint8_t, uint32_t> routes[] = {{34, 0},   {35, 257}, {36, 258},
                                                 {37, 260}, {38, 259}, {39, 0}};
  for (const auto& [command, slot] : routes) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    RunAt(K::DispatchCommandAddress, f);
    bool own = false;
    // Only slots 257 to 260 count as the class's own, so a border command may still call other
    // slots.
    for (const SlotCall& c : slot_calls_) own |= c.slot >= 257 && c.slot <= 260;
    EXPECT_EQ(own, slot != 0) << int(command);
    if (slot) {
      EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot});
    }
  }
  EXPECT_EQ(kFighterKindClasses[46].constructor, K::ConstructAddress);
}

// Arming before ConfigureWindows leaves the counts at 0. Afterwards an accepted code opens its
// window with a count of 9, and 300 must open the window at 2020 without touching the one at 2156.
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
  // A sixteenth of 320 is 20, well within 1000. The check below asks only that gauge B fell, not
  // by how much.
  EXPECT_EQ(RunAt(0x82543AB0, f), 1u);
  EXPECT_EQ(F(f).object.actor.command, 37);
  EXPECT_LT(F(f).object.actor.gaugeB, 1000);
  GuestAddr poor = Kind46();
  F(poor).object.actor.gaugeBMax = 320;
  // Command 7 and draw layer 5 are markers that a start would overwrite; finding both intact shows
  // that the refusal came before any write.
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

TEST_F(Kind46Test, EachStartSoundsItsOwnIdAndARefusedOneNone) {
  struct Case {
    GuestAddr address;
    int16_t gauge;
    std::vector<int32_t> ids;
  };
  // The first start succeeds without a sound, while the last two are silent because an empty gauge
  // refuses them. The two kinds of empty list therefore mean different things.
  const Case cases[] = {
      {0x82543800, 1000, {}},     {0x82543898, 1000, {1077}}, {0x82543920, 1000, {1078}},
      {0x82543AB0, 1000, {1079}}, {0x825439A8, 1000, {1080}}, {0x82543AB0, 0, {}},
      {0x825439A8, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.address << " gauge " << std::dec << c.gauge);
    GuestAddr f = Kind46();
    F(f).object.actor.gaugeBMax = 320;
    F(f).object.actor.gaugeB = c.gauge;
    // Clears the cooldowns so that a sound from an earlier case cannot hold back this one;
    // Played() keeps growing, so only the entries from heard onward are compared.
    QuietCooldowns();
    size_t heard = Played().size();
    RunAt(c.address, f);
    EXPECT_EQ(PlayedIds(heard), c.ids);
  }
}

TEST_F(Kind46Test, TheDashSlowsByTwoThirdsPerNewFrame) {
  GuestAddr f = Kind46();
  Body(f).velocity[0] = 8 * U;
  frame_ = 1;
  new_frame_ = true;
  // The speed is divided by 3 first, truncated, and then doubled: 524288 / 3 is 174762, which
  // gives 349524. Doubling first would give 349525 and miss the expected value.
  const int32_t speeds[] = {349524, 233016, 155344};
  for (int32_t v : speeds) {
    K::DashTick(g(), f);
    EXPECT_EQ(Body(f).velocity[0], v);
  }
  // The signed remainder: -4 spawns a trail too (the forwarder's not-built answer is logged).
  Body(f).acceleration[0] = -4;
  // The counter still goes up by one toward zero, from -4 to -3, although no trail object could be
  // made.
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
  // The end needs no new frame: new_frame_ is still false here, and finished_ alone makes the tick
  // answer 0.
  EXPECT_EQ(K::BurstTick(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionB), 1u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 0u);
}

TEST_F(Kind46Test, TheStrikeWalksItsStatesOnceAndEndsByGaugeB) {
  struct Case {
    int16_t gaugeB;
    uint32_t endSlot;
  };
  // 0 and -1 sit on either side of the sign test, so an empty gauge still takes the ordinary end.
  for (const Case c : {Case{0, kind_slot::kEndAction}, Case{-1, kind_slot::kEndActionNegative}}) {
    SCOPED_TRACE(c.gaugeB);
    GuestAddr f = Kind46();
    F(f).object.actor.gaugeB = c.gaugeB;
    StateLatchInit(g(), rex::AddrOf(f, &Fighter::actionState), 0);
    frame_ = 0;
    finished_ = false;
    slot_calls_.clear();
    // Called again while it answers 0, as its caller does: state 0 moves on, state 1 waits for
    // frame 2.
    auto tick = [&] {
      // Ten passes at most, so a step that never settles fails an expectation instead of hanging
      // the test.
      for (int i = 0; i < 10 && K::StrikeStep(g(), f) == 0; ++i) {
      }
    };
    tick();
    EXPECT_EQ(F(f).actionState.current, 1);
    frame_ = 1;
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
    EXPECT_EQ(CountOf(c.endSlot), 0u);
    finished_ = true;
    // Called once and not through tick, because the end also answers 0 and the loop would run it
    // again, raising the end slot's count above 1.
    EXPECT_EQ(K::StrikeStep(g(), f), 0u);  // the action ends: its caller stops here
    EXPECT_EQ(CountOf(c.endSlot), 1u);
  }
  // Beyond state 3 it only answers 1.
  GuestAddr f = Kind46();
  // Current and pending are set alike so that no change of state is waiting when the step runs.
  F(f).actionState.current = 7;
  F(f).actionState.pending = 7;
  slot_calls_.clear();
  EXPECT_EQ(K::StrikeStep(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
}

// Window 1 needs gate 0 and picks its slot by its button bits, bit 1 before bit 0. Windows 2 and 3
// need gates 2 and 1 and lead to one slot each, whatever the bits.
TEST_F(Kind46Test, TheWindowChecksStartByBitsAndTakeWindow2First) {
  struct Case {
    const char* name;
    bool secondCheck;
    std::vector<uint32_t> armed;  // window offsets
    uint8_t bits;
    std::set<uint32_t> gates;
    std::vector<uint32_t> slots;
    uint32_t result;
  };
  const uint32_t w1 = offsetof(K, window1), w2 = offsetof(K, window2), w3 = offsetof(K, window3);
  const Case cases[] = {
      {"bits 0x03: bit 1 first", false, {w1}, 0x03, {0}, {262}, 1},
      {"bit 0", false, {w1}, 0x01, {0}, {261}, 1},
      {"no bits: consumed without a move", false, {w1}, 0, {0}, {}, 1},
      {"gate closed", false, {w1}, 0x03, {}, {}, 0},
      {"both armed: window 2 only", true, {w2, w3}, 0x01, {1, 2}, {263}, 1},
      {"window 3", true, {w3}, 0x02, {1, 2}, {264}, 1},
      {"window 2's gate closed", true, {w2, w3}, 0, {1}, {264}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind46();
    Body(f).facing = 0;
    for (uint32_t w : c.armed) {
      // The window is opened by hand, without ConfigureWindows or a code, so each case fixes its
      // count, bits and side exactly.
      W(f, w).output.count = 9;
      W(f, w).buttonFlags = c.bits;
      // Side 1 differs from the facing of 0 set above, so a facing taken from the window shows.
      W(f, w).outputSide = 1;
    }
    open_gates_ = c.gates;
    slot_calls_.clear();
    uint32_t result =
        c.secondCheck ? K::TryStartTimer2Or3Move(g(), f) : K::TryStartTimer1Move(g(), f);
    EXPECT_EQ(result, c.result);
    std::vector<uint32_t> own;
    for (uint32_t slot : SlotOrder()) {
      if (slot >= 257) own.push_back(slot);
    }
    EXPECT_EQ(own, c.slots);
    // Only window 1 brings its facing back; a window left alone keeps its count.
    EXPECT_EQ(Body(f).facing, !c.secondCheck && c.result ? 1 : 0);
    if (c.secondCheck && c.armed.size() == 2) {
      // Gate 2 decides which window is used up: open, window 2 drops to 0 and window 3 keeps 9;
      // closed, window 2 keeps 9 and window 3 is spent instead.
      EXPECT_EQ(W(f, w2).output.count, c.gates.count(2) ? 0 : 9);
      EXPECT_EQ(W(f, w3).output.count, c.gates.count(2) ? 9 : 0);
    }
  }
}

TEST_F(Kind46Test, TheRenewedAttackWaitsSevenRenewsFiftyTwoTimesAndHandsOverByGaugeB) {
  // The step scales its count by this image constant, so it must be set before the first renewal
  // for the float144 check to hold.
  image().F32(addr::kBannerDimStep, 0.1f);
  struct Case {
    int16_t gaugeB;
    uint32_t endSlot;
  };
  // The two ends of the int16 range; only the sign should choose the end slot.
  for (const Case c : {Case{0x7FFF, kind_slot::kEndAction},
                       Case{int16_t(-0x8000), kind_slot::kEndActionNegative}}) {
    SCOPED_TRACE(c.gaugeB);
    GuestAddr f = Kind46();
    F(f).object.actor.gaugeB = c.gaugeB;
    F(f).object.actor.stats[2] = 4;
    StateLatchInit(g(), rex::AddrOf(f, &Fighter::actionState), 0);
    slot_calls_.clear();
    QuietCooldowns();
    size_t played = Played().size();
    std::vector<GuestAddr> made;
    int16_t t_entering_2 = -1;
    for (int frame = 0; frame < 300 && CountOf(c.endSlot) == 0; ++frame) {
      int16_t state = F(f).actionState.current;
      size_t renewals = CountOf(kind_slot::kAttackEventA);
      // The end slot is tested here too, since the step answers 0 on ending and would otherwise be
      // run again.
      for (int i = 0; i < 10 && K::StepRenewedAttack(g(), f) == 0 && CountOf(c.endSlot) == 0; ++i) {
      }
      if (state != 2 && F(f).actionState.current == 2) t_entering_2 = Body(f).actionTimer;
      if (CountOf(kind_slot::kAttackEventA) != renewals) {
        made.push_back(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)));
        const TransformRecord& e = F(f).spawnParams;
        // With the scale at 256 this comes to 640: 256 * 20 * 32 is 163840, divided by 256.
        EXPECT_EQ(e.extent, 256 * 20 * 32 / 256);
        EXPECT_EQ(e.float144, rex::ppc::MulS(0.1f, float(F(f).stepCounter.count)));
      }
      // No update runs in this test, so the counters are advanced by hand, and only after the
      // checks, which compare against the count the step has just used.
      StepCounters(f);
    }
    // State 1 stops t at 7; state 2's entry frame counts it on to 8.
    EXPECT_EQ(t_entering_2, 8);
    // Renewals fall on the even counts from 8 to 110: (110 - 8) / 2 + 1 = 52.
    ASSERT_EQ(made.size(), 52u);
    for (size_t i = 0; i + 1 < made.size(); ++i) {
      ASSERT_NE(made[i], 0u);
      // Each renewal finishes the object before it, so only the last one is still alive after the
      // hand-over.
      EXPECT_EQ(g().ref<GameObject>(made[i]).finished, 1) << i;
    }
    EXPECT_EQ(g().ref<GameObject>(made.back()).finished, 0);
    EXPECT_EQ(Body(f).actionTimer, 128);
    EXPECT_EQ(CountOf(c.endSlot), 1u);
    ASSERT_EQ(Played().size(), played + 1);
    EXPECT_EQ(Played().back().id, 986);
  }
}

// The renewed attack on the fighter's updates, a frame at a time as the game runs it: the base's
// update on the class's table (its own rows bound, the image's other words answering as the
// fixture's slots), then the action's step again while it answers 0. Frame 111 still renews in
// state 2 (odd, so no object) under the fade-in's 4 frames; frame 112 is the first of the closing
// state, whose tint fades back over 30.
TEST_F(Kind46Test, TheRenewedAttackClosesOnFrame112OfTheUpdates) {
  // The class's table must be bound before Construct, and the fighter keeps it here, unlike one
  // made by Kind46().
  BindClassOverTheFixture(kFighterKind46Class);
  GuestAddr f = NewKind(sizeof(FighterKind46));
  K::Construct(g(), f);
  Body(f).scale = 256;
  F(f).sprite.base.timer = 1000;  // the sprite's frame outlasts the test
  StateLatchInit(g(), rex::AddrOf(f, &Fighter::actionState), 0);
  slot_calls_.clear();
  auto frame = [&] {
    Fighter::FrameUpdate(g(), f);
    for (int i = 0; i < 10 && K::StepRenewedAttack(g(), f) == 0; ++i) {
    }
  };
  // These are frames 0 to 111, so the single call after the checks is frame 112.
  for (int n = 0; n < 112; ++n) frame();
  EXPECT_EQ(F(f).actionState.current, 2);
  EXPECT_EQ(F(f).actionState.pending, 2);
  // The fade's length tells which state set it last: 4 for the fade-in, 30 for the closing state.
  EXPECT_EQ(F(f).tintFade.total, 4);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 52u);
  EXPECT_EQ(Body(f).actionTimer, 112);
  frame();
  EXPECT_EQ(F(f).actionState.current, 3);
  EXPECT_EQ(F(f).tintFade.total, 30);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 52u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 0u);
}

}  // namespace
}  // namespace qf::test
