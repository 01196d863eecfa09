# zelk_add_manual_page(<page>.1.in)
# Fills the version into a manual page of section 1, compresses it as Debian keeps manual
# pages, and installs it under share/man/man1. The uncompressed page stays in the build
# folder, where the test renders it.
include(GNUInstallDirs)
find_program(ZELK_GZIP gzip REQUIRED)

function(zelk_add_manual_page source)
  get_filename_component(page ${source} NAME_WLE)
  set(built ${CMAKE_CURRENT_BINARY_DIR}/${page})
  configure_file(${source} ${built} @ONLY)
  add_custom_command(OUTPUT ${built}.gz
                     COMMAND ${ZELK_GZIP} -9 -n -k -f ${built}
                     DEPENDS ${built}
                     COMMENT "Compressing the manual page ${page}"
                     VERBATIM)
  add_custom_target(manual_page_${page} ALL DEPENDS ${built}.gz)
  install(FILES ${built}.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
endfunction()
