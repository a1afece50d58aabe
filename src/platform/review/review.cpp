/*
 * Loads the store settings, checks and builds mailto: URLs, hands URLs to an external program and
 * runs the state of a rating request. A request goes from RequestRating, which shows it through
 * the presenter and records the version, to Answer, which closes it and calls the callback. The
 * flags behind CanRequestRating live in the settings store, so they last as long as that store
 * does. Every URL leaves through the one installed opener.
 */
#include "platform/review/review.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/store.h"

extern char** environ;

namespace platform {

Result<StoreConfig> LoadStoreConfig(const std::string& path) {
  std::ifstream in(path);
  if (!in) return Error{path + ": cannot be read"};
  // With exceptions off, malformed text yields a discarded value, which is no object and so fails
  // the next check.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!doc.is_object()) return Error{path + ": not a JSON object"};
  StoreConfig config;
  // Returns the error message, or an empty string on success.
  const auto text = [&](const char* key, std::string& out) -> std::string {
    if (!doc.contains(key) || !doc[key].is_string()) return path + ": '" + key + "' must be text";
    out = doc[key].get<std::string>();
    return {};
  };
  // All three keys must be present as text, and the first that fails ends the load. The two store
  // ids get no further check.
  for (const auto& [key, out] : {std::pair{"support_address", &config.support_address},
                                 std::pair{"ios_app_id", &config.ios_app_id},
                                 std::pair{"android_package", &config.android_package}})
    if (std::string error = text(key, *out); !error.empty()) return Error{error};
  if (!IsValidMailAddress(config.support_address))
    return Error{path + ": 'support_address' is not a mail address"};
  return config;
}

Status SpawnUrlOpener::Open(const std::string& url) {
  // The URL is one argument of its own: no shell reads it, and it cannot pass for an option.
  if (url.empty() || url.front() == '-') return Error{"refusing to open '" + url + "'"};
  // argv holds pointers into these strings, so args must stay alive and unchanged until the spawn
  // returns.
  std::vector<std::string> args = {program_, url};
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawnp returns the error number instead of setting errno. Success means that the program
  // started; its exit status is dropped.
  const int failed = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ);
  if (failed != 0) return Error{program_ + " cannot be started: " + std::strerror(failed)};
  // Reaped in the background so that no zombie is left; the game does not wait for the mailer.
  std::thread([pid] {
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return Status::Ok();
}

bool IsValidMailAddress(std::string_view address) {
  if (address.size() > 254) return false;
  const std::size_t at = address.find('@');
  // Exactly one '@' is allowed, and not in first place, so local is never empty when front and
  // back are read below.
  if (at == std::string_view::npos || at == 0 || address.find('@', at + 1) != address.npos)
    return false;
  const std::string_view local = address.substr(0, at), domain = address.substr(at + 1);
  if (local.size() > 64 || local.front() == '.' || local.back() == '.' ||
      local.find("..") != local.npos)
    return false;
  // Unquoted local parts, less the characters a mailto: URL gives a meaning to (? & % #).
  static constexpr std::string_view kLocal =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789!$'*+-/=^_`{|}~.";
  if (local.find_first_not_of(kLocal) != local.npos) return false;
  if (domain.empty() || domain.find('.') == domain.npos) return false;
  std::size_t begin = 0;
  // The <= gives a trailing dot its empty last label: in "a.b." begin goes 0, 2, 4, and at 4 the
  // label is empty and refused. For "a.b" begin ends at 4, past the size of 3.
  while (begin <= domain.size()) {
    std::size_t end = domain.find('.', begin);
    if (end == domain.npos) end = domain.size();
    const std::string_view label = domain.substr(begin, end - begin);
    if (label.empty() || label.size() > 63 || label.front() == '-' || label.back() == '-')
      return false;
    for (char c : label)
      if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-')) return false;
    begin = end + 1;
  }
  return true;
}

Result<std::string> MailToUrl(std::string_view address, std::string_view subject) {
  if (!IsValidMailAddress(address))
    return Error{"'" + std::string(address) + "' is not a mail address"};
  // The address goes in unencoded, since the check above refused the characters that would end or
  // split it.
  std::string url = "mailto:" + std::string(address);
  if (subject.empty()) return url;
  url += "?subject=";
  static constexpr char kHex[] = "0123456789ABCDEF";
  // Unsigned, so that bytes above 127 give a table index of 0 to 15. A space (0x20) becomes "%20",
  // and a UTF-8 letter is encoded byte by byte.
  for (unsigned char c : subject) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      url += static_cast<char>(c);
    } else {
      url += '%';
      url += kHex[c >> 4];
      url += kHex[c & 15];
    }
  }
  return url;
}

namespace {
struct ReviewSlot {
  StoreReview* review = nullptr;
};
}  // namespace

StoreReview::StoreReview(Engine& engine, std::string version, std::function<SettingsStore&()> store)
    : engine_(engine), version_(std::move(version)), store_(std::move(store)) {
  SetUrlOpener(std::make_unique<RecordingUrlOpener>());
  engine_.State<ReviewSlot>().review = this;
}

StoreReview::~StoreReview() {
  ReviewSlot& slot = engine_.State<ReviewSlot>();
  // A newer review may have taken the slot since; it must stay registered.
  if (slot.review == this) slot.review = nullptr;
}

StoreReview* StoreReview::Of(Engine& engine) {
  return engine.State<ReviewSlot>().review;
}

void StoreReview::SetUrlOpener(std::unique_ptr<UrlOpener> opener) {
  if (!opener) return;
  // Null for any other kind of opener, which makes OpenedUrls return null. The pointer is borrowed
  // from opener_, so the two must change together.
  recorder_ = dynamic_cast<RecordingUrlOpener*>(opener.get());
  opener_ = std::move(opener);
}

bool ShowRatingDialog(Engine& engine) {
  Result<SceneObject*> dialog = engine.Instantiate(StoreReview::kDialogLayout);
  if (!dialog) Log::Error("the rating dialog cannot be shown: " + dialog.error());
  return dialog.ok();
}

SettingsStore& StoreReview::store() const {
  return store_();
}

bool StoreReview::RatingDisabled() const {
  return store().GetInt(kDisabledKey).value_or(0) != 0;
}

bool StoreReview::CanRequestRating() const {
  if (dialog_open_ || RatingDisabled()) return false;
  // Compares for equality, not order: asked in "1.2", a game at "1.3" may ask again.
  return store().GetText(kAskedVersionKey) != version_;
}

void StoreReview::DisableRating() {
  store().SetInt(kDisabledKey, 1);
}

// Checks only that no request is open; the disabled flag and the asked version are left to
// CanRequestRating. If the presenter fails, nothing is recorded and the callback is dropped
// uncalled. Without a presenter the request still opens.
void StoreReview::RequestRating(Callback callback) {
  if (dialog_open_) return;
  if (presenter_ && !presenter_(engine_)) return;
  ++request_count_;
  store().SetText(kAskedVersionKey, version_);
  callback_ = std::move(callback);
  dialog_open_ = true;
}

void StoreReview::Answer(RatingAction action) {
  if (!dialog_open_) return;
  dialog_open_ = false;
  // The request is closed and the member emptied before the call, so the callback may start a new
  // request without its own callback being wiped afterwards.
  Callback callback = std::move(callback_);
  callback_ = nullptr;
  if (callback) callback(action);
}

Status StoreReview::OpenUrl(const std::string& url) {
  return opener_->Open(url);
}

Status StoreReview::ComposeSupportMail(std::string_view address) {
  Result<std::string> url = MailToUrl(address, "Skidlane feedback");
  if (!url) return Error{url.error()};
  return opener_->Open(*url);
}

}  // namespace platform
