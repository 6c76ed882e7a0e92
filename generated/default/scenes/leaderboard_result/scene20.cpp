// The leaderboard result screen: construction with the panel, the menus and the local top-list
// place, the per-frame update and draw with the waiting dots, and its eleven states.
#include "scenes/leaderboard_result/scene20.h"

#include <array>
#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/flow/system_flow.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "core/sound/sound.h"
#include "core/system/leaderboards.h"
#include "core/system/platform_request.h"
#include "core/system/platform_services.h"
#include "core/system/session_request.h"
#include "core/system/user_signin.h"
#include "core/text/text_pen.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/scene_steps/scene_steps.h"
#include "ui/panels/dialog_lists.h"

namespace qf {

namespace {

using rex::AddrOf;

constexpr int32_t kMoveSound = 69, kBackSound = 333;
constexpr int32_t kFadeFrames = 8, kMusicTrack = 9;
constexpr const TextGetter& kWaitingText = TextGetterAt(0x824CF938);  // LookupTextBank4Map86

Scene20& View(Guest g, GuestAddr scene) {
  return g.ref<Scene20>(scene);
}
PlayerSetup& Setup(Guest g) {
  return g.ref<PlayerSetup>(GetPlayerSetup(g));
}
bool Entered(Guest g, GuestAddr scene) {
  return View(g, scene).state.changed != 0;
}
// Only records the wanted state. The 0 is passed on by handlers so that Update's stepping loop
// runs again in the same frame; a handler that waits returns 1.
uint32_t Request(Guest g, GuestAddr scene, int16_t state) {
  View(g, scene).state.pending = state;
  return 0;
}
// Relies on the order of kStateRows: the two board reads lead to the score write, and the two
// result panels lead to the fade out.
uint32_t Next(Guest g, GuestAddr scene) {
  return Request(g, scene, int16_t(View(g, scene).state.current + 1));
}
GuestAddr Panel(GuestAddr scene) {
  return AddrOf(scene, &Scene20::panel);
}
GuestAddr ErrorMenu(GuestAddr scene) {
  return AddrOf(scene, &Scene20::errorMessage);
}
GuestAddr Prompt(GuestAddr scene) {
  return AddrOf(scene, &Scene20::signInPrompt);
}
const Widget& W(Guest g, GuestAddr widget) {
  return g.ref<Widget>(widget);
}

// The place of the last result in the local top ten: the entry of its table with its score and
// id; -1 when it is not among them.
int32_t FindInTopList(Guest g) {
  // One stack block holds the table and, right behind it, a raw vector header. The header is
  // zeroed first, so a list that stays unfilled counts as empty and has nothing to free.
  rex::GuestStackFrame frame(g, sizeof(TopTenTable) + sizeof(stl::Vector));
  const GuestAddr table = frame.addr(), list = frame.addr() + uint32_t(sizeof(TopTenTable));
  g.ref<stl::Vector>(list) = {};
  BuildTopEntryList(g, GetProgressData(g), table, list);
  const stl::Vector& v = g.ref<stl::Vector>(list);
  // The list holds 4-byte words, so the byte distance is divided by 4.
  const uint32_t listed = (uint32_t(v.last) - uint32_t(v.first)) / 4;
  const PlayerSetup& s = Setup(g);
  int32_t found = -1;
  // Bounded by the table's size and by the list's length, since entry i of one is matched with
  // word i of the other.
  for (uint32_t i = 0; i < TopTenTable::kEntries && i < listed; ++i) {
    const GuestAddr entry = table + uint32_t(sizeof(TopTenTable::Entry)) * i;
    if (!IsSecondWordValid(g, entry)) continue;
    const TopTenTable::Entry& e = g.ref<TopTenTable::Entry>(entry);
    // Table number, score and id must all agree, so an equal score from another result is not
    // mistaken for this one. The first match wins.
    if (int32_t(g.u32(v.first + 4 * i)) == s.resultTable && e.score == s.resultScore &&
        uint32_t(e.id) == s.resultId) {
      found = int32_t(i);
      break;
    }
  }
  // The header has no destructor to run, so its storage is released by hand, on the found and the
  // not found path alike.
  if (v.first) crt::OperatorDelete(g, v.first);
  return found;
}

// States 0, 1, 9 and 10.
uint32_t Start(Guest g, GuestAddr scene) {
  return Next(g, scene);
}
uint32_t FadeIn(Guest g, GuestAddr scene) {
  // The fade and the music are requested only on the first run of the state; later frames just
  // wait for the fader.
  if (Entered(g, scene)) {
    ScreenFadeToClear(g, kFadeFrames, 1);
    RequestMusicTrack(g, kMusicTrack, 0);
  }
  if (!ScreenFaderIsIdle(g, 1)) return 1;
  View(g, scene).display = Scene20::kShowWaiting;
  View(g, scene).dotFrames = 0;
  // Without Live the boards are skipped and the local panel comes next. With Live but no signed-in
  // pad the prompt comes first; only a signed-in player goes on to read the boards.
  if (!IsUserLiveEnabled(g, -1)) return Request(g, scene, Scene20::kModePanel);
  if (!IsActivePadSignedIn(g)) return Request(g, scene, Scene20::kSignInPrompt);
  return Request(g, scene, Scene20::kReadModeBoard);
}
uint32_t FadeOut(Guest g, GuestAddr scene) {
  if (Entered(g, scene)) {
    const float black = g.f32(addr::kCoordLow);
    ScreenFadeToColour(g, kFadeFrames, 1, black, black, black, g.f32(addr::kCoordHigh));
  }
  return ScreenFaderIsIdle(g, 1) ? Next(g, scene) : 1;
}
uint32_t Finish(Guest g, GuestAddr scene) {
  // Finish returns 1, which ends the stepping for this frame after the exit code is handed over.
  Scene::HandResultToHolder(g, scene, Scene::SettleExitCode(g, scene, 1), "scene 20");
  return 1;
}

// The states' handlers, by state.
constexpr std::array<StateHandler, Scene20::kStates> kStateRows = {
    &Start,
    &FadeIn,
    &Scene20::ReadOwnLeaderboardRow,
    &Scene20::ReadOwnLeaderboardRow,
    &Scene20::WriteImprovedScores,
    &Scene20::RunErrorMessage,
    &Scene20::RunSignInPrompt,
    &Scene20::RunModeResultsPanel,
    &Scene20::RunOverallResultsPanel,
    &FadeOut,
    &Finish,
};

}  // namespace

// A failed allocation gives 0, and nothing is constructed.
GuestAddr Scene20::Create(Guest g) {
  const GuestAddr scene = crt::OperatorNew(g, sizeof(Scene20));
  return scene ? Construct(g, scene) : 0;
}

GuestAddr Scene20::Construct(Guest g, GuestAddr scene) {
  // The block comes from a heap of used memory: what the steps leave alone reads 0.
  std::memset(g.host(scene), 0, sizeof(Scene20));
  Scene::Construct(g, scene);
  // Written after the base constructor, so that the scene's own table is the one that remains. The
  // panel and the two menus below follow the same order.
  View(g, scene).base.base.vtable = Scene20::kVTable;
  StateLatchInit(g, AddrOf(scene, &Scene20::state), kStart);
  TimedCallbackSlot::Init(g, AddrOf(scene, &Scene20::callbackSlot));
  const GuestAddr input = AddrOf(scene, &Scene20::input);
  InputListener::Construct(g, input);
  View(g, scene).writes = {};
  Widget::Construct(g, Panel(scene));
  View(g, scene).panel.widget.vtable = LocalRankingPanel::kVTable;
  TextObjectConstruct(g, AddrOf(Panel(scene), &LocalRankingPanel::title));
  MenuWidget::Construct(g, ErrorMenu(scene));
  View(g, scene).errorMessage.widget.vtable = MenuWidget::kVTable;
  MenuWidget::Construct(g, Prompt(scene));
  View(g, scene).signInPrompt.widget.vtable = FlowPanelG::kVTable;
  const GuestAddr background = AddrOf(scene, &Scene20::background);
  GraphicsObjectQuad::Construct(g, background);
  const GuestAddr text = AddrOf(scene, &Scene20::waitingText);
  TextObjectConstruct(g, text);

  ListenToFirstPlayer(g, input, 0xFF);
  Scene20& s = View(g, scene);
  s.modeBoard = 0;
  s.overallBoard = 0;
  s.modeRank = 0;
  s.overallRank = 0;
  s.modeRating = 0;
  s.overallRating = 0;
  s.display = kShowNothing;
  // -1 stands for "not in the top ten" until the search at the end of construction replaces it.
  s.topListIndex = -1;

  StopwatchStart(g);
  SetUpMenuBackground(g, background);
  StopwatchStop(g);
  InitScenePulseAndScreen(g, GetPlayerSetup(g));

  TextObject& t = g.ref<TextObject>(text);
  t.layer = 11;
  t.scaleX = g.f32(addr::kCoordHigh);
  t.scaleY = g.f32(addr::kCoordHigh);
  t.outline = 1;
  PanelSetupInputAndLayout(g, Panel(scene));
  PanelBuildItemsFromTableG(g, ErrorMenu(scene));
  PanelBuildItemsFromTableH(g, Prompt(scene));
  View(g, scene).dotFrames = 0;
  // Searched once and kept. The last result must therefore already be in the progress data and the
  // player setup when the scene is created, or the overall panel is skipped.
  View(g, scene).topListIndex = FindInTopList(g);
  return scene;
}

void Scene20::Destruct(Guest g, GuestAddr scene) {
  // Members go in reverse order of construction, ending with the scene base. The scene's own block
  // is not freed here.
  View(g, scene).base.base.vtable = Scene20::kVTable;
  TextObjectDestruct(g, AddrOf(scene, &Scene20::waitingText));
  GraphicsObject::Destruct(g, AddrOf(scene, &Scene20::background));
  // The 0 asks for destruction without freeing, because both menus are embedded in the scene's
  // block.
  MenuWidget::DeletingDestructor(g, Prompt(scene), 0);
  MenuWidget::DeletingDestructor(g, ErrorMenu(scene), 0);
  // The title belongs to the panel, so it goes before the panel's widget base.
  TextObjectDestruct(g, AddrOf(Panel(scene), &LocalRankingPanel::title));
  Widget::Destruct(g, Panel(scene));
  // The list owns heap storage only once something has been appended; clearing the header
  // afterwards leaves no stale pointer.
  if (const GuestAddr first = View(g, scene).writes.first) crt::OperatorDelete(g, first);
  View(g, scene).writes = {};
  InputListener::Destruct(g, AddrOf(scene, &Scene20::input));
  Scene::Destruct(g, scene);
}

void Scene20::Update(Guest g, GuestAddr scene) {
  // Handlers run repeatedly until one returns nonzero, so several state changes can pass in one
  // frame. The widgets update afterwards, which gives a menu opened by a state its first update in
  // the same frame.
  StepUntilDone(rex::SceneLog(), "scene 20's states", [&] { return RunState(g, scene) != 0; });
  for (const GuestAddr w : {Panel(scene), ErrorMenu(scene), Prompt(scene)}) {
    rex::CallVirtual<void>(g, w, Widget::kSlotUpdate);
  }
  TimedCallbackSlot::Invoke(g, AddrOf(scene, &Scene20::callbackSlot));
  View(g, scene).dotFrames = View(g, scene).dotFrames + 1;
}

uint32_t Scene20::RunState(Guest g, GuestAddr scene) {
  return RunStateTable(g, scene, AddrOf(scene, &Scene20::state), kStateRows);
}

uint32_t Scene20::ReadOwnLeaderboardRow(Guest g, GuestAddr scene) {
  // Two states share this handler, and the current state decides which board is read and which
  // pair of fields is filled.
  const bool overall = View(g, scene).state.current == kReadOverallBoard;
  if (Entered(g, scene)) {
    int32_t board = kOverallBoard;
    if (overall) {
      View(g, scene).overallBoard = board;
    } else {
      board = PlayerSetup::LookupWordOf46(g, GetPlayerSetup(g));
      View(g, scene).modeBoard = board;
    }
    // A negative board number, a refused request or a refused read all lead to the error message.
    if (board < 0) return Request(g, scene, kErrorMessage);
    if (!BuildStorageServerPathThunk(g, 0, uint32_t(board))) {
      return Request(g, scene, kErrorMessage);
    }
    if (!StatsEnumerateForActiveUserThunk(g, 1)) return Request(g, scene, kErrorMessage);
  }
  // Later frames only poll. The result is judged once the read has stopped.
  if (IsLeaderboardReadRunning(g)) return 1;
  if (!IsPlatformResultOk(g)) return Request(g, scene, kErrorMessage);
  // These zeros stay when the player has no row on the board, so a first result of 0 or more
  // passes the comparison in WriteImprovedScores.
  uint32_t rank = 0;
  int64_t rating = 0;
  const uint32_t rows = GetLeaderboardRowCount(g, 0);
  rex::GuestStackFrame frame(g, sizeof(LeaderboardRowRecord));
  const GuestAddr record = frame.addr();
  // The record is raw stack memory, so its string has to be constructed before a row is read into
  // it and destructed afterwards. The loop leaves with break, not return, so that the destructor
  // is reached.
  stl::WString::Construct(g, AddrOf(record, &LeaderboardRowRecord::name));
  const uint64_t me = GetActiveUserId64(g);
  for (uint32_t r = 0; r < rows; ++r) {
    // An unreadable row is skipped and does not end the search.
    if (!ReadLeaderboardRow(g, record, r, 0)) continue;
    const LeaderboardRowRecord& row = g.ref<LeaderboardRowRecord>(record);
    if (row.xuid == me) {
      rank = row.rank;
      rating = row.rating;
      break;
    }
  }
  stl::WString::Destruct(g, AddrOf(record, &LeaderboardRowRecord::name));
  Scene20& s = View(g, scene);
  if (overall) {
    s.overallRank = rank;
    s.overallRating = rating;
  } else {
    s.modeRank = rank;
    s.modeRating = rating;
  }
  return Next(g, scene);
}

uint32_t Scene20::WriteImprovedScores(Guest g, GuestAddr scene) {
  if (Entered(g, scene)) {
    const GuestAddr writes = AddrOf(scene, &Scene20::writes);
    // Empties the list by pulling its end back to its start; storage from an earlier run stays for
    // reuse.
    View(g, scene).writes.last = View(g, scene).writes.first.get();
    rex::GuestStackFrame frame(g, sizeof(SessionRequestEntry));
    const GuestAddr entry = frame.addr();
    const PlayerSetup& p = Setup(g);
    SessionRequestEntry& e = g.ref<SessionRequestEntry>(entry);
    e = {};
    e.rating = int64_t(uint64_t(p.resultScore));
    e.value1 = int32_t(uint32_t(p.resultId));
    e.value2 = p.resultTable;
    const int64_t score = e.rating;
    bool dropped = false;
    // An equal score is written as well: against a stored rating of 5000, a result of 5000 is sent
    // and one of 4999 is not.
    if (score >= View(g, scene).overallRating) {
      g.ref<SessionRequestEntry>(entry).viewIndex = uint32_t(int32_t(View(g, scene).overallBoard));
      dropped |= !stl::VectorAppend(g, writes, entry, sizeof(SessionRequestEntry));
    }
    const int32_t mode_board = View(g, scene).modeBoard;
    if (mode_board >= 0 && score >= View(g, scene).modeRating) {
      // The same entry serves both boards; only its view index differs between the two appends.
      g.ref<SessionRequestEntry>(entry).viewIndex = uint32_t(mode_board);
      dropped |= !stl::VectorAppend(g, writes, entry, sizeof(SessionRequestEntry));
    }
    // A list that could not hold every write is not sent: the message says so.
    if (dropped) {
      rex::SceneLog().error("scene 20: no memory for the score writes; none is sent");
      return Request(g, scene, kErrorMessage);
    }
    // Neither board was improved, so no request is started and the result panel follows at once.
    if (View(g, scene).writes.last == View(g, scene).writes.first) {
      return Request(g, scene, kModePanel);
    }
    if (!StartSessionRequestWithList(g, writes)) return Request(g, scene, kErrorMessage);
  }
  // The request was started on entry; the frames after that wait here for its end.
  if (IsSessionRequestRunning(g)) return 1;
  return Request(g, scene, IsPlatformResultOk(g) ? kModePanel : kErrorMessage);
}

uint32_t Scene20::RunErrorMessage(Guest g, GuestAddr scene) {
  const GuestAddr menu = ErrorMenu(scene);
  if (Entered(g, scene)) {
    View(g, scene).display = kShowError;
    rex::CallVirtual<void>(g, menu, Widget::kSlotOpen);
    Widget::SetInputEnabled(g, menu, 1);
  }
  // Accept and back mean the same here. The failure does not end the screen, because the local
  // results are still shown next.
  if (W(g, menu).closedByAccept || W(g, menu).closedByBack) {
    RequestSoundById(g, kMoveSound, 0);
    return Request(g, scene, kModePanel);
  }
  return 1;
}

uint32_t Scene20::RunSignInPrompt(Guest g, GuestAddr scene) {
  const GuestAddr prompt = Prompt(scene);
  if (Entered(g, scene)) {
    View(g, scene).display = kShowPrompt;
    rex::CallVirtual<void>(g, prompt, Widget::kSlotOpen);
    Widget::SetInputEnabled(g, prompt, 1);
  }
  if (W(g, prompt).closedByAccept) {
    RequestSoundById(g, kMoveSound, 0);
    Widget::ForceState5(g, prompt);
    // Any choice but the first continues without signing in. The first choice goes on to the
    // boards only if a pad is signed in by now.
    if (W(g, prompt).selectedIndex != 0) {
      Request(g, scene, kModePanel);
    } else if (IsActivePadSignedIn(g)) {
      Request(g, scene, kReadModeBoard);
    } else {
      View(g, scene).state.first = 1;  // the prompt again
    }
  } else if (W(g, prompt).closedByBack) {
    RequestSoundById(g, kBackSound, 0);
    Widget::ForceState5(g, prompt);
    Request(g, scene, kModePanel);
  }
  // Returned even after a request, so a state change made here waits for the next frame, unlike in
  // handlers that return the 0 of Request.
  return 1;
}

namespace {

// Shared by both result panels, which differ only in board, highlighted row and display value.
uint32_t RunPanelState(Guest g, GuestAddr scene, int32_t board, int32_t row,
                       Scene20::Display display) {
  const GuestAddr panel = Panel(scene);
  if (Entered(g, scene)) {
    // A negative row means there is no place to show. For the mode panel this goes straight to the
    // fade out, so the overall panel is skipped too.
    if (row < 0) return Request(g, scene, Scene20::kFadeOut);
    View(g, scene).display = display;
    PanelSetupWithSelection(g, panel, board, row);
    Widget::RequestState1(g, panel);
    Widget::SetInputEnabled(g, panel, 1);
  }
  if (W(g, panel).closedByAccept || W(g, panel).closedByBack) {
    RequestSoundById(g, kMoveSound, 0);
    // Closing the mode panel leads to the overall panel, and closing that one to the fade out.
    return Next(g, scene);
  }
  return 1;
}

}  // namespace

uint32_t Scene20::RunModeResultsPanel(Guest g, GuestAddr scene) {
  const PlayerSetup& p = Setup(g);
  return RunPanelState(g, scene, p.resultTable, p.resultPosition, kShowModeBoard);
}

uint32_t Scene20::RunOverallResultsPanel(Guest g, GuestAddr scene) {
  // The index is -1 for a result outside the local top ten, which sends this state directly to the
  // fade out.
  return RunPanelState(g, scene, kOverallBoard, View(g, scene).topListIndex, kShowOverallBoard);
}

void Scene20::Draw(Guest g, GuestAddr scene) {
  AdvanceScenePulse(g, GetPlayerSetup(g));
  const GuestAddr background = AddrOf(scene, &Scene20::background);
  // The background's vertices are brought up to date before it is registered for drawing.
  rex::CallVirtual<void>(g, background, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, background);
  for (const GuestAddr w : {Panel(scene), ErrorMenu(scene), Prompt(scene)}) {
    rex::CallVirtual<void>(g, w, Widget::kSlotDraw);
  }
  // The waiting text is rebuilt in each frame that shows it, and only while the display value asks
  // for it.
  if (View(g, scene).display == kShowWaiting) DrawWaitingText(g, scene);
  RegisterQuadListIfAny(g, AddrOf(scene, &Scene20::waitingText));
}

void Scene20::DrawWaitingText(Guest g, GuestAddr scene) {
  stl::LocalString<stl::WString> text(g);
  stl::WString::AssignText(g, text.addr(), LookupText(g, kWaitingText, 0));
  DrawTextWithDots(g, scene, text.addr());
}

void Scene20::DrawTextWithDots(Guest g, GuestAddr scene, GuestAddr text) {
  const float one = g.f32(addr::kCoordHigh);
  const GuestAddr object = AddrOf(scene, &Scene20::waitingText);
  TextPen pen(g);
  pen.Colour({one, one, one, one});
  const float x = g.f32(0x82000D84), y = g.f32(0x82000D80);
  const GuestAddr characters = stl::WString::Data(g, text);
  pen.Draw(object, x, y, characters, 6);
  // Measured from the text without its dots, so the text keeps its place while their number
  // changes.
  const float width = GetTextWidth(g, object, characters);
  // The count changes every 16 frames and runs from 1 to 4, repeating after 64. At frame 40 the
  // shift gives 2, so three dot texts are appended.
  const uint32_t dots = ((uint32_t(int32_t(View(g, scene).dotFrames) >> 4)) & 3) + 1;
  stl::LocalString<stl::WString> dot_text(g);
  for (uint32_t i = 0; i < dots; ++i)
    stl::WString::AppendText(g, dot_text.addr(), addr::kOverlayDots);
  // The dots are a separate draw, placed at x plus the scaled text width. FmaddS multiplies and
  // adds with a single rounding.
  pen.Draw(object, rex::ppc::FmaddS(width, g.f32(addr::kHalf), x), y, dot_text.data(), 4);
}

}  // namespace qf
