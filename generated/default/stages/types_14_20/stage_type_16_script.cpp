// Stage type 16's event scripts: the group spawn, the approach, the opening of the fight and the
// hand-over of slot 7 to its controller (event 2), and the closing with slot 8's return and exit,
// the banner and the stage's end (event 3). Each step commits its state latch, acts on its state
// and answers 1; a state that is done requests the next one. A fighter a state reads or writes
// that is not there is passed over: the view keeps its target, the calls and writes are skipped.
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
#include "scenes/stage/stage_banner.h"
#include "stages/types_14_20/stage_type_16.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kFadeFrames = 112;

namespace cmd {
constexpr int32_t kDone = 1, kTurnToB = 2, kPlaceAround = 4, kWalkOutRight = 5, kScatter = 6,
                  kWaitThenAction3 = 7, kLines1 = 8, kLines2 = 9, kGrowth = 10, kTimedEnd = 11;
}  // namespace cmd

// Event 2's group after the kind-26 fighter of slot 7: kind, slot, x from the target centre
// (read before each spawn), z, and whether the facing is set to 1.
struct GroupSpawn {
  uint32_t kind;
  uint8_t slot;
  int32_t dx, z;
  bool facing;
};
constexpr auto kGroup = std::to_array<GroupSpawn>({
    {14, 8, Fixed16(32), 0, true},
    {23, 16, Fixed16(96), Fixed16(96), false},
    {23, 17, Fixed16(96), Fixed16(192), false},
    {23, 18, Fixed16(416), Fixed16(96), true},
    {23, 19, Fixed16(416), Fixed16(192), true},
});
static_assert(kGroup.size() == 5);

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t X(Guest g, GuestAddr f) {
  return O(g, f).body.position[0];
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

}  // namespace

// --- Event 2: the fight ---------------------------------------------------------------------

uint32_t StageType16Task2::Step(Guest g, GuestAddr task) {
  EventScript<StageType16Task2> s(g, task);
  const GuestAddr stage = s.stage;
  switch (s.state) {
    case 0: {
      if (!AllIdle(g)) break;
      s.view.scrollRight = AddW(s.view.scrollRight, Fixed16(1280));
      s.w.targetCentre = Fixed16(2816);
      s.w.targetHalfWidth = 0;
      if (const GuestAddr f = SpawnStageFighter(g, 26, 7, AddW(s.w.targetCentre, Fixed16(256)),
                                                Fixed16(96), 35, 0, 1)) {
        rex::CallVirtual<void>(g, f, Fighter::kSlotStartAction, 1);
        O(g, f).body.facing = 1;
      }
      for (const GroupSpawn& p : kGroup) {
        const GuestAddr f =
            SpawnStageFighter(g, p.kind, p.slot, AddW(s.w.targetCentre, p.dx), p.z, 1, 0);
        if (f && p.facing) O(g, f).body.facing = 1;
      }
      s.Next();
      break;
    }
    case 1:
      if (s.w.currentCentre != s.w.targetCentre) break;
      Give(g, stage, {10, 9, 2, 1, 0}, cmd::kPlaceAround);
      Param(g, stage, {15, 14, 13, 12}, 1);
      Give(g, stage, {15, 14, 13, 12}, cmd::kTimedEnd);
      s.Next();
      break;
    case 2:
      if (!AllIdle(g)) break;
      s.Push({1});
      s.n = kFadeFrames;
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle() || !s.Faded()) break;
      RequestMusicTrack(g, 10, 0);
      SetSlotParameter(g, stage, 7, 128);
      SetSlotCommand(g, stage, 7, cmd::kWaitThenAction3);
      Param(g, stage, {19, 18, 17, 16}, 0);
      Give(g, stage, {19, 18, 17, 16}, cmd::kScatter);
      SetSlotCommand(g, stage, 8, cmd::kWalkOutRight);
      if (const GuestAddr f7 = SlotFighter(g, 7)) s.w.targetCentre = X(g, f7);
      s.n = 64;
      s.Next();
      break;
    case 4:
      if (s.Result(kSlot7) != cmd::kDone) break;
      if (!s.ToZero()) break;
      if (const GuestAddr f0 = SlotFighter(g, 0)) s.w.targetCentre = AddW(X(g, f0), Fixed16(96));
      s.Next();
      break;
    case 5:
      if (s.w.currentCentre != s.w.targetCentre) break;
      s.EndEvent();
      if (const GuestAddr f7 = SlotFighter(g, 7)) {
        ControllerFactory(g, f7, 31);
        CreateAttachedDisplayKind0(g, f7);
        O(g, f7).actor.areaFlags = 0;
        O(g, f7).actor.secondRange = 1;
      }
      s.view.scrollLeft = SubW(s.view.edgeLeft, Fixed16(1152));
      s.view.scrollRight = AddW(s.view.edgeRight, Fixed16(384));
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

// --- Event 3: the closing -------------------------------------------------------------------

uint32_t StageType16Task3::Step(Guest g, GuestAddr task) {
  EventScript<StageType16Task3> s(g, task);
  const GuestAddr stage = s.stage;
  const int32_t p0 = StageTask::GetPrincipalSlot0(g, task);
  switch (s.state) {
    case 0: {
      if (!s.Faded() || !AllIdle(g)) break;
      RequestMusicTrack(g, 21, 0);
      s.view.scrollRight = AddW(s.view.scrollRight, Fixed16(1024));
      s.w.targetCentre = AddW(s.w.targetCentre, Fixed16(256));
      s.w.targetHalfWidth = 0;
      if (const GuestAddr f =
              SpawnStageFighter(g, 14, 8, AddW(s.w.targetCentre, Fixed16(16)), 0, 1, 0)) {
        O(g, f).body.facing = 1;
      }
      s.Next();
      break;
    }
    case 1:
      if (s.w.currentCentre != s.w.targetCentre) break;
      Give(g, stage, {10, 9, 2, 1, p0, 0}, cmd::kPlaceAround);
      s.Next();
      break;
    case 2:
      if (!AllIdle(g)) break;
      s.Push({2});
      s.Next();
      break;
    case 3:
      if (!s.WindowIdle()) break;
      // A first principal slot word that names no fighter slot has nowhere to spawn.
      if (!PrincipalFighter(g, stage, 0) && p0 >= 0 && uint32_t(p0) < kStageFighterSlots) {
        SpawnStageFighter(g, 1, p0, SubW(s.view.edgeLeft, Fixed16(128)), Fixed16(96), 1, 0);
        TriggerSoundEffect(g, 1005, 0);
      }
      s.Next();
      break;
    case 4:
      if (s.Result(1) != cmd::kDone) break;
      Give(g, stage, {2, 1}, cmd::kLines1);
      if (const GuestAddr f = PrincipalFighter(g, stage, 0)) {
        SetSlotParameter(g, stage, 8, X(g, f));
      }
      SetSlotCommand(g, stage, 8, cmd::kTurnToB);
      s.Next();
      break;
    case 5:
      if (!s.WindowIdle()) break;
      SetSlotParameter(g, stage, 8, 0);
      SetSlotCommand(g, stage, 8, cmd::kGrowth);
      s.n = kFadeFrames;
      s.Next();
      break;
    case 6:
      if (s.Result(kSlot8) >= 0 || !s.Faded()) break;
      RequestMusicTrack(g, 4, 0);
      Give(g, stage, {2, 1}, cmd::kLines2);
      s.Next();
      break;
    case 7:
      if (!s.WindowIdle()) break;
      StageBanner::Show(g, StageTask::GetStageBanner(g, task), 5);
      s.n = 32;
      s.Next();
      break;
    case 8:
      if (StageView(g, stage).banner.state.current != StageBanner::kIdle) break;
      RequestResourceSetFiles(g, int8_t(GameStateView(g).nextStageType));
      s.n = SubW(s.n, 1);
      if (s.n >= 1) break;
      MarkKindInBitSet(g, GetProgressData(g), 26);
      MarkKindInBitSet(g, GetProgressData(g), 14);
      GameStateView(g).scriptByte945 = -1;
      s.Next();
      break;
    default:
      break;
  }
  return 1;
}

}  // namespace qf
