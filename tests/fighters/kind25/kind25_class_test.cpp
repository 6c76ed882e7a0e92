// The kind-25 class: the init, the command dispatch (39 and 40 crossed), the four starts with the
// ratio move free without the rule option, the input routine's exact bits, and the update that
// steps the four members after the controller's think.
#include <gtest/gtest.h>

#include "core/handles/handle.h"
#include "fighters/kind25/fighter_kind25.h"
#include "tests/fighters/kind25/kind25_fixture.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"

namespace qf::test {
namespace {

using K = FighterKind25;

TEST_F(Kind25Test, InitStoresTheKindRecordsThenTheBaseInit) {
  GuestAddr f = Kind25();
  // Setting a slot of 1 before Init gives the slotCopy check its force: a copy left at or reset to
  // zero would fail it.
  F(f).object.actor.slot = 1;
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x82016680u);
  EXPECT_EQ(F(f).animations, 0x82212FA0u);
  EXPECT_EQ(Body(f).scale, 256);
  EXPECT_EQ(F(f).object.actor.slotCopy, 1);
}

TEST_F(Kind25Test, TheDispatchCrosses39And40AndLeaves34And41ToTheBase) {
  // Commands 35 to 38 map to command + 222, so 35 gives 257 and 38 gives 260. The same sum would
  // send 39 to 261 and 40 to 262, but the dispatch swaps those two.
  const std::pair<uint8_t, uint32_t> own[] = {{35, 257}, {36, 258}, {37, 259},
                                              {38, 260}, {39, 262}, {40, 261}};
  GuestAddr f = Kind25();
  auto dispatch = [&](uint8_t command) { return RunDispatch(K::DispatchCommand, f, command); };
  for (auto [command, slot] : own) {
    // The answer has bits above the low 16, so a dispatch that cut the slot's result down to 0 or
    // 1, or to a halfword, would fail the comparison below.
    AnswerConst(slot, 0x20001);
    EXPECT_EQ(dispatch(command), 0x20001u) << int(command);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
  // These two are checked only by what they must not call: the kind's own range, 257 to 262. Which
  // slot the base picks is left open.
  for (uint8_t command : {34, 41}) {
    dispatch(command);
    for (const SlotCall& c : slot_calls_) EXPECT_TRUE(c.slot < 257 || c.slot > 262) << c.slot;
  }
}

TEST_F(Kind25Test, TheStartsRunTheirRows) {
  HearSoundEffects();
  struct Case {
    GuestAddr address;
    int32_t action, layer;
    uint8_t command, crouch;
    int32_t vx, vy;
    int32_t sound;
  };
  const Case cases[] = {
      {0x825453A8, 49, 0, 1, 1, 0x18000, 0, -1},
      {0x82545420, 220, 0, 35, 0, 0, -0x80000, 647},
      {0x825454A8, 221, 0, 36, 0, 0, 0x80000, 647},
      {0x825455A8, 216, 16, 37, 0, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    QuietCooldowns();
    GuestAddr f = Kind25();
    F(f).object.actor.slot = 1;  // the draw layer shifts by the slot
    SetMidAction(f);
    // A non-zero timer makes the clear visible: the start of 216 must bring it from 5 to 0, and
    // the other rows leave it unchecked.
    Body(f).actionTimer = 5;
    slot_calls_.clear();
    size_t played = Played().size();
    EXPECT_EQ(RunAt(c.address, f), 1u);
    ExpectStartSlots(false, c.action, false);
    EXPECT_EQ(Body(f).drawLayer, AdjustDrawBias(g(), f, c.layer));
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, c.crouch);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], c.vy);
    // 49 is also the one row with a horizontal velocity; its push velocity is left open here.
    if (c.action != 49) {
      EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
    }
    if (c.action == 216) {
      EXPECT_EQ(Body(f).actionTimer, 0);
    }
    // A sound of -1 means none may play. The count is taken relative to this row's start because
    // the list carries over: 220 must add exactly one entry, with id 647 last.
    ASSERT_EQ(Played().size(), played + (c.sound >= 0 ? 1 : 0));
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind25Test, TheRatioMoveIsFreeWithoutTheOptionAndPricedWithIt) {
  GuestAddr f = Kind25();
  F(f).object.actor.gaugeB = 0;  // nothing to pay with: never refused
  EXPECT_EQ(RunAt(0x825455A8, f), 1u);
  EXPECT_EQ(F(f).object.actor.gaugeB, 0);
  RuleOption(true);
  image().F32(K::kRatioMoveFactor, 0.5f);
  GuestAddr r = Kind25();
  // Command 9 is a marker. An accepted start would overwrite it with 37, so finding 9 after the
  // refusal, with no slot called, shows that the price is tested before anything is changed.
  F(r).object.actor.command = 9;
  F(r).object.actor.gaugeBMax = 100;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x825455A8, r), 0u);
  EXPECT_EQ(F(r).object.actor.command, 9);
  EXPECT_TRUE(SlotOrder().empty());
  F(r).object.actor.gaugeB = 100;
  EXPECT_EQ(RunAt(0x825455A8, r), 1u);
  EXPECT_LT(F(r).object.actor.gaugeB, 100);  // paid by the ratio
}

TEST_F(Kind25Test, TheInputRoutineNeedsTheExactBits) {
  struct Case {
    int32_t action;
    uint8_t crouch, facing;
    uint32_t input;
    uint32_t slot;  // 0: nothing started
  };
  // For action 18 the held bits must equal 10 at facing 0 and 6 at facing 1, with actionStarted
  // set; 11 and 7 fail for one extra bit. Action 49 takes 2, and 0x12 passes because 0x12 & 0xF is
  // 2.
  const Case cases[] = {
      {18, 1, 0, 10, 263},  {18, 1, 1, 6, 263}, {18, 1, 0, 11, 0}, {18, 1, 1, 7, 0},
      {18, 1, 1, 10, 0},    {18, 0, 0, 10, 0},  {49, 0, 0, 2, 54}, {49, 0, 0, 3, 0},
      {49, 0, 0, 0x12, 54},  // only the low four bits count
      {50, 0, 0, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.action << " input " << c.input);
    GuestAddr f = Kind25();
    action_ = c.action;
    F(f).object.actor.actionStarted = c.crouch;
    Body(f).facing = c.facing;
    F(f).input.pad.held = c.input;
    slot_calls_.clear();
    EXPECT_EQ(K::HandleInput(g(), f), c.slot ? 1u : 0u);
    std::vector<uint32_t> started;
    // Other slots the routine calls along the way are ignored. Comparing whole vectors still
    // catches a start that runs twice, or both starts together.
    for (uint32_t s : SlotOrder()) {
      if (s == 263 || s == 54) started.push_back(s);
    }
    EXPECT_EQ(started, c.slot ? std::vector<uint32_t>{c.slot} : std::vector<uint32_t>{});
  }
}

TEST_F(Kind25Test, TheUpdateStepsTheFourMembersWithTheInputItsControllerJustWrote) {
  GuestAddr f = Kind25();
  // The fixture constructs only the two timers, so both press records have to be set up here
  // before Update steps them.
  SequenceInit(g(), rex::AddrOf(f, &K::record1), 1, 2);
  SequenceInit(g(), rex::AddrOf(f, &K::record2), 2, 2);
  // A linked controller whose think presses toward +x.
  GuestAddr think = NextFakeAddress();
  Fake(think, [f](Guest g) { g.ref<Fighter>(f).input.pad.held = Fighter::kInputRight; });
  GuestAddr table = Alloc(4 * (FighterController::kSlotThink + 1));
  g().set_u32(table + 4 * FighterController::kSlotThink, think);
  GuestAddr c = Alloc(sizeof(FighterController));
  FighterController::Construct(g(), c);
  // This goes after Construct so that the table with the fake think is the one in the controller's
  // first word when Update runs.
  g().set_u32(c, table);
  HandleInit(g(), rex::AddrOf(f, &GameObject::controlLink));
  GameObject::SetControlLink(g(), f, c);
  // With the pad cleared here, kInputRight can reach the members only through the think. Stepping
  // any of the four before the controller would leave its current input at 0 and fail its check
  // below.
  F(f).input.pad.held = 0;
  F(f).input.source = 1;  // the members take input
  K::Update(g(), f);
  EXPECT_EQ(View(f).record1.current, Fighter::kInputRight);
  EXPECT_EQ(View(f).record2.current, Fighter::kInputRight);
  EXPECT_EQ(View(f).specialTimer0.current, Fighter::kInputRight);
  EXPECT_EQ(View(f).specialTimer1.current, Fighter::kInputRight);
}

}  // namespace
}  // namespace qf::test
