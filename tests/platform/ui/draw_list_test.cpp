/*
 * Builds one screen from JSON at half the design size and checks the list a renderer would draw
 * from: which widgets are in it, in what order, and with which colours, pixel bounds, scale and
 * clipping. It then turns a widget and builds the list again to check the corners.
 */
#include <gtest/gtest.h>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

TEST_F(UiTest, DrawListYieldsVisibleWidgetsInDrawOrderReadyToDraw) {
  canvas_object->AddComponent<CanvasScaler>();
  run.SetScreenSize({540, 960});  // half the design size: half a pixel per unit
  SceneObject& screen =
      Build(R"({"name": "Screen", "components": [{"type": "CanvasGroup", "alpha": 0.5}],
    "children": [
      {"name": "Bar", "components": [{"type": "RectTransform", "size": [400, 40]},
                                     {"type": "Image", "sprite": "sprites/bar_fill", "color": [1, 0.5, 0, 0.8],
                                      "image_type": "Filled", "fill_method": "Horizontal", "fill_amount": 0.25}],
       "children": [{"name": "Percent", "components": [{"type": "RectTransform", "anchor": "stretch", "size": [0, 0]},
                                                        {"type": "Text", "text": "25%", "font_size": 30}]}]},
      {"name": "Hidden", "active": false, "components": [{"type": "Image"}]},
      {"name": "Clear", "components": [{"type": "Image", "color": [1, 1, 1, 0]}]},
      {"name": "Faded", "components": [{"type": "CanvasGroup", "alpha": 0}],
       "children": [{"name": "Under", "components": [{"type": "Image"}]}]},
      {"name": "Pages", "position": [0, -300, 0],
       "components": [{"type": "RectTransform", "size": [200, 100]},
                      {"type": "PageScrollView", "content": "Pages/Content"}],
       "children": [{"name": "Content", "children": [{"name": "Page0", "components": [{"type": "Image"}]}]}]}
    ]})");
  std::vector<std::string> names;
  const std::vector<UiDrawItem> items = DrawList(engine);
  for (const UiDrawItem& item : items) names.push_back(item.object->Name());
  // Parents come before their children and siblings keep their order. Left out are the inactive
  // object, the image with alpha 0 and the image under a group with alpha 0.
  EXPECT_EQ(names, (std::vector<std::string>{"Bar", "Percent", "Page0"}));
  ASSERT_EQ(items.size(), 3u);

  const UiDrawItem& bar = items[0];
  ASSERT_NE(bar.image, nullptr);
  EXPECT_EQ(bar.text, nullptr);
  EXPECT_EQ(bar.image->sprite.name, "sprites/bar_fill");
  EXPECT_EQ(bar.image->image_type, Image::Type::kFilled);
  EXPECT_FLOAT_EQ(bar.image->fill_amount, 0.25f);
  EXPECT_NEAR(bar.color.a, 0.4f, 1e-6);  // 0.8 under a group at 0.5
  EXPECT_FLOAT_EQ(bar.color.g, 0.5f);
  // The bar's 400 by 40 units become 200 by 20 pixels around the screen's centre at 270, 480.
  EXPECT_NEAR(bar.bounds.min.x, 270 - 100, 1e-3);
  EXPECT_NEAR(bar.bounds.max.y, 480 + 10, 1e-3);
  EXPECT_NEAR(bar.pixels_per_unit, 0.5f, 1e-6);
  EXPECT_FALSE(bar.clipped);

  const UiDrawItem& text = items[1];
  ASSERT_NE(text.text, nullptr);
  EXPECT_EQ(text.text->text, "25%");
  EXPECT_NEAR(text.text->font_size * text.pixels_per_unit, 15, 1e-4);

  // Inside a clipping view: drawn only within the view's pixels.
  const UiDrawItem& page = items[2];
  EXPECT_TRUE(page.clipped);
  // The view's 200 by 100 units become 100 by 50 pixels, and its offset of 300 units down becomes
  // 150 pixels.
  EXPECT_NEAR(page.clip.min.x, 270 - 50, 1e-3);
  EXPECT_NEAR(page.clip.max.y, 480 - 150 + 25, 1e-3);

  // Rotation reaches the corners, not just the bounds.
  screen.Find("Bar")->GetTransform().SetLocalEuler({0, 0, 90});
  // Copied, because the list it comes from is gone after this statement. The first corner lies at
  // -100, -10 from the centre, and a quarter turn takes x, y to -y, x, which gives 10, -100.
  const UiDrawItem turned = DrawList(engine)[0];
  EXPECT_NEAR(turned.corners[0].x, 270 + 10, 1e-3);
  EXPECT_NEAR(turned.corners[0].y, 480 - 100, 1e-3);
}

}  // namespace
