// Start-up helpers: looking at paths without throwing, the module's host path, the monitor text,
// the game data folder search and the default GPU plugin.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>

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
