/*
 * Picks a random praise key, shows its translation and lets it rise and fade. DidShowUI resets the
 * text and starts the tweens, and the end of the fade calls DidHideUI, which clears m_SelfShowed
 * and deactivates both objects. The reset comes first because a finished run leaves the text
 * raised, enlarged and transparent.
 */
#include "game/screens/parking_complete.h"

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/tween.h"
#include "platform/services/services.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(ParkingComplete);

void ParkingComplete::Fields(platform::FieldSet<ParkingComplete>& f) {
  f.Field("completeText", &ParkingComplete::completeText);
}

std::string ParkingComplete::CheckFields() const {
  if (!completeText) return "completeText must be set";
  return {};
}

void ParkingComplete::DidShowUI() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  platform::SceneObject& text = completeText->Object();
  // Move and scale run on the text's object and the fade on the text component, so each target
  // needs its own kill.
  tweens.Kill(&text);
  tweens.Kill(completeText);
  const std::string& key = textLst[static_cast<std::size_t>(
      GetEngine().GetRandom().Range(0, static_cast<int>(textLst.size())))];
  std::optional<std::string> shown =
      platform::Services::Of(GetEngine()).GetTranslations().Lookup(key);
  // A key without a translation is shown as it stands.
  completeText->SetText(shown ? *shown : key);
  text.GetTransform().SetLocalPosition(platform::Vector3(0));
  text.GetTransform().SetLocalScale(platform::Vector3(1));
  completeText->color = platform::Color(1, 1, 1, 1);
  text.SetActive(true);

  m_SelfShowed = true;
  Object().SetActive(true);

  tweens.MoveLocalAxis(text, platform::Axis::kY, 128, 0.6f);
  // The second rise, the swell and the fade share a 0.5 s delay and a 0.4 s length, so all three
  // end at 0.9 s.
  tweens.MoveLocalAxis(text, platform::Axis::kY, 164, 0.4f).SetDelay(0.5f);
  tweens.ScaleTo(text, 1.2f, 0.4f).SetDelay(0.5f);
  // The pop-up may be destroyed before the fade ends; the callback then finds null and does
  // nothing.
  platform::Ref<ParkingComplete> self(this);
  platform::ui::TweenAlpha(tweens, *completeText, 0, 0.4f).SetDelay(0.5f).OnComplete([self] {
    if (ParkingComplete* popUp = self.get()) popUp->DidHideUI();
  });
}

void ParkingComplete::DidHideUI() {
  m_SelfShowed = false;
  completeText->Object().SetActive(false);
  Object().SetActive(false);
}

}  // namespace skidlane
