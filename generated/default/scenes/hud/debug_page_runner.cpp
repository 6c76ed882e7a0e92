/*
 * Runs the developer pages embedded in the HUD and applies pad input to the switches, game state
 * and fighters they edit. RunDebugPage calls a page's enter slot when the HUD state has just
 * changed, then its update slot. The page updates here ask their gates first, then read the newly
 * pressed bits, move the cursor or selection, and edit what is now selected. Because the cursor
 * moves before it is read, Up or Down pressed together with Left or Right edits the new line.
 */
#include "quillfang_pch.h"

#include <algorithm>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "scenes/hud/debug_page_classes.h"
#include "scenes/hud/debug_page_edit.h"
#include "scenes/hud/hud.h"
#include "ui/menus/menu_widget.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

namespace debug_page {

// Answers -1 for no bits at all too, so callers test kLeftRightBits first. Right wins when both
// sides are pressed.
int32_t Direction(uint32_t pressed) {
  return (pressed & kRightBits) ? 1 : -1;
}

// The gates are virtual calls made in the order A, C, B, and a zero answer skips the later ones;
// reordering them changes which calls take place.
bool GatesPass(Guest g, GuestAddr page) {
  for (uint32_t slot : {DebugPage::kSlotGateA, DebugPage::kSlotGateC, DebugPage::kSlotGateB}) {
    if (rex::CallVirtual<uint32_t>(g, page, slot) == 0) return false;
  }
  return true;
}

// Down wins over Up. With 9 lines, Down from 8 gives 9 and wraps to 0, and Up from 0 gives -1 and
// wraps to 8.
bool MoveCursor(Guest g, GuestAddr page, uint32_t pressed, int16_t lines) {
  if ((pressed & kUpDownBits) == 0) return false;
  auto& p = g.ref<DebugPage>(page);
  int32_t c = int32_t(p.cursor) + ((pressed & kDownBits) ? 1 : -1);
  if (c > lines - 1) {
    c = 0;
  } else if (c < 0) {
    c = lines - 1;
  }
  p.cursor = int16_t(c);
  return true;
}

// The bound is tested before the lookup, so a page may pass its stored slot number unchecked.
GuestAddr PageSlotFighter(Guest g, uint32_t slot) {
  if (slot >= GameState::kFighterSlots) return 0;
  return qf::SlotFighter(g, slot);
}

}  // namespace debug_page

namespace {

using namespace debug_page;

constexpr uint32_t kAButton = 0x1000;
constexpr uint32_t kXButton = 0x4000;
constexpr uint32_t kYButton = 0x8000;
constexpr uint32_t kLbButton = 0x10000;
constexpr uint32_t kRbButton = 0x20000;
constexpr uint8_t kMostContinues = 99;
constexpr int32_t kLowestLevel = 1, kHighestLevel = 200;
constexpr int32_t kLowestStat = 1, kHighestStat = 48;

SystemSwitches& Switches(Guest g) {
  return g.ref<SystemSwitches>(GetSystemSwitches(g));
}

// Any non-zero byte counts as on and becomes 0; flipping the low bit would turn a 2 into 3 and
// leave it on.
void Toggle(uint8_t& byte) {
  byte = byte == 0 ? 1 : 0;
}
template <class Word>
void ToggleBit(Word& word, uint32_t bit) {
  word = uint32_t(word) ^ bit;
}

}  // namespace

// Answers 1 even for a page number past the table, which runs nothing, so the result tells the
// caller nothing about the page.
uint8_t Hud::RunDebugPage(Guest g, GuestAddr hud, uint32_t page) {
  if (page >= kDebugPageCount) return 1;
  GuestAddr p = hud + uint32_t(offsetof(Hud, debugPages)) + kDebugPageOffsets[page];
  // Enter has to come before the first update, which would otherwise work on the page's state from
  // its last use.
  if (g.ref<Hud>(hud).state.changed) rex::CallVirtual(g, p, DebugPage::kSlotEnter);
  rex::CallVirtual(g, p, DebugPage::kSlotUpdate);
  return 1;
}

void DebugCollisionPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return;
  uint32_t pressed = DebugPage::PressedBits(g, page);
  MoveCursor(g, page, pressed, kLines);
  if ((pressed & kLeftRightBits) == 0) return;
  int32_t line = g.ref<DebugPage>(page).cursor;
  SystemSwitches& sw = Switches(g);
  if (line >= 0 && line <= 5) ToggleBit(sw.boxViewSwitches, 1u << line);
  if (line == 6) Toggle(sw.collisionEnabled);
}

void DebugDisplaySwitchPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return;
  uint32_t pressed = DebugPage::PressedBits(g, page);
  MoveCursor(g, page, pressed, kLines);
  int32_t line = g.ref<DebugPage>(page).cursor;
  SystemSwitches& sw = Switches(g);
  bool leftRight = (pressed & kLeftRightBits) != 0;
  // Handled before the Left/Right test because the shoulder buttons also work alone on this line.
  // With both held, RB is applied last and the count ends at 99.
  if (line == 7) {
    GuestAddr count = AddrOf(GetGameState(g), &GameState::runByte);
    if (leftRight) {
      StepByteWithinRange(g, count, 0, kMostContinues, Direction(pressed) > 0 ? 1 : 0);
    }
    if (pressed & kLbButton) GameStateView(g).runByte = 0;
    if (pressed & kRbButton) GameStateView(g).runByte = kMostContinues;
    return;
  }
  if (!leftRight) return;
  // The jump from 0x10 to 0x100 skips the three bits that the scale page shows as layers.
  constexpr uint32_t kBits[7] = {0x01, 0x02, 0x04, 0x08, 0x10, 0x100, 0x200};
  if (line >= 0 && line <= 6) ToggleBit(sw.displaySwitches, kBits[line]);
  if (line == 8) Toggle(sw.switchByteD);
  if (line == 9) Toggle(sw.switchByteE);
}

// The marks report that an action was done on the current line, so a closed gate or a cursor move
// clears both.
void DebugSwitchPage::Update(Guest g, GuestAddr page) {
  auto& p = g.ref<DebugSwitchPage>(page);
  if (!GatesPass(g, page)) {
    p.markA = 0;
    p.markB = 0;
    return;
  }
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if (MoveCursor(g, page, pressed, kLines)) {
    p.markA = 0;
    p.markB = 0;
  }
  int32_t line = p.cursor;
  SystemSwitches& sw = Switches(g);
  bool leftRight = (pressed & kLeftRightBits) != 0;
  bool modeZero = GameStateView(g).gameMode == 0;
  if (line == 6 || line == 8) {
    if ((pressed & kAButton) == 0) return;
    (line == 6 ? p.markA : p.markB) = 1;
    // The slot range depends on the mode: 7 to 31 for both actions in mode 0, otherwise 1 to 11
    // for emptying the gauge and 0 to 31 for the controllers.
    uint32_t first = modeZero ? 7 : line == 6 ? 1 : 0;
    uint32_t last = modeZero ? 31 : line == 6 ? 11 : 31;
    for (uint32_t slot = first; slot <= last; ++slot) {
      GuestAddr f = PageSlotFighter(g, slot);
      if (!f) continue;
      if (line == 6) {
        g.ref<Fighter>(f).object.actor.gaugeA = 0;
      } else if (HandleGet(g, f + uint32_t(offsetof(GameObject, controlLink)))) {
        ControllerFactory(g, f, 0);
      }
    }
    return;
  }
  if (!leftRight) return;
  if (line >= 0 && line <= 3) ToggleBit(sw.debugSwitches, 1u << line);
  if (line == 4) Toggle(sw.refillGaugeA);
  if (line == 5) Toggle(sw.refillGaugeB);
  if (line == 7) Toggle(sw.switchByteC);
}

void DebugFighterStatusPage::Update(Guest g, GuestAddr page) {
  if (!GatesPass(g, page)) return;
  auto& p = g.ref<DebugFighterStatusPage>(page);
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if (pressed & kLeftRightBits) {
    int32_t dir = Direction(pressed);
    int32_t slot = int32_t(uint32_t(p.fighterSlot));
    // Steps to the next occupied slot, wrapping at both ends. If no slot is occupied, 32 steps
    // lead back to the starting one, so the loop always ends.
    for (uint32_t tries = 0; tries < GameState::kFighterSlots; ++tries) {
      slot += dir;
      if (slot > 31) {
        slot = 0;
      } else if (slot < 0) {
        slot = 31;
      }
      if (PageSlotFighter(g, uint32_t(slot))) break;
    }
    p.fighterSlot = uint32_t(slot);
  } else if (pressed & kUpDownBits) {
    // With two views, Up and Down both switch to the other one. This is skipped in a frame where
    // Left or Right is pressed.
    int32_t view = int32_t(uint32_t(p.statusView)) + ((pressed & kDownBits) ? 1 : -1);
    p.statusView = uint32_t(view > 1 ? 0 : view < 0 ? 1 : view);
  }
  GuestAddr f = PageSlotFighter(g, p.fighterSlot);
  if (!f) return;
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  // Works on the slot chosen above in the same frame. Emptying comes after filling, so it wins
  // when both buttons are pressed.
  if (pressed & kRbButton) a.gaugeA = a.gaugeAMax.get();
  if (pressed & kLbButton) a.gaugeA = 0;
  if (pressed & kYButton) a.gaugeB = a.gaugeBMax.get();
  if (pressed & kXButton) a.gaugeB = 0;
}

// Edits one stat byte at a guest address and keeps it within 1 to 48. The sum is made in 32 bits,
// so 0 - 1 clamps to 1 instead of wrapping to 255.
void DebugFighterEditPage::StepStatByte(Guest g, GuestAddr page, GuestAddr value) {
  uint32_t pressed = DebugPage::PressedBits(g, page);
  if (pressed & kLeftRightBits) {
    int32_t v = int32_t(g.u8(value)) + Direction(pressed);
    g.set_u8(value, uint8_t(std::clamp(v, kLowestStat, kHighestStat)));
  }
  if (pressed & kRbButton) g.set_u8(value, uint8_t(kHighestStat));
  if (pressed & kLbButton) g.set_u8(value, uint8_t(kLowestStat));
}

// Edits the fighter in slot 1 in mode 0, otherwise the one in slot 0.
void DebugFighterEditPage::EditLevelAndStats(Guest g, GuestAddr page) {
  GuestAddr f = PageSlotFighter(g, GameStateView(g).gameMode == 0 ? 1u : 0u);
  if (!f) return;
  uint32_t pressed = DebugPage::PressedBits(g, page);
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  const uint8_t old = a.level;
  GuestAddr stats = AddrOf(AddrOf(f, &GameObject::actor), &ActorRecord::stats);
  if (pressed & kLeftRightBits) {
    a.level = uint8_t(std::clamp(int32_t(old) + Direction(pressed), kLowestLevel, kHighestLevel));
  }
  // A shoulder button sets the level and all six stats to their limits. StepStatByte reads the pad
  // itself and so finds the same button; LB, handled last in both places, wins.
  for (uint32_t button : {kRbButton, kLbButton}) {
    if ((pressed & button) == 0) continue;
    a.level = uint8_t(button == kRbButton ? kHighestLevel : kLowestLevel);
    for (uint32_t k = 0; k < 6; ++k) StepStatByte(g, page, stats + k);
  }
  uint32_t level = a.level;
  if (level == old) return;
  uint32_t second = a.stats[ActorRecord::kStatDefense];
  uint32_t fourth = a.stats[ActorRecord::kStatDefenseAlt];
  // The maxima depend on level and stats, so they are computed after both are written. Gauge C
  // takes the fourth stat before the second.
  Fighter::SetGaugeA(g, f, ComputeGaugeAMax(g, f, level, second));
  Fighter::SetGaugeB(g, f, ComputeGaugeBMax(g, f, level, fourth));
  Fighter::SetGaugeC(g, f, ComputeGaugeCMax(g, f, level, fourth, second));
}

}  // namespace qf
