/*
 * Checks the frame updates, creators and destructors of launcher attack objects that live in guest
 * memory. The fixture builds an owner, a patterned parameter block and class tables whose slots
 * record calls and give scripted answers; a test creates an object, sets its phase, timer or
 * position, runs an update and reads guest memory back. Later fixtures derive from it and add the
 * familiars, their formation and their homing attacks. Scripted answers, draws and played sounds
 * are shared fixture state, so loops reset what they count. Positions and speeds are 16.16 fixed
 * point with y growing downward.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <vector>

#include "core/image_constants.h"
#include "core/lists/list_node.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_object.h"
#include "world/attacks/attack_tables.h"
#include "world/attacks/launcher_familiars.h"
#include "world/attacks/launcher_objects.h"
#include "world/display/display_effect_constants.h"
#include "world/display/frame_animators.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_effects.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/objects/object_registry.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// 256.0 in 16.16. Since y grows downward, subtracting from this value places an object above the
// ground line.
constexpr int32_t kGround = 0x1000000;
constexpr GuestAddr kLink = offsetof(LauncherObject04, ownerLink);

// An owner fighter on team 2 with a kind record naming no file, the launchers' image tables
// planted with recording slots, sounds heard and a junk block.
class LauncherUpdatesTest : public ObjectFrameTest {
 protected:
  // The extra slots go straight to the base fixture, so a derived fixture can have more virtual
  // slots watched than the launcher updates need.
  explicit LauncherUpdatesTest(std::initializer_list<uint32_t> watched = {})
      : ObjectFrameTest(watched) {
    HearSoundEffects();
    owner_ = NewOwner(2);
    GameObject& o = Obj(owner_);
    // The owner's layer is 10, so the 11 expected of launchers in later tests shows that they are
    // placed one layer above it.
    o.body.drawLayer = 10;
    o.body.scale = 256;
    o.body.scaleX = 256;
    o.body.scaleY = 256;
    o.body.position[0] = Fixed16(16);
    o.body.position[1] = Fixed16(32);
    o.body.position[2] = Fixed16(48);
    F(owner_).viewScale = 1.5f;
    // Each class table gets 40 planted slots, so a virtual call made inside an update lands in a
    // recording slot that the test can count or answer.
    for (GuestAddr t :
         {LauncherObject01::kVTable, LauncherObject02::kVTable, LauncherObject01B::kVTable,
          LauncherObject03::kVTable, LauncherObject05::kVTable, LauncherObject06::kVTable,
          LauncherObject07::kVTable, GuestAddr(0x82012B0C)}) {
      PlantTable(t, 40);
    }
    block_ = Alloc(sizeof(TransformRecord));
    // Each word holds its own offset on top of 0x0B000000, so a field copied from the block tells
    // where it was read. An acceleration of 0x0B00001C, for example, came from offset 0x1C.
    for (uint32_t k = 0; k < sizeof(TransformRecord); k += 4)
      g().set_u32(block_ + k, 0x0B000000u + k);
    // The pattern is overwritten with 0 here, which keeps the delayed sound off; tests of the
    // thirtieth update set the flag to 1 themselves.
    Block().defaultSound = 0;
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kCoordLow, 0.7f);  // not the image's 0.0: the fused step shows
    image().F32(display_effects::kParticleShrinkStep, 0.1f);
    image().F32(kLauncherFadeStep, 0.0625f);
  }
  TransformRecord& Block() { return g().ref<TransformRecord>(block_); }
  // The launcher on the ground line 256.0 below the origin, at rest.
  GuestAddr Grounded(GuestAddr o) {
    // Velocity and acceleration are cleared together with the position, so whatever the creator
    // copied from the block cannot move the launcher off the line during a long run of updates.
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.groundLine() = uint32_t(kGround);
    b.position[1] = kGround;
    for (int i = 0; i < 3; ++i) b.velocity[i] = b.acceleration[i] = 0;
    return o;
  }
  // Every object registered, in every category.
  std::vector<GuestAddr> Registered() {
    const auto& r = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock);
    std::vector<GuestAddr> out;
    for (int32_t c = 0; c < r.categoryCount; ++c) {
      // The list heads lie 8 bytes apart, one for each category, and each node points back to the
      // object that owns it. Comparing two of these snapshots shows which objects a call has
      // registered.
      GuestAddr node = g().ref<OrderedListHead>(r.categories + 8u * uint32_t(c)).first;
      for (; node; node = g().ref<ListNode>(node).next)
        out.push_back(g().ref<ListNode>(node).owner);
    }
    return out;
  }
  // Sound `id` played since the mark.
  int Count(int32_t id) const {
    int n = 0;
    for (size_t i = mark_; i < Played().size(); ++i) n += Played()[i].id == id;
    return n;
  }
  // The mark, and the sound guard of the registry cleared so that every id may start again.
  void MarkSounds() {
    // Both steps belong together. Moving the mark alone would leave an id played shortly before
    // held back by its cooldown, and a missing sound would then say nothing about the code under
    // test.
    mark_ = Played().size();
    auto& guard = g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).soundCooldowns;
    std::memset(guard, 0, sizeof(guard));
  }
  static float Fade(float step, int n, float one, float low) {
    // Blends from `one` to `low` by t = n x step, as t x low + (one - t). With step 0.1, n 3 and
    // low 0.7 this gives 0.21 + 0.7 = 0.91. The last multiply and add are fused and so rounded
    // once, and the tests compare for exact equality, so splitting them could change the last bit.
    float t = rex::ppc::MulS(float(n), step);
    return std::fmaf(t, low, rex::ppc::SubS(one, t));
  }

  GuestAddr owner_ = 0;
  GuestAddr block_ = 0;
  size_t mark_ = 0;
};

// --- classes ------------------------------------------------------------------------------------

TEST_F(LauncherUpdatesTest, SubclassesSwitchTheirAnimationAfterTheFirstLaunchersPart) {
  GuestAddr two = CreateLauncherObject02(g(), owner_, block_);
  GuestAddr one_b = CreateLauncherObject01B(g(), owner_, block_);
  ASSERT_NE(two, 0u);
  ASSERT_NE(one_b, 0u);
  EXPECT_EQ(Obj(two).base.vtable, LauncherObject02::kVTable);
  EXPECT_EQ(Obj(one_b).base.vtable, LauncherObject01B::kVTable);
  EXPECT_EQ(g().ref<SpriteObject>(two + 420).animation, 253);
  EXPECT_EQ(g().ref<SpriteObject>(one_b + 420).animation, 254);
  // The second launcher takes its vertical acceleration from the block while the 01B variant ends
  // up with 0, so the two differ in more than their animation.
  EXPECT_EQ(Obj(two).body.acceleration[1], int32_t(0x0B00001C)) << "the block's acceleration y";
  EXPECT_EQ(Obj(one_b).body.acceleration[1], 0);
  EXPECT_EQ(Obj(two).body.drawLayer, 11);
  EXPECT_EQ(HandleGet(g(), two + kLink), owner_);

  GuestAddr three = CreateLauncherObject03(g(), owner_, block_);
  ASSERT_NE(three, 0u);
  EXPECT_EQ(Obj(three).base.vtable, LauncherObject03::kVTable);
  EXPECT_EQ(LauncherObject03::GetDisplayMember(g(), three), three + 960);
  for (auto create : {CreateLauncherObject01B, CreateLauncherObject03}) {
    // Without an owner a creator has to answer 0 and leave the number of live blocks as it was, so
    // a block allocated before the owner check and then forgotten would show here.
    uint32_t live = heap().live_blocks();
    EXPECT_EQ(create(g(), 0, block_), 0u);
    EXPECT_EQ(heap().live_blocks(), live);
  }
}

TEST_F(LauncherUpdatesTest, PlacedLaunchersTakeTheOwnersTintStatsAndScaleFloat) {
  // A value set on the owner before creation, so that finding 6 in both launchers proves it was
  // copied and is no default of the constructor.
  Obj(owner_).actor.slotCopy = 6;
  GuestAddr five = CreateLauncherObject05(g(), owner_, 1, 2, 3);
  GuestAddr six = CreateLauncherObject06(g(), owner_, 4, 5, 6);
  ASSERT_NE(five, 0u);
  ASSERT_NE(six, 0u);
  EXPECT_EQ(Obj(five).base.vtable, LauncherObject05::kVTable);
  EXPECT_EQ(Obj(six).base.vtable, LauncherObject06::kVTable);
  EXPECT_EQ(g().ref<LauncherObject05>(five).scaleFloat, 1.5f);
  EXPECT_EQ(g().u32(six + 960), 0u) << "06 is 960 bytes: nothing of its own there";
  for (GuestAddr o : {five, six}) {
    EXPECT_EQ(Obj(o).actor.stats[5], 6) << "the owner's stat bytes";
    EXPECT_EQ(Obj(o).actor.slotCopy, 6);
    EXPECT_EQ(Obj(o).body.drawLayer, 11);
    EXPECT_EQ(Obj(o).small.boxLists, 255);
  }
  // The three coordinates are taken as raw fixed-point units: the argument 6 arrives as 6, not as
  // 6.0.
  EXPECT_EQ(Obj(six).body.position[2], 6);
}

// Every launcher creator, called at its address, asks operator new for its class's bytes and ends
// with its class table; the familiars' creator makes four, each held by the owner.
TEST_F(LauncherUpdatesTest, EveryCreatorAllocatesItsClassesBytesWithItsTable) {
  struct Row {
    const char* name;
    GuestAddr address;
    uint32_t bytes;
    GuestAddr table;
    // Tells whether the second argument is the parameter block. The other creators take plain
    // numbers there, and the row passes 0 for them.
    bool takesBlock;
  };
  const Row rows[] = {
      {"CreateLauncherObject02", 0x824684B8, 964, 0x82011300, true},
      {"CreateLauncherObject01B", 0x82468518, 964, 0x82011360, true},
      {"CreateLauncherObject03", 0x82468588, 1188, 0x820113C0, true},
      {"CreateLauncherObject04", 0x824685E8, 960, 0x82011418, false},
      {"CreateLauncherObject05", 0x82468660, 964, 0x82011478, false},
      {"CreateLauncherObject06", 0x824686C8, 960, 0x820114D8, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Calling through the guest address also tests the binding of that address to the creator. The
    // call passes the same number of arguments for each row, and those a creator does not use are
    // zeros.
    GuestAddr o = rex::CallGuest<GuestAddr>(g(), row.address, owner_, row.takesBlock ? block_ : 0u,
                                            0u, 0u, 0u, 0u);
    ASSERT_NE(o, 0u);
    EXPECT_EQ(heap().BlockSize(o), row.bytes);
    EXPECT_EQ(Obj(o).base.vtable, row.table);
  }
  rex::CallGuest<GuestAddr>(g(), 0x82468730, owner_);
  // The owner keeps its four familiars in handles 8 bytes apart from offset 128, so they lie at
  // 128, 136, 144 and 152.
  for (uint32_t i = 0; i < 4; ++i) {
    GuestAddr o = HandleGet(g(), owner_ + 128 + 8 * i);
    ASSERT_NE(o, 0u) << i;
    EXPECT_EQ(heap().BlockSize(o), 1012u) << i;
    EXPECT_EQ(Obj(o).base.vtable, 0x82011538u) << i;
  }
}

TEST_F(LauncherUpdatesTest, DeletingDestructorsFreeOnlyForBitZero) {
  GuestAddr five = CreateLauncherObject05(g(), owner_, 1, 2, 3);
  GuestAddr fam = CreateLauncherObject07(g(), owner_);
  ASSERT_NE(fam, 0u);
  GuestAddr beam = NewAttack();
  // The familiar is given an attack in its handle at 960 first, so its destructor runs while that
  // handle is still in use.
  HandleRelease(g(), fam + 960, beam);
  EXPECT_EQ(LauncherObject04::DeletingDestructor(g(), five, 0), five);
  EXPECT_EQ(heap().BlockSize(five), 964u) << "kept without bit 0";
  EXPECT_EQ(LauncherObject07::DeletingDestructor(g(), fam, 1), fam);
  EXPECT_EQ(heap().BlockSize(fam), 0u);
  // The creator returns the last of the four familiars, so it is the handle at 152, the fourth,
  // that has to read empty after the deletion.
  EXPECT_EQ(HandleGet(g(), owner_ + 152), 0u) << "the owner's handle reads the familiar gone";
}

TEST_F(LauncherUpdatesTest, ImageTablesTakeTheLauncherRowsWhereNothingAnswers) {
  // Two fresh addresses fill the class-logic and destructor slots. As nothing answers at them,
  // binding the classes can put the launcher's own functions there, and the virtual calls below
  // then reach real code instead of recorders.
  GuestAddr step = NextFakeAddress(), destroy = NextFakeAddress();
  PlantTable(LauncherObject05::kVTable, 40, {{AttackObject::kSlotClassLogic, step}, {0, destroy}});
  BindClasses();
  GuestAddr five = CreateLauncherObject05(g(), owner_, 0, 0, 0);
  // The done slot answers 1, so a real Update leaves a visible trace by setting `finished`; a mere
  // recorder in slot 16 would leave it 0.
  AnswerSlot(LauncherObject::kSlotDone, [](GuestAddr) { return 1u; });
  rex::CallVirtual<void>(g(), five, AttackObject::kSlotClassLogic);
  EXPECT_EQ(Obj(five).finished, 1) << "slot 16 is LauncherObject05::Update";
  rex::CallVirtual<GuestAddr>(g(), five, 0, 1u);
  EXPECT_EQ(heap().BlockSize(five), 0u) << "slot 0 the launchers' deleting destructor";
}

// --- LauncherObject01 ---------------------------------------------------------------------------

TEST_F(LauncherUpdatesTest, FirstLauncherReleasesOnceAndSoundsItsDelayOnTheThirtiethUpdate) {
  // The flag decides whether the delayed sound plays at all, so both values run through the same
  // forty updates. With 0 the release and its sound 32 still happen, but sound 941 stays silent.
  for (uint8_t flag : {1, 0}) {
    Block().defaultSound = flag;
    GuestAddr o = Grounded(CreateLauncherObject01B(g(), owner_, block_));
    AnswerSlot(LauncherObject::kSlotPhase, [](GuestAddr) { return 3u; });
    MarkSounds();
    // The release is seen through the heap: the first update must add blocks, and the count taken
    // after it must still hold at update 40, so no second attack was spawned.
    uint32_t live = heap().live_blocks();
    LauncherObject01::Update(g(), o);
    EXPECT_GT(heap().live_blocks(), live) << "an AttackObject08";
    live = heap().live_blocks();
    // Starts at 2 because the first update has already run above; i is therefore the number of
    // updates made so far, and 29 and 30 enclose the moment of the delayed sound.
    for (int i = 2; i <= 40; ++i) {
      LauncherObject01::Update(g(), o);
      if (i == 29) {
        EXPECT_EQ(Count(941), 0);
      }
      if (i == 30) {
        EXPECT_EQ(Count(941), flag ? 1 : 0);
      }
    }
    EXPECT_EQ(heap().live_blocks(), live) << "one release";
    EXPECT_EQ(Count(32), 1);
    EXPECT_EQ(Count(941), flag ? 1 : 0);
    // This byte remembers that the attack is out, which fits the single release although the phase
    // slot answers 3 on each frame.
    EXPECT_EQ(Obj(o).actor.byte242, 1);
    EXPECT_EQ(Obj(o).finished, 0);
  }
}

TEST_F(LauncherUpdatesTest, FirstLauncherFadesInTheClosingPhasesAndKeepsCounting) {
  GuestAddr o = Grounded(CreateLauncherObject01B(g(), owner_, block_));
  uint32_t phase = 20;
  // The phase is captured by reference, so assigning to the variable later changes what the slot
  // answers without scripting it again.
  AnswerSlot(LauncherObject::kSlotPhase, [&](GuestAddr) { return phase; });
  const be<float>& alpha = g().ref<SpriteObject>(o + 420).colour[3];
  for (int i = 0; i < 3; ++i) LauncherObject01::Update(g(), o);
  EXPECT_EQ(alpha.get(), Fade(0.1f, 3, 1.0f, 0.7f));
  // Phase 5 lies outside the closing phases, so this update must not advance the fade. Three
  // updates at 20, one at 5 and one at 21 leave the counter at 4, not 5 and not restarted at 1.
  phase = 5;
  LauncherObject01::Update(g(), o);
  phase = 21;
  LauncherObject01::Update(g(), o);
  EXPECT_EQ(Obj(o).body.actionTimer, 4) << "the counter goes on";
  EXPECT_EQ(alpha.get(), Fade(0.1f, 4, 1.0f, 0.7f));
  // Four more updates bring the counter from 4 to 8. There the formula would give 0.56 + 0.2 =
  // 0.76, so an exact 0.7 shows that the end value is stored directly.
  for (int i = 0; i < 4; ++i) LauncherObject01::Update(g(), o);
  EXPECT_EQ(alpha.get(), 0.7f) << "from 8 on the constant";
}

TEST_F(LauncherUpdatesTest, FirstLauncherEndsOnItsSlotItsOwnerOrRisingTooHigh) {
  struct Case {
    int32_t y;
    uint8_t done;
    bool owner;
    bool ends;
  };
  // The height limit is 768.0 above the ground line: 0x3000000 above still lives and one unit more
  // ends the launcher. Lying 0x7000000 below the line does not end it, so only rising is limited.
  for (const Case& c :
       {Case{kGround, 0, true, false}, Case{kGround + 0x7000000, 0, true, false},
        Case{kGround - 0x3000000, 0, true, false}, Case{kGround - 0x3000001, 0, true, true},
        Case{kGround, 1, true, true}, Case{kGround, 0, false, true}}) {
    GuestAddr o = Grounded(CreateLauncherObject01B(g(), owner_, block_));
    Obj(o).body.position[1] = c.y;
    AnswerSlot(LauncherObject::kSlotDone, [&](GuestAddr) { return uint32_t(c.done); });
    if (!c.owner) HandleRelease(g(), o + kLink, 0);
    // Calls pile up across the cases, so they are dropped here to let the counts below speak for
    // one update.
    object_calls_.clear();
    LauncherObject01::Update(g(), o);
    EXPECT_EQ(Obj(o).finished, c.ends ? 1 : 0) << c.y << " " << int(c.done) << " " << c.owner;
    // These counts pin the order inside the update. A lost owner ends it before the prepare slot
    // is called, while the done slot and the height end it after that call but before the phase is
    // asked.
    EXPECT_EQ(ObjectCallsOf(LauncherObject::kSlotPrepare).size(), c.owner ? 1u : 0u);
    EXPECT_EQ(ObjectCallsOf(LauncherObject::kSlotPhase).size(), c.ends ? 0u : 1u);
  }
}

// --- LauncherObject02, 03, 05, 06 ---------------------------------------------------------------

TEST_F(LauncherUpdatesTest, FallingPieceBouncesSettlesAndFades) {
  uint32_t phase = 0;
  AnswerSlot(LauncherObject::kSlotPhase, [&](GuestAddr) { return phase; });
  GuestAddr o = Grounded(CreateLauncherObject02(g(), owner_, block_));
  AttackBody& b = AttackBody::Of(Obj(o).body);
  // 7.0 above the line with a speed of 7.0 brings the piece exactly onto it in one update, since
  // `Grounded` has cleared the acceleration.
  b.position[1] = kGround - 0x70000;
  b.velocity[1] = Fixed16(7);
  // The lowest and the highest draw, which put the two random speeds at the ends of their ranges:
  // x leaves at -1.0 and z one unit short of 3.0.
  ScriptDraws({0, 0xFFFFFFFF});
  LauncherObject02::Update(g(), o);
  EXPECT_EQ(b.position[1], kGround);
  // The bounce turns the speed round and keeps a third of it, cut to whole units: 0x70000 is
  // 458752, a third is 152917, which is 0x25555.
  EXPECT_EQ(b.velocity[1], -0x25555);
  EXPECT_EQ(b.velocity[0], -0x10000);
  EXPECT_EQ(b.velocity[2], 0x2FFFF);
  EXPECT_EQ(Count(937), 1);
  EXPECT_EQ(ObjectCallsOf(LauncherObject::kSlotLanded).size(), 1u);

  phase = 3;
  Grounded(o);
  // A small leftover speed, there to show that settling clears it; `Grounded` alone would have
  // left 0 and proved nothing.
  b.velocity[0] = 5;
  MarkSounds();
  for (int i = 0; i < 3; ++i) LauncherObject02::Update(g(), o);
  EXPECT_EQ(ObjectCallsOf(LauncherObject::kSlotLanded).size(), 4u)
      << "settles on every frame on the line";
  EXPECT_EQ(b.velocity[0], 0);
  EXPECT_EQ(Count(939), 1) << "the settle's sound, then held back by the guard";
  EXPECT_EQ(Count(937), 0) << "not the bounce's";

  phase = 6;
  // Starts two steps before the end of the fade. Count 15 gives t = 0.9375 and an alpha of 0.65625
  // + 0.0625 = 0.71875, and count 16 takes the constant 0.7.
  b.actionTimer = 14;
  const be<float>& alpha = g().ref<SpriteObject>(o + 420).colour[3];
  LauncherObject02::Update(g(), o);
  EXPECT_EQ(alpha.get(), Fade(0.0625f, 15, 1.0f, 0.7f));
  LauncherObject02::Update(g(), o);
  EXPECT_EQ(alpha.get(), 0.7f);
  EXPECT_EQ(b.actionTimer, 16);
  phase = 7;
  LauncherObject02::Update(g(), o);
  EXPECT_EQ(b.actionTimer, 16) << "above 6 nothing";
}

TEST_F(LauncherUpdatesTest, FallingPieceCountsItsDelayDown) {
  for (uint8_t flag : {1, 0}) {
    Block().defaultSound = flag;
    GuestAddr o = Grounded(CreateLauncherObject02(g(), owner_, block_));
    AnswerSlot(LauncherObject::kSlotPhase, [](GuestAddr) { return 1u; });
    MarkSounds();
    // The expected sound falls on update 30, so the first loop stops just short of it and the
    // second runs past it to show that it plays once.
    for (int i = 1; i <= 29; ++i) LauncherObject02::Update(g(), o);
    EXPECT_EQ(Count(923), 0);
    for (int i = 30; i <= 35; ++i) LauncherObject02::Update(g(), o);
    EXPECT_EQ(Count(923), flag ? 1 : 0);
  }
}

TEST_F(LauncherUpdatesTest, HeavyPieceShakesTheViewFromExtent512) {
  // The two extents lie on either side of the limit. 511 comes first and must leave the countdown
  // and amplitude at the 0 written below, while 512 must set both.
  for (int32_t extent : {511, 512}) {
    Block().extent = extent;
    GuestAddr o = Grounded(CreateLauncherObject03(g(), owner_, block_));
    // One unit of 1.0 above the line with a speed of 1.0, so the very first update is the landing.
    Obj(o).body.position[1] = kGround - 0x10000;
    Obj(o).body.velocity[1] = Fixed16(1);
    // Set by hand so that the landing has something to clear; an option that was already 0 would
    // hide a missing step.
    g().set_u8(o + 960 + kAnimatorOption, 1);
    // This record is global and outlives the launcher, so it is reset for each extent.
    auto& c = g().ref<CountdownRecord>(GlobalRecordAddress(GlobalRecord::kPlayCounters));
    c.countdown = 0;
    c.amplitude = 0;
    MarkSounds();
    AnswerSlot(DisplayObject::kSlotGetFrame, [](GuestAddr) { return 0u; });
    LauncherObject03::Update(g(), o);
    EXPECT_EQ(g().u8(o + 960 + kAnimatorOption), 0) << "the landing lets the animation run";
    EXPECT_EQ(Count(938), 1);
    EXPECT_EQ(c.countdown, extent >= 512 ? 64 : 0) << extent;
    EXPECT_EQ(c.amplitude, extent >= 512 ? 8 << 15 : 0) << extent;
    EXPECT_EQ(Obj(o).body.scaleX, extent) << "the scales refreshed (stretch 256)";
    // At the end of its display animation it vanishes on the next update.
    g().set_u8(o + 960 + kLoopedFlagAt220, 1);
    LauncherObject03::Update(g(), o);
    EXPECT_EQ(Obj(o).finished, 1);
  }
}

TEST_F(LauncherUpdatesTest, HeavyPieceHitsWithAnimation511UnderTheOption) {
  FrameBoxData d = NewFrameBoxData(512, 4);
  AddFrames(d, 255, 1);
  AddFrames(d, 511, 1);
  // Only the frame of animation 511 carries this flag, and animation 255 has a plain frame. A
  // refilled hit mask therefore tells which of the two animations the update looked up.
  FrameEntry(d, 511, 0).flagBytes[1] = 0x10;
  F(owner_).animations = d.table;
  AnswerSlot(DisplayObject::kSlotGetFrame, [](GuestAddr) { return 0u; });
  for (bool option : {false, true}) {
    RuleOption(option);
    GuestAddr o = Grounded(CreateLauncherObject03(g(), owner_, block_));
    // Cleared after creation, so that all ones afterwards can come from the update alone and not
    // from the constructor.
    Obj(o).actor.hitMask = 0;
    Obj(o).actor.freezeTimer = 0;
    LauncherObject03::Update(g(), o);
    EXPECT_EQ(Obj(o).actor.hitMask, option ? 0xFFFFFFFFu : 0u) << option;
    EXPECT_EQ(Obj(o).small.boxLists & 0x08, 0);
  }
}

TEST_F(LauncherUpdatesTest, EachPiecesCountdownEndsOnItsThirtiethUpdateWithItsOwnSound) {
  // Neither a landing nor a fade: phase 1 for the falling piece, frame 3 for the heavy one.
  AnswerSlot(LauncherObject::kSlotPhase, [](GuestAddr) { return 1u; });
  AnswerSlot(DisplayObject::kSlotGetFrame, [](GuestAddr) { return 3u; });
  struct Case {
    const char* piece;
    // Both creators and both updates share one signature, so one loop can drive either piece
    // through plain function pointers.
    GuestAddr (*create)(Guest, GuestAddr, GuestAddr);
    void (*update)(Guest, GuestAddr);
    int32_t sound;
    bool display;  // its display has no frames here: its end flag cleared before each update
  };
  const Case cases[] = {{"falling", &CreateLauncherObject02, &LauncherObject02::Update, 923, false},
                        {"heavy", &CreateLauncherObject03, &LauncherObject03::Update, 131, true}};
  for (const Case& c : cases) {
    for (uint8_t flag : {1, 0}) {
      SCOPED_TRACE(testing::Message()
                   << "the " << c.piece << " piece, countdown flag " << int(flag));
      Block().defaultSound = flag;
      GuestAddr o = Grounded(c.create(g(), owner_, block_));
      auto update = [&](int from, int to) {
        for (int i = from; i <= to; ++i) {
          // The end flag at offset 220 of the display would make the piece vanish on its next
          // update, as the shaking test shows. Clearing it each time keeps the heavy piece alive
          // for all forty updates.
          if (c.display) g().set_u8(o + 960 + kLoopedFlagAt220, 0);
          c.update(g(), o);
        }
      };
      MarkSounds();
      update(1, 29);
      EXPECT_EQ(Count(c.sound), 0);
      update(30, 30);
      EXPECT_EQ(Count(c.sound), flag);
      // Clearing the cooldowns here matters: without it a second sound from the countdown could be
      // swallowed by the guard and the check for silence would pass wrongly.
      MarkSounds();
      update(31, 40);
      EXPECT_EQ(Count(c.sound), 0) << "the countdown sounds once";
      EXPECT_EQ(Obj(o).finished, 0);
    }
  }
}

TEST_F(LauncherUpdatesTest, SmallLaunchersEndBySlotOrOwnerAndSixAsksForItsSound) {
  GuestAddr five = CreateLauncherObject05(g(), owner_, 0, 0, 0);
  GuestAddr six = CreateLauncherObject06(g(), owner_, 0, 0, 0);
  uint32_t ask = 0;
  // The answer decides whether sound 775 plays: 0 keeps launcher 06 silent and 1 lets it sound.
  // The question carries the argument 5 in r4.
  AnswerSlot(LauncherObject::kSlotAsk, [&](GuestAddr) { return ask; });
  LauncherObject06::Update(g(), six);
  EXPECT_EQ(Count(775), 0);
  ask = 1;
  LauncherObject06::Update(g(), six);
  EXPECT_EQ(Count(775), 1);
  ASSERT_EQ(ObjectCallsOf(LauncherObject::kSlotAsk).size(), 2u);
  EXPECT_EQ(ObjectCallsOf(LauncherObject::kSlotAsk)[0].r4, 5u);
  LauncherObject05::Update(g(), five);
  EXPECT_EQ(Obj(five).finished, 0);
  // Once the done slot answers 1, launcher 06 finishes before it asks about its sound, which is
  // why the number of questions stays at 2 below.
  AnswerSlot(LauncherObject::kSlotDone, [](GuestAddr) { return 1u; });
  LauncherObject05::Update(g(), five);
  LauncherObject06::Update(g(), six);
  EXPECT_EQ(Obj(five).finished, 1);
  EXPECT_EQ(Obj(six).finished, 1);
  EXPECT_EQ(ObjectCallsOf(LauncherObject::kSlotAsk).size(), 2u) << "no question once done";
  GuestAddr lone = CreateLauncherObject05(g(), owner_, 0, 0, 0);
  HandleRelease(g(), lone + kLink, 0);
  LauncherObject05::Update(g(), lone);
  EXPECT_EQ(Obj(lone).finished, 1);
}

TEST_F(LauncherUpdatesTest, ThrownBodyEndsOnItsLifeTheGroundAContactOrItsOwner) {
  struct Case {
    const char* what;
    int16_t life;
    // The ground line is derived from this, so 0 puts the body exactly on the line, where it lives
    // on, and 1 puts it a single unit below, where it ends.
    int32_t below;  // y past the ground line after the move
    uint8_t contact;
    bool owner;
    bool ends;
  };
  for (const Case& c :
       {Case{"life 0", 0, -0x10000, 0, true, true}, Case{"on the line", 5, 0, 0, true, false},
        Case{"one unit below", 5, 1, 0, true, true}, Case{"contact", 5, -0x10000, 0x01, true, true},
        Case{"owner gone", 0, -0x10000, 0, false, true}}) {
    // Created at 0, 0, 0 with a sideways speed of 2.0 and the life of the case. Vertical speed and
    // acceleration are cleared next, so y cannot drift away from the ground line chosen for the
    // case.
    GuestAddr o = CreateLauncherObject04(g(), owner_, 0, 0, 0, 0x20000, c.life);
    ASSERT_NE(o, 0u);
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.facing = 1;
    b.velocity[1] = 0;
    for (int i = 0; i < 3; ++i) b.acceleration[i] = 0;
    b.groundLine() = uint32_t(b.position[1] - c.below);
    Obj(o).actor.actionFlags = c.contact;
    if (!c.owner) HandleRelease(g(), rex::AddrOf(o, &LauncherObject04::ownerLink), 0);
    int32_t x = b.position[0];
    LauncherObject04::Step(g(), o);
    EXPECT_EQ(Obj(o).finished, c.ends ? 1 : 0) << c.what;
    // Life is tested before the move. With life 0 the body ends where it stands, while a body that
    // ends by ground or contact has still made its move of 2.0 first.
    bool moved = c.life > 0 && c.owner;
    EXPECT_EQ(b.position[0], moved ? x - 0x20000 : x) << c.what << ": facing left moves to -x";
    // A held owner costs one unit of life even on the ending frame, so life 0 becomes -1. Without
    // an owner the step ends before the count, and life stays as it was.
    EXPECT_EQ(b.life(), c.owner ? c.life - 1 : c.life) << c.what;
    EXPECT_EQ(TakeBoxes().list1.size(), 0u) << "its boxes come from the update";
  }
}

TEST_F(LauncherUpdatesTest, LauncherUpdateStepsAFinishedOneOnlyAndNeedsTheOwnersTable) {
  GuestAddr o = CreateLauncherObject04(g(), owner_, 0, 0, 0, 0, 10);
  ASSERT_NE(o, 0u);
  // A table of the test's own replaces the class table, so the class logic is a recorder and the
  // checks see what the shared update does by itself.
  Obj(o).base.vtable = PlantTable(0, 32);
  LauncherBaseObject& l = g().ref<LauncherBaseObject>(o);
  l.word948 = 0;
  // Each stretch is taken out of 256: 512 x 128 / 256 gives 256 for x, and 512 x 256 / 256 gives
  // 512 for y.
  Obj(o).body.scale = 512;
  Obj(o).body.scaleFactorX = 128;
  Obj(o).body.scaleFactorY = 256;
  LauncherObject::Update(g(), o);
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotClassLogic).size(), 1u);
  EXPECT_EQ(Obj(o).body.scaleX, 256);
  EXPECT_EQ(Obj(o).body.scaleY, 512);
  EXPECT_EQ(TakeBoxes().list1.size(), 0u) << "no frame-box table";

  Obj(o).finished = 1;
  // A changed scale makes a refresh visible. If the finished launcher still refreshed its scales,
  // scaleX would become 256 x 128 / 256 = 128 instead of staying 256.
  Obj(o).body.scale = 256;
  LauncherObject::Update(g(), o);
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotClassLogic).size(), 2u) << "stepped all the same";
  EXPECT_EQ(Obj(o).body.scaleX, 256) << "nothing else";
}

// --- the familiars ------------------------------------------------------------------------------

class FamiliarsTest : public LauncherUpdatesTest {
 protected:
  // The current-action slot is watched as well, because the familiars read their variant and their
  // owner's action through it.
  FamiliarsTest() : LauncherUpdatesTest({GameObject::kSlotCurrentAction}) {
    for (size_t i = 0; i < kFamiliars; ++i) {
      // The records are cleared word by word so that they name no file, and two words are then
      // filled with values ending in the record's index, which keeps the four records distinct.
      for (uint32_t k = 0; k < sizeof(FighterKindRecord); k += 4) {
        image().U32(kFamiliarKindRecords[i] + k, 0);
      }
      image().U32(kFamiliarKindRecords[i] + 40, 0x11110000u + uint32_t(i));
      image().U32(kFamiliarKindRecords[i] + 64, 0x22220000u + uint32_t(i));
    }
  }
  // An opponent fighter (team 5) in slot 0 at (x, y, z).
  GuestAddr Opponent(int32_t x, int32_t y, int32_t z) {
    GuestAddr t = NewOwner(5);
    Obj(t).body.position[0] = x;
    Obj(t).body.position[1] = y;
    Obj(t).body.position[2] = z;
    // Places the new fighter in slot 0 at once, so a later call replaces the opponent that was
    // there.
    PlaceInSlot(0, t);
    return t;
  }
  GuestAddr Familiar(int32_t variant = 253) {
    GuestAddr o = crt::OperatorNew(g(), sizeof(LauncherObject07));
    // The block is filled with 0xCD before construction, so a field the constructor leaves unset
    // holds an odd value instead of a convenient 0.
    std::memset(g().host(o), 0xCD, sizeof(LauncherObject07));
    return LauncherObject07::Construct(g(), o, owner_, variant);
  }
};

TEST_F(FamiliarsTest, FourFamiliarsOnTheDiagonalsInVariantOrder) {
  Obj(owner_).actor.level = 9;
  GuestAddr last = CreateLauncherObject07(g(), owner_);
  for (uint32_t i = 0; i < 4; ++i) {
    GuestAddr o = HandleGet(g(), owner_ + 128 + 8 * i);
    ASSERT_NE(o, 0u) << i;
    if (i == 3) {
      EXPECT_EQ(o, last);
    }
    // A full turn is 1024 units, so 128 + 256 x i gives 45, 135, 225 and 315 degrees. Sine and
    // cosine are scaled to 16384 and rounded, as whole numbers are what the positions are built
    // from.
    double angle = 2 * std::numbers::pi * (128 + 256 * i) / 1024;
    int32_t s = int32_t(std::lround(16384 * std::sin(angle)));
    int32_t c = int32_t(std::lround(16384 * std::cos(angle)));
    const GameObject& f = Obj(o);
    EXPECT_EQ(f.actor.descriptor, kFamiliarKindRecords[i]);
    EXPECT_EQ(g().ref<SpriteObject>(o + 420).animation, -1) << "no picture without a file";
    // 16384 x 64 is 0x100000, so the familiars start on a circle of radius 16.0. At 45 degrees s
    // is 11585, which puts x about 11.3 to the right of the owner.
    EXPECT_EQ(f.body.position[0], 0x100000 + s * 64) << i;
    // The term 256 x 256 x 64 is 0x400000, so the centre of the circle lies 64.0 above the owner.
    EXPECT_EQ(f.body.position[1], 0x200000 - (c + 256 * 256) * 64) << i;
    EXPECT_EQ(f.body.position[2], 0x300000);
    // 16384 x 8 is 0x20000, so each familiar leaves the centre at 2.0 along its own diagonal.
    EXPECT_EQ(f.body.velocity[0], s * 8);
    EXPECT_EQ(f.body.velocity[1], -c * 8);
    EXPECT_EQ(f.body.acceleration[1], 0x2000);
    EXPECT_EQ(f.actor.gaugeA, 9999);
    EXPECT_EQ(f.actor.attributeCodes, uint16_t(i)) << "the plain start value";
    EXPECT_EQ(g().ref<LauncherObject07>(o).attributes.strength, 16);
    EXPECT_EQ(g().ref<LauncherObject07>(o).boxSize.v[2], 8);
    EXPECT_EQ(HandleGet(g(), o + 160), owner_);
    EXPECT_EQ(HandleGet(g(), RootOwnerHandle(o)), owner_);
  }
  // A missing owner makes the creator answer 0, as with the other launchers.
  EXPECT_EQ(CreateLauncherObject07(g(), 0), 0u);
}

TEST_F(FamiliarsTest, AFailedFourthAllocationAnswers0AndTheThreeLiveOn) {
  // The first budget of successful requests that reaches the fourth familiar's block.
  bool found = false;
  for (uint32_t n = 0; n < 1000 && !found; ++n) {
    // The handles are emptied before each try, because a familiar left from an earlier budget
    // would make the check of the third handle pass too soon.
    for (uint32_t i = 0; i < 4; ++i) HandleRelease(g(), owner_ + 128 + 8 * i, 0);
    heap().FailAfter(n);
    GuestAddr last = CreateLauncherObject07(g(), owner_);
    heap().FailAll(false);
    // The handle at 144 is the third. While it is still empty the budget ran out too early, so the
    // next try allows one request more.
    if (HandleGet(g(), owner_ + 144) == 0) continue;
    found = true;
    EXPECT_EQ(last, 0u);
    EXPECT_EQ(HandleGet(g(), owner_ + 152), 0u);
    for (uint32_t i = 0; i < 3; ++i) EXPECT_NE(HandleGet(g(), owner_ + 128 + 8 * i), 0u) << i;
  }
  // Makes the test fail if no budget below 1000 gets that far; otherwise the checks inside the
  // loop would be skipped unnoticed.
  EXPECT_TRUE(found);
}

TEST_F(FamiliarsTest, OtherVariantsTakeTheFirstRecordAndTheOptionTheRuledStartValue) {
  // 7 is no variant of the four, so it falls back to the first kind record, while 255 below picks
  // its own.
  GuestAddr o = Familiar(7);
  EXPECT_EQ(Obj(o).actor.descriptor, 0x82015DE0u);
  RuleOption(true);
  Event(1);  // the bit alone counts here
  o = Familiar(255);
  EXPECT_EQ(Obj(o).actor.descriptor, 0x82015F00u);
  EXPECT_EQ(Obj(o).actor.attributeCodes, 3u);
}

TEST_F(FamiliarsTest, BeamHoldsFromCounter32AndLetsGoAt96) {
  GuestAddr o = Familiar();
  Obj(o).body.position[0] = Fixed16(16);
  GuestAddr t = Opponent(0x100000, 0x800000, 0x300000);
  Obj(owner_).actor.gaugeB = 3;
  // This first call only finds the opponent near and switches to the attack; the counter runs from
  // 0 in the loop that follows.
  LauncherObject07::HoverBeam(g(), o);
  ASSERT_EQ(Obj(o).actor.byte242, 1) << "within 64.0: attack";
  std::vector<int> spawned;
  for (int n = 0; n <= 96; ++n) {
    // The opponent is put back onto the familiar's x and z on each frame, so the attack cannot
    // lose it by drifting.
    Obj(t).body.position[0] = Obj(o).body.position[0];
    Obj(t).body.position[2] = Obj(o).body.position[2];
    uint32_t live = heap().live_blocks();
    EXPECT_EQ(LauncherObject07::HoverBeam(g(), o), 1u);
    // The number of blocks gained in one call stands for what was spawned. The cast to int keeps a
    // call that frees more than it makes from turning into a huge number.
    spawned.push_back(int(heap().live_blocks() - live));
    if (n == 31) {
      EXPECT_EQ(HandleGet(g(), o + 960), 0u);
    }
    if (n == 32) {
      EXPECT_NE(HandleGet(g(), o + 960), 0u);
    }
  }
  EXPECT_GT(spawned[0], 0) << "a spark at 0";
  EXPECT_EQ(spawned[1], 0);
  EXPECT_GT(spawned[2], 0);
  // Both counts are even, so both frames spawn a spark, and what 32 has on top of 30 is the beam.
  EXPECT_GT(spawned[32], spawned[30]) << "the beam";
  GuestAddr beam = HandleGet(g(), o + 960);
  ASSERT_NE(beam, 0u);
  EXPECT_EQ(Obj(beam).finished, 1) << "finished at 96";
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotLanding).size(), 1u);
  // The gauge started at 3 and the attack ran for far more than three frames, so it would have
  // gone negative without a floor.
  EXPECT_EQ(Obj(owner_).actor.gaugeB, 0) << "drained, never below 0";
}

TEST_F(FamiliarsTest, NoDrainUnderTheOptionAndNoOpponentEndsTheBeam) {
  RuleOption(true);
  GuestAddr o = Familiar();
  Opponent(Obj(o).body.position[0], 0, Obj(o).body.position[2]);
  Obj(owner_).actor.gaugeB = 50;
  // One call to switch to the attack and then counters 0 to 38, which is past 32, where the beam
  // appears, and well before 96, where it would end by itself.
  for (int i = 0; i < 40; ++i) LauncherObject07::HoverBeam(g(), o);
  EXPECT_EQ(Obj(owner_).actor.gaugeB, 50);
  GuestAddr beam = HandleGet(g(), o + 960);
  ASSERT_NE(beam, 0u);
  // Emptying the slot takes the opponent away in the middle of the attack; the very next call must
  // finish the beam and call the landing slot.
  PlaceInSlot(0, 0);
  LauncherObject07::HoverBeam(g(), o);
  EXPECT_EQ(Obj(beam).finished, 1);
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotLanding).size(), 1u);
}

TEST_F(FamiliarsTest, HomingAimsHigherFartherAway) {
  // With d = 0 the aim is 0x1000000 - 0x600000 = 0xA00000, below the familiar, so it speeds up
  // downward. With d = 0x8000000 an eighth is 0x1000000, the aim becomes -0x600000 and the
  // familiar speeds up upward.
  for (int32_t far : {0, 0x8000000}) {
    GuestAddr o = Familiar();
    AttackBody& b = AttackBody::Of(Obj(o).body);
    b.position[0] = 0;
    b.position[1] = 0;
    b.position[2] = 0;
    b.velocity[1] = 0;
    Opponent(far, 0x1000000, 0);
    LauncherObject07::HoverDrop(g(), o);
    // The aim 0x1000000 - d / 8 - 96.0 lies below the familiar (y grows down) only when near.
    EXPECT_EQ(b.velocity[1], far ? -0x2000 : 0x2000) << far;
  }
}

TEST_F(FamiliarsTest, DropComesWithin16StopsAndEndsAfter64) {
  GuestAddr o = Familiar();
  AttackBody& b = AttackBody::Of(Obj(o).body);
  b.groundLine() = uint32_t(kGround);
  // Exactly 16.0 away in x, which is still too far. The second opponent stands one unit nearer and
  // starts the attack.
  Opponent(b.position[0] + 0x100000, 0, b.position[2]);
  for (int i = 0; i < 3; ++i) b.velocity[i] = 0;
  LauncherObject07::HoverDrop(g(), o);
  EXPECT_EQ(Obj(o).actor.byte242, 0) << "16.0 away is not within";
  PlaceInSlot(0, Opponent(b.position[0] + 0xFFFFF, 0, b.position[2]));
  // Cleared again, because the first hover has already steered the familiar and that speed would
  // carry it off the distance just set up.
  for (int i = 0; i < 3; ++i) b.velocity[i] = 0;
  LauncherObject07::HoverDrop(g(), o);
  ASSERT_EQ(Obj(o).actor.byte242, 1);
  int32_t x = b.position[0];
  MarkSounds();
  // Counts 0 to 64 make 65 calls without an end, and the call after them is the one that calls the
  // landing slot.
  for (int n = 0; n <= 64; ++n) LauncherObject07::HoverDrop(g(), o);
  EXPECT_EQ(b.position[0], x) << "no move while attacking";
  EXPECT_EQ(Count(32), 1);
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotLanding).size(), 0u);
  LauncherObject07::HoverDrop(g(), o);
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotLanding).size(), 1u) << "past 64";
  PlaceInSlot(0, 0);
  LauncherObject07::HoverDrop(g(), o);
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotLanding).size(), 2u);
}

// --- the formation hover and the two homing attacks ---------------------------------------------

// A familiar of `variant` (answered by its slot 7) with no draws of its own to chance on, the
// owner 16.0 tall, the formation offset (16.0, 3.0 + 1/65536, 2.0).
class FormationTest : public FamiliarsTest {
 protected:
  FormationTest() {
    ScriptDraws({});
    // With a height of 16.0 the owner's middle lies 8.0 above its feet, which the expected corners
    // below build on.
    Kind(NewKindRecord(owner_)).height = 0x100000;
    // The same slot is asked of the owner and of the familiar, so the answer depends on who is
    // asked: the variant for the familiar and 0 for others.
    AnswerSlot(GameObject::kSlotCurrentAction,
               [this](GuestAddr o) { return o == familiar_ ? variant_ : 0u; });
  }
  GuestAddr Hoverer(uint32_t variant) {
    variant_ = variant;
    familiar_ = Familiar();
    auto& l = g().ref<LauncherObject07>(familiar_);
    l.formationOffset[0] = 0x100000;
    // One unit above 3.0, so that halving it leaves a remainder: the half comes out as 0x18000
    // with the odd unit dropped.
    l.formationOffset[1] = 0x30001;
    l.formationOffset[2] = 0x20000;
    // Starts at 1 so that the facing of 0 expected after a hover must have been written by it.
    Obj(familiar_).body.facing = 1;
    return familiar_;
  }
  void PlaceAt(GuestAddr o, std::array<int32_t, 3> p) {
    for (int i = 0; i < 3; ++i) Obj(o).body.position[i] = p[i];
  }
  std::array<int32_t, 3> At(GuestAddr o) {
    const AttackBody& b = AttackBody::Of(Obj(o).body);
    return {b.position[0], b.position[1], b.position[2]};
  }
  size_t Starts(uint32_t slot) { return ObjectCallsOf(slot).size(); }
  size_t AllStarts() {
    size_t n = 0;
    for (uint32_t s : LauncherObject07::kSlotStartAttack) n += Starts(s);
    return n;
  }

  GuestAddr familiar_ = 0;
  uint32_t variant_ = 252;
};

TEST_F(FormationTest, EachVariantKeepsItsCornerAndStepsTwoFromThirtyTwoOnSnappingAxes) {
  // The owner's middle 8.0 above its feet, 64.0 higher still; half the offset's y, truncated.
  const int32_t base = 0x200000 - 0x80000 - 0x400000, half = 0x18000;
  struct Case {
    uint32_t variant;
    int32_t x, y;  // the corner
  };
  for (const Case& c : {Case{252, 0x200000, base + half}, Case{253, 0, base + half},
                        Case{254, 0x200000, base - half}, Case{255, 0, base - half},
                        Case{7, 0x200000, base + half}}) {
    // The owner's z of 48.0 plus the offset of 2.0, the same for all variants.
    const int32_t z = 0x320000;
    GuestAddr o = Hoverer(c.variant);
    // Exactly 32.0 away in x: fixed steps, not the blend.
    PlaceAt(o, {c.x + 0x200000, c.y, z});
    EXPECT_EQ(LauncherObject07::HoverInFormation(g(), o), 1u);
    EXPECT_EQ(At(o), (std::array<int32_t, 3>{c.x + 0x1E0000, c.y, z})) << c.variant;
    EXPECT_EQ(Obj(o).body.facing, 0);
    // Farther: 2.0 on x and z, the axis nearer than 2.0 snaps onto the corner.
    PlaceAt(o, {c.x - 0x280000, c.y + 0x18000, z - 0x30000});
    LauncherObject07::HoverInFormation(g(), o);
    EXPECT_EQ(At(o), (std::array<int32_t, 3>{c.x - 0x260000, c.y, z - 0x10000})) << c.variant;
  }
  EXPECT_EQ(AllStarts(), 0u) << "no draw of 0";
}

TEST_F(FormationTest, NearerThanThirtyTwoItBlendsWithOneRounding) {
  // Operands on which one rounding and two differ: the corner's x 0xEF0013, the familiar's
  // 0xFF0016.
  Obj(owner_).body.position[0] = 0xDF0013;
  // The owner's x plus the offset of 16.0 gives the corner at 0xEF0013, so the familiar starts
  // about 16.0 away and falls under the blend.
  GuestAddr o = Hoverer(252);
  const int32_t y = 0x200000 - 0x80000 - 0x400000 + 0x18000, z = 0x320000;
  PlaceAt(o, {0xFF0016, y, z});
  LauncherObject07::HoverInFormation(g(), o);
  const float a = LauncherObject07::kHoverBlendOwn, b = LauncherObject07::kHoverBlendAim;
  auto blend = [&](int32_t p, int32_t aim) {
    return int32_t(std::fmaf(float(p), a, rex::ppc::MulS(float(aim), b)));
  };
  int32_t fused = blend(0xFF0016, 0xEF0013);
  // Checks the operands and not the hover: if both ways of rounding gave the same number here, the
  // comparison below could no longer tell them apart.
  ASSERT_NE(fused,
            int32_t(rex::ppc::MulAddS(float(0xFF0016), a, rex::ppc::MulS(float(0xEF0013), b))));
  // The y and z already lie on their aim but are blended all the same, so the expected values go
  // through the same rounding instead of being plain y and z.
  EXPECT_EQ(At(o), (std::array<int32_t, 3>{fused, blend(y, y), blend(z, z)}));
}

TEST_F(FormationTest, AttacksStartOnADrawOfZeroOutsideEventsWithAnOpponentAndTheOwnersGauge) {
  // Both factors become 0.25, so with a maximum of 40 the price under the option is 10: a gauge of
  // 10 starts the attack and drops to 0, while 9 starts nothing and stays 9. Without the option a
  // gauge of 1 is enough and nothing is paid.
  image().F32(addr::kCoordHigh, 0.25f);  // the owner's share clamped to a quarter of 40: 10
  image().F32(kSpanFullFactor, 0.25f);
  struct Case {
    const char* name;
    uint8_t event;
    uint32_t draw;
    bool opponent, option;
    int16_t gauge;
    bool starts;
    int16_t gaugeAfter;
  };
  for (const Case& c :
       {Case{"plain", 0, 0, true, false, 1, true, 1}, Case{"event", 1, 0, true, false, 1, false, 1},
        Case{"other draw", 0, 1u << 31, true, false, 1, false, 1},
        Case{"no opponent", 0, 0, false, false, 1, false, 1},
        Case{"empty gauge", 0, 0, true, false, 0, false, 0},
        Case{"option pays", 0, 0, true, true, 10, true, 0},
        Case{"option short", 0, 0, true, true, 9, false, 9}}) {
    object_calls_.clear();
    Event(c.event);
    RuleOption(c.option);
    PlaceInSlot(0, c.opponent ? Opponent(0, 0, 0) : 0);
    Obj(owner_).actor.gaugeB = c.gauge;
    Obj(owner_).actor.gaugeBMax = 40;
    GuestAddr o = Hoverer(253);
    ScriptDraws({c.draw});
    LauncherObject07::HoverInFormation(g(), o);
    EXPECT_EQ(Starts(LauncherObject07::kSlotStartAttack[1]), c.starts ? 1u : 0u) << c.name;
    EXPECT_EQ(AllStarts(), c.starts ? 1u : 0u) << c.name;
    EXPECT_EQ(Obj(owner_).actor.gaugeB, c.gaugeAfter) << c.name;
    // An event stops the hover before it draws, while a missing opponent or an empty gauge does
    // not save the draw. Moving those checks ahead of it would shift the random sequence for
    // whatever draws next.
    EXPECT_EQ(DrawsMade(), c.event ? 0u : 1u) << c.name;
  }
  // The opponent and the gauge of 9 from the last case are still in place, and the loop below
  // needs both for its attacks to start.
  Event(0);
  RuleOption(false);
  for (uint32_t variant : {252u, 253u, 254u, 255u, 7u}) {
    object_calls_.clear();
    GuestAddr o = Hoverer(variant);
    ScriptDraws({0});
    LauncherObject07::HoverInFormation(g(), o);
    // Variants 253 to 255 map to attacks 1 to 3; 252 and any value outside the four use attack 0.
    size_t i = variant >= 253 && variant <= 255 ? variant - 252 : 0;
    EXPECT_EQ(Starts(LauncherObject07::kSlotStartAttack[i]), 1u) << variant;
    EXPECT_EQ(AllStarts(), 1u) << variant;
  }
}

TEST_F(FormationTest, TheImageTableReachesTheHoverThroughCommandZero) {
  PlantTable(LauncherObject07::kVTable, 40, {{kFamiliarCommandSlots[0], NextFakeAddress()}});
  BindClasses();
  GuestAddr o = Hoverer(252);
  // 64.0 beyond the unturned corner in x, far enough that the familiar still takes a fixed step of
  // 2.0 after the offset has turned. The expected x therefore does not depend on the exact angle.
  PlaceAt(o, {0x200000 + 0x400000, 0x200000 - 0x80000 - 0x400000 + 0x18000, 0x320000});
  Obj(o).actor.command = 0;
  LauncherObject07::Update(g(), o);
  EXPECT_EQ(Obj(o).body.facing, 0);
  // The update turned the offset first: the corner's x is the owner's plus 48 x (cos - sin) of 12.
  const int32_t ox = g().ref<LauncherObject07>(o).formationOffset[0];
  EXPECT_EQ(Obj(o).body.position[0], 0x600000 - 0x20000);
  EXPECT_NE(ox, 0x100000);
}

// A familiar attacking an opponent (team 5) in slot 0; its owner's gauge B at 100.
class HomingAttackTest : public FormationTest {
 protected:
  HomingAttackTest() { Obj(owner_).actor.gaugeB = 100; }
  GuestAddr Attacker(uint8_t phase, int16_t count) {
    GuestAddr o = Hoverer(252);
    // Phase and count are written directly, so a test can begin in the middle of an attack, and
    // the speeds are cleared so that the launch speed from construction plays no part.
    Obj(o).actor.byte242 = phase;
    Obj(o).body.actionTimer = count;
    for (int i = 0; i < 3; ++i) Obj(o).body.velocity[i] = 0;
    return o;
  }
  // An attack ends by calling the landing slot, so the number of recorded calls is the number of
  // endings since the calls were last cleared.
  size_t Ends() { return ObjectCallsOf(AttackObject::kSlotLanding).size(); }
};

TEST_F(HomingAttackTest, RingComesWithin128OnEveryAxisThenFiresFromCount36) {
  struct Case {
    std::array<int32_t, 3> at;
    uint8_t phase;
  };
  for (const Case& c :
       {Case{{0x7F0000, 0, 0}, 1}, Case{{0, 0x800000, 0}, 0}, Case{{0, 0, -0x800000}, 0}}) {
    // The count starts at 5 so that a reset shows: it goes to 0 when the attack begins and stays 5
    // while the familiar is still too far away.
    GuestAddr o = Attacker(0, 5);
    PlaceAt(o, {0, 0, 0});
    Opponent(c.at[0], c.at[1], c.at[2]);
    EXPECT_EQ(LauncherObject07::RingShotAttack(g(), o), 1u);
    EXPECT_EQ(Obj(o).actor.byte242, c.phase);
    EXPECT_EQ(Obj(o).body.actionTimer, c.phase ? 0 : 5);
  }
  EXPECT_EQ(Obj(owner_).actor.gaugeB, 100) << "no drain while approaching";

  GuestAddr o = Attacker(1, 0);
  Obj(o).body.scale = 341;
  GuestAddr t = Opponent(0, 0, 0);
  std::vector<int> shots_at;
  GuestAddr first = 0;
  std::array<int32_t, 3> first_at{};
  for (int n = 0; n <= 40; ++n) {
    // The opponent follows the familiar's x, so the sideways steering has nothing to chase during
    // the 41 calls.
    Obj(t).body.position[0] = Obj(o).body.position[0];
    std::vector<GuestAddr> before = Objects();
    LauncherObject07::RingShotAttack(g(), o);
    std::vector<GuestAddr> shots = MadeOf(before, 0x82010BD8);
    if (shots.empty()) continue;
    shots_at.push_back(n);
    if (!first) {
      first = shots[0];
      first_at = At(o);
    }
  }
  EXPECT_EQ(shots_at, (std::vector<int>{36, 40}));
  ASSERT_NE(first, 0u);
  // 576 of 1024 is 202.5 degrees, where s is -6270 and c is -15137. Times -24 this gives speeds of
  // 150480 and 363288, about 2.3 to the right and 5.5 down, together 6.0.
  double angle = 2 * std::numbers::pi * 576 / 1024;
  int32_t s = int32_t(std::lround(16384 * std::sin(angle)));
  int32_t c = int32_t(std::lround(16384 * std::cos(angle)));
  const BodyRecord& shot = Obj(first).body;
  EXPECT_EQ(shot.velocity[0], -24 * s);
  EXPECT_EQ(shot.velocity[1], -24 * c);
  EXPECT_EQ((std::array<int32_t, 3>{shot.position[0], shot.position[1], shot.position[2]}),
            first_at);
  EXPECT_EQ(shot.scale, 511) << "341 x 3 / 2";
  // One unit for each of the 41 calls, whether or not a shot was fired on it.
  EXPECT_EQ(Obj(owner_).actor.gaugeB, 100 - 41);
  EXPECT_EQ(Ends(), 0u);
}

TEST_F(HomingAttackTest, RingEndsPast288AndBothEndWithoutOpponentOrPastTheirPhases) {
  // The limit is tested against the count before it grows: the call at 288 still runs and leaves
  // 289, and the next call ends the attack.
  GuestAddr o = Attacker(1, 288);
  Opponent(0, 0, 0);
  LauncherObject07::RingShotAttack(g(), o);
  EXPECT_EQ(Obj(o).body.actionTimer, 289);
  EXPECT_EQ(Ends(), 0u);
  LauncherObject07::RingShotAttack(g(), o);
  EXPECT_EQ(Ends(), 1u);
  using Attack = uint32_t (*)(Guest, GuestAddr);
  for (Attack attack :
       {Attack(&LauncherObject07::RingShotAttack), Attack(&LauncherObject07::RamAttack)}) {
    object_calls_.clear();
    o = Attacker(2, 0);
    EXPECT_EQ(attack(g(), o), 1u);
    EXPECT_EQ(Ends(), 1u) << "phase 2";
    PlaceInSlot(0, 0);
    o = Attacker(0, 0);
    EXPECT_EQ(attack(g(), o), 1u);
    EXPECT_EQ(Ends(), 2u) << "no opponent";
    // The slot was emptied for the last check, so an opponent is put back before the loop turns to
    // the second attack.
    Opponent(0, 0, 0);
  }
}

TEST_F(HomingAttackTest, SteeringStopsGrowingAtTheCapButKeepsASpeedBeyondIt) {
  struct Case {
    bool ram;
    int32_t vx, targetX, after;
  };
  // The cap is tested before 0x2000 is added, so a speed just under it may step over: 0x7F000
  // becomes 0x81000. At or beyond the cap nothing is added, 0x80000 stays, but steering the other
  // way still slows the familiar from 0x30000 to 0x2E000.
  for (const Case& c :
       {Case{false, 0x30000, 0x1000000, 0x30000}, Case{false, 0x30000, -0x1000000, 0x2E000},
        Case{false, 0x1F000, 0x1000000, 0x21000}, Case{true, 0x80000, 0x1000000, 0x80000},
        Case{true, 0x7F000, 0x1000000, 0x81000}}) {
    GuestAddr o = Attacker(1, 1);
    PlaceAt(o, {0, 0, 0});
    Obj(o).body.velocity[0] = c.vx;
    Opponent(c.targetX, 0, 0);
    if (c.ram) {
      LauncherObject07::RamAttack(g(), o);
    } else {
      LauncherObject07::RingShotAttack(g(), o);
    }
    EXPECT_EQ(Obj(o).body.position[0], c.vx) << "moved by the old speed";
    EXPECT_EQ(Obj(o).body.velocity[0], c.after) << c.ram << " " << c.vx;
  }
}

TEST_F(HomingAttackTest, RamChargesInPlaceThenChasesWithItsBodyBoxInBothLists) {
  GuestAddr o = Attacker(0, 0);
  PlaceAt(o, {0, 0, 0});
  // The speed of 1.0 is kept but not applied while charging, so x must still be 0 after 65 calls.
  Obj(o).body.velocity[0] = Fixed16(1);
  Opponent(0x1000000, 0, 0);
  std::vector<GuestAddr> before = Objects();
  for (int n = 0; n <= 64; ++n) LauncherObject07::RamAttack(g(), o);
  EXPECT_EQ(MadeSince(before).size(), 33u) << "sparks on the even counts 0 .. 64";
  EXPECT_EQ(Obj(o).body.actionTimer, 65);
  EXPECT_EQ(Obj(o).body.position[0], 0) << "in place while charging";
  EXPECT_EQ(TakeBoxes().list1.size(), 0u);
  // The 66th call finds the count past 64 and only switches phase, setting the count back to 0;
  // draining and hitting begin with the call after it.
  LauncherObject07::RamAttack(g(), o);
  EXPECT_EQ(Obj(o).actor.byte242, 1);
  EXPECT_EQ(Obj(o).body.actionTimer, 0);
  EXPECT_EQ(Obj(owner_).actor.gaugeB, 100) << "no drain while charging";

  for (int n = 0; n < 2; ++n) {
    // Cleared on both frames, so the mask shows what this very call did: count 0 refills it and
    // count 1 leaves it 0.
    Obj(o).actor.hitMask = 0;
    before = Objects();
    LauncherObject07::RamAttack(g(), o);
    std::vector<GuestAddr> made = MadeSince(before);
    ASSERT_EQ(made.size(), 1u);
    const auto& glow = g().ref<EffectB14Fade>(made[0]);
    EXPECT_EQ(glow.fade, 1);
    EXPECT_EQ(glow.length, 12);
    EXPECT_EQ(Obj(made[0]).body.actionTimer, 12);
    EXPECT_EQ(Obj(o).actor.hitMask, n == 0 ? 0xFFFFFFFFu : 0u) << "re-armed on multiples of 4";
    FrameBoxes boxes = TakeBoxes();
    ASSERT_EQ(boxes.list1.size(), 1u);
    ASSERT_EQ(boxes.list2.size(), 1u);
    EXPECT_EQ(boxes.list1[0].box.extentX, 8);
    EXPECT_EQ(boxes.list2[0].box.x, Obj(o).body.position[0] >> 16);
  }
  // The first frame moves by the old speed of 1.0 and then adds 0x2000 to it, so the second moves
  // by 0x12000.
  EXPECT_EQ(Obj(o).body.position[0], 0x10000 + 0x12000) << "moving again, 1.125 the second frame";
  EXPECT_EQ(Obj(owner_).actor.gaugeB, 98);
  // Jumps to the last count that still attacks; the call at 256 passes and the following one ends
  // it.
  Obj(o).body.actionTimer = 256;
  LauncherObject07::RamAttack(g(), o);
  EXPECT_EQ(Ends(), 0u);
  LauncherObject07::RamAttack(g(), o);
  EXPECT_EQ(Ends(), 1u) << "past 256";
}

// --- LauncherObject07::Update -------------------------------------------------------------------

TEST_F(FamiliarsTest, ShakeAlternatesThenClearsTheAmplitude) {
  GuestAddr o = Familiar();
  ActorRecord& a = Obj(o).actor;
  a.freezeTimer = 3;
  a.shakeAmplitude = 7;
  std::vector<int> offsets;
  for (int i = 0; i < 3; ++i) {
    LauncherObject07::Update(g(), o);
    offsets.push_back(Obj(o).body.shakeOffset);
  }
  // The amplitude of 7 is split into 3 and 4, so the two positions lie the full 7 apart. It is
  // cleared by the fourth update, after the freeze timer of 3 has run out.
  EXPECT_EQ(offsets, (std::vector<int>{-3, 4, -3}));
  EXPECT_EQ(a.shakeAmplitude, 7);
  LauncherObject07::Update(g(), o);
  EXPECT_EQ(a.shakeAmplitude, 0);
  EXPECT_EQ(a.gaugeC, 9999);
  EXPECT_EQ(Obj(o).body.drawLayer, 11);
}

TEST_F(FamiliarsTest, PuffsEveryEighthFrameOnTheFacingsSide) {
  GuestAddr o = Familiar();
  ActorRecord& a = Obj(o).actor;
  // Command 6 runs no command slot, so the update's own puff is the only thing that can add an
  // object.
  a.command = 6;
  struct Case {
    int16_t counter, timer;
    uint8_t facing;
    bool puff;
  };
  // A puff needs a counter that is a multiple of 8 and a freeze timer of 0: 17 fails the first
  // condition and a timer of 2 the second.
  for (const Case& c :
       {Case{16, 0, 0, true}, Case{16, 0, 1, true}, Case{17, 0, 0, false}, Case{16, 2, 0, false}}) {
    a.frameCounter = c.counter;
    a.freezeTimer = c.timer;
    Obj(o).body.facing = c.facing;
    Obj(o).body.scaleX = 256;
    ScriptDraws({0, 0});  // rx = ry = -8
    std::vector<GuestAddr> before = Registered();
    LauncherObject07::Update(g(), o);
    std::vector<GuestAddr> after = Registered();
    EXPECT_EQ(after.size(), before.size() + (c.puff ? 1 : 0)) << c.counter << " " << c.timer;
    GuestAddr puff = 0;
    for (GuestAddr x : after) {
      // The new object is the one missing from the earlier snapshot, so the test does not rely on
      // where the registry puts it.
      if (std::find(before.begin(), before.end(), x) == before.end()) puff = x;
    }
    if (!c.puff || puff == 0) continue;
    int32_t dx = Obj(puff).body.position[0] - Obj(o).body.position[0];
    // The draw of 0 gives an offset of -8, which facing 1 mirrors to +8. At scale 256 that is 8 x
    // 256 x 256 = 0x80000, or 8.0.
    EXPECT_EQ(dx, (c.facing ? 8 : -8) * 256 * 256) << int(c.facing);
    EXPECT_EQ(a.frameCounter, c.counter + 1);
  }
}

TEST_F(FamiliarsTest, CommandsRunTheirSlotsAndHitsTheirReactions) {
  GuestAddr o = Familiar();
  struct Case {
    uint8_t command;
    int slot;  // -1: none
  };
  for (const Case& c : {Case{0, 24}, Case{5, 25}, Case{1, 26}, Case{4, 29}, Case{6, -1}}) {
    Obj(o).actor.command = c.command;
    object_calls_.clear();
    LauncherObject07::Update(g(), o);
    size_t n = 0;
    // All six command slots are summed, so a command that ran a second slot beside the expected
    // one would be noticed.
    for (uint32_t s = 24; s <= 29; ++s) n += ObjectCallsOf(s).size();
    EXPECT_EQ(n, c.slot < 0 ? 0u : 1u) << int(c.command);
    if (c.slot >= 0) {
      EXPECT_EQ(ObjectCallsOf(uint32_t(c.slot)).size(), 1u) << int(c.command);
    }
  }
  for (uint8_t hit : {2, 3}) {
    Obj(o).actor.reactionCode = hit;
    object_calls_.clear();
    LauncherObject07::Update(g(), o);
    // Bit 0 of the reaction code picks the slot: 2 goes to 31 and 3 to 32. The code is cleared
    // afterwards, so a hit is answered once.
    EXPECT_EQ(ObjectCallsOf(hit & 1 ? 32 : 31).size(), 1u);
    EXPECT_EQ(Obj(o).actor.reactionCode, 0);
  }
}

TEST_F(FamiliarsTest, KnockBackDriftsAndDecaysOnlyUnderTheOption) {
  struct Case {
    int32_t start;
    std::vector<int32_t> moves;
    int32_t rest;
  };
  // Each move is followed by a change of 0xA000 toward the positive or negative side opposite the
  // drift: 0x18000 becomes 0xE000, which no longer moves the familiar. From the negative side
  // -0xE000 and -0x4000 still move it, and the last change passes zero and rests at 0x6000.
  for (const Case& c : {Case{0x18000, {0x18000, 0}, 0xE000},
                        Case{-0x18000, {-0x18000, -0xE000, -0x4000, 0}, 0x6000}}) {
    RuleOption(true);
    GuestAddr o = Familiar();
    Obj(o).actor.command = 6;
    Obj(o).actor.knockbackVelocity = uint32_t(c.start);
    for (int32_t m : c.moves) {
      int32_t x = Obj(o).body.position[0];
      LauncherObject07::Update(g(), o);
      EXPECT_EQ(Obj(o).body.position[0] - x, m) << c.start;
    }
    EXPECT_EQ(int32_t(Obj(o).actor.knockbackVelocity.get()), c.rest);
    // With the option off the value must stay untouched as well as the position, so the start
    // value is written again before this last update.
    RuleOption(false);
    Obj(o).actor.knockbackVelocity = uint32_t(c.start);
    int32_t x = Obj(o).body.position[0];
    LauncherObject07::Update(g(), o);
    EXPECT_EQ(Obj(o).body.position[0], x);
    EXPECT_EQ(int32_t(Obj(o).actor.knockbackVelocity.get()), c.start);
  }
}

TEST_F(FamiliarsTest, OwnerAction114BurstsIntoFourPiecesUnlessTheModeOneByte) {
  // The pieces: recorded with their block, each a 256-extent object whose velocity y is read.
  std::vector<TransformRecord> blocks;
  std::vector<GuestAddr> pieces;
  // The fake stands in for the spawn function: it takes the block address from r3, copies the
  // block by value because the caller may reuse that memory, and returns a fresh object in r3 for
  // the caller to fill.
  Fake(SpawnEffectB02FromEmitterAddress, [&](Guest g) {
    blocks.push_back(g.ref<TransformRecord>(g.ctx.r3.u32));
    GuestAddr e = Alloc(sizeof(GameObject));
    g.ref<GameObject>(e).body.scale = 256;
    pieces.push_back(e);
    g.ctx.r3.u64 = e;
  });
  AnswerSlot(GameObject::kSlotCurrentAction, [](GuestAddr) { return 254u; });
  struct Case {
    uint8_t mode, byte;
    bool bursts;
  };
  for (const Case& c : {Case{0, 1, true}, Case{1, 0, true}, Case{1, 1, false}}) {
    GuestAddr o = Familiar();
    Obj(o).actor.command = 6;
    Obj(o).body.scale = 0x180;
    // The familiar was built while this slot answered 254; from here on it answers 114, the owner
    // action that triggers the burst.
    AnswerConst(GameObject::kSlotCurrentAction, 114);
    Mode(c.mode);
    g().set_u8(GameStateProfile(), c.byte);
    // One draw for each of the four pieces, with the lowest and the highest first, so that the
    // first two show both ends of the speed range.
    ScriptDraws({0, 0xFFFFFFFF, 0, 0});
    blocks.clear();
    pieces.clear();
    MarkSounds();
    LauncherObject07::Update(g(), o);
    // Set back at once, so that action 114 does not reach the construction in the next case or the
    // ownerless check at the end.
    AnswerConst(GameObject::kSlotCurrentAction, 0);
    EXPECT_EQ(Obj(o).finished, c.bursts ? 1 : 0) << int(c.mode) << int(c.byte);
    EXPECT_EQ(Count(68), c.bursts ? 1 : 0);
    ASSERT_EQ(blocks.size(), c.bursts ? 4u : 0u);
    if (!c.bursts) continue;
    // Twice the familiar's scale of 0x180.
    EXPECT_EQ(blocks[0].extent, 0x300);
    EXPECT_EQ(blocks[0].drawLayer, 11);
    EXPECT_EQ(blocks[0].displayParam, 3u) << "animation 254: variant 3";
    EXPECT_EQ(blocks[0].spriteParam, 3u);
    // RandomBelow(2.0) of 0 and of its top: -1.0 and 255/256 of the extent.
    EXPECT_EQ(Obj(pieces[0]).body.velocity[1], -0x10000);
    EXPECT_EQ(Obj(pieces[1]).body.velocity[1], 255 * 256);
  }
  GuestAddr o = Familiar();
  // Without an owner the familiar finishes on its next update, whatever action the slot answers.
  HandleRelease(g(), o + kLink, 0);
  LauncherObject07::Update(g(), o);
  EXPECT_EQ(Obj(o).finished, 1);
}

}  // namespace
}  // namespace qf::test
