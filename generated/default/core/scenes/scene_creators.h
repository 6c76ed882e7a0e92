// The scene switch's creators: each scene's `Create` (operator new of the scene, then its
// constructor; 0 without memory), declared beside its class. The switch calls them through their
// guest addresses, in the order of the scene ids they serve.
#pragma once

#include "rex/ppc/guest.h"
#include "scenes/arena/arena_scenes.h"
#include "scenes/extras/scene13.h"
#include "scenes/fighter_select/fighter_choice.h"
#include "scenes/fighter_select/fighter_selection.h"
#include "scenes/fighter_setup/scene5or6.h"
#include "scenes/leaderboard_result/scene20.h"
#include "scenes/lobbies/scene15or16.h"
#include "scenes/lobbies/scene17.h"
#include "scenes/lobbies/scene18or19.h"
#include "scenes/main_menu/logo_screen.h"
#include "scenes/main_menu/main_menu_scene.h"
#include "scenes/presentation/scene12.h"
#include "scenes/profile_names/scene14.h"
#include "scenes/stage/create_stage.h"

namespace qf {

// Every creator, in the order of the scene ids it serves (scenes 5 and 6, 15 and 16, 18 and 19
// share one, told apart by its argument; scene 3's takes the previous id, scene 12's whether it
// comes from scene 13).
inline constexpr rex::GuestAddr kSceneCreators[] = {
    Scene2::CreateAddress,      Scene3::CreateAddress,  Scene4::CreateAddress,
    Scene5Or6::CreateAddress,   Scene7::CreateAddress,  CreateStageAddress,
    Scene9::CreateAddress,      Scene10::CreateAddress, Scene11::CreateAddress,
    Scene12::CreateAddress,     Scene13::CreateAddress, Scene14::CreateAddress,
    Scene15Or16::CreateAddress, Scene17::CreateAddress, Scene18Or19::CreateAddress,
    Scene20::CreateAddress};

}  // namespace qf
