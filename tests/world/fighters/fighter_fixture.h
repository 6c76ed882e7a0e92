// The fixture of the fighter tests: the world fixture's registry, a fighter class table whose
// slots record their calls (slot 0 tears the fighter down as a kind's deleting destructor does),
// constructors that the tests plant at the kinds' addresses, and the float constants set apart
// from each other so that a copied word shows where it came from.
#pragma once

#include <vector>

#include "core/records/game_state.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/support/world_fixture.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/fighters/fighter_factory.h"

namespace qf::test {

class FighterTest : public WorldTest {
 protected:
  static constexpr uint32_t kSlots = 256;
  static constexpr uint32_t kOtherSlot = ~0u;
  static constexpr float kImageOne = 1.25f;
  static constexpr float kImageZero = -0.5f;

  struct Built {
    GuestAddr constructor;
    uint32_t bytes;
    bool operator==(const Built&) const = default;
  };

  FighterTest() {
    image().F32(addr::kCoordHigh, kImageOne);
    image().F32(addr::kCoordLow, kImageZero);
    // The slots the tests look at get a fake each; the rest share one (the fixture has a bounded
    // number of fakes).
    fighter_vtable_ = Alloc(4 * kSlots);
    GuestAddr other = NextFakeAddress();
    Fake(other, [this](Guest g) { FighterSlot(g, kOtherSlot); });
    for (uint32_t slot = 0; slot < kSlots; ++slot) g().set_u32(fighter_vtable_ + 4 * slot, other);
    for (uint32_t slot :
         {Fighter::kSlotDeletingDestructor, GameObject::kSlotSecondStep, GameObject::kSlotUpdate,
          GameObject::kSlotDraw, Fighter::kSlotSpawned, Fighter::kSlotBeforeThink}) {
      GuestAddr fake = NextFakeAddress();
      Fake(fake, [this, slot](Guest g) { FighterSlot(g, slot); });
      g().set_u32(fighter_vtable_ + 4 * slot, fake);
    }
  }

  // A fighter as a kind's constructor builds one: the base, then the kind's table.
  GuestAddr NewFighter() {
    GuestAddr f = crt::OperatorNew(g(), sizeof(Fighter));
    EXPECT_NE(f, 0u);
    Fighter::Construct(g(), f);
    g().set_u32(f, fighter_vtable_);
    return f;
  }

  // Answers `constructor` with a fake that records the block's size and, while `build_` holds,
  // builds a fighter (or, for controllers, a base controller) in it; otherwise it answers 0, as a
  // kind not built yet does.
  void PlantFighterConstructor(GuestAddr constructor) {
    PlantConstructor(constructor, [this](Guest g, GuestAddr block) {
      Fighter::Construct(g, block);
      g.set_u32(block, fighter_vtable_);
      if (after_construct_) after_construct_(block);
    });
  }
  void PlantControllerConstructor(GuestAddr constructor) {
    PlantConstructor(constructor,
                     [](Guest g, GuestAddr block) { FighterController::Construct(g, block); });
  }

  Fighter& F(GuestAddr f) { return g().ref<Fighter>(f); }
  FighterController& C(GuestAddr c) { return g().ref<FighterController>(c); }
  GameState& State() { return GameStateView(g()); }
  GuestAddr SlotFighter(uint32_t slot) { return qf::SlotFighter(g(), slot); }
  GuestAddr Link(GuestAddr f) { return HandleGet(g(), rex::AddrOf(f, &GameObject::controlLink)); }
  // The fighters whose slot `slot` ran, in order.
  std::vector<GuestAddr> SlotCalls(uint32_t slot) const {
    std::vector<GuestAddr> out;
    for (const auto& [s, f] : slot_calls_) {
      if (s == slot) out.push_back(f);
    }
    return out;
  }

  GuestAddr fighter_vtable_ = 0;
  bool build_ = true;
  std::function<void(GuestAddr)> after_construct_;
  std::vector<Built> built_;
  std::vector<std::pair<uint32_t, GuestAddr>> slot_calls_;

 private:
  void PlantConstructor(GuestAddr constructor, std::function<void(Guest, GuestAddr)> build) {
    Fake(constructor, [this, constructor, build](Guest g) {
      GuestAddr block = g.ctx.r3.u32;
      built_.push_back({constructor, heap().BlockSize(block)});
      if (build_) build(g, block);
      g.ctx.r3.u64 = build_ ? block : 0;
    });
  }
  void FighterSlot(Guest g, uint32_t slot) {
    GuestAddr f = g.ctx.r3.u32;
    uint32_t flags = g.ctx.r4.u32;
    slot_calls_.push_back({slot, f});
    if (slot == Fighter::kSlotDeletingDestructor) {
      Fighter::Destruct(g, f);
      if (flags & 1) crt::OperatorDelete(g, f);
      g.ctx.r3.u64 = f;
    }
  }
};

}  // namespace qf::test
