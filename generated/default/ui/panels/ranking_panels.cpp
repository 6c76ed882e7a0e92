/*
 * Runs and draws two ranking panels: a table of local high scores and an online leaderboard that
 * is read page by page. For either one a set-up routine binds the input, sizes the frame and
 * clears the fields; Open then measures the selector's width and starts the content, so set-up has
 * to come first. The local panel copies its rows out of the progress data whenever the board
 * changes. The leaderboard runs a latched state machine whose states set a display mode, and Draw
 * follows that mode. The chosen board and view live in the settings, which both input handlers
 * write directly.
 */
#include "quillfang_pch.h"

#include "ui/panels/ranking_panels.h"

#include <algorithm>

#include "core/composition/composition_area.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/dialog_text.h"
#include "core/flow/system_flow.h"
#include "core/image_constants.h"
#include "core/input/input_listener.h"
#include "core/records/player_setup.h"
#include "core/records/progress_data.h"
#include "core/records/settings.h"
#include "core/session/session_search.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_request.h"
#include "core/system/session_request.h"
#include "core/system/user_signin.h"
#include "core/text/string_format.h"
#include "core/text/string_routines.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "ui/menus/menu_constants.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/dialog_lists.h"
#include "ui/panels/panel_values.h"
#include "ui/widgets/element_states.h"
#include "world/display/digit_displays.h"

namespace qf {

using rex::ppc::AddS;
using rex::ppc::MulAddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

namespace {

using panel_values::kIdlePromptGlyph;
using panel_values::kNameColumnWidth;

using dialog::LocalWString;
using dialog::Vec2Record;
using dialog::Vec4Record;

// Words of the game image the two panels read.
constexpr GuestAddr kLocalFrameWidth = 0x82018E08;
constexpr GuestAddr kLeaderboardFrameWidth = 0x82018E0C;
constexpr GuestAddr kRankingX = 0x82018DFC;  // prompts, centre texts, selector lines
constexpr GuestAddr kLeaderboardPromptY = 0x82914030;
constexpr GuestAddr kRankColumnX = 0x82018E1C;
constexpr GuestAddr kScoreColumnX = 0x82018E20;
constexpr GuestAddr kTimeColumnX = 0x82018E24;
constexpr GuestAddr kLocalFighterColumnX = 0x82018E28;
constexpr GuestAddr kFighterColumnX = 0x82018E34;
constexpr GuestAddr kNameColumnX = 0x82018E38;
constexpr GuestAddr kFighterColumnWidth = 0x82018E10;
// The header columns' x offsets: columns 0 to 2 are shared, then the local panel's fourth and
// the leaderboard's fourth and fifth.
constexpr GuestAddr kHeaderColumn0X = 0x8201867C;
constexpr GuestAddr kHeaderColumn2X = 0x82018E2C;
constexpr GuestAddr kLocalHeaderColumn3X = 0x823A35F8;
constexpr GuestAddr kHeaderColumn4X = 0x82018E3C;
using ranking::kViewLeftGlyph;
using ranking::kViewRightGlyph;
// The prompts' button glyphs.
constexpr GuestAddr kListPromptGlyph = 0x82017388;

// Addresses of floats, not the floats themselves: Draw reads each through F. The number of entries
// must match the header loops, four columns on the local panel and five on the leaderboard.
constexpr GuestAddr kLocalHeaderX[4] = {kHeaderColumn0X, ui::kSwingOffsetA, kHeaderColumn2X,
                                        kLocalHeaderColumn3X};
constexpr GuestAddr kLeaderboardHeaderX[5] = {kHeaderColumn0X, ui::kSwingOffsetA, kHeaderColumn2X,
                                              ui::kSixCellRowY, kHeaderColumn4X};

// The alignment argument of the text draws: centred on the point, running right from it, or ending
// at it.
constexpr uint32_t kCentred = 6, kFromLeft = 4, kToRight = 5;
// The leaderboard binds all the local panel's actions and two more bits, 0xC0000.
constexpr uint32_t kLocalActions = 0x300FF, kLeaderboardActions = 0xF00FF;
constexpr uint16_t kActionDelay = 32, kActionInterval = 2;
// Each mask holds two bits, and either one counts as the direction.
constexpr uint32_t kUpBits = 0x11, kDownBits = 0x22;
// Written to the widget only by the set-ups with close masks; the other set-ups leave the accept
// and alternative back masks alone.
constexpr uint32_t kCloseAccept = 0x1000, kCloseAltBack = 0x400000;
constexpr int32_t kCueMoved = 0, kCueAccepted = 1, kCueBack = 333, kCueRefused = 339;

// Reads the word from guest memory at every call, so nothing here holds a copy of an image
// constant beyond the current call.
float F(Guest g, GuestAddr a) {
  return g.f32(a);
}

ProgressData& Progress(Guest g) {
  return ProgressDataView(g);
}
// The range test comes first so that a negative kind is never turned into a huge bit number. The
// overall board is not a fighter kind, so callers that accept it must test for it separately.
bool KindAvailable(Guest g, int32_t kind) {
  return kind >= 0 && kind < ranking::kFighterBoards &&
         TestBit(Progress(g).kindBits, uint32_t(kind));
}

// These three return references into the live settings, so an assignment changes the stored choice
// at once. The leaderboard uses this byte and the next, the local panel one of its own, so the two
// panels do not disturb each other's board. Read them through BoardOf or ViewOf, which catch
// values out of range.
uint8_t& BoardByte(Guest g) {
  return SettingsView(g).options226[1];
}  // +227
uint8_t& ViewByte(Guest g) {
  return SettingsView(g).options226[2];
}  // +228
uint8_t& LocalBoardByte(Guest g) {
  return SettingsView(g).options226[0];
}  // +226

// A board's name (an empty text outside the map).
GuestAddr BoardName(Guest g, int32_t board) {
  // The map is asked before the lookup, and the 0 returned for an unknown board is what Append
  // takes as nothing to add.
  if (!dialog::TextIdInMap<2, 5>(g, board)) return 0;
  return dialog::Text<2, 5>(g, board);
}
void Append(Guest g, GuestAddr s, GuestAddr text) {
  if (text) stl::WString::AppendText(g, s, text);
}
// "<board + 1> <name>" for a fighter board, the name alone for the overall board.
void BoardTitle(Guest g, GuestAddr s, int32_t board) {
  // Boards count from 0 and the shown number from 1: board 2 passes 3 to the format, then its name
  // follows.
  if (board < ranking::kOverallBoard)
    FormatWideString(g, s, panel_values::kNumberBeforeName, board + 1);
  Append(g, s, BoardName(g, board));
}

// The title text object's start: layer 11, sort key -10, scale 1, its second draw-mode byte 1.
void SetUpTitle(Guest g, TextObject& title) {
  title.layer = 11;
  title.sortKey = -10;
  title.scaleX = F(g, addr::kCoordHigh);
  title.scaleY = F(g, addr::kCoordHigh);
  title.outline = 1;
}

// Binds the input, lays out the frame and the cursor bar for a panel of frame width `width` whose
// height takes `rows_factor` line heights beyond the header.
void SetUpInputAndFrame(Guest g, GuestAddr panel, uint32_t actions, GuestAddr width_word,
                        GuestAddr rows_factor, TextObject& title) {
  // Shared by both set-ups. The frame's height comes to yB + h (1 + K + factor), with h the line
  // height, yB kFixedPitchWide and K kHalf. HeaderSpan returns K times the same sum, so each panel
  // must give both routines the same factor word, or its header and rows no longer line up with
  // its frame.
  InputListener::BindActions(g, AddrOf(panel, &Widget::input), actions, kActionDelay,
                             kActionInterval);
  SetUpTitle(g, title);
  float h = GetScaledTextLineHeight(g, panel);
  float w = F(g, width_word);
  float v = AddS(AddS(AddS(h, F(g, addr::kFixedPitchWide)), MulS(h, F(g, addr::kHalf))),
                 MulS(h, F(g, rows_factor)));
  UiQuadPairUpdate(g, panel, w, v, 0);
  float h2 = GetScaledTextLineHeight(g, panel);
  Widget::SetupFrameVisuals(g, panel, w, AddS(h2, F(g, comp::kBlurRectNear)), 1);
}

// The widest of the available kinds' names (and of `extra` texts) plus the arrows' room.
float WidestBoardName(Guest g, GuestAddr panel, bool views) {
  // Every candidate is measured as its text width plus line height times kStartCompositeX, the
  // same step DrawSelectorLines puts between the inner glyphs and the outer markers. Kinds that
  // are not available are left out, since the selector skips them.
  GuestAddr text = AddrOf(panel, &Widget::primaryText);
  float widest = F(g, addr::kCoordLow);
  auto measure = [&](GuestAddr s) {
    float x = MulAddS(GetScaledTextLineHeight(g, panel), F(g, comp::kStartCompositeX),
                      GetTextWidth(g, text, s));
    widest = std::max(widest, x);
  };
  for (int32_t k = 0; k < ranking::kFighterBoards; ++k) {
    if (KindAvailable(g, k)) measure(BoardName(g, k));
  }
  // Only the leaderboard has a view line, and its texts share the one width with the board names.
  if (views) {
    for (int32_t v = 0; v < ranking::kViews; ++v) measure(dialog::Text<0, 71>(g, v));
  }
  return widest;
}

// The leaderboard row of a read on the guest stack; its name string freed on the way out.
class RowRecord {
 public:
  // The frame member is built before this body runs and released after the destructor's body, so
  // the string always lies in live stack memory. The string sits at the record's first byte, which
  // is why the record's address also serves as the string's.
  explicit RowRecord(Guest g) : g_(g), frame_(g, sizeof(LeaderboardRowRecord)) {
    stl::WString::Construct(g, addr());
  }
  ~RowRecord() { stl::WString::Destruct(g_, addr()); }
  // A copy would destroy the same guest string a second time.
  RowRecord(const RowRecord&) = delete;
  RowRecord& operator=(const RowRecord&) = delete;
  GuestAddr addr() const { return frame_.addr(); }
  const LeaderboardRowRecord& row() const { return g_.ref<LeaderboardRowRecord>(addr()); }
  // Row `index` of view 0 of the completed read; false when it cannot be read.
  bool Read(int32_t index) {
    // The sign is tested before the cast, because -1 would otherwise ask for row 4294967295. The
    // record is meaningful only after a call that returned true, and the next call reuses it.
    return index >= 0 && ReadLeaderboardRowEntry(g_, addr(), uint32_t(index), 0) != 0;
  }

 private:
  Guest g_;
  rex::GuestStackFrame frame_;
};

// Ranks count from 1 and the panel's row positions from 0: rank 57 gives 56. Rank 0 would give -1
// and is held at 0.
int32_t RankToIndex(uint32_t rank) {
  int32_t r = int32_t(rank) - 1;
  return r < 0 ? 0 : r;
}

// Queues `text` with the object's scale shrunk so that it fits `room`, then restores the scale.
void DrawFitted(Guest g, GuestAddr object, GuestAddr at, GuestAddr colour, GuestAddr text,
                float room) {
  float c = F(g, addr::kCoordHigh);
  auto& t = g.ref<TextObject>(object);
  // The scale is put back to kCoordHigh, not to what it was before, so the object must be one that
  // normally draws at that scale, as SetUpTitle sets for the titles. Without the restore, the next
  // text drawn with this object would keep the shrunken size.
  float scale = TextSetScaleAndMeasure(g, object, text, room, c);
  t.scaleX = scale;
  t.scaleY = scale;
  TextObjectDrawString(g, object, at, colour, text, kCentred);
  t.scaleX = c;
  t.scaleY = c;
}

// The draw's one scratch string, emptied for the next text (its block kept until the draw
// returns).
GuestAddr Fresh(Guest g, const LocalWString& s) {
  // Returning the address lets a call empty the string and hand it on in one expression. Only one
  // text can be held at a time, so each must be drawn before the next Fresh.
  dialog::MakeEmpty(g, s.addr());
  return s.addr();
}

void DrawNumber(Guest g, GuestAddr object, GuestAddr at, GuestAddr colour, GuestAddr format,
                int32_t n, const LocalWString& scratch) {
  FormatWideString(g, Fresh(g, scratch), format, n);
  // The character address is fetched after the formatting, since filling the string can move its
  // characters.
  TextObjectDrawString(g, object, at, colour, scratch.data(), kCentred);
}

// The y of a panel's header line: yB + yA - K (yB + lh (1 + K + spacing)), and of its selector
// line without the yB + yA lead.
float HeaderSpan(Guest g, float lh, GuestAddr spacing) {
  // This is kHalf times the frame height worked out in SetUpInputAndFrame. Draw subtracts it from
  // the screen centre to find the header and selector lines, so spacing must be the word the
  // panel's set-up passed as rows_factor.
  float k = F(g, addr::kHalf), yb = F(g, addr::kFixedPitchWide);
  float inner = AddS(AddS(1.0f, k), F(g, spacing));
  return MulS(k, AddS(yb, MulS(lh, inner)));
}

// The title (board) line and, when `arrows`, its arrow glyphs; the leaderboard also has its view
// line below it.
void DrawSelectorLines(Guest g, GuestAddr panel, GuestAddr title, float ys, float lh, int32_t board,
                       int32_t view, bool view_line, bool arrows, float half_width) {
  // Both lines are centred on x0. With arrows on, each gets an inner glyph at x0 -/+ wd and an
  // outer marker at x0 -/+ w2; the left ones end at their point and the right ones start there, so
  // they grow away from the name.
  const Widget& w = g.ref<Widget>(panel);
  float x0 = F(g, kRankingX), c = F(g, addr::kCoordHigh);
  Vec2Record at(g);
  Vec4Record colour(g);
  colour.SetAll(c);
  {
    LocalWString s(g);
    BoardTitle(g, s.addr(), board);
    TextObjectDrawString(g, title, at.Set(x0, ys), colour.addr(), s.data(), kCentred);
  }
  float yv = SubS(ys, lh);
  if (view_line) {
    TextObjectDrawString(g, title, at.Set(x0, yv), colour.addr(), dialog::Text<0, 71>(g, view),
                         kCentred);
  }
  if (!arrows) return;
  // The board line's glyphs go with the widget's text on the leaderboard, with the title on the
  // local panel.
  GuestAddr board_text = view_line ? AddrOf(panel, &Widget::primaryText) : title;
  // Callers pass the full width from WidestBoardName, whatever the parameter's name says; the
  // factor kHalf is applied here. Because it is the widest name and not the current one, the
  // glyphs stay in place while the selection changes.
  float wd = MulS(half_width, F(g, addr::kHalf));
  float w2 = MulAddS(lh, F(g, comp::kStartCompositeX), wd);
  TextObjectDrawString(g, board_text, at.Set(SubS(x0, wd), ys), colour.addr(), kDialogIcons,
                       kToRight);
  if (view_line) {
    TextObjectDrawString(g, title, at.Set(SubS(x0, wd), yv), colour.addr(), kViewLeftGlyph,
                         kToRight);
  }
  TextObjectDrawString(g, board_text, at.Set(AddS(x0, wd), ys), colour.addr(),
                       ui::kSelectorRightGlyph, kFromLeft);
  if (view_line) {
    TextObjectDrawString(g, title, at.Set(AddS(x0, wd), yv), colour.addr(), kViewRightGlyph,
                         kFromLeft);
  }
  // From here the colour's alpha is the widget's pulse timer, so the outer markers pulse. The
  // names and inner glyphs have to be drawn before this line to keep their steady alpha.
  g.ref<Vec4>(colour.addr()).a = w.pulseTimer;
  TextObjectDrawString(g, board_text, at.Set(SubS(x0, w2), ys), colour.addr(), ui::kLeftMarkerText,
                       kToRight);
  if (view_line) {
    TextObjectDrawString(g, title, at.Set(SubS(x0, w2), yv), colour.addr(), ui::kLeftMarkerText,
                         kToRight);
  }
  TextObjectDrawString(g, board_text, at.Set(AddS(x0, w2), ys), colour.addr(), ui::kRightMarkerText,
                       kFromLeft);
  if (view_line) {
    TextObjectDrawString(g, title, at.Set(AddS(x0, w2), yv), colour.addr(), ui::kRightMarkerText,
                         kFromLeft);
  }
}

// The column base of a row: the widget's layout scale (its cursor bar's horizontal scale) times
// the image's column factor.
float ColumnBase(Guest g, GuestAddr panel) {
  return MulS(g.ref<Widget>(panel).cursorBar.rectangle.scale.x, F(g, comp::kRectOrigin));
}

// Both Draw methods call this last, after their strings have gone into the three text objects.
void RegisterTexts(Guest g, GuestAddr panel, GuestAddr title) {
  RegisterQuadListIfAny(g, AddrOf(panel, &Widget::primaryText));
  RegisterQuadListIfAny(g, AddrOf(panel, &Widget::secondaryText));
  RegisterQuadListIfAny(g, title);
}

// Closes the panel's widget because the active user signed out.
void CloseSignedOut(Guest g, GuestAddr panel) {
  // The close is reported as a back press, and the widget's state is only requested here; it
  // changes when the widget next takes up its pending state. Callers must stop working on the
  // panel's content after this.
  auto& p = g.ref<LeaderboardPanel>(panel);
  p.closing = 1;
  p.widget.closedByBack = 1;
  p.widget.state.pending = kWidgetClosing;
}

void ResetCursorBar(Guest g, GuestAddr panel) {
  // Sets the bar's height back to its starting scale after a cursor move or a finished read; the
  // rows state then steps it on in each frame without an up or down press.
  g.ref<Widget>(panel).cursorBar.rectangle.scale.y = F(g, addr::kCoordLow);
}

}  // namespace

// --- boards ------------------------------------------------------------------------------------

namespace ranking {

// The stored byte can hold any value, so one of kBoards or more falls back to the overall board
// instead of indexing past the tables.
int32_t BoardOf(uint8_t byte) {
  return byte < kBoards ? int32_t(byte) : kOverallBoard;
}

// Moves at least one step, then on past fighter kinds that are not available, wrapping at both
// ends. With kinds 1 and 2 unavailable and 3 available, a step of +1 from 0 gives 3; a step of -1
// from 0 gives the overall board. That board needs no availability bit, so there is a place to
// stop even when no fighter is available. Step must be 1 or -1.
int32_t NextAvailableBoard(Guest g, int32_t board, int32_t step) {
  int32_t b = board >= 0 && board < kBoards ? board : kOverallBoard;
  for (int32_t i = 0; i < kBoards; ++i) {
    b += step;
    if (b >= kBoards) b = 0;
    if (b < 0) b = kOverallBoard;
    if (b == kOverallBoard || KindAvailable(g, b)) break;
  }
  return b;
}

}  // namespace ranking

// --- set-ups -----------------------------------------------------------------------------------

void PanelSetupInputAndLayout(Guest g, GuestAddr panel) {
  // Leaves an empty, selectable table. The rows and the column width are filled by Open, so a
  // set-up run after Open would wipe them.
  auto& p = g.ref<LocalRankingPanel>(panel);
  SetUpInputAndFrame(g, panel, kLocalActions, kLocalFrameWidth, addr::kOverlayPanelMarginY,
                     p.title);
  Widget::ShowCursorBarFull(g, panel);
  TopTenTable::Clear(g, AddrOf(panel, &LocalRankingPanel::entries));
  for (auto& k : p.entryKinds) k = 0;
  p.fixedBoard = 0;
  p.newRecordIndex = 0;
  p.fixed = 0;
  p.kindColumnWidth = F(g, addr::kCoordLow);
}

void PanelSetupWithCloseMasks(Guest g, GuestAddr panel) {
  // The common set-up runs first and the masks are added to its result.
  PanelSetupInputAndLayout(g, panel);
  auto& w = g.ref<Widget>(panel);
  w.acceptMask = kCloseAccept;
  w.altBackMask = kCloseAltBack;
}

// Pins the panel to one board and marks one row, for showing a given entry. With fixed set,
// ShownBoard ignores the settings, board presses do nothing, and the arrows are not drawn. It must
// be set after the common set-up, which clears it. A row outside the table simply marks nothing.
void PanelSetupWithSelection(Guest g, GuestAddr panel, int32_t board, int32_t row) {
  PanelSetupInputAndLayout(g, panel);
  auto& p = g.ref<LocalRankingPanel>(panel);
  p.fixedBoard = board;
  p.newRecordIndex = row;
  p.fixed = 1;
}

void PanelSetupWithList(Guest g, GuestAddr panel) {
  auto& p = g.ref<LeaderboardPanel>(panel);
  SetUpInputAndFrame(g, panel, kLeaderboardActions, kLeaderboardFrameWidth, kDigitPitchMode1,
                     p.title);
  // Puts the panel in the state the selection prompt expects, with no rows and the next read
  // marked as a fresh one. The state latch is not touched here; Open starts it.
  p.freshRead = 1;
  p.displayMode = LeaderboardPanel::kShowPrompt;
  p.selectorArrows = 0;
  p.idle = 0;
  p.selectorWidth = F(g, addr::kCoordLow);
  p.cursor = 0;
  p.pageStart = 0;
  p.pageRows = 0;
  p.totalRows = 0;
  p.top = 0;
  p.frameCounter = 0;
  p.closing = 0;
  PanelBuildItemsFromTableF(g, AddrOf(panel, &LeaderboardPanel::messageMenu));
}

void ListPanelSetupWithCloseMasks(Guest g, GuestAddr panel) {
  // The message menu is built twice on this path: once by the plain set-up, then again by the
  // variant with masks, which therefore has to come last.
  PanelSetupWithList(g, panel);
  auto& w = g.ref<Widget>(panel);
  w.acceptMask = kCloseAccept;
  w.altBackMask = kCloseAltBack;
  PanelBuildItemsFromTableFWithMasks(g, AddrOf(panel, &LeaderboardPanel::messageMenu));
}

// --- the local ranking panel -------------------------------------------------------------------

int32_t LocalRankingPanel::ShownBoard(Guest g, GuestAddr panel) {
  const auto& p = g.ref<LocalRankingPanel>(panel);
  // A pinned board out of range becomes the overall board, the same fallback BoardOf gives the
  // settings byte.
  if (p.fixed) {
    int32_t b = p.fixedBoard;
    return b >= 0 && b < ranking::kBoards ? b : ranking::kOverallBoard;
  }
  return ranking::BoardOf(LocalBoardByte(g));
}

// The width is measured once per opening, so the arrows keep their distance while boards are
// changed.
void LocalRankingPanel::Open(Guest g, GuestAddr panel) {
  g.ref<LocalRankingPanel>(panel).kindColumnWidth = WidestBoardName(g, panel, false);
  LoadList(g, panel);
}

void LocalRankingPanel::LoadList(Guest g, GuestAddr panel) {
  auto& p = g.ref<LocalRankingPanel>(panel);
  int32_t b = ShownBoard(g, panel);
  if (b < ranking::kOverallBoard) {
    // The whole table is copied, so the panel keeps showing these rows until the next LoadList
    // even if the progress data changes. Every row of a fighter board belongs to that fighter,
    // hence the one kind for all of them.
    p.entries = Progress(g).scores[b];
    for (auto& k : p.entryKinds) k = b;
    return;
  }
  rex::GuestStackFrame frame(g, sizeof(U32Vector));
  GuestAddr list = frame.addr();
  auto& v = g.ref<U32Vector>(list);
  // An empty vector is three zero words. The callee fills it through its address, with one fighter
  // kind for each entry it writes to the table.
  v.first = 0;
  v.last = 0;
  v.end = 0;
  BuildTopEntryList(g, GlobalRecordAddress(GlobalRecord::kProgressData),
                    AddrOf(panel, &LocalRankingPanel::entries), list);
  // First and last are byte addresses and the elements are 4 bytes: 0x1000 and 0x1028 give 40 / 4
  // = 10 kinds.
  uint32_t n = (v.last - v.first) / 4;
  for (uint32_t i = 0; i < TopTenTable::kEntries; ++i) {
    // Without memory for the list every entry keeps kind 0.
    p.entryKinds[i] = i < n ? int32_t(g.u32(v.first + 4 * i)) : 0;
  }
  // The stack frame releases only the vector's three words; the block they point to belongs to
  // this method and must be freed here.
  if (v.first) crt::OperatorDelete(g, v.first);
}

uint32_t LocalRankingPanel::HandleInput(Guest g, GuestAddr panel) {
  // Back is polled before accept, and a 0 from either ends the method at once, so a press that
  // closes the panel cannot also change the board.
  if (Widget::PollBackInput(g, panel) == 0) return 0;
  if (Widget::PollAcceptInput(g, panel) == 0) return 0;
  auto& p = g.ref<LocalRankingPanel>(panel);
  uint32_t pressed = Widget::GetPadPressedBits(g, panel);
  // If both board bits arrive together, the next-board bit wins. The new board goes into the
  // settings first, because LoadList reads it back from there through ShownBoard.
  if (!p.fixed && (pressed & ranking::kBoardBits)) {
    int32_t step = (pressed & ranking::kNextBoardBit) ? 1 : -1;
    LocalBoardByte(g) =
        uint8_t(ranking::NextAvailableBoard(g, ranking::BoardOf(LocalBoardByte(g)), step));
    LoadList(g, panel);
    RequestSoundById(g, kCueMoved, 0);
  }
  return 1;
}

void LocalRankingPanel::Draw(Guest g, GuestAddr panel) {
  Widget::DrawLayers(g, panel);
  auto& p = g.ref<LocalRankingPanel>(panel);
  if (p.widget.state.current != kWidgetActive) return;
  const float c = F(g, addr::kCoordHigh), k = F(g, addr::kHalf), x0 = F(g, kRankingX);
  const float ya = F(g, addr::kScreenCentreY), yb = F(g, addr::kFixedPitchWide);
  const float lh = GetScaledTextLineHeight(g, panel);
  const float s = ColumnBase(g, panel);
  const float span = HeaderSpan(g, lh, addr::kOverlayPanelMarginY);
  GuestAddr primary = AddrOf(panel, &Widget::primaryText);
  GuestAddr secondary = AddrOf(panel, &Widget::secondaryText);
  GuestAddr title = AddrOf(panel, &LocalRankingPanel::title);
  Vec2Record at(g);
  Vec4Record colour(g);
  colour.SetAll(c);

  colour.SetRgb(k, k, c);
  // The sum is yB + yA - span. The rows start one line height plus kHalf of another beyond it and
  // go on by one line height each.
  float yh = SubS(AddS(yb, ya), span);
  for (int32_t i = 0; i < 4; ++i) {
    TextObjectDrawString(g, primary, at.Set(AddS(AddS(x0, s), F(g, kLocalHeaderX[i])), yh),
                         colour.addr(), dialog::Text<0, 72>(g, i), kCentred);
  }
  float y = AddS(AddS(yh, lh), MulS(lh, k));
  LocalWString text(g);
  for (int32_t i = 0; i < int32_t(TopTenTable::kEntries); ++i) {
    const auto& e = p.entries.entries[i];
    // An id of 0xFFFFFFFF marks an unused entry. In a used one the same field is the frame count
    // shown in the time column, so it must not be formatted before this test; unused entries show
    // kUnavailableValue in the score, time and fighter columns but keep their rank number.
    bool valid = uint32_t(e.id) != 0xFFFFFFFFu;
    colour.SetRgb(c, c, c);
    // Only a pinned panel marks a row. The bar is placed and drawn before the row's texts are
    // queued.
    if (p.fixed && i == p.newRecordIndex) {
      colour.SetRgb(c, k, k);
      p.widget.cursorBar.rectangle.position.x = x0;
      p.widget.cursorBar.rectangle.position.y = y;
      Widget::DrawCursorBar(g, panel);
    }
    float sr = ColumnBase(g, panel);
    DrawNumber(g, secondary, at.Set(AddS(sr, F(g, kRankColumnX)), y), colour.addr(),
               kGroupedNumberFormat, i + 1, text);
    if (valid) {
      AppendGroupedNumber(g, Fresh(g, text), int32_t(e.score.get()));
    } else {
      Append(g, Fresh(g, text), panel_values::kUnavailableValue);
    }
    TextObjectDrawString(g, secondary, at.Set(AddS(sr, F(g, kScoreColumnX)), y), colour.addr(),
                         text.data(), kCentred);
    if (valid) {
      AppendFrameCountAsTime(g, Fresh(g, text), uint32_t(e.id));
    } else {
      Append(g, Fresh(g, text), panel_values::kUnavailableValue);
    }
    TextObjectDrawString(g, secondary, at.Set(AddS(sr, F(g, kTimeColumnX)), y), colour.addr(),
                         text.data(), kCentred);
    Append(g, Fresh(g, text),
           valid ? BoardName(g, p.entryKinds[i]) : panel_values::kUnavailableValue);
    DrawFitted(g, primary, at.Set(AddS(sr, F(g, kLocalFighterColumnX)), y), colour.addr(),
               text.data(), F(g, kFighterColumnWidth));
    y = AddS(y, lh);
  }
  colour.SetRgb(c, c, c);
  float yt = SubS(SubS(ya, span), F(g, ui::kStatusHeaderInset));
  // View 0 is only a filler here, as the view line is switched off. The arrows go away on a pinned
  // panel, where board presses are ignored.
  DrawSelectorLines(g, panel, title, yt, lh, ShownBoard(g, panel), 0, false, !p.fixed,
                    p.kindColumnWidth);
  RegisterTexts(g, panel, title);
}

// --- the leaderboard panel ---------------------------------------------------------------------

int32_t LeaderboardPanel::ViewOf(Guest g) {
  uint8_t v = ViewByte(g);
  return v < ranking::kViews ? int32_t(v) : 0;
}

void LeaderboardPanel::Update(Guest g, GuestAddr panel) {
  Widget::Update(g, panel);
  // The message menu is a widget of its own and gets its update every frame, whether or not it is
  // open. The frame counter drives the loading dots and is set back to 0 when a read begins.
  rex::CallVirtual<void>(g, AddrOf(panel, &LeaderboardPanel::messageMenu), Widget::kSlotUpdate);
  auto& p = g.ref<LeaderboardPanel>(panel);
  p.frameCounter = p.frameCounter + 1u;
}

void LeaderboardPanel::Open(Guest g, GuestAddr panel) {
  auto& p = g.ref<LeaderboardPanel>(panel);
  p.selectorWidth = WidestBoardName(g, panel, true);
  p.closing = 0;
  // The latch starts last, and the machine takes its first step in RunActiveState.
  StateLatchInit(g, AddrOf(panel, &LeaderboardPanel::state), kStart);
}

uint32_t LeaderboardPanel::RunActiveState(Guest g, GuestAddr panel) {
  // Reads complete on later frames, so the machine settles after a few requests; the bound
  // keeps the frame from spinning should one ever complete at once.
  StepUntilDone(rex::UiLog(), "the leaderboard panel's machine",
                [&] { return StepMachine(g, panel) != 0; });
  auto& p = g.ref<LeaderboardPanel>(panel);
  // Back closes the panel only from the selection, where idle is set. In the other states the
  // machine itself handles back and returns to the selection.
  if (!p.idle) return 1;
  if (Widget::PollBackInput(g, panel) == 0) return 0;
  if (IsActivePadSignedIn(g)) return 1;
  CloseSignedOut(g, panel);
  return 0;
}

uint32_t LeaderboardPanel::HandleSelectorInput(Guest g, GuestAddr panel) {
  auto& p = g.ref<LeaderboardPanel>(panel);
  uint32_t pressed = Widget::GetPadPressedBits(g, panel);
  // Returns 0 when the board or view changed and 1 when nothing was pressed. A board press hides a
  // view press in the same frame. Views wrap at both ends. Setting freshRead makes the next read
  // drop the old position, which has no meaning in another list.
  if (pressed & ranking::kBoardBits) {
    int32_t step = (pressed & ranking::kNextBoardBit) ? 1 : -1;
    BoardByte(g) = uint8_t(ranking::NextAvailableBoard(g, ranking::BoardOf(BoardByte(g)), step));
  } else if (pressed & ranking::kViewBits) {
    int32_t v = ViewOf(g) + ((pressed & ranking::kNextViewBit) ? 1 : -1);
    if (v >= ranking::kViews) v = 0;
    if (v < 0) v = ranking::kViews - 1;
    ViewByte(g) = uint8_t(v);
  } else {
    return 1;
  }
  RequestSoundById(g, kCueMoved, 0);
  p.freshRead = 1;
  return 0;
}

namespace {

// Starts the read of the settings' view; 0 when it could not be started.
uint32_t StartRead(Guest g, LeaderboardPanel& p) {
  // View 2 begins with a page around the active user; its later pages are fetched by rank like
  // those of the default case, hence the fallthrough. Ranks count from 1, so a pageStart of 0 asks
  // for rank 1.
  switch (LeaderboardPanel::ViewOf(g)) {
    case 0:
      return StartFriendsLeaderboardReadEntry(g);
    case 2:
      if (p.freshRead) return StatsEnumerateForActiveUserThunk(g, LeaderboardPanel::kPageRows);
      [[fallthrough]];
    default:
      return StatsEnumerateByRank(g, uint32_t(p.pageStart + 1), LeaderboardPanel::kPageRows);
  }
}

// The first page of a fresh read of view 2: the page's first rank, and the cursor on the active
// user's row nine rows below the top (on the page start when the user is not among the rows).
void PlaceOnActiveUser(Guest g, LeaderboardPanel& p) {
  RowRecord row(g);
  // The page's position is known only from its first row, because this read was asked for by user
  // and not by rank. pageRows must already be set, since the search below runs over it.
  if (row.Read(0)) p.pageStart = RankToIndex(row.row().rank);
  p.cursor = p.pageStart.get();
  uint64_t me = GetActiveUserId64(g);
  for (int32_t i = 0; i < p.pageRows; ++i) {
    if (row.Read(i) && row.row().xuid.get() == me) {
      p.cursor = RankToIndex(row.row().rank);
      break;
    }
  }
  // A user of rank 57 gives cursor 56 and top 47; rank 4 gives cursor 3, and top is held at 0.
  p.top = std::max(p.cursor - 9, 0);
}

}  // namespace

uint32_t LeaderboardPanel::ScrollAndPage(Guest g, GuestAddr panel) {
  auto& p = g.ref<LeaderboardPanel>(panel);
  // The caller has checked that up or down was pressed, so anything that is not down is taken as
  // up, and down wins when both are.
  bool down = (Widget::GetPadPressedBits(g, panel) & kDownBits) != 0;
  int32_t last = p.totalRows - 1;
  int32_t next = p.cursor + (down ? 1 : -1);
  // The upper limit is applied before the lower one, so with no rows, where last is -1, the result
  // is still 0. At either end of the list the cursor stays put and no sound is played.
  next = std::max(std::min(next, last), 0);
  if (next == p.cursor) return 1;
  p.cursor = next;
  RequestSoundById(g, kCueMoved, 0);
  ResetCursorBar(g, panel);
  if (p.totalRows > kVisibleRows) {
    if (down) {
      // Scrolls when the cursor reaches the last visible line while rows remain beyond it, and on
      // the way up when it reaches the first. The cursor thus keeps one more row in sight ahead of
      // it until the list's end: with top 0, moving to row kVisibleRows - 1 makes top 1.
      if (p.cursor - p.top >= kVisibleRows - 1 && p.top + kVisibleRows < p.totalRows) {
        p.top = p.top + 1;
      }
    } else if (p.top > 0 && p.cursor < p.top + 1) {
      p.top = p.top - 1;
    }
  }
  int32_t window_end = std::min(p.top + kVisibleRows, p.totalRows.get());
  // Cursor, top and pageStart all count from the start of the whole list. When the visible window
  // runs past the loaded page on either side, the page moves by kPageStep and is read again.
  // freshRead is 0 by now, so the reading state keeps the cursor and top.
  if (window_end > p.pageStart + p.pageRows) {
    p.pageStart = p.pageStart + kPageStep;
  } else if (p.top < p.pageStart) {
    p.pageStart = std::max(p.pageStart - kPageStep, 0);
  } else {
    return 1;
  }
  p.state.pending = kReading;
  return 0;
}

uint32_t LeaderboardPanel::StepMachine(Guest g, GuestAddr panel) {
  auto& p = g.ref<LeaderboardPanel>(panel);
  // Commit makes the pending state current and marks whether it changed. It has to come before
  // anything reads the state, since entry is what lets each state do its preparations just once.
  StateLatchCommit(g, AddrOf(panel, &LeaderboardPanel::state));
  bool entry = p.state.changed != 0;
  uint32_t pressed = Widget::GetPadPressedBits(g, panel);
  auto request = [&](State s) { p.state.pending = s; };
  auto back_pressed = [&] { return (pressed & p.widget.backMask) != 0; };
  // What the rows and the empty board share: signing out closes, a board or view change reads
  // again, back returns to the selection. The step's result, or -1 to go on.
  auto shared_checks = [&]() -> int32_t {
    // Sign-in is checked first, so that no new read is requested for a user who has gone.
    if (!IsActivePadSignedIn(g)) {
      CloseSignedOut(g, panel);
      return 1;
    }
    if (HandleSelectorInput(g, panel) == 0) {
      request(kReading);
      return 0;
    }
    // Returning 1 leaves the selection for the next frame. With 0 it would be entered at once, set
    // idle, and RunActiveState would poll the same back press and close the whole panel.
    if (back_pressed()) {
      RequestSoundById(g, kCueBack, 0);
      request(kSelection);
      return 1;
    }
    return -1;
  };
  // Declared ahead of the switch because C++ does not allow a jump to a later case label past an
  // initialised variable in the same scope.
  int32_t shared = -1;
  switch (p.state.current) {
    case kStart:
      // Relies on the order of the State values: the state numbered one after kStart is entered in
      // the same frame.
      request(State(p.state.current + 1));
      return 0;
    case kSelection:
      if (entry) {
        p.selectorArrows = 1;
        p.displayMode = kShowPrompt;
        p.idle = 1;
        // Coming back from the rows also ends up here, so a new accept reads from the beginning
        // and does not resume the old page.
        p.freshRead = 1;
      }
      // The result is dropped on purpose: a change of board or view is stored here, but nothing is
      // read until accept.
      HandleSelectorInput(g, panel);
      if (IsActivePadSignedIn(g) && (pressed & p.widget.acceptMask)) {
        RequestSoundById(g, kCueAccepted, 0);
        request(kReading);
        return 0;
      }
      return 1;
    case kReading:
      // The read is started only on entry; later frames go straight to the polling below. Either
      // preparation failing leads to the failed state in the same frame.
      if (entry) {
        if (!IsActivePadSignedIn(g)) {
          CloseSignedOut(g, panel);
          return 1;
        }
        p.displayMode = kShowLoading;
        p.selectorArrows = 1;
        p.idle = 0;
        p.frameCounter = 0;
        int32_t number = LookupWordOf46(g, 0, ranking::BoardOf(BoardByte(g)));
        if (BuildStorageServerPathThunk(g, 0, uint32_t(number)) == 0) {
          request(kReadFailed);
          return 0;
        }
        // A page change arrives with freshRead at 0 and must keep its position. Only a new list
        // starts from zero.
        if (p.freshRead) {
          p.cursor = 0;
          p.pageStart = 0;
          p.pageRows = 0;
          p.totalRows = 0;
          p.top = 0;
        }
        if (StartRead(g, p) == 0) {
          request(kReadFailed);
          return 0;
        }
      }
      if (IsLeaderboardReadRunning(g) != 0) return 1;
      if (IsPlatformResultOk(g)) {
        request(kRows);
        return 0;
      }
      // For the friends view, a read that ends with no more entries means an empty board and not a
      // failure. The other views treat any unsuccessful end as failed.
      request(ViewOf(g) == 0 && IsLeaderboardReadNoMoreEntries(g) ? kBoardEmpty : kReadFailed);
      return 0;
    case kRows:
      if (entry) {
        p.displayMode = kShowRows;
        p.idle = 0;
        // The same state is entered again after a refused card, and then the rows, cursor and page
        // are still good and must not be set up anew.
        if (p.state.previous == kReading) {
          int32_t rows = int32_t(GetLeaderboardRowCount(g, 0));
          if (rows == 0) {
            request(kBoardEmpty);
            return 0;
          }
          p.pageRows = rows;
          if (p.freshRead) {
            p.totalRows = int32_t(GetLeaderboardTotalRows(g, 0));
            int32_t view = ViewOf(g);
            // The friends list is one page, so its total is the number of rows read. The window
            // can then never run past the page, and scrolling never asks for a read by rank.
            if (view == 0) p.totalRows = p.pageRows.get();
            if (view == 2) PlaceOnActiveUser(g, p);
          }
          ResetCursorBar(g, panel);
          // Cleared only after the total and the start position have been taken; from now on page
          // reads keep the cursor.
          p.freshRead = 0;
        }
      }
      if (int32_t r = shared_checks(); r >= 0) return uint32_t(r);
      if (pressed & kGamerCardBit) {
        RowRecord row(g);
        // Row reads count within the loaded page: cursor 56 with pageStart 30 reads row 26. A row
        // that cannot be read does nothing, while a refused card plays a sound and opens the
        // message menu.
        if (row.Read(p.cursor - p.pageStart) && ShowGamerCardForXuid(g, row.row().xuid) == 0) {
          RequestSoundById(g, kCueRefused, 0);
          request(kCardRefused);
          return 0;
        }
        return 1;
      }
      if (!(pressed & (kUpBits | kDownBits))) {
        auto& scale = p.widget.cursorBar.rectangle.scale.y;
        scale = MulAddS(scale, F(g, addr::kOne), F(g, addr::kFloat82000D9C));
        return 1;
      }
      return ScrollAndPage(g, panel);
    // Board and view presses are not handled here, which is why the arrows are hidden; back is the
    // one way on. It returns 1 so that the selection does not see the same press.
    case kReadFailed:
      if (entry) {
        p.selectorArrows = 0;
        p.displayMode = kShowFailed;
        p.idle = 0;
      }
      if (back_pressed()) {
        RequestSoundById(g, kCueBack, 0);
        request(kSelection);
      }
      return 1;
    case kBoardEmpty:
      if (entry) {
        p.displayMode = kShowEmpty;
        p.idle = 0;
      }
      shared = shared_checks();
      return shared < 0 ? 1 : uint32_t(shared);
    case kCardRefused: {
      GuestAddr menu = AddrOf(panel, &LeaderboardPanel::messageMenu);
      // Opened once, on entry. The menu is then watched each frame for either of its closing
      // flags.
      if (entry) rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
      const auto& m = g.ref<Widget>(menu);
      if (!m.closedByBack && !m.closedByAccept) return 1;
      RequestSoundById(g, kCueBack, 0);
      request(kRows);
      // As with back in the rows, the result is 1 so that the press that closed the menu is not
      // taken by the rows state as well.
      return 1;
    }
    default:
      return 1;
  }
}

// --- leaderboard drawing -----------------------------------------------------------------------

void LeaderboardPanel::BuildIdlePrompt(Guest g, GuestAddr, GuestAddr text) {
  Append(g, text, kIdlePromptGlyph);
  Append(g, text, kLegendSeparator);
  Append(g, text, dialog::Text<4, 81>(g, 0));
  Append(g, text, kLegendTrailer);
}

void LeaderboardPanel::BuildListPrompt(Guest g, GuestAddr, GuestAddr text) {
  Append(g, text, kListPromptGlyph);
  Append(g, text, kLegendSeparator);
  Append(g, text, dialog::Text<4, 80>(g, 0));
  Append(g, text, kLegendTrailer);
}

void LeaderboardPanel::DrawPrompt(Guest g, GuestAddr panel, GuestAddr text) {
  Vec2Record at(g);
  Vec4Record colour(g);
  colour.SetAll(F(g, addr::kCoordHigh));
  dialog::DrawWString(g, AddrOf(panel, &Widget::primaryText),
                      at.Set(F(g, kRankingX), F(g, kLeaderboardPromptY)), colour.addr(), text,
                      kCentred);
}

void LeaderboardPanel::Draw(Guest g, GuestAddr panel) {
  Widget::DrawLayers(g, panel);
  rex::CallVirtual<void>(g, AddrOf(panel, &LeaderboardPanel::messageMenu), Widget::kSlotDraw);
  auto& p = g.ref<LeaderboardPanel>(panel);
  if (p.widget.state.current != kWidgetActive) return;
  const float c = F(g, addr::kCoordHigh), k = F(g, addr::kHalf), x0 = F(g, kRankingX);
  const float ya = F(g, addr::kScreenCentreY), yb = F(g, addr::kFixedPitchWide);
  const float lh = GetScaledTextLineHeight(g, panel);
  const float span = HeaderSpan(g, lh, kDigitPitchMode1);
  GuestAddr primary = AddrOf(panel, &Widget::primaryText);
  GuestAddr secondary = AddrOf(panel, &Widget::secondaryText);
  GuestAddr title = AddrOf(panel, &LeaderboardPanel::title);
  Vec2Record at(g);
  Vec4Record colour(g);
  colour.SetAll(c);
  const int32_t view = ViewOf(g);

  switch (p.displayMode) {
    case kShowPrompt: {
      LocalWString s(g);
      BuildIdlePrompt(g, panel, s.addr());
      DrawPrompt(g, panel, s.addr());
      break;
    }
    case kShowLoading: {
      GuestAddr t = dialog::Text<4, 82>(g, 0);
      TextObjectDrawString(g, primary, at.Set(x0, ya), colour.addr(), t, kCentred);
      float w = GetTextWidth(g, primary, t);
      LocalWString dots(g);
      // Counts 1 to 4 and changes every 16 frames: frame 40 gives 40 / 16 = 2, so three copies;
      // frame 64 is back to one.
      uint32_t n = ((p.frameCounter / 16u) % 4u) + 1u;
      for (uint32_t i = 0; i < n; ++i) Append(g, dots.addr(), addr::kOverlayDots);
      // The loading text is centred on x0, so its right end lies at x0 plus kHalf of its width,
      // and the dots run on from there without shifting it.
      TextObjectDrawString(g, primary, at.Set(MulAddS(w, k, x0), ya), colour.addr(), dots.data(),
                           kFromLeft);
      break;
    }
    case kShowRows: {
      const float s = ColumnBase(g, panel);
      float yh = SubS(AddS(yb, ya), span);
      colour.SetRgb(k, k, c);
      for (int32_t i = 0; i < 5; ++i) {
        TextObjectDrawString(g, primary,
                             at.Set(AddS(AddS(s, x0), F(g, kLeaderboardHeaderX[i])), yh),
                             colour.addr(), dialog::Text<0, 73>(g, i), kCentred);
      }
      float y = AddS(AddS(yh, lh), MulS(lh, k));
      // Turns the window's top, counted in the whole list, into a row number of the loaded page.
      // The loop ends at the window's last line or the page's last row, whichever comes first.
      int32_t index = p.top - p.pageStart;
      const uint64_t me = GetActiveUserId64(g);
      RowRecord row(g);
      LocalWString text(g);
      for (int32_t line = 0; line < kVisibleRows && index < p.pageRows; ++line, ++index) {
        if (!row.Read(index)) continue;
        const LeaderboardRowRecord& r = row.row();
        colour.SetRgb(c, c, c);
        if (p.pageStart + index == p.cursor) {
          colour.SetRgb(c, k, k);
          p.widget.cursorBar.rectangle.position.x = x0;
          p.widget.cursorBar.rectangle.position.y = y;
        }
        // Comes after the cursor's colour and replaces it, so the active user's row keeps its own
        // colour even under the cursor; the bar still shows the selection.
        if (r.xuid.get() == me) colour.SetRgb(k, c, k);
        float sr = ColumnBase(g, panel);
        DrawNumber(g, secondary, at.Set(AddS(sr, F(g, kRankColumnX)), y), colour.addr(),
                   kGroupedNumberFormat, int32_t(r.rank.get()), text);
        // The 64-bit rating is cut to its low 32 bits before it is shown as a signed number.
        AppendGroupedNumber(g, Fresh(g, text), int32_t(uint32_t(uint64_t(r.rating.get()))));
        TextObjectDrawString(g, secondary, at.Set(AddS(sr, F(g, kScoreColumnX)), y), colour.addr(),
                             text.data(), kCentred);
        AppendFrameCountAsTime(g, Fresh(g, text), uint32_t(r.column1.get()));
        TextObjectDrawString(g, secondary, at.Set(AddS(sr, F(g, kTimeColumnX)), y), colour.addr(),
                             text.data(), kCentred);
        // Another player's value: a fighter outside the boards shows an empty text.
        int32_t kind = r.column2;
        GuestAddr name = kind >= 0 && kind < ranking::kBoards ? BoardName(g, kind) : 0;
        // A 0 address must not reach the drawing, so the emptied scratch string stands in for a
        // missing name.
        if (!name) {
          Fresh(g, text);
          name = text.data();
        }
        DrawFitted(g, primary, at.Set(AddS(sr, F(g, kFighterColumnX)), y), colour.addr(), name,
                   F(g, kFighterColumnWidth));
        DrawFitted(g, primary, at.Set(AddS(sr, F(g, kNameColumnX)), y), colour.addr(),
                   stl::WString::Data(g, row.addr()), F(g, kNameColumnWidth));
        y = AddS(y, lh);
      }
      colour.SetRgb(c, c, c);
      // The bar is drawn once, after the loop has stored the cursor row's position in it.
      Widget::DrawCursorBar(g, panel);
      LocalWString prompt(g);
      BuildListPrompt(g, panel, prompt.addr());
      DrawPrompt(g, panel, prompt.addr());
      break;
    }
    case kShowFailed:
      TextObjectDrawString(g, primary, at.Set(x0, ya), colour.addr(), dialog::Text<4, 83>(g, 0),
                           kCentred);
      break;
    case kShowEmpty:
      // The friends view has its own text for an empty list.
      TextObjectDrawString(g, primary, at.Set(x0, ya), colour.addr(),
                           view == 0 ? dialog::Text<4, 85>(g, 0) : dialog::Text<4, 84>(g, 0),
                           kCentred);
      break;
    default:
      break;
  }
  // The selector lines appear in every display mode; only the arrows depend on the state, through
  // selectorArrows.
  float ys = SubS(SubS(ya, span), F(g, ui::kStatusHeaderInset));
  DrawSelectorLines(g, panel, title, ys, lh, ranking::BoardOf(BoardByte(g)), view, true,
                    p.selectorArrows != 0, p.selectorWidth);
  RegisterTexts(g, panel, title);
}

// --- tables ------------------------------------------------------------------------------------

GuestAddr LocalRankingPanel::DeletingDestructor(Guest g, GuestAddr panel, uint32_t flags) {
  // The panel's own members go before the widget they extend. Bit 0 of flags frees the storage
  // too; without it the memory stays with its owner. After a free, the returned address must not
  // be used to reach the panel.
  TextObjectDestruct(g, AddrOf(panel, &LocalRankingPanel::title));
  Widget::Destruct(g, panel);
  if (flags & 1) crt::OperatorDelete(g, panel);
  return panel;
}

GuestAddr LeaderboardPanel::DeletingDestructor(Guest g, GuestAddr panel, uint32_t flags) {
  TextObjectDestruct(g, AddrOf(panel, &LeaderboardPanel::title));
  // The message menu is embedded in the panel, so it is destroyed in place and its storage goes
  // with the panel's.
  MenuWidgetDestruct(g, AddrOf(panel, &LeaderboardPanel::messageMenu));
  Widget::Destruct(g, panel);
  if (flags & 1) crt::OperatorDelete(g, panel);
  return panel;
}

}  // namespace qf
