// The play data: the game's data files for the play runs, written by code in the game's own
// formats (the packs' directories and packed members, the resource bundle of the font, the glyph
// data), with the image words that name them. Small, and the same on every run.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "platform/xapi/scripted_files.h"
#include "rex/ppc/guest.h"
#include "tests/support/guest_fixture.h"

namespace qf::test {

struct PlayDataOptions {
  // Files left out on purpose (their path as the game opens it).
  std::set<std::string> missing;
};

// The files' paths, as the game opens them.
struct PlayFiles {
  static constexpr const char* kFont = "font.xpr";
  static constexpr const char* kMainPack = "main.pak";
  static constexpr const char* kMemberPack = "members.pak";
  static constexpr const char* kMemberPackMode1 = "members1.pak";
  static constexpr const char* kLanguagePack = "lang1.pak";
  static constexpr const char* kArenaFile = "ar/arena0.arn";
  static constexpr const char* kSoundFolder = "snd\\";
  static constexpr const char* kSoundData = "sound.dat";
  static constexpr const char* kSoundDataPath = "snd/sound.dat";
  static constexpr const char* kViewerArchive = "extra/viewer.pak";
  static constexpr const char* kGpuPrograms = "gpu.bin";
  // The name of the kind record first planted for `kind` (the play image's), and the member that
  // holds its fighter file.
  static std::string FighterKindName(uint8_t kind) { return "k" + std::to_string(kind); }
  static std::string FighterMember(const std::string& kind_name) { return kind_name + ".bin"; }
};

// Writes the files into `files` and the image words that name them (the names in guest heap
// blocks).
void WritePlayData(rex::Guest g, ImageBuilder& image, xapi::ScriptedFiles& files,
                   const PlayDataOptions& options);

}  // namespace qf::test
