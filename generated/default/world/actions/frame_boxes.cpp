// A fighter's collision boxes of the current animation frame, published into box lists 1 .. 4
// once per frame from its kind's FrameBoxTable. Main thread only.
#include "quillfang_pch.h"

#include <cstring>

#include "core/records/game_state.h"
#include "core/shared/shared_bodies.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/collision/box_records.h"
#include "world/collision/frame_box_lists.h"
#include "world/fighter_services/box_builders.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_animation.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {
namespace {

// The animation whose frames stand in for an animation without frame data.
constexpr int32_t kFallbackAnimation = 16;
// Image data handed to the diagnostic hook when an animation has no frame data.
constexpr GuestAddr kMissingFramesFormat = 0x82011AEC;
constexpr GuestAddr kMissingFramesSource = 0x82011ACC;
// Per-action bits of +248 kept from frame to frame; the collision passes set the others anew.
constexpr uint8_t kKeptActionFlags = 0x0F;
// Enable bits of +320, list 1 .. 4.
constexpr uint8_t kListEnable[4] = {0x40, 0x20, 0x10, 0x08};
// Counts come from image data: a slot registers at most this many boxes of one list a frame.
constexpr uint32_t kMaxBoxesPerList = 10000;

// What every slot of one frame shares, read once for the frame (nothing a slot registers writes
// any of it): the owner's placement with its three scales, the enable bits of +320, whether the
// burst cooldown runs under the rule flag, and the frame's four timer flags.
struct FrameShared {
  BoxPlacement owner;
  uint8_t enable;
  bool burstCooldown;
  uint8_t flags[4];
};

// The frame array of `animation` in the kind's table, 0 when the table or the entry has none.
GuestAddr FramesOf(Guest g, const FrameBoxTable& table, int32_t animation) {
  if (!table.animations) return 0;
  return g.ref<AnimationEntry>(table.animations + sizeof(AnimationEntry) * uint32_t(animation))
      .frames;
}

[[gnu::noinline]] uint32_t LoggedBound(uint32_t count) {
  REX_LOG_ONCE(rex::WorldLog(), warn, "a frame slot names {} boxes of one list; {} registered",
               count, kMaxBoxesPerList);
  return kMaxBoxesPerList;
}
uint32_t BoundedCount(uint32_t count) {
  return count <= kMaxBoxesPerList ? count : LoggedBound(count);
}

// The boxes of list `List` of the slot's shape set, their count bounded.
template <size_t List, typename Record, typename Shared, typename Own>
void RegisterList(Guest g, const BoxShapeSet& set, const BoxPlacement& place, GuestAddr vtable,
                  Shared shared, Own own) {
  if (!set.lists[List - 1].elements) return;
  AppendFrameBoxList<List, Record>(g, set, BoundedCount(set.lists[List - 1].count), place, vtable,
                                   shared, own);
}

void RegisterSlot(Guest g, const FrameShared& shared, const BoxShapeSet& set,
                  const BoxPlacement& place) {
  // The four timer flags of the list-1 and list-2 boxes and the slot's attribute block (zeros
  // unless list 1 takes it).
  uint8_t flags[4];
  std::memcpy(flags, shared.flags, sizeof flags);
  uint8_t block[sizeof(HitAttributes)] = {};
  auto hit = [&](HitBoxRecord& r) { SetHitAttributes(r, block, flags); };
  auto geometry_only = [](auto&, const FrameBox&) {};

  uint8_t enable = shared.enable;
  bool listed1 = false;
  if ((enable & kListEnable[0]) && set.lists[0].count != 0) {
    if (set.attributes) std::memcpy(block, g.host(set.attributes), sizeof(HitAttributes));
    if (block[offsetof(HitAttributes, listOneEnable)] != 0) {
      listed1 = true;
      RegisterList<1, HitBoxRecord>(g, set, place, HitBoxRecord::kVTable, hit, geometry_only);
    }
  }
  if (shared.burstCooldown) {
    // The burst cooldown: no attack boxes, and list-2 boxes only beside list-1 boxes.
    enable &= listed1 ? 0xEF : 0xCF;
  }
  if (enable & kListEnable[1]) {
    if (!listed1) std::memset(flags, 0, 4);
    RegisterList<2, HitBoxRecord>(g, set, place, HitBoxRecord::kVTable, hit, geometry_only);
  }
  if (enable & kListEnable[2]) {
    RegisterList<3, HurtBoxRecord>(
        g, set, place, HurtBoxRecord::kVTable, [](HurtBoxRecord&) {},
        [](HurtBoxRecord& r, const FrameBox& e) { SetHurtKind(r, e); });
  }
  if (enable & kListEnable[3]) {
    RegisterList<4, BoxRecord>(
        g, set, place, BoxRecord::kVTable, [](BoxRecord&) {}, geometry_only);
  }
}

}  // namespace

void Fighter::RegisterFrameBoxes(Guest g, GuestAddr fighter) {
  Fighter& f = g.ref<Fighter>(fighter);
  const BodyRecord& body = f.object.body;
  int32_t z = uint16_t(uint32_t(body.position[2].get()) >> 16);

  int32_t animation = rex::CallVirtual<int32_t>(g, fighter, kSlotAnimationNumber);
  GuestAddr frames = 0;
  GuestAddr table_addr = f.animations;
  FrameBoxTable table{};
  if (table_addr) table = g.ref<FrameBoxTable>(table_addr);
  if (table_addr) {
    frames = FramesOf(g, table, animation);
    if (!frames) {
      int32_t again = rex::CallVirtual<int32_t>(g, fighter, kSlotAnimationNumber);
      GuestAddr kind = f.object.actor.descriptor;
      // The diagnostic hook (it does nothing) sees the format, the source, the kind's name and
      // the animation in r3 .. r6.
      g.ctx.r3.u64 = kMissingFramesFormat;
      g.ctx.r4.u64 = kMissingFramesSource;
      g.ctx.r5.u64 = kind ? uint32_t(g.ref<FighterKindRecord>(kind).name) : 0u;
      g.ctx.r6.u64 = uint64_t(int64_t(again));
      EmptyFunction(g);
      frames = FramesOf(g, table, kFallbackAnimation);
    }
  }
  f.object.actor.actionFlags &= kKeptActionFlags;
  // Without frame data, even for the fallback animation, the fighter has no boxes this frame.
  if (!frames) return;

  const GameState& gs = GameStateView(g);
  bool down_boxes = (gs.profile.flagWord & ProfileRecord::kOptionDownBoxes) != 0;
  if (!down_boxes && f.object.actor.gaugeA < 0 && f.down != 0) return;

  const auto& frame = g.ref<FighterFrameRecord>(frames + uint32_t(sizeof(FighterFrameRecord)) *
                                                             uint32_t(f.sprite.base.frame.get()));
  FrameShared shared{BoxPlacementOf(g, fighter, 0, 0, 0, 0),
                     f.object.small.boxLists,
                     GameRuleFlagActive(g) && f.countdown1865 > 0,
                     {}};
  const uint16_t word = frame.frameFlags;
  for (uint32_t b = 0; b < 4; ++b) shared.flags[b] = (word >> (5 + b)) & 1;
  // The slots' base point, from the fighter's position and scales read once: the box lists that
  // the slots write are guest memory too, so the compiler could not keep them across a slot.
  const uint8_t facing = body.facing;
  const int32_t x0 = uint16_t(uint32_t(body.position[0].get()) >> 16);
  const int32_t y0 = uint16_t(uint32_t(body.position[1].get()) >> 16);
  const uint32_t scale_x = uint32_t(body.scaleX.get()), scale_y = uint32_t(body.scaleY.get());
  for (uint32_t i = 0; i < FighterFrameRecord::kSlots; ++i) {
    if (!table.shapeSets) break;
    GuestAddr set = g.u32(table.shapeSets + 4 * (3 * uint32_t(frame.shapeSets[i]) + i));
    if (!set) continue;
    int16_t dx = frame.slotOffsets[i][0];
    int16_t dy = frame.slotOffsets[i][1];
    if (facing & 1) dx = int16_t(-dx);
    if (facing & 2) dy = int16_t(-dy);
    const uint8_t flip = uint8_t(facing ^ (frame.flagBytes[i] & FighterFrameRecord::kSlotFlipBits));
    const int32_t x = int16_t(x0 + (int32_t(scale_x * uint32_t(int32_t(dx))) >> 8));
    const int32_t y = int16_t(y0 + (int32_t(scale_y * uint32_t(int32_t(dy))) >> 8));
    RegisterSlot(g, shared, g.ref<BoxShapeSet>(set), BoxPlacementAt(shared.owner, x, y, z, flip));
  }
}

}  // namespace qf
