// Fuzz target of the saved-game folder's contents, as a player's machine may leave them: packages
// with any record and files, files and links where packages or saved files go, folders inside
// packages and temporaries of killed saves. The platform then serves the game's flows over it:
// every package listed (in batches of a size the input picks) is opened and its files read, the
// save is written (package replaced, file written, package closed) and loaded again, and each
// listed package is deleted. Nothing outside the content folder may change: links lead to a
// folder beside it whose files are compared before and after.
//
// Input: up to 12 entries, each a kind byte and a name run, with a content run for the kinds that
// hold bytes; then the enumeration's batch size (1 + n % 100).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "tests/platform/xam/xcontent_fixture.h"

namespace {

using qf::fuzz::FuzzInput;
namespace fs = std::filesystem;

// Every file below `root` with its contents.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(root, ec);
       it != fs::recursive_directory_iterator(); it.increment(ec)) {
    if (it->symlink_status(ec).type() == fs::file_type::regular) {
      files[it->path().string()] = qf::test::TempDir::Read(it->path());
    }
  }
  return files;
}

class FolderFuzz : public qf::fuzz::FixtureTarget<qf::test::XContentTest> {
 public:
  void Run(FuzzInput& in) {
    const fs::path content = dir_ / "content", outside = dir_ / "outside";
    fs::create_directories(content);
    dir_.Write("outside/kept/QFSAVE", "outside the content folder");
    dir_.Write("outside/file", "a file outside");
    for (int n = 0; n < 12 && !in.empty(); ++n) Make(in, content, outside);
    const auto before = Snapshot(outside);
    const uint32_t batch = 1 + in.U8() % 100;

    for (const std::string& name : List(batch)) {
      if (Create(Content(name), qf::xam::kContentOpenExisting) == 0) {
        ReadAll(content / name);
        Close();
      }
    }
    if (Create(Content("QFSAVE", u"Quillfang"), qf::xam::kContentCreateAlways) == 0) {
      const uint32_t h = OpenFile("save:\\QFSAVE", true);
      if (h != qf::xapi::kInvalidHandleValue) {
        Write(h, "the save");
        qf::xapi::CloseHandle(g(), h);
      }
      if (Close() == 0 && Create(Content("QFSAVE"), qf::xam::kContentOpenExisting) == 0) {
        ReadAll(content / "QFSAVE");
        Close();
      }
    }
    for (const std::string& name : List(batch)) {
      EXPECT_EQ(qf::xam::XamContentDelete(g(), 0, Content(name), ov_), rex::kErrorIoPending);
      Wait();
    }
    if (Snapshot(outside) != before) std::abort();
  }

 private:
  // One entry of the folder.
  void Make(FuzzInput& in, const fs::path& content, const fs::path& outside) {
    const uint8_t kind = in.U8() % 8;
    std::string name = in.Text(48);
    for (char& c : name) {
      if (c == '/' || c == '\0') c = '_';
    }
    if (name.empty() || name == "." || name == "..") name = "QFSAVE";
    const fs::path place = content / name;
    std::error_code ec;
    switch (kind) {
      case 0:  // a package with the record given
        fs::create_directories(place, ec);
        Put(place / ".package", in.Run(300));
        break;
      case 1:  // a package with a sound record of the saved-game type and a file
        fs::create_directories(place, ec);
        Put(place / ".package", Record());
        Put(place / "QFSAVE", in.Run(200));
        break;
      case 2:  // a file given inside the package (or in the folder when there is none)
        fs::create_directories(place, ec);
        Put(place / ("F" + std::to_string(in.U8() % 4)), in.Run(200));
        break;
      case 3:  // a file where a package goes
        Put(place, in.Run(64));
        break;
      case 4:  // a link where a package goes, to a folder outside
        fs::create_directory_symlink(outside / "kept", place, ec);
        break;
      case 5:  // a link where a saved file goes, to a file outside
        fs::create_directories(place, ec);
        fs::create_symlink(outside / "file", place / "QFSAVE", ec);
        break;
      case 6:  // a folder where a saved file goes
        fs::create_directories(place / "QFSAVE" / "inner", ec);
        break;
      default:  // a temporary of a killed save (a process number past the highest), or another's
        fs::create_directories(place, ec);
        Put(place / ("QFSAVE.tmp." + std::to_string(in.Flag() ? 1 << 30 : 1) + "." +
                     std::to_string(in.U8())),
            in.Run(32));
        break;
    }
  }
  static std::vector<uint8_t> Record() {
    std::vector<uint8_t> r = {'Q', 'F', 'C', 'P', 0, 0, 0, 1};
    r.resize(8 + 256);
    return r;
  }
  static void Put(const fs::path& p, std::span<const uint8_t> bytes) {
    std::error_code ec;
    if (fs::exists(fs::symlink_status(p, ec))) return;
    std::ofstream(p, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static void Put(const fs::path& p, const std::vector<uint8_t>& bytes) {
    Put(p, std::span<const uint8_t>(bytes));
  }
  // Every file of the open package, read whole through the device.
  void ReadAll(const fs::path& package) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(package, ec)) {
      const std::string name = e.path().filename().string();
      const uint32_t h = OpenFile("save:\\" + name, false);
      if (h == qf::xapi::kInvalidHandleValue) continue;
      const uint32_t size = qf::xapi::GetFileSize(g(), h, 0);
      if (size != 0xFFFFFFFFu && size <= 4096) {
        const uint32_t buffer = Alloc(size + 1);
        qf::xapi::ReadFile(g(), h, buffer, size, 0, 0);
      }
      qf::xapi::CloseHandle(g(), h);
    }
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(FolderFuzz)
