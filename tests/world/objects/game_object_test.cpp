#include "world/objects/game_object.h"

#include "core/handles/handle.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/world/support/world_fixture.h"
#include "world/fighters/fighter_controller.h"

namespace qf::test {
namespace {

constexpr uint8_t kFill = 0xA5;

class GameObjectTest : public WorldTest {
 protected:
  // Storage whose every byte differs from what construction stores.
  GuestAddr FilledBlock() {
    GuestAddr o = crt::OperatorNew(g(), sizeof(GameObject));
    EXPECT_NE(o, 0u);
    std::memset(g().host(o), kFill, sizeof(GameObject));
    return o;
  }
};

TEST_F(GameObjectTest, ConstructionStoresItsFieldsAndJoinsTheAllObjectsListWhenThereIsOne) {
  GuestAddr first = NewObject();
  GuestAddr o = FilledBlock();
  EXPECT_EQ(GameObject::Construct(g(), o), o);
  GameObject& obj = Obj(o);
  EXPECT_EQ(obj.base.vtable, GameObject::kVTable);
  EXPECT_EQ(obj.base.holder, 0u);
  for (const Handle& h : obj.actor.handles) {
    EXPECT_EQ(h.vtable, Handle::kVTable);
    EXPECT_EQ(h.holder, 0u);
  }
  EXPECT_EQ(obj.controlLink.vtable, Handle::kVTable);
  EXPECT_EQ(obj.controlLink.holder, 0u);
  EXPECT_EQ(obj.allObjectsNode.owner, o);
  EXPECT_EQ(obj.categoryNode.owner, o);
  EXPECT_EQ(obj.categoryNode.list, 0u);
  EXPECT_EQ(obj.categoryNode.prev, 0u);
  EXPECT_EQ(obj.categoryNode.next, 0u);
  EXPECT_EQ(obj.word340, 0u);
  EXPECT_EQ(obj.category, 0u);
  EXPECT_EQ(obj.finished, 0);
  EXPECT_EQ(obj.freezeExemption, 1);
  EXPECT_EQ(obj.word368, 0u);
  // The records are the family's initialisers' to write, and the gaps nobody's.
  EXPECT_EQ(obj.body.familyWord, 0xA5A5A5A5u);
  EXPECT_EQ(obj.actor.descriptor, 0xA5A5A5A5u);
  EXPECT_EQ(obj.small.half0, int16_t(0xA5A5));
  for (uint32_t gap : {305u, 306u, 307u, 321u, 322u, 323u, 366u, 367u}) {
    EXPECT_EQ(g().u8(o + gap), kFill) << gap;
  }
  EXPECT_EQ(AllObjects(), (std::vector<GuestAddr>{o, first}));
  g().set_u32(o, family_vtable_);

  // Without a scene registry the node stays unlinked, and the destructor leaves every list alone.
  ObjectRegistry::Shutdown(g());
  GuestAddr lone = FilledBlock();
  GameObject::Construct(g(), lone);
  EXPECT_EQ(Obj(lone).allObjectsNode.list, 0u);
  EXPECT_EQ(Obj(lone).allObjectsNode.owner, lone);
  EXPECT_EQ(GameObject::Destruct(g(), lone), lone);
  EXPECT_EQ(g().u32(0), 0u);
}

TEST_F(GameObjectTest, DestructionLeavesBothListsMarksTheControllerAndNullsEveryHandle) {
  GuestAddr a = NewObject(), o = NewObject(), b = NewObject();
  GuestAddr controller = NewController();
  GameObject::SetControlLink(g(), o, controller);
  GuestAddr watcher = Alloc(8);
  HandleInit(g(), watcher);
  HandleRelease(g(), watcher, o);
  // A handle the object holds on another object is let go.
  HandleRelease(g(), rex::AddrOf(o, &GameObject::actor) + offsetof(ActorRecord, handles[5]), a);

  EXPECT_EQ(GameObject::Destruct(g(), o), o);
  EXPECT_EQ(Obj(o).base.vtable, HandleTarget::kVTable);
  EXPECT_EQ(HandleGet(g(), watcher), 0u);
  EXPECT_EQ(g().ref<FighterController>(controller).dropped, 1);
  EXPECT_EQ(Obj(o).controlLink.holder, 0u);
  EXPECT_EQ(Obj(o).actor.handles[5].holder, 0u);
  EXPECT_EQ(Obj(a).base.holder, 0u) << "the last handle on a freed its holder";
  EXPECT_EQ(Category(0), (std::vector<GuestAddr>{a, b}));
  EXPECT_EQ(AllObjects(), (std::vector<GuestAddr>{b, a}));
  EXPECT_EQ(Obj(o).categoryNode.list, 0u);
  EXPECT_EQ(Obj(o).allObjectsNode.list, 0u);

  // A link whose controller is gone marks nothing.
  GuestAddr c2 = NewController();
  GameObject::SetControlLink(g(), a, c2);
  rex::CallVirtual(g(), c2, 0, 1u);
  g().ref<FighterController>(c2).dropped = 0;  // the freed block is not written again
  GameObject::Destruct(g(), a);
  EXPECT_EQ(g().ref<FighterController>(c2).dropped, 0);
}

TEST_F(GameObjectTest, TheControlLinkMarksWhatItDrops) {
  GuestAddr o = NewObject();
  GuestAddr c1 = NewController(), c2 = NewController();
  auto marked = [&](GuestAddr c) { return g().ref<FighterController>(c).dropped; };
  auto linked = [&] { return HandleGet(g(), rex::AddrOf(o, &GameObject::controlLink)); };

  rex::CallGuest(g(), GameObject::SetControlLinkAddress, o, c1);  // SetControlLink on an empty link
  EXPECT_EQ(linked(), c1);
  EXPECT_EQ(marked(c1), 0);

  GameObject::SetControlLink(g(), o, c2);  // replaced: the old one is marked
  EXPECT_EQ(linked(), c2);
  EXPECT_EQ(marked(c1), 1);
  EXPECT_EQ(marked(c2), 0);

  GameObject::SetControlLink(g(), o, c2);  // the same one: marked all the same, linked again
  EXPECT_EQ(linked(), c2);
  EXPECT_EQ(marked(c2), 1);
  ObjectRegistry::ReapPass(g());
  EXPECT_EQ(linked(), 0u) << "the reaping pass destroyed it";
  EXPECT_EQ(Controllers(), std::vector<GuestAddr>{});

  GuestAddr c3 = NewController(), c4 = NewController();
  GameObject::SetControlLink(g(), o, c3);
  GameObject::SetControlLink(g(), o, 0);  // as ClearControlLink
  EXPECT_EQ(linked(), 0u);
  EXPECT_EQ(marked(c3), 1);
  GameObject::SetControlLink(g(), o, c4);
  rex::CallGuest(g(), GameObject::ClearControlLinkAddress, o);
  EXPECT_EQ(linked(), 0u);
  EXPECT_EQ(marked(c4), 1);
  EXPECT_EQ(g().ref<Handle>(rex::AddrOf(o, &GameObject::controlLink)).holder, 0u);
}

TEST_F(GameObjectTest, RecordInitialisersStoreTheirTablesAndInitRecord88KeepsTheLastFiveHandles) {
  GuestAddr o = FilledBlock();
  GameObject::Construct(g(), o);
  const GuestAddr actor = rex::AddrOf(o, &GameObject::actor);
  GameObject::InitRecord8(g(), rex::AddrOf(o, &GameObject::body));
  GameObject::InitRecord88(g(), actor);
  GameObject::InitRecord308(g(), rex::AddrOf(o, &GameObject::small));
  for (uint32_t a = 8; a < 52; a += 4) EXPECT_EQ(g().u32(a + o), 0u) << a;
  for (uint32_t a = 52; a <= 68; a += 4) EXPECT_EQ(g().u32(a + o), 256u) << a;
  for (uint32_t a = 72; a < 88; ++a) EXPECT_EQ(g().u8(a + o), 0) << a;
  // Every byte of the actor fields is 0 but +288 (128) and +290 (1); the gaps keep their bytes.
  for (uint32_t a = 168; a <= 304; ++a) {
    uint8_t want = 0;
    if (a == 289) want = 128;
    if (a == 290) want = 1;
    if (a == 243 || a == 253 || a == 291 || a == 295 || a == 298 || a == 299) want = kFill;
    EXPECT_EQ(g().u8(o + a), want) << a;
  }
  for (uint32_t a = 308; a <= 320; ++a) EXPECT_EQ(g().u8(o + a), 0) << a;
  EXPECT_EQ(g().u8(o + 321), kFill);

  // Reset on a live object: the first five handles are emptied, the last five kept.
  GuestAddr t = NewObject();
  auto handle = [&](uint32_t k) { return actor + uint32_t(sizeof(Handle)) * k; };
  for (uint32_t k = 0; k < ActorRecord::kHandles; ++k) HandleRelease(g(), handle(k), t);
  Obj(o).actor.byte233 = 7;
  rex::CallGuest(g(), GameObject::InitRecord88Address, actor);
  for (uint32_t k = 0; k < ActorRecord::kHandles; ++k) {
    EXPECT_EQ(HandleGet(g(), handle(k)), k >= ActorRecord::kResetHandles ? t : 0u) << k;
  }
  EXPECT_EQ(Obj(o).actor.byte233, 0);
  EXPECT_EQ(g().ref<HandleHolder>(Obj(t).base.holder).count, 5);
}

TEST_F(GameObjectTest, TableOnlyRoutinesAnswerThroughAVirtualTable) {
  GuestAddr table = Alloc(16);
  image().VTable(table, {GameObject::ClearByte233Address, EmptyOperationAAddress,
                         EmptyOperationBAddress, 0x82440F18});
  GuestAddr o = NewObject();
  g().set_u32(o, table);
  Obj(o).actor.byte233 = 9;
  Obj(o).actor.actionStarted = 9;
  rex::CallVirtual(g(), o, 0);  // ClearByte233
  EXPECT_EQ(Obj(o).actor.byte233, 0);
  EXPECT_EQ(Obj(o).actor.actionStarted, 9);
  ctx().r3.u64 = 0x1234;
  rex::CallVirtual(g(), o, 1, 5u);  // the empty operations touch nothing
  rex::CallVirtual(g(), o, 2, 5u);
  EXPECT_EQ(ctx().r3.u32, o);

  // The handle's deleting destructor: emptied always, freed only with bit 0 of the flags.
  for (uint32_t flags : {0u, 1u, 2u, 3u}) {
    SCOPED_TRACE(flags);
    GuestAddr h = crt::OperatorNew(g(), 8);
    HandleInit(g(), h);
    HandleRelease(g(), h, o);
    g().set_u32(h, table);  // reached through a table: stand it in for the handle's own
    EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), h, 3, flags), h);
    EXPECT_EQ(heap().BlockSize(h) == 0, (flags & 1) != 0);
    if (!(flags & 1)) {
      EXPECT_EQ(g().ref<Handle>(h).vtable, Handle::kVTable);
      EXPECT_EQ(g().ref<Handle>(h).holder, 0u);
    }
  }
  EXPECT_EQ(Obj(o).base.holder, 0u) << "every handle let go";
}

}  // namespace
}  // namespace qf::test
