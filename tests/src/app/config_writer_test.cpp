#include "src/app/config_writer.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include <gtest/gtest.h>

#include "tests/src/support/host_test_util.h"

namespace qf::test {
namespace {

namespace fs = std::filesystem;

const std::vector<ConfigChange> kVsyncOn = {{"vsync", "true"}};

const std::vector<ConfigChange> kAllSettings = {{"resolution_scale", "2"},
                                                {"vsync", "true"},
                                                {"present_letterbox", "false"},
                                                {"anisotropic_override", "-1"},
                                                {"audio_mute", "false"},
                                                {"fullscreen", "true"},
                                                {"qf_menu_size", "3"},
                                                {"qf_keyboard", "true"},
                                                {"qf_keyboard_smoothing", "400"},
                                                {"qf_fps_cap", "60"},
                                                {"qf_all_controllers_player1", "false"}};

// What Python's TOML parser reads from each file, one dotted.key=json line per value.
std::vector<std::string> PythonReadBack(const std::vector<fs::path>& files) {
  std::string command = "python3 " + ShellQuote(QF_APP_TEST_DIR "/toml_readback.py");
  for (const fs::path& f : files) command += " " + ShellQuote(f.string());
  std::string out = RunCommand(command);
  std::vector<std::string> seen;
  for (size_t at = out.find("== "); at != std::string::npos;) {
    size_t body = out.find('\n', at) + 1;
    size_t next = out.find("\n== ", body - 1);
    seen.push_back(
        out.substr(body, next == std::string::npos ? std::string::npos : next + 1 - body));
    at = next == std::string::npos ? next : next + 1;
  }
  seen.resize(files.size());
  return seen;
}

std::string PythonReadBack(const fs::path& file) {
  return PythonReadBack(std::vector<fs::path>{file})[0];
}

struct RewriteCase {
  const char* name;
  bool file_exists;
  std::string before;
  std::vector<ConfigChange> changes;
  std::string after;
  std::string python_sees;    // empty: the file is not meant to be valid TOML
  bool program_reads = true;  // the program's own loader sees the saved values
};

std::vector<RewriteCase> RewriteCases() {
  const std::string M = std::string(kConfigMarkerLine) + "\n";
  return {
      {"no file yet", false, "", kAllSettings,
       M + "resolution_scale = 2\nvsync = true\npresent_letterbox = false\n"
           "anisotropic_override = -1\naudio_mute = false\nfullscreen = true\nqf_menu_size = 3\n"
           "qf_keyboard = true\nqf_keyboard_smoothing = 400\nqf_fps_cap = 60\n"
           "qf_all_controllers_player1 = false\n",
       "anisotropic_override=-1\naudio_mute=false\nfullscreen=true\npresent_letterbox=false\n"
       "qf_all_controllers_player1=false\nqf_fps_cap=60\nqf_keyboard=true\n"
       "qf_keyboard_smoothing=400\nqf_menu_size=3\nresolution_scale=2\nvsync=true\n"},
      {"blanks and a comment around the value", true,
       "# my settings\n\n  vsync=false   # off for now\nlog_level = \"info\"\n", kVsyncOn,
       "# my settings\n\nvsync = true   # off for now\nlog_level = \"info\"\n",
       "log_level=\"info\"\nvsync=true\n"},
      {"a comment after a text value that holds a #", true,
       "vsync = \"a # b\"\t# was a text\nfullscreen = true #\n", kVsyncOn,
       "vsync = true\t# was a text\nfullscreen = true #\n", "fullscreen=true\nvsync=true\n"},
      // Old Mac line ends: every line is a line and keeps its line end (such a file is not TOML,
      // so no parser reads it back).
      {"lone carriage returns", true, "# mine\rlog_level = \"info\"\rvsync = false\r", kVsyncOn,
       "# mine\rlog_level = \"info\"\rvsync = true\r", "", false},
      // (The empty line after "a = 1" would be lost if its lone end were written before a feed.)
      {"lone carriage returns before a Windows line end", true, "a = 1\r\r\r\nvsync = false\r\n",
       kVsyncOn, "a = 1\n\n\nvsync = true\n", "", false},
      {"lone carriage returns and a setting to append", true, "a = 1\rb = 2", kVsyncOn,
       "a = 1\rb = 2\r\r" + std::string(kConfigMarkerLine) + "\rvsync = true\r", "", false},
      // Lines inside multi-line strings are text, whatever they look like.
      {"a setting line and a header inside a multi-line string", true,
       "motd = \"\"\"\nvsync = no\n[gpu]\n\\\"\"\"\"\"\"\nvsync = false\n", kVsyncOn,
       "motd = \"\"\"\nvsync = no\n[gpu]\n\\\"\"\"\"\"\"\nvsync = true\n",
       "motd=\"vsync = no\\n[gpu]\\n\\\"\\\"\\\"\"\nvsync=true\n"},
      // A file that is not TOML as a whole is read line by line: a setting line that a
      // multi-line string would hold is a setting there, and the save sets it.
      {"a setting inside a multi-line string of a file that is not TOML", true,
       "two words = 1\nmotd = '''\nvsync = false\n'''\n", kVsyncOn,
       "two words = 1\nmotd = '''\nvsync = true\n'''\n", ""},
      {"a literal multi-line string that names a setting", true,
       "notes = \'\'\'\nvsync = off # \"\n\'\'\'\n[gpu]\nscale = 2\n", kVsyncOn,
       "notes = \'\'\'\nvsync = off # \"\n\'\'\'\n\n" + M + "vsync = true\n\n[gpu]\nscale = 2\n",
       "gpu.scale=2\nnotes=\"vsync = off # \\\"\\n\"\nvsync=true\n"},
      {"the same key in two tables", true, "[a]\nvsync = false\n[b]\n\tvsync= 0\n", kVsyncOn,
       "[a]\nvsync = true\n[b]\nvsync = true\n", "a.vsync=true\nb.vsync=true\n"},
      {"the same key twice in one table", true, "vsync = false\nvsync = false\n", kVsyncOn,
       "vsync = true\nvsync = true\n", ""},
      {"only a commented-out line", true, "# vsync = false\nfullscreen = true\n", kVsyncOn,
       "# vsync = false\nfullscreen = true\n\n" + M + "vsync = true\n",
       "fullscreen=true\nvsync=true\n"},
      {"a section line before the key", true, "[GPU]\nvsync = false\n", kVsyncOn,
       "[GPU]\nvsync = true\n", "GPU.vsync=true\n"},
      {"Windows line ends", true, "log_level = \"warn\"\r\nvsync = false\r\n\r\n", kVsyncOn,
       "log_level = \"warn\"\nvsync = true\n\n", "log_level=\"warn\"\nvsync=true\n"},
      {"a last line without a line feed", true, "a = 1\nb = 2", kVsyncOn,
       "a = 1\nb = 2\n\n" + M + "vsync = true\n", "a=1\nb=2\nvsync=true\n"},
      {"letter case differs", true, "VSync = false\n", kVsyncOn,
       "VSync = false\n\n" + M + "vsync = true\n", "VSync=false\nvsync=true\n"},
      {"a line that begins with =", true, "motd = \"\"\"\n= welcome =\nvsync = no\n\"\"\"\n",
       std::vector<ConfigChange>{{"fullscreen", "false"}},
       "motd = \"\"\"\n= welcome =\nvsync = no\n\"\"\"\n\n" + M + "fullscreen = false\n",
       "fullscreen=false\nmotd=\"= welcome =\\nvsync = no\\n\"\n"},
      {"a byte-order mark before the first key", true, "\xEF\xBB\xBFvsync = false\nx = 1\n",
       kVsyncOn, "vsync = true\nx = 1\n", "vsync=true\nx=1\n"},
      {"two byte-order marks before the first key", true,
       "\xEF\xBB\xBF\xEF\xBB\xBFvsync = false\nx = 1\n", kVsyncOn, "vsync = true\nx = 1\n",
       "vsync=true\nx=1\n"},
      {"a quoted key", true, "\"vsync\" = false\n", kVsyncOn, "vsync = true\n", "vsync=true\n"},
      // Keys after a table header belong to that table: the block goes above the first header
      // and the comments that introduce it, so the settings stay top-level keys.
      {"the file ends inside a section", true,
       "log_level = \"info\"\n\n# graphics\n[gpu]\nscale = 2\n", kVsyncOn,
       "log_level = \"info\"\n\n" + M + "vsync = true\n\n# graphics\n[gpu]\nscale = 2\n",
       "gpu.scale=2\nlog_level=\"info\"\nvsync=true\n"},
      {"the file starts with an array of tables", true, "[[pads]]\nid = 1\n", kVsyncOn,
       M + "vsync = true\n\n[[pads]]\nid = 1\n", "pads=[{\"id\": 1}]\nvsync=true\n"},
      {"a bracketed array value is not a header", true, "list = [\n  [1, 2],\n]\n", kVsyncOn,
       "list = [\n  [1, 2],\n]\n\n" + M + "vsync = true\n", "list=[[1, 2]]\nvsync=true\n"},
  };
}

// The temporary files left beside the configuration file.
std::vector<fs::path> Temporaries(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().find(".tmp") != std::string::npos) {
      found.push_back(entry.path());
    }
  }
  return found;
}

class ConfigWriterTest : public ::testing::Test {
 protected:
  TempDir dir_;
  fs::path config_ = dir_ / "quillfang.toml";
  fs::path tmp_ = dir_ / "quillfang.toml.tmp";
};

TEST_F(ConfigWriterTest, RewritesEveryCaseAndBothParsersReadItBack) {
  TestFlags flags = MenuFlags();
  std::vector<RewriteCase> cases = RewriteCases();
  std::vector<fs::path> files;
  for (size_t i = 0; i < cases.size(); ++i) {
    const RewriteCase& c = cases[i];
    SCOPED_TRACE(c.name);
    fs::path folder = dir_ / std::to_string(i);
    fs::create_directory(folder);
    fs::path config = folder / "quillfang.toml";
    if (c.file_exists) WriteFile(config, c.before);
    ConfigWriteResult r = WriteConfiguration(c.changes, config);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(TempDir::Read(config), c.after);
    EXPECT_EQ(Temporaries(folder), std::vector<fs::path>{});
    files.push_back(config);
    if (!c.program_reads) continue;
    // The program's own loader sees every saved value.
    rex::cvar::ResetForTesting();
    ASSERT_TRUE(rex::cvar::LoadConfig(config));
    for (const ConfigChange& change : c.changes) {
      EXPECT_EQ(rex::cvar::QueryText(change.name).value_or("<unknown>"), change.value)
          << change.name;
    }
  }
  // And so does an independent TOML parser.
  std::vector<std::string> seen = PythonReadBack(files);
  for (size_t i = 0; i < cases.size(); ++i) {
    if (!cases[i].python_sees.empty()) {
      EXPECT_EQ(seen[i], cases[i].python_sees) << cases[i].name;
    }
  }
}

TEST_F(ConfigWriterTest, SavingTwiceReplacesInPlaceWithoutASecondMarker) {
  // Every case of the table saved once more is left as it is.
  for (const RewriteCase& c : RewriteCases()) {
    EXPECT_EQ(RewriteConfigText(c.after, c.changes), c.after) << c.name;
  }
  WriteFile(config_, "# keep me\nlog_level = \"info\"\n[gpu]\nscale = 1\n");
  ASSERT_TRUE(WriteConfiguration(kAllSettings, config_).ok);
  std::string first = TempDir::Read(config_);
  ASSERT_TRUE(WriteConfiguration(kAllSettings, config_).ok);
  EXPECT_EQ(TempDir::Read(config_), first);

  std::vector<ConfigChange> changed = kAllSettings;
  changed[1].value = "false";
  ASSERT_TRUE(WriteConfiguration(changed, config_).ok);
  std::string third = TempDir::Read(config_);
  EXPECT_EQ(third.find(kConfigMarkerLine), third.rfind(kConfigMarkerLine));
  EXPECT_NE(third.find("\nvsync = false\n"), std::string::npos);
  EXPECT_EQ(third.find("vsync = true"), std::string::npos);
  EXPECT_NE(PythonReadBack(config_).find("\nvsync=false\n"), std::string::npos);
}

// A multi-line string that never ends (a stray """ in a value) leaves a file the program reads
// line by line: the settings saved below it are found again, not added once more by every save.
TEST_F(ConfigWriterTest, AnUnendedMultiLineStringDoesNotMakeEverySaveGrowTheFile) {
  WriteFile(config_, "vsync = false\nfullscreen = t\"\"\"rue\n");
  ASSERT_TRUE(WriteConfiguration(kAllSettings, config_).ok);
  std::string first = TempDir::Read(config_);
  ASSERT_TRUE(WriteConfiguration(kAllSettings, config_).ok);
  EXPECT_EQ(TempDir::Read(config_), first);
  EXPECT_EQ(first.find(kConfigMarkerLine), first.rfind(kConfigMarkerLine));
  rex::cvar::ResetForTesting();
  ASSERT_TRUE(rex::cvar::LoadConfig(config_));
  for (const ConfigChange& change : kAllSettings) {
    EXPECT_EQ(rex::cvar::QueryText(change.name).value_or("<unknown>"), change.value) << change.name;
  }
}

// What Save must keep of the file itself: a link stays a link to its target, which is replaced
// beside itself; the permissions stay; a file the player made read-only stays as it is.
TEST_F(ConfigWriterTest, TheFileKeepsWhatItIs) {
  struct Case {
    const char* name;
    std::function<void(const fs::path& folder)> prepare;
    std::string error;         // empty: the save succeeds
    const char* content_file;  // where the settings end up, inside the folder
    std::function<void(const fs::path& folder)> check;
  };
  const std::string saved = "x = 1\n\n" + std::string(kConfigMarkerLine) + "\nvsync = true\n";
  const Case cases[] = {
      {"a symbolic link to a file on another disk",
       [](const fs::path& f) {
         fs::create_directory(f / "disk2");
         WriteFile(f / "disk2/real.toml", "x = 1\n");
         fs::create_symlink("disk2/real.toml", f / "quillfang.toml");
       },
       "", "disk2/real.toml",
       [](const fs::path& f) {
         EXPECT_TRUE(fs::is_symlink(f / "quillfang.toml"));
         EXPECT_EQ(fs::read_symlink(f / "quillfang.toml"), "disk2/real.toml");
         EXPECT_EQ(Temporaries(f / "disk2"), std::vector<fs::path>{});
       }},
      {"a chain of links",
       [](const fs::path& f) {
         fs::create_directory(f / "disk2");
         WriteFile(f / "disk2/real.toml", "x = 1\n");
         fs::create_symlink(f / "disk2/real.toml", f / "disk2/link.toml");
         fs::create_symlink(f / "disk2/link.toml", f / "quillfang.toml");
       },
       "", "disk2/real.toml",
       [](const fs::path& f) { EXPECT_TRUE(fs::is_symlink(f / "disk2/link.toml")); }},
      {"a file only its owner may read",
       [](const fs::path& f) {
         WriteFile(f / "quillfang.toml", "x = 1\n");
         fs::permissions(f / "quillfang.toml", fs::perms::owner_read | fs::perms::owner_write);
       },
       "", "quillfang.toml",
       [](const fs::path& f) {
         EXPECT_EQ(fs::status(f / "quillfang.toml").permissions(),
                   fs::perms::owner_read | fs::perms::owner_write);
       }},
      {"a read-only file",
       [](const fs::path& f) {
         WriteFile(f / "quillfang.toml", "x = 1\n");
         fs::permissions(f / "quillfang.toml",
                         fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       },
       "quillfang.toml is read-only", "quillfang.toml",
       [](const fs::path& f) {
         EXPECT_EQ(TempDir::Read(f / "quillfang.toml"), "x = 1\n");
         EXPECT_EQ(fs::status(f / "quillfang.toml").permissions(),
                   fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
       }},
  };
  std::vector<fs::path> written;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    fs::path folder = dir_ / ("identity" + std::to_string(i));
    fs::create_directory(folder);
    c.prepare(folder);
    ConfigWriteResult r = WriteConfiguration(kVsyncOn, folder / "quillfang.toml");
    EXPECT_EQ(r.ok, c.error.empty());
    EXPECT_EQ(r.error, c.error.empty() ? "" : (folder / c.error).string());
    if (r.ok) {
      EXPECT_EQ(TempDir::Read(folder / c.content_file), saved);
      written.push_back(folder / "quillfang.toml");
    }
    EXPECT_EQ(Temporaries(folder), std::vector<fs::path>{});
    c.check(folder);
  }
  for (const std::string& seen : PythonReadBack(written)) EXPECT_EQ(seen, "vsync=true\nx=1\n");
}

// Two programs saving the same file at once: every save succeeds, and the file is always one
// complete save or the other.
TEST_F(ConfigWriterTest, TwoProgramsSavingAtOnceBothSucceed) {
  WriteFile(config_, "# shared\nx = 1\n");
  constexpr int kSaves = 150;
  pid_t children[2];
  for (int p = 0; p < 2; ++p) {
    children[p] = ::fork();
    if (children[p] == 0) {
      std::vector<ConfigChange> mine = {{"vsync", p ? "true" : "false"},
                                        {"qf_fps_cap", p ? "60" : "0"}};
      int failures = 0;
      for (int i = 0; i < kSaves; ++i) failures += WriteConfiguration(mine, config_).ok ? 0 : 1;
      ::_exit(failures > 100 ? 100 : failures);
    }
  }
  for (pid_t child : children) {
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves";
  }
  EXPECT_EQ(Temporaries(dir_.path()), std::vector<fs::path>{});
  std::string seen = PythonReadBack(config_);
  EXPECT_TRUE(seen == "qf_fps_cap=0\nvsync=false\nx=1\n" ||
              seen == "qf_fps_cap=60\nvsync=true\nx=1\n")
      << seen;
}

TEST_F(ConfigWriterTest, ATemporaryNameThatIsASymbolicLinkIsNotFollowed) {
  fs::path victim = dir_ / "victim.txt";
  WriteFile(victim, "precious\n");
  fs::create_symlink(victim, tmp_);
  WriteFile(config_, "x = 1\n");

  ConfigWriteResult r = WriteConfiguration(kVsyncOn, config_);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(TempDir::Read(victim), "precious\n");
  EXPECT_FALSE(fs::is_symlink(config_));
  EXPECT_EQ(TempDir::Read(config_),
            "x = 1\n\n" + std::string(kConfigMarkerLine) + "\nvsync = true\n");
}

TEST_F(ConfigWriterTest, AWriteThatFailsHalfwayLeavesTheFileUntouched) {
  WriteFile(config_, "vsync = false\n");
  // A file-size limit makes the write of the temporary file fail part of the way through.
  struct rlimit old_limit;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old_limit), 0);
  sighandler_t old_handler = ::signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = old_limit;
  small.rlim_cur = 16;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  ConfigWriteResult r = WriteConfiguration(kAllSettings, config_);
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  ::signal(SIGXFSZ, old_handler);

  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "could not write " + config_.string() + ": File too large");
  EXPECT_EQ(TempDir::Read(config_), "vsync = false\n");
  EXPECT_EQ(Temporaries(dir_.path()), std::vector<fs::path>{});  // the partial file is removed
}

TEST_F(ConfigWriterTest, AFileThatExistsButCannotBeReadIsNotReplaced) {
  fs::create_directory(config_);
  WriteFile(config_ / "occupied", "");
  ConfigWriteResult r = WriteConfiguration(kVsyncOn, config_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "could not read " + config_.string() + ": Is a directory");
  EXPECT_TRUE(fs::exists(config_ / "occupied"));
}

// A settings file larger than any the program reads (sparse here, 4 GiB) is refused unread, as
// the settings reader refuses it, and stays as it is.
TEST_F(ConfigWriterTest, AFileTooLargeToBeSettingsIsNotReadOrReplaced) {
  WriteFile(config_, "vsync = false\n");
  fs::resize_file(config_, 4ull << 30);
  ConfigWriteResult r = WriteConfiguration(kVsyncOn, config_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "could not read " + config_.string() + ": File too large");
  EXPECT_EQ(fs::file_size(config_), 4ull << 30);
}

// An immutable file cannot be replaced, even by the owner: the rename fails while reading the
// file and writing the temporary file beside it work. In an immutable folder nothing can be
// created.
class ImmutableFile {
 public:
  explicit ImmutableFile(const fs::path& path) : path_(path) { ok_ = Set(true); }
  ~ImmutableFile() {
    if (ok_) Set(false);
  }
  bool ok() const { return ok_; }

 private:
  bool Set(bool on) {
    int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    int flags = 0;
    bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
    ::close(fd);
    return done;
  }
  fs::path path_;
  bool ok_ = false;
};

TEST_F(ConfigWriterTest, AFailedReplaceNamesThePathAndTheSystemReason) {
  WriteFile(config_, "vsync = false\n");
  ImmutableFile locked(config_);
  if (!locked.ok()) GTEST_SKIP() << "this file system or user cannot make a file immutable";
  ConfigWriteResult r = WriteConfiguration(kVsyncOn, config_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "could not replace " + config_.string() + ": Operation not permitted");
  EXPECT_EQ(TempDir::Read(config_), "vsync = false\n");
  // The complete temporary file stays for the player to rescue.
  std::vector<fs::path> left = Temporaries(dir_.path());
  ASSERT_EQ(left.size(), 1u);
  EXPECT_EQ(TempDir::Read(left[0]), "vsync = true\n");
}

TEST_F(ConfigWriterTest, ATemporaryFileThatCannotBeCreatedLeavesTheFileUntouched) {
  WriteFile(config_, "vsync = false\n");
  ImmutableFile locked_folder(dir_.path());
  if (!locked_folder.ok()) GTEST_SKIP() << "this file system or user cannot lock a folder";
  ConfigWriteResult r = WriteConfiguration(kVsyncOn, config_);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.error, "could not write " + config_.string() + ": Operation not permitted");
  EXPECT_EQ(TempDir::Read(config_), "vsync = false\n");
}

}  // namespace
}  // namespace qf::test
