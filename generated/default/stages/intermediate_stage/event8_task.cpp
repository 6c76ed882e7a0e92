// The special event's class: construction with its three pictures, the run, the draw, and the
// fade value and colour ramp its script shares.
#include "stages/intermediate_stage/event8_task.h"

#include <cstring>

#include "core/drawing/draw_lists.h"
#include "core/drawing/graphics_init.h"
#include "core/files/resource_set.h"
#include "core/image_constants.h"
#include "core/maths/vector_setters.h"
#include "core/packs/resource_pack.h"
#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "core/records/save_blocks.h"
#include "platform/guest_addresses.h"
#include "rex/log_once.h"
#include "rex/ppc/numeric.h"
#include "scenes/gameplay/gameplay_scene.h"

namespace qf {

namespace {

namespace k = special_event;
using Task = IntermediateStageSpecialEventTask;

// The six kept slots 7, 8, 12, 11, 10 and 9 take consecutive result words from kEventOwnResults
// on, so this equality puts the last of them in word 11, the final one of the task's results
// array.
static_assert(kEventOwnResults + 6 == 12);

float ImageFloat(Guest g, GuestAddr at) {
  return g.ref<be<float>>(at);
}

// Which entry table a stage type's pictures come from (none: entry 0 for every member).
GuestAddr EntryTable(uint8_t type) {
  // A table is three 32-bit words, one per member: B's twelve bytes start at 0x82333F78 and end
  // where A starts, at 0x82333F84.
  switch (type) {
    case 18:
    case 26:
    case 29:
      return k::kEntriesA;
    case 21:
    case 24:
      return k::kEntriesB;
    default:
      return 0;
  }
}

rex::OnceFlag g_no_pictures;

// The member bound to entry n + 1 of the main file's directory (its slot 6), when the file is
// there and holds that entry.
void BindMember(Guest g, GuestAddr member, GuestAddr pack, uint32_t n) {
  if (!pack) {
    // Construct calls this three times, so the flag keeps a missing file to a single warning.
    if (g_no_pictures.First()) {
      rex::StageLog().warn(
          "special event: no main file in the resource set; its pictures stay "
          "unbound");
    }
    return;
  }
  // The index is widened before the 1 is added, so an n of 0xFFFFFFFF cannot wrap round to entry
  // 0. A zero answer leaves the member without a texture, which DrawSelectedMember tests for.
  const GuestAddr file =
      LoadedPackBlock(g, pack, uint64_t(n) + 1, sizeof(GraphicsImageHeader), "the main file");
  if (!file) return;
  rex::CallVirtual<void>(g, member, GraphicsObject::kSlotCreateTexturesFromImageFile, file);
}

// The first-use copy of `from` to `to` under the guard bit.
void CopyOnce(Guest g, uint32_t bit, GuestAddr from, GuestAddr to) {
  // Both coordinates share this word. After x it holds 1 and after y it holds 3, so the new bit
  // must be or-ed in. Later tasks find the bit set and reuse the first copy.
  const uint32_t guard = g.u32(k::kCopyGuard);
  if (guard & bit) return;
  g.set_u32(k::kCopyGuard, guard | bit);
  g.set_u32(to, g.u32(from));
}

// A record a stage slot answers, read one float at a time; a slot answering 0 reads as zeros.
float StageRecordFloat(Guest g, GuestAddr stage, uint32_t slot, uint32_t offset) {
  const GuestAddr record = rex::CallVirtual<GuestAddr>(g, stage, slot);
  return record ? ImageFloat(g, record + offset) : 0.0f;
}

void StoreVec4(Guest g, GuestAddr at, float a, float b, float c, float d) {
  Vec4& v = g.ref<Vec4>(at);
  v.r = a;
  v.g = b;
  v.b = c;
  v.a = d;
}

}  // namespace

GuestAddr IntermediateStageSpecialEventTask::Construct(Guest g, GuestAddr task, GuestAddr stage) {
  // The clearing has to precede the base construction, whose fields it would otherwise wipe.
  std::memset(g.host(task), 0, sizeof(Task));
  StageTask::Construct(g, task, stage, 0);
  Task& t = g.ref<Task>(task);
  // The table is set after the base construction so that this class's slots are the ones left in
  // place.
  t.task.vtable = rex::ClassTableAddress(g, kIntermediateStageSpecialEventTaskClass);
  for (uint32_t m = 0; m < kMembers; ++m) {
    // 224 is the distance between members: 96, 320, 544, and then 768, where `selected` begins.
    GraphicsObjectQuad::Construct(g, rex::AddrOf(task, &Task::members) + m * 224);
  }
  for (auto& r : t.results) r = 0;

  // The block is cleared, but the view keeps its half-width and its participant list.
  SlotCommandBlock& block = StageView(g, stage).slotCommandBlock;
  // These are saved before the clear and written back after the capture, so the snap below runs on
  // the block with its old half-width and participants.
  const int32_t halfWidth = block.scroll.targetHalfWidth;
  uint8_t list[kScrollParticipants];
  std::memcpy(list, block.participants, sizeof(list));
  SlotCommandBlock::Clear(g, StageTask::GetSlotCommandBlock(g, task));
  StageTask::CaptureScrollParticipants(g, task);
  block.scroll.targetHalfWidth = halfWidth;
  std::memcpy(block.participants, list, sizeof(list));
  StageTask::SnapScrollWindow(g, task);

  const GuestAddr pack = GetFirstWordOfBlockAt20(g, GetResourcePack(g));
  CopyOnce(g, k::kGuardX, addr::kScreenCentreX, k::kPositionXCopy);
  CopyOnce(g, k::kGuardY, addr::kScreenCentreY, k::kPositionYCopy);
  for (uint32_t m = 0; m < kMembers; ++m) {
    const GuestAddr member = rex::AddrOf(task, &Task::members) + m * 224;
    const GuestAddr table = EntryTable(GameStateView(g).stageType);
    const uint32_t n = table ? g.u32(table + 4 * m) : 0;
    BindMember(g, member, pack, n);
    GraphicsObjectQuad& q = g.ref<GraphicsObjectQuad>(member);
    q.base.layer = 0;
    q.pivot.x = ImageFloat(g, addr::kHalf);
    q.pivot.y = ImageFloat(g, addr::kHalf);
    q.position.x = ImageFloat(g, k::kPositionXCopy);
    q.position.y = ImageFloat(g, k::kPositionYCopy);
    if (Settings::GetDisplayMode(g, GetSettings(g)) == 1) {
      q.scale.x = ImageFloat(g, comp::kBlurRectNear);
      q.scale.y = ImageFloat(g, comp::kBlurRectNear);
    }
  }
  t.selected = 0;
  t.show = 0;
  return task;
}

void IntermediateStageSpecialEventTask::DrawSelectedMember(Guest g, GuestAddr task) {
  const Task& t = g.ref<Task>(task);
  // The bound matters because member 3 would lie at 96 + 672 = 768, on top of `selected` itself.
  if (!t.show || t.selected >= kMembers) return;
  const GuestAddr member = rex::AddrOf(task, &Task::members) + t.selected * 224;
  // A picture that was never bound (no main file) is not drawn.
  if (!g.ref<GraphicsObject>(member).texture.resource) return;
  rex::CallVirtual<void>(g, member, GraphicsObject::kSlotUpdateVertices);
  RegisterDrawable(g, member);
}

float SpecialEventFade(Guest g, int32_t t) {
  // The fused form is -(t x k - c1): a timer of 0 gives c1, and each further count takes k off.
  return -rex::ppc::FmsubS(float(t), ImageFloat(g, addr::kPortionScale),
                           ImageFloat(g, addr::kCoordHigh));
}

void RunSpecialEventColourRamp(Guest g, GuestAddr stage, float t, bool back) {
  const float c0 = ImageFloat(g, addr::kCoordLow);
  const float c1 = ImageFloat(g, addr::kCoordHigh);
  // The vector helpers take guest addresses, so the three 16-byte temporaries live on the guest
  // stack at offsets 0, 16 and 32.
  rex::GuestStackFrame frame(g, 3 * sizeof(Vec4));
  const GuestAddr z = frame.addr(), c = frame.addr(16), w = frame.addr(32);
  Set4Floats(g, z, c0, c0, c0, c0);
  const GuestAddr scene = GetSceneWork(g);
  for (uint32_t j = 0; j < 3; ++j) {
    // Vector j takes its colour from record offsets 12, 16 and 20 plus 12 x j, so j = 2 reads 36,
    // 40 and 44. Offsets 0 to 8 are left for the fourth vector.
    const float r20 = StageRecordFloat(g, stage, Stage::kSlotGetSceneColours, 20 + 12 * j);
    const float r16 = StageRecordFloat(g, stage, Stage::kSlotGetSceneColours, 16 + 12 * j);
    const float r12 = StageRecordFloat(g, stage, Stage::kSlotGetSceneColours, 12 + 12 * j);
    StoreVec4(g, c, r12, r16, r20, c1);
    LerpVec4(g, scene + 16 * j, z, c, t);
  }
  StoreVec4(g, w, c1, c1, c1, c1);
  if (!back) {
    // Source and destination are the same vector here, so each call blends from ones toward what
    // the previous call left, not toward a fixed colour.
    LerpVec4(g, scene + 48, w, scene + 48, t);
  } else {
    const float r0 = StageRecordFloat(g, stage, Stage::kSlotGetSceneColours, 0);
    const float r8 = StageRecordFloat(g, stage, Stage::kSlotGetSceneColours, 8);
    const float r4 = StageRecordFloat(g, stage, Stage::kSlotGetSceneColours, 4);
    StoreVec4(g, c, r0, r4, r8, c1);
    LerpVec4(g, scene + 48, w, c, t);
  }
  GraphicsStateBlock& gs = g.ref<GraphicsStateBlock>(GetGraphicsState(g));
  for (uint32_t m = 0; m < 3; ++m) {
    const float v = StageRecordFloat(g, stage, Stage::kSlotGetLayoutValue, 4 * m);
    // This moves each word from 1 toward v: with v = 0.6, a t of 0 gives 1, 0.5 gives 0.8 and 1
    // gives 0.6.
    gs.adjust[m] = rex::ppc::FmaddS(v, t, rex::ppc::SubS(c1, t));
  }
  GamePlayScene::SetActiveTrackCueLevel(g, stage, t);
}

}  // namespace qf
