// The kind-47 class: construction and its bound slots, the starts by row (sounds by kind, refused
// costs, the whole maximum of action 220), the per-frame work (redispatch, aura, loop cue), the
// charge follow-up's gate, the follow-up windows (stepped and taken by the update through the
// class's table) and the handlers' placements.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>

#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/kind47_steps.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/launcher_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_progress.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind47;
constexpr int32_t U = Fixed16(1);

class Kind47Test : public KindFighterTest {
 protected:
  Kind47Test() {
    for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
      g().set_u32(K::kVTable + 4 * slot, kImageCode + 4 * slot);
    }
    BindClasses();
  }
  GuestAddr Kind47() {
    GuestAddr f = NewKind(sizeof(FighterKind47));
    K::Construct(g(), f);
    g().set_u32(f, vtable_);
    Body(f).kind = K::kKind;
    return f;
  }
  SequenceTimer& Timer(GuestAddr f, size_t member) { return g().ref<SequenceTimer>(f + member); }
  static constexpr GuestAddr kImageCode = 0x82640000;  // words nothing answers yet
};

TEST_F(Kind47Test, ConstructionBindsThePlacedSlotsAndBuildsTheMembers) {
  GuestAddr f = NewKind(sizeof(FighterKind47));
  std::memset(g().base + f + 1884, 0xA5, sizeof(FighterKind47) - 1884);
  EXPECT_EQ(K::Construct(g(), f), f);
  EXPECT_EQ(g().u32(f), K::kVTable);
  const auto& k = g().ref<FighterKind47>(f);
  EXPECT_EQ(k.followUpWindowA.vtable, SequenceTimerVariantA::kVTable);
  EXPECT_EQ(k.sequenceB.vtable, SequenceTimerVariantB::kVTable);
  EXPECT_EQ(k.sequenceC.vtable, SequenceTimerVariantC::kVTable);
  EXPECT_EQ(k.followUpWindowB.vtable, SequenceTimerVariantB::kVTable);
  EXPECT_EQ(k.counterRecord.maskA, 256u);
  EXPECT_EQ(k.counterRecord.maskB, 512u);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &K::effectHandle)), 0u);
  for (uint32_t slot : {kind_slot::kRequestInputSequence, K::kSlotHandleFlight,
                        K::kSlotHandleLaunch, K::kSlotHandleRush}) {
    EXPECT_NE(runtime().LookupFunction(kImageCode + 4 * slot), nullptr) << slot;
  }
  for (uint32_t slot : {K::kSlotHandler39, K::kSlotHandler49, K::kSlotChargeFollowUp}) {
    EXPECT_EQ(runtime().LookupFunction(kImageCode + 4 * slot), nullptr) << slot;
  }
}

TEST_F(Kind47Test, DispatchRoutesCommands36To50) {
  const uint32_t slots[] = {264, 258, 260, 257, 259, 261, 263, 262,
                            267, 266, 265, 270, 268, 269, 271};
  GuestAddr f = Kind47();
  for (uint8_t command = 36; command <= 50; ++command) {
    slot_calls_.clear();
    F(f).object.actor.command = command;
    K::DispatchCommand(g(), f);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slots[command - 36]}) << int(command);
  }
  EXPECT_EQ(K::kSlotHandleLaunch, slots[47 - 36]);
}

TEST_F(Kind47Test, StartsChooseTheirSoundByKind) {
  HearSoundEffects();
  // The starts at their addresses and their three siblings without one (rows 3 to 5), each with
  // its own motion: x and y speed and x acceleration.
  struct Case {
    const char* name;
    std::function<uint32_t(GuestAddr)> start;
    int32_t action;
    uint8_t command;
    int32_t sound47, sound53;
    int32_t vx, vy, ax;
  };
  auto at = [this](GuestAddr address) {
    return [this, address](GuestAddr f) { return RunAt(address, f); };
  };
  auto row = [this](const KindStartRow& r) {
    return [this, &r](GuestAddr f) { return RunKindStart(g(), f, r); };
  };
  const Case cases[] = {
      {"StartCommand48", at(0x82516EB8), 218, 48, 1122, 1142, 8 * U, 0, 0},
      {"StartCommand47A", at(0x82517180), 216, 47, 1118, 1137, 0, 0, 1},
      {"StartCommand47B", at(0x82517218), 216, 47, 1118, 1137, 0, 0, 2},
      {"StartCommand50", at(0x825172B0), 224, 50, 1120, 1138, 2 * U, 12 * U, 0},
      {"StartAction218", row(RowNamed(kKind47Starts, "FighterKind47::StartAction218")), 218, 48,
       1122, 1142, 16 * U, 0, 0},
      {"StartAction216", row(RowNamed(kKind47Starts, "FighterKind47::StartAction216")), 216, 47,
       1118, 1137, 0, 0, 0},
      {"StartAction224", row(RowNamed(kKind47Starts, "FighterKind47::StartAction224")), 224, 50,
       1120, 1138, 8 * U, 8 * U, 0},
      {"StartAction225", row(RowNamed(kKind47Starts, "FighterKind47::StartAction225")), 225, 46,
       674, 674, 0, 0, 0},
  };
  for (const Case& c : cases) {
    for (uint8_t kind : {uint8_t(47), uint8_t(53), uint8_t(0)}) {
      SCOPED_TRACE(std::string(c.name) + " kind " + std::to_string(kind));
      GuestAddr f = Kind47();
      SetMidAction(f);
      Body(f).kind = kind;
      QuietCooldowns();
      slot_calls_.clear();
      EXPECT_EQ(c.start(f), 1u);
      EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, uint32_t(c.action));
      EXPECT_EQ(F(f).object.actor.command, c.command);
      EXPECT_EQ(Body(f).velocity[0], c.vx);
      EXPECT_EQ(Body(f).velocity[1], c.vy);
      EXPECT_EQ(Body(f).acceleration[0], c.ax);
      EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
      ASSERT_FALSE(Played().empty());
      EXPECT_EQ(Played().back().id, kind == 47 ? c.sound47 : c.sound53);
    }
  }
}

TEST_F(Kind47Test, ARefusedStartChangesNothingAnd220PaysTheWholeMaximum) {
  GuestAddr f = Kind47();
  ActorRecord& a = F(f).object.actor;
  a.gaugeBMax = 100;
  a.gaugeB = 50;  // not above half of 100
  a.command = 7;
  Body(f).drawLayer = 5;
  EXPECT_EQ(RunAt(0x82516FE8, f), 0u);
  EXPECT_EQ(a.command, 7);
  EXPECT_EQ(Body(f).drawLayer, 5);
  EXPECT_TRUE(SlotOrder().empty());
  a.gaugeB = 51;
  Body(f).actionTimer = 9;
  EXPECT_EQ(RunAt(0x82516FE8, f), 1u);
  EXPECT_EQ(a.gaugeB, 51 - 100);  // flag 1: the cost unscaled
  EXPECT_EQ(a.command, 49);
  EXPECT_EQ(Body(f).actionTimer, 0);
  // 162 calls BeforeStart before its cost, so a refusal has called it.
  a.gaugeB = 0;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x82516530, f), 0u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{kind_slot::kBeforeStart});
}

TEST_F(Kind47Test, UnderTheOptionTheStartsUseTheirRatioForms) {
  RuleOption(true);
  GuestAddr f = Kind47();
  ActorRecord& a = F(f).object.actor;
  a.gaugeBMax = 100;
  a.gaugeB = 0;
  a.command = 7;
  const KindStartRow* gated[] = {&RowNamed(kKind47Starts, "FighterKind47::TryStartAction162"),
                                 &RowNamed(kKind47Starts, "FighterKind47::TryStartAction161"),
                                 &RowNamed(kKind47Starts, "FighterKind47::TryStartAction178"),
                                 &RowNamed(kKind47Starts, "FighterKind47::TryStartAction177"),
                                 &RowNamed(kKind47Starts, "FighterKind47::TryStartAction222"),
                                 &RowNamed(kKind47Starts, "FighterKind47::TryStartAction220")};
  for (const KindStartRow* r : gated) {
    EXPECT_EQ(RunKindStart(g(), f, *r), 0u) << r->name;
  }
  EXPECT_EQ(a.command, 7);
  // Action 161 only checks its ratio: a full gauge lets it start and keeps the gauge.
  a.gaugeB = 100;
  EXPECT_EQ(RunKindStart(g(), f, RowNamed(kKind47Starts, "FighterKind47::TryStartAction161")), 1u);
  EXPECT_EQ(a.command, 38);
  EXPECT_EQ(a.gaugeB, 100);
}

TEST_F(Kind47Test, UpdateRedispatchesEmitsTheAuraAndStopsTheCue) {
  GuestAddr f = Kind47();
  int answers = 0;
  AnswerWith(kind_slot::kDispatchCommand, [&](GuestAddr) { return ++answers < 3 ? 0u : 1u; });
  std::vector<std::array<int32_t, 8>> particles;
  Fake(SpawnEffectB15AtAddress, [&](Guest g) {
    const auto& x = g.ctx;
    particles.push_back({int32_t(x.r3.u32), int32_t(x.r4.u32), int32_t(x.r5.u32), int32_t(x.r6.u32),
                         int32_t(x.r7.u32), int32_t(x.r8.u32), int32_t(x.r9.u32),
                         int32_t(x.r10.u32)});
    g.ctx.r3.u64 = 0;
  });
  Body(f).scale = 384;
  Body(f).drawLayer = 7;
  Place(f, 100 * U, 200 * U, 50 * U);
  // A cue whose stop and destroy answer 0.
  GuestAddr table = Alloc(64);
  for (uint32_t slot = 0; slot < 16; ++slot) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [](Guest g) { g.ctx.r3.u64 = 0; });
    g().set_u32(table + 4 * slot, fake);
  }
  GuestAddr cue = Alloc(16);
  g().set_u32(cue, table);
  g().ref<FighterKind47>(f).loopCue.cue = cue;
  ScriptDraws({0, 0, 0});
  F(f).object.actor.frameCounter = 8;
  action_ = 226;
  K::Update(g(), f);
  EXPECT_EQ(answers, 3);
  EXPECT_EQ(CallCount(SpawnEffectB15AtAddress), 1u);
  // Angle 0, height 32, radius 1: d = 16384.
  int32_t c0 = int16_t(CosFromTable(g(), 0));
  ASSERT_EQ(particles.size(), 1u);
  EXPECT_EQ(particles[0],
            (std::array<int32_t, 8>{100 * U, 200 * U - 32 * 384 * 256,
                                    50 * U - (c0 / 16384) * 384 * 256, 0, 2048, 0, 32, 8}));
  EXPECT_EQ(g().ref<FighterKind47>(f).loopCue.cue, cue);
  // Not a multiple of 4, or gauge A negative: no particle; outside 226 the cue stops.
  action_ = 0;
  F(f).object.actor.frameCounter = 6;
  K::Update(g(), f);
  F(f).object.actor.frameCounter = 4;
  F(f).object.actor.gaugeA = -1;
  K::Update(g(), f);
  EXPECT_EQ(CallCount(SpawnEffectB15AtAddress), 1u);
  EXPECT_EQ(g().ref<FighterKind47>(f).loopCue.cue, 0u);
  // A dispatch slot that nothing answers ends the frame's dispatch; the rest of the update runs.
  GuestAddr unbuilt = Alloc(4 * kKindSlots);
  for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
    g().set_u32(unbuilt + 4 * slot, g().u32(vtable_ + 4 * slot));
  }
  g().set_u32(unbuilt + 4 * kind_slot::kDispatchCommand, kImageCode);
  g().set_u32(f, unbuilt);
  F(f).object.actor.gaugeA = 0;
  F(f).object.actor.frameCounter = 0;
  int before = answers;
  K::Update(g(), f);
  EXPECT_EQ(answers, before);
  EXPECT_EQ(CallCount(SpawnEffectB15AtAddress), 2u);
  // So does a class handler that nothing answers behind the class's dispatch.
  g().set_u32(unbuilt + 4 * kind_slot::kDispatchCommand, K::DispatchCommandAddress);
  g().set_u32(unbuilt + 4 * K::kSlotHandleRush, kImageCode);
  F(f).object.actor.command = 50;
  K::Update(g(), f);
  EXPECT_EQ(answers, before);
  g().set_u32(f, vtable_);
  // A dispatch that never settles stops after 10,000 passes.
  answers = -1'000'000;
  K::Update(g(), f);
  EXPECT_EQ(answers, -1'000'000 + 10000);
}

TEST_F(Kind47Test, FrameControlChargesOnlyBelowAFullGauge) {
  FakeReturning(Fighter::ChooseGroundActionFromInputAddress, 0);
  GuestAddr f = Kind47();
  open_gates_ = {3};
  F(f).input.pad.held = 0x200;
  F(f).object.actor.gaugeBMax = 100;
  F(f).object.actor.gaugeB = 100;
  EXPECT_EQ(K::FrameControl(g(), f), 0u);
  EXPECT_EQ(CountOf(K::kSlotChargeFollowUp), 0u);
  F(f).object.actor.gaugeB = 99;
  EXPECT_EQ(K::FrameControl(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotChargeFollowUp), 1u);
}

TEST_F(Kind47Test, WindowsLeadToTheirFollowUpsOnce) {
  GuestAddr f = Kind47();
  K::ConfigureSequences(g(), f);
  auto arm = [&](int32_t code) { K::RequestInputSequence(g(), f, code, 1); };
  open_gates_ = {4, 5};
  arm(100);
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  arm(101);
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  arm(200);
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  arm(201);
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{K::kSlotFollowUpA1, K::kSlotFollowUpA2,
                                                K::kSlotFollowUpB1, K::kSlotFollowUpB2}));
  EXPECT_EQ(Body(f).facing, 1);  // window A's value byte
  EXPECT_EQ(F(f).flagWord, 0xFu);
  // Used: the window closes without a follow-up.
  arm(100);
  slot_calls_.clear();
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Timer(f, offsetof(K, followUpWindowA)).output.count, 0);
  // Option 0x40 lifts the one use.
  GameStateView(g()).profile.flagWord = ProfileRecord::kOptionNoFlagTest;
  arm(100);
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotFollowUpA1});
}

// A computer player's kind-47 fighter on its class's table as the program binds it (the image's
// words that no row of the class names answering as the fixture's slots, with the base's
// follow-up processing in the hook the update calls while the fighter is not frozen): the update
// steps the window a code opened, a frame at a time, and the next update, handed the ground request
// the frame left, takes the window's follow-up at its gate.
TEST_F(Kind47Test, TheUpdateStepsTheWindowsAndTakesTheirFollowUps) {
  for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
    if (!runtime().LookupFunction(kImageCode + 4 * slot)) {
      g().set_u32(K::kVTable + 4 * slot, g().u32(vtable_ + 4 * slot));
    }
  }
  g().set_u32(K::kVTable + 4 * Fighter::kSlotNotFrozen, Fighter::ProcessFollowUpRequestsAddress);
  GuestAddr f = NewKind(sizeof(FighterKind47));
  K::Construct(g(), f);
  Body(f).kind = K::kKind;
  HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), NewController(f, 0));
  F(f).sprite.base.timer = 1000;  // the sprite's frame outlasts the test
  K::RequestInputSequence(g(), f, 100, 1);
  open_gates_ = {4};
  const SequenceTimer& window = Timer(f, offsetof(K, followUpWindowA));
  Fighter::FrameUpdate(g(), f);
  EXPECT_EQ(window.output.count, 8);
  EXPECT_EQ(CountOf(K::kSlotFollowUpA1), 0u);
  Fighter::FrameUpdate(g(), f);
  EXPECT_EQ(window.output.count, 0);
  EXPECT_EQ(CountOf(K::kSlotFollowUpA1), 1u);
  EXPECT_EQ(Body(f).facing, 1);
}

TEST_F(Kind47Test, BothChoiceBitsTakeA2FirstAnd106ArmsNothing) {
  GuestAddr f = Kind47();
  K::ConfigureSequences(g(), f);
  open_gates_ = {4};
  K::RequestInputSequence(g(), f, 100, 0);
  Timer(f, offsetof(K, followUpWindowA)).buttonFlags = 3;
  K::TryFollowUps(g(), f);
  K::RequestInputSequence(g(), f, 100, 0);
  Timer(f, offsetof(K, followUpWindowA)).buttonFlags = 3;
  K::TryFollowUps(g(), f);
  EXPECT_EQ(SlotOrder(), (std::vector<uint32_t>{K::kSlotFollowUpA2, K::kSlotFollowUpA1}));
  K::RequestInputSequence(g(), f, 106, 0);
  EXPECT_EQ(Timer(f, offsetof(K, sequenceC)).output.count, 0);
  K::RequestInputSequence(g(), f, 105, 0);
  EXPECT_EQ(Timer(f, offsetof(K, sequenceC)).output.count, 9);
  // Gate closed: the window stays open.
  open_gates_ = {};
  K::RequestInputSequence(g(), f, 101, 0);
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  EXPECT_EQ(Timer(f, offsetof(K, followUpWindowA)).output.count, 9);
}

TEST_F(Kind47Test, TheHandlersSoundTheirIdsOnTheirFrames) {
  ObjectRegistry::Init(g(), 2);
  FakeReturning(CreateEffectC52Address, 0);
  // Standing 5.0 above the floor and falling 8.0 a frame: the rush lands on its first tick.
  auto make = [this] {
    GuestAddr f = Kind47();
    Body(f).scale = Body(f).scaleX = Body(f).scaleY = 256;
    Body(f).familyWord = 200 * U;
    Body(f).position[1] = 195 * U;
    Body(f).velocity[1] = 8 * U;
    return f;
  };
  ExpectStepSounds(make, {{"strike spark", &K::HandleStrikeSpark, 4, true, 1, {676}},
                          {"strike spark, later tick", &K::HandleStrikeSpark, 4, false, 1, {}},
                          {"launch", &K::HandleLaunch, 21, true, 1, {31}},
                          {"rush, landing", &K::HandleRush, 3, false, 1, {675}},
                          {"fan shot", &K::HandleFanShot, 2, true, 1, {22}},
                          {"pillar strike", &K::HandlePillarStrike, 2, true, 1, {683}},
                          {"sweep shot", &K::HandleSweepShot, 4, true, 1, {685}},
                          {"sweep shot, later tick", &K::HandleSweepShot, 4, false, 1, {}}});
}

TEST_F(Kind47Test, TheLaunchMirrorsAndTakesItsLane) {
  std::vector<std::pair<int32_t, int32_t>> placed;
  for (int32_t lane : {0, 1, 2}) {
    GuestAddr f = Kind47();
    Body(f).position[0] = 500 * U;
    Body(f).facing = lane == 1 ? 1 : 0;
    Body(f).acceleration[0] = lane;
    kind47::LaunchPoint p = kind47::LaunchPointOf(Body(f));
    placed.push_back({p.x, p.lane});
    frame_ = 21;
    new_frame_ = true;
    slot_calls_.clear();
    EXPECT_EQ(K::HandleLaunch(g(), f), 1u);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  }
  EXPECT_EQ(placed, (std::vector<std::pair<int32_t, int32_t>>{
                        {692 * U, 0}, {308 * U, 96 * U}, {692 * U, 192 * U}}));
}

TEST_F(Kind47Test, TheFlightSteersWithinFourAndAHalf) {
  FakeReturning(CreateEffectC39Address, 0);
  GuestAddr f = Kind47();
  Body(f).familyWord = 2000 * U;
  Body(f).position[1] = 1000 * U;
  Body(f).velocity[1] = Fixed16(-0.25);  // the last step lands past 4.0
  frame_ = 2;
  F(f).input.pad.held = 0x01;
  for (int i = 0; i < 20; ++i) K::HandleFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[1], Fixed16(-4.25));
  F(f).input.pad.held = 0x02;
  for (int i = 0; i < 40; ++i) K::HandleFlight(g(), f);
  EXPECT_EQ(Body(f).velocity[1], 0x44000);
  // Below the floor it is held there; the end on the floor is the ground finish.
  Body(f).position[1] = 2100 * U;
  frame_ = 3;
  K::HandleFlight(g(), f);
  EXPECT_EQ(Body(f).position[1], 2000 * U);
  finished_ = true;
  EXPECT_EQ(K::HandleFlight(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFinishAction), 1u);
  Body(f).position[1] = 1000 * U;
  K::HandleFlight(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kFinishActionAirborne), 1u);
}

TEST_F(Kind47Test, TheRushLandsOnTheFloor) {
  FakeReturning(CreateEffectC52Address, 0);
  GuestAddr f = Kind47();
  Body(f).familyWord = 200 * U;
  Body(f).position[1] = 195 * U;
  Body(f).velocity[1] = 8 * U;
  frame_ = 3;
  EXPECT_EQ(K::HandleRush(g(), f), 1u);
  EXPECT_EQ(Body(f).position[1], 200 * U);
  ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 4u);
}

TEST_F(Kind47Test, FanShotsCycleTheirAngles) {
  GuestAddr f = Kind47();
  frame_ = 2;
  new_frame_ = true;
  std::vector<int16_t> ticks;
  for (int i = 0; i < 5; ++i) {
    ticks.push_back(Body(f).actionTimer);
    K::HandleFanShot(g(), f);
    new_frame_ = false;
  }
  // The attack tick stays even here (the base advances it), so each tick fires: the angle runs
  // 384, 320, 256, 192 and back (the last shot's start words from its sine and cosine).
  EXPECT_EQ(ticks, (std::vector<int16_t>{0, 1, 2, 3, 0}));
  int32_t s = int16_t(SinFromTable(g(), 384)), c = int16_t(CosFromTable(g(), 384));
  EXPECT_EQ(F(f).spawnParams.velocity[0], s * 32 < 0 ? -(s * 32) : s * 32);
  EXPECT_EQ(F(f).spawnParams.velocity[1], -(c * 32));
}

TEST_F(Kind47Test, ThePillarStrikesAtEightUnderTheOptionAndSixteenWithout) {
  for (bool option : {true, false}) {
    RuleOption(option);
    GuestAddr f = Kind47();
    frame_ = 3;
    new_frame_ = true;
    for (int32_t t = 0; t <= 20; ++t) {
      F(f).stepCounter.count = t;
      F(f).spawnParams.halves108[3] = 0;
      K::HandlePillarStrike(g(), f);
      new_frame_ = false;
      // The strike's block carries the delay 128.
      EXPECT_EQ(F(f).spawnParams.halves108[3], t == (option ? 8 : 16) ? 128 : 0) << t;
    }
  }
}

TEST_F(Kind47Test, TheChargeShotGrowsWithTheCharge) {
  FakeReturning(SpawnEffectB14AtAddress, 0);
  GuestAddr f = Kind47();
  F(f).object.actor.gaugeB = 100;
  F(f).object.actor.gaugeBMax = 100;
  Body(f).scale = 384;
  HearSoundEffects();
  frame_ = 0;
  new_frame_ = true;  // the charge's first tick
  for (int i = 0; i < 10; ++i) {
    K::HandleChargeShot(g(), f);
    new_frame_ = false;
  }
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 10u);
  frame_ = 3;
  new_frame_ = true;
  K::HandleChargeShot(g(), f);
  EXPECT_EQ(F(f).spawnParams.extent, 384 * 20 / 256);  // the shot's block
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{46, 29}));
  // A negative gauge releases on the next tick.
  GuestAddr h = Kind47();
  F(h).object.actor.gaugeB = -1;
  frame_ = 0;
  new_frame_ = false;
  K::HandleChargeShot(g(), h);
  ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 1u);
}

// The charge shot's button on the fighter's updates (the class's table as the program binds it,
// the other words answering as the fixture's slots): the update counts the tick the charge reads
// from the charge's first tick, so a button held from the start releases the charge on the sixth
// frame, not before.
TEST_F(Kind47Test, TheChargeShotTakesTheButtonFromItsSixthUpdate) {
  for (uint32_t slot = 0; slot < kKindSlots; ++slot) {
    if (!runtime().LookupFunction(kImageCode + 4 * slot)) {
      g().set_u32(K::kVTable + 4 * slot, g().u32(vtable_ + 4 * slot));
    }
  }
  FakeReturning(SpawnEffectB14AtAddress, 0);
  GuestAddr f = NewKind(sizeof(FighterKind47));
  K::Construct(g(), f);
  Body(f).kind = K::kKind;
  HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), NewController(f, 0));
  F(f).sprite.base.timer = 1000;  // the sprite's frame outlasts the test
  F(f).object.actor.gaugeB = 100;
  F(f).object.actor.gaugeBMax = 100;
  F(f).input.pad.pressed = 0x100;
  frame_ = 0;
  new_frame_ = true;  // the charge's first tick
  auto frame = [&] {
    Fighter::FrameUpdate(g(), f);
    K::HandleChargeShot(g(), f);
    new_frame_ = false;
  };
  for (int n = 1; n <= 5; ++n) frame();
  EXPECT_EQ(CountOf(kind_slot::kLandWithImpact), 0u);
  EXPECT_EQ(CountOf(kind_slot::kFrameHold), 5u);
  frame();
  ASSERT_EQ(CountOf(kind_slot::kLandWithImpact), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact)[0].r4, 1u);
}

TEST_F(Kind47Test, TheBeamRunsFourHundredAndSixtyFourTicksWithLightsInsideTheView) {
  FakeReturning(SpawnEffectB14AtAddress, 0);
  FakeReturning(SpawnEffectB18AtAddress, 0);
  FakeReturning(CreateEffectC34Address, 0);
  PlayWork& w = g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  w.scrollLeft = 0;
  w.scrollRight = 400 * U;
  GuestAddr f = Kind47();
  Body(f).position[0] = 300 * U;
  Body(f).scale = 1024;  // the first beam reaches 128.0 each way
  HearSoundEffects();
  int ticks = 0;
  while (K::HandleGiantBeam(g(), f) != 0 && ticks < 1000) {
    ++ticks;
    if (ticks == 144) {
      EXPECT_EQ(Body(f).acceleration[2], 0);
    }
  }
  // The gathering's two sounds on its first tick, the beam's two on its own.
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{46, 1126, 1111, 1116}));
  EXPECT_EQ(ticks + 1, 464);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
  ASSERT_GE(w.count, 2);
  EXPECT_EQ(w.x[0], 384 * U);  // 428.0 held 16.0 inside the right end
  EXPECT_EQ(w.x[1], 172 * U);
}

TEST_F(Kind47Test, ASummonOutsideTheViewAddsNoLight) {
  FakeReturning(SpawnEffectB06FromEmitterAddress, 0);
  PlayWork& w = g().ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork));
  w.scrollLeft = 0;
  w.scrollRight = 400 * U;
  GuestAddr f = Kind47();
  Body(f).position[0] = 500 * U;
  frame_ = 5;
  EXPECT_EQ(K::HandleSummon(g(), f), 1u);
  EXPECT_EQ(w.count, 0);
  Body(f).position[0] = 200 * U;
  K::HandleSummon(g(), f);
  EXPECT_EQ(w.count, 1);
  finished_ = true;
  EXPECT_EQ(K::HandleSummon(g(), f), 1u);
  EXPECT_EQ(F(f).object.finished, 1);
  EXPECT_EQ(F(f).object.actor.command, 1);
}

}  // namespace
}  // namespace qf::test
