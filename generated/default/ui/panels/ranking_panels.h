// The ranking screens' two panels: the local ranking panel (the ten best records of one board
// from the saved progress, with a board selector, or a fixed board with the new record
// highlighted) and the online leaderboard panel (a board and a view chosen, the rows read from
// the statistics service page by page, scrolled, and the gamer card of the highlighted row).
// Boards 0 to 44 are the fighter kinds, 45 the overall board. Main thread, inside the owners'
// update and draw.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/records/save_blocks.h"
#include "core/text/text_object.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/widget.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

namespace ranking {

inline constexpr int32_t kFighterBoards = 45;  // boards 0..44
inline constexpr int32_t kOverallBoard = 45;
inline constexpr int32_t kBoards = 46;
inline constexpr int32_t kViews = 3;  // 0 friends, 1 by rank, 2 around the active user

// Pad bits of the selectors.
inline constexpr uint32_t kBoardBits = 0x30000, kNextBoardBit = 0x20000;
inline constexpr uint32_t kViewBits = 0xC0000, kNextViewBit = 0x80000;

// The view line's selector glyphs (the board line's are kDialogIcons' first icon and
// ui::kSelectorRightGlyph).
inline constexpr GuestAddr kViewLeftGlyph = 0x820173A4;
inline constexpr GuestAddr kViewRightGlyph = 0x8201739C;

// The board after `board` in the direction `step` (+1 or -1) that is the overall board or an
// available fighter kind, wrapping 46 to 0 and -1 to 45. Every board is tried once, so with no
// kind available the search comes back to the overall board. A board outside 0..45 starts from
// the overall board.
int32_t NextAvailableBoard(Guest g, int32_t board, int32_t step);
// The board a saved byte names: the byte when it is 0..45, else the overall board.
int32_t BoardOf(uint8_t byte);

}  // namespace ranking

// The local ranking panel (1,988 bytes). Also called LeaderboardPanel by the leaderboard result
// screen's pages (the same table).
struct LocalRankingPanel {
  static constexpr GuestAddr kVTable = 0x8201A4B0;
  Widget widget;
  TopTenTable entries;         // +1664: score and time (the entry's id; 0xFFFFFFFF empty)
  be<int32_t> entryKinds[10];  // +1744
  be<float> kindColumnWidth;   // +1784
  be<int32_t> fixedBoard;      // +1788
  be<int32_t> newRecordIndex;  // +1792
  uint8_t fixed;               // +1796
  uint8_t pad1797[3];
  TextObject title;  // +1800

  // Slots (chosen: the widget family's per-state hooks).
  static constexpr uint32_t kSlotOpen = Widget::kSlotOnActivated;
  static constexpr uint32_t kSlotHandleInput = Widget::kSlotUpdateActive;
  static constexpr uint32_t kSlotDraw = Widget::kSlotDraw;
  // Chosen: slot 0, which the widget family never calls.
  static constexpr uint32_t kSlotDeletingDestructor = 0;

  // The title, then the widget base; the object freed when bit 0 of `flags` is set (also the
  // Hud's `HudTextPanel`). Answers the panel.
  static GuestAddr DeletingDestructor(Guest g, GuestAddr panel, uint32_t flags);
  static void Open(Guest g, GuestAddr panel);
  static void LoadList(Guest g, GuestAddr panel);
  static uint32_t HandleInput(Guest g, GuestAddr panel);
  static void Draw(Guest g, GuestAddr panel);
  // The board shown: the fixed board while the flag is set, else the settings' board.
  static int32_t ShownBoard(Guest g, GuestAddr panel);
};
static_assert(offsetof(LocalRankingPanel, entries) == 1664);
static_assert(offsetof(LocalRankingPanel, entryKinds) == 1744);
static_assert(offsetof(LocalRankingPanel, kindColumnWidth) == 1784);
static_assert(offsetof(LocalRankingPanel, fixedBoard) == 1788);
static_assert(offsetof(LocalRankingPanel, newRecordIndex) == 1792);
static_assert(offsetof(LocalRankingPanel, fixed) == 1796);
static_assert(offsetof(LocalRankingPanel, title) == 1800);
static_assert(sizeof(LocalRankingPanel) == 1988);

// The online leaderboard panel (3,624 bytes).
struct LeaderboardPanel {
  static constexpr GuestAddr kVTable = 0x8201D8AC;
  enum State : int16_t {
    kStart = 0,
    kSelection = 1,
    kReading = 2,
    kRows = 3,
    kReadFailed = 4,
    kBoardEmpty = 5,
    kCardRefused = 6,
  };
  enum DisplayMode : uint32_t {
    kShowPrompt = 0,
    kShowLoading = 1,
    kShowRows = 2,
    kShowFailed = 3,
    kShowEmpty = 4,
  };
  static constexpr int32_t kVisibleRows = 18;
  static constexpr int32_t kPageRows = 100;
  static constexpr int32_t kPageStep = 50;
  static constexpr uint32_t kGamerCardBit = 0x8000;

  Widget widget;
  be<float> selectorWidth;  // +1664
  StateLatch state;         // +1668
  uint8_t pad1678[2];
  be<uint32_t> displayMode;  // +1680
  uint8_t selectorArrows;    // +1684
  uint8_t idle;              // +1685
  uint8_t pad1686[2];
  be<int32_t> cursor;     // +1688
  be<int32_t> pageStart;  // +1692
  be<int32_t> pageRows;   // +1696
  be<int32_t> totalRows;  // +1700
  be<int32_t> top;        // +1704
  uint8_t freshRead;      // +1708
  uint8_t pad1709[3];
  MenuWidget messageMenu;     // +1712
  TextObject title;           // +3428
  be<uint32_t> frameCounter;  // +3616
  uint8_t closing;            // +3620
  uint8_t pad3621[3];

  // Slots (chosen: the widget family's per-frame update, opening hook, active state and draw).
  static constexpr uint32_t kSlotUpdate = Widget::kSlotUpdate;
  static constexpr uint32_t kSlotOpen = Widget::kSlotOnActivated;
  static constexpr uint32_t kSlotRunActiveState = Widget::kSlotUpdateActive;
  static constexpr uint32_t kSlotDraw = Widget::kSlotDraw;

  // Chosen: slot 0, which the widget family never calls.
  static constexpr uint32_t kSlotDeletingDestructor = 0;

  // The title, the message menu, then the widget base; the object freed when bit 0 of `flags`
  // is set (also `LabeledMenuWidget::DeletingDestructor`). Answers the panel.
  static GuestAddr DeletingDestructor(Guest g, GuestAddr panel, uint32_t flags);
  static void Update(Guest g, GuestAddr panel);
  static void Open(Guest g, GuestAddr panel);
  static uint32_t RunActiveState(Guest g, GuestAddr panel);
  static uint32_t StepMachine(Guest g, GuestAddr panel);
  static uint32_t HandleSelectorInput(Guest g, GuestAddr panel);
  // The cursor moved one row and the window and the page kept around it (a cursor bit pressed
  // in the rows state); 0 when a page read was requested.
  static uint32_t ScrollAndPage(Guest g, GuestAddr panel);
  static void Draw(Guest g, GuestAddr panel);
  static void BuildIdlePrompt(Guest g, GuestAddr panel, GuestAddr text);
  static void BuildListPrompt(Guest g, GuestAddr panel, GuestAddr text);
  static void DrawPrompt(Guest g, GuestAddr panel, GuestAddr text);
  // The settings' view, or view 0 for a byte above 2.
  static int32_t ViewOf(Guest g);
};
static_assert(offsetof(LeaderboardPanel, selectorWidth) == 1664);
static_assert(offsetof(LeaderboardPanel, state) == 1668);
static_assert(offsetof(LeaderboardPanel, displayMode) == 1680);
static_assert(offsetof(LeaderboardPanel, selectorArrows) == 1684);
static_assert(offsetof(LeaderboardPanel, idle) == 1685);
static_assert(offsetof(LeaderboardPanel, cursor) == 1688);
static_assert(offsetof(LeaderboardPanel, top) == 1704);
static_assert(offsetof(LeaderboardPanel, freshRead) == 1708);
static_assert(offsetof(LeaderboardPanel, messageMenu) == 1712);
static_assert(offsetof(LeaderboardPanel, title) == 3428);
static_assert(offsetof(LeaderboardPanel, frameCounter) == 3616);
static_assert(offsetof(LeaderboardPanel, closing) == 3620);
static_assert(sizeof(LeaderboardPanel) == 3624);

// Set-ups, run once on the constructed panel (the fixed-board one again each time scene 20 opens
// it).
void PanelSetupInputAndLayout(Guest g, GuestAddr panel);
void PanelSetupWithCloseMasks(Guest g, GuestAddr panel);
void PanelSetupWithSelection(Guest g, GuestAddr panel, int32_t board, int32_t row);
void PanelSetupWithList(Guest g, GuestAddr panel);
void ListPanelSetupWithCloseMasks(Guest g, GuestAddr panel);

// The two classes: the image's tables, their slots answered by the panels' operations.
inline constexpr rex::SlotRow kLocalRankingPanelSlots[] = {
    QF_SLOT(LocalRankingPanel::kSlotDeletingDestructor, LocalRankingPanel::DeletingDestructor),
    QF_SLOT(LocalRankingPanel::kSlotOpen, LocalRankingPanel::Open),
    QF_SLOT(LocalRankingPanel::kSlotHandleInput, LocalRankingPanel::HandleInput),
    QF_SLOT(LocalRankingPanel::kSlotDraw, LocalRankingPanel::Draw),
};
inline constexpr rex::SlotRow kLeaderboardPanelSlots[] = {
    QF_SLOT(LeaderboardPanel::kSlotDeletingDestructor, LeaderboardPanel::DeletingDestructor),
    QF_SLOT(LeaderboardPanel::kSlotUpdate, LeaderboardPanel::Update),
    QF_SLOT(LeaderboardPanel::kSlotOpen, LeaderboardPanel::Open),
    QF_SLOT(LeaderboardPanel::kSlotRunActiveState, LeaderboardPanel::RunActiveState),
    QF_SLOT(LeaderboardPanel::kSlotDraw, LeaderboardPanel::Draw),
};
inline constexpr rex::ClassTable kLocalRankingPanelClass{.name = "LocalRankingPanel",
                                                         .image = LocalRankingPanel::kVTable,
                                                         .rows = kLocalRankingPanelSlots};
inline constexpr rex::ClassTable kLeaderboardPanelClass{
    .name = "LeaderboardPanel", .image = LeaderboardPanel::kVTable, .rows = kLeaderboardPanelSlots};

}  // namespace qf
