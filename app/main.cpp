// skidlane: the game. `skidlane` opens the window; `skidlane --headless --frames 600` runs it
// without one. `--preview TEMPLATE` shows one template (a car, a trail) instead of the game.
// `--device iphone-x` emulates a phone's screen, `--script FILE` replays timed touches.
// `skidlane --headless --autoplay N` plays N levels from the saved progress by itself.
#include <fmt/format.h>

#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "game/app/game_app.h"
#include "game/devtools/autoplay.h"
#include "game/devtools/level_jump.h"
#include "game/devtools/test_for_game.h"
#include "game/screens/save_notice.h"
#include "game/services/game_scene_manager.h"
#include "game/services/language_helper.h"
#include "game/services/progress/application_model.h"
#include "game/version.h"
#include "platform/analytics/jsonl_analytics.h"
#include "platform/audio/audio.h"
#include "platform/backends/headless/frame_times.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"
#include "platform/core/frame_stats.h"
#include "platform/core/log.h"
#include "platform/core/log_file.h"
#include "platform/core/touch_script.h"
#include "platform/device/device_presets.h"
#include "platform/haptics/haptics.h"
#include "platform/render/quality.h"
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
#include "tools/cli/command_line.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 0;  // 0: 600 headless, until the window closes on the desktop
  std::string content_dir;
  std::string window = "540x960";
  bool fullscreen = false;
  std::string screenshot;
  int screenshot_frames = 30;
  int drawn_frames = 0;  // 0: every frame before the screenshot is drawn
  std::string preview;
  std::string data_dir;      // empty: the user data directory (desktop), memory only (headless)
  bool memory_save = false;  // play on without saving when another game holds the save
  std::string device;        // a preset name, empty: the window as it is
  std::string script;
  bool stats = false;
  int autoplay = 0;                   // levels to play by itself (headless)
  std::string plans;                  // levelcheck's plans for the autoplay
  int level = 0;                      // developer's jump: 1-based level number, 0 none
  bool debug_ui = false;              // developer's debug button (Dear ImGui), in the window
  std::optional<std::uint32_t> seed;  // of the random source; empty: drawn and reported
  std::string quality;                // empty: the player's stored setting
  std::string frame_times;            // headless frame-time profile; empty: 1/60 s
};

// The engine of this run, its random source seeded from --seed or from a drawn seed that the
// log names, so any run can be replayed.
platform::EngineDesc EngineFor(const Options& options, const std::filesystem::path& content) {
  platform::EngineDesc desc{.content_root = content};
  if (options.seed) {
    desc.seed = *options.seed;
    return desc;
  }
  desc.seed = std::random_device{}();
  platform::Log::Info(
      fmt::format("skidlane: random seed {0} (--seed {0} replays this run)", *desc.seed));
  return desc;
}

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
  if (options.level > 0 && options.preview.empty()) {
    platform::SceneObject& jump = engine.CreateObject("LevelJump");
    engine.KeepAcrossScenes(jump);
    jump.AddComponent<skidlane::LevelJump>().level = options.level - 1;
  }
  if (options.debug_ui && options.preview.empty()) {
    // The test bench: its child is what the "next part" button sends across.
    platform::SceneObject& bench = engine.CreateObject("TestForGame");
    engine.KeepAcrossScenes(bench);
    platform::SceneObject& marker = engine.CreateObject("Marker", &bench);
    marker.SetActive(false);
    marker.AddComponent<platform::MeshRenderer>().material.color = {1, 0.4f, 0.1f};
    bench.AddComponent<skidlane::TestForGame>();
  }
  if (options.preview.empty()) {
    platform::Status built = skidlane::BuildLoadingScene(engine);
    if (!built)
      std::fprintf(stderr, "skidlane: the loading scene cannot be built: %s\n",
                   built.error().c_str());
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

// Exit status when another running game holds the save (and --memory-save was not given).
constexpr int kSaveInUse = 3;

// The save file and analytics.jsonl in the data directory, and the system locale. Headless
// runs keep the in-memory store and log analytics nowhere unless --data-dir is given (a
// recorder would keep every event of a long run). False when the save is in use by another
// game and the player did not ask to play without saving.
bool InstallDataServices(platform::Engine& engine, const Options& options,
                         std::string* in_use_folder = nullptr) {
  platform::Services& services = platform::Services::Of(engine);
  services.SetSystemLocale(platform::SystemLocaleFromEnvironment([](platform::SystemLanguage l) {
    return skidlane::LanguageHelper::IsShipped(skidlane::LanguageHelper::LocaleCodeOf(l));
  }));
  services.SetAnalytics(std::make_unique<platform::DiscardAnalytics>());
  if (options.headless && options.data_dir.empty()) return true;
  std::optional<std::filesystem::path> override_dir;
  if (!options.data_dir.empty()) override_dir = options.data_dir;
  const platform::DataDirectory dir = platform::ResolveDataDirectory(override_dir);
  platform::StoreOpening opened = platform::OpenSettingsStore(dir);
  if (opened.in_use && !options.memory_save) {
    std::fprintf(stderr,
                 "skidlane: the save in %s is in use by another running game. Close that game "
                 "first, or pass --memory-save to play without saving.\n",
                 dir.path.c_str());
    if (in_use_folder) *in_use_folder = dir.path.string();
    return false;
  }
  if (!opened.notice.empty()) std::fprintf(stderr, "skidlane: %s\n", opened.notice.c_str());
  if (!opened.player_notice.empty())
    services.SetStoreNotice(opened.restored ? "save_restored" : "save_lost");
  const bool saves_to_disk = opened.store->persistent();
  services.SetStore(std::move(opened.store));
  if (!saves_to_disk) return true;  // the notice above already said why
  auto analytics =
      std::make_unique<platform::JsonlAnalytics>(dir.path / platform::JsonlAnalytics::kFileName);
  if (!analytics->is_open()) std::fprintf(stderr, "skidlane: %s\n", analytics->error().c_str());
  services.SetAnalytics(std::move(analytics));
  return true;
}

#ifdef SKIDLANE_HAS_DESKTOP
// Controller rumble; sound comes from OpenSound once the window is up. Screenshots stay
// silent, whatever the machine.
void InstallDesktopDevices(platform::Engine& engine, const Options& options) {
  platform::Services& services = platform::Services::Of(engine);
  if (!options.screenshot.empty()) services.SetAudio(std::make_unique<platform::SilentAudio>());
  services.SetHaptics(std::make_unique<platform::ControllerRumble>());
  // The rating request is our own dialog; mail and links go to xdg-open.
  services.GetReview().SetPresenter(platform::ShowRatingDialog);
  services.GetReview().SetUrlOpener(std::make_unique<platform::SpawnUrlOpener>());
}

std::unique_ptr<platform::AudioDevice> OpenSound(const std::filesystem::path& content) {
  platform::DesktopAudioDesc audio;
  audio.folder = content / "sounds";
  audio.looping = {"Drift"};              // the tyre squeal lasts until the drift ends
  audio.fades = {{"Drift", {280, 160}}};  // the squeal swells in and dies away
  return platform::OpenDesktopAudio(audio);
}
#endif

// The loading scene hands over to the game scene within a few frames; false after saying why
// it did not.
bool WaitForGameScene(platform::HeadlessRunner& runner) {
  skidlane::GameSceneManager* scenes = skidlane::GameSceneManager::Instance();
  const auto shown = [&] {
    return scenes && scenes->IsSceneLoadDone(skidlane::SceneEnum::GameScene);
  };
  if (runner.Until(shown, 600)) return true;
  std::string why = "it did not finish";
  if (scenes)
    if (auto found = scenes->asyncGameSceneDic.find(skidlane::SceneEnum::GameScene);
        found != scenes->asyncGameSceneDic.end() && !found->second->error().empty())
      why = found->second->error();
  std::fprintf(stderr, "skidlane: the game scene cannot be loaded: %s\n", why.c_str());
  return false;
}

int RunHeadless(const Options& options, const std::filesystem::path& content,
                const std::optional<platform::DeviceInfo>& device,
                std::optional<platform::TouchScript> script,
                const std::optional<platform::QualityChoice>& quality,
                std::optional<platform::FrameTimes> frame_times) {
  platform::Engine engine(EngineFor(options, content));
  platform::HeadlessRunner runner(engine);
  // Nothing is drawn: emitters keep no particles.
  engine.System<platform::RenderWorld>().SetSimulateParticles(false);
  if (device) runner.SetDevice(*device);
  if (frame_times) runner.SetFrameTimes(std::move(*frame_times));
  // Nothing reads sounds and pulses back here; recorded, they would grow with every level.
  platform::Services::Of(engine).SetAudio(std::make_unique<platform::SilentAudio>());
  platform::Services::Of(engine).SetHaptics(std::make_unique<platform::NoHaptics>());
  if (!InstallDataServices(engine, options)) return kSaveInUse;
  // Nothing is drawn, but the choice is kept.
  platform::ChooseStartingQuality(platform::Services::Of(engine).GetStore(), quality);
  if (!BuildScene(engine, options)) return 1;
  if (script) runner.PlayScript(std::move(*script));
  const int frames = options.frames > 0 ? options.frames : kHeadlessFrames;
  if (options.autoplay > 0) {
    if (!WaitForGameScene(runner)) return 1;
    runner.Frames(2);  // the home screen of the current level
    skidlane::AutoplayOptions autoplay;
    autoplay.levels = options.autoplay;
    autoplay.plans = options.plans;
    autoplay.keep_lines = false;
    int played = 0;
    const auto lines =
        skidlane::Autoplay(engine, autoplay, [&played](const skidlane::AutoplayLine& line) {
          ++played;
          std::printf("%s\n", skidlane::FormatAutoplayLine(line).c_str());
          std::fflush(stdout);
        });
    const bool all_won = played == options.autoplay && !lines.empty() && lines.back().won;
    std::printf("skidlane: next level %s (CurrentLevel %d)\n",
                skidlane::ApplicationModel::GetCurrentLevelName().c_str(),
                skidlane::ApplicationModel::CurrentLevel().Get());
    return all_won ? 0 : 1;
  }
  platform::FrameTimings timings;
  double first_frame = -1;
  for (int i = 0; i < frames; ++i) {
    const double before = platform::ThreadCpuSeconds();
    runner.Frame();
    if (options.stats) timings.Add(platform::ThreadCpuSeconds() - before, 0);
    if (i == 0 && options.stats) first_frame = platform::SecondsSinceProcessStart();
  }
  if (options.stats) timings.Report(first_frame, "simulated", glm::ivec2(0), false);

  std::printf("skidlane: ran %d frames headless (%.2f s of game time)\n", frames,
              engine.GetTime().GameTime());
  if (const std::string unsaved = skidlane::SaveNotice::UnsavedAtExit(engine); !unsaved.empty())
    std::fprintf(stderr, "skidlane: %s\n", unsaved.c_str());
  if (const platform::TouchScript* played = runner.Script(); played && !played->Finished())
    std::fprintf(stderr,
                 "skidlane: the touch script runs to %.2f s, past the end of this run; its last "
                 "steps were not played (raise --frames)\n",
                 played->Length());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"Skidlane: aim, drift, park.", "skidlane"};
  cli::AddVersion(app);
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
  app.add_option("--drawn-frames", options.drawn_frames,
                 "Draw only the last N of those frames; the ones before are simulated alone")
      ->check(CLI::PositiveNumber);
  app.add_option("--data-dir", options.data_dir, "Folder for the save and analytics.jsonl");
  app.add_flag("--memory-save", options.memory_save,
               "When another running game holds the save, play on without saving instead of "
               "exiting (status 3)");
  app.add_option("--device", options.device, DeviceHelp())->option_text("NAME");
  app.add_option("--script", options.script,
                 "Replay timed touches from FILE: lines of 'SECONDS press|move|release X Y', X and "
                 "Y fractions of the screen from its top-left corner")
      ->option_text("FILE");
  app.add_flag("--stats", options.stats,
               "On exit, print when the first frame was presented (headless: simulated) and the "
               "CPU time per frame");
  app.add_option("--level", options.level,
                 "Developer: start at level N (1 is the first, " +
                     std::to_string(skidlane::ApplicationModel::kMaxLevel + 1) +
                     " the last) through the game's level jump")
      ->option_text("N");
  app.add_flag(
      "--debug-ui", options.debug_ui,
      "Developer: the test bench's debug button (Dear ImGui) over the game, in the window");
  app.add_option("--quality", options.quality,
                 "Render quality low|medium|high|auto, kept as the player's setting (auto: "
                 "follows the frame time)")
      ->option_text("LEVEL");
  app.add_option("--autoplay", options.autoplay,
                 "Play this many levels by itself, then exit (headless)")
      ->check(CLI::PositiveNumber);
  app.add_option("--seed", options.seed,
                 "Seed the random source (0..4294967295); without it a seed is drawn and logged")
      ->option_text("N");
  app.add_option("--frame-times", options.frame_times,
                 "Headless: pace the simulated frames by PROFILE instead of 1/60 s. "
                 "steady:S (every frame S seconds), jitter:MIN-MAX[:SEED] (each frame drawn "
                 "from MIN..MAX, seeded, so runs repeat), hitch:press|release[+S]:L (the frame "
                 "that sees each press or release, or holds S seconds after it, lasts L); join "
                 "parts with commas, e.g. jitter:0.01-0.12,hitch:release+0.1:0.4. Frames of "
                 "0.001 to 1 s; the engine clips any frame above 1/3 s")
      ->option_text("PROFILE");
  app.add_option("--plans", options.plans,
                 "With --autoplay: play levels by the plans levelcheck --records wrote here")
      ->check(CLI::ExistingDirectory);
  if (std::optional<int> done = cli::Parse(app, argc, argv)) return *done;
  // The autoplay drives the simulated clock; in a window it would be silently ignored.
  if (options.autoplay > 0 && !options.headless)
    return cli::UsageError(app, "--autoplay plays without a window; add --headless");
  if (!options.plans.empty() && options.autoplay == 0)
    return cli::UsageError(app, "--plans is what --autoplay plays by; add --autoplay N");
  if (app.count("--level") > 0 &&
      (options.level < 1 || options.level > skidlane::ApplicationModel::kMaxLevel + 1))
    return cli::UsageError(app,
                           fmt::format("--level {}: level numbers run from 1 to {}", options.level,
                                       skidlane::ApplicationModel::kMaxLevel + 1));
  std::optional<platform::DeviceInfo> device;
  if (!options.device.empty()) {
    platform::Result<platform::DeviceInfo> preset = platform::FindDevicePreset(options.device);
    if (!preset) {
      std::fprintf(stderr, "skidlane: --device: %s\n", preset.error().c_str());
      return 2;
    }
    device = *preset;
  }
  std::optional<platform::QualityChoice> quality;
  if (!options.quality.empty()) {
    platform::Result<platform::QualityChoice> parsed = platform::ParseQuality(options.quality);
    if (!parsed) {
      std::fprintf(stderr, "skidlane: --quality: %s\n", parsed.error().c_str());
      return 2;
    }
    quality = *parsed;
  }
  std::optional<platform::FrameTimes> frame_times;
  if (!options.frame_times.empty()) {
    if (!options.headless || options.autoplay > 0) {
      std::fputs(
          "skidlane: --frame-times paces headless runs; add --headless (it does not "
          "apply to --autoplay, which paces its own frames)\n",
          stderr);
      return 2;
    }
    platform::Result<platform::FrameTimes> parsed =
        platform::FrameTimes::Parse(options.frame_times);
    if (!parsed) {
      std::fprintf(stderr, "skidlane: --frame-times: %s\n", parsed.error().c_str());
      return 2;
    }
    frame_times = std::move(*parsed);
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
  platform::Result<std::filesystem::path> found =
      platform::LocateContentRoot(options.content_dir, platform::ProgramPath(argv[0]));
  if (!found) {
    std::fprintf(stderr, "skidlane: %s\n", found.error().c_str());
    return 1;
  }
  const std::filesystem::path content = *found;
  // A window run started from a menu has no terminal: its stderr is kept on disk as well, the
  // last few runs of it. Before any thread starts: this forks.
  if (!options.headless && options.screenshot.empty()) {
    platform::Result<std::filesystem::path> log = platform::StateDirectory();
    if (log) log = platform::StartLogFile(*log, 5);
    if (!log)
      std::fprintf(stderr, "skidlane: %s; the log goes to stderr only\n", log.error().c_str());
  }
  // A bug report starting from the log names the build and the content it ran with.
  platform::Log::Info(skidlane::VersionLine() + ", content " + content.string());
  if (options.headless) {
    if (!options.screenshot.empty() || options.fullscreen || options.debug_ui) {
      std::fputs(
          "skidlane: --screenshot, --fullscreen and --debug-ui need the window; drop --headless\n",
          stderr);
      return 2;
    }
    return RunHeadless(options, content, device, std::move(script), quality,
                       std::move(frame_times));
  }

#ifdef SKIDLANE_HAS_DESKTOP
  platform::Result<platform::WindowSize> size = platform::ParseWindowSize(options.window);
  if (!size) {
    std::fprintf(stderr, "skidlane: --window: %s\n", size.error().c_str());
    return 2;
  }
  // An emulated phone takes its own shape unless a window size is asked for as well.
  if (device && app.count("--window") == 0) *size = {0, 0};
  platform::Engine engine(EngineFor(options, content));
  if (std::string folder; !InstallDataServices(engine, options, &folder)) {
    // Started from a menu, the player sees no terminal: the reason goes in a window too.
    if (options.screenshot.empty())
      platform::ShowMessageBox("Skidlane", skidlane::SaveNotice::SaveInUseAtStart(engine, folder));
    return kSaveInUse;
  }
  platform::DesktopOptions desktop;
  desktop.before_quit = [](platform::Engine& running) {
    return skidlane::SaveNotice::UnsavedAtExit(running);
  };
  desktop.quality =
      platform::ChooseStartingQuality(platform::Services::Of(engine).GetStore(), quality);
  desktop.setup = [&](platform::Engine& opened) {
    InstallDesktopDevices(opened, options);
    return BuildScene(opened, options);
  };
  if (options.screenshot.empty()) desktop.open_audio = [content] { return OpenSound(content); };
  desktop.width = size->width;
  desktop.height = size->height;
  desktop.fullscreen = options.fullscreen;
  desktop.icon = content / "sprites" / "app_icon.png";
  // The window opens where the player left it, unless this run asks for a size or a phone.
  if (options.screenshot.empty()) {
    std::optional<std::filesystem::path> override_dir;
    if (!options.data_dir.empty()) override_dir = options.data_dir;
    if (const platform::DataDirectory dir = platform::ResolveDataDirectory(override_dir);
        dir.error.empty() && !dir.path.empty())
      desktop.window_place_file = dir.path / "window.txt";
    desktop.restore_window_place = app.count("--window") == 0 && !device && !options.fullscreen;
  }
  desktop.screenshot = options.screenshot;
  desktop.screenshot_frames = options.screenshot_frames;
  desktop.screenshot_drawn_frames = options.drawn_frames;
  desktop.max_frames = options.frames;
  desktop.device = device;
  desktop.script = std::move(script);
  desktop.report_timings = options.stats;
  desktop.debug_gui = options.debug_ui;
  const int code = platform::RunDesktop(engine, desktop);
  if (options.stats)
    std::fprintf(stderr, "skidlane: random seed %u\n", engine.GetRandom().CurrentSeed());
  return code;
#else
  std::fputs("skidlane: this build has no desktop front-end; run with --headless\n", stderr);
  return 2;
#endif
}
