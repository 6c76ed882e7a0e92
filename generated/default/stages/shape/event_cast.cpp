// The stage scripts' cast: views, the target on a fighter, gauge floors, the worn-down wait, the
// newcomer.
#include "stages/shape/event_cast.h"

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {
// Sets up the view and the fighters for scripted events, from an opponent's gauge limit to the
// spawn of the slot 8 newcomer. SetGaugeFloor and GaugeWornDown both take their limit from
// PartOfMax, so the same `part` gives the floor and the wait the same number. That wait in turn
// gates the adoption of the stage's preloaded files.
constexpr uint32_t kNewcomerKind = 8;
constexpr uint8_t kNewcomerLevel = 80, kNewcomerTeam = 24;
constexpr uint16_t kNewcomerController = 24;

int32_t PartOfMax(const ActorRecord& a, int32_t part) {
  return rex::ppc::DivS32(int16_t(a.gaugeAMax), part);
}
}  // namespace

void SnapEventView(Guest g, GuestAddr task, int32_t centre, int32_t left, int32_t right) {
  ScrollWindow& w = StageView(g, g.ref<StageTask>(task).stage).slotCommandBlock.scroll;
  // Centre and half-width have to be in place before the snap below, which moves the window to
  // them.
  w.targetCentre = centre;
  w.targetHalfWidth = 0;
  StageTask::SnapScrollWindow(g, task);
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  view.scrollLeft = left;
  view.scrollRight = right;
}

void SetGaugeFloor(Guest g, GuestAddr fighter, int32_t part) {
  if (!fighter) return;
  ActorRecord& a = g.ref<GameObject>(fighter).actor;
  a.gaugeFloorOn = 1;
  a.gaugeFloor = int16_t(PartOfMax(a, part));
}

bool GaugeWornDown(Guest g, uint32_t slot, int32_t part) {
  const GuestAddr f = SlotFighter(g, slot);
  if (!f) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage: no fighter in slot {} to wear down; the phase waits", slot);
    return false;
  }
  ActorRecord& a = g.ref<GameObject>(f).actor;
  const int32_t limit = PartOfMax(a, part);
  // Equality ends the wait: with a maximum of 900 and part 3 the limit is 300, so 300 passes and
  // 301 waits.
  if (int16_t(a.gaugeA) > limit) return false;
  a.gaugeA = int16_t(limit);
  return true;
}

// While the files are still loading, each call that passes the gauge test sets the gauge to the
// limit again, so a gauge of 280 is raised to 300.
uint32_t WaitForWornDownThenFiles(Guest g, GuestAddr stage, uint32_t slot, int32_t part) {
  if (!GaugeWornDown(g, slot, part)) return 1;
  if (Stage::ArePreloadFilesReady(g, stage) == 0) return 1;
  Stage::AdoptPreloadedFiles(g, stage);
  return 0;
}

void RejoinView(Guest g, GuestAddr fighter) {
  if (!fighter) return;
  CreateAttachedDisplayKind0(g, fighter);
  ActorRecord& a = g.ref<GameObject>(fighter).actor;
  a.areaFlags = 0;
  a.secondRange = 1;
}

GuestAddr SpawnNewcomer(Guest g, int32_t x) {
  const GuestAddr f = SpawnTeamFighter(g, kNewcomerKind, int32_t(kNewcomerSlot), x, 0,
                                       kNewcomerLevel, kNewcomerTeam, kNewcomerController);
  // SetNewcomerFade ignores a zero address, so a failed spawn needs no test here and 0 reaches the
  // caller.
  SetNewcomerFade(g, f, g.f32(addr::kCoordLow));
  return f;
}

void TargetOnSlot(Guest g, be<int32_t>& target, uint32_t slot, int32_t ahead) {
  if (const GuestAddr f = SlotFighter(g, slot)) {
    target = rex::ppc::AddW(g.ref<GameObject>(f).body.position[0], ahead);
  }
}

void SetNewcomerFade(Guest g, GuestAddr fighter, float alpha) {
  if (fighter) g.ref<Fighter>(fighter).vector1776.a = alpha;
}

}  // namespace qf
