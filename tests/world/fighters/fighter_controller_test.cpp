/*
 * Drives the controller factory, constructor, reset and destructor, and checks what each leaves in
 * guest memory. The fixture's constructor puts fakes at the class constructors' addresses, so a
 * factory call runs a fake that logs the address and block size in `built_` and then answers with
 * the block, or with 0 while `build_` is false. Calls through the fighter's table land in
 * `slot_calls_`, which shows that slot 189 runs even when no controller results. A replaced
 * controller is marked dropped and stays in the registry's list until a reaping pass, so tests
 * look at it after the replacement.
 */
#include "world/fighters/fighter_controller.h"

#include "rex/ppc/guest_ptr.h"
#include "tests/world/fighters/fighter_fixture.h"

namespace qf::test {
namespace {

// Controller kinds 1 .. 46 as the controller kind table lists them: size, constructor, and the
// table the object reads afterwards.
struct KindRow {
  uint32_t kind;
  // The size the factory must request. The fake constructor reads it back from the heap's block,
  // so the object's own type plays no part in the check.
  uint32_t bytes;
  GuestAddr constructor;
  // Kinds 8, 9, 19 and 20 share the constructor 0x82529CC8 and differ here. The planted fake
  // leaves the base table in the object, so any other value must have been stored after the
  // constructor returned.
  GuestAddr vtable;
};
const KindRow kKindRows[] = {
    {1, 80, 0x82538480, FighterController::kVTable},
    {2, 80, 0x82533DF8, FighterController::kVTable},
    {3, 80, 0x82513E50, FighterController::kVTable},
    {4, 80, 0x8251F498, FighterController::kVTable},
    {5, 80, 0x82523158, FighterController::kVTable},
    {6, 80, 0x82540438, FighterController::kVTable},
    {7, 80, 0x82540A48, FighterController::kVTable},
    {8, 80, 0x82529CC8, FighterController::kVTable},
    {9, 80, 0x82529CC8, 0x82011BC8},
    {10, 80, 0x8256B680, FighterController::kVTable},
    {11, 80, 0x8256BC58, FighterController::kVTable},
    {12, 80, 0x8251C558, FighterController::kVTable},
    {13, 80, 0x8251C558, 0x82011DA0},
    {14, 80, 0x8253A6A8, FighterController::kVTable},
    {15, 80, 0x82533DF8, 0x8211BD80},
    {16, 80, 0x82549E28, FighterController::kVTable},
    {17, 80, 0x825477A8, FighterController::kVTable},
    {18, 80, 0x82551918, FighterController::kVTable},
    {19, 80, 0x82529CC8, 0x82011C10},
    {20, 80, 0x82529CC8, 0x82011B80},
    {21, 80, 0x8256C690, FighterController::kVTable},
    {22, 80, 0x82538480, 0x82011C54},
    {23, 80, 0x82545C20, FighterController::kVTable},
    {24, 80, 0x82563A70, FighterController::kVTable},
    {25, 84, 0x825411C0, 0x82011C88},
    {26, 84, 0x825411C0, 0x82011CC0},
    {27, 84, 0x825411C0, 0x82011CF8},
    {28, 84, 0x825411C0, 0x82011D30},
    {29, 84, 0x825411C0, 0x82011D68},
    {30, 80, 0x8253CC18, FighterController::kVTable},
    {31, 80, 0x8254C2C8, FighterController::kVTable},
    {32, 80, 0x8254F440, FighterController::kVTable},
    {33, 80, 0x82525CE0, FighterController::kVTable},
    {34, 80, 0x82568D70, FighterController::kVTable},
    {35, 80, 0x82543CB0, FighterController::kVTable},
    {36, 80, 0x825176D0, FighterController::kVTable},
    {37, 80, 0x82542A00, FighterController::kVTable},
    {38, 80, 0x8255F598, FighterController::kVTable},
    {39, 80, 0x8252B850, FighterController::kVTable},
    {40, 80, 0x8252DD00, FighterController::kVTable},
    {41, 80, 0x82558DB0, FighterController::kVTable},
    {42, 80, 0x82555868, FighterController::kVTable},
    {43, 80, 0x8255BEC8, FighterController::kVTable},
    {44, 80, 0x825176D0, 0x82011E08},
    {45, 80, 0x82513E50, 0x82089A5C},
    {46, 80, 0x82551918, 0x82011DD4},
};

class ControllerTest : public FighterTest {
 protected:
  ControllerTest() {
    // The classes' tables are image data: slot 0 of each is the base's deleting destructor here.
    image().U32(FighterController::kVTable, 0x82479EB0);
    for (const KindRow& row : kKindRows) {
      PlantControllerConstructor(row.constructor);
      image().U32(row.vtable, 0x82479EB0);
    }
  }
  // Builds a controller through the constructor's guest address, without the factory: it has no
  // fighter, and no entry is added to `built_`.
  GuestAddr NewBaseController() {
    GuestAddr c = crt::OperatorNew(g(), sizeof(FighterController));
    EXPECT_NE(c, 0u);
    // The fill makes unwritten bytes visible: a field that reads 0 afterwards was cleared by the
    // constructor, not by a fresh heap block.
    std::memset(g().host(c), 0xA5, sizeof(FighterController));
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), FighterController::ConstructAddress, c), c);
    return c;
  }
  size_t Calls189(GuestAddr f) const {
    return std::count(slot_calls_.begin(), slot_calls_.end(),
                      std::pair{Fighter::kSlotBeforeThink, f});
  }
};

TEST_F(ControllerTest, EachKindBuildsItsClassWithItsTableAndLinksItToTheFighter) {
  // One fighter serves all the kinds, so each new controller has to replace the one before it.
  GuestAddr f = NewFighter();
  GuestAddr previous = 0;
  for (const KindRow& row : kKindRows) {
    built_.clear();
    GuestAddr c = ControllerFactory(g(), f, row.kind);
    ASSERT_NE(c, 0u) << row.kind;
    EXPECT_EQ(built_, (std::vector<Built>{{row.constructor, row.bytes}})) << row.kind;
    EXPECT_EQ(C(c).base.vtable, row.vtable) << row.kind;
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(c, &FighterController::fighter)), f);
    EXPECT_EQ(C(c).parameter, 0);
    EXPECT_EQ(Link(f), c);
    if (previous) {
      EXPECT_EQ(C(previous).dropped, 1) << row.kind;
    }
    EXPECT_EQ(C(c).dropped, 0);
    previous = c;
  }
  EXPECT_EQ(Calls189(f), std::size(kKindRows));
  // The dropped ones go at the next reaping pass.
  ObjectRegistry::ReapPass(g());
  // Up to the pass the 45 replaced controllers were only marked. Kind 46's, the last one built, is
  // the sole survivor.
  EXPECT_EQ(Controllers(), (std::vector<GuestAddr>{previous}));
}

TEST_F(ControllerTest, TheWordsHighByteIsTheParameter) {
  GuestAddr f = NewFighter();
  // The word 0xAB1203 splits into kind 0x03 and parameter 0x12, which is 18. The 0xAB above the
  // low 16 bits must not disturb either.
  GuestAddr c = rex::CallGuest<GuestAddr>(g(), ControllerFactoryAddress, f, uint32_t(0xAB1203));
  ASSERT_NE(c, 0u);
  EXPECT_EQ(built_.back().constructor, 0x82513E50u) << "kind 3";
  EXPECT_EQ(C(c).parameter, 18);
}

TEST_F(ControllerTest, NoControllerStillDropsTheOldOneAndCallsSlot189) {
  struct Case {
    const char* what;
    uint32_t word;
    uint8_t mode;
    bool failMemory;
    bool build;
    // Text expected exactly once, or null when no line about a controller kind may appear.
    const char* log;
  };
  const Case cases[] = {
      {"kind 0", 0, 0, false, true, nullptr},
      {"no memory", 3, 0, true, true, nullptr},
      {"not built", 3, 0, false, false, "controller kind 3 is not built"},
      {"scene kind in mode 0 without a scene", 47, 0, false, true, "needs a game-play scene"},
      {"scene kind in mode 1", 200, 1, false, true, nullptr},
  };
  for (const Case& c : cases) {
    logs().Clear();
    // The old controller needs a working constructor, so the case's `build` value is applied only
    // after it has been made.
    build_ = true;
    GuestAddr f = NewFighter();
    GuestAddr old = ControllerFactory(g(), f, 4);
    ASSERT_NE(old, 0u);
    State().gameMode = c.mode;
    build_ = c.build;
    // Counted with the old controller alive and before memory is made to fail, so the difference
    // below belongs to the failing call alone. In the "not built" case this also proves that the
    // new block was given back.
    uint32_t live = heap().live_blocks();
    heap().FailAll(c.failMemory);
    EXPECT_EQ(ControllerFactory(g(), f, c.word), 0u) << c.what;
    heap().FailAll(false);
    // Only the old controller's handle holder is gone (the link was its last handle).
    EXPECT_EQ(heap().live_blocks(), live - 1) << c.what;
    // Dropped but not freed: the block can still be read here because no reaping pass has run.
    EXPECT_EQ(C(old).dropped, 1) << c.what;
    EXPECT_EQ(Link(f), 0u) << c.what;
    // One call came from building the old controller and one from the request that produced
    // nothing.
    EXPECT_EQ(Calls189(f), 2u) << c.what;
    if (c.log) {
      EXPECT_EQ(logs().Count(c.log), 1u) << c.what;
    } else {
      EXPECT_TRUE(logs().lines().empty() || !logs().Contains("controller kind")) << c.what;
    }
  }
  // Logged once per kind.
  logs().Clear();
  build_ = false;
  GuestAddr f = NewFighter();
  // Kind 3 has already been reported in the cases above, so two kinds with no message so far are
  // used, each asked for twice.
  for (uint32_t kind : {13u, 14u, 13u, 14u}) ControllerFactory(g(), f, kind);
  EXPECT_EQ(logs().Count("controller kind 13 is not built"), 1u);
  EXPECT_EQ(logs().Count("controller kind 14 is not built"), 1u);
}

TEST_F(ControllerTest, ConstructionJoinsTheFrontOfTheControllerListAndDestructionLeavesIt) {
  GuestAddr a = NewBaseController();
  GuestAddr b = NewBaseController();
  EXPECT_EQ(Controllers(), (std::vector<GuestAddr>{b, a}));
  const FighterController& v = C(b);
  EXPECT_EQ(v.base.vtable, FighterController::kVTable);
  EXPECT_EQ(v.base.holder, 0u);
  EXPECT_EQ(v.node.owner, b);
  EXPECT_EQ(v.parameter, 0);
  for (const Handle* h : {&v.fighter, &v.target, &v.third, &v.fourth}) {
    EXPECT_EQ(h->vtable, Handle::kVTable);
    EXPECT_EQ(h->holder, 0u);
  }
  EXPECT_EQ(v.viewTargetTimer, 0);
  EXPECT_EQ(v.reactionCounter, 0);
  for (const auto& w : v.words68) EXPECT_EQ(w, 0);
  EXPECT_EQ(v.dropped, 0);
  // These offsets are gaps between fields; the constructor must leave the 0xA5 fill in them.
  for (uint32_t gap : {26u, 27u, 77u, 78u, 79u}) EXPECT_EQ(g().u8(b + gap), 0xA5) << gap;

  // A handle to the controller, and the front node destroyed: the next one becomes the front.
  GuestAddr watcher = Alloc(8);
  HandleInit(g(), watcher);
  // Given a target, this call points the handle at it, here and for `target` below.
  HandleRelease(g(), watcher, b);
  GuestAddr f = NewFighter();
  HandleRelease(g(), rex::AddrOf(b, &FighterController::target), f);
  uint32_t live = heap().live_blocks();
  // Bit 0 of the second argument asks the deleting destructor to free the block as well, and the
  // address is still returned.
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), 0x82479EB0, b, uint32_t(1)), b);
  EXPECT_EQ(Controllers(), (std::vector<GuestAddr>{a}));
  EXPECT_EQ(g().ref<ListNode>(rex::AddrOf(a, &FighterController::node)).prev, 0u);
  // Destruction empties handles held by others, so the watcher reads 0 and not a dangling address.
  EXPECT_EQ(HandleGet(g(), watcher), 0u);
  EXPECT_LT(heap().live_blocks(), live) << "the block is freed";
  EXPECT_EQ(F(f).object.base.holder, 0u) << "its handle on f was f's last";

  // Without a registry a controller is in no list and its destructor leaves the lists alone.
  ObjectRegistry::Shutdown(g());
  GuestAddr lone = NewBaseController();
  EXPECT_EQ(C(lone).node.list, 0u);
  // Destroyed without being freed, so the table that the base destructor leaves behind can still
  // be read.
  FighterController::Destruct(g(), lone);
  EXPECT_EQ(C(lone).base.vtable, HandleTarget::kVTable);
  // The controller's list is null, so a store through that pointer would show up at guest address
  // 0.
  EXPECT_EQ(g().u32(0), 0u);
}

TEST_F(ControllerTest, ResetStateClearsTheStateAndLetsGoOfTheFourHandles) {
  GuestAddr c = NewBaseController();
  GuestAddr f = NewFighter();
  // The four handles lie 8 bytes apart from offset 28. Pointing them at one fighter makes them
  // share its holder, which has to go when the last is released.
  for (uint32_t h : {28u, 36u, 44u, 52u}) HandleRelease(g(), c + h, f);
  C(c).parameter = 9;
  C(c).dropped = 1;
  C(c).viewTargetTimer = C(c).reactionCounter = 7;
  for (auto& w : C(c).words68) w = 7;
  rex::CallGuest(g(), FighterController::ResetStateAddress, c);
  EXPECT_EQ(C(c).parameter, 0);
  EXPECT_EQ(C(c).dropped, 0);
  EXPECT_EQ(C(c).viewTargetTimer, 0);
  EXPECT_EQ(C(c).reactionCounter, 0);
  for (const auto& w : C(c).words68) EXPECT_EQ(w, 0);
  for (uint32_t h : {28u, 36u, 44u, 52u}) EXPECT_EQ(HandleGet(g(), c + h), 0u) << h;
  EXPECT_EQ(F(f).object.base.holder, 0u) << "the last handle freed the fighter's holder";
}

}  // namespace
}  // namespace qf::test
