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
inline constexpr std::array<DerivedFloat, 6> kServiceRows{{
    {0x828ED898, 0x829AAEE4, kAdd, {0x8200DE18, 0x8291203C}},
    {0x828ED920, 0x829AB3BC, kMul, {0x8200FAF4, 0x829120D8}},
    {0x828ED980, 0x829AB3C8, kNegate, {0x829123AC}},
    {0x828EDA38, 0x829AB3E0, kNegate, {0x829125BC}},
    {0x828EDA90, 0x829AB3EC, kMul, {0x8200FAF4, 0x829126B4}},
    {0x828EDAB0, 0x829AB3F0, kSub, {0x829126FC, 0x820121C8}},
}};

// Block A (0x829AAEE0) and block B (0x829AB3B0 to 0x829AB3F4), before the first quad table; the
// rows above fill the other words of both blocks.
inline constexpr std::array<DerivedFloat, 14> kBeforeQuadTables{{
    {0x828ED878, 0x829AAEE0, kSub, {0x8291203C, 0x8200DE18}},
    {0x828ED8B8, 0x829AB3B0, kSub, {0x82912058, 0x8200DEA8}},
    {0x828ED8D8, 0x829AB3B4, kAdd, {0x8200DEA8, 0x82912058}},
    {0x828ED908, 0x829AB3B8, kNegate, {0x829120D4}},
    {0x828ED940, 0x829AB3C0, kMul, {0x8200FAF4, 0x829121C8}},
    {0x828ED960, 0x829AB3C4, kMul, {0x8200FAF4, 0x829121CC}},
    {0x828ED998, 0x829AB3CC, kMul, {0x8200FAF4, 0x829123B0}},
    {0x828ED9B8, 0x829AB3D0, kMul, {0x8200FAF4, 0x829124A0}},
    {0x828ED9D8, 0x829AB3D4, kMul, {0x8200FAF4, 0x829124A4}},
    {0x828ED9F8, 0x829AB3D8, kSub, {0x829124F0, 0x82011660}},
    {0x828EDA18, 0x829AB3DC, kAdd, {0x82011660, 0x829124F0}},
    {0x828EDA50, 0x829AB3E4, kMul, {0x8200FAF4, 0x829125C0}},
    {0x828EDA70, 0x829AB3E8, kMul, {0x8200FAF4, 0x829126B0}},
    {0x828EDAD0, 0x829AB3F4, kAdd, {0x820121C8, 0x829126FC}},
}};

// The first run, targets 0x829B2124 to 0x829CCCD4.
inline constexpr std::array<DerivedFloat, 74> kFirstRun{{
    {0x82900468, 0x829B2124, kSub, {0x82913C44, 0x82016ED8}},
    {0x82900488, 0x829B2128, kAdd, {0x82016ED8, 0x82913C44}},
    {0x829004A8, 0x829B212C, kSub, {0x82913C64, 0x82016F44}},
    {0x829004C8, 0x829B2130, kSub, {0x82913C68, 0x82016F48}},
    {0x829004E8, 0x829B2134, kAdd, {0x82012EFC, 0x82913C6C}},
    {0x82900508, 0x829B2138, kAdd, {0x82016F4C, 0x82913C70}},
    {0x82900528, 0x829B213C, kAdd, {0x820024F8, 0x829B2134}},
    {0x82900548, 0x829B2140, kAdd, {0x820146F8, 0x829B2138}},
    {0x82900568, 0x829B2144, kAdd, {0x829B2134, 0x820024F8}},
    {0x82900588, 0x829B2148, kAdd, {0x829B2138, 0x820123B8}},
    {0x829005A8, 0x829B214C, kAdd, {0x820024F8, 0x829B2134}},
    {0x829005C8, 0x829B2150, kAdd, {0x8200DDF8, 0x829B2138}},
    {0x829005E8, 0x829B2154, kCopy, {0x82913C84}},
    {0x82900600, 0x829B2158, kCopy, {0x82913C88}},
    {0x82900618, 0x829B215C, kCopy, {0x82913C8C}},
    {0x82900630, 0x829B2160, kCopy, {0x82913C90}},
    {0x82900648, 0x829B2164, kSub, {0x82913C7C, 0x82000B44}},
    {0x82900668, 0x829B2168, kSub, {0x82913C80, 0x82000B44}},
    {0x82900688, 0x829B216C, kCopy, {0x82913C94}},
    {0x829006A0, 0x829B2170, kCopy, {0x82913C98}},
    {0x829006B8, 0x829B2174, kCopy, {0x82913C94}},
    {0x829006D0, 0x829B2178, kFusedMulAdd, {0x82913C60, 0x82016F50, 0x829B2170}},
    {0x829006F8, 0x829B217C, kCopy, {0x82913C94}},
    {0x82900710, 0x829B2180, kFusedMulAdd, {0x82913C60, 0x82016F50, 0x829B2178}},
    {0x829007A8, 0x829B245C, kSub, {0x82913CC4, 0x82016F5C}},
    {0x829007C8, 0x829B2460, kAdd, {0x82016F5C, 0x82913CC4}},
    {0x829007E8, 0x829CBFE0, kSub, {0x82913CFC, 0x82017A24}},
    {0x82900808, 0x829CBFE4, kAdd, {0x82017A24, 0x82913CFC}},
    {0x82900B08, 0x829CC93C, kSub, {0x82913E18, 0x820183A4}},
    {0x82900B28, 0x829CC940, kAdd, {0x820183A4, 0x82913E18}},
    {0x82900BA8, 0x829CC9A4, kSub, {0x82913E38, 0x82018BE4}},
    {0x82900BC8, 0x829CC9A8, kAdd, {0x82913E38, 0x82018BE4}},
    {0x82900BE8, 0x829CC9AC, kNegate, {0x82913EA4}},
    {0x82900C00, 0x829CC9B0, kMul, {0x82913EA8, 0x8200FAF4}},
    {0x82900C20, 0x829CC9B4, kMul, {0x8200FAF4, 0x82913F98}},
    {0x82900C40, 0x829CC9B8, kMul, {0x8200FAF4, 0x82913F9C}},
    {0x82900C60, 0x829CCC24, kSub, {0x82913FE8, 0x82018D98}},
    {0x82900C80, 0x829CCC28, kAdd, {0x82913FE8, 0x82018D98}},
    {0x82900CA0, 0x829CCC2C, kSub, {0x82914004, 0x82018DB4}},
    {0x82900CC0, 0x829CCC30, kAdd, {0x82018DB4, 0x82914004}},
    {0x82900CE0, 0x829CCC34, kSub, {0x82914020, 0x82018DDC}},
    {0x82900D00, 0x829CCC38, kAdd, {0x82018DDC, 0x82914020}},
    {0x82900D20, 0x829CCC3C, kSub, {0x8291403C, 0x82018E00}},
    {0x82900D40, 0x829CCC40, kAdd, {0x8291403C, 0x82018E00}},
    {0x82900D60, 0x829CCC44, kSub, {0x82914058, 0x82018E48}},
    {0x82900D80, 0x829CCC48, kAdd, {0x82018E48, 0x82914058}},
    {0x82900DA0, 0x829CCC4C, kSub, {0x82914074, 0x82018E54}},
    {0x82900DC0, 0x829CCC50, kAdd, {0x82914074, 0x82018E54}},
    {0x82900DE0, 0x829CCC54, kSub, {0x82914090, 0x82018E6C}},
    {0x82900E00, 0x829CCC58, kAdd, {0x82914090, 0x82018E6C}},
    {0x82900E20, 0x829CCC5C, kSub, {0x829140B0, 0x82018EF0}},
    {0x82900E40, 0x829CCC60, kAdd, {0x82018EF0, 0x829140B0}},
    {0x82900E60, 0x829CCC64, kSub, {0x829140CC, 0x82018F00}},
    {0x82900E80, 0x829CCC68, kAdd, {0x82018F00, 0x829140CC}},
    {0x82900EA0, 0x829CCC78, kSub, {0x82914100, 0x82018F5C}},
    {0x82900EC0, 0x829CCC7C, kAdd, {0x82018F5C, 0x82914100}},
    {0x82900EE0, 0x829CCC80, kNegate, {0x8291416C}},
    {0x82900EF8, 0x829CCC84, kMul, {0x82914170, 0x8200FAF4}},
    {0x82900F18, 0x829CCC88, kMul, {0x8200FAF4, 0x82914260}},
    {0x82900F38, 0x829CCC8C, kMul, {0x8200FAF4, 0x82914264}},
    {0x82900F58, 0x829CCC90, kSub, {0x829142B0, 0x82019728}},
    {0x82900F78, 0x829CCC94, kAdd, {0x82019728, 0x829142B0}},
    {0x82900F98, 0x829CCC98, kSub, {0x82914314, 0x82019730}},
    {0x82900FB8, 0x829CCC9C, kAdd, {0x82019730, 0x82914314}},
    {0x82900FD8, 0x829CCCB0, kSub, {0x82914504, 0x8201A338}},
    {0x82900FF8, 0x829CCCB4, kAdd, {0x82914504, 0x8201A338}},
    {0x82901018, 0x829CCCB8, kAdd, {0x82012EFC, 0x82000AE4}},
    {0x82901038, 0x829CCCBC, kAdd, {0x82012EFC, 0x82000AEC}},
    {0x82901058, 0x829CCCC0, kSub, {0x82914520, 0x8201D9C8}},
    {0x82901078, 0x829CCCC4, kAdd, {0x8201D9C8, 0x82914520}},
    {0x82901098, 0x829CCCC8, kSub, {0x82914B14, 0x8201E02C}},
    {0x829010B8, 0x829CCCCC, kAdd, {0x8201E02C, 0x82914B14}},
    {0x829010D8, 0x829CCCD0, kSub, {0x82914B30, 0x8201E098}},
    {0x829010F8, 0x829CCCD4, kAdd, {0x82914B30, 0x8201E098}},
}};

// The first run continued, targets 0x829CCDF8 to 0x829CD118.
inline constexpr std::array<DerivedFloat, 85> kFirstRunContinued{{
    {0x82901468, 0x829CCDF8, kSub, {0x82920A44, 0x820856F4}},
    {0x82901488, 0x829CCDFC, kAdd, {0x82920A44, 0x820856F4}},
    {0x829014A8, 0x829CCE00, kNegate, {0x82920AB4}},
    {0x829014C0, 0x829CCE04, kMul, {0x82920AB8, 0x8200FAF4}},
    {0x829014E0, 0x829CCE08, kMul, {0x8200FAF4, 0x82920BA8}},
    {0x82901500, 0x829CCE0C, kMul, {0x8200FAF4, 0x82920BAC}},
    {0x82901810, 0x829CCE14, kSub, {0x829211B0, 0x820867A8}},
    {0x82901830, 0x829CCE18, kAdd, {0x820867A8, 0x829211B0}},
    {0x82901850, 0x829CCE1C, kCopy, {0x82000AE4}},
    {0x82901868, 0x829CCE20, kCopy, {0x82000AE8}},
    {0x82901880, 0x829CCE24, kAdd, {0x82018684, 0x82000AEC}},
    {0x829018A0, 0x829CCE28, kSub, {0x8291088C, 0x8201328C}},
    {0x829018C0, 0x829CCE2C, kSub, {0x829211C8, 0x82086DB4}},
    {0x829018E0, 0x829CCE30, kAdd, {0x829211C8, 0x82086DB4}},
    {0x82901900, 0x829CCE38, kSub, {0x82921364, 0x82087070}},
    {0x82901920, 0x829CCE3C, kAdd, {0x82921364, 0x82087070}},
    {0x82901940, 0x829CCE40, kCopy, {0x82000AE4}},
    {0x82901958, 0x829CCE44, kCopy, {0x82000AE8}},
    {0x82901970, 0x829CCE48, kAdd, {0x82018684, 0x82000AEC}},
    {0x82901990, 0x829CCE4C, kSub, {0x8291088C, 0x82018684}},
    {0x829019B0, 0x829CCE50, kCopy, {0x82000AE4}},
    {0x829019C8, 0x829CCE54, kCopy, {0x82000AE8}},
    {0x829019E0, 0x829CCE58, kAdd, {0x82018684, 0x82000AEC}},
    {0x82901A00, 0x829CCE5C, kSub, {0x8291088C, 0x82018684}},
    {0x82901A20, 0x829CCE60, kSub, {0x8292137C, 0x82087D24}},
    {0x82901A40, 0x829CCE64, kAdd, {0x82087D24, 0x8292137C}},
    {0x82901A60, 0x829CCE68, kCopy, {0x82000AE4}},
    {0x82901A78, 0x829CCE6C, kCopy, {0x82000AE8}},
    {0x82901A90, 0x829CCE70, kAdd, {0x82018684, 0x82000AEC}},
    {0x82901AB0, 0x829CCE74, kSub, {0x8291088C, 0x8201328C}},
    {0x82901AD0, 0x829CCE78, kSub, {0x82921394, 0x82087F90}},
    {0x82901AF0, 0x829CCE7C, kAdd, {0x82087F90, 0x82921394}},
    {0x82901B10, 0x829CCE80, kAdd, {0x8201328C, 0x82000AEC}},
    {0x82901B30, 0x829CCE84, kSub, {0x829213FC, 0x82088030}},
    {0x82901B50, 0x829CCE88, kAdd, {0x82088030, 0x829213FC}},
    {0x82901B70, 0x829CCE90, kSub, {0x82921414, 0x82088038}},
    {0x82901B90, 0x829CCE94, kAdd, {0x82088038, 0x82921414}},
    {0x82901BB0, 0x829CCE98, kSub, {0x82921430, 0x82088064}},
    {0x82901BD0, 0x829CCE9C, kAdd, {0x82088064, 0x82921430}},
    {0x82901C18, 0x829CCEB0, kSub, {0x82921458, 0x820882E8}},
    {0x82901C38, 0x829CCEB4, kAdd, {0x82921458, 0x820882E8}},
    {0x82901C58, 0x829CCEB8, kSub, {0x82921474, 0x82016F44}},
    {0x82901C78, 0x829CCEBC, kSub, {0x82921478, 0x82016F48}},
    {0x82901C98, 0x829CCEC0, kAdd, {0x82012EFC, 0x8292147C}},
    {0x82901CB8, 0x829CCEC4, kAdd, {0x82016F4C, 0x82921480}},
    {0x82901CD8, 0x829CCEC8, kAdd, {0x820024F8, 0x829CCEC0}},
    {0x82901CF8, 0x829CCECC, kAdd, {0x820146F8, 0x829CCEC4}},
    {0x82901D18, 0x829CCED0, kAdd, {0x820024F8, 0x829CCEC0}},
    {0x82901D38, 0x829CCED4, kAdd, {0x829CCEC4, 0x820123B8}},
    {0x82901D58, 0x829CCED8, kAdd, {0x820024F8, 0x829CCEC0}},
    {0x82901D78, 0x829CCEDC, kAdd, {0x8200DDF8, 0x829CCEC4}},
    {0x82901D98, 0x829CCEE0, kCopy, {0x82921494}},
    {0x82901DB0, 0x829CCEE4, kCopy, {0x82921498}},
    {0x82901DC8, 0x829CCEE8, kCopy, {0x8292149C}},
    {0x82901DE0, 0x829CCEEC, kCopy, {0x829214A0}},
    {0x82901DF8, 0x829CCEF0, kSub, {0x8292148C, 0x82000B44}},
    {0x82901E18, 0x829CCEF4, kSub, {0x82921490, 0x82000B44}},
    {0x82901E38, 0x829CCEF8, kCopy, {0x829214A4}},
    {0x82901E50, 0x829CCEFC, kCopy, {0x829214A8}},
    {0x82901E68, 0x829CCF00, kCopy, {0x829214A4}},
    {0x82901E80, 0x829CCF04, kFusedMulAdd, {0x82921470, 0x82016F50, 0x829CCEFC}},
    {0x82901EA8, 0x829CCF08, kCopy, {0x829214A4}},
    {0x82901EC0, 0x829CCF0C, kFusedMulAdd, {0x82921470, 0x82016F50, 0x829CCF04}},
    {0x82901EE8, 0x829CCF10, kSub, {0x829214C0, 0x82018BE4}},
    {0x82901F08, 0x829CCF14, kAdd, {0x829214C0, 0x82018BE4}},
    {0x82902328, 0x829CD0A0, kSub, {0x829214DC, 0x82088FF4}},
    {0x82902348, 0x829CD0A4, kAdd, {0x829214DC, 0x82088FF4}},
    {0x82902368, 0x829CD0A8, kSub, {0x82921538, 0x820890F8}},
    {0x82902388, 0x829CD0AC, kAdd, {0x820890F8, 0x82921538}},
    {0x829023A8, 0x829CD0DC, kSub, {0x8292155C, 0x8208922C}},
    {0x829023C8, 0x829CD0E0, kAdd, {0x8208922C, 0x8292155C}},
    {0x82902630, 0x829CD0E4, kSub, {0x829216E8, 0x8208945C}},
    {0x82902650, 0x829CD0E8, kAdd, {0x829216E8, 0x8208945C}},
    {0x82902670, 0x829CD0EC, kSub, {0x82921704, 0x820894E4}},
    {0x82902690, 0x829CD0F0, kAdd, {0x820894E4, 0x82921704}},
    {0x829026B0, 0x829CD0F4, kSub, {0x82921720, 0x820896DC}},
    {0x829026D0, 0x829CD0F8, kAdd, {0x820896DC, 0x82921720}},
    {0x829026F0, 0x829CD0FC, kSub, {0x8292173C, 0x8208978C}},
    {0x82902710, 0x829CD100, kAdd, {0x8208978C, 0x8292173C}},
    {0x82902730, 0x829CD104, kSub, {0x82921754, 0x82089910}},
    {0x82902750, 0x829CD108, kAdd, {0x82089910, 0x82921754}},
    {0x82902770, 0x829CD10C, kSub, {0x82921770, 0x82089940}},
    {0x82902790, 0x829CD110, kAdd, {0x82089940, 0x82921770}},
    {0x829027B0, 0x829CD114, kSub, {0x8292178C, 0x82327D78}},
    {0x829027D0, 0x829CD118, kAdd, {0x82327D78, 0x8292178C}},
}};

// The second run, targets 0x829CD11C to 0x829CD334: interval pairs, the difference D - R at the
// lower address and the sum of R and D above it.
inline constexpr std::array<DerivedFloat, 128> kSecondRun{{
    {0x829027F0, 0x829CD11C, kSub, {0x82921818, 0x8232815C}},
    {0x82902810, 0x829CD120, kAdd, {0x82921818, 0x8232815C}},
    {0x82902830, 0x829CD124, kSub, {0x829218D4, 0x8232888C}},
    {0x82902850, 0x829CD128, kAdd, {0x8232888C, 0x829218D4}},
    {0x82902870, 0x829CD12C, kSub, {0x82921950, 0x82328D7C}},
    {0x82902890, 0x829CD130, kAdd, {0x82328D7C, 0x82921950}},
    {0x829028B0, 0x829CD134, kSub, {0x829219CC, 0x8232990C}},
    {0x829028D0, 0x829CD138, kAdd, {0x8232990C, 0x829219CC}},
    {0x829028F0, 0x829CD13C, kSub, {0x82921AAC, 0x8232B074}},
    {0x82902910, 0x829CD140, kAdd, {0x8232B074, 0x82921AAC}},
    {0x82902930, 0x829CD144, kSub, {0x82921B38, 0x8232B20C}},
    {0x82902950, 0x829CD148, kAdd, {0x82921B38, 0x8232B20C}},
    {0x82902970, 0x829CD14C, kSub, {0x82921BD4, 0x8232C5AC}},
    {0x82902990, 0x829CD150, kAdd, {0x8232C5AC, 0x82921BD4}},
    {0x829029B0, 0x829CD154, kSub, {0x82921C70, 0x8232CC04}},
    {0x829029D0, 0x829CD158, kAdd, {0x82921C70, 0x8232CC04}},
    {0x829029F0, 0x829CD15C, kSub, {0x82921D2C, 0x8232DACC}},
    {0x82902A10, 0x829CD160, kAdd, {0x8232DACC, 0x82921D2C}},
    {0x82902A30, 0x829CD164, kSub, {0x82921DA8, 0x8232E024}},
    {0x82902A50, 0x829CD168, kAdd, {0x8232E024, 0x82921DA8}},
    {0x82902A70, 0x829CD16C, kSub, {0x82921E44, 0x8232F13C}},
    {0x82902A90, 0x829CD170, kAdd, {0x8232F13C, 0x82921E44}},
    {0x82902AB0, 0x829CD174, kSub, {0x82921ED0, 0x8232F2D4}},
    {0x82902AD0, 0x829CD178, kAdd, {0x82921ED0, 0x8232F2D4}},
    {0x82902AF0, 0x829CD17C, kSub, {0x82921F4C, 0x8232F5E4}},
    {0x82902B10, 0x829CD180, kAdd, {0x82921F4C, 0x8232F5E4}},
    {0x82902B30, 0x829CD184, kSub, {0x82921FC8, 0x8232FF4C}},
    {0x82902B50, 0x829CD188, kAdd, {0x82921FC8, 0x8232FF4C}},
    {0x82902B70, 0x829CD18C, kSub, {0x82922074, 0x82330B8C}},
    {0x82902B90, 0x829CD190, kAdd, {0x82330B8C, 0x82922074}},
    {0x82902BB0, 0x829CD194, kSub, {0x82922110, 0x82330E34}},
    {0x82902BD0, 0x829CD198, kAdd, {0x82330E34, 0x82922110}},
    {0x82902BF0, 0x829CD19C, kSub, {0x8292219C, 0x82331444}},
    {0x82902C10, 0x829CD1A0, kAdd, {0x82331444, 0x8292219C}},
    {0x82902C30, 0x829CD1A4, kSub, {0x82922238, 0x8233226C}},
    {0x82902C50, 0x829CD1A8, kAdd, {0x82922238, 0x8233226C}},
    {0x82902C70, 0x829CD1AC, kSub, {0x829222B4, 0x823330E4}},
    {0x82902C90, 0x829CD1B0, kAdd, {0x823330E4, 0x829222B4}},
    {0x82902CB0, 0x829CD1B4, kSub, {0x82922330, 0x82333964}},
    {0x82902CD0, 0x829CD1B8, kAdd, {0x82333964, 0x82922330}},
    {0x82902CF0, 0x829CD1C8, kSub, {0x829223AC, 0x82333EB4}},
    {0x82902D10, 0x829CD1CC, kAdd, {0x82333EB4, 0x829223AC}},
    {0x82902D30, 0x829CD1D0, kSub, {0x829223C8, 0x82333FA0}},
    {0x82902D50, 0x829CD1D4, kAdd, {0x82333FA0, 0x829223C8}},
    {0x82902D70, 0x829CD1D8, kSub, {0x82922408, 0x8233406C}},
    {0x82902D90, 0x829CD1DC, kAdd, {0x82922408, 0x8233406C}},
    {0x82902DB0, 0x829CD1E0, kSub, {0x829224C4, 0x823348DC}},
    {0x82902DD0, 0x829CD1E4, kAdd, {0x823348DC, 0x829224C4}},
    {0x82902DF0, 0x829CD1E8, kSub, {0x82922540, 0x82334D5C}},
    {0x82902E10, 0x829CD1EC, kAdd, {0x82334D5C, 0x82922540}},
    {0x82902E30, 0x829CD1F0, kSub, {0x829225BC, 0x82334EB4}},
    {0x82902E50, 0x829CD1F4, kAdd, {0x82334EB4, 0x829225BC}},
    {0x82902E70, 0x829CD1F8, kSub, {0x82922638, 0x82336124}},
    {0x82902E90, 0x829CD1FC, kAdd, {0x82922638, 0x82336124}},
    {0x82902EB0, 0x829CD200, kSub, {0x829226B4, 0x823367EC}},
    {0x82902ED0, 0x829CD204, kAdd, {0x823367EC, 0x829226B4}},
    {0x82902EF0, 0x829CD208, kSub, {0x82922760, 0x82337144}},
    {0x82902F10, 0x829CD20C, kAdd, {0x82337144, 0x82922760}},
    {0x82902F30, 0x829CD210, kSub, {0x829227EC, 0x823372DC}},
    {0x82902F50, 0x829CD214, kAdd, {0x823372DC, 0x829227EC}},
    {0x82902F70, 0x829CD218, kSub, {0x82922898, 0x82337A6C}},
    {0x82902F90, 0x829CD21C, kAdd, {0x82337A6C, 0x82922898}},
    {0x82903008, 0x829CD220, kSub, {0x82922958, 0x82337CC0}},
    {0x82903028, 0x829CD224, kAdd, {0x82337CC0, 0x82922958}},
    {0x82903048, 0x829CD228, kSub, {0x82922A14, 0x823384DC}},
    {0x82903068, 0x829CD22C, kAdd, {0x823384DC, 0x82922A14}},
    {0x82903088, 0x829CD230, kSub, {0x82922AC0, 0x82338A8C}},
    {0x829030A8, 0x829CD234, kAdd, {0x82338A8C, 0x82922AC0}},
    {0x829030C8, 0x829CD238, kSub, {0x82922B6C, 0x823399FC}},
    {0x829030E8, 0x829CD23C, kAdd, {0x823399FC, 0x82922B6C}},
    {0x82903108, 0x829CD240, kSub, {0x82922BE8, 0x8233A004}},
    {0x82903128, 0x829CD244, kAdd, {0x82922BE8, 0x8233A004}},
    {0x82903148, 0x829CD248, kSub, {0x82922CB4, 0x8233B484}},
    {0x82903168, 0x829CD24C, kAdd, {0x8233B484, 0x82922CB4}},
    {0x82903188, 0x829CD250, kSub, {0x82922D30, 0x8233C3D4}},
    {0x829031A8, 0x829CD254, kAdd, {0x8233C3D4, 0x82922D30}},
    {0x829031C8, 0x829CD258, kSub, {0x82922D70, 0x8233C498}},
    {0x829031E8, 0x829CD25C, kAdd, {0x8233C498, 0x82922D70}},
    {0x82903208, 0x829CD260, kSub, {0x82922DE0, 0x8233C79C}},
    {0x82903228, 0x829CD264, kAdd, {0x82922DE0, 0x8233C79C}},
    {0x82903248, 0x829CD268, kSub, {0x82922E64, 0x8233CB24}},
    {0x82903268, 0x829CD26C, kAdd, {0x8233CB24, 0x82922E64}},
    {0x82903288, 0x829CD270, kSub, {0x82922EA4, 0x8233CBEC}},
    {0x829032A8, 0x829CD274, kAdd, {0x82922EA4, 0x8233CBEC}},
    {0x829032C8, 0x829CD278, kSub, {0x82922F14, 0x8233CEF4}},
    {0x829032E8, 0x829CD27C, kAdd, {0x8233CEF4, 0x82922F14}},
    {0x82903308, 0x829CD280, kSub, {0x82922F9C, 0x8233D27C}},
    {0x82903328, 0x829CD284, kAdd, {0x8233D27C, 0x82922F9C}},
    {0x82903348, 0x829CD288, kSub, {0x82922FDC, 0x8233D344}},
    {0x82903368, 0x829CD28C, kAdd, {0x8233D344, 0x82922FDC}},
    {0x82903388, 0x829CD290, kSub, {0x8292301C, 0x8233D404}},
    {0x829033A8, 0x829CD294, kAdd, {0x8233D404, 0x8292301C}},
    {0x829033C8, 0x829CD298, kSub, {0x829230C8, 0x8233DB6C}},
    {0x829033E8, 0x829CD29C, kAdd, {0x8233DB6C, 0x829230C8}},
    {0x82903408, 0x829CD2A0, kSub, {0x82923144, 0x8233DFAC}},
    {0x82903428, 0x829CD2A4, kAdd, {0x8233DFAC, 0x82923144}},
    {0x82903448, 0x829CD2A8, kSub, {0x829231CC, 0x8233E334}},
    {0x82903468, 0x829CD2AC, kAdd, {0x8233E334, 0x829231CC}},
    {0x82903488, 0x829CD2B0, kSub, {0x8292320C, 0x8233E40C}},
    {0x829034A8, 0x829CD2B4, kAdd, {0x8233E40C, 0x8292320C}},
    {0x829034F0, 0x829CD2C8, kSub, {0x829232CC, 0x8233EF4C}},
    {0x82903510, 0x829CD2CC, kAdd, {0x829232CC, 0x8233EF4C}},
    {0x829035E0, 0x829CD2D0, kSub, {0x82923390, 0x8233F0C0}},
    {0x82903600, 0x829CD2D4, kAdd, {0x8233F0C0, 0x82923390}},
    {0x82903620, 0x829CD2D8, kSub, {0x82923400, 0x8233F4AC}},
    {0x82903640, 0x829CD2DC, kAdd, {0x8233F4AC, 0x82923400}},
    {0x82903660, 0x829CD2E0, kSub, {0x82923440, 0x8233F590}},
    {0x82903680, 0x829CD2E4, kAdd, {0x8233F590, 0x82923440}},
    {0x829036A0, 0x829CD2E8, kSub, {0x829234B0, 0x8233F8B0}},
    {0x829036C0, 0x829CD2EC, kAdd, {0x829234B0, 0x8233F8B0}},
    {0x829036E0, 0x829CD2F0, kSub, {0x829234F0, 0x8233F988}},
    {0x82903700, 0x829CD2F4, kAdd, {0x829234F0, 0x8233F988}},
    {0x82903720, 0x829CD2F8, kSub, {0x82923574, 0x8233FDB4}},
    {0x82903740, 0x829CD2FC, kAdd, {0x8233FDB4, 0x82923574}},
    {0x82903760, 0x829CD300, kSub, {0x829235B4, 0x8233FE80}},
    {0x82903780, 0x829CD304, kAdd, {0x8233FE80, 0x829235B4}},
    {0x829037A0, 0x829CD308, kSub, {0x82923624, 0x823401A4}},
    {0x829037C0, 0x829CD30C, kAdd, {0x823401A4, 0x82923624}},
    {0x829037E0, 0x829CD310, kSub, {0x82923664, 0x8234026C}},
    {0x82903800, 0x829CD314, kAdd, {0x8234026C, 0x82923664}},
    {0x82903878, 0x829CD318, kSub, {0x82923748, 0x82340E8C}},
    {0x82903898, 0x829CD31C, kAdd, {0x82340E8C, 0x82923748}},
    {0x829038B8, 0x829CD320, kSub, {0x82923788, 0x82340F5C}},
    {0x829038D8, 0x829CD324, kAdd, {0x82923788, 0x82340F5C}},
    {0x82903950, 0x829CD328, kSub, {0x8292384C, 0x8234110C}},
    {0x82903970, 0x829CD32C, kAdd, {0x8234110C, 0x8292384C}},
    {0x82903990, 0x829CD330, kSub, {0x8292388C, 0x823411D0}},
    {0x829039B0, 0x829CD334, kAdd, {0x8292388C, 0x823411D0}},
}};

// --- What the tables state ---------------------------------------------------------------

static_assert(kServiceRows.size() == 6 && kBeforeQuadTables.size() == 14 &&
              kFirstRun.size() == 74 && kFirstRunContinued.size() == 85 &&
              kSecondRun.size() == 128);

namespace check {

// Rows in ascending guest order of their initialisers, each with the operands its form reads.
constexpr bool WellFormed(std::span<const DerivedFloat> rows) {
  for (size_t i = 0; i < rows.size(); ++i) {
    if (i > 0 && rows[i].initialiser <= rows[i - 1].initialiser) return false;
    for (uint32_t k = 0; k < 3; ++k) {
      bool used = k < OperandCount(rows[i].form);
      if (used != (rows[i].operands[k] >= 0x82000000u)) return false;
    }
  }
  return true;
}

constexpr bool TargetsWithin(std::span<const DerivedFloat> rows, GuestAddr first, GuestAddr last) {
  for (const DerivedFloat& r : rows) {
    if (r.target < first || r.target > last || r.target % 4 != 0) return false;
  }
  return true;
}

constexpr bool TargetsOutside(std::span<const DerivedFloat> rows, GuestAddr first, GuestAddr last) {
  for (const DerivedFloat& r : rows) {
    if (r.target >= first && r.target <= last) return false;
  }
  return true;
}

inline constexpr size_t kRowCount = kServiceRows.size() + kBeforeQuadTables.size() +
                                    kFirstRun.size() + kFirstRunContinued.size() +
                                    kSecondRun.size();
constexpr std::array<DerivedFloat, kRowCount> AllRows() {
  std::array<DerivedFloat, kRowCount> all{};
  size_t n = 0;
  for (std::span<const DerivedFloat> t :
       {std::span<const DerivedFloat>(kServiceRows),
        std::span<const DerivedFloat>(kBeforeQuadTables), std::span<const DerivedFloat>(kFirstRun),
        std::span<const DerivedFloat>(kFirstRunContinued),
        std::span<const DerivedFloat>(kSecondRun)}) {
    for (const DerivedFloat& r : t) all[n++] = r;
  }
  return all;
}
inline constexpr auto kAll = AllRows();

// The rows ordered by target and by initialiser, so that the checks below stay within what every
// compiler evaluates at compile time (a comparison of every row with every other does not).
constexpr std::array<DerivedFloat, kRowCount> Sorted(auto key) {
  std::array<DerivedFloat, kRowCount> rows = kAll;
  std::sort(rows.begin(), rows.end(),
            [&](const DerivedFloat& a, const DerivedFloat& b) { return key(a) < key(b); });
  return rows;
}
inline constexpr auto kByTarget = Sorted([](const DerivedFloat& r) { return r.target; });
inline constexpr auto kByInitialiser = Sorted([](const DerivedFloat& r) { return r.initialiser; });

// The row that writes `target`, or the row count.
constexpr size_t WriterOf(GuestAddr target) {
  auto it = std::lower_bound(kByTarget.begin(), kByTarget.end(), target,
                             [](const DerivedFloat& r, GuestAddr t) { return r.target < t; });
  return it != kByTarget.end() && it->target == target ? size_t(it - kByTarget.begin())
                                                       : kByTarget.size();
}

constexpr bool TargetsDistinct() {
  for (size_t i = 1; i < kRowCount; ++i) {
    if (kByTarget[i].target == kByTarget[i - 1].target ||
        kByInitialiser[i].initialiser == kByInitialiser[i - 1].initialiser) {
      return false;
    }
  }
  return true;
}

// The targets that other initialisers of the family read; every one is written here, and below
// every reader here. 0x829B2170, 0x829B2178 and 0x829B2180 step by one product, as 0x829CCEFC,
// 0x829CCF04 and 0x829CCF0C do.
inline constexpr std::array<GuestAddr, 8> kChainTargets = {
    0x829B2134, 0x829B2138, 0x829B2170, 0x829B2178, 0x829CCEC0, 0x829CCEC4, 0x829CCEFC, 0x829CCF04};
constexpr bool ChainsInOrder() {
  size_t chains_written = 0;
  for (GuestAddr chain : kChainTargets) chains_written += WriterOf(chain) != kRowCount;
  for (const DerivedFloat& reader : kAll) {
    for (uint32_t k = 0; k < OperandCount(reader.form); ++k) {
      size_t w = WriterOf(reader.operands[k]);
      if (w == kRowCount) continue;
      const DerivedFloat& writer = kByTarget[w];
      bool listed = false;
      for (GuestAddr chain : kChainTargets) listed |= chain == writer.target;
      if (!listed || writer.initialiser >= reader.initialiser) return false;
    }
  }
  return chains_written == kChainTargets.size();
}

// The second run: T = D - R and T + 4 = R + D over the same D (writable data) and R (read-only
// constants), every row with its partner; a sum's operands may come in either order.
constexpr bool IsData(GuestAddr a) {
  return a >= 0x82921818 && a <= 0x8292388C;
}
constexpr bool IsConstant(GuestAddr a) {
  return a >= 0x8232815C && a <= 0x823411D0;
}
// The row of the second run with that target, or the row count. (An index, not a pointer:
// pointer comparisons are not constant expressions under the sanitizers.)
constexpr size_t SecondRunAt(GuestAddr target) {
  size_t i = 0;
  while (i < kSecondRun.size() && kSecondRun[i].target != target) ++i;
  return i;
}
constexpr bool SecondRunPairs() {
  for (const DerivedFloat& r : kSecondRun) {
    bool sub = r.form == kSub;
    if (!sub && r.form != kAdd) return false;
    bool data_first = IsData(r.operands[0]);
    GuestAddr d = data_first ? r.operands[0] : r.operands[1],
              c = data_first ? r.operands[1] : r.operands[0];
    if (!IsData(d) || !IsConstant(c) || (sub && !data_first)) return false;
    size_t at = SecondRunAt(sub ? r.target + 4 : r.target - 4);
    if (at == kSecondRun.size()) return false;
    const DerivedFloat& partner = kSecondRun[at];
    const auto& p = partner.operands;
    if (partner.form != (sub ? kAdd : kSub) ||
        !((p[0] == d && p[1] == c) || (p[0] == c && p[1] == d)))
      return false;
  }
  return true;
}

}  // namespace check

static_assert(check::WellFormed(kServiceRows) && check::WellFormed(kBeforeQuadTables) &&
              check::WellFormed(kFirstRun) && check::WellFormed(kFirstRunContinued) &&
              check::WellFormed(kSecondRun));
static_assert(check::TargetsWithin(kServiceRows, 0x829AAEE0, 0x829AB3F4) &&
              check::TargetsWithin(kBeforeQuadTables, 0x829AAEE0, 0x829AB3F4) &&
              check::TargetsOutside(kBeforeQuadTables, 0x829AAEE8, 0x829AB3AC));
static_assert(check::TargetsWithin(kFirstRun, 0x829B2124, 0x829CCCD4));
static_assert(check::TargetsWithin(kFirstRunContinued, 0x829CCDF8, 0x829CD118));
// The words 0x829CD1BC to 0x829CD1C4 belong to a stage routine, the Vec4 at 0x829CD2B8 to its own
// initialiser.
static_assert(check::TargetsWithin(kSecondRun, 0x829CD11C, 0x829CD334) &&
              check::TargetsOutside(kSecondRun, 0x829CD1BC, 0x829CD1C4) &&
              check::TargetsOutside(kSecondRun, 0x829CD2B8, 0x829CD2C4));
static_assert(check::TargetsDistinct());
static_assert(check::ChainsInOrder());
static_assert(check::SecondRunPairs());

inline constexpr auto kEntries =
    rex::JoinFunctionLists(rex::RowEntries<DerivedFloatRow, kServiceRows>(),
                           rex::RowEntries<DerivedFloatRow, kBeforeQuadTables>(),
                           rex::RowEntries<DerivedFloatRow, kFirstRun>(),
                           rex::RowEntries<DerivedFloatRow, kFirstRunContinued>(),
                           rex::RowEntries<DerivedFloatRow, kSecondRun>());

}  // namespace qf::init::derived_floats
