// The shapes every stage type runs: the phase loop, the spawner, the task run, the slot command
// interpreter's frame and the upkeep of the first principal fighter.
#include "stages/shape/stage_type_shape.h"

#include <cstdint>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/save_blocks.h"
#include "core/session/member_queries.h"
#include "core/sound/sound.h"
#include "core/system/award_queue.h"
#include "core/system/system_dialogs.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::Fixed16;

namespace {

// Runs the machinery that stage types share, from event phases down to single fighters. Each tick
// the phase loop commits the step latch and runs the phase's handler; a spawner handler makes an
// event task on entry, waits while the stage's eventTask is set, then names the next phase. The
// task's run issues slot commands for its watched fighters, stores their results, and steps its
// own script on them. The slot commands keep their state in a command word and a parameter per
// slot, so they resume where the last tick left them.
constexpr int32_t kUpkeepAction = 105;
constexpr uint8_t kUpkeepCommand = 9;
constexpr uint32_t kUpkeepController = 2;

}  // namespace

// The level is set from the count before it drops. From 3, the calls play 3, 2 and 1 steps and
// store 2, 1 and 0; the third answers true. A further call answers true without touching the
// music.
bool FadeStageMusic(Guest g, be<int32_t>& countdown, GuestAddr per_pass) {
  const int32_t n = countdown;
  if (n <= 0) return true;
  SetMusicLevel(g, rex::ppc::MulS(float(n), g.ref<be<float>>(per_pass)));
  countdown = n - 1;
  return n - 1 <= 0;
}

// Done is answered one call after the last level is set: with until at 10, the call that finds 9
// plays 9 steps, stores 10 and still answers false, and the next call answers true.
bool RaiseStageMusic(Guest g, be<int32_t>& countdown, int32_t until) {
  const int32_t n = countdown;
  if (n >= until) return true;
  SetMusicLevel(g, rex::ppc::MulS(float(n), g.ref<be<float>>(kStageMusicLevelPerPass)));
  countdown = n + 1;
  return false;
}

// The negated form of n times step minus 1.0 gives 1.0 minus n times step. The result is not
// clamped, so a large enough count takes it below 0.
float FadeAtCount(Guest g, int32_t n) {
  return -rex::ppc::FmsubS(float(n), g.f32(addr::kFloat82014150), g.f32(addr::kCoordHigh));
}

GuestAddr ConstructStageType(Guest g, GuestAddr stage, GuestAddr table) {
  Stage::Construct(g, stage);
  // Stored after the base constructor, so the class's table is the one that remains on the stage.
  StageView(g, stage).scene.base.base.vtable = table;
  return stage;
}
GuestAddr ConstructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls) {
  return ConstructStageType(g, stage, rex::ClassTableAddress(g, cls));
}

void DestructStageType(Guest g, GuestAddr stage, GuestAddr table) {
  StageView(g, stage).scene.base.base.vtable = table;
  Stage::Destruct(g, stage);
}
void DestructStageType(Guest g, GuestAddr stage, const rex::ClassTable& cls) {
  DestructStageType(g, stage, rex::ClassTableAddress(g, cls));
}

void RunEventPhases(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows) {
  const GuestAddr latch = AddrOf(stage, &Stage::stepLatch);
  for (uint32_t pass = 0;; ++pass) {
    // Tested before the handler runs, so at most kStageLoopPasses handlers run in a tick. The cap
    // keeps two phases that keep requesting each other from hanging the game.
    if (pass == kStageLoopPasses) {
      REX_LOG_ONCE(rex::StageLog(), warn,
                   "the event phases did not settle in {} passes; stopped for this tick",
                   kStageLoopPasses);
      break;
    }
    // Committed on every pass: a handler that answers 0 has only set the pending phase, and
    // without the commit the same phase would run again.
    StateLatchCommit(g, latch);
    const int16_t phase = StageView(g, stage).stepLatch.current;
    // Starts at 1 so that a phase without a row ends the loop.
    uint8_t done = 1;
    for (const EventPhaseRow& row : rows) {
      if (row.phase == phase) {
        done = uint8_t(row.handler(g, stage));
        break;
      }
    }
    if (done) break;
  }
  // Reached after the cap too, so the timer keeps running when the phases do not settle.
  TimedCallbackSlot::Invoke(g, AddrOf(stage, &Stage::stepTimer));
}

void RunEventDispatch(Guest g, GuestAddr stage, uint32_t (*dispatch)(Guest g, GuestAddr stage)) {
  // The step runs at least once. The test against pass + 1 comes after a 0 answer, which gives the
  // same limit of kStageLoopPasses calls as the loop above.
  for (uint32_t pass = 0; uint8_t(dispatch(g, stage)) == 0; ++pass) {
    if (pass + 1 == kStageLoopPasses) {
      REX_LOG_ONCE(rex::StageLog(), warn,
                   "the event phases did not settle in {} passes; stopped for this tick",
                   kStageLoopPasses);
      break;
    }
  }
  TimedCallbackSlot::Invoke(g, AddrOf(stage, &Stage::stepTimer));
}

uint32_t DispatchEventPhase(Guest g, GuestAddr stage, std::span<const EventPhaseRow> rows) {
  StateLatchCommit(g, AddrOf(stage, &Stage::stepLatch));
  const uint16_t phase = uint16_t(StageView(g, stage).stepLatch.current.get());
  if (phase >= rows.size()) return 1;
  return uint8_t(rows[phase].handler(g, stage));
}

namespace {

// The ticks after a spawner's entry: held while its task lives or the row's wait holds, then the
// next phase named (the row's, or the one after).
uint32_t AwaitSpawnedTask(Guest g, GuestAddr stage, const SpawnerRow& row) {
  Stage& s = StageView(g, stage);
  // The task pointer alone holds the phase here; the row's wait is not asked until it is 0.
  if (s.eventTask) return 1;
  if (row.wait && row.wait(g, stage)) return 1;
  if (row.next) {
    s.stepLatch.pending = row.next(g, stage);
  } else {
    // A negative nextPhase means the following one: from phase 3 it names 4. The 0 answered below
    // lets the phase loop run that phase in the same tick.
    s.stepLatch.pending = row.nextPhase >= 0 ? row.nextPhase : int16_t(s.stepLatch.current + 1);
  }
  return 0;
}

}  // namespace

// On the tick the phase is entered it makes the task and answers 1; on later ticks it waits for
// the task to go. If the task could not be made and the row does not retry, eventTask stays 0, so
// the next tick goes straight to the row's wait and then onward.
uint32_t RunSpawner(Guest g, GuestAddr stage, const SpawnerRow& row) {
  if (row.everyCall) row.everyCall(g, stage);
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    // Entering the phase again makes the next tick try once more.
    if (!NewEventTask(g, stage, row.event, row.size, row.construct, row.retry) && row.retry) {
      s.stepLatch.first = 1;
    }
    // Runs whether or not the task was made, so a retrying row runs it again with each attempt.
    if (row.enter) row.enter(g, stage);
    return 1;
  }
  return AwaitSpawnedTask(g, stage, row);
}

void QueueClosingAward(Guest g, uint32_t award) {
  QueueAwardKind0(g, award);
  // The session call is made only when the service exists; the award is queued either way.
  if (SessionServiceExists(g) != 0) SessionServiceCall10(g);
}

// Differs from RunSpawner only when the task cannot be made and the row does not retry: the event
// number is then still recorded as the stage's event.
uint32_t RunPhaseSpawner(Guest g, GuestAddr stage, const SpawnerRow& row) {
  if (row.everyCall) row.everyCall(g, stage);
  Stage& s = StageView(g, stage);
  if (s.stepLatch.changed) {
    StartPhaseTask(g, stage, row.event, row.size, row.construct, row.retry);
    if (row.enter) row.enter(g, stage);
    return 1;
  }
  return AwaitSpawnedTask(g, stage, row);
}

void StartPhaseTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                    GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage), bool retry) {
  if (NewEventTask(g, stage, event, size, construct, retry)) return;
  if (retry) {
    StageView(g, stage).stepLatch.first = 1;
  } else {
    // NewEventTask records the event only on success, so it is stored here to let readers of
    // stageEvent see the skipped event as reached.
    GameStateView(g).stageEvent = event;
  }
}

GuestAddr NewEventTask(Guest g, GuestAddr stage, uint8_t event, uint32_t size,
                       GuestAddr (*construct)(Guest g, GuestAddr task, GuestAddr stage),
                       bool retried) {
  GuestAddr task = crt::OperatorNew(g, size);
  if (task) task = construct(g, task, stage);
  // Stored even when 0, which is what lets the waiting side treat a failed event as over.
  StageView(g, stage).eventTask = task;
  if (task) {
    GameStateView(g).stageEvent = event;
    return task;
  }
  static rex::OnceKeys<uint32_t> reported;
  // The key packs the event into the low 8 bits and the size above them, so event 3 with 64 bytes
  // gives 0x4003. Each pair is logged once, however many ticks retry it.
  if (reported.First(event | (size << 8))) {
    rex::StageLog().warn("event {}: no memory for its task ({} bytes); {}", event, size,
                         retried ? "tried again next tick" : "the event is skipped");
  }
  return 0;
}

void RunEventTask(Guest g, GuestAddr task, std::span<const WatchedSlot> watched, TaskStep step,
                  TaskUpkeep upkeep) {
  // What StageTask::SetStageSlotValue forwards, made in place for each watched slot.
  RunEventTask(g, task, StageSlotCommand(g, task), watched, step, upkeep);
}

// The order matters: slot commands first, so the step reads this tick's results, then the timer,
// the run count, the type's upkeep and last the scroll window, which eases toward whatever the
// step and upkeep have set. The step sees the run count before this run is added.
void RunEventTask(Guest g, GuestAddr task, const StageSlotCommand& command,
                  std::span<const WatchedSlot> watched, TaskStep step, TaskUpkeep upkeep) {
  for (const WatchedSlot& w : watched) {
    // A principal's slot is looked up anew on each run, so a change of the stage's principal word
    // takes effect on the next one.
    const int32_t slot = w.principal == WatchedSlot::kFixedSlot
                             ? int32_t(w.slot)
                             : int32_t(StageView(g, command.stage()).principalSlots[w.principal]);
    const int32_t result = command(slot, w.role);
    // A dropped result is only not stored; the command itself has already run.
    if (w.result != WatchedSlot::kDropped) {
      // Results are consecutive 4-byte words: result 2 lands 8 bytes past kTaskResults.
      g.ref<be<int32_t>>(task + kTaskResults + 4 * uint32_t(w.result)) = result;
    }
  }
  for (uint32_t pass = 0; uint8_t(step(g, task)) == 0; ++pass) {
    if (pass + 1 == kStageLoopPasses) {
      REX_LOG_ONCE(rex::StageLog(), warn,
                   "an event step did not settle in {} passes; stopped for this tick",
                   kStageLoopPasses);
      break;
    }
  }
  TimedCallbackSlot::Invoke(g, AddrOf(task, &StageTask::timer));
  CounterIncrementClamped(g, AddrOf(task, &StageTask::runs));
  if (upkeep) upkeep(g, task);
  StageTask::EaseScrollWindow(g, task);
}

namespace slot_commands {
int32_t NoSuchSlot(int32_t slot) {
  REX_LOG_ONCE(rex::StageLog(), warn, "slot command for fighter slot {}: no such slot", slot);
  return -1;
}
}  // namespace slot_commands

// True only on the call that lands on 0. From 2 the answers are false, then true; a parameter
// already at 0 becomes -1 and answers false, so it must start at 1 or more.
bool CountCommandDown(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  b = rex::ppc::SubW(b, 1);
  return b == 0;
}

int32_t CurrentAction(Guest g, GuestAddr fighter) {
  return rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber);
}

bool FighterIdle(Guest g, GuestAddr fighter) {
  return CurrentAction(g, fighter) == stage_fighter::kIdleAction;
}

void StartFighterAction(Guest g, GuestAddr fighter, int32_t action) {
  BeginAction(g, fighter);
  rex::CallVirtual<void>(g, fighter, Fighter::kSlotStartAction, action);
}

void StartFighterActionCleared(Guest g, GuestAddr fighter, int32_t action) {
  BeginAction(g, fighter);
  ClearMotionAndCrouchFlag(g, fighter);
  rex::CallVirtual<void>(g, fighter, Fighter::kSlotStartAction, action);
}

// Asked again each tick while the fighter is busy; the walk to the parameter's x is ordered once,
// on the first idle tick, and the command word then moves to next.
int32_t TurnToParameterWhenIdle(Guest g, const SlotCommandCall& c, int32_t next) {
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(CommandParameter(g, c)));
  return FinishCommand(g, c, next);
}

// Empties the held fighter's gauge A and puts an attack object at its x, on height 0 and one raw
// unit lower in z. The gauge is emptied before the object is made, so it stays at 0 even if no
// object comes back.
void StrikeDownHeld(Guest g, GuestAddr hitter, GuestAddr held) {
  GameObject& h = g.ref<GameObject>(held);
  h.small.boxLists = 255;
  h.actor.gaugeA = 0;
  GuestAddr object;
  {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    r.position[0] = int32_t(h.body.position[0]);
    r.position[1] = 0;
    r.position[2] = rex::ppc::SubW(h.body.position[2], 1);
    r.extent = int32_t(h.body.scale);
    r.param64 = 0;
    r.float68 = g.f32(addr::kCoordLow);
    r.displayParam = 1;
    r.spriteParam = 2;
    r.halves108[0] = 64;
    object = CreateAttackObject08(g, 0, frame.addr());
  }
  if (!object) return;
  GameObject& o = g.ref<GameObject>(object);
  o.actor.team = 0;
  o.small.boxLists = 255;
  // Taken from the hitter, not from the held fighter at whose position the object was made.
  o.actor.slotCopy = g.ref<GameObject>(hitter).actor.slotCopy;
}

GuestAddr CreateGrowingEffect(Guest g, GuestAddr fighter, int32_t extent) {
  rex::GuestStackFrame frame(g, sizeof(TransformRecord));
  InitTransformRecordMember(g, frame.addr());
  TransformRecord& r = g.ref<TransformRecord>(frame.addr());
  r.offset[0] = 0;
  r.offset[1] = 0;
  r.offset[2] = 0;
  r.extent = extent;
  r.float144 = g.f32(addr::kCoordHigh);
  return CreateEffectC19(g, fighter, frame.addr());
}

// The parameter is the sequence's clock and starts at 0. It rises by 4 to 128, by 2 to 384, then
// by an eighth of its distance from 368, which speeds up: 384 gives 386, and 464 gives 476. Past
// 1023 the fighter is marked finished and the command word becomes end.
int32_t RunGrowthSequence(Guest g, const SlotCommandCall& c, int32_t end, bool steadyBoth) {
  constexpr int32_t kSteady = 128, kFull = 384, kLast = 1023;
  const GuestAddr f = c.fighter;
  be<int32_t>& step = CommandParameter(g, c);
  const int32_t b = step;
  // Levels rise every 32 counts: 0 to 31 give 0, 32 to 63 give 1, and 96 upward stay at 3. The
  // last stage below sets it back to 0.
  int32_t level = rex::ppc::DivS32(b, 32);
  if (level > 3) level = 3;
  // Holds for one call only, since the clock moves off 0 in the same call; action 70 and its sound
  // therefore start once.
  if (b == 0) {
    StartFighterActionCleared(g, f, 70);
    TriggerSoundEffect(g, 486, 0);
  }
  if (b > 767 && CurrentAction(g, f) != 0) StartFighterAction(g, f, 0);
  if (b < kSteady) {
    step = rex::ppc::AddW(b, 4);
  } else if (b < kFull) {
    step = rex::ppc::AddW(b, 2);
  } else {
    level = 0;
    step = rex::ppc::AddW(b, rex::ppc::DivS32(rex::ppc::SubW(b, 368), 8));
  }
  const int32_t next = step;
  if (next > kLast) {
    g.ref<GameObject>(f).finished = 1;
    CommandWord(g, c) = end;
  }
  SpawnEffectsAcrossObject(g, f, 2, level);
  const GuestAddr e = CreateGrowingEffect(g, f, kFull);
  // Without an effect only the drawing and what follows it are lost for this tick; the clock, the
  // finished flag and the command word are already stored.
  if (!e) return StayCommand(g, c);
  BodyRecord& eb = g.ref<GameObject>(e).body;
  const int16_t layer = g.ref<GameObject>(f).body.drawLayer;
  const bool odd_frame = (GameStateView(g).stageFrames & 1) != 0;
  // The low bit of the frame count switches the effect between two layers below and two above the
  // fighter's.
  eb.drawLayer = int16_t(layer + (odd_frame ? -2 : 2));
  // The equality relies on the clock landing exactly on 384, which it does from 0 in steps of 4
  // and 2. Other steps could jump over it and lose the sound.
  if (next == kFull) TriggerSoundEffect(g, 487, 0);
  if (next <= kSteady) {
    eb.scaleFactorX = next;
    eb.scaleFactorY = next;
  } else if (next <= kFull) {
    eb.scaleFactorX = steadyBoth ? kSteady : next;
    eb.scaleFactorY = kSteady;
  } else {
    // Width shrinks while height grows: at 386 they are 382 and 132, at 700 they are 68 and 760.
    // Width passes 0 at 768, the count from which the fighter is put into action 0.
    eb.scaleFactorX = rex::ppc::SubW(768, next);
    eb.scaleFactorY = rex::ppc::SubW(rex::ppc::AddW(next, next), 640);
  }
  return StayCommand(g, c);
}

// The parameter rises by 1 per call up to 224 and faster after that, until it reaches 512 and the
// fighter is marked finished. levelStep is the number of counts per effect level: with 40, counts
// 0 to 39 give level 0 and 120 upward give 3.
int32_t RunDissolveSequence(Guest g, const SlotCommandCall& c, int32_t levelStep, int32_t parked) {
  constexpr int32_t kTopLevel = 3, kStill = 384, kGrowFrom = 224, kEnd = 512;
  const GuestAddr f = c.fighter;
  be<int32_t>& b = CommandParameter(g, c);
  int32_t level = rex::ppc::DivS32(b, levelStep);
  if (level > kTopLevel) level = kTopLevel;
  b = rex::ppc::AddW(b, 1);
  if (b > kStill && CurrentAction(g, f) != 0) StartFighterAction(g, f, 0);
  if (b > kGrowFrom) {
    level = 0;
    // The extra is an eighth of the distance past 224, rounded down, so 225 to 231 still gain
    // nothing, 232 becomes 233 and 304 becomes 314.
    b = rex::ppc::AddW(b, rex::ppc::SubW(b, kGrowFrom) >> 3);
  }
  const int32_t now = b;
  if (now >= kEnd) {
    g.ref<GameObject>(f).finished = 1;
    CommandWord(g, c) = parked;
  }
  SpawnEffectsAcrossObject(g, f, 2, level);
  const GuestAddr e = CreateGrowingEffect(g, f, kEnd);
  if (!e) return StayCommand(g, c);
  const GameObject& o = g.ref<GameObject>(f);
  GameObject& eo = g.ref<GameObject>(e);
  // The effect takes the fighter's slotCopy and team, which the growth sequence leaves as created.
  eo.actor.slotCopy = o.actor.slotCopy;
  eo.actor.team = o.actor.team;
  const bool odd_frame = (GameStateView(g).stageFrames & 1) != 0;
  eo.body.drawLayer = int16_t(o.body.drawLayer + (odd_frame ? 2 : -2));
  // Narrows and stretches from the first call: at 100 the factors are 412 and 200, at 256 they are
  // 256 and 512.
  eo.body.scaleFactorX = rex::ppc::SubW(kEnd, now);
  eo.body.scaleFactorY = rex::ppc::AddW(now, now);
  return StayCommand(g, c);
}

// Nothing is pushed while the window is busy or when the slot has no player. The first row for the
// role supplies the messages; a role without a row gets others, and an empty list pushes nothing.
void PushRoleMessages(Guest g, const SlotCommandCall& c, std::span<const RoleMessagesRow> rows,
                      std::span<const uint32_t> others) {
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) == 0) return;
  if (PlayerByte(g, int32_t(c.slot)) < 0) return;
  std::span<const uint32_t> ids = others;
  for (const RoleMessagesRow& row : rows) {
    if (row.role == c.role) {
      ids = row.ids;
      break;
    }
  }
  for (uint32_t id : ids) MessageWindow::PushMessage(g, window, id);
}

void SetSlotCommand(Guest g, GuestAddr stage, int32_t slot, int32_t command) {
  // A slot outside the table is passed over, so callers may hand in a principal word without
  // checking it first.
  if (InSlotCommandTable(slot)) SlotCommandOf(g, stage, uint32_t(slot)) = command;
}

void SetSlotCommands(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                     int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}

void SetSlotParameter(Guest g, GuestAddr stage, int32_t slot, int32_t value) {
  if (InSlotCommandTable(slot)) SlotParameterOf(g, stage, uint32_t(slot)) = value;
}

// Only the word read from the stage is range checked; role_index itself must already be within the
// principal slots.
GuestAddr PrincipalFighter(Guest g, GuestAddr stage, uint32_t role_index) {
  const int32_t slot = StageView(g, stage).principalSlots[role_index];
  if (slot < 0 || uint32_t(slot) >= kStageFighterSlots) return 0;
  return SlotFighter(g, uint32_t(slot));
}

int8_t PlayerByte(Guest g, int32_t slot) {
  if (slot < 0 || uint32_t(slot) >= kStageFighterSlots) return -1;
  return GameStateView(g).slotEntries[slot];
}

int32_t StartAction3FromAction1(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFrom = 1, kTo = 3;
  constexpr uint8_t kCommandByte = 2;
  // Set before the test, so the command moves on to 1 even when the fighter was not in action 1
  // and nothing is started.
  CommandWord(g, c) = 1;
  if (CurrentAction(g, c.fighter) == kFrom) {
    StartFighterAction(g, c.fighter, kTo);
    ActorRecord& a = g.ref<GameObject>(c.fighter).actor;
    a.bytes249[0] = 0;
    a.command = kCommandByte;
  }
  return CommandWord(g, c);
}

// The fighter's current action serves as the state: any action but 4 starts it, and later calls
// wait for its done answer. A fighter thrown out of action 4 midway therefore starts it again.
int32_t RunAction4UntilDone(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kStep = 4, kStand = 1;
  const GuestAddr f = c.fighter;
  if (CurrentAction(g, f) != kStep) {
    StartFighterAction(g, f, kStep);
    rex::CallVirtual<void>(g, f, Fighter::kSlotStepHook);
    return StayCommand(g, c);
  }
  // Only the low byte of the answer counts.
  if (uint8_t(rex::CallVirtual<uint32_t>(g, f, Fighter::kSlotActionDone)) == 0) {
    return StayCommand(g, c);
  }
  StartFighterAction(g, f, kStand);
  g.ref<GameObject>(f).actor.command = 1;
  return FinishCommand(g, c, 1);
}

// Moves the fighter up and down by turning its acceleration round whenever the speed reaches a
// quarter unit. With an acceleration of 4096 the speed goes 4096, 8192, 12288, 16384, turns, and
// falls to -16384 before turning again. It never finishes by itself, and the parameter only
// selects the effects.
int32_t RunHover(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kTurnSpeed = Fixed16(0.25);
  constexpr uint32_t kSelector = 1, kEffectFrames = 0x18;
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  const int32_t v = rex::ppc::AddW(b.velocity[1], b.acceleration[1]);
  b.velocity[1] = v;
  b.position[1] = rex::ppc::AddW(b.position[1], v);
  if (v >= kTurnSpeed || v <= -kTurnSpeed) b.acceleration[1] = rex::ppc::SubW(0, b.acceleration[1]);
  const int32_t n = CommandParameter(g, c);
  if (n > 0) {
    // A positive parameter gives level 1 on each call and 0 gives level 0. A negative one gives
    // level 0 only on frames with bit 3 or 4 set, so of every 32 frames the first 8 show none.
    SpawnEffectsAcrossObject(g, c.fighter, kSelector, 1);
  } else if (n == 0 || (GameStateView(g).stageFrames & kEffectFrames) != 0) {
    SpawnEffectsAcrossObject(g, c.fighter, kSelector, 0);
  }
  return StayCommand(g, c);
}

// The parameter counts down to the end of the burst and also sets its strength: 96 and up give
// level 3, 64 to 95 give 2, 32 to 63 give 1, less gives 0. From 40 it runs 40 calls, the last of
// which finishes the command. A start at 0 still spawns once.
int32_t RunEffectBurst(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFullFrom = 127, kFullLevel = 3, kStep = 32;
  constexpr uint32_t kSelector = 1;
  be<int32_t>& b = CommandParameter(g, c);
  const int32_t n = b > kFullFrom ? kFullLevel : rex::ppc::DivS32(b, kStep);
  SpawnEffectsAcrossObject(g, c.fighter, kSelector, n);
  b = rex::ppc::SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  return FinishCommand(g, c, 1);
}

// Answers 0 both for roles without a companion and for an empty companion slot; only the second is
// logged, so callers just test the pointer.
GuestAddr RoleCompanion(Guest g, const SlotCommandCall& c) {
  if (c.role != kCompanionRole) return 0;
  const GuestAddr f = SlotFighter(g, kCompanionSlot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "slot command of role {}: fighter slot {} is empty; only slot {} is moved", c.role,
                 kCompanionSlot, c.slot);
  }
  return f;
}

void ResetStanceWithCompanion(Guest g, const SlotCommandCall& c) {
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  b.spritePage = b.spawnValue;
  if (const GuestAddr f = RoleCompanion(g, c)) {
    BodyRecord& m = g.ref<GameObject>(f).body;
    m.spritePage = m.spawnValue;
  }
}

int32_t PlaceBySlotRow(Guest g, const SlotCommandCall& c, std::span<const SlotPlaceRow> rows) {
  CommandWord(g, c) = 1;
  const SlotPlaceRow* row = nullptr;
  for (const SlotPlaceRow& r : rows) {
    // The loop does not stop at a match, so the last row for a slot wins.
    if (r.slot == c.slot) row = &r;
  }
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  if (row) {
    // The action starts before the position and facing are written, so the row's place stands over
    // anything the start changes. A negative action or facing leaves that part as it is.
    if (row->action >= 0) StartFighterAction(g, c.fighter, row->action);
    b.position[2] = row->z;
    b.position[0] =
        rex::ppc::AddW(StageView(g, c.stage).slotCommandBlock.scroll.targetCentre, row->dx);
    if (row->facing >= 0) b.facing = uint8_t(row->facing);
    CommandWord(g, c) = row->next;
  } else {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "slot command: fighter slot {} has no place; it stays where it is", c.slot);
  }
  // Done even when no row matched: the companion then joins the fighter where it stands. Only x
  // and z are copied, not the height.
  if (const GuestAddr f = RoleCompanion(g, c)) {
    BodyRecord& m = g.ref<GameObject>(f).body;
    m.position[0] = int32_t(b.position[0]);
    m.position[2] = int32_t(b.position[2]);
  }
  return CommandWord(g, c);
}

void SetUpEventView(Guest g, GuestAddr task, const EventViewRow& row) {
  const GuestAddr stage = g.ref<StageTask>(task).stage;
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  block.scroll.targetCentre = row.centre;
  block.scroll.targetHalfWidth = row.halfWidth;
  // The row's centre and half width are stored first, so a snap runs with the new targets in
  // place.
  if (row.snap) StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = row.scrollLeft;
  view.scrollRight = row.scrollRight;
  if (row.height) view.heightY = row.heightY;
  // Turns the whole-number depth into 16.16 fixed point, 100 becoming 6553600. The shift is made
  // unsigned so that a large depth does not overflow a signed value.
  if (row.depthFromMax) view.depthZ = int32_t(uint32_t(view.depthMax) << 16);
  block.tickCountdown = row.wait;
}

int32_t StageWaveIndex(Guest g, GuestAddr stage) {
  const GuestAddr script = StageView(g, stage).scriptTask;
  // Without a script task the index is 0, so a wait for one or more waves goes on holding.
  return script ? int32_t(g.ref<StageScriptTask>(script).recordIndex) : 0;
}

// Holds the phase with 1 until enough waves have come and slots 8 to 31 have no live fighter. Both
// tests are needed, since those slots can be empty before the last wave has arrived. A wavesNeeded
// of 0 skips the wave test and a moreFrom of 0 skips the extra kinds.
uint32_t FinishStageWaves(Guest g, GuestAddr stage, const WaveEndRow& row) {
  if (row.wavesNeeded > 0 && StageWaveIndex(g, stage) < row.wavesNeeded) return 1;
  if (CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0) return 1;
  for (uint32_t k = 0; k < row.kindCount; ++k) {
    MarkKindInBitSet(g, GetProgressData(g), row.kinds[k]);
  }
  if (row.moreFrom > 0 && StageWaveIndex(g, stage) >= row.moreFrom) {
    for (int32_t kind : row.more) MarkKindInBitSet(g, GetProgressData(g), kind);
  }
  GameStateView(g).scriptByte945 = -1;
  StateLatch& phase = StageView(g, stage).stepLatch;
  // Naming the next phase and answering 0 makes this block run once; the phase loop then moves on
  // in the same tick.
  phase.pending = int16_t(phase.current + 1);
  return 0;
}

void RunStageControllerSteps(Guest g, GuestAddr controller, int16_t end) {
  FighterController& c = g.ref<FighterController>(controller);
  // Tested once, before the steps: a step that sets the parameter to end is followed by the drop
  // on the next call, not in this one.
  if (!HandleGet(g, AddrOf(controller, &FighterController::fighter)) || c.parameter == end) {
    c.dropped = 1;
    return;
  }
  // The controller's first word is its table, with 4 bytes per slot. The entry is checked before
  // the virtual call, so an address without a routine is logged and not called.
  const GuestAddr step = g.u32(g.u32(controller) + 4 * kStageControllerSlotRunState);
  if (!rex::Answered(step)) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage controller 0x{:08X}: its state step (0x{:08X}) is not built", controller,
                 step);
    return;
  }
  for (uint32_t pass = 0;
       uint8_t(rex::CallVirtual<uint32_t>(g, controller, kStageControllerSlotRunState)) == 0;
       ++pass) {
    if (pass + 1 == kStageLoopPasses) {
      REX_LOG_ONCE(rex::StageLog(), warn,
                   "a stage controller's state step did not settle in {} passes", kStageLoopPasses);
      return;
    }
  }
}

void RunPrincipalUpkeep(Guest g, GuestAddr stage, const PrincipalUpkeepRow& row) {
  // The first principal's slot, read once: nothing before its player byte's test writes it.
  const int32_t slot = StageView(g, stage).principalSlots[0];
  if (slot < 0 || uint32_t(slot) >= kStageFighterSlots) return;
  const GuestAddr f = SlotFighter(g, uint32_t(slot));
  if (!f) return;
  GameObject& o = g.ref<GameObject>(f);
  // With a live controller only gauge A is topped up. The reset below is left for a principal with
  // neither controller nor player, and ends by asking for a controller of its own.
  if (HandleGet(g, AddrOf(f, &GameObject::controlLink))) {
    o.actor.gaugeA = o.actor.gaugeAMax;
    return;
  }
  if (PlayerByte(g, slot) >= 0) return;
  o.body.spritePage = o.body.spawnValue;
  o.actor.gaugeA = o.actor.gaugeAMax;
  o.actor.gaugeB = o.actor.gaugeBMax;
  o.actor.gaugeC = o.actor.gaugeCMax;
  o.actor.secondRange = 0;
  if (row.leaveArea) o.actor.areaExempt = 1;
  g.ref<GameObject>(f).small.boxLists = 255;
  o.actor.playerIndex = 255;
  BeginAction(g, f);
  rex::CallVirtual<void>(g, f, row.actionSlot, kUpkeepAction);
  // Stored once the action has been asked for, so 9 is the value that remains in the command byte.
  g.ref<GameObject>(f).actor.command = kUpkeepCommand;
  ControllerFactory(g, f, kUpkeepController);
}

void ShiftSceneColours(Guest g, std::span<const SceneColourShiftRow> rows, float t) {
  const bool mode1 = Settings::GetDisplayMode(g, GetSettings(g)) == 1;
  const GuestAddr work = GetSceneWork(g);
  for (const SceneColourShiftRow& r : rows) {
    // The start is an image float, not the colour being written, so each call depends on t alone
    // and calls do not compound.
    const float from = g.ref<be<float>>(mode1 ? r.mode1From : r.otherFrom);
    LerpFloat(g, from, work + r.offset, g.ref<be<float>>(r.to), t);
  }
}

GuestAddr SpawnStageFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                            uint8_t level, uint16_t controller, int16_t value) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  // Clears the whole record, since guest stack memory holds leftovers; fields not set below go to
  // the spawn cleared.
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = level;
  r.controller = controller;
  r.spawnValue = value;
  return SpawnFighter(g, rec, kind, uint32_t(slot), x, z);
}

GuestAddr SpawnTeamFighter(Guest g, uint32_t kind, int32_t slot, int32_t x, int32_t z,
                           uint8_t level, uint8_t team, uint16_t controller) {
  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  // Makes the spawn keep the team stored below; without the flag the kind's own team would be
  // used.
  r.flags = SpawnRecord::kFlagKeepTeam;
  r.level = level;
  r.team = team;
  r.controller = controller;
  return SpawnFighter(g, rec, kind, uint32_t(slot), x, z);
}

// Answers 1 to keep waiting, the sense that a spawner row's wait expects.
uint32_t WaitForNoEnemies(Guest g, GuestAddr stage) {
  (void)stage;
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), 8, 31) != 0 ? 1 : 0;
}

uint32_t WaitForNoEnemiesThenFiles(Guest g, GuestAddr stage) {
  if (WaitForNoEnemies(g, stage) != 0) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  // Reached only when the slots are empty and the files are ready. The 0 that follows must end the
  // wait, since another call would adopt the files again.
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

}  // namespace qf
