// CreateStage: operator new of the row's size, then the row's constructor by its guest address.
#include "scenes/stage/create_stage.h"

#include "core/records/game_state.h"
#include "core/records/global_records.h"
#include "platform/crt/crt.h"
#include "rex/log_once.h"
#include "rex/logging.h"

namespace qf {

GuestAddr CreateStage(Guest g) {
  uint32_t type = GameStateView(g).stageType;
  if (type >= kStageClassRows.size()) type = 0;  // out of range: the fallback class
  const StageClassRow& row = kStageClassRows[type];
  GuestAddr block = crt::OperatorNew(g, row.size);
  if (!block) return 0;
  GuestAddr stage = rex::CallGuest<GuestAddr>(g, row.constructor, block);
  if (stage) return stage;
  crt::OperatorDelete(g, block);
  static rex::OnceKeys<uint32_t> reported;
  if (reported.First(type)) {
    rex::SceneLog().warn("stage type {}: its class is not built; no stage is created", type);
  }
  return 0;
}

}  // namespace qf
