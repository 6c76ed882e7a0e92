/*
 * Builds and sets up the kind-3 fighter, routes its commands to class slots, and runs its flares,
 * sweep, air moves and debris. Construct lays out the timers and records, Init attaches the kind
 * data, and ResetControlState clears the same input members again. The move routines run once per
 * tick and share a convention: 0 means the action has ended or handed over to another, 1 means it
 * goes on. Positions are 16.16 with y growing downward, and body.familyWord holds the floor height
 * they test against.
 */
#include "quillfang_pch.h"

#include "fighters/kind03/fighter_kind03.h"

#include <array>
#include <cstring>

#include "fighters/kind_shapes/kind_shapes.h"
#include "rex/ppc/numeric.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulW;
using rex::ppc::SubW;

namespace {

using K = FighterKind03;

constexpr int32_t kUnitScale = 256;

// The flares: one shape, two rows (trigger frame, the point's distances ahead and up per scale
// unit, the extent halved or not, the glow's draw order below the fighter's, the sound).
struct FlareRow {
  int32_t frame;
  uint32_t ahead;
  uint32_t up;
  bool halfExtent;
  int32_t glowBelow;
  int32_t sound;
};
// At scale 256 these factors give a point 64.0 ahead and 36.0 up, since 16384 * 256 is 64 * 65536.
constexpr FlareRow kFlareA = {
    .frame = 3, .ahead = 16384, .up = 9216, .halfExtent = false, .glowBelow = 1, .sound = 330};
// At scale 256 this point is 56.0 ahead and 44.0 up, and the extent is 128 instead of 256.
constexpr FlareRow kFlareB = {
    .frame = 2, .ahead = 14336, .up = 11264, .halfExtent = true, .glowBelow = 2, .sound = 341};

// Fires once, on the first tick of the row's frame: a burst through the fighter's spawn record,
// then a glow at the same point, then the sound.
uint32_t RunFlare(Guest g, GuestAddr fighter, const FlareRow& row) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) != row.frame ||
      !SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    return 1;
  }
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  int32_t s = b.scale;
  // Facing 0 gives -1, kept as an unsigned word. The products below wrap modulo 2^32 and still
  // come out as the right signed offset, and subtracting them puts the point ahead.
  uint32_t d = uint32_t(2 * int32_t(b.facing) - 1);
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  TransformRecord& e = f.spawnParams;
  int32_t extent = row.halfExtent ? s / 2 : s;
  e.displayParam = 1;
  e.spriteParam = 1;
  e.facing = b.facing;
  e.position[2] = b.position[2];
  e.extent = extent;
  e.drawLayer = int16_t(b.drawLayer + 1);
  e.position[0] = SubW(b.position[0], MulW(MulW(d, s), row.ahead));
  e.position[1] = SubW(b.position[1], MulW(s, row.up));
  CreateEffectC01(g, block);
  // The fighter is looked up again after the effect call. The glow takes x and y from the spawn
  // record as that call left it, but depth and draw order from the body, because the record's draw
  // layer is one above the fighter's.
  const TransformRecord& after = g.ref<Fighter>(fighter).spawnParams;
  const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
  SpawnEffectB11At(g, after.position[0], after.position[1], now.position[2], extent,
                   now.drawLayer - row.glowBelow, 1);
  TriggerSoundEffect(g, row.sound, 0);
  return 1;
}

// Any one of the three low action-flag bits counts as contact, both in the air move and in the
// drop.
constexpr uint8_t kContactBits = 0x07;
constexpr uint32_t kAirFollowUpButton = 1;

// The kind's data record and table: image data at no known address, laid out zeroed once per run.
constexpr rex::DataBlock kKind03RecordBlock{.name = "Kind03Records",
                                            .bytes = 2 * sizeof(FighterKindRecord)};

}  // namespace

// One block holds both parts: the kind record at its start and the table one FighterKindRecord
// further on. If the block has no address the result is an empty pair.
Kind03Records GetKind03Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = rex::DataBlockAddress(g, kKind03RecordBlock);
  if (!r) return {};
  return {r, r + n};
}

GuestAddr FighterKind03::Construct(Guest g, GuestAddr fighter) {
  // The heap hands out used memory: what no member writes reads zero.
  std::memset(g.host(fighter), 0, sizeof(FighterKind03));
  // Has to follow the clearing above, which would otherwise wipe what the base constructor wrote.
  // The class table goes in after the base for a similar reason: the last write stays.
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, AddrOf(fighter, &K::k3Timer1), SequenceTimerVariantD::kVTable);
  SequenceInit(g, AddrOf(fighter, &K::k3Record1), 256, 2);
  SequenceInit(g, AddrOf(fighter, &K::k3Record2), 256, 3);
  // The fifth record times itself as kind 47's do.
  const std::array<GuestAddr, 8> variants = {
      SequenceTimerVariantA::kVTable, SequenceTimerVariantB::kVTable,
      SequenceTimerVariantA::kVTable, SequenceTimerVariantD::kVTable,
      SequenceTimerVariantC::kVTable, SequenceTimerVariantB::kVTable,
      SequenceTimerVariantE::kVTable, SequenceTimerVariantF::kVTable};
  // Walks eight timers from k3Timer2 by size, so those members must stay contiguous and in the
  // order of the variants list. Inserting a field between them would construct timers at the wrong
  // addresses.
  for (size_t i = 0; i < variants.size(); ++i) {
    ConstructTimer(g, AddrOf(fighter, &K::k3Timer2) + i * sizeof(SequenceTimer), variants[i]);
  }
  InitTripleCallbackRecord(g, AddrOf(fighter, &K::k3Triple), 256, 512, 0);
  return fighter;
}

void FighterKind03::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  Kind03Records r = GetKind03Records(g);
  // The descriptor, the table and the scale are in place before the shared base set-up runs.
  f.object.actor.descriptor = r.record;
  f.animations = r.table;
  f.object.body.scale = kUnitScale;
  InitFighterBase(g, fighter);
}

// The flare letters run against the command order: 37 goes to flare B and 38 to flare A.
uint32_t FighterKind03::DispatchCommand(Guest g, GuestAddr fighter) {
  // Commands 35 and 37 .. 50 (36 goes to the base).
  static constexpr CommandRoute kRoutes[] = {
      {35, kSlotHandleCommand35},   {37, kSlotUpdateFlareB},     {38, kSlotUpdateFlareA},
      {39, kSlotUpdateCommand39},   {40, kSlotUpdateSweep},      {41, kSlotUpdateAirMove},
      {42, kSlotUpdateJump},        {43, kSlotUpdateBounce},     {44, kSlotUpdateDrop},
      {45, kSlotHandleHaloSpecial}, {46, kSlotUpdateCommand46},  {47, kSlotHandleFanSpecial},
      {48, kSlotHandleCommand48},   {49, kSlotHandleOrbitShots}, {50, kSlotHandleChargeRing},
  };
  return DispatchKindCommand(g, fighter, kRoutes);
}

// Covers the members that Construct prepares: the first timer, the two press records, the run of
// eight timers and the triple record. An input member added there needs its reset here, or a
// half-entered sequence would survive the reset.
void FighterKind03::ResetControlState(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, AddrOf(fighter, &K::k3Timer1));
  LatchRecordInit(g, AddrOf(fighter, &K::k3Record1));
  LatchRecordInit(g, AddrOf(fighter, &K::k3Record2));
  for (uint32_t i = 0; i < 8; ++i) {
    SequenceTimerReset(g, AddrOf(fighter, &K::k3Timer2) + i * sizeof(SequenceTimer));
  }
  ClearSequenceWords(g, AddrOf(fighter, &K::k3Triple));
}

void FighterKind03::ConfigureSequences(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  // Six timers from k3Timer4 reach the end of the run of eight, by the same stride that Construct
  // uses; the earlier timers are not touched here.
  for (uint32_t i = 0; i < 6; ++i) {
    SetSequenceKindByte(g, AddrOf(fighter, &K::k3Timer4) + i * sizeof(SequenceTimer), 3);
  }
}

uint32_t FighterKind03::UpdateFlareA(Guest g, GuestAddr fighter) {
  return RunFlare(g, fighter, kFlareA);
}

uint32_t FighterKind03::UpdateFlareB(Guest g, GuestAddr fighter) {
  return RunFlare(g, fighter, kFlareB);
}

uint32_t FighterKind03::UpdateSweep(Guest g, GuestAddr fighter) {
  constexpr uint32_t kAhead = 10240;  // 40.0 at scale 1.0
  constexpr int32_t kSweepSound = 23;
  if (StepOrEnd(g, fighter, kind_slot::kEndActionB)) return 0;
  if (CurrentAnimationFrame(g, fighter) == 3 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    int32_t s = b.scale;
    uint32_t d = uint32_t(2 * int32_t(b.facing) - 1);
    // The extent divides before it doubles, so the remainder is dropped early: scale 128 gives 42
    // and then 84, where doubling first would give 85.
    SpawnEffectB08At(g, SubW(b.position[0], MulW(MulW(d, s), kAhead)), b.position[1], b.position[2],
                     2 * (s / 3), b.drawLayer + 1, b.facing);
    TriggerSoundEffect(g, kSweepSound, 0);
  }
  return 1;
}

// Steps the animation and the fall first, so the tests below see this tick's position. The
// follow-up button also needs byte241 to be nonzero; without it a press is ignored and contact and
// floor are still checked.
uint32_t FighterKind03::UpdateAirMove(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  FallStep(g, fighter);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  // The button first, then contact, then the floor.
  if ((f.input.pad.pressed & kAirFollowUpButton) != 0 && f.object.actor.byte241 != 0) {
    Slot(g, fighter, kind_slot::kAirFollowUp);
    return 0;
  }
  if ((f.object.actor.actionFlags & kContactBits) != 0) {
    FighterAirContact(g, fighter);
    return 0;
  }
  if (b.position[1] >= int32_t(b.familyWord.get())) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  return 1;
}

// Falls by a fixed 8.0 per tick, apart from frame 1, which holds the fighter still. Landing does
// not end the action by itself: the result stays 1 until the animation finishes, and then the
// branch above the fall picks what comes next.
uint32_t FighterKind03::UpdateDrop(Guest g, GuestAddr fighter) {
  constexpr int32_t kDropSpeed = 524288;     // 8.0 per frame
  constexpr int32_t kBounceSpeed = -393216;  // -6.0
  constexpr int32_t kBounceAction = 227;
  constexpr uint8_t kBounceCommand = 43;
  constexpr int16_t kFollowUpTick = 3;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    // On the floor value exactly, the action ends. Elsewhere the action timer decides: 3 or more
    // leads to the air follow-up, less starts another bounce as action 227.
    if (b.position[1] == int32_t(b.familyWord.get())) {
      Slot(g, fighter, kind_slot::kEndAction);
    } else if (b.actionTimer >= kFollowUpTick) {
      Slot(g, fighter, kind_slot::kAirFollowUp);
    } else {
      // Bounce again, keeping the draw order and the motion words.
      BeginAction(g, fighter);
      StartActionSlot(g, fighter, kBounceAction);
      Fighter& f = g.ref<Fighter>(fighter);
      // The command and the upward speed are written after the action start so that they override
      // whatever the start put there.
      f.object.actor.command = kBounceCommand;
      f.object.body.velocity[1] = kBounceSpeed;
    }
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) == 1) return 1;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  b.position[1] = AddW(b.position[1], kDropSpeed);
  // Contact takes the impact slot alone and returns before the floor test, so one tick cannot run
  // the impact twice. Reaching the floor runs the land slot first and then the impact.
  if ((f.object.actor.actionFlags & kContactBits) != 0) {
    Slot(g, fighter, kind_slot::kLandWithImpact, 1);
    return 1;
  }
  if (b.position[1] >= int32_t(b.familyWord.get())) {
    Slot(g, fighter, kind_slot::kLand);
    Slot(g, fighter, kind_slot::kLandWithImpact, 1);
  }
  return 1;
}

uint32_t FighterKind03::UpdateJump(Guest g, GuestAddr fighter) {
  return RunKindJump(g, fighter, 3);
}

uint32_t FighterKind03::UpdateDebrisBurst(Guest g, GuestAddr fighter) {
  constexpr uint32_t kAhead = 19456;  // 76.0 at scale 1.0
  constexpr int kPieces = 4;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (!FirstTickOf(g, fighter, 5)) return 1;
  GuestAddr block = AddrOf(fighter, &Fighter::spawnParams);
  ResetTransformRecord(g, block);
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  TransformRecord& e = f.spawnParams;
  uint32_t d = uint32_t(2 * int32_t(b.facing) - 1);
  e.displayParam = 0;
  e.spriteParam = 0;
  e.facing = b.facing;
  e.extent = b.scale;
  e.drawLayer = int16_t(uint16_t(b.drawLayer) + 1);
  e.position[1] = b.position[1];
  e.position[2] = b.position[2];
  e.position[0] = SubW(b.position[0], MulW(MulW(d, kAhead), b.scale));
  for (int i = 0; i < kPieces; ++i) {
    GuestAddr piece = SpawnEffectB02FromEmitter(g, block);
    // A piece that could not be created is skipped and the remaining ones are still tried.
    if (!piece) continue;
    // Every piece flies upward at the start.
    auto& vy = GameObject::Body(g, piece).velocity[1];
    // Up is negative y, so a downward 3.0 becomes -3.0, while zero and upward speeds stay as they
    // are.
    if (vy > 0) vy = SubW(0, vy);
  }
  return 1;
}

// Steers, falls, tests the floor and then looks for a chain press. Two body fields serve as
// counters here: acceleration[2] counts airborne ticks and actionTimer counts the chains already
// used.
uint32_t FighterKind03::UpdateAirChain(Guest g, GuestAddr fighter) {
  constexpr int32_t kSteer = Fixed16(0.5);
  constexpr int32_t kSteerLimit = Fixed16(4);
  constexpr uint32_t kChainButtons = 0x300;
  constexpr int32_t kChainTicks = 4;  // airborne ticks before a chain
  constexpr int16_t kChains = 3;
  constexpr int32_t kFirstChain = 224;
  constexpr uint8_t kChainCommand = 44;
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  uint32_t held = f.input.pad.held;
  bool left = (held & Fighter::kInputLeft) != 0, right = (held & Fighter::kInputRight) != 0;
  // Backward, then forward: with both held both apply.
  if ((left && b.facing == 0) || (right && b.facing == 1)) {
    // The limit is tested before the step. From rest the speed reaches exactly -4.0 after eight
    // ticks of 0.5, but a start from -3.75 ends at -4.25.
    if (b.velocity[0] > -kSteerLimit) b.velocity[0] = SubW(b.velocity[0], kSteer);
  }
  if ((right && b.facing == 0) || (left && b.facing == 1)) {
    if (b.velocity[0] < kSteerLimit) b.velocity[0] = AddW(b.velocity[0], kSteer);
  }
  FallStep(g, fighter);
  // Tested ahead of the chain buttons, so a press on the landing tick finishes the action and
  // starts no chain.
  if (b.position[1] >= int32_t(b.familyWord.get())) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  int16_t k = b.actionTimer;
  // The tick count must already be above 4: counting from 0, the sixth tick is the first that can
  // chain. The chain count allows 0, 1 and 2, which select actions 224, 225 and 226; at 3 the
  // presses are ignored until the fighter lands.
  if ((f.input.pad.pressed & kChainButtons) != 0 && b.acceleration[2] > kChainTicks && k >= 0 &&
      k < kChains) {
    BeginAction(g, fighter);
    StartActionSlot(g, fighter, kFirstChain + k);
    // The body is fetched again after the action start, and the chain count is raised from the
    // value found there. Command 44 is the one DispatchCommand routes to the drop, whose own test
    // of the same timer against 3 ends the bouncing.
    BodyRecord& now = g.ref<Fighter>(fighter).object.body;
    g.ref<Fighter>(fighter).object.actor.command = kChainCommand;
    now.actionTimer = int16_t(now.actionTimer + 1);
    return 0;
  }
  b.acceleration[2] = AddW(b.acceleration[2], 1);
  return 1;
}

uint32_t FighterKind03::UpdateFollowUpCountdown(Guest g, GuestAddr fighter) {
  constexpr uint32_t kFollowUps = 6;
  constexpr uint32_t kFirstGate = 5;
  // The shared countdown does the work; this kind supplies six follow-ups, gate 5 as the first,
  // and the slot to start.
  return RunFollowUpCountdown(g, fighter, kFollowUps, kFirstGate, kSlotStartSpecial32);
}

}  // namespace qf
