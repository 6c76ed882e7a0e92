// Function-table entries of the world objects: the root class, its records and the object
// registry with its world-step passes.
#pragma once

#include <array>

#include "rex/ppc/function_table.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace qf {

inline constexpr auto kObjectsFunctions = std::to_array<rex::GuestFunctionRecord>({
    QF_ENTRY(0x8243F090, GetObjectRegistryHeadWord),
    QF_ENTRY(0x8243F120, ObjectRegistry::TickCooldowns),
    QF_ENTRY(0x8243F178, GetObjectRegistryWord),
    QF_ENTRY(0x8243F188, SetObjectRegistryWord),
    QF_ENTRY(0x8243F1A8, GameObject::InitRecord308),
    QF_ENTRY(0x8243F1E0, GameObject::InitRecord8),
    QF_ENTRY(0x8243F9A8, EmptyOperationA),
    QF_ENTRY(0x8243FE40, ObjectRegistry::Init),
    QF_ENTRY(0x8243FFB0, ObjectRegistry::UpdatePass),
    QF_ENTRY(0x82440038, ObjectRegistry::DrawPass),
    QF_ENTRY(0x824400B8, ObjectRegistry::DestroyAll),
    QF_ENTRY(0x824402B0, ActorRecord::Destruct),
    QF_ENTRY(0x82440F68, ObjectRegistry::Shutdown),
    QF_ENTRY(0x824413D8, GameObject::InitRecord88),
    QF_ENTRY(0x82441560, ActorRecord::Construct),
    QF_ENTRY(0x82441650, GameObject::ClearControlLink),
    QF_ENTRY(0x82442280, GameObject::Destruct),
    QF_ENTRY(0x824423A8, GameObject::ClearByte233),
    QF_ENTRY(0x824423B8, ObjectRegistry::Register),
    QF_ENTRY(0x82442528, GameObject::SetControlLink),
    QF_ENTRY(0x82442598, ObjectRegistry::DestroyControllerAtCursor),
    QF_ENTRY(0x82442630, EmptyOperationB),
    QF_ENTRY(0x82442638, ObjectRegistry::PassB),
    QF_ENTRY(0x82442710, ObjectRegistry::ReapPass),
    QF_ENTRY(0x82442970, GameObject::Construct),
});

}  // namespace qf
