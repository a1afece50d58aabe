#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/services/progress/application_model.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/ui/sprite.h"

namespace platform::ui {
class Button;
class Image;
}  // namespace platform::ui

namespace skidlane {

class ScrollController;

// One item cell of a garage list: a car or a trail, with its owned or not-owned look and the
// selection frame of the equipped item. Only owned cells take taps.
class SingleMember : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SingleMember>& f);

  SingleType singleType = SingleType::_Skin;
  int id = 0;
  platform::ui::Image* icon = nullptr;
  platform::ui::Image* select = nullptr;
  platform::ui::Button* btn = nullptr;
  ScrollController* controller = nullptr;
  platform::ui::Image* bg = nullptr;
  std::vector<platform::ui::Sprite> bgSpriteLst;  // 0: not owned, 1: owned
  float iconDefaultScale = 1;
  bool isGot = false;
  platform::Color ColorNotOwn{1, 1, 1, 0.5f};
  // Shown over a cell not owned; may be absent.
  platform::SceneObject* lockMark = nullptr;

  int Id() const { return id; }

  void Init();
  void SetGot();
  void Select();
  void OffSelect();
  void OnBtnClick();

  std::string CheckFields() const override;

 private:
  void setNotGot();
};

}  // namespace skidlane

namespace platform {

template <>
struct EnumNames<skidlane::SingleType> {
  static std::vector<std::string_view> Get() { return {"_Skin", "_Trail"}; }
};

}  // namespace platform
