#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace skidlane {

class LevelPart;
class LevelScript;

// Loads the current level as its child, counts its slots, moves it on from part to part and
// rebuilds it for a retry.
class LevelManager : public platform::Component {
 public:
  LevelScript* level = nullptr;
  std::vector<LevelPart*> levelParts;
  int partIndex = 0;
  int partParkIndex = 0;

  void InitLevel();
  void ResetLevel();
  // False when the level cannot be built; LoadError() says why.
  bool generateLevelByName(const std::string& levelName);
  bool IsDoublePlayerPart() const;
  bool partComplete(int index);
  bool IsCurrentPartComplete() { return partComplete(partIndex); }
  bool HasMorePart();
  void PartMove(std::function<void()> callback);
  void partMove(LevelPart* thisPart, std::function<void()> callback);
  void TryMoveOut();

  // The last level that failed to load, with the reason; empty after a good load.
  const std::string& LoadError() const { return load_error_; }
  // Game time at which the live copy was built. Its obstacles start moving with the next
  // frame, whether it was built inside a frame (a button) or between frames.
  double LevelBuiltAt() const { return built_at_; }

 private:
  void releaseLeftLevels(const std::string& levelName);
  void destroyLevel();
  std::string load_error_;
  double built_at_ = 0;
};

}  // namespace skidlane
