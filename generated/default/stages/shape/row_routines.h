// A stage class's routines declared and registered by its rows, once: a row form (StageConstruct,
// EventTaskRun, PhaseSpawner, ...) reads its row through RowOf, so a class with one row of a shape
// keeps it as a plain constexpr member (`static constexpr StageTypeRow kRow{...};`, index 0) and a
// family of several rows as a table (`kSpawners`, index I). One macro per row shape declares the
// routines the row gives (QF_STAGE_TYPE_ROUTINES(kRow) beside StageTypeRow, ...) and leaves in the
// class a RowRoutines member `<rows>Routines` that holds their entries; a table of one form names
// its rows in order (QF_ROW_TABLE_ROUTINES(PhaseSpawner, kSpawners, SpawnEventTask1, ...)). The
// type's entry list names its classes only: StageClassEntries<StageType58, StageType58Task1>()
// gathers every class's RowRoutines members and its built Step (the routine its task row runs).
// A routine whose row names no address (0) gets no entry.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>

#include "core/shared/row_of.h"
#include "rex/ppc/function_table.h"
#include "rex/ppc/guest.h"
#include "rex/ppc/routine.h"

namespace qf {

// Every row's entries of Forms<Rows, I>, in row order, for each form whose row names an address.
template <const auto& Rows, template <const auto&, size_t> class... Forms>
struct RowRoutines {
  template <size_t I>
  static constexpr size_t CountAt() {
    return (size_t{0} + ... + size_t(Forms<Rows, I>::kAddress != 0));
  }
  template <size_t I, size_t N>
  static constexpr void PutAt(std::array<rex::GuestFunctionRecord, N>& out, size_t& k) {
    (
        [&] {
          if constexpr (Forms<Rows, I>::kAddress != 0) {
            out[k++] = rex::GuestFunctionRecord{Forms<Rows, I>::kAddress,
                                                &rex::GuestEntry<&Forms<Rows, I>::Run>};
          }
        }(),
        ...);
  }
  static constexpr auto Entries() {
    return []<size_t... I>(std::index_sequence<I...>) {
      std::array<rex::GuestFunctionRecord, (size_t{0} + ... + CountAt<I>())> out{};
      size_t k = 0;
      (PutAt<I>(out, k), ...);
      return out;
    }
    (std::make_index_sequence<RowCount<Rows>()>());
  }
};

namespace detail {

// The entries of a class's RowRoutines member `slot`, none when the class has no such member.
#define QF_CLASS_ROW_SLOT(slot)                                     \
  [] {                                                              \
    if constexpr (requires { Class::slot; }) {                      \
      return std::remove_cvref_t<decltype(Class::slot)>::Entries(); \
    } else {                                                        \
      return std::array<rex::GuestFunctionRecord, 0>{};             \
    }                                                               \
  }()

// The built Step a task's row runs (declared with QF_STATIC_ROUTINE), when the class has one.
template <class Class>
constexpr auto StepEntry() {
  if constexpr (requires {
                  Class::StepAddress;
                  requires std::is_function_v<std::remove_pointer_t<decltype(&Class::Step)>>;
                }) {
    return std::array<rex::GuestFunctionRecord, 1>{QF_ROUTINE_ENTRY(Class::Step)};
  } else {
    return std::array<rex::GuestFunctionRecord, 0>{};
  }
}

// One class's entries: the RowRoutines members the row macros leave (the slots below), then Step.
template <class Class>
constexpr auto ClassRowEntries() {
  return rex::JoinFunctionLists(
      // The slots: kRowRoutines kRowsRoutines kSpawnersRoutines kClosingSpawnersRoutines
      // kWornDownSpawnerRoutines kHandOverSpawnerRoutines kWavesRoutines kWaveEndRoutines
      // kEventRoutines kDestructorRoutines kInterpreterRoutines kGetterRoutines
      // kTypeIdGetterRoutines kControllerRowRoutines kControllerRowsRoutines
      // kControllerMakerRoutines
      QF_CLASS_ROW_SLOT(kRowRoutines), QF_CLASS_ROW_SLOT(kRowsRoutines),
      QF_CLASS_ROW_SLOT(kSpawnersRoutines), QF_CLASS_ROW_SLOT(kClosingSpawnersRoutines),
      QF_CLASS_ROW_SLOT(kWornDownSpawnerRoutines), QF_CLASS_ROW_SLOT(kHandOverSpawnerRoutines),
      QF_CLASS_ROW_SLOT(kWavesRoutines), QF_CLASS_ROW_SLOT(kWaveEndRoutines),
      QF_CLASS_ROW_SLOT(kEventRoutines), QF_CLASS_ROW_SLOT(kDestructorRoutines),
      QF_CLASS_ROW_SLOT(kInterpreterRoutines), QF_CLASS_ROW_SLOT(kGetterRoutines),
      QF_CLASS_ROW_SLOT(kTypeIdGetterRoutines), QF_CLASS_ROW_SLOT(kControllerRowRoutines),
      QF_CLASS_ROW_SLOT(kControllerRowsRoutines), QF_CLASS_ROW_SLOT(kControllerMakerRoutines),
      StepEntry<Class>());
}
#undef QF_CLASS_ROW_SLOT

}  // namespace detail

// The entries of the classes' rows and steps, class by class.
template <class... Classes>
constexpr auto StageClassEntries() {
  return rex::JoinFunctionLists(detail::ClassRowEntries<Classes>()...);
}

}  // namespace qf

// QF_ROW_ROUTINES(row, (Name, Form), ...): the routines of a plain row, Name running Form<row, 0>
// (Class::Name, Class::NameAddress), and the member `row##Routines` that registers them.
#define QF_ROW_ROUTINES(row, ...)   \
  QF_ROWS_PAIRS_1(row, __VA_ARGS__) \
  static constexpr ::qf::RowRoutines<row, QF_ROWS_FORMS_1(__VA_ARGS__)> row##Routines {}
// QF_ROW_TABLE_ROUTINES(Form, rows, Name0, Name1, ...): row I of the table `rows` as Name<I>, one
// name per row, and the member `rows##Routines` that registers them.
#define QF_ROW_TABLE_ROUTINES(form, rows, ...)                                            \
  QF_ROWS_NAMES_0(form, rows, __VA_ARGS__)                                                \
  static_assert(std::size(rows) ==                                                        \
                std::initializer_list<const char*>{QF_ROWS_STRINGS(__VA_ARGS__)}.size()); \
  static constexpr ::qf::RowRoutines<rows, form> rows##Routines {}
// QF_STAGE_DATA_GETTERS(rows, Name0, ...): the stage's data getters (a table of its type, outside
// the class, as the image's records are read by it), one name a row, registered as kGetterRoutines.
#define QF_STAGE_DATA_GETTERS(rows, ...)                                                  \
  QF_ROWS_NAMES_0(StageDataGetter, rows, __VA_ARGS__)                                     \
  static_assert(std::size(rows) ==                                                        \
                std::initializer_list<const char*>{QF_ROWS_STRINGS(__VA_ARGS__)}.size()); \
  static constexpr ::qf::RowRoutines<rows, StageDataGetter> kGetterRoutines {}
// QF_STAGE_TYPE_ID_GETTER(row, Name): a plain getter row answering the stage type (outside the
// class, as another class's code may hold the routine), registered as kTypeIdGetterRoutines.
#define QF_STAGE_TYPE_ID_GETTER(row, name)              \
  QF_STATIC_ROW_ROUTINE(name, StageDataGetter, row, 0); \
  static constexpr ::qf::RowRoutines<row, StageDataGetter> kTypeIdGetterRoutines {}

// The preprocessor walks behind the macros above.
#define QF_ROWS_UNPACK(name, form) name, form
#define QF_ROWS_DECLARE(...) QF_ROWS_DECLARE_(__VA_ARGS__)
#define QF_ROWS_DECLARE_(row, name, form) QF_STATIC_ROW_ROUTINE(name, form, row, 0)
#define QF_ROWS_FORM_OF(name, form) form
#define QF_ROWS_DECLARE_PAIR(row, pair) QF_ROWS_DECLARE(row, QF_ROWS_UNPACK pair)
#define QF_ROWS_PAIRS_1(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_2(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_2(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_3(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_3(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_4(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_4(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_5(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_5(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_6(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_6(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_7(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_7(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_8(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_8(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_9(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_9(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);      \
  __VA_OPT__(QF_ROWS_PAIRS_10(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_10(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);       \
  __VA_OPT__(QF_ROWS_PAIRS_11(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_11(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);       \
  __VA_OPT__(QF_ROWS_PAIRS_12(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_12(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);       \
  __VA_OPT__(QF_ROWS_PAIRS_13(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_13(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);       \
  __VA_OPT__(QF_ROWS_PAIRS_14(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_14(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);       \
  __VA_OPT__(QF_ROWS_PAIRS_15(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_15(row, pair, ...) \
  QF_ROWS_DECLARE_PAIR(row, pair);       \
  __VA_OPT__(QF_ROWS_PAIRS_16(row, __VA_ARGS__))
#define QF_ROWS_PAIRS_16(row, pair, ...) QF_ROWS_DECLARE_PAIR(row, pair);
#define QF_ROWS_FORMS_1(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_2(__VA_ARGS__))
#define QF_ROWS_FORMS_2(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_3(__VA_ARGS__))
#define QF_ROWS_FORMS_3(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_4(__VA_ARGS__))
#define QF_ROWS_FORMS_4(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_5(__VA_ARGS__))
#define QF_ROWS_FORMS_5(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_6(__VA_ARGS__))
#define QF_ROWS_FORMS_6(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_7(__VA_ARGS__))
#define QF_ROWS_FORMS_7(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_8(__VA_ARGS__))
#define QF_ROWS_FORMS_8(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_9(__VA_ARGS__))
#define QF_ROWS_FORMS_9(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_10(__VA_ARGS__))
#define QF_ROWS_FORMS_10(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_11(__VA_ARGS__))
#define QF_ROWS_FORMS_11(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_12(__VA_ARGS__))
#define QF_ROWS_FORMS_12(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_13(__VA_ARGS__))
#define QF_ROWS_FORMS_13(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_14(__VA_ARGS__))
#define QF_ROWS_FORMS_14(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_15(__VA_ARGS__))
#define QF_ROWS_FORMS_15(pair, ...) QF_ROWS_FORM_OF pair __VA_OPT__(, QF_ROWS_FORMS_16(__VA_ARGS__))
#define QF_ROWS_FORMS_16(pair, ...) QF_ROWS_FORM_OF pair
#define QF_ROWS_NAMES_0(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 0);  \
  __VA_OPT__(QF_ROWS_NAMES_1(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_1(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 1);  \
  __VA_OPT__(QF_ROWS_NAMES_2(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_2(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 2);  \
  __VA_OPT__(QF_ROWS_NAMES_3(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_3(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 3);  \
  __VA_OPT__(QF_ROWS_NAMES_4(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_4(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 4);  \
  __VA_OPT__(QF_ROWS_NAMES_5(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_5(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 5);  \
  __VA_OPT__(QF_ROWS_NAMES_6(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_6(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 6);  \
  __VA_OPT__(QF_ROWS_NAMES_7(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_7(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 7);  \
  __VA_OPT__(QF_ROWS_NAMES_8(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_8(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 8);  \
  __VA_OPT__(QF_ROWS_NAMES_9(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_9(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 9);  \
  __VA_OPT__(QF_ROWS_NAMES_10(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_10(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 10);  \
  __VA_OPT__(QF_ROWS_NAMES_11(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_11(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 11);  \
  __VA_OPT__(QF_ROWS_NAMES_12(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_12(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 12);  \
  __VA_OPT__(QF_ROWS_NAMES_13(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_13(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 13);  \
  __VA_OPT__(QF_ROWS_NAMES_14(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_14(form, rows, name, ...) \
  QF_STATIC_ROW_ROUTINE(name, form, rows, 14);  \
  __VA_OPT__(QF_ROWS_NAMES_15(form, rows, __VA_ARGS__))
#define QF_ROWS_NAMES_15(form, rows, name, ...) QF_STATIC_ROW_ROUTINE(name, form, rows, 15);
#define QF_ROWS_STRINGS_1(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_2(__VA_ARGS__))
#define QF_ROWS_STRINGS_2(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_3(__VA_ARGS__))
#define QF_ROWS_STRINGS_3(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_4(__VA_ARGS__))
#define QF_ROWS_STRINGS_4(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_5(__VA_ARGS__))
#define QF_ROWS_STRINGS_5(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_6(__VA_ARGS__))
#define QF_ROWS_STRINGS_6(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_7(__VA_ARGS__))
#define QF_ROWS_STRINGS_7(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_8(__VA_ARGS__))
#define QF_ROWS_STRINGS_8(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_9(__VA_ARGS__))
#define QF_ROWS_STRINGS_9(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_10(__VA_ARGS__))
#define QF_ROWS_STRINGS_10(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_11(__VA_ARGS__))
#define QF_ROWS_STRINGS_11(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_12(__VA_ARGS__))
#define QF_ROWS_STRINGS_12(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_13(__VA_ARGS__))
#define QF_ROWS_STRINGS_13(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_14(__VA_ARGS__))
#define QF_ROWS_STRINGS_14(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_15(__VA_ARGS__))
#define QF_ROWS_STRINGS_15(name, ...) #name __VA_OPT__(, QF_ROWS_STRINGS_16(__VA_ARGS__))
#define QF_ROWS_STRINGS_16(name, ...) #name
#define QF_ROWS_STRINGS(...) QF_ROWS_STRINGS_1(__VA_ARGS__)
