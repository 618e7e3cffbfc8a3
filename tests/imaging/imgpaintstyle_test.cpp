#include "imaging/imgdrawpath.h"
#include "imaging/imgpaintstyle.h"
#include "imaging/imgrectfill.h"
#include "tests/imaging/imgdraw_test_util.h"

#include <gtest/gtest.h>

namespace {

// A 2 x 2 grey tile: bottom row 10, 20; top row 30, 40.
ImgImagePtr makeTile()
{
    ImgImagePtr tile = blankGrey(2, 2);
    tile->pixels[0] = 10;
    tile->pixels[1] = 20;
    tile->pixels[tile->rowBytes] = 30;
    tile->pixels[tile->rowBytes + 1] = 40;
    return tile;
}

void setTile(ImgPaintContext* context, ImgImage* tile)
{
    ColorValue stop = greyColour(1);
    ImgDestroyGradient(ImgSetGradient(context, ImgCreateGradient(IMG_FILL_TILE, 1, 1, &stop, nullptr, nullptr,
                                                                 nullptr, 0, 0, 0, 0, tile, nullptr, 0)));
}

ImgImage* makeTileImage(DWORD, LONG width, LONG height)
{
    ImgImage* image = ImgCreate(IMG_TYPE_GREY, width, height, 0, 0);
    if (image != nullptr)
        ImgFill(image, 66);
    return image;
}

ImgImage* makeNothing(DWORD, LONG, LONG)
{
    return nullptr;
}

} // namespace

TEST(ImgPaintStyleTest, TilesRepeatFromTheLowerLeftCorner)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr tile = makeTile();
    setTile(context.get(), tile.get());
    ImgImagePtr image = blankGrey(6, 4);
    ImgPoint corner{1, 1};
    ASSERT_TRUE(ImgDrawRect(context.get(), image.get(), &corner, 3, 3));
    // Columns 1-3 and rows 1-3: the tile from (1, 1), the last column and row cut.
    BYTE expected[4][6] = {{0, 0, 0, 0, 0, 0}, {0, 10, 20, 10, 0, 0}, {0, 30, 40, 30, 0, 0}, {0, 10, 20, 10, 0, 0}};
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 6; ++x)
            EXPECT_EQ(greyAt(image.get(), x, y), expected[y][x]) << x << "," << y;
}

TEST(ImgPaintStyleTest, TileOfAnotherFormatIsConverted)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr tile = makeTile();
    setTile(context.get(), tile.get());
    ImgImagePtr rgb(ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0));
    ImgFill(rgb.get(), 0);
    ASSERT_TRUE(ImgPaintFillStyle(context.get(), rgb.get()));
    EXPECT_EQ(rgb->pixels[0], 10);
    EXPECT_EQ(rgb->pixels[5], 20);
}

TEST(ImgPaintStyleTest, TiledPolygonKeepsItsShape)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr tile = makeTile();
    setTile(context.get(), tile.get());
    ImgImagePtr image = blankGrey(8, 8);
    ImgPoint triangle[] = {{0, 0}, {6, 0}, {0, 6}};
    ASSERT_TRUE(ImgDrawPolygon(context.get(), image.get(), triangle, 3));
    EXPECT_EQ(greyAt(image.get(), 0, 0), 10);
    EXPECT_EQ(greyAt(image.get(), 1, 1), 40);
    EXPECT_EQ(greyAt(image.get(), 6, 6), 0);
    EXPECT_EQ(greyAt(image.get(), 7, 0), 0);
}

TEST(ImgPaintStyleTest, GeneratedTiles)
{
    ContextPtr context(ImgCreatePaintContext());
    ColorValue stop = greyColour(1);
    ImgDestroyGradient(ImgSetGradient(context.get(), ImgCreateGradient(IMG_FILL_GENERATED_TILE, 1, 1, &stop, nullptr,
                                                                       nullptr, nullptr, 0, 0, 0, 0, nullptr,
                                                                       makeTileImage, 0)));
    ImgImagePtr image = blankGrey(3, 3);
    ASSERT_TRUE(ImgPaintFillStyle(context.get(), image.get()));
    EXPECT_EQ(greyAt(image.get(), 2, 2), 66);
    EXPECT_EQ(context->fillStyle->kind, DWORD{IMG_FILL_GENERATED_TILE});
    EXPECT_EQ(context->fillStyle->tile, nullptr);

    context->fillStyle->generator = makeNothing;
    ImgImagePtr untouched = blankGrey(3, 3);
    EXPECT_FALSE(ImgPaintFillStyle(context.get(), untouched.get()));
    EXPECT_EQ(countSet(untouched.get()), 0);
}

TEST(ImgPaintStyleTest, FountainsAndEmptyStyles)
{
    ContextPtr context(ImgCreatePaintContext());
    ImgImagePtr image = blankGrey(3, 3);
    ColorValue stops[2] = {greyColour(0), greyColour(255)};
    ImgDestroyGradient(ImgSetGradient(context.get(), ImgCreateGradient(IMG_FILL_LINEAR, 0, 2, stops, nullptr, nullptr,
                                                                       nullptr, 0, 0, 0, 0, nullptr, nullptr, 0)));
    EXPECT_TRUE(ImgPaintFillStyle(context.get(), image.get())); // no steps: nothing to paint
    context->fillStyle->steps = 4;
    EXPECT_TRUE(ImgPaintFillStyle(context.get(), image.get())); // steps 0, 2 and 3 across
    EXPECT_EQ(0, greyAt(image.get(), 0, 2));
    EXPECT_EQ(255, greyAt(image.get(), 2, 0));
    context->fillStyle->kind = 9;
    EXPECT_FALSE(ImgPaintFillStyle(context.get(), image.get())) << "an unknown kind";
}

TEST(ImgPaintStyleTest, ThroughMasksNeedsAMask)
{
    ContextPtr context(ImgCreatePaintContext());
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(200));
    ImgImagePtr image = blankGrey(4, 4);
    ImgPoint at{0, 0};
    ImgRect area{0, 3, 3, 0};
    EXPECT_FALSE(ImgGradientThroughMasks(context.get(), image.get(), nullptr, nullptr, &at, &area));
    EXPECT_EQ(countSet(image.get()), 0);

    ImgMaskPlane* plane = ImgCreateMaskPlane(2, 2);
    std::memset(plane->bytes, 255, plane->stride * 2);
    plane->bytes[0] = 0;
    ImgPoint position{1, 1};
    ImgRect part{0, 1, 1, 0};
    EXPECT_TRUE(ImgGradientThroughMasks(context.get(), image.get(), nullptr, plane, &position, &part));
    EXPECT_EQ(greyAt(image.get(), 1, 1), 0); // coverage 0 there
    EXPECT_EQ(greyAt(image.get(), 2, 1), 200);
    EXPECT_EQ(greyAt(image.get(), 2, 2), 200);
    EXPECT_EQ(countSet(image.get()), 3);
    ImgDestroyMaskPlane(plane); // lent, not taken
}

TEST(ImgPaintStyleTest, WhiteFillContextKeepsTheRule)
{
    ContextPtr context(ImgCreatePaintContext());
    setStyle(context.get(), IMG_FILL_UNIFORM, greyColour(1), IMG_FILL_RULE_WINDING);
    ContextPtr white(ImgCreateWhiteFillContext(context.get()));
    ASSERT_TRUE(white);
    EXPECT_EQ(white->fillStyle->kind, DWORD{IMG_FILL_UNIFORM});
    EXPECT_EQ(white->fillStyle->fillRule, IMG_FILL_RULE_WINDING);
    EXPECT_EQ(white->fillStyle->stopColors[0].comp[1], 255);
    EXPECT_EQ(ImgCreateWhiteFillContext(nullptr), nullptr);
}
