#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/core/template.h"
#include "platform/device/device.h"
#include "platform/device/notch_plugin.h"

namespace platform::ui {
class RectTransform;
}

namespace skidlane {

// Rectangles here are screen pixels (x, y, width, height). The notch answer counts y from the
// top edge, as the plug-in does; everything handed to panels counts from the bottom-left
// corner, as the engine's safe area does.
using ScreenRect = platform::ScreenRect;

// The plug-in's answer, kept for every later read. The plug-in may answer on a thread of its
// own: the answer is written and read as one unit under a lock.
class NotchScreenCallback {
 public:
  struct Answer {
    bool HasNotch = false;
    ScreenRect SafeArea;          // all 0 until the plug-in answers with a notch
    platform::Vector2 screen{0};  // the screen size the answer was measured on
  };

  // `screen` is the screen size in pixels the answer is measured against.
  void onResult(bool hasNotch, platform::NotchScreen screen, platform::Vector2 screen_size);
  Answer Read() const;
  // The answer not yet raised as OnSafeAreaReady, if any; taken once, on the main thread.
  std::optional<ScreenRect> TakeReady();

 private:
  mutable std::mutex mutex_;
  Answer answer_;
  bool ready_ = false;
};

// Asks the plug-in once per process and serves the safe area: the device's own (the window, on
// the desktop), cut further by the notch answer when the notch reaches into it (or the device
// does not say where its notch is), with the side insets made equal.
class AnroidNotchScreen : public platform::Component {
 public:
  static void Fields(platform::FieldSet<AnroidNotchScreen>&) {}
  static AnroidNotchScreen* Instance();

  platform::Event<void(ScreenRect)> OnSafeAreaUpdate;
  platform::Event<void(ScreenRect)> OnSafeAreaReady;

  // Bottom-left-origin safe area, pixels.
  ScreenRect SafeArea() const;
  NotchScreenCallback& Callback();
  void HandleSafeReady(ScreenRect r);

  void OnCreate() override;
  void OnFrame() override;
  void OnDestroy() override;
};

class SafeAreaAdaptor : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SafeAreaAdaptor>&) {}
  static SafeAreaAdaptor* Instance();

  platform::Event<void(ScreenRect)> OnSafeAreaUpdate;

  ScreenRect SafeArea() const;
  void HandleSafeAreaUpdate(ScreenRect r);

  void OnCreate() override;
  void OnDestroy() override;
};

// A panel that keeps its content inside the safe area. It sits on a stretched rectangle.
class SafeArea : public platform::Component {
 public:
  static void Fields(platform::FieldSet<SafeArea>&) {}

  platform::ui::RectTransform* Panel = nullptr;

  void ApplySafeArea(ScreenRect r);

  void OnCreate() override;
  void OnFirstFrame() override;
  // A window that changes size places the panel again (its insets and scale change with it).
  void OnFrame() override;
  void OnDestroy() override;

 private:
  // Held weakly: a scene built again replaces the adaptor while this panel may still run a frame.
  platform::Ref<SafeAreaAdaptor> adaptor_;
  platform::Vector2 placed_for_{0};
};

}  // namespace skidlane
