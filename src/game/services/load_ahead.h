#pragma once

namespace skidlane {

// A component whose activation builds something heavy (a model, an effect) and that can build
// it ahead, on a copy that waits switched off until it comes into play:
//   for (LoadAhead* part : car.GetComponentsInChildren<LoadAhead>(true)) part->LoadBeforePlay();
class LoadAhead {
 public:
  virtual void LoadBeforePlay() = 0;

 protected:
  ~LoadAhead() = default;
};

}  // namespace skidlane
