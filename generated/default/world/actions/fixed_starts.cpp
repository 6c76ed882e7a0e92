/*
 * Carries out one table row as a fixed sequence: draw bias, an optional opening slot, the
 * per-action reset, then the row's own values and extras, with a closing slot last for bracketed
 * rows. The FixedStart template binds each row to its own function that ends up here.
 */
#include "world/actions/fixed_starts.h"
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "world/actions/command_dispatch.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

constexpr uint8_t kCommandRuled = 31;  // action 60's command under the rule option
constexpr int16_t kHoldTimer = 12;     // action 293's step countdown
constexpr int8_t kHoldByte = 60;       // action 293's +1864

}  // namespace

uint32_t RunFixedStart(Guest g, GuestAddr fighter, const FixedStartRow& row) {
  SetDrawBias(g, fighter, row.n);
  if (row.bracket == FixedStartRow::kBracket) {
    rex::CallVirtual(g, fighter, Fighter::kSlotActionOpen, row.n);
  } else if (row.bracket == FixedStartRow::kSlot112First) {
    rex::CallVirtual(g, fighter, Fighter::kSlotBeforeReset, row.n);
  }
  ResetForAction(g, fighter, row.motion == FixedStartRow::kClear);
  Fighter& f = g.ref<Fighter>(fighter);
  // Written after the reset so the reset cannot undo it.
  if (row.hitMask == FixedStartRow::kAllHit) f.object.actor.hitMask = 0xFFFFFFFFu;
  StartActionSlot(g, fighter, row.action);
  f.object.actor.actionStarted = row.crouch;
  f.object.actor.command = row.command;
  switch (row.extra) {
    case FixedStartRow::kNoExtra:
      break;
    case FixedStartRow::kClearFlagWord:
      f.flagWord = 0;
      f.countdown1864 = 0;
      f.chainBits = 0;
      break;
    case FixedStartRow::kCommandByRule:
      // Replaces the row's command just stored above: action 60 goes from 5 to 31.
      if (GameRuleFlagActive(g)) f.object.actor.command = kCommandRuled;
      break;
    case FixedStartRow::kStandOnFloor:
      f.object.actor.pushVelocityX = 0;
      f.object.body.position[1] = int32_t(f.object.body.familyWord.get());
      break;
    case FixedStartRow::kHold:
      f.object.body.velocity[0] = 0;
      f.object.actor.pushVelocityX = 0;
      f.object.body.actionTimer = kHoldTimer;
      f.countdown1864 = kHoldByte;
      break;
  }
  // Tests kBracket alone, so a kSlot112First row such as action 26 opens with a slot but closes
  // with none.
  if (row.bracket == FixedStartRow::kBracket) {
    rex::CallVirtual(g, fighter, Fighter::kSlotActionClose);
  }
  return 1;
}

}  // namespace qf
