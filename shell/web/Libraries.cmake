# The libraries of the browser build under the names the desktop build finds them by, from the
# folder scripts/web-libs.sh builds (RAVOK_WEB_LIBS). The header-only ones (nlohmann-json, GLM)
# are Debian's own headers, reached through a folder of links so the rest of /usr/include (the
# host's C library) stays out of the WebAssembly build.
set(RAVOK_WEB_LIBS "" CACHE PATH "Folder of the WebAssembly libraries (scripts/web-libs.sh)")
if(NOT RAVOK_WEB_LIBS OR NOT EXISTS ${RAVOK_WEB_LIBS}/.complete)
  message(FATAL_ERROR "RAVOK_WEB_LIBS must name the folder scripts/web-libs.sh printed")
endif()

# Reached through a link in the build folder, so a rebuilt library folder (new versions)
# changes no compile flags: only what its headers changed is compiled again.
set(web_libs ${CMAKE_BINARY_DIR}/web-libs)
file(REMOVE ${web_libs})
file(CREATE_LINK ${RAVOK_WEB_LIBS} ${web_libs} SYMBOLIC)

set(web_headers ${CMAKE_BINARY_DIR}/header-only)
file(MAKE_DIRECTORY ${web_headers})
foreach(folder nlohmann glm)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup.sh")
  endif()
  file(CREATE_LINK /usr/include/${folder} ${web_headers}/${folder} SYMBOLIC)
endforeach()

function(ravok_web_library name)
  cmake_parse_arguments(LIB "" "" "FILES;INCLUDES;DEFINES;LINKS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  list(TRANSFORM LIB_FILES PREPEND ${web_libs}/lib/)
  target_link_libraries(${name} INTERFACE ${LIB_FILES} ${LIB_LINKS})
  target_include_directories(${name} SYSTEM INTERFACE ${LIB_INCLUDES})
  target_compile_definitions(${name} INTERFACE ${LIB_DEFINES})
endfunction()

set(inc ${web_libs}/include)
# The browser has no threads here: requests go through its fetch, not worker threads.
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
# The browser's fetch replaces libcurl (engine/net/WebTransport.web.cpp).
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
ravok_web_library(nlohmann_json::nlohmann_json INCLUDES ${web_headers})
ravok_web_library(glm::glm INCLUDES ${web_headers})
ravok_web_library(ZLIB::ZLIB FILES libz.a INCLUDES ${inc})
ravok_web_library(PNG::PNG FILES libpng16.a INCLUDES ${inc} LINKS ZLIB::ZLIB)
ravok_web_library(JPEG::JPEG FILES libjpeg.a INCLUDES ${inc})
ravok_web_library(Freetype::Freetype FILES libfreetype.a INCLUDES ${inc}/freetype2)
ravok_web_library(SDL2::SDL2 FILES libSDL2.a INCLUDES ${inc}/SDL2 ${inc})
ravok_web_library(SDL2_image::SDL2_image FILES libSDL2_image.a LINKS SDL2::SDL2 PNG::PNG JPEG::JPEG)
ravok_web_library(SDL2_ttf::SDL2_ttf FILES libSDL2_ttf.a LINKS SDL2::SDL2 Freetype::Freetype)
ravok_web_library(SQLite::SQLite3 FILES libsqlite3.a INCLUDES ${inc})
ravok_web_library(pugixml::pugixml FILES libpugixml.a INCLUDES ${inc})
ravok_web_library(PkgConfig::PCRE2 FILES libpcre2-8.a INCLUDES ${inc} DEFINES PCRE2_STATIC)
ravok_web_library(PkgConfig::UTF8PROC FILES libutf8proc.a INCLUDES ${inc} DEFINES UTF8PROC_STATIC)

# The game catches exceptions (the JSON parser's among them); the browser build keeps that.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
# Fills the standard library's gaps for the game's C++20 (see the header).
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/shell/web/LibcxxGaps.h")
# A frame task hands over to the task awaiting it by a tail call (symmetric transfer).
add_compile_options(-mtail-call)
add_link_options(-mtail-call)
