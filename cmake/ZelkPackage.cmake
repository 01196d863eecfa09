# The Debian package of ZELK: both programs, the desktop entry, the MIME type of project
# files, the icon, the manual pages, About.txt, the inventory table's description and the
# Python package zelk. Made with `cpack -G DEB` in a build folder (see CMakePresets.json:
# `cpack --preset deb` packs the release build).
include(GNUInstallDirs)

# Who maintains the package: -DZELK_PACKAGE_MAINTAINER="Name <address>", else Debian's
# DEBFULLNAME and DEBEMAIL, else the author of the source tree's last commit.
set(ZELK_PACKAGE_MAINTAINER "" CACHE STRING "Maintainer of the Debian package: Name <address>")
set(ZELK_MAINTAINER "${ZELK_PACKAGE_MAINTAINER}")
if(NOT ZELK_MAINTAINER AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(ZELK_MAINTAINER "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(NOT ZELK_MAINTAINER)
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 "--format=%an <%ae>"
                    OUTPUT_VARIABLE ZELK_MAINTAINER OUTPUT_STRIP_TRAILING_WHITESPACE
                    ERROR_QUIET)
  endif()
endif()
if(NOT ZELK_MAINTAINER MATCHES "^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$")
  message(WARNING "The Debian package needs a maintainer: -DZELK_PACKAGE_MAINTAINER=\"Name <address>\"")
  set(ZELK_MAINTAINER "ZELK developers <root@localhost>")
endif()

install(FILES ${PROJECT_SOURCE_DIR}/docs/inventory-table.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The copyright file every Debian package carries in /usr/share/doc/<package>.
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${PROJECT_BINARY_DIR}/copyright @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zelk)
set(CPACK_PACKAGE_VENDOR ZELK)
set(CPACK_PACKAGE_CONTACT "${ZELK_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "hydraulic analysis of broken-back culverts")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
    "ZELK (Zelkara) analyses single and double broken-back road culverts, concrete boxes and
circular pipes, for a design discharge or a range of discharges: inlet-control and
break-control headwater, the water-surface profile through the barrel, the hydraulic jump,
and the outlet depth, velocity and Froude number. The package holds the desktop program
zelk, the command-line tool zelk-cli (JSON and CSV output, inventory tables) and the
Python package zelk.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_STRIP_FILES ON)
# The shared libraries (Qt, the C++ runtime) from dpkg-shlibdeps; besides them the Qt
# platform plugins the windows need and the monospace font the reports are set in.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-liberation2")

if(ZELK_BUILD_PYTHON)
  # The extension module is built for one Python version. Debian's python3 looks for the
  # packages of the system in /usr/lib/python3/dist-packages: the module is moved there
  # after the installation into the package's folder.
  set(python_series "${Python3_VERSION_MAJOR}.${Python3_VERSION_MINOR}")
  math(EXPR python_next "${Python3_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_RECOMMENDS
      "python3 (>= ${python_series}), python3 (<< ${Python3_VERSION_MAJOR}.${python_next})")
  set(ZELK_PACKAGE_PYTHON_FROM "${ZELK_PYTHON_INSTALL_DIR}")
  configure_file(${CMAKE_CURRENT_LIST_DIR}/ZelkPackagePython.cmake.in
                 ${PROJECT_BINARY_DIR}/ZelkPackagePython.cmake @ONLY)
  set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_BINARY_DIR}/ZelkPackagePython.cmake)
endif()

include(CPack)
