# Install rules and the Debian package: the game, its desktop entry, icons and AppStream data.
# Included at the end of the top CMakeLists.txt, so the game's targets exist already.

include(GNUInstallDirs)

# The application id names the desktop entry, the icon and the AppStream component. It must
# never change once released: desktops and software centres key their records by it.
set(MEKANOVA_APP_ID "io.github.mekanova.Mekanova")
set(MEKANOVA_PACKAGE_MAINTAINER "Mekanova developers <packages@mekanova.example>" CACHE STRING
    "Maintainer field of the Debian package: a name and an <e-mail address>")

# ---- The icon: painted by a small program at build time, one PNG per size ----
add_executable(mekanova_icon ${PROJECT_SOURCE_DIR}/tools/mekanova_icon.cpp)
target_link_libraries(mekanova_icon PRIVATE mekanova_rules PkgConfig::SDL2)
set(MEKANOVA_ICON_SIZES 32 48 64 128 256 512)
set(_mk_icon_files "")
foreach(_mk_size IN LISTS MEKANOVA_ICON_SIZES)
  set(_mk_icon ${CMAKE_BINARY_DIR}/icons/${_mk_size}x${_mk_size}/apps/${MEKANOVA_APP_ID}.png)
  add_custom_command(OUTPUT ${_mk_icon}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/icons/${_mk_size}x${_mk_size}/apps
    COMMAND mekanova_icon ${_mk_size} ${_mk_icon}
    DEPENDS mekanova_icon
    COMMENT "Painting the ${_mk_size}x${_mk_size} icon"
    VERBATIM)
  list(APPEND _mk_icon_files ${_mk_icon})
  install(FILES ${_mk_icon} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${_mk_size}x${_mk_size}/apps)
endforeach()
add_custom_target(mekanova_icons ALL DEPENDS ${_mk_icon_files})
# Whatever builds the game (./scripts/play.sh builds only it) makes its icons, so it can be installed.
add_dependencies(mekanova mekanova_icons)

# ---- The desktop entry and the AppStream metadata ----
configure_file(${CMAKE_CURRENT_LIST_DIR}/mekanova.desktop.in
               ${CMAKE_BINARY_DIR}/packaging/${MEKANOVA_APP_ID}.desktop @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/mekanova.metainfo.xml.in
               ${CMAKE_BINARY_DIR}/packaging/${MEKANOVA_APP_ID}.metainfo.xml @ONLY)

install(TARGETS mekanova RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MEKANOVA_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_BINARY_DIR}/packaging/${MEKANOVA_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# ---- The Debian package (cpack -G DEB, or the package target) ----
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME mekanova)
set(CPACK_PACKAGE_VENDOR "Mekanova developers")
set(CPACK_PACKAGE_CONTACT "${MEKANOVA_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "factory-building idle game")
# Lines of the long description stay short, as Debian's tools show them as they are.
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Build inputs, belts, separators, assemblers and outputs on the floor of six"
  "factories, sell what they make, research new products, upgrade, and keep"
  "earning while you are away. A single-player game for a portrait window,"
  "in English, Korean, Japanese and Chinese.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${MEKANOVA_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries come from dpkg-shlibdeps; the fonts are found at run time through fontconfig,
# so nothing links them and they are named here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fontconfig, fonts-dejavu-core, fonts-noto-cjk")
include(CPack)

# Builds the package from this build (nothing is compiled again) and checks what it holds.
if(MEKANOVA_TESTS)
  add_test(NAME package.deb
    COMMAND bash ${PROJECT_SOURCE_DIR}/tests/package/deb_test.sh ${CMAKE_CPACK_COMMAND} ${CMAKE_BINARY_DIR}
            ${MEKANOVA_APP_ID} ${PROJECT_VERSION} ${MEKANOVA_ICON_SIZES})
  set_tests_properties(package.deb PROPERTIES TIMEOUT 120)
endif()
