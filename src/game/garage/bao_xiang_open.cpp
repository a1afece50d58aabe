#include "game/garage/bao_xiang_open.h"

#include "platform/core/engine.h"
#include "platform/core/handle.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(BaoXiangOpen);

using platform::Ease;
using platform::Vector3;

void BaoXiangOpen::Fields(platform::FieldSet<BaoXiangOpen>& f) {
  f.Field("wholeTrans", &BaoXiangOpen::wholeTrans)
      .Field("head", &BaoXiangOpen::head)
      .Field("wholeTransScale", &BaoXiangOpen::wholeTransScale);
}

std::string BaoXiangOpen::CheckFields() const {
  if (!wholeTrans || !head) return "wholeTrans and head must be set";
  return {};
}

void BaoXiangOpen::Init() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(wholeTrans);
  tweens.Complete(head);
  wholeTrans->GetTransform().SetLocalScale(Vector3(wholeTransScale));
  head->GetTransform().SetLocalEuler(Vector3(0));
  head->GetTransform().SetLocalPosition(Vector3(0));
  wholeTrans->GetTransform().SetLocalEuler(Vector3(0));
}

void BaoXiangOpen::Open(std::function<void()> callback) {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(wholeTrans);
  platform::Ref<platform::SceneObject> whole(wholeTrans);
  platform::Ref<platform::SceneObject> lid(head);
  tweens.ShakeRotation(*wholeTrans, 0.8f, Vector3(20), 18, 90, true)
      .OnComplete([&tweens, whole, lid, callback = std::move(callback)] {
        platform::SceneObject* chest = whole.get();
        if (!chest) return;
        if (platform::SceneObject* top = lid.get()) {
          tweens.Rotate(*top, {120, 0, 0}, 0.3f);
          tweens.MoveLocalAxis(*top, platform::Axis::kY, 1.236f, 0.3f);
        }
        tweens.ScaleTo(*chest, 0, 0.5f).OnComplete([callback] {
          if (callback) callback();
        });
      });
}

void BaoXiangOpen::RotateSkin() {
  // -30 degrees every half second, continued loop after loop: a steady 60 degrees per second.
  GetEngine()
      .Tweens()
      .RotateLocal(*wholeTrans, {0, -30, 0}, 0.5f, platform::RotateMode::kBeyond360)
      .SetEase(Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kIncremental);
}

}  // namespace skidlane
