#include "platform/core/resources.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>
#include <unordered_map>

#include "platform/core/file_read.h"
#include "platform/core/template.h"

namespace platform {
namespace {

using nlohmann::json;

std::string ReadVector(const json& value, Vector3& out) {
  if (!value.is_array() || value.size() != 3)
    return "expected [x, y, z], got " + detail::DescribeJson(value);
  for (int i = 0; i < 3; ++i) {
    if (!value[i].is_number()) return "expected [x, y, z] of numbers";
    const float v = value[i].get<float>();
    if (!std::isfinite(v)) return "expected finite numbers";
    out[i] = v;
  }
  return {};
}

// The deepest JSON nesting (objects and arrays) of a content file. Counted on the text before it
// is parsed, so a file nested past any sense never becomes a tree whose walk overflows the stack.
// Stops counting past `limit`.
int JsonDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        in_string = false;
    } else if (c == '"') {
      in_string = true;
    } else if (c == '{' || c == '[') {
      deepest = std::max(deepest, ++depth);
      if (deepest > limit) return deepest;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return deepest;
}

// One parse's components by their text. A level repeats a few dozen looks over thousands of
// nodes, and the fields are never changed after parsing, so equal components share one object.
using SharedComponents = std::unordered_map<std::string, std::shared_ptr<const json>>;

Result<TemplateNode> ParseNode(const json& node, const std::string& source, const std::string& path,
                               int depth, SharedComponents& shared) {
  const auto fail = [&](const std::string& what) {
    return Error{source + ": node '" + path + "': " + what};
  };
  if (depth > Resources::kMaxTemplateDepth)
    return Error{source + ": nodes nested " + std::to_string(depth) + " deep at '" + path +
                 "', more than the " + std::to_string(Resources::kMaxTemplateDepth) +
                 " a template may have"};
  if (!node.is_object()) return fail("expected an object, got " + detail::DescribeJson(node));
  TemplateNode out;
  for (const auto& [key, value] : node.items()) {
    if (key == "name") {
      if (!value.is_string() || value.get<std::string>().empty())
        return fail("field 'name': expected a non-empty string");
      out.name = value.get<std::string>();
      if (out.name.find('/') != std::string::npos)
        return fail("field 'name': '/' is not allowed in a name");
    } else if (key == "active") {
      if (!value.is_boolean())
        return fail("field 'active': expected a boolean, got " + detail::DescribeJson(value));
      out.active = value.get<bool>();
    } else if (key == "position" || key == "rotation") {
      Vector3& target = key == "position" ? out.position : out.rotation;
      if (auto error = ReadVector(value, target); !error.empty())
        return fail("field '" + key + "': " + error);
    } else if (key == "scale") {
      if (value.is_number()) {
        out.scale = Vector3(value.get<float>());
        if (!std::isfinite(out.scale.x)) return fail("field 'scale': expected a finite number");
      } else if (auto error = ReadVector(value, out.scale); !error.empty()) {
        return fail("field 'scale': " + error);
      }
    } else if (key == "components") {
      if (!value.is_array()) return fail("field 'components': expected an array");
      for (const auto& component : value) {
        if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
          return fail("field 'components': each entry needs a \"type\" string");
        std::shared_ptr<const json>& fields = shared[component.dump()];
        if (!fields) fields = std::make_shared<const json>(component);
        out.components.push_back({component["type"].get<std::string>(), fields});
      }
    } else if (key == "children") {
      if (!value.is_array()) return fail("field 'children': expected an array");
    } else if (key == "comment" || key == "//") {
      // Notes for level designers.
    } else {
      return fail("unknown field '" + key + "'");
    }
  }
  if (out.name.empty()) return fail("missing field 'name'");
  if (node.contains("children")) {
    for (const auto& child : node["children"]) {
      const std::string child_name =
          child.is_object() && child.contains("name") && child["name"].is_string()
              ? child["name"].get<std::string>()
              : "?";
      Result<TemplateNode> parsed = ParseNode(
          child, source, path.empty() ? child_name : path + "/" + child_name, depth + 1, shared);
      if (!parsed) return parsed;
      out.children.push_back(std::move(*parsed));
    }
  }
  return out;
}

}  // namespace

Resources::Resources(std::filesystem::path root) : root_(std::move(root)) {}
Resources::~Resources() = default;

Status Resources::CheckName(std::string_view name) {
  const auto refuse = [&](const char* why) {
    return Error{"resource name '" + std::string(name) + "' refused: " + why};
  };
  if (name.empty()) return refuse("empty");
  if (name.front() == '/' || name.find(':') != std::string_view::npos)
    return refuse("absolute paths are not allowed");
  if (name.find('\\') != std::string_view::npos) return refuse("backslashes are not allowed");
  for (char c : name)
    if (static_cast<unsigned char>(c) < 0x20) return refuse("control characters are not allowed");
  std::string_view rest = name;
  while (true) {
    const auto slash = rest.find('/');
    const std::string_view part = rest.substr(0, slash);
    if (part.empty() || part == "." || part == "..")
      return refuse("empty, '.' and '..' segments are not allowed");
    if (slash == std::string_view::npos) break;
    rest.remove_prefix(slash + 1);
  }
  return Status::Ok();
}

Result<std::filesystem::path> Resources::PathOf(std::string_view name,
                                                std::string_view extension) const {
  if (Status checked = CheckName(name); !checked) return Error{checked.error()};
  const std::string file = std::string(name) + std::string(extension);
  std::error_code ignored;
  for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
    if (std::filesystem::is_regular_file(*it / file, ignored)) return *it / file;
  return root_ / file;
}

bool Resources::Exists(std::string_view name, std::string_view extension) const {
  Result<std::filesystem::path> path = PathOf(name, extension);
  std::error_code ignored;
  return path && std::filesystem::is_regular_file(*path, ignored);
}

namespace {

// A resource's text from the file its name resolved to; touches nothing of the Resources, so a
// worker may run it.
Result<std::string> ReadResolved(std::string_view name, const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(path, error))
    return Error{"resource '" + std::string(name) + "' not found at " + path.string()};
  Result<std::string> text = ReadFileCapped(path, kContentFileLimit);
  if (!text) return Error{"resource '" + std::string(name) + "': " + text.error()};
  return text;
}

Result<TemplateNode> ReadAndParse(const std::string& name, const std::filesystem::path& path) {
  Result<std::string> text = ReadResolved(name, path);
  if (!text) return Error{text.error()};
  return Resources::ParseTemplate(*text, name);
}

}  // namespace

Result<std::string> Resources::ReadText(std::string_view name, std::string_view extension) const {
  Result<std::filesystem::path> path = PathOf(name, extension);
  if (!path) return Error{path.error()};
  return ReadResolved(name, *path);
}

Result<TemplateNode> Resources::ParseTemplate(std::string_view json_text, std::string_view source) {
  if (const int depth = JsonDepth(json_text, kMaxJsonDepth); depth > kMaxJsonDepth)
    return Error{std::string(source) + ": JSON nested more than " + std::to_string(kMaxJsonDepth) +
                 " levels deep"};
  json document = json::parse(json_text, nullptr, false);
  if (document.is_discarded()) return Error{std::string(source) + ": not valid JSON"};
  SharedComponents shared;
  return ParseNode(document, std::string(source), "", 1, shared);
}

Result<const TemplateNode*> Resources::LoadTemplate(std::string_view name) {
  if (auto cached = templates_.find(name); cached != templates_.end()) {
    cached->second.round = round_;
    return cached->second.node.get();
  }
  dropFinishedAbandoned();
  Result<TemplateNode> parsed = [&]() -> Result<TemplateNode> {
    if (auto ahead = reading_.find(name); ahead != reading_.end()) {
      Result<TemplateNode> done = ahead->second.get();
      reading_.erase(ahead);
      return done;
    }
    Result<std::filesystem::path> path = PathOf(name, ".json");
    if (!path) return Error{path.error()};
    return ReadAndParse(std::string(name), *path);
  }();
  if (!parsed) return Error{parsed.error()};
  auto stored = std::make_unique<TemplateNode>(std::move(*parsed));
  const TemplateNode* node = stored.get();
  templates_.emplace(std::string(name), Cached{std::move(stored), round_});
  return node;
}

void Resources::ReadAhead(std::string_view name) {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  (void)name;
#else
  dropFinishedAbandoned();
  if (!read_ahead_ || templates_.contains(name) || reading_.contains(name)) return;
  // The name is checked and resolved here, against the overlays as they are now.
  Result<std::filesystem::path> path = PathOf(name, ".json");
  if (!path) return;  // LoadTemplate reports it
  try {
    reading_.emplace(std::string(name), std::async(std::launch::async, ReadAndParse,
                                                   std::string(name), std::move(*path)));
  } catch (const std::system_error&) {
    // No thread to be had: LoadTemplate parses it in its frame.
  }
#endif
}

bool Resources::TemplateReady(std::string_view name) const {
  if (templates_.contains(name)) return true;
  auto ahead = reading_.find(name);
  return ahead != reading_.end() &&
         ahead->second.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void Resources::FinishReadingAhead() {
  for (auto& [name, reading] : reading_) reading.wait();
  abandoned_.clear();  // each waits for its worker
}

void Resources::dropFinishedAbandoned() {
  std::erase_if(abandoned_, [](const std::future<Result<TemplateNode>>& reading) {
    return reading.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  });
}

std::size_t Resources::ReleaseTemplates(std::string_view folder,
                                        const std::vector<std::string>& keep) {
  std::string prefix(folder);
  if (prefix.empty() || prefix.back() != '/') prefix += '/';
  std::size_t released = 0;
  dropFinishedAbandoned();
  for (auto it = reading_.begin(); it != reading_.end();) {
    const std::string& name = it->first;
    const bool under = name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
    if (under && std::find(keep.begin(), keep.end(), name) == keep.end()) {
      abandoned_.push_back(std::move(it->second));
      it = reading_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = templates_.begin(); it != templates_.end();) {
    const std::string& name = it->first;
    const bool under = name.size() > prefix.size() && name.compare(0, prefix.size(), prefix) == 0;
    if (under && std::find(keep.begin(), keep.end(), name) == keep.end()) {
      it = templates_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  return released;
}

std::size_t Resources::ReleaseIdleTemplates(const std::vector<std::string>& keep) {
  std::size_t released = 0;
  for (auto it = templates_.begin(); it != templates_.end();) {
    const bool idle = it->second.round + 1 < round_;  // neither this round nor the last
    if (idle && std::find(keep.begin(), keep.end(), it->first) == keep.end()) {
      it = templates_.erase(it);
      ++released;
    } else {
      ++it;
    }
  }
  ++round_;
  return released;
}

std::vector<std::string> Resources::CachedTemplateNames() const {
  std::vector<std::string> names;
  for (const auto& entry : templates_) names.push_back(entry.first);
  return names;
}

std::vector<std::string> Resources::List(std::string_view folder,
                                         std::string_view extension) const {
  std::vector<std::string> names;
  if (!CheckName(folder)) return names;
  std::vector<std::filesystem::path> roots = overlays_;
  roots.push_back(root_);
  for (const std::filesystem::path& root : roots) {
    std::error_code error;
    const std::filesystem::path base = root / std::string(folder);
    for (auto it = std::filesystem::recursive_directory_iterator(base, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
      if (!it->is_regular_file() || it->path().extension() != extension) continue;
      std::filesystem::path relative = std::filesystem::relative(it->path(), root);
      relative.replace_extension();
      names.push_back(relative.generic_string());
    }
  }
  std::sort(names.begin(), names.end());
  names.erase(std::unique(names.begin(), names.end()), names.end());
  return names;
}

}  // namespace platform
