# qf_link_test_game(<target>): a test program or helper of the tests takes the runtime, platform,
# game and host from the shared library qf_test_game. It comes first on the link line, so that the
# static libraries the program also names (for their include folders) give it nothing: every
# symbol of theirs is already defined there, and the program holds no second copy of any object.
function(qf_link_test_game target)
  target_link_libraries(${target} PRIVATE qf_test_game)
endfunction()

# qf_add_test(<name> SOURCES <files...> LIBS <targets...> [FILTER <gtest filter>])
# One GoogleTest program per area; every test case is registered with CTest (those FILTER selects,
# when given). A program named in QF_THREADED_TEST_PROGRAMS labels its cases "threaded" and is
# built by qf_threaded_tests.
function(qf_add_test name)
  cmake_parse_arguments(ARG "" "FILTER" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  qf_link_test_game(${name})
  target_link_libraries(${name} PRIVATE qf_test_support ${ARG_LIBS} GTest::gtest GTest::gtest_main)
  # The game's programs run the game's class pass in their fixtures.
  if("qf_core_test_support" IN_LIST ARG_LIBS)
    target_link_libraries(${name} PRIVATE qf_game_classes_hook)
  endif()
  set(labels)
  if(name IN_LIST QF_THREADED_TEST_PROGRAMS)
    set(labels LABELS threaded)
    add_dependencies(qf_threaded_tests ${name})
  endif()
  set(filter)
  if(ARG_FILTER)
    set(filter TEST_FILTER ${ARG_FILTER})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 ${filter} PROPERTIES TIMEOUT 300 ${labels})
  # Every test program, with the cases it runs, for the check that none leaves files behind
  # (tests/CMakeLists.txt).
  set_property(GLOBAL APPEND PROPERTY QF_TEST_PROGRAM_RUNS "$<TARGET_FILE:${name}>")
  if(ARG_FILTER)
    set_property(GLOBAL APPEND PROPERTY QF_TEST_PROGRAM_RUNS "--gtest_filter=${ARG_FILTER}")
  endif()
endfunction()

# qf_add_module_tests(<area> LIBS <targets...> [EXCLUDE <folders...>])
# One test program per module folder below the calling folder: <folder>/*_test.cpp become
# <area>_<folder>_tests. Folders without tests and the EXCLUDE folders (shared fixtures) are skipped.
function(qf_add_module_tests area)
  cmake_parse_arguments(ARG "" "" "LIBS;EXCLUDE" ${ARGN})
  file(GLOB module_dirs LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(module_dir ${module_dirs})
    get_filename_component(module ${module_dir} NAME)
    if(IS_DIRECTORY ${module_dir} AND NOT module IN_LIST ARG_EXCLUDE)
      file(GLOB module_tests CONFIGURE_DEPENDS ${module_dir}/*_test.cpp)
      if(module_tests)
        qf_add_test(${area}_${module}_tests SOURCES ${module_tests} LIBS ${ARG_LIBS})
      endif()
    endif()
  endforeach()
endfunction()
