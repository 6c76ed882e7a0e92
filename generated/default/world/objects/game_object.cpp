/*
 * Builds, resets and tears down the part that world objects share, working on guest memory through
 * addresses. Construction empties the handles and joins the all-objects list but leaves the three
 * records unset, so a family must run the initialisers before relying on them. Destruction undoes
 * the links and handles. Replacing, clearing and destroying the control link share one drop step,
 * whose mark ObjectRegistry::ReapPass later acts on.
 */
#include "quillfang_pch.h"

#include "world/objects/game_object.h"

#include "core/lists/list_node.h"
#include "rex/ppc/guest_ptr.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/object_registry.h"

namespace qf {
namespace {

constexpr GuestAddr kActorOffset = offsetof(GameObject, actor);
constexpr GuestAddr kAllObjectsNode = offsetof(GameObject, allObjectsNode);
constexpr GuestAddr kCategoryNode = offsetof(GameObject, categoryNode);
constexpr GuestAddr kControlLink = offsetof(GameObject, controlLink);

// The dropping half of the control-link rule: a controller that the link still reaches is marked
// for the reaping pass; a link whose controller is gone is only released.
void DropControlLink(Guest g, GuestAddr object) {
  if (GuestAddr controller = HandleGet(g, object + kControlLink)) {
    // Only a mark: the controller stays alive until ReapPass finds the byte set and calls its
    // deleting destructor. It must be set before the release below, after which the link no longer
    // leads to the controller.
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
  // The test reads i before the decrement, so the body sees 9 down to 0 and the unsigned counter
  // never indexes past the array.
  for (uint32_t i = kHandles; i-- > 0;) Handle::Destruct(g, (handles + i).addr());
}

GuestAddr GameObject::Construct(Guest g, GuestAddr object) {
  HandleTarget::Construct(g, object);
  GameObject& o = g.ref<GameObject>(object);
  o.base.vtable = GameObject::kVTable;
  ActorRecord::Construct(g, object + kActorOffset);
  o.allObjectsNode = {};  // both nodes unlinked
  o.categoryNode = {};
  HandleConstructEmpty(g, object + kControlLink);

  o.allObjectsNode.owner = object;
  // With no scene registry the word is 0, the node's own list word: the object joins no list.
  GuestAddr all_objects = g.u32(kAllObjectsHeadAddress);
  if (all_objects != o.allObjectsNode.list) {
    ListNodeMoveToFront(g, object + kAllObjectsNode, all_objects);
  }

  // Only the owner is set here; the node joins a category list in ObjectRegistry::Register.
  // ReapPass ends a category's walk at a node whose owner is 0.
  o.categoryNode.owner = object;
  o.category = 0;
  o.finished = 0;
  o.freezeExemption = 1;
  o.word368 = 0;
  HandleRelease(g, object + kControlLink, 0);
  o.word340 = 0;
  return object;
}

GuestAddr GameObject::Destruct(Guest g, GuestAddr object) {
  GameObject& o = g.ref<GameObject>(object);
  // Puts the root table back, so a virtual call from here on cannot reach a family whose own part
  // is already torn down.
  o.base.vtable = GameObject::kVTable;
  if (HandleGet(g, object + kControlLink)) DropControlLink(g, object);
  Handle::Destruct(g, object + kControlLink);
  // A category head has a first and a last word, the all-objects head only a first, so the two
  // unlink calls are not interchangeable.
  OrderedListUnlink(g, object + kCategoryNode);
  PlainListUnlink(g, object + kAllObjectsNode);
  ActorRecord::Destruct(g, object + kActorOffset);
  HandleTarget::Destruct(g, object);
  return object;
}

void GameObject::InitRecord8(Guest g, GuestAddr body) {
  std::memset(g.host(body), 0, sizeof(BodyRecord));
  BodyRecord& b = g.ref<BodyRecord>(body);
  // Must follow the memset, which would zero these again.
  for (be<int32_t>* s : {&b.scale, &b.scaleX, &b.scaleY, &b.scaleFactorX, &b.scaleFactorY}) {
    *s = 256;
  }
}

void GameObject::InitRecord88(Guest g, GuestAddr actor) {
  const auto handles = rex::GuestPtr<ActorRecord>(actor).field(&ActorRecord::handles);
  // Releases rather than constructs, because on a live object these handles may still hold
  // targets; ActorRecord::Construct must have run before.
  for (uint32_t i = 0; i < ActorRecord::kResetHandles; ++i)
    HandleRelease(g, (handles + i).addr(), 0);
  ActorRecord& a = g.ref<ActorRecord>(actor);
  // Field by field: the gaps between the fields are not the record's to write.
  a.descriptor = 0;
  a.pushVelocityX = 0;
  a.pushVelocityX2 = 0;
  a.word176 = a.word184 = a.hitMask = a.experience = 0;
  a.frameCounter = a.freezeTimer = a.eventCleared = 0;
  a.gaugeA = a.gaugeAMax = a.gaugeB = a.gaugeBMax = a.gaugeC = a.gaugeCMax = 0;
  a.carriedCounter = a.attributeCodes = 0;
  // +218 .. +242 are contiguous bytes.
  std::memset(&a.slot, 0, offsetof(ActorRecord, neighbourSlot) - offsetof(ActorRecord, slot));
  // The memset above covers 25 bytes (243 - 218) and spares neighbourSlot. It leaves team, teamB
  // and playerIndex at 0, not at 255 for none.
  a.juggle = 0;
  a.actionFlags = 0;
  // Stops at +252, so arenaMark at +253 survives a reset.
  std::memset(a.bytes249, 0, sizeof a.bytes249);
  for (auto& h : a.actionWindows) h = 0;
  a.repelWindow = a.releaseWindow = a.trackedEndTimer = 0;
  a.gaugeBRefill = 0;
  a.knockbackVelocity = 0;
  a.statusHits = a.juggleCount = 0;
  a.comboDamage = a.comboCount = 0;
  a.decisionThreshold = 128;
  a.grabbable = 1;
  a.trackedAction = 0;
  a.gaugeFloorOn = 0;
  a.gaugeFloor = 0;
  a.score = 0;
  a.koScorePaid = 0;
}

void GameObject::InitRecord308(Guest g, GuestAddr small) {
  // 13 bytes: the record's last byte of padding is not written.
  std::memset(g.host(small), 0, offsetof(SmallRecord, boxLists) + 1);
}

void GameObject::SetControlLink(Guest g, GuestAddr object, GuestAddr controller) {
  DropControlLink(g, object);
  // With a non-zero last argument this call links the new controller.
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
