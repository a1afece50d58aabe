#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/store/store.h"

namespace {

// One SetInt, including its committed and synced write to a real file.
void BM_SettingsStoreSetIntCommitted(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "skidlane-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  {
    platform::StoreOpening opened = platform::OpenSettingsStore({dir, ""});
    if (!opened.store->persistent()) {
      state.SkipWithError(opened.notice.c_str());
    } else {
      int coins = 0;
      for (auto _ : state) {
        if (!opened.store->SetInt("CurrentCoin", ++coins)) state.SkipWithError("SetInt failed");
      }
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsStoreSetIntCommitted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One SetInt followed by a safe point: the log folded into the file and the last good copy
// written (synced, renamed into place), as at a screen change.
void BM_SettingsStoreSafePoint(benchmark::State& state) {
  std::string dir = (std::filesystem::temp_directory_path() / "skidlane-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  {
    platform::StoreOpening opened = platform::OpenSettingsStore({dir, ""});
    if (!opened.store->persistent()) {
      state.SkipWithError(opened.notice.c_str());
    } else {
      int level = 0;
      for (auto _ : state) {
        if (!opened.store->SetInt("CurrentLevel", ++level)) state.SkipWithError("SetInt failed");
        opened.store->SafePoint();
      }
    }
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SettingsStoreSafePoint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
