/*
 * Runs the shared steps of the kinds' handlers through a fighter's own table, so each kind's
 * overrides take effect. A command is matched against a kind's routes and falls back to
 * Fighter::DispatchCommand. The handler it reaches can then step the animation, commit and advance
 * the action latch, or repeat a slot within the frame. All lasting state sits in the guest's
 * records, apart from the list of warnings already logged.
 */
#include "quillfang_pch.h"

#include "fighters/kind_shapes/kind_slots.h"

#include <string>
#include <string_view>

#include "core/handles/handle.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_routines.h"
#include "core/maths/vector_setters.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/shared/step_until_done.h"
#include "core/timing/state_latch.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/table_answer.h"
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

bool RepeatSlotUntilSet(Guest g, GuestAddr object, uint32_t slot, const char* what,
                        uint32_t* answer) {
  static rex::OnceKeys<std::string> unanswered;
  // Table entries are 4 bytes wide, so slot 10 is read 40 bytes in. The word is read once, before
  // the first pass.
  GuestAddr word = g.u32(g.u32(object) + 4 * slot);
  uint32_t last = 0;
  bool done = StepUntilDone(rex::WorldLog(), what, [&] {
    if (!rex::AnsweredInTable(g.base, word)) {
      if (unanswered.First(std::string_view(what))) {
        rex::WorldLog().warn("{}: slot {} (0x{:08X}) is not built; the repeat ends for the frame",
                             what, slot, word);
      }
      return true;
    }
    last = rex::CallVirtual<uint32_t>(g, object, slot);
    // Only the low byte decides: an answer of 0x100 repeats, 0x101 stops.
    return uint8_t(last) != 0;
  });
  if (answer) *answer = last;
  return done;
}

bool StepOrEnd(Guest g, GuestAddr f, uint32_t end) {
  Slot(g, f, kind_slot::kStepAnimation);
  // Asked after the step, so the end slot runs in the same call as the step that finishes the
  // animation.
  if (!SlotByte(g, f, kind_slot::kAnimationFinished)) return false;
  Slot(g, f, end);
  return true;
}

uint32_t DispatchKindCommand(Guest g, GuestAddr f, std::span<const CommandRoute> routes) {
  uint8_t command = g.ref<Fighter>(f).object.actor.command;
  for (const CommandRoute& r : routes) {
    if (r.command != command) continue;
    // The first matching route wins, so a later duplicate is never reached. Since kAnswerOne is 0,
    // a route cannot name slot 0.
    return r.slot == CommandRoute::kAnswerOne ? 1 : uint8_t(Slot(g, f, r.slot));
  }
  return Fighter::DispatchCommand(g, f);
}

void ForwardKindCommand(PPCContext& ctx, uint8_t* base, std::span<const CommandRoute> routes) {
  uint8_t command = Guest{ctx, base}.ref<Fighter>(ctx.r3.u32).object.actor.command;
  for (const CommandRoute& r : routes) {
    if (r.command != command) continue;
    if (r.slot == CommandRoute::kAnswerOne) {
      ctx.r3.u64 = 1;
    } else {
      ForwardToSlot(ctx, base, r.slot);
    }
    return;
  }
  Fighter::DispatchCommand(ctx, base);
}

uint32_t ActionLatch::Advance() const {
  // The sum is made as an int and then narrowed, so state 0xFFFF (-1) requests 0. This struct's
  // own state keeps its old value until the latch is committed again.
  g.ref<Fighter>(fighter).actionState.pending = int16_t(state + 1);
  return 0;
}

ActionLatch CommitActionLatch(Guest g, GuestAddr fighter) {
  StateLatchCommit(g, AddrOf(fighter, &Fighter::actionState));
  const StateLatch& s = g.ref<Fighter>(fighter).actionState;
  return {g, fighter, uint16_t(s.current), s.changed != 0};
}

void ClearStepCounter(Guest g, GuestAddr fighter) {
  ClampedCounter& tick = g.ref<Fighter>(fighter).stepCounter;
  tick.count = 0;
  tick.unused4 = 0;
  tick.limit = 0;
}

TransformRecord& FreshSpawnParams(Guest g, GuestAddr fighter) {
  // The block belongs to the fighter and is reused, so a reference kept from an earlier call sees
  // its values reset here.
  ResetTransformRecord(g, AddrOf(fighter, &Fighter::spawnParams));
  return g.ref<Fighter>(fighter).spawnParams;
}

}  // namespace qf
