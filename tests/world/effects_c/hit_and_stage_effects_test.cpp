/*
 * Exercises the hit, number, panel, strip and screen effects from creation to reaping. Most tests
 * fill a zeroed parameter block, hand it to a creator and read the new object's fields back from
 * guest memory. Class tables are planted so that virtual calls are recorded, answered by the test
 * or sent to a real destructor. Effects that play out over time are updated by hand, and the
 * objects they spawn are found by comparing the object list before and after. The later fixtures
 * add helpers for the flat strip, the screen flash and the screen point.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/drawing/graphics_init.h"
#include "core/handles/handle.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/support/class_table_words.h"
#include "tests/world/effects/effect_fixture.h"
#include "world/display/display_construction.h"
#include "world/display/display_effect_constants.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/element_arrays.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/view_projection.h"
#include "world/fighters/transform_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {
namespace {

class HitAndStageEffectsTest : public EffectTest {
 protected:
  HitAndStageEffectsTest() { image().F32(addr::kCoordLow, 0.0f); }

  // Zeroed, so whatever a test does not set reads as 0: no sound, no offset, no frames.
  GuestAddr NewBlock() {
    GuestAddr b = Alloc(sizeof(TransformRecord));
    std::memset(g().host(b), 0, sizeof(TransformRecord));
    return b;
  }
  TransformRecord& Block(GuestAddr b) { return g().ref<TransformRecord>(b); }
  // Twelve bytes hold the three coordinates; negative ones are stored as their two's complement
  // words.
  GuestAddr Point(int32_t x, int32_t y, int32_t z) {
    GuestAddr p = Alloc(12);
    image().Words(p, {uint32_t(x), uint32_t(y), uint32_t(z)});
    return p;
  }
  // The tests use this entry as a sign that a sound was played: it reads 0 before and 4 just
  // after.
  int8_t Cooldown(int32_t id) { return g().ref<int8_t>(kSoundCooldownTable + uint32_t(id)); }
  // Finished and reaped: true when its class's slot 0 destroyed and freed it.
  bool Reaped(GuestAddr e) {
    // The watch is asked, not the effect, because the effect's memory may not be read once it is
    // freed. A handle whose target has been destroyed answers 0.
    GuestAddr watch = Alloc(sizeof(Handle));
    HandleConstructEmpty(g(), watch);
    HandleRelease(g(), watch, e);
    Obj(e).finished = 1;
    ObjectRegistry::ReapPass(g());
    return HandleGet(g(), watch) == 0;
  }
  // The image table of display class `number`, its slots recording and answering by AnswerSlot.
  void PlantDisplayTable(uint8_t number) {
    PlantTable(display_build::kDisplayConstructors[display_build::RowOf(number)].vtable, 14);
  }
};

// --- Impacts ------------------------------------------------------------------------------------

TEST_F(HitAndStageEffectsTest, ImpactCreatorsPlaceTheirClassWithTheLowHalves) {
  struct Case {
    GuestAddr creator;
    GuestAddr table;
  };
  const Case cases[] = {
      {CreateEffectC08Address, 0x8200F650}, {CreateEffectC09Address, 0x8200F650},
      {CreateEffectC10Address, 0x8200FE38}, {CreateEffectC11Address, 0x8200FE38},
      {CreateEffectC35Address, 0x8200FDE0}, {CreateEffectC36Address, 0x8200F650},
      {CreateEffectC37Address, 0x8200FE38},
  };
  GuestAddr point = Point(3 * kUnit, -4 * kUnit, 5 * kUnit);
  for (const Case& c : cases) {
    // The switch's words as they arrive: the layer's and the facing's high bits are not theirs.
    GuestAddr e = rex::CallGuest<GuestAddr>(g(), c.creator, point, 352u, 0x10014u, 0x101u);
    ASSERT_NE(e, 0u);
    const BodyRecord& o = Body(e);
    EXPECT_EQ(Obj(e).base.vtable.get(), c.table);
    EXPECT_EQ(o.position[0], 3 * kUnit);
    EXPECT_EQ(o.position[1], -4 * kUnit);
    EXPECT_EQ(o.position[2], 5 * kUnit);
    EXPECT_EQ(o.scale, 352);
    // The layer came in as 0x10014, of which the low half 0x0014 is 20. The facing came in as
    // 0x101, of which the low byte is 1.
    EXPECT_EQ(o.drawLayer, 20);
    EXPECT_EQ(o.facing, 1);
  }
  heap().FailAll(true);
  for (const Case& c : cases) {
    EXPECT_EQ(rex::CallGuest<GuestAddr>(g(), c.creator, point, 352u, 20u, 0u), 0u);
  }
}

TEST_F(HitAndStageEffectsTest, ImpactSetHalvesTheCoreAndHandsTheSpawnersTheSameValues) {
  struct Case {
    int32_t extent;
    int32_t core;
  };
  // The halving is an arithmetic shift, which rounds down: 352 gives 176 and -3 gives -2, where a
  // division would give -1.
  for (Case c : {Case{352, 176}, Case{-3, -2}}) {
    std::vector<GuestAddr> before = Objects();
    GuestAddr point = Point(kUnit, 2 * kUnit, 3 * kUnit);
    GuestAddr e = CreateEffectImpactSet(g(), point, c.extent, 20);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(Obj(e).base.vtable.get(), EffectImpactCore::kVTable);
    EXPECT_EQ(Body(e).scale, c.core);
    // The core lies one layer above the layer asked for.
    EXPECT_EQ(Body(e).drawLayer, 21);
    EXPECT_EQ(Body(e).position[1], 2 * kUnit);
    // The core and the two family-B parts, each halving the extent itself (B13 one layer up).
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 3u);
    std::vector<int16_t> layers;
    for (GuestAddr o : made) {
      // The core is skipped because it was checked above. The other two carry the same halved
      // extent, one on the given layer and one on the next.
      if (o == e) continue;
      EXPECT_EQ(Body(o).scale, c.extent >> 1);
      EXPECT_EQ(Body(o).position[2], 3 * kUnit);
      layers.push_back(Body(o).drawLayer);
    }
    std::sort(layers.begin(), layers.end());
    EXPECT_EQ(layers, (std::vector<int16_t>{20, 21}));
  }
  size_t before = Objects().size();
  GuestAddr point = Point(0, 0, 0);
  // With no memory the creator answers 0, and the object count shows that it did not leave the two
  // extra parts behind.
  heap().FailAll(true);
  EXPECT_EQ(CreateEffectImpactSet(g(), point, 352, 20), 0u);
  heap().FailAll(false);
  EXPECT_EQ(Objects().size(), before) << "no family-B effect either";
}

// --- Level-up, hit mark and panels ---------------------------------------------------------------

TEST_F(HitAndStageEffectsTest, LevelUpRisesOnLayer44WithItsSlotAt64) {
  GuestAddr e = CreateEffectC24(g(), kUnit, 2 * kUnit, 3 * kUnit);
  ASSERT_NE(e, 0u);
  const EffectC24& c = g().ref<EffectC24>(e);
  EXPECT_EQ(Obj(e).base.vtable.get(), 0x8200FA58u);
  EXPECT_EQ(Body(e).position[2], 3 * kUnit);
  EXPECT_EQ(Body(e).acceleration[0], 0);
  EXPECT_EQ(Body(e).acceleration[1], -3 * kUnit);
  EXPECT_EQ(Body(e).acceleration[2], 0);
  EXPECT_EQ(Body(e).drawLayer, 44);
  EXPECT_EQ(c.timer.table.get(), 0x82001008u);
  // The countdown starts full: 64 left of 64, running towards a floor of 0.
  EXPECT_EQ(c.timer.count, 64);
  EXPECT_EQ(c.timer.total, 64);
  EXPECT_EQ(c.timer.floor, 0);
  EXPECT_EQ(c.latch.current, 0);
}

TEST_F(HitAndStageEffectsTest, HitMarkTakesItsPictureFromBlockWord104) {
  for (uint32_t word : {0u, 7u}) {
    GuestAddr block = NewBlock();
    TransformRecord& b = Block(block);
    b.position[0] = 9;
    // The offsets are kept in fields of their own and not added to the position, which stays 9
    // although offset[0] is 11.
    b.offset[0] = 11;
    b.offset[1] = 12;
    b.param104 = word;
    b.spriteParam = 0x55;
    GuestAddr e = CreateEffectC27(g(), block);
    ASSERT_NE(e, 0u);
    const EffectC27& c = g().ref<EffectC27>(e);
    EXPECT_EQ(Obj(e).base.vtable.get(), 0x8200FB40u);
    // The flag is the reverse of the word: a word of 0 sets it and 7 clears it.
    EXPECT_EQ(g().u8(e + effect_c::kHitMarkPlain), word == 0 ? 1 : 0);
    EXPECT_EQ(Body(e).position[0], 9);
    EXPECT_EQ(c.offset[0], 11);
    EXPECT_EQ(c.offset[1], 12);
    EXPECT_EQ(Body(e).acceleration[1], -3 * kUnit);
    EXPECT_EQ(Body(e).drawLayer, 46);
    EXPECT_EQ(c.timer.table.get(), 0x82001008u);
    EXPECT_EQ(Effect(e).parameter, 0x55u);
  }
}

TEST_F(HitAndStageEffectsTest, PanelsStartAtZeroWithTheirAnimationAndTheDisplaysLayer) {
  image().F32(addr::kScreenCentreX, 320.0f);
  image().F32(addr::kScreenCentreY, 240.0f);
  struct Case {
    GuestAddr (*create)(Guest);
    GuestAddr table;
    uint32_t animation;
  };
  for (Case c : {Case{&CreateEffectC28, 0x8200FB98, 0}, Case{&CreateEffectC29, 0x8200FBF0, 2},
                 Case{&CreateEffectC30, 0x8200FC48, 3}}) {
    GuestAddr e = c.create(g());
    ASSERT_NE(e, 0u);
    // All three panel classes are read through the one layout, so a change to its fields affects
    // every case here.
    const EffectC28& p = g().ref<EffectC28>(e);
    EXPECT_EQ(Obj(e).base.vtable.get(), c.table);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Body(e).position[i], 0);
    EXPECT_EQ(p.picture.get(), c.animation);
    EXPECT_EQ(g().u32(e + 392), 8u);
    // The sprite's layer at 392 and the display's layer at 920 have to agree, or the two draw
    // paths would sort the panel differently.
    EXPECT_EQ(g().u32(e + 392), g().u32(e + 920));
    // The body stands at 0, while the display has its own place at the screen centre, with a width
    // scale that starts at 0.
    EXPECT_EQ(p.display.position.x.get(), 320.0f);
    EXPECT_EQ(p.display.position.y.get(), 240.0f);
    EXPECT_EQ(p.display.scale.x.get(), 0.0f);
    EXPECT_EQ(p.latch.current, 0);
  }
}

TEST_F(HitAndStageEffectsTest, SpriteDisplayEffectsAreReapedThroughTheSharedDeletingDestructor) {
  // Both tables get the same slot 0, since the two classes share one deleting destructor. The reap
  // pass reaches it through the table.
  for (GuestAddr table : {0x8200FB40u, 0x8200FB98u})
    PlantTable(table, kTableSlots, {{0, 0x82452F18}});
  GuestAddr block = NewBlock();
  for (GuestAddr e : {CreateEffectC27(g(), block), CreateEffectC28(g())}) {
    EXPECT_TRUE(Reaped(e));
  }
  // The log must hold no report of a called routine that is not built, which would mean that a
  // table led the reap pass to the wrong address.
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

// The hit spark's and the impact bursts' tables, as their classes declare them, name their
// deleting destructors: a finished spark or burst is destroyed and freed by the reap pass, not
// left listed (the impacts on both their tables, the bursts' among them).
TEST_F(HitAndStageEffectsTest, TheHitSparksAndImpactsDeclaredTablesReapThem) {
  std::map<GuestAddr, GuestAddr> words;
  // Writes the table words from the class declarations themselves, so a wrong or absent slot 0 in
  // a declaration fails here. The test above sets its slots by hand.
  PlantClassTableWords(image(), effect_c::Classes::kList, words);
  for (GuestAddr creator : {CreateEffectC35Address, CreateEffectC08Address, CreateEffectC09Address,
                            CreateEffectC10Address, CreateEffectC11Address, CreateEffectC36Address,
                            CreateEffectC37Address}) {
    SCOPED_TRACE(creator);
    GuestAddr e = rex::CallGuest<GuestAddr>(g(), creator, Point(0, 0, 0), 352u, 20u, 0u);
    ASSERT_NE(e, 0u);
    EXPECT_TRUE(Reaped(e));
  }
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

// --- Number rows --------------------------------------------------------------------------------

TEST_F(HitAndStageEffectsTest, NumberRowsAttachWhatTheDisplayReportsAndPlaceTheRow) {
  // Operands on which one rounding and two differ.
  const float gap25 = 0.45564234256744385f, gap26 = 0.3f, half = 0.3183539807796478f,
              centre = 0.5381687879562378f, scale = 0.9f;
  image().F32(addr::kFixedPitchWide, gap25);
  image().F32(addr::kFloat820011E4, gap26);
  image().F32(addr::kHalf, half);
  image().F32(kNumberRowCentre, centre);
  image().F32(comp::kRectOrigin, scale);
  PlantDisplayTable(5);
  PlantDisplayTable(6);
  int32_t reported = 0;
  // The answer is read by reference, so each case sets the count the display reports before it
  // creates its row.
  AnswerSlot(number_rows::kSlotGlyphCount, [&](GuestAddr) { return uint32_t(reported); });
  struct Case {
    bool c25;
    int32_t reported, count;
  };
  // A row keeps what the display reports up to its own room, six for the first kind and five for
  // the second: 7 becomes 6 and 9 becomes 5. Counts of 0 and below are stored as they come.
  for (Case c : {Case{true, 1, 1}, Case{true, 6, 6}, Case{true, 0, 0}, Case{true, -2, -2},
                 Case{false, 5, 5}, Case{false, 0, 0}, Case{false, 9, 5}, Case{true, 7, 6}}) {
    reported = c.reported;
    GuestAddr block = NewBlock();
    Block(block).param100 = 123;
    Block(block).offset[0] = 4;
    GuestAddr e = c.c25 ? CreateEffectC25(g(), block) : CreateEffectC26(g(), block);
    ASSERT_NE(e, 0u);
    float expected = 0.0f;
    if (c.c25) {
      const EffectC25& r = g().ref<EffectC25>(e);
      EXPECT_EQ(r.count, c.count) << c.reported;
      if (c.count > 0) {
        // Gaps are added one at a time with a rounding after each, as a plain product could differ
        // in the last bit. Six glyphs have five gaps, about 2.278, and the row starts at about
        // 0.538 - 2.278 * 0.318 = -0.187. One glyph has no gap and starts at the centre itself.
        for (int32_t i = 0; i < c.count - 1; ++i) expected = float(double(expected) + gap25);
        expected = float(double(centre) - double(expected) * double(half));
      }
      EXPECT_EQ(r.firstX.get(), expected) << c.reported;
      EXPECT_EQ(Body(e).drawLayer, 48);
    } else {
      const EffectC26& r = g().ref<EffectC26>(e);
      EXPECT_EQ(r.count, c.count) << c.reported;
      // This kind counts one gap per glyph, not one fewer, and scales the sum instead of centring
      // it: five glyphs give 1.5 * 0.9 = 1.35.
      for (int32_t i = 0; i < c.count; ++i) expected = float(double(expected) + gap26);
      if (c.count > 0) expected = float(double(expected) * scale);
      EXPECT_EQ(r.firstX.get(), expected) << c.reported;
      EXPECT_EQ(r.offset[0], 4);
      EXPECT_EQ(Body(e).drawLayer, 46);
    }
    EXPECT_EQ(Body(e).acceleration[1], -3 * kUnit);
  }
  // Two of the cases report too many glyphs, 9 for room of 5 and 7 for room of 6, yet the message
  // is logged a single time.
  EXPECT_EQ(logs().Count("glyphs; it has"), 1u);  // once
  // One rounding: on five gaps the two-rounding form differs.
  float p = 0.0f;
  // Guards the test's own numbers: if both ways of rounding agreed on these operands, the exact
  // comparisons above could not tell them apart.
  for (int i = 0; i < 5; ++i) p = float(double(p) + gap25);
  EXPECT_NE(float(double(centre) - double(p) * double(half)),
            float(double(centre) - double(float(double(p) * double(half)))));
}

TEST_F(HitAndStageEffectsTest, NumberRowsAreReapedSpriteBySpriteAndFreed) {
  PlantDisplayTable(5);
  // Three glyphs give the destructors attached sprites to take down, which an empty row would not.
  AnswerSlot(number_rows::kSlotGlyphCount, [](GuestAddr) { return 3u; });
  PlantTable(0x8200FAB0, kTableSlots, {{0, 0x82451998}});
  PlantTable(0x8200FAF8, kTableSlots, {{0, 0x82451BE0}});
  GuestAddr block = NewBlock();
  for (GuestAddr e : {CreateEffectC25(g(), block), CreateEffectC26(g(), block)}) {
    EXPECT_TRUE(Reaped(e));
  }
}

// --- Placed graphics ----------------------------------------------------------------------------

TEST_F(HitAndStageEffectsTest, C13StandsAtItsPointOrAtItsOwnerPlusTheOffset) {
  GuestAddr block = NewBlock();
  TransformRecord& b = Block(block);
  b.offset[0] = 5 * kUnit;
  b.extent = 300;
  b.drawLayer = 3;
  b.halves108[0] = 40;
  b.spriteParam = 9;
  // With owner 0 the block's offset is taken as the place itself, and the velocity stays 0.
  GuestAddr alone = CreateEffectC13(g(), 0, block);
  ASSERT_NE(alone, 0u);
  EXPECT_EQ(Body(alone).position[0], 5 * kUnit);
  EXPECT_EQ(Body(alone).velocity[0], 0);
  EXPECT_EQ(Body(alone).scale, 300);
  EXPECT_EQ(Body(alone).scaleFactorY, 0x2000);
  EXPECT_EQ(Body(alone).drawLayer, 3);
  EXPECT_EQ(Body(alone).actionTimer, 40);
  EXPECT_EQ(Effect(alone).parameter, 9u);
  // A block whose sound byte is set plays sound effect 344 as the effect is built.
  constexpr int32_t kBuiltSound = 344;
  EXPECT_EQ(Cooldown(kBuiltSound), 0) << "a silent block";

  GuestAddr owner = NewOwner();
  Body(owner).position[0] = 100 * kUnit;
  // The same block is used again with just the sound byte changed, so the cooldown that follows
  // can be put down to that byte.
  b.defaultSound = 1;
  GuestAddr held = CreateEffectC13(g(), owner, block);
  EXPECT_EQ(Body(held).position[0], 105 * kUnit);
  // The velocity words keep the offset from the owner, 5 units here. Each update adds it to the
  // owner's place: 100 + 5, later 200 + 5.
  EXPECT_EQ(Body(held).velocity[0], 5 * kUnit);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(held, &EffectC13::owner)), owner);
  EXPECT_EQ(Cooldown(kBuiltSound), 4);
  // It follows the owner; once the owner is gone it stays where it is.
  Body(owner).position[0] = 200 * kUnit;
  EffectC13::Update(g(), held);
  EXPECT_EQ(Body(held).position[0], 205 * kUnit);
  GameObject::Destruct(g(), owner);
  EffectC13::Update(g(), held);
  EXPECT_EQ(Body(held).position[0], 205 * kUnit);
  EXPECT_EQ(Obj(held).finished, 0);
}

TEST_F(HitAndStageEffectsTest, C13LeavesItsStripAt15AndEndsWhenItsFramesRunOut) {
  GuestAddr block = NewBlock();
  Block(block).extent = 256;
  // Ten frames: never 15, so no strip; it shrinks from its first update and ends on the tenth.
  Block(block).halves108[0] = 10;
  GuestAddr e = CreateEffectC13(g(), 0, block);
  // Set by hand to a known start. Over the ten updates it becomes 256 + 8 * 32 - 10 * 16 = 352.
  Body(e).scaleFactorX = 256;
  size_t before = Objects().size();
  for (int frame = 1; frame <= 10; ++frame) {
    EffectC13::Update(g(), e);
    EXPECT_EQ(Obj(e).finished, frame == 10 ? 1 : 0) << frame;
  }
  EXPECT_EQ(Objects().size(), before);
  // Frames 0 .. 7 stretch by 32; with 10 frames left every frame also shrinks by 16.
  EXPECT_EQ(Body(e).scaleFactorX, 256 + 8 * 32 + 2 * 0 - 10 * 16 + 32 - 32);

  Block(block).halves108[0] = 17;
  GuestAddr s = CreateEffectC13(g(), 0, block);
  // Depth and facing are changed after creation, so that the strip can be seen to take them from
  // the effect as it is now and not from the block.
  Body(s).position[2] = 7 * kUnit;
  Body(s).facing = 1;
  std::vector<GuestAddr> earlier = Objects();
  EffectC13::Update(g(), s);  // 17 left: pulses only
  EffectC13::Update(g(), s);  // 16 left
  EXPECT_TRUE(MadeSince(earlier).empty());
  EffectC13::Update(g(), s);  // 15 left: the strip, the stretch reset to 256 and shrinking
  ASSERT_EQ(MadeSince(earlier).size(), 1u);
  // The update that leaves the strip first resets the stretch to 256 and then takes off 16.
  EXPECT_EQ(Body(s).scaleFactorX, 240);
  GuestAddr strip = MadeSince(earlier)[0];
  EXPECT_EQ(Obj(strip).base.vtable.get(), EffectC52::kVTable);
  EXPECT_EQ(Body(strip).position[2], 7 * kUnit);
  EXPECT_EQ(Body(strip).scale, 256);
  EXPECT_EQ(EffectBody::Of(Body(strip)).life(), 16);
  EXPECT_EQ(Body(strip).facing, 1);
  EXPECT_EQ(Body(strip).acceleration[2], 32);
  EXPECT_EQ(Body(strip).velocity[0], 0);
  // The drawn width is the extent times the stretch over 256, so 256 * 240 / 256 = 240.
  EXPECT_EQ(Body(s).scaleX, 256 * 240 / 256);

  // Built with no frames it is never ended here: 0 becomes -1 and stays.
  Block(block).halves108[0] = 0;
  GuestAddr endless = CreateEffectC13(g(), 0, block);
  // Enough updates to carry the frame counter past 256, where it goes back to 128 and not to 0:
  // 300 updates end at 128 + 44 = 172.
  for (int i = 0; i < 300; ++i) EffectC13::Update(g(), endless);
  EXPECT_EQ(Obj(endless).finished, 0);
  EXPECT_EQ(Body(endless).actionTimer, -1);
  EXPECT_EQ(g().ref<EffectC13>(endless).frame, 128 + (300 - 256));
}

TEST_F(HitAndStageEffectsTest, C14LetsGoOfItsOwnerWhenActionOrSlot10Differs) {
  GuestAddr block = NewBlock();
  Block(block).halves108[0] = 100;
  Block(block).offset[0] = kUnit;
  // These two words are what the owner has to go on answering, 4 for its action and 9 for the
  // other slot, for the effect to stay attached.
  Block(block).param88 = 4;
  Block(block).param92 = 9;
  int32_t action = 4, match = 9;
  AnswerSlot(EffectC14::kSlotAction, [&](GuestAddr) { return uint32_t(action); });
  AnswerSlot(EffectC14::kSlotMatch, [&](GuestAddr) { return uint32_t(match); });
  struct Case {
    int32_t action, match;
  };
  // Each case changes one of the two answers and leaves the other matching, so either one alone
  // must break the tie.
  for (Case c : {Case{5, 9}, Case{4, 8}}) {
    GuestAddr owner = NewOwner();
    // Gives the owner a table whose slots come back to the lambdas above; without it the two
    // questions would not reach them.
    Obj(owner).base.vtable = PlantTable(0, 12);
    // Both answers match again before the creation, since the case before has changed one of them.
    action = 4;
    match = 9;
    GuestAddr e = CreateEffectC14(g(), owner, block);
    ASSERT_NE(e, 0u);
    EXPECT_EQ(g().ref<EffectC14>(e).action, 4);
    Body(owner).position[0] = 10 * kUnit;
    EffectC14::Update(g(), e);
    EXPECT_EQ(Body(e).position[0], 11 * kUnit);
    action = c.action;
    match = c.match;
    // The owner moves in the same step in which its answer changes. The effect must let go before
    // it follows, so it stays at 11 and does not jump to 51.
    Body(owner).position[0] = 50 * kUnit;
    EffectC14::Update(g(), e);
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(e, &EffectC13::owner)), 0u);
    EXPECT_EQ(Body(e).position[0], 11 * kUnit);
    EXPECT_EQ(Body(e).actionTimer, 98) << "the countdown goes on";
  }
}

TEST_F(HitAndStageEffectsTest, C18RunsItsScriptAndEndsOnThe409thUpdate) {
  GuestAddr e = CreateEffectC18(g(), 0, 0, 0, 256, 5);
  ASSERT_NE(e, 0u);
  EXPECT_EQ(Body(e).drawLayer, 5);
  // Sound effect 336 as it is built, sound effect 337 at frame 128.
  constexpr int32_t kBuiltSound = 336, kFrame128Sound = 337;
  EXPECT_EQ(Cooldown(kBuiltSound), 4);
  Body(e).scaleFactorX = 256;
  size_t before = Objects().size();
  int updates = 0;
  bool strip_seen = false;
  // The limit of 1000 keeps a script that does not end from hanging the test.
  while (Obj(e).finished == 0 && updates < 1000) {
    // Read before the update, so c is the frame which that update handles.
    const int32_t c = g().ref<EffectC18>(e).count.count;
    std::vector<GuestAddr> earlier = Objects();
    EffectC18::Update(g(), e);
    ++updates;
    std::vector<GuestAddr> made = MadeSince(earlier);
    // Frames 0 to 191 make one effect each, and frame 184 makes the strip besides, which is 193
    // objects in all.
    EXPECT_EQ(made.size(), size_t(c <= 191) + size_t(c == 184)) << c;
    for (GuestAddr o : made) {
      // Assigned, not just set, so a strip made on a later frame would turn the flag back to
      // false.
      if (Obj(o).base.vtable.get() == EffectC52::kVTable) strip_seen = c == 184;
    }
    if (c == 128) {
      EXPECT_EQ(Cooldown(kFrame128Sound), 4);
    }
    if (c == 130) {
      EXPECT_EQ(g().ref<EffectC18>(e).mode, 1);
    }
    if (c == 193) {
      EXPECT_EQ(g().ref<EffectC18>(e).mode, 2);
    }
    if (c == 192) {
      EXPECT_EQ(Body(e).acceleration[0], 0) << "the bolt phase turned over";
    }
  }
  EXPECT_EQ(updates, 409);
  EXPECT_TRUE(strip_seen);
  EXPECT_EQ(Objects().size(), before + 192 + 1);
  EXPECT_EQ(Body(e).scaleFactorX, 0) << "the shrink stops at 0";
  EXPECT_EQ(Body(e).scaleFactorY, 8192);
  // The updates handle frames 0 to 408, which makes 409. The last one ends the effect without
  // moving the count on.
  EXPECT_EQ(g().ref<EffectC18>(e).count.count, 408);
}

// --- Flat strip ---------------------------------------------------------------------------------

class FlatStripTest : public HitAndStageEffectsTest {
 protected:
  // The strip members' tables record the draw's calls and the pass questions.
  FlatStripTest() { PlantTable(SpriteObjectC::kVTable, 10); }
  // The scales are written after the creation so that they replace whatever the creator set. The
  // table of the member at 388 is planted so that its calls are recorded too.
  GuestAddr Strip(int32_t sx, int32_t sy, int16_t count) {
    GuestAddr block = NewBlock();
    Block(block).position[1] = 40 * kUnit;
    Block(block).position[2] = 100 * kUnit;
    Block(block).halves108[0] = count;
    GuestAddr e = CreateEffectC52(g(), block);
    EXPECT_NE(e, 0u);
    PlantTable(g().u32(e + 388), 14);  // DisplayObject59's table
    Body(e).scaleX = sx;
    Body(e).scaleY = sy;
    return e;
  }
  std::vector<StripRow> Rows(GuestAddr array) {
    const auto& v = g().ref<ElementArray>(array).items;
    std::vector<StripRow> out;
    // Walks from first to last and copies the rows out, so they stay valid when a later draw
    // refills the array. An array that was not filled has both at 0 and gives no rows.
    for (GuestAddr a = v.first; a < v.last; a += sizeof(StripRow))
      out.push_back(g().ref<StripRow>(a));
    return out;
  }
};

TEST_F(FlatStripTest, NoRowsBelowOneRowOfDepthButStillRegistered) {
  // A full scale of 256 is 72 rows deep, so a scale of 3 is 72 * 3 / 256 = 0.84 of a row and
  // rounds down to none.
  for (int32_t sy : {0, 3}) {
    GuestAddr e = Strip(256, sy, 16);
    // Drops the calls recorded during the set-up, so that Registered shows the draw's own.
    object_calls_.clear();
    EffectC52::Draw(g(), e);
    EXPECT_TRUE(Rows(e + EffectC52::kDisplayRows).empty());
    EXPECT_TRUE(Rows(e + EffectC52::kSpriteRows).empty());
    EXPECT_EQ(Body(e).position[2], 100 * kUnit);
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{e + 388});
  }
}

TEST_F(FlatStripTest, FullScaleProjects72RowsBackToFrontIntoBothArrays) {
  GuestAddr e = Strip(256, 256, 16);
  EffectC52::Draw(g(), e);
  std::vector<StripRow> rows = Rows(e + EffectC52::kDisplayRows);
  std::vector<StripRow> sprite_rows = Rows(e + EffectC52::kSpriteRows);
  ASSERT_FALSE(rows.empty());
  ASSERT_EQ(rows.size(), sprite_rows.size());
  // The two arrays must be equal byte for byte, since either the display or the sprite may be the
  // one that draws them.
  EXPECT_EQ(std::memcmp(rows.data(), sprite_rows.data(), rows.size() * sizeof(StripRow)), 0);
  // The draw shifts the object about to project its edges, so its position has to be back in place
  // afterwards.
  EXPECT_EQ(Body(e).position[0], 0);
  EXPECT_EQ(Body(e).position[2], 100 * kUnit);
  // Row i projects the edges at z0 + 36.0 - i: the first row is the left edge 36.0 to the left.
  GuestAddr at = Alloc(8);
  Body(e).position[0] = -36 * kUnit;
  Body(e).position[2] = 136 * kUnit;
  ComputeObjectViewPosition(g(), e, at, 0, 0);
  const Vec2 first = g().ref<Vec2>(at);
  Body(e).position[0] = 0;
  Body(e).position[2] = 100 * kUnit;
  float last = 0.0f;
  size_t expected_rows = 0;
  std::vector<float> vs;
  // Works out the expected rows with the same projection: the left edge at -36 units, the depth
  // going from 136 down one unit per row.
  for (int32_t i = 0; i < 72; ++i) {
    Body(e).position[0] = -36 * kUnit;
    Body(e).position[2] = (136 - i) * kUnit;
    ComputeObjectViewPosition(g(), e, at, 0, 0);
    float y = g().ref<Vec2>(at).y.get();
    // A row is kept if it lies at least 1.0 below the last one kept, so rows that would fall on
    // the same screen line are dropped. v still counts all 72 steps: row 18 has v 0.25 however
    // many were skipped.
    if (!(float(double(y) - double(last)) < 1.0f)) {
      ++expected_rows;
      vs.push_back(float(i) / 72.0f);
      last = y;
    }
  }
  Body(e).position[0] = 0;
  Body(e).position[2] = 100 * kUnit;
  ASSERT_EQ(rows.size(), expected_rows);
  // The corner check makes sense only if row 0 itself was kept, which a v of 0 shows.
  if (rows.front().v.get() == 0.0f) {
    EXPECT_EQ(rows.front().leftX.get(), first.x.get());
    EXPECT_EQ(rows.front().leftY.get(), first.y.get());
  }
  for (size_t k = 0; k < rows.size(); ++k) EXPECT_EQ(rows[k].v.get(), vs[k]) << k;
  // A second draw empties the arrays first.
  EffectC52::Draw(g(), e);
  EXPECT_EQ(Rows(e + EffectC52::kDisplayRows).size(), expected_rows);
}

TEST_F(FlatStripTest, TheCountFadesBelow8AndMode1RegistersTheSprite) {
  image().F32(display_effects::kParticleShrinkStep, 0.125f);
  struct Case {
    int16_t count;
    float fade;
  };
  // Below 8 the fade is the count times 0.125: 7 gives 0.875 and 0 gives 0. A count of -1 is not
  // clamped and gives -0.125. At 8 the planted 7.5 has to survive.
  for (Case c : {Case{8, 7.5f}, Case{0, 0.0f}, Case{-1, -0.125f}, Case{7, 0.875f}}) {
    GuestAddr e = Strip(256, 256, c.count);
    g().set_f32(e + EffectC52::kFade, 7.5f);
    EffectC52::Draw(g(), e);
    EXPECT_EQ(g().f32(e + EffectC52::kFade), c.fade) << c.count;
  }
  for (uint8_t mode : {0, 1, 2}) {
    SetDisplayMode(mode);
    GuestAddr e = Strip(256, 256, 16);
    object_calls_.clear();
    EffectC52::Draw(g(), e);
    // Mode 1 registers the sprite at 584 and the other two modes the display at 388, but the rows
    // are built for both whichever is used.
    EXPECT_EQ(Registered(), std::vector<GuestAddr>{e + (mode == 1 ? 584u : 388u)});
    EXPECT_EQ(Rows(e + EffectC52::kDisplayRows).size(), Rows(e + EffectC52::kSpriteRows).size());
    EXPECT_FALSE(Rows(e + EffectC52::kSpriteRows).empty());
  }
}

// --- Screen effects -----------------------------------------------------------------------------

class ScreenEffectsTest : public HitAndStageEffectsTest {
 protected:
  // The block holds the hold time first, then the fade-in, then the fade-out, which is also the
  // order of the parameters.
  GuestAddr Flash(int16_t hold, int16_t in = 2, int16_t out = 2) {
    GuestAddr block = NewBlock();
    Block(block).halves108[0] = hold;
    Block(block).halves108[1] = in;
    Block(block).halves108[2] = out;
    Block(block).colour.r = 1.0f;
    Block(block).colour.a = 1.0f;
    GuestAddr e = CreateEffectC34(g(), block);
    EXPECT_NE(e, 0u);
    return e;
  }
  EffectC34& C34(GuestAddr e) { return g().ref<EffectC34>(e); }
  // The command byte carries requests to the flash: a test writes kFlashRelease, and the update
  // answers in the same byte.
  uint8_t& Request(GuestAddr e) { return Obj(e).actor.command; }
  int16_t Phase(GuestAddr e) { return C34(e).latch.current; }
  // Updates until the phase is `phase` (at most `limit` updates); answers the updates run.
  int UntilPhase(GuestAddr e, int16_t phase, int limit = 20) {
    int n = 0;
    // Also stops when the flash has finished, as a phase not reached by then will not come.
    while (Phase(e) != phase && n < limit && Obj(e).finished == 0) {
      UpdateEffectC34(g(), e);
      ++n;
    }
    return n;
  }
};

TEST_F(ScreenEffectsTest, AnEndlessHoldLastsUntilReleased) {
  GuestAddr e = Flash(-1);
  EXPECT_EQ(C34(e).fadeIn, 2);
  EXPECT_EQ(C34(e).hold, -1);
  EXPECT_EQ(Request(e), 0);
  // Phase 3 is where a flash with a hold of -1 waits. Fifty more updates must leave it there.
  UntilPhase(e, 3);
  ASSERT_EQ(Phase(e), 3);
  for (int i = 0; i < 50; ++i) UpdateEffectC34(g(), e);
  EXPECT_EQ(Phase(e), 3);
  EXPECT_EQ(Obj(e).finished, 0);
  Request(e) = kFlashRelease;
  UpdateEffectC34(g(), e);
  // The request is taken in one update: the byte changes to kFlashReleased and the phase goes to
  // 2, the fade-out, in the same call.
  EXPECT_EQ(Request(e), kFlashReleased);
  EXPECT_EQ(Phase(e), 2);
  UntilPhase(e, -1);
  EXPECT_EQ(Obj(e).finished, 1);
}

TEST_F(ScreenEffectsTest, AZeroHoldFadesOutInTheUpdateThatEntersIt) {
  GuestAddr e = Flash(0);
  UntilPhase(e, 1);
  // The update that settles the fade-in enters the hold, and the hold of 0 asks for the fade-out
  // within it.
  EXPECT_EQ(Phase(e), 2);
}

TEST_F(ScreenEffectsTest, AReleaseDuringTheFadeOutDoesNotRestartIt) {
  // A fade-out of 6 leaves room for the two updates below to run in the middle of it.
  GuestAddr e = Flash(0, 2, 6);
  UntilPhase(e, 2);
  ASSERT_EQ(Phase(e), 2);
  UpdateEffectC34(g(), e);
  // Copied before the release. A fade that started again would bring the countdown back up, so a
  // lower count afterwards shows that it went on.
  const int32_t left = C34(e).fader.countdown.count;
  Request(e) = kFlashRelease;
  UpdateEffectC34(g(), e);
  EXPECT_EQ(Request(e), kFlashReleased);
  // No new phase was entered, although the request was taken and answered.
  EXPECT_EQ(C34(e).latch.changed, 0);
  EXPECT_LT(C34(e).fader.countdown.count, left) << "the fade goes on, not again from the start";
}

TEST_F(ScreenEffectsTest, TheFlashIsReapedThroughItsOwnDestructor) {
  PlantTable(0x8200FD98, kTableSlots, {{0, 0x82453508}});
  PlantTable(0x8200FE90, kTableSlots, {{0, 0x82454AD8}});
  GuestAddr owner = NewOwner();
  // Both effects are made before the loop starts, so the first reap pass runs with the other one
  // still listed and must leave it there.
  for (GuestAddr e : {Flash(3), CreateEffectC38(g(), owner, NewBlock())}) {
    EXPECT_TRUE(Reaped(e));
  }
}

// The screen flash and the screen point are reaped through the deleting destructors their
// declared tables name in slot 0, as the image's tables hold them.
TEST_F(ScreenEffectsTest, TheScreenEffectsDeclaredTablesReapThem) {
  std::map<GuestAddr, GuestAddr> words;
  const rex::ClassTable* const classes[] = {&kEffectC34Class, &kEffectC38Class};
  // Two words are expected, one for each of the two classes in the list.
  EXPECT_EQ(PlantClassTableWords(image(), classes, words), 2u);
  GuestAddr owner = NewOwner();
  for (GuestAddr e : {Flash(3), CreateEffectC38(g(), owner, NewBlock())}) {
    EXPECT_TRUE(Reaped(e));
  }
  EXPECT_EQ(logs().Count("is not built"), 0u);
}

class ScreenPointTest : public HitAndStageEffectsTest {
 protected:
  ScreenPointTest() {
    image().F32(addr::kScreenCentreX, 320.0f);
    image().F32(addr::kScreenCentreY, 240.0f);
    // The state block is shared by the whole guest, so it is cleared first. The -1.0 values then
    // mark what the effect has not written.
    State() = GraphicsStateBlock{};
    State().zoomCentreX = -1.0f;
    State().zoomCentreY = -1.0f;
    State().zoomOpacity = -1.0f;
  }
  GraphicsStateBlock& State() { return g().ref<GraphicsStateBlock>(GetGraphicsState(g())); }
  EffectC38& C38(GuestAddr e) { return g().ref<EffectC38>(e); }
  // This hides the fixture's three-coordinate Point within the class. The frame counts 5, 6 and 7
  // differ so that a mix-up of hold, fade-in and fade-out shows.
  GuestAddr Point(GuestAddr owner) {
    GuestAddr block = NewBlock();
    Block(block).offset[0] = 3;
    Block(block).offset[1] = 4;
    Block(block).halves108[0] = 5;
    Block(block).halves108[1] = 6;
    Block(block).halves108[2] = 7;
    GuestAddr e = CreateEffectC38(g(), owner, block);
    EXPECT_NE(e, 0u);
    return e;
  }
  // Projects through the same service as the effect, into a scratch pair, so that results can be
  // compared exactly.
  Vec2 Projected(GuestAddr object, int32_t dx, int32_t dy) {
    GuestAddr at = Alloc(8);
    ComputeObjectViewPosition(g(), object, at, dx, dy);
    return g().ref<Vec2>(at);
  }
};

TEST_F(ScreenPointTest, AtRestTheStateIsLeftAlone) {
  GuestAddr e = Point(0);
  EXPECT_EQ(C38(e).fadeIn, 6);
  EXPECT_EQ(C38(e).hold, 5);
  EXPECT_EQ(C38(e).fadeOut, 7);
  EXPECT_EQ(C38(e).hadOwner, 0);
  ApplyEffectC38ScreenPoint(g(), e);
  EXPECT_EQ(State().zoomOverlay, 0);
  EXPECT_EQ(State().zoomOpacity.get(), -1.0f);
  // A NaN strength is not the rest value.
  C38(e).alpha = std::numeric_limits<float>::quiet_NaN();
  // NaN compares unequal to every number, so it does not pass for the rest value and is written on
  // to the state.
  ApplyEffectC38ScreenPoint(g(), e);
  EXPECT_EQ(State().zoomOverlay, 1);
  EXPECT_TRUE(std::isnan(State().zoomOpacity.get()));
}

TEST_F(ScreenPointTest, WithoutAnOwnerTheFixedPointIsWritten) {
  GuestAddr e = Point(0);
  C38(e).alpha = 0.5f;
  // Moved off the origin to show that the effect's own place plays no part when it was created
  // without an owner.
  Body(e).position[0] = 77 * kUnit;
  ApplyEffectC38ScreenPoint(g(), e);
  EXPECT_EQ(State().zoomOverlay & 1, 1);
  EXPECT_EQ(State().zoomCentreX.get(), 320.0f);
  EXPECT_EQ(State().zoomCentreY.get(), 240.0f);
  EXPECT_EQ(State().zoomOpacity.get(), 0.5f);
}

TEST_F(ScreenPointTest, ItFollowsItsOwnerThenProjectsItsOwnLastPosition) {
  GuestAddr owner = NewOwner();
  Body(owner).position[0] = 30 * kUnit;
  Body(owner).position[2] = 50 * kUnit;
  Body(owner).scaleX = 300;
  Body(owner).shakeOffset = 2;
  GuestAddr e = Point(owner);
  EXPECT_EQ(C38(e).hadOwner, 1);
  EXPECT_EQ(Body(e).position[0], 30 * kUnit);
  EXPECT_EQ(Body(e).scaleX, 300);
  EXPECT_EQ(Body(e).shakeOffset, 2);
  C38(e).alpha = 0.25f;
  Body(owner).position[0] = 60 * kUnit;
  // Taken from the owner's new place with the offsets 3 and 4 from the block, before the effect
  // has caught up with that place.
  Vec2 expected = Projected(owner, 3, 4);
  ApplyEffectC38ScreenPoint(g(), e);
  EXPECT_EQ(State().zoomCentreX.get(), expected.x.get());
  EXPECT_EQ(State().zoomCentreY.get(), expected.y.get());
  EXPECT_EQ(Body(e).position[0], 60 * kUnit) << "synced after the projection";
  GameObject::Destruct(g(), owner);
  // Changing the effect's own depth makes its projection differ from the last one, so a value left
  // over in the state cannot pass.
  Body(e).position[2] = 20 * kUnit;
  // An effect that once had an owner goes on from its own last place; the fixed screen centre is
  // for one created without an owner.
  expected = Projected(e, 3, 4);
  ApplyEffectC38ScreenPoint(g(), e);
  EXPECT_EQ(State().zoomCentreX.get(), expected.x.get());
  EXPECT_EQ(State().zoomCentreY.get(), expected.y.get());
}

TEST_F(ScreenPointTest, TheUpdateRunsThePhasesToTheEnd) {
  image().F32(addr::kFloat8200F544, 2.0f);
  GuestAddr e = Point(0);
  int updates = 0;
  // The limit ends the loop if a phase does not hand over to the next. The block asks for 6, 5 and
  // 7 frames, far below 100.
  while (Obj(e).finished == 0 && updates < 100) {
    UpdateEffectC38(g(), e);
    ++updates;
  }
  EXPECT_EQ(Obj(e).finished, 1);
  EXPECT_LT(updates, 100);
}

}  // namespace
}  // namespace qf::test
