// Opens a window as the game does (OpenGL 3.3 core, double-buffered, no depth buffer), compiles
// one lit shader and draws one triangle a frame, then exits: the floor of what the GL driver
// alone holds, to set the game's own peak against.
//   xvfb-run -a /usr/bin/time -f "peak %M KB" build/tools/glfloor/skidlane_glfloor 1080x1920
#include <SDL.h>
#include <SDL_opengl.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>

#include "tools/cli/command_line.h"

namespace {

const char* const kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
out vec3 v_normal;
void main() {
  v_normal = normalize(a_position + vec3(0.0, 0.0, 1.0));
  gl_Position = vec4(a_position, 1.0);
})";

const char* const kFragment = R"(#version 330 core
in vec3 v_normal;
uniform vec3 u_light;
out vec4 o_color;
void main() { o_color = vec4(vec3(0.8, 0.5, 0.3) * max(dot(v_normal, u_light), 0.2), 1.0); })";

template <typename F>
F Load(const char* name) {
  return reinterpret_cast<F>(SDL_GL_GetProcAddress(name));
}

int Fail(const char* what) {
  std::fprintf(stderr, "skidlane_glfloor: %s: %s\n", what, SDL_GetError());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{
      "Opens a window as the game does and draws one triangle a frame: the memory the GL "
      "driver alone takes.",
      "skidlane_glfloor"};
  cli::AddVersion(app);
  std::string size = "1080x1920";
  int frames = 240;
  app.add_option("size", size, "Window size, WIDTHxHEIGHT")->capture_default_str();
  app.add_option("--frames", frames, "Frames drawn before exiting")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;
  int width = 0, height = 0;
  char rest = 0;
  if (std::sscanf(size.c_str(), "%dx%d%c", &width, &height, &rest) != 2 || width <= 0 ||
      height <= 0)
    return cli::UsageError(app, "size: '" + size + "' is not WIDTHxHEIGHT");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no display");
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_Window* window = SDL_CreateWindow("glfloor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        width, height, SDL_WINDOW_OPENGL);
  if (!window) return Fail("cannot open a window");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) return Fail("no OpenGL 3.3 core context");

  const auto create_shader = Load<PFNGLCREATESHADERPROC>("glCreateShader");
  const auto shader_source = Load<PFNGLSHADERSOURCEPROC>("glShaderSource");
  const auto compile_shader = Load<PFNGLCOMPILESHADERPROC>("glCompileShader");
  const auto create_program = Load<PFNGLCREATEPROGRAMPROC>("glCreateProgram");
  const auto attach_shader = Load<PFNGLATTACHSHADERPROC>("glAttachShader");
  const auto link_program = Load<PFNGLLINKPROGRAMPROC>("glLinkProgram");
  const auto use_program = Load<PFNGLUSEPROGRAMPROC>("glUseProgram");
  const auto uniform_location = Load<PFNGLGETUNIFORMLOCATIONPROC>("glGetUniformLocation");
  const auto uniform3f = Load<PFNGLUNIFORM3FPROC>("glUniform3f");
  const auto gen_vertex_arrays = Load<PFNGLGENVERTEXARRAYSPROC>("glGenVertexArrays");
  const auto bind_vertex_array = Load<PFNGLBINDVERTEXARRAYPROC>("glBindVertexArray");
  const auto gen_buffers = Load<PFNGLGENBUFFERSPROC>("glGenBuffers");
  const auto bind_buffer = Load<PFNGLBINDBUFFERPROC>("glBindBuffer");
  const auto buffer_data = Load<PFNGLBUFFERDATAPROC>("glBufferData");
  const auto enable_attribute = Load<PFNGLENABLEVERTEXATTRIBARRAYPROC>("glEnableVertexAttribArray");
  const auto attribute_pointer = Load<PFNGLVERTEXATTRIBPOINTERPROC>("glVertexAttribPointer");
  const auto clear_color =
      Load<void(APIENTRY*)(GLfloat, GLfloat, GLfloat, GLfloat)>("glClearColor");
  const auto clear = Load<void(APIENTRY*)(GLbitfield)>("glClear");
  const auto draw_arrays = Load<void(APIENTRY*)(GLenum, GLint, GLsizei)>("glDrawArrays");
  if (!create_shader || !link_program || !gen_vertex_arrays || !draw_arrays)
    return Fail("OpenGL functions missing");

  const GLuint program = create_program();
  for (const auto& [type, source] :
       {std::pair{GL_VERTEX_SHADER, kVertex}, std::pair{GL_FRAGMENT_SHADER, kFragment}}) {
    const GLuint shader = create_shader(type);
    shader_source(shader, 1, &source, nullptr);
    compile_shader(shader);
    attach_shader(program, shader);
  }
  link_program(program);
  use_program(program);
  uniform3f(uniform_location(program, "u_light"), 0.3f, 0.8f, 0.5f);

  const float triangle[] = {-0.8f, -0.8f, 0, 0.8f, -0.8f, 0, 0, 0.8f, 0.5f};
  GLuint vao = 0, vbo = 0;
  gen_vertex_arrays(1, &vao);
  bind_vertex_array(vao);
  gen_buffers(1, &vbo);
  bind_buffer(GL_ARRAY_BUFFER, vbo);
  buffer_data(GL_ARRAY_BUFFER, sizeof triangle, triangle, GL_STATIC_DRAW);
  enable_attribute(0);
  attribute_pointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);

  for (int frame = 0; frame < frames; ++frame) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    clear_color(0.2f, 0.3f, static_cast<float>(frame % 60) / 60, 1);
    clear(GL_COLOR_BUFFER_BIT);
    draw_arrays(GL_TRIANGLES, 0, 3);
    SDL_GL_SwapWindow(window);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
