// The OpenGL functions the renderer calls. On the desktop (OpenGL 3.3 core) they are loaded at
// run time through SDL_GL_GetProcAddress once a context is current (sdl/gl_functions.cpp) and
// live in platform::gl, so they never clash with a system libGL's own symbols; in the browser
// (WebGL 2, OpenGL ES 3.0) they are Emscripten's own. `using namespace platform::gl;` in
// renderer code.
#pragma once

#include <string>

#if defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>

namespace platform::gl {

// OpenGL ES names the draw buffers of a framebuffer only as a list.
inline void glDrawBuffer(GLenum buffer) {
  // The parameter is this function's own copy, so its address serves as a one-entry list, which GL
  // reads before the call returns. OpenGL ES lets entry i name only colour attachment i or GL_NONE
  // for a framebuffer object, so this form can select attachment 0 or nothing. EnsureShadowMap
  // passes GL_NONE, which becomes the list {GL_NONE}: no colour output.
  glDrawBuffers(1, &buffer);
}
// Emscripten links the functions directly, so there is nothing to look up and the string is left
// untouched. The function exists so that GlRenderer::Init can call it on either platform; the "not
// available" error there cannot arise in the browser.
inline bool LoadFunctions(std::string&) {
  return true;
}
// WebGL keeps no compiler of its own to let go of.
inline void ReleaseShaderCompiler() {}

}  // namespace platform::gl

#else
#include <GL/glcorearb.h>

// Each entry pairs a function pointer type from glcorearb.h with the function's name, and X
// decides what is made of the pair. To call a further GL function, add its line here and check
// that GLES3/gl3.h has it too; where it does not, the browser branch needs an inline substitute,
// as glDrawBuffer has. Each line but the last must end in a backslash, or the macro stops short
// there.
#define SKIDLANE_GL_FUNCTIONS(X)                                               \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                   \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                                     \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                         \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                               \
  X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                             \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                                       \
  X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                               \
  X(PFNGLBLENDFUNCPROC, glBlendFunc)                                           \
  X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                           \
  X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                               \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                         \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                 \
  X(PFNGLCLEARPROC, glClear)                                                   \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                         \
  X(PFNGLCOLORMASKPROC, glColorMask)                                           \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                                   \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                   \
  X(PFNGLCREATESHADERPROC, glCreateShader)                                     \
  X(PFNGLCULLFACEPROC, glCullFace)                                             \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                   \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                         \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                   \
  X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                       \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                                     \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                 \
  X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                         \
  X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                           \
  X(PFNGLDEPTHMASKPROC, glDepthMask)                                           \
  X(PFNGLDISABLEPROC, glDisable)                                               \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                         \
  X(PFNGLDRAWBUFFERPROC, glDrawBuffer)                                         \
  X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                     \
  X(PFNGLENABLEPROC, glEnable)                                                 \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)               \
  X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)               \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                     \
  X(PFNGLFRONTFACEPROC, glFrontFace)                                           \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                         \
  X(PFNGLGENERATEMIPMAPPROC, glGenerateMipmap)                                 \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                               \
  X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                             \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                                       \
  X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                               \
  X(PFNGLGETERRORPROC, glGetError)                                             \
  X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                       \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                           \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                     \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                             \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                       \
  X(PFNGLGETSTRINGPROC, glGetString)                                           \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                         \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                       \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                       \
  X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                   \
  X(PFNGLREADBUFFERPROC, glReadBuffer)                                         \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                         \
  X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample) \
  X(PFNGLSCISSORPROC, glScissor)                                               \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                                     \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                         \
  X(PFNGLTEXPARAMETERFVPROC, glTexParameterfv)                                 \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                   \
  X(PFNGLTEXSUBIMAGE2DPROC, glTexSubImage2D)                                   \
  X(PFNGLUNIFORM1FPROC, glUniform1f)                                           \
  X(PFNGLUNIFORM1IPROC, glUniform1i)                                           \
  X(PFNGLUNIFORM2FPROC, glUniform2f)                                           \
  X(PFNGLUNIFORM3FPROC, glUniform3f)                                           \
  X(PFNGLUNIFORM4FPROC, glUniform4f)                                           \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                             \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                             \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                         \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                       \
  X(PFNGLVIEWPORTPROC, glViewport)

namespace platform::gl {

// The entry (PFNGLCLEARPROC, glClear) turns into "extern PFNGLCLEARPROC glClear;". That declares a
// pointer without giving it storage, so exactly one source file must define it. Calling through
// the pointer looks like calling a function, which is why the renderer's code reads the same on
// both platforms; a pointer must not be called before LoadFunctions has filled it.
#define SKIDLANE_GL_DECLARE(type, name) extern type name;
// The helper macro is dropped right after this use, while the list macro stays defined so that a
// source file can expand it again with another X, for instance to define the pointers or to load
// them by name. Working from the one list keeps such expansions in step with these declarations.
SKIDLANE_GL_FUNCTIONS(SKIDLANE_GL_DECLARE)
#undef SKIDLANE_GL_DECLARE

// Loads every function above from the current context; false names the first one missing.
bool LoadFunctions(std::string& missing);
// Lets the driver free what it keeps for compiling shaders until the next compile (OpenGL 4.1
// or ARB_ES2_compatibility; nothing where the driver lacks it).
void ReleaseShaderCompiler();

}  // namespace platform::gl

#endif
