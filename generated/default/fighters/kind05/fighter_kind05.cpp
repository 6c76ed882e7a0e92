/*
 * Builds and resets the kind-5 fighter, runs its commands and starts those actions that need more
 * than a data row. Construct, Reset and ConfigureTimers all walk kKind05Members, so the input
 * members are described in one place. RunCommandLoop repeats the dispatch, which sends a command
 * to its handler through kKind05Routes, until a pass reports that it is done. The starts apply a
 * row of kKind05Starts and then adjust what it wrote, often the command, which selects the
 * handler. The looping cue is shared: StartCommand48 and the end of the command loop both stop it.
 */
#include "quillfang_pch.h"

#include "fighters/kind05/fighter_kind05.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "core/records/game_state.h"
#include "core/shared/step_until_done.h"
#include "core/sound/cue_slot.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "world/actions/fixed_starts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/fighter_values.h"

namespace qf {

using rex::ppc::DivS32;

namespace {

using K = FighterKind05;

// The class's own commands to their handlers; 40, 52 and 53 go to the base.
constexpr CommandRoute kKind05Routes[] = {
    {35, K::kSlotCommand35}, {36, K::kSlotCommand36}, {37, K::kSlotCommand37},
    {38, K::kSlotCommand38}, {39, K::kSlotCommand39}, {41, K::kSlotCommand41},
    {42, K::kSlotCommand42}, {43, K::kSlotCommand43}, {44, K::kSlotCommand44},
    {45, K::kSlotCommand45}, {46, K::kSlotCommand46}, {47, K::kSlotCommand47},
    {48, K::kSlotCommand48}, {49, K::kSlotCommand49}, {50, K::kSlotCommand50},
    {51, K::kSlotCommand51}, {54, K::kSlotCommand54},
};
static_assert(std::size(kKind05Routes) == 17);
// Slots do not follow command order (42 goes to 261 but 39 to 263), so a bit per slot checks that
// none repeats: 257 sets bit 0, 273 bit 16, and all 17 make 0x1FFFF.
static_assert([] {
  // Commands 35 .. 54 but 40, 52 and 53, in order, to slots 257 .. 273, each once.
  uint32_t seen = 0;
  uint8_t last = 34;
  for (const CommandRoute& r : kKind05Routes) {
    if (r.command <= last || r.command == 40 || r.command == 52 || r.command == 53) return false;
    last = r.command;
    if (r.slot < kind_slot::kFirstOwn || r.slot > kind_slot::kFirstOwn + 16) return false;
    uint32_t bit = 1u << (r.slot - kind_slot::kFirstOwn);
    if (seen & bit) return false;
    seen |= bit;
  }
  return seen == 0x1FFFF && last == 54;
}());

// Finds the row by address at compile time, so reordering the shared table is harmless; a missing
// row yields the table's size and fails the assertion below.
constexpr size_t kStartAction169Row = [] {
  for (size_t i = 0; i < kFixedStartRows.size(); ++i) {
    if (kFixedStartRows[i].address == 0x82471D78) return i;
  }
  return kFixedStartRows.size();
}();
static_assert(kStartAction169Row < kFixedStartRows.size());

constexpr int32_t kLoopedAction = 223;  // the looped strike: its cue plays across frames

// The gauge gate of the paid starts that are not rows alone: gauge B by the cost, or by the ratio
// float under the rule option; 0 to go ahead.
uint32_t PayGaugeB(Guest g, GuestAddr fighter, uint32_t cost, GuestAddr ratio) {
  if (GameRuleFlagActive(g)) return FighterSpendGaugeBPortion(g, fighter, g.f32(ratio), 0);
  return FighterSpendGaugeB(g, fighter, cost, 0);
}

}  // namespace

GuestAddr FighterKind05::Construct(Guest g, GuestAddr fighter) {
  // Covers the base and the kind's own members, so it has to come first; any later it would erase
  // what the constructors wrote.
  std::memset(g.host(fighter), 0, sizeof(FighterKind05));
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  CueSlotInit(g, AddrOf(fighter, &K::loopCue));
  ConstructKindMembers(g, fighter, kKind05Members);
  return fighter;
}

// The kind's record, table and scale are in place before InitFighterBase runs on the fighter.
void FighterKind05::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind05::Reset(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  ResetKindMemberRows(g, fighter, kKind05Members);
}

void FighterKind05::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind05Routes);
}

void FighterKind05::RunCommandLoop(Guest g, GuestAddr fighter) {
  StepUntilDone(rex::GameLog(), "kind-5 command dispatch", [&] {
    // A dispatch or a handler that nothing answers ends the frame's action.
    GuestAddr table = g.u32(fighter);
    GuestAddr word = g.u32(table + 4 * kind_slot::kDispatchCommand);
    // Read again on each pass, since a handler may have changed the command.
    uint8_t command = g.ref<Fighter>(fighter).object.actor.command;
    for (const CommandRoute& r : kKind05Routes) {
      // When the dispatch itself is answered but the handler of this command is not, the handler's
      // word replaces it, so the check below stops the loop and logs the word that is really
      // absent.
      if (r.command == command && rex::Answered(word) &&
          !rex::Answered(g.u32(table + 4 * r.slot))) {
        word = g.u32(table + 4 * r.slot);
      }
    }
    if (!rex::Answered(word)) {
      REX_LOG_ONCE(rex::GameLog(), warn,
                   "kind-5 command dispatch at {:08X} is not built; the frame's action stops",
                   word);
      return true;
    }
    // Only the low byte of the answer counts; zero there asks for another pass.
    return uint8_t(Slot(g, fighter, kind_slot::kDispatchCommand)) != 0;
  });
  // Runs after every loop, so the cue ends however the fighter left the looped strike, without
  // each exit having to stop it.
  if (int32_t(Slot(g, fighter, kind_slot::kCurrentAction)) != kLoopedAction) {
    CueStopAndRelease(g, AddrOf(fighter, &K::loopCue));
  }
}

void FighterKind05::StepGuardOrIdleVariant(Guest g, GuestAddr fighter) {
  constexpr int32_t kIdleChance = 1024;
  if (g.ref<Fighter>(fighter).object.actor.reactionCode == 0) {
    int32_t action = int32_t(Slot(g, fighter, kind_slot::kCurrentAction));
    // The draw comes last, so a random number is used only when the idle variant is possible. A
    // hit returns early and skips this frame's follow-up requests.
    if ((action == 22 || action == 23) && GameStateView(g).stageEvent == 0 &&
        RandomBelow(g, kIdleChance) == 0) {
      Slot(g, fighter, kSlotB);
      return;
    }
  }
  Fighter::ProcessFollowUpRequests(g, fighter);
}

void FighterKind05::ConfigureTimers(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  SetKindMemberKinds(g, fighter, kKind05Members);
}

uint32_t FighterKind05::StartCommand2OrSlot78(Guest g, GuestAddr fighter) {
  if (GameRuleFlagActive(g))
    return FixedStart<kFixedStartRows, kStartAction169Row>::Run(g, fighter);
  return Slot(g, fighter, kind_slot::kCommonHandlerF);
}

uint32_t FighterKind05::StartCommand37(Guest g, GuestAddr fighter) {
  RunKindStart(g, fighter, RowNamed(kKind05Starts, "FighterKind05::StartCommand37"));
  // The rise's gravity from the kind's rate record (none: 0).
  GuestAddr rates = GetKindRateRecordField(g, fighter);
  // Written after the start because this row clears the motion words; set earlier, the gravity
  // would be lost.
  g.ref<Fighter>(fighter).object.body.acceleration[1] =
      rates ? int32_t(g.ref<KindParameterBlock>(rates).gravity) : 0;
  return 1;
}

uint32_t FighterKind05::StartCommand41(Guest g, GuestAddr fighter) {
  // A sixteenth of the maximum, rounded down: 160 costs 10, and a maximum below 16 costs nothing.
  // The row has no cost of its own, so a refusal has to return before it runs.
  int32_t cost = DivS32(g.ref<Fighter>(fighter).object.actor.gaugeAMax, 16);
  if (FighterSpendGaugeA(g, fighter, uint32_t(cost)) != 0) return 0;
  return RunKindStart(g, fighter, RowNamed(kKind05Starts, "FighterKind05::StartCommand41"));
}

uint32_t FighterKind05::StartCommand45To47(Guest g, GuestAddr fighter) {
  int32_t cost = DivS32(g.ref<Fighter>(fighter).object.actor.gaugeBMax, 16);
  if (PayGaugeB(g, fighter, uint32_t(cost), kRatioPortion) != 0) return 0;
  RunKindStart(g, fighter, RowNamed(kKind05Starts, "FighterKind05::StartCommand45To47"));
  // The stat byte picks the variant: a third of it for 47, all of it for 46.
  int32_t r = RandomBelow(g, 32);
  uint8_t stat = g.ref<Fighter>(fighter).object.actor.stats[ActorRecord::kStatLuck];
  uint8_t command = 45;
  int32_t sound = 363;
  if (r < int32_t(stat / 3)) {
    command = 47;
    sound = 130;
  } else if (uint32_t(r) < stat) {
    command = 46;
    sound = 130;
  }
  TriggerSoundEffect(g, sound, 0);
  // Replaces the 45 the row stored, so it must follow RunKindStart; the action stays 221 for all
  // three variants.
  g.ref<Fighter>(fighter).object.actor.command = command;
  return 1;
}

uint32_t FighterKind05::StartCommand49To51(Guest g, GuestAddr fighter) {
  constexpr uint8_t kByDraw[] = {49, 51, 50};
  // The row carries the cost, so a 0 here leaves before the draw and before the command is
  // changed.
  if (RunKindStart(g, fighter, RowNamed(kKind05Starts, "FighterKind05::StartCommand49To51")) == 0)
    return 0;
  int32_t r = RandomBelow(g, 3);
  // Draw 1 gives 51 and draw 2 gives 50; a value outside the array falls back to 49.
  g.ref<Fighter>(fighter).object.actor.command = kByDraw[uint32_t(r) < 3 ? r : 0];
  return 1;
}

uint32_t FighterKind05::StartCommand48(Guest g, GuestAddr fighter) {
  if (RunKindStart(g, fighter, RowNamed(kKind05Starts, "FighterKind05::StartCommand48")) == 0)
    return 0;
  Fighter& f = g.ref<Fighter>(fighter);
  f.updateCounterA.count = 0;
  f.updateCounterA.unused4 = 0;
  f.updateCounterA.limit = 0;
  // RunCommandLoop spares the cue while the action is 223, so a strike started again out of itself
  // would otherwise keep the old cue.
  CueStopAndRelease(g, AddrOf(fighter, &K::loopCue));
  return 1;
}

}  // namespace qf
