#include "scenes/fighter_setup/fighter_setup_panel.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/composition/composition_area.h"
#include "platform/d3d/d3d_device.h"
#include "tests/scenes/support/fighter_setup_fixture.h"

namespace qf::test {
namespace {

using rex::AddrOf;
using rex::GuestAddr;

constexpr uint32_t kRight = 0x08, kLeft = 0x04, kDown = 0x02, kUp = 0x01, kButtonA = 0x1000;
constexpr uint32_t kReset = 0x10000, kFill = 0x20000;

class FighterSetupPanelTest : public FighterSetupTest {
 protected:
  FighterSetupPanelTest() {
    // sin(k t) = 1 at t = 1: an eased move lands on its target when its countdown has run.
    image().F32(comp::kSecondPassAngle, float(M_PI / 2));
    // A stage type that leaves the bonus stats alone.
    GS().stageType = 10;
    PlantLayout();
    scene_ = NewScene(false);
    panel_ = PanelAt(scene_, 0);
  }
  FighterSetupPanel& Panel() { return g().ref<FighterSetupPanel>(panel_); }
  // Player 1's record: level, and rows of base stats, points spent and bonus stats.
  void SetRecord(uint8_t level, std::array<uint8_t, 6> base, std::array<uint8_t, 6> spent,
                 std::array<uint8_t, 6> bonus) {
    SlotRecord& r = Rec(0);
    r.level = level;
    for (size_t k = 0; k < 6; ++k) {
      r.stats[k] = base[k];
      r.bonusA[k] = spent[k];
      r.bonusB[k] = bonus[k];
    }
    FighterSetupPanel::SetupStats(g(), panel_);
  }
  void EnterPanel(int16_t state) {
    Enter(Panel().state, state);
    StateLatchCommit(g(), AddrOf(panel_, &FighterSetupPanel::state));
  }
  // The panel's update with `bits` pressed.
  void Update(uint32_t bits = 0) {
    PanelPress(panel_, bits);
    FighterSetupPanel::Update(g(), panel_);
  }
  uint32_t Vertices() {
    const auto& v = Panel().pips;
    return (v.last - v.first) / 16;
  }
  const SpriteVertex& Vertex(uint32_t i) {
    return g().ref<SpriteVertex>(Panel().pips.first + 16 * i);
  }
  // The strings queued on a text object: both of the panel's draw an outline of four copies before
  // each string, so every fifth node is a string's own.
  std::vector<Queued> Strings(GuestAddr text) {
    std::vector<Queued> nodes = QueuedOn(text), out;
    for (size_t i = 4; i < nodes.size(); i += 5) out.push_back(nodes[i]);
    EXPECT_EQ(nodes.size() % 5, 0u);
    return out;
  }
  GuestAddr Labels() { return AddrOf(panel_, &FighterSetupPanel::labels); }
  GuestAddr Numbers() { return AddrOf(panel_, &FighterSetupPanel::numbers); }
  GuestAddr PortraitAt(uint32_t k) { return FighterSetupPanel::PortraitAt(panel_, k); }

  GuestAddr scene_ = 0, panel_ = 0;
};

TEST_F(FighterSetupPanelTest, ConstructionBindsTheLayoutBlocksAndStartsInStatAllocation) {
  const FighterSetupPanel& p = Panel();
  EXPECT_EQ(p.base.vtable, FighterSetupPanel::kVTable);
  EXPECT_NE(p.base.texture.resource, 0u);  // from block 1's image header
  // Portrait k shows block k + 2's picture; every pivot keeps its constructed x.
  for (uint32_t k = 0; k < 5; ++k) {
    EXPECT_EQ(BoundWidth(PortraitAt(k)), int32_t(k + 1)) << k;
    EXPECT_EQ(float(p.portraits[k].pivot.x), 0.0f);
  }
  EXPECT_EQ(p.cursor, 0);  // fighter id 2
  EXPECT_EQ(int16_t(p.state.current), FighterSetupPanel::kAllocate);
  EXPECT_EQ(p.listener.memberIndex, 0);
  EXPECT_EQ(Vertices(), FighterSetupPanel::kDefaultVertices);
  // The panel, its five portraits and its two texts draw on layer 11.
  EXPECT_EQ(uint32_t(p.base.layer), 11u);
  for (uint32_t k = 0; k < 5; ++k) EXPECT_EQ(uint32_t(p.portraits[k].base.layer), 11u) << k;
  EXPECT_EQ(uint32_t(p.labels.layer), 11u);
  EXPECT_EQ(uint32_t(p.numbers.layer), 11u);
  // Without the layout file nothing is bound and nothing is read at its address.
  files().RemoveFile("setup.bin");
  const GuestAddr bare = NewScene(false);
  EXPECT_EQ(S(bare).layoutFile, 0u);
  for (const GraphicsObjectQuad& portrait : P(bare, 0).portraits) {
    EXPECT_EQ(portrait.base.texture.resource, 0u);
  }
  EXPECT_EQ(P(bare, 0).base.texture.resource, 0u);
}

TEST_F(FighterSetupPanelTest, TheCursorStartsOnTheItemOfTheChosenFighter) {
  const std::array<std::pair<int8_t, int32_t>, 7> cases{
      {{1, 4}, {2, 0}, {3, 1}, {4, 2}, {5, 3}, {6, 0}, {-1, 0}}};
  for (auto [id, item] : cases) {
    GS().slotEntries[1] = id;
    const GuestAddr scene = NewScene(true);
    EXPECT_EQ(P(scene, 0).cursor, item) << int(id);
  }
}

TEST_F(FighterSetupPanelTest, SetupStatsDerivesTheRowsAndSizesThePips) {
  SetRaisedMaxima(false);
  SetRecord(10, {200, 1, 2, 3, 4, 5}, {40, 0, 1, 0, 0, 0}, {30, 2, 0, 0, 0, 0});
  // A base past a byte holds at 255.
  EXPECT_EQ(Panel().statBase[0], 255);
  EXPECT_EQ(Panel().statBase[1], 3);
  EXPECT_EQ(Panel().statMinimum[0], 40);
  EXPECT_EQ(Panel().statMinimum[2], 1);
  for (int32_t m : Panel().maxima) EXPECT_EQ(m, 32);
  EXPECT_EQ(Vertices(), 576u);
  SetRaisedMaxima(true);
  SetRecord(10, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 0, 0, 0}, {6, 5, 4, 3, 2, 1});
  for (int32_t m : Panel().maxima) EXPECT_EQ(m, 39);
  EXPECT_EQ(Vertices(), 3u * 6 * 39);
  // Item 0 on the first stage types gets the default bonus stats.
  SetRaisedMaxima(false);
  for (uint8_t type : {uint8_t(2), uint8_t(3)}) {
    GS().stageType = type;
    SetRecord(10, {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0});
    const std::array<uint8_t, 6> expected =
        type < 3 ? std::array<uint8_t, 6>{8, 6, 4, 4, 6, 10} : std::array<uint8_t, 6>{};
    for (size_t k = 0; k < 6; ++k) EXPECT_EQ(Rec(0).bonusB[k], expected[k]) << int(type);
  }
}

TEST_F(FighterSetupPanelTest, EditingAStatKeepsItBetweenItsMinimumAndItsMaximum) {
  struct Case {
    const char* what;
    uint32_t input;
    uint8_t level, base, spent, bonus, before;  // before: points spent before this screen
    uint8_t added;                              // points added on this screen already
    uint8_t expected;                           // spent after the frame
  } cases[] = {
      {"forward", kRight, 9, 1, 2, 0, 2, 0, 3},
      {"forward, no points left", kRight, 2, 1, 2, 0, 2, 0, 2},
      {"forward, at the maximum", kRight, 60, 20, 2, 10, 0, 2, 2},
      {"back", kLeft, 9, 1, 3, 0, 2, 1, 2},
      {"back at the minimum", kLeft, 9, 1, 2, 0, 2, 0, 2},
      {"reset", kReset, 9, 1, 5, 0, 2, 3, 2},
      {"reset at the minimum", kReset, 9, 1, 2, 0, 2, 0, 2},
      {"fill until the points run out", kFill, 10, 1, 2, 0, 2, 0, 10},
      {"fill until the maximum", kFill, 60, 20, 0, 5, 0, 0, 7},
      {"fill, no points left", kFill, 2, 1, 2, 0, 2, 0, 2},
  };
  for (const Case& c : cases) {
    const uint8_t set_up = uint8_t(c.spent - c.added);
    SetRecord(c.level, {c.base, 0, 0, 0, 0, 0}, {set_up, 0, 0, 0, 0, 0}, {c.bonus, 0, 0, 0, 0, 0});
    ASSERT_EQ(Panel().statMinimum[0], c.before) << c.what;
    Rec(0).bonusA[0] = c.spent;
    ClearSounds();
    EnterPanel(FighterSetupPanel::kAllocate);
    PanelPress(panel_, c.input);
    FighterSetupPanel::EditStat(
        g(), panel_, AddrOf(FighterSetupPanel::RecordOf(g(), panel_), &SlotRecord::bonusA),
        Panel().statBase[0], Panel().statMinimum[0], Panel().maxima[0]);
    EXPECT_EQ(Rec(0).bonusA[0], c.expected) << c.what;
    EXPECT_EQ(Sounds().size(), c.expected != c.spent ? 1u : 0u) << c.what;
  }
}

TEST_F(FighterSetupPanelTest, RowsWrapAndAConfirmIsTakenWithPointsLeft) {
  SetRecord(9, {1, 1, 1, 1, 1, 1}, {}, {});
  EnterPanel(FighterSetupPanel::kAllocate);
  Update(kUp);
  EXPECT_EQ(Panel().row, 5);
  Update(kDown);
  EXPECT_EQ(Panel().row, 0);
  Update(kDown | kRight);  // a row key wins over the edit
  EXPECT_EQ(Panel().row, 1);
  EXPECT_EQ(Rec(0).bonusA[1], 0);
  Update(kRight);
  EXPECT_EQ(Rec(0).bonusA[1], 1);
  Update(kButtonA);
  Update();
  EXPECT_EQ(Panel().ready, 1);
  EXPECT_EQ(FighterSetupPanel::PointsLeft(g(), panel_), 8);
  // Once ready the machine no longer runs.
  Update(kRight);
  EXPECT_EQ(Rec(0).bonusA[1], 1);
}

TEST_F(FighterSetupPanelTest, AConfirmedFighterTakesHalfThePartnersLevel) {
  struct Case {
    uint8_t partner, level;
  } cases[] = {{0, 1}, {1, 1}, {9, 4}, {200, 100}};
  for (const Case& c : cases) {
    Panel().cursor = 2;
    Rec(1).level = c.partner;  // player 1's partner is player 2's record
    Enter(Panel().state, FighterSetupPanel::kConfirm);
    FighterSetupPanel::RunState(g(), panel_);
    EXPECT_EQ(Rec(0).level, c.level) << int(c.partner);
    EXPECT_EQ(Rec(0).experience, 16u * (c.level - 1) * (c.level - 1)) << int(c.partner);
    EXPECT_EQ(GS().slotEntries[1], int8_t(kFighterIdBase + 2));
    EXPECT_EQ(Panel().pulse, 1);
    EXPECT_EQ(Panel().pulseTimer.count, 40);
  }
  // Ten frames later the player allocates stats.
  for (int n = 0; n < 11; ++n) Update();
  EXPECT_EQ(int16_t(Panel().state.current), FighterSetupPanel::kAllocate);
}

TEST_F(FighterSetupPanelTest, AConfirmedFighterPlaysTheConfirmThenItsOwnEffect) {
  HearSoundEffectsAtVoiceBank({286, 303, 381, 125, 149});
  const int32_t effects[] = {286, 303, 381, 125, 149};
  for (int32_t cursor = 0; cursor < 5; ++cursor) {
    SCOPED_TRACE(cursor);
    ClearSounds();
    Panel().cursor = cursor;
    Enter(Panel().state, FighterSetupPanel::kConfirm);
    FighterSetupPanel::RunState(g(), panel_);
    EXPECT_EQ(Sounds(), (std::vector<uint32_t>{1, kHeardEffect + uint32_t(effects[cursor])}));
  }
}

TEST_F(FighterSetupPanelTest, ASlideLandsOnItsTargetAndChoosesOnlyForANewPanel) {
  for (uint8_t added : {uint8_t(0), uint8_t(1)}) {
    Panel().position = {kSingleX, kPanelY};
    Panel().target = {kLeftX, kPanelY};
    Panel().newPanel = added;
    Enter(Panel().state, FighterSetupPanel::kSlide);
    int frames = 0;
    while (Panel().state.current == FighterSetupPanel::kSlide || frames == 0) {
      Update();
      if (++frames > 40) break;
    }
    EXPECT_EQ(frames, 21) << int(added);  // the entry frame, 19 more, the one that lands
    EXPECT_EQ(float(Panel().position.x), kLeftX);
    EXPECT_EQ(int16_t(Panel().state.current),
              added ? FighterSetupPanel::kChoose : FighterSetupPanel::kAllocate);
  }
}

TEST_F(FighterSetupPanelTest, ChoosingStepsTheCursorAndSwitchesFromTheSide) {
  SetItemFour(false);
  EnterPanel(FighterSetupPanel::kChoose);
  Panel().cursor = 3;
  EXPECT_EQ(FighterSetupPanel::RunState(g(), panel_), 1u);
  PanelPress(panel_, kRight);
  EXPECT_EQ(FighterSetupPanel::RunState(g(), panel_), 0u);
  EXPECT_EQ(Panel().cursor, 0);
  EXPECT_EQ(Panel().direction, 1);
  PanelPress(panel_, 0);
  FighterSetupPanel::RunState(g(), panel_);  // the switch's entry
  EXPECT_EQ(int16_t(Panel().state.current), FighterSetupPanel::kSwitch);
  EXPECT_EQ(float(Panel().target.x), kSingleX);
  EXPECT_EQ(float(Panel().position.x), kSingleX + kNeighbourOffset);
  for (int n = 0; n < 11; ++n) Update();
  EXPECT_EQ(int16_t(Panel().state.current), FighterSetupPanel::kChoose);
  EXPECT_EQ(float(Panel().position.x), kSingleX);
  PanelPress(panel_, kButtonA);
  EXPECT_EQ(FighterSetupPanel::RunState(g(), panel_), 0u);
  EXPECT_EQ(int16_t(Panel().state.pending), FighterSetupPanel::kConfirm);
}

// --- Drawing ------------------------------------------------------------------------------------

class FighterSetupPanelDraw : public FighterSetupPanelTest {
 protected:
  // The u origin of each pip kind (empty, base, bonus, spent before, spent now).
  static constexpr std::array<float, 5> kU = {0, kPipWidth, kBonusU, kLayoutShift, kSpentNowU};
  static float UA(float u) { return (u + 0.5f) * kUScale; }
  // The kind of pip `j` of row `row` by the u of its first vertex.
  int KindOf(uint32_t row, uint32_t j) {
    const float u = Vertex(3 * (32 * row + j)).u;
    for (int k = 0; k < 5; ++k) {
      if (u == UA(kU[size_t(k)])) return k;
    }
    return -1;
  }
  void Draw() { FighterSetupPanel::Draw(g(), panel_); }
};

TEST_F(FighterSetupPanelDraw, PipsShowEachPointByItsKindUpToTheMaximum) {
  SetRaisedMaxima(false);
  // Row 0: base 2, bonus 1, one point spent before this screen and two added on it; row 1 holds
  // more than its maximum.
  SetRecord(20, {2, 30, 0, 0, 0, 0}, {1, 0, 0, 0, 0, 0}, {1, 10, 0, 0, 0, 0});
  Rec(0).bonusA[0] = 3;
  EnterPanel(FighterSetupPanel::kAllocate);
  Draw();
  const std::vector<int> row0 = {1, 1, 2, 3, 4, 4, 0, 0};
  for (uint32_t j = 0; j < row0.size(); ++j) EXPECT_EQ(KindOf(0, j), row0[j]) << j;
  EXPECT_EQ(KindOf(0, 31), 0);
  EXPECT_EQ(KindOf(1, 29), 1);
  EXPECT_EQ(KindOf(1, 30), 2);
  EXPECT_EQ(KindOf(1, 31), 2);
  // The rectangle of a pip: three corners, from the panel's x less the start, one pip wide.
  const float x0 = kSingleX - kPipsLeft, y1 = kPanelY + kRowsTop + kRowHeight;
  const uint32_t first = 3 * (32 + 5);
  EXPECT_EQ(float(Vertex(first).x), x0 + 5 * kPipWidth);
  EXPECT_EQ(float(Vertex(first).y), y1);
  EXPECT_EQ(float(Vertex(first + 1).x), x0 + 6 * kPipWidth);
  EXPECT_EQ(float(Vertex(first + 1).u), (kPipWidth + kPipWidth - 0.5f) * kUScale);
  EXPECT_EQ(float(Vertex(first + 2).y), y1 + kRowHeight);
  EXPECT_EQ(float(Vertex(first).v), 0.5f * kVScale);
  EXPECT_EQ(float(Vertex(first + 2).v), (kRowHeight - 0.5f) * kVScale);
  // Row 2 starts right after row 1's 32 pips: the excess is not drawn.
  EXPECT_EQ(float(Vertex(3 * 64).y), kPanelY + kRowsTop + 2 * kRowHeight);
  EXPECT_EQ(float(Vertex(3 * 64).x), x0);
}

TEST_F(FighterSetupPanelDraw, WithoutMemoryForMorePipsTheArrayKeepsItsSizeAndIsNotOverrun) {
  SetRaisedMaxima(true);
  const GuestAddr first = Panel().pips.first;
  heap().FailAll(true);
  SetRecord(20, {8, 8, 8, 8, 8, 8}, {}, {});
  heap().FailAll(false);
  EXPECT_EQ(Vertices(), FighterSetupPanel::kDefaultVertices);
  EXPECT_EQ(Panel().pips.first, first);
  EXPECT_EQ(Panel().maxima[0], 40);
  EnterPanel(FighterSetupPanel::kAllocate);
  Draw();
  // The draw stops at the array's end: its last vertex is row 4's pip 31 (4 x 40 + 32 pips fill
  // the 192 it holds), whose third corner lies on row 4's lower edge.
  EXPECT_EQ(float(Vertex(575).y), kPanelY + kRowsTop + 5 * kRowHeight);
}

TEST_F(FighterSetupPanelDraw, RaisedMaximaWidenThePipsAndTakeTheSecondTextureRow) {
  SetRaisedMaxima(true);
  SetRecord(20, {1, 0, 0, 0, 0, 0}, {}, {});
  EnterPanel(FighterSetupPanel::kAllocate);
  Panel().layout = FighterSetupPanel::kLeftOfTwo;
  Draw();
  const float x0 = kSingleX + kLayoutShift - kPipsLeft;
  EXPECT_EQ(float(Vertex(3).x), x0 + kRaisedPipWidth);
  EXPECT_EQ(float(Vertex(4).x), x0 + 2 * kRaisedPipWidth);
  EXPECT_EQ(float(Vertex(0).v), (kRowHeight + 0.5f) * kVScale);
  EXPECT_EQ(float(Vertex(0).u), (kPipWidth + 0.5f) * kUScale);  // the base pip
  EXPECT_EQ(float(Panel().backing.rectangle.position.x), kSingleX + kLayoutShift);
}

TEST_F(FighterSetupPanelDraw, WhileSlidingOrChoosingOnlyPortraitsAreDrawn) {
  struct Case {
    int16_t state;
    uint32_t player;
    bool texts, neighbours;
  } cases[] = {
      {FighterSetupPanel::kAllocate, 0, true, false}, {FighterSetupPanel::kSlide, 0, false, false},
      {FighterSetupPanel::kSlide, 1, false, true},    {FighterSetupPanel::kChoose, 0, false, true},
      {FighterSetupPanel::kSwitch, 0, false, true},   {FighterSetupPanel::kConfirm, 0, false, true},
      {FighterSetupPanel::kReady, 0, true, false},
  };
  SetRecord(9, {1, 1, 1, 1, 1, 1}, {}, {});
  SetItemFour(false);
  for (const Case& c : cases) {
    ClearLayers();
    ClearQueue(Labels());
    ClearQueue(Numbers());
    const SpriteVertex marker{-7.0f, -7.0f, -7.0f, -7.0f};
    g().ref<SpriteVertex>(Panel().pips.first) = marker;
    Panel().player = c.player;
    Panel().cursor = 0;
    Enter(Panel().state, c.state);
    StateLatchCommit(g(), AddrOf(panel_, &FighterSetupPanel::state));
    Draw();
    EXPECT_TRUE(Registered(PortraitAt(0))) << c.state;
    EXPECT_EQ(Registered(PortraitAt(3)), c.neighbours) << c.state << " " << c.player;
    EXPECT_EQ(Registered(PortraitAt(1)), c.neighbours) << c.state << " " << c.player;
    EXPECT_EQ(Strings(Labels()).size(), c.texts ? 6u : 0u) << c.state;
    EXPECT_EQ(Strings(Numbers()).size(), c.texts ? 7u : 0u) << c.state;
    EXPECT_EQ(float(Vertex(0).x) == -7.0f, !c.texts) << c.state;
  }
}

TEST_F(FighterSetupPanelDraw, TheSelectedRowIsHighlightedOnlyWhileThePanelIsNotReady) {
  SetRecord(9, {1, 2, 3, 4, 5, 6}, {0, 0, 0, 2, 0, 0}, {});
  Panel().row = 3;
  // A ready panel's brightness eases by b * F + step: here it keeps its value.
  image().F32(addr::kFloat8200F544, 1.0f);
  image().F32(kSlowBlinkFadeOutStep, 0.0f);
  for (bool ready : {false, true}) {
    ClearQueue(Labels());
    ClearQueue(Numbers());
    Panel().ready = ready ? 1 : 0;
    EnterPanel(ready ? FighterSetupPanel::kReady : FighterSetupPanel::kAllocate);
    Panel().brightness = 0.5f;
    Draw();
    const std::vector<Queued> labels = Strings(Labels());
    ASSERT_EQ(labels.size(), 6u);
    for (uint32_t r = 0; r < 6; ++r) {
      const bool red = r == 3 && !ready;
      EXPECT_EQ(labels[r].colour[1], red ? 0.0f : 0.5f) << r << ready;
      EXPECT_EQ(labels[r].colour[3], 1.0f);
      EXPECT_EQ(labels[r].text, Named(4, 29, int32_t(r)));
    }
    const std::vector<Queued> numbers = Strings(Numbers());
    ASSERT_EQ(numbers.size(), 7u);
    EXPECT_EQ(numbers[0].text, Named(4, 29, 6) + u"7" + Named(4, 29, 7));  // 9 - 2 points left
    EXPECT_EQ(numbers[0].flags, 2u);
    EXPECT_EQ(numbers[4].text, u"6");  // row 3: 4 + 2
    EXPECT_EQ(numbers[4].flags, 5u);
    EXPECT_EQ(labels[0].flags, 4u);
  }
}

TEST_F(FighterSetupPanelDraw, AReadyPanelEasesItsBrightnessByOneFusedStep) {
  const float b = 0x1.06bca6p-1f, f = 0.95f, step = 0.05f;
  image().F32(addr::kFloat8200F544, f);
  image().F32(kSlowBlinkFadeOutStep, step);
  ASSERT_NE(std::fmaf(b, f, step), b * f + step);
  EnterPanel(FighterSetupPanel::kReady);
  Panel().brightness = b;
  Draw();
  EXPECT_EQ(float(Panel().brightness), std::fmaf(b, f, step));
  EXPECT_EQ(float(Panel().base.colourA[0]), std::fmaf(b, f, step));
  // Not ready: the brightness stays.
  EnterPanel(FighterSetupPanel::kAllocate);
  Panel().brightness = b;
  Draw();
  EXPECT_EQ(float(Panel().brightness), b);
}

TEST_F(FighterSetupPanelDraw, TheRenderDrawsEveryPipInOneDrawWithTheTwoColours) {
  SetRecord(9, {1, 1, 1, 1, 1, 1}, {}, {});
  EnterPanel(FighterSetupPanel::kAllocate);
  Draw();
  Panel().base.colourA[3] = 0.25f;
  Panel().base.colourB[0] = 0.75f;
  d3d::Recording().Clear();
  FighterSetupPanel::Render(g(), panel_);
  // The backing quad draws itself first, then every pip in one draw.
  const auto& draws = d3d::Recording().draws();
  ASSERT_EQ(draws.size(), 2u);
  const d3d::DrawRecord& pips = draws[1];
  EXPECT_EQ(pips.primitive, d3d::kPrimRectList);
  EXPECT_EQ(pips.vertex_count, 576u);
  EXPECT_EQ(pips.stride, 16u);
  EXPECT_EQ(pips.Constant(256), (std::array<float, 4>{1, 1, 1, 0.25f}));
  EXPECT_EQ(pips.Constant(257)[0], 0.75f);
  EXPECT_EQ(pips.X(3), float(Vertex(3).x));
  // Nothing while sliding or choosing, nor without a texture.
  for (int16_t state : {FighterSetupPanel::kSlide, FighterSetupPanel::kConfirm}) {
    EnterPanel(state);
    d3d::Recording().Clear();
    FighterSetupPanel::Render(g(), panel_);
    EXPECT_TRUE(d3d::Recording().draws().empty()) << state;
  }
  EnterPanel(FighterSetupPanel::kReady);
  const uint32_t texture = Panel().base.texture.resource;
  Panel().base.texture.resource = 0;
  d3d::Recording().Clear();
  FighterSetupPanel::Render(g(), panel_);
  EXPECT_TRUE(d3d::Recording().draws().empty());
  Panel().base.texture.resource = texture;
}

}  // namespace
}  // namespace qf::test
