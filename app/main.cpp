// skidlane: the game. `skidlane` opens the window; `skidlane --headless --frames 600` runs it
// without one. `--preview TEMPLATE` shows one template (a car, a trail) instead of the game.
// `--device iphone-x` emulates a phone's screen, `--script FILE` replays timed touches.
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
#include "platform/core/touch_script.h"
#include "platform/device/device_presets.h"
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
  int frames = 0;  // 0: 600 headless, until the window closes on the desktop
  std::string content_dir;
  std::string window = "540x960";
  bool fullscreen = false;
  std::string screenshot;
  int screenshot_frames = 30;
  std::string preview;
  std::string data_dir;  // empty: the user data directory (desktop), memory only (headless)
  std::string device;    // a preset name, empty: the window as it is
  std::string script;
  bool stats = false;
  int autoplay = 0;  // levels to play by itself (headless)
};

constexpr int kHeadlessFrames = 600;

std::string DeviceHelp() {
  std::string help = "Emulate a phone's screen (size, safe area, notch, model id):";
  for (const platform::DevicePreset& preset : platform::DevicePresets())
    help += "\n    " + preset.name + ": " + preset.description;
  return help;
}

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
    if (!built)
      std::fprintf(stderr, "skidlane: the game scene cannot be built: %s\n", built.error().c_str());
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
// Controller rumble; sound comes from OpenSound once the window is up. Screenshots stay
// silent, whatever the machine.
void InstallDesktopDevices(platform::Engine& engine, const Options& options) {
  platform::Services& services = platform::Services::Of(engine);
  if (!options.screenshot.empty()) services.SetAudio(std::make_unique<platform::SilentAudio>());
  services.SetHaptics(std::make_unique<platform::ControllerRumble>());
}

std::unique_ptr<platform::AudioDevice> OpenSound(const std::filesystem::path& content) {
  platform::DesktopAudioDesc audio;
  audio.folder = content / "sounds";
  audio.looping = {"Drift"};              // the tyre squeal lasts until the drift ends
  audio.fades = {{"Drift", {280, 160}}};  // the squeal swells in and dies away
  return platform::OpenDesktopAudio(audio);
}
#endif

int RunHeadless(const Options& options, const std::filesystem::path& content,
                const std::optional<platform::DeviceInfo>& device,
                std::optional<platform::TouchScript> script) {
  platform::Engine engine({.content_root = content});
  platform::HeadlessRunner runner(engine);
  if (device) runner.SetDevice(*device);
  InstallDataServices(engine, options);
  if (!BuildScene(engine, options)) return 1;
  if (script) runner.PlayScript(std::move(*script));
  const int frames = options.frames > 0 ? options.frames : kHeadlessFrames;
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
  runner.Frames(frames);

  std::printf("skidlane: ran %d frames headless (%.2f s of game time)\n", frames,
              engine.GetTime().GameTime());
  if (const platform::TouchScript* played = runner.Script(); played && !played->Finished())
    std::fprintf(stderr,
                 "skidlane: the touch script runs to %.2f s, past the end of this run; its last "
                 "steps were not played (raise --frames)\n",
                 played->Length());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skidlane: aim, drift, park."};
  app.set_version_flag("--version", std::string("skidlane ") + skidlane::Version());
  Options options;
  app.add_flag("--headless", options.headless, "Run without a window, on simulated time");
  app.add_option("--frames", options.frames,
                 "Frames to run, then exit (headless: 600 unless given; the window: until closed)")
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
  app.add_option("--device", options.device, DeviceHelp())->option_text("NAME");
  app.add_option("--script", options.script,
                 "Replay timed touches from FILE: lines of 'SECONDS press|move|release X Y', X and "
                 "Y fractions of the screen from its top-left corner")
      ->option_text("FILE");
  app.add_flag("--stats", options.stats,
               "On exit, print when the first frame was presented and the CPU time per frame");
  app.add_option("--autoplay", options.autoplay,
                 "Play this many levels by itself, then exit (headless)")
      ->check(CLI::PositiveNumber);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() != 0) std::fputs(app.help().c_str(), stderr);
    return app.exit(error);
  }
  std::optional<platform::DeviceInfo> device;
  if (!options.device.empty()) {
    platform::Result<platform::DeviceInfo> preset = platform::FindDevicePreset(options.device);
    if (!preset) {
      std::fprintf(stderr, "skidlane: --device: %s\n", preset.error().c_str());
      return 2;
    }
    device = *preset;
  }
  std::optional<platform::TouchScript> script;
  if (!options.script.empty()) {
    platform::Result<platform::TouchScript> loaded = platform::TouchScript::Load(options.script);
    if (!loaded) {
      std::fprintf(stderr, "skidlane: --script: %s\n", loaded.error().c_str());
      return 2;
    }
    script = std::move(*loaded);
  }
  const std::filesystem::path content =
      platform::FindContentRoot(options.content_dir, std::filesystem::path(argv[0]));
  if (options.headless) {
    if (!options.screenshot.empty() || options.fullscreen || options.stats) {
      std::fputs(
          "skidlane: --screenshot, --fullscreen and --stats need the window; drop "
          "--headless\n",
          stderr);
      return 2;
    }
    return RunHeadless(options, content, device, std::move(script));
  }

#ifdef SKIDLANE_HAS_DESKTOP
  platform::Result<platform::WindowSize> size = platform::ParseWindowSize(options.window);
  if (!size) {
    std::fprintf(stderr, "skidlane: --window: %s\n", size.error().c_str());
    return 2;
  }
  // An emulated phone takes its own shape unless a window size is asked for as well.
  if (device && app.count("--window") == 0) *size = {0, 0};
  platform::Engine engine({.content_root = content});
  InstallDataServices(engine, options);
  platform::DesktopOptions desktop;
  desktop.setup = [&](platform::Engine& opened) {
    InstallDesktopDevices(opened, options);
    return BuildScene(opened, options);
  };
  if (options.screenshot.empty()) desktop.open_audio = [content] { return OpenSound(content); };
  desktop.width = size->width;
  desktop.height = size->height;
  desktop.fullscreen = options.fullscreen;
  desktop.screenshot = options.screenshot;
  desktop.screenshot_frames = options.screenshot_frames;
  desktop.max_frames = options.frames;
  desktop.device = device;
  desktop.script = std::move(script);
  desktop.report_timings = options.stats;
  return platform::RunDesktop(engine, desktop);
#else
  std::fputs("skidlane: this build has no desktop front-end; run with --headless\n", stderr);
  return 2;
#endif
}
