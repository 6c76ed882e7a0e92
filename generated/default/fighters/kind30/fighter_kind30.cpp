#include "quillfang_pch.h"

#include "fighters/kind30/fighter_kind30.h"

#include <array>
#include <atomic>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "fighters/kind_shapes/kind_shapes.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter_init.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/transform_record.h"

namespace qf {

namespace {

using Row = KindStartRow;
using K = FighterKind30;

constexpr int32_t kRushSpeed = 0x80000;
// clang-format off
constexpr auto kKind30Starts = std::to_array<KindStartRow>({
    {"FighterKind30::StartSlide", 16, Row::kBeforeAndAfter, true, 168, 35, {{{Row::kVelX, 0x40000}, {}, {}}}, Row::kNoSound, 0, 0},
    {"FighterKind30::StartStrikeA", 16, Row::kBeforeAndAfter, true, 216, 37, {}, Row::kNoSound, 0, 0},
    {"FighterKind30::StartStrikeB", 16, Row::kBeforeAndAfter, true, 217, 36, {}, Row::kNoSound, 0, 0},
    {"FighterKind30::StartRushA", 16, Row::kBeforeAndAfter, true, 218, 38, {{{Row::kVelX, kRushSpeed}, {}, {}}}, 409, 0, 0},
    {"FighterKind30::StartRushB", 16, Row::kBeforeAndAfter, true, 219, 38, {{{Row::kVelX, kRushSpeed}, {}, {}}}, 408, 0, 0},
    {"FighterKind30::StartRushC", 16, Row::kBeforeAndAfter, true, 220, 38, {{{Row::kVelX, kRushSpeed}, {}, {}}}, 409, 0, 0},
    {"FighterKind30::StartRushD", 16, Row::kBeforeAndAfter, true, 221, 38, {{{Row::kVelX, kRushSpeed}, {}, {}}}, 408, 0, 0},
    {"FighterKind30::StartGaugeMove", 16, Row::kNoHooks, true, 222, 39, {{{Row::kActionParam, 0}, {}, {}}}, Row::kNoSound, 64, FighterKind30::kGaugeRatio},
});
// clang-format on
static_assert(kKind30Starts.size() == 8);
static_assert([] {
  for (size_t i = 0; i < kKind30Starts.size(); ++i) {
    const KindStartRow& r = kKind30Starts[i];
    // Actions 216 to 222 follow the slide in row order; only the gauge move pays, without hooks.
    if (i > 0 && r.action != 215 + int32_t(i)) return false;
    if ((r.cost != 0) != (r.hooks == Row::kNoHooks)) return false;
  }
  return true;
}());

template <size_t I>
constexpr rex::GuestFunction kStartEntry = &rex::GuestEntry<&KindStart<kKind30Starts, I>::Run>;
template <auto Fn>
constexpr rex::GuestFunction kEntry = &rex::GuestEntry<Fn>;

// The image table's slots that the class's routines without an address of their own answer.
// clang-format off
constexpr auto kKind30Slots = std::to_array<KindSlotRow>({
    {K::kSlotUpdateSlide, kEntry<&K::UpdateSlide>, 0},
    {K::kSlotUpdateStrikeA, kEntry<&K::UpdateStrikeA>, 0},
    {K::kSlotUpdateStrikeB, nullptr, K::UpdateStrikeBAddress},
    {K::kSlotUpdateRush, kEntry<&K::UpdateRush>, 0},
    {K::kSlotUpdateGaugeMove, kEntry<&K::UpdateGaugeMove>, 0},
    {K::kSlotStartSlide, kStartEntry<0>, 0},
    {K::kSlotStartStrikeA, kStartEntry<1>, 0},
    {K::kSlotStartStrikeB, kStartEntry<2>, 0},
    {K::kSlotStartRushA, kStartEntry<3>, 0},
    {K::kSlotStartRushB, kStartEntry<4>, 0},
    {K::kSlotStartRushC, kStartEntry<5>, 0},
    {K::kSlotStartRushD, kStartEntry<6>, 0},
    {K::kSlotStartGaugeMove, kStartEntry<7>, 0},
});
// clang-format on
static_assert(K::kSlotStartGaugeMove - kind_slot::kFirstOwn + 1 == 13);

std::atomic<GuestAddr> g_records{0};

constexpr int32_t kPuffSpeed = 0x20000;  // 2.0: no puffs at or below it

// The slide's steps from its puff on, shared by the rush: a puff every `period` ticks while the
// speed is above 2.0, the tick counted, two thirds of the speed kept on entering each frame from
// frame 2, the move.
uint32_t SlideOn(Guest g, GuestAddr fighter, int32_t frame, int32_t period) {
  BodyRecord& b = g.ref<Fighter>(fighter).object.body;
  if (b.acceleration[0] % period == 0 && b.velocity[0] > kPuffSpeed) {
    SpawnEffectB01At(g, b.position[0], b.position[1], b.position[2], b.scale,
                     int32_t(b.draw_layer) + 1);
  }
  b.acceleration[0] = int32_t(uint32_t(b.acceleration[0].get()) + 1u);
  if (frame >= 2 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    b.velocity[0] = 2 * (b.velocity[0] / 3);
  }
  MoveForward(g, fighter, b.velocity[0]);
  return 1;
}

}  // namespace

Kind30Records GetKind30Records(Guest g) {
  constexpr uint32_t n = sizeof(FighterKindRecord);
  GuestAddr r = KindDataBlock(g, g_records, 2 * n);
  if (!r) return {};
  return {r, r + n};
}

GuestAddr FighterKind30::Construct(Guest g, GuestAddr fighter) {
  BindKindTableSlots(g, kVTable, kKind30Slots);
  Fighter::Construct(g, fighter);
  g.set_u32(fighter, kVTable);
  ConstructTimer(g, fighter + offsetof(K, k30_timer1), kSequenceTimerVariantD);
  ConstructTimer(g, fighter + offsetof(K, k30_timer2), kSequenceTimerVariantA);
  ConstructTimer(g, fighter + offsetof(K, k30_timer3), kTimerVariantG);
  InitTripleCallbackRecord(g, fighter + offsetof(K, k30_triple), 256, 512, 0);
  return fighter;
}

void FighterKind30::Init(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  Kind30Records r = GetKind30Records(g);
  f.float1856 = kKindFactor;
  f.object.actor.descriptor = r.record;
  f.object.body.scale = kScale;
  f.animations = r.table;
  InitFighterBase(g, fighter);
}

uint32_t FighterKind30::DispatchCommand(Guest g, GuestAddr fighter) {
  static constexpr CommandRoute kRoutes[] = {
      {35, kSlotUpdateSlide}, {36, kSlotUpdateStrikeB},   {37, kSlotUpdateStrikeA},
      {38, kSlotUpdateRush},  {39, kSlotUpdateGaugeMove},
  };
  return DispatchKindCommand(g, fighter, kRoutes);
}

uint32_t FighterKind30::UpdateSlide(Guest g, GuestAddr fighter) {
  if (StepOrEnd(g, fighter, kind_slot::kEndActionB)) return 0;
  return SlideOn(g, fighter, CurrentAnimationFrame(g, fighter), 6);
}

uint32_t FighterKind30::UpdateRush(Guest g, GuestAddr fighter) {
  constexpr uint8_t kStopBit = 0x08;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  int32_t frame = CurrentAnimationFrame(g, fighter);
  if (frame == 0) return 1;
  if (frame == 1 && (g.ref<Fighter>(fighter).object.actor.action_flags & kStopBit) != 0) {
    Slot(g, fighter, kind_slot::kLandWithImpact, 2);
  }
  return SlideOn(g, fighter, frame, 4);
}

uint32_t FighterKind30::UpdateStrikeA(Guest g, GuestAddr fighter) {
  constexpr int32_t kStrikeSound = 322;
  if (StepOrEnd(g, fighter, kind_slot::kEndAction)) return 0;
  if (CurrentAnimationFrame(g, fighter) == 3 && SlotByte(g, fighter, kind_slot::kIsNewFrame)) {
    Fighter& f = g.ref<Fighter>(fighter);
    const BodyRecord& b = f.object.body;
    GuestAddr block = fighter + offsetof(Fighter, spawn_params);
    ResetTransformRecord(g, block);
    TransformRecord& e = f.spawn_params;
    uint32_t s = uint32_t(2 * int32_t(b.facing) - 1);
    e.position[0] = int32_t(uint32_t(b.position[0].get()) - s * uint32_t(b.scale_x.get()) * 4096u);
    e.position[1] = b.position[1];
    e.position[2] = b.position[2];
    for (auto& v : e.velocity) v = 0;
    e.extent = b.scale;
    e.param52 = 32;
    e.display_param = 3;
    e.halves108[0] = 32;
    e.facing = b.facing;
    CreateEffectC52(g, block);
    PlayHitSound(g, fighter, 8, 64, 0);
    TriggerSoundEffect(g, kStrikeSound, 0);
  }
  return 1;
}

int32_t FighterKind30::FixedValueA(Guest, GuestAddr) {
  return -24;
}
int32_t FighterKind30::FixedValueB(Guest, GuestAddr) {
  return -16;
}

uint32_t FighterKind30::ForwardToCommonHandlerF(Guest g, GuestAddr fighter) {
  return Slot(g, fighter, kind_slot::kCommonHandlerF);
}

}  // namespace qf
