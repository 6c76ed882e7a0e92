// The kind-26 class: construction in junk, the dispatch, the move request by the timer's kind
// byte, the sprite pages, the starts and their prices, the emitter's bursts and attack object,
// the looping sound, the jump under option 0x80 and the two special-move checks.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/kind26/kind26_fixture.h"
#include "world/actions/command_dispatch.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;
using K = FighterKind26;

// Both constructors run on blocks already filled with junk, so a field that reads 0 afterwards was
// written by the constructor and not merely left clear. The tail check after each one catches a
// write past the end of the class.
TEST_F(Kind26FightTest, ConstructionInJunkInitAndConfiguration) {
  GuestAddr block = JunkBlock(sizeof(K));
  ASSERT_EQ(K::Construct(g(), block), block);
  ExpectJunkTailUntouched(block, sizeof(K));
  EXPECT_EQ(g().u32(block), K::kVTable);
  EXPECT_EQ(View(block).timer.vtable, SequenceTimerVariantF::kVTable);
  EXPECT_EQ(View(block).loopCue.cue, 0u);
  EXPECT_EQ(View(block).spriteStep, 0u);
  EXPECT_EQ(View(block).spriteFrame, 0u);
  GuestAddr c = JunkBlock(sizeof(ControllerKind31));
  ASSERT_EQ(ControllerKind31::Construct(g(), c), c);
  ExpectJunkTailUntouched(c, sizeof(ControllerKind31));
  EXPECT_EQ(g().u32(c), ControllerKind31::kVTable);

  GuestAddr f = Kind26();
  // The fixture's Arm writes the timer's kind by hand, so the tests that arm through it would not
  // notice if ConfigureSequences stopped setting the kind. This check covers that.
  K::ConfigureSequences(g(), f);
  EXPECT_EQ(View(f).timer.kind, K::kTimerKind);
}

TEST_F(Kind26FightTest, TheDispatchSends41And45ToOneSlotAndTheGapsToTheBase) {
  const std::pair<uint8_t, uint32_t> own[] = {{37, 257}, {41, 258}, {43, 259},
                                              {44, 260}, {45, 258}, {48, 261}};
  GuestAddr f = Kind26();
  auto dispatch = [&](uint8_t command) { return RunDispatch(K::DispatchCommand, f, command); };
  for (auto [command, slot] : own) {
    // The low 16 bits of 0x30001 are 1, the same as the answer expected for the gaps below. The
    // wider value shows that the slot's answer comes back whole, where a plain 1 could not be told
    // from the base's.
    AnswerConst(slot, 0x30001);
    EXPECT_EQ(dispatch(command), 0x30001u) << int(command);
    EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{slot}) << int(command);
  }
  for (uint8_t command : {38, 39, 40, 42, 46, 47, 49}) {
    EXPECT_EQ(dispatch(command), 1u) << int(command);
    // The base may call slots of its own for these commands, so only 257 to 261, the slots of the
    // table above, are ruled out.
    for (const SlotCall& c : slot_calls_) EXPECT_TRUE(c.slot < 257 || c.slot > 261) << c.slot;
  }
}

// Arming needs both the code and the timer's kind to match. Four cases hold the code at 300 and
// vary the kind; the last takes a kind that passes and changes the code to 301. An armed timer
// gets a count of 9 and keeps RequestMove's last argument as its side.
TEST_F(Kind26FightTest, Code300ArmsTheTimerOnlyWhereItsKindPassesMask1024) {
  struct Case {
    uint8_t kind;
    int32_t code;
    bool armed;
  };
  for (const Case& c : {Case{3, 300, true}, Case{2, 300, true}, Case{4, 300, false},
                        Case{1, 300, false}, Case{3, 301, false}}) {
    SCOPED_TRACE(testing::Message() << int(c.kind) << " " << c.code);
    GuestAddr f = Kind26();
    View(f).timer.kind = c.kind;
    K::RequestMove(g(), f, c.code, 1);
    EXPECT_EQ(View(f).timer.output.count, c.armed ? 9 : 0);
    if (c.armed) {
      EXPECT_EQ(View(f).timer.outputSide, 1);
    }
  }
}

// spriteStep alternates between 0 and 1, and the frame moves on when it returns to 0. The page is
// therefore read after the second call of each pair, and 30 calls give 15 readings: 13 frames, the
// wrap to frame 0, and frame 1 again.
TEST_F(Kind26FightTest, TheSpritePageChangesEverySecondCallAndWrapsAfterFrame13) {
  for (uint16_t v : {0, 2}) {
    SCOPED_TRACE(v);
    GuestAddr f = Kind26();
    Body(f).spawnValue = int16_t(v);
    auto page = [&] { return int32_t(F(f).sprite.base.page); };
    std::vector<int32_t> pages;
    for (int call = 0; call < 30; ++call) {
      K::StepSpritePage(g(), f);
      if (call % 2 == 1) pages.push_back(page());
    }
    // Frames 1 .. 13, then 0 (the variant's own page), then 1 again.
    ASSERT_EQ(pages.size(), 15u);
    // With i = frame - 1, variant 0 runs through pages 16 to 28 and variant 2 through 44 to 56.
    // The stride between variants is 14 although only 13 pages are stepped through here, because
    // frame 0 uses page v, outside the run.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(pages[i], 14 * v + 16 + i) << i;
    EXPECT_EQ(pages[13], int32_t(v));
    EXPECT_EQ(pages[14], 14 * v + 16);
    EXPECT_EQ(View(f).spriteStep, 0u);
    EXPECT_EQ(View(f).spriteFrame, 1u);
  }
}

// Each start runs once per facing on a fighter set up in the middle of another action. A word that
// still holds kMidAction afterwards is one the start did not write.
TEST_F(Kind26FightTest, TheStartsAimKeepOrClearAndOnlyTheChargePaysWithoutTheOption) {
  HearSoundEffects();
  ScaleRecord& s = g().ref<ScaleRecord>(GetScaleRecord(g()));
  s.lowBound = 0;
  s.highBound = 300;
  struct Case {
    GuestAddr address;
    int32_t action;
    uint8_t command;
    int32_t ahead;  // the target's distance along x (0: the action words are not aimed)
    std::vector<int32_t> sounds;
  };
  const Case cases[] = {
      {0x8254BBE0, 162, 41, 128, {1178}}, {0x8254BDC8, 162, 45, 160, {1178}},
      {0x8254BEC8, 162, 45, 384, {1179}}, {0x8254BD60, 170, 43, 0, {}},
      {0x8254BFC8, 176, 44, 0, {1180}},   {0x8254C0A0, 217, 48, 0, {969, 1181}},
  };
  for (uint8_t facing : {0, 1}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.action << " " << c.ahead << " facing " << int(facing));
      GuestAddr f = Kind26();
      SetMidAction(f);
      Place(f, Fixed16(500), Fixed16(180), Fixed16(200));
      Body(f).familyWord = Fixed16(210);
      Body(f).facing = facing;
      F(f).object.actor.gaugeB = 0;  // only the charge's 64 is refused
      QuietCooldowns();
      size_t played = Played().size();
      slot_calls_.clear();
      // The refusal has to come before any slot call or write. The marker in acceleration[2],
      // which a paid charge overwrites with 128.0, survives, and so does the actionStarted of 1
      // from the setup, which a successful start resets to 0.
      bool refused = c.action == 217;
      EXPECT_EQ(RunAt(c.address, f), refused ? 0u : 1u);
      if (refused) {
        EXPECT_TRUE(SlotOrder().empty());
        EXPECT_EQ(Body(f).acceleration[2], kMidAction);
        EXPECT_EQ(F(f).object.actor.actionStarted, 1);
        continue;
      }
      ExpectStartSlots(false, c.action, false);
      EXPECT_EQ(F(f).object.actor.command, c.command);
      EXPECT_EQ(F(f).object.actor.actionStarted, 0);
      if (c.ahead != 0) {
        // The velocity words carry the target point here, not a speed. From x = 500 with 128
        // ahead, facing 0 aims at 628 and facing 1 at 372.
        EXPECT_EQ(Body(f).velocity[0], Fixed16(facing ? 500 - c.ahead : 500 + c.ahead));
        EXPECT_EQ(Body(f).velocity[1], Fixed16(210));
        EXPECT_EQ(Body(f).velocity[2], Fixed16(300));  // 392.0 held to the range
      }
      if (c.action == 170) {
        // The words +24 to +44 stay as they were.
        for (int i = 0; i < 3; ++i) {
          EXPECT_EQ(Body(f).velocity[i], kMidAction);
          EXPECT_EQ(Body(f).acceleration[i], kMidAction);
        }
      }
      if (c.action == 176) {
        EXPECT_EQ(F(f).object.actor.pushVelocityX, 0);
      }
      std::vector<int32_t> heard = PlayedIds(played);
      EXPECT_EQ(heard, c.sounds);
    }
  }
  // With gauge B to spare the charge pays and sets its charge to 128.0.
  GuestAddr f = Kind26();
  F(f).object.actor.gaugeB = 500;
  QuietCooldowns();
  EXPECT_EQ(RunAt(0x8254C0A0, f), 1u);
  EXPECT_LT(F(f).object.actor.gaugeB, 500);
  EXPECT_EQ(Body(f).acceleration[2], Fixed16(128));
  EXPECT_EQ(F(f).object.actor.command, 48);
  // Under the rule option the ratio decides all four paid starts.
  RuleOption(true);
  for (GuestAddr ratio : {K::kRatioCharge, K::kRatioStream, K::kRatioLaunch}) {
    image().F32(ratio, 1.0f);
  }
  for (GuestAddr address : {0x8254BDC8u, 0x8254BEC8u, 0x8254BFC8u, 0x8254C0A0u}) {
    GuestAddr r = Kind26();
    F(r).object.actor.gaugeBMax = 100;
    // Command 9 is a marker: a refused start must leave the previous command in place.
    F(r).object.actor.command = 9;
    slot_calls_.clear();
    EXPECT_EQ(RunAt(address, r), 0u) << std::hex << address;
    EXPECT_TRUE(SlotOrder().empty());
    EXPECT_EQ(F(r).object.actor.command, 9);
  }
}

TEST_F(Kind26FightTest, TheEmitterBurstsOnFrame0AndMakesItsObjectOnFrameOnesFirstTick) {
  HearSoundEffects();
  GuestAddr f = Kind26();
  Place(f, Fixed16(400), Fixed16(200), Fixed16(30));
  Body(f).drawLayer = 4;
  // Frame 0: a spark (its index drawn next), no second spark, the sounded effect at r = 0 and
  // q = 0 (48.0 behind a fighter facing right, on its y), EffectB04 by the last draw.
  frame_ = 0;
  // Order matters in this script, since a draw of 0 lets an effect through and may lead to further
  // draws. An extra or missing draw in the step would shift the meaning of each later value.
  ScriptDraws({0, 0xFFFFFFFF, 0xFFFFFFFF, 0, 0, 0, 0});
  size_t played = Played().size();
  EXPECT_EQ(K::StepEmitterAttack(g(), f), 1u);
  EXPECT_EQ(DrawsMade(), 7u);
  ASSERT_EQ(Played().size(), played + 1);
  EXPECT_EQ(Played().back().id, 30);
  // Each spawn fills the same spawnParams record, so these are the values left by the last one to
  // write it. The layer is the fighter's own 4 plus 1.
  const TransformRecord& e = F(f).spawnParams;
  EXPECT_EQ(e.position[0], Fixed16(400 - 48));
  EXPECT_EQ(e.position[1], Fixed16(200));
  EXPECT_EQ(e.extent, 256);
  EXPECT_EQ(e.drawLayer, 5);
  // No draw answering 0: three draws, no sound.
  ScriptDraws({});
  played = Played().size();
  K::StepEmitterAttack(g(), f);
  // Four of the seven draws above depend on an earlier draw of 0, which leaves three here.
  EXPECT_EQ(DrawsMade(), 3u);
  EXPECT_EQ(Played().size(), played);

  // Frame 1: the attack object on the first tick only, on team 254.
  frame_ = 1;
  for (bool first : {true, false}) {
    new_frame_ = first;
    auto before = Objects();
    EXPECT_EQ(K::StepEmitterAttack(g(), f), 1u);
    auto made = MadeSince(before);
    ASSERT_EQ(made.size(), first ? 1u : 0u);
    if (first) {
      EXPECT_EQ(g().ref<GameObject>(made[0]).actor.team, 254);
      EXPECT_EQ(g().ref<GameObject>(made[0]).actor.teamB, 254);
    }
  }
  // The end frame answers 1 too, marks the fighter finished and spawns nothing.
  finished_ = true;
  // Frame 1 with a new tick is exactly when the attack object would be made. Setting it again
  // proves that the end of the animation is tested before the spawn; with it off, nothing would be
  // made in any case.
  new_frame_ = true;
  auto before = Objects();
  EXPECT_EQ(K::StepEmitterAttack(g(), f), 1u);
  EXPECT_EQ(F(f).object.finished, 1);
  EXPECT_TRUE(MadeSince(before).empty());
}

TEST_F(Kind26FightTest, TheLoopingSoundStartsOnlyIntoAnEmptySlotAndStopsWhenDownOrLeaving) {
  HearSoundEffects();
  GuestAddr f = Kind26();
  int settled_after = 3, steps = 0;
  // UpdateLoopSound repeats the dispatch until the slot answers nonzero. With settled_after at 3
  // the answers are 0, 0 and 1, hence three steps.
  AnswerWith(kind_slot::kDispatchCommand, [&](GuestAddr) { return ++steps >= settled_after; });
  size_t played = Played().size();
  K::UpdateLoopSound(g(), f);
  EXPECT_EQ(steps, 3);
  ASSERT_EQ(Played().size(), played + 1);
  EXPECT_EQ(Played().back().id, 811);
  EXPECT_EQ(Played().back().holder, rex::AddrOf(f, &K::loopCue));
  // A cue whose stop and destroy answer 0: held, nothing is requested; down or in a leaving
  // action, it is stopped and the slot emptied.
  GuestAddr table = Alloc(64);
  for (uint32_t slot = 0; slot < 16; ++slot) {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [](Guest g) { g.ctx.r3.u64 = 0; });
    g().set_u32(table + 4 * slot, fake);
  }
  struct Case {
    int16_t gaugeA;
    int32_t action;
    bool stops;
  };
  // Gauge A at 0 does not yet count as down; -1 does. Action 100 keeps the sound although its
  // neighbour 101 stops it.
  for (const Case& c : {Case{0, 0, false}, Case{-1, 0, true}, Case{5, 1, true}, Case{5, 101, true},
                        Case{5, 107, true}, Case{5, 114, true}, Case{5, 100, false}}) {
    SCOPED_TRACE(testing::Message() << c.gaugeA << " " << c.action);
    GuestAddr cue = Alloc(16);
    g().set_u32(cue, table);
    View(f).loopCue.cue = cue;
    F(f).object.actor.gaugeA = c.gaugeA;
    action_ = c.action;
    steps = 0;
    settled_after = 1;
    QuietCooldowns();
    played = Played().size();
    K::UpdateLoopSound(g(), f);
    // This holds for the stopping cases too: a slot emptied by this call is not refilled in the
    // same call.
    EXPECT_EQ(Played().size(), played);
    EXPECT_EQ(View(f).loopCue.cue, c.stops ? 0u : cue);
  }
}

TEST_F(Kind26FightTest, UnderOption80TheJumpIsTheOptionActionAndNoSpecialStarts) {
  GuestAddr f = Kind26();
  Options(ProfileRecord::kOptionAction25Alt);
  // Nonzero values, so that the zeros expected below show the jump clearing both fields.
  F(f).updateCounterB.count = 5;
  F(f).updateCounterB.limit = 7;
  AnswerConst(K::kSlotOptionAction, 0x44);
  EXPECT_EQ(K::HandleJumpCommand(g(), f), 0x44u);
  EXPECT_EQ(F(f).updateCounterB.count, 0);
  EXPECT_EQ(F(f).updateCounterB.limit, 0);
  EXPECT_EQ(SlotOrder(), std::vector<uint32_t>{K::kSlotOptionAction});
  // The first special check refuses before asking anything; the neutral one still runs.
  Arm(f, 1);
  open_gates_ = {0};
  F(f).input.pad.pressed = 0x100;
  slot_calls_.clear();
  EXPECT_EQ(K::TryStartSpecialMove(g(), f), 0u);
  EXPECT_TRUE(slot_calls_.empty());
  // The count of 9 is still there, so the refusal comes before the timer is consumed. Without the
  // option the check uses up an armed timer even when no move starts, as the next test shows.
  EXPECT_EQ(View(f).timer.output.count, 9);
  // Without the option the common jump runs.
  Options(0);
  slot_calls_.clear();
  EXPECT_EQ(K::HandleJumpCommand(g(), f), 1u);
  EXPECT_EQ(CountOf(K::kSlotOptionAction), 0u);
}

// Both checks try an armed motion first and then the buttons. TryStartSpecialMove accepts the
// motion by its slot's answer, but a button only if the command byte changed. The neutral check
// judges both by whether the command has left 26.
TEST_F(Kind26FightTest, TheSpecialChecksByTimerFlagAndLayout) {
  constexpr uint8_t kMoved = 60;
  struct Case {
    const char* name;
    bool neutralCheck;  // TryStartSpecialMoveFromCommand26
    // Set through the rule option. Layout A sends 0x100 to slot 263, or 264 with a direction held,
    // and 0x200 to 265. Layout B sends 0x100, 0x200 and 0x400 to 263, 264 and 265.
    bool layoutB;
    bool armed;
    bool flagSet;
    uint32_t motionAnswer;
    uint32_t held, pressed;
    std::set<uint32_t> moving;  // the slots that change the command byte
    std::vector<uint32_t> slots;
    uint32_t result;
  };
  // clang-format off
  const Case cases[] = {
      {"motion special", false, false, true, false, 1, 0, 0x100, {}, {266}, 1},
      {"motion refused, then buttons", false, false, true, false, 0, 0, 0x300, {265}, {266, 263, 265}, 1},
      {"flag already set", false, false, true, true, 1, 0, 0, {}, {}, 0},
      {"A: 0x100 with a direction", false, false, false, false, 0, 0x04, 0x100, {264}, {264}, 1},
      {"B: 0x100 with a direction", false, true, false, false, 0, 0x04, 0x100, {263}, {263}, 1},
      {"B: 263 refusing, 264 next", false, true, false, false, 0, 0, 0x300, {264}, {263, 264}, 1},
      {"B: 0x400", false, true, false, false, 0, 0, 0x400, {265}, {265}, 1},
      {"A: 0x400 is no button", false, false, false, false, 0, 0, 0x400, {265}, {}, 0},
      {"neutral: motion leaves 26", true, false, true, false, 0, 0, 0x100, {266}, {266}, 1},
      {"neutral: motion stays, button", true, false, true, false, 1, 0, 0x100, {263}, {266, 263}, 1},
      {"neutral: a button that stays in 26", true, false, false, false, 0, 0, 0x300, {}, {263, 265}, 0},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GuestAddr f = Kind26();
    RuleOption(c.layoutB);
    open_gates_ = {0};
    F(f).object.actor.command = K::kNeutralCommand;
    // The timer is armed with facing 1, so starting from 0 makes it visible whether the recorded
    // facing was applied.
    Body(f).facing = 0;
    if (c.armed) Arm(f, 1);
    if (c.flagSet) Fighter::SetFlag1860(g(), f, 0, 1);
    F(f).input.pad.held = c.held;
    F(f).input.pad.pressed = c.pressed;
    for (uint32_t slot = 263; slot <= 266; ++slot) {
      bool moves = c.moving.count(slot) != 0;
      // Button slots answer 1 even when they do not move the command. This is how the rows show
      // that a button's answer alone does not end the search.
      uint32_t answer = slot == K::kSlotMotionSpecial ? c.motionAnswer : 1;
      AnswerWith(slot, [this, f, moves, answer](GuestAddr) {
        if (moves) F(f).object.actor.command = kMoved;
        return answer;
      });
    }
    slot_calls_.clear();
    uint32_t result = c.neutralCheck ? K::TryStartSpecialMoveFromCommand26(g(), f)
                                     : K::TryStartSpecialMove(g(), f);
    EXPECT_EQ(result, c.result);
    std::vector<uint32_t> own;
    for (uint32_t slot : SlotOrder()) {
      if (slot >= 262) own.push_back(slot);
    }
    EXPECT_EQ(own, c.slots);
    // An armed timer is consumed whether or not its move started; the facing comes back only
    // with a start (or always, in the neutral check).
    EXPECT_EQ(View(f).timer.output.count, 0);
    // In the row where the motion is refused and a button then starts, the facing is back at 0.
    bool faced = c.armed && !c.flagSet && (c.neutralCheck || c.motionAnswer != 0);
    EXPECT_EQ(Body(f).facing, faced ? 1 : 0);
    // The flag marks a motion start only: neither a button start nor the neutral check sets it.
    // Once set, it keeps TryStartSpecialMove from asking slot 266, even with the timer armed.
    bool flagged = c.flagSet || (!c.neutralCheck && c.armed && c.motionAnswer != 0);
    EXPECT_EQ(Fighter::TestFlag1860(g(), f, 0) != 0, flagged);
  }
}

}  // namespace
}  // namespace qf::test
