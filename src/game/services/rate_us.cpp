/*
 * Asks for a rating through the platform's review service and acts on the player's answer.
 * TryRateUS checks that a request is allowed and hands over a callback; RatingCallback then opens
 * the store page or a support mail and decides whether rating stays enabled.
 */
#include "game/services/rate_us.h"

#include "platform/core/instance.h"
#include "platform/core/log.h"
#include "platform/services/services.h"

namespace skidlane {

SKIDLANE_COMPONENT(RateUs);

using platform::RatingAction;

RateUs* RateUs::Instance() {
  return platform::SingleInstance<RateUs>::Get();
}

void RateUs::OnCreate() {
  platform::SingleInstance<RateUs>::Claim(this);
}

void RateUs::OnDestroy() {
  platform::SingleInstance<RateUs>::Release(this);
}

void RateUs::TryRateUS() {
  platform::StoreReview& review = platform::Services::Of(GetEngine()).GetReview();
  if (!review.CanRequestRating()) return;
  review.RequestRating([this](RatingAction action) { RatingCallback(action); });
}

void RateUs::RatingCallback(RatingAction action) {
  platform::StoreReview& review = platform::Services::Of(GetEngine()).GetReview();
  const platform::StoreConfig& config = review.Config();
  switch (action) {
    case RatingAction::kRate:
      // On a platform other than iOS or Android no page opens, yet the answer still counts and
      // rating is disabled.
      if (review.Platform() == platform::StorePlatform::kIos)
        (void)review.OpenUrl("itms-apps://itunes.apple.com/app/id" + config.ios_app_id +
                             "?action=write-review");
      else if (review.Platform() == platform::StorePlatform::kAndroid)
        (void)review.OpenUrl("market://details?id=" + config.android_package);
      review.DisableRating();
      break;
    case RatingAction::kFeedback:
      // A mail that cannot be composed is logged, and rating is disabled all the same.
      if (platform::Status sent = review.ComposeSupportMail(config.support_address); !sent)
        platform::Log::Error("feedback mail: " + sent.error());
      review.DisableRating();
      break;
    case RatingAction::kRefuse:
      review.DisableRating();
      break;
    // Nothing is disabled here, so a later TryRateUS may ask again.
    case RatingAction::kPostpone:
      break;
  }
}

}  // namespace skidlane
