// The transition panel's state machine and geometry, the controller indicator panel's placement,
// and the eased interpolation they and the effects share.
#include "world/display/transition_panel.h"

#include <cmath>

#include "core/composition/composition_area.h"
#include "core/drawing/graphics_area.h"
#include "core/initialisers/scene7_tables.h"
#include "core/records/player_setup.h"
#include "core/sprites/sprite_object_a.h"
#include "rex/ppc/numeric.h"
#include "tests/world/display/display_fixture.h"
#include "world/display/trig_ease.h"

namespace qf::test {
namespace {

using rex::GuestAddr;
using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

// The sine is taken at kEase * t radians, so at t = 1 the weight is sin(1.5), about 0.9975, and an
// ease ends just short of b rather than on it.
constexpr float kEase = 1.5f, kWide = 2.0f, kRest = 0.5f;

class TransitionPanel : public DisplayTest {
 protected:
  TransitionPanel() {
    image().F32(comp::kSecondPassAngle, kEase);
    image().F32(addr::kFloat82000E7C, kWide);
    image().F32(addr::kFloat82000D98, kRest);
    panel_ = Alloc(sizeof(DisplayObject55));
    DisplayObject55::Construct(g(), panel_);
  }
  DisplayObject55& P() { return g().ref<DisplayObject55>(panel_); }
  int16_t State() { return P().latch.current; }
  // The eased value written out from its definition.
  static float Ease(float a, float b, float t) {
    // The tests compare floats for exact equality, so the rounding has to match step by step: the
    // angle is rounded to single, the sine is taken in double and rounded, and the sum is one
    // fused multiply-add. For a = 3, b = -2, t = 0.25 the angle is 0.375, the weight about 0.366
    // and the result about 1.169.
    float w = float(std::sin(double(MulS(kEase, t))));
    return FmaddS(SubS(1.0f, w), a, MulS(w, b));
  }
  void Updates(int n) {
    for (int i = 0; i < n; ++i) DisplayObject55::Update(g(), panel_);
  }
  // List heads lie 12 bytes apart, so layer 11 is read 132 bytes in.
  uint32_t LayerCount(uint32_t layer) { return ListCount(gfx::kDrawLayerLists + 12 * layer); }
  GuestAddr panel_ = 0;
};

TEST_F(TransitionPanel, EaseRunsAlongASineFromAToB) {
  for (float t : {0.0f, 0.25f, 1.0f}) {
    EXPECT_EQ(TrigEaseLerp(g(), 3.0f, -2.0f, t), Ease(3.0f, -2.0f, t)) << t;
  }
  // sin(0) is exactly 0, so a comes back unchanged, with no rounding from the blend.
  EXPECT_EQ(TrigEaseLerp(g(), 0.1f, 7.0f, 0.0f), 0.1f);
  EXPECT_EQ(rex::CallGuest<float>(g(), TrigEaseLerpAddress, 3.0f, -2.0f, 0.25f),
            Ease(3.0f, -2.0f, 0.25f));
}

TEST_F(TransitionPanel, FadesInForTwentyUpdatesThenSettlesInTheSameUpdate) {
  DisplayObject55::Show(g(), panel_);
  for (int i = 0; i < 20; ++i) {
    // A frame uses the count as it stood before the update took one off: 20 / 20 = 1 at first, 1 /
    // 20 = 0.05 at the twentieth. Ease gives its first argument at ratio 0, so the values approach
    // 1 as the ratio falls.
    float ratio = float(20 - i) / 20.0f;
    Updates(1);
    ASSERT_EQ(State(), DisplayObject55::kFadingIn) << i;
    EXPECT_EQ(P().visible, 1);
    EXPECT_EQ(float(P().base.base.colourA[3]), Ease(1, kLow, ratio)) << i;
    EXPECT_EQ(float(P().base.scale.x), Ease(1, kWide, ratio)) << i;
    EXPECT_EQ(float(P().base.scale.y), Ease(1, kLow, ratio)) << i;
    EXPECT_EQ(float(P().backdrop.rectangle.size.y), Ease(1, kLow, ratio)) << i;
    EXPECT_EQ(float(P().backdrop.header.colour[3]), 1.0f);
  }
  EXPECT_EQ(P().countdown.count, 0);
  Updates(1);  // the mark ran out: state 2's entry and first frame
  EXPECT_EQ(State(), DisplayObject55::kSettling);
  EXPECT_EQ(P().countdown.total, 60);
  // Entering the state sets 60 and the same update already uses one frame. That frame had ratio 60
  // / 60, which puts the header's alpha at about 0.9987 and not at 1.
  EXPECT_EQ(P().countdown.count, 59);
  EXPECT_EQ(float(P().base.base.colourA[3]), 1.0f);
  EXPECT_EQ(float(P().base.scale.x), 1.0f);
  EXPECT_EQ(float(P().backdrop.header.colour[3]), Ease(kRest, 1, 1.0f));
  // 59 of these use up the count; the last finds it at 0 and moves on, as at the end of the fade
  // in.
  Updates(60);
  EXPECT_EQ(State(), DisplayObject55::kShown);
  EXPECT_EQ(float(P().backdrop.header.colour[3]), kRest);

  // Shown again while steady: the latch is armed, so state 1's entry runs again.
  P().backdrop.header.colour[3] = 0.75f;
  // The header's alpha had settled at 0.5 and was just set to 0.75, so the 1.0 found below must
  // have been written by the entry.
  DisplayObject55::Show(g(), panel_);
  Updates(1);
  EXPECT_EQ(State(), DisplayObject55::kFadingIn);
  EXPECT_EQ(P().countdown.total, 20);
  EXPECT_EQ(float(P().backdrop.header.colour[3]), 1.0f);

  // Hidden: twelve frames from the alpha it had, then state 5.
  Updates(5);
  // Six updates into the new fade in the alpha is still part way. It has to be read before the
  // fade out begins to overwrite it.
  float saved = P().base.base.colourA[3];
  DisplayObject55::Hide(g(), panel_);
  Updates(1);
  EXPECT_EQ(State(), DisplayObject55::kFadingOut);
  EXPECT_EQ(float(P().savedAlpha), saved);
  Updates(1);
  float ratio = 11.0f / 12.0f;
  // The fade out is linear, with no sine: saved * 11/12 + kLow * 1/12. The update that entered the
  // state used the first of the twelve frames.
  EXPECT_EQ(float(P().base.base.colourA[3]), FmaddS(saved, ratio, MulS(kLow, SubS(1, ratio))));
  Updates(11);
  EXPECT_EQ(State(), DisplayObject55::kHiddenAfterUse);
  EXPECT_EQ(P().visible, 0);
}

TEST_F(TransitionPanel, QueriesAnswerByState) {
  struct Case {
    int16_t state;
    uint32_t shown, steady, hidden;
  };
  // State 0 and the two fades answer 0 to all three queries, so a panel that is not shown does not
  // thereby count as hidden.
  for (const Case& c : {Case{0, 0, 0, 0}, Case{1, 0, 0, 0}, Case{2, 1, 0, 0}, Case{3, 1, 1, 0},
                        Case{4, 0, 0, 0}, Case{5, 0, 0, 1}}) {
    P().latch.current = c.state;
    EXPECT_EQ(DisplayObject55::IsShown(g(), panel_), c.shown) << c.state;
    EXPECT_EQ(DisplayObject55::IsSteady(g(), panel_), c.steady) << c.state;
    EXPECT_EQ(DisplayObject55::IsHidden(g(), panel_), c.hidden) << c.state;
  }
}

TEST_F(TransitionPanel, AnUnknownStateChangesNothing) {
  // Neither half of the latch names a known state. The 0x5A below differs from the 0 and 1 that
  // the known states leave in visible, so a write of either would show.
  P().latch.current = 7;
  P().latch.pending = 7;
  P().visible = 0x5A;
  EXPECT_EQ(rex::CallGuest<uint32_t>(g(), DisplayObject55::StepStateAddress, panel_), 1u);
  EXPECT_EQ(P().visible, 0x5A);
}

TEST_F(TransitionPanel, GeometryOnlyWhileVisible) {
  GuestAddr cell = kTransitionPanelCell;
  // The cell is 40 by 20 with its anchor at (-20, -10). Placed at (640, 360) with scale (2, 1),
  // its left edge is 640 - 20 * 2 = 600, its right edge 640 + 20 * 2 = 680 and its far y 360 + 10
  // = 370.
  PlantCell(cell, 40, 20, -20, -10);
  Place(panel_, 640, 360, 2, 1);
  // The hidden case has to come first: nothing in the loop empties the layer list, so a backdrop
  // registered earlier would still be counted.
  for (uint8_t visible : {0, 1}) {
    P().visible = visible;
    P().panel[0].x = -1.0f;
    rex::CallGuest<uint32_t>(g(), DisplayObject55::UpdateGeometryAddress, panel_);
    EXPECT_EQ(LayerCount(11), visible) << "the backdrop, registered";
    EXPECT_EQ(Vertex(panel_ + 160, 0).x, visible ? 600.0f : -1.0f);
  }
  EXPECT_EQ(Vertex(panel_ + 160, 1).x, 680.0f);
  EXPECT_EQ(Vertex(panel_ + 160, 2).y, 370.0f);
}

// The controller indicator panel.
class IndicatorPanel : public DisplayTest {
 protected:
  // The panel's seven cells.
  static constexpr GuestAddr kCells = init::scene7_tables::kQuadTable829B2038.data.table;
  IndicatorPanel() {
    for (uint32_t i = 0; i < 7; ++i) PlantCell(kCells + 32 * i, 10, 10, float(i), 0);
    image().F32(addr::kKernelFactor, 0.5f);
    image().F32(kGlowCoefficientB, 3.0f);
    member_table_ = Alloc(14 * 4);
    GuestAddr slot9 = NextFakeAddress();
    Fake(slot9, [](rex::Guest) {});
    image().U32(member_table_ + 4 * GraphicsObject::kSlotUpdateVertices, slot9);
    panel_ = Alloc(DisplayObject50::kSize);
    DisplayObject50::Construct(g(), panel_);
    // Set after Construct, so that the recording table is the one in place when the geometry runs.
    g().set_u32(panel_ + DisplayObject50::kMember, member_table_);
    Place(panel_, 100, 50);
    g().set_u32(panel_ + DisplayObject50::kMode, 0);
  }
  void Run() { rex::CallGuest<uint32_t>(g(), DisplayObject50::UpdateGeometryAddress, panel_); }
  void SetPad(int8_t pad) { g().ref<PlayerSetup>(GetPlayerSetup(g())).pads[0] = pad; }
  // Rectangle n's first corner, and its cell (u0 names it).
  V Corner(uint32_t n) { return Vertex(panel_ + 160 + 48 * n, 0); }
  V Far(uint32_t n) { return Vertex(panel_ + 160 + 48 * n, 2); }
  TimedCallbackSlot& Slot() {
    return g().ref<TimedCallbackSlot>(panel_ + DisplayObject50::kPulseSlot);
  }
  float Pulse() { return g().f32(panel_ + DisplayObject50::kAdditiveAlpha); }
  GuestAddr panel_ = 0, member_table_ = 0;
};

TEST_F(IndicatorPanel, InactiveWritesNothing) {
  g().set_u32(panel_ + DisplayObject50::kMode, uint32_t(-1));
  // A marker over the first vertex word: it survives only if no vertex is written.
  g().set_u32(panel_ + 160, 0xABCDEF01);
  Run();
  EXPECT_EQ(g().u32(panel_ + 160), 0xABCDEF01u);
  EXPECT_EQ(Slot().count, 0);
  EXPECT_EQ(CallCount(g().u32(member_table_ + 4 * 9)), 0u);
}

TEST_F(IndicatorPanel, VariantCellsAndPadMirroring) {
  struct Case {
    uint8_t variant;
    int32_t variantB;
    int8_t pad;
    float firstU, secondU, sx, sy;
  };
  // Cells name themselves through their anchor x (cell i at x 100 + i before mirroring).
  for (const Case& c :
       {Case{1, 0, 0, 6, 5, 1, 1}, Case{1, 3, -1, 1, 0, 1, 1}, Case{0, 0, 1, 1, 0, -1, 1},
        Case{0, 0, 2, 1, 0, 1, -1}, Case{0, 0, 3, 1, 0, -1, -1}}) {
    g().set_u8(panel_ + DisplayObject50::kVariant, c.variant);
    g().set_u32(panel_ + DisplayObject50::kVariantB, uint32_t(c.variantB));
    SetPad(c.pad);
    Run();
    EXPECT_EQ(Corner(0).x, 100 + c.firstU) << int(c.pad);
    EXPECT_EQ(Corner(1).x, 100 + c.secondU);
    EXPECT_EQ(Far(0).y, 60.0f) << "rectangles 1 and 2 never mirror";
    // Pad 1 mirrors x, 2 mirrors y and 3 both, while 0 and -1 leave the panel as it is. Mirroring
    // negates the offset from the panel's position: cell 2 starts at 102, or at 98 when mirrored.
    EXPECT_EQ(Corner(2).x, 100 + 2 * c.sx);
    EXPECT_EQ(Corner(3).x, 100 + 3 * c.sx);
    EXPECT_EQ(Far(2).y, 50 + 10 * c.sy);
    // The fifth: half size, anchor moved in by 3.
    EXPECT_EQ(Corner(4).x, 100 + (4 - 3) * 0.5f * c.sx);
    // With the cell 10 high this is 50 + 7 * 0.5 = 53.5, or 46.5 when mirrored.
    EXPECT_EQ(Far(4).y, 50 + (-3 + 10) * 0.5f * c.sy);
  }
  const auto& member = g().ref<GraphicsObjectQuad>(panel_ + DisplayObject50::kMember);
  EXPECT_EQ(float(member.position.x), 100.0f);
  EXPECT_EQ(float(member.scale.y), 1.0f);
  // The count adds up over the loop: one call for each of the five cases.
  EXPECT_EQ(CallCount(g().u32(member_table_ + 4 * 9)), 5u);
}

TEST_F(IndicatorPanel, PulseFollowsAFortyFrameCountdown) {
  Run();  // ran out (mark 0): re-armed at 40
  EXPECT_EQ(Slot().count, 40);
  EXPECT_EQ(Slot().total, 40);
  // The update that re-arms the countdown already draws with ratio 40 / 40, so the pulse starts at
  // exactly 1.
  EXPECT_EQ(Pulse(), FmaddS(SubS(1, 1), kLow, 1));
  Run();
  EXPECT_EQ(Slot().count, 39);
  float r = 39.0f / 40.0f;
  EXPECT_EQ(Pulse(), FmaddS(SubS(1, r), kLow, r));
  Slot().total = 0;  // a length of 0: the ratio is the zero constant
  Run();
  EXPECT_EQ(Pulse(), FmaddS(SubS(1, kLow), kLow, kLow));
}

}  // namespace
}  // namespace qf::test
