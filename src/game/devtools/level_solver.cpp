#include "game/devtools/level_solver.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <functional>
#include <iomanip>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "game/app/game_app.h"
#include "game/devtools/shot_driver.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/gameplay/shot_model.h"
#include "game/levels/human_script.h"
#include "game/levels/interact_drift_car.h"
#include "game/levels/interact_move_car.h"
#include "game/levels/intract_cube_move_script.h"
#include "game/levels/intract_train_script.h"
#include "game/levels/level_manager.h"
#include "game/levels/level_part.h"
#include "game/levels/level_script.h"
#include "game/levels/parking_script.h"
#include "game/services/progress/application_model.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/memory_stats.h"
#include "platform/core/resources.h"
#include "platform/core/template.h"
#include "platform/services/services.h"

namespace skidlane {

namespace fs = std::filesystem;

const char* ShotEndName(ShotEnd end) {
  switch (end) {
    case ShotEnd::kParked:
      return "parked";
    case ShotEnd::kFailed:
      return "failed";
    case ShotEnd::kUnfinished:
      return "unfinished";
  }
  return "?";
}

// Spreads the aims over the middle 60% of the screen, both ends included. With 5 positions on a
// width of 1000, aim 0 is at 200, aim 1 at 350 and aim 4 at 800. A single position goes to the
// centre, which also avoids dividing by zero.
float SweepPointerX(int aim, int positions, float width) {
  const float share =
      positions > 1 ? static_cast<float>(aim) / static_cast<float>(positions - 1) : 0.5f;
  return width * (0.2f + 0.6f * share);
}

int StageSolution::Parked() const {
  return static_cast<int>(std::count_if(outcomes.begin(), outcomes.end(), [](const ShotOutcome& o) {
    return o.end == ShotEnd::kParked;
  }));
}

// Parking nose first or tail first counts the same, so the difference is taken modulo 180 and
// folded into 0 to 90. Headings of 350 and 10 differ by 340, which leaves 160 and so a gap of 20.
float RestHeadingGap(const ShotOutcome& outcome) {
  float gap = std::fmod(std::abs(outcome.rest_heading - outcome.slot_heading), 180.0f);
  return gap > 90 ? 180 - gap : gap;
}

std::string FormatPlan(const LevelSolution& level) {
  std::ostringstream out;
  out << std::setprecision(9);
  out << "plan " << level.name << " parts " << level.part_slots.size() << "\n";
  for (std::size_t p = 0; p < level.part_slots.size(); ++p)
    out << "part " << p << " slots " << level.part_slots[p] << " two "
        << (p < level.part_two_cars.size() && level.part_two_cars[p] ? 1 : 0) << "\n";
  for (const StageSolution& s : level.stages) {
    const std::optional<AimedShot>& shot = s.planned ? s.planned : s.chosen;
    if (!shot) continue;
    out << "shot " << s.part << " " << s.car << " " << shot->aim << " " << shot->moment << " "
        << shot->wait << " " << shot->pointer_x << " " << shot->angle << " "
        << (s.planned ? s.planned_slot : s.chosen_slot) << " " << shot->clock << "\n";
  }
  return out.str();
}

std::optional<LevelSolution> ParsePlan(const std::string& text) {
  std::istringstream in(text);
  LevelSolution level;
  std::string word;
  std::size_t parts = 0;
  if (!(in >> word >> level.name >> word >> parts) || parts == 0 || parts > 64) return std::nullopt;
  for (std::size_t p = 0; p < parts; ++p) {
    std::size_t index = 0;
    int slots = 0, two = 0;
    std::string a, b, c;
    if (!(in >> a >> index >> b >> slots >> c >> two) || a != "part" || index != p || slots < 1)
      return std::nullopt;
    level.part_slots.push_back(slots);
    level.part_two_cars.push_back(two != 0);
  }
  std::vector<int> cars(parts, 0);
  while (in >> word) {
    if (word != "shot") return std::nullopt;
    StageSolution stage;
    AimedShot shot;
    if (!(in >> stage.part >> stage.car >> shot.aim >> shot.moment >> shot.wait >> shot.pointer_x >>
          shot.angle >> stage.chosen_slot >> shot.clock))
      return std::nullopt;
    if (stage.part < 0 || stage.part >= static_cast<int>(parts) ||
        stage.car != cars[static_cast<std::size_t>(stage.part)]++)
      return std::nullopt;
    stage.chosen = shot;
    stage.planned = shot;
    stage.planned_slot = stage.chosen_slot;
    stage.winnable = true;
    level.stages.push_back(std::move(stage));
  }
  for (std::size_t p = 0; p < parts; ++p)
    if (cars[p] != level.part_slots[p]) return std::nullopt;  // one shot per car
  level.completed = true;
  return level;
}

// The test for no stages is needed because all_of is true for an empty list.
bool LevelSolution::Winnable() const {
  if (broken || !completed || stages.empty()) return false;
  return std::all_of(stages.begin(), stages.end(),
                     [](const StageSolution& s) { return s.winnable; });
}

namespace {

// A folder that puts a level file in place of a catalogue level; removed with the session.
class Overlay {
 public:
  Overlay() = default;
  Overlay(const Overlay&) = delete;
  Overlay& operator=(const Overlay&) = delete;
  // Errors while removing the folder are dropped, since a destructor has no way to report them.
  ~Overlay() {
    std::error_code ignored;
    if (!folder_.empty()) fs::remove_all(folder_, ignored);
  }
  // Writes the text as Level/<as_name>.json, the same relative path the catalogue level has, so
  // that the folder can stand in for it as a resource overlay. Returns "" or what went wrong.
  std::string Make(const std::string& text, const std::string& as_name) {
    static std::atomic<unsigned> counter{0};
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count();
    // Time, a process-wide counter and the thread id together keep solves running side by side out
    // of each other's folders.
    folder_ = fs::temp_directory_path() /
              ("skidlane-solve-" + std::to_string(ticks) + "-" + std::to_string(counter++) + "-" +
               std::to_string(std::hash<std::thread::id>{}(std::this_thread::get_id())));
    std::error_code error;
    fs::create_directories(folder_ / "Level", error);
    if (error) return "cannot make a temporary folder: " + error.message();
    std::ofstream out(folder_ / "Level" / (as_name + ".json"));
    out << text;
    if (!out) return "cannot write into the temporary folder " + folder_.string();
    return {};
  }
  const fs::path& Folder() const { return folder_; }

 private:
  fs::path folder_;
};

// Tells whether the moment of firing can matter: Sweep tries several waits only for a part with
// one of these, and otherwise a single wait of 0.
bool HasMovingObstacles(const platform::SceneObject& part) {
  return part.GetComponentInChildren<InteractMoveCar>(true) ||
         part.GetComponentInChildren<InteractDriftCar>(true) ||
         part.GetComponentInChildren<IntractCubeMoveScript>(true) ||
         part.GetComponentInChildren<IntractTrainScript>(true) ||
         part.GetComponentInChildren<HumanScript>(true);
}

// One game, driven like a player would: touches at pointer positions, frames of simulated time.
class Session {
 public:
  explicit Session(const LevelSolveRequest& request)
      : request_(request), options_(request.options) {}

  // Builds the game with the level as the current one; "" or what is wrong.
  std::string Start() {
    const fs::path root =
        request_.content_root.empty() ? platform::FindContentRoot() : request_.content_root;
    engine_ = std::make_unique<platform::Engine>(
        platform::EngineDesc{.content_root = root, .seed = request_.seed});
    // Nothing reads what a sweep of thousands of shots would play, pulse or log.
    platform::Services& services = platform::Services::Of(*engine_);
    services.SetAudio(std::make_unique<platform::SilentAudio>());
    services.SetHaptics(std::make_unique<platform::NoHaptics>());
    services.SetAnalytics(std::make_unique<platform::DiscardAnalytics>());
    driver_ = std::make_unique<ShotDriver>(*engine_, options_.frame_seconds, options_.screen.x);
    const std::vector<std::string>& names = ApplicationModel::LevelNameLst();
    auto found = std::find(names.begin(), names.end(), request_.level_name);
    if (request_.level_file.empty() && found == names.end())
      return "'" + request_.level_name + "' is not a level of the catalogue";
    const int index = found == names.end() ? 0 : static_cast<int>(found - names.begin());
    const std::string slot = names[index];

    std::string text, source;
    if (!request_.level_file.empty()) {
      std::ifstream in(request_.level_file);
      std::stringstream read;
      read << in.rdbuf();
      if (!in) return "cannot read level file " + request_.level_file.string();
      text = read.str();
      source = request_.level_file.string();
    } else {
      platform::Result<std::string> read =
          engine_->GetResources().ReadText("Level/" + slot, ".json");
      if (!read) return read.error();
      text = *read;
      source = "Level/" + slot;
    }
    if (std::string error = MakePlayable(text, source); !error.empty()) return error;
    if (std::string error = overlay_.Make(text, slot); !error.empty()) return error;
    engine_->GetResources().AddOverlay(overlay_.Folder());
    // A solve plays this one level: the next one read ahead would be parsed for nothing.
    engine_->GetResources().SetReadAhead(false);

    ApplicationModel::CurrentLevel().SetForThisRun(index);
    engine_->GetInput().SetScreenSize(options_.screen);
    BuildPersistentObjects(*engine_);
    platform::Status built = BuildGameScene(*engine_);
    if (!built) return "the game scene cannot be built: " + built.error();
    driver_->Frames(2);
    GameManager* game = GameManager::Instance();
    if (!game || !game->levelManager)
      return "the game scene has no GameManager with a LevelManager";
    if (!game->levelManager->level)
      return game->levelManager->LoadError().empty() ? "the level did not load"
                                                     : game->levelManager->LoadError();
    // The first touch starts the game; a press this short fires nothing.
    driver_->TapMiddle();
    if (game->IsBlockTouch) return "the first touch did not start the game";
    return {};
  }

  // The level must build as it is written, and is then played without its looks: meshes and
  // particles take no part in play, and a copy without them runs about twice as fast. Should the
  // lean copy not build (a field naming a renderer), the level is played whole.
  // The whole level built once is a solve's largest moment. Solves side by side take it one at
  // a time and give its pages back after, or every solving thread's heap would keep them.
  std::string MakePlayable(std::string& text, const std::string& source) {
    // Static, so it is shared by every Session in the process and not only by calls on this one.
    static std::mutex one_at_a_time;
    const std::lock_guard lock(one_at_a_time);
    std::string error = CheckBuilds(text, source);
    if (error.empty() && !options_.keep_looks) {
      std::string lean = WithoutLooks(text);
      if (CheckBuilds(lean, source).empty()) text = std::move(lean);
    }
    // Still under the lock, and reached whether or not the level built, so the next solve starts
    // its own large build after these pages are back.
    platform::ReturnFreeMemory();
    return error;
  }

  // "" when the level text builds into a scene, else the loader's error.
  std::string CheckBuilds(const std::string& text, const std::string& source) {
    platform::Result<platform::TemplateNode> node =
        platform::Resources::ParseTemplate(text, source);
    if (!node) return node.error();
    // Parsing alone is not enough: text that is a valid template can still fail when its
    // components and fields are set up. The trial object is destroyed again, as the real one comes
    // with the game scene.
    platform::Result<platform::SceneObject*> made = engine_->Instantiate(*node, nullptr, source);
    if (!made) return made.error();
    engine_->Destroy(**made);
    driver_->Frame();
    return {};
  }

  // The level without its meshes and particles. Everything else, names and nodes included,
  // stays, except the merged scenery's dressing: under a StaticBatch, a child whose whole subtree
  // holds nothing but looks is nobody's marker and goes (it is most of a late level's objects).
  static std::string WithoutLooks(const std::string& text) {
    // Parsing runs without exceptions here; text that is not JSON comes back as it was.
    nlohmann::json level = nlohmann::json::parse(text, nullptr, false);
    if (level.is_discarded()) return text;
    // A component that is not an object gets the type "", which is no look, so the node holding it
    // is kept.
    const auto type_of = [](const nlohmann::json& c) -> std::string {
      return c.is_object() ? c.value("type", "") : "";
    };
    const auto is_look = [](const std::string& type) {
      return type == "MeshRenderer" || type == "ParticleEmitter";
    };
    const auto has = [&](const nlohmann::json& node, const std::string& type) {
      auto components = node.find("components");
      if (components == node.end() || !components->is_array()) return false;
      return std::any_of(components->begin(), components->end(),
                         [&](const nlohmann::json& c) { return type_of(c) == type; });
    };
    // True when neither the node nor anything below it has a component other than a look. A node
    // with no components and no children also counts as looks only, while one of an unexpected
    // shape does not and is therefore kept. One collider deep in a subtree is enough to save the
    // whole subtree.
    std::function<bool(const nlohmann::json&)> only_looks = [&](const nlohmann::json& node) {
      if (!node.is_object()) return false;
      if (auto components = node.find("components"); components != node.end()) {
        if (!components->is_array()) return false;
        for (const nlohmann::json& c : *components)
          if (!is_look(type_of(c))) return false;
      }
      if (auto children = node.find("children"); children != node.end()) {
        if (!children->is_array()) return false;
        for (const nlohmann::json& child : *children)
          if (!only_looks(child)) return false;
      }
      return true;
    };
    std::function<void(nlohmann::json&)> strip = [&](nlohmann::json& node) {
      if (!node.is_object()) return;
      auto children = node.find("children");
      if (children != node.end() && children->is_array()) {
        // Only the direct children of a StaticBatch can be dropped, each with its whole subtree.
        // This happens before the recursion, so no time goes into stripping nodes that are about
        // to go.
        if (has(node, "StaticBatch")) {
          nlohmann::json kept = nlohmann::json::array();
          for (nlohmann::json& child : *children)
            if (!only_looks(child)) kept.push_back(std::move(child));
          *children = std::move(kept);
        }
        for (nlohmann::json& child : *children) strip(child);
      }
      if (auto components = node.find("components");
          components != node.end() && components->is_array()) {
        nlohmann::json kept = nlohmann::json::array();
        for (nlohmann::json& c : *components)
          if (!is_look(type_of(c))) kept.push_back(std::move(c));
        *components = std::move(kept);
      }
    };
    strip(level);
    return level.dump();
  }

  ShotDriver& Driver() { return *driver_; }

 private:
  // Both are references, so the request must outlive the session.
  const LevelSolveRequest& request_;
  const LevelSolveOptions& options_;
  // Declared before the engine so that it is destroyed after it: the folder must not vanish while
  // an engine that has it as an overlay is alive.
  Overlay overlay_;
  std::unique_ptr<platform::Engine> engine_;
  std::unique_ptr<ShotDriver> driver_;
};

// Collects runs of neighbouring aims that park in one slot, widest first.
void FindWindows(StageSolution& stage, int margin) {
  stage.windows.clear();
  for (int m = 0; m < static_cast<int>(stage.waits.size()); ++m) {
    int aim = 0;
    // Each pass takes the longest run that starts at this aim, with both ends included. If aims 3
    // to 6 park in slot 0 and aims 7 and 8 in slot 1, that gives the windows 3 to 6 and 7 to 8,
    // although the aims touch.
    while (aim < stage.positions) {
      const ShotOutcome& o = stage.At(m, aim);
      if (o.end != ShotEnd::kParked) {
        ++aim;
        continue;
      }
      int last = aim;
      while (last + 1 < stage.positions && stage.At(m, last + 1).end == ShotEnd::kParked &&
             stage.At(m, last + 1).slot == o.slot)
        ++last;
      stage.windows.push_back({m, o.slot, aim, last});
      aim = last + 1;
    }
  }
  // The stable sort lets the earlier moment, then the lower aim, win among windows of equal width,
  // so the choice is repeatable. SolveFrom and Choose rely on the widest being first.
  std::stable_sort(stage.windows.begin(), stage.windows.end(),
                   [](const AimWindow& a, const AimWindow& b) { return a.Width() > b.Width(); });
  // With the widest window in front, one comparison settles it. A level that can be parked only by
  // aims narrower than the margin is not called winnable.
  stage.winnable = !stage.windows.empty() && stage.windows.front().Width() >= margin;
}

// Whether moment m has a run of at least `margin` neighbouring aims parking in one slot.
bool HasWindow(const StageSolution& stage, int m, int margin) {
  // A miss or a change of slot starts the count again. With a margin of 3, aims that give slot 0,
  // slot 0, a miss and then slot 0 three times count 1, 2, 0, 1, 2, 3, and the sixth aim makes it
  // true.
  int run = 0, slot = -1;
  for (int aim = 0; aim < stage.positions; ++aim) {
    const ShotOutcome& o = stage.At(m, aim);
    if (o.end != ShotEnd::kParked) {
      run = 0;
      continue;
    }
    run = o.slot == slot ? run + 1 : 1;
    slot = o.slot;
    if (run >= margin) return true;
  }
  return false;
}

// A level is started from its home screen a moment after it is built (the screen before fades
// out, the first touch lands): a straight play fires its first shot counting from this age of
// the level copy, by which the autoplay has always touched.
constexpr float kLevelStartClock = 3;

AimedShot ShotFor(const StageSolution& stage, int moment, int aim,
                  const LevelSolveOptions& options) {
  AimedShot shot;
  shot.aim = aim;
  shot.moment = moment;
  shot.wait = stage.waits[moment];
  shot.pointer_x = SweepPointerX(aim, stage.positions, options.screen.x);
  shot.angle = AimAngleAt(shot.pointer_x, options.screen.x);
  shot.clock = stage.gate_clock + shot.wait;
  return shot;
}

class Solver {
 public:
  Solver(const LevelSolveRequest& request, LevelSolution& out)
      : options_(request.options), out_(out), session_(request) {}

  void Run() {
    std::string error = session_.Start();
    if (!error.empty()) {
      out_.broken = true;
      out_.error = error;
      return;
    }
    LevelManager& levels = driver().Levels();
    for (LevelPart* part : levels.levelParts) {
      out_.part_slots.push_back(static_cast<int>(part->GetParkingScripts().size()));
      out_.part_two_cars.push_back(part->IsDoublePlayer());
      out_.part_z.push_back(part->GetTransform().LocalPosition().z);
      if (levels.level && levels.level->bossMove)
        for (const platform::SceneObject* up = &levels.level->bossMove->Object(); up;
             up = up->Parent())
          if (up == &part->Object()) out_.truck_part = static_cast<int>(out_.part_z.size()) - 1;
    }
    const int parts = static_cast<int>(levels.levelParts.size());
    for (int p = 0; p < parts; ++p) {
      if (!SolvePart(p)) return;
      if (!Advance(p, parts)) return;
    }
    out_.completed = true;
  }

  int Shots() { return session_.Driver().Shots(); }
  double GameSeconds() { return session_.Driver().GetEngine().GetTime().GameTime(); }

 private:
  // A shot that parks an earlier car, with the slot it must reach again each time it is replayed.
  struct Lead {
    AimedShot shot;
    int slot = -1;
  };

  // Sweeps shot `car` of part `part`; the `prefix` shots park the cars before it first.
  // `first_try`: the first car of the part as a straight play from the level's start meets it;
  // else as a retry does. The sweep stops at the first moment with a window, trying moments
  // further on (the obstacles' phase there is the level's, not one the sweep can pick).
  StageSolution Sweep(int part, int car, const std::vector<Lead>& prefix, bool first_try = false) {
    StageSolution stage;
    stage.part = part;
    stage.car = car;
    stage.positions = options_.positions;
    LevelPart* live = driver().CurrentPart();
    stage.timed = live && HasMovingObstacles(live->Object());
    stage.waits =
        stage.timed && !options_.timed_waits.empty() ? options_.timed_waits : std::vector<float>{0};
    if (first_try && stage.timed) {
      const float step = stage.waits.size() > 1 ? stage.waits[1] - stage.waits[0] : 0.5f;
      const std::size_t moments = std::max<std::size_t>(4, 2 * stage.waits.size());
      while (stage.waits.size() < moments) stage.waits.push_back(stage.waits.back() + step);
    }
    const bool stop_at_window = options_.first_window_only || first_try;
    bool gate_known = false;
    for (int m = 0; m < static_cast<int>(stage.waits.size()); ++m) {
      if (first_try) {
        SweepForPlan(stage, m, prefix, gate_known);
      } else {
        for (int aim = 0; aim < stage.positions; ++aim)
          stage.outcomes.push_back(Attempt(stage, m, aim, prefix, false, gate_known));
      }
      if (stop_at_window && m + 1 < static_cast<int>(stage.waits.size()) &&
          HasWindow(stage, m, options_.margin)) {
        stage.waits.resize(static_cast<std::size_t>(m) + 1);
        break;
      }
    }
    FindWindows(stage, options_.margin);
    return stage;
  }

  // One attempt at aim `aim` of moment `m`: a retry, the earlier cars parked, the shot.
  ShotOutcome Attempt(StageSolution& stage, int m, int aim, const std::vector<Lead>& prefix,
                      bool first_try, bool& gate_known) {
    ShotOutcome outcome;
    if (!StartAttempt(prefix, stage.note)) {
      outcome.shot = ShotFor(stage, m, aim, options_);
      return outcome;
    }
    if (!gate_known) {
      // A first try at a later part meets the level as a straight play brings it there:
      // its copy was built when the level started, not by this retry.
      const float here = static_cast<float>(driver().CopyAge());
      stage.gate_clock = !first_try || stage.car > 0 ? here
                         : part_gate_clock_ >= 0     ? part_gate_clock_
                                                     : std::max(here, kLevelStartClock);
      gate_known = true;
    }
    outcome = driver().Fire(ShotFor(stage, m, aim, options_), options_.keep_paths);
    if (outcome.end == ShotEnd::kFailed) driver().AwaitFailScreen();
    return outcome;
  }

  // Moment `m` of a first-try sweep, which only finds the plan's shot (the measures read the
  // retry's sweep): each shot there first idles the copy to the straight play's clock, the
  // dearest shots of a solve. Every third aim is fired, so no window of the margin's width
  // is missed; between two that end alike the aims are taken to end the same, and where they
  // differ each is fired. The three middle aims of every window wide enough to play are
  // fired too, and should one end otherwise than taken, the whole moment is fired.
  void SweepForPlan(StageSolution& stage, int m, const std::vector<Lead>& prefix,
                    bool& gate_known) {
    const int n = stage.positions;
    const std::size_t row = stage.outcomes.size();
    stage.outcomes.resize(row + static_cast<std::size_t>(n));
    std::vector<char> fired(static_cast<std::size_t>(n), 0);
    const auto at = [&](int aim) -> ShotOutcome& {
      return stage.outcomes[row + static_cast<std::size_t>(aim)];
    };
    const auto fire = [&](int aim) {
      if (fired[static_cast<std::size_t>(aim)]) return;
      at(aim) = Attempt(stage, m, aim, prefix, true, gate_known);
      fired[static_cast<std::size_t>(aim)] = 1;
    };
    const auto alike = [](const ShotOutcome& a, const ShotOutcome& b) {
      return a.end == b.end && (a.end != ShotEnd::kParked || a.slot == b.slot);
    };
    const int stride = std::clamp(options_.margin, 1, 3);
    std::vector<int> sampled;
    for (int aim = 0; aim < n; aim += stride) sampled.push_back(aim);
    if (sampled.back() != n - 1) sampled.push_back(n - 1);
    for (int aim : sampled) fire(aim);
    for (std::size_t i = 0; i + 1 < sampled.size(); ++i) {
      const int a = sampled[i], b = sampled[i + 1];
      const bool same = alike(at(a), at(b));
      for (int aim = a + 1; aim < b; ++aim) {
        if (!same) {
          fire(aim);
          continue;
        }
        ShotOutcome taken = at(a);
        taken.shot = ShotFor(stage, m, aim, options_);
        taken.path.clear();
        at(aim) = std::move(taken);
      }
    }
    // The later moments are not swept yet: the windows of this row alone.
    bool differs = false;
    for (int first = 0; first < n;) {
      int last = first;
      if (at(first).end == ShotEnd::kParked)
        while (last + 1 < n && alike(at(last + 1), at(first))) ++last;
      const AimWindow w{m, at(first).slot, first, last};
      if (at(first).end == ShotEnd::kParked && w.Width() >= options_.margin)
        for (int aim = std::max(w.first, w.Middle() - 1); aim <= std::min(w.last, w.Middle() + 1);
             ++aim) {
          if (fired[static_cast<std::size_t>(aim)]) continue;
          const ShotOutcome taken = at(aim);
          fire(aim);
          if (!alike(taken, at(aim))) differs = true;
        }
      first = last + 1;
    }
    if (differs)
      for (int aim = 0; aim < n; ++aim) fire(aim);
  }

  ShotDriver& driver() { return session_.Driver(); }
  // The level copy's age when the current part's gate opens in a straight play from the
  // level's start; -1 for the first part, whose gate opens with the retry's.
  float part_gate_clock_ = -1;
  bool AwaitNextCar(const PlayerManager* before) { return driver().AwaitNextCar(before); }

  // A fresh attempt at the current part, with the cars before this one parked.
  bool StartAttempt(const std::vector<Lead>& prefix, std::string& note) {
    // Each attempt begins with a retry, whatever state the last shot left the part in.
    if (!driver().Retry()) {
      note = "the touch gate did not open after a retry";
      return false;
    }
    for (const Lead& lead : prefix) {
      // Remembered before firing, as AwaitNextCar needs the car that was current before the shot
      // to tell when another has taken over.
      PlayerManager* before = driver().Game().currentPlayer;
      ShotOutcome first = driver().Fire(lead.shot, options_.keep_paths);
      // Parking is not enough: the later car is swept on the assumption that this one stands in a
      // given slot, so a different slot makes the attempt useless.
      if (first.end != ShotEnd::kParked || first.slot != lead.slot) {
        note = "an earlier car's shot did not park again in slot " + std::to_string(lead.slot);
        if (first.end == ShotEnd::kFailed) driver().AwaitFailScreen();
        return false;
      }
      if (!AwaitNextCar(before)) {
        note = "the next car did not come in";
        return false;
      }
    }
    return true;
  }

  // Sweeps the shots of a part one after another: each later car is swept with the earlier ones
  // parked by their chosen shots. For an earlier car every slot it can reach with a margin is
  // tried until the cars after it can park too.
  std::vector<StageSolution> SolveFrom(int p, int car, int cars, const std::vector<Lead>& prefix) {
    StageSolution stage = Sweep(p, car, prefix);
    // The plan's shots: a later car's sweep already meets the part as a first try does (the
    // cars before it fire at their clocks), the first car's is swept again as a straight play
    // meets it. Without moving obstacles the age of the copy changes nothing.
    StageSolution first;
    if (car == 0 && stage.timed) {
      first = Sweep(p, car, prefix, true);
    } else if (car == 0) {
      first.waits = stage.waits;
      first.positions = stage.positions;
      first.windows = stage.windows;
      first.gate_clock =
          part_gate_clock_ >= 0 ? part_gate_clock_ : std::max(stage.gate_clock, kLevelStartClock);
    }
    const StageSolution& plan = car == 0 ? first : stage;
    Choose(stage);
    if (car + 1 >= cars) {
      ChoosePlan(stage, plan);
      return {std::move(stage)};
    }
    std::vector<int> tried;
    std::vector<StageSolution> best;
    for (const AimWindow& window : plan.windows) {
      if (window.Width() < options_.margin) break;
      if (std::find(tried.begin(), tried.end(), window.slot) != tried.end()) continue;
      tried.push_back(window.slot);
      Lead lead{ShotFor(plan, window.moment, window.Middle(), options_), window.slot};
      std::vector<Lead> longer = prefix;
      longer.push_back(lead);
      std::vector<StageSolution> rest = SolveFrom(p, car + 1, cars, longer);
      const bool good =
          std::all_of(rest.begin(), rest.end(), [](const StageSolution& s) { return s.winnable; });
      if (best.empty() || good) {
        stage.planned = lead.shot;
        stage.planned_slot = lead.slot;
        best = std::move(rest);
      }
      if (good) break;
    }
    if (!stage.planned) ChoosePlan(stage, plan);
    // The retry's choice for the tables: its widest window into the slot the plan took.
    for (const AimWindow& window : stage.windows)
      if (window.slot == stage.planned_slot && window.Width() >= options_.margin) {
        stage.chosen = ShotFor(stage, window.moment, window.Middle(), options_);
        stage.chosen_slot = window.slot;
        break;
      }
    if (best.empty()) {
      for (int later = car + 1; later < cars; ++later) {
        StageSolution none;
        none.part = p;
        none.car = later;
        none.positions = options_.positions;
        none.note = "no earlier car parks with a margin, so this one was not tried";
        best.push_back(std::move(none));
      }
    }
    best.insert(best.begin(), std::move(stage));
    return best;
  }

  bool SolvePart(int p) {
    // A part has one car for each parking slot; a part without slots still gets one stage.
    const int cars =
        std::max<int>(1, static_cast<int>(driver().CurrentPart()->GetParkingScripts().size()));
    for (StageSolution& stage : SolveFrom(p, 0, cars, {})) out_.stages.push_back(std::move(stage));
    return true;
  }

  // The plan's shot: the middle of the widest window a first try meets; failing that, the
  // retry's choice at the first try's clock.
  void ChoosePlan(StageSolution& stage, const StageSolution& plan) {
    if (!plan.windows.empty() && plan.windows.front().Width() >= options_.margin) {
      const AimWindow& best = plan.windows.front();
      stage.planned = ShotFor(plan, best.moment, best.Middle(), options_);
      stage.planned_slot = best.slot;
    } else if (stage.chosen) {
      stage.planned = stage.chosen;
      stage.planned->clock = plan.gate_clock + stage.chosen->wait;
      stage.planned_slot = stage.chosen_slot;
      stage.note = "no window where a first try meets the part; the plan may miss";
    }
  }

  // Aims for the middle of the widest window, where a small error to either side still parks.
  void Choose(StageSolution& stage) {
    if (stage.windows.empty()) return;
    const AimWindow& best = stage.windows.front();
    stage.chosen = ShotFor(stage, best.moment, best.Middle(), options_);
    stage.chosen_slot = best.slot;
  }

  // Plays part p with its chosen shots and moves on to the next part or the level's end.
  bool Advance(int p, int parts) {
    std::vector<StageSolution*> stages;
    for (StageSolution& s : out_.stages)
      if (s.part == p) stages.push_back(&s);
    for (StageSolution* s : stages) {
      if (!s->winnable || !s->planned) {
        out_.note = "part " + std::to_string(p) + " has no winning shot" +
                    (stages.size() > 1 ? " for car " + std::to_string(s->car + 1) : "");
        return false;
      }
    }
    if (!driver().Retry()) {
      out_.note = "the touch gate did not open after a retry";
      return false;
    }
    for (std::size_t i = 0; i < stages.size(); ++i) {
      PlayerManager* before = driver().Game().currentPlayer;
      ShotOutcome outcome = driver().Fire(*stages[i]->planned, options_.keep_paths);
      if (outcome.end != ShotEnd::kParked) {
        out_.note = "part " + std::to_string(p) +
                    ": the chosen shot did not park when played again (" +
                    ShotEndName(outcome.end) +
                    (outcome.hit_kind.empty() ? "" : " on " + outcome.hit_kind) + ")";
        return false;
      }
      if (i + 1 < stages.size() && !AwaitNextCar(before)) {
        out_.note = "part " + std::to_string(p) + ": the next car did not come in";
        return false;
      }
    }
    LevelManager& levels = driver().Levels();
    if (p + 1 < parts) {
      if (!driver().Until(
              [&] { return levels.partIndex == p + 1 && !driver().Game().IsBlockTouch; },
              driver().FramesFor(4))) {
        out_.note = "the level did not move on to part " + std::to_string(p + 1);
        return false;
      }
      // The shots were fired at their clocks, so this copy is as old as a straight play's.
      part_gate_clock_ = static_cast<float>(driver().CopyAge());
      return true;
    }
    if (!driver().Until([&] { return levels.partIndex >= parts; }, driver().FramesFor(2))) {
      out_.note = "the level did not complete after its last part";
      return false;
    }
    if (LevelScript* level = levels.level; level && level->bossMove) {
      driver().Frame();
      if (level->bossMove->CurrentState() != "WinMove") {
        out_.note = "the boss truck did not drive off";
        return false;
      }
    }
    return true;
  }

  const LevelSolveOptions& options_;
  LevelSolution& out_;
  Session session_;
};

}  // namespace

LevelSolution SolveLevel(const LevelSolveRequest& request) {
  const auto started = std::chrono::steady_clock::now();
  LevelSolution out;
  out.name = request.level_name;
  {
    // The solver lives in its own block so that its engine and temporary folder are gone before
    // the clock is read; wall_seconds therefore includes the clean-up.
    Solver solver(request, out);
    solver.Run();
    out.shots = solver.Shots();
    // A broken level leaves game_seconds at its default, as no play was measured.
    if (!out.broken) out.game_seconds = solver.GameSeconds();
  }
  out.wall_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return out;
}

}  // namespace skidlane
