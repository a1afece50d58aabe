#pragma once

#include <string>
#include <vector>

#include "game/screens/garage_views.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace platform::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace platform::ui

namespace skidlane {

class BreathVideoButtonUtils;

// The new-car page, an overlay over the screens: it presents a car on a turntable, to take or
// to decline. Type 0 offers the next progress car ("car_reward"), type 1 the next scene car
// ("area_reward"). Closing it always sets up the level and shows the home screen.
class NewSkinPage : public NewSkinPageView {
 public:
  static void Fields(platform::FieldSet<NewSkinPage>& f);

  platform::ui::Image* background = nullptr;
  std::vector<platform::Color> bgColorLst;  // by page type
  platform::ui::Image* head = nullptr;
  std::vector<platform::ui::Sprite> headSpriteLst;  // by page type
  // The title on the head's ribbon, a translation key by page type; unset: the ribbon alone.
  platform::ui::Text* headText = nullptr;
  std::vector<std::string> headTextLst;
  platform::SceneObject* foguang = nullptr;
  platform::SceneObject* eff = nullptr;
  platform::SceneObject* skinRoate = nullptr;
  platform::ui::Image* shanbai = nullptr;
  // Child 0 holds the get button, child 1 the lose button.
  BreathVideoButtonUtils* btnGroup = nullptr;
  bool isBtnClick = false;
  std::string orign;
  platform::ui::CanvasGroup* canvasGroup = nullptr;
  int aimId = -1;

  void Show(int type) override;
  void Hide() override;
  void OnGetBtnClick();
  void OnLoseBtnClick();

  std::string CheckFields() const override;
};

}  // namespace skidlane
