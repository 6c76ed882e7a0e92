// The slot commands that stage types 60, 61 and 63 share.
#include "stages/shape/party_commands.h"

#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "world/objects/game_object.h"

namespace qf::party {

using rex::ppc::Fixed16;

namespace {

constexpr int32_t kLeaveAction = 23;
constexpr int32_t kLeaveSpeed = Fixed16(4);
constexpr int32_t kFollowRange = Fixed16(128);
constexpr uint32_t kLeadSlot = 1;  // the fighter slot 0's call keeps to

}  // namespace

int32_t SayRoleLines(Guest g, const SlotCommandCall& c, uint32_t lead, uint32_t close) {
  // Written ahead of the idle test, so the early return below also leaves the command used up.
  CommandWord(g, c) = 1;
  const GuestAddr window = rex::AddrOf(c.stage, &Stage::messageWindow);
  if (MessageWindow::IsIdle(g, window) == 0) return 1;
  MessageWindow::PushMessage(g, window, lead);
  // With lead 40 and close 50, role 3 queues 40, 43, 50, while role 0 queues just 40 and 50.
  if (c.role >= 1 && c.role <= kPrincipalRoles)
    MessageWindow::PushMessage(g, window, lead + c.role);
  if (close != 0) MessageWindow::PushMessage(g, window, close);
  return 1;
}

int32_t LeaveRightInAction23(Guest g, const SlotCommandCall& c) {
  BodyRecord& b = g.ref<GameObject>(c.fighter).body;
  if (c.role == 0) {
    if (const GuestAddr p = SlotFighter(g, kLeadSlot)) {
      const int32_t px = g.ref<GameObject>(p).body.position[0];
      // Made on each role 0 call that finds the slot 1 fighter, even once action 23 runs.
      rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX, px);
      // The difference is signed, so a fighter level with or to the left also holds this one back.
      // From x 100.0, one at 227.0 keeps it here and one at 228.0 lets it go on.
      if (rex::ppc::SubW(px, b.position[0]) < kFollowRange) return StayCommand(g, c);
    }
  }
  // Without this test every call would start the action over and clear its counters again.
  if (CurrentAction(g, c.fighter) == kLeaveAction) return StayCommand(g, c);
  StartFighterActionCleared(g, c.fighter, kLeaveAction);
  b.facing = 0;
  b.velocity[0] = kLeaveSpeed;
  return StayCommand(g, c);
}

}  // namespace qf::party
