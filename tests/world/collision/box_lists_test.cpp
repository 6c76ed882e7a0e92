#include <gtest/gtest.h>

#include <cstring>

#include "core/containers/guest_containers.h"
#include "tests/support/guest_fixture.h"
#include "world/collision/box_records.h"
#include "world/collision/collision_functions.h"

namespace qf::test {
namespace {

class BoxListTest : public GuestTest {
 protected:
  BoxListTest() {
    for (const auto& r : kCollisionFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  }
  uint32_t Count(uint32_t list) {
    return GuestVectorCount(g(), kBoxLists[list - 1], kBoxListRecordBytes[list - 1]);
  }
};

// Each append run at its guest address copies the record to its own list and to no other, as the
// game's list of them pairs addresses and lists.
TEST_F(BoxListTest, EachAppendAtItsAddressCopiesTheRecordToItsList) {
  struct Row {
    GuestAddr address;
    uint32_t list;
  };
  GuestAddr record = Alloc(sizeof(HitBoxRecord));
  for (const Row& r : {Row{0x824A4238, 1}, Row{0x824A4248, 2}, Row{0x824A4258, 3},
                       Row{0x824A4268, 4}, Row{0x824A4278, 5}}) {
    uint32_t bytes = kBoxListRecordBytes[r.list - 1];
    for (uint32_t i = 0; i < bytes; ++i) g().set_u8(record + i, uint8_t(r.list * 16 + i));
    rex::CallGuest<void>(g(), r.address, record);
    for (uint32_t list = 1; list <= 5; ++list) {
      EXPECT_EQ(Count(list), list <= r.list ? 1u : 0u) << std::hex << r.address << " list " << list;
    }
    const auto& v = g().ref<GuestVector>(kBoxLists[r.list - 1]);
    EXPECT_EQ(std::memcmp(g().host(v.first), g().host(record), bytes), 0) << std::hex << r.address;
  }
}

}  // namespace
}  // namespace qf::test
