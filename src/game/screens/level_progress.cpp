/*
 * Maps the current level onto a strip of steps and animates the result. Init paints the step
 * sprites, the icon alphas and the scene icon from the progress model and leaves the position in
 * StepLevel. Show reads StepLevel to choose an icon to swell, so Init has to run before it. Show
 * also starts the endless wave and keeps its handle in idleCoro. The drawing code dereferences the
 * children without testing them and relies on the layout that CheckFields describes.
 */
#include "game/screens/level_progress.h"

#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelProgress);

using platform::SceneObject;

void LevelProgress::Fields(platform::FieldSet<LevelProgress>& f) {
  f.Field("LevelStatus", &LevelProgress::LevelStatus)
      .Field("stepGroup", &LevelProgress::stepGroup)
      .Field("Icon", &LevelProgress::Icon)
      .Field("iconSprites", &LevelProgress::iconSprites);
}

std::string LevelProgress::CheckFields() const {
  if (LevelStatus.size() != 3) return "LevelStatus needs three sprites: ahead, next, done";
  if (!stepGroup || !Icon || iconSprites.empty())
    return "stepGroup, Icon and at least one of iconSprites must be set";
  // kSpecialSteps reaches index 9, so the lookups below also need at least ten children.
  if (static_cast<int>(stepGroup->ChildCount()) < MaxStep)
    return "stepGroup needs " + std::to_string(MaxStep) + " steps";
  for (int i = 0; i < MaxStep; ++i)
    if (!stepGroup->Child(i)->GetComponent<platform::ui::Image>())
      return "step " + std::to_string(i) + " needs an Image";
  for (int step : kSpecialSteps) {
    const SceneObject* icon = stepGroup->Child(step)->Child(0);
    if (!icon || !icon->GetComponent<platform::ui::CanvasGroup>())
      return "special step " + std::to_string(step) + " needs an icon child with a CanvasGroup";
  }
  return {};
}

SceneObject* LevelProgress::specialIcon(int step) const {
  return stepGroup->Child(step)->Child(0);
}

void LevelProgress::Init() {
  // The +1 counts the level just won as done. Level 13 gives 13 % 10 + 1 = 4: steps 0 to 3 are
  // done and step 4 is next. Level 9 gives 10, so all ten steps are done and none is next.
  StepLevel = ApplicationModel::CurrentLevel() % MaxStep + 1;
  for (int i = 0; i < MaxStep; ++i) {
    const int look = i < StepLevel ? 2 : (i == StepLevel ? 1 : 0);
    stepGroup->Child(i)->GetComponent<platform::ui::Image>()->SetSprite(LevelStatus[look]);
  }
  platform::TweenEngine& tweens = GetEngine().Tweens();
  for (int step : kSpecialSteps) {
    SceneObject& icon = *specialIcon(step);
    auto* group = icon.GetComponent<platform::ui::CanvasGroup>();
    // The scale tween runs on the icon object and the alpha tween on its group, so both are
    // killed; a leftover from an earlier Show would overwrite the values reset here.
    tweens.Kill(&icon);
    tweens.Kill(group);
    icon.GetTransform().SetLocalScale(platform::Vector3(1));
    group->alpha = StepLevel < step ? 1.0f : 0.3f;
  }
  const int scene = ApplicationModel::GetCurrentScene();
  // The modulo reuses sprites when there are more scenes than icons: with 5 sprites, scene 7 takes
  // sprite 2. It needs a non-empty list.
  Icon->SetSprite(iconSprites[static_cast<std::size_t>(scene) % iconSprites.size()]);
}

void LevelProgress::Show() {
  // Without this stop a repeated Show could leave two waves scaling the same steps.
  idleCoro.Stop();
  idleCoro = StartSequence(wave());
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // At most one of the two matches. Init has dimmed that icon to 0.3, and this brings it back to
  // full alpha.
  for (int step : {5, 9}) {
    if (step != StepLevel) continue;
    SceneObject& icon = *specialIcon(step);
    platform::ui::TweenAlpha(tweens, *icon.GetComponent<platform::ui::CanvasGroup>(), 1, 0.6f);
    tweens.ScaleTo(icon, 1.25f, 0.6f).SetEase(platform::Ease::kOutBack);
  }
}

platform::Sequence LevelProgress::wave() {
  co_await platform::Wait(0.5f);
  platform::TweenEngine& tweens = GetEngine().Tweens();
  for (;;) {
    const std::vector<SceneObject*> steps = stepGroup->Children();
    for (std::size_t i = 0; i < steps.size(); ++i) {
      SceneObject& step = *steps[i];
      step.GetTransform().SetLocalScale(platform::Vector3(1));
      // Each step goes up and back in 0.3 s. With ten steps the last starts at 9 * 0.12 = 1.08 s
      // and ends at 1.38 s, inside the 2 s wait, so one wave is over before the next resets the
      // scales.
      tweens.ScaleTo(step, 1.08f, 0.15f)
          .SetEase(platform::Ease::kLinear)
          .SetLoops(2, platform::LoopType::kYoyo)
          .SetDelay(static_cast<float>(i) * 0.12f);
    }
    co_await platform::Wait(2);
  }
}

}  // namespace skidlane
