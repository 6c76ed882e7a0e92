/*
 * Checks a fighter's life in guest memory: what construction writes and leaves alone, how
 * destruction unlinks it and counts a removal, and how the registry's reap pass deletes it. Small
 * guest entry points that forward to a virtual slot, return a constant or clear one byte are
 * covered too. The tests reach the object both by its guest address f and through the host view
 * F(f). Slots filled in the fixture's vtable, together with recorded calls, show which functions
 * ran and with what registers.
 */
#include "world/fighters/fighter.h"

#include "core/sprites/sprite_object_a.h"
#include "tests/world/fighters/fighter_fixture.h"

namespace qf::test {
namespace {

// Non-zero, so a zero read back after construction must have been stored, and a byte nobody wrote
// can be recognised.
constexpr uint8_t kFill = 0xA5;

float BeFloat(const be<float>& v) {
  return v;
}

TEST_F(FighterTest, ConstructionSetsTheBaseFieldsAndRegistersTheFighterLastInCategoryZero) {
  // An earlier object makes the order visible: the new fighter goes to the back of category zero
  // but to the front of the list of all objects.
  GuestAddr first = NewObject();
  GuestAddr f = crt::OperatorNew(g(), sizeof(Fighter));
  std::memset(g().host(f), kFill, sizeof(Fighter));
  EXPECT_EQ(Fighter::Construct(g(), f), f);
  Fighter& v = F(f);

  EXPECT_EQ(v.object.base.vtable, Fighter::kVTable);
  EXPECT_EQ(Category(0), (std::vector<GuestAddr>{first, f}));
  EXPECT_EQ(AllObjects().front(), f);
  for (const Handle* h : {&v.handle384, &v.handle392}) {
    EXPECT_EQ(h->vtable, Handle::kVTable);
    EXPECT_EQ(h->holder, 0u);
  }
  EXPECT_EQ(v.actionState.current, 0);
  EXPECT_EQ(v.actionState.first, 1);
  for (const TimedCallbackSlot* s : {&v.stepCallback, &v.tintFade}) {
    EXPECT_EQ(s->table, addr::kDefaultCallbackTable);
    EXPECT_EQ(s->count, 0);
    EXPECT_EQ(s->total, 0);
    EXPECT_EQ(s->floor, 0);
  }
  for (const ClampedCounter* c : {&v.stepCounter, &v.updateCounterA, &v.updateCounterB}) {
    EXPECT_EQ(c->count, 0);
    EXPECT_EQ(c->unused4, 0u);
    EXPECT_EQ(c->limit, 0);
  }
  // The members are built: sprite, parameter block, listener, recognisers.
  EXPECT_EQ(v.sprite.base.vtable, SpriteObjectA::kVTable);
  EXPECT_EQ(v.spawnParams.flag84, 1);
  EXPECT_EQ(v.spawnParams.spawnSound, 0u);
  EXPECT_EQ(v.input.mapped, 1) << "+1320";
  EXPECT_EQ(v.input.pad.held, 0u);
  const uint32_t masks[] = {4096, 8, 4, 8, 4};
  for (uint32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(v.sequences[i].mask, masks[i]) << i;
    EXPECT_EQ(v.sequences[i].pressesRequired, 2) << i;
  }
  EXPECT_EQ(v.chord.maskA, 4096u);
  EXPECT_EQ(v.chord.maskB, 256u);
  EXPECT_EQ(v.chord.mode, 1);
  // The three records are initialised.
  EXPECT_EQ(v.object.body.scale, 256);
  EXPECT_EQ(v.object.actor.decisionThreshold, 128);
  EXPECT_EQ(v.object.small.half0, 0);

  // Indexing from r reads four consecutive floats, so the four components of each group must stay
  // adjacent.
  for (uint32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(BeFloat((&v.vector1776.r)[i]), kImageOne);
    EXPECT_EQ(BeFloat((&v.tintA.r)[i]), kImageZero);
    EXPECT_EQ(BeFloat((&v.tintB.r)[i]), kImageZero);
  }
  EXPECT_EQ(BeFloat(v.greyLevel), kImageZero);
  EXPECT_EQ(BeFloat(v.darkeningFactor), kImageOne);
  EXPECT_EQ(BeFloat(v.viewScale), kImageOne);
  EXPECT_EQ(v.frameSounds, 1);
  // Steps 5, 12, 15, 16 and 19 store zeros.
  EXPECT_EQ(v.half380, 0);
  EXPECT_EQ(v.frameFlags, 0);
  EXPECT_EQ(v.animations, 0u);
  EXPECT_EQ(v.bufferedInput, 0u);
  EXPECT_EQ(v.frozenInput, 0u);
  EXPECT_EQ(v.greyOverride, 0);
  EXPECT_EQ(v.down, 0);
  EXPECT_EQ(v.flagWord, 0u);
  EXPECT_EQ(v.countdown1864, 0);
  EXPECT_EQ(v.countdown1865, 0);
  EXPECT_EQ(v.countdown1866, 0);
  EXPECT_EQ(v.frameFlagByte, 0);
  EXPECT_EQ(v.jumpForcedEnd, 0);
  EXPECT_EQ(v.actionByte1870, 0);
  EXPECT_EQ(v.chainBits, 0);
  EXPECT_EQ(v.restartPending3, 0);
  EXPECT_EQ(v.restartPending2, 0);
  EXPECT_EQ(v.stepsThisUpdate, 0u);
  // Bytes no step writes.
  for (uint32_t gap : {383u, 410u, 411u, 1845u, 1853u, 1871u, 1877u, 1879u}) {
    EXPECT_EQ(g().u8(f + gap), kFill) << gap;
  }
  // Swaps the class's own table for the fixture's, so it has to wait until the check of
  // Fighter::kVTable above is done.
  g().set_u32(f, fighter_vtable_);
}

TEST_F(FighterTest, DestructionCountsARemovalOnlyInGameModeThreeForASlotOtherThanZero) {
  struct Case {
    uint8_t mode, slot;
    uint32_t counted;
  };
  for (const Case& c : {Case{3, 1, 1}, Case{3, 0, 0}, Case{0, 5, 0}, Case{2, 5, 0}}) {
    State().gameMode = c.mode;
    // Starting at 10 tells an unchanged count from one reset to zero: mode 3 with slot 1 gives 11,
    // the other cases stay at 10.
    State().defeatCount = 10;
    GuestAddr f = NewFighter();
    F(f).object.actor.slot = c.slot;
    GuestAddr watcher = Alloc(8);
    HandleInit(g(), watcher);
    HandleRelease(g(), watcher, f);

    // Destruct leaves the memory allocated, which is why fields can still be read below and each
    // round ends by releasing the block itself.
    Fighter::Destruct(g(), f);
    EXPECT_EQ(State().defeatCount, 10 + c.counted) << int(c.mode) << " " << int(c.slot);
    // It ends as a GameObject does: out of the lists, every handle to it reading null.
    EXPECT_EQ(F(f).object.base.vtable, HandleTarget::kVTable);
    EXPECT_EQ(HandleGet(g(), watcher), 0u);
    EXPECT_EQ(F(f).input.node.list, 0u);
    EXPECT_TRUE(Category(0).empty());
    EXPECT_TRUE(AllObjects().empty());
    crt::OperatorDelete(g(), f);
  }
}

TEST_F(FighterTest, ReapingAFinishedFighterRunsItsDeletingDestructorAndFreesIt) {
  GuestAddr f = NewFighter();
  // Taken once the fighter exists, so a lower figure after the pass means memory was given back,
  // not just that the destructor ran.
  uint32_t live = heap().live_blocks();
  F(f).object.finished = 1;
  ObjectRegistry::ReapPass(g());
  EXPECT_EQ(SlotCalls(Fighter::kSlotDeletingDestructor), (std::vector<GuestAddr>{f}));
  EXPECT_LT(heap().live_blocks(), live);
  EXPECT_TRUE(Category(0).empty());
}

TEST_F(FighterTest, ForwardersCallTheirSlotWithEveryRegisterAsTheCallerLeftIt) {
  constexpr struct {
    GuestAddr entry;
    uint32_t slot;
  } kForwarders[] = {{0x82468F88, 122}, {0x82468F98, 157}, {0x82468FA8, 160}, {0x82468FB8, 167}};
  GuestAddr f = NewFighter();
  for (const auto& fw : kForwarders) {
    GuestAddr target = NextFakeAddress();
    // The answer mixes r4 and r7, 40 + 2 = 42, so a forwarder that disturbed either would return
    // another number. Overwriting r3 here doesn't hide the object passed, because the recorded
    // call keeps r3 as it was on entry.
    Fake(target, [](Guest g) { g.ctx.r3.u64 = g.ctx.r4.u64 + g.ctx.r7.u64; });
    // Slots are four bytes wide, so slot 122 lies at offset 488 of the table.
    g().set_u32(fighter_vtable_ + 4 * fw.slot, target);
    // Set directly in the context because the call below passes only f.
    ctx().r4.u64 = 40;
    ctx().r7.u64 = 2;
    ctx().f[2].f64 = 3.5;
    uint64_t answer = rex::CallGuest<uint64_t>(g(), fw.entry, f);
    EXPECT_EQ(answer, 42u) << fw.slot;
    ASSERT_FALSE(calls().empty());
    EXPECT_EQ(calls().back().address, target);
    EXPECT_EQ(calls().back().r3, f);
    EXPECT_EQ(ctx().f[2].f64, 3.5);
  }
}

TEST_F(FighterTest, DefaultFloatIsTheImageOneAndClearByteAtClearsOneByte) {
  GuestAddr f = NewFighter();
  EXPECT_EQ(rex::CallGuest<float>(g(), Fighter::GetDefaultFloatAddress, f), kImageOne);
  GuestAddr bytes = Alloc(4);
  g().set_u32(bytes, 0xFFFFFFFF);
  rex::CallGuest(g(), ClearByteAtAddress, bytes + 1);
  // Guest words are big-endian, so offset 1 is the second byte from the top; its three neighbours
  // must keep 0xFF.
  EXPECT_EQ(g().u32(bytes), 0xFF00FFFFu);
}

}  // namespace
}  // namespace qf::test
