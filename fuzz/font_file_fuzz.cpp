// Fuzz target of the font file: the packed resource bundle the start-up's font step reads whole,
// unpacks, opens and builds the five fonts from (a texture and glyph data each, by the names of
// the game's font file table). The file lies in guest memory between guards
// (fuzz/support/guarded_file.h) as the whole-file read leaves it, so a read past it is a finding;
// then every glyph lookup of each font must give a record inside the bundle's header copy, and a
// text object per font measures and draws a text of the input's.
//
// Input: a count byte, that many 16-bit character codes (the text), then the packed file.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/files/lz_unpack.h"
#include "core/files/memory_kinds.h"
#include "core/files/xpr2_bundle.h"
#include "core/text/font_table.h"
#include "core/text/text_object.h"
#include "fuzz/support/fixture_target.h"
#include "fuzz/support/fuzz_input.h"
#include "fuzz/support/guarded_file.h"
#include "platform/crt/crt.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/text_draw_fixture.h"

namespace {

using qf::GuestAddr;
using qf::fuzz::FuzzInput;
using qf::fuzz::GuardedFile;

class FontFileFuzz : public qf::fuzz::FixtureTarget<qf::test::TextDrawTest> {
 public:
  void Run(FuzzInput& in) {
    std::u16string text(in.U8() % 32, u'\0');
    for (char16_t& c : text) c = in.U16();
    // The game's font file table: the file's name, then each font's texture and glyph names.
    image().U32(qf::addr::kFontFileTable, Narrow("font.xpr"));
    for (uint32_t i = 0; i < qf::kFontCount; ++i) {
      image().U32(qf::addr::kFontFileTable + 4 + 8 * i, Narrow("tex" + std::to_string(i)));
      image().U32(qf::addr::kFontFileTable + 8 + 8 * i, Narrow("glyphs" + std::to_string(i)));
    }
    for (uint32_t i = 0; i < qf::kFontCount; ++i) image().U32(qf::kFontTable + 4 * i, 0);

    GuardedFile file(heap(), base(), in.Rest());
    if (!file.addr()) return;
    // The font step after the whole-file read.
    const GuestAddr data = qf::UnpackToGpuMemory(g(), file.addr());
    if (!data) return;
    if (int32_t(qf::Xpr2Bundle::CreateFromMemory(g(), qf::kFontBundle, data)) < 0) {
      qf::FreeMemoryOfKind(g(), data, qf::kMemoryKindGpu);
      return;
    }
    for (uint32_t i = 0; i < qf::kFontCount; ++i) {
      const GuestAddr record = qf::crt::OperatorNew(g(), sizeof(qf::FontRecord));
      if (record) {
        qf::FontInit(g(), record, g().u32(qf::addr::kFontFileTable + 4 + 8 * i),
                     g().u32(qf::addr::kFontFileTable + 8 + 8 * i));
      }
      image().U32(qf::kFontTable + 4 * i, record);
    }

    const auto& bundle = g().ref<qf::Xpr2Bundle>(qf::kFontBundle);
    const uint64_t copy = bundle.copy, copy_end = copy + bundle.headerSize;
    const GuestAddr wide = Wide(text);
    for (uint32_t i = 0; i < qf::kFontCount; ++i) {
      const GuestAddr font = qf::FontTableEntry(g(), i);
      if (!font) continue;
      const uint32_t highest = g().ref<qf::FontRecord>(font).highestCode;
      for (uint32_t code = 0; code <= highest + 1 && code <= 0xFFFF; ++code) {
        const GuestAddr glyph = qf::FontGlyph(g(), font, code);
        if (glyph && (glyph < copy || glyph + sizeof(qf::GlyphRecord) > copy_end)) std::abort();
      }
      const GuestAddr t = NewText();
      T(t).font = int32_t(i);
      qf::MeasureText(g(), t, wide, false);
      qf::TextObjectDrawString(g(), t, Vec2(10, 20), Vec4(1, 1, 1, 1), wide, 0);
      qf::TextObjectDraw(g(), t);
      qf::TextObjectDestruct(g(), t);
    }
    qf::Xpr2Bundle::Destroy(g(), qf::kFontBundle);
  }
};

}  // namespace

QF_FUZZ_FIXTURE_TARGET(FontFileFuzz)
