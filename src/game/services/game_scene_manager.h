#pragma once

#include <map>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/scene_loading.h"
#include "platform/core/sequence.h"
#include "platform/core/template.h"

namespace platform::ui {
class Image;
}

namespace skidlane {

// Scenes by build position.
enum class SceneEnum { PreLoading = 0, GameScene = 1, SkinScene = 2 };

// Keeps one pending load per scene; the caller decides when a loaded scene takes over.
class GameSceneManager : public platform::Component {
 public:
  static void Fields(platform::FieldSet<GameSceneManager>&) {}
  static GameSceneManager* Instance();

  std::map<SceneEnum, std::shared_ptr<platform::SceneLoadOperation>> asyncGameSceneDic;

  void AsyncLoadScene(SceneEnum scene, bool allowActive);
  bool IsSceneLoadDone(SceneEnum scene) const;
  float GetSceneLoadProgress(SceneEnum scene) const;
  void ShowScene(SceneEnum scene);
  // Builds the game scene again from the save and lets it take over once built (a few frames):
  // after starting over, or in a new language.
  void ReloadGameScene();

  void OnCreate() override;
  void OnDestroy() override;
};

// The loading scene's bar: loads the game scene and hands over once it is ready.
class PreLoading : public platform::Component {
 public:
  static void Fields(platform::FieldSet<PreLoading>& f);

  platform::ui::Image* progressImage = nullptr;

  // The loading scene writes no diagnostic output, like the game after it.
  void OnCreate() override;
  void OnDestroy() override;
  void OnFirstFrame() override;
  std::string CheckFields() const override;

 private:
  platform::Sequence loading();
};

}  // namespace skidlane
