// A view into the scene from its object's transform. The camera looks along its object's +z
// with +y up and +x on the right of the screen: the view is left-handed, so the scene is never
// mirrored and an aim to the right shows on the right.
//
//   {"type": "Camera", "main": true, "field_of_view": 55, "near": 0.3, "far": 500,
//    "clear_color": "#8fd3ff", "draw_sky": true, "depth": 0}
//
//   Camera* camera = Camera::Main();
//   camera->field_of_view *= 1.05f;
//   TweenFieldOfView(engine.Tweens(), *camera, 60, 0.25f);   // target: the camera component
//   Vector3 pixel = camera->WorldToScreenPoint(car_position, input.ScreenSize());
//
// Every active camera draws, lowest depth first; the one flagged main is Camera::Main().
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"

namespace platform {

struct Ray {
  Vector3 origin;
  Vector3 direction;  // unit length
};

class Camera : public Component {
 public:
  static void Fields(FieldSet<Camera>& f);

  // The main camera of the engine running on this thread: the first active camera flagged
  // main, or null.
  static Camera* Main();

  float field_of_view = 60;  // vertical, degrees
  float near = 0.3f;         // scene units; keep it well above 0 for depth precision
  float far = 1000;
  Color clear_color{0.56f, 0.8f, 0.95f, 1};  // behind everything when there is no sky
  bool draw_sky = true;  // false: clear to clear_color even when a sky is active
  bool main = false;
  int depth = 0;  // draw order among active cameras; later ones draw on top

  // >> projection; screens in pixels with the origin at the bottom-left
  // Scene space to the camera's own: x right, y up, z forward. Ignores scale.
  Matrix4 ViewMatrix() const;
  // Camera space to OpenGL clip space (depth -1..1), for width / height `aspect`.
  Matrix4 ProjectionMatrix(float aspect) const;
  // Pixel position of a scene point; z is its distance in front of the camera (negative behind).
  Vector3 WorldToScreenPoint(const Vector3& world, Vector2 screen_size) const;
  // The ray from the near plane through a pixel.
  Ray ScreenPointToRay(Vector2 pixel, Vector2 screen_size) const;

  void OnActivate() override;
  void OnDeactivate() override;
  std::string CheckFields() const override;
};

// Field of view tween; kill or complete it through the camera component.
TweenHandle TweenFieldOfView(TweenEngine& tweens, Camera& camera, float end, float duration);

}  // namespace platform
