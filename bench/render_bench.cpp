// The part of building a frame's draw lists that needs no GL, at phone size (1080 x 1920): the
// widget triangles and mesh matrices with an aim held (the preview marks out), and everything a
// frame of a drift needs before its first GL call. The desktop's --stats reports the same pass
// with the GL calls included.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "bench_dir.h"
#include "game/app/game_app.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/resources.h"
#include "platform/render/camera.h"
#include "platform/render/directional_light.h"
#include "platform/render/draw_lists.h"
#include "platform/render/effect_mesh.h"
#include "platform/render/font.h"
#include "platform/render/frustum.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_emitter.h"
#include "platform/render/quality.h"
#include "platform/render/render_world.h"
#include "platform/render/static_batch.h"
#include "platform/render/trail_renderer.h"
#include "platform/render/ui_mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/text_fit.h"
#include "platform/ui/text_outline.h"
#include "platform/ui/ui_system.h"

namespace {

namespace fs = std::filesystem;

struct AimingGame {
  bench::TempDir folder;
  fs::path overlay = folder.path();
  platform::Engine engine;
  platform::HeadlessRunner run{engine};
  AimingGame() {
    fs::create_directories(overlay / "Level");
    fs::copy_file(fs::path(SKIDLANE_SOURCE_CONTENT) / ".." / "tests" / "fixtures" / "Level" /
                      "Fixture_One.json",
                  overlay / "Level" / (skidlane::ApplicationModel::GetCurrentLevelName() + ".json"),
                  fs::copy_options::overwrite_existing);
    engine.GetResources().AddOverlay(overlay);
    run.SetScreenSize({1080, 1920});
    skidlane::BuildPersistentObjects(engine);
    (void)skidlane::BuildGameScene(engine);
    run.Frames(2);
    run.Tap({540, 800}, 2);
    run.Press({540, 800});
    run.Frames(12);
    run.MoveTo({760, 800});
    run.Frames(2);
  }
};

void BM_DrawListsWithoutGl(benchmark::State& state) {
  AimingGame game;
  auto font = platform::Font::Load(platform::kDefaultFontFile);
  if (!font) {
    state.SkipWithError(font.error().c_str());
    return;
  }
  const auto* ui = game.engine.FindSystem<platform::ui::UiSystem>();
  const platform::RenderWorld& world = game.engine.System<platform::RenderWorld>();
  std::vector<platform::UiVertex> vertices;
  std::vector<platform::Matrix4> models;
  for (auto _ : state) {
    vertices.clear();
    models.clear();
    for (const platform::MeshRenderer* mesh : world.Meshes())
      if (mesh->visible) models.push_back(mesh->GetTransform().LocalToWorld());
    if (ui) {
      ui->ForEachDrawItem([&](const platform::ui::UiDrawItem& item) {
        if (item.text)
          platform::AppendTextTriangles(item, **font, vertices);
        else if (item.image)
          platform::AppendImageTriangles(item, vertices);
      });
    }
    benchmark::DoNotOptimize(vertices.data());
    benchmark::DoNotOptimize(models.data());
  }
  state.counters["meshes"] = static_cast<double>(models.size());
  state.counters["ui_vertices"] = static_cast<double>(vertices.size());
}
BENCHMARK(BM_DrawListsWithoutGl)->Unit(benchmark::kMicrosecond);

// >> a drifting frame's draw lists

constexpr glm::ivec2 kPhone{1080, 1920};

double ThreadCpuMicros() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) * 1e-3;
}

// The car shot off at a 25 degree aim (a long, spinning drift) with `trail` equipped, on the
// shipped first level (all its scenery) or, as BM_FrameWhileDrifting plays it, on the 1-2-1 test
// fixture put in its place from a folder of the benchmark's own.
struct DriftingGame {
  bench::TempDir folder;
  platform::Engine engine;
  platform::HeadlessRunner run{engine};
  DriftingGame(int trail, bool fixture) {
    if (fixture) {
      const fs::path overlay = folder.path();
      fs::create_directories(overlay / "Level");
      fs::copy_file(
          fs::path(SKIDLANE_SOURCE_CONTENT) / ".." / "tests" / "fixtures" / "Level" /
              "Fixture_121.json",
          overlay / "Level" / (skidlane::ApplicationModel::GetCurrentLevelName() + ".json"),
          fs::copy_options::overwrite_existing);
      engine.GetResources().AddOverlay(overlay);
    }
    run.SetScreenSize(kPhone);
    skidlane::BuildPersistentObjects(engine);
    (void)skidlane::BuildGameScene(engine);
    run.Frames(2);
    run.Tap({540, 800}, 2);
    skidlane::ApplicationModel::AddTrail(trail);
    run.Press({720, 800});
    run.Frames(12);
    run.Release();
    run.Frame();
  }
  bool Drifting() const {
    const auto* game = skidlane::GameManager::Instance();
    return game && game->currentPlayer && game->currentPlayer->IsDrifting();
  }
};

// Where a camera looks from this frame, as the renderer works it out.
struct CameraView {
  platform::Matrix4 view_proj{1};
  platform::EffectView effect;
};

CameraView ViewOf(const platform::Camera& camera, glm::ivec2 size) {
  CameraView v;
  v.view_proj = camera.ProjectionMatrix(static_cast<float>(size.x) / static_cast<float>(size.y)) *
                camera.ViewMatrix();
  const platform::Transform& t = camera.GetTransform();
  const platform::Quaternion rotation = t.Rotation();
  v.effect = {t.Position(), rotation * platform::Vector3(1, 0, 0),
              rotation * platform::Vector3(0, 1, 0), rotation * platform::Vector3(0, 0, 1)};
  return v;
}

// True when some of the points lie inside the camera's view.
bool OnScreen(const platform::TrailRenderer& trail, const CameraView& view) {
  return std::any_of(trail.Points().begin(), trail.Points().end(), [&](const auto& point) {
    const platform::Vector4 clip = view.view_proj * platform::Vector4(point.position, 1);
    return clip.w > 0 && std::abs(clip.x) <= clip.w && std::abs(clip.y) <= clip.w;
  });
}

struct MeshDraw {
  const platform::MeshRenderer* mesh;
  platform::Matrix4 model;
  glm::mat3 normal_matrix;
};

// One frame's draw lists, in the order GlRenderer builds them before its GL calls: per camera the
// shadow casters, the opaque meshes and merged scenery cells in view, the see-through meshes far
// to near, each trail's ribbon and each emitter's billboards (one draw each); then the widgets'
// triangles, batched while picture, kind and clip stay the same. The mesh choice, the ribbons
// and the billboards are the renderer's own code; the shadow casters and the widget batching
// follow it here (keep the two alike).
class FrameDrawLists {
 public:
  void Build(const platform::RenderWorld& world, const platform::ui::UiSystem* ui,
             platform::Font& font, glm::ivec2 size, const platform::QualitySettings& quality) {
    shadow_casters_.clear();
    meshes_.clear();
    effects_.clear();
    ui_vertices_.clear();
    ui_batches_ = 0;
    // As the renderer does each frame: build the merged scenery once, then check its members.
    const bool shadows = quality.shadow_map_size > 0 && quality.shadow_distance > 0;
    for (platform::StaticBatch* batch : world.Batches())
      batch->Refresh(quality.mesh_detail, shadows);
    for (const platform::Camera* camera : world.CamerasInDrawOrder()) {
      const CameraView view = ViewOf(*camera, size);
      const platform::DirectionalLight* light = world.Light();
      if (light && light->shadows && light->shadow_strength > 0 && quality.shadow_map_size > 0 &&
          quality.shadow_distance > 0) {
        // The light's own square (the renderer centres it where the camera looks) costs the same.
        const platform::Vector3 direction = light->Direction();
        const platform::Vector3 up =
            std::abs(direction.y) > 0.99f ? platform::Vector3(0, 0, 1) : platform::Vector3(0, 1, 0);
        const float half = light->shadow_distance * quality.shadow_distance * 0.5f;
        const platform::Matrix4 light_view_proj =
            glm::ortho(-half, half, -half, half, -half - 100, half + 100) *
            glm::lookAt(platform::Vector3(0), direction, up);
        for (const platform::MeshRenderer* mesh : world.Meshes())
          if (mesh->visible && mesh->cast_shadows && !mesh->material.Transparent() &&
              !mesh->InBatch())
            shadow_casters_.push_back(light_view_proj * mesh->GetTransform().LocalToWorld());
      }
      AddMeshes(world, view, false);
      for (const platform::TrailRenderer* trail : world.Trails())
        platform::AppendTrailRibbon(*trail, view.effect, effects_);
      AddMeshes(world, view, true);
      for (const platform::ParticleEmitter* emitter : world.Emitters())
        platform::AppendParticleBillboards(*emitter, view.effect, quality.particle_share, effects_);
    }
    if (ui) AddWidgets(*ui, font);
  }

  std::size_t Meshes() const { return meshes_.size(); }
  std::size_t ShadowCasters() const { return shadow_casters_.size(); }
  std::size_t EffectVertices() const { return effects_.size(); }
  std::size_t UiVertices() const { return ui_vertices_.size(); }
  int UiBatches() const { return ui_batches_; }
  const void* Data() const { return effects_.data(); }

 private:
  // The renderer's own choice of meshes, then what it works out for each; the merged scenery
  // cells it would draw count as one entry each.
  void AddMeshes(const platform::RenderWorld& world, const CameraView& view, bool transparent) {
    const platform::Frustum seen = platform::Frustum::Of(view.view_proj);
    platform::CollectMeshes(world, seen, transparent, view.effect.position, view.effect.forward,
                            list_);
    for (const platform::MeshRenderer* mesh : list_) {
      const platform::Matrix4 model = mesh->GetTransform().LocalToWorld();
      meshes_.push_back({mesh, model, glm::inverseTranspose(glm::mat3(model))});
    }
    if (transparent) return;
    for (const platform::StaticBatch* batch : world.Batches()) {
      const platform::Matrix4 frame = batch->GetTransform().LocalToWorld();
      for (const platform::StaticBatch::Group& group : batch->Groups())
        if (platform::BoxMaySee(group.bounds_min, group.bounds_max, frame, seen))
          meshes_.push_back({nullptr, frame, glm::inverseTranspose(glm::mat3(frame))});
    }
  }

  void AddWidgets(const platform::ui::UiSystem& ui, platform::Font& font) {
    struct Batch {
      const std::string* sprite = nullptr;  // the renderer keys on the sprite's texture
      int mode = -1;
      bool clipped = false;
      platform::ui::Rect clip;
      platform::Vector4 outline_color{0};
      bool Same(const Batch& o) const {
        return mode == o.mode && clipped == o.clipped && (!clipped || clip == o.clip) &&
               outline_color == o.outline_color &&
               (sprite == o.sprite || (sprite && o.sprite && *sprite == *o.sprite));
      }
    } current;
    ui.ForEachDrawItem([&](const platform::ui::UiDrawItem& item) {
      if (item.color.a <= 0) return;
      Batch wanted;
      wanted.clipped = item.clipped;
      wanted.clip = item.clip;
      own_.clear();
      if (item.text) {
        wanted.mode = 1;
        platform::AppendTextTriangles(item, font, own_);
        // The size the text is drawn at once fitted, which the outline's width depends on.
        const platform::Vector2 align =
            platform::AlignmentAnchor(static_cast<int>(item.text->alignment));
        const float drawn =
            platform::ui::FittedFontSize(*item.text, item.rect.Size(), [&](float em) {
              const platform::TextLayout trial =
                  platform::LayOutText(font, item.text->text, em, item.rect, align);
              return trial.line_count > 0 ? trial.bounds.Size() : platform::Vector2(0);
            });
        const auto* outline = item.object->GetComponent<platform::ui::TextOutline>();
        if (outline && outline->Enabled() && drawn > 0)
          wanted.outline_color = outline->color.ToVector();
      } else if (item.image) {
        wanted.mode = 0;
        if (item.image->sprite) wanted.sprite = &item.image->sprite.name;
        platform::AppendImageTriangles(item, own_);
      } else {
        return;
      }
      if (own_.empty()) return;
      if (!current.Same(wanted)) {
        ++ui_batches_;
        current = wanted;
      }
      ui_vertices_.insert(ui_vertices_.end(), own_.begin(), own_.end());
    });
  }

  std::vector<platform::Matrix4> shadow_casters_;
  std::vector<MeshDraw> meshes_;
  std::vector<const platform::MeshRenderer*> list_;
  std::vector<platform::EffectVertex> effects_;
  std::vector<platform::UiVertex> ui_vertices_, own_;
  int ui_batches_ = 0;
};

// The car drifts with its four wheels laying tracks and raising particles; each iteration builds
// the draw lists of the next frame of the drift (the game's own frame is not timed), and the
// thread's CPU time of each build gives the median and the 99th percentile. Arguments:
// the equipped trail (0 smoke, 3 fire: the most particles alive), and 1 for the
// test fixture in place of the shipped first level.
void BM_DrawListsWhileDrifting(benchmark::State& state) {
  auto font = platform::Font::Load(platform::kDefaultFontFile);
  if (!font) {
    state.SkipWithError(font.error().c_str());
    return;
  }
  const platform::QualitySettings quality = platform::SettingsFor(platform::QualityLevel::kHigh);
  const int trail = static_cast<int>(state.range(0));
  const bool fixture = state.range(1) != 0;
  std::unique_ptr<DriftingGame> game;
  FrameDrawLists lists;
  std::vector<double> micros, wall_micros;  // CPU time of the thread; wall time
  double trails_on_screen = 0, particles = 0, effect_vertices = 0, games = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!game || !game->Drifting()) {
      game.reset();  // one game at a time: each holds the thread's game context
      game = std::make_unique<DriftingGame>(trail, fixture);
      ++games;
      // The scenery is merged once, on the level's first drawn frame, which is not a drift's.
      for (platform::StaticBatch* batch : game->engine.System<platform::RenderWorld>().Batches())
        batch->Refresh(quality.mesh_detail);
    }
    game->run.Frame();
    const platform::RenderWorld& world = game->engine.System<platform::RenderWorld>();
    const platform::Camera* main = world.MainCamera();
    if (main) {
      const CameraView view = ViewOf(*main, kPhone);
      trails_on_screen += static_cast<double>(
          std::count_if(world.Trails().begin(), world.Trails().end(),
                        [&](const platform::TrailRenderer* t) { return OnScreen(*t, view); }));
    }
    for (const platform::ParticleEmitter* emitter : world.Emitters())
      particles += static_cast<double>(emitter->AliveCount());
    const auto* ui = game->engine.FindSystem<platform::ui::UiSystem>();
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = ThreadCpuMicros();
    lists.Build(world, ui, **font, kPhone, quality);
    micros.push_back(ThreadCpuMicros() - cpu_start);
    wall_micros.push_back(
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
            .count());
    benchmark::DoNotOptimize(lists.Data());
    effect_vertices += static_cast<double>(lists.EffectVertices());
  }
  const double frames = static_cast<double>(micros.size());
  if (micros.empty()) return;
  if (trails_on_screen / frames < 4) {
    state.SkipWithError("fewer than four tracks on screen: the shot no longer drifts");
    return;
  }
  const auto percentile = [](std::vector<double>& values, std::size_t per_cent) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * per_cent / 100)];
  };
  state.counters["median_us"] = percentile(micros, 50);
  state.counters["p99_us"] = percentile(micros, 99);
  // On a shared machine the wall clock counts other programs' time too.
  state.counters["wall_median_us"] = percentile(wall_micros, 50);
  state.counters["wall_p99_us"] = percentile(wall_micros, 99);
  state.counters["trails_on_screen"] = trails_on_screen / frames;
  state.counters["particles"] = particles / frames;
  state.counters["effect_vertices"] = effect_vertices / frames;
  state.counters["games"] = games;
  state.counters["meshes"] = static_cast<double>(lists.Meshes());
  state.counters["shadow_casters"] = static_cast<double>(lists.ShadowCasters());
  state.counters["ui_vertices"] = static_cast<double>(lists.UiVertices());
  state.counters["ui_batches"] = lists.UiBatches();
}
BENCHMARK(BM_DrawListsWhileDrifting)
    ->Args({0, 0})
    ->Args({3, 0})
    ->Args({0, 1})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

}  // namespace
