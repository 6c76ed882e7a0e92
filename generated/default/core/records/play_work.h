// The work records of a running scene: PlayWork, the game-play view with the points it keeps in
// sight each frame; SceneWork, the nine colour vectors every scene starts from; the screen-shake
// countdown records; the scene pulse that menu-like scenes keep in their own objects; and the
// fixed-point projection and clamp routines over ScaleRecord. All positions are 16.16 fixed point.
// Guest main thread only.
#pragma once

#include <cstdint>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Image constants of the view and the pulse (floats).
inline constexpr GuestAddr kPulseGraphicsFloat8 = 0x82018028;  // graphics-state float +8
inline constexpr GuestAddr kDepthScale = 0x82018030;           // depth to projection factor
inline constexpr GuestAddr kPulseRate = 0x82018058;            // pulse phase per frame
inline constexpr GuestAddr kViewHalfWidthScale = 0x8201805C;
inline constexpr GuestAddr kViewDepthScale = 0x82018060;
inline constexpr GuestAddr kViewSpreadFactorX = 0x82018064;
inline constexpr GuestAddr kViewSpreadFactorH = 0x82018068;

struct PlayWork {
  static constexpr uint32_t kMaxPoints = 64;
  static constexpr int32_t kCentreMargin = rex::ppc::Fixed16(213);
  static constexpr int32_t kHeightOffset = rex::ppc::Fixed16(-96);

  uint8_t count;  // tracked points this frame
  uint8_t pad1[3];
  be<int32_t> x[kMaxPoints];
  be<int32_t> h[kMaxPoints];  // projected height
  be<int32_t> z[kMaxPoints];
  be<int32_t> centreX;
  be<int32_t> heightY;
  be<int32_t> depthZ;
  be<int32_t> scrollLeft;
  be<int32_t> scrollRight;
  be<int32_t> edgeLeft;   // written every frame by UpdateViewTracking
  be<int32_t> edgeRight;  // written every frame; stage code places fighters by it
  be<uint16_t> depthMin;  // whole units
  be<uint16_t> depthMax;
  be<int32_t> wallLeft;
  uint8_t wallLeftActive;
  uint8_t pad809[3];
  be<int32_t> wallRight;
  uint8_t wallRightActive;
  uint8_t snap;  // the next update with points jumps to its targets
  uint8_t spare818[2];

  QF_STATIC_ROUTINE(0x82496E10, void, ResetForScene, GuestAddr work);
};
static_assert(offsetof(PlayWork, x) == 4);
static_assert(offsetof(PlayWork, h) == 260);
static_assert(offsetof(PlayWork, z) == 516);
static_assert(offsetof(PlayWork, centreX) == 772);
static_assert(offsetof(PlayWork, edgeLeft) == 792);
static_assert(offsetof(PlayWork, depthMin) == 800);
static_assert(offsetof(PlayWork, wallLeft) == 804);
static_assert(offsetof(PlayWork, wallLeftActive) == 808);
static_assert(offsetof(PlayWork, wallRight) == 812);
static_assert(offsetof(PlayWork, wallRightActive) == 816);
static_assert(offsetof(PlayWork, snap) == 817);
static_assert(sizeof(PlayWork) == GlobalRecordSize(GlobalRecord::kPlayWork));

struct SceneWork {
  be<float> vectors[9][4];
};
static_assert(sizeof(SceneWork) == GlobalRecordSize(GlobalRecord::kSceneWork));

// Three of them at 0x829B2468, 0x829B2478 (PlayCounters) and 0x829B2488.
struct CountdownRecord {
  be<int32_t> displacement;  // this frame's shake; the object view positions add it
  be<int32_t> amplitude;
  be<int32_t> decay;      // per frame
  be<int16_t> countdown;  // frames; 0 idle, negative runs without end
  uint8_t endSound;
  uint8_t unused15;

  QF_STATIC_ROUTINE(0x82496F00, void, ClearCountdown, GuestAddr record);
};
static_assert(offsetof(CountdownRecord, countdown) == 12);
static_assert(offsetof(CountdownRecord, endSound) == 14);
static_assert(sizeof(CountdownRecord) == GlobalRecordSize(GlobalRecord::kPlayCounters));
inline constexpr GuestAddr kCountdownRecords[3] = {0x829B2468, 0x829B2478, 0x829B2488};

// The scene pulse, at the same offsets of the scene objects that keep one.
inline constexpr uint32_t kScenePulseCounter = 1072;  // s32
inline constexpr uint32_t kScenePulseFlag = 1076;     // u8
inline constexpr int32_t kScenePulsePeriod = 300;

QF_ROUTINE(0x82496DA8, void, InitPlayWork, GuestAddr work);
QF_ROUTINE(0x82496FC0, void, InitSceneWork, GuestAddr work);
// Drops the point when 64 are already tracked this frame.
QF_ROUTINE(0x82496E70, void, PushScaledEntry, GuestAddr work, int32_t x, int32_t height, int32_t z);
QF_ROUTINE(0x82496B40, void, InitScenePulseAndScreen, GuestAddr scene);
QF_ROUTINE(0x82498770, void, AdvanceScenePulse, GuestAddr scene);

// (v x base) / (base + depth), a zero divisor taken as 1.
QF_ROUTINE(0x82496D60, int32_t, ScaleByRatio, GuestAddr scale, int32_t value, int16_t depth);
QF_ROUTINE(0x82498A08, float, RecordValueRatio, GuestAddr scale, int32_t value, int32_t depth);
// RecordValueRatio's terms read once from the scale record (its 16.16 depth and its scale) and
// the image's fixed-to-float factor, for a loop that projects many values while nothing writes
// them; each call answers what RecordValueRatio answers.
struct ProjectionRatio {
  int32_t depth;
  float scale, fixed;

  static ProjectionRatio Read(Guest g, GuestAddr scale_record) {
    const auto& r = g.ref<ScaleRecord>(scale_record);
    return {int32_t(uint32_t(r.halfWidth)), r.ratio, g.f32(kDepthScale)};
  }
  float operator()(int32_t value, int32_t m) const {
    int32_t d = rex::ppc::AddW(depth, m);
    if (d == 0) d = 1;
    const float numerator = rex::ppc::MulS(rex::ppc::MulS(float(value), fixed), scale);
    return rex::ppc::DivS(numerator, rex::ppc::MulS(float(d), fixed));
  }
};
QF_ROUTINE(0x82496F10, int32_t, ScaleBySettingOption, GuestAddr word);

// Once per game-play frame: the shake countdown of PlayCounters, then the view from the tracked
// points, which it empties.
QF_ROUTINE(0x82498AC8, void, UpdateViewTracking, GuestAddr work);

}  // namespace qf
