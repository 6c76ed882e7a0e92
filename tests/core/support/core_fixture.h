// The fixture of the core services tests: a fresh guest with the core folder's function-table
// entries registered and the image texts and tables they read planted; game files come from a
// scripted double. Every handle, read and thread of the test ends before its guest memory does.
#pragma once

#include <memory>
#include <string>

#include "platform/xapi/scripted_files.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

// Game files held by a scripted double while it lives, for any fixture: the device prefix and the
// path separator the image names files with are planted, and every handle, read and thread ends
// with it.
class GameFiles {
 public:
  // `prefix_text`: where the prefix text goes (image data by default; a fixture whose image uses
  // that word passes a block of its own).
  explicit GameFiles(ImageBuilder& image, rex::GuestAddr prefix_text = 0x82910A00);
  ~GameFiles();
  xapi::ScriptedFiles& files() { return *files_; }

  // The device prefix the image names game files with.
  static constexpr const char* kDevicePrefix = "game:";

 private:
  std::shared_ptr<xapi::ScriptedFiles> files_ = std::make_shared<xapi::ScriptedFiles>();
};

class CoreTest : public GuestTest {
 protected:
  CoreTest();
  ~CoreTest() override;

  // A zero-terminated guest copy of `text`.
  rex::GuestAddr Text(const std::string& text);
  xapi::ScriptedFiles& files() { return game_files_.files(); }

  static constexpr const char* kDevicePrefix = GameFiles::kDevicePrefix;
  // Where tests plant the image table of a random generator (slot 0 draws).
  static constexpr rex::GuestAddr kRandomGeneratorTable = 0x82009100;

 private:
  // The prefix text goes where no global of the image lies.
  GameFiles game_files_{image(), Alloc(16)};
};

}  // namespace qf::test
