// A play run's expected record: the figures its run shows (its blows, knock-outs and gauge
// figures, refills, falls written apart, strikes, draws, and the empty class-table slots it calls
// through), one "figure: value" line each, in tests/play/records/<row>.txt. The run itself writes
// it under QF_PLAY_WRITE_RECORDS=1; otherwise the test compares the run with it, figure by figure.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qf::test {

// The figures in the order they are written: (figure, value).
using PlayRecord = std::vector<std::pair<std::string, std::string>>;

// Whether the runs write their records (QF_PLAY_WRITE_RECORDS=1) rather than compare them.
bool WritingPlayRecords();
// The record file of a row.
std::string PlayRecordPath(std::string_view row);
// The record a file holds; none when there is no such file.
std::optional<PlayRecord> ReadPlayRecord(const std::string& path);
// Writes the record, one line a figure; false when the file cannot be written.
bool WritePlayRecord(const std::string& path, const PlayRecord& record);
// One line for each figure whose value differs: "<figure>: the record holds <a>, the run shows
// <b>", a figure that only one of them has showing "none" for the other.
std::vector<std::string> PlayRecordDifferences(const PlayRecord& recorded, const PlayRecord& run);

// Why a call through slot `slot` of class `className` reads 0 on the play image, by the class's
// family; null for a class no family names.
const char* EmptySlotReason(std::string_view className, uint32_t slot);

}  // namespace qf::test
