#include "platform/xam/xcontent.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/xapi/xfile.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "rex/ppc/sync.h"
#include "tests/platform/xam/xcontent_fixture.h"
#include "tests/support/spawn_self.h"

namespace qf::test {
namespace {

// A read-only saved-game folder, as a shared or backed-up home holds it: listing and loading work;
// saving and deleting are refused, each folder said once. Run directly or (as root, who may write
// anywhere) in a child process of this program as the user "nobody".
class XContentReadOnly : public XContentTest {
 protected:
  void Checks();
};

void XContentReadOnly::Checks() {
  TempDir own;  // made by the user who runs the checks
  const fs::path content = own / "content";
  xam::SetContentFolder(content);
  SaveFile("the save");
  const fs::path package = content / "QFSAVE";
  fs::permissions(package / "QFSAVE", fs::perms::owner_read);
  fs::permissions(package / ".package", fs::perms::owner_read);
  const auto read_only = fs::perms::owner_read | fs::perms::owner_exec;
  fs::permissions(package, read_only);
  fs::permissions(content, read_only);
  ASSERT_NE(::access(content.c_str(), W_OK), 0) << "the folder is not read-only for this user";

  uint32_t id = Alloc(4);
  EXPECT_EQ(xam::XamContentGetDeviceState(g(), xam::kContentDeviceId, 0), 0u);
  EXPECT_EQ(xam::XamShowDeviceSelectorUI(g(), 0, 1, 0, 0, id, ov_), rex::kErrorIoPending);
  EXPECT_EQ(Wait(), 0u);
  EXPECT_EQ(g().u32(id), xam::kContentDeviceId);
  EXPECT_EQ(List(), std::vector<std::string>{"QFSAVE"});
  ASSERT_EQ(Create(Content("QFSAVE"), xam::kContentOpenExisting), 0u);
  EXPECT_EQ(ReadFile("QFSAVE"), "the save");
  EXPECT_EQ(Close(), 0u);

  EXPECT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), 29u);
  EXPECT_EQ(Create(Content("NEW"), xam::kContentCreateAlways), 29u);
  EXPECT_EQ(xam::XamContentDelete(g(), 0, Content("QFSAVE"), ov_), rex::kErrorIoPending);
  EXPECT_EQ(Wait(), 29u);
  EXPECT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), 29u);
  EXPECT_EQ(logs().Count("is read-only: saved games load, but the game cannot be saved there"), 2u);
  EXPECT_EQ(logs().Count(package.string() + " is read-only"), 1u);
  EXPECT_EQ(logs().Count(content.string() + " is read-only"), 1u);
  EXPECT_EQ(TempDir::Read(package / "QFSAVE"), "the save");
  EXPECT_EQ(List(), std::vector<std::string>{"QFSAVE"});

  fs::permissions(content, fs::perms::owner_all);  // for the folder's removal
  fs::permissions(package, fs::perms::owner_all);
  xam::ResetContent();
}

constexpr char kReadOnlyVariable[] = "QF_CONTENT_READ_ONLY";

TEST_F(XContentReadOnly, Helper) {
  if (!std::getenv(kReadOnlyVariable)) GTEST_SKIP() << "run by FolderLoadsButRefusesSaves";
  BecomeNobody();
  Checks();
}

TEST_F(XContentReadOnly, FolderLoadsButRefusesSaves) {
  if (::geteuid() != 0) {
    Checks();
    return;
  }
  const AsNobody run = RunAsNobody("XContentReadOnly.Helper", kReadOnlyVariable);
  if (!run.skip.empty()) GTEST_SKIP() << run.skip;
  EXPECT_FALSE(run.failed) << "the checks failed as the user nobody (output above)";
}

TEST_F(XContentTest, DeletingRemovesThePackageWhole) {
  SaveFile("x");
  EXPECT_EQ(xam::XamContentDelete(g(), 0, Content("QFSAVE"), ov_), rex::kErrorIoPending);
  EXPECT_EQ(Wait(), 0u);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "content"), {}), 0);
  EXPECT_EQ(xam::XamContentDelete(g(), 0, Content("QFSAVE"), ov_), rex::kErrorIoPending);
  EXPECT_EQ(Wait(), 2u);
}

// Temporary files of saves that were killed pile up beside the package's files: opening or closing
// the package removes those of processes that have ended, and nothing else.
TEST_F(XContentTest, TemporariesOfEndedWritersGoWhenThePackageIsOpenedOrClosed) {
  SaveFile("the save");
  // No process has a number above the system's highest.
  std::ifstream max_file("/proc/sys/kernel/pid_max");
  long pid_max = 0;
  max_file >> pid_max;
  ASSERT_GT(pid_max, 0);
  const std::string ended = std::to_string(pid_max + 1);
  const fs::path package = SavedFile().parent_path();
  for (int n = 0; n < 200; ++n) {
    dir_.Write("content/QFSAVE/QFSAVE.tmp." + ended + "." + std::to_string(n), "half a save");
  }
  dir_.Write("content/QFSAVE/.package.tmp." + ended + ".0", "half a record");
  const std::vector<std::string> kept = {"QFSAVE.tmp.1.3",       // a process that runs
                                         "QFSAVE.tmp." + ended,  // not a name this program makes
                                         "QFSAVE.tmp." + ended + ".x", "notes.txt"};
  for (const std::string& name : kept) dir_.Write("content/QFSAVE/" + name, "keep");
  auto names = [&] { return TempDir::Names(package); };
  std::vector<std::string> expected = kept;
  expected.insert(expected.end(), {".package", "QFSAVE"});
  std::sort(expected.begin(), expected.end());

  ASSERT_EQ(Create(Content("QFSAVE"), xam::kContentOpenExisting), 0u);
  EXPECT_EQ(names(), expected);
  dir_.Write("content/QFSAVE/QFSAVE.tmp." + ended + ".200", "half a save");
  EXPECT_EQ(Close(), 0u);
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(TempDir::Read(SavedFile()), "the save");
}

// A program that runs as process 1 of its namespace has the same id at every run: a temporary of
// this id that this run did not make was left by a killed run and goes, while the one this run is
// writing stays, and its save is put in place whole.
TEST_F(XContentTest, AnEarlierRunsTemporaryOfThisProcessIdGoesAndThisRunsStays) {
  SaveFile("the save");
  const std::string own = "QFSAVE.tmp." + std::to_string(::getpid());
  dir_.Write("content/QFSAVE/" + own + ".4000000000", "half a save of an earlier run");
  dir_.Write("content/QFSAVE/.package" + own.substr(6) + ".4000000001", "half a record");
  ASSERT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), 0u);
  const uint32_t h = OpenFile("save:\\QFSAVE", true);
  ASSERT_TRUE(Write(h, "the new save"));
  xapi::CloseHandle(g(), h);
  const auto temporaries = [&] {
    std::vector<std::string> out = TempDir::Names(SavedFile().parent_path());
    std::erase_if(out, [](const std::string& n) { return n.find(".tmp.") == std::string::npos; });
    return out;
  };
  // The package opened again under another name while this run's save is being written.
  const std::vector<std::string> writing = temporaries();
  ASSERT_EQ(writing.size(), 1u);
  EXPECT_TRUE(writing[0].starts_with(own + ".")) << writing[0];
  EXPECT_EQ(xam::XContentCreate(g(), 0, Text("other"), Content("QFSAVE"), xam::kContentOpenExisting,
                                0, 0, ov_),
            rex::kErrorIoPending);
  EXPECT_EQ(Wait(), 0u);
  EXPECT_EQ(temporaries(), writing);
  EXPECT_EQ(Close(), 0u);
  EXPECT_EQ(TempDir::Read(SavedFile()), "the new save");
  EXPECT_TRUE(temporaries().empty());
}

// Whatever stands where a package or its saved file goes, a save can follow: the saved game is
// taken as damaged (said once with the path), and deleting it removes the entries themselves,
// never what a link leads to outside the folder.
TEST_F(XContentTest, ALinkOrFolderWhereTheSaveGoesIsDamagedAndDeletedInPlace) {
  TempDir outside;
  outside.Write("kept/QFSAVE", "outside");
  outside.Write("kept/.package", "QFCP");
  const fs::path content = dir_ / "content", package = content / "QFSAVE";
  struct Case {
    const char* what;
    std::function<void()> make;
    fs::path odd;
  } cases[] = {
      {"a link in the package's place",
       [&] {
         fs::create_directories(content);
         fs::create_directory_symlink(outside / "kept", package);
       },
       package},
      {"a folder in the saved file's place",
       [&] {
         SaveFile("x");
         fs::remove(SavedFile());
         dir_.Write("content/QFSAVE/QFSAVE/inner", "inner");
       },
       SavedFile()},
      {"a link in a saved file's place",
       [&] {
         SaveFile("x");
         fs::create_symlink(outside / "kept" / "QFSAVE", package / "OTHER");
       },
       package / "OTHER"},
  };
  for (const Case& c : cases) {
    logs().Clear();
    c.make();
    EXPECT_EQ(List(), std::vector<std::string>{"QFSAVE"}) << c.what;
    EXPECT_EQ(Create(Content("QFSAVE"), xam::kContentOpenExisting), rex::kErrorContentDamaged)
        << c.what;
    EXPECT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), rex::kErrorContentDamaged)
        << c.what;
    EXPECT_EQ(logs().Count(c.odd.string() + " is a "), 1u) << c.what;
    EXPECT_EQ(xam::XamContentDelete(g(), 0, Content("QFSAVE"), ov_), rex::kErrorIoPending);
    EXPECT_EQ(Wait(), 0u) << c.what;
    EXPECT_FALSE(fs::exists(fs::symlink_status(package))) << c.what;
    EXPECT_EQ(TempDir::Read(outside / "kept" / "QFSAVE"), "outside") << c.what;
    SaveFile("saved again");
    EXPECT_EQ(TempDir::Read(SavedFile()), "saved again") << c.what;
    fs::remove_all(package);
  }
}

// --- A save killed at each moment ----------------------------------------------------------------

constexpr char kPhaseVariable[] = "QF_CONTENT_KILL_PHASE";
constexpr char kFolderVariable[] = "QF_CONTENT_KILL_FOLDER";

// Run in a child process by the test below: saves a new file up to the phase named, marks it
// reached, and waits to be killed.
TEST_F(XContentTest, KillHelper) {
  const char* phase = std::getenv(kPhaseVariable);
  const char* folder = std::getenv(kFolderVariable);
  if (!phase || !folder) GTEST_SKIP() << "run by SaveSurvivesAKillAtEveryMoment";
  xam::SetContentFolder(fs::path(folder) / "content");
  const std::string p = phase;
  ASSERT_EQ(Create(Content("QFSAVE"), xam::kContentCreateAlways), 0u);
  uint32_t h = OpenFile("save:\\QFSAVE", true);
  ASSERT_TRUE(Write(h, std::string(40000, 'N')));
  if (p != "writing") {
    ASSERT_TRUE(Write(h, std::string(40000, 'N')));
    xapi::CloseHandle(g(), h);
  }
  if (p == "closed") {
    ASSERT_EQ(Close(), 0u);
  }
  std::ofstream(fs::path(folder) / "reached") << p;
  for (;;) pause();
}

TEST_F(XContentTest, SaveSurvivesAKillAtEveryMoment) {
  const std::string old_save(50000, 'O');
  struct Case {
    const char* phase;
    std::string expected;
  };
  for (const Case& c : {Case{"writing", old_save}, Case{"written", old_save},
                        Case{"closed", std::string(80000, 'N')}}) {
    SaveFile(old_save);
    fs::remove(dir_ / "reached");
    pid_t pid = 0;
    ASSERT_EQ(SpawnSelf("XContentTest.KillHelper",
                        {std::string(kPhaseVariable) + "=" + c.phase,
                         std::string(kFolderVariable) + "=" + dir_.path().string()},
                        &pid),
              0);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int status = 0;
    while (!fs::exists(dir_ / "reached") && std::chrono::steady_clock::now() < deadline &&
           waitpid(pid, &status, WNOHANG) == 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(fs::exists(dir_ / "reached")) << c.phase;
    kill(pid, SIGKILL);
    waitpid(pid, &status, 0);
    EXPECT_EQ(TempDir::Read(SavedFile()), c.expected) << c.phase;
  }
}

}  // namespace
}  // namespace qf::test
