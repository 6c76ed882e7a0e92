/*
 * Tests the breakable props, mostly against a table of expected values kept apart from the code's
 * own rows. The fixture places a prop at a fixed spot, runs its class's update through the guest
 * address, and then reads the object registry, the box lists, the count of random draws and the
 * sounds noted by a faked sound bank. A break-up needs hit points below 0 before the update. The
 * effects then show as debris appended to category 1 and as a change in the attacker's counter.
 * The later tests replay the draws piece by piece, make allocations fail, move anchored props and
 * run a whole update pass.
 */
#include <functional>
#include <vector>

#include "core/containers/guest_containers.h"
#include "core/records/game_state.h"
#include "core/sound/sound_globals.h"
#include "platform/audio/xact3.h"
#include "tests/world/hit_objects/hit_object_fixture.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_records.h"

namespace qf::test {
namespace {

constexpr uint32_t kPropFrame = 2;  // the frame table index the props are placed with
// Positions are 16.16 fixed point and y grows downward, so the prop stands 5 units above y 0.
constexpr int32_t kX = 100 << 16, kY = -(5 << 16), kZ = 10 << 16;
// Larger than the biggest penalty in the table, 64, so the subtraction cannot wrap below 0.
constexpr uint16_t kCounter = 100;  // the attacker's counter +214 before a break-up

// The classes as the image's tables give them, written out apart from the code's rows:
// pieces and draws are counted from the debris column (one draw per random offset axis, three for
// the speed, one for a random facing).
struct PropCase {
  uint8_t kind;
  GuestAddr constructor, vtable;
  int16_t points;
  uint16_t attributes;
  int32_t margin;
  bool option;
  GuestAddr update;
  bool anchored;
  // Whole units before scaling. The tests double x, so class 12 at x 100 with offset 8 and size 16
  // gives a box at 116 with extent 32.
  int16_t offset[3], size[3];
  bool solid;
  int16_t penalty;
  char order;     // 'b' before the sound, 'a' after, '-' none
  int32_t sound;  // -1 none
  // For class 4, two pieces have fixed places and a copied facing and cost 3 draws each; six have
  // three random axes, a speed and a random facing and cost 7 each: 6 + 42 = 48.
  uint32_t pieces, draws;
  uint8_t remains;  // 0 none, 1 a plain hit object, 13 a prop of class 13
};
// clang-format off
const PropCase kCases[] = {
    {4, 0x82443BD0, 0x8200E168, 16, 132, 16 << 16, false, 0x82444FA8, false, {0, -32, 0}, {16, 32, 16}, true, 0, '-', 67, 8, 48, 0},
    {5, 0x82443AA0, 0x8200E0E8, 1, 132, 16 << 16, true, 0x824449F8, false, {0, -16, 0}, {16, 16, 16}, false, 4, 'a', 1185, 9, 51, 0},
    {6, 0x82443C48, 0x8200E1A8, 8, 132, 16 << 16, true, 0x824452E0, false, {0, -16, 0}, {16, 16, 16}, false, 0, '-', 67, 7, 45, 0},
    {7, 0x82443CE0, 0x8200E1E8, 1, 152, 16 << 16, true, 0x82445560, false, {0, -16, 0}, {16, 16, 16}, false, 0, '-', -1, 1, 3, 0},
    {8, 0x82443D78, 0x8200E228, 16, 26, 8 << 16, true, 0x824456A0, false, {0, -24, 0}, {40, 24, 8}, false, 0, '-', 67, 10, 58, 0},
    {9, 0x82443E10, 0x8200E268, 32, 6, 16 << 16, false, 0x82445940, true, {0, -24, 0}, {56, 24, 16}, true, 0, '-', 67, 8, 48, 0},
    {10, 0x82443E88, 0x8200E2A8, 32, 6, 16 << 16, false, 0x82445CE0, true, {0, -24, 0}, {24, 24, 16}, true, 0, '-', 67, 8, 56, 0},
    {11, 0x82443F00, 0x8200E2E8, 16, 132, 16 << 16, true, 0x82445EF0, false, {0, -16, 0}, {16, 16, 16}, false, 4, 'b', 67, 8, 52, 0},
    {12, 0x82443F98, 0x8200E328, 128, 1690, 16 << 16, false, 0x824461F8, true, {8, -48, 0}, {16, 48, 16}, true, 64, 'b', 67, 6, 42, 13},
    {13, 0x82444010, 0x8200E368, 128, 1690, 16 << 16, false, 0x824464B8, true, {8, -32, 0}, {16, 32, 16}, true, 64, 'b', 67, 16, 112, 0},
    {14, 0x82444088, 0x8200E3A8, 16, 149, 32 << 16, true, 0x824466E8, false, {0, -16, 0}, {32, 16, 32}, false, 1, 'b', 68, 7, 46, 0},
    {15, 0x82444120, 0x8200E3E8, 32, 2473, 16 << 16, true, 0x82446990, false, {0, -8, 0}, {24, 8, 16}, false, 8, 'b', 1184, 3, 12, 0},
    {16, 0x824441B8, 0x8200E428, 32, 2473, 16 << 16, true, 0x82446CC0, false, {0, -16, 0}, {16, 16, 16}, false, 8, 'b', 1184, 4, 16, 0},
    {17, 0x82444250, 0x8200E468, 32, 2473, 16 << 16, true, 0x824470D8, false, {0, -8, 0}, {32, 8, 16}, false, 8, 'b', 1184, 7, 28, 0},
    {18, 0x824442E8, 0x8200E4A8, 32, 2473, 16 << 16, true, 0x824476F8, false, {0, -8, 0}, {24, 8, 16}, false, 8, 'b', 1184, 4, 16, 0},
    {19, 0x82443B38, 0x8200E128, 1, 132, 16 << 16, true, 0x82444CA0, false, {0, -16, 0}, {16, 16, 16}, false, 4, 'a', 1185, 8, 48, 0},
    {20, 0x82444380, 0x8200E4E8, 4, 132, 16 << 16, true, 0x82447AD8, false, {0, -16, 0}, {40, 16, 16}, false, 0, '-', 67, 8, 56, 1},
};
// clang-format on

const PropCase& Case(uint8_t kind) {
  for (const PropCase& c : kCases) {
    if (c.kind == kind) return c;
  }
  // A kind missing from the table gives the row of class 4 and reports nothing, so pass only kinds
  // 4 to 20.
  return kCases[0];
}

class PropTest : public HitObjectTest {
 protected:
  PropTest() {
    HearSoundEffects();
    // The bank's Play also notes the attacker's counter at the time of the sound.
    GuestAddr table = g().u32(g().u32(kSoundBankSlots));
    // The bank's first word leads to its function table. Replacing the Play entry there catches a
    // sound at the moment it starts, which is how the tests tell whether the penalty came before
    // or after it.
    GuestAddr play = NextFakeAddress();
    Fake(play, [this](Guest g) {
      // With no attacker set, the counter is noted as 0.
      const uint16_t counter = attacker_ ? F(attacker_).object.actor.carriedCounter.get() : 0;
      sounds_.push_back({int32_t(g.ctx.r4.u32), counter});
      g.ctx.r3.u64 = 0;
    });
    g().set_u32(table + 4 * xact3::kSoundBankPlay, play);
  }

  GuestAddr PlaceProp(const PropCase& c, uint8_t facing = 0) {
    GuestAddr o = Place(c.constructor, HitObject::kSize, kPropFrame, kX, kY, kZ, facing);
    // 256 stands for 1.0. Only x is doubled, so a box or piece that used the wrong axis's factor
    // would land elsewhere.
    Obj(o).body.scaleFactorX = 512;  // x scale 2.0 once the step has run
    return o;
  }
  // Breaks `o` in one update: hit points below 0, hit last by a fighter whose counter is kCounter.
  // `arm` runs just before the update (a heap told to fail).
  void Break(GuestAddr o, const PropCase& c, const std::function<void()>& arm = {}) {
    attacker_ = NewFighter();
    F(attacker_).object.actor.carriedCounter = kCounter;
    // The break-up finds whom to penalise through this handle; without it the penalty is skipped.
    HandleRelease(g(), OwnerHandle(o, ActorRecord::kContactPartner), attacker_);
    // 0 would not do: a prop with 0 hit points still counts as intact.
    Obj(o).actor.gaugeA = -1;
    // Many classes share sound 67, so a cooldown left by one break-up could silence the next.
    std::memset(g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).soundCooldowns, 0,
                kSoundEffectIds);
    sounds_.clear();
    // Comes after the attacker and its handle are set up, so that a failing heap affects the
    // update's allocations and not the preparation.
    if (arm) arm();
    rex::CallGuest<void>(g(), c.update, o);
    // Lets the heap work again, since tests go on to place further objects.
    heap().FailAll(false);
  }
  // Lists are numbered from 1: Boxes(3) reads kBoxLists[2]. The record size is needed to turn the
  // vector's byte range into a count.
  uint32_t Boxes(uint32_t list) {
    return GuestVectorCount(g(), kBoxLists[list - 1], kBoxListRecordBytes[list - 1]);
  }
  void ClearBoxes() {
    for (GuestAddr list : kBoxLists) GuestVectorClear(g(), list);
  }
  // Reads the first record without checking that there is one, so assert the count first.
  const BoxRecord& Box(uint32_t list) {
    return g().ref<BoxRecord>(g().ref<GuestVector>(kBoxLists[list - 1]).first.get());
  }

  struct Sound {
    int32_t id;
    uint16_t counter;
    bool operator==(const Sound&) const = default;
  };
  std::vector<Sound> sounds_;
  // Set by Break and kept afterwards for the checks on the counter; 0 means nobody has attacked
  // yet.
  GuestAddr attacker_ = 0;
};

TEST_F(PropTest, EachClassAsItsRowSays) {
  // A class added to the code without a row here fails at once rather than going untested.
  ASSERT_EQ(std::size(kCases), kPropRows.size());
  for (const PropCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << "class " << int(c.kind));
    for (bool option : {false, true}) {
      RuleOption(option);
      GuestAddr o = PlaceProp(c);
      const HitObject& h = Hit(o);
      EXPECT_EQ(h.object.base.vtable, c.vtable);
      EXPECT_EQ(h.object.actor.gaugeA, c.points);
      EXPECT_EQ(h.object.actor.gaugeAMax, c.points);
      EXPECT_EQ(h.object.actor.attributeCodes, c.attributes);
      EXPECT_EQ(h.seeThroughMargin, c.margin);
      EXPECT_EQ(std::vector<uint8_t>(h.object.actor.stats, h.object.actor.stats + 6),
                (std::vector<uint8_t>{0, 5, 0, 5, 0, 5}));
      EXPECT_EQ(h.object.actor.grabbable, option && c.option ? 0 : 1);
      RuleOption(false);  // read at construction only
      EXPECT_EQ(h.object.actor.grabbable, option && c.option ? 0 : 1);

      // Intact, hit points 0 included: its box, scaled (x by 2) and unmirrored.
      ClearBoxes();
      // The lowest value at which the prop must still stand and register its box.
      Obj(o).actor.gaugeA = 0;
      rex::CallGuest<void>(g(), c.update, o);
      EXPECT_EQ(Obj(o).finished, 0);
      ASSERT_EQ(Boxes(3), 1u);
      // Every class enters list 3, but only the solid ones enter list 4 as well.
      EXPECT_EQ(Boxes(4), c.solid ? 1u : 0u);
      const BoxRecord& b = Box(3);
      EXPECT_EQ(b.owner, o);
      EXPECT_EQ(b.x, 100 + 2 * c.offset[0]);
      EXPECT_EQ(b.y, -5 + c.offset[1]);
      EXPECT_EQ(b.z, 10 + c.offset[2]);
      EXPECT_EQ(b.extentX, 2 * c.size[0]);
      EXPECT_EQ(b.extentY, c.size[1]);
      EXPECT_EQ(b.extentZ, c.size[2]);
    }

    GuestAddr o = PlaceProp(c, 1);  // facing -x: the remains take it
    // Differs from the usual 256, so the check on the remains shows that the scale was copied and
    // not left at its default.
    Obj(o).body.scale = 300;
    // Counts the two intact props and this one. A broken prop is only marked finished and stays
    // registered until a reap, so the difference afterwards is exactly what the break-up made.
    size_t before = Category(1).size();
    ScriptDraws({});
    ClearBoxes();
    Break(o, c);
    EXPECT_EQ(Boxes(3), 0u);
    EXPECT_EQ(Obj(o).finished, 1);
    EXPECT_EQ(DrawsMade(), c.draws);
    std::vector<GuestAddr> made = Category(1);
    ASSERT_EQ(made.size(), before + c.pieces + (c.remains ? 1 : 0));
    // New objects are appended in the order they are made: first the debris, then the remains, if
    // any, as the last entry.
    for (size_t i = before; i < before + c.pieces; ++i) {
      EXPECT_EQ(g().u32(made[i]), HitObjectDebris::kVTable);
    }
    const uint16_t counter = uint16_t(kCounter - c.penalty);
    EXPECT_EQ(F(attacker_).object.actor.carriedCounter, counter);
    if (c.sound < 0) {
      EXPECT_TRUE(sounds_.empty());
    } else {
      // For class 12 the counter goes from 100 to 36 before the sound, which therefore notes 36.
      // For class 5 the sound comes first and notes 100, although the counter ends at 96.
      EXPECT_EQ(sounds_, (std::vector<Sound>{{c.sound, c.order == 'b' ? counter : kCounter}}));
    }
    if (c.remains) {
      GuestAddr left = made.back();
      EXPECT_EQ(g().u32(left), c.remains == 13 ? Case(13).vtable : HitObject::kVTable);
      // The 16 is added to the raw 16.16 value, so the shift is 1/4096 of a unit and not 16 units.
      EXPECT_EQ(Obj(left).body.position[0], kX + (c.remains == 13 ? 16 : 0));
      EXPECT_EQ(Obj(left).body.position[1], kY);
      EXPECT_EQ(Obj(left).body.position[2], kZ);
      EXPECT_EQ(Obj(left).body.scale, 300);
      EXPECT_EQ(int(Obj(left).body.facing), 1) << "the prop's facing";
      EXPECT_EQ(Hit(left).graphic.base.block, frame_data_);
      EXPECT_EQ(Hit(left).graphic.base.tableIndex, kPropFrame + 3);
      EXPECT_EQ(Hit(left).graphic.base.layer, 5u);
    }
    // Empties the registry so that the next class starts without these objects.
    ObjectRegistry::DestroyAll(g());
  }
}

TEST_F(PropTest, AnEmptyAttackerHandleSkipsOnlyThePenalty) {
  // Class 11 takes its penalty before its sound, so leaving the update early at the empty handle
  // would also lose the sound and the debris.
  const PropCase& c = Case(11);
  GuestAddr p = PlaceProp(c);  // nobody recorded in +104
  Obj(p).actor.gaugeA = -1;
  // Prepared by hand because Break would record an attacker.
  std::memset(g().ref<ObjectRegistryBlock>(kObjectRegistryBlock).soundCooldowns, 0,
              kSoundEffectIds);
  sounds_.clear();
  size_t before = Category(1).size();
  rex::CallGuest<void>(g(), c.update, p);
  EXPECT_EQ(sounds_.size(), 1u);
  EXPECT_EQ(Category(1).size(), before + c.pieces);
  EXPECT_EQ(Obj(p).finished, 1);
}

// Pieces as the debris column gives them, for a few telling classes: frame (an index of the
// prop's own plus k, or fixed), place per axis, and facing; drawn from scripted values.
struct Axis {
  // A fixed axis takes no draw. {32, -16} takes one and gives whole offsets from -16 to 15.
  int32_t range;  // 0: fixed
  int32_t constant;
};
struct PieceSpec {
  bool fixedFrame;
  uint32_t frame;
  // Places the piece exactly where the prop is: the axes are ignored and no draws are made for
  // them.
  bool at;
  Axis axis[3];
  // A value n above 0 takes one draw and gives a facing from 0 to n - 1.
  int32_t facing;  // 0: copied
};
std::vector<PieceSpec> Repeat(uint32_t n, PieceSpec p) {
  return std::vector<PieceSpec>(n, p);
}

TEST_F(PropTest, DebrisFramesPlacesAndFacings) {
  struct Group {
    uint8_t kind;
    uint8_t facing;
    std::vector<PieceSpec> pieces;
  };
  std::vector<Group> groups;
  {
    std::vector<PieceSpec> p = {{false, 1, true, {}, 0},
                                {false, 2, false, {{0, 0}, {0, 24}, {0, 0}}, 0}};
    for (PieceSpec s : Repeat(6, {false, 3, false, {{32, -16}, {32, 48}, {32, -16}}, 4}))
      p.push_back(s);
    groups.push_back({4, 0, p});
  }
  {
    std::vector<PieceSpec> p = Repeat(6, {true, 10, false, {{128, -64}, {64, 0}, {16, -8}}, 3});
    for (int32_t dx : {-32, -11, 10, 31})
      p.push_back({false, 1, false, {{0, dx}, {0, 0}, {0, 0}}, 3});
    groups.push_back({8, 1, p});
  }
  {
    std::vector<PieceSpec> p = {{false, 1, false, {{0, 32}, {0, 0}, {0, 0}}, 0},
                                {false, 2, false, {{0, -32}, {0, 0}, {0, 0}}, 0}};
    // Six pieces share four frames: 4, 5, 6, 7, then 4 and 5 again.
    for (uint32_t k = 0; k < 6; ++k)
      p.push_back({false, 4 + (k & 3), false, {{112, -56}, {48, 0}, {32, -16}}, 3});
    groups.push_back({9, 1, p});
  }
  {
    std::vector<PieceSpec> p = {{false, 1, true, {}, 3}};
    // Each frame serves two pieces: 2, 2, 3, 3, 4, 4.
    for (uint32_t k = 0; k < 6; ++k)
      p.push_back({false, 2 + (k >> 1), false, {{64, -32}, {32, 0}, {64, -32}}, 3});
    groups.push_back({14, 3, p});
  }

  for (const Group& group : groups) {
    SCOPED_TRACE(testing::Message() << "class " << int(group.kind));
    const PropCase& c = Case(group.kind);
    GuestAddr o = PlaceProp(c, group.facing);
    std::vector<uint32_t> draws;
    // The values differ from each other, so a draw used out of order shows up. They also pass
    // 0x80000000 without wrapping, which a signed reading would turn negative.
    for (uint32_t i = 0; i < c.draws; ++i) draws.push_back(0x01234567u + 0x02F00000u * i);
    ScriptDraws(draws);
    size_t before = Category(1).size();
    Break(o, c);
    std::vector<GuestAddr> made = Category(1);
    ASSERT_EQ(made.size(), before + group.pieces.size());

    size_t next = 0;
    // Scales a 32-bit draw to 0 up to n - 1 by taking the high word of the product: 0x80000000
    // with n = 32 gives 16.
    auto R = [&](int32_t n) { return int32_t((int64_t(draws.at(next++)) * n) >> 32); };
    // Any facing other than 0 mirrors x, including the 3 used for class 14.
    const int32_t sign = group.facing ? 1 : -1;
    for (size_t i = 0; i < group.pieces.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "piece " << i);
      const PieceSpec& s = group.pieces[i];
      int32_t d[3] = {};
      for (int a = 0; a < 3 && !s.at; ++a) {
        d[a] = (s.axis[a].range ? R(s.axis[a].range) : 0) + s.axis[a].constant;
      }
      // The order of these calls is part of the expectation: offsets first, then the x, y and z
      // speeds, then the facing. Sideways speeds run from -2.0 to just under 2.0. The y speed lies
      // between -2.0 and -6.0, so pieces start upward.
      const int32_t vx = R(0x40000) - 0x20000, vy = -0x20000 - R(0x40000),
                    vz = R(0x40000) - 0x20000;
      const uint8_t facing = s.facing ? uint8_t(R(s.facing)) : group.facing;
      const HitObject& p = Hit(made[before + i]);
      EXPECT_EQ(p.graphic.base.tableIndex, s.fixedFrame ? s.frame : kPropFrame + s.frame);
      EXPECT_EQ(p.graphic.base.block, frame_data_);
      // 512 * 256 is 2.0 in 16.16. Class 9's first piece has offset 32 and facing 1, so it lands
      // at x 100 - 64 = 36.
      EXPECT_EQ(p.object.body.position[0], kX - d[0] * 512 * sign * 256);
      // A positive offset raises the piece, unlike the box offsets, which are added to y: 24 from
      // -5 gives -29.
      EXPECT_EQ(p.object.body.position[1], kY - d[1] * 256 * 256);
      EXPECT_EQ(p.object.body.position[2], kZ + d[2] * 256 * 256);
      EXPECT_EQ(p.object.body.velocity[0], vx);
      EXPECT_EQ(p.object.body.velocity[1], vy);
      EXPECT_EQ(p.object.body.velocity[2], vz);
      EXPECT_EQ(p.object.body.acceleration[1], 0x3800);
      EXPECT_EQ(p.object.body.scale, 256);
      EXPECT_EQ(p.object.body.facing, facing);
      EXPECT_EQ(g().ref<HitObjectDebris>(made[before + i]).visible, 1);
    }
    // Leftover values would mean that the update drew less often than the pieces listed here
    // account for.
    EXPECT_EQ(next, draws.size());
    ObjectRegistry::DestroyAll(g());
  }
}

TEST_F(PropTest, AFailedAllocationSkipsItsPieceOnly) {
  const PropCase& c = Case(6);
  GuestAddr o = PlaceProp(c);
  size_t before = Category(1).size();
  ScriptDraws({});
  Break(o, c, [this] { heap().FailAfter(3); });
  // The pieces made drew their values (the first 3, the others 7 each); the ones without memory
  // drew nothing, and nothing makes them up.
  const size_t made = Category(1).size() - before;
  // Some pieces must succeed and some fail, or the test would show nothing. The exact number is
  // left open, as it depends on how many allocations a piece takes.
  ASSERT_GE(made, 1u);
  ASSERT_LT(made, c.pieces);
  // Two pieces made, for instance, means 3 + 7 = 10 draws.
  EXPECT_EQ(DrawsMade(), 3u + 7u * (made - 1));
  EXPECT_EQ(Obj(o).finished, 1);
  EXPECT_EQ(sounds_.size(), 1u);

  GuestAddr p = PlaceProp(c);
  before = Category(1).size();
  ScriptDraws({});
  Break(p, c, [this] { heap().FailAll(true); });
  EXPECT_EQ(Category(1).size(), before);
  EXPECT_EQ(DrawsMade(), 0u);
  EXPECT_EQ(Obj(p).finished, 1);
}

TEST_F(PropTest, AnchoredPropsGoBackToTheirAnchor) {
  const PropCase& c = Case(9);
  GuestAddr o = PlaceProp(c);
  // The first update records the current place as the anchor, so it has to run before the prop is
  // moved.
  rex::CallGuest<void>(g(), c.update, o);
  EXPECT_EQ(g().ref<HitObject>(o).anchorTaken(), 1);
  Obj(o).body.position[0] = kX + (5 << 16);  // pushed
  Obj(o).body.position[1] = kY - (3 << 16);  // carried
  rex::CallGuest<void>(g(), c.update, o);
  EXPECT_EQ(Obj(o).body.position[0], kX);
  EXPECT_EQ(Obj(o).body.position[1], kY);
  Obj(o).body.position[0] = kX + (5 << 16);
  // Drawing alone also restores the position, so a push after the update is not visible on screen.
  rex::CallGuest<void>(g(), DrawHitObjectAtAnchorAddress, o);
  EXPECT_EQ(Obj(o).body.position[0], kX);
  EXPECT_EQ(built_.size(), 1u);
}

TEST_F(PropTest, DebrisMadeInTheUpdatePassIsUpdatedInThatPass) {
  std::vector<GuestAddr> updated;
  GuestAddr update = NextFakeAddress();
  // Notes the object and then runs the real update, so the piece still moves as usual.
  Fake(update, [&updated](Guest g) {
    updated.push_back(g.ctx.r3.u32);
    HitObject::Update(g, g.ctx.r3.u32);
  });
  // The pass calls updates through the class's table, so the fake has to be planted there before
  // the piece exists.
  PlantClass(HitObjectDebris::kVTable, kHitObjectDeletingDestructors[0].address, update,
             HitObjectDebris::DrawAddress);
  // Class 7 makes a single piece, which leaves exactly one expected entry in the list of updates.
  const PropCase& c = Case(7);
  GuestAddr o = PlaceProp(c);
  Obj(o).actor.gaugeA = -1;
  // The prop breaks while the pass is walking the category, and the piece appended behind it must
  // still be reached.
  ObjectRegistry::UpdatePass(g());
  ASSERT_EQ(Category(1).size(), 2u);
  EXPECT_EQ(updated, std::vector<GuestAddr>{Category(1)[1]});
  ObjectRegistry::ReapPass(g());
  EXPECT_EQ(Category(1).size(), 1u);  // the prop is gone, its piece falls on
}

}  // namespace
}  // namespace qf::test
