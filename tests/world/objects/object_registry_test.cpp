/*
 * Runs the object registry through steps and scene ends, then compares the order in which objects
 * were visited and the lists that remain. The fixture notes a (slot, object) pair for a virtual
 * call on an object, and Visited filters those notes by slot. A world step runs the update pass,
 * the second pass and the reap, objects before controllers; drawing is called separately. Category
 * lists steer the passes and the reap, while the all-objects list decides what scene end destroys,
 * so an object can be in one and not the other. The lists, cooldown table, freeze byte and display
 * flags live in shared guest memory, which is why tests that loop over cases restore them between
 * rounds.
 */
#include "world/objects/object_registry.h"

#include <optional>

#include "core/drawing/graphics_init.h"
#include "core/main_loop/display_flags.h"
#include "core/random/random_generator.h"
#include "platform/xapi/system_time.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/support/world_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {
namespace {

using Objects = std::vector<GuestAddr>;
using R = RegistrationRecord;

class ObjectRegistryTest : public WorldTest {
 protected:
  // One test pins the clock to get an exact seed. Releasing it in the destructor covers a test
  // that stops early as well, so a pinned time doesn't reach the next test.
  ~ObjectRegistryTest() override { xapi::SetFixedSystemTime(std::nullopt); }

  uint8_t RequestByte() { return g().ref<GraphicsStateBlock>(GetGraphicsState(g())).zoomOverlay; }
  void SetRequestByte(uint8_t v) {
    g().ref<GraphicsStateBlock>(GetGraphicsState(g())).zoomOverlay = v;
  }
  // The table is read as signed bytes, because the tick judges them that way: a stored 200 reads
  // as -56 here.
  int8_t Cooldown(uint32_t id) { return int8_t(g().u8(kSoundCooldownTable + id)); }
  void Finish(GuestAddr o) { Obj(o).finished = 1; }
  bool Freed(GuestAddr block) { return heap().BlockSize(block) == 0; }
  // Nothing is ever read or written around guest address 0.
  void ExpectLowMemoryUntouched() {
    for (GuestAddr a = 0; a < 64; a += 4) EXPECT_EQ(g().u32(a), 0u) << a;
  }
};

// Category index outranks creation order: h is created first but visited after the whole of
// category 0. A registration relative to another object ignores the category it was passed, so
// after_h asks for 0 and lands in 1, while after_a asks for 1 and lands in 0.
TEST_F(ObjectRegistryTest, PassesWalkCategoriesInIndexOrderAndEachListAsRegistered) {
  GuestAddr h = NewObject(1);
  GuestAddr a = NewObject(0), b = NewObject(0);
  GuestAddr first = NewObject(0, R::kModeFirst);
  GuestAddr before_b = NewObject(0, R::kModeBefore, b);
  GuestAddr after_h = NewObject(0, R::kModeAfter, h);  // takes the reference's category
  GuestAddr after_a = NewObject(1, R::kModeAfter, a);
  EXPECT_EQ(Obj(after_h).category, 1u);
  EXPECT_EQ(Obj(after_a).category, 0u);
  EXPECT_EQ(Category(0), (Objects{first, a, after_a, before_b, b}));
  EXPECT_EQ(Category(1), (Objects{h, after_h}));

  Objects order{first, a, after_a, before_b, b, h, after_h};
  // Called by guest address, so the table that maps addresses to these passes is exercised along
  // with the passes themselves.
  rex::CallGuest(g(), ObjectRegistry::UpdatePassAddress);
  rex::CallGuest(g(), ObjectRegistry::PassBAddress);
  rex::CallGuest(g(), ObjectRegistry::DrawPassAddress);
  EXPECT_EQ(Visited(GameObject::kSlotUpdate), order);
  EXPECT_EQ(Visited(GameObject::kSlotSecondStep), order);
  EXPECT_EQ(Visited(GameObject::kSlotDraw), order);
  EXPECT_EQ(visits_.front().slot, GameObject::kSlotUpdate);
  EXPECT_EQ(visits_.back().slot, GameObject::kSlotDraw);

  // Registering a registered object moves it.
  Register(a, 1, R::kModeLast);
  EXPECT_EQ(Category(0), (Objects{first, after_a, before_b, b}));
  EXPECT_EQ(Category(1), (Objects{h, after_h, a}));
  EXPECT_EQ(Obj(a).category, 1u);
}

// Finishing only sets a flag. b still gets its slot 1 call after all three updates, and slot 0
// comes last, so the expected visits are slot 2 for a, b, c, then slot 1 for a, b, c, then slot 0
// for b.
TEST_F(ObjectRegistryTest, AnObjectFinishedInItsUpdateGetsSlot1AndIsReapedThatStep) {
  GuestAddr a = NewObject(), b = NewObject(), c = NewObject();
  on_update_[b] = [&] { Finish(b); };
  WorldStep();
  EXPECT_EQ(visits_, (std::vector<Visit>{{2, a}, {2, b}, {2, c}, {1, a}, {1, b}, {1, c}, {0, b}}));
  EXPECT_TRUE(Freed(b));
  EXPECT_EQ(Category(0), (Objects{a, c}));
  // New objects go to the front of the all-objects list but to the end of their category, hence c
  // before a here and a before c above.
  EXPECT_EQ(AllObjects(), (Objects{c, a}));
  visits_.clear();
  WorldStep();
  EXPECT_EQ(Visited(GameObject::kSlotUpdate), (Objects{a, c}));
  EXPECT_EQ(Visited(GameObject::kSlotDeletingDestructor), Objects{});
}

// Destructors change the list under the walk. Destroying b also destroys c, the node that a walk
// would have saved as its next, and c must then be neither visited again nor read. Destroying d
// removes a, which was never finished and lies behind the walk. The walk must still reach h2 in
// category 1, and e and h1 must survive.
TEST_F(ObjectRegistryTest, TheReapWalkGoesOnWhateverADestructorTakesOut) {
  GuestAddr a = NewObject(), b = NewObject(), c = NewObject(), d = NewObject(), e = NewObject();
  GuestAddr h1 = NewObject(1), h2 = NewObject(1);
  for (GuestAddr o : {b, c, d, h2}) Finish(o);
  on_destroy_[b] = [&] { rex::CallVirtual(g(), c, 0, 1u); };  // the next one
  on_destroy_[d] = [&] { rex::CallVirtual(g(), a, 0, 1u); };  // one already passed
  ObjectRegistry::ReapPass(g());
  EXPECT_EQ(Visited(GameObject::kSlotDeletingDestructor), (Objects{b, c, d, a, h2}));
  EXPECT_FALSE(logs().Contains("not built")) << "no slot of a destroyed object was called";
  EXPECT_EQ(Category(0), (Objects{e}));
  EXPECT_EQ(Category(1), (Objects{h1}));
  EXPECT_EQ(AllObjects(), (Objects{h1, e}));
}

TEST_F(ObjectRegistryTest, AnObjectRegisteredDuringAPassAheadOfTheWalkIsVisitedInIt) {
  GuestAddr a = NewObject(), b = NewObject();
  GuestAddr at_end = 0, in_next = 0, behind = 0;
  // The next node has to be read after the update returns: fetched earlier, it would be null for b
  // and at_end would be missed. in_next is seen because category 1 has not begun, while behind
  // sits in front of the walk's position and waits for the next pass.
  on_update_[b] = [&] {  // the last of its category: the walk has no next node yet
    at_end = NewObject(0);
    in_next = NewObject(1);
    behind = NewObject(0, R::kModeFirst);
  };
  ObjectRegistry::UpdatePass(g());
  EXPECT_EQ(Visited(GameObject::kSlotUpdate), (Objects{a, b, at_end, in_next}));
  EXPECT_EQ(Category(0), (Objects{behind, a, b, at_end}));
}

// Flag 1 and flag 8 each stop the whole step, including the reap, the cooldowns and the registry
// word. Nothing is lost by it: a and c stay marked, and the first step after the flags clear frees
// both and takes the counts from 4 to 3 and from 3 to 2.
TEST_F(ObjectRegistryTest, TheDisplayFreezeStopsAllButTheDrawPass) {
  for (uint16_t flags : {uint16_t(1), uint16_t(8)}) {
    SCOPED_TRACE(flags);
    visits_.clear();
    GuestAddr a = NewObject();
    Finish(a);
    GuestAddr c = NewController();
    g().ref<FighterController>(c).dropped = 1;
    g().set_u8(kSoundCooldownTable, 4);
    SetObjectRegistryWord(g(), 3);
    SetRequestByte(1);
    g().set_u16(kDisplayFlagsWord, flags);

    WorldStep();
    EXPECT_EQ(visits_, std::vector<Visit>{});
    EXPECT_EQ(Cooldown(0), 4);
    EXPECT_EQ(GetObjectRegistryWord(g()), 3);
    // Drawing goes on during the freeze, even for an object already marked finished, and still
    // clears the request byte.
    ObjectRegistry::DrawPass(g());
    EXPECT_EQ(Visited(GameObject::kSlotDraw), Objects{a});
    EXPECT_EQ(RequestByte(), 0);

    g().set_u16(kDisplayFlagsWord, 0);
    WorldStep();
    EXPECT_TRUE(Freed(a));
    EXPECT_TRUE(Freed(c));
    EXPECT_EQ(Cooldown(0), 3);
    EXPECT_EQ(GetObjectRegistryWord(g()), 2);
  }
}

TEST_F(ObjectRegistryTest, TheFreezeByteHoldsBackSlot1OfObjectsNotClearedForIt) {
  GuestAddr held = NewObject(), moving = NewObject(1);
  // 0 is the value that lets slot 1 through while the freeze byte is set. The other object keeps
  // the value it was created with and is skipped, though it is still updated and drawn.
  Obj(moving).freezeExemption = 0;
  g().set_u8(kRegistryFreezeByte, 1);
  WorldStep();
  ObjectRegistry::DrawPass(g());
  EXPECT_EQ(Visited(GameObject::kSlotSecondStep), Objects{moving});
  EXPECT_EQ(Visited(GameObject::kSlotUpdate), (Objects{held, moving}));
  EXPECT_EQ(Visited(GameObject::kSlotDraw), (Objects{held, moving}));
  g().set_u8(kRegistryFreezeByte, 0);
  visits_.clear();
  ObjectRegistry::PassB(g());
  EXPECT_EQ(Visited(GameObject::kSlotSecondStep), (Objects{held, moving}));
}

TEST_F(ObjectRegistryTest, AnObjectOutOfTheCategoriesIsStillDestroyedAtSceneEnd) {
  uint32_t blocks_before = heap().live_blocks();  // the three heads among them
  // Mode 0 for b, and mode 5 for a below, leave the object in no category. Since the reap walks
  // categories, marking these two finished has no effect until scene end, which finds them through
  // the all-objects list.
  GuestAddr a = NewObject(1), b = NewObject(0, 0), c = NewObject(0);
  Register(a, 0, 5);  // out of its category; the category word stays
  EXPECT_EQ(Obj(a).category, 1u);
  EXPECT_EQ(Obj(a).categoryNode.list, 0u);
  Finish(a);
  Finish(b);
  WorldStep();
  ObjectRegistry::DrawPass(g());
  EXPECT_EQ(Visited(GameObject::kSlotUpdate), Objects{c});
  EXPECT_EQ(Visited(GameObject::kSlotDraw), Objects{c});
  EXPECT_FALSE(Freed(a));

  GuestAddr ctl = NewController();
  rex::CallGuest(g(), ObjectRegistry::ShutdownAddress);
  // Objects go newest first, then the controllers. Controllers come second because an object's
  // destructor may still write the dropped mark into the controller it is linked to.
  EXPECT_EQ(Visited(GameObject::kSlotDeletingDestructor), (Objects{c, b, a, ctl}));
  for (GuestAddr o : {a, b, c, ctl}) EXPECT_TRUE(Freed(o));
  for (GuestAddr w : {kAllObjectsHeadAddress, kCategoryArrayAddress, kControllerHeadAddress}) {
    EXPECT_EQ(g().u32(w), 0u);
  }
  // The count survives shutdown while the array address is zero, so a walk must test the array and
  // not rely on the count alone.
  EXPECT_EQ(g().s32(kRegistryCategoryCount), 2);
  EXPECT_EQ(heap().live_blocks(), blocks_before - 3) << "every object, controller and head freed";
}

TEST_F(ObjectRegistryTest, ControllersTheirObjectsDroppedAreReapedAndTheirHandlesReadNull) {
  GuestAddr o = NewObject(), p = NewObject();
  GuestAddr c1 = NewController(), c2 = NewController(), c3 = NewController();
  GameObject::SetControlLink(g(), o, c1);
  GameObject::SetControlLink(g(), p, c3);
  GuestAddr watcher = Alloc(8);
  HandleInit(g(), watcher);
  HandleRelease(g(), watcher, c1);

  // Replacing c1 only marks it; it stays listed until the next reap. c3 gets its mark later still,
  // from p's destructor inside that reap, and goes in the same step because controllers are reaped
  // after objects.
  GameObject::SetControlLink(g(), o, c2);  // c1 replaced
  Finish(p);                               // p's destructor drops c3
  EXPECT_EQ(Controllers(), (Objects{c3, c2, c1}));
  WorldStep();
  EXPECT_EQ(Visited(GameObject::kSlotDeletingDestructor), (Objects{p, c3, c1}));
  EXPECT_EQ(HandleGet(g(), watcher), 0u);
  EXPECT_EQ(Controllers(), Objects{c2});
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(o, &GameObject::controlLink)), c2);
}

TEST_F(ObjectRegistryTest, CooldownsTickOncePerSecondPass) {
  // A tick subtracts 1 in 8 bits and stores 0 if the signed result is negative. 200 becomes 199,
  // which is -57, so 0. 128 becomes 127, which is positive, so it stays and counts on to 124 after
  // four ticks. 129 becomes 128, which is -128, so 0.
  struct {
    uint32_t id;
    uint8_t count;
    int8_t after1, after4;
  } rows[] = {{0, 4, 3, 0},   {1202, 4, 3, 0}, {7, 200, 0, 0},  {8, 128, 127, 124},
              {9, 129, 0, 0}, {10, 0, 0, 0},   {11, 0xFF, 0, 0}};
  for (const auto& r : rows) g().set_u8(kSoundCooldownTable + r.id, r.count);
  g().set_u8(kRegistryFreezeByte, 1);  // the byte after the table
  // The word starts at 15 and the passes below number 1, 3 and 11, which brings it to exactly 0.
  // One more pass shows that it stops there, and the -3 at the end shows that a negative value
  // isn't touched.
  rex::CallGuest(g(), SetObjectRegistryWordAddress, 15);
  auto voice = [&] { return rex::CallGuest<int32_t>(g(), GetObjectRegistryWordAddress); };

  ObjectRegistry::PassB(g());
  for (const auto& r : rows) EXPECT_EQ(Cooldown(r.id), r.after1) << r.id;
  EXPECT_EQ(voice(), 14);
  for (int i = 0; i < 3; ++i) ObjectRegistry::PassB(g());
  for (const auto& r : rows) EXPECT_EQ(Cooldown(r.id), r.after4) << r.id;
  for (int i = 0; i < 11; ++i) ObjectRegistry::PassB(g());
  EXPECT_EQ(voice(), 0);
  ObjectRegistry::PassB(g());
  EXPECT_EQ(voice(), 0);
  rex::CallGuest(g(), ObjectRegistry::TickCooldownsAddress);  // TickCooldowns alone
  // The freeze byte lies directly after the table, so a tick that ran one entry too far would turn
  // this 1 into 0.
  EXPECT_EQ(g().u8(kRegistryFreezeByte), 1);
  SetObjectRegistryWord(g(), -3);
  ObjectRegistry::TickCooldowns(g());
  EXPECT_EQ(voice(), -3);
}

// Init writes new heads without walking or freeing the old lists. An object alive at that moment
// keeps its block but can't be reached from the new heads, so a scene has to be shut down before
// Init if its objects are to be destroyed.
TEST_F(ObjectRegistryTest, InitClearsTheBlockAndSeedsTheSecondaryGeneratorFromTheClock) {
  xapi::SetFixedSystemTime(
      xapi::TimeFieldsToTime({.year = 2009, .month = 3, .day = 15, .hour = 12}));
  GuestAddr a = NewObject();
  for (uint32_t id = 0; id < kSoundEffectIds; ++id) g().set_u8(kSoundCooldownTable + id, 9);
  g().set_u8(kRegistryFreezeByte, 1);
  SetObjectRegistryWord(g(), 15);
  g().set_u32(kSecondaryRandomGenerator + 8, 77);

  rex::CallGuest(g(), ObjectRegistry::InitAddress, 3);
  EXPECT_EQ(g().u32(kSecondaryRandomGenerator + 4), 174997650u);
  EXPECT_EQ(g().u32(kSecondaryRandomGenerator + 8), 0u);
  EXPECT_EQ(g().s32(kRegistryCategoryCount), 3);
  for (uint32_t id = 0; id < kSoundEffectIds; ++id) EXPECT_EQ(Cooldown(id), 0) << id;
  EXPECT_EQ(g().u8(kRegistryFreezeByte), 0);
  EXPECT_EQ(GetObjectRegistryWord(g()), 0);
  EXPECT_EQ(AllObjects(), Objects{}) << "a fresh head; the old objects are left alone";
  for (uint32_t c = 0; c < 3; ++c) EXPECT_EQ(Category(c), Objects{});
  GuestAddr controllers = g().u32(kControllerHeadAddress);
  EXPECT_NE(controllers, 0u);
  EXPECT_EQ(g().u32(controllers), 0u);
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), GetObjectRegistryHeadWordAddress), controllers);
  EXPECT_FALSE(Freed(a));
}

// The registry with one or more of its lists missing: before the first scene, after Shutdown,
// after a failed allocation in Init, or with no categories at all.
TEST_F(ObjectRegistryTest, MissingListsAreWalkedAsEmptyAndNothingIsTouchedAtZero) {
  // The three flags tell which heads exist after the setup. FailAfter(1) lets one allocation
  // succeed and FailAfter(2) two, which fixes Init's order: all-objects head, category array,
  // controller head. The oversized array shows that Init goes on to the controller head after the
  // array fails.
  struct Case {
    const char* what;
    std::function<void()> setup;
    bool allObjects, categories, controllers;
  } cases[] = {
      {"shut down", [&] { ObjectRegistry::Shutdown(g()); }, false, false, false},
      {"every head failing",
       [&] {
         heap().FailAll(true);
         ObjectRegistry::Init(g(), 2);
         heap().FailAll(false);
       },
       false, false, false},
      {"the array and controller heads failing",
       [&] {
         heap().FailAfter(1);
         ObjectRegistry::Init(g(), 2);
         heap().FailAll(false);
       },
       true, false, false},
      {"the controller head failing",
       [&] {
         heap().FailAfter(2);
         ObjectRegistry::Init(g(), 2);
         heap().FailAll(false);
       },
       true, true, false},
      {"an array too large", [&] { ObjectRegistry::Init(g(), 0x20000000); }, true, false, true},
      {"no categories", [&] { ObjectRegistry::Init(g(), 0); }, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A complete registry comes first, so the zero heads expected below prove that Init overwrites
    // old addresses when an allocation fails.
    ObjectRegistry::Init(g(), 2);
    c.setup();
    visits_.clear();
    logs().Clear();
    EXPECT_EQ(g().u32(kAllObjectsHeadAddress) != 0, c.allObjects);
    EXPECT_EQ(g().u32(kCategoryArrayAddress) != 0, c.categories);
    EXPECT_EQ(g().u32(kControllerHeadAddress) != 0, c.controllers);

    GuestAddr a = NewObject(0), b = NewObject(1);
    Finish(a);
    GuestAddr ctl = NewController();
    g().ref<FighterController>(ctl).dropped = 1;
    EXPECT_EQ(Obj(a).allObjectsNode.list != 0, c.allObjects);
    // An array alone isn't enough: with zero categories it exists, but no index is in range and
    // each registration is refused.
    bool registered = c.categories && g().s32(kRegistryCategoryCount) > 0;
    EXPECT_EQ(Obj(b).categoryNode.list != 0, registered);
    if (!registered) {
      EXPECT_TRUE(logs().Contains("refused"));
    }

    g().set_u8(kSoundCooldownTable, 2);
    SetRequestByte(1);
    WorldStep();
    ObjectRegistry::DrawPass(g());
    EXPECT_EQ(Cooldown(0), 1) << "the second pass ticks in any case";
    EXPECT_EQ(RequestByte(), 0) << "the draw pass clears the request byte in any case";
    EXPECT_EQ(Visited(GameObject::kSlotUpdate), registered ? (Objects{a, b}) : Objects{});
    EXPECT_EQ(Freed(a), registered);
    EXPECT_EQ(Freed(ctl), c.controllers);

    ObjectRegistry::Shutdown(g());
    // b was never finished, so the reap leaves it and only the all-objects list can lead shutdown
    // to it.
    EXPECT_EQ(Freed(b), c.allObjects);
    ExpectLowMemoryUntouched();
    if (!c.allObjects) {
      for (GuestAddr o : {a, b}) {
        // Whatever no list could reach is destroyed by hand; bit 0 of the argument asks the
        // deleting destructor to free the block too.
        if (!Freed(o)) rex::CallVirtual(g(), o, 0, 1u);
      }
    }
    if (!c.controllers && !Freed(ctl)) rex::CallVirtual(g(), ctl, 0, 1u);
  }
}

TEST_F(ObjectRegistryTest, RefusedRegistrationsLeaveTheObjectOutOfTheCategoriesLoggedOncePerScene) {
  GuestAddr a = NewObject(0), loose = NewObject(0, 0);
  // With two categories the valid indices are 0 and 1. 0x80000000 would be negative as a signed
  // number and pass a signed comparison with the count, so the check has to be unsigned.
  struct {
    const char* what;
    uint32_t category, mode;
    GuestAddr reference;
  } rows[] = {
      {"the category count", 2, R::kModeLast, 0},
      {"a category far out", 0x80000000u, R::kModeFirst, 0},
      {"no reference", 0, R::kModeBefore, 0},
      {"an unregistered reference", 0, R::kModeAfter, loose},
      {"the object itself", 0, R::kModeAfter, a},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    // Registering a properly first shows that a refusal also takes it out of the list it was in.
    // The category word keeps its old 0, even when the refused category was 2.
    Register(a, 0, R::kModeLast);
    Register(a, r.category, r.mode, r.reference);
    EXPECT_EQ(Obj(a).categoryNode.list, 0u);
    EXPECT_EQ(Obj(a).category, 0u);
    EXPECT_EQ(Category(0), Objects{});
    EXPECT_EQ(Category(1), Objects{});
  }
  EXPECT_EQ(logs().Count("refused"), 2u) << "one line per kind of refusal";
  ObjectRegistry::Shutdown(g());
  ObjectRegistry::Init(g(), 2);
  GuestAddr b = NewObject(5);
  EXPECT_EQ(Obj(b).categoryNode.list, 0u);
  EXPECT_EQ(logs().Count("refused"), 3u) << "again in the next scene";
  ExpectLowMemoryUntouched();
}

// The orphan's destructor slot leads to no routine, so calling it unlinks nothing. The registry
// then unlinks the node itself and logs it; otherwise the orphan, standing between b and a, would
// keep the walk from reaching a. The same holds for the lost controller, which makes two log
// lines.
TEST_F(ObjectRegistryTest, SceneEndUnlinksWhatAClassNotBuiltLeavesListed) {
  constexpr GuestAddr kNotBuilt = 0x82870000;
  GuestAddr orphan_table = Alloc(20);
  image().VTable(orphan_table, {kNotBuilt, kNotBuilt, kNotBuilt, 0, kNotBuilt});
  GuestAddr a = NewObject(), orphan = NewObject(), b = NewObject();
  g().set_u32(orphan, orphan_table);
  GuestAddr c1 = NewController(), lost = NewController();
  g().set_u32(lost, orphan_table);

  ObjectRegistry::Shutdown(g());
  EXPECT_EQ(Visited(GameObject::kSlotDeletingDestructor), (Objects{b, a, c1}));
  EXPECT_EQ(Obj(orphan).allObjectsNode.list, 0u);
  EXPECT_EQ(g().ref<ListNode>(rex::AddrOf(lost, &FighterController::node)).list, 0u);
  EXPECT_EQ(logs().Count("still listed"), 2u);
  EXPECT_TRUE(logs().Contains("0x82870000"));  // the resolver's note of the missing routine
}

// A destructor that clears its node's list word without unlinking it: the registry's own unlink
// refuses such a node too, and the head would name it for ever.
TEST_F(ObjectRegistryTest, SceneEndStopsAtANodeThatDoesNotUnlinkAndSaysSoOnce) {
  const GuestAddr forgetful = NextFakeAddress();
  int destroyed = 0;
  Fake(forgetful, [&](Guest g) {
    // Counts the calls, since a walk that takes the head's first node until the list is empty
    // would call this one without end.
    ++destroyed;
    g.ref<GameObject>(g.ctx.r3.u32).allObjectsNode.list = 0;
  });
  const GuestAddr table = Alloc(20);
  image().VTable(table, {forgetful, 0, 0, 0, 0});
  // The newest is listed first, so the order is first, stuck, behind: one object is destroyed
  // normally before the stuck node, and one behind it is never reached.
  GuestAddr behind = NewObject(), stuck = NewObject(), first = NewObject();
  g().set_u32(stuck, table);
  GuestAddr ctl = NewController();

  ObjectRegistry::DestroyAll(g());
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(Visited(GameObject::kSlotDeletingDestructor), (Objects{first, ctl}))
      << "the walk stops at the stuck node and goes on with the controllers";
  EXPECT_EQ(g().u32(g().u32(kAllObjectsHeadAddress)),
            rex::AddrOf(stuck, &GameObject::allObjectsNode));
  EXPECT_EQ(logs().Count("stays first"), 1u);

  ObjectRegistry::DestroyAll(g());  // ends again, and says nothing more this scene
  EXPECT_EQ(destroyed, 2);
  EXPECT_EQ(logs().Count("stays first"), 1u);
  EXPECT_FALSE(Freed(behind));
}

}  // namespace
}  // namespace qf::test
