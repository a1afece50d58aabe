#pragma once

#include <functional>

#include "game/devtools/level_solver.h"
#include "platform/core/math.h"

namespace platform {
class Engine;
class SceneObject;
}  // namespace platform

namespace skidlane {

class GameManager;
class LevelManager;
class LevelPart;
class PlayerManager;

// Drives a running game as a player would, on the engine's own thread: frames of simulated
// time, taps and shots through the pointer. Used by the level solver and the autoplay.
class ShotDriver {
 public:
  // `solver_width`: the screen width the shots' pointer positions were worked out for.
  ShotDriver(platform::Engine& engine, float frame_seconds, float solver_width);

  platform::Engine& GetEngine() { return engine_; }
  GameManager& Game();
  LevelManager& Levels();
  LevelPart* CurrentPart();
  int Shots() const { return shots_; }
  // Seconds since the live level copy was built: the clock its obstacles move by.
  double CopyAge() const;

  // >> time
  void Frame();
  void Frames(int count);
  int FramesFor(float seconds) const;
  // Runs frames until `done` holds (checked before each); false when `max_frames` ran out.
  bool Until(const std::function<bool()>& done, int max_frames);

  // >> touches; positions in pixels, origin bottom-left
  void Tap(platform::Vector2 pointer, int frames = 2);
  // A short press in the middle of the screen, clear of the buttons: starts a level.
  void TapMiddle();
  // Taps the middle of a widget, as a finger would. The release ends on a physics step
  // boundary, so a level copy the tap builds starts in step with the solver's copies.
  void TapWidget(const platform::SceneObject& widget);
  // Runs frames until the frame `frames_ahead` from now ends on a physics step boundary.
  void AlignToSteps(int frames_ahead);

  // >> the game flow
  // The game's retry: a fresh copy of the level at the current part. True once the gate opens.
  bool Retry();
  // Fires from a waiting car with the gate open and follows the shot to its end. The press
  // comes when the level copy is `shot.clock` old (at once if it is older), or `shot.wait`
  // from now for a shot without a clock.
  ShotOutcome Fire(const AimedShot& shot, bool keep_path);
  // After a failed shot: until the fail screen is up.
  void AwaitFailScreen();
  // Until the part's next car waits with the gate open.
  bool AwaitNextCar(const PlayerManager* before);

 private:
  platform::Engine& engine_;
  float frame_seconds_;
  float solver_width_;
  int shots_ = 0;
};

}  // namespace skidlane
