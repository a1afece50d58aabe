#include "game/services/localization_controller.h"

#include <optional>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/template.h"
#include "platform/services/services.h"
#include "platform/ui/text.h"

namespace skidlane {
namespace {

std::vector<LocalizationController::TextKind>& Kinds() {
  static std::vector<LocalizationController::TextKind> kinds;
  return kinds;
}

// The plain UI text is the first kind looked for.
const bool kUiTextKind = [] {
  LocalizationController::AddTextKind(
      {"Text", true,
       [](platform::SceneObject& object) -> platform::Component* {
         return object.GetComponent<platform::ui::Text>();
       },
       [](platform::Component& widget) { return static_cast<platform::ui::Text&>(widget).text; },
       [](platform::Component& widget, std::string text) {
         static_cast<platform::ui::Text&>(widget).SetText(std::move(text));
       }});
  return true;
}();

}  // namespace

SKIDLANE_COMPONENT(LocalizationController);

void LocalizationController::AddTextKind(TextKind kind) {
  Kinds().push_back(std::move(kind));
}

const std::vector<LocalizationController::TextKind>& LocalizationController::TextKinds() {
  return Kinds();
}

void LocalizationController::OnCreate() {
  i18n = &platform::Services::Of(GetEngine()).GetTranslations();
}

void LocalizationController::OnFirstFrame() {
  platform::Log::Info(" we are in localizationController");
  for (const TextKind& kind : Kinds()) {
    platform::Component* widget = kind.find(Object());
    if (widget == nullptr) continue;
    const std::optional<std::string> translated = i18n->Lookup(kind.text(*widget));
    if (kind.logsLocale) platform::Log::Info("local is :" + i18n->locale());
    if (translated) kind.setText(*widget, *translated);
    return;
  }
}

}  // namespace skidlane
