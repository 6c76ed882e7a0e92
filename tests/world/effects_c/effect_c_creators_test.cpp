// Every creator of the C family, called at its address: the bytes it asks of operator new and the
// class table the object ends with, against the creators' tables.
#include <gtest/gtest.h>

#include <cstring>

#include "tests/world/effects/effect_fixture.h"
#include "tests/world/effects_c/effect_c_creator_allocations.h"
#include "world/fighters/transform_record.h"

namespace qf::test {
namespace {

using EffectCCreatorsTest = EffectTest;

TEST_F(EffectCCreatorsTest, EveryCreatorAllocatesItsClassesBytesAndEndsWithItsTable) {
  HearSoundEffects();
  GuestAddr owner = NewOwner(0);
  Obj(owner).body.scale = 256;
  GuestAddr record = NewKindRecord(owner);
  GuestAddr block = Alloc(sizeof(TransformRecord));
  std::memset(g().host(block), 0, sizeof(TransformRecord));
  GuestAddr point = Alloc(12);
  GuestAddr partner = NewOwner(1);
  for (const EffectCreatorRow& row : kEffectCreatorRows) {
    SCOPED_TRACE(row.name);
    GuestAddr first = row.arguments == kBlock    ? block
                      : row.arguments == kPoint  ? point
                      : row.arguments == kValues ? 1u
                                                 : owner;
    GuestAddr second = row.arguments == kOwnerBlock     ? block
                       : row.arguments == kOwnerRecord  ? record
                       : row.arguments == kOwnerPartner ? partner
                                                        : 1u;
    GuestAddr o =
        rex::CallGuest<GuestAddr>(g(), row.address, first, second, 1u, 1u, 1u, 1u, 1u, 1u, 1u);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(heap().BlockSize(o), row.bytes);
    EXPECT_EQ(Obj(o).base.vtable.get(), row.table);
  }
  // The display members ask their image tables (zero here) for what they hold; no creator or
  // constructor lands on a routine that is not built.
  EXPECT_EQ(logs().Count("is not built"), logs().Count("function 0x00000000 is not built"));
}

}  // namespace
}  // namespace qf::test
