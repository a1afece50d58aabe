// skidlane: the game. `skidlane` opens the window; `skidlane --headless --frames 600` runs it
// without one. `--preview TEMPLATE` shows one template (a car, a trail) instead of the game.
// `skidlane --headless --autoplay N` plays N levels from the saved progress by itself.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "game/app/game_app.h"
#include "game/devtools/autoplay.h"
#include "game/version.h"
#include "platform/analytics/jsonl_analytics.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/render/render.h"
#include "platform/ui/ui.h"
#ifdef SKIDLANE_HAS_DESKTOP
#include "platform/backends/sdl/controller_rumble.h"
#include "platform/backends/sdl/desktop.h"
#include "platform/backends/sdl/sdl_audio.h"
#endif
#include "platform/i18n/system_language.h"
#include "platform/services/services.h"
#include "platform/store/store.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 600;
  std::string content_dir;
  std::string window = "540x960";
  bool fullscreen = false;
  std::string screenshot;
  int screenshot_frames = 30;
  std::string preview;
  std::string data_dir;  // empty: the user data directory (desktop), memory only (headless)
  int autoplay = 0;      // levels to play by itself (headless)
};

// A camera, a sun, a sky and a floor for a previewed template that brings no camera of its own.
void AddPreviewStage(platform::Engine& engine) {
  using namespace platform;
  if (engine.FindComponent<Camera>()) return;
  SceneObject& eye = engine.CreateObject("Preview Camera");
  eye.GetTransform().SetPosition({0, 4, -7});
  eye.GetTransform().SetEuler({28, 0, 0});
  eye.AddComponent<Camera>().main = true;
  SceneObject& sun = engine.CreateObject("Preview Sun");
  sun.GetTransform().SetEuler({50, -30, 0});
  sun.AddComponent<DirectionalLight>();
  engine.CreateObject("Preview Sky").AddComponent<Sky>();
  SceneObject& ground = engine.CreateObject("Preview Ground");
  ground.GetTransform().SetLocalScale({60, 1, 60});
  MeshRenderer& floor = ground.AddComponent<MeshRenderer>();
  floor.mesh = MeshShape::kPlane;
  floor.material.color = {0.62f, 0.66f, 0.7f};
  floor.cast_shadows = false;
}

// A screen layout (a widget tree without a canvas of its own) previews on a canvas.
platform::SceneObject* PreviewParent(platform::Engine& engine, const std::string& name) {
  using namespace platform;
  Result<const TemplateNode*> node = engine.GetResources().LoadTemplate(name);
  if (!node) return nullptr;
  bool widget = false, canvas = false;
  for (const TemplateComponent& c : (*node)->components) {
    widget = widget || c.type == "RectTransform";
    canvas = canvas || c.type == "Canvas";
  }
  if (!widget || canvas) return nullptr;
  SceneObject& holder = engine.CreateObject("Preview Canvas");
  holder.AddComponent<ui::Canvas>();
  holder.AddComponent<ui::CanvasScaler>();
  holder.AddComponent<ui::RectTransform>();
  return &holder;
}

// Builds the scene the program shows; false after reporting a content error.
bool BuildScene(platform::Engine& engine, const Options& options) {
  skidlane::BuildPersistentObjects(engine);
  if (options.preview.empty()) {
    platform::Status built = skidlane::BuildGameScene(engine);
    if (!built) std::fprintf(stderr, "skidlane: the game scene cannot be built: %s\n", built.error().c_str());
    return built.ok();
  }
  platform::Result<platform::SceneObject*> made =
      engine.Instantiate(options.preview, PreviewParent(engine, options.preview));
  if (!made) {
    std::fprintf(stderr, "skidlane: %s\n", made.error().c_str());
    return false;
  }
  AddPreviewStage(engine);
  return true;
}

// The save file and analytics.jsonl in the data directory, and the system locale. Headless
// runs keep the in-memory store and the recorders unless --data-dir is given.
void InstallDataServices(platform::Engine& engine, const Options& options) {
  platform::Services& services = platform::Services::Of(engine);
  services.SetSystemLocale(platform::SystemLocaleFromEnvironment());
  if (options.headless && options.data_dir.empty()) return;
  std::optional<std::filesystem::path> override_dir;
  if (!options.data_dir.empty()) override_dir = options.data_dir;
  const platform::DataDirectory dir = platform::ResolveDataDirectory(override_dir);
  platform::StoreOpening opened = platform::OpenSettingsStore(dir);
  if (!opened.notice.empty()) std::fprintf(stderr, "skidlane: %s\n", opened.notice.c_str());
  const bool saves_to_disk = opened.store->persistent();
  services.SetStore(std::move(opened.store));
  if (!saves_to_disk) return;  // the notice above already said why
  auto analytics =
      std::make_unique<platform::JsonlAnalytics>(dir.path / platform::JsonlAnalytics::kFileName);
  if (!analytics->is_open()) std::fprintf(stderr, "skidlane: %s\n", analytics->error().c_str());
  services.SetAnalytics(std::move(analytics));
}

#ifdef SKIDLANE_HAS_DESKTOP
// Sound through SDL_mixer and controller rumble. Screenshots stay silent, whatever the machine.
void InstallDesktopDevices(platform::Engine& engine, const Options& options,
                           const std::filesystem::path& content) {
  platform::Services& services = platform::Services::Of(engine);
  if (options.screenshot.empty()) {
    platform::DesktopAudioDesc audio;
    audio.folder = content / "sounds";
    audio.looping = {"Drift"};  // the tyre squeal lasts until the drift ends
    services.SetAudio(platform::OpenDesktopAudio(audio));
  } else {
    services.SetAudio(std::make_unique<platform::SilentAudio>());
  }
  services.SetHaptics(std::make_unique<platform::ControllerRumble>());
}
#endif

int RunHeadless(const Options& options, const std::filesystem::path& content) {
  platform::Engine engine({.content_root = content});
  InstallDataServices(engine, options);
  if (!BuildScene(engine, options)) return 1;
  platform::HeadlessRunner runner(engine);
  if (options.autoplay > 0) {
    runner.Frames(2);  // the home screen of the current level
    skidlane::AutoplayOptions autoplay;
    autoplay.levels = options.autoplay;
    const auto lines = skidlane::Autoplay(engine, autoplay, [](const skidlane::AutoplayLine& line) {
      std::printf("%s\n", skidlane::FormatAutoplayLine(line).c_str());
      std::fflush(stdout);
    });
    const bool all_won =
        static_cast<int>(lines.size()) == options.autoplay && !lines.empty() && lines.back().won;
    return all_won ? 0 : 1;
  }
  runner.Frames(options.frames);

  std::printf("skidlane: ran %d frames headless (%.2f s of game time)\n", options.frames,
              engine.GetTime().GameTime());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skidlane: aim, drift, park."};
  app.set_version_flag("--version", std::string("skidlane ") + skidlane::Version());
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window, on simulated time");
  app.add_option("--frames", options.frames, "Frames to run, then exit (headless)")
      ->check(CLI::PositiveNumber);
  app.add_option("--content", options.content_dir, "Content folder")->check(CLI::ExistingDirectory);
  app.add_option("--preview", options.preview,
                 "Show one template (e.g. Skin/Car_1) with a default camera instead of the game");
  app.add_option("--window", options.window, "Window size in screen units, WIDTHxHEIGHT")
      ->capture_default_str();
  app.add_flag("--fullscreen", options.fullscreen, "Fill the screen");
  app.add_option("--screenshot", options.screenshot, "Draw some frames, write this PNG and exit");
  app.add_option("--screenshot-frames,--after-frames", options.screenshot_frames,
                 "Frames drawn before the screenshot")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--data-dir", options.data_dir, "Folder for the save and analytics.jsonl");
  app.add_option("--autoplay", options.autoplay,
                 "Play this many levels by itself, then exit (headless)")
      ->check(CLI::PositiveNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() != 0) std::fputs(app.help().c_str(), stderr);
    return app.exit(error);
  }
  const std::filesystem::path content =
      platform::FindContentRoot(options.content_dir, std::filesystem::path(argv[0]));
  if (options.headless) return RunHeadless(options, content);

#ifdef SKIDLANE_HAS_DESKTOP
  platform::Result<platform::WindowSize> size = platform::ParseWindowSize(options.window);
  if (!size) {
    std::fprintf(stderr, "skidlane: --window: %s\n", size.error().c_str());
    return 2;
  }
  platform::Engine engine({.content_root = content});
  InstallDataServices(engine, options);
  platform::DesktopOptions desktop;
  desktop.setup = [&](platform::Engine& opened) {
    InstallDesktopDevices(opened, options, content);
    return BuildScene(opened, options);
  };
  desktop.width = size->width;
  desktop.height = size->height;
  desktop.fullscreen = options.fullscreen;
  desktop.screenshot = options.screenshot;
  desktop.screenshot_frames = options.screenshot_frames;
  return platform::RunDesktop(engine, desktop);
#else
  std::fputs("skidlane: this build has no desktop front-end; run with --headless\n", stderr);
  return 2;
#endif
}
