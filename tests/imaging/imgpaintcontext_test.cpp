#include "imaging/imgpaintcontext.h"
#include "tests/imaging/imgtest_util.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

ImgPoint mapped(const ImgPaintContext* context, LONG x, LONG y)
{
    ImgPoint in{x, y}, out{};
    ImgMapPoint(&out, context, &in);
    return out;
}

} // namespace

TEST(ImgPaintContextTest, Defaults)
{
    ContextPtr context(ImgCreatePaintContext());
    ASSERT_TRUE(context);
    ImgPoint p = mapped(context.get(), 10, 20);
    EXPECT_EQ(p.x, 10);
    EXPECT_EQ(p.y, 20);
    EXPECT_EQ(ImgGetOpacity(context.get()), 255);
    EXPECT_EQ(ImgGetPaintMode(context.get()), 1u);
    EXPECT_EQ(ImgSetDitherMode(context.get(), 2), 3);
    EXPECT_EQ(ImgGetResampleMode(context.get()), 1u);
    ColorValue primary{}, secondary{};
    ImgGetPrimaryColor(&primary, context.get());
    ImgGetSecondaryColor(&secondary, context.get());
    EXPECT_EQ(primary.model, 5);
    EXPECT_EQ(primary.comp[0], 200);
    EXPECT_EQ(secondary.comp[1], 255);
    EXPECT_EQ(secondary.comp[2], 255);
    EXPECT_EQ(secondary.comp[0], 0);
}

TEST(ImgPaintContextTest, NullContextValues)
{
    EXPECT_EQ(ImgSetOpacity(nullptr, 3), 255);
    EXPECT_EQ(ImgGetOpacity(nullptr), 255);
    EXPECT_EQ(ImgSetPaintMode(nullptr, 3), 0u);
    EXPECT_EQ(ImgSetBlendCode(nullptr, 3), 0u);
    EXPECT_EQ(ImgSetResampleMode(nullptr, 3), 0u);
    EXPECT_EQ(ImgSetDitherMode(nullptr, 3), -1);
    EXPECT_FALSE(ImgSetScale(nullptr, 1, 1, 1, 1));
    EXPECT_TRUE(ImgDestroyPaintContext(nullptr));
    ColorValue in{}, out{};
    in.comp[0] = 77;
    ImgExchangePrimaryColor(&out, nullptr, &in);
    EXPECT_EQ(out.comp[0], 77);
}

TEST(ImgPaintContextTest, RatioKinds)
{
    struct Case {
        LONG from, to, kind;
    };
    const Case cases[] = {{0, 3, 0}, {3, 0, 0}, {4, 4, 1}, {4, -4, 2}, {2, 1, 3}, {2, -1, 4}, {-2, 1, 5}, {-2, -1, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(ImgRatioKind(c.from, c.to), c.kind) << c.from << "," << c.to;
}

TEST(ImgPaintContextTest, MappingByScale)
{
    ContextPtr context(ImgCreatePaintContext());
    ASSERT_TRUE(ImgSetScale(context.get(), 2, 2, 1, 1));
    ImgPoint p = mapped(context.get(), 5, 5);
    EXPECT_EQ(p.x, 2); // floor(5.5 x 0.5)
    EXPECT_EQ(p.y, 2);
    ImgPoint back{};
    ImgUnmapPoint(&back, context.get(), &p);
    EXPECT_EQ(back.x, 5);
    EXPECT_EQ(back.y, 5);

    ASSERT_TRUE(ImgSetScale(context.get(), 1, 1, -1, -1));
    p = mapped(context.get(), 3, 4);
    EXPECT_EQ(p.x, -3);
    EXPECT_EQ(p.y, -4);
    ImgPoint offset{7, 9};
    ImgExchangeOffset(nullptr, context.get(), &offset);
    ImgRect pixel{};
    ImgMapRect(&pixel, context.get(), 0, 0, 1, 1);
    EXPECT_EQ(pixel.left, 7);
    EXPECT_EQ(pixel.right, 7);
    EXPECT_EQ(pixel.top, 9);
    EXPECT_EQ(pixel.bottom, 9);

    EXPECT_FALSE(ImgSetScale(context.get(), 0, 1, 1, 1));
    EXPECT_EQ(mapped(context.get(), 123, 0).x, 7);
    EXPECT_EQ(ImgScaleWidth(context.get(), 10), 0);
}

TEST(ImgPaintContextTest, MapSpanTable)
{
    struct Case {
        LONG kind;
        double ratio;
        LONG low, high, outLow, outHigh;
    };
    const Case cases[] = {
        {3, 2.0, 0, 4, 0, 9}, {3, 0.5, 0, 4, 0, 2}, {1, 3.0, 2, 5, 2, 5}, {2, 1.0, 2, 5, -2, -5},
        {4, 2.0, 0, 4, 1, -8}, {5, 2.0, 1, 3, -2, -7},
    };
    for (const Case& c : cases) {
        LONG low = 99, high = 99;
        ImgMapSpan(c.kind, c.ratio, &low, &high, c.low, c.high);
        EXPECT_EQ(low, c.outLow) << c.kind << " " << c.ratio;
        EXPECT_EQ(high, c.outHigh) << c.kind << " " << c.ratio;
    }
    LONG low = 99, high = 98;
    ImgMapSpan(0, 2.0, &low, &high, 1, 2);
    EXPECT_EQ(low, 99);
    EXPECT_EQ(high, 98);
}

TEST(ImgPaintContextTest, OriginOffsetAndGeometryCopy)
{
    ContextPtr a(ImgCreatePaintContext()), b(ImgCreatePaintContext());
    ImgPoint origin{100, 50}, offset{10, 5}, old{};
    ImgExchangeOrigin(&old, a.get(), &origin);
    EXPECT_EQ(old.x, 0);
    ImgExchangeOffset(nullptr, a.get(), &offset);
    ImgSetScale(a.get(), 1, 1, 2, 2);
    ImgPoint p = mapped(a.get(), 103, 51);
    EXPECT_EQ(p.x, 10 + 7); // floor(3.5 x 2)
    EXPECT_EQ(p.y, 5 + 3);
    ASSERT_TRUE(ImgCopyPaintGeometry(b.get(), a.get()));
    ImgPoint q = mapped(b.get(), 103, 51);
    EXPECT_EQ(q.x, p.x);
    EXPECT_EQ(q.y, p.y);
    ASSERT_TRUE(ImgMoveTo(b.get(), &origin));
    EXPECT_EQ(b->currentPoint.x, 11); // floor(0.5 x 2) + 10
    ImgPoint points[2] = {{100, 50}, {101, 50}}, out[2];
    ASSERT_TRUE(ImgMapPoints(out, a.get(), points, 2));
    EXPECT_EQ(out[1].x, 13);
    EXPECT_FALSE(ImgMapPoints(out, a.get(), points, 0));
}
