// Store review, store pages and the support mail.
//
//   StoreReview& review = Services::Current().GetReview();
//   if (review.CanRequestRating()) review.RequestRating([](RatingAction a) { ... });
//   review.DisableRating();                          // never ask again
//   review.ComposeSupportMail(review.Config().support_address);
//
// The desktop stands in for a store's rating facility with a small dialog of its own (rate,
// later, feedback, no; `RatingDialog`, content/ui/RatingDialog.json), installed with
// review.SetPresenter(ShowRatingDialog). Headless runs show nothing: the request is recorded
// (RequestCount) and stays open until a test calls Answer. URLs and mails are recorded
// (OpenedUrls) until the desktop installs a SpawnUrlOpener. The rule: at most one request per
// game version, none once the player rated, wrote or said no; its state is kept in the
// settings store. Store ids and the support address are settings (content/config/store.json),
// never built in.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result.h"

namespace platform {

class Engine;
class SettingsStore;

enum class RatingAction { kRefuse = 0, kPostpone = 1, kFeedback = 2, kRate = 3 };

enum class StorePlatform { kDesktop, kIos, kAndroid };

struct StoreConfig {
  std::string support_address;  // receives the feedback mail
  std::string ios_app_id;       // digits, e.g. "1234567890"
  std::string android_package;  // the application's package identifier
};

// Reads `content/config/store.json`; a missing or malformed file is an error naming it.
Result<StoreConfig> LoadStoreConfig(const std::string& path);

// Opens URLs and mails on the desktop: runs one program (xdg-open) with the URL as its only
// argument, never through a shell. Tests install one that records instead.
class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual Status Open(const std::string& url) = 0;
};

class RecordingUrlOpener final : public UrlOpener {
 public:
  Status Open(const std::string& url) override {
    opened.push_back(url);
    return Status::Ok();
  }
  std::vector<std::string> opened;
};

// Runs `program` (looked up on PATH) with `url` as its single argument and does not wait.
class SpawnUrlOpener final : public UrlOpener {
 public:
  explicit SpawnUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  Status Open(const std::string& url) override;

 private:
  std::string program_;
};

// An address a mail may go to: one local part and one domain, of the characters mail allows
// unquoted; nothing that a URL or a command line would read differently.
bool IsValidMailAddress(std::string_view address);
// "mailto:<address>?subject=<percent-encoded subject>"; an invalid address is an error.
Result<std::string> MailToUrl(std::string_view address, std::string_view subject);

class StoreReview;
// Shows the rating request; false when it cannot (it is then not counted as asked).
using RatingPresenter = std::function<bool(Engine&)>;
// The desktop's presenter: content/ui/RatingDialog.json on a canvas of its own.
bool ShowRatingDialog(Engine& engine);

class StoreReview {
 public:
  using Callback = std::function<void(RatingAction)>;

  // `store` keeps the rule's state; the review registers itself as the engine's (Of).
  StoreReview(Engine& engine, std::string version, std::function<SettingsStore&()> store);
  ~StoreReview();
  // The engine's review facility; null before the services made one.
  static StoreReview* Of(Engine& engine);

  const StoreConfig& Config() const { return config_; }
  void SetConfig(StoreConfig config) { config_ = std::move(config); }
  StorePlatform Platform() const { return platform_; }
  void SetPlatform(StorePlatform platform) { platform_ = platform; }
  void SetUrlOpener(std::unique_ptr<UrlOpener> opener);
  void SetPresenter(RatingPresenter presenter) { presenter_ = std::move(presenter); }
  // Until a real opener is installed: every URL handed over, in order.
  const std::vector<std::string>* OpenedUrls() const {
    return recorder_ ? &recorder_->opened : nullptr;
  }
  int RequestCount() const { return request_count_; }

  // Not disabled and not yet asked in this version, and no dialog open.
  bool CanRequestRating() const;
  // Shows the rating dialog; the callback receives the player's answer once.
  void RequestRating(Callback callback);
  void DisableRating();
  bool RatingDisabled() const;

  Status OpenUrl(const std::string& url);
  Status ComposeSupportMail(std::string_view address);

  // The player's answer (from the dialog, or a test); ends the open request.
  void Answer(RatingAction action);
  bool DialogOpen() const { return dialog_open_; }

  static constexpr const char* kDisabledKey = "rating_disabled";
  static constexpr const char* kAskedVersionKey = "rating_asked_version";
  static constexpr const char* kDialogLayout = "ui/RatingDialog";

 private:
  SettingsStore& store() const;

  Engine& engine_;
  std::string version_;
  std::function<SettingsStore&()> store_;
  StoreConfig config_;
  StorePlatform platform_ = StorePlatform::kDesktop;
  std::unique_ptr<UrlOpener> opener_;
  RecordingUrlOpener* recorder_ = nullptr;
  RatingPresenter presenter_;
  int request_count_ = 0;
  Callback callback_;
  bool dialog_open_ = false;
};

}  // namespace platform
