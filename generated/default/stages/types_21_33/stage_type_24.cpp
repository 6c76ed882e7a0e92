// Stage type 24's class: the checks that its rows hold together.
#include "stages/types_21_33/stage_type_24.h"

#include <array>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/event_cast.h"
#include "stages/shape/intermediate_frame.h"

namespace qf {

namespace {

static_assert(StageType24::kPhases.size() == 11 &&
              StageType24::kPhases.back().phase == IntermediateStage::kClosingIdleState);

static_assert(StageType24Task1::kWatched.size() == std::size(StageType24Task1{}.results));
static_assert(StageType24Task2::kWatched.size() == std::size(StageType24Task2{}.results));
static_assert(StageType24Task3::kWatched.size() == std::size(StageType24Task3{}.results));

// Event 1's view and play range.

static_assert(StageType24::kHandOverEvent == kHandOverEvent);

}  // namespace

}  // namespace qf
