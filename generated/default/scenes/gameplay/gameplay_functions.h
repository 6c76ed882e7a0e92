// Function-table entries of the game-play scene.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace qf {

// Lists the game-play routines that have a fixed guest address, one record for each routine
// declared with an address in gameplay_scene.h, so a routine added there needs an entry here too.
// Methods declared without an address, such as UpdateLayers, have no entry; the scene's class
// table reaches some of those.
inline constexpr auto kGameplayFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(ComposeSecondResourceFileName),
    QF_ROUTINE_ENTRY(GamePlayScene::ApplyDisplayModeLayout),
    QF_ROUTINE_ENTRY(GamePlayScene::ApplySceneColours),
    QF_ROUTINE_ENTRY(GamePlayScene::ApplyPlacement),
    QF_ROUTINE_ENTRY(GamePlayScene::PlaceObject),
    QF_ROUTINE_ENTRY(GamePlayScene::PlayCueOnActiveTrack),
    QF_ROUTINE_ENTRY(GamePlayScene::Destruct),
    QF_ROUTINE_ENTRY(GamePlayScene::BindLayerGraphics),
    QF_ROUTINE_ENTRY(GamePlayScene::PlaceHitObject),
    QF_ROUTINE_ENTRY(GamePlayScene::SwitchActiveTrackCue),
    QF_ROUTINE_ENTRY(GamePlayScene::CollectPlayerPressedBits),
    QF_ROUTINE_ENTRY(GamePlayScene::CreatePlacedObjects),
    QF_ROUTINE_ENTRY(GamePlayScene::UpdateLayerColourFades),
    QF_ROUTINE_ENTRY(GamePlayScene::DrawScene),
    QF_ROUTINE_ENTRY(GamePlayScene::Construct),
    QF_ROUTINE_ENTRY(GamePlayScene::ApplyLayerOptions),
    QF_ROUTINE_ENTRY(LayerProjection::ApplyStageParameters),
});

// Holds pointers, not copies: an inline constexpr table is one object across the whole program, so
// this entry and Construct's ClassTableAddress call name the same table.
inline constexpr auto kGameplayClassTables = std::to_array<const rex::ClassTable*>({
    &kGamePlaySceneClass,
});

}  // namespace qf
