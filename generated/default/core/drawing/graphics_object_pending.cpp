// The graphics object class comes with the shared graphics services; until then the graphics
// slots reach its constructor here.
#include "quillfang_pch.h"

#include "core/drawing/graphics_object.h"

namespace qf {

QF_PLACEHOLDER(GuestAddr, GraphicsObject::Construct, Guest g, GuestAddr object)

}  // namespace qf
