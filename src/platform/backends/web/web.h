// The browser front-end: a WebGL 2 canvas that fills the page at the device pixel ratio and
// runs the engine from the browser's animation frames (the shared FrameLoop). The page loads
// skidlane.js with `Module.canvas`; web_pre.js (linked with --pre-js) mounts the save before
// main runs. Main builds the engine, then hands over and returns; the page keeps it running:
//
//   WebOptions options;
//   options.setup = [](Engine& e) { BuildTheGame(e); return true; };
//   return RunWeb(std::move(engine), std::move(options));
//
// Touch (the first finger aims, others are ignored), mouse and keys feed the input; the safe
// area comes from the page's --skidlane-safe-* CSS properties (env(safe-area-inset-*)); the
// game and its sound pause while the tab is hidden; sound starts on the first touch (browsers
// start Web Audio only after a gesture); haptics go to navigator.vibrate.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/audio/audio.h"
#include "platform/core/engine.h"
#include "platform/haptics/haptics.h"
#include "platform/render/quality.h"
#include "platform/review/review.h"

namespace platform {

struct WebOptions {
  QualityChoice quality;
  // Runs once the WebGL context is up, before the first frame; false stops the game.
  std::function<bool(Engine&)> setup;
  // The game's own fields of window.skidlaneStatus, as the members of a JSON object
  // ("\"screen\":\"Home\",\"level\":1"), read after every frame; may be empty. They replace
  // the backend's own of the same name (the game knows best when its loading scene is over:
  // "\"scene\":\"game\"").
  std::function<std::string()> status;
};

// Starts the frames and returns at once (0), or 2 without WebGL 2, 1 when `setup` fails. The
// engine lives as long as the page.
int RunWeb(std::unique_ptr<Engine> engine, WebOptions options);

// The save's folder (IndexedDB behind Emscripten's file system, written through after every
// commit), and whether this tab holds it: a second tab of the game is told it is open
// elsewhere and does not write.
const char* WebSaveFolder();
bool WebHoldsSave();
// Writes the save folder through to the browser's storage now (the store calls it after each
// commit, through SetCommitListener).
void WebWriteSaveThrough();

// The browser's language ("de-DE" -> "de_DE"), for the services' system locale.
std::string WebSystemLocale();

// Web Audio over the sounds of `folder` (NAME.wav): decoded when sound starts, after the first
// touch. `looping` names sounds that repeat until stopped, with fades in and out (ms).
struct WebAudioLoop {
  std::string name;
  int fade_in_ms = 0;
  int fade_out_ms = 0;
};
std::unique_ptr<AudioDevice> OpenWebAudio(const std::string& folder,
                                          const std::vector<WebAudioLoop>& looping);
// Vibration where the browser has it; nothing where not.
std::unique_ptr<Haptics> OpenWebHaptics();

// Opens store pages and mails in a new browsing context (window.open, no opener); only
// https: and mailto: addresses, anything else is refused.
std::unique_ptr<UrlOpener> OpenWebUrlOpener();

// The content that arrives after the loading scene is up (web_pre.js fetches it), 0..1.
float WebContentArrival();

}  // namespace platform
