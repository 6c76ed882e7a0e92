// Fuzz target of the executable image loader: the input is the game folder's default.xex, loaded
// by the runtime as the program loads it (the file read, its headers parsed, the image range
// checked, the image laid into guest memory). Any file is refused with a reason or loaded, and a
// loaded image lies inside the range the translated code was built for.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "rex/ppc/image.h"
#include "rex/runtime.h"
#include "rex/xstatus.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

// One game folder for the whole run; each input is a new file in it and a fresh runtime.
const qf::test::TempDir& Folder() {
  static const qf::test::TempDir dir;
  std::filesystem::create_directories(dir.path() / "game");
  return dir;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const qf::test::TempDir& dir = Folder();
  dir.Write("game/default.xex", std::string_view(reinterpret_cast<const char*>(data), size));
  qf::test::LogCapture logs;
  rex::Runtime runtime(dir.path() / "game", {}, {}, {}, {});
  const uint32_t status = runtime.LoadXexImage("game:\\default.xex");
  if (status == rex::kStatusSuccess) {
    const rex::xex::XexModule* m = runtime.executable_module();
    if (!m || m->image_base < rex::kImageBase ||
        uint64_t(m->image_base) + m->image_size > rex::kIndirectTableBase) {
      std::abort();
    }
  } else if (!logs.Contains("Cannot load game:\\default.xex: ")) {
    std::abort();  // a refusal always says why
  }
  return 0;
}
