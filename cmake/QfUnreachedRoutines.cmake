# The routines the program never reaches. A second link of the program's own objects and
# libraries, in the same order and without debug information, writes every file and archive member
# it linked (--trace) and the sections --gc-sections drops (--print-gc-sections) to
# unreached/link_report.txt in the build folder. The objects are the program's, compiled as the
# program is (one .text section per source), so the linker's sections are too coarse to tell one
# routine from another; the tree check tests/unreached_routines_test.py reads the call graph from
# those objects instead (tests/program_reach.py: each routine's relocations and, through objdump,
# its calls inside its own section), from the program's entry, its static initialisers and what it
# exports, and checks it against the sections the linker dropped. Built with the tests, by GCC
# without the sanitizers and linked with lld (whose report the check reads): the check's list is
# what that build leaves out.
set(QF_UNREACHED_CHECK OFF)
if(QF_BUILD_TESTS AND QF_FAST_LINK AND QF_HAVE_LLD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU"
   AND NOT QF_SANITIZE AND NOT QF_SANITIZE_THREAD AND NOT QF_FUZZ)
  set(QF_UNREACHED_CHECK ON)
endif()

if(QF_UNREACHED_CHECK)
  # llvm-objdump disassembles the program's objects several times faster than GNU objdump.
  find_program(QF_UNREACHED_OBJDUMP NAMES llvm-objdump llvm-objdump-14 llvm-objdump-15 llvm-objdump-16)
  if(NOT QF_UNREACHED_OBJDUMP)
    set(QF_UNREACHED_OBJDUMP ${CMAKE_OBJDUMP})
  endif()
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
