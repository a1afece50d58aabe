#include "platform/core/scene_loading.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace platform {

void SceneLoadOperation::Cancel() {
  if (done_ || cancelled_) return;
  cancelled_ = true;
  if (SceneObject* holder = holder_.get()) engine_->Destroy(*holder);
}

float SceneLoadOperation::progress() const {
  // Waiting for content: nothing is built yet, the bar is the arrival's share.
  if (loader_ && loader_->arrival_ && next_ == 0 && !done_ && !cancelled_ && error_.empty())
    return SceneLoader::kReady * SceneLoader::kArrivalShare * loader_->Arrived();
  return progress_;
}

float SceneLoader::Arrived() const {
  return arrival_ ? std::clamp(arrival_(), 0.0f, 1.0f) : 1.0f;
}

std::shared_ptr<SceneLoadOperation> SceneLoader::LoadSceneAsync(int index) {
  auto found = scenes_.find(index);
  if (found == scenes_.end()) return nullptr;
  auto op = std::make_shared<SceneLoadOperation>();
  op->name_ = found->second.name;
  op->steps_ = found->second.steps;
  op->engine_ = &engine_;
  op->loader_ = this;
  SceneObject& holder = engine_.CreateObject(op->name_ + " (loading)");
  holder.SetActive(false);
  // The old scene's unloading must not take the new one with it.
  engine_.KeepAcrossScenes(holder);
  op->holder_ = &holder;
  pending_.push_back(op);
  return op;
}

void SceneLoader::FrameEnd() {
  for (const std::shared_ptr<SceneLoadOperation>& op :
       std::vector<std::shared_ptr<SceneLoadOperation>>(pending_))
    advance(*op);
  std::erase_if(pending_, [](const std::shared_ptr<SceneLoadOperation>& op) {
    return op->done_ || op->cancelled_ || !op->error_.empty();
  });
}

void SceneLoader::advance(SceneLoadOperation& op) {
  if (op.done_ || op.cancelled_ || !op.error_.empty()) return;
  SceneObject* holder = op.holder_.get();
  if (!holder) {
    op.error_ = "the scene being built was destroyed";
    return;
  }
  const std::size_t total = op.steps_.size();
  const float arrived = Arrived();
  if (arrived < 1) {
    op.progress_ = kReady * kArrivalShare * arrived;
    return;
  }
  const float built_from = arrival_ ? kArrivalShare : 0.0f;
  if (op.next_ < total) {
    Status built = op.steps_[op.next_](engine_, *holder);
    if (!built) {
      op.error_ = op.name_ + ": " + built.error();
      Log::Error("scene " + op.error_);
      return;
    }
    ++op.next_;
    op.progress_ = op.next_ == total
                       ? kReady
                       : kReady * (built_from + (1 - built_from) * static_cast<float>(op.next_) /
                                                    static_cast<float>(total));
    return;  // one slice a frame
  }
  op.progress_ = kReady;
  if (!op.allowSceneActivation) return;
  engine_.UnloadScene();
  std::vector<SceneObject*> built;
  for (std::size_t i = 0; i < holder->ChildCount(); ++i) built.push_back(holder->Child(i));
  for (SceneObject* object : built) object->SetParent(nullptr, false);
  engine_.Destroy(*holder);
  op.progress_ = 1;
  op.done_ = true;
}

}  // namespace platform
