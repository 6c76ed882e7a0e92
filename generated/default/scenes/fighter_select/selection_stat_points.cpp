// Panel state 3 of a selection panel: the resolved fighter's six base stats and the points of its
// level, dealt evenly, dealt at random (X deals again) or placed by hand, one stat mode each.
#include <algorithm>
#include <array>
#include <cstring>

#include "core/image_constants.h"
#include "core/initialisers/service_globals.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/sound/cue_slot.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_vector.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "ui/widgets/widget.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

namespace {

using rex::AddrOf;
using namespace selection_buttons;

// Also the stride between stat rows, as Row steps by one byte per stat.
constexpr uint32_t kStats = FighterKindRecord::kStats;
constexpr int32_t kStatCap = 32;  // a stat's base and points, or its points alone with the flag
// The random deal places one point a pass, so it hands out 200 at most. The even deal's 32 passes
// equal kStatCap and give a stat at most one point each, which is what keeps its points within the
// cap when the flag is set.
constexpr int32_t kRandomDealPasses = 200, kEvenDealPasses = 32;
// Row 0 is the stat mode; row r from 1 to 6 stands for stat r - 1.
constexpr int32_t kLastStatRow = 6;
constexpr int32_t kMoveSound = 0, kDealSound = 69;
// The one fighter whose base stats take the default stat bytes on top.
constexpr int32_t kDefaultStatsFighter = 1;

SelectionPanel& P(Guest g, GuestAddr panel) {
  return g.ref<SelectionPanel>(panel);
}
GuestAddr Row(GuestAddr panel, SelectionPanel::StatRow row) {
  return AddrOf(panel, &SelectionPanel::statRows) + kStats * row;
}
uint8_t& Stat(Guest g, GuestAddr panel, SelectionPanel::StatRow row, uint32_t k) {
  return P(g, panel).statRows[row][k];
}
// Bit 1 of the profile's flags: the cap holds the points alone, not the base and the points.
bool PointsAloneCapped(Guest g) {
  return GameRuleFlagBit(g);
}
// True means one more point fits. With base 20, 11 points pass (31) and 12 do not (32); with the
// flag set the base is left out and 31 points still pass.
bool BelowCap(uint8_t base, uint8_t points, bool alone) {
  return alone ? points < kStatCap : int32_t(base) + int32_t(points) < kStatCap;
}

// The fighter's base stats into row A: its kind's record, with the default bytes on top for
// fighter 1, each sum held at 255.
void CopyBaseStats(Guest g, GuestAddr panel, int32_t id) {
  const FighterTableRecord& fighter = g.ref<FighterTableRecord>(
      kFighterTable + uint32_t(sizeof(FighterTableRecord)) * uint32_t(id));
  // The kind is checked against the table's size before it is used as an index; a kind out of
  // range is handled like an empty table entry, and all base stats become 0.
  const int32_t kind = fighter.kind;
  const GuestAddr record = kind >= 0 && kind < int32_t(kFighterKinds)
                               ? g.u32(kFighterKindRecordTable + 4 * uint32_t(kind))
                               : 0;
  if (!record) {
    REX_LOG_ONCE(rex::SceneLog(), warn,
                 "fighter selection: fighter {} has no kind record; its base stats read 0", id);
  }
  for (uint32_t k = 0; k < kStats; ++k) {
    Stat(g, panel, SelectionPanel::kBaseStats, k) =
        record ? uint8_t(g.ref<FighterKindRecord>(record).baseStats[k]) : 0;
  }
  if (id != kDefaultStatsFighter) return;
  rex::GuestStackFrame defaults(g, kStats);
  SetDefaultStatBytes(g, defaults.addr());
  for (uint32_t k = 0; k < kStats; ++k) {
    uint8_t& base = Stat(g, panel, SelectionPanel::kBaseStats, k);
    // The sum is made in 32 bits and held before the narrowing: 250 + 10 gives 255, where a plain
    // byte would wrap to 4.
    base = uint8_t(std::min(int32_t(base) + int32_t(g.u8(defaults.addr() + k)), 255));
  }
}

// Works out the level and turns it into points, loads the base stats and makes both automatic
// deals. StatPointsState clears the stat rows before calling it.
void PlaceStatPanel(Guest g, GuestAddr panel) {
  const int32_t id = P(g, panel).resolvedFighterId;
  // Random and none have no stats; nor has an id off the grid.
  if (id < 0 || id >= kRandomFighterId) {
    P(g, panel).pointsPool = 0;
    P(g, panel).pointsTotal = 0;
    return;
  }
  const GuestAddr entry = ProfileRecord::GetKindEntryById(
      g, AddrOf(GetGameState(g), &GameState::profile), uint32_t(id));
  const KindEntry& levels = g.ref<KindEntry>(entry);
  // The offset is held so that the level stays between low and high. With low 3 and high 10, mid
  // is 6 and the offset may run from -3 to 4, so an offset of 9 becomes 4 and the level 10.
  const int32_t low = levels.valueA, high = levels.valueB, mid = (low + high) >> 1;
  SelectionPanel& p = P(g, panel);
  if (p.resolvedLevelOffset > high - mid) {
    p.resolvedLevelOffset = high - mid;
  } else if (p.resolvedLevelOffset < low - mid) {
    p.resolvedLevelOffset = low - mid;
  }
  const int32_t level = mid + p.resolvedLevelOffset;
  // The pool is what hand placing still has to spend; the total stays as it is, so later random
  // deals start from the full level.
  p.pointsPool = level;
  p.pointsTotal = level;
  // The base stats must be in place before the deals, because both measure the cap against them.
  CopyBaseStats(g, panel, id);
  SelectionPanel::DealStatPointsEvenly(g, panel);
  SelectionPanel::DealStatPointsRandomly(g, panel);
}

// The stat mode row: left and right change the mode, X deals again in the random mode.
void StatModeRow(Guest g, GuestAddr panel, uint32_t pressed) {
  if (pressed & kLeftOrRight) {
    const int32_t old = P(g, panel).statMode;
    // The mode stops at both ends instead of going round, and a press against an end makes no
    // sound.
    const int32_t mode = std::clamp((pressed & kRight) ? old + 1 : old - 1, 0,
                                    int32_t(SelectionPanel::kStatModes) - 1);
    P(g, panel).statMode = mode;
    if (mode != old) RequestSoundById(g, kMoveSound, 0);
  } else if (P(g, panel).statMode == SelectionPanel::kRandomStats && (pressed & kX)) {
    SelectionPanel::DealStatPointsRandomly(g, panel);
    RequestSoundById(g, kDealSound, 0);
  }
}

// The random deal's list: the addresses of row C's stats still below the cap. False when the
// list could not grow.
bool ListStatsBelowCap(Guest g, GuestAddr panel, GuestAddr list, bool alone) {
  // Stores addresses and not stat numbers, so the caller can raise the chosen byte directly. After
  // a failed append the list may be partly filled, and releasing it is up to the caller.
  for (uint32_t k = 0; k < kStats; ++k) {
    if (!BelowCap(Stat(g, panel, SelectionPanel::kBaseStats, k),
                  Stat(g, panel, SelectionPanel::kRandomPoints, k), alone)) {
      continue;
    }
    if (!stl::VectorAppendWord(g, list, Row(panel, SelectionPanel::kRandomPoints) + k)) {
      return false;
    }
  }
  return true;
}

void ReleaseList(Guest g, GuestAddr list) {
  // Emptying the header after freeing makes a second release do nothing; the random deal relies on
  // this, as it releases in the loop and once more at its end.
  auto& v = g.ref<stl::Vector>(list);
  if (v.first != 0) crt::OperatorDelete(g, v.first);
  v = {};
}

}  // namespace

bool StatBelowCap(Guest g, uint8_t base, uint8_t points) {
  return BelowCap(base, points, PointsAloneCapped(g));
}

// Entering the state prepares everything and returns without reading input. On later frames the
// cursor may move between rows in hand mode, and otherwise a press goes to the mode row or to the
// stat under the cursor.
uint32_t SelectionPanel::StatPointsState(Guest g, GuestAddr panel) {
  if (P(g, panel).state.changed) {
    P(g, panel).viewWord = 1;
    PlaceOnGrid(g, panel);
    // Clears base, even, random and hand rows alike, so points placed by hand do not survive a new
    // entry; it has to precede PlaceStatPanel, which fills the first three.
    for (uint32_t row = 0; row < 4; ++row) ClearStatBytes(g, Row(panel, StatRow(row)));
    PlaceStatPanel(g, panel);
    const uint32_t colour = SlotColourRow(g, panel, P(g, panel).colourIndex);
    const Vec4& c = g.ref<Vec4>(kColourTable + uint32_t(sizeof(Vec4)) * colour);
    std::memcpy(P(g, panel).quads[kColourQuad].base.colourA, &c, sizeof(Vec4));
    LayoutNamePlates(g, panel);
    ApplyFighterPortrait(g, panel);
    P(g, panel).sweep = g.f32(addr::kCoordLow);
    SetUpPanelHighlight(g, panel, kStatHighlightWidth);
    P(g, panel).statRow = 0;
    PlaceStatCursor(g, panel);
    return 1;
  }
  // The stat rows can be entered only in hand mode, so in the other modes the cursor is brought
  // back to the mode row.
  if (P(g, panel).statMode != kHandStats && P(g, panel).statRow != 0) {
    P(g, panel).statRow = 0;
    PlaceStatCursor(g, panel);
  }
  const uint32_t pressed = GetPressedButtons(g, panel);
  if (P(g, panel).statMode == kHandStats && (pressed & kUpOrDown)) {
    // The seven rows go round: down from 6 leads to 0, and up from 0 leads to 6.
    int32_t row = P(g, panel).statRow + ((pressed & kDown) ? 1 : -1);
    if (row > kLastStatRow) {
      row = 0;
    } else if (row < 0) {
      row = kLastStatRow;
    }
    P(g, panel).statRow = row;
    RequestSoundById(g, kMoveSound, 0);
    PlaceStatCursor(g, panel);
    return 1;
  }
  const int32_t row = P(g, panel).statRow;
  if (row == 0) {
    StatModeRow(g, panel, pressed);
  } else if (row >= 1 && row <= kLastStatRow) {
    const uint32_t k = uint32_t(row - 1);
    const uint8_t base = Stat(g, panel, kBaseStats, k);
    // The cap is held at 255, where a base near it would wrap a byte.
    const uint8_t max =
        PointsAloneCapped(g) ? uint8_t(std::min(int32_t(base) + kStatCap, 255)) : kStatCap;
    // The limit passed on covers base plus points. With base 20 it is 52 under the flag, leaving
    // room for 32 points, and 32 without it, leaving room for 12.
    AdjustStatPoints(g, panel, Row(panel, kHandPoints) + k, base, max);
  }
  return 1;
}

// Every change moves points between the pool and the placed byte in equal amounts, so their sum
// stays the same.
void SelectionPanel::AdjustStatPoints(Guest g, GuestAddr panel, GuestAddr points, uint8_t base,
                                      uint8_t max) {
  const uint32_t pressed = GetPressedButtons(g, panel);
  uint8_t& placed = g.ref<uint8_t>(points);
  // Reads the live pool and placed byte at each call, which lets the right shoulder loop below use
  // it as its stop condition.
  const auto can_add = [&] {
    return P(g, panel).pointsPool >= 1 && int32_t(base) + int32_t(placed) < int32_t(max);
  };
  if (pressed & kLeftOrRight) {
    if (pressed & kRight) {
      if (!can_add()) return;
      placed = uint8_t(placed + 1);
      P(g, panel).pointsPool = P(g, panel).pointsPool - 1;
    } else {
      if (placed == 0) return;
      placed = uint8_t(placed - 1);
      P(g, panel).pointsPool = P(g, panel).pointsPool + 1;
    }
    RequestSoundById(g, kMoveSound, 0);
    return;
  }
  const int32_t span = (int32_t(max) - int32_t(base)) & 0xFF, half = span >> 1;
  // Drops first to half the span and then to zero. With base 20 and max 32 the span is 12 and half
  // is 6: 10 placed points become 6 and return 4 to the pool, and the next press returns the other
  // 6.
  if (pressed & kLeftShoulder) {
    if (placed == 0) return;
    const int32_t keep = placed > half ? half : 0;
    P(g, panel).pointsPool = P(g, panel).pointsPool + (placed - keep);
    placed = uint8_t(keep);
    RequestSoundById(g, kMoveSound, 0);
  } else if (pressed & kRightShoulder) {
    if (!can_add()) return;
    // Up to half the stat's span, and from there up to its cap.
    const int32_t n = placed < half ? half - placed : half + span - placed;
    // With span 12, 0 points aim for 6 more. From 6, n is 6 + 12 - 6 = 12, more than fits, and
    // can_add stops the loop at 12 points. A pool of 4 ends it after 4 steps.
    for (int32_t i = 0; i < n && can_add(); ++i) {
      placed = uint8_t(placed + 1);
      P(g, panel).pointsPool = P(g, panel).pointsPool - 1;
    }
    RequestSoundById(g, kMoveSound, 0);
  }
}

// Starts again from pointsTotal with a cleared row, so a new deal replaces the last one and does
// not touch the pool or the hand points.
void SelectionPanel::DealStatPointsRandomly(Guest g, GuestAddr panel) {
  ClearStatBytes(g, Row(panel, kRandomPoints));
  int32_t left = P(g, panel).pointsTotal;
  const bool alone = PointsAloneCapped(g);
  rex::GuestStackFrame frame(g, sizeof(stl::Vector));
  const GuestAddr list = frame.addr();
  g.ref<stl::Vector>(list) = {};
  for (int32_t pass = 0; pass < kRandomDealPasses && left >= 1; ++pass) {
    // The list is built afresh for each point, since the point just given may have brought its
    // stat to the cap.
    if (!ListStatsBelowCap(g, panel, list, alone)) {
      REX_LOG_ONCE(rex::SceneLog(), warn,
                   "fighter selection: no memory for the random stat list; the deal ended");
      break;
    }
    const stl::Vector& v = g.ref<stl::Vector>(list);
    const int32_t count = int32_t((v.last - v.first) / 4);
    // With every stat at the cap the points still left are not dealt.
    if (count == 0) break;
    const GuestAddr stat = g.u32(v.first + 4 * uint32_t(RandomBelow(g, count)));
    g.set_u8(stat, uint8_t(g.u8(stat) + 1));
    ReleaseList(g, list);
    --left;
  }
  // Frees the list when the loop was left by a break, before its own release was reached.
  ReleaseList(g, list);
}

// Gives one point to each stat in turn until the points run out. 14 points over six uncapped stats
// make two each and a third for the first two. The count is a local copy, so the pool stays whole
// for placing by hand.
void SelectionPanel::DealStatPointsEvenly(Guest g, GuestAddr panel) {
  ClearStatBytes(g, Row(panel, kEvenPoints));
  int32_t left = P(g, panel).pointsPool;
  const bool alone = PointsAloneCapped(g);
  for (int32_t pass = 0; pass < kEvenDealPasses; ++pass) {
    for (uint32_t k = 0; k < kStats; ++k) {
      if (left < 1) return;
      uint8_t& points = Stat(g, panel, kEvenPoints, k);
      // A stat at its cap is passed over and costs nothing, so its share goes to the others. With
      // the flag set no test is needed, as the number of passes is itself the cap.
      if (!alone && !BelowCap(Stat(g, panel, kBaseStats, k), points, false)) continue;
      points = uint8_t(points + 1);
      --left;
    }
  }
}

void SelectionPanel::PlaceStatCursor(Guest g, GuestAddr panel) {
  const GuestAddr highlight = AddrOf(panel, &SelectionPanel::highlight);
  // The bar collapses onto the new row and grows back over the next frames.
  UiSpriteTriple::SetBarScaleY(g, highlight, g.f32(addr::kCoordLow));
  const SelectionPanel& p = P(g, panel);
  const int32_t row = p.statRow;
  float y = p.y;
  if (row == 0) {
    y = rex::ppc::AddS(y, g.f32(kStatModeRowOffset));
  } else if (row >= 1) {
    // Row 3 lies two spacings below the first stat row, whose offset is separate from that of the
    // mode row.
    y = rex::ppc::FmaddS(float(row - 1), g.f32(kStatRowSpacing),
                         rex::ppc::AddS(y, g.f32(kFirstStatRowOffset)));
  }
  UiSpriteTriple::SetBarPosition(g, highlight, P(g, panel).x, y);
}

}  // namespace qf
