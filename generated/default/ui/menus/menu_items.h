// The work item of the list builders: one TextItem on the guest stack (constructed empty, then
// reset), changed between appends and copied into a menu's items at each; its strings are
// released when the builder returns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/flow/system_flow.h"
#include "core/maths/vector_setters.h"
#include "platform/crt/std_string.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "ui/menus/menu_widget.h"
#include "ui/widgets/text_item.h"

namespace qf {

class WorkItem {
 public:
  explicit WorkItem(Guest g) : g_(g), frame_(g, sizeof(TextItem)) {
    TextItem::Construct(g, addr());
  }
  ~WorkItem() { DestroyTextItemStrings(g_, addr()); }
  WorkItem(const WorkItem&) = delete;
  WorkItem& operator=(const WorkItem&) = delete;

  GuestAddr addr() const { return frame_.addr(); }
  GuestAddr text() const { return rex::AddrOf(addr(), &TextItem::text); }
  GuestAddr help() const { return rex::AddrOf(addr(), &TextItem::helpText); }

  void Reset() { TextItem::Reset(g_, addr()); }
  void Kind(int32_t kind) { item().kind = kind; }
  void Align(int32_t align) { item().align = align; }
  // The first three components of the colour; the alpha stays.
  void Rgb(float r, float gr, float b) {
    Set3Floats(g_, rex::AddrOf(addr(), &TextItem::colour), r, gr, b);
  }
  // The zero-ended wide text at `s` (its length from wcslen), assigned or appended; a text at 0
  // reads as empty.
  void SetText(GuestAddr s) { Assign(text(), s); }
  void AddText(GuestAddr s) { Append(text(), s); }
  void SetHelp(GuestAddr s) { Assign(help(), s); }
  void AddHelp(GuestAddr s) { Append(help(), s); }
  // A copy at the end of the menu's items.
  void AppendTo(GuestAddr menu) {
    TextItemVectorPushBack(g_, rex::AddrOf(menu, &MenuWidget::items), addr());
  }

 private:
  TextItem& item() { return g_.ref<TextItem>(addr()); }
  void Assign(GuestAddr to, GuestAddr s) {
    if (s) {
      stl::WString::AssignText(g_, to, s);
    } else {
      stl::WString::Assign(g_, to, s, 0);
    }
  }
  void Append(GuestAddr to, GuestAddr s) {
    if (s) stl::WString::AppendText(g_, to, s);
  }

  Guest g_;
  rex::GuestStackFrame frame_;
};

// Rows 0 to rows - 1 of selectable, centred entries: entry i of the text getter `text` and of the
// help getter `help` (rows of the text getters' table); row `greyed` (none when negative) shown
// unavailable; each text measured into the widest width when `measure` is set. No layout.
void AppendCentredRows(Guest g, GuestAddr menu, size_t text, size_t help, uint32_t rows,
                       bool measure, int32_t greyed = -1);

}  // namespace qf
