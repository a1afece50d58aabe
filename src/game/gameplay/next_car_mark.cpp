/*
 * Checks the game's current and second car on each frame and switches its child objects when the
 * answer changes. The component's own object stays active, so OnFrame can bring the children back
 * after hiding them.
 */
#include "game/gameplay/next_car_mark.h"

#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "platform/core/engine.h"
#include "platform/core/tween.h"

namespace skidlane {

SKIDLANE_COMPONENT(NextCarMark);

void NextCarMark::Fields(platform::FieldSet<NextCarMark>& f) {
  f.Field("thisPlayer", &NextCarMark::thisPlayer).Field("arrow", &NextCarMark::arrow);
}

std::string NextCarMark::CheckFields() const {
  return thisPlayer ? "" : "thisPlayer must name the car the mark belongs to";
}

void NextCarMark::OnActivate() {
  // The rest height that show() returns the arrow to and bobs it from.
  if (arrow) arrowY_ = arrow->GetTransform().LocalPosition().y;
  shown_ = true;  // so the first frame hides the marks whatever the layout left on
  show(false);
}

void NextCarMark::OnFrame() {
  const GameManager* game = GameManager::Instance();
  const bool next = game && thisPlayer && game->currentPlayer == thisPlayer && game->secondPlayer &&
                    game->secondPlayer != thisPlayer && !thisPlayer->IsDrifting();
  // Acting on changes alone keeps the bob running; calling show() on each frame would restart it.
  if (next != shown_) show(next);
}

void NextCarMark::show(bool on) {
  shown_ = on;
  for (platform::SceneObject* child : Object().Children()) child->SetActive(on);
  if (!arrow) return;
  platform::TweenEngine& tweens = GetEngine().Tweens();
  // The old endless bob must end before the height is reset, or it would go on moving the arrow.
  tweens.Kill(arrow);
  platform::Vector3 at = arrow->GetTransform().LocalPosition();
  at.y = arrowY_;
  arrow->GetTransform().SetLocalPosition(at);
  if (on)
    tweens.MoveLocalAxis(*arrow, platform::Axis::kY, arrowY_ + 0.35f, 0.45f)
        .SetEase(platform::Ease::kInOutQuad)
        .SetLoops(-1, platform::LoopType::kYoyo);
}

}  // namespace skidlane
