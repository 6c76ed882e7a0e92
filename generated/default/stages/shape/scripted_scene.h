// What stage types 36 and 37 share: each plays one scripted scene from the start of the stage to
// its result, through one event task whose constructor centres the view at once, and whose
// interpreter pushes a message chosen by the slot's role. Guest main thread only.
#pragma once

#include <cstdint>
#include <span>

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/stage_type_shape.h"

namespace qf {

// The view a scene task sets up: the scroll window's target centre (half-width 0) snapped at
// once, and PlayWork's first x range.
struct SceneViewRow {
  int32_t centre;
  int32_t scrollLeft, scrollRight;
};
inline constexpr SceneViewRow kSceneView{
    .centre = rex::ppc::Fixed16(768), .scrollLeft = 0, .scrollRight = Fixed16(28672)};

void SetUpSceneView(Guest g, GuestAddr task, const SceneViewRow& row);

// The scene task's constructor: the block cleared, StageTask::Construct with the slot command block
// cleared, the class's table, the results cleared, the view's participants captured, then the
// view of `row`. Answers the task.
template <typename Task>
GuestAddr ConstructSceneTask(Guest g, GuestAddr task, GuestAddr stage, const rex::ClassTable& cls,
                             const SceneViewRow& row) {
  ConstructEventTask<Task>(g, task, stage, cls, 1, true);
  SetUpSceneView(g, task, row);
  return task;
}

// A message pushed for one role (1 to 5) of a slot command.
struct RoleMessageRow {
  uint8_t role;
  uint32_t id;
};
// The message of the call's role, when it has a row (none: nothing).
void PushRoleMessage(Guest g, const SlotCommandCall& c, std::span<const RoleMessageRow> rows);
// Whether the stage's message window rests, and a message pushed to it.
bool SceneWindowIdle(Guest g, GuestAddr stage);
void PushSceneMessage(Guest g, GuestAddr stage, uint32_t id);

}  // namespace qf
