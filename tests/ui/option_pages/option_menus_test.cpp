/*
 * These tests press buttons for one frame and check both the edited byte and the sounds requested.
 * The two settings menus are driven through their virtual input routine and write straight into
 * the shared settings, while the level and stat editors are called directly, with a page widget
 * supplying the input and a fighter receiving the change. A sound accompanies a changed value and
 * is absent when a value stays at its limit; the restore row is the exception, as it sounds on
 * every accept.
 */
#include <vector>

#include <gtest/gtest.h>

#include "core/records/game_state.h"
#include "core/records/settings.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/option_pages/option_pages_fixture.h"
#include "ui/option_pages/fighter_editors.h"
#include "ui/option_pages/option_menus.h"
#include "world/objects/game_object.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

constexpr uint32_t kLeft = 0x04, kRight = 0x08, kStickLeft = 0x40, kA = 0x1000;
constexpr uint32_t kLB = 0x10000, kRB = 0x20000;

class OptionMenusTest : public OptionPagesTest {
 protected:
  OptionMenusTest() {
    options_ = NewObject(sizeof(GameOptionsMenu), GameOptionsMenu::kSlots);
    levels_ = NewObject(sizeof(LevelSettingsMenu), LevelSettingsMenu::kSlots);
  }
  Settings& S() { return SettingsView(g()); }
  // One frame of the menu's HandleOtherInput on a row; answers the sounds it requested.
  std::vector<uint32_t> Input(GuestAddr menu, int32_t row, uint32_t pressed) {
    W(menu).selectedIndex = row;
    Press(menu, pressed);
    // Cleared just before the call, so the answer holds this frame's sounds and none from an
    // earlier step.
    ClearSounds();
    rex::CallVirtual<void>(g(), menu, Widget::kSlotHandleOtherInput);
    return Sounds();
  }

  GuestAddr options_ = 0, levels_ = 0;
};

// Values stop at their ends without wrapping: row 0 at 0 and 1, row 2 at 0 and 2, row 3 at 0 and
// 4. Left and right together count as right. An out-of-range 7 on row 3 becomes 4 in either
// direction, and that counts as a change, so it sounds.
TEST_F(OptionMenusTest, GameOptions) {
  const std::vector<uint32_t> sound = {0}, none = {};
  struct Case {
    int32_t row;
    uint8_t before;
    uint32_t pressed;
    uint8_t after;
    bool sounds;
  };
  const Case cases[] = {
      {0, 1, kRight, 1, false}, {0, 1, kStickLeft, 0, true}, {0, 0, kLeft | kRight, 1, true},
      {1, 0, kLeft, 0, false},  {1, 0, kRight, 1, true},     {2, 2, kRight, 2, false},
      {2, 2, kLeft, 1, true},   {2, 0, kLeft, 0, false},     {3, 4, kRight, 4, false},
      {3, 0, kLeft, 0, false},  {3, 2, kRight, 3, true},     {3, 7, kRight, 4, true},
      {3, 7, kLeft, 4, true},  // out of range: brought back in
      {4, 1, kRight, 1, false}, {0, 0, kA, 0, false},
  };
  uint8_t* bytes[] = {&S().optionSwitchA, &S().optionSwitchB, &S().scaleOption,
                      reinterpret_cast<uint8_t*>(&S().pictureOption)};
  for (const Case& c : cases) {
    // Row 4 has no byte in the list, so its case watches the first switch to show that it is left
    // alone.
    uint8_t* byte = bytes[c.row < 4 ? c.row : 0];
    *byte = c.before;
    // The unary plus makes the byte print as a number instead of a character in a failure message.
    EXPECT_EQ(Input(options_, c.row, c.pressed), c.sounds ? sound : none)
        << c.row << " " << +c.before;
    EXPECT_EQ(*byte, c.after) << c.row << " " << +c.before;
  }
}

// Rows 0 to 2 edit the level of the same index, from 0 to 5. The steps build on each other: level
// 1 is left at 1 and level 0 at 5 for the restore row.
TEST_F(OptionMenusTest, LevelSettings) {
  S().soundLevels[1] = 0;
  EXPECT_TRUE(Input(levels_, 1, kLeft).empty());
  EXPECT_EQ(Input(levels_, 1, kRight), (std::vector<uint32_t>{0}));
  EXPECT_EQ(S().soundLevels[1], 1);
  S().soundLevels[2] = 5;
  EXPECT_TRUE(Input(levels_, 2, kRight).empty());
  // Right wins at the upper end, so nothing happens; had left counted, the level would have
  // dropped to 4 with a sound.
  EXPECT_EQ(Input(levels_, 2, kLeft | kRight), std::vector<uint32_t>{});
  S().soundLevels[0] = 9;  // a saved value out of range
  EXPECT_EQ(Input(levels_, 0, kLeft), (std::vector<uint32_t>{0}));
  EXPECT_EQ(S().soundLevels[0], 5);
  // The restore row: accept restores all three, even at 5; right does nothing.
  EXPECT_TRUE(Input(levels_, 3, kRight).empty());
  EXPECT_EQ(S().soundLevels[1], 1);
  EXPECT_EQ(Input(levels_, 3, kA), (std::vector<uint32_t>{69}));
  EXPECT_EQ(S().soundLevels[0], 5);
  EXPECT_EQ(S().soundLevels[1], 5);
  EXPECT_EQ(Input(levels_, 3, kA), (std::vector<uint32_t>{69}));
  EXPECT_TRUE(Input(levels_, 4, kLeft).empty());
}

// A fighter with stat 1 = 4 and stat 3 = 6, edited from a page widget.
class FighterEditorsTest : public OptionPagesTest {
 protected:
  FighterEditorsTest() {
    page_ = NewObject(sizeof(Widget));
    fighter_ = Alloc(2048);
    Actor().stats[1] = 4;
    Actor().stats[3] = 6;
  }
  ActorRecord& Actor() { return g().ref<GameObject>(fighter_).actor; }
  void Level(uint32_t pressed) {
    Press(page_, pressed);
    EditFighterLevel(g(), page_, fighter_);
  }
  // Edits stat 2, passed as the address of its byte. Stats 1 and 3 stay as the constructor set
  // them, since the gauges are derived from those.
  void Stat(uint32_t pressed, uint8_t base) {
    Press(page_, pressed);
    EditFighterStatByte(g(), page_,
                        AddrOf(AddrOf(fighter_, &GameObject::actor), &ActorRecord::stats) + 2, base,
                        fighter_);
  }
  GuestAddr page_ = 0, fighter_ = 0;
};

// The shoulder buttons jump between 0, 100 and 200, to the next of these in their direction. Right
// and RB in one frame act in that order: 99 steps to 100, then jumps to 200, with a single sound
// for both moves.
TEST_F(FighterEditorsTest, Level) {
  struct Case {
    uint8_t before;
    uint32_t pressed;
    uint8_t after;
  };
  const Case cases[] = {
      {200, kRight, 200}, {0, kLeft, 0},           {100, kRB, 200}, {100, kLB, 0},  {150, kRB, 200},
      {150, kLB, 100},    {99, kRight | kRB, 200}, {101, kLB, 100}, {5, kRight, 6}, {5, 0, 5},
  };
  for (const Case& c : cases) {
    Actor().level = c.before;
    // No derived gauge can be -1, as even level 0 gives (0 + 8) x 10 = 80, so a surviving -1
    // proves the gauges were not recalculated.
    Actor().gaugeA = -1;
    ClearSounds();
    Level(c.pressed);
    EXPECT_EQ(Actor().level, c.after) << +c.before << " " << c.pressed;
    bool changed = c.after != c.before;
    EXPECT_EQ(Sounds().size(), changed ? 1u : 0u) << +c.before;
    if (changed) {
      // The gauges are derived afresh and refilled: A = (level + 2 x stat 1) x 10.
      EXPECT_EQ(Actor().gaugeA, (c.after + 8) * 10) << +c.before;
      EXPECT_EQ(Actor().gaugeAMax, (c.after + 8) * 10) << +c.before;
      // Gauge B uses stat 3 in the same way, 2 x 6 = 12: level 6 gives 140 for A and 180 for B.
      EXPECT_EQ(Actor().gaugeBMax, (c.after + 12) * 10) << +c.before;
    } else {
      EXPECT_EQ(Actor().gaugeA, -1) << "no gauge is touched";
    }
  }
  // Input disabled: nothing.
  W(page_).inputEnabled = 0;
  // The same press took level 5 to 6 in the table above, so only the disabled input can hold it
  // back here.
  Actor().level = 5;
  Level(kRight);
  EXPECT_EQ(Actor().level, 5);
}

// With base 10 the top is 32 and the middle 21, or 42 and 26 under the rule, so the top lies 22 or
// 32 above the base and the middle halfway. From 15, RB therefore lands on 21 or 26. A value above
// the top is brought back to it: 40 with left gives 32.
TEST_F(FighterEditorsTest, StatByteBetweenBaseMiddleAndTop) {
  struct Case {
    bool rule;
    uint8_t before;
    uint32_t pressed;
    uint8_t after;
  };
  const Case cases[] = {
      {false, 15, kRB, 21},    {false, 21, kRB, 32},   {false, 32, kLB, 21},   {false, 21, kLB, 10},
      {false, 32, kRight, 32}, {false, 10, kLeft, 10}, {false, 40, kLeft, 32}, {true, 15, kRB, 26},
      {true, 26, kRB, 42},     {true, 41, kRight, 42}, {true, 42, kLB, 26},
  };
  for (const Case& c : cases) {
    // This profile flag selects the higher top and middle, and it is set anew for each case so
    // that none inherits it.
    GameStateView(g()).profile.flags = c.rule ? ProfileRecord::kCollidable : 0;
    Actor().stats[2] = c.before;
    ClearSounds();
    Stat(c.pressed, 10);
    EXPECT_EQ(Actor().stats[2], c.after) << c.rule << " " << +c.before << " " << c.pressed;
    EXPECT_EQ(Sounds().size(), c.after != c.before ? 1u : 0u) << +c.before;
  }
}

}  // namespace
}  // namespace qf::test
