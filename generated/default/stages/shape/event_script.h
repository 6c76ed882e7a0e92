// The frame an event task's step runs in: the step latch committed, then the task, its stage, the
// scroll window, the event countdown, PlayWork and the state to act on, with the terms the scripts
// share (countdowns, idle tests of the message window, the fader and the banner, messages and
// sounds, the music fade, the next stage's files, the closing fade and the end of an event). Guest
// main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/play_work.h"
#include "core/timing/state_latch.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/numeric.h"
#include "scenes/stage/message_window.h"
#include "scenes/stage/stage.h"
#include "stages/shape/stage_fades.h"
#include "world/fighter_services/sound_trigger.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// The frame of an event task's step: the step latch committed, then the task, its stage, the
// scroll window, the event countdown (the block's tick countdown), PlayWork and the state to act
// on, with the scripts' common terms.
template <typename Task>
struct EventScript {
  Guest g;
  GuestAddr task;
  Task& t;
  GuestAddr stage;
  ScrollWindow& w;
  be<int32_t>& n;
  PlayWork& view;
  int16_t state;
  EventScript(Guest guest, GuestAddr at)
      : g(guest),
        task(at),
        t((StateLatchCommit(g, rex::AddrOf(at, &StageTask::step)), g.ref<Task>(at))),
        stage(t.task.stage),
        w(StageView(g, stage).slotCommandBlock.scroll),
        n(StageView(g, stage).slotCommandBlock.tickCountdown),
        view(g.ref<PlayWork>(GetPlayWork(g))),
        state(t.task.step.current) {}
  void Next() { t.task.step.pending = int16_t(state + 1); }
  void Goto(int16_t s) { t.task.step.pending = s; }
  int32_t Result(uint32_t k) const { return t.results[k]; }
  // The countdown lowered (stored): true once it reached exactly 0 / 0 or below.
  bool ToZero() {
    n = rex::ppc::SubW(n, 1);
    return n == 0;
  }
  bool AboveZero() {
    n = rex::ppc::SubW(n, 1);
    return n <= 0;
  }
  bool WindowIdle() { return MessageWindow::IsIdle(g, StageTask::GetMessageWindow(g, task)) != 0; }
  // The stage's fader has reached its colour; its banner shows nothing.
  bool FaderIdle() const { return StageView(g, stage).stageFader.idle != 0; }
  bool BannerIdle() const { return StageView(g, stage).banner.state.current == StageBanner::kIdle; }
  void Push(std::initializer_list<uint32_t> ids) {
    const GuestAddr window = StageTask::GetMessageWindow(g, task);
    for (uint32_t id : ids) MessageWindow::PushMessage(g, window, id);
  }
  void Sounds(std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) TriggerSoundEffect(g, id, 0);
  }
  // The music fade of a first state: true once it has run out.
  bool Faded() { return FadeStageMusic(g, n); }
  // The hand-over to the next stage once the banner shows nothing and the stage's preloaded files
  // are all there: the files adopted and the resource set of the next stage type (`variant`)
  // asked for. False (nothing done) until then.
  bool NextStageFilesAsked(uint8_t& variant) {
    if (!BannerIdle()) return false;
    if (Stage::ArePreloadFilesReadyOfOwner(g, task) == 0) return false;
    Stage::AdoptPreloadedFilesOfOwner(g, task);
    variant = GameStateView(g).nextStageType;
    RequestResourceSetFiles(g, int8_t(variant));
    return true;
  }
  // The stage's closing fade over the states `first` to `first` + 2: the exit fade begun once the
  // window is idle, then a tick that waits for the fader to be idle. True in the last state once
  // the fader is idle again.
  bool CloseWithFade(int16_t first) {
    Stage& s = StageView(g, stage);
    if (state == first) {
      if (WindowIdle()) {
        s.exitFadeAlternate = 1;
        Goto(int16_t(first + 1));
      }
      return false;
    }
    if (s.stageFader.idle == 0) return false;
    if (state == first + 1) {
      Goto(int16_t(first + 2));
      return false;
    }
    return true;
  }
  // The end of an event: play goes on (no event) and the view takes every fighter again.
  void EndEvent() {
    GameStateView(g).stageEvent = 0;
    StageTask::ReleaseScrollParticipants(g, task);
  }
};

}  // namespace qf
