// The lobby scene's state machine, its second half: the system text check of the selected
// profile's name, its message and the new name on the keyboard, the two session dialogs and the
// resumed session of the system flow, and the fade-out that takes what the session shares.
#include "core/records/global_records.h"
#include "core/records/player_setup.h"
#include "core/records/settings.h"
#include "core/system/text_verify.h"
#include "rex/ppc/guest_ptr.h"
#include "scenes/lobbies/scene15or16.h"
#include "ui/panels/online_info_panel.h"
#include "ui/widgets/widget.h"

namespace qf {

namespace {

using rex::AddrOf;
using S = Scene15Or16;
using lobby::Cancelled;
using lobby::Close;
using lobby::Decided;
using lobby::Entering;
using lobby::Request;

constexpr int16_t kFirstProfileGroup = 2;

S& View(Guest g, GuestAddr scene) {
  return g.ref<S>(scene);
}
void PostRequest(Guest g, GuestAddr scene) {
  SystemFlow::PostDialogRequest(g, AddrOf(scene, &S::flow), AddrOf(scene, &S::request));
}
// The flow's answer to the posted request: 1 completed, 2 abandoned, anything else still running.
uint32_t FlowResult(Guest g, GuestAddr scene) {
  return View(g, scene).flow.flowResult;
}
// A session dialog of `kind` posted on entry.
void PostOnEntry(Guest g, GuestAddr scene, uint32_t kind) {
  if (!Entering(g, scene)) return;
  View(g, scene).request.kind = kind;
  PostRequest(g, scene);
}
uint32_t ToPlayerList(Guest g, GuestAddr scene) {
  View(g, scene).base.exitCode = S::kToPlayerList;
  Request(g, scene, S::kFadeOut);
  return 0;
}

}  // namespace

uint32_t S::StateNameCheck(Guest g, GuestAddr scene) {
  // Without a player profile, or with the check switched off, there is nothing to check.
  const Settings& settings = g.ref<Settings>(GetSettings(g));
  const bool needed = settings.profileSource >= kFirstProfileGroup && settings.option223 != 1;
  return lobby::RunNameCheck(g, scene, needed, AddrOf(scene, &S::waitMessage), kSessionFlow1,
                             kNameRejected);
}

uint32_t S::StateNameRejected(Guest g, GuestAddr scene) {
  const GuestAddr panel = AddrOf(scene, &S::nameCheckMessage);
  if (Entering(g, scene)) {
    BuildOnlineInfoPanelItems(g, panel);
    lobby::Open(g, panel);
    lobby::EnableInput(g, panel);
  }
  if (Decided(g, panel) || Cancelled(g, panel)) {
    lobby::Sound(g, lobby::kSoundBack);
    Close(g, panel);
    // A check that was not carried out goes back to the settings; a refused name to a new one.
    Request(g, scene, TextVerifyPoll(g) ? kSettingsMenu : kNameEntry);
  }
  return 1;
}

uint32_t S::StateNameEntry(Guest g, GuestAddr scene) {
  return lobby::RunNameEntry(g, scene, AddrOf(scene, &S::keyboardText), kKeyboardUnits,
                             kSettingsMenu, kNameCheck);
}

uint32_t S::StateSessionFlow0(Guest g, GuestAddr scene) {
  PostOnEntry(g, scene, 0);
  switch (FlowResult(g, scene)) {
    case 1:
      return ToPlayerList(g, scene);
    case 2: {
      // Started from the session menu itself: back there; from the option list: back to it.
      const DialogRequest& r = View(g, scene).request;
      Request(g, scene, r.argC != 0 || r.mode == 1u ? kSessionMenu : kOptionMenu);
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t S::StateSessionFlow1(Guest g, GuestAddr scene) {
  PostOnEntry(g, scene, 1);
  switch (FlowResult(g, scene)) {
    case 1:
      return ToPlayerList(g, scene);
    case 2:
      Request(g, scene, View(g, scene).flow.flowHostFailed ? kNotSignedIn : kSettingsMenu);
      return 1;
    default:
      return 1;
  }
}

uint32_t S::StateResumeSession(Guest g, GuestAddr scene) {
  PostOnEntry(g, scene, 0);
  switch (FlowResult(g, scene)) {
    case 1:
      return ToPlayerList(g, scene);
    case 2: {
      // Back to the menu the lobby last left for the session.
      const GuestAddr session = AddrOf(scene, &S::sessionMenu);
      switch (g.ref<PlayerSetup>(GetPlayerSetup(g)).sessionKind) {
        case 1:
          lobby::HelpWithSelection(g, scene, UiTextBoxList::kSlotRemoveLast, session);
          Request(g, scene, kOptionMenu);
          break;
        case 3:
          lobby::HelpWithSelection(g, scene, UiTextBoxList::kSlotRemoveLast, session);
          Request(g, scene, kSettingsMenu);
          break;
        default:
          Request(g, scene, kSessionMenu);
          break;
      }
      return 1;
    }
    default:
      return 1;
  }
}

uint32_t S::StateFadeOut(Guest g, GuestAddr scene) {
  return lobby::FadeOutTakingSession(g, scene, AddrOf(scene, &S::spritePair));
}

}  // namespace qf
