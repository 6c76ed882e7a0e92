#include "tests/play/support/play_image.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstddef>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/composition/composition_area.h"
#include "core/flow/dialog_pages.h"
#include "core/flow/system_flow.h"
#include "core/image_constants.h"
#include "core/input/input_globals.h"
#include "core/movie/movie_player.h"
#include "core/packs/text_lookup.h"
#include "core/random/random_generator.h"
#include "core/records/game_state.h"
#include "core/records/play_work.h"
#include "core/records/profile_records.h"
#include "core/records/settings.h"
#include "core/shared/deleting_destructor.h"
#include "core/sprites/quad_sprite.h"
#include "core/sprites/sprite_object_a.h"
#include "core/sprites/sprite_object_b.h"
#include "core/sprites/sprite_object_c.h"
#include "core/timing/timed_callback_slot.h"
#include "fighters/kind00/fighter_kind00.h"
#include "fighters/kind01/fighter_kind01.h"
#include "fighters/kind02/fighter_kind02.h"
#include "fighters/kind03/fighter_kind03.h"
#include "fighters/kind04/fighter_kind04.h"
#include "fighters/kind05/fighter_kind05.h"
#include "fighters/kind06/fighter_kind06.h"
#include "fighters/kind08/fighter_kind08.h"
#include "fighters/kind09/fighter_kind09.h"
#include "fighters/kind11/fighter_kind11.h"
#include "fighters/kind14/fighter_kind14.h"
#include "fighters/kind15/fighter_kinds19_21.h"
#include "fighters/kind23/fighter_kind23.h"
#include "fighters/kind25/fighter_kind25.h"
#include "fighters/kind26/fighter_kind26.h"
#include "fighters/kind27/fighter_kind27.h"
#include "fighters/kind29/fighter_kind29.h"
#include "fighters/kind30/fighter_kind30.h"
#include "fighters/kind33/fighter_kind33.h"
#include "fighters/kind36/fighter_kind36.h"
#include "fighters/kind40/fighter_kind40.h"
#include "fighters/kind44/fighter_kind44.h"
#include "fighters/kind45/fighter_kind45.h"
#include "fighters/kind46/fighter_kind46.h"
#include "fighters/kind47/fighter_kind47.h"
#include "fighters/kind47/fighter_kind53.h"
#include "fighters/kind48/fighter_kind48.h"
#include "fighters/kind49/fighter_kind49.h"
#include "fighters/kind50/fighter_kind50.h"
#include "fighters/kind51/fighter_kind51.h"
#include "fighters/kind52/fighter_kind52.h"
#include "fighters/kind55/fighter_kind55.h"
#include "game_classes.h"
#include "game_functions.h"
#include "platform/guest_addresses.h"
#include "platform/guest_string.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "rex/ppc/numeric.h"
#include "rex/runtime.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/extras/scene13.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_select/selection_panel_input.h"
#include "scenes/lobbies/lobby_steps.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/profile_names/scene14.h"
#include "scenes/stage/stage.h"
#include "scenes/stage/stage_banner.h"
#include "stages/shape/stage_controller.h"
#include "stages/types_00_06/stage_type_04.h"
#include "stages/types_07_13/stage_type_07.h"
#include "stages/types_07_13/stage_type_08.h"
#include "stages/types_07_13/stage_type_10.h"
#include "stages/types_14_20/stage_type_14.h"
#include "stages/types_14_20/stage_type_15.h"
#include "stages/types_14_20/stage_type_16.h"
#include "stages/types_14_20/stage_type_17.h"
#include "stages/types_21_33/stage_type_27.h"
#include "stages/types_21_33/stage_type_29.h"
#include "stages/types_21_33/stage_type_30.h"
#include "stages/types_21_33/stage_type_31.h"
#include "stages/types_21_33/stage_type_32.h"
#include "stages/types_34_50/stage_type_38.h"
#include "stages/types_34_50/stage_type_41.h"
#include "stages/types_34_50/stage_type_42_44.h"
#include "stages/types_34_50/stage_type_47.h"
#include "stages/types_34_50/stage_type_49.h"
#include "stages/types_51_65/stage_type_61.h"
#include "tests/core/initialisers/startup_initialiser_lists.h"
#include "tests/play/support/play_animations.h"
#include "tests/play/support/play_data.h"
#include "tests/play/support/play_fighter_stand_ins.h"
#include "tests/play/support/play_partner_controllers.h"
#include "tests/support/class_table_words.h"
#include "ui/elements/sprite_menus.h"
#include "ui/menu_pages/main_menu_widget.h"
#include "ui/menus/framed_menu_widget.h"
#include "ui/menus/menu_constants.h"
#include "ui/menus/menu_widget.h"
#include "ui/menus/save_data_panel.h"
#include "ui/panels/extras_panels.h"
#include "ui/panels/join_panel.h"
#include "ui/panels/lobby_lists.h"
#include "ui/panels/lobby_option_menus.h"
#include "ui/panels/message_panel.h"
#include "ui/panels/panel_values.h"
#include "ui/panels/ranking_panels.h"
#include "ui/panels/session_prompt_panel.h"
#include "ui/widgets/widget.h"
#include "ui/widgets/widget_constants.h"
#include "world/actions/command_dispatch.h"
#include "world/actions/fixed_starts.h"
#include "world/effects/effect_object.h"
#include "world/effects/effect_steps.h"
#include "world/effects/family_b_effects.h"
#include "world/effects/screen_panels.h"
#include "world/effects_c/effect_c_frame.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/effects_c/owner_sprite_copies.h"
#include "world/fighter_input/fighter_input.h"
#include "world/fighter_input/fighter_input_slots.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_broadcast.h"
#include "world/fighters/fighter_factory.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/objects/game_object.h"
#include "world/reactions/reaction_slots.h"
#include "world/reactions/reaction_starts.h"

namespace qf::test {
namespace {

using rex::ppc::Fixed16;

// One image word the built code reads, with its value for the play runs.
struct NamedWord {
  const char* name;
  rex::GuestAddr address;
  enum Form { kU32, kF32, kF64 } form;
  double value;
};

// The image's constants and tables as the play runs see them. Values are made up, chosen so that
// the routines that read them behave as their worked examples assume.
// clang-format off
constexpr NamedWord kPlayImageWords[] = {
    // The coordinate floor and ceiling that every layout reads as its 0 and 1.
    {"kCoordLow", addr::kCoordLow, NamedWord::kF32, 0.0},
    {"kCoordHigh", addr::kCoordHigh, NamedWord::kF32, 1.0},
    // The rounding half of the text and sprite layouts.
    {"kHalf", addr::kHalf, NamedWord::kF32, 0.5},
    // The weight of a level in the sprites' blend.
    {"kLevelWeight", addr::kLevelWeight, NamedWord::kF32, 0.3},
    // The narrow and the wide fixed text pitch (pixels).
    {"kFloat820011E4", addr::kFloat820011E4, NamedWord::kF32, 12.0},
    {"kFixedPitchWide", addr::kFixedPitchWide, NamedWord::kF32, 24.0},
    // The profiler's display scale: milliseconds per second.
    {"kProfilerDisplayScale", addr::kProfilerDisplayScale, NamedWord::kF32, 1000.0},
    // The middle of the screen (the console's video mode, 1280 by 720): where the projections put
    // the view's centre, and the zoom's and the movie's centre.
    {"kScreenCentreX", addr::kScreenCentreX, NamedWord::kF32, 640.0},
    {"kScreenCentreY", addr::kScreenCentreY, NamedWord::kF32, 360.0},
    // The whole screen of that mode: the faders', zooms', frames' and overlays' size.
    {"kScreenWidth", addr::kScreenWidth, NamedWord::kF32, 1280.0},
    {"kScreenHeight", addr::kScreenHeight, NamedWord::kF32, 720.0},
    // The sprites' size factor: drawn at their own size.
    {"kSpriteSizeFactor", kSpriteSizeFactor, NamedWord::kF32, 1.0},
    // A 32-bit draw as a fraction of one.
    {"kRandomFractionScale", kRandomFractionScale, NamedWord::kF64, 1.0 / 4294967296.0},
    // The match length in minutes by the rules' time option (the profile's level selector, 4 by
    // default): 1 to 10 minutes.
    {"kLevelSelectorTable", kLevelSelectorTable, NamedWord::kU32, double(0x01020304)},
    {"kLevelSelectorTable + 4", kLevelSelectorTable + 4, NamedWord::kU32, double(0x05060708)},
    {"kLevelSelectorTable + 8", kLevelSelectorTable + 8, NamedWord::kU32, double(0x090A0000)},
    // The default callback table of every countdown: its tick.
    {"kDefaultCallbackTable", addr::kDefaultCallbackTable, NamedWord::kU32, double(CountdownTickAddress)},
    // The view (the view tracking of every game-play scene). Its smoothing keeps seven eighths of
    // the centre, height and depth and takes an eighth of the target each frame (the same pair is
    // the darkening factor's multiplier and addend, which thus settles at 1).
    {"kFloat8200F544", addr::kFloat8200F544, NamedWord::kF32, 0.875},
    {"kFloat82000D98", addr::kFloat82000D98, NamedWord::kF32, 0.125},
    // The view's depth from the spread of the tracked points: none up to 320.0 apart, then 100.0
    // deeper for every further 320.0 (the spreads are raw 16.16 words, the depth one as well).
    {"kViewSpreadFactorX", kViewSpreadFactorX, NamedWord::kF32, 1.0 / (320.0 * 65536.0)},
    {"kViewSpreadFactorH", kViewSpreadFactorH, NamedWord::kF32, 1.0 / (320.0 * 65536.0)},
    {"kViewDepthScale", kViewDepthScale, NamedWord::kF32, 100.0 * 65536.0},
    // The projection: a depth word (raw 16.16) to whole units, the scale record's factor at the
    // record's own depth 400.0 (so depth 0 projects at 1.0), and the visible half-width there:
    // 320.0, half of a 640-wide screen.
    {"kDepthScale", kDepthScale, NamedWord::kF32, 1.0 / 65536.0},
    {"kScaleRecordSceneFloat", kScaleRecordSceneFloat, NamedWord::kF32, 400.0},
    {"kViewHalfWidthScale", kViewHalfWidthScale, NamedWord::kF32, 320.0 * 65536.0},
    // The damage factors (8.8) by the rules' damage option (the profile's rate, 2 by default):
    // from a quarter to double, the default's plain 1.0; without them every hit deals nothing.
    {"kWordTableB", kWordTableB, NamedWord::kU32, 64},
    {"kWordTableB + 4", kWordTableB + 4, NamedWord::kU32, 128},
    {"kWordTableB + 8", kWordTableB + 8, NamedWord::kU32, 256},
    {"kWordTableB + 12", kWordTableB + 12, NamedWord::kU32, 320},
    {"kWordTableB + 16", kWordTableB + 16, NamedWord::kU32, 384},
    {"kWordTableB + 20", kWordTableB + 20, NamedWord::kU32, 448},
    {"kWordTableB + 24", kWordTableB + 24, NamedWord::kU32, 512},
    // The view-scale factor that the inits of kinds 31, 38, 44 and 53 copy into their fighter
    // (+1856, which the sprite draw multiplies in): the image's 1.0.
    {"kind 44's view factor", kKindViewFactor, NamedWord::kF32, 1.0},
    // The two lines under the lobby's session set-up menu and under its lists (the selected
    // entry's description, the profile's line below it): at the menus' own help line, the
    // screen's centre and 620 down, the first line lifted from there by half a line.
    {"kSetupHelpX", panel_values::kSetupHelpX, NamedWord::kF32, ui::kLayoutX},
    {"kSetupHelpY", panel_values::kSetupHelpY, NamedWord::kF32, ui::kHelpLineY},
    {"kListHelpX", panel_values::kListHelpX, NamedWord::kF32, ui::kLayoutX},
    {"kListHelpY", panel_values::kListHelpY, NamedWord::kF32, ui::kHelpLineY},
    // The fighter selection's panels and ready banner. The panel texts' scale, also the fighter
    // name's red and green, is pooled as what the blends beside kLevelWeight keep of their old
    // value (the main menu's base, the framed menus' and the profile names' shade alpha): 1 minus
    // that weight, so that they settle on their targets.
    {"kFloat82008814", addr::kFloat82008814, NamedWord::kF32, 0.7},
    // The pooled word of the fighter name's lift above its panel: also the menus' and dialogs'
    // row gap, the title card's shadow offset and the sprite blur's near edge.
    {"kBlurRectNear", comp::kBlurRectNear, NamedWord::kF32, 2.0},
    // The widths the fighter name is fitted to, on the panel and in the resolved view, and the
    // player's name on its plate, each wider than the play data's names at their scale. The
    // resolved view's is pooled as the dialogs' body shift while their flow argument is set.
    {"kFighterNameWidth", kFighterNameWidth, NamedWord::kF32, 192.0},
    {"kDialogBodyShift", kDialogBodyShift, NamedWord::kF32, 160.0},
    {"kNameMaxWidth", kNameMaxWidth, NamedWord::kF32, 160.0},
    // The twelve panels in two rows of six across the screen, 200 apart, the rows 360 apart.
    {"kPanelGridX", kPanelGridX, NamedWord::kF32, 140.0},
    {"kPanelGridY", kPanelGridY, NamedWord::kF32, 180.0},
    {"kSelectionColumnStep", addr::kSelectionColumnStep, NamedWord::kF32, 200.0},
    {"kPanelRowStep", kPanelRowStep, NamedWord::kF32, 360.0},
    // A row's value right of its caption, and the name plate below the panel's place (above it
    // in the resolved view, by the width of the panel's highlight).
    {"kValueColumn", kValueColumn, NamedWord::kF32, 96.0},
    {"kNamePlateDrop", kNamePlateDrop, NamedWord::kF32, 64.0},
    {"kPanelHighlightWidth", kPanelHighlightWidth, NamedWord::kF32, 96.0},
    // The ready banner at the screen's centre, its captions from 200 left of it, its second row
    // 40 below its first.
    {"kBannerX", kBannerX, NamedWord::kF32, 640.0},
    {"kBannerY", kBannerY, NamedWord::kF32, 360.0},
    {"kBannerCaptionBack", kBannerCaptionBack, NamedWord::kF32, 200.0},
    {"kBannerSecondRowDrop", kBannerSecondRowDrop, NamedWord::kF32, 40.0},
};
// clang-format on

// The slots of the fighter base class that every kind's table holds where the kind does not
// replace them: the running action is the fighter's sprite animation. What the callers rely on:
// the current action id (the base set's number), a start that keeps an action already running
// (slot 8) and one that starts it afresh (slot 9), the frame shown, the end of the animation's
// first pass, and the end of an action back to standing or crouching.
struct BaseSlot {
  uint32_t slot;
  rex::GuestAddr routine;
};
constexpr rex::GuestAddr FixedStartAddress(int32_t action) {
  for (const FixedStartRow& r : kFixedStartRows) {
    if (r.action == action) return r.address;
  }
  return 0;
}
constexpr BaseSlot kFighterBaseSlots[] = {
    {Fighter::kSlotActionNumber, Fighter::GetBaseAnimationAddress},
    {Fighter::kSlotRequestAction, Fighter::PlayAnimationAddress},
    {Fighter::kSlotStartAction, Fighter::RestartAnimationAddress},
    {Fighter::kSlotShownFrame, Fighter::GetAnimationFrameAddress},
    // The end of the action (slot 11, a byte) is the animation having played through: every
    // action start loops the animation (the per-action reset sets the sprite's loop byte) and no
    // start clears it, so the sprite's finished byte stays 0 for an animation with frames, while
    // its count of completed loops turns 1 as the last frame's time runs out.
    {Fighter::kSlotActionDone, Fighter::GetLoopCountAddress},
    {Fighter::kSlotEndStanding, Fighter::StartAction16WithResetsAddress},
    {Fighter::kSlotEndCrouching, Fighter::StartAction18WithResetsAddress},
    // The world step's update (slot 2 of every registered object) is the update every fighter
    // inherits, and the drawn frame's (slot 4) the fighter's sprite draw.
    {GameObject::kSlotUpdate, Fighter::FrameUpdateAddress},
    {GameObject::kSlotDraw, Fighter::PrepareSpriteDrawAddress},
    // The input step: the linked controller's think, or the fighter's own listener and members.
    {Fighter::kSlotStepFirst, Fighter::UpdateTimersOrLinkedAddress},
    // The state code: the run loop with no end-of-frame work of its own (slot 256 until a
    // handler answers the frame done), the one built that does only that.
    {Fighter::kSlotStep, FighterKind00::RunStepUntilDoneAddress},
    // The command dispatch of a class with no commands of its own: every command to the base's.
    {Fighter::kSlotDispatchCommand, Fighter::DispatchCommandAddress},
    // The stage scripts' turn toward a point (slot 115 with an x): the scripts call it on a
    // fighter that stands idle and wait for nothing after it, and the one base routine that turns
    // a fighter toward an x is the facing by x.
    {stage_fighter::kSlotWalkToX, Fighter::FaceTowardXAddress},
    // The starts the movement choice calls, each the base start of the action its rule tests
    // against (the turn rule runs while the action is not 17, the crouch while it is not 20, and
    // so on): the turn (17) and the crouching turn (19), the crouch (20) and the stand-up (21),
    // the walk forward (22, under the neutral command), and the take-off (25, under command 4).
    {input_slot::kTurn, FixedStartAddress(17)},
    {input_slot::kTurnCrouching, FixedStartAddress(19)},
    {input_slot::kCrouch, FixedStartAddress(20)},
    {input_slot::kStandUp, FixedStartAddress(21)},
    {input_slot::kForward, Fighter::StartAction22Address},
    {input_slot::kUp, Fighter::StartAction25Address},
    // The take-off's control step ends in slot 61: the jump with the motion the take-off gave it
    // (command 5); a press in the air with a jump left (slot 62) jumps again from the kind's
    // speeds. The airborne steps' landing (slot 64, also the end of the kinds' own falls) stands
    // the fighter again, as the end of an action does (slot 53).
    {Fighter::kSlotJumpOver, Fighter::StartJumpKeepMotionAddress},
    {Fighter::kSlotAirAction, Fighter::StartJumpAddress},
    {Fighter::kSlotLanded, Fighter::StartAction16WithResetsAddress},
    // A fighter found above its floor (slot 63: a walk off an edge, a flight out of gauge B, a
    // stage script's drop that gives it its speed first) falls with the motion it has (action 27
    // under command 5, which lands it through slot 64).
    {Fighter::kSlotLeftFloor, Fighter::StartFallKeepMotionAddress},
    // The stage scripts' move to a place (slot 116 with x, z, frames and a flag, answering a frame
    // count, after which they read the target depth in +44), which the approach also hands its
    // depth moves to with (x, z, 0, 1): the hop to a point, whose arguments, answer and +44 are
    // those; its command 18 lands it (slot 64) as the jump does.
    {Fighter::kSlotDepthMove, Fighter::StartHopToPointAddress},
    // The last hook of the update (slot 15, which the update calls with 1 once its steps are
    // done): the bounds keeping, whose second argument is its publish flag. It holds the fighter
    // inside the play range once it has been inside and, for a fighter that takes part in the
    // view (+220), pushes its position and a point ahead of it to the tracked points the view
    // follows.
    {Fighter::kSlotLastHook, Fighter::KeepWithinPlayBoundsAddress},
    // The lane change: the movement choice's lane rule starts slot 65, the base's lane start
    // (actions 50 and 51 under command 18, whose step lands the fighter on the target lane), and
    // the start aims the move at the lane's point over 48 frames through slot 113 (fighter, x,
    // z, frames), which leaves the speeds of that move and so the one along x in +24: the base's
    // aim of a jump at a point, with the start's own gravity.
    {input_slot::kLane, Fighter::StartLaneChangeAddress},
    {Fighter::kSlotAimAtPoint, Fighter::AimJumpAtAddress},
};

// The reactions to a hit. The hit passes leave a reaction code in +235 and the fighter's freeze
// in +198; every animation step clears the code, and while frozen the update calls neither the
// input step nor the state code, so the one hook that sees every code is the one the update calls
// on every frame, frozen or not, once the frame flags are collected (141): the code's dispatch.
// (The not-frozen hook, 197, is the follow-up hook the action ends call, and the follow-ups wait
// while a code is pending.) The dispatch then calls the class's reaction method by the code; each
// base reaction start takes the slot of the codes the hit pass writes for the hit it fits: the hit
// pass writes an even code for a hit from in front and the next odd one for a hit from behind, so
// the even code's method pushes the fighter back and the odd one's forward.
constexpr rex::GuestAddr ReactionStartAddress(std::string_view name) {
  for (const ReactionStartRow& r : kReactionStartRows) {
    if (name == r.name) return r.address;
  }
  for (const ReactionStartRow& r : kFloorImpactRows) {
    if (name == r.name) return r.address;
  }
  for (const LaunchRow& r : kLaunchRows) {
    if (name == r.name) return r.address;
  }
  return 0;
}
constexpr BaseSlot kFighterReactionSlots[] = {
    {Fighter::kSlotFrameFlags, Fighter::DispatchReactionCodeAddress},
    // Codes 2 and 3 (a standing hit on hurt boxes of kind 0) and 4 and 5 (kind 1): the two
    // flinches, pushed by the hit's strength.
    {143, ReactionStartAddress("Fighter::StartAction96Back")},
    {146, ReactionStartAddress("Fighter::StartAction96Forward")},
    {145, ReactionStartAddress("Fighter::StartAction97Back")},
    {144, ReactionStartAddress("Fighter::StartAction97Forward")},
    // Codes 6 and 7 (the hit lands on a fighter whose action has just started, a crouch): the
    // flinch that ends crouching.
    {147, ReactionStartAddress("Fighter::StartAction98Back")},
    {148, ReactionStartAddress("Fighter::StartAction98Forward")},
    // Codes 8 and 9 (the fighter is in the air, or lies in floor action 101 or 112): the hop
    // through the air whose landing the flight hands to slot 179.
    {149, ReactionStartAddress("Fighter::StartAction99Back")},
    {150, ReactionStartAddress("Fighter::StartAction99Forward")},
    // Codes 12 and 13 (gauge A or C below 0: the hit that knocks out): the launch by the hit's
    // strength and the kind's weight, whose landing the flight hands to slot 180.
    {153, ReactionStartAddress("Fighter::StartLaunch100Back")},
    {154, ReactionStartAddress("Fighter::StartLaunch100Forward")},
    // Codes 22 and 23 (the hit of the box attacks AttackObject08 and 34, which the stages'
    // strike-downs lay at a fighter's feet with its gauge A at 0 and then wait for it to lie
    // knocked down in action 114, or to be gone): a strong launch against or along the hit,
    // whose flight (command 9) lands in the knock-down.
    {165, ReactionStartAddress("Fighter::StartLaunch111StrongBack")},
    {166, ReactionStartAddress("Fighter::StartLaunch111StrongForward")},
    // Codes 64, 65 and 66 (a guarded hit high, middle and low by where it struck): the three
    // guard actions; the low one ends crouching.
    {175, ReactionStartAddress("Fighter::StartAction108")},
    {176, ReactionStartAddress("Fighter::StartAction109")},
    {177, ReactionStartAddress("Fighter::StartAction110")},
    // The flight's landings: the hop of action 99 ends lying in floor action 101; a launch hits
    // the floor and is knocked down (action 114).
    {reaction_slot::kLandedOnBack, ReactionStartAddress("Fighter::StartLanding101")},
    {reaction_slot::kLanded, ReactionStartAddress("Fighter::StartLanding114")},
};
static_assert(std::ranges::all_of(kFighterReactionSlots,
                                  [](const BaseSlot& b) { return b.routine != 0; }),
              "every reaction row names a built start");

// The follow-ups: an action's end hand-over leaves its requests in +233 and calls the
// not-frozen hook (197), which the update also calls on every frame the fighter is not frozen.
// The base routine that turns those request bits into the class's follow-up methods, and waits
// while a reaction code is pending, is the follow-up processing the classes' own versions call.
constexpr BaseSlot kFighterFollowUpSlots[] = {
    {Fighter::kSlotNotFrozen, Fighter::ProcessFollowUpRequestsAddress},
};

// The base command handlers: the per-frame step the command byte selects, in the slot the
// dispatcher's table gives that command. Which base routine each slot holds is image data; these
// are the commands whose step the starts that write them name:
struct CommandStep {
  uint8_t command;
  rex::GuestAddr routine;
};
constexpr CommandStep kFighterCommandSteps[] = {
    // The stage scripts' walks and rises: they write command byte 0 with a speed in the motion
    // block (and, for a rise out of the ground, an acceleration against it) and end the move
    // themselves once the fighter's x passes their mark (type 37's kind-8 walker) or it has risen
    // to their height (the intermediate stages' commands 44 and 61, which then hand it to the
    // fall), so the step accelerates and moves the fighter and never ends its action.
    {0, Fighter::StepAccelerateAndMoveAddress},
    // The one-shot actions (the opening action, the stand-ups, the poses) play their animation
    // with the motion their start left and, once it has ended, stand or crouch again by the
    // crouch flag their start wrote.
    {2, Fighter::StepMoveUntilActionEndAddress},
    // The landing that ends a reaction's flight (action 101, whose start writes command 15 with
    // the motion cleared and the fighter standing): the same step, so the landing plays through
    // and the fighter stands again.
    {15, Fighter::StepMoveUntilActionEndAddress},
    // The get-up that ends a knock-down (action 107, whose start writes command 16, standing): the
    // same step, so the get-up plays through and the fighter stands again.
    {16, Fighter::StepMoveUntilActionEndAddress},
    // The run that the run start prepares (its speed, and the kinds that accelerate).
    {19, Fighter::StepRunAddress},
    // The airborne and the ground case of action 24: the fall and the slide.
    {21, Fighter::StepAirborneFallAddress},
    {27, Fighter::StepSlideAddress},
    // The flight of the reactions that a hit throws into the air (actions 99 to 117, whose starts
    // write command 9).
    {9, Fighter::StepKnockbackFlightAddress},
    // The flinches and the guards (actions 96 to 98 and 108 to 110, whose starts write commands 7
    // and 8): their starts push the fighter by the hit's strength (+236) against a deceleration,
    // and the one step that slows the fighter to a stop while it counts +236 down ends them.
    {7, Fighter::StepDecelerateCountedAddress},
    {8, Fighter::StepDecelerateCountedAddress},
    // The guard stances (actions 40 to 45, whose starts write command 6): the step that changes
    // stance by the direction held and ends the stance once its animation has played through.
    {6, Fighter::StepStanceSwitchAddress},
    // The timed run, which ends with its action.
    {30, Fighter::StepRunUntilFinishedAddress},
    // The jump: the take-off (action 25, command 4) steers and hands over to the jump, whose
    // airborne step (command 5) moves, falls and lands.
    {4, Fighter::StepJumpControlAddress},
    {5, Fighter::StepAirborneUntilLandingAddress},
    // The hop and the lane change (command 18, actions 27, 50 and 51): the step that moves the
    // depth toward the target lane the start left in +44 and lands the fighter on its floor.
    {18, Fighter::StepJumpToDepthAddress},
};

// The two per-step slots of the fighter classes, which the base update calls on every animation
// step while the fighter is not frozen: first the input step (114), which runs the linked
// controller's think (or, without one, the fighter's own listener and members) and then steps
// the class's own input members; then the state code (17), the run loop that calls the class's
// command dispatch (256) again and again until a handler answers the frame done, with the class's
// end-of-frame work after it. Which routine each class's table holds there is image data; these
// are the classes whose own routines do that work (their frame routines run the base's input
// step, then the members, or slot 256 until it answers, then their own work). A class named nowhere
// here holds the base's routines (kFighterBaseSlots), or the play image's own stand-in where one is
// named for the class (the input step of kinds 15 and 19 to 21, play_fighter_stand_ins.h).
struct ClassSlot {
  const char* name;
  rex::SlotRow row;
};
// The set-up after the factory (16) and the command dispatch (256), at the slots where the other
// kinds' declarations place them, for the classes whose declarations leave them to the image.
// clang-format off
constexpr ClassSlot kFighterStepSlots[] = {
    {"FighterKind03", QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind03::InitAddress)},
    {"FighterKind03", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind03::DispatchCommandAddress)},
    {"FighterKind08", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind08::DispatchCommandAddress)},
    {"FighterKind27", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind27::DispatchCommandAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind30::InitAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind30::DispatchCommandAddress)},
    {"FighterKind36", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind36::DispatchCommandAddress)},
    {"FighterKind40", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind40::DispatchCommandAddress)},
    {"FighterKind47", QF_SLOT_ADDRESS(Fighter::kSlotSpawned, FighterKind47::InitAddress)},
    {"FighterKind47", QF_SLOT_ADDRESS(kind_slot::kDispatchCommand, FighterKind47::DispatchCommandAddress)},
    {"FighterKind00", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind00::UpdateTimersOrLinkedAddress)},
    {"FighterKind01", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind01::UpdateTimersOrLinkedAddress)},
    {"FighterKind04", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind04::UpdateTimersOrLinkedAddress)},
    {"FighterKind05", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind05::UpdateTimersOrLinkedAddress)},
    {"FighterKind05", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind05::RunCommandLoopAddress)},
    {"FighterKind06", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind06::StepSequencesAddress)},
    {"FighterKind08", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind08::StepSequencesAddress)},
    {"FighterKind08", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind08::SettleAndStopCueAddress)},
    {"FighterKind09", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind09::StepSequenceTimersAddress)},
    {"FighterKind09", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind09::RunFrameAddress)},
    {"FighterKind20", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind20::StartActionEffectAddress)},
    {"FighterKind23", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind23::UpdateFrameAddress)},
    {"FighterKind25", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind25::UpdateAddress)},
    {"FighterKind26", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind26::UpdateFrameAddress)},
    {"FighterKind26", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind26::UpdateLoopSoundAddress)},
    {"FighterKind27", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind27::UpdateFrameAddress)},
    {"FighterKind28", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind28::UpdateFrameAddress)},
    {"FighterKind29", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind29::StepSequenceMembersAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind30::StepSequencesAddress)},
    {"FighterKind30", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind30::PlayFrameHitSoundsAddress)},
    {"FighterKind33", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind33::UpdateFrameAddress)},
    {"FighterKind33", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind33::StepCommandsAndScaleAddress)},
    {"FighterKind36", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind36::RunStepWithCueAddress)},
    {"FighterKind40", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind40::StepAndSlideAddress)},
    {"FighterKind44", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind44::UpdateTimersOrLinkedAddress)},
    {"FighterKind45", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind45::StepCommandsAndScaleAddress)},
    {"FighterKind46", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind46::UpdateTimersOrLinkedAddress)},
    {"FighterKind47", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind47::UpdateAddress)},
    {"FighterKind48", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind48::UpdateFrameAddress)},
    {"FighterKind48", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind48::RunFrameAddress)},
    {"FighterKind49", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind49::UpdateAddress)},
    {"FighterKind51", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind51::StepSequenceMembersAddress)},
    {"FighterKind52", QF_SLOT_ADDRESS(Fighter::kSlotStepFirst, FighterKind52::StepSequenceMembersAddress)},
    {"FighterKind53", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind53::RunFrameAddress)},
    {"FighterKind55", QF_SLOT_ADDRESS(Fighter::kSlotStep, FighterKind55::RunFrameAddress)},
};
// clang-format on

// The classes that build on another kind's class with a table of their own (kind 1's class with
// its own table and those derived from it): their tables hold the base class's routines wherever
// they do not replace them. (Kind 54's class declares kind 2's rows itself: kind 2's table is laid
// out at run time, so the image's words of its routines are bound through kind 54's own rows.)
// Kinds 19 to 21 declare kind 15's rows themselves: they take only the play image's words of
// kind 15's class here.
struct ClassBase {
  const char* name;
  const char* base;
  bool declaresBaseRows = false;
};
constexpr ClassBase kFighterClassBases[] = {
    {"FighterKind13", "FighterKind01"},       {"FighterKind24", "FighterKind00"},
    {"FighterKind28", "FighterKind27"},       {"FighterKind31", "FighterKind30"},
    {"FighterKind34", "FighterKind06"},       {"FighterKind53", "FighterKind47"},
    {"FighterKind19", "FighterKind15", true}, {"FighterKind20", "FighterKind15", true},
    {"FighterKind21", "FighterKind15", true},
};

const rex::ClassTable* FindClass(std::span<const rex::ClassTable* const> tables,
                                 std::string_view name) {
  for (const rex::ClassTable* t : tables) {
    if (t->name == name) return t;
  }
  return nullptr;
}

// The word a row answers with: the guest routine it names, or its host routine's own address.
rex::GuestAddr RowWord(const rex::SlotRow& row) {
  return row.address ? row.address : rex::HostRoutineAddress(row.fn);
}

// The slots `name`'s table holds from the play image, own rows first, then (for a class on another
// kind's class) its base's declared and play-image rows, each slot once.
void CollectFighterSlots(std::span<const rex::ClassTable* const> tables, std::string_view name,
                         const std::map<rex::GuestAddr, rex::GuestAddr>& planted,
                         std::map<uint32_t, rex::GuestAddr>& out) {
  for (const ClassSlot& c : kFighterStepSlots) {
    if (c.name == name) out.emplace(c.row.slot, RowWord(c.row));
  }
  for (const ClassBase& b : kFighterClassBases) {
    if (b.name != name) continue;
    const rex::ClassTable* base = FindClass(tables, b.base);
    if (!base) continue;
    for (const rex::SlotRow& row :
         b.declaresBaseRows ? std::span<const rex::SlotRow>{} : base->rows) {
      const auto word = planted.find(base->image + 4 * row.slot);
      out.emplace(row.slot, base->laid_out_at_run_time() || word == planted.end() ? RowWord(row)
                                                                                  : word->second);
    }
    CollectFighterSlots(tables, b.base, planted, out);
  }
}

// The handlers of the commands whose step no table of the image names and no stand-in of the play
// image fills (play_fighter_stand_ins.h has the neutral command and the knock-down). The run loops
// repeat a handler until it answers the frame done, so, as every repeated stand-in does, each
// answers 1 (done), logged once per command; it moves nothing and chooses no action from the
// input.
uint32_t PlayImageCommandStandIn(rex::Guest g, rex::GuestAddr fighter) {
  static rex::OnceKeys<uint32_t> logged;
  const uint32_t command = g.ref<Fighter>(fighter).object.actor.command;
  if (logged.First(command)) {
    rex::WorldLog().warn("the handler of command {} is not built; its stand-in answers 1", command);
  }
  return 1;
}

std::optional<uint32_t> NumberedClassKind(std::string_view name, std::string_view prefix);

// The fighter classes' tables: the base class's and each kind's (by their declared names,
// "FighterKind" and two digits: a kind's controller, "FighterKind19Controller", is no fighter).
void PlantFighterBaseSlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                           const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    const std::string_view name = t->name;
    if (t->laid_out_at_run_time() ||
        (name != "Fighter" && !NumberedClassKind(name, "FighterKind"))) {
      continue;
    }
    std::map<uint32_t, rex::GuestAddr> slots;
    CollectFighterSlots(tables, name, planted, slots);
    // A stand-in named for the class comes before the base class's routines (kind 15's family's
    // input step over the base's); one for every class only where nothing else answers.
    const std::vector<FighterStandIn> stand_ins = PlayImageFighterStandIns();
    for (const FighterStandIn& s : stand_ins) {
      if (s.cls && name == s.cls) slots.emplace(s.slot, s.routine);
    }
    for (const BaseSlot& b : kFighterBaseSlots) slots.emplace(b.slot, b.routine);
    for (const BaseSlot& b : kFighterReactionSlots) slots.emplace(b.slot, b.routine);
    for (const BaseSlot& b : kFighterFollowUpSlots) slots.emplace(b.slot, b.routine);
    for (const CommandStep& c : kFighterCommandSteps) {
      slots.emplace(kCommandSlots[c.command], c.routine);
    }
    for (const FighterStandIn& s : stand_ins) {
      if (!s.cls) slots.emplace(s.slot, s.routine);
    }
    const rex::GuestAddr stand_in =
        rex::HostRoutineAddress(&rex::GuestEntry<&PlayImageCommandStandIn>);
    for (uint8_t slot : kCommandSlots) slots.emplace(slot, stand_in);
    for (const auto& [slot, routine] : slots) {
      const rex::GuestAddr at = t->image + 4 * slot;
      if (!planted.contains(at)) image.U32(at, routine);
    }
  }
}

// The stage types' tables: every slot of the stage's own table that a type does not answer itself
// holds the stage's routine (its update, draws and hooks; each type has its own destructor).
void PlantStageBaseSlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                         const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    // The stage classes are StageTypeNN, or StageTypeNNAndMM for a class two types share; their
    // tasks and controllers have names of their own.
    const std::string_view name = t->name;
    const auto digits = [&name](size_t at) {
      return std::isdigit(static_cast<unsigned char>(name[at])) &&
             std::isdigit(static_cast<unsigned char>(name[at + 1]));
    };
    const bool stage_class =
        name.starts_with("StageType") && name.size() >= 11 && digits(9) &&
        (name.size() == 11 || (name.size() == 16 && name.substr(11, 3) == "And" && digits(14)));
    if (t->laid_out_at_run_time() || !stage_class) continue;
    for (const rex::SlotRow& row : kStageSlots) {
      const auto word = planted.find(Stage::kVTable + 4 * row.slot);
      const rex::GuestAddr at = t->image + 4 * row.slot;
      if (row.slot != 0 && word != planted.end() && !planted.contains(at)) {
        image.U32(at, word->second);
      }
    }
  }
}

// The widget family's image tables: the image lays each class's table out whole, so a table holds
// its base's word in every slot of the base's table that the class does not answer itself. Each
// row is a table, the table it is built on (bases before the classes built on them) and the
// length of the base's table: the widget's 15 words (the next table follows at once), the plain
// menu's 28 (slot 27, the contents set-up, is its last) and the framed menu's 36.
struct FamilyTable {
  rex::GuestAddr table;
  rex::GuestAddr base;
  uint32_t baseWords;
};
constexpr uint32_t kWidgetWords = 15, kMenuWords = 28, kFramedWords = 36;
constexpr FamilyTable kWidgetFamily[] = {
    // Every menu is a widget.
    {MenuWidget::kVTable, Widget::kVTable, kWidgetWords},
    // The widgets of the front-end menu scene that are no menus: the two ranking panels, the text
    // roll and the join panels.
    {LocalRankingPanel::kVTable, Widget::kVTable, kWidgetWords},
    {LeaderboardPanel::kVTable, Widget::kVTable, kWidgetWords},
    {MainMenuTextRoll::kVTable, Widget::kVTable, kWidgetWords},
    {JoinPanel::kVTable, Widget::kVTable, kWidgetWords},
    // The framed menu is a menu; the sprite menus and the text-only menu are framed menus.
    {FramedMenuWidget::kVTable, MenuWidget::kVTable, kMenuWords},
    {DecoratedMenuWidget::kVTable, FramedMenuWidget::kVTable, kFramedWords},
    {FourSpriteMenuWidget::kVTable, FramedMenuWidget::kVTable, kFramedWords},
    {SixSpriteMenuWidget::kVTable, FramedMenuWidget::kVTable, kFramedWords},
    {TextOnlyMenuWidget::kVTable, FramedMenuWidget::kVTable, kFramedWords},
    // The menus of the front-end menu scene: its main menu, the save-data and achievements
    // panels, the option lists of the pads and the game, the level settings.
    {MainMenuWidget::kVTable, MenuWidget::kVTable, kMenuWords},
    {SaveDataPanel::kVTable, MenuWidget::kVTable, kMenuWords},
    {AchievementsPanel::kVTable, MenuWidget::kVTable, kMenuWords},
    {MainMenuPadMenuA::kVTable, MenuWidget::kVTable, kMenuWords},
    {MainMenuPadMenuB::kVTable, MenuWidget::kVTable, kMenuWords},
    {MainMenuListMap8::kVTable, MenuWidget::kVTable, kMenuWords},
    {MainMenuGameOptions::kVTable, MenuWidget::kVTable, kMenuWords},
    {MainMenuLevelSettings::kVTable, MenuWidget::kVTable, kMenuWords},
    // The system flow's menus and panels: the plain list, its two panels, the session prompt, the
    // dialog view and the message panel store their tables over the menu's.
    {PlainMenu::kVTable, MenuWidget::kVTable, kMenuWords},
    {SessionValueList::kVTable, MenuWidget::kVTable, kMenuWords},
    {FlowPanelG::kVTable, MenuWidget::kVTable, kMenuWords},
    {SessionPromptPanel::kVTable, MenuWidget::kVTable, kMenuWords},
    {SystemDialogView::kVTable, MenuWidget::kVTable, kMenuWords},
    {MessagePanel::kVTable, MenuWidget::kVTable, kMenuWords},
    // The fighter selection's rules page of game mode 2.
    {PlayerListOptionsMenu::kVTable, MenuWidget::kVTable, kMenuWords},
    // The extras screen's four panels are plain menus with their own row input and row values.
    {SoundTestPanel::kVTable, MenuWidget::kVTable, kMenuWords},
    {FighterPickerPanel::kVTable, MenuWidget::kVTable, kMenuWords},
    {PageCounterPanel::kVTable, MenuWidget::kVTable, kMenuWords},
    {EntryPickerPanel::kVTable, MenuWidget::kVTable, kMenuWords},
    // The profile name screen's deletion confirmation is a plain menu with pages of its own.
    {ProfileConfirmPage::kVTable, MenuWidget::kVTable, kMenuWords},
    // The lobbies' menus and panels: the waiting message, the session set-up, option and
    // player-count menus and the status panels are plain menus.
    {WaitingList::kVTable, MenuWidget::kVTable, kMenuWords},
    {SessionSetupMenu::kVTable, MenuWidget::kVTable, kMenuWords},
    {SessionSetupMenuLong::kVTable, MenuWidget::kVTable, kMenuWords},
    {LobbyGameOptionsMenu::kVTable, MenuWidget::kVTable, kMenuWords},
    {PlayerCountMenu::kVTable, MenuWidget::kVTable, kMenuWords},
    {LobbyStatusPanel::kVTable, MenuWidget::kVTable, kMenuWords},
};

// A table ends where the next declared table begins (the level settings' table, for one, is 27
// words long): no copy runs into a neighbour.
void PlantWidgetFamilySlots(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                            std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  std::set<rex::GuestAddr> starts;
  for (const rex::ClassTable* t : tables) {
    if (!t->laid_out_at_run_time()) starts.insert(t->image);
  }
  for (const FamilyTable& t : kWidgetFamily) {
    uint32_t words = t.baseWords;
    if (const auto next = starts.upper_bound(t.table); next != starts.end()) {
      words = std::min(words, (*next - t.table) / 4);
    }
    // The destructor (slot 0) is each class's own.
    for (uint32_t slot = 1; slot < words; ++slot) {
      const auto word = planted.find(t.base + 4 * slot);
      const rex::GuestAddr at = t.table + 4 * slot;
      if (word != planted.end() && !planted.contains(at)) {
        image.U32(at, word->second);
        planted.emplace(at, word->second);
      }
    }
  }
}

// The extras screen's sound list of kind 0, the kind its viewer opens on (image data: per kind,
// the address of its effect ids and their count): two effects, so that the viewer offers its
// sound list; the other kinds' lists stay empty.
constexpr uint16_t kKind0Sounds[] = {1, 2};
void PlantKindSoundList(rex::Runtime& runtime, ImageBuilder& image) {
  const rex::GuestAddr ids = runtime.heap().Alloc(uint32_t(sizeof(kKind0Sounds)));
  for (uint32_t i = 0; i < std::size(kKind0Sounds); ++i) image.U16(ids + 2 * i, kKind0Sounds[i]);
  image.Words(Scene13::kKindSounds, {ids, uint32_t(std::size(kKind0Sounds))});
}

// Slots of stage classes that only the image's table fills, each with its routine
// for the play image and why it is the plausible one.
struct StageImageSlot {
  const rex::ClassTable* cls;
  uint32_t slot;
  rex::GuestAddr routine;
};
// clang-format off
constexpr StageImageSlot kStageImageSlots[] = {
    // Types 29, 31 and 61 read the area index that the area task counts, and the framework hands
    // that task the answers of slots 14 (the area list) and 15 (its count). Their first two table
    // getters are an image record of the data section and the word holding a count, as in every
    // stage type whose table is known to place its area list there (22, 32, 35, 51 and the
    // others).
    {&kStageType29Class, Stage::kSlotGetScriptRecords, StageType29::GetTable1Address},
    {&kStageType29Class, Stage::kSlotGetScriptRecordCount, StageType29::GetTable2Address},
    {&kStageType31Class, Stage::kSlotGetScriptRecords, StageType31::GetTable1Address},
    {&kStageType31Class, Stage::kSlotGetScriptRecordCount, StageType31::GetTable2Address},
    {&kStageType61Class, Stage::kSlotGetScriptRecords, StageType61::GetTable1Address},
    {&kStageType61Class, Stage::kSlotGetScriptRecordCount, StageType61::GetTable2Address},
    // Type 14's first phase waits for the area task to stand at a wait for an event; its first two
    // getters are the same pair.
    {&kStageType14Class, Stage::kSlotGetScriptRecords, StageType14::GetTable1Address},
    {&kStageType14Class, Stage::kSlotGetScriptRecordCount, StageType14::GetTable2Address},
    // Types 7, 8, 10 and 17 wait for the area task to have passed two, four, two and two areas;
    // their tables' slots are the image's. Their first record-and-count pair of getters (type
    // 7's first two, the others' two after their type id) answers a data-section record with
    // room for just that many areas before the class's next record (32, 64, 32 and 32 bytes) and
    // the word holding a count.
    {&kStageType07Class, Stage::kSlotGetScriptRecords, StageType07::GetTable1Address},
    {&kStageType07Class, Stage::kSlotGetScriptRecordCount, StageType07::GetTable2Address},
    {&kStageType08Class, Stage::kSlotGetScriptRecords, StageType08::GetTable2Address},
    {&kStageType08Class, Stage::kSlotGetScriptRecordCount, StageType08::GetTable3Address},
    {&kStageType10Class, Stage::kSlotGetScriptRecords, StageType10::GetDataRecord1Address},
    {&kStageType10Class, Stage::kSlotGetScriptRecordCount, StageType10::GetConstantWordAddress},
    {&kStageType17Class, Stage::kSlotGetScriptRecords, StageType17::GetTable1Address},
    {&kStageType17Class, Stage::kSlotGetScriptRecordCount, StageType17::GetTable2Address},
    // Type 1's phase 1 ends the stage once the area task has opened its exit record (3); its
    // first record-and-count pair of getters, as type 7's, answers a data-section record and the
    // word holding a count.
    {&kStageType01Class, Stage::kSlotGetScriptRecords, kStageType01Getters[0].address},
    {&kStageType01Class, Stage::kSlotGetScriptRecordCount, kStageType01Getters[1].address},
    // Type 4 has no event task: its view travels the area list the area task plays, the first
    // record-and-count pair of its getters, as type 7's.
    {&kStageType04Class, Stage::kSlotGetScriptRecords, StageType04::GetTable1Address},
    {&kStageType04Class, Stage::kSlotGetScriptRecordCount, StageType04::GetTable2Address},
    // Type 16's events open its range from the area list's, the first record-and-count pair of
    // its getters, as type 7's.
    {&kStageType16Class, Stage::kSlotGetScriptRecords, StageType16::GetTable1Address},
    {&kStageType16Class, Stage::kSlotGetScriptRecordCount, StageType16::GetTable2Address},
    // Type 27's exit waits for the area task's record 3 and the view's right edge past 4096.0;
    // its first record-and-count pair of getters, the two after its type id, answers a
    // data-section record with room for three areas before the class's next record (48 bytes)
    // and the word holding a count, as type 8's and 17's do.
    {&kStageType27Class, Stage::kSlotGetScriptRecords, StageType27::GetTable1Address},
    {&kStageType27Class, Stage::kSlotGetScriptRecordCount, StageType27::GetTable2Address},
    // Types 0, 15 and 30 set their scroll limits through the area task alone: their first
    // record-and-count pair of getters (the two after type 0's first constant, and after types
    // 15 and 30's type id) answers a data-section record and the word holding a count, as type
    // 8's and 17's do.
    {&kStageType00Class, Stage::kSlotGetScriptRecords, StageType00::GetTable2Address},
    {&kStageType00Class, Stage::kSlotGetScriptRecordCount, StageType00::GetTable3Address},
    {&kStageType15Class, Stage::kSlotGetScriptRecords, StageType15::GetTable1Address},
    {&kStageType15Class, Stage::kSlotGetScriptRecordCount, StageType15::GetTable2Address},
    {&kStageType30Class, Stage::kSlotGetScriptRecords, StageType30::GetTable1Address},
    {&kStageType30Class, Stage::kSlotGetScriptRecordCount, StageType30::GetTable2Address},
    // Types 38, 41, 42 and 44, and 49 have no event method of their own: the image holds one
    // routine for each body, and their event hook reaches the event method of another thin class
    // whose body theirs repeats (a stage ends only through a negative stage result, which in these
    // classes nothing else writes). Types 38 and 41 repeat type 32's class (the same constructor:
    // the right wall at 1152.0, no other field), so their hook is type 32's; types 42 and 44, and
    // 49, construct as the family's model, type 47, does (the Stage and the table alone), and
    // their hook is type 47's.
    {&kStageType38Class, Stage::kSlotRunSteps, StageType32::AdvanceEventsAddress},
    {&kStageType41Class, Stage::kSlotRunSteps, StageType32::AdvanceEventsAddress},
    {&kStageType42And44Class, Stage::kSlotRunSteps, StageType47::AdvanceEventsAddress},
    {&kStageType49Class, Stage::kSlotRunSteps, StageType47::AdvanceEventsAddress},
};
// clang-format on

// The stages' own controllers built on a computer player's class (each declares its think or
// state step and says that its other slots are its base's): their tables on the play image repeat
// the base class's words where their own rows do not answer, so that the watches and thinks that
// call the base's target and decision slots (the walk toward the opponent in view, the decisions
// against the nearest) reach the base's routines.
struct ControllerBase {
  const char* name;
  const char* base;
};
constexpr ControllerBase kStageControllerBases[] = {
    {"StageType01Controller49", "ControllerKind02"},
    {"StageType06Controller49", "ControllerKind17"},
    {"StageType06Controller50", "ControllerKind02"},
    {"StageType25Controller", "ControllerKind03"},
};
void PlantStageControllerBaseSlots(ImageBuilder& image,
                                   std::span<const rex::ClassTable* const> tables,
                                   const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const ControllerBase& b : kStageControllerBases) {
    const rex::ClassTable* t = FindClass(tables, b.name);
    const rex::ClassTable* base = FindClass(tables, b.base);
    if (!t || !base || t->laid_out_at_run_time()) continue;
    for (const rex::SlotRow& row : base->rows) {
      const rex::GuestAddr at = t->image + 4 * row.slot;
      if (planted.contains(at)) continue;
      const auto word = planted.find(base->image + 4 * row.slot);
      image.U32(
          at, base->laid_out_at_run_time() || word == planted.end() ? RowWord(row) : word->second);
    }
  }
}

void PlantStageImageSlots(ImageBuilder& image,
                          const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const StageImageSlot& s : kStageImageSlots) {
    const rex::GuestAddr at = s.cls->image + 4 * s.slot;
    if (!planted.contains(at)) image.U32(at, s.routine);
  }
}

// Slot 13 of the fighter classes makes the graphics file name from the kind record's name: the
// fighter's graphics binding passes it the string to fill, the fighter and the record's name word,
// and looks the result up among the loaded files. The path builder of the kinds' files has that
// form (string, an argument it does not read, name) and makes the name by which the stages and
// scenes load a kind's file, so the fighter binds the file they loaded.
void PlantFighterFileNameSlot(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                              const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    const std::string_view name = t->name;
    if (t->laid_out_at_run_time() ||
        (name != "Fighter" && !NumberedClassKind(name, "FighterKind"))) {
      continue;
    }
    const rex::GuestAddr at = t->image + 4 * Fighter::kSlotGraphicsFileName;
    if (!planted.contains(at)) image.U32(at, BuildResourcePathAddress);
  }
}

// The deleting destructor (slot 0, which the registry calls with 1 when it reaps an object or
// destroys them all at a scene's end) of the fighter and controller classes whose own declarations
// leave it to the image. The game keeps one copy of identical code, and the classes' tables point
// at it: a class whose own members need no teardown destroys itself as its base does (for the
// fighters the one deleting destructor the game shares among all such fighter classes; for the
// controllers, the base controller's), and a class whose one member to tear down is a handle, or a
// sound cue, at +1884 beside input windows and press records shares the teardown the game gives
// for that layout: kind 14's (the handle) and kind 36's (the cue). Input windows and press records
// need no teardown of their own (the built destructors of kinds 14, 36 and 47 leave them).
//
// The fighter kinds whose classes add only input windows and press records (SequenceTimer,
// MultiPressRecord, ChordRecord) to their base.
constexpr uint8_t kKindsOfWindowsAndRecords[] = {1,  2,  3,  6,  9,  10, 13, 15, 19, 20, 21, 23, 25,
                                                 27, 28, 29, 30, 31, 34, 44, 45, 46, 48, 49, 54};

// The classes whose one member with a teardown is a handle (kind 14's layout) or a sound cue (kind
// 36's) at +1884; the rest of each class is input windows, press records and plain words.
#define QF_SAME_TEARDOWN_MEMBER(cls, member, owner, owner_member)                       \
  static_assert(std::is_same_v<decltype(cls::member), decltype(owner::owner_member)> && \
                offsetof(cls, member) == offsetof(owner, owner_member))
QF_SAME_TEARDOWN_MEMBER(FighterKind00, glow, FighterKind14, effect);
QF_SAME_TEARDOWN_MEMBER(FighterKind11, burstEffect, FighterKind14, effect);
QF_SAME_TEARDOWN_MEMBER(FighterKind51, handle, FighterKind14, effect);
QF_SAME_TEARDOWN_MEMBER(FighterKind52, handle, FighterKind14, effect);
QF_SAME_TEARDOWN_MEMBER(FighterKind05, loopCue, FighterKind36, cue);
QF_SAME_TEARDOWN_MEMBER(FighterKind08, cue, FighterKind36, cue);
QF_SAME_TEARDOWN_MEMBER(FighterKind26, loopCue, FighterKind36, cue);
QF_SAME_TEARDOWN_MEMBER(FighterKind33, cue, FighterKind36, cue);
#undef QF_SAME_TEARDOWN_MEMBER
static_assert(sizeof(FighterKind24) == sizeof(FighterKind00));  // kind 0's object, its own table
struct SharedTeardown {
  uint8_t kind;
  rex::GuestAddr destructor;
};
constexpr SharedTeardown kSharedTeardowns[] = {
    {0, FighterKind14::DeletingDestructorAddress},
    {11, FighterKind14::DeletingDestructorAddress},
    {24, FighterKind14::DeletingDestructorAddress},
    {51, FighterKind14::DeletingDestructorAddress},
    {52, FighterKind14::DeletingDestructorAddress},
    {5, FighterKind36::DeletingDestructorAddress},
    {8, FighterKind36::DeletingDestructorAddress},
    {26, FighterKind36::DeletingDestructorAddress},
    {33, FighterKind36::DeletingDestructorAddress},
    // Kind 53's object is kind 47's under a table of its own: kind 47's teardown is the whole of
    // it.
    {53, FighterKind47::DeletingDestructorAddress},
};
static_assert(kFighterKindClasses[53].bytes == sizeof(FighterKind47));

// Kind 4's class holds seventeen handles (the arc burst's shots), a layout no built destructor
// has: the play image's stand-in tears them down as a class's destructor does its members, last
// first, then the base, and frees the object when asked.
void PlayImageKind04Teardown(rex::Guest g, rex::GuestAddr fighter) {
  for (uint32_t k = FighterKind04::kShots; k-- > 0;) {
    Handle::Destruct(g, rex::AddrOf(fighter, &FighterKind04::shots) + k * sizeof(Handle));
  }
  Fighter::Destruct(g, fighter);
}

rex::GuestAddr FighterDeletingDestructor(uint32_t kind) {
  if (kind >= kFighterKindClasses.size()) return 0;
  if (kFighterKindClasses[kind].bytes == sizeof(Fighter) ||
      std::find(std::begin(kKindsOfWindowsAndRecords), std::end(kKindsOfWindowsAndRecords), kind) !=
          std::end(kKindsOfWindowsAndRecords)) {
    return PlainFighterDeletingDestructorAddress;
  }
  for (const SharedTeardown& t : kSharedTeardowns) {
    if (t.kind == kind) return t.destructor;
  }
  return kind == 4
             ? rex::HostRoutineAddress(&rex::GuestEntry<&DeleteThrough<&PlayImageKind04Teardown>>)
             : 0;
}

// Every controller class is the base controller or, for kinds 25 to 29, adds one halfword.
rex::GuestAddr ControllerDeletingDestructor(uint32_t kind) {
  static_assert(sizeof(ControllerKind25) == sizeof(FighterController) + 4);
  return kind >= kFirstBuiltControllerKind && kind <= kLastBuiltControllerKind
             ? FighterController::kDeletingDestructorAddress
             : 0;
}

// The kind of a class named by a prefix and the kind's number in two digits ("FighterKind07").
std::optional<uint32_t> NumberedClassKind(std::string_view name, std::string_view prefix) {
  if (!name.starts_with(prefix) || name.size() != prefix.size() + 2) return std::nullopt;
  const char tens = name[prefix.size()], units = name[prefix.size() + 1];
  if (!std::isdigit(static_cast<unsigned char>(tens)) ||
      !std::isdigit(static_cast<unsigned char>(units))) {
    return std::nullopt;
  }
  return uint32_t((tens - '0') * 10 + (units - '0'));
}

struct DestructorFamily {
  const char* prefix;  // the classes' names: the prefix, then the kind number in two digits
  rex::GuestAddr (*destructor)(uint32_t kind);
};
constexpr DestructorFamily kDestructorFamilies[] = {
    {"FighterKind", &FighterDeletingDestructor},
    {"ControllerKind", &ControllerDeletingDestructor},
};

void PlantDeletingDestructors(ImageBuilder& image, std::span<const rex::ClassTable* const> tables,
                              const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const rex::ClassTable* t : tables) {
    const std::string_view name = t->name;
    if (t->laid_out_at_run_time() || planted.contains(t->image)) continue;
    for (const DestructorFamily& f : kDestructorFamilies) {
      const std::optional<uint32_t> kind = NumberedClassKind(name, f.prefix);
      if (!kind) continue;
      if (const rex::GuestAddr routine = f.destructor(*kind)) image.U32(t->image, routine);
    }
    // The base class's own table: a fighter without members of its own is torn down by
    // Fighter::Destruct and freed when asked (kind 2's table, which the class pass lays out from
    // it, keeps that word: its members are input windows and press records).
    if (name == "Fighter") image.U32(t->image, PlainFighterDeletingDestructorAddress);
    // The stages' own controllers ("StageType20ControllerKind50") are the base controller's
    // layout and plain words (the stage's among them), which need no teardown: the base's
    // destructor is theirs.
    static_assert(sizeof(StageController) == sizeof(FighterController) + 4);
    if (name.starts_with("StageType") && name.find("Controller") != std::string_view::npos) {
      image.U32(t->image, FighterController::kDeletingDestructorAddress);
    }
  }
}

// The kind records of the built fighter kinds: one body and one set of speeds for all, in 16.16
// (y grows downwards, so a jump is negative).
// Slots of the effect classes that only the image's tables fill: the shared bodies that fit a
// class's members, each with why it is the plausible one.
// The classes' own routines are declared beside their views; these are what their tables hold
// besides (the ones the runs reach: a class without its destructor, update and draw would never
// end and never be drawn).
struct EffectImageSlot {
  const char* cls;
  rex::GuestAddr table;
  uint32_t slot;
  rex::GuestAddr routine;
};
constexpr rex::GuestAddr FamilyBTable(uint8_t number) {
  return family_b::kConstructors[family_b::RowOf(number)].table;
}
constexpr uint32_t kDestroy = GameObject::kSlotDeletingDestructor;
constexpr uint32_t kUpdate = GameObject::kSlotUpdate;
constexpr uint32_t kDraw = GameObject::kSlotDraw;
constexpr uint32_t kStep = EffectObject::kSlotStep;
// The destructors that fit a layout: the sprite at +388 and one display member at +916; a display
// member at +388 alone; the sprite and the owner's handle.
constexpr rex::GuestAddr kDestroyDisplayAt388 = family_b::kTeardowns[0].address;
constexpr rex::GuestAddr kDestroySpriteAndHandle = kOwnerSpriteDeletingDestructors[0].address;
// The address of the C family's deleting destructor over `body`.
constexpr rex::GuestAddr EffectCDeletingDestructor(Destructor body) {
  for (const DeletingDestructorOf& d : kEffectCDeletingDestructors) {
    if (d.destruct == body) return d.address;
  }
  return 0;
}
// The deleting destructor of the owner-display layout (the owner's handle at +916, a display
// member at +924, the sprite), and EffectC16's own.
constexpr rex::GuestAddr kDeleteOwnerDisplay =
    EffectCDeletingDestructor(&DestroyOwnerDisplayEffect);
constexpr rex::GuestAddr kDeleteEffectC16 = EffectCDeletingDestructor(&EffectC16::Destruct);
static_assert(kDeleteOwnerDisplay != 0 && kDeleteEffectC16 != 0);
// clang-format off
constexpr EffectImageSlot kEffectImageSlots[] = {
    // The family-B classes with a sprite and a display member whose steps the runs reach
    // (EffectB06, B09, B15 and B19; their destructor and draw are every such class's, below).
    // Their updates: the template that syncs the sprite's frame to the display's for EffectB19,
    // the one class of them with a frame sync (slot 18) of its own, which only that template
    // calls; the template whose sprite runs on its own timer for the others (EffectB15's sprite
    // is set to loop, which only its own timer makes use of).
    {"EffectB06", FamilyBTable(6), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB09", FamilyBTable(9), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB15", FamilyBTable(15), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB19", FamilyBTable(19), kUpdate, SpriteEffectObject::UpdateFrameSyncedAddress},
    // Their steps (EffectB09's is its own). EffectB06: of the two steps on the counter whose wrap
    // byte is +1152 (its display's), the one that moves and falls, as its random velocity asks.
    // EffectB15: its spawn gives it an acceleration and a life at +80, and its display is
    // DisplayObject40: the timed fall, on +80, accelerated, that steps that display's own
    // animation. EffectB19: an acceleration and a life at +80 too, but its DisplayObject41 has no
    // animator (and the counter steps' done byte would lie past its end): the shrinking fall on
    // +80, which steps no display.
    {"EffectB06", FamilyBTable(6), kStep, FallWhileAnimatingStepBAddress},
    {"EffectB15", FamilyBTable(15), kStep, TimedFallStepAddress},
    {"EffectB19", FamilyBTable(19), kStep, ShrinkingFallStepAddress},
    // The counter and the clock: a display member at +388 and nothing else to release.
    {"EffectB23", EffectB23::kVTable, kDestroy, kDestroyDisplayAt388},
    {"EffectB24", EffectB24::kVTable, kDestroy, kDestroyDisplayAt388},
    // The C family's sprite-and-display classes (hit marks, panels, popups): the destructor of
    // exactly those members (the reaping pass destroys finished hit marks, popups and panels
    // through it; the intro of the arena scenes waits for its panel to be gone).
    {"EffectC01", EffectC01::kVTable, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC24", 0x8200FA58, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC27", 0x8200FB40, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC28", EffectC28::kVTable, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC29", EffectC29::kVTable, kDestroy, kDeleteSpriteDisplayEffect},
    {"EffectC30", EffectC30::kVTable, kDestroy, kDeleteSpriteDisplayEffect},
    // The placed graphics (a display member at +388 and no sprite): the draw of that layout in
    // every display mode, as nothing else of theirs draws in display mode 1.
    {"EffectC13", EffectC13::kVTable, kDraw, DrawDisplayAt388Address},
    {"EffectC14", EffectC14::kVTable, kDraw, DrawDisplayAt388Address},
    // The owner-sprite copy with its counter: the sprite-and-handle destructor (its counter holds
    // nothing to release).
    {"EffectC39", owner_sprite::kClasses[owner_sprite::RowOf(39)].table, kDestroy, kDestroySpriteAndHandle},
    // The flat strip: the one update that fits its layout (its sprite at +584).
    {"EffectC52", EffectC52::kVTable, kUpdate, GrowingTrailUpdateAddress},
    // The growing effect that follows its owner (the stages' dissolves make one a frame): its own
    // update, which ends it once its display's counter has run out or its owner is gone, and the
    // deleting destructor of its layout.
    {"EffectC19", EffectC19::kVTable, kUpdate, EffectC19::UpdateAddress},
    {"EffectC19", EffectC19::kVTable, kDestroy, kDeleteOwnerDisplay},
    // The hit sparks and impact bursts the blows make (EffectC35; EffectC08 to C11, C36 and C37
    // on their two tables): the template whose sprite runs on its own timer, and the step that
    // plays their display's burst once and finishes them at its end (DisplayObject20's for
    // EffectC35, DisplayObject21's for the others); they do not move.
    {"EffectC35", EffectC35::kVTable, kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectC35", EffectC35::kVTable, kStep, AnimateOnceStepDAddress},
    {"EffectC08", effect_c::kImpactTable, kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectC08", effect_c::kImpactTable, kStep, AnimateOnceStepEAddress},
    {"EffectC10", effect_c::kImpactVariantTable, kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectC10", effect_c::kImpactVariantTable, kStep, AnimateOnceStepEAddress},
    // The spark tied to a partner (stage types 43 and 45's strike-down makes them): its own
    // update, which ends it with its owner or partner, and its own deleting destructor.
    {"EffectC16", EffectC16::kVTable, kUpdate, EffectC16::UpdateAddress},
    {"EffectC16", EffectC16::kVTable, kDestroy, kDeleteEffectC16},
    // The dust and debris of the floor and the fighters' feet: EffectB01 (the puffs of skids,
    // landings and knock-downs, and the spreads that drift apart or rise), EffectB20 and EffectB03
    // (the dust and the debris the attack objects raise where they sweep the floor). Their
    // updates: the frame-synced template for EffectB01 and EffectB20, the classes with a frame
    // sync (slot 18) of their own; the template whose sprite runs on its own timer for EffectB03.
    // Their steps, each the one step that runs their display's own animator and finishes them at
    // its end: for EffectB01's DisplayObject32, the drift by the velocity its spawners give (x
    // not mirrored); for EffectB03's DisplayObject23, the move by the velocity of its emit block,
    // x mirrored by its random facing; for EffectB20's DisplayObject24 (a counter at +208 with
    // its done byte at +216, and nothing else), the clamped count, in place (its block gives it
    // no velocity).
    {"EffectB01", FamilyBTable(1), kUpdate, SpriteEffectObject::UpdateFrameSyncedAddress},
    {"EffectB01", FamilyBTable(1), kStep, DriftWhileAnimatingStepAddress},
    {"EffectB03", FamilyBTable(3), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB03", FamilyBTable(3), kStep, MoveWhileAnimatingStepBAddress},
    {"EffectB20", FamilyBTable(20), kUpdate, SpriteEffectObject::UpdateFrameSyncedAddress},
    {"EffectB20", FamilyBTable(20), kStep, AnimateOnceStepIAddress},
    // The sparks a damaged kind-55 fighter gives off (EffectB04 and EffectB05, each a
    // DisplayObject22 in place, no velocity, no frame sync of its own): the template whose sprite
    // runs on its own timer, and the one step that runs DisplayObject22's animator and finishes
    // them at its end.
    {"EffectB04", FamilyBTable(4), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB04", FamilyBTable(4), kStep, AnimateOnceStepAAddress},
    {"EffectB05", FamilyBTable(5), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB05", FamilyBTable(5), kStep, AnimateOnceStepAAddress},
    // The smoke the orbiting familiars (LauncherObject07) puff every eighth frame, and the
    // sparkles of the shots: EffectB17, whose DisplayObject14 counts its frames with its done
    // byte at +1156 (display +240), which only the fall that steps that counter reads. Its update:
    // the template whose sprite runs on its own timer (it has no frame sync of its own).
    {"EffectB17", FamilyBTable(17), kUpdate, SpriteEffectObject::UpdateAddress},
    {"EffectB17", FamilyBTable(17), kStep, FallWhileAnimatingStepCAddress},
    // The guard effect, which a guarded hit spawns at the contact point (their draws, and the
    // destructors of the display-only layout, are their classes' own): its core, a
    // DisplayObject56 at +388 alone (the update that steps that member and finishes it once done);
    // and its two parts: EffectB12, a DisplayObject43 at +388 alone, whose fade finishes it (the
    // update that steps that member's fade); EffectB13, a SpriteEffectObject and nothing more,
    // with its life of 16 at +78 (the complete update of that layout and counter, the sprite
    // effect's own deleting destructor).
    {"EffectImpactCore", EffectImpactCore::kVTable, kUpdate, AnimateAndScaleUpdateAAddress},
    {"EffectB12", EffectB12::kVTable, kUpdate, AnimateAndScaleUpdateBAddress},
    {"EffectB13", FamilyBTable(13), kUpdate, GrowingSpriteUpdateAddress},
    {"EffectB13", FamilyBTable(13), kDestroy, SpriteEffectObject::kDeletingDestructorAddress},
};
// clang-format on
constexpr uint8_t DisplayOf(uint8_t number) {
  return family_b::kConstructors[family_b::RowOf(number)].display;
}
static_assert(DisplayOf(1) == 32 && DisplayOf(3) == 23 && DisplayOf(20) == 24 &&
              DisplayOf(4) == 22 && DisplayOf(5) == 22);

void PlantEffectImageSlots(ImageBuilder& image,
                           const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  for (const EffectImageSlot& s : kEffectImageSlots) {
    const rex::GuestAddr at = s.table + 4 * s.slot;
    if (!planted.contains(at)) image.U32(at, s.routine);
  }
  // The owner-sprite copies with the owner's handle (EffectC43 to C46 and C48): the
  // sprite-and-handle destructor, the one that releases exactly those members.
  for (const owner_sprite::Class& c : owner_sprite::kClasses) {
    if (c.layout != owner_sprite::Layout::kHandle) continue;
    const rex::GuestAddr at = c.table + 4 * kDestroy;
    if (!planted.contains(at)) image.U32(at, kDestroySpriteAndHandle);
  }
  // The family-B classes with a sprite at +388 and a display member at +916 (the sprite-owning
  // effects, each with its display): the destructor of exactly those members, which serves every
  // class of that layout, and the draw of the classes on the sprite class with a display member
  // (their tables end at slot 20). Only the classes whose step the runs reach have an update
  // (above); the others live on until their scene's teardown destroys them.
  for (const family_b::Constructor& c : family_b::kConstructors) {
    if (c.layout != family_b::Layout::kSpriteA) continue;
    for (const auto& [slot, routine] : {std::pair{kDestroy, kDeleteSpriteDisplayEffect},
                                        std::pair{kDraw, DrawSpriteDisplayEffectAddress}}) {
      const rex::GuestAddr at = c.table + 4 * slot;
      if (!planted.contains(at)) image.U32(at, routine);
    }
  }
}

// The per-frame preparation of the sprites and the movie record (slot 6 of their tables), which
// their owners call every frame before they register them: which routine the image's tables hold
// there is image data. The sprites' owners step the animation, then the vertex update builds the
// rectangles (the rotated sprite's quad, the strip's vertices) that the draws only read, so that
// is the sprites' preparation. The movie record keeps the picture quad its placement wrote until
// the next placement, and nothing of it changes from frame to frame: its preparation returns at
// once.
void PlayImageMovieNothingToPrepare(rex::Guest, rex::GuestAddr) {}
struct PreparationSlot {
  const rex::ClassTable* cls;
  rex::GuestAddr routine;
};
static_assert(SpriteObjectA::kSlotPrepareDraw == Fighter::kSpriteSlotPrepareDraw &&
              MovieRecord::kSlotPrepareDraw == Fighter::kSpriteSlotPrepareDraw);

void PlantPreparationSlots(ImageBuilder& image,
                           const std::map<rex::GuestAddr, rex::GuestAddr>& planted) {
  const PreparationSlot slots[] = {
      {&kSpriteObjectAClass, SpriteObjectA::UpdateVerticesAddress},
      {&kSpriteObjectBClass, SpriteObjectB::UpdateVerticesAddress},
      {&kSpriteObjectCClass, SpriteObjectC::UpdateVerticesAddress},
      {&kMovieRecordClass,
       rex::HostRoutineAddress(&rex::GuestEntry<&PlayImageMovieNothingToPrepare>)},
  };
  for (const PreparationSlot& s : slots) {
    const rex::GuestAddr at = s.cls->image + 4 * Fighter::kSpriteSlotPrepareDraw;
    if (!planted.contains(at)) image.U32(at, s.routine);
  }
}

// The kind records of the built fighter kinds (image data named by the kind record table): one
// body and one set of speeds for all, in 16.16 (y grows downwards, so a jump is negative).
struct PlayKind {
  int32_t width, height;
  int16_t acceleration;
  int8_t stats[FighterKindRecord::kStats];
  int32_t walk, jumpAlong, jumpAgainst, jump, gravity;
};
constexpr PlayKind kPlayKindRecord{.width = Fixed16(32),
                                   .height = Fixed16(64),
                                   .acceleration = 256,
                                   .stats = {5, 5, 5, 5, 5, 5},
                                   .walk = Fixed16(2),
                                   .jumpAlong = Fixed16(3),
                                   .jumpAgainst = Fixed16(2),
                                   .jump = Fixed16(-8),
                                   .gravity = Fixed16(0.5)};

// Where each kind's init points its fighter's record: the image address its class names, or the
// record its class lays out at run time (image data at no known address). The kind record table
// names the same record, so that the file a stage loads for a kind by the table's name is the one
// its fighter binds by its own record's. Kinds 16 to 18 take kind 2's standard record (their class
// picks the alternate only for kind 7). A built kind without a row (kind 37 has no init of its
// own) gets a record of its own that only the table names.
struct KindRecordRow {
  uint8_t kind;
  rex::GuestAddr record;
  rex::GuestAddr (*laidOut)(rex::Guest g) = nullptr;
};
// clang-format off
const KindRecordRow kKindRecordRows[] = {
    {0, FighterKind00::kInit.record},
    {1, FighterKind01::kKindRecord},
    {2, 0, [](rex::Guest g) { return GetKind02Records(g).standardRecord; }},
    {3, 0, [](rex::Guest g) { return GetKind03Records(g).record; }},
    {4, FighterKind04::kKindRecord},
    {5, FighterKind05::kKindRecord},
    {6, 0, [](rex::Guest g) { return GetKind06Records(g).record; }},
    {7, 0, [](rex::Guest g) { return GetKind02Records(g).alternateRecord; }},
    {8, kKind08Inits[0].record},
    {9, kFighterKind09Init.record},
    {10, FighterKind10::kKindRecord},
    {11, kKind11Inits[0].record},
    {12, kKind12Inits[0].record},
    {13, kKind13Inits[0].record},
    {14, FighterKind14::kKindRecord},
    {15, FighterKind15::kKindRecord},
    {16, 0, [](rex::Guest g) { return GetKind02Records(g).standardRecord; }},
    {17, 0, [](rex::Guest g) { return GetKind02Records(g).standardRecord; }},
    {18, 0, [](rex::Guest g) { return GetKind02Records(g).standardRecord; }},
    {19, kKinds19To21Inits[0].record},
    {20, kKinds19To21Inits[1].record},
    {21, kKinds19To21Inits[2].record},
    {22, kKind22Inits[0].record},
    {23, kKind23Inits[0].record},
    {24, FighterKind24::kInit.record},
    {25, kKind25Inits[0].record},
    {26, kKind26Inits[0].record},
    {27, kKind27Inits[0].record},
    {28, kKind28Inits[0].record},
    {29, kKind29Inits[0].record},
    {30, 0, [](rex::Guest g) { return GetKind30Records(g).record; }},
    {31, kKind31Inits[0].record},
    {32, kKind32Inits[0].record},
    {33, kKind33Inits[0].record},
    {34, kKind34Inits[0].record},
    {35, kKind35Inits[0].record},
    {36, kKind36Inits[0].record},
    {38, kKind38Init.record},
    {39, kKind39Inits[0].record},
    {40, kKind40Inits[0].record},
    {41, kKind41Inits[0].record},
    {42, kKind42Inits[0].record},
    {43, kKind43Inits[0].record},
    {44, FighterKind44::kKindRecord},
    {45, kKind45Inits[0].record},
    {46, FighterKind46::kKindRecord},
    {47, 0, [](rex::Guest g) { return GetKind47Records(g).record; }},
    {48, FighterKind48::kKindRecord},
    {49, FighterKind49::kKindRecord},
    {50, kKind50Init.record},
    {51, FighterKind51::kKindRecord},
    {52, kKind52Inits[0].record},
    {53, FighterKind53::kKindRecord},
    {54, FighterKind54::kKindRecord},
    {55, kKind55Init.record},
    {56, kFighterKind09Init.altRecord},
};
// clang-format on
static_assert(kFighterKind09Init.altKind == 56);

rex::GuestAddr KindRecordOf(rex::Guest g, uint8_t kind) {
  for (const KindRecordRow& r : kKindRecordRows) {
    if (r.kind == kind) return r.laidOut ? r.laidOut(g) : r.record;
  }
  return 0;
}

void FillKindRecord(rex::Guest g, rex::GuestAddr rec) {
  auto& r = g.ref<FighterKindRecord>(rec);
  r.width = kPlayKindRecord.width;
  r.height = kPlayKindRecord.height;
  r.accelerationBase = kPlayKindRecord.acceleration;
  for (uint32_t i = 0; i < FighterKindRecord::kStats; ++i)
    r.baseStats[i] = kPlayKindRecord.stats[i];
  for (KindParameterBlock* b : {&r.plain, &r.ruled}) {
    b->walkSpeed = kPlayKindRecord.walk;
    b->jumpSpeedAlong = kPlayKindRecord.jumpAlong;
    b->jumpSpeedAgainst = kPlayKindRecord.jumpAgainst;
    b->jumpSpeed = kPlayKindRecord.jump;
    b->gravity = kPlayKindRecord.gravity;
  }
  r.miniatureFactor = 1.0f;
}

void WriteKindRecord(rex::Guest g, rex::Runtime& runtime, ImageBuilder& image, rex::GuestAddr rec,
                     uint8_t kind) {
  GuestMemset(g.base, rec, 0, sizeof(FighterKindRecord));
  FillKindRecord(g, rec);
  auto& r = g.ref<FighterKindRecord>(rec);
  r.kindCode = kind;
  const std::string name = PlayFiles::FighterKindName(kind);
  const rex::GuestAddr text = runtime.heap().Alloc(uint32_t(name.size() + 1));
  image.String(text, name);
  r.name = text;
}

// The kinds' spawn defaults (image data): the team a stage's fighter of the kind takes. The party's
// kinds (the principal kinds 1 to 5, kind 7, kind 2's other form, and kind 0, the stage's own
// fighter in the party's slot 0) take team 0, every other kind the opponents' team 1, so that the
// party and the opponents can strike each other and the party's blows never fall on slot 0.
constexpr uint8_t kPartyTeam = 0;
constexpr uint8_t kOpponentTeam = 1;
void PlantKindSpawnTeams(ImageBuilder& image) {
  for (uint32_t kind = 0; kind < kFighterKinds; ++kind) {
    const bool party = kind <= 5 || kind == 7;
    image.U16(
        kKindSpawnDefaults + sizeof(KindSpawnDefaults) * kind + offsetof(KindSpawnDefaults, team),
        party ? kPartyTeam : kOpponentTeam);
  }
}

// Survival's enemies (scene 11, image data): the kinds its spawn groups bring on, list by list as
// the groups read them (each list ends where the next begins, the last just before the scene's
// class table). The spawn gives each enemy the controller word of its kind's record (the
// controller kind its computer player is built for, PlantKindControllerWords). The play image
// fills the lists with kinds whose computer players strike, so that survival's enemies come on
// and fight.
constexpr uint8_t kSurvivalKinds[] = {10, 44, 23, 25, 26, 33, 45, 27, 8, 29, 46, 14, 51};
void PlantSurvivalKinds(ImageBuilder& image) {
  uint32_t next = 0;
  std::set<rex::GuestAddr> filled;
  for (const SpawnGroupRow& row : kSpawnGroupRows) {
    if (!filled.insert(row.kinds).second) continue;  // groups that share a list
    for (int32_t i = 0; i < row.kindCount; ++i) {
      image.U16(row.kinds + 2 * uint32_t(i), kSurvivalKinds[next++ % std::size(kSurvivalKinds)]);
    }
  }
}

// The players' button configuration (image data): the default words every controller's
// configuration starts from (word k: the pad's buttons that set bit k of a fighter's input word),
// the binding word of each choice (choice i is the pad's button bit 12 + i, the bit the options'
// button test turns back into it) and the two groups' action codes (the configuration's word
// each choice of the saved options fills, the plain scheme's eight and the rule option's ten).
// The directions come from the pad's cross and left stick, the depth from the right stick; the
// default choices give A the first attack, X the second, Y the jump (the fighter's up, which the
// binding takes over from the cross) and B the reaction button, the shoulders and triggers the
// lanes, the effect and the special. Without them every fighter under a pad reads nothing.
constexpr std::array<uint32_t, kButtonConfigWords> kPlayDefaultButtonConfig = {
    kButtonUp | kLeftStickUp,
    kButtonDown | kLeftStickDown,
    kButtonLeft | kLeftStickLeft,
    kButtonRight | kLeftStickRight,
    kRightStickUp,
    kRightStickDown,
};
// An action code: the bit of the fighter's input word it sets.
constexpr uint16_t ActionCode(uint32_t input_bit) {
  return uint16_t(std::countr_zero(input_bit));
}
// The input word's bit that no choice of the fighters reads.
constexpr uint32_t kUnreadInputBit = 0x800;
// The actions in the order of the default choices: group A's X, Y, B, right shoulder, right
// trigger, left shoulder, left trigger and A; group B's X, Y, B, A, right stick press, right
// shoulder, right trigger, left shoulder, left trigger and left stick press (the bit no
// choice reads).
constexpr std::array<uint16_t, 8> kPlayGroupAActions = {
    ActionCode(fighter_input::kButton2),        ActionCode(Fighter::kInputAct),
    ActionCode(fighter_input::kReactionButton), ActionCode(Fighter::kInputButtonA),
    ActionCode(fighter_input::kEffectButton),   ActionCode(Fighter::kInputButtonB),
    ActionCode(fighter_input::kSpecialButton),  ActionCode(fighter_input::kButton1),
};
constexpr std::array<uint16_t, 10> kPlayGroupBActions = {
    ActionCode(fighter_input::kButton2),        ActionCode(Fighter::kInputAct),
    ActionCode(fighter_input::kReactionButton), ActionCode(fighter_input::kButton1),
    ActionCode(fighter_input::kButton3),        ActionCode(Fighter::kInputButtonA),
    ActionCode(fighter_input::kEffectButton),   ActionCode(Fighter::kInputButtonB),
    ActionCode(fighter_input::kSpecialButton),  ActionCode(kUnreadInputBit),
};
constexpr uint32_t kChoiceButtonBits = 12;
void PlantButtonConfiguration(ImageBuilder& image) {
  for (uint32_t k = 0; k < kPlayDefaultButtonConfig.size(); ++k) {
    image.U32(kDefaultButtonConfig + 4 * k, kPlayDefaultButtonConfig[k]);
  }
  for (uint32_t c = 0; c < ControllerConfig::kChoices; ++c) {
    image.U32(kBindingWords + 4 * c, 1u << (kChoiceButtonBits + c));
  }
  for (uint32_t i = 0; i < kPlayGroupAActions.size(); ++i) {
    image.U16(kGroupAActions + 2 * i, kPlayGroupAActions[i]);
  }
  for (uint32_t i = 0; i < kPlayGroupBActions.size(); ++i) {
    image.U16(kGroupBActions + 2 * i, kPlayGroupBActions[i]);
  }
}

// Every built kind's record, named by the first kind that takes it, and the table's word.
void PlantKindRecords(rex::Guest g, rex::Runtime& runtime, ImageBuilder& image) {
  std::set<rex::GuestAddr> written;
  for (uint8_t kind : BuiltFighterKinds(runtime)) {
    rex::GuestAddr rec = KindRecordOf(g, kind);
    if (rec == 0) rec = runtime.heap().Alloc(sizeof(FighterKindRecord));
    if (written.insert(rec).second) WriteKindRecord(g, runtime, image, rec, kind);
    image.U32(kFighterKindRecordTable + 4 * kind, rec);
  }
}

// The image's start-up tables as the entry point walks them: the object table lists every
// initialiser the tree builds (the game's and the platform libraries'), in ascending address
// order, and the containers they find empty come empty, as the image holds them.
uint32_t PlantStartupTables(rex::Runtime& runtime, ImageBuilder& image) {
  for (uint32_t s : kEmptyStrings) image.Words(s, {0, 0, 0, 0, 0, 15});
  for (uint32_t v : kEmptyVectors) image.Words(v, {0, 0, 0});
  std::vector<uint32_t> initialisers;
  for (std::span<const uint32_t> list : {std::span<const uint32_t>(kNamedBelowExitRoutines),
                                         std::span<const uint32_t>(kPlatformInitialisers)}) {
    for (uint32_t a : list) {
      if (runtime.LookupFunction(a)) initialisers.push_back(a);
    }
  }
  std::sort(initialisers.begin(), initialisers.end());
  rex::GuestAddr at = addr::kInitTableObjects;
  for (uint32_t a : initialisers) {
    if (at >= addr::kInitTableObjectsEnd) break;
    image.U32(at, a);
    at += 4;
  }
  return uint32_t(at - addr::kInitTableObjects) / 4;
}

// The stage banners' choice lists (image data: one record {list, count} per banner kind in the
// choice-list table, each list {choice value, text id} per choice). The kinds the stage rows reach
// get the values their scripts take their route by, in the order the scripts test them (the
// cursor starts on the first); a confirmed choice becomes the next stage type.
struct BannerChoices {
  int32_t kind;
  std::array<uint16_t, 5> values;
  uint32_t count;
};
constexpr BannerChoices kBannerChoiceLists[] = {
    {6, {30, 31, 32, 35, 37}, 5},  // the special event's five partings (stage type 21)
    {9, {44, 46, 47, 49}, 4},      // stage type 34's four routes
    {12, {53, 55}, 2},             // stage type 40's two
    {13, {53, 55, 57}, 3},         // stage types 43 and 45's three
    {16, {57, 59, 61}, 3},         // stage type 50's three
    {11, {47, 49, 51}, 3},         // stage type 37's three endings
    {15, {57, 59, 61}, 3},         // stage type 48's three
};

void PlantBannerChoices(rex::Runtime& runtime, ImageBuilder& image) {
  for (const BannerChoices& b : kBannerChoiceLists) {
    const rex::GuestAddr list = runtime.heap().Alloc(sizeof(BannerChoice) * b.count);
    for (uint32_t k = 0; k < b.count; ++k) {
      image.U16(list + sizeof(BannerChoice) * k, b.values[k]);
      image.U16(list + sizeof(BannerChoice) * k + 2, uint16_t(k));
    }
    image.Words(kTextListTableA + sizeof(ListRecord) * uint32_t(b.kind), {list, b.count});
  }
}

}  // namespace

std::vector<uint8_t> BuiltFighterKinds(const rex::Runtime& runtime) {
  std::vector<uint8_t> kinds;
  for (uint32_t k = 0; k < kFighterKindClasses.size(); ++k) {
    if (runtime.LookupFunction(kFighterKindClasses[k].constructor)) kinds.push_back(uint8_t(k));
  }
  return kinds;
}

PlayImage PlantPlayImage(rex::Guest g, rex::Runtime& runtime, ImageBuilder& image) {
  PlayImage out;
  for (const NamedWord& w : kPlayImageWords) {
    switch (w.form) {
      case NamedWord::kU32:
        image.U32(w.address, uint32_t(w.value));
        break;
      case NamedWord::kF32:
        image.F32(w.address, float(w.value));
        break;
      case NamedWord::kF64:
        image.F64(w.address, w.value);
        break;
    }
    ++out.namedWords;
  }
  // The random generators' table: slot 0 draws. The sprites' tint jitter draws from a generator
  // of its own, which its initialiser seeds as the other two.
  const rex::GuestAddr random_table = runtime.heap().Alloc(4);
  image.U32(random_table, RandomGeneratorNextAddress);
  for (rex::GuestAddr gen :
       {kPrimaryRandomGenerator, kSecondaryRandomGenerator, kSpriteJitterGenerator}) {
    g.ref<RandomGenerator>(gen).vtable = random_table;
  }
  PlantKindRecords(g, runtime, image);
  PlantKindSoundList(runtime, image);
  PlantKindSpawnTeams(image);
  PlantSurvivalKinds(image);
  PlantButtonConfiguration(image);
  PlantBannerChoices(runtime, image);
  out.initialisers = PlantStartupTables(runtime, image);
  PlantClassTableWords(image, GameClassTables(), out.classWords);
  PlantFighterBaseSlots(image, GameClassTables(), out.classWords);
  PlantStageBaseSlots(image, GameClassTables(), out.classWords);
  PlantWidgetFamilySlots(image, GameClassTables(), out.classWords);
  PlantStageImageSlots(image, out.classWords);
  PlantStageControllerBaseSlots(image, GameClassTables(), out.classWords);
  PlantDeletingDestructors(image, GameClassTables(), out.classWords);
  PlantFighterFileNameSlot(image, GameClassTables(), out.classWords);
  PlantEffectImageSlots(image, out.classWords);
  PlantPreparationSlots(image, out.classWords);
  return out;
}

void PlantRunTimeFighterData(rex::Guest g) {
  // The kind records that the built code lays out at run time (the image holds them at no known
  // address) hold the play runs' body, stats and speeds, as the image's own records do.
  const Kind02Records k02 = GetKind02Records(g);
  for (rex::GuestAddr rec :
       {k02.standardRecord, k02.alternateRecord, GetKind03Records(g).record,
        GetKind06Records(g).record, GetKind30Records(g).record, GetKind47Records(g).record}) {
    if (rec) FillKindRecord(g, rec);
  }
  PlantKindControllerWords(g);
  PlantFighterFrameTables(g, rex::Runtime::current()->heap());
  PlantStageFighterFiles(g, rex::Runtime::current()->heap());
  PlantShotFrameData(g, rex::Runtime::current()->heap());
}

}  // namespace qf::test
