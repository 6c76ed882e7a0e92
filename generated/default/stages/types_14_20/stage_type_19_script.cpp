// Stage type 19's event scripts: the nine spawns of event 1 with their timed throws and the
// view's move to slot 9 and back, the slot-7 fighter's arrival to its own track (event 2), and
// the closing group of six with the last lines, the progress mark and the stage result (event 3).
// Each step commits its state latch, acts on its state and answers 1; a state that is done
// requests the next one. A fighter a state reads or writes that is not there is passed over: a
// wait on it does not hold, the view keeps its target, writes to a spawn that answered 0 are
// skipped.
#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "stages/types_14_20/stage_type_19.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;

namespace {

namespace cmd {
constexpr int32_t kTurnToB = 2, kAction3 = 3, kArrive = 4, kWalkToPlace = 5, kFormation = 6,
                  kDelayedWalk = 7, kHoldRight = 8, kThrow = 9, kGuard = 10, kAction88 = 11,
                  kLines = 12, kPushRight = 13;
}  // namespace cmd

// The spawn records of event 1: the kind-22 fighters (spawn byte 5, controller kind 21), then the
// kind-15 fighters (spawn byte 25, controller kind 8, spawn value 3).
constexpr uint32_t kFlyerKind = 22, kWalkerKind = 15;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t X(Guest g, GuestAddr f) {
  return O(g, f).body.position[0];
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
// The slot-7 fighter stands idle; without it, not.
bool Slot7Idle(Guest g) {
  const GuestAddr f7 = SlotFighter(g, StageType19::kDuelSlot);
  return f7 && CurrentAction(g, f7) == stage_fighter::kIdleAction;
}

}  // namespace

// --- Event 1: the opening -----------------------------------------------------------------------

uint32_t StageType19Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType19Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      for (const Type19Spawn& r : kType19Flyers) {
        const GuestAddr f =
            SpawnStageFighter(g, kFlyerKind, r.slot, AddW(s.w.targetCentre, r.dx), r.z, 5, 21);
        if (!f) continue;
        O(g, f).actor.command = 0;
        O(g, f).body.position[1] = r.y;
        CreateAttachedDisplayKind2(g, f);
      }
      for (const Type19Spawn& r : kType19Walkers) {
        const GuestAddr f =
            SpawnStageFighter(g, kWalkerKind, r.slot, AddW(s.w.targetCentre, r.dx), r.z, 25, 8, 3);
        if (f) CreateAttachedDisplayKind2(g, f);
      }
      Give(g, stage, {2, 1, 0}, cmd::kHoldRight);
      s.Next();
      break;
    case 1:
      if (StageView(g, stage).stageFader.idle == 0) break;  // the fader's active byte
      SetSlotParameter(g, stage, 10, 64);
      SetSlotParameter(g, stage, 11, 144);
      Give(g, stage, {11, 10}, cmd::kThrow);
      s.n = 128;
      s.Next();
      break;
    case 2:
      if (!s.AboveZero()) break;
      Give(g, stage, {2, 1, 0}, cmd::kAction3);
      s.n = 32;
      s.Next();
      break;
    case 3:
      if (!s.AboveZero()) break;
      SetSlotParameter(g, stage, 2, s.view.scrollLeft);
      SetSlotParameter(g, stage, 1, SlotParameterOf(g, stage, 2));
      SetSlotParameter(g, stage, 0, SlotParameterOf(g, stage, 1));
      Give(g, stage, {2, 1, 0}, cmd::kTurnToB);
      SetSlotParameter(g, stage, 9, 16);
      SetSlotParameter(g, stage, 12, 48);
      SetSlotParameter(g, stage, 13, 32);
      Give(g, stage, {13, 12, 9}, cmd::kThrow);
      s.n = 32;
      s.Next();
      break;
    case 4:
      if (!s.AboveZero()) break;
      Give(g, stage, {2, 1, 0}, cmd::kGuard);
      s.n = 96;
      s.Next();
      break;
    case 5:
      if (!s.AboveZero()) break;
      SetSlotParameter(g, stage, 18, s.w.targetCentre);  // the centre kept for state 7
      if (const GuestAddr f9 = SlotFighter(g, 9)) s.w.targetCentre = AddW(X(g, f9), Fixed16(64));
      s.Next();
      break;
    case 6:
      if (s.w.currentCentre != s.w.targetCentre) break;
      SetSlotCommand(g, stage, 10, cmd::kAction88);
      s.n = 64;
      s.Next();
      break;
    case 7:
      if (!s.AboveZero()) break;
      s.w.targetCentre = int32_t(SlotParameterOf(g, stage, 18));
      s.Next();
      break;
    case 8:
      if (s.w.currentCentre != s.w.targetCentre) break;
      s.EndEvent();
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 2: the duel --------------------------------------------------------------------------

uint32_t StageType19Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType19Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      if (!s.Faded() || !AllIdle(g)) break;
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(384));
      s.w.targetHalfWidth = 0;
      if (const GuestAddr f = SpawnStageFighter(g, 10, StageType19::kDuelSlot,
                                                AddW(s.w.targetCentre, Fixed16(64)), 0, 45, 14)) {
        ActorRecord& a = O(g, f).actor;
        a.gaugeFloorOn = 1;
        a.gaugeFloor = int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), 4));
      }
      SetSlotCommand(g, stage, 7, cmd::kArrive);
      s.view.scrollLeft = int32_t(s.view.edgeLeft);
      s.view.scrollRight = Fixed16(4688);
      RequestMusicTrack(g, 17, 0);
      s.Next();
      break;
    case 1:
      if (s.w.currentCentre != s.w.targetCentre) break;
      Give(g, stage, {2, 1, 0}, cmd::kWalkToPlace);
      s.Next();
      break;
    case 2:
      if (!AllIdle(g)) break;
      Give(g, stage, {2, 1}, cmd::kLines);
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      SetSlotCommand(g, stage, 7, cmd::kAction3);
      s.Next();
      break;
    case 4: {
      if (!Slot7Idle(g)) break;
      s.EndEvent();
      const GuestAddr f7 = SlotFighter(g, StageType19::kDuelSlot);
      O(g, f7).actor.areaFlags = 0;
      O(g, f7).actor.secondRange = 1;  // it takes part in the scroll window again
      CreateAttachedDisplayKind0(g, f7);
      s.Next();
      break;
    }
    default:
      break;
  }
  return 1;
}

// --- Event 3: the closing -----------------------------------------------------------------------

uint32_t StageType19Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType19Task3> s(g, task);
  const GuestAddr stage = s.stage;
  constexpr uint32_t kLastLineBit = 0x08;
  switch (s.state) {
    case 0:
      if (!s.Faded() || !AllIdle(g) || !Slot7Idle(g)) break;
      RequestMusicTrack(g, 21, 0);
      s.view.scrollLeft = 0;
      s.view.scrollRight = Fixed16(28672);
      SpawnStageFighter(g, 28, 8, AddW(s.w.targetCentre, Fixed16(512)), Fixed16(96), 1, 0);
      for (int32_t slot = 9; slot <= 13; ++slot) {
        SpawnStageFighter(g, 29, slot, AddW(s.w.targetCentre, Fixed16(384)), Fixed16(96), 1, 0);
      }
      SetSlotParameter(g, stage, 8, -10);
      SetSlotParameter(g, stage, 10, 0);
      SetSlotParameter(g, stage, 9, 0);
      Give(g, stage, {10, 9, 8}, cmd::kDelayedWalk);
      Give(g, stage, {7, 2, 1, 0}, cmd::kFormation);
      s.Push({8});
      s.w.targetHalfWidth = 0;
      TriggerSoundEffect(g, 1022, 0);
      TriggerSoundEffect(g, 1000, 0);
      s.Next();
      break;
    case 1:
      if (!s.WindowIdle() || !AllIdle(g)) break;
      s.Push({9, (uint32_t(GameStateView(g).words[4]) & kLastLineBit) != 0 ? 11u : 10u});
      SetSlotParameter(g, stage, 8, 32);
      SetSlotCommand(g, stage, 8, cmd::kPushRight);
      s.n = 64;
      s.Next();
      break;
    case 2:
      // The countdown runs out before the window is even looked at.
      if (s.n > 0) {
        s.n = rex::ppc::SubW(s.n, 1);
        break;
      }
      if (!s.WindowIdle()) break;
      Give(g, stage, {13, 12, 11}, cmd::kFormation);
      s.n = 96;
      TriggerSoundEffect(g, 1023, 0);
      TriggerSoundEffect(g, 1000, 0);
      s.Next();
      break;
    case 3:
      if (!s.AboveZero()) break;
      MarkKindInBitSet(g, GetProgressData(g), 21);
      GameStateView(g).scriptByte945 = -1;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
