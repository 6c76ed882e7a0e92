// The players' knock-outs, credits and revives: a knocked-out player's fighter spends a credit and
// is revived in place with full gauges and a blinking period; with no credit left the game is over.
#include "core/handles/handle.h"
#include "core/image_constants.h"
#include "core/records/game_state.h"
#include "core/session/session_service.h"
#include "core/system/system_dialogs.h"
#include "platform/guest_addresses.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/hud/hud.h"
#include "scenes/stage/stage.h"
#include "world/display/display_effect_constants.h"
#include "world/fighters/fighter.h"
#include "world/objects/game_object.h"

namespace qf {
namespace {

using rex::ppc::FmaddS;
using rex::ppc::MulS;
using rex::ppc::SubS;

enum RecoveryState : int32_t { kWatching = 0, kKnockedOut = 1, kBlinking = 2 };

constexpr uint32_t kPlayers = 2;        // fighter slots 1 and 2
constexpr int32_t kReactionFirst = 96;  // the reaction actions a knock-out ends in
constexpr int32_t kReactionLast = 159;
constexpr int32_t kReviveAction = 114;  // lying down, ready to be revived
constexpr int32_t kBlinkFrames = 256;
constexpr int32_t kBlinkFastFrames = 8;    // the last frames blink by the second formula
constexpr uint8_t kOwnerDownWithRule = 8;  // command-owner byte while down under the rule option
constexpr uint8_t kOwnerRevived = 0x60;    // bits set over the old command-owner byte
constexpr uint8_t kNoCommandOwner = 255;
constexpr int16_t kGameOverPhase = 6;

// Every current value of the fighter's pairs back to its maximum: the spawn pair and gauges A, B,
// C.
void Restore(Fighter& f) {
  BodyRecord& b = f.object.body;
  ActorRecord& a = f.object.actor;
  b.spritePage = b.spawnValue.get();
  a.gaugeA = a.gaugeAMax.get();
  a.gaugeB = a.gaugeBMax.get();
  a.gaugeC = a.gaugeCMax.get();
}

// The revived fighter's opacity with t frames of blinking left.
float BlinkLevel(Guest g, int32_t t) {
  float c0 = g.f32(addr::kCoordLow), c1 = g.f32(addr::kCoordHigh);
  float k30 = g.f32(addr::kHalf);
  if (t >= kBlinkFastFrames) {
    float a = MulS(float(t), g.f32(kReviveBlinkStep));
    return FmaddS(a, g.f32(addr::kOne), MulS(SubS(c1, a), k30));
  }
  float a = MulS(float(t), g.f32(display_effects::kParticleShrinkStep));
  return FmaddS(a, k30, MulS(SubS(c1, a), c0));
}

}  // namespace

void Stage::UpdatePlayerRecovery(Guest g, GuestAddr s) {
  Stage& stage = g.ref<Stage>(s);
  if (stage.gameOverFlag != 0) return;
  for (uint32_t i = 0; i < kPlayers; ++i) {
    const uint32_t slot = i + 1;
    GameState& gs = GameStateView(g);
    if (gs.slotEntries[slot] < 0) continue;
    GuestAddr fa = SlotFighter(g, slot);
    if (fa == 0) continue;  // no live fighter: nothing is read or written through it
    if (HandleGet(g, fa + uint32_t(offsetof(GameObject, controlLink))) != 0) continue;
    Fighter& f = g.ref<Fighter>(fa);
    be<int32_t>& state = stage.recoveryState[i];
    if (gs.stageEvent != 0) {
      if (state != kWatching) {
        Restore(f);
        f.reviveMarkerA = 0;
        state = kWatching;
      }
      continue;
    }
    switch (state.get()) {
      case kWatching: {
        if (f.object.actor.gaugeA >= 0) break;
        int32_t action = rex::CallVirtual<int32_t>(g, fa, GameObject::kSlotCurrentAction);
        if (action < kReactionFirst || action > kReactionLast) break;
        if (gs.runByte == 0) {
          stage.gameOverFlag = 1;
          Hud::Hide(g, AddrOf(AddrOf(s, &Stage::scene), &GamePlayScene::hud), 0);
          stage.scene.phase.pending = kGameOverPhase;
          return;  // the other player is not looked at this frame
        }
        f.object.small.boxLists = GameRuleFlagActive(g) ? kOwnerDownWithRule : 0;
        gs.runByte = uint8_t(gs.runByte - 1);
        if (SessionServiceExists(g) && !SessionServiceIsState6(g)) {
          SessionServiceSetIntProperty16(g, gs.runByte);
        }
        state = kKnockedOut;
        break;
      }
      case kKnockedOut: {
        if (rex::CallVirtual<int32_t>(g, fa, GameObject::kSlotCurrentAction) != kReviveAction)
          break;
        Restore(f);
        f.object.small.boxLists = uint8_t(f.object.small.boxLists | kOwnerRevived);
        rex::CallVirtual<void>(g, fa, Fighter::kSlotRevive);
        f.reviveMarkerA = 1;
        f.reviveMarkerB = 0;
        stage.recoveryTimer[i] = kBlinkFrames;
        state = kBlinking;
        break;
      }
      case kBlinking: {
        int32_t t = stage.recoveryTimer[i] - 1;
        stage.recoveryTimer[i] = t;
        f.vector1776.a = BlinkLevel(g, t);
        if (t <= 0) {
          f.object.small.boxLists = kNoCommandOwner;
          f.reviveMarkerA = 0;
          state = kWatching;
        }
        break;
      }
      default:
        break;
    }
  }
}

}  // namespace qf
