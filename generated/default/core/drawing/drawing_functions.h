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
#include "core/drawing/matrix_identity.h"
#include "core/drawing/render_states.h"
#include "rex/ppc/function_table.h"

namespace qf {

inline constexpr auto kDrawingFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x824118F0, GetD3DDevice),
    QF_ENTRY(0x82411930, GetGraphicsState),
    QF_ENTRY(kCompareSortKeyGreater, CompareSortKeyGreater),
    QF_ENTRY(0x824119F0, InitSamplerState),
    QF_ENTRY(0x82411A40, SetStateWordOne),
    QF_ENTRY(0x82411A50, SetAddressClampUV),
    QF_ENTRY(0x82411CE8, MatrixIdentity),
    QF_ENTRY(0x82411DD0, SelectRenderPresetC),
    QF_ENTRY(0x82411E38, SelectRenderPresetB),
    QF_ENTRY(0x82411EA0, SelectRenderPresetA),
    QF_ENTRY(0x82411F08, BindTextureToStage),
    QF_ENTRY(0x824123D8, CameraMatricesInit),
    QF_ENTRY(0x82412560, GraphicsStateBlockInit),
    QF_ENTRY(0x82412B40, GraphicsStateReset),
    QF_ENTRY(0x82413CC8, ListClearAndFree),
    QF_ENTRY(0x82413E50, FrameBegin),
    QF_ENTRY(0x82414148, ReleaseResourceNode),
    QF_ENTRY(0x82414718, ReleaseResourceNodeThunk),
    QF_ENTRY(0x82414828, RegisterDrawable),
    QF_ENTRY(0x82414D48, DrawDispatch),
    QF_ENTRY(0x82414FF8, GetProgressRatio),
    QF_ENTRY(0x82415048, ScreenFaderIsIdle),
    QF_ENTRY(0x82415130, FaderSubmitQuad),
    QF_ENTRY(0x824151B0, FaderFadeToClear),
    QF_ENTRY(0x82415248, FaderFadeToColour),
    QF_ENTRY(0x82415310, FaderSetDrawLayer),
    QF_ENTRY(0x82415318, FaderSetSortKey),
    QF_ENTRY(0x824153B0, ScreenFadeToClear),
    QF_ENTRY(0x824153C8, ScreenFadeToColour),
    QF_ENTRY(0x82415440, FaderUpdate),
    QF_ENTRY(0x82415540, FaderInit),
    QF_ENTRY(0x828ECE28, InitDrawLayerLists),
    QF_ENTRY(0x828ECEA0, InitDrawPassLists),
    QF_ENTRY(kTeardownDrawLayerLists, TeardownDrawLayerLists),
    QF_ENTRY(kTeardownDrawPassLists, TeardownDrawPassLists),
});

}  // namespace qf
