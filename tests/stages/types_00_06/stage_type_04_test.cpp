// Stage type 4: the exit past 6144.0, the next stage by the first three fighters' depth, and the
// layer word cleared on entry only.
#include <gtest/gtest.h>

#include "core/drawing/render_states.h"
#include "core/records/game_state.h"
#include "core/records/global_startup.h"
#include "core/records/progress_data.h"
#include "rex/ppc/numeric.h"
#include "stages/types_00_06/stage_type_04.h"
#include "tests/stages/support/stage_row_fields.h"
#include "tests/stages/support/stage_type_fixture.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// 6144.0 in 16.16 fixed point, so adding 1 to it is the smallest possible step past the limit
// (1/65536).
constexpr int32_t kPast = Fixed16(6144);

class Type04Test : public StageTypeTest {
 protected:
  Type04Test() {
    MakeStage(StageType04::kVTable,
              {{Stage::kSlotDeletingDestructor, StageType04::DeletingDestructorAddress},
               {Stage::kSlotRunSteps, StageType04::AdvanceEventsAddress}});
    State().difficulty = 1;
    // The table holds one 16-bit code per kind, hence the factor of 2 on the index. Codes 4 and 5
    // pick bits 4 and 5 of the progress word: 0x10 + 0x20 = 0x30, the mask that Marks() keeps.
    // Change a code here and that mask must change with it.
    image().U16(kKindProgressCodes + 2 * 36, 4);
    image().U16(kKindProgressCodes + 2 * 35, 5);
  }
  be<uint32_t>& LayerWord() { return S().scene.layerGraphics[1].base.material.address.u; }
  uint32_t Marks() { return uint32_t(ProgressDataView(g()).kindBits[0]) & 0x30; }
};

TEST_F(Type04Test, PastTheCentreTheKindsAreMarkedAndTheStageEnds) {
  View().centreX = kPast;
  Tick();
  EXPECT_EQ(Marks(), 0u);
  EXPECT_EQ(State().scriptByte945, 0);
  EXPECT_EQ(State().nextStageType, 0);
  // The comparison is strict: a centre at exactly 6144.0 leaves everything untouched, and one raw
  // unit more triggers the exit.
  View().centreX = kPast + 1;
  Tick();
  EXPECT_EQ(Marks(), 0x30u);
  EXPECT_EQ(State().scriptByte945, -1);
  EXPECT_EQ(State().nextStageType, 5);  // slots 0 to 2 empty
  // The exit starts no event: the phase, the task handle and the event number all stay at 0.
  EXPECT_EQ(Phase(), 0);
  EXPECT_EQ(S().eventTask, 0u);
  EXPECT_EQ(State().stageEvent, 0);
}

TEST_F(Type04Test, TheNextStageFollowsTheDepthOfTheFirstThreeFighters) {
  View().centreX = kPast + 1;
  struct Case {
    const char* what;
    int32_t z0, z1, z2;  // 0: no fighter
    uint8_t next;
  };
  // 0xC00000 is 192 * 65536. kOff is a single raw unit deeper, so the depth has to match exactly,
  // with no tolerance.
  constexpr int32_t kFront = 0xC00000, kOff = 0xC00000 + 1;
  const Case cases[] = {
      {"all at 192.0", kFront, kFront, kFront, 5},
      {"slot 2 off 192.0", kFront, kFront, kOff, 6},
      {"slot 1 at 192.0 and slot 2 elsewhere", 0, kFront, 0x100000, 6},
      {"only slot 1, at 192.0", 0, kFront, 0, 5},
  };
  // The cases share one stage whose centre stays past the limit, so each tick chooses again. The
  // last case going from 6 back to 5 shows that an earlier choice does not stick.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t zs[] = {c.z0, c.z1, c.z2};
    for (uint32_t slot = 0; slot < 3; ++slot) {
      GuestAddr f = 0;
      // A depth of 0 leaves f null, which empties the slot and removes the previous case's
      // fighter. Empty slots do not count against stage 5; one fighter off 192.0 is enough for 6.
      if (zs[slot]) {
        f = NewFighter();
        O(f).body.position[2] = zs[slot];
      }
      PlaceInSlot(slot, f);
    }
    Tick();
    EXPECT_EQ(State().nextStageType, c.next);
  }
}

TEST_F(Type04Test, TheLayerWordIsClearedOnEntryOnly) {
  // Adding the size of one GraphicsObjectFixedRect steps to element 1, the one LayerWord() reads.
  // The sum pins that word to byte 86096 of the stage, so a layout change stops the build.
  static_assert(offsetof(StageType04, stage) + offsetof(Stage, scene) +
                    offsetof(GamePlayScene, layerGraphics) + sizeof(GraphicsObjectFixedRect) +
                    offsetof(GraphicsObject, material) + offsetof(MaterialBlock, address) ==
                86096);
  LayerWord() = 7;
  S().stepTimer.count = 3;
  Tick();
  EXPECT_EQ(uint32_t(LayerWord()), 0u);
  EXPECT_EQ(int32_t(S().stepTimer.count), 2);
  // The word is set again after the entry tick; a clear repeated on every tick would wipe this 7
  // too.
  LayerWord() = 7;
  Tick();
  EXPECT_EQ(uint32_t(LayerWord()), 7u);
}

// --- The rows, whole -----------------------------------------------------------------------------

TEST(Type04Rows, EveryRowWhole) {
  // clang-format off
  const EventPhaseRow phases[] = {{0, StageType04::RunPhase0}};
  const StageTypeRow stage[] = {
      {.construct = 0x8257A0D8, .deletingDestructor = 0x8257A1C0, .advanceEvents = 0x8257A320, .dispatch = 0, .table = 0x82329918,
       .depthMax = -1, .phases = phases}};
  // The constant 7 before them is a body shared with other code.
  const DataGetterRow getters[] = {
      {0x8257A120, GetterAnswer::kAddress, 0x82921A10}, {0x8257A130, GetterAnswer::kWordAt, 0x82329DF4},
      {0x8257A140, GetterAnswer::kAddress, 0x82329F14}, {0x8257A150, GetterAnswer::kAddress, 0x82329F1C},
      {0x8257A160, GetterAnswer::kAddress, 0x82329F2C}, {0x8257A170, GetterAnswer::kAddress, 0x82329F44},
      {0x8257A180, GetterAnswer::kAddress, 0x82921A04}, {0x8257A190, GetterAnswer::kAddress, 0x82921A70},
      {0x8257A1A0, GetterAnswer::kAddress, 0x82329F58}, {0x8257A1B0, GetterAnswer::kAddress, 0x8232B068}};
  // clang-format on
  ExpectStageRowsWhole(StageType04::kRow, stage);
  ExpectStageRowsWhole(kStageType04Getters, getters);
}

}  // namespace
}  // namespace qf::test
