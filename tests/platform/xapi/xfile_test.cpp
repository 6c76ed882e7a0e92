// Guest file names into the game data folder, and synchronous and overlapped reads, on host files
// and on the scripted double.
#include "platform/xapi/xfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <future>

#include "platform/guest_string.h"
#include "platform/xapi/scripted_files.h"
#include "tests/platform/support/xapi_fixture.h"

namespace qf::test {
namespace {

using namespace qf::xapi;

// The prefix matches in any case, both slashes separate, and empty or "." parts drop out. A ".."
// part is refused even where it would stay inside the root, as in "game:\data\..", and so is a
// second colon. The case of the rest is kept as given.
TEST(GuestPaths, NamesResolveInsideTheRootOrNotAtAll) {
  struct Case {
    const char* name;
    const char* path;  // nullptr: refused
  } cases[] = {
      {"game:\\data\\stage01.bin", "data/stage01.bin"},
      {"GAME:/data//./stage01.bin", "data/stage01.bin"},
      {"game:stage.bin", "stage.bin"},
      {"game:\\", ""},
      {"game:\\..\\secret.txt", nullptr},
      {"game:\\data\\..\\..\\secret.txt", nullptr},
      {"game:\\data\\..", nullptr},
      {"game:\\C:\\Windows\\win.ini", nullptr},
      {"game:\\cache:\\x", nullptr},
      {"/etc/passwd", nullptr},
      {"C:\\secret.txt", nullptr},
      {"data\\stage01.bin", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    auto p = ResolveGuestPath(c.name);
    if (c.path) {
      ASSERT_TRUE(p.has_value()) << c.name;
      EXPECT_EQ(*p, c.path) << c.name;
    } else {
      // value_or keeps the message printable and shows what a wrongly accepted name resolved to.
      EXPECT_FALSE(p.has_value()) << c.name << " -> " << p.value_or("");
    }
  }
}

class HostFilesTest : public XapiTest {
 protected:
  // The secret file really exists beside the root, so a name that escaped would open it and the
  // test would notice. The mixed case of Data/Stage01.BIN lets the lower-case names below prove
  // that case is ignored.
  HostFilesTest() {
    root_ = std::make_unique<TempDir>();
    SetGameDataRoot(root_->path() / "game");
    root_->Write("game/Data/Stage01.BIN", "0123456789");
    root_->Write("secret.txt", "not for the guest");
    std::filesystem::create_directories(root_->path() / "game/empty");
  }
  // With flags 0 the handle is synchronous and keeps its own read position. The overlapped test
  // passes 0x60000000 instead.
  uint32_t Open(const std::string& name, uint32_t flags = 0) {
    return CreateFileA(g(), Text(name), kGenericRead, 1, 0, kOpenExisting, flags, 0);
  }
  std::unique_ptr<TempDir> root_;
};

TEST_F(HostFilesTest, ASynchronousHandleReadsAtItsPointerIgnoringCase) {
  uint32_t h = Open("game:\\data\\stage01.bin");
  ASSERT_NE(h, kInvalidHandleValue);
  GuestAddr high = Alloc(4), buf = Alloc(16), got = Alloc(4);
  // Filled first, so the 0 checked below must have been written as the high half of the size.
  image().U32(high, 0xAAAAAAAA);
  EXPECT_EQ(GetFileSize(g(), h, high), 10u);
  EXPECT_EQ(g().u32(high), 0u);

  EXPECT_EQ(ReadFile(g(), h, buf, 4, got, 0), 1u);
  EXPECT_EQ(g().u32(got), 4u);
  // The first read moved the position to 4, so 10 - 4 = 6 bytes remain of the 100 asked for.
  EXPECT_EQ(ReadFile(g(), h, buf + 4, 100, got, 0), 1u);  // to the end: fewer bytes, success
  EXPECT_EQ(g().u32(got), 6u);
  // The string ends after ten characters only if the byte behind them is still zero, so this also
  // shows that nothing was written past the data.
  EXPECT_EQ(ReadGuestString(base(), buf), "0123456789");
  EXPECT_EQ(ReadFile(g(), h, buf, 4, got, 0), 1u);  // at the end: nothing, still success
  EXPECT_EQ(g().u32(got), 0u);

  EXPECT_EQ(CloseHandle(g(), h), 1u);
  EXPECT_EQ(CloseHandle(g(), h), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidHandle);
}

TEST_F(HostFilesTest, NamesThatLeaveTheRootOrAreNoFileAreNotFound) {
  for (const char* name :
       {"game:\\..\\secret.txt", "game:\\data\\..\\..\\secret.txt", "game:\\missing.bin",
        "game:\\empty", "game:\\", "secret.txt", "/etc/hostname", "game:\\data\\stage01.bin\\x"}) {
    // Cleared on each round, so the code checked below comes from this open and not from the one
    // before.
    SetLastErrorCode(0);
    // Escaping names, missing files and folders all give the same error.
    EXPECT_EQ(Open(name), kInvalidHandleValue) << name;
    EXPECT_EQ(GetLastError(g()), rex::kErrorFileNotFound) << name;
  }
  // A name cut at the length limit would be another name: refused whole.
  EXPECT_EQ(Open("game:\\data\\stage01.bin" + std::string(1100, '/')), kInvalidHandleValue);
  // This one opens because the extra slashes are empty parts. Its handle stays open and is the
  // single one counted at the end.
  EXPECT_NE(Open("game:\\data\\stage01.bin" + std::string(900, '/')), kInvalidHandleValue);
  // Three of the names above contain this text: two with ".." and the one without a prefix.
  EXPECT_EQ(logs().Count("secret.txt"), 3u);  // each refused name once, however often
  EXPECT_EQ(Open("game:\\..\\secret.txt"), kInvalidHandleValue);
  EXPECT_EQ(logs().Count("secret.txt"), 3u);
  // 0xC0000000 asks for reading and writing together. The file exists, so the error is about
  // access and not about the name.
  EXPECT_EQ(CreateFileA(g(), Text("game:\\data\\stage01.bin"), 0xC0000000u, 0, 0, 3, 0, 0),
            kInvalidHandleValue);  // writing is not offered
  EXPECT_EQ(GetLastError(g()), rex::kErrorAccessDenied);
  EXPECT_EQ(OpenHandleCount(), 1u);
}

// Opening a FIFO for reading waits for a writer; the game must never wait on one. A symbolic link
// is followed, also out of the root: players keep game data on other disks.
TEST_F(HostFilesTest, AFifoIsRefusedAtOnceAndSymbolicLinksAreFollowed) {
  const std::filesystem::path fifo = root_->path() / "game/Data/pipe.bin";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opened on another thread, so a blocking open fails the test after five seconds and does not
  // hang it.
  auto opened = std::async(std::launch::async, [&] {
    uint32_t handle = Open("game:\\data\\pipe.bin");
    return std::pair(handle, GetLastError(g()));  // the error code is the calling thread's
  });
  if (opened.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
    ADD_FAILURE() << "opening a FIFO blocked";
    // Without a writer the open would never return, and the future from std::async waits for its
    // thread when destroyed.
    int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);  // lets the blocked open return
    opened.wait();
    ::close(writer);
  }
  EXPECT_EQ(opened.get(), std::pair(kInvalidHandleValue, rex::kErrorFileNotFound));

  root_->Write("elsewhere/Movie.bin", "frames");
  std::filesystem::create_symlink(root_->path() / "elsewhere/Movie.bin",
                                  root_->path() / "game/Data/movie.bin");
  uint32_t h = Open("game:\\data\\movie.bin");
  ASSERT_NE(h, kInvalidHandleValue);
  // The size is that of "frames", the file the link leads to outside the root.
  EXPECT_EQ(GetFileSize(g(), h, 0), 6u);
  EXPECT_EQ(CloseHandle(g(), h), 1u);
}

TEST_F(HostFilesTest, WithoutARootNothingOpensAndThatIsSaidOnce) {
  // An empty path takes away the root that the fixture had set.
  SetGameDataRoot({});
  EXPECT_EQ(Open("game:\\data\\stage01.bin"), kInvalidHandleValue);
  EXPECT_EQ(Open("game:\\data\\stage01.bin"), kInvalidHandleValue);
  EXPECT_EQ(logs().Count("no game data root"), 1u);
}

TEST_F(HostFilesTest, OverlappedReadsCompleteThroughTheRecordAndItsEvent) {
  uint32_t h = Open("game:\\data\\stage01.bin", 0x60000000);
  ASSERT_NE(h, kInvalidHandleValue);
  GuestAddr ov = Alloc(20), buf = Alloc(4096), got = Alloc(4);
  uint32_t event = CreateEventA(g(), 0, 1, 0, 0);
  // A reference into guest memory, so later reads of rec see what the completion has written.
  auto& rec = g().ref<Overlapped>(ov);
  rec.event = event;
  rec.offset = 2;

  // A read of a host file may finish at once or later, and both are right. Only an answer of 0 has
  // to come with "pending".
  uint32_t r = ReadFile(g(), h, buf, 2048, got, ov);
  if (!r) {
    EXPECT_EQ(GetLastError(g()), rex::kErrorIoPending);
  }
  // The wait comes first because the next call does not wait itself. The event is manual, so
  // seeing it set does not clear it.
  EXPECT_EQ(WaitForSingleObject(g(), event, 5000), kWaitObject0);
  EXPECT_EQ(GetOverlappedResult(g(), h, ov, got, 0), 1u);
  // From offset 2 of ten bytes, 8 are left. The offset comes from the record, not from a position
  // in the handle.
  EXPECT_EQ(g().u32(got), 8u);
  EXPECT_EQ(rec.status, rex::kStatusSuccess);
  EXPECT_EQ(rec.transferred, 8u);
  EXPECT_EQ(ReadGuestString(base(), buf), "23456789");

  rec.offset = 10;  // at the end of the file
  // The direct answer is ignored, as the end of the file may be found at once or later. Either way
  // the event is set and GetOverlappedResult reports the error.
  ReadFile(g(), h, buf, 2048, got, ov);
  EXPECT_EQ(WaitForSingleObject(g(), event, 5000), kWaitObject0);
  EXPECT_EQ(GetOverlappedResult(g(), h, ov, got, 1), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorHandleEof);

  EXPECT_EQ(ReadFile(g(), h, buf, 16, got, 0), 0u);  // an overlapped handle needs its record
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidParameter);
  // An event is a valid handle but no file, so the read is refused for its handle.
  EXPECT_EQ(ReadFile(g(), event, buf, 16, got, ov), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorInvalidHandle);
}

class ScriptedReads : public XapiTest {
 protected:
  ScriptedReads() {
    // The backend has to be in place before CreateFileA, which opens the scripted file through it.
    SetFileBackend(files_);
    files_->AddPatternFile("a.bin", 10000);
    handle_ =
        CreateFileA(g(), Text("game:\\a.bin"), kGenericRead, 1, 0, kOpenExisting, 0x60000000, 0);
    event_ = CreateEventA(g(), 0, 1, 0, 0);
    rec().event = event_;
  }
  Overlapped& rec() { return g().ref<Overlapped>(ov_); }
  // A poll without waiting. The event is of the manual kind, so asking does not reset it.
  bool Signalled() { return WaitForSingleObject(g(), event_, 0) == kWaitObject0; }
  // Compares against the pattern at the record's offset, so the offset must still be that of the
  // read being checked.
  bool BufferMatches(uint32_t n) {
    for (uint32_t i = 0; i < n; ++i) {
      if (g().u8(buf_ + i) != ScriptedFiles::PatternByte(rec().offset + i)) return false;
    }
    return true;
  }

  // The fixture keeps its own share, so that a test can script and complete reads after the
  // backend has been handed over.
  std::shared_ptr<ScriptedFiles> files_ = std::make_shared<ScriptedFiles>();
  uint32_t handle_, event_;
  GuestAddr ov_ = Alloc(20), buf_ = Alloc(8192), got_ = Alloc(4);
};

TEST_F(ScriptedReads, EachScriptedOutcomeReachesTheCallerAsOnTheConsole) {
  using R = ScriptedFiles::Read;
  // Each row gives one scripted outcome, the immediate answer, and the final state of the record.
  // A pending read is ended either by the test or by CancelIo, never by both. An immediate one has
  // neither flag.
  struct Case {
    const char* what;
    R read;
    uint32_t read_file;     // ReadFile's answer
    uint32_t error;         // its last error when it answered 0
    bool complete_by_test;  // CompleteNext ends it
    bool cancel;            // CancelIo is what ends it
    uint32_t status;        // the record's status at the end
    uint32_t transferred;
  } cases[] = {
      {"immediate", R::Immediate(), 1, 0, false, false, rex::kStatusSuccess, 4096},
      {"pending", R::Pending(), 0, rex::kErrorIoPending, true, false, rex::kStatusSuccess, 4096},
      {"refused", R::Refused(23), 0, 23, false, false, StatusFromError(23), 0},
      {"failing later", R::Failing(rex::kErrorReadFault, R::Mode::kPending), 0,
       rex::kErrorIoPending, true, false, StatusFromError(rex::kErrorReadFault), 0},
      {"short", R::Short(100), 1, 0, false, false, rex::kStatusSuccess, 100},
      {"cancelled", R::UntilCancelled(), 0, rex::kErrorIoPending, false, true,
       rex::kStatusCancelled, 0},
      {"pending, cancelled", R::Pending(), 0, rex::kErrorIoPending, false, true,
       rex::kStatusCancelled, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Zeroed so that each case has to bring its own data, and so that the byte after a short
    // transfer can be checked.
    GuestMemset(base(), buf_, 0, 8192);
    rec().offset = 2048;
    files_->Script("a.bin", {c.read});
    SetEvent(g(), event_);  // a read starts with its event reset
    uint32_t r = ReadFile(g(), handle_, buf_, 4096, got_, ov_);
    EXPECT_EQ(r, c.read_file);
    if (!r) {
      EXPECT_EQ(GetLastError(g()), c.error);
    }
    // While the read is under way all signs must agree: event reset, record pending, result
    // incomplete, and a short wait that times out.
    if (c.error == rex::kErrorIoPending) {
      EXPECT_FALSE(Signalled());
      EXPECT_EQ(rec().status, rex::kStatusPending);
      EXPECT_EQ(GetOverlappedResult(g(), handle_, ov_, got_, 0), 0u);
      EXPECT_EQ(GetLastError(g()), rex::kErrorIoIncomplete);
      EXPECT_EQ(WaitForSingleObject(g(), event_, 10), kWaitTimeout);
    }
    if (c.complete_by_test) {
      EXPECT_TRUE(files_->CompleteNext());
    }
    if (c.cancel) {
      EXPECT_EQ(CancelIo(g(), handle_), 1u);
    }
    // Whatever ended the read, nothing may stay queued that could complete into the next case.
    EXPECT_EQ(files_->pending(), 0u);
    EXPECT_EQ(rec().status, c.status);
    EXPECT_EQ(rec().transferred, c.transferred);
    // The refused read, error 23, is left out: this test makes no demand on its event.
    if (c.error != 23) {
      EXPECT_TRUE(Signalled());
    }
    if (c.status == rex::kStatusSuccess) {
      EXPECT_EQ(GetOverlappedResult(g(), handle_, ov_, got_, 1), 1u);
      EXPECT_EQ(g().u32(got_), c.transferred);
      EXPECT_TRUE(BufferMatches(c.transferred));
      // For the short read of 100 bytes, the byte at index 100 must still be zero.
      if (c.transferred < 4096) {
        EXPECT_EQ(g().u8(buf_ + c.transferred), 0);
      }
    }
  }
  auto reads = files_->reads();
  // One read for each row: none was repeated, and the refused one was recorded too.
  ASSERT_EQ(reads.size(), std::size(cases));
  EXPECT_EQ(reads[0].offset, 2048u);
  EXPECT_EQ(reads[0].event, event_);
  EXPECT_EQ(OutstandingReads(), 0u);
}

TEST_F(ScriptedReads, AReadUnderWayFinishesDespiteACancel) {
  auto read = ScriptedFiles::Read::Pending();
  // Models a read too far along to stop: the cancel is asked for but the data still arrives.
  read.finishes_despite_cancel = true;
  files_->Script("a.bin", {read});
  EXPECT_EQ(ReadFile(g(), handle_, buf_, 4096, got_, ov_), 0u);
  CancelIo(g(), handle_);
  // After the cancel the read still counts as outstanding and the event stays reset, so the guest
  // must not reuse the buffer yet.
  EXPECT_FALSE(Signalled());
  EXPECT_EQ(OutstandingReads(), 1u);
  EXPECT_TRUE(files_->CompleteNext());
  EXPECT_TRUE(Signalled());
  EXPECT_EQ(rec().status, rex::kStatusSuccess);
  EXPECT_EQ(rec().transferred, 4096u);
}

TEST_F(ScriptedReads, ClosingTheHandleWhileAReadIsPendingStillCompletesItSafely) {
  // The order matters: the handle is closed first and the read completes afterwards, into the
  // record and event that are still there.
  files_->Script("a.bin", {ScriptedFiles::Read::Pending()});
  ReadFile(g(), handle_, buf_, 4096, got_, ov_);
  EXPECT_EQ(CloseHandle(g(), handle_), 1u);
  EXPECT_EQ(files_->open_sources(), 1u);  // kept by the read in flight
  EXPECT_TRUE(files_->CompleteNext());
  EXPECT_TRUE(Signalled());
  // The read held the last share of the file, so the source goes away once it has completed.
  EXPECT_EQ(files_->open_sources(), 0u);
}

TEST_F(ScriptedReads, ReadsPastTheEndTransferWhatIsThereAndAtTheEndFail) {
  rec().offset = 9000;
  // The file has 10000 bytes, so from 9000 only 1000 of the 2048 are there, and that counts as
  // success.
  EXPECT_EQ(ReadFile(g(), handle_, buf_, 2048, got_, ov_), 1u);
  EXPECT_EQ(g().u32(got_), 1000u);
  rec().offset = 10000;
  // Starting exactly at the end is an error for an overlapped read, while a synchronous handle
  // answers success with 0 bytes.
  EXPECT_EQ(ReadFile(g(), handle_, buf_, 2048, got_, ov_), 0u);
  EXPECT_EQ(GetLastError(g()), rex::kErrorHandleEof);
  EXPECT_EQ(rec().status, rex::kStatusEndOfFile);
}

}  // namespace
}  // namespace qf::test
