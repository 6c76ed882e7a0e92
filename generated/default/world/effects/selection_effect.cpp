// EffectC31's update and the availability check of the selected entry. Main thread only.
#include "quillfang_pch.h"

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/sprites/sprite_object.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/ppc_trap.h"
#include "world/effects/effect_object.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_progress.h"

namespace qf {

// Steps a selection display once per frame and works out whether its owner can use the picked
// entry. The update runs the virtual step first and stops if the object is then finished;
// otherwise it invokes the timer and advances the sprites. The check reads the entry through
// ReadEntry, asks the owner's fighter about the action and then the gauge, and leaves one verdict
// in both `unavailable` and the display's `showMark`.
void EffectC31::Update(Guest g, GuestAddr object) {
  rex::CallVirtual<void>(g, object, EffectObject::kSlotStep);
  EffectC31& e = g.ref<EffectC31>(object);
  if (e.effect.object.finished) return;
  TimedCallbackSlot::Invoke(g, AddrOf(object, &EffectC31::timer));
  for (uint32_t i = 0; i < std::size(e.sprites); ++i) {
    GuestAddr sprite = object + uint32_t(offsetof(EffectC31, sprites) + sizeof(SpriteObjectA) * i);
    SpriteObjectSetFrame(g, sprite, 0);
    SpriteObjectStepAnimation(g, sprite, 1);
  }
}

EffectC31::Entry EffectC31::ReadEntry(Guest g, GuestAddr object, int32_t index) {
  const EffectC31& e = g.ref<EffectC31>(object);
  GuestAddr table = e.kindRecord ? g.ref<OptionSet>(e.kindRecord).entries.get() : 0;
  if (table == 0) return Entry{};
  // The index is used unchecked, so callers must keep it below EntryCount.
  return g.ref<Entry>(table + uint32_t(index * int32_t(sizeof(Entry))));
}

int32_t EffectC31::EntryCount(Guest g, GuestAddr object) {
  const EffectC31& e = g.ref<EffectC31>(object);
  if (e.kindRecord == 0) return 0;
  const OptionSet& set = g.ref<OptionSet>(e.kindRecord);
  // A set without a table counts as empty whatever its count says, matching the zero entry
  // ReadEntry gives for it.
  return set.entries == 0 ? 0 : int32_t(set.count.get());
}

void EffectC31::CheckSelectedEntry(Guest g, GuestAddr object) {
  EffectC31& e = g.ref<EffectC31>(object);
  // Cleared before the early returns, so a kind of 0 leaves no mark from an earlier check.
  e.unavailable = 0;
  e.display.showMark = 0;
  if (e.kind == 0) return;
  // The index is the selection code's own (it keeps it inside the kind's table).
  const Entry entry = ReadEntry(g, object, e.effect.object.body.actionTimer);
  // An owner that no longer resolves is asked nothing: the entry stays shown as available.
  const GuestAddr fighter = HandleGetUnchecked(g, AddrOf(object, &EffectC31::owner));
  if (fighter == 0) return;
  bool usable = uint8_t(rex::CallVirtual<uint32_t>(g, fighter, Fighter::kSlot231,
                                                   int32_t(entry.action.get()))) != 0;
  if (usable) {
    if (!GameRuleFlagActive(g)) {
      // A share cost is a divisor of the full gauge: a maximum of 3000 with cost 4 asks for 750,
      // while other kinds ask for the cost itself.
      int32_t cost =
          entry.costKind == kCostShare
              ? rex::ppc::CheckedDivS32(g.ctx, g.base, g.ref<GameObject>(fighter).actor.gaugeBMax,
                                        int32_t(entry.cost.get()))
              : int32_t(entry.cost.get());
      usable = FighterCanAffordGaugeB(g, fighter, uint32_t(int32_t(int16_t(cost))), 0) != 0;
    } else {
      usable = FighterCanAffordGaugeBPortion(g, fighter, entry.factor) != 0;
    }
    if (usable) return;
  }
  e.unavailable = 1;
  e.display.showMark = 1;
}

}  // namespace qf
