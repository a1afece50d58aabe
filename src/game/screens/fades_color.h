#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace platform::ui {
class Image;
}

namespace skidlane {

// A flash: the image fades in over a fifth of `duration`, optionally runs a callback at the
// peak, fades out over the rest and switches its object off.
class FadesColor : public platform::Component {
 public:
  static void Fields(platform::FieldSet<FadesColor>& f);

  bool playOnAwake = false;
  float delayTime = 0;
  float duration = 0;  // 1 s when 0
  platform::ui::Image* image = nullptr;
  platform::Color defaultColor{1, 1, 1, 0};

  void Play(std::function<void()> callback = nullptr);

  void OnCreate() override;
  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;

 private:
  void takeImage();
  void prepare();
};

}  // namespace skidlane
