// Function-table entries of the global records: one getter per row.
#pragma once

#include <array>
#include <utility>

#include "core/records/global_records.h"
#include "rex/ppc/function_table.h"

namespace qf {

template <size_t... I>
constexpr auto GlobalRecordEntries(std::index_sequence<I...>) {
  return std::to_array<rex::GuestFunctionRecord>(
      {QF_ENTRY(kGlobalRecordRows[I].getter_address, GetGlobalRecord<GlobalRecord(I)>)...});
}

inline constexpr auto kRecordsFunctions =
    GlobalRecordEntries(std::make_index_sequence<kGlobalRecordRows.size()>{});

}  // namespace qf
