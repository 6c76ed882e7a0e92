// The option-driven controller of scene 10's partner fighter: its construction, its think and the
// scene's creation routine.
#include "scenes/arena/option_driven_controller.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "platform/crt/crt.h"
#include "rex/ppc/function_table.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_queries.h"

namespace qf {

namespace {

// Steers a fighter by writing bits into its held and pressed input words, chosen from the settings
// and the fighter's current action. Think takes one of two paths: in a hit reaction it applies an
// answer, otherwise it applies the stance row and draws the answer for the next reaction. That
// draw is kept in reactionChoice, which links the two paths across frames. Recovery and down
// inputs are added last, after either path. Creation refuses to make a controller when the class
// table is absent.
int32_t ActionOf(Guest g, GuestAddr f) {
  return rex::CallVirtual<int32_t>(g, f, Fighter::kSlotActionNumber);
}

bool ActionIn(int32_t action, std::span<const int32_t> set) {
  return std::find(set.begin(), set.end(), action) != set.end();
}

void Press(be<uint32_t>& word, uint32_t bits) {
  word = uint32_t(word) | bits;
}

// The answer to a hit under the rule option, by `answer` (reaction option B or reactionChoice).
void ApplyReactionAnswer(Fighter& f, int8_t answer) {
  // At most one row applies, and an answer without a row presses nothing. Answer 2 with a non-zero
  // facing byte puts kInputLeft in the held word and 0x100 in the pressed word; answer 3 puts
  // kInputRight there instead.
  for (const ReactionAnswerRow& row : kReactionAnswerRows) {
    if (row.answer != answer) continue;
    const bool facing = f.object.body.facing != 0;
    uint32_t word1 = row.held;
    if (row.side == ReactionAnswerRow::kFacingSide) {
      word1 |= facing ? Fighter::kInputLeft : Fighter::kInputRight;
    } else if (row.side == ReactionAnswerRow::kOtherSide) {
      word1 |= facing ? Fighter::kInputRight : Fighter::kInputLeft;
    }
    Press(f.input.pad.held, word1);
    Press(f.input.pad.pressed, row.pressed);
    return;
  }
}

}  // namespace

GuestAddr OptionDrivenController::Construct(Guest g, GuestAddr controller) {
  // Has to come before the base constructor, as clearing afterwards would wipe what the base has
  // set up.
  std::memset(g.host(controller), 0, sizeof(OptionDrivenController));
  FighterController::Construct(g, controller);
  OptionDrivenController& c = g.ref<OptionDrivenController>(controller);
  // Without the class's table the base's stays (nothing is read through a table 0).
  if (const GuestAddr table = rex::ClassTableAddress(g, kOptionDrivenControllerClass)) {
    // Installed after the base constructor, so that the class's own table is the one that remains.
    c.base.base.vtable = table;
  }
  TimedCallbackSlot::Init(g, controller + uint32_t(offsetof(OptionDrivenController, timer)));
  // The clear left 0, which has no answer row. Starting at 1 gives a valid answer even if the
  // fighter is hit before the first draw.
  c.reactionChoice = 1;
  return controller;
}

void OptionDrivenController::Destruct(Guest g, GuestAddr controller) {
  FighterController::Destruct(g, controller);
}

void OptionDrivenController::Think(Guest g, GuestAddr controller) {
  const GuestAddr fighter =
      HandleGet(g, controller + uint32_t(offsetof(FighterController, fighter)));
  if (!fighter) {
    g.ref<FighterController>(controller).dropped = 1;
    return;
  }
  if (GameStateView(g).stageEvent != 0) return;
  Fighter::SyncControl(g, fighter);
  const Settings& options = g.ref<Settings>(GetSettings(g));
  Fighter& f = g.ref<Fighter>(fighter);
  OptionDrivenController& c = g.ref<OptionDrivenController>(controller);
  be<uint32_t>& word1 = f.input.pad.held;
  be<uint32_t>& word2 = f.input.pad.pressed;

  if (FighterActionIn96To159(g, fighter) != 0) {  // reacting to a hit
    const bool ruled = GameRuleFlagActive(g);
    const uint8_t option = ruled ? options.reactionOptionB : options.reactionOptionA;
    // Hit reactions outside the mask get no answer. Action 104 tests bit 8 of 0x785F8, which is
    // set; action 105 tests bit 9, which is clear. Actions 118 to 159 lie beyond the mask and
    // pass.
    if (option != 0 && ReactionAnswerable(ActionOf(g, fighter))) {
      if (!ruled) {
        Press(word2, kBitAnswer);
      } else {
        const int8_t b = int8_t(options.reactionOptionB);
        // No draw happens on this path, so the choice made before the hit stays the same
        // throughout the reaction.
        ApplyReactionAnswer(f, b == kReactionByChoice ? c.reactionChoice : b);
      }
    }
    if (FighterActionIn108To110Or117(g, fighter) == 1 && options.extraOption != 0) {
      Press(word1, kBitExtra);
    }
  } else {
    const uint8_t stance = options.stanceOption;
    if (stance < kStanceRows.size()) {
      const StanceRow& row = kStanceRows[stance];
      if (row.replace) {
        // Storing discards held bits already present, so it must precede the extra bit. Stance 2
        // with the extra option ends at 0x1001, or at 0x1 in action 25 or 26.
        word1 = row.held;
      } else {
        Press(word1, row.held);
      }
      if (options.extraOption != 0 &&
          !(row.extraUnlessStill && ActionIn(ActionOf(g, fighter), kStillActions))) {
        Press(word1, kBitExtra);
      }
    }
    // Redrawn on each think outside a reaction; the pick, 0 to 3, indexes a byte of the table.
    const int32_t pick = RandomBelow(g, int32_t(kReactionChoices));
    c.reactionChoice = int8_t(g.u8(kReactionChoiceTable + uint32_t(pick)));
  }

  // Placed after both paths because the recovery actions straddle them: 5 and 9 are ordinary
  // actions, while 115 is a hit reaction.
  if (options.recoveryOption != 0 && ActionIn(ActionOf(g, fighter), kRecoveryActions)) {
    Press(word2, kBitStance);
  }
  // Independent of the extra option: a fighter in action 101 with no gauge left holds this bit
  // even when that option is off.
  if (f.object.actor.gaugeA <= 0 && ActionOf(g, fighter) == kDownAction) Press(word1, kBitExtra);
}

GuestAddr CreateOptionDrivenController(Guest g, GuestAddr /*scene*/, uint32_t /*kind*/) {
  // No table, no controller: one made without it would answer with the base's think.
  if (!rex::ClassTableAddress(g, kOptionDrivenControllerClass)) return 0;
  // Allocated only after the table check, so the early return has no block to give back.
  const GuestAddr block = crt::OperatorNew(g, sizeof(OptionDrivenController));
  return block ? OptionDrivenController::Construct(g, block) : 0;
}

}  // namespace qf
