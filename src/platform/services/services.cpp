/*
 * Builds a game's services with headless defaults, then lets the app swap each one. The setters
 * for sound, haptics and analytics keep a borrowed recorder pointer in step with the owned object.
 * Translations and the store review are set up on first use, so a locale chooser or store
 * installed before then is the one they see.
 */
#include "platform/services/services.h"

#include "platform/core/log.h"
#include "platform/core/resources.h"

namespace platform {
namespace {

// Headless runs set the screen size on the input; the device follows it.
class InputScreenDevice final : public Device {
 public:
  explicit InputScreenDevice(Engine& engine) : engine_(engine) {}
  DeviceInfo Info() const override {
    // Read on each call, so a later change of the input's screen size shows up.
    return PlainDevice(engine_.GetInput().ScreenSize(), "headless");
  }

 private:
  Engine& engine_;
};

}  // namespace

Services::Services(Engine& engine) : engine_(engine), store_(OpenMemoryStore()) {
  const auto realtime = [&engine] { return engine.GetTime().Realtime(); };
  auto audio = std::make_unique<RecordingAudio>(realtime);
  // Taken before the move; the object stays where it is, so the pointer remains good while audio_
  // owns it.
  audio_recorder_ = audio.get();
  audio_ = std::move(audio);
  auto haptics = std::make_unique<RecordingHaptics>(realtime);
  haptics_recorder_ = haptics.get();
  haptics_ = std::move(haptics);
  auto analytics = std::make_unique<RecordingAnalytics>();
  analytics_recorder_ = analytics.get();
  analytics_ = std::move(analytics);
  device_ = std::make_unique<InputScreenDevice>(engine);
}

Services::~Services() = default;

void Services::SetStore(std::unique_ptr<SettingsStore> store) {
  if (store) store_ = std::move(store);
}

void Services::SetAudio(std::unique_ptr<AudioDevice> audio) {
  if (!audio) return;
  // Null when the new device is no recorder, so the old pointer never outlives the recorder freed
  // by the next line.
  audio_recorder_ = dynamic_cast<RecordingAudio*>(audio.get());
  audio_ = std::move(audio);
}

void Services::SetHaptics(std::unique_ptr<Haptics> haptics) {
  if (!haptics) return;
  haptics_recorder_ = dynamic_cast<RecordingHaptics*>(haptics.get());
  haptics_ = std::move(haptics);
}

void Services::SetAnalytics(std::unique_ptr<AnalyticsSink> analytics) {
  if (!analytics) return;
  analytics_recorder_ = dynamic_cast<RecordingAnalytics*>(analytics.get());
  analytics_ = std::move(analytics);
}

void Services::SetDevice(std::unique_ptr<Device> device) {
  if (device) device_ = std::move(device);
}

void Services::SetLocaleChooser(LocaleChooser chooser) {
  locale_chooser_ = std::move(chooser);
  translations_ready_ = false;
}

TranslationTable& Services::GetTranslations() {
  if (!translations_ready_) {
    // Set before loading, so a failed load is logged once and not tried again until a new chooser
    // is installed.
    translations_ready_ = true;
    const std::string locale = locale_chooser_ ? locale_chooser_() : std::string("en");
    if (!translations_.LoadOrFallback(engine_.GetResources().Root(), locale, "en")) {
      Log::Error(translations_.error());
    }
  }
  return translations_;
}

StoreReview& Services::GetReview() {
  if (!review_) {
    // The lambda looks up store_ at each call, so the review follows a store replaced later by
    // SetStore.
    review_ = std::make_unique<StoreReview>(engine_, SKIDLANE_VERSION,
                                            [this]() -> SettingsStore& { return *store_; });
    const std::string path = (engine_.GetResources().Root() / "config" / "store.json").string();
    Result<StoreConfig> config = LoadStoreConfig(path);
    if (config)
      review_->SetConfig(std::move(*config));
    else
      Log::Error(config.error());
  }
  return *review_;
}

}  // namespace platform
