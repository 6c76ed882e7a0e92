// The kind-53 class on the kind-47 body: construction and set-up, the per-frame work, the flash
// action, the two starts, the finale and the beam.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/handles/handle.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "fighters/kind47/fighter_kind53.h"
#include "fighters/kind_shapes/kind_classes.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "tests/fighters/support/kind_fighter_fixture.h"
#include "tests/world/support/whole_records.h"
#include "world/actions/command_dispatch.h"
#include "world/effects_c/lightning_bolts.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::ppc::Fixed16;
using K = FighterKind53;
constexpr int32_t U = Fixed16(1);
// The highest possible draw: it fails a chance roll, and where a draw picks from a range it gives
// the last value.
constexpr uint32_t kNo = 0xFFFFFFFF;

class Kind53Test : public KindFighterTest {
 protected:
  Kind53Test() {
    ObjectRegistry::Init(g(), 2);
    HearSoundEffects();
    // An answer of 1 settles RunFrame's dispatch loop on the first pass; an answer of 0 would keep
    // it looping up to its limit.
    AnswerConst(kind_slot::kDispatchCommand, 1);
    PlayWork& w = Work();
    // View edges far from the default position of 100.0, so that only the tests that move the
    // fighter meet them.
    w.edgeLeft = Fixed16(-1000);
    w.edgeRight = Fixed16(1000);
  }
  GuestAddr Kind53(uint8_t facing = 0) {
    GuestAddr f = NewKind(sizeof(K));
    K::Construct(g(), f);
    // Replaces the class table that Construct has just written, so this line cannot move above it.
    // Slot calls then reach the fixture, which records them.
    g().set_u32(f, vtable_);
    Body(f).kind = 53;
    Body(f).facing = facing;
    Body(f).scale = K::kScale;
    Body(f).scaleX = 256;
    Body(f).scaleY = 256;
    Body(f).familyWord = uint32_t(200 * U);
    Place(f, 100 * U, 150 * U, 10 * U);
    return f;
  }
  PlayWork& Work() { return g().ref<PlayWork>(GetPlayWork(g())); }
  // Resolves the fighter's beam handle to an object address; 0 means that it holds no beam.
  GuestAddr Beam(GuestAddr f) { return HandleGet(g(), AddrOf(f, &Fighter::handle384)); }
};

TEST_F(Kind53Test, ConstructionBuildsTheKind47MembersUnderItsOwnTable) {
  // The block is filled with junk first, so a member that the constructors forget shows up as
  // junk, and a write past sizeof(K) shows up in the tail.
  GuestAddr block = JunkBlock(sizeof(K));
  EXPECT_EQ(K::Construct(g(), block), block);
  EXPECT_EQ(g().u32(block), K::kVTable);
  ExpectJunkTailUntouched(block, sizeof(K));
  // The same block read as the kind-47 class, whose members must lie at the same offsets in a
  // kind-53 fighter.
  const FighterKind47& k = g().ref<FighterKind47>(block);
  EXPECT_EQ(k.followUpWindowA.vtable, SequenceTimerVariantA::kVTable);
  EXPECT_EQ(k.sequenceC.vtable, SequenceTimerVariantC::kVTable);
  EXPECT_EQ(HandleGet(g(), AddrOf(block, &FighterKind47::effectHandle)), 0u);
  EXPECT_EQ(F(block).stepCounter.count, 0);  // nothing the constructors skip keeps its junk
}

TEST_F(Kind53Test, InitInstallsItsOwnRecordsWhereKind47InstallsItsOwn) {
  // The bits of 1.5f, planted where both Init functions read the view factor. Comparing the raw
  // word checks an exact copy.
  image().U32(kKindViewFactor, 0x3FC00000);
  GuestAddr f = Kind53();
  F(f).object.actor.slot = 4;
  K::Init(g(), f);
  EXPECT_EQ(g().u32(AddrOf(f, &Fighter::viewScale)), 0x3FC00000u);
  EXPECT_EQ(F(f).object.actor.descriptor, K::kKindRecord);
  EXPECT_EQ(F(f).animations, K::kFrameTable);
  EXPECT_EQ(Body(f).scale, 384);
  EXPECT_EQ(F(f).object.actor.slotCopy, 4);  // InitFighterBase ran
  GuestAddr k47 = NewKind(sizeof(FighterKind47));
  FighterKind47::Construct(g(), k47);
  g().set_u32(k47, vtable_);
  FighterKind47::Init(g(), k47);
  EXPECT_EQ(g().u32(AddrOf(k47, &Fighter::viewScale)), 0x3FC00000u);  // the same float
  EXPECT_EQ(Body(k47).scale, Body(f).scale);
  // The two kinds share the view factor and the scale, but the descriptor and the frame table must
  // differ, or one kind would run on the other's records.
  EXPECT_NE(F(k47).object.actor.descriptor, F(f).object.actor.descriptor);
  EXPECT_NE(F(k47).animations, F(f).animations);
}

TEST_F(Kind53Test, RunFrameRedispatchesThenThrowsBoltsWhileGaugeAHolds) {
  GuestAddr f = Kind53();
  // A negative gauge A stops the bolts before any draw is taken, though the dispatch still runs.
  // Zero, set further down, still counts as holding.
  F(f).object.actor.gaugeA = -1;
  ScriptDraws({0, 0, 0, 0});
  std::vector<GuestAddr> before = Objects();
  K::RunFrame(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 1u);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_TRUE(MadeOf(before, EffectC49::kVTable).empty());
  F(f).object.actor.gaugeA = 0;
  // Bolts come in twos: two zero draws followed by a failed chance give two, four zeros give four,
  // and two failed chances give none.
  for (auto [draws, bolts] : {std::pair{std::vector<uint32_t>{0, 0, kNo}, 2u},
                              std::pair{std::vector<uint32_t>{0, 0, 0, 0}, 4u},
                              std::pair{std::vector<uint32_t>{kNo, kNo}, 0u}}) {
    ScriptDraws(draws);
    before = Objects();
    K::RunFrame(g(), f);
    std::vector<GuestAddr> made = MadeOf(before, EffectC49::kVTable);
    EXPECT_EQ(made.size(), bolts);
  }
  // A dispatch that never settles stops after 10,000 passes; the frame goes on.
  AnswerConst(kind_slot::kDispatchCommand, 0);
  // Cleared so that the 10,000 counts this frame's passes alone, without the calls of the frames
  // before.
  slot_calls_.clear();
  ScriptDraws({0, 0, kNo});
  before = Objects();
  K::RunFrame(g(), f);
  EXPECT_EQ(CountOf(kind_slot::kDispatchCommand), 10000u);
  EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), 2u);
}

TEST_F(Kind53Test, TheFlashesComeOnTheEntriesOfSteps2And5) {
  struct Case {
    uint8_t facing;
    int32_t frame;
    bool entry;
    int32_t x, y;  // 0: no flash
  };
  // The flash lies 126.0 in front: 100 + 126 = 226 for facing 0 and 100 - 126 = -26 for facing 1.
  // It is 54.0 up on step 2 (150 - 54 = 96) and 48.0 up on step 5 (102).
  const Case cases[] = {
      {0, 2, true, 226 * U, 96 * U},
      {1, 2, true, -26 * U, 96 * U},
      {0, 5, true, 226 * U, 102 * U},
      {0, 2, false, 0, 0},
      {0, 3, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.frame);
    GuestAddr f = Kind53(c.facing);
    // A marker that none of the expected flashes would write. If it is still 1 after the update,
    // no flash was set up.
    F(f).spawnParams.position[0] = 1;
    frame_ = c.frame;
    new_frame_ = c.entry;
    EXPECT_EQ(K::UpdateFlashAction(g(), f), 1u);
    const TransformRecord& t = F(f).spawnParams;
    if (c.x == 0) {
      EXPECT_EQ(t.position[0], 1);
      continue;
    }
    EXPECT_EQ(t.position[0], c.x);
    EXPECT_EQ(t.position[1], c.y);
    EXPECT_EQ(t.extent, 384);
    EXPECT_EQ(t.facing, c.facing);
  }
  // The sequence ended: slot 53 and 0, even on step 2's entry.
  GuestAddr f = Kind53();
  F(f).spawnParams.position[0] = 1;
  frame_ = 2;
  new_frame_ = true;
  // Step 2's entry would normally flash, so the untouched marker below shows that the end of the
  // sequence is tested first.
  finished_ = true;
  slot_calls_.clear();
  EXPECT_EQ(K::UpdateFlashAction(g(), f), 0u);
  EXPECT_EQ(F(f).spawnParams.position[0], 1);
  EXPECT_EQ(CountOf(kind_slot::kEndAction), 1u);
}

TEST_F(Kind53Test, Start39NeverRefusesAnd49PaysOrChangesNothing) {
  GuestAddr f = Kind53();
  SetMidAction(f);
  Body(f).actionTimer = 9;
  // Gauge B is empty, yet this start must succeed: it never asks for payment.
  F(f).object.actor.gaugeB = 0;
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x82556B58, f), 1u);
  ExpectStartSlots(true, 162, true);
  EXPECT_EQ(F(f).object.actor.command, 39);
  EXPECT_EQ(Body(f).actionTimer, 0);
  EXPECT_EQ(Body(f).velocity[0], 0);
  // Gauge B empty: refused, no sound, nothing changed.
  GuestAddr r = Kind53();
  // Recognisable values for command and layer, so that a refused start which had already begun
  // changing the fighter would be caught.
  F(r).object.actor.command = 5;
  Body(r).drawLayer = 77;
  QuietCooldowns();
  size_t played = Played().size();
  slot_calls_.clear();
  EXPECT_EQ(RunAt(0x82556BF8, r), 0u);
  EXPECT_TRUE(PlayedIds(played).empty());
  EXPECT_EQ(F(r).object.actor.command, 5);
  EXPECT_EQ(Body(r).drawLayer, 77);
  EXPECT_TRUE(SlotOrder().empty());
  F(r).object.actor.gaugeB = 3000;
  F(r).object.actor.gaugeBMax = 3000;
  EXPECT_EQ(RunAt(0x82556BF8, r), 1u);
  ExpectStartSlots(false, 220, false);
  EXPECT_EQ(F(r).object.actor.command, 49);
  // Only checks that something was paid; the exact price is not fixed here.
  EXPECT_LT(F(r).object.actor.gaugeB, 3000);
  // The mark was taken before the refused attempt, so this single sound also confirms that the
  // refusal was silent.
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{1133});
}

TEST_F(Kind53Test, TheFinaleEndsAtOnceWhenItsSequenceHasRunOut) {
  GuestAddr f = Kind53();
  // The entry of frame 25 would start the burst, so an empty object list proves that the end is
  // handled first. The fighter then returns to command 1 and sequence 0, and unlike the flash
  // action this one returns 1.
  frame_ = 25;
  new_frame_ = true;
  finished_ = true;
  std::vector<GuestAddr> before = Objects();
  EXPECT_EQ(K::UpdateFinaleAction(g(), f), 1u);
  EXPECT_TRUE(MadeSince(before).empty());
  EXPECT_EQ(F(f).object.finished, 1);
  EXPECT_EQ(F(f).object.actor.command, 1);
  ASSERT_EQ(CountOf(kind_slot::kStartSequence), 1u);
  EXPECT_EQ(CallsOf(kind_slot::kStartSequence)[0].r4, 0u);
}

TEST_F(Kind53Test, TheFinaleLiftsScattersAndSparksInItsFrames) {
  GuestAddr f = Kind53();
  frame_ = 1;
  // Any non-zero value does; the finale has to clear it.
  F(f).object.small.boxLists = 0x48;
  ScriptDraws({0, 0, 0, 0});
  std::vector<GuestAddr> before = Objects();
  K::UpdateFinaleAction(g(), f);
  EXPECT_EQ(Body(f).position[1], 149 * U);
  EXPECT_EQ(F(f).object.small.boxLists, 0);
  EXPECT_EQ(MadeOf(before, EffectC49::kVTable).size(), 4u);
  // The finale keeps its tick count in acceleration[2], so this field is not a real acceleration
  // while the action runs.
  EXPECT_EQ(Body(f).acceleration[2], 1);
  // Sparks from frame 3 only on ticks whose +44 is a multiple of 4.
  frame_ = 3;
  for (int32_t tick : {1, 4, 8}) {
    Body(f).acceleration[2] = tick;
    // The two failed chances use up the bolts' draws, leaving the two zeros for the spark's
    // position.
    ScriptDraws({kNo, kNo, 0, 0});
    // Ticks 4 and 8 play the same sound, so the re-trigger guard is lifted on each pass, or it
    // could swallow the second one.
    QuietCooldowns();
    size_t played = Played().size();
    K::UpdateFinaleAction(g(), f);
    EXPECT_EQ(PlayedIds(played), tick % 4 == 0 ? std::vector<int32_t>{23} : std::vector<int32_t>{})
        << tick;
  }
}

TEST_F(Kind53Test, TheFinalesSparksAreHandedTheirWholeBlock) {
  // 32.0 behind a fighter facing left (the first draw 0) and 95.0 above it (the last of 96), at
  // 0.75 a frame both ways, the fighter's size, one layer up.
  image().F32(addr::kCoordHigh, 0.5f);
  GuestAddr f = Kind53();
  Body(f).drawLayer = 5;
  Body(f).acceleration[2] = 4;
  // Planted values in the whole block reveal any field that the spark's set-up leaves unreset or
  // unwritten.
  F(f).spawnParams = PlantedTransformRecord();
  frame_ = 3;
  ScriptDraws({kNo, kNo, 0, kNo});
  QuietCooldowns();
  K::UpdateFinaleAction(g(), f);
  TransformRecord want = ResetOf(PlantedTransformRecord(), 0.5f);
  // From the fighter at 100.0 and 150.0: 100 - 32 = 68 across and 150 - 95 = 55 up. The layer is 5
  // + 1 = 6.
  want.position[0] = 68 * U;
  want.position[1] = 55 * U;
  want.position[2] = 10 * U;
  want.velocity[0] = Fixed16(0.75);
  want.velocity[1] = Fixed16(0.75);
  want.extent = K::kScale;
  want.displayParam = 0;
  want.spriteParam = 0;
  want.drawLayer = 6;
  want.facing = 0;
  ExpectWholeTransformRecord(F(f).spawnParams, want);
}

TEST_F(Kind53Test, TheBurstStartsOnceAndTheRatioIsRewrittenEveryTick) {
  // The value the ratio takes when no fade is running. It differs from the 1.0 and 0.25 expected
  // earlier, so a leftover ratio cannot pass for it.
  image().F32(0x82000B48, 0.75f);
  GuestAddr f = Kind53();
  frame_ = 25;
  new_frame_ = true;
  F(f).stepCounter.count = 5;
  QuietCooldowns();
  size_t played = Played().size();
  K::UpdateFinaleAction(g(), f);
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{38});
  // The entry starts a fade of 128 steps. The ratio is count over total, so it begins at 128 / 128
  // = 1.0.
  EXPECT_EQ(F(f).stepCallback.count, 128);
  EXPECT_EQ(F(f).stepCallback.total, 128);
  EXPECT_EQ(F(f).vector1776.a, 1.0f);
  EXPECT_EQ(F(f).stepCounter.count, 0);
  EXPECT_NE(HandleGet(g(), AddrOf(f, &FighterKind47::effectHandle)), 0u);
  new_frame_ = false;
  // 32 of 128 steps left must give 0.25. With no frame entry the ratio is still rewritten, but the
  // sound does not play again.
  F(f).stepCallback.count = 32;
  played = Played().size();
  K::UpdateFinaleAction(g(), f);
  EXPECT_EQ(F(f).vector1776.a, 0.25f);
  EXPECT_TRUE(PlayedIds(played).empty());
  // No fade running: the image's constant, never a division by 0.
  F(f).stepCallback.total = 0;
  K::UpdateFinaleAction(g(), f);
  EXPECT_EQ(F(f).vector1776.a, 0.75f);
}

TEST_F(Kind53Test, TheScreenEntryNeedsTheFighterStrictlyInsideTheView) {
  // Both edges are excluded: exactly -1000.0 or 1000.0 pushes nothing, while 999.0 pushes one
  // entry.
  for (int32_t x : {-1000, 1000, 999}) {
    GuestAddr f = Kind53();
    Body(f).position[0] = x * U;
    frame_ = 30;
    // The play work outlives each pass, so an entry pushed earlier would spoil the next count.
    Work().count = 0;
    K::UpdateFinaleAction(g(), f);
    EXPECT_EQ(Work().count, x == 999 ? 1 : 0) << x;
  }
}

TEST_F(Kind53Test, TheBeamIsReplacedEverySecondTickOfFrame3) {
  GuestAddr f = Kind53();
  frame_ = 2;
  K::UpdateBeamAction(g(), f);
  EXPECT_EQ(Beam(f), 0u);
  frame_ = 3;
  new_frame_ = true;
  // An odd count on entry: the beam appears on this tick only because the entry resets the counter
  // first.
  F(f).stepCounter.count = 7;
  QuietCooldowns();
  size_t played = Played().size();
  EXPECT_EQ(K::UpdateBeamAction(g(), f), 1u);
  GuestAddr first = Beam(f);
  ASSERT_NE(first, 0u);  // made on the entry tick itself
  EXPECT_EQ(PlayedIds(played), std::vector<int32_t>{677});
  EXPECT_EQ(CountOf(kind_slot::kAttackEventA), 1u);
  // One beam pushes two screen entries, one for each of its ends.
  EXPECT_EQ(Work().count, 2);
  new_frame_ = false;
  // On an odd tick the handle must keep the same object. On the even tick below a new beam takes
  // its place and the old one is marked finished, so beams do not pile up.
  F(f).stepCounter.count = 1;
  K::UpdateBeamAction(g(), f);
  EXPECT_EQ(Beam(f), first);
  F(f).stepCounter.count = 2;
  K::UpdateBeamAction(g(), f);
  EXPECT_NE(Beam(f), first);
  EXPECT_EQ(g().ref<GameObject>(first).finished, 1);
  // An empty handle on an odd tick pushes nothing, even inside the view.
  GuestAddr e = Kind53();
  F(e).stepCounter.count = 1;
  Work().count = 0;
  K::UpdateBeamAction(g(), e);
  EXPECT_EQ(Work().count, 0);
}

TEST_F(Kind53Test, TheBeamsEndsStaySixteenInsideTheView) {
  GuestAddr f = Kind53();
  // Only 10.0 from the right edge, and so already beyond the limit of 1000 - 16 = 984.
  Body(f).position[0] = 990 * U;
  frame_ = 3;
  new_frame_ = true;
  Work().count = 0;
  K::UpdateBeamAction(g(), f);
  GuestAddr beam = Beam(f);
  ASSERT_NE(beam, 0u);
  // The beam's reach to one side, in 16.16. At a scale of 384 it would be 3 * 384 * 0x2000, or
  // 144.0.
  const int32_t d = 3 * g().ref<GameObject>(beam).body.scale * 0x2000;
  ASSERT_EQ(Work().count, 2);
  // The end near the edge is pulled back to 984.0, while the far end stays at its full distance
  // from the fighter, being well inside the view.
  EXPECT_EQ(Work().x[0], 984 * U);
  EXPECT_EQ(Work().x[1], 990 * U - d);
}

}  // namespace
}  // namespace qf::test
