// The store opening a damaged save: the first byte picks what the rest of the input is, the
// save file itself, or its journal or an older save's log beside a sound save (with a last good
// copy). Opening
// must give a store that reads, writes and reopens, whatever the bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/log.h"
#include "platform/store/store.h"

namespace {

namespace fs = std::filesystem;

void Write(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

struct Place {
  fs::path dir;
  std::string sound_save;  // bytes of a small save, and of its good copy
  Place() {
    platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
    // Memory-backed when the machine has it: every open syncs, and a disk makes that slow.
    const fs::path base =
        fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
    dir = base / ("skidlane-fuzz-store-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    {
      platform::StoreOpening opened = platform::OpenSettingsStoreFile(dir / "settings.db");
      opened.store->SetInt("CurrentCoin", 1600);
      opened.store->SetText("SkinCostGotLst", "[0,3,5]");
      opened.store->Flush();
    }
    std::ifstream in(dir / "settings.db", std::ios::binary);
    sound_save.assign(std::istreambuf_iterator<char>(in), {});
  }
  ~Place() { fs::remove_all(dir); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Place place;
  if (size == 0) return 0;
  for (const auto& entry : fs::directory_iterator(place.dir)) fs::remove_all(entry.path());
  const fs::path file = place.dir / "settings.db";
  const auto* sound = reinterpret_cast<const std::uint8_t*>(place.sound_save.data());
  if ((data[0] & 1) == 0) {
    Write(file, data + 1, size - 1);
  } else {
    Write(file, sound, place.sound_save.size());
    Write(file.string() + ((data[0] & 4) != 0 ? "-journal" : "-wal"), data + 1, size - 1);
  }
  if ((data[0] & 2) != 0) Write(file.string() + ".good", sound, place.sound_save.size());

  platform::StoreOpening opened = platform::OpenSettingsStoreFile(file);
  if (!opened.store) __builtin_trap();
  (void)opened.store->GetInt("CurrentCoin");
  (void)opened.store->GetText("SkinCostGotLst");
  if (opened.store->persistent()) {
    if (!opened.store->SetInt("CurrentCoin", 7)) __builtin_trap();
    opened.store.reset();
    platform::StoreOpening again = platform::OpenSettingsStoreFile(file);
    if (!again.notice.empty() || again.store->GetInt("CurrentCoin") != 7) __builtin_trap();
  }
  return 0;
}
