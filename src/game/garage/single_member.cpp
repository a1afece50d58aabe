/*
 * Switches a garage cell between its owned and not-owned look and grows or shrinks its icon as the
 * highlight comes and goes. Init reads ownership from ApplicationModel and leaves the cell
 * unhighlighted; later calls to SetGot, Select and OffSelect change it from there. A tap is passed
 * to the controller with the cell's id, and the cell does not select itself.
 */
#include "game/garage/single_member.h"

#include "game/garage/scroll_controller.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SingleMember);
SKIDLANE_UI_ACTION(SingleMember, OnBtnClick);

void SingleMember::Fields(platform::FieldSet<SingleMember>& f) {
  f.Field("singleType", &SingleMember::singleType)
      .Field("id", &SingleMember::id)
      .Field("icon", &SingleMember::icon)
      .Field("select", &SingleMember::select)
      .Field("btn", &SingleMember::btn)
      .Field("controller", &SingleMember::controller)
      .Field("bg", &SingleMember::bg)
      .Field("bgSpriteLst", &SingleMember::bgSpriteLst)
      .Field("iconDefaultScale", &SingleMember::iconDefaultScale)
      .Field("ColorNotOwn", &SingleMember::ColorNotOwn)
      .Field("lockMark", &SingleMember::lockMark);
}

std::string SingleMember::CheckFields() const {
  if (!icon || !select || !btn || !bg) return "icon, select, btn and bg must be set";
  // SetGot and setNotGot index entries 0 and 1 unchecked, so both must exist.
  if (bgSpriteLst.size() < 2) return "bgSpriteLst needs the not-owned and the owned background";
  return {};
}

void SingleMember::Init() {
  isGot = ApplicationModel::IsGotMember(singleType, id);
  if (isGot)
    SetGot();
  else
    setNotGot();
  OffSelect();
}

void SingleMember::SetGot() {
  isGot = true;
  bg->SetSprite(bgSpriteLst[1]);
  btn->interactable = true;
  icon->color = platform::Color(1, 1, 1, 1);
  if (lockMark) lockMark->SetActive(false);
}

void SingleMember::setNotGot() {
  bg->SetSprite(bgSpriteLst[0]);
  btn->interactable = false;
  icon->color = ColorNotOwn;
  if (lockMark) lockMark->SetActive(true);
}

void SingleMember::Select() {
  select->Object().SetActive(true);
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // Finishing the running scale first keeps two tweens from pulling at one icon. The target comes
  // from iconDefaultScale, not the current scale, so repeated selects don't add up: a default of 1
  // goes to 1.35 each time.
  tweens.Complete(&icon->Object());
  tweens.ScaleTo(icon->Object(), iconDefaultScale * 1.35f, 0.4f).SetEase(platform::Ease::kOutBack);
}

void SingleMember::OffSelect() {
  select->Object().SetActive(false);
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Complete(&icon->Object());
  tweens.ScaleTo(icon->Object(), iconDefaultScale, 0.3f).SetEase(platform::Ease::kOutCirc);
}

void SingleMember::OnBtnClick() {
  if (controller) controller->OnSelectCall(id);
}

}  // namespace skidlane
