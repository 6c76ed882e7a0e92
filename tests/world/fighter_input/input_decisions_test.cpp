/*
 * Tests the routines that turn held and pressed input bits into the start of an action. Run loads
 * both words into the fighter's pad, clears the recorded calls, runs one routine and returns its
 * result with the start slots it called. The routines also ask query slots, answered from
 * answers_, and the current action, answered from action_, so a test sets those and the fighter's
 * own fields before Run.
 */
#include <set>

#include "tests/world/fighter_input/watched_slots.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighter_input/fighter_input_slots.h"

namespace qf::test {
namespace {

constexpr uint32_t kStarts[] = {53, 55, 56,  57,  58,  59,  60,  62,  65,  66,  67,  68, 87,
                                90, 99, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
constexpr uint32_t kQueries[] = {199, 200, 201, 213, 214, 215, 216, 217, 221, 227, 228, 229, 244};

using V = std::vector<uint32_t>;

// The move, chain and window decisions: every query answers its entry in answers_ (default 1 for
// the gates, 0 for the follow-ups and repeats), slot 7 answers action_.
class InputDecisionTest : public SlotFighterTest {
 protected:
  InputDecisionTest() : SlotFighterTest(WatchedWithAction({kStarts, kQueries})) {
    f_ = NewFighter();
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr) { return action_; });
    for (uint32_t q : kQueries) {
      AnswerWith(q, [this, q](GuestAddr) {
        // The map is searched at call time, so a test can change an answer after the fixture is
        // built. An entry replaces the default completely, which lets slot 244 answer with a
        // number instead of a yes or no.
        auto it = answers_.find(q);
        if (it != answers_.end()) return it->second;
        // By default 213 to 217 and 221 say yes. The others answer 0x100, whose low byte is 0,
        // which counts as no.
        return (q >= 213 && q <= 221) ? 1u : 0x100u;
      });
    }
  }
  V Starts() const {
    V out;
    for (const SlotCall& c : slot_calls_) {
      if (std::count(std::begin(kStarts), std::end(kStarts), c.slot)) out.push_back(c.slot);
    }
    return out;
  }
  using Routine = uint32_t (*)(Guest, GuestAddr);
  std::pair<uint32_t, V> Run(Routine r, uint32_t held, uint32_t pressed = 0) {
    F(f_).input.pad.held = held;
    F(f_).input.pad.pressed = pressed;
    slot_calls_.clear();
    uint32_t result = r(g(), f_);
    return {result, Starts()};
  }
  void Close(std::initializer_list<uint32_t> queries) {
    for (uint32_t q : queries) answers_[q] = 0x100;
  }
  void Open(std::initializer_list<uint32_t> queries) {
    for (uint32_t q : queries) answers_[q] = 1;
  }

  GuestAddr f_;
  uint32_t action_ = 0;
  std::map<uint32_t, uint32_t> answers_;
};

TEST_F(InputDecisionTest, MovesFollowTheirRuleOrder) {
  struct Case {
    bool rule;
    uint32_t action;
    uint8_t crouch, facing;
    uint32_t held;
    V starts;
    uint8_t facingAfter;
  };
  // With the rule option on, 0x40 no longer starts 65, while 0x80 and 0x10 still do. 0x1000 starts
  // 66 by itself, 68 with 0x01 and 67 with 0x02. In action 23 the rule option puts 110 ahead of
  // the start. Pairs that differ in the action alone, such as 0 and 25 with 0x01 held, show an
  // action that blocks a start.
  for (const Case& c :
       {Case{true, 0, 0, 0, 0x40, {}, 0}, Case{false, 0, 0, 0, 0x40, {65}, 0},
        Case{true, 0, 0, 0, 0x80, {65}, 0}, Case{true, 0, 0, 0, 0x10, {65}, 0},
        Case{true, 23, 0, 0, 0x1000, {110, 66}, 0}, Case{false, 23, 0, 0, 0x1001, {68}, 0},
        Case{true, 0, 0, 0, 0x1002, {67}, 0}, Case{true, 0, 0, 0, 0x01, {60}, 0},
        Case{true, 25, 0, 0, 0x01, {}, 0},
        // Turns: left is tested first; right needs left clear.
        Case{true, 0, 0, 0, 0x0C, {55}, 1}, Case{true, 0, 0, 1, 0x0C, {}, 1},
        Case{true, 0, 0, 1, 0x08, {55}, 0}, Case{true, 0, 0, 2, 0x04, {}, 2},
        Case{true, 17, 0, 0, 0x04, {}, 0},
        // Crouching: turns start 56; release stands up; down crouches.
        Case{true, 0, 1, 0, 0x06, {56}, 1}, Case{true, 19, 1, 0, 0x06, {}, 0},
        Case{true, 0, 1, 0, 0x00, {58}, 0}, Case{true, 21, 1, 0, 0x00, {}, 0},
        Case{true, 0, 0, 0, 0x02, {57}, 0}, Case{true, 23, 0, 0, 0x02, {110, 57}, 0},
        Case{false, 23, 0, 0, 0x02, {57}, 0}, Case{true, 20, 0, 0, 0x02, {}, 0},
        // Forward: input the way the fighter faces, in actions 16 and 1.
        Case{true, 16, 0, 0, 0x08, {59}, 0}, Case{true, 1, 0, 1, 0x04, {59}, 1},
        Case{true, 2, 0, 0, 0x08, {}, 0}, Case{true, 16, 0, 2, 0x08, {}, 2},
        // Action 22 with no direction stands; with one, nothing.
        Case{true, 22, 0, 0, 0x00, {53}, 0}, Case{true, 22, 0, 1, 0x04, {}, 1}}) {
    RuleOption(c.rule);
    action_ = c.action;
    F(f_).object.actor.actionStarted = c.crouch;
    F(f_).object.body.facing = c.facing;
    auto [result, starts] = Run(Fighter::ChooseMoveFromInput, c.held);
    EXPECT_EQ(starts, c.starts) << c.rule << " act " << c.action << " I " << c.held;
    EXPECT_EQ(result, starts.empty() ? 0u : 1u);
    // A turn writes the facing as well as making the start: 0x0C from facing 0 leaves 1. Facing 2
    // gets neither a turn nor a forward start here.
    EXPECT_EQ(F(f_).object.body.facing, c.facingAfter) << c.held;
    if (!c.starts.empty() && c.starts.front() == 110) {
      EXPECT_EQ(CallsOf(110)[0].r4, 0u);
    }
  }
  // Closed gates skip their rules.
  RuleOption(true);
  action_ = 0;
  // Crouching without 0x02 held would start 58, and 0x10F1 also holds 0x1000, 0xF0 and 0x01. An
  // empty list therefore shows that the closed gates cover standing up as well as the other
  // starts.
  F(f_).object.actor.actionStarted = 1;
  Close({216, 217, 215, 213, 214});
  EXPECT_EQ(Run(Fighter::ChooseMoveFromInput, 0x10F1), (std::pair<uint32_t, V>{0, {}}));
}

TEST_F(InputDecisionTest, ChainAttacksHonourTheChainBits) {
  F(f_).object.actor.actionWindows[4] = 1;
  F(f_).object.body.familyWord = 100;
  struct Case {
    bool air;
    uint16_t chain;
    uint32_t held, buttons;
    std::set<uint32_t> open;
    V starts;
    uint16_t chainAfter;
  };
  // A set chain bit blocks a start: 0x0004 blocks 0x200 standing, yet with 0x02 held the same
  // button starts 105 and adds 0x0008, giving 0x000C. A bit can block more than one button, as
  // 0x0080 refuses both 0x100 and 0x200 in the air. 0x100 may repeat when its query says yes: 227
  // standing, 228 crouching, 229 in the air. With 0x0001 and buttons 0x500, the blocked 0x100 is
  // passed over and 0x400 starts 103, adding 0x0010.
  for (const Case& c : {Case{false, 0x0004, 0x00, 0x200, {}, {}, 0x0004},
                        Case{false, 0x0004, 0x00, 0x4200, {}, {90}, 0x0004},
                        Case{false, 0x0004, 0x02, 0x200, {}, {105}, 0x000C},
                        Case{false, 0x0001, 0x00, 0x100, {}, {}, 0x0001},
                        Case{false, 0x0001, 0x00, 0x100, {227}, {101}, 0x0001},
                        Case{false, 0x0001, 0x00, 0x500, {}, {103}, 0x0011},
                        Case{false, 0x0008, 0x00, 0x100, {}, {}, 0x0008},
                        Case{false, 0x0002, 0x02, 0x100, {228}, {104}, 0x0002},
                        Case{false, 0x0020, 0x02, 0x600, {}, {}, 0x0020},
                        Case{false, 0x0010, 0x00, 0x200, {}, {}, 0x0010},
                        Case{false, 0x0000, 0x00, 0x100, {199}, {}, 0x0000},
                        Case{false, 0x0000, 0x00, 0x100, {201}, {}, 0x0000},
                        Case{true, 0x0040, 0x00, 0x100, {}, {}, 0x0040},
                        Case{true, 0x0040, 0x00, 0x100, {229}, {107}, 0x0040},
                        Case{true, 0x0080, 0x00, 0x300, {}, {}, 0x0080},
                        Case{true, 0x0080, 0x00, 0x400, {}, {109}, 0x0180},
                        Case{true, 0x0000, 0x00, 0x4000, {}, {}, 0x0000},
                        Case{true, 0x0000, 0x00, 0x100, {200}, {}, 0x0000}}) {
    answers_.clear();
    Open({});
    for (uint32_t q : c.open) answers_[q] = 1;
    F(f_).object.body.position[1] = c.air ? 99 : 100;
    F(f_).chainBits = int16_t(c.chain);
    auto [result, starts] = Run(Fighter::ChooseChainAttackFromInput, c.held, c.buttons);
    EXPECT_EQ(starts, c.starts) << c.air << " chain " << c.chain << " P " << c.buttons;
    // A follow-up taken by 199, 200 or 201 gives result 1, although no start is recorded and the
    // chain bits stay as they were.
    bool follow_up = c.open.count(199) || c.open.count(200) || c.open.count(201);
    EXPECT_EQ(result, starts.empty() && !follow_up ? 0u : 1u);
    EXPECT_EQ(uint16_t(F(f_).chainBits), c.chainAfter);
  }
  // The special turns by I: left first.
  F(f_).object.body.position[1] = 100;
  F(f_).chainBits = 0;
  answers_.clear();
  for (auto [held, facing] : {std::pair{0x0Cu, 1}, std::pair{0x08u, 0}, std::pair{0x00u, 5}}) {
    // The routine writes 1 or 0 for a held direction, so a remaining 5 shows that the start
    // without one leaves the facing alone.
    F(f_).object.body.facing = 5;
    EXPECT_EQ(Run(Fighter::ChooseChainAttackFromInput, held, 0x4000).second, V{90});
    EXPECT_EQ(F(f_).object.body.facing, facing);
  }
  action_ = 24;
  EXPECT_EQ(Run(Fighter::ChooseChainAttackFromInput, 0, 0x4000).first, 0u);
  // Closed window, an out fighter or a reaction action: nothing asked.
  action_ = 0;
  for (auto setup : std::vector<std::function<void()>>{
           [this] { F(f_).object.actor.actionWindows[4] = 0; },
           [this] { F(f_).object.actor.gaugeA = -1; }, [this] { action_ = 120; }}) {
    // Each setup closes one condition, so the others are reopened first; otherwise a refusal could
    // come from the case before.
    F(f_).object.actor.actionWindows[4] = 1;
    F(f_).object.actor.gaugeA = 0;
    action_ = 0;
    setup();
    EXPECT_EQ(Run(Fighter::ChooseChainAttackFromInput, 0, 0x100), (std::pair<uint32_t, V>{0, {}}));
  }
}

TEST_F(InputDecisionTest, ReactionButtonAndReactionSpecial) {
  struct Case {
    uint32_t action;
    int32_t accel;
    uint32_t buttons;
    uint32_t result;
  };
  // Slot 87 needs an action from 96 to 98, a negative first acceleration and button 0x200. 95 and
  // 99 are the neighbours just outside, and an acceleration of 0 already refuses.
  for (const Case& c : {Case{96, -1, 0x200, 1}, Case{98, -1, 0x200, 1}, Case{99, -1, 0x200, 0},
                        Case{95, -1, 0x200, 0}, Case{97, 0, 0x200, 0}, Case{97, -1, 0x100, 0}}) {
    action_ = c.action;
    F(f_).object.body.acceleration[0] = c.accel;
    auto [result, starts] = Run(Fighter::ChooseReactionButtonAction, 0, c.buttons);
    EXPECT_EQ(result, c.result) << c.action;
    EXPECT_EQ(starts, c.result ? V{87} : V{});
  }
  // The reaction special, paid from gauge B (rule option: no experience).
  RuleOption(true);
  Options(ProfileRecord::kOptionReactionSpecial);
  image().F32(0x82011670, 0.25f);
  F(f_).object.actor.gaugeBMax = 100;
  struct Special {
    uint32_t action, animation;
    int16_t gaugeB;
    uint32_t held, buttons;
    bool started;
  };
  // Actions 120 and 100 allow the special, while 95, 101, 109, 114 and 117 refuse it. An answer of
  // 376 or 377 from slot 244 refuses it even in action 120. 0x1000 must be held and 0x400 pressed.
  for (const Special& c :
       {Special{120, 0, 100, 0x1000, 0x400, true}, Special{100, 0, 100, 0x1000, 0x400, true},
        Special{101, 0, 100, 0x1000, 0x400, false}, Special{114, 0, 100, 0x1000, 0x400, false},
        Special{109, 0, 100, 0x1000, 0x400, false}, Special{117, 0, 100, 0x1000, 0x400, false},
        Special{95, 0, 100, 0x1000, 0x400, false}, Special{120, 376, 100, 0x1000, 0x400, false},
        Special{120, 377, 100, 0x1000, 0x400, false}, Special{120, 0, 0, 0x1000, 0x400, false},
        Special{120, 0, 100, 0x0000, 0x400, false}, Special{120, 0, 100, 0x1000, 0x200, false}}) {
    action_ = c.action;
    answers_[244] = c.animation;
    F(f_).object.actor.gaugeB = c.gaugeB;
    auto [result, starts] = Run(Fighter::ChooseReactionSpecialFromInput, c.held, c.buttons);
    EXPECT_EQ(result, c.started ? 1u : 0u) << c.action << " " << c.animation << " " << c.gaugeB;
    EXPECT_EQ(starts, c.started ? V{99} : V{});
    // Refused cases must leave the gauge where it was, so paying before the last check would fail
    // here.
    EXPECT_EQ(F(f_).object.actor.gaugeB < c.gaugeB, c.started) << "paid only when started";
  }
  // The same action, input and gauge started 99 in the first case, so this refusal comes from the
  // option.
  Options(0);
  action_ = 120;
  F(f_).object.actor.gaugeB = 100;
  EXPECT_EQ(Run(Fighter::ChooseReactionSpecialFromInput, 0x1000, 0x400).first, 0u);
}

TEST_F(InputDecisionTest, WindowActionsReadIOnTheGroundAndPInTheAir) {
  F(f_).object.body.familyWord = 100;
  F(f_).object.actor.actionWindows[0] = 1;
  struct Case {
    int32_t y;
    uint8_t jumps;
    uint32_t held, buttons;
    V starts;
  };
  // Bit 0x01 comes from a different word by height: held on the ground, starting 60, and pressed
  // in the air, starting 62. The air start also needs a jump allowance above 0.
  for (const Case& c :
       {Case{100, 0, 0x01, 0, {60}}, Case{100, 0, 0, 0x01, {}}, Case{99, 1, 0, 0x01, {62}},
        Case{99, 1, 0x01, 0, {}}, Case{99, 0, 0, 0x01, {}}}) {
    F(f_).object.body.position[1] = c.y;
    F(f_).object.actor.jumpAllowance = c.jumps;
    // A start sets this to 1, and a stale 1 would break the next refused case.
    F(f_).jumpForcedEnd = 0;
    auto [result, starts] = Run(Fighter::ChooseUpActionInWindow, c.held, c.buttons);
    EXPECT_EQ(starts, c.starts) << c.y << " " << c.held;
    EXPECT_EQ(result, c.starts.empty() ? 0u : 1u);
    EXPECT_EQ(F(f_).jumpForcedEnd, c.starts.empty() ? 0 : 1);
  }
  F(f_).object.actor.actionWindows[0] = 0;
  F(f_).object.body.position[1] = 100;
  EXPECT_EQ(Run(Fighter::ChooseUpActionInWindow, 0x01).first, 0u);

  F(f_).object.actor.actionWindows[1] = 1;
  struct Special {
    int32_t y;
    uint32_t action, held, buttons;
    uint8_t facing;
    bool started;
  };
  // This window takes 0x4000 from the held word, while the chain attack routine takes it from the
  // pressed word, so a press alone starts nothing here. Left is tested before right: 0x400C faces
  // 1 and 0x4008 faces 0. Refused cases must keep facing 5, so no turn may be written ahead of the
  // gates.
  for (const Special& c :
       {Special{100, 0, 0x400C, 0, 1, true}, Special{100, 0, 0x4008, 0, 0, true},
        Special{100, 0, 0x4000, 0, 5, true}, Special{100, 0, 0, 0x4000, 5, false},
        Special{99, 0, 0x4000, 0, 5, false}, Special{100, 24, 0x4000, 0, 5, false},
        Special{100, 96, 0x4000, 0, 5, false}}) {
    F(f_).object.body.position[1] = c.y;
    F(f_).object.body.facing = 5;
    action_ = c.action;
    auto [result, starts] = Run(Fighter::ChooseSpecialInWindow, c.held, c.buttons);
    EXPECT_EQ(starts, c.started ? V{90} : V{}) << c.held << " " << c.action;
    EXPECT_EQ(F(f_).object.body.facing, c.facing);
  }
}

}  // namespace
}  // namespace qf::test
