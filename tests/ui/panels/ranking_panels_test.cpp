/*
 * Checks two ranking panels: the online leaderboard, which reads pages of rows from a statistics
 * service, and the local list, which is filled from the saved progress data. The leaderboard moves
 * between selection, reading, rows, empty, failed and refused-card states, one frame at a time.
 * Platform completions are held, so a read ends only when a test releases it through Complete. The
 * chosen boards and view live in settings bytes shared by the panels of a test, and the progress
 * data's bits tell which boards can be chosen. Drawing is checked through the texts queued on each
 * panel's text objects.
 */
#include <array>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/composition/composition_area.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/input/input_listener.h"
#include "core/records/progress_data.h"
#include "core/system/platform_request.h"
#include "core/system/session_request.h"
#include "core/system/user_signin.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "platform/xam/xstats.h"
#include "platform/xam/xuser.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/menus/menu_constants.h"
#include "ui/panels/panel_values.h"
#include "ui/panels/ranking_panels.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;
using xam::StatsCall;
using Played = std::vector<uint32_t>;
using Texts = std::vector<std::u16string>;
using LP = LeaderboardPanel;

constexpr uint32_t kPrev = 0x10000, kNext = 0x20000, kPrevView = 0x40000, kNextView = 0x80000;
constexpr uint32_t kUp = 0x01, kDown = 0x02, kB = 0x2000, kCard = 0x8000;
constexpr uint64_t kMe = xam::kLocalProfileXuid;

class RankingPanelsTest : public LobbyPanelsTest {
 protected:
  RankingPanelsTest() {
    xam::ResetCompletions();
    xam::ResetUsers();
    // Held completions keep a panel in its reading state until Complete runs, so the tests can
    // look at it there.
    xam::HoldCompletions(true);
    SetActivePad(g(), 0);
    SignedIn(true);
    PlantMap(0, 71, 3);
    PlantMap(0, 72, 4);
    PlantMap(0, 73, 5);
    PlantMap(4, 14, 2);
    for (int16_t map = 80; map <= 85; ++map) PlantMap(4, map, 1);
    PlantBoardNames();
    image().WideString(panel_values::kNumberBeforeName, u"%d ");
    image().WideString(addr::kOverlayDots, u".");
    image().WideString(panel_values::kUnavailableValue, u"--");
    image().WideString(kDialogIcons, u"[");
    image().WideString(ui::kSelectorRightGlyph, u"]");
    image().WideString(ranking::kViewLeftGlyph, u"{");
    image().WideString(ranking::kViewRightGlyph, u"}");
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kHalf, 0.5f);
    // Each panel starts from the plain widget's table and gets fresh words in the slots listed for
    // it, which must be in place before the classes are bound.
    for (auto [table, slots] :
         {std::pair{LocalRankingPanel::kVTable, std::vector<uint32_t>{10, 11, 12}},
          std::pair{LeaderboardPanel::kVTable, std::vector<uint32_t>{1, 10, 11, 12}}}) {
      for (uint32_t slot = 0; slot < kTableSlots; ++slot) {
        image().U32(table + 4 * slot, g().u32(Widget::kVTable + 4 * slot));
      }
      for (uint32_t slot : slots) image().U32(table + 4 * slot, NextFakeAddress());
    }
    BindClasses();
    auto& p = ProgressDataView(g());
    // No board is available to begin with, apart from the overall board 45, which needs no bit.
    p.kindBits[0] = 0;
    p.kindBits[1] = 0;
  }
  ~RankingPanelsTest() override {
    xam::ResetCompletions();
    xam::ResetUsers();
  }

  // Board names of all 46 boards: id k names itself below the map's room, k - 32 above it.
  void PlantBoardNames() {
    PlantMap(2, 5, kMapRoom);
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank != 2 || t.map != 5) continue;
      GuestAddr old_ids = g().u32(t.record);
      GuestAddr ids = Alloc(2 * 46, 4);
      // The map holds fewer names than there are boards, so ids wrap at 32: board 45 uses the name
      // of entry 13.
      for (uint32_t k = 0; k < 46; ++k) image().U16(ids + 2 * k, g().u16(old_ids + 2 * (k % 32)));
      // The getter's record holds the address of the id list and its count, so both are replaced
      // together.
      image().Words(t.record, {ids, 46});
    }
  }
  static std::u16string BoardName(int32_t board) { return Named(2, 5, board % 32); }
  void SignedIn(bool in) { g().set_u32(kOnlineSignedInMask, in ? 1 : 0); }
  void Available(std::initializer_list<uint32_t> kinds) {
    auto& p = ProgressDataView(g());
    p.kindBits[0] = 0;
    p.kindBits[1] = 0;
    // Board k is bit k % 32 of word k / 32: boards 2 and 5 give 0x24 in the first word.
    for (uint32_t k : kinds) p.kindBits[k / 32] = p.kindBits[k / 32] | (1u << (k % 32));
  }
  void AllAvailable() {
    auto& p = ProgressDataView(g());
    p.kindBits[0] = 0xFFFFFFFFu;
    // 32 bits in the first word and 13 here make boards 0 to 44; board 45 is the overall one.
    p.kindBits[1] = 0x1FFFu;
  }
  uint8_t& Byte(uint32_t offset) { return reinterpret_cast<uint8_t*>(&S())[offset]; }
  uint8_t& Board() { return Byte(227); }
  uint8_t& View() { return Byte(228); }

  GuestAddr NewLeaderboard() {
    // Junk memory makes a field that neither construction nor set-up writes show up as a wrong
    // value.
    GuestAddr p = Junk(sizeof(LP));
    Widget::Construct(g(), p);
    // Set after the widget's construction, so that the panel's own table is the one that stays.
    W(p).vtable = LeaderboardPanel::kVTable;
    MenuWidget::Construct(g(), AddrOf(p, &LP::messageMenu));
    TextObjectConstruct(g(), AddrOf(p, &LP::title));
    StateLatchInit(g(), AddrOf(p, &LP::state), 0);
    PanelSetupWithList(g(), p);
    NoCopies(p, AddrOf(p, &LP::title));
    // Opened here, so a test that depends on the stored board or view sets it before the frame
    // that uses it, while the local panel below is left for its test to open.
    LP::Open(g(), p);
    W(p).state.current = kWidgetActive;
    W(p).state.pending = kWidgetActive;
    return p;
  }
  GuestAddr NewLocal() {
    GuestAddr p = Junk(sizeof(LocalRankingPanel));
    Widget::Construct(g(), p);
    W(p).vtable = LocalRankingPanel::kVTable;
    TextObjectConstruct(g(), AddrOf(p, &LocalRankingPanel::title));
    PanelSetupInputAndLayout(g(), p);
    NoCopies(p, AddrOf(p, &LocalRankingPanel::title));
    W(p).state.current = kWidgetActive;
    W(p).state.pending = kWidgetActive;
    return p;
  }
  // The texts queued once each (no shadow or outline copies).
  void NoCopies(GuestAddr p, GuestAddr title) {
    W(p).primaryText.shadow = 0;
    W(p).secondaryText.shadow = 0;
    g().ref<TextObject>(title).shadow = 0;
    g().ref<TextObject>(title).outline = 0;
  }
  LP& L(GuestAddr p) { return g().ref<LP>(p); }
  // One frame of the panel's active state with `pressed`; answers the sounds.
  Played Frame(GuestAddr p, uint32_t pressed = 0) {
    Press(p, pressed);
    ClearSounds();
    LP::RunActiveState(g(), p);
    return Sounds();
  }
  // The platform's frames until the running read has ended.
  void Complete() {
    // The limit of ten frames turns a read that never ends into a failed assert instead of an
    // endless loop.
    for (int f = 0; f < 10 && g().u32(kPlatformRequestKind) != 0; ++f) {
      xam::ReleaseCompletions();
      PlatformStep(g());
    }
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(g().u32(kPlatformRequestKind), 0u);
  }
  // Rows ranked first .. first + n - 1; `me_at` (a rank) is the active user's row.
  void Rows(uint32_t first, uint32_t n, uint32_t total, uint32_t me_at = 0, int32_t kind = 1) {
    std::vector<xam::LeaderboardRow> rows;
    for (uint32_t r = first; r < first + n; ++r) {
      // Rank r gets score 10 * r, name "p" and r, and a time of 60 * r, so a drawn value tells
      // which row it came from. Other users have ids from 0x1000 up.
      rows.push_back({r == me_at ? kMe : 0x1000 + r,
                      r,
                      int64_t(10 * r),
                      "p" + std::to_string(r),
                      {int32_t(60 * r), kind}});
    }
    // The total is separate from the rows given, so a board can be longer than the page that was
    // read.
    stats.SetRows(rows, total);
  }
  // From selection with the accept button to the rows, the read completed.
  void ReadBoard(GuestAddr p) {
    // A new panel needs one frame to enter the selection before it can take the accept button.
    Frame(p);
    ASSERT_EQ(L(p).state.current, LP::kSelection);
    Frame(p, kA);
    ASSERT_EQ(L(p).state.current, LP::kReading);
    Complete();
    Frame(p);
  }
  std::vector<uint64_t> LastRankRead() {
    const auto calls = stats.calls();
    // Searched from the end, since the latest read is the one a test has just caused.
    for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
      if (it->call == StatsCall::kEnumByRank) return it->args;
    }
    return {};
  }
  Texts Queue(GuestAddr object) {
    Texts out;
    for (const auto& q : QueuedOn(object)) out.push_back(q.text);
    // Emptied after reading, so the next check sees only what was drawn since.
    ClearQueue(object);
    return out;
  }
  Texts TitleTexts(GuestAddr title) { return Queue(title); }

  xam::ScriptedStats stats;
};

// --- boards and views ----------------------------------------------------------------------------

TEST_F(RankingPanelsTest, BoardAndViewSwitching) {
  struct Case {
    const char* progress;  // "all", "3", "none"
    uint8_t board, view;
    uint32_t pressed;
    uint8_t boardAfter, viewAfter;
  };
  // A step walks round the 46 boards until it meets an available one. With only board 3 set, next
  // from 45 passes 0, 1 and 2 and stops at 3, and next from 3 runs on to 45. The three views go
  // round in the same way. The sound plays even when the walk ends where it began.
  const Case cases[] = {
      {"all", 44, 0, kNext, 45, 0},     {"all", 45, 0, kNext, 0, 0},
      {"all", 0, 0, kPrev, 45, 0},      {"3", 45, 0, kNext, 3, 0},
      {"3", 3, 0, kNext, 45, 0},        {"3", 0, 0, kNext, 3, 0},
      {"3", 45, 0, kPrev, 3, 0},        {"none", 45, 0, kNext, 45, 0},  // 46 steps: back to 45
      {"none", 45, 0, kPrev, 45, 0},    {"none", 7, 0, kNext, 45, 0},
      {"all", 200, 0, kNext, 0, 0},  // a stored board above 45 is the overall board
      {"all", 3, 2, kNextView, 3, 0},   {"all", 3, 0, kPrevView, 3, 2},
      {"all", 3, 228, kNextView, 3, 1},  // a view above 2 is view 0
  };
  GuestAddr p = NewLeaderboard();
  Frame(p);  // selection
  for (const Case& c : cases) {
    std::string what = c.progress;
    if (what == "all") AllAvailable();
    if (what == "3") Available({3});
    if (what == "none") Available({});
    Board() = c.board;
    View() = c.view;
    EXPECT_EQ(Frame(p, c.pressed), Played{0}) << what << " " << +c.board;
    EXPECT_EQ(Board(), c.boardAfter) << what << " " << +c.board;
    EXPECT_EQ(View(), c.viewAfter) << what << " " << +c.board;
    EXPECT_EQ(L(p).state.current, LP::kSelection) << "no read from the selection";
  }
  // The stored bytes stay as they are until a press.
  Board() = 226;
  View() = 228;
  EXPECT_EQ(Frame(p), Played{});
  EXPECT_EQ(Board(), 226);
  EXPECT_EQ(View(), 228);
}

// --- paging --------------------------------------------------------------------------------------

TEST_F(RankingPanelsTest, PagingOverThreeHundredRows) {
  View() = 1;
  Board() = 45;
  // The first page is ranks 1 to 100 of 300. The cursor, top and pageStart count from 0, while the
  // read takes a rank counted from 1.
  Rows(1, 100, 300);
  GuestAddr p = NewLeaderboard();
  ReadBoard(p);
  ASSERT_EQ(L(p).state.current, LP::kRows);
  EXPECT_EQ(LastRankRead(), (std::vector<uint64_t>{0, 1, 100, 1}));
  EXPECT_EQ(L(p).pageRows.get(), 100);
  EXPECT_EQ(L(p).totalRows.get(), 300);
  EXPECT_EQ(Frame(p, kUp), Played{}) << "rank 0 up stays silent";
  auto down_to = [&](int32_t row, uint32_t bits) {
    // Presses until the cursor arrives, completing any page read on the way, since the panel is
    // not back in its rows before that.
    while (L(p).cursor != row) {
      Frame(p, bits);
      if (L(p).state.current == LP::kReading) {
        Complete();
        Frame(p);
        ASSERT_EQ(L(p).state.current, LP::kRows);
      }
    }
  };
  down_to(98, kDown);
  // The window has 18 lines, 82 to 99, and the cursor is kept one line from its bottom: 98 - 16 =
  // 82.
  EXPECT_EQ(L(p).top.get(), 82);
  EXPECT_EQ(L(p).pageStart.get(), 0);
  Frame(p, kDown);
  EXPECT_EQ(L(p).cursor.get(), 99);
  EXPECT_EQ(L(p).top.get(), 83);
  // Row 99 is the last one loaded, so reaching it moves the page on by 50 and asks for 100 rows
  // from rank 51. Half of the old page is read again, so rows stay available on both sides of the
  // cursor.
  EXPECT_EQ(L(p).pageStart.get(), 50);
  EXPECT_EQ(L(p).state.current, LP::kReading);
  EXPECT_EQ(LastRankRead(), (std::vector<uint64_t>{0, 51, 100, 1}));
  Complete();
  Frame(p);
  EXPECT_EQ(L(p).cursor.get(), 99) << "a page read keeps the cursor";
  EXPECT_EQ(L(p).totalRows.get(), 300);
  down_to(50, kUp);
  // On the way up the cursor is kept one line below the window's top. Row 50 is the first of the
  // loaded page, so the page moves back by 50 to 0.
  EXPECT_EQ(L(p).top.get(), 49);
  EXPECT_EQ(L(p).pageStart.get(), 0);
  EXPECT_EQ(LastRankRead(), (std::vector<uint64_t>{0, 1, 100, 1}));
  // The last row down stays silent.
  Complete();
  Frame(p);
  L(p).cursor = 299;
  EXPECT_EQ(Frame(p, kDown), Played{});
}

TEST_F(RankingPanelsTest, ViewTwoPlacesTheCursorOnTheActiveUser) {
  View() = 2;
  Board() = 45;
  // Ranks 41 to 140 with the user at rank 60: the page starts at row 40, the cursor lands on row
  // 59, and the top is nine rows above it, at 50.
  Rows(41, 100, 500, 60);
  GuestAddr p = NewLeaderboard();
  ReadBoard(p);
  EXPECT_EQ(stats.Count(StatsCall::kEnumByXuid), 1u);
  EXPECT_EQ(L(p).pageStart.get(), 40);
  EXPECT_EQ(L(p).cursor.get(), 59);
  EXPECT_EQ(L(p).top.get(), 50);
  // In the first ten: top 0.
  Rows(1, 100, 500, 4);
  GuestAddr q = NewLeaderboard();
  ReadBoard(q);
  EXPECT_EQ(L(q).cursor.get(), 3);
  EXPECT_EQ(L(q).top.get(), 0);
  // The user not among the rows: the cursor on the page start.
  Rows(41, 100, 500);
  GuestAddr r = NewLeaderboard();
  ReadBoard(r);
  EXPECT_EQ(L(r).cursor.get(), 40);
  // The top is again nine rows above the cursor: 40 - 9 = 31.
  EXPECT_EQ(L(r).top.get(), 31);
}

// --- states --------------------------------------------------------------------------------------

TEST_F(RankingPanelsTest, SignOutClosesThePanelInEveryWaitingState) {
  Board() = 45;
  View() = 1;
  Rows(1, 5, 5);
  // Closing sets the panel's own flag, the widget's back flag and the pending state together, so
  // the three are tested as one.
  auto closed = [&](GuestAddr p) {
    return L(p).closing == 1 && W(p).closedByBack == 1 && W(p).state.pending == kWidgetClosing;
  };
  GuestAddr s1 = NewLeaderboard();
  Frame(s1);
  SignedIn(false);
  Frame(s1);
  EXPECT_TRUE(closed(s1)) << "state 1 (idle checks)";
  SignedIn(true);
  GuestAddr s2 = NewLeaderboard();
  Frame(s2);
  // The reading state is requested directly, so that it is entered with the user already signed
  // out.
  L(s2).state.pending = LP::kReading;
  SignedIn(false);
  Frame(s2);
  EXPECT_TRUE(closed(s2)) << "state 2";
  SignedIn(true);
  GuestAddr s3 = NewLeaderboard();
  ReadBoard(s3);
  SignedIn(false);
  Frame(s3);
  EXPECT_TRUE(closed(s3)) << "state 3";
  SignedIn(true);
  // A read that gives no rows leads to the empty state, not to the failed one.
  stats.SetRows({}, 0);
  GuestAddr s5 = NewLeaderboard();
  ReadBoard(s5);
  ASSERT_EQ(L(s5).state.current, LP::kBoardEmpty);
  EXPECT_EQ(L(s5).displayMode.get(), LP::kShowEmpty);
  SignedIn(false);
  Frame(s5);
  EXPECT_TRUE(closed(s5)) << "state 5";
}

TEST_F(RankingPanelsTest, RefusedCardFailureAndEndOfList) {
  Board() = 45;
  View() = 1;
  Rows(1, 20, 20);
  GuestAddr p = NewLeaderboard();
  ReadBoard(p);
  L(p).cursor = 2;
  // The local profile may not see gamer cards: refused, the message menu, then the rows again.
  EXPECT_EQ(Frame(p, kCard), Played{339});
  EXPECT_EQ(L(p).state.current, LP::kCardRefused);
  size_t reads = stats.Count(StatsCall::kEnumByRank);
  Frame(p);
  EXPECT_EQ(L(p).state.current, LP::kCardRefused);
  // Stands for the player accepting the message; the panel notices the flag on its next frame.
  W(AddrOf(p, &LP::messageMenu)).closedByAccept = 1;
  EXPECT_EQ(Frame(p), Played{333});
  Frame(p);
  EXPECT_EQ(L(p).state.current, LP::kRows);
  EXPECT_EQ(L(p).pageRows.get(), 20);
  EXPECT_EQ(L(p).cursor.get(), 2);
  EXPECT_EQ(stats.Count(StatsCall::kEnumByRank), reads) << "rows kept, nothing read";
  // A card on a row outside the loaded rows does nothing.
  L(p).cursor = 40;
  EXPECT_EQ(Frame(p, kCard), Played{});
  EXPECT_EQ(L(p).state.current, LP::kRows);
  // Back to the selection.
  EXPECT_EQ(Frame(p, kB), Played{333});
  // Back only requests the selection; the state changes on the frame after.
  EXPECT_EQ(L(p).state.pending, LP::kSelection);
  Frame(p);
  EXPECT_EQ(L(p).state.current, LP::kSelection);

  // A board whose number the service refuses: read failed, no arrows.
  image().U32(kWordTableOf46 + 4 * 45, 50);
  Frame(p, kA);
  EXPECT_EQ(L(p).state.current, LP::kReadFailed);
  EXPECT_EQ(L(p).displayMode.get(), LP::kShowFailed);
  EXPECT_EQ(L(p).selectorArrows, 0);
  EXPECT_EQ(Frame(p, kB), Played{333});
  EXPECT_EQ(L(p).state.pending, LP::kSelection);
  Frame(p);
  EXPECT_EQ(L(p).state.current, LP::kSelection);
  // A number the service takes, so that the reads below can start.
  image().U32(kWordTableOf46 + 4 * 45, 3);

  // View 0 ending with the end-of-list status: the board is empty.
  View() = 0;
  stats.Answer(StatsCall::kEnumerate, {997, 0x80070012});
  Frame(p, kA);
  Complete();
  Frame(p);
  EXPECT_EQ(L(p).state.current, LP::kBoardEmpty);
  // The same status in view 1 is a failure.
  Frame(p, kB);
  Frame(p);
  // The scripted status still stands, so only the view differs from the read before.
  View() = 1;
  Frame(p, kA);
  Complete();
  Frame(p);
  EXPECT_EQ(L(p).state.current, LP::kReadFailed);
}

// --- leaderboard drawing -------------------------------------------------------------------------

TEST_F(RankingPanelsTest, LeaderboardDrawing) {
  Board() = 3;
  View() = 1;
  AllAvailable();
  GuestAddr p = NewLeaderboard();
  GuestAddr primary = AddrOf(p, &Widget::primaryText);
  GuestAddr secondary = AddrOf(p, &Widget::secondaryText);
  GuestAddr title = AddrOf(p, &LP::title);
  // The loading dots by the frame counter.
  L(p).displayMode = LP::kShowLoading;
  // One dot per 16 frames, round after 64: the count is counter % 64 / 16 + 1, so 47 gives three
  // dots, 63 four, and 64 one again.
  for (auto [counter, dots] :
       {std::pair{0u, u"."}, std::pair{15u, u"."}, std::pair{16u, u".."}, std::pair{47u, u"..."},
        std::pair{63u, u"...."}, std::pair{64u, u"."}}) {
    L(p).frameCounter = counter;
    LP::Draw(g(), p);
    Texts t = Queue(primary);
    ASSERT_EQ(t.size(), 2u);
    EXPECT_EQ(t[1], dots) << counter;
    Queue(title);
  }
  // Board 3 shows its number, 45 none; the arrows while the flag is set.
  L(p).selectorArrows = 1;
  LP::Draw(g(), p);
  Texts t = TitleTexts(title);
  // The number shown is the board plus one, so board 3 reads "4 " before its name.
  EXPECT_EQ(t, (Texts{u"4 " + BoardName(3), Named(0, 71, 1), u"{", u"}", u"<", u">"}))
      << "the view line's glyphs with the title, the board line's with the widget's text";
  EXPECT_EQ(Queue(primary), (Texts{Named(4, 82, 0), u".", u"[", u"]", u"<", u">"}));
  Board() = 45;
  LP::Draw(g(), p);
  EXPECT_EQ(TitleTexts(title)[0], BoardName(45));
  Queue(primary);

  // Rows from a top above the page start: the two lines that cannot be read count.
  Rows(1, 30, 30, 0, 77);
  ReadBoard(p);
  Queue(primary);
  Queue(secondary);
  Queue(title);
  L(p).pageStart = 2;
  L(p).top = 0;
  L(p).cursor = 2;
  LP::Draw(g(), p);
  Texts ranks = Queue(secondary);
  ASSERT_EQ(ranks.size(), 3u * 16u) << "18 lines, two unreadable";
  EXPECT_EQ(ranks[0], u"1");
  // Three texts a row put the rank of the sixteenth drawn row at index 45.
  EXPECT_EQ(ranks[3 * 15], u"16");
  auto nodes = QueuedOn(primary);
  // Header (5), then fighter and name per row, the prompt and the board line's four glyphs.
  ASSERT_EQ(nodes.size(), 5u + 2u * 16u + 1u + 4u);
  EXPECT_EQ(nodes[5].text, u"") << "fighter 77 is no board: an empty text";
  EXPECT_EQ(nodes[6].text, u"p1");
  EXPECT_EQ(nodes[5].colour[1], 0.5f) << "the cursor's row (page start + 0)";
  EXPECT_EQ(nodes[7].colour[1], 1.0f);
  ClearQueue(primary);
  Queue(title);
  // A failed read: no arrows.
  L(p).displayMode = LP::kShowFailed;
  L(p).selectorArrows = 0;
  LP::Draw(g(), p);
  Texts failed = TitleTexts(title);
  EXPECT_EQ(failed, (Texts{BoardName(45), Named(0, 71, 1)}));
  EXPECT_EQ(Queue(primary), (Texts{Named(4, 83, 0)}));
}

// --- set-ups and the local panel -----------------------------------------------------------------

TEST_F(RankingPanelsTest, LeaderboardSetUpAndUpdate) {
  GuestAddr a = NewLeaderboard();
  size_t items = Items(AddrOf(a, &LP::messageMenu)).size();
  ASSERT_GT(items, 0u);
  GuestAddr b = Junk(sizeof(LP));
  Widget::Construct(g(), b);
  MenuWidget::Construct(g(), AddrOf(b, &LP::messageMenu));
  TextObjectConstruct(g(), AddrOf(b, &LP::title));
  // The other set-up, run on a panel that was only constructed; it must fill the message menu with
  // as many items as the first one did.
  ListPanelSetupWithCloseMasks(g(), b);
  EXPECT_EQ(Items(AddrOf(b, &LP::messageMenu)).size(), items) << "one copy of the items";
  EXPECT_EQ(W(b).acceptMask.get(), 0x1000u);
  EXPECT_EQ(W(b).altBackMask.get(), 0x400000u);
  EXPECT_EQ(W(AddrOf(b, &LP::messageMenu)).acceptMask.get(), 0x1000u);
  const auto& t = g().ref<TextObject>(AddrOf(b, &LP::title));
  EXPECT_EQ(t.layer.get(), 11u);
  EXPECT_EQ(t.sortKey.get(), -10);
  EXPECT_EQ(t.outline, 1);
  EXPECT_EQ(L(b).frameCounter.get(), 0u);
  // The counter's highest 32-bit value, so one update wraps it to 0.
  L(b).frameCounter = 0xFFFFFFFFu;
  LP::Update(g(), b);
  EXPECT_EQ(L(b).frameCounter.get(), 0u);
}

TEST_F(RankingPanelsTest, LocalPanelListsAndSwitching) {
  auto& progress = ProgressDataView(g());
  const GuestAddr scores =
      GlobalRecordAddress(GlobalRecord::kProgressData) + uint32_t(offsetof(ProgressData, scores));
  // Each of the 45 boards has a table of 80 bytes, cleared so that only the records set below
  // count.
  for (uint32_t k = 0; k < 45; ++k) TopTenTable::Clear(g(), scores + 80 * k);
  auto set = [&](uint32_t kind, uint32_t place, uint32_t score, int32_t time) {
    progress.scores[kind].entries[place].score = score;
    // The entry's id field holds the time.
    progress.scores[kind].entries[place].id = time;
  };
  set(2, 0, 500, 3600);
  set(5, 0, 900, 60);
  set(5, 1, 100, 120);
  Available({2, 5});
  GuestAddr p = NewLocal();
  auto& l = g().ref<LocalRankingPanel>(p);
  for (const auto& e : l.entries.entries) EXPECT_EQ(e.id.get(), -1);
  for (const auto& k : l.entryKinds) EXPECT_EQ(k.get(), 0);
  EXPECT_EQ(l.fixed, 0);
  // The overall board: each entry's own kind.
  Byte(226) = 45;
  LocalRankingPanel::Open(g(), p);
  // The overall list merges the boards by score: 900 from board 5, 500 from board 2 and 100 from
  // board 5, and entryKinds keeps the board each one came from.
  EXPECT_EQ(l.entries.entries[0].score.get(), 900u);
  EXPECT_EQ(l.entryKinds[0].get(), 5);
  EXPECT_EQ(l.entryKinds[1].get(), 2);
  EXPECT_EQ(l.entryKinds[2].get(), 5);
  // Switching reloads at once with sound 0.
  Press(p, kNext);
  ClearSounds();
  EXPECT_EQ(LocalRankingPanel::HandleInput(g(), p), 1u);
  EXPECT_EQ(Sounds(), Played{0});
  // From 45 the walk wraps to 0 and stops at 2, the first available board.
  EXPECT_EQ(Byte(226), 2);
  EXPECT_EQ(l.entries.entries[0].score.get(), 500u);
  for (const auto& k : l.entryKinds) EXPECT_EQ(k.get(), 2);
  // A fixed board: the selector is inert and the new record highlighted.
  PanelSetupWithSelection(g(), p, 5, 1);
  NoCopies(p, AddrOf(p, &LocalRankingPanel::title));
  LocalRankingPanel::LoadList(g(), p);
  EXPECT_EQ(l.fixed, 1);
  Press(p, kNext);
  ClearSounds();
  LocalRankingPanel::HandleInput(g(), p);
  EXPECT_EQ(Sounds(), Played{});
  // The stored board stays 2, although the panel shows board 5: a fixed board does not touch the
  // setting.
  EXPECT_EQ(Byte(226), 2);
  GuestAddr primary = AddrOf(p, &Widget::primaryText);
  GuestAddr secondary = AddrOf(p, &Widget::secondaryText);
  GuestAddr title = AddrOf(p, &LocalRankingPanel::title);
  ClearQueue(primary);
  LocalRankingPanel::Draw(g(), p);
  auto ranks = QueuedOn(secondary);
  // Ten rows of rank, score and time. Index 3 is the rank of row 1, and index 7 the score of row
  // 2, which board 5 leaves empty.
  ASSERT_EQ(ranks.size(), 30u);
  EXPECT_EQ(ranks[0].text, u"1");
  EXPECT_EQ(ranks[3].colour[1], 0.5f) << "row 1 is the new record";
  EXPECT_EQ(ranks[0].colour[1], 1.0f);
  EXPECT_EQ(ranks[7].text, u"--") << "an empty entry's score";
  // The cursor bar lies at the height of the highlighted row.
  EXPECT_EQ(W(p).cursorBar.rectangle.position.y.get(), ranks[3].y);
  Texts t = TitleTexts(title);
  EXPECT_EQ(t, (Texts{u"6 " + BoardName(5)})) << "no arrows while fixed";
  // A fixed board outside the boards is the overall board.
  PanelSetupWithSelection(g(), p, -3, 0);
  EXPECT_EQ(LocalRankingPanel::ShownBoard(g(), p), 45);
  // Back out.
  Press(p, kB);
  EXPECT_EQ(LocalRankingPanel::HandleInput(g(), p), 0u);
}

// --- what the player meets: the local rows' columns and the panels' key repeat -----------------

TEST_F(RankingPanelsTest, TheLocalRowsDrawRankScoreTimeAndFighterInTheirOwnColumns) {
  // The image's column offsets (rank, score, time, fighter) and the column factor.
  constexpr GuestAddr kColumnX[4] = {0x82018E1C, 0x82018E20, 0x82018E24, 0x82018E28};
  constexpr float kX[4] = {100.0f, 200.0f, 300.0f, 400.0f};
  // Different offsets for each column, so a value drawn in the wrong column shows up in its x.
  for (int i = 0; i < 4; ++i) image().F32(kColumnX[i], kX[i]);
  image().F32(comp::kRectOrigin, 2.0f);
  const GuestAddr scores =
      GlobalRecordAddress(GlobalRecord::kProgressData) + uint32_t(offsetof(ProgressData, scores));
  for (uint32_t k = 0; k < 45; ++k) TopTenTable::Clear(g(), scores + 80 * k);
  ProgressDataView(g()).scores[2].entries[0].score = 500;
  ProgressDataView(g()).scores[2].entries[0].id = 3600;
  Available({2});
  GuestAddr p = NewLocal();
  Byte(226) = 2;
  LocalRankingPanel::Open(g(), p);
  W(p).cursorBar.rectangle.scale.x = 8.0f;  // the column base: 8 x 2
  GuestAddr primary = AddrOf(p, &Widget::primaryText);
  GuestAddr secondary = AddrOf(p, &Widget::secondaryText);
  ClearQueue(primary);
  ClearQueue(secondary);
  LocalRankingPanel::Draw(g(), p);
  auto cells = QueuedOn(secondary);
  ASSERT_EQ(cells.size(), 30u) << "rank, score and time of ten rows";
  auto fighters = QueuedOn(primary);
  ASSERT_GE(fighters.size(), 4u + 10u) << "the header, then a fighter per row";
  // Each row's x of rank, score, time and fighter, the column base 16 on the column's offset.
  using Xs = std::array<float, 4>;
  std::vector<Xs> drawn;
  for (size_t row = 0; row < 10; ++row) {
    // The secondary text holds three cells a row, and the primary text four header texts before
    // the fighters.
    drawn.push_back(
        {cells[3 * row].x, cells[3 * row + 1].x, cells[3 * row + 2].x, fighters[4 + row].x});
  }
  // The base of 16 is added to each offset, for example 16 + 100 = 116 for the rank, and the ten
  // rows share the same columns.
  EXPECT_EQ(drawn, std::vector<Xs>(10, Xs{116.0f, 216.0f, 316.0f, 416.0f}));
  EXPECT_EQ(cells[1].text, u"500") << "the kept record's score in the score column";
  // Index 5 is the third cell of row 1, which has no record.
  EXPECT_EQ(cells[5].text, u"--") << "an empty entry's time in the time column";
}

TEST_F(RankingPanelsTest, AHeldDirectionRepeatsAfter32UpdatesThenEveryTwo) {
  // The image's timer step and listener table (its two source slots read nothing here).
  image().U32(addr::kDefaultCallbackTable, CountdownTickAddress);
  const GuestAddr nothing = NextFakeAddress();
  Fake(nothing, [](rex::Guest) {});
  image().VTable(InputListener::kVTable, {nothing, nothing});
  image().U32(kActionTable, kDown);  // action 0: down, in both panels' masks
  for (bool local : {true, false}) {
    SCOPED_TRACE(local ? "local" : "leaderboard");
    GuestAddr p = local ? NewLocal() : NewLeaderboard();
    InputListener& l = W(p).input;
    l.source = kListenerSourcePad;
    l.mapped = 0;
    l.memberIndex = 0;
    // The button word stays set through the updates, so any press after the first comes from the
    // repeat and not from a new press.
    g().set_u32(kMemberInputWords, kDown);
    std::vector<int> edges;
    for (int update = 0; update < 40; ++update) {
      InputListener::Update(g(), AddrOf(p, &Widget::input));
      if (l.pad.pressed & kDown) edges.push_back(update);
    }
    // The first update reports the press itself. The repeats start at update 34 and follow every
    // second one, which makes four presses in 40 updates.
    EXPECT_EQ(edges, (std::vector<int>{0, 34, 36, 38}));
    // Released before the next panel, so its first update sees a new press.
    g().set_u32(kMemberInputWords, 0);
  }
}

}  // namespace
}  // namespace qf::test
