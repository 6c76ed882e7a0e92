#include "world/fighter_services/view_projection.h"
#include "quillfang_pch.h"

#include "core/image_constants.h"
#include "core/maths/vector_routines.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/numeric.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

using rex::ppc::Fmadd;
using rex::ppc::MulS;
using rex::ppc::RoundSingle;
using rex::ppc::SubS;

constexpr auto Add = rex::ppc::AddW;
constexpr auto Sub = rex::ppc::SubW;
constexpr auto Mul = rex::ppc::MulW;

// What every projection reads of the object and the view. The scale record's terms are read once
// for the projection's values (nothing writes them in between), so each P answers what
// RecordValueRatio answers without a call and a fresh read for every value.
struct Projection {
  const PlayWork& work;
  ProjectionRatio ratio;
  int32_t depth;   // D
  int32_t sx, sy;  // the 8.8 scale words as 16.16

  Projection(Guest g, const BodyRecord& body)
      : work(g.ref<PlayWork>(GlobalRecordAddress(GlobalRecord::kPlayWork))),
        ratio(ProjectionRatio::Read(g, GlobalRecordAddress(GlobalRecord::kScaleRecord))),
        depth(Add(body.position[2], work.depthZ)),
        sx(int32_t(uint32_t(body.scaleX) << 8)),
        sy(int32_t(uint32_t(body.scaleY) << 8)) {}

  float P(int32_t v) const { return ratio(v, depth); }
};

// V, the vertical offset of the projections of a position: 0 below the ground line. Only the
// routines that project a height read it.
int32_t Vertical(Guest g, const BodyRecord& body) {
  return body.position[1] < 0
             ? 0
             : ScaleBySettingOption(g, GlobalRecordAddress(GlobalRecord::kPlayCounters));
}

float ToScreen(Guest g, float p, GuestAddr origin) {
  return RoundSingle(Fmadd(p, g.f32(addr::kFloat82000E7C), g.f32(origin)));
}

}  // namespace

void ComputeObjectViewPosition(Guest g, GuestAddr object, GuestAddr out, int32_t dx, int32_t dy) {
  const BodyRecord& b = g.ref<GameObject>(object).body;
  Projection p(g, b);
  int32_t x = Add(Sub(Add(b.position[0], Mul(b.shakeOffset, p.sx)), p.work.centreX), dx);
  int32_t y = Add(
      Sub(Sub(Add(b.position[1], Mul(b.drawOffsetB, p.sy)), p.work.heightY), Vertical(g, b)), dy);
  float sx = ToScreen(g, p.P(x), addr::kScreenCentreX);
  float sy = ToScreen(g, p.P(y), addr::kScreenCentreY);
  Vec2& v = g.ref<Vec2>(out);
  v.x = sx;
  v.y = sy;
}

void ComputeObjectViewPositionB(Guest g, GuestAddr object, GuestAddr out) {
  Projection p(g, g.ref<GameObject>(object).body);
  float w = p.P(p.sx);
  float h = p.P(p.sy);
  Vec2& v = g.ref<Vec2>(out);
  v.x = w;
  v.y = h;
}

float ComputeObjectViewPositionC(Guest g, GuestAddr object) {
  const BodyRecord& b = g.ref<GameObject>(object).body;
  Projection p(g, b);
  int32_t y = Sub(Sub(Add(int32_t(b.familyWord.get()), Mul(b.drawOffsetB, p.sy)), p.work.heightY),
                  Vertical(g, b));
  return ToScreen(g, p.P(y), addr::kScreenCentreY);
}

float RecordSpanToFloat(Guest g, GuestAddr object) {
  const BodyRecord& b = g.ref<GameObject>(object).body;
  int32_t d = Sub(b.position[1], int32_t(b.familyWord.get()));
  int32_t s = d >> 31;
  int32_t n = Sub(d, s) >> 16;
  float one = g.f32(addr::kCoordHigh);
  float t = MulS(float(n), g.f32(kSpanSlope));
  if (t > one) t = one;
  return RoundSingle(Fmadd(t, g.f32(kSpanFullFactor), SubS(one, t)));
}

}  // namespace qf
