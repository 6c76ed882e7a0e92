// The kind-1 class: its members as built in a used block, the init, the reset and the timer mode,
// the command dispatch as a tail call, the twenty starts at their addresses, the two forwarders and
// kind 13's class on it.
#include <gtest/gtest.h>

#include <cstring>

#include "core/records/profile_records.h"
#include "fighters/kind01/fighter_kind01.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/fighters/support/kind_row_fields.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind01;

class Kind01Test : public KindFighterTest {
 protected:
  // A constructed kind-1 fighter on the fixture's table.
  GuestAddr Kind01() {
    GuestAddr f = NewKind(sizeof(FighterKind01));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  FighterKind01& View(GuestAddr f) { return g().ref<FighterKind01>(f); }
  // A fighter mid-action: motion words, the action parameter and the crouch flag all set.
  GuestAddr Moving() {
    GuestAddr f = Kind01();
    F(f).object.actor.slot = 1;
    SetMidAction(f);
    F(f).object.actor.jumpAllowance = 2;
    Body(f).position[1] = Fixed16(-30);
    return f;
  }
};

TEST_F(Kind01Test, TheConstructorBuildsTheFourteenMembersInAUsedBlock) {
  // The member table as the class gives it: a timer's table word, or a record's two arguments.
  struct Member {
    uint32_t offset;
    char type;  // T timer, E triple-callback record, S press record
    GuestAddr table;
    uint32_t a, b;
  };
  const Member members[] = {
      {1884, 'T', 0x82089A90, 0, 0}, {2020, 'T', 0x820A9218, 0, 0}, {2156, 'T', 0x82089A94, 0, 0},
      {2292, 'T', 0x820FFBA4, 0, 0}, {2428, 'E', 0, 256, 512},      {2504, 'T', 0x82089A94, 0, 0},
      {2640, 'S', 0, 512, 4},        {2708, 'S', 0, 256, 2},        {2776, 'S', 0, 256, 3},
      {2844, 'T', 0x82089A90, 0, 0}, {2980, 'T', 0x820A9218, 0, 0}, {3116, 'T', 0x82089A94, 0, 0},
      {3252, 'T', 0x820B5B70, 0, 0}, {3388, 'T', 0x820B5B74, 0, 0},
  };
  // Kind 13's constructor builds the same members under its own table.
  struct Class {
    GuestAddr (*construct)(Guest, GuestAddr);
    GuestAddr table;
  };
  for (const Class& c :
       {Class{&K::Construct, K::kVTable}, Class{&FighterKind13::Construct, 0x82168948}}) {
    SCOPED_TRACE(c.table);
    // The block lies in a larger one: the constructor writes nothing past its 3,524 bytes.
    GuestAddr block = JunkBlock(sizeof(FighterKind01));
    EXPECT_EQ(c.construct(g(), block), block);
    EXPECT_EQ(g().u32(block), c.table);
    ExpectJunkTailUntouched(block, sizeof(FighterKind01));
    for (const Member& m : members) {
      SCOPED_TRACE(m.offset);
      GuestAddr at = block + m.offset;
      switch (m.type) {
        case 'T': {
          const SequenceTimer& t = g().ref<SequenceTimer>(at);
          EXPECT_EQ(t.vtable, m.table);
          EXPECT_EQ(t.kind, 0);
          EXPECT_EQ(t.outputLength, 8);
          EXPECT_EQ(t.completionValue, 1);
          EXPECT_EQ(t.output.count, 0);
          EXPECT_EQ(t.padding87, 0);  // never written: read as zero
          break;
        }
        case 'E': {
          const ChordRecord& r = g().ref<ChordRecord>(at);
          EXPECT_EQ(r.maskA, m.a);
          EXPECT_EQ(r.maskB, m.b);
          EXPECT_EQ(r.mode, 0);
          EXPECT_EQ(r.outputLength, 8);
          EXPECT_EQ(r.padding73[0], 0);
          break;
        }
        default: {
          const MultiPressRecord& r = g().ref<MultiPressRecord>(at);
          EXPECT_EQ(r.mask, m.a);
          EXPECT_EQ(r.pressesRequired, m.b);
          EXPECT_EQ(r.latch.current, 0);
          EXPECT_EQ(r.padding66[0], 0);
          break;
        }
      }
    }
  }
}

TEST_F(Kind01Test, InitsStoreTheKindRecordsAndScaleThenTheBaseInit) {
  struct Case {
    void (*init)(Guest, GuestAddr);
    GuestAddr record, data;
  };
  for (const Case& c : {Case{&K::Init, 0x820159C0, 0x8212E658},
                        Case{&FighterKind13::Init, 0x82015BA0, 0x8217A8B0}}) {
    SCOPED_TRACE(c.record);
    GuestAddr f = Kind01();
    F(f).object.actor.slot = 3;
    c.init(g(), f);
    EXPECT_EQ(F(f).object.actor.descriptor, c.record);
    EXPECT_EQ(F(f).animations, c.data);
    EXPECT_EQ(Body(f).scale, 256);
    EXPECT_EQ(F(f).object.actor.slotCopy, 3);  // InitFighterBase ran
  }
}

TEST_F(Kind01Test, ResetDisarmsEveryMemberAndTimerModeSetsTheLastFiveWindows) {
  GuestAddr f = Kind01();
  FighterKind01& v = View(f);
  SequenceTimer* timers[] = {&v.windowW1, &v.windowW2, &v.windowW3, &v.windowW4, &v.windowW5,
                             &v.windowW6, &v.windowW7, &v.windowW8, &v.windowW9, &v.windowW10};
  MultiPressRecord* records[] = {&v.recordS1, &v.recordS2, &v.recordS3};
  for (SequenceTimer* t : timers) {
    t->output.count = 9;
    t->latch.current = 2;
    t->kind = 2;
  }
  for (MultiPressRecord* r : records) {
    r->output.count = 5;
    r->latch.current = 1;
  }
  v.recordE.output.count = 7;
  v.recordE.windowA.count = 3;
  // With a controller linked, the linked control state goes first: the input words cleared.
  HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), NewController(f, 0));
  F(f).input.pad.held = 0x0C;
  F(f).input.pad.pressed = 0x100;
  K::Reset(g(), f);
  EXPECT_EQ(F(f).input.pad.held, 0u);
  EXPECT_EQ(F(f).input.pad.pressed, 0u);
  for (SequenceTimer* t : timers) {
    EXPECT_EQ(t->output.count, 0);
    EXPECT_EQ(t->latch.current, 0);
  }
  for (MultiPressRecord* r : records) {
    EXPECT_EQ(r->output.count, 0);
    EXPECT_EQ(r->latch.current, 0);
  }
  EXPECT_EQ(v.recordE.output.count, 0);
  EXPECT_EQ(v.recordE.windowA.count, 0);

  K::ConfigureTimers(g(), f);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(timers[i]->kind, i < 5 ? 2 : 3) << i;
  EXPECT_EQ(F(f).sequences[3].outputLength, 8);
  EXPECT_EQ(F(f).sequences[4].outputLength, 8);
}

TEST_F(Kind01Test, TheDispatchTailCallsTheClassHandlersAndTheBase) {
  // The dispatch table as the class gives it.
  const std::pair<uint8_t, uint32_t> own[] = {
      {35, 259}, {36, 262}, {37, 260}, {38, 263}, {39, 258}, {40, 261}, {41, 268},
      {42, 266}, {43, 264}, {44, 265}, {45, 267}, {47, 269}, {48, 257},
  };
  GuestAddr f = Kind01();
  auto dispatch = [&](uint8_t command) { return RunDispatch(K::DispatchCommand, f, command); };
  for (auto [command, slot] : own) {
    SCOPED_TRACE(int(command));
    AnswerConst(slot, 0x10002);  // the handler's whole answer comes back
    EXPECT_EQ(dispatch(command), 0x10002u);
    ASSERT_EQ(slot_calls_.size(), 1u);
    EXPECT_EQ(slot_calls_[0], (SlotCall{slot, f, 0x1111, 0x2222, 0x3333}));
  }
  // 46 and 49 .. 53 reach the base dispatch, which answers 1 past its table; 54 answers 1 itself.
  for (uint8_t command : {46, 49, 50, 51, 52, 53, 54, 60}) {
    SCOPED_TRACE(int(command));
    EXPECT_EQ(dispatch(command), 1u);
    EXPECT_TRUE(slot_calls_.empty());
  }
  // A common command through the base (command 0, slot 21, is not watched: it records as other).
  dispatch(0);
  ASSERT_EQ(slot_calls_.size(), 1u);
  EXPECT_EQ(slot_calls_[0], (SlotCall{kOther, f, 0x1111, 0x2222, 0x3333}));
}

TEST_F(Kind01Test, TheStartsRunTheirRows) {
  // The start table as the class gives it: hooks 110 (first) and 111, whether the motion words
  // are cleared, and the words each writes (K: kept from before).
  constexpr int32_t Kp = 0x5A5A;
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    uint8_t crouch;
    bool before, after;
    int32_t vx, vy, ax, ay;
    int32_t param;
    uint8_t jumps;
  };
  const Case cases[] = {
      {0x82533008, 161, 21, 0, true, true, 0x28000, -0x20000, 0, 0x1400, Kp, 0},
      {0x825330F0, 169, 20, 1, true, true, 0x40000, 0, 0, 0, Kp, 2},
      {0x825331B8, 234, 39, 0, false, false, 0x28000, 0, 0, 0, 0, 2},
      {0x82533240, 234, 39, 0, false, false, 0x48000, 0, 0, 0, 0, 2},
      {0x825332C8, 216, 2, 0, true, true, 0, 0, 0, 0, Kp, 2},
      {0x82533360, 217, 35, 0, true, true, 0, 0, 0, 0, Kp, 2},
      {0x825333F8, 226, 37, 0, true, false, 0x50000, -0x50000, -0x4000, 0x4000, Kp, 2},
      {0x825334A0, 227, 37, 0, true, false, 0x80000, -0x80000, -0x4000, 0x3800, Kp, 2},
      {0x82533548, 237, 40, 0, false, false, 0x10000, -0x60000, 0, 0x4000, 0, 2},
      {0x825335E0, 218, 36, 0, true, false, 0, 0, 0, 0, Kp, 2},
      {0x82533668, 220, 38, 0, false, false, 0x30000, 0x60000, 0, 0, 0, 2},
      // 222: +36 a plain 1, +40 the y where it began.
      {0x825336F0, 222, 38, 0, false, false, 0x60000, 0x60000, 1, Fixed16(-30), 0, 2},
      {0x82533780, 225, 5, 0, false, false, Kp, Kp, Kp, Kp, Kp, 2},
      {0x825337E8, 224, 5, 0, false, false, Kp, Kp, Kp, Kp, Kp, 2},
      {0x82533C78, 54, 47, 0, false, false, 0, 0, 0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    slot_calls_.clear();
    GuestAddr f = Moving();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(c.before, c.action, c.after);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, c.crouch);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(Body(f).acceleration[1], c.ay);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.param);
    EXPECT_EQ(F(f).object.actor.jumpAllowance, c.jumps);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, 16));
  }
}

TEST_F(Kind01Test, Start161TakesTheStrongerFallAndCommand48UnderTheRuleOption) {
  for (bool option : {false, true}) {
    SCOPED_TRACE(option);
    RuleOption(option);
    slot_calls_.clear();
    GuestAddr f = Moving();
    // The option is applied after slot 111: the hook sees the plain start.
    uint8_t command_in_hook = 0;
    AnswerWith(kind_slot::kAfterStart, [&](GuestAddr) {
      command_in_hook = F(f).object.actor.command;
      return 0u;
    });
    EXPECT_EQ(RunAt(0x82533008, f), 1u);
    EXPECT_EQ(command_in_hook, 21);
    EXPECT_EQ(F(f).object.actor.command, option ? 48 : 21);
    EXPECT_EQ(Body(f).acceleration[1], option ? 0x1800 : 0x1400);
    EXPECT_EQ(Body(f).velocity[0], 0x28000);
    EXPECT_EQ(Body(f).velocity[1], -0x20000);
  }
}

TEST_F(Kind01Test, TheGaugeStartsPayOrRefuseAndSoundByKindByte) {
  HearSoundEffects();
  // Both kinds at the full rate: a cost is paid as it stands.
  for (uint8_t kind : {1, 13}) State().profile.kinds[kind].state = 1;
  image().U32(kWordTableA + 4, 256);
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    int16_t cost;
    GuestAddr ratio;
    int32_t sound1, sound13;  // -1: none
  };
  const Case cases[] = {
      {0x82533850, 228, 43, 32, 0x8211BD6C, 908, 924},
      {0x82533960, 229, 44, 64, 0x8211BD70, -1, -1},
      {0x82533A58, 228, 42, 96, 0x8211BD70, 909, 925},
      {0x82533B68, 230, 45, 192, 0x8211BD78, 907, 927},
      {0x82534858, 232, 41, 256, 0x8211BD7C, -1, 929},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    for (uint8_t kind : {1, 13}) {
      SCOPED_TRACE(int(kind));
      RuleOption(false);
      // Refused: gauge B at half the cost.
      slot_calls_.clear();
      GuestAddr f = Moving();
      Body(f).kind = kind;
      F(f).object.actor.command = 9;
      F(f).object.actor.gaugeB = int16_t(c.cost / 2);
      size_t played = Played().size();
      EXPECT_EQ(RunAt(c.address, f), 0u);
      EXPECT_TRUE(SlotOrder().empty());
      EXPECT_EQ(F(f).object.actor.command, 9);
      EXPECT_EQ(Body(f).velocity[0], 0x5A5A);
      EXPECT_EQ(Body(f).drawLayer, 0);
      EXPECT_EQ(F(f).object.actor.pushVelocityX, 0x5A5A);
      EXPECT_EQ(Played().size(), played);
      // Paid: the cost taken from gauge B.
      F(f).object.actor.gaugeB = int16_t(c.cost / 2 + 1);
      F(f).updateCounterA.count = 7;
      F(f).updateCounterA.limit = 9;
      EXPECT_EQ(RunAt(c.address, f), 1u);
      if (c.command == 41) {
        // 128.0 in +44 after the counters' reset, and the per-update counter cleared.
        EXPECT_EQ(Body(f).acceleration[2], 0x800000);
        EXPECT_EQ(F(f).updateCounterA.count, 0);
        EXPECT_EQ(F(f).updateCounterA.limit, 0);
      }
      EXPECT_EQ(F(f).object.actor.gaugeB, c.cost / 2 + 1 - c.cost);
      EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, uint32_t(c.action));
      EXPECT_EQ(F(f).object.actor.command, c.command);
      EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
      EXPECT_EQ(Body(f).velocity[0], 0);
      int32_t sound = kind == 1 ? c.sound1 : c.sound13;
      ASSERT_EQ(Played().size(), played + (sound >= 0 ? 1 : 0));
      if (sound >= 0) {
        EXPECT_EQ(Played().back().id, sound);
      }
    }
    // Under the rule option the image's ratio float pays instead: an empty gauge refuses.
    RuleOption(true);
    image().F32(c.ratio, 1.0f);
    GuestAddr f = Moving();
    F(f).object.actor.command = 9;
    F(f).object.actor.gaugeB = 0;
    F(f).object.actor.gaugeBMax = 100;
    EXPECT_EQ(RunAt(c.address, f), 0u);
    EXPECT_EQ(F(f).object.actor.command, 9);
  }
}

TEST_F(Kind01Test, Start170AndTheSlotForwardersPassEveryRegister) {
  GuestAddr f = Moving();
  g().ctx.r3.u64 = f;
  g().ctx.r4.u64 = 0x4444;
  rex::CallIndirect(g().ctx, g().base, K::StartSequence170Address);
  EXPECT_EQ(g().ctx.r3.u32, 1u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence).at(0).r4, 170u);
  EXPECT_EQ(F(f).object.actor.command, 2);

  for (uint8_t kind : {1, 13}) {
    SCOPED_TRACE(int(kind));
    slot_calls_.clear();
    Body(f).kind = kind;
    uint32_t slot = kind == 1 ? kind_slot::kCommonHandlerB : kind_slot::kCommonHandlerD;
    AnswerConst(slot, 0x777);
    g().ctx.r3.u64 = f;
    g().ctx.r4.u64 = 0x4444;
    g().ctx.r5.u64 = 0x5555;
    g().ctx.r6.u64 = 0;
    g().ctx.f[1].f64 = 2.5;
    g().ctx.f[2].f64 = 0;
    rex::CallIndirect(g().ctx, g().base, K::ForwardSlot74Or76Address);
    EXPECT_EQ(g().ctx.r3.u32, 0x777u);
    ASSERT_EQ(slot_calls_.size(), 1u);
    EXPECT_EQ(slot_calls_[0], (SlotCall{slot, f, 0x4444, 0x5555, 0, 2.5, 0}));
  }
}

// Kind 13's constructor, whole: kind 1's constructor (its members) first, then the class's table;
// no members of its own.
TEST(Kind13Rows, TheConstructorsWhole) {
  // clang-format off
  const KindConstructRow constructors[] = {
      {.name = "FighterKind13::FighterKind13", .address = 0x8253DEC8, .table = 0x82168948, .bytes = 3524, .base = &FighterKind01::Construct,
       .cueSlot = 0, .members = kNoMembers}};
  // clang-format on
  ExpectRowsWhole(kKind13Constructors, constructors);
}

}  // namespace
}  // namespace qf::test
