/*
 * Builds a row of steps once and then shows a position on it, either at once through InitStep or
 * with a swell through OnStepChange. Both store the position in StepLevel, take the number of
 * visible steps from shownCount, paint through setLook and hide the steps beyond that number.
 * OnCreate fills stepGroup, so it has to run before either of them can draw a step.
 */
#include "game/screens/level_progress_utils.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(LevelProgressUtils);

using platform::SceneObject;

void LevelProgressUtils::Fields(platform::FieldSet<LevelProgressUtils>& f) {
  f.Field("levelStutas", &LevelProgressUtils::levelStutas)
      .Field("customSingle", &LevelProgressUtils::customSingle)
      .Field("MaxStep", &LevelProgressUtils::MaxStep)
      .Field("scaleTime", &LevelProgressUtils::scaleTime)
      .Field("scaleRatio", &LevelProgressUtils::scaleRatio);
}

std::string LevelProgressUtils::CheckFields() const {
  if (levelStutas.size() != 3) return "levelStutas needs three sprites: ahead, current, done";
  if (customSingle.empty()) return "customSingle (the step template) must be set";
  if (MaxStep < 0) return "MaxStep cannot be negative";
  return {};
}

void LevelProgressUtils::OnCreate() {
  if (!isInited) {
    for (int i = 0; i < MaxStep; ++i) {
      platform::Result<SceneObject*> made = GetEngine().Instantiate(customSingle, &Object());
      // A failed step ends the building but not the setup: the strip stays shorter, and shownCount
      // keeps later loops within the steps that were made.
      if (!made) {
        platform::Log::Error("step strip " + Object().Path() + ": " + made.error());
        break;
      }
      (*made)->SetActive(false);
      stepGroup.push_back(*made);
    }
    isInited = true;
    // Shows the whole strip with step 0 as current, because a maxIndex of 0 stands for MaxStep.
    InitStep(0, 0);
  }
  if (scaleTime == 0) scaleTime = 0.2f;
  if (scaleRatio == 0) scaleRatio = 1.2f;
}

// With MaxStep 10, a maxIndex of 6 gives 6, while 0 or 12 gives 10. If 4 steps were built, the
// result is 4 in each of these cases, so the callers can index stepGroup up to it.
int LevelProgressUtils::shownCount(int maxIndex) const {
  const int built = static_cast<int>(stepGroup.size());
  const int n = maxIndex != 0 && maxIndex < MaxStep ? maxIndex : MaxStep;
  return n < built ? n : built;
}

// look is an index into levelStutas, which is why CheckFields asks for exactly three sprites. A
// step without a first child, or whose first child has no Image, keeps its appearance.
void LevelProgressUtils::setLook(SceneObject& step, int look) {
  SceneObject* holder = step.Child(0);
  if (!holder) return;
  if (auto* image = holder->GetComponent<platform::ui::Image>())
    image->SetSprite(levelStutas[static_cast<std::size_t>(look)]);
}

void LevelProgressUtils::InitStep(int currentIndex, int maxIndex) {
  StepLevel = currentIndex;
  const int n = shownCount(maxIndex);
  for (int i = 0; i < n; ++i) {
    stepGroup[i]->SetActive(true);
    setLook(*stepGroup[i], i < StepLevel ? 2 : (i == StepLevel ? 1 : 0));
  }
  for (std::size_t i = static_cast<std::size_t>(n); i < stepGroup.size(); ++i)
    stepGroup[i]->SetActive(false);
}

void LevelProgressUtils::OnStepChange(int changeIndex, int maxIndex) {
  // The index already shown returns before anything is repainted or swelled; InitStep repaints
  // regardless.
  if (changeIndex == StepLevel) return;
  StepLevel = changeIndex;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  const int n = shownCount(maxIndex);
  // Swells the step; its look changes when the swell starts playing.
  const auto swell = [&](SceneObject& step, int from, int to, float delay) {
    // An earlier swell is completed first, so it cannot go on writing the scale that is reset to 1
    // next.
    tweens.Complete(&step);
    step.GetTransform().SetLocalScale(platform::Vector3(1));
    setLook(step, from);
    // The start callback runs after the delay, when the step may be gone; the Ref then yields null
    // and the look is left alone.
    platform::Ref<SceneObject> alive(&step);
    tweens.ScaleTo(step, scaleRatio, scaleTime)
        .SetDelay(delay)
        .SetLoops(2, platform::LoopType::kYoyo)
        .OnStart([this, alive, to] {
          if (SceneObject* s = alive.get()) setLook(*s, to);
        });
  };
  for (int i = 0; i < n; ++i) {
    SceneObject& step = *stepGroup[i];
    step.SetActive(true);
    // A jump from 2 to 5 paints steps 0 to 3 as done at once and swells steps 4 and 5.
    if (i < StepLevel - 1) {
      setLook(step, 2);
    } else if (i == StepLevel - 1) {
      swell(step, 1, 2, scaleTime * 0.5f);
    } else if (i == StepLevel) {
      // The new current step waits for the finished one. With scaleTime 0.2 the finished step
      // starts at 0.1 s and swells up and back until 0.5 s, which is 2.5 * 0.2. At position 0
      // there is no finished step, so the wait is 0.1 s.
      swell(step, 0, 1, scaleTime * (StepLevel == 0 ? 0.5f : 2.5f));
    } else {
      setLook(step, 0);
    }
  }
  for (std::size_t i = static_cast<std::size_t>(n); i < stepGroup.size(); ++i)
    stepGroup[i]->SetActive(false);
}

}  // namespace skidlane
