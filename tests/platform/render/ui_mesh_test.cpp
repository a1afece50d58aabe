#include "platform/render/ui_mesh.h"

#include <gtest/gtest.h>

#include "platform/ui/image.h"
#include "platform/ui/text.h"

using namespace platform;
using namespace platform::ui;

namespace {

// Pixel bounds and covered area of triangles.
struct Coverage {
  Rect bounds{{1e9f, 1e9f}, {-1e9f, -1e9f}};
  float area = 0;
};
Coverage Cover(const std::vector<UiVertex>& v) {
  Coverage c;
  for (std::size_t i = 0; i + 2 < v.size(); i += 3) {
    const Vector2 a = v[i].position, b = v[i + 1].position, d = v[i + 2].position;
    c.area += std::abs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  for (const UiVertex& p : v) {
    c.bounds.min = glm::min(c.bounds.min, p.position);
    c.bounds.max = glm::max(c.bounds.max, p.position);
  }
  return c;
}

class UiMeshTest : public ::testing::Test {
 protected:
  UiMeshTest() {
    item.image = &image;
    item.rect = {{-100, -50}, {100, 50}};  // 200 x 100 around the pivot
    item.to_screen = Affine2::Translation({500, 400});
    item.color = {1, 0.5f, 0, 0.8f};
  }
  std::vector<UiVertex> Mesh() {
    std::vector<UiVertex> out;
    AppendImageTriangles(item, out);
    return out;
  }
  Image image;
  UiDrawItem item;
};

TEST_F(UiMeshTest, SimpleImageCoversItsRectangleInItsColour) {
  const std::vector<UiVertex> mesh = Mesh();
  const Coverage c = Cover(mesh);
  EXPECT_EQ(c.bounds, (Rect{{400, 350}, {600, 450}}));
  EXPECT_NEAR(c.area, 200 * 100, 1e-2);
  for (const UiVertex& v : mesh) EXPECT_EQ(v.color, Vector4(1, 0.5f, 0, 0.8f));
  // The sprite's bottom-left (v up) sits at the rectangle's bottom-left.
  EXPECT_EQ(mesh[0].position, Vector2(400, 350));
  EXPECT_EQ(mesh[0].uv, Vector2(0, 0));
}

TEST_F(UiMeshTest, FillsShowTheirShareFromTheirOrigin) {
  image.image_type = Image::Type::kFilled;
  struct Case {
    Image::FillMethod method;
    int origin;
    float amount;
    Rect bounds;
    float area;
  };
  const float full = 200 * 100;
  const Case cases[] = {
      {Image::FillMethod::kHorizontal, 0, 0.4f, {{400, 350}, {480, 450}}, full * 0.4f},
      {Image::FillMethod::kHorizontal, 1, 0.4f, {{520, 350}, {600, 450}}, full * 0.4f},
      {Image::FillMethod::kVertical, 0, 0.25f, {{400, 350}, {600, 375}}, full * 0.25f},
      {Image::FillMethod::kVertical, 1, 0.25f, {{400, 425}, {600, 450}}, full * 0.25f},
      // Radial from the top, a quarter turn clockwise: the top-right quarter.
      {Image::FillMethod::kRadial360, 2, 0.25f, {{500, 400}, {600, 450}}, full * 0.25f},
      // Half a turn from the bottom, clockwise: the left half.
      {Image::FillMethod::kRadial360, 0, 0.5f, {{400, 350}, {500, 450}}, full * 0.5f},
      {Image::FillMethod::kRadial360, 1, 1.0f, {{400, 350}, {600, 450}}, full},
  };
  for (const Case& c : cases) {
    image.fill_method = c.method;
    image.fill_origin = c.origin;
    image.fill_amount = c.amount;
    const Coverage got = Cover(Mesh());
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.method) << " origin " << c.origin);
    EXPECT_NEAR(got.area, c.area, 1);
    EXPECT_NEAR(got.bounds.min.x, c.bounds.min.x, 1e-3);
    EXPECT_NEAR(got.bounds.min.y, c.bounds.min.y, 1e-3);
    EXPECT_NEAR(got.bounds.max.x, c.bounds.max.x, 1e-3);
    EXPECT_NEAR(got.bounds.max.y, c.bounds.max.y, 1e-3);
  }
  image.fill_amount = 0;
  EXPECT_TRUE(Mesh().empty());
  // Counter-clockwise from the top, a quarter: the top-left quarter.
  image.fill_method = Image::FillMethod::kRadial360;
  image.fill_origin = 2;
  image.fill_amount = 0.25f;
  image.fill_clockwise = false;
  EXPECT_NEAR(Cover(Mesh()).bounds.max.x, 500, 1e-3);
}

TEST_F(UiMeshTest, PreservedAspectFitsThePictureCentred) {
  image.preserve_aspect = true;
  image.sprite = {"sprites/coin", {64, 64}};
  const Coverage c = Cover(Mesh());
  EXPECT_EQ(c.bounds, (Rect{{450, 350}, {550, 450}}));  // a 100 x 100 square in 200 x 100
}

TEST(UiMeshText, TextTrianglesSitInsideTheRectangle) {
  Result<std::unique_ptr<Font>> font = Font::Load(platform::kDefaultFontFile);
  ASSERT_TRUE(font) << font.error();
  Text text;
  text.text = "FINE!";
  text.font_size = 50;
  text.alignment = Text::Alignment::kMiddleLeft;
  UiDrawItem item;
  item.text = &text;
  item.rect = {{-200, -40}, {200, 40}};
  item.to_screen = Affine2::Translation({300, 300});
  std::vector<UiVertex> out;
  AppendTextTriangles(item, **font, out);
  EXPECT_EQ(out.size(), 5u * 6);
  const Coverage c = Cover(out);
  EXPECT_GE(c.bounds.min.x, 100 - Font::kPadding * 50 / Font::kBasePixels);
  EXPECT_LT(c.bounds.max.x, 300);  // left-aligned: the right half stays empty
  EXPECT_GT(c.bounds.min.y, 250);
  EXPECT_LT(c.bounds.max.y, 350);
  EXPECT_EQ(AlignmentAnchor(static_cast<int>(Text::Alignment::kUpperRight)), Vector2(1, 1));
  EXPECT_EQ(AlignmentAnchor(static_cast<int>(Text::Alignment::kLowerCenter)), Vector2(0.5f, 0));
}

}  // namespace
