// The saved state through the progress model, on a real SQLite file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>

#include "bench_dir.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;
using skidlane::ApplicationModel;

class BenchDir {
 public:
  const fs::path& path() const { return dir_.path(); }
  fs::path File() const { return dir_.path() / platform::kSettingsFileName; }

 private:
  bench::TempDir dir_;
};

bool UseSaveFile(platform::Engine& engine, const fs::path& file, benchmark::State& state) {
  platform::StoreOpening opened = platform::OpenSettingsStoreFile(file);
  if (!opened.store->persistent()) {
    state.SkipWithError(opened.notice.c_str());
    return false;
  }
  platform::Services::Of(engine).SetStore(std::move(opened.store));
  return true;
}

// One ObtainCoin, including its committed and synced write.
void BM_ObtainCoinCommitted(benchmark::State& state) {
  BenchDir dir;
  platform::Engine engine;
  if (dir.path().empty() || !UseSaveFile(engine, dir.File(), state)) return;
  ApplicationModel::CurrentCoin();  // the model is built before the clock runs
  for (auto _ : state) ApplicationModel::ObtainCoin(1);
}
BENCHMARK(BM_ObtainCoinCommitted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// A save with every car and trail owned and every key written.
void WriteFullSave(const fs::path& file, benchmark::State& state) {
  platform::Engine engine;
  if (!UseSaveFile(engine, file, state)) return;
  using M = ApplicationModel;
  for (int i = 0; i < 9; ++i) {
    M::AddCostSkin(i);
    M::AddProgressSkin(100 + i);
    M::AddSceneSkin(200 + i);
    M::AddJingXiSkin(300 + i);
    M::AddTrail(i);
  }
  for (int i = 0; i < 250; ++i) M::NextLevel();
  M::ObtainCoin(123456);
  M::SkinProgressAdd();
  M::RestSkinProgress();
  M::SkinProgressAdd();
  M::ChangeMusic();
  M::ChangeVibrate();
}

// Catalogues built and the full save read, on a store that is already open.
void BM_BuildModelAndLoadFullSave(benchmark::State& state) {
  BenchDir dir;
  if (dir.path().empty()) return;
  WriteFullSave(dir.File(), state);
  {
    platform::Engine check;
    if (!UseSaveFile(check, dir.File(), state)) return;
    if (ApplicationModel::CurrentLevel() != 250 || ApplicationModel::TrailGotLst().size() != 9) {
      state.SkipWithError("the full save did not load");
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<platform::Engine>();
    const bool opened = UseSaveFile(*engine, dir.File(), state);
    state.ResumeTiming();
    if (!opened) break;
    benchmark::DoNotOptimize(ApplicationModel::CurrentLevel());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
// The set-up outside the timed part costs far more than the part itself: a fixed count keeps
// the run to a few seconds.
BENCHMARK(BM_BuildModelAndLoadFullSave)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(200)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The same with opening the save file: what a game start pays for its saved state.
void BM_OpenSaveBuildModelAndLoad(benchmark::State& state) {
  BenchDir dir;
  if (dir.path().empty()) return;
  WriteFullSave(dir.File(), state);
  for (auto _ : state) {
    state.PauseTiming();
    auto engine = std::make_unique<platform::Engine>();
    state.ResumeTiming();
    if (!UseSaveFile(*engine, dir.File(), state)) break;
    benchmark::DoNotOptimize(ApplicationModel::CurrentLevel());
    state.PauseTiming();
    engine.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenSaveBuildModelAndLoad)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
