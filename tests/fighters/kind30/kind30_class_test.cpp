// The kind-30 class: its table bound by the classes' pass, the set-up, routing, the starts,
// the slide and rush speeds and puffs, the strike, arming, follow-ups and the gauge move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/input/sequence_records.h"
#include "core/lists/list_node.h"
#include "fighters/kind30/fighter_kind30.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind30;

class Kind30Test : public KindFighterTest {
 protected:
  Kind30Test() {
    PlantImageTable(K::kVTable);
    HearSoundEffects();
  }
  GuestAddr Kind30() {
    GuestAddr f = NewKind(sizeof(FighterKind30));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  // At the kind's full scale, as its set-up leaves it.
  GuestAddr ScaledKind30() {
    GuestAddr f = Kind30();
    Body(f).scale = Body(f).scaleX = Body(f).scaleY = 256;
    return f;
  }
  uint32_t RunImageSlot(uint32_t slot, GuestAddr f) {
    return KindFighterTest::RunImageSlot(K::kVTable, slot, f);
  }
  SequenceTimer& Timer(GuestAddr f, size_t member) { return g().ref<SequenceTimer>(f + member); }
};

TEST_F(Kind30Test, ConstructionBindsTheImageTableAndBuildsTheMembers) {
  // In a block of junk inside a larger one: the constructor writes nothing past its 2,368 bytes.
  GuestAddr f = JunkBlock(sizeof(FighterKind30));
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  ExpectJunkTailUntouched(f, sizeof(FighterKind30));
  EXPECT_EQ(g().ref<FighterKind30>(f).k30Timer1.output.count, 0);
  const auto& k = g().ref<FighterKind30>(f);
  EXPECT_EQ(k.k30Timer1.vtable, SequenceTimerVariantD::kVTable);
  EXPECT_EQ(k.k30Timer2.vtable, SequenceTimerVariantA::kVTable);
  EXPECT_EQ(k.k30Timer3.vtable, SequenceTimerVariantG::kVTable);
  EXPECT_EQ(k.k30Triple.maskA, 256u);
  EXPECT_EQ(k.k30Triple.maskB, 512u);
  EXPECT_EQ(k.k30Triple.outputLength, 8);
  for (uint32_t slot = K::kSlotUpdateSlide; slot <= K::kSlotStartGaugeMove; ++slot) {
    bool own = slot != K::kSlotUpdateStrikeB;  // answered at its own address
    EXPECT_EQ(runtime().LookupFunction(kImageCode + 4 * slot) != nullptr, own) << slot;
  }
  EXPECT_EQ(runtime().LookupFunction(kImageCode + 4 * K::kSlotStartGaugeMove + 4), nullptr);
}

TEST_F(Kind30Test, InitStoresTheKindDataThenTheBase) {
  GuestAddr f = Kind30();
  F(f).object.actor.slot = 3;
  K::Init(g(), f);
  Kind30Records r = GetKind30Records(g());
  EXPECT_EQ(F(f).object.actor.descriptor, r.record);
  EXPECT_EQ(F(f).animations, r.table);
  EXPECT_EQ(Body(f).scale, 384);
  EXPECT_EQ(F(f).viewScale, K::kKindFactor);
}

TEST_F(Kind30Test, Kind31IsKind30sBodyUnderItsOwnTable) {
  // Built in junk: the base clears and builds its members; nothing past the 2,368 bytes moves.
  GuestAddr f = JunkBlock(sizeof(FighterKind31));
  EXPECT_EQ(FighterKind31::Construct(g(), f), f);
  ExpectJunkTailUntouched(f, sizeof(FighterKind31));
  EXPECT_EQ(g().u32(f), 0x8222CA88u);
  const auto& k = g().ref<FighterKind30>(f);
  EXPECT_EQ(k.k30Timer1.vtable, 0x820A9218u);
  EXPECT_EQ(k.k30Timer2.vtable, 0x82089A90u);
  EXPECT_EQ(k.k30Timer3.vtable, 0x820A921Cu);
  EXPECT_EQ(k.k30Triple.maskA, 256u);
  EXPECT_EQ(k.k30Triple.maskB, 512u);
  EXPECT_EQ(k.k30Triple.mode, 0);
  EXPECT_EQ(k.k30Timer1.output.count, 0);
}

TEST_F(Kind30Test, Kind31sInitTakesItsOwnRecordsScaleAndViewFactorThenTheBase) {
  image().F32(kKindViewFactor, 1.25f);
  GuestAddr f = Kind30();
  F(f).object.actor.slot = 2;
  F(f).viewScale = 9.0f;
  FighterKind31::Init(g(), f);
  EXPECT_EQ(F(f).viewScale, 1.25f);
  EXPECT_EQ(F(f).object.actor.descriptor, 0x820165C0u);
  EXPECT_EQ(F(f).animations, 0x82239380u);
  EXPECT_EQ(Body(f).scale, 384);
  EXPECT_EQ(F(f).object.actor.slotCopy, 2);  // InitFighterBase ran, not kind 30's init
}

TEST_F(Kind30Test, DispatchRoutesCommands35To39) {
  const std::pair<uint8_t, uint32_t> routes[] = {{35, K::kSlotUpdateSlide},
                                                 {36, K::kSlotUpdateStrikeB},
                                                 {37, K::kSlotUpdateStrikeA},
                                                 {38, K::kSlotUpdateRush},
                                                 {39, K::kSlotUpdateGaugeMove}};
  GuestAddr f = Kind30();
  for (auto [command, slot] : routes) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    K::DispatchCommand(g(), f);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
}

TEST_F(Kind30Test, StartsRunTheirRows) {
  HearSoundEffects();
  struct Case {
    uint32_t slot;
    int32_t action;
    uint8_t command;
    int32_t vx;
    int32_t sound;  // -1: none
  };
  const Case cases[] = {
      {K::kSlotStartSlide, 168, 35, 0x40000, -1},  {K::kSlotStartStrikeA, 216, 37, 0, -1},
      {K::kSlotStartStrikeB, 217, 36, 0, -1},      {K::kSlotStartRushA, 218, 38, 0x80000, 409},
      {K::kSlotStartRushB, 219, 38, 0x80000, 408}, {K::kSlotStartRushC, 220, 38, 0x80000, 409},
      {K::kSlotStartRushD, 221, 38, 0x80000, 408},
  };
  GuestAddr f = Kind30();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    slot_calls_.clear();
    size_t played = Played().size();
    Body(f).velocity[1] = 99;
    F(f).object.actor.actionStarted = 1;
    // Each start may sound again.
    auto& registry = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock);
    std::memset(registry.soundCooldowns, 0, sizeof registry.soundCooldowns);
    EXPECT_EQ(RunImageSlot(c.slot, f), 1u);
    EXPECT_EQ(SlotOrder(),
              (std::vector<uint32_t>{kind_slot::kBeforeStart, kind_slot::kStartSequence,
                                     kind_slot::kAfterStart}));
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, uint32_t(c.action));
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(F(f).object.actor.actionStarted, 0);
    EXPECT_EQ(Body(f).velocity[0], c.vx);
    EXPECT_EQ(Body(f).velocity[1], 0);
    ASSERT_EQ(Played().size(), played + (c.sound >= 0 ? 1 : 0));
    if (c.sound >= 0) {
      EXPECT_EQ(Played().back().id, c.sound);
    }
  }
}

TEST_F(Kind30Test, ARefusedGaugeMoveChangesNothing) {
  GuestAddr f = Kind30();
  F(f).object.actor.gaugeB = 0;  // not above half the cost (the kind's rate leaves 1)
  F(f).object.actor.command = 7;
  Body(f).drawLayer = 5;
  EXPECT_EQ(RunImageSlot(K::kSlotStartGaugeMove, f), 0u);
  EXPECT_EQ(F(f).object.actor.command, 7);
  EXPECT_EQ(Body(f).drawLayer, 5);
  EXPECT_TRUE(SlotOrder().empty());
  F(f).object.actor.gaugeB = 40;
  F(f).object.actor.pushVelocityX = 9;
  EXPECT_EQ(RunImageSlot(K::kSlotStartGaugeMove, f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kStartSequence});
  EXPECT_EQ(F(f).object.actor.command, 39);
  EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
  EXPECT_LT(F(f).object.actor.gaugeB, 40);
}

TEST_F(Kind30Test, TheSlideKeepsTwoThirdsFromFrameTwoAndPuffsAboveTwo) {
  FakeReturning(SpawnEffectB01AtAddress, 0);
  GuestAddr f = Kind30();
  BodyRecord& b = Body(f);
  b.velocity[0] = Fixed16(4);
  // Frames 0 and 1: 4.0 a tick, a puff on tick 0.
  for (int tick = 0; tick < 6; ++tick) {
    frame_ = tick < 3 ? 0 : 1;
    new_frame_ = tick == 0 || tick == 3;
    EXPECT_EQ(K::UpdateSlide(g(), f), 1u);
  }
  EXPECT_EQ(b.position[0], 6 * 0x40000);
  EXPECT_EQ(CallCount(SpawnEffectB01AtAddress), 1u);
  // Tick 6 enters frame 2: still 4.0 at the puff, then 174762.
  frame_ = 2;
  new_frame_ = true;
  K::UpdateSlide(g(), f);
  EXPECT_EQ(CallCount(SpawnEffectB01AtAddress), 2u);
  EXPECT_EQ(b.velocity[0], 174762);
  EXPECT_EQ(b.position[0], 6 * 0x40000 + 174762);
  new_frame_ = false;
  for (int tick = 7; tick < 12; ++tick) K::UpdateSlide(g(), f);
  // Tick 12 puffs with the frame-2 speed, frame 3 drops it below 2.0, tick 18 does not puff.
  frame_ = 3;
  new_frame_ = true;
  K::UpdateSlide(g(), f);
  EXPECT_EQ(CallCount(SpawnEffectB01AtAddress), 3u);
  EXPECT_EQ(b.velocity[0], 2 * (174762 / 3));
  new_frame_ = false;
  for (int tick = 13; tick <= 18; ++tick) K::UpdateSlide(g(), f);
  EXPECT_EQ(CallCount(SpawnEffectB01AtAddress), 3u);
  // Facing left the slide runs toward smaller x.
  int32_t x = b.position[0];
  b.facing = 1;
  K::UpdateSlide(g(), f);
  EXPECT_EQ(b.position[0], x - b.velocity[0]);
  finished_ = true;
  EXPECT_EQ(K::UpdateSlide(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionB), 1u);
}

TEST_F(Kind30Test, TheRushIdlesOnFrameZeroAndStopsOnContact) {
  FakeReturning(SpawnEffectB01AtAddress, 0);
  GuestAddr f = Kind30();
  BodyRecord& b = Body(f);
  b.velocity[0] = Fixed16(8);
  frame_ = 0;
  EXPECT_EQ(K::UpdateRush(g(), f), 1u);
  EXPECT_EQ(b.position[0], 0);
  EXPECT_EQ(b.acceleration[0], 0);
  EXPECT_EQ(CallCount(SpawnEffectB01AtAddress), 0u);
  frame_ = 1;
  for (int tick = 0; tick < 5; ++tick) K::UpdateRush(g(), f);
  EXPECT_EQ(CallCount(SpawnEffectB01AtAddress), 2u);  // ticks 0 and 4
  EXPECT_EQ(CountOf(kind_slot::kLandWithImpact), 0u);
  F(f).object.actor.actionFlags = 0x08;
  K::UpdateRush(g(), f);
  ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 2u);
}

TEST_F(Kind30Test, TheStrikeFlashSitsSixteenInFront) {
  // The flashes made so far: the registry's EffectC52 objects.
  auto flashes = [&] {
    std::vector<GuestAddr> out;
    GuestAddr head = g().u32(kAllObjectsHeadAddress);
    for (GuestAddr n = head ? g().u32(head) : 0; n && out.size() < 4096;
         n = g().ref<ListNode>(n).next) {
      GuestAddr o = g().ref<ListNode>(n).owner;
      if (g().ref<GameObject>(o).base.vtable == EffectC52::kVTable) out.push_back(o);
    }
    return out;
  };
  ObjectRegistry::Init(g(), 2);  // the flash registers there
  for (uint8_t facing : {0, 1}) {
    GuestAddr f = Kind30();
    BodyRecord& b = Body(f);
    b.position[0] = Fixed16(100);
    b.scaleX = 256;
    b.scale = 384;
    b.facing = facing;
    frame_ = 3;
    new_frame_ = true;
    std::vector<GuestAddr> before = flashes();
    EXPECT_EQ(K::UpdateStrikeA(g(), f), 1u);
    std::vector<GuestAddr> after = flashes();
    ASSERT_EQ(after.size(), before.size() + 1);
    GuestAddr flash = 0;
    for (GuestAddr o : after) {
      if (std::find(before.begin(), before.end(), o) == before.end()) flash = o;
    }
    const BodyRecord& e = Body(flash);
    EXPECT_EQ(e.position[0], facing ? Fixed16(84) : Fixed16(116));
    EXPECT_EQ(e.acceleration[2], 32);  // the block's +52
    EXPECT_EQ(F(f).spawnParams.extent, 384);
  }
}

TEST_F(Kind30Test, TheFrontStrikeEndsFirstThenFlashesOnFrameFoursFirstTick) {
  GuestAddr f = Kind30();
  frame_ = 4;
  new_frame_ = true;
  finished_ = true;
  EXPECT_EQ(K::UpdateStrikeB(g(), f), 0u);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndActionB}));
  EXPECT_TRUE(PlayedIds().empty());
  finished_ = false;
  new_frame_ = false;
  EXPECT_EQ(K::UpdateStrikeB(g(), f), 1u);
  EXPECT_TRUE(PlayedIds().empty());
  // No registry: the flash cannot be made, the feedback and the sound come all the same.
  Body(f).position[0] = Fixed16(100);
  Body(f).scaleX = 256;
  Body(f).scale = 384;
  Body(f).facing = 1;
  new_frame_ = true;
  EXPECT_EQ(K::UpdateStrikeB(g(), f), 1u);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{324});
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.position[0], Fixed16(84));
  EXPECT_EQ(e.param52, 64);
  EXPECT_EQ(e.halves108[0], 32);
  EXPECT_EQ(e.displayParam, 3u);
  EXPECT_EQ(e.extent, 384);
  EXPECT_EQ(e.facing, 1);
}

TEST_F(Kind30Test, FrameSoundsAreTiedToTheirActionsFrameAndFirstTick) {
  struct Case {
    int32_t action, frame;
    bool firstTick;
    std::vector<int32_t> sounds;
  };
  const Case cases[] = {{161, 5, true, {322}}, {168, 4, true, {323}}, {161, 5, false, {}},
                        {168, 4, false, {}},   {161, 4, true, {}},    {168, 5, true, {}},
                        {160, 5, true, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action * 10 + c.frame);
    GuestAddr f = Kind30();
    action_ = c.action;
    frame_ = c.frame;
    new_frame_ = c.firstTick;
    size_t before = Played().size();
    // Slot 256 is asked again until it answers non-zero, within the call.
    int asked = 0;
    AnswerWith(kind_slot::kDispatchCommand,
               [&](GuestAddr) { return ++asked == 3 ? 0x100u | 1 : 0x100u; });
    K::PlayFrameHitSounds(g(), f);
    EXPECT_EQ(asked, 3);
    std::vector<int32_t> heard = PlayedIds();
    EXPECT_EQ(std::vector<int32_t>(heard.begin() + long(before), heard.end()), c.sounds);
  }
}

TEST_F(Kind30Test, FrameSoundsStopAskingSlot256AfterTenThousandPasses) {
  GuestAddr f = Kind30();
  int asked = 0;
  AnswerWith(kind_slot::kDispatchCommand, [&](GuestAddr) { return ++asked, 0x100u; });
  action_ = 161;
  frame_ = 5;
  new_frame_ = true;
  K::PlayFrameHitSounds(g(), f);
  EXPECT_EQ(asked, 10000);
  EXPECT_EQ(PlayedIds(), std::vector<int32_t>{322});
}

TEST_F(Kind30Test, ResetReturnsTheTimersAndClearsTheChordRecordsWords) {
  GuestAddr f = Kind30();
  auto& k = g().ref<FighterKind30>(f);
  for (SequenceTimer* t : {&k.k30Timer1, &k.k30Timer2, &k.k30Timer3}) t->output.count = 5;
  k.k30Triple.output.count = 7;
  k.k30Triple.windowA.count = 3;
  k.k30Triple.maskA = 256;
  K::Reset(g(), f);
  for (SequenceTimer* t : {&k.k30Timer1, &k.k30Timer2, &k.k30Timer3}) EXPECT_EQ(t->output.count, 0);
  EXPECT_EQ(k.k30Triple.output.count, 0);
  EXPECT_EQ(k.k30Triple.windowA.count, 0);
  EXPECT_EQ(k.k30Triple.maskA, 256u);  // the masks stay
}

TEST_F(Kind30Test, FollowUpsTakeTheFirstQualifyingWindow) {
  GuestAddr f = Kind30();
  auto arm = [&](int32_t code) { K::RequestInputSequence(g(), f, code, 1); };
  // Nothing open: nothing starts, and the answer is 1 all the same.
  open_gates_ = {0, 1, 2, 3};
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  // Both buttons recorded: bit 1 wins.
  arm(104);
  Timer(f, offsetof(K, k30Timer3)).buttonFlags = 3;
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotStartRushC});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(Timer(f, offsetof(K, k30Timer3)).output.count, 0);
  // A closed gate keeps its window; the lower one is taken.
  arm(105);
  arm(102);
  open_gates_ = {1};
  slot_calls_.clear();
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotStartStrikeB});
  EXPECT_EQ(Timer(f, offsetof(K, k30Timer3)).output.count, 9);
  EXPECT_EQ(Timer(f, offsetof(K, k30Timer2)).output.count, 0);
  // Code 106 and gate 3: the fourth rush, the record cleared.
  arm(106);
  EXPECT_EQ(g().ref<ChordRecord>(rex::AddrOf(f, &K::k30Triple)).output.count, 9);
  open_gates_ = {3};
  slot_calls_.clear();
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotStartRushD});
  EXPECT_EQ(g().ref<ChordRecord>(rex::AddrOf(f, &K::k30Triple)).output.count, 0);
}

// A kind-30 fighter on its class's table as the program binds it (the image's words that no row
// of the class names answering as the fixture's slots, with the base's follow-up processing in the
// hook the update calls while the fighter is not frozen): a code opens a window, and the update,
// handed the requests a frame on the ground left, takes the window's follow-up at its gate; the
// processing goes on to the ground follow-up all the same, and a ground follow-up that starts
// something, whose 1 ends the processing, finds the window's taken before it. Inside a chain
// window the choice, which ends on a ground follow-up's 1, still starts its attack.
TEST_F(Kind30Test, TheUpdateTakesTheFollowUpAndEndsNothingElse) {
  constexpr uint32_t kFirstChainAttack = 101;
  WatchSlot(input_slot::kFollowUp04Ground);
  AnswerConst(input_slot::kFollowUp04Ground, 1);
  WatchSlot(kFirstChainAttack);
  for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
    if (!runtime().LookupFunction(kImageCode + 4 * slot)) {
      g().set_u32(K::kVTable + 4 * slot, g().u32(vtable_ + 4 * slot));
    }
  }
  if (!runtime().LookupFunction(kImageCode + 4 * Fighter::kSlotNotFrozen)) {
    g().set_u32(K::kVTable + 4 * Fighter::kSlotNotFrozen, Fighter::ProcessFollowUpRequestsAddress);
  }
  GuestAddr f = NewKind(sizeof(FighterKind30));
  K::Construct(g(), f);
  F(f).sprite.base.timer = 1000;  // the sprite's frame outlasts the test
  K::RequestInputSequence(g(), f, 104, 1);
  const SequenceTimer& window = Timer(f, offsetof(K, k30Timer3));
  Timer(f, offsetof(K, k30Timer3)).buttonFlags = 2;
  open_gates_ = {2};
  slot_calls_.clear();
  Fighter::FrameUpdate(g(), f);
  EXPECT_TRUE(CallsOf(kind_slot::kStartSequence).empty()) << "no requests before a frame";
  Fighter::FrameUpdate(g(), f);
  ASSERT_EQ(CallsOf(kind_slot::kStartSequence).size(), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 220u);  // the third rush
  EXPECT_EQ(F(f).object.actor.command, 38);
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(window.output.count, 0);
  EXPECT_EQ(CountOf(input_slot::kFollowUp04Ground), 1u);
  // The chain window: on the ground with button 0x100 and no ground follow-up, the first attack
  // of the chain.
  AnswerConst(input_slot::kFollowUp04Ground, 0);
  F(f).object.actor.actionWindows[4] = 5;
  F(f).input.pad.pressed = 0x100;
  slot_calls_.clear();
  EXPECT_EQ(Fighter::ChooseChainAttackFromInput(g(), f), 1u);
  EXPECT_EQ(CountOf(kFirstChainAttack), 1u);
}

TEST_F(Kind30Test, TheGaugeMoveMakesItsObjectOnceAndTurnsIt) {
  GuestAddr f = Kind30();
  BodyRecord& b = Body(f);
  b.scale = 385;
  b.scaleX = 256;
  b.scaleY = 256;
  action_ = 222;
  frame_ = 2;
  new_frame_ = true;
  // The beam is built from the emit block the kind hands its creator.
  F(f).stepCounter.count = 8;  // cleared by the creation
  EXPECT_EQ(K::UpdateGaugeMove(g(), f), 1u);
  GuestAddr object = HandleGet(g(), rex::AddrOf(f, &Fighter::handle384));
  ASSERT_NE(object, 0u);
  const AttackObject09& beam = g().ref<AttackObject09>(object);
  EXPECT_EQ(beam.attack.object.body.halves74[0], 384);
  EXPECT_EQ(beam.attack.object.body.actionTimer, 64);
  EXPECT_EQ(beam.attack.object.body.scale, 192);
  EXPECT_EQ(beam.ownerOffset[0], 256 * 2048);
  EXPECT_EQ(beam.ownerOffset[1], -256 * 20480);
  EXPECT_EQ(beam.firedValues[0], 222u);
  EXPECT_EQ(beam.firedValues[1], 2u);
  EXPECT_EQ(beam.attack.spritePage, 3u);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)), object);
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 84u);
  EXPECT_EQ(g().ref<GameObject>(object).body.halves74[0], 384);  // tick 0 < 8
  new_frame_ = false;
  F(f).stepCounter.count = 8;
  K::UpdateGaugeMove(g(), f);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &Fighter::handle384)), object) << "made once";
  EXPECT_EQ(g().ref<GameObject>(object).body.halves74[0], 382);
  frame_ = 3;
  g().ref<GameObject>(object).body.actionTimer = 9;
  K::UpdateGaugeMove(g(), f);
  EXPECT_EQ(g().ref<GameObject>(object).body.actionTimer, 8);
}

TEST_F(Kind30Test, StepSequencesFeedsTheMembersTheInputWord) {
  GuestAddr f = Kind30();
  // With a controller linked, its think has written the word.
  HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), NewController(f, 0));
  F(f).input.pad.held = 0x100;
  F(f).input.source = 1;
  K::StepSequences(g(), f);
  EXPECT_EQ(Timer(f, offsetof(K, k30Timer1)).current, 0x100u);
  EXPECT_EQ(Timer(f, offsetof(K, k30Timer3)).current, 0x100u);
  EXPECT_EQ(g().ref<ChordRecord>(rex::AddrOf(f, &K::k30Triple)).current, 0x100u);
}

// The sounds of the gauge move (with its attack object, on frame 2's first tick) and of the two
// strikes (with their flash, on their frame's first tick).
TEST_F(Kind30Test, TheGaugeMoveSounds971OnlyOnFrame2sFirstTick) {
  ObjectRegistry::Init(g(), 2);
  auto make = [this] { return ScaledKind30(); };
  ExpectStepSounds(make, {{"frame 2", &K::UpdateGaugeMove, 2, true, 0, {971}},
                          {"frame 2, later tick", &K::UpdateGaugeMove, 2, false, 0, {}},
                          {"frame 1", &K::UpdateGaugeMove, 1, true, 0, {}},
                          {"frame 3", &K::UpdateGaugeMove, 3, true, 0, {}}});
}

TEST_F(Kind30Test, TheStrikesSoundTheirOwnIdsOnTheirFramesFirstTick) {
  ObjectRegistry::Init(g(), 2);
  auto make = [this] { return ScaledKind30(); };
  ExpectStepSounds(make, {{"strike A, frame 3", &K::UpdateStrikeA, 3, true, 0, {322}},
                          {"strike A, frame 3 later", &K::UpdateStrikeA, 3, false, 0, {}},
                          {"strike A, frame 4", &K::UpdateStrikeA, 4, true, 0, {}},
                          {"strike B, frame 4", &K::UpdateStrikeB, 4, true, 0, {324}},
                          {"strike B, frame 3", &K::UpdateStrikeB, 3, true, 0, {}}});
}

}  // namespace
}  // namespace qf::test
