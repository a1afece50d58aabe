#include "platform/backends/gl/gl_functions.h"

#include <SDL.h>

namespace platform::gl {

#define SKIDLANE_GL_DEFINE(type, name) type name = nullptr;
SKIDLANE_GL_FUNCTIONS(SKIDLANE_GL_DEFINE)
#undef SKIDLANE_GL_DEFINE

bool LoadFunctions(std::string& missing) {
#define SKIDLANE_GL_LOAD(type, name)                           \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
  if (!name) {                                                 \
    missing = #name;                                           \
    return false;                                              \
  }
  SKIDLANE_GL_FUNCTIONS(SKIDLANE_GL_LOAD)
#undef SKIDLANE_GL_LOAD
  return true;
}

}  // namespace platform::gl
