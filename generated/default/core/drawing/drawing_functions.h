// Function-table entries of the drawing core (draw-layer lists and dispatch, frame begin and
// deferred releases, graphics initialisation, render states, faders): the routines that guest data
// or guest code reaches by address.
#pragma once

#include <array>

#include "core/drawing/draw_lists.h"
#include "core/drawing/fader.h"
#include "core/drawing/frame_begin.h"
#include "core/drawing/graphics_area.h"
#include "core/drawing/graphics_init.h"
#include "core/drawing/render_states.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"

namespace qf {

// Gathers one record per listed routine into a compile-time array, so that a guest address can be
// tied to the C++ function standing in for it. The names come from the headers included above,
// where QF_ROUTINE pairs each fader and draw-list routine listed here with its guest address.
// Helpers declared there as plain functions, such as FaderStateStep and RegisterDrawableImpl, have
// no entry. Entries from those two headers run in ascending address order, for example
// CompareSortKeyGreater at 0x824119D0 before ListClearAndFree at 0x82413CC8. std::to_array takes
// the length from the list, so a new entry needs no size change.
inline constexpr auto kDrawingFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(GetD3DDevice),
    QF_ROUTINE_ENTRY(GetGraphicsState),
    QF_ROUTINE_ENTRY(CompareSortKeyGreater),
    QF_ROUTINE_ENTRY(InitSamplerState),
    QF_ROUTINE_ENTRY(SetStateWordOne),
    QF_ROUTINE_ENTRY(SetAddressClampUV),
    QF_ROUTINE_ENTRY(SelectRenderPresetC),
    QF_ROUTINE_ENTRY(SelectRenderPresetB),
    QF_ROUTINE_ENTRY(SelectRenderPresetA),
    QF_ROUTINE_ENTRY(BindTextureToStage),
    QF_ROUTINE_ENTRY(CameraMatricesInit),
    QF_ROUTINE_ENTRY(GraphicsStateBlockInit),
    QF_ROUTINE_ENTRY(GraphicsStateReset),
    QF_ROUTINE_ENTRY(ListClearAndFree),
    QF_ROUTINE_ENTRY(FrameBegin),
    QF_ROUTINE_ENTRY(ReleaseResourceNode),
    QF_ROUTINE_ENTRY(ReleaseResourceNodeThunk),
    QF_ROUTINE_ENTRY(RegisterDrawable),
    QF_ROUTINE_ENTRY(DrawDispatch),
    QF_ROUTINE_ENTRY(GetProgressRatio),
    QF_ROUTINE_ENTRY(ScreenFaderIsIdle),
    QF_ROUTINE_ENTRY(FaderSubmitQuad),
    QF_ROUTINE_ENTRY(FaderFadeToClear),
    QF_ROUTINE_ENTRY(FaderFadeToColour),
    QF_ROUTINE_ENTRY(FaderSetDrawLayer),
    QF_ROUTINE_ENTRY(FaderSetSortKey),
    QF_ROUTINE_ENTRY(ScreenFadeToClear),
    QF_ROUTINE_ENTRY(ScreenFadeToColour),
    QF_ROUTINE_ENTRY(FaderUpdate),
    QF_ROUTINE_ENTRY(FaderInit),
    QF_ROUTINE_ENTRY(InitDrawLayerLists),
    QF_ROUTINE_ENTRY(InitDrawPassLists),
    QF_ROUTINE_ENTRY(TeardownDrawLayerLists),
    QF_ROUTINE_ENTRY(TeardownDrawPassLists),
});

}  // namespace qf
