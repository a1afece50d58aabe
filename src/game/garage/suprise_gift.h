#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform {
class Animator;
}  // namespace platform

namespace skidlane {

// The gift box of the surprise pop-up (the name keeps its misspelt "surprise"). Opening it plays
// the animator's "isOpened" state and, 1.6 s later, runs the click callback and switches the box
// off.
class SupriseGift : public platform::Component {
 public:
  static constexpr float kOpenSeconds = 1.6f;

  static void Fields(platform::FieldSet<SupriseGift>& f);

  platform::Animator* giftAnimator = nullptr;
  bool isOpened = false;
  std::function<void()> clickCallback;
  platform::SequenceHandle openCoro;

  bool IsOpened() const { return isOpened; }
  void SetIsOpened(bool value);
  void ClickCallBack(std::function<void()> callback) { clickCallback = std::move(callback); }

  void OnActivate() override;
  std::string CheckFields() const override;

 private:
  platform::Sequence AnimationOpenEnd();
};

}  // namespace skidlane
