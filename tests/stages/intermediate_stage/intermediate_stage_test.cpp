// The intermediate stage class: built over junk with its table and its byte cleared, and its
// deleting destructor freeing only when asked.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/crt/crt.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

class IntermediateStageTest : public StageTypeTest {};

TEST_F(IntermediateStageTest, ConstructionClearsItsByteAndStoresItsTable) {
  const GuestAddr stage = crt::OperatorNew(g(), sizeof(IntermediateStage));
  std::memset(g().host(stage), 0xA5, sizeof(IntermediateStage));
  EXPECT_EQ(IntermediateStage::Construct(g(), stage), stage);
  EXPECT_EQ(g().u32(stage), IntermediateStage::kVTable);
  EXPECT_EQ(IntermediateStageView(g(), stage).commandOnce, 0);
  EXPECT_EQ(IntermediateStage::DeletingDestructor(g(), stage, 0), stage);
  EXPECT_NE(heap().BlockSize(stage), 0u);  // bit 0 clear: still allocated
  EXPECT_EQ(IntermediateStage::DeletingDestructor(g(), IntermediateStage::Construct(g(), stage), 1),
            stage);
}

}  // namespace
}  // namespace qf::test
