/*
 * Animates one chest through tweens: Init puts it back to its shut pose, RotateSkin turns it
 * endlessly, and Open shakes it, lifts the lid and reports back. Init and Open first kill the
 * tweens on wholeTrans, which ends a running turn. Call Init before opening the chest again, as it
 * resets the lid and the light.
 */
#include "game/garage/bao_xiang_open.h"

#include <cmath>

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
      .Field("wholeTransScale", &BaoXiangOpen::wholeTransScale)
      .Field("glow", &BaoXiangOpen::glow);
}

std::string BaoXiangOpen::CheckFields() const {
  if (!wholeTrans || !head) return "wholeTrans and head must be set";
  return {};
}

void BaoXiangOpen::Init() {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // Running tweens are ended before the transforms are written, since they would overwrite the
  // rest pose on their next update.
  tweens.Kill(wholeTrans);
  tweens.Complete(head);
  wholeTrans->GetTransform().SetLocalScale(Vector3(wholeTransScale));
  head->GetTransform().SetLocalEuler(Vector3(0));
  head->GetTransform().SetLocalPosition(Vector3(0));
  wholeTrans->GetTransform().SetLocalEuler(Vector3(0));
  if (glow) {
    tweens.Kill(glow);
    // Starting from zero lets Open swell the light up to full size.
    glow->GetTransform().SetLocalScale(Vector3(0));
    glow->SetActive(false);
  }
}

void BaoXiangOpen::Open(std::function<void()> callback) {
  platform::TweenEngine& tweens = GetEngine().Tweens();
  tweens.Kill(wholeTrans);
  // The later steps run after the shake, when these objects may be gone, so they are held as Refs
  // and tested there. If the chest itself is gone, the callback isn't run.
  platform::Ref<platform::SceneObject> whole(wholeTrans);
  platform::Ref<platform::SceneObject> lid(head);
  platform::Ref<platform::SceneObject> light(glow);
  const float rest = wholeTransScale;
  tweens.ShakeRotation(*wholeTrans, 0.8f, Vector3(20), 18, 90, true)
      .OnComplete([&tweens, whole, lid, light, rest, callback = std::move(callback)] {
        platform::SceneObject* chest = whole.get();
        if (!chest) return;
        if (platform::SceneObject* top = lid.get()) {
          // Tipped back past upright on its hinge: the inside of the lid faces the player.
          tweens.Rotate(*top, {120, 0, 0}, 0.3f);
          tweens.MoveLocalAxis(*top, platform::Axis::kY, 1.236f, 0.3f);
        }
        if (platform::SceneObject* inside = light.get()) {
          inside->SetActive(true);
          tweens.ScaleTo(*inside, 1, 0.5f).SetEase(Ease::kOutBack);
        }
        // The chest jumps a little as the lid flies open and settles back at its rest scale.
        platform::SceneObject& body = *chest;
        // This tween is registered on the chest, so killing the chest's tweens ends the bounce as
        // well.
        tweens
            .To(
                chest, [] { return 0.0f; },
                [&body, rest](float t) {
                  // The bump is 0 at both ends, so the chest finishes at its rest scale. At t =
                  // 0.5 it is 1 * 0.5 * 0.18 = 0.09: the chest is 9% taller and 4.5% narrower.
                  const float bump = std::sin(t * 3.14159265f) * (1 - t) * 0.18f;
                  body.GetTransform().SetLocalScale(
                      Vector3(rest * (1 - bump * 0.5f), rest * (1 + bump), rest));
                },
                1.0f, 0.5f)
            .SetEase(Ease::kLinear)
            .OnComplete([callback] {
              if (callback) callback();
            });
      });
}

// Runs until the tweens on wholeTrans are killed.
void BaoXiangOpen::RotateSkin() {
  // -30 degrees every half second, continued loop after loop: a steady 60 degrees per second.
  GetEngine()
      .Tweens()
      .RotateLocal(*wholeTrans, {0, -30, 0}, 0.5f, platform::RotateMode::kBeyond360)
      .SetEase(Ease::kLinear)
      .SetLoops(-1, platform::LoopType::kIncremental);
}

}  // namespace skidlane
