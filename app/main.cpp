// skidlane: the game. `skidlane --headless --frames 600` runs it without a window.
#include <CLI/CLI.hpp>

#include <cstdio>
#include <filesystem>
#include <string>

#include "game/app/game_app.h"
#include "game/version.h"
#include "platform/backends/headless/headless.h"
#include "platform/core/engine.h"

namespace {

struct Options {
  bool headless = false;
  int frames = 600;
  std::string content_dir;
};

int RunHeadless(const Options& options, const std::filesystem::path& content) {
  platform::Engine engine({.content_root = content});
  skidlane::BuildPersistentObjects(engine);
  platform::HeadlessRunner runner(engine);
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
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& error) {
    if (error.get_exit_code() != 0) std::fputs(app.help().c_str(), stderr);
    return app.exit(error);
  }
  const std::filesystem::path content =
      platform::FindContentRoot(options.content_dir, std::filesystem::path(argv[0]));
  if (!options.headless) {
    std::fputs("skidlane: this build has no desktop front-end; run with --headless\n", stderr);
    return 2;
  }
  return RunHeadless(options, content);
}
