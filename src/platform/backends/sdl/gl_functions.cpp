#include "platform/backends/gl/gl_functions.h"

#include <SDL.h>

namespace platform::gl {

#define SKIDLANE_GL_DEFINE(type, name) type name = nullptr;
SKIDLANE_GL_FUNCTIONS(SKIDLANE_GL_DEFINE)
#undef SKIDLANE_GL_DEFINE

namespace {
PFNGLRELEASESHADERCOMPILERPROC release_shader_compiler = nullptr;  // optional
}  // namespace

bool LoadFunctions(std::string& missing) {
#define SKIDLANE_GL_LOAD(type, name)                           \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name)); \
  if (!name) {                                                 \
    missing = #name;                                           \
    return false;                                              \
  }
  SKIDLANE_GL_FUNCTIONS(SKIDLANE_GL_LOAD)
#undef SKIDLANE_GL_LOAD
  release_shader_compiler = reinterpret_cast<PFNGLRELEASESHADERCOMPILERPROC>(
      SDL_GL_GetProcAddress("glReleaseShaderCompiler"));
  return true;
}

void ReleaseShaderCompiler() {
  if (release_shader_compiler) release_shader_compiler();
}

}  // namespace platform::gl
