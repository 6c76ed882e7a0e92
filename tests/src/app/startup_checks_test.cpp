// Start-up helpers: looking at paths without throwing, finding a file in any letter case, the
// module's host path, the monitor text, the game data folder search, the default GPU plugin, the
// texts of the start-up boxes that name the user's mistake, and the locks that keep a second copy
// off a program folder and off a save folder.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "rex/instance_lock.h"
#include "rex/xex/xex_module.h"
#include "src/app/quillfang_app.h"
#include "src/app/startup_checks.h"
#include "tests/support/temp_dir.h"

namespace rex {
namespace {

using qf::test::TempDir;

TEST(StartupChecks, ProbeTellsNotFoundFromRealErrors) {
  TempDir dir;
  dir.Write("file.txt", "x");
  std::filesystem::create_symlink(dir / "loop_b", dir / "loop_a");
  std::filesystem::create_symlink(dir / "loop_a", dir / "loop_b");

  PathProbe folder = ProbePath(dir.path());
  EXPECT_TRUE(folder.exists && folder.is_directory());
  PathProbe file = ProbePath(dir / "file.txt");
  EXPECT_TRUE(file.exists && file.is_regular_file());
  for (const char* missing : {"nothing", "file.txt/under_a_file"}) {
    PathProbe p = ProbePath(dir / missing);
    EXPECT_FALSE(p.exists) << missing;
    EXPECT_FALSE(p.error) << missing;
  }
  // Errors that are not "not found" are reported, whoever runs the test (root included).
  PathProbe loop = ProbePath(dir / "loop_a");
  EXPECT_FALSE(loop.exists);
  EXPECT_EQ(loop.error, std::errc::too_many_symbolic_link_levels);
  PathProbe long_name = ProbePath(dir / std::string(300, 'n'));
  EXPECT_EQ(long_name.error, std::errc::filename_too_long);
}

TEST(StartupChecks, ModuleHostPathDropsTheDevicePrefix) {
  const std::filesystem::path root = "/games/qf";
  struct Case {
    const char* module;
    const char* host;
  };
  for (const Case& c : {Case{"game:\\default.xex", "/games/qf/default.xex"},
                        Case{"d:\\bin\\main.xex", "/games/qf/bin/main.xex"},
                        Case{"dev:\\x\\y.xex", "/games/qf/dev:/x/y.xex"},
                        Case{"GAME:\\default.xex", "/games/qf/GAME:/default.xex"}}) {
    EXPECT_EQ(ModuleHostPath(root, c.module), std::filesystem::path(c.host)) << c.module;
  }
}

TEST(StartupChecks, MonitorTextReadsDecimalAndBothHexForms) {
  struct Case {
    const char* text;
    int32_t value;
  };
  for (const Case& c :
       {Case{"0", 0}, Case{"2", 2}, Case{"-1", -1}, Case{"12abc", 12}, Case{"0x1F", 31},
        Case{"0X10", 16}, Case{"1Fh", 31}, Case{"10h", 16}, Case{"-0x2", -2}, Case{"", 0},
        Case{"-", 0}, Case{"abc", 0}, Case{"0x", 0}, Case{"2147483647", 2147483647},
        Case{"-2147483648", INT32_MIN}, Case{"2147483648", 0}, Case{"99999999999999999999", 0},
        Case{"0x80000000", 0}}) {
    EXPECT_EQ(ParseMonitorIndex(c.text), c.value) << '"' << c.text << '"';
  }
}

TEST(StartupChecks, FindAnyCaseTakesTheExactNameFirstThenAnyLetterCase) {
  struct Case {
    std::vector<const char*> entries;
    const char* expected;  // null: none
  };
  for (const Case& c : {Case{{"default.xex"}, "default.xex"}, Case{{"DEFAULT.XEX"}, "DEFAULT.XEX"},
                        Case{{"Default.Xex", "other.xex"}, "Default.Xex"},
                        Case{{"DEFAULT.XEX", "default.xex"}, "default.xex"},
                        Case{{"Default.xex", "DEFAULT.XEX"}, "DEFAULT.XEX"},  // name order
                        Case{{"default.xex.bak", "xdefault.xex"}, nullptr}, Case{{}, nullptr}}) {
    TempDir dir;
    for (const char* entry : c.entries) dir.Write(entry, "x");
    std::optional<std::filesystem::path> found = FindAnyCase(dir.path(), "default.xex");
    if (c.expected) {
      EXPECT_EQ(found, dir / c.expected) << c.expected;
    } else {
      EXPECT_FALSE(found) << *found;
    }
  }
  EXPECT_FALSE(FindAnyCase("/nonexistent-qf-folder", "default.xex"));
}

// What another process finds when it tries each folder's lock in turn, while this one goes on.
std::vector<FolderLockResult> TriedByAnotherProcess(
    const std::vector<std::filesystem::path>& locks) {
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    // Another process knows nothing of this one's locks (the descriptors a fork hands down share
    // this process's locks, so they are dropped first).
    ReleaseFolderLocks();
    close(pipe_ends[0]);
    for (const std::filesystem::path& lock : locks) {
      char result = char(LockFolder(lock));
      [[maybe_unused]] ssize_t n = write(pipe_ends[1], &result, 1);
    }
    _exit(0);
  }
  close(pipe_ends[1]);
  std::vector<FolderLockResult> out;
  char result;
  while (read(pipe_ends[0], &result, 1) == 1) out.push_back(FolderLockResult(result));
  close(pipe_ends[0]);
  waitpid(child, nullptr, 0);
  return out;
}

TEST(InstanceLock, ASecondHolderIsRefusedAndAKilledHolderLeavesNothingBehind) {
  TempDir dir;
  const std::filesystem::path lock = dir.path();
  // A running copy: a child process holds the lock until it is killed.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    char ok = LockFolder(lock) == FolderLockResult::kLocked ? 1 : 0;
    [[maybe_unused]] ssize_t n = write(ready[1], &ok, 1);
    for (;;) pause();
  }
  close(ready[1]);
  char child_locked = 0;
  ASSERT_EQ(read(ready[0], &child_locked, 1), 1);
  close(ready[0]);
  ASSERT_EQ(child_locked, 1);
  EXPECT_EQ(LockFolder(lock), FolderLockResult::kHeldElsewhere);

  // Killed: the system drops its lock with its descriptors, and the folder holds nothing of it.
  kill(child, SIGKILL);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(std::filesystem::is_empty(lock));
  EXPECT_EQ(LockFolder(lock), FolderLockResult::kLocked);
  ReleaseFolderLocks();

  // What is not a folder cannot be locked, and says why (root cannot either).
  dir.Write("file", "x");
  mkfifo((dir / "pipe").c_str(), 0644);
  struct Case {
    std::filesystem::path folder;
    const char* why;
  };
  for (const Case& c :
       {Case{dir / "file", "Not a directory"}, Case{dir / "pipe", "Not a directory"},
        Case{"/dev/null", "Not a directory"}, Case{dir / "nothing", "No such file or directory"}}) {
    std::string why;
    EXPECT_EQ(LockFolder(c.folder, &why), FolderLockResult::kUnavailable) << c.folder;
    EXPECT_EQ(why, c.why) << c.folder;
  }
}

TEST(InstanceLock, TheProgramFolderAndTheSaveFolderAreHeldTogether) {
  TempDir dir;
  std::filesystem::create_directories(dir / "saves");
  std::filesystem::create_directory_symlink(dir / "saves", dir / "link");
  const std::filesystem::path program = dir.path();
  const std::filesystem::path saves = dir / "saves";
  ASSERT_EQ(LockFolder(program), FolderLockResult::kLocked);
  ASSERT_EQ(LockFolder(saves), FolderLockResult::kLocked);
  // The save folder may be the program folder itself, under another name: the folder it names is
  // held already, by this process.
  EXPECT_EQ(LockFolder(dir / "saves" / ".."), FolderLockResult::kLocked);
  // A link to a folder stands for the folder: another copy given the link finds it held.
  EXPECT_EQ(TriedByAnotherProcess({dir / "link"}), (std::vector{FolderLockResult::kHeldElsewhere}));
  // Taking the second lock kept the first: another copy finds both held.
  EXPECT_EQ(TriedByAnotherProcess({program, saves}),
            (std::vector{FolderLockResult::kHeldElsewhere, FolderLockResult::kHeldElsewhere}));
  ReleaseFolderLocks();
  EXPECT_EQ(TriedByAnotherProcess({program, saves}),
            (std::vector{FolderLockResult::kLocked, FolderLockResult::kLocked}));
}

TEST(StartupMessages, AnImageThatCannotLoadSaysWhatWouldHelp) {
  const std::string encrypted = ImageLoadFailedMessage(
      "game:\\default.xex", 0xC00000BB, "/g/default.xex", xex::kEncryptedImageReason);
  // The system's own line first, then the loader's reason; a new copy of an encrypted image
  // would be encrypted too.
  EXPECT_TRUE(encrypted.starts_with("Failed to load XEX (game:\\default.xex): C00000BB\n\n"))
      << encrypted;
  EXPECT_TRUE(encrypted.ends_with("\n    /g/default.xex\n" +
                                  std::string(xex::kEncryptedImageReason) +
                                  "\n\nThis program reads only decrypted images: put a decrypted "
                                  "copy of the game's image in its place."))
      << encrypted;
  const std::string damaged =
      ImageLoadFailedMessage("game:\\default.xex", 0xC000007B, "/g/default.xex", "");
  EXPECT_TRUE(
      damaged.ends_with("unknown reason\n\nIt may be damaged or of a kind this program "
                        "does not read; copy it again from the game."))
      << damaged;
}

TEST(StartupMessages, AGameFolderGivenInTheSettingsFileOrTheEnvironmentIsMendedThere) {
  // The system's own line first; then the way to give the folder anew where it was given.
  const std::filesystem::path config = "/opt/qf/quillfang.toml";
  struct Case {
    cvar::Source source;
    const char* missing;    // after "There is no such folder. "
    const char* is_a_file;  // after "That is a file, not a folder. "
    const char* not_in;     // after the game folder's line
  };
  for (const Case& c :
       {Case{
            cvar::Source::kConfigFile,
            "Set game_data_root in /opt/qf/quillfang.toml to the folder that holds default.xex.",
            "Set game_data_root in /opt/qf/quillfang.toml to the folder that holds default.xex "
            "instead: game_data_root = \"/g\"",
            "(given as game_data_root in /opt/qf/quillfang.toml)\n\nPut default.xex in that "
            "folder, or set game_data_root in /opt/qf/quillfang.toml to the folder that holds it."},
        Case{cvar::Source::kEnvironment,
             "Set REX_GAME_DATA_ROOT to the folder that holds default.xex.",
             "Set REX_GAME_DATA_ROOT to the folder that holds default.xex instead: "
             "REX_GAME_DATA_ROOT=/g",
             "(given as REX_GAME_DATA_ROOT in the environment)\n\nPut default.xex in that "
             "folder, or set REX_GAME_DATA_ROOT to the folder that holds it."}}) {
    EXPECT_EQ(GameFolderMissingMessage("/g", "default.xex", c.source, config),
              std::string("--game_data_root does not exist: /g\n\nThere is no such folder. ") +
                  c.missing);
    EXPECT_EQ(GameFolderNotAFolderMessage("/g/default.xex", std::filesystem::file_type::regular,
                                          "default.xex", c.source, config),
              std::string("--game_data_root does not exist: /g/default.xex\n\nThat is a file, "
                          "not a folder. ") +
                  c.is_a_file);
    EXPECT_EQ(NoGameInFolderMessage("/g/default.xex", {}, c.source, config),
              std::string("Entrypoint XEX not found: /g/default.xex\n\nThere is no default.xex "
                          "in the game folder\n    /g\n") +
                  c.not_in);
  }
}

TEST(StartupMessages, AGameFolderThatIsNoFolderSaysWhatItIsAndWhereItWasGiven) {
  // A named pipe or a device exists, so "There is no such folder" would be wrong, and it is no
  // file either; its name is no image, so no folder is suggested.
  struct Case {
    const char* root;
    std::filesystem::file_type type;
    const char* what;
  };
  for (const Case& c :
       {Case{"/q/pipe", std::filesystem::file_type::fifo, "a named pipe (FIFO)"},
        Case{"/dev/zero", std::filesystem::file_type::character, "a device"},
        Case{"/q/default.xex", std::filesystem::file_type::fifo, "a named pipe (FIFO)"}}) {
    EXPECT_EQ(GameFolderNotAFolderMessage(c.root, c.type, "default.xex", cvar::Source::kConfigFile,
                                          "/q/quillfang.toml"),
              std::string("--game_data_root does not exist: ") + c.root + "\n\nThat is " + c.what +
                  ", not a folder. Set game_data_root in /q/quillfang.toml to the folder that "
                  "holds default.xex instead: game_data_root = \"<folder>\"");
  }
}

TEST(StartupMessages, ALockThatCannotBeTakenSaysWhatAndWhereToMendIt) {
  EXPECT_EQ(ProgramFolderLockFailedMessage("quillfang", "/q", "Permission denied"),
            "Cannot lock the program folder against a second copy:\n    /q\nPermission denied\n\n"
            "Two copies started from one folder would share its log and its settings, so "
            "quillfang does not start while it cannot lock the folder. Give quillfang read access "
            "to the folder, or start it from a folder of your own.");
  struct Case {
    cvar::Source source;
    const char* given;
    const char* mend;
  };
  for (const Case& c :
       {Case{cvar::Source::kConfigFile, "(given as user_data_root in /q/quillfang.toml)",
             "Set user_data_root in /q/quillfang.toml to"},
        Case{cvar::Source::kEnvironment, "(given as REX_USER_DATA_ROOT in the environment)",
             "Set REX_USER_DATA_ROOT to"},
        Case{cvar::Source::kCommandLine, "(given with --user_data_root)",
             "Pass --user_data_root=<folder> with"},
        Case{cvar::Source::kDefault, "(the user data folder: user_data_root is not set)",
             "Pass --user_data_root=<folder> with"}}) {
    EXPECT_EQ(SaveFolderLockFailedMessage("/u", "That is a device, not a folder.", c.source,
                                          "/q/quillfang.toml"),
              std::string("Cannot lock the saved games against a second copy:\n    /u\nThat is a "
                          "device, not a folder.\n") +
                  c.given +
                  "\n\nTwo copies on one save folder would write over each other's saved games, "
                  "so this copy does not start. " +
                  c.mend + " a folder of your own for the saved games.");
  }
}

TEST(StartupMessages, ALineFeedInAFolderOrAValueForgesNoLine) {
  // Quoted as log lines quote outside texts: each control character shown escaped, so the forged
  // line stays inside the line that quotes it.
  const std::string forged = "/g\n[core] [error] forged\r\t";
  const std::filesystem::path root = forged;
  const std::filesystem::path config = forged + "/quillfang.toml";
  const cvar::Source file = cvar::Source::kConfigFile;
  const std::string messages[] = {
      GameFolderMissingMessage(root, "default.xex", file, config),
      GameFolderNotAFolderMessage(root, std::filesystem::file_type::fifo, "default.xex", file,
                                  config),
      GameFolderNotAFolderMessage(root / "default.xex", std::filesystem::file_type::regular,
                                  "default.xex", file, config),
      NoGameInFolderMessage(root / "default.xex", {}, file, config),
      NoGameFoundMessage({root, root / "assets"}, "default.xex"),
      ImageLoadFailedMessage("game:\\default.xex", 0xC000007B, root / "default.xex", forged),
      GpuPluginFailedMessage(forged, file, config, {"xenos"}, root / "quillfang.log"),
      ProgramFolderLockFailedMessage("quillfang", root, forged),
      SaveFolderLockFailedMessage(root, forged, file, config),
      WithIgnoredCommandLine("No game found.", {forged}),
  };
  for (const std::string& message : messages) {
    EXPECT_EQ(message.find("\n[core]"), std::string::npos) << message;
    EXPECT_EQ(message.find_first_of("\r\t"), std::string::npos) << message;
    EXPECT_NE(message.find("/g\\x0A[core] [error] forged\\x0D\\x09"), std::string::npos) << message;
  }
}

// The one thing these messages are for is the folder they looked in: a long one, with letters
// outside ASCII, is named whole in each.
TEST(StartupMessages, ALongFolderIsNamedWhole) {
  std::string name = "/home/joueur/Jeux vidéo/Quillfang — édition intégrale/";
  while (name.size() < 121) name += "ü";
  name.resize(121);
  ASSERT_EQ(name.size(), 121u);
  const std::filesystem::path root = name;
  const cvar::Source file = cvar::Source::kConfigFile;
  const std::filesystem::path config = root / "quillfang.toml";
  const std::string messages[] = {
      GameFolderMissingMessage(root, "default.xex", file, config),
      GameFolderNotAFolderMessage(root, std::filesystem::file_type::fifo, "default.xex", file,
                                  config),
      NoGameInFolderMessage(root / "default.xex", {}, file, config),
      NoGameFoundMessage({root, root / "assets"}, "default.xex"),
      ImageLoadFailedMessage("game:\\default.xex", 0xC000007B, root / "default.xex", ""),
      ProgramFolderLockFailedMessage("quillfang", root, "Permission denied"),
      SaveFolderLockFailedMessage(root, "Permission denied", file, config),
  };
  for (const std::string& message : messages) {
    EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_EQ(message.find("..."), std::string::npos) << message;
  }
}

TEST(StartupMessages, AGpuPluginThatCannotLoadNamesThePluginsAndTheWayBack) {
  struct Case {
    cvar::Source source;
    const char* where;
  };
  for (const Case& c :
       {Case{cvar::Source::kCommandLine,
             "on the command line (--gpu_plugin=nosuch); to start with the default, leave "
             "--gpu_plugin out."},
        Case{cvar::Source::kEnvironment,
             "in the environment (REX_GPU_PLUGIN); to start with the default, unset it."},
        Case{cvar::Source::kConfigFile,
             "in /q/quillfang.toml; to start with the default, remove its gpu_plugin line."}}) {
    EXPECT_EQ(GpuPluginFailedMessage("nosuch", c.source, "/q/quillfang.toml", {"xenos", "other"},
                                     "/q/logs/quillfang.log"),
              std::string("Failed to load GPU plugin 'nosuch'. See log for details.\n\nThe GPU "
                          "plugins this program has: xenos (the default), other.\n'nosuch' was "
                          "given ") +
                  c.where + "\n\nThe log: /q/logs/quillfang.log");
  }
  // Without a log file there is no log line to point at.
  EXPECT_TRUE(GpuPluginFailedMessage("x", cvar::Source::kCommandLine, {}, {"xenos"}, {})
                  .ends_with("leave --gpu_plugin out."));
}

TEST(StartupMessages, TheArgumentsIgnoredFollowTheMessage) {
  EXPECT_EQ(WithIgnoredCommandLine("No game found.", {}), "No game found.");
  EXPECT_EQ(WithIgnoredCommandLine("No game found.",
                                   {"--game_data_root: needs a value (--game_data_root=...)",
                                    "/games/qf: not an option (options are --name=value)"}),
            "No game found.\n\nIgnored on the command line:\n    --game_data_root: needs a value "
            "(--game_data_root=...)\n    /games/qf: not an option (options are --name=value)");
}

TEST(QuillfangHooks, GameDataFolderPrefersAssetsThenTheProgramFolder) {
  struct Case {
    bool in_assets, beside_program;
    const char* expected;
  };
  for (const Case& c : {Case{true, true, "assets"}, Case{false, true, ""},
                        Case{true, false, "assets"}, Case{false, false, "assets"}}) {
    TempDir dir;
    std::filesystem::create_directories(dir / "assets");
    if (c.in_assets) dir.Write("assets/default.xex", "x");
    if (c.beside_program) dir.Write("default.xex", "x");
    std::filesystem::path expected = *c.expected ? dir / c.expected : dir.path();
    EXPECT_EQ(qf::FindGameDataRoot(dir.path()), expected) << c.in_assets << c.beside_program;
  }
  // Any kind of entry counts, a folder named default.xex too.
  TempDir dir;
  std::filesystem::create_directories(dir / "default.xex");
  EXPECT_EQ(qf::FindGameDataRoot(dir.path()), dir.path());
  // Any letter case counts.
  TempDir upper;
  upper.Write("assets/DEFAULT.XEX", "x");
  EXPECT_EQ(qf::FindGameDataRoot(upper.path()), upper / "assets");
}

TEST(QuillfangHooks, DefaultGpuPluginIsXenosUnlessNamedOrRefused) {
  struct Case {
    const char* named;
    const char* no_gpu;  // QF_NO_GPU, null: unset
    const char* expected;
  };
  for (const Case& c : {Case{"", nullptr, "xenos"}, Case{"", "", ""}, Case{"", "1", ""},
                        Case{"other", nullptr, "other"}, Case{"other", "1", "other"}}) {
    if (c.no_gpu) {
      setenv("QF_NO_GPU", c.no_gpu, 1);
    } else {
      unsetenv("QF_NO_GPU");
    }
    RuntimeConfig config;
    config.gpu_plugin = c.named;
    qf::ChooseDefaultGpuPlugin(config);
    EXPECT_EQ(config.gpu_plugin, c.expected) << c.named << "/" << (c.no_gpu ? c.no_gpu : "unset");
  }
  unsetenv("QF_NO_GPU");
}

}  // namespace
}  // namespace rex
