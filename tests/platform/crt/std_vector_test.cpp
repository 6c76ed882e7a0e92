// The standard library's vector of words as the game calls it by address: the value is read
// before the storage moves, and an append without memory changes nothing but the log.
#include "platform/crt/std_vector.h"

#include "platform/guest_addresses.h"
#include "platform/platform_functions.h"
#include "rex/ppc/guest.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class StdVector : public CoreTest {
 protected:
  StdVector() {
    for (const auto& r : kPlatformFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  }
};

TEST_F(StdVector, PushBackByAddressGrowsAndTakesAValueFromItsOwnStorage) {
  uint32_t v = Alloc(sizeof(stl::Vector)), value = Alloc(4);
  const auto& vec = g().ref<stl::Vector>(v);
  for (uint32_t i = 0; i < 3; ++i) {
    image().U32(value, 10 + i);
    rex::CallGuest<void>(g(), addr::kWordVectorPushBack, v, value);
  }
  ASSERT_EQ(vec.last - vec.first, 12u);
  ASSERT_EQ(vec.last, vec.end) << "full: 1, then 2, then 3 elements";
  // The first element, pushed while the block it lies in is replaced.
  rex::CallGuest<void>(g(), addr::kWordVectorPushBack, v, vec.first.get());
  ASSERT_EQ(vec.last - vec.first, 16u);
  EXPECT_EQ(vec.end - vec.first, 16u) << "half as much again, at least one more";
  const uint32_t want[] = {10, 11, 12, 10};
  for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(g().u32(vec.first + 4 * i), want[i]) << i;
}

TEST_F(StdVector, WithoutMemoryTheVectorStaysAsItWas) {
  uint32_t v = Alloc(sizeof(stl::Vector));
  const auto& vec = g().ref<stl::Vector>(v);
  heap().FailAll(true);
  EXPECT_FALSE(stl::VectorAppendWord(g(), v, 7));  // no block: still {0, 0, 0}
  EXPECT_EQ(vec.first, 0u);
  EXPECT_EQ(vec.last, 0u);
  EXPECT_EQ(vec.end, 0u);
  heap().FailAll(false);
  ASSERT_TRUE(stl::VectorAppendWord(g(), v, 7));
  uint32_t block = vec.first, live = heap().live_blocks();
  heap().FailAll(true);
  EXPECT_FALSE(stl::VectorAppendWord(g(), v, 8));
  heap().FailAll(false);
  EXPECT_EQ(vec.first, block);
  EXPECT_EQ(vec.last, block + 4);
  EXPECT_EQ(g().u32(block), 7u);
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_EQ(logs().Count("the element is dropped"), 2u);
}

}  // namespace
}  // namespace qf::test
