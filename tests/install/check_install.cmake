# Installs the build into ROOT and checks the list of files, the menu entries and
# the man pages. Run by CTest after the build.
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE ${ROOT})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${ROOT}/usr
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed:\n${output}")
endif()

set(expected
    usr/bin/assetreport
    usr/bin/lpbulk
    usr/bin/lpforge
    usr/bin/lpcharts
    usr/bin/lpsheet
    usr/bin/lptool
    usr/bin/vornet
    usr/lib/quorvel-lp/libvornet32.so
    usr/lib/quorvel-lp/pagehelper
    usr/share/applications/assetreport.desktop
    usr/bin/screengrab
    usr/bin/setupkeeper
    usr/share/applications/lpbulk.desktop
    usr/share/applications/lpforge.desktop
    usr/share/applications/lpcharts.desktop
    usr/share/applications/lpsheet.desktop
    usr/share/applications/screengrab.desktop
    usr/share/applications/setupkeeper.desktop
    usr/share/doc/quorvel-lp/changelog.gz
    usr/share/doc/quorvel-lp/copyright
    usr/share/icons/hicolor/scalable/apps/assetreport.svg
    usr/share/icons/hicolor/scalable/apps/lpbulk.svg
    usr/share/icons/hicolor/scalable/apps/lpforge.svg
    usr/share/icons/hicolor/scalable/apps/lpcharts.svg
    usr/share/icons/hicolor/scalable/apps/lpsheet.svg
    usr/share/lpforge/ajuda.html
    usr/share/man/man1/assetreport.1.gz
    usr/share/icons/hicolor/scalable/apps/screengrab.svg
    usr/share/icons/hicolor/scalable/apps/setupkeeper.svg
    usr/share/man/man1/lpbulk.1.gz
    usr/share/man/man1/lpforge.1.gz
    usr/share/man/man1/lpcharts.1.gz
    usr/share/man/man1/lpsheet.1.gz
    usr/share/man/man1/lptool.1.gz
    usr/share/man/man1/screengrab.1.gz
    usr/share/man/man1/setupkeeper.1.gz
    usr/share/man/man1/vornet.1.gz)
list(SORT expected)
file(GLOB_RECURSE installed RELATIVE ${ROOT} ${ROOT}/*)
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " installed "${installed}")
  message(FATAL_ERROR "installed files:\n  ${installed}")
endif()

function(check_command)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0 OR output MATCHES "error")
    message(FATAL_ERROR "${ARGN}:\n${output}")
  endif()
endfunction()

find_program(validate desktop-file-validate)
foreach(entry
    lpbulk
    lpcharts
    lpforge
    lpsheet
    assetreport
    screengrab
    setupkeeper
  )
  if(validate)
    check_command(${validate} ${ROOT}/usr/share/applications/${entry}.desktop)
  endif()
  file(STRINGS ${ROOT}/usr/share/applications/${entry}.desktop lines)
  foreach(key "Exec=${entry}" "Icon=${entry}")
    if(NOT key IN_LIST lines)
      message(FATAL_ERROR "${entry}.desktop lacks ${key}")
    endif()
  endforeach()
  check_command(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ${ROOT}/usr/bin/${entry} --version)
endforeach()

# The installed vornet finds its library in the suite's private folder.
check_command(${ROOT}/usr/bin/vornet --version)

# Each man page: gzip that Debian accepts (no name, no time stamp), the program's
# name and summary, and the options of its --help.
foreach(program
    lpbulk
    lpcharts
    lpforge
    lpsheet
    lptool
    vornet
    assetreport
    screengrab
    setupkeeper
  )
  set(page ${ROOT}/usr/share/man/man1/${program}.1.gz)
  file(READ ${page} header LIMIT 8 HEX)
  if(NOT header STREQUAL "1f8b080000000000")
    message(FATAL_ERROR "${program}.1.gz is not gzip -n: ${header}")
  endif()
  execute_process(COMMAND gzip -dc ${page} OUTPUT_VARIABLE text RESULT_VARIABLE status)
  string(TOUPPER ${program} title)
  if(NOT status EQUAL 0 OR NOT text MATCHES "\\.TH ${title} \"1\"" OR NOT text MATCHES "\\.SH NAME\n${program} \\\\- [a-zé]"
     OR NOT text MATCHES "\\\\-\\\\-help")
    message(FATAL_ERROR "${program}.1.gz:\n${text}")
  endif()
endforeach()
