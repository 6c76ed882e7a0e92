// Stage type 16's slot command interpreter (commands 2 to 11): the turn once landed, the place at
// x 704.0, the walk to a place around the scroll window's target centre, the walk out to the
// right, the idle countdown that ends in a scatter of effects, the wait before action 3, the
// lines by role, the growth sequence and the timed end. Finished commands become 1 (done), 2
// (turn toward B once landed) or 12 (the fighter is taken off).
#include <array>

#include "core/records/play_work.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/timed_finish.h"
#include "stages/types_14_20/stage_type_16.h"
#include "world/effects/family_b_spawners.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

constexpr int32_t kDone = 1, kTurnToB = 2, kOver = 12;

GameObject& O(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f);
}
int32_t Centre(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll.targetCentre;
}

int32_t TurnOnceLanded(Guest g, const SlotCommandCall& c) {  // 2
  const BodyRecord& b = O(g, c.fighter).body;
  if (int32_t(b.familyWord) > int32_t(b.position[1])) return StayCommand(g, c);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX,
                         int32_t(CommandParameter(g, c)));
  return FinishCommand(g, c, kDone);
}

// Role 3's companion in slot 6 takes the same x, when it is there.
int32_t PlaceAt704(Guest g, const SlotCommandCall& c) {  // 3
  O(g, c.fighter).body.position[0] = Fixed16(704);
  if (const GuestAddr m = RoleCompanion(g, c)) O(g, m).body.position[0] = Fixed16(704);
  return FinishCommand(g, c, kDone);
}

// A slot without a place walks to where it stands and ends the same way.
int32_t WalkToPlace(Guest g, const SlotCommandCall& c) {  // 4
  const BodyRecord& b = O(g, c.fighter).body;
  int32_t x = b.position[0], z = b.position[2];
  for (const Type16Place& p : kType16Places) {
    if (p.slot != c.slot) continue;
    x = AddW(Centre(g, c), p.dx);
    z = p.z;
  }
  if (rex::CallVirtual<int32_t>(g, c.fighter, stage_fighter::kSlotMoveTo, x, z) != 0) {
    return StayCommand(g, c);
  }
  CommandParameter(g, c) = Centre(g, c);
  return FinishCommand(g, c, kTurnToB);
}

int32_t WalkOutRight(Guest g, const SlotCommandCall& c) {  // 5
  constexpr int32_t kAction = 23;
  GameObject& o = O(g, c.fighter);
  if (CurrentAction(g, c.fighter) != kAction) {
    StartFighterActionCleared(g, c.fighter, kAction);
    o.body.velocity[0] = Fixed16(2);
    o.body.facing = 0;
  }
  const int32_t edge = g.ref<PlayWork>(GetPlayWork(g)).edgeRight;
  if (AddW(edge, Fixed16(128)) > int32_t(o.body.position[0])) return StayCommand(g, c);
  o.finished = 1;
  return FinishCommand(g, c, kDone);
}

// The six effects of command 6's end, each at a random spot over the fighter: the x offset drawn
// first, then the y offset. The spread comes from the kind's record (none without one).
void Scatter(Guest g, GuestAddr f) {
  constexpr int kEffects = 6;
  const GameObject& o = O(g, f);
  const GuestAddr record = o.actor.descriptor;
  const int32_t w4 = record ? g.ref<be<int32_t>>(record + 4).get() : 0;
  const int32_t w8 = record ? g.ref<be<int32_t>>(record + 8).get() : 0;
  const int32_t extent = o.body.scale;
  for (int k = 0; k < kEffects; ++k) {
    const GameObject& p = O(g, f);
    const int32_t x = SubW(AddW(p.body.position[0], RandomBelow(g, AddW(w4, w4))), w4);
    const int32_t y = SubW(p.body.position[1], RandomBelow(g, DivS32(w8, 4)));
    SpawnEffectB01WithVelocity(g, x, y, p.body.position[2], 0, Fixed16(-1), 0,
                               AddW(extent, DivS32(extent, 2)),
                               int16_t(int16_t(p.body.drawLayer) + 1));
  }
}

int32_t IdleCountdownScatter(Guest g, const SlotCommandCall& c) {  // 6
  constexpr uint32_t kHeldInput = 0x200;
  constexpr int32_t kLength = 64;
  const GuestAddr f = c.fighter;
  if (!FighterIdle(g, f)) return StayCommand(g, c);
  be<int32_t>& b = CommandParameter(g, c);
  if (b == 0) {
    g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)) = kHeldInput;
    g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f)) = kHeldInput;
    b = kLength;
    return StayCommand(g, c);
  }
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  Scatter(g, f);
  TriggerSoundEffect(g, 22, 0);
  O(g, f).finished = 1;
  return FinishCommand(g, c, kOver);
}

int32_t WaitThenAction3(Guest g, const SlotCommandCall& c) {  // 7
  be<int32_t>& b = CommandParameter(g, c);
  b = SubW(b, 1);
  if (b > 0) return StayCommand(g, c);
  StartFighterAction(g, c.fighter, 3);
  O(g, c.fighter).actor.command = 2;
  return FinishCommand(g, c, kDone);
}

// Commands 8 and 9: the lines by role (every role without a row of command 8: 3, 8).
constexpr auto kFirstLines = std::to_array<RoleMessagesRow>({
    {2, {3, 4, 8}},
    {3, {3, 5, 8}},
    {4, {3, 6, 8}},
    {5, {3, 7, 8}},
});
constexpr auto kFirstLinesOtherRoles = std::to_array<uint32_t>({3, 8});
constexpr auto kSecondLines = std::to_array<RoleMessagesRow>({
    {2, {9, 13, 14}},
    {3, {10, 13, 15}},
    {4, {11, 13, 16}},
    {5, {12, 13, 17}},
});
static_assert(kFirstLines.size() == 4 && kSecondLines.size() == 4);

int32_t Lines1(Guest g, const SlotCommandCall& c) {  // 8
  CommandWord(g, c) = kDone;
  PushRoleMessages(g, c, kFirstLines, kFirstLinesOtherRoles);
  return kDone;
}

int32_t Lines2(Guest g, const SlotCommandCall& c) {  // 9
  CommandWord(g, c) = kDone;
  PushRoleMessages(g, c, kSecondLines, {});
  return kDone;
}

int32_t Growth(Guest g, const SlotCommandCall& c) {  // 10
  return RunGrowthSequence(g, c, kOver);
}

int32_t TimedEnd(Guest g, const SlotCommandCall& c) {  // 11
  return FinishAfterCountdown(g, c, kOver);
}

}  // namespace

const std::array<SlotCommand, 10> StageType16::kCommands = std::to_array<SlotCommand>({
    TurnOnceLanded,        // 2
    PlaceAt704,            // 3
    WalkToPlace,           // 4
    WalkOutRight,          // 5
    IdleCountdownScatter,  // 6
    WaitThenAction3,       // 7
    Lines1,                // 8
    Lines2,                // 9
    Growth,                // 10
    TimedEnd,              // 11
});

}  // namespace qf
