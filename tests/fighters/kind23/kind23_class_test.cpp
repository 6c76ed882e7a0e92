// The kind-23 class: the command dispatch, the lane shift's targets, the two checks, the paid
// starts and their refusal, the release of the record's and the member's commands, and the
// charged shot's charge, visuals, release and fire.
#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "core/records/profile_records.h"
#include "fighters/kind23/fighter_kind23.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind23;

class Kind23Test : public KindFighterTest {
 protected:
  GuestAddr Kind23() {
    GuestAddr f = NewKind(sizeof(FighterKind23));
    SequenceTimer::Construct(g(), f + offsetof(FighterKind23, member));
    HandleInit(g(), rex::AddrOf(f, &Fighter::handle384));
    return f;
  }
  FighterKind23& View(GuestAddr f) { return g().ref<FighterKind23>(f); }
  uint32_t Dispatch(GuestAddr f, uint8_t command) {
    F(f).object.actor.command = command;
    slot_calls_.clear();
    g().ctx.r3.u64 = f;
    K::DispatchCommand(g().ctx, g().base);
    return g().ctx.r3.u32;
  }
};

TEST_F(Kind23Test, Commands36To42GoToTheClassAndTheRestToTheBase) {
  GuestAddr f = Kind23();
  for (uint8_t command = 36; command <= 42; ++command) {
    AnswerConst(221 + command, 0x10003);
    EXPECT_EQ(Dispatch(f, command), 0x10003u) << int(command);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{221u + command});
  }
  for (uint8_t command : {35, 43}) {
    Dispatch(f, command);
    for (const SlotCall& c : slot_calls_) EXPECT_TRUE(c.slot < 257 || c.slot > 263) << c.slot;
  }
}

TEST_F(Kind23Test, TheLaneShiftPicksItsTarget) {
  const int32_t far = Fixed16(192), mid = Fixed16(96);
  struct Case {
    uint32_t input;
    int32_t z;
    bool ruled;
    int32_t target;
  };
  const Case cases[] = {
      {0x10, far, false, mid},
      {0x10, mid, false, 0},
      {0x10, 0, false, far},
      {0x10, 50, false, 0},  // off the lanes with only the near bit
      {0x20, 0, false, mid},
      {0x20, mid, false, far},
      {0x20, far, false, 0},
      {0x00, mid, false, 0},
      // The lane button: 0x40, or 0x80 under the rule option.
      {0x42, 0, false, far},      // with the down bit at z 0: the near bit, so 192.0
      {0x40, 0, false, mid},      // without it: the far bit
      {0x40, far + 1, false, 0},  // beyond the far lane: the near bit, off the lanes
      {0x80, 0, false, 0},        // 0x80 is not the lane button without the option
      {0x80, 0, true, mid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.input << " z " << c.z);
    RuleOption(c.ruled);
    GuestAddr f = Kind23();
    SetMidAction(f);
    Body(f).position[2] = c.z;
    F(f).input.pad.held = c.input;
    slot_calls_.clear();
    EXPECT_EQ(K::StartLaneShift(g(), f), 1u);
    ExpectStartSlots(false, 31, false);
    EXPECT_EQ(Body(f).acceleration[2], c.target);
    EXPECT_EQ(Body(f).velocity[0], 0);
    EXPECT_EQ(F(f).object.actor.command, 36);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 0));
  }
}

TEST_F(Kind23Test, TheChecksWriteOnlyWhenTheirSlotAgrees) {
  GuestAddr f = Kind23();
  Body(f).acceleration[0] = 7;
  Body(f).acceleration[1] = 7;
  EXPECT_EQ(K::ClearVerticalAccelOnCheck(g(), f), 0u);
  EXPECT_EQ(K::SetModeOneOnCheck(g(), f), 0u);
  EXPECT_EQ(Body(f).acceleration[0], 7);
  EXPECT_EQ(Body(f).acceleration[1], 7);
  AnswerConst(264, 1);
  AnswerConst(78, 1);
  EXPECT_EQ(K::ClearVerticalAccelOnCheck(g(), f), 1u);
  EXPECT_EQ(K::SetModeOneOnCheck(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[1], 0);
  EXPECT_EQ(Body(f).acceleration[0], 1);
}

TEST_F(Kind23Test, ThePaidStartsPayOrChangeNothing) {
  State().profile.kinds[23].state = 1;
  image().U32(kWordTableA + 4, 256);
  struct Case {
    GuestAddr address;
    int32_t action, mode;
    uint8_t command;
    int16_t cost;
  };
  for (const Case& c : {Case{0x825499D8, 218, 0, 41, 16}, Case{0x82549CB8, 217, 2, 42, 32}}) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind23();
    Body(f).kind = 23;  // the kind's rate: 1.0
    SetMidAction(f);
    F(f).object.actor.gaugeB = 100;
    F(f).object.actor.gaugeBMax = 100;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.action, false);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).acceleration[0], c.mode);
    EXPECT_EQ(F(f).object.actor.gaugeB, 100 - c.cost);
    // Refused: not above half the cost.
    GuestAddr r = Kind23();
    Body(r).kind = 23;
    SetMidAction(r);
    F(r).object.actor.command = 9;
    F(r).object.actor.gaugeB = c.cost / 2;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(c.address, r), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(r).object.actor.command, 9);
    EXPECT_EQ(Body(r).velocity[0], kMidAction);
    EXPECT_EQ(F(r).object.actor.gaugeB, c.cost / 2);
  }
  // Under the rule option the ratio decides.
  RuleOption(true);
  image().F32(kKind23RatioCost16, 1.0f);
  GuestAddr f = Kind23();
  F(f).object.actor.gaugeBMax = 100;
  EXPECT_EQ(RunAt(0x825499D8, f), 0u);
}

TEST_F(Kind23Test, TheRecordFiresUnlessADirectionIsHeldThenTheMemberByItsBits) {
  open_gates_ = {1, 2};
  GuestAddr f = Kind23();
  View(f).inputRecord.output.count = 3;
  View(f).member.output.count = 5;
  View(f).member.buttonFlags = 0x03;
  F(f).input.pad.held = 0x04;  // a direction held: the record waits, the member goes
  EXPECT_EQ(K::RunArmedSequence(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotMemberBit1});
  EXPECT_EQ(View(f).member.output.count, 0);
  EXPECT_EQ(View(f).inputRecord.output.count, 3);
  // Under the rule option the direction does not matter.
  RuleOption(true);
  slot_calls_.clear();
  EXPECT_EQ(K::RunArmedSequence(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotRecordMove});
  EXPECT_EQ(View(f).inputRecord.output.count, 0);
  // The member's bits 0x01 and 0x04, and none: still consumed with 1.
  RuleOption(false);
  for (auto [bits, slot] : {std::pair<uint8_t, uint32_t>{0x01, K::kSlotMemberBit0},
                            std::pair<uint8_t, uint32_t>{0x04, K::kSlotMemberBit2},
                            std::pair<uint8_t, uint32_t>{0x00, 0}}) {
    SCOPED_TRACE(int(bits));
    View(f).member.output.count = 5;
    View(f).member.buttonFlags = bits;
    slot_calls_.clear();
    EXPECT_EQ(K::RunArmedSequence(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), slot ? std::vector<uint32_t>{slot} : std::vector<uint32_t>{});
    EXPECT_EQ(View(f).member.output.count, 0);
  }
  EXPECT_EQ(K::RunArmedSequence(g(), f), 0u);
}

TEST_F(Kind23Test, LettingGoStartsTheReleaseWithTheCharge) {
  struct Case {
    bool held, gate, ended;
    int32_t variant;
    bool stops;
    uint8_t command;
  };
  const Case cases[] = {
      {false, true, false, 0, true, 38},
      {true, false, false, 1, true, 39},
      {true, true, true, 2, true, 38},
      {true, true, false, 0, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.held << c.gate << c.ended);
    GuestAddr f = Kind23();
    frame_ = 1;  // no visuals
    open_gates_ = c.gate ? std::set<uint32_t>{0} : std::set<uint32_t>{};
    finished_ = c.ended;
    F(f).input.pad.held = c.held ? 0x200 : 0;
    Body(f).acceleration[1] = c.variant;
    slot_calls_.clear();
    EXPECT_EQ(K::ChargeActionStep(g(), f), c.stops ? 0u : 1u);
    if (c.stops) {
      // Before any charging step the charge handed on is 64.
      EXPECT_EQ(Body(f).acceleration[0], 64);
      EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 160u);
      EXPECT_EQ(F(f).object.actor.command, c.command);
    } else {
      EXPECT_EQ(SlotOrder(),
                (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kFrameHold}));
    }
  }
}

TEST_F(Kind23Test, EachChargingStepReplacesTheBallAndGrowsTheCharge) {
  ObjectRegistry::Init(g(), 2);  // the effects register there
  GuestAddr f = Kind23();
  open_gates_ = {0};
  frame_ = 0;
  F(f).input.pad.held = 0x200;
  Place(f, Fixed16(300), Fixed16(200), Fixed16(10));
  Body(f).scale = 256;
  Body(f).acceleration[2] = 10;
  EXPECT_EQ(K::ChargeActionStep(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[2], 12);
  GuestAddr ball = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(ball, 0u);
  // The ball 38.0 ahead (facing +x) and 40.0 above, extent C = 10 (scale 1.0).
  const BodyRecord& b = g().ref<GameObject>(ball).body;
  EXPECT_EQ(b.position[0], Fixed16(300) + Fixed16(38));
  EXPECT_EQ(b.position[1], Fixed16(200) - Fixed16(40));
  EXPECT_EQ(b.position[2], Fixed16(10));
  EXPECT_EQ(b.scale, 10);
  EXPECT_EQ(g().ref<GameObject>(ball).finished, 0);
  // The spark's block, and the cross of four lines.
  EXPECT_EQ(Registered(EffectC49::kVTable).size(), 4u);
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.extent, 10);
  EXPECT_EQ(e.displayParam, 6u);
  EXPECT_EQ(e.facing, 0);
  // The next step marks the first ball finished and holds a new one.
  K::ChargeActionStep(g(), f);
  EXPECT_EQ(g().ref<GameObject>(ball).finished, 1);
  EXPECT_NE(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)), ball);
  EXPECT_EQ(Body(f).acceleration[2], 14);
}

TEST_F(Kind23Test, TheReleaseFiresWhileItsCounterIs16) {
  HearSoundEffects();
  GuestAddr f = Kind23();
  Place(f, Fixed16(300), Fixed16(200), 0);
  Body(f).scale = 256;
  Body(f).scaleX = 256;
  Body(f).acceleration[0] = 64 + 20;  // the charge handed on
  frame_ = 1;
  // Frame 1's first tick: the start-up clears the counter; not 16, nothing fires.
  new_frame_ = true;
  F(f).stepCounter.count = 16;
  EXPECT_EQ(K::ReleaseActionStep(g(), f), 1u);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 0u);
  new_frame_ = false;
  for (int32_t tick : {15, 16, 17}) {
    SCOPED_TRACE(tick);
    slot_calls_.clear();
    QuietCooldowns();
    size_t played = Played().size();
    F(f).stepCounter.count = tick;
    EXPECT_EQ(K::ReleaseActionStep(g(), f), 1u);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventA), tick == 16 ? 1u : 0u);
    EXPECT_EQ(PlayedIds(played), tick == 16 ? std::vector<int32_t>{32} : std::vector<int32_t>{});
  }
  // The shot's block: (+36) units ahead at scale 1.0.
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.position[0], Fixed16(300) + Fixed16(84));
  EXPECT_EQ(e.halves108[0], 64);
  EXPECT_EQ(e.displayParam, 1u);
  // Other frames do nothing more; the end of the animation ends the action.
  frame_ = 2;
  slot_calls_.clear();
  F(f).stepCounter.count = 16;
  EXPECT_EQ(K::ReleaseActionStep(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 0u);
  finished_ = true;
  EXPECT_EQ(K::ReleaseActionStep(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

}  // namespace
}  // namespace qf::test
