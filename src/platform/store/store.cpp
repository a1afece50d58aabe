/*
 * Finds the directory the settings live in, locks it against a second running game, and opens the
 * save there. A save that is damaged, missing or older than its last good copy is replaced by that
 * copy when the copy is sound, otherwise by a fresh save. Where no usable file or lock can be had,
 * an in-memory store takes its place with a notice saying so. The directory is resolved first,
 * then locked, then the file is opened, so recovery in a locked directory cannot race another
 * game.
 */
#include "platform/store/store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <system_error>
#include <vector>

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

// Looks at the link itself, so a dangling symlink still counts as present.
bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Moves the save and its WAL companions to "<file>.damaged-<stamp>[-n]" so that SQLite could
// still open the kept copy together with its log.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path target = base;
  // rename would silently replace an existing file, so a free name is sought: the bare stamp, then
  // "-2", "-3". A leftover "-wal" also makes a name taken, or that log would be paired with the
  // wrong database.
  for (int attempt = 2; Exists(target) || Exists(target.string() + "-wal"); ++attempt) {
    target = base + "-" + std::to_string(attempt);
  }
  std::error_code code;
  fs::rename(file, target, code);
  if (code) {
    error = code.message();
    return std::nullopt;
  }
  // SQLite finds the log by the database's name plus the suffix, so the companions must follow the
  // new name exactly.
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = file.string() + companion;
    if (Exists(from)) fs::rename(from, target.string() + companion, code);
  }
  return target;
}

StoreOpening InMemory(std::string notice) {
  StoreOpening opening;
  opening.store = OpenMemoryStore();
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

constexpr const char* kRestoredForPlayer =
    "Your saved progress was damaged. It has been restored from the last good copy; the last "
    "few moments of play may be missing.";
constexpr const char* kStartedOverForPlayer =
    "Your saved progress was damaged and could not be restored. The game starts from the "
    "beginning.";

}  // namespace

// The override wins, then an absolute XDG_DATA_HOME, then the home directory: XDG_DATA_HOME=/data
// gives /data/skidlane. Failure is reported in `error`, and `path` may be set beside it, so check
// `error` first.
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
  std::error_code error;
  // An existing directory makes this return false without an error, which is why the error code is
  // tested and not the result.
  fs::create_directories(dir.path, error);
  if (error) {
    dir.error = "cannot create " + dir.path.string() + ": " + error.message();
  } else if (!fs::is_directory(dir.path, error)) {
    dir.error = dir.path.string() + " is not a directory";
  }
  return dir;
}

StoreOpening OpenSettingsStore(const DataDirectory& dir) {
  if (!dir.error.empty() || dir.path.empty()) {
    return InMemory(
        "settings: " + (dir.error.empty() ? std::string("no data directory") : dir.error) +
        "; progress is kept in memory only and is lost at exit");
  }
  // The lock is on the directory itself: no file of ours to leave behind, and it goes with the
  // process however that ends.
  const int lock = ::open(dir.path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // LOCK_NB makes a second game fail at once with EWOULDBLOCK instead of waiting for the first to
  // exit.
  if (lock >= 0 && ::flock(lock, LOCK_EX | LOCK_NB) != 0) {
    // Saved before close, which may overwrite errno.
    const int why = errno;
    ::close(lock);
    StoreOpening busy =
        InMemory(why == EWOULDBLOCK
                     ? "settings: the save in " + dir.path.string() +
                           " is in use by another running game; progress is kept in memory "
                           "only and is lost at exit"
                     : "settings: cannot lock " + dir.path.string() + ": " + std::strerror(why) +
                           "; progress is kept in memory only and is lost at exit");
    busy.in_use = why == EWOULDBLOCK;
    return busy;
  }
  StoreOpening opened = OpenSettingsStoreFile(dir.path / kSettingsFileName);
  // Only a persistent store needs the lock, and it holds the descriptor while it lives. With a
  // memory fallback the descriptor is closed, which releases the lock.
  auto* sqlite = dynamic_cast<SqliteStore*>(opened.store.get());
  if (lock >= 0 && sqlite != nullptr && opened.store->persistent())
    sqlite->HoldLock(lock);
  else if (lock >= 0)
    ::close(lock);
  return opened;
}

StoreOpening OpenSettingsStoreFile(const fs::path& file) {
  const fs::path good = file.string() + std::string(kGoodCopySuffix);
  const SqliteStore::Inspection good_copy = SqliteStore::Inspect(good);
  std::error_code ignored;
  fs::remove(good.string() + ".tmp", ignored);  // a copy a crash left half written

  // Must be read before Open, which creates a missing file; it later decides between moving the
  // save aside and clearing stray logs.
  const bool existed = Exists(file);
  // A damaged log drops its commits silently; the generation tells. Looked at read-only, so the
  // file is kept exactly as it was found.
  SqliteStore::Opening opened;
  const SqliteStore::Inspection found =
      good_copy.sound && existed ? SqliteStore::Inspect(file) : SqliteStore::Inspection{};
  // With a good copy at generation 40, a save at 37 counts as damaged, while 40 or 41 goes on to
  // Open. An unsound save also goes to Open, which tells damage from a file that cannot be used.
  // With neither save nor good copy, Open simply creates the first save.
  if (good_copy.sound && (!existed || (found.sound && found.generation < good_copy.generation))) {
    opened.failure = SqliteStore::Failure::kDamaged;
    opened.error = existed ? "older than its last good copy (generation " +
                                 std::to_string(found.generation) + " < " +
                                 std::to_string(good_copy.generation) + ")"
                           : "missing, with a last good copy beside it";
  } else {
    opened = SqliteStore::Open(file, good);
    // Catches a save that Inspect could not vouch for but Open accepted. The message reads the
    // generation before reset closes the database, and it must be closed before the file is moved.
    if (opened.store && good_copy.sound && opened.store->Generation() < good_copy.generation) {
      opened.failure = SqliteStore::Failure::kDamaged;
      opened.error = "older than its last good copy (generation " +
                     std::to_string(opened.store->Generation()) + " < " +
                     std::to_string(good_copy.generation) + ")";
      opened.store.reset();
    }
  }
  if (opened.store) {
    if (!good_copy.sound) opened.store->WriteCopy(good);
    StoreOpening result;
    result.store = std::move(opened.store);
    return result;
  }

  const auto unwritable = [&](const std::string& why) {
    return InMemory("settings: cannot use " + file.string() + " (" + why +
                    "); progress is kept in memory only and is lost at exit");
  };
  // A file that is merely locked or unwritable may be intact, so it stays where it is.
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
    // The damaged save keeps its place, so the staged copy is dropped and this run uses memory.
    if (!kept) {
      fs::remove(staged, ignored);
      return unwritable(opened.error + "; moving it aside failed: " + move_error);
    }
  } else {
    // A log left from the missing save could otherwise be replayed into the file about to take its
    // name.
    for (const char* companion : {"-wal", "-shm"}) fs::remove(file.string() + companion, ignored);
  }
  if (restoring) {
    std::error_code renamed;
    // Both names share a directory, so the rename puts the whole file in place in one step. If it
    // fails, `restored` becomes false and Open below starts a new save.
    fs::rename(staged, file, renamed);
    if (renamed) stage_error = renamed.message();
  }
  const bool restored = restoring && stage_error.empty();

  SqliteStore::Opening fresh = SqliteStore::Open(file, good);
  if (!fresh.store) {
    StoreOpening memory = unwritable(fresh.error);
    // Reported even though the reopening failed, so the caller still learns where the damaged save
    // went.
    memory.moved_aside = kept.value_or(fs::path());
    return memory;
  }
  if (!restored) fresh.store->WriteCopy(good);
  StoreOpening result;
  result.store = std::move(fresh.store);
  result.moved_aside = kept.value_or(fs::path());
  result.restored = restored;
  // The player's text leaves out paths and causes; `notice` carries those.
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
