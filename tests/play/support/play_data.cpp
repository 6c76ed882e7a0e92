#include "tests/play/support/play_data.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound_globals.h"
#include "core/sprites/sprite_object.h"
#include "core/text/font_table.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/runtime.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/stage/stage.h"
#include "tests/core/support/lz_encoder.h"
#include "tests/core/support/resource_pack_fixture.h"
#include "tests/core/support/sound_data_writer.h"
#include "tests/core/support/xpr2_writer.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

constexpr uint32_t kMainPackBlocks = 160;
constexpr uint32_t kLanguagePackBlocks = 8;
constexpr uint32_t kStageMessageBlock = 1;
constexpr uint32_t kArenaFileBlocks = 8;
constexpr uint32_t kFontGlyphCodes = 128;

// Resource types of the font bundle: a texture and the glyph data.
constexpr uint32_t kTextureResource = 0x54583244;
constexpr uint32_t kGlyphResource = 0x55534552;

Bytes Zeros(uint32_t n) {
  return Bytes(n, 0);
}

// The glyph data of the font: every code drawn with glyph 0, a cell of 16 x 24.
Bytes GlyphData() {
  Bytes b;
  auto word = [&](uint32_t w) {
    for (int s = 24; s >= 0; s -= 8) b.push_back(uint8_t(w >> s));
  };
  auto half = [&](uint16_t h) { b.push_back(uint8_t(h >> 8)), b.push_back(uint8_t(h)); };
  auto real = [&](float f) {
    uint32_t w;
    std::memcpy(&w, &f, 4);
    word(w);
  };
  word(kGlyphDataVersion);
  real(24.0f);  // cell height
  real(20.0f);  // baseline
  real(0.0f);
  real(30.0f);  // line spacing
  half(kFontGlyphCodes - 1);
  for (uint32_t c = 0; c < kFontGlyphCodes; ++c) half(0);
  word(1);
  const uint16_t glyph[8] = {0, 0, 16, 24, 0, 12, 0, 0xF000};
  for (uint16_t h : glyph) half(h);
  return b;
}

// The message texts of the stages: block 1 of the language pack, where every stage type's entry
// of the image's stage index table (0 on the play image) sends the message window, as does the
// presentation of selector 0. Message k (0 to kBankMessages - 1) reads "message k" on one line,
// typed a character a frame (the first expression's unit with speed 2); the bank is the window's
// format: a u32 offset from the block's start for each id, then the texts in 16-bit big-endian
// units, each ended by 0xFFFF.
constexpr uint32_t kBankMessages = 64;
constexpr uint16_t kTypedACharacterAFrame = 0xF002;
constexpr uint16_t kMessageEnd = 0xFFFF;

Bytes MessageBank() {
  Bytes b(4 * kBankMessages, 0);
  auto unit = [&](uint16_t u) { b.push_back(uint8_t(u >> 8)), b.push_back(uint8_t(u)); };
  for (uint32_t id = 0; id < kBankMessages; ++id) {
    const uint32_t at = uint32_t(b.size());
    for (int s = 0; s < 4; ++s) b[4 * id + s] = uint8_t(at >> (24 - 8 * s));
    unit(kTypedACharacterAFrame);
    for (char c : "message " + std::to_string(id)) unit(uint8_t(c));
    unit(kMessageEnd);
  }
  return b;
}

// A fighter file: the kind's sprite pack (the pack's layout of cells, animations, frames and
// palette pages). One 8 x 8 cell in colour 1; every animation of the base and the alternate set
// empty, so that an action's animation ends as soon as it starts; palette pages 0 to 18 (the
// pages the kinds' spawn values and their options select), colour 1 opaque white.
constexpr uint32_t kFighterAnimations = 512;
constexpr uint32_t kFighterPalettePages = 19;
constexpr uint16_t kCellSide = 8;

Bytes FighterFile() {
  constexpr uint32_t kCells = 24;
  constexpr uint32_t kAnimations = kCells + sizeof(SpritePack::Cell);
  constexpr uint32_t kFrames = kAnimations + sizeof(SpritePack::Animation) * kFighterAnimations;
  constexpr uint32_t kImage = kFrames + sizeof(SpritePack::Frame);
  constexpr uint32_t kPalettes = SpritePack::kPageBytes;
  static_assert(kImage + kCellSide * kCellSide <= kPalettes);
  Bytes b(
      kPalettes + SpritePack::kPageBytes * (kFighterPalettePages - 1) + SpritePack::kPaletteBytes,
      0);
  auto half = [&](uint32_t at, uint16_t h) { b[at] = uint8_t(h >> 8), b[at + 1] = uint8_t(h); };
  auto word = [&](uint32_t at, uint32_t w) {
    half(at, uint16_t(w >> 16)), half(at + 2, uint16_t(w));
  };
  word(8, kCells);
  word(12, kAnimations);
  word(16, kFrames);
  word(20, kPalettes);
  half(kCells, kCellSide);
  half(kCells + 2, kCellSide);
  half(kCells + 4, kCellSide / 2);  // origin: the middle of the bottom edge
  half(kCells + 6, kCellSide);
  word(kCells + 8, kImage);
  half(kFrames + 2, SpritePack::kHoldDuration);  // the one frame: cell 0, held
  std::fill_n(b.begin() + kImage, kCellSide * kCellSide, uint8_t(1));
  for (uint32_t page = 0; page < kFighterPalettePages; ++page) {
    word(kPalettes + SpritePack::kPageBytes * page + 4, 0xFFFFFFFF);
  }
  return b;
}

}  // namespace

void WritePlayData(rex::Guest g, ImageBuilder& image, xapi::ScriptedFiles& files,
                   const PlayDataOptions& options) {
  rex::GuestHeap& heap = rex::Runtime::current()->heap();
  auto text = [&](const std::string& s) {
    const rex::GuestAddr a = heap.Alloc(uint32_t(s.size() + 1));
    image.String(a, s);
    return a;
  };
  auto add = [&](const std::string& path, Bytes bytes) {
    if (!options.missing.contains(path)) files.AddFile(path, std::move(bytes));
  };

  // The font: the bundle names its texture and glyph data, the five fonts all take the pair.
  image.U32(addr::kFontFileTable, text(PlayFiles::kFont));
  for (uint32_t i = 0; i < kFontCount; ++i) {
    image.U32(addr::kFontFileTable + 4 + 8 * i, text("FontTex"));
    image.U32(addr::kFontFileTable + 8 + 8 * i, text("FontGlyphs"));
  }
  add(PlayFiles::kFont,
      LzEncoder::Blob(BuildXpr2Image({{kTextureResource, "FontTex", Xpr2TextureHeader(0, 0)},
                                      {kGlyphResource, "FontGlyphs", GlyphData()}},
                                     64)
                          .bytes));

  // The language packs: every language's name, the play runs' language's file.
  for (uint32_t i = 0; i < kLanguagePackNames.size(); ++i) {
    image.String(kLanguagePackNames[i], "lang" + std::to_string(i) + ".pak");
  }
  add(PlayFiles::kLanguagePack, MakePack(kLanguagePackBlocks, [](uint32_t n) {
        return n == kStageMessageBlock ? MessageBank() : Zeros(64);
      }));

  // The main pack, packed as one blob.
  image.U32(kMainPackNameWord, text(PlayFiles::kMainPack));
  add(PlayFiles::kMainPack,
      LzEncoder::Blob(MakePack(kMainPackBlocks, [](uint32_t) { return Zeros(64); })));

  // The member packs: fighter files of the built kinds first, then small others.
  image.U32(kMemberPackNameWord, text(PlayFiles::kMemberPack));
  image.U32(kMemberPackMode1NameWord, text(PlayFiles::kMemberPackMode1));
  image.String(kMemberPrefix, "abcdef");
  image.String(kMemberPrefixMode1, "ABCDEFGHI");
  image.String(kResourcePathSuffix, ".bin");
  // One fighter file for every name the image's kind records give, in kind order; the pack's
  // other members are small others.
  std::vector<std::string> fighter_files;
  for (uint32_t kind = 0; kind < kFighterKinds; ++kind) {
    const rex::GuestAddr rec = g.u32(kFighterKindRecordTable + 4 * kind);
    if (!rec || !g.ref<FighterKindRecord>(rec).name) continue;
    const std::string file =
        PlayFiles::FighterMember(ReadGuestString(g.base, g.ref<FighterKindRecord>(rec).name));
    if (std::find(fighter_files.begin(), fighter_files.end(), file) == fighter_files.end()) {
      fighter_files.push_back(file);
    }
  }
  for (uint32_t m = 0; m < kPackMembers; ++m) {
    image.U32(kMemberNames + 4 * m,
              text(m < fighter_files.size() ? fighter_files[m] : "other" + std::to_string(m)));
  }
  const size_t fighter_members = fighter_files.size();
  auto members = [fighter_members](uint32_t m) {
    // Every kind's file is alike: packed once.
    static const Bytes kPackedFighterFile = LzEncoder::Blob(FighterFile());
    return m <= fighter_members ? kPackedFighterFile : LzEncoder::Blob(Zeros(16));
  };
  add(PlayFiles::kMemberPack, MakePack(kPackMembers, members));
  add(PlayFiles::kMemberPackMode1, MakePack(kPackMembers, members));

  // The sound configuration (image data) and its data file: the engine's settings in record 0, no
  // wave banks and no sound banks.
  image.Words(kSoundConfig,
              {text(PlayFiles::kSoundFolder), text(PlayFiles::kSoundData), 0, 0, 0, 0, 0});
  add(PlayFiles::kSoundDataPath, SoundDataFile(1));

  // The arena file of arena 0, in the folder of the display modes other than 1.
  image.String(kStageFilePrefixMode1, "arhd/");
  image.String(kStageFilePrefix, "ar/");
  image.String(kStageFileExtension, ".arn");
  g.ref<ArenaRecord>(kArenaRecords).fileName = text("arena0");
  add(PlayFiles::kArenaFile, MakePack(kArenaFileBlocks, [](uint32_t) { return Zeros(256); }));
}

}  // namespace qf::test
