// The part of building a frame's draw lists that needs no GL: the widget draw list with its
// triangles (sprites and text) and the world matrices of every mesh, for the game scene at
// phone size with an aim held (the preview marks out). The desktop's --stats reports the same
// pass with the GL calls included.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "bench_dir.h"
#include "game/app/game_app.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/resources.h"
#include "platform/render/font.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_world.h"
#include "platform/render/ui_mesh.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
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
  auto font =
      platform::Font::Load(fs::path(SKIDLANE_SOURCE_CONTENT) / "fonts" / "DejaVuSans-Bold.ttf");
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

}  // namespace
