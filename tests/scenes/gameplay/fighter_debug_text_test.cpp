// The debug text's fighter listing: nothing but the text mode and scale without its bits; a block
// per fighter from the first line down with no gap for an empty slot; the distance lines only in
// game mode 2 with both first fighters; the far slots by bit 1; a name printed as text.
#include <string>
#include <vector>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/main_loop/frame_globals.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "platform/crt/std_string.h"
#include "platform/guest_addresses.h"
#include "scenes/gameplay/gameplay_scene.h"
#include "tests/core/support/text_draw_fixture.h"
#include "world/display/display_construction.h"
#include "world/display/display_placement.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"

namespace qf::test {
namespace {

// Supplies the numbers and format strings the listing reads from the image. A test then fills
// slots, sets the switch bits, draws, and compares the queued lines in order.
class FighterDebugTextTest : public TextDrawTest {
 protected:
  static constexpr float kX = 30.0f, kY = 40.0f, kStageTop = 5.0f, kTint = 0.25f;

  FighterDebugTextTest() {
    image().F32(addr::kCoordHigh, 1.0f);
    image().F32(addr::kFloat82000D9C, kTint);
    image().F32(kMirrorShrink, 0.75f);
    image().F32(addr::kDebugRowX, kX);
    image().F32(addr::kDebugRowY, kY);
    image().F32(display_build::kStageY, kStageTop);
    image().F32(kDepthScale, 1.0f / 65536);  // 16.16 to units
    // Each format starts with a letter of its own, so a printed line shows which format made it
    // and in what order its arguments arrived.
    const std::pair<GuestAddr, std::u16string> formats[] = {
        {kDebugDistanceRawFormat, u"D %d %d %d"},
        {kDebugDistanceUnitsFormat, u"U %d %d %d"},
        {kDebugFighterPositionFormat, u"P %.1f %.1f %.1f"},
        {kDebugFighterStatusFormat, u"S %d %d %d %d"},
        {kDebugFighterSidesFormat, u"T %d %d %d %X"},
        {kDebugFighterGaugeAFormat, u"A %d"},
        {kDebugFighterGaugeBFormat, u"B %d"},
        {kDebugFighterGaugeCFormat, u"C %d %d %d"},
        {kDebugFighterVelocityFormat, u"V %.1f %.1f %.1f"},
        {kDebugFighterHalvesFormat, u"H %d %d %d %d"},
        {kDebugFighterStatsAFormat, u"L %d %d %d"},
        {kDebugFighterStatsBFormat, u"M %d %d %d %d"},
        {kDebugFighterExperienceFormat, u"E %d"},
    };
    for (const auto& [at, text] : formats) image().WideString(at, text);
    // Has to come before the load below, which takes the text object's address from a global.
    FrameGlobalsInit(g());
    text_ = rex::LoadU32(base(), kGlobalTextObject);
    T(text_).shadow = 0;
    InitGameStateSlotHandles(g(), GlobalRecordAddress(GlobalRecord::kGameState));
  }

  // A fighter of kind `name` in `slot`.
  Fighter& Place(uint32_t slot, const std::string& name) {
    // Fields a test leaves alone are expected to print as 0, so this memory has to come zeroed.
    // The name's last byte, which the loop does not write, ends the string on the same condition.
    GuestAddr f = Alloc(sizeof(Fighter));
    GuestAddr kind = Alloc(sizeof(FighterKindRecord));
    GuestAddr text = Alloc(uint32_t(name.size()) + 1);
    for (size_t i = 0; i < name.size(); ++i) g().set_u8(text + uint32_t(i), uint8_t(name[i]));
    g().ref<FighterKindRecord>(kind).name = text;
    g().ref<Fighter>(f).object.actor.descriptor = kind;
    // Given an object, HandleRelease puts it into the slot's handle, and that is where the listing
    // finds the fighter.
    HandleRelease(g(), GameStateSlotHandle(slot), f);
    return g().ref<Fighter>(f);
  }
  void Switches(uint32_t bits) {
    g().ref<SystemSwitches>(GetSystemSwitches(g())).debugSwitches = bits;
  }
  void Draw() {
    // Empties the queue, so index 0 is the first line of this draw even when a test draws several
    // times.
    T(text_).nodesEnd = T(text_).nodesBegin;
    GamePlayScene::DrawFighterDebugText(g(), 0);
  }

  std::vector<QueuedLine> Printed() { return QueuedLines(text_); }
  std::vector<std::string> Texts() { return QueuedTexts(text_); }
  // The y of line `n` (0 = the first line).
  float LineY(int n) {
    float y = kY + kStageTop;
    // The height is added once per line because the comparisons are exact: a multiplied height
    // could round differently from a y that moves down line by line.
    for (int i = 0; i < n; ++i) y += GetTextLineHeight(g());
    return y;
  }

  uint32_t text_ = 0;
};

TEST_F(FighterDebugTextTest, WithoutItsBitsOnlyTheTextModeAndScaleChange) {
  Place(0, "alpha");
  rex::StoreU32(base(), kFrameTextFlags, 2u | 4u);
  // Sets every bit except 0 and 1, so a listing started by some other bit would show up as a
  // queued line.
  Switches(~3u);
  Draw();
  EXPECT_TRUE(Printed().empty());
  EXPECT_EQ(rex::LoadU32(base(), kFrameTextFlags) & 7u, 1u);  // mode one, bit 2 clear
  EXPECT_EQ(g().f32(GetTextScale(g())), 0.75f);
  EXPECT_EQ(g().f32(GetTextScale(g()) + 4), 0.75f);
}

TEST_F(FighterDebugTextTest, OneNearFighterGivesItsBlockFromTheFirstLine) {
  Fighter& f = Place(2, "alpha");
  // Positions are 16.16 fixed point: 0x20000 prints as 2.0 and -0x40000 as -4.0.
  f.object.body.position[0] = 0x20000;
  f.object.body.position[1] = -0x40000;
  f.object.body.position[2] = 0x10000;
  f.object.body.facing = 0xFF;  // printed signed
  f.object.actor.command = 12;
  f.object.actor.reaction = 0xFE;
  f.object.actor.hitStrength = 3;
  f.object.actor.reactionCode = 40;
  f.object.actor.team = 1;
  // Printed unsigned, so 255 stays 255, while the facing 0xFF and the reaction 0xFE come out as -1
  // and -2.
  f.object.actor.teamB = 255;
  f.object.actor.hitMask = 0xF0u;
  f.object.actor.gaugeA = -5;
  f.object.actor.gaugeB = 6;
  f.object.actor.gaugeC = 7;
  f.object.actor.experience = 800;
  f.object.actor.score = -9;
  Switches(1);
  Draw();
  const auto lines = Printed();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"alpha", "P 2.0 -4.0 1.0", "S -1 12 -2 3",
                                               "T 40 1 255 F0", "A -5", "B 6", "C 7 800 -9"}));
  ASSERT_EQ(lines.size(), 7u);
  for (size_t i = 0; i < lines.size(); ++i) EXPECT_EQ(lines[i].y, LineY(int(i))) << i;
  EXPECT_EQ(lines[0].colour[1], kTint);  // the name tinted, the rest white
  EXPECT_EQ(lines[1].colour[1], 1.0f);
}

TEST_F(FighterDebugTextTest, EmptySlotsLeaveNoGapAndTheDistanceNeedsModeTwoAndBothFighters) {
  Fighter& a = Place(0, "a");
  Place(3, "b");
  GameStateView(g()).gameMode = 2;
  Switches(1);
  Draw();  // slot 1 is empty: no distance lines
  auto texts = Texts();
  // Two near blocks of seven lines each; a distance line would raise the count and move both
  // names.
  ASSERT_EQ(texts.size(), 14u);
  EXPECT_EQ(texts[0], "a");
  EXPECT_EQ(texts[7], "b");
  // Slot 0's block, its empty line, then slot 3's block at once.
  EXPECT_EQ(Printed()[7].y, LineY(8));

  Fighter& c = Place(1, "c");
  a.object.body.position[0] = 0x30000;
  c.object.body.position[0] = 0x58000;
  a.object.body.position[2] = -0x7FFFFFFF - 1;  // the difference wraps as the guest's does
  c.object.body.position[2] = 1;
  Draw();
  texts = Texts();
  ASSERT_GE(texts.size(), 3u);
  // In x, 0x58000 and 0x30000 lie 0x28000 = 163840 apart, which is 2.5 units and prints as 2. In z
  // the 32-bit difference wraps to a size of 2147483647. That is 32767 whole units; rounded to a
  // single-precision float first, it would give 32768.
  EXPECT_EQ(texts[0], "D 163840 0 2147483647");
  EXPECT_EQ(texts[1], "U 2 0 32767");
  EXPECT_EQ(texts[2], "a");
  EXPECT_EQ(Printed()[2].y, LineY(3));  // one empty line after the distance

  // Both first fighters are still in place, so only the mode can remove the distance lines.
  GameStateView(g()).gameMode = 0;
  Draw();
  EXPECT_EQ(Texts()[0], "a");
}

TEST_F(FighterDebugTextTest, Bit1ListsTheFarSlotsWithTheirOwnLines) {
  Place(0, "near");
  Fighter& f = Place(9, "far");
  f.object.body.velocity[1] = 0x60000;
  f.object.actor.eventCleared = -1;
  f.object.actor.gaugeA = 2;
  f.object.actor.gaugeB = 3;
  f.object.actor.gaugeC = 4;
  f.object.actor.level = 20;
  // The six stats get different values, 1 to 6, so the split shows: two follow the level on the L
  // line and four fill the M line.
  for (uint8_t k = 0; k < 6; ++k) f.object.actor.stats[k] = uint8_t(k + 1);
  f.object.actor.experience = 99;
  // Bit 1 without bit 0: the fighter in slot 0 must not appear, and the far block takes the first
  // line.
  Switches(2);
  Draw();
  EXPECT_EQ(Texts(), (std::vector<std::string>{"far", "P 0.0 0.0 0.0", "V 0.0 6.0 0.0", "T 0 0 0 0",
                                               "H -1 2 3 4", "L 20 1 2", "M 3 4 5 6", "E 99"}));
}

TEST_F(FighterDebugTextTest, ANameIsPrintedAsTextNotAsAFormat) {
  // Used as a format, this name would read arguments that were not passed and shrink the double
  // percent sign to one.
  Place(0, "50%d %s%%");
  Switches(1);
  Draw();
  ASSERT_FALSE(Texts().empty());
  EXPECT_EQ(Texts()[0], "50%d %s%%");
}

}  // namespace
}  // namespace qf::test
