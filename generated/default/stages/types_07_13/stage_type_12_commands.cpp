// Stage type 12's slot command interpreter (stage slot 13, commands 2 to 19): actions, places and
// walks, the posts around the slot-12 fighter, the attached effect and attack object, the effect
// sequence, the camera-led walk and the message lists by role.
#include <array>
#include <cstdint>
#include <cstdlib>

#include "core/handles/handle.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/types_07_13/stage_type_12.h"
#include "world/actions/command_dispatch.h"
#include "world/attacks/attack_objects.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// Carries out the commands that event scripts write into a stage slot. A handler works on two
// words of that slot: the command word, and a parameter that holds a place, a flag or a latch
// between passes. It either stays on its command until a condition holds or ends by naming the
// next one, so 9 leads to 4, 15 to 16, and 11, 12 and 16 to 3. Fighters of different slots meet
// through shared state: the stage's scroll window, its message window and the slot-12 fighter's
// position. The closing table finds a handler by position, command number minus 2.
constexpr int32_t kDone = 1;
constexpr int32_t kTurnCommand = 3;
constexpr int32_t kPoseCommand = 4;
constexpr int32_t kCameraCommand = 16;
// One past the last command in the closing table; command 13 hands it to the growth sequence as
// its end value.
constexpr int32_t kSequenceOver = 20;

BodyRecord& Body(Guest g, GuestAddr f) {
  return g.ref<GameObject>(f).body;
}
PlayWork& View(Guest g) {
  return g.ref<PlayWork>(GetPlayWork(g));
}
// There is one scroll window per stage, not one per slot. Commands 15 and 16 set its target
// centre, so two slots running them together would overwrite each other's target.
ScrollWindow& Scroll(Guest g, const SlotCommandCall& c) {
  return StageView(g, c.stage).slotCommandBlock.scroll;
}
// Fighter slot 117: 0 once the fighter stands at (x, z).
bool MoveTo(Guest g, GuestAddr f, int32_t x, int32_t z) {
  return rex::CallVirtual<uint32_t>(g, f, stage_fighter::kSlotMoveTo, x, z) == 0;
}

// --- 2 to 7 --------------------------------------------------------------------------------------

int32_t StartFromAction1(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kFrom = 1, kTo = 3;
  constexpr uint8_t kCommandByte = 2;
  // The word is written before the other calls and read back at the end, so a command stored there
  // in the meantime is what gets returned.
  CommandWord(g, c) = kDone;
  // A fighter in another action is left alone, and the command is already used up, so there is no
  // second try.
  if (CurrentAction(g, c.fighter) == kFrom) {
    StartFighterActionCleared(g, c.fighter, kTo);
    // These two bytes are set after the action start so that they stand over whatever the start
    // writes there.
    ActorRecord& a = g.ref<GameObject>(c.fighter).actor;
    a.bytes249[0] = 0;
    a.command = kCommandByte;
  }
  return CommandWord(g, c);
}

// The parameter must already hold an x: commands 11, 12 and 16 store one just before they name
// this command, and the event scripts set one themselves.
int32_t TurnWhenIdle(Guest g, const SlotCommandCall& c) {
  return TurnToParameterWhenIdle(g, c, kDone);
}

// Command 4's sound by fighter kind (kinds without a row are silent).
struct KindSound {
  uint8_t kind;
  int32_t sound;
};
constexpr auto kPoseSounds = std::to_array<KindSound>({
    {1, 697},
    {2, 946},
    {3, 108},
    {4, 133},
    {5, 353},
    {7, 946},
});

int32_t Pose(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kPose = 4;
  const int32_t b = CommandParameter(g, c);
  // Zero means pose on the spot, so x 0 cannot be asked for. Command 9 and event 1 clear the
  // parameter for this reason before they lead here.
  if (b != 0) rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotWalkToX, b);
  rex::CallVirtual<void>(g, c.fighter, stage_fighter::kSlotPose, kPose);
  CommandWord(g, c) = kDone;
  const uint8_t kind = Body(g, c.fighter).kind;
  // The loop does not stop at a match. Each kind has one row, so at most one sound starts; a
  // second row for a kind would play as well.
  for (const KindSound& s : kPoseSounds) {
    if (s.kind == kind) TriggerSoundEffect(g, s.sound, 0);
  }
  return CommandWord(g, c);
}

// Sets x directly instead of walking: with the view centre at 1000 the fighter lands at 488. The
// companion gets the same computed x, so both stay together even if the view moves. Event 1
// follows this with command 6, which walks the slots in.
int32_t PlaceLeftOfCentre(Guest g, const SlotCommandCall& c) {
  const int32_t x = SubW(View(g).centreX, Fixed16(512));
  Body(g, c.fighter).position[0] = x;
  CommandWord(g, c) = kDone;
  if (const GuestAddr f = RoleCompanion(g, c)) Body(g, f).position[0] = x;
  return CommandWord(g, c);
}

// Command 6's walk targets by slot: x from PlayWork's centre, z.
struct WalkPoint {
  uint8_t slot;
  int32_t dx, z;
};
constexpr auto kWalkPoints = std::to_array<WalkPoint>({
    {0, Fixed16(-160), 0},
    {1, Fixed16(-48), 0},
    {2, Fixed16(-80), Fixed16(96)},
});

// The command ends in the pass that starts the walk, so its end does not mean arrival; event 1
// checks for busy fighters separately. A slot without a row uses the command up and stays where it
// is.
int32_t WalkToPoint(Guest g, const SlotCommandCall& c) {
  for (const WalkPoint& p : kWalkPoints) {
    if (p.slot != c.slot) continue;
    rex::CallVirtual<uint32_t>(g, c.fighter, Fighter::kSlotDepthMove, AddW(View(g).centreX, p.dx),
                               p.z, 0, 1);
  }
  return FinishCommand(g, c, kDone);
}

// Leaves the command word as it is, so the input is written again on each pass until a script
// stores another command, as event 1 does with command 1 for slot 8. The whole input word is
// replaced, not merged.
int32_t HoldInput(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kHeld = 0x1000;
  g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, c.fighter)) = kHeld;
  return CommandWord(g, c);
}

// --- 8 to 10: the attached effect and the attack object ------------------------------------------

int32_t AttachEffect(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kHeight = -100;
  be<int32_t>& b = CommandParameter(g, c);
  // The parameter is the latch against a second effect. It becomes the slot plus 16, for example
  // 19 for slot 3, which is non-zero even for slot 0. Command 9 clears it again.
  if (b == 0) {
    const int32_t extent = AddW(Body(g, c.fighter).scale, Body(g, c.fighter).scale);
    const GuestAddr e = CreateEffectC12(g, c.fighter, 0, 0, 0, extent, kHeight, 0, 0);
    // From here the fighter's handle384 refers to the effect; command 9 finds it through the same
    // handle.
    HandleRelease(g, AddrOf(c.fighter, &Fighter::handle384), e);
    b = int32_t(c.slot + 16);
  }
  return FinishCommand(g, c, kDone);
}

// Replaces the object in handle384, normally command 8's effect, with an attack object built from
// the fighter's present scale, action and shown frame, then goes on to the pose.
int32_t CreateAttack(Guest g, const SlotCommandCall& c) {
  const GuestAddr f = c.fighter;
  const GuestAddr held = AddrOf(f, &Fighter::handle384);
  // The old object has to be marked before the handle is pointed at the new one; afterwards this
  // code could no longer reach it.
  if (const GuestAddr old = HandleGet(g, held)) g.ref<GameObject>(old).finished = 1;
  GuestAddr object;
  {
    // The record is needed only while the object is being created, so the inner scope gives the
    // guest stack back before the handle is changed.
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    InitTransformRecordMember(g, frame.addr());
    TransformRecord& r = g.ref<TransformRecord>(frame.addr());
    r.offset[0] = 0;
    r.offset[1] = 0;
    r.offset[2] = 0;
    r.extent = int32_t(Body(g, f).scale);
    r.param64 = 512;
    r.displayParam = 0;
    r.spriteParam = 3;
    r.param88 = CurrentAction(g, f);
    r.param92 = rex::CallVirtual<int32_t>(g, f, Fighter::kSlotShownFrame);
    r.halves108[0] = 30;
    r.spawnSound = 0;
    r.defaultSound = 1;
    object = CreateAttackObject07(g, f, frame.addr());
  }
  HandleRelease(g, held, object);
  // Without an object there is nothing to hand the fighter's slot and team.
  if (const GuestAddr o = HandleGetUnchecked(g, held)) {
    const ActorRecord& from = g.ref<GameObject>(f).actor;
    ActorRecord& to = g.ref<GameObject>(o).actor;
    to.slotCopy = from.slotCopy;
    to.team = from.team;
  }
  // Zero makes command 4 pose without walking, and also lets a later command 8 attach a new
  // effect.
  CommandParameter(g, c) = 0;
  return FinishCommand(g, c, kPoseCommand);
}

// Does not wait for the fighter to be idle, unlike commands 12, 14 and 16: the action starts at
// once. The command byte and facing are set after the start so that they hold over it.
int32_t StartAction65(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kAction = 65, kSound = 999;
  StartFighterAction(g, c.fighter, kAction);
  g.ref<GameObject>(c.fighter).actor.command = 1;
  Body(g, c.fighter).facing = 0;
  CommandWord(g, c) = kDone;
  TriggerSoundEffect(g, kSound, 0);
  return CommandWord(g, c);
}

// --- 11 and 12: posts around the slot-12 fighter -------------------------------------------------

// Command 11's posts by slot: x from the slot-12 fighter, z absolute.
struct Post {
  uint8_t slot;
  int32_t dx, z;
};
// The posts mirror each other left and right in the pairs 13 and 14, 15 and 17, 16 and 18, 19 and
// 20. Their z values lie around 96, the depth at which event 1 spawns the slot-12 fighter.
constexpr auto kRingPosts = std::to_array<Post>({
    {13, Fixed16(80), Fixed16(96)},
    {14, Fixed16(-80), Fixed16(96)},
    {15, Fixed16(48), 0},
    {16, Fixed16(48), Fixed16(192)},
    {17, Fixed16(-48), 0},
    {18, Fixed16(-48), Fixed16(192)},
    {19, Fixed16(160), Fixed16(96)},
    {20, Fixed16(-160), Fixed16(96)},
});
static_assert(kRingPosts.size() == 8);

// The move to (x, z); on arrival B takes the slot-12 fighter's x and command 3 follows.
int32_t MoveToPost(Guest g, const SlotCommandCall& c, GuestAddr held, int32_t x, int32_t z) {
  // Callers work out x and z from the slot-12 fighter on each pass, so the goal follows it if it
  // moves. The parameter is left alone until arrival because command 12 uses it as a latch on the
  // way.
  if (!MoveTo(g, c.fighter, x, z)) return StayCommand(g, c);
  CommandParameter(g, c) = int32_t(Body(g, held).position[0]);
  return FinishCommand(g, c, kTurnCommand);
}

int32_t MoveToRingPost(Guest g, const SlotCommandCall& c) {
  const Post* post = nullptr;
  for (const Post& p : kRingPosts) {
    if (p.slot == c.slot) post = &p;
  }
  // Tested before the slot-12 fighter is looked up, so a slot without a post ends its command
  // instead of waiting for that fighter.
  if (!post) {
    REX_LOG_ONCE(rex::StageLog(), warn,
                 "stage type 12: command 11 has no post for slot {}; the fighter stays", c.slot);
    return FinishCommand(g, c, kDone);
  }
  const GuestAddr held = SlotFighter(g, StageType12::kHeldSlot);
  // Without the slot-12 fighter there is nothing to gather round yet.
  if (!held) return StayCommand(g, c);
  return MoveToPost(g, c, held, AddW(Body(g, held).position[0], post->dx), post->z);
}

// Command 12's posts by slot (the last row holds for slots 4 and above): x from the slot-12
// fighter; z the slot-12 fighter's own, or `other` when its z is `toggle` (kOwnZ: always its own).
struct NearPost {
  uint8_t slot;
  int32_t dx;
  int32_t toggle, other;
};
constexpr int32_t kOwnZ = -1;
constexpr auto kNearPosts = std::to_array<NearPost>({
    {0, Fixed16(-160), kOwnZ, 0},
    {1, Fixed16(-96), kOwnZ, 0},
    {2, Fixed16(-96), Fixed16(96), 0},
    {3, Fixed16(128), kOwnZ, 0},
    {4, Fixed16(48), Fixed16(192), 0},
});

int32_t MoveToNearPost(Guest g, const SlotCommandCall& c) {
  be<int32_t>& b = CommandParameter(g, c);
  // Parameter 0 means the walk has not begun. Idleness is asked for only then: a fighter already
  // walking may not count as idle and would be held back. Event 3 clears the parameter before
  // giving this command.
  if (b == 0) {
    if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
    b = 1;
  }
  const GuestAddr held = SlotFighter(g, StageType12::kHeldSlot);
  if (!held) return StayCommand(g, c);
  // The row is picked by index and its slot field is not read, so the rows must stay in slot order
  // from 0.
  const NearPost& p = kNearPosts[c.slot < kNearPosts.size() ? c.slot : kNearPosts.size() - 1];
  const int32_t own = Body(g, held).position[2];
  int32_t z = own;
  // A toggling row always gives a z other than the slot-12 fighter's own. In the last row, z 192
  // sends the fighter to 0, and any other z, such as 96, sends it to 192.
  if (p.toggle != kOwnZ) z = own == p.toggle ? p.other : p.toggle;
  return MoveToPost(g, c, held, AddW(Body(g, held).position[0], p.dx), z);
}

// --- 13 to 16 ------------------------------------------------------------------------------------

int32_t EffectSequence(Guest g, const SlotCommandCall& c) {
  return RunGrowthSequence(g, c, kSequenceOver, true);
}

int32_t InputWhenIdle(Guest g, const SlotCommandCall& c) {
  constexpr uint32_t kFirst = 4, kSecond = 0x100;
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  // A parameter of 0 writes the second input word alone; any other value writes both. Event 1 uses
  // the two forms in turn on slot 7.
  if (CommandParameter(g, c) != 0) {
    g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, c.fighter)) = kFirst;
  }
  g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, c.fighter)) = kSecond;
  return FinishCommand(g, c, kDone);
}

int32_t WalkWithCamera(Guest g, const SlotCommandCall& c) {
  constexpr int32_t kReach = Fixed16(640);
  be<int32_t>& b = CommandParameter(g, c);
  // The goal is chosen once, 192 beyond the left view edge, and kept. Worked out anew on each pass
  // it would retreat as the view follows the fighter, and the walk would not end.
  if (b == 0) b = SubW(View(g).edgeLeft, Fixed16(192));
  const int32_t x = Body(g, c.fighter).position[0];
  // The goal is cut to 640 from the present x: from 3000 towards 2000 this pass aims at 2360. A
  // cut goal is always 640 away, so arrival can be reported only for the real one.
  int32_t tx = b;
  // The distance at full width: no wrap between far places.
  if (std::llabs(int64_t(tx) - int64_t(x)) > kReach)
    tx = x > tx ? SubW(x, kReach) : AddW(x, kReach);
  Scroll(g, c).targetCentre = x;
  if (!MoveTo(g, c.fighter, tx, 0)) return StayCommand(g, c);
  return FinishCommand(g, c, kCameraCommand);
}

int32_t CameraThenTurn(Guest g, const SlotCommandCall& c) {
  ScrollWindow& w = Scroll(g, c);
  w.targetCentre = int32_t(Body(g, c.fighter).position[0]);
  if (!FighterIdle(g, c.fighter)) return StayCommand(g, c);
  // The window's target is the fighter's own x, set above, so command 3 gets a point 16 to its
  // left: 1984 for a fighter at 2000.
  CommandParameter(g, c) = SubW(w.targetCentre, Fixed16(16));
  return FinishCommand(g, c, kTurnCommand);
}

// --- 17 to 19: message lists by role ------------------------------------------------------------

// A command's messages: the list of each role 1 to 5, and of every other role (index 0), and
// whether the slot must be a player's.
struct MessageList {
  // Unfilled places are zero, so count, not a zero id, decides where a list ends.
  std::array<uint32_t, 3> ids;
  uint8_t count;
};
struct RoleLists {
  std::array<MessageList, 6> byRole;
  bool playersOnly;
};
constexpr RoleLists kRoleTextsA{{{
                                    {{8}, 1},
                                    {{6, 8, 9}, 3},
                                    {{7, 8}, 2},
                                    {{19, 8}, 2},
                                    {{20, 8}, 2},
                                    {{21, 8}, 2},
                                }},
                                false};
constexpr RoleLists kPlayerTexts{{{
                                     {{13, 15}, 2},
                                     {{13, 15}, 2},
                                     {{13, 14, 15}, 3},
                                     {{13, 22, 15}, 3},
                                     {{13, 23, 15}, 3},
                                     {{13, 24, 15}, 3},
                                 }},
                                 true};
constexpr RoleLists kRoleTextsB{{{
                                    {{}, 0},
                                    {{}, 0},
                                    {{16, 17, 18}, 3},
                                    {{25, 17, 28}, 3},
                                    {{26, 17, 29}, 3},
                                    {{27, 17, 30}, 3},
                                }},
                                false};

// The command is used up first: a busy window shows nothing this time.
int32_t PushRoleList(Guest g, const SlotCommandCall& c, const RoleLists& lists) {
  CommandWord(g, c) = kDone;
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  // Scripts give these commands to several slots at once. A slot that finds the window busy drops
  // its messages; they are not queued behind the others.
  if (MessageWindow::IsIdle(g, window) == 0) return kDone;
  if (lists.playersOnly && PlayerByte(g, int32_t(c.slot)) < 0) return kDone;
  const MessageList& list = lists.byRole[c.role >= 1 && c.role <= 5 ? c.role : 0];
  for (uint8_t k = 0; k < list.count; ++k) MessageWindow::PushMessage(g, window, list.ids[k]);
  return CommandWord(g, c);
}

int32_t RoleTextsA(Guest g, const SlotCommandCall& c) {
  return PushRoleList(g, c, kRoleTextsA);
}
int32_t PlayerTexts(Guest g, const SlotCommandCall& c) {
  return PushRoleList(g, c, kPlayerTexts);
}
int32_t RoleTextsB(Guest g, const SlotCommandCall& c) {
  return PushRoleList(g, c, kRoleTextsB);
}

}  // namespace

// Commands 2 to 19.
const std::array<SlotCommand, 18> StageType12::kCommands = std::to_array<SlotCommand>({
    StartFromAction1,   // 2
    TurnWhenIdle,       // 3
    Pose,               // 4
    PlaceLeftOfCentre,  // 5
    WalkToPoint,        // 6
    HoldInput,          // 7
    AttachEffect,       // 8
    CreateAttack,       // 9
    StartAction65,      // 10
    MoveToRingPost,     // 11
    MoveToNearPost,     // 12
    EffectSequence,     // 13
    InputWhenIdle,      // 14
    WalkWithCamera,     // 15
    CameraThenTurn,     // 16
    RoleTextsA,         // 17
    PlayerTexts,        // 18
    RoleTextsB,         // 19
});

}  // namespace qf
