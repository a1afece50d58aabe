#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdint>
#include <string>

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

namespace {

// The journal forms a save could commit in, on the same table and commit as the store's (one
// upsert and the generation, synchronous=FULL): the write-ahead log alone keeps its last commits
// only in the log until a checkpoint; the others leave every commit in the file itself.
struct JournalForm {
  const char* pragma;
  bool checkpoint_each_commit;
};
constexpr JournalForm kJournalForms[] = {
    {"PRAGMA journal_mode=WAL", false},
    {"PRAGMA journal_mode=WAL", true},
    {"PRAGMA journal_mode=TRUNCATE", false},
    {"PRAGMA journal_mode=DELETE", false},
};

void BM_SqliteCommitByJournalForm(benchmark::State& state) {
  const JournalForm& form = kJournalForms[state.range(0)];
  bench::TempDir folder;
  sqlite3* db = nullptr;
  if (folder.path().empty() ||
      sqlite3_open((folder.path() / "settings.db").c_str(), &db) != SQLITE_OK) {
    state.SkipWithError("cannot open a database");
    sqlite3_close(db);
    return;
  }
  sqlite3_exec(db, form.pragma, nullptr, nullptr, nullptr);
  sqlite3_exec(db,
               "PRAGMA synchronous=FULL;"
               "CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL, sum INTEGER) "
               "WITHOUT ROWID;"
               "CREATE TABLE store_meta(id INTEGER PRIMARY KEY, generation INTEGER, sum INTEGER);"
               "INSERT INTO store_meta VALUES(1, 0, 0);",
               nullptr, nullptr, nullptr);
  std::int64_t generation = 0;
  for (auto _ : state) {
    ++generation;
    const std::string commit =
        "BEGIN IMMEDIATE;"
        "INSERT INTO entries VALUES('CurrentCoin', " +
        std::to_string(generation) +
        ", 7) ON CONFLICT(key) DO UPDATE SET value = excluded.value, sum = excluded.sum;"
        "UPDATE store_meta SET generation = " +
        std::to_string(generation) + " WHERE id = 1; COMMIT;";
    if (sqlite3_exec(db, commit.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK)
      state.SkipWithError(sqlite3_errmsg(db));
    if (form.checkpoint_each_commit)
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  }
  sqlite3_close(db);
  state.SetLabel(std::string(form.pragma + 20) +
                 (form.checkpoint_each_commit ? " + checkpoint each commit" : ""));
}
BENCHMARK(BM_SqliteCommitByJournalForm)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
