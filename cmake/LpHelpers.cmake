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

include(GNUInstallDirs)
find_program(LP_HELP2MAN help2man)
if(NOT LP_HELP2MAN)
  message(WARNING "help2man not found: the programs are installed without man pages")
endif()

# lp_install_program(TARGET SUMMARY "what it does" [DESKTOP]): installs the program and
# a man page made by help2man from its --help and --version; with DESKTOP also
# NAME.desktop and NAME.svg of the calling folder, as its menu entry and icon.
# NAME is the program's file name: the target's OUTPUT_NAME where it has one.
function(lp_install_program target)
  cmake_parse_arguments(ARG "DESKTOP" "SUMMARY" "" ${ARGN})
  get_target_property(name ${target} OUTPUT_NAME)
  if(NOT name)
    set(name ${target})
  endif()
  install(TARGETS ${target} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
  if(ARG_DESKTOP)
    install(FILES ${name}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${name}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
  endif()
  if(NOT LP_HELP2MAN)
    return()
  endif()
  # The program runs at build time: no display, no leak report, and a settings
  # folder of its own instead of the developer's.
  # help2man reads its arguments as Latin-1 but included files as the locale's
  # text, so the Portuguese summary goes in through a file.
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${name}.1)
  set(sections ${CMAKE_CURRENT_BINARY_DIR}/${name}.h2m)
  file(
    WRITE ${sections}
    "[NAME]\n${name} \\- ${ARG_SUMMARY}\n"
    "[FILES]\n.TP\n.I ~/.config/quorvel/\nAs configurações dos programas da suíte. "
    "Apague a pasta para voltar ao começo.\n")
  add_custom_command(
    OUTPUT ${page}.gz
    COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0
            HOME=${CMAKE_CURRENT_BINARY_DIR}/man-home XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/man-home/config
            ${LP_HELP2MAN} --locale=C.UTF-8 --no-info --section=1 --include=${sections} --output=${page}
            $<TARGET_FILE:${target}>
    COMMAND gzip -9nf ${page}
    DEPENDS ${target} ${sections}
    COMMENT "Writing the man page of ${name}"
    VERBATIM)
  add_custom_target(${name}_man_page ALL DEPENDS ${page}.gz)
  install(FILES ${page}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
