// Owners for the collision passes: bare fighter blocks on one scripted class table (their current
// action per owner, the hit and pushed slots recorded, the feedback slot recorded with its two
// floats), boxes appended straight to the five lists, and the effect and attack creators faked
// at their addresses with what they were handed.
#pragma once

#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/lists/list_node.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_records.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class CollisionTest : public SlotFighterTest {
 protected:
  struct Feedback {
    GuestAddr owner;
    float sx, sy;
    int32_t count;
    bool operator==(const Feedback&) const = default;
  };
  struct Made {
    GuestAddr creator;
    int32_t x, y, z;  // the point, or the block's position
    int32_t extent;   // or the block's number
    uint32_t facing;  // or the block's flag
    bool operator==(const Made&) const = default;
  };

  CollisionTest()
      : SlotFighterTest(
            {GameObject::kSlotCurrentAction, GameObject::kSlotOnHit, GameObject::kSlotOnPushed}) {
    image().U32(kWordTableB, 256);  // damage rate 1.0
    ObjectRegistry::Init(g(), 2);   // the effects the passes make register there
    AnswerWith(GameObject::kSlotCurrentAction,
               [this](GuestAddr f) { return uint32_t(action_[f]); });
    GuestAddr feedback = NextFakeAddress();
    Fake(feedback, [this](Guest g) {
      feedback_.push_back(
          {g.ctx.r3.u32, float(g.ctx.f[1].f64), float(g.ctx.f[2].f64), int32_t(g.ctx.r6.u32)});
    });
    g().set_u32(vtable_ + 4 * GameObject::kSlotHitFeedback, feedback);
  }

  // An owner of side `side` and hit slot `slot` that has hit nothing yet; kind code 0 means no
  // descriptor.
  GuestAddr NewOwner(uint8_t side, uint8_t slot, int16_t kind = 0, int32_t height = 0) {
    GuestAddr f = NewFighter(side);
    ActorRecord& a = Act(f);
    a.team = side;
    a.slotCopy = slot;
    a.hitMask = 0xFFFFFFFF;
    if (kind != 0 || height != 0) {
      GuestAddr d = Alloc(sizeof(FighterKindRecord));
      g().ref<FighterKindRecord>(d).kindCode = kind;
      g().ref<FighterKindRecord>(d).height = height;
      a.descriptor = d;
    }
    return f;
  }
  ActorRecord& Act(GuestAddr f) { return F(f).object.actor; }
  BodyRecord& Body(GuestAddr f) { return F(f).object.body; }
  void SetAction(GuestAddr f, int32_t action) { action_[f] = action; }
  void SetRuleOption(bool on) { State().profile.flags = on ? ProfileRecord::kCollidable : 0; }

  struct BoxAt {
    int16_t x, y, z;
    int16_t ex = 5, ey = 5, ez = 5;
  };
  // Appends a box of `owner` to `list` (1 .. 5) and answers the guest copy it was built in, for
  // the caller to fill further before appending (`fill`).
  template <class Record, class Fill>
  void AddBox(size_t list, GuestAddr owner, BoxAt at, Fill fill) {
    GuestAddr r = Alloc(sizeof(Record));
    auto& box = g().ref<BoxRecord>(r);
    box.owner = owner;
    box.x = at.x;
    box.y = at.y;
    box.z = at.z;
    box.extentX = at.ex;
    box.extentY = at.ey;
    box.extentZ = at.ez;
    fill(g().ref<Record>(r));
    AppendToBoxList(g(), list, r);
  }
  void AddHitBox(size_t list, GuestAddr owner, BoxAt at, int16_t power = 0, uint8_t pause = 0) {
    AddBox<HitBoxRecord>(list, owner, at, [&](HitBoxRecord& r) {
      r.power = power;
      r.pause = pause;
    });
  }

  // The creator at `address` answers `result` and records its point, extent and facing.
  void WatchPointCreator(GuestAddr address, GuestAddr result = 0) {
    Fake(address, [this, address, result](Guest g) {
      GuestAddr p = g.ctx.r3.u32;
      made_.push_back({address, int32_t(g.u32(p)), int32_t(g.u32(p + 4)), int32_t(g.u32(p + 8)),
                       int32_t(g.ctx.r4.u32), g.ctx.r6.u32});
      g.ctx.r3.u64 = result;
    });
  }
  // The creator at `address` answers `result` and records the block's position, number and flag.
  void WatchBlockCreator(GuestAddr address, GuestAddr result = 0) {
    Fake(address, [this, address, result](Guest g) {
      GuestAddr b = g.ctx.r3.u32;
      made_.push_back({address, int32_t(g.u32(b)), int32_t(g.u32(b + 4)), int32_t(g.u32(b + 8)),
                       int32_t(g.u32(b + 100)), g.u32(b + 104)});
      last_block_value_a_ = int32_t(g.u32(b + 36));
      last_block_value_b_ = int32_t(g.u32(b + 40));
      g.ctx.r3.u64 = result;
    });
  }

  // What the creators made: the faked creators' calls, then the effects of the built creators the
  // passes call directly, read off the objects registered since the last look, in the order they
  // were allocated: the guard effect's core (its point and twice its halved extent), the number
  // rows (the block's point and the number shown) and the hit mark (the point and its flag).
  std::vector<Made>& MadeNow() {
    std::vector<GuestAddr> fresh;
    GuestAddr head = g().u32(kAllObjectsHeadAddress);
    for (GuestAddr n = head ? g().u32(head) : 0; n && fresh.size() < 4096;
         n = g().ref<ListNode>(n).next) {
      GuestAddr o = g().ref<ListNode>(n).owner;
      if (seen_.insert(o).second) fresh.push_back(o);
    }
    std::sort(fresh.begin(), fresh.end());

    for (GuestAddr o : fresh) {
      const BodyRecord& b = g().ref<GameObject>(o).body;
      const uint32_t table = g().ref<GameObject>(o).base.vtable;
      Made m{0, b.position[0], b.position[1], b.position[2], 0, 0};
      if (table == EffectImpactCore::kVTable) {
        m.creator = CreateEffectImpactSetAddress;
        m.extent = b.scale * 2;
      } else if (table == number_rows::kNumberRows[0].table) {
        m.creator = CreateEffectC25Address;
        m.extent = g().ref<DisplayObject5>(o + sizeof(EffectObject)).value;
      } else if (table == number_rows::kNumberRows[1].table) {
        m.creator = CreateEffectC26Address;
        m.extent = g().ref<DisplayObject6>(o + sizeof(EffectObject)).value;
        last_block_value_a_ = g().ref<EffectC26>(o).offset[0];
        last_block_value_b_ = g().ref<EffectC26>(o).offset[1];
      } else if (table == ClassRowTable(27)) {
        m.creator = CreateEffectC27Address;
        m.facing = g().u8(o + effect_c::kHitMarkPlain) ? 0 : 1;
        last_block_value_a_ = g().ref<EffectC27>(o).offset[0];
        last_block_value_b_ = g().ref<EffectC27>(o).offset[1];
      } else {
        continue;
      }
      made_.push_back(m);
    }
    return made_;
  }
  void ClearMade() {
    MadeNow();
    made_.clear();
  }
  static GuestAddr ClassRowTable(uint8_t number) {
    return effect_c::kClasses[effect_c::RowOf(number)].table;
  }

  std::map<GuestAddr, int32_t> action_;
  std::vector<Feedback> feedback_;
  std::vector<Made> made_;
  std::set<GuestAddr> seen_;
  int32_t last_block_value_a_ = 0;
  int32_t last_block_value_b_ = 0;
};

}  // namespace qf::test
