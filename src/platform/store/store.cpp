#include "platform/store/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <system_error>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

// A relative or empty HOME is ignored in favour of the password database.
std::optional<fs::path> HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return fs::path(home);
  // The strings in `entry` point into this buffer, so it must live until the path has been copied
  // out.
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return fs::path(found->pw_dir);
  return std::nullopt;
}

// Resolution is one second, so two calls can return the same text; MoveAside numbers the clashes.
std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// The files SQLite keeps beside a save: the rollback journal, and an older save's log.
constexpr const char* kSideFiles[] = {"-journal", "-wal", "-shm"};

// Looks at the link itself, so a dangling symlink still counts as present.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Moves the save and its side files (a journal, an older save's log) to
// "<file>.damaged-<stamp>[-n]" so that SQLite could still open the kept copy together with them.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path target = base;
  for (int attempt = 2;
       Exists(target) || Exists(target.string() + "-wal") || Exists(target.string() + "-journal");
       ++attempt) {
    target = base + "-" + std::to_string(attempt);
  }
  std::error_code code;
  fs::rename(file, target, code);
  if (code) {
    error = code.message();
    return std::nullopt;
  }
  for (const char* companion : kSideFiles) {
    const fs::path from = file.string() + companion;
    if (Exists(from)) fs::rename(from, target.string() + companion, code);
  }
  return target;
}

// The store while no save can be used: every value in memory, the save's own values first when
// it can still be read. `reopen` (empty: never) tries the save again; once it opens, everything
// set since is written to it and the store works on the save from then on.
class FallbackStore final : public SettingsStore {
 public:
  using Reopen = std::function<StoreOpening()>;
  FallbackStore(std::unique_ptr<SqliteStore> memory, SaveState state, Reopen reopen)
      : memory_(std::move(memory)), state_(state), reopen_(std::move(reopen)) {}

  void SetReopen(Reopen reopen) { reopen_ = std::move(reopen); }

  std::optional<int> GetInt(std::string_view key) const override { return Use().GetInt(key); }
  std::string GetText(std::string_view key) const override { return Use().GetText(key); }
  bool HasKey(std::string_view key) const override { return Use().HasKey(key); }
  bool SetInt(std::string_view key, int value) override {
    if (saved_) return saved_->SetInt(key, value);
    Held(key) = std::int64_t{value};
    memory_->SetInt(key, value);
    return false;
  }
  bool SetText(std::string_view key, std::string_view value) override {
    if (saved_) return saved_->SetText(key, value);
    Held(key) = std::string(value);
    memory_->SetText(key, value);
    return false;
  }
  bool DeleteKey(std::string_view key) override {
    if (saved_) return saved_->DeleteKey(key);
    Held(key) = std::monostate{};
    memory_->DeleteKey(key);
    return false;
  }
  bool DeleteAll() override {
    if (saved_) return saved_->DeleteAll();
    held_.clear();
    cleared_ = true;
    memory_->DeleteAll();
    return false;
  }
  bool Flush() override { return saved_ ? saved_->Flush() : RetryPending(); }
  void SafePoint() override {
    if (saved_) saved_->SafePoint();
  }
  // In memory the copy is replaced once the save opens again, after the held values are written.
  bool ReplaceGoodCopy() override {
    if (saved_) return saved_->ReplaceGoodCopy();
    replace_copy_ = true;
    return false;
  }
  bool SavingFails() const override {
    return saved_ ? saved_->SavingFails() : cleared_ || !held_.empty();
  }
  SaveState State() const override { return saved_ ? saved_->State() : state_; }
  bool persistent() const override { return saved_ != nullptr; }

  bool RetryPending() override {
    if (saved_) return saved_->RetryPending();
    if (!reopen_) return false;
    StoreOpening opened = reopen_();
    if (!opened.store || !opened.store->persistent()) return false;
    SettingsStore& save = *opened.store;
    if (cleared_) save.DeleteAll();
    for (const auto& [key, value] : held_) {
      if (const auto* number = std::get_if<std::int64_t>(&value))
        save.SetInt(key, static_cast<int>(*number));
      else if (const auto* text = std::get_if<std::string>(&value))
        save.SetText(key, *text);
      else
        save.DeleteKey(key);
    }
    Log::Info("settings: the save can be used again; wrote the " + std::to_string(held_.size()) +
              " values kept in memory" + (opened.notice.empty() ? "" : " (" + opened.notice + ")"));
    held_.clear();
    cleared_ = false;
    saved_ = std::move(opened.store);
    memory_.reset();
    if (std::exchange(replace_copy_, false)) saved_->ReplaceGoodCopy();
    return !saved_->SavingFails();
  }

 private:
  using Value = std::variant<std::monostate, std::int64_t, std::string>;
  const SettingsStore& Use() const {
    if (saved_) return *saved_;
    return *memory_;
  }
  Value& Held(std::string_view key) { return held_[std::string(key)]; }

  std::unique_ptr<SqliteStore> memory_;
  SaveState state_;
  Reopen reopen_;
  std::map<std::string, Value, std::less<>> held_;  // set while in memory, to write once saved
  bool cleared_ = false;
  bool replace_copy_ = false;
  std::unique_ptr<SettingsStore> saved_;
};

// An in-memory store holding what `file` (or else its good copy) holds, when either still reads
// as sound: the player keeps their progress while the save cannot be written.
std::unique_ptr<SqliteStore> SeededMemory(const fs::path& file) {
  std::unique_ptr<SqliteStore> memory = SqliteStore::OpenInMemory();
  for (const fs::path& source : {file, fs::path(file.string() + std::string(kGoodCopySuffix))}) {
    if (file.empty()) break;
    std::error_code error;
    if (!fs::is_regular_file(source, error)) continue;
    SqliteStore::Opening read = SqliteStore::OpenReadOnly(source);
    if (!read.store) continue;
    for (const std::string& key : read.store->Keys()) {
      if (std::optional<int> number = read.store->GetInt(key))
        memory->SetInt(key, *number);
      else
        memory->SetText(key, read.store->GetText(key));
    }
    break;
  }
  return memory;
}

StoreOpening InMemory(std::string notice, const fs::path& file = {},
                      FallbackStore::Reopen reopen = {}, SaveState state = SaveState::kMemoryOnly) {
  StoreOpening opening;
  opening.store = std::make_unique<FallbackStore>(SeededMemory(file), state, std::move(reopen));
  opening.notice = std::move(notice);
  return opening;
}

// Copies the last good copy to `<file>.restore` and syncs it, ready to be renamed into place.
bool StageRestore(const fs::path& good, const fs::path& staged, std::string& error) {
  std::error_code code;
  // Overwrites because an earlier interrupted restore may have left its staged file.
  fs::copy_file(good, staged, fs::copy_options::overwrite_existing, code);
  if (code) {
    error = code.message();
    return false;
  }
  const int fd = ::open(staged.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  if (!synced) error = std::strerror(errno);
  return synced;
}

// Both carry ids (saves from before ids carry none) and they differ.
bool OfAnotherSave(const SqliteStore::Inspection& file, const SqliteStore::Inspection& good) {
  return file.save_id != 0 && good.save_id != 0 && file.save_id != good.save_id;
}

constexpr const char* kRestoredForPlayer =
    "Your saved progress was damaged. It has been restored from the last good copy; the last "
    "few moments of play may be missing.";
constexpr const char* kStartedOverForPlayer =
    "Your saved progress was damaged and could not be restored. The game starts from the "
    "beginning.";

}  // namespace

DataDirectory ResolveDataDirectory(const std::optional<fs::path>& override_path) {
  DataDirectory dir;
  if (override_path && !override_path->empty()) {
    std::error_code error;
    dir.path = fs::absolute(*override_path, error);
    if (error) dir.path = *override_path;
  } else if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    dir.path = fs::path(xdg) / "skidlane";
  } else if (std::optional<fs::path> home = HomeDirectory()) {
    dir.path = *home / ".local" / "share" / "skidlane";
  } else {
    dir.error = "no home directory to keep data in (set HOME or pass --data-dir)";
    return dir;
  }
  dir.path = dir.path.lexically_normal();
  if (dir.path.filename().empty() && dir.path.has_parent_path()) dir.path = dir.path.parent_path();
  std::error_code error;
  const fs::file_status link = fs::symlink_status(dir.path, error);
  if (fs::is_symlink(link) && !fs::exists(fs::status(dir.path, error))) {
    dir.error = dir.path.string() + " is a link to " + fs::read_symlink(dir.path, error).string() +
                ", which does not exist";
    return dir;
  }
  error.clear();
  if (!fs::exists(link)) {
    fs::create_directories(dir.path.parent_path(), error);
    // Owner only, whatever the umask: the save and the analytics are the player's own.
    if (!error) {
      if (::mkdir(dir.path.c_str(), 0700) == 0)
        ::chmod(dir.path.c_str(), 0700);
      else if (errno != EEXIST)
        error = std::error_code(errno, std::generic_category());
    }
  }
  if (error) {
    dir.error = "cannot create " + dir.path.string() + ": " + error.message();
  } else if (!fs::is_directory(dir.path, error)) {
    dir.error = dir.path.string() + " is not a directory";
  }
  return dir;
}

StoreOpening OpenSettingsStore(const DataDirectory& dir) {
  // While the save cannot be used, the directory is found, locked and opened again on retry.
  FallbackStore::Reopen reopen;
  if (!dir.path.empty())
    reopen = [path = dir.path] { return OpenSettingsStore(ResolveDataDirectory(path)); };
  if (!dir.error.empty() || dir.path.empty()) {
    return InMemory(
        "settings: " + (dir.error.empty() ? std::string("no data directory") : dir.error) +
            "; progress is kept in memory until the save can be written",
        dir.path.empty() ? fs::path() : dir.path / kSettingsFileName, reopen);
  }
  // The lock is on the directory itself: no file of ours to leave behind, and it goes with the
  // process however that ends.
  const int lock = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    const int why = errno;
    ::close(lock);
    // Another game's save is never written over, even once that game has closed.
    if (why == EWOULDBLOCK) {
      StoreOpening busy = InMemory("settings: the save in " + dir.path.string() +
                                       " is in use by another running game; progress is kept in "
                                       "memory only and is lost at exit",
                                   dir.path / kSettingsFileName, {}, SaveState::kSaveInUse);
      busy.in_use = true;
      return busy;
    }
    return InMemory("settings: cannot lock " + dir.path.string() + ": " + std::strerror(why) +
                        "; progress is kept in memory until the save can be written",
                    dir.path / kSettingsFileName, reopen);
  }
  StoreOpening opened = OpenSettingsStoreFile(dir.path / kSettingsFileName);
  auto* sqlite = dynamic_cast<SqliteStore*>(opened.store.get());
  if (lock >= 0 && sqlite != nullptr && opened.store->persistent())
    sqlite->HoldLock(lock);
  else if (lock >= 0)
    ::close(lock);
  if (auto* fallback = dynamic_cast<FallbackStore*>(opened.store.get()))
    fallback->SetReopen(std::move(reopen));
  return opened;
}

StoreOpening OpenSaveHeldElsewhere(const DataDirectory& dir) {
  StoreOpening busy = InMemory(
      "settings: the save is in use by another running game; progress is "
      "kept in memory only and is lost at exit",
      dir.path.empty() ? fs::path() : dir.path / kSettingsFileName, {}, SaveState::kSaveInUse);
  busy.in_use = true;
  return busy;
}

StoreOpening OpenSettingsStoreFile(const fs::path& file) {
  const fs::path good = file.string() + std::string(kGoodCopySuffix);
  const SqliteStore::Inspection good_copy = SqliteStore::Inspect(good);
  std::error_code ignored;
  fs::remove(good.string() + ".tmp", ignored);  // a copy a crash left half written

  const bool existed = Exists(file);
  // A damaged log drops its commits silently; the generation tells. Looked at read-only, so the
  // file is kept exactly as it was found.
  SqliteStore::Opening opened;
  const SqliteStore::Inspection found =
      good_copy.sound && existed ? SqliteStore::Inspect(file) : SqliteStore::Inspection{};
  std::error_code size_error;
  // An empty file beside a good copy was a save once; SQLite would take it for a new database
  // and write into it, so it is kept aside as found.
  const bool emptied = existed && fs::file_size(file, size_error) == 0 && !size_error;
  if (good_copy.sound && emptied) {
    opened.failure = SqliteStore::Failure::kDamaged;
    opened.error = "empty, with a last good copy beside it";
  } else if (good_copy.sound && found.sound && OfAnotherSave(found, good_copy)) {
    opened.failure = SqliteStore::Failure::kDamaged;
    opened.error = "another save's file, not the one its last good copy was taken from";
  } else if (good_copy.sound &&
             (!existed || (found.sound && found.generation < good_copy.generation))) {
    opened.failure = SqliteStore::Failure::kDamaged;
    opened.error = existed ? "older than its last good copy (generation " +
                                 std::to_string(found.generation) + " < " +
                                 std::to_string(good_copy.generation) + ")"
                           : "missing, with a last good copy beside it";
  } else {
    opened = SqliteStore::Open(file, good);
    // A journal left beside the save is played back on opening: pages of another save's could
    // make it whole but foreign.
    if (opened.store && good_copy.sound && good_copy.save_id != 0 &&
        opened.store->SaveId() != good_copy.save_id) {
      opened.failure = SqliteStore::Failure::kDamaged;
      opened.error = "another save's file, not the one its last good copy was taken from";
      opened.store.reset();
    } else if (opened.store && good_copy.sound &&
               opened.store->Generation() < good_copy.generation) {
      opened.failure = SqliteStore::Failure::kDamaged;
      opened.error = "older than its last good copy (generation " +
                     std::to_string(opened.store->Generation()) + " < " +
                     std::to_string(good_copy.generation) + ")";
      opened.store.reset();
    }
  }
  if (opened.store) {
    // A copy from before save ids is replaced by one that carries the id.
    if (!good_copy.sound || good_copy.save_id != opened.store->SaveId())
      opened.store->WriteCopy(good);
    StoreOpening result;
    result.store = std::move(opened.store);
    return result;
  }

  const auto unwritable = [&](const std::string& why) {
    return InMemory("settings: cannot use " + file.string() + " (" + why +
                        "); progress is kept in memory until the save can be written",
                    file, [file] { return OpenSettingsStoreFile(file); });
  };
  if (opened.failure != SqliteStore::Failure::kDamaged) return unwritable(opened.error);

  // The good copy is staged before the damaged file moves, so a crash in between leaves the
  // save missing beside its good copy, which the next start restores.
  const fs::path staged = file.string() + ".restore";
  std::string stage_error;
  const bool restoring = good_copy.sound && StageRestore(good, staged, stage_error);

  std::optional<fs::path> kept;
  if (existed) {
    std::string move_error;
    kept = MoveAside(file, move_error);
    if (!kept) {
      fs::remove(staged, ignored);
      return unwritable(opened.error + "; moving it aside failed: " + move_error);
    }
  } else {
    for (const char* companion : kSideFiles) fs::remove(file.string() + companion, ignored);
  }
  if (restoring) {
    std::error_code renamed;
    fs::rename(staged, file, renamed);
    if (renamed) stage_error = renamed.message();
  }
  const bool restored = restoring && stage_error.empty();

  SqliteStore::Opening fresh = SqliteStore::Open(file, good);
  if (!fresh.store) {
    StoreOpening memory = unwritable(fresh.error);
    memory.moved_aside = kept.value_or(fs::path());
    return memory;
  }
  if (!restored) fresh.store->WriteCopy(good);
  StoreOpening result;
  result.store = std::move(fresh.store);
  result.moved_aside = kept.value_or(fs::path());
  result.restored = restored;
  result.player_notice = restored ? kRestoredForPlayer : kStartedOverForPlayer;
  std::string what = "settings: " + file.string() + " was damaged (" + opened.error + ")";
  if (kept) what += "; kept it as " + kept->string();
  if (restored)
    what += "; restored the last good copy";
  else
    what += good_copy.sound ? "; restoring the last good copy failed (" + stage_error +
                                  "), started with a fresh save"
                            : " and started with a fresh save";
  result.notice = what;
  return result;
}

std::unique_ptr<SettingsStore> OpenMemoryStore() {
  return SqliteStore::OpenInMemory();
}

}  // namespace platform
