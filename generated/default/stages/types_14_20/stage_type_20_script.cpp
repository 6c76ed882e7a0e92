// Stage type 20's event scripts: the duellists' entrance with the kind-28 fighter and the five
// kind-29 fighters (event 1), and the two endings after one duellist's fall (events 2 and 3: one
// script, the event number choosing the lines and who leaves). Each step commits its state latch,
// acts on its state and answers 1; a state that is done requests the next one. A fighter a state
// writes to that is not there is passed over; a wait on it does not hold.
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
#include "scenes/stage/message_window.h"
#include "stages/types_14_20/stage_type_20.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kOpeningX = Fixed16(1536);  // event 1's window centre
constexpr uint32_t kKeptSlot = 15;            // B[15] keeps a position
constexpr uint32_t kAlternateLine = 8;        // GameState word +968, bit 3: message 3 for message 2
constexpr uint8_t kOutOfBoxes = 247;          // byte +320 of both duellists in event 3

namespace cmd {
constexpr int32_t kTurnToB = 2, kFaceAndAct = 3, kRelease = 4, kPlace = 6, kApproach = 7,
                  kHandBack = 8, kWalkToPlace = 9, kWalkToX = 10, kExitWalk = 11, kPress = 12,
                  kWalkToKept = 13, kWalkLeft = 14;
}  // namespace cmd

// Event 1's first spawns: the duellists with their gauge floor, then the kind-28 fighter.
struct OpeningSpawn {
  uint32_t kind, slot;
  uint8_t level;
  uint16_t controller;
  bool floor;
};
constexpr auto kOpeningSpawns = std::to_array<OpeningSpawn>({
    {27, 7, 40, 0x0012, true},
    {10, 8, 40, 0x000E, true},
    {28, 9, 30, 0x0031, false},
});
constexpr auto kSecondSpawnSlots = std::to_array<uint32_t>({10, 11, 12, 13, 14});
constexpr uint32_t kSecondKind = 29;
constexpr uint8_t kSecondLevel = 25;
constexpr uint16_t kSecondController = 0x0032;
constexpr int32_t kSecondBehind = Fixed16(256);  // left of the centre

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
void Param(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t b) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, b);
}
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
// A fighter that is not there does not stand idle.
bool Idle(Guest g, GuestAddr f) {
  return f && FighterIdle(g, f);
}
// The duellists back in play: both ranges held, the area flags cleared, a kind-0 display.
void BackInPlay(Guest g, GuestAddr f) {
  if (!f) return;
  ActorRecord& a = O(g, f).actor;
  a.areaFlags = 0;
  a.secondRange = 1;
  CreateAttachedDisplayKind0(g, f);
}
void Sounds(Guest g, std::initializer_list<int32_t> ids) {
  for (int32_t id : ids) TriggerSoundEffect(g, id, 0);
}

}  // namespace

// --- Event 1: the entrance ------------------------------------------------------------------

uint32_t StageType20Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType20Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      for (const OpeningSpawn& o : kOpeningSpawns) {
        const GuestAddr f =
            SpawnStageFighter(g, o.kind, int32_t(o.slot), kOpeningX, 0, o.level, o.controller);
        if (!f) continue;
        if (o.floor) {
          ActorRecord& a = O(g, f).actor;
          a.gaugeFloorOn = 1;
          a.gaugeFloor = int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), 8));
        } else {
          CreateAttachedDisplayKind2(g, f);
        }
      }
      Give(g, stage, {9, 7, 8, 2, 1, 0}, cmd::kPlace);
      s.Next();
      break;
    case 1:
      if (StageView(g, stage).stageFader.idle == 0) break;
      s.Push({1});
      s.Next();
      break;
    case 2: {
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 7, Fixed16(112));  // beyond slot 0's fighter
      SetSlotCommand(g, stage, 7, cmd::kApproach);
      Sounds(g, {167, 445});
      const int32_t right = s.view.edgeRight;
      Param(g, stage, {8, 2, 1, 0}, right);
      SetSlotCommand(g, stage, 0, cmd::kTurnToB);
      Give(g, stage, {8, 2, 1}, cmd::kFaceAndAct);
      s.n = 32;
      s.Next();
      break;
    }
    case 3: {
      // The countdown runs only on ticks on which slot 7's command has finished.
      if (s.Result(kSlot7) != 1 || !s.AboveZero()) break;
      const bool alternate = (GameStateView(g).words[4] & kAlternateLine) != 0;
      s.Push({alternate ? 3u : 2u, 4});
      s.Next();
      break;
    }
    case 4:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, Fixed16(64));
      SetSlotCommand(g, stage, 8, cmd::kApproach);
      Sounds(g, {543, 445});
      s.Next();
      break;
    case 5:
      if (s.Result(kSlot8) != 1) break;
      SetSlotCommand(g, stage, 8, cmd::kRelease);
      s.Next();
      break;
    case 6: {
      if (s.Result(kSlot8) != 1) break;
      const int32_t x = SubW(s.w.targetCentre, kSecondBehind);
      for (uint32_t slot : kSecondSpawnSlots) {
        const GuestAddr f =
            SpawnStageFighter(g, kSecondKind, int32_t(slot), x, 0, kSecondLevel, kSecondController);
        if (!f) continue;
        rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 1);
        CreateAttachedDisplayKind2(g, f);
      }
      Give(g, stage, {14, 13, 12, 11, 10}, cmd::kPlace);
      SetSlotCommand(g, stage, 7, cmd::kRelease);
      SetSlotCommand(g, stage, 8, cmd::kHandBack);
      s.n = 16;
      s.Next();
      break;
    }
    case 7:
      if (s.Result(kSlot8) != 1 || !s.AboveZero()) break;
      Give(g, stage, {14, 13, 12, 11, 10, 7, 2, 1}, cmd::kRelease);
      s.n = 32;
      s.Next();
      break;
    case 8:
      if (!s.AboveZero()) break;
      s.EndEvent();
      BackInPlay(g, SlotFighter(g, 7));
      BackInPlay(g, SlotFighter(g, 8));
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Events 2 and 3: the endings ------------------------------------------------------------

uint32_t StageType20Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType20Task2> s(g, task);
  const GuestAddr stage = s.stage;
  const bool e2 = GameStateView(g).stageEvent == 2;  // slot 7 fell first
  const int32_t p0 = StageView(g, stage).principalSlots[0];
  const GuestAddr f7 = SlotFighter(g, 7), f8 = SlotFighter(g, 8);
  be<int32_t>& centre = s.w.targetCentre;
  switch (s.state) {
    case 0: {
      if (!s.Faded()) break;
      if (!AllIdle(g) || !Idle(g, f7) || !Idle(g, f8)) break;
      RequestMusicTrack(g, 4, 0);
      s.view.scrollLeft = Fixed16(1);
      s.view.scrollRight = Fixed16(28672);
      for (int32_t slot : {14, 13, 12, 11, 10, 9, 2, 1, p0, 0}) {
        SetSlotParameter(g, stage, slot, 0);
        SetSlotCommand(g, stage, slot, cmd::kWalkToPlace);
      }
      Give(g, stage, {7, 8}, cmd::kWalkToX);
      // The fallen duellist walks to the centre + 8.0, the other to the centre - 64.0.
      SetSlotParameter(g, stage, e2 ? 7 : 8, -1);
      SetSlotParameter(g, stage, e2 ? 8 : 7, -2);
      centre = SubW(O(g, e2 ? f7 : f8).body.position[0], Fixed16(24));  // left of it
      s.Next();
      break;
    }
    case 1:
      if (!AllIdle(g) || s.Result(kSlot7) != 1 || s.Result(kSlot8) != 1) break;
      s.Push({e2 ? 6u : 5u});
      s.Next();
      break;
    case 2: {
      if (!s.WindowIdle()) break;
      const bool inTable = p0 >= 0 && p0 < int32_t(kStageFighterSlots);
      if (inTable && !SlotFighter(g, uint32_t(p0))) {
        SpawnStageFighter(g, 1, p0, SubW(s.view.edgeLeft, Fixed16(128)), Fixed16(96), 1, 0);
        TriggerSoundEffect(g, 1007, 0);
      }
      s.Push({7});
      s.Next();
      break;
    }
    case 3: {
      if (s.Result(kSlot0) != 1) break;
      const int32_t left = s.view.scrollLeft;
      for (int32_t slot : {14, 13, 12, 11, 10, 9, 7, 8}) {
        SetSlotParameter(g, stage, slot, left);
        SetSlotCommand(g, stage, slot, cmd::kTurnToB);
      }
      s.Push({8, 9, 10});
      s.n = 64;
      s.Next();
      break;
    }
    case 4:
      if (!s.WindowIdle() || !s.AboveZero()) break;
      s.Push({11, e2 ? 12u : 13u});
      s.Goto(e2 ? 5 : 8);
      break;
    case 5:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, s.view.scrollRight);
      SetSlotCommand(g, stage, 8, cmd::kTurnToB);
      s.Push({14});
      s.Next();
      break;
    case 6:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, cmd::kExitWalk);
      SlotParameterOf(g, stage, kKeptSlot) = int32_t(centre);
      s.Next();
      break;
    case 7:
      if (s.Result(kSlot8) >= 0) break;
      centre = int32_t(SlotParameterOf(g, stage, kKeptSlot));
      s.Goto(12);
      break;
    case 8:
      if (!s.WindowIdle()) break;
      if (f8) O(g, f8).small.boxLists = kOutOfBoxes;
      if (f7) O(g, f7).small.boxLists = kOutOfBoxes;
      SetSlotCommand(g, stage, 8, cmd::kPress);
      s.Next();
      break;
    case 9:
      if (s.Result(kSlot8) != 1 || !Idle(g, f8)) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, cmd::kExitWalk);
      SetSlotCommand(g, stage, 7, cmd::kWalkToKept);
      SlotParameterOf(g, stage, kKeptSlot) = int32_t(centre);
      s.Next();
      break;
    case 10:
      if (s.Result(kSlot8) >= 0) break;
      centre = int32_t(SlotParameterOf(g, stage, kKeptSlot));
      s.Next();
      break;
    case 11:
      if (s.w.currentCentre != centre) break;
      s.Push({15});
      s.Next();
      break;
    case 12:
      if (s.w.currentCentre != centre || !s.WindowIdle()) break;
      Give(g, stage, {2, 1, p0, 0}, cmd::kWalkLeft);
      s.n = 64;
      s.Next();
      break;
    case 13:
      if (!s.AboveZero()) break;
      for (int32_t kind : {27, 28, 29}) MarkKindInBitSet(g, GetProgressData(g), kind);
      GameStateView(g).scriptByte945 = -1;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
