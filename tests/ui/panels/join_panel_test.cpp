#include "ui/panels/join_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/input/input.h"
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/system/user_signin.h"
#include "platform/xam/xuser.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/panels/lobby_panels_fixture.h"

namespace qf::test {
namespace {

constexpr uint32_t kB = 0x2000;

class JoinPanelTest : public LobbyPanelsTest {
 protected:
  JoinPanelTest() {
    xam::ResetUsers();
    for (int32_t pad = 0; pad < 4; ++pad) {
      Plug(pad, true);
      GuestAddr p = Alloc(sizeof(JoinPanel));
      Widget::Construct(g(), p);
      TextObjectConstruct(g(), rex::AddrOf(p, &JoinPanel::nameText));
      JoinPanel::SetUp(g(), p);
      W(p).input.memberIndex = int8_t(pad);
      W(p).state.current = kWidgetActive;
      W(p).state.pending = kWidgetActive;
      W(p).inputEnabled = 1;
      W(p).height = 10.0f;
      panels[pad] = p;
    }
    for (int16_t map : {30, 31, 32, 34}) PlantMap(4, map, 8);
    image().WideString(kJoinLineSeparator, u"~");
    SetUiPad(g(), 9);  // no panel's pad is the primary one
  }
  ~JoinPanelTest() override { xam::ResetUsers(); }

  void Plug(int32_t pad, bool in) { image().U32(kPadStatusWords + 4 * uint32_t(pad), in ? 1 : 0); }
  int32_t Slot(int32_t slot) { return PlayerSetup::GetPad(g(), GetPlayerSetup(g()), slot); }
  // One frame of every panel, `pressed` on panel `pad` alone.
  void Frame(int32_t pad = -1, uint32_t pressed = 0) {
    for (int32_t k = 0; k < 4; ++k) {
      Press(panels[k], k == pad ? pressed : 0);
      JoinPanel::UpdateActive(g(), panels[k]);
    }
  }
  std::u16string Line1(int32_t pad) {
    ClearQueue(rex::AddrOf(panels[pad], &Widget::primaryText));
    JoinPanel::Draw(g(), panels[pad]);
    // The main text draws each string with its outline passes: line 1 comes first.
    auto q = QueuedOn(rex::AddrOf(panels[pad], &Widget::primaryText));
    return q.empty() ? u"" : q[0].text;
  }
  GuestAddr panels[4] = {};
};

TEST_F(JoinPanelTest, PadsJoinIntoTheLowestFreeSlotsAndNumberAsTheyShould) {
  for (uint8_t signed_in : {0, 1}) {
    SCOPED_TRACE(int(signed_in));
    for (int32_t slot = 0; slot < 4; ++slot) SetPad(slot, false);
    for (GuestAddr p : panels) g().ref<JoinPanel>(p).signInRequired = signed_in;
    image().U32(kSignedInMask, 0xF);
    ClearSounds();
    Frame(2, kA);
    Frame(0, kA);
    EXPECT_EQ(Slot(0), 2);
    EXPECT_EQ(Slot(1), 0);
    EXPECT_EQ(Slot(2), -1);
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{69, 69}));
    EXPECT_EQ(CountAssignedPadsBelow(g(), panels[2]), 1u);
    EXPECT_EQ(FindSlotOfPanelPad(g(), panels[3]), -1);
    // Player labels: the slot number, or the count of joined pads below with sign-in.
    EXPECT_EQ(Line1(2), Named(4, 34, signed_in ? 1 : 0) + u"~~");
    EXPECT_EQ(Line1(0), Named(4, 34, signed_in ? 0 : 1) + u"~~");
    // Pad 2 leaves, pad 3 takes the lowest free slot.
    Frame(2, kB);
    Frame(3, kA);
    EXPECT_EQ(Slot(0), 3);
  }
}

TEST_F(JoinPanelTest, AJoinedPadsNameIsDrawnOnTheUiLayer) {
  SetPad(0, false);
  PlayerSetup::SetPad(g(), GetPlayerSetup(g()), 0, 1);
  const GuestAddr name = rex::AddrOf(panels[1], &JoinPanel::nameText);
  JoinPanel::Draw(g(), panels[1]);
  ASSERT_FALSE(QueuedOn(name).empty()) << "the name line";
  std::vector<uint32_t> layers;  // the draw layers whose lists hold the name text
  for (uint32_t layer = 0; layer < gfx::kDrawLayerCount; ++layer) {
    const std::vector<uint32_t> list = ListValues(gfx::kDrawLayerLists + 12 * layer);
    if (std::find(list.begin(), list.end(), name) != list.end()) layers.push_back(layer);
  }
  EXPECT_EQ(layers, std::vector<uint32_t>{11});
}

TEST_F(JoinPanelTest, SignInUiWithFourPanesThenAnAutomaticJoin) {
  for (GuestAddr p : panels) SetPanelFlagByte(g(), p);
  image().U32(kSignedInMask, 0);
  Frame(1, kA);
  EXPECT_EQ(g().u8(kSignInUiRequested), 1);
  EXPECT_EQ(g().u32(kSignInUiPanes), 4u);
  EXPECT_EQ(Slot(0), -1);
  Frame();  // the UI is pending: nobody acts
  EXPECT_EQ(g().ref<JoinPanel>(panels[1]).signInRequested, 1);
  image().U8(kSignInUiRequested, 0);
  image().U32(kSignedInMask, 1u << 1);  // the user signed in there
  ClearSounds();
  Frame();
  EXPECT_EQ(Slot(0), 1);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{69});
  // Signing out leaves the slot.
  image().U32(kSignedInMask, 0);
  Frame();
  EXPECT_EQ(Slot(0), -1);
  EXPECT_EQ(Sounds().back(), 333u);
}

TEST_F(JoinPanelTest, PrimaryUnpluggedBusyAndAFullTable) {
  SetUiPad(g(), 0);
  Frame(0, kA);
  EXPECT_EQ(Slot(0), -1);  // the primary player's panel takes no input
  EXPECT_NE(Line1(0).find(Named(4, 31, 0)), std::u16string::npos);
  Frame(1, kA);
  ASSERT_EQ(Slot(0), 1);
  Plug(1, false);
  Frame();
  EXPECT_EQ(Slot(0), -1);
  EXPECT_EQ(Sounds().back(), 333u);
  // A disconnected pad's panel shows only its pad line, dimmed.
  ClearQueue(rex::AddrOf(panels[1], &Widget::primaryText));
  JoinPanel::Draw(g(), panels[1]);
  auto q = QueuedOn(rex::AddrOf(panels[1], &Widget::primaryText));
  ASSERT_FALSE(q.empty());
  for (const auto& line : q) EXPECT_EQ(line.text, Named(4, 30, 1));
  EXPECT_EQ(q.back().colour[0], 0.5f);
  // While the system UI is up, nobody joins.
  Plug(1, true);
  image().U8(kSystemUiVisible, 1);
  Frame(2, kA);
  EXPECT_EQ(Slot(0), -1);
  image().U8(kSystemUiVisible, 0);
  // Four slots held by pads no panel owns: a join writes nothing and is refused.
  for (int32_t slot = 0; slot < 4; ++slot) {
    PlayerSetup::SetPad(g(), GetPlayerSetup(g()), slot, uint8_t(4 + slot));
  }
  ClearSounds();
  Frame(2, kA);
  EXPECT_EQ(Sounds(), std::vector<uint32_t>{339});
  for (int32_t slot = 0; slot < 4; ++slot) EXPECT_EQ(Slot(slot), 4 + slot);
  EXPECT_EQ(PlayerSetup::GetPad(g(), GetPlayerSetup(g()), 4), -1);
}

}  // namespace
}  // namespace qf::test
