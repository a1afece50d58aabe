// The desktop renderer: draws a RenderWorld with OpenGL 3.3 core into an offscreen target
// (multisampled where the driver allows), then presents it to the window. Offscreen first, so
// screenshots read the same pixels whether or not the window is visible; a presented frame
// whose scene is drawn smaller is composed in the window itself (SetComposeInWindow).
//
//   GlRenderer renderer(engine.GetResources());
//   if (Status ready = renderer.Init(); !ready) ...        // with a current GL context
//   renderer.Render(engine.System<RenderWorld>(), {width, height});
//   renderer.Present({width, height});  SDL_GL_SwapWindow(window);
//   Bitmap shot = renderer.ReadPixels();
//
// Per camera: shadow map from the first light, clear colour, opaque meshes and merged batches
// (static_batch.h, one draw per group), the sky where they left room (drawn at half
// size and kept while nothing it shows changes), trails, see-through meshes far to near,
// particles far to near. Then the widgets, and over everything the notch of an emulated phone.
// Meshes and groups wholly outside the camera's view (or the shadow map's box) are skipped.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/resources.h"
#include "platform/core/result.h"
#include "platform/device/device.h"
#include "platform/render/bitmap.h"
#include "platform/render/effect_mesh.h"
#include "platform/render/font.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"
#include "platform/render/quality.h"
#include "platform/render/render_world.h"
#include "platform/render/ui_mesh.h"

namespace platform {

class Camera;
class DirectionalLight;
class StaticBatch;
class MeshRenderer;

struct RenderStats {
  int cameras = 0;
  int draw_calls = 0;
  std::int64_t triangles = 0;
};

class GlRenderer {
 public:
  explicit GlRenderer(const Resources& resources);
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;
  ~GlRenderer();

  // Loads GL functions, compiles shaders, uploads the built-in meshes. Needs a current context.
  Status Init();
  // The fewest pixels across the scene is drawn in, whatever the render scale.
  static constexpr int kMinSceneSide = 288;
  // Draws every active camera of `world` into the offscreen target of `size` pixels.
  void Render(const RenderWorld& world, glm::ivec2 size);
  // Copies the last frame to the window's framebuffer, scaled to `window_pixels`.
  void Present(glm::ivec2 window_pixels);
  // A frame whose scene is drawn smaller is stretched straight into the window's back buffer
  // and its widgets drawn there, without a frame-sized offscreen target (a window that is
  // presented at the size it is rendered at). Off: every frame goes offscreen first, so a
  // screenshot reads the same pixels whether or not the window is visible.
  void SetComposeInWindow(bool in_window) { compose_in_window_ = in_window; }
  // The last frame went to the window's back buffer.
  bool ComposedInWindow() const { return composed_in_window_; }
  // The last frame, rows top first, opaque.
  Bitmap ReadPixels() const;
  const RenderStats& Stats() const { return stats_; }
  // Takes effect from the next frame; targets and the shadow map follow it.
  void SetQuality(const QualitySettings& quality);
  const QualitySettings& Quality() const { return quality_; }
  glm::ivec2 SceneSize() const { return scene_size_; }
  // The cut-out of the emulated phone, in pixels of the frame, drawn black over it; empty:
  // none.
  void SetNotch(const ScreenRect& notch) { notch_ = notch; }

  // A texture by content name ("road" is content/textures/road.png); white when it is missing
  // or broken, reported once with its path.
  unsigned Texture(const std::string& name);

  // Text without a font of its own is set in this one: the content's copy when it carries
  // one, else the system's (kDefaultFontFile).
  static constexpr const char* kDefaultFont = "fonts/DejaVuSans-Bold";

 private:
  struct Program;
  struct ProgramSource;
  Status BuildPrograms(std::span<const ProgramSource> sources);
  // Builds the shadow programs once; false (reported once) when they do not compile.
  bool EnsureShadowPrograms();
  // An indexed mesh as the GPU holds it: a built-in shape or a batch's merged group.
  struct GpuMesh {
    unsigned vao = 0, vbo = 0, ibo = 0;
    int index_count = 0;
  };
  // A batch's merged meshes as the GPU holds them.
  struct GpuBatch {
    std::uint64_t revision = 0;
    std::vector<GpuMesh> groups, shadows;
    bool seen = false;
  };
  struct CameraFrame;
  struct FontSlot {
    std::unique_ptr<Font> font;  // null: the file is missing or broken
    unsigned texture = 0;
    int uploaded_revision = -1;
  };

  unsigned TextureFile(const std::string& resource, bool sprite);
  FontSlot* FontFor(const std::string& name);
  void UploadAtlas(FontSlot& slot);
  void DrawUi(const RenderWorld& world);
  void DrawNotch();

  void EnsureTargets(glm::ivec2 size);
  void DeleteTargets();
  void EnsureShadowMap();
  // The quality draws shadows (where the scene's light casts them).
  bool ShadowsOn() const { return quality_.shadow_map_size > 0 && quality_.shadow_distance > 0; }
  void DrawCamera(const RenderWorld& world, const Camera& camera, glm::ivec2 size);
  Matrix4 ShadowPass(const RenderWorld& world, const DirectionalLight& light, const Camera& camera);
  void DrawSky(const RenderWorld& world, const CameraFrame& frame);
  void DrawMeshes(const RenderWorld& world, const CameraFrame& frame, bool transparent);
  // What the mesh program was last set to within one pass, so repeats are not sent again.
  struct DrawState {
    bool started = false;
    bool culling = false, mirrored = false;
    Vector4 color{0}, emission{0};
    Vector2 tiling{0};
    int unlit = -1;
    const std::string* texture_name = nullptr;
    unsigned texture = 0;
  };
  void SetSurface(DrawState& state, const Material& material, bool double_sided, bool mirrored);
  void DrawBatches(const RenderWorld& world, const CameraFrame& frame, DrawState& state);
  void UploadBatches(const RenderWorld& world);
  // Leaves the new mesh's vertex array bound, for the caller to point at its vertices.
  static GpuMesh UploadMesh(const void* vertices, std::size_t vertex_bytes,
                            const std::vector<std::uint32_t>& indices);
  static void DeleteMesh(GpuMesh& mesh);
  void DeleteBatch(GpuBatch& batch);
  const GpuMesh& MeshFor(MeshShape shape) const;
  void DrawTrails(const RenderWorld& world, const CameraFrame& frame);
  void DrawParticles(const RenderWorld& world, const CameraFrame& frame);
  void DrawEffect(const std::vector<EffectVertex>& vertices, int shape, unsigned texture,
                  bool additive, const CameraFrame& frame);

  const Resources& resources_;
  std::unique_ptr<Program> mesh_program_, sky_program_, sky_copy_program_, effect_program_,
      ui_program_;
  // Built when shadows are first drawn; a level that never shows them keeps their memory.
  std::unique_ptr<Program> shadowed_mesh_program_, shadow_program_;
  bool shadow_programs_failed_ = false;
  Program* mesh_in_use_ = nullptr;              // the mesh program of the pass being drawn
  std::array<std::vector<GpuMesh>, 3> meshes_;  // by MeshDetail, then by MeshShape
  std::unordered_map<const StaticBatch*, GpuBatch> batches_;
  unsigned empty_vao_ = 0;
  unsigned effect_vao_ = 0, effect_vbo_ = 0;
  unsigned ui_vao_ = 0, ui_vbo_ = 0;
  std::vector<UiVertex> ui_scratch_;
  std::map<std::string, FontSlot> fonts_;
  unsigned white_texture_ = 0;
  std::unordered_map<std::string, unsigned> textures_;

  glm::ivec2 target_size_{0};  // the frame: the window's pixels
  glm::ivec2 scene_size_{0};   // the 3D scene's target, smaller at a reduced render scale
  QualitySettings quality_;
  int max_samples_ = 0;
  int samples_ = 0;
  int built_samples_ = -1;
  unsigned scene_fbo_ = 0, scene_color_ = 0, scene_depth_ = 0;
  unsigned resolve_fbo_ = 0, resolve_color_ = 0;  // none while frames go to the window
  bool compose_in_window_ = false;
  bool composed_in_window_ = false;
  unsigned scaled_fbo_ = 0, scaled_color_ = 0;  // resolve of a smaller multisampled scene
  unsigned shadow_fbo_ = 0, shadow_map_ = 0;
  unsigned sky_fbo_ = 0, sky_texture_ = 0;
  glm::ivec2 sky_size_{0};
  std::vector<float> sky_key_;  // what the cached sky was drawn from
  std::vector<EffectVertex> scratch_;
  std::vector<const MeshRenderer*> mesh_scratch_;
  RenderStats stats_;
  ScreenRect notch_;
  bool ready_ = false;
};

}  // namespace platform
