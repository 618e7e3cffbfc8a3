// Graphic exchange: graphic objects carried on the clipboard and read back by the builder,
// damaged clipboard data refused with nothing kept, and the builder's primitives and groups.
#include "graphics/graphicexchange.h"

#include "fills/blocklists.h"
#include "fills/fillhandle.h"
#include "fills/fillrecords.h"
#include "fills/outlinehandle.h"
#include "foundation/crv.h"
#include "foundation/mem.h"
#include "graphics/geocurve.h"
#include "graphics/geoellipse.h"
#include "graphics/georect.h"
#include "graphics/graphicgroup.h"
#include "graphics/graphicimage.h"
#include "graphics/graphicshape.h"
#include "graphics/path.h"
#include "imaging/imgtypes.h"
#include "platform/framework/oledata.h"
#include "platform/framework/sharedfile.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/metafile.h"
#include "platform/window/clipboard.h"
#include "tests/support/archivebytes.h"
#include "udx/udximage.h"
#include "udx/udxstage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

class ExchangeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MemInit();
        ClearClipboard();
    }
    void TearDown() override
    {
        ReleaseAll(m_output);
        for (WGraphicObject* pObject : m_objects)
            pObject->Release();
        ClearClipboard();
        EXPECT_EQ(WRCOutlineList::DefaultList().GetCount(), m_nOutlines);
        EXPECT_EQ(WRCFillList::DefaultList().GetCount(), m_nFills);
        FillFreeBlockLists();
        MemTerm();
    }

    static void ClearClipboard()
    {
        if (OpenClipboard(nullptr)) {
            EmptyClipboard();
            CloseClipboard();
        }
    }
    static void ReleaseAll(CObList& list)
    {
        while (!list.IsEmpty())
            static_cast<WGraphicObject*>(list.RemoveHead())->Release();
    }
    // Puts the bytes on the clipboard under the format.
    static void PutOnClipboard(UINT nFormat, const Bytes& bytes)
    {
        HGLOBAL hData = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        void* pData = GlobalLock(hData);
        if (!bytes.empty())
            std::memcpy(pData, bytes.data(), bytes.size());
        GlobalUnlock(hData);
        COleDataSource source;
        source.CacheGlobalData(static_cast<CLIPFORMAT>(nFormat), hData);
        ASSERT_TRUE(source.SetClipboard());
    }
    // The objects in the clipboard's form.
    static Bytes ListBytes(const std::vector<WGraphicObject*>& objects)
    {
        return StoreBytes([&](CArchive& ar) {
            WGraphicObjectList list;
            for (WGraphicObject* pObject : objects) {
                ++pObject->m_nRefCount;
                list.AddTail(pObject);
            }
            list.Serialize(ar);
        });
    }
    static Bytes ObjectBytes(WGraphicObject* pObject) { return ListBytes({pObject}); }

    WGraphicShape* Keep(WGraphicShape* pShape)
    {
        m_objects.push_back(pShape);
        return pShape;
    }
    std::vector<WGraphicObject*> Output() const
    {
        std::vector<WGraphicObject*> objects;
        for (POSITION position = m_output.GetHeadPosition(); position;)
            objects.push_back(static_cast<WGraphicObject*>(m_output.GetNext(position)));
        return objects;
    }

    std::vector<WGraphicObject*> m_objects;
    CObList m_output;
    LONG m_nOutlines = WRCOutlineList::DefaultList().GetCount();
    LONG m_nFills = WRCFillList::DefaultList().GetCount();
};

ColorValue Rgb(BYTE red, BYTE green, BYTE blue)
{
    return ColorValue{ClrModelRGB, ClrPaletteUser, 0, {blue, green, red, 0}};
}

TEST_F(ExchangeTest, ObjectsOnTheClipboardArriveEqualWithTheirFillsAndOutlines)
{
    const ColorValue red = Rgb(255, 0, 0);
    WGraphicShape* pRect = Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, TRUE), TRUE, nullptr, nullptr));
    pRect->SetFillHandle(WFillHandle::WFillHandleFromColor(&red));
    WOutlineHandle* pWide = new WOutlineHandle(TRUE);
    pWide->SetWidth(40);
    pRect->SetOutlineHandle(pWide);
    WGraphicShape* pEllipse = Keep(new WGraphicShape(new WGeoEllipse({10, 20, 30, 10}), TRUE, nullptr, nullptr));
    // A nested group of two shapes.
    auto* pGroup = new WGraphicGroup();
    m_objects.push_back(pGroup);
    pGroup->AddMember(new WGraphicShape(new WGeoRect({0, 10, 10, 0}, FALSE), TRUE, nullptr, nullptr), 1);
    auto* pInner = new WGraphicGroup();
    pInner->AddMember(pEllipse->Clone(), 1);
    pInner->AddMember(pRect->Clone(), 1);
    pGroup->AddMember(pInner, 1);

    const std::vector<WGraphicObject*> sources = {pRect, pEllipse, pGroup};
    PutOnClipboard(GraphicObjectsClipboardFormat(), ListBytes(sources));
    EXPECT_TRUE(CanPasteGraphics(nullptr, 0));

    WGraphicBuilder builder(nullptr, 0);
    ASSERT_EQ(builder.Import(&m_output), 1);
    EXPECT_EQ(builder.GetFormat(), GraphicObjectsClipboardFormat());
    const std::vector<WGraphicObject*> pasted = Output();
    ASSERT_EQ(pasted.size(), sources.size());
    for (size_t i = 0; i < sources.size(); ++i) {
        EXPECT_EQ(pasted[i]->m_nRefCount, 1);
        EXPECT_EQ(ObjectBytes(pasted[i]), ObjectBytes(sources[i])) << i;
    }
    EXPECT_TRUE(pasted[0]->GetFillHandle()->SameAs(*pRect->GetFillHandle()));
    EXPECT_TRUE(pasted[0]->GetOutlineHandle()->SameAs(*pRect->GetOutlineHandle()));
}

TEST_F(ExchangeTest, DamagedClipboardObjectsAreRefusedWithNothingKept)
{
    WGraphicShape* pRect = Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, FALSE), TRUE, nullptr, nullptr));
    const Bytes good = ListBytes({pRect, pRect});
    Bytes wrongCount = good;
    wrongCount[0] = 3; // one object more than stored
    Bytes badPathType = ListBytes({Keep(new WGraphicShape(new WGeoCurve(new WPath(
        std::vector<POINT>{{0, 0}, {5, 5}, {9, 9}}.data(), std::vector<BYTE>{0x04, 0xC0, 0x44}.data(), 3)), TRUE, nullptr, nullptr))});
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"count only", Bytes{2}},
        {"cut in the second object", Bytes(good.begin(), good.end() - 10)},
        {"count beyond the objects", wrongCount},
        {"a path of damaged node types", badPathType},
        {"an unknown class", Concat({Bytes{1, 0, 0xFF, 0xFF, 1, 0, 5, 0}, Text("CNone")})},
    };
    for (const auto& c : cases) {
        PutOnClipboard(GraphicObjectsClipboardFormat(), c.bytes);
        WGraphicBuilder builder(nullptr, 0);
        EXPECT_EQ(builder.Import(&m_output), 0) << c.name;
        EXPECT_TRUE(m_output.IsEmpty()) << c.name;
    }
}

TEST_F(ExchangeTest, WithoutAFormatItReadsNothingPasteable)
{
    WGraphicBuilder builder(nullptr, 0);
    EXPECT_FALSE(CanPasteGraphics(nullptr, 0));
    EXPECT_EQ(builder.Import(&m_output), 0);
    // Asked for one format only, another one on the clipboard is not read.
    WGraphicShape* pRect = Keep(new WGraphicShape(new WGeoRect({0, 100, 200, 0}, FALSE), TRUE, nullptr, nullptr));
    PutOnClipboard(GraphicObjectsClipboardFormat(), ObjectBytes(pRect));
    const auto nOther = static_cast<CLIPFORMAT>(ExchangeData32ClipboardFormat());
    EXPECT_FALSE(CanPasteGraphics(nullptr, nOther));
    WGraphicBuilder restricted(nullptr, nOther);
    EXPECT_EQ(restricted.Import(&m_output), 0);
    EXPECT_TRUE(m_output.IsEmpty());
}

// Metafiles recorded by the platform: `count` squares side by side, each a unit square of the
// picture's height, without outlines.
void DrawSquares(HDC hdc, int nSide, int nCount)
{
    SelectObject(hdc, GetStockObject(NULL_PEN));
    SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    for (int i = 0; i < nCount; ++i)
        Rectangle(hdc, i * nSide, 0, (i + 1) * nSide + 1, nSide + 1);
}

// An enhanced metafile of the squares on a frame of count by 1 centimetres.
HENHMETAFILE SquaresEmf(int nCount)
{
    const RECT frame{0, 0, 1000 * nCount, 1000};
    HDC hdc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
    // A centimetre at the reference device's resolution.
    DrawSquares(hdc, GetDeviceCaps(hdc, LOGPIXELSY) * 100 / 254, nCount);
    return CloseEnhMetaFile(hdc);
}

// A Windows metafile of the squares, each 100 units of a window of count by 1 squares.
HMETAFILE SquaresWmf(int nCount)
{
    HDC hdc = CreateMetaFile(nullptr);
    SetMapMode(hdc, MM_ANISOTROPIC);
    SetWindowExtEx(hdc, 100 * nCount, 100, nullptr);
    DrawSquares(hdc, 100, nCount);
    return CloseMetaFile(hdc);
}

void PutHandleOnClipboard(UINT nFormat, HANDLE hData)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(nFormat, hData);
    CloseClipboard();
}

void PutPictureOnClipboard(LONG nMode, LONG nWidth, LONG nHeight, HMETAFILE hMetafile)
{
    HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* pPicture = static_cast<METAFILEPICT*>(GlobalLock(hBlock));
    *pPicture = METAFILEPICT{nMode, nWidth, nHeight, hMetafile};
    GlobalUnlock(hBlock);
    PutHandleOnClipboard(CF_METAFILEPICT, hBlock);
}

struct MetafileCase {
    const char* name;
    std::function<void()> put;
    CLIPFORMAT format;
    int members;          // 0: one shape, not a group
    WorldRect bounds;     // of what was pasted
};

// Enhanced metafiles come in at their frame's size, metafile pictures at their extents (or a
// six-inch square in the fixed mapping modes), centred on the origin; several shapes become one
// group, a single shape comes alone.
TEST_F(ExchangeTest, MetafilesBecomeOneGroupOfTheirShapesCentredOnTheOrigin)
{
    const MetafileCase cases[] = {
        {"enhanced metafile of three squares", [] { PutHandleOnClipboard(CF_ENHMETAFILE, SquaresEmf(3)); },
         CF_ENHMETAFILE, 3, {-150000, 50000, 150000, -50000}},
        {"enhanced metafile of one square", [] { PutHandleOnClipboard(CF_ENHMETAFILE, SquaresEmf(1)); },
         CF_ENHMETAFILE, 0, {-50000, 50000, 50000, -50000}},
        {"picture in mapping mode 8, 2000 by 1000", [] { PutPictureOnClipboard(MM_ANISOTROPIC, 2000, 1000, SquaresWmf(2)); },
         CF_METAFILEPICT, 2, {-100000, 50000, 100000, -50000}},
        {"picture in mapping mode 1", [] { PutPictureOnClipboard(MM_TEXT, 0, 0, SquaresWmf(2)); }, CF_METAFILEPICT, 2,
         {-762000, 762000, 762000, -762000}},
    };
    for (const MetafileCase& c : cases) {
        c.put();
        EXPECT_TRUE(CanPasteGraphics(nullptr, 0)) << c.name;
        WGraphicBuilder builder(nullptr, 0);
        EXPECT_EQ(builder.Import(&m_output), 1) << c.name;
        EXPECT_EQ(builder.GetFormat(), c.format) << c.name;
        ASSERT_EQ(m_output.GetCount(), 1) << c.name;
        auto* pObject = static_cast<WGraphicObject*>(m_output.GetHead());
        auto* pGroup = dynamic_cast<WGraphicGroup*>(pObject);
        if (c.members) {
            ASSERT_NE(pGroup, nullptr) << c.name;
            EXPECT_EQ(pGroup->GetMemberCount(), c.members) << c.name;
        } else {
            EXPECT_NE(dynamic_cast<WGraphicShape*>(pObject), nullptr) << c.name;
        }
        WorldRect bounds{};
        pObject->GetBounds(&bounds);
        // One unit of the drawing either way.
        const LONG nUnit = (c.bounds.right - c.bounds.left) / 100;
        EXPECT_NEAR(bounds.left, c.bounds.left, nUnit) << c.name;
        EXPECT_NEAR(bounds.top, c.bounds.top, nUnit) << c.name;
        EXPECT_NEAR(bounds.right, c.bounds.right, nUnit) << c.name;
        EXPECT_NEAR(bounds.bottom, c.bounds.bottom, nUnit) << c.name;
        ReleaseAll(m_output);
    }
}

// A picture block too small to hold its header, and pictures without size, paste nothing.
TEST_F(ExchangeTest, MetafilesWithoutASizeOrABlockPasteNothing)
{
    const MetafileCase cases[] = {
        {"picture block cut short",
         [] {
             HGLOBAL hBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4);
             PutHandleOnClipboard(CF_METAFILEPICT, hBlock);
         },
         CF_METAFILEPICT, 0, {}},
        {"picture without extents", [] { PutPictureOnClipboard(MM_ANISOTROPIC, 0, 1000, SquaresWmf(1)); },
         CF_METAFILEPICT, 0, {}},
        {"enhanced metafile of an empty frame",
         [] {
             const RECT frame{0, 0, 0, 1000};
             HDC hdc = CreateEnhMetaFile(nullptr, nullptr, &frame, nullptr);
             DrawSquares(hdc, 10, 1);
             PutHandleOnClipboard(CF_ENHMETAFILE, CloseEnhMetaFile(hdc));
         },
         CF_ENHMETAFILE, 0, {}},
    };
    for (const MetafileCase& c : cases) {
        c.put();
        WGraphicBuilder builder(nullptr, c.format);
        EXPECT_EQ(builder.Import(&m_output), 0) << c.name;
        EXPECT_TRUE(m_output.IsEmpty()) << c.name;
        ReleaseAll(m_output);
    }
}

// The texts the test's graphic text maker was given, and the runs of the last; it makes a
// plain shape for each.
std::vector<std::string> g_madeTexts;
GraphicTextRuns g_lastRuns;

WGraphicObject* MakeTestText(const GraphicTextRuns& runs)
{
    std::string text;
    for (const GraphicTextRun& run : runs)
        text += run.text;
    g_madeTexts.push_back(text);
    g_lastRuns = runs;
    return new WGraphicShape(new WGeoRect({0, 10, 10, 0}, FALSE), TRUE, nullptr, nullptr);
}

class TextPasteTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        g_madeTexts.clear();
        SetGraphicTextMaker(&MakeTestText);
    }
    void TearDown() override
    {
        SetGraphicTextMaker(nullptr);
        ExchangeTest::TearDown();
    }
    static Bytes TextBytes(const std::string& text, bool bTerminated = true)
    {
        Bytes bytes(text.begin(), text.end());
        if (bTerminated)
            bytes.push_back(0);
        return bytes;
    }
};

// Rich text comes in as one graphic text of its paragraphs' characters, each paragraph after a
// carriage return (an empty one leaves an empty line, the last one's end none); plain text as
// it is, up to its terminator or the end of its block.
TEST_F(TextPasteTest, RichAndPlainTextBecomeOneGraphicText)
{
    struct Case {
        const char* name;
        UINT nFormat;
        Bytes bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"rich text of two paragraphs", RichTextClipboardFormat(),
         TextBytes("{\\rtf1\\ansi {\\b Bold} words\\par second\\par}"), "Bold words\rsecond"},
        {"rich text with an empty paragraph and no end", RichTextClipboardFormat(),
         TextBytes("{\\rtf1 one \\par\\par three}"), "one \r\rthree"},
        {"rich text with a character above the code page", RichTextClipboardFormat(),
         TextBytes("{\\rtf1 a\\u8364?b}"), "a?b"},
        {"plain text", CF_TEXT, TextBytes("Plain words"), "Plain words"},
        {"plain text without a terminator", CF_TEXT, TextBytes("Cut", false), "Cut"},
    };
    for (const Case& c : cases) {
        g_madeTexts.clear();
        PutOnClipboard(c.nFormat, c.bytes);
        WGraphicBuilder builder(nullptr, static_cast<CLIPFORMAT>(c.nFormat));
        EXPECT_EQ(builder.Import(&m_output), 1) << c.name;
        EXPECT_EQ(g_madeTexts, std::vector<std::string>{c.expected}) << c.name;
        EXPECT_EQ(m_output.GetCount(), 1) << c.name;
        ReleaseAll(m_output);
    }
}

// Rich text keeps each run's font, style, size and colour; characters in a run of their own
// format are one run, and plain text is one run without any.
TEST_F(TextPasteTest, RichTextRunsKeepTheirCharacterFormatting)
{
    PutOnClipboard(RichTextClipboardFormat(),
                   TextBytes("{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}{\\b Bold}, {\\i\\fs48 big}"
                             " {\\cf1\\ul red}\\par}"));
    WGraphicBuilder builder(nullptr, static_cast<CLIPFORMAT>(RichTextClipboardFormat()));
    ASSERT_EQ(builder.Import(&m_output), 1);
    ReleaseAll(m_output);
    std::vector<std::string> texts;
    for (const GraphicTextRun& run : g_lastRuns)
        texts.push_back(run.text);
    ASSERT_EQ(texts, (std::vector<std::string>{"Bold", ", ", "big", " ", "red"}));
    const GraphicTextRun& bold = g_lastRuns[0];
    const GraphicTextRun& plain = g_lastRuns[1];
    const GraphicTextRun& big = g_lastRuns[2];
    const GraphicTextRun& red = g_lastRuns[4];
    for (const GraphicTextRun* pRun : {&bold, &plain, &big, &red})
        EXPECT_TRUE(pRun->given & GraphicTextRun::GivenStyle) << pRun->text;
    constexpr DWORD kFace = 0x3FFFF;
    EXPECT_EQ(bold.style & kFace, 4096u);
    EXPECT_EQ(plain.style & kFace, 64u);
    EXPECT_EQ(big.style & kFace, 128u);
    // 24 points.
    ASSERT_TRUE(big.given & GraphicTextRun::GivenSize);
    EXPECT_NEAR(big.size, 24 * 254000 / 72, 1);
    EXPECT_EQ(bold.font, plain.font);
    // Underlined, in the table's red.
    EXPECT_NE(red.style & 0x1C0000u, 0u);
    ASSERT_TRUE(red.given & GraphicTextRun::GivenColour);
    EXPECT_EQ(red.colour.comp[2], 255);
    EXPECT_EQ(red.colour.comp[1], 0);
    EXPECT_EQ(red.colour.comp[0], 0);
    EXPECT_FALSE(plain.given & GraphicTextRun::GivenColour);

    g_lastRuns.clear();
    PutOnClipboard(CF_TEXT, TextBytes("Plain"));
    WGraphicBuilder text(nullptr, CF_TEXT);
    ASSERT_EQ(text.Import(&m_output), 1);
    ReleaseAll(m_output);
    ASSERT_EQ(g_lastRuns.size(), 1u);
    EXPECT_EQ(g_lastRuns[0].text, "Plain");
    EXPECT_EQ(g_lastRuns[0].given, 0u);
}

// Asked for text, the builder reads only the text although an enhanced metafile comes first in
// its order; rich text that is not rich text, and text without a maker, paste nothing.
TEST_F(TextPasteTest, OnlyTheFormatAskedForIsReadAndNothingIsMadeWithoutAMaker)
{
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    SetClipboardData(CF_ENHMETAFILE, SquaresEmf(2));
    HGLOBAL hText = GlobalAlloc(GMEM_MOVEABLE, 5);
    std::memcpy(GlobalLock(hText), "Text", 5);
    GlobalUnlock(hText);
    SetClipboardData(CF_TEXT, hText);
    CloseClipboard();
    WGraphicBuilder textOnly(nullptr, CF_TEXT);
    EXPECT_EQ(textOnly.Import(&m_output), 1);
    EXPECT_EQ(g_madeTexts, std::vector<std::string>{"Text"});
    ReleaseAll(m_output);

    SetGraphicTextMaker(nullptr);
    WGraphicBuilder withoutMaker(nullptr, CF_TEXT);
    EXPECT_EQ(withoutMaker.Import(&m_output), 0);
    EXPECT_TRUE(m_output.IsEmpty());

    // The rich text player reads it as no document at all.
    SetGraphicTextMaker(&MakeTestText);
    g_madeTexts.clear();
    PutOnClipboard(RichTextClipboardFormat(), TextBytes("not rich text"));
    WGraphicBuilder notRich(nullptr, static_cast<CLIPFORMAT>(RichTextClipboardFormat()));
    notRich.Import(&m_output);
    EXPECT_TRUE(m_output.IsEmpty());
    EXPECT_TRUE(g_madeTexts.empty());
}

// The builder's operations as the pipeline calls them, after an import from an empty
// clipboard has made the list its output.
class BuilderTest : public ExchangeTest {
protected:
    void SetUp() override
    {
        ExchangeTest::SetUp();
        ASSERT_EQ(m_builder.Import(&m_output), 0);
    }

    WGraphicShape* ShapeAt(size_t i) const { return dynamic_cast<WGraphicShape*>(Output().at(i)); }

    WGraphicBuilder m_builder{nullptr, 0};
};

TEST_F(BuilderTest, PolylinesAreClosedWhenTheirEndsMeet)
{
    const ColorValue blue = Rgb(0, 0, 255);
    const POINT closed[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    const POINT open[3] = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(m_builder.FillPolygon(closed, 4, &blue), 0);
    EXPECT_EQ(m_builder.StrokePolyline(open, 3, &blue), 0);
    EXPECT_EQ(m_builder.FillPolygon(open, 1, &blue), WGraphicImporter::ResultTooFewPoints);
    ASSERT_EQ(Output().size(), 2u);
    // The later primitive is in front.
    const WPath* pOpen = ShapeAt(0)->GetPath();
    const WPath* pClosed = ShapeAt(1)->GetPath();
    // The curve shows the closing node's point once: its copy at the end is not visible.
    EXPECT_EQ(std::vector<BYTE>(pClosed->GetTypes(), pClosed->GetTypes() + 4), (std::vector<BYTE>{0x0C, 0x44, 0x44, 0x48}));
    EXPECT_EQ(std::vector<BYTE>(pOpen->GetTypes(), pOpen->GetTypes() + 3), (std::vector<BYTE>{0x04, 0x44, 0x44}));
    // Filled without outline, and outlined one unit wide without fill.
    EXPECT_EQ(ShapeAt(1)->GetFillHandle()->GetType(), 1);
    EXPECT_EQ(ShapeAt(1)->GetOutlineHandle()->GetFlags() & 0x0F, 1);
    EXPECT_EQ(ShapeAt(0)->GetFillHandle()->GetType(), 0);
    EXPECT_EQ(ShapeAt(0)->GetOutlineHandle()->GetWidth(), 1);
}

TEST_F(BuilderTest, PathsTakeThePairsAttributesAndFillsOfObjectsBecomeGrey)
{
    const POINT points[4] = {{0, 0}, {100, 0}, {100, 100}, {0, 0}};
    const BYTE types[4] = {0x0C, 0x44, 0x44, 0x48};
    FillUniform green = {{1, 0}, Rgb(0, 255, 0), {}};
    FillRecord vectorPattern = {10, 0};
    OutlineRecord outline = {};
    outline.width = 30;
    const UdxAttributePair plain = {&green.header, &outline, nullptr, 0, nullptr};
    const UdxAttributePair patterned = {&vectorPattern, nullptr, nullptr, 0, nullptr};
    EXPECT_EQ(m_builder.DrawPath(&plain, 4, points, types), 0);
    EXPECT_EQ(m_builder.DrawPath(&patterned, 4, points, types), 0);
    ASSERT_EQ(Output().size(), 2u);
    EXPECT_EQ(ShapeAt(1)->GetFillHandle()->GetType(), 1);
    EXPECT_EQ(ShapeAt(1)->GetOutlineHandle()->GetWidth(), 30);
    EXPECT_TRUE(ShapeAt(1)->IsGeometryKindOf(RUNTIME_CLASS(WGeoCurve)));
    const FillUniform* pGrey = reinterpret_cast<const FillUniform*>(ShapeAt(0)->GetFillHandle()->GetRecord());
    ASSERT_EQ(pGrey->header.type, 1);
    EXPECT_EQ(pGrey->color.model, 5);
    EXPECT_EQ(pGrey->color.comp[0], 128);
    EXPECT_EQ(pGrey->color.comp[2], 128);
    EXPECT_EQ(ShapeAt(0)->GetOutlineHandle()->GetFlags() & 0x0F, 1); // no outline
}

TEST_F(BuilderTest, BitmapsBecomeImageObjectsThatShareTheImage)
{
    UdxImage* pImage = UdxCreateImage(IMG_TYPE_RGB, nullptr, 2, 2, 0, 0);
    EXPECT_EQ(m_builder.DrawBitmap(pImage, {10, 200, 300, 20}), 0);
    ASSERT_EQ(Output().size(), 1u);
    auto* pObject = dynamic_cast<WGraphicImage*>(Output().at(0));
    ASSERT_NE(pObject, nullptr);
    EXPECT_EQ(pObject->GetImage(), pImage);
    WorldRect bounds;
    pObject->GetBounds(&bounds);
    EXPECT_EQ(bounds.left, 10);
    EXPECT_EQ(bounds.top, 200);
    EXPECT_EQ(bounds.right, 300);
    EXPECT_EQ(bounds.bottom, 20);
    EXPECT_EQ(UdxReleaseImage(pImage), 1);
}

TEST_F(BuilderTest, PathsWithDamagedNodeTypesAreRefused)
{
    const POINT points[3] = {{0, 0}, {5, 5}, {9, 9}};
    const BYTE stray[3] = {0x04, 0xC0, 0x44}; // a control point without its pair and end
    const ColorValue blue = Rgb(0, 0, 255);
    EXPECT_EQ(m_builder.DrawPath(nullptr, 3, points, stray), WGraphicImporter::ResultBadPath);
    EXPECT_EQ(m_builder.FillPathRaw(points, stray, 3, &blue), WGraphicImporter::ResultBadPath);
    EXPECT_EQ(m_builder.StrokePathRaw(points, stray, 0, &blue), WGraphicImporter::ResultBadPath);
    EXPECT_TRUE(m_output.IsEmpty());
}

TEST_F(BuilderTest, GroupsOfOneGiveWayToTheirMemberAndEmptyGroupsVanish)
{
    const ColorValue blue = Rgb(0, 0, 255);
    const POINT line[2] = {{0, 0}, {100, 0}};
    EXPECT_EQ(m_builder.EndGroup(), WGraphicImporter::ResultNoGroup);
    // Outer group: a nested group of one line, an empty group, then two lines.
    m_builder.BeginGroup();
    m_builder.BeginGroup();
    m_builder.StrokePolyline(line, 2, &blue);
    EXPECT_EQ(m_builder.EndGroup(), 0);
    m_builder.BeginGroup();
    EXPECT_EQ(m_builder.EndGroup(), 0);
    m_builder.StrokePolyline(line, 2, &blue);
    EXPECT_EQ(m_builder.EndGroup(), 0);
    ASSERT_EQ(Output().size(), 1u);
    auto* pOuter = dynamic_cast<WGraphicGroup*>(Output()[0]);
    ASSERT_NE(pOuter, nullptr);
    ASSERT_EQ(pOuter->GetMemberCount(), 2);
    EXPECT_NE(dynamic_cast<WGraphicShape*>(pOuter->GetMemberAt(0)), nullptr);
    EXPECT_NE(dynamic_cast<WGraphicShape*>(pOuter->GetMemberAt(1)), nullptr);

    // A group of one at the top is replaced by its member.
    m_builder.BeginGroup();
    m_builder.StrokePolyline(line, 2, &blue);
    m_builder.EndGroup();
    ASSERT_EQ(Output().size(), 2u);
    EXPECT_NE(dynamic_cast<WGraphicShape*>(Output()[0]), nullptr);
}

TEST_F(BuilderTest, GroupsNestOnlySoDeep)
{
    for (int i = 0; i < WGraphicBuilder::kMaxOpenGroups; ++i)
        ASSERT_EQ(m_builder.BeginGroup(), 0) << i;
    EXPECT_EQ(m_builder.BeginGroup(), WGraphicImporter::ResultNoGroup);
    for (int i = 0; i < WGraphicBuilder::kMaxOpenGroups; ++i)
        ASSERT_EQ(m_builder.EndGroup(), 0) << i;
    EXPECT_TRUE(m_output.IsEmpty()); // every group was empty
}

TEST_F(BuilderTest, OnlyTheCapabilitiesItTakesAsTheyComeAreClaimed)
{
    for (int n = 0; n < 40; ++n)
        EXPECT_EQ(m_builder.QueryCapability(n), n == 5 || n == 18 || n == 23 ? 1 : 0) << n;
}

} // namespace
