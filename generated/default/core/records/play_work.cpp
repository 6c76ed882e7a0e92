/*
 * Turns the points pushed during a frame into the game-play view: centre, height, depth and the
 * two visible edges. Points gather in PlayWork through PushScaledEntry, and UpdateViewTracking
 * reads their spread, moves the view toward it, fits the view inside walls and scroll limits, and
 * empties the list, so points have to be pushed again before each update. The projections and the
 * edge width depend on the shared ScaleRecord. The screen shake, the scene pulse and the scene's
 * starting vectors are handled beside this and do not feed the view.
 */
#include "quillfang_pch.h"

#include "core/records/play_work.h"

#include <algorithm>

#include "core/composition/composition_area.h"
#include "core/drawing/graphics_init.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/records/game_state.h"
#include "core/records/save_blocks.h"
#include "core/sound/effect_requests.h"

namespace qf {
namespace {

using rex::ppc::AddW;
using rex::ppc::DivS;
using rex::ppc::Fixed16;
using rex::ppc::Fixed16Whole;
using rex::ppc::FmaddS;
using rex::ppc::FmsubS;
using rex::ppc::MulS;
using rex::ppc::SubS;
using rex::ppc::SubW;
using rex::ppc::ToInt32;

float F(Guest g, GuestAddr a) {
  return g.f32(a);
}

// (value x base) / divisor in 64 bits, truncated toward zero; a zero divisor is taken as 1.
int32_t Project(int64_t value, int32_t base, int32_t divisor) {
  if (divisor == 0) divisor = 1;
  return int32_t((value * base) / divisor);
}

ScaleRecord& Scale(Guest g) {
  return g.ref<ScaleRecord>(GlobalRecordAddress(GlobalRecord::kScaleRecord));
}

// Shakes the view of the countdown record; the end sound when a shake ends with its flag set.
void StepShake(Guest g, CountdownRecord& c) {
  int16_t count = c.countdown;
  if (count == 0) {
    c.displacement = 0;
    return;
  }
  // The decay comes off before the amplitude is used. With amplitude 100, decay 10 and countdown 3
  // the displacements are -90, 80 and -70, then 0 on the following frame.
  int32_t amplitude = SubW(c.amplitude, c.decay);
  c.amplitude = amplitude;
  c.displacement = (count & 1) ? SubW(0, amplitude) : amplitude;
  int32_t next = count - 1;
  // An endless shake counts down from -1 and returns to -1 after -256. It never reaches 0 or
  // leaves the 16-bit range, and as -257 and -1 are both odd the left-right alternation is
  // unbroken.
  if (next < -256) next = -1;
  c.countdown = int16_t(next);
  // Only a count going from 1 to 0 gets here with next at 0; clearing the flag keeps the sounds to
  // one playing.
  if (next == 0 && c.endSound) {
    for (int32_t effect : {43, 44, 45}) TriggerSoundEffect(g, effect, 0);
    c.endSound = 0;
  }
}

// The spread of the tracked points turned into a depth, clamped to the view's depth bounds.
int32_t DepthFromSpread(Guest g, int32_t span, GuestAddr factor, int32_t lo, int32_t hi) {
  float scaled = FmsubS(float(span), F(g, factor), F(g, addr::kCoordHigh));
  int32_t depth = ToInt32(MulS(scaled, F(g, kViewDepthScale)));
  // With the bounds 0 and 0 that InitPlayWork leaves, every spread gives depth 0.
  if (depth > hi) return hi;
  if (depth < lo) return lo;
  return depth;
}

// One bounded step toward the target while a stage event runs.
int32_t StepToward(int32_t current, int32_t target, int32_t limit) {
  int32_t difference = SubW(target, current);
  // A quarter of the way, within the limit: with a limit of 16 units, a target 8 units off moves
  // the value 2 units and one 100 units off moves it 16.
  int32_t step = std::clamp(difference / 4, -limit, limit);
  // Negated as unsigned so that the most negative difference does not overflow. A distance under
  // one whole unit (0x10000) goes straight to the target, so the approach ends instead of
  // creeping.
  uint32_t magnitude = difference < 0 ? 0u - uint32_t(difference) : uint32_t(difference);
  return (magnitude & 0xFFFF0000u) ? AddW(current, step) : target;
}

// Moves the centre and both edges by one amount.
void Shift(PlayWork& w, int32_t by) {
  // Moving all three together keeps the visible width unchanged.
  w.edgeLeft = AddW(w.edgeLeft, by);
  w.edgeRight = AddW(w.edgeRight, by);
  w.centreX = AddW(w.centreX, by);
}

}  // namespace

void InitPlayWork(Guest g, GuestAddr work) {
  auto& w = g.ref<PlayWork>(work);
  w.count = 0;
  for (uint32_t i = 0; i < PlayWork::kMaxPoints; ++i) {
    w.x[i] = 0;
    w.h[i] = 0;
    w.z[i] = 0;
  }
  for (auto* word : {&w.centreX, &w.heightY, &w.depthZ, &w.scrollLeft, &w.scrollRight, &w.edgeLeft,
                     &w.edgeRight}) {
    *word = 0;
  }
  w.depthMin = 0;
  w.depthMax = 0;
  w.wallLeft = 0;
  w.wallLeftActive = 0;
  w.wallRight = 0;
  w.wallRightActive = 0;
  // The first update that has points jumps to them instead of gliding in from 0.
  w.snap = 1;
}

void PlayWork::ResetForScene(Guest g, GuestAddr work) {
  auto& w = g.ref<PlayWork>(work);
  w.count = 0;
  // UpdateViewTracking falls back on x[0] when no point was pushed, so this makes an empty first
  // frame aim at the same 213 units as the starting centre.
  w.x[0] = kCentreMargin;
  w.x[1] = kCentreMargin;
  w.centreX = kCentreMargin;
  w.heightY = kHeightOffset;
  for (auto* word : {&w.depthZ, &w.scrollLeft, &w.scrollRight, &w.edgeLeft, &w.edgeRight}) {
    *word = 0;
  }
  w.depthMin = 0;
  w.depthMax = 150;
  w.wallLeft = 0;
  w.wallLeftActive = 0;
  w.wallRight = 0;
  w.wallRightActive = 0;
  w.snap = 1;
}

void InitSceneWork(Guest g, GuestAddr work) {
  float a = F(g, addr::kCoordHigh), b = F(g, addr::kCoordLow);
  for (uint32_t k = 0; k < 9; ++k) {
    GuestAddr v = work + 16 * k;
    if (k < 4) {
      Set4Floats(g, v, a, a, a, a);
    } else if (k < 8) {
      Set4Floats(g, v, b, b, b, b);
    } else {
      // Vectors 0 to 3 hold the first constant throughout, 4 to 7 the second, and the ninth mixes
      // them, with the first constant in its last component.
      Set4Floats(g, v, b, b, b, a);
    }
  }
}

// Stores x and z as given but the height as projected, so a deeper point adds less to the height
// spread. With base 400 and z at 100 units, a height of 50 units is stored as 50 * 400 / 500 = 40.
void PushScaledEntry(Guest g, GuestAddr work, int32_t x, int32_t height, int32_t z) {
  auto& w = g.ref<PlayWork>(work);
  uint32_t n = w.count;
  if (n >= PlayWork::kMaxPoints) return;
  int32_t base = int16_t(uint16_t(Scale(g).divisorBase));
  w.x[n] = x;
  w.h[n] = Project(height, base, base + Fixed16Whole(z));
  w.z[n] = z;
  w.count = uint8_t(n + 1);
}

void InitScenePulseAndScreen(Guest g, GuestAddr scene) {
  g.set_u32(scene + kScenePulseCounter, 0);
  g.set_u8(scene + kScenePulseFlag, 0);
  SetScreenFlagB(g, 1);
  SetScreenFlagA(g, 1);
  auto& state = g.ref<GraphicsStateBlock>(GetGraphicsState(g));
  state.adjust[0] = F(g, addr::kFloat8200F544);
  state.adjust[1] = F(g, addr::kFloat8200F544);
  state.adjust[2] = F(g, kPulseGraphicsFloat8);
}

void AdvanceScenePulse(Guest g, GuestAddr scene) {
  int32_t t = AddW(int32_t(g.u32(scene + kScenePulseCounter)), 1);
  g.set_u32(scene + kScenePulseCounter, uint32_t(t));
  // The counter runs 0 to 299; the step that would make it 300 restarts it and flips the flag, so
  // each direction of the pulse lasts 300 calls.
  if (t > kScenePulsePeriod - 1) {
    g.set_u32(scene + kScenePulseCounter, 0);
    g.set_u8(scene + kScenePulseFlag, g.u8(scene + kScenePulseFlag) == 0 ? 1 : 0);
  }
  // Read again because the wrap above may have replaced the value.
  t = int32_t(g.u32(scene + kScenePulseCounter));
  uint8_t flag = g.u8(scene + kScenePulseFlag);
  float u = MulS(float(t), F(g, kPulseRate));
  float y = MulS(F(g, comp::kSecondPassAngle), u);
  float s = float(std::sin(double(y)));
  float w = SubS(F(g, addr::kCoordHigh), s);
  auto& state = g.ref<GraphicsStateBlock>(GetGraphicsState(g));
  float p = F(g, addr::kFloat8200F544), q = F(g, addr::kHalf);
  // As s grows the weight passes from q to p; with flag 1 the two change places and the blend runs
  // the other way. Only adjust[1] moves, the other two keep what InitScenePulseAndScreen wrote.
  if (flag == 0) state.adjust[1] = FmaddS(w, q, MulS(p, s));
  if (flag == 1) state.adjust[1] = FmaddS(w, p, MulS(q, s));
}

int32_t ScaleByRatio(Guest g, GuestAddr scale, int32_t value, int16_t depth) {
  // The base is the signed 16-bit value at the start of the scale record. With base 400 and depth
  // 400 a value is halved.
  int32_t base = int16_t(g.u16(scale));
  return Project(value, base, base + depth);
}

float RecordValueRatio(Guest g, GuestAddr scale, int32_t value, int32_t depth) {
  return ProjectionRatio::Read(g, scale)(value, depth);
}

int32_t ScaleBySettingOption(Guest g, GuestAddr word) {
  uint8_t option = g.ref<Settings>(GlobalRecordAddress(GlobalRecord::kSettings)).scaleOption;
  int32_t v = int32_t(g.u32(word));
  if (option == 0) return 0;
  // The shift rounds down, so -5 becomes -2 where a division by 4 would give -1.
  if (option == 1) return v >> 2;
  return v;
}

void CountdownRecord::ClearCountdown(Guest g, GuestAddr record) {
  auto& c = g.ref<CountdownRecord>(record);
  // Stops a shake without its end sound. The displacement stays as it was until StepShake next
  // finds a count of 0 and clears it.
  c.countdown = 0;
  c.endSound = 0;
}

void UpdateViewTracking(Guest g, GuestAddr work) {
  auto& w = g.ref<PlayWork>(work);
  StepShake(g, g.ref<CountdownRecord>(GlobalRecordAddress(GlobalRecord::kPlayCounters)));

  // The spread of this frame's points; x[0] stands for an empty list.
  const uint32_t n = w.count;
  // Heights start from 0, so the height spread always includes 0, even for a single point; the x
  // spread covers the points alone.
  int32_t min_x = w.x[0], max_x = w.x[0], min_h = 0, max_h = 0;
  for (uint32_t i = 0; i < n && i < PlayWork::kMaxPoints; ++i) {
    min_x = std::min<int32_t>(min_x, w.x[i]);
    max_x = std::max<int32_t>(max_x, w.x[i]);
    min_h = std::min<int32_t>(min_h, w.h[i]);
    max_h = std::max<int32_t>(max_h, w.h[i]);
  }
  // The middle of the two outermost points, not the average: 100, 120 and 300 give 200.
  const int32_t target_x = AddW(min_x, max_x) / 2;
  const int32_t lo = Fixed16(w.depthMin);
  const int32_t hi = Fixed16(w.depthMax);
  const int32_t depth_h = DepthFromSpread(g, SubW(max_h, min_h), kViewSpreadFactorH, lo, hi);
  const int32_t depth_x = DepthFromSpread(g, SubW(max_x, min_x), kViewSpreadFactorX, lo, hi);
  // The larger depth wins, so the wider of the two spreads decides how far back the view goes.
  const int32_t target_z = std::max(depth_x, depth_h);
  // A depth of 100 units puts the height at -96 - 25 = -121.
  const int32_t target_y = SubW(PlayWork::kHeightOffset, target_z / 4);

  if (GameStateView(g).stageEvent == 0) {
    const float old_weight = F(g, addr::kFloat8200F544), new_weight = F(g, addr::kFloat82000D98);
    w.centreX = ToInt32(FmaddS(float(w.centreX), old_weight, MulS(float(target_x), new_weight)));
    w.heightY = ToInt32(FmaddS(float(w.heightY), old_weight, MulS(float(target_y), new_weight)));
    // Here the target's product is the fused one and the old value's is rounded first, the reverse
    // of the two lines above; swapping them can change the last bit of the result.
    w.depthZ = ToInt32(FmaddS(float(target_z), new_weight, MulS(float(w.depthZ), old_weight)));
  } else {
    w.centreX = StepToward(w.centreX, target_x, 0x00100000);
    w.heightY = StepToward(w.heightY, target_y, 0x00100000);
    w.depthZ = StepToward(w.depthZ, target_z, 0x00200000);
  }
  // Waits for a frame with points, and comes before the limits below so that a snapped centre is
  // still held inside them.
  if (w.snap && n != 0) {
    w.centreX = target_x;
    w.heightY = target_y;
    w.snap = 0;
    w.depthZ = target_z;
  }

  const int32_t left_limit = w.scrollLeft, right_limit = w.scrollRight;
  // Keeps the centre 213 units inside either limit: a right limit of 1000 allows at most 787. If
  // the limits are too close for both margins, the right one is tested first and wins.
  if (w.centreX > SubW(right_limit, PlayWork::kCentreMargin)) {
    w.centreX = SubW(right_limit, PlayWork::kCentreMargin);
  } else if (w.centreX < AddW(left_limit, PlayWork::kCentreMargin)) {
    w.centreX = AddW(left_limit, PlayWork::kCentreMargin);
  }

  // The half-width of the visible area at this depth.
  const auto& scale = Scale(g);
  int32_t d = AddW(int32_t(uint32_t(scale.halfWidth)), w.depthZ);
  // A zero distance would make the ratio below a division by zero.
  if (d == 0) d = 1;
  float a = MulS(float(d), F(g, kDepthScale));
  float b = DivS(scale.ratio, a);
  float e = DivS(F(g, addr::kCoordHigh), b);
  int32_t half = ToInt32(MulS(e, F(g, kViewHalfWidthScale)));
  w.edgeLeft = SubW(w.centreX, half);
  w.edgeRight = AddW(w.centreX, half);

  // Each test sees the edges as the previous shift left them, so a later rule overrides an earlier
  // one and the right scroll limit has the last word. Edges at -50 and 550 with a left limit of 0
  // become 0 and 600.
  if (w.wallLeftActive && w.edgeLeft < w.wallLeft) Shift(w, SubW(w.wallLeft, w.edgeLeft));
  if (w.wallRightActive && w.edgeRight > w.wallRight) {
    Shift(w, SubW(w.wallRight, w.edgeRight));
  }
  if (w.edgeLeft < left_limit) Shift(w, SubW(left_limit, w.edgeLeft));
  // Only the count is cleared; x[0] keeps its value and becomes the horizontal target if the next
  // frame pushes nothing.
  w.count = 0;
  if (w.edgeRight > right_limit) Shift(w, SubW(right_limit, w.edgeRight));
}

}  // namespace qf
