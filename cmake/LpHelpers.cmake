# lp_add_gtest(NAME SOURCES... LIBS ...): one GoogleTest executable whose cases CTest lists one by one.
function(lp_add_gtest name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE lp_gui_test_main ${ARG_LIBS})
  else()
    target_link_libraries(${name} PRIVATE lp_test_main ${ARG_LIBS})
  endif()
  target_compile_definitions(${name} PRIVATE LP_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  set(test_environment "")
  if(LP_SANITIZE)
    list(APPEND test_environment "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp")
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 120 ENVIRONMENT "${test_environment}")
endfunction()

# lp_add_benchmark(NAME SOURCES... LIBS ...)
function(lp_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE benchmark::benchmark ${ARG_LIBS})
endfunction()

# lp_add_fuzzer(NAME SOURCES... LIBS ...): a libFuzzer target (clang only).
function(lp_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
endfunction()

# lp_window_library(NAME SOURCES... LIBS ...): a static library of windows whose .ui
# files AUTOUIC compiles; their generated headers, included by the windows' headers
# as "apps/<program>/ui_<file>.h", are visible to whoever links the library.
function(lp_window_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_link_libraries(${name} PUBLIC ${ARG_LIBS})
  target_include_directories(${name} PUBLIC ${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/include)
endfunction()
