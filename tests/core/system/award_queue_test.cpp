// The award queue: queuing for the signed-in active user, one request in flight at a time, the
// failure message, and the start-up and notification resets.
#include "core/system/award_queue.h"
#include "core/drawing/draw_lists.h"
#include "core/system/platform_services.h"
#include "core/system/user_signin.h"
#include "platform/guest_addresses.h"
#include "platform/xam/xnotify.h"
#include "platform/xam/xsystem_ui.h"
#include "platform/xapi/xoverlapped.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

// Keeps the message boxes it is asked for and answers each with its first button.
class BoxHost : public xam::SystemUiHost {
 public:
  // Calls `done` before returning, so a box is already answered when the step that opened it goes
  // on; its completion can still be held back.
  void ShowMessageBox(xam::MessageBoxRequest request,
                      std::function<void(xam::MessageBoxAnswer)> done) override {
    boxes.push_back(std::move(request));
    done({});
  }
  void ShowKeyboard(xam::KeyboardRequest, std::function<void(xam::KeyboardAnswer)> done) override {
    done({true});
  }
  std::vector<xam::MessageBoxRequest> boxes;
};

class AwardQueue : public CoreTest {
 protected:
  AwardQueue() {
    xam::SetSystemUiHost(&host_);
    // The failure box's texts in language 2.
    image().U32(kLanguageIndex, 2);
    // A text's record is 24 bytes, one word per language, so language 2 is at 4 * 2 = 8. The
    // avatar award text's address therefore goes to 72 + 8 = 80.
    const std::pair<uint32_t, std::u16string> texts[] = {
        {0, u"Title"}, {24, u"OK"}, {48, u"No achievement"}, {72, u"No avatar award"}};
    for (const auto& [offset, text] : texts) {
      GuestAddr a = Alloc(uint32_t(2 * text.size() + 2));
      image().WideString(a, text);
      image().U32(kAwardMessageTexts + offset + 8, a);
    }
    ListConstruct(g(), kAwardPendingList);  // as the list's initialiser does
    // Bit 2 and pad 2 name the same user, which queuing and sending need. A test signs that user
    // out by changing the mask alone.
    image().U32(kSignedInMask, 1u << 2);
    image().U32(kActivePadWord, 2);
    // An award's index picks the number that is sent: kind 0 index 3 sends 103, kind 1 index 1
    // sends 201. Kinds 1 and 2 have two entries here, so index 5 of kind 1 has no number.
    image().Words(kAwardNumbersKind0, {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110, 111});
    image().Words(kAwardNumbersKind1, {200, 201});
    image().Words(kAwardNumbersKind2, {300, 301});
    // The award requests start and complete as the test says.
    for (uint32_t request : {addr::kRequestAwardB0008, addr::kRequestAwardB0071}) {
      // The request finds the user and the award number through r4, the count in r3 and its
      // overlapped in r5. `next_` is read when the request starts, so a test must set it before
      // the step that sends.
      Fake(request, [this, request](rex::Guest t) {
        sent_.push_back({request, t.u32(uint32_t(t.ctx.r4.u64)), t.u32(uint32_t(t.ctx.r4.u64) + 4),
                         uint32_t(t.ctx.r3.u64)});
        t.ctx.r3.u64 = xam::CompleteAsync(t, uint32_t(t.ctx.r5.u64), next_);
      });
    }
    // Held completions keep a request in flight until the test releases it; without this the
    // pending state could not be observed.
    xam::HoldCompletions(true);
    AwardQueueInit(g());
  }
  ~AwardQueue() override {
    xam::ResetCompletions();
    xam::ResetSystemUi();
    xam::ResetNotifications();  // the box posts its opening and closing
    xam::SetSystemUiHost(nullptr);
  }

  struct Sent {
    uint32_t request, user, number, count;
    bool operator==(const Sent&) const = default;
  };
  // Walks the circular list from its sentinel and writes each pair as kind * 100 + index, so {1,
  // 5} reads 105. The stored count is checked against the walk. The list must have been
  // constructed.
  std::vector<uint32_t> Pending() {
    std::vector<uint32_t> out;
    GuestAddr s = g().u32(kAwardPendingList);
    for (GuestAddr n = g().u32(s); n != s; n = g().u32(n)) {
      out.push_back(g().u32(n + 8) * 100 + g().u32(n + 12));
    }
    EXPECT_EQ(g().u32(kAwardPendingList + 4), out.size());
    return out;
  }
  bool InFlight() { return g().u8(kAwardInFlight) != 0; }

  std::vector<Sent> sent_;
  xam::Completion next_;
  BoxHost host_;
};

TEST_F(AwardQueue, PairsQueueOnceEachInOrderOnlyForASignedInUser) {
  // A result of 1 says that the user was signed in, not that a pair was added: the duplicate and
  // the index out of range below return 1 as well.
  EXPECT_EQ(QueueAwardKind0(g(), 3), 1u);
  EXPECT_EQ(QueueAwardKind1(g(), 1), 1u);
  EXPECT_EQ(QueueAwardKind0(g(), 3), 1u);  // pending already: not queued again
  EXPECT_EQ(QueueAwardKind2(g(), 0), 1u);
  EXPECT_EQ(QueueAwardKind1(g(), 5), 1u);  // out of range: queued, dropped when sent
  EXPECT_EQ(Pending(), (std::vector<uint32_t>{3, 101, 200, 105}));

  image().U32(kSignedInMask, 1u << 1);  // the active user (2) signs out
  EXPECT_EQ(QueueAwardKind0(g(), 4), 0u);
  // Signing out stops new pairs but leaves the four queued ones in place; only the explicit clear
  // below empties the list.
  EXPECT_EQ(Pending().size(), 4u);
  AwardQueueStep(g());
  EXPECT_TRUE(sent_.empty()) << "nothing is sent without a signed-in user";

  AwardQueueClear(g());
  EXPECT_TRUE(Pending().empty());
}

TEST_F(AwardQueue, OneRequestAtATimeInQueueOrderTheNextStartingTheFrameOneCompletes) {
  QueueAwardKind0(g(), 3);
  QueueAwardKind1(g(), 5);
  QueueAwardKind1(g(), 1);
  QueueAwardKind2(g(), 0);

  // The first request starts through the whole frame update, which shows that the queue's step is
  // part of it. The later steps are called directly.
  PlatformFrameUpdate(g());
  ASSERT_EQ(sent_.size(), 1u);
  EXPECT_EQ(sent_[0], (Sent{addr::kRequestAwardB0008, 2, 103, 1}));
  EXPECT_EQ(g().u32(kAwardKind0Started), 1u);
  EXPECT_TRUE(InFlight());
  EXPECT_EQ(g().u32(kAwardOverlapped), rex::kErrorIoPending);

  AwardQueueStep(g());  // still pending
  EXPECT_EQ(sent_.size(), 1u);

  xam::ReleaseCompletions();
  AwardQueueStep(g());  // completes, drops {1, 5} without a request... and that is this frame
  EXPECT_EQ(sent_.size(), 1u);
  EXPECT_FALSE(InFlight());
  EXPECT_EQ(Pending(), (std::vector<uint32_t>{101, 200}));

  AwardQueueStep(g());
  ASSERT_EQ(sent_.size(), 2u);
  EXPECT_EQ(sent_[1], (Sent{addr::kRequestAwardB0071, 2, 201, 1}));
  EXPECT_EQ(g().u32(kAwardKindInFlight), 1u);

  // Completion and the next start in one frame; the gamer picture goes to the system call.
  xam::ReleaseCompletions();
  AwardQueueStep(g());
  EXPECT_TRUE(InFlight());
  EXPECT_EQ(g().u32(kAwardKindInFlight), 2u);
  // Kind 2 goes through neither of the two faked requests, so `sent_` cannot show it; the count of
  // running operations does. The list is already empty because a pair leaves it when its request
  // starts, not when it ends.
  EXPECT_EQ(xam::RunningOperations(), 1u);
  EXPECT_TRUE(Pending().empty());
  EXPECT_FALSE(logs().Contains("failed"));
}

TEST_F(AwardQueue, AFailedRequestIsReportedOnceAndNotRetried) {
  // The extended code decides whether the player is told: error 1627 with 0 or 1 stays silent,
  // while 1627 with 0x80070005 shows the box for both kinds.
  struct Case {
    uint32_t kind, error, extended;
    bool message;
  } cases[] = {
      {0, 0, 0, false},
      {0, 1627, 1, false},
      {0, 1627, 0x80070005, true},
      {1, 1627, 0x80070005, true},
      {1, 1627, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.kind << "/" << c.error << "/" << c.extended);
    logs().Clear();
    next_ = {c.error, c.extended};
    c.kind == 0 ? QueueAwardKind0(g(), 0) : QueueAwardKind1(g(), 0);
    AwardQueueStep(g());
    ASSERT_TRUE(InFlight());
    xam::ReleaseCompletions();
    // A release alone changes nothing in the queue; it takes this second step to see the finished
    // request, clear the in-flight flag and open the box.
    AwardQueueStep(g());
    EXPECT_FALSE(InFlight());
    EXPECT_EQ(logs().Contains("the player is shown the failure message"), c.message);
    ASSERT_EQ(host_.boxes.size(), c.message ? 1u : 0u);
    if (c.message) {
      const auto& box = host_.boxes[0];
      EXPECT_EQ(box.title, u"Title");
      EXPECT_EQ(box.text, c.kind == 0 ? u"No achievement" : u"No avatar award");
      EXPECT_EQ(box.buttons, std::vector<std::u16string>{u"OK"});
      EXPECT_EQ(box.focus, 0u);
      EXPECT_EQ(box.flags, 1u);
    }
    // Each case counts boxes from zero, so the last case's box has to go first.
    host_.boxes.clear();
    xam::ReleaseCompletions();  // the box's own completion
    EXPECT_TRUE(Pending().empty());
  }
  size_t sent = sent_.size();
  AwardQueueStep(g());
  EXPECT_EQ(sent_.size(), sent) << "nothing is retried";
}

TEST_F(AwardQueue, StartUpClearsTheRequestAndEmptiesTheList) {
  QueueAwardKind0(g(), 1);
  QueueAwardKind0(g(), 2);
  AwardQueueStep(g());
  // Seven distinct words, so that the clearing can be measured: words 0 to 4 must become 0, and
  // the word at offset 20 must still hold its 5.
  image().Words(kAwardOverlapped, {997, 1, 2, 3, 4, 5, 6});
  // The step has taken one of the two pairs, so a single node is left and the count must fall by
  // one; the list's sentinel stays allocated.
  uint32_t blocks = heap().live_blocks();
  AwardQueueInit(g());
  EXPECT_FALSE(InFlight());
  EXPECT_EQ(g().u32(kAwardKindInFlight), 0u);
  EXPECT_EQ(g().u32(kAwardKind0Started), 0u);
  EXPECT_TRUE(Pending().empty());
  EXPECT_EQ(heap().live_blocks(), blocks - 1) << "the pending node is freed";
  for (uint32_t w = 0; w < 5; ++w) EXPECT_EQ(g().u32(kAwardOverlapped + 4 * w), 0u);
  EXPECT_EQ(g().u32(kAwardOverlapped + 20), 5u) << "only the first five words are cleared";
}

TEST_F(AwardQueue, WithoutMemoryOrAListTheAwardIsDropped) {
  heap().FailAll(true);
  // Running out of memory loses the award without telling the caller, who still gets 1; the log is
  // the only trace.
  EXPECT_EQ(QueueAwardKind0(g(), 1), 1u);
  heap().FailAll(false);
  EXPECT_TRUE(Pending().empty());
  EXPECT_TRUE(logs().Contains("no memory to queue an award"));

  image().U32(kAwardPendingList, 0);  // a list its initialiser never made
  EXPECT_EQ(QueueAwardKind0(g(), 1), 1u);
  // Adding, stepping and popping must each cope with a list address of 0, and the award is lost as
  // it is without memory.
  AwardQueueStep(g());
  AwardListPopFront(g(), kAwardPendingList);
  EXPECT_TRUE(sent_.empty());
}

}  // namespace
}  // namespace qf::test
