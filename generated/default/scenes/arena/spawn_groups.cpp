// Scene 11's enemy groups: each owns a range of fighter slots, brings in one enemy of its current
// kind every 60 frames until the kind's quota is reached, waits until its slots are clear and
// moves on to the next kind of its list, for ever. The spawn itself is the scene's slot 11.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/records/save_blocks.h"
#include "core/shared/step_until_done.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "platform/guest_addresses.h"
#include "rex/logging.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/arena/arena_scenes.h"
#include "world/attached_displays/attached_display.h"
#include "world/attacks/launcher_familiars.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Drives each group through a cycle of four states: wait for the kind's file, start the kind,
// spawn, wait until beaten. `Step` runs the states until one has to wait and then ticks the
// group's timer, which paces the spawns. Groups keep no list of their fighters: whether a slot is
// free is read from the fighter slots each time. The spawn goes through a virtual call to the
// scene, whose counter makes later enemies stronger across the groups. `Init` must have run first,
// since `Step` does nothing for a group without a scene.
constexpr uint32_t kFighterSlots = GameState::kFighterSlots;
constexpr int32_t kEdgeMargin = Fixed16(192);                               // beyond the view
constexpr std::array<int32_t, 3> kDepths = {0, Fixed16(96), Fixed16(192)};  // by RandomBelow(3)
constexpr uint8_t kEnemyFlags = 2;
constexpr uint8_t kEnemyTeam = 16;
constexpr uint8_t kGrowthCap = 32;
constexpr int32_t kLargeDisplaySlot = 21;  // from this slot on the kind-0 display
constexpr int32_t kLargeBaseFactor = 20, kSmallBaseFactor = 5;
constexpr uint32_t kSpawnsPerStep = 30;  // the strength bonus grows by one per 30 spawns
// Reached at 7680 spawns, which is 256 × 30; more spawns add nothing.
constexpr uint32_t kBonusCap = 256;
// The counter stops here, so it cannot wrap to 0 and make the enemies weak again.
constexpr uint32_t kCounterCap = 0xFFFFFFFE;
constexpr uint8_t kLauncherKind = 56;

// Entries are two bytes wide and signed. `i` is not checked, so callers keep it inside the list.
int32_t ListEntry(Guest g, const SpawnGroup& grp, int32_t i) {
  return int16_t(g.u16(grp.kinds + 2 * uint32_t(i)));
}

// A slot outside the range reads as free, so a caller about to fill a slot must check the range
// itself.
bool Occupied(Guest g, int32_t slot) {
  return slot >= 0 && slot < int32_t(kFighterSlots) && SlotFighter(g, uint32_t(slot)) != 0;
}

// The state runs its entry again: the next try (or spawn) waits another interval.
uint32_t Restart(Guest g, GuestAddr group) {
  g.ref<SpawnGroup>(group).state.first = 1;
  return 0;
}

// The variant after the cursor that no fighter of `kind` on the field shows; when all twelve are
// shown the cursor stays where the search began.
int32_t NextFreeVariant(Guest g, int32_t cursor, int32_t kind) {
  std::array<bool, SpawnGroup::kVariants> taken{};
  for (uint32_t s = 0; s < kFighterSlots; ++s) {
    const GuestAddr f = SlotFighter(g, s);
    if (!f || g.ref<Fighter>(f).object.body.kind != kind) continue;
    // Read as unsigned before the remainder is taken, so a negative spawn value cannot give a
    // negative index.
    taken[uint16_t(g.ref<Fighter>(f).object.body.spawnValue) % SpawnGroup::kVariants] = true;
  }
  // With 10 and 11 taken, a search from 10 wraps and ends at 0. Twelve moves at most: with no
  // variant free the cursor has gone once round.
  for (int32_t i = 0; i < SpawnGroup::kVariants && taken[size_t(cursor)]; ++i) {
    cursor = (cursor + 1) % SpawnGroup::kVariants;
  }
  return cursor;
}

}  // namespace

void SpawnGroup::Init(Guest g, GuestAddr group, GuestAddr scene, int32_t index) {
  SpawnGroup& grp = g.ref<SpawnGroup>(group);
  grp.scene = scene;
  grp.index = index;
  // An index without a row leaves the slots, quota and kinds as they were.
  if (index < 0 || index >= kGroups) return;
  const SpawnGroupRow& row = kSpawnGroupRows[size_t(index)];
  grp.firstSlot = row.firstSlot;
  grp.slots = row.slots;
  grp.quota = row.quota;
  grp.kinds = row.kinds;
  grp.kindCount = row.kindCount;
  grp.kind = ListEntry(g, grp, 0);
  // The group stays one kind ahead. With three kinds it starts on entry 0, holds entry 1 as the
  // next and points the cursor at entry 2; with two the cursor wraps to 0; with one kind the
  // list's single entry serves as both.
  const int32_t i = row.kindCount > 1 ? 1 : 0;
  grp.nextKind = ListEntry(g, grp, i);
  grp.kindCursor = i + 1 < row.kindCount ? i + 1 : 0;
}

void SpawnGroup::Step(Guest g, GuestAddr group) {
  if (!g.ref<SpawnGroup>(group).scene) return;
  StepUntilDone(rex::SceneLog(), "a spawn group's states", [&] { return RunState(g, group) != 0; });
  // Ticked after the states, so an interval set in this step loses its first frame at once.
  TimedCallbackSlot::Invoke(g, group + uint32_t(offsetof(SpawnGroup, timer)));
}

uint32_t SpawnGroup::RunState(Guest g, GuestAddr group) {
  StateLatchCommit(g, group + uint32_t(offsetof(SpawnGroup, state)));
  SpawnGroup& grp = g.ref<SpawnGroup>(group);
  switch (grp.state.current) {
    case kWaitForFile:
      if (!IsResourceFileByIndexLoaded(g, grp.scene, grp.kind)) return 1;
      g.ref<SpawnGroup>(group).state.pending = kStartKind;
      return 0;
    case kStartKind:
      grp.spawned = 0;
      grp.state.pending = kSpawning;
      return 0;
    case kSpawning: {
      // Filled on entry only. `Restart` makes the state enter again, which is what starts the next
      // interval.
      if (grp.state.changed) {
        grp.timer.count = kSpawnInterval;
        grp.timer.total = kSpawnInterval;
      }
      // The wait precedes the spawn, so even the first enemy of a kind comes one interval late.
      if (grp.timer.count > 0) return 1;
      int32_t slot = -1;
      for (int32_t s = grp.firstSlot; s < grp.firstSlot + grp.slots; ++s) {
        if (!Occupied(g, s)) {
          slot = s;
          break;
        }
      }
      if (slot < 0) return Restart(g, group);  // all taken: try again an interval later
      // The search starts one past the last variant used, so successive enemies differ: after 11
      // it starts at 0. A negative result is replaced by 0, since it would index outside the
      // table.
      const int32_t from = (int32_t(grp.variantCursor) + 1) % kVariants;
      const int32_t variant = NextFreeVariant(g, from < 0 ? 0 : from, grp.kind);
      g.ref<SpawnGroup>(group).variantCursor = variant;
      rex::CallVirtual(g, g.ref<SpawnGroup>(group).scene, Scene11::kSlotSpawnEnemyFighter,
                       int32_t(g.ref<SpawnGroup>(group).kind), slot, variant);
      SpawnGroup& after = g.ref<SpawnGroup>(group);
      // Counts the calls, as the scene's spawn returns nothing. Below the quota the state starts
      // over.
      after.spawned = after.spawned + 1;
      if (after.spawned < after.quota) return Restart(g, group);
      after.state.pending = kWaitBeaten;
      return 0;
    }
    // The next kind waits until the group's whole range is empty, not just one slot.
    case kWaitBeaten: {
      for (int32_t s = grp.firstSlot; s < grp.firstSlot + grp.slots; ++s) {
        if (Occupied(g, s)) return 1;
      }
      // With kinds A, B, C: after A the group has B, next C, cursor 0; after B it has C, next A,
      // cursor 1.
      grp.kind = int32_t(grp.nextKind);
      grp.nextKind = grp.kindCursor >= 0 && grp.kindCursor < grp.kindCount
                         ? ListEntry(g, grp, grp.kindCursor)
                         : ListEntry(g, grp, 0);
      const int32_t next = grp.kindCursor + 1;
      grp.kindCursor = next >= grp.kindCount ? 0 : next;
      StateLatchInit(g, group + uint32_t(offsetof(SpawnGroup, state)), kWaitForFile);
      return 0;
    }
    default:
      return 1;
  }
}

// Builds a spawn record from the player's fighter in slot 0, places the enemy beyond the view and
// then adjusts it. Nothing happens when the slot is out of range or taken, or when slot 0 is
// empty.
void Scene11::SpawnEnemyFighter(Guest g, GuestAddr scene, int32_t kind, int32_t slot,
                                int32_t variant) {
  if (slot < 0 || slot >= int32_t(kFighterSlots) || Occupied(g, slot)) return;
  const GuestAddr player = SlotFighter(g, 0);
  if (!player) return;
  const Fighter& p = g.ref<Fighter>(player);
  const uint8_t player_kind = p.object.body.kind;
  const uint16_t player_variant = uint16_t(p.object.body.spawnValue);
  const uint8_t player_facing = p.object.body.facing;
  const uint8_t player_level = p.object.actor.level;

  rex::GuestStackFrame frame(g, sizeof(SpawnRecord));
  const GuestAddr rec = frame.addr();
  ClearSpawnRecord(g, rec);
  uint16_t v = uint16_t(uint32_t(variant) % uint32_t(SpawnGroup::kVariants));
  // An enemy of the player's own kind must not look the same, so it takes the variant after; 11
  // becomes 0.
  if (kind == player_kind && v == player_variant) v = uint16_t((v + 1) % SpawnGroup::kVariants);
  {
    SpawnRecord& r = g.ref<SpawnRecord>(rec);
    r.flags = kEnemyFlags;
    r.team = kEnemyTeam;
    // A quarter of the player's level, rounded down: level 10 gives 2, and below 4 it gives 0.
    r.level = uint8_t(player_level / 4);
    const GuestAddr kind_record = kind >= 0 && kind < int32_t(kFighterKinds)
                                      ? g.u32(kFighterKindRecordTable + 4 * uint32_t(kind))
                                      : 0;
    r.controller = kind_record ? uint16_t(g.ref<FighterKindRecord>(kind_record).controllerWord) : 0;
    r.spawnValue = int16_t(v);
  }
  const bool even = (slot & 1) == 0;
  // Even and odd slots come from opposite sides, and the sides swap with the player's facing. With
  // a non-zero facing slot 4 enters from the right and slot 5 from the left.
  const bool from_right = even ? player_facing != 0 : player_facing == 0;
  const PlayWork& w = g.ref<PlayWork>(GetPlayWork(g));
  const int32_t x = from_right ? AddW(w.edgeRight, kEdgeMargin) : SubW(w.edgeLeft, kEdgeMargin);
  const int32_t pick = RandomBelow(g, int32_t(kDepths.size()));
  const int32_t depth = pick >= 0 && pick < int32_t(kDepths.size()) ? kDepths[size_t(pick)] : 0;
  const GuestAddr f = SpawnFighter(g, rec, uint32_t(kind), uint32_t(slot), x, depth);
  // A failed spawn leaves the scene's counter alone, so it does not count towards the strength
  // bonus.
  if (!f) return;
  {
    ActorRecord& a = g.ref<Fighter>(f).object.actor;
    a.gaugeAMax = -1;
    a.gaugeBMax = -1;
  }
  Fighter::SetupStatsRandom(g, f);
  {
    // Two growth bytes become 1 and hand a third of what they held above 1 to the other four.
    ActorRecord& a = g.ref<Fighter>(f).object.actor;
    // With 10 and 6 the surplus is 9 + 5 = 14, so the other four gain 4 each and the remaining 2
    // are dropped. A byte of 0 adds nothing rather than -1.
    const int32_t bonus = (a.stats[1] ? a.stats[1] - 1 : 0) + (a.stats[3] ? a.stats[3] - 1 : 0);
    const int32_t d = bonus / 3;
    a.stats[1] = 1;
    a.stats[3] = 1;
    for (size_t i : {size_t(0), size_t(2), size_t(4), size_t(5)}) {
      a.stats[i] = uint8_t(std::min<int32_t>(a.stats[i] + d, kGrowthCap));  // capped, then stored
    }
  }
  g.ref<Fighter>(f).object.small.boxLists = 255;
  rex::CallVirtual(g, f, Fighter::kSlotEndStanding);
  int32_t base;
  if (slot >= kLargeDisplaySlot) {
    CreateAttachedDisplayKind0(g, f);
    base = kLargeBaseFactor;
  } else {
    CreateAttachedDisplayKind2(g, f);
    base = kSmallBaseFactor;
  }
  Scene11& s = g.ref<Scene11>(scene);
  const uint32_t counter = s.opponentScaleCounter;
  // The base fills the high byte, the bonus is added below it: a small enemy after 95 spawns gets
  // 5 × 256 + 3 = 1283. The largest value, 20 × 256 + 256 = 5376, fits the 16 bits.
  g.ref<Fighter>(f).object.actor.decisionThreshold =
      int16_t(base * 256 + int32_t(std::min(counter / kSpawnsPerStep, kBonusCap)));
  if (counter < kCounterCap) s.opponentScaleCounter = counter + 1;
  if (g.ref<Fighter>(f).object.body.kind == kLauncherKind) CreateLauncherObject07(g, f);
}

}  // namespace qf
