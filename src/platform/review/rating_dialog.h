// The desktop's rating dialog (content/ui/RatingDialog.json): four buttons hand the player's
// answer to the store review facility; the dialog then closes.
#pragma once

#include "platform/core/component.h"
#include "platform/core/template.h"

namespace platform {

class RatingDialog : public Component {
 public:
  static void Fields(FieldSet<RatingDialog>&) {}

  void OnRateClick();
  void OnLaterClick();
  void OnFeedbackClick();
  void OnNoClick();

 private:
  void answer(int action);
  bool answered_ = false;
};

}  // namespace platform
