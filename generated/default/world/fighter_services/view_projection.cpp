#include "world/fighter_services/view_projection.h"
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"

namespace qf {
namespace {

using rex::ppc::Fmadd;
using rex::ppc::MulS;
using rex::ppc::RoundSingle;
using rex::ppc::SubS;

constexpr auto Add = rex::ppc::AddW;
constexpr auto Sub = rex::ppc::SubW;
constexpr auto Mul = rex::ppc::MulW;

// What every projection reads of the object and the view.
struct Projection {
  GuestAddr scale_record;
  const PlayWork& work;
  int32_t depth;     // D
  int32_t vertical;  // V
  int32_t sx, sy;    // the 8.8 scale words as 16.16

  Projection(Guest g, GuestAddr object)
      : scale_record(GlobalRecordAddress(GlobalRecord::kScaleRecord)),
        work(g.ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork))),
        depth(Add(g.s32(object + 20), work.depth_z)),
        vertical(g.s32(object + 16) < 0
                     ? 0
                     : ScaleBySettingOption(g, GlobalRecordAddress(GlobalRecord::kPlayCounters))),
        sx(int32_t(g.u32(object + 56) << 8)),
        sy(int32_t(g.u32(object + 60) << 8)) {}

  float P(Guest g, int32_t v) const { return RecordValueRatio(g, scale_record, v, depth); }
};

float ToScreen(Guest g, float p, GuestAddr origin) {
  return RoundSingle(Fmadd(p, g.f32(addr::kFloat82000E7C), g.f32(origin)));
}

}  // namespace

void ComputeObjectViewPosition(Guest g, GuestAddr object, GuestAddr out, int32_t dx, int32_t dy) {
  Projection p(g, object);
  int32_t x = Add(Sub(Add(g.s32(object + 12), Mul(g.s8(object + 86), p.sx)), p.work.centre_x), dx);
  int32_t y = Add(
      Sub(Sub(Add(g.s32(object + 16), Mul(g.s8(object + 87), p.sy)), p.work.height_y), p.vertical),
      dy);
  float sx = ToScreen(g, p.P(g, x), addr::kScreenCentreX);
  float sy = ToScreen(g, p.P(g, y), addr::kScreenCentreY);
  g.set_f32(out, sx);
  g.set_f32(out + 4, sy);
}

void ComputeObjectViewPositionB(Guest g, GuestAddr object, GuestAddr out) {
  Projection p(g, object);
  float w = p.P(g, p.sx);
  float h = p.P(g, p.sy);
  g.set_f32(out, w);
  g.set_f32(out + 4, h);
}

float ComputeObjectViewPositionC(Guest g, GuestAddr object) {
  Projection p(g, object);
  int32_t y =
      Sub(Sub(Add(g.s32(object + 8), Mul(g.s8(object + 87), p.sy)), p.work.height_y), p.vertical);
  return ToScreen(g, p.P(g, y), addr::kScreenCentreY);
}

float RecordSpanToFloat(Guest g, GuestAddr object) {
  int32_t d = Sub(g.s32(object + 16), g.s32(object + 8));
  int32_t s = d >> 31;
  int32_t n = Sub(d, s) >> 16;
  float one = g.f32(addr::kCoordHigh);
  float t = MulS(float(n), g.f32(kSpanSlope));
  if (t > one) t = one;
  return RoundSingle(Fmadd(t, g.f32(kSpanFullFactor), SubS(one, t)));
}

}  // namespace qf
