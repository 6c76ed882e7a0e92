/*
 * Drives the asynchronous file loader one frame step at a time against scripted files, checking
 * its request list, its read states and its stop handshake. A request is added by name, frame
 * steps open the file, allocate a buffer and poll the reads, and the finished buffer is then taken
 * by name and belongs to the taker. One step passes through as many states as it can, so a file
 * whose reads complete at once is ready after a single frame. The list can be cleared only after a
 * stop has been requested and a later step has confirmed it. A file's scripted reads are used up
 * in order, and later reads succeed normally.
 */
#include "core/files/async_file_loader.h"

#include <set>

#include "core/files/loaded_extent.h"
#include "core/files/memory_kinds.h"
#include "platform/crt/crt.h"
#include "platform/xapi/xfile.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

using xapi::ScriptedFiles;
using Read = ScriptedFiles::Read;

class Loader : public CoreTest {
 protected:
  Loader() { FileLoaderInit(g(), AsyncFileLoader::kGlobal); }
  AsyncFileLoader& loader() { return g().ref<AsyncFileLoader>(AsyncFileLoader::kGlobal); }
  // Looked up afresh on each call because the list's storage moves when it grows; don't hold the
  // reference across an `Add`.
  FileLoaderEntry& entry(uint32_t i) { return (loader().entriesBegin.get() + i).ref(g()); }
  // The difference of two typed guest pointers, so it counts entries and not bytes.
  uint32_t entries() { return loader().entriesEnd.get() - loader().entriesBegin.get(); }
  GuestAddr storage() { return loader().entriesBegin.get().addr(); }
  int16_t state() { return loader().latch.current; }
  void Frame(int n = 1) {
    for (int i = 0; i < n; ++i) FileLoaderFrameStep(g(), AsyncFileLoader::kGlobal);
  }
  // Each `Text` leaves a block on the guest heap, as do `Ready` and `Take`. Tests that compare
  // live blocks have to add those names in.
  void Add(const std::string& name) { FileLoaderAddRequest(g(), Text(name)); }
  bool Ready(const std::string& name) { return FileLoaderIsReady(g(), Text(name)) == 1; }
  GuestAddr Take(const std::string& name) { return FileLoaderTakeData(g(), Text(name)); }
  // Stop, wait for the loader to confirm it, clear, resume: how the scenes do it.
  void StopClearResume() {
    FileLoaderSetCancel(g(), 1);
    // Bounded, so a loader that never confirms the stop fails the assertion below instead of
    // hanging the test.
    for (int i = 0; i < 10 && !FileLoaderGetFlagA(g()); ++i) Frame();
    ASSERT_EQ(FileLoaderGetFlagA(g()), 1u);
    // Must stay between the confirmation and the resume: a clear is ignored while the loader is
    // not stopped.
    FileLoaderClearRequests(g());
    FileLoaderSetCancel(g(), 0);
  }
  // Leaves a read in flight that a cancel request does not end; it finishes only when the test
  // calls `CompleteNext`.
  void StartReadThatACancelDoesNotEnd(const std::string& name) {
    files().AddPatternFile(name, 3000);
    Read stubborn = Read::Pending();
    stubborn.finishes_despite_cancel = true;
    files().Script(name, {stubborn});
    Add(name);
    Frame();
  }
  // Compares every `stride`-th byte and then the last one, which a stride can step over. `n` must
  // be at least 1.
  bool MatchesPattern(GuestAddr buffer, uint32_t n, uint32_t stride = 1) {
    for (uint32_t i = 0; i < n; i += stride) {
      if (g().u8(buffer + i) != ScriptedFiles::PatternByte(i)) return false;
    }
    return g().u8(buffer + n - 1) == ScriptedFiles::PatternByte(n - 1);
  }
};

TEST_F(Loader, SizesAreRoundedToWholeSectorsAndSmallFilesReadInOneChunk) {
  files().AddPatternFile("a.bin", 3000);
  files().AddPatternFile("b.bin", 4096);
  Add("a.bin");
  Add("b.bin");
  Frame();  // both reads complete at once, so both requests finish in one frame
  EXPECT_EQ(entry(0).size, 4096u);
  EXPECT_EQ(entry(1).size, 4096u);
  EXPECT_TRUE(Ready("a.bin"));
  EXPECT_TRUE(Ready("b.bin"));
  auto reads = files().reads();
  ASSERT_EQ(reads.size(), 2u);
  EXPECT_EQ(reads[0].offset, 0u);
  // The read asks for the rounded size although the file ends at 3000. Getting fewer bytes is
  // accepted here because the file's end was reached; a short count before the end is a failure.
  EXPECT_EQ(reads[0].count, 4096u);
  EXPECT_TRUE(reads[0].overlapped);

  // The buffer is whole sectors, but its data is the file: readers stop where the file ends.
  EXPECT_EQ(FileLoaderDataSize(g(), Text("a.bin")), 3000u);
  EXPECT_EQ(FileLoaderDataSize(g(), Text("b.bin")), 4096u);
  GuestAddr a = Take("a.bin");
  ASSERT_NE(a, 0u);
  EXPECT_EQ(heap().BlockSize(a), 4096u);
  EXPECT_EQ(a % 4096, 0u);
  LoadedExtent file;
  ASSERT_TRUE(FindLoadedExtent(a, file));
  EXPECT_EQ(file.size, 3000u);
  // This address is still inside the 4096-byte block, but it lies past the file's last byte.
  EXPECT_FALSE(FindLoadedExtent(a + 3000, file));
  EXPECT_TRUE(MatchesPattern(a, 3000));
  // Taking hands the buffer over once: the entry stops being ready, a second take answers 0, and
  // the test has to free the block.
  EXPECT_FALSE(Ready("a.bin"));
  EXPECT_EQ(Take("a.bin"), 0u);
  FreeMemoryOfKind(g(), a, 1);
  EXPECT_EQ(loader().file, 0u);
  EXPECT_EQ(xapi::OpenHandleCount(), 0u);  // file and event closed
  EXPECT_EQ(state(), AsyncFileLoader::kIdle);
}

TEST_F(Loader, ALargeFileIsReadInTenMebibyteChunksEachWithItsOwnEvent) {
  files().AddPatternFile("big.bin", 25'000'000);
  Add("big.bin");
  Frame();
  EXPECT_EQ(entry(0).size, 25'001'984u);
  auto reads = files().reads();
  ASSERT_EQ(reads.size(), 3u);
  // Two full chunks cover 20,971,520 bytes, leaving 25,001,984 - 20,971,520 = 4,030,464 for the
  // last. That count comes from the rounded size, not from the file's 25,000,000 bytes.
  struct {
    uint64_t offset;
    uint32_t count;
  } expected[] = {{0, 10'485'760}, {10'485'760, 10'485'760}, {20'971'520, 4'030'464}};
  std::set<uint32_t> events;
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(reads[i].offset, expected[i].offset) << i;
    EXPECT_EQ(reads[i].count, expected[i].count) << i;
    EXPECT_EQ(reads[i].buffer, entry(0).buffer + expected[i].offset) << i;
    events.insert(reads[i].event);
  }
  // A set drops duplicates, so three members mean no two chunks share an event. Overlapped reads
  // in flight together need that to be waited for separately.
  EXPECT_EQ(events.size(), 3u);
  GuestAddr data = Take("big.bin");
  ASSERT_NE(data, 0u);
  // A stride of 4099 samples about 6,100 bytes spread over all three chunks instead of comparing
  // 25 million.
  EXPECT_TRUE(MatchesPattern(data, 25'000'000, 4099));
  FreeMemoryOfKind(g(), data, 1);
}

TEST_F(Loader, PendingReadsArePolledWithoutBlockingFrameAfterFrame) {
  files().AddPatternFile("a.bin", 3000);
  files().Script("a.bin", {Read::Pending()});
  Add("a.bin");
  Frame(3);
  EXPECT_EQ(state(), AsyncFileLoader::kPoll);
  EXPECT_FALSE(Ready("a.bin"));
  // A pending read is not a failure: the code stays in `lastError` while the loader keeps polling.
  EXPECT_EQ(loader().lastError, rex::kErrorIoPending);
  files().CompleteNext();
  Frame();
  EXPECT_TRUE(Ready("a.bin"));
}

TEST_F(Loader, NamesAreListedOnceUntilTheListIsCleared) {
  files().AddPatternFile("a.bin", 100);
  Add("a.bin");
  Add("a.bin");
  // A null name is ignored, as the count of one below shows.
  FileLoaderAddRequest(g(), 0);
  EXPECT_EQ(entries(), 1u);
  EXPECT_EQ(Take("a.bin"), 0u);  // listed, not finished: untouched
  Frame();
  GuestAddr a = Take("a.bin");
  ASSERT_NE(a, 0u);
  Add("a.bin");  // taken, but still listed
  Frame();
  EXPECT_EQ(entries(), 1u);
  EXPECT_FALSE(Ready("a.bin"));
  // Still one read: adding a name that is listed but already taken does not load it again.
  EXPECT_EQ(files().reads().size(), 1u);
  FreeMemoryOfKind(g(), a, 1);

  FileLoaderClearRequests(g());  // not stopped: nothing changes
  EXPECT_EQ(entries(), 1u);
  StopClearResume();
  // Clearing gives back the list's storage as well as its entries, so the next add starts from
  // null pointers.
  EXPECT_EQ(storage(), 0u);
  EXPECT_FALSE(loader().storageEnd.get());
  Add("a.bin");
  Frame();
  EXPECT_TRUE(Ready("a.bin"));
}

TEST_F(Loader, ClearingFreesTheBuffersNobodyTook) {
  files().AddPatternFile("a.bin", 100);
  files().AddPatternFile("b.bin", 5000);
  uint32_t blocks = heap().live_blocks();
  Add("a.bin");
  Add("b.bin");
  Frame();
  EXPECT_TRUE(Ready("b.bin"));
  StopClearResume();
  EXPECT_EQ(heap().live_blocks(), blocks + 3);  // the three name texts of the test
}

TEST_F(Loader, AStopWhileIdleOrWithNothingToDoTouchesNoFile) {
  Frame();
  EXPECT_EQ(state(), AsyncFileLoader::kIdle);
  FileLoaderSetCancel(g(), 0x100);  // only the low byte counts
  EXPECT_EQ(loader().stopRequest, 0u);
  FileLoaderSetCancel(g(), 1);
  // Setting the request confirms nothing by itself; only a frame step does.
  EXPECT_EQ(FileLoaderGetFlagA(g()), 0u);
  Frame();
  EXPECT_EQ(FileLoaderGetFlagA(g()), 1u);
  // The confirming step uses up the request. The loader stays stopped without it, as the untouched
  // file below shows, until the stop is withdrawn.
  EXPECT_EQ(loader().stopRequest, 0u);

  files().AddPatternFile("a.bin", 100);
  Add("a.bin");
  Frame(2);  // stopped: nothing starts
  EXPECT_EQ(files().opens(), 0u);
  FileLoaderSetCancel(g(), 0);
  Frame();
  EXPECT_TRUE(Ready("a.bin"));
}

TEST_F(Loader, AStopCancelsTheReadInFlightAndTheRequestStartsOverAfterTheResume) {
  files().AddPatternFile("a.bin", 3000);
  files().Script("a.bin", {Read::UntilCancelled()});
  Add("a.bin");
  Frame();
  EXPECT_EQ(state(), AsyncFileLoader::kPoll);
  // Saved because the restarted request puts another buffer in the entry.
  GuestAddr first = entry(0).buffer;
  ASSERT_NE(first, 0u);
  FileLoaderSetCancel(g(), 1);
  Frame();
  EXPECT_EQ(FileLoaderGetFlagA(g()), 1u);
  EXPECT_EQ(files().pending(), 0u);
  EXPECT_EQ(xapi::OpenHandleCount(), 0u);
  EXPECT_EQ(entry(0).buffer, first);  // kept, not done, index not moved
  EXPECT_EQ(entry(0).done, 0u);
  EXPECT_EQ(loader().nextIndex, 0u);

  FileLoaderSetCancel(g(), 0);
  Frame();
  EXPECT_TRUE(Ready("a.bin"));
  auto reads = files().reads();
  ASSERT_EQ(reads.size(), 2u);
  // The restart reads from offset 0; nothing of the cancelled read is reused.
  EXPECT_EQ(reads[1].offset, 0u);
  EXPECT_EQ(heap().BlockSize(first), 0u);  // freed when the new buffer came
}

TEST_F(Loader, AReadThatCannotBeStoppedIsWaitedForBeforeAnythingIsClosed) {
  StartReadThatACancelDoesNotEnd("a.bin");
  FileLoaderSetCancel(g(), 1);
  Frame(3);
  // The cancel has been asked for but the read has not ended, so the loader waits in this state
  // however many frames pass.
  EXPECT_EQ(state(), AsyncFileLoader::kFinish);
  EXPECT_EQ(FileLoaderGetFlagA(g()), 0u);  // not stopped while the read still writes
  // Ignored because the stop is not confirmed. Freeing the entry now would take away the buffer
  // the read is still writing to.
  FileLoaderClearRequests(g());
  EXPECT_EQ(entries(), 1u);
  // The file and the event stay open as long as the read is outstanding, since the overlapped
  // operation still uses them.
  EXPECT_NE(loader().file, 0u);
  EXPECT_NE(loader().overlapped.event, 0u);

  files().CompleteNext();
  Frame();
  EXPECT_EQ(FileLoaderGetFlagA(g()), 1u);
  EXPECT_EQ(xapi::OpenHandleCount(), 0u);
  FileLoaderClearRequests(g());
  EXPECT_EQ(entries(), 0u);
}

TEST_F(Loader, AStopWithdrawnWhileTheCancelledReadRunsStillWaitsForItThenStartsOver) {
  StartReadThatACancelDoesNotEnd("a.bin");
  GuestAddr first = entry(0).buffer;
  FileLoaderSetCancel(g(), 1);
  Frame();  // cancelled, but still running
  FileLoaderSetCancel(g(), 0);
  Frame();
  // Withdrawing the stop does not revive the cancelled read: the loader stays here until it has
  // ended.
  EXPECT_EQ(state(), AsyncFileLoader::kFinish);
  EXPECT_NE(loader().overlapped.event, 0u);
  EXPECT_EQ(entry(0).buffer, first);
  EXPECT_EQ(files().pending(), 1u);

  files().CompleteNext();
  Frame();  // the read has ended: closed, not stopped, and the request is read again
  EXPECT_EQ(FileLoaderGetFlagA(g()), 0u);
  EXPECT_TRUE(Ready("a.bin"));
  // The first read did complete, but it had been cancelled, so its bytes are not accepted and the
  // file is read a second time.
  EXPECT_EQ(files().reads().size(), 2u);
}

TEST_F(Loader, APathWithoutMemoryIsLoggedAsSuchAndTriedAgain) {
  const std::string name = "a_rather_long_name.bin";  // its path does not fit inline
  files().AddPatternFile(name, 100);
  Add(name);
  // Set after the add, so the list entry has its memory and only the path's text fails.
  heap().FailAll(true);
  Frame(3);
  EXPECT_EQ(state(), AsyncFileLoader::kOpen);
  EXPECT_EQ(files().opens(), 0u);
  // Three frames try and fail, yet the message appears once. The check below keeps lack of memory
  // from being reported as a missing file.
  EXPECT_EQ(logs().Count("no memory for the path of 'a_rather_long_name.bin'"), 1u);
  EXPECT_EQ(logs().Count("cannot open"), 0u);
  heap().FailAll(false);
  Frame();
  EXPECT_TRUE(Ready(name));
}

TEST_F(Loader, AMissingFileBlocksLaterRequestsUntilStoppedAndClearedAndIsLoggedOnce) {
  files().AddPatternFile("b.bin", 100);
  // Requests are served in list order, so this one holds back `b.bin` behind it.
  Add("missing.bin");
  Add("b.bin");
  Frame(5);
  EXPECT_EQ(state(), AsyncFileLoader::kOpen);
  // A failed open leaves the invalid handle value here, not 0. The stop puts it back to 0.
  EXPECT_EQ(loader().file, xapi::kInvalidHandleValue);
  EXPECT_FALSE(Ready("b.bin"));
  EXPECT_EQ(logs().Count("missing.bin"), 1u);

  StopClearResume();
  EXPECT_EQ(loader().file, 0u);
  EXPECT_EQ(xapi::OpenHandleCount(), 0u);
  Add("b.bin");
  Frame();
  EXPECT_TRUE(Ready("b.bin"));
}

TEST_F(Loader, FailedReadsStartOverFromTheOpenInTheNextFrame) {
  struct Case {
    const char* what;
    Read read;
    uint32_t error;
  } cases[] = {
      {"refused", Read::Refused(23), 23},
      {"failed on completion", Read::Failing(rex::kErrorReadFault), rex::kErrorReadFault},
      {"short before the end", Read::Short(2048), rex::kErrorHandleEof},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case needs its own file name, because names taken earlier remain listed and would not
    // be loaded again.
    std::string name = std::string(c.what) + ".bin";
    files().AddPatternFile(name, 5000);
    files().Script(name, {c.read});
    Add(name);
    Frame();
    EXPECT_FALSE(Ready(name));
    EXPECT_EQ(loader().lastError, c.error);
    EXPECT_EQ(loader().file, 0u);
    // The failing frame closes the file and only schedules the open; the retry happens in the next
    // frame, with no scripted failure left.
    EXPECT_EQ(loader().latch.pending, AsyncFileLoader::kOpen);
    EXPECT_EQ(xapi::OpenHandleCount(), 0u);
    Frame();
    ASSERT_TRUE(Ready(name));
    GuestAddr data = Take(name);
    EXPECT_TRUE(MatchesPattern(data, 5000));
    FreeMemoryOfKind(g(), data, 1);
  }
  EXPECT_EQ(loader().lastError, 0u);
}

TEST_F(Loader, NoMemoryOrNoEventWaitsAndRetriesInTheNextFrame) {
  files().AddPatternFile("a.bin", 3000);
  Add("a.bin");
  heap().FailAll(true);
  Frame(2);
  // The short name's path fits inline, so the loader gets past the open and the first thing to
  // fail is the read buffer.
  EXPECT_EQ(state(), AsyncFileLoader::kAllocate);
  heap().FailAll(false);
  Frame();
  EXPECT_TRUE(Ready("a.bin"));
}

TEST_F(Loader, BuffersSurviveTheGrowthOfTheList) {
  for (int i = 0; i < 20; ++i) files().AddPatternFile("f" + std::to_string(i) + ".bin", 700 + i);
  Add("f0.bin");
  Frame();
  GuestAddr first_storage = storage();
  for (int i = 1; i < 20; ++i) {
    Add("f" + std::to_string(i) + ".bin");
    // Stepping only on every third add makes the list grow while it holds both finished and
    // waiting entries.
    if (i % 3 == 0) Frame();
  }
  Frame();
  // The storage has moved, so the buffers taken below are reached through entries that were
  // carried over.
  EXPECT_NE(storage(), first_storage);
  EXPECT_EQ(entries(), 20u);
  for (int i = 0; i < 20; ++i) {
    GuestAddr data = Take("f" + std::to_string(i) + ".bin");
    ASSERT_NE(data, 0u) << i;
    EXPECT_TRUE(MatchesPattern(data, 700 + i)) << i;
  }
}

TEST_F(Loader, TheGlobalsInitialiserRegistersTheExitDestructorThatFreesEverything) {
  // Counted before the initialiser runs, so the list, the buffers and anything else it leads to
  // must all be freed for the final count to match.
  uint32_t blocks = heap().live_blocks();
  rex::CallGuest(g(), InitAsyncFileLoaderAddress);
  EXPECT_EQ(crt::ExitListSize(), 1u);
  EXPECT_EQ(loader().latch.first, 1u);
  files().AddPatternFile("a.bin", 3000);
  files().AddPatternFile("b.bin", 3000);
  // The exit destructor then meets both cases: a finished buffer nobody took and one that a read
  // is still filling.
  files().Script("b.bin", {Read::Pending()});
  FileLoaderAddRequest(g(), Text("a.bin"));
  FileLoaderAddRequest(g(), Text("b.bin"));
  Frame();  // a.bin done, b.bin in flight
  EXPECT_EQ(files().pending(), 1u);

  crt::RunExitList(g());  // the read in flight is stopped before its buffer goes
  EXPECT_EQ(files().pending(), 0u);
  EXPECT_EQ(storage(), 0u);
  EXPECT_FALSE(loader().entriesEnd.get());
  EXPECT_FALSE(loader().storageEnd.get());
  EXPECT_EQ(heap().live_blocks(), blocks + 2);  // the test's two name texts
  DestroyAsyncFileLoader(g());                  // a second destruction does nothing
}

}  // namespace
}  // namespace qf::test
