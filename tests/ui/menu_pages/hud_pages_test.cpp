/*
 * Drives the status page and the option page through their virtual input slot and their value
 * drawing, then checks the settings bytes, fighters, controllers, sounds and queued texts that
 * result. Fighters are placed first, because a page without its fighter ignores input: the status
 * page works on slot 0 and the option page on slot 1. Input sets the cursor and the pressed bits
 * before it makes the virtual call. Recorded sounds and text queues are cleared between steps, so
 * that a check sees the output of one call.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/text/string_routines.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/menu_pages/menu_pages_fixture.h"
#include "ui/menu_pages/hud_pages.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// Controller kind 1's constructor (the first row of the factory's kinds).
constexpr GuestAddr kKind1Constructor = ControllerKindRowOf(1).constructor;

class HudPagesTest : public MenuPagesTest {
 protected:
  HudPagesTest() {
    status_ = Junk(sizeof(HudStatusPage));
    HudStatusPage::Construct(g(), status_);
    option_ = Junk(sizeof(HudOptionPage));
    HudOptionPage::Construct(g(), option_);
    // Binds the constructor address to the real FighterController constructor, with the object
    // taken from r3, so that a controller made by the factory has a parameter the control row test
    // can read.
    Fake(kKind1Constructor, [](rex::Guest t) { FighterController::Construct(t, t.ctx.r3.u32); });
  }
  // Slot 17 on the row `row` with `pressed`; the answer is 1 whatever happens.
  void Input(GuestAddr page, int32_t row, uint32_t pressed) {
    W(page).selectedIndex = row;
    Press(page, pressed);
    EXPECT_EQ(rex::CallVirtual<uint32_t>(g(), page, Widget::kSlotHandleOtherInput), 1u);
  }
  // Follows the fighter's control link; 0 means that no controller is attached.
  GuestAddr Controller(GuestAddr f) { return HandleGet(g(), AddrOf(f, &GameObject::controlLink)); }
  // Gives a writable reference at a byte offset from the start of the settings, with no range
  // check.
  uint8_t& SettingsByte(uint32_t offset) { return *(g().host(GetSettings(g())) + offset); }

  GuestAddr status_ = 0, option_ = 0;
};

TEST_F(HudPagesTest, ChoiceRowsStepJumpAndClampWithASoundOnEachChange) {
  PlaceFighter(0, 3);
  PlaceFighter(1, 3);
  struct Case {
    bool option;
    int32_t row;
    bool ruled;
    uint32_t offset;
    uint8_t before;
    uint32_t pressed;
    uint8_t after;
  };
  // Some rows step and then clamp, others jump to an end. Status row 0 steps: 9 with left becomes
  // 8 and is pulled down to 2. Option row 2 jumps: 7 with left is 0 at once. With left and right
  // together right wins, so 1 becomes 2.
  const Case cases[] = {
      {false, 0, false, 107, 0, kLeft, 0},       {false, 0, false, 107, 2, kRight, 2},
      {false, 0, false, 107, 1, kStickRight, 2}, {false, 0, false, 107, 1, kLeft | kRight, 2},
      {false, 0, false, 107, 1, kStickLeft, 0},  {false, 0, false, 107, 1, kA, 1},
      {true, 1, false, 110, 0, kRight, 1},       {true, 1, false, 110, 1, kRight, 1},
      {true, 1, true, 111, 4, kRight, 5},        {true, 1, true, 111, 5, kRight, 5},
      {true, 2, false, 112, 0, kRight, 1},       {true, 2, false, 112, 7, kLeft, 0},
      {true, 3, false, 113, 9, kStickRight, 1},  {true, 3, false, 113, 0, kLeft, 0},
      {true, 4, false, 108, 2, kRight, 2},       {true, 4, false, 108, 1, kLeft, 0},
      {true, 0, false, 109, 0, kLeft, 0},        {true, 0, false, 109, 1, kRight, 2},
      {false, 0, false, 107, 9, kLeft, 2},  // a damaged value is pulled into range
  };
  for (const Case& c : cases) {
    // The flag picks the byte that option row 1 edits: 110 with a top of 1 when off, 111 with a
    // top of 5 when on.
    RuleFlag(c.ruled);
    // Fills the neighbouring bytes with a marker value, so that a write to the wrong setting shows
    // up below.
    for (uint32_t o = 107; o <= 113; ++o) SettingsByte(o) = 0x33;
    SettingsByte(c.offset) = c.before;
    ClearSounds();
    Input(c.option ? option_ : status_, c.row, c.pressed);
    EXPECT_EQ(SettingsByte(c.offset), c.after) << c.offset << " " << +c.before << " " << c.pressed;
    // The sound follows the change of value, not the press: right at the top value stays silent,
    // while pulling a damaged 9 to 2 sounds.
    EXPECT_EQ(Sounds().size(), c.after != c.before ? 1u : 0u) << c.offset << " " << +c.before;
    for (uint32_t o = 107; o <= 113; ++o) {
      if (o != c.offset) {
        EXPECT_EQ(SettingsByte(o), 0x33) << "byte " << o << " stays";
      }
    }
  }
}

TEST_F(HudPagesTest, ControlRowHandsTheSlotOneFighterToTheComputerAndBack) {
  struct Case {
    uint8_t kind;
    int16_t parameter;
  };
  // The expected parameter varies with the fighter's kind and is never the 7 in its record. Each
  // pass places a new fighter, so a controller from the pass before cannot satisfy the checks.
  for (const Case& c : {Case{0, 19}, Case{24, 19}, Case{5, 16}}) {
    GuestAddr f = PlaceFighter(1, c.kind);
    KindRecord(f).controllerWord = 0x0701;  // kind 1, parameter 7
    S().stanceOption = 2;
    Input(option_, 0, kRight);
    ASSERT_EQ(S().stanceOption, 3);
    GuestAddr controller = Controller(f);
    ASSERT_NE(controller, 0u) << +c.kind;
    EXPECT_EQ(g().ref<FighterController>(controller).parameter, c.parameter) << +c.kind;
    // The option already stands at its top of 3, so this press must not build a second controller.
    Input(option_, 0, kRight);
    EXPECT_EQ(Controller(f), controller) << "a press that changes nothing keeps it";
    Input(option_, 0, kLeft);
    EXPECT_EQ(S().stanceOption, 2);
    EXPECT_EQ(Controller(f), 0u) << "3 to 2 asks for kind 49: without a scene to make it, none";
  }
}

TEST_F(HudPagesTest, StatRowsTakeTheKindsBaseRaisedForKindSeven) {
  // What kind 7 adds to each of its six base stats: stat 0 with base 1 becomes 9, while kind 8
  // keeps 1.
  const uint8_t kDefaults[] = {8, 6, 4, 4, 6, 10};
  for (uint8_t kind : {7, 8}) {
    GuestAddr f = PlaceFighter(0, kind);
    KindRecord(f).baseStats[5] = int8_t(-2);  // 254 + 10 wraps to 8
    for (uint32_t k = 0; k < 6; ++k) {
      uint8_t base = k == 5 ? uint8_t(254) : uint8_t(k + 1);
      uint8_t want = kind == 7 ? uint8_t(base + kDefaults[k]) : base;
      EXPECT_EQ(FighterStatBase(g(), f, k), want) << +kind << " " << k;
      if (want >= 32) continue;  // a base above the editor's top (kind 8's wrapped stat 5)
      // The lower bound handed to the stat editor: a step left from the base stays there.
      Object(f).actor.stats[k] = want;
      Input(status_, int32_t(2 + k), kLeft);
      EXPECT_EQ(Object(f).actor.stats[k], want);
      // One point above the base the same press does step down, which shows that the bound is
      // exactly the base and that the row is live.
      Object(f).actor.stats[k] = uint8_t(want + 1);
      Input(status_, int32_t(2 + k), kLeft);
      EXPECT_EQ(Object(f).actor.stats[k], want) << +kind << " " << k;
    }
  }
  // The level row steps the level; the option page edits slot 1's fighter from row 5.
  GuestAddr f1 = PlaceFighter(1, 2);
  Object(f1).actor.level = 10;
  // On the option page the level is row 5 and stat 0 is row 6, where the status page has them on
  // rows 1 and 2.
  Input(option_, 5, kRight);
  EXPECT_EQ(Object(f1).actor.level, 11);
  Object(f1).actor.stats[0] = 20;
  Input(option_, 6, kRight);
  EXPECT_EQ(Object(f1).actor.stats[0], 21);
}

TEST_F(HudPagesTest, WithoutTheFighterOrOutsideTheRowsNothingHappens) {
  // Both options start at 1, from where a right press would move them if the fighters were
  // present.
  S().costOptionSlot0 = 1;
  S().stanceOption = 1;
  ClearSounds();
  Input(status_, 0, kRight);
  Input(option_, 0, kRight);
  EXPECT_EQ(S().costOptionSlot0, 1);
  EXPECT_EQ(S().stanceOption, 1);
  PlaceFighter(0, 2);
  // The status page's rows run from 0 to 7, so 8 and -1 lie just outside either end.
  Input(status_, 8, kRight);
  Input(status_, -1, kRight);
  EXPECT_TRUE(Sounds().empty());
  GuestAddr row = Alloc(8), colour = Alloc(16);
  W(option_).primaryText.shadow = 0;
  W(option_).secondaryText.shadow = 0;
  HudOptionPage::DrawEntryValue(g(), option_, row, colour, 0);
  EXPECT_TRUE(QueuedOn(AddrOf(option_, &Widget::primaryText)).empty()) << "no slot-1 fighter";
}

TEST_F(HudPagesTest, ValueColumnsShowTheChoiceTextsTheLevelAndTheStatPairs) {
  PlantMap(0, 25, 3);
  PlantMap(0, 20, 4);
  image().WideString(kGroupedNumberFormat, u"%d");
  GuestAddr f = PlaceFighter(0, 2);
  Object(f).actor.level = 42;
  Object(f).actor.stats[1] = 9;
  W(status_).primaryText.shadow = 0;
  W(status_).secondaryText.shadow = 0;
  GuestAddr row = Alloc(8), colour = Alloc(16);
  GuestAddr primary = AddrOf(status_, &Widget::primaryText);
  GuestAddr secondary = AddrOf(status_, &Widget::secondaryText);
  // Returns the queued texts and empties the queue, so the next draw is judged on its own output.
  auto texts = [&](GuestAddr object) {
    std::vector<std::u16string> out;
    for (const Queued& q : QueuedOn(object)) out.push_back(q.text);
    ClearQueue(object);
    return out;
  };
  // Choice 1 lies between the ends 0 and 2, so both markers are drawn beside the text.
  S().costOptionSlot0 = 1;
  HudStatusPage::DrawEntryValue(g(), status_, row, colour, 0);
  std::vector<std::u16string> drawn = texts(primary);
  ASSERT_EQ(drawn.size(), 3u) << "the text and both markers";
  EXPECT_EQ(drawn[0], Named(0, 25, 1));
  S().costOptionSlot0 = 7;  // outside the map: an empty text, the left marker only
  HudStatusPage::DrawEntryValue(g(), status_, row, colour, 0);
  drawn = texts(primary);
  ASSERT_EQ(drawn.size(), 2u);
  EXPECT_EQ(drawn[0], u"");
  HudStatusPage::DrawEntryValue(g(), status_, row, colour, 1);
  EXPECT_EQ(texts(secondary), std::vector<std::u16string>{u"42"});
  // Throws away what the level row left on the primary text, which would otherwise still be queued
  // at the later checks.
  texts(primary);
  // Row 3 is stat 1: the placed fighter's base is 2 and its stat 9, so the gain is 9 - 2 = 7.
  HudStatusPage::DrawEntryValue(g(), status_, row, colour, 3);
  EXPECT_EQ(texts(secondary), (std::vector<std::u16string>{u"2", u"7"})) << "base 2, gain 7";
  texts(primary);
  HudStatusPage::DrawEntryValue(g(), status_, row, colour, 8);
  EXPECT_TRUE(texts(primary).empty());
  EXPECT_TRUE(texts(secondary).empty());
}

}  // namespace
}  // namespace qf::test
