// Resources under the content folder, by name: "Level/Level1_1" is content/Level/Level1_1.json.
// Names are checked before the file system is touched: no "..", no backslash, no absolute path.
// Parsed templates are cached per name until released: a game that moves through many levels
// releases the ones it has left, so its memory stays flat.
//   Result<const TemplateNode*> level = engine.GetResources().LoadTemplate("Level/Level1_1");
#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace platform {

struct TemplateComponent {
  std::string type;
  std::shared_ptr<const nlohmann::json> fields;  // the component's JSON object, "type" included
};

// One node of a parsed template: an object with its components and children.
struct TemplateNode {
  std::string name;
  bool active = true;
  Vector3 position{0};
  Vector3 rotation{0};  // Euler degrees
  Vector3 scale{1};
  std::vector<TemplateComponent> components;
  std::vector<TemplateNode> children;
};

class Resources {
 public:
  explicit Resources(std::filesystem::path root);
  ~Resources();

  const std::filesystem::path& Root() const { return root_; }
  // A folder searched before the content folder, e.g. test fixtures that add levels.
  void AddOverlay(std::filesystem::path folder) { overlays_.push_back(std::move(folder)); }

  // Refuses empty names, "..", ".", backslashes, absolute paths and control characters.
  static Status CheckName(std::string_view name);
  // The file for a name and extension (".json", ".wav", ...), after the name check.
  Result<std::filesystem::path> PathOf(std::string_view name, std::string_view extension) const;
  bool Exists(std::string_view name, std::string_view extension) const;
  Result<std::string> ReadText(std::string_view name, std::string_view extension) const;

  // Nesting limits of a template: nodes within nodes, and JSON objects and arrays within each
  // other (components included). The shipped content stays far below both.
  static constexpr int kMaxTemplateDepth = 64;
  static constexpr int kMaxJsonDepth = 256;

  // The pointer stays valid until the template is released. A template being read ahead is
  // taken from its worker (waiting for it if it is not done) instead of being parsed again.
  Result<const TemplateNode*> LoadTemplate(std::string_view name);
  // Starts reading and parsing a template on a worker thread, so that its later LoadTemplate
  // costs the frame no parse. Does nothing when it is cached or already under way, or in a
  // build without threads (the browser's), where LoadTemplate parses it as before.
  void ReadAhead(std::string_view name);
  // A program that builds one level and no other (a level's solve) turns reading ahead off.
  void SetReadAhead(bool on) { read_ahead_ = on; }
  // Whether a template is cached, or read ahead and finished.
  bool TemplateReady(std::string_view name) const;
  // Waits for every worker reading ahead, released ones too (a measure of what is held).
  void FinishReadingAhead();
  // Drops the cached templates under `folder` ("Level/") except those named in `keep`; a later
  // load reads the file again. Objects already built from a template do not refer to it.
  std::size_t ReleaseTemplates(std::string_view folder, const std::vector<std::string>& keep);
  // Ends a round (the game ends one at each level it builds): drops the cached templates, of
  // any folder, that were loaded neither in this round nor in the one before, except those
  // named in `keep`. What the game stops using leaves the cache within two rounds; what it
  // uses every level stays.
  std::size_t ReleaseIdleTemplates(const std::vector<std::string>& keep = {});
  std::size_t CachedTemplateCount() const { return templates_.size(); }
  std::vector<std::string> CachedTemplateNames() const;
  // Parses a template from JSON text; `source` names it in error messages.
  static Result<TemplateNode> ParseTemplate(std::string_view json_text, std::string_view source);

  // Every resource name under a folder with the extension, sorted ("Level/Level1_1", ...).
  std::vector<std::string> List(std::string_view folder, std::string_view extension) const;

 private:
  std::filesystem::path root_;
  std::vector<std::filesystem::path> overlays_;  // newest first wins
  struct Cached {
    std::unique_ptr<TemplateNode> node;
    std::uint64_t round = 0;  // the last round it was loaded in
  };
  std::map<std::string, Cached, std::less<>> templates_;
  std::uint64_t round_ = 0;
  // Templates read ahead, by name, until loaded or released; a released one still running is
  // kept until its worker ends, so that releasing never waits for it.
  std::map<std::string, std::future<Result<TemplateNode>>, std::less<>> reading_;
  std::vector<std::future<Result<TemplateNode>>> abandoned_;
  bool read_ahead_ = true;
  void dropFinishedAbandoned();
};

}  // namespace platform
