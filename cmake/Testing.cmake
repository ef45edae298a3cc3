# dragrace_unit_test(NAME SOURCES a.cpp b.cpp LIBS eng_core ... [LABELS unit])
# One GoogleTest executable per module; its cases show up in CTest one by one.
include(GoogleTest)
function(dragrace_unit_test name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  set(props LABELS "${T_LABELS}")
  # The GL driver under Xvfb keeps allocations until exit through frames the
  # leak checker cannot unwind; window tests check memory errors, not leaks.
  if(DRAGRACE_SANITIZE AND "window" IN_LIST T_LABELS)
    list(APPEND props ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} eng_testing GTest::gtest_main)
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ${props}
                       WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
endfunction()
