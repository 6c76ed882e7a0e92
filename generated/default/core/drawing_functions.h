// Function-table entries of the drawing core: draw-layer lists and dispatch, frame begin and the
// deferred releases, graphics initialisation and its accessors, render-state records and preset
// caches, the quad sprite family and the faders.
#pragma once

#include <array>

#include "core/draw_lists.h"
#include "core/fader.h"
#include "core/frame_begin.h"
#include "core/graphics_init.h"
#include "core/quad_sprite.h"
#include "core/render_states.h"
#include "rex/ppc/function_table.h"

namespace qf {

// Pairs guest addresses with the routines of the drawing core that stand for them. The literal
// addresses repeat those given to QF_ROUTINE in the headers, such as 0x82413E50 for FrameBegin, so
// a change in one place has to be made in the other too. They are listed in ascending order, which
// makes an address quick to find. Routines declared without a guest address, such as FramePresent
// and DeferFreeGpuBlock, have no entry. std::to_array takes the length from the list, so an added
// entry needs no count, and as an inline variable the table is one object however many sources
// include it.
inline constexpr auto kDrawingFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x824118F0, GetD3DDevice),
    QF_ENTRY(0x82411930, GetGraphicsState),
    QF_ENTRY(kCompareSortKeyGreater, CompareSortKeyGreater),
    QF_ENTRY(0x824119F0, InitSamplerState),
    QF_ENTRY(0x82411A40, SetStateWordOne),
    QF_ENTRY(0x82411A50, SetAddressClampUV),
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
    QF_ENTRY(0x82422020, QuadSprite::Destruct),
    QF_ENTRY(0x824220B8, SetBlendSubtractAt48),
    QF_ENTRY(0x82422A00, QuadSpriteA::Construct),
    QF_ENTRY(0x82422AC0, QuadSpriteA::Place),
    QF_ENTRY(0x82422AF0, QuadSpriteB::Construct),
    QF_ENTRY(0x82422F20, QuadSpriteC::Construct),
    QF_ENTRY(0x828ECE28, InitDrawLayerLists),
    QF_ENTRY(0x828ECEA0, InitDrawPassLists),
    QF_ENTRY(kTeardownDrawLayerLists, TeardownDrawLayerLists),
    QF_ENTRY(kTeardownDrawPassLists, TeardownDrawPassLists),
});

}  // namespace qf
