// Function-table entries of the display objects: the base, its slot answers and destructors, the
// frame animators, the placement methods and the draws.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/display/countdown_fades.h"
#include "world/display/digit_displays.h"
#include "world/display/display_class_tables.h"
#include "world/display/display_construction.h"
#include "world/display/display_object.h"
#include "world/display/display_placement.h"
#include "world/display/effect_display_members.h"
#include "world/display/fade_spin_effects.h"
#include "world/display/frame_animators.h"
#include "world/display/glyph_strings.h"
#include "world/display/number_layouts.h"
#include "world/display/player_labels.h"
#include "world/display/status_plate.h"
#include "world/display/strip_builders.h"
#include "world/display/trail_displays.h"
#include "world/display/transition_panel.h"
#include "world/display/trig_ease.h"
#include "world/display/vector12.h"

namespace qf {

// Gathers the display module's routines into constant tables of function records, built at compile
// time, that tie guest entry points to the C++ functions. Routines with a body of their own are
// named one by one in this first list; families that differ only in their data come from row
// tables and are joined to it in the second. A routine therefore belongs in one of the two places,
// depending on how it is declared. The array takes its length from its initialiser, so adding an
// entry needs no count to be changed.
inline constexpr auto kDisplayRoutines = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(DisplayObject::Construct),
    QF_ROUTINE_ENTRY(DisplayObject::Draw),
    QF_ROUTINE_ENTRY(FlipOffset2D),
    QF_ROUTINE_ENTRY(FlipOffsetRotated2D),
    QF_ROUTINE_ENTRY(SetAnimationSetClamped),
    QF_ROUTINE_ENTRY(SetValueClamped99),
    QF_ROUTINE_ENTRY(StepCounterAndDrift),
    QF_ROUTINE_ENTRY(StepFrameCounterWrapA),
    QF_ROUTINE_ENTRY(StepFrameCounterWrapB),
    QF_ROUTINE_ENTRY(StepFrameCounterGlobalB),
    QF_ROUTINE_ENTRY(StepFrameCounterGlobalC),
    QF_ROUTINE_ENTRY(StepFrameCounterGlobalA),
    QF_ROUTINE_ENTRY(StepFrameCounterLatchC),
    QF_ROUTINE_ENTRY(StepFrameCounterClamp),
    QF_ROUTINE_ENTRY(StepDelayedFrameCounter18),
    QF_ROUTINE_ENTRY(StartFrameAnimation0),
    QF_ROUTINE_ENTRY(StartFrameAnimation1),
    QF_ROUTINE_ENTRY(SetAnimationIndex0),
    QF_ROUTINE_ENTRY(SetAnimationIndex1),
    QF_ROUTINE_ENTRY(SetAnimationIndex2),
    QF_ROUTINE_ENTRY(SetAnimationIndex3),
    QF_ROUTINE_ENTRY(ClearWordAt356),
    QF_ROUTINE_ENTRY(DisplayObject3::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject7::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject15::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject16::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject20::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject21::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject43::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject51::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject11::PlaceRotatedCellTrio),
    QF_ROUTINE_ENTRY(DisplayObject46::PlaceRotatedCellSet),
    QF_ROUTINE_ENTRY(DisplayObject19::Draw),
    QF_ROUTINE_ENTRY(DisplayObject20::Draw),
    QF_ROUTINE_ENTRY(DisplayObject21::Draw),
    QF_ROUTINE_ENTRY(DisplayObject50::Draw),
    QF_ROUTINE_ENTRY(DisplayObject50::SetItemBlock),
    QF_ROUTINE_ENTRY(DisplayObject50::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject51::StepBlink),
    QF_ROUTINE_ENTRY(DisplayObject55::Show),
    QF_ROUTINE_ENTRY(DisplayObject55::Hide),
    QF_ROUTINE_ENTRY(DisplayObject55::IsShown),
    QF_ROUTINE_ENTRY(DisplayObject55::IsSteady),
    QF_ROUTINE_ENTRY(DisplayObject55::IsHidden),
    QF_ROUTINE_ENTRY(DisplayObject55::StepState),
    QF_ROUTINE_ENTRY(DisplayObject55::Update),
    QF_ROUTINE_ENTRY(DisplayObject55::UpdateGeometry),
    QF_ROUTINE_ENTRY(DisplayObject5::SetNumber),
    QF_ROUTINE_ENTRY(DisplayObject6::SetNumber),
    QF_ROUTINE_ENTRY(DisplayObject8::SetNumber),
    QF_ROUTINE_ENTRY(DisplayObject9::SetClockTime),
    QF_ROUTINE_ENTRY(DisplayObject52::BuildDigitRects),
    QF_ROUTINE_ENTRY(DisplayObject53::BuildDigitRects),
    QF_ROUTINE_ENTRY(DisplayObject54::BuildDigitRects),
    QF_ROUTINE_ENTRY(DisplayObject57::Draw),
    QF_ROUTINE_ENTRY(DisplayObject58::Draw),
    QF_ROUTINE_ENTRY(DisplayObject58::DrawPoints),
    QF_ROUTINE_ENTRY(DisplayObject58::DrawLine),
    QF_ROUTINE_ENTRY(DisplayObject19::Construct),
    QF_ROUTINE_ENTRY(DisplayObject46::Construct),
    QF_ROUTINE_ENTRY(DisplayObject55::Construct),
    QF_ROUTINE_ENTRY(DisplayObject57::Construct),
    QF_ROUTINE_ENTRY(DisplayObject58::Construct),
    QF_ROUTINE_ENTRY(DisplayObject44::ResetFadeSpin),
    QF_ROUTINE_ENTRY(DisplayObject45::ResetFadeSpin),
    QF_ROUTINE_ENTRY(DisplayObject46::ResetBurst),
    QF_ROUTINE_ENTRY(DisplayObject46::StepBurst),
    QF_ROUTINE_ENTRY(DisplayObject19::StepParticles),
    QF_ROUTINE_ENTRY(DisplayObject19::BuildParticleQuads),
    QF_ROUTINE_ENTRY(DisplayObject20::StepBurst),
    QF_ROUTINE_ENTRY(DisplayObject21::StepBurst),
    QF_ROUTINE_ENTRY(Vector12PushBack),
    QF_ROUTINE_ENTRY(Vector12Grow),
    QF_ROUTINE_ENTRY(Vector12Reallocate),
    QF_ROUTINE_ENTRY(Vector12Allocate),
    QF_ROUTINE_ENTRY(Vector12Erase),
    QF_ROUTINE_ENTRY(DisplayObject43::StepFade),
    QF_ROUTINE_ENTRY(DisplayObject44::PlaceMirroredPair),
    QF_ROUTINE_ENTRY(DisplayObject56::PlaceMirroredRectPair),
    QF_ROUTINE_ENTRY(DisplayObject56::StepState),
    QF_ROUTINE_ENTRY(DisplayObject56::Step),
    QF_ROUTINE_ENTRY(DisplayObject1::BuildWaveRibbon),
    QF_ROUTINE_ENTRY(DisplayObject2::BuildBarStrip),
    QF_ROUTINE_ENTRY(DisplayObject57::RebuildTrail),
    QF_ROUTINE_ENTRY(DisplayObject57::BuildStrip),
    QF_ROUTINE_ENTRY(DisplayObject57::BuildDottedPath),
    QF_ROUTINE_ENTRY(DisplayObject58::RebuildLine),
    QF_ROUTINE_ENTRY(DisplayObject58::BuildDottedLine),
    QF_ROUTINE_ENTRY(DisplayObject59::BuildRibbon),
    QF_ROUTINE_ENTRY(DisplayObject60::AppendGlyph),
    QF_ROUTINE_ENTRY(DisplayObject60::AppendStringLeftward),
    QF_ROUTINE_ENTRY(DisplayObject61::DestroyMembers),
    QF_ROUTINE_ENTRY(DisplayObject61::SetKind),
    QF_ROUTINE_ENTRY(DisplayObject61::SetNumberA),
    QF_ROUTINE_ENTRY(DisplayObject61::SetNumberB),
    QF_ROUTINE_ENTRY(DisplayObject61::UpdateGeometry),
    QF_ROUTINE_ENTRY(GetPlayerDisplayName),
    QF_ROUTINE_ENTRY(DisplayObject62::BuildNameLabel),
    QF_ROUTINE_ENTRY(DisplayObject63::BuildTagLabel),
    QF_ROUTINE_ENTRY(DisplayObject63::DrawNamePart),
    QF_ROUTINE_ENTRY(TrigEaseLerp),
    QF_ROUTINE_ENTRY(DestroyTwoArrayDisplayMember),
    QF_ROUTINE_ENTRY(DestroyThreeArrayDisplayMember),
    QF_ROUTINE_ENTRY(DestroyEffectC51Display),
    QF_ROUTINE_ENTRY(DestroyEffectC53Display),
});

// Joins the hand-named records with those made from row tables. A new row in a table such as
// kTrivialOverrides or kDisplayDeletingDestructors arrives through its RowEntries term, while a
// new table needs a term of its own here. The row type names the shared code: for
// kTrivialOverrides, RunDisplayRow passes the row's answer and value to AnswerSlot, so twenty slot
// functions share one body. DisplayObject50::Construct is missing from the list above because it
// is a plain static function with a separate address constant, and its record comes from the
// constructor catalogue.
inline constexpr auto kDisplayFunctions = rex::JoinFunctionLists(
    kDisplayRoutines, rex::RowEntries<DisplayRow, kTrivialOverrides>(),
    rex::RowEntries<DeletingDestructorRow, kDisplayDeletingDestructors>(),
    rex::RowEntries<DisplayRow, kTableAnimators>(),
    rex::RowEntries<DisplayRow, kFrameOffsetPlacements>(),
    rex::RowEntries<DisplayRow, kCellPlacements>(),
    rex::RowEntries<DisplayRow, kRotatedFramePlacements>(),
    rex::RowEntries<DisplayRow, kRotatedCellPlacements>(),
    rex::RowEntries<DisplayRow, kMirroredPairPlacements>(),
    rex::RowEntries<DisplayRow, kFadeSpinSteps>(),
    rex::RowEntries<DisplayConstructorRow, display_build::kDisplayConstructors>(),
    rex::RowEntries<ConstructorRows<&ConstructDisplay2Variant>::Row, kDisplay2Variants>(),
    rex::RowEntries<ConstructorRows<&ConstructDisplay15Variant>::Row, kDisplay15Variants>(),
    rex::RowEntries<ConstructorRows<&ConstructDisplayIndexVariant>::Row, kDisplayIndexVariants>(),
    rex::RowEntries<ConstructorRows<&ConstructDisplay59>::Row, kDisplay59Constructors>(),
    rex::RowEntries<DisplayRow, kDigitRectBuilders>(), rex::RowEntries<AppendRect, kAppendRects>(),
    rex::RowEntries<SlotLabelTest, kSlotLabelTests>(), rex::RowEntries<TablePart, kTableParts>());

// The 64 display classes (display_class_tables.h).
inline constexpr auto kDisplayClassTables = kDisplayClassList;

}  // namespace qf
