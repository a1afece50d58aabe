#include "platform/store/store.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <system_error>
#include <vector>

#include "platform/store/sqlite_store.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/')
    return fs::path(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/')
    return fs::path(found->pw_dir);
  return std::nullopt;
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(fs::symlink_status(path, error));
}

// Moves the save and its WAL companions to "<file>.damaged-<stamp>[-n]" so that SQLite could
// still open the kept copy together with its log.
std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
  const std::string base = file.string() + ".damaged-" + UtcStamp();
  fs::path target = base;
  for (int attempt = 2; Exists(target) || Exists(target.string() + "-wal"); ++attempt) {
    target = base + "-" + std::to_string(attempt);
  }
  std::error_code code;
  fs::rename(file, target, code);
  if (code) {
    error = code.message();
    return std::nullopt;
  }
  for (const char* companion : {"-wal", "-shm"}) {
    const fs::path from = file.string() + companion;
    if (Exists(from)) fs::rename(from, target.string() + companion, code);
  }
  return target;
}

StoreOpening InMemory(std::string notice) {
  return StoreOpening{OpenMemoryStore(), std::move(notice), {}};
}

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
  std::error_code error;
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
  return OpenSettingsStoreFile(dir.path / kSettingsFileName);
}

StoreOpening OpenSettingsStoreFile(const fs::path& file) {
  SqliteStore::Opening opened = SqliteStore::Open(file);
  if (opened.store) return StoreOpening{std::move(opened.store), {}, {}};

  const auto unwritable = [&](const std::string& why) {
    return InMemory("settings: cannot use " + file.string() + " (" + why +
                    "); progress is kept in memory only and is lost at exit");
  };
  if (opened.failure != SqliteStore::Failure::kDamaged) return unwritable(opened.error);

  std::string move_error;
  std::optional<fs::path> kept = MoveAside(file, move_error);
  if (!kept) return unwritable(opened.error + "; moving it aside failed: " + move_error);

  SqliteStore::Opening fresh = SqliteStore::Open(file);
  if (!fresh.store) {
    StoreOpening memory = unwritable(fresh.error);
    memory.moved_aside = *kept;
    return memory;
  }
  return StoreOpening{std::move(fresh.store),
                      "settings: " + file.string() + " was damaged (" + opened.error +
                          "); kept it as " + kept->string() + " and started with a fresh save",
                      *kept};
}

std::unique_ptr<SettingsStore> OpenMemoryStore() {
  return SqliteStore::OpenInMemory();
}

}  // namespace platform
