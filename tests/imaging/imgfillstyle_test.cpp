#include "imaging/imgfillstyle.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct StyleDeleter {
    void operator()(ImgGradient* style) const { ImgDestroyGradient(style); }
};
using StylePtr = std::unique_ptr<ImgGradient, StyleDeleter>;

StylePtr create(DWORD kind, LONG angle, LONG cx, LONG cy, LONG pad, ImgImage* tile = nullptr)
{
    ColorValue stops[2] = {greyColour(10), greyColour(20)};
    return StylePtr(
        ImgCreateGradient(kind, 8, 2, stops, nullptr, nullptr, nullptr, angle, cx, cy, pad, tile, nullptr, 1));
}

} // namespace

TEST(ImgFillStyleTest, KindDecidesWhichFieldsAreSet)
{
    ImgImage* tile = reinterpret_cast<ImgImage*>(0x1000);
    struct Case {
        DWORD kind;
        LONG angle;
        DWORD pad, cx, cy;
        ImgImage* tile;
    } cases[] = {
        {IMG_FILL_LINEAR, 45, 30, 0, 0, nullptr},
        {IMG_FILL_RADIAL, 0, 30, 100, 100, nullptr}, // 150 and -1 both become 100
        {IMG_FILL_SQUARE, 0, 30, 100, 100, nullptr},
        {IMG_FILL_CONICAL, 45, 0, 100, 100, nullptr},
        {IMG_FILL_TILE, 0, 0, 0, 0, tile},
        {IMG_FILL_UNIFORM, 0, 0, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
        StylePtr style = create(c.kind, 45, 150, -1, 30, tile);
        ASSERT_TRUE(style);
        EXPECT_EQ(style->angle, c.angle) << c.kind;
        EXPECT_EQ(style->padPercent, c.pad) << c.kind;
        EXPECT_EQ(style->centreX, c.cx) << c.kind;
        EXPECT_EQ(style->centreY, c.cy) << c.kind;
        EXPECT_EQ(style->tile, c.tile) << c.kind;
        EXPECT_EQ(style->midPoint, 50);
        EXPECT_EQ(style->steps, 8);
        EXPECT_EQ(style->fillRule, 1);
        EXPECT_EQ(style->colorA.model, ClrModelRGB);
    }
}

TEST(ImgFillStyleTest, StopLimitAndPositions)
{
    std::vector<ColorValue> stops(257, greyColour(7));
    EXPECT_TRUE(StylePtr(ImgCreateGradient(IMG_FILL_LINEAR, 1, 256, stops.data(), nullptr, nullptr, nullptr, 0, 0,
                                           0, 0, nullptr, nullptr, 0)));
    EXPECT_FALSE(StylePtr(ImgCreateGradient(IMG_FILL_LINEAR, 1, 257, stops.data(), nullptr, nullptr, nullptr, 0, 0,
                                            0, 0, nullptr, nullptr, 0)));
    StylePtr style = create(IMG_FILL_LINEAR, 0, 0, 0, 0);
    EXPECT_EQ(style->stopPositions[0], 0u);
    EXPECT_EQ(style->stopPositions[1], 1u);
    DWORD positions[] = {0, 90};
    ASSERT_TRUE(ImgResetGradient(style.get(), IMG_FILL_LINEAR, 4, 2, style->stopColors, positions, nullptr, nullptr,
                                 0, 0, 0, 0, nullptr, nullptr, 0));
    EXPECT_EQ(style->stopPositions[1], 90u);
    EXPECT_FALSE(ImgResetGradient(style.get(), IMG_FILL_UNIFORM, 4, 257, stops.data(), nullptr, nullptr, nullptr, 0,
                                  0, 0, 0, nullptr, nullptr, 0));
    EXPECT_EQ(style->kind, DWORD{IMG_FILL_LINEAR}); // unchanged
}

TEST(ImgFillStyleTest, ResetKeepsFieldsTheNewKindDoesNotSet)
{
    ImgImage* tile = reinterpret_cast<ImgImage*>(0x2000);
    StylePtr style = create(IMG_FILL_TILE, 0, 0, 0, 0, tile);
    ColorValue red = rgbColour(255, 0, 0);
    ASSERT_TRUE(ImgResetGradient(style.get(), IMG_FILL_UNIFORM, 0, 1, &red, nullptr, nullptr, nullptr, 0, 0, 0, 0,
                                 nullptr, nullptr, 0));
    EXPECT_EQ(style->kind, DWORD{IMG_FILL_UNIFORM});
    EXPECT_EQ(style->tile, tile);
    EXPECT_EQ(style->stopCount, 1u);
    EXPECT_EQ(style->stopColors[0].comp[2], 255);
    EXPECT_EQ(style->stopColors[1].comp[0], 20); // slots from the count on keep their colours
}

TEST(ImgFillStyleTest, StopAccess)
{
    StylePtr style = create(IMG_FILL_LINEAR, 0, 0, 0, 0);
    ColorValue out = rgbColour(1, 2, 3);
    ImgGetGradientStop(&out, style.get(), 2); // beyond the count: untouched
    EXPECT_EQ(out.comp[2], 1);
    ImgGetGradientStop(&out, style.get(), 1);
    EXPECT_EQ(out.comp[0], 20);

    ColorValue old = rgbColour(9, 9, 9), fresh = greyColour(99);
    ImgExchangeGradientStop(&old, style.get(), &fresh, 2);
    EXPECT_EQ(old.model, 0);
    EXPECT_EQ(style->stopColors[1].comp[0], 20);
    ImgExchangeGradientStop(&old, style.get(), &fresh, 1);
    EXPECT_EQ(old.comp[0], 20);
    EXPECT_EQ(style->stopColors[1].comp[0], 99);
}

TEST(ImgFillStyleTest, PaintContextOwnsItsStyle)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgGradient* initial = ImgGetGradient(context.get());
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->kind, DWORD{IMG_FILL_OUTLINE});
    EXPECT_EQ(initial->stopCount, 1u);
    EXPECT_EQ(initial->stopColors[0].comp[1], 255); // green
    EXPECT_EQ(initial->centreX, 0u);                // an outline style sets no centre
    EXPECT_EQ(initial->fillRule, 0);

    StylePtr replaced(ImgSetGradient(context.get(), create(IMG_FILL_UNIFORM, 0, 0, 0, 0).release()));
    EXPECT_EQ(replaced.get(), initial);
    EXPECT_EQ(ImgGetGradient(context.get())->kind, DWORD{IMG_FILL_UNIFORM});
    EXPECT_EQ(ImgSetGradient(nullptr, nullptr), nullptr);
    EXPECT_EQ(ImgGetGradient(nullptr), nullptr);
}
