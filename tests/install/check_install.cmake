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
    usr/bin/lplogin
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
    usr/share/applications/lplogin.desktop
    usr/share/applications/lpforge.desktop
    usr/share/applications/lpcharts.desktop
    usr/share/applications/lpsheet.desktop
    usr/share/applications/screengrab.desktop
    usr/share/applications/setupkeeper.desktop
    usr/share/doc/quorvel-lp/changelog.gz
    usr/share/doc/quorvel-lp/copyright
    usr/share/icons/hicolor/scalable/apps/assetreport.svg
    usr/share/icons/hicolor/scalable/apps/lpbulk.svg
    usr/share/icons/hicolor/scalable/apps/lplogin.svg
    usr/share/icons/hicolor/scalable/apps/lpforge.svg
    usr/share/icons/hicolor/scalable/apps/lpcharts.svg
    usr/share/icons/hicolor/scalable/apps/lpsheet.svg
    usr/share/lpforge/ajuda.html
    usr/share/man/man1/assetreport.1.gz
    usr/share/icons/hicolor/scalable/apps/screengrab.svg
    usr/share/icons/hicolor/scalable/apps/setupkeeper.svg
    usr/share/man/man1/lpbulk.1.gz
    usr/share/man/man1/lplogin.1.gz
    usr/share/mime/packages/quorvel-lp.xml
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
# What each menu entry opens from the file manager: ARGUMENT in its Exec line and
# the file type in MimeType.
set(lpforge_opens "%f" "application/x-quorvel-lp")
set(lpcharts_opens "%F" "application/x-quorvel-lp")
set(assetreport_opens "%f" "application/x-quorvel-rae")
foreach(entry
    lpbulk
    lplogin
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
  # Whole lines, read as text: the values hold semicolons.
  file(READ ${ROOT}/usr/share/applications/${entry}.desktop text)
  set(keys "Icon=${entry}")
  if(DEFINED ${entry}_opens)
    list(GET ${entry}_opens 0 argument)
    list(GET ${entry}_opens 1 type)
    list(APPEND keys "Exec=${entry} ${argument}" "MimeType=${type}\\;")
  else()
    list(APPEND keys "Exec=${entry}")
  endif()
  foreach(key ${keys})
    string(FIND "${text}" "\n${key}\n" at)
    if(at LESS 0)
      message(FATAL_ERROR "${entry}.desktop lacks ${key}")
    endif()
  endforeach()
  check_command(${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 ${ROOT}/usr/bin/${entry} --version)
endforeach()

# The file types: LP files by their header's mark whatever the case of ".lp",
# reports by their signature.
find_program(update_mime update-mime-database)
find_program(gio gio)
if(update_mime AND gio)
  set(mime ${ROOT}/mime-check)
  file(COPY ${ROOT}/usr/share/mime/packages DESTINATION ${mime}/mime)
  check_command(${update_mime} ${mime}/mime)
  file(WRITE ${mime}/ABCD4.Lp "90")
  file(WRITE ${mime}/mark-only "90")
  file(WRITE ${mime}/semana.RAE "Tv")
  execute_process(COMMAND printf "Tv\\000\\000" OUTPUT_FILE ${mime}/signature-only)
  foreach(case "ABCD4.Lp=application/x-quorvel-lp" "mark-only=application/x-quorvel-lp"
               "semana.RAE=application/x-quorvel-rae" "signature-only=application/x-quorvel-rae")
    string(REPLACE "=" ";" case ${case})
    list(GET case 0 name)
    list(GET case 1 type)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env XDG_DATA_HOME=${mime} XDG_DATA_DIRS=/usr/share ${gio} info -a
                            standard::content-type ${mime}/${name} OUTPUT_VARIABLE output ERROR_VARIABLE output)
    if(NOT output MATCHES "content-type: ${type}")
      message(FATAL_ERROR "${name} is not ${type}:\n${output}")
    endif()
  endforeach()
  file(REMOVE_RECURSE ${mime})
endif()

# The installed vornet finds its library in the suite's private folder.
check_command(${ROOT}/usr/bin/vornet --version)

# Each man page: gzip that Debian accepts (no name, no time stamp), the program's
# name and summary, and the options of its --help.
foreach(program
    lpbulk
    lplogin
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
