// The five collision passes and the emptying of the lists over one step's 400 boxes (lists 1 to 5:
// 80, 120, 120, 64, 16) of 32 owners on two sides, placed so that about one pair in twenty
// overlaps, against a plain host loop over the same boxes: native records and owners, the same
// tests in the same order, the same writes on a contact, hit, push or grab, the owners' current
// action asked as many times and at the same points through a C++ virtual call, the rule option
// read where the passes read it, owners as far apart as the game's fighters, and the effect spawns
// as direct calls. Both sides register the boxes anew and give the owners fresh hit masks every
// step, as the objects' updates do; the boxes move from step to step. The spawns the passes make
// through a creator's address answer at once; the number effects of a full hit (EffectC25, C26,
// C27) are called by name and are built in full, as in the game: about a hundred a step, some
// quarter of the passes' instructions. They register with the world's objects as in the game, and
// between steps, untimed, they are destroyed and their blocks given back, as the game's objects are
// once they finish: kept, each step's 390 KB of new objects landed on pages never touched before,
// and close to half of the passes' time was the kernel's first touch of them.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

#include "bench/bench_guest.h"
#include "bench/ratios.h"
#include "platform/crt/crt.h"
#include "world/attacks/attack_objects.h"
#include "world/collision/box_passes.h"
#include "world/collision/box_records.h"
#include "world/effects/effect_creators.h"
#include "world/effects/family_b_spawners.h"
#include "world/effects_c/hit_and_stage_effects.h"
#include "world/fighters/fighter.h"
#include "world/fighters/fighter_kind_record.h"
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
    qf::ObjectRegistry::Init(g, 2);
    // The deleting destructors of the objects the hits make, in slot 0 of their image tables, as
    // the image has them: the number rows', and the level-up mark's and the knock-out marker's.
    for (size_t r = 0; r < std::size(qf::number_rows::kNumberRows); ++r) {
      g.set_u32(qf::number_rows::kNumberRows[r].table, qf::number_rows::kDeletingDestructors[r]);
    }
    for (uint8_t number : {24, 27}) {
      g.set_u32(qf::effect_c::kClasses[qf::effect_c::RowOf(number)].table,
                qf::kDeleteSpriteDisplayEffect);
    }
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

// An owner as the passes see a fighter: its current action a virtual query, its fields at the
// front of a record as long as a fighter's (1,884 bytes, rounded up to the host object's 8-byte
// alignment), so that the 32 owners spread over as many cache lines and pages as the game's.
struct NativeOwner {
  virtual ~NativeOwner() = default;
  virtual int32_t CurrentAction() const;

  int32_t x = 0, y = 0, ground = 0;
  uint8_t side = 0, team = 0, slot = 0, grabbable = 1, reaction = 0, reaction_code = 0;
  uint8_t strength = 0, weight = 0, flags = 0, facing = 0;
  uint32_t mask = 0xFFFFFFFF;
  int16_t pause = 0, pause_start = 0, gauge_a = 1000, gauge_c = 0, kind = 1, repel_window = 0;
  int16_t release_window = 0;
  int32_t push = 0, combo = 0;
  uint8_t rest[1884 + 4 - 64];
};
static_assert(sizeof(NativeOwner) == 1888);
__attribute__((noinline)) int32_t NativeOwner::CurrentAction() const {
  benchmark::DoNotOptimize(this);
  return 0;
}

// The rule option as the passes read it: the profile's rule bit while no stage event runs, read
// anew where they read it.
struct NativeRules {
  uint8_t stage_event = 0;
  uint8_t flags = 0;
  bool On() const { return stage_event == 0 && (flags & 1) != 0; }
};
struct NativeBox {
  NativeOwner* owner;
  int16_t x, y, z, ex, ey, ez;
  int16_t power;
  uint8_t pause, heavy, reaction, hit_class;
};

int32_t CurrentActionOf(const NativeOwner* o) {
  return o->CurrentAction();
}
__attribute__((noinline)) void Effects(int32_t code, NativeOwner* a, NativeOwner* b, int32_t x) {
  benchmark::DoNotOptimize(code);
  benchmark::DoNotOptimize(a);
  benchmark::DoNotOptimize(b);
  benchmark::DoNotOptimize(x);
}
__attribute__((noinline)) void Pushed(NativeOwner* o) {
  benchmark::DoNotOptimize(o);
}

// The action asked once for each of the four tests, as the passes ask it.
bool Guarding(NativeOwner* o) {
  if (o->kind == 85) return false;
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
  return true;
}
uint8_t Strength(const NativeBox& b) {
  return uint8_t(b.pause < 32 ? b.pause : 32);
}

struct NativeWorld {
  std::vector<NativeOwner> owners = std::vector<NativeOwner>(kOwners);
  // Apart from the owners, as the game state is.
  std::unique_ptr<NativeRules> rules = std::make_unique<NativeRules>();
  std::vector<BoxSpec> boxes = MakeBoxes();
  std::vector<NativeBox> lists[5];
  uint32_t step = 0;

  NativeWorld() {
    for (uint32_t i = 0; i < kOwners; ++i) {
      owners[i].side = owners[i].team = uint8_t(i % 2);
      owners[i].slot = uint8_t(i);
    }
  }
  void Register() {
    uint32_t i = 0;
    for (uint32_t list = 0; list < 5; ++list) {
      for (uint32_t n = 0; n < kListSizes[list]; ++n, ++i) {
        lists[list].push_back({&owners[boxes[i].owner], XAt(boxes[i], i, step), 0, 0, 5, 5, 5,
                               int16_t(list == 0 ? 4 : 0), 0, 0, uint8_t(list == 0 ? 1 : 0), 0});
      }
    }
    for (NativeOwner& o : owners) o.mask = 0xFFFFFFFF;
    ++step;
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
        a->flags |= 1;
        b->flags |= 1;
        a->reaction = a->y == a->ground ? 6 : 24;
        b->reaction = b->y == b->ground ? 6 : 24;
        int16_t sum = int16_t(l[i].pause + l[j].pause);
        if (a->mask == 0xFFFFFFFF)
          a->pause = a->pause_start = b->mask == 0xFFFFFFFF ? sum : b->pause;
        if (b->mask == 0xFFFFFFFF) b->pause = b->pause_start = sum;
        a->mask ^= Bit(b);
        b->mask ^= Bit(a);
        a->strength = Strength(l[j]);
        b->strength = Strength(l[i]);
        a->weight = uint8_t((a->strength >> 3) + 2);
        b->weight = uint8_t((b->strength >> 3) + 2);
        b->push = a->x < b->x ? (b->strength / 3) << 16 : -((b->strength / 3) << 16);
        a->push = b->x < a->x ? (a->strength / 3) << 16 : -((a->strength / 3) << 16);
        Effects(16, a, b, (l[i].x + l[j].x) * 32768);
      }
    }
  }
  [[gnu::noinline]] void GuardPass() {
    for (size_t i = 0; i < lists[0].size(); ++i) {
      for (size_t j = 0; j < lists[1].size(); ++j) {
        NativeOwner *d = lists[0][i].owner, *o = lists[1][j].owner;
        if (!MayHit(rules->On(), d, o)) continue;
        if (!(d->mask & Bit(o))) continue;
        if (!Guarding(o)) continue;
        int16_t ox;
        if (!Overlap(lists[0][i], lists[1][j], &ox)) continue;
        const int32_t action = CurrentActionOf(o);  // the guard reaction's own query
        if (action != 40 && action != 41 && action != 108) continue;
        d->flags |= 2;
        d->mask ^= Bit(o);
        o->reaction_code = 65;
        Effects(20, d, o, 0);
      }
    }
  }
  [[gnu::noinline]] void HitPass() {
    for (size_t i = 0; i < lists[0].size(); ++i) {
      for (size_t j = 0; j < lists[2].size(); ++j) {
        const NativeBox& rd = lists[0][i];
        NativeOwner *d = rd.owner, *r = lists[2][j].owner;
        if (!MayHit(rules->On(), d, r)) continue;
        if (!(d->mask & Bit(r))) continue;
        int16_t ox;
        if (!Overlap(rd, lists[2][j], &ox)) continue;
        int32_t action = CurrentActionOf(r);
        if (action == 40 || action == 42 || action == 44 || action == 60) continue;
        int32_t dmg = rd.power + 1;
        int32_t hp0 = r->gauge_a;
        r->gauge_a = int16_t(std::max(hp0 - dmg, -9999));
        r->reaction_code = rd.reaction == 1 ? 2 : rd.reaction;
        if (r->gauge_a < 0 && r->reaction_code < 12) r->reaction_code = 12;
        d->flags |= 4;
        if (d->mask == 0xFFFFFFFF) d->pause = d->pause_start = rd.pause;
        r->pause = d->pause;
        r->strength = Strength(rd);
        r->weight = uint8_t((r->strength >> 3) + 2);
        d->mask ^= Bit(r);
        const int32_t a = CurrentActionOf(r);
        bool combo = rules->On() ? a >= 96 && a <= 116 : a >= 96 && a <= 113;
        r->combo = combo ? r->combo + 1 : 0;
        Effects(rd.reaction, d, r, (rd.x + lists[2][j].x) * 32768);
        Effects(26, d, r, dmg);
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
          a->flags |= b->kind == 88 ? 0x50 : 0x10;
        } else {
          a->x -= half;
          a->flags |= b->kind == 88 ? 0xA0 : 0x20;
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
        if (t->kind == 85) continue;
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
  }
  state.SetItemsProcessed(state.iterations() * kBoxes);
}
BENCHMARK(BM_CollisionHostLoop400)->Unit(benchmark::kMicrosecond);

QF_BENCH_RATIO("collision, 5 passes over 400 boxes / a host loop over the same boxes",
               "BM_CollisionPasses400", "BM_CollisionHostLoop400");

}  // namespace
