// Cost of the game while a car drifts: logic, physics and tweens of one headless frame, and
// how fast whole shots simulate.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_dir.h"
#include "game/app/game_app.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/resources.h"
#include "platform/render/render_world.h"

namespace {

namespace fs = std::filesystem;

double ThreadCpuSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A game whose current level is the 1-2-1 test fixture.
struct FixtureGame {
  bench::TempDir folder;
  fs::path overlay = folder.path();
  platform::Engine engine;
  platform::HeadlessRunner run{engine};
  // Without particles the game runs as the headless program runs it.
  explicit FixtureGame(bool particles = true) {
    engine.System<platform::RenderWorld>().SetSimulateParticles(particles);
    fs::create_directories(overlay / "Level");
    fs::copy_file(fs::path(SKIDLANE_SOURCE_CONTENT) / ".." / "tests" / "fixtures" / "Level" /
                      "Fixture_121.json",
                  overlay / "Level" / (skidlane::ApplicationModel::GetCurrentLevelName() + ".json"),
                  fs::copy_options::overwrite_existing);
    engine.GetResources().AddOverlay(overlay);
    run.SetScreenSize({1080, 1920});
    skidlane::BuildPersistentObjects(engine);
    (void)skidlane::BuildGameScene(engine);
    run.Frames(2);
    run.Tap({540, 800}, 2);
  }
  skidlane::GameManager& Game() { return *skidlane::GameManager::Instance(); }
  void Fire(float x) {
    run.Press({x, 800});
    run.Frames(12);
    run.Release();
    run.Frame();
  }
};

// The car's four wheels lay their tracks and raise particles; the argument is the equipped trail
// (0 smoke, 3 fire: the most particles alive).
void BM_FrameWhileDrifting(benchmark::State& state) {
  std::vector<double> micros;
  for (auto _ : state) {
    state.PauseTiming();
    FixtureGame game;
    skidlane::ApplicationModel::AddTrail(static_cast<int>(state.range(0)));
    game.Fire(720);  // a 25 degree aim: a long, spinning drift
    state.ResumeTiming();
    for (int i = 0; i < 30 && game.Game().currentPlayer->IsDrifting(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      game.run.Frame();
      micros.push_back(
          std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
              .count());
    }
  }
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[std::min(micros.size() - 1, micros.size() * 99 / 100)];
    state.counters["frames"] = static_cast<double>(micros.size());
  }
}
BENCHMARK(BM_FrameWhileDrifting)->Arg(0)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(40);

void BM_WholeShot(benchmark::State& state) {
  double simulated = 0, wall = 0, cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    FixtureGame game(false);
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    const double cpu_start = ThreadCpuSeconds();
    const double before = game.engine.GetTime().GameTime();
    game.Fire(540);
    game.run.Until([&] { return !game.Game().IsBlockTouch; }, 600);  // parked and slid on
    simulated += game.engine.GetTime().GameTime() - before;
    cpu += ThreadCpuSeconds() - cpu_start;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["simulated_s_per_wall_s"] = simulated / wall;
  // On a shared machine the wall clock counts other programs' time too.
  state.counters["simulated_s_per_cpu_s"] = simulated / cpu;
  state.counters["shot_simulated_s"] = simulated / static_cast<double>(state.iterations());
}
BENCHMARK(BM_WholeShot)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_DriftFramesOnly(benchmark::State& state) {
  FixtureGame game;
  game.Fire(540);
  for (auto _ : state) game.run.Frame();  // the straight shot runs on towards the far border
}
BENCHMARK(BM_DriftFramesOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The largest level (BossLevel_10) appearing as the level-complete screen's button brings it
// after the level before it: the main thread's CPU time of the frame that builds it (the
// button's frame) and the worst of the 60 frames after it, the game's own work without drawing
// (the headless program's frames). The level before it reads it ahead on a worker; the bench
// waits for that as the seconds of playing the level before would. `cold_build_frame_ms` is the
// same frame for a level jumped to with nothing read ahead (the developer's level jump).
void BM_WorstFrameAroundLevelStart(benchmark::State& state) {
  double build_ms = 0, after_ms = 0, cold_ms = 0;
  for (auto _ : state) {
    state.PauseTiming();
    platform::Engine engine;
    platform::HeadlessRunner run(engine);
    run.SetScreenSize({1080, 1920});
    engine.System<platform::RenderWorld>().SetSimulateParticles(false);
    skidlane::BuildPersistentObjects(engine);
    (void)skidlane::BuildGameScene(engine);
    run.Frames(30);
    const std::vector<std::string>& names = skidlane::ApplicationModel::LevelNameLst();
    const auto boss = std::find(names.begin(), names.end(), "BossLevel_10");
    if (boss == names.end() || boss == names.begin()) {
      state.SkipWithError("BossLevel_10 is not in the catalogue after another level");
      return;
    }
    const int index = static_cast<int>(boss - names.begin());
    skidlane::GameManager& game = *skidlane::GameManager::Instance();
    // Cold: straight from level 1's home screen.
    double start = ThreadCpuSeconds();
    game.GameSelect(index);
    run.Frame();
    cold_ms = std::max(cold_ms, (ThreadCpuSeconds() - start) * 1e3);
    // The level before it, then its level-complete button.
    game.GameSelect(index - 1);
    run.Frames(30);
    while (!engine.GetResources().TemplateReady("Level/BossLevel_10"))
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();
    start = ThreadCpuSeconds();
    game.GameSelect(index);
    run.Frame();
    build_ms = std::max(build_ms, (ThreadCpuSeconds() - start) * 1e3);
    for (int i = 0; i < 60; ++i) {
      const double before = ThreadCpuSeconds();
      run.Frame();
      after_ms = std::max(after_ms, (ThreadCpuSeconds() - before) * 1e3);
    }
  }
  state.counters["build_frame_ms"] = build_ms;
  state.counters["worst_after_ms"] = after_ms;
  state.counters["cold_build_frame_ms"] = cold_ms;
}
BENCHMARK(BM_WorstFrameAroundLevelStart)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
