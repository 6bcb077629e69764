# The web build's libraries: the static WebAssembly builds scripts/web.sh makes from the Debian
# sources (MEKANOVA_WEB_DEPS), under the names the desktop build finds through pkg-config and
# find_package, so the rest of the project builds unchanged.

set(MEKANOVA_WEB_DEPS "" CACHE PATH "Prefix of the web libraries (scripts/web.sh builds them)")
set(MEKANOVA_WEB_FONTS "" CACHE PATH "Folder of the subset font files packed into the page")
if(NOT EXISTS "${MEKANOVA_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "MEKANOVA_WEB_DEPS must name the prefix scripts/web.sh fills (no ${MEKANOVA_WEB_DEPS}/lib/libSDL2.a)")
endif()
set(_mk_web ${MEKANOVA_WEB_DEPS})

# Exceptions carry the game's errors to their catch and log line, as on the desktop.
add_compile_options(-fexceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/src/platform/web/libcxx_compat.h")
add_link_options(-fexceptions)
# clang notes what GCC does not; the desktop build (GCC) keeps every warning an error.
add_compile_options(-Wno-unused-private-field -Wno-unused-const-variable -Wno-deprecated-experimental-coroutine)

add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
set_target_properties(PkgConfig::SDL2 PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src/platform/web/sdl_image;${_mk_web}/include/SDL2;${_mk_web}/include"
  INTERFACE_LINK_LIBRARIES "${_mk_web}/lib/libSDL2_ttf.a;${_mk_web}/lib/libSDL2_mixer.a;${_mk_web}/lib/libfreetype.a;${_mk_web}/lib/libSDL2.a")

# No fontconfig in a browser: a table of the packed faces answers its questions.
add_library(mekanova_webfonts STATIC ${PROJECT_SOURCE_DIR}/src/platform/web/fonts.cpp)
target_include_directories(mekanova_webfonts PRIVATE src "${_mk_web}/include/freetype2")
add_library(PkgConfig::FONTCONFIG INTERFACE IMPORTED)
set_target_properties(PkgConfig::FONTCONFIG PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${PROJECT_SOURCE_DIR}/src/platform/web"
  INTERFACE_LINK_LIBRARIES mekanova_webfonts)

add_library(OpenSSL::Crypto INTERFACE IMPORTED)
set_target_properties(OpenSSL::Crypto PROPERTIES
  INTERFACE_INCLUDE_DIRECTORIES "${_mk_web}/include"
  INTERFACE_LINK_LIBRARIES "${_mk_web}/lib/libcrypto.a")

# The browser's fetch stands in for libcurl.
add_library(CURL::libcurl INTERFACE IMPORTED)
set_target_properties(CURL::libcurl PROPERTIES INTERFACE_LINK_OPTIONS "-sFETCH=1")
add_library(Threads::Threads INTERFACE IMPORTED)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${_mk_web}/include")

file(GLOB MK_WEB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/platform/web/*.cpp)
list(REMOVE_ITEM MK_WEB_PLATFORM_SOURCES ${PROJECT_SOURCE_DIR}/src/platform/web/fonts.cpp)

# The page: the game, its packed fonts and the shell around the canvas.
function(mekanova_add_web_page)
  add_executable(mekanova_web ${PROJECT_SOURCE_DIR}/src/app/main_web.cpp)
  target_link_libraries(mekanova_web PRIVATE mekanova_app)
  set_target_properties(mekanova_web PROPERTIES OUTPUT_NAME mekanova SUFFIX ".html"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR})
  file(GLOB _mk_fonts ${MEKANOVA_WEB_FONTS}/*.otf ${MEKANOVA_WEB_FONTS}/*.ttf)
  if(NOT _mk_fonts)
    message(FATAL_ERROR "MEKANOVA_WEB_FONTS (${MEKANOVA_WEB_FONTS}) holds no font files (scripts/web.sh makes them)")
  endif()
  target_link_options(mekanova_web PRIVATE
    -O2 -sMINIFY_HTML=0 -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864 -sFORCE_FILESYSTEM=1 -lidbfs.js
    "SHELL:-sEXPORTED_FUNCTIONS=_main,_mk_web_storage_loaded,_mk_web_back"
    "SHELL:--preload-file ${MEKANOVA_WEB_FONTS}@/fonts"
    "SHELL:--exclude-file ${MEKANOVA_WEB_FONTS}/.done"
    "SHELL:--shell-file ${PROJECT_SOURCE_DIR}/web/shell.html")
  set_property(TARGET mekanova_web APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/shell.html ${_mk_fonts})
endfunction()
