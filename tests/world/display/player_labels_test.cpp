// The player display name, the two slot tests and the two labels: the session's, the user's and
// the fallback name; pads, session membership, the local mask and the slot's fighter; the labels'
// resets, plates, widths and placement words in both display modes.
#include "world/display/player_labels.h"

#include <string>
#include <vector>

#include "core/handles/handle.h"
#include "core/packs/text_lookup.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/settings.h"
#include "core/session/member_table.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/input/input_fixture.h"
#include "world/display/display_construction.h"
#include "world/display/status_plate.h"
#include "world/fighters/fighter.h"

namespace qf::test {
namespace {
using rex::AddrOf;

using rex::GuestAddr;

// Plants the guest data that the names and labels read: slot handles, the quad table, float
// constants, fallback texts and empty pads. The expected positions in the tests follow from these
// constants, so changing one moves them.
class PlayerLabels : public InputTest {
 protected:
  PlayerLabels() {
    InitGameStateSlotHandles(g(), GlobalRecordAddress(GlobalRecord::kGameState));
    // Each record is 10 wide with anchors of 0, while its height is 20 + i, so a plate's height
    // shows which record it was built from.
    for (uint32_t i = 0; i < 135 + 280; ++i) {
      float f = float(i);
      image().Floats(kTextQuadTable + 32 * i, {f, 100 + f, 200 + f, 300 + f, 10, 20 + f, 0, 0});
    }
    for (auto [a, v] : std::initializer_list<std::pair<uint32_t, float>>{{0x820123B4, 2},
                                                                         {0x820024F8, 7},
                                                                         {0x8201328C, 10},
                                                                         {0x820122FC, 4},
                                                                         {0x8200FAF4, -0.5f},
                                                                         {0x820123B0, 1},
                                                                         {0x82012EFC, 30},
                                                                         {0x8201239C, 2},
                                                                         {0x82000B48, 0.25f},
                                                                         {0x82000B44, 1},
                                                                         {0x82000D90, 1},
                                                                         {0x82008814, 1},
                                                                         {0x8200F544, 1}}) {
      image().F32(a, v);
    }
    image().F64(0x82013290, 3.5);
    // Bank 4's fallback names "P0" .. "P11" through the id map of LookupTextBank4Map30, and the
    // tag label's two tables "T0" .. "T11" and "U0" .. "U11".
    image().U32(kLanguageIndex, 0);
    GuestAddr bank = Alloc(4 * 12), map = Alloc(2 * 12);
    image().U32(kTextBankTable + 28 * 4, bank);
    image().Words(0x8205AAA4, {map, 12});
    for (uint32_t i = 0; i < 12; ++i) {
      // The map is the identity, so slot i gets the text P followed by i.
      image().U16(map + 2 * i, uint16_t(i));
      image().U32(bank + 4 * i, Wide(u"P" + Number(i)));
      image().U32(kTableParts[0].texts + 4 * i, Wide(u"T" + Number(i)));
      image().U32(kTableParts[1].texts + 4 * i, Wide(u"U" + Number(i)));
    }
    // Clears all twelve slots, so a slot has a pad only once a test calls GivePad.
    for (int32_t slot = 0; slot < 12; ++slot) PlayerSetup::ClearPad(g(), GetPlayerSetup(g()), slot);
    name_ = Alloc(sizeof(stl::WString));
    stl::WString::Construct(g(), name_);
  }
  ~PlayerLabels() override { stl::WString::Destruct(g(), name_); }

  static std::u16string Number(uint32_t i) {
    std::string s = std::to_string(i);
    return std::u16string(s.begin(), s.end());
  }
  GuestAddr Wide(std::u16string_view s) {
    GuestAddr a = Alloc(2 * uint32_t(s.size()) + 2);
    image().WideString(a, s);
    return a;
  }
  void SetMode(uint8_t mode) { g().ref<Settings>(GetSettings(g())).displayMode = mode; }
  // Pad 3 has no signed-in user, so the slot's name is its fallback text.
  void GivePad(int32_t slot, uint8_t pad = 3) {
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), slot, pad);
  }
  // Puts a new fighter into the slot's handle, where the slot test finds it and looks at its input
  // source.
  GuestAddr PlaceFighter(uint32_t slot, uint8_t source) {
    GuestAddr f = Alloc(sizeof(Fighter));
    g().ref<Fighter>(f).input.source = source;
    HandleRelease(g(), GameStateSlotHandle(slot), f);
    return f;
  }
  // The output string is reused between calls, so text from an earlier call would show if this one
  // left it untouched.
  std::u16string NameOf(int32_t slot) {
    GetPlayerDisplayName(g(), 0, name_, slot);
    return stl::WString::Read(g(), name_);
  }
  uint32_t Shown(int32_t slot, bool local) {
    return local ? IsSlotLabelShownLocal(g(), 0, slot) : IsSlotLabelShown(g(), 0, slot);
  }

  // Queued texts of a text object, with their placement words (outlines switched off).
  struct Queued {
    std::u16string text;
    uint32_t flags;
    float x, y;
    // Compares the floats exactly, so the expected placements must be the precise values.
    bool operator==(const Queued&) const = default;
  };
  std::vector<Queued> QueuedOf(const TextObject& t) {
    std::vector<Queued> out;
    for (GuestAddr n = t.nodesBegin; n < t.nodesEnd; n += sizeof(TextNode)) {
      const auto& node = g().ref<TextNode>(n);
      out.push_back(
          {stl::WString::Read(g(), n + kTextNodeText), node.flags, node.anchorX, node.anchorY});
    }
    return out;
  }
  std::vector<int32_t> GlyphCells(const DisplayObject60& d) {
    std::vector<int32_t> out;
    // Steps over one rectangle of three 16-byte vertices at a time; u lies 8 bytes into the first,
    // and record 135 is cell 0.
    for (GuestAddr at = d.vertices.first; at < d.vertices.last; at += 48) {
      out.push_back(int32_t(g().f32(at + 8)) - 135);
    }
    return out;
  }
  template <class Label>
  Label& Build(GuestAddr& at, int32_t slot, int32_t plate) {
    // The class number is chosen by the label's size, which works only while the two label types
    // differ in size.
    constexpr uint8_t kClass = sizeof(Label) == sizeof(DisplayObject62) ? 62 : 63;
    at = Alloc(sizeof(Label));
    ConstructDisplayClass<kClass>(g(), at);
    auto& l = g().ref<Label>(at);
    l.textA.outline = 0;
    l.textB.outline = 0;
    // The fractions make the flooring visible: a label that gets built works from 10 and 20.
    l.base.position = {10.5f, 20.75f};
    // Texts and glyph strings are expected at 39, one below this key.
    l.base.base.sortKey = 40;
    l.slot = slot;
    l.plate = plate;
    return l;
  }
  // The plate rectangle: x0, x1, y0, y1 and its cell.
  std::vector<float> Plate(GuestAddr at) {
    // Takes x0 and y0 from the first vertex at 160, x1 from the second at 176 and y1 from the
    // third at 192; 168 is the first vertex's u.
    return {g().f32(at + 160), g().f32(at + 176), g().f32(at + 164), g().f32(at + 196),
            g().f32(at + 168)};
  }

  GuestAddr name_ = 0;
};

TEST_F(PlayerLabels, TheDisplayNameComesFromTheSessionTheUserOrTheFallback) {
  EXPECT_EQ(NameOf(3), u"P3") << "no pad: the fallback";
  EXPECT_EQ(NameOf(12), u"P11") << "past the map: its last entry";
  // With text already in the output, an empty result proves that a negative slot clears it.
  stl::WString::AssignText(g(), name_, Wide(u"old"));
  EXPECT_EQ(NameOf(-1), u"") << "a negative slot has no name";

  // Whether pad 0 has a signed-in user depends on the platform services, so the test first asks
  // for the name and accepts either outcome.
  GivePad(2, 0);
  GuestAddr user = Alloc(sizeof(stl::WString));
  stl::WString::Construct(g(), user);
  if (GetUserName(g(), 0, user) != 0) {
    EXPECT_EQ(NameOf(2), stl::WString::Read(g(), user)) << "the signed-in user's name";
  } else {
    EXPECT_EQ(NameOf(2), u"P2");
  }
  stl::WString::Destruct(g(), user);

  SetSessionState(6);
  // The session names lie in an array indexed by slot. Slot 2 still has its pad here, so the
  // session's name takes precedence over the user's and the fallback.
  GuestAddr net = kSessionMemberNames + kSessionMemberNameStride * 2;
  stl::WString::Construct(g(), net);
  stl::WString::AssignText(g(), net, Wide(u"Net"));
  EXPECT_EQ(NameOf(2), u"Net") << "in state 6 the session's name";
}

TEST_F(PlayerLabels, TheSlotTestsAskThePadTheSessionAndTheFighter) {
  for (bool local : {false, true}) {
    EXPECT_EQ(Shown(4, local), 0u) << "no pad";
  }
  GivePad(4);
  // Slot 11 gets a pad as well, but 12 is still refused, as it lies outside the twelve slots.
  GivePad(11);
  for (bool local : {false, true}) {
    EXPECT_EQ(Shown(4, local), 1u) << "no fighter";
    EXPECT_EQ(Shown(-1, local), 0u);
    EXPECT_EQ(Shown(12, local), 0u) << "no slot above 11";
  }
  GuestAddr f = PlaceFighter(4, 1);
  EXPECT_EQ(Shown(4, false), 1u);
  g().ref<Fighter>(f).input.source = 0;
  EXPECT_EQ(Shown(4, false), 0u) << "a fighter not taking the pad's input";
  g().ref<Fighter>(f).input.source = 1;

  SetSessionState(6);
  SetMembersInSession(0);
  EXPECT_EQ(Shown(4, false), 0u) << "a user the session does not know";
  // Membership is a mask with one bit a slot. In state 6 the general test needs slot 4's bit here,
  // and the local test also needs it in localMemberMask.
  SetMembersInSession(1u << 4);
  EXPECT_EQ(Shown(4, false), 1u);
  EXPECT_EQ(Shown(4, true), 0u) << "not in the local mask";
  g().ref<SessionMemberTable>(kSessionMemberTable).localMemberMask = 1u << 4;
  EXPECT_EQ(Shown(4, true), 1u);
}

TEST_F(PlayerLabels, TheNameLabelWithoutASlotOnlyResets) {
  GuestAddr at;
  auto& l = Build<DisplayObject62>(at, -1, 0);
  // A count left at 1 and a changed colour show that the reset clears the count and copies the
  // label's colour to its glyphs, even though it stops before placing anything.
  l.count = 1;
  l.base.base.colourA[1] = 0.5f;
  DisplayObject62::BuildNameLabel(g(), at);
  EXPECT_EQ(l.count, 0);
  EXPECT_EQ(float(l.glyphs.vertices.base.base.colourA[1]), 0.5f);
  EXPECT_TRUE(QueuedOf(l.textA).empty());
  EXPECT_EQ(float(l.base.position.x), 10.5f) << "not floored";
}

TEST_F(PlayerLabels, TheNameLabelQueuesTheNameOnItsPlate) {
  GivePad(2);
  // The plate number is held within 0 to 11: 12 becomes 11 and -1 becomes 0. The plate's record is
  // 57 plus that number.
  for (auto [plate, cell] : {std::pair{12, 11}, std::pair{-1, 0}, std::pair{5, 5}}) {
    SetMode(0);
    GuestAddr at;
    auto& l = Build<DisplayObject62>(at, 2, plate);
    DisplayObject62::BuildNameLabel(g(), at);
    // A second build starts the rectangle count afresh but adds another text to the queue, hence
    // one rectangle and two queued texts.
    DisplayObject62::BuildNameLabel(g(), at);
    EXPECT_EQ(l.count, 1) << "never a second rectangle";
    std::vector<Queued> q = QueuedOf(l.textA);
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0], (Queued{u"P2", 6, 10, 20}));
    EXPECT_EQ(int32_t(l.textA.sortKey), 39);
    EXPECT_EQ(int32_t(l.textB.sortKey), 39);
    // The plate is the text's width + 10 wide, 20 + 57 + k + 4 high, its corner at half of each
    // before the floored position.
    float w = GetTextWidth(g(), AddrOf(at, &DisplayObject62::textA), Wide(u"P2")) + 10;
    // For plate 5 this is 20 + 62 + 4 = 86, so the plate runs from y = 20 - 43 = -23 to 63.
    float h = 20 + 57 + float(cell) + 4;
    EXPECT_EQ(Plate(at), (std::vector<float>{10 - w / 2, 10 + w / 2, 20 - h / 2, 20 + h / 2,
                                             57 + float(cell)}))
        << plate;
  }
}

TEST_F(PlayerLabels, TheNameLabelInDisplayMode1IsAGlyphString) {
  GivePad(2);
  SetMode(1);
  GuestAddr at;
  auto& l = Build<DisplayObject62>(at, 2, 0);
  DisplayObject62::BuildNameLabel(g(), at);
  // Digits start at cell 181 and capitals at 124, so '2' is 183 and 'P', the sixteenth letter, is
  // 139.
  EXPECT_EQ(GlyphCells(l.glyphs), (std::vector<int32_t>{183, 139})) << "'2', then 'P'";
  // Offset 16 is the x of the second vertex, the first glyph's right edge, which is where the pen
  // started: two characters at 2 each, right of the floored 10.
  EXPECT_EQ(g().f32(l.glyphs.vertices.first + 16), 10.0f + 4) << "x + floor(2 x 2)";
  EXPECT_EQ(g().f32(l.glyphs.vertices.first + 4), 20.0f + 3) << "y + floor(3.5)";
  EXPECT_EQ(int32_t(l.glyphs.vertices.base.base.sortKey), 39);
  EXPECT_TRUE(QueuedOf(l.textA).empty());
  std::vector<float> p = Plate(at);
  // The mode 1 plate does not measure the text: two characters at 7 plus the margin of 10 make 24.
  EXPECT_EQ(p[1] - p[0], 2 * 7.0f + 10) << "the width is n times the glyph advance";
}

TEST_F(PlayerLabels, TheTagLabelShowsItsTablesAndTheNameWhenShown) {
  SetMode(0);
  GuestAddr at;
  auto& l = Build<DisplayObject63>(at, 2, 0);
  // The first table's index is held within 0 to 11, so 15 gives T11; the second table is indexed
  // by the slot.
  l.firstText = 15;
  DisplayObject63::BuildTagLabel(g(), at);
  // Slot 2 has no pad: both table texts, no name.
  EXPECT_EQ(QueuedOf(l.textB), (std::vector<Queued>{{u"T11", 6, 11, 20}, {u"U2", 6, 41, 20}}));
  EXPECT_TRUE(QueuedOf(l.textA).empty());
  std::vector<float> p = Plate(at);
  // Two parts of 30, the 0.25 used when no name is shown, and 4 make 64.25. The left edge is 2
  // before the floored 10.
  EXPECT_EQ(p[1] - p[0], 4 + (0.25f + (30.0f + 30.0f))) << "the fixed parts and the default";
  EXPECT_EQ(p[0], 10.0f - 2);
  EXPECT_EQ(float(l.base.position.x), 10.0f) << "floored, never advanced";

  GivePad(2);
  l.firstText = -4;
  // The same label is built again, so both queues are emptied by moving nodesEnd back; otherwise
  // the first build's texts would still lead them.
  auto& t = g().ref<DisplayObject63>(at);
  t.textA.nodesEnd = uint32_t(t.textA.nodesBegin);
  t.textB.nodesEnd = uint32_t(t.textB.nodesBegin);
  DisplayObject63::BuildTagLabel(g(), at);
  EXPECT_EQ(QueuedOf(l.textB)[0].text, u"T0");
  // The name starts at 10 + 30 + 30 = 70, without the offset of 1 that the two table texts have.
  EXPECT_EQ(QueuedOf(l.textA), (std::vector<Queued>{{u"P2", 4, 70, 20}}))
      << "the name at the pen after both parts";
  EXPECT_EQ(l.count, 1);

  SetMode(1);
  l.slot = 2;
  DisplayObject63::BuildTagLabel(g(), at);
  // The three strings are appended in reading order, but each from its last character, so T0, U2
  // and P2 come out reversed. firstText is still -4 and gives T0.
  EXPECT_EQ(GlyphCells(l.glyphs), (std::vector<int32_t>{181, 143, 183, 144, 183, 139}))
      << "'0', 'T', then '2', 'U', then the name";
  EXPECT_EQ(int32_t(l.glyphs.vertices.base.base.sortKey), 39);
}

}  // namespace
}  // namespace qf::test
