// Words and Vec4 values of writable data that the image leaves to start-up: seven-word records, a
// field of a table of sixteen-byte records, every second word of a block, Vec4 values set
// through Set4Floats, and records of floats scaled by a factor. Every word that is copied is moved
// unchanged, whatever it encodes.
#pragma once

#include <array>

#include "core/initialisers/startup_records.h"
#include "core/initialisers/table_initialiser.h"

namespace qf::init::startup_copies {

// Seven-word records (WordTable), ten back to back from 0x829CCCD8; word 6 repeats word 1's
// source.
inline constexpr GuestAddr kSevenWordRecords = 0x829CCCD8;
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCCD8{
    0x82901118,
    {0x829CCCD8,
     4,
     {0x8205930C, 0x8205456C, 0x82055AF4, 0x82058758, 0x82057098, 0x8205A8DC, 0x8205456C}}};
// InitWordTable (two of the records).
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCCF4{
    0x82901170,
    {0x829CCCF4,
     4,
     {0x8204D5BC, 0x82039D68, 0x8203F7C8, 0x8204A678, 0x82044B20, 0x82052A0C, 0x82039D68}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCD48{
    0x82901278,
    {0x829CCD48,
     4,
     {0x82068410, 0x8205DAFC, 0x82060BA0, 0x82066EE4, 0x82063D80, 0x8206B3D0, 0x8205DAFC}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCD10{
    0x829011C8,
    {0x829CCD10,
     4,
     {0x82033DF8, 0x82030A90, 0x820318AC, 0x820332E8, 0x820325C4, 0x82034AE8, 0x82030A90}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCD2C{
    0x82901220,
    {0x829CCD2C,
     4,
     {0x8207B1FC, 0x8206ED0C, 0x82072568, 0x82079934, 0x82075D60, 0x8207EA00, 0x8206ED0C}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCD64{
    0x829012D0,
    {0x829CCD64,
     4,
     {0x82023B9C, 0x82021320, 0x82021E6C, 0x820235F8, 0x820229F0, 0x820246CC, 0x82021320}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCD80{
    0x82901328,
    {0x829CCD80,
     4,
     {0x8202D748, 0x82026D24, 0x82028908, 0x8202C6E8, 0x8202A4E4, 0x8202F510, 0x82026D24}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCD9C{
    0x82901380,
    {0x829CCD9C,
     4,
     {0x8202D74C, 0x82026D28, 0x8202890C, 0x8202C6EC, 0x8202A4E8, 0x8202F514, 0x82026D28}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCDB8{
    0x829013D8,
    {0x829CCDB8,
     4,
     {0x820850F8, 0x820837EC, 0x82083EF4, 0x82084E44, 0x82084540, 0x820856DC, 0x820837EC}}};
inline constexpr TableInitialiser<WordCopies<7>> kRecord829CCDD4{
    0x82901430,
    {0x829CCDD4,
     4,
     {0x820832D0, 0x82082608, 0x82082608, 0x82082608, 0x82082608, 0x82082608, 0x82082608}}};

// Word 3 of each of the 79 sixteen-byte records from 0x82920BF0.
inline constexpr TableInitialiser<WordCopies<79>> kRecordTable82920BF0{
    0x82901520,
    {0x82920BFC, 16,
     WordRuns<79>({
         {6, 0x82013C2C, 4},  {6, 0x82013C44, 0}, {4, 0x82013C48, 0}, {5, 0x82013C4C, 0},
         {1, 0x82013C50, 0},  {1, 0x82013C54, 0}, {1, 0x82013C70, 0}, {1, 0x82013C74, 0},
         {1, 0x82013C90, 0},  {5, 0x82013DBC, 4}, {1, 0x82013DD8, 0}, {4, 0x82013DE4, 0},
         {1, 0x82013DF0, 0},  {1, 0x82013DFC, 0}, {1, 0x82013E10, 0}, {1, 0x82013E1C, 0},
         {1, 0x82013E28, 0},  {1, 0x82013E34, 0}, {1, 0x82013E60, 0}, {1, 0x82013E74, 0},
         {2, 0x82013E80, 0},  {2, 0x82013E8C, 0}, {6, 0x82013E98, 0}, {6, 0x82013EA4, 0},
         {6, 0x82013EB0, 0},  {1, 0x82013EC4, 0}, {1, 0x82013EC8, 0}, {1, 0x82013ED0, 0},
         {10, 0x82013ED8, 4},
     })}};

// The second word of each of the 45 pairs of the block at 0x82920000.
inline constexpr TableInitialiser<WordCopies<45>> kWordBlock82920000{
    0x829023E8,
    {0x82920004,
     8,
     {
         0x82006A74, 0x82006A74, 0x82006B04, 0x82006B68, 0x82006BA8, 0x82006BE8, 0x82006C18,
         0x82006C38, 0x82006E2C, 0x82006E68, 0x82006E8C, 0x82006EB0, 0x82006EF0, 0x82006D4C,
         0x82006F1C, 0x82006C3C, 0x82006CD8, 0x82006D10, 0x82006D4C, 0x82006D94, 0x82006DE0,
         0x82006DF0, 0x82006DF0, 0x82006F34, 0x82006F70, 0x82006F84, 0x82006FA8, 0x82006FC8,
         0x82006FE4, 0x82006FFC, 0x8200700C, 0x8200701C, 0x82007038, 0x82007054, 0x82007064,
         0x8200707C, 0x82007094, 0x820070AC, 0x820070CC, 0x82006B1C, 0x820070D4, 0x820070E0,
         0x820070E8, 0x820070F0, 0x820070F8,
     }}};

// Vec4 values: the front-end scenes' Vec4, the free-standing one inside the second run of derived
// floats, and both Vec4 of three 36-byte records whose head word the image supplies.
inline constexpr TableInitialiser<Vec4Table<1>> kVec4At829CCEA0{
    0x82901BF0, {{{{0x829CCEA0, {0x82000DA0, 0x82000DA0, 0x82000DA0, 0x82000B44}}}}}};
inline constexpr TableInitialiser<Vec4Table<1>> kVec4At829CD2B8{
    0x829034C8, {{{{0x829CD2B8, {0x82000DC0, 0x8233E4C8, 0x82000DC0, 0x8233E4BC}}}}}};
inline constexpr TableInitialiser<Vec4Table<2>> kVec4Pair82923300{
    0x82903530,
    {{{
        {0x82923304, {0x8233F034, 0x8233F034, 0x8233F034, 0x8233F034}},
        {0x82923314, {0x8233F034, 0x8233F040, 0x8233F040, 0x8233F034}},
    }}}};
inline constexpr TableInitialiser<Vec4Table<2>> kVec4Pair82923324{
    0x82903588,
    {{{
        {0x82923328, {0x8233F034, 0x8233F034, 0x8233F034, 0x8233F034}},
        {0x82923338, {0x8233F034, 0x8233F040, 0x8233F040, 0x8233F034}},
    }}}};
inline constexpr TableInitialiser<Vec4Table<2>> kVec4Pair8292381C{
    0x829038F8,
    {{{
        {0x82923820, {0x823410D4, 0x823410D4, 0x823410D4, 0x823410D4}},
        {0x82923830, {0x823410D8, 0x823410D4, 0x823410D4, 0x823410D4}},
    }}}};

// InitVec4PairRecord: the two Vec4 of a Vec4PairRecord, +4 before +20.
inline constexpr TableInitialiser<Vec4Table<2>> kVec4Pair829228CC{
    0x82902FB0,
    {{{
        {0x829228D0, {0x82337B64, 0x82337B64, 0x82337B64, 0x82337B64}},
        {0x829228E0, {0x82337B6C, 0x82337B6C, 0x82337B70, 0x82337B64}},
    }}}};
inline constexpr TableInitialiser<Vec4Table<2>> kVec4Pair8292369C{
    0x82903820,
    {{{
        {0x829236A0, {0x82340364, 0x82340364, 0x82340360, 0x82340364}},
        {0x829236B0, {0x82340364, 0x82340364, 0x82340370, 0x82340364}},
    }}}};

// InitScaledFloatRecord: four 48-byte records back to back from 0x829252F8, from two source
// records and two factors.
inline constexpr TableInitialiser<ScaledRecordSources> kScaled829252F8{
    0x829039D0, {0x829252F8, 0x823468D0, 0x82010520}};
inline constexpr TableInitialiser<ScaledRecordSources> kScaled82925328{
    0x82903A68, {0x82925328, 0x82346900, 0x82010520}};
inline constexpr TableInitialiser<ScaledRecordSources> kScaled82925358{
    0x82903B00, {0x82925358, 0x823468D0, 0x82346AD0}};
inline constexpr TableInitialiser<ScaledRecordSources> kScaled82925388{
    0x82903B98, {0x82925388, 0x82346900, 0x82346AD0}};

// --- What the tables state ---------------------------------------------------------------

template <size_t N>
constexpr bool IsSevenWordRecord(const TableInitialiser<WordCopies<N>>& r) {
  GuestAddr at = r.data.first - kSevenWordRecords;
  return N == 7 && r.data.stride == 4 && at % sizeof(WordTable) == 0 &&
         at / sizeof(WordTable) < 10 && r.data.sources[6] == r.data.sources[1];
}
static_assert(IsSevenWordRecord(kRecord829CCCD8) && IsSevenWordRecord(kRecord829CCCF4) &&
              IsSevenWordRecord(kRecord829CCD48) && IsSevenWordRecord(kRecord829CCD10) &&
              IsSevenWordRecord(kRecord829CCD2C) && IsSevenWordRecord(kRecord829CCD64) &&
              IsSevenWordRecord(kRecord829CCD80) && IsSevenWordRecord(kRecord829CCD9C) &&
              IsSevenWordRecord(kRecord829CCDB8) && IsSevenWordRecord(kRecord829CCDD4));
// The consecutive runs end where the table says they do.
static_assert(kRecordTable82920BF0.data.sources[5] == 0x82013C40 &&
              kRecordTable82920BF0.data.sources[30] == 0x82013DCC &&
              kRecordTable82920BF0.data.sources[78] == 0x82013EFC);
// Each writes only its own field or word of the record or pair.
static_assert(kRecordTable82920BF0.data.first == 0x82920BF0 + 12);
static_assert(kWordBlock82920000.data.first + 8 * 44 + 4 == 0x82920000 + 360);

// The Vec4 of a pair record lie at +4 and +20 of it; the scaled records follow each other.
template <const auto& R>
constexpr bool IsVec4Pair(GuestAddr record) {
  return R.data.vec4s[0].target == record + offsetof(Vec4PairRecord, first) &&
         R.data.vec4s[1].target == record + offsetof(Vec4PairRecord, second);
}
static_assert(IsVec4Pair<kVec4Pair829228CC>(0x829228CC) &&
              IsVec4Pair<kVec4Pair8292369C>(0x8292369C) &&
              IsVec4Pair<kVec4Pair82923300>(0x82923300) &&
              IsVec4Pair<kVec4Pair82923324>(0x82923324) &&
              IsVec4Pair<kVec4Pair8292381C>(0x8292381C));
static_assert(kScaled82925328.data.record == kScaled829252F8.data.record + 48 &&
              kScaled82925358.data.record == kScaled82925328.data.record + 48 &&
              kScaled82925388.data.record == kScaled82925358.data.record + 48 &&
              sizeof(ScaledFloatRecord) == 48);

inline constexpr auto kEntries =
    TableEntries<kRecord829CCCD8, kRecord829CCCF4, kRecord829CCD10, kRecord829CCD2C,
                 kRecord829CCD48, kRecord829CCD64, kRecord829CCD80, kRecord829CCD9C,
                 kRecord829CCDB8, kRecord829CCDD4, kRecordTable82920BF0, kWordBlock82920000,
                 kVec4At829CCEA0, kVec4At829CD2B8, kVec4Pair829228CC, kVec4Pair82923300,
                 kVec4Pair82923324, kVec4Pair8292369C, kVec4Pair8292381C, kScaled829252F8,
                 kScaled82925328, kScaled82925358, kScaled82925388>();

}  // namespace qf::init::startup_copies
