// The session notice ring and its overlay: posting and dropping notices, the overlay's states,
// its 180-frame timer and its faster pace while notices wait.
#include <vector>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/image_constants.h"
#include "core/session/session_service.h"
#include "core/sprites/quad_sprite.h"
#include "core/system/platform_services.h"
#include "core/system/session_notice_overlay.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "tests/core/support/text_draw_fixture.h"

namespace qf::test {
namespace {

constexpr uint32_t kLayer = 14;
constexpr uint64_t kXuid = 0x0009000000ABCDEFull;

// Builds the guest state the overlay reads: a text object, a panel with a fake table, one
// language's strings and a session service. Tests post notices, set state_, then call Frame, which
// leaves the registered drawables in shown_ and the text colour in colour_.
class SessionNoticeTest : public TextDrawTest {
 protected:
  SessionNoticeTest() {
    InitDrawLayerLists(g());
    InitDrawPassLists(g());
    text_ = NewText();
    T(text_).shadow = 0;
    T(text_).layer = kLayer;
    image().U32(kSessionNoticeText, text_);
    // Language 1: join "+<name>!", leave "-<name>?".
    image().U32(kLanguageIndex, 1);
    // The tables hold one 4-byte pointer per language, so language 1 is at offset 4.
    image().U32(kSessionNoticeJoinPrefixes + 4, Wide(u"+"));
    image().U32(kSessionNoticeJoinSuffixes + 4, Wide(u"!"));
    image().U32(kSessionNoticeLeavePrefixes + 4, Wide(u"-"));
    image().U32(kSessionNoticeLeaveSuffixes + 4, Wide(u"?"));
    image().Floats(addr::kOverlayTextX, {100});
    image().Floats(kSessionNoticeY, {50});
    image().Floats(addr::kOverlayPanelMarginY, {2});
    image().Floats(addr::kFixedPitchWide, {10});
    image().Floats(addr::kOverlayPanelExtraHeight, {6});
    // A panel whose table answers slot 6 (build vertices) with a recording fake, and joins no
    // pass list (slots 3 and 4).
    build_ = NextFakeAddress();
    FakeReturning(build_, 0);
    uint32_t no_pass = NextFakeAddress();
    FakeReturning(no_pass, 0);
    uint32_t table = Alloc(28);
    image().VTable(table, {0, 0, 0, no_pass, no_pass, 0, build_});
    panel_ = Alloc(304);
    image().U32(panel_, table);
    image().U32(panel_ + 4, kLayer);
    image().U32(kSessionNoticePanel, panel_);
    // A session service whose state the test sets.
    uint32_t service = Alloc(8), stable = Alloc(27 * 4), slot = NextFakeAddress();
    // Slot 26 answers the session state. The value is sign-extended, so states such as -1 and -2
    // arrive as negative numbers.
    Fake(slot, [this](rex::Guest g) { g.ctx.r3.u64 = uint64_t(int64_t(state_)); });
    image().U32(stable + 26 * 4, slot);
    image().U32(service, stable);
    image().U32(kSessionService, service);
    ResetSessionNoticeQueue(g());
  }
  ~SessionNoticeTest() override {
    TeardownDrawLayerLists(g());
    TeardownDrawPassLists(g());
  }

  SessionNotice& Notice(int32_t i) { return SessionNoticeRing(g()).at(i); }
  int32_t ReadIndex() { return SessionNoticeRing(g()).read_index(); }
  void Post(std::u16string_view name, bool joined, uint64_t xuid = kXuid) {
    PostSessionNotice(g(), Wide(name), xuid, joined);
  }
  // One frame: the overlay's step, then the text object drawn (which empties its queue) and the
  // layer lists emptied. Answers the line shown, or "" when nothing was queued.
  std::u16string Frame() {
    UpdateSessionNoticeOverlay(g());
    // The layer is read before the draw and the clearing below, which empty what the step queued.
    shown_ = Layer();
    auto nodes = Nodes(text_);
    std::u16string line;
    if (!nodes.empty()) {
      colour_ = {nodes[0].colour[0], nodes[0].colour[1], nodes[0].colour[2], nodes[0].colour[3]};
      line = stl::WString::Read(g(), T(text_).nodesBegin + kTextNodeText);
    }
    TextObjectDraw(g(), text_);
    ListClearAndFree(g(), LayerList());
    return line;
  }
  uint32_t LayerList() { return gfx::kDrawLayerLists + 12 * kLayer; }
  // The drawables registered in the notice's layer, in order.
  std::vector<uint32_t> Layer() {
    std::vector<uint32_t> out;
    uint32_t sentinel = g().u32(LayerList());
    // The list is circular: word 0 of a node is the next node, the drawable is at offset 8, and
    // the walk ends on returning to the sentinel, so an empty list yields nothing.
    for (uint32_t n = g().u32(sentinel); n != sentinel; n = g().u32(n))
      out.push_back(g().u32(n + 8));
    return out;
  }

  uint32_t text_ = 0, panel_ = 0, build_ = 0;
  int32_t state_ = 6;
  std::vector<uint32_t> shown_;
  std::array<float, 4> colour_{};
};

TEST_F(SessionNoticeTest, OneJoinNoticeShowsForExactly180Frames) {
  Post(u"AB", true);
  for (int frame = 0; frame < 180; ++frame) {
    ASSERT_EQ(Frame(), u"+AB!") << "frame " << frame;
    ASSERT_EQ(shown_, (std::vector<uint32_t>{panel_, text_})) << "the panel goes first";
  }
  EXPECT_EQ(colour_, (std::array<float, 4>{0.5f, 0.5f, 1.0f, 1.0f}));
  // The 180th frame takes the last one from framesLeft and moves the read index on in the same
  // step.
  EXPECT_EQ(ReadIndex(), 1);
  EXPECT_EQ(Notice(0).framesLeft, 0);
  EXPECT_EQ(CallCount(build_), 180u);
  // The panel follows the text: position less the margins, the text's width plus its extra width,
  // the line height times the vertical scale plus the extra height.
  auto& r = g().ref<QuadSpriteB>(panel_).rectangle;
  // With the values set in the fixture this is a corner at (88, 48) and a height of 30 + 6 = 36.
  EXPECT_EQ(r.position.x, 100.0f - 12.0f);
  EXPECT_EQ(r.position.y, 50.0f - 2.0f);
  EXPECT_EQ(r.scale.x, GetTextWidth(g(), text_, Wide(u"+AB!")) + 10.0f);
  EXPECT_EQ(r.scale.y, 30.0f * 1.0f + 6.0f);

  EXPECT_EQ(Frame(), u"") << "nothing after the notice ran out";
  EXPECT_TRUE(shown_.empty());
}

TEST_F(SessionNoticeTest, AJoinDroppedByALeaveGivesWayToTheLeaveNotice) {
  Post(u"AB", true);
  Post(u"ZZ", true, kXuid + 1);
  // The marking goes by player id: it reaches notice 0 and not ZZ's notice 1, whose id is one
  // higher. The leave notice is posted afterwards, as notice 2.
  MarkSessionNoticesLeft(g(), kXuid);
  Post(u"AB", false);
  EXPECT_EQ(Notice(0).leftSince, 1);
  EXPECT_EQ(Notice(1).leftSince, 0) << "another player's notice stays";
  EXPECT_EQ(Notice(2).leftSince, 0) << "the leave notice itself is shown";
  Notice(1).framesLeft = 0;  // already shown

  // One step walks from 0 to 2: it finishes the dropped notice 0, passes notice 1 with no frames
  // left, then shows notice 2 and takes its first frame, 180 - 1 = 179.
  EXPECT_EQ(Frame(), u"-AB?");
  EXPECT_EQ(colour_, (std::array<float, 4>{1.0f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(Notice(0).framesLeft, 0) << "the dropped notice is finished on the way";
  EXPECT_EQ(ReadIndex(), 2);
  EXPECT_EQ(Notice(2).framesLeft, 179);
}

TEST_F(SessionNoticeTest, WaitingNoticesSpeedUpTheOneShown) {
  for (int i = 0; i < 10; ++i) Post(std::u16string(1, char16_t(u'a' + i)), true);
  // Frames a notice lasts with n waiting (itself included): 8 per frame above 8, 4 from 5 to 8,
  // 2 at 3 and 4, 1 at 1 and 2.
  const int want[10] = {23, 23, 45, 45, 45, 45, 90, 90, 180, 180};
  // The first notice has 10 waiting and loses 8 a frame, so 180 / 8 = 22.5 takes 23 frames; the
  // third has 8 waiting and takes 180 / 4 = 45.
  for (int k = 0; k < 10; ++k) {
    std::u16string name(1, char16_t(u'a' + k));
    int frames = 0;
    // The bound ends the loop after 181 frames if a notice does not finish, so the count check
    // fails instead of the test hanging.
    while (ReadIndex() == k && frames <= 180) {
      ASSERT_EQ(Frame(), u"+" + name + u"!");
      ++frames;
    }
    EXPECT_EQ(frames, want[k]) << "notice " << k;
  }
  EXPECT_EQ(Frame(), u"");
}

TEST_F(SessionNoticeTest, AFullRingCountsAs1200Waiting) {
  // Both indexes start on the last of the 1200 records. The first post wraps the write index to 0
  // and 1199 more bring it back to 1199, where equal indexes count as a full ring. The notice
  // shown then loses 8 in its frame, 180 - 8 = 172, the pace for more than 8 waiting.
  image().U32(kSessionNoticeWriteIndex, 1199);
  image().U32(kSessionNoticeReadIndex, 1199);
  Post(u"AB", true);
  EXPECT_EQ(SessionNoticeRing(g()).write_index(), 0) << "the write index wraps";
  for (int i = 0; i < 1199; ++i) Post(u"B", true);
  EXPECT_EQ(SessionNoticeRing(g()).write_index(), 1199) << "equal to the read index";
  EXPECT_EQ(Frame(), u"+AB!");
  EXPECT_EQ(Notice(1199).framesLeft, 172);
}

TEST_F(SessionNoticeTest, QuietStatesAndMissingObjectsShowNothingAndStopTheTimer) {
  Post(u"AB", true);
  // The timer must not run while nothing shows: framesLeft is still 180 after these states, the
  // missing service and the missing text object.
  for (int32_t s : {-1, 0, 1, 2, 8, 9}) {
    state_ = s;
    EXPECT_EQ(Frame(), u"") << "state " << s;
    EXPECT_TRUE(shown_.empty());
  }
  state_ = 3;
  uint32_t service = g().u32(kSessionService);
  image().U32(kSessionService, 0);
  EXPECT_EQ(Frame(), u"") << "no session service";
  image().U32(kSessionService, service);
  image().U32(kSessionNoticeText, 0);
  UpdateSessionNoticeOverlay(g());
  EXPECT_EQ(CallCount(build_), 0u) << "no text object";
  EXPECT_EQ(Notice(0).framesLeft, 180);
  image().U32(kSessionNoticeText, text_);

  // Each state in this list shows the notice and costs one frame, so left runs 179, 178, 177, 176.
  int32_t left = 180;
  for (int32_t s : {3, 7, 10, -2}) {
    state_ = s;
    EXPECT_EQ(Frame(), u"+AB!") << "state " << s;
    EXPECT_EQ(Notice(0).framesLeft, --left);
  }
  image().U32(kSessionNoticePanel, 0);
  EXPECT_EQ(Frame(), u"+AB!") << "a missing panel drops only the panel";
  EXPECT_EQ(shown_, std::vector<uint32_t>{text_});
}

// Notice A is finished but not marked as left, so the step stops on it, shows nothing and leaves
// B's 180 frames untouched. This differs from the walk that starts at a dropped notice, which does
// pass a finished one behind it.
TEST_F(SessionNoticeTest, AFinishedNoticeAtTheReadIndexHoldsBackLaterOnes) {
  Post(u"A", true);
  Post(u"B", true);
  Notice(0).framesLeft = 0;
  EXPECT_EQ(Frame(), u"");
  EXPECT_EQ(ReadIndex(), 0) << "the read index does not skip ahead by itself";
  EXPECT_EQ(Notice(1).framesLeft, 180);
}

TEST_F(SessionNoticeTest, PostingClearsTheRecordAndKeepsNamesWithinTheirField) {
  struct Case {
    std::u16string name;
    std::u16string kept;
  } cases[] = {
      {u"ABCDEFGHIJKLMNO", u"ABCDEFGHIJKLMNO"},  // 15 characters fit
      {u"ABCDEFGHIJKLMNOP", u""},                // 16 leave the name empty
      {u"", u""},
  };
  for (const auto& c : cases) {
    ResetSessionNoticeQueue(g());
    // Old contents are planted first, so the zeros checked below must come from the post. The
    // field holds 16 units, one of them for the terminator.
    for (auto& unit : Notice(0).name) unit = u'X';
    Notice(0).leftSince = 1;
    Notice(0).unused[0] = 0x55;
    Post(c.name, false, kXuid);
    std::u16string got;
    for (auto& unit : Notice(0).name) {
      if (unit == 0) break;
      got.push_back(char16_t(uint16_t(unit)));
    }
    EXPECT_EQ(got, c.kept) << "name of " << c.name.size();
    EXPECT_EQ(Notice(0).name[15], 0);
    EXPECT_EQ(Notice(0).xuid, kXuid);
    EXPECT_EQ(Notice(0).joined, 0);
    EXPECT_EQ(Notice(0).leftSince, 0);
    EXPECT_EQ(Notice(0).unused[0], 0);
    EXPECT_EQ(Notice(0).framesLeft, 180);
  }
  // The loop's last case filled record 0 after a reset, so this post lands in record 1. A null
  // name is stored as an empty one.
  PostSessionNotice(g(), 0, kXuid, true);  // no name at all
  EXPECT_EQ(Notice(1).name[0], 0);
  EXPECT_EQ(Notice(1).joined, 1);
}

TEST_F(SessionNoticeTest, CreateMakesTheTextAndPanelInTheOverlayLayer) {
  // The scale turns an alpha of 1 into 255, the 0xFF top byte of the opaque vertices below.
  image().F32(gfx::kColourScale, 255.0f);
  CreateSessionNoticeOverlay(g());
  uint32_t text = g().u32(kSessionNoticeText), panel = g().u32(kSessionNoticePanel);
  ASSERT_NE(text, 0u);
  ASSERT_NE(panel, 0u);
  EXPECT_EQ(T(text).layer, kLayer);
  EXPECT_EQ(T(text).outline, 1);
  EXPECT_EQ(T(text).shadow, 0);
  auto& quad = g().ref<QuadSpriteB>(panel);
  EXPECT_EQ(quad.header.layer, kLayer);
  EXPECT_EQ(quad.rectangle.position.x, 0.0f);
  EXPECT_EQ(quad.rectangle.scale.y, 1.0f);
  for (uint32_t k = 0; k < 16; ++k) {
    bool edge = k == 0 || k == 1 || k == 4 || k == 5 || k == 10 || k == 11 || k == 14 || k == 15;
    EXPECT_EQ(quad.vertex[k].colour, edge ? 0u : 0xFF000000u) << "vertex " << k;
  }

  Post(u"AB", true);
  // With allocation failing, creation overwrites both earlier pointers with 0, and the update then
  // stops before it touches the waiting notice's timer.
  heap().FailAll(true);
  CreateSessionNoticeOverlay(g());
  EXPECT_EQ(g().u32(kSessionNoticeText), 0u);
  EXPECT_EQ(g().u32(kSessionNoticePanel), 0u);
  UpdateSessionNoticeOverlay(g());
  EXPECT_EQ(Notice(0).framesLeft, 180) << "no text object: nothing runs";
}

}  // namespace
}  // namespace qf::test
