/*
 * Builds attack and launcher objects in guest memory from one prepared owner and one parameter
 * block, then reads their fields back to pin down what constructors, creators, updates and virtual
 * tables do. The fixture prepares owner_ and block_, and a test alters them before it builds,
 * because the new object takes its start values at that moment. Constructors are handed a
 * junk-filled allocation, while creators allocate for themselves and answer 0 when they cannot
 * build. Later tests drive the built objects through their table slots, and the launcher tests
 * extend the same fixture with a little more owner state.
 */
#include <array>
#include <cstring>
#include <functional>
#include <vector>

#include "core/initialisers/service_globals.h"
#include "core/random/primary_random.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/sprites/sprite_object_a.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "tests/world/support/object_frame_fixture.h"
#include "world/attacks/attack_classes.h"
#include "world/attacks/attack_objects.h"
#include "world/attacks/attack_tables.h"
#include "world/attacks/launcher_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects_c/owner_displays.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"

namespace qf::test {

using rex::ppc::Fixed16;
namespace {

// Positions are 16.16 fixed point, so these are 16.0, 32.0 and 48.0. The three differ so that a
// swapped axis fails a comparison.
constexpr int32_t kOwnerX = 0x100000, kOwnerY = 0x200000, kOwnerZ = 0x300000;

class FighterAttacksTest : public ObjectFrameTest {
 protected:
  FighterAttacksTest() {
    // Recording has to be on before anything is built, because the guard and beam tests look in
    // Played() for the sound a constructor starts.
    HearSoundEffects();
    owner_ = NewOwner(2);
    GameObject& o = Obj(owner_);
    // Facing, layer and slot get distinct nonzero values, so a field copied from the wrong place,
    // or not copied at all, does not match by accident.
    o.body.facing = 1;
    o.body.drawLayer = 10;
    o.actor.slotCopy = 6;
    o.actor.teamB = 9;  // the saved team differs: the attacks take +221 into both bytes
    o.body.position[0] = kOwnerX;
    o.body.position[1] = kOwnerY;
    o.body.position[2] = kOwnerZ;
    // 256 stands for a scale of 1.0, which leaves scaled terms unchanged until a test sets another
    // scale.
    o.body.scale = 256;
    o.body.scaleX = 256;
    o.body.scaleY = 256;
    block_ = Alloc(sizeof(TransformRecord));
    // Each word of the block holds 0x0B000000 plus its own byte offset, so an expected value tells
    // which word was read. The word at offset 4, for instance, is 0x0B000004, and it turns up as a
    // y position. Tests overwrite only the fields they care about.
    for (uint32_t k = 0; k < sizeof(TransformRecord); k += 4)
      g().set_u32(block_ + k, 0x0B000000u + k);
    // The factor is planted in the image, so the beam angles below can be worked out by hand: an
    // angle of 768 becomes 384.0.
    image().F32(kAttackAngleFactor, 0.5f);
  }
  // A block of `size` bytes full of junk, as the heap hands it out.
  GuestAddr Junk(uint32_t size) {
    // The junk makes a field that the constructor leaves unwritten read as 0xCD bytes rather than
    // a plausible zero. The size has to be the full size of the class being built, since the
    // constructor writes into this block directly.
    GuestAddr o = crt::OperatorNew(g(), size);
    std::memset(g().host(o), 0xCD, size);
    return o;
  }
  // Refers to the guest memory itself, so an assignment through it changes what the next
  // constructor reads.
  TransformRecord& Block() { return g().ref<TransformRecord>(block_); }
  const HitAttributes& Attributes(GuestAddr at) { return g().ref<HitAttributes>(at); }
  std::array<int16_t, 3> Triple(GuestAddr at) {
    return {int16_t(g().u16(at)), int16_t(g().u16(at + 2)), int16_t(g().u16(at + 4))};
  }

  GuestAddr owner_ = 0;
  GuestAddr block_ = 0;
};

// --- construction ------------------------------------------------------------------------------

TEST_F(FighterAttacksTest, FreeShotStartsInFrontOfTheOwnerWithTheBlocksTermUnmirrored) {
  struct Case {
    uint8_t facing;
    int32_t bx, by;
  };
  // The first two cases differ only in facing and show that the block's x term keeps its sign
  // while the front offset flips. The third uses negative terms to separate the signed position
  // from the unsigned speed.
  for (const Case& c : {Case{1, 0x100, 0x40}, Case{0, 0x100, 0x40}, Case{1, -0x300, -0x80}}) {
    Obj(owner_).body.facing = c.facing;
    Block().velocity[0] = c.bx;
    Block().velocity[1] = c.by;
    GuestAddr o = AttackObject03::Construct(g(), Junk(1172), owner_, block_);
    const AttackBody& b = AttackBody::Of(Obj(o).body);
    // At scale 1.0: the block's x term is bx x 64, the front 32.0 (towards the facing).
    int32_t front = c.facing ? -0x200000 : 0x200000;
    // For bx 0x100 the block's term is 0x4000, a quarter unit. Facing 1 then gives 0x100000 +
    // 0x4000 - 0x200000, and facing 0 adds the 0x200000 instead.
    EXPECT_EQ(b.position[0], kOwnerX + c.bx * 64 + front) << int(c.facing) << " " << c.bx;
    // A positive by moves the start up, towards smaller y. The constant 4456448 is 68.0 in 16.16
    // and applies whichever way the owner faces.
    EXPECT_EQ(b.position[1], kOwnerY - c.by * 64 - 4456448);
    EXPECT_EQ(b.position[2], kOwnerZ);
    // With bx at -0x300 the speed is 0x3000, although the position term was -0xC000. The vertical
    // speed keeps its sign: by at -0x80 gives +0x800.
    EXPECT_EQ(b.velocity[0], std::abs(c.bx) * 16) << "the speed is a magnitude";
    EXPECT_EQ(b.velocity[1], -c.by * 16);
    EXPECT_EQ(b.life(), 1024);
    EXPECT_EQ(b.scale, 256);
    EXPECT_EQ(b.kind, 0);
    EXPECT_EQ(b.facing, c.facing);
    EXPECT_EQ(Attack(o).spritePage, Block().spriteParam.get());
  }
}

// Runs thirteen classes through one set of checks. The owner's two team bytes are 2 and 9, so
// finding 2 in both bytes of the attack proves that the saved team was not copied.
TEST_F(FighterAttacksTest, TeamsAndSlotsAsEachClassCopiesThem) {
  struct Case {
    const char* name;
    std::function<GuestAddr()> make;
    int slot;  // -1: the base's
    int layer;
  };
  // Some classes leave the slot as the base constructor set it. A plain attack supplies that value
  // for comparison, so the test does not need to know the number.
  GuestAddr fresh = NewAttack();
  // The size given to Junk belongs to the class on the same row, and the two must change together.
  // The owner's layer is 10, so 11 is one in front of it and 9 one behind, while 14 and 20 lie
  // further in front.
  const std::vector<Case> cases = {
      {"02", [&] { return AttackObject02::Construct(g(), Junk(1032), owner_, block_); }, -1, 11},
      {"05", [&] { return AttackObject05::Construct(g(), Junk(1172), owner_, block_); }, 6, 11},
      {"10", [&] { return AttackObject10::Construct(g(), Junk(428), owner_, block_); }, 6, 10},
      {"21", [&] { return AttackObject21::Construct(g(), Junk(1228), owner_, 0); }, 2, 11},
      {"22", [&] { return AttackObject22::Construct(g(), Junk(1192), owner_, block_); }, 6, 10},
      {"23", [&] { return AttackObject23::Construct(g(), Junk(1200), owner_, 7); }, 6, 11},
      {"25", [&] { return AttackObject25::Construct(g(), Junk(1172), owner_, 0); }, 6, 9},
      {"27", [&] { return AttackObject27::Construct(g(), Junk(1172), owner_, 0); }, 6, 11},
      {"31", [&] { return AttackObject31::Construct(g(), Junk(420), owner_, 0); }, 6, 10},
      {"36", [&] { return AttackObject36::Construct(g(), Junk(1168), owner_, 0); }, 6, 11},
      {"07", [&] { return AttackObject07::Construct(g(), Junk(1320), owner_, block_); }, 6, 14},
      {"11", [&] { return AttackObject11::Construct(g(), Junk(1284), owner_, block_); }, 6, 14},
      {"38", [&] { return AttackObject38::Construct(g(), Junk(448), owner_, block_); }, 6, 20},
  };
  for (const Case& c : cases) {
    GuestAddr o = c.make();
    const GameObject& a = Obj(o);
    EXPECT_EQ(a.actor.team, 2) << c.name;
    EXPECT_EQ(a.actor.teamB, 2) << c.name;
    EXPECT_EQ(a.actor.slotCopy, c.slot < 0 ? Obj(fresh).actor.slotCopy : c.slot) << c.name;
    EXPECT_EQ(a.body.drawLayer, c.layer) << c.name;
    EXPECT_EQ(a.body.facing, 1) << c.name;
    // The owner is held through a handle, so it has to be resolved with HandleGet before it can be
    // compared with an address.
    EXPECT_EQ(HandleGet(g(), rex::AddrOf(o, &AttackObject::owner)), owner_) << c.name;
    EXPECT_NE(a.base.vtable, 0u) << c.name;
  }
}

TEST_F(FighterAttacksTest, ShotStartValuesFromTheBlockAndTheArguments) {
  Block().halves108[3] = 77;  // the delay
  // Only the low half is expected to reach the shot's angle; the 0x1234 in the upper half would
  // show if the whole word were used.
  Block().param64 = 0x12340155;
  GuestAddr ten = AttackObject10::Construct(g(), Junk(428), owner_, block_);
  EXPECT_EQ(Obj(ten).body.actionTimer, 77);
  EXPECT_EQ(Obj(ten).body.position[1], int32_t(0x0B000004));
  EXPECT_EQ(g().ref<Handle>(ten + 420).holder, 0u) << "no child yet";

  // An odd scale exposes the rounding: 301 times 1.5 is 451.5, and 451 is stored.
  Obj(owner_).body.scale = 301;
  GuestAddr shot = AttackObject22::Construct(g(), Junk(1192), owner_, block_);
  EXPECT_EQ(Obj(shot).body.scale, 451) << "1.5 times, the half towards zero";
  EXPECT_EQ(uint16_t(AttackBody::Of(Obj(shot).body).angle()), 0x0155);
  EXPECT_EQ(AttackBody::Of(Obj(shot).body).life(), 64);
  EXPECT_EQ(Obj(shot).body.velocity[0], int32_t(0x0B00000C));
  EXPECT_EQ(Obj(shot).body.velocity[1], 0) << "x alone";

  // 0x101 has bits above the low byte, so the result 1 shows that the flag is cut to a byte when
  // it is stored.
  GuestAddr flight = AttackObject23::Construct(g(), Junk(1200), owner_, 0x101);
  EXPECT_EQ(g().u8(flight + AttackObject23::kHoming), 1) << "the low byte as passed";

  GuestAddr twirl = AttackObject21::Construct(g(), Junk(1228), owner_, 0);
  // The value is drawn at random, so only its range and wholeness are checked: one of the twenty
  // integers from -10 to 9, held as a float.
  float r = g().f32(twirl + 948 + 224);
  EXPECT_TRUE(r >= -10.0f && r <= 9.0f && r == float(int(r))) << r;

  GuestAddr falling = AttackObject31::Construct(g(), Junk(420), owner_, 0);
  EXPECT_EQ(Obj(falling).body.velocity[1], -0x100000);
  EXPECT_EQ(Obj(falling).base.vtable, 0x82011040u);
}

TEST_F(FighterAttacksTest, TheOptionChangesOnlyTheShotsFirstAndLastAttributeBytes) {
  // The option is set before the shot is built because the constructor is what reads it. The shape
  // bytes are copied out to host memory, so the two results can be compared after both objects
  // exist.
  auto shape_bytes = [&](bool option) {
    RuleOption(option);
    GuestAddr o = AttackObject22::Construct(g(), Junk(1192), owner_, block_);
    std::array<uint8_t, 32> b{};
    std::memcpy(b.data(), g().host(o + AttackObject22::kShape), 32);
    return b;
  };
  std::array<uint8_t, 32> plain = shape_bytes(false), option = shape_bytes(true);
  HitShape p;
  std::memcpy(&p, plain.data(), sizeof(HitShape));
  EXPECT_EQ(p.attributes.power, 16);
  EXPECT_EQ(p.attributes.power2, 8);
  EXPECT_EQ(p.attributes.hitReaction, 16);
  EXPECT_EQ(p.attributes.hitMode, 0);
  EXPECT_EQ(p.offset.v[0], -2);
  EXPECT_EQ(p.size.v[1], 15);
  EXPECT_EQ(p.sizeB.v[0], 23);
  // Every byte of the shape is compared, so a change that leaks into another field fails with its
  // index. The HitAttributes offsets serve directly as indices because the attributes lie at the
  // start of the shape.
  for (size_t i = 0; i < 32; ++i) {
    if (i == offsetof(HitAttributes, hitReaction)) {
      // The option lowers the reaction from 16 to 12 and raises the mode from 0 to 1.
      EXPECT_EQ(option[i], 12);
    } else if (i == offsetof(HitAttributes, hitMode)) {
      EXPECT_EQ(option[i], 1);
    } else {
      EXPECT_EQ(option[i], plain[i]) << i;
    }
  }
}

TEST_F(FighterAttacksTest, GuardsTakeTheOwnersBodyAndTheirOwnTeamAndLevel) {
  // The box is sized from the owner's kind record, so the record has to be filled in before either
  // guard is built. A height of 60.0 gives a half of 30, used as the box's vertical size and,
  // negated, as its offset.
  GuestAddr kind = NewKindRecord(owner_);
  Kind(kind).height = 3932160;                // 60.0
  g().set_u32(kind + 4, uint32_t(-0x50000));  // a width of -5.0: half is -2.5, -2 towards zero
  struct Case {
    GuestAddr (*make)(Guest, GuestAddr, GuestAddr);
    uint8_t team;
    int32_t sound;
    uint8_t reaction, last;
    uint32_t level;
  };
  // The two guards share the box and the power values. They differ in team byte, sound, reaction,
  // hit class and level, and these are the columns of the case.
  for (const Case& c : {Case{&AttackObject34::Construct, 253, 38, 22, 9, 2},
                        Case{&AttackObject35::Construct, 254, 31, 24, 10, 3}}) {
    // Sounds accumulate over both cases, so the count beforehand is needed to show that this
    // constructor played exactly one more.
    size_t heard = Played().size();
    GuestAddr o = c.make(g(), Junk(448), owner_);
    const BoxAttackObject& box = g().ref<BoxAttackObject>(o);
    EXPECT_EQ(box.boxOffset.v[1], -30);
    EXPECT_EQ(box.boxSize.v[1], 30);
    EXPECT_EQ(box.boxSize.v[0], -2);
    EXPECT_EQ(box.boxSize.v[2], 8);
    EXPECT_EQ(box.attributes.power, 8);
    EXPECT_EQ(box.attributes.power2, 4);
    EXPECT_EQ(box.attributes.hitReaction, c.reaction);
    EXPECT_EQ(box.attributes.hitClass, c.last);
    EXPECT_EQ(Obj(o).actor.team, c.team);
    EXPECT_EQ(Obj(o).actor.teamB, c.team);
    EXPECT_EQ(Obj(o).word340, c.level);
    // A full mask is where a guard starts. The creator is the one that removes fighters from it,
    // as the contact box test shows.
    EXPECT_EQ(Obj(o).actor.hitMask, 0xFFFFFFFFu);
    EXPECT_EQ(Obj(o).actor.stats[0], 0) << "the creator inherits, from the source";
    ASSERT_EQ(Played().size(), heard + 1);
    EXPECT_EQ(Played().back().id, c.sound);
  }
}

TEST_F(FighterAttacksTest, FixedBoxKeepsTheOwnersStatsButTheFirstAndThird) {
  Block().offset[0] = Fixed16(1);
  Block().offset[1] = Fixed16(-2);
  // A depth offset is planted here only to prove that it is ignored: the box must still stand at
  // the owner's z.
  Block().offset[2] = 0x7777;
  GuestAddr o = AttackObject38::Construct(g(), Junk(448), owner_, block_);
  const GameObject& a = Obj(o);
  // The first and third stats are both 1 on the box, and the other four come from the owner.
  EXPECT_EQ((std::array<uint8_t, 6>{a.actor.stats[0], a.actor.stats[1], a.actor.stats[2],
                                    a.actor.stats[3], a.actor.stats[4], a.actor.stats[5]}),
            (std::array<uint8_t, 6>{1, 2, 1, 4, 5, 6}));
  EXPECT_EQ(a.body.position[0], kOwnerX + 0x10000);
  EXPECT_EQ(a.body.position[1], kOwnerY - 0x20000);
  EXPECT_EQ(a.body.position[2], kOwnerZ) << "no depth offset";
  EXPECT_EQ(a.body.acceleration[2], 0);
  EXPECT_EQ(AttackBody::Of(a.body).life(), 8);
  EXPECT_EQ(a.body.actionTimer, 30);
  EXPECT_EQ(a.body.scale, 256);
  const BoxAttackObject& box = g().ref<BoxAttackObject>(o);
  EXPECT_EQ(box.attributes.hitReaction, 12);
  EXPECT_EQ(box.attributes.strength, 28);
  EXPECT_EQ(box.boxSize.v[0], 48);
}

// Both beams start from the same block angle of 256. Facing 1 makes it 768 for the first, and
// facing 0 leaves it at 256 for the second, so the planted factor of 0.5 gives 384.0 and 128.0.
TEST_F(FighterAttacksTest, BeamsTakeTheirDisplayVariantAndTurnByTheFacing) {
  Block().param64 = 256;
  Block().spawnSound = 0;
  Block().defaultSound = 1;
  Event(1);
  GuestAddr beam = AttackObject07::Construct(g(), Junk(1320), owner_, block_);
  EXPECT_EQ(g().ref<AttackObject09>(beam).angle, 768 * 0.5f);
  EXPECT_EQ(g().ref<AttackObject09>(beam).cueUsed, 0);
  EXPECT_EQ(g().ref<AttackObject09>(beam).attributes.hitReaction, 1);
  EXPECT_EQ(g().ref<AttackObject09>(beam).attributes.power, 8);
  ASSERT_FALSE(Played().empty());
  EXPECT_EQ(Played().back().id, 32);

  Obj(owner_).body.facing = 0;
  // This x lies far from the owner's, so the checks below can tell that x comes from the block
  // while the depth comes from the owner.
  Block().position[0] = 0x44444;
  GuestAddr split = AttackObject11::Construct(g(), Junk(1284), owner_, block_);
  const AttackObject11& s = g().ref<AttackObject11>(split);
  EXPECT_EQ(s.rotation, 256 * 0.5f);
  EXPECT_EQ(s.box.attack.object.body.position[0], 0x44444) << "the block's x";
  EXPECT_EQ(s.box.attack.object.body.position[2], kOwnerZ) << "the owner's depth";
  EXPECT_EQ(s.box.attributes.effectCode, 2);
  EXPECT_EQ(s.box.attributes.hitClass, 12);
  EXPECT_EQ(s.box.attack.object.body.scaleFactorX, 32);
}

// --- creators ----------------------------------------------------------------------------------

TEST_F(FighterAttacksTest, CreatorsRefuseAMissingOwnerBeforeAllocatingAndAFailedAllocation) {
  // The source is built before the block count and object list are taken; otherwise it would count
  // as something the creators made.
  GuestAddr source = NewOwner(4);
  // Each entry leaves one address open and fixes the rest, so the same list serves for a missing
  // owner and for failing memory. Class 32 appears twice because either of its two objects may be
  // the missing one.
  const std::vector<std::function<GuestAddr(GuestAddr)>> creators = {
      [&](GuestAddr o) { return CreateAttackObject01(g(), o, block_); },
      [&](GuestAddr o) { return CreateAttackObject02FromTemplate(g(), o, block_); },
      [&](GuestAddr o) { return CreateAttackObject05(g(), o, block_); },
      [&](GuestAddr o) { return CreateAttackObject13(g(), o, block_); },
      [&](GuestAddr o) { return CreateAttackObject15(g(), o, 1, 2, 3, 4, 5, 6); },
      [&](GuestAddr o) { return CreateAttackObject21(g(), o, 1, 2, 3, 4, 5); },
      [&](GuestAddr o) { return CreateAttackObject23(g(), o, 1, 2, 3, 4, 5, 6, 7, 1); },
      [&](GuestAddr o) { return CreateAttackObject27(g(), o, 1, 2, 3, 4, 5, 6); },
      [&](GuestAddr o) { return CreateAttackObject32(g(), source, o, 1, 2, 3, 4, 5, 6, 7); },
      [&](GuestAddr o) { return CreateAttackObject32(g(), o, source, 1, 2, 3, 4, 5, 6, 7); },
      [&](GuestAddr o) { return CreateAttackObject34(g(), o, source, 3, 1); },
      [&](GuestAddr o) { return CreateAttackObject36(g(), o, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10); },
      [&](GuestAddr o) { return CreateAttackObject38(g(), o, block_); },
      [&](GuestAddr o) { return CreateLauncherObject04(g(), o, 1, 2, 3, 4, 5); },
  };
  uint32_t live = heap().live_blocks();
  std::vector<GuestAddr> before = Objects();
  // With no owner a creator must stop before it allocates. The unchanged block count and empty
  // object list below check that nothing was made and then abandoned.
  for (const auto& create : creators) EXPECT_EQ(create(0), 0u);
  EXPECT_EQ(CreateAttackObject34(g(), owner_, 0, 3, 1), 0u) << "no source";
  EXPECT_EQ(heap().live_blocks(), live);
  EXPECT_TRUE(MadeSince(before).empty());

  // Here the owner is valid and every allocation fails. The creators must still answer 0 and leave
  // no block behind.
  heap().FailAll(true);
  for (const auto& create : creators) EXPECT_EQ(create(owner_), 0u);
  heap().FailAll(false);
  EXPECT_EQ(heap().live_blocks(), live);

  // Kept as the game has it: the companion effects come first, so they stand when only the
  // attack object finds no memory.
  heap().FailAfter(2);
  // Two allocations succeed and the third fails, so the call answers 0 although both companion
  // effects now exist. A caller therefore cannot take 0 to mean that nothing was created.
  EXPECT_EQ(CreateAttackObject38(g(), owner_, block_), 0u);
  heap().FailAll(false);
  std::vector<GuestAddr> made = MadeSince(before);
  ASSERT_EQ(made.size(), 2u);
  EXPECT_EQ(Obj(made[0]).base.vtable.get(), owner_display::kClasses[2].table);
  EXPECT_EQ(Obj(made[1]).base.vtable.get(), owner_display::kClasses[3].table);
}

TEST_F(FighterAttacksTest, TheRandomSpreadDrawsXThenYAndNothingBelowAStep) {
  // Drawing by hand from the same seed gives the numbers the creator must use. The order matters:
  // the 512 draw comes first and the 1024 draw second, as x and y draw in the last part.
  SetPrimaryRandomSeed(g(), 7);
  int32_t first512 = RandomBelow(g(), 512);
  int32_t second1024 = RandomBelow(g(), 1024);

  SetPrimaryRandomSeed(g(), 7);
  // A spread counts in steps of 256, so 0xFF gives no step and x stays 0. The y spread of 0x10000
  // gives 256 steps and takes the first draw, which shows that x used none up.
  GuestAddr o = CreateAttackObject15(g(), owner_, 1, 2, 3, 0xFF, 0x10000, 256);
  ASSERT_NE(o, 0u);
  EXPECT_EQ(Obj(o).body.velocity[0], 0) << "RandomBelow(0): no draw";
  // A draw below twice the step count is centred by taking the count away, then multiplied by the
  // last argument. A draw of 0 gives -0x10000 and a draw of 511 gives 0xFF00.
  EXPECT_EQ(Obj(o).body.velocity[1], 256 * (first512 - 256));
  EXPECT_EQ(Obj(o).body.scale, 256);
  EXPECT_EQ(Obj(o).body.position[2], 3);

  SetPrimaryRandomSeed(g(), 7);
  // Now both spreads are above a step: x draws below 512 and y below 1024. The last argument is 2,
  // so it multiplies the speeds by 2 here instead of 256.
  o = CreateAttackObject15(g(), owner_, 1, 2, 3, 0x10000, 0x20000, 2);
  EXPECT_EQ(Obj(o).body.velocity[0], 2 * (first512 - 256));
  EXPECT_EQ(Obj(o).body.velocity[1], 2 * (second1024 - 512));
}

TEST_F(FighterAttacksTest, TheTemplateCreatorClearsTheAccelerationOfItsCopyOnly) {
  // The block belongs to the caller and may be used again, so its bytes are saved here and
  // compared after the call.
  std::vector<uint8_t> before(g().host(block_), g().host(block_) + sizeof(TransformRecord));
  Obj(owner_).body.scale = 333;
  GuestAddr o = CreateAttackObject02FromTemplate(g(), owner_, block_);
  ASSERT_NE(o, 0u);
  const AttackBody& b = AttackBody::Of(Obj(o).body);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(b.acceleration[i], 0);
    // Position and velocity arrive word for word from offsets 0 to 8 and 12 to 20 of the block.
    // The acceleration is 0 although the block held a nonzero pattern there.
    EXPECT_EQ(b.position[i], int32_t(0x0B000000 + 4 * i));
    EXPECT_EQ(b.velocity[i], int32_t(0x0B00000C + 4 * i));
  }
  EXPECT_EQ(b.scale, 333);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), g().host(block_)));
}

TEST_F(FighterAttacksTest, CreatorsStoreWhatTheirClassesDoNotRead) {
  GuestAddr source = NewOwner(4);
  Obj(source).actor.stats[0] = 40;
  // The same arguments go in twice, with only the last one changed. With 0 the fifth number
  // becomes a velocity, and with 1 it becomes an acceleration while the velocity stays 0.
  GuestAddr a = CreateAttackObject23(g(), owner_, 1, 2, 3, 4, 5, 6, 7, 0);
  GuestAddr h = CreateAttackObject23(g(), owner_, 1, 2, 3, 4, 5, 6, 7, 1);
  EXPECT_EQ(Obj(a).body.velocity[1], 5);
  EXPECT_EQ(Obj(a).body.acceleration[1], 0);
  EXPECT_EQ(Obj(h).body.velocity[1], 0);
  EXPECT_EQ(Obj(h).body.acceleration[1], 5);
  EXPECT_EQ(Obj(h).body.scale, 7);

  // The x argument is added to the owner's position, while the third and fifth go unscaled into
  // depth acceleration and depth velocity. The lifetime may be negative and is stored as given.
  GuestAddr near = CreateAttackObject27(g(), owner_, 10, 20, 30, 40, 50, -6);
  EXPECT_EQ(Obj(near).body.position[0], kOwnerX + 10);
  EXPECT_EQ(Obj(near).body.acceleration[2], 30);
  EXPECT_EQ(Obj(near).body.velocity[2], 50);
  EXPECT_EQ(AttackBody::Of(Obj(near).body).life(), -6);

  GuestAddr held = CreateAttackObject32(g(), source, owner_, 100, 200, 300, 1, 2, 3, 9);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(held, &AttackObject::owner)), owner_);
  EXPECT_EQ(Obj(held).actor.stats[0], 40) << "the source's stats";
  // The y offset of 200 already includes one step of the y velocity of 2. The owner's own position
  // plays no part in it.
  EXPECT_EQ(Obj(held).body.position[1], 202);
  EXPECT_EQ(Obj(held).body.velocity[2], 3);
  EXPECT_EQ(Obj(held).body.scale, 9);

  // Called through its guest address, so the arguments pass by the PowerPC convention: eight in
  // registers and the rest in the caller's stack area. Only the low half of 0x1234FFF0 is used,
  // and 0xFFF0 read as signed is -16.
  GuestAddr moving = rex::CallGuest<GuestAddr>(g(), CreateAttackObject36Address, owner_, 1, 2, 3, 4,
                                               5, 6, 7, 8, 9, 0x1234FFF0u);
  ASSERT_NE(moving, 0u);
  EXPECT_EQ(Obj(moving).body.acceleration[2], 9);
  EXPECT_EQ(AttackBody::Of(Obj(moving).body).life(), -16) << "the eleventh position's low half";
}

TEST_F(FighterAttacksTest, TheContactBoxTakesItsTimeAndModeAndChainsTheMask) {
  GuestAddr source = NewOwner(4);
  RuleOption(true);
  // Slots number the bits of the hit mask. With the option on, slots 1 and 2 clear 0x2 and 0x4,
  // which leaves 0xFFFFFFF9.
  Obj(owner_).actor.slotCopy = 1;
  Obj(source).actor.slotCopy = 2;
  GuestAddr first = CreateAttackObject34(g(), owner_, source, 3, 5);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(Attack(first).callback.count, 3);
  EXPECT_EQ(Attack(first).callback.total, 3);
  EXPECT_EQ(Obj(first).actor.command, 5);
  EXPECT_EQ(Obj(first).actor.hitMask, 0xFFFFFFF9u);
  // From the first: its mask, less its origin, the owner's and its own slots.
  Obj(first).actor.slotCopy = 7;
  Obj(owner_).actor.slotCopy = 40;  // 32 or more: nothing cleared
  // The earlier box now acts as the source, so its mask is passed on. Its slot 7 clears 0x80, the
  // 0x4 of its origin was already clear, and the result is 0xFFFFFF79.
  GuestAddr next = CreateAttackObject34(g(), owner_, first, 3, 0);
  EXPECT_EQ(Obj(next).actor.hitMask, 0xFFFFFFF9u & ~0x4u & ~0x80u);
  RuleOption(false);
  // With the option off the slots are not consulted, and the mask stays full.
  GuestAddr open = CreateAttackObject34(g(), owner_, source, 3, 0);
  EXPECT_EQ(Obj(open).actor.hitMask, 0xFFFFFFFFu);
}

// --- the base update and the mode entries --------------------------------------------------------

TEST_F(FighterAttacksTest, UpdateStepsThenScalesThenTicksUnlessFinished) {
  GuestAddr o = NewAttack();
  // A recording table replaces the real one, so a call to the class logic is counted instead of
  // run, and a test can supply its answer.
  Obj(o).base.vtable = PlantTable(0, 32);
  AttackBody& b = AttackBody::Of(Obj(o).body);
  b.scale = 256;
  b.scaleFactorX = 384;
  b.scaleFactorY = -300;
  Attack(o).callback.count = 5;
  // The displayed scale is the factor times the scale over 256, so at a scale of 256 both factors
  // pass through unchanged, the negative one included.
  AttackObject::Update(g(), o);
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotClassLogic).size(), 1u);
  EXPECT_EQ(b.scaleX, 384);
  EXPECT_EQ(b.scaleY, -300);
  EXPECT_EQ(Attack(o).callback.count, 4) << "the callback ran";
  b.scale = 1;
  AttackObject::Update(g(), o);
  EXPECT_EQ(b.scaleY, -1) << "-300 / 256 towards zero";
  EXPECT_EQ(b.scaleX, 1);

  // A step that finishes the object: the old scales and no callback.
  AnswerSlot(AttackObject::kSlotClassLogic, [&](GuestAddr object) {
    Obj(object).finished = 1;
    return 0u;
  });
  b.scale = 512;
  AttackObject::Update(g(), o);
  EXPECT_EQ(b.scaleX, 1);
  EXPECT_EQ(Attack(o).callback.count, 3);
  // Finished: nothing at all.
  AttackObject::Update(g(), o);
  // Four updates make only three logic calls, because the last one finds the object already
  // finished.
  EXPECT_EQ(ObjectCallsOf(AttackObject::kSlotClassLogic).size(), 3u);
}

TEST_F(FighterAttacksTest, ModeEntriesClearTheCountersAndSetTheDecelerations) {
  GuestAddr o = NewAttack();
  // Every field under test is set to a wrong value before each entry, so one mode cannot pass on
  // what the other left behind. The two team bytes differ to show which one survives.
  auto dirty = [&] {
    GameObject& a = Obj(o);
    for (int i = 0; i < 3; ++i) {
      a.body.velocity[i] = 5;
      a.body.acceleration[i] = 5;
    }
    a.body.actionTimer = 5;
    a.actor.pushVelocityX = 5;
    a.actor.command = 9;
    a.actor.actionStarted = 1;
    a.actor.byte242 = 1;
    a.actor.team = 3;
    a.actor.teamB = 8;
  };
  struct Case {
    void (*enter)(Guest, GuestAddr);
    uint8_t command, team, entered;
  };
  // Mode 0 brings the saved team 8 back into the first byte, while mode 3 leaves the 3 there. The
  // deceleration of 0x2000 is 0.125 on all three axes in both.
  for (const Case& c :
       {Case{&AttackObject::EnterMode0, 0, 8, 1}, Case{&AttackObject::EnterMode3, 3, 3, 0}}) {
    dirty();
    c.enter(g(), o);
    const GameObject& a = Obj(o);
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(a.body.velocity[i], 0);
      EXPECT_EQ(a.body.acceleration[i], 0x2000);
    }
    EXPECT_EQ(a.body.actionTimer, 0);
    EXPECT_EQ(a.actor.pushVelocityX, 0);
    EXPECT_EQ(a.actor.command, c.command);
    EXPECT_EQ(a.actor.actionStarted, 0);
    EXPECT_EQ(a.actor.byte242, c.entered);
    EXPECT_EQ(a.actor.team, c.team);
  }
}

// --- launchers ---------------------------------------------------------------------------------

class LaunchersTest : public FighterAttacksTest {
 protected:
  LaunchersTest() {
    // The animations word is recognisable because the third launcher has to copy it into its
    // ownerWord.
    F(owner_).animations = 0xAB0000;
    F(owner_).sprite.base.page = 3;
  }
};

TEST_F(LaunchersTest, AnyStartFlagDelaysThirtyFramesAndTheLayerIsOneAbove) {
  // The value 200 shows that the flag is tested for being nonzero, not for being 1, and that its
  // size does not affect the delay.
  for (uint8_t flag : {0, 1, 200}) {
    Block().defaultSound = flag;
    for (GuestAddr o : {LauncherObject01::Construct(g(), Junk(964), owner_, block_),
                        LauncherObject03::Construct(g(), Junk(1188), owner_, block_)}) {
      // The two launchers keep the delay in structures of their own, so the table address decides
      // which layout to read.
      int16_t delay = Obj(o).base.vtable == LauncherObject01::kVTable
                          ? g().ref<LauncherObject01>(o).startDelay
                          : g().ref<LauncherObject03>(o).startDelay;
      EXPECT_EQ(delay, flag ? 30 : 0) << int(flag);
      EXPECT_EQ(Obj(o).body.drawLayer, 11);
      EXPECT_EQ(Obj(o).actor.teamB, 2) << "the owner's first team byte";
      EXPECT_EQ(Obj(o).body.position[0], int32_t(0x0B000000));
      EXPECT_EQ(Obj(o).actor.actionFlags, 0);
      EXPECT_EQ(Obj(o).small.boxLists, 255);
      EXPECT_EQ(Attack(o).spritePage, Block().spriteParam.get());
      EXPECT_EQ(HandleGet(g(), RootOwnerHandle(o)), owner_) << "the owner's credited fighter";
      EXPECT_EQ(HandleGet(g(), rex::AddrOf(o, &AttackObject::owner)), 0u)
          << "the base handle stays empty";
    }
  }
  GuestAddr o3 = LauncherObject03::Construct(g(), Junk(1188), owner_, block_);
  const LauncherObject03& l = g().ref<LauncherObject03>(o3);
  EXPECT_EQ(HandleGet(g(), rex::AddrOf(o3, &LauncherObject03::ownerLink)), owner_);
  EXPECT_EQ(l.ownerWord, 0xAB0000u);
  EXPECT_EQ(l.attack.attack.object.body.acceleration[1], int32_t(0x0B000010));
  EXPECT_EQ(l.attack.attack.object.body.scale, int32_t(0x0B000030)) << "the block's extent";
  EXPECT_EQ(g().u32(o3 + LauncherObject03::kDisplayMember), 0x82012B0Cu)
      << "DisplayObject33's table";
}

TEST_F(LaunchersTest, TheTintFollowsTheSavedTeamModTwelveOrTheSceneInModeZero) {
  // Row i holds 10i to 10i + 3, so the first component of a tint names the row it came from.
  for (uint32_t i = 0; i < kColourTableCount; ++i) {
    for (uint32_t k = 0; k < 4; ++k) image().F32(kColourTable + 16 * i + 4 * k, float(10 * i + k));
  }
  GuestAddr scene = GetSceneWork(g());
  // The scene's colour is negative, from -1 to -4, so it cannot be mistaken for a row of the
  // table.
  for (uint32_t k = 0; k < 4; ++k) g().set_f32(scene + 128 + 4 * k, float(-1.0 - k));
  struct Case {
    uint8_t mode, team;
    float first;
  };
  // Team 12 wraps round to row 0, and 255 leaves 3 after division by 12, hence 30.0. In mode 0 the
  // team is ignored, so team 5 gets the scene's colour.
  for (const Case& c : {Case{1, 0, 0.0f}, Case{1, 12, 0.0f}, Case{2, 255, 30.0f}, Case{1, 5, 50.0f},
                        Case{0, 5, -1.0f}}) {
    State().gameMode = c.mode;
    Obj(owner_).actor.teamB = c.team;
    GuestAddr o = CreateLauncherObject04(g(), owner_, 1, 2, 3, 4, 0);
    ASSERT_NE(o, 0u);
    const auto& tint = g().ref<SpriteObjectA>(o + 420).glowColour;
    EXPECT_EQ(tint[0], c.first) << int(c.mode) << " " << int(c.team);
    EXPECT_EQ(tint[3], c.mode ? c.first + 3.0f : -4.0f);
    EXPECT_EQ(AttackBody::Of(Obj(o).body).life(), 0);
    EXPECT_EQ(Obj(o).body.velocity[0], 4);
    EXPECT_EQ(Obj(o).actor.stats[5], 6) << "the owner's stats";
  }
}

TEST_F(LaunchersTest, AnOwnerWithoutKindRecordGivesNoPictureAndNoOwnerLeavesNothing) {
  // Without a descriptor there is nothing to take a picture from. Construction still runs to the
  // end, which the table check shows, and only the sprite's pack stays 0.
  Obj(owner_).actor.descriptor = 0;
  GuestAddr o = LauncherObject04::Construct(g(), Junk(960), owner_);
  EXPECT_EQ(g().ref<SpriteObject>(o + 420).pack, 0u);
  EXPECT_EQ(Obj(o).base.vtable, LauncherObject04::kVTable);

  uint32_t live = heap().live_blocks();
  EXPECT_EQ(CreateLauncherObject02(g(), 0, block_), 0u);
  EXPECT_EQ(CreateLauncherObject05(g(), 0, 1, 2, 3), 0u);
  EXPECT_EQ(CreateLauncherObject06(g(), 0, 1, 2, 3), 0u);
  EXPECT_EQ(heap().live_blocks(), live);
}

// --- the classes' own tables -------------------------------------------------------------------

TEST_F(FighterAttacksTest, OwnTablesStartFromTheBaseAndAnswerTheirRows) {
  // The marker goes into the base table before the classes are bound and built, so that their own
  // tables, which start as copies of it, carry the marker as well.
  image().U32(SpriteAttackObject::kVTable + 4 * 5, 0x82345678);
  BindClasses();
  GuestAddr a = AttackObject05::Construct(g(), Junk(1172), owner_, block_);
  GuestAddr b = AttackObject27::Construct(g(), Junk(1172), owner_, 0);
  GuestAddr t = Obj(a).base.vtable;
  EXPECT_EQ(Obj(AttackObject05::Construct(g(), Junk(1172), owner_, block_)).base.vtable, t)
      << "once a run";
  EXPECT_NE(Obj(b).base.vtable, t) << "one a class";
  EXPECT_EQ(g().u32(t + 4 * 5), 0x82345678u) << "the base's slot";
  // The slot answers with the address of the display inside the object. Its offset differs by
  // class, 948 here and 788 for the shot, which is why each class needs a row of its own.
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), a, AttackObject::kSlotDisplayMember), a + 948);
  GuestAddr s = AttackObject22::Construct(g(), Junk(1192), owner_, block_);
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), s, AttackObject::kSlotDisplayMember), s + 788);

  // The box's table runs the class's own update: its lifetime counts down.
  GuestAddr box = AttackObject38::Construct(g(), Junk(448), owner_, block_);
  Obj(box).body.actionTimer = 2;
  rex::CallVirtual<void>(g(), box, 2);
  EXPECT_EQ(Obj(box).body.actionTimer, 1);
  // Destroyed through slot 0 with 1: freed.
  uint32_t live = heap().live_blocks();
  // The argument is the destructor's flag word, whose bit 0 asks for the memory to be freed. The
  // object must not be touched after this call.
  rex::CallVirtual<void>(g(), box, 0, 1u);
  EXPECT_EQ(heap().live_blocks(), live - 1);
}

TEST_F(FighterAttacksTest, DestructorsFreeOnlyForBitZero) {
  GuestAddr held = CreateAttackObject10(g(), owner_, block_);
  GuestAddr beam = CreateAttackObject07(g(), owner_, block_);
  ASSERT_NE(held, 0u);
  ASSERT_NE(beam, 0u);
  uint32_t live = heap().live_blocks();
  // Flag 0 ends the object but leaves its block allocated, so the count holds still. The address
  // comes back in either case.
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), held, 0, 0u), held);
  EXPECT_EQ(heap().live_blocks(), live) << "destroyed, not freed";
  EXPECT_EQ(rex::CallVirtual<GuestAddr>(g(), beam, 0, 1u), beam);
  EXPECT_EQ(heap().live_blocks(), live - 1);
}

TEST_F(FighterAttacksTest, NinthPositionsComeFromTheCallersArgumentArea) {
  // The owner and seven numbers fill the eight argument registers, so the homing flag has to be
  // read from the stack. Its upper bits are set to show that only the low byte counts.
  GuestAddr homing = rex::CallGuest<GuestAddr>(g(), CreateAttackObject23Address, owner_, 1, 2, 3, 4,
                                               5, 6, 7, 0xABCD0001u);
  ASSERT_NE(homing, 0u);
  EXPECT_EQ(g().u8(homing + AttackObject23::kHoming), 1);
  EXPECT_EQ(Obj(homing).body.acceleration[0], 4);
  GuestAddr source = NewOwner(4);
  // Two objects and six numbers fill the registers, which leaves the scale of 99 for the stack.
  // The z of 9 is the offset 3 plus one step of the velocity 6.
  GuestAddr held = rex::CallGuest<GuestAddr>(g(), CreateAttackObject32Address, source, owner_, 1, 2,
                                             3, 4, 5, 6, 99u);
  ASSERT_NE(held, 0u);
  EXPECT_EQ(Obj(held).body.scale, 99);
  EXPECT_EQ(Obj(held).body.position[2], 9);
}

TEST_F(FighterAttacksTest, TheShotsRotationIsItsDisplays) {
  GuestAddr o = AttackObject22::Construct(g(), Junk(1192), owner_, block_);
  // The value is written straight into the display's field, so the getter must read it from there
  // and not from a copy in the shot.
  g().set_f32(o + AttackObject22::kRotation, -7.5f);
  EXPECT_EQ(AttackObject22::GetSpriteRotation(g(), o), -7.5f);
}

}  // namespace
}  // namespace qf::test
