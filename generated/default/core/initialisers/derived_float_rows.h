// The derived float constants: one table of rows per run of targets, each row its own initialiser
// at its own guest address, all run by DerivedFloatRow. Where a formula reads the target of
// another row, the writer lies below the reader in guest order, and the start-up code runs the
// initialisers in ascending order.
#pragma once

#include <algorithm>
#include <array>
#include <span>

#include "core/initialisers/table_initialiser.h"
#include "rex/ppc/function_table.h"

namespace qf::init::derived_floats {

using enum Derived;

// The derived floats that lie among the service objects.
// clang-format off
inline constexpr std::array<DerivedFloat, 6> kServiceRows{{
    {.initialiser = 0x828ED898, .target = 0x829AAEE4, .form = kAdd,    .operands = {0x8200DE18, 0x8291203C}},
    {.initialiser = 0x828ED920, .target = 0x829AB3BC, .form = kMul,    .operands = {0x8200FAF4, 0x829120D8}},
    {.initialiser = 0x828ED980, .target = 0x829AB3C8, .form = kNegate, .operands = {0x829123AC}},
    {.initialiser = 0x828EDA38, .target = 0x829AB3E0, .form = kNegate, .operands = {0x829125BC}},
    {.initialiser = 0x828EDA90, .target = 0x829AB3EC, .form = kMul,    .operands = {0x8200FAF4, 0x829126B4}},
    {.initialiser = 0x828EDAB0, .target = 0x829AB3F0, .form = kSub,    .operands = {0x829126FC, 0x820121C8}},
}};
// clang-format on

// Block A (0x829AAEE0) and block B (0x829AB3B0 to 0x829AB3F4), before the first quad table; the
// rows above fill the other words of both blocks.
// clang-format off
inline constexpr std::array<DerivedFloat, 14> kBeforeQuadTables{{
    {.initialiser = 0x828ED878, .target = 0x829AAEE0, .form = kSub,    .operands = {0x8291203C, 0x8200DE18}},
    {.initialiser = 0x828ED8B8, .target = 0x829AB3B0, .form = kSub,    .operands = {0x82912058, 0x8200DEA8}},
    {.initialiser = 0x828ED8D8, .target = 0x829AB3B4, .form = kAdd,    .operands = {0x8200DEA8, 0x82912058}},
    {.initialiser = 0x828ED908, .target = 0x829AB3B8, .form = kNegate, .operands = {0x829120D4}},
    {.initialiser = 0x828ED940, .target = 0x829AB3C0, .form = kMul,    .operands = {0x8200FAF4, 0x829121C8}},
    {.initialiser = 0x828ED960, .target = 0x829AB3C4, .form = kMul,    .operands = {0x8200FAF4, 0x829121CC}},
    {.initialiser = 0x828ED998, .target = 0x829AB3CC, .form = kMul,    .operands = {0x8200FAF4, 0x829123B0}},
    {.initialiser = 0x828ED9B8, .target = 0x829AB3D0, .form = kMul,    .operands = {0x8200FAF4, 0x829124A0}},
    {.initialiser = 0x828ED9D8, .target = 0x829AB3D4, .form = kMul,    .operands = {0x8200FAF4, 0x829124A4}},
    {.initialiser = 0x828ED9F8, .target = 0x829AB3D8, .form = kSub,    .operands = {0x829124F0, 0x82011660}},
    {.initialiser = 0x828EDA18, .target = 0x829AB3DC, .form = kAdd,    .operands = {0x82011660, 0x829124F0}},
    {.initialiser = 0x828EDA50, .target = 0x829AB3E4, .form = kMul,    .operands = {0x8200FAF4, 0x829125C0}},
    {.initialiser = 0x828EDA70, .target = 0x829AB3E8, .form = kMul,    .operands = {0x8200FAF4, 0x829126B0}},
    {.initialiser = 0x828EDAD0, .target = 0x829AB3F4, .form = kAdd,    .operands = {0x820121C8, 0x829126FC}},
}};
// clang-format on

// The first run, targets 0x829B2124 to 0x829CCCD4.
// clang-format off
inline constexpr std::array<DerivedFloat, 74> kFirstRun{{
    {.initialiser = 0x82900468, .target = 0x829B2124, .form = kSub,         .operands = {0x82913C44, 0x82016ED8}},
    {.initialiser = 0x82900488, .target = 0x829B2128, .form = kAdd,         .operands = {0x82016ED8, 0x82913C44}},
    {.initialiser = 0x829004A8, .target = 0x829B212C, .form = kSub,         .operands = {0x82913C64, 0x82016F44}},
    {.initialiser = 0x829004C8, .target = 0x829B2130, .form = kSub,         .operands = {0x82913C68, 0x82016F48}},
    {.initialiser = 0x829004E8, .target = 0x829B2134, .form = kAdd,         .operands = {0x82012EFC, 0x82913C6C}},
    {.initialiser = 0x82900508, .target = 0x829B2138, .form = kAdd,         .operands = {0x82016F4C, 0x82913C70}},
    {.initialiser = 0x82900528, .target = 0x829B213C, .form = kAdd,         .operands = {0x820024F8, 0x829B2134}},
    {.initialiser = 0x82900548, .target = 0x829B2140, .form = kAdd,         .operands = {0x820146F8, 0x829B2138}},
    {.initialiser = 0x82900568, .target = 0x829B2144, .form = kAdd,         .operands = {0x829B2134, 0x820024F8}},
    {.initialiser = 0x82900588, .target = 0x829B2148, .form = kAdd,         .operands = {0x829B2138, 0x820123B8}},
    {.initialiser = 0x829005A8, .target = 0x829B214C, .form = kAdd,         .operands = {0x820024F8, 0x829B2134}},
    {.initialiser = 0x829005C8, .target = 0x829B2150, .form = kAdd,         .operands = {0x8200DDF8, 0x829B2138}},
    {.initialiser = 0x829005E8, .target = 0x829B2154, .form = kCopy,        .operands = {0x82913C84}},
    {.initialiser = 0x82900600, .target = 0x829B2158, .form = kCopy,        .operands = {0x82913C88}},
    {.initialiser = 0x82900618, .target = 0x829B215C, .form = kCopy,        .operands = {0x82913C8C}},
    {.initialiser = 0x82900630, .target = 0x829B2160, .form = kCopy,        .operands = {0x82913C90}},
    {.initialiser = 0x82900648, .target = 0x829B2164, .form = kSub,         .operands = {0x82913C7C, 0x82000B44}},
    {.initialiser = 0x82900668, .target = 0x829B2168, .form = kSub,         .operands = {0x82913C80, 0x82000B44}},
    {.initialiser = 0x82900688, .target = 0x829B216C, .form = kCopy,        .operands = {0x82913C94}},
    {.initialiser = 0x829006A0, .target = 0x829B2170, .form = kCopy,        .operands = {0x82913C98}},
    {.initialiser = 0x829006B8, .target = 0x829B2174, .form = kCopy,        .operands = {0x82913C94}},
    {.initialiser = 0x829006D0, .target = 0x829B2178, .form = kFusedMulAdd, .operands = {0x82913C60, 0x82016F50, 0x829B2170}},
    {.initialiser = 0x829006F8, .target = 0x829B217C, .form = kCopy,        .operands = {0x82913C94}},
    {.initialiser = 0x82900710, .target = 0x829B2180, .form = kFusedMulAdd, .operands = {0x82913C60, 0x82016F50, 0x829B2178}},
    {.initialiser = 0x829007A8, .target = 0x829B245C, .form = kSub,         .operands = {0x82913CC4, 0x82016F5C}},
    {.initialiser = 0x829007C8, .target = 0x829B2460, .form = kAdd,         .operands = {0x82016F5C, 0x82913CC4}},
    {.initialiser = 0x829007E8, .target = 0x829CBFE0, .form = kSub,         .operands = {0x82913CFC, 0x82017A24}},
    {.initialiser = 0x82900808, .target = 0x829CBFE4, .form = kAdd,         .operands = {0x82017A24, 0x82913CFC}},
    {.initialiser = 0x82900B08, .target = 0x829CC93C, .form = kSub,         .operands = {0x82913E18, 0x820183A4}},
    {.initialiser = 0x82900B28, .target = 0x829CC940, .form = kAdd,         .operands = {0x820183A4, 0x82913E18}},
    {.initialiser = 0x82900BA8, .target = 0x829CC9A4, .form = kSub,         .operands = {0x82913E38, 0x82018BE4}},
    {.initialiser = 0x82900BC8, .target = 0x829CC9A8, .form = kAdd,         .operands = {0x82913E38, 0x82018BE4}},
    {.initialiser = 0x82900BE8, .target = 0x829CC9AC, .form = kNegate,      .operands = {0x82913EA4}},
    {.initialiser = 0x82900C00, .target = 0x829CC9B0, .form = kMul,         .operands = {0x82913EA8, 0x8200FAF4}},
    {.initialiser = 0x82900C20, .target = 0x829CC9B4, .form = kMul,         .operands = {0x8200FAF4, 0x82913F98}},
    {.initialiser = 0x82900C40, .target = 0x829CC9B8, .form = kMul,         .operands = {0x8200FAF4, 0x82913F9C}},
    {.initialiser = 0x82900C60, .target = 0x829CCC24, .form = kSub,         .operands = {0x82913FE8, 0x82018D98}},
    {.initialiser = 0x82900C80, .target = 0x829CCC28, .form = kAdd,         .operands = {0x82913FE8, 0x82018D98}},
    {.initialiser = 0x82900CA0, .target = 0x829CCC2C, .form = kSub,         .operands = {0x82914004, 0x82018DB4}},
    {.initialiser = 0x82900CC0, .target = 0x829CCC30, .form = kAdd,         .operands = {0x82018DB4, 0x82914004}},
    {.initialiser = 0x82900CE0, .target = 0x829CCC34, .form = kSub,         .operands = {0x82914020, 0x82018DDC}},
    {.initialiser = 0x82900D00, .target = 0x829CCC38, .form = kAdd,         .operands = {0x82018DDC, 0x82914020}},
    {.initialiser = 0x82900D20, .target = 0x829CCC3C, .form = kSub,         .operands = {0x8291403C, 0x82018E00}},
    {.initialiser = 0x82900D40, .target = 0x829CCC40, .form = kAdd,         .operands = {0x8291403C, 0x82018E00}},
    {.initialiser = 0x82900D60, .target = 0x829CCC44, .form = kSub,         .operands = {0x82914058, 0x82018E48}},
    {.initialiser = 0x82900D80, .target = 0x829CCC48, .form = kAdd,         .operands = {0x82018E48, 0x82914058}},
    {.initialiser = 0x82900DA0, .target = 0x829CCC4C, .form = kSub,         .operands = {0x82914074, 0x82018E54}},
    {.initialiser = 0x82900DC0, .target = 0x829CCC50, .form = kAdd,         .operands = {0x82914074, 0x82018E54}},
    {.initialiser = 0x82900DE0, .target = 0x829CCC54, .form = kSub,         .operands = {0x82914090, 0x82018E6C}},
    {.initialiser = 0x82900E00, .target = 0x829CCC58, .form = kAdd,         .operands = {0x82914090, 0x82018E6C}},
    {.initialiser = 0x82900E20, .target = 0x829CCC5C, .form = kSub,         .operands = {0x829140B0, 0x82018EF0}},
    {.initialiser = 0x82900E40, .target = 0x829CCC60, .form = kAdd,         .operands = {0x82018EF0, 0x829140B0}},
    {.initialiser = 0x82900E60, .target = 0x829CCC64, .form = kSub,         .operands = {0x829140CC, 0x82018F00}},
    {.initialiser = 0x82900E80, .target = 0x829CCC68, .form = kAdd,         .operands = {0x82018F00, 0x829140CC}},
    {.initialiser = 0x82900EA0, .target = 0x829CCC78, .form = kSub,         .operands = {0x82914100, 0x82018F5C}},
    {.initialiser = 0x82900EC0, .target = 0x829CCC7C, .form = kAdd,         .operands = {0x82018F5C, 0x82914100}},
    {.initialiser = 0x82900EE0, .target = 0x829CCC80, .form = kNegate,      .operands = {0x8291416C}},
    {.initialiser = 0x82900EF8, .target = 0x829CCC84, .form = kMul,         .operands = {0x82914170, 0x8200FAF4}},
    {.initialiser = 0x82900F18, .target = 0x829CCC88, .form = kMul,         .operands = {0x8200FAF4, 0x82914260}},
    {.initialiser = 0x82900F38, .target = 0x829CCC8C, .form = kMul,         .operands = {0x8200FAF4, 0x82914264}},
    {.initialiser = 0x82900F58, .target = 0x829CCC90, .form = kSub,         .operands = {0x829142B0, 0x82019728}},
    {.initialiser = 0x82900F78, .target = 0x829CCC94, .form = kAdd,         .operands = {0x82019728, 0x829142B0}},
    {.initialiser = 0x82900F98, .target = 0x829CCC98, .form = kSub,         .operands = {0x82914314, 0x82019730}},
    {.initialiser = 0x82900FB8, .target = 0x829CCC9C, .form = kAdd,         .operands = {0x82019730, 0x82914314}},
    {.initialiser = 0x82900FD8, .target = 0x829CCCB0, .form = kSub,         .operands = {0x82914504, 0x8201A338}},
    {.initialiser = 0x82900FF8, .target = 0x829CCCB4, .form = kAdd,         .operands = {0x82914504, 0x8201A338}},
    {.initialiser = 0x82901018, .target = 0x829CCCB8, .form = kAdd,         .operands = {0x82012EFC, 0x82000AE4}},
    {.initialiser = 0x82901038, .target = 0x829CCCBC, .form = kAdd,         .operands = {0x82012EFC, 0x82000AEC}},
    {.initialiser = 0x82901058, .target = 0x829CCCC0, .form = kSub,         .operands = {0x82914520, 0x8201D9C8}},
    {.initialiser = 0x82901078, .target = 0x829CCCC4, .form = kAdd,         .operands = {0x8201D9C8, 0x82914520}},
    {.initialiser = 0x82901098, .target = 0x829CCCC8, .form = kSub,         .operands = {0x82914B14, 0x8201E02C}},
    {.initialiser = 0x829010B8, .target = 0x829CCCCC, .form = kAdd,         .operands = {0x8201E02C, 0x82914B14}},
    {.initialiser = 0x829010D8, .target = 0x829CCCD0, .form = kSub,         .operands = {0x82914B30, 0x8201E098}},
    {.initialiser = 0x829010F8, .target = 0x829CCCD4, .form = kAdd,         .operands = {0x82914B30, 0x8201E098}},
}};
// clang-format on

// The first run continued, targets 0x829CCDF8 to 0x829CD118.
// clang-format off
inline constexpr std::array<DerivedFloat, 85> kFirstRunContinued{{
    {.initialiser = 0x82901468, .target = 0x829CCDF8, .form = kSub,         .operands = {0x82920A44, 0x820856F4}},
    {.initialiser = 0x82901488, .target = 0x829CCDFC, .form = kAdd,         .operands = {0x82920A44, 0x820856F4}},
    {.initialiser = 0x829014A8, .target = 0x829CCE00, .form = kNegate,      .operands = {0x82920AB4}},
    {.initialiser = 0x829014C0, .target = 0x829CCE04, .form = kMul,         .operands = {0x82920AB8, 0x8200FAF4}},
    {.initialiser = 0x829014E0, .target = 0x829CCE08, .form = kMul,         .operands = {0x8200FAF4, 0x82920BA8}},
    {.initialiser = 0x82901500, .target = 0x829CCE0C, .form = kMul,         .operands = {0x8200FAF4, 0x82920BAC}},
    {.initialiser = 0x82901810, .target = 0x829CCE14, .form = kSub,         .operands = {0x829211B0, 0x820867A8}},
    {.initialiser = 0x82901830, .target = 0x829CCE18, .form = kAdd,         .operands = {0x820867A8, 0x829211B0}},
    {.initialiser = 0x82901850, .target = 0x829CCE1C, .form = kCopy,        .operands = {0x82000AE4}},
    {.initialiser = 0x82901868, .target = 0x829CCE20, .form = kCopy,        .operands = {0x82000AE8}},
    {.initialiser = 0x82901880, .target = 0x829CCE24, .form = kAdd,         .operands = {0x82018684, 0x82000AEC}},
    {.initialiser = 0x829018A0, .target = 0x829CCE28, .form = kSub,         .operands = {0x8291088C, 0x8201328C}},
    {.initialiser = 0x829018C0, .target = 0x829CCE2C, .form = kSub,         .operands = {0x829211C8, 0x82086DB4}},
    {.initialiser = 0x829018E0, .target = 0x829CCE30, .form = kAdd,         .operands = {0x829211C8, 0x82086DB4}},
    {.initialiser = 0x82901900, .target = 0x829CCE38, .form = kSub,         .operands = {0x82921364, 0x82087070}},
    {.initialiser = 0x82901920, .target = 0x829CCE3C, .form = kAdd,         .operands = {0x82921364, 0x82087070}},
    {.initialiser = 0x82901940, .target = 0x829CCE40, .form = kCopy,        .operands = {0x82000AE4}},
    {.initialiser = 0x82901958, .target = 0x829CCE44, .form = kCopy,        .operands = {0x82000AE8}},
    {.initialiser = 0x82901970, .target = 0x829CCE48, .form = kAdd,         .operands = {0x82018684, 0x82000AEC}},
    {.initialiser = 0x82901990, .target = 0x829CCE4C, .form = kSub,         .operands = {0x8291088C, 0x82018684}},
    {.initialiser = 0x829019B0, .target = 0x829CCE50, .form = kCopy,        .operands = {0x82000AE4}},
    {.initialiser = 0x829019C8, .target = 0x829CCE54, .form = kCopy,        .operands = {0x82000AE8}},
    {.initialiser = 0x829019E0, .target = 0x829CCE58, .form = kAdd,         .operands = {0x82018684, 0x82000AEC}},
    {.initialiser = 0x82901A00, .target = 0x829CCE5C, .form = kSub,         .operands = {0x8291088C, 0x82018684}},
    {.initialiser = 0x82901A20, .target = 0x829CCE60, .form = kSub,         .operands = {0x8292137C, 0x82087D24}},
    {.initialiser = 0x82901A40, .target = 0x829CCE64, .form = kAdd,         .operands = {0x82087D24, 0x8292137C}},
    {.initialiser = 0x82901A60, .target = 0x829CCE68, .form = kCopy,        .operands = {0x82000AE4}},
    {.initialiser = 0x82901A78, .target = 0x829CCE6C, .form = kCopy,        .operands = {0x82000AE8}},
    {.initialiser = 0x82901A90, .target = 0x829CCE70, .form = kAdd,         .operands = {0x82018684, 0x82000AEC}},
    {.initialiser = 0x82901AB0, .target = 0x829CCE74, .form = kSub,         .operands = {0x8291088C, 0x8201328C}},
    {.initialiser = 0x82901AD0, .target = 0x829CCE78, .form = kSub,         .operands = {0x82921394, 0x82087F90}},
    {.initialiser = 0x82901AF0, .target = 0x829CCE7C, .form = kAdd,         .operands = {0x82087F90, 0x82921394}},
    {.initialiser = 0x82901B10, .target = 0x829CCE80, .form = kAdd,         .operands = {0x8201328C, 0x82000AEC}},
    {.initialiser = 0x82901B30, .target = 0x829CCE84, .form = kSub,         .operands = {0x829213FC, 0x82088030}},
    {.initialiser = 0x82901B50, .target = 0x829CCE88, .form = kAdd,         .operands = {0x82088030, 0x829213FC}},
    {.initialiser = 0x82901B70, .target = 0x829CCE90, .form = kSub,         .operands = {0x82921414, 0x82088038}},
    {.initialiser = 0x82901B90, .target = 0x829CCE94, .form = kAdd,         .operands = {0x82088038, 0x82921414}},
    {.initialiser = 0x82901BB0, .target = 0x829CCE98, .form = kSub,         .operands = {0x82921430, 0x82088064}},
    {.initialiser = 0x82901BD0, .target = 0x829CCE9C, .form = kAdd,         .operands = {0x82088064, 0x82921430}},
    {.initialiser = 0x82901C18, .target = 0x829CCEB0, .form = kSub,         .operands = {0x82921458, 0x820882E8}},
    {.initialiser = 0x82901C38, .target = 0x829CCEB4, .form = kAdd,         .operands = {0x82921458, 0x820882E8}},
    {.initialiser = 0x82901C58, .target = 0x829CCEB8, .form = kSub,         .operands = {0x82921474, 0x82016F44}},
    {.initialiser = 0x82901C78, .target = 0x829CCEBC, .form = kSub,         .operands = {0x82921478, 0x82016F48}},
    {.initialiser = 0x82901C98, .target = 0x829CCEC0, .form = kAdd,         .operands = {0x82012EFC, 0x8292147C}},
    {.initialiser = 0x82901CB8, .target = 0x829CCEC4, .form = kAdd,         .operands = {0x82016F4C, 0x82921480}},
    {.initialiser = 0x82901CD8, .target = 0x829CCEC8, .form = kAdd,         .operands = {0x820024F8, 0x829CCEC0}},
    {.initialiser = 0x82901CF8, .target = 0x829CCECC, .form = kAdd,         .operands = {0x820146F8, 0x829CCEC4}},
    {.initialiser = 0x82901D18, .target = 0x829CCED0, .form = kAdd,         .operands = {0x820024F8, 0x829CCEC0}},
    {.initialiser = 0x82901D38, .target = 0x829CCED4, .form = kAdd,         .operands = {0x829CCEC4, 0x820123B8}},
    {.initialiser = 0x82901D58, .target = 0x829CCED8, .form = kAdd,         .operands = {0x820024F8, 0x829CCEC0}},
    {.initialiser = 0x82901D78, .target = 0x829CCEDC, .form = kAdd,         .operands = {0x8200DDF8, 0x829CCEC4}},
    {.initialiser = 0x82901D98, .target = 0x829CCEE0, .form = kCopy,        .operands = {0x82921494}},
    {.initialiser = 0x82901DB0, .target = 0x829CCEE4, .form = kCopy,        .operands = {0x82921498}},
    {.initialiser = 0x82901DC8, .target = 0x829CCEE8, .form = kCopy,        .operands = {0x8292149C}},
    {.initialiser = 0x82901DE0, .target = 0x829CCEEC, .form = kCopy,        .operands = {0x829214A0}},
    {.initialiser = 0x82901DF8, .target = 0x829CCEF0, .form = kSub,         .operands = {0x8292148C, 0x82000B44}},
    {.initialiser = 0x82901E18, .target = 0x829CCEF4, .form = kSub,         .operands = {0x82921490, 0x82000B44}},
    {.initialiser = 0x82901E38, .target = 0x829CCEF8, .form = kCopy,        .operands = {0x829214A4}},
    {.initialiser = 0x82901E50, .target = 0x829CCEFC, .form = kCopy,        .operands = {0x829214A8}},
    {.initialiser = 0x82901E68, .target = 0x829CCF00, .form = kCopy,        .operands = {0x829214A4}},
    {.initialiser = 0x82901E80, .target = 0x829CCF04, .form = kFusedMulAdd, .operands = {0x82921470, 0x82016F50, 0x829CCEFC}},
    {.initialiser = 0x82901EA8, .target = 0x829CCF08, .form = kCopy,        .operands = {0x829214A4}},
    {.initialiser = 0x82901EC0, .target = 0x829CCF0C, .form = kFusedMulAdd, .operands = {0x82921470, 0x82016F50, 0x829CCF04}},
    {.initialiser = 0x82901EE8, .target = 0x829CCF10, .form = kSub,         .operands = {0x829214C0, 0x82018BE4}},
    {.initialiser = 0x82901F08, .target = 0x829CCF14, .form = kAdd,         .operands = {0x829214C0, 0x82018BE4}},
    {.initialiser = 0x82902328, .target = 0x829CD0A0, .form = kSub,         .operands = {0x829214DC, 0x82088FF4}},
    {.initialiser = 0x82902348, .target = 0x829CD0A4, .form = kAdd,         .operands = {0x829214DC, 0x82088FF4}},
    {.initialiser = 0x82902368, .target = 0x829CD0A8, .form = kSub,         .operands = {0x82921538, 0x820890F8}},
    {.initialiser = 0x82902388, .target = 0x829CD0AC, .form = kAdd,         .operands = {0x820890F8, 0x82921538}},
    {.initialiser = 0x829023A8, .target = 0x829CD0DC, .form = kSub,         .operands = {0x8292155C, 0x8208922C}},
    {.initialiser = 0x829023C8, .target = 0x829CD0E0, .form = kAdd,         .operands = {0x8208922C, 0x8292155C}},
    {.initialiser = 0x82902630, .target = 0x829CD0E4, .form = kSub,         .operands = {0x829216E8, 0x8208945C}},
    {.initialiser = 0x82902650, .target = 0x829CD0E8, .form = kAdd,         .operands = {0x829216E8, 0x8208945C}},
    {.initialiser = 0x82902670, .target = 0x829CD0EC, .form = kSub,         .operands = {0x82921704, 0x820894E4}},
    {.initialiser = 0x82902690, .target = 0x829CD0F0, .form = kAdd,         .operands = {0x820894E4, 0x82921704}},
    {.initialiser = 0x829026B0, .target = 0x829CD0F4, .form = kSub,         .operands = {0x82921720, 0x820896DC}},
    {.initialiser = 0x829026D0, .target = 0x829CD0F8, .form = kAdd,         .operands = {0x820896DC, 0x82921720}},
    {.initialiser = 0x829026F0, .target = 0x829CD0FC, .form = kSub,         .operands = {0x8292173C, 0x8208978C}},
    {.initialiser = 0x82902710, .target = 0x829CD100, .form = kAdd,         .operands = {0x8208978C, 0x8292173C}},
    {.initialiser = 0x82902730, .target = 0x829CD104, .form = kSub,         .operands = {0x82921754, 0x82089910}},
    {.initialiser = 0x82902750, .target = 0x829CD108, .form = kAdd,         .operands = {0x82089910, 0x82921754}},
    {.initialiser = 0x82902770, .target = 0x829CD10C, .form = kSub,         .operands = {0x82921770, 0x82089940}},
    {.initialiser = 0x82902790, .target = 0x829CD110, .form = kAdd,         .operands = {0x82089940, 0x82921770}},
    {.initialiser = 0x829027B0, .target = 0x829CD114, .form = kSub,         .operands = {0x8292178C, 0x82327D78}},
    {.initialiser = 0x829027D0, .target = 0x829CD118, .form = kAdd,         .operands = {0x82327D78, 0x8292178C}},
}};
// clang-format on

// The second run, targets 0x829CD11C to 0x829CD334: interval pairs, the difference D - R at the
// lower address and the sum of R and D above it.
// clang-format off
inline constexpr std::array<DerivedFloat, 128> kSecondRun{{
    {.initialiser = 0x829027F0, .target = 0x829CD11C, .form = kSub, .operands = {0x82921818, 0x8232815C}},
    {.initialiser = 0x82902810, .target = 0x829CD120, .form = kAdd, .operands = {0x82921818, 0x8232815C}},
    {.initialiser = 0x82902830, .target = 0x829CD124, .form = kSub, .operands = {0x829218D4, 0x8232888C}},
    {.initialiser = 0x82902850, .target = 0x829CD128, .form = kAdd, .operands = {0x8232888C, 0x829218D4}},
    {.initialiser = 0x82902870, .target = 0x829CD12C, .form = kSub, .operands = {0x82921950, 0x82328D7C}},
    {.initialiser = 0x82902890, .target = 0x829CD130, .form = kAdd, .operands = {0x82328D7C, 0x82921950}},
    {.initialiser = 0x829028B0, .target = 0x829CD134, .form = kSub, .operands = {0x829219CC, 0x8232990C}},
    {.initialiser = 0x829028D0, .target = 0x829CD138, .form = kAdd, .operands = {0x8232990C, 0x829219CC}},
    {.initialiser = 0x829028F0, .target = 0x829CD13C, .form = kSub, .operands = {0x82921AAC, 0x8232B074}},
    {.initialiser = 0x82902910, .target = 0x829CD140, .form = kAdd, .operands = {0x8232B074, 0x82921AAC}},
    {.initialiser = 0x82902930, .target = 0x829CD144, .form = kSub, .operands = {0x82921B38, 0x8232B20C}},
    {.initialiser = 0x82902950, .target = 0x829CD148, .form = kAdd, .operands = {0x82921B38, 0x8232B20C}},
    {.initialiser = 0x82902970, .target = 0x829CD14C, .form = kSub, .operands = {0x82921BD4, 0x8232C5AC}},
    {.initialiser = 0x82902990, .target = 0x829CD150, .form = kAdd, .operands = {0x8232C5AC, 0x82921BD4}},
    {.initialiser = 0x829029B0, .target = 0x829CD154, .form = kSub, .operands = {0x82921C70, 0x8232CC04}},
    {.initialiser = 0x829029D0, .target = 0x829CD158, .form = kAdd, .operands = {0x82921C70, 0x8232CC04}},
    {.initialiser = 0x829029F0, .target = 0x829CD15C, .form = kSub, .operands = {0x82921D2C, 0x8232DACC}},
    {.initialiser = 0x82902A10, .target = 0x829CD160, .form = kAdd, .operands = {0x8232DACC, 0x82921D2C}},
    {.initialiser = 0x82902A30, .target = 0x829CD164, .form = kSub, .operands = {0x82921DA8, 0x8232E024}},
    {.initialiser = 0x82902A50, .target = 0x829CD168, .form = kAdd, .operands = {0x8232E024, 0x82921DA8}},
    {.initialiser = 0x82902A70, .target = 0x829CD16C, .form = kSub, .operands = {0x82921E44, 0x8232F13C}},
    {.initialiser = 0x82902A90, .target = 0x829CD170, .form = kAdd, .operands = {0x8232F13C, 0x82921E44}},
    {.initialiser = 0x82902AB0, .target = 0x829CD174, .form = kSub, .operands = {0x82921ED0, 0x8232F2D4}},
    {.initialiser = 0x82902AD0, .target = 0x829CD178, .form = kAdd, .operands = {0x82921ED0, 0x8232F2D4}},
    {.initialiser = 0x82902AF0, .target = 0x829CD17C, .form = kSub, .operands = {0x82921F4C, 0x8232F5E4}},
    {.initialiser = 0x82902B10, .target = 0x829CD180, .form = kAdd, .operands = {0x82921F4C, 0x8232F5E4}},
    {.initialiser = 0x82902B30, .target = 0x829CD184, .form = kSub, .operands = {0x82921FC8, 0x8232FF4C}},
    {.initialiser = 0x82902B50, .target = 0x829CD188, .form = kAdd, .operands = {0x82921FC8, 0x8232FF4C}},
    {.initialiser = 0x82902B70, .target = 0x829CD18C, .form = kSub, .operands = {0x82922074, 0x82330B8C}},
    {.initialiser = 0x82902B90, .target = 0x829CD190, .form = kAdd, .operands = {0x82330B8C, 0x82922074}},
    {.initialiser = 0x82902BB0, .target = 0x829CD194, .form = kSub, .operands = {0x82922110, 0x82330E34}},
    {.initialiser = 0x82902BD0, .target = 0x829CD198, .form = kAdd, .operands = {0x82330E34, 0x82922110}},
    {.initialiser = 0x82902BF0, .target = 0x829CD19C, .form = kSub, .operands = {0x8292219C, 0x82331444}},
    {.initialiser = 0x82902C10, .target = 0x829CD1A0, .form = kAdd, .operands = {0x82331444, 0x8292219C}},
    {.initialiser = 0x82902C30, .target = 0x829CD1A4, .form = kSub, .operands = {0x82922238, 0x8233226C}},
    {.initialiser = 0x82902C50, .target = 0x829CD1A8, .form = kAdd, .operands = {0x82922238, 0x8233226C}},
    {.initialiser = 0x82902C70, .target = 0x829CD1AC, .form = kSub, .operands = {0x829222B4, 0x823330E4}},
    {.initialiser = 0x82902C90, .target = 0x829CD1B0, .form = kAdd, .operands = {0x823330E4, 0x829222B4}},
    {.initialiser = 0x82902CB0, .target = 0x829CD1B4, .form = kSub, .operands = {0x82922330, 0x82333964}},
    {.initialiser = 0x82902CD0, .target = 0x829CD1B8, .form = kAdd, .operands = {0x82333964, 0x82922330}},
    {.initialiser = 0x82902CF0, .target = 0x829CD1C8, .form = kSub, .operands = {0x829223AC, 0x82333EB4}},
    {.initialiser = 0x82902D10, .target = 0x829CD1CC, .form = kAdd, .operands = {0x82333EB4, 0x829223AC}},
    {.initialiser = 0x82902D30, .target = 0x829CD1D0, .form = kSub, .operands = {0x829223C8, 0x82333FA0}},
    {.initialiser = 0x82902D50, .target = 0x829CD1D4, .form = kAdd, .operands = {0x82333FA0, 0x829223C8}},
    {.initialiser = 0x82902D70, .target = 0x829CD1D8, .form = kSub, .operands = {0x82922408, 0x8233406C}},
    {.initialiser = 0x82902D90, .target = 0x829CD1DC, .form = kAdd, .operands = {0x82922408, 0x8233406C}},
    {.initialiser = 0x82902DB0, .target = 0x829CD1E0, .form = kSub, .operands = {0x829224C4, 0x823348DC}},
    {.initialiser = 0x82902DD0, .target = 0x829CD1E4, .form = kAdd, .operands = {0x823348DC, 0x829224C4}},
    {.initialiser = 0x82902DF0, .target = 0x829CD1E8, .form = kSub, .operands = {0x82922540, 0x82334D5C}},
    {.initialiser = 0x82902E10, .target = 0x829CD1EC, .form = kAdd, .operands = {0x82334D5C, 0x82922540}},
    {.initialiser = 0x82902E30, .target = 0x829CD1F0, .form = kSub, .operands = {0x829225BC, 0x82334EB4}},
    {.initialiser = 0x82902E50, .target = 0x829CD1F4, .form = kAdd, .operands = {0x82334EB4, 0x829225BC}},
    {.initialiser = 0x82902E70, .target = 0x829CD1F8, .form = kSub, .operands = {0x82922638, 0x82336124}},
    {.initialiser = 0x82902E90, .target = 0x829CD1FC, .form = kAdd, .operands = {0x82922638, 0x82336124}},
    {.initialiser = 0x82902EB0, .target = 0x829CD200, .form = kSub, .operands = {0x829226B4, 0x823367EC}},
    {.initialiser = 0x82902ED0, .target = 0x829CD204, .form = kAdd, .operands = {0x823367EC, 0x829226B4}},
    {.initialiser = 0x82902EF0, .target = 0x829CD208, .form = kSub, .operands = {0x82922760, 0x82337144}},
    {.initialiser = 0x82902F10, .target = 0x829CD20C, .form = kAdd, .operands = {0x82337144, 0x82922760}},
    {.initialiser = 0x82902F30, .target = 0x829CD210, .form = kSub, .operands = {0x829227EC, 0x823372DC}},
    {.initialiser = 0x82902F50, .target = 0x829CD214, .form = kAdd, .operands = {0x823372DC, 0x829227EC}},
    {.initialiser = 0x82902F70, .target = 0x829CD218, .form = kSub, .operands = {0x82922898, 0x82337A6C}},
    {.initialiser = 0x82902F90, .target = 0x829CD21C, .form = kAdd, .operands = {0x82337A6C, 0x82922898}},
    {.initialiser = 0x82903008, .target = 0x829CD220, .form = kSub, .operands = {0x82922958, 0x82337CC0}},
    {.initialiser = 0x82903028, .target = 0x829CD224, .form = kAdd, .operands = {0x82337CC0, 0x82922958}},
    {.initialiser = 0x82903048, .target = 0x829CD228, .form = kSub, .operands = {0x82922A14, 0x823384DC}},
    {.initialiser = 0x82903068, .target = 0x829CD22C, .form = kAdd, .operands = {0x823384DC, 0x82922A14}},
    {.initialiser = 0x82903088, .target = 0x829CD230, .form = kSub, .operands = {0x82922AC0, 0x82338A8C}},
    {.initialiser = 0x829030A8, .target = 0x829CD234, .form = kAdd, .operands = {0x82338A8C, 0x82922AC0}},
    {.initialiser = 0x829030C8, .target = 0x829CD238, .form = kSub, .operands = {0x82922B6C, 0x823399FC}},
    {.initialiser = 0x829030E8, .target = 0x829CD23C, .form = kAdd, .operands = {0x823399FC, 0x82922B6C}},
    {.initialiser = 0x82903108, .target = 0x829CD240, .form = kSub, .operands = {0x82922BE8, 0x8233A004}},
    {.initialiser = 0x82903128, .target = 0x829CD244, .form = kAdd, .operands = {0x82922BE8, 0x8233A004}},
    {.initialiser = 0x82903148, .target = 0x829CD248, .form = kSub, .operands = {0x82922CB4, 0x8233B484}},
    {.initialiser = 0x82903168, .target = 0x829CD24C, .form = kAdd, .operands = {0x8233B484, 0x82922CB4}},
    {.initialiser = 0x82903188, .target = 0x829CD250, .form = kSub, .operands = {0x82922D30, 0x8233C3D4}},
    {.initialiser = 0x829031A8, .target = 0x829CD254, .form = kAdd, .operands = {0x8233C3D4, 0x82922D30}},
    {.initialiser = 0x829031C8, .target = 0x829CD258, .form = kSub, .operands = {0x82922D70, 0x8233C498}},
    {.initialiser = 0x829031E8, .target = 0x829CD25C, .form = kAdd, .operands = {0x8233C498, 0x82922D70}},
    {.initialiser = 0x82903208, .target = 0x829CD260, .form = kSub, .operands = {0x82922DE0, 0x8233C79C}},
    {.initialiser = 0x82903228, .target = 0x829CD264, .form = kAdd, .operands = {0x82922DE0, 0x8233C79C}},
    {.initialiser = 0x82903248, .target = 0x829CD268, .form = kSub, .operands = {0x82922E64, 0x8233CB24}},
    {.initialiser = 0x82903268, .target = 0x829CD26C, .form = kAdd, .operands = {0x8233CB24, 0x82922E64}},
    {.initialiser = 0x82903288, .target = 0x829CD270, .form = kSub, .operands = {0x82922EA4, 0x8233CBEC}},
    {.initialiser = 0x829032A8, .target = 0x829CD274, .form = kAdd, .operands = {0x82922EA4, 0x8233CBEC}},
    {.initialiser = 0x829032C8, .target = 0x829CD278, .form = kSub, .operands = {0x82922F14, 0x8233CEF4}},
    {.initialiser = 0x829032E8, .target = 0x829CD27C, .form = kAdd, .operands = {0x8233CEF4, 0x82922F14}},
    {.initialiser = 0x82903308, .target = 0x829CD280, .form = kSub, .operands = {0x82922F9C, 0x8233D27C}},
    {.initialiser = 0x82903328, .target = 0x829CD284, .form = kAdd, .operands = {0x8233D27C, 0x82922F9C}},
    {.initialiser = 0x82903348, .target = 0x829CD288, .form = kSub, .operands = {0x82922FDC, 0x8233D344}},
    {.initialiser = 0x82903368, .target = 0x829CD28C, .form = kAdd, .operands = {0x8233D344, 0x82922FDC}},
    {.initialiser = 0x82903388, .target = 0x829CD290, .form = kSub, .operands = {0x8292301C, 0x8233D404}},
    {.initialiser = 0x829033A8, .target = 0x829CD294, .form = kAdd, .operands = {0x8233D404, 0x8292301C}},
    {.initialiser = 0x829033C8, .target = 0x829CD298, .form = kSub, .operands = {0x829230C8, 0x8233DB6C}},
    {.initialiser = 0x829033E8, .target = 0x829CD29C, .form = kAdd, .operands = {0x8233DB6C, 0x829230C8}},
    {.initialiser = 0x82903408, .target = 0x829CD2A0, .form = kSub, .operands = {0x82923144, 0x8233DFAC}},
    {.initialiser = 0x82903428, .target = 0x829CD2A4, .form = kAdd, .operands = {0x8233DFAC, 0x82923144}},
    {.initialiser = 0x82903448, .target = 0x829CD2A8, .form = kSub, .operands = {0x829231CC, 0x8233E334}},
    {.initialiser = 0x82903468, .target = 0x829CD2AC, .form = kAdd, .operands = {0x8233E334, 0x829231CC}},
    {.initialiser = 0x82903488, .target = 0x829CD2B0, .form = kSub, .operands = {0x8292320C, 0x8233E40C}},
    {.initialiser = 0x829034A8, .target = 0x829CD2B4, .form = kAdd, .operands = {0x8233E40C, 0x8292320C}},
    {.initialiser = 0x829034F0, .target = 0x829CD2C8, .form = kSub, .operands = {0x829232CC, 0x8233EF4C}},
    {.initialiser = 0x82903510, .target = 0x829CD2CC, .form = kAdd, .operands = {0x829232CC, 0x8233EF4C}},
    {.initialiser = 0x829035E0, .target = 0x829CD2D0, .form = kSub, .operands = {0x82923390, 0x8233F0C0}},
    {.initialiser = 0x82903600, .target = 0x829CD2D4, .form = kAdd, .operands = {0x8233F0C0, 0x82923390}},
    {.initialiser = 0x82903620, .target = 0x829CD2D8, .form = kSub, .operands = {0x82923400, 0x8233F4AC}},
    {.initialiser = 0x82903640, .target = 0x829CD2DC, .form = kAdd, .operands = {0x8233F4AC, 0x82923400}},
    {.initialiser = 0x82903660, .target = 0x829CD2E0, .form = kSub, .operands = {0x82923440, 0x8233F590}},
    {.initialiser = 0x82903680, .target = 0x829CD2E4, .form = kAdd, .operands = {0x8233F590, 0x82923440}},
    {.initialiser = 0x829036A0, .target = 0x829CD2E8, .form = kSub, .operands = {0x829234B0, 0x8233F8B0}},
    {.initialiser = 0x829036C0, .target = 0x829CD2EC, .form = kAdd, .operands = {0x829234B0, 0x8233F8B0}},
    {.initialiser = 0x829036E0, .target = 0x829CD2F0, .form = kSub, .operands = {0x829234F0, 0x8233F988}},
    {.initialiser = 0x82903700, .target = 0x829CD2F4, .form = kAdd, .operands = {0x829234F0, 0x8233F988}},
    {.initialiser = 0x82903720, .target = 0x829CD2F8, .form = kSub, .operands = {0x82923574, 0x8233FDB4}},
    {.initialiser = 0x82903740, .target = 0x829CD2FC, .form = kAdd, .operands = {0x8233FDB4, 0x82923574}},
    {.initialiser = 0x82903760, .target = 0x829CD300, .form = kSub, .operands = {0x829235B4, 0x8233FE80}},
    {.initialiser = 0x82903780, .target = 0x829CD304, .form = kAdd, .operands = {0x8233FE80, 0x829235B4}},
    {.initialiser = 0x829037A0, .target = 0x829CD308, .form = kSub, .operands = {0x82923624, 0x823401A4}},
    {.initialiser = 0x829037C0, .target = 0x829CD30C, .form = kAdd, .operands = {0x823401A4, 0x82923624}},
    {.initialiser = 0x829037E0, .target = 0x829CD310, .form = kSub, .operands = {0x82923664, 0x8234026C}},
    {.initialiser = 0x82903800, .target = 0x829CD314, .form = kAdd, .operands = {0x8234026C, 0x82923664}},
    {.initialiser = 0x82903878, .target = 0x829CD318, .form = kSub, .operands = {0x82923748, 0x82340E8C}},
    {.initialiser = 0x82903898, .target = 0x829CD31C, .form = kAdd, .operands = {0x82340E8C, 0x82923748}},
    {.initialiser = 0x829038B8, .target = 0x829CD320, .form = kSub, .operands = {0x82923788, 0x82340F5C}},
    {.initialiser = 0x829038D8, .target = 0x829CD324, .form = kAdd, .operands = {0x82923788, 0x82340F5C}},
    {.initialiser = 0x82903950, .target = 0x829CD328, .form = kSub, .operands = {0x8292384C, 0x8234110C}},
    {.initialiser = 0x82903970, .target = 0x829CD32C, .form = kAdd, .operands = {0x8234110C, 0x8292384C}},
    {.initialiser = 0x82903990, .target = 0x829CD330, .form = kSub, .operands = {0x8292388C, 0x823411D0}},
    {.initialiser = 0x829039B0, .target = 0x829CD334, .form = kAdd, .operands = {0x8292388C, 0x823411D0}},
}};
// clang-format on

// --- What the tables state ---------------------------------------------------------------

static_assert(kServiceRows.size() == 6 && kBeforeQuadTables.size() == 14 &&
              kFirstRun.size() == 74 && kFirstRunContinued.size() == 85 &&
              kSecondRun.size() == 128);

namespace check {

// Rows in ascending guest order of their initialisers, each with the operands its form reads.
constexpr bool WellFormed(std::span<const DerivedFloat> rows) {
  // Both rules are checked row by row and the first breach ends the scan with false. An empty
  // table passes. Since the function runs inside static_assert, a row in the wrong place or with
  // the wrong number of operands stops the build instead of surfacing at start-up.
  for (size_t i = 0; i < rows.size(); ++i) {
    // The test on i comes first because rows[i - 1] at i = 0 would index far outside the span.
    // Using <= makes the order strict, so two neighbouring rows with the same initialiser address
    // fail as well as a descending pair. Gaps between addresses are fine: 0x828ED920 is followed
    // by 0x828ED980 in the service rows.
    if (i > 0 && rows[i].initialiser <= rows[i - 1].initialiser) return false;
    // The loop visits all three operand slots, including those the form does not read, because a
    // surplus operand is as much an error as a missing one.
    for (uint32_t k = 0; k < 3; ++k) {
      // The form alone decides how many leading slots count. In these tables a negate or copy row
      // names one operand, an add, subtract or multiply row two, and a fused multiply-add row
      // three.
      bool used = k < OperandCount(rows[i].form);
      // Slots left out of a row's braces are zero, so an address at or above 0x82000000 marks a
      // filled slot, and filled has to equal used. For the kNegate row with operand 0x829123AC,
      // slot 0 is used and filled, while slots 1 and 2 are unused and zero, so the row passes. A
      // second operand there, or a kMul row with just one, makes the two sides differ.
      if (used != (rows[i].operands[k] >= 0x82000000u)) return false;
    }
  }
  // Reached when no row broke either rule. It speaks for one table by itself; order and clashes
  // between tables are covered by TargetsDistinct and ChainsInOrder.
  return true;
}

// Both bounds are inclusive, so callers pass the address of the last target itself and not the
// address after it. An empty span passes.
constexpr bool TargetsWithin(std::span<const DerivedFloat> rows, GuestAddr first, GuestAddr last) {
  for (const DerivedFloat& r : rows) {
    // A target also has to be a multiple of 4, as each row writes one 32-bit float. A mistyped
    // last digit, such as 0x829B2126 for 0x829B2128, therefore fails even though it lies inside
    // the range.
    if (r.target < first || r.target > last || r.target % 4 != 0) return false;
  }
  // This bounds the targets but does not ask for full coverage: kFirstRun passes although its
  // targets jump from 0x829B2180 to 0x829B245C.
  return true;
}

// The counterpart of TargetsWithin, for a hole in a run: no row may write a word between first and
// last, both ends included. It guards words inside a table's overall range that something other
// than that table fills.
constexpr bool TargetsOutside(std::span<const DerivedFloat> rows, GuestAddr first, GuestAddr last) {
  for (const DerivedFloat& r : rows) {
    // A target on either edge counts as inside the hole. For the hole 0x829CD1BC to 0x829CD1C4,
    // the neighbouring targets 0x829CD1B8 and 0x829CD1C8 pass, while 0x829CD1C4 would fail.
    if (r.target >= first && r.target <= last) return false;
  }
  // As the loop compares start addresses alone, last must be the address of the final word of the
  // hole. Alignment is left to TargetsWithin, which is asserted for the same tables.
  return true;
}

// 6 + 14 + 74 + 85 + 128 = 307 rows. The sum has to name the same tables as the loop in AllRows,
// because it sizes the array that the loop fills. The value also serves as the "no writer" result
// in the lookups below, being one past the last valid index.
inline constexpr size_t kRowCount = kServiceRows.size() + kBeforeQuadTables.size() +
                                    kFirstRun.size() + kFirstRunContinued.size() +
                                    kSecondRun.size();
// Copies the five tables into one array so that the checks can look across table borders. The
// result keeps table order, which is not guest order: the last service row has initialiser
// 0x828EDAB0, and the row after it starts again at 0x828ED878.
constexpr std::array<DerivedFloat, kRowCount> AllRows() {
  // The braces give each element a defined value before the loop overwrites it. If a table were
  // counted in kRowCount but missing from the loop, such filler rows would remain at the end, and
  // two or more of them would share a target and fail TargetsDistinct.
  std::array<DerivedFloat, kRowCount> all{};
  // The write position carries on across the tables, so each table starts where the previous one
  // ended: service rows at 0, the block rows at 6, the first run at 20, its continuation at 94 and
  // the second run at 179.
  size_t n = 0;
  // The tables are std::array types of different sizes, hence different types that cannot share
  // one braced list. Viewing each as a span gives them a common type without copying the rows at
  // this stage.
  for (std::span<const DerivedFloat> t :
       {std::span<const DerivedFloat>(kServiceRows),
        std::span<const DerivedFloat>(kBeforeQuadTables), std::span<const DerivedFloat>(kFirstRun),
        std::span<const DerivedFloat>(kFirstRunContinued),
        std::span<const DerivedFloat>(kSecondRun)}) {
    // After the last table n is 307, equal to the array size. Should the loop ever copy more rows
    // than kRowCount allows, the out-of-range write is not a constant expression and kAll fails to
    // compile.
    for (const DerivedFloat& r : t) all[n++] = r;
  }
  // Returned by value, as the array is built during constant evaluation and then stored in kAll.
  return all;
}
// The unsorted master copy. Sorted starts from it, and ChainsInOrder walks it directly because
// that check compares addresses and does not depend on the order in which it meets the rows.
inline constexpr auto kAll = AllRows();

// The rows ordered by target and by initialiser, so that the checks below stay within what every
// compiler evaluates at compile time (a comparison of every row with every other does not).
constexpr std::array<DerivedFloat, kRowCount> Sorted(auto key) {
  // kAll is constant, so the sort works on a local copy. Each call yields a separate array, which
  // lets the two orderings exist side by side.
  std::array<DerivedFloat, kRowCount> rows = kAll;
  // The comparison must be strictly less-than, as std::sort requires an ordering in which no
  // element precedes itself. Rows with equal keys may end up in either order, but they always end
  // up next to each other, which is what TargetsDistinct relies on. For scale, comparing all pairs
  // of 307 rows would take 46,971 comparisons.
  std::sort(rows.begin(), rows.end(),
            [&](const DerivedFloat& a, const DerivedFloat& b) { return key(a) < key(b); });
  // The rows are whole copies and not indices into kAll, so an index into one sorted array means
  // nothing in the other or in kAll.
  return rows;
}
// Serves the binary search in WriterOf and the search for duplicate targets. It begins with
// 0x829AAEE0 and ends with 0x829CD334. The indices that WriterOf hands out refer to this array.
inline constexpr auto kByTarget = Sorted([](const DerivedFloat& r) { return r.target; });
// Needed because the service rows and the block rows interleave in guest order: 0x828ED878 is a
// block row, 0x828ED898 a service row, 0x828ED8B8 a block row again. Sorting the joined rows
// brings equal initialiser addresses together even when they come from different tables.
inline constexpr auto kByInitialiser = Sorted([](const DerivedFloat& r) { return r.initialiser; });

// The row that writes `target`, or the row count.
constexpr size_t WriterOf(GuestAddr target) {
  // Finds the first row whose target is not below the one asked for, so it relies on kByTarget
  // being in ascending order. For 0x829B2134 that is index 24: the 20 targets of blocks A and B
  // come first, then 0x829B2124 to 0x829B2130.
  auto it = std::lower_bound(kByTarget.begin(), kByTarget.end(), target,
                             [](const DerivedFloat& r, GuestAddr t) { return r.target < t; });
  // The search gives a position even when nothing matches, so the target has to be compared again,
  // and the end test must come before the dereference. An operand such as 0x82012EFC lies below
  // the lowest target: the search stops at the first row, 0x829AAEE0, the targets differ and the
  // result is 307.
  return it != kByTarget.end() && it->target == target ? size_t(it - kByTarget.begin())
                                                       : kByTarget.size();
}

// One writer per word and one row per initialiser address, across all five tables. With two
// writers a word would hold whichever value came last, and WriterOf would report just one of them,
// which would undermine the order check in ChainsInOrder.
constexpr bool TargetsDistinct() {
  // Starts at 1 since each step looks back one row. Both sorted arrays hold kRowCount rows, so one
  // index serves the two comparisons.
  for (size_t i = 1; i < kRowCount; ++i) {
    // In a sorted array equal keys are neighbours, so comparing each row with the one before it
    // finds any duplicate. Note that the two halves may be looking at unrelated rows for the same
    // i, as the arrays are ordered by different keys.
    if (kByTarget[i].target == kByTarget[i - 1].target ||
        kByInitialiser[i].initialiser == kByInitialiser[i - 1].initialiser) {
      // One duplicate of either kind is enough to fail. The result does not tell which kind it
      // was, so a failed assertion calls for a look at both the targets and the initialiser
      // addresses.
      return false;
    }
  }
  // From here on a target identifies its row uniquely, which is what makes the index returned by
  // WriterOf unambiguous.
  return true;
}

// The targets that other initialisers of the family read; every one is written here, and below
// every reader here. 0x829B2170, 0x829B2178 and 0x829B2180 step by one product, as 0x829CCEFC,
// 0x829CCF04 and 0x829CCF0C do.
inline constexpr std::array<GuestAddr, 8> kChainTargets = {
    0x829B2134, 0x829B2138, 0x829B2170, 0x829B2178, 0x829CCEC0, 0x829CCEC4, 0x829CCEFC, 0x829CCF04};
// Checks the dependencies between rows in two parts: each chain target must have a writer row, and
// each row that reads another row's target must have a higher initialiser address than the writer.
// If the order were reversed, the reader would compute with whatever the word held before its
// writer had run.
constexpr bool ChainsInOrder() {
  // Counted separately because the reader loop below cannot notice a missing writer: without its
  // row, a chain target looks like any operand that no row writes and is skipped.
  size_t chains_written = 0;
  // The comparison binds tighter than +=, so each chain target adds 1 if some row writes it and 0
  // if none does.
  for (GuestAddr chain : kChainTargets) chains_written += WriterOf(chain) != kRowCount;
  // Each row is treated as a possible reader. Most are not: the first-run row with target
  // 0x829B2124 takes both operands from addresses that no row writes, and passes without a
  // comparison.
  for (const DerivedFloat& reader : kAll) {
    // Stops at the operands the form reads, so the zero slots of shorter forms are not looked up.
    for (uint32_t k = 0; k < OperandCount(reader.form); ++k) {
      // For the reader at 0x82900528 the first operand, 0x820024F8, gives 307, and the second,
      // 0x829B2134, gives index 24, the row whose initialiser is 0x829004E8.
      size_t w = WriterOf(reader.operands[k]);
      // No row writes this operand, so it places no demand on the order. The skip also has to come
      // before the next line, as 307 is one past the end of kByTarget.
      if (w == kRowCount) continue;
      // The index belongs to kByTarget. Using it on kAll would fetch the wrong row wherever the
      // two orders differ, as they do within the first twenty rows.
      const DerivedFloat& writer = kByTarget[w];
      // Tracks whether the word being read is one of the chain targets, so that a new dependency
      // between rows cannot slip in without being added to the list.
      bool listed = false;
      // A linear scan over eight entries that does not stop early. The |= keeps an earlier match
      // when later entries differ.
      for (GuestAddr chain : kChainTargets) listed |= chain == writer.target;
      // Equality is refused too, which catches a row that reads its own target. In the passing
      // case 0x829004E8 is below 0x82900528. The longest chain runs 0x829006A0, 0x829006D0,
      // 0x82900710: with p as the product, the words hold the copied value, that value plus p, and
      // that value plus 2p up to rounding, so each step needs the one before it finished.
      if (!listed || writer.initialiser >= reader.initialiser) return false;
    }
  }
  // All eight chain targets must have been found. Removing the row for 0x829CCEC0, for instance,
  // would let its three readers pass the loop as if they read an outside value, but the count
  // would drop to 7 and fail here.
  return chains_written == kChainTargets.size();
}

// The second run: T = D - R and T + 4 = R + D over the same D (writable data) and R (read-only
// constants), every row with its partner; a sum's operands may come in either order.
constexpr bool IsData(GuestAddr a) {
  // Inclusive bounds taken from the table itself: 0x82921818 is the D of the first pair and
  // 0x8292388C the D of the last. If pairs are added outside them, the bounds have to move too.
  return a >= 0x82921818 && a <= 0x8292388C;
}
// Recognises the other operand of a pair. Its range ends below the start of the IsData range, so
// no address can satisfy both, and the two tests can tell D from R whichever slot they stand in.
constexpr bool IsConstant(GuestAddr a) {
  // The ends are the R of the first pair and the R of the last, both included. The test is on
  // range alone: it does not ask whether the address is one that the table uses.
  return a >= 0x8232815C && a <= 0x823411D0;
}
// The row of the second run with that target, or the row count. (An index, not a pointer:
// pointer comparisons are not constant expressions under the sanitizers.)
constexpr size_t SecondRunAt(GuestAddr target) {
  // A plain scan from the start, short enough for constant evaluation: 128 lookups of at most 128
  // rows each give no more than 16,384 steps. The bound is tested before the row is read, so a
  // target that is absent ends the loop without an access past the table.
  size_t i = 0;
  while (i < kSecondRun.size() && kSecondRun[i].target != target) ++i;
  // Either the first match or 128. For 0x829CD120 the result is 1, since the table begins with
  // 0x829CD11C. The index refers to kSecondRun, unlike that of WriterOf, which refers to
  // kByTarget.
  return i;
}
// Starting from each row, finds the partner one word away and compares form and operands. Because
// both members of a pair are visited, a lone difference and a lone sum are each caught. With D =
// 10 and R = 3 a correct pair holds 7 at T and 13 at T + 4.
constexpr bool SecondRunPairs() {
  for (const DerivedFloat& r : kSecondRun) {
    // The form decides the direction of the search for the partner: a difference is the lower word
    // of its pair, a sum the upper.
    bool sub = r.form == kSub;
    // Nothing but differences and sums may appear in this run. A kMul or kCopy row fails here,
    // before its operands are sorted into D and R.
    if (!sub && r.form != kAdd) return false;
    // Tells which slot holds the writable operand. The first sum, {0x82921818, 0x8232815C}, has it
    // in front; the second, {0x8232888C, 0x829218D4}, has it behind.
    bool data_first = IsData(r.operands[0]);
    // Brings both spellings to one form, d for the writable operand and c for the constant, so
    // that the checks below need not care about the order. At this point d is only assumed to be
    // data when the first slot was not, which the next line confirms.
    GuestAddr d = data_first ? r.operands[0] : r.operands[1],
              c = data_first ? r.operands[1] : r.operands[0];
    // Two data operands fail on c and two constants fail on d. A difference must also have its
    // data operand first, since R - D would have the opposite sign; for a sum the order does not
    // change the value. {0x8232888C, 0x829218D4} is thus accepted for kAdd and refused for kSub.
    if (!IsData(d) || !IsConstant(c) || (sub && !data_first)) return false;
    // Targets are byte addresses, so the neighbouring float is 4 away. The difference at
    // 0x829CD11C looks for 0x829CD120, and the sum at 0x829CD120 looks back for 0x829CD11C.
    size_t at = SecondRunAt(sub ? r.target + 4 : r.target - 4);
    // No row at the partner address means the pair is incomplete. The check must precede the
    // indexing below, because 128 is past the end of the table.
    if (at == kSecondRun.size()) return false;
    // Held by reference, which is fine as kSecondRun has static storage and outlives the function.
    const DerivedFloat& partner = kSecondRun[at];
    // A short name for the partner's operands, which are compared in both orders next.
    const auto& p = partner.operands;
    // The partner must have the opposite form, which also exposes a shift by one word: if
    // 0x829CD124 were a sum, it would find another sum at 0x829CD120 and fail. Its operands must
    // be the same two addresses in either order; should the partner be the difference, its
    // stricter order is tested when the loop reaches that row.
    if (partner.form != (sub ? kAdd : kSub) ||
        !((p[0] == d && p[1] == c) || (p[0] == c && p[1] == d)))
      return false;
  }
  // Every row had a partner of the opposite form over the same two operands. An empty table would
  // pass as well, so the size assertion near the top is what fixes the number of rows at 128, or
  // 64 pairs.
  return true;
}

}  // namespace check

// Asserted table by table, because the ascending rule holds within a table but not across the
// first two. Joined, kServiceRows and kBeforeQuadTables would fail at the step from 0x828EDAB0
// back to 0x828ED878.
static_assert(check::WellFormed(kServiceRows) && check::WellFormed(kBeforeQuadTables) &&
              check::WellFormed(kFirstRun) && check::WellFormed(kFirstRunContinued) &&
              check::WellFormed(kSecondRun));
// The two tables share the same two blocks, so they get the same outer range. The hole from
// 0x829AAEE8 to 0x829AB3AC is what lies between the blocks. Block A has 2 words and block B 18,
// which matches the 6 + 14 rows that fill them.
static_assert(check::TargetsWithin(kServiceRows, 0x829AAEE0, 0x829AB3F4) &&
              check::TargetsWithin(kBeforeQuadTables, 0x829AAEE0, 0x829AB3F4) &&
              check::TargetsOutside(kBeforeQuadTables, 0x829AAEE8, 0x829AB3AC));
// The bounds are the first and last targets of the table, so a row appended beyond 0x829CCCD4 has
// to change this line. Words between them that no row writes are not reported.
static_assert(check::TargetsWithin(kFirstRun, 0x829B2124, 0x829CCCD4));
// The range starts above the end of the first run, 0x829CCCD4, so the two tables cannot write the
// same word. Unwritten words are allowed here too: 0x829CCE10, between the targets 0x829CCE0C and
// 0x829CCE14, is one.
static_assert(check::TargetsWithin(kFirstRunContinued, 0x829CCDF8, 0x829CD118));
// The words 0x829CD1BC to 0x829CD1C4 belong to a stage routine, the Vec4 at 0x829CD2B8 to its own
// initialiser.
static_assert(check::TargetsWithin(kSecondRun, 0x829CD11C, 0x829CD334) &&
              check::TargetsOutside(kSecondRun, 0x829CD1BC, 0x829CD1C4) &&
              check::TargetsOutside(kSecondRun, 0x829CD2B8, 0x829CD2C4));
// Together with the range checks above this gives full coverage of the second run: 0x829CD11C to
// 0x829CD334 spans 135 words, the two holes take 3 and 4 of them, and the 128 distinct targets
// fill the rest.
static_assert(check::TargetsDistinct());
// This one depends on the joined array, so it also sees a dependency that crosses from one table
// to another. It relies on distinct targets, asserted just before, for WriterOf to name the right
// writer.
static_assert(check::ChainsInOrder());
// Adding to the second run means adding two rows, and possibly widening IsData, IsConstant and the
// target range, or this assertion and its neighbours fail.
static_assert(check::SecondRunPairs());

// Joins the entries of the five tables into one list, with DerivedFloatRow as the shared body and
// the table as a template argument. A new table has to be added here as well as to kRowCount and
// AllRows: left out here its rows get no entries in this list, left out there they escape the
// checks across tables. The arguments follow table order, so the joined rows do not start out in
// ascending guest order.
inline constexpr auto kEntries =
    rex::JoinFunctionLists(rex::RowEntries<DerivedFloatRow, kServiceRows>(),
                           rex::RowEntries<DerivedFloatRow, kBeforeQuadTables>(),
                           rex::RowEntries<DerivedFloatRow, kFirstRun>(),
                           rex::RowEntries<DerivedFloatRow, kFirstRunContinued>(),
                           rex::RowEntries<DerivedFloatRow, kSecondRun>());

}  // namespace qf::init::derived_floats
