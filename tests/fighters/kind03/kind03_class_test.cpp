// The kind-3 class: construction and its members, the command routing, the starts by row, the
// flares, the sweep, the air move, the drop and the jump.
#include <gtest/gtest.h>

#include "core/input/sequence_records.h"
#include "fighters/kind03/fighter_kind03.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind03;
// One world unit in 16.16 fixed point, 65536. Raw values in the tables below read the same way:
// 262144 is 4.0 and 8192 is 0.125. Y grows downward, so a negative vertical speed rises and a
// smaller y is higher.
constexpr int32_t U = Fixed16(1);

class Kind03Test : public KindFighterTest {
 protected:
  // The start tests read a slot's entry from guest memory at K::kVTable + 4 * slot, so the class's
  // table has to be there before a test body runs.
  Kind03Test() { PlantImageTable(K::kVTable); }
  // Construct stores the class's own table address in word 0, so the fixture's table must be
  // written after it. From then on virtual calls made by a handler land in the fixture, where they
  // are recorded, while the handler under test is called directly.
  GuestAddr Kind03() {
    GuestAddr f = NewKind(sizeof(FighterKind03));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  FighterKind03& View(GuestAddr f) { return g().ref<FighterKind03>(f); }
};

// The block starts as junk rather than zeros, so a zero count or a table address found in it was
// stored by Construct. The bytes past the size of the class must keep their junk.
TEST_F(Kind03Test, ConstructionBuildsTheTwelveMembersInOrder) {
  GuestAddr f = JunkBlock(sizeof(FighterKind03));
  ASSERT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  ExpectJunkTailUntouched(f, sizeof(FighterKind03));
  EXPECT_EQ(View(f).k3Triple.output.count, 0);
  const FighterKind03& k = View(f);
  // One table address per timer, in member order. Repeats are expected: timers 2 and 4 share one,
  // as do 1 and 5, and 3 and 7.
  const GuestAddr variants[] = {0x820A9218, 0x82089A90, 0x82089A94, 0x82089A90, 0x820A9218,
                                0x8209B044, 0x82089A94, 0x820B5B70, 0x820B5B74};
  const SequenceTimer* timers[] = {&k.k3Timer1, &k.k3Timer2, &k.k3Timer3, &k.k3Timer4, &k.k3Timer5,
                                   &k.k3Timer6, &k.k3Timer7, &k.k3Timer8, &k.k3Timer9};
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(timers[i]->vtable, variants[i]) << "timer " << i + 1;
  EXPECT_EQ(k.k3Record1.pressesRequired, 2);
  EXPECT_EQ(k.k3Record2.pressesRequired, 3);
  EXPECT_EQ(k.k3Record1.mask, 256u);
  K::ConfigureSequences(g(), f);
  // Index 3 is timer 4: configuring leaves the first three timers at kind 0 and gives the other
  // six kind 3.
  for (size_t i = 0; i < 9; ++i) EXPECT_EQ(timers[i]->kind, i >= 3 ? 3 : 0) << "timer " << i + 1;
}

TEST_F(Kind03Test, CommandsReachTheirSlots) {
  GuestAddr f = Kind03();
  // Pairs of command and slot. The slots don't rise with the commands (47 goes to 266, 48 to 268,
  // 50 to 267), so the routing can't be replaced by adding a constant.
  const std::pair<uint8_t, uint32_t> routes[] = {
      {35, 271}, {37, 258}, {38, 257}, {39, 259}, {40, 260}, {41, 261}, {42, 264}, {43, 262},
      {44, 263}, {45, 270}, {46, 265}, {47, 266}, {48, 268}, {49, 269}, {50, 267}};
  for (auto [command, slot] : routes) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    // The answer has a bit above its low byte. A dispatch that passed the whole register through
    // would return 0x101 instead of 1.
    AnswerConst(slot, 0x101);
    EXPECT_EQ(K::DispatchCommand(g(), f), 1u) << int(command);  // the handler's byte
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
  // The others go to the common dispatch: 34 to its slot (one the fixture does not watch), those
  // past its table answer 1 and call nothing.
  AnswerConst(kOther, 7);
  // 36 lies between the routed 35 and 37 but has no slot of its own, so it must fall through just
  // as 51 does beyond the last route.
  for (auto [command, answer] : {std::pair<uint8_t, uint32_t>{34, 7}, {36, 1}, {51, 1}}) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    EXPECT_EQ(K::DispatchCommand(g(), f), answer) << int(command);
    EXPECT_EQ(SlotOrder(), command == 34 ? std::vector<uint32_t>{kOther} : std::vector<uint32_t>{})
        << int(command);
  }
}

// Each start is called through its entry in the class's table on a fresh fighter. The handler is
// the real one, while the action start and the hooks it calls through the object's table are
// recorded by the fixture.
TEST_F(Kind03Test, StartsSetTheirActionCommandAndStores) {
  struct Case {
    uint32_t slot;
    int32_t action;
    uint8_t command;
    std::vector<uint32_t> hooks;  // 110 and 111 in the order called
    // Raw 16.16 values. The two specials keep a count in az rather than a real acceleration:
    // 6291456 is 96.0 and 8388608 is 128.0.
    int32_t vx, vy, ax, ay, az;
    uint8_t flag;
    int32_t sound;  // -1: none
  };
  const Case cases[] = {
      {K::kSlotStartFlareA, 160, 38, {110, 111}, 0, 0, 0, 0, 0, 0, -1},
      {K::kSlotStartSweep, 169, 40, {111}, 0, 0, 0, 0, 0, 1, -1},
      {K::kSlotStartBounceLow, 227, 43, {}, 262144, -262144, 0, 8192, 0, 0, 295},
      {K::kSlotStartBounceHigh, 227, 43, {}, 131072, -524288, 0, 12288, 0, 0, 294},
      {K::kSlotStartLowJump, 216, 42, {110}, 262144, -327680, -16384, 16384, 0, 0, -1},
      {K::kSlotStartHighJump, 217, 42, {110}, 524288, -524288, -16384, 14336, 0, 0, -1},
      {K::kSlotStartSpecial128, 221, 48, {}, 0, 0, 0, 0, 6291456, 0, -1},
      {K::kSlotStartSpecial256, 220, 45, {}, 0, 0, 0, 0, 8388608, 0, -1},
      {K::kSlotStartAction218, 218, 2, {}, 0, 0, 0, 0, 0, 0, -1},
  };
  HearSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.slot);
    GuestAddr f = NewKind(sizeof(FighterKind03));
    K::Construct(g(), f);
    GuestAddr entry = g().u32(K::kVTable + 4 * c.slot);
    g().set_u32(f, vtable_);
    // Enough gauge for the two specials to be accepted; on an empty one they would return 0 and
    // start nothing.
    F(f).object.actor.gaugeB = 1000;
    // Stale values go in first, so that the zeros expected for the flag and the speed prove a
    // store and not a field that was zero all along.
    F(f).object.actor.actionStarted = 9;
    F(f).object.actor.pushVelocityX = 5;
    Body(f).actionTimer = 9;
    Body(f).velocity[0] = 77;
    slot_calls_.clear();
    QuietCooldowns();
    // The list of sounds grows across the cases, so its length is taken before the call and only
    // what follows it is compared.
    size_t heard = Played().size();
    EXPECT_EQ(rex::CallGuest<uint32_t>(g(), entry, f), 1u);
    EXPECT_EQ(PlayedIds(heard),
              c.sound < 0 ? std::vector<int32_t>{} : std::vector<int32_t>{c.sound});
    EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{uint32_t(c.action)});
    std::vector<uint32_t> hooks;
    // Only the two hooks are kept, in call order. This catches a missing hook, an extra one and a
    // swapped pair alike.
    for (uint32_t s : SlotOrder()) {
      if (s == kind_slot::kBeforeStart || s == kind_slot::kAfterStart) hooks.push_back(s);
    }
    EXPECT_EQ(hooks, c.hooks);
    const BodyRecord& b = Body(f);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(b.velocity[0], c.vx);
    EXPECT_EQ(b.velocity[1], c.vy);
    EXPECT_EQ(b.acceleration[0], c.ax);
    EXPECT_EQ(b.acceleration[1], c.ay);
    EXPECT_EQ(b.acceleration[2], c.az);
    EXPECT_EQ(F(f).object.actor.actionStarted, c.flag);
  }
}

TEST_F(Kind03Test, TheAirMoveStartKeepsTheMotionAndRefusedSpecialsTouchNothing) {
  GuestAddr f = Kind03();
  // Unlike the starts in the table above, which leave fixed speeds behind, this one must carry
  // over the 3.0 forward and 1.0 upward that the fighter already had.
  Body(f).velocity[0] = 3 * U;
  Body(f).velocity[1] = -U;
  rex::CallGuest<uint32_t>(g(), g().u32(K::kVTable + 4 * K::kSlotStartAirMove), f);
  EXPECT_EQ(Body(f).velocity[0], 3 * U);
  EXPECT_EQ(Body(f).velocity[1], -U);
  // An empty gauge: refused, nothing started.
  F(f).object.actor.gaugeB = 0;
  // An accepted start would write 45 here, so a 41 that survives shows the refusal came before the
  // command store.
  F(f).object.actor.command = 41;
  slot_calls_.clear();
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), g().u32(K::kVTable + 4 * K::kSlotStartSpecial256), f),
            0u);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(F(f).object.actor.command, 41);
  EXPECT_EQ(F(f).object.actor.gaugeB, 0);
}

TEST_F(Kind03Test, FlaresEmitOncePerTriggerFrameAtTheirPoint) {
  struct Emit {
    int32_t x, y, extent, order;
  };
  std::vector<Emit> b11;
  // Stands in for the guest routine and reads its arguments from the registers: x in r3, y in r4,
  // extent in r6, draw order in r7.
  Fake(SpawnEffectB11AtAddress, [&](Guest g) {
    b11.push_back({int32_t(g.ctx.r3.u32), int32_t(g.ctx.r4.u32), int32_t(g.ctx.r6.u32),
                   int32_t(g.ctx.r7.u32)});
    g.ctx.r3.u64 = 0;
  });
  struct Case {
    uint32_t (*handler)(Guest, GuestAddr);
    int32_t frame, scale, extent;
    // Multiplied by the body's scale to give a 16.16 offset. Flare A at scale 256: 256 * 16384 is
    // 64.0 ahead and 256 * 9216 is 36.0 up, so from (500, 300) the point is (564, 264).
    int32_t ahead, up;  // per scale unit
    int32_t glowBelow;
    int32_t sound;
  };
  // The last row pins the rounding of the halved extent: -3 / 2 gives -1, where an arithmetic
  // shift would give -2. Its negative scale also puts the point behind and below the fighter.
  const Case cases[] = {
      {&K::UpdateFlareA, 3, 256, 256, 16384, 9216, 1, 330},
      {&K::UpdateFlareB, 2, 256, 128, 14336, 11264, 2, 341},
      {&K::UpdateFlareB, 2, -3, -1, 14336, 11264, 2, 341},  // halved toward zero
  };
  HearSoundEffects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    b11.clear();
    // Starts the registry afresh for each case, so the count of one effect below covers this case
    // alone.
    ObjectRegistry::Init(g(), 2);
    GuestAddr f = Kind03();
    Place(f, 500 * U, 300 * U, 7 * U);
    Body(f).scale = c.scale;
    Body(f).drawLayer = 40;
    frame_ = c.frame;
    new_frame_ = true;
    size_t heard = Played().size();
    EXPECT_EQ(c.handler(g(), f), 1u);
    new_frame_ = false;  // the frame's later ticks
    EXPECT_EQ(c.handler(g(), f), 1u);
    EXPECT_EQ(PlayedIds(heard), std::vector<int32_t>{c.sound});
    EXPECT_EQ(Registered(EffectC01::kVTable).size(), 1u);
    // Facing right (d = -1): the point lies ahead, at larger x.
    int32_t x = int32_t(uint32_t(500 * U) + uint32_t(c.scale) * uint32_t(c.ahead));
    // The sum is done in unsigned arithmetic because the guest's registers wrap, while signed
    // overflow would be undefined in C++.
    int32_t y = int32_t(uint32_t(300 * U) - uint32_t(c.scale) * uint32_t(c.up));
    const TransformRecord& e = F(f).spawnParams;
    EXPECT_EQ(e.position[0], x);
    EXPECT_EQ(e.position[1], y);
    EXPECT_EQ(e.extent, c.extent);
    // The effect goes one layer above the fighter's 40, while the glow goes below it, at 39 for
    // flare A and 38 for flare B.
    EXPECT_EQ(e.drawLayer, 41);
    ASSERT_EQ(b11.size(), 1u);
    EXPECT_EQ(b11[0].x, x);
    EXPECT_EQ(b11[0].extent, c.extent);
    EXPECT_EQ(b11[0].order, 40 - c.glowBelow);
  }
  // The end of the animation ends the action first.
  GuestAddr f = Kind03();
  finished_ = true;
  EXPECT_EQ(K::UpdateFlareA(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind03Test, TheAirMoveTestsTheButtonThenContactThenTheFloor) {
  struct Case {
    bool button, flag2, contact, floor;
    uint32_t result;
    // The value 1 in the last row is no slot either: it marks the case where the move simply goes
    // on.
    uint32_t slot;  // 0: FighterAirContact (not built), else the slot called
  };
  // The rows give the order of the tests by dropping one condition at a time. The button wins over
  // contact and floor, but only with byte241 set; without it the press is ignored and contact
  // decides. The floor counts only when neither applies.
  const Case cases[] = {
      {true, true, true, true, 0, kind_slot::kAirFollowUp},
      {true, false, true, true, 0, 0},
      {false, false, true, true, 0, 0},
      {false, false, false, true, 0, kind_slot::kFinishAction},
      {false, false, false, false, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.button << c.flag2 << c.contact << c.floor);
    slot_calls_.clear();
    GuestAddr f = Kind03();
    Body(f).familyWord = 100 * U;
    // The ground line is at 100.0, and standing exactly on it already counts as the floor; 40.0 is
    // well above it.
    Place(f, 50 * U, c.floor ? 100 * U : 40 * U, 0);
    Body(f).velocity[0] = 2 * U;
    F(f).input.pad.pressed = c.button ? 1 : 0;
    F(f).object.actor.byte241 = c.flag2 ? 1 : 0;
    F(f).object.actor.actionFlags = c.contact ? 0x04 : 0;
    EXPECT_EQ(K::UpdateAirMove(g(), f), c.result);
    // The step of 2.0 is taken in every row, including those that end the move, so motion comes
    // before the tests.
    EXPECT_EQ(Body(f).position[0], 52 * U);
    // Summing both slots makes sure that the expected ending isn't joined by the other one.
    size_t ends = CountOf(kind_slot::kAirFollowUp) + CountOf(kind_slot::kFinishAction);
    if (c.slot == 0 || c.slot == 1) {
      EXPECT_EQ(ends, 0u);
    } else {
      EXPECT_EQ(ends, 1u);
      EXPECT_EQ(CountOf(c.slot), 1u);
    }
  }
}

TEST_F(Kind03Test, TheDropBouncesBelowTickThreeFollowsUpAtThreeAndEndsOnlyOnTheFloor) {
  struct Case {
    int32_t y;
    int16_t tick;
    uint32_t slot;  // 0: the bounce
  };
  // The tick is tested apart from the height: just below the line at tick 2 the fighter still
  // bounces, and just above it at tick 3 it gets the follow-up.
  const Case cases[] = {
      {100 * U, 5, kind_slot::kEndAction},
      {100 * U - 1, 3, kind_slot::kAirFollowUp},
      {100 * U + 1, 2, 0},
      {50 * U, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    slot_calls_.clear();
    GuestAddr f = Kind03();
    Body(f).familyWord = 100 * U;
    Place(f, 0, c.y, 0);
    Body(f).actionTimer = c.tick;
    Body(f).velocity[0] = 3 * U;
    Body(f).drawLayer = 33;
    finished_ = true;
    EXPECT_EQ(K::UpdateDrop(g(), f), 0u);
    if (c.slot) {
      EXPECT_EQ(CountOf(c.slot), 1u);
      EXPECT_TRUE(ActionsStarted().empty());
    } else {
      EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{227});
      EXPECT_EQ(F(f).object.actor.command, 43);
      // The drop's bounce has a speed of its own, 6.0 upward, between the 4.0 and 8.0 of the two
      // bounce starts, though it shares their action 227 and command 43.
      EXPECT_EQ(Body(f).velocity[1], -6 * U);
      EXPECT_EQ(Body(f).velocity[0], 3 * U);  // no motion reset
      EXPECT_EQ(Body(f).drawLayer, 33);       // nor a new draw order
    }
  }
  // While the animation runs: frame 1 waits, later frames fall 8.0 and land.
  finished_ = false;
  GuestAddr f = Kind03();
  Body(f).familyWord = 100 * U;
  Place(f, 0, 90 * U, 0);
  frame_ = 1;
  EXPECT_EQ(K::UpdateDrop(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 90 * U);
  frame_ = 2;
  // From 90.0 the first fall reaches 98.0, short of the line at 100.0, so nothing lands. The next
  // would reach 106.0, past the line, and calls the landing.
  EXPECT_EQ(K::UpdateDrop(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 98 * U);
  EXPECT_EQ(CountOf(kind_slot::kLand), 0u);
  EXPECT_EQ(K::UpdateDrop(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kLand), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).at(0).r4, 1u);
}

TEST_F(Kind03Test, TheJumpMovesFromFrameFour) {
  GuestAddr f = Kind03();
  Body(f).familyWord = 100 * U;
  Place(f, 0, 100 * U, 0);
  Body(f).velocity[1] = -5 * U;
  // The speed is already set during frame 3 but must not move the body yet. At frame 4 the test
  // asks only for a smaller y, meaning upward, and not for an exact distance.
  frame_ = 3;
  K::UpdateJump(g(), f);
  EXPECT_EQ(Body(f).position[1], 100 * U);
  frame_ = 4;
  K::UpdateJump(g(), f);
  EXPECT_LT(Body(f).position[1], 100 * U);
}

// These starts are found by name in a table of addresses and run at that address, not through a
// slot. SetMidAction fills the fields first, so both what a start clears and what a refusal leaves
// alone can be seen.
TEST_F(Kind03Test, TheAddressStartsRunTheirRowsAndTheGaugeGateRefuses) {
  GuestAddr f = Kind03();
  SetMidAction(f);
  EXPECT_EQ(RunAt(RowNamed(kKind03AddressStarts, "FighterKind03::StartFlareB").address, f), 1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{163});
  EXPECT_EQ(F(f).object.actor.command, 37);
  EXPECT_EQ(F(f).object.actor.actionStarted, 0);
  EXPECT_EQ(Body(f).velocity[0], 0);
  EXPECT_EQ(CountOf(kind_slot::kBeforeStart), 1u);
  EXPECT_EQ(CountOf(kind_slot::kAfterStart), 1u);
  // 221: refused on an empty gauge (nothing written), else the countdown word and +172.
  GuestAddr g221 = Kind03();
  SetMidAction(g221);
  F(g221).object.actor.command = 41;
  F(g221).object.actor.gaugeB = 0;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(RowNamed(kKind03AddressStarts, "FighterKind03::StartSpecial64").address, g221),
            0u);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(F(g221).object.actor.command, 41);
  EXPECT_EQ(Body(g221).acceleration[2], kMidAction);
  F(g221).object.actor.gaugeB = 1000;
  EXPECT_EQ(RunAt(RowNamed(kKind03AddressStarts, "FighterKind03::StartSpecial64").address, g221),
            1u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{221});
  EXPECT_EQ(F(g221).object.actor.command, 47);
  // 0x600000 is 96.0, the same count that kSlotStartSpecial128 stores with the same action 221;
  // the command tells the two apart, 47 here and 48 there.
  EXPECT_EQ(Body(g221).acceleration[2], 0x600000);
  EXPECT_EQ(F(g221).object.actor.pushVelocityX, 0);
  EXPECT_LT(F(g221).object.actor.gaugeB, 1000);
  // The calls were cleared before the refused attempt, so this covers both attempts: neither the
  // refused nor the accepted start calls the hook.
  EXPECT_EQ(CountOf(kind_slot::kBeforeStart), 0u);
}

TEST_F(Kind03Test, TheDebrisFliesUpFromSeventySixInFrontOnFrameFivesFirstTick) {
  GuestAddr f = Kind03();
  Body(f).scale = 256;
  Body(f).facing = 1;
  Body(f).drawLayer = 7;
  Place(f, 300 * U, 100 * U, 20 * U);
  // Four spawns: two pieces falling, one rising, one not made.
  std::vector<GuestAddr> pieces;
  // A positive speed falls. 5.0 must come out as -5.0 and the smallest positive value, 1, must be
  // turned as well, while the rising -3.0 may not become positive.
  for (int32_t vy : {5 * U, -3 * U, 1}) {
    GuestAddr p = Alloc(sizeof(GameObject));
    GameObject::Body(g(), p).velocity[1] = vy;
    pieces.push_back(p);
  }
  // The last spawn answers null, so the handler must test the result before it turns a piece's
  // speed.
  pieces.push_back(0);
  size_t next = 0;
  int32_t block_x = 0;
  Fake(SpawnEffectB02FromEmitterAddress, [&](Guest g) {
    block_x = g.ref<TransformRecord>(g.ctx.r3.u32).position[0];
    // The modulo keeps a fifth spawn inside the list; it would then show up as a wrong count
    // rather than a read past the end.
    g.ctx.r3.u64 = pieces[next++ % pieces.size()];
  });
  frame_ = 5;
  EXPECT_EQ(K::UpdateDebrisBurst(g(), f), 1u);  // not the first tick
  EXPECT_EQ(next, 0u);
  new_frame_ = true;
  frame_ = 4;
  EXPECT_EQ(K::UpdateDebrisBurst(g(), f), 1u);
  EXPECT_EQ(next, 0u);
  frame_ = 5;
  EXPECT_EQ(K::UpdateDebrisBurst(g(), f), 1u);
  EXPECT_EQ(next, 4u);
  // With facing 1 the front is toward smaller x: 300.0 - 76.0 = 224.0.
  EXPECT_EQ(block_x, 224 * U);
  EXPECT_EQ(F(f).spawnParams.drawLayer, 8);
  EXPECT_EQ(F(f).spawnParams.extent, 256);
  for (size_t i = 0; i < 3; ++i) EXPECT_LE(GameObject::Body(g(), pieces[i]).velocity[1], 0) << i;
  EXPECT_EQ(GameObject::Body(g(), pieces[0]).velocity[1], -5 * U);
  // Frame 5 and its first tick are still set here, so the unchanged count of four shows that the
  // end of the animation is tested before the spawn.
  finished_ = true;
  EXPECT_EQ(K::UpdateDebrisBurst(g(), f), 0u);
  EXPECT_EQ(next, 4u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind03Test, TheAirChainSteersChainsAfterFourTicksAndLandsFirst) {
  GuestAddr f = Kind03();
  Body(f).familyWord = uint32_t(200 * U);
  // Runs one update from a known state and returns the new horizontal speed. The body is put back
  // at 100.0, far above the ground line at 200.0, so that no landing interferes.
  auto steer = [&](int32_t vx, uint32_t held, uint8_t facing) {
    Place(f, 0, 100 * U, 0);
    Body(f).velocity[0] = vx;
    Body(f).facing = facing;
    F(f).input.pad.held = held;
    K::UpdateAirChain(g(), f);
    return Body(f).velocity[0];
  };
  // Backward first, tested before the step; both held: back, then forward.
  EXPECT_EQ(steer(-0x3C000, Fighter::kInputLeft, 0), -0x44000);  // -3.75 -> -4.25
  EXPECT_EQ(steer(-0x40000, Fighter::kInputLeft, 0), -0x40000);
  // With facing 1 the same left input raises the speed: the sign follows the fighter's facing, not
  // the screen.
  EXPECT_EQ(steer(0x3C000, Fighter::kInputLeft, 1), 0x44000);
  // At the limit the backward step is refused and the forward one gives -3.5. In the opposite
  // order the speed would return to -4.0.
  EXPECT_EQ(steer(-0x40000, Fighter::kInputLeft | Fighter::kInputRight, 0), -0x38000);
  // The chain: +44 of 4 only counts; at 5 the press chains into 224 + k.
  F(f).input.pad.held = 0;
  Body(f).velocity[0] = 0;
  Body(f).acceleration[2] = 4;
  // This field counts the chains already made and picks the next action, here 224 + 0; the chain
  // then raises it to 1.
  Body(f).actionTimer = 0;
  F(f).input.pad.pressed = 0x200;
  Place(f, 0, 100 * U, 0);
  EXPECT_EQ(K::UpdateAirChain(g(), f), 1u);
  EXPECT_EQ(Body(f).acceleration[2], 5);
  EXPECT_TRUE(ActionsStarted().empty());
  EXPECT_EQ(K::UpdateAirChain(g(), f), 0u);
  EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{224});
  EXPECT_EQ(F(f).object.actor.command, 44);
  EXPECT_EQ(Body(f).actionTimer, 1);
  // After three chains a press only counts.
  Body(f).actionTimer = 3;
  EXPECT_EQ(K::UpdateAirChain(g(), f), 1u);
  // Reaching the ground line on a press: the landing, no chain.
  Body(f).actionTimer = 0;
  // Without vertical speed or acceleration the body stays exactly on the line, so the landing
  // comes from touching it and not from crossing it.
  Body(f).acceleration[1] = 0;
  Body(f).velocity[1] = 0;
  Place(f, 0, 200 * U, 0);
  EXPECT_EQ(K::UpdateAirChain(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  // Still the one action from the chain above: the press during the landing started nothing.
  EXPECT_EQ(ActionsStarted().size(), 1u);
}

TEST_F(Kind03Test, TheCountdownEndsThenStartsTheChainCountersFollowUp) {
  struct Case {
    int16_t k;
    std::vector<uint32_t> slots;
  };
  // The follow-up slot is 278 + k for k from 0 to 5. Both sides of that range are tried: 6 and -1
  // end the action and must not call a slot computed from them.
  const Case cases[] = {{0, {kind_slot::kEndAction, 278}},
                        {5, {kind_slot::kEndAction, 283}},
                        {6, {kind_slot::kEndAction}},
                        {-1, {kind_slot::kEndAction}}};
  open_gates_ = {5, 6, 7, 8, 9, 10};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.k);
    GuestAddr f = Kind03();
    Body(f).actionTimer = c.k;
    // A count of 2 takes two calls: the first leaves 1 and calls no slot, the second ends the
    // action.
    Body(f).acceleration[2] = 2;
    slot_calls_.clear();
    EXPECT_EQ(K::UpdateFollowUpCountdown(g(), f), 1u);
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(K::UpdateFollowUpCountdown(g(), f), 0u);  // +44 of 1 ends on that call
    // The order matters as well as the set: the action is ended before the follow-up starts.
    EXPECT_EQ(SlotOrder(), c.slots);
  }
  // A shut gate: the action still ends, no follow-up.
  open_gates_ = {};
  GuestAddr f = Kind03();
  Body(f).acceleration[2] = 1;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateFollowUpCountdown(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kEndAction});
}

}  // namespace
}  // namespace qf::test
