# Writes the source revision into OUT (a C++ source), rewriting it only when it changes, so an
# unchanged tree rebuilds nothing. Run at every build: a new commit shows without reconfiguring.
#   cmake -DSOURCE_DIR=... -DOUT=... [-DREVISION=...] -P Revision.cmake
# The revision: REVISION when given (a build from an exported tree), else `git describe`,
# else "unknown".
if(NOT REVISION)
  find_program(GIT_EXECUTABLE git)
  if(GIT_EXECUTABLE)
    execute_process(
      COMMAND "${GIT_EXECUTABLE}" describe --tags --always --dirty
      WORKING_DIRECTORY "${SOURCE_DIR}"
      OUTPUT_VARIABLE REVISION
      OUTPUT_STRIP_TRAILING_WHITESPACE
      ERROR_QUIET
      RESULT_VARIABLE git_result)
    if(NOT git_result EQUAL 0)
      set(REVISION "")
    endif()
  endif()
endif()
if(NOT REVISION)
  set(REVISION "unknown")
endif()
# Only characters a revision name can hold reach the C++ string.
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" REVISION "${REVISION}")
set(text "// Written by cmake/Revision.cmake at build time.\n#include \"game/version.h\"\n\nnamespace skidlane {\n\nconst char* Revision() {\n  return \"${REVISION}\";\n}\n\n}  // namespace skidlane\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE "${OUT}" "${text}")
endif()
