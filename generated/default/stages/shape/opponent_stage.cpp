// The slot commands, spawner wait and script pieces that stage types 54 and 58 share.
#include "stages/shape/opponent_stage.h"

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/fighters/fighter.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf::opponent {

using rex::ppc::Fixed16;

namespace {

// Supplies the pieces from which the slot scripts and phases of two stage types are built. The
// functions taking a SlotCommandCall are single command steps: they answer through StayCommand to
// be run again or through FinishCommand to pass to another command. The rest act on the stage, the
// opponent's slot or the music, and those that look up a fighter allow for an empty slot.
constexpr int32_t kStepAction = 4, kStand = 1, kWalkAction = 2;
constexpr int32_t kWalkSpeed = Fixed16(1.25);
constexpr int32_t kHandOverRange = Fixed16(320);
constexpr int32_t kHandOverTrack = 19;

}  // namespace

int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, 1);
}

int32_t StepIntoAction4(Guest g, const SlotCommandCall& c, bool cleared) {
  // The current action serves as the step's memory: if it is not 4, the action is started and the
  // step hook run at once, and the done test waits for a later call. Should something else change
  // the action meanwhile, it is started again.
  if (CurrentAction(g, c.fighter) != kStepAction) {
    if (cleared) {
      StartFighterActionCleared(g, c.fighter, kStepAction);
    } else {
      StartFighterAction(g, c.fighter, kStepAction);
    }
    rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStepHook);
    return StayCommand(g, c);
  }
  // Only the low byte of the guest routine's answer counts, so the upper bits are dropped before
  // the test.
  if (uint8_t(rex::CallVirtual<uint32_t>(g, c.fighter, Fighter::kSlotActionDone)) == 0) {
    return StayCommand(g, c);
  }
  StartFighterAction(g, c.fighter, kStand);
  return FinishCommand(g, c, 1);
}

int32_t StandOrIdle(Guest g, const SlotCommandCall& c) {
  StartFighterActionCleared(g, c.fighter, c.role == 0 ? kIdle : kStand);
  return FinishCommand(g, c, 1);
}

int32_t WalkRight(Guest g, const SlotCommandCall& c) {
  // The speed is written only when the walk starts. This command never finishes by itself;
  // something else has to replace it.
  if (CurrentAction(g, c.fighter) != kWalkAction) {
    StartFighterActionCleared(g, c.fighter, kWalkAction);
    g.ref<GameObject>(c.fighter).body.velocity[0] = kWalkSpeed;
  }
  return StayCommand(g, c);
}

int32_t ResetStance(Guest g, const SlotCommandCall& c) {
  FinishCommand(g, c, 1);
  ResetStanceWithCompanion(g, c);
  return 1;
}

int32_t Finish(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, 1);
}

int32_t PlaceBySlot(Guest g, const SlotCommandCall& c, std::span<const PlaceRow> rows,
                    bool begin_first) {
  // This is the default for a slot without a row. A matching row overwrites it with its own next
  // command, and the first match ends the search.
  CommandWord(g, c) = 1;
  if (begin_first) BeginAction(g, c.fighter);
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  for (const PlaceRow& row : rows) {
    if (row.slot != c.slot) continue;
    b.position[0] =
        rex::ppc::AddW(StageView(g, c.stage).slotCommandBlock.scroll.targetCentre, row.dx);
    b.position[2] = row.z;
    if (row.action >= 0) {
      if (begin_first) {
        rex::CallVirtual<void>(g, c.fighter, Fighter::kSlotStartAction, int32_t(row.action));
      } else {
        StartFighterAction(g, c.fighter, row.action);
      }
      if (!row.keepFacing) b.facing = 1;
    }
    CommandWord(g, c) = row.next;
    break;
  }
  // The companion takes the fighter's x and z even when no row matched, in which case they are the
  // fighter's unchanged place. Its height is left alone.
  if (const GuestAddr f = RoleCompanion(g, c)) {
    BodyRecord& m = g.ref<GameObject>(f).body;
    m.position[0] = int32_t(b.position[0]);
    m.position[2] = int32_t(b.position[2]);
  }
  return CommandWord(g, c);
}

int32_t WalkToTarget(Guest g, const SlotCommandCall& c, std::span<const WalkTargetRow> rows) {
  // The centre is read afresh on each call, so the target moves along if the window's centre does.
  const int32_t centre = StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
  for (const WalkTargetRow& row : rows) {
    if (row.slot != c.slot) continue;
    const uint32_t left = rex::CallVirtual<uint32_t>(g, c.fighter, stage_fighter::kSlotMoveTo,
                                                     rex::ppc::AddW(centre, row.dx), row.z);
    if (left != 0) return StayCommand(g, c);
    // On arrival the parameter receives the centre itself, not the walk target, which lies row.dx
    // away from it.
    CommandParameter(g, c) = centre;
    return FinishCommand(g, c, 2);
  }
  REX_LOG_ONCE(
      rex::StageLog(), warn,
      "walk command for fighter slot {}: the slot has no walk target; it stays where it is",
      c.slot);
  return FinishCommand(g, c, 1);
}

uint32_t WhileOpponentPresent(Guest g, GuestAddr) {
  return SlotFighter(g, kSlot) != 0 ? 1 : 0;
}

bool FaderDone(Guest g, GuestAddr stage) {
  return StageView(g, stage).stageFader.idle != 0;
}

void Give(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots, int32_t a) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, a);
}

void SetColourFactor(Guest g, uint32_t slot, float v) {
  if (const GuestAddr f = SlotFighter(g, slot)) g.ref<Fighter>(f).vector1776.a = v;
}

float ColourRamp(Guest g, int32_t n) {
  // The negated n x step - full is full - n x step in a single rounding, so a count of 0 gives the
  // full value and higher counts give less.
  return -rex::ppc::FmsubS(float(n), g.f32(addr::kFloat82014150), g.f32(addr::kCoordHigh));
}

GuestAddr SpawnOpponent(Guest g, int32_t x, uint8_t level) {
  return SpawnStageFighter(g, kKind, int32_t(kSlot), x, 0, level, kController);
}

void HandOverOpponent(Guest g, GuestAddr opponent) {
  if (opponent) {
    ActorRecord& a = g.ref<GameObject>(opponent).actor;
    a.areaFlags = 0;
    a.secondRange = 1;
    CreateAttachedDisplayKind0(g, opponent);
  }
  PlayWork& view = g.ref<PlayWork>(GetPlayWork(g));
  // The scroll limits end up 640.0 apart around the view's current centre: a centre of 1000.0
  // gives 680.0 and 1320.0. This and the music request happen even without an opponent.
  view.scrollLeft = rex::ppc::SubW(view.centreX, kHandOverRange);
  view.scrollRight = rex::ppc::AddW(view.centreX, kHandOverRange);
  RequestMusicTrack(g, kHandOverTrack, 0);
}

bool FadeMusicToZero(Guest g, be<int32_t>& n, GuestAddr step) {
  // A count already at 0 answers true without touching the music level. A count of 1 falls to 0,
  // sets level 0 and answers true in the same call.
  if (n <= 0) return true;
  n = rex::ppc::SubW(n, 1);
  SetMusicLevel(g, rex::ppc::MulS(float(int32_t(n)), g.f32(step)));
  return n <= 0;
}

bool OpponentIdle(Guest g) {
  const GuestAddr f = SlotFighter(g, kSlot);
  // An empty slot counts as not idle, so a script waiting on this does not go on without the
  // opponent.
  return f && FighterIdle(g, f);
}

}  // namespace qf::opponent
