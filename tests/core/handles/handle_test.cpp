#include "core/handles/handle.h"

#include "platform/crt/crt.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class HandleTest : public CoreTest {
 protected:
  HandleTest() {
    // The plain base's table: slot 0 is its deleting destructor, reached through its address.
    image().VTable(HandleTarget::kVTable, {0x8242B3D0});
  }
  GuestAddr NewHandle() {
    GuestAddr h = Alloc(8);
    HandleInit(g(), h);
    return h;
  }
  GuestAddr NewTarget() {
    GuestAddr t = crt::OperatorNew(g(), 16);
    HandleTarget::Construct(g(), t);
    return t;
  }
  const HandleHolder& HolderOf(GuestAddr handle) {
    return g().ref<HandleHolder>(g().ref<Handle>(handle).holder);
  }
};

TEST_F(HandleTest, EveryHandleReadsNullOnceItsTargetIsDestroyed) {
  GuestAddr a = NewHandle(), b = NewHandle(), c = NewHandle();
  EXPECT_EQ(g().u32(a), Handle::kVTable);
  EXPECT_EQ(HandleGet(g(), a), 0u);
  EXPECT_EQ(HandleGetResult(g(), a), 0u);

  GuestAddr t = NewTarget();
  HandleRelease(g(), a, t);
  HandleRelease(g(), b, t);
  HandleRelease(g(), c, t);
  GuestAddr holder = g().ref<Handle>(a).holder;
  EXPECT_EQ(g().ref<HandleTarget>(t).holder, holder);
  EXPECT_EQ(g().ref<Handle>(c).holder, holder);
  EXPECT_EQ(HolderOf(a).count, 3);
  for (GuestAddr h : {a, b, c}) {
    EXPECT_EQ(HandleGet(g(), h), t);
    EXPECT_EQ(HandleGetUnchecked(g(), h), t);
  }

  g().ref<HandleHolder>(holder).result = 5;  // the object posts its result
  HandleTarget::Destruct(g(), t);
  for (GuestAddr h : {a, b, c}) {
    EXPECT_EQ(HandleGet(g(), h), 0u);
    EXPECT_EQ(HandleGetUnchecked(g(), h), 0u);
    EXPECT_EQ(HandleGetResult(g(), h), 5u);
  }
  EXPECT_EQ(g().ref<HandleTarget>(t).holder, 0u);
  EXPECT_EQ(HolderOf(a).count, 3);

  // The object's memory is gone: letting go of the stale handles frees the holder and writes
  // nothing into it.
  crt::OperatorDelete(g(), t);
  GuestAddr reused = crt::OperatorNew(g(), 16);  // the heap may hand the same block out again
  for (uint32_t i = 0; i < 16; i += 4) g().set_u32(reused + i, 0xA5A5A5A5);
  HandleRelease(g(), a, 0);
  Handle::Destruct(g(), b);
  EXPECT_EQ(heap().BlockSize(holder), 12u);
  HandleRelease(g(), c, 0);
  EXPECT_EQ(heap().BlockSize(holder), 0u);
  for (uint32_t i = 0; i < 16; i += 4) EXPECT_EQ(g().u32(reused + i), 0xA5A5A5A5);
  EXPECT_EQ(g().u32(b), Handle::kVTable);
  EXPECT_EQ(g().ref<Handle>(b).holder, 0u);
}

TEST_F(HandleTest, HandleDeleteTargetRunsSlotZeroAndTheResultOutlivesTheObject) {
  GuestAddr h = NewHandle();
  HandleDeleteTarget(g(), h);  // empty: nothing is called
  GuestAddr t = NewTarget();
  HandleRelease(g(), h, t);
  g().ref<HandleHolder>(g().ref<Handle>(h).holder).result = 5;
  uint32_t blocks = heap().live_blocks();
  HandleDeleteTarget(g(), h);
  EXPECT_EQ(heap().BlockSize(t), 0u);  // freed by the deleting destructor (flags 1)
  EXPECT_EQ(heap().live_blocks(), blocks - 1);
  EXPECT_EQ(HandleGet(g(), h), 0u);
  EXPECT_EQ(HandleGetResult(g(), h), 5u);
  HandleDeleteTarget(g(), h);  // stale: nothing is called
  EXPECT_EQ(heap().live_blocks(), blocks - 1);

  // With flags 0 the object is destroyed but not freed.
  GuestAddr u = NewTarget();
  EXPECT_EQ(HandleTarget::DeletingDestructor(g(), u, 0), u);
  EXPECT_EQ(heap().BlockSize(u), 16u);
}

TEST_F(HandleTest, ReassigningAndReleasingFollowTheCount) {
  GuestAddr a = NewHandle(), b = NewHandle();
  GuestAddr t = NewTarget();

  // The only handle: release frees the holder and unholds the object; re-assigning the same
  // object gives a fresh holder whose result is 0 again.
  HandleRelease(g(), a, t);
  GuestAddr first = g().ref<Handle>(a).holder;
  g().ref<HandleHolder>(first).result = 7;
  HandleRelease(g(), a, t);
  EXPECT_EQ(HolderOf(a).count, 1);
  EXPECT_EQ(HandleGetResult(g(), a), 0u);
  EXPECT_EQ(g().ref<HandleTarget>(t).holder, g().ref<Handle>(a).holder);
  HandleRelease(g(), a, 0);
  EXPECT_EQ(g().ref<Handle>(a).holder, 0u);
  EXPECT_EQ(g().ref<HandleTarget>(t).holder, 0u);

  // Two handles: re-assigning keeps the holder and the count.
  HandleRelease(g(), a, t);
  HandleRelease(g(), b, t);
  GuestAddr shared = g().ref<Handle>(a).holder;
  HandleRelease(g(), a, t);
  EXPECT_EQ(g().ref<Handle>(a).holder, shared);
  EXPECT_EQ(HolderOf(a).count, 2);

  // Moving a handle to another object leaves the first one held by the other handle.
  GuestAddr u = NewTarget();
  HandleRelease(g(), b, u);
  EXPECT_EQ(HandleGet(g(), b), u);
  EXPECT_EQ(HolderOf(a).count, 1);
  EXPECT_EQ(g().ref<HandleTarget>(t).holder, shared);

  // Releasing an empty handle with 0 changes nothing.
  GuestAddr e = NewHandle();
  HandleRelease(g(), e, 0);
  EXPECT_EQ(g().ref<Handle>(e).holder, 0u);
}

TEST_F(HandleTest, WithoutMemoryForAHolderTheHandleStaysEmpty) {
  GuestAddr h = NewHandle();
  GuestAddr t = NewTarget();
  heap().FailAll(true);
  HandleRelease(g(), h, t);
  heap().FailAll(false);
  EXPECT_EQ(HandleGet(g(), h), 0u);
  EXPECT_EQ(g().ref<HandleTarget>(t).holder, 0u);
  EXPECT_TRUE(logs().Contains("no memory for the holder"));
}

TEST_F(HandleTest, EntriesReadTheirArgumentsFromTheGuestRegisters) {
  GuestAddr h = Alloc(8), t = Alloc(8);
  auto call = [&](GuestAddr address, uint64_t r3, uint64_t r4 = 0) {
    g().ctx.r3.u64 = r3;
    g().ctx.r4.u64 = r4;
    runtime().LookupFunction(address)(g().ctx, base());
    return g().ctx.r3.u32;
  };
  call(HandleInitAddress, h);
  call(HandleTarget::ConstructAddress, t);
  call(HandleReleaseAddress, h, t);
  EXPECT_EQ(call(HandleGetAddress, h), t);
  EXPECT_EQ(call(HandleGetUncheckedAddress, h), t);
  call(HandleTarget::DestructAddress, t);
  EXPECT_EQ(call(HandleGetAddress, h), 0u);
  EXPECT_EQ(call(HandleGetResultAddress, h), 0u);
  call(Handle::DestructAddress, h);
  EXPECT_EQ(g().ref<Handle>(h).holder, 0u);
}

}  // namespace
}  // namespace qf::test
