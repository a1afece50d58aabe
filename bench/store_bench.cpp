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

}  // namespace
