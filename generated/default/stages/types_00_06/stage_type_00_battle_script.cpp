// Stage type 0's battle (event phase 1): the first principal kept fighting, players leaving by the
// right of the view, the enemies entering the empty slots 8 to 10, the battle's clock with its
// waves, colour shift and falling effects, and its end at tick 9,000.
#include <array>

#include "core/handles/handle.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_00_controllers.h"
#include "world/attached_displays/attached_display.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::MulS;
using rex::ppc::SubW;

namespace {

constexpr PrincipalUpkeepRow kUpkeep{.actionSlot = Fighter::kSlotStartAction, .leaveArea = false};

// The players' slots and the option-word bit that says which of them walked off last.
struct LeavingRow {
  uint32_t slot;
  uint32_t bit, otherBit;
};
constexpr auto kLeaving = std::to_array<LeavingRow>({{1, 2, 4}, {2, 4, 2}});
constexpr std::array<uint32_t, 3> kEnemySlots = {8, 9, 10};

// The waves' starting ticks and the effects' selectors there.
constexpr int32_t kWave1Tick = 256, kWave2Tick = 384;
constexpr int32_t kWave1Effect = 3, kWave2Effect = 4;
constexpr int32_t kEffectPeriod = 48, kPairPeriod = 128;
constexpr int32_t kPairs = 8;
constexpr int32_t kPairFlag = 0x80, kPairCount = 0x7F;
constexpr int32_t kPairX = Fixed16(448),
                  kPairStep = Fixed16(80);  // the first pair's x, then a step per pair
// The falling effect: x from 496.0 by 224.0 per selector mod 3, y 48.0 up, z 299.0, a random
// drift and a fall of 3.0.
constexpr int32_t kFallX = 496, kFallXStep = 224, kFallY = 48;
constexpr int32_t kFallZ = Fixed16(299);
constexpr int32_t kFallVy = Fixed16(-3);
constexpr int32_t kFallDrift = Fixed16(0.5), kFallVxBase = Fixed16(0.25), kFallVzBase = Fixed16(1);
// The entering enemy.
constexpr int32_t kEnemyX = Fixed16(320);
constexpr int32_t kEnemyZ = Fixed16(96);
constexpr int32_t kWalkInEnd = Fixed16(448);
constexpr uint8_t kEnemyLevel = 1;

void Shift(Guest g, int32_t c) {
  float t = MulS(float(SubW(c, kWave2Tick)), g.ref<be<float>>(kType00ShiftRate));
  const float one = g.ref<be<float>>(addr::kCoordHigh);
  if (t > one) t = one;
  ShiftSceneColours(g, kType00ColourShifts, t);
}

void SpawnEnemy(Guest g, GuestAddr rec, uint32_t slot) {
  MarkKindInBitSet(g, GetProgressData(g), int32_t(StageType00::kEnemyKind));
  SpawnRecord& r = g.ref<SpawnRecord>(rec);
  r.flags = 0;
  r.level = kEnemyLevel;
  r.controller = 0;
  const GuestAddr f = SpawnFighter(g, rec, StageType00::kEnemyKind, slot, kEnemyX, kEnemyZ);
  if (!f) return;
  const GuestAddr ctl = ControllerFactory(g, f, StageType00::kEnteringController);
  CreateAttachedDisplayKind2(g, f);
  if (!ctl) return;
  FighterController& c = g.ref<FighterController>(ctl);
  c.words68[0] = kWalkInEnd;
  c.words68[1] = kType00Lanes[slot % kType00Lanes.size()];
}

}  // namespace

uint32_t StageType00::UpdateBattlePhase(Guest g, GuestAddr stage) {
  Stage& s = StageView(g, stage);
  if (s.eventTask) return 1;
  RunPrincipalUpkeep(g, stage, kUpkeep);

  // Players leaving by the right of the view.
  GameState& gs = GameStateView(g);
  uint32_t players = 0;
  for (const LeavingRow& row : kLeaving) {
    const GuestAddr f = SlotFighter(g, row.slot);
    if (!f) continue;
    GameObject& o = g.ref<GameObject>(f);
    if (o.actor.playerIndex == 0xFF) continue;
    ++players;
    if (o.body.position[0] >= kExitX && o.body.facing == 0) {
      gs.words[4] = (uint32_t(gs.words[4]) | row.bit) & ~row.otherBit;
      ControllerFactory(g, f, kLeavingController);
      GameObject& left = g.ref<GameObject>(f);
      left.actor.teamB = 0xFF;
      left.actor.team = 0xFF;
      left.actor.playerIndex = 0xFF;
      left.small.boxLists = 0;
    }
  }
  if (players == 0) {
    // Without memory the battle waits and the task is tried again next tick.
    if (NewEventTask(g, stage, 3, sizeof(StageType00Task3), StageType00Task3::Construct)) {
      StageView(g, stage).stepLatch.pending = kFinalPhase;
    }
    return 1;
  }

  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  g.ref<SpawnRecord>(rec).slot = 0;
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  for (uint32_t slot : kEnemySlots) {
    if (SlotFighter(g, slot)) continue;
    be<int32_t>& countdown = block.*kType00SpawnCountdown;
    countdown = SubW(countdown, 1);
    if (countdown <= 0) {
      g.ref<SpawnRecord>(rec).slot = uint8_t(slot);
      countdown = int32_t(((slot & 7) + 2) * 32);
      break;
    }
  }

  // The clock and its waves.
  const int32_t c = AddW(block.*kType00BattleTicks, 1);
  block.*kType00BattleTicks = c;
  int32_t effect = 0;
  be<int32_t>& wave = block.*kType00BattleWave;
  be<int32_t>& pairs = block.*kType00PairRequest;
  switch (uint32_t(int32_t(wave))) {
    case 0:
      if (c >= kWave1Tick) {
        effect = kWave1Effect;
        wave = 1;
      }
      break;
    case 1:
      if (c >= kWave2Tick) {
        effect = kWave2Effect;
        wave = 2;
      }
      break;
    case 2:
      if (c % kEffectPeriod == 0) effect = c / kEffectPeriod;
      if (c % kPairPeriod == 0 && pairs < kPairs) pairs = pairs | kPairFlag;
      Shift(g, c);
      break;
    default:
      break;
  }
  if (pairs & kPairFlag) {
    const int32_t k = pairs & kPairCount;
    pairs = k;
    SpawnEffectB29(g, AddW(kPairX, k * kPairStep), uint32_t(k));
    pairs = k + 1;
  }
  if (effect != 0) {
    const int32_t a = RandomBelow(g, 24);
    const int32_t b = RandomBelow(g, 8);
    const int32_t p = RandomBelow(g, kFallDrift);
    const int32_t q = RandomBelow(g, kFallDrift);
    SpawnEffectB27WithVelocity(g, (a + kFallXStep * (effect % 3) + kFallX) << 16,
                               (b - kFallY) << 16, kFallZ, p - kFallVxBase, kFallVy,
                               q - kFallVzBase);
  }

  // The battle's end.
  if (c == kBattleLength) {
    for (uint32_t slot : kEnemySlots) {
      const GuestAddr f = SlotFighter(g, slot);
      if (!f) continue;
      g.ref<GameObject>(f).small.boxLists = 0xFF;
      ControllerFactory(g, f, kRunOffController);
    }
  }
  if (c >= kBattleLength) {
    uint32_t present = 0;
    for (uint32_t slot : kEnemySlots) present += SlotFighter(g, slot) ? 1 : 0;
    if (present == 0) StageView(g, stage).stepLatch.pending = kEndPhase;
    return 1;
  }

  if (const uint8_t slot = g.ref<SpawnRecord>(rec).slot) SpawnEnemy(g, rec, slot);
  return 1;
}

}  // namespace qf
