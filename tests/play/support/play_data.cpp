#include "tests/play/support/play_data.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

#include "core/drawing/graphics_area.h"
#include "core/packs/resource_pack.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "core/sound/sound_globals.h"
#include "core/sprites/sprite_object.h"
#include "core/text/font_table.h"
#include "platform/d3d/d3d_device.h"
#include "platform/d3d/graphics_support.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/extras/scene13.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "stages/types_00_06/stage_type_00.h"
#include "stages/types_00_06/stage_type_01.h"
#include "stages/types_00_06/stage_type_04.h"
#include "stages/types_07_13/stage_type_07.h"
#include "stages/types_07_13/stage_type_08.h"
#include "stages/types_07_13/stage_type_10.h"
#include "stages/types_14_20/stage_type_14.h"
#include "stages/types_14_20/stage_type_15.h"
#include "stages/types_14_20/stage_type_16.h"
#include "stages/types_14_20/stage_type_17.h"
#include "stages/types_21_33/stage_type_22.h"
#include "stages/types_21_33/stage_type_27.h"
#include "stages/types_21_33/stage_type_29.h"
#include "stages/types_21_33/stage_type_30.h"
#include "stages/types_21_33/stage_type_31.h"
#include "stages/types_21_33/stage_type_32.h"
#include "stages/types_21_33/stage_type_33.h"
#include "stages/types_34_50/stage_type_35.h"
#include "stages/types_34_50/stage_type_38.h"
#include "stages/types_34_50/stage_type_39.h"
#include "stages/types_34_50/stage_type_41.h"
#include "stages/types_34_50/stage_type_42_44.h"
#include "stages/types_34_50/stage_type_47.h"
#include "stages/types_34_50/stage_type_49.h"
#include "stages/types_51_65/stage_type_51.h"
#include "stages/types_51_65/stage_type_53.h"
#include "stages/types_51_65/stage_type_55.h"
#include "stages/types_51_65/stage_type_57.h"
#include "stages/types_51_65/stage_type_59.h"
#include "stages/types_51_65/stage_type_61.h"
#include "tests/core/support/lz_encoder.h"
#include "tests/core/support/resource_pack_fixture.h"
#include "tests/core/support/sound_data_writer.h"
#include "tests/core/support/xpr2_writer.h"
#include "tests/play/support/play_animations.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

constexpr uint32_t kMainPackBlocks = 160;
constexpr uint32_t kLanguagePackBlocks = 8;
constexpr uint32_t kStageMessageBlock = 1;
constexpr uint32_t kArenaFileBlocks = 8;
// The arena survival plays in (the scene switch sets it for game mode 3).
constexpr uint32_t kSurvivalArena = 8;
constexpr uint16_t kArenaDepthLimit = 150;
constexpr int16_t kArenaScaleLow = -256, kArenaScaleHigh = 1024;
constexpr uint32_t kFontGlyphCodes = 128;
constexpr uint32_t kViewerKinds = 45;
constexpr uint32_t kViewerSpriteBytes = 64;

// Resource types of the font bundle: a texture and the glyph data.
constexpr uint32_t kTextureResource = 0x54583244;
constexpr uint32_t kGlyphResource = 0x55534552;

Bytes Zeros(uint32_t n) {
  return Bytes(n, 0);
}

// The GPU program file: a directory of 32-byte entries after a 32-byte header (entry e at
// 32 (e + 1), its first word the program's offset), then the programs, 32 bytes each. The render
// presets' program numbers (image data) name a program of their own each: the vertex-shader
// presets programs 0 to 5, the pixel-shader presets 6 to 33. A program holds its number and
// nothing a device runs: the stand-in device draws nothing, and a draw's shader is known by it.
constexpr uint32_t kProgramBytes = 32;
constexpr uint32_t kPrograms = gfx::kPresetCountC + gfx::kPresetCountB;
Bytes GpuProgramFile() {
  const uint32_t first = kProgramBytes * (kPrograms + 1);
  Bytes b(first + kProgramBytes * kPrograms, 0);
  const auto put = [&b](uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.at(at + uint32_t(i)) = uint8_t(v >> (24 - 8 * i));
  };
  for (uint32_t e = 0; e < kPrograms; ++e) {
    put(32 * (e + 1), first + kProgramBytes * e);
    put(first + kProgramBytes * e, 0x102A1100);
    put(first + kProgramBytes * e + 4, e);
  }
  return b;
}

// The texture of font `i`, its texels after those of the fonts before it (`texels`, moved past
// its own): one channel, 256 texels wide (the glyphs' cells, 16 a row) and as high as the cells'
// eight rows (192) and another 16 rows for each font before it, so that each of the five has a
// size of its own, and a text drawn with another font draws with another texture.
constexpr uint32_t kFontTextureWidth = 256, kFontTextureHeight = 192, kFontTextureStep = 16;
Bytes FontTexture(uint32_t i, uint32_t& texels) {
  const uint32_t height = kFontTextureHeight + kFontTextureStep * i;
  Bytes h =
      Xpr2TextureHeader(texels, 0, d3d::kFormatL8, kFontTextureWidth, height, kFontTextureWidth);
  texels += d3d::TextureLevelSize(d3d::kFormatL8, kFontTextureWidth, height);
  return h;
}

// The glyph data of the font: code c drawn with glyph c, a cell of 16 x 24 of its own in the
// font's texture (16 a row), 12 wide. So every glyph sits where another would, and a text drawn
// in place of another of its length shows in the texture coordinates of its quads.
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
  for (uint32_t c = 0; c < kFontGlyphCodes; ++c) half(uint16_t(c));
  word(kFontGlyphCodes);
  for (uint32_t c = 0; c < kFontGlyphCodes; ++c) {
    const uint16_t left = uint16_t(16 * (c % 16)), top = uint16_t(24 * (c / 16));
    const uint16_t glyph[8] = {left, top,   uint16_t(left + 16), uint16_t(top + 24), 0, 12,
                               0,    0xF000};
    for (uint16_t h : glyph) half(h);
  }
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

// The texts of the menus, panels, dialogs and scenes: image data, the bank table's string tables,
// the id maps and the strings. Every bank (0 to 9) holds one string table, the same in every
// language slot. Its first kDirectTexts strings are those the direct getters and the code that
// reads a bank by index reach: index i of bank b reads "b<b>.<i>". Then, for each getter's id
// map, kMapTexts strings of its own: id k of map n reads "b<b>m<n>.<k>". So every text the game
// looks up says where it was looked up, and a lookup through another map, bank or id shows. A
// map record counts as many entries as would fit between it and the bank's next record (as if
// each map lay behind its record), or kUnplacedMapEntries for the last record of a bank and one
// with no room: the lists that walk a map's count draw that many lines. Every map holds kMapTexts
// entries whatever it counts, so an id a caller passes beyond the count still reads its own text.
constexpr uint32_t kTextBanks = 10;
constexpr uint32_t kDirectTexts = 512;
constexpr uint32_t kMapTexts = 128;
constexpr int32_t kUnplacedMapEntries = 8;
// A map entry is a signed 16-bit string index: a bank's texts fit below 0x8000.
constexpr bool BankTextsFit() {
  for (uint32_t bank = 0; bank < kTextBanks; ++bank) {
    uint32_t maps = 0;
    for (const TextGetter& t : text_getters::kTextGetters) maps += t.bank == bank && t.map >= 0;
    if (kDirectTexts + kMapTexts * maps > 0x8000) return false;
  }
  return true;
}
static_assert(BankTextsFit());

int32_t MapEntries(const TextGetter& getter) {
  GuestAddr next = 0;
  for (const TextGetter& t : text_getters::kTextGetters) {
    if (t.bank == getter.bank && t.record > getter.record && (!next || t.record < next)) {
      next = t.record;
    }
  }
  const int32_t room = next ? int32_t(next - getter.record - sizeof(TextMapRecord)) / 2 : 0;
  return room > 0 ? room : kUnplacedMapEntries;
}

void WriteTextBanks(rex::Guest g, ImageBuilder& image, rex::GuestHeap& heap) {
  for (uint32_t bank = 0; bank < kTextBanks; ++bank) {
    std::vector<std::u16string> texts;
    const auto put = [&texts](const std::string& s) {
      texts.emplace_back(s.begin(), s.end());
      return uint16_t(texts.size() - 1);
    };
    for (uint32_t i = 0; i < kDirectTexts; ++i) {
      put("b" + std::to_string(bank) + "." + std::to_string(i));
    }
    for (const TextGetter& t : text_getters::kTextGetters) {
      if (t.bank != bank || t.map < 0) continue;
      const GuestAddr map = heap.Alloc(2 * kMapTexts);
      for (uint32_t k = 0; k < kMapTexts; ++k) {
        image.U16(map + 2 * k, put("b" + std::to_string(bank) + "m" + std::to_string(t.map) + "." +
                                   std::to_string(k)));
      }
      auto& record = g.ref<TextMapRecord>(t.record);
      record.map = map;
      record.count = MapEntries(t);
    }
    uint32_t units = 0;
    for (const std::u16string& text : texts) units += uint32_t(text.size()) + 1;
    const GuestAddr table = heap.Alloc(4 * uint32_t(texts.size()));
    GuestAddr at = heap.Alloc(2 * units);
    for (uint32_t i = 0; i < texts.size(); ++i) {
      image.WideString(at, texts[i]);
      image.U32(table + 4 * i, at);
      at += 2 * uint32_t(texts[i].size()) + 2;
    }
    for (uint32_t slot = 0; slot < kTextLanguageSlots; ++slot) {
      image.U32(kTextBankTable + kTextBankSize * bank + 4 * slot, table);
    }
  }
}

// The area lists (also the wave tables) of the stages the area task plays: image data, the list of
// 16-byte areas that the stage's getter answers and the word its count getter reads. Each type
// gets as many areas as its clear check counts (type 59: those past which it marks more; the
// image leaves room for just that many before the next table where it is known), or four where
// its class reads no area index. The areas are
// stretches of the stage one after another, 1024.0 wide unless the row says otherwise: the back
// limit at the stretch's start, the view held at its end, and no fighter to bring in (the runs seat
// nobody who could fight one).
constexpr int32_t kAreaWidth = Fixed16(1024);
struct PlayAreaList {
  uint8_t type;
  const DataGetterRow& list;
  const DataGetterRow& count;
  int32_t areas;
  int32_t width = kAreaWidth;
};
// clang-format off
constexpr PlayAreaList kPlayAreaLists[] = {
    {7, kStageType07Getters[0], kStageType07Getters[1], StageType07::kFieldClearRecord},
    {8, kStageType08Getters[1], kStageType08Getters[2], StageType08::kFieldClearRecord},
    // Type 10's phase 1 waits for the view's centre at 4096.0 once its second area is open: its
    // two areas reach past it.
    {10, kStageType10Getters[1], kStageType10Getters[2], StageType10::kDefaultTaskDone, Fixed16(2560)},
    // Type 16's second event opens the range 1280.0 further right and walks the party to a
    // place around 2816.0: its one area (the room before the class's next record) reaches to
    // 2048.0, so that the place is inside the range the event opens.
    {16, kStageType16Getters[0], kStageType16Getters[1], 1, 2 * kAreaWidth},
    // Type 17's first event centres the view on 1280.0 and places its kind-20 fighters beyond
    // it: its areas are twice as wide, so that the first holds them.
    {17, kStageType17Getters[1], kStageType17Getters[2], StageType17::kWavesNeeded, 2 * kAreaWidth},
    {22, kStageType22Getters[0], kStageType22Getters[1], StageType22::kAreasNeeded},
    {29, kStageType29Getters[1], kStageType29Getters[2], StageType29::kAreaNeeded},
    {31, kStageType31Getters[2], kStageType31Getters[3], StageType31::kAreaNeeded},
    {32, kStageType32Getters[0], kStageType32Getters[1], kStageType32AreaEnd.wavesNeeded},
    {33, kStageType33Getters[1], kStageType33Getters[2], kStageType33AreaEnd.wavesNeeded},
    {35, kStageType35Getters[1], kStageType35Getters[2], kStageType35Row.areaEnd.wavesNeeded},
    {38, kStageType38Getters[1], kStageType38Getters[2], 4},
    {39, kStageType39Getters[1], kStageType39Getters[2], kStageType39Row.areaEnd.wavesNeeded},
    {41, kStageType41Getters[1], kStageType41Getters[2], 4},
    {42, kStageType42And44Getters[1], kStageType42And44Getters[2], 4},
    {47, kStageType47Getters[1], kStageType47Getters[2], kStageType47Row.areaEnd.wavesNeeded},
    {49, kStageType49Getters[1], kStageType49Getters[2], 4},
    {51, kStageType51Getters[1], kStageType51Getters[2], 4},
    {53, kStageType53Getters[1], kStageType53Getters[2], kStageType53WaveEnd.wavesNeeded},
    {55, kStageType55Getters[1], kStageType55Getters[2], kStageType55WaveEnd.wavesNeeded},
    {57, kStageType57Getters[1], kStageType57Getters[2], kStageType57WaveEnd.wavesNeeded},
    {59, kStageType59Getters[1], kStageType59Getters[2], kStageType59WaveEnd.moreFrom},
    {61, kStageType61Getters[1], kStageType61Getters[2], StageType61::kWavesNeeded},
    // Type 4's phase ends the stage once the view's centre is past 6144.0: its six areas (the
    // room the image leaves before the class's next record) reach past it.
    {4, kStageType04Getters[0], kStageType04Getters[1], 6, Fixed16(1280)},
    // Type 27's exit waits for its default task's record 3 and the view's right edge past
    // 4096.0: its three areas (the room the image leaves before the class's next record) reach
    // past it.
    {27, kStageType27Getters[1], kStageType27Getters[2], StageType27::kExitRecordIndex, Fixed16(1536)},
    // Types 0, 15 and 30 set no scroll limits before their events do (type 15's closing event
    // sets 0 to 28672.0): their areas hold the view on their fighters from the start, as many as
    // the image leaves room for before the class's next record (one for type 0, two for type 15;
    // type 30's list is alone in its section, and one is taken). Type 15's two reach as far as
    // its closing's range, so that its fight keeps the room its events give it.
    {0, kStageType00Getters[1], kStageType00Getters[2], 1},
    {15, kStageType15Getters[1], kStageType15Getters[2], 2, Fixed16(28672 / 2)},
    {30, kStageType30Getters[1], kStageType30Getters[2], 1},
    // Type 1's phase 1 ends the stage once its script has opened its exit record.
    {1, kStageType01Getters[0], kStageType01Getters[1], StageType01::kExitRecord},
};
// clang-format on

// Each row's list getter answers an address and its count getter the word stored at one.
constexpr bool AreaListGettersFit() {
  for (const PlayAreaList& l : kPlayAreaLists) {
    if (l.list.answer != GetterAnswer::kAddress || l.count.answer != GetterAnswer::kWordAt)
      return false;
  }
  return true;
}
static_assert(AreaListGettersFit());

// Stage type 14's area list: its first event is the stage's opening, which the area task waits
// for, and its first phase waits for the task to stand at a wait for an event again once the
// opening is over and the field is clear; so its one area holds two waits for an event (the first
// two getters answer the list and the word holding its count, as types 29, 31 and 61's do; the
// list has room for three areas before the class's next record).
constexpr uint32_t kType14Areas = 1;
constexpr uint32_t kType14Waits = 2;
static_assert(kStageType14Getters[7].value - kStageType14Getters[1].value >=
              3 * sizeof(ScriptRecord));

void WriteAreaLists(ImageBuilder& image, rex::GuestHeap& heap) {
  for (const PlayAreaList& l : kPlayAreaLists) {
    image.U32(l.count.value, uint32_t(l.areas));
    for (int32_t k = 0; k < l.areas; ++k) {
      const GuestAddr area = l.list.value + uint32_t(sizeof(ScriptRecord)) * uint32_t(k);
      image.Words(area, {uint32_t(k * l.width), uint32_t((k + 1) * l.width), 0, 0});
    }
  }
  const GuestAddr waits = heap.Alloc(kType14Waits * sizeof(ScriptItem));
  static_assert(sizeof(ScriptItem) == 7 * 4);
  for (uint32_t k = 0; k < kType14Waits; ++k) {
    image.Words(waits + k * uint32_t(sizeof(ScriptItem)),
                {uint32_t(ScriptItem::kWaitForEvent), 0, 0, 0, 0, 0, 0});
  }
  image.U32(kStageType14Getters[2].value, kType14Areas);
  image.Words(kStageType14Getters[1].value, {0, uint32_t(kAreaWidth), waits, kType14Waits});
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

  // The font: the bundle names a texture of each of the five fonts and their glyph data, which
  // they share.
  image.U32(addr::kFontFileTable, text(PlayFiles::kFont));
  // The textures come first: a texture's header stands on a word boundary of the header block.
  std::vector<Xpr2Resource> font;
  uint32_t texels = 0;
  for (uint32_t i = 0; i < kFontCount; ++i) {
    const std::string name = "FontTex" + std::to_string(i);
    image.U32(addr::kFontFileTable + 4 + 8 * i, text(name));
    image.U32(addr::kFontFileTable + 8 + 8 * i, text("FontGlyphs"));
    font.push_back({kTextureResource, name, FontTexture(i, texels)});
  }
  font.push_back({kGlyphResource, "FontGlyphs", GlyphData()});
  add(PlayFiles::kFont, LzEncoder::Blob(BuildXpr2Image(font, texels).bytes));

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
  // Each file packed once a process: every play writes the same.
  static std::mutex packing;
  static std::map<uint32_t, Bytes> packed_fighter_files;
  auto members = [fighter_members](uint32_t m) {
    if (m > fighter_members) return LzEncoder::Blob(Zeros(16));
    const std::lock_guard<std::mutex> lock(packing);
    auto packed = packed_fighter_files.find(m);
    if (packed == packed_fighter_files.end()) {
      packed = packed_fighter_files.emplace(m, LzEncoder::Blob(FighterFile(m))).first;
    }
    return packed->second;
  };
  add(PlayFiles::kMemberPack, MakePack(kPackMembers, members));
  add(PlayFiles::kMemberPackMode1, MakePack(kPackMembers, members));

  // The GPU program file, and the render presets' program numbers.
  image.String(gfx::kGpuProgramFileName, PlayFiles::kGpuPrograms);
  for (uint32_t i = 0; i < gfx::kPresetCountC; ++i) image.U32(gfx::kPresetEntriesC + 4 * i, i);
  for (uint32_t i = 0; i < gfx::kPresetCountB; ++i) {
    image.U32(gfx::kPresetEntriesB + 4 * i, gfx::kPresetCountC + i);
  }
  add(PlayFiles::kGpuPrograms, GpuProgramFile());

  // The sound configuration (image data) and its data file: the engine's settings in record 0, no
  // wave banks and no sound banks.
  image.Words(kSoundConfig,
              {text(PlayFiles::kSoundFolder), text(PlayFiles::kSoundData), 0, 0, 0, 0, 0});
  add(PlayFiles::kSoundDataPath, SoundDataFile(1));

  // The arena file of arena 0, in the folder of the display modes other than 1.
  image.String(kStageFilePrefixMode1, "arhd/");
  image.String(kStageFilePrefix, "ar/");
  image.String(kStageFileExtension, ".arn");
  // The records of arena 0, where the matches and training play, and of arena 8, survival's: each
  // names arena 0's file, its floor runs from 0 to 1280 (the view's half width is 213, so the view
  // scrolls; survival's scroll limits span the middle three fifths of it, and its computer players
  // look for opponents inside them), the depth limit and the scale bounds are those the play work
  // and the scale record start from.
  const uint32_t arena_file = text("arena0");
  for (uint32_t number : {0u, kSurvivalArena}) {
    ArenaRecord& arena = g.ref<ArenaRecord>(kArenaRecords + uint32_t(sizeof(ArenaRecord)) * number);
    arena.fileName = arena_file;
    arena.leftLimit = 0;
    arena.rightLimit = rex::ppc::Fixed16(1280);
    arena.viewHalfword = kArenaDepthLimit;
    arena.scaleLow = kArenaScaleLow;
    arena.scaleHigh = kArenaScaleHigh;
  }
  add(PlayFiles::kArenaFile, MakePack(kArenaFileBlocks, [](uint32_t) { return Zeros(256); }));

  // The extras screen's viewer archive, which the file loader brings in: each kind's picture (a
  // packed image file with one empty texture) in records 1 to 45, its sprite data in records 46
  // to 90 (empty tables). The gallery's archive is not in the play data.
  image.U32(Scene13::kViewerArchiveName, text(PlayFiles::kViewerArchive));
  add(PlayFiles::kViewerArchive, MakePack(2 * kViewerKinds, [](uint32_t n) {
        if (n > kViewerKinds) return Zeros(kViewerSpriteBytes);
        return LzEncoder::Blob(
            BuildXpr2Image({{kTextureResource, "Picture", Xpr2TextureHeader(0, 0)}}, 64).bytes);
      }));
  WriteAreaLists(image, heap);
  WriteTextBanks(g, image, heap);
}

}  // namespace qf::test
