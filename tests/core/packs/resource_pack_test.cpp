#include "core/packs/resource_pack.h"

#include <string>
#include <vector>

#include "core/files/loaded_extent.h"
#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/packs/block_accessor_rows.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "tests/core/support/lz_encoder.h"
#include "tests/core/support/resource_pack_fixture.h"

namespace qf::test {
namespace {

TEST_F(ResourcePackTest, LoaderWalksItsStatesOverFramesAndInstallsThePacks) {
  AddPacks(MainPack(), MemberPack(1000), MemberPack(2000));
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), 0u);  // nothing before the loader has run
  Frame();
  EXPECT_EQ(h().loaderState.current, kPackReadMain);  // the read is queued, then it waits
  EXPECT_EQ(ResourcePackLoaderStep(g(), GlobalRecordAddress(GlobalRecord::kResourcePackHandle)),
            1u);
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), 0u);
  int frames = LoadAll();
  ASSERT_GT(frames, 2);

  GuestAddr main = Data(h().mainPack);
  ASSERT_NE(main, 0u);
  EXPECT_EQ(h().ready, 1);
  EXPECT_EQ(h().packedMainPack, 0u);
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), main + g().u32(main + 32));
  EXPECT_EQ(Read(Call(kGetBlock154), 8), Tagged(154));
  EXPECT_EQ(Read(Call(kGetBlock100), 8), Tagged(100));
  EXPECT_EQ(Read(Call(GetBlockAfter100Address, 0), 8), Tagged(101));
  EXPECT_EQ(Read(Call(GetBlockAfter100Address, 59), 8), Tagged(160));
  EXPECT_EQ(Call(GetBlockAfter100Address, 60), 0u);  // beyond the directory
  ASSERT_EQ(SlotBinds().size(), 3u);
  EXPECT_EQ(Read(GuestAddr(SlotBinds()[0]), 8), Tagged(5));
  EXPECT_EQ(Read(GuestAddr(SlotBinds()[1]), 8), Tagged(10));
  EXPECT_EQ(Read(GuestAddr(SlotBinds()[2]), 8), Tagged(20));
  EXPECT_NE(g().u32(gfx::kGraphicsSlots + 8), 0u);

  // Finished: further runs change nothing.
  Frame();
  EXPECT_EQ(h().loaderState.current, kPackFinished);
  EXPECT_EQ(SlotBinds().size(), 3u);
}

TEST_F(ResourcePackTest, MembersAreFoundByPrefixAndDisplayModeAndLoadedOnce) {
  AddPacks(MainPack(), MemberPack(1000), MemberPack(2000));
  ASSERT_GT(LoadAll(), 0);
  auto& settings = g().ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings));
  struct Case {
    uint8_t mode;
    std::string name;
    uint32_t tag;  // 0: not found
  } cases[] = {{0, "abcdefm0", 1001}, {2, "abcdefm54", 1055}, {1, "ABCDEFGHIm3", 2004},
               {1, "abcdefm3", 0},    {0, "ABCDEFGHIm3", 0},  {0, "abcdefm55", 0}};
  for (const Case& c : cases) {
    settings.displayMode = c.mode;
    GuestAddr blob = Call(FindMemberBlobAddress, Text(c.name));
    if (!c.tag) {
      EXPECT_EQ(blob, 0u) << c.name;
      continue;
    }
    ASSERT_NE(blob, 0u) << c.name;
    GuestAddr data = UnpackToGpuMemory(g(), blob);
    EXPECT_EQ(Read(data, 8), Tagged(c.tag)) << c.name;
  }

  settings.displayMode = 0;
  GuestAddr name = Text("abcdefm7");
  Call(LoadPackMemberSyncAddress, name);
  Call(LoadPackMemberSyncAddress, name);
  Call(LoadPackMemberSyncAddress, Text("abcdefnothing"));  // missing: skipped
  ASSERT_EQ(h().filesLast - h().filesFirst, 4u);
  EXPECT_EQ(Read(Data(g().u32(h().filesFirst)), 8), Tagged(1008));
  EXPECT_TRUE(logs().Contains("abcdefnothing"));
}

TEST_F(ResourcePackTest, PacksThatPointOutsideThemselvesAreRefused) {
  Bytes main = MainPack();
  main[32 * 7 + 0] = 0x7F;  // block 7 far beyond the pack
  Bytes members = MemberPack(1000);
  members[32 * 3 + 1] = 0x40;  // member 2 beyond the pack
  AddPacks(main, members, MemberPack(2000));
  ASSERT_GT(LoadAll(), 0);
  EXPECT_EQ(h().mainPack, 0u);
  EXPECT_EQ(h().memberPack, 0u);
  EXPECT_NE(h().memberPackMode1, 0u);
  EXPECT_EQ(h().ready, 1);
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), 0u);
  EXPECT_EQ(Call(GetBlockAfter100Address, 0), 0u);
  EXPECT_TRUE(SlotBinds().empty());  // no block for the graphics slots
  EXPECT_EQ(logs().Count("points outside itself"), 2u);
}

// The unpacker reads a member's header and then its whole stream: the pack must hold both.
TEST_F(ResourcePackTest, MemberBlobsMustEndInsideTheirPack) {
  Bytes exact = MemberPackOf4096(1000, 0);
  Bytes short_by_one = MemberPackOf4096(2000, 1);
  AddPacks(MainPack(), exact, short_by_one);
  ASSERT_GT(LoadAll(), 0);
  ASSERT_NE(h().memberPack, 0u);
  EXPECT_EQ(h().memberPackMode1, 0u);
  EXPECT_EQ(
      logs().Count("\"members1.pak\" (4096 bytes) holds a packed member that runs past its end"),
      1u);
  GuestAddr blob = Call(FindMemberBlobAddress, Text("abcdefm54"));
  EXPECT_EQ(Read(UnpackToGpuMemory(g(), blob), 8), Tagged(1055));
}

// A pack of 3000 bytes comes in a buffer of 4096 (whole sectors): a member that runs on into the
// buffer's last 1096 bytes runs past the file, whatever those bytes hold.
TEST_F(ResourcePackTest, MemberBlobsMustEndInsideTheFileNotItsBuffer) {
  Bytes cut = MemberPackOf4096(2000, 0);
  cut.resize(3000);
  AddPacks(MainPack(), MemberPack(1000), cut);
  ASSERT_GT(LoadAll(), 0);
  EXPECT_NE(h().memberPack, 0u);
  EXPECT_EQ(h().memberPackMode1, 0u);
  EXPECT_EQ(
      logs().Count("\"members1.pak\" (3000 bytes) holds a packed member that runs past its end"),
      1u);
}

// Packs loaded whole are read as far as their files go: a file in a heap block larger than it
// (a loader's whole sectors) ends where the file ends, and a pack that is no loaded file (outside
// the heap) is not read at all.
TEST_F(ResourcePackTest, LoadedPackBlocksEndWithTheirFile) {
  const GuestAddr pack = AllocMemoryOfKind(g(), 4096, kMemoryKindGpu);
  for (uint32_t n = 0; n < 4; ++n) g().set_u32(pack + 32 * n, 0);
  g().set_u32(pack + 32, 128);      // entry 1: 8 bytes at 128
  g().set_u32(pack + 64, 200);      // entry 2: 8 bytes at 200, the file's last
  g().set_u32(pack + 96, 204);      // entry 3: runs 4 bytes past the file
  g().set_u32(pack + 32 * 7, 128);  // entry 7: in the block, past the file
  KeepLoadedLength(pack, 208);
  struct Case {
    GuestAddr pack;
    uint64_t entry;
    GuestAddr block;  // 0: refused with `why`
    const char* why;
  } cases[] = {
      {pack, 1, pack + 128, nullptr},
      {pack, 2, pack + 200, nullptr},
      {pack, 3, 0, "entry 3 is not read: its data lies outside the file"},
      {pack, 7, 0, "entry 7 is not read: its directory entry lies past the end of the file"},
      {0x82100000, 1, 0, "entry 1 is not read: no loaded file holds it"},
  };
  for (const Case& c : cases) {
    logs().Clear();
    EXPECT_EQ(LoadedPackBlock(g(), c.pack, c.entry, 8, "the test pack"), c.block) << c.entry;
    if (c.why) {
      EXPECT_TRUE(logs().Contains(c.why)) << c.why;
    }
  }
  // Entry 5's own four bytes: the last of them the file's last byte, then one byte past the file.
  g().set_u32(pack + 32 * 5, 128);
  KeepLoadedLength(pack, 32 * 5 + 4);
  EXPECT_EQ(LoadedPackBlock(g(), pack, 5, 8, "the test pack"), pack + 128);
  KeepLoadedLength(pack, 32 * 5 + 3);
  EXPECT_EQ(LoadedPackBlock(g(), pack, 5, 8, "the test pack"), 0u);
  FreeMemoryOfKind(g(), pack, kMemoryKindGpu);
}

// Blocks are read as words and records: a directory entry off a word boundary is a damaged pack.
TEST_F(ResourcePackTest, BlocksOffAWordBoundaryAreRefused) {
  Bytes main = MainPack();
  SetWord(main, 32 * 7, 1801);
  Bytes members = MemberPack(1000);
  SetWord(members, 32 * 3, 1801);
  AddPacks(main, members, MemberPack(2000));
  ASSERT_GT(LoadAll(), 0);
  EXPECT_EQ(h().mainPack, 0u);
  EXPECT_EQ(h().memberPack, 0u);
  EXPECT_NE(h().memberPackMode1, 0u);
  EXPECT_EQ(logs().Count("has a block off a word boundary; it is not used"), 2u);
}

// The accessors reach blocks past the 154 the loader checks: those are checked where they are read.
TEST_F(ResourcePackTest, BlocksPastTheCheckedDirectoryAreCheckedWhenRead) {
  Bytes main = MainPack();
  SetWord(main, 32 * 158, 1801);
  SetWord(main, 32 * 159, uint32_t(main.size()));
  AddPacks(main, MemberPack(1000), MemberPack(2000));
  ASSERT_GT(LoadAll(), 0);
  ASSERT_NE(h().mainPack, 0u);
  struct Case {
    uint32_t index;  // GetBlockAfter100: block 101 + index
    uint32_t tag;    // 0: no block
  } cases[] = {{56, 157}, {57, 0}, {58, 0}, {59, 160}, {60, 0}, {0xFFFFFFFF, 0}};
  for (const Case& c : cases) {
    GuestAddr block = Call(GetBlockAfter100Address, c.index);
    if (c.tag) {
      EXPECT_EQ(Read(block, 8), Tagged(c.tag)) << c.index;
    } else {
      EXPECT_EQ(block, 0u) << c.index;
    }
  }
}

TEST_F(ResourcePackTest, AccessorsAnswerZeroWithoutData) {
  // A main-pack record that holds no data.
  GuestAddr request = Alloc(36);
  h().mainPack = request;
  h().mainPackSize = 0x10000;
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), 0u);
  EXPECT_EQ(Call(GetBlockAfter100Address, 3), 0u);
  // The loaded-file accessors and flag setters on empty slots.
  EXPECT_EQ(Call(GetFirstWordOfMemberAddress), 0u);
  EXPECT_EQ(Call(GetFirstWordOfBlockAt16Address), 0u);
  EXPECT_EQ(Call(GetFirstWordOfBlockAt20Address), 0u);
  Call(SetFlagByteOfBlockAt16Address, 0);
  Call(SetFlagByteOfOwnerAddress, 0);
  GuestAddr second = Alloc(36), file = Alloc(36);
  g().set_u32(second, 0x1234);
  g().set_u32(file, 0x5678);
  h().secondFile = second;
  h().mainFile = file;
  EXPECT_EQ(Call(GetFirstWordOfBlockAt16Address), 0x1234u);
  EXPECT_EQ(Call(GetFirstWordOfBlockAt20Address), 0x5678u);
  Call(SetFlagByteOfBlockAt16Address, 7);
  Call(SetFlagByteOfOwnerAddress, 9);
  EXPECT_EQ(g().u8(second + 32), 7);
  EXPECT_EQ(g().u8(file + 32), 9);
  h().ready = 1;
  EXPECT_EQ(Call(GetByteAt56Address), 1u);
}

TEST_F(ResourcePackTest, LanguagePackFollowsTheLanguageIndex) {
  const std::pair<uint32_t, GuestAddr> cases[] = {
      {0, 0x82018358}, {5, 0x82018318}, {6, 0x82018308}};
  for (auto [language, name] : cases) {
    std::string file = "lang" + std::to_string(language) + ".bin";
    image().String(name, file);
    Bytes pack = Tagged(language);
    pack.resize(kPackDirectoryEntrySize);  // the directory's header at least
    files().AddFile(file, pack);
    image().U32(kLanguageIndex, language);
    Call(LoadStartupResourcesAddress);
    EXPECT_EQ(Read(Call(GetFirstWordOfMemberAddress), 8), Tagged(language)) << language;
  }
  image().U32(kLanguageIndex, 2);  // a missing file leaves a record without data
  image().String(0x82018348, "absent.bin");
  Call(LoadLanguagePackFileAddress);
  EXPECT_NE(h().languagePack, 0u);
  EXPECT_EQ(Call(GetFirstWordOfMemberAddress), 0u);
}

// A language pack shorter than its directory's header is refused as the other packs are: its
// readers find no pack, and the data is handed back.
TEST_F(ResourcePackTest, ALanguagePackShorterThanItsDirectoryIsRefused) {
  image().String(kLanguagePackNames[1], "short.bin");
  files().AddFile("short.bin", Bytes(kPackDirectoryEntrySize - 1, 0));
  image().U32(kLanguageIndex, 1);
  Call(LoadStartupResourcesAddress);
  EXPECT_EQ(Call(GetFirstWordOfMemberAddress), 0u);
  EXPECT_EQ(logs().Count("pack \"short.bin\" (31 bytes) is shorter than its directory"), 1u);
}

}  // namespace
}  // namespace qf::test
