/*
 * Checks the device descriptions a game lays its screen out by: screen size, safe area, notch and
 * model. Presets are looked up by name, then scaled to the window they are shown in. The last
 * tests follow that data through an emulated device and through the headless runner into the
 * device service and the input. Rectangles are measured from the bottom left, so a bottom inset is
 * the safe area's y.
 */
#include <gtest/gtest.h>

#include "platform/backends/headless/headless.h"
#include "platform/device/device_presets.h"
#include "platform/device/emulated_device.h"
#include "platform/services/services.h"

using namespace platform;

namespace {

TEST(DevicePresets, EachPhoneHasItsScreenSafeAreaNotchAndModel) {
  struct Case {
    const char* name;
    Vector2 screen;
    const char* model;
    bool notch;
    float top_inset, bottom_inset;  // pixels the safe area leaves out
  };
  const Case cases[] = {
      {"iphone-se", {750, 1334}, "iPhone12,8", false, 0, 0},
      {"iphone-x", {1125, 2436}, "iPhone10,3", true, 132, 102},
      {"pixel-5", {1080, 2340}, "Pixel 5", true, 136, 0},
      {"tablet", {1536, 2048}, "iPad7,5", false, 0, 0},
  };
  // A preset added without a row in this table fails here.
  ASSERT_EQ(DevicePresets().size(), std::size(cases));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Result<DeviceInfo> found = FindDevicePreset(c.name);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(found->screen_size, c.screen);
    EXPECT_EQ(found->model_id, c.model);
    EXPECT_EQ(found->HasNotch(), c.notch);
    const ScreenRect& safe = found->safe_area;
    EXPECT_EQ(safe.x, 0);
    EXPECT_EQ(safe.width, c.screen.x);
    EXPECT_EQ(safe.y, c.bottom_inset);
    // For iphone-x the safe area runs from 102 to 2436 - 132 = 2304, which is 2202 high.
    EXPECT_EQ(c.screen.y - safe.Top(), c.top_inset);
    if (c.notch) {
      // The cut-out sits at the top, inside the screen and above the safe area.
      const ScreenRect& n = found->notch;
      EXPECT_GE(n.x, 0);
      EXPECT_LE(n.Right(), c.screen.x);
      EXPECT_LE(n.Top(), c.screen.y);
      EXPECT_GE(n.y, safe.Top());
      EXPECT_GT(found->NotchHeight(), 0);
      EXPECT_LE(found->NotchHeight(), c.top_inset);
    } else {
      EXPECT_EQ(found->NotchHeight(), 0);
    }
  }
}

TEST(DevicePresets, AnUnknownNameListsTheKnownOnes) {
  // A name must match exactly: a prefix, an empty name, other letter case and a trailing space are
  // all refused.
  for (const char* name : {"iphone", "", "IPHONE-X", "pixel-5 "}) {
    Result<DeviceInfo> found = FindDevicePreset(name);
    ASSERT_FALSE(found) << name;
    // The quotes make an empty name or a stray space visible in the message.
    EXPECT_NE(found.error().find("'" + std::string(name) + "'"), std::string::npos);
    for (const DevicePreset& preset : DevicePresets())
      EXPECT_NE(found.error().find(preset.name), std::string::npos) << found.error();
  }
}

TEST(DevicePresets, APhoneShownSmallerKeepsItsProportions) {
  const DeviceInfo phone = *FindDevicePreset("iphone-x");
  const DeviceInfo half = FitDeviceToScreen(phone, phone.screen_size * 0.5f);
  EXPECT_EQ(half.screen_size, Vector2(562.5f, 1218));
  // Every edge is halved, so the bottom inset of 102 becomes 51 and the height of 2202 becomes
  // 1101. Halves such as 562.5 are kept, not rounded.
  EXPECT_EQ(half.safe_area, (ScreenRect{0, 51, 562.5f, 1101}));
  EXPECT_EQ(half.notch, (ScreenRect{124.5f, 1173, 313.5f, 45}));
  EXPECT_EQ(half.NotchHeight(), 45);
  EXPECT_EQ(half.model_id, phone.model_id);
  // A window of another shape stretches each axis on its own.
  const DeviceInfo wide = FitDeviceToScreen(phone, {2250, 2436});
  // Twice the width at the same height doubles x values and leaves y values alone.
  EXPECT_EQ(wide.safe_area, (ScreenRect{0, 102, 2250, 2202}));
}

TEST(DevicePresets, AWindowForAPhoneFitsTheDisplayAndKeepsItsShape) {
  struct Case {
    Vector2 phone, bounds, expected;
  };
  // One scale serves both axes, and the result is rounded to whole pixels: 1016 / 2436 * 1125 is
  // about 469.2, giving 469, and 10 / 2340 * 1080 is about 4.6, giving 5.
  const Case cases[] = {
      {{1125, 2436}, {1920, 1016}, {469, 1016}},   // taller than the display: height rules
      {{1536, 2048}, {1000, 3000}, {1000, 1333}},  // width rules
      {{750, 1334}, {4000, 4000}, {750, 1334}},    // never larger than the phone
      {{1080, 2340}, {10, 10}, {5, 10}},
  };
  for (const Case& c : cases) {
    const Vector2 got = FitInside(c.phone, c.bounds);
    EXPECT_EQ(got, c.expected) << c.phone.x << "x" << c.phone.y << " in " << c.bounds.x << "x"
                               << c.bounds.y;
    EXPECT_LE(got.x, c.bounds.x);
    EXPECT_LE(got.y, c.bounds.y);
  }
}

TEST(EmulatedDevice, FollowsTheWindowWithOrWithoutAPhone) {
  EmulatedDevice desktop;
  desktop.SetScreenSize({540, 960});
  EXPECT_EQ(desktop.Info(), PlainDevice({540, 960}, "desktop"));
  EXPECT_FALSE(desktop.Info().HasNotch());

  EmulatedDevice phone(*FindDevicePreset("pixel-5"));
  EXPECT_EQ(phone.Info().screen_size, Vector2(1080, 2340));  // its own size until told
  phone.SetScreenSize({540, 1170});
  const DeviceInfo shown = phone.Info();
  EXPECT_EQ(shown.model_id, "Pixel 5");
  // The window is half the phone's size, so the top inset of 136 becomes 68 and the safe area ends
  // at 1170 - 68 = 1102.
  EXPECT_EQ(shown.safe_area, (ScreenRect{0, 0, 540, 1102}));
  EXPECT_EQ(shown.notch, (ScreenRect{15, 1110, 45, 45}));
}

TEST(DeviceService, HeadlessFollowsTheScreenUntilATestSetsAPhone) {
  Engine engine;
  HeadlessRunner run(engine);
  Services& services = Services::Of(engine);
  run.SetScreenSize({720, 1280});
  EXPECT_EQ(services.GetDevice().Info(), PlainDevice({720, 1280}, "headless"));

  const DeviceInfo phone = *FindDevicePreset("iphone-x");
  run.SetDevice(phone);
  EXPECT_EQ(services.GetDevice().Info(), phone);
  // Setting a phone also changes the screen size, for the runner and the input alike, so touches
  // and layout agree on the same pixels.
  EXPECT_EQ(run.ScreenSize(), phone.screen_size);
  EXPECT_EQ(engine.GetInput().ScreenSize(), phone.screen_size);
}

}  // namespace
