# The browser build's dependencies: Bullet, SQLite and FreeType built by scripts/web-deps into a
# cache outside the clone; the header-only ones (GLM, nlohmann/json, fmt, CLI11, stb) from the
# system's Debian packages, reached through a folder of links so that no other system header
# shadows Emscripten's own.
set(SKIDLANE_WEB_DEPS "$ENV{SKIDLANE_WEB_DEPS}" CACHE PATH "Cache of the web dependencies (scripts/web-deps)")
if(NOT SKIDLANE_WEB_DEPS)
  set(SKIDLANE_WEB_DEPS "$ENV{HOME}/.cache/skidlane/web-deps")
endif()
execute_process(COMMAND "${CMAKE_C_COMPILER}" -dumpversion OUTPUT_VARIABLE SKIDLANE_EMCC_VERSION
                OUTPUT_STRIP_TRAILING_WHITESPACE)

# The newest finished build of `package` for this compiler.
function(skidlane_web_dep package out)
  file(GLOB stamps "${SKIDLANE_WEB_DEPS}/${package}-*-emsdk${SKIDLANE_EMCC_VERSION}/.done")
  if(NOT stamps)
    message(FATAL_ERROR "No web build of ${package} in ${SKIDLANE_WEB_DEPS} for emcc "
                        "${SKIDLANE_EMCC_VERSION}; run scripts/web-deps (scripts/web runs it)")
  endif()
  list(SORT stamps)
  list(GET stamps -1 stamp)
  get_filename_component(dir "${stamp}" DIRECTORY)
  message(STATUS "Web dependency ${package}: ${dir}")
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

skidlane_web_dep(bullet BULLET_DIR)
skidlane_web_dep(sqlite3 SQLITE_DIR)
skidlane_web_dep(freetype FREETYPE_DIR)

add_library(skidlane::bullet INTERFACE IMPORTED)
target_include_directories(skidlane::bullet INTERFACE "${BULLET_DIR}/include/bullet")
target_link_libraries(skidlane::bullet INTERFACE "${BULLET_DIR}/lib/libBulletDynamics.a"
                      "${BULLET_DIR}/lib/libBulletCollision.a" "${BULLET_DIR}/lib/libLinearMath.a")
add_library(SQLite::SQLite3 INTERFACE IMPORTED)
target_include_directories(SQLite::SQLite3 INTERFACE "${SQLITE_DIR}/include")
target_link_libraries(SQLite::SQLite3 INTERFACE "${SQLITE_DIR}/lib/libsqlite3.a")
add_library(Freetype::Freetype INTERFACE IMPORTED)
target_include_directories(Freetype::Freetype INTERFACE "${FREETYPE_DIR}/include")
target_link_libraries(Freetype::Freetype INTERFACE "${FREETYPE_DIR}/lib/libfreetype.a")

set(SKIDLANE_WEB_HEADERS "${CMAKE_BINARY_DIR}/web-headers")
file(MAKE_DIRECTORY "${SKIDLANE_WEB_HEADERS}")
foreach(dir glm nlohmann fmt CLI stb)
  if(NOT EXISTS "/usr/include/${dir}")
    message(FATAL_ERROR "/usr/include/${dir} is missing; run scripts/setup")
  endif()
  file(CREATE_LINK "/usr/include/${dir}" "${SKIDLANE_WEB_HEADERS}/${dir}" SYMBOLIC)
endforeach()
add_library(skidlane_web_headers INTERFACE)
target_include_directories(skidlane_web_headers SYSTEM INTERFACE "${SKIDLANE_WEB_HEADERS}"
                                                                 "${SKIDLANE_WEB_HEADERS}/stb")
target_compile_definitions(skidlane_web_headers INTERFACE FMT_HEADER_ONLY)
foreach(name glm::glm nlohmann_json::nlohmann_json fmt::fmt CLI11::CLI11 skidlane::stb)
  add_library(${name} ALIAS skidlane_web_headers)
endforeach()
# The browser build has no threads; the library links resolve to nothing.
add_library(Threads::Threads INTERFACE IMPORTED)
