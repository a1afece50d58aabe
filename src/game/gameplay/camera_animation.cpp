/*
 * Pulses the camera's field of view and shakes its rotation. Targets are multiples of
 * MainCameraAutoFix's current angle, so each pulse returns to the fitted view; FieldMove widens
 * and holds until FieldStop, whereas FieldScaler returns by itself.
 */
#include "game/gameplay/camera_animation.h"

#include "game/gameplay/main_camera_auto_fix.h"
#include "platform/core/engine.h"
#include "platform/core/instance.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"
#include "platform/render/camera.h"

namespace skidlane {

SKIDLANE_COMPONENT(CameraAnimation);

CameraAnimation* CameraAnimation::Instance() {
  return platform::SingleInstance<CameraAnimation>::Get();
}

void CameraAnimation::OnCreate() {
  platform::SingleInstance<CameraAnimation>::Claim(this);
}
void CameraAnimation::OnDestroy() {
  platform::SingleInstance<CameraAnimation>::Release(this);
}

platform::Camera* CameraAnimation::camera() const {
  return Object().GetComponent<platform::Camera>();
}

// Without a camera on this object nothing starts and done is never called.
void CameraAnimation::tweenField(float target, float duration, std::function<void()> done) {
  platform::Camera* cam = camera();
  if (!cam) return;
  platform::TweenHandle tween =
      platform::TweenFieldOfView(GetEngine().Tweens(), *cam, target, duration);
  if (done) tween.OnComplete(std::move(done));
}

// With a fitted angle of 60 the target is 63, reached 0.75 s after the call, delay included.
void CameraAnimation::FieldMove() {
  platform::Camera* cam = camera();
  if (!cam) return;
  platform::TweenFieldOfView(GetEngine().Tweens(), *cam,
                             MainCameraAutoFix::AutoFieldOfView() * 1.05f, 0.25f)
      .SetDelay(0.5f);
}

void CameraAnimation::FieldStop() {
  // A FieldMove still waiting or running is finished first, so it cannot pull against the return
  // tween.
  if (platform::Camera* cam = camera()) GetEngine().Tweens().Complete(cam, false);
  tweenField(MainCameraAutoFix::AutoFieldOfView(), 0.75f);
}

void CameraAnimation::FieldScaler() {
  // The return leg asks for the fitted angle again when it starts, rather than reusing the value
  // from the call.
  tweenField(MainCameraAutoFix::AutoFieldOfView() * 1.08f, 0.15f,
             [this] { tweenField(MainCameraAutoFix::AutoFieldOfView(), 0.75f); });
}

void CameraAnimation::ShakeRotation() {
  GetEngine().Tweens().ShakeRotation(Object(), 0.3f, platform::Vector3(1.5f), 18, 90, true);
}

}  // namespace skidlane
