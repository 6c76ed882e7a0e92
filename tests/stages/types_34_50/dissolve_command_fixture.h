// The growing-effect command of the later stage types, run to its end on a made-up fighter: the
// frames it takes, B after each frame and the effects each frame spawns, with the EffectC19 of
// every frame checked (one a frame, the last too, on the draw layer + 2 on odd frames and - 2 on
// even ones, its scale words 512 - B and 2 B, and the rest of what it takes from its record: held
// by the fighter at its place, scale 512, the image's 1.0 as its fade, the fighter's facing).
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <vector>

#include "core/image_constants.h"
#include "rex/ppc/numeric.h"
#include "tests/stages/support/event_stage_fixture.h"
#include "tests/world/support/whole_records.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/lightning_bolts.h"

namespace qf::test {

using rex::ppc::Fixed16;

struct DissolveRun {
  GuestAddr fighter = 0;
  std::vector<size_t> bolts;  // the effects across the fighter, by frame
  std::vector<int32_t> bs;    // B after each frame
  int frames = 0;
};

template <class Base>
class DissolveCommandTest : public Base {
 protected:
  // The fighter of `slot` at 500.0 (width 32.0, draw layer 10) given `command` with B 0, run a
  // frame at a time while the command stays (at most 600 frames), the stage frame count being the
  // frame's number; the run lands in `dissolve_` (call under ASSERT_NO_FATAL_FAILURE).
  void RunDissolve(uint32_t slot, int32_t command) {
    DissolveRun& r = dissolve_ = DissolveRun{};
    r.fighter = this->At(slot, Fixed16(500));
    this->Kind(this->NewKindRecord(r.fighter)).width = Fixed16(32);
    this->O(r.fighter).body.drawLayer = 10;
    this->O(r.fighter).body.facing = 1;
    this->Command(slot, command, 0);
    while (this->A(slot) == command && r.frames < 600) {
      this->State().stageFrames = uint32_t(r.frames);
      const auto before = this->Objects();
      this->Run(slot);
      r.bolts.push_back(this->MadeOf(before, EffectC49::kVTable).size());
      r.bs.push_back(this->B(slot));
      const auto c19 = this->MadeOf(before, EffectC19::kVTable);
      ASSERT_EQ(c19.size(), 1u) << r.frames;  // the last frame too
      const auto& body = this->O(c19[0]).body;
      EXPECT_EQ(
          (std::tuple{body.drawLayer.get(), body.scaleFactorX.get(), body.scaleFactorY.get()}),
          (std::tuple{int16_t(r.frames & 1 ? 12 : 8), 512 - this->B(slot), 2 * this->B(slot)}))
          << r.frames;
      ExpectGrowingEffect(this->g(), c19[0], r.fighter, 512, this->g().f32(addr::kCoordHigh));
      ++r.frames;
    }
  }

  DissolveRun dissolve_;
};

}  // namespace qf::test
