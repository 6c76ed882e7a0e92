// What every stage type has in common, one header per part; this one gathers them for the types
// that take them all. A stage type is one class derived from Stage that supplies the stage's
// scripted course: stage_type_rows.h holds its constructor, destructor and event method (the
// phase loop, with the rows that make them routines of the class); phase_spawners.h the spawners
// that make each phase's event task and wait for it; event_tasks.h the event tasks' watched slots,
// construction, view and run, event_script.h the frame their steps run in and task_classes.h
// their class tables and finished tests; slot_command_interpreter.h the per-slot command
// interpreter (the stage's slot 13) and slot_command_actions.h the commands many types share;
// stage_fighters.h the fighters the scripts drive (spawns, principals, actions, the first
// principal's upkeep); stage_fades.h the music fades and scene colour shifts; wave_end.h the end of
// a stage that waits for its waves; data_getters.h the getters that hand the type's image records
// to the stage base; stage_controller.h the stage types' own controllers. Guest main thread only.
#pragma once

#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "stages/shape/data_getters.h"
#include "stages/shape/event_script.h"
#include "stages/shape/event_tasks.h"
#include "stages/shape/phase_spawners.h"
#include "stages/shape/slot_command_actions.h"
#include "stages/shape/slot_command_interpreter.h"
#include "stages/shape/stage_controller.h"
#include "stages/shape/stage_fades.h"
#include "stages/shape/stage_fighters.h"
#include "stages/shape/stage_type_rows.h"
#include "stages/shape/task_classes.h"
#include "stages/shape/wave_end.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;
using rex::ppc::Fixed16;

}  // namespace qf
