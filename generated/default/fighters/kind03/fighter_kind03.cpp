#include "quillfang_pch.h"

#include "fighters/kind03/fighter_kind03.h"

#include <array>
#include <atomic>

#include "fighters/kind_shapes/kind_shapes.h"
#include "world/actions/command_dispatch.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {

namespace {

using Row = KindStartRow;
using K = FighterKind03;

constexpr int32_t kUnitScale = 256;

constexpr float RatioOf(int32_t cost) {
  return FighterKind03::SpecialRatio(cost);
}

// The start operations of this class in slot order, without StartFlareB and StartSpecial64 (the
// class's other part).
// clang-format off
constexpr auto kKind03Starts = std::to_array<KindStartRow>({
    {"FighterKind03::StartFlareA", 16, Row::kBeforeAndAfter, true, 160, 38, {}, Row::kNoSound, 0, 0},
    {"FighterKind03::StartAction161", 16, Row::kBeforeAndAfter, true, 161, 39, {}, Row::kNoSound, 0, 0},
    {"FighterKind03::StartSweep", 16, Row::kAfterOnly, true, 169, 40, {{{Row::kActionFlag, 1}, {Row::kActionParam, 0}, {}, {}, {}}}, Row::kNoSound, 0, 0},
    {"FighterKind03::StartAirMove", 16, Row::kNoHooks, false, 178, 41, {}, Row::kNoSound, 0, 0},
    {"FighterKind03::StartBounceLow", 16, Row::kNoHooks, true, 227, 43, {{{Row::kActionParam, 0}, {Row::kActionTick, 0}, {Row::kVelX, 262144}, {Row::kVelY, -262144}, {Row::kAccY, 8192}}}, 295, 0, 0},
    {"FighterKind03::StartSpecial32", 16, Row::kNoHooks, true, 219, 46, {{{Row::kActionParam, 0}, {}, {}, {}, {}}}, Row::kNoSound, 32, 0, RatioOf(32)},
    {"FighterKind03::StartSpecial96", 16, Row::kNoHooks, true, 222, 50, {{{Row::kActionParam, 0}, {}, {}, {}, {}}}, Row::kNoSound, 96, 0, RatioOf(96)},
    {"FighterKind03::StartSpecial128", 16, Row::kNoHooks, true, 221, 48, {{{Row::kAccZ, 6291456}, {Row::kActionParam, 0}, {}, {}, {}}}, Row::kNoSound, 128, 0, RatioOf(128)},
    {"FighterKind03::StartSpecial192", 16, Row::kNoHooks, true, 222, 49, {{{Row::kActionParam, 0}, {}, {}, {}, {}}}, Row::kNoSound, 192, 0, RatioOf(192)},
    {"FighterKind03::StartSpecial256", 16, Row::kNoHooks, true, 220, 45, {{{Row::kAccZ, 8388608}, {Row::kActionParam, 0}, {}, {}, {}}}, Row::kNoSound, 256, 0, RatioOf(256)},
    {"FighterKind03::StartBounceHigh", 16, Row::kNoHooks, true, 227, 43, {{{Row::kActionParam, 0}, {Row::kActionTick, 0}, {Row::kVelX, 131072}, {Row::kVelY, -524288}, {Row::kAccY, 12288}}}, 294, 0, 0},
    {"FighterKind03::StartAction218", 16, Row::kNoHooks, true, 218, 2, {}, Row::kNoSound, 0, 0},
    {"FighterKind03::StartLowJump", 16, Row::kBeforeStart, true, 216, 42, {{{Row::kAccX, -16384}, {Row::kVelX, 262144}, {Row::kVelY, -327680}, {Row::kAccY, 16384}, {}}}, Row::kNoSound, 0, 0},
    {"FighterKind03::StartHighJump", 16, Row::kBeforeStart, true, 217, 42, {{{Row::kAccX, -16384}, {Row::kVelX, 524288}, {Row::kVelY, -524288}, {Row::kAccY, 14336}, {}}}, Row::kNoSound, 0, 0},
    {"FighterKind03::StartAction54", 16, Row::kNoHooks, true, 54, 35, {{{Row::kActionParam, 0}, {}, {}, {}, {}}}, Row::kNoSound, 0, 0},
});
// clang-format on
static_assert(kKind03Starts.size() == 15);
static_assert([] {
  for (const KindStartRow& r : kKind03Starts) {
    // Every start opens at 16; only the air move keeps the motion; a cost has its ratio.
    if (r.layer_base != 16 || r.clear != (r.action != 178)) return false;
    if ((r.cost != 0) != (r.ratio_value != 0.0f)) return false;
  }
  return true;
}());

template <size_t I>
constexpr rex::GuestFunction kStartEntry = &rex::GuestEntry<&KindStart<kKind03Starts, I>::Run>;
template <auto Fn>
constexpr rex::GuestFunction kEntry = &rex::GuestEntry<Fn>;

// The image table's slots that the class's routines without an address of their own answer.
// clang-format off
constexpr auto kKind03Slots = std::to_array<KindSlotRow>({
    {kind_slot::kRequestInputSequence, kEntry<&K::RequestInputSequence>, 0},
    {K::kSlotUpdateFlareA, kEntry<&K::UpdateFlareA>, 0},
    {K::kSlotUpdateFlareB, kEntry<&K::UpdateFlareB>, 0},
    {K::kSlotUpdateSweep, kEntry<&K::UpdateSweep>, 0},
    {K::kSlotUpdateAirMove, kEntry<&K::UpdateAirMove>, 0},
    {K::kSlotUpdateDrop, kEntry<&K::UpdateDrop>, 0},
    {K::kSlotUpdateJump, kEntry<&K::UpdateJump>, 0},
    {K::kSlotHandleFanSpecial, kEntry<&K::HandleFanSpecial>, 0},
    {K::kSlotHandleChargeRing, kEntry<&K::HandleChargeRing>, 0},
    {K::kSlotHandleOrbitShots, kEntry<&K::HandleOrbitShots>, 0},
    {K::kSlotHandleHaloSpecial, kEntry<&K::HandleHaloSpecial>, 0},
    {K::kSlotStartFlareA, kStartEntry<0>, 0},
    {K::kSlotStartFlareB, nullptr, K::StartFlareBAddress},
    {K::kSlotStartAction161, kStartEntry<1>, 0},
    {K::kSlotStartSweep, kStartEntry<2>, 0},
    {K::kSlotStartAirMove, kStartEntry<3>, 0},
    {K::kSlotStartBounceLow, kStartEntry<4>, 0},
    {K::kSlotStartSpecial32, kStartEntry<5>, 0},
    {K::kSlotStartSpecial64, nullptr, K::StartSpecial64Address},
    {K::kSlotStartSpecial96, kStartEntry<6>, 0},
    {K::kSlotStartSpecial128, kStartEntry<7>, 0},
    {K::kSlotStartSpecial192, kStartEntry<8>, 0},
    {K::kSlotStartSpecial256, kStartEntry<9>, 0},
    {K::kSlotStartBounceHigh, kStartEntry<10>, 0},
    {K::kSlotStartAction218, kStartEntry<11>, 0},
    {K::kSlotStartLowJump, kStartEntry<12>, 0},
    {K::kSlotStartHighJump, kStartEntry<13>, 0},
    {K::kSlotStartAction54, kStartEntry<14>, 0},
});
// clang-format on
static_assert(K::kSlotStartAction54 - K::kSlotStartFlareA + 1 == 17);
static_assert(K::kSlotStartFlareA - kind_slot::kFirstOwn == 15);

// The flares: one shape, two rows (trigger frame, the point's distances ahead and up per scale
// unit, the extent halved or not, the glow's draw order below the fighter's, the sound).
struct FlareRow {
  int32_t frame;
  uint32_t ahead;
  uint32_t up;
  bool half_extent;
  int32_t glow_below;
  int32_t sound;
};
constexpr FlareRow kFlareA = {3, 16384, 9216, false, 1, 330};
constexpr FlareRow kFlareB = {2, 14336, 11264, true, 2, 341};

uint32_t RunFlare(Guest g, GuestAddr fighter, const FlareRow& row) {
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) != row.frame ||
      !SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    return 1;
  }
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& b = f.object.body;
  int32_t s = b.scale;
  uint32_t d = uint32_t(2 * int32_t(b.facing) - 1);
  GuestAddr block = fighter + offsetof(Fighter, spawn_params);
  ResetTransformRecord(g, block);
  TransformRecord& e = f.spawn_params;
  int32_t extent = row.half_extent ? s / 2 : s;
  e.display_param = 1;
  e.sprite_param = 1;
  e.facing = b.facing;
  e.position[2] = b.position[2];
  e.extent = extent;
  e.draw_layer = int16_t(b.draw_layer + 1);
  e.position[0] = int32_t(uint32_t(b.position[0].get()) - d * uint32_t(s) * row.ahead);
  e.position[1] = int32_t(uint32_t(b.position[1].get()) - uint32_t(s) * row.up);
  CreateEffectC01(g, block);
  const TransformRecord& after = g.ref<Fighter>(fighter).spawn_params;
  const BodyRecord& now = g.ref<Fighter>(fighter).object.body;
  SpawnEffectB11At(g, after.position[0], after.position[1], now.position[2], extent,
                   now.draw_layer - row.glow_below, 1);
  TriggerSoundEffect(g, row.sound, 0);
  return 1;
}

constexpr uint8_t kContactBits = 0x07;
constexpr uint32_t kAirFollowUpButton = 1;

std::atomic<GuestAddr> g_records{0};

}  // namespace

Kind03Records GetKind03Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = KindDataBlock(g, g_records, 2 * n);
  if (!r) return {};
  return {r, r + n};
}

GuestAddr FighterKind03::Construct(Guest g, GuestAddr fighter) {
  BindKindTableSlots(g, kVTable, kKind03Slots);
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, fighter + offsetof(K, k3_timer1), kSequenceTimerVariantD);
  SequenceInit(g, fighter + offsetof(K, k3_record1), 256, 2);
  SequenceInit(g, fighter + offsetof(K, k3_record2), 256, 3);
  // The fifth record times itself as kind 47's do.
  const std::array<GuestAddr, 8> variants = {
      kSequenceTimerVariantA,        kSequenceTimerVariantB, kSequenceTimerVariantA,
      kSequenceTimerVariantD,        FighterKind47::kTimerVariantC, kSequenceTimerVariantB,
      kTimerVariantE,                kTimerVariantF};
  for (size_t i = 0; i < variants.size(); ++i) {
    ConstructTimer(g, fighter + offsetof(K, k3_timer2) + i * sizeof(SequenceTimer), variants[i]);
  }
  InitTripleCallbackRecord(g, fighter + offsetof(K, k3_triple), 256, 512, 0);
  return fighter;
}

void FighterKind03::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  Kind03Records r = GetKind03Records(g);
  f.object.actor.descriptor = r.record;
  f.animations = r.table;
  f.object.body.scale = kUnitScale;
  InitFighterBase(g, fighter);
}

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

void FighterKind03::ResetControlState(Guest g, GuestAddr fighter) {
  Fighter::ResetLinkedControlState(g, fighter);
  SequenceTimerReset(g, fighter + offsetof(K, k3_timer1));
  LatchRecordInit(g, fighter + offsetof(K, k3_record1));
  LatchRecordInit(g, fighter + offsetof(K, k3_record2));
  for (uint32_t i = 0; i < 8; ++i) {
    SequenceTimerReset(g, fighter + offsetof(K, k3_timer2) + i * sizeof(SequenceTimer));
  }
  ClearSequenceWords(g, fighter + offsetof(K, k3_triple));
}

void FighterKind03::ConfigureSequences(Guest g, GuestAddr fighter) {
  Fighter::SetSequence4And5Mode8(g, fighter);
  for (uint32_t i = 0; i < 6; ++i) {
    SetSequenceKindByte(g, fighter + offsetof(K, k3_timer4) + i * sizeof(SequenceTimer), 3);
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
    SpawnEffectB08At(g, int32_t(uint32_t(b.position[0].get()) - d * uint32_t(s) * kAhead),
                     b.position[1], b.position[2], 2 * (s / 3), b.draw_layer + 1, b.facing);
    TriggerSoundEffect(g, kSweepSound, 0);
  }
  return 1;
}

uint32_t FighterKind03::UpdateAirMove(Guest g, GuestAddr fighter) {
  Slot(g, fighter, kind_slot::kStepAnimation);
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  MoveForward(g, fighter, b.velocity[0]);
  b.velocity[1] = int32_t(uint32_t(b.velocity[1].get()) + uint32_t(b.acceleration[1].get()));
  b.position[1] = int32_t(uint32_t(b.position[1].get()) + uint32_t(b.velocity[1].get()));
  // The button first, then contact, then the floor.
  if ((f.input.pad.pressed & kAirFollowUpButton) != 0 && f.object.actor.byte241 != 0) {
    Slot(g, fighter, kind_slot::kAirFollowUp);
    return 0;
  }
  if ((f.object.actor.action_flags & kContactBits) != 0) {
    FighterAirContact(g, fighter);
    return 0;
  }
  if (b.position[1] >= int32_t(b.family_word.get())) {
    Slot(g, fighter, kind_slot::kFinishAction);
    return 0;
  }
  return 1;
}

uint32_t FighterKind03::UpdateDrop(Guest g, GuestAddr fighter) {
  constexpr int32_t kDropSpeed = 524288;     // 8.0 per frame
  constexpr int32_t kBounceSpeed = -393216;  // -6.0
  constexpr int32_t kBounceAction = 227;
  constexpr uint8_t kBounceCommand = 43;
  constexpr int16_t kFollowUpTick = 3;
  Slot(g, fighter, kind_slot::kStepAnimation);
  if (SlotByte(g, fighter, kind_slot::kAnimationFinished)) {
    const BodyRecord& b = g.ref<Fighter>(fighter).object.body;
    if (b.position[1] == int32_t(b.family_word.get())) {
      Slot(g, fighter, kind_slot::kEndAction);
    } else if (b.action_timer >= kFollowUpTick) {
      Slot(g, fighter, kind_slot::kAirFollowUp);
    } else {
      // Bounce again, keeping the draw order and the motion words.
      BeginAction(g, fighter);
      StartActionSlot(g, fighter, kBounceAction);
      Fighter& f = g.ref<Fighter>(fighter);
      f.object.actor.command = kBounceCommand;
      f.object.body.velocity[1] = kBounceSpeed;
    }
    return 0;
  }
  if (CurrentAnimationFrame(g, fighter) == 1) return 1;
  Fighter& f = g.ref<Fighter>(fighter);
  BodyRecord& b = f.object.body;
  b.position[1] = int32_t(uint32_t(b.position[1].get()) + uint32_t(kDropSpeed));
  if ((f.object.actor.action_flags & kContactBits) != 0) {
    Slot(g, fighter, kind_slot::kLandWithImpact, 1);
    return 1;
  }
  if (b.position[1] >= int32_t(b.family_word.get())) {
    Slot(g, fighter, kind_slot::kLand);
    Slot(g, fighter, kind_slot::kLandWithImpact, 1);
  }
  return 1;
}

uint32_t FighterKind03::UpdateJump(Guest g, GuestAddr fighter) {
  return RunKindJump(g, fighter, 3);
}

}  // namespace qf
