#include "quillfang_pch.h"

#include <array>
#include <cstddef>

#include "core/timing/state_latch.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_steps.h"

// The choice lists and screens of the pause menu's inner states: the options tree (10, 11, 16 and
// their screens 14, 15, 20, 22), the state-9 page, the leaderboard (25) and the quit question
// (28). Every one follows the same step: the entering run opens the widget; later runs read its
// decisions and close the menu, go back to the parent, or enter a sub-state.

namespace qf {

namespace {

using namespace hud_steps;

// How the widget opens on the entering run.
enum class Opening : uint8_t {
  kMenu,    // `MenuWidget::Open`
  kWidget,  // `Widget::RequestState1`
};
// What a confirm press does.
enum class Confirm : uint8_t {
  kIgnored,  // only back leaves the screen
  kAsBack,   // leaves the screen exactly like a back press
  kEnters,   // enters the sub-state its selected index leads to
  kOutcome,  // index 0 ends the menu with an outcome; any other index is a back press
};

constexpr int16_t kNone = -1;
// A target that means "as a back press" (a choice the menu leads nowhere with).
constexpr int16_t kAsBackPress = -2;

constexpr std::array<int16_t, 4> kNoTargets = {kNone, kNone, kNone, kNone};

// A row states only what differs from a plain menu step: opened as a menu, nothing fresh, no
// labels, no targets, no follow-up.
struct MenuStepRow {
  int16_t state;
  size_t widget;
  Opening opening = Opening::kMenu;
  // The previous state from which the menu opens afresh (kNone: always afresh); from any other
  // it resumes (`Widget::RequestState2`) and pops a label, except from `showLabelsFrom`, which
  // shows the labels again.
  int16_t freshFrom = kNone;
  int16_t showLabelsFrom = kNone;
  bool hidesPair = false;  // the backdrop hidden on entry and shown again on going back
  Confirm confirm;
  // kEnters: the sub-state of selected indexes 0 to 3 and of any other index.
  std::array<int16_t, 4> targets = kNoTargets;
  int16_t otherTarget = kNone;
  int16_t hideLabelsIndex = kNone;  // kEnters: this index hides the labels instead of pushing one
  int16_t back;
  bool followUp = false;  // a set follow-up flag turns the way back into 23 on into 29
};

// clang-format off
constexpr MenuStepRow kMenuSteps[] = {
    {.state = 9,  .widget = offsetof(Hud, state9Panel),  .confirm = Confirm::kAsBack, .back = 7},
    {.state = 10, .widget = offsetof(Hud, state10Menu), .freshFrom = 5, .showLabelsFrom = 22, .confirm = Confirm::kEnters, .targets = {11, 16, 19, 22},
     .otherTarget = 11, .hideLabelsIndex = 3, .back = 5},
    {.state = 11, .widget = offsetof(Hud, state11Menu), .freshFrom = 10, .confirm = Confirm::kEnters, .targets = {12, 13, 14, 15}, .otherTarget = 12,
     .back = 10},
    {.state = 14, .widget = offsetof(Hud, state14Panel), .confirm = Confirm::kIgnored, .back = 11},
    {.state = 15, .widget = offsetof(Hud, state15Panel), .confirm = Confirm::kIgnored, .back = 11},
    // The menu offers choices 0 and 1 only; another confirmed index goes back to 10 as a back
    // press would, so that the menu never stays on a closed widget.
    {.state = 16, .widget = offsetof(Hud, state16Menu), .freshFrom = 10, .confirm = Confirm::kEnters, .targets = {17, 18, kAsBackPress, kAsBackPress},
     .otherTarget = kAsBackPress, .back = 10},
    {.state = 20, .widget = offsetof(Hud, state20Panel), .confirm = Confirm::kAsBack, .back = 19},
    {.state = 22, .widget = offsetof(Hud, state22Panel), .opening = Opening::kWidget, .hidesPair = true, .confirm = Confirm::kAsBack, .back = 10},
    {.state = 25, .widget = offsetof(Hud, state25Panel), .opening = Opening::kWidget, .confirm = Confirm::kAsBack, .back = 23, .followUp = true},
    {.state = 28, .widget = offsetof(Hud, state28Panel), .hidesPair = true, .confirm = Confirm::kOutcome, .back = 5},
};
// clang-format on
static_assert(std::size(kMenuSteps) == 10);

// State 28's outcome: the quit question answered yes.
constexpr int16_t kQuitOutcomeState = 32;
// Where state 25 goes when its panel closed itself (the user signed out).
constexpr int16_t kFollowUpState = 29;

void EnterWidget(Guest g, GuestAddr hud, const MenuStepRow& row, GuestAddr w) {
  int16_t previous = Previous(g, hud);
  if (row.freshFrom == kNone || previous == row.freshFrom) {
    if (row.opening == Opening::kMenu) {
      Open(g, w);
    } else {
      Widget::RequestState1(g, w);
    }
  } else {
    Widget::RequestState2(g, w);
    HelpBoxes(g, hud, previous == row.showLabelsFrom ? kOnMenuOpen : kOnMenuReturn);
  }
  if (row.hidesPair) HidePair(g, hud);
}

// Sound 333, the widget closed, the parent state next frame.
uint32_t GoBack(Guest g, GuestAddr hud, const MenuStepRow& row, GuestAddr w) {
  Sound(g, kSoundBack);
  Widget::ForceState5(g, w);
  if (row.hidesPair) ShowPair(g, hud);
  Go(g, hud, row.back);
  if (row.followUp && g.ref<LeaderboardPanel>(w).closing) {
    // 23 becomes current with 25 as its previous state at once, and 29 follows it next frame
    // as if entered from 23.
    StateLatchCommit(g, At(hud, offsetof(Hud, state)));
    Go(g, hud, kFollowUpState);
  }
  return 1;
}

uint32_t CloseMenu(Guest g, GuestAddr hud) {
  Hud::CloseMenuAndResume(g, hud);
  return 0;
}

uint32_t Enter(Guest g, GuestAddr hud, const MenuStepRow& row, GuestAddr w) {
  int32_t index = W(g, w).selectedIndex;
  int16_t target = index >= 0 && index < int32_t(row.targets.size()) ? row.targets[size_t(index)]
                                                                     : row.otherTarget;
  if (target == kAsBackPress) return GoBack(g, hud, row, w);
  Sound(g, kSoundItemChosen);
  Widget::ForceState5(g, w);
  if (index == row.hideLabelsIndex) {
    HelpBoxes(g, hud, kResetBoxes);
  } else {
    ItemChosen(g, hud, w);
  }
  Go(g, hud, target);
  return 0;
}

uint32_t RunMenuStepRow(Guest g, GuestAddr hud, const MenuStepRow& row) {
  GuestAddr w = At(hud, row.widget);
  if (Entered(g, hud)) {
    EnterWidget(g, hud, row, w);
    return 1;
  }
  const Widget& widget = W(g, w);
  if (widget.closedByAccept) {
    switch (row.confirm) {
      case Confirm::kIgnored:
        break;
      case Confirm::kAsBack:
        return widget.closedByAltBack ? CloseMenu(g, hud) : GoBack(g, hud, row, w);
      case Confirm::kEnters:
        return Enter(g, hud, row, w);
      case Confirm::kOutcome:
        if (widget.selectedIndex != 0) return GoBack(g, hud, row, w);
        Sound(g, kSoundFirstOutcome);
        Widget::ForceState5(g, w);
        HelpBoxes(g, hud, kResetBoxes);
        Go(g, hud, kQuitOutcomeState);
        return 0;
    }
  }
  if (widget.closedByBack) {
    return widget.closedByAltBack ? CloseMenu(g, hud) : GoBack(g, hud, row, w);
  }
  return 1;
}

// The rows serve exactly the states the Hud hands to them, in that order.
constexpr bool RowsServeTheirStates() {
  if (std::size(Hud::kRowStepStates) != std::size(kMenuSteps)) return false;
  for (size_t i = 0; i < std::size(kMenuSteps); ++i) {
    if (kMenuSteps[i].state != Hud::kRowStepStates[i]) return false;
  }
  return true;
}
static_assert(RowsServeTheirStates());

}  // namespace

uint32_t Hud::StepMenuRowState(Guest g, GuestAddr hud) {
  int16_t state = H(g, hud).state.current;
  for (const MenuStepRow& row : kMenuSteps) {
    if (row.state == state) return RunMenuStepRow(g, hud, row);
  }
  return 1;
}

}  // namespace qf
