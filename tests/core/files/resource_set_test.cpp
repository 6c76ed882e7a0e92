/*
 * Tests a resource pack: a list of file records plus one main and one second slot, each record
 * owning a data block, a name and a flag that says whether Clear releases it. Data comes in
 * directly, from the async loader, from a packed file that is read and unpacked, or from the named
 * buffer cache. Released data is not freed at once but joins a deferred GPU free list, so the
 * tests count that list's growth, while the records and their names are freed immediately.
 */
#include "core/files/resource_set.h"

#include <string>
#include <vector>

#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/files/async_file_loader.h"
#include "core/files/memory_kinds.h"
#include "core/files/named_buffer_cache.h"
#include "core/records/global_records.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/lz_encoder.h"

namespace qf::test {
namespace {

class ResourceSetTest : public CoreTest {
 protected:
  static constexpr GuestAddr kPack = GlobalRecordAddress(GlobalRecord::kResourcePackHandle);

  // Composed names get their suffix from guest memory, so it has to be in place before a test adds
  // a composed file.
  ResourceSetTest() { image().U8(kComposedFileSuffix, 'z'); }

  ResourcePackHandle& pack() { return g().ref<ResourcePackHandle>(kPack); }
  std::string NameOf(GuestAddr request) {
    return stl::String::Read(g(), rex::AddrOf(request, &LoadRequest::name));
  }
  // Copies the record addresses out of the guest vector, whose entries are 4 bytes each, so the
  // list from before a Clear can still be compared afterwards. Equal first and last pointers give
  // an empty list.
  std::vector<GuestAddr> Files() {
    std::vector<GuestAddr> out;
    for (GuestAddr e = pack().filesFirst; e < pack().filesLast; e += 4) out.push_back(g().u32(e));
    return out;
  }
  uint32_t DeferredFrees() { return GuestWordVectorSize(g(), gfx::kDeferredGpuFreeList); }
  GuestAddr Block() { return AllocMemoryOfKind(g(), 64, kMemoryKindGpu); }
};

TEST_F(ResourceSetTest, ClearReleasesTheFlaggedRecordsAndKeepsTheOthersInOrder) {
  GuestAddr data[4];
  for (int i = 0; i < 4; ++i) {
    data[i] = Block();
    ResourceSet::AddFileData(g(), kPack, data[i], Text("f" + std::to_string(i)));
  }
  ResourceSet::SetSecondFileData(g(), kPack, Block(), Text("second"));
  // Every record, the second file's included, is marked for release; then f1 and f3 are taken out
  // again. The unknown name must change nothing.
  ResourceSet::SetAllFlags(g(), kPack, 1);
  ResourceSet::SetFileFlag(g(), kPack, Text("f1"), 0);
  ResourceSet::SetFileFlag(g(), kPack, Text("f3"), 0);
  ResourceSet::SetFileFlag(g(), kPack, Text("absent"), 0);
  std::vector<GuestAddr> before = Files();
  GuestAddr second = pack().secondFile;
  uint32_t deferred = DeferredFrees();

  ResourceSet::Clear(g(), kPack);
  // The survivors close up in their old order: of f0 to f3, entries 1 and 3 become 0 and 1.
  EXPECT_EQ(Files(), (std::vector<GuestAddr>{before[1], before[3]}));
  EXPECT_EQ(DeferredFrees(), deferred + 3);    // f0, f2 and the second file
  EXPECT_EQ(heap().BlockSize(before[0]), 0u);  // records deleted
  EXPECT_EQ(heap().BlockSize(second), 0u);
  EXPECT_EQ(pack().secondFile, 0u);
  EXPECT_EQ(ResourceSet::FindFileData(g(), kPack, Text("f3")), data[3]);
  EXPECT_EQ(ResourceSet::HasFile(g(), kPack, Text("f0")), 0u);

  // With every flag at 0 a Clear is a no-op: both files stay and nothing more joins the deferred
  // list.
  ResourceSet::SetAllFlags(g(), kPack, 0);
  ResourceSet::Clear(g(), kPack);
  EXPECT_EQ(Files().size(), 2u);
  EXPECT_EQ(DeferredFrees(), deferred + 3);
}

TEST_F(ResourceSetTest, LoadRequestsOwnTheirDataAndName) {
  // The record comes from operator new because releasing it deletes it.
  GuestAddr memory = crt::OperatorNew(g(), sizeof(LoadRequest));
  GuestAddr data = Block();
  GuestAddr r = LoadRequest::Construct(g(), memory, data, Text("a name longer than fifteen"));
  EXPECT_EQ(r, memory);
  EXPECT_EQ(g().ref<LoadRequest>(r).data, data);
  EXPECT_EQ(NameOf(r), "a name longer than fifteen");
  EXPECT_EQ(g().ref<LoadRequest>(r).releaseOnClear, 1);
  // The name string lies at offset 4 of the record. Its text is too long to be held inside, so its
  // first word is the heap address, saved here to check that it is freed.
  GuestAddr heap_name = g().u32(r + 4);

  GuestAddr slot = Alloc(4);
  g().set_u32(slot, r);
  uint32_t deferred = DeferredFrees();
  ReleaseLoadRequestSlot(g(), slot);
  EXPECT_EQ(g().u32(slot), 0u);
  EXPECT_EQ(DeferredFrees(), deferred + 1);
  EXPECT_EQ(heap().BlockSize(heap_name), 0u);
  EXPECT_EQ(heap().BlockSize(r), 0u);
  ReleaseLoadRequestSlot(g(), slot);  // empty: only the 0 is written
  EXPECT_EQ(DeferredFrees(), deferred + 1);

  // Without memory for the record the slot gets 0 and the data is handed to the deferred free.
  GuestAddr name = Text("x"), more = Block();
  // The name and the block are allocated before this, since they would fail too. The pack takes
  // the data over even when it cannot make a record, so the caller must not free it afterwards.
  heap().FailAll(true);
  ResourceSet::SetSecondFileData(g(), kPack, more, name);
  heap().FailAll(false);
  EXPECT_EQ(pack().secondFile, 0u);
  EXPECT_TRUE(logs().Contains("its data is freed"));
}

TEST_F(ResourceSetTest, SingleSlotsTakeTheLoadersDataAndComposedFilesAreUnpacked) {
  FileLoaderInit(g(), AsyncFileLoader::kGlobal);
  files().AddPatternFile("main.bin", 100);
  FileLoaderAddRequest(g(), Text("main.bin"));
  // A request is finished only by a frame step, and SetMainFile takes finished files only, so the
  // step has to come between the two.
  FileLoaderFrameStep(g(), AsyncFileLoader::kGlobal);
  ResourceSet::SetMainFile(g(), kPack, Text("other.bin"));  // nothing finished of that name
  EXPECT_EQ(pack().mainFile, 0u);
  ResourceSet::SetMainFile(g(), kPack, Text("main.bin"));
  ASSERT_NE(pack().mainFile, 0u);
  EXPECT_EQ(NameOf(pack().mainFile), "main.bin");
  // Comparing a byte with the file's pattern shows that the slot holds what the loader read, not
  // merely a record of the right name.
  EXPECT_EQ(g().u8(g().ref<LoadRequest>(pack().mainFile).data + 5),
            xapi::ScriptedFiles::PatternByte(5));
  EXPECT_EQ(ResourceSet::MainFileNameEquals(g(), kPack, Text("main.bin")), 1u);
  EXPECT_EQ(ResourceSet::MainFileNameEquals(g(), kPack, 0), 0u);
  EXPECT_EQ(ResourceSet::FindFileData(g(), kPack, Text("main.bin")), 0u);  // slots not searched

  // "stage" is read as "stagez" (the image's suffix), unpacked, and kept under its own name.
  std::vector<uint8_t> content = {'s', 't', 'a', 'g', 'e', '!', '!', '!', '!', '!'};
  files().AddFile("stagez", LzEncoder::Blob(content));
  ResourceSet::AddComposedFile(g(), kPack, Text("stage"));
  // Read again because the composed file replaces the record of main.bin in the same slot.
  GuestAddr main = pack().mainFile;
  EXPECT_EQ(NameOf(main), "stage");
  GuestAddr data = g().ref<LoadRequest>(main).data;
  for (size_t i = 0; i < content.size(); ++i) EXPECT_EQ(g().u8(data + uint32_t(i)), content[i]);
  uint32_t opens = files().opens();
  ResourceSet::AddComposedFile(g(), kPack, Text("stage"));  // already held: nothing is read
  EXPECT_EQ(files().opens(), opens);
  EXPECT_EQ(pack().mainFile, main);

  // A file that cannot be read still fills the slot, with its name and data 0, so a used slot does
  // not prove that there is data.
  ResourceSet::AddComposedSecondFile(g(), kPack, Text("missing"));
  ASSERT_NE(pack().secondFile, 0u);
  EXPECT_EQ(g().ref<LoadRequest>(pack().secondFile).data, 0u);
  EXPECT_EQ(ResourceSet::SecondFileNameEquals(g(), kPack, Text("missing")), 1u);
  // A name of 0 leaves the slot as it was.
  ResourceSet::AddComposedSecondFile(g(), kPack, 0);
  EXPECT_EQ(ResourceSet::SecondFileNameEquals(g(), kPack, Text("missing")), 1u);
}

TEST_F(ResourceSetTest, CachedFilesMoveInOnlyOnceUnpacked) {
  InitNamedBufferNames(g());
  for (uint32_t i = 0; i < kNamedBufferCount; ++i)
    MakeNamedBufferRecordFree(g(), NamedBufferRecordAt(i));
  std::vector<uint8_t> content(40, 7);
  std::vector<uint8_t> blob = LzEncoder::Blob(content);
  GuestAddr b = Alloc(uint32_t(blob.size()));
  for (size_t i = 0; i < blob.size(); ++i) g().set_u8(b + uint32_t(i), blob[i]);
  // No worker thread runs in this test, so the record stays pending until the done byte is set
  // below.
  GuestAddr record = NamedBufferCacheLoad(g(), b, 0, Text("cached"));

  ResourceSet::AddCachedFile(g(), kPack, Text("cached"));  // still pending
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(NamedBufferCacheFind(g(), Text("cached")), record);

  // Read before the move, which gives the record up. The pack must then hold this same address:
  // the buffer changes owner and is not copied.
  GuestAddr data = g().ref<NamedBufferRecord>(record).data;
  g().set_u8(rex::AddrOf(record, &NamedBufferRecord::done), 1);  // as the worker leaves it
  ResourceSet::AddCachedFile(g(), kPack, Text("cached"));
  EXPECT_EQ(ResourceSet::FindFileData(g(), kPack, Text("cached")), data);
  EXPECT_EQ(NamedBufferCacheFind(g(), Text("cached")), 0u);
}

}  // namespace
}  // namespace qf::test
