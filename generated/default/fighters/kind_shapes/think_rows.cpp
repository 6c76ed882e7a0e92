/*
 * Interprets tables of think rows to choose a computer player's input for one frame.
 * RunThinkColumn resolves both fighters into a Duel and makes the difficulty roll, then Run walks
 * the rows in order, asking Holds about each test and acting on the rows that pass. Blocks and
 * fallback rows recurse into Run, whose true answer travels back up to stop the whole walk. The
 * column number lets several routines share a table while differing in words and tests.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/think_rows.h"

#include "rex/ppc/numeric.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"

namespace qf {

namespace {

using T = ThinkTest;

// Answers one test against the resolved frame or the live records. Distance limits are strict, so
// a dx of 64 fails both kDxBelow 64 and kDxAbove 64.
bool Holds(Guest g, GuestAddr c, const Duel& d, const ThinkTest& t, int column) {
  bool twin = column == 1;
  switch (t.kind) {
    case T::kNone:
      return true;
    case T::kAction:
      return int32_t(Slot(g, d.own, kind_slot::kCurrentAction)) == t.value;
    case T::kDxBelow:
      return d.dx < t.value;
    case T::kDxAbove:
      return d.dx > t.value;
    case T::kDyBelow:
      return d.dy < t.value;
    case T::kDyAbove:
      return d.dy > t.value;
    case T::kDzAbove:
      return d.dz > t.value;
    case T::kAvailable:  // ForwardSlot231's call, on the fighter the frame holds
      // Just the low byte of the slot's answer counts, so a result of 0x100 would read as no.
      return uint8_t(rex::CallVirtual<uint32_t>(g, d.own, Fighter::kSlot231, uint32_t(t.value))) !=
             0;
    case T::kChance:
      return Chance(g, t.value);
    case T::kDraw:
      return RandomBelow(g, t.value) != 0;
    case T::kGauge:
      return OwnHasGaugeBFor(g, d.own, t.value, t.ratio ? g.f32(t.ratio) : 0.0f) != 0;
    case T::kOwnStanding:
      return d.ownStanding;
    case T::kOwnAirborne:
      return d.ownAir;
    case T::kTargetStanding:
      return d.opponentStanding;
    case T::kTargetAirborne:
      return d.opponentAir;
    case T::kTargetBelow:
      return d.ownAbove;
    case T::kTargetAbove:
      return d.ownBelow;
    case T::kInView:
      return IsOwnOutsideView(g, d.own, twin) == 0;
    case T::kDifficultyChance:
      return DifficultyChanceOneIn(g, c, t.value) != 0;
    case T::kCommandIn: {
      int32_t command = g.ref<Fighter>(d.own).object.actor.command;
      // Both ends are included, unlike the distance tests.
      return command >= t.value && command <= t.value2;
    }
    case T::kGaugeANotFull: {
      const ActorRecord& a = g.ref<Fighter>(d.own).object.actor;
      return a.gaugeA < a.gaugeAMax;
    }
    case T::kGaugeBNotFull: {
      const ActorRecord& a = g.ref<Fighter>(d.own).object.actor;
      return a.gaugeB < a.gaugeBMax;
    }
    case T::kGaugeAAboveShare: {
      const ActorRecord& a = g.ref<Fighter>(d.own).object.actor;
      // The share rounds toward zero and has to be exceeded: with a maximum of 100 and a value of
      // 3, a gauge of 33 fails and 34 passes.
      return a.gaugeA > rex::ppc::DivS32(a.gaugeAMax, t.value);
    }
    case T::kState:
      return g.ref<FighterController>(c).parameter == t.value;
    case T::kColumn:
      return column == t.value;
    case T::kProfileFlags: {
      uint32_t bits = uint32_t(t.value);
      // The whole mask must be present; one missing bit fails the test.
      return (GameStateView(g).profile.flagWord & bits) == bits;
    }
    case T::kPortionUnderRule:
      return !GameRuleFlagActive(g) || FighterCanAffordGaugeBPortion(g, d.own, g.f32(t.ratio)) != 0;
    case T::kOwnFacingLeft:
      return g.ref<Fighter>(d.own).object.body.facing != 0;
    case T::kDzBelow:
      return d.dz < t.value;
    case T::kMay:  // ForwardSlot230's call, on the fighter the frame holds
      return uint8_t(rex::CallVirtual<uint32_t>(g, d.own, Fighter::kSlot230, uint32_t(t.value),
                                                uint32_t(t.value2))) != 0;
    case T::kOwnLeftOfTarget:
      return d.toward == Fighter::kInputRight;
    case T::kOwnFalling:
      // A positive y velocity is downward here.
      return g.ref<Fighter>(d.own).object.body.velocity[1] > 0;
    case T::kChanceOrMode: {
      // The chance is asked before the state is compared, so its call happens even when the state
      // alone would pass. Swapping the two would change how often it is made.
      bool won = Chance(g, t.value);
      return won || g.ref<FighterController>(c).parameter == t.value2;
    }
  }
  return false;
}

// True when the frame ended.
bool Run(Guest g, GuestAddr c, const Duel& d, std::span<const ThinkRow> rows, int column) {
  bool twin = column == 1;
  for (const ThinkRow& row : rows) {
    bool holds = true;
    for (const ThinkTest& t : row.when) {
      if (t.kind == T::kNone) break;  // the row's tests end at its first unused place
      if (!Holds(g, c, d, t, column)) {
        holds = false;
        break;
      }
    }
    if (!holds) {
      // Fallback rows that do not end the frame let the walk go on to the next row.
      if (!row.otherwise.empty() && Run(g, c, d, row.otherwise, column)) return true;
      continue;
    }
    Fighter& f = g.ref<Fighter>(d.own);
    // Column 1 takes its own first word together with its own toward setting, unless the row marks
    // the word as the same. Columns 2 and 3 use the base pair.
    bool own_word = !twin || row.twinWord == ThinkRow::kSameWord;
    uint32_t base_word = own_word ? row.word : row.twinWord;
    bool toward = own_word ? row.toward : row.twinToward;
    uint32_t word = toward ? (base_word | d.toward) : base_word;
    // Zero in a column's place means no word of its own. With word2 1024, twinWord2 512 and the
    // other two zero, columns 0 to 3 get 1024, 512, 1024 and 512, since column 3 falls back to the
    // twin word first.
    uint32_t word2 = row.word2;
    if (twin && row.twinWord2 != 0) word2 = row.twinWord2;
    if (column == 2 && row.thirdWord2 != 0) word2 = row.thirdWord2;
    if (column == 3)
      word2 = row.fourthWord2 != 0 ? row.fourthWord2 : row.twinWord2 ? row.twinWord2 : row.word2;
    switch (row.outcome) {
      case ThinkRow::kBlock:
        // A block ends the frame if its inner rows did, or if the row says so regardless of them.
        if (Run(g, c, d, row.then, column) || row.ends) return true;
        break;
      case ThinkRow::kPress:
        Press(g, c, d, word, word2);
        return true;
      case ThinkRow::kSpecial:
        Special(g, c, d, row.code);
        return true;
      case ThinkRow::kSpecialThenButtons:
        Special(g, c, d, row.code);
        // Written after Special so that these buttons are what remains in the pressed word.
        g.ref<Fighter>(d.own).input.pad.pressed = word2;
        return true;
      case ThinkRow::kSpecialByDraw: {
        // The turn comes first because the facing read below is passed along with the sequence
        // request.
        TurnOwnTowardTarget(g, d.own, d.opponent);
        int32_t code = RandomBelow(g, 2) == 0 ? row.code : row.codeElse;
        uint32_t facing = g.ref<Fighter>(d.own).object.body.facing;
        rex::CallVirtual<void>(g, d.own, kind_slot::kRequestInputSequence, uint32_t(code), facing);
        return true;
      }
      case ThinkRow::kHeld:
        f.input.pad.held = word;
        return true;
      case ThinkRow::kButtons:
        // This outcome does not end the frame: later rows still run and may replace the buttons.
        f.input.pad.pressed = word2;
        break;
      case ThinkRow::kEnd:
        return true;
      case ThinkRow::kRequest: {
        // Unlike kSpecialByDraw, the request goes out with the facing as it stands, without a
        // turn.
        uint32_t facing = g.ref<Fighter>(d.own).object.body.facing;
        rex::CallVirtual<void>(g, d.own, kind_slot::kRequestInputSequence, uint32_t(row.code),
                               facing);
        return true;
      }
    }
  }
  return false;
}

}  // namespace

void RunThinkColumn(Guest g, GuestAddr controller, std::span<const ThinkRow> rows, int column) {
  Duel d;
  // Without a resolved pair of fighters no roll is made and no input is written.
  if (!ResolveDuel(g, controller, d)) return;
  // The fighters are taken once: the roll, the tests and the outcome use them as they stand.
  if (RollDifficultyChanceOf(g, d.own) == 0) return;
  Run(g, controller, d, rows, column);
}

void RunThinkRows(Guest g, GuestAddr controller, std::span<const ThinkRow> rows, bool twin) {
  // Columns 2 and 3 cannot be reached from here; their callers use RunThinkColumn directly.
  RunThinkColumn(g, controller, rows, twin ? 1 : 0);
}

}  // namespace qf
