/*
 * Fills a triangle pool and a grey pool once in Init, then just moves, shows and hides those
 * objects. FreshDot places one dot by index and FreshOthers hides a pool from an index to its end,
 * so placing dots 0 to 11 and calling FreshOthers(12) leaves twelve showing. The overloads with a
 * text argument work on the grey pool.
 */
#include "game/gameplay/generate_path.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace skidlane {

SKIDLANE_COMPONENT(GeneratePath);

void GeneratePath::Fields(platform::FieldSet<GeneratePath>& f) {
  f.Field("triangleDot", &GeneratePath::triangleDot).Field("greyDot", &GeneratePath::greyDot);
}

void GeneratePath::Init() {
  if (built_) return;
  // Set before the loop, so a call after a failed Instantiate returns at once and keeps the dots
  // made so far.
  built_ = true;
  dotTransLst.clear();
  dotGreyLst.clear();
  platform::Engine& engine = GetEngine();
  for (int i = 0; i < kPoolSize; ++i) {
    platform::Result<platform::SceneObject*> dot = engine.Instantiate(triangleDot, &Object());
    if (!dot) {
      platform::Log::Error(dot.error());
      return;
    }
    (*dot)->SetActive(false);
    dotTransLst.push_back(*dot);
    platform::Result<platform::SceneObject*> grey = engine.Instantiate(greyDot, &Object());
    if (!grey) {
      platform::Log::Error(grey.error());
      return;
    }
    dotGreyLst.push_back(*grey);
    (*grey)->SetActive(false);
  }
}

void GeneratePath::Place(platform::SceneObject& dot, platform::Vector3 pos, float lookAt) {
  if (!dot.ActiveSelf()) dot.SetActive(true);
  dot.GetTransform().SetLocalPosition(pos + platform::Vector3(0, 0.3f, 0));
  dot.GetTransform().SetLocalEuler({0, lookAt, 0});
}

void GeneratePath::FreshDot(int index, platform::Vector3 pos, float lookAt) {
  // An index outside the pool is ignored, which also covers calls made before Init, when the list
  // is empty.
  if (index < 0 || index >= static_cast<int>(dotTransLst.size())) return;
  Place(*dotTransLst[index], pos, lookAt);
}

void GeneratePath::FreshDot(int index, platform::Vector3 pos, float lookAt, std::string_view) {
  if (index < 0 || index >= static_cast<int>(dotGreyLst.size())) return;
  Place(*dotGreyLst[index], pos, lookAt);
}

void GeneratePath::FreshOthers(int index) {
  // Shows the component's own object too; the grey overload leaves that state alone.
  Object().SetActive(true);
  for (int i = index < 0 ? 0 : index; i < static_cast<int>(dotTransLst.size()); ++i)
    dotTransLst[i]->SetActive(false);
}

void GeneratePath::FreshOthers(int index, std::string_view) {
  for (int i = index < 0 ? 0 : index; i < static_cast<int>(dotGreyLst.size()); ++i)
    dotGreyLst[i]->SetActive(false);
}

void GeneratePath::Close() {
  for (platform::SceneObject* dot : dotTransLst) dot->SetActive(false);
}

void GeneratePath::Close(std::string_view) {
  for (platform::SceneObject* dot : dotGreyLst) dot->SetActive(false);
}

}  // namespace skidlane
