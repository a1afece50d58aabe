#include "game/services/game_scene_manager.h"

#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/log.h"
#include "platform/ui/image.h"

namespace skidlane {

SKIDLANE_COMPONENT(GameSceneManager);
SKIDLANE_COMPONENT(PreLoading);

GameSceneManager* GameSceneManager::Instance() {
  return platform::SingleInstance<GameSceneManager>::Get();
}

void GameSceneManager::OnCreate() {
  if (platform::SingleInstance<GameSceneManager>::Claim(this))
    GetEngine().KeepAcrossScenes(Object());
}

void GameSceneManager::OnDestroy() {
  platform::SingleInstance<GameSceneManager>::Release(this);
}

void GameSceneManager::AsyncLoadScene(SceneEnum scene, bool allowActive) {
  std::shared_ptr<platform::SceneLoadOperation> op =
      platform::SceneLoader::Of(GetEngine()).LoadSceneAsync(static_cast<int>(scene));
  if (!op) {
    platform::Log::Error("no scene at build position " + std::to_string(static_cast<int>(scene)));
    return;
  }
  op->allowSceneActivation = allowActive;
  // A new request replaces the old one, and the old one's half-built scene goes.
  auto& slot = asyncGameSceneDic[scene];
  if (slot) slot->Cancel();
  slot = std::move(op);
}

bool GameSceneManager::IsSceneLoadDone(SceneEnum scene) const {
  auto found = asyncGameSceneDic.find(scene);
  return found != asyncGameSceneDic.end() && found->second->isDone();
}

float GameSceneManager::GetSceneLoadProgress(SceneEnum scene) const {
  auto found = asyncGameSceneDic.find(scene);
  return found == asyncGameSceneDic.end() ? 0.0f : found->second->progress();
}

void GameSceneManager::ShowScene(SceneEnum scene) {
  auto found = asyncGameSceneDic.find(scene);
  if (found == asyncGameSceneDic.end()) {
    platform::Log::Error("ShowScene of a scene never requested");
    return;
  }
  found->second->allowSceneActivation = true;
}

void GameSceneManager::ReloadGameScene() {
  AsyncLoadScene(SceneEnum::GameScene, true);
}

// >> loading scene
void PreLoading::Fields(platform::FieldSet<PreLoading>& f) {
  f.Field("progressImage", &PreLoading::progressImage);
}

std::string PreLoading::CheckFields() const {
  return progressImage ? "" : "progressImage must be set";
}

void PreLoading::OnCreate() {
  platform::Log::Mute();
}

void PreLoading::OnDestroy() {
  platform::Log::Unmute();
}

void PreLoading::OnFirstFrame() {
  StartSequence(loading());
}

platform::Sequence PreLoading::loading() {
  co_await platform::NextFrame();
  GameSceneManager* scenes = GameSceneManager::Instance();
  if (!scenes) co_return;
  scenes->AsyncLoadScene(SceneEnum::GameScene, false);
  while (!scenes->IsSceneLoadDone(SceneEnum::GameScene)) {
    co_await platform::NextFrame();
    const float p = scenes->GetSceneLoadProgress(SceneEnum::GameScene);
    if (p < platform::SceneLoader::kReady) {
      progressImage->fill_amount = p;
    } else {
      progressImage->fill_amount = 0.99f;
      scenes->ShowScene(SceneEnum::GameScene);
    }
  }
}

}  // namespace skidlane
