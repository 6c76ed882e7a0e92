// A stage type's small data getters that hand its image records to the stage base: the row of what
// a getter answers (a constant, a record's address or the word at an address), the type-id getters
// two types share, and the row form. Guest main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "rex/ppc/guest.h"
#include "rex/ppc/guest_ptr.h"
#include "stages/shape/row_routines.h"

namespace qf {

using rex::Guest;
using rex::GuestAddr;

// A getter answers a constant, the address of an image record, or the word stored at an address.
enum class GetterAnswer : uint8_t { kConstant, kAddress, kWordAt };
struct DataGetterRow {
  GuestAddr address;
  GetterAnswer answer;
  uint32_t value;
};

// The type-id getters that two stage types share: the code of type 8 holds the one answering
// 21, the code of type 2 the one answering 22, and types 21 and 22 enter them in their tables.
inline constexpr DataGetterRow kTypeId21Getter{0x82580C80, GetterAnswer::kConstant, 21};
inline constexpr DataGetterRow kTypeId22Getter{0x82572250, GetterAnswer::kConstant, 22};
template <const auto& Rows, size_t I>
struct StageDataGetter {
  static constexpr GuestAddr kAddress = RowOf<Rows, I>().address;
  static uint32_t Run(Guest g) {
    constexpr DataGetterRow row = RowOf<Rows, I>();
    if constexpr (row.answer == GetterAnswer::kWordAt) {
      return g.ref<rex::be<uint32_t>>(row.value);
    } else {
      return row.value;
    }
  }
};

}  // namespace qf
