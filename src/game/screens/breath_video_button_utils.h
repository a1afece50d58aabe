#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform {
class SceneObject;
class Transform;
}  // namespace platform
namespace platform::ui {
class CanvasGroup;
}  // namespace platform::ui

namespace skidlane {

// An offer: child 0 (the main button) pops in and keeps drawing the eye, child 1 (no thanks)
// appears after a delay. The object carries the canvas group that Stop fades out.
class BreathVideoButtonUtils : public platform::Component {
 public:
  enum class ShowType { _Breathe = 0, _Swing = 1 };

  static void Fields(platform::FieldSet<BreathVideoButtonUtils>& f);

  bool playOnAwake = false;
  float awakePlayDelayTime = 0;
  float noThanksDelayTime = 0;  // 3 s when 0
  float fadeTime = 0;           // 0.5 s when 0
  ShowType showType = ShowType::_Breathe;
  platform::Transform* mainBtnTrans = nullptr;
  platform::Transform* noThanksBtnTrans = nullptr;
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  platform::SequenceHandle showCoro;

  void Play(float delyTime);
  void Pause();
  void Stop();

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  void reset();
  platform::Sequence showSequence(float delay);
  void startAttention();
  // The buttons as taken at activation, while their objects live.
  platform::Transform* mainButton() const;
  platform::Transform* noThanksButton() const;

  platform::Ref<platform::SceneObject> mainObject_;
  platform::Ref<platform::SceneObject> noThanksObject_;
};

}  // namespace skidlane

namespace platform {
template <>
struct EnumNames<skidlane::BreathVideoButtonUtils::ShowType> {
  static std::vector<std::string_view> Get() { return {"_Breathe", "_Swing"}; }
};
}  // namespace platform
