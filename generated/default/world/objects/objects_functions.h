// Function-table entries of the world objects: the root class, its records and the object
// registry with its world-step passes.
#pragma once

#include <array>

#include "rex/ppc/class_table.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/routine.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf {

// Gathers the guest routines declared by the root object class, its records and the registry into
// one compile-time table, with a second table for the class itself. For the registry routines the
// entries follow ascending guest address, not declaration order: TickCooldowns at 0x8243F120
// stands before GetObjectRegistryWord at 0x8243F178, and Init at 0x8243FE40 comes later. The array
// takes its size from the list, so a new entry needs no count changed.
inline constexpr auto kObjectsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ROUTINE_ENTRY(GetObjectRegistryHeadWord),
    QF_ROUTINE_ENTRY(ObjectRegistry::TickCooldowns),
    QF_ROUTINE_ENTRY(GetObjectRegistryWord),
    QF_ROUTINE_ENTRY(SetObjectRegistryWord),
    QF_ROUTINE_ENTRY(GameObject::InitRecord308),
    QF_ROUTINE_ENTRY(GameObject::InitRecord8),
    QF_ROUTINE_ENTRY(EmptyOperationA),
    QF_ROUTINE_ENTRY(ObjectRegistry::Init),
    QF_ROUTINE_ENTRY(ObjectRegistry::UpdatePass),
    QF_ROUTINE_ENTRY(ObjectRegistry::DrawPass),
    QF_ROUTINE_ENTRY(ObjectRegistry::DestroyAll),
    QF_ROUTINE_ENTRY(ActorRecord::Destruct),
    QF_ROUTINE_ENTRY(ObjectRegistry::Shutdown),
    QF_ROUTINE_ENTRY(GameObject::InitRecord88),
    QF_ROUTINE_ENTRY(ActorRecord::Construct),
    QF_ROUTINE_ENTRY(GameObject::ClearControlLink),
    QF_ROUTINE_ENTRY(GameObject::Destruct),
    QF_ROUTINE_ENTRY(GameObject::ClearByte233),
    QF_ROUTINE_ENTRY(ObjectRegistry::Register),
    QF_ROUTINE_ENTRY(GameObject::SetControlLink),
    QF_ROUTINE_ENTRY(ObjectRegistry::DestroyControllerAtCursor),
    QF_ROUTINE_ENTRY(EmptyOperationB),
    QF_ROUTINE_ENTRY(ObjectRegistry::PassB),
    QF_ROUTINE_ENTRY(ObjectRegistry::ReapPass),
    QF_ROUTINE_ENTRY(GameObject::Construct),
});

// Holds pointers, not copies, so a reader of this list sees the same kGameObjectClass object as
// code that names it directly.
inline constexpr auto kObjectsClassTables = std::to_array<const rex::ClassTable*>({
    &kGameObjectClass,
});

}  // namespace qf
