/*
 * Checks two services that are called through their guest entries. The first sends an effect
 * request to fighters through a virtual slot, where a fake records the registers it receives. The
 * second builds a resource path from a prefix chosen by the display mode, a name and a suffix,
 * either as a guest string object or as plain text in a caller's buffer. The last test holds the
 * two path forms against each other.
 */
#include "world/fighters/fighter_broadcast.h"

#include <string>
#include <vector>

#include "core/image_constants.h"
#include "core/packs/resource_pack.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "platform/crt/std_string.h"
#include "platform/guest_string.h"
#include "tests/world/support/slot_fighter_fixture.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

constexpr float kImageFloat = 0.75f;

class FighterBroadcastTest : public SlotFighterTest {
 protected:
  // What the fake saw on one call. The floats are compared exactly, which works because 0.75, 1.5
  // and -2.0 have exact binary forms.
  struct Received {
    GuestAddr fighter;
    double f1, f2;
    uint32_t r6;
    bool operator==(const Received&) const = default;
  };

  FighterBroadcastTest() {
    GuestAddr fake = NextFakeAddress();
    Fake(fake, [this](Guest g) {
      received_.push_back({g.ctx.r3.u32, g.ctx.f[1].f64, g.ctx.f[2].f64, g.ctx.r6.u32});
    });
    // The entry goes into the vtable that the fixture's fighters use, four bytes for each slot, so
    // one fake hears them all and r3 tells them apart.
    g().set_u32(vtable_ + 4 * Fighter::kSlotBroadcast, fake);
    image().F32(addr::kFloat82008814, kImageFloat);
    for (uint32_t s = 0; s < 4; ++s) fighters_[s] = NewFighter();
  }

  std::vector<Received> received_;
  GuestAddr fighters_[4] = {};
};

TEST_F(FighterBroadcastTest, ReachesTheFightersOfSlotsOneAndTwoInGameModeZeroOnly) {
  struct Case {
    uint8_t mode;
    std::vector<uint32_t> placed;
    std::vector<uint32_t> reached;
  };
  const Case cases[] = {
      {0, {0, 1, 2, 3}, {1, 2}}, {0, {2}, {2}}, {0, {0, 3}, {}}, {1, {1, 2}, {}}, {3, {1, 2}, {}}};
  for (const Case& c : cases) {
    // Empties all four slots first, so that no fighter from the case before is reached.
    for (uint32_t s = 0; s < 4; ++s) PlaceInSlot(s, 0);
    for (uint32_t s : c.placed) PlaceInSlot(s, fighters_[s]);
    State().gameMode = c.mode;
    received_.clear();
    rex::CallGuest(g(), RequestGlobalEffect260Address);
    std::vector<Received> want;
    // Comparing whole vectors also checks the order, slot 1 before slot 2. This entry takes no
    // arguments: both floats come from the image constant and the count is 260.
    for (uint32_t s : c.reached) want.push_back({fighters_[s], kImageFloat, kImageFloat, 260});
    EXPECT_EQ(received_, want) << int(c.mode) << " " << c.placed.size();
  }
}

TEST_F(FighterBroadcastTest, CountTravelsFromItsPositionToSlotThreesR6) {
  PlaceInSlot(1, fighters_[1]);
  // This form takes only the count and fills in both floats from the image constant. The next one
  // takes the floats first and the count after them, yet the fighter finds either count in r6.
  rex::CallGuest(g(), RequestGlobalEffectDefaultAddress, 130u);
  rex::CallGuest(g(), RequestGlobalEffectAddress, 1.5f, -2.0f, 77u);
  EXPECT_EQ(received_, (std::vector<Received>{{fighters_[1], kImageFloat, kImageFloat, 130},
                                              {fighters_[1], 1.5, -2.0, 77}}));
}

// Sets distinct prefixes for display mode 1 and for the others, so the finished text shows which
// one was chosen.
class ResourcePathTest : public SlotFighterTest {
 protected:
  ResourcePathTest() {
    image().String(kMemberPrefix, "gfx/a/");
    image().String(kMemberPrefixMode1, "gfx/hd/a/");
    image().String(kResourcePathSuffix, ".bin");
    // An unconstructed string object: the builders construct it whatever it held.
    string_ = Alloc(sizeof(stl::String));
    // Filler that is no valid string. A builder that tried to free or reuse the old contents would
    // trip over it.
    for (uint32_t i = 0; i < sizeof(stl::String); ++i) g().set_u8(string_ + i, 0xCD);
  }
  void Mode(uint8_t mode) {
    g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings)).displayMode = mode;
  }
  std::string Path() { return stl::String::Read(g(), string_); }
  GuestAddr string_ = 0;
};

TEST_F(ResourcePathTest, PrefixOfTheDisplayModeThenNameThenSuffix) {
  struct Case {
    uint8_t mode;
    std::string name;
    std::string path;
  };
  const Case cases[] = {{1, "", "gfx/hd/a/.bin"},  // 13
                        {0, "", "gfx/a/.bin"},     // 10
                        {2, "", "gfx/a/.bin"},
                        {1, "fighter7", "gfx/hd/a/fighter7.bin"},  // 21: on the heap
                        {0, "k", "gfx/a/k.bin"}};
  for (const Case& c : cases) {
    Mode(c.mode);
    // The second argument is a junk value in each case, and the path does not depend on it.
    GuestAddr r =
        rex::CallGuest<uint32_t>(g(), BuildResourcePathAddress, string_, 0xDEADu, Text(c.name));
    EXPECT_EQ(r, string_);
    EXPECT_EQ(Path(), c.path) << int(c.mode) << " " << c.name;
    EXPECT_EQ(stl::String::Length(g(), string_), c.path.size());
    // Up to 15 characters stay inside the string object and longer text goes to the heap: 13
    // stays, 21 does not.
    EXPECT_EQ(stl::String::Capacity(g(), string_) > 15, c.path.size() > 15) << c.path;
    // The next build constructs over the object without releasing it, so heap text has to be freed
    // here.
    stl::String::Destruct(g(), string_);
  }
}

TEST_F(ResourcePathTest, TableFormTakesTheKindRecordsName) {
  GuestAddr record = Alloc(sizeof(FighterKindRecord));
  g().ref<FighterKindRecord>(record).name = Text("boss");
  // Entries are four-byte addresses indexed by kind, and 56 is the last kind the table covers.
  image().U32(kFighterKindRecordTable + 4 * 56, record);
  Mode(0);
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), BuildResourcePathFromTableAddress, string_, 56u),
            string_);
  EXPECT_EQ(Path(), "gfx/a/boss.bin");
  stl::String::Destruct(g(), string_);

  // A kind past the table, or one without a record, has no name.
  image().U32(kFighterKindRecordTable + 4 * 57, record);
  for (uint32_t kind : {57u, 3u}) {
    rex::CallGuest<uint32_t>(g(), BuildResourcePathFromTableAddress, string_, kind);
    EXPECT_EQ(Path(), "gfx/a/.bin") << kind;
  }
}

TEST_F(ResourcePathTest, TheComposedFormIsTheTableFormsTextWhereItFits) {
  const GuestAddr record = Alloc(sizeof(FighterKindRecord));
  g().ref<FighterKindRecord>(record).name = Text("fighter7");
  image().U32(kFighterKindRecordTable + 4 * 56, record);
  image().U32(kFighterKindRecordTable + 4 * 57, record);
  const GuestAddr out = Alloc(64);
  struct Case {
    uint8_t mode;
    // Capacity is in bytes and includes the terminator: the ten characters of "gfx/a/.bin" fit in
    // 11 but not in 10.
    uint32_t kind, capacity;
    const char* path;  // nullptr: does not fit
  };
  const Case cases[] = {
      {0, 56, 64, "gfx/a/fighter7.bin"},
      {1, 56, 64, "gfx/hd/a/fighter7.bin"},
      {1, 56, 22, "gfx/hd/a/fighter7.bin"},  // 21 and the terminator: an exact fit
      {1, 56, 21, nullptr},
      {0, 3, 11, "gfx/a/.bin"},   // no record: the empty name
      {0, 57, 11, "gfx/a/.bin"},  // past the table
      {0, 3, 10, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.mode) << " " << c.kind << " " << c.capacity);
    Mode(c.mode);
    // Refilled for each case, so that the first byte shows whether a refused call wrote to the
    // buffer.
    for (uint32_t i = 0; i < 64; ++i) g().set_u8(out + i, 0xCD);
    const bool fits = ComposeResourcePathFromTable(g(), out, c.capacity, c.kind);
    // An ASSERT, because the lines below read the buffer as a string, and after a refusal it holds
    // only filler without a terminator.
    ASSERT_EQ(fits, c.path != nullptr);
    if (!fits) {
      EXPECT_EQ(g().u8(out), 0xCD);  // nothing written
      continue;
    }
    EXPECT_EQ(ReadGuestString(g().base, out), c.path);
    rex::CallGuest<uint32_t>(g(), BuildResourcePathFromTableAddress, string_, c.kind);
    EXPECT_EQ(Path(), c.path);  // the same text as the string form
    stl::String::Destruct(g(), string_);
  }
}

}  // namespace
}  // namespace qf::test
