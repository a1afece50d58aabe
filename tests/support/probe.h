// A component that records the order of its hooks, for lifecycle tests.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace testing_support {

class Probe : public platform::Component {
 public:
  explicit Probe(std::vector<std::string>* log = nullptr, std::string tag = "")
      : log_(log), tag_(std::move(tag)) {}
  void OnCreate() override { Note("create"); }
  void OnActivate() override { Note("activate"); }
  void OnFirstFrame() override { Note("first"); }
  void OnFrame() override {
    ++frames;
    if (record_frames) Note("frame");
  }
  void OnPhysicsStep() override { ++steps; }
  void OnDeactivate() override { Note("deactivate"); }
  void OnDestroy() override { Note("destroy"); }

  int frames = 0;
  int steps = 0;
  bool record_frames = false;

 private:
  void Note(const char* hook) {
    if (log_) log_->push_back((tag_.empty() ? Object().Name() : tag_) + ":" + hook);
  }
  std::vector<std::string>* log_;
  std::string tag_;
};

}  // namespace testing_support
