// The import sink's answers to a filter that do not need a presentation: queries, the matrix
// stack, and bitmaps collected at their transformed rectangles.
#include "filters/importsink.h"

#include "document/drawobjectframe.h"
#include "document/frame.h"
#include "document/groupframe.h"
#include "foundation/worldrect.h"
#include "graphics/geocurve.h"
#include "graphics/graphicobject.h"
#include "graphics/path.h"
#include "imaging/imgtypes.h"
#include "objects/bitmapobject.h"
#include "objects/dibpalette.h"
#include "platform/framework/gdiobjects.h"
#include "platform/gdi/gdi.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

TEST(ImportSink, QueriesAnswerByKindAndCapabilityNumber)
{
    const struct {
        LONG kind;
        LONG value;
        LONG answer;
    } cases[] = {{0, 5, 1}, {0, 6, 0}, {0, 7, 1}, {0, 18, 1}, {0, 19, 0}, {4, 7, 0}, {6, 0, 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CImportSink::Query(c.kind, &c.value), c.answer) << "kind " << c.kind << " value " << c.value;
}

AffineMatrix scaled(double factor)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatScaleAbout(&m, factor, factor, 0, 0);
    return m;
}

AffineMatrix moved(LONG dx, LONG dy)
{
    AffineMatrix m;
    MatSetIdentity(&m);
    MatTranslate(&m, dx, dy);
    return m;
}

POINT through(const AffineMatrix& m, POINT p)
{
    MatTransformPoints(&p, &m, 1);
    return p;
}

// A pushed matrix is applied before the ones pushed earlier; popping with nothing pushed
// answers 1 and leaves the identity.
TEST(ImportSink, PushedMatricesApplyBeforeEarlierOnes)
{
    CImportSink sink;
    EXPECT_EQ(sink.PopTransform(), 1);
    EXPECT_TRUE(MatIsIdentity(&sink.GetCurrentMatrix()));
    const AffineMatrix scale = scaled(2), shift = moved(10, 0);
    EXPECT_EQ(sink.PushTransform(&scale), 0);
    EXPECT_EQ(sink.PushTransform(&shift), 0);
    POINT p = through(sink.GetCurrentMatrix(), POINT{1, 0});
    EXPECT_EQ(p.x, 22);
    EXPECT_EQ(sink.PopTransform(), 0);
    p = through(sink.GetCurrentMatrix(), POINT{1, 0});
    EXPECT_EQ(p.x, 2);
    // Setting a matrix drops every pushed one first.
    EXPECT_EQ(sink.SetTransform(&shift), 0);
    p = through(sink.GetCurrentMatrix(), POINT{1, 0});
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(sink.PopTransform(), 0);
    EXPECT_EQ(sink.PopTransform(), 1);
}

TEST(ImportSink, ABitmapIsCollectedAtItsRectangleThroughTheCurrentMatrix)
{
    CImportSink sink;
    EXPECT_FALSE(sink.HasFrames());
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 2, 1, 0, 0);
    ASSERT_NE(image, nullptr);
    const AffineMatrix scale = scaled(2);
    sink.PushTransform(&scale);
    const WorldRect rect{-10, 5, 10, -5};
    EXPECT_EQ(sink.DrawBitmap(image, &rect, nullptr), 0);
    EXPECT_TRUE(sink.HasFrames());
    ASSERT_EQ(sink.GetCollection()->GetChildCount(), 1);
    WorldRect at{};
    sink.GetCollection()->GetChildAt(0)->GetRectAtTime(&at, nullptr);
    EXPECT_EQ(at.left, -20);
    EXPECT_EQ(at.top, 10);
    EXPECT_EQ(at.right, 20);
    EXPECT_EQ(at.bottom, -10);
    // Without an image there is nothing to make.
    EXPECT_EQ(sink.DrawBitmap(nullptr, &rect, nullptr), 1);
    UdxReleaseImage(image);
}

// A closed figure's outline ends where it began, as a polygon's does, whether or not the filter
// repeats the first point; open figures and figures already back at their start stay as given.
TEST(ImportSink, AClosedFigureEndsOnItsFirstPoint)
{
    const POINT triangle[] = {{0, 0}, {100, 0}, {0, 100}};
    const POINT square[] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
    const struct {
        const char* name;
        std::vector<POINT> points;
        std::vector<BYTE> types;
        std::vector<BYTE> expected;
    } cases[] = {
        {"closed triangle", {triangle, triangle + 3}, {0x0C, 0x44, 0x4C}, {0x08, 0x40, 0x40, 0x48}},
        {"open line", {triangle, triangle + 3}, {0x04, 0x44, 0x44}, {0x00, 0x40, 0x40}},
        {"square back at its start", {square, square + 5}, {0x0C, 0x44, 0x44, 0x44, 0x4C}, {0x08, 0x40, 0x40, 0x40, 0x48}},
        {"two closed figures",
         {triangle[0], triangle[1], triangle[2], square[0], square[1], square[2]},
         {0x0C, 0x44, 0x4C, 0x0C, 0x44, 0x4C},
         {0x08, 0x40, 0x40, 0x48, 0x08, 0x40, 0x40, 0x48}},
    };
    for (const auto& c : cases) {
        CImportSink sink;
        ASSERT_EQ(sink.DrawPath(nullptr, int(c.points.size()), c.points.data(), c.types.data()), 0) << c.name;
        ASSERT_EQ(sink.GetCollection()->GetChildCount(), 1) << c.name;
        auto* frame = dynamic_cast<CDrawObjectFrame*>(sink.GetCollection()->GetChildAt(0));
        ASSERT_NE(frame, nullptr) << c.name;
        auto* graphic = dynamic_cast<WGraphicObject*>(frame->GetContent()->GetGraphicObject());
        ASSERT_NE(graphic, nullptr) << c.name;
        std::unique_ptr<WGeoShape> geometry(graphic->CloneGeometry());
        auto* curve = dynamic_cast<WGeoCurve*>(geometry.get());
        ASSERT_NE(curve, nullptr) << c.name;
        const WPath* path = curve->GetPath();
        // The node kinds and the closing bit.
        std::vector<BYTE> kinds;
        for (int i = 0; i < path->GetCount(); ++i)
            kinds.push_back(path->GetTypes()[i] & 0xC8);
        EXPECT_EQ(kinds, c.expected) << c.name;
        const POINT first = path->GetPoints()[0], last = path->GetPoints()[path->GetCount() - 1];
        if (c.expected.back() & 0x08) {
            EXPECT_EQ(last.x, first.x) << c.name;
            EXPECT_EQ(last.y, first.y) << c.name;
        }
    }
}

// A metafile's bitmap comes with the matrix that places its pixels: 100 units a pixel from
// (1000, 2000) here, then the current matrix doubles it.
TEST(ImportSink, ABitmapIsPlacedByItsOwnMatrixBeforeTheCurrentOne)
{
    CImportSink sink;
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 4, 2, 0, 0);
    ASSERT_NE(image, nullptr);
    const AffineMatrix scale = scaled(2);
    sink.PushTransform(&scale);
    AffineMatrix placement = scaled(100);
    MatTranslate(&placement, 1000, 2000);
    const WorldRect pixels{0, 0, 4, -2};
    EXPECT_EQ(sink.DrawBitmap(image, &pixels, &placement), 0);
    ASSERT_EQ(sink.GetCollection()->GetChildCount(), 1);
    WorldRect at{};
    sink.GetCollection()->GetChildAt(0)->GetRectAtTime(&at, nullptr);
    EXPECT_EQ(at.left, 2000);
    EXPECT_EQ(at.top, 4000);
    EXPECT_EQ(at.right, 2800);
    EXPECT_EQ(at.bottom, 3600);
    UdxReleaseImage(image);
}

// Bitmaps become device bitmaps only with the application palette, which the program sets at
// start-up; these tests set one for their duration.
class ImportSinkPixels : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_hPalette = DefaultPalette332();
        SetApplicationPalette(m_hPalette);
    }
    void TearDown() override
    {
        SetApplicationPalette(nullptr);
        DeleteObject(m_hPalette);
    }

    // The pixels of a bitmap object, rows from the top.
    static std::vector<COLORREF> pixelsOf(WBitmapObject* pObject)
    {
        std::vector<COLORREF> pixels;
        CBitmap* pBitmap = pObject ? pObject->GetBitmap() : nullptr;
        if (!pBitmap) return pixels;
        SIZE size = pObject->GetSize();
        HDC hdc = CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = SelectObject(hdc, pBitmap->GetSafeHandle());
        for (int y = 0; y < size.cy; ++y)
            for (int x = 0; x < size.cx; ++x) pixels.push_back(GetPixel(hdc, x, y) & 0xFFFFFF);
        SelectObject(hdc, hOld);
        DeleteDC(hdc);
        return pixels;
    }

    HPALETTE m_hPalette = nullptr;
};

// Row y of a shared image's master (0 the bottom row).
BYTE* masterRow(UdxImage* image, LONG y)
{
    const ImgImage* pixels = image->variants[0].image->image;
    return pixels->pixels + static_cast<size_t>(y) * pixels->rowBytes;
}

// A 2 x 2 picture, red and green above blue and white, whose mask hides the green pixel; drawn
// mirrored left to right it keeps its transparency in the bitmap object, the hidden pixel black
// in the picture, and the shared image is not turned over.
TEST_F(ImportSinkPixels, MaskedBitmapIsTransparentWhereTheMaskHidesIt)
{
    UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 2, 2, 0, 0);
    UdxImage* mask = UdxCreateImage(IMG_TYPE_BIT, nullptr, 2, 2, 0, 0);
    ASSERT_TRUE(image && mask);
    const BYTE top[6] = {0, 0, 255, 0, 255, 0}, bottom[6] = {255, 0, 0, 255, 255, 255}; // blue, green, red
    memcpy(masterRow(image, 1), top, 6);
    memcpy(masterRow(image, 0), bottom, 6);
    masterRow(mask, 1)[0] = 0x80; // shown, hidden
    masterRow(mask, 0)[0] = 0xC0;
    ASSERT_EQ(UdxSetImageMask(image, mask), 1);
    UdxReleaseImage(mask);

    CImportSink sink;
    AffineMatrix mirror;
    MatSetIdentity(&mirror);
    mirror.a = -1;
    const WorldRect rect{0, 2, 2, 0};
    for (int draw = 0; draw < 2; ++draw) {
        ASSERT_EQ(sink.DrawBitmap(image, &rect, &mirror), 0);
        auto* pFrame = static_cast<CDrawObjectFrame*>(sink.GetCollection()->GetChildAt(draw));
        auto* pBitmap = static_cast<WBitmapObject*>(pFrame->GetContent());
        EXPECT_EQ(pixelsOf(pBitmap), (std::vector<COLORREF>{RGB(0, 0, 0), RGB(255, 0, 0), RGB(255, 255, 255),
                                                            RGB(0, 0, 255)}))
            << "draw " << draw;
        // Set (white) bits of the object's mask are transparent.
        EXPECT_EQ(pixelsOf(pBitmap->GetMask()), (std::vector<COLORREF>{RGB(255, 255, 255), RGB(0, 0, 0),
                                                                        RGB(0, 0, 0), RGB(0, 0, 0)}))
            << "draw " << draw;
    }
    EXPECT_EQ(memcmp(masterRow(image, 1), top, 6), 0);
    EXPECT_EQ(memcmp(masterRow(image, 0), bottom, 6), 0);
    UdxReleaseImage(image);
}

} // namespace
