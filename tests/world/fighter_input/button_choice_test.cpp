/*
 * Feeds pad words to the ground and air action choosers and checks which start slot they call,
 * which chain bits they set and which side effects they leave. The fixture answers the fighter's
 * virtual queries with canned values and records the slot calls; Run clears that record, calls one
 * chooser and condenses what happened into an Outcome. Tests steer the decision through the query
 * answers, the action number, the rule option and the fighter's own fields. Rules that come
 * earlier must be closed before a later one can be reached, and whatever Run doesn't reset carries
 * over to the next call.
 */
#include <map>
#include <set>
#include <string>

#include "core/containers/guest_containers.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/fighter_input/watched_slots.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/collision/box_records.h"
#include "world/effects/effect_creators.h"
#include "world/effects/effect_object.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighter_services/box_builders.h"

namespace qf::test {
namespace {

// Start slots the decisions may call, and the queries they ask.
constexpr uint32_t kStarts[] = {69, 73, 74, 75, 76,  77,  78,  79,  80,  81,  82,  83,  84, 88,
                                89, 90, 95, 97, 101, 102, 103, 104, 105, 106, 107, 108, 109};
// The first four are yes-or-no questions that open or close a rule; 232 to 242 deliver the numbers
// for a box.
constexpr uint32_t kQueries[] = {218, 219, 221, 222, 232, 233, 234, 235,
                                 236, 237, 238, 239, 240, 241, 242};

class ButtonChoiceTest : public SlotFighterTest {
 protected:
  ButtonChoiceTest() : SlotFighterTest(WatchedWithAction({kStarts, kQueries})) {
    f_ = NewFighter();
    F(f_).object.body.scaleX = F(f_).object.body.scaleY = F(f_).object.body.scale = 256;
    // The lambda reads the member at call time, so a test can change action_ between runs without
    // installing a new answer.
    AnswerWith(Fighter::kSlotActionNumber, [this](GuestAddr) { return action_; });
    for (uint32_t q : {218u, 219u, 221u, 222u}) {
      // A refusal is 0x100 and not zero: the word is nonzero but its low byte is clear, so a
      // chooser testing the whole word would take it for a yes.
      AnswerWith(q, [this, q](GuestAddr) { return no_.count(q) ? 0x100u : 1u; });
    }
    // Box queries: offset (10, -20, 3), size (40, 50, 6), a 7, b 9, third (1, 2, 3).
    const std::pair<uint32_t, int16_t> box[] = {{232, 7}, {233, 9},  {234, 10}, {235, -20},
                                                {236, 3}, {237, 40}, {238, 50}, {239, 6},
                                                {240, 1}, {241, 2},  {242, 3}};
    // The upper half is junk on purpose, since only the low 16 bits count. The offset -20 is
    // answered as 0xABCDFFEC and must still be read as -20.
    for (auto [q, v] : box) AnswerConst(q, 0xABCD0000u | uint16_t(v));
    // The option selectors the decisions open are read from the registry.
    ObjectRegistry::Init(g(), 2);
  }
  // Holding result, starts and chain bits together lets one comparison check all three; PrintTo
  // makes a mismatch readable in the test output.
  struct Outcome {
    uint32_t result;
    std::vector<uint32_t> starts;
    uint16_t chain;
    bool operator==(const Outcome&) const = default;
    friend void PrintTo(const Outcome& o, std::ostream* os) {
      *os << o.result << " starts";
      for (uint32_t s : o.starts) *os << " " << s;
      *os << " chain " << o.chain;
    }
  };
  // Resets the pad words, the chain bits and the call record. Sequence counts, facing, position
  // and the box list are left as they are, so a test that changes them must restore them itself.
  Outcome Run(bool air, uint32_t held, uint32_t pressed, uint32_t frozen = 0) {
    F(f_).input.pad.held = held;
    F(f_).input.pad.pressed = pressed;
    F(f_).frozenInput = frozen;
    F(f_).chainBits = 0;
    slot_calls_.clear();
    uint32_t r = air ? Fighter::ChooseAirActionFromInput(g(), f_)
                     : Fighter::ChooseGroundActionFromInput(g(), f_);
    return {r, Starts(), uint16_t(F(f_).chainBits)};
  }
  // Keeps the order of the calls and drops the queries, so an attack started twice or a second
  // start would show up as an extra entry.
  std::vector<uint32_t> Starts() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) {
      if (std::count(std::begin(kStarts), std::end(kStarts), c.slot)) out.push_back(c.slot);
    }
    return out;
  }
  // Covers the latest Run only, because the record is cleared at the start of each one.
  std::vector<uint32_t> BoxQueries() const {
    std::vector<uint32_t> out;
    for (const SlotCall& c : slot_calls_) {
      if (c.slot >= 232 && c.slot <= 242) out.push_back(c.slot);
    }
    return out;
  }
  uint32_t BoxCount() { return GuestVectorCount(g(), kBoxLists[4], kBoxListRecordBytes[4]); }
  // The vector's last points just past the final record, so one record size is taken off. The list
  // must not be empty. The result is a copy and stays valid when the list grows.
  GrabBoxRecord LastBox() {
    const auto& v = g().ref<GuestVector>(kBoxLists[4]);
    return g().ref<GrabBoxRecord>(v.last - sizeof(GrabBoxRecord));
  }
  // The record the builder makes from these vectors, for comparison.
  GrabBoxRecord Expected(std::array<int16_t, 3> offset, std::array<int16_t, 3> size) {
    GuestAddr o = Alloc(6), s = Alloc(6), t = Alloc(6);
    for (int i = 0; i < 3; ++i) {
      g().ref<ShortTriple>(o).v[i] = offset[size_t(i)];
      g().ref<ShortTriple>(s).v[i] = size[size_t(i)];
      g().ref<ShortTriple>(t).v[i] = int16_t(i + 1);
    }
    // This appends a real record to the same list the choosers fill. A box under test must
    // therefore be copied with LastBox before this call, and any count to compare against must be
    // taken after it. The 7, 9 and (1, 2, 3) repeat the constructor's canned answers.
    RegisterFighterBoxList5(g(), f_, o, s, 7, 9, t);
    return LastBox();
  }
  // Compares raw bytes, so every field takes part without being named here, and so would any
  // padding.
  static bool Same(const GrabBoxRecord& a, const GrabBoxRecord& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
  }

  // Offsets are kept as unsigned words, so a negative expectation has to be cast, as in
  // uint32_t(-n).
  struct Effect {
    uint32_t owner, vx, vy, vz, parameter;
    bool operator==(const Effect&) const = default;
  };
  // The option selectors made since `before`: owner, offset and option set.
  std::vector<Effect> SelectorsSince(const std::vector<GuestAddr>& before) {
    std::vector<Effect> out;
    for (GuestAddr e : MadeOf(before, EffectC31::kVTable)) {
      const EffectC31& c = g().ref<EffectC31>(e);
      const BodyRecord& b = c.effect.object.body;
      // The owner is stored as a handle and is resolved to an address before comparing. The offset
      // is read from the body's velocity.
      out.push_back({HandleGet(g(), rex::AddrOf(e, &EffectC31::owner)), uint32_t(b.velocity[0]),
                     uint32_t(b.velocity[1]), uint32_t(b.velocity[2]), c.kind});
    }
    return out;
  }
  GuestAddr f_;
  uint32_t action_ = 0;
  std::set<uint32_t> no_;  // queries answering a zero low byte (the others 1)
};

using V = std::vector<uint32_t>;

TEST_F(ButtonChoiceTest, GroundAttacksFollowTheControlScheme) {
  no_ = {222, 221, 219};  // gesture, special and box rules closed
  struct Case {
    bool rule;
    uint32_t held, buttons;
    uint32_t result;
    V starts;
    uint16_t chain;
  };
  // Several buttons at once show the priority. Held 0x02 with 0x600 has both 0x200 and 0x400 down;
  // 0x200 wins and gives 105 with bit 0x0008. Without the option 0x400 starts nothing, and neither
  // does 0x0C, where both sideways bits are held.
  for (const Case& c :
       {// Rule option: down (any direction with 0x02) picks 104 .. 106 before 101 .. 103.
        Case{true, 0x06, 0x100, 1, {104}, 0x0002}, Case{true, 0x02, 0x600, 1, {105}, 0x0008},
        Case{true, 0x0A, 0x400, 1, {106}, 0x0020}, Case{true, 0x00, 0x700, 1, {101}, 0x0001},
        Case{true, 0x04, 0x200, 1, {102}, 0x0004}, Case{true, 0x0C, 0x400, 1, {103}, 0x0010},
        Case{true, 0x02, 0x2000, 0, {}, 0}, Case{true, 0x00, 0x000, 0, {}, 0},
        // Without it: the direction table, 0x100 before 0x200, no chain bits.
        Case{false, 0x00, 0x100, 1, {73}, 0}, Case{false, 0x00, 0x200, 1, {74}, 0},
        Case{false, 0x08, 0x100, 1, {75}, 0}, Case{false, 0x04, 0x200, 1, {76}, 0},
        Case{false, 0x02, 0x300, 1, {77}, 0}, Case{false, 0x02, 0x200, 1, {78}, 0},
        Case{false, 0x0E, 0x100, 1, {79}, 0}, Case{false, 0x03, 0x200, 1, {80}, 0},
        Case{false, 0x0C, 0x300, 0, {}, 0}, Case{false, 0x05, 0x300, 0, {}, 0},
        Case{false, 0x01, 0x100, 0, {}, 0}, Case{false, 0x00, 0x400, 0, {}, 0}}) {
    RuleOption(c.rule);
    EXPECT_EQ(Run(false, c.held, c.buttons), (Outcome{c.result, c.starts, c.chain}))
        << c.rule << " I " << c.held << " P " << c.buttons;
  }
  // The button word is +1172 ORed with +1772.
  RuleOption(false);
  EXPECT_EQ(Run(false, 0x00, 0, 0x200), (Outcome{1, {74}, 0}));
  // Some cases combine a sideways direction with 0x200, which would register a box if query 219
  // were open.
  EXPECT_EQ(BoxCount(), 0u);
}

// The whole grid, every direction nibble (with and without the bits above it) against every
// mix of the three attack buttons, as the two schemes' tables give it.
TEST_F(ButtonChoiceTest, GroundAttacksOverEveryDirectionAndButtonMix) {
  no_ = {222, 221, 219};
  // Without the rule option: {nibbles, slot for 0x100, slot for 0x200}; 0 is no action.
  struct Row {
    std::vector<uint32_t> nibbles;
    uint32_t first, second;
  };
  const Row plain[] = {
      {{0x00}, 73, 74},
      {{0x04, 0x08}, 75, 76},
      {{0x02}, 77, 78},
      {{0x03, 0x06, 0x07, 0x0A, 0x0B, 0x0E, 0x0F}, 79, 80},
      {{0x01, 0x05, 0x09, 0x0C, 0x0D}, 0, 0},
  };
  // With it: {down held, slots for 0x100, 0x200, 0x400}, and each slot's chain bit.
  const std::pair<bool, std::array<uint32_t, 3>> ruled[] = {{true, {104, 105, 106}},
                                                            {false, {101, 102, 103}}};
  // Each button owns two neighbouring bits, the lower without down and the higher with it: 0x200
  // gives 0x0004 for 102 and 0x0008 for 105.
  const std::map<uint32_t, uint16_t> chain = {{101, 0x0001}, {104, 0x0002}, {102, 0x0004},
                                              {105, 0x0008}, {103, 0x0010}, {106, 0x0020}};
  for (uint32_t d = 0; d < 16; ++d) {
    const Row* row = nullptr;
    for (const Row& r : plain) {
      // The search goes on after a match, so a nibble listed in two rows fails the test instead of
      // silently using the first.
      if (std::count(r.nibbles.begin(), r.nibbles.end(), d)) {
        ASSERT_EQ(row, nullptr) << "the rows cover each nibble once";
        row = &r;
      }
    }
    ASSERT_NE(row, nullptr) << d;
    const auto& scheme = ruled[(d & 0x02) ? 0 : 1].second;
    // The second value sets the bits above the direction nibble, which must not change the choice.
    for (uint32_t high : {0x0000u, 0xFFF0u}) {
      for (uint32_t p = 0; p < 8; ++p) {
        // The counter's three bits become 0x100, 0x200 and 0x400, so 6 stands for 0x600.
        const uint32_t buttons = p << 8;
        SCOPED_TRACE("I " + std::to_string(d | high) + " P " + std::to_string(buttons));
        RuleOption(false);
        // Bit 4 is left out because 0x400 has no attack in this scheme. For a mix of 6 the second
        // slot wins, and for 4 alone nothing starts.
        uint32_t slot = (p & 1) ? row->first : (p & 2) ? row->second : 0;
        EXPECT_EQ(Run(false, d | high, buttons),
                  (slot ? Outcome{1, {slot}, 0} : Outcome{0, {}, 0}));
        RuleOption(true);
        // Here the third button counts too, and the direction matters only through down: nibble
        // 0x01 starts nothing in the plain scheme but 101 to 103 in this one.
        slot = (p & 1) ? scheme[0] : (p & 2) ? scheme[1] : (p & 4) ? scheme[2] : 0;
        EXPECT_EQ(Run(false, d | high, buttons),
                  (slot ? Outcome{1, {slot}, chain.at(slot)} : Outcome{0, {}, 0}));
      }
    }
  }
  EXPECT_EQ(BoxCount(), 0u);
}

TEST_F(ButtonChoiceTest, EffectGestureAndSpecialRulesComeFirst) {
  Mode(0);
  RuleOption(true);
  PlaceInSlot(0, f_);
  F(f_).object.actor.slot = 2;
  State().slotEntries[2] = 1;
  F(f_).object.body.scaleY = 0x180;
  // Effect: mode 0, a fighter in slot 0, the slot's byte above 0 and button 0x2000.
  const std::vector<GuestAddr> before = Objects();
  // The word holds 0x2000 and the attack button 0x100 together, so 88 shows that the effect rule
  // beats the attack. When the rule is refused below, the same word falls through to 101.
  EXPECT_EQ(Run(false, 0, 0x2100), (Outcome{1, {88}, 0}));
  // The y offset follows the vertical scale: 0x180 << 14 is 0x600000, negated to point up.
  EXPECT_EQ(SelectorsSince(before), (std::vector<Effect>{{f_, 0, uint32_t(-(0x180 << 14)), 0, 0}}));
  // Each setup breaks one condition: the mode, the slot's byte, the fighter in slot 0, or the
  // fighter's own slot number. All four are restored at the top of the loop, since one left broken
  // would hide what the next case tests.
  for (auto setup : std::vector<std::function<void()>>{
           [this] { Mode(1); }, [this] { State().slotEntries[2] = 0; },
           [this] { HandleRelease(g(), GameStateSlotHandle(0), 0); },
           [this] { F(f_).object.actor.slot = 40; }}) {
    Mode(0);
    PlaceInSlot(0, f_);
    F(f_).object.actor.slot = 2;
    State().slotEntries[2] = 1;
    setup();
    EXPECT_EQ(Run(false, 0, 0x2100), (Outcome{1, {101}, 0x0001}));
  }
  // Leaving mode 0 keeps the effect rule closed for the rest of the test.
  Mode(1);
  // Gestures: member 2 faces right, member 3 left; the member is restarted first.
  struct Case {
    bool rule;
    int32_t count2, count3;
    uint32_t action;
    V starts;
    uint8_t facing;
  };
  // Members are numbered from one, so member 2 is sequences[1]. When both have a count, member 2
  // wins and faces 0. With no count, or in action 23, the attack 101 starts and the facing stays
  // as set.
  for (const Case& c : {Case{true, 1, 1, 0, {97}, 0}, Case{false, 0, 1, 0, {89}, 1},
                        Case{true, 0, 0, 0, {101}, 5}, Case{true, 1, 0, 23, {101}, 5}}) {
    RuleOption(c.rule);
    action_ = c.action;
    // Five is neither of the facings a gesture sets, so an untouched value can be told from a
    // written one.
    F(f_).object.body.facing = 5;
    F(f_).sequences[1].output.count = c.count2;
    F(f_).sequences[2].output.count = c.count3;
    F(f_).sequences[1].output.total = F(f_).sequences[2].output.total = 9;
    Run(false, 0, 0x100);
    EXPECT_EQ(Starts(), c.starts) << c.rule << " " << c.action;
    EXPECT_EQ(F(f_).object.body.facing, c.facing);
    if (c.starts[0] != 101) {
      EXPECT_EQ(F(f_).sequences[c.count2 > 0 ? 1 : 2].output.total, 0) << "restarted";
    }
  }
  // A count left over from the cases above would start a gesture before the special rule is
  // reached.
  F(f_).sequences[1].output.count = F(f_).sequences[2].output.count = 0;
  // Special: 0x4000 under the rule option, member 6's count without; not in action 24.
  action_ = 23;
  F(f_).sequences[1].output.count = 1;  // action 23 keeps the gesture closed
  RuleOption(true);
  F(f_).chord.output.count = 0;
  EXPECT_EQ(Run(false, 0, 0x4000), (Outcome{1, {90}, 0}));
  RuleOption(false);
  EXPECT_EQ(Run(false, 0, 0x4000), (Outcome{0, {}, 0}));
  F(f_).chord.output.count = 3;
  F(f_).chord.windowA.count = 3;
  // No button is pressed, so the count alone must start 90.
  EXPECT_EQ(Run(false, 0, 0), (Outcome{1, {90}, 0}));
  EXPECT_EQ(F(f_).chord.output.count, 0);
  EXPECT_EQ(F(f_).chord.windowA.count, 0) << "member 6 cleared";
  action_ = 24;
  // The gesture is closed by its count now, because action 24 doesn't have the blocking effect of
  // 23. Nothing starting then shows that the special rule itself is closed.
  F(f_).sequences[1].output.count = 0;
  F(f_).chord.output.count = 3;
  EXPECT_EQ(Run(false, 0, 0), (Outcome{0, {}, 0}));
}

TEST_F(ButtonChoiceTest, BoxesGoWithTheSidewaysAttacks) {
  no_ = {221, 222};
  // Rule option, no down, sideways, 0x200: the centred box, then 102 and its chain bit.
  RuleOption(true);
  EXPECT_EQ(Run(false, 0x04, 0x200), (Outcome{1, {102}, 0x0004}));
  // The order of the queries is part of the check, and it differs between the two kinds of box:
  // this one asks 238 first, the plain one 236.
  EXPECT_EQ(BoxQueries(), (V{238, 235, 236, 234, 239, 237, 232, 233, 242, 241, 240}));
  ASSERT_EQ(BoxCount(), 1u);
  GrabBoxRecord centred = LastBox();
  // The answered offset -20 and size 50 on y become -22 and 22, while x and z pass through
  // unchanged.
  EXPECT_TRUE(Same(centred, Expected({10, -22, 3}, {40, 22, 6})));
  // +268 positive, 0x100 only, a diagonal or the box query closed: no box, the attack still starts.
  size_t boxes = BoxCount();
  // Each run below changes one condition from the box case, and the timer is put back to 0 so that
  // it can't be what stops the later ones.
  F(f_).object.actor.trackedEndTimer = 1;
  EXPECT_EQ(Run(false, 0x04, 0x200), (Outcome{1, {102}, 0x0004}));
  F(f_).object.actor.trackedEndTimer = 0;
  EXPECT_EQ(Run(false, 0x08, 0x100), (Outcome{1, {101}, 0x0001}));
  EXPECT_EQ(Run(false, 0x05, 0x400), (Outcome{1, {103}, 0x0010}));
  no_.insert(219);
  EXPECT_EQ(Run(false, 0x08, 0x400), (Outcome{1, {103}, 0x0010}));
  EXPECT_EQ(BoxCount(), boxes);
  // Without the rule option: slot 76 and then the plain box.
  no_.erase(219);
  RuleOption(false);
  EXPECT_EQ(Run(false, 0x08, 0x200), (Outcome{1, {76}, 0}));
  EXPECT_EQ(BoxQueries(), (V{236, 235, 234, 239, 238, 237, 232, 233, 242, 241, 240}));
  GrabBoxRecord plain = LastBox();
  // The plain box takes the answered offset and size as they are.
  EXPECT_TRUE(Same(plain, Expected({10, -20, 3}, {40, 50, 6})));
  no_.insert(219);
  // Counted again because both the plain box and its comparison record have been added since.
  boxes = BoxCount();
  EXPECT_EQ(Run(false, 0x08, 0x200), (Outcome{1, {76}, 0}));
  EXPECT_EQ(BoxCount(), boxes);
}

TEST_F(ButtonChoiceTest, AirChoicesByScheme) {
  F(f_).object.body.familyWord = 0;
  struct Case {
    bool rule;
    int32_t y;
    int8_t blocker;
    int32_t count4, count5;
    uint32_t held, buttons;
    uint32_t result;
    V starts;
    uint16_t chain;
    uint8_t facing;
  };
  // The height gate sits at exactly -0x140000: one raw step lower, at -0x13FFFF, the ready members
  // are ignored and the attack 107 starts. A nonzero blocker closes the same gate, and so 0x600
  // falls to 108. Member 4 wins over member 5, facing 0 against 1. Without the option the gate
  // isn't used at all, and down picks 83 or 84 instead of 81 or 82.
  for (const Case& c : {
           Case{true, 0, 0, 0, 0, 0x1000, 0, 1, {69}, 0, 7},
           Case{true, -0x140000, 0, 1, 1, 0, 0x100, 1, {95}, 0, 0},
           Case{true, -0x140000, 0, 0, 1, 0, 0x100, 1, {95}, 0, 1},
           Case{true, -0x13FFFF, 0, 1, 1, 0, 0x100, 1, {107}, 0x0040, 7},
           Case{true, -0x140000, 1, 1, 1, 0, 0x600, 1, {108}, 0x0080, 7},
           Case{true, 0, 0, 0, 0, 0x02, 0x400, 1, {109}, 0x0100, 7},
           Case{true, 0, 0, 0, 0, 0x02, 0x000, 0, {}, 0, 7},
           Case{false, -0x200000, 0, 1, 1, 0x02, 0x100, 1, {83}, 0, 7},
           Case{false, 0, 0, 0, 0, 0x06, 0x200, 1, {84}, 0, 7},
           Case{false, 0, 0, 0, 0, 0x02, 0x400, 0, {}, 0, 7},
           Case{false, 0, 0, 0, 0, 0x01, 0x300, 1, {81}, 0, 7},
           Case{false, 0, 0, 0, 0, 0x00, 0x200, 1, {82}, 0, 7},
       }) {
    RuleOption(c.rule);
    F(f_).object.body.position[1] = c.y;
    // Seven is a facing that 95 doesn't set, so cases that expect 7 prove the facing was left
    // alone.
    F(f_).object.body.facing = 7;
    F(f_).countdown1864 = c.blocker;
    F(f_).sequences[3].output.count = c.count4;
    F(f_).sequences[4].output.count = c.count5;
    // A nonzero total lets the restart below be seen as a drop to 0.
    F(f_).sequences[3].output.total = F(f_).sequences[4].output.total = 9;
    EXPECT_EQ(Run(true, c.held, c.buttons), (Outcome{c.result, c.starts, c.chain}))
        << c.rule << " y " << c.y << " I " << c.held << " P " << c.buttons;
    EXPECT_EQ(F(f_).object.body.facing, c.facing);
    if (c.starts == V{95}) {
      EXPECT_EQ(F(f_).sequences[c.count4 > 0 ? 3 : 4].output.total, 0) << "restarted";
    }
  }
  // With this query refused, the held 0x1000 that gave 69 in the first case no longer decides, and
  // the attack button is used.
  no_ = {218};
  RuleOption(false);
  EXPECT_EQ(Run(true, 0x1000, 0x200), (Outcome{1, {82}, 0})) << "slot 218 closed";
}

}  // namespace
}  // namespace qf::test
