/*
 * These developer pages let the pad change live game data and print it back as text lines. An
 * Update first asks GatesPass, then moves the cursor, and then lets the row under the cursor
 * decide which field a left or right press changes. A Draw gives DrawPageLines a fixed layout and
 * a lambda that appends one row's value, so the row numbers in a page's Update and Draw have to
 * stay in step. The navigation checks leave a page by writing a pending state into the owning Hud,
 * never by switching the page directly.
 */
#include "quillfang_pch.h"

#include <algorithm>
#include <cstddef>

#include "core/drawing/fader.h"
#include "core/flow/dialog_text.h"
#include "core/image_constants.h"
#include "core/main_loop/display_flags.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound.h"
#include "core/text/string_format.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_edit.h"
#include "scenes/hud/debug_page_texts.h"
#include "scenes/hud/debug_page_tools.h"
#include "scenes/hud/hud.h"
#include "scenes/hud/hud_page_draws.h"
#include "scenes/hud/hud_steps.h"
#include "scenes/hud/page_lines.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

// The pages that edit game data while a stage runs (the profile options, the game flags, the
// scene values, the fighter edit page), the draws of the switch, flag, sound and fighter edit
// pages, and the navigation checks the page classes share.

namespace qf {

namespace {

using namespace debug_page;

constexpr uint32_t kAcceptBit = 0x1000;   // A
constexpr uint32_t kBackBits = 0x802000;  // B, BACK
constexpr uint32_t kLeaveBit = 0x100000;  // left stick click
constexpr uint32_t kLowBit = 0x10000;     // LB: set to the low end
constexpr uint32_t kHighBit = 0x20000;    // RB: set to the high end
constexpr uint32_t kPreviousFighter = 0x400;
constexpr uint32_t kNextFighter = 0x800;
constexpr int16_t kTopMenuState = 5;

GuestAddr Owner(Guest g, GuestAddr page) {
  return g.ref<DebugPage>(page).owner;
}
// The state is only recorded as pending in the Hud's latch, narrowed to 16 bits.
void Request(Guest g, GuestAddr page, uint16_t state) {
  hud_steps::Go(g, Owner(g, page), int16_t(state));
}
bool LeftRight(uint32_t pressed) {
  return (pressed & kLeftRightBits) != 0;
}
// XOR toggles the bit, so left and right presses have the same effect on a switch.
void Flip(uint8_t& byte, uint8_t mask) {
  byte = uint8_t(byte ^ mask);
}

// --- the game flags page ---

// The flag word and mask of row `row`; nullptr for a word past GameState's four.
be<uint32_t>* FlagOf(Guest g, int32_t row, uint32_t* mask) {
  // The upper half of a descriptor picks the word and its low six bits pick the bit. A descriptor
  // of 0x00020005 gives word 2 and mask 0x20.
  uint32_t d = g.u32(GameFlagsPage::kDescriptors + 4 * uint32_t(row));
  uint32_t word = d >> 16, bit = d % 64;
  GameState& s = GameStateView(g);
  // A null return leaves the mask unwritten, which is why callers start it at 0. A bit number of
  // 32 to 63 gives mask 0, because a 32-bit shift that wide is undefined: such a row reads as
  // clear and toggling it changes nothing.
  if (word >= std::size(s.flagWords)) return nullptr;
  *mask = bit < 32 ? 1u << bit : 0u;
  return &s.flagWords[word];
}

// --- the page layouts (labels from the image's tables) ---

constexpr GuestAddr kFighterEditLabels = 0x8291432C;
constexpr GuestAddr kGameFlagLabels = 0x82914398;
constexpr GuestAddr kCollisionLabels = 0x82914414;
constexpr GuestAddr kDisplaySwitchLabels = 0x82914430;
constexpr GuestAddr kSoundLabels = 0x829144E4;

// With kNoGroups as the last group line, no blank lines are inserted. The label table given here
// takes precedence in DrawPageLines, so kSwitchLabels goes unread for these pages.
constexpr PageLayout Layout(int16_t lines, float factor, GuestAddr labels) {
  return {lines, factor, 320.0f, 760.0f, 0, kNoGroups, PageText::kSwitchLabels, labels};
}
constexpr PageLayout kFighterEditLayout = Layout(9, 4.5f, kFighterEditLabels);
constexpr PageLayout kGameFlagsLayout = Layout(GameFlagsPage::kLines, 5.0f, kGameFlagLabels);
constexpr PageLayout kCollisionLayout = Layout(DebugCollisionPage::kLines, 3.5f, kCollisionLabels);
constexpr PageLayout kDisplaySwitchLayout =
    Layout(DebugDisplaySwitchPage::kLines, 5.0f, kDisplaySwitchLabels);
constexpr PageLayout kSoundLayout = Layout(DebugSoundPage::kLines, 2.5f, kSoundLabels);

void OnOff(Guest g, GuestAddr s, bool on) {
  stl::WString::AppendText(g, s, on ? kPageSetText : kPageClearText);
}
void Number(Guest g, GuestAddr s, int32_t v) {
  FormatWideString(g, s, DebugPageText(g, PageText::kShared, kIntegerFormat), v);
}

// The experience a level starts and ends at: 16 x L^2 points.
constexpr int32_t kTopLevel = 200;
// This is where level 199 ends and level 200 starts: 16 x 199 x 199 = 633616.
constexpr int32_t kMostExperience = 633616;
static_assert(16 * (kTopLevel - 1) * (kTopLevel - 1) == kMostExperience);
// Level 10 runs from ExperienceAt(9) = 1296 to ExperienceAt(10) = 1600. The clamp matters for the
// start of level 0: squaring -1 would give 16 instead of 0.
int32_t ExperienceAt(int32_t level) {
  level = std::max(level, 0);
  return 16 * level * level;
}
// Update and Draw both ask this, so the last row shows dashes exactly when it refuses edits.
bool ExperienceEditable(Guest g, const Fighter& f) {
  return f.object.actor.level < kTopLevel && GameStateView(g).gameMode != 2;
}

// Fields of the fighter edit page, as offsets in the fighter: the stat bytes and the signed
// counter (chosen: no table of the image places it; the halfword before gauge A).
constexpr uint32_t InActor(size_t field) {
  // Adds up the nested offsets, because the step helpers take a guest address instead of a
  // reference.
  return uint32_t(offsetof(Fighter, object) + offsetof(GameObject, actor) + field);
}
constexpr uint32_t kStatsOffset = InActor(offsetof(ActorRecord, stats));
constexpr uint32_t kCounterOffset = InActor(offsetof(ActorRecord, eventCleared));
// Names the same halfword as kCounterOffset: the offset serves the stepping helper, the reference
// serves direct stores and the draw.
be<int16_t>& Counter(Fighter& f) {
  return f.object.actor.eventCleared;
}
constexpr int32_t kCounterLimit = 100;

}  // namespace

// --- the navigation checks -------------------------------------------------------------------

uint32_t HudPage::CheckAcceptButton(Guest g, GuestAddr page, uint16_t state) {
  // All the accept and back checks answer 1 for "nothing pressed, carry on" and 0 once a state
  // change has been requested.
  if ((DebugPage::PressedBits(g, page) & kAcceptBit) == 0) return 1;
  hud_steps::Sound(g, kSoundItemChosen);
  Request(g, page, state);
  return 0;
}

uint32_t HudPage::CheckBackButton(Guest g, GuestAddr page, uint16_t state) {
  if ((DebugPage::PressedBits(g, page) & kBackBits) == 0) return 1;
  hud_steps::Sound(g, kSoundBack);
  Request(g, page, state);
  return 0;
}

uint8_t HudPage::CheckCloseButton(Guest g, GuestAddr page) {
  return Hud::CloseMenuOnStart(g, Owner(g, page)) != 0 ? 1 : 0;
}

void HudPage::CheckLeaveButton(Guest g, GuestAddr page) {
  uint32_t pressed = DebugPage::PressedBits(g, page);
  // The three outcomes exclude each other, and the stick click wins over Start when both are
  // pressed.
  if (pressed & kLeaveBit) {
    ScreenFadeToColourDefault(g, 0, 0, g.f32(addr::kHalf));
    const Hud& hud = g.ref<Hud>(Owner(g, page));
    // The range check keeps the listener address inside padListeners. With no valid owner pad the
    // binding is skipped, but the return to the top menu is still requested.
    if (hud.ownerPad >= 0 && hud.ownerPad < int8_t(Hud::kPads)) {
      InputListener::BindActions(g,
                                 Owner(g, page) + uint32_t(offsetof(Hud, padListeners)) +
                                     uint32_t(hud.ownerPad) * uint32_t(sizeof(InputListener)),
                                 0xFF, 16, 2);
    }
    Request(g, page, kTopMenuState);
  } else if (pressed & kHudStartBit) {
    DisplayFlagsSetModeTwo(g);
  } else {
    DisplayFlagsSetModeOne(g);
  }
}

void HudPage::EnterWithTextMode(Guest g, GuestAddr) {
  ScreenFadeToClear(g, 0, 0);
  SetTextFontFlags(g, 1);
}

void HudPage::DoNothing(Guest, GuestAddr) {}

// --- the editors -----------------------------------------------------------------------------

void DebugProfilePage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return;
  uint32_t pressed = DebugPage::PressedBits(g, page);
  MoveCursor(g, page, pressed, kLines);
  if (!LeftRight(pressed)) return;
  ProfileRecord& p = GameStateView(g).profile;
  int32_t row = g.ref<DebugPage>(page).cursor;
  constexpr int32_t kLastRate = 6;
  // Rows 0 and 1 are single bits of one byte, rows 2 to 12 are bits 0 to 10 of the flag word (row
  // 7 toggles 0x20), and row 13 is a number.
  if (row == 0) {
    Flip(p.flags, 0x02);
  } else if (row == 1) {
    Flip(p.flags, 0x04);
  } else if (row >= 2 && row <= 12) {
    p.flagWord = uint16_t(p.flagWord ^ (1u << (row - 2)));
  } else if (row == 13) {
    // The sum is made in 32 signed bits so that stepping down from 0 gives a negative number,
    // which the next lines can wrap to 6; in a byte it would become 255.
    int32_t rate = int32_t(p.rate) + Direction(pressed);
    if (rate > kLastRate) rate = 0;
    if (rate < 0) rate = kLastRate;
    p.rate = uint8_t(rate);
  }
}

void GameFlagsPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return;
  uint32_t pressed = DebugPage::PressedBits(g, page);
  MoveCursor(g, page, pressed, kLines);
  if (!LeftRight(pressed)) return;
  uint32_t mask = 0;
  if (be<uint32_t>* word = FlagOf(g, g.ref<DebugPage>(page).cursor, &mask)) {
    *word = uint32_t(*word) ^ mask;
  }
}

void DebugSceneWorkPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) {
    // Failing the gates has work of its own on this page: the fade is started and the font flags
    // go back to 0 before it returns.
    ScreenFadeToColourDefault(g, 0, 0, g.f32(addr::kHalf));
    SetTextFontFlags(g, 0);
    return;
  }
  uint32_t pressed = DebugPage::PressedBits(g, page);
  // An up or down press ends the step here, so one press cannot move the cursor and also change a
  // value.
  if (pressed & kUpDownBits) {
    MoveCursor(g, page, pressed, kLines);
    return;
  }
  // Rows 0 to 20 by threes: vectors 3, 0, 1, 2 (unit range), then 4, 5, 6 (signed range).
  constexpr uint32_t kVectors[7] = {3, 0, 1, 2, 4, 5, 6};
  constexpr int32_t kUnitGroups = 4;
  int32_t row = g.ref<DebugPage>(page).cursor;
  // Guards the lookup below: a row outside the page would index past the seven entries of
  // kVectors.
  if (row < 0 || row >= kLines) return;
  int32_t group = row / 3;
  // Vectors are 16 bytes apart and a row reaches only the first three floats of one. Row 10 is
  // group 3, component 1, so it edits vector 2 at byte 36 in the unit range.
  GuestAddr value = GetSceneWork(g) + uint32_t(offsetof(SceneWork, vectors)) +
                    16 * kVectors[group] + 4 * uint32_t(row % 3);
  if (group < kUnitGroups) {
    HudPage::AdjustUnitFloat(g, page, value);
  } else {
    HudPage::AdjustSignedFloat(g, page, value);
  }
}

void DebugFighterEditPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return;
  uint32_t pressed = DebugPage::PressedBits(g, page);
  MoveCursor(g, page, pressed, 9);
  auto& p = g.ref<DebugFighterEditPage>(page);
  if (pressed & (kPreviousFighter | kNextFighter)) {
    // If both buttons are down, next wins.
    int32_t step = (pressed & kNextFighter) ? 1 : -1;
    int32_t slots = int32_t(GameState::kFighterSlots);
    // Steps past empty slots, wrapping at both ends. The slot count bounds the search, so it ends
    // back where it began when no slot holds a fighter.
    for (int32_t n = 0; n < slots; ++n) {
      int32_t slot = int32_t(p.fighterSlot) + step;
      p.fighterSlot = uint32_t(slot >= slots ? 0 : slot < 0 ? slots - 1 : slot);
      if (PageSlotFighter(g, p.fighterSlot) != 0) break;
    }
  }
  GuestAddr fighter = PageSlotFighter(g, p.fighterSlot);
  if (fighter == 0) return;
  Fighter& f = g.ref<Fighter>(fighter);
  int32_t row = p.base.cursor;
  if (row == 0) {
    EditLevelAndStats(g, page);
  } else if (row >= 1 && row <= 6) {
    // Rows 1 to 6 are stat bytes 0 to 5, the same mapping the draw uses.
    StepStatByte(g, page, fighter + kStatsOffset + uint32_t(row - 1));
  } else if (row == 7) {
    if (LeftRight(pressed)) {
      StepShortWithinRange(g, fighter + kCounterOffset, -kCounterLimit, kCounterLimit,
                           Direction(pressed) > 0);
    }
    // These stores come after the step and replace its result. With both shoulder buttons pressed,
    // the low end is written last and stays.
    if (pressed & kHighBit) Counter(f) = int16_t(kCounterLimit);
    if (pressed & kLowBit) Counter(f) = int16_t(-kCounterLimit);
  } else if (row == 8 && ExperienceEditable(g, f)) {
    ActorRecord& a = f.object.actor;
    if (LeftRight(pressed)) {
      // Widened to 64 bits so that a step from the largest 32-bit value cannot overflow before the
      // clamp. The clamp spans all levels, not the current one, and the level itself is not
      // touched here.
      int64_t v = int64_t(int32_t(a.experience)) + Direction(pressed);
      a.experience = int32_t(std::clamp<int64_t>(v, 0, kMostExperience));
    }
    // Jumps to the end or the start of the current level: 1600 or 1296 for level 10.
    if (pressed & kHighBit) a.experience = ExperienceAt(a.level);
    if (pressed & kLowBit) a.experience = ExperienceAt(int32_t(a.level) - 1);
  }
}

// --- the draws -------------------------------------------------------------------------------

void DebugCollisionPage::Draw(Guest g, GuestAddr page) {
  // Row 6 has a switch of its own; for the other rows the row number is the bit number in
  // boxViewSwitches.
  DrawPageLines(g, page, kCollisionLayout, [&](int32_t row, GuestAddr s) {
    const SystemSwitches& sw = g.ref<SystemSwitches>(GetSystemSwitches(g));
    OnOff(g, s,
          row == 6 ? sw.collisionEnabled != 0 : ((uint32_t(sw.boxViewSwitches) >> row) & 1u) != 0);
  });
}

void DebugDisplaySwitchPage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kDisplaySwitchLayout, [&](int32_t row, GuestAddr s) {
    const SystemSwitches& sw = g.ref<SystemSwitches>(GetSystemSwitches(g));
    uint32_t bits = sw.displaySwitches;
    // Rows without a case use their own number as the bit, so rows 5 and 6 need cases to reach
    // bits 8 and 9.
    switch (row) {
      case 5:
        return OnOff(g, s, (bits >> 8) & 1u);
      case 6:
        return OnOff(g, s, (bits >> 9) & 1u);
      case 7:
        return Number(g, s, GameStateView(g).runByte);
      case 8:
        return OnOff(g, s, sw.switchByteD == 0);  // shown inverted
      case 9:
        return OnOff(g, s, sw.switchByteE != 0);
      default:
        return OnOff(g, s, (bits >> row) & 1u);
    }
  });
}

void GameFlagsPage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kGameFlagsLayout, [&](int32_t row, GuestAddr s) {
    uint32_t mask = 0;
    // A row whose descriptor names no valid word keeps its label but gets an empty value.
    if (const be<uint32_t>* word = FlagOf(g, row, &mask)) OnOff(g, s, (*word & mask) != 0);
  });
}

void DebugSoundPage::Draw(Guest g, GuestAddr page) {
  DrawPageLines(g, page, kSoundLayout, [&](int32_t row, GuestAddr s) {
    if (row == 0) {
      // An unordered comparison counts as not equal.
      return OnOff(g, s, !(GetSoundCategoryLevel(g, 1) == g.f32(addr::kCoordLow)));
    }
    // For these rows the row number doubles as the sound category.
    if (row >= 1 && row <= 3) {
      FormatWideString(g, s, DebugPageText(g, PageText::kShared, kFloatFormat),
                       double(GetSoundCategoryLevel(g, row)));
      return;
    }
    if (g.ref<DebugSoundPage>(page).stopMark != 0) {
      stl::WString::AppendText(g, s, DebugPageText(g, PageText::kShared, kMarkText));
    }
  });
}

void DebugFighterEditPage::Draw(Guest g, GuestAddr page) {
  const auto& p = g.ref<DebugFighterEditPage>(page);
  GuestAddr fighter = PageSlotFighter(g, p.fighterSlot);
  // Runs as the lead line, before the rows. Returning false for an empty slot stops DrawPageLines
  // after the header, so the value lambda below never reads through a zero fighter address.
  auto fighterLine = [&](float y, float step) {
    if (fighter == 0) return false;
    SetFrameModeTwo(g);
    GuestAddr origin = GetTextOrigin(g);
    g.set_f32(origin, kFighterEditLayout.labelX);
    // One line step above the first row, rounded to single precision.
    g.set_f32(origin + 4, rex::ppc::SubS(y, step));
    GuestAddr kind = g.ref<Fighter>(fighter).object.actor.descriptor;
    uint32_t label = kind ? uint32_t(g.ref<FighterKindRecord>(kind).name) : 0u;
    PrintTextFormatted(g, kFighterLineFormat, uint32_t(p.fighterSlot), label);
    return true;
  };
  DrawPageLines(
      g, page, kFighterEditLayout,
      [&](int32_t row, GuestAddr s) {
        Fighter& f = g.ref<Fighter>(fighter);
        const ActorRecord& a = f.object.actor;
        if (row == 0) return Number(g, s, a.level);
        if (row >= 1 && row <= 6) return Number(g, s, a.stats[row - 1]);
        if (row == 7) return Number(g, s, Counter(f));
        // Shows what is still missing to the end of the level, not the total: at level 10 with
        // 1500 points it prints 100, and the number falls as experience rises.
        if (ExperienceEditable(g, f)) return Number(g, s, ExperienceAt(a.level) - a.experience);
        dialog::AppendLiteral(g, s, u"---");
      },
      fighterLine);
}

}  // namespace qf
