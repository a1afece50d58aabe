/*
 * Plays the passage from the finished scene to the next one and keeps input closed until it is
 * over. DidShowUI reads the scene, advances the level and sets each entry by its place before, at
 * or after that scene. The finished entry's fade calls frameMove, and the end of that move opens
 * the input. OnNextBtnClick closes it again and leads on.
 */
#include "game/screens/scene_map.h"

#include "game/gameplay/game_manager.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/scene_single.h"
#include "game/services/audio_manager.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/ui.h"

namespace skidlane {

SKIDLANE_COMPONENT(SceneMap);
SKIDLANE_UI_ACTION(SceneMap, OnNextBtnClick);

namespace {
constexpr float kFrameX = -240;
constexpr float kFinishDelay = 0.2f;
// The finished entry fades from 0.2 s to 0.7 s, as its own fade takes 0.5 s, and the frame then
// moves for 0.5 s. The next name thus starts to brighten at 1.2 s, as the frame arrives.
constexpr float kNextNameDelay = 1.2f;
constexpr float kFrameMoveSeconds = 0.5f;
constexpr float kFadeSeconds = 0.2f;
}  // namespace

void SceneMap::Fields(platform::FieldSet<SceneMap>& f) {
  f.Field("sceneSingles", &SceneMap::sceneSingles).Field("SceneBorder", &SceneMap::SceneBorder);
}

std::string SceneMap::CheckFields() const {
  if (!SceneBorder) return "SceneBorder must be set";
  // Input opens when the frame has moved, which needs an entry to finish.
  if (sceneSingles.empty()) return "sceneSingles needs at least one entry";
  for (const SceneSingle* single : sceneSingles)
    if (!single) return "sceneSingles holds an unset entry";
  return {};
}

void SceneMap::DidShowUI() {
  if (!m_CanvasGroup) InitSuper();
  group = m_CanvasGroup;
  // Read before NextLevel below, which can move the model on to the next scene.
  currentScene = ApplicationModel::GetCurrentScene();
  // Entries lie singleDis apart: at -300, scene 2 puts the frame at y -600 and frameMove takes it
  // to -900.
  SceneBorder->GetTransform().SetLocalPosition({kFrameX, singleDis * currentScene, 0});
  group->interactable = false;
  ApplicationModel::NextLevel();

  const int count = static_cast<int>(sceneSingles.size());
  // A scene beyond the list uses the last entry: with 5 entries, scene 7 becomes 4. Otherwise no
  // entry would run DoComplete, and nothing would open the input.
  if (currentScene >= count) currentScene = count - 1;
  if (count > 0) {
    platform::Ref<SceneMap> self(this);
    for (int i = 0; i < count; ++i) {
      SceneSingle& single = *sceneSingles[i];
      if (i < currentScene) {
        single.Complete();
      } else if (i == currentScene) {
        single.DoComplete(kFinishDelay, [self] {
          if (SceneMap* map = self.get()) map->frameMove();
        });
      } else {
        single.NoComplete();
        if (i == currentScene + 1) single.DoCurrent(kNextNameDelay);
      }
    }
  }

  OpenFadeActivity();
  // The fade-in would take input at 0.2 s; this screen takes it only once the frame has moved.
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // The kill has to follow OpenFadeActivity, or it would miss the tween that call starts.
  tweens.Kill(group);
  platform::ui::TweenAlpha(tweens, *group, 1, kFadeSeconds);
}

void SceneMap::frameMove() {
  platform::ui::CanvasGroup* input = group;
  platform::Ref<SceneMap> self(this);
  GetEngine()
      .Tweens()
      .MoveLocalAxis(*SceneBorder, platform::Axis::kY, singleDis * (currentScene + 1),
                     kFrameMoveSeconds)
      .OnComplete([self, input] {
        // The group pointer is used just while the map is still alive.
        if (self) input->interactable = true;
      });
}

void SceneMap::DidHideUI() {
  CloseFadeActivity();
}

void SceneMap::OnNextBtnClick() {
  // Closed at once, so a second tap cannot lead on twice.
  if (group) group->interactable = false;
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioButtonClick();
  if (ApplicationModel::SkinSceneGotLst().size() < ApplicationModel::SkinSceneIdLst().size()) {
    if (GameUIManager* ui = GameUIManager::Instance()) ui->NewSkinPageShow(1);
  } else if (GameManager* game = GameManager::Instance()) {
    game->GameInit(true);
  }
}

}  // namespace skidlane
