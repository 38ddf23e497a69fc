# The Debian package of the suite: everything lp_install_program() installs, plus
# the copyright and changelog Debian wants in the package's doc folder.
# `cpack -G DEB` in the build folder writes it there.
set(LP_PACKAGE_NAME quorvel-lp)
set(LP_PACKAGE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/${LP_PACKAGE_NAME})

configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nkf ${PROJECT_BINARY_DIR}/packaging/changelog
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  VERBATIM)
add_custom_target(lp_package_changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright ${PROJECT_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${LP_PACKAGE_DOC_DIR})
# The LP and report file types the menu entries open.
install(FILES ${PROJECT_SOURCE_DIR}/packaging/quorvel-lp.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${LP_PACKAGE_NAME})
set(CPACK_PACKAGE_VENDOR Quorvel)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Equipe Quorvel LP <lp@quorvel.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "programas para séries de preços diários em arquivos LP")
set(CPACK_PACKAGE_DESCRIPTION
    "Programas para quem guarda longas séries de preços diários de ativos,
um arquivo LP por ativo: lpbulk exporta valores de uma lista de ativos
para uma tabela de texto, lpsheet exporta séries para planilhas Excel
(BIFF2) e arquivos Metastock, lpcharts desenha até 20 séries normalizadas
num gráfico, assetreport compõe relatórios de análise gráfica em PDF,
lplogin guarda o login do terminal, e lptool examina arquivos LP na
linha de comando.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Qt's own Portuguese texts for the standard dialogs and buttons.
set(CPACK_DEBIAN_PACKAGE_DEPENDS qt6-translations-l10n)
include(CPack)
