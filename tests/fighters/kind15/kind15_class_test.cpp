// The kind-15 class: its timer as built in a used block, the init, the timer mode and the reset,
// the arming by request code, the idle roll in front of the guard step, the armed input, the
// drain of the contact partner and the seven starts through slot 8.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind15/fighter_kind15.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/support/class_table_words.h"
#include "world/actions/command_dispatch.h"
#include "world/fighter_services/world_random.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind15;
constexpr uint32_t kNo = 0xFFFFFFFF;  // a draw that answers n - 1
// The raw draw that makes RandomBelow(n) answer k.
constexpr uint32_t Draw(uint32_t k, uint32_t n) {
  return uint32_t(((uint64_t(k) << 32) + n - 1) / n);
}

class Kind15Test : public KindFighterTest {
 protected:
  GuestAddr Kind15() {
    GuestAddr f = NewKind(sizeof(FighterKind15));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  SequenceTimer& Armed(GuestAddr f) { return g().ref<FighterKind15>(f).armedInput; }
  PlayWork& View() { return g().ref<PlayWork>(GetPlayWork(g())); }
  // In action 22, x 100.0 between the view's bounds 0.0 and 200.0, outside a stage event.
  GuestAddr Idle() {
    GuestAddr f = Kind15();
    action_ = 22;
    View().scrollLeft = 0;
    View().scrollRight = Fixed16(200);
    Body(f).position[0] = Fixed16(100);
    return f;
  }
};

TEST_F(Kind15Test, TheConstructorBuildsTheTimerInAUsedBlockAndInitTheRecords) {
  GuestAddr block = JunkBlock(sizeof(FighterKind15));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), 0x820F1AC0u);
  ExpectJunkTailUntouched(block, sizeof(FighterKind15));
  const SequenceTimer& t = Armed(block);
  EXPECT_EQ(t.vtable, 0x820F1ABCu);
  EXPECT_EQ(t.kind, 0);
  EXPECT_EQ(t.output.count, 0);
  EXPECT_EQ(t.padding87, 0);  // never written: read as zero

  GuestAddr f = Kind15();
  F(f).object.actor.slot = 2;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82016260u);
  EXPECT_EQ(F(f).animations, 0x820FFB60u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 2);  // InitFighterBase ran
}

TEST_F(Kind15Test, TheRequestCodesArmTheTimerWithTheirSide) {
  GuestAddr f = Kind15();
  K::ConfigureTimers(g(), f);
  EXPECT_EQ(Armed(f).kind, 1);
  struct Case {
    int32_t code;
    uint32_t value;
    bool arms;
    uint8_t side;
  };
  const Case cases[] = {
      {8, 1, true, 0},  {9, 0, true, 1},  {100, 0, true, 0}, {100, 1, true, 1},
      {1, 1, false, 0}, {4, 1, false, 0}, {7, 1, false, 0},  {101, 1, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    SequenceTimerReset(g(), rex::AddrOf(f, &K::armedInput));
    K::ResetSequenceCounter(g(), f, c.code, c.value);
    EXPECT_EQ(Armed(f).output.count, c.arms ? 9 : 0);
    if (c.arms) {
      EXPECT_EQ(Armed(f).outputSide, c.side);
    }
  }
  // The reset disarms it.
  K::ResetSequenceCounter(g(), f, 9, 0);
  K::Reset(g(), f);
  EXPECT_EQ(Armed(f).output.count, 0);
}

TEST_F(Kind15Test, TheIdleRollNeedsEveryConditionAndAWinSkipsTheGuardStep) {
  // Each case spoils one condition: the roll is never drawn.
  struct Case {
    const char* name;
    std::function<void(GuestAddr)> spoil;
  };
  const Case cases[] = {
      {"reaction", [&](GuestAddr f) { F(f).object.actor.reactionCode = 1; }},
      {"action 24", [&](GuestAddr) { action_ = 24; }},
      {"event", [&](GuestAddr) { Event(3); }},
      {"on the left bound", [&](GuestAddr f) { Body(f).position[0] = 0; }},
      {"on the right bound", [&](GuestAddr f) { Body(f).position[0] = Fixed16(200); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Event(0);
    GuestAddr f = Idle();
    c.spoil(f);
    slot_calls_.clear();
    ScriptDraws({0, kNo});
    EXPECT_EQ(K::StepGuardWithIdleRoll(g(), f), 0u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(RandomBelow(g(), 5), 0);  // the scripted draws are still there
  }
  // Action 23 and a won roll: draw 0, 1, 2 pick slots 261, 262, 263 and answer their result.
  Event(0);
  const uint32_t slots[] = {261, 262, 263};
  for (uint32_t turn = 0; turn < 3; ++turn) {
    SCOPED_TRACE(turn);
    GuestAddr f = Idle();
    action_ = 23;
    slot_calls_.clear();
    AnswerConst(slots[turn], 7);
    ScriptDraws({0, Draw(turn, 3)});
    EXPECT_EQ(K::StepGuardWithIdleRoll(g(), f), 7u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slots[turn]});
  }
  // A lost roll: one draw, no turn.
  GuestAddr f = Idle();
  slot_calls_.clear();
  ScriptDraws({kNo, 0});
  EXPECT_EQ(K::StepGuardWithIdleRoll(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(RandomBelow(g(), 5), 0);
}

TEST_F(Kind15Test, TheArmedInputFiresOnceWhileArmedAndItsGroupMayStart) {
  GuestAddr f = Kind15();
  K::ConfigureTimers(g(), f);
  // Not armed: nothing, even with group 0 open.
  open_gates_ = {0};
  EXPECT_EQ(K::FireArmedInput(g(), f), 0u);
  // Armed with a value of 5 but group 0 closed: nothing.
  K::ResetSequenceCounter(g(), f, 100, 5);
  open_gates_.clear();
  EXPECT_EQ(K::FireArmedInput(g(), f), 0u);
  EXPECT_EQ(Armed(f).output.count, 9);
  // Open: facing 1 (any non-zero side), the armed action, disarmed; a second call answers 0.
  open_gates_ = {0};
  Body(f).facing = 0;
  slot_calls_.clear();
  EXPECT_EQ(K::FireArmedInput(g(), f), 1u);
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotArmedAction});
  EXPECT_EQ(Armed(f).output.count, 0);
  EXPECT_EQ(K::FireArmedInput(g(), f), 0u);
  // Selector 8 turns it to facing 0.
  K::ResetSequenceCounter(g(), f, 8, 1);
  EXPECT_EQ(K::FireArmedInput(g(), f), 1u);
  EXPECT_EQ(Body(f).facing, 0);
}

// A fighter of each class of the family on its class's table as the program binds it (the
// image's words that no row names answering as the fixture's slots, with the base's follow-up
// processing in the hook the update calls while the fighter is not frozen): the special-move
// request arms the input, and the update, handed the ground request a frame on the ground left,
// plays it once group 0 may start: the armed side, the armed action, the input disarmed.
TEST_F(Kind15Test, TheUpdatePlaysTheArmedInputOnEveryClassOfTheFamily) {
  struct Case {
    const rex::ClassTable& cls;
    GuestAddr construct;
  };
  const Case cases[] = {{kFighterKind15Class, K::ConstructAddress},
                        {kFighterKind19Class, FighterKind19::ConstructAddress},
                        {kFighterKind20Class, FighterKind20::ConstructAddress},
                        {kFighterKind21Class, FighterKind21::ConstructAddress}};
  std::vector<const rex::ClassTable*> tables;
  for (const Case& c : cases) {
    tables.push_back(&c.cls);
    for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
      g().set_u32(c.cls.image + 4 * slot, g().u32(vtable_ + 4 * slot));
    }
  }
  std::map<GuestAddr, GuestAddr> words;
  PlantClassTableWords(image(), tables, words);
  for (const Case& c : cases) {
    const GuestAddr hook = c.cls.image + 4 * Fighter::kSlotNotFrozen;
    if (g().u32(hook) == g().u32(vtable_ + 4 * Fighter::kSlotNotFrozen)) {
      g().set_u32(hook, Fighter::ProcessFollowUpRequestsAddress);
    }
  }
  open_gates_ = {0};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cls.name);
    GuestAddr f = NewKind(sizeof(FighterKind15));
    RunAt(c.construct, f);
    ASSERT_EQ(g().u32(f), c.cls.image);
    F(f).sprite.base.timer = 1000;  // the sprite's frame outlasts the test
    rex::CallVirtual<void>(g(), f, kind_slot::kRequestInputSequence, 9u, 0u);
    slot_calls_.clear();
    Fighter::FrameUpdate(g(), f);
    EXPECT_EQ(CountOf(K::kSlotArmedAction), 0u) << "no requests before a frame";
    Fighter::FrameUpdate(g(), f);
    EXPECT_EQ(CountOf(K::kSlotArmedAction), 1u);
    EXPECT_EQ(Body(f).facing, 1);
    EXPECT_EQ(Armed(f).output.count, 0);
  }
}

TEST_F(Kind15Test, TheDrainLowersThePartnersCounterInActions64To66Only) {
  GuestAddr f = Kind15();
  GuestAddr partner = NewFighter();
  auto& counter = F(partner).object.actor.carriedCounter;
  GuestAddr handle = rex::AddrOf(rex::AddrOf(f, &GameObject::actor), &ActorRecord::handles) +
                     ActorRecord::kContactPartner * sizeof(Handle);
  // No reaction: nothing, even with a partner.
  HandleRelease(g(), handle, partner);
  counter = 10;
  action_ = 64;
  EXPECT_EQ(K::DrainContactPartner(g(), f), 0u);
  EXPECT_EQ(counter, 10);
  F(f).object.actor.reactionCode = 1;
  for (int32_t action : {63, 67}) {
    action_ = action;
    EXPECT_EQ(K::DrainContactPartner(g(), f), 0u);
    EXPECT_EQ(counter, 10) << action;
  }
  // 64 and 66: down by 4, wrapping below 0.
  action_ = 66;
  EXPECT_EQ(K::DrainContactPartner(g(), f), 0u);
  EXPECT_EQ(counter, 6);
  counter = 2;
  EXPECT_EQ(K::DrainContactPartner(g(), f), 0u);
  EXPECT_EQ(counter, 0xFFFE);
  // No partner: nothing.
  HandleRelease(g(), handle, 0);
  EXPECT_EQ(K::DrainContactPartner(g(), f), 0u);
  EXPECT_EQ(K::GetValueMinus30(g(), f), -30);
}

TEST_F(Kind15Test, TheStartsHandTheirSequenceToSlot8) {
  constexpr int32_t Kp = KindFighterTest::kMidAction;
  struct Case {
    GuestAddr address;
    int32_t action;
    int32_t base;
    uint8_t command, crouch;
    bool bracketed;
    int32_t vx, ax, param;
    int32_t sound;
  };
  const Case cases[] = {
      {0x825296B8, 168, 16, 36, 1, true, 0x38000, 0, Kp, 396},
      {0x82529768, 171, 16, 36, 1, true, 0x30000, 0, Kp, 397},
      {0x82529818, 169, 16, 37, 0, true, 0x40000, -0x4000, Kp, -1},
      {0x825298C0, 32, 0, 35, 0, false, 0x28000, 0, 0, -1},
      {0x82529940, 11, 0, 2, 0, false, 0, 0, 0, -1},
      {0x825299B8, 64, 0, 2, 0, false, 0, 0, 0, -1},
      {0x82529A30, 216, 16, 38, 0, false, 0x80000, 0, 0, -1},
  };
  HearSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    GuestAddr f = Kind15();
    F(f).object.actor.slot = 1;
    Mode(0);
    SetMidAction(f);
    slot_calls_.clear();
    size_t heard = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    std::vector<uint32_t> order;
    if (c.bracketed) order.push_back(kind_slot::kBeforeStart);
    order.push_back(kind_slot::kRequestAction);
    if (c.bracketed) order.push_back(kind_slot::kAfterStart);
    EXPECT_EQ(SlotOrder(), order);
    EXPECT_EQ(CallsOf(kind_slot::kRequestAction).at(0).r4, uint32_t(c.action));
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, c.base));
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, c.crouch);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).acceleration[0], c.ax);
    EXPECT_EQ(F(f).object.actor.pushVelocityX, c.param);
    if (c.sound < 0) {
      EXPECT_EQ(Played().size(), heard);
    } else {
      ASSERT_EQ(Played().size(), heard + 1);
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind15Test, Start216ClearsTheActionWordBeforeTheActionReset) {
  GuestAddr f = Kind15();
  SetMidAction(f);
  int32_t seen = -1;
  AnswerWith(kind_slot::kRequestAction, [&](GuestAddr) {
    seen = F(f).object.actor.pushVelocityX;
    return 0u;
  });
  EXPECT_EQ(RunAt(0x82529A30, f), 1u);
  EXPECT_EQ(seen, 0);
  // The others clear it after slot 8.
  f = Kind15();
  SetMidAction(f);
  EXPECT_EQ(RunAt(0x825298C0, f), 1u);
  EXPECT_EQ(seen, KindFighterTest::kMidAction);
  EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
}

}  // namespace
}  // namespace qf::test
