/*
 * Draws a RenderWorld with OpenGL into offscreen targets and hands the finished frame to the
 * window or to a bitmap. Init must succeed first: it loads the GL functions, builds the programs
 * and uploads the built-in meshes; until then Render, Present and ReadPixels do nothing. Render
 * fits the targets to the frame, uploads rebuilt batches, lets DrawCamera draw the scene for each
 * camera, then adds the widgets and the notch. Textures, fonts, merged batches, the shadow map and
 * the sky picture are cached between frames, and SetQuality changes what later frames use. The GL
 * context has to be current for this work, the destructor included.
 */
#include "platform/backends/gl/gl_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/backends/gl/gl_functions.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_lists.h"
#include "platform/render/effect_mesh.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/sky.h"
#include "platform/render/static_batch.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/ui_mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/text_outline.h"
#include "platform/ui/ui_system.h"

namespace platform {

using namespace platform::gl;

namespace {

// The size a text is drawn at once fitted to its box (ui/text_fit.h); the outline's width is
// relative to it.
float DrawnFontSize(const ui::UiDrawItem& item, Font& font) {
  // Only for items that carry a text: the pointer is followed unchecked. DrawUi calls this only
  // once it has a font, which it looks up for text items alone.
  const ui::Text& text = *item.text;
  const Vector2 align = AlignmentAnchor(static_cast<int>(text.alignment));
  // The fitting asks for the size of the text at trial sizes, and each trial lays the whole text
  // out again in the item's rectangle with its alignment. A layout without lines reports a size of
  // 0 x 0, so its bounds are not used.
  return ui::FittedFontSize(text, item.rect.Size(), [&](float em) {
    const TextLayout trial = LayOutText(font, text.text, em, item.rect, align);
    return trial.line_count > 0 ? trial.bounds.Size() : Vector2(0);
  });
}

// These values are the u_shape branches of kEffectFragment. The shader tests 0, 1 and 2 and treats
// anything else as the laid texture, so a new shape needs a branch there as well.
constexpr int kShapeRibbon = 0, kShapeDot = 1, kShapeTexture = 2, kShapeLaidTexture = 3;
// The u_mode values of kUiFragment: 1 reads the texture as a distance field, any other value as a
// premultiplied picture.
constexpr int kUiSprite = 0, kUiText = 1;
// Tried in this order by FontFor, which stops at the first file that loads.
const char* const kSystemFonts[] = {kDefaultFontFile,
                                    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};

// >> shaders

const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
// The mesh's matrix, or a merged batch's frame.
uniform mat4 u_model;
uniform mat3 u_normal_matrix;
uniform mat4 u_view_proj;
uniform vec2 u_tiling;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
#if SHADOWS
uniform mat4 u_light_view_proj;
out vec4 v_light;
#endif
void main() {
  vec4 world = u_model * vec4(a_position, 1.0);
  v_world = world.xyz;
  v_normal = u_normal_matrix * a_normal;
  v_uv = a_uv * u_tiling;
#if SHADOWS
  v_light = u_light_view_proj * world;
#endif
  gl_Position = u_view_proj * world;
}
)";

// SHADOWS comes from the text Compile puts before this source. The nine shadow taps weigh 4 in the
// middle, 2 at the sides and 1 at the corners, 16 in total. Ambient light runs from 1.0 on a face
// looking up (n.y = 1) to 0.64 on one looking down. Fog is squared so that it sets in gently:
// halfway through its range only 0.25 of the fog colour is mixed in. Back faces flip their normal,
// so planes seen from behind are lit properly.
const char* kMeshFragment = R"(
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
out vec4 o_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform vec3 u_emission;
uniform int u_unlit;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_ambient;
uniform vec3 u_camera_position;
uniform vec3 u_fog_color;
uniform vec2 u_fog_range;

#if SHADOWS
in vec4 v_light;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_strength;
uniform float u_shadow_texel;

float Visibility(float facing) {
  vec3 p = v_light.xyz / v_light.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  // Grazing faces need a larger bias against acne.
  float bias = mix(0.0025, 0.0006, clamp(facing, 0.0, 1.0));
  // Nine filtered taps a texel apart, weighted like a tent: each already blends 2 x 2 texels,
  // so an edge ramps over about three texels instead of showing the map's stairs up close.
  float sum = 0.0;
  float weights = 0.0;
  for (int x = -1; x <= 1; ++x)
    for (int y = -1; y <= 1; ++y) {
      float w = (2.0 - abs(float(x))) * (2.0 - abs(float(y)));
      sum += w * texture(u_shadow_map, vec3(p.xy + vec2(x, y) * u_shadow_texel, p.z - bias));
      weights += w;
    }
  // Shadows thin out towards the map's border, so its edge never shows as a line.
  vec2 inside = min(p.xy, 1.0 - p.xy);
  float reach = smoothstep(0.0, 0.08, min(inside.x, inside.y));
  return mix(1.0, sum / weights, reach);
}
#endif

void main() {
  vec4 base = u_color * texture(u_texture, v_uv);
  vec3 color;
  if (u_unlit == 1) {
    color = base.rgb;
  } else {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    float facing = dot(n, u_to_light);
    float direct = max(facing, 0.0);
#if SHADOWS
    direct *= mix(1.0, Visibility(facing), u_shadow_strength);
#endif
    vec3 ambient = u_ambient * (0.82 + 0.18 * n.y);
    color = base.rgb * (ambient + u_light_color * direct);
  }
  color += u_emission;
  float fog = clamp((distance(v_world, u_camera_position) - u_fog_range.x) /
                    max(u_fog_range.y - u_fog_range.x, 0.001), 0.0, 1.0);
  o_color = vec4(mix(color, u_fog_color, fog * fog), base.a);
}
)";

// Reads only the position at location 0, so it works both with full MeshVertex records and with
// the position-only meshes of a batch's shadow groups. The matrix is the light's view-projection
// times the model matrix, multiplied once per object in ShadowPass instead of once per vertex.
const char* kShadowVertex = R"(
layout(location = 0) in vec3 a_position;
uniform mat4 u_light_model;
void main() { gl_Position = u_light_model * vec4(a_position, 1.0); }
)";

// Nothing to output: the shadow framebuffer has no colour image, and the depth is written without
// the shader's help.
const char* kShadowFragment = R"(
void main() {}
)";

// Makes one triangle larger than the screen from the vertex number alone: vertices 0, 1 and 2 land
// at (-1, -1), (3, -1) and (-1, 3). It needs no vertex buffer, only a bound vertex array, and has
// no diagonal seam as two triangles would. Its depth is exactly 1, the cleared value, so the depth
// function must be GL_LEQUAL; GL_LESS would reject it everywhere.
const char* kSkyVertex = R"(
out vec2 v_ndc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  v_ndc = p;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane: drawn only where nothing else is
}
)";

// Each pixel's view direction comes from a point on the far plane taken back through the inverse
// matrix. Below the horizon the ground colour is reached in full at dir.y = -0.25. The azimuth
// enters the noise through its cosine and sine, so the clouds join up where the angle wraps round.
// The four octaves add up to at most 0.9375, and the cover sets the density at which clouds begin:
// 0.72 for cover 0, 0.5 for 0.5, 0.28 for 1. Pixels outside the cloud band return before the
// costly noise.
const char* kSkyFragment = R"(
in vec2 v_ndc;
out vec4 o_color;
uniform mat4 u_inv_view_proj;
uniform vec3 u_top;
uniform vec3 u_horizon;
uniform vec3 u_ground;
uniform vec4 u_cloud_color;
uniform float u_clouds_height;
uniform float u_clouds_rotation;
uniform float u_clouds_cover;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;

float Hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1);
  p *= 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}
float Noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(Hash(i), Hash(i + vec3(1, 0, 0)), f.x),
                 mix(Hash(i + vec3(0, 1, 0)), Hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(Hash(i + vec3(0, 0, 1)), Hash(i + vec3(1, 0, 1)), f.x),
                 mix(Hash(i + vec3(0, 1, 1)), Hash(i + vec3(1, 1, 1)), f.x), f.y), f.z);
}
float Fbm(vec3 p) {
  float sum = 0.0, amplitude = 0.5;
  for (int i = 0; i < 4; ++i) {
    sum += amplitude * Noise(p);
    p = p * 2.03 + vec3(1.7, 9.2, 3.1);
    amplitude *= 0.5;
  }
  return sum;
}

void main() {
  vec4 far_point = u_inv_view_proj * vec4(v_ndc, 1.0, 1.0);
  vec3 dir = normalize(far_point.xyz / far_point.w);
  float e = dir.y;
  vec3 sky = e >= 0.0 ? mix(u_horizon, u_top, pow(e, 0.55))
                      : mix(u_horizon, u_ground, clamp(-e * 4.0, 0.0, 1.0));
  float sun = max(dot(dir, u_sun_direction), 0.0);
  sky += u_sun_color * (pow(sun, 400.0) * 0.5 + pow(sun, 12.0) * 0.12);

  // Clouds on a band around the elevation _CloudsHeight, turned by _CloudsRotation; none
  // below the horizon.
  float band = exp(-pow((e - u_clouds_height) / 0.12, 2.0)) * smoothstep(0.0, 0.04, e);
  if (band < 0.01) {
    o_color = vec4(sky, 1.0);
    return;
  }
  float azimuth = atan(dir.x, dir.z) + u_clouds_rotation;
  vec3 q = vec3(cos(azimuth) * 3.5, sin(azimuth) * 3.5, e * 16.0);
  float density = Fbm(q);
  float threshold = mix(0.72, 0.28, clamp(u_clouds_cover, 0.0, 1.0));
  float cloud = smoothstep(threshold, threshold + 0.16, density) * band;
  float shade = 0.84 + 0.16 * smoothstep(threshold + 0.05, threshold + 0.3, density);
  vec3 color = mix(sky, u_cloud_color.rgb * shade, cloud * u_cloud_color.a);
  o_color = vec4(color, 1.0);
}
)";

// Maps the screen's -1 to 1 onto the texture's 0 to 1. The sky picture is half the scene's size,
// so its linear filter does the enlarging.
const char* kSkyCopyFragment = R"(
in vec2 v_ndc;
out vec4 o_color;
uniform sampler2D u_sky;
void main() { o_color = texture(u_sky, v_ndc * 0.5 + 0.5); }
)";

// Positions are frame pixels counted from the lower left corner: x = 480 on a frame 1920 wide
// gives 480 / 1920 * 2 - 1 = -0.5. u_uv_scale turns the atlas pixels of text into texture
// coordinates and is 1 for sprites, whose coordinates are used as they are.
const char* kUiVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
uniform vec2 u_uv_scale;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv * u_uv_scale;
  v_color = a_color;
  gl_Position = vec4(a_position / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Output is premultiplied: sprites are uploaded premultiplied, text coverage multiplies here.
const char* kUiFragment = R"(
in vec2 v_uv;
in vec4 v_color;
out vec4 o_color;
uniform sampler2D u_texture;
uniform int u_mode;
uniform vec4 u_outline_color;
uniform float u_outline_edge;  // distance-field value of the rim's outer edge; 0.5: no rim
void main() {
  if (u_mode == 1) {
    float d = texture(u_texture, v_uv).r;
    float w = max(fwidth(d) * 0.7, 0.004);
    float a = smoothstep(0.5 - w, 0.5 + w, d) * v_color.a;
    o_color = vec4(v_color.rgb * a, a);
    if (u_outline_edge < 0.5) {
      float rim = smoothstep(u_outline_edge - w, u_outline_edge + w, d) * u_outline_color.a *
                  v_color.a;
      o_color += vec4(u_outline_color.rgb * rim, rim) * (1.0 - a);
    }
  } else {
    o_color = texture(u_texture, v_uv) * vec4(v_color.rgb * v_color.a, v_color.a);
  }
}
)";

// Trail and particle vertices are built in world space on the CPU, so there is no model matrix
// here.
const char* kEffectVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
layout(location = 2) in vec2 a_uv;
uniform mat4 u_view_proj;
out vec4 v_color;
out vec2 v_uv;
void main() {
  v_color = a_color;
  v_uv = a_uv;
  gl_Position = u_view_proj * vec4(a_position, 1.0);
}
)";

// Writes colour with straight alpha, as SetBlend's factors expect, unlike the premultiplied
// widgets. Ribbons fade over the outer 0.22 of their width on either side; dots are full out to
// 0.35 of their radius and gone at 1. Pixels at or below 0.002 alpha, about half of one 8-bit
// step, are dropped because they would hardly change the picture.
const char* kEffectFragment = R"(
in vec4 v_color;
in vec2 v_uv;
out vec4 o_color;
uniform int u_shape;
uniform sampler2D u_texture;
void main() {
  vec4 c = v_color;
  if (u_shape == 0) {
    // Ribbons: soft along their edges.
    float edge = min(v_uv.y, 1.0 - v_uv.y);
    c.a *= smoothstep(0.0, 0.22, edge);
  } else if (u_shape == 1) {
    float r = length(v_uv * 2.0 - 1.0);
    c.a *= 1.0 - smoothstep(0.35, 1.0, r);
  } else if (u_shape == 2) {
    c *= texture(u_texture, v_uv);
  } else {
    // Ribbons with a picture laid across: its rows run from one edge to the other.
    c *= texture(u_texture, vec2(0.5, v_uv.y));
  }
  if (c.a <= 0.002) discard;
  o_color = c;
}
)";

// The callers go on drawing with a substitute after reporting, so this never ends the program. The
// text goes in as an argument, so a percent sign in a file name is not taken for a format.
void ReportProblem(const std::string& text) {
  std::fprintf(stderr, "skidlane: %s\n", text.c_str());
}

// The mesh sources test "#if SHADOWS", and GLSL does not take an undefined name there as 0 in a
// portable way, so the macro is defined in both variants. The newline matters: GL joins the source
// strings without adding one.
constexpr const char* kWithShadows = "#define SHADOWS 1\n";
constexpr const char* kWithoutShadows = "#define SHADOWS 0\n";

// The shaders are written once; the version line (and, for OpenGL ES, the precision) is the
// backend's.
#if defined(__EMSCRIPTEN__)
constexpr const char* kVertexPreamble = "#version 300 es\n";
// OpenGL ES gives fragment shaders no default precision for floats or for shadow samplers, so the
// sources would not compile without these lines.
constexpr const char* kFragmentPreamble =
    "#version 300 es\nprecision highp float;\nprecision highp int;\n"
    "precision highp sampler2DShadow;\n";
#else
constexpr const char* kVertexPreamble = "#version 330 core\n";
constexpr const char* kFragmentPreamble = "#version 330 core\n";
#endif

// `defines` go between the version line and the source ("#define SHADOWS 1\n").
Result<GLuint> Compile(GLenum kind, const char* source, const char* name, const char* defines) {
  // GL joins the three parts into one source. The version line has to come first, which is why the
  // shaders above carry none and the defines follow it. With no lengths given, each part must be a
  // null-terminated string: pass "" for no defines, not null. On success the caller owns the
  // shader and has to delete it.
  GLuint shader = glCreateShader(kind);
  const char* parts[] = {kind == GL_VERTEX_SHADER ? kVertexPreamble : kFragmentPreamble, defines,
                         source};
  glShaderSource(shader, 3, parts, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // Zeroed, so the message is a valid string even if the driver writes no log; a log longer than
    // the buffer is cut off.
    char log[2048] = {};
    glGetShaderInfoLog(shader, sizeof(log), nullptr, log);
    glDeleteShader(shader);
    return Error{std::string("shader ") + name + " does not compile: " + log};
  }
  return shader;
}

// Sets the factors only; the caller switches blending on. With a source alpha of 0.25, the normal
// mode gives 0.25 of the source plus 0.75 of what is there, while the additive mode adds 0.25 of
// the source to all of what is there and leaves the target's alpha as it was.
void SetBlend(bool additive) {
  if (additive)
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
  else
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// Drops the alpha; callers that need it multiply it in themselves, as SetSurface does for
// emission.
Vector3 Rgb(const Color& c) {
  return {c.r, c.g, c.b};
}

// Attribute `index` of the bound vertex array reads `floats` floats at `offset` of each
// `stride`-byte record in the bound buffer.
void FloatAttribute(GLuint index, GLint floats, std::size_t stride, std::size_t offset) {
  // The vertex array records the buffer bound to GL_ARRAY_BUFFER at this moment. Both have to be
  // bound before the call, and binding another buffer later does not redirect the attribute.
  glEnableVertexAttribArray(index);
  glVertexAttribPointer(index, floats, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                        reinterpret_cast<void*>(offset));
}

// The bound vertex array reads MeshVertex records from the bound buffer: position, normal, uv.
void PointAtMeshVertices() {
  // The indices 0, 1 and 2 are the layout locations in kMeshVertex; the two must change together.
  FloatAttribute(0, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
  FloatAttribute(1, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));
  FloatAttribute(2, 2, sizeof(MeshVertex), offsetof(MeshVertex, uv));
}

// The next mipmap level of RGBA rows: each texel averages the 2 x 2 it covers (one row or
// column of them along a side of length 1).
std::vector<std::uint8_t> HalveRgba(const std::vector<std::uint8_t>& rows, glm::ivec2 size) {
  // Halving rounds down but never below 1, as GL's mipmap sizes do: 5 x 3 becomes 2 x 1. The odd
  // last column and row are then left out of the average.
  const glm::ivec2 half = glm::max(size / 2, glm::ivec2(1));
  std::vector<std::uint8_t> out(static_cast<std::size_t>(half.x) * half.y * 4);
  // A side of length 1 is read one texel at a time; a step of 2 would read past the end of the
  // picture.
  const int step_x = size.x > 1 ? 2 : 1, step_y = size.y > 1 ? 2 : 1;
  for (int y = 0; y < half.y; ++y) {
    for (int x = 0; x < half.x; ++x) {
      for (int c = 0; c < 4; ++c) {
        int sum = 0;
        for (int dy = 0; dy < step_y; ++dy)
          for (int dx = 0; dx < step_x; ++dx)
            sum += rows[(static_cast<std::size_t>(y * step_y + dy) * size.x + x * step_x + dx) * 4 +
                        c];
        // Adding half the count rounds to the nearest value: 1, 2, 2, 2 sum to 7, and (7 + 2) / 4
        // = 2. Plain division would give 1 and darken the picture a little more with each level.
        const int count = step_x * step_y;
        out[(static_cast<std::size_t>(y) * half.x + x) * 4 + c] =
            static_cast<std::uint8_t>((sum + count / 2) / count);
      }
    }
  }
  return out;
}

}  // namespace

// >> programs

struct GlRenderer::Program {
  GLuint id = 0;
  std::unordered_map<std::string, GLint> locations;

  // Deletes through GL, so the context must still be current when a program's owner is destroyed.
  ~Program() {
    if (id) glDeleteProgram(id);
  }
  // Asks the driver once per name and remembers the answer, including -1 for a name the linked
  // program does not use. GL ignores a value set at -1, so setting a uniform that was optimised
  // away does no harm, but a misspelt name goes unnoticed too.
  GLint Location(const char* name) {
    auto found = locations.find(name);
    if (found != locations.end()) return found->second;
    const GLint location = glGetUniformLocation(id, name);
    locations.emplace(name, location);
    return location;
  }
  // The glUniform calls below act on the program in use, not on this object's id. Call
  // glUseProgram with this id before any Set, or the value goes to another program at a location
  // that means something else there.
  void Set(const char* name, int v) { glUniform1i(Location(name), v); }
  void Set(const char* name, float v) { glUniform1f(Location(name), v); }
  void Set(const char* name, Vector2 v) { glUniform2f(Location(name), v.x, v.y); }
  void Set(const char* name, Vector3 v) { glUniform3f(Location(name), v.x, v.y, v.z); }
  void Set(const char* name, Vector4 v) { glUniform4f(Location(name), v.x, v.y, v.z, v.w); }
  // No transposing: glm stores matrices column by column, as GL reads them.
  void Set(const char* name, const glm::mat3& m) {
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
  }
  void Set(const char* name, const Matrix4& m) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(m));
  }

  static Result<std::unique_ptr<Program>> Build(const char* vertex, const char* fragment,
                                                const char* name, const char* defines = "") {
    // Both stages get the same defines, so the values passed from the vertex to the fragment
    // shader agree in each variant.
    Result<GLuint> vs = Compile(GL_VERTEX_SHADER, vertex, name, defines);
    if (!vs) return Error{vs.error()};
    Result<GLuint> fs = Compile(GL_FRAGMENT_SHADER, fragment, name, defines);
    if (!fs) {
      // The vertex shader has no owner yet that would delete it, so it must go here by hand.
      glDeleteShader(*vs);
      return Error{fs.error()};
    }
    auto program = std::make_unique<Program>();
    program->id = glCreateProgram();
    glAttachShader(program->id, *vs);
    glAttachShader(program->id, *fs);
    glLinkProgram(program->id);
    // Deleting an attached shader only marks it: GL frees it once the program that holds it is
    // deleted. Doing this before the link check covers the success and the failure path alike.
    glDeleteShader(*vs);
    glDeleteShader(*fs);
    GLint ok = 0;
    glGetProgramiv(program->id, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(program->id, sizeof(log), nullptr, log);
      // Returning lets the unique_ptr destroy the Program, whose destructor deletes the GL object
      // that failed to link.
      return Error{std::string("shader ") + name + " does not link: " + log};
    }
    return program;
  }
};

struct GlRenderer::ProgramSource {
  // The renderer's member that receives the program. It is written only after a successful build,
  // so a failed build leaves the former value in place.
  std::unique_ptr<Program>* slot;
  const char *vertex, *fragment, *name;
  const char* defines = "";
};

// Stops at the first failure. Programs built before it stay in their slots, so a caller that goes
// on after an error has to clear them, as EnsureShadowPrograms does.
Status GlRenderer::BuildPrograms(std::span<const ProgramSource> sources) {
  for (const ProgramSource& s : sources) {
    auto built = Program::Build(s.vertex, s.fragment, s.name, s.defines);
    if (!built) return Error{built.error()};
    *s.slot = std::move(*built);
  }
  // A software GL keeps its compiler's built-in library (megabytes) until told it may go.
  ReleaseShaderCompiler();
  return {};
}

// Called for a camera that is about to draw shadows, so a game without them never pays for
// compiling these two programs. The test of shadow_program_ alone is enough because it is built
// last: when it is set, shadowed_mesh_program_ is set as well.
bool GlRenderer::EnsureShadowPrograms() {
  if (shadow_program_) return true;
  if (shadow_programs_failed_) return false;
  const ProgramSource sources[] = {
      {&shadowed_mesh_program_, kMeshVertex, kMeshFragment, "mesh with shadows", kWithShadows},
      {&shadow_program_, kShadowVertex, kShadowFragment, "shadow"}};
  if (Status built = BuildPrograms(sources); !built) {
    ReportProblem(built.error() + "; drawing without shadows");
    // The first of the pair may have been built before the second failed. Clearing both keeps the
    // rule that they exist together.
    shadowed_mesh_program_.reset();
    shadow_program_.reset();
    // Remembered so that the failure is reported once and the compile is not tried again for each
    // camera of each frame.
    shadow_programs_failed_ = true;
    return false;
  }
  return true;
}

// What one camera sees this frame.
struct GlRenderer::CameraFrame {
  const Camera* camera = nullptr;
  Matrix4 view{1}, projection{1}, view_proj{1};
  Vector3 position{0}, right{1, 0, 0}, up{0, 1, 0}, forward{0, 0, 1};
  Frustum seen;
  Matrix4 light_view_proj{1};
  // Set only after ShadowPass has filled light_view_proj and the map. DrawMeshes picks the
  // shadowed program by it.
  bool shadows = false;
  Vector3 fog_color{1};
  Vector2 fog_range{1e6f, 2e6f};
};

GlRenderer::GlRenderer(const Resources& resources) : resources_(resources) {}

// Needs the context to be current. The programs are not deleted here: their members are destroyed
// after this body has run, and each deletes itself, so the context has to outlast the whole
// destructor.
GlRenderer::~GlRenderer() {
  // Init can fail only before it creates meshes, buffers or textures, so without ready_ there is
  // nothing to delete here. GL functions that failed to load are not called either.
  if (!ready_) return;
  DeleteTargets();
  for (auto& [batch, gpu] : batches_) DeleteBatch(gpu);
  for (std::vector<GpuMesh>& set : meshes_)
    for (GpuMesh& mesh : set) DeleteMesh(mesh);
  glDeleteVertexArrays(1, &empty_vao_);
  glDeleteVertexArrays(1, &effect_vao_);
  glDeleteBuffers(1, &effect_vbo_);
  glDeleteVertexArrays(1, &ui_vao_);
  glDeleteBuffers(1, &ui_vbo_);
  for (auto& [name, slot] : fonts_)
    if (slot.texture) glDeleteTextures(1, &slot.texture);
  // Pictures that could not be loaded are cached under the white texture's name, possibly many
  // times. They are skipped so that the white texture is deleted once, just below.
  for (auto& [name, texture] : textures_)
    if (texture != white_texture_) glDeleteTextures(1, &texture);
  glDeleteTextures(1, &white_texture_);
  if (sky_fbo_) glDeleteFramebuffers(1, &sky_fbo_);
  if (sky_texture_) glDeleteTextures(1, &sky_texture_);
  if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
  if (shadow_map_) glDeleteTextures(1, &shadow_map_);
}

// Loading comes first because on the desktop the other GL calls go through the pointers it fills.
// An error leaves ready_ false, which turns the drawing methods into no-ops.
Status GlRenderer::Init() {
  std::string missing;
  if (!LoadFunctions(missing)) return Error{"OpenGL function " + missing + " is not available"};

  // The shadowed mesh program and the shadow map's own come when shadows are first drawn.
  const ProgramSource sources[] = {
      {&mesh_program_, kMeshVertex, kMeshFragment, "mesh", kWithoutShadows},
      {&sky_program_, kSkyVertex, kSkyFragment, "sky"},
      {&sky_copy_program_, kSkyVertex, kSkyCopyFragment, "sky copy"},
      {&effect_program_, kEffectVertex, kEffectFragment, "effect"},
      {&ui_program_, kUiVertex, kUiFragment, "widgets"}};
  if (Status built = BuildPrograms(sources); !built) return built;

  // MeshFor finds a mesh by the numeric values of detail and shape, so the shapes have to be
  // listed here in the order of their enum values. A new shape must be added in its place.
  for (const MeshDetail detail : {MeshDetail::kCoarse, MeshDetail::kMedium, MeshDetail::kFull})
    for (MeshShape shape : {MeshShape::kBox, MeshShape::kCylinder, MeshShape::kSphere,
                            MeshShape::kPlane, MeshShape::kWedge}) {
      const MeshData& data = BuiltInMesh(shape, detail);
      const GpuMesh mesh =
          UploadMesh(data.vertices.data(), data.vertices.size() * sizeof(MeshVertex), data.indices);
      // UploadMesh leaves the mesh's vertex array and vertex buffer bound, and this call relies on
      // that to describe their layout.
      PointAtMeshVertices();
      meshes_[static_cast<std::size_t>(detail)].push_back(mesh);
    }

  // Core profile GL refuses to draw without a vertex array. This one has no attributes and serves
  // the sky's triangle.
  glGenVertexArrays(1, &empty_vao_);
  glGenVertexArrays(1, &effect_vao_);
  glBindVertexArray(effect_vao_);
  glGenBuffers(1, &effect_vbo_);
  // The one buffer is shared by the trails and particles. Its layout is recorded now and stays
  // valid, because DrawEffect replaces the buffer's contents but not the buffer itself. The
  // widgets' buffer below works the same way.
  glBindBuffer(GL_ARRAY_BUFFER, effect_vbo_);
  FloatAttribute(0, 3, sizeof(EffectVertex), offsetof(EffectVertex, position));
  FloatAttribute(1, 4, sizeof(EffectVertex), offsetof(EffectVertex, color));
  FloatAttribute(2, 2, sizeof(EffectVertex), offsetof(EffectVertex, uv));
  glGenVertexArrays(1, &ui_vao_);
  glBindVertexArray(ui_vao_);
  glGenBuffers(1, &ui_vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  FloatAttribute(0, 2, sizeof(UiVertex), offsetof(UiVertex, position));
  FloatAttribute(1, 2, sizeof(UiVertex), offsetof(UiVertex, uv));
  FloatAttribute(2, 4, sizeof(UiVertex), offsetof(UiVertex, color));
  // Unbound so that later buffer or attribute calls cannot alter the widgets' layout by accident.
  glBindVertexArray(0);

  // A single white texel multiplies to no change, so untextured materials, plain images and
  // pictures that failed to load go through the same shaders as textured ones.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_texture_);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // GL's default minifying filter reads mipmaps. With only one level and that filter the texture
  // would count as incomplete and sample as black.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  GLint max_samples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &max_samples);
  max_samples_ = static_cast<int>(max_samples);
  // SetQuality may have run before Init, when the driver's limit was not known, so the sample
  // count is worked out here from the stored settings.
  samples_ = std::min(quality_.samples, max_samples_);
  ready_ = true;
  return {};
}

unsigned GlRenderer::Texture(const std::string& name) {
  // No name means a plain surface. Names are taken relative to the textures folder and loaded as
  // repeating pictures without premultiplied alpha, which suits the meshes' and effects' shaders.
  return name.empty() ? white_texture_ : TextureFile("textures/" + name, false);
}

// Loads a picture on first use and then answers from the cache. A failure is cached as well, as
// the white texture, so a missing file is reported once and not looked for again in every frame.
unsigned GlRenderer::TextureFile(const std::string& resource, bool sprite) {
  auto found = textures_.find(resource);
  if (found != textures_.end()) return found->second;
  unsigned texture = white_texture_;
  Result<std::filesystem::path> path = resources_.PathOf(resource, ".png");
  if (!path) {
    ReportProblem("picture '" + resource + "': " + path.error() + "; drawing it plain");
  } else if (Result<Bitmap> image = LoadPng(*path); !image) {
    ReportProblem(image.error() + "; drawing it plain");
  } else {
    // Images start at the top row, GL textures at the bottom one (v = 0). Sprites are
    // premultiplied, so their see-through edges blend without dark fringes.
    const std::size_t stride = static_cast<std::size_t>(image->width) * 4;
    // Copies the rows in reverse: for a height of 3, row 0 here is row 2 of the image.
    std::vector<std::uint8_t> rows(image->pixels.size());
    for (int y = 0; y < image->height; ++y)
      std::copy_n(&image->pixels[(image->height - 1 - y) * stride], stride, &rows[y * stride]);
    // Rounds to the nearest value: a channel of 200 at alpha 128 becomes (25600 + 127) / 255 =
    // 100. This has to happen before the mipmaps are made; averaging straight colours would let
    // the hidden colour of see-through texels bleed into the smaller levels.
    if (sprite)
      for (std::size_t i = 0; i < rows.size(); i += 4)
        for (int c = 0; c < 3; ++c)
          rows[i + c] = static_cast<std::uint8_t>((rows[i + c] * rows[i + 3] + 127) / 255);
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Mipmaps made here: a software GL compiles a blit for every new size in
    // glGenerateMipmap, a tenth of a second each, which showed as a stall on a sprite's
    // first appearance.
    glm::ivec2 size(image->width, image->height);
    // Goes down to 1 x 1, since a mipmapping filter needs the whole chain for the texture to be
    // complete. An 8 x 2 picture gives 8 x 2, 4 x 1, 2 x 1 and 1 x 1.
    for (int level = 0;; ++level) {
      glTexImage2D(GL_TEXTURE_2D, level, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   rows.data());
      if (size.x == 1 && size.y == 1) break;
      // The rows are halved with the old size, so size may be updated only afterwards.
      rows = HalveRgba(rows, size);
      size = glm::max(size / 2, glm::ivec2(1));
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Surfaces tile, so their texture coordinates run past 1 and must repeat. A sprite that
    // repeated would pick up texels of its opposite edge when filtered along its border.
    const GLint wrap = sprite ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  }
  textures_.emplace(resource, texture);
  return texture;
}

// >> widgets

GlRenderer::FontSlot* GlRenderer::FontFor(const std::string& name) {
  // Finds a font by name, loading it on first use. Slots are kept even when loading failed, so the
  // problem is reported once. A null return means that not even the default face could be loaded,
  // and callers must then skip the text.
  const std::string wanted = name.empty() ? std::string(kDefaultFont) : name;
  auto found = fonts_.find(wanted);
  if (found == fonts_.end()) {
    FontSlot slot;
    std::string problem;
    Result<std::filesystem::path> path = resources_.PathOf(wanted, ".ttf");
    // The default face comes from the system unless the content brings its own copy.
    const bool from_system = wanted == kDefaultFont && !(path && resources_.Exists(wanted, ".ttf"));
    if (!from_system && !path) {
      problem = "font '" + wanted + "': " + path.error();
    } else if (!from_system) {
      if (Result<std::unique_ptr<Font>> font = Font::Load(*path); font)
        slot.font = std::move(*font);
      else
        problem = font.error();
    }
    // The default face may come from the system. When the content has no copy of its own, that is
    // the normal case: problem is still empty here and nothing is reported. A message appears only
    // if the content's copy failed to load or no system file does.
    if (!slot.font && wanted == kDefaultFont) {
      // The same face as the system has it (Debian's fonts-dejavu-core), else no text at all.
      for (const char* system : kSystemFonts) {
        if (Result<std::unique_ptr<Font>> font = Font::Load(system); font) {
          slot.font = std::move(*font);
          if (!problem.empty()) problem += std::string("; using ") + system;
          break;
        }
      }
      if (!slot.font)
        problem += std::string(problem.empty() ? "" : "; ") + "no font at " + kDefaultFontFile +
                   " (fonts-dejavu-core); text is not drawn";
    } else if (!slot.font) {
      problem += std::string("; using ") + kDefaultFont;
    }
    if (!problem.empty()) ReportProblem(problem);
    // Stored with or without a font; an empty slot marks the name as tried. The fallback below is
    // then taken on each later call without loading again.
    found = fonts_.emplace(wanted, std::move(slot)).first;
  }
  if (!found->second.font) {
    // A broken font falls back to the default one; without that, text is not drawn.
    return wanted == kDefaultFont ? nullptr : FontFor(kDefaultFont);
  }
  FontSlot& slot = found->second;
  return &slot;
}

void GlRenderer::UploadAtlas(FontSlot& slot) {
  // Compares revisions because laying out text may add glyphs to the atlas at any time. An
  // unchanged atlas costs only this test.
  if (slot.uploaded_revision == slot.font->AtlasRevision() && slot.texture) return;
  if (!slot.texture) glGenTextures(1, &slot.texture);
  glBindTexture(GL_TEXTURE_2D, slot.texture);
  // The atlas has one byte per pixel. GL's default row alignment of 4 would skew the picture if
  // the width were not a multiple of 4.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Sends the whole atlas again, since its height as well as its contents may have changed. The
  // single channel arrives in the shader's .r.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasWidth, slot.font->AtlasHeight(), 0, GL_RED,
               GL_UNSIGNED_BYTE, slot.font->Atlas().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  slot.uploaded_revision = slot.font->AtlasRevision();
}

void GlRenderer::DrawUi(const RenderWorld& world) {
  const ui::UiSystem* ui = world.GetEngine().FindSystem<ui::UiSystem>();
  if (!ui) return;
  // Widgets are layered by the order they are drawn in, not by depth, so the depth test is off.
  // This also makes it possible to draw them into the resolved frame, which has no depth buffer.
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // The source factor is GL_ONE because kUiFragment's output is already multiplied by its alpha;
  // SetBlend's factors would apply the alpha twice.
  glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  Program& p = *ui_program_;
  glUseProgram(p.id);
  // Widgets are measured in pixels of the full frame, whatever size the scene was drawn at.
  p.Set("u_screen", Vector2(target_size_));
  p.Set("u_texture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);

  // Consecutive items with the same texture, kind and clip go out in one draw.
  struct Batch {
    unsigned texture = 0;
    // No item has the mode -1, so the first one always starts a new batch. The flush this causes
    // finds no vertices and returns.
    int mode = -1;
    Vector2 uv_scale{1};
    bool clipped = false;
    ui::Rect clip;
    Vector4 outline_color{0};
    float outline_edge = 0.5f;
    // The clip rectangles are compared only when clipping is on: unclipped items may carry
    // different leftovers there and still share a draw. Each value that flush sends as a uniform
    // has to be part of this comparison, or items would be drawn with another item's settings.
    bool Same(const Batch& o) const {
      return texture == o.texture && mode == o.mode && uv_scale == o.uv_scale &&
             clipped == o.clipped && (!clipped || clip == o.clip) &&
             outline_edge == o.outline_edge && outline_color == o.outline_color;
    }
  } current;
  std::vector<UiVertex>& vertices = ui_scratch_;
  vertices.clear();
  // Draws the collected vertices with the settings in current, then empties the list. It must run
  // before current is replaced.
  const auto flush = [&] {
    if (vertices.empty()) return;
    if (current.clipped) {
      glEnable(GL_SCISSOR_TEST);
      // The clip is widened to whole pixels: from 10.4 to 20.2 starts at 10 and is 21 - 10 = 11
      // wide. An inside-out clip gives a size of 0 and draws nothing, whereas GL would reject a
      // negative size and keep the former scissor.
      const glm::ivec2 low = glm::ivec2(glm::floor(current.clip.min));
      const glm::ivec2 size =
          glm::max(glm::ivec2(glm::ceil(current.clip.max)) - low, glm::ivec2(0));
      glScissor(low.x, low.y, size.x, size.y);
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, current.texture);
    p.Set("u_mode", current.mode);
    p.Set("u_uv_scale", current.uv_scale);
    p.Set("u_outline_color", current.outline_color);
    p.Set("u_outline_edge", current.outline_edge);
    // Giving the buffer new storage on each flush lets the driver keep the former contents for
    // draws still under way instead of waiting for them.
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(UiVertex), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats_.draw_calls;
    stats_.triangles += static_cast<std::int64_t>(vertices.size() / 3);
    vertices.clear();
  };

  ui->ForEachDrawItem([&](const ui::UiDrawItem& item) {
    if (item.color.a <= 0) return;
    Batch wanted;
    wanted.clipped = item.clipped;
    wanted.clip = item.clip;
    FontSlot* font = nullptr;
    if (item.image) {
      wanted.mode = kUiSprite;
      wanted.texture =
          item.image->sprite ? TextureFile(item.image->sprite.name, true) : white_texture_;
    } else if (item.text) {
      font = FontFor(item.text->font);
      if (!font) return;
      wanted.mode = kUiText;
    } else {
      return;
    }
    // The item's triangles are made before it is compared with the batch, so an item that yields
    // none, such as an empty text, does not break the batch in two.
    std::vector<UiVertex> own;
    if (font) {
      AppendTextTriangles(item, *font->font, own);  // may bake glyphs, so upload after
      UploadAtlas(*font);
      wanted.texture = font->texture;
      wanted.uv_scale = {1.0f / Font::kAtlasWidth, 1.0f / font->font->AtlasHeight()};
      const ui::TextOutline* outline = item.object->GetComponent<ui::TextOutline>();
      const float drawn_size = DrawnFontSize(item, *font->font);
      // Without a drawn size the width could not be turned into atlas pixels, and the division
      // below would be by zero.
      if (outline && outline->Enabled() && outline->width > 0 && drawn_size > 0) {
        // Glyphs are baked at kBasePixels to the em; the field falls by kOnEdge / kPadding
        // levels per baked pixel away from the outline and reaches kPadding pixels out.
        const float baked =
            std::min(outline->width * Font::kBasePixels / drawn_size, Font::kPadding * 0.9f);
        // 0.5 is the glyph's own edge and the value falls to 0 at kPadding pixels. A rim of half
        // of kPadding gives 0.25, and the cap of 0.9 * kPadding gives 0.05, so the rim's edge
        // stays inside the range the field covers.
        wanted.outline_edge = 0.5f - baked * (0.5f / Font::kPadding);
        wanted.outline_color = outline->color.ToVector();
      }
    } else {
      AppendImageTriangles(item, own);
    }
    if (own.empty()) return;
    if (!current.Same(wanted)) {
      flush();
      // Taken over only after flush has drawn the older vertices with the older settings.
      current = wanted;
    }
    vertices.insert(vertices.end(), own.begin(), own.end());
  });
  // Sends the last batch, which no following item pushed out.
  flush();
  // The scissor would otherwise also cut the clears and framebuffer copies that follow.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
  // Clearing the depth buffer obeys this mask, so leaving it off could keep old depths alive in
  // the next frame.
  glDepthMask(GL_TRUE);
}

// A notch at the top edge keeps square upper corners and rounds the lower ones; a cut-out
// inside the screen (a camera hole) is rounded all round, a circle when it is square.
void GlRenderer::DrawNotch() {
  // An empty rectangle means the display has no cut-out. Coordinates are frame pixels from the
  // lower left, like the widgets'.
  if (notch_.Empty()) return;
  const float x0 = notch_.x, y0 = notch_.y, x1 = notch_.Right(), y1 = notch_.Top();
  // Half a pixel of tolerance, so a notch whose top was computed with a small rounding error still
  // counts as touching the edge.
  const bool at_top = y1 >= static_cast<float>(target_size_.y) - 0.5f;
  // Half the shorter side is the largest radius that fits: a 40 x 40 hole gets 20 and becomes a
  // circle, while a notch 40 high at the top edge gets 18.
  const float radius = std::min(notch_.width, notch_.height) * (at_top ? 0.45f : 0.5f);
  constexpr int kArcSteps = 10;
  std::vector<Vector2> outline;
  // Adds eleven points over a quarter turn, 9 degrees apart and including both ends. The arcs
  // below go round counter-clockwise, each one starting on the side where the former ended.
  const auto arc = [&](Vector2 centre, float from_degrees) {
    for (int i = 0; i <= kArcSteps; ++i) {
      const float a = (from_degrees + 90.0f * i / kArcSteps) * kDegToRad;
      outline.push_back(centre + Vector2(std::cos(a), std::sin(a)) * radius);
    }
  };
  arc({x0 + radius, y0 + radius}, 180);  // lower left
  arc({x1 - radius, y0 + radius}, 270);  // lower right
  if (at_top) {
    // Continues the same way round, upper right before upper left; swapped, the outline would
    // cross itself.
    outline.push_back({x1, y1});
    outline.push_back({x0, y1});
  } else {
    arc({x1 - radius, y1 - radius}, 0);
    arc({x0 + radius, y1 - radius}, 90);
  }
  const Vector2 centre((x0 + x1) * 0.5f, (y0 + y1) * 0.5f);
  const Vector4 black(0, 0, 0, 1);
  std::vector<UiVertex>& vertices = ui_scratch_;
  vertices.clear();
  // A fan of triangles from the centre fills the shape without gaps because the outline is convex.
  // The modulo joins the last point to the first.
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vector2 a = outline[i], b = outline[(i + 1) % outline.size()];
    vertices.push_back({centre, {0, 0}, black});
    vertices.push_back({a, {0, 0}, black});
    vertices.push_back({b, {0, 0}, black});
  }
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  Program& p = *ui_program_;
  glUseProgram(p.id);
  p.Set("u_screen", Vector2(target_size_));
  p.Set("u_texture", 0);
  // Reuses the widgets' program in sprite mode with the white texture, so the vertices' black
  // comes out unchanged.
  p.Set("u_mode", kUiSprite);
  p.Set("u_uv_scale", Vector2(1));
  p.Set("u_outline_edge", 0.5f);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, white_texture_);
  glBindVertexArray(ui_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, ui_vbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(UiVertex), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.draw_calls;
  stats_.triangles += static_cast<std::int64_t>(vertices.size() / 3);
  glBindVertexArray(0);
}

// >> targets

void GlRenderer::DeleteTargets() {
  if (scene_fbo_) glDeleteFramebuffers(1, &scene_fbo_);
  if (scene_color_) glDeleteRenderbuffers(1, &scene_color_);
  if (scene_depth_) glDeleteRenderbuffers(1, &scene_depth_);
  if (resolve_fbo_) glDeleteFramebuffers(1, &resolve_fbo_);
  if (resolve_color_) glDeleteTextures(1, &resolve_color_);
  if (scaled_fbo_) glDeleteFramebuffers(1, &scaled_fbo_);
  if (scaled_color_) glDeleteRenderbuffers(1, &scaled_color_);
  scene_fbo_ = scene_color_ = scene_depth_ = resolve_fbo_ = resolve_color_ = 0;
  scaled_fbo_ = scaled_color_ = 0;
  target_size_ = scene_size_ = {0, 0};
}

void GlRenderer::SetQuality(const QualitySettings& quality) {
  // Compared before quality_ is overwritten. The map is only dropped here; EnsureShadowMap makes
  // one of the new size when shadows are next drawn. Before Init there is no map to drop.
  if (ready_ && quality.shadow_map_size != quality_.shadow_map_size) {
    if (shadow_fbo_) glDeleteFramebuffers(1, &shadow_fbo_);
    if (shadow_map_) glDeleteTextures(1, &shadow_map_);
    shadow_fbo_ = shadow_map_ = 0;
  }
  quality_ = quality;
  quality_.render_scale = std::clamp(quality_.render_scale, 0.1f, 1.0f);
  // A sample count other than the one the targets were built with makes the next Render rebuild
  // them. It also gives multisampling another try after EnsureTargets had to fall back to 0.
  if (ready_) samples_ = std::min(quality_.samples, max_samples_);
}

void GlRenderer::EnsureTargets(glm::ivec2 size) {
  // A scene under kMinSceneSide pixels across is not drawn smaller still: in so few pixels the
  // rasteriser's depth of a large clipped triangle errs by more than the millimetres between a
  // plane and the surface it lies on (the road over the ground shows stripes of grass).
  const int short_side = std::min(size.x, size.y);
  // With a render scale of 0.5 a 1200 x 800 frame is drawn at 600 x 400, as long as 400 is not
  // under kMinSceneSide; otherwise the scale is raised until the short side reaches that. A frame
  // whose short side is no longer than kMinSceneSide gets a scale of 1 or more and is drawn at its
  // own size.
  const float scale = short_side > 0
                          ? std::max(quality_.render_scale, static_cast<float>(kMinSceneSide) /
                                                                static_cast<float>(short_side))
                          : 1.0f;
  const glm::ivec2 scene =
      scale >= 1 ? size : glm::max(glm::ivec2(glm::round(Vector2(size) * scale)), glm::ivec2(1));
  // Only a smaller scene is composed in the window. At full size the widgets are drawn into the
  // scene's own target, which still has to be resolved into a frame.
  const bool in_window = compose_in_window_ && scene != size;
  if (size == target_size_ && scene == scene_size_ && samples_ == built_samples_ &&
      in_window == composed_in_window_)
    return;
  DeleteTargets();
  composed_in_window_ = in_window;
  // Builds the scene's framebuffer with the given number of samples, where 0 means an ordinary
  // one, and tells whether the driver accepts it. It overwrites the stored names, so former
  // targets must be deleted first.
  const auto make_scene = [&](int samples) {
    glGenFramebuffers(1, &scene_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    glGenRenderbuffers(1, &scene_color_);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, scene.x, scene.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scene_color_);
    glGenRenderbuffers(1, &scene_depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, scene_depth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, scene.x,
                                     scene.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scene_depth_);
    return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  };
  if (!make_scene(samples_) && samples_ > 0) {
    // Deletes what the refused attempt created before its names are overwritten. The 0 in samples_
    // ends up in built_samples_ below, so the next frame finds the targets matching and does not
    // repeat the attempt.
    DeleteTargets();
    samples_ = 0;  // the driver refuses multisampling at this size: draw without
    make_scene(0);
  }
  // GL does not allow a multisampled picture to be resolved and stretched in one copy, hence the
  // extra target. Without multisampling the scene is stretched directly and scaled_fbo_ stays 0.
  if (scene != size && samples_ > 0) {
    // A multisampled scene resolves at its own size before it is stretched to the frame.
    glGenFramebuffers(1, &scaled_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, scaled_fbo_);
    glGenRenderbuffers(1, &scaled_color_);
    glBindRenderbuffer(GL_RENDERBUFFER, scaled_color_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_RGBA8, scene.x, scene.y);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaled_color_);
  }
  // When composing in the window no target is made and resolve_fbo_ keeps the 0 from
  // DeleteTargets, which is the window's framebuffer.
  if (!in_window) {
    glGenFramebuffers(1, &resolve_fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    glGenTextures(1, &resolve_color_);
    glBindTexture(GL_TEXTURE_2D, resolve_color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, resolve_color_, 0);
  }
  // Recorded last: these values are what the test at the top compares against in the next frame.
  target_size_ = size;
  scene_size_ = scene;
  built_samples_ = samples_;
}

void GlRenderer::EnsureShadowMap() {
  // Looks only at whether a map exists, not at its size. That is enough because SetQuality drops
  // the map when the size changes.
  if (shadow_fbo_) return;
  glGenTextures(1, &shadow_map_);
  glBindTexture(GL_TEXTURE_2D, shadow_map_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, quality_.shadow_map_size,
               quality_.shadow_map_size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
  // With the comparison mode below, linear filtering blends the results of four depth comparisons,
  // which gives the shader its soft 2 x 2 taps.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Needed for reading the map through sampler2DShadow. With GL_LEQUAL a sample counts as lit (1)
  // when its depth is no greater than the depth stored in the map.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadow_fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadow_map_, 0);
  // The framebuffer has no colour image. Some desktop drivers call it incomplete unless the draw
  // and read buffers are set to none.
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
}

// >> frame

void GlRenderer::Render(const RenderWorld& world, glm::ivec2 size) {
  // Reset before the early return, so a frame that is not drawn reports zero work instead of the
  // former frame's.
  stats_ = {};
  if (!ready_ || size.x <= 0 || size.y <= 0) return;
  EnsureTargets(size);
  // Has to come before the cameras: the shadow pass and DrawBatches draw only batches that are
  // already in the cache.
  UploadBatches(world);
  const std::vector<Camera*> cameras = world.CamerasInDrawOrder();
  // Each camera clears the target itself, so without one it must happen here, or the frame would
  // show old or undefined contents under the widgets.
  if (cameras.empty()) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    glViewport(0, 0, scene_size_.x, scene_size_.y);
    glClearColor(0.08f, 0.09f, 0.11f, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  for (const Camera* camera : cameras) DrawCamera(world, *camera, scene_size_);
  // At equal size the widgets go into the scene's target before it is resolved and share its
  // multisampling. Here resolve_fbo_ is always a real target, since composing in the window
  // requires a smaller scene.
  if (scene_size_ == size) {
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    glViewport(0, 0, size.x, size.y);
    DrawUi(world);
    DrawNotch();
    glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  } else {
    // A scene drawn smaller is stretched to the frame; the widgets go on top at full size.
    unsigned from = scene_fbo_;
    if (scaled_fbo_) {
      glBindFramebuffer(GL_READ_FRAMEBUFFER, scene_fbo_);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, scaled_fbo_);
      glBlitFramebuffer(0, 0, scene_size_.x, scene_size_.y, 0, 0, scene_size_.x, scene_size_.y,
                        GL_COLOR_BUFFER_BIT, GL_NEAREST);
      from = scaled_fbo_;
    }
    // resolve_fbo_ is 0 (the window) when composing there: a frame-sized target saved.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, resolve_fbo_);
    glBlitFramebuffer(0, 0, scene_size_.x, scene_size_.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT,
                      GL_LINEAR);
    // The copy set the read and draw bindings separately; this points both at the frame for the
    // widgets.
    glBindFramebuffer(GL_FRAMEBUFFER, resolve_fbo_);
    glViewport(0, 0, size.x, size.y);
    DrawUi(world);
    DrawNotch();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Copies the finished frame to the window, stretching it when the sizes differ. It does not swap
// the buffers; that is left to the caller.
void GlRenderer::Present(glm::ivec2 window_pixels) {
  if (!ready_ || target_size_.x <= 0) return;
  if (composed_in_window_) return;  // the frame is in the back buffer already
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, window_pixels.x, window_pixels.y);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  // Equal sizes are copied texel for texel; filtering is needed only when stretching.
  glBlitFramebuffer(0, 0, target_size_.x, target_size_.y, 0, 0, window_pixels.x, window_pixels.y,
                    GL_COLOR_BUFFER_BIT, target_size_ == window_pixels ? GL_NEAREST : GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

Bitmap GlRenderer::ReadPixels() const {
  Bitmap image;
  // An empty bitmap tells the caller that no frame has been drawn yet.
  if (!ready_ || target_size_.x <= 0) return image;
  image.width = target_size_.x;
  image.height = target_size_.y;
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(image.width) * image.height * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, resolve_fbo_);
  // A frame composed in the window lives in the back buffer, whose contents are undefined after a
  // swap, so in that case the pixels have to be read before the buffers are swapped.
  glReadBuffer(composed_in_window_ ? GL_BACK : GL_COLOR_ATTACHMENT0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // GL rows start at the bottom; images start at the top.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
  image.pixels.resize(rows.size());
  for (int y = 0; y < image.height; ++y)
    std::copy_n(&rows[(image.height - 1 - y) * stride], stride, &image.pixels[y * stride]);
  // Blending leaves arbitrary values in the frame's alpha. Setting it to 255 keeps a saved picture
  // from turning see-through in places.
  for (std::size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

void GlRenderer::DrawCamera(const RenderWorld& world, const Camera& camera, glm::ivec2 size) {
  ++stats_.cameras;
  CameraFrame frame;
  frame.camera = &camera;
  frame.view = camera.ViewMatrix();
  // The cast avoids integer division; the height is above 0 because Render refuses empty frames
  // and EnsureTargets keeps the scene at least 1 pixel high.
  frame.projection = camera.ProjectionMatrix(static_cast<float>(size.x) / size.y);
  frame.view_proj = frame.projection * frame.view;
  frame.seen = Frustum::Of(frame.view_proj);
  const Transform& t = camera.GetTransform();
  const Quaternion rotation = t.Rotation();
  frame.position = t.Position();
  frame.right = rotation * Vector3(1, 0, 0);
  frame.up = rotation * Vector3(0, 1, 0);
  frame.forward = rotation * Vector3(0, 0, 1);

  const Sky* sky = camera.draw_sky ? world.ActiveSky() : nullptr;
  // Fog takes the colour of what lies behind the scene, so distant objects fade into the
  // background.
  frame.fog_color = sky ? Rgb(sky->horizon_color) : Rgb(camera.clear_color);
  // With a far plane at 200 the fog starts at 110 and is complete at 200, so objects are fully
  // faded by the time the far plane cuts them off.
  frame.fog_range = {camera.far * 0.55f, camera.far};

  const DirectionalLight* light = world.Light();
  // The programs are asked for last, so they are compiled only once a light really casts shadows.
  // If that fails, the camera is drawn with the plain mesh program.
  if (light && light->shadows && light->shadow_strength > 0 && ShadowsOn() &&
      EnsureShadowPrograms()) {
    frame.light_view_proj = ShadowPass(world, *light, camera);
    frame.shadows = true;
  }

  // Bound after the shadow pass, which leaves its own framebuffer and viewport set.
  glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
  glViewport(0, 0, size.x, size.y);
  // The clear below obeys both masks, so they are opened first.
  glDepthMask(GL_TRUE);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color clear = camera.clear_color;
  glClearColor(clear.r, clear.g, clear.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  glEnable(GL_DEPTH_TEST);
  // GL_LEQUAL, not GL_LESS as in the shadow pass: the sky lies exactly at the cleared depth of 1.
  glDepthFunc(GL_LEQUAL);
  DrawMeshes(world, frame, false);
  // After the opaque meshes, so the depth test skips the sky's costly pixels they cover.
  if (sky) DrawSky(world, frame);
  // Trails, transparent meshes and particles blend with what is already there and write no depth,
  // so they have to follow the opaque meshes and the sky.
  DrawTrails(world, frame);
  DrawMeshes(world, frame, true);
  DrawParticles(world, frame);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
}

Matrix4 GlRenderer::ShadowPass(const RenderWorld& world, const DirectionalLight& light,
                               const Camera& camera) {
  // Draws the scene's depth as the light sees it and returns the matrix that takes world positions
  // into the map, which DrawMeshes needs for looking shadows up. EnsureShadowPrograms must have
  // succeeded before, since shadow_program_ is used unchecked.
  EnsureShadowMap();
  // At least 1, so the texel size and the projection below never come from an empty square.
  const float extent = std::max(light.shadow_distance * quality_.shadow_distance, 1.0f);
  const int map_size = quality_.shadow_map_size;
  // Centre the map where the camera looks at the ground, within reach of the shadow square.
  const Transform& eye = camera.GetTransform();
  const Vector3 forward = eye.Forward();
  float reach = extent * 0.5f;
  // Distance along the view to the ground at height 0: from a height of 10 with forward.y = -0.5
  // it is 20, unless half the square is less. Views close to level are left out because the
  // distance would grow without limit.
  if (forward.y < -0.05f) reach = std::min(reach, -eye.Position().y / forward.y);
  // A camera below the ground gives a negative distance; the map is then centred on the camera
  // itself.
  const Vector3 focus = eye.Position() + forward * std::max(reach, 0.0f);

  const Vector3 direction = light.Direction();
  // lookAt needs an up vector that is not parallel to the view, so a light from almost straight
  // above or below gets another one.
  const Vector3 up = std::abs(direction.y) > 0.99f ? Vector3(0, 0, 1) : Vector3(0, 1, 0);
  // Looks from the origin, not from the focus, so the view depends on the light's direction alone.
  // The texel grid then stays put in the world, which the snapping below relies on.
  const Matrix4 view = glm::lookAt(Vector3(0), direction, up);
  // Snap the centre to whole shadow texels so shadows do not crawl as the camera moves.
  Vector3 centre = Vector3(view * Vector4(focus, 1));
  // A square 100 wide on a map of 2048 has texels of about 0.049. The centre moves in steps of
  // that size.
  const float texel = extent / static_cast<float>(map_size);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const float half = extent * 0.5f;
  // Reaches well beyond the square towards and away from the light, so tall or distant objects
  // between the light and the square still cast their shadows into it.
  const float depth_reach = extent + 100.0f;
  // The view looks along negative z, so the focus lies at a distance of -centre.z; the near and
  // far planes are set evenly on either side of it.
  const Matrix4 projection =
      glm::ortho(centre.x - half, centre.x + half, centre.y - half, centre.y + half,
                 -centre.z - depth_reach, -centre.z + depth_reach);
  const Matrix4 light_view_proj = projection * view;

  glBindFramebuffer(GL_FRAMEBUFFER, shadow_fbo_);
  glViewport(0, 0, map_size, map_size);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LESS);
  // Both sides of a face are drawn, so a plane casts its shadow whichever side the light is on.
  glDisable(GL_CULL_FACE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depths slightly away from the light, more on slanted faces. Together with
  // the bias in kMeshFragment it keeps surfaces from shadowing themselves.
  glPolygonOffset(1.5f, 3.0f);
  glUseProgram(shadow_program_->id);
  const Frustum box = Frustum::Of(light_view_proj);
  for (const MeshRenderer* mesh : world.Meshes()) {
    // Meshes that are part of a batch are left to the loop over the batches below; drawing them
    // here too would do the work twice.
    if (!mesh->visible || !mesh->cast_shadows || mesh->material.Transparent() || mesh->InBatch())
      continue;
    const Matrix4 model = mesh->GetTransform().LocalToWorld();
    Vector3 middle;
    float radius = 0;
    MeshBounds(model, middle, radius);
    // Tested against the light's box, not the camera's view: an object behind the camera can still
    // throw a shadow into the picture.
    if (!box.MaySee(middle, radius)) continue;
    const GpuMesh& gpu = MeshFor(mesh->mesh);
    shadow_program_->Set("u_light_model", light_view_proj * model);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
    stats_.triangles += gpu.index_count / 3;
  }
  for (StaticBatch* batch : world.Batches()) {
    const auto cached = batches_.find(batch);
    if (cached == batches_.end()) continue;
    const Matrix4 frame_of_batch = batch->GetTransform().LocalToWorld();
    shadow_program_->Set("u_light_model", light_view_proj * frame_of_batch);
    const std::vector<StaticBatch::ShadowGroup>& groups = batch->ShadowGroups();
    // Entry i of the batch's list and entry i of the cache describe the same group. The double
    // limit keeps the index valid in both should their lengths differ.
    for (std::size_t i = 0; i < groups.size() && i < cached->second.shadows.size(); ++i) {
      if (!BoxMaySee(groups[i].bounds_min, groups[i].bounds_max, frame_of_batch, box)) continue;
      const GpuMesh& gpu = cached->second.shadows[i];
      glBindVertexArray(gpu.vao);
      glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
      ++stats_.draw_calls;
      stats_.triangles += gpu.index_count / 3;
    }
  }
  // Left on, the offset would also shift the depths of the scene.
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindVertexArray(0);
  return light_view_proj;
}

void GlRenderer::DrawSky(const RenderWorld& world, const CameraFrame& frame) {
  // Follows the pointer unchecked: DrawCamera calls this only when there is an active sky.
  const Sky& sky = *world.ActiveSky();
  Matrix4 rotation_only = frame.view;
  // Without the camera's position the sky seems infinitely far away. It also means that a camera
  // that moves without turning leaves the key below unchanged and reuses the picture.
  rotation_only[3] = Vector4(0, 0, 0, 1);
  const Matrix4 inverse = glm::inverse(frame.projection * rotation_only);
  const DirectionalLight* light = world.Light();
  const Vector3 sun_direction = light ? -light->Direction() : Vector3(0, 1, 0);
  const Vector3 sun_color = light ? Rgb(light->color) * light->intensity : Vector3(0);
  const Vector4 clouds(sky.material.GetFloat(Sky::kCloudsHeight, 0.2f),
                       sky.material.GetFloat(Sky::kCloudsRotation) * kDegToRad,
                       sky.material.GetFloat(Sky::kCloudsCover, 0.5f), 0);
  // A 1280 x 720 scene gets a 640 x 360 sky, a quarter of the pixels.
  const glm::ivec2 size = glm::max(scene_size_ / 2, glm::ivec2(1));

  // The clouds cost many noise samples per pixel: draw them at half size, and only when
  // something they depend on changed.
  std::vector<float> key(glm::value_ptr(inverse), glm::value_ptr(inverse) + 16);
  // The key has to hold each value the sky shader uses. A uniform added below but not here would
  // leave an old picture on screen after it changed.
  for (const Color& c : {sky.top_color, sky.horizon_color, sky.ground_color, sky.material.color})
    key.insert(key.end(), {c.r, c.g, c.b, c.a});
  key.insert(key.end(), {clouds.x, clouds.y, clouds.z, sun_direction.x, sun_direction.y,
                         sun_direction.z, sun_color.x, sun_color.y, sun_color.z,
                         static_cast<float>(size.x), static_cast<float>(size.y)});
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(empty_vao_);
  if (key != sky_key_) {
    // The size is part of the key, so a resize always gets this far. The first call comes through
    // here too and creates the framebuffer and texture.
    if (sky_size_ != size) {
      if (!sky_fbo_) {
        glGenFramebuffers(1, &sky_fbo_);
        glGenTextures(1, &sky_texture_);
      }
      glBindTexture(GL_TEXTURE_2D, sky_texture_);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   nullptr);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glBindFramebuffer(GL_FRAMEBUFFER, sky_fbo_);
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sky_texture_, 0);
      sky_size_ = size;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, sky_fbo_);
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_DEPTH_TEST);
    Program& p = *sky_program_;
    glUseProgram(p.id);
    p.Set("u_inv_view_proj", inverse);
    p.Set("u_top", Rgb(sky.top_color));
    p.Set("u_horizon", Rgb(sky.horizon_color));
    p.Set("u_ground", Rgb(sky.ground_color));
    p.Set("u_cloud_color", sky.material.color.ToVector());
    p.Set("u_clouds_height", clouds.x);
    p.Set("u_clouds_rotation", clouds.y);
    p.Set("u_clouds_cover", clouds.z);
    p.Set("u_sun_direction", sun_direction);
    p.Set("u_sun_color", sun_color);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.draw_calls;
    ++stats_.triangles;
    sky_key_ = std::move(key);
    // Goes back to the scene, since the copy below and the later passes draw there.
    glBindFramebuffer(GL_FRAMEBUFFER, scene_fbo_);
    glViewport(0, 0, scene_size_.x, scene_size_.y);
  }

  // The triangle lies at depth 1 and passes only where nothing was drawn. Writing depth is off, as
  // the buffer holds that value there already.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  Program& c = *sky_copy_program_;
  glUseProgram(c.id);
  c.Set("u_sky", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, sky_texture_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.draw_calls;
  ++stats_.triangles;
  glDepthMask(GL_TRUE);
}

void GlRenderer::DrawMeshes(const RenderWorld& world, const CameraFrame& frame, bool transparent) {
  std::vector<const MeshRenderer*>& list = mesh_scratch_;
  CollectMeshes(world, frame.seen, transparent, frame.position, frame.forward, list);
  // In the opaque pass an empty list is no reason to stop as long as there are batches, which are
  // drawn at the end of this method.
  if (list.empty() && (transparent || world.Batches().empty())) return;
  if (transparent) {
    glEnable(GL_BLEND);
    SetBlend(false);
    // Transparent surfaces are tested against the opaque ones but write no depth, so one does not
    // hide another drawn after it.
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }

  // Chosen before anything else because SetSurface and DrawBatches set their uniforms through
  // mesh_in_use_. The program with shadows is used only when the pass has filled the map.
  mesh_in_use_ = frame.shadows ? shadowed_mesh_program_.get() : mesh_program_.get();
  Program& p = *mesh_in_use_;
  glUseProgram(p.id);
  p.Set("u_view_proj", frame.view_proj);
  p.Set("u_camera_position", frame.position);
  p.Set("u_fog_color", frame.fog_color);
  p.Set("u_fog_range", frame.fog_range);
  const DirectionalLight* light = world.Light();
  // Without a light the direction no longer matters: its colour is 0 and the ambient light is 1,
  // so the meshes show their own colours almost flat.
  p.Set("u_to_light", light ? -light->Direction() : Vector3(0, 1, 0));
  p.Set("u_light_color", light ? Rgb(light->color) * light->intensity : Vector3(0));
  p.Set("u_ambient", light ? Rgb(light->ambient) : Vector3(1));
  p.Set("u_texture", 0);
  if (frame.shadows) {
    p.Set("u_light_view_proj", frame.light_view_proj);
    p.Set("u_shadow_strength", light ? light->shadow_strength : 0.0f);
    p.Set("u_shadow_texel", 1.0f / static_cast<float>(std::max(quality_.shadow_map_size, 1)));
    p.Set("u_shadow_map", 1);
    // The shadow map sits on unit 1 and stays there for the pass. Unit 0 is made active again
    // because SetSurface binds the materials' textures to whichever unit is active.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadow_map_);
    glActiveTexture(GL_TEXTURE0);
  }

  glCullFace(GL_BACK);
  // Starts afresh in each pass, so the first SetSurface sends everything instead of trusting
  // values set for another program or pass.
  DrawState state;
  for (const MeshRenderer* mesh : list) {
    const Matrix4 model = mesh->GetTransform().LocalToWorld();
    const glm::mat3 linear(model);
    p.Set("u_model", model);
    // Normals need the inverse transpose to stay at right angles to a stretched surface: a scale
    // of (2, 1, 1) halves their x instead of doubling it. The shader normalises the result.
    p.Set("u_normal_matrix", glm::inverseTranspose(linear));
    SetSurface(state, mesh->material, mesh->mesh == MeshShape::kPlane,
               glm::determinant(linear) < 0);
    const GpuMesh& gpu = MeshFor(mesh->mesh);
    glBindVertexArray(gpu.vao);
    glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
    ++stats_.draw_calls;
    stats_.triangles += gpu.index_count / 3;
  }
  // Batches continue with the same state, so a material shared with the last mesh is not sent
  // again.
  if (!transparent) DrawBatches(world, frame, state);
  glBindVertexArray(0);
  glDisable(GL_CULL_FACE);
  // SetSurface may have left either winding, so GL's default is restored.
  glFrontFace(GL_CCW);
  glDepthMask(GL_TRUE);
}

// Sends only what differs from the surface drawn before, which state remembers. That holds as long
// as nothing else changes these uniforms, the culling, the winding or the bound texture during the
// pass.
void GlRenderer::SetSurface(DrawState& state, const Material& m, bool double_sided, bool mirrored) {
  Program& p = *mesh_in_use_;
  const bool first = !state.started;
  state.started = true;
  // Planes are one-sided in the mesh but drawn from both sides.
  if (first || state.culling == double_sided) {
    if (double_sided)
      glDisable(GL_CULL_FACE);
    else
      glEnable(GL_CULL_FACE);
    state.culling = !double_sided;
  }
  // Meshes wind counter-clockwise about their outward normals; the left-handed view shows
  // those clockwise on screen. A mirroring scale turns that round again.
  if (first || state.mirrored != mirrored) {
    glFrontFace(mirrored ? GL_CCW : GL_CW);
    state.mirrored = mirrored;
  }
  const Vector4 color = m.color.ToVector();
  if (first || color != state.color) p.Set("u_color", state.color = color);
  // The emission's alpha acts as its strength and is multiplied in here; the shader only adds the
  // result.
  const Vector4 emission(Rgb(m.emission) * m.emission.a, 0);
  if (first || emission != state.emission) p.Set("u_emission", Vector3(state.emission = emission));
  if (first || (m.unlit ? 1 : 0) != state.unlit) p.Set("u_unlit", state.unlit = m.unlit ? 1 : 0);
  if (first || m.tiling != state.tiling) p.Set("u_tiling", state.tiling = m.tiling);
  // Comparing names first saves the cache lookup in Texture. Different names can still lead to the
  // same texture, the white one for instance, so the binding has its own test. Only a pointer to
  // the name is kept, so the material has to live until the pass ends.
  if (first || !state.texture_name || *state.texture_name != m.texture) {
    const unsigned texture = Texture(m.texture);
    if (first || texture != state.texture) glBindTexture(GL_TEXTURE_2D, texture);
    state.texture = texture;
    state.texture_name = &m.texture;
  }
}

const GlRenderer::GpuMesh& GlRenderer::MeshFor(MeshShape shape) const {
  // A detail level beyond the last set uses the last set, and a shape beyond the list wraps round,
  // so neither index leaves its array. Init must have filled the sets.
  const std::vector<GpuMesh>& set =
      meshes_[std::min(static_cast<std::size_t>(quality_.mesh_detail), meshes_.size() - 1)];
  return set[static_cast<std::size_t>(shape) % set.size()];
}

// >> batches

GlRenderer::GpuMesh GlRenderer::UploadMesh(const void* vertices, std::size_t vertex_bytes,
                                           const std::vector<std::uint32_t>& indices) {
  GpuMesh mesh;
  glGenVertexArrays(1, &mesh.vao);
  // Bound before the index buffer, because the vertex array records that binding; a draw then
  // needs only the vertex array. The vertex buffer is recorded only when an attribute is
  // described, so the caller must do that right after this returns, while both are still bound.
  glBindVertexArray(mesh.vao);
  glGenBuffers(1, &mesh.vbo);
  glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertex_bytes), vertices, GL_STATIC_DRAW);
  glGenBuffers(1, &mesh.ibo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER,
               static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
               GL_STATIC_DRAW);
  mesh.index_count = static_cast<int>(indices.size());
  return mesh;
}

void GlRenderer::DeleteMesh(GpuMesh& mesh) {
  // The names are not zeroed, so the caller has to drop the mesh afterwards or a second call would
  // delete names GL may have given out again.
  glDeleteVertexArrays(1, &mesh.vao);
  glDeleteBuffers(1, &mesh.vbo);
  glDeleteBuffers(1, &mesh.ibo);
}

void GlRenderer::DeleteBatch(GpuBatch& batch) {
  for (std::vector<GpuMesh>* list : {&batch.groups, &batch.shadows}) {
    for (GpuMesh& group : *list) DeleteMesh(group);
    list->clear();
  }
}

// Brings every batch's merged meshes to the GPU when they were rebuilt, and lets go of
// batches that are gone. The batch's own copy is freed once uploaded.
void GlRenderer::UploadBatches(const RenderWorld& world) {
  // Marks the cached batches as unseen; those the world no longer lists keep the mark and are
  // removed at the end.
  for (auto& [key, gpu] : batches_) gpu.seen = false;
  for (StaticBatch* batch : world.Batches()) {
    // May rebuild the merged meshes for the current detail and shadow settings, so it has to run
    // before the revision is compared.
    batch->Refresh(quality_.mesh_detail, ShadowsOn());
    GpuBatch& gpu = batches_[batch];
    gpu.seen = true;
    if (gpu.revision == batch->Revision()) continue;
    // A rebuilt batch may have fewer groups or others, so the old meshes go first and the lists
    // are filled again from the start.
    DeleteBatch(gpu);
    gpu.revision = batch->Revision();
    for (const StaticBatch::Group& group : batch->Groups()) {
      gpu.groups.push_back(UploadMesh(group.mesh.vertices.data(),
                                      group.mesh.vertices.size() * sizeof(MeshVertex),
                                      group.mesh.indices));
      PointAtMeshVertices();
    }
    for (const StaticBatch::ShadowGroup& group : batch->ShadowGroups()) {
      gpu.shadows.push_back(UploadMesh(group.positions.data(),
                                       group.positions.size() * sizeof(Vector3), group.indices));
      // Shadow groups hold bare positions packed one after another, which is all kShadowVertex
      // reads.
      FloatAttribute(0, 3, sizeof(Vector3), 0);
    }
    // The lists of groups with their bounds and materials are still used for drawing after this;
    // only the vertices and indices may go.
    batch->ReleaseGeometry();
  }
  glBindVertexArray(0);
  for (auto it = batches_.begin(); it != batches_.end();) {
    if (it->second.seen) {
      ++it;
      continue;
    }
    // The key of a batch that is gone is never followed, only its GPU meshes are deleted. erase
    // returns the next entry, so the loop must not step on by itself.
    DeleteBatch(it->second);
    it = batches_.erase(it);
  }
}

void GlRenderer::DrawBatches(const RenderWorld& world, const CameraFrame& frame, DrawState& state) {
  Program& p = *mesh_in_use_;
  for (StaticBatch* batch : world.Batches()) {
    const auto cached = batches_.find(batch);
    if (cached == batches_.end()) continue;
    const Matrix4 frame_of_batch = batch->GetTransform().LocalToWorld();
    const glm::mat3 linear(frame_of_batch);
    // Set once for the batch: its groups are all placed by the same matrix and differ only in
    // their surface.
    p.Set("u_model", frame_of_batch);
    p.Set("u_normal_matrix", glm::inverseTranspose(linear));
    const bool mirrored = glm::determinant(linear) < 0;
    const std::vector<StaticBatch::Group>& groups = batch->Groups();
    for (std::size_t i = 0; i < groups.size() && i < cached->second.groups.size(); ++i) {
      const StaticBatch::Group& group = groups[i];
      // Groups are tested one by one, so a large batch costs only the parts the camera may see.
      if (!BoxMaySee(group.bounds_min, group.bounds_max, frame_of_batch, frame.seen)) continue;
      SetSurface(state, group.material, group.double_sided, mirrored);
      const GpuMesh& gpu = cached->second.groups[i];
      glBindVertexArray(gpu.vao);
      glDrawElements(GL_TRIANGLES, gpu.index_count, GL_UNSIGNED_INT, nullptr);
      ++stats_.draw_calls;
      stats_.triangles += gpu.index_count / 3;
    }
  }
}

void GlRenderer::DrawEffect(const std::vector<EffectVertex>& vertices, int shape, unsigned texture,
                            bool additive, const CameraFrame& frame) {
  // A trail or emitter that produced no triangles ends here and costs no draw call.
  if (vertices.empty()) return;
  Program& p = *effect_program_;
  glUseProgram(p.id);
  p.Set("u_view_proj", frame.view_proj);
  p.Set("u_shape", shape);
  p.Set("u_texture", 0);
  glActiveTexture(GL_TEXTURE0);
  // Ribbons and dots pass 0 and do not read the texture; the white one keeps a valid texture bound
  // all the same.
  glBindTexture(GL_TEXTURE_2D, texture ? texture : white_texture_);
  glEnable(GL_BLEND);
  SetBlend(additive);
  // Depth writing stays off on return. DrawMeshes sets the mask it needs, and DrawCamera opens it
  // again at the end.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(effect_vao_);
  glBindBuffer(GL_ARRAY_BUFFER, effect_vbo_);
  glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(EffectVertex), vertices.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  ++stats_.draw_calls;
  stats_.triangles += static_cast<std::int64_t>(vertices.size() / 3);
  glBindVertexArray(0);
}

void GlRenderer::DrawTrails(const RenderWorld& world, const CameraFrame& frame) {
  const EffectView view{frame.position, frame.right, frame.up, frame.forward};
  for (const TrailRenderer* trail : world.Trails()) {
    // The list is shared with DrawParticles and reused to save allocations. It is cleared for each
    // trail because each has its own texture and blending and goes out as its own draw.
    scratch_.clear();
    AppendTrailRibbon(*trail, view, scratch_);
    const bool textured = !trail->texture.empty();
    DrawEffect(scratch_, textured ? kShapeLaidTexture : kShapeRibbon,
               textured ? Texture(trail->texture) : 0, trail->additive, frame);
  }
}

void GlRenderer::DrawParticles(const RenderWorld& world, const CameraFrame& frame) {
  const EffectView view{frame.position, frame.right, frame.up, frame.forward};
  for (const ParticleEmitter* emitter : world.Emitters()) {
    if (emitter->Particles().empty()) continue;
    scratch_.clear();
    // The camera's axes in view let the billboards be built facing it, so this has to be done
    // again for each camera. The quality's particle share is handed on to thin the particles out.
    AppendParticleBillboards(*emitter, view, quality_.particle_share, scratch_);
    const bool textured = !emitter->texture.empty();
    DrawEffect(scratch_, textured ? kShapeTexture : kShapeDot,
               textured ? Texture(emitter->texture) : 0, emitter->additive, frame);
  }
}

}  // namespace platform
