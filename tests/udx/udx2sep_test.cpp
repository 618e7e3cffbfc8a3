// The print content filter in front of a sink: texts, images and vector shapes left out as the
// job's options say, and text in solid black.
#include "udx/sepglue/udx2sep.h"

#include "colour/colour.h"
#include "tests/udx/udxtestenv.h"
#include "udx/udx.h"
#include "udx/udxcallbacksink.h"
#include "udx/udximage.h"

#include <gtest/gtest.h>

namespace {

// What reaches the sink.
struct Reached {
    int paths = 0;
    int rectangles = 0;
    int bitmaps = 0;
    int runs = 0;
    int glyphs = 0;
    int texts = 0;
    ColorValue runColour{};
    ColorValue textColour{};
};

Reached& of(void* user) { return *static_cast<Reached*>(user); }

LONG onPath(void* user, const UdxAttributePair*, int, const POINT*, const BYTE*, const WorldRect*, WorldRect*)
{
    ++of(user).paths;
    return 0;
}
LONG onRectangle(void* user, const UdxAttributePair*, LONG, LONG, LONG, LONG, LONG, Angle, const WorldRect*,
                 WorldRect*)
{
    ++of(user).rectangles;
    return 0;
}
LONG onBitmap(void* user, const UdxAttributePair*, UdxImage*, int, const WorldRect*, const AffineMatrix*,
              const WorldRect*, LONG, LONG)
{
    ++of(user).bitmaps;
    return 0;
}
LONG onRun(void* user, const UdxAttributePair* pair, const AffineMatrix*, const WorldRect*)
{
    ++of(user).runs;
    if (pair && pair->fill)
        of(user).runColour = reinterpret_cast<const FillUniform*>(pair->fill)->color;
    return 0;
}
LONG onGlyph(void* user, DWORD, const POINT*)
{
    ++of(user).glyphs;
    return 0;
}
LONG onText(void* user, const UdxAttributePair* pair, LONG, LONG, LONG, Angle, const AffineMatrix*, const POINT*,
            const WORD*, int, const WorldRect*)
{
    ++of(user).texts;
    if (pair && pair->fill)
        of(user).textColour = reinterpret_cast<const FillUniform*>(pair->fill)->color;
    return 0;
}

ColorValue red()
{
    ColorValue c{};
    c.model = ClrModelRGB;
    c.comp[2] = 255;
    return c;
}

// Draws a path, a rectangle, an image, a text run of two glyphs and a whole text through a
// pipeline whose sink records them; `wholeTexts` lets the sink take whole texts itself.
Reached drawThrough(DWORD options, bool wholeTexts)
{
    Reached reached;
    UdxCallbackTable table{};
    table.drawPath = onPath;
    table.drawRectangle = onRectangle;
    table.drawBitmap = onBitmap;
    table.beginTextRun = onRun;
    table.drawGlyph = onGlyph;
    if (wholeTexts)
        table.drawTextW = onText;
    table.user = &reached;
    WUdxHead* pipeline = UdxOpen(UdxDeviceCallbacks, &table);
    EXPECT_NE(pipeline, nullptr);
    if (!pipeline)
        return reached;
    EXPECT_EQ(UdxInsertPrintContentFilter(pipeline, options), (options & UdxContentOptions) ? 1 : 0);
    FillUniform fill{};
    fill.header.type = FillTypeUniform;
    fill.color = red();
    PSOptionsInit(&fill.psOptions);
    const UdxAttributePair pair{&fill.header, nullptr, nullptr, 0, nullptr};
    const WorldRect rect{0, 100, 100, 0};
    UdxDrawRectFromBounds(pipeline, &pair, &rect, nullptr, nullptr);
    UdxDrawRectangle(pipeline, &pair, 50, 50, 100, 100, 0, 0, nullptr, nullptr);
    UdxImage* image = UdxCreateImage(1, nullptr, 2, 2, 72, 72);
    if (image) {
        UdxDrawBitmap(pipeline, &pair, image, 3, &rect, nullptr, nullptr, 0, 0);
        UdxReleaseImage(image);
    }
    AffineMatrix identity;
    MatSetIdentity(&identity);
    UdxBeginTextRun(pipeline, &pair, &identity, &rect);
    UdxSelectFont(pipeline, &pair, 0, 0x40, 25400, 0);
    const WORD codes[2] = {'H', 'I'};
    const POINT at[2] = {{0, 0}, {10, 0}};
    UdxDrawGlyphs(pipeline, 2, codes, at);
    UdxEndTextRun(pipeline);
    UdxDrawTextW(pipeline, &pair, 0, 0x40, 25400, 0, nullptr, at, codes, 2, &rect);
    UdxClose(pipeline);
    return reached;
}

TEST(PrintContentFilterTest, OptionsLeaveOutTheirContent)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    struct Case {
        const char* name;
        DWORD options;
        int paths, rectangles, bitmaps, runs, texts;
    } cases[] = {
        {"no options, no filter", 0, 1, 1, 1, 1, 1},
        {"no text", UdxContentNoText, 1, 1, 1, 0, 0},
        {"no images", UdxContentNoImages, 1, 1, 0, 1, 1},
        {"no shapes, rectangles included", UdxContentNoShapes, 0, 0, 1, 1, 1},
        {"black text keeps everything", UdxContentBlackText, 1, 1, 1, 1, 1},
        {"another bit alone is no option", 1u << 20, 1, 1, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Reached r = drawThrough(c.options, true);
        EXPECT_EQ(r.paths, c.paths);
        EXPECT_EQ(r.rectangles, c.rectangles);
        EXPECT_EQ(r.bitmaps, c.bitmaps);
        EXPECT_EQ(r.runs, c.runs);
        EXPECT_EQ(r.glyphs, c.runs * 2);
        EXPECT_EQ(r.texts, c.texts);
    }
}

TEST(PrintContentFilterTest, BlackTextGoesOnInBlack)
{
    UdxTestLibrary library;
    ASSERT_TRUE(library.IsStarted());
    ColorValue black{};
    ClrInitRgbBlack(&black);
    for (bool wholeTexts : {true, false}) {
        SCOPED_TRACE(wholeTexts);
        const Reached r = drawThrough(UdxContentBlackText, wholeTexts);
        EXPECT_EQ(r.runColour.model, black.model);
        EXPECT_EQ(r.runColour.comp[0] + r.runColour.comp[1] + r.runColour.comp[2], 0);
        if (wholeTexts) {
            EXPECT_EQ(r.textColour.model, black.model);
            EXPECT_EQ(r.textColour.comp[2], 0);
        }
    }
}

} // namespace
