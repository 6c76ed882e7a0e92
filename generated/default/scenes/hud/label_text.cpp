/*
 * ComposeLabelText builds one command label in the caller's string from two table lookups, a zero
 * pointer in either one dropping that part.
 */
#include "quillfang_pch.h"

#include "scenes/hud/label_text.h"

#include "core/flow/dialog_text.h"
#include "core/system/platform_services.h"
#include "platform/crt/std_string.h"

namespace qf {

void ComposeLabelText(Guest g, GuestAddr out, uint32_t symbol_index, uint32_t name_index) {
  dialog::MakeEmpty(g, out);
  GuestAddr symbol = g.u32(kLabelSymbolTable + 4 * symbol_index);
  // A language without a table of its own has no names.
  GuestAddr names = g.u32(kLabelNameTables + 4 * GetLanguageIndex(g));
  GuestAddr name = names ? g.u32(names + 4 * name_index) : 0;
  // Without a symbol the name stands alone; with neither, the string stays empty.
  if (symbol) {
    stl::WString::AppendText(g, out, symbol);
    if (!name) return;
    stl::WString::AppendText(g, out, kLabelSeparator);
  }
  if (name) stl::WString::AppendText(g, out, name);
}

}  // namespace qf
