#include "platform/render/camera.h"

#include <cmath>
#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.h"
#include "platform/render/render_world.h"

namespace platform {

void Camera::Fields(FieldSet<Camera>& f) {
  f.Field("field_of_view", &Camera::field_of_view)
      .Field("near", &Camera::near)
      .Field("far", &Camera::far)
      .Field("clear_color", &Camera::clear_color)
      .Field("draw_sky", &Camera::draw_sky)
      .Field("main", &Camera::main)
      .Field("depth", &Camera::depth);
}

std::string Camera::CheckFields() const {
  if (!(field_of_view > 0 && field_of_view < 180)) return "field_of_view must be between 0 and 180";
  if (!(near > 0)) return "near must be above 0";
  if (!(far > near)) return "far must be beyond near";
  return {};
}

Camera* Camera::Main() {
  if (!Engine::HasCurrent()) return nullptr;
  RenderWorld* world = Engine::Current().FindSystem<RenderWorld>();
  return world ? world->MainCamera() : nullptr;
}

Matrix4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  const Matrix4 rotation = glm::mat4_cast(glm::conjugate(t.Rotation()));
  return glm::translate(rotation, -t.Position());
}

Matrix4 Camera::ProjectionMatrix(float aspect) const {
  return glm::perspectiveLH_NO(field_of_view * kDegToRad, aspect > 0 ? aspect : 1.0f, near, far);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world, Vector2 screen_size) const {
  const Vector4 view = ViewMatrix() * Vector4(world, 1);
  const Vector4 clip = ProjectionMatrix(screen_size.x / screen_size.y) * view;
  const float w = clip.w != 0 ? clip.w : 1e-6f;
  return {(clip.x / w + 1) * 0.5f * screen_size.x, (clip.y / w + 1) * 0.5f * screen_size.y, view.z};
}

Ray Camera::ScreenPointToRay(Vector2 pixel, Vector2 screen_size) const {
  const float aspect = screen_size.x / screen_size.y;
  const float tan_half = std::tan(field_of_view * kDegToRad * 0.5f);
  const Vector2 ndc = pixel / screen_size * 2.0f - Vector2(1);
  const Vector3 local = glm::normalize(Vector3(ndc.x * tan_half * aspect, ndc.y * tan_half, 1));
  const Transform& t = GetTransform();
  const Vector3 direction = t.Rotation() * local;
  return {t.Position() + direction * (near / local.z), direction};
}

void Camera::OnActivate() {
  GetEngine().System<RenderWorld>().Add(this);
}
void Camera::OnDeactivate() {
  GetEngine().System<RenderWorld>().Remove(this);
}

TweenHandle TweenFieldOfView(TweenEngine& tweens, Camera& camera, float end, float duration) {
  return tweens.To(
      &camera, [&camera] { return camera.field_of_view; },
      [&camera](float v) { camera.field_of_view = v; }, end, duration);
}

SKIDLANE_COMPONENT(Camera);

}  // namespace platform
