// A selection panel's frame: its state machine, the animations that run in every state (markers,
// sweep, highlight and the colour cycle), the driving pad's buttons, and the two choosing states:
// the fighter on the grid (state 1) and the chosen fighter's settings (state 2).
#include <array>

#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/player_setup.h"
#include "core/session/session_service.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "core/text/text_object.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::MulS;
using namespace selection_buttons;

// Advances one selection panel by a frame: Update runs the handler of the current state until a
// run returns non-zero, then moves the animations, which so see what the handler has just stored.
// The choosing and settings handlers switch state by writing state.pending and returning 0, which
// lets the next state enter in the same frame. While state.changed is set they only lay the panel
// out and read no buttons, so the press that led there is not used twice. Choices live in the
// guest's SelectionPanel, and a change or a refusal is answered with a sound.
constexpr int32_t kColourFrames = 30;
constexpr int32_t kColours = int32_t(kColourTableCount);
constexpr int32_t kHighestChoice = 12;
constexpr int32_t kMoveSound = 0, kDecideSound = 69, kBackSound = 333, kVariantSound = 338,
                  kRefusedSound = 339;

SelectionPanel& P(Guest g, GuestAddr panel) {
  return g.ref<SelectionPanel>(panel);
}
uint8_t GameMode(Guest g) {
  return GameStateView(g).gameMode;
}
// Modes 2 and 3 pin the settings cursor to row 1 and rule out the no-fighter choice.
bool FixedRows(Guest g) {
  const uint8_t mode = GameMode(g);
  return mode == 3 || mode == 2;
}
// Asks about the panel's own slot, not about drivingPad, which supplies the buttons. The two can
// differ, so a pad may be choosing for a slot that has none.
bool OwnSlotHasPad(Guest g, GuestAddr panel) {
  return PlayerSetup::HasPad(g, GetPlayerSetup(g), P(g, panel).slot) != 0;
}
// Id 46 may be chosen only for a slot without a pad, outside game modes 2 and 3.
bool NoFighterAllowed(Guest g, GuestAddr panel) {
  return !FixedRows(g) && !OwnSlotHasPad(g, panel);
}
GuestAddr Highlight(GuestAddr panel) {
  return AddrOf(panel, &SelectionPanel::highlight);
}
GuestAddr Marker(GuestAddr panel, uint32_t k) {
  return AddrOf(panel, &SelectionPanel::markers) + uint32_t(sizeof(CursorMarker)) * k;
}
// The row is not checked here; callers must pass 0 to kColours - 1.
GuestAddr Colour(int32_t row) {
  return kColourTable + uint32_t(sizeof(Vec4)) * uint32_t(row);
}

// The grid's neighbour of `id` in the direction the pressed word gives; `id` when the table's
// entry is not a fighter id (the image's data would send the cursor off the grid).
int32_t Neighbour(Guest g, int32_t id, uint32_t pressed) {
  // PressedDirection answers down when no direction bit is set, so callers test kAnyDirection
  // first. With several bits set, left wins over right, right over up, and up over down.
  const FighterNavigationEntry::Direction d = PressedDirection(pressed);
  // Checked before the table read, since the id is the index into it.
  if (id < 0 || id >= int32_t(kFighterIds)) return id;
  const auto& entry = g.ref<FighterNavigationEntry>(
      kFighterNavigationTable + uint32_t(sizeof(FighterNavigationEntry)) * uint32_t(id));
  const int32_t next = entry.neighbour[d];
  if (next < 0 || next >= int32_t(kFighterIds)) {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "fighter selection: the grid sends id {} to {}, not a fighter id; cursor kept", id,
                 next);
    return id;
  }
  return next;
}

// Call this after the new choice is stored: the portrait is worked out from the panel's fields,
// not from an argument.
void ChoiceChanged(Guest g, GuestAddr panel) {
  SelectionPanel::ApplyFighterPortrait(g, panel);
  RequestSoundById(g, kMoveSound, 0);
}

// takePart counts the other way from its name: ShownFighterId turns 0 into the random fighter and
// any other value into no fighter. Left and right flip it only for a slot without a pad, and the
// left shoulder sets 0. The result is 1 even without a change, so the state machine stops for this
// frame.
uint32_t ChooseTakePart(Guest g, GuestAddr panel, uint32_t pressed) {
  const uint8_t old = P(g, panel).takePart;
  uint8_t v = old;
  if (pressed & kLeftOrRight) {
    if (!OwnSlotHasPad(g, panel)) v = old == 0 ? 1 : 0;
  } else if (pressed & kLeftShoulder) {
    v = 0;
  } else if (pressed & kRightShoulder) {
    v = NoFighterAllowed(g, panel) ? 1 : 0;
  }
  P(g, panel).takePart = v;
  if (v != old) ChoiceChanged(g, panel);
  return 1;
}

// Directions take precedence over the shoulders. Only a real change of id refreshes the portrait
// and plays the move sound, so a press that leads back to the same fighter stays silent.
uint32_t ChooseOnGrid(Guest g, GuestAddr panel, uint32_t pressed) {
  const int32_t old = P(g, panel).fighterId;
  int32_t id = old;
  if (!(pressed & kAnyDirection)) {
    if (pressed & kLeftShoulder) {
      id = kRandomFighterId;
    } else if (pressed & kRightShoulder) {
      id = NoFighterAllowed(g, panel) ? kNoFighterId : kRandomFighterId;
    }
  } else {
    id = Neighbour(g, old, pressed);
    // One step further from the no-fighter choice where it cannot be chosen.
    if (id == kNoFighterId && !NoFighterAllowed(g, panel)) {
      // The second step uses the same pressed word, so the cursor passes over the no-fighter cell
      // in the direction it was already going.
      id = Neighbour(g, kNoFighterId, SelectionPanel::GetPressedButtons(g, panel));
    }
  }
  P(g, panel).fighterId = id;
  if (id != old) ChoiceChanged(g, panel);
  return 1;
}

// A choice of 0..12 stepped by left and right (no wrap) or set by a shoulder; true on a change.
bool StepChoice(be<int32_t>& choice, uint32_t pressed) {
  // The shoulders are applied after the step and so override it, the right one last. At 12, right
  // gives 13, which is cut back to 12; the result is false and the caller plays no move sound.
  const int32_t old = choice;
  int32_t v = old;
  if (pressed & kLeftOrRight) {
    v = (pressed & kRight) ? v + 1 : v - 1;
    if (v > kHighestChoice) {
      v = kHighestChoice;
    } else if (v < 0) {
      v = 0;
    }
  }
  if (pressed & kLeftShoulder) v = 0;
  if (pressed & kRightShoulder) v = kHighestChoice;
  choice = v;
  return v != old;
}

// Row 0: the level offset within the fighter's range, refused while the level is drawn at random.
bool StepLevelOffset(Guest g, GuestAddr panel, uint32_t pressed) {
  // False means the row cannot be changed at all, which makes the caller play the refused sound.
  // Standing at a limit still returns true and is merely silent.
  if (SelectionPanel::UsesRandomLevel(g, panel)) return false;
  const GuestAddr entry = ProfileRecord::GetKindEntryById(
      g, AddrOf(GetGameState(g), &GameState::profile), uint32_t(P(g, panel).fighterId));
  const KindEntry& levels = g.ref<KindEntry>(entry);
  // The offset is counted from the middle level, rounded down. Levels 3 to 10 give mid 6, so the
  // offset runs from -3 to 4.
  const int32_t low = levels.valueA, high = levels.valueB, mid = (low + high) >> 1;
  const int32_t lowest = low - mid, highest = high - mid;
  const int32_t old = P(g, panel).levelOffset;
  int32_t v = old;
  if (pressed & kLeftOrRight) {
    v = (pressed & kRight) ? v + 1 : v - 1;
    if (v > highest) {
      v = highest;
    } else if (v < lowest) {
      v = lowest;
    }
  }
  // Each shoulder stops at 0 on its way across: with the range -3 to 4, the left one takes 2 to 0
  // and then 0 to -3, and the right one takes -2 to 0 and then 0 to 4.
  if (pressed & kLeftShoulder) v = v <= 0 ? lowest : 0;
  if (pressed & kRightShoulder) v = v < 0 ? 0 : highest;
  P(g, panel).levelOffset = v;
  if (v != old) RequestSoundById(g, kMoveSound, 0);
  return true;
}

// Refused while the profile decides the colours, either by groupMode 1 or by slot. On a change the
// swatch and name plates are laid out again, after the new choice has been stored.
bool StepColourChoice(Guest g, GuestAddr panel, uint32_t pressed) {
  if (GameStateView(g).profile.groupMode == 1 || UsesProfileSlotColours(g)) return false;
  if (StepChoice(P(g, panel).colourChoice, pressed)) {
    RequestSoundById(g, kMoveSound, 0);
    SelectionPanel::LayoutColourSwatch(g, panel);
    SelectionPanel::LayoutNamePlates(g, panel);
  }
  return true;
}

uint32_t Idle(Guest, GuestAddr) {
  return 1;
}
uint32_t Inactive(Guest g, GuestAddr panel) {
  P(g, panel).active = 0;
  return 1;
}

// The position in this list is the state's number, with choosing at 1 and settings at 2. The
// assertion below checks only the count, so a swapped pair would go unnoticed.
constexpr auto kPanelStateHandlers = std::to_array<StateHandler>({
    Idle,
    SelectionPanel::ChooseFighterState,
    SelectionPanel::FighterSettingsState,
    SelectionPanel::StatPointsState,
    Idle,  // hold
    Inactive,
});
static_assert(kPanelStateHandlers.size() == size_t(SelectionPanel::kPanelStates));

}  // namespace

void SetUpPanelHighlight(Guest g, GuestAddr panel, GuestAddr width) {
  const GuestAddr label = AddrOf(panel, &SelectionPanel::texts);
  // The font's line height is multiplied by the label's vertical scale, so the bar stays as tall
  // as the text it lies behind.
  const float line = MulS(FontGetLineHeight(g, label), g.ref<TextObject>(label).scaleY);
  const GuestAddr highlight = Highlight(panel);
  UiSpriteTriple::SetupVisuals(g, highlight, g.f32(width), line, 1);
  rex::CallVirtual<void>(g, highlight, UiSpriteTriple::kSlotSetDrawLayer, 5);
  rex::CallVirtual<void>(g, highlight, UiSpriteTriple::kSlotSetOrderKey, -17);
}

uint32_t SelectionPanel::RunState(Guest g, GuestAddr panel) {
  return RunStateTable(g, panel, AddrOf(panel, &SelectionPanel::state), kPanelStateHandlers);
}

// The state machine goes first, so a new state or row is already in place when the animations
// step. StepUntilDone repeats it for as long as RunState returns 0.
void SelectionPanel::Update(Guest g, GuestAddr panel) {
  StepUntilDone(rex::SceneLog(), "a selection panel's state machine",
                [&] { return RunState(g, panel) != 0; });
  for (uint32_t k = 0; k < kMarkers; ++k) {
    rex::CallVirtual<void>(g, Marker(panel, k), CursorMarker::kSlotUpdate);
  }
  const float sweep = rex::ppc::SubS(P(g, panel).sweep, g.f32(kSweepStep));
  // Once the sweep falls below the lower limit it jumps back to the top and starts down again.
  P(g, panel).sweep = sweep < g.f32(addr::kLevelWeight) ? g.f32(addr::kCoordHigh) : sweep;
  rex::CallVirtual<void>(g, Highlight(panel), UiSpriteTriple::kSlotStepAnimation);

  const GuestAddr countdown = AddrOf(panel, &SelectionPanel::countdown);
  TimedCallbackSlot::Invoke(g, countdown);
  SelectionPanel& p = P(g, panel);
  // A finished countdown is refilled before the blend is worked out, and the phase moves on with
  // it, going from the last colour back to row 0.
  if (p.countdown.count <= 0) {
    p.countdown.count = kColourFrames;
    p.countdown.total = kColourFrames;
    const int32_t phase = p.colourPhase + 1;
    p.colourPhase = phase > kColours - 1 ? 0 : phase;
  }
  const int32_t phase = p.colourPhase;
  const int32_t next = phase + 1 < kColours ? phase + 1 : 0;
  const int32_t total = p.countdown.total;
  // The share falls from 1 to 0 as the countdown runs, so 15 of 30 frames left is 0.5, halfway
  // between this colour and the next. At the refill the old next colour becomes the current one at
  // share 1, so no jump shows. A total of 0 must not reach the division.
  const float t = total != 0 ? rex::ppc::DivS(float(int32_t(p.countdown.count)), float(total))
                             : g.f32(addr::kCoordLow);
  LerpVec3(g, AddrOf(panel, &SelectionPanel::tint), Colour(next), Colour(phase), t);
  P(g, panel).tint.a = g.f32(addr::kCoordHigh);
}

// Without a valid driving pad the word is 0, which the states read as no button pressed. The range
// check must precede the use of the slot as an index into listeners.
uint32_t SelectionPanel::GetPressedButtons(Guest g, GuestAddr panel) {
  const int32_t slot = P(g, panel).drivingPad;
  if (slot < 0 || slot >= int32_t(Scene7::kSlots)) return 0;
  if (!PlayerSetup::HasPad(g, GetPlayerSetup(g), slot)) return 0;
  return g.ref<Scene7>(P(g, panel).scene).listeners[uint32_t(slot)].pad.pressed;
}

// Returns 0 when it has used the press, and the calling state then ends its frame, so other
// buttons in the same word have no effect. A Y press that does not qualify returns 1 and is passed
// over silently.
uint32_t SelectionPanel::HandleVariantToggle(Guest g, GuestAddr panel) {
  const uint32_t pressed = GetPressedButtons(g, panel);
  if (!(pressed & kY) || GameMode(g) != 1 || SessionServiceIsState6(g) ||
      !IsPlayerPresent(g, panel)) {
    return 1;
  }
  RequestSoundById(g, kVariantSound, 0);
  P(g, panel).variantToggle = P(g, panel).variantToggle == 0 ? 1 : 0;
  return 0;
}

uint32_t SelectionPanel::ChooseFighterState(Guest g, GuestAddr panel) {
  if (P(g, panel).state.changed) {
    // Leaves the resolved view first, because ApplyFighterPortrait would otherwise show
    // resolvedFighterId instead of the choice under the cursor.
    P(g, panel).viewWord = 0;
    PlaceOnGrid(g, panel);
    ApplyFighterPortrait(g, panel);
    LayoutColourSwatch(g, panel);
    LayoutNamePlates(g, panel);
    return 1;
  }
  // X before everything: a fighter that may be chosen opens its settings in this frame.
  if (GetPressedButtons(g, panel) & kX) {
    // The no-fighter id needs its own test, as IsFighterLocked reports it as not locked.
    if (!IsFighterLocked(g, panel) && P(g, panel).fighterId != kNoFighterId) {
      RequestSoundById(g, kDecideSound, 0);
      P(g, panel).state.pending = kFighterSettings;
      return 0;
    }
    RequestSoundById(g, kRefusedSound, 0);
    return 1;
  }
  if (!HandleVariantToggle(g, panel)) return 1;
  const uint32_t pressed = GetPressedButtons(g, panel);
  // Under option1 the player picks no fighter, only whether the panel takes part.
  if (GameStateView(g).profile.option1 == 1) return ChooseTakePart(g, panel, pressed);
  return ChooseOnGrid(g, panel, pressed);
}

uint32_t SelectionPanel::FighterSettingsState(Guest g, GuestAddr panel) {
  if (P(g, panel).state.changed) {
    P(g, panel).viewWord = 0;
    PlaceOnGrid(g, panel);
    // Row 1 is set on entry and the up and down branch is skipped in these modes, so the cursor
    // stays there.
    if (FixedRows(g)) P(g, panel).settingsRow = 1;
    P(g, panel).sweep = g.f32(addr::kCoordLow);
    SetUpPanelHighlight(g, panel, kPanelHighlightWidth);
    PlaceSettingsCursor(g, panel);
    return 1;
  }
  if (GetPressedButtons(g, panel) & kLeaveSettings) {
    RequestSoundById(g, kBackSound, 0);
    P(g, panel).state.pending = kChooseFighter;
    return 0;
  }
  if (!HandleVariantToggle(g, panel)) return 1;
  const uint32_t pressed = GetPressedButtons(g, panel);
  if (!FixedRows(g) && (pressed & kUpOrDown)) {
    // Wraps over the three rows: down from 2 gives 3 and becomes 0, up from 0 gives -1 and becomes
    // 2. Down wins if both are pressed.
    int32_t row = P(g, panel).settingsRow + ((pressed & kDown) ? 1 : -1);
    if (row >= 3) {
      row = 0;
    } else if (row < 0) {
      row = 2;
    }
    P(g, panel).settingsRow = row;
    RequestSoundById(g, kMoveSound, 0);
    PlaceSettingsCursor(g, panel);
    return 1;
  }
  bool taken = true;
  switch (P(g, panel).settingsRow) {
    case 0:
      taken = StepLevelOffset(g, panel, pressed);
      break;
    case 1:
      // The result only decides the move sound. This row can always be changed, so taken stays
      // true.
      if (StepChoice(P(g, panel).secondChoice, pressed)) {
        RequestSoundById(g, kMoveSound, 0);
      }
      break;
    case 2:
      taken = StepColourChoice(g, panel, pressed);
      break;
    default:
      break;
  }
  // The button test matters because a blocked row reports false even in frames without a press,
  // which would repeat the refused sound.
  if (!taken && (pressed & kValueButtons)) RequestSoundById(g, kRefusedSound, 0);
  return 1;
}

void SelectionPanel::PlaceSettingsCursor(Guest g, GuestAddr panel) {
  const GuestAddr highlight = Highlight(panel);
  // The bar collapses onto the new row and grows back over the next frames.
  UiSpriteTriple::SetBarScaleY(g, highlight, g.f32(addr::kCoordLow));
  const SelectionPanel& p = P(g, panel);
  const int32_t row = p.settingsRow;
  float y = p.y;
  // A row outside the table leaves the bar level with the panel's own y.
  if (row >= 0 && row < int32_t(kSettingsRowOffsets.size())) {
    y = AddS(y, g.f32(kSettingsRowOffsets[size_t(row)]));
  }
  UiSpriteTriple::SetBarPosition(g, highlight, P(g, panel).x, y);
}

}  // namespace qf
