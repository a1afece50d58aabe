/*
 * Turns a button click into one RatingAction for the engine's StoreReview. The four handlers
 * differ just in the action they pass to answer, which lets the first click through and ignores
 * later ones.
 */
#include "platform/review/rating_dialog.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/review/review.h"
#include "platform/ui/ui_action.h"

namespace platform {

SKIDLANE_COMPONENT(RatingDialog);
SKIDLANE_UI_ACTION(RatingDialog, OnRateClick);
SKIDLANE_UI_ACTION(RatingDialog, OnLaterClick);
SKIDLANE_UI_ACTION(RatingDialog, OnFeedbackClick);
SKIDLANE_UI_ACTION(RatingDialog, OnNoClick);

void RatingDialog::OnRateClick() {
  answer(static_cast<int>(RatingAction::kRate));
}
void RatingDialog::OnLaterClick() {
  answer(static_cast<int>(RatingAction::kPostpone));
}
void RatingDialog::OnFeedbackClick() {
  answer(static_cast<int>(RatingAction::kFeedback));
}
void RatingDialog::OnNoClick() {
  answer(static_cast<int>(RatingAction::kRefuse));
}

void RatingDialog::answer(int action) {
  // A second click in the same frame must not answer twice.
  if (answered_) return;
  answered_ = true;
  // The next line still uses this component, so Destroy must not free it at once.
  GetEngine().Destroy(Object());
  if (StoreReview* review = StoreReview::Of(GetEngine()))
    review->Answer(static_cast<RatingAction>(action));
}

}  // namespace platform
