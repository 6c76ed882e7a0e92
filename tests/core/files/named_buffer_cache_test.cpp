/*
 * Drives a cache of 50 named records that take packed blobs, have them unpacked by three workers
 * and hand the results out by name. A free record has packed 0 and done 1; loading sets packed and
 * clears done, the worker sets done again, and a take or FreeAll makes the record free. Most tests
 * start no threads and set done by hand, so that every state can be looked at. One test runs the
 * real workers, which must be paused or stopped before records are freed in bulk.
 */
#include "core/files/named_buffer_cache.h"

#include <chrono>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/files/memory_kinds.h"
#include "core/files/unpack_workers.h"
#include "platform/crt/crt.h"
#include "platform/crt/std_string.h"
#include "platform/xapi/xevent.h"
#include "platform/xapi/xthread.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/sync.h"
#include "tests/core/support/core_fixture.h"
#include "tests/core/support/lz_encoder.h"

namespace qf::test {
namespace {

using Bytes = std::vector<uint8_t>;

// Every test starts with 50 free records and no threads. The destructor stops the workers here as
// well, so a threaded test that leaves early through an ASSERT does not leave them running on
// memory the base fixture is about to give up.
class NamedBufferCacheTest : public CoreTest {
 protected:
  NamedBufferCacheTest() {
    InitNamedBufferNames(g());
    for (uint32_t i = 0; i < kNamedBufferCount; ++i)
      MakeNamedBufferRecordFree(g(), NamedBufferRecordAt(i));
  }
  ~NamedBufferCacheTest() override { StopWorkers(); }

  const NamedBufferRecord& Rec(GuestAddr r) { return g().ref<NamedBufferRecord>(r); }
  std::string NameOf(GuestAddr r) {
    return stl::String::Read(g(), rex::AddrOf(r, &NamedBufferRecord::name));
  }

  // A packed blob of `data` in guest memory.
  GuestAddr PutBlob(const Bytes& data) {
    Bytes blob = LzEncoder::Blob(data);
    GuestAddr a = Alloc(uint32_t(blob.size()));
    for (size_t i = 0; i < blob.size(); ++i) g().set_u8(a + uint32_t(i), blob[i]);
    return a;
  }
  // Repeatable test content with matches for the encoder: from byte 16 on, about half the bytes
  // repeat one that lies 1 to 16 back. The bound of 16 keeps the index in range: at i = 16 the
  // longest distance reads d[0].
  static Bytes Data(uint32_t seed, uint32_t size) {
    std::mt19937 rng(seed);
    Bytes d(size);
    for (uint32_t i = 0; i < size; ++i) {
      uint32_t r = rng();
      d[i] = i >= 16 && (r & 1) ? d[i - 1 - (r >> 4) % 16] : uint8_t(r >> 8);
    }
    return d;
  }
  Bytes Read(GuestAddr a, uint32_t n) {
    Bytes out(n);
    for (uint32_t i = 0; i < n; ++i) out[i] = g().u8(a + i);
    return out;
  }
  // Marks a pending record unpacked, as its worker would.
  void PlayWorker(GuestAddr r) { g().set_u8(rex::AddrOf(r, &NamedBufferRecord::done), 1); }

  // Polls once a millisecond and gives up after 20 seconds, so a stuck worker fails the test
  // instead of hanging it. The condition may have side effects such as a take, since it is not
  // called again after its first true answer.
  static bool WaitFor(const std::function<bool()>& condition) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
  }

  // Clears `running` and waits for the three threads to end.
  void StopWorkers() {
    for (uint32_t j = 0; j < kUnpackWorkerCount; ++j) {
      GuestAddr job = UnpackJobAt(j);
      // The release store makes everything this thread wrote earlier visible to a worker that sees
      // the flag cleared.
      rex::ppc::StoreReleaseU8(base(), rex::AddrOf(job, &UnpackJob::running), 0);
      // Slots without a thread are skipped, and the handle is zeroed after the wait, so the second
      // call from the destructor has nothing left to wait for.
      if (uint32_t thread = g().ref<UnpackJob>(job).thread) {
        EXPECT_EQ(xapi::WaitForSingleObject(g(), thread, 5000), xapi::kWaitObject0);
        g().ref<UnpackJob>(job).thread = 0;
      }
    }
  }
};

TEST_F(NamedBufferCacheTest, LoadFindTakeAndFreeAllFollowTheRecordStates) {
  GuestAddr blob = PutBlob(Data(1, 100));
  GuestAddr a = Text("a.bin"), b = Text("data\\b_with_a_long_name.bin");
  EXPECT_EQ(NamedBufferCacheCountFree(g()), 50u);
  // Free records carry done = 1, so an empty cache counts as all loaded: the answer means that
  // nothing is pending, not that something is there.
  EXPECT_EQ(NamedBufferCacheAllLoaded(g()), 1u);

  // Worker -1 lets the cache choose whose turn it is; 0 to 2 names one.
  GuestAddr ra = NamedBufferCacheLoad(g(), blob, -1, a);
  ASSERT_EQ(ra, NamedBufferRecordAt(0));
  EXPECT_EQ(Rec(ra).packed, blob);
  EXPECT_EQ(Rec(ra).size, 100u);
  EXPECT_EQ(heap().BlockSize(Rec(ra).data), 100u);  // rounded up to 4
  EXPECT_EQ(Rec(ra).done, 0);
  EXPECT_EQ(NameOf(ra), "a.bin");
  EXPECT_EQ(NamedBufferCacheLoad(g(), PutBlob(Data(2, 8)), 2, a), ra);  // queued once
  EXPECT_EQ(NamedBufferCacheCountFree(g()), 49u);
  EXPECT_EQ(NamedBufferCacheAllLoaded(g()), 0u);
  EXPECT_EQ(NamedBufferCacheTake(g(), a), 0u);  // still pending: nothing changes
  EXPECT_EQ(NamedBufferCacheFind(g(), a), ra);

  GuestAddr rb = NamedBufferCacheLoad(g(), blob, 1, b);
  // A load without a name still takes a record, but no lookup can reach it, so it stays occupied
  // until FreeAll.
  GuestAddr nameless = NamedBufferCacheLoad(g(), blob, -1, 0);
  EXPECT_EQ(NamedBufferCacheFind(g(), 0), 0u);
  EXPECT_EQ(NameOf(rb), "data\\b_with_a_long_name.bin");
  PlayWorker(ra);
  PlayWorker(rb);
  PlayWorker(nameless);
  EXPECT_EQ(NamedBufferCacheAllLoaded(g()), 1u);

  GuestAddr data = Rec(ra).data;
  EXPECT_EQ(NamedBufferCacheTake(g(), a), data);
  EXPECT_EQ(NamedBufferCacheTake(g(), a), 0u);  // once
  EXPECT_EQ(Rec(ra).packed, 0u);
  EXPECT_EQ(Rec(ra).done, 1);
  EXPECT_EQ(NameOf(ra), "");
  // The records of b and of the nameless load are still occupied: 50 - 2.
  EXPECT_EQ(NamedBufferCacheCountFree(g()), 48u);

  // FreeAll frees what the records hold, not what was taken, and never the blobs.
  uint32_t blocks = heap().live_blocks();
  NamedBufferCacheFreeAll(g());
  // The two blocks are the destinations of b and of the nameless load. The buffer taken from a now
  // belongs to the caller, so it must survive.
  EXPECT_EQ(heap().live_blocks(), blocks - 2);
  EXPECT_EQ(heap().BlockSize(data), 100u);
  EXPECT_NE(heap().BlockSize(blob), 0u);
  EXPECT_EQ(NamedBufferCacheCountFree(g()), 50u);
  EXPECT_EQ(NamedBufferCacheFind(g(), b), 0u);
}

TEST_F(NamedBufferCacheTest, WorkersTakeTurnsAndAFullCacheStoresNothing) {
  GuestAddr blob = PutBlob(Data(3, 16));
  int32_t turns[4];
  for (int i = 0; i < 4; ++i) {
    GuestAddr r = NamedBufferCacheLoad(g(), blob, -1, Text("t" + std::to_string(i)));
    turns[i] = Rec(r).worker;
  }
  // Four loads go round the three workers and leave the turn at 1, which the explicit load of
  // worker 2 must not move.
  EXPECT_EQ(std::vector<int32_t>(turns, turns + 4), (std::vector<int32_t>{0, 1, 2, 0}));
  EXPECT_EQ(Rec(NamedBufferCacheLoad(g(), blob, 2, Text("named"))).worker, 2);
  EXPECT_EQ(g().s32(kNamedBufferCacheNextWorker), 1);  // an explicit worker leaves the turn

  // Five records are in use, so these 45 fill the cache. Each name must be new, because loading a
  // known name returns its record instead of using another.
  for (int i = 5; i < 50; ++i)
    ASSERT_NE(NamedBufferCacheLoad(g(), blob, -1, Text("f" + std::to_string(i))), 0u);
  // Made before the blocks are counted, so that the count covers the refused load alone.
  GuestAddr extra = Text("the 51st");
  uint32_t blocks = heap().live_blocks();
  EXPECT_EQ(NamedBufferCacheLoad(g(), blob, -1, extra), 0u);
  EXPECT_EQ(heap().live_blocks(), blocks);
  EXPECT_EQ(NamedBufferCacheFind(g(), extra), 0u);
  EXPECT_TRUE(logs().Contains("cache is full"));
}

TEST_F(NamedBufferCacheTest, AFailedAllocationLeavesTheRecordFreeAndTheTurnWhereItWas) {
  GuestAddr blob = PutBlob(Data(4, 64));
  GuestAddr name = Text("a name longer than fifteen characters");
  heap().FailAll(true);
  EXPECT_EQ(NamedBufferCacheLoad(g(), blob, -1, name), 0u);
  heap().FailAll(false);
  // The harder case: the destination has already been allocated when the name fails, and the
  // record must still end up free, with data 0.
  heap().FailAfter(1);  // the destination, then not the name's text
  EXPECT_EQ(NamedBufferCacheLoad(g(), blob, -1, name), 0u);
  heap().FailAll(false);
  EXPECT_EQ(NamedBufferCacheCountFree(g()), 50u);
  EXPECT_EQ(Rec(NamedBufferRecordAt(0)).done, 1);
  EXPECT_EQ(Rec(NamedBufferRecordAt(0)).data, 0u);
  // The turn moves only on success, so the load that finally works gets worker 0 and not 1 or 2.
  EXPECT_EQ(g().s32(kNamedBufferCacheNextWorker), 0);
  EXPECT_EQ(NamedBufferCacheAllLoaded(g()), 1u);
  EXPECT_EQ(NamedBufferCacheLoad(g(), 0, -1, name), 0u);  // no blob
  EXPECT_EQ(Rec(NamedBufferCacheLoad(g(), blob, -1, name)).worker, 0);
}

TEST_F(NamedBufferCacheTest, NamesAreConstructedEmptyAndTheirHeapTextsFreedAtExit) {
  // The fixture has constructed the names once already, so the size is compared with the list as
  // it stands now.
  size_t exits = crt::ExitListSize();
  InitNamedBufferNames(g());
  EXPECT_EQ(crt::ExitListSize(), exits + 1);
  GuestAddr last = rex::AddrOf(NamedBufferRecordAt(49), &NamedBufferRecord::name);
  EXPECT_EQ(stl::String::Capacity(g(), last), 15u);
  EXPECT_EQ(stl::String::Length(g(), last), 0u);
  // The 26 characters exceed the 15 that fit inside the string, so the text goes to the heap and
  // the string's first word becomes its address, which is read next.
  stl::String::Assign(g(), last, Text("a name longer than fifteen"), 26);
  GuestAddr heap_text = g().u32(last);
  DestroyNamedBufferNames(g());
  EXPECT_EQ(heap().BlockSize(heap_text), 0u);
  // A capacity of 15 marks the text as held inside the string again, which leaves nothing for a
  // second destruction to free.
  EXPECT_EQ(stl::String::Capacity(g(), last), 15u);
  DestroyNamedBufferNames(g());  // a second destruction does nothing
}

// The workers on real threads: many buffers in flight at once while the main thread keeps
// loading, taking, pausing and resuming; every taken buffer must hold exactly its file.
TEST_F(NamedBufferCacheTest, WorkersUnpackManyBuffersAtOnceAndPauseOnTheBusyByte) {
  StartUnpackWorkers(g());
  EXPECT_EQ(NamedBufferCacheCountFree(g()), 50u);
  EXPECT_EQ(NamedBufferCacheAllLoaded(g()), 1u);
  // Idle means halted by the busy byte, not short of work: nothing is pending here, yet the answer
  // is 0.
  EXPECT_EQ(UnpackWorkersIdle(g()), 0u);
  const uint32_t hardware[3] = {1, 5, 3};
  for (uint32_t j = 0; j < 3; ++j) {
    auto thread = xapi::LookupObjectAs<xapi::Thread>(g().ref<UnpackJob>(UnpackJobAt(j)).thread);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->processor(), int(hardware[j]));
  }

  // A pause holds pending records back.
  NamedBufferCacheSetBusy(g());
  // Setting the busy byte only asks for a pause. Without this wait a worker still in its loop
  // could pick up the record queued next.
  ASSERT_TRUE(WaitFor([&] { return UnpackWorkersIdle(g()) == 1; }));
  Bytes held = Data(9, 3000);
  GuestAddr held_name = Text("held");
  NamedBufferCacheLoad(g(), PutBlob(held), -1, held_name);
  // That nothing happens cannot be waited for, so the workers get some time in which a broken
  // pause would show.
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  EXPECT_EQ(NamedBufferCacheAllLoaded(g()), 0u);
  EXPECT_EQ(NamedBufferCacheTake(g(), held_name), 0u);
  NamedBufferCacheClearBusy(g());
  ASSERT_TRUE(WaitFor([&] { return NamedBufferCacheAllLoaded(g()) == 1; }));
  GuestAddr got = NamedBufferCacheTake(g(), held_name);
  ASSERT_NE(got, 0u);
  EXPECT_EQ(Read(got, 3000), held);

  // Rounds of many buffers: taken as they finish, the rest after a pause.
  std::mt19937 rng(16);
  for (int round = 0; round < 6; ++round) {
    std::vector<Bytes> files;
    std::vector<GuestAddr> names, blobs;
    // With 40 loads a round the 50 records never run out. Every seventh load names its worker (0,
    // 7 and 14 go to 0, 1 and 2), and the others take turns.
    for (int i = 0; i < 40; ++i) {
      files.push_back(Data(uint32_t(round * 100 + i), 1 + rng() % 20000));
      names.push_back(Text("r" + std::to_string(round) + "/" + std::to_string(i)));
      blobs.push_back(PutBlob(files.back()));
      ASSERT_NE(NamedBufferCacheLoad(g(), blobs.back(), i % 7 == 0 ? i % 3 : -1, names.back()), 0u);
    }
    std::vector<bool> taken(files.size());
    // Every third buffer is taken while others may still be unpacking, so takes and frees run
    // against busy workers.
    for (size_t i = 0; i < files.size(); i += 3) {
      GuestAddr data = 0;
      // A take answers 0 while its record is pending, so repeating it is the wait, and the lambda
      // keeps the address of the one that succeeds.
      ASSERT_TRUE(WaitFor([&] { return (data = NamedBufferCacheTake(g(), names[i])) != 0; }));
      ASSERT_EQ(Read(data, uint32_t(files[i].size())), files[i]) << round << "/" << i;
      FreeMemoryOfKind(g(), data, kMemoryKindGpu);
      taken[i] = true;
    }
    ASSERT_TRUE(WaitFor([&] { return NamedBufferCacheAllLoaded(g()) == 1; }));
    // Records are emptied only while the workers stand still, and the pause ends after FreeAll, so
    // no worker looks at a record that is being reset.
    NamedBufferCacheSetBusy(g());
    ASSERT_TRUE(WaitFor([&] { return UnpackWorkersIdle(g()) == 1; }));
    for (size_t i = 0; i < files.size(); ++i) {
      if (taken[i] || i % 2) continue;  // the odd ones are left to FreeAll
      GuestAddr data = NamedBufferCacheTake(g(), names[i]);
      ASSERT_EQ(Read(data, uint32_t(files[i].size())), files[i]) << round << "/" << i;
      FreeMemoryOfKind(g(), data, kMemoryKindGpu);
    }
    NamedBufferCacheFreeAll(g());
    NamedBufferCacheClearBusy(g());
    EXPECT_EQ(NamedBufferCacheCountFree(g()), 50u);
  }

  // A stream its worker refuses is handed back all the same, so nobody waits for it.
  Bytes corrupt = {0x00, 0x00, 0x00, 0x04, 0x00, 0x00, 0x00, 0x03, 0x01, 'a', 0x84};
  // The header claims 4 bytes from a stream of 3, which the blob does hold, so loading accepts it
  // and only the worker finds the error. After one literal, 0x84 asks for distance ((0x84 >> 2) &
  // 0x1F) + 1 = 2, but the block has one byte.
  GuestAddr bad = Alloc(uint32_t(corrupt.size()));
  for (size_t i = 0; i < corrupt.size(); ++i) g().set_u8(bad + uint32_t(i), corrupt[i]);
  NamedBufferCacheLoad(g(), bad, -1, Text("bad"));
  ASSERT_TRUE(WaitFor([&] { return NamedBufferCacheAllLoaded(g()) == 1; }));
  EXPECT_TRUE(logs().Contains("refused"));

  // The threads end first, so none can be using a buffer when FreeAll releases it.
  StopWorkers();
  NamedBufferCacheFreeAll(g());
}

// A worker reads the whole stream a blob claims, and its header as words: a blob claiming more
// than its loaded file, or off a word boundary (a container's entry may point anywhere), is not
// queued.
TEST_F(NamedBufferCacheTest, ABlobClaimingMoreThanItsLoadedBlockIsNotQueued) {
  GuestAddr blob = PutBlob(Data(3, 64));
  // The word at offset 4 is the stream's length. The block less its 8-byte header is the most it
  // may claim, and this is one byte more.
  g().set_u32(blob + 4, heap().BlockSize(blob) - 8 + 1);
  EXPECT_EQ(NamedBufferCacheLoad(g(), blob, -1, Text("a")), 0u);
  EXPECT_TRUE(logs().Contains("more than its loaded file holds; refused"));
  EXPECT_EQ(NamedBufferCacheLoad(g(), PutBlob(Data(3, 64)) + 2, -1, Text("b")), 0u);
  EXPECT_TRUE(logs().Contains("is off a word boundary; refused"));
  // Neither refusal may leave a record occupied.
  for (uint32_t i = 0; i < kNamedBufferCount; ++i)
    EXPECT_EQ(Rec(NamedBufferRecordAt(i)).packed, 0u);
}

}  // namespace
}  // namespace qf::test
