// The text verification request: the thread on hardware thread 3, the platform call's arguments,
// polling the record, the verdict, and the refusals.
#include "core/system/text_verify.h"
#include "core/system/platform_services.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "platform/xam/xstring_verify.h"
#include "platform/xapi/xobject.h"
#include "platform/xapi/xoverlapped.h"
#include "platform/xapi/xthread.h"
#include "tests/core/support/core_fixture.h"

namespace qf::test {
namespace {

class TextVerify : public CoreTest {
 protected:
  TextVerify() {
    image().U32(kLanguageIndex, 2);
    image().U32(kTextVerifyLocales + 8, Text("fr-FR"));
    // The platform's check: answers `answer_`; a pending answer completes with `completion_`
    // when the test releases it, writing `verdict_` as the result first.
    Fake(addr::kXStringVerify, [this](rex::Guest t) {
      args_ = {uint32_t(t.ctx.r3.u64), uint32_t(t.ctx.r4.u64), uint32_t(t.ctx.r5.u64),
               uint32_t(t.ctx.r6.u64), uint32_t(t.ctx.r7.u64), uint32_t(t.ctx.r8.u64),
               uint32_t(t.ctx.r9.u64)};
      if (answer_ == rex::kErrorIoPending) {
        t.set_u16(kTextVerifyResponse, 1);
        t.set_u32(t.u32(kTextVerifyResults), verdict_);
        xam::CompleteAsync(t, kTextVerifyOverlapped, completion_);
      }
      t.ctx.r3.u64 = answer_;
    });
    xam::HoldCompletions(true);
    TextVerifyInit(g());
  }
  ~TextVerify() override { xam::ResetCompletions(); }

  // Starts a check of `text` and waits for its thread to end.
  uint32_t StartAndWait(const std::u16string& text) {
    GuestAddr t = Alloc(uint32_t(2 * text.size() + 2));
    WriteGuestWideString(base(), t, text);
    uint32_t started = TextVerifyStart(g(), t);
    if (started) {
      EXPECT_EQ(xapi::WaitForSingleObject(g(), g().u32(kTextVerifyThreadHandle), 5000),
                xapi::kWaitObject0);
    }
    return started;
  }

  uint32_t answer_ = rex::kErrorIoPending;
  uint32_t verdict_ = 0;
  xam::Completion completion_;
  std::vector<uint32_t> args_;
};

TEST_F(TextVerify, InitClearsTheStateAndKeepsAResultWord) {
  EXPECT_NE(g().u32(kTextVerifyResults), 0u);
  EXPECT_EQ(g().u8(kTextVerifyBusy), 0u);
  EXPECT_EQ(g().u8(kTextVerifyFailed), 0u);
  EXPECT_EQ(g().u32(kTextVerifyThreadHandle), 0u);
  for (uint32_t w = 0; w < 7; ++w) EXPECT_EQ(g().u32(kTextVerifyOverlapped + 4 * w), 0u);
}

TEST_F(TextVerify, ACheckRunsOnItsThreadAndIsPolledUntilThePlatformAnswers) {
  ASSERT_EQ(StartAndWait(u"Quill"), 1u);
  EXPECT_EQ(args_,
            (std::vector<uint32_t>{0, g().u32(kTextVerifyLocales + 8), 1, kTextVerifyStringData, 10,
                                   kTextVerifyResponse, kTextVerifyOverlapped}));
  EXPECT_EQ(g().u16(kTextVerifyStringData), 5u);
  EXPECT_EQ(g().u32(kTextVerifyStringData + 2), kTextVerifyText);
  EXPECT_EQ(ReadGuestWideString(base(), kTextVerifyText), u"Quill");
  auto thread = xapi::LookupObjectAs<xapi::Thread>(g().u32(kTextVerifyThreadHandle));
  ASSERT_TRUE(thread);
  EXPECT_EQ(thread->processor(), 3);

  // The thread has ended but the platform has not answered.
  EXPECT_EQ(TextVerifyFinish(g()), 0u);
  EXPECT_EQ(TextVerifyPassed(g()), 0u);
  EXPECT_EQ(TextVerifyPoll(g()), 1u);
  uint32_t handle = g().u32(kTextVerifyThreadHandle);
  xam::ReleaseCompletions();
  EXPECT_EQ(TextVerifyFinish(g()), 1u);
  EXPECT_EQ(g().u32(kTextVerifyThreadHandle), 0u);
  EXPECT_EQ(xapi::CloseHandle(g(), handle), 0u) << "the thread's handle was closed";
  EXPECT_EQ(TextVerifyPassed(g()), 1u);
  EXPECT_EQ(TextVerifyPoll(g()), 0u);

  // A refused text: the platform's result is not 0.
  verdict_ = 5;
  ASSERT_EQ(StartAndWait(u""), 1u);
  EXPECT_EQ(g().u16(kTextVerifyStringData), 0u) << "an empty text is submitted with length 0";
  xam::ReleaseCompletions();
  EXPECT_EQ(TextVerifyFinish(g()), 1u);
  EXPECT_EQ(TextVerifyPassed(g()), 0u);
  EXPECT_EQ(TextVerifyPoll(g()), 0u);
}

TEST_F(TextVerify, ARequestIsRefusedWhileTheLastOneRuns) {
  GuestAddr t = Alloc(16);
  WriteGuestWideString(base(), t, u"ab");
  image().U8(kTextVerifyBusy, 1);  // a thread that has not run yet
  EXPECT_EQ(TextVerifyStart(g(), t), 0u);
  EXPECT_EQ(TextVerifyFinish(g()), 0u);
  image().U8(kTextVerifyBusy, 0);

  ASSERT_EQ(StartAndWait(u"first"), 1u);
  // The platform still holds the first request's records: the text buffer stays as it is.
  WriteGuestWideString(base(), t, u"second");
  EXPECT_EQ(TextVerifyStart(g(), t), 0u);
  EXPECT_EQ(ReadGuestWideString(base(), kTextVerifyText), u"first");
  EXPECT_EQ(g().u8(kTextVerifyFailed), 0u);
  xam::ReleaseCompletions();
  // A start after the answer closes the first thread's handle before the next thread starts.
  uint32_t first = g().u32(kTextVerifyThreadHandle);
  ASSERT_EQ(StartAndWait(u"second"), 1u);
  EXPECT_EQ(xapi::CloseHandle(g(), first), 0u);
  EXPECT_NE(g().u32(kTextVerifyThreadHandle), first);
}

TEST_F(TextVerify, FailuresCountAsFailedNeverAsAccepted) {
  struct Case {
    const char* what;
    uint32_t answer;
    uint32_t length;
    bool failThread;
    uint32_t started;
  } cases[] = {
      {"refused at once", 87, 4, false, 1},
      {"answered at once", 0, 4, false, 1},
      {"512 units", rex::kErrorIoPending, 512, false, 0},
      {"no thread", rex::kErrorIoPending, 4, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    answer_ = c.answer;
    std::u16string text(c.length, u'x');
    GuestAddr t = Alloc(uint32_t(2 * text.size() + 2));
    WriteGuestWideString(base(), t, text);
    heap().FailAll(c.failThread);  // no memory for the thread's stack
    uint32_t started = TextVerifyStart(g(), t);
    heap().FailAll(false);
    EXPECT_EQ(started, c.started);
    if (started) {
      EXPECT_EQ(xapi::WaitForSingleObject(g(), g().u32(kTextVerifyThreadHandle), 5000),
                xapi::kWaitObject0);
    }
    EXPECT_EQ(g().u8(kTextVerifyBusy), 0u);
    EXPECT_EQ(TextVerifyFinish(g()), 1u);
    bool accepted = c.answer == 0;  // the platform took it and wrote no refusal
    EXPECT_EQ(TextVerifyPassed(g()), accepted ? 1u : 0u);
    EXPECT_EQ(TextVerifyPoll(g()), accepted ? 0u : 1u);
  }
}

TEST_F(TextVerify, OfflineEveryTextIsRefused) {
  runtime().RegisterFunction(addr::kXStringVerify, &rex::GuestEntry<&xapi::XStringVerify>);
  xam::HoldCompletions(false);
  ASSERT_EQ(StartAndWait(u"name"), 1u);
  xam::DrainCompletions();
  EXPECT_EQ(TextVerifyFinish(g()), 1u);
  EXPECT_EQ(TextVerifyPassed(g()), 0u);
  EXPECT_EQ(TextVerifyPoll(g()), 1u);
}

}  // namespace
}  // namespace qf::test
