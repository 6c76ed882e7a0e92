// The fixture of the world-object tests: the game's function table, a registry with two
// categories, and a fake object family and controller class whose virtual slots record their
// calls in order and run per-object hooks. The family's deleting destructor ends in
// GameObject::Destruct and frees the object, as every family's does; the controller's unlinks its
// node and frees it.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "core/lists/list_node.h"
#include "platform/crt/crt.h"
#include "tests/core/support/core_fixture.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf::test {

class WorldTest : public CoreTest {
 protected:
  struct Visit {
    uint32_t slot;
    GuestAddr object;
    bool operator==(const Visit&) const = default;
  };
  using Hooks = std::map<GuestAddr, std::function<void()>>;

  WorldTest() {
    family_vtable_ = Alloc(5 * 4);
    controller_vtable_ = Alloc(4);
    uint32_t slots[5] = {};
    for (uint32_t slot : {GameObject::kSlotDeletingDestructor, GameObject::kSlotSecondStep,
                          GameObject::kSlotUpdate, GameObject::kSlotDraw}) {
      slots[slot] = NextFakeAddress();
      Fake(slots[slot], [this, slot](Guest g) { FamilySlot(g, slot); });
      g().set_u32(family_vtable_ + 4 * slot, slots[slot]);
    }
    uint32_t controller_dtor = NextFakeAddress();
    Fake(controller_dtor, [this](Guest g) { ControllerDestructor(g); });
    g().set_u32(controller_vtable_, controller_dtor);
    ObjectRegistry::Init(g(), 2);
  }

  // A family object built as the five family constructors build theirs, registered in
  // `category` with `mode` (next to `reference` for modes 3 and 4).
  GuestAddr NewObject(uint32_t category = 0, uint32_t mode = RegistrationRecord::kModeLast,
                      GuestAddr reference = 0) {
    GuestAddr o = crt::OperatorNew(g(), sizeof(GameObject));
    EXPECT_NE(o, 0u);
    GameObject::Construct(g(), o);
    g().set_u32(o, family_vtable_);
    GameObject::InitRecord308(g(), o + 308);
    GameObject::InitRecord8(g(), o + 8);
    GameObject::InitRecord88(g(), o + 88);
    Register(o, category, mode, reference);
    return o;
  }
  void Register(GuestAddr o, uint32_t category, uint32_t mode, GuestAddr reference = 0) {
    rex::GuestStackFrame frame(g(), sizeof(RegistrationRecord));
    auto& r = g().ref<RegistrationRecord>(frame.addr());
    r.category = category;
    r.mode = mode;
    r.reference = reference;
    ObjectRegistry::Register(g(), o, frame.addr());
  }
  // A controller as the controller base class builds one: a handle target on the registry's
  // controller list.
  GuestAddr NewController() {
    GuestAddr c = crt::OperatorNew(g(), 80);
    EXPECT_NE(c, 0u);
    HandleTarget::Construct(g(), c);
    g().set_u32(c, controller_vtable_);
    auto& node = g().ref<ListNode>(rex::AddrOf(c, &FighterController::node));
    node.list = 0;
    node.owner = c;
    g().ref<FighterController>(c).dropped = 0;
    if (GuestAddr head = GetObjectRegistryHeadWord(g())) {
      ListNodeMoveToFront(g(), rex::AddrOf(c, &FighterController::node), head);
    }
    return c;
  }
  GameObject& Obj(GuestAddr o) { return g().ref<GameObject>(o); }

  // The registry's part of one world step.
  void WorldStep() {
    ObjectRegistry::UpdatePass(g());
    ObjectRegistry::PassB(g());
    ObjectRegistry::ReapPass(g());
  }

  // The objects whose slot `slot` ran, in order.
  std::vector<GuestAddr> Visited(uint32_t slot) const {
    std::vector<GuestAddr> out;
    for (const Visit& v : visits_) {
      if (v.slot == slot) out.push_back(v.object);
    }
    return out;
  }
  // The members of the plain list at `head` (its head word's address), checking the back links.
  std::vector<GuestAddr> PlainMembers(GuestAddr head) {
    std::vector<GuestAddr> out;
    GuestAddr prev = 0;
    for (GuestAddr n = head ? g().u32(head) : 0; n && out.size() < 64;
         n = g().ref<ListNode>(n).next) {
      EXPECT_EQ(g().ref<ListNode>(n).prev, prev);
      EXPECT_EQ(g().ref<ListNode>(n).list, head);
      out.push_back(g().ref<ListNode>(n).owner);
      prev = n;
    }
    return out;
  }
  std::vector<GuestAddr> AllObjects() { return PlainMembers(g().u32(kAllObjectsHeadAddress)); }
  std::vector<GuestAddr> Controllers() { return PlainMembers(g().u32(kControllerHeadAddress)); }
  // The owners of category `c`, checking the back links and the head's last word.
  std::vector<GuestAddr> Category(uint32_t c) {
    std::vector<GuestAddr> out;
    GuestAddr head = g().u32(kCategoryArrayAddress) + 8 * c;
    GuestAddr prev = 0;
    for (GuestAddr n = g().u32(head); n && out.size() < 64; n = g().ref<ListNode>(n).next) {
      EXPECT_EQ(g().ref<ListNode>(n).prev, prev);
      EXPECT_EQ(g().ref<ListNode>(n).list, head);
      out.push_back(g().ref<ListNode>(n).owner);
      prev = n;
    }
    EXPECT_EQ(g().ref<OrderedListHead>(head).last, prev);
    return out;
  }

  std::vector<Visit> visits_;
  Hooks on_destroy_, on_second_, on_update_, on_draw_;
  GuestAddr family_vtable_ = 0, controller_vtable_ = 0;

 private:
  void FamilySlot(Guest g, uint32_t slot) {
    GuestAddr o = g.ctx.r3.u32;
    uint32_t flags = g.ctx.r4.u32;
    visits_.push_back({slot, o});
    Hooks* hooks[5] = {&on_destroy_, &on_second_, &on_update_, nullptr, &on_draw_};
    if (auto it = hooks[slot]->find(o); it != hooks[slot]->end()) it->second();
    if (slot == GameObject::kSlotDeletingDestructor) {
      GameObject::Destruct(g, o);
      if (flags & 1) crt::OperatorDelete(g, o);
      g.ctx.r3.u64 = o;
    }
  }
  void ControllerDestructor(Guest g) {
    GuestAddr c = g.ctx.r3.u32;
    uint32_t flags = g.ctx.r4.u32;
    visits_.push_back({GameObject::kSlotDeletingDestructor, c});
    PlainListUnlink(g, rex::AddrOf(c, &FighterController::node));
    HandleTarget::Destruct(g, c);
    if (flags & 1) crt::OperatorDelete(g, c);
    g.ctx.r3.u64 = c;
  }
};

}  // namespace qf::test
