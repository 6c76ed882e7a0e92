/*
 * Checks two-choice dialogs, the message panel built on them, and an animated waiting list. The
 * dialog tests put the cursor on a choice, press a button and read back the answer, the close
 * flags and the pending state. The message panel also asks a session service about its sender on
 * input, and a fake service table supplies that answer. The waiting list is drawn frame by frame
 * to follow its counter and dots.
 */
#include "ui/panels/message_panel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flow/dialog_pages.h"
#include "core/session/session_service.h"
#include "core/system/session_request.h"
#include "platform/guest_addresses.h"
#include "platform/net/xsession.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/ui/panels/lobby_panels_fixture.h"
#include "ui/panels/dialog_lists.h"

namespace qf::test {
namespace {

constexpr uint32_t kB = 0x2000;

class MessagePanelTest : public LobbyPanelsTest {
 protected:
  MessagePanelTest() {
    PlantMap(4, 77, 2);
    PlantMap(0, 32, 2);
    image().WideString(kLegendTrailer, u"?");
  }
  // Two choices, the cursor on `choice`, active with input.
  GuestAddr TwoChoices(int32_t choice) {
    GuestAddr m = NewMenu();
    BuildPlainDialogItems(g(), m);
    W(m).state.current = kWidgetActive;
    W(m).state.pending = kWidgetActive;
    W(m).inputEnabled = 1;
    W(m).selectedIndex = choice;
    return m;
  }
  // A session service whose member query answers `known`.
  void Service(bool known) {
    // The fake service is an object whose first word points to its table, where only the member
    // query is filled. The query takes the id in r4 and answers in r3, nonzero for a known member.
    GuestAddr table = Alloc(4 * 32), service = Alloc(16);
    GuestAddr query = NextFakeAddress();
    Fake(query, [this, known](rex::Guest g) {
      queried = g.ctx.r4.u64;
      g.ctx.r3.u64 = known ? 0x1000 : 0;
    });
    image().U32(table + 4 * xsession::kServiceMemberByXuid, query);
    image().U32(service, table);
    image().U32(kSessionService, service);
  }
  uint64_t queried = 0;
};

TEST_F(MessagePanelTest, BackMovesToTheSecondChoiceThenCloses) {
  GuestAddr m = TwoChoices(0);
  // The first press of back on choice 0 only moves the cursor to choice 1, with sound 0; back
  // pressed there closes the dialog.
  EXPECT_EQ(Side(TwoChoiceBackInput, m, 0, kB), std::vector<uint32_t>{0});
  EXPECT_EQ(W(m).selectedIndex, 1);
  EXPECT_EQ(W(m).state.pending, kWidgetActive);
  Press(m, 0);
  // An answer of 1 means the dialog stays open, 0 that it is closing.
  EXPECT_EQ(TwoChoiceBackInput(g(), m), 1u);
  Press(m, kB);
  EXPECT_EQ(TwoChoiceBackInput(g(), m), 0u);
  EXPECT_EQ(W(m).closedByBack, 1);
  EXPECT_EQ(W(m).state.pending, kWidgetClosing);
}

TEST_F(MessagePanelTest, ConfirmIsIgnoredOnTheSecondChoiceOnly) {
  GuestAddr m = TwoChoices(1);
  Press(m, kA);
  EXPECT_EQ(AcceptUnlessChoiceOne(g(), m), 1u);
  EXPECT_EQ(W(m).closedByAccept, 0);
  W(m).selectedIndex = 0;
  EXPECT_EQ(AcceptUnlessChoiceOne(g(), m), 0u);
  EXPECT_EQ(W(m).closedByAccept, 1);
  // A fresh dialog with the same cursor and button: the plain accept closes on choice 1, where the
  // other one ignores it.
  GuestAddr n = TwoChoices(1);
  Press(n, kA);
  EXPECT_EQ(AcceptCloses(g(), n), 0u);
  EXPECT_EQ(W(n).closedByAccept, 1);
}

TEST_F(MessagePanelTest, SenderIsKeptAndTheServiceKeepsThePanelOpen) {
  GuestAddr p = Alloc(sizeof(MessagePanel));
  MessagePanel::Construct(g(), p);
  EXPECT_EQ(W(p).vtable, MessagePanel::kVTable);
  MessagePanel::SetSender(g(), p, 0x0009000012345678ull, Wide(u""));
  auto& panel = g().ref<MessagePanel>(p);
  EXPECT_EQ(panel.senderId, 0x0009000012345678ull);
  EXPECT_EQ(stl::WString::Read(g(), rex::AddrOf(p, &MessagePanel::senderName)), u"?");
  // A second sender rebuilds the list in place, so the name is replaced and the item count stays
  // at seven.
  MessagePanel::SetSender(g(), p, 7, Wide(u"A long sender name"));
  auto items = Items(p);
  ASSERT_EQ(items.size(), 7u);  // two lines, spacer, name, spacer, two choices: not doubled
  EXPECT_EQ(items[3].text, u"A long sender name");

  W(p).state.current = kWidgetActive;
  W(p).inputEnabled = 1;
  Service(true);
  Press(p, 0);
  EXPECT_EQ(MessagePanel::HandleInput(g(), p), 1u);
  // The id asked for is the one given last, 7, not the first sender's.
  EXPECT_EQ(queried, 7u);
  W(p).selectedIndex = 1;
  Press(p, kB);
  EXPECT_EQ(MessagePanel::HandleInput(g(), p), 0u);
  EXPECT_EQ(W(p).closedByBack, 1);
  // Once the service no longer knows the sender, or is gone, the panel closes by itself.
  for (bool service : {true, false}) {
    // The panel has already been closed by the step before, so its flag and pending state are put
    // back for each pass.
    W(p).closedByBack = 0;
    W(p).state.pending = kWidgetActive;
    if (service) {
      Service(false);
    } else {
      image().U32(kSessionService, 0);
    }
    Press(p, 0);
    EXPECT_EQ(MessagePanel::HandleInput(g(), p), 0u) << service;
    EXPECT_EQ(W(p).closedByBack, 1);
    EXPECT_EQ(W(p).state.pending, kWidgetClosing);
  }
}

TEST_F(MessagePanelTest, WaitingListCountsTo240AndRebuildsInPlace) {
  PlantMap(4, 58, 1);
  image().WideString(kStorageItemName, u"wait");
  image().WideString(addr::kOverlayDots, u".");
  GuestAddr w = NewMenu(sizeof(WaitingList));
  W(w).inputEnabled = 1;
  WaitingPanelSetUp(g(), w);
  // Set-up starts the counter at its limit, so the first draw wraps to 0. The dots are the counter
  // divided by 30: 240 gives eight, 210 to 239 give seven, and 0 to 29 none.
  EXPECT_EQ(g().ref<WaitingList>(w).counter, 240);
  EXPECT_EQ(W(w).inputEnabled, 0);
  EXPECT_EQ(Items(w)[1].text, u"wait........");
  auto ids = Ids(w);
  const float row = M(w).rowOffset;
  std::vector<int32_t> counters;
  std::vector<std::u16string> lines;
  // Two full rounds of 240 draws and one more, so that the wrap to 0 is seen at draws 240 and 480.
  for (int frame = 0; frame < 481; ++frame) {
    WaitingPanelDraw(g(), w);
    counters.push_back(g().ref<WaitingList>(w).counter);
    lines.push_back(Items(w)[1].text);
  }
  EXPECT_EQ(counters[0], 0);
  EXPECT_EQ(lines[0], u"wait");
  EXPECT_EQ(lines[29], u"wait");
  EXPECT_EQ(counters[210], 210);
  EXPECT_EQ(lines[210], u"wait.......");
  EXPECT_EQ(lines[239], u"wait.......");
  EXPECT_EQ(counters[240], 0);
  EXPECT_EQ(counters[480], 0);
  // The text changes on later draws, but the items are replaced rather than added to.
  EXPECT_EQ(Items(w).size(), 2u);
  EXPECT_EQ(Ids(w), ids);  // the set-up's layout stays
  EXPECT_EQ(M(w).rowOffset, row);
}

}  // namespace
}  // namespace qf::test
