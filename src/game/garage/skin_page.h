#pragma once

#include <string>
#include <vector>

#include "game/screens/ui_base.h"
#include "platform/core/math.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform {
class Camera;
class Sky;
}  // namespace platform
namespace platform::ui {
class CanvasGroup;
class Text;
class Toggle;
}  // namespace platform::ui

namespace skidlane {

class ProgressBarUtils;
class ScrollController;

// The garage: the equipped car on show, seen by a camera of its own flying through the
// clouds, and two paged lists to equip cars and trails; coins buy a random car by a roll.
//
// The showcase (its camera, whose first child marks the flight, and the car holder) is a
// template of the 3D scene, `showcase`, copied once when the screen is created.
class SkinPage : public UIBase {
 public:
  static void Fields(platform::FieldSet<SkinPage>& f);

  platform::Camera* mainCamera = nullptr;
  platform::Camera* skinCamera = nullptr;
  ScrollController* skinScroller = nullptr;
  ScrollController* trailScroller = nullptr;
  std::vector<platform::ui::Toggle*> mainToggles;
  ProgressBarUtils* skinProgress = nullptr;
  platform::SceneObject* coinGetEff = nullptr;
  platform::SceneObject* coinGroup = nullptr;
  platform::ui::Text* skinProg = nullptr;
  platform::ui::Text* trailProg = nullptr;
  platform::SceneObject* skinWarning = nullptr;
  platform::SceneObject* coinFlyTrans = nullptr;
  platform::SceneObject* cloudTrans = nullptr;
  platform::SceneObject* skinParent = nullptr;
  platform::ui::CanvasGroup* thisGroup = nullptr;
  platform::SequenceHandle interCoro;
  bool isBackClick = false;
  platform::Vector3 skinCameraStep{0};
  platform::SequenceHandle skinCoro;
  float cloudHeight = 0;
  // The showcase template, and the paths of its camera and car holder inside it.
  std::string showcase = "Scene/Garage";
  std::string skinCameraPath = "SkinCamera";
  std::string skinParentPath = "SkinCamera/Stage/SkinParent";

  void DidInitUI() override;
  void DidShowUI() override;
  void DidHideUI() override;

  void OnSkinBtnClick();
  void OnTrailBtnClick();
  void OnBackBtnClick();
  void OnBuyCarBtnClick();

  // The owned counts as shown: "(5/36)" and "(1/9)".
  static std::string SkinCountText();
  static std::string TrailCountText();

  std::string CheckFields() const override;

 private:
  platform::Sky* sky() const;
  void resetCamera();
  void startShowcase();
  void freshWarning();
  void freshCounts();
  platform::Sequence carYoyo();
  void onRollEnd();
};

}  // namespace skidlane
