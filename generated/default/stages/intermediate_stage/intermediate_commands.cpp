// The intermediate stage class's slot command interpreter (stage slot 13 of types 18, 21, 24, 26
// and 29): commands 2 to 69 on the slot's fighter, each once per call.
//
// Terms: c is the scroll window's target centre, most x positions are c plus an offset (16.16);
// the view's edges are PlayWork's left and right edge words. A command stays (the answer is its
// code as it stands), finishes (A = 1 or a chained code), or arrives (B takes a value, A = 2,
// and command 2 then turns the fighter toward B once it stands idle).
//
// A command that needs another slot's fighter while that slot is empty stays pending; a slot and
// type pair for which a command has no place leaves the fighter where it is and ends the command
// as a listed slot would (logged once per command); a fighter without a kind record reads its
// width, height and rate words as 0.
#include <array>
#include <cstdint>
#include <initializer_list>

#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "stages/intermediate_stage/intermediate_stage.h"
#include "stages/shape/stage_type_shape.h"
#include "world/actions/command_dispatch.h"
#include "world/attached_displays/attached_display.h"
#include "world/attacks/attack_objects.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/lightning_bolts.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighter_services/world_random.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"
#include "world/motion/motion_steps.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::AddrOf;
using rex::ppc::AddW;
using rex::ppc::DivS32;
using rex::ppc::Fixed16;
using rex::ppc::SubW;

namespace {

// --- Fighter slots and constants ------------------------------------------------------------

constexpr uint32_t kSlotStart = Fighter::kSlotStartAction;  // 9
constexpr uint32_t kSlotPhase = Fighter::kSlotMotionGate;   // 10: a small phase number
constexpr uint32_t kSlotReady = Fighter::kSlotActionDone;   // 11: low byte non-zero once ready
constexpr uint32_t kSlotWalkToX = stage_fighter::kSlotWalkToX;
constexpr uint32_t kSlotTravelTo = Fighter::kSlotDepthMove;  // 116: answers its frame count
constexpr uint32_t kSlotMoveTo = stage_fighter::kSlotMoveTo;
constexpr uint32_t kSlotPose = stage_fighter::kSlotPose;
constexpr uint32_t kSlotFall = Fighter::kSlotFallStarted;   // 248
constexpr uint32_t kSlotStepHook = Fighter::kSlotStepHook;  // 253

constexpr int32_t kIdle = stage_fighter::kIdleAction;
constexpr int32_t kDone = 1;
constexpr int32_t kArrived = 2;
// Command 69 counts B down and then takes the fighter off, so a command that chains here must set
// B first.
constexpr int32_t kLeaving = 69;
// The table ends at code 69, so 70 selects none of its commands.
constexpr int32_t kGone = 70;

// --- Stage type groups ----------------------------------------------------------------------

enum class Group : uint8_t { kStandard, kMirrored, kOther };

// Type 21 is the one mirrored stage: commands that test the group swap the facing, the input bits
// or the sign of an x offset for it. For kOther the paired tests match neither side.
Group GroupOf(uint8_t type) {
  switch (type) {
    case 18:
    case 24:
    case 26:
    case 29:
      return Group::kStandard;
    case 21:
      return Group::kMirrored;
    default:
      return Group::kOther;
  }
}

// The five types as bits, for the rows that name several.
enum TypeBit : uint8_t { k18 = 1, k21 = 2, k24 = 4, k26 = 8, k29 = 16 };
// A row matches when its mask shares a bit with the type: k18 | k24 | k26 is 13 and accepts 1, 4
// and 8. The 0 of an unlisted type matches no row.
uint8_t BitOf(uint8_t type) {
  switch (type) {
    case 18:
      return k18;
    case 21:
      return k21;
    case 24:
      return k24;
    case 26:
      return k26;
    case 29:
      return k29;
    default:
      return 0;
  }
}

// --- Rows -----------------------------------------------------------------------------------

// Command 3's start places: x = c + dx, z absolute (not written on type 24), and the extra steps.
enum class PlaceExtra : uint8_t {
  kNone,
  kRestartFirstFaceRight,  // restart action 1 before the placing, then facing 0
  kFaceLeft,               // facing 1
  kClearAreaFlags,         // byte +239 := 0
  kThenRestartFaceLeft,    // then restart action 1, facing 1
};
struct StartPlaceRow {
  uint8_t types;
  uint8_t slot;
  int32_t dx;
  bool writeZ;
  int32_t z;
  PlaceExtra extra;
};
// No slot and type pair stands in two rows, so the search may stop at its first match. Offsets are
// 16.16, so Fixed16(-160) is -10485760 and a centre of 640.0 gives x = 480.0.
constexpr auto kStartPlaces = std::to_array<StartPlaceRow>({
    {k18, 0, Fixed16(-160), true, 0, PlaceExtra::kNone},
    {k18, 1, Fixed16(-96), true, 0, PlaceExtra::kNone},
    {k18, 2, Fixed16(-96), true, Fixed16(96), PlaceExtra::kNone},
    {k18 | k24 | k26, 8, 0, true, 0, PlaceExtra::kNone},
    {k18 | k24 | k26 | k29, 10, Fixed16(352), true, Fixed16(192), PlaceExtra::kNone},
    {k18 | k24 | k26 | k29, 11, Fixed16(320), true, Fixed16(96), PlaceExtra::kNone},
    {k18 | k24 | k26 | k29, 12, Fixed16(320), true, 0, PlaceExtra::kNone},
    {k21, 0, Fixed16(384), true, 0, PlaceExtra::kNone},
    {k21, 1, Fixed16(384), true, 0, PlaceExtra::kNone},
    {k21, 2, Fixed16(384), true, Fixed16(96), PlaceExtra::kNone},
    {k21, 3, Fixed16(384), true, Fixed16(96), PlaceExtra::kNone},
    {k21, 7, Fixed16(-96), true, 0, PlaceExtra::kRestartFirstFaceRight},
    {k21, 8, 0, true, 0, PlaceExtra::kFaceLeft},
    {k21, 10, Fixed16(-352), true, Fixed16(192), PlaceExtra::kNone},
    {k21, 11, Fixed16(-320), true, Fixed16(96), PlaceExtra::kNone},
    {k21, 12, Fixed16(-320), true, 0, PlaceExtra::kNone},
    {k24, 0, Fixed16(-384), false, 0, PlaceExtra::kClearAreaFlags},
    {k24, 1, Fixed16(-384), false, 0, PlaceExtra::kClearAreaFlags},
    {k24, 2, Fixed16(-384), false, 0, PlaceExtra::kClearAreaFlags},
    {k24, 7, Fixed16(-384), false, 0, PlaceExtra::kClearAreaFlags},
    {k29, 7, Fixed16(32), true, 0, PlaceExtra::kThenRestartFaceLeft},
    {k29, 8, Fixed16(64), true, Fixed16(96), PlaceExtra::kFaceLeft},
    {k29, 14, Fixed16(256), true, 0, PlaceExtra::kFaceLeft},
});
static_assert(kStartPlaces.size() == 23);

// Command 4's move targets: x = c + dx, z absolute, one column per type (18 and 24 share one);
// slot 14 on types 26 and 29 walks to the slot-7 fighter's x + 64.0 and its z instead.
struct MoveTarget {
  int32_t dx;
  int32_t z;
};
enum MoveColumn : uint8_t { kCol18And24, kCol21, kCol26, kCol29, kMoveColumns };
// The type 21 column is the type 18 column with x negated and z kept. Type 26 differs from 18 only
// for slot 7 (64.0 instead of 96.0), and type 29 equals 18 throughout.
struct MoveTargetRow {
  uint8_t slot;
  std::array<MoveTarget, kMoveColumns> at;
};
// clang-format off
constexpr auto kMoveTargets = std::to_array<MoveTargetRow>({
    {0,  {{{Fixed16(-160), 0}, {Fixed16(160), 0}, {Fixed16(-160), 0}, {Fixed16(-160), 0}}}},
    {1,  {{{Fixed16(-96), 0}, {Fixed16(96), 0}, {Fixed16(-96), 0}, {Fixed16(-96), 0}}}},
    {2,  {{{Fixed16(-96), Fixed16(96)}, {Fixed16(96), Fixed16(96)}, {Fixed16(-96), Fixed16(96)}, {Fixed16(-96), Fixed16(96)}}}},
    {3,  {{{Fixed16(-32), Fixed16(96)}, {Fixed16(32), Fixed16(96)}, {Fixed16(-32), Fixed16(96)}, {Fixed16(-32), Fixed16(96)}}}},
    {7,  {{{Fixed16(96), 0}, {Fixed16(-96), 0}, {Fixed16(64), 0}, {Fixed16(96), 0}}}},
    {10, {{{Fixed16(48), Fixed16(192)}, {Fixed16(-48), Fixed16(192)}, {Fixed16(48), Fixed16(192)}, {Fixed16(48), Fixed16(192)}}}},
    {11, {{{Fixed16(16), Fixed16(96)}, {Fixed16(-16), Fixed16(96)}, {Fixed16(16), Fixed16(96)}, {Fixed16(16), Fixed16(96)}}}},
    {12, {{{Fixed16(112), 0}, {Fixed16(-112), 0}, {Fixed16(112), 0}, {Fixed16(112), 0}}}},
});
// clang-format on
static_assert(kMoveTargets.size() == 8);
constexpr uint8_t kFollowerSlot = 14;
constexpr uint8_t kLeaderSlot = 7;
constexpr int32_t kFollowerOffset = Fixed16(64);

// The kind sound tables of commands 8 (A) and 9 (B), by fighter kind 1 .. 10; 0: none.
constexpr std::array<int32_t, 11> kKindSoundsA{0, 1013, 1009, 1010, 1012, 1011, 0, 1009, 0, 0, 543};
// The kind is the index itself, so entry 0 is a silent filler. Kinds 2 and 7 share a sound in both
// tables.
constexpr std::array<int32_t, 11> kKindSoundsB{0, 700, 282, 301, 369, 360, 0, 282, 0, 0, 550};

// Command 13: the reference slot, the target's offset from the reference fighter, the facing,
// and the sounds of the placing and of command 14 after it.
struct AppearRow {
  uint8_t slot;
  uint8_t reference;
  int32_t dx;
  uint8_t facing;
  std::array<int32_t, 2> sounds;  // 0: none
  int32_t finishSound;            // command 14's, 0: none
};
// Slots 9 to 11 appear to the right of their reference and face left, slot 12 to the left facing
// right, so each one looks at its reference fighter.
constexpr auto kAppearRows = std::to_array<AppearRow>({
    {9, 7, Fixed16(80), 1, {51, 629}, 628},
    {10, 2, Fixed16(64), 1, {0, 0}, 0},
    {11, 1, Fixed16(64), 1, {0, 0}, 0},
    {12, 0, Fixed16(-64), 0, {1008, 0}, 1027},
});
constexpr uint8_t kAppearMarkedSlot = 9;  // also byte +320 := 0xFF and gauge A := 0
constexpr uint32_t kAppearSpawns = 6;

// Command 18's places: x = the view's right edge + dx, z = 0; slot 12 also its reaction bytes
// and gauge A, slot 13 restarts action 69 facing left first.
enum class ExitExtra : uint8_t { kNone, kReaction, kRestartFaceLeft };
struct ExitPlaceRow {
  uint8_t slot;
  int32_t dx;
  ExitExtra extra;
};
// The offsets are positive, so these places lie outside the view on its right side.
constexpr auto kExitPlaces = std::to_array<ExitPlaceRow>({
    {7, Fixed16(128), ExitExtra::kNone},
    {12, Fixed16(96), ExitExtra::kReaction},
    {13, Fixed16(224), ExitExtra::kRestartFaceLeft},
});

// Command 21's absolute places; slot 9 restarts action 1 and raises its sprite halves by 16
// first, slots 10 to 12 get the attached display after.
enum class StandExtra : uint8_t { kNone, kRestartAndRaise, kDisplay };
struct StandPlaceRow {
  uint8_t slot;
  int32_t x;
  int32_t z;
  StandExtra extra;
};
// Unlike the other place tables these x values are stage positions, added to neither the centre
// nor an edge.
constexpr auto kStandPlaces = std::to_array<StandPlaceRow>({
    {9, Fixed16(1152), Fixed16(96), StandExtra::kRestartAndRaise},
    {10, Fixed16(1152), Fixed16(192), StandExtra::kDisplay},
    {11, Fixed16(1152), Fixed16(48), StandExtra::kDisplay},
    {12, Fixed16(1184), 0, StandExtra::kDisplay},
    {14, Fixed16(1216), 0, StandExtra::kNone},
});

// Command 22's move targets (x = c + dx).
struct SlotTarget {
  uint8_t slot;
  int32_t dx;
  int32_t z;
};
constexpr auto kGatherTargets = std::to_array<SlotTarget>({
    {10, Fixed16(48), Fixed16(192)},
    {11, Fixed16(112), Fixed16(96)},
    {12, Fixed16(48), 0},
});

// Command 65's move targets beside the slot-0 fighter on the standard stages (x = its x + dx);
// the mirrored stage takes -dx.
constexpr auto kEscortTargets = std::to_array<SlotTarget>({
    {1, Fixed16(48), 0},
    {2, Fixed16(48), Fixed16(96)},
    {3, Fixed16(112), Fixed16(96)},
});

// Command 35's messages: 1, 2, 3, the index's own (index 2 .. 5), 8.
constexpr std::array<uint32_t, 3> kBriefingOpening{1, 2, 3};
// The message is the index plus 2: index 2 gives 4 and index 5 gives 7.
constexpr std::array<uint32_t, 4> kBriefingByIndex{4, 5, 6, 7};  // indexes 2 .. 5
constexpr uint32_t kBriefingFirstIndex = 2;
constexpr uint32_t kBriefingClosing = 8;

// The CreateEffectC38 records of commands 60 and 64 (the fields written after the record's
// construction).
struct BurstEffectRow {
  int32_t offsetX;                // +36
  int32_t offsetY;                // +40
  std::array<int16_t, 3> halves;  // +108, +110, +112
};
constexpr BurstEffectRow kCommand60Effect{Fixed16(8), Fixed16(-66), {30, 8, 60}};
constexpr BurstEffectRow kCommand64Effect{0, Fixed16(-61), {10, 4, 60}};

// --- Building blocks ------------------------------------------------------------------------

struct Cmd {
  Guest g;
  const SlotCommandCall& call;
  GuestAddr f;
  // This refers to the fighter in guest memory, so the accessors below change the fighter at once
  // and not a copy.
  GameObject& o;
  // `group` is computed from `type`, and members are initialised in the order they are declared,
  // so `type` has to stay above it.
  uint8_t type;
  Group group;

  Cmd(Guest guest, const SlotCommandCall& c)
      : g(guest),
        call(c),
        f(c.fighter),
        o(guest.ref<GameObject>(c.fighter)),
        type(GameStateView(guest).stageType),
        group(GroupOf(type)) {}

  // A and B are references to the slot's own command and parameter words. What a command leaves in
  // B is its only private state from one call to the next, which is why many use it as a timer or
  // a step number.
  be<int32_t>& A() { return CommandWord(g, call); }
  be<int32_t>& B() { return CommandParameter(g, call); }
  int32_t Centre() { return StageView(g, call.stage).slotCommandBlock.scroll.targetCentre; }
  PlayWork& View() { return g.ref<PlayWork>(GetPlayWork(g)); }
  int32_t LeftEdge() { return View().edgeLeft; }
  int32_t RightEdge() { return View().edgeRight; }

  be<int32_t>& X() { return o.body.position[0]; }
  be<int32_t>& Y() { return o.body.position[1]; }
  be<int32_t>& Z() { return o.body.position[2]; }
  be<int32_t>& Vx() { return o.body.velocity[0]; }
  be<int32_t>& Vy() { return o.body.velocity[1]; }
  be<int32_t>& Ax() { return o.body.acceleration[0]; }
  be<int32_t>& Ay() { return o.body.acceleration[1]; }
  // The ground height is kept in an unsigned word, so it is converted both ways: -64.0 is stored
  // as 0xFFC00000 and reads back as -64.0. Smaller y values are higher up.
  int32_t Ground() { return int32_t(uint32_t(o.body.familyWord)); }
  void SetGround(int32_t v) { o.body.familyWord = uint32_t(v); }

  // Exit forms.
  int32_t Stay() { return StayCommand(g, call); }
  int32_t Finish(int32_t next = kDone) { return FinishCommand(g, call, next); }
  // Off the stage: byte +364 set (the fighter is reaped), then finish to `next`.
  int32_t Leave(int32_t next = kGone) {
    o.finished = 1;
    return Finish(next);
  }
  // Leaving to the right: stays until x reaches `limit`, then off the stage.
  int32_t LeavePast(int32_t limit, int32_t next = kGone) {
    // Reaching the limit exactly already counts as past it.
    if (X() < limit) return Stay();
    return Leave(next);
  }
  int32_t Arrive(int32_t b) {
    // B must hold the x to face by the time command 2 runs, since code 2 reads its target from
    // there.
    B() = b;
    return Finish(kArrived);
  }

  int32_t Action() { return CurrentAction(g, f); }
  void Restart(int32_t n) { StartFighterAction(g, f, n); }
  void RestartCleared(int32_t n) { StartFighterActionCleared(g, f, n); }
  void ClearMotion() { ClearMotionAndCrouchFlag(g, f); }
  // Virtual slot calls.
  int32_t Call(uint32_t slot) { return rex::CallVirtual<int32_t>(g, f, slot); }
  template <typename... Args>
  int32_t Call(uint32_t slot, Args... args) {
    return rex::CallVirtual<int32_t>(g, f, slot, args...);
  }
  void WalkToX(int32_t x) { rex::CallVirtual<void>(g, f, kSlotWalkToX, x); }
  // The answer is the length of the trip in frames, which commands 17 and 66 turn into the
  // countdown of command 69.
  int32_t TravelTo(int32_t x, int32_t z, int32_t r6 = 0) {
    return rex::CallVirtual<int32_t>(g, f, kSlotTravelTo, x, z, r6, 1);
  }
  int32_t MoveTo(int32_t x, int32_t z, int32_t arrive_b) {
    // Non-zero means still on the way. The caller works out the target again on each call, so a
    // target taken from another fighter or the scroll centre is followed while it moves.
    if (rex::CallVirtual<int32_t>(g, f, kSlotMoveTo, x, z) != 0) return Stay();
    return Arrive(arrive_b);
  }
  // B -= 1; true when the command goes on (the new B is 0 or below).
  bool Countdown() {
    // A B of 3 stays on two calls and goes on at the third. A B of 0 becomes -1 and goes on at
    // once, so an unset timer means no wait.
    B() = SubW(B(), 1);
    return B() <= 0;
  }
  void Sound(int32_t id) { TriggerSoundEffect(g, id, 0); }
  void Spread(uint32_t kind, int32_t count) { SpawnEffectsAcrossObject(g, f, kind, count); }
  // Commands assign this word instead of or-ing into it, so bits already there are dropped, and
  // they write it again on each call for as long as the input is to be held.
  be<uint32_t>& Input() { return g.ref<be<uint32_t>>(Fighter::InputWordAddress(g, f)); }
  be<uint32_t>& Input2() { return g.ref<be<uint32_t>>(Fighter::InputWord2Address(g, f)); }
  // An empty slot answers 0, which has to be tested before a reference is taken from it.
  GuestAddr Other(uint32_t slot) { return SlotFighter(g, slot); }

  // The kind record's width and height (0 without one).
  int32_t Width() {
    const GuestAddr rec = o.actor.descriptor;
    return rec ? int32_t(g.ref<FighterKindRecord>(rec).width) : 0;
  }
  int32_t Height() {
    const GuestAddr rec = o.actor.descriptor;
    return rec ? int32_t(g.ref<FighterKindRecord>(rec).height) : 0;
  }
  // The rate block's jump speed and gravity words (0 without a kind record).
  int32_t RateJump() {
    const GuestAddr q = GetKindRateRecordField(g, f);
    return q ? int32_t(g.ref<KindParameterBlock>(q).jumpSpeed) : 0;
  }
  int32_t RateGravity() {
    const GuestAddr q = GetKindRateRecordField(g, f);
    return q ? int32_t(g.ref<KindParameterBlock>(q).gravity) : 0;
  }
  // Effects spawned with this layer lie one above the fighter's own.
  int16_t LayerAbove() { return int16_t(o.body.drawLayer + 1); }

  // An attack object without owner at the fighter's feet, taking its hit slot and team.
  void AttackBurst() {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    const GuestAddr rec = frame.addr();
    InitTransformRecordMember(g, rec);
    TransformRecord& r = g.ref<TransformRecord>(rec);
    r.position[0] = int32_t(X());
    // The burst sits at height 0 whatever the fighter's y, and its z is one raw unit (1/65536)
    // less than the fighter's.
    r.position[1] = 0;
    r.position[2] = SubW(Z(), 1);
    r.extent = int32_t(o.body.scale);
    r.param64 = 0;
    r.float68 = float(g.ref<be<float>>(addr::kCoordLow));  // the pooled 0.0
    r.displayParam = 1;
    r.spriteParam = 1;
    r.halves108[0] = 48;
    const GuestAddr obj = CreateAttackObject08(g, 0, rec);
    // Creation can answer 0, and then there is no object to fill in.
    if (!obj) return;
    ActorRecord& a = g.ref<GameObject>(obj).actor;
    // The object is created with owner 0, so slot and team are copied by hand. The team comes from
    // the fighter's teamB word.
    a.slotCopy = o.actor.slotCopy;
    a.team = o.actor.teamB;
  }
  void BurstEffect(GuestAddr owner, const BurstEffectRow& row) {
    rex::GuestStackFrame frame(g, sizeof(TransformRecord));
    const GuestAddr rec = frame.addr();
    InitTransformRecordMember(g, rec);
    TransformRecord& r = g.ref<TransformRecord>(rec);
    r.offset[0] = row.offsetX;
    r.offset[1] = row.offsetY;
    for (size_t k = 0; k < row.halves.size(); ++k) r.halves108[k] = row.halves[k];
    CreateEffectC38(g, owner, rec);
  }
  // Once per command code: the slot and type pair has no place.
  void NoPlace(int32_t code);
};

void Cmd::NoPlace(int32_t code) {
  // The key is the command code alone: after one warning for command 4, another slot or stage type
  // without a place in it is not logged.
  static rex::OnceKeys<int32_t> logged;
  if (!logged.First(code)) return;
  rex::StageLog().warn(
      "slot command {}: no place for slot {} on stage type {}; the fighter stays where it is", code,
      call.slot, type);
}

// The row for `slot` in a table of rows with a `slot` member.
template <typename Row, size_t N>
const Row* RowFor(const std::array<Row, N>& rows, uint32_t slot) {
  // Each table that is searched here lists a slot once, so the first match is the only one. A null
  // answer is for the caller to handle.
  for (const Row& r : rows) {
    if (r.slot == slot) return &r;
  }
  return nullptr;
}

int32_t KindSound(const std::array<int32_t, 11>& table, uint8_t kind) {
  // A kind above 10 is treated like a kind whose entry is 0: no sound.
  return kind < table.size() ? table[kind] : 0;
}

// --- Placement, movement and leaving --------------------------------------------------------

int32_t Command2(Guest g, const SlotCommandCall& c) {
  // This is where each Arrive ends up. After Arrive(centre) the fighter turns toward the scroll
  // centre, and the command then finishes with code 1.
  return TurnToParameterWhenIdle(g, c, kDone);
}

int32_t Command3(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // The code is set before the search, so a slot without a row finishes as well, in place and
  // without a log entry.
  m.A() = kDone;
  const uint8_t bit = BitOf(m.type);
  for (const StartPlaceRow& r : kStartPlaces) {
    if ((r.types & bit) == 0 || r.slot != c.slot) continue;
    // Type 21's slot 7 restarts its action before x and z are written, while type 29's slot 7
    // restarts after them.
    if (r.extra == PlaceExtra::kRestartFirstFaceRight) m.Restart(1);
    m.X() = AddW(m.Centre(), r.dx);
    // The type 24 rows change only x, so those fighters keep the depth they had.
    if (r.writeZ) m.Z() = r.z;
    switch (r.extra) {
      case PlaceExtra::kRestartFirstFaceRight:
        m.o.body.facing = 0;
        break;
      case PlaceExtra::kFaceLeft:
        m.o.body.facing = 1;
        break;
      case PlaceExtra::kClearAreaFlags:
        m.o.actor.areaFlags = 0;
        break;
      case PlaceExtra::kThenRestartFaceLeft:
        m.Restart(1);
        m.o.body.facing = 1;
        break;
      case PlaceExtra::kNone:
        break;
    }
    break;
  }
  // For role 3 the slot 6 fighter is put on the same x and z, even when no row matched. Its y is
  // left alone.
  if (c.role == 3) {
    if (const GuestAddr p = m.Other(6)) {
      BodyRecord& b = g.ref<GameObject>(p).body;
      b.position[0] = int32_t(m.X());
      b.position[2] = int32_t(m.Z());
    }
  }
  return kDone;
}

int32_t Command4(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  MoveColumn column;
  switch (m.type) {
    case 18:
    case 24:
      column = kCol18And24;
      break;
    case 21:
      column = kCol21;
      break;
    case 26:
      column = kCol26;
      break;
    case 29:
      column = kCol29;
      break;
    default:
      m.NoPlace(4);
      // With no target to walk to, the fighter counts as arrived, so the script that waits for it
      // can go on.
      return m.Arrive(m.Centre());
  }
  // Slot 14 has no row in the move table. On types 26 and 29 it follows the slot 7 fighter, and on
  // the others it ends through the no-place branch below.
  if (c.slot == kFollowerSlot && (column == kCol26 || column == kCol29)) {
    const GuestAddr p = m.Other(kLeaderSlot);
    if (!p) return m.Stay();
    const BodyRecord& b = g.ref<GameObject>(p).body;
    return m.MoveTo(AddW(b.position[0], kFollowerOffset), b.position[2], m.Centre());
  }
  const MoveTargetRow* row = RowFor(kMoveTargets, c.slot);
  if (!row) {
    m.NoPlace(4);
    return m.Arrive(m.Centre());
  }
  const MoveTarget& t = row->at[column];
  // For slot 7 this gives centre + 64.0 on type 26 and centre - 96.0 on type 21, both at z = 0.
  return m.MoveTo(AddW(m.Centre(), t.dx), t.z, m.Centre());
}

int32_t Command6(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.A() = kDone;
  // The page goes back to the spawn value, which for a fighter placed by command 21 as slot 9 is
  // the one already raised by 16.
  m.o.body.spritePage = int16_t(m.o.body.spawnValue);
  if (c.role == 3) {
    if (const GuestAddr p = m.Other(6)) {
      BodyRecord& b = g.ref<GameObject>(p).body;
      b.spritePage = int16_t(b.spawnValue);
    }
  }
  return kDone;
}

int32_t Command7(Guest g, const SlotCommandCall& c) {
  return FinishCommand(g, c, kDone);
}

int32_t Command12(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const GuestAddr p = m.Other(7);
  if (!p) return m.Stay();
  const BodyRecord& b = g.ref<GameObject>(p).body;
  // The place is 128.0 beyond the slot 7 fighter, twice the distance command 4 gives its follower.
  return m.MoveTo(AddW(b.position[0], Fixed16(128)), b.position[2], m.Centre());
}

int32_t Command17(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const int32_t r = m.TravelTo(AddW(m.RightEdge(), Fixed16(256)), m.Z());
  // The fighter is taken off eight counts before the trip ends: 40 frames give B = 32, and command
  // 69 then removes it on its 32nd call.
  m.B() = SubW(r, 8);
  m.A() = kLeaving;
  m.Sound(543);
  m.Sound(445);
  return kLeaving;
}

int32_t Command18(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const ExitPlaceRow* row = RowFor(kExitPlaces, c.slot);
  if (!row) {
    m.NoPlace(18);
    return m.Finish();
  }
  if (row->extra == ExitExtra::kRestartFaceLeft) {
    // 69 is an action number here and has nothing to do with command code 69.
    m.Restart(69);
    m.o.body.facing = 1;
  }
  m.X() = AddW(m.RightEdge(), row->dx);
  if (row->extra == ExitExtra::kReaction) {
    m.o.actor.reactionCode = 14;
    m.o.actor.hitStrength = 24;
    m.o.actor.gaugeA = int16_t(0xFFFF);
  }
  m.Z() = 0;
  return m.Finish();
}

int32_t Command19(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // The action number marks that the set-up is done, so the later calls only test the position.
  if (m.Action() != 23) {
    m.RestartCleared(23);
    m.o.actor.command = 1;
    m.o.body.facing = 0;
    m.Vx() = Fixed16(3);
    m.Sound(1017);
  }
  // The fighter is marked finished, but the code becomes 1 where the other users of LeavePast end
  // with 70.
  return m.LeavePast(AddW(m.RightEdge(), Fixed16(64)), kDone);
}

int32_t Command21(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.A() = kDone;
  const StandPlaceRow* row = RowFor(kStandPlaces, c.slot);
  // A slot without a row ends quietly here, with nothing moved or logged.
  if (!row) return kDone;
  if (row->extra == StandExtra::kRestartAndRaise) {
    m.Restart(1);
    // Raising the spawn value and not only the page makes the change last, because command 6
    // restores the page from it. Each run of this command adds another 16.
    m.o.body.spawnValue = int16_t(m.o.body.spawnValue + 16);
    m.o.body.spritePage = int16_t(m.o.body.spawnValue);
  }
  m.X() = row->x;
  m.Z() = row->z;
  if (row->extra == StandExtra::kDisplay) CreateAttachedDisplayKind2(g, m.f);
  return kDone;
}

int32_t Command22(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B = 0 means the fighter is still busy. Once it has been idle B becomes 1, so the walk's own
  // action cannot fail the idle test on later calls.
  if (m.B() == 0) {
    if (m.Action() != kIdle) return m.Stay();
    m.B() = 1;
  }
  const SlotTarget* row = RowFor(kGatherTargets, c.slot);
  if (!row) {
    m.NoPlace(22);
    return m.Arrive(m.Centre());
  }
  return m.MoveTo(AddW(m.Centre(), row->dx), row->z, m.Centre());
}

int32_t Command23(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.Action() != 68) {
    m.RestartCleared(68);
    m.Vx() = Fixed16(1);
    m.o.actor.command = 0;
  }
  // The limit is measured from the scroll centre, not from the edge of the view.
  return m.LeavePast(AddW(m.Centre(), Fixed16(256)));
}

int32_t Command25(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Input() = 0x08;
  if (m.Action() != 22) {
    m.RestartCleared(22);
    m.Vx() = Fixed16(1);
  }
  if (m.X() < AddW(m.Centre(), Fixed16(352))) return m.Stay();
  // The fighter is stopped and stays on the stage; it is not marked finished as the leaving
  // commands do.
  m.ClearMotion();
  return m.Finish();
}

int32_t Command26(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B gets the left edge instead of the centre, so command 2 turns the fighter that way after it
  // arrives.
  return m.MoveTo(m.Centre(), Fixed16(96), m.LeftEdge());
}

int32_t Command27(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Z() = 0;
  m.o.body.facing = 1;
  m.X() = AddW(m.Centre(), Fixed16(112));
  return m.Finish();
}

int32_t Command28(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B is a delay in calls. After it z tells the stages apart: at any other depth an idle fighter
  // is sent to z = 192.0, and at that depth it starts its exit.
  if (m.B() > 0) {
    m.B() = SubW(m.B(), 1);
    return m.Stay();
  }
  // The comparison is exact, so the exit starts only if the trip ends on 192.0 to the last bit.
  if (m.Z() == Fixed16(192)) {
    if (m.Action() != 23) {
      if (m.Action() != kIdle) return m.Stay();
      m.RestartCleared(23);
      m.o.body.facing = 1;
      m.Vx() = Fixed16(4);
      m.Sound(742);
    }
    // This exit is on the left, so it needs its own test; LeavePast handles only limits on the
    // right.
    if (m.X() > SubW(m.LeftEdge(), Fixed16(128))) return m.Stay();
    return m.Leave();
  }
  if (m.Action() == kIdle) {
    m.TravelTo(SubW(m.X(), Fixed16(128)), Fixed16(192));
    m.Sound(740);
    m.Sound(990);
  }
  return m.Stay();
}

int32_t Command29(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // The fighter is held here until B is non-zero. Command 30 sets slot 14's parameter to 1 when
  // its attack connects, which releases a fighter waiting in that slot.
  if (m.B() == 0) {
    m.o.actor.command = 0;
    m.o.body.drawLayer = 16;
    return m.Stay();
  }
  const GuestAddr p = m.Other(7);
  if (!p) return m.Stay();
  if (m.Action() == 67) {
    if (m.Call(kSlotPhase) == 1) m.Call(kSlotFall, 1);
  } else {
    m.Restart(67);
  }
  const BodyRecord& b = g.ref<GameObject>(p).body;
  // The fighter is put back beside the slot 7 fighter, 16.0 to its right and at the same height,
  // on each call for as long as that slot's command runs.
  m.X() = AddW(b.position[0], Fixed16(16));
  m.Y() = int32_t(b.position[1]);
  if (SlotCommandOf(g, c.stage, 7) != kDone) return m.Stay();
  m.Restart(kIdle);
  m.o.actor.command = 1;
  // Command 4 follows, and for slot 14 on types 26 and 29 it walks to the same slot 7 fighter.
  return m.Finish(4);
}

int32_t Command30(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const GuestAddr p = m.Other(14);
  if (!p) return m.Stay();
  if (m.Action() != 23) {
    // The action is begun and the motion cleared before the start call, and the speed is written
    // last so that the clearing cannot remove it.
    BeginAction(g, m.f);
    m.ClearMotion();
    m.o.actor.command = 0;
    rex::CallVirtual<void>(g, m.f, kSlotStart, 23);
    m.Vx() = Fixed16(4);
  }
  // The run ends once the slot 14 fighter is no more than 16.0 ahead. At x = 100.0 with the other
  // at 120.0 it goes on, and at 104.0 it stops.
  if (AddW(m.X(), Fixed16(16)) < g.ref<GameObject>(p).body.position[0]) return m.Stay();
  m.AttackBurst();
  m.TravelTo(AddW(m.X(), m.type == 26 ? Fixed16(128) : Fixed16(192)), m.Z(), 48);
  // This releases the slot 14 fighter from its wait in command 29.
  SlotParameterOf(g, c.stage, 14) = 1;
  return m.Arrive(m.Centre());
}

int32_t Command31(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B is the length of the slow retreat: a B of 60 gives 60 calls at -0.5, and the next call
  // switches to the run off to the right. A B of 0 starts with the run.
  if (m.B() > 0) {
    if (m.Action() != 69) {
      m.RestartCleared(69);
      m.Vx() = Fixed16(-0.5);
      m.Sound(541);
    }
    m.B() = SubW(m.B(), 1);
    return m.Stay();
  }
  if (m.Action() != 23) {
    m.RestartCleared(23);
    m.Vx() = Fixed16(2);
    m.o.body.facing = 0;
  }
  return m.LeavePast(AddW(m.RightEdge(), Fixed16(96)));
}

int32_t Command32(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.X() < m.Ground()) return m.Stay();
  m.WalkToX(m.B());
  m.Restart(1);
  return m.Finish();
}

int32_t Command34(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Input() = 0x10;
  // The input is repeated until the fighter has left its idle action, which shows that it was
  // taken up.
  if (m.Action() == kIdle) return m.Stay();
  return m.Finish();
}

int32_t Command36(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B counts up here. The first call starts action 88 and sets 1, and the wait ends on the call
  // that finds 127, the 128th. A B that is already non-zero skips action 88 and shortens the wait.
  if (m.B() == 0) {
    m.RestartCleared(88);
    m.o.actor.command = 2;
    m.B() = 1;
    return m.Stay();
  }
  const int32_t old = m.B();
  m.B() = AddW(old, 1);
  if (old < 127) return m.Stay();
  m.Restart(23);
  m.Vx() = Fixed16(4);
  if (m.group == Group::kStandard) m.o.body.facing = 0;
  if (m.group == Group::kMirrored) m.o.body.facing = 1;
  return m.Finish();
}

int32_t Command39(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const GuestAddr p = m.Other(0);
  if (!p) return m.Stay();
  m.WalkToX(g.ref<GameObject>(p).body.position[0]);
  // No path finishes this command, so the fighter keeps turning to slot 0 until its command word
  // is changed from outside.
  return m.Stay();
}

int32_t Command40(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const GuestAddr p = m.Other(8);
  if (!p) return m.Stay();
  IntermediateStage& s = IntermediateStageView(g, c.stage);
  // The flag belongs to the stage and not to the fighter, so the sound plays once until something
  // clears the flag.
  if (m.Action() == 51 && s.commandOnce == 0) {
    m.Sound(908);
    s.commandOnce = 1;
  }
  const BodyRecord& b = g.ref<GameObject>(p).body;
  if (m.B() == 0) {
    if (m.group == Group::kOther) {
      m.NoPlace(40);
      // Without a side to stand on, the walk is skipped and the pose follows as soon as the
      // fighter is idle.
      m.B() = 1;
      return m.Stay();
    }
    // The fighter stops 80.0 to the left of the slot 8 fighter on the standard stages and 80.0 to
    // its right on the mirrored one.
    const int32_t dx = m.group == Group::kStandard ? -Fixed16(80) : Fixed16(80);
    if (rex::CallVirtual<int32_t>(g, m.f, kSlotMoveTo, AddW(b.position[0], dx),
                                  int32_t(b.position[2])) == 0) {
      m.B() = 1;
    }
    return m.Stay();
  }
  if (m.Action() != kIdle) return m.Stay();
  m.WalkToX(b.position[0]);
  m.Restart(kIdle);
  m.Call(kSlotPose, 102);
  // Commands that wait for a non-zero parameter, such as 41 and 59, go on in slot 8 after this.
  SlotParameterOf(g, c.stage, 8) = 1;
  return m.Finish();
}

int32_t Command45(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.RestartCleared(0);
  m.o.actor.command = 0;
  // The ground is raised together with y, so the fighter stands at -64.0 instead of hanging above
  // its ground.
  m.SetGround(Fixed16(-64));
  m.Y() = Fixed16(-64);
  m.X() = m.Centre();
  return m.Finish();
}

int32_t Command53(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Restart(9);
  // B picks the side: 0 is left of the centre facing right, and any other value is right of it
  // facing left.
  if (m.B() == 0) {
    m.o.body.facing = 0;
    m.X() = SubW(m.Centre(), Fixed16(48));
  } else {
    m.o.body.facing = 1;
    m.X() = AddW(m.Centre(), Fixed16(48));
  }
  m.Y() = SubW(m.Ground(), Fixed16(96));
  return m.Finish();
}

int32_t Command62(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.B() > 0) {
    m.B() = SubW(m.B(), 1);
    return m.Stay();
  }
  m.o.small.boxLists = 0xFF;
  // The two words share bit 0x02 and differ in 0x08 against 0x04, the pair that command 38 also
  // swaps by side.
  if (m.group == Group::kStandard) m.Input() = 0x0A;
  if (m.group == Group::kMirrored) m.Input() = 0x06;
  m.Input2() = 0x200;
  if (m.Action() == kIdle) return m.Stay();
  // Slot 0 is looked up only after the fighter has left idle. While that slot is empty the input
  // goes on being written.
  const GuestAddr p = m.Other(0);
  if (!p) return m.Stay();
  return m.Arrive(g.ref<GameObject>(p).body.position[0]);
}

int32_t Command63(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B is the step: 0 before the set-up, 1 after it, and 2 once the sound has played.
  if (m.B() == 0) {
    m.o.small.boxLists = 0xFF;
    m.B() = 1;
  } else if (m.o.actor.hitStrength != 0) {
    m.Ax() = 0;
    // The strength grows by one a call while it is non-zero. It is a byte, so 255 becomes 0 and
    // this branch then stops.
    m.o.actor.hitStrength = uint8_t(m.o.actor.hitStrength + 1);
    if (m.B() <= 1) {
      m.Sound(552);
      m.B() = 2;
    }
  }
  m.Input() = 0x1000;
  if (m.group == Group::kStandard) {
    // The fighter leaves on the side behind it: facing left past the right edge, or on the
    // mirrored stage facing right past the left edge.
    m.o.body.facing = 1;
    if (m.X() >= AddW(m.RightEdge(), Fixed16(48))) {
      return m.Leave();
    }
  } else if (m.group == Group::kMirrored) {
    m.o.body.facing = 0;
    if (m.X() <= SubW(m.LeftEdge(), Fixed16(48))) {
      return m.Leave();
    }
  }
  return m.Stay();
}

int32_t Command65(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const GuestAddr p = m.Other(0);
  if (!p) return m.Stay();
  const SlotTarget* row = RowFor(kEscortTargets, c.slot);
  if (!row || m.group == Group::kOther) {
    m.NoPlace(65);
    return m.Arrive(m.Centre());
  }
  // Slot 3 ends 112.0 to the right of slot 0 on a standard stage and 112.0 to its left on the
  // mirrored one.
  const int32_t dx = m.group == Group::kStandard ? row->dx : -row->dx;
  return m.MoveTo(AddW(g.ref<GameObject>(p).body.position[0], dx), row->z, m.Centre());
}

int32_t Command66(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.A() = kDone;
  // Only slots with bit 0x80 in their entry walk off. The others finish with code 1 and stay.
  // Command 35 tests the same bit the other way round.
  if ((uint8_t(GameStateView(g).slotEntries[c.slot]) & 0x80) == 0) return kDone;
  if (m.group == Group::kStandard) m.B() = m.TravelTo(SubW(m.LeftEdge(), Fixed16(256)), m.Z());
  if (m.group == Group::kMirrored) m.B() = m.TravelTo(AddW(m.RightEdge(), Fixed16(256)), m.Z());
  rex::CallVirtual<void>(g, m.f, kSlotStart, 29);
  // The flip comes last, so it acts on the facing and speed that the trip and the start of action
  // 29 have left behind.
  m.o.body.facing = uint8_t(m.o.body.facing ^ 1);
  m.Vx() = SubW(0, m.Vx());
  // As in command 17, the removal comes eight counts before the end of the trip.
  m.B() = SubW(m.B(), 8);
  return m.Finish(kLeaving);
}

int32_t Command67(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Restart(114);
  m.o.actor.command = 17;
  // The code becomes 70 without the finished byte being set, so this command by itself does not
  // have the fighter removed.
  return m.Finish(kGone);
}

int32_t Command69(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B comes from the command that chained here. The 4 that command 13 leaves takes the fighter off
  // on the fourth call.
  if (!m.Countdown()) return m.Stay();
  return m.Leave();
}

// --- Actions, effects and messages ----------------------------------------------------------

int32_t Command5(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const int32_t b = m.B();
  // The effect thins out as the timer runs down: 3 a call down to 96, then 2 down to 64, 1 down to
  // 32 and 0 below. The cap matters from 128 on, where the division would give 4 or more.
  m.Spread(1, b < 128 ? DivS32(b, 32) : 3);
  if (!m.Countdown()) return m.Stay();
  return m.Finish();
}

int32_t Command8(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // Only types 26 and 29 read B as a delay; on the others the burst comes on the first call.
  if ((m.type == 26 || m.type == 29) && m.B() > 0) {
    m.B() = SubW(m.B(), 1);
    return m.Stay();
  }
  m.AttackBurst();
  m.Sound(m.type == 29 ? 542 : 493);
  m.Call(kSlotPose, 4);
  m.A() = kDone;
  if (const int32_t id = KindSound(kKindSoundsA, m.o.body.kind)) m.Sound(id);
  return kDone;
}

int32_t Command9(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // Command 38 chains here only while action 97 is running, so on that path neither the restart
  // nor the kind's sound happens again.
  if (m.Action() != 97) {
    m.Restart(97);
    if (const int32_t id = KindSound(kKindSoundsB, m.o.body.kind)) m.Sound(id);
  }
  if (m.Call(kSlotPhase) >= 2) m.Call(kSlotFall, 2);
  m.Spread(1, 3);
  // This command does not finish by itself; the effect goes on until the slot gets another code.
  return m.Stay();
}

int32_t Command10(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.type == 26) {
    m.Restart(3);
    m.o.actor.command = 2;
    return m.Finish();
  }
  m.A() = kDone;
  // Away from type 26 the change is made only from action 1. In any other action the command ends
  // with the fighter as it was.
  if (m.Action() == 1) {
    m.Restart(3);
    m.o.actor.command = 2;
  }
  return kDone;
}

int32_t Command11(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Restart(kIdle);
  return m.Finish();
}

int32_t Command13(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const AppearRow* row = RowFor(kAppearRows, c.slot);
  if (!row) {
    m.NoPlace(13);
    m.B() = 32;
    return m.Finish(14);
  }
  const GuestAddr p = m.Other(row->reference);
  if (!p) {
    // With an empty reference slot this command does not wait: the fighter is taken off by command
    // 69 after four calls.
    m.B() = 4;
    m.A() = kLeaving;
    if (c.slot == kAppearMarkedSlot) {
      m.o.small.boxLists = 0xFF;
      m.o.actor.gaugeA = 0;
    }
    return kLeaving;
  }
  const BodyRecord& ref = g.ref<GameObject>(p).body;
  const int32_t tx = AddW(ref.position[0], row->dx);
  const int32_t tz = ref.position[2];
  m.o.body.facing = row->facing;
  if (c.slot == kAppearMarkedSlot) {
    m.o.small.boxLists = 0xFF;
    m.o.actor.gaugeA = 0;
  }
  if (m.Action() != 31) {
    m.Restart(31);
    m.o.actor.command = 2;
  }
  // The fighter stays at its old place until action 31 reaches phase 2, and only then jumps to the
  // target. The target is read anew on each call, so it matches where the reference fighter is at
  // that moment.
  if (m.Call(kSlotPhase) < 2) return m.Stay();
  m.X() = tx;
  m.Z() = tz;
  const int32_t extent = int32_t(m.o.body.scale);
  for (uint32_t k = 0; k < kAppearSpawns; ++k) {
    // Each of the six effects starts up to half a width right of the target and up to a full
    // height above the fighter's y, at one and a half times its scale: 256 gives 384.
    const int32_t x = AddW(tx, RandomBelow(g, DivS32(m.Width(), 2)));
    const int32_t y = SubW(m.Y(), RandomBelow(g, m.Height()));
    SpawnEffectB01WithVelocity(g, x, y, tz, 0, Fixed16(-1), 0, AddW(extent, DivS32(extent, 2)),
                               m.LayerAbove());
  }
  for (int32_t id : row->sounds) {
    if (id) m.Sound(id);
  }
  // Command 14 counts this down, so the closing action follows on its 32nd call.
  m.B() = 32;
  return m.Finish(14);
}

int32_t Command14(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (!m.Countdown()) return m.Stay();
  m.Restart(160);
  m.o.actor.command = 1;
  m.A() = kDone;
  if (const AppearRow* row = RowFor(kAppearRows, c.slot); row && row->finishSound) {
    m.Sound(row->finishSound);
  }
  return kDone;
}

int32_t Command15(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Spread(1, 3);
  // The effect is spawned before the countdown, so the last call still shows it.
  if (!m.Countdown()) return m.Stay();
  m.Restart(kIdle);
  m.o.small.boxLists = 0xFF;
  m.o.actor.byte233 = 7;
  m.o.actor.reaction = 1;
  m.Input2() = 0x200;
  return m.Finish();
}

int32_t Command16(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.B() > 0) {
    m.B() = SubW(m.B(), 1);
    // Only the call that brings B to 0 starts the throw. Started with B = 0, the command leaves
    // the fighter as it is and just waits for action 107.
    if (m.B() > 0) return m.Stay();
    BeginAction(g, m.f);
    // This has to come before the speeds are written below, or it would clear them.
    m.ClearMotion();
    m.o.body.actionTimer = 0;
    m.o.actor.pushVelocityX = 0;
    rex::CallVirtual<void>(g, m.f, kSlotStart, 99);
    m.o.actor.command = 9;
    m.Vx() = Fixed16(-1);
    m.Vy() = Fixed16(-4);
    // Added once a call, 0.375 uses up the upward speed of 4.0 in about 11 calls, after which the
    // fighter comes down.
    m.Ay() = Fixed16(0.375);
  }
  // The change from action 99 to 107 is made by the fighter and not here, so this is the sign that
  // the throw is over.
  if (m.Action() != 107) return m.Stay();
  m.Restart(69);
  m.o.actor.command = 1;
  return m.Finish();
}

int32_t Command20(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.AttackBurst();
  m.TravelTo(AddW(m.Centre(), Fixed16(144)), m.Z());
  m.B() = m.Centre();
  // The command ends while the trip is still going on. That works because command 2 waits until
  // the fighter is idle before it turns it.
  m.A() = kArrived;
  m.Sound(1016);
  return kArrived;
}

int32_t Command24(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (!m.Countdown()) return m.Stay();
  m.WalkToX(m.B());
  return m.Finish();
}

int32_t Command33(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Restart(160);
  m.o.actor.command = 2;
  return m.Finish();
}

int32_t Command35(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.A() = kDone;
  const GuestAddr window = AddrOf(c.stage, &Stage::messageWindow);
  // If the window is still busy the command ends without queuing anything, so the messages cannot
  // pile up behind others.
  if (uint8_t(MessageWindow::IsIdle(g, window)) == 0) return kDone;
  if ((uint8_t(GameStateView(g).slotEntries[c.slot]) & 0x80) != 0) return kDone;
  for (uint32_t id : kBriefingOpening) MessageWindow::PushMessage(g, window, id);
  // Role 3 gets messages 1, 2, 3, 5 and 8, while roles 0 and 1 get 1, 2, 3 and 8. Testing the
  // lower bound first keeps the unsigned subtraction from wrapping.
  if (c.role >= kBriefingFirstIndex && c.role - kBriefingFirstIndex < kBriefingByIndex.size()) {
    MessageWindow::PushMessage(g, window, kBriefingByIndex[c.role - kBriefingFirstIndex]);
  }
  MessageWindow::PushMessage(g, window, kBriefingClosing);
  return kDone;
}

int32_t Command37(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  const int32_t r = m.Action();
  // One counter serves two waits: first the delay the script put in B, then the 128 calls of
  // action 88. The action that is running when it expires tells which wait has ended.
  if (!m.Countdown()) return m.Stay();
  if (r == 88) {
    m.Restart(kIdle);
    return m.Finish();
  }
  m.Restart(88);
  m.B() = 128;
  m.Sound(539);
  return m.Stay();
}

int32_t Command38(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B counts up from a negative start: below 0 the input is held, at 0 the reaction is set and the
  // sound plays once, and above 0 the effect grows.
  if (m.B() < 0) {
    if (m.group == Group::kStandard) m.Input() = 0x08;
    if (m.group == Group::kMirrored) m.Input() = 0x04;
    m.Input2() = 0x200;
  }
  if (m.B() == 0) {
    m.o.actor.reactionCode = 14;
    m.o.actor.hitStrength = 30;
    m.Sound(386);
  }
  if (m.Action() == kIdle) m.Restart(97);
  if (m.Action() == 97 || m.B() < 0) {
    if (m.Call(kSlotPhase) == 2) m.Call(kSlotFall, 2);
  }
  // The count is 0 while B is between -63 and 63, then 1 from 64 and 2 from 128.
  m.Spread(1, DivS32(m.B(), 64));
  const int32_t old = m.B();
  m.B() = AddW(old, 1);
  if (old < 191) return m.Stay();
  // B is pinned at 192, so if action 97 is not running yet the command stays and tests for it
  // again on the next call.
  m.B() = 192;
  if (m.Action() == 97) return m.Finish(9);
  return m.Stay();
}

int32_t Command41(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Spread(0, 2);
  // The fighter only shows the effect until another command, such as 40 or 57 for slot 8, makes
  // its parameter non-zero.
  if (m.B() == 0) return m.Stay();
  SpawnEffectB28At(g, m.X(), SubW(m.Y(), DivS32(m.Height(), 2)), m.Z(), 512, m.LayerAbove(), 0);
  m.B() = 16;
  return m.Finish(42);
}

int32_t Command42(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Spread(0, 2);
  m.B() = SubW(m.B(), 1);
  // The test is for exactly 0, so B has to be above 0 on entry. Command 41 supplies 16, which ends
  // the wait on the 16th call.
  if (m.B() != 0) return m.Stay();
  m.Restart(0);
  m.Sound(527);
  m.Sound(1064);
  return m.Finish();
}

int32_t Command43(Guest g, const SlotCommandCall& c) {
  // This only passes the slot on to command 44, which begins on the next call.
  return FinishCommand(g, c, 44);
}

int32_t Command44(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.Action() != 27) {
    m.RestartCleared(27);
    m.Call(kSlotFall, 1);
    m.o.actor.command = 0;
    // Speed and acceleration are an eighth of the kind's words with the sign turned, which makes a
    // slow rise. They are written after the cleared restart so that they survive it.
    m.Vy() = SubW(0, DivS32(m.RateJump(), 8));
    m.SetGround(Fixed16(-32));
    m.Ay() = SubW(0, DivS32(m.RateGravity(), 8));
  }
  // The rise lasts until the fighter is half its height above the ground that was just set to
  // -32.0.
  if (m.Y() > SubW(m.Ground(), DivS32(m.Height(), 2))) return m.Stay();
  m.o.actor.command = 5;
  m.Vy() = DivS32(m.Vy(), 2);
  // The sign turns and the size halves: an acceleration of -g/8 becomes +g/16, which gently brakes
  // the rise.
  m.Ay() = SubW(0, DivS32(m.Ay(), 2));
  return m.Finish();
}

int32_t Command46(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  // B carries the number of the action to start.
  m.Restart(m.B());
  return m.Finish();
}

int32_t Command47(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Restart(m.B());
  m.Call(kSlotStepHook);
  // Codes 47, 48 and 45 form a chain: start the action in B, wait until it is ready, then stand at
  // the centre on raised ground.
  return m.Finish(48);
}

int32_t Command48(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (uint8_t(m.Call(kSlotReady)) == 0) return m.Stay();
  m.Restart(0);
  return m.Finish(45);
}

int32_t Command49(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  m.Restart(3);
  m.X() = AddW(m.Centre(), Fixed16(12));
  // The fighter starts 192.0 above its ground and sinks at 0.5, and command 50 takes over the
  // braking.
  m.Y() = SubW(m.Ground(), Fixed16(192));
  m.Vy() = Fixed16(0.5);
  return m.Finish(50);
}

int32_t Command50(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.Y() < SubW(m.Ground(), Fixed16(112))) return m.Stay();
  // Braking begins 112.0 above the ground. From 0.5 it takes 128 calls of 1/256 each to bring the
  // speed to 0, where the motion is cleared.
  m.Vy() = SubW(m.Vy(), Fixed16(1.0 / 256));
  if (m.Vy() > 0) return m.Stay();
  m.ClearMotion();
  return m.Finish();
}

// Commands 51 and 54: the action, then the scale word +64 grown by 4 a call up to 256.
template <int32_t Action>
int32_t GrowIn(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  be<int32_t>& scale = m.o.body.scaleFactorX;
  // The scale is reset only when the action changes, so the growth runs on undisturbed over the
  // later calls.
  if (m.Action() != Action) {
    m.Restart(Action);
    scale = 0;
  }
  const int32_t old = scale;
  scale = AddW(old, 4);
  // The test uses the value before the step: the call that finds 252 writes 256 and finishes,
  // which is the 64th after a start from 0.
  if (old < 252) return m.Stay();
  return m.Finish();
}

int32_t Command52(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (!m.Countdown()) return m.Stay();
  m.Restart(7);
  return m.Finish();
}

int32_t Command55(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.Action() != 12) {
    m.Restart(12);
    m.Call(kSlotStepHook);
  }
  // The fighter stays in action 12 until it reports ready, and only then is it placed 48.0 above
  // its ground.
  if (uint8_t(m.Call(kSlotReady)) == 0) return m.Stay();
  m.Restart(3);
  m.Y() = SubW(m.Ground(), Fixed16(48));
  return m.Finish();
}

int32_t Command56(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  be<int32_t>& scale = m.o.body.scaleFactorY;
  if (m.Action() != 13) {
    m.Restart(13);
    scale = 0;
  }
  // B is left alone while the height grows. From 0 that takes 64 calls, and the countdown begins
  // with the next one.
  if (scale < 256) {
    scale = AddW(scale, 4);
    return m.Stay();
  }
  if (!m.Countdown()) return m.Stay();
  // Slots 10 to 12 are all given command 45 in the same call, so they take their places together,
  // whatever they were doing.
  for (uint32_t slot : {10u, 11u, 12u}) SlotCommandOf(g, c.stage, slot) = 45;
  m.B() = 192;
  return m.Finish(57);
}

int32_t Command57(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (!m.Countdown()) return m.Stay();
  // After the 192 calls set by command 56 this releases slot 8 from a command that waits for its
  // parameter, such as 41 or 59.
  SlotParameterOf(g, c.stage, 8) = 1;
  return m.Finish();
}

int32_t Command59(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.B() == 0) return m.Stay();
  be<int32_t>& scale = m.o.body.scaleFactorX;
  // Being out of idle is what triggers the set-up, so a fighter that is already idle on entry
  // keeps its place, ground and scale.
  if (m.Action() != kIdle) {
    m.RestartCleared(kIdle);
    m.o.actor.command = 0;
    m.SetGround(Fixed16(-64));
    m.Y() = Fixed16(-64);
    scale = 0;
    m.X() = m.Centre();
  }
  scale = AddW(scale, 4);
  // Only multiples of 16 pass, which is one call in four. From 0 to 256 that makes 16 effects, and
  // 256 is itself such a multiple, so the finish below is reached.
  if ((scale & 0xC) != 0) return m.Stay();
  const int32_t x = AddW(m.X(), RandomBelow(g, DivS32(m.Width(), 2)));
  // The effects start between half the fighter's height and its feet, and drift upward from there.
  const int32_t y = AddW(SubW(m.Y(), DivS32(m.Height(), 2)), RandomBelow(g, DivS32(m.Height(), 2)));
  SpawnEffectB17WithMotion(g, x, y, m.Z(), 0, 0, 0, 0, Fixed16(-0.125), 0, int32_t(m.o.body.scale),
                           m.LayerAbove(), m.o.body.facing, 1);
  if (scale >= 256) return m.Finish();
  return m.Stay();
}

int32_t Command60(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.Action() == 88) {
    // The first call sets 128 and already counts once, so this moment comes on the 33rd call.
    if (m.B() == 96) {
      const GuestAddr p = m.Other(8);
      // Returning before the countdown keeps B at 96, so the step is tried again on each call
      // until slot 8 is filled.
      if (!p) return m.Stay();
      // The parameter is the action that command 47 will start in slot 9, so it is stored along
      // with the command.
      SlotParameterOf(g, c.stage, 9) = 14;
      SlotCommandOf(g, c.stage, 9) = 47;
      m.BurstEffect(p, kCommand60Effect);
      RequestGlobalEffectDefault(g, 90);
    }
  } else {
    m.Restart(88);
    m.B() = 128;
  }
  if (!m.Countdown()) return m.Stay();
  m.Restart(kIdle);
  return m.Finish();
}

int32_t Command61(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.Action() != 27) {
    m.RestartCleared(27);
    m.o.actor.command = 0;
    m.o.body.drawLayer = 0;
    m.Vy() = SubW(0, DivS32(m.RateJump(), 8));
    m.Ay() = SubW(0, DivS32(m.RateGravity(), 8));
  }
  if (m.Y() > SubW(m.Ground(), DivS32(m.Height(), 2))) return m.Stay();
  // The ground goes back to 0 only after the height test, which still needs the old value. Unlike
  // command 44, the speed itself is not halved here.
  m.SetGround(0);
  m.o.actor.command = 5;
  m.Ay() = SubW(0, DivS32(m.Ay(), 2));
  return m.Finish();
}

int32_t Command64(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (m.Action() != 88) {
    m.Restart(88);
    m.B() = 128;
  }
  // The count thins out with B as in command 5, and it stops altogether once action 88 reaches
  // phase 4.
  if (m.Call(kSlotPhase) < 4) m.Spread(1, m.B() < 128 ? DivS32(m.B(), 32) : 3);
  // B passes 89 once, on the 40th call. The effect belongs to this fighter, where command 60 gives
  // its own to the one in slot 8.
  if (m.B() == 89) {
    m.Sound(1004);
    m.BurstEffect(m.f, kCommand64Effect);
  }
  if (!m.Countdown()) return m.Stay();
  m.Restart(kIdle);
  return m.Finish();
}

int32_t Command68(Guest g, const SlotCommandCall& c) {
  Cmd m(g, c);
  if (!m.Countdown()) return m.Stay();
  m.Restart(88);
  m.o.actor.command = 2;
  return m.Finish();
}

// --- The table ------------------------------------------------------------------------------

}  // namespace

// Codes 2 .. 69 in order, 58 answering its word as it stands.
const std::array<SlotCommand, 68> IntermediateStage::kCommands = std::to_array<SlotCommand>({
    Command2,    // 2
    Command3,    // 3
    Command4,    // 4
    Command5,    // 5
    Command6,    // 6
    Command7,    // 7
    Command8,    // 8
    Command9,    // 9
    Command10,   // 10
    Command11,   // 11
    Command12,   // 12
    Command13,   // 13
    Command14,   // 14
    Command15,   // 15
    Command16,   // 16
    Command17,   // 17
    Command18,   // 18
    Command19,   // 19
    Command20,   // 20
    Command21,   // 21
    Command22,   // 22
    Command23,   // 23
    Command24,   // 24
    Command25,   // 25
    Command26,   // 26
    Command27,   // 27
    Command28,   // 28
    Command29,   // 29
    Command30,   // 30
    Command31,   // 31
    Command32,   // 32
    Command33,   // 33
    Command34,   // 34
    Command35,   // 35
    Command36,   // 36
    Command37,   // 37
    Command38,   // 38
    Command39,   // 39
    Command40,   // 40
    Command41,   // 41
    Command42,   // 42
    Command43,   // 43
    Command44,   // 44
    Command45,   // 45
    Command46,   // 46
    Command47,   // 47
    Command48,   // 48
    Command49,   // 49
    Command50,   // 50
    GrowIn<5>,   // 51
    Command52,   // 52
    Command53,   // 53
    GrowIn<11>,  // 54
    Command55,   // 55
    Command56,   // 56
    Command57,   // 57
    NoCommand,   // 58: its word as it stands
    Command59,   // 59
    Command60,   // 60
    Command61,   // 61
    Command62,   // 62
    Command63,   // 63
    Command64,   // 64
    Command65,   // 65
    Command66,   // 66
    Command67,   // 67
    Command68,   // 68
    Command69,   // 69
});

}  // namespace qf
