// The services of one game (one engine): the settings store, sound, haptics, analytics, the
// translation table, the system locale and the device (screen, safe area, model). Every engine
// starts with headless defaults, so a test needs no setup: an in-memory store, and recorders for
// sound, haptics and analytics stamped with the engine's realtime clock.
//
//   Services& services = Services::Of(engine);      // created on first use, lives with the engine
//   // The app installs the desktop ones before the game first reads progress:
//   services.SetStore(std::move(opened.store));
//   services.SetAnalytics(std::make_unique<JsonlAnalytics>(dir / JsonlAnalytics::kFileName));
//   services.SetSystemLocale(SystemLocaleFromEnvironment());
//   // Game code:
//   Services::Current().GetAudio().Play("coin_get");
//   Services::Current().GetTranslations().Lookup("level{0}", {" 1"});
//   Services::Current().GetDevice().Info().safe_area;
//   // Tests read the recorders; each is null once a real device replaced it:
//   services.AudioRecorder()->PlayTimes("coin_get");
//
// Services owns whatever is installed; a null pointer keeps what is there. Replacing the store
// after the progress model has read it does not reload the model. The translation table sets itself
// up on first use: it asks the locale chooser (installed by the game; "en" without one) and loads
// that locale from the content root, falling back to "en"; installing a chooser sets it up again on
// next use.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/analytics/analytics.h"
#include "platform/analytics/recording_analytics.h"
#include "platform/audio/audio.h"
#include "platform/audio/recording_audio.h"
#include "platform/core/engine.h"
#include "platform/device/device.h"
#include "platform/haptics/haptics.h"
#include "platform/haptics/recording_haptics.h"
#include "platform/i18n/system_language.h"
#include "platform/i18n/translation_table.h"
#include "platform/review/review.h"
#include "platform/store/store.h"

namespace platform {

class Services final : public EngineSystem {
 public:
  explicit Services(Engine& engine);
  ~Services() override;

  static Services& Of(Engine& engine) { return engine.System<Services>(); }
  // The services of the engine bound to this thread.
  static Services& Current() { return Of(Engine::Current()); }

  // >> settings store
  SettingsStore& GetStore() { return *store_; }
  void SetStore(std::unique_ptr<SettingsStore> store);
  // What the store has to tell the player once: "save_restored" (a damaged save replaced by its
  // last good copy) or "save_lost" (started over); the game takes it, so it is shown once.
  void SetStoreNotice(std::string text) { store_notice_ = std::move(text); }
  std::string TakeStoreNotice() { return std::exchange(store_notice_, {}); }

  // >> sound and haptics
  AudioDevice& GetAudio() { return *audio_; }
  void SetAudio(std::unique_ptr<AudioDevice> audio);
  RecordingAudio* AudioRecorder() { return audio_recorder_; }

  Haptics& GetHaptics() { return *haptics_; }
  void SetHaptics(std::unique_ptr<Haptics> haptics);
  RecordingHaptics* HapticsRecorder() { return haptics_recorder_; }

  // >> analytics
  AnalyticsSink& GetAnalytics() { return *analytics_; }
  void SetAnalytics(std::unique_ptr<AnalyticsSink> analytics);
  RecordingAnalytics* AnalyticsRecorder() { return analytics_recorder_; }

  // >> device
  // Until a backend installs one, the device is a plain screen of the input's screen size.
  Device& GetDevice() { return *device_; }
  void SetDevice(std::unique_ptr<Device> device);

  // >> locale and translations
  // The POSIX locale of the device ("de_DE.UTF-8"); empty until the app sets it.
  const std::string& SystemLocale() const { return system_locale_; }
  void SetSystemLocale(std::string locale) { system_locale_ = std::move(locale); }
  SystemLanguage GetSystemLanguage() const { return SystemLanguageOfLocale(system_locale_); }

  // >> store review, store pages, support mail
  // Set up on first use with content/config/store.json; a broken file is logged and leaves
  // the ids empty (feedback then has nowhere to go and says so).
  StoreReview& GetReview();

  // >> leaving the game
  // Whether the program can end itself: a desktop window can, a browser tab or a phone app
  // cannot (there the system's own way out is used).
  bool CanQuit() const { return can_quit_; }
  void SetCanQuit(bool can) { can_quit_ = can; }
  // The game asks to end the run; the backend ends it at the end of the frame as when the
  // window is closed.
  void RequestQuit() { quit_requested_ = can_quit_; }
  bool QuitRequested() const { return quit_requested_; }

  using LocaleChooser = std::function<std::string()>;
  void SetLocaleChooser(LocaleChooser chooser);
  TranslationTable& GetTranslations();

 private:
  Engine& engine_;
  std::unique_ptr<SettingsStore> store_;
  std::string store_notice_;
  std::unique_ptr<AudioDevice> audio_;
  RecordingAudio* audio_recorder_ = nullptr;
  std::unique_ptr<Haptics> haptics_;
  RecordingHaptics* haptics_recorder_ = nullptr;
  std::unique_ptr<AnalyticsSink> analytics_;
  RecordingAnalytics* analytics_recorder_ = nullptr;
  std::unique_ptr<Device> device_;
  std::string system_locale_;
  LocaleChooser locale_chooser_;
  TranslationTable translations_;
  std::unique_ptr<StoreReview> review_;
  bool translations_ready_ = false;
  bool can_quit_ = false;
  bool quit_requested_ = false;
};

}  // namespace platform
