// Fuzz target of the save-data panel's read of the save file: a file of any length and contents is
// written into a real saved-game folder, read by the real content flows and judged by the panel in
// load or check-and-write mode, each question the panel or the flows ask answered by the input.
// The buffer the file is read into (the panel's own) may hold a sound save beforehand (as after an
// earlier read), so that what the file does not fill is not taken for the save's: a file of any
// other length than a save's is never loaded nor offered for overwriting, and a file not taken
// leaves the game's save image as it was.
//
// Input: a mode byte (bit 0: load mode; bit 1: the buffer holds a sound save first; bit 2: the file
// starts from a sound save), for a file from a sound save its length (a 32-bit word, up to twice a
// save's) and where the input's bytes go into it (16 bits), then the answers (one byte each, for
// the questions in order), a count byte of them first, then the file's bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "tests/ui/support/save_panel_fixture.h"

namespace {

using qf::GuestAddr;
using qf::SaveDataPanel;
using qf::fuzz::FuzzInput;

class SavePanelFuzz : public qf::fuzz::FixtureTarget<qf::test::SaveDataPanelTest> {
 public:
  void Run(FuzzInput& in) {
    const uint8_t mode = in.U8();
    const bool load_mode = mode & 1;
    // The buffer read into, which may hold first the sound save a file from one is of.
    const GuestAddr buffer = rex::AddrOf(panel, &SaveDataPanel::probe);
    const std::string sound = SoundSave(mode & 2 ? buffer : 0);
    const GuestAddr image = qf::GetSaveImage(g());
    auto image_bytes = [&] {
      return std::string(reinterpret_cast<const char*>(g().host(image)), sizeof(qf::SaveImage));
    };
    const std::string image_before = image_bytes();
    std::string file;
    uint32_t patch_at = 0;
    if (mode & 4) {
      file = sound;
      file.resize(in.U32() % (2 * file.size() + 1), '\0');
      patch_at = in.U16();
    }
    std::vector<uint8_t> answers(in.U8() % 16);
    for (uint8_t& a : answers) a = in.U8();
    const auto rest = in.Rest();
    if (mode & 4) {
      for (size_t i = 0; i < rest.size() && patch_at + i < file.size(); ++i) {
        file[patch_at + i] = char(rest[i]);
      }
    } else {
      file.assign(rest.begin(), rest.end());
    }

    UseStorageFlows();
    PutSaveFile(file);
    Open(load_mode ? 1 : 0);
    size_t next_answer = 0;
    int16_t after_read = -1;
    for (int frame = 0; frame < 80 && State() != S::kFinish; ++frame) {
      const int16_t before = State();
      const bool chosen_before = qf::GetStorageDeviceChosenFlag(g()) != 0;
      StorageFrame();
      if (before == S::kRead && State() != S::kRead && after_read < 0) {
        after_read = State();
        // Only a file of a save's length is taken for one.
        const bool taken = after_read == S::kOverwriteQuestion ||
                           (load_mode && after_read == S::kFinish && chosen_before &&
                            qf::GetStorageDeviceChosenFlag(g()));
        if (taken && file.size() != sizeof(qf::SaveImage)) std::abort();
        if (!taken && image_bytes() != image_before) std::abort();
      }
      if (host.answer) {
        const uint8_t a = next_answer < answers.size() ? answers[next_answer++] : 1;
        Answer(a % 3 == 2 ? qf::xam::kNoButton : a % 3);
      }
    }
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(SavePanelFuzz)
