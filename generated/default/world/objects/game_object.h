// GameObject, the root of every world object (fighters, attack, hit and effect objects): a handle
// target, three sub-records every family initialises after construction, a node on the scene's
// all-objects list and a node on one registry category list, the finished byte with which the
// object asks to be destroyed, and the control link to its controller. Main thread only.
//
// A family constructor runs GameObject::Construct, stores its own virtual table, builds its
// members, runs the three initialisers and registers the object (ObjectRegistry::Register); from
// then on the registry owns it and destroys it through its virtual slot 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/handles/handle.h"
#include "core/lists/list_node.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;

// Position, motion and scale (+8 of the object, 80 bytes). Positions, velocities and
// accelerations are 16.16 fixed point; scales 8.8 (256 is 1.0).
struct BodyRecord {
  be<uint32_t> familyWord;      // +8: the fighter's ground height (16.16; collision's groundY)
  be<int32_t> position[3];      // +12 x, +16 y, +20 z
  be<int32_t> velocity[3];      // +24
  be<int32_t> acceleration[3];  // +36
  be<int16_t> spritePage;    // +48: a fighter's sprite page; both +48 and +50 take the spawn value
  be<int16_t> spawnValue;    // +50
  be<int32_t> scale;         // +52: the z or overall scale; effect objects' extent
  be<int32_t> scaleX;        // +56
  be<int32_t> scaleY;        // +60
  be<int32_t> scaleFactorX;  // +64
  be<int32_t> scaleFactorY;  // +68
  // +72: a fighter's draw-order bias, set at every action start; the hit passes set it to -16
  // (collision's actionId).
  be<int16_t> drawLayer;
  be<int16_t> halves74[2];  // +74, +76
  // +78: a fighter's per-action timer, counted down or up by steps; a stun hit sets it
  // (collision's statusTimer).
  be<int16_t> actionTimer;
  be<int16_t> half80;      // +80
  be<int16_t> frameSpeed;  // +82: the fighter's animation accumulator, 1/32 steps
  uint8_t kind;            // +84: the fighter kind
  uint8_t facing;          // +85: bit 0 facing left (mirrored)
  int8_t shakeOffset;      // +86: alternates while a fighter is frozen
  int8_t drawOffsetB;      // +87
};
static_assert(offsetof(BodyRecord, position) == 4);
static_assert(offsetof(BodyRecord, velocity) == 16);
static_assert(offsetof(BodyRecord, acceleration) == 28);
static_assert(offsetof(BodyRecord, spritePage) == 40);
static_assert(offsetof(BodyRecord, scale) == 44);
static_assert(offsetof(BodyRecord, scaleFactorY) == 60);
static_assert(offsetof(BodyRecord, drawLayer) == 64);
static_assert(offsetof(BodyRecord, kind) == 76);
static_assert(sizeof(BodyRecord) == 80);
// +76 as the phase of the fighters' scale pulse (FighterKind45::PulseScale): 16 bits, 1,024 a
// turn, read unsigned.
inline be<int16_t>& PulsePhase(BodyRecord& b) {
  return b.halves74[1];
}

// A big-endian word that the base lays out with one signedness and a family reads with the
// other: reads and writes go through the base's field, so no second view of the bytes exists.
template <class T, class Word>
class WordAs {
 public:
  explicit WordAs(Word& word) : word_(word) {}
  operator T() const { return get(); }
  T get() const { return T(word_.get()); }
  WordAs& operator=(T v) requires(!std::is_const_v<Word>) {
    word_ = decltype(word_.get())(v);
    return *this;
  }

 private:
  Word& word_;
};

// A family's reading of the body record: a view derived from BodyRecord that adds no field, only
// the family's names for the words it reads its own way (AttackBody, EffectBody).
template <class Family>
struct BodyReading : BodyRecord {
  static Family& Of(BodyRecord& b) { return static_cast<Family&>(b); }
  static const Family& Of(const BodyRecord& b) { return static_cast<const Family&>(b); }

 protected:
  // +8 read as a signed 16.16 y, as every family that gives it a meaning reads it.
  WordAs<int32_t, be<uint32_t>> groundWord() { return WordAs<int32_t, be<uint32_t>>(familyWord); }
  WordAs<int32_t, const be<uint32_t>> groundWord() const {
    return WordAs<int32_t, const be<uint32_t>>(familyWord);
  }
};

// Ten handles to other objects and the common play fields (+88 of the object, 217 bytes; the view
// runs to the small record and takes the three bytes +305 .. +307 that nothing writes). Fields that
// the fighter gives a meaning carry the fighter's name; the other families read them their own way.
struct ActorRecord {
  static constexpr uint32_t kHandles = 10;
  // The first five are emptied by every InitRecord88; the last five only at construction.
  static constexpr uint32_t kResetHandles = 5;
  // The handles' roles in the collision passes. A fighter points its root owner and linked
  // object at itself; the shared gauge's index is chosen here (no table gives it).
  static constexpr uint32_t kAttachedAttack = 0;  // +88: the attack object a hit left behind
  static constexpr uint32_t kComboEffect = 1;     // +96: the combo counter on show
  static constexpr uint32_t kContactPartner = 2;  // +104: the last object met
  static constexpr uint32_t kRootOwner = 3;       // +112: an attack object's fighter
  static constexpr uint32_t kLinkedObject = 4;    // +120: whose contact timers a contact starts
  static constexpr uint32_t kSharedGauge = 9;     // +160: takes the same gauge A damage
  // Stat bytes by index (+226 ..): the speed stat (+230) sets the animation speed.
  static constexpr uint32_t kStatAttack = 0;
  static constexpr uint32_t kStatDefense = 1;
  static constexpr uint32_t kStatAttackAlt = 2;
  static constexpr uint32_t kStatDefenseAlt = 3;
  static constexpr uint32_t kStatSpeed = 4;
  static constexpr uint32_t kStatLuck = 5;

  Handle handles[kHandles];  // +88 .. +160
  be<uint32_t> descriptor;   // +168: the per-kind or descriptor record
  // +172 and +176: the anchored hit objects keep their anchor x and y here (16.16), and +242 says
  // whether it is taken (world/hit_objects).
  be<int32_t> pushVelocityX;  // +172: 16.16, decays toward 0
  be<uint32_t> word176;
  be<int32_t> pushVelocityX2;  // +180: a second push speed, world x 16.16, decays toward 0
  be<uint32_t> word184;
  be<uint32_t> hitMask;         // +188: one bit per fighter slot
  be<int32_t> experience;       // +192: read signed by the level rules, so signed here
  be<int16_t> frameCounter;     // +196: per animation step, 0 .. 1023
  be<int16_t> freezeTimer;      // +198: hit stop while above 0 (collision's pause count)
  be<int16_t> eventCleared;     // +200: where the last pause started (collision's pauseStart)
  be<int16_t> gaugeA;           // +202
  be<int16_t> gaugeAMax;        // +204
  be<int16_t> gaugeB;           // +206
  be<int16_t> gaugeBMax;        // +208
  be<int16_t> gaugeC;           // +210
  be<int16_t> gaugeCMax;        // +212
  be<uint16_t> carriedCounter;  // +214
  be<uint16_t> attributeCodes;  // +216: six 2-bit codes (collision's affinity bits)
  uint8_t slot;                 // +218
  uint8_t slotCopy;             // +219: the hit slot, 0 .. 31: its bit in others' hit masks
  uint8_t secondRange;          // +220: non-zero: the second play-area range also holds the fighter
  uint8_t team;                 // +221: 255 = none (collision's side)
  uint8_t teamB;                // +222: the team byte the controllers compare; 255 = none
  uint8_t command;              // +223
  uint8_t playerIndex;          // +224: 255 = none, which clears +200 every update
  uint8_t level;                // +225
  uint8_t stats[6];             // +226 .. +231
  // +232: a fighter's crouch flag, written by every action start (0 standing, 1 crouching); the
  // end of an action hands over through slot 53 when it is 0 and slot 54 otherwise.
  uint8_t actionStarted;
  uint8_t byte233;         // +233: follow-up request bits
  uint8_t reaction;        // +234: 6 or 24 after a contact
  uint8_t reactionCode;    // +235: pending reaction code (collision's guardReaction)
  uint8_t hitStrength;     // +236: strength of the last hit received
  uint8_t shakeAmplitude;  // +237: of the hit-stop shake (collision's hitWeight)
  uint8_t jumpAllowance;   // +238: air jumps left
  // +239: play-area ranges held in and the last edge touched; bit 1 makes a hit recoil towards
  // +x, bit 0 towards -x (collision's pushDirection).
  uint8_t areaFlags;
  uint8_t areaExempt;     // +240: non-zero: not held inside the play area
  uint8_t byte241;        // +241
  uint8_t byte242;        // +242
  uint8_t neighbourSlot;  // +243: the slot before the fighter's (255 for slot 0), arena spawns
  be<int32_t> juggle;     // +244: hits taken in a row in combo actions (collision's comboHits)
  // +248: per-action bits (0x80, 0x40 let the controllers' random steps act); collision's
  // hitResultFlags: 1 contact, 2 guarded hit dealt, 4 full hit dealt, 0x08 .. 0x80 pushed.
  uint8_t actionFlags;
  uint8_t bytes249[4];  // +249 .. +252
  uint8_t arenaMark;    // +253: 192 on an arena participant (the fighter code's own mark)
  // +254 up action, +256 special, +258 ground follow-up, +260 air follow-up, +262 chain attack:
  // action windows, open while positive, cleared at every action start; a contact or hit opens
  // the ones its box names for 16 (collision's contactTimers).
  be<int16_t> actionWindows[5];
  be<int16_t> repelWindow;  // +264: the repel burst's window (collision's guardTimer)
  // +266: a hold's button release is read while positive; 12 after a grab (collision's grabTimer)
  be<int16_t> releaseWindow;
  be<int16_t> trackedEndTimer;     // +268: 6 when the tracked action ends
  be<uint16_t> gaugeBRefill;       // +270: gauge B refill counter (at most 100)
  be<uint32_t> knockbackVelocity;  // +272: 16.16 horizontal, decays; the repel burst's push
  be<int16_t> statusHits;          // +276: stun hits taken, at most 999 (chosen: no table gives it)
  be<int16_t> juggleCount;         // +278: capped at 999
  be<int32_t> comboDamage;         // +280
  be<int32_t> comboCount;          // +284
  // +288: 128 after InitRecord88; the controllers' random draws are compared against it
  be<int16_t> decisionThreshold;
  uint8_t grabbable;  // +290: 1 after InitRecord88; 0 cannot be grabbed
  uint8_t unused291;
  be<int16_t> trackedAction;  // +292: the action number tracked until it ends; 0 = none
  uint8_t gaugeFloorOn;       // +294
  uint8_t unused295;
  be<int16_t> gaugeFloor;  // +296: gauge A never goes below it while gauge_floor_on is set
  uint8_t unused298[2];
  be<int32_t> score;    // +300: kept within +/-9,999,999
  uint8_t koScorePaid;  // +304: the knock-out has been scored
  uint8_t unused305[3];

  // Builds the ten handles empty. Run only by GameObject::Construct.
  QF_STATIC_ROUTINE(0x82441560, void, Construct, GuestAddr actor);
  // Destroys the ten handles, the last first. Run only by GameObject::Destruct.
  QF_STATIC_ROUTINE(0x824402B0, void, Destruct, GuestAddr actor);
};
static_assert(sizeof(ActorRecord) == 220);

// +308 of the object: two halfwords and nine bytes (13 bytes).
struct SmallRecord {
  be<int16_t> half0;    // +308
  be<int16_t> half2;    // +310
  uint8_t bytes312[8];  // +312 .. +319
  uint8_t boxLists;     // +320: box-list enable bits (0x40 list 1 .. 0x08 list 4)
};
static_assert(offsetof(SmallRecord, bytes312) == 4);
static_assert(sizeof(SmallRecord) == 14);

// 380 bytes. Families' views begin with this one.
struct GameObject {
  static constexpr GuestAddr kVTable = 0x8200E048;
  // Virtual slots the registry calls on every registered object. Families add their own slots.
  static constexpr uint32_t kSlotDeletingDestructor = 0;  // (object, flags); bit 0 frees
  static constexpr uint32_t kSlotSecondStep = 1;          // after the game timers, before collision
  static constexpr uint32_t kSlotUpdate = 2;              // per world step
  static constexpr uint32_t kSlotDraw = 4;                // per drawn frame
  // Slots the collision passes call on every box owner. The table order is hit feedback, current
  // action, hit, pushed; the last two numbers are chosen here (no table gives them).
  static constexpr uint32_t kSlotHitFeedback = 3;    // (object, f1, f2, count)
  static constexpr uint32_t kSlotCurrentAction = 7;  // answers the current action id
  static constexpr uint32_t kSlotOnHit = 10;         // (object): a full hit landed
  static constexpr uint32_t kSlotOnPushed = 11;      // (object, 0): the push pass moved it
  HandleTarget base;                                 // +0 virtual table, +4 handle holder
  BodyRecord body;                                   // +8
  ActorRecord actor;                                 // +88
  SmallRecord small;                                 // +308
  uint8_t unused322[2];
  ListNode allObjectsNode;  // +324: node A, on the scene's all-objects list (plain)
  be<uint32_t> word340;     // 0 at construction; nothing here reads it again
  ListNode categoryNode;    // +344: node B, on one registry category list (ordered)
  be<uint32_t> category;    // +360: the category node B joined
  uint8_t finished;         // +364: destroy at the next reaping pass
  uint8_t freezeExemption;  // +365: 1 at construction; 0 keeps slot 1 coming while frozen
  uint8_t unused366[2];
  be<uint32_t> word368;  // 0 at construction; nothing here reads it again
  Handle controlLink;    // +372: the object's controller, which it does not own

  // The body record of the object at `object`.
  static BodyRecord& Body(Guest g, GuestAddr object) { return g.ref<GameObject>(object).body; }

  // Runs the handle-target base, stores the GameObject table, builds the handles and both nodes
  // unlinked, and puts the object first on the all-objects list when a scene registry exists.
  // Answers the object. The three records are left for the family's initialisers.
  QF_STATIC_ROUTINE(0x82442970, GuestAddr, Construct, GuestAddr object);
  // The end of every family destructor chain: marks and drops the controller, takes the object
  // out of both lists, destroys the handles, and leaves every handle to the object reading null.
  // Answers the object.
  QF_STATIC_ROUTINE(0x82442280, GuestAddr, Destruct, GuestAddr object);

  // The record initialisers take the record's address (object + 8, + 88, + 308); each may run
  // again on a live object to reset it. InitRecord88 empties the first five handles and leaves
  // the other five as they are.
  QF_STATIC_ROUTINE(0x8243F1E0, void, InitRecord8, GuestAddr body);
  QF_STATIC_ROUTINE(0x824413D8, void, InitRecord88, GuestAddr actor);
  QF_STATIC_ROUTINE(0x8243F1A8, void, InitRecord308, GuestAddr small);

  // Marks the controller the link holds (its dropped byte = 1) and drops it, then links
  // `controller` (0: the link stays empty). Linking the controller the link already holds marks
  // it all the same: the next reaping pass destroys it and the link then reads null.
  QF_STATIC_ROUTINE(0x82442528, void, SetControlLink, GuestAddr object, GuestAddr controller);
  // Marks the controller the link holds and drops the link.
  QF_STATIC_ROUTINE(0x82441650, void, ClearControlLink, GuestAddr object);
  // Reached through virtual tables only.
  QF_STATIC_ROUTINE(0x824423A8, void, ClearByte233, GuestAddr object);
};
static_assert(offsetof(GameObject, body) == 8);
static_assert(offsetof(GameObject, actor) == 88);
static_assert(offsetof(GameObject, small) == 308);
static_assert(offsetof(GameObject, allObjectsNode) == 324);
static_assert(offsetof(GameObject, word340) == 340);
static_assert(offsetof(GameObject, categoryNode) == 344);
static_assert(offsetof(GameObject, category) == 360);
static_assert(offsetof(GameObject, finished) == 364);
static_assert(offsetof(GameObject, freezeExemption) == 365);
static_assert(offsetof(GameObject, word368) == 368);
static_assert(offsetof(GameObject, controlLink) == 372);
static_assert(sizeof(GameObject) == 380);

// The root class: its slots are answered at their own addresses.
inline constexpr rex::ClassTable kGameObjectClass{.name = "GameObject",
                                                  .image = GameObject::kVTable};

// Object offsets of the fields of the sub-records, as the families name them.
namespace detail {
inline constexpr size_t kBody = offsetof(GameObject, body);
inline constexpr size_t kActor = offsetof(GameObject, actor);
inline constexpr size_t kSmall = offsetof(GameObject, small);
static_assert(kBody + offsetof(BodyRecord, position) == 12);
static_assert(kBody + offsetof(BodyRecord, velocity) == 24);
static_assert(kBody + offsetof(BodyRecord, acceleration) == 36);
static_assert(kBody + offsetof(BodyRecord, spawnValue) == 50);
static_assert(kBody + offsetof(BodyRecord, scale) == 52);
static_assert(kBody + offsetof(BodyRecord, scaleX) == 56);
static_assert(kBody + offsetof(BodyRecord, scaleY) == 60);
static_assert(kBody + offsetof(BodyRecord, scaleFactorX) == 64);
static_assert(kBody + offsetof(BodyRecord, scaleFactorY) == 68);
static_assert(kBody + offsetof(BodyRecord, drawLayer) == 72);
static_assert(kBody + offsetof(BodyRecord, actionTimer) == 78);
static_assert(kBody + offsetof(BodyRecord, frameSpeed) == 82);
static_assert(kBody + offsetof(BodyRecord, kind) == 84);
static_assert(kBody + offsetof(BodyRecord, facing) == 85);
static_assert(kBody + offsetof(BodyRecord, shakeOffset) == 86);
static_assert(kBody + offsetof(BodyRecord, drawOffsetB) == 87);
static_assert(kActor + offsetof(ActorRecord, descriptor) == 168);
static_assert(kActor + offsetof(ActorRecord, pushVelocityX) == 172);
static_assert(kActor + offsetof(ActorRecord, hitMask) == 188);
static_assert(kActor + offsetof(ActorRecord, experience) == 192);
static_assert(kActor + offsetof(ActorRecord, frameCounter) == 196);
static_assert(kActor + offsetof(ActorRecord, freezeTimer) == 198);
static_assert(kActor + offsetof(ActorRecord, eventCleared) == 200);
static_assert(kActor + offsetof(ActorRecord, gaugeA) == 202);
static_assert(kActor + offsetof(ActorRecord, gaugeB) == 206);
static_assert(kActor + offsetof(ActorRecord, gaugeC) == 210);
static_assert(kActor + offsetof(ActorRecord, carriedCounter) == 214);
static_assert(kActor + offsetof(ActorRecord, attributeCodes) == 216);
static_assert(kActor + offsetof(ActorRecord, slot) == 218);
static_assert(kActor + offsetof(ActorRecord, slotCopy) == 219);
static_assert(kActor + offsetof(ActorRecord, team) == 221);
static_assert(kActor + offsetof(ActorRecord, teamB) == 222);
static_assert(kActor + offsetof(ActorRecord, playerIndex) == 224);
static_assert(kActor + offsetof(ActorRecord, command) == 223);
static_assert(kActor + offsetof(ActorRecord, level) == 225);
static_assert(kActor + offsetof(ActorRecord, stats) == 226);
static_assert(kActor + offsetof(ActorRecord, actionStarted) == 232);
static_assert(kActor + offsetof(ActorRecord, byte233) == 233);
static_assert(kActor + offsetof(ActorRecord, reaction) == 234);
static_assert(kActor + offsetof(ActorRecord, reactionCode) == 235);
static_assert(kActor + offsetof(ActorRecord, jumpAllowance) == 238);
static_assert(kActor + offsetof(ActorRecord, areaExempt) == 240);
static_assert(kActor + offsetof(ActorRecord, byte241) == 241);
static_assert(kActor + offsetof(ActorRecord, byte242) == 242);
static_assert(kActor + offsetof(ActorRecord, juggle) == 244);
static_assert(kActor + offsetof(ActorRecord, actionFlags) == 248);
static_assert(kActor + offsetof(ActorRecord, actionWindows) == 254);
static_assert(kActor + offsetof(ActorRecord, repelWindow) == 264);
static_assert(kActor + offsetof(ActorRecord, trackedEndTimer) == 268);
static_assert(kActor + offsetof(ActorRecord, gaugeBRefill) == 270);
static_assert(kActor + offsetof(ActorRecord, knockbackVelocity) == 272);
static_assert(kActor + offsetof(ActorRecord, statusHits) == 276);
static_assert(kActor + offsetof(ActorRecord, juggleCount) == 278);
static_assert(kActor + offsetof(ActorRecord, comboDamage) == 280);
static_assert(kActor + offsetof(ActorRecord, comboCount) == 284);
static_assert(kActor + offsetof(ActorRecord, decisionThreshold) == 288);
static_assert(kActor + offsetof(ActorRecord, grabbable) == 290);
static_assert(kActor + offsetof(ActorRecord, trackedAction) == 292);
static_assert(kActor + offsetof(ActorRecord, gaugeFloorOn) == 294);
static_assert(kActor + offsetof(ActorRecord, gaugeFloor) == 296);
static_assert(kActor + offsetof(ActorRecord, score) == 300);
static_assert(kActor + offsetof(ActorRecord, koScorePaid) == 304);
static_assert(kSmall + offsetof(SmallRecord, half2) == 310);
static_assert(kSmall + offsetof(SmallRecord, boxLists) == 320);
}  // namespace detail

// Empty operations of the virtual tables: they return at once.
QF_ROUTINE(0x8243F9A8, void, EmptyOperationA);
QF_ROUTINE(0x82442630, void, EmptyOperationB);

}  // namespace qf
