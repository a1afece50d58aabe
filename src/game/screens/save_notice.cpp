#include "game/screens/save_notice.h"

#include <optional>

#include "platform/core/engine.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace skidlane {
namespace {

struct NoticeText {
  const char* key;
  const char* english;
};

constexpr NoticeText kSaveRestored = {
    "save_restored",
    "Your saved progress was damaged. It has been restored from the last good "
    "copy; the last few moments of play may be missing."};
constexpr NoticeText kSaveLost = {
    "save_lost",
    "Your saved progress was damaged and could not be restored. The game starts "
    "from the beginning."};
constexpr NoticeText kSaveFailing = {
    "save_failing",
    "Progress cannot be saved right now (is the disk full?). It is kept and will "
    "be saved as soon as saving works again."};
constexpr NoticeText kSaveMemoryOnly = {
    "save_memory_only",
    "Progress cannot be saved on this device right now and is kept in memory only. The game "
    "keeps trying and saves it as soon as it can."};
constexpr NoticeText kSaveInUse = {
    "save_in_use",
    "Another running game uses this save, so progress made in this window is not saved."};

constexpr NoticeText kUnsavedAtExit = {
    "save_lost_at_exit",
    "Your latest progress could not be saved, and it is lost when the game closes.\nCheck that "
    "the disk has free space and that the game's folder can be written."};
constexpr NoticeText kInUseAtStart = {
    "save_in_use_at_start",
    "Another Skidlane window is already running on this save ({0}).\nClose it first, then start "
    "the game again."};

std::string Translate(platform::Engine& engine, const NoticeText& text) {
  std::optional<std::string> found =
      platform::Services::Of(engine).GetTranslations().Lookup(text.key);
  return found && !found->empty() ? *found : text.english;
}

}  // namespace

SKIDLANE_COMPONENT(SaveNotice);

std::string SaveNotice::UnsavedAtExit(platform::Engine& engine) {
  platform::SettingsStore& store = platform::Services::Of(engine).GetStore();
  if (!store.SavingFails()) return {};
  if (store.State() != platform::SaveState::kSaveInUse && store.RetryPending() &&
      !store.SavingFails())
    return {};
  return Translate(engine, kUnsavedAtExit);
}

std::string SaveNotice::SaveInUseAtStart(platform::Engine& engine, const std::string& folder) {
  std::string text = Translate(engine, kInUseAtStart);
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, folder);
  return text;
}

void SaveNotice::Fields(platform::FieldSet<SaveNotice>& f) {
  f.Field("label", &SaveNotice::label);
}

std::string SaveNotice::CheckFields() const {
  return label ? "" : "the save notice needs its label";
}

SaveNotice& SaveNotice::AddTo(platform::SceneObject& canvas) {
  using namespace platform;
  Engine& engine = canvas.GetEngine();
  SceneObject& strip = engine.CreateObject("SaveNotice", &canvas);
  strip.SetActive(false);  // wakes once its label is bound
  ui::RectTransform& rect = strip.AddComponent<ui::RectTransform>();
  rect.anchor_min = {0, 1};
  rect.anchor_max = {1, 1};
  rect.pivot = {0.5f, 1};
  rect.size = {0, 260};
  rect.SetAnchoredPosition({0, -170});  // below the top bar's level label
  ui::Image& back = strip.AddComponent<ui::Image>();
  back.color = {0.08f, 0.08f, 0.1f, 0.88f};
  back.raycast_target = false;  // taps reach the game beneath
  back.SetEnabled(false);       // hidden until there is something to say
  SceneObject& words = engine.CreateObject("Label", &strip);
  ui::RectTransform& words_rect = words.AddComponent<ui::RectTransform>();
  words_rect.anchor_min = {0, 0};
  words_rect.anchor_max = {1, 1};
  words_rect.size = {-80, -40};
  ui::Text& text = words.AddComponent<ui::Text>();
  text.font_size = 44;
  text.color = {1, 1, 1, 1};
  text.raycast_target = false;
  text.SetEnabled(false);
  SaveNotice& notice = strip.AddComponent<SaveNotice>();
  notice.label = &text;
  strip.SetActive(true);
  return notice;
}

void SaveNotice::OnFrame() {
  platform::Services& services = platform::Services::Of(GetEngine());
  const double now = GetEngine().GetTime().Realtime();
  if (const std::string key = services.TakeStoreNotice(); !key.empty()) {
    once_ = Translate(GetEngine(), key == kSaveLost.key ? kSaveLost : kSaveRestored);
    once_until_ = now + kShowSeconds;
  }
  platform::SettingsStore& store = services.GetStore();
  using platform::SaveState;
  const auto retrying = [](SaveState state) {
    return state == SaveState::kWritesFailing || state == SaveState::kMemoryOnly;
  };
  if (retrying(store.State()) && now >= next_retry_) {
    next_retry_ = now + kRetrySeconds;
    store.RetryPending();
  }
  // What stays true is told for as long as it is; the damaged-save notice only for a while.
  switch (store.State()) {
    case SaveState::kWritesFailing:
      show(Translate(GetEngine(), kSaveFailing));
      return;
    case SaveState::kMemoryOnly:
      show(Translate(GetEngine(), kSaveMemoryOnly));
      return;
    case SaveState::kSaveInUse:
      show(Translate(GetEngine(), kSaveInUse));
      return;
    case SaveState::kSaving:
      break;
  }
  show(!once_.empty() && now < once_until_ ? once_ : std::string());
}

void SaveNotice::show(const std::string& text) {
  if (text == shown_) return;
  shown_ = text;
  if (label) label->SetText(text);
  if (platform::ui::Image* back = Object().GetComponent<platform::ui::Image>())
    back->SetEnabled(!text.empty());
  if (label) label->SetEnabled(!text.empty());
}

}  // namespace skidlane
