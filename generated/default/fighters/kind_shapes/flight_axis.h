// One axis of the flying creatures' free flight (kinds 37 and 22): the input bits of the axis
// steer its speed by a quarter unit up to four units either way, and an axis without input slows
// down. Main thread only; no locks.
#pragma once

#include <cstdint>

#include "rex/ppc/numeric.h"

namespace qf {

using rex::ppc::Fixed16;

struct FlightAxis {
  static constexpr int32_t kStep = Fixed16(0.25);
  static constexpr int32_t kLimit = Fixed16(4);

  int32_t speed;
  bool minus;  // the minus bit lowered the speed
  bool plus;   // the plus bit raised it
};

// The minus bit lowers the speed while it is above -4.0, the plus bit raises it while it is below
// 4.0 (both may act in one frame). With neither bit held the speed moves a quarter toward 0 (up
// from 0 or below, down from above), and a speed whose whole part is then 0 stops: a positive one
// as soon as it drops below 1.0, a negative one once it reaches 0 or more.
inline FlightAxis StepFlightAxis(int32_t speed, uint32_t input, uint32_t minus_bit,
                                 uint32_t plus_bit) {
  FlightAxis a{speed, false, false};
  if ((input & minus_bit) && a.speed > -FlightAxis::kLimit) {
    a.speed = rex::ppc::SubW(a.speed, FlightAxis::kStep);
    a.minus = true;
  }
  if ((input & plus_bit) && a.speed < FlightAxis::kLimit) {
    a.speed = rex::ppc::AddW(a.speed, FlightAxis::kStep);
    a.plus = true;
  }
  if ((input & (minus_bit | plus_bit)) == 0) {
    a.speed = a.speed <= 0 ? rex::ppc::AddW(a.speed, FlightAxis::kStep)
                           : rex::ppc::SubW(a.speed, FlightAxis::kStep);
    if ((uint32_t(a.speed) >> 16) == 0) a.speed = 0;
  }
  return a;
}

}  // namespace qf
