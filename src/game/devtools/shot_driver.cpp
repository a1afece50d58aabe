#include "game/devtools/shot_driver.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/devtools/shot_recorder.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_part.h"
#include "game/levels/parking_script.h"
#include "game/screens/game_ui_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace skidlane {

using platform::Vector2;

namespace {
constexpr int kHoldFrames = 8;           // past the game's 0.1 s before a press aims
constexpr float kPointerHeight = 0.45f;  // share of the screen height, clear of the buttons
}  // namespace

ShotDriver::ShotDriver(platform::Engine& engine, float frame_seconds, float solver_width)
    : engine_(engine), frame_seconds_(frame_seconds), solver_width_(solver_width) {}

GameManager& ShotDriver::Game() {
  return *GameManager::Instance();
}
LevelManager& ShotDriver::Levels() {
  return *Game().levelManager;
}

LevelPart* ShotDriver::CurrentPart() {
  LevelManager& levels = Levels();
  if (levels.partIndex < 0 || levels.partIndex >= static_cast<int>(levels.levelParts.size()))
    return nullptr;
  return levels.levelParts[levels.partIndex];
}

void ShotDriver::Frame() {
  engine_.Frame(frame_seconds_);
}

double ShotDriver::CopyAge() const {
  const GameManager* game = GameManager::Instance();
  const double built = game && game->levelManager ? game->levelManager->LevelBuiltAt() : 0;
  return engine_.GetTime().GameTime() - built;
}

void ShotDriver::AlignToSteps(int frames_ahead) {
  constexpr double kStep = platform::Time::kFixedStep, kEpsilon = 1e-7;  // as the engine steps
  const auto lands_on_step = [&] {
    double acc = engine_.StepAccumulator();
    for (int i = 0; i < frames_ahead; ++i) {
      acc += frame_seconds_;
      while (acc + kEpsilon >= kStep) acc -= kStep;
      if (acc < 0) acc = 0;
    }
    return acc < 1e-6 || acc > kStep - 1e-6;
  };
  // Frames of 1/60 s meet the 1/50 s steps every sixth frame; a frame time that meets them
  // seldom or never is left as it is.
  for (int i = 0; i < 12 && !lands_on_step(); ++i) Frame();
}

void ShotDriver::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

int ShotDriver::FramesFor(float seconds) const {
  return static_cast<int>(std::lround(seconds / frame_seconds_));
}

bool ShotDriver::Until(const std::function<bool()>& done, int max_frames) {
  for (int i = 0; i < max_frames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void ShotDriver::Tap(Vector2 pointer, int frames) {
  engine_.GetInput().FeedPress(pointer);
  Frames(frames);
  engine_.GetInput().FeedRelease(pointer);
  Frame();
}

void ShotDriver::TapMiddle() {
  const Vector2 screen = engine_.GetInput().ScreenSize();
  Tap({screen.x * 0.5f, screen.y * kPointerHeight});
}

void ShotDriver::TapWidget(const platform::SceneObject& widget) {
  Vector2 centre{0};
  for (const Vector2& corner : platform::ui::ScreenCorners(widget)) centre += corner * 0.25f;
  constexpr int kTapFrames = 2;
  AlignToSteps(kTapFrames + 1);
  Tap(centre, kTapFrames);
}

bool ShotDriver::Retry() {
  AlignToSteps(0);
  Game().GameRetry();
  return Until([this] { return !Game().IsBlockTouch; }, FramesFor(2));
}

ShotOutcome ShotDriver::Fire(const AimedShot& shot, bool keep_path) {
  ShotOutcome out;
  out.shot = shot;
  if (shot.clock >= 0)
    Frames(std::max(0, FramesFor(static_cast<float>(shot.clock - CopyAge()))));
  else
    Frames(FramesFor(shot.wait));
  platform::Ref<PlayerManager> car = Game().currentPlayer;
  LevelPart* part = CurrentPart();
  if (!car || !part) return out;
  const std::vector<ParkingScript*> slots = part->GetParkingScripts();
  std::vector<bool> taken_before;
  for (const ParkingScript* slot : slots) taken_before.push_back(slot->IsParking());
  ShotRecorder* recorder = car->Object().GetComponent<ShotRecorder>();
  if (!recorder) recorder = &car->Object().AddComponent<ShotRecorder>();
  platform::Ref<ShotRecorder> watch = recorder;

  // The same aim on this screen: the angle follows the share of the width.
  const Vector2 screen = engine_.GetInput().ScreenSize();
  const Vector2 pointer{shot.pointer_x * screen.x / solver_width_, screen.y * kPointerHeight};
  out.fire_clock = static_cast<float>(CopyAge());
  if (shot.clock >= 0 && out.fire_clock > shot.clock + frame_seconds_ / 2)
    out.late = out.fire_clock - shot.clock;
  engine_.GetInput().FeedPress(pointer);
  Frames(kHoldFrames + 1);
  recorder->Arm(part->GetTransform().Position());
  engine_.GetInput().FeedRelease(pointer);
  Frame();
  ++shots_;
  out.shot.angle = Game().shot.currentAngle;
  if (!car || !car->IsDrifting()) return out;
  const double released = engine_.GetTime().GameTime();
  constexpr float kShotLimit = 8;  // seconds; borders end every missed shot long before
  Until([&] { return !car || !car->IsDrifting(); }, FramesFor(kShotLimit));
  out.seconds = static_cast<float>(engine_.GetTime().GameTime() - released);
  if (car && car->IsDrifting()) {
    out.end = ShotEnd::kUnfinished;
  } else {
    // The slot is taken 0.08 s after the car stops in it.
    int parked = -1;
    const auto newly_taken = [&] {
      for (std::size_t i = 0; i < slots.size(); ++i)
        if (!taken_before[i] && slots[i]->IsParking()) parked = static_cast<int>(i);
      return parked >= 0;
    };
    if (Until(newly_taken, FramesFor(0.2f))) {
      out.end = ShotEnd::kParked;
      out.slot = parked;
      // The heading it came to rest at: the drift spin stopped when the slot was taken.
      const auto heading = [](const platform::Transform& t) {
        const platform::Vector3 f = t.Forward();
        return std::atan2(f.x, f.z) / platform::kDegToRad;
      };
      if (car) out.rest_heading = heading(car->GetTransform());
      out.slot_heading = heading(slots[static_cast<std::size_t>(parked)]->GetTransform());
    } else {
      out.end = ShotEnd::kFailed;
      if (watch) {
        out.hit_kind = watch->HitKind().empty() ? "Unknown" : watch->HitKind();
        out.hit_object = watch->HitObject();
      }
    }
  }
  if (watch) {
    if (keep_path) out.path = watch->Path();
    watch->Disarm();
  }
  return out;
}

void ShotDriver::AwaitFailScreen() {
  GameUIManager* ui = GameUIManager::Instance();
  if (!ui) {
    Frames(FramesFor(1.25f));
    return;
  }
  Until([ui] { return ui->m_CurrentType == GameUIManager::UIType::_LEVELFAIL; }, FramesFor(2));
}

bool ShotDriver::AwaitNextCar(const PlayerManager* before) {
  return Until([&] { return Game().currentPlayer != before && !Game().IsBlockTouch; },
               FramesFor(2));
}

}  // namespace skidlane
