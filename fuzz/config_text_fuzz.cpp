// Fuzz target of the configuration text: the input is quillfang.toml as a player may leave it. It
// is read as the program reads it at start-up (the settings, then the log levels of its
// [log_levels] table), and rewritten as the F1 menu's Save rewrites it, through the file: the
// rewrite keeps every line it does not set, so a second rewrite with the same settings changes
// nothing, and what it wrote is read again.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "rex/cvar.h"
#include "rex/logging.h"
#include "src/app/config_writer.h"
#include "tests/support/log_capture.h"
#include "tests/support/temp_dir.h"

namespace {

const std::vector<qf::ConfigChange> kChanges = {{"fullscreen", "true"}, {"monitor", "3"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const qf::test::TempDir dir;
  qf::test::LogCapture logs;
  const std::string text(reinterpret_cast<const char*>(data), size);
  const auto path = dir.Write("quillfang.toml", text);
  rex::cvar::ResetForTesting();
  rex::cvar::LoadConfig(path);
  rex::ParseCategoryLevelsFromConfig(path);

  const std::string once = qf::RewriteConfigText(text, kChanges);
  if (qf::RewriteConfigText(once, kChanges) != once) std::abort();
  if (qf::WriteConfiguration(kChanges, path).ok) {
    if (qf::test::TempDir::Read(path) != once) std::abort();
    rex::cvar::ResetForTesting();
    rex::cvar::LoadConfig(path);
  }
  rex::cvar::ResetForTesting();
  return 0;
}
