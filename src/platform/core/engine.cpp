#include "platform/core/engine.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdlib>
#include <iterator>

#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/core/template.h"
#include "platform/core/tween.h"

namespace platform {
namespace {
thread_local Engine* g_current = nullptr;
constexpr double kStepEpsilon = 1e-7;
}  // namespace

std::size_t detail::NextTypeSlot() {
  static std::atomic<std::size_t> next{0};
  return next++;
}

Engine::Engine(EngineDesc desc)
    : desc_(std::move(desc)),
      sequences_(time_),
      tweens_(std::make_unique<TweenEngine>(*this)),
      resources_(std::make_unique<Resources>(desc_.content_root.empty() ? FindContentRoot()
                                                                        : desc_.content_root)) {
  if (desc_.seed) random_.Seed(*desc_.seed);
  previous_current_ = g_current;
  g_current = this;
}

Engine::~Engine() {
  tearing_down_ = true;
  // Objects go first, so their components can still reach systems and state while they leave.
  while (!roots_.empty()) DestroyNow(*roots_.back());
  while (!objects_.empty()) DestroyNow(*objects_.back());  // detached template leftovers
  tweens_.reset();
  systems_by_type_.clear();
  system_cache_.clear();
  while (!systems_.empty()) systems_.pop_back();  // newest first: later systems may use earlier
  states_.clear();
  state_cache_.clear();
  g_current = previous_current_;
}

Engine& Engine::Current() {
  if (!g_current) {
    Log::Error("no engine is running on this thread");
    std::abort();
  }
  return *g_current;
}

bool Engine::HasCurrent() {
  return g_current != nullptr;
}

// >> objects

SceneObject& Engine::NewObject(std::string name) {
  auto made = std::make_unique<SceneObject>(*this, std::move(name));
  SceneObject& object = *made;
  object_index_[&object] = objects_.size();
  objects_.push_back(std::move(made));
  return object;
}

SceneObject& Engine::CreateObject(std::string name, SceneObject* parent) {
  SceneObject& object = NewObject(std::move(name));
  if (parent) {
    object.parent_ = parent;
    object.ParentChanged();
    parent->children_.push_back(&object);
    if (parent->in_scene_) JoinScene(object);
  } else {
    AddRoot(object);
    JoinScene(object);
  }
  return object;
}

void Engine::AddRoot(SceneObject& object) {
  roots_.push_back(&object);
}

void Engine::JoinScene(SceneObject& object) {
  std::vector<SceneObject*> pending{&object};
  while (!pending.empty()) {
    SceneObject* next = pending.back();
    pending.pop_back();
    next->in_scene_ = true;
    for (SceneObject* child : next->children_) pending.push_back(child);
  }
  object.UpdateHierarchyActivity(object.parent_ ? object.parent_->active_in_hierarchy_ : true);
}

void Engine::Destroy(SceneObject& object) {
  if (object.destroying_) return;
  std::vector<SceneObject*> pending{&object};
  while (!pending.empty()) {
    SceneObject* next = pending.back();
    pending.pop_back();
    next->destroying_ = true;
    for (auto& c : next->components_) c->destroying_ = true;
    for (SceneObject* child : next->children_) pending.push_back(child);
  }
  doomed_objects_.push_back(&object);
}

void Engine::Destroy(Component& component) {
  if (component.destroying_) return;
  component.destroying_ = true;
  doomed_components_.push_back(&component);
}

Result<SceneObject*> Engine::Instantiate(std::string_view template_name, SceneObject* parent) {
  Result<const TemplateNode*> node = resources_->LoadTemplate(template_name);
  if (!node) return Error{node.error()};
  return Instantiate(**node, parent, template_name);
}

Result<SceneObject*> Engine::Instantiate(const TemplateNode& node, SceneObject* parent,
                                         std::string_view source_name) {
  TemplateBuilder builder(*this, source_name);
  Result<SceneObject*> built = builder.Build(node);
  if (!built) return built;
  SceneObject& root = **built;
  if (parent) {
    root.parent_ = parent;
    root.ParentChanged();
    parent->children_.push_back(&root);
    if (parent->in_scene_) JoinScene(root);
  } else {
    AddRoot(root);
    JoinScene(root);
  }
  return &root;
}

SceneObject* Engine::FindObject(std::string_view name) const {
  std::vector<SceneObject*> pending(roots_.rbegin(), roots_.rend());
  while (!pending.empty()) {
    SceneObject* next = pending.back();
    pending.pop_back();
    if (next->Name() == name && !next->destroying_) return next;
    for (auto it = next->children_.rbegin(); it != next->children_.rend(); ++it)
      pending.push_back(*it);
  }
  return nullptr;
}

// >> scenes

void Engine::KeepAcrossScenes(SceneObject& object) {
  SceneObject* root = &object;
  while (root->parent_) root = root->parent_;
  root->persistent_ = true;
}

void Engine::UnloadScene() {
  for (SceneObject* root : std::vector<SceneObject*>(roots_))
    if (!root->persistent_) Destroy(*root);
}

// >> lifecycle

void Engine::Activate(SceneObject& object) {
  std::vector<Component*> components;
  for (auto& c : object.components_) components.push_back(c.get());
  for (Component* c : components) {
    if (c->destroying_ && c->created_) continue;
    if (!object.active_in_hierarchy_) return;  // a hook switched the object off again
    if (!c->created_) {
      Register(*c);
      c->OnCreate();
    }
    if (c->enabled_ && object.active_in_hierarchy_ && !c->activated_ && !c->destroying_)
      ActivateComponent(*c);
  }
}

void Engine::Deactivate(SceneObject& object) {
  std::vector<Component*> components;
  for (auto& c : object.components_) components.push_back(c.get());
  for (Component* c : components) {
    sequences_.StopOwnedBy(c);
    DeactivateComponent(*c);
  }
}

void Engine::ActivateComponent(Component& component) {
  component.activated_ = true;
  RefreshHooks(component);
  component.OnActivate();
  if (!component.started_) pending_first_frame_.push_back(&component);
}

void Engine::DeactivateComponent(Component& component) {
  if (!component.activated_) return;
  component.activated_ = false;
  RefreshHooks(component);
  component.OnDeactivate();
}

void Engine::OnComponentAdded(Component& component) {
  SceneObject& object = *component.object_;
  if (!object.in_scene_ || !object.active_in_hierarchy_) return;
  Register(component);
  component.OnCreate();
  if (component.enabled_ && object.active_in_hierarchy_ && !component.activated_ &&
      !component.destroying_)
    ActivateComponent(component);
}

void Engine::Register(Component& component) {
  component.created_ = true;
  component.live_slot_ = static_cast<int>(live_.size());
  live_.push_back(&component);
  ++live_count_;
  step_hooks_.Add(component);
  frame_hooks_.Add(component);
  RefreshHooks(component);
}

void Engine::Unregister(Component& component) {
  if (component.live_slot_ >= 0) {
    live_[component.live_slot_] = nullptr;
    component.live_slot_ = -1;
    --live_count_;
  }
  step_hooks_.Remove(component);
  frame_hooks_.Remove(component);
}

void Engine::RefreshHooks(const Component& component) {
  const bool runnable = component.activated_ && component.started_;
  step_hooks_.SetRunnable(component, runnable);
  frame_hooks_.SetRunnable(component, runnable);
}

void Engine::CompactLists() {
  if (live_count_ * 2 < live_.size()) {
    std::erase(live_, nullptr);
    for (std::size_t i = 0; i < live_.size(); ++i) live_[i]->live_slot_ = static_cast<int>(i);
  }
  step_hooks_.Compact();
  frame_hooks_.Compact();
}

// >> hook lists

void Engine::HookList::Add(Component& component) {
  if (component.*slot_ >= 0) return;
  component.*slot_ = static_cast<int>(entries_.size());
  entries_.push_back(&component);
  if (entries_.size() > runnable_.size() * 64) runnable_.push_back(0);
}

void Engine::HookList::Remove(Component& component) {
  const int slot = component.*slot_;
  if (slot < 0) return;
  entries_[slot] = nullptr;
  runnable_[slot / 64] &= ~(std::uint64_t{1} << (slot % 64));
  component.*slot_ = -1;
  ++holes_;
}

void Engine::HookList::SetRunnable(const Component& component, bool runnable) {
  const int slot = component.*slot_;
  if (slot < 0) return;
  const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
  if (runnable)
    runnable_[slot / 64] |= bit;
  else
    runnable_[slot / 64] &= ~bit;
}

template <class Call>
void Engine::HookList::Walk(Call&& call) {
  const std::size_t count = entries_.size();
  for (std::size_t word = 0; word * 64 < count; ++word) {
    const std::size_t in_word = std::min<std::size_t>(64, count - word * 64);
    std::uint64_t ahead = in_word == 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << in_word) - 1;
    // Read again after every call: a hook may switch receivers of this word on or off.
    while (const std::uint64_t bits = runnable_[word] & ahead) {
      const int bit = std::countr_zero(bits);
      ahead &= ~((std::uint64_t{2} << bit) - 1);
      call(*entries_[word * 64 + static_cast<std::size_t>(bit)]);
    }
  }
}

void Engine::HookList::Compact() {
  if (holes_ * 2 <= entries_.size()) return;
  std::erase(entries_, nullptr);
  runnable_.assign((entries_.size() + 63) / 64, 0);
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    Component& c = *entries_[i];
    c.*slot_ = static_cast<int>(i);
    if (c.activated_ && c.started_) runnable_[i / 64] |= std::uint64_t{1} << (i % 64);
  }
  holes_ = 0;
}

void Engine::RunPendingFirstFrames() {
  for (std::size_t i = 0; i < pending_first_frame_.size(); ++i) {
    Component* c = pending_first_frame_[i];
    if (c->started_ || !c->activated_) continue;
    c->started_ = true;
    RefreshHooks(*c);
    c->OnFirstFrame();
  }
  // Components that were deactivated before their first frame stay out until reactivated.
  pending_first_frame_.clear();
}

// >> frame

void Engine::Frame(float seconds) {
  if (!(seconds > 0)) seconds = 0;
  seconds = std::min(seconds, desc_.max_frame_seconds);
  time_.unscaled_delta_ = seconds;
  time_.delta_time_ = seconds * time_.time_scale_;
  time_.realtime_ += seconds;
  time_.game_time_ += time_.delta_time_;
  ++time_.frame_count_;

  input_.BeginFrame();
  RunPendingFirstFrames();

  // A receiver whose hook turns out to be the base's leaves the list.
  const auto step = [this](Component& c) {
    c.OnPhysicsStep();
    if (c.step_hook_unused_) step_hooks_.Remove(c);
  };
  const auto frame = [this](Component& c) {
    c.OnFrame();
    if (c.frame_hook_unused_) frame_hooks_.Remove(c);
  };

  fixed_accumulator_ += time_.delta_time_;
  while (fixed_accumulator_ + kStepEpsilon >= Time::kFixedStep) {
    fixed_accumulator_ -= Time::kFixedStep;
    sequences_.ResumeStepDue();
    step_hooks_.Walk(step);
    tweens_->Advance(Time::kFixedStep, Time::kFixedStep, true);
    for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->PhysicsStep(Time::kFixedStep);
    sequences_.EndPhysicsStep();
    RunPendingFirstFrames();
  }
  if (fixed_accumulator_ < 0) fixed_accumulator_ = 0;

  RunPendingFirstFrames();
  frame_hooks_.Walk(frame);

  sequences_.ResumeDue();
  tweens_->Advance(time_.delta_time_, time_.unscaled_delta_);
  for (std::size_t i = 0; i < systems_.size(); ++i) systems_[i]->FrameEnd();
  FlushDestroyed();
  // What joined late in the frame (a scene taking over at frame end) starts before it is
  // drawn: screens hidden in their first frame are never drawn.
  if (!pending_first_frame_.empty()) {
    RunPendingFirstFrames();
    FlushDestroyed();
  }
}

// >> destruction

void Engine::FlushDestroyed() {
  while (!doomed_objects_.empty() || !doomed_components_.empty()) {
    auto components = std::move(doomed_components_);
    doomed_components_.clear();
    for (Component* c : components) {
      // Its object may have gone in the same flush.
      SceneObject* owner = c->object_;
      if (owner && object_index_.count(owner) && !owner->destroying_) DestroyComponentNow(*c);
    }
    auto objects = std::move(doomed_objects_);
    doomed_objects_.clear();
    for (SceneObject* o : objects)
      if (object_index_.count(o)) DestroyNow(*o);
  }
  CompactLists();
}

void Engine::DestroyComponentNow(Component& component) {
  sequences_.StopOwnedBy(&component);
  DeactivateComponent(component);
  if (component.created_) component.OnDestroy();
  Unregister(component);
  component.lifetime_.End();
  auto& list = component.object_->components_;
  auto found =
      std::find_if(list.begin(), list.end(), [&](auto& c) { return c.get() == &component; });
  if (found != list.end()) list.erase(found);
}

void Engine::DestroyNow(SceneObject& object) {
  // Parents before children, so a hook of the parent may still reach its children: every
  // component of the subtree is deactivated, then destroyed, and only then is memory freed.
  std::vector<SceneObject*> tree{&object};
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (SceneObject* child : tree[i]->children_) tree.push_back(child);
  for (SceneObject* o : tree) {
    o->destroying_ = true;
    o->active_in_hierarchy_ = false;
    for (auto& c : o->components_) {
      c->destroying_ = true;
      sequences_.StopOwnedBy(c.get());
      DeactivateComponent(*c);
    }
  }
  for (SceneObject* o : tree) {
    for (auto& c : o->components_) {
      if (c->created_ && !c->lifetime_.Ended()) c->OnDestroy();
      Unregister(*c);
      c->lifetime_.End();
    }
  }
  FreeTree(object);
}

void Engine::FreeTree(SceneObject& object) {
  // Children created by the hooks above go with their parent. DestroyNow is safe on a child
  // whose hooks already ran: it skips them and frees the child.
  // Last child first: each then leaves from the back of its parent's list, in constant time.
  const std::vector<SceneObject*> children(object.children_);
  for (auto child = children.rbegin(); child != children.rend(); ++child)
    if (object_index_.count(*child)) DestroyNow(**child);
  object.lifetime_.End();
  Unlink(object);
  for (auto& c : object.components_) std::erase(pending_first_frame_, c.get());
  auto found = object_index_.find(&object);
  const std::size_t index = found->second;
  object_index_.erase(found);
  if (index != objects_.size() - 1) {
    std::swap(objects_[index], objects_.back());
    object_index_[objects_[index].get()] = index;
  }
  objects_.pop_back();
}

namespace {

// Searched from the back, where teardown takes objects from: a long list of siblings then goes
// in linear time, not quadratic.
void EraseOne(std::vector<SceneObject*>& list, const SceneObject* object) {
  const auto found = std::find(list.rbegin(), list.rend(), object);
  if (found != list.rend()) list.erase(std::next(found).base());
}

}  // namespace

void Engine::Unlink(SceneObject& object) {
  if (object.parent_) {
    EraseOne(object.parent_->children_, &object);
    object.parent_ = nullptr;
    object.ParentChanged();
  } else {
    EraseOne(roots_, &object);
  }
}

// >> content root

#ifdef SKIDLANE_BUILD_DIR
namespace {

// Whether `program` lies under `folder`, both taken as the file system has them.
bool Inside(const std::filesystem::path& program, const std::filesystem::path& folder) {
  std::error_code ignored;
  const std::filesystem::path base = std::filesystem::weakly_canonical(folder, ignored);
  const std::filesystem::path file = std::filesystem::weakly_canonical(program, ignored);
  auto [base_end, file_at] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
  return !base.empty() && base_end == base.end();
}

}  // namespace
#endif

Result<std::filesystem::path> LocateContentRoot(const std::filesystem::path& override_dir,
                                                const std::filesystem::path& program_path) {
  namespace fs = std::filesystem;
  std::error_code ignored;
  if (!override_dir.empty()) {
    if (fs::is_directory(override_dir, ignored)) return override_dir;
    return Error{"the content folder " + override_dir.string() + " is not a folder"};
  }
  if (const char* env = std::getenv("SKIDLANE_CONTENT"); env && *env) {
    if (fs::is_directory(env, ignored)) return fs::path(env);
    return Error{std::string("SKIDLANE_CONTENT names ") + env + ", which is not a folder"};
  }
  const fs::path program = program_path.empty() ? ProgramPath(nullptr) : program_path;
  std::string looked;
  if (!program.empty()) {
    const fs::path installed = fs::weakly_canonical(program, ignored).parent_path() / ".." /
                               "share" / "skidlane" / "content";
    const fs::path tidy = fs::weakly_canonical(installed, ignored);
    if (fs::is_directory(tidy, ignored)) return tidy;
    looked = (tidy.empty() ? installed : tidy).string();
  }
#ifdef SKIDLANE_BUILD_DIR
  // A program still in its build tree plays the content it was built with.
  if (!program.empty() && Inside(program, SKIDLANE_BUILD_DIR) &&
      fs::is_directory(SKIDLANE_SOURCE_CONTENT, ignored))
    return fs::path(SKIDLANE_SOURCE_CONTENT);
#endif
  std::string message = "no content found";
  if (!looked.empty()) message += "; looked in " + looked + " (beside " + program.string() + ")";
  return Error{message +
               "; install the game's content there, or name the folder with --content or "
               "SKIDLANE_CONTENT"};
}

std::filesystem::path FindContentRoot(const std::filesystem::path& override_dir,
                                      const std::filesystem::path& program_path) {
  Result<std::filesystem::path> found = LocateContentRoot(override_dir, program_path);
  return found ? *found : std::filesystem::path();
}

std::filesystem::path ProgramPath(const char* argv0) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && !self.empty()) return self;
  return argv0 ? std::filesystem::path(argv0) : std::filesystem::path();
}

}  // namespace platform
