// Stage type 15's event scripts: the opening with the kind-44 companions (event 1), the line-up
// with the passing fighters, the run off to the left and the kind-15 arrivals (event 2), and the
// closing with fighter 0's action sequence, the kind-10 and kind-46 arrivals and four more kind-15
// fighters (event 3). Each step commits its state latch, acts on its state and answers 1; a state
// that is done requests the next one. A fighter a state reads or writes that is not there is
// passed over.
#include <array>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_14_20/stage_type_15.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kFadeInFrames = 112;

namespace cmd {
// The interpreter's table starts at command 2, so value k runs entry k - 2: kRunOff, 10, is entry
// 8. kIdle is also the value a finished command ends on, which is why the steps compare slot
// results with it.
constexpr int32_t kIdle = 1, kTurnToB = 2, kPlace = 3, kStepBeside = 4, kHold97 = 5, kAction88 = 6,
                  kLines = 7, kLineUpLater = 8, kLineUp = 9, kRunOff = 10;
}  // namespace cmd

// A spawn of the scripts: kind, slot, x from the view's right edge (read before each spawn), z.
struct Type15Spawn {
  uint32_t kind;
  uint8_t slot;
  int32_t dx, z;
};
// Event 2's passing fighters, under the stage's controller.
constexpr auto kPassing = std::to_array<Type15Spawn>({
    {39, 14, Fixed16(192), 0},
    {40, 15, Fixed16(128), Fixed16(96)},
    {41, 16, Fixed16(192), Fixed16(192)},
    {42, 17, Fixed16(256), Fixed16(192)},
    {43, 18, Fixed16(256), Fixed16(96)},
    {41, 19, Fixed16(256), 0},
});
static_assert(kPassing.size() == 6);
constexpr uint8_t kPassingLevel = 3;
// The four kind-15 fighters of events 2 and 3, slots 9 to 12.
constexpr uint32_t kArrivalKind = 15;
constexpr auto kArrivalSlots = std::to_array<int32_t>({9, 10, 11, 12});
constexpr uint16_t kArrivalController = 8;
// Event 1's companions of kind 44, slots 9 to 11 at x 0.
constexpr uint32_t kType15CompanionKind = 44;
// Index k belongs to slot 9 + k. Commands 3 and 9 use the same depths for these slots, so a
// companion keeps its z from spawn to line-up.
constexpr auto kCompanionZ = std::to_array<int32_t>({0, Fixed16(96), Fixed16(192)});

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}
void Param(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t b) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, b);
}
// Covers slots 0 to 5 only; the steps test slot 7 and slots 9 and up separately, through results
// or live counts.
bool AllIdle(Guest g) {
  return FindFirstBusyFighterSlot0To5(g) == 0;
}
uint32_t LiveSlots(Guest g, int32_t first, int32_t last) {
  return CountLiveSlots(g, GlobalRecordAddress(GlobalRecord::kGameState), first, last);
}
// All four start at one spot, dx right of the view's edge at z 96.0. A spawn that answers 0 loses
// only its own display; the loop goes on with the next slot.
void SpawnArrivals(Guest g, int32_t dx, uint8_t level, int16_t value) {
  for (int32_t slot : kArrivalSlots) {
    const int32_t x = AddW(g.ref<PlayWork>(GetPlayWork(g)).edgeRight, dx);
    if (const GuestAddr f = SpawnStageFighter(g, kArrivalKind, slot, x, Fixed16(96), level,
                                              kArrivalController, value)) {
      CreateAttachedDisplayKind2(g, f);
    }
  }
}
float Level(Guest g, int32_t n, GuestAddr per_pass) {
  return rex::ppc::MulS(float(n), g.ref<be<float>>(per_pass));
}

}  // namespace

// --- Event 1: the opening -------------------------------------------------------------------

uint32_t StageType15Task1::Step(Guest g, GuestAddr task) {
  EventScript<StageType15Task1> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      if (!s.ToZero()) break;
      Give(g, stage, {2, 1, 0}, cmd::kPlace);
      s.Next();
      break;
    case 1:
      if (StageView(g, stage).stageFader.idle == 0) break;  // the fader's active byte
      // No display is made here as SpawnArrivals does: command 3, given below, creates it and
      // moves the companions from x 0 to 512.0.
      for (size_t k = 0; k < kCompanionZ.size(); ++k) {
        SpawnStageFighter(g, kType15CompanionKind, int32_t(9 + k), 0, kCompanionZ[k], 10, 30);
      }
      // Command 9 places around the target centre: with 1024.0, slot 0 goes to 896.0 and slots 1
      // and 2 to 992.0. The companions later take 1104.0, 1152.0 and 1104.0.
      Give(g, stage, {2, 1, 0}, cmd::kLineUp);
      Give(g, stage, {11, 10, 9}, cmd::kPlace);
      s.n = 48;
      TriggerSoundEffect(g, 1001, 0);
      s.Next();
      break;
    case 2:
      // Tested ahead of the countdown, so the 48 set in state 1 is not consulted until the
      // principals have finished walking and turning.
      if (!AllIdle(g)) break;
      if (!s.ToZero()) break;
      Give(g, stage, {11, 10, 9}, cmd::kLineUp);
      TriggerSoundEffect(g, 1002, 0);
      s.n = 32;
      s.Next();
      break;
    case 3:
      // Slot 9 stands for all three companions. Its word goes from 9 to 2 to 1, and an empty slot
      // answers -1, so this state needs that fighter present.
      if (s.Result(kSlot9) != cmd::kIdle) break;
      if (!s.ToZero()) break;
      s.EndEvent();
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 2: the passage -------------------------------------------------------------------

uint32_t StageType15Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType15Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      if (!AllIdle(g)) break;
      // Command 8 reads the parameter as a delay, counted down only while the fighter is idle.
      // Slot 0 therefore leaves at once, slot 7 after 1 and slots 1 and 2 after 8, and the rest
      // follow in a stagger.
      SetSlotParameter(g, stage, 0, 0);
      Param(g, stage, {2, 1}, 8);
      SetSlotParameter(g, stage, 7, 1);
      SetSlotParameter(g, stage, 9, 16);
      SetSlotParameter(g, stage, 10, 20);
      Param(g, stage, {11, 12}, 24);
      // Slots 9 to 12 take command 8's default place, centre + slot * 16.0 at depth (slot % 3) *
      // 96.0: slot 10 stands at centre + 160.0, z 96.0, and slot 12 at centre + 192.0, z 0.
      Give(g, stage, {12, 11, 10, 9, 7, 2, 1, 0}, cmd::kLineUpLater);
      s.Push({9});
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    case 1:
      if (!s.WindowIdle() || s.Result(kSlot7) != cmd::kIdle) break;
      // No later state removes these six: their controller finishes each one after it has passed
      // 256.0 beyond the view's left edge.
      for (const Type15Spawn& p : kPassing) {
        SpawnStageFighter(g, p.kind, p.slot, AddW(s.view.edgeRight, p.dx), p.z, kPassingLevel,
                          uint16_t(StageType15::kStageController));
      }
      s.n = 64;
      TriggerSoundEffect(g, 488, 0);
      s.Next();
      break;
    case 2:
      if (!s.AboveZero()) break;
      // Command 2 turns a fighter toward the x in its parameter, so the scroll range's right end
      // makes the line face right, whatever each one's position.
      Param(g, stage, {12, 11, 10, 9, 7}, s.view.scrollRight);
      Give(g, stage, {12, 11, 10, 9, 7}, cmd::kTurnToB);
      s.Push({10});
      // Message 11 is pushed only if someone in slots 9 to 12 is still there.
      if (LiveSlots(g, 9, 12) != 0) s.Push({11});
      s.n = 192;
      s.Next();
      break;
    case 3:
      // The fade-out's level per pass is the closing fades' alpha step per frame.
      if (!FadeStageMusic(g, s.n, kStageAlphaPerFrame)) break;
      Param(g, stage, {12, 11, 10, 9, 7}, 0);
      // Command 10 moves on to 11 by itself near the left edge and then marks the fighter
      // finished, so the next state only has to wait for the slots to empty.
      Give(g, stage, {12, 11, 10, 9, 7}, cmd::kRunOff);
      s.n = 32;
      s.Next();
      break;
    case 4:
      // A negative result means slot 7 holds no fighter. The whole line must be gone before slots
      // 9 to 12 are filled again.
      if (LiveSlots(g, 9, 12) != 0 || s.Result(kSlot7) >= 0) break;
      if (!s.AboveZero()) break;
      RequestMusicTrack(g, 8, uint32_t(IntTimesConstantK(g, 2170)));
      SetMusicLevel(g, g.f32(addr::kCoordLow));
      SpawnArrivals(g, Fixed16(192), 20, 5);
      // A completed run off leaves the command word at 12; the new fighters start from 1 instead.
      Give(g, stage, {12, 11, 10, 9}, cmd::kIdle);
      // The next state hands this counter to the music raise, which has to begin from 0.
      s.n = 0;
      s.Next();
      break;
    case 5:
      if (!RaiseStageMusic(g, s.n, kFadeInFrames)) break;
      s.EndEvent();
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 3: the closing -------------------------------------------------------------------

uint32_t StageType15Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType15Task3> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0:
      if (!s.Faded() || !AllIdle(g)) break;
      RequestMusicTrack(g, 19, 0);
      s.view.scrollLeft = 0;
      s.view.scrollRight = Fixed16(28672);
      // With slot 0 empty the target centre stays where it was, and state 1 waits for the view to
      // reach that.
      if (const GuestAddr f0 = SlotFighter(g, 0)) s.w.targetCentre = O(g, f0).body.position[0];
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    case 1:
      if (s.w.currentCentre != s.w.targetCentre) break;
      // Command 5 never finishes by itself: it holds action 97 until state 2 replaces it with
      // command 6. Slots 1 and 2 meanwhile walk to 112.0 left and right of fighter 0.
      SetSlotCommand(g, stage, 0, cmd::kHold97);
      Give(g, stage, {2, 1}, cmd::kStepBeside);
      s.n = 256;
      TriggerSoundEffect(g, 1003, 0);
      s.Next();
      break;
    case 2:
      // The level follows the countdown only between these bounds: 127 gives 111 steps and 17
      // gives 1. From 16 down the last level is left alone until the track changes.
      if (s.n < 128 && s.n > 16) {
        SetMusicLevel(g, Level(g, SubW(s.n, 16), kStageMusicLevelPerPass));
      }
      if (!s.ToZero()) break;
      RequestMusicTrack(g, 17, 0);
      SetSlotCommand(g, stage, 0, cmd::kAction88);
      s.Next();
      break;
    case 3:
      // Command 6 counts its parameter down from 128 and returns the fighter to idle before it
      // leaves 1, so the lines wait for the full action.
      if (s.Result(0) != cmd::kIdle) break;
      Give(g, stage, {2, 1}, cmd::kLines);
      s.Next();
      break;
    case 4: {
      // Waits on the message window, not on the slots: command 7 reads as done at once, while its
      // lines are still showing.
      if (!s.WindowIdle()) break;
      if (const GuestAddr f7 =
              SpawnStageFighter(g, 10, 7, AddW(s.view.edgeRight, Fixed16(128)), 0, 35, 14)) {
        rex::CallVirtual<void>(g, f7, Fighter::kSlotStartAction, 1);
        ActorRecord& a = O(g, f7).actor;
        O(g, f7).body.facing = 1;
        a.gaugeFloorOn = 1;
        // Integer division drops the remainder: a maximum of 1000 gives a floor of 62, and one
        // below 16 gives 0.
        a.gaugeFloor = int16_t(rex::ppc::DivS32(int16_t(a.gaugeAMax), 16));
      }
      if (const GuestAddr f8 = SpawnStageFighter(g, 46, 8, AddW(s.view.edgeRight, Fixed16(96)),
                                                 Fixed16(96), 15, 35, 5)) {
        CreateAttachedDisplayKind2(g, f8);
        O(g, f8).body.facing = 1;
      }
      // The centre has 96.0 to travel and the half-width 160.0, both at speed 1.0. The current
      // half-width is set directly so that the widening starts from 96.0.
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(96));
      s.w.centreSpeed = Fixed16(1);
      s.w.currentHalfWidth = Fixed16(96);
      s.w.targetHalfWidth = Fixed16(256);
      s.w.halfWidthSpeed = Fixed16(1);
      s.Push({7});
      s.Next();
      break;
    }
    case 5:
      // Only the half-width is compared, as it has the longer way to go. The centre then goes back
      // by the same 96.0 that state 4 added.
      if (!s.WindowIdle() || s.w.targetHalfWidth != s.w.currentHalfWidth) break;
      s.w.targetCentre = SubW(s.w.targetCentre, Fixed16(96));
      s.w.targetHalfWidth = 0;
      s.Next();
      break;
    case 6:
      if (s.w.currentCentre != s.w.targetCentre) break;
      SpawnArrivals(g, Fixed16(256), 15, 3);
      s.EndEvent();
      GameStateView(g).scriptByte947 = 255;
      // Looked up again because the fighter was spawned two states earlier and the slot may be
      // empty by now.
      if (const GuestAddr f7 = SlotFighter(g, 7)) {
        CreateAttachedDisplayKind0(g, f7);
        O(g, f7).actor.areaFlags = 0;
        O(g, f7).actor.secondRange = 1;
      }
      Type15GaugeAlert(StageView(g, stage)) = 0;
      // Leads to state 7, kFinished, which has no case of its own, so further steps do nothing.
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
