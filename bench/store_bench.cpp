#include <benchmark/benchmark.h>

#include "bench_dir.h"
#include "platform/store/store.h"

namespace {

// Runs `step` once per iteration on a settings store in a fresh folder of its own.
template <typename Step>
void OnFreshStore(benchmark::State& state, Step step) {
  bench::TempDir folder;
  if (folder.path().empty()) {
    state.SkipWithError("mkdtemp failed");
    return;
  }
  platform::StoreOpening opened = platform::OpenSettingsStore({folder.path(), ""});
  if (!opened.store->persistent()) {
    state.SkipWithError(opened.notice.c_str());
    return;
  }
  for (auto _ : state) step(*opened.store);
}

// One SetInt, including its committed and synced write to a real file.
void BM_SettingsStoreSetIntCommitted(benchmark::State& state) {
  int coins = 0;
  OnFreshStore(state, [&](platform::SettingsStore& store) {
    if (!store.SetInt("CurrentCoin", ++coins)) state.SkipWithError("SetInt failed");
  });
}
BENCHMARK(BM_SettingsStoreSetIntCommitted)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// One SetInt followed by a safe point: the log folded into the file and the last good copy
// written (synced, renamed into place), as at a screen change.
void BM_SettingsStoreSafePoint(benchmark::State& state) {
  int level = 0;
  OnFreshStore(state, [&](platform::SettingsStore& store) {
    if (!store.SetInt("CurrentLevel", ++level)) state.SkipWithError("SetInt failed");
    store.SafePoint();
  });
}
BENCHMARK(BM_SettingsStoreSafePoint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
