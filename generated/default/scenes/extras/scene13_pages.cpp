// The extras screen's two pages: the kind viewer (the kind's picture and sprite, its text, two
// lists of labels from its data record, the row of sprite pages and the sound hint) and the
// picture gallery (the five pictures, and the entry's items with their counts, its presentations
// or its one value line). Both build and queue their strings anew every frame.
#include <algorithm>
#include <array>
#include <cstdint>

#include "core/drawing/draw_lists.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/flow_state_steps.h"
#include "core/graphics/draw_graphic.h"
#include "core/graphics/graphics_object.h"
#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/packs/text_getter_rows.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/profile_records.h"
#include "core/records/progress_data.h"
#include "core/sprites/sprite_object.h"
#include "core/text/string_routines.h"
#include "core/text/text_object.h"
#include "core/text/text_pen.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/extras/scene13.h"
#include "scenes/extras/scene13_drawing.h"
#include "scenes/stage/stage_banner.h"
#include "ui/option_pages/option_pages_constants.h"
#include "ui/panels/extras_panels.h"
#include "ui/widgets/widget.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf {

namespace {

using rex::AddrOf;
using rex::ppc::AddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The first two rows are read with the id from kKindIdTable, while kEntryTitle is read with the
// gallery's entry number itself, so the indexes of the two pages can't be exchanged.
constexpr const TextGetter& kKindText = TextGetterAt(0x824CD878);          // LookupTextBank2Map0
constexpr const TextGetter& kKindTitle = TextGetterAt(0x824CD8D0);         // LookupTextBank2Map1
constexpr const TextGetter& kEntryTitle = TextGetterAt(0x824CD928);        // LookupTextBank2Map2
// Serves twice, with index 0 each time: as the line of an empty label list and as the first piece
// of the gallery's value line.
constexpr const TextGetter& kNoLabels = TextGetterAt(0x824CDB00);          // LookupTextBank2Map7
constexpr const TextGetter& kGalleryHeading = TextGetterAt(0x824CE430);    // LookupTextBank4Map25
constexpr const TextGetter& kViewerHeading = TextGetterAt(0x824CE488);     // LookupTextBank4Map26
constexpr const TextGetter& kPageRowHeading = TextGetterAt(0x824CE4E0);    // LookupTextBank4Map27
constexpr const TextGetter& kSoundHint = TextGetterAt(0x824CE538);         // LookupTextBank4Map28
constexpr const TextGetter& kFirstSubHeading = TextGetterAt(0x824CFCC8);   // LookupTextBank3Map2
constexpr const TextGetter& kSecondSubHeading = TextGetterAt(0x824CFD18);  // LookupTextBank3Map3
constexpr const TextGetter& kItemName = TextGetterAt(0x824D06B8);          // LookupTextBank5Direct
constexpr const TextGetter& kCountLabel = TextGetterAt(0x824CBC30);        // LookupTextBank0Map76
constexpr const TextGetter& kPresentationName = TextGetterAt(0x824CAC60);  // LookupTextBank0Map30
// The labels of the six fields: LookupTextBank4Map37 to LookupTextBank4Map42.
constexpr std::array<const TextGetter*, 6> kFieldLabels = {
    &TextGetterAt(0x824CE860), &TextGetterAt(0x824CE8B8), &TextGetterAt(0x824CE910),
    &TextGetterAt(0x824CE968), &TextGetterAt(0x824CE9C0), &TextGetterAt(0x824CEA18)};

constexpr int32_t kPulsingKind = 34, kPages = 12;
// The Unicode circled digit one; adding the page index 0 to 11 gives the circled numbers 1 to 12.
constexpr uint16_t kFirstCircledDigit = 0x2460;
constexpr uint32_t kEndsAtX = 1;
// The gallery's separator before an item's state.
constexpr GuestAddr kItemSeparator = 0x82089284;

GuestAddr Text2(GuestAddr scene) {
  return Scene13::TextAt(scene, 2);
}
// Bit `bit` of the progress bit set at `words`; a negative bit number names no bit.
bool ProgressBit(const be<uint32_t>& words, int32_t bit) {
  // The sign test must come first: the cast would turn -1 into bit 4294967295, far outside the
  // set.
  return bit >= 0 && TestBit(&words, uint32_t(bit));
}

// The kind's data record; its two parameter blocks' start words hold the packed label fields.
struct KindLabels {
  // Zero means that all six fields are empty, which the list shows as its one placeholder line.
  uint32_t first = 0, second = 0;
};
// The table holds 4-byte guest addresses indexed by id. A null entry yields two zero words, so the
// viewer still draws both lists, each with the placeholder; the id itself must be a row of the
// table.
KindLabels LabelsOf(Guest g, int32_t id) {
  const GuestAddr record = g.u32(kFighterKindRecordTable + 4 * uint32_t(id));
  if (record == 0) return {};
  const FighterKindRecord& r = g.ref<FighterKindRecord>(record);
  return {r.plain.startValue, r.ruled.startValue};
}

// The sprite's pulse for kind 34: the scales swing in opposite phase, one cycle per 32 frames.
void PulseViewerSprite(Guest g, GuestAddr scene) {
  // The phase advances by 32 here and a cycle is 1024 steps, so each call is one frame of the
  // pulse and a second call in a frame would double its speed. The unsigned subtraction of 512 may
  // wrap, but the mask still gives the point half a cycle away.
  Scene13& s = g.ref<Scene13>(scene);
  const uint32_t p = s.drawPhase;
  const int32_t s1 = int16_t(SinFromTable(g, int32_t(p & 1023)));
  const int32_t s2 = int16_t(SinFromTable(g, int32_t((p - 512) & 1023)));
  // A 16-bit sine divided by 2048 lies within -16 to 15, so both factors stay within 240 to 271.
  // For example, sines of 16384 and -16384 give 264 and 248: wider and lower at once.
  const int32_t fx = s1 / 2048 + 256, fy = s2 / 2048 + 256;
  s.drawPhase = p + 32;
  const float k = g.f32(addr::kPortionScale);
  s.viewerSprite.scale = {MulS(k, float(fx)), MulS(k, float(fy))};
}

}  // namespace

// The word packs six 2-bit fields, the lowest bits first; 0 means no line, and 1 to 3 pick both
// the colour and the text. For 0x31 the fields are 1, 0, 3, 0, 0, 0: the first label is drawn with
// text 0 and the third with text 2. On return y is the line below the last one drawn.
void Scene13::DrawFieldLabelList(Guest g, GuestAddr scene, float x, float& y, uint32_t word) {
  const extras::PageConstants k = extras::PageConstants::Read(g);
  // Indexed by the field's value. Entry 0 colours only the placeholder, because fields of value 0
  // are skipped.
  const std::array<Rgba, 4> colours = {k.Plain(), k.Highlight(), Rgba{k.h, k.a, k.h, k.a},
                                       Rgba{k.a, k.a, k.h, k.a}};
  const GuestAddr text = Text2(scene);
  const float height = FontGetLineHeight(g, text);
  const float xi = AddS(height, x);
  TextPen pen(g);
  int32_t lines = 0;
  for (uint32_t i = 0; i < kFieldLabels.size(); ++i) {
    const uint32_t v = (word >> (2 * i)) & 3;
    if (v == 0) continue;
    pen.Colour(colours[v]);
    pen.Draw(text, xi, y, LookupText(g, *kFieldLabels[i], int32_t(v) - 1), 0);
    y = AddS(y, height);
    ++lines;
  }
  // Because of this line y moves down by at least one line height, so the caller's next heading
  // can't land on this list's place.
  if (lines == 0) {
    pen.Colour(colours[0]);
    pen.Draw(text, xi, y, LookupText(g, kNoLabels, 0), 0);
    y = AddS(y, height);
  }
}

// Lays the page out from the top: y runs down by line heights and gaps through the text and both
// lists, while the row of sprite pages starts from a height of its own. The sprite's pulse and
// animation are stepped here too, so the method has to run once a frame.
void Scene13::DrawKindViewer(Guest g, GuestAddr scene) {
  DrawGraphic(g, AddrOf(scene, &Scene13::viewerQuad));
  const uint8_t byte = g.ref<PlayerSetup>(GetPlayerSetup(g)).extrasKind;
  const int32_t kind = int8_t(byte);
  // The pulse sets the scale before the sprite is prepared and registered below, so the new scale
  // already counts for this frame.
  if (byte == kPulsingKind) PulseViewerSprite(g, scene);
  const GuestAddr sprite = AddrOf(scene, &Scene13::viewerSprite);
  SpriteObjectStepAnimation(g, sprite, 0);
  rex::CallVirtual<void>(g, sprite, SpriteObjectA::kSlotPrepareDraw);
  RegisterDrawable(g, sprite);

  // The player's kind is turned into an id by a table of signed 16-bit numbers. Texts and the data
  // record go by the id; the page header and the sound count go by the kind.
  const int32_t id = int16_t(g.u16(kKindIdTable + 2 * uint32_t(byte)));
  DrawPageHeader(g, scene, kind, LookupText(g, kKindTitle, id),
                 g.ref<Scene13>(scene).manyKindsUnlocked, AddrOf(scene, &Scene13::viewerMenu));

  const extras::PageConstants k = extras::PageConstants::Read(g);
  const Rgba sub{k.h, k.h, k.a, k.a};
  const GuestAddr text = Text2(scene);
  const float height = FontGetLineHeight(g, text);
  const float gap = MulS(height, k.h);
  const KindLabels labels = LabelsOf(g, id);
  TextPen pen(g);
  pen.Colour(k.Plain());
  pen.Draw(text, k.x0, k.y1, LookupText(g, kKindText, id), 0);
  float y = AddS(AddS(k.y1, height), gap);
  pen.Colour(k.Heading());
  pen.Draw(text, k.x0, y, LookupText(g, kViewerHeading, 0), 0);
  y = AddS(AddS(height, y), g.f32(0x82000E78));
  const float indented = AddS(k.x0, gap);
  pen.Colour(sub);
  pen.Draw(text, indented, y, LookupText(g, kFirstSubHeading, 0), 0);
  // The list takes this by reference and moves it, so the second sub-heading follows the first
  // list whatever its length. With three labels shown, it ends four line heights below the first
  // sub-heading.
  float below = AddS(height, y);
  DrawFieldLabelList(g, scene, k.x0, below, labels.first);
  y = below;
  pen.Colour(sub);
  pen.Draw(text, indented, y, LookupText(g, kSecondSubHeading, 0), 0);
  below = AddS(height, y);
  // The position left in below is not used after this, since the page row is placed independently
  // of the lists.
  DrawFieldLabelList(g, scene, k.x0, below, labels.second);

  // The row of sprite pages: bracketed circled digits, the current one highlighted.
  pen.Colour(k.Heading());
  // The heading's y and the row's base come from the image, so the row stays in place when a kind
  // has more or fewer labels.
  pen.Draw(text, k.x0, g.f32(0x8208927C), LookupText(g, kPageRowHeading, 0), 0);
  const float yr = AddS(g.f32(0x82089278), height);
  const float indent = MulS(g.f32(0x82000E80), height);
  const float xr = AddS(k.x0, indent);
  const float bracket = MulS(height, k.ka);
  // The widget's pulse timer is the alpha of the two inner markers, so they change with it while
  // the outer brackets keep the plain colour.
  const float pulse = g.ref<Widget>(AddrOf(scene, &Scene13::viewerMenu)).pulseTimer;
  const Rgba faded{k.a, k.a, k.a, pulse};
  pen.Colour(k.Plain());
  // Both opening marks are placed to the left of xr and pass kEndsAtX; the closing marks after the
  // digits pass 0.
  pen.Draw(text, SubS(xr, gap), yr, 0x82089274, kEndsAtX);
  pen.Colour(faded);
  pen.Draw(text, SubS(xr, bracket), yr, ui::kLeftMarkerText, kEndsAtX);
  const int32_t shown = g.ref<Scene13>(scene).viewerPage;
  const float step = g.f32(0x82000E8C);
  // The digits' running distance from xr; after the loop it also places the closing marks.
  float off = k.z;
  for (int32_t i = 0; i < kPages; ++i) {
    extras::PageLine digit(g);
    digit.Unit(uint16_t(kFirstCircledDigit + i));
    pen.Colour(shown == i ? k.Highlight() : k.Plain());
    pen.Draw(text, AddS(xr, off), yr, digit.data(), 0);
    // The last digit adds a whole line height instead of the step, which leaves off at the row's
    // end. With a line height of 20, a step of 1.5 and a start of 0, the digits stand at 0, 30 and
    // so on to 330, and off ends at 350.
    off = i == kPages - 1 ? AddS(off, height) : rex::ppc::FmaddS(height, step, off);
  }
  pen.Colour(k.Plain());
  // These sums round to single precision at each addition, so regrouping them can shift the result
  // by its last bit.
  pen.Draw(text, AddS(k.x0, AddS(AddS(gap, off), indent)), yr, 0x82089270, 0);
  pen.Colour(faded);
  pen.Draw(text, AddS(AddS(AddS(bracket, off), indent), k.x0), yr, ui::kRightMarkerText, 0);

  // The hint appears only for a kind that has sounds, one line and a gap below the page row.
  if (KindSoundCount(g, kind) != 0) {
    const float yh = AddS(AddS(height, yr), gap);
    extras::PageLine hint(g);
    hint.Add(0x8201738C).Add(0x8208926C).Add(LookupText(g, kSoundHint, 0));
    pen.Colour(k.Plain());
    pen.Draw(text, k.x0, yh, hint.data(), 0);
  }
}

namespace {

// What a gallery entry shows: up to two item lists, or up to two presentations, or one value line
// (used only when both lists are empty). The last row serves every entry from 30 on.
struct GalleryContent {
  // -1 marks an empty slot, since 0 is a valid presentation number. DrawGallery decides by slot 0
  // alone whether there are lists or presentations, so slot 0 has to be filled before slot 1.
  std::array<int8_t, 2> lists = {-1, -1};
  std::array<int8_t, 2> presentations = {-1, -1};
  int16_t value = 0;
};
constexpr GalleryContent Lists(int8_t a, int8_t b = -1) {
  return {.lists = {a, b}};
}
constexpr GalleryContent Presentations(int8_t a, int8_t b = -1) {
  return {.presentations = {a, b}};
}
constexpr GalleryContent Value(int16_t v) {
  return {.value = v};
}
// The position in the table is the entry number, so a row inserted in the middle would shift the
// contents of the entries after it. The numbers at the right name the entries of the group that
// ends there.
constexpr auto kGalleryContents = std::to_array<GalleryContent>({
    Value(3),  // 0
    Lists(2),
    Lists(3),
    Lists(4),  // 1..3
    Lists(5),
    Lists(5),
    Lists(5),  // 4..6
    Lists(6),
    Lists(6),
    Lists(6),
    Lists(6),
    Lists(6),      // 7..11
    Lists(7, 14),  // 12
    Lists(8),
    Lists(9),
    Lists(10),
    Lists(11),
    Lists(12),
    Lists(13),  // 13..18
    Lists(14),  // 19
    Lists(15),
    Lists(16),
    Lists(17),  // 20..22
    Presentations(0),
    Presentations(1),  // 23, 24
    Value(63),
    Value(65),  // 25, 26
    Presentations(5, 6),
    Presentations(2, 3),
    Presentations(4),  // 27..29
    Value(0),          // 30 and above
});
static_assert(kGalleryContents.size() == 31);
// List 7's last item is never shown.
constexpr int8_t kListWithoutLast = 7;

// Both passes of DrawGallery must take their row count from here, or names and states would no
// longer line up. A count of 5 gives 4 rows for list 7 and 5 for another list; a count of 1 in
// list 7 gives none.
int32_t ShownItems(const ListRecord& list, int8_t n) {
  const int32_t count = list.count;
  if (count <= 0) return 0;
  return n == kListWithoutLast ? count - 1 : count;
}
// An item of a list: the banner's choice record, its value the index of the item's count and its
// text the item's name in text bank 5 (both signed).
const BannerChoice& Item(Guest g, const ListRecord& list, int32_t j) {
  return g.ref<BannerChoice>(list.first + uint32_t(sizeof(BannerChoice)) * uint32_t(j));
}
// Only the low 16 bits count, so 0xFFFF reads as -1.
int16_t NameIndex(const BannerChoice& item) {
  return int16_t(uint16_t(item.text));
}
// The count of value index `v`: a signed byte of the image's count table.
int32_t CountOf(Guest g, int16_t v) {
  return int8_t(g.u8(kStageDifficultyTable + uint32_t(int32_t(v))));
}
int32_t CountOf(Guest g, const BannerChoice& item) {
  return CountOf(g, int16_t(uint16_t(item.value)));
}

}  // namespace

// Lists are drawn in two passes: the first draws the names and measures them, the second puts each
// item's state in a column right of the widest name. Presentations and the value line need one
// pass.
void Scene13::DrawGallery(Guest g, GuestAddr scene) {
  for (uint32_t i = 1; i <= kPictures; ++i) DrawGraphic(g, QuadAt(scene, i));
  const uint8_t byte = g.ref<PlayerSetup>(GetPlayerSetup(g)).extrasEntry;
  const int32_t entry = int8_t(byte);
  DrawPageHeader(g, scene, entry, LookupText(g, kEntryTitle, entry),
                 g.ref<Scene13>(scene).manyPicturesUnlocked, AddrOf(scene, &Scene13::galleryMenu));

  const extras::PageConstants k = extras::PageConstants::Read(g);
  const GuestAddr text = Text2(scene);
  const float height = FontGetLineHeight(g, text);
  TextPen pen(g);
  pen.Colour(k.Heading());
  pen.Draw(text, k.x0, k.y1, LookupText(g, kGalleryHeading, 0), 0);
  pen.Colour(k.Plain());
  const float gap = MulS(height, k.h);
  float y = AddS(gap, AddS(k.y1, height));

  // The unsigned byte is clamped, not the signed entry: 45 gives row 30, and 0xFF gives row 30
  // too, where -1 would fall before the table.
  const GalleryContent& c = kGalleryContents[std::min<size_t>(byte, kGalleryContents.size() - 1)];
  const ProgressData& progress = ProgressDataView(g);
  if (c.lists[0] >= 0) {
    const float top = y;
    // Runs over both lists, so entry 12 gets one common column for its two lists. Names 80, 120
    // and 95 wide put the states 120 right of the margin, provided the start value is smaller.
    float widest = k.z;
    for (const int8_t n : c.lists) {
      if (n < 0) continue;
      const ListRecord& list = g.ref<ListRecord>(GetTextTableEntry8A(g, uint32_t(n)));
      for (int32_t j = 0; j < ShownItems(list, n); ++j) {
        const GuestAddr name = LookupText(g, kItemName, NameIndex(Item(g, list, j)));
        const float w = GetTextWidth(g, text, name);
        if (w > widest) widest = w;
        pen.Draw(text, k.x0, y, name, 0);
        y = AddS(y, height);
      }
      y = AddS(y, gap);
    }
    // The second pass starts again at the first name and must repeat the same line and gap steps
    // to meet each name's row.
    y = top;
    const float x1 = AddS(k.x0, widest);
    for (const int8_t n : c.lists) {
      if (n < 0) continue;
      const ListRecord& list = g.ref<ListRecord>(GetTextTableEntry8A(g, uint32_t(n)));
      // The table gives the bit number of the list's first item and the others follow in order:
      // with a first bit of 40, item 3 is bit 43. A negative sum shows as locked.
      const int32_t first = int16_t(g.u16(kChoiceFlagBase + 2 * uint32_t(n)));
      for (int32_t j = 0; j < ShownItems(list, n); ++j) {
        extras::PageLine state(g);
        state.Add(kItemSeparator);
        if (ProgressBit(progress.unlockBits, first + j)) {
          state.Add(LookupText(g, kCountLabel, 0)).Add(kLegendTrailer);
          pen.Draw(text, x1, y, state.data(), 0);
          // The count goes through another text object and so can't be part of the same string;
          // the width of the whole state text tells where it must start.
          const float w = GetTextWidth(g, text, state.data());
          extras::PageLine count(g);
          count.Number(kGroupedNumberFormat, CountOf(g, Item(g, list, j)));
          pen.Draw(TextAt(scene, 1), AddS(x1, w), y, count.data(), 0);
        } else {
          // A locked item keeps its name from the first pass; only its count is replaced.
          state.Add(extras::kLockedRowText);
          pen.Draw(text, x1, y, state.data(), 0);
        }
        y = AddS(y, height);
      }
      y = AddS(y, gap);
    }
  }
  // Here the locked text stands in for the name itself. Entries without presentations have -1 in
  // both slots and draw nothing.
  for (const int8_t p : c.presentations) {
    if (p < 0) continue;
    const GuestAddr name = ProgressBit(progress.bitsB, p) ? LookupText(g, kPresentationName, p)
                                                          : extras::kLockedRowText;
    pen.Draw(text, k.x0, y, name, 0);
    y = AddS(y, height);
  }
  // Reached by entries with neither lists nor presentations: entry 0 shows the count of index 3,
  // entry 25 that of index 63, and entries from 30 on that of index 0.
  if (c.lists[0] < 0 && c.presentations[0] < 0) {
    extras::PageLine line(g);
    line.Add(LookupText(g, kNoLabels, 0))
        .Add(kItemSeparator)
        .Add(LookupText(g, kCountLabel, 0))
        .Add(kLegendTrailer)
        .Number(kGroupedNumberFormat, CountOf(g, c.value));
    pen.Draw(text, k.x0, y, line.data(), 0);
  }
}

}  // namespace qf
