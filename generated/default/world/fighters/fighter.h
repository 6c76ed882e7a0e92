// Fighter, the base class of every character of the world: players, enemies and bosses of all 57
// kinds. It adds to the GameObject its action state, sprite, spawn parameters, input listener,
// input sequence recognisers, tint colours and the timers and counters of its base update. Each
// kind is a class derived from it (Fighter first, its own members from +1884); its constructor
// runs Fighter::Construct and then stores its own virtual table, and its deleting destructor runs
// its own teardown, Fighter::Destruct, then frees the object. Main thread only; no locks.
//
// The fields below +380 are the GameObject's records; the fighter's meanings are their names
// there (kind +84, facing +85, slot +218, team bytes +221/+222, level +225, stats +226 ...).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/handles/handle.h"
#include "core/input/input_listener.h"
#include "core/input/sequence_records.h"
#include "core/maths/vector_setters.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/clamped_counter.h"
#include "core/timing/state_latch.h"
#include "core/timing/timed_callback_slot.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/memory.h"
#include "rex/ppc/routine.h"
#include "world/fighters/transform_record.h"
#include "world/objects/game_object.h"

namespace qf {

using rex::be;
using rex::Guest;
using rex::GuestAddr;
using rex::PPCContext;

// 1,884 bytes in its base form.
struct Fighter {
  // The base class's table, stored while the base part is built or torn down; each kind stores its
  // own afterwards. Game-image data.
  static constexpr GuestAddr kVTable = 0x82011678;
  // Input bits of the input word (+1168): the controller writes them each frame.
  static constexpr uint32_t kInputAct = 0x01;
  static constexpr uint32_t kInputDown = 0x02;
  static constexpr uint32_t kInputLeft = 0x04;       // towards smaller x
  static constexpr uint32_t kInputRight = 0x08;      // towards larger x
  static constexpr uint32_t kInputDepthNear = 0x10;  // towards smaller z
  static constexpr uint32_t kInputDepthFar = 0x20;   // towards larger z
  static constexpr uint32_t kInputButtonA = 0x40;    // the lane button without the rule option
  static constexpr uint32_t kInputButtonB = 0x80;    // the lane button with it
  static constexpr uint8_t kNoTeam = 255;
  static constexpr uint32_t kSequenceRecords = 5;

  GameObject object;    // +0 .. +379
  be<int16_t> half380;  // +380
  uint8_t frameFlags;   // +382: the flag halfword of the frame last reached
  uint8_t unused383;
  Handle handle384;        // +384
  Handle handle392;        // +392
  StateLatch actionState;  // +400
  uint8_t unused410[2];
  TimedCallbackSlot stepCallback;  // +412: invoked once per animation step
  ClampedCounter stepCounter;      // +428: per animation step
  ClampedCounter updateCounterA;   // +440: per update
  ClampedCounter updateCounterB;   // +452: per update
  SpriteObjectA sprite;            // +464 .. +991
  be<uint32_t> animations;         // +992: the kind's FrameBoxTable (image data), 0: none
  TransformRecord spawnParams;     // +996 .. +1143: for the objects the actions spawn (the emit
                                   // block, EffectEmitBlock, of the trail effects)
  InputListener input;             // +1144 .. +1351: its pad word +24 is the input word +1168
  MultiPressRecord sequences[kSequenceRecords];  // +1352, +1420, +1488, +1556, +1624
  ChordRecord chord;                             // +1692
  be<uint32_t> bufferedInput;                    // +1768: the buffered input word
  be<uint32_t> frozenInput;    // +1772: the second input word ORed over frozen updates
  Vec4 vector1776;             // +1776: base colour; the image's 1.0 four times; its alpha
                               //        is the fighter's visibility (fades, revive blink)
  Vec4 tintA;                  // +1792: colour fade start
  Vec4 tintB;                  // +1808: colour fade target
  TimedCallbackSlot tintFade;  // +1824: colour fade frames (count remaining, total)
  be<float> greyLevel;         // +1840: grey level; the image's 0.0
  uint8_t greyOverride;        // +1844: grey override
  uint8_t unused1845[3];
  be<float> darkeningFactor;  // +1848: darkening factor; the image's 1.0
  uint8_t down;               // +1852: non-zero while the fighter is down
  // +1853: set by the status panel (AttachedDisplay) built for the fighter; fighter code clears
  // it to dismiss the panel. Chosen here: no table gives the byte.
  uint8_t hasStatusPanel;
  // +1854, +1855: the stage's revive marks of a player's fighter: the first is 1 while the
  // revived fighter blinks, the second is cleared at the revive. Chosen here: no table gives them.
  uint8_t reviveMarkerA;
  uint8_t reviveMarkerB;
  be<float> viewScale;        // +1856: view-scale multiplier; the image's 1.0
  be<uint32_t> flagWord;      // +1860: by bit number, Fighter::TestFlag1860 / SetFlag1860
  int8_t countdown1864;       // +1864
  int8_t countdown1865;       // +1865: burst cooldown
  be<int16_t> countdown1866;  // +1866: wait timer
  uint8_t frameFlagByte;      // +1868: collected into +233 each update
  uint8_t jumpForcedEnd;      // +1869: 1 when an up action starts in its window
  uint8_t actionByte1870;     // +1870: cleared at the start of every action
  uint8_t unused1871;
  be<int16_t> chainBits;    // +1872: one bit per attack action 101 .. 109
  uint8_t restartPending3;  // +1874: a restart of sequence member 3 is pending
  uint8_t restartPending2;  // +1875: the same for member 2
  uint8_t frameSounds;      // +1876: while 0, entered frames play no sound
  uint8_t unused1877[3];
  be<uint32_t> stepsThisUpdate;  // +1880

  // Virtual slots the base routines and the spawning code call. Kinds add their own names and
  // never renumber these.
  static constexpr uint32_t kSlotDeletingDestructor = 0;  // (fighter, flags); bit 0 frees
  static constexpr uint32_t kSlotBroadcast =
      GameObject::kSlotHitFeedback;  // (fighter, f1, f2, count)
  static constexpr uint32_t kSlotActionNumber = GameObject::kSlotCurrentAction;
  static constexpr uint32_t kSlotRequestAction = 8;      // (fighter, n): may keep a running one
  static constexpr uint32_t kSlotStartAction = 9;        // (fighter, n): start action n
  static constexpr uint32_t kSlotGraphicsFileName = 13;  // (result string, fighter, name word)
  // The frame the fighter shows (the motion steps' gate, kSlotMotionGate, is the same slot).
  static constexpr uint32_t kSlotShownFrame = 10;
  static constexpr uint32_t kSlotLastHook = 15;      // (fighter, 1): end of the update
  static constexpr uint32_t kSlotSpawned = 16;       // after the factory filled the fighter
  static constexpr uint32_t kSlotStep = 17;          // per animation step, after 114
  static constexpr uint32_t kSlotFirstCommand = 18;  // 18 .. 52: command handlers by +223
  static constexpr uint32_t kSlotLastCommand = 52;
  static constexpr uint32_t kSlotEndStanding = 53;   // end of an action with +232 = 0
  static constexpr uint32_t kSlotEndCrouching = 54;  // end of an action with +232 = 1
  // Eight consecutive base action routines with the handler convention (0 after ending or
  // replacing the action, 1 otherwise), to which the kinds' command handlers forward.
  static constexpr uint32_t kSlotCommonHandlerA = 73;     // .. H = 80
  static constexpr uint32_t kSlotEndActionNegative = 86;  // the action's end while gauge B < 0
  static constexpr uint32_t kSlotActionOpen = 110;        // (fighter, n): before a bracketed start
  static constexpr uint32_t kSlotActionClose = 111;       // last step of a bracketed start
  static constexpr uint32_t kSlotBeforeReset = 112;       // (fighter, 0): before action 26's resets
  static constexpr uint32_t kSlotAimAtPoint = 113;  // (fighter, x, z, 48): leaves a speed in +24
  static constexpr uint32_t kSlotStepFirst = 114;   // per animation step while not frozen
  // (fighter, code, value byte): arms the kind's special move `code`; controllers call it.
  static constexpr uint32_t kSlotRequestInputSequence = 120;
  static constexpr uint32_t kSlotRunSpeed = 122;     // s32 speed of the run (action 23)
  static constexpr uint32_t kSlotLaunchSpeed = 123;  // s32 speed of action 294
  static constexpr uint32_t kSlotFallSpeedX = 124;   // s32 motion of action 24
  static constexpr uint32_t kSlotFallSpeedY = 125;
  static constexpr uint32_t kSlotFallGravity = 126;
  static constexpr uint32_t kSlotSlideChoice = 136;  // selector of action 24: 1 slide, 2 stand
  static constexpr uint32_t kSlotTimedRunStarted = 139;
  static constexpr uint32_t kSlotAfterStepsB = 140;  // after the step loop, after 207
  static constexpr uint32_t kSlotFrameFlags = 141;   // after the frame-flag bytes are collected
  static constexpr uint32_t kSlot157 = 157;
  static constexpr uint32_t kSlot160 = 160;
  static constexpr uint32_t kSlot167 = 167;
  static constexpr uint32_t kSlotMode3Action114 = 185;
  static constexpr uint32_t kSlotPinGaugeA = 187;    // low byte non-zero pins gauge A
  static constexpr uint32_t kSlotInitLast = 188;     // last step of the base init
  static constexpr uint32_t kSlotBeforeThink = 189;  // before each controller think
  static constexpr uint32_t kSlotNotFrozen = 197;
  static constexpr uint32_t kSlotAfterStepsA = 207;
  static constexpr uint32_t kSlotRandomInputAct = 215;  // low byte non-zero: may press act
  static constexpr uint32_t kSlotGaugeCRules = 226;     // low byte non-zero enables gauge C rules
  static constexpr uint32_t kSlot230 = 230;  // (fighter, r4, r5): forwarded by controllers
  static constexpr uint32_t kSlot231 = 231;  // (fighter, r4): forwarded by controllers
  static constexpr uint32_t kSlotAnimationNumber = 244;
  static constexpr uint32_t kSlotFallStarted = 248;  // (fighter, 1)
  static constexpr uint32_t kSlotNewFrameA = 245;
  static constexpr uint32_t kSlotNewFrameB = 249;
  static constexpr uint32_t kSlotGraphicsFloat = 255;  // answers a float in f1
  // (fighter): a knocked-out player's fighter back on its feet (the stage's revive). Chosen
  // here: no table gives its number.
  static constexpr uint32_t kSlotRevive = 143;

  // The base constructor: the GameObject, the members, the three record initialisers, then the
  // object registered last in category 0. Kind, slot, team, position and spawn values are the
  // factory's to write. Answers the fighter.
  QF_STATIC_ROUTINE(0x82478890, GuestAddr, Construct, GuestAddr fighter);
  // The base destructor, run by the kinds' destructors after their own teardown: counts the
  // removal in game mode 3 for a slot other than 0, tears the members down and ends in
  // GameObject::Destruct. Does not free the memory.
  QF_STATIC_ROUTINE(0x82468ED0, void, Destruct, GuestAddr fighter);
  // Virtual methods that call slot 122, 157, 160, 167 of the same fighter with every register as
  // the caller left it, and answer what the slot answers.
  static void ForwardSlot122(PPCContext& ctx, uint8_t* base);
  static void ForwardSlot157(PPCContext& ctx, uint8_t* base);
  static void ForwardSlot160(PPCContext& ctx, uint8_t* base);
  static void ForwardSlot167(PPCContext& ctx, uint8_t* base);
  // Virtual method: the image's 1.0.
  QF_STATIC_ROUTINE(0x82468FC8, float, GetDefaultFloat, GuestAddr fighter);
  // Attaches the kind's graphics file (named by slot 13 from the kind record's name) to the
  // sprite, the float of slot 255 into the sprite's +388, then slot 8 with 16. Run by the base
  // init (fighter_init.cpp).
  QF_STATIC_ROUTINE(0x82479CB0, void, BindGraphics, GuestAddr fighter);

  // The per-frame update every kind inherits (reached through the kinds' tables): gauge rules,
  // effective scales, hit-stop freeze and shake, the animation steps at the fighter's speed with
  // the motion, hit flag and sounds of each frame entered, knock-back, timers, and the kinds'
  // hooks. Defined with the frame routines (fighter_frame_update.cpp).
  QF_STATIC_ROUTINE(0x82478B08, void, FrameUpdate, GuestAddr fighter);
  // Routines of the common action handlers (world/actions) that the base update calls, in this
  // order. The current frame's collision boxes into box lists 1 .. 4 (frame_boxes.cpp): clears
  // +248's bits 4 .. 7 first, always.
  QF_STATIC_ROUTINE(0x8246C900, void, RegisterFrameBoxes, GuestAddr fighter);
  // One step of the colour fade into the sprite's colour (+960), then the darkening factor +1848
  // one step toward the level of the effective down flag (colour_fade.cpp).
  QF_STATIC_ROUTINE(0x8246C120, void, StepColourFade, GuestAddr fighter);
  // Fade starters; none writes anything in display mode 1. From the sprite's current colour to
  // the RGB target over n frames; from one RGB colour to another; back to the image's 0.0 over 4.
  QF_STATIC_ROUTINE(0x8246BF80, void, SetColourVectorsFromSetting, GuestAddr fighter, float r,
                    float gr, float b, int32_t frames);
  QF_STATIC_ROUTINE(0x8246C028, void, SetTintFromSetting, GuestAddr fighter, float r0, float g0,
                    float b0, float r1, float g1, float b1, int32_t frames);
  QF_STATIC_ROUTINE(0x8246C0C8, void, FadeColourToDefault, GuestAddr fighter);
  // The draw routine: the sprite's view position and scale, material colour and override, sort
  // key and flip, then the sprite's slot 6 and RegisterDrawable (sprite_draw.cpp).
  QF_STATIC_ROUTINE(0x8246C298, void, PrepareSpriteDraw, GuestAddr fighter);
  static constexpr uint32_t kSpriteSlotPrepareDraw = 6;  // of the sprite's own table, (sprite)
  // Per-kind sounds (kind_sounds.cpp): the kind's frame-event sound when its row's slot tests
  // pass, the kind's one-shot sound, and a number from a 57-entry kind table (0 from kind 57 on).
  QF_STATIC_ROUTINE(0x8246A558, void, PlayKindFrameSound, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246A9E8, void, PlayKindSound, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246ABB8, uint32_t, GetKindTableValue, GuestAddr fighter);
  static constexpr uint32_t kSlotFrameEvent = 250;  // (fighter, n): byte, non-zero lets it play
  // Animation, listener and forwarding methods (fighter_forwarders.cpp), reached through the
  // kinds' tables. Play and restart move an animation below 256 to its alternate (+256) under
  // the rule option.
  QF_STATIC_ROUTINE(0x8246AFF8, void, PlayAnimation, GuestAddr fighter, int32_t animation);
  QF_STATIC_ROUTINE(0x8246B060, void, RestartAnimation, GuestAddr fighter, int32_t animation);
  // These pass every register they do not set on to what they call, and answer what it answers:
  // the sprite routines with r3 = the sprite (+464), the listener's float-pair routines with
  // r3 = the listener (+1144), and the fighter's slots 3, 191, 192, 194 and 231 with the
  // constants or the rescaled count their names give.
  static void ResumeAnimationHold(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ResumeAnimationHoldAddress = 0x8246B0C8;
  static void SetAnimationFrame(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr SetAnimationFrameAddress = 0x8246B0D0;
  static void IsAnimationFrameEntered(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr IsAnimationFrameEnteredAddress = 0x8246B0D8;
  static void SetListenerFloatPair(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr SetListenerFloatPairAddress = 0x8246AE90;
  static void ResetListenerFloatPair(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ResetListenerFloatPairAddress = 0x8246AE98;
  // Slot 3 with f1, f2 and the count r6 divided by the move rate times the image's float at
  // 0x82011A78 (truncated, saturating).
  static void ForwardSlot3ScaledByRate(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot3ScaledByRateAddress = 0x8246AEA0;
  static void ForwardSlot3Const10(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot3Const10Address = 0x8246AFD0;
  static void ForwardSlot191ConstA(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot191ConstAAddress = 0x8246AF78;
  static void ForwardSlot191ConstB(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot191ConstBAddress = 0x8246AFB0;
  static void ForwardSlot192With20(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot192With20Address = 0x8246AF60;
  static void ForwardSlot194With18(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot194With18Address = 0x8246AF98;
  // Slot 231 with r4 = r5 under the rule option, else r4 as received.
  static void ForwardSlot231ByOption(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot231ByOptionAddress = 0x8246AE38;
  static void DoNothing(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DoNothingAddress = 0x8246AD2C;
  static constexpr uint32_t kSlotFloatPairA = 3;    // (fighter, f1, f2, count in r6)
  static constexpr uint32_t kSlotFloatPairB = 191;  // (fighter, f1, f2, count in r6)
  static constexpr uint32_t kSlotWith20 = 192;      // (fighter, 20)
  // A hook of the kinds' attack launches (chosen: no table gives its number).
  static constexpr uint32_t kSlotAttackEventA = 193;
  // The current command's handler once (the kind's command dispatch); the caller repeats it
  // until it answers non-zero. Kinds' own virtual methods start at 257.
  static constexpr uint32_t kSlotDispatchCommand = 256;
  static constexpr uint32_t kSlotFirstKindOwn = 257;
  static constexpr uint32_t kSlotWith18 = 194;  // (fighter, 18)

  // Common action handlers (world/actions), reached through the kinds' tables and by the kinds'
  // own methods. Command dispatch: virtual slot kCommandSlots[+223] with every register as the
  // caller left it, answering what the slot answers; 1 and no call for a command of 35 or more.
  static void DispatchCommand(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr DispatchCommandAddress = 0x82469378;
  // The kinds' call of it: r3 the fighter, every other register as their caller left it.
  static uint32_t DispatchCommand(Guest g, GuestAddr fighter) {
    return rex::CallContextRoutine<&Fighter::DispatchCommand, uint32_t>(g, fighter);
  }
  // The input word (+1168) and the second input word (+1172).
  QF_STATIC_ROUTINE(0x8246BE28, GuestAddr, InputWordAddress, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BE30, GuestAddr, InputWord2Address, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BE38, uint32_t, GetInputWord, GuestAddr fighter);
  // Queries (fighter_queries.cpp). Bit numbers 32 .. 63 name no bit of a 32-bit mask.
  // 1 outside game mode 0; else the bit of the kind's profile entry (its second set under the
  // rule option).
  QF_STATIC_ROUTINE(0x8246BD90, uint32_t, KindProfileBitSet, GuestAddr fighter, uint32_t bit);
  // Bit `bit` of the flag word +1860; 0 whenever the game state's option 0x40 is set.
  QF_STATIC_ROUTINE(0x8246BE40, uint32_t, TestFlag1860, GuestAddr fighter, uint32_t bit);
  QF_STATIC_ROUTINE(0x8246BEB0, void, SetFlag1860, GuestAddr fighter, uint32_t bit, uint8_t set);
  QF_STATIC_ROUTINE(0x8246C4B8, uint32_t, IsWord628BelowOne, GuestAddr fighter);
  // The sprite's animation state: the animation without its rule-option variant (256 and up),
  // the animation, frame, finished, held, start and frame-entered flags, frame timer, loops.
  QF_STATIC_ROUTINE(0x8246BF18, int32_t, GetBaseAnimation, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF30, int32_t, GetCurrentAnimation, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF50, int32_t, GetAnimationFrame, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF40, uint8_t, IsAnimationFinished, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF48, uint8_t, IsAnimationHeld, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF38, uint8_t, GetAnimationStartFlag, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF58, uint8_t, GetFrameChangedFlag, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF60, int32_t, GetFrameTimer, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BF68, int32_t, GetLoopCount, GuestAddr fighter);
  // The current animation plays once (loop flag 0).
  QF_STATIC_ROUTINE(0x8246BF70, void, ClearAnimationLoop, GuestAddr fighter);
  // Action starts with motion (motion_starts.cpp): each answers 1, the lane change 0 when the
  // fighter already stands on the outer lane it is pushed towards.
  QF_STATIC_ROUTINE(0x82470920, uint32_t, StartAction22, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x824709C8, uint32_t, StartAction25, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82470A98, uint32_t, StartJumpKeepMotion, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82470B50, uint32_t, StartJump, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82470D28, uint32_t, StartFall, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82472AD0, uint32_t, StartFallKeepMotion, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82472880, uint32_t, StartAction294, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82470ED0, uint32_t, StartLaneChange, GuestAddr fighter);
  // Starts whose motion comes from the kind's slots (query_starts.cpp); each answers 1.
  QF_STATIC_ROUTINE(0x824723E8, uint32_t, StartAction23, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82472990, uint32_t, StartAction23Timed, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82472528, uint32_t, StartAction24, GuestAddr fighter);
  // Starts that restore or spend fighter state (restoring_starts.cpp): 1, or slot 53's answer when
  // action 9 is not enabled.
  QF_STATIC_ROUTINE(0x824704C0, uint32_t, StartAction16WithResets, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82470598, uint32_t, StartAction18WithResets, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x824721A0, uint32_t, StartAction9FromGaugeB, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82472BA0, uint32_t, StartAction376, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82472C80, uint32_t, StartAction377, GuestAddr fighter);
  // Facing from the input word: 0x08 faces right, then 0x04 faces left; neither keeps it.
  QF_STATIC_ROUTINE(0x82472D98, void, SetFacingFromInput, GuestAddr fighter);

  // Motion steps (world/motion): each moves the fighter by one frame of its action and answers 1
  // while the action goes on, 0 on the frame it handed the fighter to a follow-up slot. Slots
  // they call besides the named ones above (7, 8, 9, 53, 54, 110, 112, 197, 249):
  static constexpr uint32_t kSlotMotionGate = 10;  // s32: the skid and the jump arc wait on it,
                                                   // a controller's reaction reads it
  static constexpr uint32_t kSlotActionDone = 11;  // byte: non-zero ends the step
  static constexpr uint32_t kSlotTurning = 55;     // before the facing byte changes
  static constexpr uint32_t kSlotAirAction = 62;   // a press in the air with jumps left
  static constexpr uint32_t kSlotLeftFloor = 63;   // the fighter is above its floor
  static constexpr uint32_t kSlotLanded = 64;      // the fighter reached its floor
  static constexpr uint32_t kSlotCountdownOver = 96;
  static constexpr uint32_t kSlotStepOver = 98;  // slide over, hold released, wait over
  static constexpr uint32_t kSlotRiseApex = 100;
  static constexpr uint32_t kSlotDepthMove = 116;     // (fighter, x, z, 0, 1)
  static constexpr uint32_t kSlotWithSide = 118;      // (fighter, r4, side flag in r5)
  static constexpr uint32_t kSlotRunOn = 137;         // each frame a run, slide or approach goes on
  static constexpr uint32_t kSlotRunStop = 138;       // at the end of a run, slide or approach
  static constexpr uint32_t kSlotLandedGaugeA = 181;  // landing with gauge A below 0x8000
  static constexpr uint32_t kSlotLandedGaugeAHigh = 182;  // landing with gauge A at 0x8000 or more
  static constexpr uint32_t kSlotGaugeCHighEnd = 184;     // end with gauge C at 0x8000 or more
  static constexpr uint32_t kSlotStepHook = 253;          // first call of several steps
  // The jump, run, slide, fall and flight steps:
  static constexpr uint32_t kSlotJumpOver = 61;
  static constexpr uint32_t kSlotFlightTakeOver = 65;  // byte: non-zero took the fighter over
  static constexpr uint32_t kSlotStanceA = 66;         // 66 .. 68: stance by the input bits
  static constexpr uint32_t kSlotStanceB = 67;
  static constexpr uint32_t kSlotStanceC = 68;
  static constexpr uint32_t kSlotStanceButton40 = 70;  // 70 .. 72: the reaction button by action
  static constexpr uint32_t kSlotStanceButton44 = 71;
  static constexpr uint32_t kSlotStanceButton42 = 72;
  static constexpr uint32_t kSlotRecover = 90;  // the paid recovery at a landing
  static constexpr uint32_t kSlotFlightOn = 121;
  static constexpr uint32_t kSlotFlightStepX = 127;   // 127 .. 129: acceleration step x, y, z
  static constexpr uint32_t kSlotFlightLimitX = 130;  // 130 .. 132: speed limit x, y, z
  static constexpr uint32_t kSlotFlightBrakeX = 133;  // 133 .. 135: braking step x, y, z
  static constexpr uint32_t kSlotFlightOver = 202;    // byte: non-zero ends the flight
  static constexpr uint32_t kSlotMayLand = 246;       // byte: non-zero lets the fighter land
  static constexpr uint32_t kSlotLandingResponse = 247;
  static constexpr uint32_t kSlotTrailGate = 250;      // (fighter, 0 effect / 1 motion): byte
  static constexpr uint32_t kSlotRunEndWindowA = 251;  // s32: kind 23's run may end at 1 or less
  static constexpr uint32_t kSlotRunEndWindowB = 252;  // s32: the run may end above 0
  QF_STATIC_ROUTINE(0x82469660, uint32_t, StepMoveCheckAirborne, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x824696F0, uint32_t, StepMoveUntilActionEnd, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x824697E8, uint32_t, StepMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469838, uint32_t, StepAccelerateAndMove, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x824698A8, uint32_t, StepJumpToDepth, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469990, uint32_t, StepDelayedSlide, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469AC8, uint32_t, StepSkidWithDust, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469C20, uint32_t, StepCountdownSound, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469CA0, uint32_t, StepRise, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469D58, uint32_t, StepWaitTimer1866, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469DD8, uint32_t, StepDecelerateCounted, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82469F20, uint32_t, StepJumpArc, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246A030, uint32_t, StepMoveUntilActionEndGaugeC, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246A168, uint32_t, StepMoveUntilFinished, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246CDE0, uint32_t, StepJumpControl, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246CF48, uint32_t, StepAirborneUntilLanding, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246D120, uint32_t, StepStanceSwitch, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246D3B0, uint32_t, StepMashCountdown, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246D488, uint32_t, StepFinishWithAward, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246D610, uint32_t, StepRunUntilFinished, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246DAC0, uint32_t, StepAirborneFall, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246DEE0, uint32_t, StepFlight, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246E460, uint32_t, StepSlide, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246EB48, uint32_t, StepRun, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246B350, uint32_t, StepDecayingSlide, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246B410, uint32_t, StepFadeOut, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246F080, uint32_t, StepAirWhileHeld, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246FB28, uint32_t, StepDecelerateCountedByInput, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82470040, uint32_t, StepMashEscape, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x824701B0, uint32_t, CheckHoldRelease, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82470378, uint32_t, StepMashRecovery, GuestAddr fighter);
  // Play-area bounds, push speeds, landing, jump aiming, facing, hop and approach.
  QF_STATIC_ROUTINE(0x8246B4A8, void, KeepWithinPlayBounds, GuestAddr fighter, uint8_t publish);
  QF_STATIC_ROUTINE(0x8246A210, void, CarryVelocityIntoPush, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246A410, void, StepPushVelocities, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246A258, void, LandOnGround, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246A398, void, AimJumpAt, GuestAddr fighter, int32_t x, int32_t z,
                    int32_t frames);
  QF_STATIC_ROUTINE(0x8246A4C0, void, FaceTowardX, GuestAddr fighter, int32_t x);
  // Answers the frames of the hop less one.
  QF_STATIC_ROUTINE(0x82472DC8, int32_t, StartHopToPoint, GuestAddr fighter, int32_t x, int32_t z,
                    int32_t frames, uint8_t voice);
  // Answers the distance class 0 .. 3, or 0 after handing a depth move to slot 116.
  QF_STATIC_ROUTINE(0x82472FE8, uint32_t, ApproachPoint, GuestAddr fighter, int32_t x, int32_t z);
  // Slot 118 with r5 = the facing (non-zero: 1) or input bit 0x04, every other register as the
  // caller left it.
  static void ForwardSlot118WithFacing(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot118WithFacingAddress = 0x8246A538;
  static void ForwardSlot118WithLeftInput(PPCContext& ctx, uint8_t* base);
  static constexpr GuestAddr ForwardSlot118WithLeftInputAddress = 0x82473378;

  // Input and follow-ups (world/fighter_input), reached through the kinds' tables; the kinds'
  // overrides call them first and try their own rules when they answer 0. Follow-up requests of
  // +233 into the class's slots; the gated ground and air follow-ups; the sequence members'
  // restarts.
  QF_STATIC_ROUTINE(0x8246B998, void, ProcessFollowUpRequests, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BBF0, uint32_t, TryGroundFollowUp, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246BD00, uint32_t, TryAirFollowUp, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246B220, void, ClearFollowUpRequests, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246B720, void, ResetSequenceCounter, GuestAddr fighter, uint32_t n);
  QF_STATIC_ROUTINE(0x8246B988, void, SetSequence4And5Mode8, GuestAddr fighter);
  // The per-frame input step (the controller's think, or the listener and the gesture members)
  // and its reset.
  QF_STATIC_ROUTINE(0x82475CD0, void, UpdateTimersOrLinked, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82475E40, void, ResetLinkedControlState, GuestAddr fighter);
  // The fighter's control state brought up to date at the start of a controller's think, before
  // the controller ORs its bits into the input words. Not built: its address and work are not
  // known, and no routine of the fighter code is plainly it.
  static void SyncControl(Guest g, GuestAddr fighter);
  // Scene 9's revivals and result walks (not built: their addresses and work are not known): a
  // fallen or downed fighter (action 114 or 101) back on its feet; one step of a walk to (x, z),
  // 0 once arrived; the fighter turned toward x.
  static void Recover(Guest g, GuestAddr fighter);
  static uint32_t WalkToward(Guest g, GuestAddr fighter, int32_t x, int32_t z);
  static void TurnToX(Guest g, GuestAddr fighter, int32_t x);
  // Decisions from the input words: each calls the start slot of the first rule that matches
  // and answers 1, or answers 0 and changes nothing.
  QF_STATIC_ROUTINE(0x82476430, uint32_t, ChooseGroundActionFromInput, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82476D28, uint32_t, ChooseAirActionFromInput, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82475ED8, uint32_t, ChooseMoveFromInput, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82477770, uint32_t, ChooseChainAttackFromInput, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82477058, uint32_t, ChooseReactionButtonAction, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82477118, uint32_t, ChooseReactionSpecialFromInput, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82477CC0, uint32_t, ChooseUpActionInWindow, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82477DE8, uint32_t, ChooseSpecialInWindow, GuestAddr fighter);
  // The repel burst paid from gauge B: opponents near by pushed away, the fighter off an edge.
  QF_STATIC_ROUTINE(0x82477298, uint32_t, TryRepelBurstFromInput, GuestAddr fighter);

  // Reactions to hits (world/reactions), reached through the kinds' tables. The pending reaction
  // code (+235) into the class's reaction method, after its refusal tests, with the down flag and
  // the hurt bytes kept up; the flight of a knocked-back fighter and the ground hold ended by
  // pressed buttons, answering 1 while they go on and 0 once another method took over.
  QF_STATIC_ROUTINE(0x82473390, void, DispatchReactionCode, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246F290, uint32_t, StepKnockbackFlight, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x8246F980, uint32_t, StepMashEscapeGround, GuestAddr fighter);

  // Gauges (fighter_gauges.cpp): each setter stores one value as both current and maximum (low
  // halfword); gauge B is capped at 100 while the profile's rule flag is set.
  QF_STATIC_ROUTINE(0x8243F7F8, void, SetGaugeA, GuestAddr fighter, uint32_t value);
  QF_STATIC_ROUTINE(0x824407E8, void, SetGaugeB, GuestAddr fighter, uint32_t value);
  QF_STATIC_ROUTINE(0x8243F808, void, SetGaugeC, GuestAddr fighter, uint32_t value);
  QF_STATIC_ROUTINE(0x82440858, void, SetGaugesAB, GuestAddr fighter, uint32_t a, uint32_t b);
  // The decision threshold +288 from stat +228 and the level; 256 for team 0 under the rule flag
  // in game mode 0, otherwise halved below difficulty 2 and at least 20 there.
  QF_STATIC_ROUTINE(0x82440318, void, ComputeStat288, GuestAddr fighter);
  // Experience and levels (fighter_experience.cpp): adds `amount` (negative lowers it), raises
  // the level up to 64 steps a call and, on a change of level, the sound, the effect, stat growth
  // or the threshold, and the three gauges re-derived keeping what was spent.
  QF_STATIC_ROUTINE(0x82442A38, void, AddExperience, GuestAddr fighter, int32_t amount);
  // Stat set-ups (fighter_setup.cpp): the level and six stats from the kind's base stats, then
  // the threshold and the three gauges (A and B only while their maxima hold 0xFFFF). Random
  // spreads the (difficulty-scaled) level over the stats at random, FromStatRecord adds the
  // slot's stat record from the game state, Even spreads the level one point a stat in turn.
  QF_STATIC_ROUTINE(0x824417E8, void, SetupStatsRandom, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82441E68, void, SetupStatsFromStatRecord, GuestAddr fighter);
  QF_STATIC_ROUTINE(0x82442EF8, void, SetupStatsEven, GuestAddr fighter);
  // The level, experience, stats and gauges from the slot's record in the game state (the base
  // init's set-up when the slot byte's bit 7 is clear): the kind's base stats into the record,
  // the stats as base plus both bonus vectors (at most 255), the gauges full on the first stage
  // and from the record's carried values on later ones. A slot without a record (24 and later)
  // reads a record of zeros and writes nothing to the game state.
  QF_STATIC_ROUTINE(0x82469178, void, SetupStatsFromSlot, GuestAddr fighter);
  // One call of the gauge B refill (fighter_gauges.cpp): below 40 % of its maximum, a point each
  // time the counter +270 passes a period from the gauge's band, the action and stat +229.
  QF_STATIC_ROUTINE(0x8246B7B0, void, RegenerateGaugeB, GuestAddr fighter);
};
static_assert(offsetof(Fighter, half380) == 380);
static_assert(offsetof(Fighter, frameFlags) == 382);
static_assert(offsetof(Fighter, handle384) == 384);
static_assert(offsetof(Fighter, handle392) == 392);
static_assert(offsetof(Fighter, actionState) == 400);
static_assert(offsetof(Fighter, stepCallback) == 412);
static_assert(offsetof(Fighter, stepCounter) == 428);
static_assert(offsetof(Fighter, updateCounterA) == 440);
static_assert(offsetof(Fighter, updateCounterB) == 452);
static_assert(offsetof(Fighter, sprite) == 464);
static_assert(offsetof(Fighter, animations) == 992);
static_assert(offsetof(Fighter, spawnParams) == 996);
static_assert(offsetof(Fighter, input) == 1144);
static_assert(offsetof(Fighter, sequences) == 1352);
static_assert(offsetof(Fighter, chord) == 1692);
static_assert(offsetof(Fighter, bufferedInput) == 1768);
static_assert(offsetof(Fighter, frozenInput) == 1772);
static_assert(offsetof(Fighter, vector1776) == 1776);
static_assert(offsetof(Fighter, tintA) == 1792);
static_assert(offsetof(Fighter, tintB) == 1808);
static_assert(offsetof(Fighter, tintFade) == 1824);
static_assert(offsetof(Fighter, greyLevel) == 1840);
static_assert(offsetof(Fighter, greyOverride) == 1844);
static_assert(offsetof(Fighter, darkeningFactor) == 1848);
static_assert(offsetof(Fighter, down) == 1852);
static_assert(offsetof(Fighter, reviveMarkerA) == 1854);
static_assert(offsetof(Fighter, reviveMarkerB) == 1855);
static_assert(offsetof(Fighter, viewScale) == 1856);
static_assert(offsetof(Fighter, flagWord) == 1860);
static_assert(offsetof(Fighter, countdown1864) == 1864);
static_assert(offsetof(Fighter, countdown1865) == 1865);
static_assert(offsetof(Fighter, countdown1866) == 1866);
static_assert(offsetof(Fighter, frameFlagByte) == 1868);
static_assert(offsetof(Fighter, jumpForcedEnd) == 1869);
static_assert(offsetof(Fighter, actionByte1870) == 1870);
static_assert(offsetof(Fighter, chainBits) == 1872);
static_assert(offsetof(Fighter, restartPending3) == 1874);
static_assert(offsetof(Fighter, restartPending2) == 1875);
static_assert(offsetof(Fighter, frameSounds) == 1876);
static_assert(offsetof(Fighter, stepsThisUpdate) == 1880);
static_assert(sizeof(Fighter) == 1884);

// The base class; each kind declares its own.
inline constexpr rex::ClassTable kFighterClass{.name = "Fighter", .image = Fighter::kVTable};

// Calls virtual slot `slot` of the object in r3 as a tail call: every register reaches the slot as
// the caller left it, and the slot's answer is the caller's.
inline void ForwardToSlot(PPCContext& ctx, uint8_t* base, uint32_t slot) {
  GuestAddr vtable = rex::LoadU32(base, ctx.r3.u32);
  GuestAddr target = rex::LoadU32(base, vtable + 4 * slot);
  rex::CallSlotWord(ctx, base, vtable, slot, target);
}

// Stores 0 into the byte at `address`.
QF_ROUTINE(0x8243F198, void, ClearByteAt, GuestAddr address);

}  // namespace qf
