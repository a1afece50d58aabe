/*
 * Offers two manual trials: a debug button that slides this object along x with its first child
 * shown, and a pointer press that reveals the gift box. The button lives from OnActivate to
 * OnDeactivate, while presses are polled each frame.
 */
#include "game/devtools/test_for_game.h"

#include "game/garage/suprise_gift.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/tween.h"
#include "platform/debug/debug_gui.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"

namespace skidlane {

SKIDLANE_COMPONENT(TestForGame);

void TestForGame::Fields(platform::FieldSet<TestForGame>& f) {
  f.Field("thisChe", &TestForGame::thisChe)
      .Field("picks", &TestForGame::picks)
      .Field("_camera", &TestForGame::_camera)
      .Field("_drawShader", &TestForGame::_drawShader)
      .Field("_brushSize", &TestForGame::_brushSize)
      .Field("_brushStrength", &TestForGame::_brushStrength)
      .Field("showImage", &TestForGame::showImage)
      .Field("player", &TestForGame::player)
      .Field("baoxiang", &TestForGame::baoxiang);
}

void TestForGame::OnActivate() {
  // The callback captures this, so OnDeactivate has to remove it through the stored id.
  drawer_ = platform::DebugGui::Of(GetEngine()).Add([this](platform::DebugGuiPainter& gui) {
    if (gui.Button("next part", {300, 0, 330, 150})) OnNextPart();
  });
}

void TestForGame::OnDeactivate() {
  platform::DebugGui::Of(GetEngine()).Remove(drawer_);
  drawer_ = 0;
}

void TestForGame::OnNextPart() {
  platform::SceneObject& self = Object();
  // Every press restarts from the same place, whatever an earlier slide left behind.
  self.GetTransform().SetLocalPosition({-200, -32, -1000});
  platform::SceneObject* shown = self.ChildCount() > 0 ? self.Child(0) : nullptr;
  if (shown) shown->SetActive(true);
  // The child may be destroyed during the slide, so the callback holds a Ref and checks it before
  // hiding the child.
  platform::Ref<platform::SceneObject> child = shown;
  GetEngine().Tweens().MoveLocalAxis(self, platform::Axis::kX, 200, 5).OnComplete([child] {
    if (platform::SceneObject* alive = child.get()) alive->SetActive(false);
  });
}

void TestForGame::OnFrame() {
  if (!GetEngine().GetInput().Pointer().pressed_this_frame) return;
  platform::Log::Info("show");
  // The search runs only while baoxiang is unset; a found box is kept for later presses.
  if (!baoxiang) baoxiang = GetEngine().FindComponent<SupriseGift>(true);
  if (baoxiang && !baoxiang->Object().ActiveSelf()) baoxiang->Object().SetActive(true);
}

}  // namespace skidlane
