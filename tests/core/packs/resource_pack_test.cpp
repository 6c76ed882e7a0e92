#include "core/packs/resource_pack.h"

#include <string>
#include <vector>

#include "core/drawing/graphics_area.h"
#include "core/files/async_file_loader.h"
#include "core/files/lz_unpack.h"
#include "core/files/named_buffer_cache.h"
#include "core/graphics/graphics_object.h"
#include "core/packs/block_accessor_rows.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound_globals.h"
#include "core/system/platform_services.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/lz_encoder.h"

namespace qf::test {
namespace {

using Bytes = std::vector<uint8_t>;

// A pack of `blocks` blocks after its directory: block n holds `block(n)` bytes.
template <class Block>
Bytes MakePack(uint32_t blocks, Block block) {
  Bytes pack(32 * (blocks + 1));
  for (uint32_t n = 1; n <= blocks; ++n) {
    uint32_t offset = uint32_t(pack.size());
    for (int s = 0; s < 4; ++s) pack[32 * n + s] = uint8_t(offset >> (24 - 8 * s));
    Bytes b = block(n);
    pack.insert(pack.end(), b.begin(), b.end());
    pack.resize((pack.size() + 3) & ~size_t(3));  // blocks start on word boundaries
  }
  return pack;
}
Bytes Tagged(uint32_t tag) {
  return {uint8_t(tag >> 8), uint8_t(tag), 0xA5, 0x5A, uint8_t(tag), 1, 2, 3};
}

class ResourcePackTest : public CoreTest {
 protected:
  static constexpr GuestAddr kGetBlock154 = 0x824991D8 + 6 * 40;
  static constexpr GuestAddr kGetBlock100 = 0x8249A128;
  static constexpr GuestAddr kFakeSlotBind = 0x82FF0000;

  ResourcePackTest() {
    g().set_u32(kSoundMode, kSoundModeReady);
    InitNamedBufferNames(g());
    for (uint32_t i = 0; i < kNamedBufferCount; ++i)
      MakeNamedBufferRecordFree(g(), NamedBufferRecordAt(i));
    FileLoaderInit(g(), AsyncFileLoader::kGlobal);
    image().U32(kMainPackNameWord, Text("main.pak"));
    image().U32(kMemberPackNameWord, Text("members.pak"));
    image().U32(kMemberPackMode1NameWord, Text("members1.pak"));
    for (uint32_t i = 0; i < kPackMembers; ++i)
      image().U32(kMemberNames + 4 * i, Text("m" + std::to_string(i)));
    image().String(kMemberPrefix, "abcdef");
    image().String(kMemberPrefixMode1, "ABCDEFGHI");
    image().Words(kGraphicsSlotBlocks, {4, 9, 19});
    image().U32(kGraphicsObjectTable + 4 * 6, kFakeSlotBind);
    FakeReturning(kFakeSlotBind, 0);
    InitResourcePackHandle(g(), GlobalRecordAddress(GlobalRecord::kResourcePackHandle));
  }
  ~ResourcePackTest() override { xapi::ResetObjects(); }

  ResourcePackHandle& h() {
    return g().ref<ResourcePackHandle>(GlobalRecordAddress(GlobalRecord::kResourcePackHandle));
  }
  GuestAddr Data(GuestAddr request) { return request ? g().u32(request) : 0; }
  GuestAddr Call(GuestAddr routine, uint64_t r4 = 0) {
    ctx().r3.u64 = GlobalRecordAddress(GlobalRecord::kResourcePackHandle);
    ctx().r4.u64 = r4;
    runtime().LookupFunction(routine)(ctx(), base());
    return GuestAddr(ctx().r3.u64);
  }
  Bytes Read(GuestAddr a, size_t n) {
    Bytes out(n);
    for (size_t i = 0; i < n; ++i) out[i] = g().u8(a + uint32_t(i));
    return out;
  }

  static Bytes MainPack() {
    return MakePack(160, [](uint32_t n) { return Tagged(n); });
  }
  static Bytes MemberPack(uint32_t family) {
    return MakePack(kPackMembers, [&](uint32_t n) { return LzEncoder::Blob(Tagged(family + n)); });
  }
  void AddPacks(const Bytes& main, const Bytes& members, const Bytes& members1) {
    files().AddFile("main.pak", LzEncoder::Blob(main));
    files().AddFile("members.pak", members);
    files().AddFile("members1.pak", members1);
  }

  // One frame as the game runs it: the file loader's step, the scene transition's loader run, and
  // an unpack worker that finishes whatever is queued.
  void Frame() {
    FileLoaderFrameStep(g(), AsyncFileLoader::kGlobal);
    RunResourcePackLoader(g(), GlobalRecordAddress(GlobalRecord::kResourcePackHandle));
    for (uint32_t i = 0; i < kNamedBufferCount; ++i) {
      auto& r = g().ref<NamedBufferRecord>(NamedBufferRecordAt(i));
      if (r.packed && !r.done) {
        r.data = UnpackToGpuMemory(g(), r.packed);
        r.size = g().u32(r.packed);
        r.done = 1;
      }
    }
    // Workers see the busy byte and report idle.
    for (uint32_t j = 0; j < kUnpackWorkerCount; ++j)
      g().set_u8(UnpackJobAt(j) + offsetof(UnpackJob, idle), g().u8(kNamedBufferCacheBusy));
  }
  // Frames until the loader has finished; answers how many it took.
  int LoadAll() {
    for (int frames = 1; frames <= 40; ++frames) {
      Frame();
      if (h().loader_state.current == kPackFinished) return frames;
    }
    return -1;
  }
  std::vector<uint64_t> SlotBinds() {
    std::vector<uint64_t> blocks;
    for (const auto& c : calls())
      if (c.address == kFakeSlotBind) blocks.push_back(c.r4);
    return blocks;
  }
};

TEST_F(ResourcePackTest, LoaderWalksItsStatesOverFramesAndInstallsThePacks) {
  AddPacks(MainPack(), MemberPack(1000), MemberPack(2000));
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), 0u);  // nothing before the loader has run
  Frame();
  EXPECT_EQ(h().loader_state.current, kPackReadMain);  // the read is queued, then it waits
  EXPECT_EQ(ResourcePackLoaderStep(g(), GlobalRecordAddress(GlobalRecord::kResourcePackHandle)),
            1u);
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), 0u);
  int frames = LoadAll();
  ASSERT_GT(frames, 2);

  GuestAddr main = Data(h().main_pack);
  ASSERT_NE(main, 0u);
  EXPECT_EQ(h().ready, 1);
  EXPECT_EQ(h().packed_main_pack, 0u);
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
  EXPECT_EQ(h().loader_state.current, kPackFinished);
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
    settings.display_mode = c.mode;
    GuestAddr blob = Call(FindMemberBlobAddress, Text(c.name));
    if (!c.tag) {
      EXPECT_EQ(blob, 0u) << c.name;
      continue;
    }
    ASSERT_NE(blob, 0u) << c.name;
    GuestAddr data = UnpackToGpuMemory(g(), blob);
    EXPECT_EQ(Read(data, 8), Tagged(c.tag)) << c.name;
  }

  settings.display_mode = 0;
  GuestAddr name = Text("abcdefm7");
  Call(LoadPackMemberSyncAddress, name);
  Call(LoadPackMemberSyncAddress, name);
  Call(LoadPackMemberSyncAddress, Text("abcdefnothing"));  // missing: skipped
  ASSERT_EQ(h().files_last - h().files_first, 4u);
  EXPECT_EQ(Read(Data(g().u32(h().files_first)), 8), Tagged(1008));
  EXPECT_TRUE(logs().Contains("abcdefnothing"));
}

TEST_F(ResourcePackTest, PacksThatPointOutsideThemselvesAreRefused) {
  Bytes main = MainPack();
  main[32 * 7 + 0] = 0x7F;  // block 7 far beyond the pack
  Bytes members = MemberPack(1000);
  members[32 * 3 + 1] = 0x40;  // member 2 beyond the pack
  AddPacks(main, members, MemberPack(2000));
  ASSERT_GT(LoadAll(), 0);
  EXPECT_EQ(h().main_pack, 0u);
  EXPECT_EQ(h().member_pack, 0u);
  EXPECT_NE(h().member_pack_mode1, 0u);
  EXPECT_EQ(h().ready, 1);
  EXPECT_EQ(Call(block_accessors::kFirstAccessor), 0u);
  EXPECT_EQ(Call(GetBlockAfter100Address, 0), 0u);
  EXPECT_TRUE(SlotBinds().empty());  // no block for the graphics slots
  EXPECT_EQ(logs().Count("points outside itself"), 2u);
}

TEST_F(ResourcePackTest, AccessorsAnswerZeroWithoutData) {
  // A main-pack record that holds no data.
  GuestAddr request = Alloc(36);
  h().main_pack = request;
  h().main_pack_size = 0x10000;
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
  h().second_file = second;
  h().main_file = file;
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
    files().AddFile(file, Tagged(language));
    image().U32(kLanguageIndex, language);
    Call(LoadStartupResourcesAddress);
    EXPECT_EQ(Read(Call(GetFirstWordOfMemberAddress), 8), Tagged(language)) << language;
  }
  image().U32(kLanguageIndex, 2);  // a missing file leaves a record without data
  image().String(0x82018348, "absent.bin");
  Call(LoadLanguagePackFileAddress);
  EXPECT_NE(h().language_pack, 0u);
  EXPECT_EQ(Call(GetFirstWordOfMemberAddress), 0u);
}

}  // namespace
}  // namespace qf::test
