/*
 * Answers yes/no and value questions about a fighter by reading guest memory afresh on each call;
 * nothing is cached here. Action tests go through the fighter's virtual slot, so the kind's own
 * code supplies the number, while animation queries read the sprite's base record directly. Bit
 * tests share one mask helper, and their answers also depend on game mode, rule flag or profile
 * options. Only the flag setter and the loop clearer write to the fighter.
 */
#include "world/fighters/fighter_queries.h"
#include "quillfang_pch.h"

#include "core/records/game_state.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"

namespace qf {
namespace {

// The variants of an action that the animation starts choose under the rule option.
constexpr int32_t kRuledAnimationBase = 256;

// Bit `bit` of a 32-bit word, where bit numbers 32 .. 63 (after the guest's mask of 63) name none.
uint32_t BitMask(uint32_t bit) {
  // Bit 40 gives 0 and bit 64 wraps to bit 0; the explicit test is needed because C++ leaves a
  // 32-bit shift by 32 or more undefined.
  bit &= 63;
  return bit < 32 ? 1u << bit : 0;
}

int32_t CurrentAction(Guest g, GuestAddr fighter) {
  return rex::CallVirtual<int32_t>(g, fighter, Fighter::kSlotActionNumber);
}

// `extra` is compared only above `last`, so one below `first` would never match.
uint32_t InRangeOrOne(int32_t action, int32_t first, int32_t last, int32_t extra) {
  if (action < first) return 0;
  if (action <= last) return 1;
  return action == extra ? 1 : 0;
}

}  // namespace

uint32_t FighterActionIn96To159(Guest g, GuestAddr fighter) {
  if (CurrentAction(g, fighter) < 96) return 0;
  return CurrentAction(g, fighter) <= 159 ? 1 : 0;
}

uint32_t FighterActionIn108To110Or117(Guest g, GuestAddr fighter) {
  return InRangeOrOne(CurrentAction(g, fighter), 108, 110, 117);
}

uint32_t FighterActionIn40To45Or60(Guest g, GuestAddr fighter) {
  return InRangeOrOne(CurrentAction(g, fighter), 40, 45, 60);
}

uint32_t DifficultyChanceOneIn(Guest g, GuestAddr, int32_t n) {
  switch (GameStateView(g).difficulty) {
    case 0:
      return 0;
    case 2:
      return 1;
    default:
      // Only this branch draws, so the fixed difficulties leave the random sequence where it was.
      return RandomBelow(g, n) == 0 ? 1 : 0;
  }
}

uint32_t Fighter::KindProfileBitSet(Guest g, GuestAddr fighter, uint32_t bit) {
  if (GameStateView(g).gameMode == 0) return 1;
  GuestAddr entry =
      ProfileRecord::GetKindEntry(g, GameStateProfile(), g.ref<Fighter>(fighter).object.body.kind);
  const KindEntry& e = g.ref<KindEntry>(entry);
  uint16_t h = GameRuleFlagActive(g) ? e.halfwordB : e.halfwordA;
  // The halfword is widened with zeros, so bits 16 to 31 answer 0 here.
  return (h & BitMask(bit)) != 0 ? 1 : 0;
}

uint32_t Fighter::TestFlag1860(Guest g, GuestAddr fighter, uint32_t bit) {
  // The option hides the flags without clearing them: SetFlag1860 still writes, and the stored
  // bits show again once it is off.
  if (GameStateView(g).profile.flagWord & ProfileRecord::kOptionNoFlagTest) return 0;
  return (g.ref<Fighter>(fighter).flagWord & BitMask(bit)) != 0 ? 1 : 0;
}

void Fighter::SetFlag1860(Guest g, GuestAddr fighter, uint32_t bit, uint8_t set) {
  auto& word = g.ref<Fighter>(fighter).flagWord;
  // For bits 32 to 63 the mask is 0, so the word keeps its value whether setting or clearing.
  word = set != 0 ? word | BitMask(bit) : word & ~BitMask(bit);
}

uint32_t Fighter::IsWord628BelowOne(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.cellHeight <= 0xFFFF ? 1 : 0;
}

int32_t Fighter::GetBaseAnimation(Guest g, GuestAddr fighter) {
  int32_t a = g.ref<Fighter>(fighter).sprite.base.animation;
  // Folds a ruled variant onto its plain number: 300 gives 44, 256 gives 0, and 255 stays.
  return a >= kRuledAnimationBase ? a - kRuledAnimationBase : a;
}
int32_t Fighter::GetCurrentAnimation(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.animation;
}
int32_t Fighter::GetAnimationFrame(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.frame;
}
uint8_t Fighter::IsAnimationFinished(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.finished;
}
uint8_t Fighter::IsAnimationHeld(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.hold;
}
uint8_t Fighter::GetAnimationStartFlag(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.restart;
}
uint8_t Fighter::GetFrameChangedFlag(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.entered;
}
int32_t Fighter::GetFrameTimer(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.timer;
}
int32_t Fighter::GetLoopCount(Guest g, GuestAddr fighter) {
  return g.ref<Fighter>(fighter).sprite.base.loops;
}
void Fighter::ClearAnimationLoop(Guest g, GuestAddr fighter) {
  g.ref<Fighter>(fighter).sprite.base.loop = 0;
}

}  // namespace qf
