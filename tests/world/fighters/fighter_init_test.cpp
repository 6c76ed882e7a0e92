/*
 * Runs the fighter's base initialisation and its graphics attach on a bare fighter block, then
 * checks the fields, sprite and handles they leave. The fixture fills the class table with fakes,
 * so calls made through it can be ordered, and each recorded call notes the fighter's experience
 * at that moment. Because the slot set-up overwrites the experience and the random set-up does
 * not, that number tells both which stat set-up ran and whether it had run yet. Tests change game
 * state or fighter fields first, run the routine, then read the results.
 */
#include "world/fighters/fighter_init.h"

#include <string>
#include <vector>

#include "core/files/resource_set.h"
#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "core/sprites/sprite_object.h"
#include "core/sprites/sprite_object_a.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest_ptr.h"
#include "tests/core/support/sprite_object_fixture.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

constexpr uint32_t kSlotCount = 256;
// The slot set-up copies the slot record's experience into the fighter; the random set-up
// leaves the fighter's own as it was.
constexpr int32_t kEarlierExperience = 17;
constexpr int32_t kSlotExperience = 4321;
constexpr float kGraphicsFloat = 2.5f;

// A bare fighter block (its sprite constructed) with a class table whose slots 8, 13, 188 and
// 255 record their calls in one list with the two stat set-ups; slot 13 names the file after the
// kind's name text unless a test names it, slot 255 answers kGraphicsFloat. A kind record whose
// two start words differ in both halves, and a loaded sprite pack filed under the kind's name.
class FighterInitTest : public SpriteObjectTest {
 protected:
  // The start tests expect the low halves, 0x0005 and 0x0007; the distinct high halves would show
  // up if the wrong half were stored.
  static constexpr uint32_t kPlainStart = 0x12340005;
  static constexpr uint32_t kRuledStart = 0xABCD0007;

  FighterInitTest() {
    GuestAddr vtable = Alloc(4 * kSlotCount);
    GuestAddr other = NextFakeAddress();
    // The table first points everywhere at a fake that does nothing, so a call through a slot the
    // tests do not follow stays out of the event list.
    Fake(other, [](Guest) {});
    for (uint32_t s = 0; s < kSlotCount; ++s) g().set_u32(vtable + 4 * s, other);
    auto slot = [&](uint32_t s, std::function<void(Guest)> body) {
      GuestAddr fake = NextFakeAddress();
      // The slot number and body are captured by value because the fake runs after this lambda has
      // returned. The experience is noted before the body, so it shows the state the caller had
      // reached.
      Fake(fake, [this, s, body](Guest g) {
        events_.push_back(int(s));
        experience_.push_back(A().experience);
        body(g);
      });
      g().set_u32(vtable + 4 * s, fake);
    };
    slot(Fighter::kSlotGraphicsFileName, [this](Guest g) {
      name_args_ = {g.ctx.r4.u32, g.ctx.r5.u32};
      GuestAddr s = g.ctx.r3.u32;
      if (file_name_.empty()) {
        stl::String::AssignText(g, s, g.ctx.r5.u32);
      } else {
        stl::String::AssignText(g, s, Text(file_name_));
      }
      // Keeps the address of the characters, not the text, so a test can ask the heap about that
      // buffer once the string is gone.
      name_text_ = stl::String::Data(g, s);
    });
    slot(Fighter::kSlotGraphicsFloat, [](Guest g) { g.ctx.f[1].f64 = kGraphicsFloat; });
    slot(Fighter::kSlotRequestAction, [this](Guest g) { slot8_r4_ = g.ctx.r4.u32; });
    slot(Fighter::kSlotInitLast, [](Guest) {});

    f_ = Alloc(sizeof(Fighter));
    g().set_u32(f_, vtable);
    SpriteObject::Construct(g(), rex::AddrOf(f_, &Fighter::sprite));
    record_ = Alloc(sizeof(FighterKindRecord));
    auto& k = g().ref<FighterKindRecord>(record_);
    k.plain.startValue = kPlainStart;
    k.ruled.startValue = kRuledStart;
    k.name = Text("kindgfx");
    A().descriptor = record_;
    A().experience = kEarlierExperience;
    // All slot records get the same experience, so a test may pick any slot and still recognise
    // the slot set-up by 4321.
    for (SlotRecord& r : State().slotRecords) r.experience = kSlotExperience;
    pack_ = Pack({{8, 8, 0, 0}}, {{{0, 4}}});
    ResourceSet::AddFileData(g(), GetResourcePack(g()), pack_, Text("kindgfx"));
  }

  GuestAddr Text(const std::string& text) {
    GuestAddr a = Alloc(uint32_t(text.size()) + 1);
    image().String(a, text);
    return a;
  }
  Fighter& F() { return g().ref<Fighter>(f_); }
  ActorRecord& A() { return F().object.actor; }
  BodyRecord& B() { return F().object.body; }
  SpriteObjectA& Sprite() { return F().sprite; }
  GameState& State() { return GameStateView(g()); }
  Settings& Options() { return g().ref<Settings>(GetSettings(g())); }
  GuestAddr HandleAt(uint32_t offset) { return HandleGet(g(), f_ + offset); }
  void Init() { rex::CallGuest(g(), InitFighterBaseAddress, f_); }

  GuestAddr f_ = 0;
  GuestAddr record_ = 0;
  GuestAddr pack_ = 0;
  std::string file_name_;
  std::vector<int> events_;
  std::vector<int32_t> experience_;  // the fighter's experience as each slot was called
  std::pair<GuestAddr, GuestAddr> name_args_{};
  GuestAddr name_text_ = 0;
  uint32_t slot8_r4_ = 0;
};

TEST_F(FighterInitTest, ResetsTheBaseFieldsWhateverTheyHeld) {
  GuestAddr other = Alloc(16);
  // Point the three handles at an unrelated block, so the null at 88 and the fighter's own address
  // at 112 and 120 must come from the initialisation.
  for (uint32_t h : {88u, 112u, 120u}) HandleRelease(g(), f_ + h, other);
  B().scaleFactorX = 7;
  B().scaleFactorY = -3;
  B().frameSpeed = 99;
  A().slot = 2;
  A().slotCopy = 9;

  Init();
  EXPECT_EQ(HandleAt(88), 0u);
  EXPECT_EQ(HandleAt(112), f_);
  EXPECT_EQ(HandleAt(120), f_);
  EXPECT_EQ(B().scaleFactorX, 256);
  EXPECT_EQ(B().scaleFactorY, 256);
  EXPECT_EQ(B().frameSpeed, 0);
  EXPECT_EQ(A().slotCopy, 2);
  // Graphics first, the stat set-up next, the kind's end-of-init slot last.
  EXPECT_EQ(events_,
            (std::vector<int>{int(Fighter::kSlotGraphicsFileName), int(Fighter::kSlotGraphicsFloat),
                              int(Fighter::kSlotRequestAction), int(Fighter::kSlotInitLast)}));
  // The first three calls still see 17 and the last sees 4321, which places the slot set-up
  // between the action request and the end-of-init slot.
  EXPECT_EQ(experience_, (std::vector<int32_t>{kEarlierExperience, kEarlierExperience,
                                               kEarlierExperience, kSlotExperience}));
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), GetKindRecordAddress, f_), record_);
}

TEST_F(FighterInitTest, StartValueIsTheLowHalfOfTheWordTheRuleFlagBitChooses) {
  struct Case {
    bool rule;
    uint8_t event;  // the bit itself counts, also while a stage event runs
    uint16_t start;
  };
  for (const Case& c : {Case{false, 0, 0x0005}, Case{true, 0, 0x0007}, Case{true, 3, 0x0007},
                        Case{false, 3, 0x0005}}) {
    State().profile.flags = c.rule ? ProfileRecord::kCollidable : 0;
    State().stageEvent = c.event;
    Init();
    EXPECT_EQ(A().attributeCodes, c.start) << c.rule << " " << int(c.event);
  }
}

TEST_F(FighterInitTest, BitSevenOfTheSlotByteChoosesTheRandomSetUp) {
  A().slot = 3;
  for (auto [byte, experience] :
       {std::pair{0x80, kEarlierExperience}, std::pair{0xFF, kEarlierExperience},
        std::pair{0x7F, kSlotExperience}, std::pair{0x00, kSlotExperience}}) {
    State().slotEntries[3] = int8_t(byte);
    // The XOR flips only bit 7: for 0xFF the neighbour holds 0x7F. Reading entry 2 by mistake
    // would therefore choose the opposite set-up in all four cases.
    State().slotEntries[2] = int8_t(0x80 ^ byte);  // a neighbour's byte is not read
    A().experience = kEarlierExperience;
    // The list grows with each Init, so it is emptied to leave just this pass's four entries.
    experience_.clear();
    Init();
    ASSERT_EQ(experience_.size(), 4u);
    EXPECT_EQ(experience_.back(), experience) << byte;
  }
}

TEST_F(FighterInitTest, GraphicsAttachFollowsTheDisplayMode) {
  struct Case {
    uint8_t mode;
    uint8_t full;  // tint and soft shadow
  };
  B().spritePage = 3;
  // Only display mode 1 drops the tint and soft shadow; the plain shadow, pack and page come out
  // the same in all three modes.
  for (const Case& c : {Case{0, 1}, Case{1, 0}, Case{2, 1}}) {
    Options().displayMode = c.mode;
    Sprite().glowSize = 0.0f;
    rex::CallGuest(g(), Fighter::BindGraphicsAddress, f_);
    EXPECT_EQ(Sprite().base.pack, pack_) << int(c.mode);
    EXPECT_EQ(Sprite().tint, c.full) << int(c.mode);
    EXPECT_EQ(Sprite().softShadow, c.full) << int(c.mode);
    EXPECT_EQ(Sprite().shadow, 1) << int(c.mode);
    EXPECT_EQ(Sprite().base.page, 3) << int(c.mode);
    EXPECT_EQ(Sprite().glowSize, kGraphicsFloat);
  }
  EXPECT_EQ(name_args_.first, f_);
  EXPECT_EQ(name_args_.second, g().ref<FighterKindRecord>(record_).name.get());
  EXPECT_EQ(slot8_r4_, 16u);
}

TEST_F(FighterInitTest, PageIsTheUnsignedHalfword) {
  B().spritePage = -1;
  rex::CallGuest(g(), Fighter::BindGraphicsAddress, f_);
  EXPECT_EQ(Sprite().base.page, 65535);
}

TEST_F(FighterInitTest, FileNotLoadedAttachesNothingAndTheInitGoesOn) {
  // No pack is filed under this name, so the lookup finds nothing. The glow size and all four slot
  // calls must still come through.
  file_name_ = "missing";
  Init();
  EXPECT_EQ(Sprite().base.pack, 0u);
  EXPECT_EQ(Sprite().glowSize, kGraphicsFloat);
  EXPECT_EQ(events_.size(), 4u);
  EXPECT_EQ(experience_.back(), kSlotExperience);  // the stat set-up ran before the last slot
  EXPECT_EQ(HandleAt(112), f_);
}

TEST_F(FighterInitTest, LongFileNameBufferIsFreedAfterUse) {
  // Thirty characters are long enough for the string to keep its text in a heap block; a block
  // size of 0 afterwards shows that block was released.
  file_name_ = "a-graphics-file-name-of-30-chr";
  ResourceSet::AddFileData(g(), GetResourcePack(g()), pack_, Text(file_name_));
  rex::CallGuest(g(), Fighter::BindGraphicsAddress, f_);
  ASSERT_NE(name_text_, 0u);
  EXPECT_EQ(Sprite().base.pack, pack_);  // the heap text was the name looked up
  EXPECT_EQ(heap().BlockSize(name_text_), 0u);
}

}  // namespace
}  // namespace qf::test
