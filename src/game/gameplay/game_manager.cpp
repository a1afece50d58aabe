#include "game/gameplay/game_manager.h"

#include <algorithm>
#include <cmath>

#include "game/gameplay/camera_animation.h"
#include "game/gameplay/generate_path.h"
#include "game/gameplay/player_manager.h"
#include "game/gameplay/screen_switch.h"
#include "game/levels/car_contact.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_script.h"
#include "game/services/audio_manager.h"
#include "game/services/event_log_manager.h"
#include "game/services/event_manager.h"
#include "game/services/progress/application_model.h"
#include "game/services/rate_us.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/physics/box_collider.h"
#include "platform/ui/ui.h"

namespace skidlane {

using platform::Vector3;
using UIType = ScreenSwitch::UIType;

SKIDLANE_COMPONENT(GameManager);

namespace {
constexpr float kHoldThreshold = 0.1f;  // a press shorter than this aims and fires nothing
constexpr float kKeyAimStep = 5;        // degrees per press of an aim key
constexpr float kMaxAim = 45;
}  // namespace

GameManager* GameManager::Instance() {
  return platform::SingleInstance<GameManager>::Get();
}

void GameManager::Fields(platform::FieldSet<GameManager>& f) {
  f.Field("path", &GameManager::path)
      .Field("playerPrefab", &GameManager::playerPrefab)
      .Field("levelManager", &GameManager::levelManager)
      .Field("hitEff", &GameManager::hitEff);
}

void GameManager::OnCreate() {
  // The switch alone: a mute of the loading scene around it is not the switch being off. A
  // scene built again while this one runs keeps what the first found.
  const GameManager* running = Instance();
  log_was_enabled_ = running ? running->log_was_enabled_ : platform::Log::SwitchedOn();
  platform::Log::SetEnabled(false);
  platform::SingleInstance<GameManager>::Claim(this);
  platform::SingleInstance<LevelFlow>::Claim(this);
}

void GameManager::OnDestroy() {
  platform::SingleInstance<GameManager>::Release(this);
  platform::SingleInstance<LevelFlow>::Release(this);
  // The log switch is per thread; the next game on it starts with the log as it was, unless a
  // scene built again takes over from this one.
  if (const GameManager* next = Instance(); next && next != this) return;
  platform::Log::SetEnabled(log_was_enabled_);
}

void GameManager::OnFirstFrame() {
  spareHolder_ = &GetEngine().CreateObject("SpareCars", &Object());
  spareHolder_->SetActive(false);
  firstInit = true;
  InSkinPage = false;
  initPath();
  GameInit(true);
  firstInit = false;
}

void GameManager::OnFrame() {
  buildSpareCar();
  if (InSkinPage) return;
  checkInput();
  checkKeys();
}

// >> aim and shot

void GameManager::initPath() {
  initPosAngle();
  if (path) path->Init();
}

// The width is read here and not refreshed by the aim code. Starting at half of it gives angle 0.
void GameManager::initPosAngle() {
  screenWidth = GetEngine().GetInput().ScreenSize().x;
  targetScreenPosX = currentScreenPosX = screenWidth * 0.5f;
  currentAngle = 0;
}

void GameManager::setAngle(float clamped_x) {
  currentAngle = AimAngleAt(clamped_x, screenWidth);
}

void GameManager::setPosXToAngle() {
  currentScreenPosX = ClampAimX(currentScreenPosX, screenWidth);
  setAngle(currentScreenPosX);
}

void GameManager::calShootParam() {
  shot = ShotModelFor(currentAngle);
}

// Buttons below the hit object in the tree count as well, so a press on a panel holding an active
// button is a button press. Inactive or disabled buttons are ignored.
bool GameManager::ifPointOnSomeBtn() const {
  const platform::Vector2 pointer = GetEngine().GetInput().Pointer().position;
  for (const platform::ui::UiHit& hit : platform::ui::HitTest(GetEngine(), pointer)) {
    for (platform::ui::Button* button : hit.object->GetComponentsInChildren<platform::ui::Button>())
      if (button->IsActiveAndEnabled()) return true;
  }
  return false;
}

void GameManager::checkInput() {
  const platform::PointerState& pointer = GetEngine().GetInput().Pointer();
  const float now = static_cast<float>(GetEngine().GetTime().Realtime());
  if (pointer.pressed_this_frame) {
    if (!isLevelFirstTouch && !ifPointOnSomeBtn()) {
      isLevelFirstTouch = true;
      GameStart();
    }
    if (!IsBlockTouch) {
      isMouseButton = true;
      mouseTime = now;
    }
  }
  if (!isMouseButton || IsBlockTouch) return;
  if (!(now - mouseTime > kHoldThreshold)) return;
  if (pointer.held) {
    targetScreenPosX = pointer.position.x;
    freshPath();
    freshPlayerLookAt();
  }
  if (pointer.released_this_frame) {
    // A release in the first frame past the hold, with no held frame before it (frames longer
    // than the hold make that common), still fires where the finger is: the parameters last
    // computed belong to another aim, or to none at all, a shot with no speed that never ends.
    targetScreenPosX = pointer.position.x;
    freshPath();
    freshPlayerLookAt();
    isMouseButton = false;
    closePath();
    playerShoot();
    mouseTime = now;
  }
}

// The keys and the stick drive the same aim as a finger: the angle becomes the pointer x that
// gives it, and the preview and the car follow through freshPath. Left/right step the angle,
// the stick sets it, confirm shows the aim when it is hidden and shoots when it is shown.
void GameManager::checkKeys() {
  using platform::Key;
  platform::Input& input = GetEngine().GetInput();
  const float axis = input.AimAxis();
  // Only a changed, nonzero reading counts as a stick move, so a stick that reads zero again
  // leaves the aim where it was. lastAimAxis is stored before any return: a stick held still while
  // the gate is closed does not start an aim when it opens.
  const bool stick = axis != lastAimAxis && axis != 0;
  lastAimAxis = axis;
  // A closed gate (a car on its way, a screen between levels) or a finger ends a key aim.
  if (IsBlockTouch || input.Pointer().pressed_this_frame) isKeyAim = false;
  const ScreenSwitch* screens = ScreenSwitch::Instance();
  const UIType screen = screens ? screens->CurrentType() : UIType::_INGAME;
  // Only the home and in-game screens aim; elsewhere the keys choose buttons.
  if (screen != UIType::_MENU && screen != UIType::_INGAME) return;
  if (platform::ui::FocusedControl(GetEngine())) return;
  int steps = 0;
  if (input.KeyPressed(Key::kLeft)) --steps;
  if (input.KeyPressed(Key::kRight)) ++steps;
  const bool confirm = input.KeyPressed(Key::kConfirm);
  const bool back = input.KeyPressed(Key::kBack);
  // The presses have been read into locals by now, so consuming the keys does not hide them from
  // the code below. Back is consumed only when there is an aim to cancel.
  for (Key key : {Key::kLeft, Key::kRight, Key::kConfirm}) input.ConsumeKey(key);
  if (back && isKeyAim) {
    input.ConsumeKey(Key::kBack);
    isKeyAim = false;
    closePath();
    return;
  }
  if (steps == 0 && !stick && !confirm) return;
  // This comes before GameStart, so keys pressed during a drag neither start the level nor move
  // the aim.
  if (input.Pointer().held) return;  // a finger is aiming
  if (!isLevelFirstTouch) {
    isLevelFirstTouch = true;
    GameStart();
  }
  if (IsBlockTouch) {
    isKeyAim = false;
    return;
  }
  // Confirm together with a step or a stick move only adjusts the aim; it shoots when pressed
  // alone with the aim already shown.
  if (confirm && isKeyAim && steps == 0 && !stick) {
    isKeyAim = false;
    isMouseButton = false;
    closePath();
    playerShoot();
    mouseTime = static_cast<float>(GetEngine().GetTime().Realtime());
    return;
  }
  if (!isKeyAim) keyAngle = 0;  // each car starts straight ahead
  isKeyAim = true;
  if (stick) keyAngle = axis * kMaxAim;
  keyAngle = glm::clamp(keyAngle + static_cast<float>(steps) * kKeyAimStep, -kMaxAim, kMaxAim);
  // The inverse of setAngle, with the same 75 and 150 degrees: keyAngle 30 on a screen 1000 wide
  // gives 700, which maps back to 30. A change to kAimDegreesAcross has to be made here too.
  targetScreenPosX = (keyAngle + 75) * screenWidth / 150;
  freshPath();
  freshPlayerLookAt();
}

void GameManager::freshPlayerLookAt() {
  if (currentPlayer) currentPlayer->LookAt(currentAngle);
}

void GameManager::playerShoot() {
  IsBlockTouch = true;
  if (currentPlayer) currentPlayer->DriftMove(shot);
}

// >> preview

void GameManager::freshPath() {
  currentScreenPosX = targetScreenPosX;
  setPosXToAngle();
  calShootParam();
  if (!path) return;
  const int n = shot.getLookCnt();
  for (int i = 0; i < n; ++i) {
    const ShotModel::Dot dot = shot.PreviewDot(i);
    path->FreshDot(i, dot.pos, dot.lookAt);
  }
  path->FreshOthers(n);
}

void GameManager::FreshGreyPath(float targetX) {
  const float W = screenWidth;
  float x = W * 0.5f + targetX;
  x = glm::clamp(x, 0.2f * W, 0.8f * W);
  currentScreenPosX = x;
  setAngle(x);
  calShootParam();
  if (!path) return;
  // The hint shows a way to park, never a way through an obstacle: its path stops short of one.
  const int n = greyDotsBeforeObstacle(shot.getLookCnt());
  for (int i = 0; i < n; ++i) {
    const ShotModel::Dot dot = shot.PreviewDot(i);
    path->FreshDot(i, dot.pos, dot.lookAt, "grey");
  }
  path->FreshOthers(n, "grey");
}

namespace {

// What a drifting car must not touch: what fails the shot on contact.
bool BlocksShot(const platform::SceneObject& object) {
  const CarContact* contact = object.GetComponent<CarContact>();
  return contact && contact->ContactEffect() == CarContactEffect::kFail;
}

}  // namespace

int GameManager::greyDotsBeforeObstacle(int count) const {
  if (!path || !levelManager) return count;
  std::vector<const platform::BoxCollider*> blocks;
  const auto collect = [&](const platform::SceneObject& root) {
    for (const platform::BoxCollider* box : root.GetComponentsInChildren<platform::BoxCollider>()) {
      const platform::SceneObject& owner = box->Object();
      if (box->IsTrigger() || !box->Enabled() || !BlocksShot(owner)) continue;
      if (currentPlayer && &owner == &currentPlayer->Object()) continue;
      blocks.push_back(box);
    }
  };
  collect(levelManager->Object());
  if (secondPlayer) collect(secondPlayer->Object());
  if (blocks.empty()) return count;
  // The car's centre may come no nearer to an obstacle than about half its width.
  constexpr float kCarHalfWidth = 0.8f;
  constexpr float kBodyHeight = 0.4f;
  const platform::Transform& origin = path->Object().GetTransform();
  for (int i = 1; i < count; ++i) {  // the first dot is the car itself
    const platform::Vector3 world =
        origin.TransformPoint(shot.PreviewDot(i).pos + platform::Vector3(0, kBodyHeight, 0));
    for (const platform::BoxCollider* box : blocks) {
      const platform::Transform& frame = box->Object().GetTransform();
      const platform::Vector3 scale =
          glm::max(glm::abs(frame.LossyScale()), platform::Vector3(1e-4f));
      const platform::Vector3 local = frame.InverseTransformPoint(world) - box->Center();
      const platform::Vector3 half = box->Size() * 0.5f + platform::Vector3(kCarHalfWidth) / scale;
      if (std::abs(local.x) < half.x && std::abs(local.y) < half.y && std::abs(local.z) < half.z)
        return i;
    }
  }
  return count;
}

void GameManager::closePath() {
  // -1 lies outside the screen and marks that no aim is shown; the next freshPath overwrites it.
  currentScreenPosX = -1;
  if (path) path->Close();
}

void GameManager::CloseGreyPath() {
  if (path) path->Close("grey");
}

// >> game flow

void GameManager::initLevel() {
  if (levelManager) levelManager->InitLevel();
}

PlayerManager* GameManager::createPlayer() {
  if (PlayerManager* spare = takeSpareCar()) return spare;
  platform::Result<platform::SceneObject*> made = GetEngine().Instantiate(playerPrefab);
  if (!made) {
    platform::Log::Error(made.error());
    return nullptr;
  }
  PlayerManager* player = (*made)->GetComponent<PlayerManager>();
  if (!player) {
    platform::Log::Error("car template '" + playerPrefab + "' has no PlayerManager");
    GetEngine().Destroy(**made);
  }
  return player;
}

PlayerManager* GameManager::takeSpareCar() {
  while (!spareCars_.empty()) {
    PlayerManager* spare = spareCars_.front().get();
    spareCars_.erase(spareCars_.begin());
    if (!spare || spare->IsDestroyed()) continue;
    // Out of the switched-off holder into the scene, as a fresh copy of the template comes.
    spare->Object().SetParent(nullptr, false);
    return spare;
  }
  return nullptr;
}

int GameManager::spareCarsWanted() const {
  // Every slot takes one car: the parked ones and the cars in play cover some already.
  const int in_play = (currentPlayer ? 1 : 0) + (secondPlayer ? 1 : 0);
  return std::max(
      0, ApplicationModel::CurrentParkCnt() - ApplicationModel::CurrentParkIndex() - in_play);
}

void GameManager::trimSpareCars() {
  std::erase_if(spareCars_, [](const platform::Ref<PlayerManager>& car) { return !car; });
  // A level with fewer slots than the last one holds no more cars than it needs.
  while (static_cast<int>(spareCars_.size()) > spareCarsWanted()) {
    if (PlayerManager* extra = spareCars_.back().get()) GetEngine().Destroy(extra->Object());
    spareCars_.pop_back();
  }
}

void GameManager::buildSpareCar() {
  // One a frame while the level waits for its first shot, so no frame builds them all.
  if (!spareHolder_ || static_cast<int>(spareCars_.size()) >= spareCarsWanted()) return;
  platform::Result<platform::SceneObject*> made =
      GetEngine().Instantiate(playerPrefab, spareHolder_);
  if (!made) return;  // createPlayer reports it when the car is needed
  PlayerManager* car = (*made)->GetComponent<PlayerManager>();
  if (!car) {
    GetEngine().Destroy(**made);
    return;
  }
  car->PreloadSkin();
  spareCars_.emplace_back(car);
}

void GameManager::placePreviewAtCurrentPlayer() {
  if (path && currentPlayer)
    path->Object().GetTransform().SetLocalPosition(currentPlayer->GetTransform().LocalPosition());
}

// Chooses the next car to shoot. A one-car part gets a new car with Init(0) and drops any leftover
// second car. A two-car part first gets cars 1 and 2; once the first has parked, the next call
// promotes the waiting one. The former currentPlayer is not destroyed here, only no longer pointed
// to.
void GameManager::initPlayer() {
  const bool two_cars = levelManager && levelManager->IsDoublePlayerPart();
  if (!two_cars) {
    currentPlayer = createPlayer();
    if (currentPlayer) {
      currentPlayer->Init(0);
      currentPlayer->Object().SetActive(true);
    }
    if (secondPlayer) {
      GetEngine().Destroy(secondPlayer->Object());
      secondPlayer = nullptr;
    }
  } else if (secondPlayer) {
    currentPlayer = secondPlayer;
    // Emptied so that the next two-car part builds a fresh pair instead of promoting this car
    // again.
    secondPlayer = nullptr;
  } else {
    currentPlayer = createPlayer();
    if (currentPlayer) {
      currentPlayer->Init(1);
      currentPlayer->Object().SetActive(true);
    }
    secondPlayer = createPlayer();
    if (secondPlayer) {
      secondPlayer->Init(2);
      secondPlayer->Object().SetActive(true);
    }
  }
  EventManager* hub = EventManager::Instance();
  if (hub && hub->OnWheeTrailParticlesSwitch.Count() > 0) {
    hub->OnWheeTrailParticlesSwitch.Raise(false);
    hub->OnWheeTrailParticlesSwitch.Raise(true);
  }
  if (!currentPlayer) return;
  currentPlayer->LookAt(0);
  // Copies the car's present position, so it has to follow the car's creation and Init.
  placePreviewAtCurrentPlayer();
  if (hub && hub->OnLookAtChange.Count() > 0) hub->OnLookAtChange.Raise(&currentPlayer->Object());
}

void GameManager::GameInit(bool showMenu) {
  IsBlockTouch = true;
  initLevel();
  initPlayer();
  trimSpareCars();
  isLevelFirstTouch = false;
  if (showMenu) {
    if (ScreenSwitch* ui = ScreenSwitch::Instance()) ui->ShowUI(UIType::_MENU);
  }
  if (!firstInit && ApplicationModel::CurrentLevel() == 1)
    if (RateUs* rate = RateUs::Instance()) rate->TryRateUS();
}

void GameManager::GameStart() {
  // A level that failed to load stays on the home screen with its error; there is nothing to play.
  if (levelManager && !levelManager->level) return;
  CoinInGame = 0;
  if (hitEff) hitEff->SetActive(false);
  IsBlockTouch = false;
  if (ScreenSwitch* ui = ScreenSwitch::Instance()) ui->ShowUI(UIType::_INGAME);
  if (EventLogManager* log = EventLogManager::Instance()) log->LogGameStart();
}

// Decides what follows a parked car. An incomplete part gets its next car at once, a complete part
// with more to come moves on first, and after the last part the level ends with the gate still
// closed.
void GameManager::GoNext() {
  IsBlockTouch = true;
  if (!levelManager) return;
  if (!levelManager->IsCurrentPartComplete()) {
    initPlayer();
    if (currentPlayer) currentPlayer->LookAt(0);
    IsBlockTouch = false;
    isMouseButton = false;
  } else if (levelManager->HasMorePart()) {
    if (CameraAnimation* camera = CameraAnimation::Instance()) camera->FieldMove();
    // The next car is made only in the callback, after the move, and the gate stays shut until
    // then.
    levelManager->PartMove([this] {
      if (CameraAnimation* camera = CameraAnimation::Instance()) camera->FieldStop();
      initPlayer();
      if (currentPlayer) currentPlayer->LookAt(0);
      IsBlockTouch = false;
      isMouseButton = false;
    });
  } else {
    levelManager->TryMoveOut();
    LevelComplete();
  }
}

void GameManager::LevelComplete() {
  IsBlockTouch = true;
  StartSequence(watiForComplete());
  if (EventLogManager* log = EventLogManager::Instance()) log->LogGameFinish(true);
}

// The chest screen takes precedence over the scene change when a level qualifies for both. The
// choice is passed on as a callback, so JingXiPopUpTry can come first; without a ScreenSwitch it
// is called directly and does nothing.
platform::Sequence GameManager::watiForComplete() {
  co_await platform::Wait(1.2f);
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioLevelComplete();
  auto next_screen = [] {
    ScreenSwitch* ui = ScreenSwitch::Instance();
    if (!ui) return;
    if (ApplicationModel::IsChestLevel())
      ui->ShowUI(UIType::_CHEST);
    else if (ApplicationModel::IsSceneChangeLevel())
      ui->ShowUI(UIType::_SCENECHANGE);
    else
      ui->ShowUI(UIType::_LEVELCOMPLETE);
  };
  if (ScreenSwitch* ui = ScreenSwitch::Instance())
    ui->JingXiPopUpTry(next_screen);
  else
    next_screen();
}

void GameManager::LevelFail(Vector3 pos) {
  IsBlockTouch = true;
  isMouseButton = false;
  if (CameraAnimation* camera = CameraAnimation::Instance()) camera->ShakeRotation();
  hitInPos(pos);
  StartSequence(watiForLose());
  if (EventLogManager* log = EventLogManager::Instance()) log->LogGameFinish(false);
}

void GameManager::hitInPos(Vector3 pos) {
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioCarContact();
  if (!hitEff) return;
  hitEff->GetTransform().SetPosition(pos);
  hitEff->SetActive(true);
  // The flash under the burst swells for a moment and shrinks away, instead of staying on the
  // road until the effect is put away with the fail screen.
  if (platform::SceneObject* flash = hitEff->Find("Flash")) {
    // A negative x means the scale has not been read. It is read once only, because the tweens
    // below end at zero and a later reading would make the flash vanish for good.
    if (hitFlashScale_.x < 0) hitFlashScale_ = flash->GetTransform().LocalScale();
    platform::TweenEngine& tweens = GetEngine().Tweens();
    // A second crash may come while the old tween runs; it is killed before the scale is reset, or
    // it would overwrite the new start value.
    tweens.Kill(flash);
    flash->GetTransform().SetLocalScale(hitFlashScale_ * 0.6f);
    const platform::Vector3 peak = hitFlashScale_ * 1.3f;
    tweens.ScaleTo(*flash, peak, 0.12f).OnComplete([flash, &tweens] {
      tweens.ScaleTo(*flash, platform::Vector3(0), 0.5f).SetEase(platform::Ease::kInQuad);
    });
  }
}

// The fail screen appears 1.2 s after the crash and the hit effect goes 1.3 s later, 2.5 s in all.
// A retry also hides the effect.
platform::Sequence GameManager::watiForLose() {
  co_await platform::Wait(1.2f);
  if (ScreenSwitch* ui = ScreenSwitch::Instance()) ui->ShowUI(UIType::_LEVELFAIL);
  if (AudioManager* audio = AudioManager::Instance()) audio->AudioLevelFail();
  co_await platform::Wait(1.3f);
  if (hitEff) hitEff->SetActive(false);
}

void GameManager::GameRetry() {
  if (EventManager* hub = EventManager::Instance()) hub->OnWheeTrailParticlesSwitch.Raise(false);
  IsBlockTouch = true;
  isMouseButton = false;
  ResetLevel();
  StartSequence(watiForRetryStart());
}

// Reuses the current car instead of building a new one. It is left inactive here, and
// watiForRetryStart shows it again before its wait.
void GameManager::ResetLevel() {
  if (levelManager) levelManager->ResetLevel();
  EventManager* hub = EventManager::Instance();
  if (hub && currentPlayer && hub->OnLookAtChange.Count() > 0)
    hub->OnLookAtChange.Raise(&currentPlayer->Object());
  if (levelManager && levelManager->IsDoublePlayerPart()) {
    // Once the second car has been promoted secondPlayer is null, so a retry treats the current
    // car as number 1 and builds a new number 2.
    if (!secondPlayer) secondPlayer = createPlayer();
    if (currentPlayer) currentPlayer->Init(1);
    placePreviewAtCurrentPlayer();
    if (secondPlayer) {
      secondPlayer->Init(2);
      secondPlayer->LookAt(0);
    }
  }
  if (currentPlayer) {
    currentPlayer->Object().SetActive(false);
    currentPlayer->LookAt(0);
  }
}

platform::Sequence GameManager::watiForRetryStart() {
  if (currentPlayer) currentPlayer->Object().SetActive(true);
  if (secondPlayer) secondPlayer->Object().SetActive(true);
  if (ScreenSwitch* ui = ScreenSwitch::Instance()) ui->ShowUI(UIType::_INGAME);
  CoinInGame = 0;
  if (hitEff) hitEff->SetActive(false);
  // The cars and the in-game screen are already visible during this half second; trails and input
  // come back only after it.
  co_await platform::Wait(0.5f);
  EventManager* hub = EventManager::Instance();
  if (hub && hub->OnWheeTrailParticlesSwitch.Count() > 0)
    hub->OnWheeTrailParticlesSwitch.Raise(true);
  IsBlockTouch = false;
  if (EventLogManager* log = EventLogManager::Instance()) log->LogGameStart();
}

void GameManager::GameSelect(int level) {
  IsBlockTouch = true;
  ApplicationModel::CurrentLevel().SetForThisRun(level);
  if (currentPlayer) GetEngine().Destroy(currentPlayer->Object());
  if (secondPlayer) GetEngine().Destroy(secondPlayer->Object());
  currentPlayer = nullptr;
  secondPlayer = nullptr;
  GameInit(true);
}

void GameManager::ReleaseTouchGateAfter(float seconds) {
  StartSequence(releaseTouchGate(seconds));
}

// Opens the gate when the time is up without looking at what happened during the wait.
platform::Sequence GameManager::releaseTouchGate(float seconds) {
  co_await platform::Wait(seconds);
  IsBlockTouch = false;
}

}  // namespace skidlane
