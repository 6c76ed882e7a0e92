#include "quillfang_pch.h"

#include "world/objects/game_object.h"

#include "world/fighters/fighter_controller.h"
#include "rex/ppc/guest_ptr.h"
#include "world/lists/list_node.h"
#include "world/objects/object_registry.h"

namespace qf {
namespace {

constexpr GuestAddr kActorOffset = offsetof(GameObject, actor);
constexpr GuestAddr kAllObjectsNode = offsetof(GameObject, all_objects_node);
constexpr GuestAddr kCategoryNode = offsetof(GameObject, category_node);
constexpr GuestAddr kControlLink = offsetof(GameObject, control_link);

// The dropping half of the control-link rule: a controller that the link still reaches is marked
// for the reaping pass; a link whose controller is gone is only released.
void DropControlLink(Guest g, GuestAddr object) {
  if (GuestAddr controller = HandleGet(g, object + kControlLink)) {
    g.ref<FighterController>(controller).dropped = 1;
  }
  HandleRelease(g, object + kControlLink, 0);
}

}  // namespace

void ActorRecord::Construct(Guest g, GuestAddr actor) {
  const auto handles = rex::GuestPtr<ActorRecord>(actor).field(&ActorRecord::handles);
  for (uint32_t i = 0; i < kHandles; ++i) HandleConstructEmpty(g, (handles + i).addr());
}

void ActorRecord::Destruct(Guest g, GuestAddr actor) {
  const auto handles = rex::GuestPtr<ActorRecord>(actor).field(&ActorRecord::handles);
  for (uint32_t i = kHandles; i-- > 0;) Handle::Destruct(g, (handles + i).addr());
}

GuestAddr GameObject::Construct(Guest g, GuestAddr object) {
  HandleTarget::Construct(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.base.vtable = kGameObjectVTable;
  ActorRecord::Construct(g, object + kActorOffset);
  o.all_objects_node = {};  // both nodes unlinked
  o.category_node = {};
  HandleConstructEmpty(g, object + kControlLink);

  o.all_objects_node.owner = object;
  // With no scene registry the word is 0, the node's own list word: the object joins no list.
  GuestAddr all_objects = g.u32(kAllObjectsHeadAddress);
  if (all_objects != o.all_objects_node.list) {
    ListNodeMoveToFront(g, object + kAllObjectsNode, all_objects);
  }

  o.category_node.owner = object;
  o.category = 0;
  o.finished = 0;
  o.freeze_exemption = 1;
  o.word368 = 0;
  HandleRelease(g, object + kControlLink, 0);
  o.word340 = 0;
  return object;
}

GuestAddr GameObject::Destruct(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  o.base.vtable = kGameObjectVTable;
  if (HandleGet(g, object + kControlLink)) DropControlLink(g, object);
  Handle::Destruct(g, object + kControlLink);
  OrderedListUnlink(g, object + kCategoryNode);
  PlainListUnlink(g, object + kAllObjectsNode);
  ActorRecord::Destruct(g, object + kActorOffset);
  HandleTarget::Destruct(g, object);
  return object;
}

void GameObject::InitRecord8(Guest g, GuestAddr body) {
  std::memset(g.host(body), 0, sizeof(BodyRecord));
  BodyRecord& b = g.ref<BodyRecord>(body);
  for (be<int32_t>* s : {&b.scale, &b.scale_x, &b.scale_y, &b.scale_factor_x, &b.scale_factor_y}) {
    *s = 256;
  }
}

void GameObject::InitRecord88(Guest g, GuestAddr actor) {
  const auto handles = rex::GuestPtr<ActorRecord>(actor).field(&ActorRecord::handles);
  for (uint32_t i = 0; i < ActorRecord::kResetHandles; ++i) HandleRelease(g, (handles + i).addr(), 0);
  ActorRecord& a = g.ref<ActorRecord>(actor);
  // Field by field: the gaps between the fields are not the record's to write.
  a.descriptor = 0;
  a.push_velocity_x = 0;
  a.push_velocity_x2 = 0;
  a.word176 = a.word184 = a.hit_mask = a.experience = 0;
  a.frame_counter = a.freeze_timer = a.event_cleared = 0;
  a.gauge_a = a.gauge_a_max = a.gauge_b = a.gauge_b_max = a.gauge_c = a.gauge_c_max = 0;
  a.carried_counter = a.attribute_codes = 0;
  // +218 .. +242 are contiguous bytes.
  std::memset(&a.slot, 0, offsetof(ActorRecord, neighbour_slot) - offsetof(ActorRecord, slot));
  a.juggle = 0;
  a.action_flags = 0;
  std::memset(a.bytes249, 0, sizeof a.bytes249);
  for (auto& h : a.action_windows) h = 0;
  a.repel_window = a.release_window = a.tracked_end_timer = 0;
  a.gauge_b_refill = 0;
  a.word272 = 0;
  a.status_hits = a.half278 = 0;
  a.combo_damage = a.combo_count = 0;
  a.half288 = 128;
  a.grabbable = 1;
  a.half292 = 0;
  a.gauge_floor_on = 0;
  a.gauge_floor = 0;
  a.score = 0;
  a.ko_score_paid = 0;
}

void GameObject::InitRecord308(Guest g, GuestAddr small) {
  // 13 bytes: the record's last byte of padding is not written.
  std::memset(g.host(small), 0, offsetof(SmallRecord, box_lists) + 1);
}

void GameObject::SetControlLink(Guest g, GuestAddr object, GuestAddr controller) {
  DropControlLink(g, object);
  HandleRelease(g, object + kControlLink, controller);
}

void GameObject::ClearControlLink(Guest g, GuestAddr object) {
  DropControlLink(g, object);
}

void GameObject::ClearByte233(Guest g, GuestAddr object) {
  g.ref<GameObject>(object).actor.byte233 = 0;
}

void EmptyOperationA(Guest) {}
void EmptyOperationB(Guest) {}

}  // namespace qf
