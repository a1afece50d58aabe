#include "game/devtools/autoplay.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <future>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include "game/devtools/shot_driver.h"
#include "game/gameplay/game_manager.h"
#include "game/gameplay/player_manager.h"
#include "game/garage/jing_xi_pop_up.h"
#include "game/levels/level_manager.h"
#include "game/screens/game_ui_manager.h"
#include "game/screens/level_fail.h"
#include "game/services/progress/application_model.h"
#include "platform/core/engine.h"
#include "platform/core/resources.h"
#include "platform/physics/physics_world.h"
#include "platform/ui/ui.h"

namespace skidlane {

using platform::Vector2;
using platform::ui::Button;
using UIType = GameUIManager::UIType;

ButtonRole RoleOfMethod(const std::string& method) {
  const auto has = [&](std::initializer_list<const char*> words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* w) { return method.find(w) != std::string::npos; });
  };
  // The garage, settings and store pages lead away from the levels.
  if (has({"Skin", "Trail", "Setting", "Sound", "Music", "Vibrat", "Rate", "Mail", "Privacy", "Buy",
           "Back", "Store", "Garage", "Retry", "Pause", "Home", "Feedback"}))
    return ButtonRole::kAvoid;
  if (has({"NoThanks", "Lose", "Close", "Cancel", "Skip"})) return ButtonRole::kDecline;
  if (has({"Next", "Continue"})) return ButtonRole::kOnward;
  return ButtonRole::kOffer;
}

std::string FormatAutoplayLine(const AutoplayLine& line) {
  std::string out = line.level + ": " + std::to_string(line.shots) +
                    (line.shots == 1 ? " shot, " : " shots, ") + line.result;
  if (!line.taps.empty()) {
    out += "; tapped";
    for (std::size_t i = 0; i < line.taps.size(); ++i) out += (i ? ", " : " ") + line.taps[i];
  }
  if (!line.note.empty()) out += " (" + line.note + ")";
  if (!line.misses.empty()) {
    out += "; missed";
    for (std::size_t i = 0; i < line.misses.size(); ++i) out += (i ? ", " : " ") + line.misses[i];
  }
  if (line.memory.resident > 0) {
    char figures[160];
    std::snprintf(figures, sizeof figures,
                  " [rss %.1f MB, peak %.1f MB, heap %zu kB; %zu objects, %zu components, %zu "
                  "bodies, %zu templates]",
                  static_cast<double>(line.memory.resident) / 1e6,
                  static_cast<double>(line.memory.peak_resident) / 1e6,
                  line.memory.heap_in_use / 1000, line.objects, line.components, line.bodies,
                  line.templates);
    out += figures;
  }
  return out;
}

namespace {

std::string FormatSeconds(float seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(seconds));
  return text;
}

struct Candidate {
  Button* button = nullptr;
  ButtonRole role = ButtonRole::kAvoid;
  std::string label;
};

// The role of a button: the most cautious of its bindings' roles.
std::optional<Candidate> Classify(Button& button) {
  if (button.on_click.empty()) return std::nullopt;
  Candidate c{&button, ButtonRole::kOffer,
              button.on_click.front().component + "." + button.on_click.front().method};
  for (const platform::ui::UiAction& action : button.on_click)
    c.role = std::max(c.role, RoleOfMethod(action.method));
  return c;
}

// Buttons a finger could press now: shown, interactable, on screen and on top where it lands.
std::vector<Candidate> PressableButtons(platform::Engine& engine) {
  std::vector<Candidate> out;
  const Vector2 screen = engine.GetInput().ScreenSize();
  for (platform::SceneObject* root : engine.Roots()) {
    for (Button* button : root->GetComponentsInChildren<Button>()) {
      if (!button->IsActiveAndEnabled() || !button->IsInteractable()) continue;
      const std::array<Vector2, 4> corners = platform::ui::ScreenCorners(button->Object());
      Vector2 centre{0}, lo = corners[0], hi = corners[0];
      for (const Vector2& c : corners) {
        centre += c * 0.25f;
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
      }
      if (hi.x - lo.x < 8 || hi.y - lo.y < 8) continue;  // still popping in, or collapsed
      if (centre.x < 0 || centre.y < 0 || centre.x > screen.x || centre.y > screen.y) continue;
      const std::vector<platform::ui::UiHit> hits = platform::ui::HitTest(engine, centre);
      if (hits.empty()) continue;
      const platform::SceneObject* top = hits.front().object;
      if (top != &button->Object() && !top->IsDescendantOf(button->Object())) continue;
      if (std::optional<Candidate> c = Classify(*button)) out.push_back(*c);
    }
  }
  return out;
}

class Player {
 public:
  Player(platform::Engine& engine, const AutoplayOptions& options)
      : engine_(engine),
        options_(options),
        driver_(engine, options.solve.frame_seconds, options.solve.screen.x) {}

  AutoplayLine Play(const LevelSolution& plan) {
    AutoplayLine line;
    line.level = plan.name;
    const int level_before = ApplicationModel::CurrentLevel();
    GameManager* game = GameManager::Instance();
    if (!game || !game->levelManager) {
      line.result = "stopped: the game scene has no GameManager";
      return line;
    }
    if (plan.broken) {
      line.result = "broken: " + plan.error;
      return line;
    }
    if (!plan.Winnable()) {
      line.result =
          "stopped: no winning shots found" + (plan.note.empty() ? "" : " (" + plan.note + ")");
      return line;
    }
    if (!game->levelManager->level) {
      line.result = "stopped: " + game->levelManager->LoadError();
      return line;
    }
    // The level waits on the home screen for its first touch. A touch that lands while the
    // last screen still fades out counts as a button press, so try again a few times.
    bool started = false;
    for (int attempt = 0; attempt < 6 && !started; ++attempt) {
      if (!game->isLevelFirstTouch) driver_.TapMiddle();
      started = driver_.Until([&] { return !game->IsBlockTouch; }, driver_.FramesFor(0.5f));
    }
    if (!started) {
      line.result = "stopped: the level did not start";
      return line;
    }
    const int parts = static_cast<int>(plan.part_slots.size());
    for (int p = 0; p < parts; ++p) {
      std::vector<const StageSolution*> stages;
      for (const StageSolution& s : plan.stages)
        if (s.part == p) stages.push_back(&s);
      if (!PlayPart(stages, line)) {
        line.result = "stopped: part " + std::to_string(p + 1) + " was not won in " +
                      std::to_string(options_.tries_per_part) + " tries";
        return line;
      }
      if (p + 1 < parts &&
          !driver_.Until(
              [&] { return game->levelManager->partIndex == p + 1 && !game->IsBlockTouch; },
              driver_.FramesFor(4))) {
        line.result = "stopped: the level did not move on to part " + std::to_string(p + 2);
        return line;
      }
    }
    line.won = true;
    line.result = "won";
    FollowScreens(level_before, line);
    return line;
  }

 private:
  // Every car of a part with its chosen shot; a miss is retried from the fail screen.
  bool PlayPart(const std::vector<const StageSolution*>& stages, AutoplayLine& line) {
    for (int attempt = 0; attempt < options_.tries_per_part; ++attempt) {
      bool parked_all = true;
      for (std::size_t k = 0; k < stages.size() && parked_all; ++k) {
        if (!stages[k]->planned) return false;
        const PlayerManager* car = driver_.Game().currentPlayer;
        ShotOutcome outcome = driver_.Fire(*stages[k]->planned, false);
        ++line.shots;
        if (outcome.end != ShotEnd::kParked) {
          parked_all = false;
          line.misses.push_back(
              "part " + std::to_string(stages[k]->part + 1) + " car " +
              std::to_string(stages[k]->car + 1) + " try " + std::to_string(attempt + 1) + ": " +
              ShotEndName(outcome.end) +
              (outcome.hit_kind.empty() ? "" : " on " + outcome.hit_kind) +
              (outcome.late > 0 ? " (fired " + FormatSeconds(outcome.late) + " s after its clock)"
                                : ""));
          RetryAfterMiss(outcome, line);
        } else if (k + 1 < stages.size() && !driver_.AwaitNextCar(car)) {
          return false;
        }
      }
      if (parked_all) return true;
    }
    return false;
  }

  // A player retries from the fail screen's button; a shot that never ended has no screen.
  void RetryAfterMiss(const ShotOutcome& outcome, AutoplayLine& line) {
    GameManager& game = driver_.Game();
    if (outcome.end == ShotEnd::kFailed) {
      driver_.AwaitFailScreen();
      LevelFail* fail = engine_.FindComponent<LevelFail>();
      if (fail && fail->retryBtn && fail->Object().ActiveInHierarchy()) {
        platform::SceneObject& button = fail->retryBtn->Object();
        driver_.Until([&] { return button.GetTransform().LocalScale().x > 0.99f; },
                      driver_.FramesFor(2));
        driver_.TapWidget(button);
        if (driver_.Until([&] { return !game.IsBlockTouch && game.currentPlayer; },
                          driver_.FramesFor(3)))
          return;
      }
    }
    if (line.note.empty()) line.note = "a shot was retried without the fail screen";
    driver_.Retry();
  }

  // After a won level: tap through whatever screens come up until the next level waits.
  void FollowScreens(int level_before, AutoplayLine& line) {
    GameManager& game = driver_.Game();
    GameUIManager* ui = GameUIManager::Instance();
    std::vector<platform::Ref<Button>> pressed;
    const auto was_pressed = [&](const Button* b) {
      return std::any_of(pressed.begin(), pressed.end(),
                         [b](const platform::Ref<Button>& r) { return r.get() == b; });
    };
    float idle = 0;
    const int step = driver_.FramesFor(0.1f);
    for (float t = 0; t < 90; t += 0.1f) {
      driver_.Frames(step);
      if (ApplicationModel::CurrentLevel() != level_before && !game.isLevelFirstTouch && ui &&
          ui->m_CurrentType == UIType::_MENU)
        return;
      std::vector<Candidate> buttons = PressableButtons(engine_);
      // In the garage the run only leaves: it equips and buys nothing.
      if (ui && ui->m_CurrentType == UIType::_SKIN)
        std::erase_if(buttons,
                      [](const Candidate& c) { return c.label != "SkinPage.OnBackBtnClick"; });
      std::optional<Candidate> pick;
      for (ButtonRole role : {ButtonRole::kOffer, ButtonRole::kOnward}) {
        for (const Candidate& c : buttons)
          if (c.role == role && !was_pressed(c.button)) {
            pick = c;
            break;
          }
        if (pick) break;
      }
      // Declining is the last resort, when nothing else leads on for a while.
      if (!pick && idle > 3)
        for (const Candidate& c : buttons)
          if (c.role == ButtonRole::kDecline && !was_pressed(c.button)) {
            pick = c;
            break;
          }
      // With a car to buy, the level-complete screen leads on only through the garage, whose
      // back button goes home to the next level.
      if (!pick && idle > 1)
        for (const Candidate& c : buttons)
          if ((c.label == "LevelComplete.OnSkinBtnClick" || c.label == "SkinPage.OnBackBtnClick") &&
              !was_pressed(c.button)) {
            pick = c;
            break;
          }
      if (pick) {
        pressed.push_back(pick->button);
        line.taps.push_back(pick->label);
        driver_.TapWidget(pick->button->Object());
        idle = 0;
        continue;
      }
      idle += 0.1f;
      // No screen came up after the win (a layout without one): go on as the level-complete
      // screen's next button would.
      // A pop-up over the game (the surprise gift revealing its prize) is still on its way.
      const bool popup = ui && ui->jingXiPopUp && ui->jingXiPopUp->Object().ActiveInHierarchy();
      if (idle > 4 && ui && !popup &&
          (ui->m_CurrentType == UIType::_INGAME || ui->m_CurrentType == UIType::_NONE) &&
          ApplicationModel::CurrentLevel() == level_before) {
        line.note = "no screen after the win: the next level was set up directly";
        ApplicationModel::NextLevel();
        driver_.AlignToSteps(0);
        game.GameInit(true);
        driver_.Frames(2);
        return;
      }
    }
    line.result = "won, but the screens after it did not lead to the next level";
    line.won = false;
  }

  platform::Engine& engine_;
  const AutoplayOptions& options_;
  ShotDriver driver_;
};

}  // namespace

std::vector<AutoplayLine> Autoplay(platform::Engine& engine, const AutoplayOptions& options,
                                   const std::function<void(const AutoplayLine&)>& report) {
  std::vector<AutoplayLine> lines;
  if (options.levels <= 0) return lines;
  const std::vector<std::string>& names = ApplicationModel::LevelNameLst();
  // Levels are solved a few ahead, each in a thread of its own with an engine of its own. Three
  // keep the player waiting little; each more adds a late level's whole solving engine to the
  // peak for a few seconds less over a hundred levels.
  const int ahead = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 3u));
  std::map<int, std::shared_future<LevelSolution>> plans;
  const auto plan_for = [&](int index) {
    if (plans.count(index) || names.empty()) return;
    const std::string& name = names[static_cast<std::size_t>(index) % names.size()];
    if (!options.plans.empty()) {
      std::ifstream in(options.plans / (name + ".plan"));
      std::stringstream text;
      text << in.rdbuf();
      if (std::optional<LevelSolution> kept = ParsePlan(text.str()); kept && kept->name == name) {
        std::promise<LevelSolution> ready;
        ready.set_value(std::move(*kept));
        plans[index] = ready.get_future().share();
        return;
      }
    }
    LevelSolveRequest request;
    request.level_name = name;
    request.content_root = engine.GetResources().Root();
    request.options = options.solve;
    request.seed = engine.GetRandom().CurrentSeed();
    request.options.keep_paths = false;
    request.options.first_window_only = true;
    plans[index] = std::async(std::launch::async, [request]() mutable {
                     // The quick sweep may pick a shot at the edge of what works; the whole
                     // sweep then finds the widest window over every firing moment.
                     LevelSolution quick = SolveLevel(request);
                     if (quick.broken || quick.Winnable()) {
                       platform::ReturnFreeMemory();
                       return quick;
                     }
                     request.options.first_window_only = false;
                     LevelSolution whole = SolveLevel(request);
                     platform::ReturnFreeMemory();
                     return whole;
                   }).share();
  };
  Player player(engine, options);
  for (int i = 0; i < options.levels; ++i) {
    // From where the progress is (a skipped level moves it on), a few levels ahead.
    const int current = ApplicationModel::CurrentLevel();
    for (int j = 0; j < std::min(options.levels - i, ahead); ++j) plan_for(current + j);
    AutoplayLine line = player.Play(plans[current].get());
    // Each level leaves the heaps of the player and of the solvers that finished with free
    // pages in between; given back, they do not add up with the next level's.
    // The next level read ahead is parsed in full first, so the figures do not depend on how
    // far its worker got.
    engine.GetResources().FinishReadingAhead();
    platform::ReturnFreeMemory();
    line.memory = platform::ReadProcessMemory();
    line.objects = engine.ObjectCount();
    line.components = engine.LiveComponentCount();
    if (const auto* world = engine.FindSystem<platform::PhysicsWorld>())
      line.bodies = world->BodyCount();
    line.templates = engine.GetResources().CachedTemplateCount();
    // A played level's plan is not needed again (a level met again past the last is solved
    // anew), so a long run holds only the plans ahead.
    plans.erase(plans.begin(), plans.upper_bound(current));
    if (!options.keep_lines) lines.clear();
    lines.push_back(line);
    if (report) report(line);
    if (!line.won) break;
  }
  return lines;
}

}  // namespace skidlane
