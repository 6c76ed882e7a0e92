// The message window's text machine: pages, speeds, control units, portraits, sounds, the advance
// and skip rules, the queue, and the guards for texts outside the data model.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "tests/scenes/support/stage_fixture.h"

namespace qf::test {
namespace {

class MessageTextTest : public StageTest {
 protected:
  // Frames until `pred` holds (at most `limit`); answers how many it took.
  template <class P>
  int Until(rex::GuestAddr w, P pred, int limit = 400) {
    for (int n = 0; n < limit; ++n) {
      if (pred()) return n;
      MessageWindow::Update(g(), w);
    }
    ADD_FAILURE() << "did not happen in " << limit << " frames";
    return limit;
  }
};

TEST_F(MessageTextTest, FreshAndBoundWindowsAreIdleAfterOneUpdate) {
  rex::GuestAddr w = Alloc(sizeof(MessageWindow));
  MessageWindow::Construct(g(), w);
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 0u);  // the idle state is pending
  Frames(w, 1);
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 1u);
  MessageWindow::BindText(g(), w, Block({Units(u"A")}), 0, 0);
  EXPECT_EQ(State(w), 0);
  Frames(w, 1);
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 1u);
}

TEST_F(MessageTextTest, TextEndAloneReachesTheMessageEndInItsFirstTypingStep) {
  rex::GuestAddr w = NewWindow(Block({{}}));
  Push(w, 1);
  Frames(w, 1);
  EXPECT_EQ(State(w), 6);
  EXPECT_EQ(W(w).lineCount, 1u);
  EXPECT_EQ(W(w).lineIndex, 1u);
  EXPECT_EQ(Visible(w, 0), u"");
  EXPECT_EQ(W(w).pageComplete, 1);
}

TEST_F(MessageTextTest, TwoPagesAtSpeedZero) {
  rex::GuestAddr w = NewWindow(Block({Join({Units(u"AB"), {0xF800}, Units(u"C")})}));
  Push(w, 1);
  Frames(w, 1);  // the first page is complete in the frame it starts
  EXPECT_EQ(State(w), 5);
  EXPECT_EQ(Visible(w, 0), u"AB");
  EXPECT_EQ(Full(w, 0), u"AB");
  EXPECT_EQ(W(w).lineCount, 1u);
  Frames(w, 3);  // nobody advances inside an event
  GS().stageEvent = 1;
  Frames(w, 200);
  EXPECT_EQ(State(w), 5);
  Press(w, 0x1000);
  Frames(w, 1);
  Press(w, 0);
  EXPECT_EQ(State(w), 6);
  EXPECT_EQ(Full(w, 0), u"C");
  EXPECT_EQ(Visible(w, 0), u"C");
}

// 0xF3 with speed 5 types one character every 4 frames, 2 one a frame, 0 the whole page at once;
// the expression 0xF300 is applied either way.
TEST_F(MessageTextTest, SpeedCodesSpaceTheCharacters) {
  struct Case {
    uint16_t code;
    std::vector<int> typedAt;  // the frame each of "ABC" is typed in
  };
  for (const Case& c :
       {Case{0xF305, {0, 4, 8}}, Case{0xF302, {0, 1, 2}}, Case{0xF300, {0, 0, 0}}}) {
    SCOPED_TRACE(c.code);
    rex::GuestAddr w = NewWindow(Block({Units(u"ABC", {c.code})}));
    Push(w, 1);
    std::vector<int> typed;
    for (int f = 0; f < 12 && typed.size() < 3; ++f) {
      Frames(w, 1);
      while (typed.size() < Visible(w, 0).size()) typed.push_back(f);
    }
    EXPECT_EQ(typed, c.typedAt);
  }
}

TEST_F(MessageTextTest, ALaterExpressionCodeKeepsTheSpeed) {
  rex::GuestAddr w = NewWindow(Block({Join({Units(u"A", {0xF305}), {0xF300}, Units(u"BC")})}));
  Push(w, 1);
  Frames(w, 5);
  EXPECT_EQ(Visible(w, 0), u"AB");
  EXPECT_EQ(W(w).framesPerChar, 5u);
}

// E1 0007 F200: the entry of portrait 7 whose expression maps to 0xF200 is shown on side 2,
// mirrored; an entry of the same portrait with another expression is passed over.
TEST_F(MessageTextTest, PortraitCodesChooseTheEntryAndTheSide) {
  image().Words(kExpressionCodes, {0xF000, 0xF100, 0xF200});
  // Block k of the portrait pack (k = 1 to 4, item k - 1) a picture k texels wide.
  rex::GuestAddr pack = Alloc(0x4000 + 0x100);
  for (uint32_t k = 0; k < 5; ++k) g().set_u32(pack + 32 * k, 0x1000 * k);
  for (uint32_t k = 1; k < 5; ++k) PlacePictureFile(g(), pack + 0x1000 * k, k);
  rex::GuestAddr entries = Alloc(3 * sizeof(PortraitEntry));
  image().Words(entries, {0, 7, 1, /**/ 2, 3, 2, /**/ 3, 7, 2});
  rex::GuestAddr table = Alloc(sizeof(PortraitTable));
  image().Words(table, {entries, 3});
  struct Case {
    uint16_t sideCode;
    uint32_t side;
    uint8_t mirrored;
    uint32_t xAddress;
  };
  const Case cases[] = {{0xE100, 2, 1, kPortraitMirroredX},
                        {0xE200, 1, 0, kPortraitRightX},
                        {0xE000, 0, 0, kPortraitLeftX}};
  image().F32(kPortraitMirroredX, 900);
  image().F32(kPortraitRightX, 800);
  image().F32(kPortraitLeftX, 50);
  image().F32(kPortraitY, 300);
  image().F32(kPortraitTextureDivisor, 2);
  image().F32(kPortraitTextureV, 0.75f);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    rex::GuestAddr w = NewWindow(Block({Units(u"A", {c.sideCode, 0x0007, 0xF200})}));
    W(w).portraitPack = pack;
    W(w).portraitTable = table;
    Push(w, 1);
    Frames(w, 1);
    const MessageWindow& m = W(w);
    EXPECT_EQ(m.portraitSide, c.side);
    EXPECT_EQ(m.portraitId, 7u);
    EXPECT_EQ(BoundTextureWidth(g(), rex::AddrOf(w, &MessageWindow::portrait)), 4);  // item 3
    // The update lays the portrait out for the frame: its rectangle spans its scaled size.
    EXPECT_EQ(float(m.portrait.vertex[1].x) - float(m.portrait.vertex[0].x), 192.0f * 0.5f);
    EXPECT_EQ(m.portrait.flipU, c.mirrored);
    EXPECT_EQ(float(m.portrait.position.x), g().f32(c.xAddress));
    EXPECT_EQ(float(m.portrait.position.y), 300.0f);
    EXPECT_EQ(int32_t(m.portrait.base.width), 192);
    EXPECT_EQ(int32_t(m.portrait.base.height), 192);
    EXPECT_EQ(float(m.portrait.scale.x), 0.5f);
    EXPECT_EQ(float(m.portrait.uv1.x), kFrameBottom0);  // the frame extent of mouth frame 0
    EXPECT_EQ(float(m.portrait.uv1.y), 0.375f);
  }
  // No entry for the expression: the portrait stays empty.
  rex::GuestAddr w = NewWindow(Block({Units(u"A", {0xE100, 0x0007, 0xF000})}));
  W(w).portraitPack = pack;
  W(w).portraitTable = table;
  Push(w, 1);
  Frames(w, 1);
  EXPECT_EQ(BoundTextureWidth(g(), rex::AddrOf(w, &MessageWindow::portrait)), 0);
}

// The typing sound: never for a space, at least 6 frames apart; the mouth stays still over a space.
TEST_F(MessageTextTest, TypingSoundsAndTheMouth) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A A", {0xF305}), Units(u"AAAA", {0xF303})}));
  Push(w, 1);
  std::vector<uint32_t> mouth_over_space;
  for (int f = 0; f < 14; ++f) {
    Frames(w, 1);
    if (W(w).lastChar == u' ') mouth_over_space.push_back(W(w).mouthFrame);
  }
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{329, 329}));
  ASSERT_EQ(mouth_over_space.size(), 4u);
  for (uint32_t f : mouth_over_space) EXPECT_EQ(f, mouth_over_space[0]);

  ClearSounds();
  Push(w, 2);
  W(w).advanceRequested = 1;  // leaves the first message (a button would skip the typing too)
  Frames(w, 9);               // characters every 2 frames, sounds 6 frames apart
  EXPECT_EQ(Visible(w, 0), u"AAAA");
  EXPECT_EQ(Sounds(), (std::vector<uint32_t>{329, 329}));
}

TEST_F(MessageTextTest, FullwidthCommaIsAComma) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A\uFF0CB", {0xF305})}));
  Push(w, 1);
  Frames(w, 1);
  EXPECT_EQ(Full(w, 0), u"A,B");
  EXPECT_EQ(W(w).pendingChar, u',');
  Frames(w, 4);
  EXPECT_EQ(Visible(w, 0), u"A,");
  EXPECT_EQ(W(w).pendingChar, u'B');
}

// With input off and holdPage 1, every page is typed at once after the first character's delay,
// silently, and held until holdPage is cleared.
TEST_F(MessageTextTest, HeldPagesWithInputOff) {
  rex::GuestAddr w = NewWindow(Block({Join({Units(u"ABC", {0xF305}), {0xF800}, Units(u"D")})}));
  W(w).inputEnabled = 0;
  W(w).holdPage = 1;
  Push(w, 1);
  Frames(w, 2);
  EXPECT_EQ(State(w), 5);
  EXPECT_EQ(Visible(w, 0), u"ABC");
  Frames(w, 300);
  EXPECT_EQ(State(w), 5);
  EXPECT_TRUE(Sounds().empty());
  W(w).holdPage = 0;
  Frames(w, 1);
  EXPECT_EQ(State(w), 4);  // the second page: 'D' typed, its delay running
  EXPECT_EQ(Visible(w, 0), u"D");
}

// Outside events a page is left by itself once pageFrames passes 119; inside events only by a
// button, the fast-forward byte or the script's advanceRequested.
TEST_F(MessageTextTest, UnattendedPagesLeaveOnlyOutsideEvents) {
  struct Case {
    uint8_t event;
    int leftAfter;  // updates from the message's first; -1: not within 300
  };
  for (const Case& c : {Case{0, 121}, Case{4, -1}}) {
    SCOPED_TRACE(int(c.event));
    GS().stageEvent = c.event;
    rex::GuestAddr w = NewWindow(Block({Join({Units(u"A"), {0xF800}, Units(u"B")})}));
    Push(w, 1);
    Frames(w, 1);
    ASSERT_EQ(State(w), 5);
    int n = 1;
    for (; n < 300 && State(w) == 5; ++n) Frames(w, 1);
    EXPECT_EQ(n, c.leftAfter < 0 ? 300 : c.leftAfter);
    if (c.leftAfter < 0) {
      W(w).advanceRequested = 1;
      Frames(w, 1);
      EXPECT_EQ(State(w), 6);
      GS().effectsMuted = 1;  // fast-forward leaves the last page
      Frames(w, 1);
      EXPECT_EQ(State(w), 8);
      GS().effectsMuted = 0;
    }
  }
}

// Three ids pushed in one frame are shown in order without fading between them; the window is
// idle only once the third has been left and the backdrop has faded out.
TEST_F(MessageTextTest, ThreePushesShowInOrder) {
  rex::GuestAddr w = NewWindow(Block({Units(u"one"), Units(u"two"), Units(u"three")}), true);
  for (uint32_t id : {1u, 2u, 3u}) Push(w, id);
  Frames(w, 1);
  EXPECT_EQ(State(w), 1);  // waiting for the fade in
  EXPECT_EQ(float(W(w).backdrop.target[3]), kBackdropAlpha);
  std::vector<uint32_t> shown;
  for (int n = 0; n < 3; ++n) {
    Until(w, [&] { return State(w) == 6; });
    shown.push_back(W(w).currentId);
    EXPECT_EQ(W(w).backdrop.idle, 1);  // no fade between messages
    EXPECT_EQ(MessageWindow::IsIdle(g(), w), 0u);
    Press(w, 0x2000);
    Frames(w, 1);
    Press(w, 0);
  }
  EXPECT_EQ(shown, (std::vector<uint32_t>{1, 2, 3}));
  EXPECT_EQ(State(w), 7);
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 0u);
  Until(w, [&] { return W(w).backdrop.idle != 0; });
  EXPECT_EQ(float(W(w).backdrop.colour[3]), 0.0f);
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 0u);  // the machine sees the finished fade next step
  Frames(w, 1);
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 1u);
}

// A push while a message is typed does not restart the machine: it follows the current one.
TEST_F(MessageTextTest, PushWhileShowingWaitsItsTurn) {
  rex::GuestAddr w = NewWindow(Block({Units(u"ABC", {0xF305}), Units(u"D")}), true);
  Push(w, 1);
  Until(w, [&] { return State(w) == 4; });
  Push(w, 2);
  Frames(w, 1);
  EXPECT_EQ(State(w), 4);
  EXPECT_EQ(W(w).currentId, 1u);
  Until(w, [&] { return State(w) == 6; });
  EXPECT_EQ(Visible(w, 0), u"ABC");
  Press(w, 0x1000);
  Frames(w, 1);
  Press(w, 0);
  EXPECT_EQ(W(w).currentId, 2u);
  EXPECT_EQ(Visible(w, 0), u"D");
  EXPECT_EQ(float(W(w).backdrop.colour[3]), kBackdropAlpha);  // still dimmed, no fade between
}

// A push while the backdrop fades out after the last message restarts the machine: the backdrop
// fades in again from its current colour.
TEST_F(MessageTextTest, PushWhileFadingOutRestartsTheMachine) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A"), Units(u"B")}), true);
  Push(w, 1);
  Until(w, [&] { return State(w) == 6; });
  Press(w, 0x1000);
  Frames(w, 1);
  Press(w, 0);
  Frames(w, 5);
  EXPECT_EQ(State(w), 7);
  float alpha = W(w).backdrop.colour[3];
  EXPECT_GT(alpha, 0.0f);
  EXPECT_LT(alpha, kBackdropAlpha);
  Push(w, 2);
  Frames(w, 1);
  EXPECT_EQ(State(w), 1);
  EXPECT_EQ(float(W(w).backdrop.target[3]), kBackdropAlpha);
  EXPECT_NEAR(float(W(w).backdrop.start[3]), alpha, 0.05f);
  Until(w, [&] { return State(w) == 6; });
  EXPECT_EQ(W(w).currentId, 2u);
  EXPECT_EQ(Visible(w, 0), u"B");
}

TEST_F(MessageTextTest, WithoutBackdropTheLastAdvanceIsIdleAtOnce) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  Push(w, 1);
  Frames(w, 1);
  Press(w, 0x800000);  // BACK
  Frames(w, 1);
  EXPECT_EQ(MessageWindow::IsIdle(g(), w), 1u);
}

// --- Texts outside the data model --------------------------------------------------------------

// A tenth line joins the ninth, with one log line.
TEST_F(MessageTextTest, ATenLinePageKeepsItsLastLine) {
  std::vector<uint16_t> text;
  for (char16_t c = u'a'; c <= u'j'; ++c) {
    if (c != u'a') text.push_back(0xF700);
    text.push_back(c);
  }
  rex::GuestAddr w = NewWindow(Block({text}));
  Push(w, 1);
  Frames(w, 1);
  EXPECT_EQ(State(w), 6);
  EXPECT_EQ(W(w).lineCount, 9u);
  EXPECT_EQ(Full(w, 8), u"ij");
  EXPECT_EQ(Visible(w, 8), u"ij");
  EXPECT_EQ(W(w).lineIndex, 9u);
  EXPECT_EQ(logs().Count("more than 9 lines"), 1u);
}

// Ids 0 and below, and a window without a text block, show an empty message.
TEST_F(MessageTextTest, MessagesWithoutTextAreEmpty) {
  struct Case {
    int32_t id;
    bool block;
  };
  for (const Case& c : {Case{0, true}, Case{-3, true}, Case{2, false}}) {
    SCOPED_TRACE(c.id);
    rex::GuestAddr w = NewWindow(c.block ? Block({Units(u"A")}) : 0);
    Push(w, uint32_t(c.id));
    Frames(w, 1);
    EXPECT_EQ(State(w), 6);
    EXPECT_EQ(W(w).messageText, 0u);
    EXPECT_EQ(W(w).lineCount, 1u);
    EXPECT_EQ(Visible(w, 0), u"");
    Press(w, 0x1000);
    Frames(w, 1);
    Press(w, 0);
    EXPECT_EQ(MessageWindow::IsIdle(g(), w), 1u);
  }
  EXPECT_GE(logs().Count("shown as an empty message"), 1u);
}

// A text block loaded from a file is read only as far as the file goes: an id past its entries,
// an entry naming a byte past the file, a text that runs to the file's end without its end unit
// (also when a portrait code takes the end unit as its id) make an empty message, with one line.
TEST_F(MessageTextTest, MessagesOutsideTheirTextBlocksFileAreEmpty) {
  struct Case {
    const char* name;
    int32_t id;
    std::function<void(rex::GuestAddr block, uint32_t size)> damage;
    const char* fault;
  };
  const Case cases[] = {
      {"id past the entries", 5, {}, "its entry lies past the end"},
      {"entry past the file", 1, [&](rex::GuestAddr b, uint32_t size) { g().set_u32(b + 4, size); },
       "its text has no end inside the file"},
      {"no end unit", 1,
       [&](rex::GuestAddr b, uint32_t size) {
         for (uint32_t at = 12; at < size; at += 2) {
           if (g().u16(b + at) == 0xFFFF) g().set_u16(b + at, 'C');
         }
       },
       "its text has no end inside the file"},
      {"a portrait code eats the end", 2, {}, "its text has no end inside the file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    logs().Clear();
    const rex::GuestAddr block = Block({Units(u"AB"), {0xE000}});
    if (c.damage) c.damage(block, heap().BlockSize(block));
    rex::GuestAddr w = NewWindow(block);
    Push(w, uint32_t(c.id));
    Frames(w, 1);
    EXPECT_EQ(W(w).messageText, 0u);
    EXPECT_EQ(State(w), 6);
    EXPECT_EQ(Visible(w, 0), u"");
    EXPECT_EQ(logs().Count(c.fault), 1u);
  }
  // The same block, whole: message 1 types.
  rex::GuestAddr w = NewWindow(Block({Units(u"AB"), {0xE000}}));
  Push(w, 1);
  Frames(w, 3);
  EXPECT_NE(W(w).messageText, 0u);
}

// A portrait pack too short for the entry's item shows no portrait, with one line.
TEST_F(MessageTextTest, APortraitPastItsPackIsNotShown) {
  image().Words(kExpressionCodes, {0xF000});
  rex::GuestAddr pack = Alloc(2 * 32);
  g().set_u32(pack + 32, 0);
  rex::GuestAddr entries = Alloc(sizeof(PortraitEntry));
  image().Words(entries, {3, 4, 0});  // item 3: entry 4, past the 64-byte pack
  rex::GuestAddr table = Alloc(sizeof(PortraitTable));
  image().Words(table, {entries, 1});
  rex::GuestAddr w = NewWindow(Block({Units(u"A", {0xE000, 0x0004, 0xF000})}));
  W(w).portraitPack = pack;
  W(w).portraitTable = table;
  Push(w, 1);
  Frames(w, 1);
  EXPECT_EQ(W(w).portrait.base.texture.resource, 0u);
  EXPECT_EQ(logs().Count("the portrait pack at"), 1u);
}

TEST_F(MessageTextTest, ResetKeepsTheSoundPacingAndTheMarkerPhases) {
  rex::GuestAddr w = NewWindow(Block({Units(u"A")}));
  Frames(w, 3);
  W(w).typingSoundPacing.count = 4;
  float phase = W(w).markerPhases[1];
  W(w).lineIndex = 5;
  W(w).inputEnabled = 0;
  MessageWindow::Reset(g(), w);
  EXPECT_EQ(W(w).typingSoundPacing.count, 4);
  EXPECT_EQ(float(W(w).markerPhases[1]), phase);
  EXPECT_EQ(W(w).lineIndex, 0u);
  EXPECT_EQ(W(w).inputEnabled, 1);
  EXPECT_EQ(State(w), 0);
}

TEST_F(MessageTextTest, EraseAtMovesTheLaterIdsDown) {
  rex::GuestAddr v = Alloc(sizeof(stl::Vector));
  for (uint32_t id : {10u, 20u, 30u}) stl::VectorAppendWord(g(), v, id);
  EXPECT_FALSE(U32VectorEraseAt(g(), v, 3));
  EXPECT_TRUE(U32VectorEraseAt(g(), v, 1));
  const auto& vec = g().ref<stl::Vector>(v);
  ASSERT_EQ(vec.last - vec.first, 8u);
  EXPECT_EQ(g().u32(vec.first), 10u);
  EXPECT_EQ(g().u32(vec.first + 4), 30u);
}

}  // namespace
}  // namespace qf::test

namespace qf::test {
namespace {

// Slot 0 of each class table answers the deleting destructor once the class pass ran: the
// other share's destructor, then the block freed when bit 0 of the flags is set.
TEST_F(StageTest, DeletingDestructorsAreBoundInTheClassTables) {
  struct Case {
    rex::GuestAddr table;
    uint32_t size;
    bool banner;
  };
  const Case cases[] = {{MessageWindow::kVTable, sizeof(MessageWindow), false},
                        {StageBanner::kVTable, sizeof(StageBanner), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.banner);
    for (uint32_t flags : {0u, 1u}) {
      rex::GuestAddr object = heap().Alloc(c.size);
      if (c.banner) {
        StageBanner::Construct(g(), object);
      } else {
        MessageWindow::Construct(g(), object);
      }
      EXPECT_EQ(g().u32(object), c.table);
      uint32_t live = heap().live_blocks();
      EXPECT_EQ(rex::CallVirtual<rex::GuestAddr>(g(), object, 0, flags), object);
      EXPECT_EQ(g().u32(object), c.table);  // the destructor body ran
      EXPECT_EQ(heap().live_blocks(), live - flags);
    }
  }
}

// In display mode 1 the portrait's texture corner takes the mode's factor and its sampler state
// is put back to the default.
TEST_F(StageTest, PortraitInDisplayModeOne) {
  g().ref<Settings>(GetSettings(g())).displayMode = 1;
  image().Words(kExpressionCodes, {0xF000});
  // Item 0: the pack's own first bytes, a picture one texel wide (its header leaves the
  // directory's second entry 0).
  rex::GuestAddr pack = Alloc(256);
  PlacePictureFile(g(), pack, 1);
  g().set_u32(pack + 32, 0);
  rex::GuestAddr entries = Alloc(sizeof(PortraitEntry));
  image().Words(entries, {0, 4, 0});
  rex::GuestAddr table = Alloc(sizeof(PortraitTable));
  image().Words(table, {entries, 1});
  image().F32(kPortraitTextureDivisor, 2);
  image().F32(comp::kTintStep, 0.25f);
  image().F32(kPortraitTextureVMode1, 0.2f);
  rex::GuestAddr w = NewWindow(Block({Units(u"A", {0xE000, 0x0004, 0xF000})}));
  W(w).portraitPack = pack;
  W(w).portraitTable = table;
  auto& sampler = W(w).portrait.base.material.sampler;
  std::memset(&sampler, 0xEE, sizeof(sampler));
  Push(w, 1);
  Frames(w, 1);
  EXPECT_EQ(BoundTextureWidth(g(), rex::AddrOf(w, &MessageWindow::portrait)), 1);
  // The frame extent of mouth frame 0 takes the far corner's u.
  EXPECT_FLOAT_EQ(W(w).portrait.uv1.x, (kFrameStepMode1 + 0.5f) / (0.25f * kFrameDivisor));
  EXPECT_FLOAT_EQ(W(w).portrait.uv1.y, 0.2f / (0.25f * 2));
  EXPECT_EQ(uint32_t(sampler.magFilter), 0u);
  EXPECT_EQ(uint32_t(sampler.minFilter), 0u);
  EXPECT_EQ(uint32_t(sampler.mipFilter), 2u);
}

}  // namespace
}  // namespace qf::test
