// The newcomer's entry that the intermediate stages' last events share.
#include "stages/shape/newcomer_entry.h"

#include "core/sound/sound.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest_ptr.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_type_shape.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {

using rex::ppc::Fixed16;

namespace {

// Hands commands and parameters to fighter slots and runs the entry of the newcomer.
// BringNewcomerIn is called once and loads two separate counts in the slot command block;
// StepNewcomerFadeIn then runs each tick, lowering the music's count itself and only reading the
// newcomer's.
constexpr int32_t kEnterCommand = 3, kWaitCommand = 5;
constexpr int32_t kMusicFadeTicks = 112;
constexpr int32_t kEntryHalfWidth = Fixed16(64);
constexpr int32_t kTargetHalfWidth = Fixed16(160);

}  // namespace

void GiveSlotCommands(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                      int32_t command) {
  for (int32_t slot : slots) SetSlotCommand(g, stage, slot, command);
}

void GiveSlotParameters(Guest g, GuestAddr stage, std::initializer_list<int32_t> slots,
                        int32_t value) {
  for (int32_t slot : slots) SetSlotParameter(g, stage, slot, value);
}

void BringNewcomerIn(Guest g, GuestAddr stage, int32_t x) {
  // The returned fighter is not kept, since each later tick looks it up again by its slot.
  SpawnNewcomer(g, x);
  SetSlotCommand(g, stage, int32_t(kNewcomerSlot), kEnterCommand);
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  // If the caller lowers this by one per tick, the newcomer stays at its starting alpha from 256
  // down to 128 and begins to fade in at 127.
  block.tickCountdown = kNewcomerFadeFrames;
  SetSlotParameter(g, stage, int32_t(kNewcomerSlot), kNewcomerFadeFrames);
  block.scroll.currentHalfWidth = kEntryHalfWidth;
  block.commandCounter = kMusicFadeTicks;
  block.scroll.targetHalfWidth = kTargetHalfWidth;
}

void StepNewcomerFadeIn(Guest g, GuestAddr stage, bool fused) {
  using rex::ppc::MulS;
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  // The music fades on its own count beside the newcomer's.
  if (block.commandCounter > 0) {
    // The count is lowered before it is applied: the 112th call turns 1 into 0 and sets level 0,
    // and later calls leave the music level alone.
    block.commandCounter = block.commandCounter - 1;
    SetMusicLevel(g, MulS(float(int32_t(block.commandCounter)), g.f32(kStageMusicLevelPerPass)));
  }
  const int32_t n = block.tickCountdown;
  if (n < kNewcomerFadeInBelow) {
    const float step = g.f32(addr::kFloat82014150), full = g.f32(addr::kCoordHigh);
    // The two forms can differ in the last bit, so a caller must keep to its own. Either way a
    // countdown of 0 gives exactly the full value.
    SetNewcomerFade(g, SlotFighter(g, kNewcomerSlot),
                    fused ? rex::ppc::FmaddS(-float(n), step, full)
                          : rex::ppc::SubS(full, MulS(float(n), step)));
  }
  SetSlotCommand(g, stage, int32_t(kNewcomerSlot), kWaitCommand);
}

}  // namespace qf
