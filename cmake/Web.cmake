# >> The browser build (included from CMakeLists.txt under Emscripten): the web backend, the
# program, and the bundle in www/ (page, script, .wasm, content packages).

# The web preset compiles in batches (CMAKE_UNITY_BUILD): the heavy headers are read once per
# batch, not once per file. Files whose file-local names clash with a neighbour's compile alone.
set(SKIDLANE_WEB_ALONE
  src/platform/physics/constant_force.cpp
  src/platform/review/review.cpp
  src/game/screens/scene_single.cpp)
foreach(file IN LISTS SKIDLANE_WEB_ALONE)
  set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/${file}" PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endforeach()
skidlane_sources(WEB_SOURCES src/platform/backends/web src/platform/backends/gl)
add_library(platform_web STATIC ${WEB_SOURCES})
target_compile_options(platform_web PRIVATE ${SKIDLANE_WARNINGS})
skidlane_link(platform_web PUBLIC platform)
target_link_libraries(platform_web PRIVATE skidlane::stb)
# The decoder is third-party code: its own warnings are not ours to fix.
set_source_files_properties("${CMAKE_CURRENT_SOURCE_DIR}/src/platform/backends/web/stb_image_impl.cpp"
                            PROPERTIES COMPILE_OPTIONS "-w")

set(SKIDLANE_WWW "${CMAKE_BINARY_DIR}/www")
add_executable(skidlane "${CMAKE_CURRENT_SOURCE_DIR}/app/web_main.cpp")
target_compile_options(skidlane PRIVATE ${SKIDLANE_WARNINGS})
skidlane_link(skidlane PRIVATE game platform_web)
set(SKIDLANE_WEB_PRE "${CMAKE_CURRENT_SOURCE_DIR}/src/platform/backends/web/web_pre.js")
set_target_properties(skidlane PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${SKIDLANE_WWW}" SUFFIX ".js"
                      LINK_DEPENDS "${SKIDLANE_WEB_PRE}")
target_link_options(skidlane PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web -sEXIT_RUNTIME=0 -sFORCE_FILESYSTEM=1 -lidbfs.js
  "SHELL:--pre-js ${SKIDLANE_WEB_PRE}"
  "-sEXPORTED_RUNTIME_METHODS=['FS','addRunDependency','removeRunDependency','allocateUTF8']")

# The page's files (packaging/web/, recursively) and the content packages beside the program.
file(GLOB_RECURSE SKIDLANE_PAGE_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/packaging/web/*")
list(FILTER SKIDLANE_PAGE_FILES EXCLUDE REGEX "\\.py$")
set(SKIDLANE_PAGE_COPIES)
foreach(file IN LISTS SKIDLANE_PAGE_FILES)
  file(RELATIVE_PATH rel "${CMAKE_CURRENT_SOURCE_DIR}/packaging/web" "${file}")
  add_custom_command(OUTPUT "${SKIDLANE_WWW}/${rel}"
                     COMMAND "${CMAKE_COMMAND}" -E copy "${file}" "${SKIDLANE_WWW}/${rel}"
                     DEPENDS "${file}" VERBATIM)
  list(APPEND SKIDLANE_PAGE_COPIES "${SKIDLANE_WWW}/${rel}")
endforeach()
# The game's face comes from the system on the desktop (fonts-dejavu-core); the browser gets a
# copy in its first content package.
set(SKIDLANE_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf" CACHE FILEPATH
    "DejaVu Sans Bold, packed for the browser")
if(NOT EXISTS "${SKIDLANE_WEB_FONT}")
  message(FATAL_ERROR "${SKIDLANE_WEB_FONT} is missing: install fonts-dejavu-core (scripts/setup)")
endif()
file(GLOB_RECURSE SKIDLANE_CONTENT_FILES CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/content/*")
find_package(Python3 COMPONENTS Interpreter REQUIRED)
add_custom_command(OUTPUT "${SKIDLANE_WWW}/content.json" "${SKIDLANE_WWW}/content-first.pack"
                          "${SKIDLANE_WWW}/content-rest.pack"
                   COMMAND Python3::Interpreter "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web/pack_content.py"
                           "${CMAKE_CURRENT_SOURCE_DIR}/content" "${SKIDLANE_WWW}"
                           --with "fonts/DejaVuSans-Bold.ttf=${SKIDLANE_WEB_FONT}" Level
                   DEPENDS ${SKIDLANE_CONTENT_FILES} "${SKIDLANE_WEB_FONT}"
                           "${CMAKE_CURRENT_SOURCE_DIR}/cmake/web/pack_content.py"
                   COMMENT "Content packages" VERBATIM)
# Last: the page's stamp (a version and file list for the service worker), when it exists.
set(SKIDLANE_STAMP "${CMAKE_CURRENT_SOURCE_DIR}/packaging/web/stamp_bundle.py")
set(SKIDLANE_BUNDLE_OUTPUTS ${SKIDLANE_PAGE_COPIES} "${SKIDLANE_WWW}/content.json")
if(EXISTS "${SKIDLANE_STAMP}")
  add_custom_command(OUTPUT "${SKIDLANE_WWW}/bundle.json"
                     COMMAND Python3::Interpreter "${SKIDLANE_STAMP}" "${SKIDLANE_WWW}"
                     DEPENDS skidlane ${SKIDLANE_BUNDLE_OUTPUTS} "${SKIDLANE_STAMP}"
                     COMMENT "Stamping the bundle" VERBATIM)
  list(APPEND SKIDLANE_BUNDLE_OUTPUTS "${SKIDLANE_WWW}/bundle.json")
endif()
add_custom_target(skidlane_bundle ALL DEPENDS skidlane ${SKIDLANE_BUNDLE_OUTPUTS})

enable_testing()
if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/tests/web/CMakeLists.txt")
  add_subdirectory(tests/web)
endif()
