// Function-table entries and class tables of the translated game: the entry list and the class list
// of every module, joined. One module a line, in the order of the folders, so that modules added
// side by side merge cleanly.
#pragma once

#include <array>

#include "core/clamps/clamps_functions.h"
#include "core/containers/containers_functions.h"
#include "core/drawing/drawing_functions.h"
#include "core/files/files_functions.h"
#include "core/flow/flow_functions.h"
#include "core/graphics/graphics_functions.h"
#include "core/handles/handles_functions.h"
#include "core/initialisers/initialisers_functions.h"
#include "core/input/input_functions.h"
#include "core/lists/lists_functions.h"
#include "core/lockstep/lockstep_functions.h"
#include "core/main_loop/main_loop_functions.h"
#include "core/maths/maths_functions.h"
#include "core/movie/movie_functions.h"
#include "core/packs/packs_functions.h"
#include "core/program/program_functions.h"
#include "core/random/random_functions.h"
#include "core/records/records_functions.h"
#include "core/scenes/scenes_functions.h"
#include "core/session/session_functions.h"
#include "core/shared/shared_functions.h"
#include "core/sound/sound_functions.h"
#include "core/sprites/sprites_functions.h"
#include "core/system/system_functions.h"
#include "core/text/text_functions.h"
#include "core/timing/timing_functions.h"
#include "fighters/kind00/kind00_functions.h"
#include "fighters/kind01/kind01_functions.h"
#include "fighters/kind02/kind02_functions.h"
#include "fighters/kind03/kind03_functions.h"
#include "fighters/kind04/kind04_functions.h"
#include "fighters/kind05/kind05_functions.h"
#include "fighters/kind06/kind06_functions.h"
#include "fighters/kind08/kind08_functions.h"
#include "fighters/kind09/kind09_functions.h"
#include "fighters/kind10/kind10_functions.h"
#include "fighters/kind11/kind11_functions.h"
#include "fighters/kind12/kind12_functions.h"
#include "fighters/kind14/kind14_functions.h"
#include "fighters/kind15/kind15_functions.h"
#include "fighters/kind22/kind22_functions.h"
#include "fighters/kind23/kind23_functions.h"
#include "fighters/kind25/kind25_functions.h"
#include "fighters/kind26/kind26_functions.h"
#include "fighters/kind27/kind27_functions.h"
#include "fighters/kind29/kind29_functions.h"
#include "fighters/kind30/kind30_functions.h"
#include "fighters/kind32/kind32_functions.h"
#include "fighters/kind33/kind33_functions.h"
#include "fighters/kind35/kind35_functions.h"
#include "fighters/kind36/kind36_functions.h"
#include "fighters/kind37/kind37_functions.h"
#include "fighters/kind38/kind38_functions.h"
#include "fighters/kind39/kind39_functions.h"
#include "fighters/kind40/kind40_functions.h"
#include "fighters/kind41/kind41_functions.h"
#include "fighters/kind42/kind42_functions.h"
#include "fighters/kind43/kind43_functions.h"
#include "fighters/kind44/kind44_functions.h"
#include "fighters/kind45/kind45_functions.h"
#include "fighters/kind46/kind46_functions.h"
#include "fighters/kind47/kind47_functions.h"
#include "fighters/kind48/kind48_functions.h"
#include "fighters/kind49/kind49_functions.h"
#include "fighters/kind50/kind50_functions.h"
#include "fighters/kind51/kind51_functions.h"
#include "fighters/kind52/kind52_functions.h"
#include "fighters/kind55/kind55_functions.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "scenes/arena/arena_functions.h"
#include "scenes/extras/extras_functions.h"
#include "scenes/fighter_select/fighter_select_functions.h"
#include "scenes/fighter_setup/fighter_setup_functions.h"
#include "scenes/gameplay/gameplay_functions.h"
#include "scenes/hud/hud_functions.h"
#include "scenes/leaderboard_result/leaderboard_result_functions.h"
#include "scenes/lobbies/lobbies_functions.h"
#include "scenes/main_menu/main_menu_functions.h"
#include "scenes/presentation/presentation_functions.h"
#include "scenes/profile_names/profile_names_functions.h"
#include "scenes/stage/stage_functions.h"
#include "stages/intermediate_stage/intermediate_stage_functions.h"
#include "stages/types_00_06/types_00_06_functions.h"
#include "stages/types_07_13/types_07_13_functions.h"
#include "stages/types_14_20/types_14_20_functions.h"
#include "stages/types_21_33/types_21_33_functions.h"
#include "stages/types_34_50/types_34_50_functions.h"
#include "stages/types_51_65/types_51_65_functions.h"
#include "ui/elements/elements_functions.h"
#include "ui/menu_pages/menu_pages_functions.h"
#include "ui/menus/menus_functions.h"
#include "ui/panels/panels_functions.h"
#include "ui/profile_dialog/profile_dialog_functions.h"
#include "ui/widgets/widgets_functions.h"
#include "world/actions/actions_functions.h"
#include "world/attached_displays/attached_displays_functions.h"
#include "world/attacks/attacks_functions.h"
#include "world/collision/collision_functions.h"
#include "world/display/display_functions.h"
#include "world/effects/effects_functions.h"
#include "world/effects_c/effects_c_functions.h"
#include "world/fighter_input/fighter_input_functions.h"
#include "world/fighter_services/fighter_services_functions.h"
#include "world/fighters/fighters_functions.h"
#include "world/hit_objects/hit_objects_functions.h"
#include "world/motion/motion_functions.h"
#include "world/objects/objects_functions.h"
#include "world/reactions/reactions_functions.h"

namespace qf {

// clang-format off
inline constexpr auto kGameFunctions = rex::JoinFunctionLists(
    kClampsFunctions,
    kContainersFunctions,
    kDrawingFunctions,
    kFilesFunctions,
    kFlowFunctions,
    kGraphicsFunctions,
    kHandlesFunctions,
    kInitialisersFunctions,
    kInputFunctions,
    kListsFunctions,
    kLockstepFunctions,
    kMainLoopFunctions,
    kMathsFunctions,
    kMovieFunctions,
    kPacksFunctions,
    kProgramFunctions,
    kRandomFunctions,
    kRecordsFunctions,
    kScenesFunctions,
    kSessionFunctions,
    kSharedFunctions,
    kSoundFunctions,
    kSpritesFunctions,
    kSystemFunctions,
    kTextFunctions,
    kTimingFunctions,
    kActionsFunctions,
    kAttachedDisplaysFunctions,
    kAttacksFunctions,
    kCollisionFunctions,
    kDisplayFunctions,
    kEffectsFunctions,
    kEffectsCFunctions,
    kFighterInputFunctions,
    kFighterServicesFunctions,
    kFightersFunctions,
    kHitObjectsFunctions,
    kMotionFunctions,
    kObjectsFunctions,
    kReactionsFunctions,
    kElementsFunctions,
    kMenusFunctions,
    kPanelsFunctions,
    kProfileDialogFunctions,
    kWidgetsFunctions,
    kGameplayFunctions,
    kHudFunctions,
    kStageFunctions,
    kKind00Functions,
    kKind01Functions,
    kKind02Functions,
    kKind54Functions,
    kKind03Functions,
    kKind04Functions,
    kKind05Functions,
    kKind06Functions,
    kKind08Functions,
    kKind09Functions,
    kKind10Functions,
    kKind15Functions,
    kKind23Functions,
    kKind25Functions,
    kKind26Functions,
    kKind27Functions,
    kKind29Functions,
    kKind30Functions,
    kKind33Functions,
    kKind35Functions,
    kKind36Functions,
    kKind39Functions,
    kKind40Functions,
    kKind41Functions,
    kKind42Functions,
    kKind43Functions,
    kKind44Functions,
    kKind14Functions,
    kKind46Functions,
    kKind45Functions,
    kKind47Functions,
    kKind48Functions,
    kKind49Functions,
    kKind51Functions,
    kKind12Functions,
    kKind22Functions,
    kKind32Functions,
    kKind34Functions,
    kKind37Functions,
    kKind38Functions,
    kKind50Functions,
    kKind55Functions,
    kKind52Functions,
    kKind11Functions,
    kArenaFunctions,
    kIntermediateStageFunctions,
    kTypes00To06Functions,
    kTypes07To13Functions,
    kTypes14To20Functions,
    kTypes21To33Functions,
    kTypes34To50Functions,
    kTypes51To65Functions,
    kMainMenuFunctions,
    kFighterSelectFunctions,
    kFighterSetupFunctions,
    kPresentationFunctions,
    kLeaderboardResultFunctions,
    kLobbiesFunctions,
    kExtrasFunctions,
    kProfileNamesFunctions);

// Only lists named here reach BindGameClasses and GameClassTables, so a module's new list must be
// added by hand; adding it to kGameFunctions does not bring it in. The two joins are not parallel:
// kMenuPagesClassTables appears only here, while kMathsFunctions, kListsFunctions and
// kKind54Functions have no counterpart here. Their orders differ as well: kind 08 follows kind 15
// here but kind 06 there, so a position in one says nothing about the other. Being inline
// constexpr, the joined list is one object with static storage across all source files, which
// keeps the span returned by GameClassTables valid for the whole run.
inline constexpr auto kGameClassTables = rex::JoinClassLists(
    kFlowClassTables,
    kGraphicsClassTables,
    kHandlesClassTables,
    kInputClassTables,
    kMainLoopClassTables,
    kMovieClassTables,
    kScenesClassTables,
    kSessionClassTables,
    kSpritesClassTables,
    kTextClassTables,
    kAttachedDisplaysClassTables,
    kAttacksClassTables,
    kCollisionClassTables,
    kDisplayClassTables,
    kEffectsClassTables,
    kEffectsCClassTables,
    kFighterServicesClassTables,
    kFightersClassTables,
    kHitObjectsClassTables,
    kObjectsClassTables,
    kElementsClassTables,
    kMenuPagesClassTables,
    kMenusClassTables,
    kPanelsClassTables,
    kProfileDialogClassTables,
    kWidgetsClassTables,
    kGameplayClassTables,
    kHudClassTables,
    kStageClassTables,
    kKind00ClassTables,
    kKind01ClassTables,
    kKind02ClassTables,
    kKind03ClassTables,
    kKind04ClassTables,
    kKind05ClassTables,
    kKind06ClassTables,
    kKind09ClassTables,
    kKind10ClassTables,
    kKind15ClassTables,
    kKind08ClassTables,
    kKind23ClassTables,
    kKind25ClassTables,
    kKind26ClassTables,
    kKind27ClassTables,
    kKind29ClassTables,
    kKind30ClassTables,
    kKind33ClassTables,
    kKind35ClassTables,
    kKind36ClassTables,
    kKind39ClassTables,
    kKind40ClassTables,
    kKind41ClassTables,
    kKind42ClassTables,
    kKind43ClassTables,
    kKind44ClassTables,
    kKind14ClassTables,
    kKind46ClassTables,
    kKind45ClassTables,
    kKind47ClassTables,
    kKind48ClassTables,
    kKind49ClassTables,
    kKind51ClassTables,
    kKind12ClassTables,
    kKind22ClassTables,
    kKind32ClassTables,
    kKind34ClassTables,
    kKind37ClassTables,
    kKind38ClassTables,
    kKind50ClassTables,
    kKind55ClassTables,
    kKind52ClassTables,
    kKind11ClassTables,
    kArenaClassTables,
    kIntermediateStageClassTables,
    kTypes00To06ClassTables,
    kTypes07To13ClassTables,
    kTypes14To20ClassTables,
    kTypes21To33ClassTables,
    kTypes34To50ClassTables,
    kTypes51To65ClassTables,
    kMainMenuClassTables,
    kFighterSelectClassTables,
    kFighterSetupClassTables,
    kPresentationClassTables,
    kLeaderboardResultClassTables,
    kLobbiesClassTables,
    kExtrasClassTables,
    kProfileNamesClassTables);
// clang-format on

}  // namespace qf
