/*
 * Steps or jumps one byte of a fighter from this frame's presses and rebuilds what depends on it.
 * Both editors widen the byte to int, apply the step and then the shoulders, and return early when
 * the result equals the old value. A real change is stored first and then passed to Refresh, which
 * reads the fighter's record again, so the store has to come before that call.
 */
#include "quillfang_pch.h"

#include "ui/option_pages/fighter_editors.h"

#include <algorithm>

#include "core/records/game_state.h"
#include "core/sound/cue_slot.h"
#include "ui/widgets/widget.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_progress.h"
#include "world/objects/game_object.h"

namespace qf {

namespace {

// The mask joins both directions: 0xCC less the right bits 0x88 leaves 0x44 for left. With both
// held, right wins.
constexpr uint32_t kHorizontalBits = 0xCC;
constexpr uint32_t kRightBits = 0x88;
constexpr uint32_t kLeftShoulder = 0x10000, kRightShoulder = 0x20000;
constexpr int32_t kLevelTop = 200, kLevelMark = 100;
constexpr int32_t kStatSpan = 32;

// The gauges set afresh from the level and stats (which also refills them), then the threshold.
void Refresh(Guest g, GuestAddr fighter) {
  RequestSoundById(g, 0, 0);
  const ActorRecord& a = g.ref<GameObject>(fighter).actor;
  uint32_t level = a.level, stat1 = a.stats[ActorRecord::kStatDefense];
  uint32_t stat3 = a.stats[ActorRecord::kStatDefenseAlt];
  Fighter::SetGaugeA(g, fighter, ComputeGaugeAMax(g, fighter, level, stat1));
  Fighter::SetGaugeB(g, fighter, ComputeGaugeBMax(g, fighter, level, stat3));
  Fighter::SetGaugeC(g, fighter, ComputeGaugeCMax(g, fighter, level, stat3, stat1));
  Fighter::ComputeStat288(g, fighter);
}

}  // namespace

void EditFighterLevel(Guest g, GuestAddr widget, GuestAddr fighter) {
  uint32_t pressed = Widget::GetPadPressedBits(g, widget);
  uint8_t& byte = g.ref<GameObject>(fighter).actor.level;
  int32_t old = byte, level = old;
  if (pressed & kHorizontalBits) {
    level = std::clamp((pressed & kRightBits) ? level + 1 : level - 1, 0, kLevelTop);
  }
  // The step result feeds the jumps: 40 goes to 100, 100 to 200. Down, 101 goes to 100 and 100 to
  // 0.
  if (pressed & kRightShoulder) level = level >= kLevelMark ? kLevelTop : kLevelMark;
  if (pressed & kLeftShoulder) level = level >= kLevelMark + 1 ? kLevelMark : 0;
  if (level == old) return;
  byte = uint8_t(level);
  Refresh(g, fighter);
}

void EditFighterStatByte(Guest g, GuestAddr widget, GuestAddr value, uint8_t base,
                         GuestAddr fighter) {
  uint32_t pressed = Widget::GetPadPressedBits(g, widget);
  int32_t low = base;
  // With base 10 the range is 10 to 32 and mid 21; under the rule flag it is 10 to 42 and mid 26.
  int32_t high = GameRuleFlagBit(g) ? int32_t(uint8_t(low + kStatSpan)) : kStatSpan;
  int32_t mid = (low + high) / 2;
  int32_t old = g.u8(value), v = old;
  if (pressed & kHorizontalBits) {
    v = (pressed & kRightBits) ? v + 1 : v - 1;
    // std::clamp would be undefined for a base above 32 with the rule flag clear, where high is
    // below low; these tests stay defined.
    if (v > high)
      v = high;
    else if (v < low)
      v = low;
  }
  if (pressed & kRightShoulder) v = v >= mid ? high : mid;
  if (pressed & kLeftShoulder) v = v <= mid ? low : mid;
  // No change means no sound and no gauge refill.
  if (v == old) return;
  g.set_u8(value, uint8_t(v));
  Refresh(g, fighter);
}

}  // namespace qf
