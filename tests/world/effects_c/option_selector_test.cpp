/*
 * Runs the option menu EffectC31 against a faked fighter. The fixture first plants the option sets
 * and the owner's function table, because creating a menu already reads them. A test then makes a
 * menu, writes the owner's input word and calls UpdateMenu once per frame. The menu's state, pulse
 * phase and cursor are read from fields of its own body, while its answer is read from the owner's
 * reactionCode and actionTimer. One last test goes through the registry instead, where the input
 * lock counts down and a finished menu is reaped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/sound/sound_globals.h"
#include "core/sprites/sprite_object.h"
#include "platform/guest_addresses.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/option_selector.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {

// Next, previous and confirm each answer to a second bit too; the tests press those as 0x08, 0x01
// and 0x2000.
constexpr uint32_t kNext = 0x02, kPrevious = 0x04, kConfirm = 0x0100, kCancel = 0x1000;
// The voice ids the menu plays.
constexpr int32_t kMove = 0, kConfirmed = 338, kRefused = 339, kCancelled = 334;

// The answers of the faked owner are members, so a test can change them between two updates of the
// same menu.
class OptionSelectorTest : public EffectTest {
 protected:
  OptionSelectorTest() {
    HearSoundEffects();
    // Each id gets its own non-zero word in the cue table: 338 becomes 0x00010152, and id 0 is
    // still told apart from an empty entry by the high half.
    for (int32_t id : {kMove, kConfirmed, kRefused, kCancelled}) {
      image().U32(kVoiceCueNames + 4 * uint32_t(id), 0x00010000 + uint32_t(id));
    }
    // The owners' table: slot 7 answers action_, slot 231 usable_, every other slot 0.
    owner_table_ = Alloc(4 * (Fighter::kSlot231 + 1));
    GuestAddr other = NextFakeAddress(), action = NextFakeAddress(), usable = NextFakeAddress();
    FakeReturning(other, 0);
    // The lambda captures this and reads action_ when it is called, so a change made after the
    // menu exists takes effect at the next update.
    Fake(action, [this](Guest g) { g.ctx.r3.u64 = action_; });
    Fake(usable, [this](Guest g) { g.ctx.r3.u64 = usable_; });
    // The bound is inclusive because slot 231 itself must be filled, which is why the table was
    // allocated with one word more than the slot number.
    for (uint32_t slot = 0; slot <= Fighter::kSlot231; ++slot) {
      g().set_u32(owner_table_ + 4 * slot, slot == GameObject::kSlotCurrentAction ? action
                                           : slot == Fighter::kSlot231            ? usable
                                                                                  : other);
    }
    // Every set has three entries {value, animation, page, option id} = {10 k, 20 + k, k, k}.
    entries_ = Alloc(3 * sizeof(EffectC31::Entry));
    for (int16_t k = 0; k < 3; ++k) {
      auto& e = g().ref<EffectC31::Entry>(entries_ + sizeof(EffectC31::Entry) * uint32_t(k));
      // The values are -5, 5 and 15. The first is negative, so an entry read as unsigned would
      // show up as a wrong digit.
      e.value = int16_t(10 * k - 5);
      e.animation = int16_t(20 + k);
      e.page = k;
      e.action = k;
    }
    // A set record is eight bytes, the entries' address followed by their count. The six sets
    // share one array, so tests that differ in set number differ in nothing else.
    for (uint32_t s = 0; s < 6; ++s) {
      image().U32(EffectC31::kOptionSets + 8 * s, entries_);
      image().U32(EffectC31::kOptionSets + 8 * s + 4, 3);
    }
  }

  // A fighter at (100.0, 50.0, 3.0) with extent 300, layer 7 and gauge B to pay with.
  GuestAddr Owner() {
    GuestAddr f = NewOwner(0);
    // Replaces the table NewOwner gave the fighter, so that virtual calls on the owner reach the
    // fakes above.
    g().set_u32(f, owner_table_);
    GameObject& o = Obj(f);
    o.body.position[0] = 100 * kUnit;
    o.body.position[1] = 50 * kUnit;
    o.body.position[2] = 3 * kUnit;
    o.body.scale = 300;
    o.body.drawLayer = 7;
    o.actor.gaugeB = 100;
    // Starts from 0 so that any other value found later must be the menu's result: 53, 54 or 255
    // in these tests.
    o.actor.reactionCode = 0;
    return f;
  }
  // A menu of set `set` over `owner`, its input lock already released.
  GuestAddr Menu(GuestAddr owner, uint32_t set = 3) {
    // The offset is (2.0, -1.0, 0). The default set 3 is above 0, so a confirm gives 54 and asks
    // whether the option is usable.
    GuestAddr e = CreateEffectC31(g(), owner, 2 * kUnit, -kUnit, 0, set);
    // EXPECT is used because a fatal gtest assertion can stand only in a function that returns
    // void.
    EXPECT_NE(e, 0u);
    // The constructor leaves the count at 1, which holds input back. UpdateMenu does not count it
    // down, so tests that call it directly must clear it here.
    C(e).timer.count = 0;
    return e;
  }
  // Updates until the menu is open.
  void Open(GuestAddr e) {
    // The scale grows by 16 per update, so the 16th reaches 256 and switches the state to 1. Input
    // must be released meanwhile, since a cancel already works during opening.
    for (int i = 0; i < 16; ++i) EffectC31::UpdateMenu(g(), e);
    // A failed ASSERT leaves this helper alone; the calling test would carry on with a menu that
    // is not open.
    ASSERT_EQ(State(e), 1);
  }
  // Overwrites the whole word, so bits pressed before are dropped. Pressing 0 lets go of
  // everything.
  void Press(GuestAddr owner, uint32_t bits) {
    g().set_u32(Fighter::InputWord2Address(g(), owner), bits);
  }
  EffectC31& C(GuestAddr e) { return g().ref<EffectC31>(e); }
  // The state is 0 while opening, 1 when open and 2 while closing.
  int32_t State(GuestAddr e) { return Body(e).acceleration[2]; }
  // The pulse phase starts at 0 and advances by 32 with each open update, beginning with the one
  // that reaches full size.
  int16_t Phase(GuestAddr e) { return Body(e).halves74[1]; }
  // The selected index. On a confirm it is copied into the same field of the owner's body.
  int16_t Cursor(GuestAddr e) { return Body(e).actionTimer; }

  GuestAddr owner_table_ = 0, entries_ = 0;
  uint32_t action_ = 0, usable_ = 1;
};

TEST_F(OptionSelectorTest, TheConstructorBuildsTheMenuOnJunkAndTheCreatorPlacesItsOffset) {
  GuestAddr owner = Owner();
  GuestAddr o = crt::OperatorNew(g(), sizeof(EffectC31));
  // Filling the block with 0xCD means a zero found afterwards was written by the constructor and
  // did not just happen to be there.
  std::memset(g().host(o), 0xCD, sizeof(EffectC31));
  EXPECT_EQ(EffectC31::Construct(g(), o, owner, 4), o);
  const EffectC31& c = C(o);
  EXPECT_EQ(c.effect.object.base.vtable.get(), 0x8200FCA0u);
  EXPECT_EQ(HandleGet(g(), o + 388), owner);
  EXPECT_EQ(c.kind, 4u);
  EXPECT_EQ(c.kindRecord, 0x8200E830u) << "set s at 0x8200E810 + 8 s";
  EXPECT_EQ(c.display.digit, -5) << "the first entry's value";
  EXPECT_EQ(Body(o).scale, 300);
  // The owner's layer 7 plus 4.
  EXPECT_EQ(Body(o).drawLayer, 11);
  EXPECT_EQ(Body(o).scaleFactorX, 0);
  EXPECT_EQ(Body(o).scaleFactorY, 0);
  EXPECT_EQ(State(o), 0);
  EXPECT_EQ(Cursor(o), 0);
  EXPECT_EQ(c.timer.table, addr::kDefaultCallbackTable);
  // One step is left on the input lock from the start, so a new menu does not react at once to a
  // button still held.
  EXPECT_EQ(c.timer.count, 1);
  EXPECT_EQ(c.timer.total, 1);
  EXPECT_EQ(c.timer.floor, 0);
  EXPECT_EQ(c.unavailable, 0);
  for (const SpriteObjectA& s : c.sprites) EXPECT_EQ(s.base.vtable, c.sprites[0].base.vtable);

  GuestAddr e = CreateEffectC31(g(), owner, 2 * kUnit, -kUnit, 5, 2);
  ASSERT_NE(e, 0u);
  // The creator stores the offset in the velocity fields. UpdateMenu adds it to the owner's
  // position, so it is not used as motion here.
  EXPECT_EQ(Body(e).velocity[0], 2 * kUnit);
  EXPECT_EQ(Body(e).velocity[1], -kUnit);
  EXPECT_EQ(Body(e).velocity[2], 5);
  EXPECT_EQ(C(e).kindRecord, 0x8200E820u);
}

TEST_F(OptionSelectorTest, NoOwnerOrNoMemoryMakesNoMenu) {
  // Taken before Owner() runs, so that the blocks of the fighter do not disturb the comparison.
  uint32_t before = heap().live_blocks();
  EXPECT_EQ(CreateEffectC31(g(), 0, 0, 0, 0, 1), 0u);
  EXPECT_EQ(heap().live_blocks(), before) << "nothing allocated for owner 0";
  GuestAddr owner = Owner();
  // The owner is made first, leaving the menu's own creation to meet the failing heap.
  heap().FailAll(true);
  EXPECT_EQ(CreateEffectC31(g(), owner, 0, 0, 0, 1), 0u);
  heap().FailAll(false);
}

TEST_F(OptionSelectorTest, SetsAboveFiveUseTheRecordOfSetOne) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner, 7);
  // The number is kept as given although the record is that of set 1, at 0x8200E810 + 8. The
  // confirm then goes by the number: 7 is above 0, hence 54.
  EXPECT_EQ(C(e).kind, 7u);
  EXPECT_EQ(C(e).kindRecord, 0x8200E818u);
  Open(e);
  Press(owner, kConfirm);
  EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(Obj(owner).actor.reactionCode, 54) << "set 7 is above 0";
}

TEST_F(OptionSelectorTest, ItOpensIn16FramesAndTheFrameReaching256AlreadyPulses) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner);
  for (int n = 1; n <= 15; ++n) {
    EffectC31::UpdateMenu(g(), e);
    ASSERT_EQ(Body(e).scaleFactorX, 16 * n);
    ASSERT_EQ(Body(e).scaleFactorY, 16 * n);
    // The scale is computed before the factor grows. At n = 2 the factor is already 32 but the
    // scale still uses 16: 300 * 16 / 256 = 18.
    EXPECT_EQ(Body(e).scaleX, (300 * 16 * (n - 1)) / 256) << "the scales lag one frame";
  }
  EXPECT_EQ(State(e), 0);
  EXPECT_EQ(Phase(e), 0);
  EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(State(e), 1);
  EXPECT_EQ(Phase(e), 32);
  // S(0) = S(512) = 0: the first pulse leaves both at 256.
  EXPECT_EQ(Body(e).scaleFactorX, 256);
  EXPECT_EQ(Body(e).scaleFactorY, 256);
  // S(32) = 3196 and S(32 - 512) = -3196: each quotient rounds towards zero.
  EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(Body(e).scaleFactorX, 259);
  // The pulse moves the axes in opposite directions, 256 + 3 and 256 - 3. Rounding down would have
  // given 252 here.
  EXPECT_EQ(Body(e).scaleFactorY, 253);
  EXPECT_EQ(Phase(e), 64);
  // It floats 40.0 above its owner plus the offset.
  EXPECT_EQ(Body(e).position[0], 102 * kUnit);
  // 50 - 1 - 40 = 9: a smaller y is higher up.
  EXPECT_EQ(Body(e).position[1], 9 * kUnit);
  EXPECT_EQ(Body(e).position[2], 3 * kUnit);
}

TEST_F(OptionSelectorTest, ReactionActionsCloseTheMenuFromAnyState) {
  struct Case {
    uint32_t action;
    bool closes;
  };
  // Actions 96 to 159 close the menu, both ends included; 95 and 160 sit just outside.
  for (Case c : {Case{95, false}, Case{96, true}, Case{130, true}, Case{159, true},
                 Case{160, false}, Case{400, false}}) {
    for (bool open : {false, true}) {
      GuestAddr owner = Owner();
      GuestAddr e = Menu(owner);
      if (open) Open(e);
      // Set after Open, since the updates that open the menu would otherwise close it.
      action_ = c.action;
      int32_t scale = Body(e).scaleFactorX;
      EffectC31::UpdateMenu(g(), e);
      action_ = 0;
      EXPECT_EQ(State(e), c.closes ? 2 : open ? 1 : 0) << c.action << " " << open;
      if (c.closes) {
        // The update that notices the action already shrinks the menu: an open one goes from 256
        // to 240, one not yet updated from 0 to -16.
        EXPECT_EQ(Body(e).scaleFactorX, scale - 16);
      }
      EXPECT_EQ(Obj(owner).actor.reactionCode, 0) << "closing this way writes no result";
    }
  }
}

TEST_F(OptionSelectorTest, ClosingShrinksToZeroAndEnds) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner);
  for (int i = 0; i < 3; ++i) EffectC31::UpdateMenu(g(), e);  // 48
  Press(owner, kCancel);
  EffectC31::UpdateMenu(g(), e);  // 64, then the cancel
  EXPECT_EQ(State(e), 2);
  Press(owner, 0);
  // A cancel only switches the state, so the first pass still finds 64. Four shrinking updates
  // follow, and the one that reaches 0 sets finished.
  for (int left : {64, 48, 32, 16}) {
    ASSERT_EQ(Obj(e).finished, 0);
    EXPECT_EQ(Body(e).scaleFactorX, left);
    EffectC31::UpdateMenu(g(), e);
  }
  EXPECT_EQ(Body(e).scaleFactorX, 0);
  EXPECT_EQ(Obj(e).finished, 1);
}

TEST_F(OptionSelectorTest, TheCursorMovesWithinTheSetAndPressesAtTheEndsAreSilent) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner);
  Open(e);
  struct Step {
    uint32_t bits;
    int16_t cursor;
    bool sound;
  };
  // Starting from 0: previous is blocked, two nexts reach 2, a third is blocked, previous returns
  // to 1. Pressing both makes two moves that cancel out, each with its sound.
  for (Step s : {Step{kPrevious, 0, false}, Step{kNext, 1, true}, Step{0x08, 2, true},
                 Step{kNext, 2, false}, Step{0x01, 1, true}, Step{kNext | kPrevious, 1, true}}) {
    // The list of sounds keeps growing over the test, so a step is judged by the difference.
    size_t heard = Played().size();
    Press(owner, s.bits);
    EffectC31::UpdateMenu(g(), e);
    EXPECT_EQ(Cursor(e), s.cursor) << s.bits;
    EXPECT_EQ(Played().size() - heard, s.bits == (kNext | kPrevious) ? 2u
                                       : s.sound                     ? 1u
                                                                     : 0u)
        << s.bits;
    // The selected entry shows: its value in the display, its animation on sprite 1.
    EXPECT_EQ(C(e).display.digit, 10 * s.cursor - 5);
    EXPECT_EQ(C(e).sprites[1].base.animation, 20 + s.cursor);
    EXPECT_EQ(State(e), 1);
  }
  EXPECT_EQ(Obj(owner).actor.reactionCode, 0);
}

TEST_F(OptionSelectorTest, ConfirmWritesTheCursorAndTheResultWithTheSoundOfTheSet) {
  struct Case {
    uint32_t set;
    uint32_t usable;
    uint8_t result;
    int32_t sound;
  };
  // Set 0 gives 53 with the normal sound even when slot 231 answers 0. Above set 0 that answer
  // changes just the sound: the result is 54 and the menu closes either way.
  for (Case c : {Case{0, 0, 53, kConfirmed}, Case{0, 1, 53, kConfirmed}, Case{3, 0, 54, kRefused},
                 Case{3, 1, 54, kConfirmed}}) {
    GuestAddr owner = Owner();
    GuestAddr e = Menu(owner, c.set);
    usable_ = c.usable;
    Open(e);
    Press(owner, kNext);
    EffectC31::UpdateMenu(g(), e);
    size_t heard = Played().size();
    // Replaces the next bit, otherwise the cursor would move on to 2 before the confirm copied it.
    Press(owner, 0x2000);
    EffectC31::UpdateMenu(g(), e);
    EXPECT_EQ(Obj(owner).actor.reactionCode, c.result) << c.set << " " << c.usable;
    EXPECT_EQ(Obj(owner).body.actionTimer, 1);
    EXPECT_EQ(State(e), 2);
    ASSERT_EQ(Played().size(), heard + 1);
    EXPECT_EQ(Played().back().id, c.sound) << c.set << " " << c.usable;
    usable_ = 1;
  }
}

TEST_F(OptionSelectorTest, ConfirmAndCancelTogetherLeaveTheCancel) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner, 2);
  Open(e);
  Press(owner, kNext);
  EffectC31::UpdateMenu(g(), e);
  Press(owner, kConfirm | kCancel);
  EffectC31::UpdateMenu(g(), e);
  // The confirm is handled first and the cancel after it, so 255 overwrites the 54. Swapping the
  // two would change the result the owner sees.
  EXPECT_EQ(Obj(owner).actor.reactionCode, 255);
  EXPECT_EQ(Obj(owner).body.actionTimer, 1) << "the confirm still wrote the cursor";
  EXPECT_EQ(PlayedIds(), (std::vector<int32_t>{kMove, kConfirmed, kCancelled}));
  EXPECT_EQ(State(e), 2);
}

TEST_F(OptionSelectorTest, TheInputLockHoldsInputButTheMenuOpensAndFollows) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner);
  // Puts back the lock that Menu released. Repeated UpdateMenu calls leave it at 1, so it holds
  // until the test clears it.
  C(e).timer.count = 1;
  Press(owner, kNext | kConfirm);
  // Sixteen updates open the menu and one more runs with it open, so the lock is tested in both
  // states.
  for (int i = 0; i < 17; ++i) EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(State(e), 1);
  EXPECT_EQ(Cursor(e), 0);
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(Obj(owner).actor.reactionCode, 0);
  Obj(owner).body.position[0] = 0;
  EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(Body(e).position[0], 2 * kUnit);
  C(e).timer.count = 0;
  EffectC31::UpdateMenu(g(), e);
  // With next and confirm held together, one update moves the cursor and then confirms.
  EXPECT_EQ(Cursor(e), 1);
  EXPECT_EQ(Obj(owner).actor.reactionCode, 54);
}

TEST_F(OptionSelectorTest, AStageEventClosesTheMenuWithTheCancelValue) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner);
  EffectC31::UpdateMenu(g(), e);
  // Set after a first normal update. The result equals that of a cancel, but no sound is played.
  GameStateView(g()).stageEvent = 4;
  EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(Obj(owner).actor.reactionCode, 255);
  EXPECT_EQ(State(e), 2);
  EXPECT_TRUE(Played().empty());
}

TEST_F(OptionSelectorTest, AGoneOwnerEndsTheMenuWithoutAResult) {
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner);
  Open(e);
  Press(owner, kConfirm);
  // Destroying the owner empties the menu's handle to it. The update then finishes the menu before
  // looking at input, so the held confirm is lost and the state stays 1.
  GameObject::Destruct(g(), owner);
  EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(Obj(e).finished, 1);
  EXPECT_EQ(State(e), 1);
  EXPECT_TRUE(Played().empty());
}

TEST_F(OptionSelectorTest, ASetWithoutEntriesReadsNone) {
  // Must come before the menu is made, because the constructor already shows the first entry. The
  // count stays 3, so it is the null address that must stop the cursor and give digit 0.
  image().U32(EffectC31::kOptionSets + 8 * 2, 0);  // entries 0, count 3
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner, 2);
  EXPECT_EQ(C(e).display.digit, 0);
  Open(e);
  Press(owner, kNext);
  EffectC31::UpdateMenu(g(), e);
  EXPECT_EQ(Cursor(e), 0) << "no entries to move to";
  EXPECT_TRUE(Played().empty());
  EXPECT_EQ(C(e).display.digit, 0);
}

TEST_F(OptionSelectorTest, TheRegistryRunsTheMenuThroughItsClassTableAndReapsIt) {
  // Seventeen slots cover index 16, the highest one filled.
  PlantTable(EffectC31::kVTable, 17,
             {{0, EffectC31::kDeletingDestructorAddress},
              {2, EffectC31::UpdateAddress},
              {16, EffectC31::UpdateMenuAddress}});
  GuestAddr owner = Owner();
  GuestAddr e = Menu(owner);
  Frame();
  EXPECT_EQ(Body(e).scaleFactorX, 16);
  // A registry frame also steps the lock, from 1 to 0, which is why the cancel is pressed after
  // this first frame.
  EXPECT_EQ(C(e).timer.count, 0);
  Press(owner, kCancel);
  // 32 and closing, 16, then 0: finished and reaped in its fourth frame.
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(Objects()[0], e) << i;
    Frame();
  }
  EXPECT_EQ(Obj(owner).actor.reactionCode, 255);
  EXPECT_EQ(std::count(Objects().begin(), Objects().end(), e), 0)
      << "reaped through the deleting destructor";
}

}  // namespace
}  // namespace qf::test
