/*
 * Runs the dialog page builders on a guest SystemFlow record and checks the strings they queue,
 * with their positions, colours and codes, and where the marker stands when it is drawn. The
 * fixture plants short marks for icons and literals and simple numbers for the layout constants,
 * so an expected string or coordinate can be worked out by hand. A test plants texts, sets flow
 * fields and lists, runs a builder, then reads the queues of the two text objects. Queues and
 * marks pile up between runs until ClearQueues, while flow fields, lists and the call log carry
 * on.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "core/flow/dialog_pages.h"
#include "core/flow/flow_functions.h"
#include "core/image_constants.h"
#include "core/packs/text_getter_rows.h"
#include "core/session/group_entries.h"
#include "core/session/session_hosting.h"
#include "core/session/session_search.h"
#include "core/session/session_service.h"
#include "core/system/online_group.h"
#include "core/system/platform_services.h"
#include "core/text/text_object.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/shared_word.h"
#include "tests/core/support/session_fixture.h"
#include "tests/core/support/session_services.h"

namespace qf::test {
namespace {

namespace xs = xsession;

// Size of each planted bank table. Direct string indices and the indices handed out by next_index_
// must both stay below it.
constexpr uint32_t kStrings = 1024;

// What one queued string holds.
struct Drawn {
  std::u16string text;
  float x, y;
  float rgba[4];
  // Copied from the node's flags. The tests use it to tell kinds of line apart, such as 4 for a
  // row name and 6 for a page message.
  uint32_t code;
};

// Supplies the planted image data, the flow record and the helpers that read back what a page
// drew. The session service is not started here; tests that need members or search results start
// it themselves.
class DialogTest : public SessionServices<SessionTest> {
 protected:
  DialogTest() {
    flow_ = Alloc(sizeof(SystemFlow));
    NewTextObjects();
    image().U32(kLanguageIndex, 0);
    empty_ = Wide(u"");
    // Icons are single letters from 'A' (0x82017384) on; the other literals are marks.
    for (uint32_t i = 0; i < 39; ++i) {
      // Icon i is the character 'A' + i, so a letter in an expected string gives its table index:
      // 'D' is 3 and 'W' is 22. Indices from 26 on run past 'Z' into punctuation and then lower
      // case.
      image().WideString(kDialogIcons + 4 * i, std::u16string(1, char16_t(u'A' + i)));
    }
    image().WideString(kLegendSeparator, u"|");
    image().WideString(kLegendTrailer, u";");
    image().WideString(addr::kOverlayDots, u".");
    image().WideString(kRowNumberFormat, u"%d");
    image().WideString(kSlotCountFormat, u"%d/%d");
    image().WideString(0x820088C4, u"%d");
    for (GuestAddr a : {kSettingsLead, kSettingsClose, kSettingsGap, kSettingsNumberLead}) {
      image().WideString(a, u" ");
    }
    image().WideString(kMarkerTextA, u"*");
    image().WideString(kMarkerTextB, u"+");
    image().WideString(kSessionLegendLead, u"/");
    image().WideString(kDefaultMemberName, u"?");
    // Expected positions come from these values. The first list row, for example, is at the list
    // top 60 plus one pitch of 2, which gives 62, and the next is at 64.
    for (auto [a, v] :
         std::initializer_list<std::pair<GuestAddr, float>>{{0x82000D80, 100.0f},
                                                            {0x82013260, 7.0f},
                                                            {kDialogX, 50.0f},
                                                            {0x82000E58, 0.5f},
                                                            {kDialogLegendY, 400.0f},
                                                            {0x82000DA0, 0.25f},
                                                            {0x82000E78, 2.0f},
                                                            {kDialogListTop, 60.0f},
                                                            {0x82000DA4, 1.0f},
                                                            {0x82000B68, 20.0f},
                                                            {kDialogNameX, 30.0f},
                                                            {0x82008818, 3.0f},
                                                            {kDialogColumnFactor, 4.0f},
                                                            {addr::kDialogHighlightRed, 0.75f},
                                                            {kDialogHighlightGreen, 0.125f},
                                                            {kDialogSlotRowsY, 80.0f},
                                                            {0x82008810, 5.0f},
                                                            {kDialogLowerLine, 9.0f},
                                                            {0x82000E7C, 2.0f},
                                                            {0x820011E8, 1.5f}}) {
      image().F32(a, v);
    }
    image().Floats(0x8297C058, {0.5f, 0.5f, 0.5f, 1.0f});
    // The row pitch is the line height (0 without a font) plus the gap, 2.
    Flow().flowArgG = 1;
    // The marker: where its bar stands at each draw step (the page's last placement) is
    // recorded; the bar goes back to an unplaced position after each.
    sprites_vtable_ = Alloc(16);
    sprites_draw_ = NextFakeAddress();
    // Slot 2 is the draw method, the only one given an address, so a page that draws the marker
    // lands in the fake below.
    image().VTable(sprites_vtable_, {0, 0, sprites_draw_});
    g().set_u32(rex::AddrOf(flow_, &SystemFlow::flowSprites), sprites_vtable_);
    Unplace();
    Fake(sprites_draw_, [this](rex::Guest) {
      Vec2& at = Flow().flowSprites.cursorBar.rectangle.position;
      // A mark is kept only if the page placed the bar since the last draw. A page may draw the
      // sprites without placing it, so the tests check marks_ and the draw count separately.
      if (at.x != kUnplaced) marks_.push_back({at.x, at.y});
      Unplace();
    });
    // No local user in the online group: the session bytes are not ready.
    g().set_u8(kGroupLocalUserCount, 0);
  }

  SystemFlow& Flow() { return g().ref<SystemFlow>(flow_); }
  GuestAddr TextA() const { return rex::AddrOf(flow_, &SystemFlow::flowTextA); }
  GuestAddr TextB() const { return rex::AddrOf(flow_, &SystemFlow::flowTextB); }

  GuestAddr Wide(std::u16string_view s) {
    // Two bytes for each character plus two for the terminator; "bob" takes 8.
    GuestAddr a = Alloc(uint32_t(2 * s.size() + 2), 4);
    image().WideString(a, s);
    return a;
  }

  // The string table of `bank` (language 0); index 0 is the empty text.
  GuestAddr BankTable(uint8_t bank) {
    // A reference into the map, so the table allocated below is remembered and later texts of the
    // same bank join it instead of replacing it.
    GuestAddr& table = banks_[bank];
    if (table == 0) {
      table = Alloc(4 * kStrings);
      image().U32(kTextBankTable + kTextBankSize * bank, table);
      // Each slot points at a real empty string, so a page that asks for a text nobody planted
      // draws nothing visible instead of following a null pointer.
      for (uint32_t i = 0; i < kStrings; ++i) image().U32(table + 4 * i, empty_);
    }
    return table;
  }
  // Text `id` of the getter of `bank`/`map` (-1: string index `id` of the bank). Ids that are
  // not planted read the empty text.
  void PlantText(uint8_t bank, int16_t map, int32_t id, std::u16string_view text,
                 int32_t count = 64) {
    // A mapped getter goes through two tables: the id selects a 16-bit string index, and that
    // index selects the string. In a fresh fixture, planting id 0 of bank 4, map 44 takes index 1,
    // writes 1 into entry 0 of the map and stores the text in slot 1 of the bank. A map of -1
    // skips the first table.
    GuestAddr table = BankTable(bank);
    uint32_t index = uint32_t(id);
    if (map >= 0) {
      GuestAddr record = 0;
      for (const auto& t : text_getters::kTextGetters) {
        // The bank and map pair must occur in kTextGetters, since the record address found here is
        // where the entry table gets installed.
        if (t.bank == bank && t.map == map) record = t.record;
      }
      GuestAddr& entries = maps_[record];
      if (entries == 0) {
        // Room for 64 ids. The count is written only when a record is first planted, so a test
        // that wants a shorter map has to pass the count with its first text.
        entries = Alloc(2 * 64, 4);
        image().Words(record, {entries, uint32_t(count)});
      }
      index = next_index_++;
      image().U16(entries + 2 * uint32_t(id), uint16_t(index));
    }
    image().U32(table + 4 * index, Wide(text));
  }

  static std::vector<Drawn> Queued(rex::Guest g, GuestAddr object) {
    std::vector<Drawn> out;
    const auto& t = g.ref<TextObject>(object);
    // Nodes lie back to back between the two addresses, in the order they were queued. Everything
    // is copied out, so a result stays usable after ClearQueues destroys the nodes.
    for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      const auto& node = g.ref<TextNode>(n);
      out.push_back({stl::WString::Read(g, n + kTextNodeText),
                     node.anchorX,
                     node.anchorY,
                     {node.colour[0], node.colour[1], node.colour[2], node.colour[3]},
                     node.flags});
    }
    return out;
  }
  std::vector<Drawn> A() { return Queued(g(), TextA()); }
  std::vector<Drawn> B() { return Queued(g(), TextB()); }
  static std::vector<std::u16string> Texts(const std::vector<Drawn>& d) {
    std::vector<std::u16string> out;
    for (const auto& x : d) out.push_back(x.text);
    return out;
  }
  // Fresh text objects without shadow copies: one node per queued string.
  void ClearQueues() {
    // Destruct comes before the new construction so the old nodes are released first. The call log
    // is not reset, which is why draw counts in later checks add up over several runs.
    TextObjectDestruct(g(), TextA());
    TextObjectDestruct(g(), TextB());
    NewTextObjects();
    marks_.clear();
  }
  void NewTextObjects() {
    TextObjectConstruct(g(), TextA());
    TextObjectConstruct(g(), TextB());
    // With a shadow each string would be queued more than once, and the checks on exact queue
    // sizes would fail.
    Flow().flowTextA.shadow = 0;
    Flow().flowTextB.shadow = 0;
    Flow().flowTextA.scaleY = 1.0f;
  }

  // The key list of page 0 or 16.
  void SetList(GuestVector& list, const std::vector<uint32_t>& keys) {
    // The extra word keeps the allocation non-empty for a list without keys. Such a list has first
    // equal to last, which is how the pages see it as empty.
    GuestAddr first = Alloc(uint32_t(4 * keys.size() + 4));
    for (size_t i = 0; i < keys.size(); ++i) g().set_u32(first + 4 * uint32_t(i), keys[i]);
    list.first = first;
    list.last = first + 4 * uint32_t(keys.size());
  }

  // Works as a sentinel because the planted layout never puts the marker at a negative x.
  static constexpr float kUnplaced = -1.0f;
  void Unplace() {
    UiSpriteTriple::SetBarPosition(g(), rex::AddrOf(flow_, &SystemFlow::flowSprites), kUnplaced,
                                   kUnplaced);
  }

  GuestAddr flow_ = 0, empty_ = 0, sprites_vtable_ = 0, sprites_draw_ = 0;
  std::vector<std::pair<float, float>> marks_;
  std::map<uint8_t, GuestAddr> banks_;
  std::map<GuestAddr, GuestAddr> maps_;
  // Starts at 1 because index 0 must keep the empty text that unplanted ids fall back to.
  uint32_t next_index_ = 1;
};

// ---- Builder and shared routines ---------------------------------------------------------------

TEST_F(DialogTest, BuilderDrawsNoPageOutsideTheKindsButRunsEveryDrawStep) {
  GuestAddr vtable = Alloc(64);
  GuestAddr draw = NextFakeAddress(), update = NextFakeAddress();
  // Slot 9 is the update method and slot 12 the draw method. Sharing one vtable among all the
  // members works because the object pointer in r3 still tells them apart.
  image().VTable(vtable, {0, 0, 0, 0, 0, 0, 0, 0, 0, update, 0, 0, draw});
  Fake(draw, [](rex::Guest) {});
  Fake(update, [](rex::Guest) {});
  std::vector<uint32_t> members = {644,   2500,  4356,  6212,  9828,   8068,   11544,
                                   94704, 96420, 98136, 99852, 101568, 103328, 105060};
  for (uint32_t m : members) g().set_u32(flow_ + m, vtable);
  g().set_u32(rex::AddrOf(flow_, &SystemFlow::flowDisplay), vtable);
  PlantText(4, 44, 0, u"wait");
  // Phases are one above the page kind, so 0 is below the first kind and 27 above the last, with
  // 20 to 23 a gap between them. 0x80000000 is negative when read as signed, which checks that the
  // range test holds at that end too.
  for (uint32_t phase : {0u, 20u, 21u, 22u, 23u, 27u, 0x80000000u}) {
    for (uint8_t overlay : {0, 1}) {
      Flow().flowPhase = phase;
      g().set_u8(rex::AddrOf(flow_, &SystemFlow::flowDisplay) + kFlowDisplayShown, overlay);
      // Remembers where the log stood, so only the calls of this one run are examined.
      size_t first = calls().size();
      DialogBuilder(g(), flow_);
      EXPECT_TRUE(A().empty() && B().empty()) << phase;
      std::vector<uint64_t> drawn;
      size_t updates = 0;
      for (size_t i = first; i < calls().size(); ++i) {
        // Subtracting the flow address turns the object pointer into a member offset. The
        // comparison below then checks the order of the draws as well as their number.
        if (calls()[i].address == draw) drawn.push_back(calls()[i].r3 - flow_);
        if (calls()[i].address == update) ++updates;
      }
      EXPECT_EQ(drawn, std::vector<uint64_t>(members.begin(), members.end()));
      // The update runs once when the display is shown and not at all otherwise, so the overlay
      // byte itself is the expected count.
      EXPECT_EQ(updates, overlay);
    }
  }
  // Phase 1 draws page 0 (here its waiting message).
  Flow().flowPhase = 1;
  DialogBuilder(g(), flow_);
  EXPECT_EQ(Texts(A()).front(), u"wait");
}

TEST_F(DialogTest, PhasesOfOneBuilderDrawTheSamePage) {
  StartService();
  AddMember(1, true);
  // The second member matters: with only the first, some of these phases draw nothing and the
  // comparison would have no text to work on.
  AddMember(2);
  for (auto phases : std::vector<std::vector<uint32_t>>{{3, 4}, {5, 26}, {19, 24, 25}}) {
    std::vector<std::u16string> first;
    for (uint32_t phase : phases) {
      ClearQueues();
      Flow().flowPhase = phase;
      DialogBuilder(g(), flow_);
      auto texts = Texts(A());
      for (auto& t : Texts(B())) texts.push_back(t);
      EXPECT_FALSE(texts.empty()) << phase;
      // Phase 26 is taken as a new reference instead of being compared with phase 5; for it the
      // test asks only that something is drawn.
      if (phase == phases[0] || phase == 26) {
        first = texts;  // kind 25 differs from kind 4 in its legend and message
      } else {
        EXPECT_EQ(texts, first) << phase;
      }
    }
  }
}

TEST_F(DialogTest, SuffixGrowsEverySixteenFrames) {
  PlantText(4, 57, 0, u"msg");
  // The number of dots is frames / 16, modulo 4, plus 1. Frame 63 gives 3 + 1 = 4, and frame 64
  // wraps round to 1. The value -1 is stored as 0xFFFFFFFF, whose quotient ends in binary 11, so
  // it gives 4 as well.
  for (auto [frames, copies] : std::initializer_list<std::pair<int32_t, size_t>>{
           {0, 1}, {15, 1}, {16, 2}, {63, 4}, {64, 1}, {-1, 4}}) {
    ClearQueues();
    Flow().flowFrames = uint32_t(frames);
    SingleTextPageRow<kSingleTextPages, 1>::Run(g(),
                                                flow_);  // page 5: message with suffix, then legend
    auto a = A();
    // Message, suffix and legend, in that order. The suffix is a string of its own because its
    // code differs from that of the message.
    ASSERT_EQ(a.size(), 3u);
    EXPECT_EQ(a[0].text, u"msg");
    EXPECT_EQ(a[0].code, 6u);
    EXPECT_EQ(a[1].text, std::u16string(copies, u'.')) << frames;
    EXPECT_EQ(a[1].code, 4u);
    EXPECT_EQ(a[1].y, a[0].y);
    // No font: width 0 puts the suffix at the line's own x.
    EXPECT_EQ(a[1].x, 50.0f);
  }
}

TEST_F(DialogTest, BodyLineSitsAtTheBasePlusItsOffsetAndTheShift) {
  PlantText(4, 46, 0, u"six");
  SingleTextPageRow<kSingleTextPages, 2>::Run(g(), flow_);  // page 6: legend first, no suffix
  auto a = A();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].y, 400.0f);  // legend
  EXPECT_EQ(a[1].text, u"six");
  EXPECT_EQ(a[1].y, 100.0f);
  EXPECT_EQ(a[1].rgba[3], 1.0f);
  ClearQueues();
  // Turns on the shift, moving the body line by the planted 7, from 100 to 107.
  Flow().flowArgJ = 1;
  Flow().flowArgG = 0;  // the legend is composed but not drawn
  SingleTextPageRow<kSingleTextPages, 2>::Run(g(), flow_);
  a = A();
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].y, 107.0f);
}

TEST_F(DialogTest, LegendEntriesKeepSeparatorAndTrailerAroundAnEmptyText) {
  PlantText(4, 45, 0, u"one");
  PlantText(4, 60, 0, u"back");
  SingleTextPageRow<kSingleTextPages, 0>::Run(
      g(), flow_);  // page 1: Map60 then Map61, whose text is empty
  auto a = A();
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(a[0].text, u"one");
  // The first entry reads icon D, separator, text, trailer. The second has no text but keeps its
  // icon and both marks, so an empty text does not drop the entry.
  EXPECT_EQ(a[1].text, u"D|back;E|;");
}

// Each legend entry run at its guest address: its icons (letters from 'A' at 0x82017384), the
// separator, the text of its bank and map, the trailer, as the game's table of entries gives them.
TEST_F(DialogTest, EachLegendEntryAtItsAddressAppendsItsIconsAndText) {
  // Makes the host versions callable by guest address, which the calls below depend on.
  for (const auto& r : kFlowFunctions) runtime().RegisterFunction(uint32_t(r.guest), r.host);
  struct Row {
    GuestAddr address;
    std::u16string icons;
    uint8_t bank;
    int16_t map;
  };
  const Row rows[] = {
      {0x82490968, u"E", 4, 61}, {0x82490758, u"B", 4, 65}, {0x82490808, u"C", 4, 62},
      {0x824908B8, u"D", 3, 5},  {0x82490A18, u"D", 4, 55}, {0x82490AC8, u"D", 4, 60},
      {0x82490B78, u"C", 4, 66}, {0x82490C28, u"F", 4, 68}, {0x82490CD8, u"IHG", 4, 69},
  };
  for (const Row& r : rows) {
    PlantText(r.bank, r.map, 0, u"t" + std::u16string(1, char16_t(u'0' + r.map % 10)));
  }
  for (const Row& r : rows) {
    stl::LocalString<stl::WString> s(g());
    // Each call appends to a new empty string, so the comparison covers the entire output. The
    // first row, map 61, must give "E|t1;".
    rex::CallGuest<void>(g(), r.address, 0u, s.addr());
    std::u16string text = u"t" + std::u16string(1, char16_t(u'0' + r.map % 10));
    EXPECT_EQ(stl::WString::Read(g(), s.addr()), r.icons + u"|" + text + u";")
        << std::hex << r.address;
  }
}

TEST_F(DialogTest, SlotIconsAndIndexedIcons) {
  stl::LocalString<stl::WString> s(g());
  AppendSessionSlotIconsA(g(), 0, s.addr());
  AppendSessionSlotIconsB(g(), 0, s.addr());
  // Both calls appended to the same string, so one check covers the two of them.
  EXPECT_EQ(stl::WString::Read(g(), s.addr()), u"");  // no service: total 0
  StartService();
  library().SetOption(1, 0, 2);  // two open public slots
  library().SetOption(2, 0, 2);  // and two private ones
  AddMember(1, true);
  AddMember(2);
  library().member(0).query11 = 1;
  library().member(1).query15 = 0;
  AppendSessionSlotIconsA(g(), 0, s.addr());
  // Entry 0 taken (slot 11), entry 1 open-taken, then one open slot left, then closed.
  EXPECT_EQ(stl::WString::Read(g(), s.addr()), u"J;K;L;M");
  s.Clear();
  AppendSessionSlotIconsB(g(), 0, s.addr());
  EXPECT_EQ(stl::WString::Read(g(), s.addr()), u"N;O;O;O");

  // Indexed icons: 1..4 fixed, 1 above 4, 0 by the icon phase.
  for (auto [index, phase, icon] :
       std::initializer_list<std::tuple<uint32_t, uint32_t, char16_t>>{{1, 0, u'P'},
                                                                       {2, 0, u'Q'},
                                                                       {4, 0, u'S'},
                                                                       {5, 0, u'P'},
                                                                       {0, 1, u'T'},
                                                                       {0, 3, u'V'},
                                                                       {0, 0, u'W'},
                                                                       {0, 4, u'W'}}) {
    s.Clear();
    // The phase affects only index 0; the other rows keep it at 0 because their icon is fixed.
    Flow().flowTick4 = phase;
    AppendIndexedIconA(g(), flow_, s.addr(), index);
    EXPECT_EQ(stl::WString::Read(g(), s.addr()), std::u16string(1, icon)) << index << phase;
  }
  s.Clear();
  AppendIndexedIconC(g(), flow_, s.addr(), 3);
  // The icons of this set sit at 30 + index, so index 3 is entry 33. The same rule gives entry 34
  // for the tier 4 icon expected in the member table.
  EXPECT_EQ(stl::WString::Read(g(), s.addr()), std::u16string(1, char16_t(u'A' + 33)));
}

// ---- Page 0 ------------------------------------------------------------------------------------

class Page0Test : public DialogTest {
 protected:
  // Search results 0..n-1, each with the given contexts and its host's name ("n" and the letter of
  // its index), but those in `missing` without one.
  void Results(uint32_t n, std::vector<std::pair<uint32_t, uint32_t>> contexts = {},
               std::set<uint32_t> missing = {}) {
    StartService();
    script().search_query2 = 1;  // the search has completed
    std::vector<xs::SearchResult> results(n);
    for (uint32_t i = 0; i < n; ++i) {
      results[i].contexts = contexts;
      // A result without the host name property makes the name lookup fail, while the result
      // itself still exists under its index.
      if (missing.contains(i)) continue;
      // The letter repeats after 26 results, so result 26 is "na" again.
      results[i].properties = {{.id = kPropertyHostNameA,
                                .type = 4,
                                .text = u"n" + std::u16string(1, char16_t(u'a' + i % 26))}};
    }
    library().SetSearchResults(std::move(results));
    // The results have to be in place before the search is issued. A failed assertion here leaves
    // only this helper, and the calling test carries on.
    ASSERT_EQ(rex::CallVirtual<int32_t>(g(), library().service(), xs::kServiceSearchOne, 0u,
                                        uint64_t(1), kSessionSearch),
              0);
  }
  // The name lines of the drawn rows (code 4 on FlowTextA, starting with 'n').
  std::vector<Drawn> Names() {
    std::vector<Drawn> out;
    for (auto& d : A()) {
      // The page queues icons, columns and legend on the same object, so texts planted by a test
      // should not start with 'n' if they share code 4.
      if (d.code == 4 && !d.text.empty() && d.text[0] == u'n') out.push_back(d);
    }
    return out;
  }
};

TEST_F(Page0Test, WaitsWhileTheListIsEmptyOrTheFlagIsSet) {
  PlantText(4, 44, 0, u"wait");
  PlantText(4, 61, 0, u"ok");
  Results(3);
  for (bool flag : {false, true}) {
    ClearQueues();
    Flow().flowArgC = flag;
    // The second pass has keys to show, so only the flag can be what keeps the page waiting.
    if (flag) SetList(Flow().flowResultIndices, {0, 1});
    BuildDialogPage0(g(), flow_);
    EXPECT_EQ(Texts(A()), (std::vector<std::u16string>{u"wait", u".", u"E|ok;"}));
  }
  EXPECT_EQ(CallCount(sprites_draw_), 0u);
}

TEST_F(Page0Test, RowsFromTheFirstShownIndexAtMostTwenty) {
  Results(40);
  // Rows are the smaller of keys - top and 20: 25 - 10 gives 15, 40 - 0 is capped at 20, and a top
  // equal to the key count gives none.
  for (auto [keys, top, rows] : std::initializer_list<std::tuple<uint32_t, uint32_t, size_t>>{
           {25, 10, 15}, {40, 0, 20}, {5, 5, 0}}) {
    ClearQueues();
    std::vector<uint32_t> list;
    for (uint32_t i = 0; i < keys; ++i) list.push_back(i);
    SetList(Flow().flowResultIndices, list);
    Flow().flowResultTop = top;
    // No list holds key 99, so no row is highlighted and the marker is never placed.
    Flow().flowResultSelected = 99;
    BuildDialogPage0(g(), flow_);
    auto names = Names();
    ASSERT_EQ(names.size(), rows);
    if (rows > 0) {
      EXPECT_EQ(names[0].text, u"n" + std::u16string(1, char16_t(u'a' + top % 26)));
      EXPECT_EQ(names[0].y, 62.0f);  // list top + pitch (2) x 1
      EXPECT_EQ(names[1].y, 64.0f);
    }
  }
  EXPECT_TRUE(marks_.empty());
  // One draw for each of the three runs, including the one without rows.
  EXPECT_EQ(CallCount(sprites_draw_), 3u);
}

TEST_F(Page0Test, AFailedNameLeavesNoGapAndADuplicateKeyHighlightsBoth) {
  Results(4, {}, {1});
  // The list holds result keys, not row numbers. Key 1 has no name and takes no row, so the rows
  // are na, nc, nc, nd at y 62, 64, 66 and 68.
  SetList(Flow().flowResultIndices, {0, 1, 2, 2, 3});
  Flow().flowResultSelected = 2;
  BuildDialogPage0(g(), flow_);
  auto names = Names();
  ASSERT_EQ(names.size(), 4u);
  EXPECT_EQ(names[1].text, u"nc");
  EXPECT_EQ(names[1].y, 64.0f);
  for (size_t i : {1u, 2u}) {
    EXPECT_EQ(names[i].rgba[1], 0.5f) << i;  // (c, k, k)
  }
  EXPECT_EQ(names[0].rgba[1], 1.0f);
  // Both rows are placed in turn; the marker is drawn where the last one put it.
  EXPECT_EQ(marks_, (std::vector<std::pair<float, float>>{{50.0f, 66.0f}}));
}

TEST_F(Page0Test, SettingsColumnOfLayoutA) {
  PlantText(0, 76, 0, u"S");
  for (int32_t id : {2, 4}) PlantText(2, 1, id, u"m" + std::u16string(1, char16_t(u'0' + id)));
  PlantText(2, 6, 0, u"R");
  // A count of 5 makes id 4 the last valid one here, and the count of 2 on the next map makes id 1
  // its last. The context values below fall on both sides of that limit.
  PlantText(0, 2, 4, u"six", 5);
  PlantText(0, 3, 1, u"seven", 2);
  // Context 5: 0 and 7 both name text 2; context 6 inside its map; context 7 outside (an id
  // from another console): an empty text.
  for (auto [c5, c7, expected] :
       std::initializer_list<std::tuple<uint32_t, uint32_t, std::u16string>>{
           {0, 1, u" S;1  m2  six  seven  0  R "},
           {7, 2, u" S;1  m2  six    0  R "},
           {2, 0xFFFFFFFF, u" S;1  m4  six    0  R "}}) {
    ClearQueues();
    Results(1, {{5, c5}, {6, 4}, {7, c7}});
    SetList(Flow().flowResultIndices, {0});
    BuildDialogPage0(g(), flow_);
    auto a = A();
    EXPECT_EQ(a.back().text, expected);
  }
}

TEST_F(Page0Test, LayoutBShowsTheRegionTextClampedAndModeOneDropsIcons) {
  for (int32_t v : {0, 12}) PlantText(0, 36, v, u"r" + std::u16string(1, char16_t(u'a' + v)));
  PlantText(4, 65, 0, u"65");
  // The valid regions run from 0 to 12. The value -3 is raised to 0 and gives "ra", so it must be
  // compared as signed; 40 is lowered to 12 and gives "rm".
  for (auto [region, expected] : std::initializer_list<std::pair<uint32_t, std::u16string>>{
           {uint32_t(-3), u"ra"}, {40, u"rm"}}) {
    ClearQueues();
    Results(1, {{0, region}});
    SetList(Flow().flowResultIndices, {0});
    Flow().flowArgA = 1;
    BuildDialogPage0(g(), flow_);
    EXPECT_EQ(A().back().text, expected);
  }
  auto count_icons = [this] {
    size_t n = 0;
    // Counts one-character strings from 'P' to 'W', the range of the indexed icons. Longer strings
    // such as "rm" do not match.
    for (auto& d : A()) n += d.text.size() == 1 && d.text[0] >= u'P' && d.text[0] <= u'W';
    return n;
  };
  EXPECT_EQ(count_icons(), 1u);
  EXPECT_NE(A().front().text.find(u"65"), std::u16string::npos);
  ClearQueues();
  // The result list survives ClearQueues, so the row is still drawn and only its icon and the
  // legend entry of map 65 disappear.
  Flow().flowMode = 1;
  BuildDialogPage0(g(), flow_);
  EXPECT_EQ(count_icons(), 0u);
  EXPECT_EQ(A().front().text.find(u"65"), std::u16string::npos);
}

// ---- Member pages ------------------------------------------------------------------------------

TEST_F(DialogTest, MemberPagesNeedAnotherConsole) {
  PlantText(4, 53, 0, u"none");
  StartService();
  AddMember(1, true);
  for (uint32_t phase : {3u, 4u, 5u, 26u, 13u, 19u, 24u}) {
    ClearQueues();
    Flow().flowPhase = phase;
    DialogBuilder(g(), flow_);
    auto texts = Texts(A());
    // With nobody but the session user present, these phases show a message while the others draw
    // no text at all.
    if (phase == 13 || phase == 19 || phase == 24) {
      ASSERT_FALSE(texts.empty()) << phase;
      EXPECT_EQ(texts[0], u"none");
    } else {
      EXPECT_TRUE(texts.empty() && B().empty()) << phase;
    }
  }
  EXPECT_EQ(CallCount(sprites_draw_), 0u);
}

TEST_F(DialogTest, MemberTableColumnsAndHighlight) {
  StartService();
  // Set before the page runs, because this console's own row takes its tiers from here and not
  // from a measured connection.
  rex::StoreSharedU32(g().base, kSessionModeWord, 1);  // the console's own bandwidth: tier 4
  AddMember(LocalXuid(), true);
  AddMember(2);
  library().member(0).name = Wide(u"me");
  library().member(1).name = Wide(u"bob");
  library().member(1).query14 = 1;  // marker A
  library().member(1).query12 = 1;
  library().member(0).query15 = 0;  // the session user's entry fails test B: highlight
  Flow().flowSelectedMember = 1;
  Flow().flowPhase = 5;
  BuildDialogPage4And25(g(), flow_);
  // Row 0 is this console's entry: no ping column, the console's own tiers in B and C.
  std::vector<std::u16string> row0, row1;
  // Rows are separated by their y, the list top plus one or two pitches, since the queue does not
  // mark where a row ends.
  for (auto& d : A()) {
    if (d.y == 62.0f) row0.push_back(d.text);
    if (d.y == 64.0f) row1.push_back(d.text);
  }
  std::u16string fixed4_b(1, char16_t(u'A' + 26)), fixed4_c(1, char16_t(u'A' + 34));
  // Tier 4 is entry 26 in the second icon set and 34 in the third. The missing ping column makes
  // this row shorter.
  EXPECT_EQ(row0, (std::vector<std::u16string>{u"me", fixed4_b, fixed4_c}));
  ASSERT_EQ(row1.size(), 6u);
  EXPECT_EQ(row1[0], u"bob");
  EXPECT_EQ(row1[4], u"*");
  EXPECT_EQ(marks_, (std::vector<std::pair<float, float>>{{50.0f, 64.0f}}));
  EXPECT_EQ(CallCount(sprites_draw_), 1u);
  // Kind 25 never highlights; FlowMode 1 draws no columns.
  ClearQueues();
  Flow().flowPhase = 26;
  Flow().flowMode = 1;
  BuildDialogPage4And25(g(), flow_);
  row1.clear();
  for (auto& d : A()) {
    if (d.y == 64.0f) row1.push_back(d.text);
  }
  // Without the three column icons, the six strings of the earlier run come down to the name, the
  // marker and an empty text.
  EXPECT_EQ(row1, (std::vector<std::u16string>{u"bob", u"*", u""}));
  EXPECT_TRUE(marks_.empty());
  // The count still includes the draw of the first run, so staying at 1 means this run drew no
  // marker.
  EXPECT_EQ(CallCount(sprites_draw_), 1u);
}

TEST_F(DialogTest, PagesTwoAndThreeWithTheVariantByte) {
  PlantText(4, 57, 0, u"short");
  PlantText(4, 72, 0, u"long");
  StartService();
  AddMember(1, true);
  AddMember(2);
  library().member(0).name = Wide(u"ann");
  Flow().flowPhase = 3;
  BuildDialogPage2And3(g(), flow_);
  auto texts = Texts(A());
  ASSERT_EQ(texts.size(), 4u);
  // Tier 0 takes its icon from the tick, which is 0 here and selects 'W'.
  EXPECT_EQ(texts[1], u"ann;W");  // name, separator, tier 0 at phase 0
  EXPECT_EQ(texts[2], u"long");
  Flow().flowArgJ = 1;
  ClearQueues();
  BuildDialogPage2And3(g(), flow_);
  // With the variant byte set, phase 3 draws nothing, while phase 4 below switches to the short
  // message with its suffix.
  EXPECT_TRUE(A().empty());
  Flow().flowPhase = 4;
  BuildDialogPage2And3(g(), flow_);
  EXPECT_EQ(Texts(A()), (std::vector<std::u16string>{u"short", u"."}));
}

TEST_F(DialogTest, SlotRowsOfPages18To24) {
  StartService();
  library().SetOption(1, 0, 1);
  AddMember(1, true);
  AddMember(2);
  BuildDialogPage18And23And24(g(), flow_);
  auto b = B();
  ASSERT_EQ(b.size(), 2u);
  EXPECT_EQ(b[0].x, 50.0f);
  EXPECT_EQ(b[0].y, 80.0f);
  // The second row moves by the planted 5 in both directions, from (50, 80) to (55, 85).
  EXPECT_EQ(b[1].x, 55.0f);
  EXPECT_EQ(b[1].y, 85.0f);
  EXPECT_EQ(b[0].code, 6u);
}

// ---- Page 16 -----------------------------------------------------------------------------------

class Page16Test : public DialogTest {
 protected:
  Page16Test() {
    Fake(PlayerRecordGetNameAddress, [this](rex::Guest g) {
      // The key arrives in r4 and the string to fill in r3, and r3 is then overwritten with the
      // result. Key 3 becomes "pd". gone_ is read at each call, so a change to it shows in the
      // names at once.
      uint32_t key = uint32_t(g.ctx.r4.u64);
      std::u16string name =
          gone_.contains(key) ? u"?" : u"p" + std::u16string(1, char16_t(u'a' + key));
      stl::WString::AssignText(g, uint32_t(g.ctx.r3.u64), Wide(name));
      g.ctx.r3.u64 = 1;
    });
    FakeReturning(PlayerRecordHasFlag8Address, 1);
    // Copies gone_ and flags_ as they are now. A test that changes either must call PlantGroup
    // again, or the group entries keep the old values.
    PlantGroup();
    PlantText(0, 79, 0, u"A1");
    PlantText(0, 80, 0, u"B2");
    PlantText(3, 5, 0, u"card");
  }
  std::vector<Drawn> Names() {
    std::vector<Drawn> out;
    for (auto& d : A()) {
      // Accepts "?" too, because on this page a player without a name still gets a row.
      if (d.code == 4 && !d.text.empty() && (d.text[0] == u'p' || d.text[0] == u'?'))
        out.push_back(d);
    }
    return out;
  }
  // The online group: 25 other players of this game, but those in gone_ play another title; each
  // with the join bits flags_ gives.
  void PlantGroup() {
    std::vector<GroupEntry> entries;
    for (uint32_t k = 0; k < 25; ++k) {
      // Indexing flags_ adds a zero for players a test did not mention, so join bits are off by
      // default.
      entries.push_back(
          {.xuid = 0x700 + k, .pairFirst = flags_[k], .thisTitle = !gone_.contains(k)});
    }
    SetGroupEntries(entries);
  }
  std::set<uint32_t> gone_;
  std::map<uint32_t, uint64_t> flags_;
};

TEST_F(Page16Test, EmptyListAndStartAtTheEnd) {
  PlantText(4, 54, 0, u"empty");
  BuildDialogPage16(g(), flow_);
  EXPECT_EQ(Texts(A()), (std::vector<std::u16string>{u"empty", u"E|;"}));
  EXPECT_EQ(CallCount(sprites_draw_), 0u);
  ClearQueues();
  SetList(Flow().flowListB, {0, 1});
  Flow().flowListTop = 2;
  BuildDialogPage16(g(), flow_);
  // Two keys with the start at 2 leave no row to show, yet this is not the empty page: the legend
  // has both entries and the marker's draw step runs.
  EXPECT_EQ(Texts(A()), (std::vector<std::u16string>{u"B|;E|;"}));
  EXPECT_EQ(CallCount(sprites_draw_), 1u);
}

TEST_F(Page16Test, RowsNumberedFromTheScrollStart) {
  std::vector<uint32_t> keys;
  for (uint32_t i = 0; i < 25; ++i) keys.push_back(i);
  SetList(Flow().flowListB, keys);
  Flow().flowListTop = 3;
  gone_ = {4};
  PlantGroup();
  BuildDialogPage16(g(), flow_);
  auto names = Names();
  ASSERT_EQ(names.size(), 20u);
  EXPECT_EQ(names[0].text, u"pd");
  // Key 4 keeps its row under the placeholder name, unlike page 0, where a failed name closes the
  // gap.
  EXPECT_EQ(names[1].text, u"?");
  auto numbers = Texts(B());
  // Numbers count the rows on screen from 1, not the keys, so the first row reads 1 although it
  // shows key 3.
  EXPECT_EQ(numbers.front(), u"1");
  EXPECT_EQ(numbers.back(), u"20");
}

TEST_F(Page16Test, SelectionColoursStatusAndLegend) {
  SetList(Flow().flowListB, {0, 1, 1});
  flags_[0] = 3;
  flags_[1] = 0;
  PlantGroup();
  // Selecting key 1 matches two rows but leaves one mark, as the bar is drawn once. The card entry
  // appears only for the flagged key 0, and key 7 matches nothing.
  for (auto [selected, marks, card] : std::initializer_list<std::tuple<uint32_t, size_t, bool>>{
           {0, 1, true}, {1, 1, false}, {7, 0, false}}) {
    ClearQueues();
    Flow().flowListSelected = selected;
    BuildDialogPage16(g(), flow_);
    auto names = Names();
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(marks_.size(), marks) << selected;
    // Unflagged rows are dimmed, selected or not; a flagged selected row keeps the highlight.
    EXPECT_EQ(names[1].rgba[0], 0.25f);
    EXPECT_EQ(names[0].rgba[0], selected == 0 ? 0.75f : 1.0f);
    auto a = A();
    EXPECT_EQ(a.back().text.find(u"card") != std::u16string::npos, card) << selected;
  }
  // The status of the flagged row: both texts at the status column.
  auto a = A();
  bool found = false;
  for (auto& d : a) found |= d.text == u"A1B2" && d.x == 38.0f;
  EXPECT_TRUE(found);
}

}  // namespace
}  // namespace qf::test
