# The routines the program never reaches. The program's own code (the runtime, the platform
# stand-ins, the game, the host and the function table) is compiled one section per routine and per
# datum; the program itself links as before and keeps every section. A second link of the same
# objects and libraries, in the same order and without debug information, drops with --gc-sections
# every section that nothing reachable from the program's entry, its static initialisers and its
# function table names, and writes what it dropped (--print-gc-sections) and every file and archive
# member it linked (--trace) to unreached/link_report.txt in the build folder, which the tree check
# tests/unreached_routines_test.py reads. Built with the tests, by GCC without the sanitizers and
# linked with lld (whose report the check reads): the check's list is what that build leaves out.
set(QF_UNREACHED_CHECK OFF)
if(QF_BUILD_TESTS AND QF_FAST_LINK AND QF_HAVE_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND NOT QF_SANITIZE AND NOT QF_SANITIZE_THREAD AND NOT QF_FUZZ)
  set(QF_UNREACHED_CHECK ON)
endif()

if(QF_UNREACHED_CHECK)
  set(QF_PROGRAM_LIBS rex_runtime qf_platform qf_game qf_host qf_function_table)
  if(TARGET rex_ui)
    list(APPEND QF_PROGRAM_LIBS rex_ui)
  endif()
  foreach(target ${QF_PROGRAM_LIBS} quillfang)
    target_compile_options(${target} PRIVATE -ffunction-sections -fdata-sections)
  endforeach()

  set(QF_UNREACHED_DIR ${PROJECT_BINARY_DIR}/unreached)
  set(QF_UNREACHED_REPORT ${QF_UNREACHED_DIR}/link_report.txt)
  file(MAKE_DIRECTORY ${QF_UNREACHED_DIR})
  add_executable(qf_unreached_link $<TARGET_OBJECTS:quillfang>)
  get_target_property(QF_PROGRAM_LINK_LIBRARIES quillfang LINK_LIBRARIES)
  target_link_libraries(qf_unreached_link PRIVATE ${QF_PROGRAM_LINK_LIBRARIES})
  target_link_options(qf_unreached_link PRIVATE -Wl,--gc-sections -Wl,--print-gc-sections -Wl,--trace
                      -Wl,--strip-all)
  set_target_properties(qf_unreached_link PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${QF_UNREACHED_DIR}
    RULE_LAUNCH_LINK "sh ${PROJECT_SOURCE_DIR}/cmake/qf_link_report.sh ${QF_UNREACHED_REPORT}")
endif()
