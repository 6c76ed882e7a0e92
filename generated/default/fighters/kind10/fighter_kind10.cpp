/*
 * Builds and sets up a fighter, routes its commands, arms its input windows and runs its simpler
 * per-tick moves. Construct clears the whole object, so it has to run before Init, which fills in
 * the kind's data and then calls the base set-up. Commands, window codes and starts are constexpr
 * rows handed to shared helpers. The per-tick moves step the animation first, act on the frame
 * reached and answer 0 on the tick they end. Emissions are described in the fighter's own
 * spawnParams block before the attack object is created.
 */
#include "quillfang_pch.h"

#include "fighters/kind10/fighter_kind10.h"

#include <cstring>

#include "core/input/sequence_records.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/attacks/attack_objects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/transform_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind10;

// The slots run upward but the commands do not, so a slot cannot be computed from its command;
// command 37, for example, goes to slot 258.
constexpr CommandRoute kKind10Routes[] = {
    {39, K::kSlotCommand39}, {37, K::kSlotCommand37}, {35, K::kSlotCommand35},
    {36, K::kSlotCommand36}, {38, K::kSlotCommand38},
};
static_assert([] {
  // Slots 257 to 261, each once, for commands 35 to 39.
  uint32_t seen = 0, commands = 0;
  // Each row sets one bit per column: command 37 sets bit 2. Five rows must fill five bits, so a
  // duplicate leaves a gap and the build fails.
  for (const CommandRoute& r : kKind10Routes) {
    seen |= 1u << (r.slot - kind_slot::kFirstOwn);
    commands |= 1u << (r.command - 35);
  }
  return seen == 0x1F && commands == 0x1F;
}());

// The request codes that arm the windows, each for 9 frames with the request's value byte.
// clang-format off
constexpr ArmingRow kKind10Arming[] = {
    {.code = 100, .member = ArmingRow::kTimer, .offset = offsetof(K, window0), .mask = 0x100},
    {.code = 101, .member = ArmingRow::kTimer, .offset = offsetof(K, window0), .mask = 0x200},
    {.code = 102, .member = ArmingRow::kTimer, .offset = offsetof(K, window1), .mask = 0x100},
    {.code = 103, .member = ArmingRow::kTimer, .offset = offsetof(K, window1), .mask = 0x200},
    {.code = 104, .member = ArmingRow::kTimer, .offset = offsetof(K, window2), .mask = 0x100},
    {.code = 105, .member = ArmingRow::kTimer, .offset = offsetof(K, window2), .mask = 0x200},
    {.code = 300, .member = ArmingRow::kTimer, .offset = offsetof(K, window3), .mask = 0x400},
};
// clang-format on
static_assert(std::size(kKind10Arming) == 7);

// The two emissions of RunEmitMove: the frame whose first tick emits, the attack's size word and
// the distance ahead (per unit of scale, in 1/256 units).
struct EmissionRow {
  int32_t frame;
  int32_t size;
  int32_t ahead;
};
// clang-format off
constexpr EmissionRow kEmissions[] = {
    {.frame = 4, .size = 128, .ahead = 12288},  // 48.0
    {.frame = 6, .size = 896, .ahead = 16384},  // 64.0
};
// clang-format on
constexpr int32_t kEmissionUp = 14336;  // 56.0
constexpr int32_t kEmissionSound = 906;

// Facing 0 gives dir -1, and subtracting that moves x up; facing 1 moves it down. At scale 256 the
// first row gives 256 * 12288 = 3145728, which is 48.0 in 16.16. Height is subtracted because y
// grows downward.
void Emit(Guest g, GuestAddr fighter, const EmissionRow& row) {
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  int32_t dir = 2 * int32_t(b.facing) - 1;
  e.position[0] = SubW(b.position[0], MulW(MulW(dir, b.scale), row.ahead));
  e.position[1] = SubW(b.position[1], MulW(b.scale, kEmissionUp));
  e.position[2] = b.position[2];
  e.velocity[0] = b.velocity[0];
  e.param64 = row.size;
  e.displayParam = 4;
  e.spriteParam = 4;
  CreateAttackObject22(g, fighter, block);
  TriggerSoundEffect(g, kEmissionSound, 0);
  Slot(g, fighter, kind_slot::kAttackEventA);
}

}  // namespace

GuestAddr FighterKind10::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind10));
  // The base constructor runs before the class table is stored, so this class's table is the one
  // that remains.
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  for (const Kind10WindowRow& w : kKind10Windows) ConstructTimer(g, fighter + w.offset, w.variant);
  return fighter;
}

void FighterKind10::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  f.object.actor.descriptor = kKindRecord;
  // These fields are in place before InitFighterBase runs; keep that order, so the base set-up
  // starts from this kind's values.
  f.animations = kAnimationTable;
  f.object.body.scale = kScale;
  InitFighterBase(g, fighter);
}

void FighterKind10::DispatchCommand(PPCContext& ctx, uint8_t* base) {
  ForwardKindCommand(ctx, base, kKind10Routes);
}

void FighterKind10::ArmSequence(Guest g, GuestAddr fighter, int32_t code, uint32_t value) {
  ArmByCode(g, fighter, kKind10Arming, code, value);
}

uint32_t FighterKind10::StartGaugeAction221(Guest g, GuestAddr fighter) {
  if (RunKindStart(g, fighter, RowNamed(kKind10Starts, "FighterKind10::StartGaugeAction221")) == 0)
    return 0;
  // Reached only when the start was accepted; a refusal leaves the counter alone. BeamFire later
  // compares this count with kLongCharge, so it has to begin at zero for each beam.
  ClampedCounter& c = g.ref<Fighter>(fighter).updateCounterA;
  c.count = 0;
  c.unused4 = 0;
  c.limit = 0;
  return 1;
}

uint32_t FighterKind10::RunEmitMove(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  for (const EmissionRow& row : kEmissions) {
    // Only the low byte of the slot's answer counts. Both rows are asked on every tick, and each
    // decides for itself.
    if (uint8_t(Slot(g, fighter, kind_slot::kFrameEvent, uint32_t(row.frame))) != 0) {
      Emit(g, fighter, row);
    }
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind10::RunSlideMove(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  // Movement begins at frame 3 and braking at frame 11, so between them the speed is constant.
  // This tick's move uses the speed from before the braking below.
  if (CurrentAnimationFrame(g, fighter) > 2) {
    MoveForward(g, fighter, g.ref<Fighter>(fighter).object.body.velocity[0]);
  }
  if (CurrentAnimationFrame(g, fighter) > 10) {
    BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // The sum stops at zero so that braking cannot turn into a backward slide: 0.25 with an
    // acceleration of -0.5 gives -0.25, stored as 0.
    int32_t v = AddW(b.velocity[0], b.acceleration[0]);
    b.velocity[0] = v < 0 ? 0 : v;
  }
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    Slot(g, fighter, kind_slot::kEndActionB);
    return 0;
  }
  return 1;
}

int32_t FighterKind10::ReturnMinus6(Guest, GuestAddr) {
  // In 16.16 this is -6 * 65536 = -393216.
  return Fixed16(-6);
}

int32_t FighterKind10::ReturnMinus4Half(Guest, GuestAddr) {
  return Fixed16(-4.5);
}

GuestAddr ControllerKind14::Construct(Guest g, GuestAddr controller) {
  FighterController::Construct(g, controller);
  g.set_u32(controller, kVTable);
  return controller;
}

}  // namespace qf
