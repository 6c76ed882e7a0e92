// The kind-2 class: construction, the set-up's record pair by mode and options, the command
// routing, the jump, the dive and its rebound, the timed launch; the sequence steps and the
// follow-up checks in the class tables of kind 2, of the classes built the same way (kinds 3, 30
// and 47) and of kind 54's class.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <utility>

#include "core/records/game_state.h"
#include "core/sprites/sprite_object.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind02/fighter_kind54.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind47/fighter_kind47.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/support/class_table_words.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_input/fighter_input_slots.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind02;

class Kind02Test : public KindFighterTest {
 protected:
  // A constructed kind-2 fighter in slot 1, answering through the fixture's table.
  GuestAddr Kind02() {
    GuestAddr f = NewKind(sizeof(FighterKind02));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    F(f).object.actor.slot = 1;
    return f;
  }
};

TEST_F(Kind02Test, ConstructionInstallsTheClassTableAndTheMembers) {
  GuestAddr f = NewKind(sizeof(FighterKind02));
  ASSERT_EQ(K::Construct(g(), f), f);
  GuestAddr table = g().u32(f);
  EXPECT_EQ(table, rex::ClassTableAddress(g(), kFighterKind02Class));
  // The Fighter table's slots are kept, the class's own rows answer.
  EXPECT_EQ(g().u32(table + 4 * K::kSlotStartDashA), K::StartCommand36Address);
  EXPECT_EQ(g().u32(table + 4 * kind_slot::kDispatchCommand), K::DispatchCommandAddress);
  EXPECT_NE(runtime().LookupFunction(g().u32(table + 4 * K::kSlotStartDashB)), nullptr);
  const auto& k = g().ref<FighterKind02>(f);
  EXPECT_EQ(k.seqTimer1.vtable, SequenceTimerVariantA::kVTable);
  EXPECT_EQ(k.seqTimer2.vtable, SequenceTimerVariantB::kVTable);
  EXPECT_EQ(k.seqTimer3.vtable, SequenceTimerVariantB::kVTable);
  EXPECT_EQ(k.seqTimer4.vtable, SequenceTimerVariantA::kVTable);
  EXPECT_EQ(k.seqRecord1.mask, 256u);
  EXPECT_EQ(k.seqRecord1.pressesRequired, 2);
  EXPECT_EQ(k.seqRecord2.pressesRequired, 3);
  EXPECT_EQ(k.seqRecord3.pressesRequired, 4);
  K::ConfigureSequences(g(), f);
  EXPECT_EQ(g().ref<FighterKind02>(f).seqTimer4.kind, 3);
}

// Read through the tables the program binds (kind 2's laid out by the class pass, the others the
// image's, with a word of their own at each slot their rows name): each class's input step (114)
// is its sequence step, kinds 2 and 3 answer the ground follow-ups with their follow-up checks,
// kind 2 the air follow-up with its armed records' trigger and kind 30 the follow-up of request
// 0x01 with its own, and kind 54's table answers every slot of kind 2's but the two it replaces
// with kind 2's routine.
TEST_F(Kind02Test, TheClassTablesStepTheSequenceMembersAndKind54HoldsKind2sRows) {
  std::map<GuestAddr, GuestAddr> words;
  const rex::ClassTable* images[] = {&kFighterKind03Class, &kFighterKind30Class,
                                     &kFighterKind47Class, &kFighterKind54Class};
  PlantClassTableWords(image(), images, words);
  BindClasses();
  const auto answer = [&](const rex::ClassTable& cls, uint32_t slot) {
    return runtime().LookupFunction(g().u32(rex::ClassTableAddress(g(), cls) + 4 * slot));
  };
  const std::pair<const rex::ClassTable*, rex::GuestFunction> steps[] = {
      {&kFighterKind02Class, &rex::GuestEntry<&FighterKind02::StepSequences>},
      {&kFighterKind03Class, &rex::GuestEntry<&FighterKind03::StepSequences>},
      {&kFighterKind47Class, &rex::GuestEntry<&FighterKind47::StepSequences>},
      {&kFighterKind54Class, &rex::GuestEntry<&FighterKind02::StepSequences>},
  };
  for (const auto& [cls, step] : steps) {
    EXPECT_EQ(answer(*cls, Fighter::kSlotStepFirst), step) << cls->name;
  }
  // Kinds 2's and 3's follow-up checks are the ground follow-ups, first and second, and kind 2's
  // armed records' trigger the air follow-up; kind 30's answers 1 whatever it finds, and takes
  // request 0x01's follow-up, whose answer nothing reads.
  const std::tuple<const rex::ClassTable*, uint32_t, rex::GuestFunction> follow_ups[] = {
      {&kFighterKind02Class, input_slot::kFollowUp04Ground,
       &rex::GuestEntry<&FighterKind02::TryFollowUps>},
      {&kFighterKind02Class, input_slot::kFollowUp04Second,
       &rex::GuestEntry<&FighterKind02::TryLateFollowUp>},
      {&kFighterKind02Class, input_slot::kFollowUp10Air,
       &rex::GuestEntry<&FighterKind02::TriggerArmedFollowUps>},
      {&kFighterKind03Class, input_slot::kFollowUp04Ground,
       &rex::GuestEntry<&FighterKind03::TryFollowUps>},
      {&kFighterKind03Class, input_slot::kFollowUp04Second,
       &rex::GuestEntry<&FighterKind03::TrySpecialFollowUps>},
      {&kFighterKind30Class, input_slot::kFollowUp01,
       &rex::GuestEntry<&FighterKind30::TryFollowUps>},
  };
  for (const auto& [cls, slot, check] : follow_ups) {
    EXPECT_EQ(answer(*cls, slot), check) << cls->name << " slot " << slot;
  }
  for (const rex::SlotRow& row : kFighterKind02Slots) {
    const rex::GuestFunction kind02 = answer(kFighterKind02Class, row.slot);
    ASSERT_NE(kind02, nullptr) << "slot " << row.slot;
    if (row.slot == Fighter::kSlotSpawned || row.slot == K::kSlotStartGaugeSpecial) {
      EXPECT_NE(answer(kFighterKind54Class, row.slot), kind02) << "slot " << row.slot;
    } else {
      EXPECT_EQ(answer(kFighterKind54Class, row.slot), kind02) << "slot " << row.slot;
    }
  }
  EXPECT_EQ(g().u32(FighterKind54::kVTable + 4 * Fighter::kSlotSpawned),
            FighterKind54::InitAddress);
}

TEST_F(Kind02Test, InitPicksTheRecordPairByModeAndOptions) {
  struct Case {
    uint8_t mode;
    uint8_t kind;
    uint16_t options;
    bool alternate;
    bool page18;
  };
  const Case cases[] = {
      {1, 2, 0x0006, false, false}, {1, 7, 0, true, false},      {2, 16, 0x0002, false, false},
      {0, 2, 0, false, false},      {0, 2, 0x0002, true, false}, {0, 18, 0x0006, true, true},
      {0, 7, 0x0004, false, false}, {0, 7, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "mode " << int(c.mode) << " kind " << int(c.kind) << " options " << c.options);
    Mode(c.mode);
    // The principal-slot option word decides; the profile's flag word holds the other bits.
    State().words[3] = c.options;
    Options(uint16_t(~c.options));
    GuestAddr f = Kind02();
    Body(f).kind = c.kind;
    SlotRecord& rec = State().slotRecords[1];
    for (auto& b : rec.bonusB) b = 0x5A;
    K::Init(g(), f);
    Kind02Records r = GetKind02Records(g());
    EXPECT_EQ(F(f).object.actor.descriptor, c.alternate ? r.alternateRecord : r.standardRecord);
    EXPECT_EQ(F(f).animations, c.alternate ? r.alternateData : r.standardData);
    const uint8_t preset[6] = {8, 6, 4, 4, 6, 10};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(rec.bonusB[i], c.alternate ? preset[i] : 0);
    EXPECT_EQ(Body(f).scale, 256);
    EXPECT_EQ(F(f).sprite.base.page == 18u, c.page18);
  }
}

TEST_F(Kind02Test, InitOfASlotWithoutARecordWritesNoStatBytes) {
  Mode(1);
  GuestAddr f = Kind02();
  F(f).object.actor.slot = GameState::kSlotRecords;
  Body(f).kind = 7;
  std::vector<uint8_t> before(
      base() + GlobalRecordAddress(GlobalRecord::kGameState),
      base() + GlobalRecordAddress(GlobalRecord::kGameState) + offsetof(GameState, stageFrames));
  K::Init(g(), f);
  EXPECT_EQ(F(f).object.actor.descriptor, GetKind02Records(g()).alternateRecord);
  EXPECT_TRUE(std::equal(before.begin(), before.end(),
                         base() + GlobalRecordAddress(GlobalRecord::kGameState)));
}

TEST_F(Kind02Test, DispatchRoutesTheOwnCommands) {
  const std::pair<uint8_t, uint32_t> routes[] = {
      {35, K::kSlotUpdateJump},        {36, K::kSlotUpdateDash},   {38, K::kSlotUpdateDive},
      {39, K::kSlotUpdateTimedLaunch}, {42, K::kSlotRunCommand42}, {48, K::kSlotRunCommand48},
      {49, K::kSlotUpdateChainStrike}};
  GuestAddr f = Kind02();
  for (auto [command, slot] : routes) {
    slot_calls_.clear();
    AnswerConst(slot, 1);
    F(f).object.actor.command = command;
    EXPECT_EQ(K::DispatchCommand(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
  // Past the base's table and not the class's: the base answers 1 and calls nothing.
  slot_calls_.clear();
  F(f).object.actor.command = 40;
  EXPECT_EQ(K::DispatchCommand(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
}

TEST_F(Kind02Test, Command48RunsHandlerCForKinds7And54) {
  const std::pair<uint8_t, uint32_t> cases[] = {{2, kind_slot::kCommonHandlerB},
                                                {16, kind_slot::kCommonHandlerB},
                                                {7, kind_slot::kCommonHandlerC},
                                                {54, kind_slot::kCommonHandlerC}};
  GuestAddr f = Kind02();
  for (auto [kind, slot] : cases) {
    slot_calls_.clear();
    AnswerConst(slot, 7);
    Body(f).kind = kind;
    EXPECT_EQ(K::RunCommand48(g(), f), 7u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(kind);
  }
}

TEST_F(Kind02Test, JumpTurnsToFallingGravityAtZeroAndLandsWhenAllowed) {
  GuestAddr f = Kind02();
  BodyRecord& b = Body(f);
  b.familyWord = Fixed16(100);
  b.position[0] = Fixed16(50);
  b.position[1] = Fixed16(90);
  b.velocity[0] = Fixed16(1);
  b.velocity[1] = 0;  // the top of the rise counts as falling
  b.acceleration[0] = 0x100;
  b.acceleration[1] = 16384;
  frame_ = 7;
  EXPECT_EQ(K::UpdateJump(g(), f), 1u);
  EXPECT_EQ(b.acceleration[1], 12288);
  EXPECT_EQ(b.velocity[1], 12288);
  EXPECT_EQ(b.position[0], Fixed16(50));  // no drift while falling
  EXPECT_EQ(b.position[1], Fixed16(90) + 12288);

  // Rising: the drift grows, a non-positive speed is held at 0.
  b.velocity[1] = Fixed16(-4);
  b.acceleration[1] = 16384;
  b.facing = 1;
  K::UpdateJump(g(), f);
  EXPECT_EQ(b.velocity[0], 0x10100);
  EXPECT_EQ(b.position[0], Fixed16(50) - 0x10100);
  b.velocity[0] = -5;
  b.velocity[1] = Fixed16(-4);
  K::UpdateJump(g(), f);
  EXPECT_EQ(b.velocity[0], 0);

  // Below the floor without the landing test's leave: the fall goes on, y is not clamped.
  b.position[1] = Fixed16(101);
  b.velocity[1] = Fixed16(1);
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateJump(g(), f), 1u);
  EXPECT_GT(b.position[1], Fixed16(101));
  EXPECT_EQ(F(f).object.actor.byte242, 0);
  may_land_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateJump(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kLand,
                                                kind_slot::kAfterLand}));
  EXPECT_EQ(F(f).object.actor.byte242, 1);
  // Landed: animation only, then the end.
  int32_t y = b.position[1];
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateJump(g(), f), 0u);
  EXPECT_EQ(b.position[1], y);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kEndAction}));
}

TEST_F(Kind02Test, TheFirstSevenJumpFramesOnlyAnimate) {
  GuestAddr f = Kind02();
  Body(f).velocity[1] = Fixed16(-4);
  frame_ = 6;
  EXPECT_EQ(K::UpdateJump(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 0);
}

TEST_F(Kind02Test, DiveContactOnFrameOneRebounds) {
  GuestAddr f = Kind02();
  BodyRecord& b = Body(f);
  b.position[0] = Fixed16(10);
  b.velocity[0] = Fixed16(3);
  b.drawLayer = 77;
  F(f).object.actor.actionFlags = 0x04;
  frame_ = 1;
  EXPECT_EQ(K::UpdateDive(g(), f), 0u);
  EXPECT_EQ(SlotOrder(),
            (std::vector<uint32_t>{kind_slot::kStepAnimation, kind_slot::kStartSequence}));
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 224u);
  EXPECT_EQ(F(f).object.actor.command, 5);
  EXPECT_EQ(b.velocity[0], 163840);
  EXPECT_EQ(b.velocity[1], -262144);
  EXPECT_EQ(b.acceleration[1], 16384);
  EXPECT_EQ(b.position[0], Fixed16(10));  // no move before the rebound
  EXPECT_EQ(b.drawLayer, 77);             // nor a new draw order
}

TEST_F(Kind02Test, DiveLandsOnTheFloorWithDustAndSound) {
  HearSoundEffects();
  GuestAddr f = Kind02();
  BodyRecord& b = Body(f);
  b.familyWord = Fixed16(100);
  b.position[1] = Fixed16(98);
  b.velocity[0] = Fixed16(3);
  b.velocity[1] = Fixed16(6);
  frame_ = 1;
  FakeReturning(SpawnEffectB01TrioAddress, 0);
  EXPECT_EQ(K::UpdateDive(g(), f), 1u);
  EXPECT_EQ(b.position[0], Fixed16(3));
  EXPECT_EQ(b.position[1], Fixed16(100));
  ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 2u);
  EXPECT_EQ(CallCount(SpawnEffectB01TrioAddress), 1u);
  ASSERT_EQ(Played().size(), 1u);
  EXPECT_EQ(Played()[0].id, 28);
  // Off frame 1 the dive does not move.
  frame_ = 2;
  b.position[1] = 0;
  K::UpdateDive(g(), f);
  EXPECT_EQ(b.position[1], 0);
}

TEST_F(Kind02Test, TimedLaunchEndsAndLaunchesThroughGateSix) {
  GuestAddr f = Kind02();
  Body(f).acceleration[2] = 2;
  EXPECT_EQ(K::UpdateTimedLaunch(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  open_gates_ = {6};
  EXPECT_EQ(K::UpdateTimedLaunch(g(), f), 0u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{kind_slot::kEndAction, K::kSlotStartAction225}));
  // With the tick running, or the gate closed, it only ends.
  for (bool tick : {true, false}) {
    slot_calls_.clear();
    Body(f).acceleration[2] = 0;
    Body(f).actionTimer = tick ? 1 : 0;
    open_gates_ = tick ? std::set<uint32_t>{6} : std::set<uint32_t>{};
    EXPECT_EQ(K::UpdateTimedLaunch(g(), f), 0u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kEndAction});
  }
}

TEST_F(Kind02Test, ChainStrikeRestartsOnFrameZeroWhileTheButtonIsHeld) {
  GuestAddr f = Kind02();
  open_gates_ = {5};
  action_ = 184;
  F(f).input.pad.pressed = 0x400;
  EXPECT_EQ(K::UpdateChainStrike(g(), f), 1u);  // 0x400 counts only under the rule option
  RuleOption(true);
  EXPECT_EQ(K::UpdateChainStrike(g(), f), 0u);
  EXPECT_EQ(CountOf(K::kSlotStartChainStrike), 1u);
  EXPECT_EQ(F(f).half380, 184);
  frame_ = 1;
  EXPECT_EQ(K::UpdateChainStrike(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotStartChainStrike), 1u);
}

}  // namespace
}  // namespace qf::test
