// Graphic text: the glyph outline and bounds of a laid-out text, moving and turning it, the
// stored form (same bytes after a round trip, damaged streams refused), undo of its text
// operations, hit tests, breaking apart, conversion to curves, following a path object and
// drawing through the output pipeline.
#include "objects/graphictext.h"

#include "fills/fillhandle.h"
#include "foundation/crv.h"
#include "fills/outlinehandle.h"
#include "gdiutils/gdiutils.h"
#include "graphics/affinematrix.h"
#include "graphics/geocurve.h"
#include "graphics/graphicselection.h"
#include "graphics/path.h"
#include "graphics/transactionlist.h"
#include "objects/geotext.h"
#include "objects/geotextpage.h"
#include "objects/textservices.h"
#include "platform/framework/exceptions.h"
#include "platform/framework/lists.h"
#include "platform/framework/propertysheet.h"
#include "tests/graphics/graphictextfixture.h"
#include "tests/support/archivebytes.h"
#include "tests/text/textfixture.h"
#include "tests/udx/udxtestenv.h"
#include "text/texteditops.h"
#include "udx/udx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr LONG kInch = 254000;

WorldRect BoundsOf(const WGraphicObject& object)
{
    WorldRect r;
    object.GetBounds(&r);
    return r;
}

std::string TextOf(const WGraphicText& text)
{
    std::string s;
    const CTextPara& para = *text.GetGeoText()->GetStory()->Paragraph(0);
    for (LONG i = 0; i < para.length(); ++i)
        s.push_back(static_cast<char>(para.CellAt(i)->code));
    return s;
}

// Releases a graphic object at the end of the scope.
struct Released {
    void operator()(WObject* p) const { p->Release(); }
};
template <class T>
using Ref = std::unique_ptr<T, Released>;

// A white bitmap with a pipeline drawing onto it; world units map one to one onto pixels, so a
// world point is the pixel of the same coordinates; or, asked for y up, the world's y runs up
// from the bitmap's bottom row, as on a page.
class Canvas {
public:
    explicit Canvas(int nSize, bool bYUp = false) : m_nSize(nSize)
    {
        m_sdc = SdcCreateCompatibleDC(nullptr);
        m_hBitmap = CreateBitmap(nSize, nSize, 1, 32, nullptr);
        m_hOld = SelectObject(m_sdc->hdc, m_hBitmap);
        PatBlt(m_sdc->hdc, 0, 0, nSize, nSize, WHITENESS);
        if (bYUp) {
            SdcSetMapMode(m_sdc, MM_ANISOTROPIC);
            SdcSetWindowExt(m_sdc, 1, 1, nullptr);
            SdcSetViewportExt(m_sdc, 1, -1, nullptr);
            SdcSetViewportOrg(m_sdc, 0, nSize, nullptr);
        }
        if (GduInitDrawContext(&m_context, m_sdc, nullptr) == 1)
            m_pipeline = UdxOpen(UdxDeviceDisplay, &m_context);
    }
    ~Canvas()
    {
        if (m_pipeline)
            UdxClose(m_pipeline);
        SelectObject(m_sdc->hdc, m_hOld);
        DeleteObject(m_hBitmap);
        SdcDeleteDC(m_sdc);
    }
    WUdxHead* Head() const { return m_pipeline; }
    bool IsInkAt(POINT p) const { return GetPixel(m_sdc->hdc, p.x, p.y) != RGB(255, 255, 255); }
    int CountInk() const
    {
        int n = 0;
        for (int y = 0; y < m_nSize; ++y)
            for (int x = 0; x < m_nSize; ++x)
                n += IsInkAt(POINT{x, y});
        return n;
    }

private:
    int m_nSize;
    ScaledDC* m_sdc = nullptr;
    HBITMAP m_hBitmap = nullptr;
    HGDIOBJ m_hOld = nullptr;
    GduDrawContext m_context = {};
    WUdxHead* m_pipeline = nullptr;
};

class GraphicTextTest : public GraphicTextFixture {
protected:
    static Ref<WGraphicText> Make(POINT at, const char* psz)
    {
        return Ref<WGraphicText>(new WGraphicText(new WGeoText(at, psz)));
    }

    static Bytes Store(WGraphicObject* pObject)
    {
        return StoreBytes([&](CArchive& ar) {
            TextArchiveScope text(ar);
            BeginGraphicTextIO(ar);
            ar.WriteObject(pObject);
            EndGraphicTextIO(ar);
            text.End();
        });
    }

    static Ref<WGraphicText> Load(const Bytes& bytes)
    {
        WGraphicText* pText = nullptr;
        LoadBytes(bytes, [&](CArchive& ar) {
            TextArchiveScope text(ar);
            BeginGraphicTextIO(ar);
            pText = static_cast<WGraphicText*>(ar.ReadObject(RUNTIME_CLASS(WGraphicText)));
            text.End();
            EndGraphicTextIO(ar);
        });
        ++pText->m_nRefCount;
        return Ref<WGraphicText>(pText);
    }
};

TEST_F(GraphicTextTest, TheOutlineIsTheGlyphsOnTheBaselineAtThePoint)
{
    Ref<WGraphicText> text = Make(POINT{kInch, 2 * kInch}, "Hi");
    const WPath* pPath = text->GetPath();
    ASSERT_NE(pPath, nullptr);
    // "H" has one contour, "i" two (stem and dot).
    EXPECT_EQ(pPath->CountSubpaths(), 3);
    const WorldRect path = pPath->GetBounds();
    const WorldRect bounds = BoundsOf(*text);
    // The glyphs start at the point, stand on the baseline and lie inside the lines' box.
    EXPECT_GE(path.left, kInch);
    EXPECT_LT(path.left, kInch + kInch / 20);
    EXPECT_GT(path.top, 2 * kInch);
    EXPECT_LE(path.bottom, 2 * kInch + 10);
    EXPECT_GE(path.bottom, 2 * kInch - 10);
    for (int i = 0; i < pPath->GetCount(); ++i)
        EXPECT_EQ(pPath->GetTypes()[i] & 0x02, 0) << i;
    EXPECT_EQ(text->GetGeoText()->IsEmpty(), FALSE);
    EXPECT_LE(bounds.left, path.left);
    // A copy of the laid-out text lays itself out again to the same glyphs, once.
    Ref<WGraphicObject> copy(text->Clone());
    std::unique_ptr<WPath> copied(copy->CopyPath());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->GetCount(), pPath->GetCount());
    EXPECT_EQ(copied->GetBounds().bottom, path.bottom);
}

TEST_F(GraphicTextTest, AnEmptyTextHasOneMoveToAtItsTopLeftAndDrawsNothing)
{
    Ref<WGraphicText> text = Make(POINT{1000, 2000}, "");
    const WPath* pPath = text->GetPath();
    ASSERT_NE(pPath, nullptr);
    ASSERT_EQ(pPath->GetCount(), 1);
    WorldRect b;
    text->GetGeoText()->GetBounds(&b);
    EXPECT_EQ(pPath->GetPoints()[0].x, b.left);
    EXPECT_EQ(pPath->GetPoints()[0].y, b.top);
    EXPECT_EQ(pPath->GetTypes()[0] & 0xC0, 0x00);
    Canvas canvas(40);
    ASSERT_NE(canvas.Head(), nullptr);
    text->Draw(canvas.Head(), nullptr, nullptr, nullptr);
    EXPECT_EQ(canvas.CountInk(), 0);
}

TEST_F(GraphicTextTest, MovingAndTurningMoveThePathExactly)
{
    Ref<WGraphicText> text = Make(POINT{0, 0}, "Ab");
    const WPath before(*text->GetPath());
    text->Offset(5000, -3000);
    ASSERT_EQ(text->GetPath()->GetCount(), before.GetCount());
    for (int i = 0; i < before.GetCount(); ++i) {
        EXPECT_EQ(text->GetPath()->GetPoints()[i].x, before.GetPoints()[i].x + 5000) << i;
        EXPECT_EQ(text->GetPath()->GetPoints()[i].y, before.GetPoints()[i].y - 3000) << i;
    }
    // A quarter turn about the origin: (x, y) becomes (-y, x), within rounding.
    text->Offset(-5000, 3000);
    WAffineMatrix turn;
    turn.Rotate(900);
    EXPECT_EQ(text->Transform(turn), 1);
    EXPECT_EQ(text->IsTransformed(), 1);
    for (int i = 0; i < before.GetCount(); ++i) {
        EXPECT_NEAR(text->GetPath()->GetPoints()[i].x, -before.GetPoints()[i].y, 2) << i;
        EXPECT_NEAR(text->GetPath()->GetPoints()[i].y, before.GetPoints()[i].x, 2) << i;
    }
}

TEST_F(GraphicTextTest, SavingWhatWasLoadedGivesTheSameBytes)
{
    Ref<WGraphicText> text = Make(POINT{kInch, kInch}, "Round trip");
    WAffineMatrix skew;
    skew.SkewAbout(150, 0, kInch, kInch);
    (void)text->Transform(skew);
    TextAttrSet set{};
    set.marks = kTxtMarkSize;
    set.size = 48 * kInch / 72;
    text->ApplyCharAttributes(set);

    const Bytes first = Store(text.get());
    Ref<WGraphicText> loaded = Load(first);
    EXPECT_EQ(TextOf(*loaded), "Round trip");
    EXPECT_EQ(Store(loaded.get()), first);
    ASSERT_NE(loaded->GetPath(), nullptr);
    EXPECT_EQ(loaded->GetPath()->GetCount(), text->GetPath()->GetCount());
    const WorldRect a = BoundsOf(*text), b = BoundsOf(*loaded);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.right, b.right);
    EXPECT_EQ(a.bottom, b.bottom);
}

TEST_F(GraphicTextTest, ADamagedStoryIsRefusedWithTheArchiveError)
{
    Ref<WGraphicText> text = Make(POINT{0, 0}, "Damaged");
    const Bytes whole = Store(text.get());
    const auto read = [](CArchive& ar) {
        TextArchiveScope scope(ar);
        CObject* p = ar.ReadObject(RUNTIME_CLASS(WGraphicText));
        if (p)
            static_cast<WGraphicText*>(p)->Release();
        scope.End();
    };
    // Cut inside the story, and cut just after the shape's bounds.
    for (size_t keep : {whole.size() / 2, whole.size() - 8, size_t{40}}) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(keep));
        EXPECT_NE(LoadCause(cut, read), CArchiveException::none) << keep;
    }
}

class GraphicTextHistoryTest : public GraphicTextTest {
protected:
    void SetUp() override
    {
        GraphicTextTest::SetUp();
        m_text = Make(POINT{0, 0}, "hello world");
        m_text->SetTransactionList(m_pHistory.get());
    }
    void TearDown() override
    {
        m_text.reset();
        m_pHistory.reset();
        GraphicTextTest::TearDown();
    }
    void Step() { m_pHistory->Add(new WTransaction(++m_nStep, 0)); }

    std::unique_ptr<WTransactionList> m_pHistory = std::make_unique<WTransactionList>();
    Ref<WGraphicText> m_text;
    int m_nStep = 0;
};

TEST_F(GraphicTextHistoryTest, EachTextOperationIsUndoneAndRedoneToTheStoredBytes)
{
    const struct {
        const char* name;
        std::function<void(WGraphicText&)> action;
        const char* after;
    } cases[] = {
        {"replace all", [](WGraphicText& t) { EXPECT_EQ(t.ReplaceAll("o", "0", 0), 2); }, "hell0 w0rld"},
        {"change case", [](WGraphicText& t) { t.ChangeCase(kTxtCaseUpper); }, "HELLO WORLD"},
        {"outline", [](WGraphicText& t) { t.SetOutlineHandle(new WOutlineHandle(TRUE)); }, "hello world"},
        {"move", [](WGraphicText& t) { t.Offset(1000, 2000); }, "hello world"},
    };
    for (const auto& c : cases) {
        const Bytes before = Store(m_text.get());
        Step();
        c.action(*m_text);
        EXPECT_EQ(TextOf(*m_text), c.after) << c.name;
        const Bytes after = Store(m_text.get());
        EXPECT_NE(after, before) << c.name;
        m_pHistory->Undo();
        EXPECT_EQ(Store(m_text.get()), before) << c.name;
        EXPECT_EQ(TextOf(*m_text), "hello world") << c.name;
        m_pHistory->Redo();
        EXPECT_EQ(Store(m_text.get()), after) << c.name;
        m_pHistory->Undo();
    }
}

// Reads an object's bounds whenever it says they changed, as the frame of a content does.
class BoundsFollower : public WObject {
public:
    void OnNotify(WObject* pSender, int nPhase, int nChange) override
    {
        if (nPhase == PhaseAfter && nChange == WGraphicObject::ChangeBounds)
            static_cast<WGraphicObject*>(pSender)->GetBounds(&m_bounds);
    }
    WorldRect m_bounds{0, 0, 0, 0};
};

// A step that changes the text and then fits it: the bounds take in the path object's, and
// whoever follows them reads them right after undo and redo, whatever order the text's
// recorded members come back in.
TEST_F(GraphicTextHistoryTest, FollowersOfTheBoundsSeeThePathObjectComeAndGo)
{
    WPath line;
    line.MoveTo(-8 * kInch, -2 * kInch);
    line.LineTo(8 * kInch, -2 * kInch);
    Ref<WGraphicShape> guide(new WGraphicShape(new WGeoCurve(new WPath(line)), TRUE, nullptr, nullptr));
    BoundsFollower follower;
    m_text->AddObserver(&follower);
    const WorldRect straight = BoundsOf(*m_text);
    Step();
    TextAttrSet centred{};
    centred.marks = kTxtMarkAlignment;
    centred.alignment = 2;
    m_text->ApplyCharAttributes(centred);
    ASSERT_TRUE(m_text->FitToPathObject(guide.get(), WGraphicSelection::DefaultFitSettings()));
    const WorldRect fitted = BoundsOf(*m_text);
    EXPECT_EQ(fitted.left, -8 * kInch);
    EXPECT_EQ(std::memcmp(&follower.m_bounds, &fitted, sizeof fitted), 0);
    m_pHistory->Undo();
    EXPECT_EQ(std::memcmp(&follower.m_bounds, &straight, sizeof straight), 0);
    m_pHistory->Redo();
    EXPECT_EQ(std::memcmp(&follower.m_bounds, &fitted, sizeof fitted), 0);
    m_text->RemoveObserver(&follower);
    m_pHistory->Undo();
}

TEST_F(GraphicTextTest, HitsFollowTheGlyphsUnlessTheTextToolAsksForTheBounds)
{
    Ref<WGraphicText> text = Make(POINT{0, 0}, "I  I");
    const WPath& path = *text->GetPath();
    const WorldRect p = path.GetBounds();
    // The middle of the gap between the two letters lies inside the bounds but on no glyph.
    const POINT gap{(p.left + p.right) / 2, (p.top + p.bottom) / 2};
    // The first letter's stem.
    const WorldRect stem = path.ExtractSubpath(*std::make_unique<int>(0))->GetBounds();
    const POINT ink{(stem.left + stem.right) / 2, (stem.top + stem.bottom) / 2};
    EXPECT_EQ(text->HitTest(ink.x, ink.y, 0, 0), 1);
    EXPECT_EQ(text->HitTest(gap.x, gap.y, 0, 0), 0);
    GraphicTextHitByBounds = 1;
    EXPECT_EQ(text->HitTest(gap.x, gap.y, 0, 0), 1);
    EXPECT_EQ(text->HitTest(p.right + kInch, gap.y, 0, 0), 0);
    GraphicTextHitByBounds = 0;
}

TEST_F(GraphicTextTest, BreakingApartKeepsEveryPieceWhereItStood)
{
    const struct {
        const char* name;
        const char* text;
        std::vector<std::string> pieces;
        LONG turn; // tenths of a degree
    } cases[] = {
        {"lines", "ab cd\rxy", {"ab cd", "xy"}, 0},
        // A word keeps the blanks after it.
        {"words", "ab  cd e", {"ab  ", "cd ", "e"}, 0},
        {"characters", "abc", {"a", "b", "c"}, 0},
        {"turned lines", "ab cd\rxy", {"ab cd", "xy"}, 300},
        {"turned words", "ab  cd e", {"ab  ", "cd ", "e"}, -450},
    };
    for (const auto& c : cases) {
        Ref<WGraphicText> text = Make(POINT{kInch, kInch}, c.text);
        if (c.turn != 0) {
            WAffineMatrix turn;
            turn.Rotate(c.turn);
            ASSERT_EQ(text->Transform(turn), 1) << c.name;
        }
        ASSERT_EQ(text->CanBreakApart(), 1) << c.name;
        std::unique_ptr<CObList> pList(text->BreakApart());
        ASSERT_EQ(pList->GetCount(), static_cast<int>(c.pieces.size())) << c.name;
        // The pieces' glyphs, in order, are the whole text's glyphs.
        const WPath& whole = *text->GetPath();
        int nNode = 0;
        size_t i = 0;
        for (POSITION pos = pList->GetHeadPosition(); pos; ++i) {
            Ref<WGraphicText> piece(static_cast<WGraphicText*>(pList->GetNext(pos)));
            EXPECT_EQ(TextOf(*piece), c.pieces[i]) << c.name;
            const WPath& part = *piece->GetPath();
            for (int k = 0; k < part.GetCount() && nNode + k < whole.GetCount(); ++k) {
                EXPECT_NEAR(part.GetPoints()[k].x, whole.GetPoints()[nNode + k].x, 2) << c.name << i;
                EXPECT_NEAR(part.GetPoints()[k].y, whole.GetPoints()[nNode + k].y, 2) << c.name << i;
            }
            nNode += part.GetCount();
        }
        EXPECT_EQ(nNode, whole.GetCount()) << c.name;
    }
    Ref<WGraphicText> single = Make(POINT{0, 0}, "o");
    // One character breaks into the curves of its glyph's contours.
    EXPECT_EQ(single->CanBreakApart(), 1);
    std::unique_ptr<CObList> pList(single->BreakApart());
    EXPECT_EQ(pList->GetCount(), 2);
    for (POSITION pos = pList->GetHeadPosition(); pos;)
        static_cast<WGraphicObject*>(pList->GetNext(pos))->Release();
    EXPECT_EQ(Make(POINT{0, 0}, "")->CanBreakApart(), 0);
}

TEST_F(GraphicTextTest, ConvertingToCurvesGivesAPlainShapeOfTheOutline)
{
    WGraphicText* pText = new WGraphicText(new WGeoText(POINT{0, 0}, "Cv"));
    ++pText->m_nRefCount;
    const WPath outline(*pText->GetPath());
    Ref<WGraphicObject> curve(pText->ConvertToCurve());
    EXPECT_EQ(pText->m_nRefCount, 1);
    pText->Release();
    ASSERT_NE(dynamic_cast<WGraphicShape*>(curve.get()), nullptr);
    EXPECT_EQ(dynamic_cast<WGraphicText*>(curve.get()), nullptr);
    auto* pShape = static_cast<WGraphicShape*>(curve.get());
    EXPECT_EQ(pShape->IsGeometryKindOf(RUNTIME_CLASS(WGeoCurve)), 1);
    ASSERT_EQ(pShape->GetPath()->GetCount(), outline.GetCount());
    for (int i = 0; i < outline.GetCount(); ++i)
        EXPECT_EQ(pShape->GetPath()->GetPoints()[i].x, outline.GetPoints()[i].x) << i;
}

TEST_F(GraphicTextTest, AFittedTextFollowsItsPathObject)
{
    WPath line;
    line.MoveTo(0, 0);
    line.LineTo(4 * kInch, 0);
    Ref<WGraphicShape> guide(new WGraphicShape(new WGeoCurve(new WPath(line)), TRUE, nullptr, nullptr));
    Ref<WGraphicText> text = Make(POINT{0, kInch}, "Along");
    TextPathFit fit{};
    ASSERT_TRUE(text->FitToPathObject(guide.get(), fit));
    EXPECT_EQ(text->GetPathObject(), guide.get());
    const WPath fitted(*text->GetPath());

    // Moving the path object moves the text by as much.
    guide->Offset(1000, 500);
    ASSERT_EQ(text->GetPath()->GetCount(), fitted.GetCount());
    EXPECT_EQ(text->GetPath()->GetPoints()[0].x, fitted.GetPoints()[0].x + 1000);
    EXPECT_EQ(text->GetPath()->GetPoints()[0].y, fitted.GetPoints()[0].y + 500);
    // Moving the text moves the path object, and the text only once.
    text->Offset(-1000, -500);
    EXPECT_EQ(text->GetPath()->GetPoints()[0].x, fitted.GetPoints()[0].x);
    EXPECT_EQ(guide->GetPath()->GetPoints()[0].x, 0);

    // A copy is straight and follows nothing.
    Ref<WGraphicObject> copy(text->Clone());
    EXPECT_EQ(static_cast<WGraphicText*>(copy.get())->GetPathObject(), nullptr);
    EXPECT_FALSE(TxtHasPath(static_cast<WGraphicText*>(copy.get())->GetGeoText()->GetStory()));

    // The path object going away lets the text go.
    guide.reset();
    EXPECT_EQ(text->GetPathObject(), nullptr);
    EXPECT_FALSE(TxtHasPath(text->GetGeoText()->GetStory()));
}

TEST_F(GraphicTextTest, DrawingPutsTheGlyphsInkOnThePage)
{
    // Letters 150 units tall on a canvas of 200 pixels. The context maps world units one to one
    // and draws glyphs upright: they rise from the baseline's row towards row 0.
    Ref<WGraphicText> text = Make(POINT{20, 180}, "I");
    TextAttrSet set{};
    set.marks = kTxtMarkSize;
    set.size = 150;
    text->ApplyCharAttributes(set);
    Canvas canvas(200);
    ASSERT_NE(canvas.Head(), nullptr);
    text->Draw(canvas.Head(), nullptr, nullptr, nullptr);
    const WorldRect stem = text->GetPath()->GetBounds();
    EXPECT_GT(canvas.CountInk(), 0);
    const LONG nRow = 180 - (stem.top - stem.bottom) / 2;
    EXPECT_TRUE(canvas.IsInkAt(POINT{(stem.left + stem.right) / 2, nRow}));
    EXPECT_FALSE(canvas.IsInkAt(POINT{stem.left - 5, nRow}));
    EXPECT_FALSE(canvas.IsInkAt(POINT{stem.right + 5, nRow}));
    EXPECT_FALSE(canvas.IsInkAt(POINT{(stem.left + stem.right) / 2, 190}));
}

// Along a path rising at 30 degrees, text in a skewed orientation is drawn slanted by the
// path's angle, as its outline is: the vertical skew lifts each glyph's points by their x, the
// horizontal one leans its stems, and neither turns it. The ink drawn is compared, pixel by
// pixel, with the inside of the text's outline (even-odd, as glyphs fill), each allowed a
// pixel's way off; the three orientations draw three different shapes.
TEST_F(GraphicTextTest, SkewedTextOnAPathIsDrawnSlantedAsItsOutlineIs)
{
    constexpr int kSize = 300;
    WPath line;
    line.MoveTo(30, 40);
    line.LineTo(30 + 260, 40 + 150); // tan 30 degrees = 0.577
    Ref<WGraphicShape> guide(new WGraphicShape(new WGeoCurve(new WPath(line)), TRUE, nullptr, nullptr));
    using Pixels = std::vector<bool>; // row by row from the top, world y = kSize - row
    auto drawnBy = [&](WGraphicObject* pObject) {
        Canvas canvas(kSize, true);
        EXPECT_NE(canvas.Head(), nullptr);
        pObject->Draw(canvas.Head(), nullptr, nullptr, nullptr);
        Pixels ink;
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x)
                ink.push_back(canvas.IsInkAt(POINT{x, row}));
        return ink;
    };
    // The pixels whose centres lie inside the outline.
    auto inside = [&](const WPath& outline) {
        const int count = outline.GetCount();
        std::vector<POINT> flat(static_cast<size_t>(CrvFlatPointCount32(outline.GetPoints(), outline.GetTypes(), count)));
        std::vector<BYTE> types(flat.size());
        flat.resize(static_cast<size_t>(std::max(0, CrvPathToPolyline(outline.GetPoints(), outline.GetTypes(), count,
                                                                       flat.data(), types.data(),
                                                                       static_cast<int>(flat.size())))));
        std::vector<std::vector<POINT>> rings;
        for (size_t i = 0; i < flat.size(); ++i) {
            if (CrvNodeKind(types[i]) == NodeMoveTo || rings.empty())
                rings.emplace_back();
            rings.back().push_back(flat[i]);
        }
        Pixels in;
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x) {
                const double px = x + 0.5, py = kSize - row - 0.5;
                bool odd = false;
                for (const auto& ring : rings)
                    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
                        const POINT &a = ring[i], &b = ring[j];
                        if ((a.y > py) != (b.y > py) &&
                            px < a.x + (py - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y))
                            odd = !odd;
                    }
                in.push_back(odd);
            }
        return in;
    };
    // The share of the pixels set in either that are set in one with no pixel set in the other
    // within one pixel of it.
    auto apart = [&](const Pixels& a, const Pixels& b) {
        auto near = [&](const Pixels& p, int x, int row) {
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = row + dy;
                    if (nx >= 0 && ny >= 0 && nx < kSize && ny < kSize && p[static_cast<size_t>(ny * kSize + nx)])
                        return true;
                }
            return false;
        };
        int either = 0, off = 0;
        for (int row = 0; row < kSize; ++row)
            for (int x = 0; x < kSize; ++x) {
                const size_t i = static_cast<size_t>(row * kSize + x);
                either += a[i] || b[i];
                off += (a[i] && !near(b, x, row)) || (b[i] && !near(a, x, row));
            }
        return either ? static_cast<double>(off) / either : 1.0;
    };
    std::vector<Pixels> drawn;
    for (const LONG orientation : {0, 2, 3}) {
        SCOPED_TRACE(orientation);
        Ref<WGraphicText> text = Make(POINT{0, 0}, "HI");
        TextAttrSet set{};
        set.marks = kTxtMarkSize;
        set.size = 120;
        text->ApplyCharAttributes(set);
        TextPathFit fit{};
        fit.words[kTxtFitOrientation] = orientation;
        fit.words[kTxtFitVertical] = 4;
        fit.words[kTxtFitStartDistance] = 40;
        ASSERT_TRUE(text->FitToPathObject(guide.get(), fit));
        drawn.push_back(drawnBy(text.get()));
        EXPECT_GT(std::count(drawn.back().begin(), drawn.back().end(), true), 1000);
        EXPECT_LT(apart(drawn.back(), inside(*text->GetPath())), 0.05);
    }
    EXPECT_GT(apart(drawn[0], drawn[1]), 0.3) << "turned, and slanted upwards";
    EXPECT_GT(apart(drawn[0], drawn[2]), 0.3) << "turned, and leaning";
    EXPECT_GT(apart(drawn[1], drawn[2]), 0.3) << "slanted upwards, and leaning";
}

} // namespace

namespace {

// A text page whose force switch a test can turn on, as its hidden button does.
class ForcedTextPage : public WGeoTextPage {
public:
    void Force() { OnForce(); }
};

// The text page holds what the whole text shares; the sheet's apply takes it only when it was
// changed (or forced), and then only what was changed on it: never the fill or outline, which
// have pages of their own.
TEST_F(GraphicTextTest, TheTextPageShowsTheTextAndAppliesOnlyWhatWasChanged)
{
    Ref<WGraphicText> text = Make(POINT{0, 0}, "Paged");
    ForcedTextPage page;
    CPropertySheet sheet;
    sheet.AddPage(&page);
    text->InitPropertyPages(&sheet, 1);
    TextAttrSet shown = page.GetEditedSet();
    TextAttrSet own{};
    ASSERT_TRUE(text->GetGeoText()->GetTextAttributes(&own));
    EXPECT_EQ(shown.size, own.size);
    EXPECT_EQ(shown.marks, 0u);
    EXPECT_TRUE(page.GetOptionBits() & WTextPage::OptionApply);
    const Bytes before = Store(text.get());
    EXPECT_EQ(text->ApplyPropertyPages(&sheet), 0);
    EXPECT_EQ(Store(text.get()), before);

    // Forced, the page gives a new size; the fill it carries is left out.
    ColorValue red{};
    red.model = ClrModelRGB;
    red.comp[2] = 255;
    std::unique_ptr<WFillHandle> pOther(WFillHandle::WFillHandleFromColor(&red));
    TextAttrSet changed = own;
    changed.size = 2 * own.size;
    changed.fill = pOther.get();
    changed.marks = kTxtMarkSize | kTxtMarkFill;
    page.Force();
    page.SetAttributes(&changed, TRUE, nullptr);
    page.SetOptions(0, UNIT_MILLIMETRE, TRUE);
    EXPECT_EQ(text->ApplyPropertyPages(&sheet), 1);
    TextAttrSet after{};
    ASSERT_TRUE(text->GetGeoText()->GetTextAttributes(&after));
    EXPECT_EQ(after.size, 2 * own.size);
    const FillRecord* pFill = text->GetFillHandle() ? text->GetFillHandle()->GetRecord() : nullptr;
    EXPECT_FALSE(pFill && pFill->type == FillTypeUniform &&
                 std::memcmp(&reinterpret_cast<const FillUniform*>(pFill)->color, &red, sizeof red) == 0);
    // The size unit shown is the next page's.
    EXPECT_EQ(WGeoTextPage::GetRememberedUnit(), UNIT_MILLIMETRE);
    WGeoTextPage next;
    next.LoadText(own);
    EXPECT_EQ(next.GetSizeUnit(), UNIT_MILLIMETRE);
    sheet.RemovePage(&page);
}

// A graphic text and one other object with a path make the pair to fit; the settings are the
// defaults until the text lies on a path, then its own; fitting takes the path object out of
// the selection.
TEST_F(GraphicTextTest, TheSelectionFindsTheTextAndItsPathAndFitsOneToTheOther)
{
    WPath line;
    line.MoveTo(0, 0);
    line.LineTo(4 * kInch, 0);
    Ref<WGraphicShape> guide(new WGraphicShape(new WGeoCurve(new WPath(line)), TRUE, nullptr, nullptr));
    Ref<WGraphicText> text = Make(POINT{0, kInch}, "Along");
    Ref<WGraphicText> second = Make(POINT{0, 2 * kInch}, "Other");
    WGraphicGroup root;
    // The group only refers to them (emptied without releasing at the end).
    for (WGraphicObject* pObject : {static_cast<WGraphicObject*>(guide.get()), static_cast<WGraphicObject*>(text.get()),
                                    static_cast<WGraphicObject*>(second.get())})
        root.AddMember(pObject, 1);
    struct Case {
        const char* name;
        std::vector<WGraphicObject*> selected;
        bool bPair;
    };
    const Case cases[] = {
        {"text and curve", {text.get(), guide.get()}, true},
        {"curve and text", {guide.get(), text.get()}, true},
        {"text alone", {text.get()}, false},
        {"two texts", {text.get(), second.get()}, false},
        {"three objects", {text.get(), guide.get(), second.get()}, false},
    };
    for (const Case& c : cases) {
        WGraphicSelection selection(nullptr, nullptr, &root);
        for (WGraphicObject* pObject : c.selected)
            selection.Select(pObject, &root, 1);
        WGraphicText* pText = nullptr;
        WGraphicObject* pPath = nullptr;
        EXPECT_EQ(selection.FindTextAndPath(&pText, &pPath), c.bPair) << c.name;
        TextPathFit fit{};
        EXPECT_EQ(selection.GetFitToPathSettings(&fit), c.bPair) << c.name;
        if (c.bPair) {
            EXPECT_EQ(pText, text.get()) << c.name;
            EXPECT_EQ(pPath, guide.get()) << c.name;
            const TextPathFit defaults = WGraphicSelection::DefaultFitSettings();
            EXPECT_EQ(std::memcmp(&fit, &defaults, sizeof fit), 0) << c.name;
        }
        selection.RemoveAllMembers(0);
    }

    WGraphicSelection selection(nullptr, nullptr, &root);
    selection.Select(text.get(), &root, 1);
    selection.Select(guide.get(), &root, 1);
    TextPathFit upright = WGraphicSelection::DefaultFitSettings();
    upright.words[kTxtFitOrientation] = 1;
    ASSERT_TRUE(selection.FitTextToPath(&upright));
    EXPECT_EQ(text->GetPathObject(), guide.get());
    ASSERT_EQ(selection.GetMemberCount(), 1);
    EXPECT_EQ(selection.GetMemberAt(0), text.get());
    // The pair again: the text's own settings now.
    selection.Select(guide.get(), &root, 1);
    TextPathFit fit{};
    ASSERT_TRUE(selection.GetFitToPathSettings(&fit));
    EXPECT_EQ(fit.words[kTxtFitOrientation], 1);
    selection.RemoveAllMembers(0);
    root.RemoveAllMembers(0);
}

} // namespace

namespace {

// Each character's shifts and rotation as the story holds them.
std::vector<std::array<LONG, 3>> CharacterPlaces(const WGraphicText& text)
{
    std::vector<std::array<LONG, 3>> places;
    CTextPara& para = *text.GetGeoText()->GetStory()->Paragraph(0);
    for (LONG i = 0; i < para.length(); ++i) {
        TextAttrSet set{};
        para.GetAttrsAt(i, set);
        places.push_back({set.horzOffset, set.vertOffset, set.rotation});
    }
    return places;
}

// A text taken off its path keeps the shape the path gave it; straightening then clears the
// characters' shifts (value 0: the vertical one only) and rotations, laying it out as a text that
// never was on a path. The selection's text commands answer for what is selected.
TEST_F(GraphicTextTest, DetachedTextKeepsItsShapeUntilItIsStraightened)
{
    WPath slope;
    slope.MoveTo(0, 0);
    slope.LineTo(2 * kInch, kInch);
    slope.LineTo(4 * kInch, 0);
    for (LONG nValue : {0, 1}) {
        Ref<WGraphicShape> guide(new WGraphicShape(new WGeoCurve(new WPath(slope)), TRUE, nullptr, nullptr));
        Ref<WGraphicShape> box(new WGraphicShape(new WGeoCurve(new WPath(slope)), TRUE, nullptr, nullptr));
        Ref<WGraphicText> text = Make(POINT{0, kInch}, "Along the hill");
        ASSERT_TRUE(text->FitToPathObject(guide.get(), WGraphicSelection::DefaultFitSettings()));
        Ref<WGraphicText> straight(static_cast<WGraphicText*>(text->Clone()));
        WGraphicGroup root;
        root.AddMember(text.get(), 1);
        root.AddMember(box.get(), 1);
        WGraphicSelection selection(nullptr, nullptr, &root);
        selection.Select(text.get(), &root, 1);
        EXPECT_TRUE(selection.AllTextOnPath());
        EXPECT_TRUE(selection.AllGraphicText());
        selection.Select(box.get(), &root, 1);
        EXPECT_FALSE(selection.AllTextOnPath());
        EXPECT_FALSE(selection.AllGraphicText());
        selection.RemoveMember(box.get());

        const WorldRect onPath = BoundsOf(*text);
        ASSERT_TRUE(selection.StraightenText());
        EXPECT_EQ(text->GetPathObject(), nullptr);
        EXPECT_FALSE(TxtHasPath(text->GetGeoText()->GetStory()));
        EXPECT_FALSE(selection.AllTextOnPath());
        EXPECT_TRUE(selection.AllGraphicText());
        // The characters still climb and fall as on the path.
        const WorldRect kept = BoundsOf(*text);
        EXPECT_NEAR(kept.top - kept.bottom, onPath.top - onPath.bottom, kInch / 20) << nValue;
        const auto detached = CharacterPlaces(*text);
        ASSERT_FALSE(detached.empty());
        EXPECT_NE(detached.front()[2], 0) << nValue;
        // Nothing left on a path: straightening again answers so.
        EXPECT_FALSE(selection.StraightenText());

        selection.ApplyTextParagraphFlags(nValue);
        const auto places = CharacterPlaces(*text);
        ASSERT_EQ(places.size(), detached.size());
        for (size_t i = 0; i < places.size(); ++i) {
            EXPECT_EQ(places[i][1], 0) << nValue << " " << i;
            EXPECT_EQ(places[i][0], nValue ? 0 : detached[i][0]) << nValue << " " << i;
            EXPECT_EQ(places[i][2], nValue ? 0 : detached[i][2]) << nValue << " " << i;
        }
        if (nValue) {
            ASSERT_EQ(text->GetPath()->GetCount(), straight->GetPath()->GetCount());
            EXPECT_EQ(std::memcmp(text->GetPath()->GetPoints(), straight->GetPath()->GetPoints(),
                                  sizeof(POINT) * static_cast<size_t>(straight->GetPath()->GetCount())),
                      0);
        }
        selection.RemoveAllMembers(0);
        root.RemoveAllMembers(0);
    }
}

} // namespace

namespace {

// The text tracker's arrow keys nudge the selected letters 10 world units a press. Offsets
// are kept in whole percent of the letter's size, so a nudge under half a percent still moves
// the letter one percent its way; the letters not selected stay.
TEST_F(GraphicTextTest, AnArrowKeyNudgeOfASelectedLetterIsKept)
{
    const struct {
        UINT key;
        std::pair<LONG, LONG> offset; // horizontal, vertical
    } cases[] = {
        {VK_RIGHT, {1, 0}}, {VK_LEFT, {-1, 0}}, {VK_UP, {0, -1}}, {VK_DOWN, {0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        WGeoText text(POINT{0, 0}, "Ab");
        text.CreateTracker();
        ASSERT_EQ(text.TrackIsActive(), 1);
        CTextPara& para = *text.GetStory()->Paragraph(0);
        TextAttrSet set{};
        para.GetAttrsAt(1, set);
        ASSERT_GT(set.size, 2000) << "10 units must be under half a percent";
        para.CellAt(1)->cellFlags |= kCellPickMark;
        EXPECT_EQ(text.TrackKeyDown(nullptr, c.key, 1, 0), 1);
        EXPECT_EQ(text.TrackKeyUp(nullptr, c.key, 1, 0), 1);
        for (LONG i = 0; i < 2; ++i) {
            para.GetAttrsAt(i, set);
            const std::pair<LONG, LONG> expected = i == 1 ? c.offset : std::pair<LONG, LONG>{0, 0};
            EXPECT_EQ(std::make_pair(set.horzOffset, set.vertOffset), expected) << i;
        }
        text.DestroyTracker();
    }
}

} // namespace

namespace {

// In the text tracker a selected letter of text on a path slides along the path as far as the
// pointer moved along it, a move across the path moving it no further; the others stay, and
// once the drag ends the text's start is fixed, so that the letter keeps its place when the
// text is fitted again.
TEST_F(GraphicTextTest, ADraggedLetterOfTextOnAPathSlidesAlongThePath)
{
    WGeoText text(POINT{0, 0}, "Abc");
    WPath line;
    line.MoveTo(0, 0);
    line.LineTo(10 * kInch, 0);
    TextPathFit fit{};
    fit.words[kTxtFitVertical] = 4;
    ASSERT_TRUE(text.FitToPath(line, fit, kTxtPathOpen, FALSE));
    text.CreateTracker();
    ASSERT_EQ(text.TrackIsActive(), 1);
    CTextStory& story = *text.GetStory();
    CTextPara& para = *story.Paragraph(0);
    std::vector<TextPlacement> before;
    for (LONG i = 0; i < 3; ++i)
        before.push_back(*para.PlacementAt(i));
    para.CellAt(1)->cellFlags |= kCellPickMark;
    // From above the path's point at 2 inches to below its point at 3 inches, then across.
    POINT moves[] = {{2 * kInch, kInch / 4}, {3 * kInch, -kInch / 4}, {3 * kInch, kInch}};
    EXPECT_EQ(text.TrackDrag(nullptr, moves[0].x, moves[0].y, moves[1].x, moves[1].y), 1);
    EXPECT_EQ(text.TrackDrag(nullptr, moves[0].x, moves[0].y, moves[2].x, moves[2].y), 1);
    EXPECT_EQ(text.TrackMouseUp(nullptr), 1);
    // How far the pointer went along the path, in the text's own units.
    MatInverseTransformPoints(moves, &story.Frame(0)->shape.transform, 3);
    const LONG along = moves[1].x - moves[0].x;
    ASSERT_GT(along, 0);
    for (LONG i = 0; i < 3; ++i) {
        const TextPlacement& placed = *para.PlacementAt(i);
        const TextPlacement& was = before[static_cast<size_t>(i)];
        EXPECT_NEAR(placed.pathDistance - was.pathDistance, i == 1 ? along : 0, 1) << i;
        EXPECT_NEAR(placed.pathShift, i == 1 ? along : 0, 1) << i;
    }
    TextPathFit kept{};
    ASSERT_TRUE(TxtGetPathFit(&story, &kept));
    EXPECT_EQ(kept.words[kTxtFitFixedStart], 1);
    const LONG dragged = para.PlacementAt(1)->pathDistance;
    ASSERT_TRUE(text.FitToPath(line, kept, kTxtPathOpen, FALSE));
    EXPECT_NEAR(para.PlacementAt(1)->pathDistance, dragged, 2);
    text.DestroyTracker();
}

} // namespace

namespace {

// An arrow key's nudge of a selected letter of text on a path moves it along the path its way:
// 10 units are well under the whole percent of the letter's size that its placement keeps, so
// the letter moves on until its placement changes, rather than standing still.
TEST_F(GraphicTextTest, AnArrowKeyNudgeOfALetterOnAPathMovesItAlongThePath)
{
    for (const auto& [key, way] : {std::pair<UINT, LONG>{VK_RIGHT, 1}, {VK_LEFT, -1}}) {
        SCOPED_TRACE(key);
        WGeoText text(POINT{0, 0}, "Abc");
        WPath line;
        line.MoveTo(-5 * kInch, 0);
        line.LineTo(5 * kInch, 0);
        TextPathFit fit{};
        fit.words[kTxtFitVertical] = 4;
        ASSERT_TRUE(text.FitToPath(line, fit, kTxtPathOpen, FALSE));
        text.CreateTracker();
        CTextPara& para = *text.GetStory()->Paragraph(0);
        TextAttrSet set{};
        para.GetAttrsAt(1, set);
        ASSERT_GT(set.size, 2000) << "10 units must be under half a percent";
        const std::vector<TextPlacement> before{*para.PlacementAt(0), *para.PlacementAt(1)};
        para.CellAt(1)->cellFlags |= kCellPickMark;
        EXPECT_EQ(text.TrackKeyDown(nullptr, key, 1, 0), 1);
        EXPECT_EQ(text.TrackKeyUp(nullptr, key, 1, 0), 1);
        const TextPlacement& moved = *para.PlacementAt(1);
        EXPECT_NE(moved.horzOffset, before[1].horzOffset);
        EXPECT_GT((moved.pathDistance - before[1].pathDistance) * way, 0);
        EXPECT_EQ(para.PlacementAt(0)->horzOffset, before[0].horzOffset);
        EXPECT_EQ(para.PlacementAt(0)->pathDistance, before[0].pathDistance);
        text.DestroyTracker();
    }
}

} // namespace
