// The memory-image sink: opening for each kind of target, drawing through the pipeline into the
// image (fills, clips, images, text), the closing conversion and offscreen pipelines.
#include "fills/arrowlib.h"
#include "fills/fillrecords.h"
#include "foundation/dib.h"
#include "foundation/mem.h"
#include "fonts/fontmanager.h"
#include "imaging/imgimage.h"
#include "imaging/imgmapped.h"
#include "platform/system/globalmem.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udximage.h"
#include "udx/udxmemorysink.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

namespace {

// 100 world units a pixel: the image shows (0, 0) to (1000, 1000) in 10 x 10 pixels.
MemorySinkBlock createBlock(LONG kind, LONG width = 10, LONG height = 10)
{
    MemorySinkBlock block = {};
    block.createMode = 1;
    block.kind = kind;
    block.width = width;
    block.height = height;
    block.xResolution = block.yResolution = 96;
    block.worldRect = {0, height * 100, width * 100, 0};
    block.fountainSteps = 10;
    block.miterLimit = 45000000;
    block.ditherMode = 3;
    return block;
}

ColorValue rgb(BYTE red, BYTE green, BYTE blue)
{
    ColorValue colour = {};
    colour.model = ClrModelRGB;
    colour.paletteType = 5;
    colour.comp[0] = blue;
    colour.comp[1] = green;
    colour.comp[2] = red;
    return colour;
}

// "rrggbb" of the pixel of a 24-bit image (row 0 at the bottom).
std::string pixelAt(const ImgImage* image, LONG x, LONG y)
{
    const BYTE* p = ImgPixelAddress(image, x, y);
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", p[2], p[1], p[0]);
    return text;
}

// The rows of an 8-bit grey or 1-bit image, top row first: '#' where the pixel is set or white.
std::string rowsOf(const ImgImage* image)
{
    std::string text;
    for (LONG y = image->height - 1; y >= 0; --y) {
        for (LONG x = 0; x < image->width; ++x) {
            const BYTE* p = ImgPixelAddress(image, x, y);
            const bool set = image->type == IMG_TYPE_BIT ? (p[0] >> (7 - x % 8)) & 1 : p[0] != 0;
            text += set ? '#' : '.';
        }
        text += '\n';
    }
    return text;
}

// A pixel the drawing must have left: its place and its colour as "rrggbb".
struct PixelCheck {
    LONG x;
    LONG y;
    const char* colour;
};

void expectPixels(const ImgImage* image, std::initializer_list<PixelCheck> checks)
{
    for (const PixelCheck& check : checks)
        EXPECT_EQ(pixelAt(image, check.x, check.y), check.colour) << check.x << "," << check.y;
}

class MemorySinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_library.IsStarted());
        m_red.header.type = FillTypeUniform;
        m_red.color = rgb(255, 0, 0);
        m_pair.fill = &m_red.header;
    }
    void TearDown() override
    {
        UdxClose(m_head);
        if (m_block.createMode && m_block.image)
            ImgDestroy(m_block.image);
    }
    // Opens a pipeline that creates an image of the kind; TearDown closes it and frees the image.
    WUdxHead* open(LONG kind, LONG width = 10, LONG height = 10)
    {
        m_block = createBlock(kind, width, height);
        m_head = UdxOpen(UdxDeviceMemory, &m_block);
        return m_head;
    }
    // The block of a pipeline drawing into the caller's packed bitmap.
    void onDib(HGLOBAL dib, LONG kind, LONG width, LONG height)
    {
        m_block = createBlock(kind, width, height);
        m_block.createMode = 0;
        m_block.dibMode = 1;
        m_block.dib = dib;
    }
    // Drawings after this use a uniform fill of the colour.
    void useFill(const ColorValue& colour)
    {
        m_fill.header.type = FillTypeUniform;
        m_fill.color = colour;
        m_pair.fill = &m_fill.header;
    }
    // Closes the pipeline, so that the block holds the image written back.
    void close()
    {
        UdxClose(m_head);
        m_head = nullptr;
    }
    WUdxStage* sink() const { return m_head->FindLast(); }
    ImgImage* target() const { return static_cast<WUdxMemorySink*>(sink())->GetTargetImage(); }
    UdxResult fillRect(WUdxHead* head, LONG left, LONG top, LONG right, LONG bottom)
    {
        const WorldRect rect = {left, top, right, bottom};
        return UdxDrawRectFromBounds(head, &m_pair, &rect, nullptr, nullptr);
    }

    UdxTestLibrary m_library;
    MemorySinkBlock m_block = {};
    WUdxHead* m_head = nullptr;
    FillUniform m_red = {};
    FillUniform m_fill = {};
    UdxAttributePair m_pair = {};
};

} // namespace

TEST_F(MemorySinkTest, ANewColourImageStartsAndStaysWhite)
{
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    ASSERT_NE(m_block.image, nullptr);
    EXPECT_EQ(m_block.image->type, IMG_TYPE_RGB);
    close();
    ASSERT_NE(m_block.image, nullptr);
    for (LONG y = 0; y < 10; ++y)
        for (LONG x = 0; x < 10; ++x)
            ASSERT_EQ(pixelAt(m_block.image, x, y), "ffffff") << x << "," << y;
}

TEST_F(MemorySinkTest, UnknownKindsAndMissingImagesMakeNoPipeline)
{
    MemorySinkBlock unknown = createBlock(5);
    EXPECT_EQ(UdxOpen(UdxDeviceMemory, &unknown), nullptr);
    EXPECT_EQ(unknown.image, nullptr);
    MemorySinkBlock empty = createBlock(MemorySinkRgb, 0, 10);
    EXPECT_EQ(UdxOpen(UdxDeviceMemory, &empty), nullptr);
    MemorySinkBlock noImage = createBlock(MemorySinkRgb);
    noImage.createMode = 0;
    EXPECT_EQ(UdxOpen(UdxDeviceMemory, &noImage), nullptr);
}

TEST_F(MemorySinkTest, CoordinatesVisibilityAndCapabilities)
{
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    const POINT corner = {0, 0};
    POINT device = {-1, -1};
    UdxWorldToDevice(head, 1, &corner, &device);
    EXPECT_EQ(device.x, 0);
    EXPECT_EQ(device.y, 0);
    const POINT far = {1000, 500};
    UdxWorldToDevice(head, 1, &far, &device);
    EXPECT_EQ(device.x, 10);
    EXPECT_EQ(device.y, 5);
    UdxDeviceToWorld(head, 1, &device, &device);
    EXPECT_EQ(device.x, 1000);
    // A rectangle that only touches the right edge is not visible.
    WUdxStage* sink = head->FindLast();
    const POINT a = {1000, 200}, b = {1500, 400};
    EXPECT_EQ(sink->IsRectVisible(&a, &b), 0);
    const POINT c = {999, 200};
    EXPECT_EQ(sink->IsRectVisible(&c, &b), 1);
    // The head put the clip-path and emulation filters in front of the sink.
    EXPECT_NE(dynamic_cast<WUdxMemorySink*>(sink), nullptr);
    EXPECT_NE(head->GetNext(), sink);
    EXPECT_EQ(sink->QueryCapability(UdxCapFillPathRaw, nullptr), 1);
    EXPECT_EQ(sink->QueryCapability(UdxCapClipShapes, nullptr), 0);
    EXPECT_EQ(sink->GetFountainSteps(), 10);
    EXPECT_EQ(sink->GetThinLineLimit(), 2);
}

TEST_F(MemorySinkTest, AFilledRectangleCoversItsPixelsOnly)
{
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(fillRect(head, 200, 800, 600, 400), UdxOk);
    ImgImage* image = target();
    expectPixels(image, {{3, 5, "ff0000"}, {5, 7, "ff0000"}, {1, 5, "ffffff"}, {7, 5, "ffffff"},
                         {3, 9, "ffffff"}, {3, 2, "ffffff"}});
    const ColorValue blue = rgb(0, 0, 255);
    EXPECT_EQ(head->ClearToColor(0, &blue), UdxOk);
    EXPECT_EQ(pixelAt(image, 3, 5), "0000ff");
}

TEST_F(MemorySinkTest, AnOutlinesArrowheadIsDrawnAndTheLineStopsUnderIt)
{
    // 40 x 20 pixels of 1000 world units each.
    m_block = createBlock(MemorySinkRgb, 40, 20);
    m_block.worldRect = {0, 20000, 40000, 0};
    m_head = UdxOpen(UdxDeviceMemory, &m_block);
    ASSERT_NE(m_head, nullptr);
    // A triangle reaching one line width ahead of the line's end, its set-back its whole length.
    const POINT shape[4] = {{0, 63500}, {127000, 0}, {0, -63500}, {0, 63500}};
    const BYTE shapeTypes[4] = {UdxNodeMove | UdxNodeClose, UdxNodeLine, UdxNodeLine, UdxNodeLine | UdxNodeClose};
    const MemHandle arrow = ArrowShapeCreate(127000, 4, shapeTypes, shape);
    ASSERT_NE(arrow, 0u);
    // A line 2 pixels wide: the arrowhead is drawn for the smallest width, 3556 units, so it
    // reaches from x = 25000 to 28556 and the line stops at 21444.
    OutlineRecord outline;
    OutlineRecordInitDefault(&outline, TRUE);
    outline.width = 2000;
    outline.color = rgb(255, 0, 0);
    outline.endArrow = arrow;
    const UdxAttributePair pair = {nullptr, &outline, nullptr, 0, nullptr};
    const POINT points[2] = {{5000, 10500}, {25000, 10500}};
    const BYTE types[2] = {UdxNodeMove, UdxNodeLine};
    ASSERT_EQ(UdxDrawPath(m_head, &pair, 2, points, types, nullptr, nullptr), UdxOk);
    expectPixels(target(), {{10, 10, "ff0000"}, {20, 10, "ff0000"}, {26, 10, "ff0000"}, {27, 10, "ff0000"},
                            {30, 10, "ffffff"}, {10, 13, "ffffff"}});
    MemFree(arrow);
}

TEST_F(MemorySinkTest, AClipShapeKeepsDrawingInsideIt)
{
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    UdxClipShape left = {};
    left.kind = UdxClipRect;
    left.rect = {1000, 0, 0, 500}; // top, left, bottom, right
    ASSERT_EQ(UdxPushClipShape(head, &left, 0), UdxOk);
    EXPECT_EQ(fillRect(head, 0, 1000, 1000, 0), UdxOk);
    ASSERT_EQ(UdxPopClipShape(head), UdxOk);
    ImgImage* image = target();
    EXPECT_EQ(pixelAt(image, 2, 5), "ff0000");
    EXPECT_EQ(pixelAt(image, 7, 5), "ffffff");
    // Without the clip the whole image is reached.
    EXPECT_EQ(fillRect(head, 0, 1000, 1000, 0), UdxOk);
    EXPECT_EQ(pixelAt(image, 7, 5), "ff0000");
}

TEST_F(MemorySinkTest, AnUnsupportedClipKindIsRefusedAndLeavesNoClip)
{
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    WUdxStage* sink = head->FindLast();
    UdxClipShape band = {};
    band.kind = UdxClipXBand;
    band.xBand = {0, 500};
    EXPECT_EQ(sink->SetClipPath(&band), UdxClipFailed);
    EXPECT_EQ(ImgGetSpanMask(static_cast<WUdxMemorySink*>(sink)->GetTargetImage()), nullptr);
}

TEST_F(MemorySinkTest, AOneBitImageIsWrittenBackAsBitsWhenClosed)
{
    WUdxHead* head = open(MemorySinkBit, 8, 4);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(m_block.image->type, IMG_TYPE_GREY);
    useFill(rgb(0, 0, 0));
    EXPECT_EQ(fillRect(head, 200, 300, 500, 100), UdxOk);
    close();
    ASSERT_NE(m_block.image, nullptr);
    EXPECT_EQ(m_block.image->type, IMG_TYPE_BIT);
    EXPECT_EQ(rowsOf(m_block.image), "########\n"
                                     "##...###\n"
                                     "##...###\n"
                                     "########\n");
}

TEST_F(MemorySinkTest, ACallersGreyImageIsDrawnIntoDirectly)
{
    ImgImage* grey = ImgCreate(IMG_TYPE_GREY, 4, 2, 0, 0);
    ASSERT_NE(grey, nullptr);
    ImgFill(grey, 0);
    MemorySinkBlock block = createBlock(MemorySinkGrey, 4, 2);
    block.createMode = 0;
    block.image = grey;
    WUdxHead* head = UdxOpen(UdxDeviceMemory, &block);
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(static_cast<WUdxMemorySink*>(head->FindLast())->GetTargetImage(), grey);
    useFill(rgb(255, 255, 255));
    // The engine fills the pixels of both edges: 150 world units reach into pixel 1.
    EXPECT_EQ(fillRect(head, 0, 150, 150, 0), UdxOk);
    UdxClose(head);
    EXPECT_EQ(block.image, grey);
    EXPECT_EQ(rowsOf(grey), "##..\n"
                            "##..\n");
    ImgDestroy(grey);
}

TEST_F(MemorySinkTest, ImagesAreDrawnScaledAndMaskImagesNeedAnOutline)
{
    // A 2 x 2 image: bottom row red, green; top row blue, black.
    ImgImage* source = ImgCreate(IMG_TYPE_RGB, 2, 2, 0, 0);
    ASSERT_NE(source, nullptr);
    const BYTE colours[4][3] = {{0, 0, 255}, {0, 255, 0}, {255, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 4; ++i)
        std::memcpy(ImgPixelAddress(source, i % 2, i / 2), colours[i], 3);
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    // Drawn over (200, 200) to (600, 600): each source pixel covers 2 x 2 image pixels.
    const POINT corners[2] = {{200, 200}, {600, 600}};
    EXPECT_EQ(UdxDrawRawImage(head, source, corners), UdxOk);
    ImgImage* image = target();
    expectPixels(image, {{2, 2, "ff0000"}, {3, 3, "ff0000"}, {4, 2, "00ff00"}, {2, 4, "0000ff"},
                         {5, 5, "000000"}, {1, 1, "ffffff"}, {6, 6, "ffffff"}});

    // A 1-bit image drawn as a mask without an outline draws nothing.
    UdxImage* wrapped = UdxWrapImage(source);
    ASSERT_NE(wrapped, nullptr);
    const WorldRect rect = {0, 1000, 1000, 0};
    const UdxAttributePair none = {};
    const ColorValue white = rgb(255, 255, 255);
    head->ClearToColor(0, &white);
    EXPECT_EQ(head->FindLast()->DrawBitmap(&none, wrapped, 2, &rect, nullptr, &rect, 0, 0), UdxOk);
    EXPECT_EQ(pixelAt(image, 5, 5), "ffffff");
    UdxReleaseImage(wrapped);
    ImgDestroy(source);
}

// An image wider and higher than the 300-pixel tiles it is read in: every column and row shows
// its own pixel on both sides of each tile's edge, drawn at its size and at a third of it.
TEST_F(MemorySinkTest, ALargeImageIsDrawnTileByTileWithoutSeams)
{
    const LONG width = 650, height = 320;
    ImgImage* source = ImgCreate(IMG_TYPE_RGB, width, height, 0, 0);
    ASSERT_NE(source, nullptr);
    for (LONG y = 0; y < height; ++y)
        for (LONG x = 0; x < width; ++x) {
            BYTE* p = ImgPixelAddress(source, x, y);
            p[0] = BYTE(y % 256), p[1] = BYTE(x / 256 + 16 * (y / 256)), p[2] = BYTE(x % 256);
        }
    auto expected = [](LONG x, LONG y) {
        char text[8];
        std::snprintf(text, sizeof text, "%02lx%02lx%02lx", long(x % 256), long(x / 256 + 16 * (y / 256)),
                      long(y % 256));
        return std::string(text);
    };
    for (LONG divide : {1, 3}) {
        SCOPED_TRACE(divide);
        const LONG w = width / divide, h = height / divide;
        WUdxHead* head = open(MemorySinkRgb, w, h);
        ASSERT_NE(head, nullptr);
        const POINT corners[2] = {{0, 0}, {w * 100, h * 100}};
        EXPECT_EQ(UdxDrawRawImage(head, source, corners), UdxOk);
        for (LONG x : {LONG(0), w / 2 - 1, w / 2, w - 1, 299 / divide, 300 / divide, 600 / divide})
            for (LONG y : {LONG(0), 299 / divide, 300 / divide, h - 1}) {
                // The target pixel's centre lies in source pixel (x + 0.5) × divide.
                const LONG sx = std::min(width - 1, LONG((x + 0.5) * width / w));
                const LONG sy = std::min(height - 1, LONG((y + 0.5) * height / h));
                EXPECT_EQ(pixelAt(target(), x, y), expected(sx, sy)) << x << ", " << y;
            }
        close();
        ImgDestroy(m_block.image);
        m_block.image = nullptr;
    }
    ImgDestroy(source);
}

TEST_F(MemorySinkTest, AnImageUnderAQuarterTurnIsDrawnTurned)
{
    // A 2 x 1 image: red on the left, blue on the right.
    ImgImage* source = ImgCreate(IMG_TYPE_RGB, 2, 1, 0, 0);
    ASSERT_NE(source, nullptr);
    const BYTE red[3] = {0, 0, 255}, blue[3] = {255, 0, 0};
    std::memcpy(ImgPixelAddress(source, 0, 0), red, 3);
    std::memcpy(ImgPixelAddress(source, 1, 0), blue, 3);
    UdxImage* image = UdxWrapImage(source);
    ASSERT_NE(image, nullptr);
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    // The image rectangle (0, 0)-(400, 200) turned a quarter to the left about the origin, then
    // moved to x 600: it covers x 400 to 600, y 0 to 400, left end at the bottom.
    AffineMatrix matrix;
    MatSetIdentity(&matrix);
    matrix.a = 0;
    matrix.b = -1;
    matrix.c = 1;
    matrix.d = 0;
    matrix.tx = 600;
    const WorldRect rect = {0, 200, 400, 0};
    const UdxAttributePair none = {};
    EXPECT_EQ(head->FindLast()->DrawBitmap(&none, image, 5, &rect, &matrix, &rect, 0, 0), UdxOk);
    ImgImage* drawn = target();
    expectPixels(drawn, {{4, 0, "ff0000"}, {5, 1, "ff0000"}, {4, 3, "0000ff"}, {5, 2, "0000ff"},
                         {3, 1, "ffffff"}, {6, 1, "ffffff"}, {4, 4, "ffffff"}});
    UdxReleaseImage(image);
    ImgDestroy(source);
}

TEST_F(MemorySinkTest, OffscreenPipelinesDrawTilesOfTheirOwn)
{
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    WUdxStage* sink = head->FindLast();
    FillPatternTile tile = {};
    tile.header.type = FillTypeTwoColorPatternAlt;
    EXPECT_EQ(sink->BeginOffscreen(&tile), nullptr);
    tile.header.type = FillTypeFullColorPattern;
    tile.tile.tileWidth = 400;
    tile.tile.tileHeight = 300;
    tile.tileRect[0] = 0;
    tile.tileRect[1] = 3000;
    tile.tileRect[2] = 4000;
    tile.tileRect[3] = 0;
    WUdxHead* nested = sink->BeginOffscreen(&tile);
    ASSERT_NE(nested, nullptr);
    // 400 by 300 world units are 4 by 3 pixels here; the tile shows its own rectangle.
    const WorldRect right = {2000, 3000, 4000, 0};
    EXPECT_EQ(UdxDrawRectFromBounds(nested, &m_pair, &right, nullptr, nullptr), UdxOk);
    auto* made = static_cast<ImgImage*>(sink->EndOffscreen(nested));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->width, 4);
    EXPECT_EQ(made->height, 3);
    EXPECT_EQ(pixelAt(made, 0, 1), "ffffff");
    EXPECT_EQ(pixelAt(made, 3, 1), "ff0000");
    EXPECT_EQ(sink->FreeOffscreenImage(made), UdxOk);
    WUdxHead* discarded = sink->BeginOffscreen(&tile);
    ASSERT_NE(discarded, nullptr);
    EXPECT_EQ(sink->DiscardOffscreen(discarded), UdxOk);
}

namespace {

UdxResult CountHook(WUdxHead* head, LONG value, void* user)
{
    auto* seen = static_cast<std::pair<WUdxHead*, LONG>*>(user);
    *seen = {head, value};
    return 9;
}

} // namespace

TEST_F(MemorySinkTest, HooksAreCalledWithTheHeadAndTheValue)
{
    std::pair<WUdxHead*, LONG> seen = {nullptr, 0};
    m_block = createBlock(MemorySinkRgb);
    m_block.hooks.hookA = CountHook;
    m_block.hooks.user = &seen;
    m_head = UdxOpen(UdxDeviceMemory, &m_block);
    WUdxHead* head = m_head;
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->CallClientHookA(12), 9);
    EXPECT_EQ(seen.first, head);
    EXPECT_EQ(seen.second, 12);
    EXPECT_EQ(head->CallClientHookB(3), UdxOk);
}

TEST_F(MemorySinkTest, TextIsDrawnAsGlyphOutlinesInTheRunsColour)
{
    WUdxHead* head = open(MemorySinkRgb, 40, 40);
    ASSERT_NE(head, nullptr);
    FontNumber font = 0;
    uint32_t style = 0;
    ASSERT_TRUE(FMGetDefaultFont(&font, &style));
    const WORD text[] = {'H', 'H'};
    const POINT positions[2] = {{400, 800}, {2000, 800}};
    const UdxAttributePair red = {&m_red.header, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(UdxDrawTextW(head, &red, font, LONG(style), 2400, 0, nullptr, positions, text, 2, nullptr), UdxOk);
    // Glyphs 24 pixels high standing on row 8: red inside their box, nothing below or far above.
    int redPixels = 0;
    for (LONG y = 0; y < 40; ++y) {
        for (LONG x = 0; x < 40; ++x) {
            const std::string colour = pixelAt(target(), x, y);
            if (colour == "ff0000") {
                ++redPixels;
                EXPECT_GE(y, 7) << x << "," << y;
                EXPECT_LE(y, 34) << x << "," << y;
            } else {
                EXPECT_EQ(colour, "ffffff") << x << "," << y;
            }
        }
    }
    EXPECT_GT(redPixels, 60);
}

namespace {

// A packed bitmap of the depth with every pixel byte 0; 1- and 8-bit ones get a grey ramp.
HGLOBAL makeDib(LONG width, LONG height, WORD depth)
{
    HGLOBAL dib = DibCreate(width, height, depth);
    auto* header = dib ? static_cast<BITMAPINFOHEADER*>(GlobalLock(dib)) : nullptr;
    if (!header)
        return dib;
    DWORD count = 0;
    RGBQUAD* table = DibGetColorTable(header, &count, nullptr);
    for (DWORD i = 0; table && i < count; ++i) {
        const BYTE level = BYTE(count == 2 ? i * 255 : i);
        table[i] = {level, level, level, 0};
    }
    std::memset(DibGetBits(header), 0, header->biSizeImage);
    GlobalUnlock(dib);
    return dib;
}

// The byte at (x, y) of the bitmap's rows (row 0 at the bottom).
BYTE dibByte(HGLOBAL dib, LONG x, LONG y)
{
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    const LONG rowBytes = (header->biWidth * header->biBitCount + 31) / 32 * 4;
    const BYTE value = DibGetBits(header)[y * rowBytes + x];
    GlobalUnlock(dib);
    return value;
}

} // namespace

TEST_F(MemorySinkTest, ATwentyFourBitBitmapIsDrawnInPlace)
{
    HGLOBAL dib = makeDib(4, 2, 24);
    ASSERT_NE(dib, nullptr);
    onDib(dib, MemorySinkRgb, 4, 2);
    m_head = UdxOpen(UdxDeviceMemory, &m_block);
    ASSERT_NE(m_head, nullptr);
    EXPECT_EQ(fillRect(m_head, 0, 150, 150, 0), UdxOk);
    // Red is blue 0, green 0, red 255 in the bitmap's byte order.
    EXPECT_EQ(dibByte(dib, 2, 0), 255);
    EXPECT_EQ(dibByte(dib, 0, 0), 0);
    EXPECT_EQ(dibByte(dib, 8, 1), 0);
    close();
    EXPECT_EQ(m_block.dib, dib);
    EXPECT_EQ(GlobalFlags(dib) & 0xFF, 0u);
    EXPECT_EQ(dibByte(dib, 5, 1), 255);
    GlobalFree(dib);
}

TEST_F(MemorySinkTest, AnEightBitBitmapIsDrawnInColourAndWrittenBackWhenClosed)
{
    HGLOBAL dib = makeDib(4, 2, 8);
    ASSERT_NE(dib, nullptr);
    onDib(dib, MemorySinkGrey, 4, 2);
    m_block.ditherMode = 0;
    m_head = UdxOpen(UdxDeviceMemory, &m_block);
    ASSERT_NE(m_head, nullptr);
    useFill(rgb(255, 255, 255));
    EXPECT_EQ(fillRect(m_head, 0, 150, 150, 0), UdxOk);
    // Nothing reaches the bitmap before it is closed.
    EXPECT_EQ(dibByte(dib, 0, 0), 0);
    close();
    EXPECT_EQ(dibByte(dib, 0, 0), 255);
    EXPECT_EQ(dibByte(dib, 1, 1), 255);
    EXPECT_EQ(dibByte(dib, 3, 0), 0);
    GlobalFree(dib);
}

TEST_F(MemorySinkTest, ANewOneBitBitmapReplacesTheBlocksHandle)
{
    m_block = createBlock(MemorySinkBit, 8, 2);
    m_block.dibMode = 1;
    m_head = UdxOpen(UdxDeviceMemory, &m_block);
    ASSERT_NE(m_head, nullptr);
    useFill(rgb(0, 0, 0));
    EXPECT_EQ(fillRect(m_head, 0, 150, 350, 0), UdxOk);
    close();
    ASSERT_NE(m_block.dib, nullptr);
    EXPECT_EQ(m_block.image, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(m_block.dib));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biBitCount, 1);
    EXPECT_EQ(header->biClrUsed, 2u);
    DWORD count = 0;
    const RGBQUAD* table = DibGetColorTable(header, &count, nullptr);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(table[0].rgbRed, 0);
    EXPECT_EQ(table[1].rgbRed, 255);
    GlobalUnlock(m_block.dib);
    // Four black pixels then four white ones on both rows: bits 0000 1111.
    EXPECT_EQ(dibByte(m_block.dib, 0, 0), 0x0F);
    EXPECT_EQ(dibByte(m_block.dib, 0, 1), 0x0F);
    GlobalFree(m_block.dib);
}

TEST_F(MemorySinkTest, ABitmapWhoseRowsPassItsBlockIsRefused)
{
    HGLOBAL dib = makeDib(4, 2, 24);
    ASSERT_NE(dib, nullptr);
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    header->biHeight = 5000;
    GlobalUnlock(dib);
    onDib(dib, MemorySinkRgb, 4, 2);
    EXPECT_EQ(UdxOpen(UdxDeviceMemory, &m_block), nullptr);
    // The block is not left locked.
    EXPECT_EQ(GlobalFlags(dib) & 0xFF, 0u);
    GlobalFree(dib);
}

namespace {

// A packed 1-bit bitmap of 8 x 8 pixels whose left four columns are 0 and right four are 1.
HGLOBAL halfPattern()
{
    const size_t rowBytes = 4;
    HGLOBAL dib = GlobalAlloc(GHND, sizeof(BITMAPINFOHEADER) + 2 * sizeof(RGBQUAD) + rowBytes * 8);
    if (!dib)
        return nullptr;
    auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib));
    header->biSize = sizeof(BITMAPINFOHEADER);
    header->biWidth = 8;
    header->biHeight = 8;
    header->biPlanes = 1;
    header->biBitCount = 1;
    BYTE* bits = reinterpret_cast<BYTE*>(header + 1) + 2 * sizeof(RGBQUAD);
    for (int row = 0; row < 8; ++row)
        bits[row * 2] = 0x0F; // rows of the mask reader are 2-byte aligned
    GlobalUnlock(dib);
    return dib;
}

} // namespace

TEST_F(MemorySinkTest, BandedFillsLayTheTileOverTheBoundsInsideThePath)
{
    // 40 x 40 pixels over (0, 0)-(4000, 4000); tiles of 2000 world units (20 pixels) laid over a
    // path of 0..3000: two tiles a row, the second cut by the path at pixel 30.
    const POINT points[5] = {{0, 3000}, {3000, 3000}, {3000, 0}, {0, 0}, {0, 3000}};
    const BYTE types[5] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    const WorldRect bounds = {0, 3000, 3000, 0};
    FillTwoColorPattern pattern = {};
    pattern.header.type = FillTypeTwoColorPattern;
    pattern.tile.tileWidth = pattern.tile.tileHeight = 2000;
    pattern.tile.tileFlags = FillTileWithObject; // ignored: image tiles are not aligned
    pattern.foreground = rgb(255, 0, 0);
    FillUniform blue = {};
    blue.header.type = FillTypeUniform;
    blue.color = rgb(0, 0, 255);

    struct Case {
        const char* name;
        bool dib;
        const char* left;  // colour of each tile's left half
        const char* right; // and of its right half
    };
    const Case cases[] = {{"two-colour pattern", true, "ff0000", "0000ff"}, {"image", false, "ff0000", "00ff00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WUdxHead* head = open(MemorySinkRgb, 40, 40);
        ASSERT_NE(head, nullptr);
        if (c.dib) {
            HGLOBAL dib = halfPattern();
            ASSERT_NE(dib, nullptr);
            EXPECT_EQ(sink()->FillPathWithDibBanded(dib, &pattern.header, nullptr, points, types, 5, &blue.header,
                                                    &bounds),
                      UdxOk);
            GlobalFree(dib);
        } else {
            UdxImage* image = UdxCreateImage(IMG_TYPE_RGB, nullptr, 2, 1, 0, 0);
            ASSERT_NE(image, nullptr);
            BYTE* pixels = ImgPixelAddress(UdxGetImage(image)->image, 0, 0);
            const BYTE redGreen[6] = {0, 0, 255, 0, 255, 0};
            std::memcpy(pixels, redGreen, 6);
            const LONG* tile = reinterpret_cast<const LONG*>(&pattern.tile);
            EXPECT_EQ(sink()->FillPathWithImageBanded(image, nullptr, tile, points, types, 5, &bounds), UdxOk);
            UdxReleaseImage(image);
        }
        ImgImage* image = target();
        expectPixels(image, {{5, 5, c.left},
                             {15, 5, c.right},
                             {25, 5, c.left},
                             {5, 25, c.left},
                             {15, 25, c.right},
                             {35, 5, "ffffff"},
                             {5, 35, "ffffff"}});
        // The clip is gone afterwards.
        EXPECT_EQ(fillRect(head, 3500, 4000, 4000, 3500), UdxOk);
        EXPECT_EQ(pixelAt(image, 37, 37), "ff0000");
        UdxClose(m_head);
        m_head = nullptr;
        ImgDestroy(m_block.image);
        m_block.image = nullptr;
    }
}

// Players ask the head whether a drawing would show before they make it: the head passes the
// question on to the device, also after an abort, which stops drawings but not queries.
TEST_F(MemorySinkTest, TheHeadAsksTheDeviceWhatIsVisibleAlsoAfterAnAbort)
{
    WUdxHead* head = open(MemorySinkRgb);
    ASSERT_NE(head, nullptr);
    struct Case {
        const char* name;
        POINT a, b;
        int visible;
    };
    const Case cases[] = {
        {"inside the image", {100, 100}, {300, 300}, 1},
        {"over the right edge", {999, 200}, {1500, 400}, 1},
        {"touching the right edge only", {1000, 200}, {1500, 400}, 0},
        {"wholly beyond the image", {5000, 5000}, {6000, 6000}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UdxIsRectVisible(head, &c.a, &c.b), c.visible) << c.name;
    head->Abort();
    for (const Case& c : cases)
        EXPECT_EQ(UdxIsRectVisible(head, &c.a, &c.b), c.visible) << c.name << " (after the abort)";
}
