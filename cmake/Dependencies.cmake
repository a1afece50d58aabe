# Every dependency comes from a Debian package (scripts/setup); nothing is downloaded.
find_package(Threads REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(Freetype REQUIRED)
if(SKIDLANE_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()
find_package(CLI11 REQUIRED)
find_package(PkgConfig REQUIRED)

# Bullet ships no imported target; wrap its pkg-config entry (single precision).
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
add_library(skidlane::bullet INTERFACE IMPORTED)
target_link_libraries(skidlane::bullet INTERFACE PkgConfig::BULLET)

# The play report's charts: anti-aliased shapes and real type (libcairo2-dev).
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo fontconfig)

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
add_library(skidlane::stb INTERFACE IMPORTED)
target_link_libraries(skidlane::stb INTERFACE PkgConfig::STB)

if(SKIDLANE_DESKTOP)
  find_package(SDL2 REQUIRED)
  pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
  find_package(OpenGL REQUIRED COMPONENTS OpenGL)
  pkg_check_modules(IMGUI IMPORTED_TARGET imgui)
  add_library(skidlane::desktop INTERFACE IMPORTED)
  target_link_libraries(skidlane::desktop INTERFACE SDL2::SDL2 PkgConfig::SDL2_MIXER OpenGL::GL ${CMAKE_DL_LIBS})
  if(IMGUI_FOUND)
    target_link_libraries(skidlane::desktop INTERFACE PkgConfig::IMGUI)
  endif()
endif()
