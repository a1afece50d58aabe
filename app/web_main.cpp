// skidlane in the browser: the page passes `--quality LEVEL` and `--seed N` (Module.arguments);
// the content arrives as packages mounted at /content, the save lives in /save.
#include <fmt/format.h>

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>

#include "game/app/game_app.h"
#include "game/screens/game_ui_manager.h"
#include "game/services/game_scene_manager.h"
#include "game/services/progress/application_model.h"
#include "game/version.h"
#include "platform/analytics/analytics.h"
#include "platform/backends/web/web.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_loading.h"
#include "platform/render/quality.h"
#include "platform/services/services.h"
#include "platform/store/store.h"
#include "platform/ui/image.h"

namespace {

struct Options {
  std::optional<platform::QualityChoice> quality;
  std::optional<std::uint32_t> seed;
};

// The two options the page may pass; anything else is refused with a line on the console.
bool ParseArguments(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view name = argv[i];
    if (i + 1 >= argc) {
      std::fprintf(stderr, "skidlane: %s needs a value\n", argv[i]);
      return false;
    }
    const std::string_view value = argv[++i];
    if (name == "--quality") {
      platform::Result<platform::QualityChoice> parsed = platform::ParseQuality(std::string(value));
      if (!parsed) {
        std::fprintf(stderr, "skidlane: --quality: %s\n", parsed.error().c_str());
        return false;
      }
      options.quality = *parsed;
    } else if (name == "--seed") {
      std::uint32_t seed = 0;
      const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), seed);
      if (error != std::errc() || end != value.data() + value.size()) {
        std::fprintf(stderr, "skidlane: --seed: '%s' is not a number 0..4294967295\n",
                     std::string(value).c_str());
        return false;
      }
      options.seed = seed;
    } else {
      std::fprintf(stderr, "skidlane: unknown option %s\n", argv[i - 1]);
      return false;
    }
  }
  return true;
}

// The save in the browser's storage when this tab holds it; otherwise memory only, and the page
// is told the game is open elsewhere (web_pre.js).
void InstallDataServices(platform::Engine& engine) {
  platform::Services& services = platform::Services::Of(engine);
  services.SetSystemLocale(platform::WebSystemLocale());
  services.SetAnalytics(std::make_unique<platform::DiscardAnalytics>());
  if (!platform::WebHoldsSave()) {
    // The game strip tells the player; this tab plays on from what the save holds.
    std::fputs("skidlane: the game is open in another tab; this one does not save\n", stderr);
    services.SetStore(platform::OpenSaveHeldElsewhere({platform::WebSaveFolder(), ""}).store);
    return;
  }
  platform::SetCommitListener(platform::WebWriteSaveThrough);
  platform::StoreOpening opened = platform::OpenSettingsStore({platform::WebSaveFolder(), ""});
  if (!opened.notice.empty()) std::fprintf(stderr, "skidlane: %s\n", opened.notice.c_str());
  if (!opened.player_notice.empty())
    services.SetStoreNotice(opened.restored ? "save_restored" : "save_lost");
  services.SetStore(std::move(opened.store));
}

// The screen on top, by the names the page's tests use.
const char* ScreenName() {
  using Type = skidlane::ScreenSwitch::UIType;
  const skidlane::GameUIManager* screens = skidlane::GameUIManager::Instance();
  switch (screens ? screens->CurrentType() : Type::_NONE) {
    case Type::_MENU:
      return "Home";
    case Type::_INGAME:
      return "Play";
    case Type::_SKIN:
      return "Garage";
    case Type::_PARKINGCOMPLETE:
      return "ParkingComplete";
    case Type::_LEVELCOMPLETE:
      return "LevelComplete";
    case Type::_LEVELFAIL:
      return "LevelFail";
    case Type::_CARGET:
      return "CarGet";
    case Type::_SCENECHANGE:
      return "SceneChange";
    case Type::_DAILY:
      return "Daily";
    case Type::_CHEST:
      return "Chest";
    case Type::_NONE:
      break;
  }
  return "";
}

// The game's fields of window.skidlaneStatus: the scene ("loading" until the game scene has
// taken over, however long its build lasts after the download), the loading bar's fill as this
// frame draws it, then the screen, the level played (1-based) and the levels won so far (the
// saved CurrentLevel).
std::string GameStatus(const platform::Engine& engine) {
  const skidlane::GameSceneManager* scenes = skidlane::GameSceneManager::Instance();
  const bool game = scenes && scenes->IsSceneLoadDone(skidlane::SceneEnum::GameScene);
  if (!game) {
    const auto* loading = engine.FindComponent<skidlane::PreLoading>();
    const float bar =
        loading && loading->progressImage ? loading->progressImage->fill_amount : 0.0f;
    return fmt::format("\"scene\":\"loading\",\"screen\":\"Loading\",\"bar\":{}", bar);
  }
  const int completed = skidlane::ApplicationModel::CurrentLevel();
  return fmt::format("\"scene\":\"game\",\"screen\":\"{}\",\"level\":{},\"levelsCompleted\":{}",
                     ScreenName(), completed + 1, completed);
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  if (!ParseArguments(argc, argv, options)) return 2;
  platform::Log::Info(skidlane::VersionLine() + ", in the browser");
  platform::EngineDesc desc{.content_root = "/content"};
  desc.seed = options.seed ? *options.seed : std::random_device{}();
  if (!options.seed)
    platform::Log::Info(
        fmt::format("skidlane: random seed {0} (?seed={0} replays this run)", *desc.seed));
  auto engine = std::make_unique<platform::Engine>(desc);
  InstallDataServices(*engine);
  platform::WebOptions web;
  web.quality =
      platform::ChooseStartingQuality(platform::Services::Of(*engine).GetStore(), options.quality);
  web.setup = [](platform::Engine& e) {
    platform::Services& services = platform::Services::Of(e);
    services.SetAudio(platform::OpenWebAudio("/content/sounds", {{"Drift", 280, 160}}));
    services.SetHaptics(platform::OpenWebHaptics());
    // The rating request is the game's own dialog, as on the desktop; links open in a new tab.
    services.GetReview().SetPresenter(platform::ShowRatingDialog);
    services.GetReview().SetUrlOpener(platform::OpenWebUrlOpener());
    // The levels are still arriving while the loading scene shows: its bar shows them.
    platform::SceneLoader::Of(e).SetArrival(platform::WebContentArrival);
    skidlane::BuildPersistentObjects(e);
    platform::Status built = skidlane::BuildLoadingScene(e);
    if (!built)
      std::fprintf(stderr, "skidlane: the loading scene cannot be built: %s\n",
                   built.error().c_str());
    return built.ok();
  };
  web.status = [&e = *engine] { return GameStatus(e); };
  return platform::RunWeb(std::move(engine), std::move(web));
}
