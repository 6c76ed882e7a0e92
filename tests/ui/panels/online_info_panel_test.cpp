/*
 * Checks the list shown on the online information panel. A status byte chooses between the
 * completed lines, which end with a profile name, and the waiting lines. The name comes from a
 * text map or from a record of the profile table, depending on the source and index stored in the
 * settings. Tests set these values, build the list into one shared menu and read its entries back.
 */
#include "ui/panels/online_info_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/records/settings.h"
#include "core/system/text_verify.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/panels/panel_values.h"

namespace qf::test {
namespace {

class OnlineInfoTest : public LobbyPanelsTest {
 protected:
  OnlineInfoTest() {
    PlantMap(4, 23, 2);
    PlantMap(4, 15, 3);
    PlantMap(4, 67, 1);
    PlantMap(0, 34, 8);
    PlantMap(0, 35, 8);
    image().WideString(panel_values::kProfileLineLead, u": ");
    menu = NewMenu();
  }
  // The byte records failure, so completed is stored as 0.
  void Completed(bool done) { image().U8(kTextVerifyFailed, done ? 0 : 1); }
  void Select(int8_t source, uint8_t index) {
    S().profileSource = source;
    S().profileIndex = index;
  }
  // Record `n`'s name: `length` characters 'a', 'b', ... and then (when it fits) a terminator.
  void Name(uint32_t n, uint32_t length) {
    GuestAddr name = GetProfileTable(g()) + n * uint32_t(sizeof(ProfileRecord)) +
                     uint32_t(offsetof(ProfileRecord, name));
    for (uint32_t i = 0; i < ProfileRecord::kNameUnits; ++i) {
      // A length equal to the field's size leaves no terminator, so a reader must stop at the
      // field's end.
      g().set_u16(name + 2 * i, i < length ? uint16_t(u'a' + i) : 0);
    }
  }
  std::u16string NameLine() {
    BuildOnlineInfoPanelItems(g(), menu);
    auto items = Items(menu);
    return items.empty() ? u"" : items.back().text;
  }
  GuestAddr menu = 0;
};

TEST_F(OnlineInfoTest, CompletedShowsItsLinesAndTheProfileOtherwiseTheWaitingLines) {
  Completed(true);
  Select(0, 3);
  for (int build = 0; build < 2; ++build) {  // a second build gives the same entries
    BuildOnlineInfoPanelItems(g(), menu);
    auto items = Items(menu);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0].text, Named(4, 23, 0));
    EXPECT_EQ(items[1].text, Named(4, 23, 1));
    EXPECT_EQ(items[2].kind, kTextItemSpacer);
    EXPECT_EQ(items[3].text, Named(4, 67, 0) + u": " + Named(0, 34, 3));
    // None of the entries can be selected, so the menu has no ids.
    EXPECT_TRUE(Ids(menu).empty());
  }
  Completed(false);
  BuildOnlineInfoPanelItems(g(), menu);
  auto items = Items(menu);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[2].text, Named(4, 15, 2));
}

TEST_F(OnlineInfoTest, NameSources) {
  Completed(true);
  const std::u16string lead = Named(4, 67, 0) + u": ";
  Name(13, 5);
  Name(89, 16);
  Name(90 - 9, 17);  // a full field, shown whole
  struct Case {
    int8_t source;
    uint8_t index;
    std::u16string name;
  };
  // Source 0 names an entry of map 34, and sources 1 and -4 one of map 35. From the table, the
  // record is (source - 2) * 9 + index: 3 and 4 give 13, 11 and 8 give 89, 11 and 0 give 81.
  // Source 12 would start at record 90 and shows no name.
  const Case cases[] = {
      {1, 2, Named(0, 35, 2)},
      {-4, 5, Named(0, 35, 5)},
      {3, 4, u"abcde"},
      {11, 8, u"abcdefghijklmnop"},
      {11, 0, u"abcdefghijklmnopq"},
      {12, 0, u""},
      {2, 9, u""},
      {0, 40, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.source) << " " << int(c.index));
    Select(c.source, c.index);
    EXPECT_EQ(NameLine(), lead + c.name);
  }
}

}  // namespace
}  // namespace qf::test
