#include "game/services/safe_area.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_name.h"
#include "platform/services/services.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/rect_transform.h"

namespace skidlane {

SKIDLANE_COMPONENT(AnroidNotchScreen);
SKIDLANE_COMPONENT(SafeAreaAdaptor);
SKIDLANE_COMPONENT(SafeArea);

namespace {

struct NotchState {
  platform::Ref<AnroidNotchScreen> notch;
  platform::Ref<SafeAreaAdaptor> adaptor;
  bool asked = false;  // the plug-in is asked once per process
  NotchScreenCallback callback;
};

NotchState& State() {
  return platform::Engine::Current().State<NotchState>();
}

// The one component of the type in the loaded scenes, or a new object carrying it; copies
// beyond one break the pattern and all go.
template <class T>
T* FindOrCreate(platform::Ref<T>& slot) {
  // While the slot holds a component, the walk over the loaded scenes is skipped.
  if (T* held = slot.get()) return held;
  platform::Engine& engine = platform::Engine::Current();
  std::vector<T*> found;
  for (platform::SceneObject* root : engine.Roots())
    for (T* c : root->GetComponentsInChildren<T>(true)) found.push_back(c);
  if (found.size() == 1) {
    slot = found.front();
    return found.front();
  }
  if (found.size() > 1) {
    platform::Log::Error("Class " + platform::TypeNameOf<T>() +
                         " exists multiple times in violation of singleton pattern. Destroying all "
                         "copies");
    for (T* c : found) engine.Destroy(c->Object());
  }
  // Also reached after several copies were destroyed, so the caller gets a new component in that
  // case too.
  T& made = engine.CreateObject(platform::TypeNameOf<T>()).template AddComponent<T>();
  slot = &made;
  return &made;
}

platform::Vector2 ScreenSize(platform::Engine& engine) {
  return platform::Services::Of(engine).GetDevice().Info().screen_size;
}

}  // namespace

// >> notch answer
void NotchScreenCallback::onResult(bool hasNotch, platform::NotchScreen screen,
                                   platform::Vector2 screen_size) {
  std::lock_guard<std::mutex> lock(mutex_);
  answer_.HasNotch = hasNotch;
  // Without a notch ready_ stays unset and no event follows; SafeArea() then returns the whole
  // window.
  if (!hasNotch) return;
  // A notch rectangle touching the top edge (left 400, top 0, right 680, bottom 100) gives x = 0
  // and y = 100, so 100 pixels are cut from the top. One touching the left edge (left 0, top 400,
  // right 100, bottom 680) gives x = 100 and y = 0.
  const float x = screen.top * screen.bottom == 0 ? 0.0f : static_cast<float>(screen.right);
  const float y = screen.left * screen.right == 0 ? 0.0f : static_cast<float>(screen.bottom);
  // Halves to even, as the answer's arithmetic asks.
  answer_.SafeArea = {x, y, std::nearbyint(screen_size.x - x), std::nearbyint(screen_size.y - y)};
  answer_.screen = screen_size;
  ready_ = true;
}

NotchScreenCallback::Answer NotchScreenCallback::Read() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return answer_;
}

std::optional<ScreenRect> NotchScreenCallback::TakeReady() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!ready_) return std::nullopt;
  // Cleared under the same lock that read it, so one answer is raised once; answer_ itself stays
  // for Read().
  ready_ = false;
  return answer_.SafeArea;
}

// >> notch screen
AnroidNotchScreen* AnroidNotchScreen::Instance() {
  return FindOrCreate(State().notch);
}

NotchScreenCallback& AnroidNotchScreen::Callback() {
  return State().callback;
}

void AnroidNotchScreen::OnCreate() {
  NotchState& state = State();
  if (state.asked) return;
  state.asked = true;
  const platform::Vector2 size = ScreenSize(GetEngine());
  // The lambda holds the callback in the shared state, not this component, so a late answer does
  // not depend on the component still existing.
  NotchScreenCallback* callback = &state.callback;
  platform::RequestNotchSize(platform::Services::Of(GetEngine()).GetDevice(),
                             [callback, size](bool has_notch, platform::NotchScreen notch) {
                               callback->onResult(has_notch, notch, size);
                             });
}

void AnroidNotchScreen::OnFrame() {
  // The answer reaches the panels on the main thread, however late it comes.
  if (std::optional<ScreenRect> ready = State().callback.TakeReady()) {
    OnSafeAreaReady.Raise(*ready);
    HandleSafeReady(*ready);
  }
}

void AnroidNotchScreen::OnDestroy() {
  // Only the component held in the slot clears it; destroying another copy leaves the slot alone.
  if (State().notch.get() == this) State().notch = nullptr;
}

ScreenRect AnroidNotchScreen::SafeArea() const {
  const NotchScreenCallback::Answer answer = State().callback.Read();
  platform::Engine& engine = GetEngine();
  const platform::Vector2 size = ScreenSize(engine);
  // The device's own safe area (status bar, home indicator); the whole window without one.
  const platform::DeviceInfo& info = platform::Services::Of(engine).GetDevice().Info();
  ScreenRect area = info.safe_area;
  if (area.Empty()) area = {0, 0, size.x, size.y};
  // A notch the device's own area already keeps clear of needs nothing more from the answer.
  const ScreenRect& cut = info.notch;
  const bool cut_inside = !cut.Empty() && cut.x < area.Right() && area.x < cut.Right() &&
                          cut.y < area.Top() && area.y < cut.Top();
  if (answer.HasNotch && (cut.Empty() || cut_inside)) {
    // The answer counts y from the top; turned to count from the bottom-left corner, scaled
    // to a window that has changed size since, and kept together with the device's area:
    // each cuts something the other may not know of.
    const platform::Vector2 k =
        answer.screen.x > 0 && answer.screen.y > 0 ? size / answer.screen : platform::Vector2(1);
    const ScreenRect r{answer.SafeArea.x * k.x, answer.SafeArea.y * k.y,
                       answer.SafeArea.width * k.x, answer.SafeArea.height * k.y};
    const ScreenRect notch{r.x, size.y - r.y - r.height, r.width, r.height};
    const float left = std::max(area.x, notch.x), bottom = std::max(area.y, notch.y);
    const float right = std::min(area.Right(), notch.Right());
    const float top = std::min(area.Top(), notch.Top());
    area = {left, bottom, std::max(right - left, 0.0f), std::max(top - bottom, 0.0f)};
  }
  // The side insets mirrored: what is centred on the screen stays centred beside a camera hole
  // in one corner.
  const float side = std::max(area.x, size.x - area.Right());
  area.x = side;
  area.width = std::max(size.x - 2 * side, 0.0f);
  return area;
}

void AnroidNotchScreen::HandleSafeReady(ScreenRect r) {
  OnSafeAreaUpdate.Raise(r);
}

// >> adaptor
SafeAreaAdaptor* SafeAreaAdaptor::Instance() {
  return FindOrCreate(State().adaptor);
}

void SafeAreaAdaptor::OnCreate() {
  if (AnroidNotchScreen* notch = AnroidNotchScreen::Instance())
    notch->OnSafeAreaUpdate.Add(this, &SafeAreaAdaptor::HandleSafeAreaUpdate);
}

void SafeAreaAdaptor::OnDestroy() {
  // Reads the slot directly, because Instance() would create a new notch component during teardown
  // when none is left.
  if (AnroidNotchScreen* notch = State().notch.get())
    notch->OnSafeAreaUpdate.Remove(this, &SafeAreaAdaptor::HandleSafeAreaUpdate);
  if (State().adaptor.get() == this) State().adaptor = nullptr;
}

ScreenRect SafeAreaAdaptor::SafeArea() const {
  AnroidNotchScreen* notch = AnroidNotchScreen::Instance();
  return notch ? notch->SafeArea() : ScreenRect{};
}

void SafeAreaAdaptor::HandleSafeAreaUpdate(ScreenRect) {
  // Panels read the converted area themselves: the answer counts y from the top.
  OnSafeAreaUpdate.Raise(SafeArea());
}

// >> panel
void SafeArea::OnCreate() {
  Panel = Object().GetComponent<platform::ui::RectTransform>();
  if (!Panel) {
    platform::Log::Error("SafeArea on " + Object().Name() + " has no panel rectangle");
    // adaptor_ is still null at this point, so the later frame and destroy calls do nothing for
    // this panel.
    GetEngine().Destroy(Object());
    return;
  }
  adaptor_ = SafeAreaAdaptor::Instance();
  if (adaptor_) adaptor_->OnSafeAreaUpdate.Add(this, &SafeArea::ApplySafeArea);
}

void SafeArea::OnDestroy() {
  if (adaptor_ && adaptor_ == State().adaptor.get())
    adaptor_->OnSafeAreaUpdate.Remove(this, &SafeArea::ApplySafeArea);
}

void SafeArea::OnFirstFrame() {
  if (adaptor_) ApplySafeArea(adaptor_->SafeArea());
}

void SafeArea::OnFrame() {
  if (adaptor_ && ScreenSize(GetEngine()) != placed_for_) ApplySafeArea(adaptor_->SafeArea());
}

void SafeArea::ApplySafeArea(ScreenRect r) {
  if (!Panel) return;
  const platform::Vector2 size = ScreenSize(GetEngine());
  // Recorded before the scale check, so a size with an unusable scale is not tried again each
  // frame.
  placed_for_ = size;
  // Insets are pixels; the panel's offsets are canvas units.
  float scale = 1;
  // The nearest scaler counts, starting at the panel's own object and going up; with none, the
  // scale stays 1.
  for (platform::SceneObject* at = &Object(); at; at = at->Parent())
    if (auto* scaler = at->GetComponent<platform::ui::CanvasScaler>()) {
      scale = scaler->ScaleFactor(size);
      break;
    }
  if (!(scale > 0)) return;
  Panel->SetOffsetMin(platform::Vector2(r.x, r.y) / scale);
  // The top-right offsets are negative to move inwards: a 2400 pixel high window with the area's
  // top at 2300 and scale 2 gives -(2400 - 2300) / 2 = -50.
  Panel->SetOffsetMax(platform::Vector2(-(size.x - r.Right()), -(size.y - r.Top())) / scale);
}

}  // namespace skidlane
