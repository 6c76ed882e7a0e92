/*
 * Checks attached displays from creation to drawing: a panel and a miniature that follow a fighter
 * through a handle. Creation links a display into the system's list; the update pass walks that
 * list to place displays, copy fighter values and delete those asking for removal; the draw pass
 * fades each one and registers its panel and miniature. Tests use real displays whose panel and
 * miniature tables are replaced by recording fakes. Passes share the global cursor at
 * kSlotPassVec2 and the active flag, which the update pass sets and the draw pass obeys.
 */
#include <cmath>
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/main_loop/display_flags.h"
#include "core/maths/vector_routines.h"
#include "core/records/player_setup.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/session/member_table.h"
#include "core/session/session_service.h"
#include "platform/crt/std_string.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/attached_displays/attached_display.h"
#include "world/attached_displays/attached_display_constants.h"
#include "world/attached_displays/attached_display_system.h"

namespace qf::test {
namespace {

using namespace attached;
using rex::ppc::DivS;
using rex::ppc::FmaddS;
using rex::ppc::MulS;

// Fighters with kind records in the game state's slots, and the display system set up. Each
// display made by Make() gets recording tables for its panel and miniature: slot 3 (the first
// question RegisterDrawable asks) records the registration, slot 9 of the panel and slot 6 of the
// miniature their per-frame preparation.
class AttachedDisplayTest : public SlotFighterTest {
 protected:
  // The system must be set up before a display is made, or the display is not listed.
  AttachedDisplayTest() {
    AttachedDisplaySystemInit(g());
    panel_table_ = RecordingTable("panel");
    mini_table_ = RecordingTable("mini");
  }
  // Destroys the displays that a test left in the list.
  ~AttachedDisplayTest() override { AttachedDisplaySystemShutdown(g()); }

  GuestAddr Table(uint32_t slots) { return Alloc(4 * slots); }
  GuestAddr RecordingTable(const char* what) {
    GuestAddr table = Alloc(4 * 16);
    for (uint32_t slot = 0; slot < 16; ++slot) {
      GuestAddr fake = NextFakeAddress();
      // The answer 0 says no to both pass questions, so registering is seen through the question
      // itself.
      Fake(fake, [this, what, slot](Guest g) {
        events_.push_back({what, slot, g.ctx.r3.u32});
        g.ctx.r3.u64 = 0;
      });
      g().set_u32(table + 4 * slot, fake);
    }
    return table;
  }

  // A fighter of slot `slot` and side `side`, scale 1.0, with a kind record of the sizes given.
  GuestAddr NewSlotFighter(uint8_t slot, uint8_t side = 0, int32_t width = 32,
                           int32_t height = 32) {
    GuestAddr f = NewFighter();
    F(f).object.actor.slot = slot;
    F(f).object.actor.team = side;
    // 256 is 1.0, and with the kind's factor at 1.0 a default fighter adds no scaling of its own.
    F(f).object.body.scale = 256;
    F(f).object.body.scaleX = 256;
    F(f).object.body.scaleY = 256;
    GuestAddr rec = NewKindRecord(f);
    Kind(rec).width = width;
    Kind(rec).height = height;
    Kind(rec).miniatureFactor = 1.0f;
    PlaceInSlot(slot, f);
    return f;
  }
  GuestAddr Make(GuestAddr fighter, uint32_t variant = 0) {
    // Any variant other than 0 and 1 makes kind 2.
    GuestAddr d = variant == 0   ? CreateAttachedDisplayKind0(g(), fighter)
                  : variant == 1 ? CreateAttachedDisplayKind1(g(), fighter)
                                 : CreateAttachedDisplayKind2(g(), fighter);
    // The tables are swapped after creation, so events_ holds nothing from the creator. A failed
    // creation gives 0 and has nothing to patch.
    if (d) {
      D(d).panel.base.base.vtable = panel_table_;
      D(d).miniature.base.vtable = mini_table_;
    }
    return d;
  }
  AttachedDisplay& D(GuestAddr d) { return g().ref<AttachedDisplay>(d); }
  AttachedDisplaySystem& System() { return g().ref<AttachedDisplaySystem>(kAttachedDisplaySystem); }
  std::vector<GuestAddr> Listed() {
    std::vector<GuestAddr> out;
    // Follows the nodes from first to last and collects their owners, so the result is in list
    // order.
    for (GuestAddr n = g().ref<OrderedListHead>(System().displays).first; n;
         n = g().ref<ListNode>(n).next) {
      out.push_back(g().ref<ListNode>(n).owner);
    }
    return out;
  }
  std::pair<float, float> Pos(GuestAddr d) { return {D(d).position.x, D(d).position.y}; }
  std::pair<float, float> Cursor() { return {g().f32(kSlotPassVec2), g().f32(kSlotPassVec2 + 4)}; }
  void DisplayMode(uint8_t m) { g().ref<Settings>(GetSettings(g())).displayMode = m; }
  // The fighter's listener reads pad `pad`, which player `player` holds.
  void DrivenByPad(GuestAddr f, int8_t pad, uint32_t player) {
    F(f).input.source = kListenerSourcePad;
    F(f).input.memberIndex = pad;
    auto& setup = g().ref<PlayerSetup>(GetPlayerSetup(g()));
    // Clears the other players' pads first, so that the given player is the one match for this
    // pad.
    for (auto& p : setup.pads) p = -1;
    setup.pads[player] = pad;
  }
  std::u16string Name(GuestAddr d) {
    return stl::WString::Read(
        g(), rex::AddrOf(rex::AddrOf(d, &AttachedDisplay::panel), &DisplayObject61::name));
  }

  struct Call {
    std::string what;
    uint32_t slot;
    GuestAddr object;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> Registered() const {
    std::vector<Call> out;
    for (const Call& e : events_) {
      // The first-pass question stands for one registration; counting both questions would list
      // each drawable twice.
      if (e.slot == Drawable::kSlotInFirstPass) out.push_back(e);
    }
    return out;
  }
  // A session service in `state` whose member of player p answers its queries 15, 14 and 12
  // (known, flag A, flag B) with answers[p]; players past the list are no members.
  struct Answers {
    uint32_t known, flagA, flagB;
  };
  void Session(int32_t state, std::vector<Answers> answers) {
    // The fakes look the answers up when called, so a later Session() replaces what they say.
    answers_by_player_ = std::move(answers);
    GuestAddr service = Alloc(8), table = Alloc(4 * 32), member_table = Alloc(4 * 16);
    g().set_u32(service, table);
    g().set_u32(kSessionService, service);
    GuestAddr state_fake = NextFakeAddress(), by_xuid = NextFakeAddress();
    FakeReturning(state_fake, uint32_t(state));
    g().set_u32(table + 4 * xsession::kServiceState, state_fake);
    g().set_u32(table + 4 * xsession::kServiceMemberByXuid, by_xuid);
    auto& t = g().ref<SessionMemberTable>(kSessionMemberTable);
    t.memberCount = uint32_t(answers_by_player_.size());
    // Tests call Session() repeatedly, and members of an earlier call must not answer lookups.
    members_.clear();
    for (uint32_t p = 0; p < answers_by_player_.size(); ++p) {
      // Member p has the id 0x100 + p, which the lookup fake turns back into p.
      t.memberXuids[p].set(0x100 + p);
      GuestAddr m = Alloc(8);
      g().set_u32(m, member_table);
      members_.push_back(m);
    }
    Fake(by_xuid, [this](Guest g) {
      // The subtraction is unsigned, so an id below 0x100 wraps to a huge number and is answered
      // with 0, as is one past the last member.
      uint64_t p = g.ctx.r4.u64 - 0x100;
      g.ctx.r3.u64 = p < members_.size() ? members_[p] : 0;
    });
    for (uint32_t q :
         {xsession::kMemberQuery15, xsession::kMemberQuery14, xsession::kMemberQuery12}) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, q](Guest g) {
        uint32_t answer = 0;
        // One fake serves a query for all members, so it finds out who is asked by comparing r3
        // with the member addresses. An unknown object gets 0.
        for (size_t p = 0; p < members_.size(); ++p) {
          if (members_[p] != g.ctx.r3.u32) continue;
          const Answers& a = answers_by_player_[p];
          answer = q == xsession::kMemberQuery15   ? a.known
                   : q == xsession::kMemberQuery14 ? a.flagA
                                                   : a.flagB;
        }
        g.ctx.r3.u64 = answer;
      });
      g().set_u32(member_table + 4 * q, fake);
    }
  }

  GuestAddr panel_table_ = 0, mini_table_ = 0;
  std::vector<Call> events_;
  std::vector<Answers> answers_by_player_;
  std::vector<GuestAddr> members_;
};

// --- The display -------------------------------------------------------------------------------

TEST_F(AttachedDisplayTest, ConstructionByVariant) {
  struct Case {
    uint32_t variant;
    uint8_t side;
    int32_t width, height;
    int32_t sideColour;
    uint32_t layout;
  };
  // Sides above 11 become 11 (255 and 12 both do) and 7 stays. The sizes 40 x 64, 64 x 64 and 64 x
  // 40 have 64 as their larger side, which is what the scale divides by.
  for (const Case& c :
       {Case{0, 255, 40, 64, 11, 0}, Case{1, 7, 64, 64, 7, 1}, Case{2, 12, 64, 40, 11, 2}}) {
    SCOPED_TRACE(c.variant);
    GuestAddr f = NewSlotFighter(3, c.side, c.width, c.height);
    F(f).object.body.scale = 512;  // 2.0
    Kind(F(f).object.actor.descriptor).miniatureFactor = 1.5f;
    GuestAddr d = Make(f, c.variant);
    ASSERT_NE(d, 0u);
    EXPECT_EQ(Listed().back(), d);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(d, &AttachedDisplay::parent)), f);
    EXPECT_EQ(D(d).variant, c.variant);
    EXPECT_EQ(D(d).panel.indicator, c.sideColour);
    EXPECT_EQ(D(d).panel.kind, c.layout);  // variant 0 leaves the layout at 0
    const VariantLayout& l = kVariantLayouts[c.variant];
    EXPECT_EQ(D(d).miniatureOffset.x, l.offsetX);
    EXPECT_EQ(D(d).miniatureOffset.y, l.offsetY);
    // The box is fitted to the larger side, the fighter's own scale of 2.0 is divided out and the
    // kind's factor of 1.5 is applied, in this order because each step rounds.
    EXPECT_EQ(D(d).miniatureScale, MulS(DivS(DivS(l.box, 64.0f), 2.0f), 1.5f));
    EXPECT_EQ(D(d).miniature.base.layer, 8u);  // on draw layer 8
    EXPECT_EQ(Pos(d), std::make_pair(kStartX, 0.0f));
    EXPECT_EQ(D(d).alpha, 1.0f);
    EXPECT_EQ(D(d).removeRequested, 0);
    EXPECT_EQ(F(f).hasStatusPanel, 1);
  }
}

TEST_F(AttachedDisplayTest, DisplayMode1ScalesTheMiniatureBack) {
  DisplayMode(1);
  GuestAddr f = NewSlotFighter(3, 0, 40, 64);
  F(f).object.body.scale = 512;
  GuestAddr d = Make(f);
  const float plain = DivS(DivS(kVariantLayouts[0].box, 64.0f), 2.0f);
  // In this mode the fighter's scale is multiplied back in, cancelling the division by 2.0, before
  // the mode's own factor. The kind's factor is 1.0 here and changes nothing.
  EXPECT_EQ(D(d).miniatureScale, MulS(MulS(plain, 2.0f), kMode1MiniatureFactor));
}

TEST_F(AttachedDisplayTest, CreatorsWithoutFighterOrMemoryAnswerZero) {
  EXPECT_EQ(Make(0), 0u);
  GuestAddr f = NewSlotFighter(3);
  heap().FailAll(true);
  EXPECT_EQ(Make(f, 2), 0u);
  heap().FailAll(false);
  // A failed creation must leave no trace: neither a list entry nor a fighter marked as having a
  // panel.
  EXPECT_TRUE(Listed().empty());
  EXPECT_EQ(F(f).hasStatusPanel, 0);
}

TEST_F(AttachedDisplayTest, DestroyUnlinksAndEmptiesHandlesToTheDisplay) {
  GuestAddr a = Make(NewSlotFighter(3)), b = Make(NewSlotFighter(4)), c = Make(NewSlotFighter(5));
  GuestAddr h = Alloc(sizeof(Handle));
  HandleInit(g(), h);
  // Makes h refer to b, so that the empty read below can come from b's destruction alone.
  HandleRelease(g(), h, b);
  rex::CallVirtual(g(), b, AttachedDisplay::kSlotDestroy, 1u);
  EXPECT_EQ(Listed(), (std::vector<GuestAddr>{a, c}));
  EXPECT_EQ(HandleGet(g(), h), 0u);
  // Set-up again tears down the two still listed; a display made after shutdown is not listed.
  AttachedDisplaySystemInit(g());
  EXPECT_TRUE(Listed().empty());
  AttachedDisplaySystemShutdown(g());
  GuestAddr late = Make(NewSlotFighter(6));
  EXPECT_EQ(D(late).node.list, 0u);
  // No list holds this display, so no teardown would find it and it is destroyed by hand.
  rex::CallVirtual(g(), late, AttachedDisplay::kSlotDestroy, 1u);
  AttachedDisplaySystemInit(g());
}

TEST_F(AttachedDisplayTest, ADisplayDestroyedAfterItsDrawIsNotDrawnNorTheOneMadeInItsBlock) {
  InitDrawLayerLists(g());
  InitDrawPassLists(g());
  GuestAddr d = Make(NewSlotFighter(3));
  // Made before the display is destroyed, so that its own allocations cannot take the freed block.
  GuestAddr next_fighter = NewSlotFighter(4);
  // Set by hand because no update pass runs here, and the draw pass does nothing without it.
  System().active = 1;
  AttachedDisplayDrawPass(g());
  const GuestAddr panel = rex::AddrOf(d, &AttachedDisplay::panel),
                  mini = rex::AddrOf(d, &AttachedDisplay::miniature);
  ASSERT_EQ(Registered(), (std::vector<Call>{{"panel", 3, panel}, {"mini", 3, mini}}));
  rex::CallVirtual(g(), d, AttachedDisplay::kSlotDestroy, 1u);
  // A display made before the dispatch takes the freed block; it registers nothing.
  ASSERT_EQ(Make(next_fighter), d);
  // Drops the events of the draw pass, leaving those of the dispatch.
  events_.clear();
  DrawDispatch(g());
  EXPECT_TRUE(events_.empty());
}

TEST_F(AttachedDisplayTest, PlayerNameVisibleWithoutASession) {
  auto& setup = g().ref<PlayerSetup>(GetPlayerSetup(g()));
  setup.pads[2] = 1;
  setup.pads[3] = -1;
  EXPECT_EQ(AttachedDisplay::PlayerNameVisible(g(), 2), 1);
  EXPECT_EQ(AttachedDisplay::PlayerNameVisible(g(), 3), 0);
  // A player number of -1 is answered with 0 and must not be used as an index.
  EXPECT_EQ(AttachedDisplay::PlayerNameVisible(g(), -1), 0);
}

TEST_F(AttachedDisplayTest, PlayerNameVisibleInARunningSession) {
  // Player 0 is known; player 1 has both flags but is not known, so neither flag can stand in for
  // that.
  Session(kSessionStatePlaying, {{1, 0, 0}, {0, 1, 1}});
  auto& setup = g().ref<PlayerSetup>(GetPlayerSetup(g()));
  setup.pads[0] = 0;
  setup.pads[1] = 1;
  setup.pads[2] = 2;
  EXPECT_EQ(AttachedDisplay::PlayerNameVisible(g(), 0), 1);  // known to the session
  EXPECT_EQ(AttachedDisplay::PlayerNameVisible(g(), 1), 0);  // a member, but not known
  EXPECT_EQ(AttachedDisplay::PlayerNameVisible(g(), 2), 0);  // no member at all
  Session(5, {});
  EXPECT_EQ(AttachedDisplay::PlayerNameVisible(g(), 2), 1);  // any other state: a pad suffices
}

TEST_F(AttachedDisplayTest, SessionIconByFlagsAndMode) {
  struct Case {
    uint8_t mode;
    Answers answers;
    uint32_t icon;
  };
  // For a known member in mode 0, flag A gives icon 2 and outranks flag B, which gives 1. An
  // unknown member gets none whatever its flags, and modes 2 and 3 show none even with all answers
  // set.
  for (const Case& c : {Case{0, {1, 1, 1}, 2}, Case{0, {1, 0, 1}, 1}, Case{1, {1, 0, 0}, 0},
                        Case{0, {0, 1, 1}, 0}, Case{2, {1, 1, 1}, 0}, Case{3, {1, 1, 1}, 0}}) {
    SCOPED_TRACE(testing::Message()
                 << int(c.mode) << " " << c.answers.known << c.answers.flagA << c.answers.flagB);
    Mode(c.mode);
    // The answers belong to player 1, who holds pad 3. Player 0 answers zeros, so looking up the
    // wrong member would lose the icon.
    Session(kSessionStatePlaying, {{0, 0, 0}, c.answers});
    GuestAddr f = NewSlotFighter(7);
    DrivenByPad(f, 3, 1);
    GuestAddr d = Make(f);
    AttachedDisplay::Update(g(), d);
    EXPECT_EQ(D(d).panel.badge, c.icon);
    rex::CallVirtual(g(), d, AttachedDisplay::kSlotDestroy, 1u);
  }
}

TEST_F(AttachedDisplayTest, APadWithoutAPlayerKeepsTheNameEmpty) {
  GuestAddr f = NewSlotFighter(1);
  DrivenByPad(f, 2, 4);
  // Undoes the assignment made by the helper: the fighter still reads pad 2, but no player holds
  // it.
  g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[4] = -1;  // the pad belongs to no player
  GuestAddr d = Make(f);
  EXPECT_EQ(Name(d), u"");
  AttachedDisplay::Update(g(), d);
  EXPECT_EQ(D(d).panel.badge, 0u);
  EXPECT_EQ(Name(d), u"");
}

// --- The update ------------------------------------------------------------------------------

TEST_F(AttachedDisplayTest, UpdateCopiesGaugesLevelAndScore) {
  struct Case {
    int16_t a, aMax, b, bMax;
    uint8_t level;
    int32_t experience;
    float barA, barB;  // the falling bars follow the ratio at once, clamped to 0
    int32_t toNext;
  };
  // The first case gives 30 / 120 = 50 / 200 = 0.25. The second has a negative gauge, which shows
  // as 0, and a zero maximum, for which the bar must be 0 and not the result of a division.
  for (const Case& c : {Case{30, 120, 50, 200, 3, 100, 0.25f, 0.25f, 44},
                        Case{-5, 120, 7, 0, 0, 0, 0.0f, 0.0f, 0}}) {
    GuestAddr f = NewSlotFighter(3);
    ActorRecord& a = F(f).object.actor;
    a.gaugeA = c.a, a.gaugeAMax = c.aMax, a.gaugeB = c.b, a.gaugeBMax = c.bMax;
    a.level = c.level;
    a.experience = c.experience;
    a.score = -1234;
    F(f).down = 1;
    GuestAddr d = Make(f);
    AttachedDisplay::Update(g(), d);
    const DisplayObject61& p = D(d).panel;
    EXPECT_EQ(p.numberA, std::max<int32_t>(c.a, 0));
    EXPECT_EQ(p.bar2, c.barA);
    EXPECT_EQ(p.bar4, c.barB);
    EXPECT_EQ(p.highlight, 1);
    EXPECT_EQ(p.valueC, c.level);
    EXPECT_EQ(p.valueD, c.toNext);
    // Unlike the gauge number, the score is copied with its sign.
    EXPECT_EQ(p.valueE, -1234);
    EXPECT_EQ(p.showsValueD, 1);  // kept outside game mode 1
  }
}

TEST_F(AttachedDisplayTest, LevelBelowEntryInMode1) {
  Mode(1);
  GuestAddr f = NewSlotFighter(13);
  F(f).object.body.kind = 5;
  GuestAddr entry = ProfileRecord::GetKindEntry(g(), GameStateProfile(), 5);
  g().ref<KindEntry>(entry).valueB = 10;
  GuestAddr d = Make(f);
  // The entry's value is 10, so level 9 counts as below it and an equal level does not.
  for (auto [level, below] : {std::pair{uint8_t(9), 1}, std::pair{uint8_t(10), 0}}) {
    F(f).object.actor.level = level;
    AttachedDisplay::Update(g(), d);
    EXPECT_EQ(D(d).panel.showsValueD, below);
  }
  // Slot 13 of the six-column table: column 1, row 2.
  EXPECT_EQ(Pos(d), std::make_pair(std::floor(kTableX0 + kTableColumnStep),
                                   std::floor(FmaddS(2.0f, kTableRowStep, kTableY0))));
}

TEST_F(AttachedDisplayTest, AGoneOrDismissedFighterAsksForRemoval) {
  GuestAddr f = NewSlotFighter(3), h = NewSlotFighter(4);
  GuestAddr a = Make(f), b = Make(h);
  // The two ways to lose the fighter: f is still there but its panel flag is off, while b's handle
  // is emptied.
  F(f).hasStatusPanel = 0;
  HandleRelease(g(), rex::AddrOf(b, &AttachedDisplay::parent), 0);
  for (GuestAddr d : {a, b}) {
    AttachedDisplay::Update(g(), d);
    EXPECT_EQ(D(d).removeRequested, 1);
    EXPECT_EQ(D(d).panel.valueC, 0);  // nothing else touched
  }
}

TEST_F(AttachedDisplayTest, FixedPlacesByMode) {
  struct Case {
    uint8_t mode;
    uint8_t slot;
    bool twoPlayers;
    float x, y;
  };
  // Player 1 in mode 0 stands at kSoloX when alone and moves to kPlayer1X once a second player is
  // present. In mode 2 slot 0 has its own place and the other slots tested share one.
  for (const Case& c :
       {Case{0, 1, false, kSoloX, kPlayerY}, Case{0, 1, true, kPlayer1X, kPlayerY},
        Case{0, 2, true, kPlayer2X, kPlayerY}, Case{2, 0, false, kGridStartX, kPlayerY},
        Case{2, 5, false, kMode2OtherX, kPlayerY}, Case{2, 9, false, kMode2OtherX, kPlayerY},
        Case{3, 0, false, kSoloX, kPlayerY}}) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.slot));
    Mode(c.mode);
    State().slotEntries[1] = 4;
    // A slot entry of -1 means that there is no second player; 6 is just some entry that is not
    // negative.
    State().slotEntries[2] = int8_t(c.twoPlayers ? 6 : -1);
    GuestAddr d = Make(NewSlotFighter(c.slot));
    AttachedDisplay::Update(g(), d);
    // The update floors both coordinates, so the expected constants are floored too.
    EXPECT_EQ(Pos(d), std::make_pair(std::floor(c.x), std::floor(c.y)));
  }
}

TEST_F(AttachedDisplayTest, GridEasingSnapsOnlyWhenBothAxesAreClose) {
  GuestAddr d = Make(NewSlotFighter(7));
  // These two floats are the cursor, the target that a grid display eases towards.
  g().set_f32(kSlotPassVec2, 100.0f);
  g().set_f32(kSlotPassVec2 + 4, 200.0f);
  // x eases to within the snap distance, y does not: neither axis snaps.
  D(d).position.x = 100.0f + kSnapDistance;
  D(d).position.y = 0.0f;
  AttachedDisplay::Update(g(), d);
  // One step moves x by kEaseFactor of the distance left: x + (100 - x) * kEaseFactor, where the
  // distance is -kSnapDistance. FmaddS rounds once, as the expected value must.
  const float x = FmaddS(-kSnapDistance, kEaseFactor, 100.0f + kSnapDistance);
  const float y = FmaddS(200.0f, kEaseFactor, 0.0f);
  // If the eased x floored to 100, a snap and an eased step would look the same.
  ASSERT_NE(std::floor(x), 100.0f);
  EXPECT_EQ(Pos(d), std::make_pair(std::floor(x), std::floor(y)));
  // Now both axes are near, 0.5 and 1.5 away, and both land exactly on the target.
  D(d).position.x = 100.5f;
  D(d).position.y = 201.5f;
  AttachedDisplay::Update(g(), d);
  EXPECT_EQ(Pos(d), std::make_pair(100.0f, 200.0f));
}

TEST_F(AttachedDisplayTest, MiniatureFollowsTheFightersAnimationAndFacing) {
  GuestAddr f = NewSlotFighter(3);
  F(f).object.body.facing = 3;
  F(f).sprite.paletteSelect = 2;
  GuestAddr d = Make(f);
  AttachedDisplay::Update(g(), d);
  EXPECT_EQ(D(d).miniature.flipX, 1);
  EXPECT_EQ(D(d).miniature.paletteSelect, 2u);
  // The flip is written on each update, so turning back clears it.
  F(f).object.body.facing = 0;
  AttachedDisplay::Update(g(), d);
  EXPECT_EQ(D(d).miniature.flipX, 0);
}

// --- The update pass ---------------------------------------------------------------------------

TEST_F(AttachedDisplayTest, TheGateByModeAndEvent) {
  struct Case {
    uint8_t mode, event;
    bool runs;
  };
  GuestAddr f = NewSlotFighter(7);
  // In mode 1 events 2 and 3 stop the pass but 4 does not, and event 1 stops mode 0 but not mode
  // 3.
  for (const Case& c : {Case{1, 2, false}, Case{1, 3, false}, Case{1, 4, true}, Case{0, 1, false},
                        Case{3, 1, true}, Case{2, 0, true}}) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << int(c.event));
    Mode(c.mode);
    Event(c.event);
    GuestAddr d = Make(f);
    // Must come after Make(), which sets the flag.
    F(f).hasStatusPanel = 0;  // an update asks for removal: a pass that runs deletes it
    AttachedDisplayUpdatePass(g());
    EXPECT_EQ(System().active, c.runs ? 1 : 0);
    EXPECT_EQ(Listed().empty(), c.runs);
    // A pass that was held back leaves its display listed, and the next case expects to start from
    // an empty list.
    if (!c.runs) rex::CallVirtual(g(), d, AttachedDisplay::kSlotDestroy, 1u);
  }
}

TEST_F(AttachedDisplayTest, FrozenDisplayKeepsActiveAndUpdatesNothing) {
  GuestAddr f = NewSlotFighter(7);
  Make(f);
  F(f).hasStatusPanel = 0;
  // Bit 3 of the display flags freezes the pass. It still sets the active flag, so displays go on
  // being drawn, but it neither deletes this display nor resets the cursor.
  g().set_u16(kDisplayFlagsWord, 1u << 3);
  g().set_f32(kSlotPassVec2, 3.0f);
  AttachedDisplayUpdatePass(g());
  EXPECT_EQ(System().active, 1);
  EXPECT_EQ(Listed().size(), 1u);
  EXPECT_EQ(Cursor().first, 3.0f);
}

TEST_F(AttachedDisplayTest, ADisplayDeletedMidWalkLetsTheWalkGoOn) {
  GuestAddr gone = NewSlotFighter(4);
  GuestAddr a = Make(NewSlotFighter(3)), b = Make(gone), c = Make(NewSlotFighter(5));
  // The middle display goes, so the walk needs b's successor after b itself has been deleted.
  F(gone).hasStatusPanel = 0;
  AttachedDisplayUpdatePass(g());
  EXPECT_EQ(Listed(), (std::vector<GuestAddr>{a, c}));
  EXPECT_NE(Pos(c), std::make_pair(kStartX, 0.0f));  // updated after the deletion
  (void)b;
}

TEST_F(AttachedDisplayTest, GridCellsExclusionsAndTheSecondGroup) {
  // Mode 0: slots 1 and 2 take no cell; three others take cells in list order; a variant-2
  // display continues after them.
  std::vector<GuestAddr> cells;
  cells.push_back(Make(NewSlotFighter(3)));
  Make(NewSlotFighter(1));
  cells.push_back(Make(NewSlotFighter(4)));
  GuestAddr second = Make(NewSlotFighter(6), 2);
  cells.push_back(Make(NewSlotFighter(5)));
  // Displays start at kStartX and ease towards their cells, so it takes repeated passes until they
  // snap to the exact place.
  for (int i = 0; i < 60; ++i) AttachedDisplayUpdatePass(g());
  for (size_t i = 0; i < cells.size(); ++i) {
    EXPECT_EQ(Pos(cells[i]), std::make_pair(kGridStartX + float(i) * kGridStepX, kGridStartY)) << i;
  }
  // Three cells are taken before the second group, which starts one gap after them. The variant-2
  // display is third among those that take cells in list order, so its place shows that it waits
  // for the second walk.
  const float group2 = kGridStartX + 3 * kGridStepX + kGroupGap;
  EXPECT_EQ(Pos(second), std::make_pair(group2, kGridStartY));
  // The display in the second group moves the cursor on in x by an amount equal to kGridStartY.
  EXPECT_EQ(Cursor(), std::make_pair(group2 + kGridStartY, kGridStartY));
}

TEST_F(AttachedDisplayTest, Mode3Slot0TakesNoCellInTheFirstWalkButOneInTheSecond) {
  Mode(3);
  Make(NewSlotFighter(0));
  AttachedDisplayUpdatePass(g());
  // No cell was taken, so the second group begins at its own start and not one gap after the
  // first.
  EXPECT_EQ(Cursor(), std::make_pair(kGroup2StartX, kGridStartY));
  // Setting up again removes the first display, so the second half sees the variant-2 one alone.
  AttachedDisplaySystemInit(g());
  Make(NewSlotFighter(0), 2);
  AttachedDisplayUpdatePass(g());
  EXPECT_EQ(Cursor(), std::make_pair(kGroup2StartX + kGridStartY, kGridStartY));
}

TEST_F(AttachedDisplayTest, AWrappedFirstRowStartsTheSecondGroupAtItsOwnStart) {
  // Enough variant-0 displays to fill the first row exactly: the wrap leaves the last row empty.
  const int per_row = int((kGridWrapX - kGridStartX) / kGridStepX) + 1;
  // Slots start at 3 because slots 1 and 2 take no cell in mode 0.
  for (int i = 0; i < per_row; ++i) Make(NewSlotFighter(uint8_t(3 + i)));
  AttachedDisplayUpdatePass(g());
  // The wrap has already moved the cursor down one row, and the second group keeps that row
  // although nothing stands in it.
  EXPECT_EQ(Cursor(), std::make_pair(kGroup2StartX, kGridStartY + kGridRowStep));
}

TEST_F(AttachedDisplayTest, WithoutAListThePassesDoNothingAndSayItOnce) {
  AttachedDisplaySystemShutdown(g());
  AttachedDisplayUpdatePass(g());
  AttachedDisplayUpdatePass(g());
  // The cursor is still reset when there is no list to walk.
  EXPECT_EQ(Cursor(), std::make_pair(kGroup2StartX, kGridStartY));
  AttachedDisplayDrawPass(g());
  // Two update passes log once between them and the draw pass logs once for itself.
  EXPECT_EQ(logs().Count("no display list"), 2u);
  AttachedDisplaySystemInit(g());
}

// --- The draw pass -----------------------------------------------------------------------------

TEST_F(AttachedDisplayTest, NothingIsDrawnWhileInactive) {
  GuestAddr d = Make(NewSlotFighter(3));
  System().active = 0;
  AttachedDisplayDrawPass(g());
  EXPECT_TRUE(events_.empty());
  // The fade belongs to the draw pass, so an inactive system does not move it.
  EXPECT_EQ(D(d).alpha, 1.0f);
}

TEST_F(AttachedDisplayTest, PanelThenMiniaturePerDisplayInListOrder) {
  GuestAddr f = NewSlotFighter(3);
  F(f).object.body.scaleX = 512;
  // A negative scale must keep its sign through to the miniature.
  F(f).object.body.scaleY = -256;
  for (uint32_t i = 0; i < 4; ++i) {
    F(f).sprite.base.colour[i] = 0.25f * float(i);
    F(f).sprite.colourB[i] = 0.125f * float(i);
  }
  GuestAddr a = Make(f), b = Make(NewSlotFighter(4));
  GuestAddr gone = Make(NewSlotFighter(5));
  // With its handle emptied, this display has no fighter and must register neither drawable.
  HandleRelease(g(), rex::AddrOf(gone, &AttachedDisplay::parent), 0);
  D(a).position.x = 300.0f;
  D(a).position.y = 100.0f;
  System().active = 1;
  AttachedDisplayDrawPass(g());
  const GuestAddr pa = rex::AddrOf(a, &AttachedDisplay::panel),
                  ma = rex::AddrOf(a, &AttachedDisplay::miniature);
  const GuestAddr pb = rex::AddrOf(b, &AttachedDisplay::panel),
                  mb = rex::AddrOf(b, &AttachedDisplay::miniature);
  EXPECT_EQ(
      Registered(),
      (std::vector<Call>{{"panel", 3, pa}, {"mini", 3, ma}, {"panel", 3, pb}, {"mini", 3, mb}}));
  EXPECT_EQ(D(gone).alpha, 1.0f);  // skipped, unchanged
  EXPECT_EQ(D(a).panel.base.position.x, 300.0f);
  EXPECT_EQ(D(a).panel.alpha, D(a).alpha);
  EXPECT_EQ(D(a).miniature.position.x, 300.0f + kVariantLayouts[0].offsetX);
  EXPECT_EQ(D(a).miniature.position.y, 100.0f + kVariantLayouts[0].offsetY);
  const float s = D(a).miniatureScale;
  // The 8.8 scale word is multiplied by the miniature's scale before it is converted to a float,
  // in the order the code rounds.
  EXPECT_EQ(D(a).miniature.scale.x, MulS(MulS(512.0f, s), kFixed88ToFloat));
  EXPECT_EQ(D(a).miniature.scale.y, MulS(MulS(-256.0f, s), kFixed88ToFloat));
  EXPECT_EQ(D(a).miniature.base.colour[1], 0.25f);
  // The display's alpha takes the place of the fighter's fourth material colour, whereas the
  // second colour is copied whole: 0.125 * 3 = 0.375.
  EXPECT_EQ(D(a).miniature.base.colour[3], D(a).alpha);
  EXPECT_EQ(D(a).miniature.colourB[3], 0.375f);
}

TEST_F(AttachedDisplayTest, CoveringFightersEdgesMirroringAndPanelSizes) {
  // A fighter's sprite rectangle from x0 to x1 (in vertex order) and y 50 .. 90.
  GuestAddr f = NewSlotFighter(9);
  auto sprite_at = [&](float x0, float x1) {
    auto& r = F(f).sprite.spriteRect;
    // Vertices 0 and 1 span the x range and vertices 0 and 2 the y range, so x0 greater than x1
    // describes a mirrored sprite.
    r[0].x = x0, r[1].x = x1, r[2].x = x0;
    r[0].y = 50.0f, r[1].y = 50.0f, r[2].y = 90.0f;
  };
  struct Case {
    uint32_t variant;
    float x0, x1;
    bool covered;
  };
  const float w0 = kPanelSize0.w, w12 = kPanelSize12.w;
  // The panel begins at x = 100, so its right edge is 100 plus the width of its variant. Touching
  // that edge counts as covered and 1 beyond it does not. The fourth case reaches the edge of a
  // kPanelSize0 panel but misses the variant-1 panel it is tested on.
  for (const Case& c : {Case{0, 100.0f + w0, 300.0f, true},  // touches the right edge
                        Case{0, 300.0f, 100.0f + w0, true},  // mirrored
                        Case{0, 100.0f + w0 + 1.0f, 300.0f, false},
                        Case{1, 100.0f + w12 + 1.0f, 100.0f + w0, false},
                        Case{1, 100.0f + w12, 100.0f + w0, true}}) {
    SCOPED_TRACE(testing::Message() << c.variant << " " << c.x0 << " " << c.x1);
    sprite_at(c.x0, c.x1);
    GuestAddr d = Make(NewSlotFighter(3), c.variant);
    D(d).position.x = 100.0f;
    D(d).position.y = 60.0f;
    System().active = 1;
    AttachedDisplayDrawPass(g());
    // A single pass from alpha 1.0 gives 1.0 * kFadeRate plus the amount for covered or clear.
    EXPECT_EQ(D(d).alpha, FmaddS(1.0f, kFadeRate, c.covered ? kFadeAddCovered : kFadeAddClear));
    // The next case makes its own display, and this one would otherwise be drawn along with it.
    rex::CallVirtual(g(), d, AttachedDisplay::kSlotDestroy, 1u);
  }
}

TEST_F(AttachedDisplayTest, TheFadeSettlesAtEachCasesLevel) {
  GuestAddr d = Make(NewSlotFighter(3));
  D(d).position.x = 400.0f;  // no sprite rectangle reaches it
  D(d).alpha = 0.0f;
  System().active = 1;
  for (int i = 0; i < 200; ++i) AttachedDisplayDrawPass(g());
  // Repeating a = a * rate + add settles where a = add / (1 - rate), whatever the start; 200
  // passes bring it within the tolerance.
  EXPECT_NEAR(D(d).alpha, kFadeAddClear / (1.0f - kFadeRate), 1e-5f);
  // This is the display's own fighter, taken from its game state slot: its sprite can cover its
  // own panel as well.
  auto& r = F(HandleGet(g(), GameStateSlotHandle(3))).sprite.spriteRect;
  // The rectangle spans 0 to 500 on both axes, which takes in the panel's corner at x = 400.
  r[0].x = 0.0f, r[1].x = 500.0f, r[0].y = 0.0f, r[2].y = 500.0f;
  for (int i = 0; i < 200; ++i) AttachedDisplayDrawPass(g());
  EXPECT_NEAR(D(d).alpha, kFadeAddCovered / (1.0f - kFadeRate), 1e-5f);
}

}  // namespace
}  // namespace qf::test
