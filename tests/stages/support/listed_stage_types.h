// Checks of a stage class against what its image table lists: its getters' answers through their
// entries, and its construction by CreateStage over a used block with its destructor; and a stage
// fixture whose fighter kinds each have a progress bit of their own, so that the kinds a stage
// marks read back as bits.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <map>
#include <tuple>
#include <vector>

#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/play_work.h"
#include "core/records/progress_data.h"
#include "platform/crt/crt.h"
#include "scenes/stage/create_stage.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {

// One getter as listed: its address, and the address it answers or the image word it reads.
struct ListedGetter {
  GuestAddr address;
  GuestAddr value;
  bool wordAt;
};

// Each getter answers its listed address, or the image word it reads (planted as one that names
// its own address), when called through its entry.
inline void ExpectListedGetters(Guest g, ImageBuilder& image,
                                const std::vector<ListedGetter>& getters) {
  for (const ListedGetter& r : getters) {
    SCOPED_TRACE(r.address);
    if (r.wordAt) image.U32(r.value, r.value ^ 0x5A5A5A5A);
    EXPECT_EQ(rex::CallGuest<uint32_t>(g, r.address), r.wordAt ? (r.value ^ 0x5A5A5A5A) : r.value);
  }
}

// A stage class as listed: its constructor, destructor, table and stage-type getter, the right
// wall its constructor raises and its getters.
struct ListedStageType {
  uint32_t type;
  GuestAddr constructor, destructor, table, typeGetter;
  int32_t wallRight;  // 0: the constructor does not raise the wall
  std::vector<ListedGetter> getters;
};

// CreateStage for stage type `type` over a used block of `size` bytes: the block is the stage, its
// table `table`, no event task; `check` then looks at what the type's constructor wrote. The
// destructor at `destructor` with bit 0 clear keeps the block, with bit 0 set frees it.
inline void ExpectCreatedOverUsedBlock(Guest g, uint32_t type, uint32_t size, GuestAddr table,
                                       GuestAddr destructor,
                                       const std::function<void(GuestAddr)>& check = {}) {
  GameStateView(g).stageType = uint8_t(type);
  const GuestAddr block = crt::OperatorNew(g, size);
  std::memset(g.host(block), 0xA5, size);
  crt::OperatorDelete(g, block);
  const GuestAddr stage = CreateStage(g);
  ASSERT_EQ(stage, block);
  EXPECT_EQ(g.u32(stage), table);
  EXPECT_EQ(g.ref<Stage>(stage).eventTask, 0u);
  if (check) check(stage);
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g, destructor, stage, 0u), stage);
  const GuestAddr other = crt::OperatorNew(g, size);
  EXPECT_NE(other, stage);  // not freed: the block is not handed out again
  crt::OperatorDelete(g, other);
  EXPECT_EQ(rex::CallGuest<GuestAddr>(g, destructor, stage, 1u), stage);
  EXPECT_EQ(crt::OperatorNew(g, size), stage);  // the block was freed
  crt::OperatorDelete(g, stage);
}

// A stage fixture in which each of `kinds` has a progress bit of its own (GameState +941 set, so
// the bits are written).
class StageMarksTest : public StageTypeTest {
 protected:
  explicit StageMarksTest(std::initializer_list<int32_t> kinds) {
    State().difficulty = 1;
    int16_t code = 0;
    for (int32_t kind : kinds) {
      image().U16(kKindProgressCodes + 2 * uint32_t(kind), uint16_t(code));
      codes_[kind] = code++;
    }
  }
  uint32_t Marks() { return uint32_t(ProgressDataView(g()).kindBits[0]); }
  uint32_t MarksOf(const std::vector<int32_t>& kinds) {
    uint32_t bits = 0;
    for (int32_t k : kinds) bits |= 1u << codes_[k];
    return bits;
  }
  std::map<int32_t, int16_t> codes_;
};

// A fixture for the stages without events: a stage of one table whose event method is `advance`,
// with a script task whose area is set by AreaAt, and the listed classes' checks.
class ThinStageTest : public StageMarksTest {
 protected:
  explicit ThinStageTest(std::initializer_list<int32_t> kinds) : StageMarksTest(kinds) {}
  void Make(GuestAddr table, GuestAddr advance) {
    MakeStage(table, {{Stage::kSlotRunSteps, advance}});
    S().scriptTask = Alloc(sizeof(StageScriptTask));
    ProgressDataView(g()).kindBits[0] = 0;
    State().scriptByte945 = 0;
  }
  void AreaAt(int32_t area) { g().ref<StageScriptTask>(S().scriptTask).recordIndex = area; }
  // Each type's stage-type getter and getters answer their listed values through their entries.
  void ExpectListedAnswers(const std::vector<ListedStageType>& types) {
    for (const ListedStageType& t : types) {
      SCOPED_TRACE(t.type);
      EXPECT_EQ(rex::CallGuest<uint32_t>(g(), t.typeGetter), t.type);
      ExpectListedGetters(g(), image(), t.getters);
    }
  }
  // CreateStage builds each type over a used block, with its right wall raised (or left as the
  // stage base leaves it: none), and its destructor frees it.
  void ExpectEachCreatedWithItsWall(const std::vector<ListedStageType>& types) {
    for (const ListedStageType& t : types) {
      SCOPED_TRACE(t.type);
      View().wallRight = 77;
      View().wallRightActive = 0;
      ExpectCreatedOverUsedBlock(g(), t.type, kStageSize, t.table, t.destructor, [&](GuestAddr) {
        const std::tuple<int32_t, int> wall =
            t.wallRight ? std::tuple{t.wallRight, 1} : std::tuple{0, 0};
        EXPECT_EQ((std::tuple{View().wallRight.get(), int(View().wallRightActive)}), wall);
      });
    }
  }
};

}  // namespace qf::test
