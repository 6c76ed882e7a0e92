/*
 * Creates a fighter's controller from a packed word, and sets up, clears and tears down the base
 * part of controllers. ControllerFactory picks the source by kind, a table row or the current
 * scene, then fills in the owner and parameter and links the result to the fighter. Construct must
 * prepare the four handles before ResetState can empty them, and Destruct undoes the work in
 * reverse.
 */
#include "quillfang_pch.h"

#include "world/fighters/fighter_controller.h"

#include "core/records/game_state.h"
#include "core/scenes/scene.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_factory.h"

namespace qf {
namespace {

// Walked forwards when constructing and emptying, backwards when destroying.
constexpr GuestAddr kHandles[] = {
    offsetof(FighterController, fighter), offsetof(FighterController, target),
    offsetof(FighterController, third), offsetof(FighterController, fourth)};

rex::OnceFlag g_no_scene;

// Kinds 1 .. 46: the kind's class, with its own table where the kind has one.
GuestAddr BuildKind(Guest g, uint32_t kind) {
  const ControllerKindEntry& e = ControllerKindRowOf(kind);
  GuestAddr controller = ConstructKindObject(g, "controller", kind, e.bytes, e.constructor);
  // The override has to follow the constructor, which installs its own table: kind 9 runs kind 8's
  // constructor and then gets its own table here.
  if (controller != 0 && e.vtable != 0) g.ref<FighterController>(controller).base.vtable = e.vtable;
  return controller;
}

// Kinds 47 and up: the current game-play scene makes them in game modes 0 and 2.
GuestAddr BuildSceneKind(Guest g, uint32_t kind) {
  uint8_t mode = GameStateView(g).gameMode;
  uint32_t slot;
  if (mode == 0) {
    slot = kGamePlaySceneSlotControllerMode0;
  } else if (mode == 2) {
    slot = kGamePlaySceneSlotControllerMode2;
  } else {
    return 0;
  }
  GuestAddr scene = GetCurrentGamePlayScene(g);
  if (scene == 0) {
    if (g_no_scene.First()) {
      rex::WorldLog().warn("controller kind {} needs a game-play scene and there is none", kind);
    }
    return 0;
  }
  return rex::CallVirtual<GuestAddr>(g, scene, slot, kind);
}

}  // namespace

GuestAddr FighterController::Construct(Guest g, GuestAddr controller) {
  HandleTarget::Construct(g, controller);
  FighterController& c = g.ref<FighterController>(controller);
  c.base.vtable = FighterController::kVTable;
  c.node.list = 0;
  c.node.owner = 0;
  c.node.next = 0;
  c.node.prev = 0;
  for (GuestAddr h : kHandles) HandleConstructEmpty(g, controller + h);
  c.node.owner = controller;
  GuestAddr head = GetObjectRegistryHeadWord(g);
  // The node's list word was just set to 0, so a head of 0 (no registry) compares equal and the
  // node stays unlinked.
  if (head != c.node.list) {
    ListNodeMoveToFront(g, AddrOf(controller, &FighterController::node), head);
  }
  ResetState(g, controller);
  return controller;
}

void FighterController::Destruct(Guest g, GuestAddr controller) {
  g.ref<FighterController>(controller).base.vtable = FighterController::kVTable;
  // The test reads i before decrementing it, so the unsigned index runs 3, 2, 1, 0 and stops
  // without wrapping into the body.
  for (size_t i = std::size(kHandles); i-- > 0;) Handle::Destruct(g, controller + kHandles[i]);
  // The node's own links are left as they were.
  PlainListUnlink(g, AddrOf(controller, &FighterController::node));
  HandleTarget::Destruct(g, controller);
}

void FighterController::ResetState(Guest g, GuestAddr controller) {
  FighterController& c = g.ref<FighterController>(controller);
  c.dropped = 0;
  c.parameter = 0;
  for (GuestAddr h : kHandles) HandleRelease(g, controller + h, 0);
  c.viewTargetTimer = c.reactionCounter = 0;
  for (auto& w : c.words68) w = 0;
}

GuestAddr ControllerFactory(Guest g, GuestAddr fighter, uint32_t word) {
  // For example, 0x0519 gives kind 25 and parameter 5; bits 16 and up are ignored. Kind 0 matches
  // neither branch below and leaves the controller 0.
  uint32_t kind = word & 0xFF;
  uint32_t parameter = (word >> 8) & 0xFF;
  GuestAddr controller = 0;
  if (kind >= kFirstBuiltControllerKind && kind <= kLastBuiltControllerKind) {
    controller = BuildKind(g, kind);
  } else if (kind > kLastBuiltControllerKind) {
    controller = BuildSceneKind(g, kind);
  }
  if (controller != 0) {
    // HandleRelease with a non-zero object points the handle at it. Both writes must come after
    // construction, because ResetState clears these fields.
    HandleRelease(g, AddrOf(controller, &FighterController::fighter), fighter);
    g.ref<FighterController>(controller).parameter = int16_t(parameter);
  }
  // Runs for a controller of 0 too, which replaces the old link with none; the virtual call after
  // it therefore already sees the new link.
  GameObject::SetControlLink(g, fighter, controller);
  rex::CallVirtual(g, fighter, Fighter::kSlotBeforeThink);
  return controller;
}

}  // namespace qf
