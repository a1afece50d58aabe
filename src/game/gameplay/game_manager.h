#pragma once

#include <string>
#include <vector>

#include "game/gameplay/shot_model.h"
#include "game/levels/level_flow.h"
#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/template.h"

namespace skidlane {

class GeneratePath;
class LevelManager;
class PlayerManager;

// The game controller: reads the pointer every frame, turns a drag into an aim and a shot,
// and runs the life of a level from its set-up through parking, part moves, completion,
// failure and retry.
class GameManager : public LevelFlow {
 public:
  static GameManager* Instance();
  static void Fields(platform::FieldSet<GameManager>& f);

  // >> scene references
  GeneratePath* path = nullptr;
  std::string playerPrefab = "Player/Player";  // car template
  LevelManager* levelManager = nullptr;
  platform::SceneObject* hitEff = nullptr;

  // >> aim (pixels, degrees)
  float screenWidth = 0;
  float targetScreenPosX = 0;
  float currentScreenPosX = 0;
  float currentAngle = 0;
  // The shot last worked out from the aim; the next release fires it. All zero until the
  // first aim (a release before any aim fires a shot that goes nowhere).
  ShotModel shot;

  // >> input state
  bool isMouseButton = false;
  float mouseTime = 0;
  bool isLevelFirstTouch = false;
  bool IsBlockTouch = false;
  bool InSkinPage = false;
  // Keyboard and controller aim: shown with the preview, stepped by the keys, set by the stick.
  bool isKeyAim = false;
  float keyAngle = 0;
  float lastAimAxis = 0;

  // >> game flow
  PlayerManager* currentPlayer = nullptr;
  PlayerManager* secondPlayer = nullptr;
  bool firstInit = false;
  int CoinInGame = 0;
  void CoinPicked() override { CoinInGame += 1; }

  // >> aim and shot
  void initPath();
  void initPosAngle();
  void setPosXToAngle();
  void calShootParam();
  bool ifPointOnSomeBtn() const;
  void checkInput();
  void checkKeys();
  void freshPlayerLookAt();
  void playerShoot();

  // >> preview
  void freshPath();
  void FreshGreyPath(float targetX);
  void closePath();
  void CloseGreyPath();

  // >> game flow
  void GameInit(bool showMenu);
  void GameStart();
  void GoNext();
  void LevelComplete();
  void LevelFail(platform::Vector3 pos);
  void GameRetry();
  void GameSelect(int level);
  void ResetLevel();
  // Opens the touch gate `seconds` from now (the in-game settings' continue).
  void ReleaseTouchGateAfter(float seconds);

  void OnCreate() override;
  void OnFirstFrame() override;
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // How many of the first `count` grey dots come before the car would meet an obstacle.
  int greyDotsBeforeObstacle(int count) const;
  platform::Vector3 hitFlashScale_{-1};  // the hit flash's layout scale, read at its first use
  void initLevel();
  void initPlayer();
  void hitInPos(platform::Vector3 pos);
  PlayerManager* createPlayer();
  // Cars for the level's later shots, built one a frame after it appears and kept switched
  // off, so a shot never waits for a car to be built.
  int spareCarsWanted() const;
  void trimSpareCars();
  void buildSpareCar();
  PlayerManager* takeSpareCar();
  platform::SceneObject* spareHolder_ = nullptr;
  std::vector<platform::Ref<PlayerManager>> spareCars_;
  void setAngle(float clamped_x);
  void placePreviewAtCurrentPlayer();
  // "wait for": the pauses before the level-complete screen, the fail screen and a retry.
  platform::Sequence watiForComplete();
  platform::Sequence watiForLose();
  platform::Sequence watiForRetryStart();
  platform::Sequence releaseTouchGate(float seconds);

  bool log_was_enabled_ = true;
};

}  // namespace skidlane
