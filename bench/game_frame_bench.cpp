// One frame of play as far as the game is built, measured whole against the 16.67 ms frame budget
// and split by area. The started game (draw lists, device, text, sound and input globals) with a
// pad holding every button runs GameMainFrame with a stand-in game-play scene as the current scene.
// The scene's update is the world step of a match:
//   - the registry's update pass over 200 world objects: 8 fighters (each asks its controller to
//     think, runs the fighters' base update, steps its sprite's animation and updates its
//     vertices) and 192 effects (each steps its sprite and updates its vertices), then the second
//     pass with the cooldown tick and the reaping pass;
//   - the lockstep exchange of a two-console match of 8 members (4 on this console): the local
//     words recorded into the input ring, the outgoing packet of 12 frames built, and the other
//     console's packet decoded;
//   - the HUD: three strings per fighter on the global text object;
//   - the registry's draw pass, in which every object registers its sprite for the draw dispatch
//     (the fighters' with their shadow).
// The rest of the frame is the game's own: input (the 8 fighters' listeners), sound, the draw
// dispatch (sort, passes, sprites, text) and the present. Work later built into a frame joins here.
#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "bench/area_clock.h"
#include "bench/bench_image.h"
#include "bench/game_setup.h"
#include "bench/ratios.h"
#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_area.h"
#include "core/handles/handle.h"
#include "core/input/input_globals.h"
#include "core/lockstep/lockstep.h"
#include "core/main_loop/frame_globals.h"
#include "core/program/game_main.h"
#include "core/scenes/scene.h"
#include "core/session/member_table.h"
#include "core/sprites/sprite_object_a.h"
#include "core/timing/state_latch.h"
#include "platform/crt/crt.h"
#include "platform/d3d/d3d_device.h"
#include "platform/guest_string.h"
#include "rex/ppc/guest_ptr.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_controller.h"
#include "world/objects/game_object.h"
#include "world/objects/object_registry.h"

namespace {

using namespace qf;

constexpr double kFrameBudget = 1.0 / 60.0;
constexpr uint32_t kFighters = 8, kEffects = 192;
constexpr uint32_t kMatchMembers = 8, kLocalMembers = 4, kPacketFrames = 12;
constexpr uint32_t kHudStringsPerFighter = 3;

// Where the frame's time goes: each area's counter and its line in the figures.
enum Area {
  kInput,
  kWorld,
  kLockstep,
  kHud,
  kRegisterDraws,
  kDrawDispatch,
  kPresent,
  kOther,
  kAreas
};
struct AreaName {
  const char* counter;
  const char* label;
};
constexpr std::array<AreaName, kAreas> kAreaNames = {{
    {"input_us", "  input update (8 fighters' listeners)"},
    {"world_us", "  world step: registry update, second and reaping passes"},
    {"lockstep_us", "  lockstep exchange: record, build, decode"},
    {"hud_us", "  HUD: 24 strings queued"},
    {"register_draws_us", "  registry draw pass: 200 sprites registered"},
    {"draw_dispatch_us", "  DrawDispatch: sort, passes, sprites and text drawn"},
    {"present_us", "  present"},
    {"other_steps_us", "  the frame's other steps"},
}};

using AreaClock = bench::AreaClock<kAreas>;
AreaClock* g_clock = nullptr;

// Host stand-ins for the classes not built yet, reached through the bench's tables.
constexpr GuestAddr kFighterUpdate = 0x82880004;
constexpr GuestAddr kFighterDraw = 0x82880008;
constexpr GuestAddr kEffectUpdate = 0x8288000C;
constexpr GuestAddr kEffectDraw = 0x82880010;
constexpr GuestAddr kSceneUpdate = 0x82880014;

// An effect: a world object that owns a full sprite.
struct Effect {
  GameObject object;
  be<uint32_t> sprite;
};

void AnswerZero(rex::PPCContext& ctx, uint8_t*) {
  ctx.r3.u64 = 0;
}

// A kind's update as the kinds' code makes it: the hook before the think, the controller's think,
// the base update, then the sprite's vertices.
void FighterUpdate(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  GuestAddr f = ctx.r3.u32;
  rex::CallVirtual(g, f, Fighter::kSlotBeforeThink);
  if (GuestAddr c = HandleGet(g, rex::AddrOf(f, &GameObject::controlLink))) {
    rex::CallVirtual(g, c, FighterController::kSlotThink);
  }
  rex::CallGuest(g, Fighter::FrameUpdateAddress, f);
  SpriteObjectA::UpdateVertices(g, rex::AddrOf(f, &Fighter::sprite));
}
void FighterDraw(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  RegisterDrawable(g, rex::AddrOf(ctx.r3.u32, &Fighter::sprite));
}
void EffectUpdate(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  GuestAddr sprite = g.ref<Effect>(ctx.r3.u32).sprite;
  SpriteObjectStepAnimation(g, sprite, 0);
  SpriteObjectA::UpdateVertices(g, sprite);
}
void EffectDraw(rex::PPCContext& ctx, uint8_t* base) {
  Guest g{ctx, base};
  RegisterDrawable(g, g.ref<Effect>(ctx.r3.u32).sprite);
}

struct Match : bench::StartedGame {
  std::vector<GuestAddr> fighters;
  GuestAddr hud_format = 0, outgoing = 0, incoming = 0;
  uint32_t incoming_size = 0, frame = kPacketFrames;

  Match() : StartedGame(bench::WithHeldPad()) {
    d3d::StopRecording();
    bench::SetSpriteImageWords(*this);
    for (uint32_t i = 0; i < gfx::kPresetCountB; ++i) {
      g.set_u32(gfx::kPresetTableB + 4 * i, 0x7000 + 4 * i);
    }
    for (auto [address, fn] : {std::pair{qf::bench::kStandInAddress, &AnswerZero},
                               {kFighterUpdate, &FighterUpdate},
                               {kFighterDraw, &FighterDraw},
                               {kEffectUpdate, &EffectUpdate},
                               {kEffectDraw, &EffectDraw},
                               {kSceneUpdate, &SceneUpdate}}) {
      rt.RegisterFunction(address, fn);
    }
    uint32_t pack = bench::BuildSpritePack(*this);
    ObjectRegistry::Init(g, 2);
    MakeFighters(pack);
    MakeEffects(pack);
    MakeScene();
    MakeMatch();
    hud_format = rt.heap().Alloc(64);
    WriteGuestWideString(g.base, hud_format, u"P%d HP %d/%u");
  }

  GuestAddr Table(uint32_t slots, std::initializer_list<std::pair<uint32_t, GuestAddr>> set) {
    GuestAddr table = rt.heap().Alloc(4 * slots);
    for (uint32_t s = 0; s < slots; ++s) g.set_u32(table + 4 * s, qf::bench::kStandInAddress);
    for (auto [slot, address] : set) g.set_u32(table + 4 * slot, address);
    return table;
  }

  void MakeFighters(uint32_t pack) {
    GuestAddr fighter_table = Table(
        256, {{GameObject::kSlotUpdate, kFighterUpdate}, {GameObject::kSlotDraw, kFighterDraw}});
    GuestAddr controller_table =
        Table(2, {{FighterController::kSlotThink, FighterController::ThinkApproachAddress}});
    for (uint32_t i = 0; i < kFighters; ++i) {
      GuestAddr f = crt::OperatorNew(g, sizeof(Fighter));
      Fighter::Construct(g, f);  // registered last in category 0
      g.set_u32(f, fighter_table);
      auto& v = g.ref<Fighter>(f);
      v.object.body.scale = 256;
      v.object.body.scaleFactorX = 256;
      v.object.body.scaleFactorY = 256;
      v.object.body.position[0] = int32_t((100 + 120 * i) << 16);
      v.object.body.position[2] = 16 << 16;
      GuestAddr sprite = rex::AddrOf(f, &Fighter::sprite);
      SpriteObjectAttachData(g, sprite, pack, int32_t(i % 2), 0, 1, 0, 1, 0);
      auto& s = g.ref<SpriteObjectA>(sprite);
      s.position = {float(100 + 120 * i), 400.0f};
      s.shadow = 1;
      s.base.sortKey = int32_t(i);
      fighters.push_back(f);
    }
    for (uint32_t i = 0; i < kFighters; ++i) {
      GuestAddr c = crt::OperatorNew(g, sizeof(FighterController));
      FighterController::Construct(g, c);
      g.set_u32(c, controller_table);
      HandleRelease(g, rex::AddrOf(c, &FighterController::fighter), fighters[i]);
      HandleRelease(g, rex::AddrOf(c, &FighterController::target), fighters[(i + 1) % kFighters]);
      GameObject::SetControlLink(g, fighters[i], c);
    }
  }

  void MakeEffects(uint32_t pack) {
    GuestAddr table =
        Table(5, {{GameObject::kSlotUpdate, kEffectUpdate}, {GameObject::kSlotDraw, kEffectDraw}});
    rex::GuestStackFrame frame(g, sizeof(RegistrationRecord));
    auto& record = g.ref<RegistrationRecord>(frame.addr());
    record.mode = RegistrationRecord::kModeLast;
    record.category = kCategoryHitObjects;
    for (uint32_t i = 0; i < kEffects; ++i) {
      GuestAddr e = crt::OperatorNew(g, sizeof(Effect));
      GameObject::Construct(g, e);
      g.set_u32(e, table);
      GameObject::InitRecord8(g, rex::AddrOf(e, &GameObject::body));
      GameObject::InitRecord88(g, rex::AddrOf(e, &GameObject::actor));
      GameObject::InitRecord308(g, rex::AddrOf(e, &GameObject::small));
      ObjectRegistry::Register(g, e, frame.addr());
      GuestAddr sprite = crt::OperatorNew(g, sizeof(SpriteObjectA));
      SpriteObject::Construct(g, sprite);
      SpriteObjectAttachData(g, sprite, pack, int32_t(i % 2), 0, 1, 0, 1, 0);
      auto& s = g.ref<SpriteObjectA>(sprite);
      s.position = {float(i % 24) * 52.0f, float(i / 24) * 80.0f};
      s.base.sortKey = int32_t(i % 50);
      g.ref<Effect>(e).sprite = sprite;
    }
  }

  // The stand-in game-play scene, current from now on, as a stage (scene id 8) entered on an
  // earlier frame: the frame's scene switch keeps it while its exit code is 0.
  void MakeScene() {
    GuestAddr scene = crt::OperatorNew(g, sizeof(Scene));
    Scene::Construct(g, scene);
    g.set_u32(scene, Table(3, {{Scene::kSlotUpdate, kSceneUpdate}}));
    HandleRelease(g, kCurrentSceneHandle, scene);
    constexpr int16_t kStage = 8;
    auto& latch = g.ref<StateLatch>(kSceneSwitchLatch);
    latch.current = kStage;
    latch.pending = kStage;
    latch.previous = kStage;
    latch.changed = 0;
    latch.first = 0;
  }

  // The member table of the match, and the other console's packet of its 4 members' last 12
  // frames (its newest frame is rewritten each frame).
  void MakeMatch() {
    auto& t = g.ref<SessionMemberTable>(kSessionMemberTable);
    for (uint32_t i = 0; i < kMatchMembers; ++i) t.memberXuids[i].low = 0x1000 + i;
    t.memberCount = kMatchMembers;
    t.localMemberCount = kLocalMembers;
    t.localMemberMask = (1u << kLocalMembers) - 1;
    t.remoteMemberMask = 1u << kLocalMembers;
    t.activeUserMemberIndex = 0;
    g.set_u32(kInputDelayFrames, kPacketFrames / 2);
    GuestAddr word = rt.heap().Alloc(4);
    for (uint32_t f = 0; f < kPacketFrames; ++f) {
      for (uint32_t m = kLocalMembers; m < kMatchMembers; ++m) {
        g.set_u32(word, 0x100 * f + m);
        StoreMemberInput(g, m, word, f);
      }
    }
    outgoing = rt.heap().Alloc(kInputPacketMaxSize);
    incoming = rt.heap().Alloc(kInputPacketMaxSize);
    incoming_size = BuildInputPacket(g, incoming, kPacketFrames - 1, kPacketFrames,
                                     ((1u << kMatchMembers) - 1) & ~((1u << kLocalMembers) - 1));
  }

  // This console's part of the exchange for one frame.
  void Exchange() {
    for (uint32_t m = 0; m < kLocalMembers; ++m) {
      StoreMemberInput(g, m, kMemberInputWords + 4 * m, frame);
    }
    benchmark::DoNotOptimize(
        BuildInputPacket(g, outgoing, frame, kPacketFrames, (1u << kLocalMembers) - 1));
    g.set_u32(incoming, frame);
    HandleInputPacket(g, 0x1000 + kLocalMembers, incoming, incoming_size);
    ++frame;
  }

  void Hud() {
    for (uint32_t i = 0; i < kFighters; ++i) {
      for (uint32_t k = 0; k < kHudStringsPerFighter; ++k) {
        rex::StoreF32(g.base, kTextOrigin, float(20 + 160 * i));
        rex::StoreF32(g.base, kTextOrigin + 4, float(20 + 14 * k));
        PrintTextFormatted(g, hud_format, int32_t(i + 1), int32_t(100 - k), 100u);
      }
    }
  }

  static Match* current;
  static void SceneUpdate(rex::PPCContext& ctx, uint8_t* base) {
    Guest g{ctx, base};
    g_clock->Enter(kWorld);
    ObjectRegistry::UpdatePass(g);
    ObjectRegistry::PassB(g);
    ObjectRegistry::ReapPass(g);
    g_clock->Enter(kLockstep);
    current->Exchange();
    g_clock->Enter(kHud);
    current->Hud();
    g_clock->Enter(kRegisterDraws);
    ObjectRegistry::DrawPass(g);
    g_clock->Enter(kOther);
  }
};
Match* Match::current = nullptr;

Area AreaOfStep(std::string_view step) {
  if (step == "InputUpdate") return kInput;
  if (step == "DrawDispatch") return kDrawDispatch;
  if (step == "FramePresent") return kPresent;
  return kOther;
}

void BM_GameMainFrameOfPlay(benchmark::State& state) {
  Match match;
  Match::current = &match;
  // One frame first, untimed: its HUD is to reach the device.
  AreaClock check_clock(kOther);
  g_clock = &check_clock;
  check_clock.Start();
  if (std::string fault = match.CheckTextFrame(kFighters * kHudStringsPerFighter, true, [] {});
      !fault.empty()) {
    g_clock = nullptr;
    Match::current = nullptr;
    state.SkipWithError(fault.c_str());
    return;
  }
  AreaClock clock(kOther);
  g_clock = &clock;
  SetGameMainStepObserver([](std::string_view step) { g_clock->Enter(AreaOfStep(step)); });
  double seconds = 0;
  for (auto _ : state) {
    auto t0 = std::chrono::steady_clock::now();
    clock.Start();
    GameMainFrame(match.g);
    clock.Enter(kOther);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  SetGameMainStepObserver({});
  g_clock = nullptr;
  Match::current = nullptr;
  double frames = double(state.iterations());
  state.counters["frame_us"] = seconds / frames * 1e6;
  state.counters["share_of_16.67ms_%"] = seconds / frames / kFrameBudget * 100.0;
  for (int a = 0; a < kAreas; ++a) {
    state.counters[kAreaNames[a].counter] = clock.spent(size_t(a)) / frames * 1e6;
  }
}
BENCHMARK(BM_GameMainFrameOfPlay)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("GameMain frame of play (8 fighters, 200 objects, HUD, exchange)",
               "BM_GameMainFrameOfPlay", kFrameBudget * 1e9);
const bool kAreasRegistered = [] {
  for (const AreaName& a : kAreaNames) {
    bench::AddCounterShare(a.label, "BM_GameMainFrameOfPlay", a.counter, kFrameBudget * 1e9);
  }
  return true;
}();

}  // namespace
