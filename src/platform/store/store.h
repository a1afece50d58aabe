// Settings store: a small key-value store of integer and text entries that survives the process.
//
//   DataDirectory dir = ResolveDataDirectory(options.data_dir);    // --data-dir, XDG, ~/.local
//   StoreOpening opened = OpenSettingsStore(dir);
//   if (!opened.notice.empty()) std::fprintf(stderr, "%s\n", opened.notice.c_str());  // once
//   SettingsStore& store = *opened.store;                          // the caller owns it
//   store.SetInt("CurrentCoin", 120);           // committed to the file when it returns
//   std::optional<int> coins = store.GetInt("CurrentCoin");      // nullopt when missing
//   std::string list = store.GetText("TrailGotLst");             // "" when missing
//
// A key holds one entry: setting an integer replaces a text under the same key and the other way
// round; reading an entry of the other kind reads as missing. Keys and values are stored
// literally (any bytes, quotes included), each with a checksum. At safe moments (`SafePoint`,
// and every few seconds of commits) the store keeps a last good copy beside the save. A save
// that is not a database, is damaged, fails a checksum or is older than the last good copy is
// moved aside (kept, with a timestamp in its name) and the last good copy takes its place (or,
// without one, the store starts empty); `player_notice` then says so in plain words. A data
// directory or save that cannot be written gives a store in memory (holding what the save still
// reads as), `State()` kMemoryOnly: each `RetryPending` tries the save again and, once it opens,
// writes everything set meanwhile. Both are reported once through `notice`. OpenSettingsStore
// locks the data directory: one running game per save.
// One store per thread: the store does no locking of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Whether progress reaches the device, for the player to be told.
enum class SaveState {
  kSaving,         // every set is written (or the store is in memory by design)
  kWritesFailing,  // the device refuses writes: values wait in memory and are retried
  kMemoryOnly,     // no save could be opened: values live in memory, opening is retried
  kSaveInUse,      // another running game holds the save: nothing of this game is saved
};

class SettingsStore {
 public:
  virtual ~SettingsStore() = default;

  virtual std::optional<int> GetInt(std::string_view key) const = 0;
  // Empty text when the key is missing or holds an integer.
  virtual std::string GetText(std::string_view key) const = 0;
  virtual bool HasKey(std::string_view key) const = 0;

  // Each set is its own committed write. False when the write failed (logged): the new value is
  // then kept in memory, read back as set, and written by the next commit that succeeds.
  virtual bool SetInt(std::string_view key, int value) = 0;
  virtual bool SetText(std::string_view key, std::string_view value) = 0;
  virtual bool DeleteKey(std::string_view key) = 0;
  virtual bool DeleteAll() = 0;

  // Every set is already durable in the file; this writes what is still pending.
  virtual bool Flush() = 0;

  // A moment when the saved state is whole (a level won, a screen change): the store refreshes
  // its last good copy.
  virtual void SafePoint() {}
  // After deleting what must not come back (a player starting over): the last good copy is
  // written again now from what the save holds, or, where it cannot be, removed, so that no
  // damage later restores the deleted values from it. False when the save itself still holds
  // them (its writes fail) or the old copy could not be removed.
  virtual bool ReplaceGoodCopy() { return RetryPending(); }
  // True while some values live only in memory because the device refused them; the next
  // commit that succeeds (a set, or `RetryPending`) writes them.
  virtual bool SavingFails() const { return false; }
  virtual bool RetryPending() { return true; }
  virtual SaveState State() const {
    return SavingFails() ? SaveState::kWritesFailing : SaveState::kSaving;
  }

  // False for the in-memory store: nothing survives the process.
  virtual bool persistent() const = 0;
};

struct DataDirectory {
  std::filesystem::path path;  // absolute; empty when no candidate could be found
  std::string error;           // why the directory could not be created; empty when it exists
};

// `override_path` (from --data-dir) wins; else $XDG_DATA_HOME/skidlane (an absolute
// $XDG_DATA_HOME only), else ~/.local/share/skidlane. Creates the directory and its parents.
DataDirectory ResolveDataDirectory(const std::optional<std::filesystem::path>& override_path);

struct StoreOpening {
  std::unique_ptr<SettingsStore> store;  // never null
  std::string notice;  // one line for stderr when the save was moved aside or memory is used
  std::filesystem::path moved_aside;  // where a damaged save went; empty when none
  // For the player, once, in plain words: the save was damaged and restored (or started over).
  std::string player_notice;
  bool restored = false;  // the last good copy replaced a damaged save
  bool in_use = false;    // another running game holds the data directory; `store` is in memory
};

// The save lives in `<dir>/settings.db` (with its -wal and -shm, the log empty between commits),
// its last good copy in `<dir>/settings.db.good`.
inline constexpr std::string_view kSettingsFileName = "settings.db";
inline constexpr std::string_view kGoodCopySuffix = ".good";

// Locks the data directory first (flock): when another running game holds it, the store is in
// memory and `in_use` is set, so the caller can stop or play on without saving.
StoreOpening OpenSettingsStore(const DataDirectory& dir);
// For a save that another running game holds by a lock of its own (the browser's tabs): in
// memory, starting from what the save reads as, never written, in the `kSaveInUse` state.
StoreOpening OpenSaveHeldElsewhere(const DataDirectory& dir);
// Opens (or creates) a store at an exact file path.
StoreOpening OpenSettingsStoreFile(const std::filesystem::path& file);
std::unique_ptr<SettingsStore> OpenMemoryStore();

// Called after every commit of a persistent store that reached its file, and after each safe
// point: a backend whose files live in memory writes them through to lasting storage here
// (the browser's). Empty: nothing is called.
void SetCommitListener(std::function<void()> listener);

}  // namespace platform
