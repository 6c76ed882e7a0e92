/*
 * Carries out one fighter start as a table row describes it. RunKindStart charges the price
 * through PayStart, sets the draw order, resets the fighter and begins the action, then has
 * StoreField write the row's values over the body and actor records. The after-start hook,
 * rule-option changes, sounds and tail follow in that order. Later steps overwrite or read what
 * earlier ones wrote, so the order matters. The answer is 0 for a refused price, 1 for a completed
 * start, or whatever the divert slot answers.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_starts.h"

#include "core/clamps/word_clamps.h"
#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/opponent_search.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_queries.h"
#include "world/fighters/fighter_values.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;

namespace {

// Gauge B paid for a cost-gated start: 0 to go ahead.
uint32_t PayStart(Guest g, GuestAddr f, const KindStartRow& row) {
  // The rule option replaces the fixed price with a share of the gauge, so row.cost then serves
  // merely to mark the row as priced.
  if (GameRuleFlagActive(g)) {
    float ratio = row.ratio ? g.f32(row.ratio) : row.ratioValue;
    if (row.ratioCheck) return FighterCanAffordGaugeBPortion(g, f, ratio) != 0 ? 0 : 1;
    return FighterSpendGaugeBPortion(g, f, ratio, 0);
  }
  if (row.ratioOnly) return 0;
  // The division rounds toward zero: a gauge maximum of 100 with a divisor of 3 costs 33.
  uint32_t cost = row.cost == KindStartRow::kCostGaugeMax
                      ? uint32_t(rex::ppc::DivS32(int32_t(g.ref<Fighter>(f).object.actor.gaugeBMax),
                                                  row.maxDivisor))
                      : row.cost;
  return FighterSpendGaugeB(g, f, cost, row.exact ? 1 : 0);
}

// Writes one value into the live fighter. Several fields ignore s.value and copy a position or
// ground word instead, so a store can depend on those before it: kVelYAtY placed after kYAtGround
// copies the ground line.
void StoreField(Guest g, GuestAddr f, KindStartRow::Store s) {
  BodyRecord& b = g.ref<Fighter>(f).object.body;
  switch (s.field) {
    case KindStartRow::kNoField:
      break;
    case KindStartRow::kVelX:
      b.velocity[0] = s.value;
      break;
    case KindStartRow::kVelY:
      b.velocity[1] = s.value;
      break;
    case KindStartRow::kAccX:
      b.acceleration[0] = s.value;
      break;
    case KindStartRow::kAccY:
      b.acceleration[1] = s.value;
      break;
    case KindStartRow::kAccZ:
      b.acceleration[2] = s.value;
      break;
    case KindStartRow::kActionTick:
      b.actionTimer = int16_t(s.value);
      break;
    case KindStartRow::kActionFlag:
      g.ref<Fighter>(f).object.actor.actionStarted = uint8_t(s.value);
      break;
    case KindStartRow::kActionParam:
      g.ref<Fighter>(f).object.actor.pushVelocityX = s.value;
      break;
    case KindStartRow::kYAtGround:
      b.position[1] = int32_t(b.familyWord.get());
      break;
    case KindStartRow::kJumpAllowance:
      g.ref<Fighter>(f).object.actor.jumpAllowance = uint8_t(s.value);
      break;
    case KindStartRow::kAccYAtY:
      b.acceleration[1] = b.position[1];
      break;
    case KindStartRow::kVelXAhead: {
      // The sum is done unsigned so that it wraps instead of overflowing a signed word. From x
      // 1000 with value 200, a zero facing gives 1200 and a non-zero one 800.
      uint32_t x = uint32_t(b.position[0].get());
      b.velocity[0] = int32_t(b.facing ? x - uint32_t(s.value) : x + uint32_t(s.value));
      break;
    }
    case KindStartRow::kVelYAtGround:
      b.velocity[1] = int32_t(b.familyWord.get());
      break;
    case KindStartRow::kVelZAtZ:
      b.velocity[2] = b.position[2];
      break;
    case KindStartRow::kVelZBeyondZ:
      b.velocity[2] = AddW(b.position[2], s.value);
      // The clamp works in place on velocity[2], 8 bytes into the vector, so the sum has to be
      // stored first.
      ClampWordToRange(g, GetScaleRecord(g),
                       AddrOf(AddrOf(f, &GameObject::body), &BodyRecord::velocity) + 8);
      break;
    case KindStartRow::kActionTimer:
      g.ref<Fighter>(f).object.body.actionTimer = int16_t(s.value);
      break;
    case KindStartRow::kClearStepCounter:
      ClearStepCounter(g, f);
      break;
    case KindStartRow::kVelXAtViewCentre:
      b.velocity[0] = AddW(g.ref<PlayWork>(GetPlayWork(g)).centreX, s.value);
      break;
    case KindStartRow::kVelYAtY:
      b.velocity[1] = b.position[1];
      break;
    case KindStartRow::kClearUpdateCounter: {
      ClampedCounter& c = g.ref<Fighter>(f).updateCounterA;
      c.count = 0;
      c.unused4 = 0;
      c.limit = 0;
      break;
    }
  }
}

}  // namespace

uint32_t RunKindStart(Guest g, GuestAddr f, const KindStartRow& row) {
  if (row.beforeCost) Slot(g, f, kind_slot::kBeforeStart);
  // A row with neither a cost nor ratioOnly skips the payment, whatever its ratio says.
  if ((row.cost != 0 || row.ratioOnly) && PayStart(g, f, row) != 0) return 0;
  if (row.fixedLayer) {
    g.ref<Fighter>(f).object.body.drawLayer = int16_t(row.layerBase);
  } else if (!row.keepLayer) {
    SetDrawBias(g, f, row.layerBase);
  }
  // The divert is tested after payment, so a diverted start keeps the charge and the draw order
  // but skips the reset, stores, sounds and tail below.
  if (row.divertSlot != 0 && int32_t(Slot(g, f, kind_slot::kCurrentAction)) == row.divertAction) {
    return Slot(g, f, row.divertSlot);
  }
  if (row.paramFirst) g.ref<Fighter>(f).object.actor.pushVelocityX = 0;
  if (row.hooks == KindStartRow::kBeforeStart || row.hooks == KindStartRow::kBeforeAndAfter) {
    Slot(g, f, kind_slot::kBeforeStart);
  }
  ResetForAction(g, f, row.clear);
  if (row.throughRequest) {
    Slot(g, f, kind_slot::kRequestAction, uint32_t(row.action));
  } else {
    StartActionSlot(g, f, row.action);
  }
  ActorRecord& a = g.ref<Fighter>(f).object.actor;
  a.command = row.command;
  // Cleared before the stores so that a kActionFlag store can set it again.
  if (!row.keepActionFlag) a.actionStarted = 0;
  // The stores follow the reset and the action's start so that neither can overwrite them. Unused
  // places hold kNoField and do nothing.
  for (const KindStartRow::Store& s : row.stores) StoreField(g, f, s);
  if (row.hooks == KindStartRow::kBeforeAndAfter || row.hooks == KindStartRow::kAfterOnly) {
    if (row.afterWithArgs) {
      rex::CallVirtual<uint32_t>(g, f, kind_slot::kAfterStart, uint32_t(row.afterArgs[0]),
                                 uint32_t(row.afterArgs[1]), uint32_t(row.afterArgs[2]));
    } else {
      Slot(g, f, kind_slot::kAfterStart);
    }
  }
  // ruledStore2 does not count here: it takes effect alongside a ruled command or a first ruled
  // store.
  bool ruled = row.ruledCommand != 0 || row.ruledStore.field != KindStartRow::kNoField;
  if (ruled && GameRuleFlagActive(g)) {
    StoreField(g, f, row.ruledStore);
    StoreField(g, f, row.ruledStore2);
    if (row.ruledCommand != 0) g.ref<Fighter>(f).object.actor.command = row.ruledCommand;
  }
  int32_t sound = row.sound;
  // With soundKind 5, sound 10 and soundElse 11, a fighter of kind 5 plays 10 and one of another
  // kind plays 11.
  if (row.soundElse != KindStartRow::kNoSound &&
      g.ref<Fighter>(f).object.body.kind != row.soundKind) {
    sound = row.soundElse;
  }
  if (sound != KindStartRow::kNoSound) TriggerSoundEffect(g, sound, 0);
  if (row.sound2 != KindStartRow::kNoSound) TriggerSoundEffect(g, row.sound2, 0);
  if (row.tail != nullptr) row.tail(g, f, row.tailValue);
  return 1;
}

}  // namespace qf
