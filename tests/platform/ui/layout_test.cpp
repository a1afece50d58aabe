/*
 * Checks how layouts turn into rectangles: canvas scale factors, anchors, pivots, offsets, native
 * image size, and the errors that broken layouts give. Apart from the scale factor table, the
 * tests build inline JSON under the fixture's canvas and read the geometry straight away, without
 * running a frame. Corner arrays run bottom-left, top-left, top-right, bottom-right in the
 * widget's own frame, so they turn with it. The canvas is 1080 x 1920 with one unit to a pixel,
 * until a test adds a CanvasScaler and changes the screen size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ui_test_support.h"

using namespace platform;
using namespace platform::ui;
using testing_support::UiTest;

namespace {

// Compares each axis on its own within a thousandth. The checks are non-fatal, so a wrong x does
// not hide a wrong y, and the label tells which of a test's many points was off.
void ExpectNear(Vector2 actual, Vector2 expected, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-3) << what;
}

// The expected factors come from two ratios, screen width / 1080 and screen height / 1920. Match 0
// takes the width ratio and match 1 the height ratio; expand takes the smaller and shrink the
// larger. For 1080 x 2340 the ratios are 1 and 1.21875, so expand gives 1 and shrink 1.21875.
TEST(CanvasScaler, ScaleFactorFollowsModeAndMatch) {
  struct Case {
    CanvasScaler::Mode mode;
    CanvasScaler::ScreenMatch screen_match;
    float match;
    Vector2 screen;
    float expected;
  };
  using M = CanvasScaler::Mode;
  using S = CanvasScaler::ScreenMatch;
  const Case cases[] = {
      {M::kScaleWithScreenSize, S::kMatchWidthOrHeight, 0, {1080, 1920}, 1},
      {M::kScaleWithScreenSize, S::kMatchWidthOrHeight, 0, {1440, 2560}, 4.0f / 3},
      {M::kScaleWithScreenSize, S::kMatchWidthOrHeight, 0, {1080, 2340}, 1},
      {M::kScaleWithScreenSize, S::kMatchWidthOrHeight, 1, {1080, 2340}, 2340.0f / 1920},
      // Width ratio 2, height ratio 1: the log blend halfway is the geometric mean.
      {M::kScaleWithScreenSize, S::kMatchWidthOrHeight, 0.5f, {2160, 1920}, std::sqrt(2.0f)},
      {M::kScaleWithScreenSize, S::kExpand, 0, {1080, 2340}, 1},
      {M::kScaleWithScreenSize, S::kShrink, 0, {1080, 2340}, 2340.0f / 1920},
      {M::kScaleWithScreenSize, S::kExpand, 0, {720, 1920}, 720.0f / 1080},
      {M::kConstantPixelSize, S::kMatchWidthOrHeight, 0, {1440, 2560}, 1.45f},
  };
  for (const Case& c : cases) {
    CanvasScaler scaler;
    scaler.mode = c.mode;
    scaler.screen_match = c.screen_match;
    scaler.match = c.match;
    // Set in every row, though only the constant pixel size row expects 1.45 back. The other rows
    // thereby show that scaling with the screen ignores this field.
    scaler.scale_factor = 1.45f;
    EXPECT_NEAR(scaler.ScaleFactor(c.screen), c.expected, 1e-5) << c.screen.x << "x" << c.screen.y;
  }
}

// Size is added to the span between the anchors. Where the anchors coincide it is the whole size;
// where they are apart, a negative size insets the rectangle.
TEST_F(UiTest, AnchorsPivotAndSizePlaceRectanglesInPixels) {
  SceneObject& root = Build(
      R"({"name": "Screen", "components": [{"type": "RectTransform", "anchor": "stretch", "size": [-40, -40]}],
    "children": [
      {"name": "Title", "position": [0, -80, 0],
       "components": [{"type": "RectTransform", "anchor": "top", "pivot": [0.5, 1], "size": [600, 120]}]},
      {"name": "Box", "position": [100, 0, 0], "components": [{"type": "RectTransform", "size": [400, 400]}],
       "children": [{"name": "Corner", "position": [10, 10, 0],
                     "components": [{"type": "RectTransform", "anchor": "bottom_left", "pivot": [0, 0], "size": [50, 50]}]}]},
      {"name": "Band", "components": [{"type": "RectTransform", "anchor_min": [0, 0], "anchor_max": [1, 0.25], "size": [0, 0]}]}
    ]})");
  // The screen fills the canvas less 20 on each side.
  auto screen = ScreenCorners(root);
  // Stretched anchors span 1080 x 1920, and size -40 leaves 1040 x 1880 around the centre: x from
  // 20 to 1060, y from 20 to 1900.
  ExpectNear(screen[0], {20, 20}, "screen bottom-left");
  ExpectNear(screen[2], {1060, 1900}, "screen top-right");
  // Top anchor of a parent whose top is at 1900, pivot on the top edge, 80 down.
  auto title = ScreenCorners(At(root, "Title"));
  // Centred on x 540 and 600 wide, the title runs from 240 to 840. With the pivot on its top edge,
  // the height of 120 hangs down from 1820 to 1700.
  ExpectNear(title[1], {240, 1820}, "title top-left");
  ExpectNear(title[3], {840, 1700}, "title bottom-right");
  // The box's bottom-left is at (540 + 100 - 200, 960 - 200); the corner sits 10 in from it.
  auto corner = ScreenCorners(At(root, "Box/Corner"));
  ExpectNear(corner[0], {450, 770}, "corner bottom-left");
  ExpectNear(corner[2], {500, 820}, "corner top-right");
  // Anchors apart: a quarter of the parent's height, its full width.
  EXPECT_NEAR(At(root, "Band").GetComponent<RectTransform>()->RectSize().x, 1040, 1e-3);
  // The parent is 1880 high after its inset, and 0.25 x 1880 = 470. Measuring against the canvas
  // instead would give 480.
  EXPECT_NEAR(At(root, "Band").GetComponent<RectTransform>()->RectSize().y, 470, 1e-3);
}

// Scales multiply down the tree: 2 from the canvas and 2 from the panel make 4 pixels per unit,
// for positions as well as sizes. The panel's 100 units therefore cover 400 pixels, 200 to each
// side of the screen centre.
TEST_F(UiTest, ScaleRotationAndCanvasScaleMapToPixels) {
  canvas_object->AddComponent<CanvasScaler>();  // 1080 x 1920 design
  run.SetScreenSize({2160, 3840});              // everything doubles
  SceneObject& root = Build(
      R"({"name": "Panel", "scale": 2, "components": [{"type": "RectTransform", "size": [100, 100]}],
    "children": [{"name": "Bar", "rotation": [0, 0, 90], "position": [10, 0, 0],
                  "components": [{"type": "RectTransform", "size": [40, 10]}]}]})");
  auto panel = ScreenCorners(root);
  ExpectNear(panel[0], {1080 - 200, 1920 - 200}, "panel bottom-left");
  ExpectNear(panel[2], {1080 + 200, 1920 + 200}, "panel top-right");
  // The bar is 10 units right of the panel's pivot (x 4 pixels per unit), turned a quarter
  // counter-clockwise: its own bottom-left lands bottom-right.
  const Rect bar = Bounds(ScreenCorners(At(root, "Bar")));
  // Unturned, the bar would be 160 x 40 pixels; the quarter turn swaps the two in its bounds.
  ExpectNear(bar.Center(), {1080 + 40, 1920}, "bar centre");
  ExpectNear(bar.Size(), {40, 160}, "bar size");
  // The bar's own bottom-left is (-20, -5) units from its centre. A quarter turn counter-clockwise
  // makes that (5, -20), and 4 pixels per unit make it (20, -80).
  ExpectNear(ScreenCorners(At(root, "Bar"))[0], {1080 + 40 + 20, 1920 - 80},
             "bar's own bottom-left");
}

TEST_F(UiTest, ScreenPositionRoundTripsAndOffsetsMoveEdges) {
  SceneObject& root = Build(R"({"name": "Holder", "position": [-300, 200, 0], "scale": 0.5,
    "components": [{"type": "RectTransform", "size": [400, 400]}],
    "children": [{"name": "Item", "position": [20, 30, 0], "components": [{"type": "RectTransform", "anchor": "top_right", "size": [10, 10]}]},
                 {"name": "Safe", "components": [{"type": "RectTransform", "anchor": "stretch", "size": [0, 0]}]}]})");
  SceneObject& item = At(root, "Item");
  const Vector2 before = ScreenPosition(item);
  // Takes screen pixels, so the call has to undo the holder's scale before it changes the anchored
  // position. The item starts at (20, 30) and moves by (100, -50) units, ending at (120, -20).
  SetScreenPosition(item, before + Vector2(50, -25));
  ExpectNear(ScreenPosition(item), before + Vector2(50, -25), "moved pivot");
  // Half scale above: 50 pixels are 100 units of the anchored position.
  ExpectNear(item.GetComponent<RectTransform>()->AnchoredPosition(), {120, -20},
             "anchored position");

  // Offsets and RectSize are in the widget's own units: the stretched child measures 400 although
  // its parent's scale shows it 200 pixels wide.
  RectTransform& safe = *At(root, "Safe").GetComponent<RectTransform>();
  safe.SetOffsetMax({0, -80});  // the top edge comes down 80, the rest stays
  EXPECT_NEAR(safe.RectSize().y, 320, 1e-3);
  EXPECT_NEAR(safe.RectSize().x, 400, 1e-3);
  ExpectNear(safe.OffsetMin(), {0, 0}, "lower-left offset");
  // Moving one corner must leave the opposite one alone, so both position and size have to change.
  // The width falls from 400 to 370, while the upper-right offset keeps the -80 set above.
  safe.SetOffsetMin({30, 0});
  EXPECT_NEAR(safe.RectSize().x, 370, 1e-3);
  ExpectNear(safe.OffsetMax(), {0, -80}, "upper-right offset kept");
}

TEST_F(UiTest, ImageTakesSpriteSizeAndMissingSpritesAreNamed) {
  SceneObject& coin =
      Build(R"({"name": "Coin", "components": [{"type": "RectTransform", "anchor": "stretch"},
                                {"type": "Image", "sprite": "sprites/coin"}]})");
  Image& image = *coin.GetComponent<Image>();
  EXPECT_EQ(image.sprite.size, Vector2(128, 128));
  // The anchors are stretched over the canvas, so merely storing 128 as the size would give 1208 x
  // 2048. The resulting rectangle has to be 128 x 128 whatever the anchors span.
  image.SetNativeSize();
  EXPECT_EQ(coin.GetComponent<RectTransform>()->RectSize(), Vector2(128, 128));

  Result<Sprite> missing = FindSprite(engine, "sprites/no_such_sprite");
  // Fatal, because the next line reads the error, which is there only when the lookup failed.
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error().find("sprites/no_such_sprite"), std::string::npos) << missing.error();
  EXPECT_FALSE(FindSprite(engine, "../secret"));
  // The text is 31 bytes, more than the 24 it takes to reach the width and height in a PNG, so a
  // length check alone would not turn it down.
  EXPECT_FALSE(ReadPngSize("GIF89a not a png at all, really"));
}

// Each row holds the components of one bad Widget. It sits beside an empty Child under a Root that
// carries the probe, so a binding can miss its target, or find a target that lacks the component.
TEST_F(UiTest, BadLayoutsFailWithTheNodeAndFieldAndBuildNothing) {
  struct Case {
    const char* components;
    const char* message;
  };
  // Argument types are checked while building, not at the first click. A button passes nothing by
  // itself, so Page needs an "argument"; a toggle passes its bool, which Page cannot take as an
  // int.
  const Case cases[] = {
      {R"({"type": "Image", "colour": "#fff"})", "component Image: unknown field 'colour'"},
      {R"({"type": "Image", "sprite": "sprites/missing"})", "sprite 'sprites/missing' not found"},
      {R"({"type": "RectTransform", "anchor_min": [1.5, 0], "anchor_max": [1.5, 1]})",
       "anchor_min [1.5, 0] is outside 0..1"},
      {R"({"type": "RectTransform", "anchor_min": [0.8, 0], "anchor_max": [0.2, 1]})",
       "lies beyond anchor_max"},
      {R"({"type": "RectTransform", "anchor": "middle"})", "unknown anchor preset 'middle'"},
      {R"({"type": "RectTransform", "pivot": [0.5]})",
       "field 'pivot': expected an array of 2 numbers"},
      {R"({"type": "Image", "fill_amount": 1.5})", "fill_amount must lie in 0..1"},
      {R"({"type": "Image", "fill_method": "Diagonal"})", "unknown value 'Diagonal'"},
      {R"({"type": "Text", "font": "fonts/Nope"})", "font 'fonts/Nope' not found"},
      {R"({"type": "CanvasScaler", "match": 2})", "match must lie in 0..1"},
      {R"({"type": "Button", "on_click": [{"component": "UiProbe", "method": "Jump"}]})",
       "field 'on_click': entry 0: no bindable operation UiProbe.Jump"},
      {R"({"type": "Button", "on_click": [{"target": "Nowhere", "component": "UiProbe", "method": "Hit"}]})",
       "field 'on_click': binding target 'Nowhere' does not resolve"},
      {R"({"type": "Button", "on_click": [{"target": "Child", "component": "UiProbe", "method": "Hit"}]})",
       "binding target 'Child' has no UiProbe component"},
      {R"({"type": "Button", "on_click": [{"component": "UiProbe", "method": "Page", "argument": "two"}]})",
       "UiProbe.Page takes an int, got a string"},
      {R"({"type": "Button", "on_click": [{"component": "UiProbe", "method": "Page"}]})",
       "component Button: on_click: UiProbe.Page takes an int, and the binding gives no "
       "\"argument\""},
      {R"({"type": "Toggle", "on_value_changed": [{"component": "UiProbe", "method": "Page"}]})",
       "on_value_changed: UiProbe.Page takes an int"},
      {R"({"type": "PageScrollView"})", "component PageScrollView: content is not set"},
  };
  for (const Case& c : cases) {
    // Counted anew for each row and compared after the failure: Root and Child are valid, yet they
    // must not stay behind when Widget fails.
    const std::size_t objects = engine.ObjectCount();
    const std::string json = std::string(R"({"name": "Root", "components": [{"type": "UiProbe"}],
      "children": [{"name": "Child"}, {"name": "Widget", "components": [)") +
                             c.components + "]}]}";
    Result<SceneObject*> made = TryBuild(json);
    ASSERT_FALSE(made) << c.components;
    // The message has to name the layout and the node as well as the fault, since a layout author
    // has only this text to find the mistake.
    EXPECT_NE(made.error().find("ui/Test: node 'Widget'"), std::string::npos) << made.error();
    EXPECT_NE(made.error().find(c.message), std::string::npos) << made.error();
    EXPECT_EQ(engine.ObjectCount(), objects) << c.components;
  }
}

}  // namespace
