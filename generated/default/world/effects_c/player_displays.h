// The displays that scene code puts up for one player's fighter: EffectC51, the rank tag that
// waits, slides in from 640 pixels to the left of the point its scene gives and rests there, and
// EffectC53, the name label that rises from the fighter's middle height. Each carries a label
// display member at +388 that learns the fighter's player slot and its byte +222 (and, for the
// tag, a text index of the scene's record); the views, the slide, the rise and the draws are in
// world/effects (screen_panels.h, rising_popups.h). The scenes keep no pointer to them. Main
// thread only.
#pragma once

#include <cstdint>

#include "core/shared/deleting_destructor.h"
#include "rex/ppc/class_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "rex/ppc/routine.h"
#include "world/effects/rising_popups.h"
#include "world/effects/screen_panels.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

namespace player_display {

inline constexpr int16_t kLayer = 46;
// How far left of its resting point the tag starts: 640.0 in 16.16.
inline constexpr int32_t kSlideDistance = rex::ppc::Fixed16(640);
// The label's rise starts at -2.0 a frame.
inline constexpr int32_t kRiseSpeed = rex::ppc::Fixed16(-2);

}  // namespace player_display

// (object, fighter, record): the record is a TransformRecord the scene filled, its +0/+4 the
// resting point, +104 the tag's text index and the s16 +114 the frames to wait.
QF_ROUTINE(0x82457128, GuestAddr, ConstructEffectC51, GuestAddr object, GuestAddr owner,
           GuestAddr record);
// (object, fighter): at the fighter's position, half its kind record's height higher (none
// without a kind record).
QF_ROUTINE(0x824575F0, GuestAddr, ConstructEffectC53, GuestAddr object, GuestAddr owner);
// 0 at once for owner 0, and when no memory is had.
QF_ROUTINE(0x82457458, GuestAddr, CreateEffectC51, GuestAddr owner, GuestAddr record);
QF_ROUTINE(0x82457720, GuestAddr, CreateEffectC53, GuestAddr owner);
// `EffectC51::Update`: the slide's step run until it settles for the frame (at most
// kMaxStepPasses passes), then the timer's tick.
QF_ROUTINE(0x82451D38, void, UpdateEffectC51, GuestAddr object);

// The destructor bodies: the label member, the GameObject.
void DestroyEffectC51(Guest g, GuestAddr object);
void DestroyEffectC53(Guest g, GuestAddr object);
inline constexpr DeletingDestructorOf kPlayerDisplayDeletingDestructors[] = {
    {0x824571F0, &DestroyEffectC51},  // EffectC51::~EffectC51
    {0x824576C0, &DestroyEffectC53},  // EffectC53::~EffectC53
};

namespace player_display {

// Their deleting destructors, updates and draws in the registry's slots.
inline constexpr rex::SlotRow kEffectC51Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor,
                    kPlayerDisplayDeletingDestructors[0].address),
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, UpdateEffectC51Address),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC51::DrawAddress),
};
inline constexpr rex::SlotRow kEffectC53Slots[] = {
    QF_SLOT_ADDRESS(GameObject::kSlotDeletingDestructor,
                    kPlayerDisplayDeletingDestructors[1].address),
    QF_SLOT_ADDRESS(GameObject::kSlotUpdate, EffectC53::UpdateAddress),
    QF_SLOT_ADDRESS(GameObject::kSlotDraw, EffectC53::DrawAddress),
};
inline constexpr rex::ClassTable kEffectC51Class{
    .name = "EffectC51", .image = EffectC51::kVTable, .rows = kEffectC51Slots};
inline constexpr rex::ClassTable kEffectC53Class{
    .name = "EffectC53", .image = EffectC53::kVTable, .rows = kEffectC53Slots};

}  // namespace player_display

}  // namespace qf
