/*
 * Runs the garage screen: it swaps the main camera for the showcase camera, animates the scene and
 * switches between the two item lists. DidInitUI copies the showcase and prepares both lists, and
 * each DidShowUI then resets the camera, loads the equipped car, refreshes the texts and starts
 * the endless tweens. DidHideUI gives the view back to the main camera and stops the flight and
 * the clouds. Buying locks the screen's input, hands over to the car list's roll and unlocks in
 * onRollEnd. The camera, car holder and cloud height found at creation are shared by the later
 * steps.
 */
#include "game/garage/skin_page.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/game_manager.h"
#include "game/garage/scroll_controller.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/progress_bar_utils.h"
#include "game/services/event_log_manager.h"
#include "game/services/progress/application_model.h"
#include "game/services/progress/skin_controller.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/render/camera.h"
#include "platform/render/sky.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SkinPage);
SKIDLANE_UI_ACTION(SkinPage, OnSkinBtnClick);
SKIDLANE_UI_ACTION(SkinPage, OnTrailBtnClick);
SKIDLANE_UI_ACTION(SkinPage, OnBackBtnClick);
SKIDLANE_UI_ACTION(SkinPage, OnBuyCarBtnClick);

namespace {
const platform::Vector3 kCameraStart{5000, 0, -5000};

std::string CountText(std::size_t owned, std::size_t total) {
  // The owned count is capped at the total, so 37 owned of 36 reads "(36/36)".
  return "(" + std::to_string(std::min(owned, total)) + "/" + std::to_string(total) + ")";
}
}  // namespace

void SkinPage::Fields(platform::FieldSet<SkinPage>& f) {
  f.Field("skinScroller", &SkinPage::skinScroller)
      .Field("trailScroller", &SkinPage::trailScroller)
      .Field("mainToggles", &SkinPage::mainToggles)
      .Field("skinProgress", &SkinPage::skinProgress)
      .Field("coinGetEff", &SkinPage::coinGetEff)
      .Field("coinGroup", &SkinPage::coinGroup)
      .Field("skinProg", &SkinPage::skinProg)
      .Field("trailProg", &SkinPage::trailProg)
      .Field("skinWarning", &SkinPage::skinWarning)
      .Field("coinFlyTrans", &SkinPage::coinFlyTrans)
      .Field("cloudTrans", &SkinPage::cloudTrans)
      .Field("showcase", &SkinPage::showcase)
      .Field("skinCameraPath", &SkinPage::skinCameraPath)
      .Field("skinParentPath", &SkinPage::skinParentPath);
}

std::string SkinPage::CheckFields() const {
  if (!skinScroller || !trailScroller || !skinProgress || !skinProg || !trailProg || !skinWarning)
    return "skinScroller, trailScroller, skinProgress, skinProg, trailProg and skinWarning must "
           "be set";
  if (mainToggles.empty()) return "mainToggles needs the cars tab first";
  if (!Object().GetComponent<platform::ui::CanvasGroup>()) return "the garage needs a CanvasGroup";
  if (platform::Status name = platform::Resources::CheckName(showcase); !name)
    return "showcase: " + name.error();
  return {};
}

platform::Sky* SkinPage::sky() const {
  return GetEngine().FindComponent<platform::Sky>();
}

void SkinPage::DidInitUI() {
  thisGroup = Object().GetComponent<platform::ui::CanvasGroup>();
  platform::Engine& engine = GetEngine();
  mainCamera = platform::Camera::Main();
  platform::Result<platform::SceneObject*> stage = engine.Instantiate(showcase);
  if (!stage) {
    platform::Log::Error("garage showcase " + showcase + ": " + stage.error());
  } else {
    platform::SceneObject* eye = (*stage)->Find(skinCameraPath);
    // A missing template or path is logged and leaves these pointers null, which is why later uses
    // of the camera and the holder test them first.
    skinCamera = eye ? eye->GetComponent<platform::Camera>() : nullptr;
    skinParent = (*stage)->Find(skinParentPath);
    if (!skinCamera || !skinParent)
      platform::Log::Error("garage showcase " + showcase + " lacks " + skinCameraPath + " or " +
                           skinParentPath);
    // The showcase camera stays off until the screen is shown, so it doesn't draw over the main
    // one.
    if (skinCamera) skinCamera->Object().SetActive(false);
  }
  // The car list gets the holder before its Init, because the holder exists only once the showcase
  // has been copied.
  skinScroller->skinParent = skinParent;
  skinScroller->Init();
  trailScroller->Init();
  // startShowcase derives the range of the cloud speed from this height, so it has to be chosen
  // before the first show.
  cloudHeight = engine.GetRandom().Range(0.15f, 0.3f);
  if (platform::Sky* clouds = sky())
    clouds->material.SetFloat(platform::Sky::kCloudsHeight, cloudHeight);
}

void SkinPage::DidShowUI() {
  GameManager* game = GameManager::Instance();
  if (game) game->InSkinPage = true;
  // The level's top bar belongs to home and play; on a tall screen it would show below the
  // header, over the showcase. Home shows it again.
  if (GameUIManager* ui = GameUIManager::Instance()) ui->GameTopLevelHide();

  isBackClick = false;
  // Tried again here in case no main camera was found at creation. The pointer is kept so that
  // DidHideUI can switch the same camera back on.
  if (!mainCamera) mainCamera = platform::Camera::Main();
  if (mainCamera) mainCamera->Object().SetActive(false);
  resetCamera();
  if (skinCamera) skinCamera->Object().SetActive(true);
  if (SkinController* skins = SkinController::Instance()) skins->LoadCurrentSkin(skinParent);

  // The tab state is set without notification so that the tab handlers don't run; the lists are
  // shown and hidden directly below.
  for (std::size_t i = 0; i < mainToggles.size(); ++i)
    if (mainToggles[i]) mainToggles[i]->SetIsOnWithoutNotify(i == 0);
  freshWarning();
  skinScroller->Show();
  trailScroller->Hide();
  freshCounts();
  skinProgress->Init(ApplicationModel::CurrentSkinProgress(), 100);
  if (coinGetEff) {
    coinGetEff->SetActive(false);
    coinGetEff->GetTransform().SetLocalPosition({0, 0, 0});
  }

  OpenFadeActivity();
  startShowcase();
  if (EventLogManager* log = EventLogManager::Instance()) log->LogGarageShow();
}

void SkinPage::DidHideUI() {
  CloseFadeActivity();
  if (mainCamera) mainCamera->Object().SetActive(true);
  if (skinCamera) skinCamera->Object().SetActive(false);
  resetCamera();
  if (GameManager* game = GameManager::Instance()) game->InSkinPage = false;
}

// Ends the endless flight and cloud tweens and puts the camera back at its start. It runs on show
// and on hide, so a new flight starts from the same point and never on top of an old one.
void SkinPage::resetCamera() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (skinCamera) {
    tweens.Kill(&skinCamera->Object());
    skinCamera->GetTransform().SetLocalPosition(kCameraStart);
  }
  if (platform::Sky* clouds = sky()) tweens.Kill(clouds->material.AsTweenTarget());
}

void SkinPage::startShowcase() {
  platform::Engine& engine = GetEngine();
  platform::TweenEngine& tweens = engine.Tweens();
  if (skinCamera && skinCamera->Object().ChildCount() > 0) {
    platform::SceneObject& eye = skinCamera->Object();
    // The marker is a child of the camera and travels with it, so its world position is read once,
    // before the move starts. Incremental loops then repeat the same offset every 0.15 seconds,
    // which makes a steady endless flight.
    skinCameraStep = eye.Child(0)->GetTransform().Position();
    tweens.Move(eye, skinCameraStep, 0.15f)
        .SetEase(platform::Ease::kLinear)
        .SetLoops(-1, platform::LoopType::kIncremental);
  }
  if (platform::Sky* clouds = sky()) {
    float start = clouds->material.GetFloat(platform::Sky::kCloudsRotation);
    // The incremental loops let the angle grow without limit; wrapping it keeps it small and looks
    // the same, for example 725 becomes 5.
    if (start >= 360) start = std::fmod(start, 360.0f);
    clouds->material.SetFloat(platform::Sky::kCloudsRotation, start);
    platform::Log::Info("startY: " + std::to_string(start));
    // Higher clouds get a lower top speed: a height of 0.15 allows a step of 2 to 45 degrees, 0.3
    // only 2 to 30, each per 20 seconds.
    const float step = engine.GetRandom().Range(2.0f, 60 - 100 * cloudHeight);
    platform::TweenMaterialFloat(tweens, clouds->material, platform::Sky::kCloudsRotation,
                                 start + step, 20)
        .SetEase(platform::Ease::kLinear)
        .SetLoops(-1, platform::LoopType::kIncremental);
  }
  // A sequence left from the last show is stopped first, or two would move the same car.
  skinCoro.Stop();
  skinCoro = StartSequence(carYoyo());
}

platform::Sequence SkinPage::carYoyo() {
  // The test runs once per round, after both waits, so a round already begun goes on after the
  // holder turns inactive.
  while (skinParent && skinParent->ActiveInHierarchy()) {
    co_await platform::Wait(5);
    platform::TweenEngine& tweens = GetEngine().Tweens();
    platform::SceneObject* holder = skinParent;
    tweens.Complete(holder);
    // The car moves to z 4 in 1 second, rests for 2 and returns to z 2 in 1.5. These 4.5 seconds
    // fit within the shortest wait of 10, so the return has ended before the next round starts.
    tweens.MoveLocalAxis(*holder, platform::Axis::kZ, 4, 1).OnComplete([holder, &tweens] {
      tweens.MoveLocalAxis(*holder, platform::Axis::kZ, 2, 1.5f).SetDelay(2);
    });
    co_await platform::Wait(GetEngine().GetRandom().Range(10.0f, 40.0f));
  }
}

void SkinPage::freshWarning() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  if (!ApplicationModel::IsCarCanBuy()) {
    skinWarning->SetActive(false);
    return;
  }
  // The old pulse is killed and the scale set back to 1, since the new yoyo swings between its
  // starting scale and 1.15.
  tweens.Kill(skinWarning);
  skinWarning->GetTransform().SetLocalScale(platform::Vector3(1));
  skinWarning->SetActive(true);
  tweens.ScaleTo(*skinWarning, 1.15f, 0.8f)
      .SetEase(platform::Ease::kOutSine)
      .SetLoops(-1, platform::LoopType::kYoyo);
}

std::string SkinPage::SkinCountText() {
  // Owned cars are kept in four separate lists by the way they are obtained; the shown count is
  // their sum.
  const std::size_t owned =
      ApplicationModel::SkinCostGotLst().size() + ApplicationModel::SkinProgressGotLst().size() +
      ApplicationModel::SkinSceneGotLst().size() + ApplicationModel::SkinJingXiGotLst().size();
  return CountText(owned, ApplicationModel::SkinNameDic().size());
}

std::string SkinPage::TrailCountText() {
  return CountText(ApplicationModel::TrailGotLst().size(), ApplicationModel::TrailNameDic().size());
}

void SkinPage::freshCounts() {
  skinProg->SetText(SkinCountText());
  trailProg->SetText(TrailCountText());
}

// The tabs are toggles that report being switched off too; only the one switched on acts.
void SkinPage::OnSkinBtnClick() {
  if (mainToggles[0] && !mainToggles[0]->IsOn()) return;
  skinScroller->Show();
  freshWarning();
  trailScroller->Hide();
}

void SkinPage::OnTrailBtnClick() {
  // CheckFields asks for the first tab only, so the second may be missing; the trail list then
  // opens without the test.
  if (mainToggles.size() > 1 && mainToggles[1] && !mainToggles[1]->IsOn()) return;
  skinScroller->Hide();
  trailScroller->Show();
}

void SkinPage::OnBackBtnClick() {
  // The flag lets one press through per visit, so repeated taps don't open the menu or log the
  // exit twice; DidShowUI clears it.
  if (isBackClick) return;
  isBackClick = true;
  if (GameUIManager* ui = GameUIManager::Instance()) ui->ShowUI(GameUIManager::UIType::_MENU);
  if (EventLogManager* log = EventLogManager::Instance()) log->LogGarageQuit();
}

void SkinPage::OnBuyCarBtnClick() {
  if (!ApplicationModel::IsCarCanBuy()) return;
  // Input is locked during the roll, so no second purchase, tab change or exit can start before
  // onRollEnd unlocks it.
  if (thisGroup) thisGroup->interactable = false;
  skinScroller->Roll([this] { onRollEnd(); });
  if (EventLogManager* log = EventLogManager::Instance()) log->LogRollCarClick();
}

void SkinPage::onRollEnd() {
  freshWarning();
  freshCounts();
  if (thisGroup) thisGroup->interactable = true;
  ApplicationModel::ObtainCoin(0);
}

}  // namespace skidlane
