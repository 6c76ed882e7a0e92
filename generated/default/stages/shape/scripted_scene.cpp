// The pieces stage types 36 and 37 share: the scene task's view and the role messages.
#include "stages/shape/scripted_scene.h"

#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "stages/shape/event_cast.h"

namespace qf {

// Sets up the scripted scenes' view and hands messages to the stage's own message window. The role
// lookup ends in the plain push, so both reach the window that the idle test asks about; neither
// push tests for idle itself, which leaves that to the caller.
void SetUpSceneView(Guest g, GuestAddr task, const SceneViewRow& row) {
  SnapEventView(g, task, row.centre, row.scrollLeft, row.scrollRight);
}

void PushRoleMessage(Guest g, const SlotCommandCall& c, std::span<const RoleMessageRow> rows) {
  for (const RoleMessageRow& r : rows) {
    // Rows are searched in order and the first match ends the call, so a second row of the same
    // role has no effect.
    if (r.role == c.role) {
      PushSceneMessage(g, c.stage, r.id);
      return;
    }
  }
}

bool SceneWindowIdle(Guest g, GuestAddr stage) {
  return MessageWindow::IsIdle(g, rex::AddrOf(stage, &Stage::messageWindow)) != 0;
}

void PushSceneMessage(Guest g, GuestAddr stage, uint32_t id) {
  MessageWindow::PushMessage(g, rex::AddrOf(stage, &Stage::messageWindow), id);
}

}  // namespace qf
