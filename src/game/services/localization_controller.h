#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace platform {
class SceneObject;
class TranslationTable;
}  // namespace platform

namespace skidlane {

// Put on a text object: when the object starts, the text written in the layout is taken as a
// key and replaced by its translation; a key without a translation leaves the text as it is.
class LocalizationController : public platform::Component {
 public:
  // How the controller reaches one kind of text widget on its object. The UI text widgets add
  // their kinds at start-up, in the order they are looked for: the plain UI text, the UI
  // text-mesh text, the 3D text-mesh text. The list is process-wide and read-only once games run.
  struct TextKind {
    std::string name;
    bool logsLocale = false;  // the two UI kinds log the locale they translate to
    std::function<platform::Component*(platform::SceneObject&)> find;
    std::function<std::string(platform::Component&)> text;
    std::function<void(platform::Component&, std::string)> setText;
  };
  static void AddTextKind(TextKind kind);
  static const std::vector<TextKind>& TextKinds();

  void OnCreate() override;
  void OnFirstFrame() override;

  platform::TranslationTable* i18n = nullptr;
};

}  // namespace skidlane
