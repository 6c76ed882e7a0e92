// Creators of attack objects that the fighter kinds call and that the attack objects' own header
// does not declare yet: forwarders on the table path, answering 0 until their classes land. When
// world/attacks/attack_objects.h declares them, this header goes and its includes name that one.
#pragma once

#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

using rex::GuestAddr;

// An AttackObject01 from a copy of the template (a TransformRecord), with the owner's team.
QF_FORWARDER(0x82464960, GuestAddr, CreateAttackObject01FromTemplate, GuestAddr owner,
             GuestAddr templ);
// An AttackObject07 from the owner and an emit block.
QF_FORWARDER(0x82464CE0, GuestAddr, CreateAttackObject07, GuestAddr owner, GuestAddr block);

}  // namespace qf
