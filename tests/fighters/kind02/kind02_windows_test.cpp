// The kind-2 special moves: arming by code, the follow-ups that consume the windows (and the
// update that takes them through the class's table), the fan of shots and the slam's debris.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "core/input/sequence_records.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind02/fighter_kind54.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/support/class_table_words.h"
#include "world/attacks/attack_construction.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/effect_object.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

using K = FighterKind02;

class Kind02WindowTest : public KindFighterTest {
 protected:
  GuestAddr Kind02() {
    GuestAddr f = NewKind(sizeof(FighterKind02));
    K::Construct(g(), f);
    K::ConfigureSequences(g(), f);
    g().set_u32(f, vtable_);
    return f;
  }
  FighterKind02& View(GuestAddr f) { return g().ref<FighterKind02>(f); }

  // The class tables as the program binds them over the fixture's slots: the Fighter table that
  // kind 2's is laid out from and kind 54's image table hold the fixture's words, with the base's
  // follow-up processing in the hook the update calls while the fighter is not frozen.
  void BindOverFixtureSlots() {
    const std::pair<GuestAddr, uint32_t> tables[] = {
        {Fighter::kVTable, kind_slot::kDispatchCommand + 1}, {FighterKind54::kVTable, kKindSlots}};
    for (const auto& [table, slots] : tables) {
      for (uint32_t slot = 0; slot < slots; ++slot) {
        g().set_u32(table + 4 * slot, g().u32(vtable_ + 4 * slot));
      }
      g().set_u32(table + 4 * Fighter::kSlotNotFrozen, Fighter::ProcessFollowUpRequestsAddress);
    }
    const rex::ClassTable* images[] = {&kFighterKind54Class};
    PlantClassTableWords(image(), images, words_);
    BindClasses();
  }
  // A computer player's fighter of `kind`, built by the constructor the factory's kind table
  // gives it, whose sprite frame outlasts the test.
  GuestAddr FamilyFighter(uint32_t kind) {
    const FighterKindEntry& entry = kFighterKindClasses[kind];
    GuestAddr f = Alloc(entry.bytes);
    RunAt(entry.constructor, f);
    HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), NewController(f, 0));
    F(f).sprite.base.timer = 1000;
    return f;
  }
  // Airborne: 60.0 above its floor.
  void Lift(GuestAddr f) {
    Body(f).familyWord = Fixed16(100);
    Body(f).position[1] = Fixed16(40);
  }
  bool InAir(GuestAddr f) { return Body(f).position[1] < int32_t(Body(f).familyWord.get()); }

  // The kinds of the class and of kind 54's class built on it, with the table each is built on.
  static constexpr uint32_t kFamily[] = {2, 7, 16, 17, 18, 54};
  GuestAddr TableOf(uint32_t kind) {
    return kind == 54 ? FighterKind54::kVTable : rex::ClassTableAddress(g(), kFighterKind02Class);
  }

  std::map<GuestAddr, GuestAddr> words_;
};

TEST_F(Kind02WindowTest, CodesArmTheirMembers) {
  struct Case {
    int32_t code;
    bool option;
    size_t member;
    bool timer;
    uint8_t bits;  // timers: the choice bits
  };
  const Case cases[] = {
      {100, false, offsetof(K, seqTimer1), true, 1},
      {101, false, offsetof(K, seqTimer1), true, 2},
      {102, false, offsetof(K, seqTimer2), true, 1},
      {103, false, offsetof(K, seqTimer2), true, 2},
      {104, false, offsetof(K, seqRecord1), false, 0},
      {104, true, offsetof(K, seqRecord2), false, 0},
      {200, false, offsetof(K, seqTimer3), true, 1},
      {201, false, offsetof(K, seqTimer3), true, 2},
      {202, false, offsetof(K, seqRecord3), false, 0},
      {300, false, offsetof(K, seqTimer4), true, 7},
  };
  const size_t members[] = {offsetof(K, seqTimer1),  offsetof(K, seqTimer2),
                            offsetof(K, seqRecord1), offsetof(K, seqRecord2),
                            offsetof(K, seqTimer3),  offsetof(K, seqRecord3),
                            offsetof(K, seqTimer4)};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " option " << c.option);
    RuleOption(c.option);
    GuestAddr f = Kind02();
    K::RequestInputSequence(g(), f, c.code, 1);
    for (size_t m : members) {
      bool is_timer = m == offsetof(K, seqTimer1) || m == offsetof(K, seqTimer2) ||
                      m == offsetof(K, seqTimer3) || m == offsetof(K, seqTimer4);
      int32_t count = is_timer ? g().ref<SequenceTimer>(f + m).output.count.get()
                               : g().ref<MultiPressRecord>(f + m).output.count.get();
      if (m != c.member) {
        EXPECT_EQ(count, 0) << "member +" << m;
        continue;
      }
      if (c.timer) {
        const SequenceTimer& t = g().ref<SequenceTimer>(f + m);
        EXPECT_EQ(count, 9);
        EXPECT_EQ(t.buttonFlags, c.bits);
        EXPECT_EQ(t.outputSide, 1);
      } else {
        const MultiPressRecord& r = g().ref<MultiPressRecord>(f + m);
        EXPECT_EQ(count, r.outputLength + 1);
        EXPECT_EQ(r.output.total, r.outputLength + 1);
      }
    }
  }
}

TEST_F(Kind02WindowTest, OpenWindowsLeadToTheirStarts) {
  struct Case {
    int32_t code;
    uint32_t gate;
    uint32_t start;
  };
  const Case cases[] = {{100, 0, K::kSlotStartDashA},
                        {101, 0, K::kSlotStartDashB},
                        {102, 2, K::kSlotStartAction220},
                        {103, 2, K::kSlotStartLowJump}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GuestAddr f = Kind02();
    K::RequestInputSequence(g(), f, c.code, 1);
    slot_calls_.clear();
    open_gates_ = {c.gate};
    EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{c.start});
    EXPECT_EQ(View(f).seqTimer1.output.count, 0);
    EXPECT_EQ(View(f).seqTimer2.output.count, 0);
    // Only the gate-0 window hands its value byte to the facing.
    EXPECT_EQ(Body(f).facing, c.gate == 0 ? 1 : 0);
  }
}

TEST_F(Kind02WindowTest, AWindowWithoutChoiceIsConsumedAndGivesItsFacing) {
  GuestAddr f = Kind02();
  SequenceTimer& t = View(f).seqTimer1;
  TimedCallbackSlot::Start(g(), rex::AddrOf(rex::AddrOf(f, &K::seqTimer1), &SequenceTimer::output),
                           5);
  t.outputSide = 1;
  t.buttonFlags = 0;
  open_gates_ = {0};
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_TRUE(SlotOrder().empty());
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(t.output.count, 0);
  // Nothing open: 0.
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
}

TEST_F(Kind02WindowTest, TheGateOneHighJumpByOption) {
  GuestAddr f = Kind02();
  // Off: action 162 with a contact, the record armed and no direction held.
  K::RequestInputSequence(g(), f, 104, 0);
  open_gates_ = {1};
  action_ = 162;
  F(f).object.actor.actionFlags = 0x01;
  F(f).input.pad.held = 0x08;
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  F(f).input.pad.held = 0x10;
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotStartHighJump), 1u);
  EXPECT_EQ(View(f).seqRecord1.output.count, 0);
  // On: any action but 164 with the second record armed.
  RuleOption(true);
  K::RequestInputSequence(g(), f, 104, 0);
  action_ = 164;
  EXPECT_EQ(K::TryFollowUps(g(), f), 0u);
  action_ = 0;
  EXPECT_EQ(K::TryFollowUps(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotStartHighJump), 2u);
}

TEST_F(Kind02WindowTest, Code300IsTakenAtGateSix) {
  GuestAddr f = Kind02();
  K::RequestInputSequence(g(), f, 300, 1);
  EXPECT_EQ(K::TryLateFollowUp(g(), f), 0u);
  open_gates_ = {6};
  slot_calls_.clear();
  EXPECT_EQ(K::TryLateFollowUp(g(), f), 1u);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotStartAction225});
  EXPECT_EQ(Body(f).facing, 1);
  EXPECT_EQ(View(f).seqTimer4.output.count, 0);
}

// A computer player's kind-2 fighter on its class table as the program lays it out, over a
// Fighter table of the fixture's slots with the base's follow-up processing in the hook the update
// calls while the fighter is not frozen: a code opens a window, the update steps it, and the next
// update, handed the ground request the frame left, takes the window's follow-up at its gate: the
// first check's dash, or the late check's launch once the first answered 0.
TEST_F(Kind02WindowTest, TheUpdateTakesTheFollowUpOfAnOpenWindow) {
  BindOverFixtureSlots();
  struct Case {
    int32_t code;
    uint32_t gate;
    size_t window;
    uint32_t action;
    uint8_t command;
  };
  const Case cases[] = {{100, 0, offsetof(K, seqTimer1), 218, 36},
                        {300, 6, offsetof(K, seqTimer4), 225, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    GuestAddr f = NewKind(sizeof(FighterKind02));
    K::Construct(g(), f);
    K::ConfigureSequences(g(), f);
    HandleRelease(g(), rex::AddrOf(f, &GameObject::controlLink), NewController(f, 0));
    F(f).sprite.base.timer = 1000;  // the sprite's frame outlasts the test
    K::RequestInputSequence(g(), f, c.code, 1);
    open_gates_ = {c.gate};
    slot_calls_.clear();
    const SequenceTimer& window = g().ref<SequenceTimer>(f + c.window);
    Fighter::FrameUpdate(g(), f);
    EXPECT_EQ(window.output.count, 8);
    EXPECT_TRUE(CallsOf(kind_slot::kStartSequence).empty());
    Fighter::FrameUpdate(g(), f);
    EXPECT_EQ(window.output.count, 0);
    ASSERT_EQ(CallsOf(kind_slot::kStartSequence).size(), 1u);
    EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, c.action);
    EXPECT_EQ(F(f).object.actor.command, c.command);
    EXPECT_EQ(Body(f).facing, 1);
  }
}

// The armed records through the update, on every kind of the family and its class's table: a
// fighter in the air arms a record through the special-move request, as the computer player
// does; each update steps the record's countdown, and the next one's air request (0x10) asks the
// class's air follow-up. With the record's group open from the arming on (the one-shot flags not
// tested, so that only the record's reset keeps it from starting again), or opened on the last
// update of the countdown, the follow-up starts once; with the group opened an update later
// nothing starts. While nothing starts, the air request's other follow-up (0x08) is asked as
// before; the update that starts one asks it no more.
TEST_F(Kind02WindowTest, TheUpdateStartsAnArmedRecordsFollowUpOnceWithinItsCountdown) {
  WatchSlot(input_slot::kFollowUp08);
  BindOverFixtureSlots();
  struct Record {
    int32_t code;
    uint32_t gate;
    size_t member;
    bool timer;
    uint32_t action;
    uint8_t command;
  };
  const Record records[] = {{200, 3, offsetof(K, seqTimer3), true, 185, 2},
                            {201, 3, offsetof(K, seqTimer3), true, 222, 38},
                            {202, 4, offsetof(K, seqRecord3), false, 223, 39}};
  struct Timing {
    const char* name;
    bool fromArming;  // else opened `late` updates after the last one of the countdown
    int32_t late;
    bool flagsUntested;
  };
  const Timing timings[] = {{"open from the arming, flags not tested", true, 0, true},
                            {"opened on the countdown's last update", false, 0, false},
                            {"opened after it", false, 1, false}};
  for (uint32_t kind : kFamily) {
    for (const Record& r : records) {
      for (const Timing& t : timings) {
        SCOPED_TRACE(testing::Message() << "kind " << kind << " code " << r.code << " " << t.name);
        Options(t.flagsUntested ? ProfileRecord::kOptionNoFlagTest : 0);
        GuestAddr f = FamilyFighter(kind);
        ASSERT_EQ(g().u32(f), TableOf(kind));
        Lift(f);
        rex::CallVirtual<void>(g(), f, kind_slot::kRequestInputSequence, uint32_t(r.code), 1u);
        auto count = [&] {
          return r.timer ? g().ref<SequenceTimer>(f + r.member).output.count.get()
                         : g().ref<MultiPressRecord>(f + r.member).output.count.get();
        };
        // Update n finds what the steps of the n - 1 before it left: 1 at update `armed`. The
        // first update asks no follow-up: its frame leaves the first requests.
        const int32_t armed = count();
        ASSERT_GT(armed, 0);
        const int32_t opens = t.fromArming ? 1 : armed + t.late;
        const int32_t start = opens <= armed ? std::max(opens, 2) : 0;
        open_gates_.clear();
        slot_calls_.clear();
        for (int32_t update = 1; update <= armed + 3; ++update) {
          if (update == opens) open_gates_ = {r.gate};
          const bool air_request = update > 1 && InAir(f);
          const size_t started = ActionsStarted().size();
          const size_t asked = CountOf(input_slot::kFollowUp08);
          Fighter::FrameUpdate(g(), f);
          const bool starts = update == start;
          EXPECT_EQ(ActionsStarted().size() - started, starts ? 1u : 0u) << "update " << update;
          EXPECT_EQ(CountOf(input_slot::kFollowUp08) - asked, air_request && !starts ? 1u : 0u)
              << "update " << update;
        }
        if (start != 0) {
          EXPECT_EQ(ActionsStarted(), std::vector<uint32_t>{r.action});
          EXPECT_EQ(F(f).object.actor.command, r.command);
        } else {
          EXPECT_TRUE(ActionsStarted().empty());
        }
        EXPECT_EQ(count(), 0);
      }
    }
  }
}

// The chain choice on the class's tables: in the air, with nothing armed, it starts the air
// chain's first attack as before, and with record A armed and its group open it takes the
// record's follow-up first; on the ground it asks the class's ground checks alone, so the armed
// record waits and the ground chain's first attack starts.
TEST_F(Kind02WindowTest, TheChainChoiceTakesAnArmedFollowUpOnlyInTheAir) {
  constexpr uint32_t kGroundChainFirst = 101, kAirChainFirst = 107;
  WatchSlot(kGroundChainFirst);
  WatchSlot(kAirChainFirst);
  BindOverFixtureSlots();
  struct Case {
    const char* name;
    bool air;
    bool armed;
    uint32_t attack;  // 0: none
    bool followUp;
  };
  const Case cases[] = {{"air", true, false, kAirChainFirst, false},
                        {"air, armed", true, true, 0, true},
                        {"ground, armed", false, true, kGroundChainFirst, false}};
  for (uint32_t kind : {2u, 54u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "kind " << kind << " " << c.name);
      GuestAddr f = FamilyFighter(kind);
      if (c.air) Lift(f);
      if (c.armed) {
        rex::CallVirtual<void>(g(), f, kind_slot::kRequestInputSequence, 201u, 1u);
      }
      open_gates_ = {3};
      F(f).object.actor.actionWindows[4] = 5;
      F(f).input.pad.pressed = 0x100;
      slot_calls_.clear();
      EXPECT_EQ(Fighter::ChooseChainAttackFromInput(g(), f), 1u);
      EXPECT_EQ(CountOf(kAirChainFirst), c.attack == kAirChainFirst ? 1u : 0u);
      EXPECT_EQ(CountOf(kGroundChainFirst), c.attack == kGroundChainFirst ? 1u : 0u);
      EXPECT_EQ(ActionsStarted(),
                c.followUp ? std::vector<uint32_t>{222} : std::vector<uint32_t>{});
      EXPECT_EQ(View(f).seqTimer3.output.count, c.armed && !c.followUp ? 9 : 0);
    }
  }
}

TEST_F(Kind02WindowTest, TheExtraButtonRunsTheSpecialEntryWithItsEffect) {
  GuestAddr f = Kind02();
  Body(f).scaleY = 256;
  AnswerConst(kind_slot::kSpecialGate, 1);
  ObjectRegistry::Init(g(), 2);
  const std::vector<GuestAddr> before = Objects();
  F(f).input.pad.pressed = 0x800;
  EXPECT_EQ(K::TryLateFollowUp(g(), f), 0u);
  F(f).input.pad.pressed = 0x400;
  EXPECT_EQ(K::TryLateFollowUp(g(), f), 1u);
  EXPECT_EQ(CountOf(kind_slot::kSpecialEntry), 1u);
  // The option selector opened over the fighter: its offset and option set.
  const std::vector<GuestAddr> menus = MadeOf(before, EffectC31::kVTable);
  ASSERT_EQ(menus.size(), 1u);
  const EffectC31& c = g().ref<EffectC31>(menus[0]);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(menus[0], &EffectC31::owner)), f);
  EXPECT_EQ(c.effect.object.body.velocity[1], -(256 * 16384));
  EXPECT_EQ(c.kind, 1u);
}

TEST_F(Kind02WindowTest, TheFanFiresOneShotPerEightOfStatFourUpToSeven) {
  // A sine table whose entry is its own index: each shot's start words name its angle.
  for (uint32_t i = 0; i < 1024; ++i) g().set_u16(addr::kSineTable + 2 * i, uint16_t(i));
  struct Case {
    uint8_t stat;
    uint8_t facing;
    std::vector<int32_t> angles;
  };
  const Case cases[] = {
      {0, 0, {256}},
      {47, 0, {96, 160, 224, 288, 352, 416}},
      {48, 0, {64, 128, 192, 256, 320, 384, 448}},
      {56, 0, {64, 128, 192, 256, 320, 384, 448}},
      {255, 1, {960, 896, 832, 768, 704, 640, 576}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.stat));
    slot_calls_.clear();
    GuestAddr f = Kind02();
    F(f).object.actor.stats[2] = c.stat;
    Body(f).facing = c.facing;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    // The shots are real AttackObject01s, made from the kind's template by their creator (which
    // scales the template's x speed by 16) and registered: each one's position
    // and speed tell what the kind asked for (the list of all objects holds the newest first).
    ObjectRegistry::Init(g(), 2);
    F(f).actionState.current = 1;
    F(f).actionState.pending = 1;
    frame_ = 2;
    EXPECT_EQ(K::HandleFanSpecial(g(), f), 0u);
    std::vector<int32_t> angles, xs;
    const GuestAddr kShotTable =
        attack_build::kAttackClasses[attack_build::ClassRow(1)].vtable;  // AttackObject01's
    GuestAddr head = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).allObjects;
    for (GuestAddr node = g().ref<PlainListHead>(head).first; node != 0;
         node = g().ref<ListNode>(node).next) {
      GuestAddr object = g().ref<ListNode>(node).owner;
      if (g().u32(object) != kShotTable) continue;  // the effects the fan also makes
      const BodyRecord& shot = g().ref<GameObject>(object).body;
      angles.insert(angles.begin(), shot.velocity[0] / 16);
      xs.insert(xs.begin(), shot.position[0]);
    }
    ASSERT_EQ(angles.size(), c.angles.size());
    EXPECT_EQ(angles, c.angles);
    // 72.0 ahead at scale 1.0, plus the sine by the angle.
    int32_t dir = 2 * c.facing - 1;
    EXPECT_EQ(xs[0], ((c.angles[0] * 256 / 256) - dir * 256 * 288) * 64);
    EXPECT_EQ(F(f).actionState.pending, 2);
    EXPECT_EQ(F(f).stepCallback.count, 4);
    EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  }
}

TEST_F(Kind02WindowTest, TheFanWaitsAndEndsByGauge) {
  GuestAddr f = Kind02();
  F(f).actionState.current = 1;
  F(f).actionState.pending = 1;
  frame_ = 1;
  EXPECT_EQ(K::HandleFanSpecial(g(), f), 1u);  // not yet frame 2
  F(f).actionState.pending = 2;
  F(f).stepCallback.count = 3;
  EXPECT_EQ(K::HandleFanSpecial(g(), f), 1u);
  F(f).stepCallback.count = 0;
  EXPECT_EQ(K::HandleFanSpecial(g(), f), 0u);
  EXPECT_EQ(F(f).actionState.pending, 3);
  finished_ = true;
  F(f).object.actor.gaugeB = -1;
  EXPECT_EQ(K::HandleFanSpecial(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndActionNegative), 1u);
  F(f).object.actor.gaugeB = 0;
  EXPECT_EQ(K::HandleFanSpecial(g(), f), 0u);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind02WindowTest, SlamDebrisComesEveryThirdTickAndDustOnTheLanding) {
  GuestAddr f = Kind02();
  BodyRecord& b = Body(f);
  b.familyWord = Fixed16(100);
  b.velocity[1] = Fixed16(1);
  b.scale = 256;
  FakeReturning(SpawnEffectB07FromEmitterAddress, 0);
  FakeReturning(SpawnEffectB06FromEmitterAddress, 0);
  frame_ = 2;
  std::vector<size_t> debris;
  for (int tick = 0; tick <= 6; ++tick) {
    size_t before = CallCount(SpawnEffectB07FromEmitterAddress);
    EXPECT_EQ(K::HandleSlam(g(), f), 1u);
    debris.push_back(CallCount(SpawnEffectB07FromEmitterAddress) - before);
  }
  EXPECT_EQ(debris, (std::vector<size_t>{4, 0, 0, 4, 0, 0, 4}));
  EXPECT_EQ(b.actionTimer, 7);
  EXPECT_EQ(CallCount(SpawnEffectB06FromEmitterAddress), 0u);
  b.position[1] = Fixed16(99) | 0x8000;
  K::HandleSlam(g(), f);
  EXPECT_EQ(b.position[1], Fixed16(100));
  EXPECT_EQ(CallCount(SpawnEffectB06FromEmitterAddress), 6u);
  EXPECT_EQ(CallsOf(kind_slot::kLandWithImpact).at(0).r4, 3u);
}

TEST_F(Kind02WindowTest, SlamKeepsItsAttackObjectOnTheFirstTickOfFrameZero) {
  GuestAddr f = Kind02();
  F(f).object.actor.slotCopy = 5;
  F(f).object.actor.team = 2;
  // The guard object is the real contact attack, made and registered by its creator.
  ObjectRegistry::Init(g(), 2);
  new_frame_ = true;
  EXPECT_EQ(K::HandleSlam(g(), f), 1u);
  GuestAddr object = HandleGet(g(), rex::AddrOf(f, &GameObject::actor));
  ASSERT_NE(object, 0u);
  EXPECT_EQ(g().ref<AttackObject>(object).callback.count, 88);  // the slam's duration
  const ActorRecord& o = g().ref<GameObject>(object).actor;
  EXPECT_EQ(o.slotCopy, 5);
  EXPECT_EQ(o.team, 2);
  EXPECT_EQ(o.teamB, 2);
  EXPECT_EQ(g().ref<GameObject>(object).word340, 0u);  // its level word
  EXPECT_EQ(CallsOf(kind_slot::kSignalAttack).at(0).r4, 22u);
  new_frame_ = false;
  K::HandleSlam(g(), f);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(f, &GameObject::actor)), object);  // no second object
}

TEST_F(Kind02WindowTest, TheResetDisarmsEveryMember) {
  GuestAddr f = Kind02();
  for (int32_t code : {100, 102, 104, 200, 202, 300}) K::RequestInputSequence(g(), f, code, 0);
  RuleOption(true);
  K::RequestInputSequence(g(), f, 104, 0);
  K::ResetControlState(g(), f);
  const FighterKind02& k = View(f);
  for (const SequenceTimer* t : {&k.seqTimer1, &k.seqTimer2, &k.seqTimer3, &k.seqTimer4}) {
    EXPECT_EQ(t->output.count, 0);
  }
  for (const MultiPressRecord* r : {&k.seqRecord1, &k.seqRecord2, &k.seqRecord3}) {
    EXPECT_EQ(r->output.count, 0);
  }
  EXPECT_EQ(K::FixedValueA(g(), f), 184);
  EXPECT_EQ(K::FixedValueD(g(), f), -56);
}

}  // namespace
}  // namespace qf::test
