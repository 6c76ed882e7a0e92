// The five collision passes and the emptying of the lists over one step's 400 boxes (lists 1 to 5:
// 80, 120, 120, 64, 16) of 32 owners on two sides, placed so that about one pair in twenty
// overlaps, against a host loop over the same boxes that does the same work: native records and
// owners, the same tests in the same order, the same writes on a contact, hit, push or grab, and
// on a full hit the same follow-ups (damage with its luck draws and the profile's rate, score
// transfer, experience and the level rises it brings with their marks, gauge C, the reaction
// choice, the receiver's hit slot, freeze, strength and push-back, combo accounting, the hit
// effects with their sounds and both owners' feedback calls). The owners' current action, hit
// slot and feedback are C++ virtual calls, asked as many times and at the same points; the rule
// option is read where the passes read it; the owners lie as far apart as the game's fighters.
// Both sides register the boxes anew and give the owners fresh hit masks every step, as the
// objects' updates do; the boxes move from step to step. The spawns the passes make through a
// creator's address answer at once on both sides. The number effects of a full hit (EffectC25,
// C26, C27) are the game's own on both sides: the passes call them by name and the host loop calls
// the same routines on a guest of its own, so that both build them in full (about a hundred a
// step). They register with the world's objects as in the game, and between steps, untimed, they
// are destroyed and their blocks given back, as the game's objects are once they finish: kept,
// each step's 390 KB of new objects landed on pages never touched before, and close to half of
// the passes' time was the kernel's first touch of them.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "core/records/game_state.h"
#include "core/records/profile_records.h"
#include "core/sound/sound_globals.h"
#include "platform/crt/crt.h"
#include "world/attacks/attack_objects.h"
#include "world/collision/box_owner.h"
#include "world/collision/box_passes.h"
#include "world/collision/box_records.h"
#include "world/collision/hit_effects.h"
#include "world/collision/hit_rules.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighter_services/sound_trigger.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
#include "world/fighters/fighter_progress.h"
#include "world/fighters/transform_record.h"
#include "world/objects/object_registry.h"

namespace {

using qf::bench::kStandInAddress;

constexpr uint32_t kOwners = 32;
constexpr uint32_t kListSizes[5] = {80, 120, 120, 64, 16};
constexpr uint32_t kBoxes = 80 + 120 + 120 + 64 + 16;
// Centres spread over 400 units of x with extents of 5: two boxes overlap when their centres are
// less than 10 apart, about one pair in twenty.
constexpr int32_t kSpread = 400;

__attribute__((noinline)) void AnswerZero(rex::PPCContext& ctx, uint8_t*) {
  benchmark::DoNotOptimize(ctx.r3.u64);
  ctx.r3.u64 = 0;
}

struct BoxSpec {
  uint32_t owner;
  int16_t x;
};

// The same boxes for both sides.
std::vector<BoxSpec> MakeBoxes() {
  std::mt19937 random(59);
  std::vector<BoxSpec> out;
  for (uint32_t i = 0; i < kBoxes; ++i) {
    out.push_back({uint32_t(random() % kOwners), int16_t(random() % kSpread)});
  }
  return out;
}

// Box i's centre at step `step`: every box moves by its own speed each step, as fighters do, so
// that no branch of either side can learn the pairs' outcomes from the steps before.
int16_t XAt(const BoxSpec& box, uint32_t i, uint32_t step) {
  return int16_t((box.x + step * (1 + i % 7)) % kSpread);
}

// The world's objects, and the deleting destructors of the objects the hits make in slot 0 of
// their image tables, as the image has them: the number rows', and the level-up mark's and the
// knock-out marker's.
void PlantHitObjectTables(rex::Guest g) {
  qf::ObjectRegistry::Init(g, 2);
  for (size_t r = 0; r < std::size(qf::number_rows::kNumberRows); ++r) {
    g.set_u32(qf::number_rows::kNumberRows[r].table, qf::number_rows::kDeletingDestructors[r]);
  }
  for (uint8_t number : {24, 27}) {
    g.set_u32(qf::effect_c::kClasses[qf::effect_c::RowOf(number)].table,
              qf::kDeleteSpriteDisplayEffect);
  }
}

struct GuestWorld : qf::bench::BenchGuest {
  std::vector<uint32_t> owners;
  std::vector<BoxSpec> boxes = MakeBoxes();
  uint32_t records[5] = {};
  uint32_t step = 0;

  GuestWorld() {
    qf::crt::ResetCrtState();
    rt.RegisterFunction(kStandInAddress, &AnswerZero);
    for (uint32_t a :
         {qf::CreateEffectC08Address, qf::CreateEffectC09Address, qf::CreateEffectC10Address,
          qf::CreateEffectC11Address, qf::CreateEffectC35Address, qf::CreateEffectC36Address,
          qf::CreateEffectC37Address, qf::CreateEffectImpactSetAddress,
          qf::SpawnEffectB28Variant0AtPointAddress, qf::SpawnEffectB28Variant3AtPointAddress,
          qf::SpawnEffectB28Variant6AtPointAddress, qf::SpawnEffectB10AtPointAddress,
          qf::SpawnEffectB11AtPointAddress, qf::CreateAttackObject33Address,
          qf::CreateAttackObject34Address, qf::CreateAttackObject35Address}) {
      rt.RegisterFunction(a, &AnswerZero);
    }
    uint32_t table = rt.heap().Alloc(4 * 256);
    for (uint32_t slot = 0; slot < 256; ++slot) g.set_u32(table + 4 * slot, kStandInAddress);
    uint32_t kind = rt.heap().Alloc(sizeof(qf::FighterKindRecord));
    for (uint32_t b = 0; b < sizeof(qf::FighterKindRecord); ++b) g.set_u8(kind + b, 0);
    g.ref<qf::FighterKindRecord>(kind).kindCode = 1;
    for (uint32_t i = 0; i < kOwners; ++i) {
      uint32_t f = rt.heap().Alloc(sizeof(qf::Fighter));
      for (uint32_t b = 0; b < sizeof(qf::Fighter); ++b) g.set_u8(f + b, 0);
      g.set_u32(f, table);
      auto& a = g.ref<qf::Fighter>(f).object.actor;
      a.team = uint8_t(i % 2);
      a.teamB = uint8_t(i % 2);
      a.slotCopy = uint8_t(i);
      a.descriptor = kind;
      a.grabbable = 1;
      a.gaugeA = 1000;
      owners.push_back(f);
    }
    for (uint32_t list = 0; list < 5; ++list) {
      records[list] = rt.heap().Alloc(sizeof(qf::GrabBoxRecord) + 16);
      for (uint32_t b = 0; b < sizeof(qf::HitBoxRecord); ++b) g.set_u8(records[list] + b, 0);
      auto& box = g.ref<qf::BoxRecord>(records[list]);
      box.extentX = box.extentY = box.extentZ = 5;
    }
    g.ref<qf::HitBoxRecord>(records[0]).power = 4;
    g.ref<qf::HitBoxRecord>(records[0]).hitReaction = 1;
    PlantHitObjectTables(g);
  }

  void Register() {
    uint32_t i = 0;
    for (uint32_t list = 0; list < 5; ++list) {
      for (uint32_t n = 0; n < kListSizes[list]; ++n, ++i) {
        auto& box = g.ref<qf::BoxRecord>(records[list]);
        box.owner = owners[boxes[i].owner];
        box.x = XAt(boxes[i], i, step);
        qf::AppendToBoxList(g, list + 1, records[list]);
      }
    }
    for (uint32_t f : owners) g.ref<qf::Fighter>(f).object.actor.hitMask = 0xFFFFFFFF;
    ++step;
  }
};

void BM_CollisionPasses400(benchmark::State& state) {
  GuestWorld w;
  for (auto _ : state) {
    w.Register();
    qf::BoxPassContacts(w.g);
    qf::BoxPassList1List2(w.g);
    qf::BoxPassList1List3(w.g);
    qf::BoxPassList4(w.g);
    qf::BoxPassList3List5(w.g);
    qf::ClearAllBoxLists(w.g);
    state.PauseTiming();
    qf::ObjectRegistry::DestroyAll(w.g);
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CollisionPasses400)->Unit(benchmark::kMicrosecond);

// ---- The host loop -----------------------------------------------------------------------------

// The profile and game state values the passes read, and the image's tables they index, copied
// from a guest set up as the passes' own so that both sides read the same values.
struct NativeRules {
  uint8_t stage_event = 0, profile_flags = 0, game_mode = 0, random_select = 0, muted = 0;
  uint16_t flag_word = 0;
  uint8_t chip_option = 0;
  uint32_t damage_rate = 0;  // the rate word the profile selects
  uint8_t knock_out_level = 0;
  std::array<uint8_t, 256> kind_level_limits{};
  std::array<int16_t, qf::kSoundEffectIds> bank_slots{};
  std::array<bool, qf::kSoundBankSlotCount> bank_has_names{};
  std::array<int8_t, qf::kSoundEffectIds> sound_cooldowns{};

  // The rule option: the profile's rule bit while no stage event runs, read anew where the passes
  // read it.
  bool On() const {
    return stage_event == 0 && (profile_flags & qf::ProfileRecord::kCollidable) != 0;
  }
  bool RuleFlag() const { return (profile_flags & qf::ProfileRecord::kCollidable) != 0; }
};

// A random generator as the game's: its next word through a virtual call.
struct NativeRandom {
  virtual ~NativeRandom() = default;
  virtual uint32_t Next();
  uint32_t state = 1;
};
__attribute__((noinline)) uint32_t NativeRandom::Next() {
  state = state * 1103515245u + 12345u;
  return state;
}

struct NativeKind {
  int16_t code = 1;
  int32_t height = 0;
};

struct NativeOwnerFields {
  int32_t x = 0, y = 0, z = 0, ground = 0;
  int16_t draw_layer = 0, action_timer = 0;
  uint8_t facing = 0, body_kind = 0;
  uint8_t side = 0, team = 0, slot = 0, grabbable = 1, reaction = 0, reaction_code = 0;
  uint8_t strength = 0, weight = 0, flags = 0, area_flags = 0, command = 0, level = 0;
  uint8_t action_started = 0, ko_score_paid = 0, gauge_floor_on = 0, hurt_kind = 0;
  uint8_t stats[6] = {};
  uint32_t mask = 0xFFFFFFFF, attribute_codes = 0;
  int16_t pause = 0, pause_start = 0, gauge_a = 1000, gauge_a_max = 0, gauge_b = 0, gauge_b_max = 0;
  int16_t gauge_c = 0, gauge_c_max = 0, gauge_floor = 0, repel_window = 0, release_window = 0;
  int16_t status_hits = 0, decision_threshold = 0;
  int16_t action_windows[5] = {};
  int32_t push = 0, score = 0, experience = 0, juggle = 0, combo_damage = 0, combo_count = 0;
  const NativeKind* kind = nullptr;
  // The handles: the last object met, the linked object whose timers a contact starts, an
  // attack object's fighter, the owner sharing gauge A damage, and the combo counter on show (a
  // guest object: the number effects are the game's own on both sides).
  struct NativeOwner* partner = nullptr;
  struct NativeOwner* linked = nullptr;
  struct NativeOwner* root = nullptr;
  struct NativeOwner* shared = nullptr;
  uint32_t combo_effect = 0;
};

// An owner as the passes see a fighter: its current action, its hit slot and its hit feedback
// virtual calls, its fields at the front of a record as long as a fighter's (1,884 bytes, rounded
// up to the host object's 8-byte alignment), so that the 32 owners spread over as many cache lines
// and pages as the game's.
struct NativeOwner : NativeOwnerFields {
  virtual ~NativeOwner() = default;
  virtual int32_t CurrentAction() const;
  virtual void OnHit();
  virtual void HitFeedback(float sx, float sy, int32_t count);
  uint8_t rest[1888 - 8 - sizeof(NativeOwnerFields)];
};
static_assert(sizeof(NativeOwner) == 1888);
__attribute__((noinline)) int32_t NativeOwner::CurrentAction() const {
  benchmark::DoNotOptimize(this);
  return 0;
}
__attribute__((noinline)) void NativeOwner::OnHit() {
  benchmark::DoNotOptimize(this);
}
__attribute__((noinline)) void NativeOwner::HitFeedback(float sx, float sy, int32_t count) {
  benchmark::DoNotOptimize(sx);
  benchmark::DoNotOptimize(sy);
  benchmark::DoNotOptimize(count);
}

struct NativeBox {
  NativeOwner* owner;
  int16_t x, y, z, ex, ey, ez;
  int16_t power, power2;
  uint8_t pause, heavy, reaction, hit_class, effect_code, strength, hit_mode, hurt_kind;
  uint8_t timer_flags[4];
};

// The level-up mark a fighter's level rise leaves, destroyed between steps as the guest's are.
struct LevelUpMark {
  int32_t x, y, z;
};

int32_t CurrentActionOf(const NativeOwner* o) {
  return o->CurrentAction();
}
int16_t KindCode(const NativeOwner* o) {
  return o->kind ? o->kind->code : int16_t(0);
}
bool IsExempt(const NativeOwner* o) {
  const int16_t k = KindCode(o);
  return k == qf::kKindCodeUnhittable || k == qf::kKindCodeFixture;
}
// The spawns made through a creator's address, answering at once as the guest's do.
using Creator = void (*)(const int32_t* point, int32_t extent, int16_t layer, uint8_t facing);
__attribute__((noinline)) void AnswerSpawn(const int32_t* point, int32_t extent, int16_t layer,
                                           uint8_t facing) {
  benchmark::DoNotOptimize(point);
  benchmark::DoNotOptimize(extent);
  benchmark::DoNotOptimize(layer);
  benchmark::DoNotOptimize(facing);
}
Creator volatile g_creator = &AnswerSpawn;
__attribute__((noinline)) void PlayCue(int32_t id) {
  benchmark::DoNotOptimize(id);
}
__attribute__((noinline)) void Pushed(NativeOwner* o) {
  benchmark::DoNotOptimize(o);
}

// The action asked once for each of the four tests, as the passes ask it.
bool Guarding(NativeOwner* o) {
  if (KindCode(o) == qf::kKindCodeUnhittable) return false;
  int32_t a = CurrentActionOf(o);
  if (a >= 40 && a <= 45) return true;
  a = CurrentActionOf(o);
  if (a >= 108 && a <= 110) return true;
  if (CurrentActionOf(o) == 60) return true;
  return CurrentActionOf(o) == 117;
}
bool Reacting(NativeOwner* o) {
  return CurrentActionOf(o) > 95 && CurrentActionOf(o) < 160;
}
// Inline, as the passes' own test is: out of line it costs the host loop a call for every pair.
[[gnu::always_inline]] inline bool Overlap(const NativeBox& a, const NativeBox& b, int16_t* ox) {
  if (int16_t(a.ez + b.ez - std::abs(a.z - b.z)) <= 0) return false;
  *ox = int16_t(a.ex + b.ex - std::abs(a.x - b.x));
  if (*ox <= 0) return false;
  return int16_t(a.ey + b.ey - std::abs(a.y - b.y)) > 0;
}
uint32_t Bit(const NativeOwner* o) {
  return o->slot > 31 ? 0 : 1u << o->slot;
}
// The owner tests of a dealer's box in the list-1 passes, by the rule option.
bool MayHit(bool ruled, const NativeOwner* d, const NativeOwner* r) {
  if (r->side == 255) return false;
  if (ruled ? r->team == d->side || d == r : d->side == r->side) return false;
  return (d->mask & Bit(r)) != 0;
}
uint8_t WeightOf(uint8_t strength) {
  return uint8_t((strength >> 3) + 2);
}
int32_t Div(int32_t a, int32_t b) {
  return b == 0 || (a == INT32_MIN && b == -1) ? 0 : a / b;
}
int32_t StatRatio(uint8_t p, uint8_t q) {
  return Div((p + 32) * 256, q + 32);
}
int32_t Scale(int32_t v, int32_t factor) {
  return Div(int32_t(uint32_t(v) * uint32_t(factor)), 256);
}
// The hit's point, the middle of the two boxes in 16.16.
std::array<int32_t, 3> Midpoint(const NativeBox& a, const NativeBox& b) {
  return {(a.x + b.x) * 32768, (a.y + b.y) * 32768, (a.z + b.z) * 32768};
}

constexpr std::array<int32_t, 8> kGuardActions = {40, 42, 44, 60, 108, 109, 110, 117};
constexpr std::array<int32_t, 3> kGaugeCRefillActions = {5, 115, 116};
constexpr std::array<int32_t, 10> kComboActions = {96, 97, 98, 99, 100, 102, 103, 104, 111, 113};
constexpr std::array<int32_t, 14> kComboActionsRuled = {96,  97,  98,  99,  100, 101, 102,
                                                        103, 104, 111, 112, 113, 115, 116};
template <size_t N>
bool In(const std::array<int32_t, N>& set, int32_t v) {
  return std::find(set.begin(), set.end(), v) != set.end();
}
void AddCapped(int16_t& gauge, int32_t gain, int32_t cap) {
  gauge = int16_t(std::min<int32_t>(gauge + gain, cap));
}

struct NativeWorld {
  // The number effects of a full hit are the game's own on both sides: the host loop builds them
  // with the same routines on a guest of its own, and they are destroyed between steps as the
  // passes' are.
  qf::bench::BenchGuest effects;
  std::vector<NativeOwner> owners = std::vector<NativeOwner>(kOwners);
  NativeKind kind;
  // Apart from the owners, as the game state is.
  std::unique_ptr<NativeRules> rules = std::make_unique<NativeRules>();
  std::unique_ptr<NativeRandom> randoms[2] = {std::make_unique<NativeRandom>(),
                                              std::make_unique<NativeRandom>()};
  std::vector<std::unique_ptr<LevelUpMark>> marks;
  std::vector<BoxSpec> boxes = MakeBoxes();
  std::vector<NativeBox> lists[5];
  uint32_t step = 0;

  NativeWorld() {
    qf::crt::ResetCrtState();
    PlantHitObjectTables(effects.g);
    rex::Guest g = effects.g;
    const qf::GameState& gs = qf::GameStateView(g);
    NativeRules& r = *rules;
    r.stage_event = gs.stageEvent;
    r.profile_flags = gs.profile.flags;
    r.game_mode = gs.gameMode;
    r.random_select = gs.randomSelect;
    r.muted = gs.effectsMuted;
    r.flag_word = gs.profile.flagWord;
    r.chip_option = gs.profile.flags & qf::kProfileChipOption;
    r.damage_rate = qf::LookupWordTableBByByte4(g, qf::GameStateProfile());
    r.knock_out_level = uint8_t(qf::MapRecordByte5ThroughTable(g, qf::GameStateProfile()));
    for (uint32_t k = 0; k < 256; ++k) {
      r.kind_level_limits[k] =
          g.ref<qf::KindEntry>(qf::ProfileRecord::GetKindEntry(g, qf::GameStateProfile(), k))
              .valueB;
    }
    for (uint32_t id = 0; id < qf::kSoundEffectIds; ++id) {
      r.bank_slots[id] = g.ref<qf::SoundEffectEntry>(qf::kSoundEffectTable + 4 * id).bankSlot;
      r.sound_cooldowns[id] = g.ref<int8_t>(qf::kSoundCooldownTable + id);
    }
    for (uint32_t s = 0; s < qf::kSoundBankSlotCount; ++s)
      r.bank_has_names[s] = g.u32(qf::kBankCueNameTables + 4 * s) != 0;
    for (uint32_t i = 0; i < kOwners; ++i) {
      owners[i].side = owners[i].team = uint8_t(i % 2);
      owners[i].slot = uint8_t(i);
      owners[i].kind = &kind;
    }
  }
  void Register() {
    uint32_t i = 0;
    for (uint32_t list = 0; list < 5; ++list) {
      for (uint32_t n = 0; n < kListSizes[list]; ++n, ++i) {
        NativeBox b{};
        b.owner = &owners[boxes[i].owner];
        b.x = XAt(boxes[i], i, step);
        b.ex = b.ey = b.ez = 5;
        if (list == 0) {
          b.power = 4;
          b.reaction = 1;
        }
        lists[list].push_back(b);
      }
    }
    for (NativeOwner& o : owners) o.mask = 0xFFFFFFFF;
    ++step;
  }
  // Between steps, untimed: the objects the hits made are destroyed.
  void DestroyMade() {
    qf::ObjectRegistry::DestroyAll(effects.g);
    marks.clear();
    for (NativeOwner& o : owners) o.combo_effect = 0;
  }

  int32_t RandomBelow(int32_t n) {
    if (n < 1) return 0;
    const uint32_t v = randoms[rules->random_select != 0]->Next();
    return int32_t((int64_t(v) * int64_t(n)) >> 32);
  }
  struct Luck {
    int32_t dealer, receiver;
  };
  Luck DrawLuck(const NativeOwner* d, const NativeOwner* r) {
    const int32_t a = RandomBelow(d->stats[qf::ActorRecord::kStatLuck]);
    return {a, RandomBelow(r->stats[qf::ActorRecord::kStatLuck])};
  }
  int32_t ApplyLuck(int32_t v, Luck luck) const {
    if (!(rules->flag_word & qf::kRulesLuckScaling)) return v;
    return Scale(v, Div(std::abs(luck.dealer) * 256 + 4096, std::abs(luck.receiver) + 16));
  }
  static int32_t AttackRatio(const NativeOwner* d, const NativeOwner* r) {
    using A = qf::ActorRecord;
    if (KindCode(d) == qf::kKindCodeUnhittable)
      return StatRatio(d->stats[A::kStatAttackAlt], r->stats[A::kStatDefenseAlt]);
    return StatRatio(d->stats[A::kStatAttack], r->stats[A::kStatDefense]);
  }
  int32_t HitValueFromState(const NativeOwner* o, uint8_t attribute, uint32_t value) const {
    uint32_t shift;
    if (attribute <= 1) {
      shift = 0;
    } else if (attribute >= 8 && attribute <= 12) {
      shift = 2 * (attribute - 7u);
    } else {
      return int16_t(value);
    }
    const uint32_t code = (o->attribute_codes >> shift) & 3;
    const int16_t v = int16_t(value);
    if (code == 0 || !(rules->flag_word & 1)) return v;
    return code == 1 ? int16_t(2 * int32_t(v)) : code == 2 ? v / 2 : 0;
  }
  int16_t HitDamage(const NativeOwner* d, const NativeOwner* r, const NativeBox& b) {
    if (b.power == 0) return 0;
    const Luck luck = DrawLuck(d, r);
    int32_t v = int16_t(Scale(b.power, AttackRatio(d, r)));
    v = int16_t(ApplyLuck(v, luck));
    v = HitValueFromState(r, b.hit_class, uint32_t(v + 1));
    return int16_t(Scale(int16_t(v), int32_t(rules->damage_rate)));
  }
  int16_t GaugeCDamage(const NativeOwner* d, const NativeOwner* r, const NativeBox& b) {
    if (!(rules->flag_word & qf::kRulesGaugeCDamage)) return 0;
    const Luck luck = DrawLuck(d, r);
    const int32_t ratio = StatRatio(d->stats[qf::ActorRecord::kStatAttack],
                                    r->stats[qf::ActorRecord::kStatDefenseAlt]);
    return int16_t(ApplyLuck(int16_t(Scale(b.power2, ratio)), luck));
  }
  int16_t HitExperience(const NativeOwner* d, const NativeOwner* r, const NativeBox& b) {
    const Luck luck = DrawLuck(d, r);
    const int32_t v = int16_t(Scale(b.power, StatRatio(r->level, d->level)));
    return int16_t(ApplyLuck(v, luck));
  }
  uint8_t HitStrength(const NativeOwner* d, const NativeOwner* r, const NativeBox& b) const {
    int32_t v;
    if (!rules->On()) {
      v = Scale(b.strength, AttackRatio(d, r));
    } else {
      v = b.strength;
      if (r->juggle > 0) v += int32_t(uint32_t(r->juggle) >> 2);
    }
    return uint8_t(std::min(v, 32));
  }
  void RecoilPush(NativeOwner* d, const NativeOwner* r) const {
    const int32_t s = r->strength;
    const int32_t push = rules->On() ? Div(s * 65536, 3) : (s >> 1) * 65536;
    if (r->area_flags & 2) {
      d->push = push;
    } else if (r->area_flags & 1) {
      d->push = -push;
    }
  }
  static int32_t ClampScore(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, -qf::kScoreLimit, qf::kScoreLimit));
  }
  void TransferScore(NativeOwner* d, NativeOwner* r, int32_t amount, int32_t bonus) const {
    if (r) {
      if (IsExempt(r)) return;
      r->score = ClampScore(int64_t(r->score) - amount);
    }
    if (!d) return;
    if (rules->On() && d->root) d = d->root;
    d->score = ClampScore(int64_t(d->score) + amount + bonus);
  }
  void TriggerSound(int32_t id) {
    if (id < 0 || id >= int32_t(qf::kSoundEffectIds) || rules->muted) return;
    int8_t& cooldown = rules->sound_cooldowns[size_t(id)];
    if (cooldown > 0) return;
    const int16_t slot = rules->bank_slots[size_t(id)];
    if (slot >= 0 && uint32_t(slot) < qf::kSoundBankSlotCount &&
        rules->bank_has_names[size_t(slot)])
      PlayCue(id);
    cooldown = int8_t(qf::kSoundCooldownSteps);
  }
  void AddExperience(NativeOwner* f, int32_t amount) {
    if (!f->kind) return;
    if (f->kind->code == qf::FighterKindRecord::kNoExperienceCode || f->gauge_a < 0 ||
        rules->game_mode == 2) {
      return;
    }
    f->experience =
        std::min(int32_t(uint32_t(f->experience) + uint32_t(amount)), qf::kExperienceCap);
    uint8_t limit = 0;
    if (rules->game_mode == 1) {
      limit = rules->kind_level_limits[f->body_kind];
      const int32_t m = limit != 0 ? limit - 1 : 0;
      f->experience = std::min(f->experience, 16 * m * m);
    }
    const uint8_t old = f->level;
    for (uint32_t i = 0; i < qf::kLevelStepsPerCall; ++i) {
      if (f->experience < 16 * f->level * f->level) break;
      f->level = uint8_t(f->level + 1);
    }
    if (rules->game_mode == 1 && f->level > limit) f->level = limit;
    if (f->level == old) return;
    TriggerSound(qf::kLevelUpSound);
    marks.push_back(std::make_unique<LevelUpMark>(
        LevelUpMark{f->x, f->y - Div(f->kind->height, 2), f->z - (8 << 16)}));
    if (rules->game_mode == 3) {
      for (int32_t point = int32_t(f->level) - old; point > 0; --point) {
        const int32_t stat = RandomBelow(int32_t(std::size(f->stats)));
        f->stats[stat] = uint8_t(f->stats[stat] + 1);
      }
    } else {
      int16_t v = int16_t(4 * f->stats[2] + f->level);
      if (rules->RuleFlag() && rules->game_mode == 0)
        v = f->team == 0 ? 256 : std::max<int16_t>(int16_t(v >> 1), 20);
      f->decision_threshold = v;
    }
    int16_t n = int16_t((f->level + 2 * f->stats[1]) * 10);
    f->gauge_a = int16_t(f->gauge_a + n - f->gauge_a_max);
    f->gauge_a_max = n;
    n = rules->RuleFlag() ? qf::kRuledGaugeB : int16_t((f->level + 2 * f->stats[3]) * 10);
    f->gauge_b = int16_t(f->gauge_b + n - f->gauge_b_max);
    f->gauge_b_max = n;
    f->gauge_c = f->gauge_c_max = int16_t(f->level + f->stats[1] + f->stats[3]);
  }

  // What the player sees and hears where boxes meet: the effect the code chooses, its sound, a
  // spark for some codes, and the feedback call on both owners. The guard effect and the spark,
  // which the passes build in full, are the creators' stand-in here: no box of this benchmark
  // makes them (no receiver guards, no dealing box has effect code 2 to 7).
  void SpawnHitEffects(int32_t code, const std::array<int32_t, 3>& point, NativeOwner* first,
                       NativeOwner* second, int32_t power) {
    using qf::HitEffectRule;
    const int32_t tier = power > 20 ? 2 : power > 10 ? 1 : 0;
    int32_t extent = std::min<int32_t>(int16_t((power + 8) * 16), qf::kHitEffectExtentCap);
    const qf::HitEffectRow row = code >= 0 && code < int32_t(qf::kHitEffectRows.size())
                                     ? qf::kHitEffectRows[size_t(code)]
                                     : qf::HitEffectRow{0, -1, HitEffectRule::kPlain};
    int32_t sound = row.soundBase < 0 ? -1 : row.soundBase + tier;
    bool creator = row.creator != 0;
    const bool spark = (second->attribute_codes & 0x200) == 0 && !IsExempt(second);
    switch (row.rule) {
      case HitEffectRule::kPowerSound: {
        const int16_t k = KindCode(second);
        if (power > 40) {
          sound = 61;
        } else if (k == 51 || k == 52 || k == 55 || k == 57) {
          sound = 1065 + tier;
        }
        break;
      }
      case HitEffectRule::kEnlarged:
        extent = extent + extent / 2;
        break;
      case HitEffectRule::kSparkOrC35:
        if (!spark) {
          creator = true;
          sound = 7 + tier;
        }
        break;
      default:
        break;
    }
    if (creator || row.rule == HitEffectRule::kGuard)
      g_creator(point.data(), extent, qf::kHitEffectLayer, first->facing);
    if (sound >= 0) TriggerSound(sound);
    if (row.rule == HitEffectRule::kSpark && spark)
      g_creator(point.data(), extent, qf::kHitEffectLayer, first->facing);
    float sx = std::min(qf::kFeedbackStrengthX * float(extent), 1.0f);
    float sy = std::min(qf::kFeedbackStrengthY * float(extent), 1.0f);
    if (code == 20) {
      sx = std::min(qf::kFeedbackStrengthX * float(extent) * qf::kFeedbackGuardScale, 1.0f);
      sy = std::min(qf::kFeedbackStrengthY * float(extent) * qf::kFeedbackGuardScale, 1.0f);
    }
    const int32_t count = 6 - int32_t(sy * qf::kFeedbackCountScale);
    for (NativeOwner* o : {first, second}) {
      if (!IsExempt(o)) o->HitFeedback(sx, sy, count);
    }
  }

  // The number effects, the game's own on both sides: the block they are built from (on the
  // guest's stack, as the passes place it) and the creator.
  uint32_t NumberEffect(uint8_t number, const NativeBox& d, const NativeBox& r, int32_t style,
                        uint32_t value) {
    rex::Guest g = effects.g;
    rex::GuestStackFrame frame(g, sizeof(qf::TransformRecord));
    const uint32_t at = frame.addr();
    qf::InitTransformRecordMember(g, at);
    const int32_t pc[3] = {d.x, d.y, d.z}, qc[3] = {r.x, r.y, r.z}, qe[3] = {r.ex, r.ey, r.ez};
    for (uint32_t axis = 0; axis < 3; ++axis) {
      int32_t m = (pc[axis] + qc[axis]) >> 1;
      m = std::clamp(m, qc[axis] - qe[axis], std::max(qc[axis] - qe[axis], qc[axis] + qe[axis]));
      g.set_u32(at + 4 * axis, uint32_t(m) << 16);
    }
    auto& block = g.ref<qf::TransformRecord>(at);
    if (number == 25) {
      block.param100 = value;
      return qf::CreateEffectC25(g, at);
    }
    block.offset[0] = style;
    block.offset[1] = 18 << 16;
    if (number == 27) {
      block.param104 = value;
      return qf::CreateEffectC27(g, at);
    }
    block.param100 = value;
    return qf::CreateEffectC26(g, at);
  }

  uint8_t FullHitReaction(NativeOwner* d, NativeOwner* r, const NativeBox& rd) const {
    int32_t v = rd.reaction;
    const bool air = r->y < r->ground;
    auto by_hurt_kind = [&](int32_t on0, int32_t on1) {
      if (r->hurt_kind == 0) v = on0;
      if (r->hurt_kind == 1) v = on1;
    };
    enum { kAir, kForced, kLast } next = kLast;
    if (v == 1) {
      by_hurt_kind(2, 4);
      if (r->action_started == 1) v = 6;
      next = kAir;
    } else if (v == 32) {
      by_hurt_kind(34, 36);
      next = kAir;
    } else if (v == 18) {
      if (rules->On() && !air) {
        by_hurt_kind(2, 4);
        if (r->action_started == 1) v = 6;
        next = kForced;
      }
    } else if (v == 26) {
      if (air) v = 8;
    }
    if (next == kAir) {
      if (air) v = 8;
      next = kForced;
    }
    if (next == kForced) {
      const int32_t action = CurrentActionOf(r);
      if (action == 101 || action == 112) v = 8;
    }
    if ((r->gauge_a < 0 || r->gauge_c < 0) && !(v >= 12 && v <= 23)) v = 12;
    // From behind the receiver.
    const uint8_t rf = r->facing, df = d->facing;
    bool behind = (d->x < r->x && rf == 0) || (d->x > r->x && rf == 1);
    if (rules->On()) {
      if (rd.hit_mode == 1) behind = rf == df;
      if (rd.hit_mode == 2) behind = (d->x > r->x && rf == 0) || (d->x < r->x && rf == 1);
      if (rd.hit_mode == 3) behind = rf != df;
    }
    return uint8_t(behind ? v + 1 : v);
  }

  void FullHit(NativeOwner* d, NativeOwner* r, const NativeBox& rd, const NativeBox& rr) {
    r->partner = KindCode(d) == qf::kKindCodeUnhittable ? nullptr : d;
    const int32_t dmg = HitDamage(d, r, rd);
    const int32_t hp0 = r->gauge_a;
    int32_t hp = hp0 - dmg;
    r->gauge_a = int16_t(hp);
    if (NativeOwner* shared = r->shared; shared && rules->stage_event == 0) {
      if (rules->game_mode == 1)
        TransferScore(d, shared, std::max<int32_t>(std::min<int32_t>(shared->gauge_a, dmg), 0), 0);
      shared->gauge_a =
          int16_t(std::max<int32_t>(shared->gauge_a - dmg, rules->game_mode == 2 ? 0 : -1));
    }
    if (rules->game_mode == 1) {
      int32_t amount = 0, bonus = 0;
      if (r->ko_score_paid == 0 && hp < 0) {
        amount = std::max(hp0, 0);
        bonus = std::clamp(50 * int32_t(rules->knock_out_level), 0, 3000);
        r->ko_score_paid = 1;
      } else if (r->ko_score_paid == 0) {
        amount = dmg;
      }
      TransferScore(d, r, amount, bonus);
    }
    if (r->gauge_floor_on) hp = std::max<int32_t>(hp, r->gauge_floor);
    hp = std::max(hp, -9999);
    r->gauge_a = int16_t(hp);
    if (hp0 >= 0 && hp < 0) {
      const int32_t exp = 4 * r->level - hp;
      if (!rules->On()) {
        AddExperience(d, exp);
      } else if (d->root) {
        AddExperience(d->root, exp);
      }
    }
    if (!IsExempt(r)) {
      int32_t c = r->gauge_c - GaugeCDamage(d, r, rd);
      c = std::max(c, rules->On() ? -64 : -9999);
      r->gauge_c = int16_t(c);
      if (r->gauge_a < 0) r->gauge_c = r->gauge_c_max;
      if (In(kGaugeCRefillActions, CurrentActionOf(r))) r->gauge_c = r->gauge_c_max;
      if (r->command >= 9 && r->command <= 11 && r->action_timer > 16 && r->gauge_c < 0)
        r->gauge_c = r->gauge_c_max;
    }
    const uint8_t reaction = FullHitReaction(d, r, rd);
    r->reaction_code = reaction;
    if (reaction >= 14 && reaction <= 19) r->team = d->team;
    r->OnHit();
    r->draw_layer = -16;
    d->flags |= 4;
    if (d->mask == 0xFFFFFFFF) d->pause = d->pause_start = rd.pause;
    r->pause = d->pause;
    r->strength = HitStrength(d, r, rd);
    r->weight = WeightOf(r->strength);
    d->mask ^= Bit(r);
    RecoilPush(d, r);
    FollowUps(d, r, rd, rr, dmg, hp0);
  }

  void FollowUps(NativeOwner* d, NativeOwner* r, const NativeBox& rd, const NativeBox& rr,
                 int32_t dmg, int32_t hp0) {
    bool combo = false;
    if (r->gauge_a >= 0) {
      const int32_t action = CurrentActionOf(r);
      combo = rules->On() ? In(kComboActionsRuled, action) : In(kComboActions, action);
    }
    if (!IsExempt(r)) {
      if (!combo) r->status_hits = 0;
      // The attack objects of hit classes 8 to 10: none among these boxes.
      if (rd.hit_class >= 8 && rd.hit_class <= 10) g_creator(nullptr, rd.power, 0, 0);
      if (rules->On()) AddCapped(r->gauge_b, std::clamp(rd.power >> 4, 1, 2), r->gauge_b_max);
    }
    SpawnHitEffects(rd.effect_code, Midpoint(rd, rr), d, r, rd.power);
    if (!rules->On()) {
      if (KindCode(d) != qf::kKindCodeUnhittable && KindCode(r) != qf::kKindCodeFixture)
        AddExperience(d, HitExperience(d, r, rd));
    } else if (NativeOwner* root = d->root;
               root && KindCode(r) != qf::kKindCodeFixture && hp0 >= 0) {
      AddExperience(root, HitExperience(root, r, rd));
      if (KindCode(d) != qf::kKindCodeUnhittable)
        AddCapped(d->gauge_b, std::clamp(rd.power >> 3, 1, 4), d->gauge_b_max);
    }
    const bool ruled = rules->On();
    if (!combo) {
      r->juggle = 0;
      if (!ruled) r->combo_damage = r->combo_count = 0;
    } else {
      const int32_t hits = std::min(r->juggle + 1, 99999);
      r->juggle = hits;
      if (KindCode(d) != qf::kKindCodeUnhittable && KindCode(r) != qf::kKindCodeFixture) {
        int32_t bonus;
        if (!ruled) {
          bonus = hits % 2 == 0 ? hits >> 2 : 0;
        } else {
          const int32_t q = Div(256, hits / 2 + 4);
          bonus = q == 0 ? 0 : Div(d->gauge_b_max, q);
        }
        AddCapped(d->gauge_b, bonus, d->gauge_b_max);
      }
      const int32_t number = ruled ? r->combo_count + 1 : hits + 1;
      if (!ruled || number >= 2) {
        if (r->combo_effect) effects.g.ref<qf::GameObject>(r->combo_effect).finished = 1;
        r->combo_effect = NumberEffect(25, rd, rr, 0, uint32_t(number));
      }
    }
    const int32_t style = r->juggle % 5;  // the number effects' style, by combo hits
    if (r->gauge_a < 0) {
      const int16_t k = KindCode(r);
      const bool marked =
          r->kind != nullptr && (k == 51 || k == 52 || k == 55 || k == 57 ||
                                 k == qf::kKindCodeUnhittable || k == qf::kKindCodeFixture);
      NumberEffect(27, rd, rr, style, marked ? 1 : 0);
    } else {
      NumberEffect(26, rd, rr, style, uint32_t(dmg));
    }
    if (hp0 > 0) {
      r->combo_damage = int32_t(uint32_t(r->combo_damage) + uint32_t(std::min(dmg, hp0)));
      r->combo_count = int32_t(uint32_t(r->combo_count) + 1u);
    }
  }

  // A hit starts the dealer's linked timers: the fifth unless the box hits heavily, then those its
  // flags name.
  static void StartContactTimers(NativeOwner* o, const NativeBox& b) {
    if (b.heavy == 0 && o->linked) o->linked->action_windows[4] = 16;
    for (uint32_t k = 0; k < 4; ++k) {
      if (b.timer_flags[k] && o->linked) o->linked->action_windows[k] = 16;
    }
  }

  // Out of line, as each translated pass is.
  [[gnu::noinline]] void Contacts() {
    auto& l = lists[1];
    for (size_t i = 0; i < l.size(); ++i) {
      for (size_t j = 0; j < l.size(); ++j) {
        NativeOwner *a = l[i].owner, *b = l[j].owner;
        if (b->side == 255 || a->side == b->side) continue;
        if (!(a->mask & Bit(b)) || !(b->mask & Bit(a))) continue;
        if (Guarding(a) || Guarding(b)) continue;
        int16_t ox;
        if (!Overlap(l[i], l[j], &ox)) continue;
        b->partner = KindCode(a) == qf::kKindCodeUnhittable ? nullptr : a;
        a->partner = KindCode(b) == qf::kKindCodeUnhittable ? nullptr : b;
        a->flags |= 1;
        b->flags |= 1;
        for (auto [o, box] : {std::pair{a, &l[i]}, std::pair{b, &l[j]}}) {
          if (box->heavy != 0) continue;
          o->reaction = o->y == o->ground ? 6 : 24;
          if (o->linked) o->linked->action_windows[4] = 16;
        }
        for (uint32_t k = 0; k < 4; ++k) {
          if (l[i].timer_flags[k] && a->linked) a->linked->action_windows[k] = 16;
          if (l[j].timer_flags[k] && b->linked) b->linked->action_windows[k] = 16;
        }
        int16_t sum = int16_t(l[i].pause + l[j].pause);
        if (a->mask == 0xFFFFFFFF)
          a->pause = a->pause_start = b->mask == 0xFFFFFFFF ? sum : b->pause;
        if (b->mask == 0xFFFFFFFF) b->pause = b->pause_start = sum;
        a->mask ^= Bit(b);
        b->mask ^= Bit(a);
        a->strength = HitStrength(b, a, l[j]);
        b->strength = HitStrength(a, b, l[i]);
        a->weight = WeightOf(a->strength);
        b->weight = WeightOf(b->strength);
        b->push = a->x < b->x ? (b->strength / 3) << 16 : -((b->strength / 3) << 16);
        a->push = b->x < a->x ? (a->strength / 3) << 16 : -((a->strength / 3) << 16);
        const uint8_t ca = l[i].hit_class, cb = l[j].hit_class;
        const int32_t code = ca >= 8 && cb >= 8   ? 19
                             : ca == 0            ? (cb == 0 ? 16 : 17)
                             : ca == 1 && cb == 1 ? 18
                                                  : 17;
        if (a->strength >= b->strength) {
          SpawnHitEffects(code, Midpoint(l[i], l[j]), b, a, l[j].power);
        } else {
          SpawnHitEffects(code, Midpoint(l[i], l[j]), a, b, l[i].power);
        }
      }
    }
  }
  [[gnu::noinline]] void GuardPass() {
    for (size_t i = 0; i < lists[0].size(); ++i) {
      for (size_t j = 0; j < lists[1].size(); ++j) {
        NativeOwner *d = lists[0][i].owner, *o = lists[1][j].owner;
        if (!MayHit(rules->On(), d, o)) continue;
        if (!Guarding(o)) continue;
        int16_t ox;
        if (!Overlap(lists[0][i], lists[1][j], &ox)) continue;
        const int32_t action = CurrentActionOf(o);  // the guard reaction's own query
        if (action != 40 && action != 41 && action != 108) continue;
        d->flags |= 2;
        d->mask ^= Bit(o);
        o->reaction_code = 65;
        SpawnHitEffects(20, Midpoint(lists[0][i], lists[1][j]), d, o, lists[0][i].power);
      }
    }
  }
  [[gnu::noinline]] void HitPass() {
    for (size_t i = 0; i < lists[0].size(); ++i) {
      for (size_t j = 0; j < lists[2].size(); ++j) {
        const NativeBox& rd = lists[0][i];
        const NativeBox& rr = lists[2][j];
        NativeOwner *d = rd.owner, *r = rr.owner;
        int16_t ox;
        if (!MayHit(rules->On(), d, r) || !Overlap(rd, rr, &ox)) continue;
        StartContactTimers(d, rd);
        if (In(kGuardActions, CurrentActionOf(r))) {
          // A guarded hit: none among these boxes, whose receivers never guard.
          d->flags |= 2;
          d->mask ^= Bit(r);
          SpawnHitEffects(20, Midpoint(rd, rr), d, r, rd.power);
        } else {
          FullHit(d, r, rd, rr);
        }
      }
    }
  }
  [[gnu::noinline]] void PushPass() {
    auto& l = lists[3];
    for (size_t i = 0; i < l.size(); ++i) {
      for (size_t j = 0; j < l.size(); ++j) {
        NativeOwner *a = l[i].owner, *b = l[j].owner;
        if (a->side == 255 || b->side == 255 || a->side == b->side || a->pause > 0) continue;
        int16_t ox;
        if (!Overlap(l[i], l[j], &ox)) continue;
        a->flags |= 8;
        if (l[i].x == l[j].x) ++l[j].x;
        int32_t half = ox * 32768;
        if (l[i].x > l[j].x) {
          a->x += half;
          a->flags |= KindCode(b) == 88 ? 0x50 : 0x10;
        } else {
          a->x -= half;
          a->flags |= KindCode(b) == 88 ? 0xA0 : 0x20;
        }
        Pushed(a);
      }
    }
  }
  [[gnu::noinline]] void GrabPass() {
    for (size_t i = 0; i < lists[4].size(); ++i) {
      for (size_t j = 0; j < lists[2].size(); ++j) {
        NativeOwner *g = lists[4][i].owner, *t = lists[2][j].owner;
        const bool ruled = rules->On();
        if (!t->grabbable || t->side == 255) continue;
        if (ruled ? t->team == g->side : g->side == t->side) continue;
        if (g == t) continue;
        if (g->reaction_code >= 1 && g->reaction_code <= 31) continue;
        if (Reacting(g) || Reacting(t)) continue;
        if (KindCode(t) == 85) continue;
        int16_t ox;
        if (!Overlap(lists[4][i], lists[2][j], &ox)) continue;
        g->mask ^= Bit(t);
        g->reaction_code = 70;
        t->reaction_code = 71;
        t->facing = uint8_t(1 - g->facing);
        t->x = g->x + (g->facing == 0 ? 20 << 16 : -(20 << 16));
        t->y = g->y;
        t->release_window =
            t->gauge_a >= 0 && t->gauge_c >= 0 && CurrentActionOf(t) <= 159 ? 12 : 0;
      }
    }
  }
};

void BM_CollisionHostLoop400(benchmark::State& state) {
  NativeWorld w;
  for (auto _ : state) {
    w.Register();
    w.Contacts();
    w.GuardPass();
    w.HitPass();
    w.PushPass();
    w.GrabPass();
    for (auto& l : w.lists) l.clear();
    benchmark::ClobberMemory();
    state.PauseTiming();
    w.DestroyMade();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CollisionHostLoop400)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("collision, 5 passes over 400 boxes / a host loop over the same boxes",
               "BM_CollisionPasses400", "BM_CollisionHostLoop400");

}  // namespace
